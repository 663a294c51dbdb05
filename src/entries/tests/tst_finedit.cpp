// The entry editor driven through its controls: the save checks with their messages and focus,
// the checks on leaving a field, the keys of the amount and history fields, the arithmetic box,
// standard histories with placeholders, the look-ups, and what reaches the entries file.
#include "screentools.h"

#include <entries/UFinEdit.h>
#include <entries/session.h>

#include <accounts/UCtaView.h>
#include <accounts/UHstoView.h>
#include <base/dates.h>
#include <base/mensagem.h>
#include <data/UDM.h>
#include <data/newuserdata.h>

#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <testsupport/fixedtoday.h>
#include <testsupport/installation.h>
#include <testsupport/typing.h>

using entries::TFormFinEdit;

namespace {

// Expected on saving with a date on or before the closing date that init sets (31/12/2023). The
// \r\n are part of the message text.
const QString kClosed = "Lançamento nesta data não permitido!\r\n\r\nPeríodo até 31/12/2023 não "
                        "pode ser alterado,\r\nconforme a Data de Permissão de Alterações "
                        "informada\r\nnas Preferências do Usuário. Para alterar, acesse o "
                        "menu\r\nUsuários/Informações e Preferências do Usuário!";
const QString kUnknownDest = "Este código de \"Conta Destino\"\r\né inexistente. Redigite!";
const QString kUnknownOrig = "Este código de \"Conta Origem\"\r\né inexistente. Redigite!";
const QString kOverMaximum = "O \"Valor\" do lançamento está acima do máximo permitido!\r\nO "
                             "maior valor aceito para um lançamento é 999.999.999,99.";
// The 16-digit amount used by the save and leave cases that expect the conversion message.
const QString kNotConverting = "'1234567890123456' não é um número válido para o campo "
                               "'Valor'.\r\nLembre-se de não digitar o separador de milhar";

} // namespace

// The first-run book of 10/03/2024: entries 1 and 2 on 29/02 (11<-195 50, 13<-195 200), 3 on
// 01/03 (13<-111 2000), 4 on 02/03 (241<-13 50), 5 on 06/03 (11<-13 100). Closed until
// 31/12/2023; the working period is March 2024.
class EntryEditorTest : public QObject
{
    Q_OBJECT
    std::optional<testsupport::FixedToday> m_today;  // the day the running test fixed
    std::optional<testsupport::ModalWaits> m_modals; // the running test's dialog waits

private Q_SLOTS:
    // Runs before every test function, so each starts on a fresh install, a fresh editor and an
    // empty message list.
    void init();
    // Runs after every test function and takes apart what init built, in a set order.
    void cleanup();
    void saveChecks_data();
    void saveChecks();
    void leavingAFieldRefusesWhatCannotBeTaken_data();
    void leavingAFieldRefusesWhatCannotBeTaken();
    void leavingFieldsFillsDayLabelsAndWarnings();
    void clickOnOkAfterARefusalShowsOneMessage();
    void cancelWritesNothingAndSkipsTheLeaveCheck();
    void keysMoveBetweenFields();
    void accountFieldsTakeOnlyDigits();
    void valueFieldKeys();
    void valueFieldShowsTheAmountOutsideIt_data();
    void valueFieldShowsTheAmountOutsideIt();
    void valueTypedWithThousandsSeparators_data();
    void valueTypedWithThousandsSeparators();
    void arithmeticBox();
    void arithmeticBoxTakesThousandsSeparators_data();
    void arithmeticBoxTakesThousandsSeparators();
    void arithmeticResultOverTheLargestAmount();
    void standardHistoryByCode_data();
    void standardHistoryByCode();
    void historyCodeNotFoundAndPlainText();
    void historyListTypeAheadIgnoresAccents();
    void savedHistoryTopsTheEarlierList();
    void accountAndHistoryPickers();
    void editingKeepsTheCodeAndStampsTheDate();
    void entryWithAVanishedAccountIsToldAtOnce();
    void viewOnlyEntryIsNotWrittenAgain();

private:
    // Appends a new entry and shows the editor for it.
    TFormFinEdit &openNew();
    // Puts the existing entry into edit and shows it, editable or view-only.
    TFormFinEdit &openExisting(int codigo, bool editable);
    void showEditor();
    // Through child, so a missing control stops the whole run with qFatal instead of a null
    // dereference.
    QLineEdit *edit(const char *name) { return child<QLineEdit>(m_editor.get(), name); }
    QPushButton *button(const char *name) { return child<QPushButton>(m_editor.get(), name); }
    QString focused() const;
    void leaveTo(QWidget *w);
    int storedCount();
    // Reads columns of one stored entry straight from SQL. It gives an empty list when the code is
    // not there.
    QVariantList storedRow(int codigo, const QString &columns);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<data::TDM> m_dm;
    std::unique_ptr<entries::Session> m_session;
    std::unique_ptr<accounts::TFormCtaView> m_cta;
    std::unique_ptr<accounts::TFormHstoView> m_hsto;
    std::unique_ptr<TFormFinEdit> m_editor;
    // Every message the editor showed, in order, caught by the responder set in init.
    QStringList m_messages;
};

void EntryEditorTest::init()
{
    // Emplaced first and reset last in cleanup, so a dialog a test waited for but never got fails
    // that test.
    m_modals.emplace();
    m_dir = std::make_unique<QTemporaryDir>();
    m_dm = std::make_unique<data::TDM>();
    testsupport::installAndSignIn(*m_dm, m_dir->path(), {.installedOn = QDate(2024, 3, 10)});
    m_dm->tbUser().edit();
    // Entries dated up to 31/12/2023 are closed, which gives kClosed on saving and the yellow
    // warning on leaving the date.
    m_dm->tbUser().setValue("FechadoAte", QDate(2023, 12, 31));
    m_dm->tbUser().post();
    // Fixes today as 10/03/2024, the DataLog that saves are checked to stamp.
    m_today.emplace(QDate(2024, 3, 10));
    m_session = std::make_unique<entries::Session>(m_dm->db(), m_dm->tbFin());
    m_session->period() = {QDate(2024, 3, 1), QDate(2024, 3, 31)};
    m_cta = std::make_unique<accounts::TFormCtaView>(*m_dm);
    m_hsto = std::make_unique<accounts::TFormHstoView>(*m_dm);
    // The account and history views are handed over as raw pointers, and cleanup resets the editor
    // before them.
    m_editor = std::make_unique<TFormFinEdit>(*m_dm, *m_session, m_cta.get(), m_hsto.get());
    m_messages.clear();
    // Each message is recorded and answered Ok at once, so no message box ever waits for a click
    // and the tests compare m_messages.
    base::setMensagemResponder([this](const QString &t, int) {
        m_messages << t;
        return base::MsgButton::Ok;
    });
}

void EntryEditorTest::cleanup()
{
    // The responder captures this, so it is cleared before anything is taken apart.
    base::setMensagemResponder(nullptr);
    m_today.reset();
    m_editor.reset();
    m_hsto.reset();
    m_cta.reset();
    m_session.reset();
    m_dm.reset();
    m_dir.reset();
    m_modals.reset(); // fails the test for a dialog that never came
}

void EntryEditorTest::showEditor()
{
    m_editor->show();
    // Waiting until the window is active lets focus checks run. processEvents lets pending events,
    // such as the first focus, happen first.
    QVERIFY(QTest::qWaitForWindowActive(m_editor.get()));
    QCoreApplication::processEvents();
}

TFormFinEdit &EntryEditorTest::openNew()
{
    m_dm->tbFin().append();
    // New entries start confirmed, which saveChecks finds stored as 1.
    m_dm->tbFin().setValue("Confirmado", true);
    m_editor->setWindowTitle("Controle Financeiro - Incluir Novo Lançamento");
    m_editor->setEditable(true);
    showEditor();
    return *m_editor;
}

TFormFinEdit &EntryEditorTest::openExisting(int codigo, bool editable)
{
    // The index name is cleared before findKey({codigo}). An entry that is not found ends the run.
    m_dm->tbFin().setIndexName("");
    if (!m_dm->tbFin().findKey({codigo}))
        qFatal("no entry %d", codigo);
    m_dm->tbFin().edit();
    // Read by viewOnlyEntryIsNotWrittenAgain: with false the fields are disabled and OK only
    // closes.
    m_editor->setEditable(editable);
    showEditor();
    return *m_editor;
}

QString EntryEditorTest::focused() const
{
    QWidget *w = QApplication::focusWidget();
    // "(none)" stands for no focus, so a failed comparison still prints a name.
    return w ? w->objectName() : QString("(none)");
}

// Moves the focus on as Tab would, and lets a refused field take it back.
void EntryEditorTest::leaveTo(QWidget *w)
{
    // Focus moved with the Tab reason, as a user's Tab would, so the field being left runs its
    // leave check. processEvents lets a refusal pull the focus back.
    w->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

int EntryEditorTest::storedCount()
{
    // Counts rows in the database itself, so it sees only what was really posted, never the
    // table's pending row.
    return m_dm->db().scalar("SELECT count(*) FROM " + m_dm->tbFin().sqlName()).toInt();
}

QVariantList EntryEditorTest::storedRow(int codigo, const QString &columns)
{
    data::Statement st = m_dm->db().prepare("SELECT " + columns + " FROM " +
                                            m_dm->tbFin().sqlName() + " WHERE Codigo=?");
    st.bind(1, codigo);
    QVariantList row;
    if (st.step())
        for (int i = 0; i < st.columnCount(); ++i)
            row << st.column(i);
    return row;
}

// ---------------------------------------------------------------- saving

void EntryEditorTest::saveChecks_data()
{
    QTest::addColumn<QStringList>("fields"); // data, destination, origin, value, history
    QTest::addColumn<QString>("message");    // empty: saved
    QTest::addColumn<QString>("focus");
    // message and focus default to empty, which stands for a save that goes through.
    const auto row = [](const char *name, QStringList f, const QString &m = {},
                        const QString &focus = {}) {
        QTest::newRow(name) << f << m << focus;
    };
    // Inside the March working period and after the closing date.
    const QString ok = "05/03/2024";
    row("expense from cash", {ok, "221", "13", "12,50", "MERCADO"});
    row("cash from income", {ok, "11", "111", "12,50", "SALARIO"});
    row("cash to cash", {ok, "11", "13", "12,50", "SAQUE"});
    // The first day after the closing date (31/12/2023) is accepted, while 31/12/2023 itself is
    // refused further down.
    row("day after the closing date", {"01/01/2024", "221", "13", "1", "X"});
    row("value shown with thousands", {ok, "221", "13", "1.234,50", "X"});
    row("no date", {"", "221", "13", "1", "X"}, "Você precisa digitar\r\na \"Data\" do lançamento!",
        "EditData");
    row("unreadable date", {"31/02/2024", "221", "13", "1", "X"},
        "Data '31/02/2024' inválida. Verifique!", "EditData");
    row("on the closing date", {"31/12/2023", "221", "13", "1", "X"}, kClosed, "EditData");
    row("no destination", {ok, "", "13", "1", "X"}, "\"Conta Destino\" deve ser preenchida!",
        "EditCtaDeb");
    row("no origin", {ok, "221", "", "1", "X"}, "\"Conta Origem\" deve ser preenchida!",
        "EditCtaCred");
    row("unknown destination", {ok, "999", "13", "1", "X"}, kUnknownDest, "EditCtaDeb");
    // The destination check comes first here: an income destination is refused and the focus goes
    // to it, whatever the origin is.
    row("destination income even with an expense origin", {ok, "111", "221", "1", "X"},
        "\"Conta Destino\" não pode ser uma conta de Receita (1.xx.xx).\r\nDigite uma conta de "
        "Despesa ou uma conta de Saldo!",
        "EditCtaDeb");
    row("origin expense", {ok, "11", "221", "1", "X"},
        "\"Conta Origem\" não pode ser uma conta de Despesa (2.xx.xx).\r\nDigite uma conta de "
        "Receita ou uma conta de Saldo!",
        "EditCtaCred");
    // Neither account is a balance account (0.xx.xx), so the message names both and the focus goes
    // to the destination.
    row("expense from income", {ok, "221", "111", "1", "X"},
        "A \"Conta Destino\" ou a \"Conta Origem\"\r\nprecisa ser uma conta de Saldo (0.xx.xx).",
        "EditCtaDeb");
    row("zero value", {ok, "221", "13", "0", "X"},
        "O \"Valor\" do lançamento\r\ndeve ser maior que zero!", "EditValor");
    row("value that does not convert", {ok, "221", "13", "1234567890123456", "X"}, kNotConverting,
        "EditValor");
    // 999999999,99 is the largest accepted amount, and 1000000000,00 is one centavo over it.
    row("largest value", {ok, "221", "13", "999999999,99", "X"});
    row("value over the largest", {ok, "221", "13", "1000000000,00", "X"}, kOverMaximum,
        "EditValor");
    // Only blanks count as no history.
    row("blank history", {ok, "221", "13", "1", "   "},
        "O \"Histórico/Descrição do Lançamento\"\r\ndeve ser preenchido!", "EditHsto");
}

void EntryEditorTest::saveChecks()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    openNew();
    leaveTo(edit("EditObs")); // the checks of the save, not of leaving a field
    const char *names[] = {"EditData", "EditCtaDeb", "EditCtaCred", "EditValor", "EditHsto"};
    // setText fills the fields without typing keys and without leaving any of them, so only the
    // checks of BtOk run.
    for (int i = 0; i < 5; ++i)
        edit(names[i])->setText(fields[i]);
    const int before = storedCount();
    button("BtOk")->click();
    if (message.isEmpty()) {
        QCOMPARE(m_messages, QStringList());
        QVERIFY(!m_editor->isVisible());
        QCOMPARE(m_editor->okTag(), 1);
        QCOMPARE(m_editor->result(), int(QDialog::Accepted));
        QCOMPARE(storedCount(), before + 1);
        const qint64 codigo = m_dm->tbFin().asInt("Codigo");
        // The first-run book holds entries 1 to 5, so the new one gets code 6.
        QCOMPARE(codigo, qint64(6));
        const QVariantList stored = storedRow(6, "Data, Valor, Hsto, Confirmado, DataLog");
        // The date is stored as yyyy-MM-dd, and DataLog holds the fixed today.
        QCOMPARE(stored[0].toString(), base::parseDate(fields[0]).toString("yyyy-MM-dd"));
        QCOMPARE(stored[2].toString(), fields[4]);
        QCOMPARE(stored[3].toInt(), 1);
        QCOMPARE(stored[4].toString(), QString("2024-03-10"));
        return;
    }
    // On a refusal there is exactly one message, the editor stays open with the focus on the field
    // at fault, okTag stays 0, nothing is stored and the table stays in Insert, so the user can
    // correct and save again.
    QCOMPARE(m_messages, QStringList{message});
    QVERIFY(m_editor->isVisible());
    QCOMPARE(focused(), focus);
    QCOMPARE(m_editor->okTag(), 0);
    QCOMPARE(storedCount(), before);
    QCOMPARE(int(m_dm->tbFin().state()), int(data::Table::State::Insert));
}

// ---------------------------------------------------------------- leaving fields

void EntryEditorTest::leavingAFieldRefusesWhatCannotBeTaken_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("date that does not read") << "EditData"
                                             << "32/01/2024"
                                             << "Data '32/01/2024' inválida. Verifique!";
    QTest::newRow("unknown destination") << "EditCtaDeb"
                                         << "999" << kUnknownDest;
    // A one-digit code is refused as an unknown origin when the field is left.
    QTest::newRow("heading-sized origin code") << "EditCtaCred"
                                               << "5" << kUnknownOrig;
    QTest::newRow("value that does not convert") << "EditValor"
                                                 << "1234567890123456" << kNotConverting;
    QTest::newRow("value over the largest") << "EditValor"
                                            << "1000000000" << kOverMaximum;
}

void EntryEditorTest::leavingAFieldRefusesWhatCannotBeTaken()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    openNew();
    QLineEdit *e = edit(qPrintable(field));
    // The field is entered first, so leaving it afterwards runs its check on the text set next.
    leaveTo(e);
    e->setText(text);
    leaveTo(edit("EditObs"));
    QCOMPARE(m_messages, QStringList{message});
    QCOMPARE(focused(), field);
    // The refused text is kept and the focus comes back, so the user can correct it.
    QCOMPARE(e->text(), text);
}

void EntryEditorTest::leavingFieldsFillsDayLabelsAndWarnings()
{
    openNew();
    QLineEdit *data = edit("EditData");
    // The short typed date is written out as 05/03/2024 when the field is left, and the day label
    // is filled in.
    QTest::keyClicks(data, "5/3/24");
    leaveTo(edit("EditCtaDeb"));
    QCOMPARE(data->text(), QString("05/03/2024"));
    QCOMPARE(child<QLabel>(m_editor.get(), "LabelDia")->text(), QString("Terça"));
    QVERIFY(data->styleSheet().contains("#FFFFFF"));
    QTest::keyClicks(edit("EditCtaDeb"), "11");
    leaveTo(edit("EditCtaCred"));
    // Leaving the destination fills its label with the account's formatted code and name.
    QCOMPARE(child<QLabel>(m_editor.get(), "LbCtaDeb")->text(), QString("0.01.01 - Carteira"));

    // Leaving a date in the closed period only colours the field yellow, with no message. The
    // message comes on saving (see "on the closing date").
    leaveTo(data);
    data->setText("31/12/2023");
    leaveTo(edit("EditCtaDeb"));
    QVERIFY(data->styleSheet().contains("#FFFF00")); // closed: a warning only
    QCOMPARE(m_messages, QStringList());
}

// A mouse click on OK first takes the focus from the field, which refuses it; the save must not
// repeat the message nor post.
void EntryEditorTest::clickOnOkAfterARefusalShowsOneMessage()
{
    openNew();
    edit("EditData")->setText("05/03/2024");
    leaveTo(edit("EditCtaDeb"));
    QTest::keyClicks(edit("EditCtaDeb"), "999");
    QTest::mouseClick(button("BtOk"), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(m_messages, QStringList{kUnknownDest});
    QCOMPARE(focused(), QString("EditCtaDeb"));
    QVERIFY(m_editor->isVisible());
    // Still only the five entries of the first-run book.
    QCOMPARE(storedCount(), 5);
}

void EntryEditorTest::cancelWritesNothingAndSkipsTheLeaveCheck()
{
    openNew();
    leaveTo(edit("EditCtaDeb"));
    QTest::keyClicks(edit("EditCtaDeb"), "999");
    QTest::mouseClick(button("BtCancel"), Qt::LeftButton);
    QCoreApplication::processEvents();
    // Cancel leaves the field holding 999 without its leave check running, gives no message,
    // cancels the append (Browse) and writes nothing.
    QCOMPARE(m_messages, QStringList());
    QVERIFY(!m_editor->isVisible());
    QCOMPARE(m_editor->okTag(), 0);
    QCOMPARE(int(m_dm->tbFin().state()), int(data::Table::State::Browse));
    QCOMPARE(storedCount(), 5);
}

// ---------------------------------------------------------------- keys

void EntryEditorTest::keysMoveBetweenFields()
{
    openNew();
    QCOMPARE(focused(), QString("EditData"));
    // Return moves forward from the date to the value. From there Down and Up move between value,
    // history and the Confirmado box.
    const std::pair<int, const char *> steps[] = {
        {Qt::Key_Return, "EditCtaDeb"},      {Qt::Key_Return, "EditCtaCred"},
        {Qt::Key_Return, "EditValor"},       {Qt::Key_Down, "EditHsto"},
        {Qt::Key_Down, "DBCheckConfirmado"}, {Qt::Key_Up, "EditHsto"},
        {Qt::Key_Up, "EditValor"},           {Qt::Key_Up, "EditCtaCred"}};
    for (auto [key, next] : steps) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCoreApplication::processEvents();
        QCOMPARE(focused(), QString(next));
    }
    QCOMPARE(edit("EditCtaCred")->text(), QString()); // Enter typed nothing
    QVERIFY(m_editor->isVisible());
}

void EntryEditorTest::accountFieldsTakeOnlyDigits()
{
    openNew();
    QLineEdit *e = edit("EditCtaDeb");
    leaveTo(e);
    // Letters and the dash are dropped as they are typed.
    QTest::keyClicks(e, "2a2-1x9");
    QCOMPARE(e->text(), QString("221"));
    e->clear();
    // Pasted text is filtered too: the space in "1 3" is dropped, leaving 13.
    QApplication::clipboard()->setText("1 3");
    e->paste();
    QCOMPARE(e->text(), QString("13"));
}

void EntryEditorTest::valueFieldKeys()
{
    // Entry 3 is 2.000,00, shown with a thousands dot while the field is not focused.
    openExisting(3, true); // 2.000,00
    QLineEdit *v = edit("EditValor");
    QCOMPARE(v->text(), QString("2.000,00"));
    leaveTo(v);
    // Entering the field shows the amount without thousands dots and selects it all, so typing
    // replaces it.
    QCOMPARE(v->text(), QString("2000,00"));
    QCOMPARE(v->selectedText(), QString("2000,00"));
    // end(false) moves the caret without selecting, so the next key adds to the text instead of
    // replacing it.
    v->end(false);
    QTest::keyClicks(v, "5");
    QCOMPARE(v->text(), QString("2000,00")); // a third decimal is refused
    v->home(false);
    QTest::keyClicks(v, "1");
    QCOMPARE(v->text(), QString("12000,00"));
    v->clear();
    // Traced: 1 and 2, then "." becomes the comma, 3, then the second comma and the letter are
    // dropped, then 4, giving 12,34.
    QTest::keyClicks(v, "12.3,a4");
    QCOMPARE(v->text(), QString("12,34")); // "." is the comma; a second comma and letters are not
    v->clear();
    QApplication::clipboard()->setText("4a.5");
    // The paste goes through the same filter: the letter is dropped and "." becomes the comma.
    v->paste();
    QCOMPARE(v->text(), QString("4,5"));
}

void EntryEditorTest::valueFieldShowsTheAmountOutsideIt_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // outside the field
    QTest::addColumn<QString>("raw");   // on entering it again
    QTest::addColumn<qint64>("stored");
    QTest::newRow("thousands") << "1234,56"
                               << "1.234,56"
                               << "1234,56" << qint64(123456);
    // A leading comma becomes 0,50 once the field is left, and a whole 7 becomes 7,00. Those
    // formatted texts are what the field shows on being entered again.
    QTest::newRow("leading comma") << ",5"
                                   << "0,50"
                                   << "0,50" << qint64(50);
    QTest::newRow("whole number") << "7"
                                  << "7,00"
                                  << "7,00" << qint64(700);
    QTest::newRow("largest") << "999999999,99"
                             << "999.999.999,99"
                             << "999999999,99" << qint64(99999999999);
}

void EntryEditorTest::valueFieldShowsTheAmountOutsideIt()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, raw);
    QFETCH(qint64, stored);
    // Entry 4 is edited in place, so the amount is checked by reading its stored Valor.
    openExisting(4, true);
    QLineEdit *v = edit("EditValor");
    leaveTo(v);
    v->clear();
    QTest::keyClicks(v, typed);
    QCOMPARE(v->text(), typed);
    leaveTo(edit("EditHsto"));
    QCOMPARE(v->text(), shown);
    leaveTo(v);
    QCOMPARE(v->text(), raw);
    QCOMPARE(v->selectedText(), raw);
    leaveTo(edit("EditObs"));
    QCOMPARE(v->text(), shown);
    // Whole in the field, even the widest amount with a sign (the frame takes a few pixels).
    for (const QString &t : {shown, QString("-999.999.999,99")})
        QVERIFY2(v->fontMetrics().horizontalAdvance(t) + 8 <= v->width(), qPrintable(t));
    button("BtOk")->click();
    QCOMPARE(m_messages, QStringList());
    // Stored as integer centavos: 1234,56 gives 123456.
    QCOMPARE(storedRow(4, "Valor")[0].toLongLong(), stored);
}

// Amounts typed as written in Brazil, the "." key standing for the comma until a third digit
// shows it was a thousands separator. Before, "1.234,56" was typed as 1,23 and "2.500" as 2,50.
void EntryEditorTest::valueTypedWithThousandsSeparators_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("typed"); // in the field
    QTest::addColumn<QString>("shown"); // outside it
    QTest::addColumn<qint64>("stored");
    QTest::newRow("thousands and decimals") << "1.234,56"
                                            << "1234,56"
                                            << "1.234,56" << qint64(123456);
    // Traced: 2, then "." becomes the comma (2,), then 5 and 0 (2,50), and the third digit 0 turns
    // the comma back into a thousands separator, giving 2500.
    QTest::newRow("thousands only") << "2.500"
                                    << "2500"
                                    << "2.500,00" << qint64(250000);
    // With only one digit after it, the "." stays the decimal comma.
    QTest::newRow("keypad decimal") << "12.5"
                                    << "12,5"
                                    << "12,50" << qint64(1250);
    QTest::newRow("two thousand groups") << "1.234.567,89"
                                         << "1234567,89"
                                         << "1.234.567,89" << qint64(123456789);
    // 1.500 turns into 1500 at its third digit, then the second "." is a comma again and 5
    // follows: 1500,5.
    QTest::newRow("keypad decimal after a group") << "1.500.5"
                                                  << "1500,5"
                                                  << "1.500,50" << qint64(150050);
    // After a typed comma no digit turns it into a separator, so the third decimal is simply
    // refused.
    QTest::newRow("third decimal after a comma key") << "3,456"
                                                     << "3,45"
                                                     << "3,45" << qint64(345);
}

void EntryEditorTest::valueTypedWithThousandsSeparators()
{
    QFETCH(QString, keys);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(qint64, stored);
    openExisting(4, true);
    QLineEdit *v = edit("EditValor");
    leaveTo(v);
    QTest::keyClicks(v, keys); // over the selected text
    QCOMPARE(v->text(), typed);
    leaveTo(edit("EditHsto"));
    QCOMPARE(v->text(), shown);
    button("BtOk")->click();
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(storedRow(4, "Valor")[0].toLongLong(), stored);
}

void EntryEditorTest::arithmeticBoxTakesThousandsSeparators_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("value");
    // The same "." rule applies to each number of an expression: 2500 + 1234,5 = 3734,50.
    QTest::newRow("thousands in each number") << "2.500+1.234,5"
                                              << "2500+1234,5"
                                              << "3734,50";
    // 10,5 × 2,25 = 23,625, written in the value field as 23,63.
    QTest::newRow("keypad decimals") << "10.5*2.25"
                                     << "10,5*2,25"
                                     << "23,63";
    QTest::newRow("thousands then keypad decimal") << "1.000.5/2"
                                                   << "1000,5/2"
                                                   << "500,25";
}

void EntryEditorTest::arithmeticBoxTakesThousandsSeparators()
{
    QFETCH(QString, keys);
    QFETCH(QString, expression);
    QFETCH(QString, value);
    openNew();
    QLineEdit *v = edit("EditValor");
    QLineEdit *calc = edit("EditCalc");
    leaveTo(v);
    // As arithmeticBox shows, "+" in the value field opens the box and the key itself goes
    // nowhere.
    QTest::keyClick(v, '+');
    QTest::keyClicks(calc, keys);
    QCOMPARE(calc->text(), expression);
    QTest::keyClick(calc, Qt::Key_Return);
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(v->text(), value);
}

void EntryEditorTest::arithmeticResultOverTheLargestAmount()
{
    openNew();
    QLineEdit *v = edit("EditValor");
    QLineEdit *calc = edit("EditCalc");
    leaveTo(v);
    QTest::keyClick(v, '+');
    // One centavo over the largest amount: refused with a message, the focus stays in the box and
    // the value field stays empty.
    QTest::keyClicks(calc, "999999999,99+0,01");
    QTest::keyClick(calc, Qt::Key_Return);
    QCOMPARE(m_messages, QStringList{"O resultado da expressão está acima do máximo permitido "
                                     "para o \"Valor\"!\r\nO maior valor aceito para um "
                                     "lançamento é 999.999.999,99."});
    QCOMPARE(focused(), QString("EditCalc"));
    QCOMPARE(v->text(), QString());
    // Selecting all makes the next keys replace the rejected expression.
    calc->selectAll();
    QTest::keyClicks(calc, "999999999,98+0,01");
    QTest::keyClick(calc, Qt::Key_Return);
    QCOMPARE(m_messages.size(), 1);
    // 999999999,98 + 0,01 is exactly the largest amount, accepted with no new message. It is shown
    // unformatted, since the focus is back in the value field.
    QCOMPARE(v->text(), QString("999999999,99"));
    QCOMPARE(focused(), QString("EditValor"));
}

void EntryEditorTest::arithmeticBox()
{
    openNew();
    QLineEdit *v = edit("EditValor");
    QLineEdit *calc = edit("EditCalc");
    leaveTo(v);
    QTest::keyClick(v, '+');
    QVERIFY(calc->isVisible());
    QCOMPARE(focused(), QString("EditCalc"));
    // The prompt text comes up selected, so the first key replaces it.
    QCOMPARE(calc->selectedText(), QString("<Digite uma expressão aritmética>"));
    QCOMPARE(v->text(), QString()); // the key itself is dropped
    QTest::keyClicks(calc, "100/4");
    QTest::keyClick(calc, Qt::Key_Return);
    QCOMPARE(v->text(), QString("25,00"));
    QCOMPARE(focused(), QString("EditValor"));
    QVERIFY(!calc->isVisible());

    QTest::keyClick(v, '*');
    // The box opens again with the last expression, selected, and the keys typed next replace it.
    QCOMPARE(calc->selectedText(), QString("100/4"));
    QTest::keyClicks(calc, "10/0");
    QTest::keyClick(calc, Qt::Key_Return);
    QCOMPARE(m_messages.size(), 1);
    // A division by zero keeps the box open with the focus in it.
    QVERIFY(m_messages[0].startsWith("Erro na expressão aritmética ou divisão por zero."));
    QCOMPARE(focused(), QString("EditCalc"));
    QTest::keyClick(calc, Qt::Key_Escape);
    QCOMPARE(focused(), QString("EditValor"));
    QVERIFY(!calc->isVisible());
    QVERIFY(m_editor->isVisible()); // Esc in the box does not cancel the entry
    QCOMPARE(v->text(), QString("25,00"));
}

// ---------------------------------------------------------------- histories

void EntryEditorTest::standardHistoryByCode_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("deb");
    QTest::addColumn<QString>("cred");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // caret is the cursor position expected after the expansion. In every row it is the expanded
    // text's length, so the cursor ends at its close.
    QTest::addColumn<int>("caret");
    // With no accounts given, the date 10/01/2024 puts JAN/24 into history 12.
    QTest::newRow("month of the date") << "10/01/2024"
                                       << ""
                                       << ""
                                       << "12"
                                       << "CREDITO VALE ALIMENTACAO JAN/24 " << 32;
    // The short name "Mercado", set on account 221 by the UPDATE below, is inserted in capitals.
    QTest::newRow("destination's short name") << "05/03/2024"
                                              << "221"
                                              << ""
                                              << "13"
                                              << "DEPOSITO MERCADO " << 17;
    // The blanks around and inside " 1 1 " are dropped, so the code read is 11, and origin 13's
    // name is used since it has no short name.
    QTest::newRow("origin's name when it has no short name")
        << "05/03/2024"
        << ""
        << "13"
        << " 1 1 "
        << "SAQUE CONTA CORRENTE BANCO 1 " << 29;
    QTest::newRow("caret mark") << "05/03/2024"
                                << ""
                                << ""
                                << "221"
                                << "SUPERMERCADO TEM TUDO - CF " << 27;
}

void EntryEditorTest::standardHistoryByCode()
{
    QFETCH(QString, data);
    QFETCH(QString, deb);
    QFETCH(QString, cred);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(int, caret);
    // Written before the editor opens, so the lookup of account 221 finds the short name.
    m_dm->db().exec("UPDATE " + m_dm->tbCta().sqlName() +
                    " SET DescParaHsto='Mercado' WHERE CodRed=221");
    openNew();
    edit("EditData")->setText(data);
    edit("EditCtaDeb")->setText(deb);
    edit("EditCtaCred")->setText(cred);
    QLineEdit *h = edit("EditHsto");
    leaveTo(h);
    h->setText(typed);
    QTest::keyClick(h, Qt::Key_Return);
    QCOMPARE(h->text(), expected);
    QCOMPARE(h->cursorPosition(), caret);
    // After a code is expanded the focus stays in the history field for further typing, while
    // plain text moves on (see the next test).
    QCOMPARE(focused(), QString("EditHsto"));
    QCOMPARE(m_messages, QStringList());
}

void EntryEditorTest::historyCodeNotFoundAndPlainText()
{
    openNew();
    QLineEdit *h = edit("EditHsto");
    leaveTo(h);
    QTest::keyClicks(h, "999");
    QTest::keyClick(h, Qt::Key_Return);
    QCOMPARE(m_messages, QStringList{"Código de \"Histórico\" não foi encontrado!"});
    QCOMPARE(focused(), QString("EditHsto"));
    // The unknown code stays selected, so typing replaces it.
    QCOMPARE(h->selectedText(), QString("999"));

    h->setText("LUZ DO MES");
    QTest::keyClick(h, Qt::Key_Return);
    // Return on text that is not a code keeps the text and moves on to the document field.
    QCOMPARE(focused(), QString("EditNumDoc"));
    QCOMPARE(h->text(), QString("LUZ DO MES"));
}

// Letters typed in the earlier-histories list (F3) move to the first history that begins with
// them, case and accents aside.
void EntryEditorTest::historyListTypeAheadIgnoresAccents()
{
    // Set before the editor opens, so F3 lists these three histories.
    m_editor->setHistoryList({"ALUGUEL", "Salário nov/26 - Empresa XYZ Ltda", "Água e luz"});
    openNew();
    QLineEdit *h = edit("EditHsto");
    leaveTo(h);
    QTest::keyClick(h, Qt::Key_F3);
    QVERIFY(QApplication::activePopupWidget());
    // Typed into the popup list, which has the focus while it is open.
    testsupport::typeText(QApplication::focusWidget(), "salario");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(h->text(), QString("Salário nov/26 - Empresa XYZ Ltda"));

    // Letters typed within the interval would add to the earlier ones, as a user's would.
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClick(h, Qt::Key_F3);
    QVERIFY(QApplication::activePopupWidget());
    testsupport::typeText(QApplication::focusWidget(), "AGUA");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(h->text(), QString("Água e luz"));
}

void EntryEditorTest::savedHistoryTopsTheEarlierList()
{
    m_editor->setHistoryList({"ANTIGO 1", "ANTIGO 2"});
    openNew();
    // Focus is parked on the notes so the fields below can be set without leave checks.
    leaveTo(edit("EditObs"));
    edit("EditData")->setText("05/03/2024");
    edit("EditCtaDeb")->setText("221");
    edit("EditCtaCred")->setText("13");
    edit("EditValor")->setText("3");
    edit("EditHsto")->setText("NOVO ");
    button("BtOk")->click();
    // The saved history is trimmed ("NOVO ") and put at the head of the list, ahead of the older
    // ones.
    QCOMPARE(m_editor->historyList(), (QStringList{"NOVO", "ANTIGO 1", "ANTIGO 2"}));

    // The editor was closed by the save, so a second new entry opens it again.
    openNew();
    QLineEdit *h = edit("EditHsto");
    leaveTo(h);
    QTest::keyClick(h, Qt::Key_F3);
    QWidget *list = QApplication::activePopupWidget();
    QVERIFY(list);
    // Down then Return on the popup picks "ANTIGO 1".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!list->isVisible());
    QCOMPARE(h->text(), QString("ANTIGO 1"));
    QCOMPARE(focused(), QString("EditHsto"));
    QVERIFY(m_editor->isVisible());
}

void EntryEditorTest::accountAndHistoryPickers()
{
    openNew();
    edit("EditData")->setText("05/03/2024");
    QLineEdit *deb = edit("EditCtaDeb");
    leaveTo(deb);
    QString filter;
    // Registered before F2, since the picker runs as a modal dialog and F2 does not return until
    // it closes. The handler records the filter and takes the grid's current row with Return.
    whenModal<accounts::TFormCtaView>([&](accounts::TFormCtaView *v) {
        filter = v->FiltroCta;
        QTest::keyClick(child<QTableView>(v, "DBGrid1"), Qt::Key_Return);
    });
    QTest::keyClick(deb, Qt::Key_F2);
    // The filter shown keeps income accounts (1.xx.xx) out of the destination picker.
    QCOMPARE(filter, QString("(CodCta<'1' or CodCta>='2')"));
    QCOMPARE(deb->text(), QString("11"));
    QCOMPARE(child<QLabel>(m_editor.get(), "LbCtaDeb")->text(), QString("0.01.01 - Carteira"));
    // The filter is gone once the picker closes.
    QCOMPARE(m_dm->tbCta().filter(), QString());
    // QTRY because the focus comes back only after the editor is active again.
    QTRY_COMPARE(focused(), QString("EditCtaDeb")); // once the editor is active again

    edit("EditCtaCred")->setText("13");
    QLineEdit *h = edit("EditHsto");
    leaveTo(h);
    whenModal<accounts::TFormHstoView>([](accounts::TFormHstoView *v) {
        QTest::keyClick(child<QTableView>(v, "DBGrid1"), Qt::Key_Return); // 11 SAQUE <CTAORIG>
    });
    // With origin 13 already filled, the chosen history comes in with that account's name.
    QTest::keyClick(h, Qt::Key_F2);
    QCOMPARE(h->text(), QString("SAQUE CONTA CORRENTE BANCO 1 "));
    QTRY_COMPARE(focused(), QString("EditHsto"));
    QCOMPARE(m_messages, QStringList());
}

// ---------------------------------------------------------------- existing entries

void EntryEditorTest::editingKeepsTheCodeAndStampsTheDate()
{
    openExisting(4, true);
    // The code label shows six digits, and 02/03/2024 is a Saturday.
    QCOMPARE(child<QLabel>(m_editor.get(), "LabelCodigo")->text(), QString("000004"));
    QCOMPARE(child<QLabel>(m_editor.get(), "LabelDia")->text(), QString("Sábado"));
    QCOMPARE(child<QLabel>(m_editor.get(), "LbCtaCred")->text(),
             QString("0.01.03 - Conta Corrente Banco 1"));
    QCOMPARE(focused(), QString("EditData"));
    edit("EditValor")->setText("75,00");
    button("BtOk")->click();
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(m_editor->okTag(), 1);
    QCOMPARE(storedCount(), 5);
    // 75,00 is stored as 7500 centavos and DataLog is stamped with the fixed today, while the
    // entry keeps code 4 and the count stays at 5.
    QCOMPARE(storedRow(4, "Valor, DataLog"), (QVariantList{qlonglong(7500), "2024-03-10"}));
}

void EntryEditorTest::entryWithAVanishedAccountIsToldAtOnce()
{
    // Written straight to SQL, so entry 5 points at a destination code the chart does not have.
    // refresh makes the table read it again.
    m_dm->db().exec("UPDATE " + m_dm->tbFin().sqlName() + " SET CtaDeb=998 WHERE Codigo=5");
    m_dm->tbFin().refresh();
    openExisting(5, true);
    // QTRY because the message comes after the editor is shown, through the event loop.
    QTRY_COMPARE(m_messages, QStringList{kUnknownDest});
    QCOMPARE(child<QLabel>(m_editor.get(), "LbCtaDeb")->text(), QString());
    m_messages.clear();
    button("BtOk")->click();
    QCOMPARE(m_messages, QStringList{kUnknownDest});
    QCOMPARE(focused(), QString("EditCtaDeb"));
    // DataLog is still empty: nothing was written.
    QCOMPARE(storedRow(5, "DataLog"), QVariantList{QVariant()});
}

// The entry of a closed period is only shown: OK must not post it again (no new DataLog, no
// write at all), so nothing is recomputed either.
void EntryEditorTest::viewOnlyEntryIsNotWrittenAgain()
{
    m_dm->tbUser().edit();
    // Moving the closing date to 02/03/2024 closes entry 3, which is dated 01/03.
    m_dm->tbUser().setValue("FechadoAte", QDate(2024, 3, 2));
    m_dm->tbUser().post();
    openExisting(3, false);
    QCOMPARE(button("BtOk")->text(), QString("&OK"));
    QCOMPARE(focused(), QString("BtOk"));
    QVERIFY(!edit("EditValor")->isEnabled());
    // The database's write count before OK. It must be the same afterwards.
    const qint64 writes = m_dm->db().changeCounter();
    button("BtOk")->click();
    QVERIFY(!m_editor->isVisible());
    QCOMPARE(m_editor->okTag(), 0);
    // OK on a view-only entry closes it as Rejected with okTag 0, the same as a cancel.
    QCOMPARE(m_editor->result(), int(QDialog::Rejected));
    QCOMPARE(m_dm->db().changeCounter(), writes);
    QCOMPARE(storedRow(3, "DataLog"), QVariantList{QVariant()});
    QCOMPARE(int(m_dm->tbFin().state()), int(data::Table::State::Browse));
    QCOMPARE(m_messages, QStringList());
}

// Returns QTest's failure count, which main adds to those of the other screens.
int runEntryEditorTests(int argc, char **argv)
{
    EntryEditorTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_finedit.moc"
