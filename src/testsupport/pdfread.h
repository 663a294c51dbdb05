// Test helper: a PDF file's text as a reader finds it, through poppler's pdftotext -layout.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

// The whole text of the file; empty when the tool cannot read it.
inline QString pdfFileText(const QString &path)
{
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of each page (pdftotext ends every page with a form feed).
inline QStringList pdfFilePages(const QString &path)
{
    QStringList pages = pdfFileText(path).split('\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace testsupport
