#include "chartdraw.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <memory>

namespace charts {

QColor toneColor(Tone tone)
{
    switch (tone) {
    case Tone::Income:
        return QColor(0, 0, 192);
    case Tone::Expense:
        return QColor(192, 0, 0);
    case Tone::Result:
        return QColor(32, 32, 32);
    case Tone::Previous:
        return QColor(128, 128, 128);
    case Tone::Budget:
        return QColor(170, 170, 170);
    case Tone::Worth:
        return QColor(0, 64, 128);
    }
    return Qt::black;
}

namespace {

// The value axis: Brazilian amounts at "nice" ticks through zero.
QCategoryAxis *moneyAxis(const Chart &c)
{
    double low = 0, high = 0;
    for (const Series &s : c.series)
        for (double v : s.values) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    const std::vector<double> ticks = axisTicks(low, high);
    auto *axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setStartValue(ticks.front());
    QStringList used;
    for (double t : ticks) {
        QString label = axisMoney(t);
        while (used.contains(label)) // the axis keys its ticks by their text
            label += ' ';
        used << label;
        axis->append(label, t);
    }
    axis->setRange(ticks.front(), ticks.back());
    axis->setGridLineVisible(true);
    return axis;
}

QStringList labels(const Chart &c)
{
    QStringList out;
    for (int i = 0; i < c.categories.size(); ++i)
        out << categoryLabel(c, i);
    return out;
}

} // namespace

int categoryOfBar(const Chart &c, int bar)
{
    return c.kind == Kind::HorizontalBars ? int(c.categories.size()) - 1 - bar : bar;
}

QChart *buildChart(const Chart &c)
{
    auto *chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    // The last label of the bottom axis is centred on the plot's right edge: room for its half.
    QMargins margins = chart->margins();
    margins.setRight(margins.right() + 28);
    chart->setMargins(margins);
    chart->setTitle(c.period.isEmpty() ? c.title : c.title + " — " + c.period);
    QFont titleFont = chart->titleFont();
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);
    chart->legend()->setVisible(c.needsLegend());
    chart->legend()->setAlignment(Qt::AlignBottom);

    // Horizontal bars run from the bottom up, and Qt 6.4 draws no reversed category axis under
    // bars: the categories go in from the last, so the first (the largest) is drawn at the top.
    const bool horizontal = c.kind == Kind::HorizontalBars;
    auto *categoryAxis = new QBarCategoryAxis;
    QStringList names = labels(c);
    if (horizontal)
        std::reverse(names.begin(), names.end());
    categoryAxis->append(names);
    QCategoryAxis *valueAxis = moneyAxis(c);
    chart->addAxis(categoryAxis, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(valueAxis, horizontal ? Qt::AlignBottom : Qt::AlignLeft);

    QAbstractBarSeries *bars = nullptr;
    for (const Series &s : c.series) {
        const QColor colour = toneColor(s.tone);
        if (c.kind == Kind::Lines || s.asLine) {
            auto *line = new QLineSeries;
            line->setName(s.name);
            QPen pen(colour, 2);
            if (s.tone == Tone::Previous)
                pen.setStyle(Qt::DashLine);
            line->setPen(pen);
            line->setPointsVisible(c.categories.size() <= 24);
            for (size_t i = 0; i < s.values.size(); ++i)
                line->append(double(i), s.values[i]);
            chart->addSeries(line);
            line->attachAxis(categoryAxis);
            line->attachAxis(valueAxis);
            continue;
        }
        if (!bars) {
            bars = horizontal ? static_cast<QAbstractBarSeries *>(new QHorizontalBarSeries)
                              : static_cast<QAbstractBarSeries *>(new QBarSeries);
            chart->addSeries(bars);
        }
        auto *set = new QBarSet(s.name);
        set->setColor(colour);
        set->setBorderColor(colour.darker(120));
        set->setSelectedColor(toneColor(Tone::Expense));
        for (int bar = 0; bar < int(s.values.size()); ++bar)
            set->append(s.values[size_t(categoryOfBar(c, bar))]);
        for (int bar = 0; bar < int(s.values.size()); ++bar) {
            const size_t i = size_t(categoryOfBar(c, bar));
            if (i < s.marked.size() && s.marked[i])
                set->selectBar(bar);
        }
        bars->append(set);
    }
    if (bars) {
        bars->attachAxis(categoryAxis);
        bars->attachAxis(valueAxis);
    }
    return chart;
}

void fitCategoryLabels(QChart *chart, qreal width)
{
    for (QAbstractAxis *a : chart->axes(Qt::Horizontal)) {
        auto *axis = qobject_cast<QBarCategoryAxis *>(a);
        if (!axis || axis->count() == 0)
            continue;
        const QFontMetricsF metrics(axis->labelsFont());
        qreal widest = 0;
        for (const QString &label : axis->categories())
            widest = std::max(widest, metrics.horizontalAdvance(label));
        // The value axis' labels and the margins take about 110 pixels of the width.
        const qreal place = (width - 110) / axis->count();
        axis->setLabelsAngle(place < widest + 8 ? -90 : 0);
    }
}

void paintChart(const Chart &c, QPainter &painter, const QRectF &target)
{
    // Laid out at the screen's 96 pixels per inch over a target in points, so the chart's fonts
    // keep the proportions they have on the screen; but never narrower than a chart window, where
    // twelve months' labels ("Jan/26") would be elided: a narrow page gets smaller fonts instead.
    constexpr qreal kPixelsPerPoint = 96.0 / 72.0;
    constexpr qreal kLeastWidth = 900;
    const qreal scale = std::max(kPixelsPerPoint, kLeastWidth / std::max<qreal>(target.width(), 1));
    const QRectF source(0, 0, target.width() * scale, target.height() * scale);
    QGraphicsScene scene;
    QChart *chart = buildChart(c);
    scene.addItem(chart); // the scene owns it now
    chart->setGeometry(source);
    fitCategoryLabels(chart, source.width());
    chart->setBackgroundVisible(false);
    chart->setDropShadowEnabled(false);
    scene.setSceneRect(source);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, target, source);
    painter.restore();
}

} // namespace charts
