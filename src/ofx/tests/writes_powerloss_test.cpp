// Power loss in every operation that writes more than one row or file: the restores, creating
// and deleting users, reindexing, the OFX import, the budget's generation and "Orçar Conta", an
// asset saved with its value changes and deleted with them, the categories' renumbering and
// import, the histories' import, marking every entry confirmed, and the repeating entries made
// and deleted. (The chart's renumbering and import and single posts: accounts' powerloss_test.) For
// each operation, on a first-run installation prepared for it:
//   1. a run with no crash counts its crash points (crashvfs.h: every sync, delete, rename and
//      removal) and gives the books after it;
//   2. a run where the power goes right after it returned must leave those books;
//   3. a run per chosen crash point, each in a child process that the power loss ends; then the
//      next start's recovery runs, and the folder must hold the books from before the operation
//      or from after it, in every file alike, pass integrity_check, keep totals equal to its
//      entries and let every user of TbUser sign in.
// Crash points: all of an operation's points up to 40; beyond that the first ten, the last ten
// and twenty spread evenly between them (powerloss::crashPoints), the same on every run.
//
// One program for all of them, in the highest folder they need (ofx lies above users, accounts,
// entries, budget and assets): one process whose default VFS is the crash VFS, one fixture.
#include <ofx/importer.h>

#include <accounts/historystore.h>
#include <assets/assetstore.h>
#include <budget/budgetbook.h>
#include <budget/generation.h>
#include <data/UDM.h>
#include <data/newuserdata.h>
#include <data/tests/crashvfs.h>
#include <data/tests/powerloss.h>
#include <entries/lookups.h>
#include <entries/repeat.h>
#include <testsupport/installation.h>
#include <users/backup.h>
#include <users/maintenance.h>
#include <users/restore.h>
#include <users/usermng.h>

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace crashvfs = data::crashvfs;
namespace powerloss = data::powerloss;
using base::Money;

constexpr int kMostCrashPoints = 40;
const QDate kToday(2026, 12, 10);

Money r$(qint64 reais)
{
    return Money::fromCentavos(reais * 100);
}

// Where an operation runs: the data folder, and beside it a folder for its backup files.
struct Place
{
    QString dados, files, temp;
};

// A broken precondition of an operation's run: the run fails with no crash.
void must(bool condition, const char *what)
{
    if (!condition)
        throw std::runtime_error(what);
}

void addEntries(data::TDM &dm, int count, bool confirmed = true)
{
    for (int i = 0; i < count; ++i)
        dm.db().exec("INSERT INTO " + dm.tbFin().sqlName() +
                         " (Data, CtaDeb, CtaCred, Valor, Hsto, Confirmado) VALUES (?, ?, ?, ?, "
                         "?, ?)",
                     {QDate(2026, 11, 1).addDays(i % 40), i % 2 ? 221 : 13, i % 2 ? 11 : 111,
                      qlonglong(1000 + i), QString("ENTRADA %1").arg(i), confirmed ? 1 : 0});
    dm.tbFin().refresh();
}

void setUserRow(data::TDM &dm, int cod, const QDate &fechadoAte, const QDate &dtMin,
                const QVariant &cta0, const QVariant &cta1, const QVariant &cta2)
{
    data::Table &u = dm.tbUser();
    ASSERT_TRUE(u.locate("Cod", cod));
    u.edit();
    u.setValue("FechadoAte", fechadoAte);
    u.setValue("DtMin", dtMin);
    u.setValue("Cta0OFX", cta0);
    u.setValue("Cta1OFX", cta1);
    u.setValue("Cta2OFX", cta2);
    u.post();
}

void addUser(data::TDM &dm, int cod, const QString &nome, const QString &fromCod = {})
{
    users::UserEdit e;
    e.nome = nome;
    users::createUser(dm, cod, e, fromCod, {});
}

struct Operation
{
    const char *name;
    // On the signed-in installation, before the folder's image is taken.
    std::function<void(data::TDM &, const Place &)> prepare;
    // The operation itself, on the books of the same installation opened anew.
    std::function<void(data::TDM &, const Place &)> run;
    // False for a reindex: it rewrites the files, not the books they hold.
    bool changesBooks = true;
};

void PrintTo(const Operation &op, std::ostream *os)
{
    *os << op.name;
}

const Operation kOperations[] = {
    {"generalRestore",
     [](data::TDM &dm, const Place &p) {
         addUser(dm, 2, "Maria");
         addEntries(dm, 5);
         users::makeGeneralBackup(dm, p.files + "/geral.KBF", QDateTime(kToday, QTime(9, 0)));
         addUser(dm, 3, "Pedro");
         addEntries(dm, 3);
         setUserRow(dm, 1, QDate(2026, 6, 30), {}, 13, {}, {});
     },
     [](data::TDM &dm, const Place &p) {
         users::restoreGeneral(dm, p.files + "/geral.KBF");
     }},
    {"userRestore",
     [](data::TDM &dm, const Place &p) {
         setUserRow(dm, 1, QDate(2026, 10, 31), QDate(2020, 1, 1), 13, 111, 221);
         addEntries(dm, 6);
         users::makeUserBackup(dm, p.files + "/usuario.KBF", QDateTime(kToday, QTime(9, 0)));
         setUserRow(dm, 1, QDate(2026, 3, 31), QDate(2024, 2, 1), 12, {}, 241);
         addEntries(dm, 2);
     },
     [](data::TDM &dm, const Place &p) {
         users::restoreUser(dm, p.files + "/usuario.KBF");
     }},
    {"createUserFromModels", [](data::TDM &, const Place &) {},
     [](data::TDM &dm, const Place &) {
         addUser(dm, 2, "Maria");
     }},
    {"createUserFromAnotherUser", [](data::TDM &dm, const Place &) { addEntries(dm, 2); },
     [](data::TDM &dm, const Place &) {
         addUser(dm, 2, "Maria", "0001");
     }},
    {"deleteUser",
     [](data::TDM &dm, const Place &) {
         addUser(dm, 2, "Maria");
         dm.tbUser().locate("Cod", 1);
     },
     [](data::TDM &dm, const Place &) {
         must(users::deleteUser(dm, 2), "deleteUser");
     }},
    {"reindexAll",
     [](data::TDM &dm, const Place &) {
         addUser(dm, 2, "Maria");
         addEntries(dm, 60);
         dm.db().exec("DELETE FROM " + dm.tbFin().sqlName() + " WHERE Valor % 3 = 0");
         dm.tbFin().refresh();
     },
     [](data::TDM &dm, const Place &) {
         const users::ReindexOutcome o = users::reindexAll(dm);
         if (!o.failed.isEmpty())
             throw std::runtime_error("failed: " + o.failed.join(", ").toStdString());
     },
     false},
    {"reindexUser",
     [](data::TDM &dm, const Place &) {
         addEntries(dm, 60);
         dm.db().exec("DELETE FROM " + dm.tbFin().sqlName() + " WHERE Valor % 2 = 0");
         dm.tbFin().refresh();
     },
     [](data::TDM &dm, const Place &) {
         const users::ReindexOutcome o = users::reindexUser(dm);
         if (!o.failed.isEmpty())
             throw std::runtime_error("failed: " + o.failed.join(", ").toStdString());
     },
     false},
    {"ofxImport", [](data::TDM &, const Place &) {},
     [](data::TDM &dm, const Place &) {
         std::vector<ofx::ImportRow> rows;
         for (int i = 0; i < 12; ++i) {
             ofx::ImportRow r;
             r.row.Data = QDate(2026, 11, 1).addDays(i);
             r.row.CtaDeb = i % 3 ? 221 : 13;
             r.row.CtaCred = i % 3 ? 13 : 111;
             r.row.Valor = Money::fromCentavos(500 + i);
             r.row.Hsto = QString("PAGAMENTO %1").arg(i);
             r.row.FitId = QString("F%1").arg(i);
             rows.push_back(r);
         }
         ofx::importRows(dm.db(), dm.tbFin(), rows, kToday, {"0341", "45678-9"});
     }},
    {"budgetGeneration",
     [](data::TDM &dm, const Place &) {
         const budget::BudgetBook b = budget::BudgetBook::of(dm);
         for (int cod : {111, 221, 241})
             budget::saveValue(b, QDate(2026, 11, 1), cod, r$(cod));
         budget::saveValue(b, QDate(2026, 12, 1), 221, r$(5));
     },
     [](data::TDM &dm, const Place &) {
         budget::generateMonth(budget::BudgetBook::of(dm), QDate(2026, 12, 1), budget::Source::Copy,
                               QDate(2026, 11, 1), budget::Factor{50000});
     }},
    {"orcarConta",
     [](data::TDM &dm, const Place &) {
         budget::saveValue(budget::BudgetBook::of(dm), QDate(2026, 12, 1), 221, r$(-40));
     },
     [](data::TDM &dm, const Place &) {
         budget::saveValue(budget::BudgetBook::of(dm), QDate(2026, 12, 1), 221, r$(-75));
     }},
    {"assetSave",
     [](data::TDM &dm, const Place &) {
         const assets::Register r = assets::Register::of(dm);
         r.bens.append();
         r.bens.setValue("Codigo", assets::nextAssetCode(r));
         r.bens.setValue("Descricao", "CASA");
         r.bens.setValue("CodCat", 1);
         r.bens.setValue("DtAquisicao", QDate(2020, 1, 1));
         r.bens.setValue("VlrAquisicao", r$(1000).centavos());
         assets::saveAsset(
             r, {{0, QDate(2021, 1, 1), 0, r$(10), {}}, {0, QDate(2022, 1, 1), 1, r$(5), {}}});
     },
     [](data::TDM &dm, const Place &) {
         const assets::Register r = assets::Register::of(dm);
         must(r.bens.findKey({1}), "asset 1");
         std::vector<assets::ValueChange> changes = assets::readChanges(r, 1);
         changes.erase(changes.begin());
         changes.push_back({0, QDate(2023, 1, 1), 0, r$(30), "REFORMA"});
         changes.push_back({0, QDate(2024, 1, 1), 0, r$(40), {}});
         r.bens.edit();
         r.bens.setValue("Descricao", "CASA REFORMADA");
         assets::saveAsset(r, changes);
     }},
    {"assetDelete",
     [](data::TDM &dm, const Place &) {
         const assets::Register r = assets::Register::of(dm);
         r.bens.append();
         r.bens.setValue("Codigo", assets::nextAssetCode(r));
         r.bens.setValue("Descricao", "CARRO");
         r.bens.setValue("CodCat", 1);
         r.bens.setValue("DtAquisicao", QDate(2020, 1, 1));
         r.bens.setValue("VlrAquisicao", r$(500).centavos());
         assets::saveAsset(
             r, {{0, QDate(2021, 1, 1), 1, r$(50), {}}, {0, QDate(2022, 1, 1), 1, r$(60), {}}});
     },
     [](data::TDM &dm, const Place &) {
         const assets::Register r = assets::Register::of(dm);
         must(r.bens.findKey({1}), "asset 1");
         assets::deleteAsset(r);
     }},
    {"categoryRenumber",
     [](data::TDM &dm, const Place &) {
         const assets::Register r = assets::Register::of(dm);
         for (int i = 0; i < 3; ++i) {
             r.bens.append();
             r.bens.setValue("Codigo", assets::nextAssetCode(r));
             r.bens.setValue("Descricao", QString("BEM %1").arg(i));
             r.bens.setValue("CodCat", 2);
             r.bens.setValue("DtAquisicao", QDate(2020, 1, 1));
             r.bens.setValue("VlrAquisicao", r$(100).centavos());
             assets::saveAsset(r, {});
         }
     },
     [](data::TDM &dm, const Place &) {
         const assets::Register r = assets::Register::of(dm);
         must(r.cat.findKey({2}), "category 2");
         r.cat.edit();
         r.cat.setValue("CodCat", 77);
         assets::renumberCategory(r, 2);
     }},
    {"categoryImport", [](data::TDM &, const Place &) {},
     [](data::TDM &dm, const Place &) {
         assets::replaceCategories(assets::Register::of(dm),
                                   {{2, "IMOVEIS"}, {5, "VEICULOS"}, {9, "OUTROS"}});
     }},
    {"historyImport", [](data::TDM &, const Place &) {},
     [](data::TDM &dm, const Place &) {
         std::vector<accounts::HstoRow> rows;
         for (int i = 1; i <= 25; ++i)
             rows.push_back({i, QString("HISTORICO IMPORTADO %1").arg(i), {}});
         accounts::HistoryStore(dm).replace(rows);
     }},
    {"markAllConfirmed", [](data::TDM &dm, const Place &) { addEntries(dm, 20, false); },
     [](data::TDM &dm, const Place &) {
         entries::markAllConfirmed(dm.db(), dm.tbFin());
     }},
    {"repeatingEntries", [](data::TDM &, const Place &) {},
     [](data::TDM &dm, const Place &) {
         entries::RepeatSource src;
         src.ctaDeb = 221;
         src.ctaCred = 13;
         src.valor = r$(120);
         src.hsto = "ALUGUEL";
         std::vector<QDate> dates;
         for (int i = 0; i < 12; ++i)
             dates.push_back(QDate(2027, 1, 5).addMonths(i));
         entries::createRepeats(dm.db(), dm.tbFin(), dm.tbCta(), src, dates, kToday, {});
     }},
    {"repeatRemoval",
     [](data::TDM &dm, const Place &) {
         entries::RepeatSource src;
         src.ctaDeb = 221;
         src.ctaCred = 13;
         src.valor = r$(80);
         src.hsto = "ESCOLA";
         std::vector<QDate> dates;
         for (int i = 0; i < 8; ++i)
             dates.push_back(QDate(2027, 2, 10).addMonths(i));
         entries::createRepeats(dm.db(), dm.tbFin(), dm.tbCta(), src, dates, kToday, {});
     },
     [](data::TDM &dm, const Place &) {
         data::Table &fin = dm.tbFin();
         const qint64 first =
             dm.db()
                 .scalar("SELECT min(Codigo) FROM " + fin.sqlName() + " WHERE Hsto LIKE 'ESCOLA%'")
                 .toLongLong();
         const QString mark = entries::repeatMarkOf(first);
         const std::vector<qint64> later =
             entries::laterRepeats(dm.db(), fin, mark, first, QDate(2027, 2, 10));
         must(later.size() == 8, "the repetition's entries");
         entries::removeEntries(dm.db(), fin, later);
     }},
};

// What the program does at every start before any table opens.
void nextStartRecovery(const QString &dados)
{
    data::Database db;
    db.setDirDados(dados);
    data::recoverInterruptedCreation(db);
    users::recoverInterruptedRestore(dados);
}

class WritesPowerLoss : public ::testing::TestWithParam<Operation>
{
protected:
    static void SetUpTestSuite() { crashvfs::install(); }

    void SetUp() override
    {
        m_place = {m_dir.filePath("Dados"), m_dir.filePath("arquivos"), m_dir.filePath("temp")};
        QDir().mkpath(m_place.files);
        QDir().mkpath(m_place.temp);
        {
            QDir().mkpath(m_place.dados);
            data::TDM dm;
            dm.DataModuleCreate(m_place.dados, m_place.temp);
            data::installFirstRun(dm.db(), kToday);
            testsupport::signInFirstUser(dm);
            dm.tbUser().locate("Cod", 1);
            GetParam().prepare(dm, m_place);
        }
        m_start = powerloss::FolderImage::of(m_place.dados);
        m_before = powerloss::readBooks(m_place.dados);
    }

    powerloss::ChildRun run(int crashAt, bool powerLossAfter)
    {
        m_start.putBack(m_place.dados);
        const Operation &op = GetParam();
        const Place place = m_place;
        return powerloss::runInChild(
            [&op, place](const std::function<void()> &armNow) {
                data::TDM dm;
                dm.DataModuleCreate(place.dados, place.temp);
                testsupport::signInFirstUser(dm);
                dm.tbUser().locate("Cod", 1);
                armNow();
                op.run(dm, place);
            },
            crashAt, powerLossAfter);
    }

    // The books the next start finds, against those from before and after the operation.
    void verify(const powerloss::Books &after, bool mayBeBefore)
    {
        nextStartRecovery(m_place.dados);
        const powerloss::Books now = powerloss::readBooks(m_place.dados);
        const QStringList fromAfter = powerloss::differingFiles(now, after);
        const QStringList fromBefore = powerloss::differingFiles(now, m_before);
        if (!fromAfter.isEmpty() && (!mayBeBefore || !fromBefore.isEmpty()))
            ADD_FAILURE() << "the books are neither "
                          << (mayBeBefore ? "those from before nor " : "")
                          << "those from after the operation; they differ from before in "
                          << fromBefore.join(", ").toStdString() << " and from after in "
                          << fromAfter.join(", ").toStdString();
        for (const QString &p : powerloss::nextStartProblems(m_place.dados))
            ADD_FAILURE() << p.toStdString();
    }

    QTemporaryDir m_dir;
    Place m_place;
    powerloss::FolderImage m_start;
    powerloss::Books m_before;
};

TEST_P(WritesPowerLoss, EveryCrashPointLeavesTheOperationWholeOrAbsent)
{
    const powerloss::ChildRun reference = run(0, false);
    ASSERT_TRUE(reference.returned) << reference.failure;
    ASSERT_GT(reference.points, 0);
    nextStartRecovery(m_place.dados);
    const powerloss::Books after = powerloss::readBooks(m_place.dados);
    ASSERT_EQ(powerloss::differingFiles(after, m_before).isEmpty(), !GetParam().changesBooks)
        << "what the operation changed";
    {
        SCOPED_TRACE("power lost right after the operation returned");
        const powerloss::ChildRun r = run(0, true);
        ASSERT_TRUE(r.returned) << r.failure;
        verify(after, false);
    }
    const std::vector<int> points = powerloss::crashPoints(reference.points, kMostCrashPoints);
    RecordProperty("crashPoints", reference.points);
    RecordProperty("crashPointsTried", int(points.size()));
    for (int k : points) {
        SCOPED_TRACE("crash at point " + std::to_string(k) + " of " +
                     std::to_string(reference.points));
        const powerloss::ChildRun r = run(k, false);
        ASSERT_TRUE(r.crashed) << (r.returned ? "returned" : r.failure);
        verify(after, true);
        if (HasFailure())
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, WritesPowerLoss, ::testing::ValuesIn(kOperations),
                         [](const auto &row) { return std::string(row.param.name); });

} // namespace
