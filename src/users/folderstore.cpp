#include "folderstore.h"

#include <data/UDM.h>

namespace users {

namespace {

// The signed-in user's code, or 0 when there is none to read or write.
int signedIn(const data::TDM &dm)
{
    return dm.tbUser().isActive() ? dm.CodUsuario().toInt() : 0;
}

QString readKept(data::TDM &dm)
{
    const int cod = signedIn(dm);
    if (cod <= 0)
        return {};
    return dm.db()
        .scalar("SELECT Pastas FROM " + dm.tbUser().sqlName() + " WHERE Cod=?", {cod})
        .toString();
}

void writeKept(data::TDM &dm, const QString &kept)
{
    const int cod = signedIn(dm);
    if (cod <= 0)
        return;
    data::Table &u = dm.tbUser();
    dm.db().exec("UPDATE " + u.sqlName() + " SET Pastas=? WHERE Cod=?", {kept, cod});
    // The table object reads the row again (a screen may have it on another user, whose rows it
    // keeps in memory); while a screen edits the signed-in user, the edit buffer takes the text
    // so that its post keeps it.
    if (u.state() == data::Table::State::Browse)
        u.refresh();
    else if (!u.isNull("Cod") && u.asInt("Cod") == cod)
        u.setValue("Pastas", kept);
}

} // namespace

base::FolderStore userFolderStore(data::TDM &dm)
{
    return {[&dm] { return readKept(dm); },
            [&dm](const QString &kept) {
                writeKept(dm, kept);
            }};
}

} // namespace users
