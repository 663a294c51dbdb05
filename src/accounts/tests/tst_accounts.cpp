// The chart and history screens driven as a user drives them: the editors' checks with their
// messages and the field that gets the focus (saving by mnemonic, by click and by leaving the
// field), renumbering and deleting from the chart screen, the two look-up pop-ups' Tag and
// current record, and the exchange and CSV commands with their dialogs and messages.
#include <accounts/UCta.h>
#include <accounts/UCtaEdit.h>
#include <accounts/UCtaView.h>
#include <accounts/UHsto.h>
#include <accounts/UHstoEdit.h>
#include <accounts/UHstoView.h>
#include <accounts/chartfile.h>
#include <accounts/chartstore.h>
#include <accounts/historyfile.h>
#include <accounts/historystore.h>

#include <base/application.h>
#include <base/mensagem.h>

#include <data/UDM.h>
#include <data/newuserdata.h>

#include <reports/optionsdialog.h>
#include <reports/previewwindow.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <testsupport/installation.h>
#include <testsupport/modaldriver.h>
#include <testsupport/typing.h>

#include <functional>
#include <memory>
#include <optional>

using namespace accounts;
using base::MsgButton;

using testsupport::whenModal;

namespace {

// Waits until `w` is the active window, so that keys and focus go to it.
bool activate(QWidget *w)
{
    // Asks for activation, then spins the event loop until the application reports `w` as its
    // active window. The result is false if that does not happen within qWaitFor's default wait.
    // Callers wrap it in QVERIFY, so a window that never comes forward stops the test instead of
    // letting keys and focus land elsewhere.
    w->activateWindow();
    return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; });
}

// Looks `name` up among all descendants of `parent`. A missing child yields null after a warning
// that names it, so a renamed widget shows up in the log next to whatever the test does with the
// null.
template <class T> T *child(QWidget *parent, const QString &name)
{
    T *w = parent->findChild<T *>(name);
    if (!w)
        qWarning("no child %s", qPrintable(name));
    return w;
}

QPushButton *buttonOf(QWidget *parent, const QString &name)
{
    // Shorthand for the many button look-ups; it has the same null-and-warning behaviour as child.
    return child<QPushButton>(parent, name);
}

// Replaces a field's text the way typing does (so the record follows), with the focus in it.
void typeInto(QLineEdit *e, const QString &text)
{
    // Focus comes first so that the keys go to this field. selectAll makes the typing replace the
    // old text, not add to it.
    e->setFocus();
    e->selectAll();
    // keyClicks with an empty string sends no key at all, so a single Backspace on the selection
    // is what empties the field and makes the record follow.
    if (text.isEmpty())
        QTest::keyClick(e, Qt::Key_Backspace);
    else
        QTest::keyClicks(e, text);
}

QString focusName()
{
    // Returns the object name of the widget with the keyboard focus, or an empty string when no
    // widget has it.
    QWidget *w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

QString gridCode(QTableView *grid)
{
    // Reads column 0 of the current row, which holds the code in both screens' grids. With no
    // current index the result is an empty string, which no expected code equals.
    const QModelIndex i = grid->currentIndex();
    return i.isValid() ? grid->model()->index(i.row(), 0).data().toString() : QString();
}

bool selectCode(QTableView *grid, const QString &code)
{
    // Linear scan of column 0 for an exact text match. On a hit the match becomes the grid's
    // current index; on a miss the grid is left alone and false is returned for the caller's
    // QVERIFY.
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (grid->model()->index(r, 0).data().toString() == code) {
            grid->setCurrentIndex(grid->model()->index(r, 0));
            return true;
        }
    return false;
}

// The refusal text the income tab's code check shows. Several editor rows expect exactly this
// string, with its CRLF breaks and quoted formats.
const QString kFormIncome =
    "Código de Conta Inválido.\r\nDigite o código de conta correto!\r\n(Formato deve ser "
    "\"1.xx\" ou \"1.xx.xx\")!";

// Three ways of finishing an edit. Mnemonic sends Alt+G to the focused field, Click presses BtOk
// with the mouse, and LeavingTheCode presses Tab so that the code field's own check runs on
// leaving it.
enum class SaveBy { Mnemonic, Click, LeavingTheCode };

struct EditorCase
{
    // Index into the PageCta tabs. The rows use 0 with codes "0.", 1 with codes "1." and 2 with
    // codes "2.".
    int tab = 0;
    QString account;                         // empty: a new account
    // Only the fields that hold a value are typed. The last one typed keeps the focus, and it is
    // to that field that the save key goes.
    std::optional<QString> descr, red, code; // typed in this order
    SaveBy action = SaveBy::Mnemonic;
    // The messages expected in order. When it is empty, the save must succeed and the editor
    // close.
    QStringList messages;
    QString focus; // the field with the focus afterwards, while the editor stays open
};

// How the user answers a save or open dialog. Replace and Keep choose a file that exists and
// answer the dialog's overwrite question; Vanish chooses a file whose folder (or, when opening,
// the file itself) is gone before the command reaches it.
enum class AtDialog { Choose, Replace, Keep, Cancel, Vanish };

// The file an import reads: as the program writes it, with one byte changed, with another format
// version, or the starting rows in a file written from the layout by hand (read into an empty
// table).
enum class ImportFile { Good, Changed, OtherVersion, HandWritten };

// What a file dialog showed.
struct DialogSeen
{
    // Filled in by the dialog handler, which runs inside the dialog's own loop, and read by the
    // test after the command returns. The defaults mean the dialog never appeared.
    bool shown = false;
    QString title;
    QStringList filters;
    QString suffix;
    QString proposed;
    bool saving = false;
    QString overwriteQuestion;
};

// The sum over the first n bytes of position x byte value, zero-filled to ten digits.
QByteArray checkDigits(const QByteArray &line, int n)
{
    // Positions count from 1 and bytes are read as unsigned, so bytes above 127 add positive
    // amounts. For "AB" with n = 2 the sum is 1·65 + 2·66 = 197, which gives "0000000197".
    qint64 sum = 0;
    for (int p = 1; p <= n; ++p)
        sum += p * qint64(uchar(line[p - 1]));
    return QByteArray::number(sum).rightJustified(10, '0');
}

QByteArray fixtureBytes(const QString &name)
{
    // Fixtures come from the directory compiled in as ACCOUNTS_FIXTURE_DIR. When the file cannot
    // be opened a warning names it and readAll gives empty bytes, so the comparison that uses them
    // fails visibly.
    QFile f(QStringLiteral(ACCOUNTS_FIXTURE_DIR) + '/' + name);
    if (!f.open(QIODevice::ReadOnly))
        qWarning("no fixture %s", qPrintable(name));
    return f.readAll();
}

QByteArray fileBytes(const QString &path)
{
    // A missing file reads as the text "(no file)". A QCOMPARE against it then prints something
    // readable instead of an empty array.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no file)");
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    // QVERIFY and QCOMPARE inside this void helper return only from the helper. The failure is
    // still recorded, but the caller carries on.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// An exchange file against its fixture: the record lines byte for byte; the trailer, whose first
// half is random, by its rules: 36 bytes, the two halves adding up to the weighted sum of the
// record numbers (weights firstWeight, ..., lastWeight, then firstWeight again), version 0001
// and its line check.
void compareExchangeFile(const QByteArray &got, const QByteArray &expected, int firstWeight,
                         int lastWeight)
{
    // The file must end with CRLF. Splitting on '\n' then leaves an empty last element, which is
    // why both lists drop one element before the trailer is taken.
    QVERIFY(got.endsWith("\r\n"));
    QList<QByteArray> lines = got.split('\n'), wanted = expected.split('\n');
    QCOMPARE(lines.size(), wanted.size());
    lines.removeLast();
    // chopped(1) strips the trailer's '\r'. The record lines keep theirs, and they are compared
    // byte for byte with the fixture's lines, which also keep it.
    const QByteArray trailer = lines.takeLast().chopped(1);
    // The expected side drops its empty tail and its own trailer, since that trailer's first half
    // is random and cannot match.
    wanted.removeLast();
    wanted.removeLast();
    QCOMPARE(lines, wanted);
    qint64 s = 0;
    for (qsizetype i = 0; i < lines.size(); ++i)
        s += (firstWeight + i % (lastWeight - firstWeight + 1)) * lines[i].left(6).toLongLong();
    // Trailer layout: bytes 0–9 and 10–19 are two numbers summing to the weighted total, bytes
    // 20–25 are "000100" with the version 0001 in the first four, and bytes 26–35 are checkDigits
    // over the first 26 bytes.
    QCOMPARE(trailer.size(), 36);
    QCOMPARE(trailer.left(10).toLongLong() + trailer.mid(10, 10).toLongLong(), s);
    QCOMPARE(trailer.mid(20, 6), QByteArray("000100"));
    QCOMPARE(trailer.mid(26), checkDigits(trailer, 26));
}

// The save commands of the two screens: the chart's export, the histories' export and the
// histories' CSV listing.
struct SaveCommand
{
    // Picks the screen. True drives the chart through runChart; false drives the histories screen.
    bool chart = false;
    QString button;
    QString title; // empty: not compared
    QStringList filters;
    QString suffix;
    QString proposed;
    QString fixture;
    // A zero firstWeight makes saveCommands compare the written file with its fixture as whole
    // bytes. Otherwise compareExchangeFile checks the record lines and the trailer rules.
    int firstWeight = 0, lastWeight = 0; // 0: compared whole, not as an exchange file
    QString done;                        // followed by the path and "!"
    QString nothingToSave;
    QString currentBefore; // the grid's row before, and after
};

} // namespace

// These declarations let QTest::addColumn and QFETCH carry the custom row types through QVariant
// in the data-driven tests.
Q_DECLARE_METATYPE(EditorCase)
Q_DECLARE_METATYPE(AtDialog)
Q_DECLARE_METATYPE(ImportFile)
Q_DECLARE_METATYPE(MsgButton)
Q_DECLARE_METATYPE(SaveCommand)

class AccountsTest : public QObject
{
    Q_OBJECT
    std::optional<testsupport::ModalWaits> m_modals; // the running test's dialog waits

private Q_SLOTS:
    // Runs before each test function, cleanup after each one. Every test therefore starts with
    // freshly installed books in a new temporary folder and with empty message and answer logs.
    void init();
    void cleanup();
    void chartEditorChecks_data();
    void chartEditorChecks();
    void includedAccountIsCurrentAndCounted();
    void renumberingAskedAndDone();
    void renumberingDeclinedChangesNothing();
    void deletingRefusals_data();
    void deletingRefusals();
    void deletingLastAccountOfGroupStaysInGroup();
    void ctaLookupFiltersAndChooses();
    void ctaLookupTypeAheadIgnoresAccents_data();
    void ctaLookupTypeAheadIgnoresAccents();
    void ctaLookupEscapeLeavesTagZero();
    void historyEditorChecks_data();
    void historyEditorChecks();
    void historyLookupChoosesByEnterOrClick();
    void chartImportNeedsNoEntries();
    void chartImportRefusesTamperedAndTakesGood();
    void chartImportRefusesOrphaningTheBudget();
    void chartCsvThroughTheScreen();
    void saveCommands_data();
    void saveCommands();
    void saveCommandsWithoutRows_data();
    void saveCommandsWithoutRows();
    void exchangeImport_data();
    void exchangeImport();
    void historyDelete_data();
    void historyDelete();
    void printShowsThePreview_data();
    void printShowsThePreview();
    void printRefusesWithoutRows_data();
    void printRefusesWithoutRows();

private:
    // Opens the chart screen modally and runs `driver` inside its event loop, then accepts the
    // screen.
    void runChart(const std::function<void(TFormCta &)> &driver);
    // Arms a handler for the next account editor. The caller must then press the button that opens
    // it.
    void withEditor(const std::function<void(TFormCtaEdit *)> &act);
    QString fileDialogAnswer(const QString &path);
    QPointer<QTimer> playFileDialog(AtDialog how, const QString &path, DialogSeen &seen);
    void runScreen(bool chart, const std::function<void(QDialog *)> &driver);
    qint64 entriesWith(qint64 codRed);

    // Holds the data folder of the running test. It is reset after the data module in cleanup,
    // because the module's files live in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<data::TDM> m_dm;
    // Every message text the program showed, in order, whether information or question.
    QStringList m_messages;
    // The kind passed with each message, at the same index as its text. The tests expect 0 for
    // information and 2 for the confirmation questions.
    QList<int> m_kinds;
    // Consumed front first by the questions only; information messages (kind 0) never take an
    // answer.
    QList<MsgButton> m_answers; // for the questions, in order; No when none is left
    // Filled by fileDialogAnswer, one name per dialog, taken from the dialog's first selected file
    // when it opened.
    QStringList m_proposed;     // file names the file dialogs proposed
};

void AccountsTest::init()
{
    // The modal waits are created first, so every dialog handler armed during this test belongs to
    // it and is checked when cleanup resets it.
    m_modals.emplace();
    m_dir = std::make_unique<QTemporaryDir>();
    m_dm = std::make_unique<data::TDM>();
    // Builds a first-run installation in the temporary folder and signs its first user in. The
    // tests' counts (71 accounts, 23 histories) are those of these starting books.
    testsupport::installAndSignIn(*m_dm, m_dir->path());
    // Routes the data module's own messages through base::Mensagem as kind 0, so they reach the
    // responder below and are recorded alongside the screens' messages.
    m_dm->setShowMessage([](const QString &t) { base::Mensagem(t, 0); });
    m_messages.clear();
    m_kinds.clear();
    m_answers.clear();
    m_proposed.clear();
    // Stands in for every message box. For example, with m_answers {Yes}, the first question
    // returns Yes and any later question returns No.
    base::setMensagemResponder([this](const QString &t, int kind) {
        m_messages << t;
        m_kinds << kind;
        if (kind == 0)
            return MsgButton::Ok;
        return m_answers.isEmpty() ? MsgButton::No : m_answers.takeFirst();
    });
}

void AccountsTest::cleanup()
{
    // The responder captures `this`, so it is removed before anything else is torn down.
    base::setMensagemResponder(nullptr);
    // The data module closes its files before the folder holding them is deleted on the next line.
    m_dm.reset();
    m_dir.reset();
    m_modals.reset(); // fails the test for a dialog that never came
}

void AccountsTest::runChart(const std::function<void(TFormCta &)> &driver)
{
    TFormCta form(*m_dm);
    // The handler is armed before exec, because exec blocks. Inside it the form is made active so
    // that keys and focus go to it, the driver runs, and accept ends exec.
    whenModal<TFormCta>([&](TFormCta *f) {
        QVERIFY(activate(f));
        driver(*f);
        f->accept();
    });
    form.exec();
}

void AccountsTest::withEditor(const std::function<void(TFormCtaEdit *)> &act)
{
    // `act` is copied into the handler, which runs later inside the editor's modal loop. After a
    // refused save the editor is still visible, so Cancel closes it and the click that opened it
    // can return.
    whenModal<TFormCtaEdit>([act](TFormCtaEdit *e) {
        QVERIFY(activate(e));
        act(e);
        if (e->isVisible())
            buttonOf(e, "BtCancel")->click();
    });
}

QString AccountsTest::fileDialogAnswer(const QString &path)
{
    // Records the name the dialog proposed, then selects `path` and accepts. Only the first
    // selected file counts. The path is returned so a caller can use it inline.
    whenModal<QFileDialog>([this, path](QFileDialog *d) {
        m_proposed << QFileInfo(d->selectedFiles().value(0)).fileName();
        d->selectFile(path);
        static_cast<QDialog *>(d)->accept(); // QFileDialog's own accept is protected
    });
    return path;
}

qint64 AccountsTest::entriesWith(qint64 codRed)
{
    // The one parameter ?1 is bound once and used for both columns, so an entry counts once
    // whether the code is its debit, its credit or both.
    return m_dm->db()
        .scalar("SELECT count(*) FROM " + m_dm->tbFin().sqlName() +
                    " WHERE CtaDeb = ?1 OR CtaCred = ?1",
                {codRed})
        .toLongLong();
}

// ---------------------------------------------------------------- the account editor

void AccountsTest::chartEditorChecks_data()
{
    QTest::addColumn<EditorCase>("c");
    // The %1 and %2 bounds are filled per tab: 10 to 99 for cash, 201 to 299 for expenses.
    const QString range = "Código Reduzido de Conta é Inválido!\r\nDigite um código (Cod "
                          "Red>=%1 e Cod Red<=%2)!";
    EditorCase c;
    // Resetting to {} clears every field. Rows that do not reset inherit the previous row's values
    // and change only what they set.
    c = {};
    c.tab = 1;
    c.descr = "Aposentadoria";
    c.messages = QStringList{"Digite o código da Conta!"};
    c.focus = "EditCta";
    QTest::newRow("bare prefix is emptied and asked for") << c;
    c = {};
    c.tab = 1;
    c.code = "1.5";
    c.action = SaveBy::LeavingTheCode;
    c.messages = QStringList{kFormIncome};
    c.focus = "EditCta";
    QTest::newRow("one-digit title refused on leaving") << c;
    // This row and the next keep tab 1, LeavingTheCode, the income message and the EditCta focus;
    // only the code differs.
    c.code = "1.05.3";
    QTest::newRow("one-digit analytical refused on leaving") << c;
    c.code = "2.04";
    QTest::newRow("expense code on the income tab") << c;
    c = {};
    c.tab = 1;
    c.descr = "X";
    c.red = "150";
    c.code = "1.015.5";
    c.messages = QStringList{kFormIncome};
    c.focus = "EditCta";
    QTest::newRow("malformed code saved by mnemonic") << c;
    // Same row with the save made by clicking BtOk instead of Alt+G. Both ways must reach the same
    // check and the same focus.
    c.action = SaveBy::Click;
    QTest::newRow("malformed code saved by click") << c;
    c = {};
    c.tab = 0;
    c.descr = "Vale";
    c.red = "5";
    c.code = "0.01.05";
    c.messages = QStringList{range.arg(10).arg(99)};
    c.focus = "EditCodR";
    QTest::newRow("cash reduced code five") << c;
    // Inherits descr "Vale" and focus EditCodR from the cash row; only tab, reduced code, code and
    // message change.
    c.tab = 2;
    c.red = "200";
    c.code = "2.04.07";
    c.messages = QStringList{range.arg(201).arg(299)};
    QTest::newRow("expense reduced code two hundred") << c;
    // 241 is already held by 2.05.01 in the starting chart, as the renumbering tests show.
    c.red = "241";
    c.messages = QStringList{"Código Reduzido de Conta \"241\" já existe!\r\nEscolha outro "
                             "codigo reduzido para esta conta!"};
    QTest::newRow("reduced code taken") << c;
    // 2.13 has only two levels, so it is a title, and a title may not carry a reduced code at all.
    c.red = "250";
    c.code = "2.13";
    c.messages = QStringList{"Contas de Nível 1 e 2 servem para totalizar saldos\r\ne não "
                             "podem receber lançamentos, portanto\r\nnão precisam de Código "
                             "Reduzido! Delete-o!"};
    QTest::newRow("title with reduced code") << c;
    // No description is typed, so the name check is what refuses the save. Focus then goes to
    // EditDescr.
    c = {};
    c.tab = 2;
    c.red = "239";
    c.code = "2.04.07";
    c.messages = QStringList{"Nome/Descrição da Conta precisa ser preenchido!"};
    c.focus = "EditDescr";
    QTest::newRow("empty name") << c;
    // Editing 2.04, which has accounts below it (the deleting tests refuse it for the same
    // reason), and changing its code is refused.
    c = {};
    c.tab = 2;
    c.account = "2.04";
    c.code = "2.13";
    c.messages = QStringList{"Você não pode alterar o código\r\nde conta que tem subcontas!"};
    c.focus = "EditCta";
    QTest::newRow("title with accounts renamed") << c;
    // No messages are expected: the editor must close and the new description must be stored under
    // 2.05.01.
    c = {};
    c.tab = 2;
    c.account = "2.05.01";
    c.descr = "Gasolina";
    QTest::newRow("account in use renamed without renumbering") << c;
}

void AccountsTest::chartEditorChecks()
{
    // The editor handler is armed before BtNovo or BtEditar is clicked. The handler runs inside
    // the editor's modal loop, which is opened by that click.
    QFETCH(EditorCase, c);
    QStringList messages;
    // Stays "(closed)" unless the editor is still visible after the save attempt.
    QString focus = "(closed)";
    bool ran = false;
    runChart([&](TFormCta &f) {
        child<QTabWidget>(&f, "PageCta")->setCurrentIndex(c.tab);
        auto *grid = child<QTableView>(&f, "DBGridCta");
        withEditor([&](TFormCtaEdit *e) {
            ran = true;
            // Fixed typing order: description, reduced code, code. Whichever of these is typed
            // last holds the focus when the save key is sent.
            const std::pair<const std::optional<QString> *, const char *> fields[] = {
                {&c.descr, "EditDescr"}, {&c.red, "EditCodR"}, {&c.code, "EditCta"}};
            for (auto [text, name] : fields)
                if (*text)
                    typeInto(child<QLineEdit>(e, name), **text);
            // The save key goes to the focused field, because the Alt mnemonic and Tab work only
            // from inside the editor.
            QWidget *focused = QApplication::focusWidget();
            if (c.action == SaveBy::Mnemonic)
                QTest::keyClick(focused, Qt::Key_G, Qt::AltModifier);
            else if (c.action == SaveBy::Click)
                QTest::mouseClick(buttonOf(e, "BtOk"), Qt::LeftButton);
            else
                QTest::keyClick(focused, Qt::Key_Tab);
            // A snapshot taken before withEditor's Cancel, so that anything Cancel might show is
            // left out of the comparison.
            messages = m_messages;
            if (e->isVisible())
                focus = focusName();
        });
        if (c.account.isEmpty()) {
            buttonOf(&f, "BtNovo")->click();
        } else {
            // Editing needs the account to be the grid's current row before BtEditar is pressed.
            QVERIFY(selectCode(grid, c.account));
            buttonOf(&f, "BtEditar")->click();
        }
    });
    // Proves the editor opened at all. Without it, an editor that never came would pass with empty
    // messages.
    QVERIFY(ran);
    QCOMPARE(messages, c.messages);
    // A successful save expects the editor closed; any refusal expects it open with the focus on
    // the row's field.
    QCOMPARE(focus, c.messages.isEmpty() ? QString("(closed)") : c.focus);
    // findKey uses c.account. Of the rows, only the rename of 2.05.01 has no messages and a
    // description, so only it reaches this check.
    if (c.messages.isEmpty() && c.descr) {
        QVERIFY(m_dm->tbCta().findKey({c.account}));
        QCOMPARE(m_dm->tbCta().asString("Descricao"), *c.descr);
    }
}

void AccountsTest::includedAccountIsCurrentAndCounted()
{
    QString current, count, caption, title;
    runChart([&](TFormCta &f) {
        // Tab 2 is the expense tab, so the button caption and the editor title are those of
        // expenses.
        child<QTabWidget>(&f, "PageCta")->setCurrentIndex(2);
        caption = buttonOf(&f, "BtNovo")->text();
        withEditor([&](TFormCtaEdit *e) {
            title = e->windowTitle();
            // The prefix "2." stays with the caret after it: only the rest is typed.
            auto *code = child<QLineEdit>(e, "EditCta");
            // QTRY because the editor places the caret after it is shown. The code starts as "2."
            // with the caret at position 2 and nothing selected, so typing adds to the prefix.
            QTRY_COMPARE(code->cursorPosition(), 2);
            QVERIFY(!code->hasSelectedText());
            QTest::keyClicks(code, "04.07");
            typeInto(child<QLineEdit>(e, "EditCodR"), "239");
            typeInto(child<QLineEdit>(e, "EditDescr"), "Internet");
            buttonOf(e, "BtOk")->click();
        });
        // Clicked after withEditor has armed the handler. The editor runs modally inside this
        // click.
        buttonOf(&f, "BtNovo")->click();
        // Read after the editor closes. The grid must have moved to the new account.
        current = gridCode(child<QTableView>(&f, "DBGridCta"));
        count = child<QLabel>(&f, "RecNoSai")->text();
    });
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(caption, QString("Incluir Conta de Despesa"));
    QCOMPARE(title, QString("Nova Conta de Saída/Despesa"));
    QCOMPARE(current, QString("2.04.07"));
    // The expense tab starts with 47 accounts (dropping 2.19.05 in the import test leaves 46), so
    // the new one makes 48.
    QCOMPARE(count, QString("48 contas"));
    QVERIFY(m_dm->tbCta().findKey({"2.04.07"}));
    QCOMPARE(m_dm->tbCta().asInt("CodRed"), 239);
}

// The confirmation asked before renumbering 2.05.01 from 241 to 245.
static const QString kRenumber =
    "A alteração de código reduzido de conta afeta registros de lançamentos.\r\nTODOS os "
    "registros de lançamentos de Conta \"241\" serão alterados para \"245\"\r\n"
    "independentemente de data de lançamentos!\r\n\r\nConfirma esta operação?";

void AccountsTest::renumberingAskedAndDone()
{
    // The one Yes answers the renumbering question. The success message that follows is kind 0 and
    // takes no answer.
    m_answers << MsgButton::Yes;
    QString title;
    runChart([&](TFormCta &f) {
        child<QTabWidget>(&f, "PageCta")->setCurrentIndex(2);
        QVERIFY(selectCode(child<QTableView>(&f, "DBGridCta"), "2.05.01"));
        withEditor([&](TFormCtaEdit *e) {
            title = e->windowTitle();
            typeInto(child<QLineEdit>(e, "EditCodR"), "245");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
        });
        buttonOf(&f, "BtEditar")->click();
    });
    QCOMPARE(title, QString("Editar Conta: [2.05.01 241 Combustível e Oleo]"));
    QCOMPARE(m_messages, (QStringList{kRenumber, "Alterações realizadas com sucesso!"}));
    // The question is kind 2 and the success message kind 0.
    QCOMPARE(m_kinds, (QList<int>{2, 0}));
    // 241 had one entry in the starting books. After the renumbering no entry uses it and that one
    // uses 245.
    QCOMPARE(entriesWith(241), 0);
    QCOMPARE(entriesWith(245), 1);
    QVERIFY(m_dm->tbCta().findKey({"2.05.01"}));
    QCOMPARE(m_dm->tbCta().asInt("CodRed"), 245);
}

void AccountsTest::renumberingDeclinedChangesNothing()
{
    // No answer is queued, so the responder answers the question with No.
    QString focus;
    bool open = false;
    runChart([&](TFormCta &f) {
        child<QTabWidget>(&f, "PageCta")->setCurrentIndex(2);
        QVERIFY(selectCode(child<QTableView>(&f, "DBGridCta"), "2.05.01"));
        withEditor([&](TFormCtaEdit *e) {
            typeInto(child<QLineEdit>(e, "EditCodR"), "245");
            typeInto(child<QLineEdit>(e, "EditDescr"), "Gasolina");
            buttonOf(e, "BtOk")->click();
            // Checked inside the handler: after No, the editor must still be open with the focus
            // on the reduced code.
            open = e->isVisible();
            focus = focusName();
        });
        buttonOf(&f, "BtEditar")->click();
    });
    QCOMPARE(m_messages, (QStringList{kRenumber, "Alterações não realizadas!\r\nRevise o Código "
                                                 "Reduzido de Conta!"}));
    QVERIFY(open);
    QCOMPARE(focus, QString("EditCodR"));
    // The declined question leaves everything as it was. The entry keeps 241, and neither the new
    // code nor the new description typed with it is stored.
    QCOMPARE(entriesWith(241), 1);
    QVERIFY(m_dm->tbCta().findKey({"2.05.01"}));
    QCOMPARE(m_dm->tbCta().asInt("CodRed"), 241);
    QCOMPARE(m_dm->tbCta().asString("Descricao"), QString("Combustível e Oleo"));
}

// ---------------------------------------------------------------- deleting

void AccountsTest::deletingRefusals_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    const QString roots = "As contas [0 Saldo/Circulante], [1 Entradas/Receitas]\r\ne [2 "
                          "Saídas/Despesas] não podem ser editadas ou excluídas!\r\n\r\nVeja "
                          "explicações mais detalhadas na ajuda do Plano de Contas.";
    // Each row selects a code on a tab and presses BtExcluir; the expected refusal is the only
    // message.
    QTest::newRow("group root") << 2 << "2" << roots;
    // 2.04 still has accounts below it, so it cannot be deleted.
    QTest::newRow("title with accounts")
        << 2 << "2.04"
        << "Esta conta não pode ser excluída!\r\n\r\nPara excluí-la, seria necessário excluir "
           "antes\r\nas contas que estão abaixo desta!";
    // 0.01.03 has entries, so it cannot be deleted.
    QTest::newRow("account with entries")
        << 0 << "0.01.03"
        << "Esta conta não pode ser excluída\r\npois possui registros de lançamento!\r\n\r\nPara "
           "excluí-la, seria necessário excluir antes\r\nestes registros de lançamento!";
}

void AccountsTest::deletingRefusals()
{
    QFETCH(int, tab);
    QFETCH(QString, code);
    QFETCH(QString, message);
    runChart([&](TFormCta &f) {
        child<QTabWidget>(&f, "PageCta")->setCurrentIndex(tab);
        QVERIFY(selectCode(child<QTableView>(&f, "DBGridCta"), code));
        buttonOf(&f, "BtExcluir")->click();
    });
    // Only the refusal appears, which means no confirmation was asked. Had one been asked, the
    // responder would have answered it No and it would show here.
    QCOMPARE(m_messages, QStringList{message});
    // The starting chart has 71 accounts, and after a refusal it still has all of them.
    QCOMPARE(ChartStore(*m_dm).rows().size(), size_t(71));
}

void AccountsTest::deletingLastAccountOfGroupStaysInGroup()
{
    // Answers the single deletion question with Yes.
    m_answers << MsgButton::Yes;
    QString current, count;
    runChart([&](TFormCta &f) {
        auto *grid = child<QTableView>(&f, "DBGridCta");
        // Runs on the screen's first tab, the cash group, where 0.03.02 is the last account under
        // 0.03.
        QVERIFY(selectCode(grid, "0.03.02"));
        buttonOf(&f, "BtExcluir")->click();
        current = gridCode(grid);
        count = child<QLabel>(&f, "RecNoCirc")->text();
    });
    QCOMPARE(m_messages, QStringList{"Tem certeza que deseja excluir esta Conta?\r\n\r\nCódigo "
                                     "Conta: 0.03.02\r\nCódigo Reduzido: 32\r\nConta: Fundo de "
                                     "Aplicação Banco 2"});
    // After the delete, the current row is the previous account of the same group, not one on
    // another tab.
    QCOMPARE(current, QString("0.03.01"));
    // The count label of the cash tab, read after the deletion.
    QCOMPARE(count, QString("10 contas"));
    QVERIFY(!ChartStore(*m_dm).codeExists("0.03.02"));
}

// ---------------------------------------------------------------- the look-ups

void AccountsTest::ctaLookupFiltersAndChooses()
{
    TFormCtaView view(*m_dm);
    // Tag is cleared before each showing. The pop-up sets it to 1 only when an account is chosen.
    view.Tag = 0;
    // The filter keeps the income accounts. CodCtaIni is the row the grid starts on.
    view.FiltroCta = "(CodCta>='1' and CodCta<'2')";
    view.CodCtaIni = "1.03.01";
    int analytical = 0, all = 0;
    QString startedOn, afterTick;
    whenModal<TFormCtaView>([&](TFormCtaView *v) {
        auto *grid = child<QTableView>(v, "DBGrid1");
        // Before Check1 is ticked only analytical accounts show: 8 of them. Ticking it adds the
        // titles, making 13, and the current row stays on 1.03.01.
        analytical = grid->model()->rowCount();
        startedOn = gridCode(grid);
        child<QCheckBox>(v, "Check1")->setChecked(true);
        all = grid->model()->rowCount();
        afterTick = gridCode(grid);
        QTest::keyClick(grid, Qt::Key_Down);
        // Down then Return chooses the row below the start, 1.03.02.
        QTest::keyClick(grid, Qt::Key_Return);
    });
    // Blocks until the handler has closed the pop-up.
    view.showAt(QPoint(100, 100));
    QCOMPARE(analytical, 8);
    QCOMPARE(startedOn, QString("1.03.01"));
    QCOMPARE(all, 13);
    QCOMPARE(afterTick, QString("1.03.01"));
    QCOMPARE(view.Tag, 1);
    // Choosing leaves the chart table on the chosen record, so the caller reads its code and
    // reduced code straight from tbCta.
    QCOMPARE(m_dm->tbCta().asString("CodCta"), QString("1.03.02"));
    QCOMPARE(m_dm->tbCta().asInt("CodRed"), 132);
}

void AccountsTest::ctaLookupTypeAheadIgnoresAccents_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("code");
    // Each row pairs what is typed with the account it must land on. The accent rows check that
    // accents are ignored both ways, typed and stored.
    QTest::newRow("plain") << "dizimos"
                           << "2.01.01";
    QTest::newRow("upper") << "FERIAS"
                           << "2.08.03";
    QTest::newRow("accented") << "Férias"
                              << "2.08.03";
    QTest::newRow("cedilla not typed") << "calcados"
                                       << "2.03.02";
    QTest::newRow("accent typed on a plain name") << "Álu"
                                                  << "2.04.01";
}

// Letters typed in the description column move to the first account whose description begins
// with them, case and accents aside.
void AccountsTest::ctaLookupTypeAheadIgnoresAccents()
{
    QFETCH(QString, typed);
    QFETCH(QString, code);
    TFormCtaView view(*m_dm);
    view.Tag = 0;
    view.FiltroCta = "(CodCta>='2')";
    view.CodCtaIni = "2.01.01";
    QString landed;
    whenModal<TFormCtaView>([&](TFormCtaView *v) {
        auto *grid = child<QTableView>(v, "DBGrid1");
        // Moves the current cell to column 2 of the same row, the description column where
        // type-ahead applies.
        grid->setCurrentIndex(grid->model()->index(grid->currentIndex().row(), 2));
        testsupport::typeText(grid, typed);
        landed = gridCode(grid);
        // Escape closes the pop-up without choosing, since only where the typing landed matters
        // here.
        QTest::keyClick(grid, Qt::Key_Escape);
    });
    view.showAt(QPoint(100, 100));
    QCOMPARE(landed, code);
}

void AccountsTest::ctaLookupEscapeLeavesTagZero()
{
    TFormCtaView view(*m_dm);
    view.Tag = 0;
    view.FiltroCta = "(CodCta<'1' or CodCta>='2')";
    // With no starting code, the grid starts on the first row of the filtered set, 0.01.01.
    view.CodCtaIni = "";
    QString first;
    whenModal<TFormCtaView>([&](TFormCtaView *v) {
        auto *grid = child<QTableView>(v, "DBGrid1");
        first = gridCode(grid);
        QTest::keyClick(grid, Qt::Key_Escape);
    });
    view.showAt(QPoint(100, 100));
    // Escape chooses nothing, so Tag keeps the 0 set before the showing.
    QCOMPARE(view.Tag, 0);
    QCOMPARE(first, QString("0.01.01"));
}

// ---------------------------------------------------------------- histories

void AccountsTest::historyEditorChecks_data()
{
    // `editing` picks BtEditar on the current history instead of BtNovo. An empty `message`
    // expects a successful save and the editor closed.
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("descr");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("empty code") << false << ""
                                << "TAXI"
                                << "Por favor, digite um Código.\r\n\r\nEste é o código que "
                                   "deverá ser\r\nutilizado para facilitar a digitação\r\nna "
                                   "inclusão de lançamentos!"
                                << "EditCodR";
    QTest::newRow("empty text") << false << "15"
                                << ""
                                << "Campo \"Descrição do Histórico\"\r\nprecisa ser preenchido!"
                                << "EditDescr";
    // Code 11 already exists, so a new history cannot take it.
    QTest::newRow("code taken") << false << "11"
                                << "TAXI"
                                << "Código já existe.\r\nPor favor, escolha outro!"
                                << "EditCodR";
    QTest::newRow("edited onto another code") << true << "12"
                                              << "SAQUE"
                                              << "Código já existe.\r\nPor favor, escolha outro!"
                                              << "EditCodR";
    // Saved: the history must then be found by its code with the typed text.
    QTest::newRow("new history") << false << "15"
                                 << "TAXI <M>"
                                 << ""
                                 << "(closed)";
    QTest::newRow("edited keeping its code") << true << "11"
                                             << "SAQUE"
                                             << ""
                                             << "(closed)";
}

void AccountsTest::historyEditorChecks()
{
    QFETCH(bool, editing);
    QFETCH(QString, code);
    QFETCH(QString, descr);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    TFormHsto form(*m_dm);
    QString focusAfter = "(closed)", codeKept, descrKept;
    whenModal<TFormHsto>([&](TFormHsto *f) {
        // The editor handler is armed inside the screen's handler, before the button that opens
        // the editor is clicked.
        whenModal<TFormHstoEdit>([&](TFormHstoEdit *e) {
            QVERIFY(activate(e));
            // The description is typed before the code, so EditCodR holds the focus when Alt+G is
            // pressed.
            typeInto(child<QLineEdit>(e, "EditDescr"), descr);
            typeInto(child<QLineEdit>(e, "EditCodR"), code);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
            // Visible after the save means it was refused. The fields are read before Cancel
            // closes the editor.
            if (e->isVisible()) {
                focusAfter = focusName();
                codeKept = child<QLineEdit>(e, "EditCodR")->text();
                descrKept = child<QLineEdit>(e, "EditDescr")->text();
                buttonOf(e, "BtCancel")->click();
            }
        });
        buttonOf(f, editing ? "BtEditar" : "BtNovo")->click();
        f->accept();
    });
    form.exec();
    QCOMPARE(m_messages, message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(focusAfter, focus);
    if (!message.isEmpty()) {
        // The typed values stay for the user to correct; nothing was stored.
        QCOMPARE(codeKept, code);
        QCOMPARE(descrKept, descr);
        // The starting books have 23 histories, and a refused save must leave that count.
        QCOMPARE(m_dm->tbHsto().recordCount(), 23);
        return;
    }
    QVERIFY(m_dm->tbHsto().findKey({code.toLongLong()}));
    QCOMPARE(m_dm->tbHsto().asString("Descricao"), descr);
}

void AccountsTest::historyLookupChoosesByEnterOrClick()
{
    TFormHstoView view(*m_dm);
    // The table is put on its first record so that the first showing starts from a known row.
    m_dm->tbHsto().first();
    view.Tag = 0;
    whenModal<TFormHstoView>([](TFormHstoView *v) {
        auto *grid = child<QTableView>(v, "DBGrid1");
        // Two Downs from the first row, then Enter, choose the third history.
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Enter);
    });
    view.showAt(QPoint(50, 50));
    QCOMPARE(view.Tag, 1);
    QCOMPARE(m_dm->tbHsto().asString("Descricao"), QString("DEPOSITO <CTADEST>"));

    // Tag is cleared before this showing, which Escape must leave at 0. That 0 also serves as the
    // starting value for the third showing.
    view.Tag = 0;
    whenModal<TFormHstoView>([](TFormHstoView *v) {
        auto *grid = child<QTableView>(v, "DBGrid1");
        QTest::keyClick(grid, Qt::Key_Escape);
    });
    view.showAt(QPoint(50, 50));
    QCOMPARE(view.Tag, 0);

    whenModal<TFormHstoView>([](TFormHstoView *v) {
        auto *grid = child<QTableView>(v, "DBGrid1");
        // A single click on row 5, column 1, chooses that history without Enter.
        const QModelIndex cell = grid->model()->index(5, 1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    });
    view.showAt(QPoint(50, 50));
    QCOMPARE(view.Tag, 1);
    QCOMPARE(m_dm->tbHsto().asInt("Codigo"), 132);
}

// ---------------------------------------------------------------- exchange and CSV

void AccountsTest::chartImportNeedsNoEntries()
{
    bool dialogOpened = false;
    // A handler for a dialog that must not appear. It is deleted afterwards so that it does not
    // wait into later tests.
    QTimer *watch = whenModal<QFileDialog>([&](QFileDialog *d) {
        dialogOpened = true;
        d->reject();
    });
    runChart([](TFormCta &f) { buttonOf(&f, "BtImport")->click(); });
    delete watch;
    QVERIFY(!dialogOpened);
    // The starting books have entries, so the import is refused before any file dialog opens.
    QCOMPARE(m_messages,
             QStringList{"Somente é possível importar um Plano de Contas\r\nse o arquivo de "
                         "Lançamentos estiver vazio.\r\n\r\nComo já existem Lançamentos para "
                         "este usuário,\r\noutro Plano de Contas não pode ser importado!"});
}

void AccountsTest::chartImportRefusesTamperedAndTakesGood()
{
    // An import is allowed only while the entries file is empty.
    m_dm->tbFin().emptyTable();
    std::vector<CtaRow> rows = ChartStore(*m_dm).rows();
    rows.pop_back(); // 2.19.05, so that the import shows
    const QByteArray good = writeChartFile(rows, freshTrailerRandom());
    QByteArray tampered = good;
    // Toggling between 'a' and 'b' changes the byte whatever it held.
    tampered[150] = tampered[150] == 'a' ? 'b' : 'a';
    const QString tamperedPath = m_dir->path() + "/Alterado.KPF";
    const QString goodPath = m_dir->path() + "/Bom.KPF";
    // Larger than any exchange file: refused as invalid without being read whole.
    const QString hugePath = m_dir->path() + "/Enorme.KPF";
    // The good file followed by kMaxExchangeFileBytes newlines, so its size exceeds that bound by
    // the good file's own length.
    const QByteArray huge = good + QByteArray(kMaxExchangeFileBytes, '\n');
    for (auto [path, bytes] :
         {std::pair{tamperedPath, tampered}, {goodPath, good}, {hugePath, huge}}) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Only the good file gets as far as the replace question. The two refusals ask nothing, so
    // this one Yes answers it.
    m_answers << MsgButton::Yes;
    QString countAfter;
    runChart([&](TFormCta &f) {
        // Each import is armed with its answer before its click. The three run one after another
        // inside the same screen.
        fileDialogAnswer(tamperedPath);
        buttonOf(&f, "BtImport")->click();
        fileDialogAnswer(hugePath);
        buttonOf(&f, "BtImport")->click();
        fileDialogAnswer(goodPath);
        buttonOf(&f, "BtImport")->click();
        // After the import, the expense tab must show the imported chart's 46 accounts.
        child<QTabWidget>(&f, "PageCta")->setCurrentIndex(2);
        countAfter = child<QLabel>(&f, "RecNoSai")->text();
    });
    const QString invalid =
        "Erro ao abrir arquivo de Plano de Contas!\r\nEste não é um arquivo válido!";
    QCOMPARE(m_messages,
             (QStringList{invalid, invalid,
                          "Importar o Plano de Contas do arquivo\r\n" +
                              QDir::toNativeSeparators(goodPath) +
                              "\r\nimplica substituir o Plano de Contas atual!\r\n\r\nTem certeza "
                              "que deseja fazer isso?",
                          "Plano de Contas importado com sucesso!"}));
    // The chart now holds exactly the rows of the good file.
    QCOMPARE(ChartStore(*m_dm).rows(), rows);
    QCOMPARE(countAfter, QString("46 contas"));
}

// A budget row on 295 (2.19.05) keeps out a chart without that account; nothing is asked and the
// chart stays as it was.
void AccountsTest::chartImportRefusesOrphaningTheBudget()
{
    m_dm->tbFin().emptyTable();
    const std::vector<CtaRow> before = ChartStore(*m_dm).rows();
    std::vector<CtaRow> rows = before;
    // Dropping the last row removes 2.19.05, whose reduced code is 295.
    rows.pop_back();
    const QString path = m_dir->path() + "/SemOutrasDespesas.KPF";
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(writeChartFile(rows, freshTrailerRandom()));
    }
    {
        // Writes a budget row on 295 directly through the attached budget file, inside its own
        // block, before the screen opens.
        data::AttachGuard orc(m_dm->db(), m_dm->tbOrc().fileName());
        m_dm->db().exec("INSERT INTO " + orc.table() +
                        " (Data, CodRed, ValorOrcado) VALUES ('2026-12-01', 295, -5000)");
    }
    runChart([&](TFormCta &f) {
        fileDialogAnswer(path);
        buttonOf(&f, "BtImport")->click();
    });
    // The refusal is the only message: nothing is asked, so the empty answer list is never used.
    QCOMPARE(m_messages, QStringList{orphanedBudgetMessage({295})});
    QCOMPARE(ChartStore(*m_dm).rows(), before);
}

void AccountsTest::chartCsvThroughTheScreen()
{
    const QString path = m_dir->path() + "/Plano.CSV";
    runChart([&](TFormCta &f) {
        fileDialogAnswer(path);
        buttonOf(&f, "BtSaveCSV")->click();
    });
    // The CSV save dialog proposes this name, recorded by fileDialogAnswer.
    QCOMPARE(m_proposed, QStringList{"PlanoDeContas.CSV"});
    QCOMPARE(m_messages, QStringList{"OK. Plano de Contas gravado no arquivo \r\n" +
                                     QDir::toNativeSeparators(path) + "!"});
    QFile written(path), expected(QStringLiteral(ACCOUNTS_FIXTURE_DIR) + "/PlanoDeContas.CSV");
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    // Byte-for-byte comparison with the fixture, including line endings.
    QCOMPARE(written.readAll(), expected.readAll());
}

// Runs the list screen `Screen` and presses its print button with `answer` playing the user at
// the options dialog and the preview.
template <class Screen> static void pressPrint(data::TDM &dm, const std::function<void()> &answer)
{
    // Opens the list screen modally. Inside its loop, `answer` arms the handlers for the dialogs
    // that Print may open, then the click runs Print to its end and accept closes the screen.
    Screen form(dm);
    whenModal<Screen>([&](Screen *f) {
        answer();
        QTest::mouseClick(buttonOf(f, "BtPrint"), Qt::LeftButton);
        f->accept();
    });
    form.exec();
}

void AccountsTest::printShowsThePreview_data()
{
    QTest::addColumn<bool>("chart");
    QTest::addColumn<QStringList>("texts");
    // Each row gives the screen and the texts the report is expected to carry.
    QTest::newRow("chart") << true << QStringList{"Plano de Contas", "Saldo/Circulante"};
    QTest::newRow("histories") << false << QStringList{"Relação de Históricos"};
}

void AccountsTest::printShowsThePreview()
{
    QFETCH(bool, chart);
    QString title, pages;
    QImage page;
    // Nests the handlers so that each is armed before the dialog it waits for. Accepting the
    // options with the preview choice leads to the preview window.
    const auto answer = [&] {
        whenModal<reports::OptionsDialog>([&](reports::OptionsDialog *o) {
            // Preview must be the option selected by default.
            QVERIFY(child<QRadioButton>(o, "RadioPreview")->isChecked());
            whenModal<reports::PreviewWindow>([&](reports::PreviewWindow *w) {
                title = w->windowTitle();
                pages = child<QLabel>(w, "LabelPageCount")->text();
                page = child<QWidget>(w, "PageView")->grab().toImage();
                // When REPORTS_SHOT is set, the page grab is saved into that folder as cta.png or
                // hsto.png, for looking at by eye.
                if (!qEnvironmentVariableIsEmpty("REPORTS_SHOT"))
                    page.save(qEnvironmentVariable("REPORTS_SHOT") +
                              (chart ? "/cta.png" : "/hsto.png"));
                // Closing the preview returns control to the print command.
                w->reject();
            });
            o->accept();
        });
    };
    if (chart)
        pressPrint<TFormCta>(*m_dm, answer);
    else
        pressPrint<TFormHsto>(*m_dm, answer);
    QCOMPARE(title, QString("Quorvila :: Relatórios"));
    // The starting chart of 71 accounts fills two pages; the 23 histories one.
    QVERIFY2(pages.contains(chart ? "2" : "1"), qPrintable(pages));
    QVERIFY(!page.isNull());
    // No message at all: printing a list with rows shows none.
    QCOMPARE(m_messages, QStringList());
}

void AccountsTest::printRefusesWithoutRows_data()
{
    // With the table emptied, pressing Print must give only this message.
    QTest::addColumn<bool>("chart");
    QTest::addColumn<QString>("message");
    QTest::newRow("chart") << true << QString("Nenhuma Conta para imprimir!");
    // Printing an empty list would make an empty report: refused like the chart.
    QTest::newRow("histories") << false << QString("Nenhum Histórico para imprimir!");
}

void AccountsTest::printRefusesWithoutRows()
{
    QFETCH(bool, chart);
    QFETCH(QString, message);
    (chart ? &m_dm->tbCta() : &m_dm->tbHsto())->emptyTable();
    // Only set if the options dialog appears, which it must not.
    bool optionsShown = false;
    QPointer<QTimer> options;
    const auto answer = [&] {
        // The watch is kept in a QPointer so it can be deleted once the command has run.
        options = whenModal<reports::OptionsDialog>([&](reports::OptionsDialog *o) {
            optionsShown = true;
            o->reject();
        });
    };
    if (chart)
        pressPrint<TFormCta>(*m_dm, answer);
    else
        pressPrint<TFormHsto>(*m_dm, answer);
    // Print runs to its end inside the click: had it offered the options, they came up modal
    // before the screen closed.
    QCOMPARE(m_messages, QStringList{message});
    // No options dialog: the refusal comes before it.
    QVERIFY(!optionsShown);
    delete options.data(); // the options are not part of this path: stop waiting for them
}

// ---------------------------------------------------------------- saving, exporting, importing

// Plays the user at the next file dialog: the name is typed and the dialog's own button pressed,
// so that an existing file brings the dialog's overwrite question, answered as `how` says. After
// a refused overwrite the dialog stays open and the user cancels it. The returned watch is deleted
// by the caller once the command has run, so that a dialog that never came up is not awaited by
// later tests.
QPointer<QTimer> AccountsTest::playFileDialog(AtDialog how, const QString &path, DialogSeen &seen)
{
    // `seen` is filled inside the dialog's own loop. For Cancel the dialog is rejected before
    // anything is typed.
    return whenModal<QFileDialog>([how, path, &seen](QFileDialog *d) {
        seen.shown = true;
        seen.title = d->windowTitle();
        seen.filters = d->nameFilters();
        seen.suffix = d->defaultSuffix();
        seen.proposed = QFileInfo(d->selectedFiles().value(0)).fileName();
        seen.saving = d->acceptMode() == QFileDialog::AcceptSave;
        if (how == AtDialog::Cancel) {
            d->reject();
            return;
        }
        // For Replace and Keep, the message box handler is armed before the accept button is
        // pressed, because that press is what opens the overwrite question.
        QPointer<QTimer> question;
        if (how == AtDialog::Replace || how == AtDialog::Keep)
            question = whenModal<QMessageBox>([how, &seen](QMessageBox *box) {
                seen.overwriteQuestion = box->text();
                box->button(how == AtDialog::Replace ? QMessageBox::Yes : QMessageBox::No)->click();
            });
        d->selectFile(path);
        QPushButton *accept = nullptr;
        // The accept button is the one with AcceptRole in the dialog's "buttonBox". Pressing it,
        // rather than calling accept(), makes the dialog run its own checks, such as the overwrite
        // question.
        for (QAbstractButton *b : child<QDialogButtonBox>(d, "buttonBox")->buttons())
            if (child<QDialogButtonBox>(d, "buttonBox")->buttonRole(b) ==
                QDialogButtonBox::AcceptRole)
                accept = qobject_cast<QPushButton *>(b);
        QVERIFY(accept);
        // QTRY because the dialog enables its accept button only after the name it was given has
        // been taken in.
        QTRY_VERIFY(accept->isEnabled());
        accept->click();
        // Removes the question's handler once it has run. For Choose and Vanish it was never
        // armed, and the QPointer is null.
        delete question.data();
        // After Keep the dialog is still open. The user then cancels it, and the command gets no
        // file.
        if (d->isVisible())
            d->reject();
        // The dialog's loop has been told to end, but this handler still runs before the command
        // regains control. So the folder (when saving) or the file (when opening) is gone when the
        // command reaches it.
        if (how == AtDialog::Vanish)
            QVERIFY(seen.saving ? QDir(QFileInfo(path).path()).removeRecursively()
                                : QFile::remove(path));
    });
}

void AccountsTest::runScreen(bool chart, const std::function<void(QDialog *)> &driver)
{
    // The chart goes through runChart. The histories screen gets the same pattern: activate,
    // drive, accept.
    if (chart) {
        runChart([&](TFormCta &f) { driver(&f); });
        return;
    }
    TFormHsto form(*m_dm);
    whenModal<TFormHsto>([&](TFormHsto *f) {
        QVERIFY(activate(f));
        driver(f);
        f->accept();
    });
    form.exec();
}

// The chart export: its dialog texts and suffix, and its exchange file weighted 11 to 30. The
// grid's row 0.01.03 must be kept through the command.
static SaveCommand chartExport()
{
    SaveCommand c;
    c.chart = true;
    c.button = "BtExport";
    c.title = "Exportar Plano de Contas para o Arquivo:";
    c.filters = QStringList{"Quorvila Plano de Contas (*.KPF *.kpf)"};
    c.suffix = "KPF";
    c.proposed = "PlanoDeContas0001.KPF";
    c.fixture = "PlanoDeContas.KPF";
    c.firstWeight = 11;
    c.lastWeight = 30;
    c.done = "OK. Plano de Contas exportado para o arquivo \r\n";
    c.nothingToSave = "Nenhuma Conta para Exportar!";
    c.currentBefore = "0.01.03";
    return c;
}

// The histories export: its exchange file is weighted 1 to 12, and the row 241 must be kept
// through the command.
static SaveCommand historyExport()
{
    SaveCommand c;
    c.button = "BtExport";
    c.title = "Exportar Históricos para o Arquivo:";
    c.filters = QStringList{"Quorvila Histórico Padrão (*.KHP *.khp)"};
    c.suffix = "KHP";
    c.proposed = "HistóricoPadrão0001.KHP";
    c.fixture = "Historicos.KHP";
    c.firstWeight = 1;
    c.lastWeight = 12;
    c.done = "OK. Históricos exportados para o arquivo \r\n";
    c.nothingToSave = "Nenhum Histórico Padrão para Exportar!";
    c.currentBefore = "241";
    return c;
}

// The histories' CSV listing. It has no title to compare, and with firstWeight left at 0 the file
// is compared whole.
static SaveCommand historyCsv()
{
    SaveCommand c;
    c.button = "BtSaveCSV";
    c.filters = QStringList{"Arquivo CSV (*.CSV *.csv)"};
    c.suffix = "CSV";
    c.proposed = "Hsto_Padrao.CSV";
    c.fixture = "Hsto_Padrao.CSV";
    c.done = "OK. Relação de Históricos gravada no arquivo \r\n";
    c.nothingToSave = "Nenhum Histórico para\r\nsalvar em arquivo CSV!";
    c.currentBefore = "241";
    return c;
}

void AccountsTest::saveCommands_data()
{
    QTest::addColumn<SaveCommand>("command");
    QTest::addColumn<AtDialog>("how");
    const std::pair<const char *, SaveCommand> commands[] = {{"chart export", chartExport()},
                                                             {"history export", historyExport()},
                                                             {"history csv", historyCsv()}};
    const std::pair<const char *, AtDialog> answers[] = {{"new file", AtDialog::Choose},
                                                         {"replaced", AtDialog::Replace},
                                                         {"kept", AtDialog::Keep},
                                                         {"cancelled", AtDialog::Cancel},
                                                         {"folder gone", AtDialog::Vanish}};
    // Every command with every answer: 3 × 5 = 15 rows.
    for (const auto &[name, command] : commands)
        for (const auto &[answer, how] : answers)
            QTest::addRow("%s, %s", name, answer) << command << how;
}

// Each save command through its button and dialog: the dialog's filter, extension, title and
// proposed name, the overwrite question, the bytes written, the closing message, the grid's row
// kept, and nothing written (nor an existing file touched) when the user does not go on.
void AccountsTest::saveCommands()
{
    QFETCH(SaveCommand, command);
    QFETCH(AtDialog, how);
    // Created in every row, so that Vanish has a folder to remove and the other answers have a
    // folder to list.
    const QString folder = m_dir->path() + "/saida";
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + "/Arquivo." + command.suffix;
    const QByteArray old = "conteúdo anterior\r\n";
    // The old content exists only where an overwrite question is expected.
    if (how == AtDialog::Replace || how == AtDialog::Keep)
        writeBytes(path, old);
    DialogSeen seen;
    QString currentAfter;
    runScreen(command.chart, [&](QDialog *f) {
        auto *grid = f->findChild<QTableView *>();
        QVERIFY(selectCode(grid, command.currentBefore));
        // The watch is deleted right after the click. By then the dialog has been handled, or it
        // never came and must not be awaited later.
        const QPointer<QTimer> watch = playFileDialog(how, path, seen);
        QTest::mouseClick(buttonOf(f, command.button), Qt::LeftButton);
        delete watch.data();
        currentAfter = gridCode(grid);
    });
    QVERIFY(seen.shown);
    QVERIFY(seen.saving);
    if (!command.title.isEmpty()) // the CSV dialog keeps Qt's own title
        QCOMPARE(seen.title, command.title);
    QCOMPARE(seen.filters, command.filters);
    QCOMPARE(seen.suffix, command.suffix);
    QCOMPARE(seen.proposed, command.proposed);
    QCOMPARE(currentAfter, command.currentBefore);
    // The overwrite question must name the chosen file. For Choose, Cancel and Vanish no question
    // may come.
    if (how == AtDialog::Replace || how == AtDialog::Keep)
        QVERIFY2(seen.overwriteQuestion.contains("Arquivo." + command.suffix),
                 qPrintable(seen.overwriteQuestion));
    else
        QCOMPARE(seen.overwriteQuestion, QString());

    const QString native = QDir::toNativeSeparators(path);
    // A written file brings one information message, and its bytes are checked either as an
    // exchange file or whole.
    if (how == AtDialog::Choose || how == AtDialog::Replace) {
        QCOMPARE(m_messages, QStringList{command.done + native + "!"});
        QCOMPARE(m_kinds, QList<int>{0});
        if (command.firstWeight)
            compareExchangeFile(fileBytes(path), fixtureBytes(command.fixture), command.firstWeight,
                                command.lastWeight);
        else
            QCOMPARE(fileBytes(path), fixtureBytes(command.fixture));
    } else if (how == AtDialog::Vanish) {
        QCOMPARE(m_messages, QStringList{"Erro ao gravar arquivo\r\n\"" + native +
                                         "\".\r\nVerifique se este arquivo\r\nnão está aberto "
                                         "em outro programa!"});
        QVERIFY(!QFileInfo::exists(folder));
    } else {
        // Keep and Cancel write nothing. Keep leaves the old bytes in place; Cancel leaves the
        // folder with no files.
        QCOMPARE(m_messages, QStringList());
        if (how == AtDialog::Keep)
            QCOMPARE(fileBytes(path), old);
        QCOMPARE(QDir(folder).entryList(QDir::Files),
                 how == AtDialog::Keep ? QStringList{"Arquivo." + command.suffix} : QStringList());
    }
}

void AccountsTest::saveCommandsWithoutRows_data()
{
    QTest::addColumn<SaveCommand>("command");
    QTest::newRow("chart export") << chartExport();
    QTest::newRow("history export") << historyExport();
    QTest::newRow("history csv") << historyCsv();
}

// With nothing to save, the command says so and no dialog opens.
void AccountsTest::saveCommandsWithoutRows()
{
    QFETCH(SaveCommand, command);
    (command.chart ? &m_dm->tbCta() : &m_dm->tbHsto())->emptyTable();
    bool dialogOpened = false;
    QTimer *watch = whenModal<QFileDialog>([&](QFileDialog *d) {
        dialogOpened = true;
        d->reject();
    });
    runScreen(command.chart,
              [&](QDialog *f) { QTest::mouseClick(buttonOf(f, command.button), Qt::LeftButton); });
    delete watch;
    // The dialog never opened, and the single message is information.
    QVERIFY(!dialogOpened);
    QCOMPARE(m_messages, QStringList{command.nothingToSave});
    QCOMPARE(m_kinds, QList<int>{0});
}

void AccountsTest::exchangeImport_data()
{
    QTest::addColumn<bool>("chart");
    QTest::addColumn<AtDialog>("how");
    QTest::addColumn<ImportFile>("file");
    QTest::addColumn<MsgButton>("answer");
    // The messages column is a template: %1 is replaced by the native path of the file before
    // comparing.
    QTest::addColumn<QStringList>("messages"); // %1: the file's path
    QTest::addColumn<bool>("replaced");
    const QString chartQuestion = "Importar o Plano de Contas do arquivo\r\n%1\r\nimplica "
                                  "substituir o Plano de Contas atual!\r\n\r\nTem certeza que "
                                  "deseja fazer isso?";
    const QString historyQuestion = "Importar Históricos do arquivo\r\n%1\r\nimplica substituir "
                                    "os Históricos atuais!\r\n\r\nTem certeza que deseja fazer "
                                    "isso?";
    // Seven rows per kind, fourteen in all.
    for (bool chart : {true, false}) {
        const QString noun = chart ? "Plano de Contas" : "Históricos";
        const QString question = chart ? chartQuestion : historyQuestion;
        const QByteArray kind = chart ? "chart" : "histories";
        QTest::addRow("%s, yes", kind.data())
            << chart << AtDialog::Choose << ImportFile::Good << MsgButton::Yes
            << QStringList{question, chart ? "Plano de Contas importado com sucesso!"
                                           : "Arquivo de Históricos importado com sucesso!"}
            << true;
        QTest::addRow("%s, hand-written file", kind.data())
            << chart << AtDialog::Choose << ImportFile::HandWritten << MsgButton::Yes
            << QStringList{question, chart ? "Plano de Contas importado com sucesso!"
                                           : "Arquivo de Históricos importado com sucesso!"}
            << true;
        QTest::addRow("%s, no", kind.data()) << chart << AtDialog::Choose << ImportFile::Good
                                             << MsgButton::No << QStringList{question} << false;
        QTest::addRow("%s, cancelled", kind.data()) << chart << AtDialog::Cancel << ImportFile::Good
                                                    << MsgButton::Yes << QStringList() << false;
        QTest::addRow("%s, one byte changed", kind.data())
            << chart << AtDialog::Choose << ImportFile::Changed << MsgButton::Yes
            << QStringList{"Erro ao abrir arquivo de " + noun +
                           "!\r\nEste não é um arquivo válido!"}
            << false;
        QTest::addRow("%s, other version", kind.data())
            << chart << AtDialog::Choose << ImportFile::OtherVersion << MsgButton::Yes
            << QStringList{"%1\r\n\r\nEste arquivo de " + noun +
                           " foi gerado\r\nem outra versão. Não é possível restaurá-lo!"}
            << false;
        QTest::addRow("%s, file gone", kind.data())
            << chart << AtDialog::Vanish << ImportFile::Good << MsgButton::Yes
            << QStringList{"Erro ao abrir arquivo! Provavelmente\r\neste não é um arquivo de " +
                           noun + "."}
            << false;
    }
}

// Each import through its button and open dialog: the dialog's filter and extension, the
// messages of a refused file, the replace question, and the table afterwards (the file's rows
// after Yes, untouched otherwise), as the screen's grid shows it.
void AccountsTest::exchangeImport()
{
    QFETCH(bool, chart);
    QFETCH(AtDialog, how);
    QFETCH(ImportFile, file);
    QFETCH(MsgButton, answer);
    QFETCH(QStringList, messages);
    QFETCH(bool, replaced);
    // Emptied for both kinds. For the histories it makes no difference, and the chart needs it.
    m_dm->tbFin().emptyTable(); // a chart is imported only into books without entries
    const std::vector<CtaRow> chartBefore = ChartStore(*m_dm).rows();
    const std::vector<HstoRow> historiesBefore = HistoryStore(*m_dm).rows();
    std::vector<CtaRow> chartRows = chartBefore;
    // The chart file leaves out the last starting account, so an import that took it shows as a
    // change.
    chartRows.pop_back();
    std::vector<HstoRow> historyRows = {
        {5, "PEDÁGIO <M> - \"RODOVIA\"", "X"}, {11, "SAQUE <CTAORIG>", ""}, {999, "ÚLTIMO", "9"}};
    // Whatever bound it is given, this returns half of it, so the written file does not vary
    // between runs. For example, 9999999999 gives 4999999999.
    const auto fixed = [](qint64 max) {
        return max / 2;
    };
    QByteArray bytes =
        chart ? writeChartFile(chartRows, fixed) : writeHistoryFile(historyRows, fixed);
    // Changed toggles byte 150 between 'a' and 'b', which the file's checks must catch as invalid.
    if (file == ImportFile::Changed) {
        bytes[150] = bytes[150] == 'a' ? 'b' : 'a';
    } else if (file == ImportFile::OtherVersion) {
        // The trailer is the last 36 bytes before the final CRLF, so it starts 38 bytes from the
        // end. The version in its bytes 20–23 is set to "0002".
        const qsizetype t = bytes.size() - 38;
        bytes.replace(t + 20, 4, "0002");
        // The line check is recomputed over the changed first 26 bytes. Only the version is wrong,
        // so the import gives the other-version message instead of the invalid one.
        bytes.replace(t + 26, 10, checkDigits(bytes.mid(t, 26), 26));
    } else if (file == ImportFile::HandWritten) {
        // The hand-written fixture holds the starting rows, so the table is emptied first and the
        // import must fill it back to what it was.
        bytes = fixtureBytes(chart ? "PlanoDeContas.KPF" : "Historicos.KHP");
        chartRows = chartBefore;
        historyRows = historiesBefore;
        (chart ? &m_dm->tbCta() : &m_dm->tbHsto())->emptyTable();
    }
    const QString path = m_dir->path() + (chart ? "/Plano.KPF" : "/Historicos.KHP");
    writeBytes(path, bytes);
    m_answers << answer;
    DialogSeen seen;
    int gridRows = 0;
    runScreen(chart, [&](QDialog *f) {
        // The open dialog is played the same way as in saveCommands. For Vanish the file is
        // deleted after the dialog closes.
        const QPointer<QTimer> watch = playFileDialog(how, path, seen);
        QTest::mouseClick(buttonOf(f, "BtImport"), Qt::LeftButton);
        delete watch.data();
        // Read before the screen closes. Only the histories' row count is compared below.
        gridRows = f->findChild<QTableView *>()->model()->rowCount();
    });
    QVERIFY(seen.shown);
    QVERIFY(!seen.saving);
    QCOMPARE(seen.filters, QStringList{chart ? "Quorvila Plano de Contas (*.KPF *.kpf)"
                                             : "Quorvila Histórico Padrão (*.KHP *.khp)"});
    QCOMPARE(seen.suffix, QString(chart ? "KPF" : "KHP"));
    for (QString &m : messages)
        m.replace("%1", QDir::toNativeSeparators(path));
    QCOMPARE(m_messages, messages);
    QList<int> kinds;
    // The expected kinds follow from the texts: the replace question contains "Tem certeza" and is
    // kind 2, and every other message is 0.
    for (const QString &m : messages)
        kinds << (m.contains("Tem certeza") ? 2 : 0);
    QCOMPARE(m_kinds, kinds);
    if (chart) {
        // After Yes the chart equals the file's rows. After any refusal, No or cancel, it equals
        // the chart before.
        QCOMPARE(ChartStore(*m_dm).rows(), replaced ? chartRows : chartBefore);
    } else {
        QCOMPARE(HistoryStore(*m_dm).rows(), replaced ? historyRows : historiesBefore);
        QCOMPARE(gridRows, int(replaced ? historyRows.size() : historiesBefore.size()));
    }
}

void AccountsTest::historyDelete_data()
{
    QTest::addColumn<MsgButton>("answer");
    QTest::addColumn<bool>("deleted");
    // When true the histories table is emptied, so there is no row to select and a different
    // message is expected.
    QTest::addColumn<bool>("none"); // no history at all
    QTest::newRow("yes deletes") << MsgButton::Yes << true << false;
    QTest::newRow("no keeps") << MsgButton::No << false << false;
    QTest::newRow("nothing to delete") << MsgButton::Yes << false << true;
}

// Excluir asks about the row under the cursor, with No as the default; Yes deletes that history
// alone, and the entries whose text came from it keep their text.
void AccountsTest::historyDelete()
{
    QFETCH(MsgButton, answer);
    QFETCH(bool, deleted);
    QFETCH(bool, none);
    if (none)
        m_dm->tbHsto().emptyTable();
    // Reads the Hsto text of every entry in row order, so any change made by the delete would show
    // up.
    const auto entryTexts = [this] {
        QStringList texts;
        data::Statement st =
            m_dm->db().prepare("SELECT Hsto FROM " + m_dm->tbFin().sqlName() + " ORDER BY rowid");
        while (st.step())
            texts << st.column(0).toString();
        return texts;
    };
    const QStringList textsBefore = entryTexts();
    std::vector<HstoRow> expected = HistoryStore(*m_dm).rows();
    // Yes removes only the history with code 241 from the expected rows.
    if (deleted)
        std::erase_if(expected, [](const HstoRow &r) { return r.codigo == 241; });
    m_answers << answer;
    int gridRows = 0;
    runScreen(false, [&](QDialog *f) {
        auto *grid = f->findChild<QTableView *>();
        // With no histories nothing is selected; otherwise 241 becomes the current row before
        // BtExcluir is clicked.
        QVERIFY(none || selectCode(grid, "241"));
        QTest::mouseClick(buttonOf(f, "BtExcluir"), Qt::LeftButton);
        gridRows = grid->model()->rowCount();
    });
    QCOMPARE(m_messages,
             QStringList{none ? "Nenhum Histórico para Excluir!"
                              : "Tem certeza que deseja excluir este \"Histórico\"?\r\n\r\n"
                                "Código: 241\r\nDescrição: GASOLINA - NF <> POSTO DO ZÉ"});
    // A question (kind 2) when there is a row, an information message when there is none.
    QCOMPARE(m_kinds, QList<int>{none ? 0 : 2});
    QCOMPARE(HistoryStore(*m_dm).rows(), expected);
    QCOMPARE(gridRows, int(expected.size()));
    // The entries' texts stay exactly as they were, deleted history or not.
    QCOMPARE(entryTexts(), textsBefore);
}

int main(int argc, char **argv)
{
    // The application object must exist before the test object and any widget. qExec then runs
    // init and cleanup around each slot.
    base::Application a(argc, argv);
    AccountsTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_accounts.moc"
