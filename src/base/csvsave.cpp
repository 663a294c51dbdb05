/*
 * Wraps the platform file dialogs and CSV writing in the program's conventions. Each dialog starts
 * in the folder remembered for its suffix and stores the folder of the chosen file. writeCsvFile
 * writes under a wait cursor and shows the error message on failure. saveCsvListing chains the
 * dialog, the write and the closing message.
 */
#include "csvsave.h"

#include "filefolders.h"
#include "mensagem.h"
#include "waitcursor.h"

#include <QDir>
#include <QFileDialog>

namespace base {

// Runs the dialog from the kind's start folder and keeps the folder of the file chosen.
static QString runFileDialog(QFileDialog &d, const QString &suffix)
{
    d.setDefaultSuffix(suffix);
    // A cancelled dialog returns empty without storing a folder; only an accepted file changes the
    // remembered one.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    const QString path = d.selectedFiles().first();
    keepFolderOf(suffix, path);
    return path;
}

QString askSaveFileName(QWidget *parent, const QString &proposed, const QString &filter,
                        const QString &suffix, const QString &title)
{
    QFileDialog d(parent, title, startFolder(suffix), filter);
    d.setAcceptMode(QFileDialog::AcceptSave);
    // Pre-fills the listing's file name, which the user can still change.
    d.selectFile(proposed);
    return runFileDialog(d, suffix);
}

QString askOpenFileName(QWidget *parent, const QString &filter, const QString &suffix,
                        const QString &title)
{
    QFileDialog d(parent, title, startFolder(suffix), filter);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::ExistingFile);
    return runFileDialog(d, suffix);
}

QString askCsvFileName(QWidget *parent, const QString &proposed)
{
    return askSaveFileName(parent, proposed, "Arquivo CSV (*.CSV *.csv)", "CSV");
}

QString csvWriteErrorText(const QString &path)
{
    return "Erro ao gravar arquivo\r\n\"" + QDir::toNativeSeparators(path) + "\"." + "\r\n" +
           "Verifique se este arquivo" + "\r\n" + "não está aberto em outro programa!";
}

bool writeCsvFile(const CsvWriter &w, const QString &path)
{
    bool ok = false;
    {
        WaitCursor wait;
        // The cursor is restored when this block ends, before any error message appears.
        ok = w.save(path);
    }
    if (!ok)
        Mensagem(csvWriteErrorText(path), 0);
    return ok;
}

bool saveCsvListing(QWidget *parent, const QString &proposed, const CsvWriter &w,
                    const QString &donePrefix, const QString &doneSuffix)
{
    const QString path = askCsvFileName(parent, proposed);
    // Nothing more is shown on cancel; on a failed write, writeCsvFile has already shown the
    // error.
    if (path.isEmpty() || !writeCsvFile(w, path))
        return false;
    Mensagem(donePrefix + QDir::toNativeSeparators(path) + doneSuffix, 0);
    return true;
}

} // namespace base
