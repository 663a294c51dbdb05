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

// A new QChart of `c` (the caller owns it). The line series keep the category index as their x,
// and so do the bar sets of vertical bars; horizontal bars hold the categories from the last
// (the first drawn at the top), and categoryOfBar() turns a bar's index into its category.
int categoryOfBar(const Chart &c, int bar);
QChart *buildChart(const Chart &c);

// Turns the category labels of a vertical chart upright when, side by side across `width`
// (the chart's width), the widest would not fit its place (24 months in a narrow window), so no
// label is cut; level again when they fit. Horizontal bars keep theirs.
void fitCategoryLabels(QChart *chart, qreal width);

// Paints `c` into `target` (in the painter's units) as vector graphics, for printing and PDF.
void paintChart(const Chart &c, QPainter &painter, const QRectF &target);

} // namespace charts
