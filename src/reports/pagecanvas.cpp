#include "pagecanvas.h"

#include <QPainter>
#include <QPainterPath>

namespace reports {

void PainterCanvas::fillRect(const QRectF &rect, const QColor &color)
{
    m_painter.fillRect(rect, color);
}

void PainterCanvas::line(const QPointF &from, const QPointF &to, qreal width, const QColor &color)
{
    m_painter.setPen(QPen(color, width));
    m_painter.drawLine(from, to);
}

void PainterCanvas::path(const QPainterPath &path, const QColor &fill, const QPen &pen)
{
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setPen(pen);
    m_painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush());
    m_painter.drawPath(path);
    m_painter.restore();
}

// Text takes only the pen's colour and most texts keep the font and colour of the one before,
// so neither is set again when it did not change.
void PainterCanvas::usePen(const QColor &color)
{
    if (m_painter.pen().color() != color || m_painter.pen().style() == Qt::NoPen)
        m_painter.setPen(color);
}

void PainterCanvas::text(const QPointF &baseline, const QString &text, const QFont &font,
                         const QColor &color)
{
    usePen(color);
    if (m_painter.font() != font)
        m_painter.setFont(font);
    m_painter.drawText(baseline, text);
}

void PainterCanvas::textInBox(const QRectF &box, int flags, const QString &text, const QFont &font,
                              const QColor &color)
{
    usePen(color);
    m_painter.setFont(font);
    m_painter.drawText(box, flags, text);
}

void PainterCanvas::picture(const Picture &picture, const QRectF &box)
{
    m_painter.save();
    picture(m_painter, box);
    m_painter.restore();
}

} // namespace reports
