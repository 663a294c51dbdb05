/*
 * A pop-up frame that shows a list of texts under a line edit and reports the one the user picks.
 * The texts come either at once through setItems or later through a source function given to
 * setItemsSource. load runs that function once, on the first call to items, prepend or showUnder,
 * and then drops it. A later setItems or setItemsSource replaces a source that has not run yet.
 * Return, Enter or a click emits chosen with the current text and hides the frame; Escape only
 * hides it.
 */
#include "historypopup.h"

#include <base/foldedmatch.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>
#include <QVBoxLayout>

namespace entries {

namespace {

// The list's type-ahead compares the search keys: "sal" lands on "Salário".
class HistoryModel : public QStringListModel
{
public:
    using QStringListModel::QStringListModel;
    // When foldedMatch gives an answer, even an empty list, that answer is returned as it is. The
    // base class search runs only when foldedMatch gives none.
    QModelIndexList match(const QModelIndex &start, int role, const QVariant &value, int hits,
                          Qt::MatchFlags flags) const override
    {
        if (auto found = base::foldedMatch(*this, start, role, value, hits, flags))
            return *found;
        return QStringListModel::match(start, role, value, hits, flags);
    }
};

} // namespace

HistoryPopup::HistoryPopup(QWidget *parent)
    : QFrame(parent, Qt::Popup), m_list(new QListView), m_model(new HistoryModel(this))
{
    setObjectName("ListaHsto");
    setFrameShape(QFrame::Box);
    m_list->setObjectName("ListaHstoItens");
    m_list->setModel(m_model);
    m_list->setUniformItemSizes(true); // tens of thousands of items
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The filter lets eventFilter see Return, Enter and Escape before the list view handles them.
    m_list->installEventFilter(this);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_list);
    connect(m_list, &QListView::clicked, this, &HistoryPopup::choose);
}

void HistoryPopup::setItems(const QStringList &items)
{
    m_source = nullptr;
    m_model->setStringList(items);
}

void HistoryPopup::setItemsSource(std::function<QStringList()> source)
{
    m_model->setStringList({});
    m_source = std::move(source);
}

void HistoryPopup::load() const
{
    if (!m_source)
        return;
    // The source is taken out and m_source cleared before it runs, so it runs at most once. A
    // moved-from std::function is not guaranteed to be empty, hence the explicit reset.
    const auto source = std::move(m_source);
    m_source = nullptr;
    m_model->setStringList(source());
}

QStringList HistoryPopup::items() const
{
    load();
    return m_model->stringList();
}

void HistoryPopup::prepend(const QString &item)
{
    // Loading first means a pending source cannot later replace the list and lose the new item.
    load();
    // An empty row is inserted at the top and then filled through setData.
    m_model->insertRows(0, 1);
    m_model->setData(m_model->index(0), item);
}

void HistoryPopup::showUnder(QLineEdit *field)
{
    load();
    resize(field->width(), 160);
    move(field->mapToGlobal(QPoint(0, field->height())));
    // This goes through HistoryModel::match, so the folded comparison applies. At most one hit is
    // asked for.
    const QModelIndexList same =
        m_model->match(m_model->index(0), Qt::DisplayRole, field->text(), 1, Qt::MatchExactly);
    // With no match the first item is selected. On an empty list index(0) is invalid, so nothing
    // is current.
    m_list->setCurrentIndex(same.isEmpty() ? m_model->index(0) : same.first());
    show();
    m_list->setFocus();
}

void HistoryPopup::choose()
{
    const QModelIndex i = m_list->currentIndex();
    // The frame is hidden before chosen is emitted, so it is already closed when receivers run.
    // With no current item it only hides.
    hide();
    if (i.isValid())
        Q_EMIT chosen(i.data().toString());
}

// Only the three keys are consumed (true). Every other event goes on to the list.
bool HistoryPopup::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        choose();
        return true;
    case Qt::Key_Escape:
        hide();
        return true;
    default:
        return false;
    }
}

} // namespace entries
