// For the tests of every folder: a fresh installation in a data folder, as the first run leaves
// it (user 0001 with the starting chart, histories and sample entries), with user 0001 signed
// in: the shared tables and the user's tables open in the data module.
#pragma once

#include <data/UDM.h>

#include <QDate>
#include <QString>

namespace testsupport {

struct InstallOptions
{
    QDate installedOn = QDate(2026, 12, 10); // the day the first run is taken to have run
    bool withBuiltInformationBase = false;   // copies the built TbInfo.DB in and opens it
};

// Opens the shared tables and user 0001's files in `dm`, created on an installed data folder,
// as signing in as user 0001 does.
void signInFirstUser(data::TDM &dm);

// Installs the first run in `dir` (made when missing) and opens it in `dm` as signing in as
// user 0001 does. With a built information base the test fails when it cannot be copied.
void installAndSignIn(data::TDM &dm, const QString &dir, const InstallOptions &options = {});

} // namespace testsupport
