#include "banded.h"

#include "logo.h"
#include "pagecanvas.h"
#include "pagepaint.h"
#include "reportrules.h"

#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>

#include <array>
#include <cmath>

namespace reports {

namespace {

constexpr qreal kMargin = 28;
constexpr qreal kHeaderHeight = 64;
constexpr qreal kColumnTitleHeight = 14;
constexpr qreal kPageNumberWidth = 150;

const char *const kVerse =
    "\"Quem é confiável nas coisas pequenas também será nas grandes.\" Lucas 16:10";

QFont makeFont(FontRole role)
{
    QFont f("DejaVu Sans");
    // Plain Latin text needs no shaping; without it "fi" stays two letters in a PDF's text.
    f.setStyleStrategy(QFont::PreferNoShaping);
    switch (role) {
    case FontRole::Normal:
        f.setPointSizeF(7.5);
        break;
    case FontRole::Bold:
        f.setPointSizeF(7.5);
        f.setBold(true);
        break;
    case FontRole::Small:
        f.setPointSizeF(6.5);
        break;
    case FontRole::Heading:
        f.setPointSizeF(9.5);
        f.setBold(true);
        break;
    case FontRole::Title:
        f.setPointSizeF(12);
        f.setBold(true);
        break;
    }
    return f;
}

// What the quick path of drawText() needs of each role's font on the 72-dpi device: the advance
// of each Latin-1 character (the report fonts kern none of their pairs), and the line's ascent
// and height.
class FontFigures
{
public:
    explicit FontFigures(FontRole role)
    {
        const QFontMetricsF m(reportFont(role), measuringDevice());
        m_ascent = m.ascent();
        m_lineHeight = m.ascent() + m.descent();
        for (char16_t c = 0; c < m_advance.size(); ++c)
            m_advance[c] = m.horizontalAdvance(QChar(c));
    }
    static const FontFigures &of(FontRole role)
    {
        static const std::array<FontFigures, 5> all = {
            FontFigures(FontRole::Normal), FontFigures(FontRole::Bold),
            FontFigures(FontRole::Small), FontFigures(FontRole::Heading),
            FontFigures(FontRole::Title)};
        return all[size_t(role)];
    }
    // The text's width, or -1 for a text measured by QFontMetricsF instead: a
    // character beyond Latin-1, a control character or a soft hyphen.
    qreal width(const QString &text) const
    {
        qreal sum = 0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u >= m_advance.size() || u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0xAD)
                return -1;
            sum += m_advance[u];
        }
        return sum;
    }
    qreal ascent() const { return m_ascent; }
    qreal lineHeight() const { return m_lineHeight; }

private:
    qreal m_ascent = 0;
    qreal m_lineHeight = 0;
    std::array<qreal, 0x100> m_advance{};
};

// A text the canvas cannot take as one plain line: a control character (a line break, a tab) or
// a soft hyphen, which only Qt's own layout handles.
bool needsQtLayout(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0xAD)
            return true;
    }
    return false;
}

// Where a line of `width` starts its baseline in `box`: aligned by its advance and centred on the
// line's height, where QPainter::drawText(box, flags, text) puts it.
QPointF baselineIn(const QRectF &box, qreal width, qreal ascent, qreal lineHeight,
                   Qt::Alignment align)
{
    qreal x = box.x();
    if (align & Qt::AlignRight)
        x += box.width() - width;
    else if (align & Qt::AlignHCenter)
        x += (box.width() - width) / 2;
    return {x, box.y() + (box.height() - lineHeight) / 2 + ascent};
}

// Draws one cell's text in `box`. Only a text that may not fit is measured and fitted
// (fitText()); a figure at the floor runs past its cell, away from its alignment, rather than
// be clipped.
void drawText(PageCanvas &canvas, const QRectF &box, const QString &text, FontRole role,
              const QColor &color, Qt::Alignment align, Fit fit)
{
    if (text.isEmpty())
        return;
    const QFont &f = reportFont(role);
    const FontFigures &figures = FontFigures::of(role);
    qreal natural = figures.width(text);
    if (natural < 0) {
        if (needsQtLayout(text)) {
            canvas.textInBox(box, int(align | Qt::AlignVCenter), text, f, color);
            return;
        }
        natural = QFontMetricsF(f, measuringDevice()).horizontalAdvance(text);
    }
    if (natural <= box.width()) {
        canvas.text(baselineIn(box, natural, figures.ascent(), figures.lineHeight(), align), text,
                    f, color);
        return;
    }
    const FittedText t = fitText(text, f, box.width(), fit);
    QFont shown = f;
    shown.setPointSizeF(t.pointSize);
    const QFontMetricsF m(shown, measuringDevice());
    canvas.text(
        baselineIn(box, m.horizontalAdvance(t.text), m.ascent(), m.ascent() + m.descent(), align),
        t.text, shown, color);
}

void drawBand(PageCanvas &canvas, const Band &b, qreal left, qreal top)
{
    const QRectF whole(left, top, contentWidth(), b.height);
    if (b.shade.isValid())
        canvas.fillRect(whole, b.shade);
    if (b.picture)
        canvas.picture(b.picture, whole);
    if (b.lineAbove)
        canvas.line(QPointF(left, top), QPointF(left + contentWidth(), top), 0.5, Qt::black);
    for (const Cell &c : b.cells)
        drawText(canvas, QRectF(left + c.x, top, c.width, b.height), c.text, c.font, c.color,
                 c.align, c.fit);
}

// A cell as the document keeps it: its text is a run of the document's one text buffer.
struct PackedCell
{
    qreal x;
    qreal width;
    quint32 text;
    quint32 length;
    QRgb color;
    quint16 align;
    quint8 font;
    quint8 fit;
};

struct PackedBand
{
    qreal height;
    quint32 firstCell;
    quint32 cellCount;
    QRgb shade;
    bool shaded;
    bool lineAbove;
    bool keepWithNext;
    qint32 picture; // into BandedDocument::m_pictures, -1 for none
};

class BandedDocument : public Document
{
public:
    explicit BandedDocument(BandedReport r);

    QPageLayout pageLayout() const override { return reportPageLayout(); }
    int pageCount() const override { return int(m_pages.size()); }
    QString title() const override { return m_header.title; }
    void paintPage(int index, QPainter &painter) const override;
    bool drawPage(int index, PageCanvas &canvas) const override;
    bool isComplete() const override { return m_complete; }
    bool layOutMore(int pages) const override;

    const std::vector<std::pair<int, int>> &pages() const { return m_pages; }

private:
    void pack(const Band &b) const;
    bool hasBand(int index) const;
    void layOutPage() const;
    qreal bodyHeight(bool firstPage) const;
    void drawPacked(PageCanvas &canvas, const PackedBand &b, qreal left, qreal top) const;
    void drawHeader(PageCanvas &canvas, int index) const;
    qreal drawColumnTitles(PageCanvas &canvas, qreal top) const;

    PageHeader m_header;
    std::vector<Band> m_opening;
    std::vector<Column> m_columns;
    // What laying out fills in: the bands made so far, packed, and the pages broken so far.
    mutable std::function<bool(std::vector<Band> &)> m_more;
    mutable std::vector<PackedBand> m_bands;
    mutable std::vector<PackedCell> m_cells;
    mutable QString m_text;
    mutable std::vector<Picture> m_pictures;
    mutable std::vector<std::pair<int, int>> m_pages; // [first, last) into m_bands
    mutable bool m_complete = false;
};

BandedDocument::BandedDocument(BandedReport r)
    : m_header(std::move(r.header)), m_opening(std::move(r.opening)),
      m_columns(std::move(r.columns)), m_more(std::move(r.more))
{
    m_bands.reserve(r.bands.size());
    for (const Band &b : r.bands)
        pack(b);
}

void BandedDocument::pack(const Band &b) const
{
    PackedBand packed{b.height,
                      quint32(m_cells.size()),
                      quint32(b.cells.size()),
                      b.shade.rgba(),
                      b.shade.isValid(),
                      b.lineAbove,
                      b.keepWithNext,
                      -1};
    if (b.picture) {
        packed.picture = qint32(m_pictures.size());
        m_pictures.push_back(b.picture);
    }
    for (const Cell &c : b.cells) {
        m_cells.push_back({c.x, c.width, quint32(m_text.size()), quint32(c.text.size()),
                           c.color.rgba(), quint16(c.align), quint8(c.font), quint8(c.fit)});
        m_text += c.text;
    }
    m_bands.push_back(packed);
}

// Makes the report's bands up to `index`, as far as there are any.
bool BandedDocument::hasBand(int index) const
{
    std::vector<Band> made;
    while (size_t(index) >= m_bands.size() && m_more) {
        made.clear();
        const bool again = m_more(made);
        for (const Band &b : made)
            pack(b);
        if (!again)
            m_more = nullptr;
    }
    return size_t(index) < m_bands.size();
}

qreal BandedDocument::bodyHeight(bool firstPage) const
{
    qreal h = reportPageLayout().fullRectPoints().height() - 2 * kMargin - kHeaderHeight;
    if (!m_columns.empty())
        h -= kColumnTitleHeight + 2;
    if (firstPage)
        for (const Band &b : m_opening)
            h -= b.height;
    return h;
}

// Breaks the next page: a band never splits; a keep-with-next band moves to the next page with
// the band after it. A report without bands still has one page.
void BandedDocument::layOutPage() const
{
    const qreal room = bodyHeight(m_pages.empty());
    const int first = m_pages.empty() ? 0 : m_pages.back().second;
    qreal used = 0;
    int last = first;
    while (hasBand(last) && used + m_bands[size_t(last)].height <= room) {
        used += m_bands[size_t(last)].height;
        ++last;
    }
    // A group header never ends a page: it moves with the band it heads.
    while (hasBand(last) && last - 1 > first && m_bands[size_t(last - 1)].keepWithNext)
        --last;
    if (last == first && hasBand(first))
        ++last; // a band taller than the page still gets a page of its own
    m_pages.emplace_back(first, last);
    m_complete = !hasBand(last);
}

bool BandedDocument::layOutMore(int pages) const
{
    for (int i = 0; i < pages && !m_complete; ++i)
        layOutPage();
    return m_complete;
}

void BandedDocument::drawPacked(PageCanvas &canvas, const PackedBand &b, qreal left,
                                qreal top) const
{
    const QRectF whole(left, top, contentWidth(), b.height);
    if (b.shaded)
        canvas.fillRect(whole, QColor::fromRgba(b.shade));
    if (b.picture >= 0)
        canvas.picture(m_pictures[size_t(b.picture)], whole);
    if (b.lineAbove)
        canvas.line(QPointF(left, top), QPointF(left + contentWidth(), top), 0.5, Qt::black);
    for (quint32 i = b.firstCell; i < b.firstCell + b.cellCount; ++i) {
        const PackedCell &c = m_cells[i];
        drawText(canvas, QRectF(left + c.x, top, c.width, b.height),
                 QString::fromRawData(m_text.constData() + c.text, qsizetype(c.length)),
                 FontRole(c.font), QColor::fromRgba(c.color), Qt::Alignment(c.align), Fit(c.fit));
    }
}

void BandedDocument::drawHeader(PageCanvas &canvas, int index) const
{
    const PageHeader &h = m_header;
    const qreal left = kMargin;
    const qreal right = kMargin + contentWidth();
    drawLogo(canvas, QRectF(left, kMargin, 34, 34));
    const qreal tx = left + 42;
    const qreal tw = contentWidth() - 42 - kPageNumberWidth;
    // Until the last page is laid out the count is not known; only the preview shows such a
    // page, and paints it again once the count is known.
    const QString count = m_complete ? QString::number(pageCount()) : QString("...");
    Band top;
    top.cells = {
        {tx - left, tw,
         h.calculator ? QString("Cálculos Financeiros") : QString("Quorvila :: Finanças Pessoais"),
         h.calculator ? FontRole::Heading : FontRole::Small},
        {right - left - kPageNumberWidth, kPageNumberWidth,
         QString("Página %1/%2").arg(index + 1).arg(count), FontRole::Bold, Qt::black,
         Qt::AlignRight}};
    drawBand(canvas, top, left, kMargin);
    // The title has the whole row up to the moment of issue, and shrinks before it is cut: a
    // period that is not a whole month makes it long.
    const QString issued = issueText(h.issuedAt);
    const qreal titleWidth = contentWidth() - 42 - textWidth(issued, FontRole::Small) - 12;
    Band title;
    title.height = 18;
    title.cells = {
        {tx - left, titleWidth, h.title, FontRole::Title, Qt::black, Qt::AlignLeft, Fit::Shrink},
        {right - left - kPageNumberWidth, kPageNumberWidth, issued, FontRole::Small, Qt::black,
         Qt::AlignRight}};
    drawBand(canvas, title, left, kMargin + 12);
    if (!h.calculator) {
        Band user;
        user.cells = {{tx - left, tw, h.userLine, FontRole::Normal}};
        drawBand(canvas, user, left, kMargin + 32);
        Band city;
        city.cells = {{tx - left, tw * 0.45, h.cidadeUF, FontRole::Normal},
                      {tx - left + tw * 0.45, contentWidth() - (tx - left) - tw * 0.45, kVerse,
                       FontRole::Small, kNeutral, Qt::AlignRight}};
        drawBand(canvas, city, left, kMargin + 43);
    }
    canvas.line(QPointF(left, kMargin + kHeaderHeight - 4),
                QPointF(right, kMargin + kHeaderHeight - 4), 0.8, Qt::black);
}

qreal BandedDocument::drawColumnTitles(PageCanvas &canvas, qreal top) const
{
    if (m_columns.empty())
        return top;
    Band b;
    b.height = kColumnTitleHeight;
    b.shade = kGroupShade;
    for (const Column &c : m_columns)
        b.cells.push_back({c.x, c.width, c.title, FontRole::Bold, Qt::black, c.align, Fit::Shrink});
    drawBand(canvas, b, kMargin, top);
    return top + kColumnTitleHeight + 2;
}

bool BandedDocument::drawPage(int index, PageCanvas &canvas) const
{
    if (index < 0 || index >= pageCount())
        return true;
    drawHeader(canvas, index);
    qreal y = kMargin + kHeaderHeight;
    if (index == 0)
        for (const Band &b : m_opening) {
            drawBand(canvas, b, kMargin, y);
            y += b.height;
        }
    y = drawColumnTitles(canvas, y);
    const auto [first, last] = m_pages[size_t(index)];
    for (int i = first; i < last; ++i) {
        const PackedBand &b = m_bands[size_t(i)];
        drawPacked(canvas, b, kMargin, y);
        y += b.height;
    }
    return true;
}

void BandedDocument::paintPage(int index, QPainter &painter) const
{
    painter.save();
    PainterCanvas canvas(painter);
    drawPage(index, canvas);
    painter.restore();
}

} // namespace

// Made once: a ledger paints a hundred thousand cells.
const QFont &reportFont(FontRole role)
{
    static const std::array<QFont, 5> fonts = {
        makeFont(FontRole::Normal), makeFont(FontRole::Bold), makeFont(FontRole::Small),
        makeFont(FontRole::Heading), makeFont(FontRole::Title)};
    return fonts[size_t(role)];
}

qreal textWidth(const QString &text, FontRole role)
{
    return QFontMetricsF(reportFont(role), measuringDevice()).horizontalAdvance(text);
}

qreal figureWidth(FontRole role)
{
    return std::ceil(textWidth(kWidestFigure, role));
}

bool isFigure(const QString &text)
{
    bool digit = false;
    for (const QChar ch : text) {
        if (ch.isDigit())
            digit = true;
        else if (!QStringLiteral(".,-+%/: ").contains(ch))
            return false;
    }
    return digit;
}

// Text widths grow with the point size almost in proportion, so the first guess is close and
// only hinting costs a step or two of a quarter point.
FittedText fitText(const QString &text, const QFont &font, qreal width, Fit fit,
                   QPaintDevice *device)
{
    QPaintDevice *on = device ? device : measuringDevice();
    const qreal size = font.pointSizeF();
    const auto widthAt = [&](qreal pointSize) {
        QFont f = font;
        f.setPointSizeF(pointSize);
        return QFontMetricsF(f, on).horizontalAdvance(text);
    };
    const QFontMetricsF metrics(font, on);
    const qreal natural = metrics.horizontalAdvance(text);
    if (natural <= width)
        return {size, text};
    const bool figure = isFigure(text);
    if (!figure && fit == Fit::Elide)
        return {size, metrics.elidedText(text, Qt::ElideRight, width)};
    const qreal lowest = std::ceil(size * (figure ? 0.5 : kShrinkFloor) * 4) / 4;
    qreal s = std::max(lowest, std::floor(size * width / natural * 4) / 4);
    while (s > lowest && widthAt(s) > width)
        s -= 0.25;
    if (figure || widthAt(s) <= width)
        return {s, text};
    QFont f = font;
    f.setPointSizeF(s);
    return {s, QFontMetricsF(f, on).elidedText(text, Qt::ElideRight, width)};
}

QPageLayout reportPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(kMargin, kMargin, kMargin, kMargin), QPageLayout::Point);
}

qreal contentWidth()
{
    return reportPageLayout().fullRectPoints().width() - 2 * kMargin;
}

std::unique_ptr<Document> layOut(BandedReport report, const Progress &progress)
{
    auto doc = std::make_unique<BandedDocument>(std::move(report));
    completeLayout(*doc, progress);
    return doc;
}

std::unique_ptr<Document> layOutFirst(BandedReport report, int budgetMs, const Progress &progress)
{
    QElapsedTimer clock;
    clock.start();
    auto doc = std::make_unique<BandedDocument>(std::move(report));
    do {
        doc->layOutMore(1);
        if (progress)
            progress(doc->pageCount());
    } while (!doc->isComplete() && budgetMs > 0 && !clock.hasExpired(budgetMs));
    return doc;
}

std::vector<std::pair<int, int>> pageRanges(const Document &doc)
{
    if (const auto *d = dynamic_cast<const BandedDocument *>(&doc))
        return d->pages();
    return {};
}

} // namespace reports
