/*
 * Builds a CSV file as a list of lines in memory and writes it in one go, encoded as windows-1252
 * with CRLF line ends. addBanner and addPreamble put the fixed heading lines first, each followed
 * by the writer's `m_run` text. quote, number and date format single cells.
 */
#include "csvwriter.h"

#include "dates.h"
#include "format.h"

#include <QSaveFile>
#include <QStringEncoder>

namespace base {

QString productWebAddress()
{
    return "www.quorvila.com.br";
}

QStringList productMotto()
{
    // Provérbios 3:9-10 in the program's own plain words.
    return {"\"Honre o Senhor com os seus bens e com o primeiro fruto de tudo o que ganha;",
            "então a sua despensa ficará cheia, e ainda sobrará.\" Provérbios 3:9-10"};
}

CsvWriter::CsvWriter(const QString &run) : m_run(run) {}

void CsvWriter::addBanner()
{
    const QStringList motto = productMotto();
    addLine("[Quorvila :: Finanças Pessoais] " + productWebAddress() + m_run);
    // value() gives an empty string if the motto were ever shorter, instead of failing.
    addLine(quote(motto.value(0)) + m_run);
    addLine(quote(motto.value(1)) + m_run);
    addEmptyLine();
}

void CsvWriter::addPreamble(const CsvUser &user)
{
    addBanner();
    addLine(user.codUsuario + "  " + user.nome + m_run);
    addLine(user.cidadeUF + m_run);
    addEmptyLine();
}

void CsvWriter::addLine(const QString &line)
{
    m_lines << line;
}

QByteArray CsvWriter::bytes() const
{
    QStringEncoder enc("windows-1252");
    QString all;
    for (const QString &l : m_lines)
        all += l + "\r\n";
    // Every line, including the last, ends in CRLF; the whole text is encoded in a single pass.
    return enc.encode(all);
}

bool CsvWriter::save(const QString &path) const
{
    // QSaveFile writes to a temporary file and replaces `path` only on commit, so a failed or
    // short write leaves any existing file as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray b = bytes();
    if (f.write(b) != b.size())
        return false;
    return f.commit();
}

QString CsvWriter::quote(const QString &text)
{
    QString t = text;
    // Inner quotes are doubled: the text He said "x" becomes "He said ""x""".
    t.replace('"', "\"\"");
    return '"' + t + '"';
}

QString CsvWriter::number(Money m)
{
    return formatPlain(m);
}

QString CsvWriter::date(const QDate &d)
{
    return formatDate(d, "dd/MM/yyyy");
}

} // namespace base
