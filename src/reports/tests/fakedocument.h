// A laid-out report for the output tests: each page paints its number, three lines of text and a
// square whose colour tells the page, and the document remembers which pages were painted. It
// paints only through a QPainter (so its PDF comes from QPdfWriter) unless made with
// Drawing::Canvas, when it also draws the same page on a canvas (the reports' own PDF writer).
#pragma once

#include <reports/document.h>
#include <reports/pagecanvas.h>

#include <QColor>
#include <QFont>
#include <QPageSize>
#include <QPainter>

#include <set>

namespace testsupport {

class FakeDocument : public reports::Document
{
public:
    // Where each page paints its colour square, in points from the paper's corner.
    static constexpr QRectF kMarker{400, 100, 100, 100};

    enum class Drawing { PainterOnly, Canvas };

    explicit FakeDocument(int pages, const QString &title = "Relatório de Teste",
                          Drawing drawing = Drawing::PainterOnly)
        : m_pages(pages), m_title(title), m_drawing(drawing)
    {
    }

    static QColor markerColor(int index) { return QColor::fromHsv((index * 47) % 360, 255, 220); }

    QPageLayout pageLayout() const override
    {
        return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                           QMarginsF(36, 36, 36, 36), QPageLayout::Point);
    }
    int pageCount() const override { return m_pages; }
    QString title() const override { return m_title; }
    void paintPage(int index, QPainter &painter) const override
    {
        reports::PainterCanvas canvas(painter);
        draw(index, canvas);
    }
    bool drawPage(int index, reports::PageCanvas &canvas) const override
    {
        if (m_drawing == Drawing::PainterOnly)
            return false;
        draw(index, canvas);
        return true;
    }

    mutable std::set<int> painted;

private:
    void draw(int index, reports::PageCanvas &canvas) const
    {
        painted.insert(index);
        QFont font("DejaVu Sans");
        font.setPointSizeF(14);
        canvas.text(QPointF(72, 72), QString("Página %1").arg(index + 1), font, Qt::black);
        font.setPointSizeF(10);
        for (int line = 1; line <= 3; ++line)
            canvas.text(QPointF(72, 100 + 14 * line),
                        QString("Linha %1 da página %2").arg(line).arg(index + 1), font, Qt::black);
        canvas.fillRect(kMarker, markerColor(index));
    }

    int m_pages;
    QString m_title;
    Drawing m_drawing;
};

} // namespace testsupport
