/*
 * Builds a chart's printed page from bands: a period line, a band that paints the chart, then one
 * band per row of figureRows. The column widths come from figureRows' header row, and each row
 * band takes the positions of its cells from those columns. chartPages puts off the whole build
 * until the report engine calls the generator, and printChart hands that generator to the print
 * options.
 */
#include "chartreport.h"

#include "chartdraw.h"

#include <reports/URM.h>

#include <memory>

namespace charts {

namespace {

// Each value column is kFigureWidth wide except the share column, which is kShareWidth; columns
// are 6 apart.
constexpr qreal kFigureWidth = 84;
constexpr qreal kShareWidth = 46;
constexpr qreal kRowHeight = 11;

} // namespace

reports::BandedReport chartReport(const Chart &c, reports::PageHeader header,
                                  const QString &categoryCaption)
{
    using reports::Band;
    using reports::Cell;
    using reports::FontRole;
    reports::BandedReport r;
    header.title = c.title;
    r.header = std::move(header);
    const qreal width = reports::contentWidth();

    Band period;
    period.height = 16;
    period.cells = {Cell{0, width, "Período: " + c.period, FontRole::Bold}};
    r.opening.push_back(period);

    Band picture;
    // Horizontal bars grow by 16 per category from 120, kept between 220 and 460: 10 categories
    // give 280, and 30 reach the 460 cap.
    picture.height = c.kind == Kind::HorizontalBars
                         ? std::clamp<qreal>(120 + 16 * c.categories.size(), 220, 460)
                         : 340;
    // The painting closure holds its own shared copy of the chart, so it does not depend on c when
    // the band is painted later.
    auto shared = std::make_shared<const Chart>(c);
    picture.picture = [shared](QPainter &p, const QRectF &rect) {
        // Leaves 4 above and 8 below the chart inside its band.
        paintChart(*shared, p, rect.adjusted(0, 4, 0, -8));
    };
    r.opening.push_back(picture);

    // The figures: the category's column takes what the amounts leave.
    const std::vector<QStringList> rows = figureRows(c, categoryCaption);
    // The columns after the category's: one per series, plus the % column on a shares chart.
    const int values = int(rows.front().size()) - 1;
    std::vector<qreal> widths(size_t(values), kFigureWidth);
    if (c.shares)
        widths.back() = kShareWidth;
    // Example: two series with shares give widths 84, 84 and 46, so used is 232, the category
    // column is width-232 wide and the first figure starts at width-226.
    qreal used = 0;
    for (qreal w : widths)
        used += w + 6;
    r.columns.push_back({rows.front()[0], 0, width - used, Qt::AlignLeft});
    qreal x = width - used + 6;
    for (int i = 0; i < values; ++i) {
        r.columns.push_back({rows.front()[i + 1], x, widths[size_t(i)], Qt::AlignRight});
        x += widths[size_t(i)] + 6;
    }
    for (size_t k = 1; k < rows.size(); ++k) {
        Band b;
        b.height = kRowHeight;
        // On a shares chart the last row is figureRows' total row, printed bold with a line above.
        const bool total = c.shares && k + 1 == rows.size();
        // Cells beyond the defined columns are dropped.
        for (int i = 0; i < rows[k].size() && size_t(i) < r.columns.size(); ++i) {
            const reports::Column &col = r.columns[size_t(i)];
            b.cells.push_back(Cell{col.x, col.width, rows[k][i],
                                   total ? FontRole::Bold : FontRole::Normal, Qt::black,
                                   col.align});
        }
        b.lineAbove = total;
        r.bands.push_back(std::move(b));
    }
    return r;
}

reports::Generator chartPages(const Chart &c, const reports::PageHeader &header,
                              const QString &categoryCaption)
{
    // Captures the chart, header and caption by value, so the generator can run after the caller's
    // objects are gone.
    return [c, header, categoryCaption](const reports::Progress &progress) {
        return reports::layOut(chartReport(c, header, categoryCaption), progress);
    };
}

void printChart(const Chart &c, const QString &categoryCaption, reports::TRM &trm, QWidget *parent)
{
    reports::present(chartPages(c, trm.pageHeader(c.title), categoryCaption), parent);
}

} // namespace charts
