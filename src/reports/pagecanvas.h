// What a report page is drawn with: shaded rectangles, rules, paths (the logo) and single lines
// of text placed at their baseline, in points from the paper's top-left corner. The banded
// engine places everything itself and draws through this interface, so that the preview and
// the printer (PainterCanvas, over a QPainter) and the reports' own PDF writer (textpdf.h) put
// every glyph at the same point.
#pragma once

#include <QColor>
#include <QPen>
#include <QRectF>

#include <functional>

class QFont;
class QPainter;
class QPainterPath;
class QString;

namespace reports {

// A drawing only a QPainter can make (a chart), over the rectangle it is given.
using Picture = std::function<void(QPainter &, const QRectF &)>;

class PageCanvas
{
public:
    virtual ~PageCanvas() = default;

    virtual void fillRect(const QRectF &rect, const QColor &color) = 0;
    // A straight rule with square ends, as a QPen of that width draws it.
    virtual void line(const QPointF &from, const QPointF &to, qreal width, const QColor &color) = 0;
    // Fills `path` with `fill` when it is valid, then strokes it with `pen` unless its style is
    // Qt::NoPen.
    virtual void path(const QPainterPath &path, const QColor &fill, const QPen &pen) = 0;
    // One line of text with its baseline starting at `baseline`. The text holds no control
    // character; `font` is a report font, maybe at a smaller size.
    virtual void text(const QPointF &baseline, const QString &text, const QFont &font,
                      const QColor &color) = 0;
    // A text Qt must lay out itself in `box` (one holding a control character or a soft hyphen),
    // with QPainter::drawText's `flags`.
    virtual void textInBox(const QRectF &box, int flags, const QString &text, const QFont &font,
                           const QColor &color) = 0;
    // Draws `picture` over `box`.
    virtual void picture(const Picture &picture, const QRectF &box) = 0;
};

// The canvas of the screen, the printer and any QPainter: each call is the painter's own.
class PainterCanvas : public PageCanvas
{
public:
    explicit PainterCanvas(QPainter &painter) : m_painter(painter) {}

    void fillRect(const QRectF &rect, const QColor &color) override;
    void line(const QPointF &from, const QPointF &to, qreal width, const QColor &color) override;
    void path(const QPainterPath &path, const QColor &fill, const QPen &pen) override;
    void text(const QPointF &baseline, const QString &text, const QFont &font,
              const QColor &color) override;
    void textInBox(const QRectF &box, int flags, const QString &text, const QFont &font,
                   const QColor &color) override;
    void picture(const Picture &picture, const QRectF &box) override;

private:
    void usePen(const QColor &color);

    QPainter &m_painter;
};

} // namespace reports
