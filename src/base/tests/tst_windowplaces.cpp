// Windows made resizable come back at the place, size and state the user left them in, per the
// installed store; a place off every screen is not used; grids keep the column widths a user set.
#include <base/anchors.h>
#include <base/windowplaces.h>

#include <QDialog>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWidget>

// The tests share one store whose text lives in m_kept, so a test can seed what an earlier run
// kept and then read back what a window wrote.
class WindowPlacesTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void keptText();
    void onScreen_data();
    void onScreen();
    void windowComesBack();
    void maximisedComesBack();
    void neverSmallerThanFirstSize();
    void placeOffEveryScreen();
    void withoutStoreNothingIsKept();
    void columnWidths();
    void growingColumnKeptAtItsFirstWidth();

private:
    // The text the installed store reads and writes; a test sets it beforehand to stand for places
    // kept by an earlier run.
    QString m_kept;
};

// Runs before each test: empties the text and installs a store whose reader returns m_kept and
// whose writer replaces it, so no test sees another's places.
void WindowPlacesTest::init()
{
    m_kept.clear();
    base::setPlaceStore({[this] { return m_kept; },
                         [this](const QString &t) {
                             m_kept = t;
                         }});
}

void WindowPlacesTest::cleanup()
{
    // Installs an empty store after each test, so the lambdas capturing this are not left
    // installed.
    base::setPlaceStore({});
}

void WindowPlacesTest::keptText()
{
    // Kept text is lines of name=value; a place is x,y,width,height and a last 0 or 1 for
    // maximised.
    QString kept = "CSV=/home/a\nTFormX=1,2,3,4,0";
    // A name with no line yet gets a new line at the end, the other lines untouched; a negative x
    // is kept as it is.
    kept = base::withKeptPlace(kept, "TFormBal", {QRect(-10, 20, 900, 700), true});
    QCOMPARE(kept, QString("CSV=/home/a\nTFormX=1,2,3,4,0\nTFormBal=-10,20,900,700,1"));
    QCOMPARE(base::keptPlace(kept, "TFormBal"),
             std::optional<base::WindowPlace>({QRect(-10, 20, 900, 700), true}));
    QCOMPARE(base::keptPlace(kept, "TFormX")->maximized, false);
    // A name with no line gives no place; the damaged lines below have too few fields, a zero
    // width, a non-number and too many fields.
    QVERIFY(!base::keptPlace(kept, "TFormY"));
    // Damaged lines are no place.
    for (const char *bad : {"T=1,2,3", "T=1,2,0,4,0", "T=a,2,3,4,0", "T=1,2,3,4,0,6"})
        QVERIFY2(!base::keptPlace(bad, "T"), bad);

    kept = base::withKeptColumns(kept, "Grid", {80, 120, 40});
    QCOMPARE(base::keptColumns(kept, "Grid"), QList<int>({80, 120, 40}));
    QVERIFY(kept.endsWith("\nGrid.Colunas=80,120,40"));
    // Column widths sit under their own key "Grid.Colunas", so they are not read as a place for
    // "Grid".
    QVERIFY(base::keptPlace(kept, "Grid") == std::nullopt);
    // An empty list removes the line instead of writing an empty value.
    kept = base::withKeptColumns(kept, "Grid", {});
    QVERIFY(!kept.contains("Grid"));
    // One negative width voids the whole list, not just that entry.
    QCOMPARE(base::keptColumns("G.Colunas=1,-2", "G"), QList<int>());
}

void WindowPlacesTest::onScreen_data()
{
    // Each row is checked against two screens side by side: 1280×1024 at the origin and 1920×1080
    // to its right.
    QTest::addColumn<QRect>("place");
    QTest::addColumn<bool>("on");
    QTest::newRow("inside") << QRect(100, 100, 400, 300) << true;
    QTest::newRow("left part off") << QRect(-300, 10, 400, 300) << true;
    // Only 20 of the 400 px lie on a screen (-380 + 400), against 100 px in the row above, which
    // passes.
    QTest::newRow("only 20 px on the left") << QRect(-380, 10, 400, 300) << false;
    QTest::newRow("on the second screen") << QRect(1900, 50, 400, 300) << true;
    // Fails although 250 of its 300 px of height are on the first screen, so a top edge above
    // every screen rules a place out.
    QTest::newRow("above every screen") << QRect(100, -50, 400, 300) << false;
    QTest::newRow("below every screen") << QRect(100, 1100, 400, 300) << false;
    QTest::newRow("where no screen is") << QRect(5000, 100, 400, 300) << false;
}

void WindowPlacesTest::onScreen()
{
    QFETCH(QRect, place);
    QFETCH(bool, on);
    const QList<QRect> screens{QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080)};
    QCOMPARE(base::placeIsOnScreen(place, screens), on);
}

void WindowPlacesTest::windowComesBack()
{
    {
        QWidget w;
        // Sets the least size to the first size and adds the maximise button.
        base::makeResizable(&w, QSize(300, 200), "TFormA");
        QCOMPARE(w.minimumSize(), QSize(300, 200));
        QVERIFY(w.windowFlags() & Qt::WindowMaximizeButtonHint);
        w.show();
        QCOMPARE(w.size(), QSize(300, 200)); // nothing kept: the first size
        w.setGeometry(40, 50, 420, 310);
        w.hide();
    }
    // By the time the widget is gone, the store holds x, y, width, height and 0 for not maximised.
    QCOMPARE(m_kept, QString("TFormA=40,50,420,310,0"));
    QWidget again;
    base::makeResizable(&again, QSize(300, 200), "TFormA");
    again.show();
    QCOMPARE(again.geometry(), QRect(40, 50, 420, 310));
    // A window kept alive and opened again goes where it was left, wherever its screen puts it.
    again.resize(500, 400);
    again.hide();
    // Moved to 0,0 while hidden, it still comes back at 40,50 with the new 500×400, so the place
    // is reapplied on each show, not only the first.
    again.move(0, 0);
    again.show();
    QCOMPARE(again.geometry(), QRect(40, 50, 500, 400));
    QWidget other;
    // A name with nothing kept opens at its first size.
    base::makeResizable(&other, QSize(300, 200), "TFormB");
    other.show();
    QCOMPARE(other.size(), QSize(300, 200));
}

// A maximised window comes back maximised, its normal place kept beneath; a dialog made
// resizable is a window of its own kind (window managers maximise those) and still runs modally.
void WindowPlacesTest::maximisedComesBack()
{
    {
        QDialog d;
        base::makeResizable(&d, QSize(300, 200), "TFormA");
        QCOMPARE(d.windowType(), Qt::Window);
        d.setGeometry(40, 50, 420, 310);
        d.show();
        d.setWindowState(Qt::WindowMaximized);
        QTRY_VERIFY(d.isMaximized());
        d.hide();
    }
    // The kept line ends in 1 for maximised.
    QVERIFY2(m_kept.endsWith(",1"), qPrintable(m_kept));
    QDialog again;
    base::makeResizable(&again, QSize(300, 200), "TFormA");
    // Runs from the event loop inside exec(), once the dialog is up; showNormal then reveals the
    // normal geometry kept beneath, and reject ends exec so its result can be compared.
    QTimer::singleShot(0, &again, [&again] {
        QVERIFY(again.isMaximized());
        QVERIFY(again.isModal());
        again.showNormal();
        QTRY_COMPARE(again.geometry(), QRect(40, 50, 420, 310));
        again.reject();
    });
    QCOMPARE(again.exec(), int(QDialog::Rejected));
}

void WindowPlacesTest::neverSmallerThanFirstSize()
{
    // The kept 100×80 is below the first size 300×200: its position is used but the size is
    // raised, and the least size stops any smaller resize.
    m_kept = "TFormA=40,50,100,80,0";
    QWidget w;
    base::makeResizable(&w, QSize(300, 200), "TFormA");
    w.show();
    QCOMPARE(w.geometry(), QRect(40, 50, 300, 200));
    w.resize(10, 10);
    QCOMPARE(w.size(), QSize(300, 200));
}

void WindowPlacesTest::placeOffEveryScreen()
{
    // 9000,9000 lies on no screen, so the position the window has when shown stays, while the kept
    // 420×310 still applies.
    m_kept = "TFormA=9000,9000,420,310,0";
    QWidget w;
    base::makeResizable(&w, QSize(300, 200), "TFormA");
    w.move(10, 5); // where the screen itself puts the window
    w.show();
    QCOMPARE(w.pos(), QPoint(10, 5));
    QCOMPARE(w.size(), QSize(420, 310)); // the size is still the user's
}

void WindowPlacesTest::withoutStoreNothingIsKept()
{
    // A store with no functions: showing, resizing and hiding write nothing.
    base::setPlaceStore({});
    QWidget w;
    base::makeResizable(&w, QSize(300, 200), "TFormA");
    w.show();
    w.resize(500, 400);
    w.hide();
    QVERIFY(m_kept.isEmpty());
}

void WindowPlacesTest::columnWidths()
{
    QStandardItemModel model(2, 3);
    auto makeView = [&model] {
        auto *v = new QTableView;
        v->setModel(&model);
        // Widths 50, 51 and 52 are set before rememberColumns, so they count as the grid's own
        // widths.
        for (int i = 0; i < 3; ++i)
            v->setColumnWidth(i, 50 + i);
        base::rememberColumns(v, "Grid");
        return v;
    };
    {
        std::unique_ptr<QTableView> v(makeView());
        v->show();
        v->hide();
        QVERIFY2(m_kept.isEmpty(), "the screen's own widths are not kept");
        v->show();
        // Once the user changes one column, every column is written: 50,140,52.
        v->setColumnWidth(1, 140);
        v->hide();
    }
    QCOMPARE(m_kept, QString("Grid.Colunas=50,140,52"));
    std::unique_ptr<QTableView> v(makeView());
    v->show();
    QCOMPARE(v->columnWidth(1), 140);
    QCOMPARE(v->columnWidth(2), 52);
    // A grid with another number of columns keeps its own widths.
    m_kept = "Grid.Colunas=10,20";
    std::unique_ptr<QTableView> w(makeView());
    w->show();
    QCOMPARE(w->columnWidth(0), 50);
}

void WindowPlacesTest::growingColumnKeptAtItsFirstWidth()
{
    QStandardItemModel model(2, 3);
    const auto makeView = [&model] {
        auto v = std::make_unique<QTableView>();
        v->setModel(&model);
        v->resize(300, 200);
        v->setColumnWidth(1, 100);
        base::growColumnWithView(v.get(), 1);
        base::rememberColumns(v.get(), "Grid");
        return v;
    };
    {
        auto v = makeView();
        v->show();
        v->resize(400, 200);
        // Column 1 takes the 100 px the view gained: 100 at width 300 becomes 200 at 400.
        QCOMPARE(v->columnWidth(1), 200);
        v->hide();
        QVERIFY2(m_kept.isEmpty(), "a column that only grew is not the user's width");
        v->show();
        // At view width 400 the 30 px are the user's; the width kept is 230 minus the 100 px of
        // growth, 130, its width at the first size.
        v->setColumnWidth(1, 230); // the user widens it by 30
        v->hide();
    }
    QCOMPARE(base::keptColumns(m_kept, "Grid").value(1), 130);
    auto v = makeView();
    v->show();
    // The new view opens at 300 wide with the kept 130 and grows it to 230 at 400.
    QCOMPARE(v->columnWidth(1), 130);
    v->resize(400, 200);
    QCOMPARE(v->columnWidth(1), 230);
}

QTEST_MAIN(WindowPlacesTest)
#include "tst_windowplaces.moc"
