// Backup, restore and reindexing on an installation whose user 0001 has the generated ten-year
// book of 100,000 entries: the general backup (snapshots and compression), its general restore
// (staging, checks, swap) and the reindexing of that user's tables.
#include "bench.h"
#include "bookgen.h"

#include <data/UDM.h>
#include <users/backup.h>
#include <users/maintenance.h>
#include <users/restore.h>

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace bench {

void runUsersBench(const Options &o)
{
    const QString dir = o.workDir + "/bookUsers";
    QDir().mkpath(dir);
    generateBook(dir, o.entries, o.years, QDate(2026, 12, 31));

    data::TDM dm;
    // Unlike the other book parts, this one also passes the work folder and opens the shared
    // tables before user 0001's tables.
    dm.DataModuleCreate(dir, o.workDir);
    dm.openSharedTables();
    dm.pointUserTables("0001");
    dm.OpenUserFiles();
    // Backup, restore and reindex are timed over at most 5 runs, whatever --reps asks for.
    const int reps = std::min(o.repetitions, 5);
    const QString kbf = o.workDir + "/geral.KBF";
    qint64 steps = 0;
    // Counts the progress callbacks of all three operations and ignores both arguments. The total
    // only shows whether any progress was reported.
    const users::Progress count = [&](qint64, qint64) {
        ++steps;
    };

    report(
        QString("general backup (%1-entry user)")
            .arg(QLocale(QLocale::English).toString(o.entries)),
        medianMs(reps,
                 [&] { users::makeGeneralBackup(dm, kbf, QDateTime::currentDateTime(), count); }),
        reps);
    std::printf("  backup file: %lld bytes, Tb0001Fin.DB %lld bytes\n",
                static_cast<long long>(QFileInfo(kbf).size()),
                static_cast<long long>(QFileInfo(dir + "/Tb0001Fin.DB").size()));
    report("general restore of that backup",
           medianMs(reps,
                    [&] {
                        // The restore is followed by the same opening sequence as the setup, and
                        // that reopening is timed as part of the restore. The next run and the
                        // reindex then work on tables opened this way.
                        users::restoreGeneral(dm, kbf, count);
                        dm.openSharedTables();
                        dm.pointUserTables("0001");
                        dm.OpenUserFiles();
                    }),
           reps);
    report("reindex of the user's tables",
           medianMs(reps,
                    [&] {
                        // A failed table is printed, but the timing goes on.
                        if (!users::reindexUser(dm, count).failed.isEmpty())
                            std::printf("  (a table failed)\n");
                    }),
           reps);
    // When no callback was seen, a zero-time line is printed in place of a warning.
    if (steps == 0)
        report("(no progress reported)", 0, 0);
}

} // namespace bench
