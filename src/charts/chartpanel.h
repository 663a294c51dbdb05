// The chart beside a screen's table: draws a Chart, tells its figures to a screen reader (the
// view's accessible description is describe(), the line under the chart names the category in
// hand), shows each value in a tooltip, and lets the keyboard walk the categories: ← and →
// (or ↑ and ↓) move, Enter opens a drillable category (activated), Backspace comes back (back).
// A double click on a bar or point opens it too. "Imprimir gráfico" asks the screen to print.
#pragma once

#include "chartdata.h"

#include <QWidget>

class QChartView;
class QLabel;
class QPushButton;

namespace charts {

class ChartPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ChartPanel(QWidget *parent = nullptr);

    // Draws `c` (replacing what was drawn) and puts the keyboard on its first category.
    void setChart(const Chart &c);
    const Chart &chart() const { return m_chart; }
    // The category the keyboard is on (-1 when the chart has none).
    int current() const { return m_current; }
    void setCurrent(int index);
    // Shows "&Voltar" (a drilled chart going back to its groups).
    void setBackVisible(bool visible);

    QChartView *view() const { return m_view; }
    QPushButton *printButton() const { return m_print; }
    // The text of the line under the chart.
    QString currentText() const;

signals:
    void activated(int category);
    void back();
    void printRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showCurrent();
    QString valuesText(int index) const;

    Chart m_chart;
    int m_current = -1;
    QChartView *m_view;
    QLabel *m_line;
    QPushButton *m_back;
    QPushButton *m_print;
};

} // namespace charts
