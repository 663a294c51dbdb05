// Where the program's save and open dialogs start: the folder the signed-in user last chose for
// that kind of file, else the documents folder, else the home folder; never the program's own
// folder, which an installed program cannot write. The folders are kept per user by whoever
// installs the store; this file knows no table. The store is the process's one: the shell
// installs it at start-up over whichever user is signed in (it reads that user's row at each
// call, so a change of user needs no new store) and removes it when it ends.
#pragma once

#include <QString>

#include <functional>

namespace base {

// The signed-in user's kept folders as one text: `read` gives it (empty when no one is signed
// in or nothing was kept), `write` stores it for that same user.
struct FolderStore
{
    std::function<QString()> read;
    std::function<void(const QString &)> write;
};

// Installs the store; an empty one removes it (the dialogs then start in the documents folder
// and keep nothing).
void setFolderStore(FolderStore store);

// The kept text is one "KIND=folder" line per kind of file; the kind is the file's extension in
// capitals ("CSV", "PDF", "KBF", "OFX", "RTF", "KPF", "KHP").
// The folder kept for `kind`; empty when none.
QString keptFolder(const QString &kept, const QString &kind);
// `kept` with `kind`'s folder replaced by `folder` (added when absent), the other lines as they
// were. A folder whose name holds a line break is not kept.
QString withKeptFolder(const QString &kept, const QString &kind, const QString &folder);

// The documents folder when it exists, else the home folder.
QString documentsFolder();
// The folder a dialog for `kind` starts in: the signed-in user's kept folder for it when that
// folder still exists, else documentsFolder().
QString startFolder(const QString &kind);
// Keeps the folder of `chosenFile` for `kind` and the signed-in user; nothing without a store or
// when it is already the kept one.
void keepFolderOf(const QString &kind, const QString &chosenFile);

} // namespace base
