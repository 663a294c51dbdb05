// The chart panel and the chart's printed page: the bars and lines drawn are the chart's
// figures, a screen reader is told them, the keyboard walks and drills the categories, and the
// page written as PDF carries the title, the period, the axis amounts and every figure. The print
// options offer "Incluir gráfico" only for a report that has a chart, and the chart comes first.
#include <charts/chartdraw.h>
#include <charts/chartpanel.h>
#include <charts/chartreport.h>
#include <reports/document.h>
#include <reports/optionsdialog.h>
#include <reports/pdfwriter.h>
#include <testsupport/pdfread.h>

#include <QAbstractBarSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QLineSeries>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Shares of 1600 / 2502.5 give 63,9% for Moradia. The drillable flags decide which categories emit
// activated when chosen; Transporte is not drillable, so it emits nothing.
charts::Chart expenses()
{
    charts::Chart c;
    c.title = "Despesas por conta";
    c.period = "Fevereiro/2007";
    c.kind = charts::Kind::HorizontalBars;
    c.shares = true;
    c.categories = {"Moradia", "Alimentação", "Transporte"};
    c.series = {{"Despesas", charts::Tone::Expense, {1600, 812.5, 90}, false, {}}};
    c.drillable = {true, true, false};
    return c;
}

// Two bar series and two line series, since the fourth field is true for the last two. The last
// vector marks Despesas' February bar as selected.
charts::Chart year()
{
    charts::Chart c;
    c.title = "O ano mês a mês";
    c.period = "Ano 2026";
    c.kind = charts::Kind::Bars;
    c.categories = {"Jan/26", "Fev/26", "Mar/26"};
    c.series = {
        {"Receitas", charts::Tone::Income, {5000, 5100, 4900}, false, {}},
        {"Despesas", charts::Tone::Expense, {4200, 5600, 3000}, false, {false, true, false}},
        {"Resultado", charts::Tone::Result, {800, -500, 1900}, true, {}},
        {"Resultado 2025", charts::Tone::Previous, {300, 200, -100}, true, {}}};
    return c;
}

} // namespace

class ChartsTest : public QObject
{
    Q_OBJECT
private slots:
    void drawsTheChartsFigures();
    void screenReaderAndKeyboard();
    void labelsStandUprightWhenTheyDoNotFit();
    void pageAsPdfCarriesTheFigures();
    void optionsOfferTheChartFirst();
};

void ChartsTest::drawsTheChartsFigures()
{
    const charts::Chart c = year();
    // buildChart hands over a QChart that the test owns, so unique_ptr deletes it at scope end.
    std::unique_ptr<QChart> chart(charts::buildChart(c));
    QVector<qreal> income, spent;
    QList<QPointF> result, previous;
    // The bar series must carry exactly the two bar sets, each in its tone's colour, with only the
    // flagged bar selected. The line series are told apart by name.
    for (QAbstractSeries *s : chart->series()) {
        if (auto *bars = qobject_cast<QAbstractBarSeries *>(s)) {
            QCOMPARE(bars->count(), 2);
            QBarSet *in = bars->barSets()[0], *out = bars->barSets()[1];
            QCOMPARE(in->label(), QString("Receitas"));
            QCOMPARE(in->color(), charts::toneColor(charts::Tone::Income));
            QCOMPARE(out->color(), charts::toneColor(charts::Tone::Expense));
            for (int i = 0; i < in->count(); ++i) {
                income << in->at(i);
                spent << out->at(i);
            }
            QVERIFY(out->isBarSelected(1));
            QVERIFY(!out->isBarSelected(0));
        } else if (auto *line = qobject_cast<QLineSeries *>(s)) {
            (line->name() == "Resultado" ? result : previous) = line->points();
            if (line->name() != "Resultado")
                QCOMPARE(line->pen().style(), Qt::DashLine);
        }
    }
    QCOMPARE(income, (QVector<qreal>{5000, 5100, 4900}));
    QCOMPARE(spent, (QVector<qreal>{4200, 5600, 3000}));
    QCOMPARE(result, (QList<QPointF>{{0, 800}, {1, -500}, {2, 1900}}));
    QCOMPARE(previous, (QList<QPointF>{{0, 300}, {1, 200}, {2, -100}}));
    QVERIFY(chart->legend()->isVisible());
    QCOMPARE(chart->title(), QString("O ano mês a mês — Ano 2026"));

    // One series: no legend; the value axis reads in reais.
    std::unique_ptr<QChart> single(charts::buildChart(expenses()));
    QVERIFY(!single->legend()->isVisible());
    // Keeps the labels of the value axis, a QCategoryAxis, which must read like axisMoney output;
    // the bars go up to 1600, so "R$ 1 mil" is expected among them.
    QStringList axisLabels;
    for (QAbstractAxis *a : single->axes())
        if (auto *cat = qobject_cast<QCategoryAxis *>(a))
            axisLabels = cat->categoriesLabels();
    QVERIFY2(axisLabels.contains("R$ 1 mil"), qPrintable(axisLabels.join('|')));

    // Horizontal bars: the first category (the largest) is drawn at the top, which is the last
    // bar of the set, and a bar's index leads back to its category.
    QVector<qreal> fromBottom;
    QStringList namesFromBottom;
    for (QAbstractSeries *s : single->series())
        if (auto *bars = qobject_cast<QAbstractBarSeries *>(s))
            for (int i = 0; i < bars->barSets()[0]->count(); ++i)
                fromBottom << bars->barSets()[0]->at(i);
    for (QAbstractAxis *a : single->axes())
        if (auto *cat = qobject_cast<QBarCategoryAxis *>(a))
            namesFromBottom = cat->categories();
    // The figures come back reversed from the Chart's order, so the largest bar is drawn last, at
    // the top.
    QCOMPARE(fromBottom, (QVector<qreal>{90, 812.5, 1600}));
    QCOMPARE(namesFromBottom.size(), 3);
    QVERIFY(namesFromBottom.last().startsWith("Moradia"));
    // With three horizontal categories, bar 0 maps to category 2 and bar 2 to category 0; on
    // vertical bars the index maps straight through, so bar 1 is category 1.
    QCOMPARE(charts::categoryOfBar(expenses(), 0), 2);
    QCOMPARE(charts::categoryOfBar(expenses(), 2), 0);
    QCOMPARE(charts::categoryOfBar(year(), 1), 1);
}

void ChartsTest::screenReaderAndKeyboard()
{
    charts::ChartPanel panel;
    panel.resize(700, 420);
    panel.show();
    // The panel is shown and its window exposed first, so that focus and the simulated key presses
    // can reach the view.
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    const charts::Chart c = expenses();
    panel.setChart(c);
    // The screen reader gets the whole describe text as the description, and only the title,
    // without the period, as the name.
    QCOMPARE(panel.view()->accessibleDescription(), charts::describe(c));
    QCOMPARE(panel.view()->accessibleName(), QString("Despesas por conta"));
    QCOMPARE(panel.current(), 0);
    QVERIFY2(panel.currentText().startsWith("Moradia — 1.600,00 (63,9%)"),
             qPrintable(panel.currentText()));

    QSignalSpy activated(&panel, &charts::ChartPanel::activated);
    panel.view()->setFocus();
    QTest::keyClick(panel.view(), Qt::Key_Right);
    QCOMPARE(panel.current(), 1);
    // Return on a drillable category emits activated once, carrying that category's index.
    QTest::keyClick(panel.view(), Qt::Key_Return);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.at(0).at(0).toInt(), 1);
    QTest::keyClick(panel.view(), Qt::Key_End);
    QCOMPARE(panel.current(), 2);
    // End jumps to the last category. Return there emits nothing because Transporte is not
    // drillable, so the count stays at 1.
    QTest::keyClick(panel.view(), Qt::Key_Return); // Transporte opens nothing
    QCOMPARE(activated.count(), 1);
    QTest::keyClick(panel.view(), Qt::Key_Right); // past the last stays there
    QCOMPARE(panel.current(), 2);

    QSignalSpy back(&panel, &charts::ChartPanel::back);
    // Backspace emits back only after setBackVisible(true).
    QTest::keyClick(panel.view(), Qt::Key_Backspace); // no way back from the groups
    QCOMPARE(back.count(), 0);
    panel.setBackVisible(true);
    QTest::keyClick(panel.view(), Qt::Key_Backspace);
    QCOMPARE(back.count(), 1);

    // An empty chart says so.
    charts::Chart none = c;
    // All figures zero makes the chart empty, and the current text becomes the empty-period
    // message.
    none.series[0].values = {0, 0, 0};
    panel.setChart(none);
    QCOMPARE(panel.currentText(), QString("Nenhum valor no período."));
}

// Twenty-four months in a narrow panel would cut every label to "..."; upright they are whole.
void ChartsTest::labelsStandUprightWhenTheyDoNotFit()
{
    charts::Chart c;
    c.title = "Evolução do Patrimônio";
    c.kind = charts::Kind::Lines;
    std::vector<double> values;
    for (int m = 0; m < 24; ++m) {
        c.categories << QDate(2025, 1, 1).addMonths(m).toString("MMM/yy");
        values.push_back(1000.0 * m);
    }
    c.series = {{"Patrimônio", charts::Tone::Worth, values, false, {}}};
    charts::ChartPanel panel;
    panel.resize(620, 400);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    panel.setChart(c);
    // Returns 1 when there is no horizontal QBarCategoryAxis, so a missing axis fails both the -90
    // and the 0 checks.
    const auto angle = [&panel] {
        auto *axis =
            qobject_cast<QBarCategoryAxis *>(panel.view()->chart()->axes(Qt::Horizontal).value(0));
        return axis ? axis->labelsAngle() : 1;
    };
    // At 620 pixels the 24 labels do not fit side by side, so they stand upright at -90 degrees.
    QCOMPARE(angle(), -90);
    panel.resize(2400, 400); // room for every label side by side
    // The layout follows the resize through the event loop, so QTRY_COMPARE retries until the
    // angle settles.
    QTRY_COMPARE(angle(), 0);
    c.categories = c.categories.mid(0, 3);
    c.series[0].values.resize(3);
    panel.resize(620, 400);
    panel.setChart(c);
    // Three categories fit even at 620 pixels, so the labels lie flat after setChart.
    QCOMPARE(angle(), 0);
}

void ChartsTest::pageAsPdfCarriesTheFigures()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("grafico.pdf");
    reports::PageHeader header;
    header.userLine = "0001  Maria";
    header.issuedAt = QDateTime(QDate(2026, 12, 13), QTime(10, 0));
    // chartPages returns a callable; calling it with a Progress builds the document. The chart
    // fits on one page, and the document's title is the chart title without the period.
    const auto doc = charts::chartPages(year(), header, "Mês")(reports::Progress());
    QCOMPARE(doc->pageCount(), 1);
    QCOMPARE(doc->title(), QString("O ano mês a mês"));
    reports::writePdf(*doc, path);
    // The text read back from the written PDF must hold the title, the period line, the user from
    // the header, the caption, series names, Brazilian-formatted figures including a negative one,
    // an axis amount and a category.
    const QString text = testsupport::pdfFileText(path);
    for (const char *expected :
         {"O ano mês a mês", "Período: Ano 2026", "Maria", "Mês", "Receitas", "Resultado 2025",
          "5.100,00", "-500,00", "1.900,00", "R$ 6 mil", "Jan/26"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
}

void ChartsTest::optionsOfferTheChartFirst()
{
    QPrinter printer;
    reports::OptionsDialog plain(printer);
    // A dialog that is not offered a chart hides the "CheckChart" box and reports includeChart as
    // false.
    QVERIFY(plain.findChild<QCheckBox *>("CheckChart")->isHidden());
    QVERIFY(!plain.options().includeChart);

    reports::OptionsDialog offered(printer);
    offered.offerChart(true);
    auto *box = offered.findChild<QCheckBox *>("CheckChart");
    QVERIFY(!box->isHidden());
    // The & marks the keyboard mnemonic on "r".
    QCOMPARE(box->text(), QString("Incluir g&ráfico"));
    QVERIFY(!offered.options().includeChart); // off until ticked
    box->setChecked(true);
    QVERIFY(offered.options().includeChart);

    const auto chart = charts::chartPages(expenses(), reports::PageHeader(), "Conta");
    auto report = charts::chartPages(year(), reports::PageHeader(), "Mês")(reports::Progress());
    // The chart's document goes first and the report's second. The joined document has two pages
    // and takes the report's title, and the PDF keeps the chart on the first page.
    const auto both = reports::joined(chart(reports::Progress()), std::move(report));
    QCOMPARE(both->pageCount(), 2);
    QCOMPARE(both->title(), QString("O ano mês a mês"));
    QTemporaryDir dir;
    reports::writePdf(*both, dir.filePath("dois.pdf"));
    const QStringList pages = testsupport::pdfFilePages(dir.filePath("dois.pdf"));
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages[0].contains("Despesas por conta"));
    QVERIFY(pages[1].contains("O ano mês a mês"));
}

QTEST_MAIN(ChartsTest)
#include "tst_charts.moc"
