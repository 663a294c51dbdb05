// The entry search and the upcoming entries as a user meets them: criteria typed and searched,
// the result closed on entering the criteria, the refusals, the choice of an entry, the result
// re-run on the next showing with its row kept; the upcoming window from the preferences, at the
// edges of ProxDias and with an inverted window. QUORVILA_SHOTS=dir keeps pictures.
#include "screentools.h"

#include <accounts/UCtaView.h>
#include <entries/UFinLctoFuturo.h>
#include <entries/UFinPesq.h>
#include <entries/search.h>

#include <base/dates.h>
#include <base/mensagem.h>
#include <data/UDM.h>
#include <data/newuserdata.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <testsupport/fixedtoday.h>
#include <testsupport/installation.h>
#include <testsupport/shot.h>

using testsupport::shot;

using namespace entries;

// Qt Test runs init before each private slot and cleanup after it, so every test gets its own
// temporary installation, a data module signed in, a fixed today of 10/06/2024 and an empty list
// of captured messages; each slot ending in _data feeds rows to the slot of the same name.
class SearchScreenTest : public QObject
{
    Q_OBJECT
    std::optional<testsupport::FixedToday> m_today;  // the day the running test fixed
    std::optional<testsupport::ModalWaits> m_modals; // the running test's dialog waits
private Q_SLOTS:
    void init();
    void cleanup();
    void searchesEntersCriteriaAndChooses();
    void refusalsAndNothingToPrint();
    void nextShowingReRunsKeepingTheRow();
    void accountPickersAppendTheCode();
    void upcomingWindowFromThePreferences_data();
    void upcomingWindowFromThePreferences();
    void typedDatesAreTaken_data();
    void typedDatesAreTaken();
    void impossibleTypedDateIsRefused_data();
    void impossibleTypedDateIsRefused();

private:
    // Returns nullptr when the dialog never becomes the active window, which is why each caller
    // checks the result with QVERIFY before using it.
    std::unique_ptr<QDialog> openDates(const QString &screen);
    static void typeDate(QDateEdit *edit, const QString &typed);
    // All entries share debit 201, credit 11 and value 1234, so only the date and the history text
    // tell them apart in a search.
    qint64 addEntry(const QDate &d, const QString &hsto);
    void setPrefs(int proxDias, bool hoje);

    // Holds the installation that m_dm works on, so cleanup releases m_dm before this directory.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<data::TDM> m_dm;
    // Every text handed to the message responder, in the order it was raised; tests compare the
    // whole list, so an unexpected extra message fails them.
    QStringList m_messages;
};

// The installation date and the fixed today are the same day, 10/06/2024, which the
// upcoming-window rows count from.
void SearchScreenTest::init()
{
    m_modals.emplace();
    m_dir = std::make_unique<QTemporaryDir>();
    m_dm = std::make_unique<data::TDM>();
    testsupport::installAndSignIn(*m_dm, m_dir->path(), {.installedOn = QDate(2024, 6, 10)});
    m_today.emplace(QDate(2024, 6, 10));
    m_messages.clear();
    // Answering Ok to every message keeps a message box from blocking the test while its text is
    // still recorded.
    base::setMensagemResponder([this](const QString &t, int) {
        m_messages << t;
        return base::MsgButton::Ok;
    });
}

// Teardown runs in reverse order of setup: responder first, then the fixed day, the data module
// before its directory, and the dialog waits last.
void SearchScreenTest::cleanup()
{
    base::setMensagemResponder(nullptr);
    m_today.reset();
    m_dm.reset();
    m_dir.reset();
    m_modals.reset(); // fails the test for a dialog that never came
}

qint64 SearchScreenTest::addEntry(const QDate &d, const QString &hsto)
{
    data::Table &fin = m_dm->tbFin();
    fin.append();
    fin.setValue("Data", d);
    fin.setValue("CtaDeb", 201);
    fin.setValue("CtaCred", 11);
    fin.setValue("Valor", 1234);
    fin.setValue("Hsto", hsto);
    fin.post();
    // Gives back the code of the row just posted, so a test can compare it with the entry a search
    // chooses.
    return fin.asInt("Codigo");
}

void SearchScreenTest::setPrefs(int proxDias, bool hoje)
{
    // Edits the signed-in user's preferences row in place; the upcoming screen reads ProxDias and
    // IncluirHoje from it when shown.
    data::Table &u = m_dm->tbUser();
    u.edit();
    u.setValue("ProxDias", proxDias);
    u.setValue("IncluirHoje", hoje);
    u.post();
}

void SearchScreenTest::searchesEntersCriteriaAndChooses()
{
    // Two of the three histories contain "aluguel" in different cases, so the count of 2 shows the
    // text criterion ignores case.
    const qint64 a = addEntry({2024, 6, 1}, "Aluguel de junho");
    addEntry({2024, 6, 2}, "Mercado");
    const qint64 b = addEntry({2024, 6, 3}, "ALUGUEL garagem");
    TFormFinPesq s(*m_dm, {2024, 6, 1}, {2024, 6, 30}, nullptr);
    s.show();
    QVERIFY(QTest::qWaitForWindowActive(&s));
    auto *tx = child<QLineEdit>(&s, "EditTx");
    // The text criterion has focus as soon as the dialog is shown, so keys typed go straight into
    // it.
    QTRY_VERIFY(tx->hasFocus());
    QTest::keyClicks(tx, "aluguel");
    QTest::keyClick(tx, Qt::Key_Return); // "&Pesquisar" is the default button
    QCOMPARE(child<QLabel>(&s, "LabelNR")->text(), QString("Foram encontrados 2 lançamentos."));
    auto *grid = child<QTableView>(&s, "DBGridFin");
    QTRY_VERIFY(grid->hasFocus());
    // With two rows found, row 1 is the last, where the grid puts the cursor.
    QCOMPARE(grid->currentIndex().row(), 1); // the last row
    shot(&s, "TFormFinPesq");
    // Entering the criteria closes the result.
    tx->setFocus();
    // QTRY waits for the focus change to be handled, which empties the result and its count.
    QTRY_COMPARE(child<QLabel>(&s, "LabelNR")->text(), QString("Nenhum lançamento."));
    QCOMPARE(s.rows().size(), size_t(0));
    // Calling the button handler directly re-runs the search with the text still typed.
    s.BtPesquisarClick();
    QCOMPARE(s.rows().size(), size_t(2));
    grid->setFocus();
    // Row 0 holds entry a, dated 01/06; Return on the grid closes the dialog with that entry
    // chosen.
    grid->setCurrentIndex(grid->model()->index(0, 0));
    QTest::keyClick(grid, Qt::Key_Return);
    QVERIFY(!s.isVisible());
    // value_or(-1) makes the case with no choice a plain mismatch instead of an access to an empty
    // optional.
    QCOMPARE(s.chosen().value_or(-1), a);
    QCOMPARE(m_messages, QStringList());
    Q_UNUSED(b);
}

// A search with no criterion is refused, and print and CSV are refused because no result is open,
// giving exactly three messages in that order.
void SearchScreenTest::refusalsAndNothingToPrint()
{
    TFormFinPesq s(*m_dm, {2024, 6, 1}, {2024, 6, 30}, nullptr);
    s.show();
    QVERIFY(QTest::qWaitForWindowActive(&s));
    s.BtPesquisarClick();
    child<QPushButton>(&s, "BtImprimir")->click();
    child<QPushButton>(&s, "BtSaveCSV")->click();
    auto *vlr = child<QLineEdit>(&s, "EditVlr");
    vlr->setFocus();
    // "12,505+a" leaves "12,50": the third decimal, the plus sign and the letter are refused one
    // by one.
    QTest::keyClicks(vlr, "12,505+a");
    QCOMPARE(vlr->text(), QString("12,50")); // a third decimal, an operator and a letter beep
    auto *cta = child<QLineEdit>(&s, "EditCta");
    // In the account list, spaces and digits are kept and the letter is dropped.
    QTest::keyClicks(cta, "11 x201");
    QCOMPARE(cta->text(), QString("11 201"));
    QCOMPARE(m_messages,
             (QStringList{noCriterionText(),
                          "Nenhum lançamento para imprimir!\r\nPor favor, refaça a pesquisa.",
                          "Nenhum lançamento para salvar em\r\narquivo CSV! Por favor, refaça a "
                          "pesquisa."}));
}

// The check box for the period is left unchecked here, so the 31/05 entry added later is counted
// although it lies before the dialog's dates.
void SearchScreenTest::nextShowingReRunsKeepingTheRow()
{
    for (int d = 1; d <= 4; ++d)
        addEntry({2024, 6, d}, "Prestação " + QString::number(d));
    TFormFinPesq s(*m_dm, {2024, 6, 1}, {2024, 6, 30}, nullptr);
    s.show();
    QVERIFY(QTest::qWaitForWindowActive(&s));
    child<QLineEdit>(&s, "EditTx")->setText("prestação");
    s.BtPesquisarClick();
    auto *grid = child<QTableView>(&s, "DBGridFin");
    grid->setCurrentIndex(grid->model()->index(1, 0));
    s.hide();
    // Meanwhile the main window adds an entry that the search finds.
    addEntry({2024, 5, 31}, "PRESTAÇÃO de maio");
    s.show();
    QVERIFY(QTest::qWaitForWindowActive(&s));
    QCOMPARE(s.rows().size(), size_t(5));
    // After the re-run on showing, the cursor is back on row 1, as it was before hiding.
    QCOMPARE(grid->currentIndex().row(), 1);
    QCOMPARE(child<QLabel>(&s, "LabelNR")->text(), QString("Foram encontrados 5 lançamentos."));
}

// F2 on the debit-account field opens the account view as a modal; the whenModal handler is
// registered before the key so it runs once the view is up, records its filter and starting code,
// and picks with Return.
void SearchScreenTest::accountPickersAppendTheCode()
{
    accounts::TFormCtaView cta(*m_dm);
    TFormFinPesq s(*m_dm, {2024, 6, 1}, {2024, 6, 30}, &cta);
    s.show();
    QVERIFY(QTest::qWaitForWindowActive(&s));
    auto *edit = child<QLineEdit>(&s, "EditCtaDeb");
    edit->setText("11");
    edit->setFocus();
    QString filter, start;
    whenModal<accounts::TFormCtaView>([&](accounts::TFormCtaView *v) {
        filter = v->FiltroCta;
        start = v->CodCtaIni;
        QTest::keyClick(child<QTableView>(v, "DBGrid1"), Qt::Key_Return);
    });
    QTest::keyClick(edit, Qt::Key_F2);
    QCOMPARE(filter, QString("(CodCta<'1' or CodCta>='2')"));
    QCOMPARE(start, QString("1.01.01")); // the first account from the income group on
    // The typed "11" stays and the chosen code follows after one space, so the field splits into
    // exactly two words.
    QVERIFY(edit->text().startsWith("11 "));
    QCOMPARE(edit->text().split(' ').size(), 2);
    // The picker leaves no filter on the shared accounts table once it closes.
    QCOMPARE(m_dm->tbCta().filter(), QString());
}

// The counts fit a window from tomorrow, or from today when hoje is set, to today plus ProxDias: 5
// gives 11..15 (two entries), 5 with today gives 10..15 (three), 6 gives 11..16 (three), and 0
// gives 11..10, an inverted period.
void SearchScreenTest::upcomingWindowFromThePreferences_data()
{
    QTest::addColumn<int>("proxDias");
    QTest::addColumn<bool>("hoje");
    QTest::addColumn<int>("found");
    QTest::addColumn<QString>("message");
    // Entries on 10/06 (today), 11/06, 15/06 and 16/06.
    QTest::newRow("five days from tomorrow") << 5 << false << 2 << QString();
    QTest::newRow("five days with today") << 5 << true << 3 << QString();
    QTest::newRow("six days reach the last") << 6 << false << 3 << QString();
    QTest::newRow("zero days without today is inverted") << 0 << false << 0 << invertedPeriodText();
}

void SearchScreenTest::upcomingWindowFromThePreferences()
{
    QFETCH(int, proxDias);
    QFETCH(bool, hoje);
    QFETCH(int, found);
    QFETCH(QString, message);
    for (int d : {10, 11, 15, 16})
        addEntry({2024, 6, d}, "Parcela " + QString::number(d));
    setPrefs(proxDias, hoje);
    TFormFinLctoFuturo f(*m_dm);
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QCOMPARE(f.rows().size(), size_t(found));
    QCOMPARE(m_messages, message.isEmpty() ? QStringList() : QStringList{message});
    // Only the "five days with today" row saves a picture.
    if (found == 3 && hoje)
        shot(&f, "TFormFinLctoFuturo");
    // "Fechar" drops the result; the next showing searches again.
    child<QPushButton>(&f, "BtFechar")->click();
    // After Fechar no result is open, so the next showing has to search again.
    QVERIFY(!f.resultOpen());
}

// "Pesquisar" with its period on, or "Próximos Dias", shown and ready for typing; both from
// 01/12/2026 to 18/12/2026.
std::unique_ptr<QDialog> SearchScreenTest::openDates(const QString &screen)
{
    std::unique_ptr<QDialog> w;
    if (screen == "search") {
        w = std::make_unique<TFormFinPesq>(*m_dm, QDate(2026, 12, 1), QDate(2026, 12, 18), nullptr);
    } else {
        // Moving today to 01/12/2026 with 17 days and today included makes the upcoming window
        // 01/12..18/12, the same period the search screen gets.
        m_today->set(QDate(2026, 12, 1));
        setPrefs(17, true); // until 18/12/2026
        w = std::make_unique<TFormFinLctoFuturo>(*m_dm);
    }
    w->show();
    if (!QTest::qWaitForWindowActive(w.get()))
        return nullptr;
    // Only dialogs with a child named CheckPeriodo get the period turned on; findChild gives null
    // for the others.
    if (auto *check = w->findChild<QCheckBox *>("CheckPeriodo"))
        check->setChecked(true);
    return w;
}

// Selects the whole text, as Ctrl+A does, types `typed` over it and leaves with Tab.
void SearchScreenTest::typeDate(QDateEdit *edit, const QString &typed)
{
    // Tab as the focus reason makes the edit take focus as keyboard navigation would.
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, typed);
    QTest::keyClick(edit, Qt::Key_Tab);
}

// Before, the date edits read the keys section by section, so the search ran on another
// period: "05/12/2026" left 01/12/2026, "15/11/2026" gave 01/11/2026 and "31/01/2027" in "Até"
// gave 18/01/2027.
void SearchScreenTest::typedDatesAreTaken_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("date");
    // Each of the three typings runs on both screens, giving six rows named "screen: what".
    for (const char *screen : {"search", "upcoming"}) {
        const auto row = [screen](const char *what, const char *field, const char *typed,
                                  QDate date) {
            QTest::addRow("%s: %s", screen, what)
                << QString(screen) << QString(field) << QString(typed) << date;
        };
        row("day in the shown month", "EditDtMin", "05/12/2026", QDate(2026, 12, 5));
        row("another month", "EditDtMin", "15/11/2026", QDate(2026, 11, 15));
        row("end in the next year", "EditDtMax", "31/01/2027", QDate(2027, 1, 31));
    }
}

void SearchScreenTest::typedDatesAreTaken()
{
    QFETCH(QString, screen);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QDate, date);
    const std::unique_ptr<QDialog> w = openDates(screen);
    QVERIFY(w);
    // Messages raised while opening are dropped so only those from typing count.
    m_messages.clear();
    auto *edit = child<QDateEdit>(w.get(), qPrintable(field));
    typeDate(edit, typed);
    QCOMPARE(edit->date(), date);
    // The shown text must equal what was typed, so the edit displays dd/MM/yyyy with four-digit
    // years.
    QCOMPARE(edit->text(), typed);
    QCOMPARE(m_messages, QStringList());
}

void SearchScreenTest::impossibleTypedDateIsRefused_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("field");
    QTest::newRow("search: from") << "search"
                                  << "EditDtMin";
    QTest::newRow("upcoming: until") << "upcoming"
                                     << "EditDtMax";
}

// 31/02/2026 is no date; the edit reports it once, keeps the date it had and takes focus back.
void SearchScreenTest::impossibleTypedDateIsRefused()
{
    QFETCH(QString, screen);
    QFETCH(QString, field);
    const std::unique_ptr<QDialog> w = openDates(screen);
    QVERIFY(w);
    m_messages.clear();
    auto *edit = child<QDateEdit>(w.get(), qPrintable(field));
    const QDate before = edit->date();
    typeDate(edit, "31/02/2026");
    QCOMPARE(m_messages, QStringList{"Data '31/02/2026' inválida. Verifique!"});
    // QTRY waits because focus returns to the edit only after the message has been answered.
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(edit->date(), before);
}

// Runs every slot of the test object with the given arguments and returns QTest::qExec's result,
// zero when all pass.
int runSearchScreenTests(int argc, char **argv)
{
    SearchScreenTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_finpesq.moc"
