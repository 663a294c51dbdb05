// The period dialog (page sets, month and year buttons, the interval check) and the balance
// labels' texts and colours.
#include "screentools.h"

#include <entries/UData.h>
#include <entries/saldolabels.h>
#include <entries/session.h>

#include <base/dates.h>
#include <base/mensagem.h>
#include <data/UDM.h>
#include <data/newuserdata.h>

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <testsupport/fixedtoday.h>
#include <testsupport/installation.h>

using entries::TFormData;

// Qt Test suite for the period dialog and the balance labels. QTest::qExec runs each private slot
// as a test, calls init before and cleanup after every one, and feeds each test from the _data
// slot of the same name, once per row.
class PeriodDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Starts each test with no captured messages.
    void init();
    void cleanup();
    void pageSets_data();
    void pageSets();
    void firstPageFollowsTag_data();
    void firstPageFollowsTag();
    void monthButtons_data();
    void monthButtons();
    void yearPage();
    void intervalEndMayNotPrecedeStart();
    void typedIntervalDatesAreTaken_data();
    void typedIntervalDatesAreTaken();
    void impossibleTypedDateIsRefusedInTheField();
    void typedMonthAndYearAreTaken_data();
    void typedMonthAndYearAreTaken();
    void arrowsAndCalendarStillSetTheDate();
    void labelsShowFiguresWithTheirColours();

private:
    void show(TFormData &f);
    QStringList m_messages;
};

void PeriodDialogTest::init()
{
    m_messages.clear();
    // Every message is recorded instead of shown and answered with Ok, so no test blocks on a box,
    // and tests can compare the exact texts shown.
    base::setMensagemResponder([this](const QString &t, int) {
        m_messages << t;
        return base::MsgButton::Ok;
    });
}

// Removes the responder so nothing later calls back into this object after the suite has ended.
void PeriodDialogTest::cleanup()
{
    base::setMensagemResponder(nullptr);
}

// Waits until the dialog is the active window, so the focusWidget checks in the tests read the
// dialog's own focus.
void PeriodDialogTest::show(TFormData &f)
{
    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
}

// Each row pairs a setPageSet value with the expected visibility of tabs 0, 1 and 2, in the month,
// interval, year order of the column comment.
void PeriodDialogTest::pageSets_data()
{
    QTest::addColumn<int>("pageSet");
    QTest::addColumn<QList<bool>>("shown"); // month, interval, year
    QTest::newRow("month only") << 1 << QList<bool>{true, false, false};
    QTest::newRow("interval only") << 2 << QList<bool>{false, true, false};
    QTest::newRow("year only") << 3 << QList<bool>{false, false, true};
    QTest::newRow("month and interval") << 4 << QList<bool>{true, true, false};
    QTest::newRow("interval and year") << 5 << QList<bool>{false, true, true};
    QTest::newRow("month and year") << 6 << QList<bool>{true, false, true};
    // A value outside 1 to 6 falls back to showing all three pages.
    QTest::newRow("any other value shows all") << 0 << QList<bool>{true, true, true};
}

// Tag 1 asks for the month page first, so the rows that hide it (2, 3 and 5) also check that the
// dialog opens on a page that is visible.
void PeriodDialogTest::pageSets()
{
    QFETCH(int, pageSet);
    QFETCH(QList<bool>, shown);
    TFormData f;
    f.setPageSet(pageSet);
    f.Tag = 1;
    show(f);
    auto *pages = child<QTabWidget>(&f, "PageControl");
    const QList<bool> visible{pages->isTabVisible(0), pages->isTabVisible(1),
                              pages->isTabVisible(2)};
    QCOMPARE(visible, shown);
    QVERIFY(pages->isTabVisible(pages->currentIndex()));
}

// Tag chooses the page opened first, and the expected focus is that page's date field; 7 is
// neither 2 nor 3, so it gets the month.
void PeriodDialogTest::firstPageFollowsTag_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("focused");
    QTest::newRow("interval") << 2 << "EditDtMin";
    QTest::newRow("year") << 3 << "EditAno";
    QTest::newRow("anything else is the month") << 7 << "EditMes";
}

void PeriodDialogTest::firstPageFollowsTag()
{
    QFETCH(int, tag);
    QFETCH(QString, focused);
    TFormData f;
    // Page set 0 shows every tab, so any Tag can reach its page.
    f.setPageSet(0);
    f.Tag = tag;
    show(f);
    QCOMPARE(QApplication::focusWidget()->objectName(), focused);
}

// month is the date given to the month picker, and ini/fim are the first and last days of the
// month reached by the button. The rows cover the year boundary both ways, plus 2024's leap
// February, which ends on the 29th.
void PeriodDialogTest::monthButtons_data()
{
    QTest::addColumn<QDate>("month");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QDate>("ini");
    QTest::addColumn<QDate>("fim");
    QTest::newRow("prior of January is December")
        << QDate(2024, 1, 15) << "BtPrior" << QDate(2023, 12, 1) << QDate(2023, 12, 31);
    QTest::newRow("next of December is January")
        << QDate(2023, 12, 31) << "BtNext" << QDate(2024, 1, 1) << QDate(2024, 1, 31);
    QTest::newRow("next of January is a leap February")
        << QDate(2024, 1, 31) << "BtNext" << QDate(2024, 2, 1) << QDate(2024, 2, 29);
}

void PeriodDialogTest::monthButtons()
{
    QFETCH(QDate, month);
    QFETCH(QString, button);
    QFETCH(QDate, ini);
    QFETCH(QDate, fim);
    TFormData f;
    f.setPageSet(1);
    f.Tag = 1;
    f.setMonthDate(month);
    show(f);
    // The button is found by the object name in the row.
    child<QPushButton>(&f, qPrintable(button))->click();
    // The picker lands on the first day of the new month: 15/01/2024 with BtPrior gives
    // 01/12/2023.
    QCOMPARE(child<QDateEdit>(&f, "EditMes")->date(), ini);
    // Focus goes back to the month field after the button press.
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("EditMes"));
    child<QPushButton>(&f, "BtOk")->click();
    QCOMPARE(f.result(), int(QDialog::Accepted));
    // After OK, Tag still names the page the period came from.
    QCOMPARE(f.Tag, 1);
    QCOMPARE(f.chosen().ini, ini);
    QCOMPARE(f.chosen().fim, fim);
}

// From 09/07/2024, BtAnoPrior moves the picker to 01/01/2023, and OK yields the whole of 2023.
void PeriodDialogTest::yearPage()
{
    TFormData f;
    f.setPageSet(0);
    f.Tag = 3;
    f.setYearDate(QDate(2024, 7, 9));
    show(f);
    child<QPushButton>(&f, "BtAnoPrior")->click();
    QCOMPARE(child<QDateEdit>(&f, "EditAno")->date(), QDate(2023, 1, 1));
    child<QPushButton>(&f, "BtOk")->click();
    QCOMPARE(f.Tag, 3);
    QCOMPARE(f.chosen().ini, QDate(2023, 1, 1));
    QCOMPARE(f.chosen().fim, QDate(2023, 12, 31));
}

// An end one day before the start is refused on OK with one message, the dialog stays open and
// focus goes to the end field. A start equal to the end is then accepted.
void PeriodDialogTest::intervalEndMayNotPrecedeStart()
{
    TFormData f;
    f.setPageSet(0);
    f.Tag = 2;
    f.setIntervalDates(QDate(2024, 3, 11), QDate(2024, 3, 10));
    show(f);
    child<QPushButton>(&f, "BtOk")->click();
    QCOMPARE(m_messages, QStringList{"Data Final deve ser maior ou igual\r\na Data Inicial. Por "
                                     "favor, verifique!"});
    QVERIFY(f.isVisible());
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("EditDtMax"));

    // Moving the start onto the end shows that equal dates pass the check.
    child<QDateEdit>(&f, "EditDtMin")->setDate(QDate(2024, 3, 10));
    child<QPushButton>(&f, "BtOk")->click();
    QVERIFY(!f.isVisible());
    QCOMPARE(f.Tag, 2);
    QCOMPARE(f.chosen().ini, QDate(2024, 3, 10));
    QCOMPARE(f.chosen().fim, QDate(2024, 3, 10));
}

// A whole date typed over the selected text becomes that date. Before, the date edit read the
// keys section by section: "05/12/2026" left 01/12/2026 and "31/01/2027" gave 18/01/2027.
void PeriodDialogTest::typedIntervalDatesAreTaken_data()
{
    QTest::addColumn<bool>("selectAll"); // else typed as the field is entered, its day selected
    QTest::addColumn<QString>("typedIni");
    QTest::addColumn<QString>("typedFim");
    QTest::addColumn<QDate>("ini");
    QTest::addColumn<QDate>("fim");
    // Keeps each data row on one line; the braces build the QDate values.
    const auto row = [](const char *name, bool selectAll, const char *typedIni,
                        const char *typedFim, QDate ini, QDate fim) {
        QTest::newRow(name) << selectAll << QString(typedIni) << QString(typedFim) << ini << fim;
    };
    row("start day only differs", true, "05/12/2026", "31/12/2026", {2026, 12, 5}, {2026, 12, 31});
    row("another month", true, "15/11/2026", "20/12/2026", {2026, 11, 15}, {2026, 12, 20});
    row("end in the next year", true, "01/12/2026", "31/01/2027", {2026, 12, 1}, {2027, 1, 31});
    row("short day and month", true, "5/1/2027", "28/2/2027", {2027, 1, 5}, {2027, 2, 28});
    row("entered: whole dates", false, "15/11/2026", "31/01/2027", {2026, 11, 15}, {2027, 1, 31});
    // With the day section selected on entry, "09" replaces only the day, so the start of
    // 01/12/2026 becomes 09/12/2026.
    row("entered: days only", false, "09", "20", {2026, 12, 9}, {2026, 12, 20});
    row("entered: days and months", false, "15/11", "31/12", {2026, 11, 15}, {2026, 12, 31});
}

// Each field is entered by Tab focus, optionally fully selected with Ctrl+A, typed into and left
// by Tab. Both the editors and chosen() after OK must hold the dates, with no message shown.
void PeriodDialogTest::typedIntervalDatesAreTaken()
{
    QFETCH(bool, selectAll);
    QFETCH(QString, typedIni);
    QFETCH(QString, typedFim);
    QFETCH(QDate, ini);
    QFETCH(QDate, fim);
    TFormData f;
    f.setPageSet(0);
    f.Tag = 2;
    f.setIntervalDates(QDate(2026, 12, 1), QDate(2026, 12, 18));
    show(f);
    auto *dtMin = child<QDateEdit>(&f, "EditDtMin");
    auto *dtMax = child<QDateEdit>(&f, "EditDtMax");
    // The start is typed before the end; each pass sets focus explicitly, so it doesn't depend on
    // where Tab leaves it.
    for (auto [edit, typed] : {std::pair{dtMin, typedIni}, std::pair{dtMax, typedFim}}) {
        edit->setFocus(Qt::TabFocusReason);
        if (selectAll)
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    QCOMPARE(dtMin->date(), ini);
    QCOMPARE(dtMax->date(), fim);
    child<QPushButton>(&f, "BtOk")->click();
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(f.chosen().ini, ini);
    QCOMPARE(f.chosen().fim, fim);
}

// An impossible day (31 February) is refused on leaving the field: one message, focus back in the
// field and the old date kept. A valid retype then replaces the selected text, and Esc drops a
// partial entry without another message.
void PeriodDialogTest::impossibleTypedDateIsRefusedInTheField()
{
    TFormData f;
    f.setPageSet(0);
    f.Tag = 2;
    f.setIntervalDates(QDate(2026, 12, 1), QDate(2026, 12, 31));
    show(f);
    auto *dtMin = child<QDateEdit>(&f, "EditDtMin");
    dtMin->setFocus(Qt::TabFocusReason);
    QTest::keyClick(dtMin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dtMin, "31/02/2026");
    QTest::keyClick(dtMin, Qt::Key_Tab);
    QCOMPARE(m_messages, QStringList{"Data '31/02/2026' inválida. Verifique!"});
    // Focus comes back later through the event loop, so this polls until it matches or times out.
    QTRY_COMPARE(QApplication::focusWidget(), dtMin);
    QCOMPARE(dtMin->date(), QDate(2026, 12, 1));
    // The refused text is selected, so the date typed again replaces it.
    QTest::keyClicks(dtMin, "28/02/2026");
    QTest::keyClick(dtMin, Qt::Key_Tab);
    QCOMPARE(dtMin->date(), QDate(2026, 2, 28));
    QCOMPARE(m_messages.size(), 1);
    // Esc drops a half-typed date and shows the date again; the dialog stays.
    dtMin->setFocus(Qt::TabFocusReason);
    QTest::keyClick(dtMin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dtMin, "07/0");
    QTest::keyClick(dtMin, Qt::Key_Escape);
    QCOMPARE(dtMin->text(), QString("28/02/2026"));
    QVERIFY(f.isVisible());
    QTest::keyClick(dtMin, Qt::Key_Tab);
    QCOMPARE(dtMin->date(), QDate(2026, 2, 28));
    QCOMPARE(m_messages.size(), 1);
}

// The month and year pickers read a typed text by their own formats.
void PeriodDialogTest::typedMonthAndYearAreTaken_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("ini");
    QTest::addColumn<QDate>("fim");
    QTest::newRow("month") << 1 << "EditMes"
                           << "05/2027" << QDate(2027, 5, 1) << QDate(2027, 5, 31);
    QTest::newRow("year") << 3 << "EditAno"
                          << "2031" << QDate(2031, 1, 1) << QDate(2031, 12, 31);
}

void PeriodDialogTest::typedMonthAndYearAreTaken()
{
    QFETCH(int, tag);
    QFETCH(QString, picker);
    QFETCH(QString, typed);
    QFETCH(QDate, ini);
    QFETCH(QDate, fim);
    TFormData f;
    f.setPageSet(0);
    f.Tag = tag;
    // Both pickers start from a known date; only the one on the Tag page is typed into.
    f.setMonthDate(QDate(2026, 12, 1));
    f.setYearDate(QDate(2026, 12, 1));
    show(f);
    auto *edit = child<QDateEdit>(&f, qPrintable(picker));
    edit->setFocus(Qt::TabFocusReason);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, typed);
    // OK is clicked while the picker still has focus (click does not move focus), so the typed
    // text must be taken without a focus-out.
    child<QPushButton>(&f, "BtOk")->click();
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(f.chosen().ini, ini);
    QCOMPARE(f.chosen().fim, fim);
}

// In the day section, Up steps 01/12 to 02/12, and a calendar click sets 20/12. After typing
// 10/11/2026, Down in the month section gives 10/10/2026.
void PeriodDialogTest::arrowsAndCalendarStillSetTheDate()
{
    TFormData f;
    f.setPageSet(0);
    f.Tag = 2;
    f.setIntervalDates(QDate(2026, 12, 1), QDate(2026, 12, 31));
    show(f);
    auto *dtMin = child<QDateEdit>(&f, "EditDtMin");
    dtMin->setFocus(Qt::TabFocusReason);
    dtMin->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClick(dtMin, Qt::Key_Up);
    QCOMPARE(dtMin->date(), QDate(2026, 12, 2));
    QCalendarWidget *calendar = dtMin->calendarWidget();
    calendar->setSelectedDate(QDate(2026, 12, 20));
    // Emits the calendar's clicked signal directly instead of clicking inside the popup.
    emit calendar->clicked(QDate(2026, 12, 20));
    QCOMPARE(dtMin->date(), QDate(2026, 12, 20));
    // After a typed date the arrows step from it, in the section they are in.
    QTest::keyClick(dtMin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dtMin, "10/11/2026");
    dtMin->setSelectedSection(QDateTimeEdit::MonthSection);
    QTest::keyClick(dtMin, Qt::Key_Down);
    QCOMPARE(dtMin->date(), QDate(2026, 10, 10));
    QCOMPARE(m_messages, QStringList());
}

// The first-run sample book seen in December 2026 on the 10th: 250 before, 2000 in, 50 out.
void PeriodDialogTest::labelsShowFiguresWithTheirColours()
{
    QTemporaryDir dir;
    data::TDM dm;
    testsupport::installAndSignIn(dm, dir.path());
    // Kept alive to the end of the test so today's label reads the fixed date.
    const testsupport::FixedToday today(QDate(2026, 12, 10));
    entries::Session session(dm.db(), dm.tbFin());
    session.period() = {QDate(2026, 12, 1), QDate(2026, 12, 31)};
    session.balances().CalcularSaldos(session.period());

    // The labels go into SaldoLabels in array order, which is the order of texts below.
    QLabel l[11];
    const entries::SaldoLabels labels{&l[0], &l[1], &l[2], &l[3], &l[4], &l[5],
                                      &l[6], &l[7], &l[8], &l[9], &l[10]};
    entries::RefreshLabelsSaldos(labels, session);
    const QStringList texts{" Saldo Anterior (30/11/2026)",
                            "250,00  ",
                            " (+) Receitas do Período",
                            "2.000,00  ",
                            " (-) Despesas do Período",
                            "-50,00  ",
                            " Saldo Atual (31/12/2026)",
                            "2.200,00 ",
                            " Saldo Hoje (10/12/2026)",
                            "2.200,00 ",
                            "[5]"};
    // The period figures end with two spaces and the balances with one, so the comparison is
    // exact, spaces included.
    for (int i = 0; i < 11; ++i)
        QCOMPARE(l[i].text(), texts[i]);
    // Labels 1, 3, 7 and 9 (previous, income, current, today) are blue, the expense at 5 is red,
    // and the figures are right-aligned.
    for (int i : {1, 3, 7, 9})
        QCOMPARE(l[i].palette().color(QPalette::WindowText), QColor(0x0000FF));
    QCOMPARE(l[5].palette().color(QPalette::WindowText), QColor(0xFF0000));
    QVERIFY(l[1].alignment() & Qt::AlignRight);
}

// Returns qExec's result, which is zero only when every test in this suite passed.
int runPeriodDialogTests(int argc, char **argv)
{
    PeriodDialogTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_period.moc"
