// What every power-loss test of the books needs, over the crash VFS (crashvfs.h): the data
// folder's files put back as they were before each run, the run of one operation in a child
// process that the crash point ends, the deterministic choice of crash points, and the checks of
// what the next start finds: every file passes integrity_check, the entries' kept totals are
// those of the entries, every user in TbUser signs in, and the books are those from before the
// operation or those from after it, never a mixture.
#pragma once

#include <data/database.h>

#include <QByteArray>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace data {
class TDM;
}

namespace data::powerloss {

// ---- the entries' kept totals against a count from scratch

using Key = QPair<QString, qint64>; // month, account
struct Sums
{
    qint64 deb = 0, cred = 0, sides = 0; // sides: the entry sides counted
    bool operator==(const Sums &) const = default;
};
struct Totals
{
    QMap<Key, Sums> months; // rows where some entry side is counted
    qint64 rows = 0, deb = 0, cred = 0;
    bool operator==(const Totals &o) const
    {
        return months == o.months && rows == o.rows && deb == o.deb && cred == o.cred;
    }
};
void PrintTo(const Totals &t, std::ostream *os);

// What the entries file attached as `schema` keeps.
Totals kept(Database &db, const QString &schema);
// The same counted row by row from its entries, in C++.
Totals counted(Database &db, const QString &schema);

// ---- the folder

// Every file under a folder (hidden ones and subfolders too) with its bytes.
class FolderImage
{
public:
    static FolderImage of(const QString &dir);
    // Makes `dir` hold exactly these files: others (and other folders) go, the missing and the
    // changed ones are written back. Only what differs is touched: rewriting is what costs time.
    void putBack(const QString &dir) const;

private:
    std::map<QString, QByteArray> m_files; // path relative to the folder
};

// The books of a data folder: for every "*.DB" file, every row of every table, one text.
using Books = std::map<QString, QString>;
Books readBooks(const QString &dir);
// The names of the files in which `a` and `b` differ.
QStringList differingFiles(const Books &a, const Books &b);

// What the next start finds wrong in `dir`, after its own recovery ran: files failing
// integrity_check, entries files whose kept totals are not those of their entries, users of
// TbUser that do not sign in. Empty when all is well.
QStringList nextStartProblems(const QString &dir);

// ---- the runs

// The crash points to try of an operation that has `points`: all of them up to `most`; beyond,
// the first ten, the last ten and `most` - 20 spread evenly between them.
std::vector<int> crashPoints(int points, int most);

struct ChildRun
{
    bool returned = false; // the operation returned before the power went
    bool crashed = false;  // the crash point ended the run
    int points = 0;        // crash points the operation met (when it returned)
    std::string failure;   // what went wrong with no crash: the run is a failure of the test
};

// Runs `body` in a child process whose ending does not matter. `body` opens the books, calls
// `armNow` right before the operation (the crash points count from there) and runs it. With
// `crashAt` > 0 the power goes at that point and the child ends there; when the operation
// returns the power goes then (`powerLossAfter`) or the child ends in order.
ChildRun runInChild(const std::function<void(const std::function<void()> &armNow)> &body,
                    int crashAt, bool powerLossAfter);

} // namespace data::powerloss
