/*
 * Shows a Qt message box with an error or information icon and optional detail text; while a
 * responder is set, it receives the text and icon and no box opens.
 */
#include "platformbox.h"

#include <QMessageBox>

namespace base {

static std::function<void(const QString &, bool)> s_responder;

void setPlatformBoxResponder(std::function<void(const QString &, bool)> r)
{
    s_responder = std::move(r);
}

void platformBox(const QString &text, bool errorIcon, const QString &detail)
{
    if (s_responder)
        return s_responder(text, errorIcon);
    // Line breaks written as CR LF become LF before display.
    QMessageBox box(errorIcon ? QMessageBox::Critical : QMessageBox::Information, "Quorvila",
                    QString(text).replace("\r\n", "\n"), QMessageBox::Ok);
    if (!detail.isEmpty())
        box.setDetailedText(QString(detail).replace("\r\n", "\n"));
    box.exec();
}

} // namespace base
