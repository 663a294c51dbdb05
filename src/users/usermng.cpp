/*
 * Creates, edits and deletes users over TbUser and each user's table files, with the editor's
 * checks in front. createUser first refuses any existing file of the new code, then builds the
 * tables in a FileBatch inside the staging folder and appends the row through
 * StagedChange::changeUsers; one StagedChange::commit moves both in. deleteUser stages the row's
 * removal and swaps the user's backup files and TbUser.DB in the same commit. updateUser, by
 * contrast, edits TbUser's current row in place.
 */
#include "usermng.h"

#include "backup.h"
#include "password.h"
#include "restore.h"

#include <base/error.h>
#include <data/UDM.h>
#include <data/catalogue.h>
#include <data/filebatch.h>
#include <data/newuserdata.h>

namespace users {

int nextUserCode(data::TDM &dm)
{
    // The guard attaches TbUser.DB for this query and table() names it in SQL; MAX over no rows is
    // NULL, which COALESCE turns into 0, so an empty list gives 1 and codes 1, 2, 5 give 6.
    data::AttachGuard user(dm.db(), "TbUser.DB");
    return int(
        dm.db().scalar("SELECT COALESCE(MAX(Cod), 0) + 1 FROM " + user.table()).toLongLong());
}

std::optional<FormProblem> checkUserMngForm(const UserEdit &e, bool keepsStored, bool creating,
                                            bool fromUser, bool userChosen)
{
    const UserForm f{e.nome, e.ativarSenha, e.senha, e.redigitar, keepsStored};
    // The shared name and password checks run first, so the missing-user message only appears once
    // those pass.
    if (auto p = checkUserForm(f))
        return p;
    if (creating && fromUser && !userChosen)
        return FormProblem{"Você deve selecionar o usuário\r\ndo qual copiar o Plano de Contas!",
                           "ComboUser"};
    return std::nullopt;
}

// Senha becomes NULL when the password is off, is left untouched when both fields are empty over a
// stored password, and otherwise gets the hash of the typed text, never the text itself.
static void setEditValues(data::Table &u, const UserEdit &e, bool keepsStored)
{
    u.setValue("Nome", e.nome);
    u.setValue("AtivarSenha", e.ativarSenha);
    u.setValue("Admin", e.admin);
    const UserForm f{e.nome, e.ativarSenha, e.senha, e.redigitar, keepsStored};
    if (!e.ativarSenha)
        u.setValue("Senha", QVariant());
    else if (!keepsStoredPassword(f))
        u.setValue("Senha", hashPassword(e.senha));
}

void createUser(data::TDM &dm, int cod, const UserEdit &e, const QString &fromCod,
                const OfxDefaults &ofx)
{
    const QString c = data::catalogue::codUsuario(cod);
    // Any existing file of the new code stops creation before anything is staged, so an old user's
    // data is never overwritten.
    for (const data::catalogue::UserTable &t : data::catalogue::userTables())
        if (const QString n = data::catalogue::userFileName(c, t.suffix); dm.db().fileExists(n))
            QUORVILA_THROW(base::StorageError, "Arquivo já existe: " + dm.db().pathOf(n));
    // The tables and the user's row appear in one commit: a crash leaves both or neither.
    StagedChange change(dm);
    {
        // The batch is scoped so its commit into the staging folder finishes before the row is
        // staged.
        data::FileBatch batch(dm.db(), StagedChange::folder());
        data::CriarArquivos(batch, c);
        if (fromCod.isEmpty())
            data::CopiarTabelasAuxiliaresQuorvila(batch, c);
        else
            data::CopiarTabelasDeOutroUsuario(batch, c, fromCod);
        batch.commit();
    }
    change.changeUsers([&](data::Table &u) {
        u.append();
        try {
            u.setValue("Cod", cod);
            u.setValue("IrPara", false);
            u.setValue("IncluirHoje", false);
            u.setValue("ExtratoTotDiario", false);
            u.setValue("ProxDias", 5);
            u.setValue("Cta0OFX", ofx.cta0);
            u.setValue("Cta1OFX", ofx.cta1);
            u.setValue("Cta2OFX", ofx.cta2);
            u.setValue("OkOFX", ofx.okOfx);
            // false because a new user has nothing stored: with the password on, the typed text is
            // always hashed, even when empty.
            setEditValues(u, e, false);
            u.post();
        } catch (...) {
            // Cancelling drops the half-filled appended row; noThrow keeps a failing cancel from
            // replacing the exception that is rethrown.
            base::noThrow("createUser: cancelling the row", [&] { u.cancel(); });
            throw;
        }
    });
    // cod goes where deleteUser passes current, the row TbUser is left on.
    change.commit({"TbUser.DB"}, cod);
}

void updateUser(data::TDM &dm, const UserEdit &e, bool keepsStored)
{
    data::Table &u = dm.tbUser();
    // Unlike createUser this edits the live row with no staging; a failure cancels the edit so the
    // row keeps its old values, then rethrows.
    u.edit();
    try {
        setEditValues(u, e, keepsStored);
        u.post();
    } catch (...) {
        u.cancel();
        throw;
    }
}

bool deleteUser(data::TDM &dm, int cod)
{
    // The current row's code is taken before the change so TbUser can be reopened on it; 0 when
    // the table is not open.
    const int current = dm.tbUser().isActive() ? dm.tbUser().asInt("Cod") : 0;
    // The files and the row go in one commit: a crash leaves both or neither.
    try {
        StagedChange change(dm);
        change.changeUsers([&](data::Table &u) {
            // A code with no row removes nothing, but the file list below is committed all the
            // same.
            if (u.locate("Cod", cod))
                u.remove();
        });
        // The user's backup names with TbUser.DB appended, so files and row move in one swap.
        change.commit(userBackupNames(data::catalogue::codUsuario(cod)) << "TbUser.DB", current);
    } catch (const base::Error &e) {
        qWarning("deleteUser: %s", e.what());
        return false;
    }
    return true;
}

QString comboText(int cod, const QString &nome)
{
    // With codUsuario giving the four-digit code, 3 and "Ana" give "0003 Ana".
    return data::catalogue::codUsuario(cod) + " " + nome;
}

} // namespace users
