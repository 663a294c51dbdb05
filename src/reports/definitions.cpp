/*
 * Builds reports as banded layouts, holding the list, entry and asset reports and the helpers that
 * other definitions share. defineReport picks a builder by name. Each builder reads views and
 * parameters from the ReportContext, sets the header title and column geometry, turns each view
 * row into a Band with rowBand, then adjusts text, colour, fonts and shading with helpers such as
 * setSigned and applyAccountLevel. spread places the columns left to right and gives a zero-width
 * column the room the others leave.
 */
#include "definitions.h"

#include "definitions_internal.h"

#include <base/dates.h>
#include <base/error.h>
#include <base/format.h>

#include <algorithm>
#include <cmath>

namespace reports {

namespace internal {

QColor toneColor(Tone t)
{
    // Neutral breaks out of the switch, so it and any value outside the enum end at kNeutral.
    switch (t) {
    case Tone::Positive:
        return kPositive;
    case Tone::Negative:
        return kNegative;
    case Tone::Neutral:
        break;
    }
    return kNeutral;
}

std::vector<Column> spread(std::vector<Column> cols, qreal gap)
{
    // Sums the gaps between columns and every width; a zero width adds nothing. Example: gap 6 and
    // widths 38, 0, 62 give 2*6 + 100 = 112, so the middle column becomes contentWidth() - 112.
    qreal fixed = gap * qreal(cols.size() - 1);
    for (const Column &c : cols)
        fixed += c.width;
    // Any x passed in is overwritten: each column starts at the previous column's end plus the
    // gap.
    qreal x = 0;
    for (Column &c : cols) {
        if (c.width == 0)
            c.width = contentWidth() - fixed;
        c.x = x;
        x += c.width + gap;
    }
    return cols;
}

Column amountColumn(const QString &title, FontRole role)
{
    // Takes the wider of the role's figure width and the bold title width rounded up, so neither
    // the heading nor a large amount is cut; x is left for spread.
    return {title, 0, std::max(figureWidth(role), std::ceil(textWidth(title, FontRole::Bold))),
            Qt::AlignRight};
}

Band rowBand(const std::vector<Column> &cols, const QStringList &texts)
{
    Band b;
    b.cells.reserve(cols.size());
    // texts.value gives an empty string past the list's end, so a short list leaves blank cells
    // but still one cell per column. That keeps indices such as setSigned's valid.
    for (size_t i = 0; i < cols.size(); ++i)
        b.cells.push_back({cols[i].x, cols[i].width, texts.value(int(i)), FontRole::Normal,
                           Qt::black, cols[i].align});
    return b;
}

Cell cell(qreal x, qreal width, const QString &text, FontRole font, Qt::Alignment align,
          QColor color)
{
    return {x, width, text, font, color, align};
}

Cell signedCell(qreal x, qreal width, double value, bool withTolerance, FontRole font)
{
    const SignedText s = signedAmount(value, withTolerance);
    return {x, width, s.text, font, toneColor(s.tone), Qt::AlignRight};
}

// Overwrites only the text and colour of a cell that already exists, so i must be below
// band.cells.size().
void setSigned(Band &band, int i, double value, bool withTolerance)
{
    const SignedText s = signedAmount(value, withTolerance);
    band.cells[size_t(i)].text = s.text;
    band.cells[size_t(i)].color = toneColor(s.tone);
}

QString amount(const QVariant &v)
{
    // A null value gives an empty text rather than a zero amount; codeText and dateText follow the
    // same rule.
    return v.isNull() ? QString() : base::formatNumber(v.toDouble(), "#,##0.00");
}

QString dateText(const QVariant &v)
{
    return v.isNull() ? QString() : base::formatDate(v.toDate());
}

QString codeText(const QVariant &v, const char *pattern)
{
    return v.isNull() ? QString() : base::formatNumber(v.toLongLong(), pattern);
}

void applyAccountLevel(Band &b, const QString &code)
{
    // Group rows get shading and a bold code and name, title rows only a bold name, and detail
    // rows stay plain. The band needs at least two cells.
    switch (accountLevel(code)) {
    case AccountLevel::Group:
        b.shade = kGroupShade;
        b.cells[0].font = b.cells[1].font = FontRole::Bold;
        break;
    case AccountLevel::Title:
        b.cells[1].font = FontRole::Bold;
        break;
    case AccountLevel::Detail:
        break;
    }
}

Band blankBand(qreal height)
{
    Band b;
    b.height = height;
    return b;
}

// RepHsto, RepBensCat, RepCta: a code and a name per row; the chart by account levels.
BandedReport listReport(const QString &name, const ReportContext &ctx)
{
    BandedReport r;
    // Any name other than these two falls through to the chart of accounts, which defineReport
    // sends only for RepCta.
    if (name == "RepHsto") {
        r.header.title = "Relação de Históricos";
        r.columns = {{"Cod", 0, 36, Qt::AlignRight}, {"Histórico/Descrição", 48, 490}};
        const DataView &v = ctx.view("DvHsto");
        for (int i = 0; i < v.rowCount(); ++i)
            r.bands.push_back(rowBand(r.columns, {v.text(i, "Codigo"), v.text(i, "Descricao")}));
        return r;
    }
    if (name == "RepBensCat") {
        r.header.title = "Relação de Categorias de Bens";
        r.columns = {{"Cod", 0, 36, Qt::AlignRight}, {"Nome da Categoria", 48, 300}};
        const DataView &v = ctx.view("DvBensCat");
        for (int i = 0; i < v.rowCount(); ++i)
            r.bands.push_back(rowBand(r.columns, {v.text(i, "CodCat"), v.text(i, "NomeCat")}));
        return r;
    }
    r.header.title = "Plano de Contas";
    r.columns = {
        {"Conta", 0, 60}, {"Nome/Descrição da Conta", 66, 380}, {"Red", 450, 40, Qt::AlignRight}};
    const DataView &v = ctx.view("DvCta");
    for (int i = 0; i < v.rowCount(); ++i) {
        const QString code = v.text(i, "CodCta");
        Band b = rowBand(r.columns,
                         {code, indentedName(code, v.text(i, "Descricao")), v.text(i, "CodRed")});
        // Applied after rowBand so that the cells whose fonts it changes exist.
        applyAccountLevel(b, code);
        r.bands.push_back(b);
    }
    return r;
}

// RepFinPesq, RepFinProx: the entries found, one line each.
BandedReport entryReport(const QString &name, const ReportContext &ctx)
{
    BandedReport r;
    r.header.title = ctx.param("ReportTitle1");
    // Histórico/Descrição has width 0, so spread gives it whatever the other seven columns and the
    // gaps leave.
    r.columns = spread({{"Código", 0, 38, Qt::AlignCenter},
                        {"Data", 0, 50, Qt::AlignCenter},
                        {"Dest ", 0, 28, Qt::AlignRight},
                        {"Orig", 0, 28, Qt::AlignRight},
                        amountColumn("Valor"),
                        {"Histórico/Descrição", 0, 0},
                        {"Num Doc", 0, 62},
                        {"Ok", 0, 23, Qt::AlignCenter}});
    // RepFinPesq reads DvFinPesq; every other name reaching here reads DvFinProx.
    const DataView &v = ctx.view(name == "RepFinPesq" ? "DvFinPesq" : "DvFinProx");
    // Confirmado prints Ok only when it converts to true; false or null prints --.
    for (int i = 0; i < v.rowCount(); ++i)
        r.bands.push_back(rowBand(r.columns, {codeText(v.value(i, "Codigo"), "000000"),
                                              dateText(v.value(i, "Data")), v.text(i, "CtaDeb"),
                                              v.text(i, "CtaCred"), amount(v.value(i, "Valor")),
                                              v.text(i, "Hsto"), v.text(i, "NumDoc"),
                                              v.value(i, "Confirmado").toBool() ? "Ok" : "--"}));
    return r;
}

// RepBens, RepBensPesq: the assets with their value on the date the caller names, and the total;
// under it the net worth line given as the parameter Patrimonio, when there is one.
BandedReport assetReport(const QString &name, const ReportContext &ctx)
{
    BandedReport r;
    const bool search = name == "RepBensPesq";
    // The date text only labels the value column and the total; the values themselves come ready
    // in ValorAtual.
    const QString when = ctx.param("DataVlrBens");
    r.header.title = search ? ctx.param("ReportTitle1") : QString("Relação de Bens");
    // The value column also holds the bold total.
    r.columns = spread({{"Código", 0, 36, Qt::AlignCenter},
                        {"Descrição do Bem", 0, 0},
                        {"Aquisição", 0, 50, Qt::AlignCenter},
                        {"Cat", 0, 22, Qt::AlignRight},
                        {"Categoria", 0, 100},
                        amountColumn("Vlr Aquisição"),
                        amountColumn("Valor " + when, FontRole::Bold)});
    // Refers into r.columns, which is not changed after this point, so the total and the net-worth
    // line align with the value column.
    const Column &value = r.columns.back();
    const DataView &v = ctx.view(search ? "DvBensPesq" : "DvBens");
    double total = 0;
    for (int i = 0; i < v.rowCount(); ++i) {
        // number() turns a null ValorAtual into 0, so such a row adds nothing to the total and
        // prints an empty value.
        total += v.number(i, "ValorAtual");
        r.bands.push_back(rowBand(
            r.columns, {codeText(v.value(i, "Codigo"), "000000"), v.text(i, "Descricao"),
                        dateText(v.value(i, "DtAquisicao")), codeText(v.value(i, "CodCat"), "00"),
                        v.text(i, "Categoria"), amount(v.value(i, "VlrAquisicao")),
                        amount(v.value(i, "ValorAtual"))}));
    }
    Band footer;
    footer.height = 16;
    footer.lineAbove = true;
    // The label spans from 124 to 4 points before the value column and is right-aligned, so its
    // colon sits just left of the total.
    footer.cells = {cell(0, 120, QString::number(v.rowCount()) + " bens.", FontRole::Bold),
                    cell(124, value.x - 128, "Valor Total dos Bens em " + when + ":",
                         FontRole::Bold, Qt::AlignRight),
                    cell(value.x, value.width, base::formatNumber(total, "#,##0.00"),
                         FontRole::Bold, Qt::AlignRight)};
    r.bands.push_back(footer);
    // The net worth line the asset page passes ("Patrimônio em ...: ..."), when it passes one.
    const QString worth = ctx.param("Patrimonio");
    // An unset or empty parameter adds no line.
    if (!worth.isEmpty()) {
        Band line;
        line.height = 16;
        // Spans from the left edge to the right edge of the value column.
        line.cells = {cell(0, value.x + value.width, worth, FontRole::Bold)};
        r.bands.push_back(line);
    }
    return r;
}

} // namespace internal

using namespace internal;

QStringList reportNames()
{
    return {"RepHsto",    "RepBensCat",       "RepCta",          "RepFinPesq",  "RepFinProx",
            "RepBens",    "RepBensPesq",      "RepBcte",         "RepOrc",      "RepRazao",
            "RepExtrato", "RepExtratoDiario", "RepMatFinDivida", "RepMatFinCap"};
}

QString primaryViewOf(const QString &report)
{
    // RepRazao and the two calculator reports share views with other reports. An unlisted name
    // gives an empty string.
    static const QHash<QString, QString> views = {{"RepHsto", "DvHsto"},
                                                  {"RepBensCat", "DvBensCat"},
                                                  {"RepCta", "DvCta"},
                                                  {"RepFinPesq", "DvFinPesq"},
                                                  {"RepFinProx", "DvFinProx"},
                                                  {"RepBens", "DvBens"},
                                                  {"RepBensPesq", "DvBensPesq"},
                                                  {"RepBcte", "DvBcte"},
                                                  {"RepOrc", "DvOrc"},
                                                  {"RepRazao", "DvBcte"},
                                                  {"RepExtrato", "DvLctos"},
                                                  {"RepExtratoDiario", "DvLctos"},
                                                  {"RepMatFinDivida", "DvMatFinGrid"},
                                                  {"RepMatFinCap", "DvMatFinGrid"}};
    return views.value(report);
}

BandedReport defineReport(const QString &name, const ReportContext &ctx)
{
    // Names are matched exactly, and each name appears in one test only, so the order of the tests
    // does not change the result.
    if (name == "RepHsto" || name == "RepBensCat" || name == "RepCta")
        return listReport(name, ctx);
    if (name == "RepFinPesq" || name == "RepFinProx")
        return entryReport(name, ctx);
    if (name == "RepBens" || name == "RepBensPesq")
        return assetReport(name, ctx);
    if (name == "RepBcte")
        return trialBalanceReport(ctx);
    if (name == "RepOrc")
        return budgetReport(ctx);
    if (name == "RepRazao")
        return ledgerReport(ctx);
    if (name == "RepExtrato" || name == "RepExtratoDiario")
        return statementReport(ctx, name == "RepExtratoDiario");
    if (name == "RepMatFinDivida" || name == "RepMatFinCap")
        return matFinReport(ctx, name == "RepMatFinDivida");
    // Any name not matched above, including an empty one, ends here.
    QUORVILA_THROW(base::Error, "Relatório '" + name + "' não encontrado!");
}

} // namespace reports
