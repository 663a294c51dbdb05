// Shared by the definitions_*.cpp files only: the helpers that turn columns and values into
// cells, and the builders of each family of reports.
#pragma once

#include "definitions.h"
#include "reportrules.h"

namespace reports::internal {

QColor toneColor(Tone t);
// Places `cols` left to right across the page, `gap` points apart, ignoring their x; the one
// column given a width of 0 takes the room the others leave. Amount columns are given
// figureWidth() of the font they print in, so -999.999.999,99 fits them whole.
std::vector<Column> spread(std::vector<Column> cols, qreal gap = 6);
// A right-aligned column for amounts printed in `role`: as wide as the widest figure, or as its
// bold title when that is wider.
Column amountColumn(const QString &title, FontRole role = FontRole::Normal);
// A band with one cell under each column, in the column's place and alignment.
Band rowBand(const std::vector<Column> &cols, const QStringList &texts);
// A cell at a free place.
Cell cell(qreal x, qreal width, const QString &text, FontRole font = FontRole::Normal,
          Qt::Alignment align = Qt::AlignLeft, QColor color = Qt::black);
Cell signedCell(qreal x, qreal width, double value, bool withTolerance = false,
                FontRole font = FontRole::Normal);
// Sets the text of column `i` of `band` to a signed amount.
void setSigned(Band &band, int i, double value, bool withTolerance = false);
QString amount(const QVariant &v);                        // "#,##0.00", empty for null
QString dateText(const QVariant &v);                      // "dd/MM/yyyy", empty for null
QString codeText(const QVariant &v, const char *pattern); // "000000", empty for null
Band blankBand(qreal height = 6);
// Account levels on a row whose first two cells are the code and the name.
void applyAccountLevel(Band &b, const QString &code);

BandedReport listReport(const QString &name, const ReportContext &ctx);  // Hsto, BensCat, Cta
BandedReport entryReport(const QString &name, const ReportContext &ctx); // FinPesq, FinProx
BandedReport assetReport(const QString &name, const ReportContext &ctx); // Bens, BensPesq
BandedReport trialBalanceReport(const ReportContext &ctx);               // Bcte
BandedReport budgetReport(const ReportContext &ctx);                     // Orc
BandedReport ledgerReport(const ReportContext &ctx);                     // Razao
BandedReport statementReport(const ReportContext &ctx, bool daily);      // Extrato(Diario)
BandedReport matFinReport(const ReportContext &ctx, bool loan);          // MatFinDivida/Cap

} // namespace reports::internal
