// The program's picture on the reports' page header: a green tile with a coin and the initial,
// drawn as paths so that it stays sharp on the printer and in a PDF.
#pragma once

#include <QRectF>

class QPainter;

namespace reports {

class PageCanvas;

void drawLogo(PageCanvas &canvas, const QRectF &box);
void drawLogo(QPainter &painter, const QRectF &box);

} // namespace reports
