// The main window's help commands: the quick help and where its answer leads, the about box on
// the page its command's "Tag" names, the financial-education reader, and the help menu's pages
// of the information base.
#pragma once

#include <functional>

class QAction;
class QWidget;

namespace data {
class TDM;
}

namespace main_ui {

struct HelpActions
{
    QWidget *window = nullptr; // the screens open over it
    QAction *ActionHelpFast = nullptr, *ActionEducFin = nullptr, *ActionSobre = nullptr,
            *ActionHelpComoApoiar = nullptr, *ActionDoacao = nullptr;
    // Each opens its page of the information base (and is enabled by it).
    QAction *ActionFuncionalidades = nullptr, *ActionProposito = nullptr,
            *ActionHelpConhecendo = nullptr, *ActionHelpComoIniciaroUso = nullptr,
            *ActionOqueeControleDeBens = nullptr;
    // Where the quick help's answers lead.
    QAction *ActionPlanoCta = nullptr, *ActionMatFin = nullptr, *ActionCategorias = nullptr,
            *ActionIrParaBens = nullptr;
    std::function<void()> showHomePage, showFinPage;
    std::function<data::TDM *()> dm; // null until start-up has made the data module
};

void setupHelpActions(const HelpActions &actions);

} // namespace main_ui
