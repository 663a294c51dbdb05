/*
 * Composes a page into a QTextDocument (composePage) and sends it out in one of two ways: to the
 * clipboard in three formats, or to an RTF file picked in the save dialog. copyPage and savePage
 * are the user-facing paths, and each ends with a confirmation message. putOnClipboard and
 * writeRtfFile do the same work without a message.
 */
#include "pagecopy.h"

#include "rtfwriter.h"

#include <base/csvsave.h>
#include <base/error.h>
#include <base/mensagem.h>
#include <base/waitcursor.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QSaveFile>
#include <QTextDocument>

namespace help {

void copyPage(const PageText &page, MottoLetter letter, QWidget *parent)
{
    Q_UNUSED(parent);
    putOnClipboard(page, letter);
    base::Mensagem("OK. Texto copiado para \r\na área de transferência.\r\n\r\nUse Ctrl+V para "
                   "colar em outro programa.",
                   0);
}

void putOnClipboard(const PageText &page, MottoLetter letter)
{
    QTextDocument doc;
    composePage(doc, page, letter);
    // The clipboard takes ownership of the QMimeData, so it is not deleted here; offering RTF,
    // HTML and plain text lets the receiving program take the richest format it reads.
    auto *mime = new QMimeData;
    mime->setData("text/rtf", toRtf(doc));
    mime->setHtml(doc.toHtml());
    mime->setText(doc.toPlainText());
    QApplication::clipboard()->setMimeData(mime);
}

void writeRtfFile(const PageText &page, MottoLetter letter, const QString &path)
{
    base::WaitCursor wait;
    QTextDocument doc;
    composePage(doc, page, letter);
    QSaveFile f(path);
    // The checks run in order and stop at the first failure; QSaveFile replaces the target only on
    // commit(), so a failed open, write or commit leaves the earlier file as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(toRtf(doc)) < 0 || !f.commit())
        QUORVILA_THROW(base::Error, "Erro ao gravar arquivo\r\n\"" +
                                        QDir::toNativeSeparators(path) + "\".\r\n" +
                                        f.errorString());
}

void savePage(const PageText &page, MottoLetter letter, const QString &defaultFileName,
              QWidget *parent)
{
    const QString path =
        base::askSaveFileName(parent, defaultFileName, "Formato RichText (*.RTF *.rtf)", "RTF");
    // An empty path means the dialog was cancelled: nothing is written and no message is shown.
    if (path.isEmpty())
        return;
    writeRtfFile(page, letter, path);
    base::Mensagem("OK. Texto gravado no arquivo \r\n" + QDir::toNativeSeparators(path) + "!", 0);
}

} // namespace help
