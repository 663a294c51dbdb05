/*
 * Connects the main window's Balancete action. Inside base::guarded it gets the session, shows the
 * fin page, runs TFormBalCalc modally over the session's period with the assets value, and then
 * refocuses the page.
 */
#include "mainactions.h"

#include "UBalCalc.h"

#include <base/application.h>
#include <base/error.h>
#include <base/mainactions.h>
#include <entries/session.h>

#include <QAction>

namespace ledger {

void setupMainActions(const base::MainActions &main, data::TDM &dm,
                      std::function<entries::Session *()> session)
{
    QObject::connect(main.ActionBalancete, &QAction::triggered, main.window, [main, &dm, session] {
        base::guarded([&] {
            entries::Session *s = session();
            // Without a session, the soft assert returns before any page changes.
            QUORVILA_SOFT_ASSERT(s, return );
            main.showFinPage();
            {
                TFormBalCalc dlg(dm, s->period().DtIni, s->period().DtFim, main.window);
                dlg.setAssetsValue(*main.assetsValue);
                dlg.exec();
            }
            main.focusPage();
        });
    });
}

} // namespace ledger
