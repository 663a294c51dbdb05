/*
 * Wires the two main-window actions to one helper. The helper switches to the entries page, runs
 * the chosen screen modally, then refreshes TbFin and signals that entries changed, because a
 * screen may rewrite entries.
 */
#include "mainactions.h"

#include "UCta.h"
#include "UHsto.h"

#include <base/application.h>
#include <base/mainactions.h>
#include <data/UDM.h>

#include <QAction>

namespace accounts {

template <class Screen> static void openOverEntries(const base::MainActions &main, data::TDM &dm)
{
    // Exceptions from the screen or from the refresh are handled by base::guarded instead of
    // leaving the slot.
    base::guarded([&] {
        main.showFinPage();
        {
            // The inner block destroys the dialog before the refresh, so its teardown finishes
            // first.
            Screen dlg(dm, main.window);
            dlg.exec();
        }
        // Renumbering a reduced code rewrites entries: show them and their figures anew.
        dm.tbFin().refresh();
        main.entriesChanged();
    });
}

void setupMainActions(const base::MainActions &main, data::TDM &dm)
{
    QObject::connect(main.ActionPlanoCta, &QAction::triggered, main.window,
                     [main, &dm] { openOverEntries<TFormCta>(main, dm); });
    QObject::connect(main.ActionHsto, &QAction::triggered, main.window,
                     [main, &dm] { openOverEntries<TFormHsto>(main, dm); });
}

} // namespace accounts
