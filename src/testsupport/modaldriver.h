// For the screen tests of every folder: plays the user at the next modal dialog. A modal
// dialog runs its own event loop, so the test acts on it from a timer once it is on screen.
//
// Every wait belongs to the innermost ModalWaits the test owns: when that goes out of scope it
// stops the waits still pending, so none is left to answer a later test's dialog with its own
// (by then gone) variables, and it fails the test for each dialog that never came up. A test
// that checks that a dialog does NOT come up deletes the returned timer once it has looked.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace testsupport {

namespace detail {
struct ModalWait
{
    QPointer<QTimer> timer;
    QString dialog; // the class waited for, for the failure message
    bool came = false;
};
// Hands a new wait to the innermost ModalWaits in scope; with none the program stops, naming
// the dialog, since the wait would outlive the test.
void enlist(const std::shared_ptr<ModalWait> &wait);
} // namespace detail

// Owned by a test (a local, or a member set up in init() and reset in cleanup()): the waits
// started while it is the innermost in scope.
class ModalWaits
{
public:
    ModalWaits();
    ~ModalWaits();
    ModalWaits(const ModalWaits &) = delete;
    ModalWaits &operator=(const ModalWaits &) = delete;

private:
    friend void detail::enlist(const std::shared_ptr<detail::ModalWait> &);
    std::vector<std::shared_ptr<detail::ModalWait>> m_waits;
};

// Runs `act` on the next modal dialog of type T to come up; the returned timer may be deleted
// to stop waiting (then its dialog is not required).
template <class T = QWidget> QTimer *whenModal(std::function<void(T *)> act)
{
    auto wait = std::make_shared<detail::ModalWait>();
    auto *timer = new QTimer(qApp);
    wait->timer = timer;
    wait->dialog = QString::fromLatin1(T::staticMetaObject.className());
    detail::enlist(wait);
    QObject::connect(timer, &QTimer::timeout, [timer, act, wait] {
        auto *w = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!w || !w->isVisible())
            return;
        wait->came = true;
        timer->stop();
        timer->deleteLater();
        act(w);
    });
    timer->start(5);
    return timer;
}

inline void atNextDialog(std::function<void(QWidget *)> act)
{
    whenModal<QWidget>(std::move(act));
}

} // namespace testsupport
