// What the report output tests share: a folder of their own, and the poppler tools that read a
// PDF back as another program would. The QGuiApplication is main()'s, in output_test.cpp.
#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testsupport {

inline QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return "(" + program + " failed: " + QString::fromLocal8Bit(p.readAllStandardError()) + ")";
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A line of pdfinfo's report, such as "Title" or "Producer".
inline QString infoLine(const QString &pdf, const QString &key)
{
    for (const QString &line : run("pdfinfo", {pdf}).split('\n'))
        if (line.startsWith(key + ":"))
            return line.mid(key.size() + 1).trimmed();
    return {};
}

class ReportOutput : public ::testing::Test
{
protected:
    QString file(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

} // namespace testsupport
