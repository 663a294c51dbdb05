// The reports of the books: trial balance, budget, the ledger of all accounts and the statement
// of one account (with or without daily totals).
#include "definitions_internal.h"

#include <base/error.h>
#include <base/format.h>

#include <memory>

namespace reports::internal {

BandedReport trialBalanceReport(const ReportContext &ctx)
{
    BandedReport r;
    r.header.title = ctx.param("ReportTitle1");
    r.columns = spread({{"Conta", 0, 50},
                        {"Nome/Descrição da Conta", 0, 0},
                        {"Red", 0, 30, Qt::AlignRight},
                        amountColumn(ctx.param("SaldoAnt")),
                        amountColumn(ctx.param("Variacao")),
                        amountColumn(ctx.param("SaldoAtual"))});
    const DataView &v = ctx.view("DvBcte");
    for (int i = 0; i < v.rowCount(); ++i) {
        const QString code = v.text(i, "ExtCta");
        Band b = rowBand(r.columns,
                         {code, indentedName(code, v.text(i, "TituloDescr")), v.text(i, "Cta")});
        setSigned(b, 3, v.number(i, "SaldoAnt"), true);
        setSigned(b, 4, v.number(i, "VariacaoSaldo"), true);
        setSigned(b, 5, v.number(i, "SaldoAtual"), true);
        applyAccountLevel(b, code);
        r.bands.push_back(b);
    }
    // The net worth at the period's end, when the screen gives it: the last line.
    if (const QString worth = ctx.param("Patrimonio"); !worth.isEmpty()) {
        r.bands.push_back(blankBand());
        Band line;
        line.height = 14;
        line.lineAbove = true;
        line.cells = {cell(0, contentWidth(), worth, FontRole::Bold)};
        r.bands.push_back(line);
    }
    return r;
}

static double requiredTotal(const ReportContext &ctx, const QString &name)
{
    const QString text = ctx.param(name);
    const auto v = budgetTotal(text);
    if (!v)
        QUORVILA_THROW(base::Error, "'" + text +
                                        "' não é um valor de ponto flutuante válido. "
                                        "Verifique!");
    return *v;
}

static Cell budgetTotalCell(const Column &c, double value)
{
    return cell(c.x, c.width, base::formatNumber(std::abs(value), "#,##0.00"), FontRole::Bold,
                Qt::AlignRight, value < 0 ? kNegative : kPositive);
}

BandedReport budgetReport(const ReportContext &ctx)
{
    // Read first: a total that is not a number stops the report before it is laid out.
    const double vOrc = requiredTotal(ctx, "ResultVOrc");
    const double vReal = requiredTotal(ctx, "ResultVReal");
    const double saldo = requiredTotal(ctx, "ResultSaldo");
    BandedReport r;
    r.header.title = ctx.param("ReportTitle1");
    // The amount columns also hold the bold totals.
    r.columns = spread({{"Conta", 0, 45},
                        {"Nome/Descrição da Conta", 0, 0},
                        {"Red", 0, 24, Qt::AlignRight},
                        amountColumn("Valor Orçado", FontRole::Bold),
                        amountColumn("Realizado", FontRole::Bold),
                        {"%Realiz", 0, 44, Qt::AlignRight},
                        amountColumn("Saldo do Mês", FontRole::Bold)});
    const std::vector<Column> &col = r.columns;
    const DataView &v = ctx.view("DvOrc");
    for (int i = 0; i < v.rowCount(); ++i) {
        const QString code = v.text(i, "ExtCta");
        Band b = rowBand(r.columns,
                         {code, indentedName(code, v.text(i, "Descricao")), v.text(i, "CodRed"),
                          base::formatNumber(std::abs(v.number(i, "ValorOrcado")), "#,##0.00"),
                          base::formatNumber(std::abs(v.number(i, "Realizado")), "#,##0.00"),
                          v.text(i, "PercRealizado")});
        const QColor groupColour = code.startsWith('1')   ? kPositive
                                   : code.startsWith('2') ? kNegative
                                                          : QColor(Qt::black);
        for (int c = 3; c <= 5; ++c)
            b.cells[size_t(c)].color = groupColour;
        setSigned(b, 6, v.number(i, "Saldo"));
        applyAccountLevel(b, code);
        r.bands.push_back(b);
    }
    Band footer;
    footer.height = 16;
    footer.lineAbove = true;
    footer.cells = {
        cell(col[1].x, col[1].width, "(=) Resultado do Mês", FontRole::Bold),
        budgetTotalCell(col[3], vOrc), budgetTotalCell(col[4], vReal),
        cell(col[5].x, col[5].width, percentText(vReal, vOrc), FontRole::Bold, Qt::AlignRight),
        budgetTotalCell(col[6], saldo)};
    r.bands.push_back(footer);
    return r;
}

// Valor is the last column; the account's balances line up under it in bold.
static std::vector<Column> entryColumns()
{
    return spread({{"Código", 0, 38, Qt::AlignCenter},
                   {"Data", 0, 50, Qt::AlignCenter},
                   {"Dest ", 0, 28, Qt::AlignRight},
                   {"Orig", 0, 28, Qt::AlignRight},
                   {"Histórico/Descrição", 0, 0},
                   {"Num Doc", 0, 62},
                   amountColumn("Valor", FontRole::Bold)});
}

// The columns of an entry line, found once per view.
struct EntryFields
{
    explicit EntryFields(const DataView &v)
        : cta(v.columnIndex("Cta")), codigo(v.columnIndex("Codigo")), data(v.columnIndex("Data")),
          dest(v.columnIndex("Dest")), orig(v.columnIndex("Orig")), hsto(v.columnIndex("Hsto")),
          numDoc(v.columnIndex("NumDoc")), valor(v.columnIndex("Valor"))
    {
    }
    int cta, codigo, data, dest, orig, hsto, numDoc, valor;
};

static Band entryLine(const std::vector<Column> &cols, const DataView &v, const EntryFields &f,
                      int i)
{
    Band b = rowBand(cols, {codeText(v.at(i, f.codigo), "000000"), dateText(v.at(i, f.data)),
                            v.at(i, f.dest).toString(), v.at(i, f.orig).toString(),
                            v.at(i, f.hsto).toString(), v.at(i, f.numDoc).toString()});
    setSigned(b, 6, v.at(i, f.valor).toDouble());
    return b;
}

// The room of the labels before the balances: the ledger's "Saldo Anterior:  " and the
// statements' "Saldo Anterior (31/01/26):" or "Saldo do Dia (05/02/2026):".
constexpr qreal kLedgerLabelWidth = 88;
constexpr qreal kStatementLabelWidth = 130;
constexpr qreal kLabelGap = 4;

// "Conta: 0.01.01  11  Carteira", the account's heading, its name up to `nameEnd`.
static Band accountHeading(const DataView &bcte, int row, qreal nameEnd)
{
    Band b;
    b.height = 14;
    b.shade = kGroupShade;
    b.keepWithNext = true;
    b.cells = {cell(0, 34, "Conta:", FontRole::Bold),
               cell(36, 50, bcte.text(row, "ExtCta"), FontRole::Bold),
               cell(88, 30, bcte.text(row, "Cta"), FontRole::Bold, Qt::AlignRight),
               cell(124, nameEnd - 124, bcte.text(row, "TituloDescr"), FontRole::Bold)};
    return b;
}

static void addLabelled(Band &b, qreal labelX, qreal labelW, const QString &label, qreal valueX,
                        qreal valueW, double value)
{
    Cell caption = cell(labelX, labelW, label, FontRole::Bold);
    caption.fit = Fit::Shrink;
    b.cells.push_back(caption);
    b.cells.push_back(signedCell(valueX, valueW, value, false, FontRole::Bold));
}

// A balance under the Valor column `at`, its label of `labelW` points just before it.
static void addBalance(Band &b, const Column &at, qreal labelW, const QString &label, double value)
{
    addLabelled(b, at.x - kLabelGap - labelW, labelW, label, at.x, at.width, value);
}

// The movement of the period or of the day, in the middle of a footer.
static void addMovement(Band &b, const QString &label, double value)
{
    addLabelled(b, 110, 108, label, 222, figureWidth(FontRole::Bold), value);
}

static Band countFooter(int count)
{
    Band b;
    b.height = 13;
    b.lineAbove = true;
    b.cells = {cell(0, 106, QString::number(count) + " lançamento(s)", FontRole::Bold)};
    return b;
}

// The ledger and the statements: the caller's title over the entry columns.
static BandedReport entriesReport(const ReportContext &ctx)
{
    BandedReport r;
    r.header.title = ctx.param("ReportTitle1");
    r.columns = entryColumns();
    return r;
}

// The ledger runs to hundreds of thousands of lines, so its bands are made as it is laid out, a
// few hundred at a time, from copies of its two views.
BandedReport ledgerReport(const ReportContext &ctx)
{
    BandedReport r = entriesReport(ctx);
    struct Ledger
    {
        std::vector<Column> columns;
        DataView bcte;
        DataView lines;
        EntryFields fields;
        QHash<qint64, std::vector<int>> byAccount;
        int account = 0; // the next row of bcte
        size_t line = 0; // the next of its lines
        bool headed = false;
    };
    const DataView &lines = ctx.view("DvLcPrn");
    auto l = std::make_shared<Ledger>(
        Ledger{r.columns, ctx.view("DvBcte"), lines, EntryFields(lines), {}, 0, 0, false});
    for (int i = 0; i < lines.rowCount(); ++i)
        l->byAccount[lines.at(i, l->fields.cta).toLongLong()].push_back(i);
    // Every field is looked up here, so a view that lacks one fails before a page is laid out.
    for (const char *field : {"ExtCta", "Cta", "TituloDescr", "TtDeb", "TtCred", "SaldoAnt",
                              "VariacaoSaldo", "SaldoAtual"})
        l->bcte.columnIndex(field);
    r.more = [l](std::vector<Band> &out) {
        const Column &valor = l->columns.back();
        const DataView &bcte = l->bcte;
        constexpr size_t kLinesAtOnce = 256;
        size_t made = 0;
        while (l->account < bcte.rowCount() && made < kLinesAtOnce) {
            const int a = l->account;
            // Group and title accounts have no entries of their own.
            if (bcte.text(a, "ExtCta").length() < 7) {
                ++l->account;
                continue;
            }
            if (!l->headed) {
                Band head = accountHeading(bcte, a, valor.x - 2 * kLabelGap - kLedgerLabelWidth);
                const bool moved = bcte.number(a, "TtDeb") != 0 || bcte.number(a, "TtCred") != 0;
                addBalance(
                    head, valor, kLedgerLabelWidth,
                    moved ? "Saldo Anterior:  " : "   Saldo Atual:", bcte.number(a, "SaldoAnt"));
                out.push_back(head);
                l->headed = true;
            }
            const auto found = l->byAccount.constFind(bcte.value(a, "Cta").toLongLong());
            const size_t count = found == l->byAccount.cend() ? 0 : found->size();
            for (; l->line < count && made < kLinesAtOnce; ++l->line, ++made)
                out.push_back(entryLine(l->columns, l->lines, l->fields, (*found)[l->line]));
            if (l->line < count)
                break;
            Band foot = countFooter(int(count));
            addMovement(foot, "Mov.Período:", bcte.number(a, "VariacaoSaldo"));
            addBalance(foot, valor, kLedgerLabelWidth,
                       "Saldo Atual:", bcte.number(a, "SaldoAtual"));
            out.push_back(foot);
            out.push_back(blankBand(8));
            ++l->account;
            l->line = 0;
            l->headed = false;
        }
        return l->account < bcte.rowCount();
    };
    return r;
}

static QString dayLabel(const QDate &d)
{
    const auto two = [](int n) {
        return QString::number(n).rightJustified(2, '0');
    };
    return "Saldo do Dia (" + two(d.day()) + "/" + two(d.month()) + "/" + two(d.year()) + "):";
}

// A statement is one account's lines, as many as the ledger's in a busy account, so its bands too
// are made as it is laid out, from copies of its views; the heading and the opening balance come
// first.
BandedReport statementReport(const ReportContext &ctx, bool daily)
{
    BandedReport r = entriesReport(ctx);
    const Column &valor = r.columns.back();
    const DataView &bcte = ctx.view("DvBcte");
    const DataView &lines = ctx.view("DvLctos");
    r.bands.push_back(accountHeading(bcte, 0, contentWidth()));
    Band opening;
    opening.height = 13;
    addBalance(opening, valor, kStatementLabelWidth, ctx.param("TextSaldoAnt"),
               bcte.number(0, "SaldoAnt"));
    r.bands.push_back(opening);
    struct Statement
    {
        std::vector<Column> columns;
        DataView lines;
        EntryFields fields;
        bool daily;
        int saldo;    // the day's balance is the Saldo its last row carries, as on the screen
        Band closing; // the period's footer of a plain statement, read while bcte is at hand
        bool closed = false;
        int next = 0; // the next line
        int dayCount = 0;
        double daySum = 0;
    };
    Band closing = countFooter(lines.rowCount());
    addMovement(closing, "Movimento do Período:", bcte.number(0, "VariacaoSaldo"));
    addBalance(closing, valor, kStatementLabelWidth, ctx.param("TextSaldoAtual"),
               bcte.number(0, "SaldoAtual"));
    auto s =
        std::make_shared<Statement>(Statement{r.columns, lines, EntryFields(lines), daily,
                                              daily ? lines.columnIndex("Saldo") : -1, closing});
    r.more = [s](std::vector<Band> &out) {
        const DataView &v = s->lines;
        constexpr int kLinesAtOnce = 256;
        const int total = v.rowCount();
        for (int made = 0; s->next < total && made < kLinesAtOnce; ++made) {
            const int i = s->next++;
            out.push_back(entryLine(s->columns, v, s->fields, i));
            s->daySum += v.number(i, "Valor");
            ++s->dayCount;
            const QDate day = v.date(i, "Data");
            const bool lastOfDay = i + 1 == total || v.date(i + 1, "Data") != day;
            if (s->daily && lastOfDay) {
                Band foot = countFooter(s->dayCount);
                addMovement(foot, "Movimento do Dia:", s->daySum);
                addBalance(foot, s->columns.back(), kStatementLabelWidth, dayLabel(day),
                           v.at(i, s->saldo).toDouble());
                out.push_back(foot);
                out.push_back(blankBand(6));
                s->dayCount = 0;
                s->daySum = 0;
            }
        }
        if (s->next < total)
            return true;
        if (!s->daily && !s->closed) {
            out.push_back(s->closing);
            s->closed = true;
        }
        return false;
    };
    return r;
}

} // namespace reports::internal
