// Draws a Chart with Qt Charts, the same way on the screen and on a printed page: the program's
// colours by tone, Brazilian amounts on the value axis, a legend only where there is more than
// one series, no animation.
#pragma once

#include "chartdata.h"

#include <QColor>
#include <QRectF>

class QChart;
class QPainter;

namespace charts {

QColor toneColor(Tone tone);

// A new QChart of `c` (the caller owns it). The bar sets and line series keep the category index
// as their x, so a point's index is its category.
QChart *buildChart(const Chart &c);

// Paints `c` into `target` (in the painter's units) as vector graphics, for printing and PDF.
void paintChart(const Chart &c, QPainter &painter, const QRectF &target);

} // namespace charts
