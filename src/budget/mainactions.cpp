/*
 * Opens the budget dialog from the main window's budget action, for the current session's start
 * date, showing the finance page first and giving focus back afterwards.
 */
#include "mainactions.h"

#include "UOrcCalc.h"

#include <base/application.h>
#include <base/error.h>
#include <base/mainactions.h>
#include <entries/session.h>

#include <QAction>

namespace budget {

void setupMainActions(const base::MainActions &main, data::TDM &dm,
                      std::function<entries::Session *()> session)
{
    // dm is captured by reference, so it must outlive the connection. session is called on every
    // trigger, so the current session is used.
    QObject::connect(main.ActionOrcamento, &QAction::triggered, main.window, [main, &dm, session] {
        base::guarded([&] {
            entries::Session *s = session();
            QUORVILA_SOFT_ASSERT(s, return );
            main.showFinPage();
            {
                TFormOrcCalc dlg(dm, s->period().DtIni, main.window);
                dlg.exec();
            }
            main.focusPage();
        });
    });
}

} // namespace budget
