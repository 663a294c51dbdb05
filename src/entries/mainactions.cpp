/*
 * Wires the main window's period button to the period dialog.
 */
#include "mainactions.h"

#include "UData.h"
#include "period.h"
#include "session.h"

#include <base/application.h>
#include <base/error.h>
#include <base/mainactions.h>
#include <data/UDM.h>

#include <QAbstractButton>

namespace entries {

void setupMainActions(const base::MainActions &main, data::TDM &dm, TFormData &periodDialog,
                      std::function<Session *()> session)
{
    // The session is asked for at each click, so the button follows whoever is signed in at that
    // moment.
    QObject::connect(main.BtPeriodo, &QAbstractButton::clicked, main.window,
                     [main, &dm, d = &periodDialog, session] {
                         base::guarded([&] {
                             Session *s = session();
                             // With nobody signed in the click returns without opening the dialog.
                             QUORVILA_SOFT_ASSERT(s, return );
                             // The dialog opens on the month of the current DtIni.
                             d->setMonthDate(s->period().DtIni);
                             d->setPageSet(1);
                             d->Tag = 1;
                             if (d->exec() == QDialog::Accepted) {
                                 adoptChosenPeriod(s->period(), dm.tbUser(), d->chosen());
                                 main.periodChanged();
                             }
                             // Focus goes back to the page whether the dialog was accepted or
                             // cancelled.
                             main.focusPage();
                         });
                     });
}

} // namespace entries
