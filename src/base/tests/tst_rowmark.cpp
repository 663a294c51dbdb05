// The current row of a grid painted by its own delegate stays framed in the selection green
// while the grid does not have the focus, and is left alone while it has it or is not selected.
#include <base/rowmark.h>

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Paints every cell white and marks the current row as the program's delegates do.
class WhiteDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        p->fillRect(option.rect, Qt::white);
        base::markUnfocusedRow(p, option);
    }
};

} // namespace

class RowMarkTest : public QObject
{
    Q_OBJECT
private slots:
    void currentRowFramedWhileAnotherControlHasTheFocus();
};

void RowMarkTest::currentRowFramedWhileAnotherControlHasTheFocus()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    QStandardItemModel model(4, 2);
    auto *grid = new QTableView;
    grid->setModel(&model);
    grid->setItemDelegate(new WhiteDelegate(grid));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto *field = new QLineEdit;
    layout->addWidget(grid);
    layout->addWidget(field);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    grid->selectRow(1);
    const auto pixelsOfRow = [&](int row) {
        const QImage shot = grid->viewport()->grab().toImage();
        const QRect r = grid->visualRect(model.index(row, 0));
        return std::pair{shot.pixelColor(r.center().x(), r.top()),
                         shot.pixelColor(r.center().x(), r.center().y())};
    };

    grid->setFocus();
    QTRY_VERIFY(grid->hasFocus());
    QCOMPARE(pixelsOfRow(1).first, QColor(Qt::white)); // with the focus: the delegate's colours

    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    const auto [edge, middle] = pixelsOfRow(1);
    QCOMPARE(edge, base::kCurrentRowMark);
    QCOMPARE(middle, QColor(Qt::white));               // the row's text stays on its own colours
    QCOMPARE(pixelsOfRow(2).first, QColor(Qt::white)); // other rows are not framed
}

QTEST_MAIN(RowMarkTest)
#include "tst_rowmark.moc"
