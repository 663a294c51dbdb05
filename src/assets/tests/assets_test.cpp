// The register's rules over a fresh installation: valuation at dates around each kind of change,
// the five totals across the period's edges, the save checks, the category file, the search's
// binding of typed text, and the all-or-nothing writes.
#include <assets/assetstore.h>
#include <assets/categoryfile.h>
#include <assets/listings.h>
#include <assets/networth.h>
#include <assets/search.h>
#include <assets/valuation.h>

#include <data/UDM.h>
#include <data/newuserdata.h>
#include <ledger/trialbalance.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <testsupport/installation.h>

using base::Money;
using namespace assets;

namespace {

// Builds Money from reais, so expectations such as r$(1500.5) read like the amounts typed on
// screen.
Money r$(double reais)
{
    return Money::fromDouble(reais);
}

ValueChange ch(QDate d, int kind, Money v)
{
    ValueChange c;
    c.data = d;
    c.tipoVlr = kind;
    c.valor = v;
    return c;
}

class Books : public ::testing::Test
{
protected:
    // Each test works on a fresh installation in its own temporary directory, already signed in.
    void SetUp() override { testsupport::installAndSignIn(dm, dir.path()); }
    Register reg() { return Register::of(dm); }
    qint64 addAsset(QDate dt, Money v, qint64 cat = 1, const QString &descr = "Carro",
                    const QString &obs = {})
    {
        // The asset's code comes from nextAssetCode and the row is inserted through SQL, with Obs
        // stored as NULL when empty. The refresh lets the table object see the row, so findKey can
        // position on it.
        const qint64 cod = nextAssetCode(reg());
        dm.db().exec("INSERT INTO " + dm.tbBens().sqlName() +
                         " (Codigo, DtAquisicao, VlrAquisicao, Descricao, CodCat, Obs)"
                         " VALUES (?, ?, ?, ?, ?, ?)",
                     {cod, dt.toString(Qt::ISODate), v.centavos(), descr, cat,
                      obs.isEmpty() ? QVariant() : QVariant(obs)});
        dm.tbBens().refresh();
        return cod;
    }
    void addChange(qint64 bem, QDate d, int kind, Money v)
    {
        dm.db().exec("INSERT INTO " + dm.tbBensVlr().sqlName() +
                         " (CodBem, Data, TipoVlr, Valor) VALUES (?, ?, ?, ?)",
                     {bem, d.toString(Qt::ISODate), kind, v.centavos()});
    }
    qint64 count(const data::Table *t)
    {
        return dm.db().scalar("SELECT count(*) FROM " + t->sqlName()).toLongLong();
    }

    QTemporaryDir dir;
    data::TDM dm;
};

// ---------------------------------------------------------------- valuation

struct ValueCase
{
    const char *name;
    QDate at;
    double expected;
};

// Bought 2026-03-10 for 1000; +200 on 04-01; -50 on 05-01; an unknown kind 7 of 999 on 05-01;
// a sale of 1150 and a valorization of 30 on 06-15 with a devaluation of 30 the same day.
class Valuation : public Books, public ::testing::WithParamInterface<ValueCase>
{
protected:
    // Trace: 1000 + 200 on 04-01 is 1200. On 05-01, minus 50 gives 1150, and kind 7 counts
    // nothing. On 06-15, 1150 - 1150 + 30 - 30 = 0.
    std::vector<ValueChange> changes{ch({2026, 4, 1}, 0, r$(200)), ch({2026, 5, 1}, 1, r$(50)),
                                     ch({2026, 5, 1}, 7, r$(999)), ch({2026, 6, 15}, 2, r$(1150)),
                                     ch({2026, 6, 15}, 0, r$(30)), ch({2026, 6, 15}, 1, r$(30))};
};

TEST_P(Valuation, PureRuleAndGroupedQueryAgree)
{
    const QDate bought(2026, 3, 10);
    const qint64 cod = addAsset(bought, r$(1000));
    for (const ValueChange &c : changes)
        addChange(cod, c.data, int(c.tipoVlr), c.valor);
    // The pure rule over the list and the grouped query over the stored rows must give the same
    // figure for each date.
    EXPECT_EQ(valueAt(bought, r$(1000), changes, GetParam().at), r$(GetParam().expected));
    EXPECT_EQ(valuesAt(reg(), GetParam().at).value(cod), r$(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Valuation,
    ::testing::Values(ValueCase{"beforeAcquisition", {2026, 3, 9}, 0},
                      ValueCase{"onAcquisitionDay", {2026, 3, 10}, 1000},
                      ValueCase{"dayBeforeValorization", {2026, 3, 31}, 1000},
                      ValueCase{"onValorizationDay", {2026, 4, 1}, 1200},
                      ValueCase{"onDevaluationDayUnknownKindIgnored", {2026, 5, 1}, 1150},
                      ValueCase{"dayBeforeSale", {2026, 6, 14}, 1150},
                      ValueCase{"saleAndChangesSameDay", {2026, 6, 15}, 0},
                      ValueCase{"longAfterSale", {2030, 1, 1}, 0}),
    [](const auto &row) { return std::string(row.param.name); });

// The figures trace as follows. SlAntBens is a's 1000 + 200 on the day before DtIni, 1200.
// SlIncBens is b's 300 + 20. SlDecBens is -50 - 1150. SlAtuBens is 1200 + 320 - 1200 = 320.
// SlHojeBens on 01-10 is a's 0, plus b's 320 + 80, plus the 500 of the asset bought 01-05, giving
// 900. The asset bought after today is left out.
TEST_F(Books, TotalsAcrossThePeriodEdges)
{
    // Period December 2026, today 2027-01-10.
    const qint64 a = addAsset({2026, 11, 30}, r$(1000)); // the day before DtIni
    addChange(a, {2026, 11, 30}, 0, r$(200));
    addChange(a, {2026, 12, 1}, 1, r$(50));            // first day of the period
    addChange(a, {2026, 12, 31}, 2, r$(1150));         // last day: sold
    const qint64 b = addAsset({2026, 12, 1}, r$(300)); // bought on DtIni
    addChange(b, {2026, 12, 31}, 0, r$(20));
    addChange(b, {2027, 1, 1}, 0, r$(80)); // the day after DtFim
    addAsset({2027, 1, 5}, r$(500));       // after DtFim, before today
    addAsset({2027, 2, 1}, r$(700));       // after today
    const AssetTotals t = CalcularValorDosBens(reg(), {2026, 12, 1}, {2026, 12, 31}, {2027, 1, 10});
    EXPECT_EQ(t.SlAntBens, r$(1200));
    EXPECT_EQ(t.SlIncBens, r$(320));
    EXPECT_EQ(t.SlDecBens, r$(-1200));
    EXPECT_EQ(t.SlAtuBens, r$(320));
    EXPECT_EQ(t.SlHojeBens, r$(900));
    AssetValues values(reg());
    values.setDate({2026, 12, 31});
    EXPECT_EQ(values.valueOf(a), r$(0));
    EXPECT_EQ(values.valueOf(b), r$(320));
    // When disabled, the values give no figure at all, not zero.
    values.setEnabled(false);
    EXPECT_FALSE(values.valueOf(b).has_value());
}

// ---------------------------------------------------------------- net worth

// Cash (accounts 11 and 13) and assets across a year's turn, the window October 2025 to March
// 2026. Cash: 5.000,00 in September (before the window), -300,00 in November, +2.000,00 in
// December, -1.000,00 in January, a transfer between two cash accounts in February, +700,00 in
// March. Assets: A bought in October for 10.000,00, valorized by 1.000,00 in January and sold
// for 11.000,00 in March; B bought on 31 December for 3.000,00, devalued by 500,00 in February,
// with a change of an unknown kind in January; C bought after the window.
class NetWorthBook : public Books
{
protected:
    void SetUp() override
    {
        Books::SetUp();
        // The installation's own entries are removed, so cash comes only from the entries below.
        dm.tbFin().emptyTable();
        entry({2025, 9, 10}, 13, 111, 500000);
        entry({2025, 11, 5}, 221, 11, 30000);
        entry({2025, 12, 20}, 13, 111, 200000);
        entry({2026, 1, 15}, 221, 13, 100000);
        entry({2026, 2, 28}, 11, 13, 50000);
        entry({2026, 3, 1}, 13, 111, 70000);
        const qint64 a = addAsset({2025, 10, 15}, r$(10000));
        addChange(a, {2026, 1, 10}, 0, r$(1000));
        addChange(a, {2026, 3, 20}, 2, r$(11000));
        const qint64 b = addAsset({2025, 12, 31}, r$(3000));
        addChange(b, {2026, 1, 1}, 7, r$(777));
        addChange(b, {2026, 2, 1}, 1, r$(500));
        addAsset({2026, 4, 1}, r$(999));
    }
    // An entry debits `deb` and credits `cred` with a value in centavos.
    void entry(QDate d, int deb, int cred, qint64 centavos)
    {
        dm.db().exec("INSERT INTO " + dm.tbFin().sqlName() +
                         " (Data, CtaDeb, CtaCred, Valor, Hsto) VALUES (?, ?, ?, ?, 'H')",
                     {d.toString(Qt::ISODate), deb, cred, centavos});
    }
    ledger::Book book() { return ledger::Book::of(dm); }
};

TEST_F(NetWorthBook, EachMonthEqualsTheTrialBalanceAndThePageTotals)
{
    const std::vector<WorthPoint> points = netWorthByMonth(book(), reg(), {2026, 3, 5}, 6);
    ASSERT_EQ(points.size(), 6u);
    // Cash: 5000 from September. November brings -300 to 4700, December +2000 to 6700 and January
    // -1000 to 5700. February's transfer changes nothing, and March's +700 gives 6400. Assets: A's
    // 10000 until December, when B's 3000 makes 13000. January adds 1000 to 14000, with kind 7
    // ignored. February's -500 gives 13500, and March's sale of 11000 leaves 2500. C, bought in
    // April, is outside the window.
    const double cash[] = {5000, 4700, 6700, 5700, 5700, 6400};
    const double held[] = {10000, 10000, 13000, 14000, 13500, 2500};
    for (int i = 0; i < 6; ++i) {
        const QDate first = QDate(2025, 10, 1).addMonths(i);
        const QDate last(first.year(), first.month(), first.daysInMonth());
        const WorthPoint &p = points[size_t(i)];
        SCOPED_TRACE(last.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(p.date, last);
        EXPECT_EQ(p.cash, r$(cash[i]));
        EXPECT_EQ(p.assets, r$(held[i]));
        EXPECT_EQ(p.total, r$(cash[i] + held[i]));
        // The same figure as the page computes for that month as its period.
        const AssetTotals t = CalcularValorDosBens(reg(), first, last, {2026, 12, 10});
        const ledger::NetWorth w = ledger::netWorthOf(ledger::BalView(book(), first, last), last,
                                                      t.SlAntBens, t.SlAtuBens);
        EXPECT_EQ(p.total, w.total);
        EXPECT_EQ(p.cash, w.cash);
        EXPECT_EQ(p.assets, w.assets);
        EXPECT_EQ(periodNetWorth(book(), first, last, t).total, w.total);
    }

    // One month alone, and a window before anything happened.
    const std::vector<WorthPoint> one = netWorthByMonth(book(), reg(), {2026, 1, 31}, 1);
    ASSERT_EQ(one.size(), 1u);
    // January 2026 alone: cash 5700 plus assets 14000.
    EXPECT_EQ(one[0].total, r$(19700));
    // July and August 2025 come before every entry and asset, so the total is zero.
    const std::vector<WorthPoint> early = netWorthByMonth(book(), reg(), {2025, 8, 1}, 2);
    ASSERT_EQ(early.size(), 2u);
    EXPECT_EQ(early[1].total, Money());
    EXPECT_TRUE(netWorthByMonth(book(), reg(), {2026, 1, 1}, 0).empty());
}

TEST_F(NetWorthBook, PeriodThatIsNotAMonth)
{
    // Before the period, on 01-09, cash is 6700 and assets 13000, since January's valorization
    // falls on 01-10. On 02-20 cash is 5700 and assets 13000 + 1000 - 500 = 13500. The variation
    // is 19200 - 19700 = -500.
    const QDate ini(2026, 1, 10), fim(2026, 2, 20);
    const ledger::NetWorth w =
        periodNetWorth(book(), ini, fim, CalcularValorDosBens(reg(), ini, fim, {2026, 12, 10}));
    EXPECT_EQ(w.date, fim);
    EXPECT_EQ(w.cashBefore, r$(6700));
    EXPECT_EQ(w.assetsBefore, r$(13000));
    EXPECT_EQ(w.cash, r$(5700));
    EXPECT_EQ(w.assets, r$(13500));
    EXPECT_EQ(w.total, r$(19200));
    EXPECT_EQ(w.variation, r$(-500));
    EXPECT_EQ(ledger::netWorthLine(w),
              QString("Patrimônio em 20/02/2026: 19.200,00 (variação no período: -500,00)"));
}

TEST_F(NetWorthBook, ChartIsTheMonthsLine)
{
    const std::vector<WorthPoint> points = netWorthByMonth(book(), reg(), {2026, 3, 1}, 6);
    const charts::Chart c = netWorthChart(book(), reg(), {2026, 3, 1}, 6);
    EXPECT_EQ(c.kind, charts::Kind::Lines);
    EXPECT_EQ(c.title, QString("Evolução do Patrimônio"));
    // Month labels and the period come from base::formatDate, in Portuguese abbreviations.
    EXPECT_EQ(c.period, QString("Out/2025 a Mar/2026"));
    EXPECT_EQ(c.categories,
              (QStringList{"Out/25", "Nov/25", "Dez/25", "Jan/26", "Fev/26", "Mar/26"}));
    ASSERT_EQ(c.series.size(), 1u);
    EXPECT_EQ(c.series[0].tone, charts::Tone::Worth);
    EXPECT_EQ(c.series[0].name, QString("Patrimônio"));
    ASSERT_EQ(c.series[0].values.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_DOUBLE_EQ(c.series[0].values[i], points[i].total.toDouble());
    // A chart with a single series is expected to need no legend.
    EXPECT_FALSE(c.needsLegend());
}

TEST_F(Books, EmptyRegisterTotalsAreZero)
{
    const AssetTotals t =
        CalcularValorDosBens(reg(), {2026, 12, 1}, {2026, 12, 31}, {2026, 12, 10});
    EXPECT_EQ(t.SlAtuBens, Money());
    EXPECT_EQ(t.SlHojeBens, Money());
}

// ---------------------------------------------------------------- save checks

struct CheckCase
{
    const char *name;
    std::vector<ValueChange> changes;
    // messageStart says how the refusal's message begins. row is the change row the refusal must
    // name, with -1 when it names none.
    const char *messageStart; // empty: passes
    int row = -1;
};

class Checks : public ::testing::TestWithParam<CheckCase>
{
};

TEST_P(Checks, ValidarAtualizacoes)
{
    // Every case starts from an asset bought 2026-03-10 for 1000.
    const auto r = ValidarAtualizacoes({2026, 3, 10}, r$(1000), GetParam().changes);
    if (QString(GetParam().messageStart).isEmpty()) {
        EXPECT_FALSE(r.has_value()) << r->message.toStdString();
        return;
    }
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(r->message.startsWith(GetParam().messageStart)) << r->message.toStdString();
    EXPECT_EQ(r->field, Field::Changes);
    EXPECT_EQ(r->changeRow, GetParam().row);
}

// Sales are refused from the third one, at row 2. A sale must bring the value exactly to zero:
// 1000 - 100 - 900 passes, while 1000 - 100 - 800 leaves 100 and is refused at row 1. A change
// after a sale is refused. A devaluation may exceed the purchase price when an earlier
// valorization covers it: 1000 + 500 - 1200 = 300.
INSTANTIATE_TEST_SUITE_P(
    Cases, Checks,
    ::testing::Values(
        CheckCase{"none", {}, ""}, CheckCase{"onAcquisitionDay", {ch({2026, 3, 10}, 0, r$(5))}, ""},
        CheckCase{"dayBeforeAcquisition", {ch({2026, 3, 9}, 0, r$(5))}, "Data de Atualização", 0},
        CheckCase{
            "threeSales",
            {ch({2026, 4, 1}, 2, r$(1)), ch({2026, 4, 2}, 2, r$(1)), ch({2026, 4, 3}, 2, r$(1))},
            "Só é possível",
            2},
        CheckCase{"saleAfterDevaluationTotalsZero",
                  {ch({2026, 4, 1}, 1, r$(100)), ch({2026, 5, 1}, 2, r$(900))},
                  ""},
        CheckCase{"saleLeavesHundred",
                  {ch({2026, 4, 1}, 1, r$(100)), ch({2026, 5, 1}, 2, r$(800))},
                  "Este Bem contém",
                  1},
        CheckCase{"valorizationAfterSale",
                  {ch({2026, 4, 1}, 2, r$(1000)), ch({2026, 5, 1}, 0, r$(10))},
                  "Não é possível",
                  1},
        CheckCase{"devaluationBelowZero", {ch({2026, 4, 1}, 1, r$(1000.01))}, "O Valor do Bem"},
        CheckCase{"compensatedDevaluation",
                  {ch({2026, 4, 1}, 0, r$(500)), ch({2026, 5, 1}, 1, r$(1200))},
                  ""},
        CheckCase{"unknownKindCountsNothing", {ch({2026, 4, 1}, 9, r$(5000))}, ""}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(AssetChecks, FieldsInOrderAndMissingCategory)
{
    // Each step fixes the field just refused, so the fields are checked in the order descricao,
    // codCat, dtAquisicao, vlrAquisicao. The second argument false reports the category as
    // missing.
    AssetFields a{"", 3, {2026, 1, 1}, r$(10)};
    EXPECT_EQ(checkAsset(a, true, {})->field, Field::Descricao);
    a.descricao = "Casa";
    a.codCat.reset();
    EXPECT_EQ(checkAsset(a, true, {})->field, Field::CodCat);
    a.codCat = 42;
    // A category that does not exist is refused at save with the field's own message.
    const auto missing = checkAsset(a, false, {});
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->field, Field::CodCat);
    EXPECT_EQ(missing->message, unknownCategoryText());
    a.dtAquisicao = {};
    EXPECT_EQ(checkAsset(a, true, {})->field, Field::DtAquisicao);
    a.dtAquisicao = {2026, 1, 1};
    a.vlrAquisicao = Money();
    EXPECT_EQ(checkAsset(a, true, {})->field, Field::VlrAquisicao);
    a.vlrAquisicao = r$(10);
    EXPECT_FALSE(checkAsset(a, true, {}));
}

// ---------------------------------------------------------------- store

TEST_F(Books, CodesStartAtOneAndReuseTheLast)
{
    // A fresh register starts at code 1. Deleting the last asset, the one findKey positioned on,
    // frees its code 2 for reuse.
    EXPECT_EQ(nextAssetCode(reg()), 1);
    addAsset({2026, 1, 1}, r$(1));
    const qint64 second = addAsset({2026, 1, 1}, r$(1));
    ASSERT_TRUE(dm.tbBens().findKey({second}));
    deleteAsset(reg());
    EXPECT_EQ(nextAssetCode(reg()), 2);
}

TEST_F(Books, SaveReplacesChangesAndFailureKeepsBoth)
{
    const qint64 cod = addAsset({2026, 1, 1}, r$(1000));
    addChange(cod, {2026, 2, 1}, 0, r$(5));
    ASSERT_TRUE(dm.tbBens().findKey({cod}));
    dm.tbBens().edit();
    dm.tbBens().setValue("Descricao", "Casa");
    // Saving replaces the stored changes with the given list, so the earlier change of 5 is gone.
    saveAsset(reg(), {ch({2026, 3, 1}, 1, r$(7)), ch({2026, 4, 1}, 0, r$(9))});
    auto stored = readChanges(reg(), cod);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].valor, r$(7));

    // An acquisition value over the maximum is refused by the post: the changes stay as they were.
    dm.tbBens().edit();
    // One centavo over the maximum makes the post throw, and the stored changes keep their two
    // rows. The edit is cancelled so the table object leaves edit mode.
    dm.tbBens().setValue("VlrAquisicao", base::kMaxAmountCentavos + 1);
    EXPECT_THROW(saveAsset(reg(), {ch({2026, 5, 1}, 0, r$(1))}), base::StorageError);
    EXPECT_EQ(readChanges(reg(), cod).size(), 2u);
    dm.tbBens().cancel();
}

TEST_F(Books, DeleteTakesTheChangesAlong)
{
    const qint64 keep = addAsset({2026, 1, 1}, r$(10));
    addChange(keep, {2026, 2, 1}, 0, r$(1));
    const qint64 gone = addAsset({2026, 1, 1}, r$(10));
    addChange(gone, {2026, 2, 1}, 0, r$(1));
    addChange(gone, {2026, 3, 1}, 1, r$(1));
    ASSERT_TRUE(dm.tbBens().findKey({gone}));
    // deleteAsset removes the current record and only its own changes; the other asset keeps its
    // change.
    deleteAsset(reg());
    EXPECT_EQ(count(&dm.tbBens()), 1);
    EXPECT_EQ(count(&dm.tbBensVlr()), 1);
    EXPECT_TRUE(readChanges(reg(), gone).empty());
}

TEST_F(Books, RenumberMovesTheAssetsAndRefusedPostMovesNothing)
{
    addAsset({2026, 1, 1}, r$(10), 3);
    addAsset({2026, 1, 1}, r$(10), 3);
    ASSERT_TRUE(dm.tbBensCat().findKey({3}));
    dm.tbBensCat().edit();
    // The category row is edited from 3 to 77 before renumberCategory is told the old code, which
    // moves the assets of 3 along with it.
    dm.tbBensCat().setValue("CodCat", 77);
    const int categories = dm.tbBensCat().recordCount();
    renumberCategory(reg(), 3);
    EXPECT_FALSE(categoryInUse(reg(), 3));
    // The table object lists the row once, under its new code (its row id moved with it).
    EXPECT_EQ(dm.tbBensCat().recordCount(), categories);
    EXPECT_EQ(dm.tbBensCat().asInt("CodCat"), 77);
    dm.tbBensCat().last();
    EXPECT_EQ(dm.tbBensCat().asInt("CodCat"), 77);
    EXPECT_EQ(dm.db()
                  .scalar("SELECT count(*) FROM " + dm.tbBens().sqlName() + " WHERE CodCat=77")
                  .toLongLong(),
              2);
    // Onto an existing code: the post fails and the assets stay on 77.
    ASSERT_TRUE(dm.tbBensCat().findKey({77}));
    dm.tbBensCat().edit();
    dm.tbBensCat().setValue("CodCat", 5);
    // Moving onto the existing code 5 throws, and neither the assets nor the category move.
    EXPECT_THROW(renumberCategory(reg(), 77), base::StorageError);
    dm.tbBensCat().cancel();
    EXPECT_TRUE(categoryInUse(reg(), 77));
    EXPECT_FALSE(categoryInUse(reg(), 5));
}

// ---------------------------------------------------------------- category file

static qint64 fixedRandom(qint64 maxInclusive)
{
    // A fixed "random" value keeps the written file identical on every run.
    return maxInclusive / 3;
}

TEST_F(Books, CategoryFileOfTheStartingCategoriesReadsBackAndEveryChangedByteIsRefused)
{
    const std::vector<CategoryRow> rows = readCategories(reg());
    ASSERT_GE(rows.size(), 9u);
    const QByteArray file = writeCategoryFile(rows, fixedRandom);
    const QList<QByteArray> lines = file.split('\n');
    // Lines end with CRLF, so splitting on LF leaves the CR on each record.
    EXPECT_EQ(lines[0].size(), 48); // 47 and the CR
    const CategoryFileContent back = readCategoryFile(file);
    ASSERT_EQ(back.status, accounts::ExchangeStatus::Valid);
    EXPECT_EQ(back.rows, rows);
    for (qsizetype i = 0; i < file.size(); ++i) {
        if (file[i] == '\r' || file[i] == '\n')
            continue;
        QByteArray changed = file;
        // Each byte becomes '7', or '8' when it already is '7', so every position truly changes,
        // and every change must be caught.
        changed[i] = char(file[i] == '7' ? '8' : '7');
        EXPECT_NE(readCategoryFile(changed).status, accounts::ExchangeStatus::Valid)
            << "byte " << i;
    }
}

TEST(CategoryFile, ThirtyCharacterNameFillsItsField)
{
    const QString name = "Computadores e Acessórios Tech";
    ASSERT_EQ(name.size(), 30);
    const QByteArray file = writeCategoryFile({{7, name}}, fixedRandom);
    // The code field holds three digits padded with zeros.
    EXPECT_EQ(file.left(47).mid(6, 3), "007");
    EXPECT_EQ(readCategoryFile(file).rows.at(0).nomeCat, name);
}

TEST(CategoryFile, ContentsOutsideTheRulesAreRefusedWhole)
{
    const auto status = [](const std::vector<CategoryRow> &rows) {
        return readCategoryFile(writeCategoryFile(rows, fixedRandom)).status;
    };
    using accounts::ExchangeStatus;
    EXPECT_EQ(status({{1, "Casa"}, {99, "Outros"}}), ExchangeStatus::Valid);
    EXPECT_EQ(status({{0, "Zero"}}), ExchangeStatus::Invalid);
    EXPECT_EQ(status({{100, "Cem"}}), ExchangeStatus::Invalid);
    EXPECT_EQ(status({{4, "A"}, {4, "B"}}), ExchangeStatus::Invalid);
    // A name of spaces alone is refused as well.
    EXPECT_EQ(status({{4, "   "}}), ExchangeStatus::Invalid);
    QByteArray other = writeCategoryFile({{1, "Casa"}}, fixedRandom);
    // Overwriting these four trailer bytes with "0002" makes the reader report OtherVersion, not
    // Invalid.
    other.replace(other.size() - 38 + 20, 4, "0002");
    EXPECT_EQ(readCategoryFile(other).status, ExchangeStatus::OtherVersion);
}

TEST_F(Books, ReplaceCategoriesIsWhole)
{
    replaceCategories(reg(), {{2, "Dois"}, {5, "Cinco"}});
    EXPECT_EQ(readCategories(reg()), (std::vector<CategoryRow>{{2, "Dois"}, {5, "Cinco"}}));
    const auto before = readCategories(reg());
    // Duplicate codes make the write throw, and the categories stay as they were before.
    EXPECT_THROW(replaceCategories(reg(), {{8, "Oito"}, {8, "Outra"}}), base::StorageError);
    EXPECT_EQ(readCategories(reg()), before);
}

// ---------------------------------------------------------------- listings

TEST(Listings, AssetLinesAndTheTotalLine)
{
    const std::vector<AssetRow> rows{
        {7, "TV 42\" sala", {2026, 3, 10}, 3, "Eletrônicos", r$(1500.5), r$(1200)}};
    const QStringList lines =
        QString::fromLatin1(assetListing(rows, {"0001", "Ana", "Recife/PE"}, "Relação de Bens",
                                         {2026, 12, 31}, "Total dos Bens em ", r$(1200))
                                .bytes())
            .split("\r\n");
    EXPECT_EQ(lines[7].toStdString(), "Relação de Bens | 31/12/2026;;;;;;;");
    EXPECT_EQ(lines[9].toStdString(), "Código;Descrição do Bem;Aquisição em;Cat;Categoria;Valor "
                                      "Aquisição;Valor em 31/12;");
    // Amounts use a decimal comma without trailing zeros: 1500,5 and 1200.
    EXPECT_EQ(
        lines[11].toStdString(),
        "000007;\"TV 42\"\" sala\";\"10/03/2026\";\"3\";\"Eletrônicos\";\"1500,5\";\"1200\";");
    EXPECT_EQ(lines[13].toStdString(), ";Total dos Bens em 31/12/2026;;;;;1200;");
}

// ---------------------------------------------------------------- search

struct SearchRun : Books
{
    std::vector<qint64> run(const SearchCriteria &c)
    {
        const auto built = buildSearch(c);
        const auto *s = std::get_if<SearchStatement>(&built);
        // A refusal returns {-1}, which no list of codes from the database can equal.
        if (!s)
            return {-1};
        data::Statement st =
            dm.db().prepare(searchSql(*s, dm.tbBens().sqlName(), dm.tbBensCat().sqlName()));
        st.bindAll(s->params);
        std::vector<qint64> out;
        while (st.step())
            out.push_back(st.column(0).toLongLong());
        return out;
    }
};

TEST_F(SearchRun, TypedCharactersAreLookedForLiterally)
{
    const qint64 quote = addAsset({2026, 1, 1}, r$(1500.5), 3, "TV 42\" sala");
    const qint64 pct = addAsset({2026, 2, 1}, r$(10), 5, "Ação 100% quitada");
    const qint64 under = addAsset({2026, 3, 1}, r$(10), 4, "arquivo_velho");
    const qint64 carro = addAsset({2026, 4, 1}, r$(10), 3, "Moto", "comprada com o CARRO");
    addAsset({2026, 5, 1}, r$(10), 6, "arquivo velho 100 quitada");
    SearchCriteria c;
    // A quote, a percent sign and an underscore are matched as typed, not as wildcards. "o_v"
    // misses "arquivo velho" and "0%" misses "100 quitada". "carro" is found only in the note,
    // whatever its case.
    c.text = "42\"";
    EXPECT_EQ(run(c), std::vector<qint64>{quote});
    c.text = "0%";
    EXPECT_EQ(run(c), std::vector<qint64>{pct});
    c.text = "o_v";
    EXPECT_EQ(run(c), std::vector<qint64>{under});
    c.text = "carro";
    EXPECT_EQ(run(c), std::vector<qint64>{carro});
    for (const char *typed : {"AÇÃO", "acao", "Ação", "ACÃO 100"}) {
        c.text = QString::fromUtf8(typed);
        EXPECT_EQ(run(c), std::vector<qint64>{pct}) << typed;
    }
    c.text = "CÁRRO"; // accents typed on a text without them
    EXPECT_EQ(run(c), std::vector<qint64>{carro});
    // Text shaped like SQL is bound as a value and finds nothing.
    c.text = "') OR 1=1 --";
    EXPECT_EQ(run(c), std::vector<qint64>{});
    c.text = "%";
    EXPECT_EQ(run(c), std::vector<qint64>{pct});
    c.text.clear();
    c.category = " 3  5 ";
    // Categories 3 and 5 are ORed, so the assets of categories 4 and 6 stay out.
    EXPECT_EQ(run(c), (std::vector<qint64>{quote, pct, carro}));
    c.category.clear();
    c.value = "1500,5";
    EXPECT_EQ(run(c), std::vector<qint64>{quote});
}

TEST(Search, RefusalsComeBeforeAnyStatement)
{
    SearchCriteria c;
    // Empty criteria are refused on the text field.
    EXPECT_EQ(std::get<SearchRefusal>(buildSearch(c)).field, SearchField::Text);
    c.value = "12a";
    EXPECT_EQ(std::get<SearchRefusal>(buildSearch(c)).field, SearchField::Value);
    c.value.clear();
    c.category = "3 x";
    const SearchRefusal cat = std::get<SearchRefusal>(buildSearch(c));
    EXPECT_EQ(cat.field, SearchField::Category);
    // The refusal quotes the first code that is not all digits.
    EXPECT_TRUE(cat.message.startsWith("'x'"));
    // The date range is looked at first, whatever else is wrong.
    c.useDates = true;
    c.dtMin = {2026, 5, 1};
    c.dtMax = {2026, 4, 1};
    EXPECT_EQ(std::get<SearchRefusal>(buildSearch(c)).field, SearchField::DtMax);
}

} // namespace
