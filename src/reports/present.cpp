/*
 * Lays a report out under a status window, asks through the options dialog where it goes, and
 * sends the Document to the preview, the printer or a PDF file. generateWithStatus and saveAsPdf
 * are the screen-side helpers behind present(), and saveAsPdf reuses the public name, dialog and
 * message helpers. When the chart is chosen it is laid out only after the dialog is accepted, and
 * it is joined in front of the report's pages.
 */
#include "present.h"

#include "optionsdialog.h"
#include "pdfwriter.h"
#include "previewwindow.h"
#include "statuswindow.h"

#include <base/csvsave.h>
#include <base/mensagem.h>
#include <base/waitcursor.h>

#include <QDir>
#include <QPrinter>

namespace reports {

namespace {

std::unique_ptr<Document> generateWithStatus(const Generator &generate, QWidget *parent)
{
    // The window closes when this scope ends, also when `generate` throws.
    StatusWindow status(parent);
    // Page 1 shows at once, so the window has text before the generator's first callback arrives.
    status.showProcessing(1);
    return generate([&status](int page) { status.showProcessing(page); });
}

void saveAsPdf(const Document &doc, QWidget *parent)
{
    const QString path = askPdfFileName(parent, proposedPdfName(doc.title()));
    if (path.isEmpty())
        return;
    {
        // The inner scope closes the status window and restores the cursor before the message box
        // opens. The layout is completed first under "processing", so the status window reports
        // layout and writing as separate phases.
        base::WaitCursor wait;
        StatusWindow status(parent);
        completeLayout(doc, [&status](int page) { status.showProcessing(page); });
        writePdf(doc, path, [&status](int page) { status.showPrinting(page); });
    }
    base::Mensagem(pdfSavedText(path), 0);
}

} // namespace

QString proposedPdfName(const QString &title)
{
    QString name = title.simplified();
    // Characters no file system of the program's users accepts in a name.
    static const QString forbidden = "\\/:*?\"<>|";
    // Each forbidden or control character becomes "-". For example, "A/B: Saldo" becomes "A-B-
    // Saldo". simplified() has already trimmed the name and collapsed its runs of whitespace.
    for (QChar &c : name)
        if (forbidden.contains(c) || c.unicode() < 0x20)
            c = '-';
    // A title made only of whitespace is empty after simplified(), so the name becomes
    // "Relatorio.PDF".
    if (name.isEmpty())
        name = "Relatorio";
    return name + ".PDF";
}

QString askPdfFileName(QWidget *parent, const QString &proposed)
{
    return base::askSaveFileName(parent, proposed, "Adobe Acrobat (PDF) (*.PDF *.pdf)", "PDF");
}

QString pdfSavedText(const QString &path)
{
    return "OK. Relatório gravado no arquivo\r\n" + QDir::toNativeSeparators(path) + "!";
}

void present(const Generator &generate, QWidget *parent)
{
    present(generate, Generator(), parent);
}

void present(const Generator &generate, const Generator &chart, QWidget *parent)
{
    std::unique_ptr<Document> doc = generateWithStatus(generate, parent);
    // When the generator returns no document, nothing is offered and nothing is produced.
    if (!doc)
        return;
    QPrinter printer(QPrinter::HighResolution);
    OptionsDialog options(printer, parent);
    options.offerChart(bool(chart));
    if (options.exec() != QDialog::Accepted)
        return;
    const OutputOptions chosen = options.options();
    // The chart generator runs only here, with no progress callback, and its pages come before the
    // report's.
    if (chosen.includeChart)
        doc = joined(chart(Progress()), std::move(doc));
    switch (chosen.destination) {
    case Destination::Preview: {
        PreviewWindow preview(*doc, printer, chosen, parent);
        preview.exec();
        break;
    }
    case Destination::Printer:
        printWithStatus(*doc, printer, chosen, parent);
        break;
    case Destination::File:
        saveAsPdf(*doc, parent);
        break;
    }
}

} // namespace reports
