#include "folderstore.h"

#include <data/UDM.h>

namespace users {

namespace {

// The signed-in user's code, or 0 when there is none to read or write.
int signedIn(const data::TDM &dm)
{
    return dm.tbUser().isActive() ? dm.CodUsuario().toInt() : 0;
}

QString readKept(data::TDM &dm, const QString &column)
{
    const int cod = signedIn(dm);
    if (cod <= 0)
        return {};
    return dm.db()
        .scalar("SELECT " + column + " FROM " + dm.tbUser().sqlName() + " WHERE Cod=?", {cod})
        .toString();
}

void writeKept(data::TDM &dm, const QString &column, const QString &kept)
{
    const int cod = signedIn(dm);
    if (cod <= 0)
        return;
    data::Table &u = dm.tbUser();
    dm.db().exec("UPDATE " + u.sqlName() + " SET " + column + "=? WHERE Cod=?", {kept, cod});
    // The table object reads the row again (a screen may have it on another user, whose rows it
    // keeps in memory); while a screen edits the signed-in user, the edit buffer takes the text
    // so that its post keeps it.
    if (u.state() == data::Table::State::Browse)
        u.refresh();
    else if (!u.isNull("Cod") && u.asInt("Cod") == cod)
        u.setValue(column, kept);
}

base::FolderStore columnStore(data::TDM &dm, const QString &column)
{
    return {[&dm, column] { return readKept(dm, column); },
            [&dm, column](const QString &kept) {
                writeKept(dm, column, kept);
            }};
}

} // namespace

base::FolderStore userFolderStore(data::TDM &dm)
{
    return columnStore(dm, "Pastas");
}

base::FolderStore userPlaceStore(data::TDM &dm)
{
    return columnStore(dm, "Janelas");
}

base::FolderStore userCsvMapStore(data::TDM &dm)
{
    return columnStore(dm, "MapasCSV");
}

} // namespace users
