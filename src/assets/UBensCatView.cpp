/*
 * Shows the asset categories in a frameless popup grid, where the user picks one with a click or
 * with Enter. pick clears the table's filter and searches for the starting code with findNearest.
 * It then places the popup at the given screen point and runs it modally. After it closes, pick
 * reads CodCat from the table's current record. That read only counts when choose has moved the
 * table to the grid's current row and set Tag to 1. Any other way of closing leaves Tag at 0 and
 * returns no code.
 */
#include "UBensCatView.h"

#include "assetgrid.h"

#include <accounts/gridsetup.h>
#include <base/format.h>
#include <data/UDM.h>
#include <data/gridlink.h>
#include <data/tablemodel.h>

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace assets {

TFormBensCatView::TFormBensCatView(data::TDM &dm, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_dm(dm)
{
    setObjectName("TFormBensCatView");
    setStyleSheet("QDialog#TFormBensCatView { border: 1px solid #437043; }");
    m_model = new data::TableModel(&dm.tbBensCat(), categoryColumns("Cat", "Categoria"), this);
    DBGrid1 = new QTableView;
    DBGrid1->setObjectName("DBGrid1");
    setUpCategoryGrid(DBGrid1, m_model);
    DBGrid1->horizontalHeader()->hide();
    DBGrid1->setColumnWidth(0, 30);
    DBGrid1->installEventFilter(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->addWidget(DBGrid1);
    resize(260, 200);
    connect(DBGrid1, &QTableView::clicked, this, [this](const QModelIndex &i) {
        if (i.isValid())
            choose();
    });
    // The lambda returns m_up at the moment it is called. pick sets m_up to true only for the
    // duration of exec, so the link sees the popup as up only during that time.
    m_link = new data::GridTableLink(DBGrid1, &dm.tbBensCat(), [this] { return m_up; });
}

bool TFormBensCatView::eventFilter(QObject *, QEvent *e)
{
    // Only Return or Enter key presses are consumed. Every other event passes on to the grid
    // unchanged.
    if (e->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(e)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    choose();
    return true;
}

void TFormBensCatView::choose()
{
    const QModelIndex i = DBGrid1->currentIndex();
    // If the grid has no current cell, for example with an empty table, Enter does nothing and the
    // popup stays open.
    if (!i.isValid())
        return;
    m_link->moveTable(i.row());
    Tag = 1;
    accept();
}

std::optional<qint64> TFormBensCatView::pick(qint64 codCatIni, QPoint at)
{
    data::Table *t = &m_dm.tbBensCat();
    // The filter is cleared first, so the search for codCatIni runs over every category.
    t->setFilter({});
    t->findNearest({codCatIni});
    Tag = 0;
    move(at);
    m_link->followTable();
    DBGrid1->setFocus();
    m_up = true;
    exec();
    m_up = false;
    // Tag is still 0 after Escape or any other close that does not go through choose. In that case
    // pick returns no code.
    if (Tag != 1 || t->isEmpty())
        return std::nullopt;
    return t->asInt("CodCat");
}

} // namespace assets
