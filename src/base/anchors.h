#pragma once
// How the program's screens use a window larger than the size they were laid out for. Every
// screen places its children at fixed coordinates for its first size (the size it opens at and
// never goes below); an `Anchors` on a container then moves and stretches the children it is
// told about by shares of the container's extra room, so at the first size every child is exactly
// where the screen put it and a larger window gives the extra room to the grids, lists and texts.
//
// A child follows with four shares of the extra width (dx) and height (dy): it moves right by
// moveX·dx and down by moveY·dy, and grows by growX·dx and growY·dy. A grid that takes all the
// room is {0, 1, 0, 1}; a button row under it {0, 0, 1, 0}; two lists side by side split the width
// as {0, 0.5, 0, 1} and {0.5, 0.5, 0, 1}. A child no Anchors knows keeps its place and size.
// Nested containers each have their own Anchors: a container that grows lays out its own children.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <vector>

class QTableView;

namespace base {

struct Follow
{
    qreal moveX = 0;
    qreal growX = 0;
    qreal moveY = 0;
    qreal growY = 0;
};

inline constexpr Follow kFill{0, 1, 0, 1};            // takes all the extra room
inline constexpr Follow kFillWidth{0, 1, 0, 0};       // grows in width only
inline constexpr Follow kFillHeight{0, 0, 0, 1};      // grows in height only
inline constexpr Follow kToRight{1, 0, 0, 0};         // keeps its size at the right edge
inline constexpr Follow kToBottom{0, 0, 1, 0};        // keeps its size at the bottom edge
inline constexpr Follow kToBottomRight{1, 0, 1, 0};   // keeps its size in the bottom-right corner
inline constexpr Follow kBottomFillWidth{0, 1, 1, 0}; // at the bottom, as wide as the room
inline constexpr Follow kRightFillHeight{1, 0, 0, 1}; // at the right, as tall as the room

class Anchors : public QObject
{
public:
    // `container`'s children are placed for `firstSize`; the container never lays them out for a
    // smaller one (below it, the children keep their first places). With `measure`, the room is
    // that widget's growth from `firstSize` instead of the container's: a tab page, whose own
    // first size depends on the style's tab bar, follows its tab widget.
    Anchors(QWidget *container, QSize firstSize, QWidget *measure = nullptr);

    // `child` (a child of the container, already placed for the first size) follows `f` from now
    // on. Calling it again for the same child replaces its share and, with `firstPlace`, its place
    // at the first size.
    Anchors &follow(QWidget *child, Follow f);
    Anchors &follow(QWidget *child, Follow f, const QRect &firstPlace);

    QSize firstSize() const { return m_firstSize; }
    // Places every child for the current room (done on every resize).
    void apply();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QSize room() const;
    struct Child
    {
        QPointer<QWidget> widget; // a child deleted before its container is skipped
        QRect first;
        Follow follow;
    };
    QWidget *m_container;
    QPointer<QWidget> m_measure;
    QSize m_firstSize;
    std::vector<Child> m_children;
};

// A page around one grid: the grid takes the room; of the page's other children, those below the
// grid move down with its bottom edge and those above it starting at `rightFrom` or further right
// move with its right edge; the rest keep their places.
void followAroundGrid(Anchors &anchors, QWidget *page, QWidget *grid, int rightFrom);

// From now on `column` of `view` takes the width the view gains over its width now (a wider
// window shows more of the histories); a width the user drags it to is kept as its own.
void growColumnWithView(QTableView *view, int column);
// The same for a view that its window's layout widens by all the width the window gains over its
// least size (the column takes that gain).
void growColumnWithWindow(QTableView *view, int column);
// What `column` of `view` has gained with its view (0 for a column that does not grow).
int grownBy(const QTableView *view, int column);

// The place of a child laid out at `first` for `firstSize` when its container is `size`.
QRect followedPlace(const QRect &first, Follow f, QSize firstSize, QSize size);

} // namespace base
