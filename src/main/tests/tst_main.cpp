// The main window end to end: a first start from an empty data directory, sign-in, and the entry
// list operations as a user drives them, with the figures following every change.
#include <app/Quorvila.h>
#include <base/application.h>
#include <base/dates.h>
#include <base/format.h>
#include <base/helptag.h>
#include <base/mensagem.h>
#include <base/platformbox.h>
#include <budget/UOrcBase.h>
#include <budget/UOrcEdit.h>
#include <data/UDM.h>
#include <data/database.h>
#include <data/table.h>
#include <entries/UFinEdit.h>
#include <entries/UFinRepetir.h>
#include <entries/repeat.h>
#include <help/UHelp.h>
#include <ledger/UBalCalc.h>
#include <main/UMain.h>
#include <main/tests/entrytyping.h>
#include <main/tests/screenroute.h>
#include <reports/optionsdialog.h>
#include <testsupport/fixedtoday.h>
#include <testsupport/growth.h>
#include <testsupport/infobasefixture.h>
#include <testsupport/modaldriver.h>
#include <users/UUserFiles.h>
#include <users/UUserSel.h>
#include <users/usermng.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using base::MsgButton;
using testsupport::actIn;
using testsupport::addThroughTheTable;
using testsupport::atNextDialog;
using testsupport::largestAmountsBook;
using testsupport::Route;
using testsupport::saveNextEntry;
using testsupport::type;

namespace {

// A control and its caption, as a failure names it.
QString describe(const QString &what, const QString &caption)
{
    return what + " \"" + caption + "\"";
}

// The clashes among the mnemonics of `window` as it stands: every control on show that Alt
// reaches (buttons, check boxes and radios, labels with a buddy, group titles, tab titles and menu
// titles), each clash as "Alt+X: control and control".
QStringList mnemonicClashes(QWidget *window)
{
    QList<std::pair<QString, QString>> found; // key, control
    const auto add = [&](const QString &what, const QString &caption) {
        const QKeySequence key = QKeySequence::mnemonic(caption);
        if (!key.isEmpty())
            found.append({key.toString(), describe(what, caption)});
    };
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() != window || !w->isVisibleTo(window))
            continue;
        const QString name =
            w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName();
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            add(name, b->text());
        else if (auto *l = qobject_cast<QLabel *>(w); l && l->buddy())
            add(name, l->text());
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            add(name, g->title());
        else if (auto *t = qobject_cast<QTabBar *>(w))
            for (int i = 0; i < t->count(); ++i)
                add("tab", t->tabText(i));
        else if (auto *m = qobject_cast<QMenuBar *>(w))
            for (QAction *a : m->actions())
                add("menu", a->text());
    }
    QStringList clashes;
    for (int i = 0; i < found.size(); ++i)
        for (int j = i + 1; j < found.size(); ++j)
            if (found[i].first == found[j].first)
                clashes << found[i].first + ": " + found[i].second + " and " + found[j].second;
    return clashes;
}

// The clashes of the window on each page of each of its tab controls in turn.
QStringList mnemonicClashesOnEveryPage(QWidget *window)
{
    QStringList clashes = mnemonicClashes(window);
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        if (tabs->window() != window || !tabs->isVisibleTo(window))
            continue;
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            for (const QString &c : mnemonicClashes(window))
                if (!clashes.contains(c))
                    clashes << c + " (on the page \"" + tabs->tabText(i) + "\")";
        }
        tabs->setCurrentIndex(shown);
    }
    return clashes;
}

// An edit dialog filled in with Enter after each field: the field that must have the focus
// before each text is typed (an empty text leaves the field as it is), and the table and field
// field where a text typed must be stored once Enter in the last field has saved.
struct EnterCase
{
    const char *mainPage = "";
    Route route;
    QList<std::pair<QString, QString>> steps;
    data::Table &(data::TDM::*table)() const = nullptr;
    QString field;
    QString typedInto;  // the dialog's field whose text the table's field must hold
    bool closes = true; // false: the dialog stays open after saving
};

} // namespace

Q_DECLARE_METATYPE(testsupport::Route)
Q_DECLARE_METATYPE(EnterCase)
Q_DECLARE_METATYPE(base::MsgButton)

class MainWindowTest : public QObject
{
    Q_OBJECT
    std::optional<testsupport::FixedToday> m_today;  // the day the running test fixed
    std::optional<testsupport::ModalWaits> m_modals; // the running test's dialog waits

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void firstRunSignInAndTheEntryLifeCycle();
    void refusalsChangeNothing();
    void signingInAgainStartsAFreshSession();
    void earlierHistoriesAreTheEntriesFromTheLast();
    void findAndSort();
    void gridKeysRunTheEntryCommands_data();
    void gridKeysRunTheEntryCommands();
    void userScreensOpenOverTheHomePage_data();
    void userScreensOpenOverTheHomePage();
    void searchChoosesAnEntryInDateOrder();
    void periodOnlyListsTheWorkingMonth();
    void periodOnlyWrites_data();
    void periodOnlyWrites();
    void periodOnlyFindAndSearchReachEveryEntry_data();
    void periodOnlyFindAndSearchReachEveryEntry();
    void periodOnlyComesBackAtTheNextSignIn_data();
    void periodOnlyComesBackAtTheNextSignIn();
    void periodOnlyIsEachUsersOwn();
    void periodOnlyBoxSitsAloneAtEverySize();
    void repeatARentForAYear();
    void repeatRefusesAClosedDate();
    void deletingARepeatedEntryAsksAboutTheLaterOnes_data();
    void deletingARepeatedEntryAsksAboutTheLaterOnes();
    void threeWayQuestionAnswersByItsButtons_data();
    void threeWayQuestionAnswersByItsButtons();
    void importOfxIntoAnotherMonthNamesItsMark();
    void importOfxOpensTheImportScreenOverTheEntries_data();
    void importOfxOpensTheImportScreenOverTheEntries();
    void userManagementIsRefusedToANonAdministrator_data();
    void userManagementIsRefusedToANonAdministrator();
    void userManagementOpensForAnAdministrator();
    void periodButtonChoosesTheWorkingMonth_data();
    void periodButtonChoosesTheWorkingMonth();
    void featureScreenOpensOverTheEntriesOnTheUsersMonth_data();
    void featureScreenOpensOverTheEntriesOnTheUsersMonth();
    void balanceScreenCountsTheAssetsInTheNetWorth();
    void storedTextIsShownAsTyped_data();
    void storedTextIsShownAsTyped();
    void largestAmountsAreShownWhole();
    void theWindowGivesItsRoomToTheLists();
    void theWindowComesBackWhereTheUserLeftIt();
    void listScreensGrowWithTheirWindow_data();
    void listScreensGrowWithTheirWindow();
    void listColumnsKeepTheirWidths_data() { listScreensGrowWithTheirWindow_data(); }
    void listColumnsKeepTheirWidths();
    void panelsAfterSignIn_data();
    void panelsAfterSignIn();
    void panelsTellAScreenReaderThePageShown();
    void buttonsOfSignsAreNamedForAScreenReader_data();
    void buttonsOfSignsAreNamedForAScreenReader();
    void quickHelpCodes_data();
    void quickHelpCodes();
    void aboutCommandsOpenTheirPage_data();
    void aboutCommandsOpenTheirPage();
    void helpScreensPlacement_data();
    void helpScreensPlacement();
    void enterAfterTheLastFieldSaves_data();
    void enterAfterTheLastFieldSaves();
    void mnemonicsAreUniqueInEveryWindow_data();
    void mnemonicsAreUniqueInEveryWindow();
    void mnemonicsAreUniqueInScreensMadeForEachUse();

private:
    QString label(const char *name) const
    {
        return m_q->mainWindow()->findChild<QLabel *>(name)->text();
    }
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<app::Quorvila> m_q;
    void restart();
    void addPeriodBook();
    QCheckBox *periodBox() const
    {
        return m_q->mainWindow()->findChild<QCheckBox *>("CheckSoPeriodo");
    }
    QList<qint64> listedCodes() const;
    QVariant storedPeriodOnly() const
    {
        return m_q->dm()->db().scalar("SELECT SoPeriodo FROM " + m_q->dm()->tbUser().sqlName() +
                                      " WHERE Cod = 1");
    }
    QStringList m_messages;
    MsgButton m_answer = MsgButton::Yes;
};

void MainWindowTest::initTestCase()
{
    m_today.emplace(QDate(2026, 12, 10));
}

void MainWindowTest::init()
{
    m_modals.emplace();
    m_dir = std::make_unique<QTemporaryDir>();
    const QString dados = m_dir->path() + "/Dados";
    testsupport::makeEmptyInformationBase(dados);
    m_messages.clear();
    m_answer = MsgButton::Yes;
    base::setMensagemResponder([this](const QString &t, int kind) {
        m_messages << t;
        return kind == 0 ? MsgButton::Ok : m_answer;
    });
    base::setPlatformBoxResponder([this](const QString &t, bool) { m_messages << t; });
    m_q = std::make_unique<app::Quorvila>(app::StartupOptions{dados, false});
    atNextDialog([](QWidget *d) { d->findChild<QPushButton *>("BtOk")->click(); });
    QVERIFY(m_q->start());
    QTRY_VERIFY_WITH_TIMEOUT(m_q->ready(), 10000);
}

void MainWindowTest::cleanup()
{
    m_q.reset();
    base::setMensagemResponder(nullptr);
    base::setPlatformBoxResponder(nullptr);
    m_modals.reset(); // fails the test for a dialog that never came
}

void MainWindowTest::firstRunSignInAndTheEntryLifeCycle()
{
    auto *w = m_q->mainWindow();
    data::Table *fin = &m_q->dm()->tbFin();
    QCOMPARE(w->windowTitle(), QString("Quorvila :: Finanças Pessoais  [0001  Nome do Usuário]"));
    QCOMPARE(w->findChild<QPushButton *>("BtPeriodo")->text(), QString("Dezembro/2026"));
    QCOMPARE(label("LabelRecCount"), QString("[5]"));
    QCOMPARE(label("LabelSlAnt"), QString("250,00  "));
    QCOMPARE(label("LabelSlReceita"), QString("2.000,00  "));
    QCOMPARE(label("LabelSlAtu"), QString("2.200,00 "));
    QCOMPARE(label("LabelCapSlAnt"), QString(" Saldo Anterior (30/11/2026)"));
    QCOMPARE(w->grid()->model()->rowCount(), 5);
    // Sorted by date, on the nearest entry dated today or later: none, so the last by date.
    QCOMPARE(fin->indexName(), QString("IdxData"));

    // Include: a purchase of 80,50 from the bank on 05/12/2026.
    saveNextEntry("05/12/2026", "221", "13", "80,50", "SUPERMERCADO");
    w->ActionIncluirFin->trigger();
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(label("LabelRecCount"), QString("[6]"));
    QCOMPARE(label("LabelSlDespesa"), QString("-130,50  "));
    QCOMPARE(label("LabelSlAtu"), QString("2.119,50 "));
    QCOMPARE(fin->asString("Hsto"), QString("SUPERMERCADO"));
    QVERIFY(fin->asBool("Confirmado"));
    QCOMPARE(fin->asDate("DataLog"), QDate(2026, 12, 10));

    // Replicate it: the copy needs its own date.
    atNextDialog([](QWidget *d) {
        QCOMPARE(d->findChild<QLineEdit *>("EditData")->text().remove('/').trimmed(), QString());
        QCOMPARE(d->findChild<QLineEdit *>("EditCtaDeb")->text(), QString("221"));
        type(d, "EditData", "07/12/2026");
        d->findChild<QPushButton *>("BtOk")->click();
    });
    w->ActionReplicarFin->trigger();
    QCOMPARE(label("LabelRecCount"), QString("[7]"));
    QCOMPARE(label("LabelSlDespesa"), QString("-211,00  "));

    // Unconfirm through the editor, then mark everything confirmed.
    m_q->dm()->db().exec("UPDATE " + fin->sqlName() + " SET Confirmado = 0");
    fin->refresh();
    w->ActionMarcarTodosOk->trigger();
    QCOMPARE(m_messages.last(),
             QString("Alterações realizadas!\r\n\r\nTodos os lançamentos foram\r\n"
                     "marcados como 'Ok. Confirmado'!"));
    QCOMPARE(m_q->dm()
                 ->db()
                 .scalar("SELECT count(*) FROM " + fin->sqlName() + " WHERE Confirmado = 1")
                 .toInt(),
             7);

    // Delete the replica (current after its save), answering Yes.
    QCOMPARE(fin->asDate("Data"), QDate(2026, 12, 7));
    w->ActionExcluirFin->trigger();
    QVERIFY(m_messages.last().startsWith("Excluir lançamento?\r\n\r\nData: 07/12/2026"));
    QCOMPARE(label("LabelRecCount"), QString("[6]"));
    QCOMPARE(label("LabelSlDespesa"), QString("-130,50  "));
}

// Signing the user in again (as after a restore) ends the session and its editor and starts new
// ones: the month comes from the stored DtMin, and the new editor's save reaches the new figures.
void MainWindowTest::signingInAgainStartsAFreshSession()
{
    auto *w = m_q->mainWindow();
    data::Table *user = &m_q->dm()->tbUser();
    user->edit();
    user->setValue("DtMin", QDate(2026, 11, 15));
    user->post();
    QVERIFY(w->InicializarUsuario());
    QVERIFY(w->session());
    QCOMPARE(w->findChild<QPushButton *>("BtPeriodo")->text(), QString("Novembro/2026"));
    QCOMPARE(label("LabelSlAnt"), QString("0,00  "));
    QCOMPARE(label("LabelSlReceita"), QString("250,00  "));

    saveNextEntry("20/11/2026", "221", "13", "10,00", "PADARIA");
    w->ActionIncluirFin->trigger();
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(label("LabelRecCount"), QString("[6]"));
    QCOMPARE(label("LabelSlDespesa"), QString("-10,00  "));
    QCOMPARE(label("LabelSlAtu"), QString("240,00 "));
}

// The editor's list of earlier histories is read when first asked for, not at sign-in: the
// entries' histories from the last record to the first, and each save goes on top.
void MainWindowTest::earlierHistoriesAreTheEntriesFromTheLast()
{
    auto *w = m_q->mainWindow();
    data::Table *fin = &m_q->dm()->tbFin();
    QStringList expected;
    for (fin->last(); !fin->bof(); fin->prior())
        expected << fin->asString("Hsto");
    QCOMPARE(expected.size(), 5);
    QCOMPARE(w->finEdit()->historyList(), expected);
    saveNextEntry("09/12/2026", "221", "13", "10,00", "PADARIA NOVA");
    w->ActionIncluirFin->trigger();
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(w->finEdit()->historyList(), QStringList{"PADARIA NOVA"} + expected);
}

void MainWindowTest::refusalsChangeNothing()
{
    auto *w = m_q->mainWindow();
    data::Table *fin = &m_q->dm()->tbFin();
    // A closed entry cannot be deleted.
    data::Table *user = &m_q->dm()->tbUser();
    user->edit();
    user->setValue("FechadoAte", QDate(2026, 12, 1));
    user->post();
    fin->setIndexName("IdxData");
    fin->first();
    w->ActionExcluirFin->trigger();
    QVERIFY(m_messages.last().startsWith("Este lançamento não pode ser excluído!"));
    QCOMPARE(fin->recordCount(), 5);
    // Answering No keeps an open entry.
    fin->last();
    m_answer = MsgButton::No;
    w->ActionExcluirFin->trigger();
    QCOMPARE(fin->recordCount(), 5);
    w->ActionMarcarTodosOk->trigger();
    QCOMPARE(m_messages.last(), QString("Nenhuma alteração foi realizada!"));
    // Editing a closed entry opens it view-only and writes nothing.
    fin->first();
    const qint64 changes = m_q->dm()->db().changeCounter();
    atNextDialog([w](QWidget *d) {
        QVERIFY(d->windowTitle().startsWith(
            "Lançamento não pode ser alterado. Período até 01/12/2026"));
        d->findChild<QPushButton *>("BtOk")->click();
        Q_UNUSED(w);
    });
    w->ActionEditarFin->trigger();
    QCOMPARE(m_q->dm()->db().changeCounter(), changes);
    // An empty book refuses edit, delete and replicate.
    m_q->dm()->db().exec("DELETE FROM " + fin->sqlName());
    fin->refresh();
    m_messages.clear();
    w->ActionEditarFin->trigger();
    w->ActionExcluirFin->trigger();
    w->ActionReplicarFin->trigger();
    QCOMPARE(m_messages,
             (QStringList{"Nenhum lançamento para Editar!", "Nenhum lançamento para Excluir!",
                          "Nenhum lançamento para Replicar!"}));
}

void MainWindowTest::findAndSort()
{
    auto *w = m_q->mainWindow();
    data::Table *fin = &m_q->dm()->tbFin();
    auto *grid = w->grid();
    w->ActionIrParaFin->trigger();
    // Titles: "Valor " sorts by value, "Histórico" changes nothing.
    grid->horizontalHeader()->sectionClicked(4);
    QCOMPARE(fin->indexName(), QString("IdxValor"));
    grid->horizontalHeader()->sectionClicked(5);
    QCOMPARE(fin->indexName(), QString("IdxValor"));
    // Find by code.
    w->ActionLocalizarFin->trigger();
    auto *edit = w->findChild<QLineEdit *>("EditFindFin");
    QTest::keyClicks(edit, "3");
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(fin->asInt("Codigo"), 3);
    QCOMPARE(fin->indexName(), QString("IdxValor"));
    w->ActionLocalizarFin->trigger();
    QTest::keyClicks(edit, "99");
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(m_messages.last(), QString("Código '000099' não encontrado!"));
    QCOMPARE(fin->asInt("Codigo"), 3);
    // A date without entries, answered Yes: the first entry dated later, sorted by date.
    w->ActionLocalizarFin->trigger();
    QTest::keyClicks(edit, "3/12");
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(m_messages.last(),
             QString("Data '03/12/2026' não encontrada!\r\nPosicionar na data mais próxima?"));
    QCOMPARE(fin->indexName(), QString("IdxData"));
    QCOMPARE(fin->asDate("Data"), QDate(2026, 12, 6));
    // Nonsense is refused and the field keeps the focus.
    w->ActionLocalizarFin->trigger();
    QTest::keyClicks(edit, "1/2/3/4");
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(m_messages.last().startsWith("'1/2/3/4' não é um Código válido e"));
}

// Insert on the entries grid includes an entry through the editor and Delete deletes the current
// one after its question, answered in the real message box. Before, both keys did nothing.
void MainWindowTest::gridKeysRunTheEntryCommands_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("answer"); // the message box's button, or empty for the editor
    QTest::addColumn<int>("rowsAfter");
    QTest::newRow("Insert includes") << int(Qt::Key_Insert) << QString() << 6;
    QTest::newRow("Delete answered Sim") << int(Qt::Key_Delete) << "BtYes" << 4;
    QTest::newRow("Delete answered Não") << int(Qt::Key_Delete) << "BtNo" << 5;
}

void MainWindowTest::gridKeysRunTheEntryCommands()
{
    QFETCH(int, key);
    QFETCH(QString, answer);
    QFETCH(int, rowsAfter);
    auto *w = m_q->mainWindow();
    data::Table *fin = &m_q->dm()->tbFin();
    base::setMensagemResponder(nullptr);
    w->ActionIrParaFin->trigger();
    QCOMPARE(fin->recordCount(), 5);
    const qint64 current = fin->asInt("Codigo");
    QString question;
    QPointer<QTimer> waiting = answer.isEmpty()
                                   ? saveNextEntry("08/12/2026", "221", "13", "12,00", "FEIRA")
                                   : testsupport::whenModal<QWidget>([&](QWidget *d) {
                                         question = d->findChild<QLabel *>("LabelMensagem")->text();
                                         d->findChild<QPushButton *>(answer)->click();
                                     });
    // A dialog that never came fails the test, and its watcher ends with it.
    const auto disarm = qScopeGuard([&] { delete waiting; });
    w->grid()->setFocus();
    QTest::keyClick(w->grid(), Qt::Key(key));
    QVERIFY2(!waiting || !waiting->isActive(), "the key opened no dialog");
    QCOMPARE(fin->recordCount(), rowsAfter);
    QCOMPARE(w->grid()->model()->rowCount(), rowsAfter);
    if (answer.isEmpty()) {
        QCOMPARE(fin->asString("Hsto"), QString("FEIRA"));
        return;
    }
    QVERIFY2(question.startsWith("Excluir lançamento?"), qPrintable(question));
    QCOMPARE(m_q->dm()
                 ->db()
                 .scalar("SELECT count(*) FROM " + fin->sqlName() +
                         " WHERE Codigo = " + QString::number(current))
                 .toInt(),
             answer == "BtYes" ? 0 : 1);
}

// Switching user and the user's backup come up over the home page, never over the previous
// session's entries. Before, both left "Controle Financeiro" active behind the dialog.
void MainWindowTest::userScreensOpenOverTheHomePage_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("closeWith");
    QTest::newRow("Alternar Usuário") << "ActionChangeUser"
                                      << "BtOk";
    QTest::newRow("Backup dos Arquivos do Usuário") << "ActionUserBackup"
                                                    << "BtFechar";
    QTest::newRow("Cálculos Financeiros") << "ActionMatFin"
                                          << "BtFechar";
}

void MainWindowTest::userScreensOpenOverTheHomePage()
{
    QFETCH(QString, action);
    QFETCH(QString, closeWith);
    auto *w = m_q->mainWindow();
    auto *pages = w->findChild<QTabWidget *>("PageControl1");
    w->ActionIrParaFin->trigger();
    QCOMPARE(pages->currentWidget()->objectName(), QString("TabFin"));
    QString pageBehind;
    atNextDialog([&](QWidget *d) {
        pageBehind = pages->currentWidget()->objectName();
        d->findChild<QPushButton *>(closeWith)->click();
    });
    w->findChild<QAction *>(action)->trigger();
    QCOMPARE(pageBehind, QString("TabHome"));
}

void MainWindowTest::featureScreenOpensOverTheEntriesOnTheUsersMonth_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("expected");
    QTest::newRow("balance screen") << "ActionBalancete"
                                    << ""
                                    << "TFormBalCalc";
    QTest::newRow("balance button") << "ActionBalancete"
                                    << "BtBalancete"
                                    << "TFormBalCalc";
    QTest::newRow("budget screen") << "ActionOrcamento"
                                   << ""
                                   << "TFormOrcCalc";
    QTest::newRow("budget button") << "ActionOrcamento"
                                   << "BtOrcamento"
                                   << "TFormOrcCalc";
}

void MainWindowTest::featureScreenOpensOverTheEntriesOnTheUsersMonth()
{
    QFETCH(QString, action);
    QFETCH(QString, button);
    QFETCH(QString, expected);
    auto *w = m_q->mainWindow();
    auto *pages = w->findChild<QTabWidget *>("PageControl1");
    auto *a = w->findChild<QAction *>(action);
    QVERIFY(a->isEnabled());
    QString screen, pageBehind, period;
    atNextDialog([&](QWidget *d) {
        screen = d->objectName();
        pageBehind = pages->currentWidget()->objectName();
        period = d->findChild<QPushButton *>("BtPeriodo")->text();
        d->findChild<QPushButton *>("BtFechar")->click();
    });
    if (button.isEmpty()) {
        a->trigger();
    } else {
        auto *b = w->findChild<QPushButton *>(button);
        QVERIFY(b->isEnabled());
        b->click();
    }
    QCOMPARE(screen, expected);
    QCOMPARE(pageBehind, QString("TabFin"));
    QCOMPARE(period, QString("Dezembro/2026"));
    QVERIFY(m_messages.isEmpty());
}

// The balance screen's net worth counts the register's assets: the ledger's command is wired
// before the assets' set-up, and still reads the value the assets folder gives.
void MainWindowTest::balanceScreenCountsTheAssetsInTheNetWorth()
{
    data::TDM &dm = *m_q->dm();
    dm.db().exec("INSERT INTO " + dm.tbBens().sqlName() +
                     " (Codigo, DtAquisicao, VlrAquisicao, Descricao, CodCat)"
                     " VALUES (9001, '2026-11-10', 150000, 'Geladeira', 1)",
                 {});
    dm.db().exec("INSERT INTO " + dm.tbBensVlr().sqlName() +
                     " (CodBem, Data, TipoVlr, Valor) VALUES (9001, '2026-12-15', 1, 25000)",
                 {});
    std::optional<ledger::NetWorth> worth;
    QString label;
    atNextDialog([&](QWidget *d) {
        worth = qobject_cast<ledger::TFormBalCalc *>(d)->netWorth();
        label = d->findChild<QLabel *>("LabelPatrimonio")->text();
        d->findChild<QPushButton *>("BtFechar")->click();
    });
    m_q->mainWindow()->findChild<QAction *>("ActionBalancete")->trigger();
    QVERIFY(worth);
    QCOMPARE(worth->assetsBefore, base::Money::fromCentavos(150000));
    QCOMPARE(worth->assets, base::Money::fromCentavos(125000));
    QCOMPARE(worth->total, worth->cash + base::Money::fromCentavos(125000));
    QVERIFY2(label.startsWith("Patrimônio em 31/12/2026: " + base::formatMoney(worth->total)),
             qPrintable(label));
}

// The entry search and the upcoming entries open from their buttons; an entry chosen in the
// search becomes the list's current entry, the list in date order; the OFX import is enabled.
void MainWindowTest::searchChoosesAnEntryInDateOrder()
{
    auto *w = m_q->mainWindow();
    data::Table *fin = &m_q->dm()->tbFin();
    w->ActionIrParaFin->trigger();
    w->grid()->horizontalHeader()->sectionClicked(4); // by value
    QVERIFY(w->ActionImportarOFX->isEnabled());
    atNextDialog([](QWidget *d) {
        QTest::keyClicks(d->findChild<QLineEdit *>("EditTx"), "saque");
        d->findChild<QPushButton *>("BtPesquisar")->click();
        auto *grid = d->findChild<QTableView *>("DBGridFin");
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Return);
    });
    w->findChild<QPushButton *>("BtPesquisar")->click();
    QCOMPARE(fin->indexName(), QString("IdxData"));
    QCOMPARE(fin->asString("Hsto"), QString("SAQUE CONTA CORRENTE BANCO 1"));
    QString count;
    atNextDialog([&](QWidget *d) {
        count = d->findChild<QLabel *>("LabelNR")->text();
        d->findChild<QPushButton *>("BtFechar")->click();
    });
    w->findChild<QPushButton *>("BtProximos")->click();
    QCOMPARE(count, QString("Nenhum lançamento encontrado.")); // the samples end on 06/12
    QVERIFY(m_messages.isEmpty());
}

namespace {

// A bank statement of December 2026: a salary of 1.000,00 and a bill of 120,00.
const char kStatement[] = "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nSECURITY:NONE\r\n"
                          "ENCODING:USASCII\r\nCHARSET:1252\r\nCOMPRESSION:NONE\r\n"
                          "OLDFILEUID:NONE\r\nNEWFILEUID:NONE\r\n\r\n"
                          "<OFX><BANKMSGSRSV1><STMTTRNRS><TRNUID>1<STMTRS><CURDEF>BRL\r\n"
                          "<BANKACCTFROM><BANKID>341<BRANCHID>0123<ACCTID>45678-9"
                          "<ACCTTYPE>CHECKING</BANKACCTFROM>\r\n"
                          "<BANKTRANLIST><DTSTART>20261201<DTEND>20261209\r\n"
                          "<STMTTRN><TRNTYPE>CREDIT<DTPOSTED>20261207<TRNAMT>1000.00"
                          "<FITID>B1<MEMO>SALARIO EXTRA</STMTTRN>\r\n"
                          "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20261208<TRNAMT>-120.00"
                          "<FITID>B2<MEMO>CONTA DE AGUA</STMTTRN>\r\n"
                          "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\r\n";

} // namespace

// ---------------------------------------------------------------- "Só o período"

// The program started again on the same data folder, signing the same user in.
void MainWindowTest::restart()
{
    const QString dados = m_dir->path() + "/Dados";
    m_q.reset();
    m_q = std::make_unique<app::Quorvila>(app::StartupOptions{dados, false});
    atNextDialog([](QWidget *d) { d->findChild<QPushButton *>("BtOk")->click(); });
    QVERIFY(m_q->start());
    QTRY_VERIFY_WITH_TIMEOUT(m_q->ready(), 10000);
}

// Beside the five samples (codes 1 and 2 on 30/11/2026, 3, 4 and 5 on 01, 02 and 06/12/2026):
// 6 on 15/12/2025, 7 on 20/12/2026, 8 on 05/01/2027 and 9 on 25/01/2027. December 2026 then
// holds 3, 4, 5 and 7.
void MainWindowTest::addPeriodBook()
{
    data::Table *fin = &m_q->dm()->tbFin();
    addThroughTheTable(fin, QDate(2025, 12, 15), 221, 13, 1000);
    addThroughTheTable(fin, QDate(2026, 12, 20), 221, 13, 3000);
    addThroughTheTable(fin, QDate(2027, 1, 5), 221, 13, 4000);
    addThroughTheTable(fin, QDate(2027, 1, 25), 221, 13, 7000);
    m_q->mainWindow()->recalcSaldos();
}

// The codes the grid lists, top to bottom.
QList<qint64> MainWindowTest::listedCodes() const
{
    QList<qint64> codes;
    QAbstractItemModel *model = m_q->mainWindow()->grid()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        codes << model->index(row, 0).data().toString().toLongLong();
    return codes;
}

// Off by default; Alt+D ticks it: the grid lists only the working month, in its order, with its
// count, and the keys move within it; a sort keeps it; another month chosen with the period
// button is followed; Alt+D again lists every entry. Before, there was no such box: the grid
// listed every entry of every year whatever the month.
void MainWindowTest::periodOnlyListsTheWorkingMonth()
{
    auto *w = m_q->mainWindow();
    data::Table *fin = &m_q->dm()->tbFin();
    QTableView *grid = w->grid();
    addPeriodBook();
    w->ActionIrParaFin->trigger();
    QCheckBox *box = periodBox();
    QVERIFY(box);
    QVERIFY(box->isEnabled());
    QVERIFY(!box->isChecked());
    QCOMPARE(box->accessibleName(), QString("Só o período"));
    QCOMPARE(listedCodes().size(), 9);

    // The sign-in dialog was the last active window; the user works in the main window.
    QApplication::setActiveWindow(w);
    QTRY_COMPARE(QApplication::activeWindow(), w);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_D, Qt::AltModifier);
    QTRY_VERIFY(box->isChecked()); // a mnemonic's click is animated
    QCOMPARE(storedPeriodOnly().toInt(), 1);
    QCOMPARE(listedCodes(), (QList<qint64>{3, 4, 5, 7}));
    QCOMPARE(label("LabelRecCount"), QString("[4]"));
    // The figures stay the month's: the list changed, not the amounts.
    QCOMPARE(label("LabelSlAnt"), QString("240,00  "));
    QCOMPARE(label("LabelSlDespesa"), QString("-80,00  "));

    grid->setFocus();
    // The code of the current entry after a key, when the grid's row is the table's.
    const auto codeAfter = [&](Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(grid, key, mods);
        return grid->currentIndex().row() == fin->recNo() - 1 ? fin->asInt("Codigo") : -1;
    };
    QCOMPARE(codeAfter(Qt::Key_End, Qt::ControlModifier), 7);
    QCOMPARE(codeAfter(Qt::Key_Down), 7);
    QCOMPARE(codeAfter(Qt::Key_Home, Qt::ControlModifier), 3);
    QCOMPARE(codeAfter(Qt::Key_Up), 3);
    QCOMPARE(codeAfter(Qt::Key_PageDown), 7);
    QCOMPARE(codeAfter(Qt::Key_PageUp), 3);
    QCOMPARE(codeAfter(Qt::Key_Down), 4);

    // Sorting keeps the month and the current entry: by value 4 (50,00), 7 (30,00), 5 (100,00).
    grid->horizontalHeader()->sectionClicked(4);
    QCOMPARE(listedCodes(), (QList<qint64>{7, 4, 5, 3}));
    QCOMPARE(fin->asInt("Codigo"), 4);
    grid->horizontalHeader()->sectionClicked(0);
    QCOMPARE(listedCodes(), (QList<qint64>{3, 4, 5, 7}));
    grid->horizontalHeader()->sectionClicked(1);

    // The next month through the period button: January 2027, from its first entry.
    testsupport::whenModal<QWidget>([](QWidget *d) {
        d->findChild<QPushButton *>("BtNext")->click();
        d->findChild<QPushButton *>("BtOk")->click();
    });
    w->findChild<QPushButton *>("BtPeriodo")->click();
    QCOMPARE(listedCodes(), (QList<qint64>{8, 9}));
    QCOMPARE(label("LabelRecCount"), QString("[2]"));
    QCOMPARE(fin->asInt("Codigo"), 8);
    QCOMPARE(grid->currentIndex().row(), 0);

    QApplication::setActiveWindow(w);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_D, Qt::AltModifier);
    QTRY_VERIFY(!box->isChecked());
    QCOMPARE(storedPeriodOnly().toInt(), 0);
    QCOMPARE(listedCodes(), (QList<qint64>{6, 1, 2, 3, 4, 5, 7, 8, 9}));
    QCOMPARE(label("LabelRecCount"), QString("[9]"));
    QCOMPARE(fin->asInt("Codigo"), 8); // still current
    QVERIFY(m_messages.isEmpty());
}

// With the list kept to December 2026 and entry 4 current: an entry saved inside the month is
// listed and current; one saved outside it (new, replicated, or moved out by an edit) is in the
// book, the list stays where it was and says why the entry is not there; a deletion counts out.
// The editor's list of earlier histories gets the saved entry's history either way (before, it
// got the history of the entry current after the save).
void MainWindowTest::periodOnlyWrites_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("date"); // typed into the editor; empty for a deletion
    QTest::addColumn<QList<qint64>>("listed");
    QTest::addColumn<qint64>("current");
    QTest::addColumn<int>("inTheBook");
    QTest::addColumn<QString>("message");
    const QString outside = "Lançamento gravado com a data 15/11/2026,\r\nfora do período de "
                            "Dezembro/2026.\r\n\r\nEle não aparece na lista enquanto\r\n"
                            "\"Só o período\" estiver marcado.";
    QTest::newRow("new entry in the month")
        << "ActionIncluirFin"
        << "09/12/2026" << QList<qint64>{3, 4, 5, 10, 7} << qint64(10) << 10 << QString();
    QTest::newRow("new entry outside the month")
        << "ActionIncluirFin"
        << "15/11/2026" << QList<qint64>{3, 4, 5, 7} << qint64(4) << 10 << outside;
    QTest::newRow("replica outside the month")
        << "ActionReplicarFin"
        << "15/11/2026" << QList<qint64>{3, 4, 5, 7} << qint64(4) << 10 << outside;
    QTest::newRow("edit moves the entry out of the month")
        << "ActionEditarFin"
        << "15/11/2026" << QList<qint64>{3, 5, 7} << qint64(5) << 9 << outside;
    QTest::newRow("deletion") << "ActionExcluirFin" << QString() << QList<qint64>{3, 5, 7}
                              << qint64(5) << 8 << QString();
}

void MainWindowTest::periodOnlyWrites()
{
    QFETCH(QString, command);
    QFETCH(QString, date);
    QFETCH(QList<qint64>, listed);
    QFETCH(qint64, current);
    QFETCH(int, inTheBook);
    QFETCH(QString, message);
    auto *w = m_q->mainWindow();
    data::Table *fin = &m_q->dm()->tbFin();
    addPeriodBook();
    w->ActionIrParaFin->trigger();
    periodBox()->click();
    QVERIFY(fin->locate("Codigo", 4));
    QVERIFY(w->finEdit());
    if (!date.isEmpty())
        atNextDialog([&](QWidget *d) {
            type(d, "EditData", date);
            if (command != "ActionEditarFin") {
                type(d, "EditCtaDeb", "221");
                type(d, "EditCtaCred", "13");
                type(d, "EditValor", "12,00");
            }
            type(d, "EditHsto", "FEIRA");
            d->findChild<QPushButton *>("BtOk")->click();
        });
    QVERIFY(testsupport::press(w, qPrintable(command)));
    QCOMPARE(listedCodes(), listed);
    QCOMPARE(fin->asInt("Codigo"), current);
    QTRY_COMPARE(w->grid()->currentIndex().row(), fin->recNo() - 1);
    QCOMPARE(label("LabelRecCount"), "[" + QString::number(listed.size()) + "]");
    QCOMPARE(m_q->dm()->db().scalar("SELECT count(*) FROM " + fin->sqlName()).toInt(), inTheBook);
    if (message.isEmpty())
        QVERIFY2(m_messages.size() <= 1, qPrintable(m_messages.join(" | "))); // the delete question
    else
        QCOMPARE(m_messages, QStringList{message});
    if (!date.isEmpty())
        QCOMPARE(w->finEdit()->historyList().value(0), QString("FEIRA"));
    QVERIFY(periodBox()->isChecked());
}

// With the list kept to December 2026, the find panel and the search reach any entry: one of the
// month is found in the list as it is; one of another month (by its code, by its date, or chosen
// in the search) unticks the box and is found among every entry.
void MainWindowTest::periodOnlyFindAndSearchReachEveryEntry_data()
{
    QTest::addColumn<QString>("find"); // typed into the find panel; empty: chosen in the search
    QTest::addColumn<qint64>("found");
    QTest::addColumn<bool>("stillTicked");
    QTest::newRow("code of the month") << "5" << qint64(5) << true;
    QTest::newRow("code of another year") << "6" << qint64(6) << false;
    QTest::newRow("date of the month") << "20/12/2026" << qint64(7) << true;
    QTest::newRow("date of another month") << "5/1/2027" << qint64(8) << false;
    QTest::newRow("chosen in the search") << QString() << qint64(9) << false;
}

void MainWindowTest::periodOnlyFindAndSearchReachEveryEntry()
{
    QFETCH(QString, find);
    QFETCH(qint64, found);
    QFETCH(bool, stillTicked);
    auto *w = m_q->mainWindow();
    data::Table *fin = &m_q->dm()->tbFin();
    addPeriodBook();
    m_q->dm()->db().exec("UPDATE " + fin->sqlName() + " SET Hsto = 'ALUGUEL' WHERE Codigo = 9");
    fin->refresh();
    w->ActionIrParaFin->trigger();
    periodBox()->click();
    QCOMPARE(listedCodes().size(), 4);
    if (find.isEmpty()) {
        atNextDialog([](QWidget *d) {
            QTest::keyClicks(d->findChild<QLineEdit *>("EditTx"), "aluguel");
            d->findChild<QPushButton *>("BtPesquisar")->click();
            auto *grid = d->findChild<QTableView *>("DBGridFin");
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_Return);
        });
        w->findChild<QPushButton *>("BtPesquisar")->click();
    } else {
        w->ActionLocalizarFin->trigger();
        auto *edit = w->findChild<QLineEdit *>("EditFindFin");
        QTest::keyClicks(edit, find);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(fin->asInt("Codigo"), found);
    QTRY_COMPARE(w->grid()->currentIndex().row(), fin->recNo() - 1);
    QCOMPARE(periodBox()->isChecked(), stillTicked);
    QCOMPARE(storedPeriodOnly().toBool(), stillTicked);
    QCOMPARE(listedCodes().size(), stillTicked ? 4 : 9);
    QCOMPARE(label("LabelRecCount"), stillTicked ? QString("[4]") : QString("[9]"));
}

// The choice is the user's: ticked, it comes back at the next start with the list kept to the
// month. A book written before the choice existed (TbUser without the column) opens with the
// box off and every entry listed, and then keeps the choice like any other.
void MainWindowTest::periodOnlyComesBackAtTheNextSignIn_data()
{
    QTest::addColumn<bool>("olderBook");
    QTest::newRow("ticked comes back ticked") << false;
    QTest::newRow("a book without the column reads off") << true;
}

void MainWindowTest::periodOnlyComesBackAtTheNextSignIn()
{
    QFETCH(bool, olderBook);
    addPeriodBook();
    m_q->mainWindow()->ActionIrParaFin->trigger();
    periodBox()->click();
    QCOMPARE(listedCodes(), (QList<qint64>{3, 4, 5, 7}));
    if (olderBook) {
        const QString dados = m_dir->path() + "/Dados";
        m_q.reset();
        data::Database db;
        db.setDirDados(dados);
        data::AttachGuard user(db, "TbUser.DB");
        db.exec("ALTER TABLE " + user.table() + " DROP COLUMN SoPeriodo");
    }
    restart();
    auto *w = m_q->mainWindow();
    w->ActionIrParaFin->trigger();
    QCOMPARE(periodBox()->isChecked(), !olderBook);
    QCOMPARE(listedCodes().size(), olderBook ? 9 : 4);
    QCOMPARE(label("LabelRecCount"), olderBook ? QString("[9]") : QString("[4]"));
    // Signed in on the entry nearest today (10/12/2026) in either list.
    QCOMPARE(m_q->dm()->tbFin().asInt("Codigo"), 7);
    periodBox()->click();
    QCOMPARE(storedPeriodOnly().toBool(), olderBook);
    QCOMPARE(listedCodes().size(), olderBook ? 4 : 9);
}

// Each user keeps the choice: another user signed in after the first ticked it lists every entry
// of their own book, and the first gets the month back when signed in again.
void MainWindowTest::periodOnlyIsEachUsersOwn()
{
    auto *w = m_q->mainWindow();
    addPeriodBook();
    w->ActionIrParaFin->trigger();
    periodBox()->click();
    users::createUser(*m_q->dm(), 2, {"Bia", false, {}, {}, false}, QString(), {});
    const auto signIn = [&](int cod) {
        data::Table *cfg = &m_q->dm()->tbCfg();
        cfg->edit();
        cfg->setValue("LastUser", cod);
        cfg->post();
        return w->InicializarUsuario();
    };
    QVERIFY(signIn(2));
    data::Table *fin = &m_q->dm()->tbFin();
    addThroughTheTable(fin, QDate(2025, 12, 15), 221, 13, 1000);
    addThroughTheTable(fin, QDate(2026, 12, 20), 221, 13, 3000);
    QVERIFY(signIn(1));
    w->ActionIrParaFin->trigger();
    QVERIFY(periodBox()->isChecked());
    QCOMPARE(listedCodes(), (QList<qint64>{3, 4, 5, 7}));
    QVERIFY(signIn(2));
    w->ActionIrParaFin->trigger();
    QVERIFY(!periodBox()->isChecked());
    const int all = m_q->dm()->db().scalar("SELECT count(*) FROM " + fin->sqlName()).toInt();
    QVERIFY(all >= 2);
    QCOMPARE(fin->recordCount(), all);
    QCOMPARE(label("LabelRecCount"), "[" + QString::number(all) + "]");
}

// The box sits in the row of buttons under the grid, at its right edge, overlapping nothing and
// inside its page, at the window's first size and maximised.
void MainWindowTest::periodOnlyBoxSitsAloneAtEverySize()
{
    auto *w = m_q->mainWindow();
    w->ActionIrParaFin->trigger();
    QCheckBox *box = periodBox();
    const auto alone = [&] {
        QWidget *page = box->parentWidget();
        QVERIFY(page->rect().contains(box->geometry()));
        QVERIFY(box->width() >= box->sizeHint().width());
        QCOMPARE(box->geometry().right(), w->grid()->geometry().right());
        QVERIFY(box->y() > w->grid()->geometry().bottom());
        for (QWidget *other : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (other != box && other->isVisible())
                QVERIFY2(!other->geometry().intersects(box->geometry()),
                         qPrintable(other->objectName()));
    };
    alone();
    w->showMaximized();
    QTRY_VERIFY(w->width() > 774);
    alone();
}

// An OFX import while the list is kept to another month names the import's own mark: before,
// the message read the mark from the current entry, which then was none of the imported ones.
// A year of rent in one dialog: "Repetir…" on the December rent lists the twelve dates it will
// create as the fields change, creates them unconfirmed with the month of each in the history,
// and the list kept to December stays on the rent. "Próximos Dias" lists those of the next days,
// and one is confirmed in the editor as any entry.
void MainWindowTest::repeatARentForAYear()
{
    auto *w = m_q->mainWindow();
    data::Table *fin = &m_q->dm()->tbFin();
    QVERIFY(w->findChild<QMenu *>("PopupFinIncluir")->actions().contains(w->ActionRepetirFin));
    QVERIFY(w->findChild<QMenu *>("PopupDBGridFin")->actions().contains(w->ActionRepetirFin));
    w->ActionIrParaFin->trigger();
    periodBox()->click();
    saveNextEntry("05/12/2026", "231", "13", "1800,00", "ALUGUEL DEZ/26");
    w->ActionIncluirFin->trigger();
    const qint64 rent = fin->asInt("Codigo");
    QCOMPARE(rent, qint64(6));
    const QList<qint64> december = listedCodes();
    const QString figures = label("LabelSlHoje");

    QStringList shown;
    atNextDialog([&](QWidget *d) {
        QCOMPARE(d->windowTitle(), QString("Repetir Lançamento"));
        QCOMPARE(d->findChild<QDateEdit *>("EditPrimeira")->date(), QDate(2027, 1, 5));
        QCOMPARE(d->findChild<QLineEdit *>("EditHsto")->text(), QString("ALUGUEL <M>"));
        auto *list = d->findChild<QListWidget *>("ListDatas");
        auto *count = d->findChild<QSpinBox *>("SpinVezes");
        auto *nr = d->findChild<QLabel *>("LabelNR");
        count->setValue(0);
        QCOMPARE(list->count(), 0);
        QCOMPARE(nr->text(), QString("O \"Número de vezes\" deve ser maior que zero!"));
        count->setFocus();
        count->selectAll();
        QTest::keyClicks(count, "12");
        QCOMPARE(nr->text(), QString("12 lançamentos serão criados."));
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
        d->findChild<QPushButton *>("BtOk")->click();
    });
    w->ActionRepetirFin->trigger();
    QCOMPARE(shown.size(), 12);
    QCOMPARE(shown.first(), QString("05/01/2027  Ter   ALUGUEL JAN/27"));
    QCOMPARE(shown.last(), QString("05/12/2027  Dom   ALUGUEL DEZ/27"));
    QCOMPARE(m_messages.last(),
             QString("Ok. 12 lançamentos não confirmados criados, de 05/01/2027 a "
                     "05/12/2027.\r\nPara facilitar a identificação, foi adicionado o "
                     "código\r\n[REP000007] no campo Anotação de cada um.\r\n\r\nEles "
                     "aparecem em \"Próximos Dias\" quando chegar a data."));
    // The list kept to December stays on the rent; today's balance is as it was.
    QCOMPARE(fin->asInt("Codigo"), rent);
    QCOMPARE(listedCodes(), december);
    QCOMPARE(label("LabelSlHoje"), figures);
    QCOMPARE(m_q->dm()
                 ->db()
                 .scalar("SELECT count(*) FROM " + fin->sqlName() +
                         " WHERE Obs = '[REP000007]' AND Confirmado = 0 AND CtaDeb = 231 AND "
                         "Valor = 180000")
                 .toInt(),
             12);

    // The next 60 days: January's and February's rents.
    data::Table *user = &m_q->dm()->tbUser();
    user->edit();
    user->setValue("ProxDias", 60);
    user->post();
    QStringList upcoming;
    atNextDialog([&](QWidget *d) {
        upcoming << d->findChild<QLabel *>("LabelNR")->text();
        QAbstractItemModel *m = d->findChild<QTableView *>("DBGridFin")->model();
        for (int row = 0; row < m->rowCount(); ++row)
            upcoming << m->index(row, 1).data().toString() + " " +
                            m->index(row, 5).data().toString() + " " +
                            m->index(row, 7).data().toString();
        d->findChild<QPushButton *>("BtFechar")->click();
    });
    w->findChild<QPushButton *>("BtProximos")->click();
    QCOMPARE(upcoming,
             (QStringList{"Foram encontrados 2 lançamentos.", "05/01/2027 ALUGUEL JAN/27 --",
                          "05/02/2027 ALUGUEL FEV/27 --"}));

    // January's rent paid: confirmed in the editor.
    periodBox()->click();
    QVERIFY(fin->locate("Codigo", 7));
    atNextDialog([](QWidget *d) {
        d->findChild<QCheckBox *>("DBCheckConfirmado")->click();
        d->findChild<QPushButton *>("BtOk")->click();
    });
    w->ActionEditarFin->trigger();
    QCOMPARE(m_q->dm()
                 ->db()
                 .scalar("SELECT Confirmado FROM " + fin->sqlName() + " WHERE Codigo = 7")
                 .toInt(),
             1);
    QCOMPARE(fin->asString("Obs"), QString("[REP000007]"));
}

// A repetition reaching into the closed period is refused with the editor's message, the dialog
// stays open and nothing is created.
void MainWindowTest::repeatRefusesAClosedDate()
{
    auto *w = m_q->mainWindow();
    data::Table *fin = &m_q->dm()->tbFin();
    data::Table *user = &m_q->dm()->tbUser();
    user->edit();
    user->setValue("FechadoAte", QDate(2027, 1, 5));
    user->post();
    w->ActionIrParaFin->trigger();
    QVERIFY(fin->locate("Codigo", 4)); // 02/12/2026, before the closed date
    const int before = fin->recordCount();
    bool stayedOpen = false;
    atNextDialog([&](QWidget *d) {
        d->findChild<QPushButton *>("BtOk")->click();
        stayedOpen = d->isVisible();
        d->findChild<QPushButton *>("BtCancel")->click();
    });
    w->ActionRepetirFin->trigger();
    QVERIFY(stayedOpen);
    QCOMPARE(m_messages,
             QStringList{"Lançamento nesta data não permitido!\r\n\r\nPeríodo até 05/01/2027 não "
                         "pode ser alterado,\r\nconforme a Data de Permissão de Alterações "
                         "informada\r\nnas Preferências do Usuário. Para alterar, acesse o "
                         "menu\r\nUsuários/Informações e Preferências do Usuário!"});
    QCOMPARE(fin->recordCount(), before);
}

// "Excluir" on an entry of a repetition with later unconfirmed ones asks a three-way question:
// only this one, this one and the later unconfirmed ones (a confirmed one stays), or nothing.
// The last of a repetition has no later ones and gets the plain question.
void MainWindowTest::deletingARepeatedEntryAsksAboutTheLaterOnes_data()
{
    QTest::addColumn<int>("month"); // the entry deleted, 1 to 6
    QTest::addColumn<MsgButton>("answer");
    QTest::addColumn<QList<int>>("left"); // the months of the repetition still in the book
    QTest::addColumn<QString>("question");
    const QString third =
        "Excluir lançamento?\r\n\r\nData: 05/03/2027\r\nHistórico: ALUGUEL MAR/27\r\nValor: "
        "1.800,00\r\n\r\nEste lançamento é da repetição [REP000006], que tem\r\nmais 2 "
        "lançamentos não confirmados depois dele.\r\n\r\nExcluir só este, ou este e os "
        "seguintes?\r\n(Lançamentos confirmados nunca são excluídos assim.)";
    QTest::newRow("only this one") << 3 << MsgButton::Yes << QList<int>{1, 2, 4, 5, 6} << third;
    QTest::newRow("this one and the later") << 3 << MsgButton::No << QList<int>{1, 2, 5} << third;
    QTest::newRow("cancel") << 3 << MsgButton::Cancel << QList<int>{1, 2, 3, 4, 5, 6} << third;
    QTest::newRow("the last asks the plain question")
        << 6 << MsgButton::Yes << QList<int>{1, 2, 3, 4, 5}
        << "Excluir lançamento?\r\n\r\nData: 05/06/2027\r\nHistórico: ALUGUEL JUN/27\r\nValor: "
           "1.800,00";
}

void MainWindowTest::deletingARepeatedEntryAsksAboutTheLaterOnes()
{
    QFETCH(int, month);
    QFETCH(MsgButton, answer);
    QFETCH(QList<int>, left);
    QFETCH(QString, question);
    auto *w = m_q->mainWindow();
    data::TDM *dm = m_q->dm();
    data::Table *fin = &dm->tbFin();
    entries::RepeatSource src{231, 13, base::Money::fromCentavos(180000), "ALUGUEL <M>", {}, {}};
    const entries::RepeatResult r = entries::createRepeats(
        dm->db(), *fin, dm->tbCta(), src,
        entries::repeatDates({entries::RepeatKind::Monthly, 0, QDate(2027, 1, 5), true, 6, {}})
            .dates,
        base::today(), {});
    QCOMPARE(r.mark, QString("[REP000006]"));
    dm->db().exec("UPDATE " + fin->sqlName() + " SET Confirmado = 1 WHERE Data = '2027-05-05'");
    fin->refresh();
    w->ActionIrParaFin->trigger();
    QVERIFY(fin->locate("Codigo", r.firstCodigo + month - 1));
    m_answer = answer;
    w->ActionExcluirFin->trigger();
    QCOMPARE(m_messages, QStringList{question});
    QList<int> months;
    data::Statement st =
        dm->db().prepare("SELECT Data FROM " + fin->sqlName() + " WHERE Obs = ? ORDER BY Data");
    st.bindAll({r.mark});
    while (st.step())
        months << st.column(0).toDate().month();
    QCOMPARE(months, left);
    QCOMPARE(fin->recordCount(), 5 + left.size());
}

// The program's box with three answers: the buttons read as asked, Cancel is the default, and
// Esc answers Cancel.
void MainWindowTest::threeWayQuestionAnswersByItsButtons_data()
{
    QTest::addColumn<QString>("press"); // a button's name, or "Esc"
    QTest::addColumn<MsgButton>("answer");
    QTest::newRow("first") << "BtYes" << MsgButton::Yes;
    QTest::newRow("second") << "BtNo" << MsgButton::No;
    QTest::newRow("third") << "BtCancel" << MsgButton::Cancel;
    QTest::newRow("Esc") << "Esc" << MsgButton::Cancel;
}

void MainWindowTest::threeWayQuestionAnswersByItsButtons()
{
    QFETCH(QString, press);
    QFETCH(MsgButton, answer);
    base::setMensagemResponder(nullptr);
    QStringList captions;
    bool cancelIsDefault = false;
    atNextDialog([&](QWidget *d) {
        for (const char *name : {"BtYes", "BtNo", "BtCancel"})
            captions << d->findChild<QPushButton *>(name)->text();
        cancelIsDefault = d->findChild<QPushButton *>("BtCancel")->isDefault();
        if (press == "Esc")
            QTest::keyClick(d, Qt::Key_Escape);
        else
            d->findChild<QPushButton *>(press)->click();
    });
    QCOMPARE(base::askThreeWay("Excluir?", "Só &este", "Este e os &seguintes (3)", "&Cancelar"),
             answer);
    QCOMPARE(captions, (QStringList{"Só &este", "Este e os &seguintes (3)", "&Cancelar"}));
    QVERIFY(cancelIsDefault);
}

void MainWindowTest::importOfxIntoAnotherMonthNamesItsMark()
{
    auto *w = m_q->mainWindow();
    data::Table *user = &m_q->dm()->tbUser();
    user->edit();
    user->setValue("Cta0OFX", 13);
    user->setValue("Cta1OFX", 111);
    user->setValue("Cta2OFX", 211);
    user->setValue("DtMin", QDate(2026, 11, 1));
    user->post();
    QVERIFY(w->InicializarUsuario());
    w->ActionIrParaFin->trigger();
    periodBox()->click();
    QCOMPARE(listedCodes(), (QList<qint64>{1, 2}));
    QTemporaryDir dir;
    const QString path = dir.path() + "/extrato.ofx";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kStatement);
    file.close();
    testsupport::whenModal<QWidget>([&](QWidget *d) {
        testsupport::whenModal<QFileDialog>([&](QFileDialog *f) {
            f->selectFile(path);
            static_cast<QDialog *>(f)->accept();
        });
        d->findChild<QPushButton *>("BtOpenOFX")->click();
        d->findChild<QPushButton *>("BtImportar")->click();
    });
    w->ActionImportarOFX->trigger();
    QCOMPARE(m_messages.size(), 2);
    QVERIFY2(m_messages.last().contains("foi adicionado o código [OFX000006]\r\n"),
             qPrintable(m_messages.last()));
    QCOMPARE(listedCodes(), (QList<qint64>{1, 2}));
    QCOMPARE(label("LabelRecCount"), QString("[2]"));
}

// "Importar OFX" opens the import screen beside the main window over the entries. What it
// imports reaches the figures, the list goes back to the order of codes and the closing message
// names the import's mark; closed after reading the file, it changes and says nothing.
void MainWindowTest::importOfxOpensTheImportScreenOverTheEntries_data()
{
    QTest::addColumn<bool>("import");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("figures"); // count, income, expenses, closing balance
    QTest::addColumn<QString>("focused");     // the main window's control with the focus after
    QTest::newRow("imported") << true
                              << QStringList{"Ok. Importado(s) com sucesso 2 lançamento(s)! Para "
                                             "facilitar\r\na identificação, foi adicionado o "
                                             "código [OFX000006]\r\nno campo Anotação de cada um "
                                             "desses lançamentos!\r\n\r\nPor favor, revise cada "
                                             "lançamento importado,\r\ndigitando as contas "
                                             "corretas e ajustando o histórico."}
                              << QStringList{"[7]", "3.000,00  ", "-170,00  ", "3.080,00 "}
                              << "DBGridFin";
    QTest::newRow("closed without importing")
        << false << QStringList() << QStringList{"[5]", "2.000,00  ", "-50,00  ", "2.200,00 "}
        << "TabFin";
}

void MainWindowTest::importOfxOpensTheImportScreenOverTheEntries()
{
    QFETCH(bool, import);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, figures);
    QFETCH(QString, focused);
    auto *w = m_q->mainWindow();
    auto *pages = w->findChild<QTabWidget *>("PageControl1");
    data::Table *user = &m_q->dm()->tbUser();
    user->edit();
    user->setValue("Cta0OFX", 13);
    user->setValue("Cta1OFX", 111);
    user->setValue("Cta2OFX", 211);
    user->post();
    QTemporaryDir dir;
    const QString path = dir.path() + "/extrato.ofx";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kStatement);
    file.close();
    w->grid()->horizontalHeader()->sectionClicked(4); // by value

    QString screen, title, pageBehind, read;
    QRect placed;
    QPointer<QTimer> waiting = testsupport::whenModal<QWidget>([&](QWidget *d) {
        screen = d->objectName();
        title = d->windowTitle();
        pageBehind = pages->currentWidget()->objectName();
        placed = d->frameGeometry();
        testsupport::whenModal<QFileDialog>([&](QFileDialog *f) {
            f->selectFile(path);
            static_cast<QDialog *>(f)->accept();
        });
        d->findChild<QPushButton *>("BtOpenOFX")->click();
        read = d->findChild<QLabel *>("LabelNR")->text();
        d->findChild<QPushButton *>(import ? "BtImportar" : "BtFechar")->click();
    });
    const auto disarm = qScopeGuard([&] { delete waiting; });
    w->ActionImportarOFX->trigger();
    QVERIFY2(!waiting || !waiting->isActive(), "the import screen did not open");
    QCOMPARE(screen, QString("TFormOFX"));
    QCOMPARE(title, QString("Quorvila :: Importar Extrato OFX"));
    QCOMPARE(pageBehind, QString("TabFin"));
    // 5 pixels below the main window's top (the screen is wider than the main window here, so
    // its left edge stays on the display instead of lining up with the main window's right).
    QCOMPARE(placed.top(), w->frameGeometry().top() + 5);
    QCOMPARE(read, QString("Este arquivo OFX contém 2 lançamento(s)."));

    // The import question, answered Yes, comes before the closing message.
    if (import)
        messages.prepend("Você tem certeza que deseja importar\r\nesse(s) 2 lançamento(s) do "
                         "arquivo OFX?");
    QCOMPARE(m_messages, messages);
    QCOMPARE((QStringList{label("LabelRecCount"), label("LabelSlReceita"), label("LabelSlDespesa"),
                          label("LabelSlAtu")}),
             figures);
    QCOMPARE(m_q->dm()->tbFin().indexName(), import ? QString() : QString("IdxValor"));
    QCOMPARE(w->focusWidget()->objectName(), focused);
}

// "Gerenciar Usuários" is for administrators: the signed-in user's own right counts, wherever the
// user list stands. The refusal opens nothing.
void MainWindowTest::userManagementIsRefusedToANonAdministrator_data()
{
    QTest::addColumn<bool>("listOnAnAdministrator");
    QTest::newRow("signed-in user is no administrator") << false;
    QTest::newRow("the list stands on another user who is") << true;
}

void MainWindowTest::userManagementIsRefusedToANonAdministrator()
{
    QFETCH(bool, listOnAnAdministrator);
    auto *w = m_q->mainWindow();
    auto *pages = w->findChild<QTabWidget *>("PageControl1");
    data::Table *user = &m_q->dm()->tbUser();
    user->edit();
    user->setValue("Admin", false);
    user->post();
    if (listOnAnAdministrator) {
        users::createUser(*m_q->dm(), 2, {"Administradora", false, {}, {}, true}, QString(), {});
        QVERIFY(user->locate("Cod", 2));
    }
    w->ActionIrParaFin->trigger();
    QString opened;
    QPointer<QTimer> waiting = testsupport::whenModal<QWidget>([&](QWidget *d) {
        opened = d->objectName();
        d->close();
    });
    const auto disarm = qScopeGuard([&] { delete waiting; });
    w->ActionUserMng->trigger();
    QCOMPARE(m_messages,
             QStringList{"Este usuário não está habilitado a Gerenciar Usuários.\r\n\r\n"
                         "Clique Usuários/Alternar Usuário e acesse o programa\r\n"
                         "escolhendo um usuário com perfil de Administrador (A)."});
    QCOMPARE(opened, QString());
    QCOMPARE(pages->currentWidget()->objectName(), QString("TabFin"));
}

// An administrator gets the screen over the home page; the user's name changed there shows in
// the main window's title once it closes.
void MainWindowTest::userManagementOpensForAnAdministrator()
{
    auto *w = m_q->mainWindow();
    auto *pages = w->findChild<QTabWidget *>("PageControl1");
    w->ActionIrParaFin->trigger();
    QString title, pageBehind, editor;
    QPointer<QTimer> waiting = testsupport::whenModal<QWidget>([&](QWidget *d) {
        title = d->windowTitle();
        pageBehind = pages->currentWidget()->objectName();
        atNextDialog([&](QWidget *e) {
            editor = e->windowTitle();
            type(e, "DBEditNome", "Ana Souza");
            e->findChild<QPushButton *>("BtOk")->click();
        });
        d->findChild<QPushButton *>("BtEditar")->click();
        d->findChild<QPushButton *>("BtFechar")->click();
    });
    const auto disarm = qScopeGuard([&] { delete waiting; });
    w->ActionUserMng->trigger();
    QVERIFY2(!waiting || !waiting->isActive(), "the user management did not open");
    QCOMPARE(title, QString("Quorvila :: Gerenciar Usuários"));
    QCOMPARE(pageBehind, QString("TabHome"));
    QCOMPARE(editor, QString("Editar Usuário"));
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(w->windowTitle(), QString("Quorvila :: Finanças Pessoais  [0001  Ana Souza]"));
    QCOMPARE(m_q->dm()->tbUser().asInt("Cod"), 1);
}

// The period button opens the month dialog on the working month. A month chosen with OK becomes
// the working month: the button, the balances and the month kept for the next sign-in follow
// it; Cancel keeps everything.
void MainWindowTest::periodButtonChoosesTheWorkingMonth_data()
{
    QTest::addColumn<QString>("step"); // the dialog's month button pressed, if any
    QTest::addColumn<QString>("closeWith");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QDate>("dtMin");
    QTest::addColumn<QStringList>("figures"); // before, income, expenses, closing balance
    const QStringList december{" Saldo Anterior (30/11/2026)", "250,00  ", "2.000,00  ", "-50,00  ",
                               " Saldo Atual (31/12/2026)",    "2.200,00 "};
    QTest::newRow("previous month")
        << "BtPrior"
        << "BtOk"
        << "Novembro/2026" << QDate(2026, 11, 1)
        << QStringList{" Saldo Anterior (31/10/2026)", "0,00  ", "250,00  ", "0,00  ",
                       " Saldo Atual (30/11/2026)",    "250,00 "};
    QTest::newRow("next month, into the next year")
        << "BtNext"
        << "BtOk"
        << "Janeiro/2027" << QDate(2027, 1, 1)
        << QStringList{" Saldo Anterior (31/12/2026)", "2.200,00  ", "0,00  ", "0,00  ",
                       " Saldo Atual (31/01/2027)",    "2.200,00 "};
    QTest::newRow("same month again") << ""
                                      << "BtOk"
                                      << "Dezembro/2026" << QDate(2026, 12, 1) << december;
    QTest::newRow("Cancel keeps the month") << "BtPrior"
                                            << "BtCancel"
                                            << "Dezembro/2026" << QDate() << december;
}

void MainWindowTest::periodButtonChoosesTheWorkingMonth()
{
    QFETCH(QString, step);
    QFETCH(QString, closeWith);
    QFETCH(QString, caption);
    QFETCH(QDate, dtMin);
    QFETCH(QStringList, figures);
    auto *w = m_q->mainWindow();
    auto *button = w->findChild<QPushButton *>("BtPeriodo");
    w->ActionIrParaFin->trigger();
    const auto storedMonth = [this] {
        return m_q->dm()->db().scalar("SELECT DtMin FROM " + m_q->dm()->tbUser().sqlName() +
                                      " WHERE Cod = 1");
    };
    const QVariant monthBefore = storedMonth();
    QDate shown;
    QString screen;
    QPointer<QTimer> waiting = testsupport::whenModal<QWidget>([&](QWidget *d) {
        screen = d->objectName();
        shown = d->findChild<QDateEdit *>("EditMes")->date();
        if (!step.isEmpty())
            d->findChild<QPushButton *>(step)->click();
        d->findChild<QPushButton *>(closeWith)->click();
    });
    const auto disarm = qScopeGuard([&] { delete waiting; });
    QCOMPARE(button->toolTip(), QString("Período"));
    button->click();
    QVERIFY2(!waiting || !waiting->isActive(), "the period dialog did not open");
    QCOMPARE(screen, QString("TFormData"));
    QCOMPARE(shown, QDate(2026, 12, 1));
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(button->text(), caption);
    QCOMPARE(w->focusWidget()->objectName(), QString("TabFin")); // back on the page shown
    QCOMPARE((QStringList{label("LabelCapSlAnt"), label("LabelSlAnt"), label("LabelSlReceita"),
                          label("LabelSlDespesa"), label("LabelCapSlAtu"), label("LabelSlAtu")}),
             figures);
    // The month is kept in the user's record, on disk, for the next sign-in.
    QCOMPARE(storedMonth(), dtMin.isValid() ? QVariant(dtMin.toString(Qt::ISODate)) : monthBefore);
    QVERIFY(w->InicializarUsuario());
    QCOMPARE(button->text(), caption);
}

// Entry notes and account descriptions are the user's own text: shown as typed, never read as
// markup. Before, "<b>ver</b> extrato" showed "ver" in bold and the tags vanished.
void MainWindowTest::storedTextIsShownAsTyped_data()
{
    QTest::addColumn<bool>("inEditor");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown");
    const QString account = "<i>Banco</i> Digital";
    QTest::newRow("main window, note") << false << "DBTextObs"
                                       << "<b>ver</b> extrato";
    QTest::newRow("main window, destination") << false << "DBTextContaDestino" << account;
    QTest::newRow("main window, origin") << false << "DBTextContaOrigem" << account;
    QTest::newRow("editor, destination") << true << "LbCtaDeb" << account;
    QTest::newRow("editor, origin") << true << "LbCtaCred" << account;
}

void MainWindowTest::storedTextIsShownAsTyped()
{
    QFETCH(bool, inEditor);
    QFETCH(QString, label);
    QFETCH(QString, shown);
    auto *w = m_q->mainWindow();
    data::Database &db = m_q->dm()->db();
    db.exec("UPDATE " + m_q->dm()->tbFin().sqlName() + " SET Obs = '<b>ver</b> extrato'");
    db.exec("UPDATE " + m_q->dm()->tbCta().sqlName() + " SET Descricao = '<i>Banco</i> Digital'");
    QVERIFY(w->InicializarUsuario());
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    const auto read = [&](QWidget *from) {
        auto *l = from->findChild<QLabel *>(label);
        QVERIFY2(l, qPrintable(label));
        text = l->text();
        format = l->textFormat();
    };
    if (inEditor) {
        atNextDialog([&](QWidget *d) {
            read(d);
            d->findChild<QPushButton *>("BtCancel")->click();
        });
        w->ActionEditarFin->trigger();
    } else {
        read(w);
    }
    QVERIFY2(text.contains(shown), qPrintable(text));
    QCOMPARE(format, Qt::PlainText);
}

// The widest amounts (-999.999.999,99) keep every digit and the sign in the grid and the figures.
// Every visible widget under `top` lies inside its parent: nothing overlaps an edge or is cut.
static void expectNothingOverflows(QWidget *top)
{
    const QStringList overflows = testsupport::overflowsIn(top);
    QVERIFY2(overflows.isEmpty(), qPrintable(overflows.join("; ")));
}

void MainWindowTest::theWindowGivesItsRoomToTheLists()
{
    auto *w = m_q->mainWindow();
    w->ActionIrParaFin->trigger();
    QVERIFY(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    QCOMPARE(w->centralWidget()->size(), QSize(774, 554));
    const QSize first = w->size();
    QCOMPARE(w->minimumSize(), first);
    QTableView *grid = w->grid();
    const auto rowsThatFit = [grid] {
        return grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize();
    };
    const int rows = rowsThatFit();
    const int historico = grid->columnWidth(5);
    const QRect left = w->findChild<QWidget *>("PanelLeft")->geometry();
    const QSize figure = w->findChild<QLabel *>("LabelSlAtu")->size();
    expectNothingOverflows(w->centralWidget());

    for (const QSize larger : {QSize(1280, 1000), QSize(2560, 1440)}) {
        w->resize(larger);
        QTRY_COMPARE(w->size(), larger);
        QVERIFY2(rowsThatFit() > rows + 20, qPrintable(QString::number(rowsThatFit())));
        QCOMPARE(grid->columnWidth(5), historico + grid->width() - 613);
        QCOMPARE(w->findChild<QWidget *>("PanelLeft")->geometry(), left);
        QCOMPARE(w->findChild<QLabel *>("LabelSlAtu")->size(), figure);
        QCOMPARE(grid->horizontalScrollBar()->maximum(), 0);
        expectNothingOverflows(w->centralWidget());
        w->ActionIrParaBens->trigger();
        expectNothingOverflows(w->centralWidget());
        auto *assets = w->findChild<QTableView *>("DBGridBens");
        QCOMPARE(assets->width(), grid->width() - 1);
        w->ActionIrParaFin->trigger();
    }
    // Never below its first size, and back at it every child is where it was.
    w->resize(400, 300);
    QTRY_COMPARE(w->size(), first);
    QCOMPARE(grid->geometry(), QRect(4, 34, 613, 272));
    QCOMPARE(grid->columnWidth(5), historico);
    expectNothingOverflows(w->centralWidget());
}

// The window's size and place are the signed-in user's: kept when the program ends and taken
// back at the next sign-in.
void MainWindowTest::theWindowComesBackWhereTheUserLeftIt()
{
    auto *w = m_q->mainWindow();
    w->setGeometry(QRect(QPoint(40, 30), QSize(1000, 760)));
    QTRY_COMPARE(w->size(), QSize(1000, 760));
    // The user widens the Dest column and narrows Histórico, which the wider window had grown.
    w->ActionIrParaFin->trigger();
    const int historico = w->grid()->columnWidth(5);
    w->grid()->setColumnWidth(2, 60);
    w->grid()->setColumnWidth(5, historico - 10);
    w->close();
    QVERIFY(m_q->dm()->tbUser().locate("Cod", 1));
    QVERIFY2(m_q->dm()->tbUser().asString("Janelas").contains(",1000,760,0"),
             qPrintable(m_q->dm()->tbUser().asString("Janelas")));
    const QString dados = m_dir->path() + "/Dados";
    m_q.reset();
    m_q = std::make_unique<app::Quorvila>(app::StartupOptions{dados, false});
    atNextDialog([](QWidget *d) { d->findChild<QPushButton *>("BtOk")->click(); });
    QVERIFY(m_q->start());
    QTRY_VERIFY_WITH_TIMEOUT(m_q->ready(), 10000);
    w = m_q->mainWindow();
    QCOMPARE(w->size(), QSize(1000, 760));
    w->ActionIrParaFin->trigger();
    QCOMPARE(w->grid()->columnWidth(2), 60);
    QCOMPARE(w->grid()->columnWidth(5), historico - 10);
    // Back at the first size, Histórico is its first width less the user's 10.
    w->resize(w->minimumSize());
    QTRY_COMPARE(w->grid()->width(), 613);
    QCOMPARE(w->grid()->columnWidth(5), historico - 10 - (1000 - w->minimumSize().width()));
}

void MainWindowTest::listScreensGrowWithTheirWindow_data()
{
    QTest::addColumn<QString>("mainPage"); // the main window command run first, if any
    QTest::addColumn<Route>("route");
    const auto row = [](const char *name, const char *mainPage, Route r) {
        QTest::newRow(name) << QString(mainPage) << r;
    };
    row("entry search", "ActionIrParaFin", {"BtPesquisar"});
    row("upcoming entries", "ActionIrParaFin", {"BtProximos"});
    row("chart of accounts", "", {"ActionPlanoCta"});
    row("standard histories", "", {"ActionHsto"});
    row("trial balance", "", {"ActionBalancete", nullptr, 0});
    row("year map", "", {"ActionBalancete", nullptr, 1});
    row("budget", "", {"ActionOrcamento"});
    row("asset search", "ActionIrParaBens", {"BtBensPesq"});
    row("asset categories", "ActionIrParaBens", {"ActionCategorias"});
    row("OFX import", "", {"ActionImportarOFX"});
    row("user administration", "", {"ActionUserMng"});
    row("Bible reader", "", {"ActionEducFin"});
}

// Each screen that lists things can be maximised and gives a larger window to its list: the
// largest list, grid, tree or text on show grows both ways and nothing overflows its parent.
void MainWindowTest::listScreensGrowWithTheirWindow()
{
    QFETCH(QString, mainPage);
    QFETCH(Route, route);
    auto *w = m_q->mainWindow();
    if (!mainPage.isEmpty())
        QVERIFY(testsupport::press(w, qPrintable(mainPage)));
    QString reached;
    bool maximisable = false;
    QSize listBefore, listAfter;
    QStringList overflows;
    QVERIFY(actIn(w, route, [&](QWidget *screen) {
        reached = screen->objectName();
        maximisable = screen->windowFlags() & Qt::WindowMaximizeButtonHint;
        QAbstractScrollArea *list = testsupport::largestList(screen);
        if (!list)
            return;
        listBefore = list->size();
        screen->resize(screen->size() + QSize(400, 300));
        QCoreApplication::processEvents();
        listAfter = list->size();
        overflows = testsupport::overflowsIn(screen);
    }));
    QVERIFY(!reached.isEmpty());
    QVERIFY2(maximisable, qPrintable(reached));
    QVERIFY2(listAfter.width() > listBefore.width() && listAfter.height() > listBefore.height(),
             qPrintable(QString("%1: %2x%3 -> %4x%5")
                            .arg(reached)
                            .arg(listBefore.width())
                            .arg(listBefore.height())
                            .arg(listAfter.width())
                            .arg(listAfter.height())));
    QVERIFY2(overflows.isEmpty(), qPrintable(reached + ": " + overflows.join("; ")));
}

// A column the user widens in a screen's grid is as wide when the screen opens again.
void MainWindowTest::listColumnsKeepTheirWidths()
{
    QFETCH(QString, mainPage);
    QFETCH(Route, route);
    auto *w = m_q->mainWindow();
    if (!mainPage.isEmpty())
        QVERIFY(testsupport::press(w, qPrintable(mainPage)));
    QString grid;
    int widened = 0;
    QVERIFY(actIn(w, route, [&](QWidget *screen) {
        auto *view = qobject_cast<QTableView *>(testsupport::largestList(screen));
        if (!view)
            return;
        grid = view->objectName();
        widened = view->columnWidth(0) + 25;
        view->setColumnWidth(0, widened);
    }));
    if (grid.isEmpty())
        QSKIP("this screen lists in a tree, whose columns fit their texts");
    int reopened = 0;
    QVERIFY(actIn(w, route, [&](QWidget *screen) {
        reopened = screen->findChild<QTableView *>(grid)->columnWidth(0);
    }));
    QCOMPARE(reopened, widened);
}

void MainWindowTest::largestAmountsAreShownWhole()
{
    auto *w = m_q->mainWindow();
    w->ActionIrParaFin->trigger();
    largestAmountsBook(*m_q->dm());
    w->ActionIncluirFin->trigger();
    QCOMPARE(m_messages, QStringList());
    const QString neg = "-999.999.999,99";
    const std::pair<const char *, QString> figures[] = {{"LabelSlAnt", neg + "  "},
                                                        {"LabelSlReceita", "999.999.999,99  "},
                                                        {"LabelSlDespesa", neg + "  "},
                                                        {"LabelSlAtu", neg + " "},
                                                        {"LabelSlHoje", neg + " "}};
    for (const auto &[name, text] : figures) {
        const QLabel *l = w->findChild<QLabel *>(name);
        QCOMPARE(l->text(), text);
        QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width(), name);
        QVERIFY2(l->geometry().right() <= w->grid()->geometry().right(), name);
    }
    for (const char *caption : {"LabelCapSlAnt", "LabelCapSlAtu", "LabelCapSlHoje"}) {
        const QLabel *l = w->findChild<QLabel *>(caption);
        QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width(),
                 caption);
    }

    QTableView *grid = w->grid();
    QCOMPARE(grid->model()->rowCount(), 4);
    QStringList shown;
    for (int row = 0; row < 4; ++row) {
        const QString text = grid->model()->index(row, 4).data().toString();
        shown << text;
        // The delegate draws 2 pixels in from each edge.
        QVERIFY2(grid->fontMetrics().horizontalAdvance(text) + 4 < grid->columnWidth(4),
                 qPrintable(text));
    }
    QVERIFY(shown.contains(neg));
    QVERIFY(shown.contains("999.999.999,99"));
    // The wider amount column leaves the row as wide as the grid: no horizontal scrolling.
    QCOMPARE(grid->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(w->centralWidget()->size(), QSize(774, 554));

    // A sum wider than any single amount keeps its leading digits and is whole in the tooltip.
    for (int i = 0; i < 11; ++i)
        addThroughTheTable(&m_q->dm()->tbFin(), QDate(2026, 12, 6), 221, 11,
                           base::kMaxAmountCentavos);
    saveNextEntry("06/12/2026", "221", "13", "999999999,99", "OUTRO");
    w->ActionIncluirFin->trigger();
    const QLabel *despesa = w->findChild<QLabel *>("LabelSlDespesa");
    QCOMPARE(despesa->toolTip(), QString("-12.999.999.999,87"));
    QVERIFY(despesa->text().startsWith("-12.9")); // whole without its blanks, or cut at the right
    QVERIFY(despesa->fontMetrics().horizontalAdvance(despesa->text()) <=
            despesa->contentsRect().width());
    QCOMPARE(w->findChild<QLabel *>("LabelSlAnt")->toolTip(), QString());
}

namespace {

QByteArray versePicture(QColor colour)
{
    QImage img(600, 90, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return png;
}

} // namespace

void MainWindowTest::panelsAfterSignIn_data()
{
    QTest::addColumn<int>("pages"); // of each kind
    QTest::newRow("none: empty panels, buttons off") << 0;
    QTest::newRow("one: shown, nothing else to pick") << 1;
    QTest::newRow("two: they alternate") << 2;
    QTest::newRow("three: never the same twice") << 3;
}

// After sign-in each panel shows a page of its kind and keeps its code; "Outra Reflexão" and
// "Outro Versículo" change it, and the read buttons open the page shown.
void MainWindowTest::panelsAfterSignIn()
{
    QFETCH(int, pages);
    QList<testsupport::InfoPageRow> rows;
    for (int i = 0; i < pages; ++i) {
        rows.append({1201 + i,
                     2,
                     QString("Reflexão %1").arg(i),
                     "<p>r</p>",
                     QString("Dica número %1").arg(i),
                     {}});
        rows.append({1101 + i,
                     1,
                     QString("Versículo %1").arg(i),
                     "<p>v</p>",
                     {},
                     versePicture(QColor::fromHsv(i * 100, 200, 200))});
    }
    testsupport::addInformationPages(m_dir->path() + "/Dados", rows);
    QList<int> opened;
    base::setHelpOpener([&](int code) { opened << code; });
    const auto guard = qScopeGuard([] { base::setHelpOpener(nullptr); });
    auto *w = m_q->mainWindow();
    QVERIFY(w->InicializarUsuario());

    auto *dica = w->findChild<QLabel *>("LabelDica");
    auto *image = w->findChild<QLabel *>("Image1");
    auto *outra = w->findChild<QPushButton *>("BtOutraDica");
    auto *leia = w->findChild<QPushButton *>("BtLeiaMais");
    auto *outroVers = w->findChild<QPushButton *>("BtOutroVersiculo");
    auto *lerVers = w->findChild<QPushButton *>("BtLerVersiculo");
    QCOMPARE(outra->toolTip(), QString("Outra Reflexão"));
    QCOMPARE(lerVers->toolTip(), QString("Leia o Contexto"));
    QCOMPARE(leia->isEnabled(), pages > 0);
    QCOMPARE(lerVers->isEnabled(), pages > 0);
    QCOMPARE(outra->isEnabled(), pages > 1);
    QCOMPARE(outroVers->isEnabled(), pages > 1);
    if (pages == 0) {
        QCOMPARE(dica->text(), QString());
        QCOMPARE(base::helpTag(leia), 0);
        QVERIFY(image->pixmap().isNull());
        return;
    }
    // The label and the read button share the page's code, and the label shows its Dica.
    int reflection = base::helpTag(dica);
    QCOMPARE(base::helpTag(leia), reflection);
    QCOMPARE(dica->text(), QString("Dica número %1").arg(reflection - 1201));
    QVERIFY(!image->pixmap().isNull());
    QCOMPARE(base::helpTag(lerVers), base::helpTag(image));

    for (int i = 0; i < 6 && pages > 1; ++i) {
        const int before = base::helpTag(dica);
        outra->click();
        QVERIFY(base::helpTag(dica) != before);
        if (pages == 2)
            QCOMPARE(base::helpTag(dica), 1201 + 1202 - before);
        const int verse = base::helpTag(image);
        outroVers->click();
        QVERIFY(base::helpTag(image) != verse);
    }
    reflection = base::helpTag(dica);
    leia->click();
    QTest::mouseDClick(dica, Qt::LeftButton);
    QTest::mouseDClick(image, Qt::LeftButton);
    QCOMPARE(opened, QList<int>({reflection, reflection, base::helpTag(image)}));
}

namespace {

// What a screen reader hears from a control: its name and its description.
QString heard(QWidget *w, QAccessible::Text t)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(t) : QString("(nothing)");
}

} // namespace

// The reflection and the verse panels keep their names, and their description is the text of
// the page they show, following every change of page.
void MainWindowTest::panelsTellAScreenReaderThePageShown()
{
    QList<testsupport::InfoPageRow> rows;
    for (int i = 0; i < 2; ++i) {
        rows.append({1201 + i,
                     2,
                     QString("Reflexão %1").arg(i),
                     QString("<h2>Poupar %1</h2><p>Guarde <b>um pouco</b> todo mês.</p>").arg(i),
                     QString("Dica %1").arg(i),
                     {}});
        rows.append({1101 + i,
                     1,
                     QString("Versículo %1").arg(i),
                     QString("<h2>Planejar %1</h2><p><i>\"Faça as contas antes.\"</i> (Lc "
                             "14:28)</p>")
                         .arg(i),
                     {},
                     versePicture(QColor::fromHsv(i * 100, 200, 200))});
    }
    testsupport::addInformationPages(m_dir->path() + "/Dados", rows);
    auto *w = m_q->mainWindow();
    QVERIFY(w->InicializarUsuario());
    auto *dica = w->findChild<QLabel *>("LabelDica");
    auto *image = w->findChild<QLabel *>("Image1");
    for (int round = 0; round < 2; ++round) {
        const int reflection = base::helpTag(dica) - 1201;
        const int verse = base::helpTag(image) - 1101;
        QCOMPARE(heard(dica, QAccessible::Name), QString("Reflexão"));
        QCOMPARE(heard(dica, QAccessible::Description),
                 QString("Poupar %1\nGuarde um pouco todo mês.").arg(reflection));
        QCOMPARE(dica->accessibleDescription(), heard(dica, QAccessible::Description));
        QCOMPARE(heard(image, QAccessible::Name), QString("Versículo"));
        QCOMPARE(heard(image, QAccessible::Description),
                 QString("Planejar %1\n\"Faça as contas antes.\" (Lc 14:28)").arg(verse));
        w->findChild<QPushButton *>("BtOutraDica")->click();
        w->findChild<QPushButton *>("BtOutroVersiculo")->click();
        QCOMPARE(base::helpTag(dica) - 1201, 1 - reflection);
        QCOMPARE(base::helpTag(image) - 1101, 1 - verse);
    }
}

void MainWindowTest::buttonsOfSignsAreNamedForAScreenReader_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("name");
    QTest::newRow("chart arrow") << "BtFinOp"
                                 << "Mais opções de Plano de Contas";
    QTest::newRow("new entry arrow") << "BtIncluirOp"
                                     << "Mais opções de Incluir Lançamento";
    QTest::newRow("categories arrow") << "BtBensOp"
                                      << "Mais opções de Categorias";
    QTest::newRow("new asset arrow") << "BtBensIncluirOp"
                                     << "Mais opções de Incluir Bem";
    QTest::newRow("finance help") << "BtFinHelp"
                                  << "Ajuda";
}

// Buttons that show only a sign ("▾", "?") say what they do.
void MainWindowTest::buttonsOfSignsAreNamedForAScreenReader()
{
    QFETCH(QString, button);
    QFETCH(QString, name);
    auto *w = m_q->mainWindow();
    QVERIFY(w->InicializarUsuario());
    auto *b = w->findChild<QAbstractButton *>(button);
    QVERIFY2(b, qPrintable(button));
    QCOMPARE(heard(b, QAccessible::Name), name);
}

void MainWindowTest::quickHelpCodes_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("nextScreen"); // the screen the main window opens, if any
    QTest::addColumn<QString>("page");       // the main window's page then
    QTest::newRow("1: about box on Como Apoiar") << "BitBtn8" << 0 << "TFormAbout"
                                                 << "TabHome";
    QTest::newRow("2: chart of accounts") << "BitBtn2" << 1 << "TFormCta"
                                          << "TabFin";
    QTest::newRow("3: finance page") << "BitBtn3" << 1 << ""
                                     << "TabFin";
    QTest::newRow("4: asset categories") << "BitBtn5" << 2 << "TFormBensCat"
                                         << "TabBens";
    QTest::newRow("5: assets page") << "BitBtn6" << 2 << ""
                                    << "TabBens";
    QTest::newRow("6: Bible reader") << "BitBtn9" << 3 << "TFormBiblia"
                                     << "TabHome";
    QTest::newRow("7: calculators") << "BitBtn4" << 4 << "TFormMatFin"
                                    << "TabHome";
    QTest::newRow("0: Fechar does nothing") << "BtFechar" << 0 << ""
                                            << "TabFin";
}

void MainWindowTest::quickHelpCodes()
{
    QFETCH(QString, button);
    QFETCH(int, tab);
    QFETCH(QString, nextScreen);
    QFETCH(QString, page);
    auto *w = m_q->mainWindow();
    auto *pages = w->findChild<QTabWidget *>("PageControl1");
    w->ActionIrParaFin->trigger();
    QString opened, pageThen;
    int aboutPage = -1;
    atNextDialog([&](QWidget *quick) {
        QCOMPARE(quick->objectName(), QString("TFormHelpFast"));
        quick->findChild<QTabWidget *>("PageControlHelp")->setCurrentIndex(tab);
        quick->findChild<QPushButton *>(button)->click();
        if (nextScreen.isEmpty())
            return;
        atNextDialog([&](QWidget *d) {
            opened = d->objectName();
            pageThen = pages->currentWidget()->objectName();
            if (auto *p = d->findChild<QTabWidget *>("PageControl1"))
                aboutPage = p->currentIndex();
            d->close();
        });
    });
    w->ActionHelpFast->trigger();
    QTRY_COMPARE(opened, nextScreen);
    QCOMPARE(nextScreen.isEmpty() ? pages->currentWidget()->objectName() : pageThen, page);
    if (nextScreen == "TFormAbout")
        QCOMPARE(aboutPage, 2);
    if (page == "TabFin")
        QCOMPARE(w->focusWidget(), w->grid());
    if (page == "TabBens")
        QCOMPARE(w->focusWidget()->objectName(), QString("DBGridBens"));
}

void MainWindowTest::aboutCommandsOpenTheirPage_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("page");
    QTest::newRow("Sobre") << "ActionSobre" << 0;
    QTest::newRow("Como Você pode Apoiar") << "ActionHelpComoApoiar" << 2;
    QTest::newRow("Faça uma Doação") << "ActionDoacao" << 3;
}

void MainWindowTest::aboutCommandsOpenTheirPage()
{
    QFETCH(QString, action);
    QFETCH(int, page);
    auto *w = m_q->mainWindow();
    auto *pages = w->findChild<QTabWidget *>("PageControl1");
    w->ActionIrParaFin->trigger();
    int shown = -1, mainPage = -1;
    QString terms;
    atNextDialog([&](QWidget *d) {
        shown = d->findChild<QTabWidget *>("PageControl1")->currentIndex();
        mainPage = pages->currentIndex();
        terms = d->findChild<QTextEdit *>("MemoLicenca")->toPlainText();
        d->close();
    });
    w->findChild<QAction *>(action)->trigger();
    QCOMPARE(shown, page);
    QCOMPARE(mainPage, 0);
    // The terms of use name the folder this run keeps the data in.
    const QString dados = QDir::toNativeSeparators(m_dir->path() + "/Dados");
    QVERIFY2(terms.contains("ficam apenas no seu computador, na pasta " + dados + ". Você"),
             qPrintable(terms));
}

void MainWindowTest::helpScreensPlacement_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("centred"); // else beside the main window's top right
    QTest::newRow("quick help") << "ActionHelpFast" << true;
    QTest::newRow("about box") << "ActionSobre" << true;
    QTest::newRow("Bible reader") << "ActionEducFin" << false;
}

// Quick help and about box: centred on the main window, 68 pixels right and 5 up. The Bible
// reader: 5 pixels below the main window's top, its right edge 4 pixels inside the main's.
void MainWindowTest::helpScreensPlacement()
{
    QFETCH(QString, action);
    QFETCH(bool, centred);
    auto *w = m_q->mainWindow();
    const QRect main = w->frameGeometry();
    QRect placed;
    atNextDialog([&](QWidget *d) {
        placed = d->frameGeometry();
        d->close();
    });
    w->findChild<QAction *>(action)->trigger();
    if (centred) {
        const QPoint shift = placed.center() - main.center();
        QVERIFY2(qAbs(shift.x() - 68) <= 1 && qAbs(shift.y() + 5) <= 1,
                 qPrintable(QString("shifted by %1, %2").arg(shift.x()).arg(shift.y())));
    } else {
        QCOMPARE(placed.top(), main.top() + 5);
        QCOMPARE(placed.right(), main.right() - 4);
    }
}

void MainWindowTest::enterAfterTheLastFieldSaves_data()
{
    QTest::addColumn<EnterCase>("c");
    // Before, Enter in the last field of the chart's and histories' editors went on to "Ajuda",
    // and the next Enter opened the help instead of saving.
    QTest::newRow("account editor")
        << EnterCase{"",
                     {"ActionPlanoCta", "BtNovo"},
                     {{"EditCta", "0.01.09"}, {"EditCodR", "19"}, {"EditDescr", "Conta Nova"}},
                     &data::TDM::tbCta,
                     "Descricao",
                     "EditDescr"};
    QTest::newRow("history editor")
        << EnterCase{"",
                     {"ActionHsto", "BtNovo"},
                     {{"EditCodR", "99"}, {"EditDescr", "Historico Novo"}},
                     &data::TDM::tbHsto,
                     "Descricao",
                     "EditDescr"};
    QTest::newRow("user editor") << EnterCase{"",
                                              {"ActionUserMng", "BtEditar"},
                                              {{"DBEditNome", "Nome Alterado"}, {"CheckSenha", ""}},
                                              &data::TDM::tbUser,
                                              "Nome",
                                              "DBEditNome"};
    QTest::newRow("category editor")
        << EnterCase{"ActionIrParaBens",
                     {"ActionCategorias", "BtNovo"},
                     {{"EditCodR", "98"}, {"EditDescr", "Categoria Nova"}},
                     &data::TDM::tbBensCat,
                     "NomeCat",
                     "EditDescr"};
    QTest::newRow("asset editor") << EnterCase{"ActionIrParaBens",
                                               {"ActionIncluirBem"},
                                               {{"EditDescr", "Geladeira"},
                                                {"EditObs", "Cozinha"},
                                                {"EditCat", "1"},
                                                {"EditDt", "01/12/2026"},
                                                {"EditValor", "2500"}},
                                               &data::TDM::tbBens,
                                               "Descricao",
                                               "EditDescr"};
    QTest::newRow("asset value change")
        << EnterCase{"ActionIrParaBens",
                     {"ActionIncluirBem", "BtNovo"},
                     {{"EditDt", "05/12/2026"}, {"EditValor", "100"}, {"EditObs", "Reforma"}},
                     nullptr,
                     {},
                     {}};
    QTest::newRow("preferences") << EnterCase{"",
                                              {"ActionPreferencias"},
                                              {{"DBEditNome", "Nome Novo"},
                                               {"CheckSenha", ""},
                                               {"DBEditEndereco", ""},
                                               {"DBEditCidadeUF", "Recife - PE"}},
                                              &data::TDM::tbUser,
                                              "CidadeUF",
                                              "DBEditCidadeUF",
                                              false};
    QTest::newRow("entry editor") << EnterCase{"",
                                               {"ActionIncluirFin"},
                                               {{"EditData", "09/12/2026"},
                                                {"EditCtaDeb", "221"},
                                                {"EditCtaCred", "11"},
                                                {"EditValor", "12,34"},
                                                {"EditHsto", "Padaria"},
                                                {"EditNumDoc", ""},
                                                {"EditObs", "Pao e leite"}},
                                               &data::TDM::tbFin,
                                               "Obs",
                                               "EditObs"};
}

void MainWindowTest::enterAfterTheLastFieldSaves()
{
    QFETCH(EnterCase, c);
    QList<int> helpOpened;
    base::setHelpOpener([&](int code) { helpOpened << code; });
    const auto noOpener = qScopeGuard([] { base::setHelpOpener(nullptr); });
    auto *w = m_q->mainWindow();
    if (*c.mainPage)
        QVERIFY(testsupport::press(w, c.mainPage));
    QStringList path; // the fields the focus went through
    bool closed = false;
    QVERIFY(actIn(w, c.route, [&](QWidget *editor) {
        if (!QTest::qWaitForWindowActive(editor))
            return;
        // Typing starts in the first field (preferences open on their buttons).
        if (auto *first = editor->findChild<QWidget *>(c.steps.first().first))
            first->setFocus();
        for (const auto &[field, text] : c.steps) {
            QWidget *f = editor->focusWidget();
            path << (f ? f->objectName() : QString("none"));
            if (!f || f->objectName() != field)
                return;
            if (auto *e = qobject_cast<QLineEdit *>(f); e && !text.isEmpty()) {
                e->selectAll();
                QTest::keyClicks(e, text);
            }
            QTest::keyClick(f, Qt::Key_Return);
        }
        closed = !editor->isVisible();
        if (!c.closes)
            closed = true;
    }));
    QStringList expected;
    for (const auto &step : c.steps)
        expected << step.first;
    QCOMPARE(path.join(" > "), expected.join(" > "));
    QVERIFY2(closed, qPrintable("Enter in the last field did not save " + m_messages.join("|")));
    QCOMPARE(helpOpened, QList<int>());
    QCOMPARE(m_messages, QStringList());
    if (!c.table)
        return;    // kept by the screen that opened the dialog until that one saves
    QString typed; // what was typed into the field looked for
    for (const auto &step : c.steps)
        if (step.first == c.typedInto)
            typed = step.second;
    QVERIFY(!typed.isEmpty());
    QVERIFY((m_q->dm()->*c.table)().locate(c.field, typed));
}

void MainWindowTest::mnemonicsAreUniqueInEveryWindow_data()
{
    QTest::addColumn<QString>("mainPage"); // the main window command run first, if any
    QTest::addColumn<Route>("route");
    const auto row = [](const char *name, const char *mainPage, Route r) {
        QTest::newRow(name) << QString(mainPage) << r;
    };
    row("main window", "", {});
    row("entry editor", "", {"ActionIncluirFin"});
    row("entry search", "ActionIrParaFin", {"BtPesquisar"});
    row("upcoming entries", "ActionIrParaFin", {"BtProximos"});
    row("period", "ActionIrParaFin", {"BtPeriodo"});
    row("chart of accounts", "", {"ActionPlanoCta"});
    row("account editor", "", {"ActionPlanoCta", "BtNovo"});
    row("standard histories", "", {"ActionHsto"});
    row("history editor", "", {"ActionHsto", "BtNovo"});
    row("balances", "", {"ActionBalancete"});
    row("budget", "", {"ActionOrcamento"});
    row("asset editor", "ActionIrParaBens", {"ActionIncluirBem"});
    row("asset value change", "ActionIrParaBens", {"ActionIncluirBem", "BtNovo"});
    row("asset search", "ActionIrParaBens", {"BtBensPesq"});
    row("asset categories", "ActionIrParaBens", {"ActionCategorias"});
    row("category editor", "ActionIrParaBens", {"ActionCategorias", "BtNovo"});
    row("OFX import", "", {"ActionImportarOFX"});
    row("user administration", "", {"ActionUserMng"});
    row("new user", "", {"ActionUserMng", "BtNovo"});
    row("preferences", "", {"ActionPreferencias"});
    row("calculators", "", {"ActionMatFin"});
    row("quick help", "", {"ActionHelpFast"});
    row("about", "", {"ActionSobre"});
    row("Bible reader", "", {"ActionEducFin"});
}

void MainWindowTest::mnemonicsAreUniqueInEveryWindow()
{
    QFETCH(QString, mainPage);
    QFETCH(Route, route);
    auto *w = m_q->mainWindow();
    if (!mainPage.isEmpty())
        QVERIFY(testsupport::press(w, qPrintable(mainPage)));
    QStringList clashes;
    QString reached;
    QVERIFY(actIn(w, route, [&](QWidget *screen) {
        reached = screen->objectName();
        clashes = mnemonicClashesOnEveryPage(screen);
    }));
    QVERIFY(!reached.isEmpty());
    QVERIFY2(clashes.isEmpty(), qPrintable(reached + ": " + clashes.join("; ")));
}

void MainWindowTest::mnemonicsAreUniqueInScreensMadeForEachUse()
{
    // Screens that the program builds for one question each, checked as they are built.
    budget::TFormOrcEdit orcEdit(
        "1.01.01 - 101 - Salário", "0,00", [](base::Money) {}, m_q->mainWindow());
    QStringList clashes = mnemonicClashesOnEveryPage(&orcEdit);
    QVERIFY2(clashes.isEmpty(), qPrintable("TFormOrcEdit: " + clashes.join("; ")));
    entries::TFormFinRepetir repeat(*m_q->dm(),
                                    {231, 13, base::Money::fromCentavos(100), "X", {}, {}},
                                    QDate(2026, 12, 5), m_q->mainWindow());
    clashes = mnemonicClashesOnEveryPage(&repeat);
    QVERIFY2(clashes.isEmpty(), qPrintable("TFormFinRepetir: " + clashes.join("; ")));
    budget::TFormOrcBase orcBase(m_q->mainWindow());
    clashes = mnemonicClashesOnEveryPage(&orcBase);
    QVERIFY2(clashes.isEmpty(), qPrintable("TFormOrcBase: " + clashes.join("; ")));
    users::TFormUserFiles files(m_q->mainWindow());
    clashes = mnemonicClashesOnEveryPage(&files);
    QVERIFY2(clashes.isEmpty(), qPrintable("TFormUserFiles: " + clashes.join("; ")));
    QPrinter printer;
    reports::OptionsDialog printOptions(printer, m_q->mainWindow());
    clashes = mnemonicClashesOnEveryPage(&printOptions);
    QVERIFY2(clashes.isEmpty(), qPrintable("OptionsDialog: " + clashes.join("; ")));
    clashes = mnemonicClashesOnEveryPage(m_q->userSel());
    QVERIFY2(clashes.isEmpty(), qPrintable("TFormUserSel: " + clashes.join("; ")));
    clashes = mnemonicClashesOnEveryPage(m_q->helpViewer());
    QVERIFY2(clashes.isEmpty(), qPrintable("TFormHelp: " + clashes.join("; ")));
}

int main(int argc, char **argv)
{
    base::Application a(argc, argv);
    MainWindowTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_main.moc"
