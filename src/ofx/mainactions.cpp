/*
 * Wires the import command to the main window: the action opens the import screen as a modal
 * dialog on the entries page, and after a successful import reorders the entries list, announces
 * the change and shows the closing message. The dialog's results are the only data that flow on,
 * and the action is enabled only once its handler is connected.
 */
#include "mainactions.h"

#include "UOFX.h"
#include "importer.h"

#include <base/application.h>
#include <base/error.h>
#include <base/mainactions.h>
#include <base/mensagem.h>
#include <base/waitcursor.h>
#include <data/UDM.h>

#include <QAction>

namespace ofx {

void setupMainActions(const base::MainActions &main, data::TDM &dm, ImportCommands commands)
{
    QObject::connect(commands.ActionImportarOFX, &QAction::triggered, main.window,
                     [main, &dm, c = commands] {
                         base::guarded([&] {
                             QUORVILA_SOFT_ASSERT(c.signedIn(), return );
                             main.showFinPage();
                             int imported = 0;
                             QString mark;
                             QString agreement;
                             {
                                 TFormOFX dlg(dm, c.ctaView, main.window);
                                 dlg.adjustSize();
                                 base::placeBesideMainWindow(&dlg);
                                 dlg.exec();
                                 imported = dlg.imported();
                                 mark = dlg.mark();
                                 agreement = dlg.agreementText();
                             }
                             // A cancelled screen or one that imported nothing only gives the
                             // entries page the focus back.
                             if (imported <= 0) {
                                 main.focusPage();
                                 return;
                             }
                             {
                                 // The wait cursor lasts only while the list is reordered, not
                                 // while the message is shown.
                                 base::WaitCursor wait;
                                 c.sortByCode();
                             }
                             main.entriesChanged();
                             // The import's own mark: with "Só o período" the first imported entry
                             // may lie outside the list, another entry current.
                             QString text = importedText(imported, mark);
                             if (!agreement.isEmpty())
                                 text += "\r\n\r\n" + agreement;
                             base::Mensagem(text, 0);
                         });
                     });
    commands.ActionImportarOFX->setEnabled(true);
}

} // namespace ofx
