/*
 * Keeps the single help viewer in a QPointer, so a destroyed viewer reads as null, and makes
 * openPage the base help opener while one is registered.
 */
#include "viewer.h"

#include "UHelp.h"

#include <base/helptag.h>

#include <QPointer>

namespace help {

static QPointer<TFormHelp> s_viewer;

void setViewer(TFormHelp *v)
{
    s_viewer = v;
    if (v)
        base::setHelpOpener([](int code) { openPage(code); });
    else
        base::setHelpOpener(nullptr);
}

TFormHelp *viewer()
{
    return s_viewer;
}

void openPage(int code)
{
    if (s_viewer)
        s_viewer->showPage(code);
}

} // namespace help
