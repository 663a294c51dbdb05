// Entries that repeat: the dates of each kind of repetition (each computed from the first date),
// the count and end-date limits, the history of each occurrence's month, the mark, and on a
// first-run book the creation in one transaction, the closed-period refusal, the kept totals and
// the later unconfirmed entries a deletion takes along.
#include "printers.h"

#include <entries/repeat.h>

#include <base/error.h>
#include <data/UDM.h>
#include <data/fintotals.h>
#include <data/newuserdata.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <testsupport/installation.h>

using namespace entries;

namespace {

// Takes day, month and year in that order, the order the expected strings are written in.
QDate d(int day, int month, int year)
{
    return QDate(year, month, day);
}

// Joins the dates as dd/MM/yyyy with spaces, so a failure shows the whole sequence in one string.
std::string text(const std::vector<QDate> &dates)
{
    QStringList out;
    for (const QDate &x : dates)
        out << x.toString("dd/MM/yyyy");
    return out.join(' ').toStdString();
}

struct DateCase
{
    const char *name;
    RepeatKind kind;
    // Used only by EveryNMonths; the other kinds pass 0.
    int months;
    QDate first;
    int count;
    const char *expected;
};
// Prints just the case name, so gtest does not dump the struct's raw bytes.
void PrintTo(const DateCase &c, std::ostream *os)
{
    *os << c.name;
}
class RepeatDateRule : public ::testing::TestWithParam<DateCase>
{
};
TEST_P(RepeatDateRule, EachDateFromTheFirst)
{
    const DateCase &c = GetParam();
    // The fourth member, true, limits by count, and the end date is left empty. A valid plan must
    // give no problem text.
    const RepeatDates r = repeatDates({c.kind, c.months, c.first, true, c.count, {}});
    EXPECT_EQ(r.problem.toStdString(), "");
    EXPECT_EQ(text(r.dates), c.expected);
}
// Each date is counted from the first date, not from the one before it. From 31/01, February
// clamps to the 28th and March goes back to the 31st. From 30/11/2026, February 2027 gives 28/02.
// From 29/02/2024, yearly dates use 28/02 in common years and 29/02 again in 2028.
INSTANTIATE_TEST_SUITE_P(
    Cases, RepeatDateRule,
    ::testing::Values(DateCase{"monthlyFrom31JanCommonYear", RepeatKind::Monthly, 0, d(31, 1, 2025),
                               5, "31/01/2025 28/02/2025 31/03/2025 30/04/2025 31/05/2025"},
                      DateCase{"monthlyFrom31JanLeapYear", RepeatKind::Monthly, 0, d(31, 1, 2024),
                               3, "31/01/2024 29/02/2024 31/03/2024"},
                      DateCase{"monthlyFrom30thAcrossTheYearEnd", RepeatKind::Monthly, 0,
                               d(30, 11, 2026), 4, "30/11/2026 30/12/2026 30/01/2027 28/02/2027"},
                      DateCase{"everyTwoMonthsFrom31Dec", RepeatKind::EveryNMonths, 2,
                               d(31, 12, 2024), 4, "31/12/2024 28/02/2025 30/04/2025 30/06/2025"},
                      DateCase{"everyThreeMonthsFrom29th", RepeatKind::EveryNMonths, 3,
                               d(29, 11, 2026), 3, "29/11/2026 28/02/2027 29/05/2027"},
                      DateCase{"weeklyAcrossTheYearEnd", RepeatKind::Weekly, 0, d(24, 12, 2025), 4,
                               "24/12/2025 31/12/2025 07/01/2026 14/01/2026"},
                      DateCase{"yearlyFrom29Feb", RepeatKind::Yearly, 0, d(29, 2, 2024), 5,
                               "29/02/2024 28/02/2025 28/02/2026 28/02/2027 29/02/2028"},
                      DateCase{"oneOccurrence", RepeatKind::Yearly, 0, d(5, 6, 2026), 1,
                               "05/06/2026"}),
    [](const auto &row) { return std::string(row.param.name); });

// 120 is the largest count allowed. The last date is 119 weeks after the first, with no drift.
TEST(RepeatDates, HundredAndTwentyWeeksEndWhereTheyShould)
{
    const RepeatDates r = repeatDates({RepeatKind::Weekly, 0, d(1, 1, 2026), true, 120, {}});
    ASSERT_EQ(r.dates.size(), 120u);
    EXPECT_EQ(r.dates.back(), d(1, 1, 2026).addDays(7 * 119));
}

struct LimitCase
{
    const char *name;
    RepeatPlan plan;
    int count;
    const char *problem;
};
void PrintTo(const LimitCase &c, std::ostream *os)
{
    *os << c.name;
}
class RepeatLimits : public ::testing::TestWithParam<LimitCase>
{
};
// When a problem is reported, no dates are produced at all.
TEST_P(RepeatLimits, CountOrEndDate)
{
    const RepeatDates r = repeatDates(GetParam().plan);
    EXPECT_EQ(r.problem.toStdString(), GetParam().problem);
    EXPECT_EQ(int(r.dates.size()), GetParam().count);
}
// With false, the end date sets the count and is included. Monthly from 05/01/2027 to 05/12/2027
// gives 12 dates, and to 04/12/2027 gives 11. Weekly from 01/01/2026 to 01/01/2029 covers 1096
// days, which is 157 dates, so it is refused. Monthly from 01/01/2026 to 01/12/2035 lands exactly
// on the 120th date.
INSTANTIATE_TEST_SUITE_P(
    Cases, RepeatLimits,
    ::testing::Values(
        LimitCase{"countZero",
                  {RepeatKind::Monthly, 0, d(5, 1, 2027), true, 0, {}},
                  0,
                  "O \"Número de vezes\" deve ser maior que zero!"},
        LimitCase{"count121",
                  {RepeatKind::Monthly, 0, d(5, 1, 2027), true, 121, {}},
                  0,
                  "São permitidas no máximo 120 repetições!"},
        LimitCase{"noFirstDate",
                  {RepeatKind::Monthly, 0, {}, true, 3, {}},
                  0,
                  "Digite a \"Primeira data\" da repetição!"},
        LimitCase{"endBeforeFirst",
                  {RepeatKind::Monthly, 0, d(5, 1, 2027), false, 0, d(4, 1, 2027)},
                  0,
                  "A \"Data final\" deve ser maior ou igual\r\nà \"Primeira data\". Por favor, "
                  "verifique!"},
        LimitCase{"endOnFirstGivesOne",
                  {RepeatKind::Monthly, 0, d(5, 1, 2027), false, 0, d(5, 1, 2027)},
                  1,
                  ""},
        LimitCase{"endDateIsIncluded",
                  {RepeatKind::Monthly, 0, d(5, 1, 2027), false, 0, d(5, 12, 2027)},
                  12,
                  ""},
        LimitCase{"endDateDayBeforeTheLast",
                  {RepeatKind::Monthly, 0, d(5, 1, 2027), false, 0, d(4, 12, 2027)},
                  11,
                  ""},
        LimitCase{"endDateBeyond120",
                  {RepeatKind::Weekly, 0, d(1, 1, 2026), false, 0, d(1, 1, 2029)},
                  0,
                  "Até a data final seriam mais de 120 lançamentos.\r\nSão permitidas no "
                  "máximo 120 repetições!"},
        LimitCase{"endDateOn120th",
                  {RepeatKind::Monthly, 0, d(1, 1, 2026), false, 0, d(1, 12, 2035)},
                  120,
                  ""}),
    [](const auto &row) { return std::string(row.param.name); });

// One period after the entry date, with month ends clamped: 31/01/2027 becomes 28/02/2027, and
// 29/02/2028 becomes 28/02/2029. A weekly date crosses the year end, and an invalid entry date
// stays invalid.
TEST(RepeatDates, FirstDateDefaultsToOnePeriodAfterTheEntry)
{
    EXPECT_EQ(defaultFirstDate(RepeatKind::Monthly, 0, d(31, 1, 2027)), d(28, 2, 2027));
    EXPECT_EQ(defaultFirstDate(RepeatKind::EveryNMonths, 3, d(15, 11, 2026)), d(15, 2, 2027));
    EXPECT_EQ(defaultFirstDate(RepeatKind::Weekly, 0, d(29, 12, 2026)), d(5, 1, 2027));
    EXPECT_EQ(defaultFirstDate(RepeatKind::Yearly, 0, d(29, 2, 2028)), d(28, 2, 2029));
    EXPECT_FALSE(defaultFirstDate(RepeatKind::Monthly, 0, QDate()).isValid());
}

TEST(RepeatHistory, PlaceholdersTakeEachOccurrencesMonth)
{
    // The entry's own month tag becomes <M>, else the month before's becomes <MA>.
    EXPECT_EQ(historyTemplate("ALUGUEL DEZ/26 APTO 12", d(5, 12, 2026)), "ALUGUEL <M> APTO 12");
    EXPECT_EQ(historyTemplate("SALARIO DE NOV/26", d(5, 12, 2026)), "SALARIO DE <MA>");
    EXPECT_EQ(historyTemplate("CONTA DE LUZ", d(5, 12, 2026)), "CONTA DE LUZ");
    // The month tag is matched regardless of letter case, and the surrounding text keeps its case.
    EXPECT_EQ(historyTemplate("aluguel dez/26", d(5, 12, 2026)), "aluguel <M>");

    const QString templ = "ALUGUEL <M> REF <MA> ANO <A> <CTADEST>";
    // Each occurrence gets its own month for <M>, the month before for <MA> and its year for <A>.
    // The account name, when given, fills <CTADEST>.
    EXPECT_EQ(occurrenceHistory(templ, d(5, 1, 2027), QString("ALUGUEL")),
              "ALUGUEL JAN/27 REF DEZ/26 ANO 2027 ALUGUEL");
    EXPECT_EQ(occurrenceHistory(templ, d(31, 3, 2028), QString("X")),
              "ALUGUEL MAR/28 REF FEV/28 ANO 2028 X");
    // Without the account's name its placeholder stays; the caret mark goes.
    EXPECT_EQ(occurrenceHistory("PAGO <> <CTADEST>", d(1, 2, 2027)), "PAGO  <CTADEST>");
}

// The mark pads the first code to six digits. repeatMarkIn finds only that six-digit form, not
// shorter ones or OFX marks. repeatObs puts the new mark first and drops old OFX and REP marks
// while keeping the rest of the note. The result is cut to 120 characters.
TEST(RepeatMark, MarkFromTheFirstCodeAndTheSourceNoteCleaned)
{
    EXPECT_EQ(repeatMarkOf(123), "[REP000123]");
    EXPECT_EQ(repeatMarkIn("pago [REP000123] ok"), "[REP000123]");
    EXPECT_EQ(repeatMarkIn("[REP12]"), "");
    EXPECT_EQ(repeatMarkIn("[OFX000045]"), "");
    EXPECT_EQ(repeatObs("[REP000200]", ""), "[REP000200]");
    EXPECT_EQ(repeatObs("[REP000200]", "[OFX000045] contrato 2026"), "[REP000200] contrato 2026");
    EXPECT_EQ(repeatObs("[REP000200]", "[REP000150] contrato"), "[REP000200] contrato");
    EXPECT_EQ(repeatObs("[REP000200]", QString(200, 'x')).size(), 120);
}

// ---------------------------------------------------------------- on a book

class RepeatBook : public ::testing::Test
{
protected:
    // The first-run book is installed with today 10/12/2026. Its Database is closed at the end of
    // the inner block, before the data module opens the same directory.
    void SetUp() override
    {
        {
            data::Database db;
            db.setDirDados(m_dir.path());
            data::installFirstRun(db, QDate(2026, 12, 10));
        }
        m_dm.DataModuleCreate(m_dir.path());
        testsupport::signInFirstUser(m_dm);
        m_src.ctaDeb = 231; // Aluguel
        m_src.ctaCred = 13; // Conta Corrente Banco 1
        m_src.valor = base::Money::fromCentavos(180000);
        m_src.hsto = "ALUGUEL <M>";
        // Carries an import prefix and a note, so the tests can see how both are cleaned and
        // carried onto every created entry.
        m_src.numDoc = "[I] 77";
        m_src.obs = "contrato 2027";
    }

    QString fin() const { return m_dm.tbFin().sqlName(); }
    int entryCount() { return m_dm.db().scalar("SELECT count(*) FROM " + fin()).toInt(); }
    // n monthly dates, by default from 05/01/2027.
    std::vector<QDate> months(int n, const QDate &first = QDate(2027, 1, 5))
    {
        return repeatDates({RepeatKind::Monthly, 0, first, true, n, {}}).dates;
    }
    // Passes 10/12/2026 as today, which shows up as each entry's DataLog. beforeRow gets the row's
    // index before that row is written, and the failure test uses it to throw mid-way.
    RepeatResult create(const std::vector<QDate> &dates, const QDate &fechado = {},
                        const std::function<void(int)> &beforeRow = {})
    {
        return createRepeats(m_dm.db(), m_dm.tbFin(), m_dm.tbCta(), m_src, dates,
                             QDate(2026, 12, 10), fechado, beforeRow);
    }
    // The kept totals (rows with a counted side) against the same totals built from the entries.
    std::vector<std::string> keptTotals()
    {
        // The totals table is named through the schema alias of the entries file.
        const QString schema = m_dm.db().aliasOf(m_dm.tbFin().fileName());
        std::vector<std::string> out;
        data::Statement st = m_dm.db().prepare("SELECT Mes, Cta, Deb, Cred FROM " +
                                               data::fintotals::totalsTable(schema) +
                                               " WHERE N <> 0 ORDER BY Mes, Cta");
        while (st.step())
            out.push_back(QString("%1 %2: %3/%4")
                              .arg(st.column(0).toString(), st.column(1).toString(),
                                   st.column(2).toString(), st.column(3).toString())
                              .toStdString());
        return out;
    }
    // Takes the kept totals, rebuilds them from the entries, and compares. Any difference means a
    // write changed entries without keeping their totals in step.
    void expectTotalsMatchEntries()
    {
        const std::vector<std::string> kept = keptTotals();
        data::fintotals::rebuild(m_dm.db(), m_dm.db().aliasOf(m_dm.tbFin().fileName()));
        EXPECT_EQ(kept, keptTotals());
    }

    QTemporaryDir m_dir;
    data::TDM m_dm;
    RepeatSource m_src;
};

TEST_F(RepeatBook, AYearOfRentAsUnconfirmedEntriesWithTheMark)
{
    const int before = entryCount();
    // Twelve monthly dates from 05/01/2027.
    const RepeatResult r = create(months(12));
    EXPECT_EQ(r.count, 12);
    EXPECT_EQ(r.mark, repeatMarkOf(r.firstCodigo));
    EXPECT_EQ(entryCount(), before + 12);
    data::Statement st = m_dm.db().prepare(
        "SELECT Data, CtaDeb, CtaCred, Valor, Hsto, NumDoc, Confirmado, Obs, DataLog FROM " +
        fin() + " WHERE Codigo>=? ORDER BY Codigo");
    st.bindAll({r.firstCodigo});
    const char *tags[] = {"JAN/27", "FEV/27", "MAR/27", "ABR/27", "MAI/27", "JUN/27",
                          "JUL/27", "AGO/27", "SET/27", "OUT/27", "NOV/27", "DEZ/27"};
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(st.step());
        EXPECT_EQ(st.column(0).toString(), QDate(2027, i + 1, 5).toString("yyyy-MM-dd"));
        EXPECT_EQ(st.column(1).toLongLong(), 231);
        EXPECT_EQ(st.column(2).toLongLong(), 13);
        EXPECT_EQ(st.column(3).toLongLong(), 180000);
        EXPECT_EQ(st.column(4).toString(), QString("ALUGUEL ") + tags[i]);
        // NumDoc is stored without the "[I] " prefix of the source.
        EXPECT_EQ(st.column(5).toString(), "77");
        // Every created entry starts unconfirmed.
        EXPECT_EQ(st.column(6).toInt(), 0);
        // Obs is the new mark followed by the source note.
        EXPECT_EQ(st.column(7).toString(), r.mark + " contrato 2027");
        EXPECT_EQ(st.column(8).toString(), "2026-12-10");
    }
    EXPECT_FALSE(st.step());
    expectTotalsMatchEntries();
}

// The throw comes before the seventh row, after six rows were already written. Entry count, totals
// and REP marks all match the state before, so nothing of the six survives. The retry succeeding
// afterwards shows that no failed transaction was left open.
TEST_F(RepeatBook, AFailureInTheMiddleCreatesNothing)
{
    const int before = entryCount();
    const std::vector<std::string> totals = keptTotals();
    EXPECT_THROW(create(months(12), {},
                        [](int i) {
                            if (i == 6)
                                throw base::StorageError("falha simulada");
                        }),
                 base::Error);
    EXPECT_EQ(entryCount(), before);
    EXPECT_EQ(keptTotals(), totals);
    EXPECT_EQ(m_dm.db().scalar("SELECT count(*) FROM " + fin() + " WHERE Obs LIKE '[REP%'").toInt(),
              0);
    EXPECT_EQ(create(months(12)).count, 12);
    EXPECT_EQ(entryCount(), before + 12);
}

// The closing date equals the first occurrence, and a date on the closing date is closed.
// checkRepeat reports this as text, create throws and writes nothing, and one day earlier the same
// dates pass.
TEST_F(RepeatBook, AClosedDateIsRefusedBeforeAnythingIsWritten)
{
    const QDate fechado(2027, 1, 5);
    const std::vector<QDate> dates = months(3);
    const auto p = checkRepeat(m_dm.db(), m_dm.tbCta(), m_src, dates, fechado);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->toStdString(),
              "Lançamento nesta data não permitido!\r\n\r\nPeríodo até 05/01/2027 não pode ser "
              "alterado,\r\nconforme a Data de Permissão de Alterações informada\r\nnas "
              "Preferências do Usuário. Para alterar, acesse o menu\r\nUsuários/Informações e "
              "Preferências do Usuário!");
    const int before = entryCount();
    EXPECT_THROW(create(dates, fechado), base::Error);
    EXPECT_EQ(entryCount(), before);
    EXPECT_FALSE(checkRepeat(m_dm.db(), m_dm.tbCta(), m_src, dates, QDate(2027, 1, 4)));
}

// checkRepeat applies the editor's checks. 111 is group 1, an income, as destination. 299 is in
// the expense range but missing from the chart. A zero value and a blank history are also refused.
TEST_F(RepeatBook, AccountsAndAmountFollowTheEditorsChecks)
{
    const std::vector<QDate> dates = months(2);
    m_src.ctaDeb = 111; // income as destination
    EXPECT_EQ(checkRepeat(m_dm.db(), m_dm.tbCta(), m_src, dates, {})->toStdString(),
              "\"Conta Destino\" não pode ser uma conta de Receita (1.xx.xx).\r\nDigite uma "
              "conta de Despesa ou uma conta de Saldo!");
    m_src.ctaDeb = 299; // in range, not in the chart
    EXPECT_EQ(checkRepeat(m_dm.db(), m_dm.tbCta(), m_src, dates, {})->toStdString(),
              "Este código de \"Conta Destino\"\r\né inexistente. Redigite!");
    m_src.ctaDeb = 231;
    m_src.valor = base::Money();
    EXPECT_EQ(checkRepeat(m_dm.db(), m_dm.tbCta(), m_src, dates, {})->toStdString(),
              "O \"Valor\" do lançamento\r\ndeve ser maior que zero!");
    m_src.valor = base::Money::fromCentavos(1);
    m_src.hsto = "  ";
    EXPECT_EQ(checkRepeat(m_dm.db(), m_dm.tbCta(), m_src, dates, {})->toStdString(),
              "O \"Histórico/Descrição do Lançamento\"\r\ndeve ser preenchido!");
}

TEST_F(RepeatBook, TheLaterOnesAreTheUnconfirmedOfTheSameMarkAfterTheChosen)
{
    const RepeatResult a = create(months(6));
    // Both repetitions share the same dates but get different marks.
    const RepeatResult b = create(months(6)); // another repetition over the same days
    const auto codeOn = [&](const RepeatResult &r, int month) {
        // This relies on each repetition's codes running on from firstCodigo, one per month.
        return r.firstCodigo + month - 1;
    };
    // March of the first repetition confirmed, as the user does when the rent is paid.
    m_dm.db().exec("UPDATE " + fin() + " SET Confirmado=1 WHERE Codigo=?", {codeOn(a, 5)});
    const std::vector<qint64> taken =
        laterRepeats(m_dm.db(), m_dm.tbFin(), a.mark, codeOn(a, 3), QDate(2027, 3, 5));
    // Starting at the chosen third occurrence, the result keeps only unconfirmed entries of the
    // same mark. The confirmed fifth one and every entry of b are left out.
    EXPECT_EQ(taken, (std::vector<qint64>{codeOn(a, 3), codeOn(a, 4), codeOn(a, 6)}));
    // Without a mark only the chosen one.
    EXPECT_EQ(laterRepeats(m_dm.db(), m_dm.tbFin(), {}, 7, QDate(2027, 3, 5)),
              std::vector<qint64>{7});

    const int before = entryCount();
    removeEntries(m_dm.db(), m_dm.tbFin(), taken);
    EXPECT_EQ(entryCount(), before - 3);
    // All six of b's entries survive the deletion, and the totals still match the remaining
    // entries.
    EXPECT_EQ(m_dm.db()
                  .scalar("SELECT count(*) FROM " + fin() + " WHERE instr(Obs, ?) > 0", {b.mark})
                  .toInt(),
              6);
    expectTotalsMatchEntries();
}

} // namespace
