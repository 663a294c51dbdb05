#include "windowplaces.h"

#include "anchors.h"
#include "keptlines.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStringList>
#include <QTableView>
#include <QWidget>

namespace base {

namespace {

FolderStore &store()
{
    static FolderStore s_store;
    return s_store;
}

QString readKept()
{
    return store().read ? store().read() : QString();
}

void writeKept(const QString &kept)
{
    if (store().write && kept != readKept())
        store().write(kept);
}

QList<int> numbers(const QString &text)
{
    QList<int> values;
    for (const QString &part : text.split(',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int v = part.toInt(&ok);
        if (!ok)
            return {};
        values << v;
    }
    return values;
}

QList<QRect> screenAreas()
{
    QList<QRect> areas;
    for (const QScreen *s : QGuiApplication::screens())
        areas << s->availableGeometry();
    return areas;
}

// Shows the kept place each time the window opens, keeps it when the window is hidden.
class PlaceKeeper : public QObject
{
public:
    PlaceKeeper(QWidget *window, const QString &name) : QObject(window), m_name(name)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *w = static_cast<QWidget *>(watched);
        // Each time the window opens (not when the window system shows it again after
        // minimising), after its screen placed it.
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            m_shown = true;
            takeKeptPlace(w, m_name);
        } else if (event->type() == QEvent::Hide && m_shown) {
            keepPlace(w, m_name);
        }
        return false;
    }

private:
    QString m_name;
    bool m_shown = false;
};

class ColumnKeeper : public QObject
{
public:
    ColumnKeeper(QTableView *view, const QString &name) : QObject(view), m_name(name)
    {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A grid hidden while it is destroyed is a QTableView no more: nothing to keep then.
        auto *view = qobject_cast<QTableView *>(watched);
        if (!view)
            return false;
        QHeaderView *h = view->horizontalHeader();
        if (event->type() == QEvent::Show) {
            if (!m_defaults.isEmpty() && m_defaults.size() != h->count())
                m_defaults.clear();
            if (m_defaults.isEmpty())
                for (int i = 0; i < h->count(); ++i)
                    m_defaults << h->sectionSize(i) - grownBy(view, i);
            const QList<int> widths = keptColumns(readKept(), m_name);
            if (widths.size() == h->count())
                for (int i = 0; i < widths.size(); ++i)
                    h->resizeSection(i, widths[i] + grownBy(view, i));
        } else if (event->type() == QEvent::Hide && h->count() == m_defaults.size()) {
            // Kept as they are at the window's first size: a column that grows with its view
            // gives back what it gained.
            QList<int> widths;
            for (int i = 0; i < h->count(); ++i)
                widths << h->sectionSize(i) - grownBy(view, i);
            // Widths the user never changed are not kept: a later default stays in force.
            writeKept(
                withKeptColumns(readKept(), m_name, widths == m_defaults ? QList<int>() : widths));
        }
        return false;
    }

private:
    QString m_name;
    QList<int> m_defaults;
};

} // namespace

std::optional<WindowPlace> keptPlace(const QString &kept, const QString &name)
{
    const QList<int> v = numbers(keptValue(kept, name));
    if (v.size() != 5 || v[2] <= 0 || v[3] <= 0)
        return std::nullopt;
    return WindowPlace{QRect(v[0], v[1], v[2], v[3]), v[4] != 0};
}

QString withKeptPlace(const QString &kept, const QString &name, const WindowPlace &place)
{
    const QRect &r = place.normal;
    return withKeptValue(kept, name,
                         QStringLiteral("%1,%2,%3,%4,%5")
                             .arg(r.x())
                             .arg(r.y())
                             .arg(r.width())
                             .arg(r.height())
                             .arg(place.maximized ? 1 : 0));
}

QList<int> keptColumns(const QString &kept, const QString &name)
{
    const QList<int> widths = numbers(keptValue(kept, name + ".Colunas"));
    for (int w : widths)
        if (w < 0)
            return {};
    return widths;
}

QString withKeptColumns(const QString &kept, const QString &name, const QList<int> &widths)
{
    QStringList parts;
    for (int w : widths)
        parts << QString::number(w);
    return withKeptValue(kept, name + ".Colunas", parts.join(','));
}

bool placeIsOnScreen(const QRect &normal, const QList<QRect> &screens)
{
    const QRect strip(normal.left(), normal.top(), normal.width(), 1);
    for (const QRect &s : screens) {
        const QRect on = strip.intersected(s);
        if (on.width() >= 40)
            return true;
    }
    return false;
}

void setPlaceStore(FolderStore s)
{
    store() = std::move(s);
}

void makeResizable(QWidget *window, QSize firstSize, const QString &name)
{
    window->setMinimumSize(firstSize);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->resize(firstSize);
    rememberPlace(window, name);
}

void rememberPlace(QWidget *window, const QString &name)
{
    // A window of its own kind, not a dialog: window managers that offer no maximising to
    // dialogs (metacity) maximise it too. It stays modal where it is run modally, above the
    // window that opened it.
    if (window->windowType() == Qt::Dialog)
        window->setWindowFlags((window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Window);
    window->setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    window->setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, false);
    new PlaceKeeper(window, name);
}

void takeKeptPlace(QWidget *window, const QString &name)
{
    const std::optional<WindowPlace> place = keptPlace(readKept(), name);
    if (!place)
        return;
    const QSize size = place->normal.size().expandedTo(window->minimumSize());
    if (placeIsOnScreen(place->normal, screenAreas()))
        window->setGeometry(QRect(place->normal.topLeft(), size));
    else
        window->resize(size);
    if (place->maximized)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void keepPlace(QWidget *window, const QString &name)
{
    const bool maximized = window->isMaximized();
    const QRect normal = maximized ? window->normalGeometry() : window->geometry();
    if (normal.isValid())
        writeKept(withKeptPlace(readKept(), name, {normal, maximized}));
}

void rememberColumns(QTableView *view, const QString &name)
{
    new ColumnKeeper(view, name);
}

} // namespace base
