// Opening an information-base page by its code: the convention every help button and help
// command follows. The help viewer is the process's one, deliberately: a page opened from any
// window shows in the same viewer beside it. The shell creates it, registers it here at start-up
// (which also makes it the opener of base::openHelp, base/helptag.h) and unregisters it before
// it goes; a test that registers one unregisters it when it ends.
#pragma once

namespace help {

class TFormHelp;

// Positions TDM's TbInfo on Codigo = code and shows the one help viewer (non-modal, usable beside
// any window). A code with no page leaves the viewer on its current page, with no message.
// Without a registered viewer nothing happens.
void openPage(int code);

// Registers the viewer, replacing any other (null unregisters); it stays owned by the caller, and
// one destroyed while registered reads as none.
void setViewer(TFormHelp *viewer);
TFormHelp *viewer();

} // namespace help
