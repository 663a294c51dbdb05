// The chart and history exchange files: their line layout on the starting data, reading back
// what was written, the trailer's random half (injected), every single changed byte refused,
// the other-version message kept for real trailers, and imports that replace all or nothing.
#include "fixture.h"

#include <accounts/chartfile.h>
#include <accounts/chartstore.h>
#include <accounts/historyfile.h>
#include <accounts/historystore.h>
#include <accounts/tablereplace.h>

#include <base/error.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace accounts;
using accounts::testing::Books;

namespace {

// Always the highest number allowed, remembering what it was asked for.
// Always picks the top of the range and records the range asked for. The record is shared with
// the functions it hands out, which may outlive the helper (a temporary in a loop's list).
struct RecordingRandom
{
    // Starts at -1, a value no call leaves, so a test can tell whether the source was asked at
    // all. Being shared, it is written by each handed-out function even after the helper itself is
    // gone.
    std::shared_ptr<qint64> asked = std::make_shared<qint64>(-1);
    TrailerRandom fn() const
    {
        // The lambda copies the shared pointer rather than the helper, so it stays usable when
        // built from a temporary, as in AnyTrailerSplitReadsBack.
        return [asked = asked](qint64 max) {
            *asked = max;
            // Returning max picks the top of the range, so the trailer's first part becomes the
            // largest value the writer allows.
            return max;
        };
    }
};

// The opposite end from RecordingRandom: always the bottom of the range. Files written with it
// come out the same every time, so content tests need no real randomness.
TrailerRandom zero()
{
    return [](qint64) {
        return qint64(0);
    };
}

// Splits a written file into its lines without their CR LF ends, checking each end as it goes.
// "A\r\nB\r\n" splits into "A\r", "B\r" and an empty tail, and comes back as "A" and "B".
QList<QByteArray> linesOf(const QByteArray &file)
{
    QList<QByteArray> lines = file.split('\n');
    EXPECT_TRUE(lines.back().isEmpty()); // the last line ends with CR LF too
    // Dropping the empty tail keeps the count to real lines, so 71 records and a trailer count as
    // 72.
    lines.removeLast();
    for (QByteArray &l : lines) {
        EXPECT_TRUE(l.endsWith('\r'));
        l.chop(1);
    }
    return lines;
}

// Each test gets a fresh installation. The stores are declared after books, so they are built over
// its data model only once it is set up.
class ExchangeFiles : public ::testing::Test
{
protected:
    Books books;
    ChartStore chart{books.dm};
    HistoryStore histories{books.dm};
};

TEST_F(ExchangeFiles, StartingChartHasTheLineLayout)
{
    RecordingRandom random;
    // There are 72 lines: the starting chart's 71 records and the trailer.
    const QList<QByteArray> lines = linesOf(writeChartFile(chart.rows(), random.fn()));
    ASSERT_EQ(lines.size(), 72);
    for (int i = 0; i < 71; ++i) {
        SCOPED_TRACE(i);
        // A record is 100 bytes: a 6-digit sequence number, 84 bytes of fields and a 10-digit line
        // check.
        ASSERT_EQ(lines[i].size(), 100);
        // Record numbers count from 1, so the first line starts "000001" and the 71st starts
        // "000071".
        EXPECT_EQ(lines[i].left(6), QByteArray::number(i + 1).rightJustified(6, '0'));
        // The last ten bytes must equal lineCheck over the line, given 90, the width in front of
        // them.
        EXPECT_EQ(lines[i].mid(90).toLongLong(), lineCheck(lines[i], 90));
    }
    // The root record is "000001", then code "0" blank-filled to 10, then the reduced-code field
    // "0000".
    EXPECT_EQ(lines[0].left(20), QByteArray("0000010         0000"));
    // Windows-1252: "Cartão" is one byte per letter, and the name is blank-filled to 50.
    EXPECT_EQ(lines[3].mid(6, 64),
              QByteArray("0.01.02   0012Cart\xE3o Alimenta\xE7\xE3o") + QByteArray(32, ' '));
    const QByteArray &trailer = lines[71];
    // The trailer is 36 bytes: two 10-digit parts, the 4-digit version and "00", then a 10-digit
    // check.
    ASSERT_EQ(trailer.size(), 36);
    // S weighs record n by n times a weight cycling from 11 to 30. Record 1 gives 11, record 20
    // gives 30 times 20 = 600, and record 21 starts over at 11 times 21 = 231.
    qint64 s = 0;
    for (int n = 1; n <= 71; ++n)
        s += (11 + (n - 1) % 20) * n;
    // For this chart the source is asked for a number up to S-2, and RecordingRandom takes that
    // top.
    EXPECT_EQ(*random.asked, s - 2);
    EXPECT_EQ(trailer.left(10), QByteArray::number(s - 2).rightJustified(10, '0'));
    // The second part holds what the first leaves of S: S minus (S-2) is 2.
    EXPECT_EQ(trailer.mid(10, 10), QByteArray("0000000002"));
    EXPECT_EQ(trailer.mid(20, 6), QByteArray("000100"));
    // The trailer's own check covers its first 26 bytes: the two parts and the version field.
    EXPECT_EQ(trailer.mid(26).toLongLong(), lineCheck(trailer, 26));
}

TEST_F(ExchangeFiles, ChartReadsBackIdenticalWithoutHistoryNames)
{
    std::vector<CtaRow> rows = chart.rows();
    rows[5].descParaHsto = "CARTAO"; // written, never read back
    // A real random source, so the read must not depend on which split the trailer got.
    const ChartFileContent back = readChartFile(writeChartFile(rows, freshTrailerRandom()));
    ASSERT_EQ(back.status, ExchangeStatus::Valid);
    // Clearing it makes the expected rows match what reading gives, so every other field must come
    // back unchanged.
    rows[5].descParaHsto.clear();
    EXPECT_EQ(back.rows, rows);
}

TEST_F(ExchangeFiles, HistoriesReadBackIdenticalWithTheirType)
{
    std::vector<HstoRow> rows = histories.rows();
    // The starting data holds 23 histories.
    ASSERT_EQ(rows.size(), 23u);
    // Setting a type on one history checks that the type field survives writing and reading, not
    // only the blank default.
    rows[2].tipo = "D";
    const HistoryFileContent back = readHistoryFile(writeHistoryFile(rows, freshTrailerRandom()));
    ASSERT_EQ(back.status, ExchangeStatus::Valid);
    EXPECT_EQ(back.rows, rows);
}

TEST_F(ExchangeFiles, ImportingAnExportGivesTheSameTables)
{
    const std::vector<CtaRow> rowsBefore = chart.rows();
    const std::vector<HstoRow> hstoBefore = histories.rows();
    // Both files are written before the deletes below, so they hold the full starting tables.
    const QByteArray kpf = writeChartFile(rowsBefore, freshTrailerRandom());
    const QByteArray khp = writeHistoryFile(hstoBefore, freshTrailerRandom());
    // Deleting through SQL leaves the tables short: every account whose code starts with 2, and
    // every history above 200. The equalities below can then only hold if replace restored them.
    books.dm.db().exec("DELETE FROM " + books.dm.tbCta().sqlName() + " WHERE CodCta LIKE '2%'");
    books.dm.db().exec("DELETE FROM " + books.dm.tbHsto().sqlName() + " WHERE Codigo > 200");

    // The rows come from reading the written bytes, so writing, reading and storing are checked
    // together.
    chart.replace(readChartFile(kpf).rows);
    histories.replace(readHistoryFile(khp).rows);

    EXPECT_EQ(chart.rows(), rowsBefore);
    EXPECT_EQ(histories.rows(), hstoBefore);
    EXPECT_EQ(books.dm.tbCta().recordCount(), 71);
    // After the replace, the table's CodCta reads the root "0".
    EXPECT_EQ(books.dm.tbCta().asString("CodCta"), QString("0"));
    EXPECT_EQ(books.dm.tbHsto().recordCount(), 23);
}

TEST(HistoryFile, SingleHistoryExportsAndReadsBack)
{
    // Regression: with one history S is 1, and the trailer asked for a number between 0 and -1.
    RecordingRandom random;
    // One history, code 11, with an empty type.
    const std::vector<HstoRow> rows{{11, "SAQUE <CTAORIG>", {}}};
    const QByteArray file = writeHistoryFile(rows, random.fn());
    // Asked for 0, the source can only answer 0.
    EXPECT_EQ(*random.asked, 0);
    const QList<QByteArray> lines = linesOf(file);
    ASSERT_EQ(lines.size(), 2);
    // The two trailer parts are 0 and 1, which sum to S.
    EXPECT_EQ(lines[1].left(20), QByteArray("00000000000000000001"));
    const HistoryFileContent back = readHistoryFile(file);
    ASSERT_EQ(back.status, ExchangeStatus::Valid);
    EXPECT_EQ(back.rows, rows);
}

TEST(HistoryFile, AnyTrailerSplitReadsBack)
{
    const std::vector<HstoRow> rows{{11, "A", {}}, {12, "B", "X"}, {13, "C", {}}};
    // The lowest, the highest and a real random split; each must give a file that reads as Valid.
    // RecordingRandom is a temporary here, which its shared record allows.
    for (const TrailerRandom &r : {zero(), RecordingRandom().fn(), freshTrailerRandom()})
        EXPECT_EQ(readHistoryFile(writeHistoryFile(rows, r)).status, ExchangeStatus::Valid);
}

TEST_F(ExchangeFiles, EveryChangedByteIsRefused)
{
    // Written with a real split. Each byte is then changed in a copy, one at a time.
    const QByteArray file = writeChartFile(chart.rows(), freshTrailerRandom());
    // Searching back from size-2 skips the file's final LF, so the LF found ends the last record
    // and the trailer starts one past it.
    const qsizetype trailerStart = file.lastIndexOf('\n', file.size() - 2) + 1;
    for (qsizetype i = 0; i < file.size(); ++i) {
        QByteArray changed = file;
        // Swapping to '7', or to '8' where the byte is already '7', always gives a different byte,
        // CR and LF included.
        changed[i] = file[i] == '7' ? '8' : '7';
        // This is negative for bytes in the records and 0 to 35 inside the trailer.
        const qsizetype inTrailer = i - trailerStart;
        // Positions 21-24 of the trailer hold the version: a trailer of another version.
        const ExchangeStatus expected = inTrailer >= 20 && inTrailer < 24
                                            ? ExchangeStatus::OtherVersion
                                            : ExchangeStatus::Invalid;
        const ExchangeStatus got = readChartFile(changed).status;
        // Failures are collected rather than stopping the test, so one run lists every byte that
        // read with the wrong status.
        if (got != expected)
            ADD_FAILURE() << "byte " << i << " changed: status " << int(got);
    }
}

// One damaged chart file: a name that becomes the test's name, a maker of its bytes from the chart
// and history exports, and the status reading must give.
struct DamageCase
{
    const char *name;
    std::function<QByteArray(const QByteArray &kpf, const QByteArray &khp)> file;
    ExchangeStatus expected;
};

// A trailer of `version` over `file`'s records with a correct line check.
QByteArray withVersion(const QByteArray &file, const QByteArray &version)
{
    // The same trailer search as above: the LF found from size-2 ends the last record.
    const qsizetype start = file.lastIndexOf('\n', file.size() - 2) + 1;
    // Keeps the trailer's two 10-digit parts, then puts in the given 4-digit version and "00",
    // making 26 bytes.
    QByteArray body = file.mid(start, 20) + version + "00";
    // The check is computed afresh over those 26 bytes, so only the version differs from a file
    // the scheme accepts.
    body += QByteArray::number(lineCheck(body, 26)).rightJustified(10, '0');
    // The records before the trailer are kept as they were, and the new trailer ends with CR LF
    // like every line.
    return file.left(start) + body + "\r\n";
}

class DamagedChartFile : public ::testing::TestWithParam<DamageCase>
{
protected:
    // Built once for the whole suite. The Books installation lives only in this function, and the
    // two exports outlive it in the statics.
    static void SetUpTestSuite()
    {
        Books books;
        s_kpf = writeChartFile(ChartStore(books.dm).rows(), freshTrailerRandom());
        s_khp = writeHistoryFile(HistoryStore(books.dm).rows(), freshTrailerRandom());
    }
    // s_kpf is the chart export and s_khp the history export.
    static QByteArray s_kpf, s_khp;
};
QByteArray DamagedChartFile::s_kpf, DamagedChartFile::s_khp;

TEST_P(DamagedChartFile, GetsItsStatusAndNoRows)
{
    // Each case's bytes are made from the shared exports. The status is compared as int, so a
    // failure prints numbers.
    const ChartFileContent c = readChartFile(GetParam().file(s_kpf, s_khp));
    EXPECT_EQ(int(c.status), int(GetParam().expected));
    // A refused file must give no rows at all, not the part read before the damage.
    if (c.status != ExchangeStatus::Valid) {
        EXPECT_TRUE(c.rows.empty());
    }
}

// cutInsideARecord keeps 3050 bytes: 29 lines of 102 bytes (100 plus CR LF) make 2958, so the cut
// falls 92 bytes into the 30th record. aRecordLost drops bytes 102 to 203, the whole second line.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedChartFile,
    ::testing::Values(
        DamageCase{"asWritten", [](auto &k, auto &) { return k; }, ExchangeStatus::Valid},
        DamageCase{"lineFeedsOnly",
                   [](auto &k, auto &) { return QByteArray(k).replace("\r\n", "\n"); },
                   ExchangeStatus::Valid},
        DamageCase{"empty", [](auto &, auto &) { return QByteArray(); }, ExchangeStatus::Invalid},
        DamageCase{"trailerOnly",
                   [](auto &k, auto &) { return k.mid(k.lastIndexOf('\n', k.size() - 2) + 1); },
                   ExchangeStatus::Invalid},
        DamageCase{"trailerLost",
                   [](auto &k, auto &) { return k.left(k.lastIndexOf('\n', k.size() - 2) + 1); },
                   ExchangeStatus::Invalid},
        DamageCase{"cutInsideARecord", [](auto &k, auto &) { return k.left(3050); },
                   ExchangeStatus::Invalid},
        DamageCase{"aRecordLost", [](auto &k, auto &) { return k.left(102) + k.mid(204); },
                   ExchangeStatus::Invalid},
        DamageCase{"historyFile", [](auto &, auto &h) { return h; }, ExchangeStatus::Invalid},
        DamageCase{"versionTwo", [](auto &k, auto &) { return withVersion(k, "0002"); },
                   ExchangeStatus::OtherVersion},
        DamageCase{"versionZero", [](auto &k, auto &) { return withVersion(k, "0000"); },
                   ExchangeStatus::OtherVersion},
        // Regression: one more line end after the trailer made a good file "invalid".
        DamageCase{"trailingBlankLines", [](auto &k, auto &) { return k + "\r\n\r\n"; },
                   ExchangeStatus::Valid},
        DamageCase{"trailingLineFeeds", [](auto &k, auto &) { return k + "\n\n\n"; },
                   ExchangeStatus::Valid},
        DamageCase{"blankLineBeforeTrailer",
                   [](auto &k, auto &) {
                       // An empty CR LF line goes in just before the trailer, unlike blank lines
                       // after it, which read as Valid.
                       const qsizetype start = k.lastIndexOf('\n', k.size() - 2) + 1;
                       return k.left(start) + "\r\n" + k.mid(start);
                   },
                   ExchangeStatus::Invalid},
        DamageCase{"onlyLineEnds", [](auto &, auto &) { return QByteArray("\r\n\r\n\n"); },
                   ExchangeStatus::Invalid},
        DamageCase{"largerThanAnyExchangeFile",
                   [](auto &k, auto &) {
                       // Line feeds fill the file to one byte more than kMaxExchangeFileBytes. The
                       // next case stops exactly at the bound and stays Valid.
                       return k + QByteArray(kMaxExchangeFileBytes - k.size() + 1, '\n');
                   },
                   ExchangeStatus::Invalid},
        DamageCase{
            "trailingLineFeedsUpToTheBound",
            [](auto &k, auto &) { return k + QByteArray(kMaxExchangeFileBytes - k.size(), '\n'); },
            ExchangeStatus::Valid}),
    [](const auto &row) { return std::string(row.param.name); });

// One change to the starting chart, with a name that becomes the test's name.
struct ContentCase
{
    const char *name;
    std::function<void(std::vector<CtaRow> &)> change;
};

class ChartFileContentCheck : public ::testing::TestWithParam<ContentCase>
{
};

// Files whose checks all hold but whose accounts the editor would never have stored: before,
// the import stopped at a repeated key with the chart left half empty, or stored the rest.
TEST_P(ChartFileContentCheck, RefusesAChartTheEditorCouldNotBuild)
{
    // A fresh installation for each case, since change edits the rows taken from it.
    Books books;
    std::vector<CtaRow> rows = ChartStore(books.dm).rows();
    GetParam().change(rows);
    // Written with zero(), so the writer makes a real trailer, every check holds, and only the
    // content can make the read refuse.
    EXPECT_EQ(int(readChartFile(writeChartFile(rows, zero())).status),
              int(ExchangeStatus::Invalid));
}

// An account with the given code and reduced code, the name "X" and an empty history name.
CtaRow row(const char *code, std::optional<qint64> red)
{
    return {code, red, "X", {}};
}

INSTANTIATE_TEST_SUITE_P(Cases, ChartFileContentCheck,
                         ::testing::Values(ContentCase{"repeatedCode",
                                                       [](auto &r) {
                                                           r.push_back(row("2.04.01", 239));
                                                       }},
                                           ContentCase{"repeatedReducedCode",
                                                       [](auto &r) {
                                                           r.push_back(row("2.04.07", 241));
                                                       }},
                                           ContentCase{"analyticalWithoutReducedCode",
                                                       [](auto &r) {
                                                           r.push_back(
                                                               row("2.04.07", std::nullopt));
                                                       }},
                                           ContentCase{"titleWithReducedCode",
                                                       [](auto &r) {
                                                           r.push_back(row("2.13", 239));
                                                       }},
                                           ContentCase{"reducedCodeOfAnotherGroup",
                                                       [](auto &r) {
                                                           r.push_back(row("2.04.07", 50));
                                                       }},
                                           ContentCase{"missingParent",
                                                       [](auto &r) {
                                                           r.push_back(row("2.10.01", 239));
                                                       }},
                                           ContentCase{"malformedCode",
                                                       [](auto &r) {
                                                           // "2.4.007" splits its digits 1, 1 and 3, where the
                                                           // other codes here use 1, 2 and 2.
                                                           r.push_back(row("2.4.007", 239));
                                                       }},
                                           ContentCase{"unknownGroup",
                                                       [](auto &r) {
                                                           r.push_back(row("3", std::nullopt));
                                                       }},
                                           // Regression: a chart of the root "0" alone was
                                           // imported, and group 1 could never get an account.
                                           ContentCase{"onlyRootZero",
                                                       [](auto &r) {
                                                           // Replaces the whole chart with the root alone.
                                                           r = {row("0", std::nullopt)};
                                                       }},
                                           ContentCase{"groupWithoutItsRoot",
                                                       [](auto &r) {
                                                           // Removes every account whose code starts with 2,
                                                           // the "2" account included.
                                                           std::erase_if(r, [](const CtaRow &c) {
                                                               return c.codCta.startsWith('2');
                                                           });
                                                       }},
                                           ContentCase{"accountWithoutName",
                                                       [](auto &r) {
                                                           r.push_back(row("2.04.07", 250));
                                                           // Clearing after push_back leaves a record with a
                                                           // well-formed code and reduced code 250 but a blank
                                                           // name.
                                                           r.back().descricao.clear();
                                                       }}),
                         [](const auto &row) { return std::string(row.param.name); });

// One extra record, built byte by byte, after the starting chart's or histories' records; the
// scheme's checks of the whole file hold, so only the record's content decides.
struct RecordCase
{
    const char *name;
    // Picks the file kind: a chart file with kChartCycle, or a history file with kHistoryCycle.
    bool chart;
    QByteArray record; // the record's 84 bytes of fields
    ExchangeStatus expected;
};

// The fields of a chart record: the code blank-filled to 10, the reduced code "0250", the name to
// 50 and the history name to 20, 84 bytes in all. leftJustified does not cut, so a longer part
// changes the size and trips the size assertion in the test.
QByteArray chartRecord(const QByteArray &name, const QByteArray &code = "2.04.07",
                       const QByteArray &historyName = {})
{
    return code.leftJustified(10, ' ') + "0250" + name.leftJustified(50, ' ') +
           historyName.leftJustified(20, ' ');
}

// A history record: code "999", the text blank-filled to 80, and the one-byte type, 84 bytes in
// all.
QByteArray historyRecord(const QByteArray &text, char tipo = ' ')
{
    return "999" + text.leftJustified(80, ' ') + QByteArray(1, tipo);
}

class ExtraRecord : public ::testing::TestWithParam<RecordCase>
{
};

// Regression: NUL, ESC, BEL and CR in names, and any byte as a history type, were stored; a
// name with a NUL came back cut short.
TEST_P(ExtraRecord, IsRefusedWhenItHoldsAControlCharacter)
{
    const RecordCase &c = GetParam();
    Books books;
    // The cycle must match the file kind, since the trailer's sums are weighted by it.
    const WeightCycle cycle = c.chart ? kChartCycle : kHistoryCycle;
    const QByteArray own = c.chart ? writeChartFile(ChartStore(books.dm).rows(), zero())
                                   : writeHistoryFile(HistoryStore(books.dm).rows(), zero());
    // Reading with the raw scheme gives the starting records as 84-byte field blocks, without
    // sequence numbers or checks.
    std::vector<QByteArray> fields = readExchangeFile(own, cycle).fields;
    // A wrong-sized record would fail on its layout rather than on its content.
    ASSERT_EQ(c.record.size(), kFieldBytes);
    fields.push_back(c.record);
    // Rewriting gives the extra record its sequence number and line check, and gives the trailer
    // new sums. Only the typed read's content rules can then refuse it.
    const QByteArray file = writeExchangeFile(fields, cycle, zero());
    const ExchangeStatus got = c.chart ? readChartFile(file).status : readHistoryFile(file).status;
    EXPECT_EQ(int(got), int(c.expected));
}

// The two plain cases read as Valid, which shows the built records themselves are accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtraRecord,
    ::testing::Values(
        RecordCase{"chartPlainName", true, chartRecord("Condom\xEDnio"), ExchangeStatus::Valid},
        RecordCase{"chartNulInName", true, chartRecord(QByteArray("Luz\0G\xE1s", 7)),
                   ExchangeStatus::Invalid},
        RecordCase{"chartEscInName", true, chartRecord("Luz\x1B[2J"), ExchangeStatus::Invalid},
        RecordCase{"chartBelInName", true, chartRecord("Luz\a"), ExchangeStatus::Invalid},
        RecordCase{"chartCrInName", true, chartRecord("Luz\rG\xE1s"), ExchangeStatus::Invalid},
        RecordCase{"chartDelInName", true, chartRecord("Luz\x7F"), ExchangeStatus::Invalid},
        RecordCase{"chartUndefinedByteInName", true, chartRecord("Luz\x81"),
                   ExchangeStatus::Invalid},
        RecordCase{"chartNulInCodePadding", true, chartRecord("Luz", QByteArray("2.04.07\0", 8)),
                   ExchangeStatus::Invalid},
        RecordCase{"chartTabInHistoryName", true, chartRecord("Luz", "2.04.07", "LUZ\t"),
                   ExchangeStatus::Invalid},
        RecordCase{"historyPlainWithType", false, historyRecord("Aluguel <M>", 'D'),
                   ExchangeStatus::Valid},
        RecordCase{"historyNulInText", false, historyRecord(QByteArray("Aluguel\0<M>", 11)),
                   ExchangeStatus::Invalid},
        RecordCase{"historyCrLfInText", false, historyRecord("Aluguel\r\n<M>"),
                   ExchangeStatus::Invalid},
        RecordCase{"historyEmptyText", false, historyRecord(""), ExchangeStatus::Invalid},
        RecordCase{"historyNulAsType", false, historyRecord("Aluguel", '\0'),
                   ExchangeStatus::Invalid},
        RecordCase{"historyEscAsType", false, historyRecord("Aluguel", '\x1B'),
                   ExchangeStatus::Invalid},
        RecordCase{"historyDelAsType", false, historyRecord("Aluguel", '\x7F'),
                   ExchangeStatus::Invalid},
        RecordCase{"historyUndefinedByteAsType", false, historyRecord("Aluguel", '\x9D'),
                   ExchangeStatus::Invalid}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(ExchangeFileText, ControlCharactersAreWrittenAsBlanksAndReadBack)
{
    // U+0081 has a byte of its own in Windows-1252 (0x81), which reads back as the control it
    // is; a file the program writes must still import.
    const std::vector<HstoRow> rows{{11, QString::fromUtf8("Luz\x01\xC2\x81\x7F\tG\xC3\xA1s"), {}},
                                    {12, QStringLiteral("Pix \U0001F600 enviado"), "\x07"}};
    const HistoryFileContent back = readHistoryFile(writeHistoryFile(rows, zero()));
    ASSERT_EQ(back.status, ExchangeStatus::Valid);
    // Each of the four controls becomes one blank, so "Luz" is followed by four blanks. The emoji
    // becomes one blank between the two around it, and the BEL type comes back empty.
    const std::vector<HstoRow> expected{{11, QString::fromUtf8("Luz    G\xC3\xA1s"), {}},
                                        {12, QStringLiteral("Pix   enviado"), {}}};
    EXPECT_EQ(back.rows, expected);
}

class LoadExchangeFile : public ::testing::Test
{
protected:
    // Writes the bytes to arquivo.KHP in the temporary directory. The file closes when f goes out
    // of scope, before the path is loaded.
    QString write(const QByteArray &bytes)
    {
        const QString path = dir.filePath("arquivo.KHP");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Removed with its contents when the test ends.
    QTemporaryDir dir;
};

TEST_F(LoadExchangeFile, GivesTheBytesOfAFileWithinTheBound)
{
    // One history writes a 102-byte record line and a 38-byte trailer line, 140 bytes, so the line
    // feeds bring the file to exactly kMaxExchangeFileBytes.
    const QByteArray bytes =
        writeHistoryFile({{11, "A", {}}}, zero()) + QByteArray(kMaxExchangeFileBytes - 140, '\n');
    const LoadedFile got = loadExchangeFile(write(bytes));
    EXPECT_EQ(int(got.status), int(LoadStatus::Loaded));
    EXPECT_EQ(got.bytes, bytes);
    // The padding is trailing line feeds, which reading accepts.
    EXPECT_EQ(int(readHistoryFile(got.bytes).status), int(ExchangeStatus::Valid));
}

// Regression: 200 MB of line feeds were read whole (30 s and gigabytes of memory) before being
// found invalid.
TEST_F(LoadExchangeFile, RefusesALargerFileUnread)
{
    // One byte over the bound is refused, with no bytes loaded.
    const LoadedFile got = loadExchangeFile(write(QByteArray(kMaxExchangeFileBytes + 1, '\n')));
    EXPECT_EQ(int(got.status), int(LoadStatus::TooLarge));
    EXPECT_TRUE(got.bytes.isEmpty());
}

// A device reports no size and never ends, like a file that grows while it is read.
TEST_F(LoadExchangeFile, StopsReadingPastTheBoundWhenTheSizeSaysNothing)
{
    // /dev/zero reports no size and gives zeros without end, so only a bound on the bytes read can
    // stop loading.
    if (!QFile::exists("/dev/zero"))
        GTEST_SKIP() << "no /dev/zero here";
    EXPECT_EQ(int(loadExchangeFile("/dev/zero").status), int(LoadStatus::TooLarge));
}

TEST_F(LoadExchangeFile, SaysWhenTheFileCannotBeRead)
{
    // A path in the temporary directory that nothing wrote.
    EXPECT_EQ(int(loadExchangeFile(dir.filePath("nenhum.KHP")).status),
              int(LoadStatus::Unreadable));
}

TEST_F(ExchangeFiles, AFailedReplaceLeavesTheTableAsItWas)
{
    // Two rows with one key: the storage refuses the second after the table was emptied.
    std::vector<QVariantList> rows{{"0", QVariant(), "Saldo", QVariant()},
                                   {"0", QVariant(), "Saldo", QVariant()}};
    // The storage error comes out of replaceRows to the caller.
    EXPECT_THROW(replaceRows(books.dm.db(), books.dm.tbCta(), rows), base::StorageError);
    // All 71 starting accounts remain, seen both through the store and through the table's record
    // count.
    EXPECT_EQ(chart.rows().size(), 71u);
    EXPECT_EQ(books.dm.tbCta().recordCount(), 71);
    // The table is back in Browse state after the failure.
    EXPECT_EQ(books.dm.tbCta().state(), data::Table::State::Browse);
}

} // namespace
