#pragma once
// Resizable windows that open where the signed-in user left them. A window made resizable keeps
// its first size (the size its screen is laid out for, `base::Anchors`) as its minimum, gains the
// maximise button, and, when the user closes or hides it, its place (the normal geometry, without
// the frame) and whether it was maximised are kept for the signed-in user under the window's
// name; each time it opens again it takes them back (after its screen placed it, so a place
// the user never changed stays the screen's own). A kept place whose title strip lies on no
// current screen is not used: the window opens where its screen puts it, at the kept size. The
// same store keeps the widths a user gave a grid's columns.
//
// The store is the signed-in user's row (column Janelas), installed by the shell like the
// dialog folders' (filefolders.h); without one nothing is kept and every window opens at its
// first size.
#include "filefolders.h"

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

class QTableView;
class QWidget;

namespace base {

struct WindowPlace
{
    QRect normal; // the client area when not maximised, in screen coordinates
    bool maximized = false;
    bool operator==(const WindowPlace &) const = default;
};

// The kept text is one "name=x,y,width,height,maximised" line per window and one
// "name.Colunas=w1,w2,…" line per grid.
std::optional<WindowPlace> keptPlace(const QString &kept, const QString &name);
QString withKeptPlace(const QString &kept, const QString &name, const WindowPlace &place);
QList<int> keptColumns(const QString &kept, const QString &name);
QString withKeptColumns(const QString &kept, const QString &name, const QList<int> &widths);

// Whether a window at `normal` can be reached: a strip along its top (where the title bar is),
// at least 40 pixels wide and one pixel high, lies on one of `screens` (their available areas).
bool placeIsOnScreen(const QRect &normal, const QList<QRect> &screens);

void setPlaceStore(FolderStore store);

// Makes `window` resizable and maximisable from `firstSize` (never smaller) and remembers its
// place under `name` (rememberPlace).
void makeResizable(QWidget *window, QSize firstSize, const QString &name);
// Gives `window` (already resizable) the maximise button and, from now on, opens it at its kept
// place under `name` and keeps the place when it is hidden.
void rememberPlace(QWidget *window, const QString &name);
// The place kept under `name` taken by `window` now (a window that stays open across sign-ins,
// such as the main window, takes the new user's place); nothing when none is kept or it is off
// every screen.
void takeKeptPlace(QWidget *window, const QString &name);
// Keeps `window`'s place under `name` now.
void keepPlace(QWidget *window, const QString &name);

// The widths the user gives `view`'s columns are kept under `name` when the view is hidden and
// given back when it is shown with the same number of columns; the screen's own widths stay the
// default. A column that grows with its view (base::growColumnWithView) is kept at the width it
// has at the view's first width.
void rememberColumns(QTableView *view, const QString &name);

} // namespace base
