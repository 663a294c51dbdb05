// The main window's commands of the chart of accounts and the standard histories.
#pragma once

namespace base {
struct MainActions;
}
namespace data {
class TDM;
}

namespace accounts {

// "Plano de Contas" and "Históricos" open their screens over the entries page.
void setupMainActions(const base::MainActions &main, data::TDM &dm);

} // namespace accounts
