/*
 * Keeps a process-wide stack of the ModalWaits in scope. Each constructor pushes itself and enlist
 * hands every new wait to the top one. The destructor removes itself, deletes its pending timers
 * and reports the dialogs that never came.
 */
#include "modaldriver.h"

#include <QTest>

namespace testsupport {

namespace {
std::vector<ModalWaits *> &scopes()
{
    static std::vector<ModalWaits *> s;
    return s;
}
} // namespace

ModalWaits::ModalWaits()
{
    scopes().push_back(this);
}

ModalWaits::~ModalWaits()
{
    // Erased by value rather than popped, so a scope destroyed out of order leaves the others in
    // place.
    std::erase(scopes(), this);
    QStringList neverCame;
    for (const auto &w : m_waits) {
        // A null timer means the test deleted it to stop waiting, so that dialog is not required.
        if (w->timer && !w->came)
            neverCame << w->dialog;
        delete w->timer.data();
    }
    if (neverCame.isEmpty())
        return;
    const QString what = "a modal dialog waited for never came up: " + neverCame.join(", ");
    if (!QTest::currentTestFunction()) // a program taking pictures, not a test
        qWarning("%s", qPrintable(what));
    else if (!QTest::currentTestFailed()) // a test that failed already keeps its first failure
        QTest::qFail(qPrintable(what), __FILE__, __LINE__);
}

namespace detail {
void enlist(const std::shared_ptr<ModalWait> &wait)
{
    if (scopes().empty())
        qFatal("waiting for a modal %s outside any testsupport::ModalWaits",
               qPrintable(wait->dialog));
    scopes().back()->m_waits.push_back(wait);
}
} // namespace detail

} // namespace testsupport
