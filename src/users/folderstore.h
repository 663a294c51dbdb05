// The signed-in user's kept dialog folders (base/filefolders.h) and window places
// (base/windowplaces.h) stored in the user's own row of TbUser, columns Pastas and Janelas, so
// they follow the user across sign-ins, backups and restores. Owns no
// state: each call reads or writes the row of whoever is signed in at that moment.
#pragma once

#include <base/filefolders.h>

namespace data {
class TDM;
}

namespace users {

// A store over `dm` (which must outlive it). With no user signed in (no code, or TbUser closed)
// it reads an empty text and writes nothing. A write updates the row by its code, so it never
// moves TbUser's current record, then has TbUser read its rows again; while a screen edits the
// signed-in user's record, the text goes into the edit buffer too, so that its post keeps it.
base::FolderStore userFolderStore(data::TDM &dm);
// The same over the column Janelas.
base::FolderStore userPlaceStore(data::TDM &dm);
// The same over the column MapasCSV: the columns the user chose for each bank's CSV statements.
base::FolderStore userCsvMapStore(data::TDM &dm);

} // namespace users
