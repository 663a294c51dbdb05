#include "mainactions.h"

#include "UMatFin.h"

#include <base/application.h>
#include <base/mainactions.h>
#include <base/mensagem.h>

#include <QAction>

namespace calc {

void openCalculators(const base::MainActions &main, data::TDM &dm)
{
    base::guarded([&] {
        if (main.showHomePage)
            main.showHomePage();
        {
            TFormMatFin form(dm, main.window);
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
    QObject::connect(main.ActionMatFin, &QAction::triggered, main.window,
                     [main, &dm] { openCalculators(main, dm); });
}

} // namespace calc
