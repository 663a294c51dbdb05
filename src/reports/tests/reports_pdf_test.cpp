// Every report laid out from a small fixture, written as PDF and read back with pdftotext: its
// title, column titles, page header, rows, groups and totals as a user finds them in the file;
// the colours, which text extraction cannot see, from the laid-out bands.
#include "pdftext.h"

#include <calc/reportviews.h>
#include <reports/banded.h>
#include <reports/catalogue.h>
#include <reports/definitions.h>
#include <reports/pagepaint.h>
#include <reports/reportrules.h>

#include <base/dates.h>
#include <base/error.h>
#include <calc/schedule.h>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <testsupport/fixedissuetime.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace reports;

namespace {

// The user view that every page header reads: code, name and city. The header prints the code
// padded to four digits, as the first pattern of kPageHeader expects.
DataView userView()
{
    DataView v({"Cod", "Nome", "CidadeUF"});
    v.addRow({1, "Maria da Silva", "Campinas/SP"});
    return v;
}

// A view with the columns read by the trial balance, the ledger and the statements. Each row gives
// its values in this order, starting with the reduced code, which is null for group and title
// lines.
DataView bcte(const QList<QVariantList> &rows)
{
    DataView v({"Cta", "ExtCta", "TituloDescr", "SaldoAnt", "VariacaoSaldo", "SaldoAtual", "TtDeb",
                "TtCred"});
    for (const QVariantList &r : rows)
        v.addRow(r);
    return v;
}

// A view with the given columns, filled row by row; each row's values follow the column order.
DataView entries(const QStringList &columns, const QList<QVariantList> &rows)
{
    DataView v(columns);
    for (const QVariantList &r : rows)
        v.addRow(r);
    return v;
}

// The ledger's entry columns. The fixtures put each entry's account reduced code in Cta.
const QStringList kLedgerColumns{"Cta",  "Codigo", "Data",   "Dest",
                                 "Orig", "Hsto",   "NumDoc", "Valor"};
// A statement's rows also carry the balance after each of them; the daily totals print it.
const QStringList kStatementColumns = kLedgerColumns + QStringList{"Saldo"};

// One report to check: its catalogue key, the data its fill puts in the catalogue, the strings its
// PDF text must and must not hold, and the expected page count. A present string that starts with
// "re:" is a regular expression.
struct PdfCase
{
    const char *name;
    const char *report;
    std::function<void(Catalogue &)> fill;
    QStringList present;
    QStringList absent = {};
    int pages = 1;
};

// Failures name the case, not its bytes.
void PrintTo(const PdfCase &c, std::ostream *os)
{
    *os << c.name;
}

// Each case holds a FixedIssueTime for as long as it runs, so every page header prints the Emissão
// line that kPageHeader names.
class ReportPdf : public ::testing::TestWithParam<PdfCase>
{
protected:
    testsupport::FixedIssueTime m_issued{QDateTime(QDate(2026, 12, 10), QTime(14, 5))};
};

// Each case starts from a fresh catalogue holding only the user view, adds its own data, builds
// the report and checks its page count. It then writes the PDF and searches the extracted text.
TEST_P(ReportPdf, TextOfThePages)
{
    const PdfCase &c = GetParam();
    Catalogue cat;
    // The page header needs DvUser in every report, so it is set before the case's own fill.
    cat.setDataView("DvUser", userView());
    c.fill(cat);
    // build lays the whole report out at once. It throws base::Error for an unknown report or a
    // view it refuses, as RefusalsReachTheErrorHandler shows.
    const auto doc = cat.build(c.report);
    EXPECT_EQ(doc->pageCount(), c.pages);
    // REPORTS_PDF_DIR keeps the files, to look at them.
    const QString keep = qEnvironmentVariable("REPORTS_PDF_DIR");
    // Without REPORTS_PDF_DIR, pdfText writes into a temporary folder. With it, the file is named
    // after the case.
    const QString text =
        testsupport::pdfText(*doc, keep.isEmpty() ? QString() : keep + "/" + c.name + ".pdf");
    // After the "re:" prefix is dropped, the rest is matched as a pattern, for text whose spacing
    // pdftotext may change.
    for (const QString &s : c.present)
        EXPECT_TRUE(s.startsWith("re:") ? text.contains(QRegularExpression(s.mid(3)))
                                        : text.contains(s))
            << "missing \"" << s.toStdString() << "\" in:\n"
            << text.toStdString();
    // Absent strings catch text that belongs to another variant of the same data, such as a daily
    // total in the period statement.
    for (const QString &s : c.absent)
        EXPECT_FALSE(text.contains(s)) << "unexpected \"" << s.toStdString() << "\"";
}

// pdftotext may join the two blanks after the user code.
// The verse of every page header, in the program's own wording, with its reference.
const QStringList kPageHeader{
    "re:0001\\s+Maria da Silva", "Campinas/SP", "Emissão: 10/12/2026 às 14:05", "Página 1/1",
    "\"Quem é confiável nas coisas pequenas também será nas grandes.\" Lucas 16:10"};

// Writes n histories coded 1 to n, each with a null Tipo. With 150 of them the report runs to
// three pages, as threePages expects.
void fillHistories(Catalogue &c, int n)
{
    DataView v({"Codigo", "Descricao", "Tipo"});
    for (int i = 1; i <= n; ++i)
        v.addRow({i, QString("HISTÓRICO NÚMERO %1").arg(i), QVariant()});
    c.setDataView("DvHsto", v);
}

// Two branches of a chart, each with a group (one character), a title (four characters) and a
// detail account. Only the detail accounts carry a reduced code.
void fillChart(Catalogue &c)
{
    DataView v({"CodCta", "CodRed", "Descricao"});
    v.addRow({"0", QVariant(), "Saldo/Circulante"});
    v.addRow({"0.01", QVariant(), "Disponível"});
    v.addRow({"0.01.01", 11, "Carteira"});
    v.addRow({"2", QVariant(), "Saídas/Despesas"});
    v.addRow({"2.04", QVariant(), "Moradia"});
    v.addRow({"2.04.03", 243, "Aluguel"});
    c.setDataView("DvCta", v);
}

// Writes two entries: one confirmed, with a document number, and one unconfirmed, with none. The
// report therefore shows both states of Confirmado and a missing NumDoc.
void fillEntrySearch(Catalogue &c, const QString &view)
{
    c.setParameter("ReportTitle1", "Relação de Lançamentos");
    c.setDataView(
        view,
        entries({"Codigo", "Data", "CtaDeb", "CtaCred", "Valor", "Hsto", "NumDoc", "Confirmado"},
                {{12, QDate(2026, 2, 5), 241, 11, 50.0, "PADARIA", "NF 77", true},
                 {13, QDate(2026, 2, 6), 13, 111, 3500.5, "SALÁRIO", QVariant(), false}}));
}

// Writes two assets in two categories. Their current values, 30000 + 250000.5, give the
// "280.000,50" total that the asset cases expect.
void fillAssets(Catalogue &c, const QString &view)
{
    c.setParameter("DataVlrBens", "31/12/26");
    c.setParameter("ReportTitle1", "Bens Pesquisados");
    c.setDataView(view,
                  entries({"Codigo", "Descricao", "DtAquisicao", "CodCat", "Categoria",
                           "VlrAquisicao", "ValorAtual"},
                          {{1, "Carro", QDate(2020, 3, 1), 2, "Veículos", 40000.0, 30000.0},
                           {2, "Casa", QDate(2015, 6, 1), 1, "Imóveis", 200000.0, 250000.5}}));
}

// Three account levels with movements of -0.0004, -0.002 and 5, which are the signed-colouring
// cases with the tolerance. The three balance column titles come from parameters.
void fillTrialBalance(Catalogue &c)
{
    c.setParameter("ReportTitle1", " Balancete Fevereiro/2026");
    c.setParameter("SaldoAnt", "Saldo 31/01/26");
    c.setParameter("Variacao", "Mov Fev/26");
    c.setParameter("SaldoAtual", "Saldo 28/02/26");
    c.setDataView("DvBcte",
                  bcte({{QVariant(), "0", "Saldo/Circulante", 100.0, -0.0004, 100.0, 0, 0},
                        {QVariant(), "0.01", "Disponível", 100.0, -0.002, 100.0, 0, 0},
                        {11, "0.01.01", "Carteira", 100.0, 5.0, 105.0, 5, 0}}));
}

// Builds the path 0, 0.01, 0.01.01 with entries, plus a detail account with none. Only the two
// detail accounts get a section, so the group and title names stay out of the ledger text while "0
// lançamento(s)" appears.
void fillLedger(Catalogue &c)
{
    c.setParameter("ReportTitle1", "Relação de Extratos de Contas Fevereiro/2026");
    c.setDataView("DvBcte",
                  bcte({{QVariant(), "0", "Saldo/Circulante", 1000.0, 50.0, 1050.0, 150, 100},
                        {QVariant(), "0.01", "Disponível", 1000.0, 50.0, 1050.0, 150, 100},
                        {11, "0.01.01", "Carteira", 1000.0, 50.0, 1050.0, 150, 100},
                        {12, "0.01.02", "Cofrinho", 300.0, 0.0, 300.0, 0, 0}}));
    c.setDataView("DvLcPrn", entries(kLedgerColumns,
                                     {{11, 5, QDate(2026, 2, 5), 241, 11, "PADARIA", "", -100.0},
                                      {11, 6, QDate(2026, 2, 6), 11, 111, "VENDA", "", 150.0}}));
}

// One account's statement with three entries on one day and one two days later, each carrying the
// balance after it. The first day moves 200 - 10 - 5 = 185 and closes at 1.185,00. The day between
// has no entries and no daily total.
void fillStatement(Catalogue &c)
{
    c.setParameter("ReportTitle1", "Extrato de Conta Fevereiro/2026");
    c.setParameter("TextSaldoAnt", "Saldo Anterior (31/01/26):");
    c.setParameter("TextSaldoAtual", "Saldo Atual (28/02/26):");
    c.setDataView("DvBcte", bcte({{11, "0.01.01", "Carteira", 1000.0, 35.0, 1035.0, 200, 165}}));
    c.setDataView("DvLctos",
                  entries(kStatementColumns,
                          {{11, 1, QDate(2026, 2, 5), 241, 11, "PÃO", "", -10.0, 990.0},
                           {11, 2, QDate(2026, 2, 5), 242, 11, "LEITE", "", -5.0, 985.0},
                           {11, 3, QDate(2026, 2, 5), 11, 111, "VENDA", "", 200.0, 1185.0},
                           {11, 4, QDate(2026, 2, 7), 243, 11, "GÁS", "", -150.0, 1035.0}}));
}

// vOrc is the budgeted total, given as text. With "0.00" nothing is budgeted and the percent is
// the dash. With "-1000.00" the realised 12.50 gives 12.5 / 1000 x 100 = 1,25%.
void fillBudget(Catalogue &c, const QString &vOrc)
{
    c.setParameter("ReportTitle1", " Orçamento [Fevereiro/2026]");
    c.setParameter("ResultVOrc", vOrc);
    c.setParameter("ResultVReal", "-12.50");
    c.setParameter("ResultSaldo", "-12.50");
    c.setDataView("DvOrc", entries({"ExtCta", "Descricao", "CodRed", "ValorOrcado", "Realizado",
                                    "PercRealizado", "Saldo"},
                                   {{"2", "Saídas/Despesas", QVariant(), 0.0, -12.5, "-   ", -12.5},
                                    {"2.04.03", "Aluguel", 243, 0.0, -12.5, "-   ", -12.5}}));
}

// Builds two-period schedules from the calc module, with Taxa 1. For the loan, 1000 x 1.01 -
// 507.51 leaves 502.49, then 502.49 x 1.01 - 507.51 leaves 0.0049: the four-decimal figures the
// loan case expects. For savings, deposits of 100 reach 201 and then 203.01.
void fillMatFin(Catalogue &c, bool loan)
{
    calc::MatFinPrm p;
    p.PV = loan ? 1000 : 0;
    p.NPer = 2;
    p.Taxa = 1;
    p.Entrada = loan ? 0 : 1;
    p.DataParc = QDate(2026, 1, 31);
    std::vector<calc::MatFinGridRow> rows;
    if (loan) {
        p.Prestacao = 507.51;
        rows = calc::buildLoanSchedule(p).rows;
    } else {
        p.Prestacao = 100;
        p.FV = 203.01;
        rows = calc::buildSavingsSchedule(p).rows;
    }
    calc::MatFinViews v = calc::matFinViews(p, rows);
    c.setDataView("DvMatFinPrm", v.prm);
    c.setDataView("DvMatFinGrid", v.grid);
}

// Each case names its report by catalogue key. A case without a pages value expects one page.
INSTANTIATE_TEST_SUITE_P(
    Reports, ReportPdf,
    ::testing::Values(
        PdfCase{"histories", "RepHsto", [](Catalogue &c) { fillHistories(c, 3); },
                kPageHeader + QStringList{"Relação de Históricos", "Cod", "Histórico/Descrição",
                                          "HISTÓRICO NÚMERO 3", "Quorvila :: Finanças Pessoais"}},
        // Three pages of histories: each page says which of the three it is.
        PdfCase{"threePages",
                "RepHsto",
                [](Catalogue &c) { fillHistories(c, 150); },
                {"Página 1/3", "Página 2/3", "Página 3/3", "HISTÓRICO NÚMERO 150"},
                {"Página 1/1", "Página 4/"},
                3},
        PdfCase{"assetCategories",
                "RepBensCat",
                [](Catalogue &c) {
                    // The category report reads only a code and a name.
                    c.setDataView("DvBensCat", entries({"CodCat", "NomeCat"},
                                                       {{1, "Imóveis"}, {2, "Veículos"}}));
                },
                {"Relação de Categorias de Bens", "Nome da Categoria", "Veículos"}},
        PdfCase{"chart",
                "RepCta",
                fillChart,
                {"Plano de Contas", "Conta", "Nome/Descrição da Conta", "Red", "0.01.01",
                 "Carteira", "243", "Moradia"}},
        PdfCase{"entrySearch",
                "RepFinPesq",
                [](Catalogue &c) { fillEntrySearch(c, "DvFinPesq"); },
                {"Relação de Lançamentos", "Código", "Dest", "Orig", "Num Doc", "000012",
                 "05/02/2026", "3.500,50", "NF 77", "Ok", "--"}},
        PdfCase{"upcomingEntries",
                "RepFinProx",
                [](Catalogue &c) {
                    fillEntrySearch(c, "DvFinProx");
                    // The search fill sets its own title, so the upcoming-entries title is set
                    // after it to replace it.
                    c.setParameter("ReportTitle1", "Lançamentos Futuros");
                },
                {"Lançamentos Futuros", "000013", "SALÁRIO"}},
        PdfCase{"assets",
                "RepBens",
                [](Catalogue &c) { fillAssets(c, "DvBens"); },
                {"Relação de Bens", "Descrição do Bem", "Vlr Aquisição", "Valor 31/12/26", "000002",
                 "01/06/2015", "250.000,50", "2 bens.",
                 "Valor Total dos Bens em 31/12/26:", "280.000,50"}},
        PdfCase{"assetSearch",
                "RepBensPesq",
                [](Catalogue &c) { fillAssets(c, "DvBensPesq"); },
                {"Bens Pesquisados", "Valor 31/12/26", "Veículos", "280.000,50"}},
        PdfCase{"trialBalance",
                "RepBcte",
                fillTrialBalance,
                {"Balancete Fevereiro/2026", "Saldo 31/01/26", "Mov Fev/26", "Saldo 28/02/26",
                 "Saldo/Circulante", "Carteira", "105,00"}},
        PdfCase{"budgetNothingBudgeted",
                "RepOrc",
                [](Catalogue &c) { fillBudget(c, "0.00"); },
                {"Orçamento [Fevereiro/2026]", "Valor Orçado", "Realizado", "%Realiz",
                 "Saldo do Mês", "(=) Resultado do Mês", "-", "12,50"},
                {"11,50"}},
        PdfCase{"ledger",
                "RepRazao",
                fillLedger,
                {"Relação de Extratos de Contas", "Conta:", "0.01.01", "Carteira",
                 "Saldo Anterior:", "1.000,00", "PADARIA", "2 lançamento(s)",
                 "Mov.Período:", "1.050,00", "Cofrinho", "Saldo Atual:", "0 lançamento(s)"},
                {"Disponível", "Saldo/Circulante"}},
        PdfCase{"statement",
                "RepExtrato",
                fillStatement,
                {"Extrato de Conta Fevereiro/2026", "Saldo Anterior (31/01/26):", "GÁS",
                 "4 lançamento(s)", "Movimento do Período:", "Saldo Atual (28/02/26):", "1.035,00"},
                {"Saldo do Dia"}},
        PdfCase{"dailyStatement",
                "RepExtratoDiario",
                fillStatement,
                {"3 lançamento(s)", "Movimento do Dia:", "185,00", "Saldo do Dia (05/02/2026):",
                 "1.185,00", "1 lançamento(s)", "Saldo do Dia (07/02/2026):", "1.035,00"},
                {"Movimento do Período:", "Saldo do Dia (06/02/2026)"}},
        PdfCase{"loanSchedule",
                "RepMatFinDivida",
                [](Catalogue &c) { fillMatFin(c, true); },
                {"Cálculos Financeiros", "Tabela de Evolução do Saldo Devedor", "Informações",
                 "do Empréstimo", "Valor do Empréstimo", "1.000,00", "Taxa de Juros", "% a.m.",
                 "meses", "Sem", "Parc", "Data Parc", "Vlr Cap (0,5%)", "Saldo Devedor",
                 "Total Pago", "28/02/2026", "Total", "Página 1/1",
                 // the balance with four decimals, as in the schedule grid
                 "502,4900", "0,0049"},
                {"Maria da Silva"}},
        PdfCase{"savingsSchedule",
                "RepMatFinCap",
                [](Catalogue &c) { fillMatFin(c, false); },
                {"Cálculos Financeiros", "Tabela de Evolução de Capitalização", "Informações de",
                 "Capitalização", "Depósito Mensal", "Montante Acumulado", "203,01", "Com", "Dep",
                 "Data Dep", "Vlr Depósito", "Total Depósitos", "Vlr Capitalizado", "Total",
                 "201,0000", "203,0100"}}),
    [](const auto &row) { return std::string(row.param.name); });

// The largest figures a household book holds, and a period that is not a whole month: every
// title and every figure must reach the file whole. Before, the ledger's title ended in
// "[01/01/2026 a 31/…" and a nine-digit balance in "100.499.365,…".
constexpr double kWidest = -999999999.99;

// Gives nine-digit figures to every amount column and a period that is not a whole month. The
// movement 147128768.45 added to -247628133.45 gives the -100499365.00 balance.
void fillLargeLedger(Catalogue &c)
{
    c.setParameter("ReportTitle1", "Relação de Extratos de Contas [01/01/2026 a 15/02/2026]");
    c.setDataView("DvBcte", bcte({{11, "0.01.01", "Conta Corrente Principal", -247628133.45,
                                   147128768.45, -100499365.0, 150, 100},
                                  {12, "0.01.02", "Aplicações", kWidest, 0.0, kWidest, 0, 0}}));
    c.setDataView("DvLcPrn",
                  entries(kLedgerColumns,
                          {{11, 5, QDate(2026, 2, 5), 241, 11, "PAGAMENTO", "", kWidest},
                           {11, 6, QDate(2026, 2, 6), 11, 111, "RECEBIMENTO", "", 852871231.54}}));
}

// Each entry's Saldo is the previous balance plus its value: -247628133.45 - 999999999.99 =
// -1247628133.44, the widest daily balance. Adding 852871231.54 then gives -394756901.90.
void fillLargeStatement(Catalogue &c)
{
    c.setParameter("ReportTitle1", "Extrato de Conta [01/01/2026 a 15/02/2026]");
    c.setParameter("TextSaldoAnt", "Saldo Anterior (31/12/25):");
    c.setParameter("TextSaldoAtual", "Saldo Atual (15/02/26):");
    c.setDataView("DvBcte", bcte({{11, "0.01.01", "Conta Corrente Principal", -247628133.45,
                                   147128768.45, -100499365.0, 200, 165}}));
    c.setDataView("DvLctos",
                  entries(kStatementColumns, {{11, 1, QDate(2026, 2, 5), 241, 11, "PAGAMENTO", "",
                                               kWidest, -1247628133.44},
                                              {11, 2, QDate(2026, 2, 7), 11, 111, "RECEBIMENTO", "",
                                               852871231.54, -394756901.90}}));
}

// The figures as they print, without a sign. The ledger and the period statement must each show
// all five.
const QStringList kLargeLedgerFigures{"247.628.133,45", "147.128.768,45", "100.499.365,00",
                                      "999.999.999,99", "852.871.231,54"};

// These cases are shared by the PDF text test and the layout test below. Each forbids the ellipsis
// that a cut text ends in.
const PdfCase kLargeFigures[] = {
    PdfCase{"largeLedger",
            "RepRazao",
            fillLargeLedger,
            kLargeLedgerFigures +
                QStringList{"Relação de Extratos de Contas [01/01/2026 a 15/02/2026]",
                            "Saldo Anterior:", "Mov.Período:", "Saldo Atual:"},
            {"…"}},
    PdfCase{"largeStatement",
            "RepExtrato",
            fillLargeStatement,
            kLargeLedgerFigures +
                QStringList{"Extrato de Conta [01/01/2026 a 15/02/2026]",
                            "Saldo Anterior (31/12/25):", "Movimento do Período:"},
            {"…"}},
    PdfCase{"largeDailyStatement",
            "RepExtratoDiario",
            fillLargeStatement,
            {"Movimento do Dia:", "Saldo do Dia (05/02/2026):", "1.247.628.133,44",
             "999.999.999,99", "852.871.231,54", "394.756.901,90"},
            {"…"}},
    PdfCase{"largeTrialBalance",
            "RepBcte",
            [](Catalogue &c) {
                // The title parameter keeps its leading blank, like the one in fillTrialBalance.
                c.setParameter("ReportTitle1",
                               " Balancete [01/01/2026 a 15/02/2026] - Todas as Contas");
                c.setParameter("SaldoAnt", "Saldo 31/12/25");
                c.setParameter("Variacao", "Mov Período");
                c.setParameter("SaldoAtual", "Saldo 15/02/26");
                c.setDataView("DvBcte", bcte({{QVariant(), "0", "Saldo/Circulante", kWidest,
                                               kWidest, kWidest, 0, 0},
                                              {11, "0.01.01", "Carteira", 888888888.88,
                                               -777777777.77, 111111111.11, 1, 1}}));
            },
            {"Balancete [01/01/2026 a 15/02/2026] - Todas as Contas", "999.999.999,99",
             "888.888.888,88", "777.777.777,77", "111.111.111,11"},
            {"…"}},
    PdfCase{"largeBudget",
            "RepOrc",
            [](Catalogue &c) {
                c.setParameter("ReportTitle1", " Orçamento [01/01/2026 a 15/02/2026]");
                // The totals are passed as text with a decimal point, as the budget screen hands
                // them over. The percent column already holds text, and the report adds the "%".
                c.setParameter("ResultVOrc", "-999999999.99");
                c.setParameter("ResultVReal", "-888888888.88");
                c.setParameter("ResultSaldo", "-111111111.11");
                c.setDataView("DvOrc", entries({"ExtCta", "Descricao", "CodRed", "ValorOrcado",
                                                "Realizado", "PercRealizado", "Saldo"},
                                               {{"2.04.03", "Aluguel", 243, kWidest, -888888888.88,
                                                 "88,89", -111111111.11}}));
            },
            {"Orçamento [01/01/2026 a 15/02/2026]", "999.999.999,99", "888.888.888,88",
             "111.111.111,11", "88,89%"},
            {"…"}},
    PdfCase{"largeEntrySearch",
            "RepFinPesq",
            [](Catalogue &c) {
                c.setParameter("ReportTitle1",
                               "Lançamentos Pesquisados de 01/01/2026 a 15/02/2026");
                // A single entry at the widest negative value, expected in the text with its minus
                // sign.
                c.setDataView("DvFinPesq", entries({"Codigo", "Data", "CtaDeb", "CtaCred", "Valor",
                                                    "Hsto", "NumDoc", "Confirmado"},
                                                   {{12, QDate(2026, 2, 5), 241, 11, kWidest,
                                                     "PADARIA", "NF 77", true}}));
            },
            {"Lançamentos Pesquisados de 01/01/2026 a 15/02/2026", "-999.999.999,99"},
            {"…"}},
    PdfCase{"largeAssets",
            "RepBens",
            [](Catalogue &c) {
                c.setParameter("DataVlrBens", "15/02/2026");
                // Acquisition and current values at the two widest figures, negative and positive.
                // Their total, zero, must not hide either of them.
                c.setDataView("DvBens", entries({"Codigo", "Descricao", "DtAquisicao", "CodCat",
                                                 "Categoria", "VlrAquisicao", "ValorAtual"},
                                                {{1, "Fazenda", QDate(2020, 3, 1), 1, "Imóveis",
                                                  kWidest, 999999999.99}}));
            },
            {"Valor 15/02/2026", "-999.999.999,99", "999.999.999,99",
             "Valor Total dos Bens em 15/02/2026:"},
            {"…"}},
    PdfCase{"largeLoanSchedule",
            "RepMatFinDivida",
            [](Catalogue &c) {
                // A loan of 900 million paid in two instalments of 456761194.03, which total
                // 913.522.388,06.
                calc::MatFinPrm p;
                p.PV = 900000000;
                p.NPer = 2;
                p.Taxa = 1;
                p.Entrada = 0;
                p.DataParc = QDate(2026, 1, 31);
                p.Prestacao = 456761194.03;
                calc::MatFinViews v = calc::matFinViews(p, calc::buildLoanSchedule(p).rows);
                c.setDataView("DvMatFinPrm", v.prm);
                c.setDataView("DvMatFinGrid", v.grid);
            },
            {"900.000.000,00", "456.761.194,03", "913.522.388,06"},
            {"…"}},
    // Four amount columns have room for the totals row in bold.
    PdfCase{"largeSavingsSchedule",
            "RepMatFinCap",
            [](Catalogue &c) {
                // Two deposits of 400 million total 800.000.000,00. At Taxa 1 they grow to 400 x
                // 1.01 + 400 = 804 million, then 804 x 1.01 = 812.04 million.
                calc::MatFinPrm p;
                p.PV = 0;
                p.NPer = 2;
                p.Taxa = 1;
                p.Entrada = 1;
                p.DataParc = QDate(2026, 1, 31);
                p.Prestacao = 400000000;
                p.FV = 812040000;
                calc::MatFinViews v = calc::matFinViews(p, calc::buildSavingsSchedule(p).rows);
                c.setDataView("DvMatFinPrm", v.prm);
                c.setDataView("DvMatFinGrid", v.grid);
            },
            {"400.000.000,00", "800.000.000,00", "812.040.000,00"},
            {"…"}}};

// The large cases run again through TextOfThePages under their own prefix.
INSTANTIATE_TEST_SUITE_P(LargeFigures, ReportPdf, ::testing::ValuesIn(kLargeFigures),
                         [](const auto &row) { return std::string(row.param.name); });

// The same reports as laid out: a figure no wider than -999.999.999,99 fits its cell in its own
// font (it never needs to shrink), each column title fits its column, and no two cells of a band
// overlap or leave the page.
class LargeFigureLayout : public ::testing::TestWithParam<PdfCase>
{
};

TEST_P(LargeFigureLayout, FiguresFitTheirCells)
{
    Catalogue cat;
    cat.setDataView("DvUser", userView());
    GetParam().fill(cat);
    // define gives the report's columns and bands without laying them out on pages, so cells can
    // be measured directly.
    const BandedReport r = cat.define(GetParam().report);
    // Column titles are measured in bold, the widest way they can be drawn.
    for (const Column &c : r.columns)
        EXPECT_LE(textWidth(c.title, FontRole::Bold), c.width) << c.title.toStdString();
    // The limit is the widest figure in either font. Figures up to that width must fit their cell
    // without the fitting rule shrinking them.
    const qreal widest = std::max(textWidth(kWidestFigure, FontRole::Normal),
                                  textWidth(kWidestFigure, FontRole::Bold));
    for (const Band &b : r.bands) {
        // The cells are copied and sorted by x, so that each one can be checked against the next
        // one to its right, whatever order the band lists them in.
        std::vector<Cell> cells = b.cells;
        std::sort(cells.begin(), cells.end(),
                  [](const Cell &a, const Cell &c) { return a.x < c.x; });
        for (size_t i = 0; i < cells.size(); ++i) {
            const Cell &c = cells[i];
            EXPECT_GE(c.x, 0);
            // The 0.01 allowance absorbs rounding in the sums of positions and widths.
            EXPECT_LE(c.x + c.width, contentWidth() + 0.01);
            if (i + 1 < cells.size()) {
                EXPECT_LE(c.x + c.width, cells[i + 1].x + 0.01)
                    << c.text.toStdString() << " overlaps " << cells[i + 1].text.toStdString();
            }
            // Only figures are checked for fit. Labels and names may be shrunk or cut by fitText,
            // and a figure wider than the limit is left to the fitting rule.
            if (isFigure(c.text) && textWidth(c.text, FontRole::Bold) <= widest) {
                EXPECT_LE(textWidth(c.text, c.font), c.width) << c.text.toStdString();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(LargeFigures, LargeFigureLayout, ::testing::ValuesIn(kLargeFigures),
                         [](const auto &row) { return std::string(row.param.name); });

// The fitting rule of every cell, on the report fonts.
enum class Size { Kept, Shrunk, Floor };

// The text, font role, width and fit mode go into fitText. size says whether the point size should
// stay, shrink above the floor or land on the floor; whole says whether the text must come back
// uncut.
struct FitCase
{
    const char *name;
    QString text;
    FontRole role;
    qreal width;
    Fit fit;
    Size size;
    bool whole;
};

void PrintTo(const FitCase &c, std::ostream *os)
{
    *os << c.name;
}

class FitRule : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(FitRule, ShrinksFiguresAndTitlesBeforeCuttingWords)
{
    const FitCase &c = GetParam();
    const QFont &font = reportFont(c.role);
    const FittedText t = fitText(c.text, font, c.width, c.fit);
    const qreal size = font.pointSizeF();
    // The floor is half the font's size for a figure and kShrinkFloor of it for other text,
    // rounded up to a quarter point. For a 9.5 pt figure that is ceil(9.5 x 0.5 x 4) / 4 =
    // ceil(19) / 4 = 4.75.
    const qreal lowest = std::ceil(size * (isFigure(c.text) ? 0.5 : kShrinkFloor) * 4) / 4;
    switch (c.size) {
    case Size::Kept:
        EXPECT_EQ(t.pointSize, size);
        break;
    case Size::Shrunk:
        EXPECT_LT(t.pointSize, size);
        EXPECT_GT(t.pointSize, lowest);
        break;
    case Size::Floor:
        EXPECT_EQ(t.pointSize, lowest);
        break;
    }
    if (c.whole) {
        EXPECT_EQ(t.text, c.text);
    } else {
        // A cut text ends in the ellipsis character and is shorter than the text given.
        EXPECT_TRUE(t.text.endsWith(QChar(0x2026))) << t.text.toStdString();
        EXPECT_LT(t.text.size(), c.text.size());
    }
    // Whatever was cut or shrunk fits, unless it is a figure kept whole at the floor.
    if (c.size != Size::Floor || !c.whole) {
        QFont shown = font;
        shown.setPointSizeF(t.pointSize);
        EXPECT_LE(QFontMetricsF(shown, measuringDevice()).horizontalAdvance(t.text), c.width);
    }
}

// At 330 points this title fits once shrunk. At 150 points it does not fit even at the floor, so
// it is cut.
const QString kLongTitle = "Relação de Extratos de Contas [01/01/2026 a 15/02/2026]";

// Under Fit::Elide, figures, dates and percents shrink whole and are never cut, even where they
// cannot fit. Words, and a label that merely contains a date, are cut at their own size. Under
// Fit::Shrink a title shrinks first and is cut only at the floor.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitRule,
    ::testing::Values(FitCase{"figureThatFitsKeepsItsSize", "1.234,56", FontRole::Normal, 100,
                              Fit::Elide, Size::Kept, true},
                      FitCase{"widestFigureInANarrowColumnShrinksWhole", kWidestFigure,
                              FontRole::Bold, 60, Fit::Elide, Size::Shrunk, true},
                      FitCase{"figureFarTooWideStaysWholeAtTheFloor", kWidestFigure,
                              FontRole::Normal, 10, Fit::Elide, Size::Floor, true},
                      FitCase{"dateIsNeverCut", "31/12/2026", FontRole::Normal, 30, Fit::Elide,
                              Size::Shrunk, true},
                      FitCase{"percentIsNeverCut", "-1.234,56%", FontRole::Bold, 30, Fit::Elide,
                              Size::Shrunk, true},
                      FitCase{"wordsOfAColumnAreCut", "HISTÓRICO DE UM LANÇAMENTO MUITO LONGO",
                              FontRole::Normal, 60, Fit::Elide, Size::Kept, false},
                      FitCase{"labelWithADateIsWords", "Saldo do Dia (05/02/2026):", FontRole::Bold,
                              60, Fit::Elide, Size::Kept, false},
                      FitCase{"longTitleShrinksWhole", kLongTitle, FontRole::Title, 330,
                              Fit::Shrink, Size::Shrunk, true},
                      FitCase{"titleThatFitsKeepsItsSize", "Plano de Contas", FontRole::Title, 330,
                              Fit::Shrink, Size::Kept, true},
                      FitCase{"titleBeyondTheFloorIsCut", kLongTitle, FontRole::Title, 150,
                              Fit::Shrink, Size::Floor, false}),
    [](const auto &row) { return std::string(row.param.name); });

// Returns the first cell, in band order, whose text is exactly the given one, or nullptr when
// there is none. The callers use nullptr to prove that a label or row is absent.
const Cell *findCell(const BandedReport &r, const QString &text)
{
    for (const Band &b : r.bands)
        for (const Cell &c : b.cells)
            if (c.text == text)
                return &c;
    return nullptr;
}

// Colours and blanks, which text extraction cannot show, read from the laid-out bands.
TEST(ReportBands, TrialBalanceSignedWithTolerance)
{
    Catalogue c;
    fillTrialBalance(c);
    const BandedReport r = c.define("RepBcte");
    // Three view rows give three bands, and without the Patrimonio parameter nothing follows them.
    ASSERT_EQ(r.bands.size(), 3u);
    // Column 4 is the movement: -0.0004 neutral, -0.002 red, 5 blue, all with their texts.
    EXPECT_EQ(r.bands[0].cells[4].text, "0,00");
    // Within the tolerance the remainder keeps the neutral colour, although its value is below
    // zero.
    EXPECT_EQ(r.bands[0].cells[4].color, kNeutral);
    EXPECT_EQ(r.bands[1].cells[4].text, "0,00");
    EXPECT_EQ(r.bands[1].cells[4].color, kNegative);
    EXPECT_EQ(r.bands[2].cells[4].text, "5,00");
    EXPECT_EQ(r.bands[2].cells[4].color, kPositive);
    // Account levels: the group on a shaded band in bold, the title's name bold and indented.
    EXPECT_TRUE(r.bands[0].shade.isValid());
    EXPECT_EQ(r.bands[0].cells[0].font, FontRole::Bold);
    // The indentation is part of the cell's text: four blanks for the title and eight for the
    // detail.
    EXPECT_EQ(r.bands[1].cells[1].text, "    Disponível");
    EXPECT_EQ(r.bands[1].cells[1].font, FontRole::Bold);
    EXPECT_EQ(r.bands[2].cells[1].text, "        Carteira");
    // The detail band has no shade, unlike the group band.
    EXPECT_FALSE(r.bands[2].shade.isValid());
}

// The net worth's line ends the trial balance only when the screen sets it.
TEST(ReportBands, TrialBalanceEndsWithTheNetWorthWhenGiven)
{
    Catalogue c;
    fillTrialBalance(c);
    // The report prints the net-worth line as it is given; the figures in it are not computed
    // here.
    c.setParameter("Patrimonio", "Patrimônio em 28/02/2026: 1.105,00 (variação no período: 5,00)");
    const BandedReport r = c.define("RepBcte");
    // The line adds two bands to the three rows, and the last of them draws a rule above itself.
    ASSERT_EQ(r.bands.size(), 5u);
    const Cell *line =
        findCell(r, "Patrimônio em 28/02/2026: 1.105,00 (variação no período: 5,00)");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->font, FontRole::Bold);
    EXPECT_TRUE(r.bands.back().lineAbove);
    // An empty parameter counts as not given, and the bands go back to three.
    c.setParameter("Patrimonio", "");
    EXPECT_EQ(c.define("RepBcte").bands.size(), 3u);
}

TEST(ReportBands, BudgetTotalsKeepTheirSign)
{
    Catalogue c;
    fillBudget(c, "0.00");
    const BandedReport r = c.define("RepOrc");
    // The footer is the last band: the label, the budgeted, realised and percent totals, and the
    // balance.
    const Band &footer = r.bands.back();
    ASSERT_EQ(footer.cells.size(), 5u);
    EXPECT_EQ(footer.cells[0].text, "(=) Resultado do Mês");
    // The zero budgeted total prints in kPositive, not in the neutral tone that signedAmount gives
    // to zero.
    EXPECT_EQ(footer.cells[1].text, "0,00");
    EXPECT_EQ(footer.cells[1].color, kPositive);
    // "-12.50" is -12,50: shown as 12,50 in red, never 11,50.
    EXPECT_EQ(footer.cells[2].text, "12,50");
    EXPECT_EQ(footer.cells[2].color, kNegative);
    // Nothing was budgeted, so the percent cell carries the dash from percentText.
    EXPECT_EQ(footer.cells[3].text, "-   ");
    EXPECT_EQ(footer.cells[4].text, "12,50");
    // Rows: expense amounts in red, the balance in signed colouring.
    EXPECT_EQ(r.bands[1].cells[4].color, kNegative);
    EXPECT_EQ(r.bands[1].cells[6].color, kNegative);

    Catalogue d;
    fillBudget(d, "-1000.00");
    // -12.50 realised against -1000.00 budgeted gives 12.5 / 1000 x 100 = 1,25%.
    EXPECT_EQ(d.define("RepOrc").bands.back().cells[3].text, "1,25%");
    // A realised total that is not a number makes define throw instead of printing the report.
    d.setParameter("ResultVReal", "doze");
    EXPECT_THROW(d.define("RepOrc"), base::Error);
}

TEST(ReportBands, LedgerLabelsAndSkippedAccounts)
{
    Catalogue c;
    fillLedger(c);
    // fillLedger gives two detail accounts, one with two entries and one with none.
    const BandedReport r = c.define("RepRazao");
    // Two level-3 accounts: heading, lines and footer each; the group and title rows print nothing.
    ASSERT_NE(findCell(r, "Saldo Anterior:  "), nullptr);
    ASSERT_NE(findCell(r, "   Saldo Atual:"), nullptr);
    EXPECT_EQ(findCell(r, "0.01"), nullptr);
    EXPECT_EQ(findCell(r, "0"), nullptr);
    // keepWithNext marks each account heading. There is one per detail account and none for the
    // group and title rows.
    int headings = 0;
    for (const Band &b : r.bands)
        headings += b.keepWithNext;
    EXPECT_EQ(headings, 2);
    // The history text stays black, while the -100 entry shows as "100,00" in red.
    EXPECT_EQ(findCell(r, "PADARIA")->color, QColor(Qt::black));
    EXPECT_EQ(findCell(r, "100,00")->color, kNegative);
}

// The engine places a cell that fits by its font's figures instead of laying the text out; the
// pixels must be those of QPainter::drawText(box, flags, text), in every alignment and role.
TEST(ReportBands, CellsPaintedWhereTheTextLayoutPutsThem)
{
    // blank is the same report with no bands, so painting it gives the page header alone. The
    // expected image then draws each cell over that header with QPainter::drawText.
    BandedReport blank;
    blank.header.title = "Posições";
    BandedReport r = blank;
    Band row;
    row.height = 13;
    // The cells cover left, centred and right alignment, four colours and five font roles, with
    // the labels' leading and trailing blanks.
    row.cells = {{0, 60, "000123", FontRole::Normal, Qt::black, Qt::AlignCenter},
                 {70, 80, "1.234,56", FontRole::Normal, kNegative, Qt::AlignRight},
                 {160, 120, "LANÇAMENTO Ação", FontRole::Normal},
                 {290, 90, "Saldo Anterior:  ", FontRole::Bold, Qt::black, Qt::AlignRight},
                 {386, 38, "Pequeno", FontRole::Small, kNeutral, Qt::AlignHCenter},
                 {430, 105, "   Saldo Atual:", FontRole::Heading, kPositive, Qt::AlignRight}};
    Band title;
    title.height = 18;
    title.cells = {{0, 300, "Título da Seção", FontRole::Title}};
    r.bands = {row, title};
    // The image reports 72 dpi, so one point is one pixel before the scale of 3 enlarges the page
    // to 1785 x 2526 pixels.
    constexpr qreal kScale = 3;
    // Both images are painted through paintPage in the same way, so only the placement of the text
    // can differ between them.
    const auto paint = [](const Document &doc) {
        QImage image(QSize(595, 842) * kScale, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(qRound(72 / 0.0254));
        image.setDotsPerMeterY(qRound(72 / 0.0254));
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        paintPage(doc, 0, p, kScale);
        return image;
    };
    const QImage shown = paint(*layOut(r));
    QImage expected = paint(*layOut(blank));
    QPainter p(&expected);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(kScale, kScale);
    // The 28-point offset also shifts each cell's x below, so the content area starts 28 points in
    // from the page's left and top edges.
    qreal top = 28 + 64; // under the page header; the report has no column titles
    for (const Band &b : r.bands) {
        for (const Cell &c : b.cells) {
            p.setFont(reportFont(c.font));
            p.setPen(c.color);
            // Each cell is centred vertically in its band's height, keeping its own horizontal
            // alignment.
            p.drawText(QRectF(28 + c.x, top, c.width, b.height), int(c.align | Qt::AlignVCenter),
                       c.text);
        }
        top += b.height;
    }
    p.end();
    // The images are compared pixel for pixel, so any shift in where the engine places a glyph
    // fails the test.
    EXPECT_TRUE(shown == expected);
}

// A group heading is never left alone at the bottom of a page.
TEST(ReportBands, HeadingMovesWithItsFirstLine)
{
    // 200 empty bands overflow the first page; the first layout finds how many of them fit there.
    BandedReport r;
    r.columns = {{"Coluna", 0, 100}};
    r.bands.resize(200);
    // pageRanges gives each page's first band and one past its last, so the first page's second
    // value is the count that fits.
    const int perPage = pageRanges(*layOut(r))[0].second;
    // The heading would be the last band of the first page.
    r.bands[size_t(perPage - 1)].keepWithNext = true;
    const auto pages = pageRanges(*layOut(r));
    // The heading leaves the first page, which ends one band sooner, and opens the second page.
    EXPECT_EQ(pages[0].second, perPage - 1);
    EXPECT_EQ(pages[1].first, perPage - 1);
}

// A ledger started for the preview is laid out as it is read, yet its PDF is the ledger built at
// once: the same pages and text, each page with the final count. The catalogue may be gone by
// then: the document keeps its data.
// The ledger and the statements make their bands as they are laid out: read while it is laid
// out, each is the report laid out at once, page for page and word for word.
TEST(ReportCatalogue, ReportLaidOutWhileReadIsTheWholeReport)
{
    // The issue moment is fixed, so both PDFs carry the same Emissão line and their texts can be
    // compared whole.
    testsupport::FixedIssueTime issued{QDateTime(QDate(2026, 12, 10), QTime(14, 5))};
    QList<QVariantList> rows;
    double saldo = 1000;
    // Writes 700 entries that alternate between accounts 11 and 12, each carrying the running
    // balance. i * 27 / 700 spreads them over days 1 to 28, and entry 700 lands on day 28.
    for (int i = 1; i <= 700; ++i) {
        // Two of every three entries are debits of 1.5 x i and the third is a credit of 2 x i:
        // entries 1 and 2 are -1.5 and -3, and entry 3 is +6.
        const double valor = i % 3 ? -1.5 * i : 2.0 * i;
        saldo += valor;
        rows.push_back({i % 2 ? 11 : 12, i, QDate(2026, 2, 1 + i * 27 / 700), 241, 11,
                        QString("COMPRA %1").arg(i), "", valor, saldo});
    }
    struct Case
    {
        const char *report;
        std::function<void(Catalogue &)> fill;
        QString last; // the words of the report's last band
    };
    const Case cases[] = {
        {"RepRazao",
         [&](Catalogue &c) {
             fillLedger(c);
             // The ledger's view has no Saldo column, so the balance is dropped from each row.
             QList<QVariantList> ledger = rows;
             for (QVariantList &row : ledger)
                 row.removeLast();
             c.setDataView("DvLcPrn", entries(kLedgerColumns, ledger));
         },
         "Saldo Atual:"},
        {"RepExtrato",
         [&](Catalogue &c) {
             fillStatement(c);
             c.setDataView("DvLctos", entries(kStatementColumns, rows));
         },
         "Saldo Atual (28/02/26):"},
        {"RepExtratoDiario",
         [&](Catalogue &c) {
             fillStatement(c);
             c.setDataView("DvLctos", entries(kStatementColumns, rows));
         },
         "Saldo do Dia (28/02/2026):"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.report);
        Catalogue whole;
        k.fill(whole);
        // The same data built at once is the reference for pages and text.
        const auto built = whole.build(k.report);
        std::unique_ptr<reports::Document> started;
        {
            Catalogue c;
            k.fill(c);
            // start returns a document that is not yet fully laid out, as the next assertions
            // show. The inner scope ends the catalogue before any page is read.
            started = c.start(k.report, 0);
        }
        ASSERT_FALSE(started->isComplete());
        EXPECT_LT(started->pageCount(), built->pageCount());
        // Writing the PDF reads every page, which finishes the layout. The count and the page
        // ranges must then equal those of the report built at once.
        const QString text = testsupport::pdfText(*started);
        EXPECT_TRUE(started->isComplete());
        EXPECT_EQ(started->pageCount(), built->pageCount());
        EXPECT_EQ(reports::pageRanges(*started), reports::pageRanges(*built));
        EXPECT_EQ(text, testsupport::pdfText(*built));
        EXPECT_TRUE(text.contains(QString("Página 1/%1").arg(built->pageCount())));
        EXPECT_TRUE(text.contains("COMPRA 700"));
        EXPECT_TRUE(text.contains(k.last)) << text.right(400).toStdString();
        // The ledger prints "Saldo Atual:" once per account, so only the statements' closing label
        // is counted.
        if (k.report != QString("RepRazao")) {
            EXPECT_EQ(text.count(k.last), 1) << "the closing band once";
        }
        // No page may print "/..." in place of its count.
        EXPECT_FALSE(text.contains("/..."));
    }
}

TEST(ReportCatalogue, RefusalsReachTheErrorHandler)
{
    Catalogue c;
    EXPECT_THROW(c.build("RepNada"), base::Error);
    EXPECT_THROW(c.build("RepHsto"), base::Error); // no data view
    c.setDataView("DvHsto", DataView({"Codigo", "Descricao"}));
    EXPECT_TRUE(c.isEmpty("RepHsto"));
    // A view with columns but no rows: isEmpty reports it, and build still refuses it.
    EXPECT_THROW(c.build("RepHsto"), base::Error);    // never an empty document
    c.setDataView("DvFinPesq", DataView({"Codigo"})); // a view without the report's fields
    // The second call replaces the first view. With a row present, build reaches the missing
    // columns and throws.
    c.setDataView("DvFinPesq", entries({"Codigo"}, {{1}}));
    EXPECT_THROW(c.build("RepFinPesq"), base::Error);
}

TEST(ReportCatalogue, LaidOutOnceWithProgressPerPage)
{
    Catalogue c;
    fillHistories(c, 150);
    std::vector<int> seen;
    // build reports each page once as it is laid out, numbered from 1. The document's title is the
    // report's title.
    const auto doc = c.build("RepHsto", [&](int page) { seen.push_back(page); });
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(doc->title(), "Relação de Históricos");
}

} // namespace

int main(int argc, char **argv)
{
    // The fonts, QFontMetricsF and QImage painting need a QGuiApplication, which is created before
    // any test runs.
    QGuiApplication app(argc, argv);
    base::AjustarFormatoDatas();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
