// Children follow their container's extra room by the shares they were given, and sit exactly at
// their first places at the first size and below it.
#include <base/anchors.h>

#include <QHBoxLayout>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QWidget>

using base::Anchors;
using base::Follow;

class AnchorsTest : public QObject
{
    Q_OBJECT
private slots:
    void place_data();
    void place();
    void containerResized();
    void deletedChildIsSkipped();
    void columnGrowsWithItsView();
    void columnGrowsWithItsWindow_data();
    void columnGrowsWithItsWindow();
};

Q_DECLARE_METATYPE(Follow)

void AnchorsTest::place_data()
{
    QTest::addColumn<Follow>("follow");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("expected");
    const QSize first(100, 100);
    // The child sits at (10, 20) 30 × 40 for a 100 × 100 container.
    QTest::newRow("first size") << base::kFill << first << QRect(10, 20, 30, 40);
    QTest::newRow("smaller keeps first") << base::kFill << QSize(50, 60) << QRect(10, 20, 30, 40);
    QTest::newRow("fill") << base::kFill << QSize(150, 130) << QRect(10, 20, 80, 70);
    QTest::newRow("stay") << Follow{} << QSize(150, 130) << QRect(10, 20, 30, 40);
    QTest::newRow("to right") << base::kToRight << QSize(150, 130) << QRect(60, 20, 30, 40);
    QTest::newRow("to bottom") << base::kToBottom << QSize(150, 130) << QRect(10, 50, 30, 40);
    QTest::newRow("bottom, full width")
        << base::kBottomFillWidth << QSize(150, 130) << QRect(10, 50, 80, 40);
    QTest::newRow("half width") << Follow{0, 0.5, 0, 0} << QSize(151, 100) << QRect(10, 20, 56, 40);
    QTest::newRow("second half") << Follow{0.5, 0.5, 0, 0} << QSize(151, 100)
                                 << QRect(36, 20, 55, 40);
}

void AnchorsTest::place()
{
    QFETCH(Follow, follow);
    QFETCH(QSize, size);
    QFETCH(QRect, expected);
    QCOMPARE(base::followedPlace(QRect(10, 20, 30, 40), follow, QSize(100, 100), size), expected);
}

void AnchorsTest::containerResized()
{
    QWidget container;
    container.resize(200, 100);
    auto *left = new QWidget(&container);
    left->setGeometry(0, 0, 100, 80);
    auto *right = new QWidget(&container);
    right->setGeometry(100, 0, 100, 80);
    auto *button = new QWidget(&container);
    button->setGeometry(150, 80, 50, 20);
    auto *fixed = new QWidget(&container);
    fixed->setGeometry(0, 80, 40, 20);
    Anchors anchors(&container, container.size());
    anchors.follow(left, {0, 0.5, 0, 1}).follow(right, {0.5, 0.5, 0, 1});
    anchors.follow(button, base::kToBottomRight);
    container.show(); // a hidden widget has its resize events when it is shown

    container.resize(301, 250);
    QCOMPARE(left->geometry(), QRect(0, 0, 151, 230));
    QCOMPARE(right->geometry(), QRect(151, 0, 150, 230)); // the two still share their border
    QCOMPARE(button->geometry(), QRect(251, 230, 50, 20));
    QCOMPARE(fixed->geometry(), QRect(0, 80, 40, 20));

    container.resize(200, 100);
    QCOMPARE(left->geometry(), QRect(0, 0, 100, 80));
    QCOMPARE(right->geometry(), QRect(100, 0, 100, 80));
    QCOMPARE(button->geometry(), QRect(150, 80, 50, 20));

    // A new first place for a child the screen moves itself.
    anchors.follow(button, base::kToBottomRight, QRect(0, 80, 50, 20));
    container.resize(250, 100);
    QCOMPARE(button->geometry(), QRect(50, 80, 50, 20));
}

void AnchorsTest::deletedChildIsSkipped()
{
    QWidget container;
    container.resize(100, 100);
    auto *child = new QWidget(&container);
    child->setGeometry(0, 0, 10, 10);
    auto *other = new QWidget(&container);
    other->setGeometry(0, 0, 10, 10);
    Anchors anchors(&container, container.size());
    anchors.follow(child, base::kFill).follow(other, base::kFill);
    container.show();
    delete child;
    container.resize(200, 200);
    QCOMPARE(other->size(), QSize(110, 110));
}

void AnchorsTest::columnGrowsWithItsView()
{
    QStandardItemModel model(3, 3);
    QTableView view;
    view.setModel(&model);
    view.resize(300, 200);
    view.setColumnWidth(1, 100);
    base::growColumnWithView(&view, 1);
    view.show();
    view.resize(420, 200);
    QCOMPARE(view.columnWidth(1), 220);
    // A width the user gives it is its own at every size.
    view.setColumnWidth(1, 250);
    view.resize(300, 200);
    QCOMPARE(view.columnWidth(1), 130);
    view.resize(500, 300);
    QCOMPARE(view.columnWidth(1), 330);
}

void AnchorsTest::columnGrowsWithItsWindow_data()
{
    QTest::addColumn<int>("opensWider"); // the window opens this much wider than its least size
    QTest::newRow("opens at its first size") << 0;
    QTest::newRow("opens at a kept larger size") << 150;
}

// A grid placed by its window's layout: the column takes what the window gains over its least
// size, however wide the window opens.
void AnchorsTest::columnGrowsWithItsWindow()
{
    QFETCH(int, opensWider);
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    auto *view = new QTableView;
    auto *side = new QWidget;
    side->setFixedWidth(120);
    layout->addWidget(view, 1);
    layout->addWidget(side);
    QStandardItemModel model(3, 3);
    view->setModel(&model);
    view->setColumnWidth(1, 100);
    window.setMinimumSize(500, 300);
    window.resize(500 + opensWider, 300);
    base::growColumnWithWindow(view, 1);
    window.show();
    QTRY_COMPARE(view->columnWidth(1), 100 + opensWider);
    window.resize(700, 300);
    QTRY_COMPARE(view->columnWidth(1), 300);
    window.resize(500, 300);
    QTRY_COMPARE(view->columnWidth(1), 100);
}

QTEST_MAIN(AnchorsTest)
#include "tst_anchors.moc"
