// The main window's command of the calculators: "&Cálculos Financeiros" (the menu item, the side
// button and quick help's code 7) opens TFormMatFin beside the main window, on the tab it last
// closed on while that window lives.
#pragma once

namespace base {
struct MainActions;
}
namespace data {
class TDM;
}

namespace calc {

void setupMainActions(const base::MainActions &main, data::TDM &dm);

// The command itself: the main window's first tab, then the calculator screen, modal, opening on
// `*lastTab` and leaving there the tab it closes on (see TFormMatFin; null keeps nothing).
void openCalculators(const base::MainActions &main, data::TDM &dm, int *lastTab = nullptr);

} // namespace calc
