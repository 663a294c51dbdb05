// The start-up sequence and the shell's shared services, driven as a user meets them.
#include <app/Quorvila.h>
#include <app/commandline.h>
#include <app/datalocation.h>
#include <base/application.h>
#include <base/error.h>
#include <base/mensagem.h>
#include <base/platformbox.h>
#include <base/windowhints.h>
#include <testsupport/infobasefixture.h>
#include <testsupport/modaldriver.h>

#include <data/UDM.h>
#include <data/catalogue.h>
#include <data/filebatch.h>
#include <data/newuserdata.h>
#include <data/storageerror.h>
#include <main/UMain.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

using base::MsgButton;

// A layout of folders around the program: what exists before the data location is decided.
struct LayoutCase
{
    bool besideDados = false;   // bin/Dados
    bool besideInfo = false;    // bin/Dados/TbInfo.DB
    bool installedInfo = false; // the installed share/quorvila/TbInfo.DB
    QString dados;              // the --dados option, relative to the root; "" for none
    bool otherInfo = false;     // outra/TbInfo.DB
    QString dir;                // expected data folder, relative to the root
    QString infoBase;           // expected information base, relative; "" for none
    // Expected DataLocation::perUser: true only where the data folder is the per-user location.
    bool perUser = false;
    QString refusal; // a part of the expected refusal; "" for none
};
// Registering the type lets a LayoutCase be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(LayoutCase)

struct CommandCase
{
    // The arguments after the program name; commandLine puts "quorvila" in front of them.
    QStringList args;
    // Run is the expected action when a row names none.
    app::CommandLine::Action action = app::CommandLine::Action::Run;
    QString dados;
    QString error;
};
Q_DECLARE_METATYPE(CommandCase)

class StartupTest : public QObject
{
    Q_OBJECT
    std::optional<testsupport::ModalWaits> m_modals; // the running test's dialog waits

private Q_SLOTS:
    // QtTest calls init before and cleanup after each test function, so every test gets a fresh
    // temporary root holding an empty Dados, and empty recorders.
    void init();
    void cleanup();
    void mensagemDefaults_data();
    void mensagemDefaults();
    void missingInformationBaseStopsTheStart();
    void secondCopyShowsOnlyTheInUseBox();
    void theLockIsTheDataFoldersWhateverTheEnvironment();
    void twoInstallationsRunSideBySide();
    void anUnwritableTemporaryFolderIsNoObstacle();
    void aLockThatCannotBeMadeSaysWhy();
    void firstStartInstallsAndSecondCreatesNothing();
    void interruptedFirstStartIsFinishedByTheNext_data();
    void interruptedFirstStartIsFinishedByTheNext();
    void usersFilesWithoutConfigAreNeverInstalledOver_data();
    void usersFilesWithoutConfigAreNeverInstalledOver();
    void configWithoutUsersEndsWithoutInstalling();
    void damagedSharedTableNamesTheFile_data();
    void damagedSharedTableNamesTheFile();
    void errorsReachingTheEventLoopAreShown();
    void titlesAreShownAsTheyAre_data();
    void titlesAreShownAsTheyAre();
    void qtTextsArePortuguese();
    void storageErrorsReachingTheEventLoopKeepTheirDetail();
    void mensagemKeepsTheDetailUnderAButton();
    void dialogWithoutCloseBox();
    void commandLine_data();
    void commandLine();
    void dataLocation_data();
    void dataLocation();
    void installedLayoutKeepsDataPerUser();
    void refusedDataFolderLeavesNothingMade_data();
    void refusedDataFolderLeavesNothingMade();

private:
    void makeInfoBase();
    app::StartupOptions options() const;
    bool runToReady(app::Quorvila &q);
    // The data folder that options() names.
    QString dados() const { return m_dir->path() + "/Dados"; }
    void expectRefusedStart(app::Quorvila &q);

    // Replaced in each init. QTemporaryDir removes the previous root with all that the test made
    // in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_boxes;    // platform boxes: "E:" or "I:" + text
    QStringList m_messages; // Mensagem texts
    QStringList m_details;  // their details, one per message
};

void StartupTest::init()
{
    // A fresh set of dialog waits for each test. cleanup resets it, which checks that every
    // awaited dialog appeared.
    m_modals.emplace();
    m_dir = std::make_unique<QTemporaryDir>();
    QDir(m_dir->path()).mkdir("Dados");
    m_boxes.clear();
    m_messages.clear();
    m_details.clear();
    // Platform boxes are recorded instead of shown, prefixed "E:" for an error box and "I:"
    // otherwise, so tests compare them as plain strings.
    base::setPlatformBoxResponder(
        [this](const QString &t, bool error) { m_boxes << (error ? "E:" : "I:") + t; });
    // Every Mensagem call goes here and is answered Ok without a dialog. m_details gets one entry
    // per message, empty when there was no detail, so the two lists stay index for index.
    base::setMensagemDetailResponder([this](const QString &t, int, const QString &detail) {
        m_messages << t;
        m_details << detail;
        return MsgButton::Ok;
    });
}

void StartupTest::cleanup()
{
    // Clears every responder and the stop hook, so that nothing set by this test reaches the next
    // one.
    base::setPlatformBoxResponder(nullptr);
    base::setMensagemResponder(nullptr);
    base::setMensagemDetailResponder(nullptr);
    data::FileBatch::setStopHook(nullptr);
    m_modals.reset(); // fails the test for a dialog that never came
}

void StartupTest::makeInfoBase()
{
    testsupport::makeEmptyInformationBase(m_dir->path() + "/Dados");
}

app::StartupOptions StartupTest::options() const
{
    // dirDados is passed as the --dados folder. With splash false no splash window is made.
    return {m_dir->path() + "/Dados", false};
}

bool StartupTest::runToReady(app::Quorvila &q)
{
    // start shows the main window. Its first show runs the first-show sequence, which opens the
    // sign-in dialog modally.
    if (!q.start())
        return false;
    // Signs in as the first user as soon as the sign-in dialog is up.
    QTimer signIn;
    // Polls instead of waiting once: the sign-in dialog's exec blocks inside the first-show
    // handler, and this timer still fires from its nested event loop.
    connect(&signIn, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (w && w->objectName() == "TFormUserSel" && w->isVisible())
            w->findChild<QPushButton *>("BtOk")->click();
    });
    // The 10 ms period is how often the active modal widget is checked.
    signIn.start(10);
    QSignalSpy ended(&q, &app::Quorvila::terminated);
    (void)QTest::qWaitFor([&] { return q.ready() || ended.count() > 0; }, 5000);
    // ready() is true only after a sign-in succeeded, and false again after terminate.
    return q.ready();
}

void StartupTest::mensagemDefaults_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("answer");
    // Return presses the dialog's default button, so the answer is the default for each kind.
    QTest::newRow("kind 0 answers OK") << 0 << int(MsgButton::Ok);
    QTest::newRow("kind 1 defaults to Yes") << 1 << int(MsgButton::Yes);
    QTest::newRow("kind 2 defaults to No") << 2 << int(MsgButton::No);
    // Kind 7 falls back to kind 0's single Ok.
    QTest::newRow("unknown kind behaves as 0") << 7 << int(MsgButton::Ok);
}

void StartupTest::mensagemDefaults()
{
    QFETCH(int, kind);
    QFETCH(int, answer);
    // With no detail responder, Mensagem opens its real dialog, which atNextDialog intercepts.
    base::setMensagemDetailResponder(nullptr);
    QString caption, text;
    testsupport::atNextDialog([&](QWidget *box) {
        caption = box->windowTitle();
        text = box->findChild<QLabel *>("LabelMensagem")->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    QCOMPARE(int(base::Mensagem("Excluir?\r\nTem certeza", kind)), answer);
    QCOMPARE(caption, QString("Quorvila"));
    // The label shows the text's "\r\n" as a single "\n".
    QCOMPARE(text, QString("Excluir?\nTem certeza"));
}

void StartupTest::missingInformationBaseStopsTheStart()
{
    app::Quorvila q(options());
    // With no TbInfo.DB, start stops at the essential-files check, before the lock or any screen
    // is made.
    QVERIFY(!q.start());
    QCOMPARE(m_boxes.size(), 1);
    QVERIFY(m_boxes[0].startsWith("E:> Arquivos essenciais para o funcionamento do\r\nprograma "));
    // No main window: start returned before creating it.
    QVERIFY(!q.mainWindow());
    // The Dados folder stays empty, not even a lock file, because the information-base check comes
    // before singleCopy.
    QCOMPARE(QDir(m_dir->path() + "/Dados").entryList(QDir::Files), QStringList());
}

void StartupTest::secondCopyShowsOnlyTheInUseBox()
{
    makeInfoBase();
    app::Quorvila first(options());
    // first holds the data folder's lock for as long as it lives.
    QVERIFY(runToReady(first));
    app::Quorvila second(options());
    QVERIFY(!second.start());
    // The only box is the in-use one, shown as information ("I:") and not as an error.
    QCOMPARE(m_boxes, QStringList{"I:Programa Quorvila\r\njá está em uso!"});
    // The running copy is not disturbed by the refused one.
    QVERIFY(first.mainWindow()->isVisible());
    QVERIFY(!second.mainWindow());
    // The lock is a hidden file of the data folder itself.
    QVERIFY(QFile::exists(dados() + "/.quorvila.lock"));
}

// Restores an environment variable when the test ends.
struct EnvGuard
{
    explicit EnvGuard(const char *variable)
        : name(variable), value(qgetenv(variable)), was(qEnvironmentVariableIsSet(variable))
    {
    }
    ~EnvGuard()
    {
        if (was)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    const char *name;
    QByteArray value;
    bool was;
};

void StartupTest::theLockIsTheDataFoldersWhateverTheEnvironment()
{
    // Two copies on one Dados, run with another $USER and another $TMPDIR (a lost update and
    // stale balances were seen when both worked at once).
    makeInfoBase();
    // EnvGuard restores both variables when the function returns, also when a QVERIFY fails and
    // returns early.
    EnvGuard user("USER"), tmp("TMPDIR");
    app::Quorvila first(options());
    QVERIFY(runToReady(first));
    QTemporaryDir otherTmp;
    // The second copy runs as another user with another temporary folder. The lock lives in Dados,
    // so it is still refused.
    qputenv("USER", "outra-pessoa");
    qputenv("TMPDIR", otherTmp.path().toLocal8Bit());
    app::Quorvila second(options());
    QVERIFY(!second.start());
    QCOMPARE(m_boxes, QStringList{"I:Programa Quorvila\r\njá está em uso!"});
}

void StartupTest::twoInstallationsRunSideBySide()
{
    // The same person with a second installation (another Dados) is not refused.
    makeInfoBase();
    QTemporaryDir other;
    testsupport::makeEmptyInformationBase(other.path() + "/Dados");
    app::Quorvila first(options());
    QVERIFY(runToReady(first));
    // Another Dados means another lock file, so both copies start.
    app::Quorvila second({other.path() + "/Dados", false});
    QVERIFY(runToReady(second));
    QVERIFY(m_boxes.isEmpty());
    QVERIFY(first.mainWindow()->isVisible());
}

void StartupTest::anUnwritableTemporaryFolderIsNoObstacle()
{
    makeInfoBase();
    EnvGuard tmp("TMPDIR");
    // TMPDIR names a folder that does not exist; the lock does not depend on it.
    qputenv("TMPDIR", QByteArray(m_dir->path().toLocal8Bit() + "/nao-existe"));
    app::Quorvila q(options());
    QVERIFY(runToReady(q));
    QVERIFY(m_boxes.isEmpty());
}

void StartupTest::aLockThatCannotBeMadeSaysWhy()
{
    makeInfoBase();
    // Something that is no file stands where the lock must be made.
    QVERIFY(QDir(dados()).mkdir(".quorvila.lock"));
    app::Quorvila q(options());
    QVERIFY(!q.start());
    QCOMPARE(m_boxes.size(), 1);
    // The error box names the folder in native separators and never says the program is in use.
    QVERIFY(m_boxes[0].startsWith("E:Não foi possível criar o arquivo de controle de uso"));
    QVERIFY(m_boxes[0].contains(QDir::toNativeSeparators(dados())));
    QVERIFY(!m_boxes[0].contains("já está em uso"));
    QVERIFY(!q.mainWindow());
}

void StartupTest::firstStartInstallsAndSecondCreatesNothing()
{
    makeInfoBase();
    const QString dados = m_dir->path() + "/Dados";
    {
        app::Quorvila q(options());
        QVERIFY(runToReady(q));
        // The title is the application title, two spaces, then the user's code and name in
        // brackets.
        QCOMPARE(q.mainWindow()->windowTitle(),
                 QString("Quorvila :: Finanças Pessoais  [0001  Nome do Usuário]"));
        // The signed-in user is the sample one installed at the first start.
        QCOMPARE(q.dm()->tbUser().asString("Nome"), QString("Nome do Usuário"));
    }
    const QStringList files = QDir(dados).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files.size(), 11); // TbInfo, TbCfg, TbUser and the eight of user 0001
    // A changed sample entry survives the second start: nothing is installed again.
    {
        data::Database db;
        db.setDirDados(dados);
        data::AttachGuard g(db, "Tb0001Fin.DB");
        // Deletes the sample entry with Codigo 1 from user 0001's Fin table, through the attached
        // name that g.table() gives.
        db.exec("DELETE FROM " + g.table() + " WHERE Codigo = 1");
    }
    app::Quorvila again(options());
    QVERIFY(runToReady(again));
    // The second start made no file and removed none.
    QCOMPARE(QDir(dados).entryList(QDir::Files, QDir::Name), files);
    data::Database db;
    db.setDirDados(dados);
    data::AttachGuard g(db, "Tb0001Fin.DB");
    // The 5 sample rows less the deleted one: the second start installed nothing over them.
    QCOMPARE(db.scalar("SELECT count(*) FROM " + g.table()).toInt(), 4);
    // Neither start showed a message.
    QVERIFY(m_messages.isEmpty());
}

void StartupTest::interruptedFirstStartIsFinishedByTheNext_data()
{
    QTest::addColumn<int>("step");
    // Step -1 stands for stopping before the commit record is written, as the row name says.
    QTest::newRow("killed before the commit record") << -1;
    // k from 0 to 10 stops the commit after each possible number of renames, one row each.
    for (int k = 0; k <= 10; ++k)
        QTest::addRow("killed after %d renames", k) << k;
}

void StartupTest::interruptedFirstStartIsFinishedByTheNext()
{
    QFETCH(int, step);
    makeInfoBase();
    {
        // The first start, killed at this step of its commit.
        data::Database db;
        db.setDirDados(dados());
        // The hook is asked at each step s of the commit and stops it by throwing
        // FileBatch::Stopped when s equals the row's step, as a kill would.
        data::FileBatch::setStopHook([step](int s) { return s == step; });
        bool stopped = false;
        try {
            data::installFirstRun(db, QDate::currentDate());
        } catch (const data::FileBatch::Stopped &) {
            stopped = true;
        }
        // Cleared before the program starts, so its own commits run to the end.
        data::FileBatch::setStopHook(nullptr);
        QVERIFY(stopped);
    }
    app::Quorvila q(options());
    QVERIFY(runToReady(q));
    QCOMPARE(q.mainWindow()->windowTitle(),
             QString("Quorvila :: Finanças Pessoais  [0001  Nome do Usuário]"));
    // A failure message is listed in the QVERIFY2 output.
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(" | ")));
    const QStringList files = QDir(dados()).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files.size(), 11); // TbInfo, TbCfg, TbUser and the eight of user 0001
    // No staging ".new" files and no commit record are left: the interrupted batch was finished or
    // undone, and the installation completed.
    QVERIFY(files.filter(".new").isEmpty());
    QVERIFY(!QFile::exists(dados() + "/" + data::FileBatch::kCommitRecord));
    data::AttachGuard cta(q.dm()->db(), "Tb0001Cta.DB");
    // The full sample data: 71 accounts, and 5 Fin rows below.
    QCOMPARE(q.dm()->db().scalar("SELECT count(*) FROM " + cta.table()).toInt(), 71);
    QCOMPARE(q.dm()->tbFin().recordCount(), 5);
}

void StartupTest::usersFilesWithoutConfigAreNeverInstalledOver_data()
{
    QTest::addColumn<QString>("cod");
    // Files of a user other than the one a first run would install.
    QTest::newRow("user 0002 only") << "0002";
    // Files of the very user a first run would install.
    QTest::newRow("user 0001 without TbCfg and TbUser") << "0001";
}

void StartupTest::usersFilesWithoutConfigAreNeverInstalledOver()
{
    QFETCH(QString, cod);
    makeInfoBase();
    {
        data::Database db;
        db.setDirDados(dados());
        data::FileBatch batch(db);
        // CriarArquivos writes that user's files through the batch, and committing it leaves
        // users' files without TbCfg and TbUser.
        data::CriarArquivos(batch, cod);
        batch.commit();
    }
    const QStringList before = QDir(dados()).entryList(QDir::Files, QDir::Name);
    app::Quorvila q(options());
    QSignalSpy ended(&q, &app::Quorvila::terminated);
    // firstRunNeeded throws, the guarded call shows the message and terminate ends the run, so
    // ready stays false.
    QVERIFY(!runToReady(q));
    // terminated is emitted exactly once.
    QCOMPARE(ended.count(), 1);
    QCOMPARE(m_messages.size(), 1);
    const QString &m = m_messages[0];
    // The message opens with the data folder in native separators, then names the missing shared
    // files and the user's files found.
    QVERIFY2(m.startsWith("A pasta de dados\r\n" + QDir::toNativeSeparators(dados()) + "\r\n"),
             qPrintable(m));
    QVERIFY(m.contains("TbCfg.DB e TbUser.DB"));
    QVERIFY(m.contains("Tb" + cod + "Fin.DB"));
    QVERIFY(m.contains("Tb" + cod + "BensCat.DB"));
    // No "already exists" text: the refusal came before any attempt to create a file.
    QVERIFY(!m.contains("Arquivo já existe"));
    // Nothing was created, nothing hidden, and no main window is left without a user.
    QCOMPARE(QDir(dados()).entryList(QDir::Files, QDir::Name), before);
    // The main window exists but terminate hid it.
    QVERIFY(!q.mainWindow()->isVisible());
    QVERIFY(!q.ready());
}

void StartupTest::configWithoutUsersEndsWithoutInstalling()
{
    makeInfoBase();
    // An empty TbCfg.DB with no TbUser.DB. The refusal does not apply, and openSharedTables finds
    // TbUser missing. Its message is ">" plus the essential-files text, hence the ">>".
    QFile cfg(m_dir->path() + "/Dados/TbCfg.DB");
    QVERIFY(cfg.open(QIODevice::WriteOnly));
    cfg.close();
    app::Quorvila q(options());
    QVERIFY(!runToReady(q));
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages[0].startsWith(">> Arquivos essenciais"));
    // Neither the missing shared file nor any user file is created.
    QVERIFY(!QFile::exists(m_dir->path() + "/Dados/TbUser.DB"));
    QVERIFY(!QFile::exists(m_dir->path() + "/Dados/Tb0001Fin.DB"));
}

void StartupTest::damagedSharedTableNamesTheFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("TbCfg") << "TbCfg.DB";
    QTest::newRow("TbUser") << "TbUser.DB";
}

void StartupTest::damagedSharedTableNamesTheFile()
{
    QFETCH(QString, file);
    makeInfoBase();
    {
        data::Database db;
        db.setDirDados(dados());
        // A full installation first, so both shared files exist before one is overwritten.
        data::installFirstRun(db, QDate::currentDate());
    }
    QFile f(dados() + "/" + file);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // 4096 bytes of one repeated value, not a database. The file exists, so the check passes and
    // opening it throws a text naming the file.
    f.write(QByteArray(4096, '\x13'));
    f.close();
    app::Quorvila q(options());
    QVERIFY(!runToReady(q));
    QCOMPARE(m_messages.size(), 1);
    const QString &m = m_messages[0];
    QVERIFY2(m.startsWith("O arquivo\r\n" + QDir::toNativeSeparators(dados() + "/" + file) +
                          "\r\nestá danificado"),
             qPrintable(m));
    // The message names the damaged file. It is not taken for a missing one, and SQLite's own
    // wording goes only to the detail.
    QVERIFY(!m.contains("não foram encontrados"));
    QVERIFY(!m.contains("file is not a database"));
    QVERIFY(m_details[0].contains("file is not a database"));
    QVERIFY(!q.mainWindow()->isVisible());
}

void StartupTest::errorsReachingTheEventLoopAreShown()
{
    // Without a registered handler, the text reaches a kind-0 message.
    QTimer::singleShot(0, [] { QUORVILA_THROW(base::StorageError, QString("Violação de chave")); });
    QTRY_COMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages, QStringList{"Violação de chave"});
    // The shell registers the data module's handler at start-up.
    makeInfoBase();
    m_messages.clear();
    {
        app::Quorvila q(options());
        QVERIFY(q.start());
        // Replaced after start, so the text that the registered handler passes on through the data
        // module arrives here with a prefix.
        q.dm()->setShowMessage([this](const QString &t) { m_messages << "handler:" + t; });
        // guarded returns false when the call threw.
        QVERIFY(!base::guarded([] { QUORVILA_THROW(base::StorageError, QString("Disco cheio")); }));
        QCOMPARE(m_messages, QStringList{"handler:Disco cheio"});
    }
    // The shell's handler goes with it.
    QVERIFY(!base::guarded([] { QUORVILA_THROW(base::StorageError, QString("Depois")); }));
    // The destructor cleared the handler, so the text again reaches a plain message.
    QCOMPARE(m_messages.last(), QString("Depois"));
}

// Under a window manager Qt appends " — " + the application display name to every window title
// that does not already end with it, whenever a display name was set. Each caption here is
// complete on its own, so none may be set: the display name must still follow the application
// name, as it does only while unset. Before, every title ended in
// " — Quorvila :: Finanças Pessoais" ("Quorvila — Quorvila :: Finanças Pessoais" in the boxes).
static QString titleShownByThePlatform(const QWidget *w)
{
    // Probe: a new application name changes the display name only while none was set, so comparing
    // the two tells whether one was. The real name is put back at once.
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName("probe-name");
    const bool displayNameSet = QGuiApplication::applicationDisplayName() != "probe-name";
    QCoreApplication::setApplicationName(name);
    const QString display = QGuiApplication::applicationDisplayName();
    QString title = w->windowTitle();
    // Mirrors the platform's rule: an em dash and the display name are appended unless the title
    // already ends with it.
    if (displayNameSet && !title.endsWith(display))
        title += " \u2014 " + display;
    return title;
}

void StartupTest::titlesAreShownAsTheyAre_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("title");
    QTest::newRow("main window") << "TFormMainQuorvila_Zx3307"
                                 << "Quorvila :: Finanças Pessoais  [0001  Nome do Usuário]";
    QTest::newRow("sign-in dialog") << "TFormUserSel"
                                    << "Quorvila :: Finanças Pessoais";
    // A message box's caption is only the program name.
    QTest::newRow("message box") << "Mensagem"
                                 << "Quorvila";
}

void StartupTest::titlesAreShownAsTheyAre()
{
    QFETCH(QString, window);
    QFETCH(QString, title);
    makeInfoBase();
    app::Quorvila q(options());
    QVERIFY(runToReady(q));
    QString shown;
    if (window == "Mensagem") {
        // Both responders are cleared so Mensagem opens its real dialog for atNextDialog to
        // inspect.
        base::setMensagemResponder(nullptr);
        base::setMensagemDetailResponder(nullptr);
        testsupport::atNextDialog([&](QWidget *box) {
            shown = titleShownByThePlatform(box);
            QTest::keyClick(box, Qt::Key_Return);
        });
        base::Mensagem("Gravado!", 0);
    } else {
        const QWidgetList all = QApplication::allWidgets();
        // The window is found by object name among all live widgets.
        const auto it = std::find_if(all.begin(), all.end(),
                                     [&](QWidget *w) { return w->objectName() == window; });
        QVERIFY(it != all.end());
        shown = titleShownByThePlatform(*it);
    }
    QCOMPARE(shown, title);
}

// Qt's own dialogs, buttons and context menus speak Portuguese once the program started, when
// Qt's translations are installed on the machine; without them Qt's English stays quietly.
void StartupTest::qtTextsArePortuguese()
{
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Skips instead of failing when the machine lacks the Portuguese catalogue.
    if (!QFile::exists(dir + "/qtbase_pt_BR.qm"))
        QSKIP("Qt's Portuguese translations (qt6-translations-l10n) are not installed");
    makeInfoBase();
    app::Quorvila q(options());
    QVERIFY(q.start());
    // One string from QFileDialog's context shows that Qt's catalogue is installed.
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Save As"), QString("Salvar como"));
    QLineEdit edit;
    edit.setText("abc");
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction *a : menu->actions())
        if (!a->isSeparator())
            texts << a->text().section('\t', 0, 0);
    // "&" marks each entry's mnemonic letter.
    QVERIFY2(texts.contains("&Copiar") && texts.contains("C&olar"), qPrintable(texts.join('|')));
}

void StartupTest::storageErrorsReachingTheEventLoopKeepTheirDetail()
{
    // A bare data module, with no Quorvila, so its detailed-message function is the only one
    // involved.
    data::TDM dm;
    dm.setShowDetailedMessage([this](const QString &t, const QString &d) {
        m_messages << t;
        m_details << d;
    });
    QTimer::singleShot(0, [] {
        // A disk-full error thrown from a timer reaches the event loop. The Portuguese text names
        // the file, and SQLite's message and the statement go to the detail.
        throw data::sqliteError(SQLITE_FULL, "database or disk is full", "INSERT INTO x",
                                {"/d/Tb0001Fin.DB"});
    });
    QTRY_COMPARE(m_messages.size(), 1);
    QVERIFY(m_messages[0].startsWith("Não há espaço livre no disco para gravar no arquivo"));
    QVERIFY(m_details[0].contains("database or disk is full"));
    QVERIFY(m_details[0].contains("INSERT INTO x"));
}

void StartupTest::mensagemKeepsTheDetailUnderAButton()
{
    base::setMensagemDetailResponder(nullptr);
    base::setMensagemResponder(nullptr);
    // The column list repeated 80 times makes the detail a long single line, for checking that the
    // box still fits the screen.
    const QString detail = "attempt to write a readonly database (SQLite 8)\r\n" +
                           QString("INSERT INTO \"Tb0001Fin\".Tabela (") +
                           QString("\"Campo\", ").repeated(80) + ")";
    bool hiddenFirst = false, shownAfter = false, fits = false;
    QString shownDetail;
    testsupport::atNextDialog([&](QWidget *box) {
        auto *text = box->findChild<QPlainTextEdit *>("TextDetalhes");
        auto *button = box->findChild<QPushButton *>("BtDetalhes");
        QVERIFY(text && button);
        // The detail starts hidden and appears only after BtDetalhes is clicked.
        hiddenFirst = !text->isVisible();
        button->click();
        shownAfter = text->isVisible();
        shownDetail = text->toPlainText();
        // With the detail shown, the box is no wider than its screen's available area.
        fits = box->width() <= box->screen()->availableGeometry().width();
        // Enter still answers the default button, not the details one.
        QTest::keyClick(box, Qt::Key_Return);
    });
    QCOMPARE(
        int(base::Mensagem(data::sqliteErrorText(SQLITE_READONLY, {"/d/Tb0001Fin.DB"}), 0, detail)),
        int(MsgButton::Ok));
    QVERIFY(hiddenFirst);
    QVERIFY(shownAfter);
    QVERIFY(shownDetail.startsWith("attempt to write a readonly database"));
    QVERIFY(fits);

    // Without a detail there is no such button, and a line too long for the screen is wrapped.
    int width = 0;
    bool noButton = false;
    testsupport::atNextDialog([&](QWidget *box) {
        noButton = !box->findChild<QPushButton *>("BtDetalhes");
        width = box->width();
        QTest::keyClick(box, Qt::Key_Return);
    });
    // 400 repetitions make one line of 3200 characters, which the box must wrap.
    base::Mensagem(QString("palavra ").repeated(400), 0);
    QVERIFY(noButton);
    QVERIFY(width > 0 && width <= QApplication::primaryScreen()->availableGeometry().width());
}

// On X11 the window manager is told that such a dialog can only be moved: no close box, no
// minimise or maximise button. Other platforms have no such hint to give.
void StartupTest::dialogWithoutCloseBox()
{
    if (QGuiApplication::platformName() != "xcb")
        QSKIP(
            "window-manager hints exist on X11 only (run under xvfb-run with QT_QPA_PLATFORM=xcb)");
    QDialog dlg;
    dlg.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    base::withoutCloseBox(&dlg);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // The Motif hint must allow moving alone: no close, resize, minimise or maximise function.
    constexpr long kMove = 4;
    QCOMPARE(base::motifFunctionsOf(&dlg), kMove);
}

void StartupTest::commandLine_data()
{
    using A = app::CommandLine::Action;
    QTest::addColumn<CommandCase>("c");
    QTest::newRow("no arguments start the program") << CommandCase{{}, A::Run, "", ""};
    QTest::newRow("--dados names the folder")
        << CommandCase{{"--dados", "/m/pen"}, A::Run, "/m/pen", ""};
    QTest::newRow("--dados=folder names it too")
        << CommandCase{{"--dados=/m/pen"}, A::Run, "/m/pen", ""};
    // The word after --dados is taken as the folder even when it looks like an option.
    QTest::newRow("the folder after --dados is taken as it is")
        << CommandCase{{"--dados", "--help"}, A::Run, "--help", ""};
    // --help answers even when another word would be an error.
    QTest::newRow("--help wins over a wrong word")
        << CommandCase{{"palavra", "--help"}, A::Help, "", ""};
    QTest::newRow("-h is --help") << CommandCase{{"-h"}, A::Help, "", ""};
    QTest::newRow("help wins over version") << CommandCase{{"--version", "-h"}, A::Help, "", ""};
    // -v still records the --dados given before it.
    QTest::newRow("-v is --version") << CommandCase{{"--dados", "/x", "-v"}, A::Version, "/x", ""};
    QTest::newRow("--dados without a folder")
        << CommandCase{{"--dados"}, A::Error, "", "A opção --dados precisa do nome de uma pasta."};
    QTest::newRow("--dados= with nothing after it")
        << CommandCase{{"--dados="}, A::Error, "", "A opção --dados precisa do nome de uma pasta."};
    // A second --dados is an error, yet dados keeps the later value.
    QTest::newRow("--dados twice") << CommandCase{{"--dados", "/a", "--dados=/b"},
                                                  A::Error,
                                                  "/b",
                                                  "A opção --dados foi dada mais de uma vez."};
    QTest::newRow("an unknown option")
        << CommandCase{{"--nada", "palavra"}, A::Error, "", "Opção desconhecida: --nada"};
    QTest::newRow("a stray word") << CommandCase{
        {"palavra"}, A::Error, "", "Argumento inesperado: palavra"};
}

void StartupTest::commandLine()
{
    QFETCH(CommandCase, c);
    // "quorvila" is argv[0], as on a real command line.
    const app::CommandLine line = app::parseCommandLine(QStringList{"quorvila"} + c.args);
    QCOMPARE(int(line.action), int(c.action));
    QCOMPARE(line.dados, c.dados);
    QCOMPARE(line.error, c.error);
}

void StartupTest::dataLocation_data()
{
    QTest::addColumn<LayoutCase>("c");
    LayoutCase c;
    c = {};
    c.besideDados = c.besideInfo = true;
    c.dir = c.infoBase = "bin/Dados";
    QTest::newRow("portable: the Dados beside the program") << c;
    c.installedInfo = true;
    // Same layout plus an installed base: the Dados beside the program is still chosen.
    QTest::newRow("a Dados beside an installed program still wins") << c;
    c = {};
    c.installedInfo = true;
    c.dir = "home/Dados";
    c.infoBase = "share/quorvila";
    c.perUser = true;
    QTest::newRow("installed: each person's data in the per-user location") << c;
    c = {};
    c.dir = "bin/Dados";
    // No base anywhere: the folder beside the program is chosen and infoBase stays empty, which
    // start turns into the essential-files box.
    QTest::newRow("nothing delivered: no information base, no per-user folder") << c;
    c = {};
    c.installedInfo = c.otherInfo = true;
    c.dados = c.dir = c.infoBase = "outra";
    QTest::newRow("--dados with its own information base") << c;
    c.otherInfo = false;
    c.infoBase = "share/quorvila";
    // Keeps --dados "outra", now without its own base, so the installed one is read.
    QTest::newRow("--dados of an installed program reads the installed base") << c;
    c = {};
    c.besideDados = c.besideInfo = true;
    c.dados = c.dir = "outra";
    c.infoBase = "bin/Dados";
    QTest::newRow("--dados of a portable program reads the base beside it") << c;
    c = {};
    c.installedInfo = true;
    c.dados = c.dir = "arquivo";
    c.infoBase = "share/quorvila";
    // The refusal is followed by the folder in native separators, as the check below expects.
    c.refusal = "O caminho indicado em --dados não é uma pasta:\r\n";
    QTest::newRow("--dados naming a file is refused") << c;
    // Keeps installedInfo and infoBase from the row before and names a folder that is never made.
    c.dados = c.dir = "falta";
    c.refusal = "A pasta de dados indicada em --dados não foi encontrada:\r\n";
    QTest::newRow("--dados naming a missing folder is refused") << c;
}

void StartupTest::dataLocation()
{
    QFETCH(LayoutCase, c);
    const QString root = m_dir->path();
    // As checked below, the installed share folder is share/quorvila beside bin's parent.
    const QString bin = root + "/bin", share = app::installedShareDir(bin);
    auto touch = [](const QString &path) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    };
    QDir().mkpath(bin + (c.besideDados ? "/Dados" : ""));
    QDir().mkpath(root + "/outra");
    // root/arquivo always exists, as the file that a refused --dados names.
    touch(root + "/arquivo");
    if (c.besideInfo)
        touch(bin + "/Dados/TbInfo.DB");
    if (c.installedInfo)
        touch(share + "/TbInfo.DB");
    if (c.otherInfo)
        touch(root + "/outra/TbInfo.DB");
    QCOMPARE(share, root + "/share/quorvila");
    // A relative --dados is the working folder's, as on any command line.
    const QString cwd = QDir::currentPath();
    // A relative --dados resolves against the working folder, which is restored right after.
    QDir::setCurrent(root);
    const app::DataLocation loc = app::locateData(bin, c.dados, root + "/home/Dados");
    QDir::setCurrent(cwd);
    // Example: c.dir "bin/Dados" expects root + "/bin/Dados".
    QCOMPARE(loc.dir, root + '/' + c.dir);
    QCOMPARE(loc.infoBase,
             c.infoBase.isEmpty() ? QString() : root + '/' + c.infoBase + "/TbInfo.DB");
    QCOMPARE(loc.perUser, c.perUser);
    QCOMPARE(loc.refusal.isEmpty(), c.refusal.isEmpty());
    if (!c.refusal.isEmpty())
        QVERIFY2(loc.refusal.startsWith(c.refusal + QDir::toNativeSeparators(loc.dir)),
                 qPrintable(loc.refusal));
}

void StartupTest::installedLayoutKeepsDataPerUser()
{
    // The program in <root>/bin without a Dados beside it, the information base installed in
    // share/quorvila: the first start makes the per-user folder (and those above it) and installs
    // there, reading the information base where it was installed.
    const QString root = m_dir->path();
    // The per-user location is passed through DataPlaces, so the real home is never touched.
    const QString bin = root + "/bin", perUser = root + "/home/.local/share/Quorvila/Dados";
    QDir().mkpath(bin);
    testsupport::makeEmptyInformationBase(app::installedShareDir(bin));
    const QStringList delivered = QDir(app::installedShareDir(bin)).entryList(QDir::Files);
    // An empty dirDados means no --dados; appDir is bin and perUserDir the folder above.
    app::Quorvila q({"", false}, {bin, perUser});
    QVERIFY(runToReady(q));
    QCOMPARE(q.dm()->DirDados(), perUser);
    QVERIFY(q.dm()->tbInfo().isActive());
    const QStringList files = QDir(perUser).entryList(QDir::Files, QDir::Name);
    // Ten files, none of them a copy of TbInfo, which is read where it was installed.
    QCOMPARE(files.size(), 10); // TbCfg, TbUser and the eight of user 0001: no TbInfo copy
    QVERIFY(files.contains("TbCfg.DB") && files.contains("Tb0001Fin.DB"));
    // Both the first folder made above the per-user one and the data folder itself deny read to
    // group and others.
    for (const QString &made : {root + "/home/.local", perUser})
        QCOMPARE(QFileInfo(made).permissions() & (QFile::ReadGroup | QFile::ReadOther),
                 QFileDevice::Permissions());
    // Nothing is made beside the program.
    QCOMPARE(QDir(bin).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    // The installed share folder is left as delivered.
    QCOMPARE(QDir(app::installedShareDir(bin)).entryList(QDir::Files), delivered);
    QVERIFY(m_boxes.isEmpty());
    QVERIFY(m_messages.isEmpty());
}

void StartupTest::refusedDataFolderLeavesNothingMade_data()
{
    QTest::addColumn<QString>("dados");   // the --dados option, relative to the root
    QTest::addColumn<QString>("perUser"); // the per-user location, relative to the root
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("--dados naming a file")
        << "home/arquivo"
        << "home/pessoal/Dados"
        << QStringList{"O caminho indicado em --dados não é uma pasta", "home/arquivo"};
    QTest::newRow("--dados naming a missing folder")
        << "home/falta"
        << "home/pessoal/Dados"
        << QStringList{"A pasta de dados indicada em --dados não foi encontrada", "home/falta"};
    // The path goes through home/arquivo, which is a file, so the folder cannot be made.
    QTest::newRow("a file where a folder of the per-user location goes")
        << ""
        << "home/arquivo/Quorvila/Dados"
        << QStringList{"Não foi possível criar a pasta de dados", "home/arquivo/Quorvila/Dados",
                       "Já existe um arquivo com o nome"};
    // Two folders are made before the third fails: both must go again.
    QTest::newRow("a folder that cannot be made halfway down")
        << ""
        << "home/a/b/" + QString(300, 'x') + "/Dados"
        << QStringList{"Não foi possível criar a pasta de dados",
                       "O nome da pasta é longo demais."};
}

void StartupTest::refusedDataFolderLeavesNothingMade()
{
    QFETCH(QString, dados);
    QFETCH(QString, perUser);
    QFETCH(QStringList, parts);
    const QString root = m_dir->path();
    const QString bin = root + "/bin";
    QDir().mkpath(bin);
    QDir().mkpath(root + "/home");
    QFile file(root + "/home/arquivo");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    testsupport::makeEmptyInformationBase(app::installedShareDir(bin));
    // An empty dados row passes no --dados, so the per-user location is used.
    app::Quorvila q({dados.isEmpty() ? QString() : root + '/' + dados, false},
                    {bin, root + '/' + perUser});
    QVERIFY(!q.start());
    QVERIFY(!q.mainWindow());
    QCOMPARE(m_boxes.size(), 1);
    QVERIFY(m_boxes[0].startsWith("E:"));
    for (const QString &part : parts)
        QVERIFY2(m_boxes[0].contains(QDir::toNativeSeparators(part)), qPrintable(m_boxes[0]));
    // home holds only arquivo: folders made halfway were removed, and the file was not written to
    // (size 0).
    QCOMPARE(QDir(root + "/home").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"arquivo"});
    QCOMPARE(QFileInfo(root + "/home/arquivo").size(), 0);
    QCOMPARE(QDir(bin).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

int main(int argc, char **argv)
{
    // The application object must exist before any widget; qExec then runs each private slot
    // between init and cleanup.
    base::Application a(argc, argv);
    StartupTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_startup.moc"
