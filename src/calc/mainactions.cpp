#include "mainactions.h"

#include "UMatFin.h"

#include <base/application.h>
#include <base/mainactions.h>
#include <base/mensagem.h>

#include <QAction>

#include <memory>

namespace calc {

void openCalculators(const base::MainActions &main, data::TDM &dm, int *lastTab)
{
    base::guarded([&] {
        if (main.showHomePage)
            main.showHomePage();
        {
            TFormMatFin form(dm, main.window, lastTab);
            base::placeBesideMainWindow(&form);
            form.exec();
        }
        if (main.focusPage)
            main.focusPage();
    });
}

void setupMainActions(const base::MainActions &main, data::TDM &dm)
{
    if (!main.ActionMatFin)
        return;
    main.ActionMatFin->setEnabled(true);
    // The tab the calculators last closed on, kept by the command for as long as the window
    // lives: each opening starts where the previous one ended.
    auto lastTab = std::make_shared<int>(0);
    QObject::connect(main.ActionMatFin, &QAction::triggered, main.window,
                     [main, &dm, lastTab] { openCalculators(main, dm, lastTab.get()); });
}

} // namespace calc
