/*
 * Keeps the installed folder store in one function-local static and reads or writes the kept
 * folder text through it, with the kind in capitals. startFolder falls back to the documents
 * folder when there is no store, nothing kept, or the kept folder no longer exists.
 */
#include "filefolders.h"

#include "keptlines.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace base {

static FolderStore &store()
{
    static FolderStore s_store;
    return s_store;
}

void setFolderStore(FolderStore s)
{
    store() = std::move(s);
}

QString keptFolder(const QString &kept, const QString &kind)
{
    return keptValue(kept, kind.toUpper());
}

QString withKeptFolder(const QString &kept, const QString &kind, const QString &folder)
{
    return withKeptValue(kept, kind.toUpper(), folder);
}

QString documentsFolder()
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!docs.isEmpty() && QFileInfo(docs).isDir())
        return QDir::cleanPath(docs);
    return QDir::homePath();
}

QString startFolder(const QString &kind)
{
    if (store().read) {
        const QString folder = keptFolder(store().read(), kind);
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return documentsFolder();
}

void keepFolderOf(const QString &kind, const QString &chosenFile)
{
    // Needs both functions: a store that can only read keeps nothing.
    if (!store().read || !store().write || chosenFile.isEmpty())
        return;
    const QString folder = QFileInfo(chosenFile).absolutePath();
    const QString kept = store().read();
    // Writes only on a change, so choosing another file in the same folder stores nothing.
    if (keptFolder(kept, kind) == folder)
        return;
    store().write(withKeptFolder(kept, kind, folder));
}

} // namespace base
