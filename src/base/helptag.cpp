#include "helptag.h"

#include "application.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace base {

// Marks the controls wired by wireHelp, so that F1 tells them from the other uses of "Tag" (an
// editor's result flag, a map's period).
static const char *const kHelpControl = "helpControl";
// A field's, page's or window's own page for F1.
static const char *const kHelpCode = "helpCode";

namespace {

// F1 for the whole application: seen before the focus widget gets it, so no screen needs its own.
class HelpKey : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() != Qt::Key_F1 || (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        return openHelpOfFocus(static_cast<QWidget *>(watched));
    }
};

QPointer<HelpKey> s_helpKey;

void armHelpKey(bool on)
{
    if (on && !s_helpKey && qApp) {
        s_helpKey = new HelpKey(qApp);
        qApp->installEventFilter(s_helpKey);
    } else if (!on && s_helpKey) {
        delete s_helpKey;
    }
}

} // namespace

static std::function<void(int)> &opener()
{
    static std::function<void(int)> s_opener;
    return s_opener;
}

void setHelpOpener(std::function<void(int code)> f)
{
    armHelpKey(bool(f));
    opener() = std::move(f);
}

void openHelp(int code)
{
    if (opener())
        opener()(code);
}

int helpTag(const QObject *control)
{
    return control ? control->property("Tag").toInt() : 0;
}

void setHelpTag(QObject *control, int code)
{
    control->setProperty("Tag", code);
}

// What pressing a help control does: the screen's own step, then the page the control carries.
static void pressHelp(const QObject *control, const std::function<void()> &before)
{
    guarded([&] {
        if (before)
            before();
        openHelp(helpTag(control));
    });
}

void wireHelp(QAbstractButton *button, int code, std::function<void()> before)
{
    setHelpTag(button, code);
    button->setProperty(kHelpControl, true);
    button->setEnabled(true);
    // A help button often shows only "?" or a picture; a screen reader says what it does.
    if (button->accessibleName().isEmpty())
        button->setAccessibleName("Ajuda");
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [button, before] { pressHelp(button, before); });
}

void wireHelp(QAction *action, int code, std::function<void()> before)
{
    setHelpTag(action, code);
    action->setProperty(kHelpControl, true);
    action->setEnabled(true);
    QObject::connect(action, &QAction::triggered, action,
                     [action, before] { pressHelp(action, before); });
}

bool isHelpControl(const QObject *control)
{
    return control && control->property(kHelpControl).toBool();
}

void setHelpCode(QWidget *widget, int code)
{
    widget->setProperty(kHelpCode, code);
}

// The help control that `w` is or holds, on show in its window and enabled; null when none.
static QAbstractButton *visibleHelpControl(QWidget *w)
{
    const QWidget *window = w->window();
    const auto usable = [window](QAbstractButton *b) {
        return isHelpControl(b) && b->window() == window && b->isVisibleTo(window) &&
               b->isEnabled();
    };
    if (auto *self = qobject_cast<QAbstractButton *>(w); usable(self))
        return self;
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
        if (usable(b))
            return b;
    return nullptr;
}

bool openHelpOfFocus(QWidget *focus)
{
    for (QWidget *w = focus; w; w = w->parentWidget()) {
        if (const int code = w->property(kHelpCode).toInt(); code > 0) {
            guarded([code] { openHelp(code); });
            return true;
        }
        if (QAbstractButton *control = visibleHelpControl(w)) {
            control->click();
            return true;
        }
        if (w->isWindow())
            break;
    }
    return false;
}

} // namespace base
