/*
 * Places widgets for a window larger than their first layout. followedPlace turns a child's first
 * rectangle and its shares into the rectangle for the current size. Anchors keeps the followed
 * children and reapplies followedPlace whenever the container, or the widget it measures, is
 * resized. ColumnGrower, attached to a table view as a child object, widens one column by the
 * view's extra width while keeping widths the user drags to.
 */
#include "anchors.h"

#include <QEvent>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace base {

QRect followedPlace(const QRect &first, Follow f, QSize firstSize, QSize size)
{
    // Growth is clamped at 0, so at or below the first size every child keeps its first place.
    // Example: first (10,20,100×50) with kFill, first size 400×300 and size 500×350 gives dx 100
    // and dy 50, and so (10,20,200×100).
    const int dx = std::max(0, size.width() - firstSize.width());
    const int dy = std::max(0, size.height() - firstSize.height());
    // Left and right edges are rounded each on their own, so two children that share a border
    // at the first size share it at every size.
    const int left = first.left() + int(std::lround(f.moveX * dx));
    // With split shares and dx 101, the left list's right edge adds lround(50.5) = 51 and the
    // right list's left edge adds lround(0.5·101) = 51, so the two still meet.
    const int right = first.left() + first.width() + int(std::lround((f.moveX + f.growX) * dx));
    const int top = first.top() + int(std::lround(f.moveY * dy));
    const int bottom = first.top() + first.height() + int(std::lround((f.moveY + f.growY) * dy));
    return QRect(left, top, right - left, bottom - top);
}

namespace {

class ColumnGrower : public QObject
{
public:
    // Parented to the view, so it dies with it, and grownBy finds it among the view's children.
    ColumnGrower(QTableView *view, int column, bool withWindow)
        : QObject(view), m_view(view), m_column(column), m_firstWidth(view->width()),
          m_withWindow(withWindow)
    {
        view->installEventFilter(this);
        connect(view->horizontalHeader(), &QHeaderView::sectionResized, this,
                [this](int section, int, int) {
                    // A resize this object did not make is the user's. That width minus the
                    // current gain becomes the base width, so the drag survives later growth.
                    if (section == m_column && !m_applying)
                        m_given = m_view->columnWidth(m_column) - m_gained;
                });
        // The column's width at construction is the base that the gain is added to.
        m_given = view->columnWidth(column);
    }
    int column() const { return m_column; }
    int gained() const { return m_gained; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool shown = m_withWindow && event->type() == QEvent::Show;
        if (watched == m_view && (event->type() == QEvent::Resize || shown)) {
            // A view its window's layout widens gains what the window has grown beyond its
            // least size; its width while it is hidden is not yet the laid-out one.
            if (m_withWindow) {
                // Returns early while hidden, because the width is not yet the laid-out one.
                // Example: a window 900 wide with a least width of 800 and a view 600 wide gives a
                // first width of 500 and a gain of 100.
                if (!m_view->isVisible())
                    return false;
                const QWidget *w = m_view->window();
                m_firstWidth = m_view->width() - std::max(0, w->width() - w->minimumWidth());
            }
            m_gained = std::max(0, m_view->width() - m_firstWidth);
            // m_applying keeps the sectionResized handler from taking this width as the user's.
            m_applying = true;
            m_view->setColumnWidth(m_column, std::max(m_given + m_gained, 1));
            m_applying = false;
        }
        // The event always goes on to the view.
        return false;
    }

private:
    QTableView *m_view;
    int m_column;
    int m_firstWidth;
    bool m_withWindow;
    int m_given = 0;  // the width the screen or the user gave, at the first width
    int m_gained = 0; // the view's extra width
    bool m_applying = false;
};

} // namespace

void growColumnWithView(QTableView *view, int column)
{
    new ColumnGrower(view, column, false);
}

void growColumnWithWindow(QTableView *view, int column)
{
    new ColumnGrower(view, column, true);
}

// Gives the gain of the first grower found for `column`, or 0 when none is attached.
int grownBy(const QTableView *view, int column)
{
    for (const QObject *child : view->children())
        if (const auto *g = dynamic_cast<const ColumnGrower *>(child); g && g->column() == column)
            return g->gained();
    return 0;
}

// Classifies the page's direct children by where they are at the time of the call. Widgets beside
// the grid, or above it but left of `rightFrom`, are not followed.
void followAroundGrid(Anchors &anchors, QWidget *page, QWidget *grid, int rightFrom)
{
    const int gridBottom = grid->geometry().bottom();
    for (QWidget *w : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (w == grid)
            anchors.follow(w, kFill);
        else if (w->y() > gridBottom)
            anchors.follow(w, kToBottom);
        else if (w->x() >= rightFrom && w->geometry().bottom() < grid->y())
            anchors.follow(w, kToRight);
    }
}

// Parented to the container, so it lives as long as the container does. The measured widget is
// filtered too, because its resizes, not the container's, give the room.
Anchors::Anchors(QWidget *container, QSize firstSize, QWidget *measure)
    : QObject(container), m_container(container), m_measure(measure ? measure : container),
      m_firstSize(firstSize)
{
    container->installEventFilter(this);
    if (measure)
        measure->installEventFilter(this);
}

Anchors &Anchors::follow(QWidget *child, Follow f)
{
    return follow(child, f, child->geometry());
}

Anchors &Anchors::follow(QWidget *child, Follow f, const QRect &firstPlace)
{
    auto same = [child](const Child &c) {
        return c.widget == child;
    };
    const auto it = std::find_if(m_children.begin(), m_children.end(), same);
    // A second call for the same widget replaces its entry instead of adding one, so apply never
    // places it twice.
    if (it != m_children.end())
        *it = {child, firstPlace, f};
    else
        m_children.push_back({child, firstPlace, f});
    // Placed at once for the current room, so a child added after the window has grown does not
    // wait for the next resize.
    child->setGeometry(followedPlace(firstPlace, f, m_firstSize, room()));
    return *this;
}

QSize Anchors::room() const
{
    // If the measured widget is gone, the room falls back to the first size and children return to
    // their first places.
    return m_measure ? m_measure->size() : m_firstSize;
}

void Anchors::apply()
{
    const QSize size = room();
    for (const Child &c : m_children)
        if (c.widget)
            c.widget->setGeometry(followedPlace(c.first, c.follow, m_firstSize, size));
}

bool Anchors::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_container || watched == m_measure) && event->type() == QEvent::Resize)
        apply();
    return QObject::eventFilter(watched, event);
}

} // namespace base
