/*
 * Supports power-loss tests of the books by snapshotting a data folder's bytes and restoring them
 * before each run. It runs one operation in a forked child, whose crash or report comes back
 * through a pipe, and picks which crash points to try. Afterwards it checks the folder by
 * comparing whole-file row dumps (readBooks, differingFiles) and, for entries files, the stored
 * totals against a recount (kept, counted), besides integrity_check and one sign-in per user.
 * FolderImage::of must be taken before the first run for putBack to restore it.
 */
#include "powerloss.h"

#include "crashvfs.h"

#include <data/UDM.h>
#include <data/catalogue.h>
#include <data/fintotals.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <ostream>
#include <set>

namespace data::powerloss {

// Google Test uses this overload to print Totals in failed assertions, e.g. {rows 1, deb 1234,
// cred 1234, 2026-12/11: 1234/0/1, 2026-12/13: 0/1234/1}.
void PrintTo(const Totals &t, std::ostream *os)
{
    *os << "{rows " << t.rows << ", deb " << t.deb << ", cred " << t.cred;
    for (auto it = t.months.begin(); it != t.months.end(); ++it)
        *os << ", " << it.key().first.toStdString() << "/" << it.key().second << ": "
            << it.value().deb << "/" << it.value().cred << "/" << it.value().sides;
    *os << "}";
}

Totals kept(Database &db, const QString &schema)
{
    Totals t;
    // Rows with N = 0 are left out because counted only creates a map entry when some side is
    // counted; a kept row whose count fell to zero would otherwise make the two maps differ.
    Statement st = db.prepare("SELECT Mes, Cta, Deb, Cred, N FROM " +
                              fintotals::totalsTable(schema) + " WHERE N <> 0");
    while (st.step())
        t.months.insert(
            {st.column(0).toString(), st.column(1).toLongLong()},
            {st.column(2).toLongLong(), st.column(3).toLongLong(), st.column(4).toLongLong()});
    Statement info =
        db.prepare("SELECT Lancamentos, SomaDeb, SomaCred FROM " + fintotals::infoTable(schema));
    if (info.step()) {
        t.rows = info.column(0).toLongLong();
        t.deb = info.column(1).toLongLong();
        t.cred = info.column(2).toLongLong();
    }
    return t;
}

Totals counted(Database &db, const QString &schema)
{
    Totals t;
    Statement st =
        db.prepare("SELECT Data, CtaDeb, CtaCred, Valor FROM " + quoteIdent(schema) + ".Tabela");
    while (st.step()) {
        // Every row counts toward rows, including those without Data, which add to no sum.
        ++t.rows;
        const QVariant data = st.column(0);
        if (data.isNull())
            continue;
        const QString month = data.toString().left(7);
        const qint64 valor = st.column(3).toLongLong();
        // The month is the first seven characters of Data. A row of 2026-12-11, CtaDeb 11, CtaCred
        // 13, Valor 1234 adds deb 1234 and one side to (2026-12, 11), and cred 1234 and one side
        // to (2026-12, 13). It also adds 1234 to both grand totals. With equal accounts both sides
        // land on one key, giving sides 2.
        if (!st.column(1).isNull()) {
            Sums &m = t.months[{month, st.column(1).toLongLong()}];
            m.deb += valor;
            ++m.sides;
            t.deb += valor;
        }
        if (!st.column(2).isNull()) {
            Sums &m = t.months[{month, st.column(2).toLongLong()}];
            m.cred += valor;
            ++m.sides;
            t.cred += valor;
        }
    }
    return t;
}

FolderImage FolderImage::of(const QString &dir)
{
    FolderImage image;
    const QDir root(dir);
    // Walks subfolders too, taking hidden and system files; a file that fails to open is left out
    // of the image, so a later putBack deletes it.
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            image.m_files[root.relativeFilePath(path)] = f.readAll();
    }
    return image;
}

void FolderImage::putBack(const QString &dir) const
{
    const QDir root(dir);
    // Every subfolder goes first, whatever it holds; image files that lived under one are written
    // again below, after mkpath recreates their folder.
    for (const QFileInfo &fi :
         root.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (fi.isDir())
            QDir(fi.filePath()).removeRecursively();
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!m_files.count(root.relativeFilePath(path)))
            QFile::remove(path);
    }
    for (const auto &[name, bytes] : m_files) {
        QFile f(root.filePath(name));
        QDir().mkpath(QFileInfo(f).absolutePath());
        if (!f.open(QIODevice::ReadWrite))
            continue;
        // Comparing sizes first spares reading a file that surely differs; a file with equal bytes
        // is left untouched.
        if (f.size() == bytes.size() && f.readAll() == bytes)
            continue;
        f.seek(0);
        f.write(bytes);
        // Truncates what is left when the old file was longer than the image's bytes.
        f.resize(bytes.size());
    }
}

Books readBooks(const QString &dir)
{
    Books books;
    Database db;
    db.setDirDados(dir);
    for (const QString &file : QDir(dir).entryList({"*.DB"}, QDir::Files)) {
        QString text;
        try {
            const AttachGuard g(db, file);
            const QString s = quoteIdent(g.alias());
            const QStringList tables = [&] {
                QStringList names;
                Statement st = db.prepare("SELECT name FROM " + s +
                                          ".sqlite_master WHERE type = 'table' AND name NOT "
                                          "LIKE 'sqlite_%' ORDER BY name");
                while (st.step())
                    names << st.column(0).toString();
                return names;
            }();
            for (const QString &t : tables) {
                text += "[" + t + "]\n";
                Statement st = db.prepare("SELECT * FROM " + s + '.' + quoteIdent(t));
                QStringList rows;
                while (st.step()) {
                    QString row;
                    for (int i = 0; i < st.columnCount(); ++i)
                        row += (st.column(i).isValid() ? st.column(i).toString() : "NULL") + '|';
                    rows << row;
                }
                rows.sort(); // the rows, not the order a rebuilt table lists them in
                text += rows.join('\n') + '\n';
            }
        } catch (const std::exception &e) {
            // A file that cannot be attached or read yields this marker with the error text, so it
            // still compares unequal to a readable one and the other files are still read.
            text = QString("(ilegível: %1)").arg(e.what());
        }
        books[file] = text;
    }
    return books;
}

QStringList differingFiles(const Books &a, const Books &b)
{
    std::set<QString> names;
    for (const auto &[n, _] : a)
        names.insert(n);
    for (const auto &[n, _] : b)
        names.insert(n);
    QStringList out;
    for (const QString &n : names) {
        const auto ia = a.find(n), ib = b.find(n);
        if (ia == a.end() || ib == b.end() || ia->second != ib->second)
            out << n;
    }
    return out;
}

QStringList nextStartProblems(const QString &dir)
{
    QStringList problems;
    QList<int> users;
    {
        Database db;
        db.setDirDados(dir);
        for (const QString &file : QDir(dir).entryList({"*.DB"}, QDir::Files)) {
            try {
                const AttachGuard g(db, file);
                const QString check =
                    db.scalar("PRAGMA " + quoteIdent(g.alias()) + ".integrity_check").toString();
                // integrity_check answers with the single text ok when nothing is wrong; anything
                // else is reported as given.
                if (check != "ok")
                    problems << file + ": integrity_check " + check;
                // Anchored and case-sensitive: Tb0001Fin.DB matches, TbUser.DB and tb0001fin.db do
                // not; only matching files get the totals check.
                static const QRegularExpression entries("^Tb[0-9]+Fin\\.DB$");
                if (!entries.match(file).hasMatch())
                    continue;
                if (!fintotals::inPlace(db, g.alias()))
                    problems << file + ": no kept totals";
                else if (!(kept(db, g.alias()) == counted(db, g.alias())))
                    problems << file + ": the kept totals are not those of the entries";
            } catch (const std::exception &e) {
                problems << file + ": " + e.what();
            }
        }
        try {
            const AttachGuard u(db, "TbUser.DB");
            Statement st = db.prepare("SELECT Cod FROM " + u.table() + " ORDER BY Cod");
            while (st.step())
                users << st.column(0).toInt();
        } catch (const std::exception &e) {
            problems << QString("TbUser.DB: ") + e.what();
        }
    }
    for (int cod : users) {
        const QString c = catalogue::codUsuario(cod);
        try {
            // A fresh data module for each user. Missing user files are listed without throwing,
            // so the opening is still tried and its error reported too.
            TDM dm;
            dm.DataModuleCreate(dir);
            dm.openSharedTables();
            for (const catalogue::UserTable &t : catalogue::userTables())
                if (!QFile::exists(dir + '/' + catalogue::userFileName(c, t.suffix)))
                    problems << "user " + c + ": " + catalogue::userFileName(c, t.suffix) +
                                    " is missing";
            dm.pointUserTables(c);
            dm.OpenUserFiles();
        } catch (const std::exception &e) {
            problems << "user " + c + " does not sign in: " + e.what();
        }
    }
    return problems;
}

std::vector<int> crashPoints(int points, int most)
{
    std::vector<int> out;
    if (points <= most) {
        for (int k = 1; k <= points; ++k)
            out.push_back(k);
        return out;
    }
    std::set<int> chosen;
    // With points 100 and most 30, this loop picks 1..10 and 91..100, and the loop below adds 17,
    // 24, 31, 39, 46, 53, 60, 68, 75, 82, 30 in all.
    for (int k = 1; k <= 10; ++k) {
        chosen.insert(k);
        chosen.insert(points + 1 - k);
    }
    const int between = most - 20;
    for (int i = 1; i <= between; ++i)
        chosen.insert(10 + int(qint64(i) * (points - 20) / (between + 1)));
    return {chosen.begin(), chosen.end()};
}

namespace {

void send(int fd, const std::string &text)
{
    // A short or failed write ends the child with status 1, which the parent reads as no report.
    if (write(fd, text.data(), text.size()) != ssize_t(text.size()))
        _exit(1);
}

} // namespace

ChildRun runInChild(const std::function<void(const std::function<void()> &)> &body, int crashAt,
                    bool powerLossAfter)
{
    ChildRun run;
    int fds[2];
    if (pipe(fds) != 0) {
        run.failure = "pipe";
        return run;
    }
    // Flushing stdio before fork keeps buffered output from being written twice, once by each
    // process.
    fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        // The run ends at the crash point (kCrashExitCode) or here, with its report.
        std::set_terminate([] { _exit(3); });
        try {
            // Calling armNow arms the crash VFS at crashAt in Exit mode, so the points count from
            // where body calls it.
            body([crashAt] { crashvfs::arm(crashAt, crashvfs::AtCrash::Exit); });
            const int points = crashvfs::points();
            if (powerLossAfter)
                crashvfs::powerLoss();
            else
                crashvfs::disarm();
            // The report is R followed by the point count, e.g. R57; a failure is F followed by
            // the exception text.
            send(fds[1], QByteArray("R").append(QByteArray::number(points)).toStdString());
        } catch (const std::exception &e) {
            send(fds[1], std::string("F") + e.what());
        }
        _exit(0);
    }
    // Closing the parent's write end lets read see end of file once the child exits.
    close(fds[1]);
    std::string text;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        text.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A crash is recognised by exit code alone; otherwise the first byte of the report decides.
    if (WIFEXITED(status) && WEXITSTATUS(status) == crashvfs::kCrashExitCode) {
        run.crashed = true;
    } else if (!text.empty() && text[0] == 'R') {
        run.returned = true;
        run.points = std::stoi(text.substr(1));
    } else if (!text.empty() && text[0] == 'F') {
        run.failure = "failed with no crash: " + text.substr(1);
    } else {
        // status is the raw waitpid word, not the exit code.
        run.failure = "ended with status " + std::to_string(status) + " and no report";
    }
    return run;
}

} // namespace data::powerloss
