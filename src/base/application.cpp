/*
 * Sends exceptions to one process-wide error handler. Application::notify wraps every event
 * dispatch and guarded wraps a single call, and both pass what they catch to showError. showError
 * uses the installed handler and falls back to a message box when no handler is set.
 */
#include "application.h"

#include "error.h"
#include "mensagem.h"
#include "waitcursor.h"

namespace base {

static std::function<void(const QString &, const QString &)> &errorHandler()
{
    // A function-local static, so the single handler is created on first use.
    static std::function<void(const QString &, const QString &)> handler;
    return handler;
}

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

void setErrorHandler(std::function<void(const QString &, const QString &)> handler)
{
    errorHandler() = std::move(handler);
}

void showError(const std::exception &e)
{
    const auto *err = dynamic_cast<const Error *>(&e);
    // Only Error supplies a separate detail; any other exception shows its what() text decoded
    // from the local 8-bit encoding.
    const QString text = err ? err->text() : QString::fromLocal8Bit(e.what());
    const QString detail = err ? err->detail() : QString();
    if (const auto &handler = errorHandler()) {
        handler(text, detail);
        return;
    }
    // Wait cursors are removed first, so the message is not shown under a busy cursor.
    WaitCursor::restoreAll();
    Mensagem(text, 0, detail);
}

bool guarded(const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const std::exception &e) {
        showError(e);
    }
    return false;
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        showError(e);
    } catch (...) {
        // Exceptions not derived from std::exception get a fixed text, since there is nothing to
        // read from them.
        showError(std::runtime_error("Erro inesperado."));
    }
    // After an error, the event is reported as not handled.
    return false;
}

} // namespace base
