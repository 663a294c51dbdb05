/*
 * Draws the logo as filled and stroked paths on any PageCanvas. Every size is a fraction of the
 * box's width or height, so the logo scales with the box. The QPainter overload wraps the painter
 * in a PainterCanvas and draws the same paths.
 */
#include "logo.h"

#include "pagecanvas.h"

#include <QPainterPath>

namespace reports {

void drawLogo(PageCanvas &canvas, const QRectF &box)
{
    // The corner radius is 18% of the width: a 100-point box has 18-point corners.
    const qreal r = box.width() * 0.18;
    QPainterPath tile;
    tile.addRoundedRect(box, r, r);
    canvas.path(tile, QColor(0x43, 0x70, 0x43), Qt::NoPen);
    // A gold coin in the lower right, partly behind the initial.
    QPainterPath coin;
    coin.addEllipse(QRectF(box.left() + box.width() * 0.45, box.top() + box.height() * 0.45,
                           box.width() * 0.45, box.height() * 0.45));
    canvas.path(coin, QColor(0xE8, 0xB9, 0x2E), QPen(QColor(0xB0, 0x84, 0x10), box.width() * 0.03));
    // The initial as an outline, so no font is needed.
    const QRectF ring(box.left() + box.width() * 0.14, box.top() + box.height() * 0.12,
                      box.width() * 0.56, box.height() * 0.56);
    QPainterPath q;
    q.addEllipse(ring);
    const QPen stroke(Qt::white, box.width() * 0.09, Qt::SolidLine, Qt::RoundCap);
    // An invalid QColor leaves the ring unfilled, so only its white stroke shows.
    canvas.path(q, QColor(), stroke);
    QPainterPath tail;
    tail.moveTo(ring.center().x() + ring.width() * 0.12, ring.center().y() + ring.height() * 0.12);
    tail.lineTo(ring.right() + box.width() * 0.04, ring.bottom() + box.height() * 0.06);
    canvas.path(tail, QColor(), stroke);
}

void drawLogo(QPainter &painter, const QRectF &box)
{
    PainterCanvas canvas(painter);
    drawLogo(canvas, box);
}

} // namespace reports
