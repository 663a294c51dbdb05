/*
 * Sets up a first-run installation in a data folder and signs user 0001 in. The order is folder,
 * optional built information base, data module, first-run install, then the shared and user
 * tables.
 */
#include "installation.h"

#include <data/newuserdata.h>

#include <QDir>
#include <QFile>
#include <QTest>

namespace testsupport {

void signInFirstUser(data::TDM &dm)
{
    dm.openSharedTables();
    dm.pointUserTables("0001");
    dm.OpenUserFiles();
}

void installAndSignIn(data::TDM &dm, const QString &dir, const InstallOptions &options)
{
    QDir().mkpath(dir);
    if (options.withBuiltInformationBase) {
        const QString built = QStringLiteral(QUORVILA_DADOS_DIR "/TbInfo.DB");
        // QFile::copy does not overwrite, so a folder that already holds a TbInfo.DB fails the
        // test here.
        QVERIFY2(QFile::copy(built, dir + "/TbInfo.DB"), qPrintable("cannot copy " + built));
    }
    dm.DataModuleCreate(dir);
    data::installFirstRun(dm.db(), options.installedOn);
    if (options.withBuiltInformationBase)
        dm.openInfo();
    signInFirstUser(dm);
}

} // namespace testsupport
