// The bytes of a statement fixture of this folder's data (OFX_FIXTURE_DIR); a missing file fails
// the test and reads empty. Shared by the reader tests of this folder.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

inline QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(OFX_FIXTURE_DIR "/") + QString::fromUtf8(name));
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing fixture " << name;
    return f.readAll();
}
