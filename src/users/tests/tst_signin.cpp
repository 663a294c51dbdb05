// Sign-in, switching user and the preferences dialog, driven through the screens.
#include <app/Quorvila.h>
#include <base/application.h>
#include <base/csvsave.h>
#include <base/mensagem.h>
#include <base/platformbox.h>
#include <data/UDM.h>
#include <data/filebatch.h>
#include <data/newuserdata.h>
#include <main/UMain.h>
#include <testsupport/infobasefixture.h>
#include <testsupport/modaldriver.h>
#include <users/UUser.h>
#include <users/UUserSel.h>
#include <users/password.h>
#include <users/tests/addeduser.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using base::MsgButton;
using testsupport::atNextDialog;
using testsupport::whenModal;

namespace {

// Picks the user by the code stored as item data. activated is emitted by hand because
// setCurrentIndex emits it only on user interaction, and the dialog reacts to activated. The
// password is then typed key by key before OK is clicked.
void signInAs(QWidget *dlg, int cod, const QString &senha)
{
    auto *look = dlg->findChild<QComboBox *>("DBLook");
    look->setCurrentIndex(look->findData(cod));
    Q_EMIT look->activated(look->currentIndex());
    auto *edit = dlg->findChild<QLineEdit *>("EditSenha");
    edit->clear();
    QTest::keyClicks(edit, senha);
    dlg->findChild<QPushButton *>("BtOk")->click();
}

} // namespace

// A Qt Test object: each private slot is one test. init and cleanup run around every test, and
// each _data slot supplies the rows for the test of the same name.
class SignInTest : public QObject
{
    Q_OBJECT
    std::optional<testsupport::ModalWaits> m_modals; // the running test's dialog waits

private Q_SLOTS:
    void init();
    void cleanup();
    void userWithoutPassword();
    void passwordIsCheckedWithoutRegardToCase_data();
    void passwordIsCheckedWithoutRegardToCase();
    void lastUserIsRememberedAcrossStarts();
    void fileDialogsStartWhereTheUserLastWent();
    void closingTheDialogEndsTheProgram();
    void userWithoutTablesGetsTheDialogAgain();
    void switchingUserAndCancellingEnds();
    void preferencesSaveChecks_data();
    void preferencesSaveChecks();
    void preferencesKeepOrClearThePassword();
    void passwordFieldsShowAsterisks_data();
    void passwordFieldsShowAsterisks();
    void longNameFitsTheSignInBox();
    void userNameIsShownAsTyped();

private:
    void addUser(int cod, const QString &nome, const QString &senha, bool withTables = true);
    // The data folder that init builds inside the test's own temporary folder.
    app::StartupOptions options() const { return {m_dir->path() + "/Dados", false}; }
    bool start(app::Quorvila &q);

    // A new temporary folder for each test, made in init, so users added by one test never reach
    // the next.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The text of every message box and platform box shown during the test, in order. Each box is
    // answered without appearing.
    QStringList m_messages;
};

// Runs before every test: fresh dialog waits, a fresh empty information base, and a first-run
// install that creates user 0001.
void SignInTest::init()
{
    m_modals.emplace();
    m_dir = std::make_unique<QTemporaryDir>();
    const QString dados = m_dir->path() + "/Dados";
    testsupport::makeEmptyInformationBase(dados);
    data::Database db;
    db.setDirDados(dados);
    data::installFirstRun(db, QDate(2026, 12, 10));
    m_messages.clear();
    // The responders record each message in place of showing a box, and answer Ok. Tests then
    // compare m_messages with the message they expect.
    base::setMensagemResponder([this](const QString &t, int) {
        m_messages << t;
        return MsgButton::Ok;
    });
    base::setPlatformBoxResponder([this](const QString &t, bool) { m_messages << t; });
}

void SignInTest::cleanup()
{
    // Both responders capture this, so they are cleared before the test object is reused for the
    // next test.
    base::setMensagemResponder(nullptr);
    base::setPlatformBoxResponder(nullptr);
    m_modals.reset(); // fails the test for a dialog that never came
}

void SignInTest::addUser(int cod, const QString &nome, const QString &senha, bool withTables)
{
    // withTables false is what userWithoutTablesGetsTheDialogAgain passes to get a user the
    // sign-in must reject.
    testsupport::addUser(m_dir->path() + "/Dados", cod, nome, senha, withTables);
}

// Returns false when q.start() refuses. Otherwise it waits up to ten seconds until the program is
// ready or has ended, and returns whether it is ready.
bool SignInTest::start(app::Quorvila &q)
{
    if (!q.start())
        return false;
    QSignalSpy ended(&q, &app::Quorvila::terminated);
    (void)QTest::qWaitFor([&] { return q.ready() || ended.count() > 0; }, 10000);
    return q.ready();
}

// The first-run user 0001 has no password, so the field is disabled. The label shows the default
// name, and signing in with nothing typed succeeds.
void SignInTest::userWithoutPassword()
{
    atNextDialog([](QWidget *d) {
        QVERIFY(!d->findChild<QLineEdit *>("EditSenha")->isEnabled());
        QCOMPARE(d->findChild<QLabel *>("LabelUser")->text(), QString("Nome do Usuário"));
        signInAs(d, 1, {});
    });
    app::Quorvila q(options());
    QVERIFY(start(q));
    QCOMPARE(q.mainWindow()->windowTitle(),
             QString("Quorvila :: Finanças Pessoais  [0001  Nome do Usuário]"));
    QCOMPARE(q.dm()->CodUsuario(), QString("0001"));
    QCOMPARE(q.dm()->tbFin().recordCount(), 5);
    QCOMPARE(q.userSel()->Tag, 1);
}

// The stored password is MiNha12. A different case is accepted, a wrong digit brings the mismatch
// message, and an empty field is refused without any message.
void SignInTest::passwordIsCheckedWithoutRegardToCase_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("message");
    QTest::newRow("as stored") << "MiNha12" << true << "";
    QTest::newRow("all lower case") << "minha12" << true << "";
    QTest::newRow("wrong") << "minha13" << false << "Senha não confere!\r\nPor favor, redigite!";
    QTest::newRow("empty keeps the focus silently") << "" << false << "";
}

void SignInTest::passwordIsCheckedWithoutRegardToCase()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QString, message);
    addUser(2, "Maria", "MiNha12");
    users::TFormUserSel *dlgSeen = nullptr;
    atNextDialog([&](QWidget *d) {
        dlgSeen = qobject_cast<users::TFormUserSel *>(d);
        signInAs(d, 2, typed);
        // In the refused cases the dialog must still be up, with the focus back in the password
        // field. The guard then rejects the dialog, so start returns false.
        if (!accepted) {
            // Closed whatever the checks say, so a failure cannot leave the dialog up.
            auto close = qScopeGuard([d] { static_cast<QDialog *>(d)->reject(); });
            QVERIFY(d->isVisible());
            QCOMPARE(d->focusWidget(), d->findChild<QLineEdit *>("EditSenha"));
        }
    });
    app::Quorvila q(options());
    // start reports true only when the typed password was accepted.
    QCOMPARE(start(q), accepted);
    QVERIFY(dlgSeen);
    // The whole list is compared, so a case with no message fails if any box at all was shown.
    QCOMPARE(m_messages, message.isEmpty() ? QStringList() : QStringList{message});
    if (accepted)
        QCOMPARE(q.dm()->CodUsuario(), QString("0002"));
}

void SignInTest::lastUserIsRememberedAcrossStarts()
{
    addUser(2, "Maria", {});
    atNextDialog([](QWidget *d) { signInAs(d, 2, {}); });
    {
        // The first program runs only inside this block; it signs in as 2 and is destroyed at the
        // closing brace, before the second start.
        app::Quorvila q(options());
        QVERIFY(start(q));
    }
    int shown = -1;
    atNextDialog([&](QWidget *d) {
        shown = d->findChild<QComboBox *>("DBLook")->currentData().toInt();
        // OK is clicked without choosing a user, so signing in as 0002 proves the box came up
        // already set to the last user.
        d->findChild<QPushButton *>("BtOk")->click();
    });
    app::Quorvila again(options());
    QVERIFY(start(again));
    QCOMPARE(shown, 2);
    QCOMPARE(again.dm()->CodUsuario(), QString("0002"));
}

// A fresh user's save and open dialogs start in the documents folder (the home folder when there
// is none), never in the program's folder; each kind of file then starts where that user last
// chose a file of its kind, in this run and after signing in again.
void SignInTest::fileDialogsStartWhereTheUserLastWent()
{
    const QString home = m_dir->path() + "/casa";
    const QString docs = home + "/Documents", sheets = home + "/planilhas",
                  reports = home + "/relatorios";
    for (const QString &d : {docs, sheets, reports})
        QVERIFY(QDir().mkpath(d));
    // The statement file must exist, because the OFX dialog is an open dialog and it selects this
    // file.
    QFile statement(reports + "/extrato.ofx");
    QVERIFY(statement.open(QIODevice::WriteOnly));
    statement.close();
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8()); // no user-dirs file: ~/Documents
    // The environment is put back even when a check returns early, so later tests see the real
    // home folder.
    const auto restoreEnvironment = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    });
    addUser(2, "Maria", {});

    // Runs the dialog for a kind of file, answers it with `file`, and returns where it started.
    const auto startOf = [](const QString &kind, const QString &file) {
        QString start = "(no dialog)";
        // The dialog is answered from inside its modal loop: the folder it opened in is recorded,
        // and the given file is selected and accepted.
        whenModal<QFileDialog>([&](QFileDialog *d) {
            start = d->directory().absolutePath();
            d->selectFile(file);
            static_cast<QDialog *>(d)->accept();
        });
        const QString filter = "Arquivo (*." + kind + ")";
        // OFX goes through the open dialog; every other kind goes through the save dialog with a
        // suggested file name.
        const QString chosen =
            kind == "OFX" ? base::askOpenFileName(nullptr, filter, kind)
                          : base::askSaveFileName(nullptr, "arquivo." + kind, filter, kind);
        // When the dialog's answer is not the file asked for, the result names what came back, so
        // the QCOMPARE shows it.
        return chosen == file ? start : "(answered " + chosen + ")";
    };
    // Each call is one program run signed in as cod. use runs while that run is alive, and a
    // failing QVERIFY here returns from this lambda only.
    const auto signIn = [this](int cod, const std::function<void()> &use) {
        atNextDialog([cod](QWidget *d) { signInAs(d, cod, {}); });
        app::Quorvila q(options());
        QVERIFY(start(q));
        QCOMPARE(q.dm()->CodUsuario().toInt(), cod);
        use();
    };

    signIn(1, [&] {
        // First CSV: no kept folder yet, so it starts in Documents. A PDF then starts in Documents
        // too, because each kind keeps its own folder.
        QCOMPARE(startOf("CSV", sheets + "/contas.CSV"), docs);
        QCOMPARE(startOf("PDF", reports + "/balancete.PDF"), docs);
        // The second CSV starts in planilhas, where the first CSV was saved. The two OFX calls
        // show the same for opening: Documents first, then relatorios.
        QCOMPARE(startOf("CSV", sheets + "/outra.CSV"), sheets);
        QCOMPARE(startOf("OFX", reports + "/extrato.ofx"), docs);
        QCOMPARE(startOf("OFX", reports + "/extrato.ofx"), reports);
    });
    signIn(2, [&] {
        // User 2 does not inherit user 1's folders, so both kinds start in Documents.
        QCOMPARE(startOf("CSV", reports + "/dela.CSV"), docs);
        QCOMPARE(startOf("PDF", sheets + "/dela.PDF"), docs);
    });
    signIn(1, [&] {
        // After signing in again, user 1's PDF, CSV and OFX each start where that kind was last
        // used in the earlier run.
        QCOMPARE(startOf("PDF", reports + "/de novo.PDF"), reports);
        QCOMPARE(startOf("CSV", sheets + "/de novo.CSV"), sheets);
        QCOMPARE(startOf("OFX", reports + "/extrato.ofx"), reports);
        // A kept folder that is gone, and then no documents folder either.
        QVERIFY(QDir(sheets).removeRecursively());
        // The kept planilhas folder no longer exists, so the CSV dialog falls back to Documents.
        QCOMPARE(startOf("CSV", reports + "/sem planilhas.CSV"), docs);
        QVERIFY(QDir(docs).removeRecursively());
        // RTF has no kept folder and Documents is gone, so the dialog starts in the home folder.
        QCOMPARE(startOf("RTF", reports + "/texto.RTF"), home);
    });
    // User 2's last CSV was saved in relatorios during the earlier run, and that is where the
    // dialog starts now.
    signIn(2, [&] { QCOMPARE(startOf("CSV", home + "/dela.CSV"), reports); });
}

void SignInTest::closingTheDialogEndsTheProgram()
{
    // With the dialog closed, start returns false, terminated is emitted once, no user table is
    // opened, and the title carries no user.
    atNextDialog([](QWidget *d) { d->findChild<QPushButton *>("BtFechar")->click(); });
    app::Quorvila q(options());
    QSignalSpy ended(&q, &app::Quorvila::terminated);
    QVERIFY(!start(q));
    QCOMPARE(ended.count(), 1);
    QVERIFY(!q.dm()->tbFin().isActive());
    QCOMPARE(q.mainWindow()->windowTitle(), QString("Quorvila :: Finanças Pessoais"));
}

void SignInTest::userWithoutTablesGetsTheDialogAgain()
{
    addUser(3, "Sem Tabelas", {}, false);
    atNextDialog([](QWidget *d) {
        signInAs(d, 3, {});
        // The second wait is queued from inside the first handler. It answers the dialog shown
        // again after the failed sign-in, this time as 0001.
        atNextDialog([](QWidget *again) { signInAs(again, 1, {}); });
    });
    app::Quorvila q(options());
    QVERIFY(start(q));
    QVERIFY(m_messages.contains("Erro ao inicializar usuário!"));
    QCOMPARE(q.dm()->CodUsuario(), QString("0001"));
}

void SignInTest::switchingUserAndCancellingEnds()
{
    addUser(2, "Maria", {});
    atNextDialog([](QWidget *d) { signInAs(d, 1, {}); });
    app::Quorvila q(options());
    QVERIFY(start(q));
    atNextDialog([](QWidget *d) { signInAs(d, 2, {}); });
    // The action shows the sign-in dialog again, and the title then names the new user.
    q.mainWindow()->ActionChangeUser->trigger();
    QCOMPARE(q.mainWindow()->windowTitle(),
             QString("Quorvila :: Finanças Pessoais  [0002  Maria]"));
    // The spy is made before the second switch, so the single count it sees comes from closing
    // that dialog.
    QSignalSpy ended(&q, &app::Quorvila::terminated);
    atNextDialog([](QWidget *d) { d->findChild<QPushButton *>("BtFechar")->click(); });
    q.mainWindow()->ActionChangeUser->trigger();
    QCOMPARE(ended.count(), 1);
}

// One row of the preferences form. The defaults make a valid form, and each failing row changes a
// single field.
struct PrefsCase
{
    QString nome = "Ana";
    bool senha = true;
    QString pass = "abcd12", retype = "abcd12";
    QString fechadoAte, proxDias = "5";
};
Q_DECLARE_METATYPE(PrefsCase)

void SignInTest::preferencesSaveChecks_data()
{
    QTest::addColumn<PrefsCase>("c");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    PrefsCase c;
    QTest::newRow("valid form saves") << c << QString() << QString();
    // c is reset to the defaults before each change, so every row fails for one reason only.
    c = {};
    c.nome = "";
    QTest::newRow("empty name") << c << "O \"Nome do Usuário\"\r\ndeve ser preenchido!"
                                << "DBEditNome";
    c = {};
    c.pass = c.retype = "abc";
    QTest::newRow("short password")
        << c << "A Senha deve ter pelo\r\nmenos 4 caracteres. Verifique!"
        << "DBEditSenha";
    c = {};
    c.retype = "abcd13";
    QTest::newRow("retype mismatch")
        << c << "A Redigitação da Senha não\r\nconfere com a Senha. Verifique!"
        << "EditSenha";
    c = {};
    c.fechadoAte = "31/02/2024";
    QTest::newRow("invalid closing date") << c << "Data '31/02/2024' inválida. Verifique!"
                                          << "EditFechadoAte";
    c = {};
    c.proxDias = "1,5";
    QTest::newRow("days not a number") << c << "'1,5' não é um valor inteiro válido. Verifique!"
                                       << "EditProxDias";
}

void SignInTest::preferencesSaveChecks()
{
    QFETCH(PrefsCase, c);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    data::TDM dm;
    // The form is opened directly on the data module for user 0001, without starting the program.
    dm.DataModuleCreate(m_dir->path() + "/Dados");
    dm.openSharedTables();
    dm.pointUserTables("0001");
    users::TFormUser dlg(dm, 1);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Each field is cleared and then typed into key by key, as a user would do it.
    const auto set = [&](const char *name, const QString &t) {
        auto *e = dlg.findChild<QLineEdit *>(name);
        e->clear();
        QTest::keyClicks(e, t);
    };
    set("DBEditNome", c.nome);
    auto *check = dlg.findChild<QCheckBox *>("CheckSenha");
    // The box is clicked only when its state differs, so it ends as c.senha asks whatever its
    // starting state.
    if (check->isChecked() != c.senha)
        check->click();
    set("DBEditSenha", c.pass);
    set("EditSenha", c.retype);
    set("EditFechadoAte", c.fechadoAte);
    set("EditProxDias", c.proxDias);
    // Saved with the mnemonic while the last field still has the focus.
    dlg.findChild<QLineEdit *>("EditProxDias")->setFocus();
    dlg.findChild<QPushButton *>("BtGravar")->click();
    if (message.isEmpty()) {
        QVERIFY(m_messages.isEmpty());
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dm.tbUser().asString("Nome"), c.nome);
        // The stored hash is checked against the upper-cased password, which agrees with the
        // sign-in accepting either case.
        QVERIFY(users::verifyPassword(dm.tbUser().asString("Senha"), c.pass.toUpper()));
        QCOMPARE(dm.tbUser().asInt("ProxDias"), 5);
        return;
    }
    // Only the first message is compared; a check that fails shows one message and stops the save.
    QCOMPARE(m_messages.value(0), message);
    QVERIFY(dlg.isVisible());
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    dlg.reject();
    // The row is read again from the table, so the checks see what was stored: the default name
    // and the password still off.
    dm.tbUser().refresh();
    QCOMPARE(dm.tbUser().asString("Nome"), QString("Nome do Usuário"));
    QVERIFY(!dm.tbUser().asBool("AtivarSenha"));
}

void SignInTest::preferencesKeepOrClearThePassword()
{
    addUser(2, "Maria", "Segredo1");
    data::TDM dm;
    dm.DataModuleCreate(m_dir->path() + "/Dados");
    dm.openSharedTables();
    // tbUser is placed on Maria's row, which is the row the forms below edit.
    QVERIFY(dm.tbUser().locate("Cod", 2));
    dm.pointUserTables("0002");
    // The stored form of the password, compared after a save that leaves the password field empty.
    const QString before = dm.tbUser().asString("Senha");
    {
        users::TFormUser dlg(dm, 1);
        dlg.show();
        QVERIFY(dlg.findChild<QLineEdit *>("DBEditSenha")->text().isEmpty()); // never shown back
        dlg.findChild<QPushButton *>("BtGravar")->click();
        QVERIFY(m_messages.isEmpty());
    }
    QCOMPARE(dm.tbUser().asString("Senha"), before);
    {
        users::TFormUser dlg(dm, 1);
        dlg.show();
        // Unchecking the box and saving must clear both AtivarSenha and the stored password.
        dlg.findChild<QCheckBox *>("CheckSenha")->click();
        dlg.findChild<QPushButton *>("BtGravar")->click();
    }
    QVERIFY(!dm.tbUser().asBool("AtivarSenha"));
    QVERIFY(dm.tbUser().isNull("Senha"));
    {
        // With 2 as the second argument, the form hides the first tab, shows the third, and offers
        // Fechar instead of Gravar.
        users::TFormUser dlg(dm, 2);
        dlg.show();
        auto *pages = dlg.findChild<QTabWidget *>("PageControl1");
        QVERIFY(!pages->isTabVisible(0));
        QVERIFY(pages->isTabVisible(2));
        QVERIFY(dlg.findChild<QPushButton *>("BtFechar")->isVisible());
        QVERIFY(!dlg.findChild<QPushButton *>("BtGravar")->isVisible());
    }
}

// The platform styles mask with a bullet; the program's password fields show "*", also while a
// field is disabled and painted with its style sheet.
void SignInTest::passwordFieldsShowAsterisks_data()
{
    QTest::addColumn<int>("mode"); // 0: sign-in dialog, 1: preferences
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("cod");
    QTest::newRow("sign-in, user with password") << 0 << "EditSenha" << 2;
    // User 0001 has no password, so this covers the disabled field.
    QTest::newRow("sign-in, field disabled") << 0 << "EditSenha" << 1;
    QTest::newRow("preferences, password") << 1 << "DBEditSenha" << 2;
    QTest::newRow("preferences, retype") << 1 << "EditSenha" << 2;
}

void SignInTest::passwordFieldsShowAsterisks()
{
    QFETCH(int, mode);
    QFETCH(QString, field);
    QFETCH(int, cod);
    addUser(2, "Maria", "Segredo1");
    data::TDM dm;
    dm.DataModuleCreate(m_dir->path() + "/Dados");
    dm.openSharedTables();
    std::unique_ptr<QDialog> dlg;
    if (mode == 0) {
        dlg = std::make_unique<users::TFormUserSel>(dm);
        dlg->show();
        auto *look = dlg->findChild<QComboBox *>("DBLook");
        look->setCurrentIndex(look->findData(cod));
        Q_EMIT look->activated(look->currentIndex());
    } else {
        QVERIFY(dm.tbUser().locate("Cod", cod));
        dm.pointUserTables(data::catalogue::codUsuario(cod));
        dlg = std::make_unique<users::TFormUser>(dm, 1);
        dlg->show();
    }
    auto *edit = dlg->findChild<QLineEdit *>(field);
    QVERIFY(edit);
    QCOMPARE(edit->echoMode(), QLineEdit::Password);
    edit->setText("abc1");
    // Four characters must show as four asterisks.
    QCOMPARE(edit->displayText(), QString("****"));
    // The style hint confirms that the field's own style supplies '*', not only its displayed
    // text.
    QCOMPARE(edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, edit),
             int('*'));
    dlg->reject();
}

// A name as long as the user table allows (50 characters) fits the drop-down list, is shown
// whole beside the box, and leaves the password field as wide as with a short name. Before, the
// list stayed 275 pixels wide and cut the item, and the bold name squeezed the password field.
void SignInTest::longNameFitsTheSignInBox()
{
    // The password field's width with only user 0001 listed: the width the long name must not
    // shrink.
    int shortFieldWidth = 0;
    {
        data::TDM dm;
        dm.DataModuleCreate(m_dir->path() + "/Dados");
        dm.openSharedTables();
        users::TFormUserSel sel(dm);
        sel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sel));
        shortFieldWidth = sel.findChild<QLineEdit *>("EditSenha")->width();
        sel.findChild<QPushButton *>("BtFechar")->click();
    }
    const QString longName = "MARIA APARECIDA DE OLIVEIRA WANDERLEY MONTEIRO SAA";
    QCOMPARE(longName.size(), 50);
    addUser(2, longName, {});
    data::TDM dm;
    dm.DataModuleCreate(m_dir->path() + "/Dados");
    dm.openSharedTables();
    users::TFormUserSel sel(dm);
    sel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sel));
    auto *look = sel.findChild<QComboBox *>("DBLook");
    look->setCurrentIndex(look->findData(2));
    Q_EMIT look->activated(look->currentIndex());
    QVERIFY(sel.findChild<QLineEdit *>("EditSenha")->width() >= shortFieldWidth);
    auto *name = sel.findChild<QLabel *>("LabelUser");
    QCOMPARE(name->text(), longName);
    // The label's contents rectangle must be wide enough for the whole name in the label's own
    // font.
    QVERIFY(QFontMetrics(name->font()).horizontalAdvance(longName) <= name->contentsRect().width());

    look->showPopup();
    QAbstractItemView *list = look->view();
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    const QFontMetrics fm(list->font());
    // Room for the focus frame's horizontal margin plus one pixel, on each side of an item's text.
    const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    // Every item is checked, including 0001, so no entry of the list is cut.
    for (int row = 0; row < look->count(); ++row) {
        const QString text = look->itemText(row);
        QVERIFY2(fm.horizontalAdvance(text) + margins <= list->viewport()->width(),
                 qPrintable(text));
    }
    look->hidePopup();
    sel.findChild<QPushButton *>("BtFechar")->click();
}

// A user's name is the user's own text: shown as typed, never read as markup.
void SignInTest::userNameIsShownAsTyped()
{
    addUser(2, "<i>Ana</i> Paula", {});
    data::TDM dm;
    dm.DataModuleCreate(m_dir->path() + "/Dados");
    dm.openSharedTables();
    users::TFormUserSel sel(dm);
    sel.show();
    auto *look = sel.findChild<QComboBox *>("DBLook");
    look->setCurrentIndex(look->findData(2));
    Q_EMIT look->activated(look->currentIndex());
    auto *name = sel.findChild<QLabel *>("LabelUser");
    QCOMPARE(name->text(), QString("<i>Ana</i> Paula"));
    // The label holds the tags as typed and is set to plain text, so the tags are shown as
    // characters, not applied.
    QCOMPARE(name->textFormat(), Qt::PlainText);
    sel.findChild<QPushButton *>("BtFechar")->click();
}

int main(int argc, char **argv)
{
    // The program's own application object is created before the test object, so every dialog the
    // tests open has one to run under.
    base::Application a(argc, argv);
    SignInTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_signin.moc"
