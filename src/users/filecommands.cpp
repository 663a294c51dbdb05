/*
 * Runs the user-facing file commands (general and per-user backup, restore and reindex) as modal
 * steps: confirmations, a file dialog, the status window's progress, the work under a wait cursor
 * and a closing message. runBackup and runReindex hold the steps the two backups and two reindexes
 * share, and each caller supplies only its texts and a callback doing the work. A restore first
 * checks the chosen file's header through chooseBackup, asks twice, then runs with the signed-in
 * user's code saved so the tables can be reopened on it. status.Tag is set to 0 when a restore's
 * file is chosen and to 1 only after a restore succeeds, so the caller can tell whether the data
 * changed.
 */
#include "filecommands.h"

#include "UUserFiles.h"
#include "backup.h"
#include "maintenance.h"
#include "restore.h"

#include <base/csvsave.h>
#include <base/dates.h>
#include <base/mensagem.h>
#include <base/waitcursor.h>
#include <data/UDM.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace users {

namespace {

// Used by both the open and save dialogs, and accepts the extension in either case.
const char *const kFilter = "Quorvila Backup (*.KBF *.kbf)";

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString signedIn(data::TDM &dm)
{
    // Reads Nome from TbUser's current record, so the text names the signed-in user only while
    // TbUser is on that user's row.
    return dm.CodUsuario() + " " + dm.tbUser().asString("Nome");
}

// After a restore that did not happen (or once it did), the tables as the signed-in user needs
// them: the shared ones in the saved order, TbUser on `cod`, the user's own.
void reopen(data::TDM &dm, const QString &cod, bool userTables)
{
    if (!dm.tbCfg().isActive() || !dm.tbUser().isActive()) {
        dm.openSharedTables();
        // A nonzero UserOrder in TbCfg sorts TbUser by IdxNome; otherwise no index name is set.
        dm.tbUser().setIndexName(dm.tbCfg().asInt("UserOrder") != 0 ? "IdxNome" : "");
    }
    dm.tbUser().locate("Cod", cod.toInt());
    if (userTables) {
        dm.pointUserTables(cod);
        dm.OpenUserFiles();
    }
}

// The open dialog and the header of a restore's file; false when cancelled or (with its message
// shown) when the file is refused.
bool chooseBackup(QWidget *parent, TFormUserFiles &status, BackupHeader (*check)(const QString &),
                  QString &path, BackupHeader &h)
{
    // Reset before the dialog, so a cancelled or refused file leaves Tag at 0.
    status.Tag = 0;
    path = base::askOpenFileName(parent, kFilter, "KBF");
    if (path.isEmpty())
        return false;
    try {
        // `check` is checkGeneralBackup or checkUserBackup; only a BackupError is caught here, and
        // its text is shown.
        h = check(path);
        return true;
    } catch (const BackupError &e) {
        base::Mensagem(e.text(), 0);
        return false;
    }
}

struct BackupTexts
{
    // `proposed` is the save dialog's file name and `title` its caption; `caption` titles the
    // progress window; `done` gets the native path and "!" appended.
    QString question, proposed, title, caption, done;
};

// Question, save dialog, progress window, the backup itself and its closing message.
void runBackup(const BackupTexts &t, QWidget *parent, TFormUserFiles &status,
               const std::function<void(const QString &, const Progress &)> &make)
{
    if (base::Mensagem(t.question, 1) != base::MsgButton::Yes)
        return;
    const QString path = base::askSaveFileName(parent, t.proposed, kFilter, "KBF", t.title);
    if (path.isEmpty())
        return;
    status.start(t.caption, "Campactando dados e gerando arquivo",
                 QFileInfo(path).fileName() + "...");
    try {
        // The wait cursor lives only while `make` runs, so it is gone before any message box.
        base::WaitCursor wait;
        make(path, status.progress());
    } catch (const BackupError &e) {
        // Both paths close the status window before the message, so no progress is left on screen
        // behind it.
        status.finish();
        base::Mensagem(e.text(), 0);
        return;
    }
    status.finish();
    base::Mensagem(t.done + native(path) + "!", 0);
}

void runReindex(const QString &question, const QString &line, TFormUserFiles &status,
                const std::function<ReindexOutcome(const Progress &)> &run)
{
    if (base::Mensagem(question, 1) != base::MsgButton::Yes)
        return;
    status.start("Status", line, QString());
    ReindexOutcome r;
    {
        base::WaitCursor wait;
        r = run(status.progress());
    }
    status.finish();
    base::Mensagem(r.message(), 0);
}

} // namespace

void BackupGeral(data::TDM &dm, QWidget *parent, TFormUserFiles &status)
{
    // Taken once, so the proposed file name and the backup written from `now` carry the same
    // moment; the user backup instead takes the time only when writing starts.
    const QDateTime now = QDateTime::currentDateTime();
    runBackup({"Gravar Backup de todos os arquivos\r\nde dados do sistema Quorvila?",
               generalBackupFileName(now), "Gravar Backup Geral no Arquivo:",
               "Status do Backup Geral", "Ok. Backup Geral gravado no arquivo\r\n"},
              parent, status,
              [&](const QString &path, const Progress &p) { makeGeneralBackup(dm, path, now, p); });
}

bool RestoreGeral(data::TDM &dm, QWidget *parent, TFormUserFiles &status)
{
    QString path;
    BackupHeader h;
    if (!chooseBackup(parent, status, checkGeneralBackup, path, h))
        return false;
    const QString name = QFileInfo(path).fileName();
    // The questions short-circuit: the second is asked only after Yes to the first, and No to
    // either leads to the same refusal message.
    if (base::Mensagem(native(path) + "\r\n\r\n" + "Este arquivo de Backup Geral contém dados de" +
                           "\r\n" + QString::number(h.userCount) + " usuário(s) e foi gerado em " +
                           h.date + " às " + h.time + "!" + "\r\n\r\n" +
                           "Recomendamos que seja feito um Backup dos" + "\r\n" +
                           "dados atuais antes da restauração, pois não será mais" + "\r\n" +
                           "possível recuperar estes dados pelo sistema!" + "\r\n\r\n" +
                           "Deseja realmente restaurar este arquivo de Backup?",
                       2) != base::MsgButton::Yes ||
        base::Mensagem("Todos arquivos do sistema serão apagados\r\ne substituídos pelos dados do "
                       "arquivo de Backup\r\n" +
                           name + "." + "\r\n\r\n" + "Por isso, após a restauração do arquivo," +
                           "\r\n" + "a janela de Login será aberta para" + "\r\n" +
                           "que seja selecionado outro usuário." + "\r\n\r\n" +
                           "Tem certeza que deseja continuar?",
                       2) != base::MsgButton::Yes) {
        base::Mensagem("Backup não foi Restaurado!", 0);
        return false;
    }
    // Kept before the restore changes the tables, so that on failure reopen can put TbUser back on
    // this user.
    const QString cod = dm.CodUsuario();
    status.start("Status de Restauração", "Restaurando dados do arquivo", name + "...");
    try {
        base::WaitCursor wait;
        restoreGeneral(dm, path, status.progress());
        // On success only the shared tables are opened and TbUser's order set; the user tables are
        // not pointed, since the messages tell the user that a login follows.
        dm.openSharedTables();
        dm.tbUser().setIndexName(dm.tbCfg().asInt("UserOrder") != 0 ? "IdxNome" : "");
    } catch (const base::Error &e) {
        status.finish();
        // On failure the tables are reopened as before, user tables included; reopening runs under
        // base::noThrow so the error message below still follows it.
        base::noThrow("general restore: reopening", [&] { reopen(dm, cod, true); });
        base::Mensagem("Erro ao Restaurar Backup Geral.\r\n\r\n" + e.text() +
                           "\r\n\r\nOs arquivos de dados atuais foram mantidos.",
                       0);
        return false;
    }
    status.finish();
    // Set only here, after a complete restore, so the caller knows the data was replaced.
    status.Tag = 1;
    base::Mensagem("Backup Geral Restaurado!", 0);
    return true;
}

void ReindexarTodos(data::TDM &dm, TFormUserFiles &status)
{
    runReindex("Reindexar todos os arquivos\r\nde dados do sistema Quorvila?",
               "Reindexando todos os arquivos de dados...", status,
               [&](const Progress &p) { return reindexAll(dm, p); });
}

void BackupUsuario(data::TDM &dm, QWidget *parent, TFormUserFiles &status)
{
    runBackup({"Gravar Backup dos arquivos do usuário\r\n[" + signedIn(dm) + "]?",
               userBackupFileName(dm.CodUsuario()), "Gravar Backup no Arquivo:", "Status do Backup",
               "Ok. Backup do usuário foi gravado no arquivo\r\n"},
              parent, status, [&](const QString &path, const Progress &p) {
                  makeUserBackup(dm, path, QDateTime::currentDateTime(), p);
              });
}

bool RestoreUsuario(data::TDM &dm, QWidget *parent, TFormUserFiles &status)
{
    QString path;
    BackupHeader h;
    if (!chooseBackup(parent, status, checkUserBackup, path, h))
        return false;
    const QString name = QFileInfo(path).fileName();
    // In a user backup, h.kind holds the stored user's code.
    if (base::Mensagem("Este arquivo de Backup contém dados\r\ndo usuário [" + h.kind + " " +
                           h.nome + "]" + "\r\n" + "e foi gerado em " + h.date + " às " + h.time +
                           "!" + "\r\n\r\n" + "Deseja realmente restaurar este Backup?",
                       2) != base::MsgButton::Yes ||
        base::Mensagem("Os dados atuais do usuário\r\n[" + signedIn(dm) + "]" + "\r\n" +
                           "serão apagados e substituídos" + "\r\n" +
                           "pelos dados do arquivo de Backup" + "\r\n" + name + "." + "\r\n\r\n" +
                           "Tem certeza que deseja continuar?",
                       2) != base::MsgButton::Yes) {
        base::Mensagem("Backup não foi Restaurado!", 0);
        return false;
    }
    const QString cod = dm.CodUsuario();
    status.start("Status de Restauração", "Restaurando dados do arquivo", name + "...");
    // The error text is only recorded here, so the single reopen below runs on both success and
    // failure.
    bool ok = true;
    QString why;
    try {
        base::WaitCursor wait;
        restoreUser(dm, path, status.progress());
    } catch (const base::Error &e) {
        ok = false;
        why = e.text();
    }
    // Unlike the general restore, the signed-in user's tables are reopened on success too, since
    // the same user stays signed in.
    base::noThrow("user restore: reopening", [&] { reopen(dm, cod, true); });
    status.finish();
    if (!ok) {
        base::Mensagem("Erro ao Restaurar Backup.\r\n\r\n" + why +
                           "\r\n\r\nOs arquivos de dados atuais foram mantidos.",
                       0);
        return false;
    }
    status.Tag = 1;
    base::Mensagem("Backup Restaurado!", 0);
    return true;
}

void ReindexarUsuario(data::TDM &dm, TFormUserFiles &status)
{
    runReindex("Reindexar arquivos do usuário\r\n[" + signedIn(dm) + "]?",
               "Reindexando arquivos...", status,
               [&](const Progress &p) { return reindexUser(dm, p); });
}

} // namespace users
