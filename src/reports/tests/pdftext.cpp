/*
 * Writes a report document to a PDF file with writePdf and returns the text that pdfFileText reads
 * back from that file.
 */
#include "pdftext.h"

#include <reports/pdfwriter.h>
#include <testsupport/pdfread.h>

#include <QTemporaryDir>

namespace testsupport {

QString pdfText(const reports::Document &doc, const QString &path)
{
    QTemporaryDir dir;
    const QString file = path.isEmpty() ? dir.filePath("report.pdf") : path;
    reports::writePdf(doc, file);
    return pdfFileText(file);
}

} // namespace testsupport
