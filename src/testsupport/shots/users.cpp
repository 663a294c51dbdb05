/*
 * Saves pictures of the sign-in, user-preference and user-management screens, each on a book
 * installed in its own temporary folder. userScreens() answers every message with Ok while both
 * parts run, then removes the responder. A screen that never becomes exposed ends its part early,
 * and the later pictures of that part are not taken.
 */
#include "shots.h"

#include <base/mensagem.h>
#include <data/UDM.h>
#include <data/database.h>
#include <data/newuserdata.h>
#include <testsupport/infobasefixture.h>
#include <testsupport/installation.h>
#include <testsupport/shot.h>
#include <users/UUser.h>
#include <users/UUserFiles.h>
#include <users/UUserMng.h>
#include <users/UUserMngEdit.h>
#include <users/UUserSel.h>
#include <users/tests/addeduser.h>

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace shots {

// The sign-in dialog with a user who has a password and one with a long name; the user's
// preferences.
static void signIn()
{
    QTemporaryDir dir;
    const QString dados = dir.path() + "/Dados";
    testsupport::makeEmptyInformationBase(dados);
    {
        data::Database db;
        db.setDirDados(dados);
        // The Database goes out of scope here, before the users are added and TDM opens the same
        // folder.
        data::installFirstRun(db, QDate(2026, 12, 10));
    }
    testsupport::addUser(dados, 2, "Maria", "Segredo1");
    // Users 2 and 3 are added, one with a password and one without, the second with a long name.
    testsupport::addUser(dados, 3, "MARIA APARECIDA DE OLIVEIRA WANDERLEY MONTEIRO SAA", {});
    data::TDM dm;
    dm.DataModuleCreate(dados);
    dm.openSharedTables();
    users::TFormUserSel sel(dm);
    sel.show();
    if (!QTest::qWaitForWindowExposed(&sel))
        return;
    testsupport::shot(&sel, "TFormUserSel.png");
    auto *look = sel.findChild<QComboBox *>("DBLook");
    // setCurrentIndex() does not emit activated(), so the signal is emitted by hand, as a user's
    // pick would emit it.
    look->setCurrentIndex(1);
    Q_EMIT look->activated(1);
    testsupport::shot(&sel, "TFormUserSel_senha.png");
    look->setCurrentIndex(2);
    Q_EMIT look->activated(2);
    testsupport::shot(&sel, "TFormUserSel_longname.png");
    sel.findChild<QPushButton *>("BtFechar")->click();
    // The user tables are pointed at user 0001 before TFormUser loads its record.
    dm.pointUserTables("0001");
    users::TFormUser dlg(dm, 1);
    dlg.show();
    if (!QTest::qWaitForWindowExposed(&dlg))
        return;
    testsupport::shot(&dlg, "TFormUser_info.png");
    dlg.findChild<QTabWidget *>("PageControl1")->setCurrentIndex(1);
    testsupport::shot(&dlg, "TFormUser_prefs.png");
    dlg.reject();
    // Mode 2 shows only the files page, with Fechar.
    users::TFormUser files(dm, 2);
    files.show();
    if (QTest::qWaitForWindowExposed(&files))
        testsupport::shot(&files, "TFormUser_files.png");
}

// User management, its editor and the status of a backup.
static void userManagement()
{
    QTemporaryDir dir;
    data::TDM dm;
    dm.DataModuleCreate(dir.path() + "/Dados", dir.path());
    QDir().mkpath(dm.DirDados());
    // DirDados is created before installFirstRun() writes into it.
    data::installFirstRun(dm.db(), QDate(2026, 12, 10));
    testsupport::signInFirstUser(dm);
    users::TFormUserMng screen(dm);
    screen.show();
    if (!QTest::qWaitForWindowExposed(&screen))
        return;
    testsupport::shot(&screen, "TFormUserMng.png");
    screen.findChild<QTabWidget *>("PageControl1")->setCurrentIndex(1);
    testsupport::shot(&screen, "TFormUserMng_backup.png");
    users::TFormUserMngEdit *ed = screen.editor();
    ed->prepareCreate(2, {"0001 Nome do Usuário"});
    ed->show();
    if (!QTest::qWaitForWindowExposed(ed))
        return;
    testsupport::shot(ed, "TFormUserMngEdit.png");
    // The editor is resized after prepareEdit() so the picture fits the editing layout.
    ed->prepareEdit(1, {"Nome do Usuário", true, {}, {}, true}, true, true);
    ed->adjustSize();
    testsupport::shot(ed, "TFormUserMngEdit_editar.png");
    ed->hide();
    users::TFormUserFiles status;
    status.start("Status do Backup Geral", "Campactando dados e gerando arquivo",
                 "QuorvilaBackupGeral10Dez2026_210509.KBF...");
    // progress() returns something callable, here given 40 of 100.
    status.progress()(40, 100);
    if (QTest::qWaitForWindowExposed(&status))
        testsupport::shot(&status, "TFormUserFiles.png");
}

void userScreens()
{
    base::setMensagemResponder([](const QString &, int) { return base::MsgButton::Ok; });
    signIn();
    userManagement();
    base::setMensagemResponder(nullptr);
}

} // namespace shots
