// The entry search's criteria over a small book: each criterion alone and combined, texts that
// would be SQL if pasted (quotes, %, _, a column name) found literally, amounts as exact
// centavos, the refusals; the upcoming window at the edges of ProxDias; the CSV lines.
#include <entries/search.h>
#include <entries/upcoming.h>

#include <base/dates.h>
#include <data/UDM.h>
#include <data/newuserdata.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include <testsupport/installation.h>

using namespace entries;
using base::Money;

namespace {

// One entry of the shared test book. deb and cred are the destination and origin account codes, ok
// is the Confirmado flag, and the rows are written in this order.
struct Row
{
    QDate data;
    int deb, cred;
    // The amount in whole centavos: 120050 is 1200,50, the amount rows 2 and 5 share, and 120005
    // is 1200,05, which only row 6 has.
    qint64 centavos;
    QString hsto, numDoc, obs;
    bool ok;
};

// Referred to by their row number, 1 up.
const Row kBook[] = {
    {{2026, 3, 1}, 11, 101, 500000, "Salário de março", "", "", true},           // 1
    {{2026, 3, 5}, 201, 11, 120050, "Aluguel do apartamento", "123", "", false}, // 2
    {{2026, 3, 9}, 202, 12, 4590, "Padaria", "", "pago com 50% de desconto", true},
    {{2026, 3, 9}, 12, 11, 100000, "Transferência \"poupança\"", "A_1", "", false}, // 4
    {{2026, 4, 2}, 201, 11, 120050, "ALUGUEL abril", "124", "Hsto OR 1=1", true},   // 5
    {{2026, 4, 3}, 203, 11, 120005, "Farmácia ação", "", "", false},                // 6
};

// Fixture whose book is built once for the whole suite. Finds, TextSearchPlan and the TEST_F below
// all read the same six entries and never change them.
class EntrySearch : public ::testing::Test
{
protected:
    // Installs a first run in a temporary directory, opens it through the data module, signs in,
    // then replaces the entries with kBook.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        {
            // The inner block destroys this Database before the data module opens the same
            // directory.
            data::Database db;
            db.setDirDados(s_dir->path());
            data::installFirstRun(db, QDate(2026, 3, 1));
        }
        s_dm = new data::TDM;
        s_dm->DataModuleCreate(s_dir->path());
        testsupport::signInFirstUser(*s_dm);
        data::Table &fin = s_dm->tbFin();
        // Empties the entries table first, so each search can only find kBook's six rows and not
        // the entries of the first-run book.
        while (!fin.isEmpty()) {
            fin.first();
            fin.remove();
        }
        for (const Row &r : kBook) {
            fin.append();
            fin.setValue("Data", r.data);
            fin.setValue("CtaDeb", r.deb);
            fin.setValue("CtaCred", r.cred);
            fin.setValue("Valor", r.centavos);
            fin.setValue("Hsto", r.hsto);
            fin.setValue("NumDoc", r.numDoc);
            fin.setValue("Obs", r.obs);
            fin.setValue("Confirmado", r.ok);
            fin.post();
            // Keeps the code the table gave each posted row, in kBook's order, so rowOf can turn
            // search results back into row numbers whatever codes were assigned.
            s_codes.push_back(fin.asInt("Codigo"));
        }
    }
    static void TearDownTestSuite()
    {
        // The data module is deleted before the directory, so it lets go of its files before
        // QTemporaryDir removes them.
        delete s_dm;
        delete s_dir;
    }

    // Runs the criteria as the search screen would and returns the row numbers found, in the order
    // runSearch gave them, so every expected list also checks the order.
    static std::vector<qint64> codesFound(const SearchCriteria &c)
    {
        const auto q = buildSearch(c);
        if (const auto *p = std::get_if<SearchProblem>(&q)) {
            // A refusal fails the test even when the case expects nothing, so an empty expected
            // list cannot pass by being refused.
            ADD_FAILURE() << "refused: " << p->message.toStdString();
            return {};
        }
        std::vector<qint64> codes;
        for (const FoundEntry &e :
             runSearch(s_dm->db(), s_dm->tbFin().sqlName(), std::get<SearchQuery>(q)))
            codes.push_back(rowOf(e.Codigo));
        return codes;
    }
    // The row number (1 up, in kBook's order) of an entry code.
    static qint64 rowOf(qint64 codigo)
    {
        const auto it = std::find(s_codes.begin(), s_codes.end(), codigo);
        // Position in s_codes plus one: a code found at index 4 gives row 5. Any code not from
        // kBook gives -1, which matches no expected list.
        return it == s_codes.end() ? -1 : qint64(it - s_codes.begin()) + 1;
    }

    static QTemporaryDir *s_dir;
    static data::TDM *s_dm;
    static std::vector<qint64> s_codes;
};
std::vector<qint64> EntrySearch::s_codes;
QTemporaryDir *EntrySearch::s_dir = nullptr;
data::TDM *EntrySearch::s_dm = nullptr;

// One search case. Its name becomes the test's name through the generator at the end of the
// instantiation.
struct FindCase
{
    const char *name;
    SearchCriteria criteria;
    std::vector<qint64> expected;
};

// Starts from default criteria and lets the lambda set only the fields a case is about, so every
// other criterion stays unfilled.
SearchCriteria crit(std::function<void(SearchCriteria &)> f)
{
    SearchCriteria c;
    f(c);
    return c;
}

class Finds : public EntrySearch, public ::testing::WithParamInterface<FindCase>
{
};

TEST_P(Finds, TheEntriesTheCriteriaDescribe)
{
    EXPECT_EQ(codesFound(GetParam().criteria), GetParam().expected);
}

// Each expected list holds kBook row numbers, in result order. For example, "accountOnEitherSide"
// finds row 3 (origin 12) and row 4 (destination 12), and "severalAccountsBlanksRun" finds row 1
// (origin 101) and row 6 (destination 203).
INSTANTIATE_TEST_SUITE_P(
    Criteria, Finds,
    ::testing::Values(
        FindCase{"textInAnyCaseInHstoOrObs", crit([](auto &c) { c.text = "aluguel"; }), {2, 5}},
        FindCase{"textWithAccentsFoldsUnicode", crit([](auto &c) { c.text = "AÇÃO"; }), {6}},
        FindCase{"textWithoutAccentsFindsAccented", crit([](auto &c) { c.text = "salario"; }), {1}},
        FindCase{"upperAccentedFindsAccented", crit([](auto &c) { c.text = "SALÁRIO"; }), {1}},
        FindCase{"accentsTypedOnPlainText", crit([](auto &c) { c.text = "Áluguél"; }), {2, 5}},
        FindCase{"cedillaAndTildeNotTyped", crit([](auto &c) { c.text = "farmacia acao"; }), {6}},
        FindCase{"foldedTextInObs", crit([](auto &c) { c.text = "DÉSCONTO"; }), {3}},
        FindCase{"foldingFindsNoOtherWord", crit([](auto &c) { c.text = "salarios"; }), {}},
        FindCase{"textInObs", crit([](auto &c) { c.text = "desconto"; }), {3}},
        FindCase{"percentIsLiteral", crit([](auto &c) { c.text = "50%"; }), {3}},
        FindCase{"lonePercentMatchesOnlyAPercent", crit([](auto &c) { c.text = "%"; }), {3}},
        FindCase{"underscoreIsLiteral", crit([](auto &c) { c.numDoc = "A_1"; }), {4}},
        FindCase{"underscoreInTextFindsNothingElse", crit([](auto &c) { c.text = "_"; }), {}},
        FindCase{"doubleQuoteIsLiteral", crit([](auto &c) { c.text = "\"poupança\""; }), {4}},
        FindCase{"columnNameIsText", crit([](auto &c) { c.text = "Hsto OR 1=1"; }), {5}},
        FindCase{"quoteAndSqlDoNotEscape", crit([](auto &c) { c.text = "') OR 1=1 --"; }), {}},
        FindCase{"exactAmountWithComma", crit([](auto &c) { c.valor = "1200,50"; }), {2, 5}},
        FindCase{"amountWithPointAsComma", crit([](auto &c) { c.valor = "1200.5"; }), {2, 5}},
        FindCase{"amountIsExactCentavos", crit([](auto &c) { c.valor = "1200,05"; }), {6}},
        FindCase{"wholeAmount", crit([](auto &c) { c.valor = "1000"; }), {4}},
        FindCase{"documentIsExact", crit([](auto &c) { c.numDoc = "12"; }), {}},
        FindCase{"document", crit([](auto &c) { c.numDoc = "124"; }), {5}},
        FindCase{"confirmed", crit([](auto &c) { c.confirmado = Confirm::Yes; }), {1, 3, 5}},
        FindCase{"notConfirmed", crit([](auto &c) { c.confirmado = Confirm::No; }), {2, 4, 6}},
        FindCase{"accountOnEitherSide", crit([](auto &c) { c.cta = " 12 "; }), {3, 4}},
        FindCase{"severalAccountsBlanksRun", crit([](auto &c) { c.cta = "101   203"; }), {1, 6}},
        FindCase{"destination", crit([](auto &c) { c.ctaDeb = "12 201"; }), {2, 4, 5}},
        FindCase{"origin", crit([](auto &c) { c.ctaCred = "12"; }), {3}},
        FindCase{"periodInclusive",
                 crit(
                     [](auto &c) {
                         // Both edges count: row 2 on 05/03 and rows 3 and 4 on 09/03 are found,
                         // while row 1 on 01/03 is not.
                         c.period = true;
                         c.dtMin = {2026, 3, 5};
                         c.dtMax = {2026, 3, 9};
                     }),
                 {2, 3, 4}},
        FindCase{"periodUntickedIsIgnored",
                 crit(
                     [](auto &c) {
                         // Dates in 2030 would match nothing, so finding row 3 shows the period is
                         // ignored while period is false.
                         c.dtMin = {2030, 1, 1};
                         c.dtMax = {2030, 1, 2};
                         c.text = "padaria";
                     }),
                 {3}},
        FindCase{"criteriaCombineWithAnd",
                 crit(
                     [](auto &c) {
                         // Alone, the text gives rows 2 and 5, confirmed gives 1, 3 and 5, and
                         // origin 11 gives 2, 4, 5 and 6. Only row 5 is in all three.
                         c.text = "aluguel";
                         c.confirmado = Confirm::Yes;
                         c.ctaCred = "11";
                     }),
                 {5}},
        FindCase{"orderByAmountThenDate",
                 crit(
                     [](auto &c) {
                         // Origin 11 gives rows 2, 4, 5 and 6, with amounts 120050, 100000, 120050
                         // and 120005. By amount that is 4, then 6, then the tie of 2 (05/03) and
                         // 5 (02/04), which date puts in that order.
                         c.ctaCred = "11";
                         c.order = EntryOrder::Valor;
                     }),
                 {4, 6, 2, 5}},
        FindCase{"orderByDestination",
                 crit(
                     [](auto &c) {
                         // The destinations are 201, 12, 201 and 203. Row 4 (12) comes first, then
                         // 2 and 5 (201), then 6 (203).
                         c.ctaCred = "11";
                         c.order = EntryOrder::CtaDeb;
                     }),
                 {4, 2, 5, 6}},
        FindCase{"orderByCode",
                 crit(
                     [](auto &c) {
                         // Origins 11 or 12 take in every row but row 1 (origin 101). They come
                         // back by code, which follows kBook's order.
                         c.ctaCred = "11 12";
                         c.order = EntryOrder::Codigo;
                     }),
                 {2, 3, 4, 5, 6}},
        FindCase{"textInOrderOfAmount",
                 crit(
                     [](auto &c) {
                         // Every row holds an "a" in its history. By amount this gives 4590,
                         // 100000, 120005, 120050 twice, and 500000.
                         c.text = "a";
                         c.order = EntryOrder::Valor;
                     }),
                 {3, 4, 6, 2, 5, 1}},
        FindCase{"textInOrderOfDocument",
                 crit(
                     [](auto &c) {
                         // Rows 1, 3 and 6 have no document and come first, then "123", "124" and
                         // "A_1". An upper-case "A" still matches every row.
                         c.text = "A";
                         c.order = EntryOrder::NumDoc;
                     }),
                 {1, 3, 6, 2, 5, 4}}),
    [](const auto &row) { return std::string(row.param.name); });

// How SQLite runs a text search (EXPLAIN QUERY PLAN): over the whole book it reads the table in
// its stored order and sorts what it finds, in every order, since walking an index of the order
// fetches each entry apart (a third more time on a book of 1,000,000 entries); a period, an amount
// or a document beside the text still reads only their index's range.
struct PlanCase
{
    const char *name;
    SearchCriteria criteria;
    const char *detail; // the plan's first line, how the table is read (a pattern)
};
// gtest prints a failing parameter with this, so the case's name shows instead of the struct's raw
// bytes.
void PrintTo(const PlanCase &c, std::ostream *os)
{
    *os << c.name;
}
class TextSearchPlan : public EntrySearch, public ::testing::WithParamInterface<PlanCase>
{
};

TEST_P(TextSearchPlan, ReadsTheTableOrTheIndexOfAnotherCriterion)
{
    // Every plan case is accepted criteria, so the variant holds a SearchQuery.
    const SearchQuery q = std::get<SearchQuery>(buildSearch(GetParam().criteria));
    // The query's WHERE and ORDER BY are placed after EXPLAIN QUERY PLAN, so SQLite returns how it
    // would read the table instead of the entries.
    data::Statement st =
        s_dm->db().prepare("EXPLAIN QUERY PLAN SELECT * FROM " + s_dm->tbFin().sqlName() +
                           " WHERE " + q.where + " ORDER BY " + orderByOf(q.order));
    // The same values are bound to the placeholders, so the plan is for the statement as prepared
    // with them.
    st.bindAll(q.params);
    // Only the first plan row is checked, and column 3 is its detail text.
    ASSERT_TRUE(st.step());
    // "SCAN Tb0001Fin.Tabela": the table without the name of its file.
    const QString detail = st.column(3).toString().remove(QRegularExpression("\\w+\\.(?=Tabela)"));
    EXPECT_TRUE(QRegularExpression(GetParam().detail).match(detail).hasMatch())
        << detail.toStdString();
}

// The text "aluguel" with the given order, plus one more criterion when more is set. An empty
// std::function is skipped.
SearchCriteria textIn(EntryOrder order, std::function<void(SearchCriteria &)> more = {})
{
    SearchCriteria c;
    c.text = "aluguel";
    c.order = order;
    if (more)
        more(c);
    return c;
}

// Text alone, in each of the five orders and with the confirmed criterion too, expects a plain
// SCAN. A period, an amount or a document expects a SEARCH through Data's index (a range),
// IdxValor or IdxNumDoc.
INSTANTIATE_TEST_SUITE_P(
    Orders, TextSearchPlan,
    ::testing::Values(
        PlanCase{"byDate", textIn(EntryOrder::Data), "^SCAN Tabela$"},
        PlanCase{"byCode", textIn(EntryOrder::Codigo), "^SCAN Tabela$"},
        PlanCase{"byAmount", textIn(EntryOrder::Valor), "^SCAN Tabela$"},
        PlanCase{"byDestination", textIn(EntryOrder::CtaDeb), "^SCAN Tabela$"},
        PlanCase{"byDocument", textIn(EntryOrder::NumDoc), "^SCAN Tabela$"},
        PlanCase{"confirmedToo",
                 textIn(EntryOrder::Data, [](auto &c) { c.confirmado = Confirm::No; }),
                 "^SCAN Tabela$"},
        PlanCase{"withPeriod",
                 textIn(EntryOrder::Valor,
                        [](auto &c) {
                            c.period = true;
                            c.dtMin = {2026, 3, 1};
                            c.dtMax = {2026, 3, 31};
                        }),
                 R"(^SEARCH Tabela USING INDEX Idx\w+ \(Data>\? AND Data<\?\)$)"},
        PlanCase{"withAmount", textIn(EntryOrder::Data, [](auto &c) { c.valor = "1200,50"; }),
                 R"(^SEARCH Tabela USING INDEX IdxValor \(Valor=\?\)$)"},
        PlanCase{"withDocument", textIn(EntryOrder::Data, [](auto &c) { c.numDoc = "124"; }),
                 R"(^SEARCH Tabela USING INDEX IdxNumDoc \(NumDoc=\?\)$)"}),
    [](const auto &row) { return std::string(row.param.name); });

// A refusal case: field is the field the refusal points the user to.
struct RefusalCase
{
    const char *name;
    SearchCriteria criteria;
    QString message;
    SearchField field;
};
// Needs no database: these cases only call buildSearch, which refuses before any SQL is run.
class Refuses : public ::testing::TestWithParam<RefusalCase>
{
};

TEST_P(Refuses, WithItsMessageAndField)
{
    const auto q = buildSearch(GetParam().criteria);
    ASSERT_TRUE(std::holds_alternative<SearchProblem>(q));
    EXPECT_EQ(std::get<SearchProblem>(q).message, GetParam().message);
    // The enum values are compared as ints.
    EXPECT_EQ(int(std::get<SearchProblem>(q).field), int(GetParam().field));
}

INSTANTIATE_TEST_SUITE_P(
    Criteria, Refuses,
    ::testing::Values(
        RefusalCase{"nothingFilled", {}, noCriterionText(), SearchField::Texto},
        RefusalCase{"onlyBlanksInAccounts", crit([](auto &c) { c.cta = "   "; }), noCriterionText(),
                    SearchField::Texto},
        RefusalCase{"invertedPeriod", crit([](auto &c) {
                        c.period = true;
                        c.dtMin = {2026, 3, 2};
                        c.dtMax = {2026, 3, 1};
                    }),
                    invertedPeriodText(), SearchField::DtMax},
        RefusalCase{"loneComma", crit([](auto &c) { c.valor = ","; }),
                    "',' não é um valor de ponto flutuante válido. Verifique!", SearchField::Valor},
        RefusalCase{"lonePoint", crit([](auto &c) { c.valor = "."; }),
                    "'.' não é um valor de ponto flutuante válido. Verifique!", SearchField::Valor},
        RefusalCase{"pastedLetterInAccount", crit([](auto &c) { c.ctaDeb = "201 x"; }),
                    "'x' não é um valor inteiro válido. Verifique!", SearchField::CtaDeb}),
    [](const auto &row) { return std::string(row.param.name); });

// From these cases, the window starts tomorrow, or today when hoje is set, and ends proxDias days
// after today. With 5 and false that is 11/06 to 15/06. With 0 and false the start falls after the
// end, and with -3 the end falls three days before today.
TEST(UpcomingWindow, AtTheEdgesOfProxDias)
{
    const QDate today(2024, 6, 10);
    struct Case
    {
        int proxDias;
        bool hoje;
        QDate min, max;
    };
    const Case cases[] = {{5, false, {2024, 6, 11}, {2024, 6, 15}},
                          {5, true, {2024, 6, 10}, {2024, 6, 15}},
                          {0, false, {2024, 6, 11}, {2024, 6, 10}},
                          {0, true, {2024, 6, 10}, {2024, 6, 10}},
                          {-3, true, {2024, 6, 10}, {2024, 6, 7}}};
    for (const Case &c : cases) {
        const DateWindow w = upcomingWindow(today, c.proxDias, c.hoje);
        EXPECT_EQ(w.dtMin, c.min) << c.proxDias << c.hoje;
        EXPECT_EQ(w.dtMax, c.max) << c.proxDias << c.hoje;
    }
    // Tomorrow to today is refused by the search, as any inverted period.
    const DateWindow zero = upcomingWindow(today, 0, false);
    EXPECT_TRUE(std::holds_alternative<SearchProblem>(
        buildPeriodSearch(zero.dtMin, zero.dtMax, EntryOrder::Data)));
}

TEST_F(EntrySearch, UpcomingListsTheLastDayOfTheWindowAndNotTheDayBefore)
{
    // Finds row 2 (05/03) and rows 3 and 4 (09/03), the last day of the window.
    const DateWindow w = upcomingWindow({2026, 3, 4}, 5, false); // 05/03 to 09/03
    const auto q = std::get<SearchQuery>(buildPeriodSearch(w.dtMin, w.dtMax, EntryOrder::Data));
    std::vector<qint64> codes;
    for (const FoundEntry &e : runSearch(s_dm->db(), s_dm->tbFin().sqlName(), q))
        codes.push_back(rowOf(e.Codigo));
    EXPECT_EQ(codes, (std::vector<qint64>{2, 3, 4}));
    // No kBook entry falls from 06/03 to 08/03. Row 2 on 05/03, today in this call, stays out
    // because hoje is false.
    const DateWindow none = upcomingWindow({2026, 3, 5}, 3, false); // 06/03 to 08/03
    EXPECT_TRUE(runSearch(s_dm->db(), s_dm->tbFin().sqlName(),
                          std::get<SearchQuery>(
                              buildPeriodSearch(none.dtMin, none.dtMax, EntryOrder::Data)))
                    .empty());
}

TEST(FoundEntriesCsv, TitleAndRowLines)
{
    FoundEntry e;
    e.Codigo = 45;
    e.Data = {2026, 3, 9};
    e.CtaDeb = 12;
    e.CtaCred = 11;
    e.Valor = Money::fromCentavos(123450);
    e.Hsto = "Transferência \"poupança\"";
    e.NumDoc = "A_1";
    e.Confirmado = true;
    FoundEntry f = e;
    f.Confirmado = false;
    f.NumDoc.clear();
    const FoundEntry rows[] = {e, f};
    const base::CsvWriter w =
        foundEntriesCsv({"0001", "Ana", "Recife/PE"},
                        csvTitleLine("Relação \"A\"", true, {2026, 3, 1}, {2026, 3, 31}),
                        "Código;Data;Cta Dest;Cta Orig;Valor;Histórico;NumDoc;OK;", rows);
    const QStringList lines = QString::fromLatin1(w.bytes()).split("\r\n");
    ASSERT_GE(lines.size(), 13);
    // A quote inside the title is doubled within the quoted field, and the period follows it as
    // dd/MM/yyyy.
    EXPECT_EQ(lines[7].toStdString(), "\"Relação \"\"A\"\"\" | 01/03/2026 a 31/03/2026;;;;;;;;");
    EXPECT_EQ(lines[9].toStdString(), "Código;Data;Cta Dest;Cta Orig;Valor;Histórico;NumDoc;OK;");
    // 123450 centavos is written "1234,5", with a decimal comma, no thousands dot and no trailing
    // zero. A confirmed entry gets "Ok".
    EXPECT_EQ(lines[11].toStdString(), "\"45\";\"09/03/2026\";\"12\";\"11\";\"1234,5\";"
                                       "\"Transferência \"\"poupança\"\"\";\"A_1\";\"Ok\";");
    EXPECT_EQ(lines[12].toStdString(), "\"45\";\"09/03/2026\";\"12\";\"11\";\"1234,5\";"
                                       "\"Transferência \"\"poupança\"\"\";\"\";\"\";");
    // Without a period the title line is only the quoted title, with no dates and no trailing
    // separators.
    EXPECT_EQ(csvTitleLine("T", false, {}, {}), "\"T\"");
}

} // namespace
