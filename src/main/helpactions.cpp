/*
 * Ties the main window's help commands to their screens. Five commands are bound to pages of the
 * information base through base::wireHelp, and the quick help, the financial-education reader and
 * the about box open as modal dialogs over the window. Each handler runs inside base::guarded and
 * captures its own copy of the HelpActions, so the struct passed in need not outlive
 * setupHelpActions. The quick help's exit code then picks the page or command that follows it.
 */
#include "helpactions.h"

#include <base/application.h>
#include <base/helptag.h>
#include <data/UDM.h>
#include <help/UAbout.h>
#include <help/UBiblia.h>
#include <help/UHelpFast.h>

#include <QAction>
#include <QWidget>

namespace main_ui {

namespace {

void openAbout(const HelpActions &a, int page)
{
    // The home page comes forward first, so the about box opens over it whatever page was showing.
    a.showHomePage();
    help::TFormAbout about(page, a.window, a.dm()->DirDados());
    about.exec();
}

// The quick help's code says where to go next.
void actOnQuickHelpCode(const HelpActions &a, int code)
{
    using Q = help::TFormHelpFast;
    switch (code) {
    case Q::ComoApoiar:
        openAbout(a, help::TFormAbout::ComoApoiar);
        break;
    case Q::PlanoDeContas:
        a.showFinPage();
        a.ActionPlanoCta->trigger();
        break;
    case Q::ControleFin:
        a.showFinPage();
        break;
    case Q::EducacaoFin:
        a.ActionEducFin->trigger();
        break;
    case Q::CalculosFin:
        a.ActionMatFin->trigger();
        break;
    case Q::CategoriasBens:
        a.ActionCategorias->trigger();
        break;
    case Q::ControleBens:
        a.ActionIrParaBens->trigger();
        break;
    default:
        // 0: closed with "Fechar".
        break;
    }
}

void openQuickHelp(const HelpActions &a)
{
    int code = help::TFormHelpFast::Fechar;
    {
        help::TFormHelpFast quick(a.window);
        code = quick.exec();
    }
    actOnQuickHelpCode(a, code);
}

void openEducFin(const HelpActions &a)
{
    data::TDM *dm = a.dm();
    if (!dm)
        return; // before start-up has made the data module
    a.showHomePage();
    help::TFormBiblia reader(*dm, a.window);
    reader.exec();
}

} // namespace

void setupHelpActions(const HelpActions &actions)
{
    base::wireHelp(actions.ActionFuncionalidades, 2003);
    base::wireHelp(actions.ActionProposito, 2001);
    base::wireHelp(actions.ActionHelpConhecendo, 2007);
    base::wireHelp(actions.ActionHelpComoIniciaroUso, 2004);
    base::wireHelp(actions.ActionOqueeControleDeBens, 2002);

    QWidget *w = actions.window;
    QObject::connect(actions.ActionHelpFast, &QAction::triggered, w,
                     [actions] { base::guarded([&] { openQuickHelp(actions); }); });
    QObject::connect(actions.ActionEducFin, &QAction::triggered, w,
                     [actions] { base::guarded([&] { openEducFin(actions); }); });
    // The about box opens on the page its command's Tag names.
    for (QAction *a : {actions.ActionSobre, actions.ActionHelpComoApoiar, actions.ActionDoacao})
        QObject::connect(a, &QAction::triggered, w, [actions, a] {
            // The Tag is read each time the command fires, not when it is connected.
            base::guarded([&] { openAbout(actions, a->property("Tag").toInt()); });
        });
}

} // namespace main_ui
