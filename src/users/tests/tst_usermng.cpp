// The user-management screen, its editor and the progress window, driven through their
// controls over an installation in a temporary folder.
#include <base/mensagem.h>
#include <data/UDM.h>
#include <data/filebatch.h>
#include <data/newuserdata.h>
#include <testsupport/modaldriver.h>
#include <users/UUser.h>
#include <users/UUserFiles.h>
#include <users/UUserMng.h>
#include <users/UUserMngEdit.h>
#include <users/backup.h>
#include <users/password.h>
#include <users/usermng.h>

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <testsupport/installation.h>

using base::MsgButton;
using testsupport::whenModal;

namespace {

// An existing user edited through "Editar": what is done in the editor, and the row stored
// afterwards. User 0002 "Pedro" (password "senha1", no administrator right) exists before each
// case; user 0001 is the one signed in.
struct UserEditCase
{
    // Code of the user the editor is opened on: 2 is "Pedro", made before each case, and 1 is the
    // signed-in user.
    int cod = 2;
    QString nome;             // typed over the name; empty leaves it as it is
    bool clickSenha = false;  // clicks "Ativar Senha"
    QString senha, redigitar; // typed into the two password fields
    bool clickAdmin = false;  // clicks the administrator box
    // Object name of the editor button clicked last, "BtOk" to store or "BtCancel" to drop what
    // was typed.
    const char *button = "BtOk";
    // The stored row afterwards.
    QString nomeAfter = "Pedro";
    bool ativarAfter = true;
    QString passwordAfter = "senha1"; // what the stored password answers to; empty: none stored
    bool adminAfter = false;
};

} // namespace

// Registering the struct as a metatype lets QTest::addColumn<UserEditCase> and QFETCH carry whole
// cases as one column.
Q_DECLARE_METATYPE(UserEditCase)

class UserMngTest : public QObject
{
    Q_OBJECT
    std::optional<testsupport::ModalWaits> m_modals; // the running test's dialog waits

private Q_SLOTS:
    // Every case gets its own temporary installation with the first user signed in, a message
    // responder that records each text, and a shown management screen.
    void init();
    // Undoes init in reverse: the screen, built over *m_dm, goes before the data module, and the
    // responder is removed before the dialog waits are checked.
    void cleanup();
    void creatingAUserAsksThenMakesItsFiles();
    void editorRefusesWithFocusOnTheField_data();
    void editorRefusesWithFocusOnTheField();
    void editingAUserStoresTheEditorsValues_data();
    void editingAUserStoresTheEditorsValues();
    void signedInUserCannotBeDeletedOthersCan();
    void orderByNameIsKept();
    void generalBackupAndRestoreThroughTheButtons();
    void userFilesPageBacksUpRestoresAndReindexes();

private:
    // Clicks a button of the management screen found by its object name; buttons that open a modal
    // editor must have their wait armed first.
    void click(const char *name) { m_screen->findChild<QPushButton *>(name)->click(); }
    // Arms a wait for the next user editor, runs fill on it, then presses Ok; an editor that is
    // still visible after Ok refused the input and is cancelled so the click that opened it can
    // return.
    void fillEditor(std::function<void(QWidget *)> fill);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<data::TDM> m_dm;
    std::unique_ptr<users::TFormUserMng> m_screen;
    // Every text handed to the responder, in order, so a case can check questions and notices by
    // position.
    QStringList m_messages;
    // Answer given to questions (any kind other than 0); plain notices of kind 0 always get Ok.
    MsgButton m_answer = MsgButton::Yes;
};

void UserMngTest::init()
{
    m_modals.emplace();
    m_dir = std::make_unique<QTemporaryDir>();
    m_dm = std::make_unique<data::TDM>();
    // Data go into a "Dados" folder under the temporary folder, which is also passed as the second
    // folder.
    m_dm->DataModuleCreate(m_dir->path() + "/Dados", m_dir->path());
    // The data folder is created here so the files of the first run have a place to go.
    QDir().mkpath(m_dm->DirDados());
    data::installFirstRun(m_dm->db(), QDate(2026, 12, 10));
    testsupport::signInFirstUser(*m_dm);
    m_messages.clear();
    m_answer = MsgButton::Yes;
    // Kind 0 is answered with Ok, every other kind with m_answer, so a case turns a confirmation
    // down by setting m_answer to No before clicking.
    base::setMensagemResponder([this](const QString &t, int kind) {
        m_messages << t;
        return kind == 0 ? MsgButton::Ok : m_answer;
    });
    // Built after the responder is in place, so any message raised while the screen opens is
    // recorded too.
    m_screen = std::make_unique<users::TFormUserMng>(*m_dm);
    m_screen->show();
}

void UserMngTest::cleanup()
{
    m_screen.reset();
    m_dm.reset();
    base::setMensagemResponder(nullptr);
    m_modals.reset(); // fails the test for a dialog that never came
}

void UserMngTest::fillEditor(std::function<void(QWidget *)> fill)
{
    // The wait must exist before the click, because the editor runs modally inside that click and
    // the callback is what drives it.
    whenModal<users::TFormUserMngEdit>([fill](users::TFormUserMngEdit *d) {
        fill(d);
        d->findChild<QPushButton *>("BtOk")->click();
        if (d->isVisible())
            d->findChild<QPushButton *>("BtCancel")->click();
    });
}

void UserMngTest::creatingAUserAsksThenMakesItsFiles()
{
    fillEditor([](QWidget *d) {
        QCOMPARE(d->windowTitle(), QString("Criar Novo Usuário"));
        // The editor proposes the next free code; with only user 0001 installed that is 0002.
        QCOMPARE(d->findChild<QLineEdit *>("DBEdit8")->text(), QString("0002"));
        QTest::keyClicks(d->findChild<QLineEdit *>("DBEditNome"), "Maria");
    });
    // Message 0 is the confirmation question with the new code and name, message 1 the notice that
    // follows the Yes answer.
    click("BtNovo");
    QVERIFY(m_messages.value(0).startsWith("Você tem certeza que deseja criar o usuário\r\n\r\n"
                                           "[0002 Maria]"));
    // The command that signs the new user in sits in the "Usuários" menu; the message once
    // sent the user to a menu "Arquivo" that does not exist.
    QCOMPARE(m_messages.value(1),
             QString("Novo usuário criado com sucesso.\r\n\r\nPara acessar o sistema com este "
                     "usuário,\r\nclique no menu Usuários/Alternar Usuário\r\ne selecione o novo "
                     "usuário!"));
    // The new user's files and row exist once the notice has been shown.
    QVERIFY(QFile::exists(m_dm->db().pathOf("Tb0002Fin.DB")));
    QVERIFY(m_dm->tbUser().locate("Cod", 2));

    // Answering No makes nothing.
    m_messages.clear();
    // With 0002 now taken, this attempt would make 0003; the No answer must leave no 0003 files
    // behind.
    m_answer = MsgButton::No;
    fillEditor(
        [](QWidget *d) { QTest::keyClicks(d->findChild<QLineEdit *>("DBEditNome"), "Jose"); });
    click("BtNovo");
    QCOMPARE(m_messages.value(1), QString("Usuário não foi criado!"));
    QVERIFY(!QFile::exists(m_dm->db().pathOf("Tb0003Fin.DB")));
}

// Each row gives what is typed and the object name of the field that must hold focus after Ok is
// refused.
void UserMngTest::editorRefusesWithFocusOnTheField_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("redigitar");
    QTest::addColumn<QString>("focus");
    QTest::newRow("empty name") << ""
                                << ""
                                << ""
                                << "DBEditNome";
    // A three-letter password is refused, with focus on the first password field.
    QTest::newRow("three letters") << "Ana"
                                   << "abc"
                                   << "abc"
                                   << "DBEditSenha";
    // A retype that differs puts focus on the retype field, not on the password.
    QTest::newRow("retype differs") << "Ana"
                                    << "abcd"
                                    << "abce"
                                    << "EditSenha";
}

void UserMngTest::editorRefusesWithFocusOnTheField()
{
    QFETCH(QString, nome);
    QFETCH(QString, senha);
    QFETCH(QString, redigitar);
    QFETCH(QString, focus);
    QString focused;
    // Set inside the callback, checked after the click has returned.
    bool active = false;
    whenModal<users::TFormUserMngEdit>([&](users::TFormUserMngEdit *d) {
        // The application's focus widget is the active window's: read before the editor was
        // active, it was empty now and then.
        active = QTest::qWaitForWindowActive(d);
        QTest::keyClicks(d->findChild<QLineEdit *>("DBEditNome"), nome);
        // Only rows with a password tick "Ativar Senha" and fill both fields; the empty-name row
        // leaves them alone.
        if (!senha.isEmpty()) {
            d->findChild<QCheckBox *>("CheckSenha")->click();
            QTest::keyClicks(d->findChild<QLineEdit *>("DBEditSenha"), senha);
            QTest::keyClicks(d->findChild<QLineEdit *>("EditSenha"), redigitar);
        }
        d->findChild<QPushButton *>("BtOk")->click();
        // Read right after the refused Ok, while the editor is still open and active.
        focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "";
        QVERIFY(d->isVisible());
        // Cancel closes the editor, so the click on "BtNovo" returns.
        d->findChild<QPushButton *>("BtCancel")->click();
    });
    click("BtNovo");
    QVERIFY(active);
    QCOMPARE(focused, focus);
    // One message and no more: after the refusal no creation question is asked.
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(!QFile::exists(m_dm->db().pathOf("Tb0002Fin.DB")));
}

void UserMngTest::editingAUserStoresTheEditorsValues_data()
{
    QTest::addColumn<UserEditCase>("c");
    // Each row spells what differs from the default case.
    const auto row = [](const char *name, const std::function<void(UserEditCase &)> &differs) {
        UserEditCase c;
        differs(c);
        QTest::newRow(name) << c;
    };
    row("name changed, password kept", [](UserEditCase &c) {
        c.nome = "Pedro Alves";
        c.nomeAfter = "Pedro Alves";
    });
    // The retype is accepted although its case differs; the stored password answers to "nova12".
    row("new password retyped in capitals", [](UserEditCase &c) {
        c.senha = "nova12";
        c.redigitar = "NOVA12";
        c.passwordAfter = "nova12";
    });
    // Pedro's "Ativar Senha" starts ticked, so one click unticks it, and no password may be
    // stored.
    row("Ativar Senha unticked empties the password", [](UserEditCase &c) {
        c.clickSenha = true;
        c.ativarAfter = false;
        c.passwordAfter.clear();
    });
    row("administrator right given", [](UserEditCase &c) {
        c.clickAdmin = true;
        c.adminAfter = true;
    });
    // The administrator box is disabled for the signed-in user, so the click leaves the right as
    // it was and only the name changes.
    row("signed-in user keeps the own administrator right", [](UserEditCase &c) {
        c.cod = 1;
        c.nome = "Ana";
        c.clickAdmin = true;
        c.nomeAfter = "Ana";
        c.ativarAfter = false;
        c.passwordAfter.clear();
        c.adminAfter = true;
    });
    // Every control is changed before Cancel, so anything that leaked would show in the stored row
    // or the change counter.
    row("Cancel changes nothing", [](UserEditCase &c) {
        c.nome = "Outro Nome";
        c.clickSenha = true;
        c.clickAdmin = true;
        c.button = "BtCancel";
    });
}

void UserMngTest::editingAUserStoresTheEditorsValues()
{
    QFETCH(UserEditCase, c);
    // Pedro is created directly, not through the editor, so each case starts from the same stored
    // row.
    users::createUser(*m_dm, 2, {"Pedro", true, "senha1", "senha1", false}, QString(), {});
    const bool signedIn = c.cod == 1; // "Nome do Usuário", an administrator without password
    // Makes the case's user the current row, the one "BtEditar" opens the editor on.
    QVERIFY(m_dm->tbUser().locate("Cod", c.cod));
    // Snapshot of the database's change counter, compared after a Cancel.
    const qint64 changes = m_dm->db().changeCounter();
    QStringList shown;
    bool adminEnabled = false;
    // QPointer turns null if the wait's timer is gone; the guard below deletes a timer still
    // pending, so it cannot fire into a later case.
    QPointer<QTimer> waiting = whenModal<users::TFormUserMngEdit>([&](users::TFormUserMngEdit *d) {
        const auto *code = d->findChild<QLineEdit *>("DBEdit8");
        auto *nome = d->findChild<QLineEdit *>("DBEditNome");
        auto *senha = d->findChild<QLineEdit *>("DBEditSenha");
        auto *redigitar = d->findChild<QLineEdit *>("EditSenha");
        auto *admin = d->findChild<QCheckBox *>("DBCheckAdmin");
        // Records the editor as it first appeared, before anything is typed: both password fields
        // joined must be empty, because a stored password is never shown.
        shown << d->windowTitle() << d->findChild<QPushButton *>("BtOk")->text() << code->text()
              << nome->text() << senha->text() + redigitar->text()
              << (d->findChild<QCheckBox *>("CheckSenha")->isChecked() ? "ticked" : "unticked")
              << (d->findChild<QGroupBox *>("RadioCta")->isVisible() ? "sources" : "");
        adminEnabled = admin->isEnabled();
        // Selecting the name first makes the typed name replace the old one instead of being
        // appended.
        if (!c.nome.isEmpty()) {
            nome->selectAll();
            QTest::keyClicks(nome, c.nome);
        }
        if (c.clickSenha)
            d->findChild<QCheckBox *>("CheckSenha")->click();
        // Typing an empty string sends no keys, so cases without a password leave the fields
        // empty.
        QTest::keyClicks(senha, c.senha);
        QTest::keyClicks(redigitar, c.redigitar);
        if (c.clickAdmin)
            admin->click();
        d->findChild<QPushButton *>(c.button)->click();
    });
    const auto disarm = qScopeGuard([&] { delete waiting; });
    click("BtEditar");
    // A timer still running means the editor never opened.
    QVERIFY2(!waiting || !waiting->isActive(), "the editor did not open");
    // Editing produces no message, neither on Ok nor on Cancel.
    QCOMPARE(m_messages, QStringList());

    // The editor opened on the row, never showing the stored password.
    const QString cod = signedIn ? "0001" : "0002";
    QCOMPARE(shown,
             (QStringList{"Editar Usuário", "&Gravar", cod, signedIn ? "Nome do Usuário" : "Pedro",
                          "", signedIn ? "unticked" : "ticked", ""}));
    // The administrator box is enabled for every user except the signed-in one.
    QCOMPARE(adminEnabled, !signedIn);

    // The row as stored on disk.
    const auto stored = [&](const char *field) {
        return m_dm->db().scalar(
            QString("SELECT %1 FROM %2 WHERE Cod = ?").arg(field, m_dm->tbUser().sqlName()),
            {c.cod});
    };
    QCOMPARE(stored("Nome").toString(), c.nomeAfter);
    QCOMPARE(stored("AtivarSenha").toBool(), c.ativarAfter);
    QCOMPARE(stored("Admin").toBool(), c.adminAfter);
    const QVariant hash = stored("Senha");
    if (c.passwordAfter.isEmpty()) {
        // No password means a null column, not an empty string; the failing text shows what was
        // stored.
        QVERIFY2(hash.isNull(), qPrintable(hash.toString()));
    } else {
        QVERIFY(users::verifyPassword(hash.toString(), c.passwordAfter));
        // The second check makes sure the stored hash does not answer to just any word.
        QVERIFY(!users::verifyPassword(hash.toString(), "outra1"));
    }
    // Cancel must not write at all, not even the same values again.
    if (QString(c.button) == "BtCancel")
        QCOMPARE(m_dm->db().changeCounter(), changes);

    // The list shows the row as stored.
    auto *grid = m_screen->findChild<QTableView *>("DBGridUser");
    QStringList row;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (grid->model()->index(r, 0).data().toString() == cod)
            for (int col = 1; col < 4; ++col)
                row << grid->model()->index(r, col).data().toString();
    QCOMPARE(row, (QStringList{c.nomeAfter, c.ativarAfter ? "Sim" : "Não",
                               c.adminAfter ? "Sim" : "Não"}));
}

void UserMngTest::signedInUserCannotBeDeletedOthersCan()
{
    // Selects user 1, the signed-in one, as the row to delete.
    m_dm->tbUser().locate("Cod", 1);
    click("BtExcluir");
    // The refusal leaves the signed-in user's files in place.
    QVERIFY(m_messages.value(0).startsWith("Exclusão deste usuário não permitida."));
    QVERIFY(QFile::exists(m_dm->db().pathOf("Tb0001Fin.DB")));

    // A second user is made through the editor so there is one that may be deleted.
    fillEditor(
        [](QWidget *d) { QTest::keyClicks(d->findChild<QLineEdit *>("DBEditNome"), "Pedro"); });
    click("BtNovo");
    // After clearing, message 0 is the delete confirmation and message 1 the notice.
    m_messages.clear();
    QVERIFY(m_dm->tbUser().locate("Cod", 2));
    click("BtExcluir");
    QCOMPARE(m_messages.value(1), QString("Usuário [Pedro]\r\nfoi excluído com sucesso!"));
    QVERIFY(!QFile::exists(m_dm->db().pathOf("Tb0002Fin.DB")));
    QVERIFY(!m_dm->tbUser().locate("Cod", 2));
}

void UserMngTest::orderByNameIsKept()
{
    auto *grid = m_screen->findChild<QTableView *>("DBGridUser");
    // The header click is emitted directly; title 1 orders by "IdxNome" and stores 1 as
    // "UserOrder" in the configuration.
    Q_EMIT grid->horizontalHeader()->sectionClicked(1);
    QCOMPARE(m_dm->tbUser().indexName(), QString("IdxNome"));
    QCOMPARE(m_dm->tbCfg().asInt("UserOrder"), 1);
    Q_EMIT grid->horizontalHeader()->sectionClicked(3); // only the first two titles order
    QCOMPARE(m_dm->tbCfg().asInt("UserOrder"), 1);
    // Title 0 goes back to the table's unnamed order and stores 0.
    Q_EMIT grid->horizontalHeader()->sectionClicked(0);
    QCOMPARE(m_dm->tbUser().indexName(), QString());
    QCOMPARE(m_dm->tbCfg().asInt("UserOrder"), 0);
}

void UserMngTest::generalBackupAndRestoreThroughTheButtons()
{
    const QString kbf = m_dir->path() + "/copia.KBF";
    // Checks the title and proposed file name, then points the dialog at the temporary folder and
    // accepts.
    whenModal<QFileDialog>([kbf](QFileDialog *d) {
        QCOMPARE(d->windowTitle(), QString("Gravar Backup Geral no Arquivo:"));
        QVERIFY(d->selectedFiles().value(0).contains("QuorvilaBackupGeral"));
        d->selectFile(kbf);
        static_cast<QDialog *>(d)->accept();
    });
    click("BtBackup");
    // Message 0 is the question, message 1 the notice with the chosen path in native separators.
    QCOMPARE(m_messages.value(1),
             "Ok. Backup Geral gravado no arquivo\r\n" + QDir::toNativeSeparators(kbf) + "!");
    // The backup's header counts the one installed user.
    QCOMPARE(users::readBackupHeader(kbf).userCount, 1);

    m_messages.clear();
    whenModal<QFileDialog>([kbf](QFileDialog *d) {
        d->selectFile(kbf);
        static_cast<QDialog *>(d)->accept();
    });
    click("BtRestore");
    // Exactly three messages: the first describes the backup's contents, the last confirms the
    // restore.
    QCOMPARE(m_messages.size(), 3);
    QVERIFY(m_messages[0].contains("contém dados de\r\n1 usuário(s) e foi gerado em "));
    QCOMPARE(m_messages[2], QString("Backup Geral Restaurado!"));
    // After a general restore the screen hides itself with fecharTag set to 1.
    QCOMPARE(m_screen->fecharTag(), 1);
    QVERIFY(!m_screen->isVisible());
    // The user table is open again after the restore.
    QVERIFY(m_dm->tbUser().isActive());
}

void UserMngTest::userFilesPageBacksUpRestoresAndReindexes()
{
    // The management screen is dropped; this case drives the user files page alone.
    m_screen.reset();
    // User 1 is the current row whose files the page backs up.
    m_dm->tbUser().locate("Cod", 1);
    users::TFormUser page(*m_dm, 2);
    page.show();
    const QString kbf = m_dir->path() + "/usuario.KBF";
    whenModal<QFileDialog>([kbf](QFileDialog *d) {
        QCOMPARE(d->windowTitle(), QString("Gravar Backup no Arquivo:"));
        // The proposed file name carries the current user's code.
        QVERIFY(d->selectedFiles().value(0).endsWith("QuorvilaBackupDoUsuario0001.KBF"));
        d->selectFile(kbf);
        static_cast<QDialog *>(d)->accept();
    });
    page.findChild<QPushButton *>("BtBackup")->click();
    QCOMPARE(m_messages.value(0), QString("Gravar Backup dos arquivos do usuário\r\n"
                                          "[0001 Nome do Usuário]?"));
    // A user backup's header names the user's code as its kind.
    QCOMPARE(users::readBackupHeader(kbf).kind, QString("0001"));

    whenModal<QFileDialog>([kbf](QFileDialog *d) {
        d->selectFile(kbf);
        static_cast<QDialog *>(d)->accept();
    });
    page.findChild<QPushButton *>("BtRestore")->click();
    QCOMPARE(m_messages.last(), QString("Backup Restaurado!"));
    QCOMPARE(page.fecharTag(), 1);
    QVERIFY(m_dm->tbFin().isActive());
    // Restoring reopens the entries table with the five rows the backup held.
    QCOMPARE(m_dm->tbFin().recordCount(), 5);

    // Reindexing leaves the entries table open afterwards.
    page.findChild<QPushButton *>("BtReindex")->click();
    QCOMPARE(m_messages.last(), QString("Ok. Reindexação realizada!"));
    QVERIFY(m_dm->tbFin().isActive());
}

QTEST_MAIN(UserMngTest)
#include "tst_usermng.moc"
