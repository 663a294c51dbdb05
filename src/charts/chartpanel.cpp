/*
 * Ties a built QChart to the panel's keyboard, tooltips and accessibility. setChart keeps a copy
 * of the Chart in m_chart, and every handler (hover, double click, key) looks the figures up there
 * by category index, going through categoryOfBar for bars. m_current is the category the keyboard
 * is on, and setCurrent and showCurrent keep the line under the chart and its accessible name in
 * step with it. Key presses on the view reach eventFilter first, which takes the navigation keys
 * and passes the rest on.
 */
#include "chartpanel.h"

#include "chartdraw.h"

#include <base/format.h>
#include <base/money.h>

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>

namespace charts {

ChartPanel::ChartPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName("ChartPanel");
    m_view = new QChartView(this);
    m_view->setObjectName("ChartView");
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setFocusPolicy(Qt::StrongFocus);
    // Lets eventFilter see the view's key presses before the view handles them.
    m_view->installEventFilter(this);
    m_line = new QLabel(this);
    m_line->setObjectName("ChartLine");
    m_line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_back = new QPushButton("&Voltar", this);
    m_back->setObjectName("BtChartBack");
    // Stays hidden until a drilled chart calls setBackVisible; eventFilter checks this visibility
    // before Backspace emits back.
    m_back->hide();
    m_print = new QPushButton("Imprimir &gráfico", this);
    m_print->setObjectName("BtChartPrint");
    connect(m_back, &QPushButton::clicked, this, &ChartPanel::back);
    connect(m_print, &QPushButton::clicked, this, &ChartPanel::printRequested);

    auto *row = new QHBoxLayout;
    row->addWidget(m_line, 1);
    row->addWidget(m_back);
    row->addWidget(m_print);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view, 1);
    layout->addLayout(row);
    // Focus given to the panel goes to the view, where the filter listens.
    setFocusProxy(m_view);
}

void ChartPanel::setChart(const Chart &c)
{
    // The handlers connected below read m_chart when they fire, so it must hold this chart.
    m_chart = c;
    QChart *chart = buildChart(c);
    for (QAbstractSeries *s : chart->series()) {
        if (auto *bars = qobject_cast<QAbstractBarSeries *>(s)) {
            for (QBarSet *set : bars->barSets()) {
                // Qt reports the bar's index in the bar set's order, which for horizontal bars
                // runs from the last category; categoryOfBar maps it back.
                connect(set, &QBarSet::hovered, this, [this, set](bool on, int bar) {
                    if (on)
                        QToolTip::showText(QCursor::pos(),
                                           set->label() + "\n" +
                                               valuesText(categoryOfBar(m_chart, bar)));
                    else
                        QToolTip::hideText();
                });
                // A double click moves the keyboard to the bar's category and emits activated only
                // when that category is drillable.
                connect(set, &QBarSet::doubleClicked, this, [this](int bar) {
                    const int index = categoryOfBar(m_chart, bar);
                    setCurrent(index);
                    if (size_t(index) < m_chart.drillable.size() &&
                        m_chart.drillable[size_t(index)])
                        emit activated(index);
                });
            }
        } else if (auto *line = qobject_cast<QLineSeries *>(s)) {
            connect(line, &QLineSeries::hovered, this, [this](const QPointF &p, bool on) {
                // A line point's x is its category index, rounded back to an integer.
                if (on)
                    QToolTip::showText(QCursor::pos(), valuesText(int(std::lround(p.x()))));
                else
                    QToolTip::hideText();
            });
        }
    }
    // QChartView::setChart gives up ownership of the previous chart, so it is deleted here once
    // replaced.
    QChart *old = m_view->chart();
    m_view->setChart(chart);
    delete old;
    // Fitted to the view's width now; resizeEvent fits again whenever the panel is resized.
    fitCategoryLabels(chart, m_view->width());
    const QString text = describe(c);
    m_view->setAccessibleName(c.title);
    m_view->setAccessibleDescription(text);
    setAccessibleName(c.title);
    setAccessibleDescription(text);
    // The keyboard starts on the first category, or on -1 when there are none.
    m_current = c.categories.isEmpty() ? -1 : 0;
    showCurrent();
}

void ChartPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // There is no chart before the first setChart.
    if (m_view->chart())
        fitCategoryLabels(m_view->chart(), m_view->width());
}

void ChartPanel::setCurrent(int index)
{
    // Moves out of range are ignored, so ← on the first category or → on the last leaves the
    // keyboard where it is.
    if (index < 0 || index >= m_chart.categories.size())
        return;
    m_current = index;
    showCurrent();
}

void ChartPanel::setBackVisible(bool visible)
{
    m_back->setVisible(visible);
}

QString ChartPanel::valuesText(int index) const
{
    // Empty for -1 or for any index past the categories.
    if (index < 0 || index >= m_chart.categories.size())
        return QString();
    QStringList parts;
    // Series shorter than the categories are left out, as in describe().
    for (const Series &s : m_chart.series)
        if (size_t(index) < s.values.size())
            parts << (m_chart.series.size() > 1 ? s.name + ": " : QString()) +
                         base::formatMoney(base::Money::fromDouble(s.values[size_t(index)]));
    QString text = m_chart.categories[index] + " — " + parts.join("; ");
    if (m_chart.shares && !m_chart.series.empty())
        text +=
            " (" + shareText(m_chart.series.front().values[size_t(index)], m_chart.total()) + ")";
    return text;
}

QString ChartPanel::currentText() const
{
    return m_line->text();
}

void ChartPanel::showCurrent()
{
    // An empty chart shows the fixed message whatever m_current is; otherwise an m_current of -1
    // gives an empty line.
    QString text = m_chart.empty() ? QString("Nenhum valor no período.") : valuesText(m_current);
    // An m_current of -1 turns into a huge size_t and fails the check; the Enter hint shows only
    // where Enter in eventFilter would act.
    if (!m_chart.empty() && size_t(m_current) < m_chart.drillable.size() &&
        m_chart.drillable[size_t(m_current)])
        text += "  [Enter: detalhar]";
    m_line->setText(text);
    m_line->setAccessibleName(text);
}

bool ChartPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the view are handled; everything else goes to the base filter.
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            setCurrent(m_current - 1);
            return true;
        case Qt::Key_Right:
        case Qt::Key_Down:
            setCurrent(m_current + 1);
            return true;
        case Qt::Key_Home:
            setCurrent(0);
            return true;
        case Qt::Key_End:
            // With no categories this is -1, which setCurrent ignores.
            setCurrent(int(m_chart.categories.size()) - 1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter on a category that is not drillable is not consumed and goes on to the base
            // filter.
            if (size_t(m_current) < m_chart.drillable.size() &&
                m_chart.drillable[size_t(m_current)]) {
                emit activated(m_current);
                return true;
            }
            break;
        case Qt::Key_Backspace:
            // Backspace acts only while the back button is shown.
            if (m_back->isVisible()) {
                emit back();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace charts
