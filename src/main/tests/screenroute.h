// For the program-wide screen tests: reaching a screen the way the user does, from a command of
// the main window, a button of the screen it opens and a page of that screen, acting in it and
// closing what was opened. The program runs under the test (app::Quorvila).
#pragma once

#include <testsupport/modaldriver.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QDialog>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace testsupport {

// Presses the control by its name, the way the user would (a click, or a command's trigger).
// False when there is no such control, or it is off or not on show. A button's name as a screen
// reader hears it goes to `heard`.
inline bool press(QWidget *root, const char *name, QString *heard = nullptr)
{
    if (auto *b = root->findChild<QAbstractButton *>(name)) {
        if (!b->isEnabled() || !b->isVisibleTo(root))
            return false;
        if (QAccessibleInterface *a = QAccessible::queryAccessibleInterface(b); a && heard)
            *heard = a->text(QAccessible::Name);
        b->click();
        return true;
    }
    if (auto *a = root->findChild<QAction *>(name)) {
        if (!a->isEnabled())
            return false;
        a->trigger();
        return true;
    }
    return false;
}

// Where a screen is reached: the main window itself, or the screen a command (or button) of the
// main window opens, or the editor a button of that screen opens; shown on a page of its tabs.
struct Route
{
    const char *opener = nullptr;
    const char *inner = nullptr;
    int page = -1;
};

// Runs `act` in the screen of the route, on its page, and closes (rejects) what the route opened
// and `act` left open.
// False when the opening command could not be pressed.
inline bool actIn(QWidget *main, const Route &r, const std::function<void(QWidget *)> &act)
{
    const auto onPage = [&](QWidget *screen) {
        if (r.page >= 0) {
            auto *tabs = screen->findChild<QTabWidget *>("PageControl1");
            if (!tabs)
                tabs = screen->findChild<QTabWidget *>("PageMatFin");
            tabs->setCurrentIndex(r.page);
        }
        act(screen);
    };
    if (!r.opener) {
        onPage(main);
        return true;
    }
    // A dialog that never comes must not leave its watcher to act on a later one.
    QPointer<QTimer> inner;
    QPointer<QTimer> outer = whenModal<QWidget>([&](QWidget *screen) {
        if (r.inner) {
            inner = whenModal<QWidget>([&](QWidget *editor) {
                onPage(editor);
                if (editor->isVisible())
                    static_cast<QDialog *>(editor)->reject();
            });
            press(screen, r.inner);
            delete inner;
        } else {
            onPage(screen);
        }
        if (screen->isVisible())
            static_cast<QDialog *>(screen)->reject();
    });
    const bool pressed = press(main, r.opener);
    delete outer;
    return pressed;
}

} // namespace testsupport
