// The main window's command of this folder: "Balancetes e &Saldos" opens the balance screen over
// the entries page with the signed-in user's period.
#pragma once

#include <functional>

namespace base {
struct MainActions;
}
namespace data {
class TDM;
}
namespace entries {
class Session;
}

namespace ledger {

// `session()` is null while nobody is signed in; the command does nothing then.
void setupMainActions(const base::MainActions &main, data::TDM &dm,
                      std::function<entries::Session *()> session);

} // namespace ledger
