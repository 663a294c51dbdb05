// The banded report engine: a report is a page header, a column-title band and a stream of bands
// (detail rows, group headers and footers, totals), each a fixed height with its cells placed in
// points. layOut() breaks the stream into pages once, so that every page knows the true page
// count, and returns a Document whose pages are painted on demand; layOutFirst() breaks only the
// first pages and the rest as the document is read. The report definitions (definitions.h) only
// build the stream, at once or, for the ledger, in pieces as it is laid out. The document keeps
// the bands in a compact form (a few numbers a cell and the texts in one buffer), so a ledger of
// 200,000 lines stays small.
#pragma once

#include "document.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace reports {

enum class FontRole { Normal, Bold, Small, Heading, Title };

// What happens to a text wider than its cell (see fitText()).
enum class Fit {
    Elide,  // words are cut with an ellipsis; a figure shrinks instead
    Shrink, // the font shrinks first (titles, column titles); words are cut only below the floor
};

// Positions are points from the left edge of the printable area.
struct Cell
{
    qreal x = 0;
    qreal width = 0;
    QString text;
    FontRole font = FontRole::Normal;
    QColor color = Qt::black;
    Qt::Alignment align = Qt::AlignLeft;
    Fit fit = Fit::Elide;
};

struct Band
{
    qreal height = 11;
    std::vector<Cell> cells;
    QColor shade;              // filled behind the band when valid
    bool lineAbove = false;    // a thin rule along the band's top edge
    bool keepWithNext = false; // never the last band of a page (a group header)
    // Drawn over the band's whole width and height after its shade and before its cells: a
    // picture such as a chart, in vector form on every output. Called on each painting of the
    // page, so it keeps what it draws from.
    std::function<void(QPainter &, const QRectF &)> picture;
};

struct Column
{
    QString title;
    qreal x = 0;
    qreal width = 0;
    Qt::Alignment align = Qt::AlignLeft;
};

struct PageHeader
{
    QString title;
    // The calculator reports carry "Cálculos Financeiros" in place of the user and the verse.
    bool calculator = false;
    QString userLine; // the user's code and name: "0001  Nome"
    QString cidadeUF;
    QDateTime issuedAt;
};

struct BandedReport
{
    PageHeader header;
    std::vector<Band> opening;   // first page only, between the header and the column titles
    std::vector<Column> columns; // their titles repeat under the header of every page
    std::vector<Band> bands;
    // The bands after `bands` of a report too long to make at once (the ledger), made as the
    // report is laid out: each call appends the next few bands to `out` and returns false once
    // none remain. It keeps what it reads from, as it runs after the report's data is gone.
    // Empty for a report made at once.
    std::function<bool(std::vector<Band> &out)> more;
};

// Colours of the engine, shared by the definitions.
inline const QColor kPositive{0, 0, 192};
inline const QColor kNegative{192, 0, 0};
inline const QColor kNeutral{96, 96, 96};
inline const QColor kGroupShade{225, 225, 225};
inline const QColor kTotalShade{210, 225, 210};

// The widest amount a report prints; every amount column and figure field is sized for it.
inline const QString kWidestFigure = QStringLiteral("-999.999.999,99");

// The font of a role, and a text's width in it in points, as every output paints it.
const QFont &reportFont(FontRole role);
qreal textWidth(const QString &text, FontRole role);
// The room kWidestFigure needs in `role`, rounded up to whole points.
qreal figureWidth(FontRole role);

// A figure is an amount, a percent, a code or a date: digits with their separators and signs
// only. Cutting one would print another number, so a figure is never elided.
bool isFigure(const QString &text);

struct FittedText
{
    qreal pointSize = 0;
    QString text;
};

// The fitting rule of every cell: a text that fits keeps its font. A figure, and any text of a
// Fit::Shrink cell, shrinks in quarter points until it fits, down to a floor: half the size for
// a figure, kShrinkFloor of it for words. At the floor a figure is still drawn whole (it runs
// past its cell rather than lose a digit) and words are elided. Words of a Fit::Elide cell keep
// their size and are elided. Measured on `device` (72 dpi when null). Never throws.
inline constexpr qreal kShrinkFloor = 0.6;
FittedText fitText(const QString &text, const QFont &font, qreal width, Fit fit,
                   QPaintDevice *device = nullptr);

// The paper every report is laid out on: A4 portrait with 28-point margins.
QPageLayout reportPageLayout();
qreal contentWidth();

// Breaks the bands into pages (a band never splits; a keep-with-next band moves to the next
// page with the band after it) and calls `progress` with each page number. A report without
// bands still has one page. Never throws for the layout itself.
std::unique_ptr<Document> layOut(BandedReport report, const Progress &progress = {});
// The same for a report that is read while it is laid out: lays out the first page, then more
// pages until `budgetMs` milliseconds have passed (none more for 0), and leaves the rest to the
// document's readers (Document::layOutMore()). A short report comes back complete.
std::unique_ptr<Document> layOutFirst(BandedReport report, int budgetMs,
                                      const Progress &progress = {});

// The bands of each page, for tests: pageBands(doc)[i] are the indexes into report.bands.
std::vector<std::pair<int, int>> pageRanges(const Document &doc);

} // namespace reports
