// The calculator screen and its result window on a first-run installation with the shipped
// information base, driven as a user drives them: solves with their analyses and messages, the
// saved analyses across a close and reopen, the field rules, and the result window's pages,
// search panels, option comparison, and its copy, save and print commands through their dialogs.
#include <calc/UMatFin.h>
#include <calc/UMatFinView.h>
#include <calc/mainactions.h>
#include <calc/matfinexport.h>

#include <base/dates.h>
#include <base/helptag.h>
#include <base/mainactions.h>
#include <base/mensagem.h>
#include <data/UDM.h>
#include <data/newuserdata.h>
#include <data/table.h>
#include <reports/optionsdialog.h>
#include <testsupport/filedialogdriver.h>
#include <testsupport/fixedtoday.h>
#include <testsupport/growth.h>
#include <testsupport/installation.h>
#include <testsupport/modaldriver.h>
#include <testsupport/pdfread.h>
#include <testsupport/shot.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QStringEncoder>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <cstdlib>
#include <memory>

using testsupport::shot;

using calc::TFormMatFin;
using calc::TFormMatFinView;
using testsupport::answerFileDialog;
using testsupport::FileDialogSeen;
using testsupport::Then;

// How a mode button is pressed without the mouse.
enum class Press { TabAndSpace, AccessibleToggle, AccessiblePress };
// Registers the enum with the meta-type system so that QTest::addColumn and QFETCH can carry it as
// a data column.
Q_DECLARE_METATYPE(Press)

// How the calculator screen gets its window or its field back after a solve.
enum class Return { ResultWindowClosed, OtherWindowAndBack, PopupMenuClosed };
// Registered for the same reason as Press: it is the data column of
// resultsStayWhenTheFocusComesBack.
Q_DECLARE_METATYPE(Return)

Q_DECLARE_METATYPE(TFormMatFinView::Page)

namespace {

// Returns the whole file, or an empty array when it cannot be opened, so a missing file and an
// empty file compare the same.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Encodes text as the CSV exporter's files hold it, so lines with accented letters can be searched
// for byte by byte in the written sheet.
QByteArray windows1252(const QString &text)
{
    QStringEncoder encode("windows-1252");
    return encode(text);
}

using testsupport::pdfFilePages;

} // namespace

// Qt Test fixture for the calculator screen. Before each test function and each data row, init
// builds a fresh installation, data module and calculator screen, and cleanup takes them down in
// reverse order. The slots then drive the screen and its result window through clicks, typed keys
// and dialog answers, and check what the screens show or write.
class TestMatFin : public QObject
{
    Q_OBJECT
    std::optional<testsupport::FixedToday> m_today;  // the day the running test fixed
    std::optional<testsupport::ModalWaits> m_modals; // the running test's dialog waits
private:
    // One temporary directory for the whole run; each test gets a numbered subdirectory of it, so
    // no installation carries over into the next test.
    QTemporaryDir m_dir;
    // Created in init before the screen and reset in cleanup after it, because the screen is built
    // over a reference to this data module.
    std::unique_ptr<data::TDM> m_dm;
    std::unique_ptr<TFormMatFin> m_form;
    int m_lastTab = 0; // the tab the screens of one test keep between openings
    // Every text the screens sent to the message responder, in order. Tests compare it whole or by
    // index, and an empty list means no message was shown.
    QStringList m_messages;
    // Counts the init calls so each test names its own installation subdirectory: 1, 2, 3 and so
    // on.
    int m_run = 0;

    // Passes the address of m_lastTab, so the screen opens on the stored tab and writes its tab
    // back when it closes. savedAnalysesSurviveACloseAndReopen reads m_lastTab as 1 after a close.
    // The wait for exposure lets focus and key events reach the fields.
    void open()
    {
        m_form = std::make_unique<TFormMatFin>(*m_dm, nullptr, &m_lastTab);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }
    // Accepting closes the screen the way its own buttons do, so it stores its tab and inputs
    // before it is destroyed.
    void closeForm()
    {
        m_form->accept();
        m_form.reset();
    }
    // Focus comes first because entering a field has effects of its own. Select-all makes the keys
    // replace the text instead of adding to it, and keyClicks passes through the field's input
    // rules as real typing does.
    void type(QLineEdit *e, const QString &text)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    // Fills the loan tab and solves it. BtTaxa is clicked before the third value is typed, so the
    // shared instalment field takes it as a rate; money and rate modes read "." differently.
    // Buttons are pressed with click(), which leaves the focus in the last field typed
    // (DBEditDataParc).
    void solveLoan(const QString &pv, const QString &n, const QString &rate)
    {
        m_form->PageMatFin->setCurrentIndex(0);
        type(m_form->DBEditPV, pv);
        type(m_form->DBEditNPer, n);
        m_form->BtTaxa->click();
        type(m_form->DBEditPgtoTaxa, rate);
        type(m_form->DBEditRenda, "5000");
        type(m_form->DBEditDataParc, "15/01/2025");
        m_form->RadioEmprSem->click();
        m_form->BtCalcular->click();
    }
    // Fills the savings tab in the mode that solves for the amount, with a rate of 0,5, deposits
    // of 300 and an income of 2500, then solves.
    void solveSavings(const QString &months)
    {
        m_form->PageMatFin->setCurrentIndex(1);
        m_form->setSavingsMode(calc::SavingsMode::Montante);
        type(m_form->DBEditPrazo, months);
        type(m_form->DBEditTaxa, "0,5");
        type(m_form->DBEditDeposito, "300");
        type(m_form->DBEditPoupRenda, "2500");
        m_form->BtPoupCalc->click();
    }
    // Solves what `page` shows (a loan or a savings plan over `months`), opens the result window
    // through the calculator's button for it, runs `act` there and closes the window with Fechar.
    void inResultWindow(TFormMatFinView::Page page,
                        const std::function<void(TFormMatFinView &)> &act,
                        const QString &months = "24")
    {
        // Picks the calculator button that opens `page`. Every enum value in the switch sets it,
        // so the pointer is not null after it.
        QPushButton *opener = nullptr;
        switch (page) {
        case TFormMatFinView::Analise:
            opener = m_form->BtAnalise;
            break;
        case TFormMatFinView::Evolucao:
            opener = m_form->BtEvolucao;
            break;
        case TFormMatFinView::Tabela:
            opener = m_form->BtTabela;
            break;
        case TFormMatFinView::PoupEvolucao:
            opener = m_form->BtPoupEvolucao;
            break;
        case TFormMatFinView::PoupAlerta:
            opener = m_form->BtPoupAlerta;
            break;
        case TFormMatFinView::MelhorOp:
            opener = m_form->BtMelhorOp;
            break;
        }
        // Only the loan pages and the savings schedule need a solve first. The wealth warning and
        // the best investment pages are opened without one, and the next check shows their buttons
        // are already enabled.
        if (page == TFormMatFinView::PoupEvolucao)
            solveSavings(months);
        else if (page != TFormMatFinView::PoupAlerta && page != TFormMatFinView::MelhorOp)
            solveLoan("10000", months, "1,5");
        // Any message at this point means the solve failed; the joined texts are printed with the
        // failure.
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join("|")));
        QVERIFY(opener->isEnabled());
        bool opened = false;
        // Arms a handler for the next result window shown modally. It runs while opener->click()
        // is blocked in that window's event loop. The scope guard presses Fechar even when a
        // QCOMPARE inside `act` returns early, so the loop always ends and the click returns.
        testsupport::whenModal<TFormMatFinView>([&](TFormMatFinView *v) {
            const auto close = qScopeGuard([v] { buttonOf(*v, "BtFechar")->click(); });
            opened = true;
            QCOMPARE(v->page(), page);
            act(*v);
        });
        opener->click();
        // Proves the handler ran. If the window never came up, the click returns at once with
        // `opened` still false.
        QVERIFY(opened);
    }
    // Stops the whole run with qFatal on a missing name, because a null pointer is returned into
    // lambdas where QVERIFY cannot return early from the caller.
    static QPushButton *buttonOf(QWidget &w, const char *name)
    {
        auto *b = w.findChild<QPushButton *>(name);
        if (!b)
            qFatal("no button %s", name);
        return b;
    }
    // What "Opções de Impressão" showed when the test answered it.
    struct OptionsSeen
    {
        // The dialog's window title and the file format combo's text after file output was chosen.
        QString title, fileFormat;
    };
    // At the next print options: the output to a file (its format as shown) and OK, or Cancel.
    static QTimer *answerPrintOptions(OptionsSeen &seen, bool toFile)
    {
        return testsupport::whenModal<reports::OptionsDialog>(
            [&seen, toFile](reports::OptionsDialog *d) {
                seen.title = d->windowTitle();
                d->findChild<QRadioButton *>("RadioFile")->click();
                seen.fileFormat = d->findChild<QComboBox *>("ComboFileFormat")->currentText();
                buttonOf(*d, toFile ? "BtOk" : "BtCancel")->click();
            });
    }

private slots:
    // Sets up the dialog waits and fixes the current day before the installation runs, so
    // everything built reads the same day. The responder records each message and answers Ok, so
    // no message box ever blocks the test. m_lastTab is reset so every test opens on the first
    // tab.
    void init()
    {
        m_modals.emplace();
        m_today.emplace(QDate(2026, 12, 10));
        m_dm = std::make_unique<data::TDM>();
        const QString dir = m_dir.path() + "/" + QString::number(++m_run);
        QDir().mkpath(dir);
        testsupport::installAndSignIn(*m_dm, dir, {.withBuiltInformationBase = true});
        m_messages.clear();
        base::setMensagemResponder([this](const QString &text, int) {
            m_messages << text;
            return base::MsgButton::Ok;
        });
        m_lastTab = 0;
        open();
    }
    // Runs in the reverse order of init: the screen goes before the data module it references, the
    // responder and the fixed day go after the screen that may use them, and the dialog waits go
    // last.
    void cleanup()
    {
        m_form.reset();
        m_dm.reset();
        base::setMensagemResponder({});
        m_today.reset();
        m_modals.reset(); // fails the test for a dialog that never came
    }

    // The result buttons stay disabled until a solve succeeds.
    void loanSolveWritesTheAnalysesAndEnablesTheResults()
    {
        QVERIFY(!m_form->BtAnalise->isEnabled());
        solveLoan("10000", "24", "1,5");
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join("|")));
        // After the solve, the rate typed as "1,5" is written back with six decimals.
        QCOMPARE(m_form->DBEditPgtoTaxa->text(), QString("1,500000"));
        const QString shortText = m_form->RTFEmpr->toPlainText();
        // The short analysis is plain text: the amount grouped with "." and two decimals, the term
        // in instalments, and no markup characters left in it.
        QVERIFY2(shortText.contains("10.000,00") && shortText.contains("24 prestações") &&
                     !shortText.contains('<'),
                 qPrintable(shortText));
        QVERIFY(m_form->BtAnalise->isEnabled() && m_form->BtEvolucao->isEnabled() &&
                m_form->BtTabela->isEnabled());
        QVERIFY(m_form->results().loanAnalysisHtml.contains("Análise Detalhada do Empréstimo"));
        shot(m_form.get(), "matfin-emprestimo.png");
        // Touching an input wipes the analysis until the next solve.
        m_form->DBEditNPer->setFocus();
        QVERIFY(m_form->RTFEmpr->toPlainText().isEmpty());
        QVERIFY(!m_form->BtAnalise->isEnabled());
    }

    // The result window can be maximised; enlarged, its page's table or text grows both ways
    // and nothing overflows its parent.
    void resultWindowGrowsWithItsWindow_data()
    {
        QTest::addColumn<TFormMatFinView::Page>("page");
        QTest::newRow("analysis") << TFormMatFinView::Analise;
        QTest::newRow("loan evolution") << TFormMatFinView::Evolucao;
        QTest::newRow("term and rate table") << TFormMatFinView::Tabela;
        QTest::newRow("savings evolution") << TFormMatFinView::PoupEvolucao;
    }
    void resultWindowGrowsWithItsWindow()
    {
        QFETCH(TFormMatFinView::Page, page);
        // Grows the window by 400 by 300, then processes events so the layouts apply before the
        // list is measured again. Both of its sides must grow, and overflowsIn must return an
        // empty list.
        inResultWindow(page, [page](TFormMatFinView &v) {
            QVERIFY(v.windowFlags() & Qt::WindowMaximizeButtonHint);
            QAbstractScrollArea *list = testsupport::largestList(&v);
            QVERIFY(list);
            const QSize before = list->size();
            v.resize(v.size() + QSize(400, 300));
            QCoreApplication::processEvents();
            QVERIFY2(list->width() > before.width() && list->height() > before.height(),
                     qPrintable(list->objectName()));
            QCOMPARE(testsupport::overflowsIn(&v), QStringList());
            // The picture's name carries the page's enum value as a number, so each data row
            // writes its own file.
            shot(&v, QString("matfin-enlarged-%1.png").arg(int(page)));
        });
    }

    void badInputGetsTheEnginesMessageAndFocus()
    {
        // Letters are rejected as they are typed, so the field stays empty.
        type(m_form->DBEditPV, "abc");
        QCOMPARE(m_form->DBEditPV->text(), QString());
        // Solving with no amount gives the engine's message as the first message and puts the
        // focus back on the amount field.
        m_form->BtCalcular->click();
        QCOMPARE(m_messages.value(0), QString("Valor do Empréstimo deve ser maior que zero!"));
        QCOMPARE(QApplication::focusWidget(), m_form->DBEditPV);
        // On the third tab, solving for PMT with 12, 1, 1000 and 0 in the fields at indexes 0, 1,
        // 2 and 4 gives 1000 × 0,01 / (1 − 1,01^−12) ≈ 88,8488. It is shown negative, with four
        // decimals, a currency sign and two trailing blanks.
        m_form->PageMatFin->setCurrentIndex(2);
        m_form->setBasicFunction(calc::BasicFunction::PMT);
        type(m_form->DBEditCalc[0], "12");
        type(m_form->DBEditCalc[1], "1");
        type(m_form->DBEditCalc[2], "1000");
        type(m_form->DBEditCalc[4], "0");
        m_form->BtCalc->click();
        QCOMPARE(m_form->PanelResult->text(), QString("-88,8488 $  "));
        QVERIFY(m_form->BtSaveCSV->isEnabled());
        shot(m_form.get(), "matfin-calculadora.png");
        // Changing the timing clears the result and the export.
        m_form->RadioCalcCom->setFocus();
        QVERIFY(m_form->PanelResult->text().isEmpty());
        QVERIFY(!m_form->BtSaveCSV->isEnabled());
        // A rate that no flows can give: the engine's failure, and the row keeps its figures.
        m_form->setBasicFunction(calc::BasicFunction::I);
        type(m_form->DBEditCalc[0], "12");
        type(m_form->DBEditCalc[2], "1000");
        type(m_form->DBEditCalc[3], "100");
        type(m_form->DBEditCalc[4], "100");
        m_form->BtCalc->click();
        QVERIFY2(m_messages.value(1).startsWith("Erro ao calcular."),
                 qPrintable(m_messages.join("|")));
        QCOMPARE(m_form->DBEditCalc[1]->text(), QString("1,000000"));
        QVERIFY(!m_form->BtSaveCSV->isEnabled());
    }

    // The money fields read "." before a third digit as a thousands separator, and otherwise as
    // the comma; the rates and the instalment's place in rate mode keep "." as typed. Before, a
    // money field kept "2.500" and the solve read it as 2,5.
    void moneyFieldsTakeThousandsSeparators_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("rateMode"); // the loan's "%" switch down
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("typed");
        QTest::newRow("loan amount, thousands") << "DBEditPV" << false << "2.500"
                                                << "2500";
        QTest::newRow("loan amount, thousands and decimals") << "DBEditPV" << false << "1.234,56"
                                                             << "1234,56";
        QTest::newRow("loan amount, keypad decimal") << "DBEditPV" << false << "12.5"
                                                     << "12,5";
        QTest::newRow("instalment") << "DBEditPgtoTaxa" << false << "1.234.567,89"
                                    << "1234567,89";
        QTest::newRow("income") << "DBEditRenda" << false << "3.500"
                                << "3500";
        QTest::newRow("savings goal") << "DBEditMontante" << false << "10.000"
                                      << "10000";
        // "-1.000.5" keeps its sign. The first "." comes before three digits and is dropped as a
        // separator; the second comes before one digit and becomes the comma, giving "-1000,5".
        QTest::newRow("basic present value, signed") << "DBEditCalcPV" << false << "-1.000.5"
                                                     << "-1000,5";
        QTest::newRow("basic future value") << "DBEditCalcFV" << false << "2.500,75"
                                            << "2500,75";
        // With the rate switch down, the shared field holds a rate, and "1.125" stays as typed.
        QTest::newRow("rate in the instalment's place") << "DBEditPgtoTaxa" << true << "1.125"
                                                        << "1.125";
        QTest::newRow("basic rate") << "DBEditCalcI" << false << "0.125"
                                    << "0.125";
        QTest::newRow("savings rate") << "DBEditTaxa" << false << "1.005"
                                      << "1.005";
    }
    void moneyFieldsTakeThousandsSeparators()
    {
        QFETCH(QString, field);
        QFETCH(bool, rateMode);
        QFETCH(QString, keys);
        QFETCH(QString, typed);
        // Finds the field by object name, then makes its tab current so that it can take the
        // focus; a field on a hidden tab cannot.
        auto *e = m_form->findChild<QLineEdit *>(field);
        QVERIFY(e);
        for (int tab = 0; tab < 3; ++tab)
            if (m_form->PageMatFin->widget(tab)->isAncestorOf(e))
                m_form->PageMatFin->setCurrentIndex(tab);
        // DBEditPgtoTaxa is the instalment or the rate, depending on which button of the pair is
        // down, so the row's mode is set before typing.
        if (field == "DBEditPgtoTaxa")
            (rateMode ? m_form->BtTaxa : m_form->BtPgto)->click();
        // Clearing instead of selecting makes the result depend only on the keys of the row.
        e->clear();
        e->setFocus();
        QTest::keyClicks(e, keys);
        QCOMPARE(e->text(), typed);
    }

    void loanAmountTypedWithThousandsIsSolvedAsSuch()
    {
        // "12.500" is read as twelve thousand five hundred, and the analysis shows it as
        // "12.500,00".
        solveLoan("12.500", "24", "1,5");
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join("|")));
        QVERIFY2(m_form->RTFEmpr->toPlainText().contains("12.500,00"),
                 qPrintable(m_form->RTFEmpr->toPlainText()));
    }

    void enteringAFieldDropsThousandsSeparatorsAndDownMovesOn()
    {
        m_form->PageMatFin->setCurrentIndex(0);
        m_form->DBEditNPer->setFocus();
        // The text is set while another field has the focus, so the move into the field that
        // follows is a real entry.
        m_form->DBEditPV->setText("1.234,56");
        m_form->DBEditPV->setFocus();
        // Entering strips the separators and selects the whole text. The selection is polled
        // because it can arrive after the focus event has been handled.
        QCOMPARE(m_form->DBEditPV->text(), QString("1234,56"));
        QTRY_COMPARE(m_form->DBEditPV->selectedText(), QString("1234,56"));
        QTest::keyClick(m_form->DBEditPV, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), m_form->DBEditNPer);
        // The "$"/"%" switch is not a stop: Down goes on to the instalment or rate.
        QTest::keyClick(m_form->DBEditNPer, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), m_form->DBEditPgtoTaxa);
        // Return in the purpose combo also moves the focus on; only the focus leaving it is
        // checked, not where it goes.
        m_form->ComboFinalidade->setFocus();
        QTest::keyClick(m_form->ComboFinalidade, Qt::Key_Return);
        QVERIFY(QApplication::focusWidget() != m_form->ComboFinalidade);
    }

    void savedAnalysesSurviveACloseAndReopen()
    {
        // 300 deposited each month for 12 months at 0,5% grows to 300 × (1,005^12 − 1) / 0,005 ≈
        // 3.700,67, which the solve writes into the amount field and its analysis.
        m_form->PageMatFin->setCurrentIndex(1);
        m_form->setSavingsMode(calc::SavingsMode::Montante);
        type(m_form->DBEditPrazo, "12");
        type(m_form->DBEditTaxa, "0,5");
        type(m_form->DBEditDeposito, "300");
        type(m_form->DBEditPoupRenda, "2500");
        m_form->BtPoupCalc->click();
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join("|")));
        QCOMPARE(m_form->DBEditMontante->text(), QString("3.700,67"));
        QVERIFY(m_form->RTFPoup->toPlainText().contains("3.700,67"));
        QVERIFY(m_form->BtPoupEvolucao->isEnabled());
        shot(m_form.get(), "matfin-poupanca.png");
        // Closing stores the tab in m_lastTab, and reopening starts on it.
        closeForm();
        QCOMPARE(m_lastTab, 1);
        open();
        QCOMPARE(m_form->PageMatFin->currentIndex(), 1);
        // The inputs and the solved amount come back, formatted: the deposit as "300,00". The
        // analysis text does not come back.
        QCOMPARE(m_form->DBEditPrazo->text(), QString("12"));
        QCOMPARE(m_form->DBEditDeposito->text(), QString("300,00"));
        QCOMPARE(m_form->DBEditMontante->text(), QString("3.700,67"));
        QVERIFY(m_form->RTFPoup->toPlainText().isEmpty());
        m_form->PageMatFin->setCurrentIndex(0);
    }

    // The main window's command keeps the tab each opening closed on for its next opening, as
    // long as the window lives; the keeper is the command's own, so another window's command and
    // a screen opened with no keeper start on the first tab.
    void theCommandReopensOnTheTabItClosedOn()
    {
        // Drops the screen opened by init so that only the command's screens are open.
        m_form.reset();
        // A bare main window whose calculator command is wired by setupMainActions to open the
        // screen over `dm`.
        struct Window
        {
            QWidget widget;
            QAction command;
            explicit Window(data::TDM &dm)
            {
                base::MainActions main;
                main.window = &widget;
                main.ActionMatFin = &command;
                calc::setupMainActions(main, dm);
            }
        };
        // Two windows, so the test can show that each command keeps its own tab.
        Window first(*m_dm), second(*m_dm);
        testsupport::ModalWaits waits;
        QList<int> openedOn;
        // Records the tab each opening starts on, switches to `tab` and accepts, which closes the
        // screen and stores the tab for the command that opened it.
        const auto openAndLeaveOn = [&](Window &w, int tab) {
            testsupport::whenModal<TFormMatFin>([&openedOn, tab](TFormMatFin *f) {
                openedOn << f->PageMatFin->currentIndex();
                f->PageMatFin->setCurrentIndex(tab);
                f->accept();
            });
            w.command.trigger();
        };
        openAndLeaveOn(first, 2);
        openAndLeaveOn(first, 1);
        openAndLeaveOn(second, 0);
        openAndLeaveOn(first, 0);
        // Traced: the first window opens on 0 and leaves 2, opens on 2 and leaves 1; the second
        // window opens on 0, its own start, and leaves 0; the first opens again on 1.
        QCOMPARE(openedOn, (QList<int>{0, 2, 0, 1}));
        // Built without a keeper, the screen always starts on the first tab.
        TFormMatFin keeperless(*m_dm);
        QCOMPARE(keeperless.PageMatFin->currentIndex(), 0);
    }

    void loanScheduleSearch()
    {
        solveLoan("10000", "24", "1,5");
        // The result window the screen owns, filled for one page and shown without a modal loop so
        // that keys can be sent to it directly.
        TFormMatFinView &v = m_form->view();
        v.preparePage(TFormMatFinView::Evolucao);
        v.show();
        auto *grid = v.findChild<QTableView *>("DBGrid1");
        auto *panel = v.findChild<QFrame *>("PanelFindParc");
        auto *edit = v.findChild<QLineEdit *>("EditFindParc");
        grid->setFocus();
        // A digit typed in the grid opens the search panel with that digit in it, and Return goes
        // to that instalment.
        QTest::keyClick(grid, Qt::Key_7);
        QVERIFY(panel->isVisible());
        QCOMPARE(edit->text(), QString("7"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(grid->currentIndex().siblingAtColumn(0).data().toString(), QString("7"));
        // The text beside the grid follows the current row: instalment 7 of the 24.
        QVERIFY(v.findChild<QTextBrowser *>("RTFTabEvolucao")->toPlainText().contains("7 de 24"));
        shot(&v, "matfinview-evolucao.png");
        // Row 0, the starting balance, can be searched for too.
        v.openSearch("0");
        v.search();
        QCOMPARE(grid->currentIndex().siblingAtColumn(0).data().toString(), QString("0"));
        v.openSearch("999");
        v.search();
        // A number with no row gives a message, hides the panel and leaves the current row where
        // it was.
        QCOMPARE(m_messages.value(0), QString("Parcela '999' não encontrada!"));
        QVERIFY(!panel->isVisible());
        QCOMPARE(grid->currentIndex().siblingAtColumn(0).data().toString(), QString("0"));
        // Empty text gives its own message, the second one of this test.
        v.openSearch("");
        v.search();
        QCOMPARE(m_messages.value(1),
                 QString("Por favor, digite a Parcela\r\nque deseja Localizar!"));
        v.hide();
    }

    void savingsScheduleSearchAndTexts()
    {
        m_form->PageMatFin->setCurrentIndex(1);
        type(m_form->DBEditPrazo, "12");
        type(m_form->DBEditTaxa, "0,5");
        type(m_form->DBEditDeposito, "300");
        type(m_form->DBEditPoupRenda, "2500");
        m_form->BtPoupCalc->click();
        TFormMatFinView &v = m_form->view();
        v.preparePage(TFormMatFinView::PoupEvolucao);
        v.show();
        auto *grid = v.findChild<QTableView *>("DBGrid2");
        // 14 rows: the starting row 0, the 12 deposits and the totals row.
        QCOMPARE(grid->model()->rowCount(), 14); // row 0, 12 deposits, totals
        v.openSearch("12");
        v.search();
        QCOMPARE(grid->currentIndex().siblingAtColumn(0).data().toString(), QString("12"));
        // Text that is not a number gets a different message than a number that is not found.
        v.openSearch("x");
        v.search();
        QCOMPARE(m_messages.value(0),
                 QString("'x' não é um Nº de Depósito\r\nválido! Por favor, verifique."));
        shot(&v, "matfinview-poupanca.png");
        v.preparePage(TFormMatFinView::PoupAlerta);
        QVERIFY(v.findChild<QTextBrowser *>("RTFPoupAlerta")->toPlainText().contains("1 Timóteo"));
        shot(&v, "matfinview-alerta.png");
        // The best investment page offers copying but has no print button.
        v.preparePage(TFormMatFinView::MelhorOp);
        QVERIFY(v.windowTitle() == "A Melhor Opção de Investimento");
        QVERIFY(v.findChild<QPushButton *>("BtCopy")->isVisibleTo(&v));
        QVERIFY(!v.findChild<QPushButton *>("BtPrint")->isVisibleTo(&v));
        v.hide();
    }

    void f1OpensThePageOfTheResultShown_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("code");
        QTest::newRow("loan schedule") << int(TFormMatFinView::Evolucao) << 2066;
        QTest::newRow("terms and rates") << int(TFormMatFinView::Tabela) << 2067;
        QTest::newRow("savings schedule") << int(TFormMatFinView::PoupEvolucao) << 2068;
    }
    void f1OpensThePageOfTheResultShown()
    {
        QFETCH(int, page);
        QFETCH(int, code);
        if (page == TFormMatFinView::PoupEvolucao) {
            m_form->PageMatFin->setCurrentIndex(1);
            m_form->setSavingsMode(calc::SavingsMode::Montante);
            type(m_form->DBEditPrazo, "12");
            type(m_form->DBEditTaxa, "0,5");
            type(m_form->DBEditDeposito, "300");
            type(m_form->DBEditPoupRenda, "2500");
            m_form->BtPoupCalc->click();
        } else {
            solveLoan("10000", "24", "1,5");
            // The terms and rates table is built here from the loan results and written into the
            // screen's results before the page is prepared; the const_cast is what allows the
            // write.
            const_cast<calc::MatFinResults &>(m_form->results()).table =
                calc::buildTermRateTable(m_form->results().loan);
        }
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join("|")));
        QList<int> opened;
        // Replaces the help opener with a recorder; the scope guard puts the default back even
        // when a check fails early.
        base::setHelpOpener([&](int c) { opened << c; });
        const auto noOpener = qScopeGuard([] { base::setHelpOpener({}); });
        TFormMatFinView &v = m_form->view();
        v.preparePage(TFormMatFinView::Page(page));
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QWidget *focus = v.focusWidget();
        // F1 goes to the widget that holds the focus in the window, or to the window itself when
        // none does; exactly one help code must open.
        QTest::keyClick(focus ? focus : &v, Qt::Key_F1);
        QCOMPARE(opened, QList<int>{code});
        v.hide();
    }

    void termRateFixAndCompare()
    {
        solveLoan("10000", "24", "1,5");
        TFormMatFinView &v = m_form->view();
        // As in the F1 test, the table is built from the loan results before the page is prepared.
        const_cast<calc::MatFinResults &>(m_form->results()).table =
            calc::buildTermRateTable(m_form->results().loan);
        v.preparePage(TFormMatFinView::Tabela);
        v.show();
        auto *grid = v.findChild<QTableWidget *>("StringGrid1");
        const calc::TermRateTable &t = m_form->results().table;
        // termIndex and rateIndex count from 1, so the cell of the solved loan sits one row and
        // one column lower. It starts selected and in bold.
        QCOMPARE(grid->currentRow(), t.termIndex - 1);
        QCOMPARE(grid->currentColumn(), t.rateIndex - 1);
        QVERIFY(grid->item(t.termIndex - 1, t.rateIndex - 1)->font().bold());
        auto *cmp = v.findChild<QTextBrowser *>("RTFCompara");
        // With the selected option equal to the solved one, the comparison says it is unchanged.
        QVERIFY2(cmp->toPlainText().contains("inalterado"), qPrintable(cmp->toPlainText()));
        // One row down is the next term of the table. Its text reads six months more at the same
        // rate and a smaller instalment, and option 2's term shows 24 + 6 = 30 months.
        grid->setCurrentCell(t.termIndex, t.rateIndex - 1); // a longer term, same rate
        const QString text = cmp->toPlainText();
        QVERIFY2(text.contains("Prazo: + 6 meses") && text.contains("Taxa de juros: inalterada") &&
                     text.contains("Prestação: - R$"),
                 qPrintable(text));
        QCOMPARE(v.findChild<QLabel *>("PrazoOp2")->text(), QString("30 meses"));
        shot(&v, "matfinview-tabela.png");
        const QString first = v.copyHtml();
        // A second copy gives the same HTML, so copying changes nothing the next copy reads; no
        // escaped markup appears in it.
        QCOMPARE(v.copyHtml(), first);
        QVERIFY(!first.contains("&lt;"));
        // The chosen option becomes the base, so the comparison reads unchanged again.
        v.fixOption();
        QVERIFY(cmp->toPlainText().contains("inalterado"));
        v.hide();
    }

    // Each group of mode buttons is a stop of the Tab key, the arrow keys reach every button of it
    // and Space presses one; an assistive tool's toggle or press action switches the mode as a
    // click does. Before, the buttons took no focus and the tool's toggle only ticked the button:
    // the fields and captions stayed as they were.
    void modeButtonsWithoutTheMouse_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("button");
        // The button of the same group clicked first, so that `button` starts up.
        QTest::addColumn<QString>("before"); // clicked first, so that `button` is up
        QTest::addColumn<QString>("shows");  // the caption that tells the mode
        QTest::addColumn<QString>("text");
        QTest::addColumn<Press>("way");
        struct Row
        {
            int tab;
            const char *button, *before, *shows, *text;
        };
        const Row rows[] = {
            {0, "BtTaxa", "BtPgto", "LabelPgtoTaxa", "Taxa de Juros:"},
            {0, "BtPgto", "BtTaxa", "LabelPgtoTaxa", "Valor da Prestação:"},
            {1, "BtPoupMontante", "BtPoupPrazo", "BtPoupCalc", "Calcular Montante >>"},
            {1, "BtPoupDeposito", "BtPoupMontante", "BtPoupCalc", "Calcular Depósito >>"},
            {1, "BtPoupPrazo", "BtPoupMontante", "BtPoupCalc", "Calcular Prazo >>"},
            {2, "BtCalcN", "BtCalcPMT", "BtCalc", "Calcular [ n ]  >>"},
            {2, "BtCalcI", "BtCalcPMT", "BtCalc", "Calcular [ i ]  >>"},
            {2, "BtCalcPV", "BtCalcPMT", "BtCalc", "Calcular [PV]  >>"},
            {2, "BtCalcPMT", "BtCalcFV", "BtCalc", "Calcular [PMT]  >>"},
            {2, "BtCalcFV", "BtCalcPMT", "BtCalc", "Calcular [FV]  >>"},
        };
        // Each of the 10 buttons is pressed in each of the 3 ways, which makes 30 data rows.
        const std::pair<Press, const char *> ways[] = {{Press::TabAndSpace, "Tab and Space"},
                                                       {Press::AccessibleToggle, "toggle action"},
                                                       {Press::AccessiblePress, "press action"}};
        for (const Row &r : rows)
            for (const auto &[way, wayName] : ways)
                QTest::addRow("%s by %s", r.button, wayName)
                    << r.tab << QString(r.button) << QString(r.before) << QString(r.shows)
                    << QString::fromUtf8(r.text) << way;
    }
    void modeButtonsWithoutTheMouse()
    {
        QFETCH(int, tab);
        QFETCH(QString, button);
        QFETCH(QString, before);
        QFETCH(QString, shows);
        QFETCH(QString, text);
        QFETCH(Press, way);
        m_form->PageMatFin->setCurrentIndex(tab);
        // Keys and focus reach the screen only while its window is active.
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        auto *b = m_form->findChild<QPushButton *>(button);
        auto *other = m_form->findChild<QPushButton *>(before);
        auto *caption = m_form->findChild<QWidget *>(shows);
        QVERIFY(b && other && caption);
        other->click();
        QVERIFY(!b->isChecked());
        // The caption is a label or a push button; when the cast to QLabel fails it is taken as a
        // push button.
        const auto captionText = [caption] {
            if (auto *l = qobject_cast<QLabel *>(caption))
                return l->text();
            return static_cast<QPushButton *>(caption)->text();
        };
        QVERIFY(captionText() != text);

        switch (way) {
        case Press::TabAndSpace: {
            // Tab stops once on the group; the arrow keys go from button to button in it.
            const QList<QAbstractButton *> group = b->group()->buttons();
            const auto inGroup = [&group] {
                return group.contains(qobject_cast<QAbstractButton *>(QApplication::focusWidget()));
            };
            // Presses Tab, up to 60 times, until the focus lands on a button of the group.
            for (int i = 0; i < 60 && !inGroup(); ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(inGroup());
            // For up to 6 steps, presses the arrow toward `b`: Right or Left when the horizontal
            // distance is the larger, Down or Up otherwise.
            for (int i = 0; i < 6 && QApplication::focusWidget() != b; ++i) {
                QWidget *f = QApplication::focusWidget();
                const QPoint d =
                    b->mapTo(m_form.get(), QPoint()) - f->mapTo(m_form.get(), QPoint());
                const bool across = std::abs(d.x()) > std::abs(d.y());
                QTest::keyClick(f, across ? (d.x() > 0 ? Qt::Key_Right : Qt::Key_Left)
                                          : (d.y() > 0 ? Qt::Key_Down : Qt::Key_Up));
            }
            QCOMPARE(QApplication::focusWidget(), b);
            QTest::keyClick(b, Qt::Key_Space);
            break;
        }
        case Press::AccessibleToggle:
        case Press::AccessiblePress: {
            // Uses the button's accessibility interface, as an assistive tool would; its action
            // interface must exist before doing the toggle or press action.
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(b);
            QVERIFY(iface && iface->actionInterface());
            const QString action = way == Press::AccessibleToggle
                                       ? QAccessibleActionInterface::toggleAction()
                                       : QAccessibleActionInterface::pressAction();
            iface->actionInterface()->doAction(action);
            break;
        }
        }
        // Polled, because the mode can change after the key or the action has been handled.
        QTRY_VERIFY(b->isChecked());
        QTRY_COMPARE(captionText(), text);
    }

    // Closing a result window, switching to another window and back, or closing a pop-up menu
    // gives the focus back to the field it was in; that is no entering of the field, so the
    // analyses and their buttons stay. Before, each of these wiped them.
    void resultsStayWhenTheFocusComesBack_data()
    {
        QTest::addColumn<Return>("how");
        QTest::newRow("result window closed") << Return::ResultWindowClosed;
        QTest::newRow("other window and back") << Return::OtherWindowAndBack;
        QTest::newRow("pop-up menu closed") << Return::PopupMenuClosed;
    }
    void resultsStayWhenTheFocusComesBack()
    {
        QFETCH(Return, how);
        // The screen must be active first so that the focus can leave it and come back.
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        solveLoan("10000", "24", "1,5");
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join("|")));
        QLineEdit *field = m_form->DBEditDataParc;
        // click() took no focus, so the focus is still in the last field typed by solveLoan.
        QCOMPARE(QApplication::focusWidget(), field);
        const QString analysis = m_form->RTFEmpr->toPlainText();
        QVERIFY(!analysis.isEmpty());

        switch (how) {
        case Return::ResultWindowClosed:
            // Closes the result window as soon as it opens, as a user closing it would.
            testsupport::atNextDialog([](QWidget *d) { d->close(); });
            m_form->BtAnalise->click();
            // The window manager gives the calculator screen its activation back.
            m_form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
            break;
        case Return::OtherWindowAndBack: {
            // A second top-level window takes the activation, then the screen takes it back.
            QWidget other;
            other.resize(200, 100);
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            m_form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
            break;
        }
        case Return::PopupMenuClosed: {
            // A menu popped up over the field takes the focus while it is open; closing it hands
            // the focus back.
            QMenu menu;
            menu.addAction("Copiar");
            menu.popup(field->mapToGlobal(QPoint(5, 5)));
            QTRY_VERIFY(menu.isVisible());
            menu.close();
            break;
        }
        }
        // Polled, because the focus can come back after the event that closed or deactivated the
        // other window.
        QTRY_COMPARE(QApplication::focusWidget(), field);
        QCOMPARE(m_form->RTFEmpr->toPlainText(), analysis);
        QVERIFY(m_form->BtAnalise->isEnabled() && m_form->BtEvolucao->isEnabled() &&
                m_form->BtTabela->isEnabled());
        // The first keystroke in the field wipes them.
        QTest::keyClick(field, Qt::Key_End);
        // Editing the date is a real entry of the field, so it wipes the analysis and disables its
        // buttons.
        QTest::keyClick(field, Qt::Key_Backspace);
        QVERIFY(m_form->RTFEmpr->toPlainText().isEmpty());
        QVERIFY(!m_form->BtAnalise->isEnabled());
    }

    // The schedule grids show the balance with four decimals and the rate of the period with its
    // percent sign; the amounts keep two decimals. Before, the balance was cut to two decimals
    // and the rate had no sign.
    void scheduleGridTexts_data()
    {
        QTest::addColumn<bool>("loan");
        QTest::addColumn<QString>("parcela");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("expected");
        QTest::newRow("loan row 0 balance") << true << "0"
                                            << "Saldo Devedor"
                                            << "10.000,0000";
        // 10.000 at 1,5% for 24 months is paid with 499,24. After the first payment the balance is
        // 10.000 × 1,015 − 499,2410 = 9.650,7590, shown with four decimals.
        QTest::newRow("loan row 1 balance") << true << "1"
                                            << "Saldo Devedor"
                                            << "9.650,7590";
        QTest::newRow("loan row 2 balance") << true << "2"
                                            << "Saldo Devedor"
                                            << "9.296,2793";
        QTest::newRow("loan rate") << true << "1"
                                   << "Taxa (%)"
                                   << "1,50%";
        QTest::newRow("loan instalment") << true << "1"
                                         << "Prestação"
                                         << "499,24";
        QTest::newRow("loan totals row has no rate") << true << "Total"
                                                     << "Taxa (%)"
                                                     << "";
        // Each deposit of 300 at 0,5%: after the second one, 300 × 1,005 + 300 = 601,5000.
        QTest::newRow("savings deposit 2 balance") << false << "2"
                                                   << "Vlr Capitalizado"
                                                   << "601,5000";
        QTest::newRow("savings last balance") << false << "12"
                                              << "Vlr Capitalizado"
                                              << "3.700,6687";
        QTest::newRow("savings rate") << false << "12"
                                      << "Taxa (%)"
                                      << "0,50%";
        QTest::newRow("savings deposit") << false << "12"
                                         << "Vlr Depósito"
                                         << "300,00";
    }
    void scheduleGridTexts()
    {
        QFETCH(bool, loan);
        QFETCH(QString, parcela);
        QFETCH(QString, column);
        QFETCH(QString, expected);
        if (loan) {
            solveLoan("10000", "24", "1,5");
        } else {
            m_form->PageMatFin->setCurrentIndex(1);
            m_form->setSavingsMode(calc::SavingsMode::Montante);
            type(m_form->DBEditPrazo, "12");
            type(m_form->DBEditTaxa, "0,5");
            type(m_form->DBEditDeposito, "300");
            type(m_form->DBEditPoupRenda, "2500");
            // The savings rows are solved with RadioEntradaSem chosen.
            m_form->RadioEntradaSem->click();
            m_form->BtPoupCalc->click();
        }
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join("|")));
        TFormMatFinView &v = m_form->view();
        v.preparePage(loan ? TFormMatFinView::Evolucao : TFormMatFinView::PoupEvolucao);
        auto *grid = v.findChild<QTableView *>(loan ? "DBGrid1" : "DBGrid2");
        QAbstractItemModel *m = grid->model();
        int col = -1;
        // Finds the column by its header text and the row by the text of its first column; if more
        // than one matches, the last one wins.
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == column)
                col = c;
        QVERIFY2(col >= 0, qPrintable(column));
        int row = -1;
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == parcela)
                row = r;
        QVERIFY2(row >= 0, qPrintable(parcela));
        QCOMPARE(m->index(row, col).data().toString(), expected);
    }

    // The pages whose text the result window copies and saves as rich text.
    void textPages()
    {
        // Shared data for the copy and the RTF save tests. The RTF expectations are given as bytes
        // because the RTF holds accented letters as escapes, not as they appear in the text.
        QTest::addColumn<TFormMatFinView::Page>("page");
        QTest::addColumn<QString>("title");       // the window's, heading the text
        QTest::addColumn<QString>("what");        // how the closing message names the text
        QTest::addColumn<QString>("fileName");    // proposed by the save dialog
        QTest::addColumn<QString>("words");       // some words of the page's text
        QTest::addColumn<QByteArray>("rtfTitle"); // the title as the RTF holds it
        QTest::addColumn<QByteArray>("rtfWords"); // the words as the RTF holds them
        QTest::newRow("loan analysis")
            << TFormMatFinView::Analise << "Análise Detalhada de Simulação de Empréstimo"
            << "Texto de Análise de Empréstimo"
            << "AnáliseEmpréstimo.RTF"
            << "Análise Detalhada do Empréstimo"
            << QByteArray("An\\'e1lise Detalhada de Simula\\'e7\\'e3o de Empr\\'e9stimo")
            << QByteArray("An\\'e1lise Detalhada do Empr\\'e9stimo");
        QTest::newRow("terms and rates")
            << TFormMatFinView::Tabela
            << "Análise de Empréstimo para Diversos Prazos e Taxas de Juros"
            << "Texto de Comparação de Empréstimos"
            << "ComparaçãoPrazosTaxas.RTF"
            << "Comparação da Opção 2 com a Opção 1"
            << QByteArray("An\\'e1lise de Empr\\'e9stimo para Diversos Prazos e Taxas de Juros")
            << QByteArray("Compara\\'e7\\'e3o da Op\\'e7\\'e3o 2 com a Op\\'e7\\'e3o 1");
        QTest::newRow("wealth warning")
            << TFormMatFinView::PoupAlerta
            << "Texto de Advertência e Alerta sobre Riquezas como Objetivo de Vida"
            << "Texto de Alerta sobre Riquezas"
            << "AlertaSobreRiquezas.RTF"
            << "1 Timóteo"
            << QByteArray("Texto de Advert\\'eancia e Alerta sobre Riquezas como Objetivo de Vida")
            << QByteArray("1 Tim\\'f3teo");
        QTest::newRow("best investment")
            << TFormMatFinView::MelhorOp << "A Melhor Opção de Investimento"
            << "Texto sobre Investimento"
            << "MelhorOpçãoDeInvestimento.RTF"
            << "Quitar as dívidas caras" << QByteArray("A Melhor Op\\'e7\\'e3o de Investimento")
            << QByteArray("Quitar as d\\'edvidas caras");
    }

    // Copiar puts the page's text under its title on the clipboard as RTF, HTML and plain text,
    // with every blank of the template filled, and says so.
    void copyPutsTheTextOnTheClipboard_data() { textPages(); }
    void copyPutsTheTextOnTheClipboard()
    {
        QFETCH(TFormMatFinView::Page, page);
        QFETCH(QString, title);
        QFETCH(QString, what);
        QFETCH(QString, words);
        QFETCH(QByteArray, rtfTitle);
        QFETCH(QByteArray, rtfWords);
        // The clipboard is filled with other text first, so stale contents cannot pass the checks.
        QApplication::clipboard()->setText("outra coisa");
        inResultWindow(page, [&](TFormMatFinView &v) {
            QCOMPARE(v.windowTitle(), title);
            buttonOf(v, "BtCopy")->click();
        });
        // Exactly one message: the confirmation, with CR LF line breaks.
        QCOMPARE(m_messages, QStringList{"OK. " + what +
                                         " copiado\r\npara a área de transferência.\r\n\r\n"
                                         "Use Ctrl+V para colar em outro programa."});
        const QMimeData *copied = QApplication::clipboard()->mimeData();
        const QString text = copied->text();
        QVERIFY2(text.contains(title) && text.contains(words), qPrintable(text));
        // No template blank such as an upper-case name in angle brackets may be left in the copied
        // text.
        QVERIFY2(!text.contains(QRegularExpression("<[A-Z0-9_]+>")), qPrintable(text));
        // The HTML holds the words escaped as HTML.
        QVERIFY(copied->hasHtml() && copied->html().contains(words.toHtmlEscaped()));
        const QByteArray rtf = copied->data("text/rtf");
        QVERIFY2(rtf.startsWith("{\\rtf1") && rtf.contains(rtfTitle) && rtf.contains(rtfWords),
                 rtf.left(2000).constData());
    }

    // Salvar RTF proposes the page's file name, adds ".RTF" to a name typed without it, writes
    // the text under its title and tells where.
    void saveRtfWritesTheText_data() { textPages(); }
    void saveRtfWritesTheText()
    {
        QFETCH(TFormMatFinView::Page, page);
        QFETCH(QString, what);
        QFETCH(QString, fileName);
        QFETCH(QByteArray, rtfTitle);
        QFETCH(QByteArray, rtfWords);
        QTemporaryDir dir;
        FileDialogSeen seen;
        testsupport::ModalWaits waits;
        // Answers the save dialog with a name without an extension; the dialog's default suffix
        // adds ".RTF".
        answerFileDialog(seen, dir.filePath("texto"));
        inResultWindow(page, [](TFormMatFinView &v) { buttonOf(v, "BtSaveRTF")->click(); });
        QVERIFY(seen.shown && seen.saving && seen.asksBeforeReplacing);
        QCOMPARE(seen.filters, QStringList{"Formato RichText (*.RTF *.rtf)"});
        QCOMPARE(seen.defaultSuffix, QString("RTF"));
        QCOMPARE(seen.proposed, fileName);
        const QString written = dir.filePath("texto.RTF");
        // The only file written is the answered name with the suffix added.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"texto.RTF"});
        QCOMPARE(m_messages, QStringList{"OK. " + what + " gravado no arquivo \r\n" +
                                         QDir::toNativeSeparators(written) + "!"});
        const QByteArray rtf = fileBytes(written);
        // The whole file is RTF: it starts with the RTF header and ends, after trailing blanks,
        // with the closing brace.
        QVERIFY2(rtf.startsWith("{\\rtf1") && rtf.trimmed().endsWith('}'),
                 rtf.left(200).constData());
        QVERIFY2(rtf.contains(rtfTitle) && rtf.contains(rtfWords), rtf.left(2000).constData());
    }

    // Salvar CSV writes the sheet of the page shown (the loan's, the table's or the savings'),
    // in Windows-1252 with CR LF line ends, and tells where.
    void saveCsvWritesTheSheet_data()
    {
        QTest::addColumn<TFormMatFinView::Page>("page");
        QTest::addColumn<QString>("fileName");
        // A whole line of the sheet, searched for with CR LF on both sides.
        QTest::addColumn<QString>("line"); // a whole line of the sheet
        // The expected count of CR LF line ends; 0 leaves the count unchecked.
        QTest::addColumn<int>("lines");
        QTest::newRow("loan schedule")
            << TFormMatFinView::Evolucao << "TabelaSaldoDevedor.CSV"
            << "Tabela de Evolução do Saldo Devedor (Com Fórmulas);;;;;;;;;;;" << 0;
        QTest::newRow("terms and rates")
            << TFormMatFinView::Tabela << "TabelaDeAnaliseDePrazosETaxas.CSV"
            << "Informações Básicas do Empréstimo;;;;;;;;;;;" << 54;
        QTest::newRow("savings schedule")
            << TFormMatFinView::PoupEvolucao << "TabelaCapitalizacao.CSV"
            << "Tabela de Evolução de Capitalização (Com Fórmulas);;;;;;;;" << 0;
    }
    void saveCsvWritesTheSheet()
    {
        QFETCH(TFormMatFinView::Page, page);
        QFETCH(QString, fileName);
        QFETCH(QString, line);
        QFETCH(int, lines);
        QTemporaryDir dir;
        FileDialogSeen seen;
        testsupport::ModalWaits waits;
        answerFileDialog(seen, dir.filePath("planilha"));
        // The sheet is built inside the window, from the same results it shows, and must equal the
        // saved file byte for byte.
        QByteArray sheet; // what the exporter makes of the results the window shows
        inResultWindow(page, [&](TFormMatFinView &v) {
            const calc::MatFinResults &r = m_form->results();
            sheet = page == TFormMatFinView::Tabela ? calc::termRateCsv(r.loan, r.table).bytes()
                    : page == TFormMatFinView::Evolucao
                        ? calc::loanCsv(r.loan, r.loanSchedule.rows, r.loanCsvLayout).bytes()
                        : calc::savingsCsv(r.savings, r.savingsSchedule.rows, r.savingsCsvLayout)
                              .bytes();
            buttonOf(v, "BtSaveCSV")->click();
        });
        QVERIFY(seen.shown && seen.saving && seen.asksBeforeReplacing);
        QCOMPARE(seen.filters, QStringList{"Arquivo CSV (*.CSV *.csv)"});
        QCOMPARE(seen.defaultSuffix, QString("CSV"));
        QCOMPARE(seen.proposed, fileName);
        const QString written = dir.filePath("planilha.CSV");
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"planilha.CSV"});
        QCOMPARE(m_messages, QStringList{"OK. Tabela gravada no arquivo \r\n" +
                                         QDir::toNativeSeparators(written) + "!"});
        const QByteArray bytes = fileBytes(written);
        QCOMPARE(bytes, sheet);
        QVERIFY(bytes.endsWith("\r\n"));
        // Every line feed belongs to a CR LF pair, and the file ends with one.
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
        QVERIFY2(bytes.contains("\r\n" + windows1252(line) + "\r\n"), bytes.constData());
        if (lines > 0)
            QCOMPARE(int(bytes.count("\r\n")), lines);
    }

    // Imprimir lays the schedule out as its report, and "Opções de Impressão" sends it to a PDF
    // file: every row on its pages, the totals on the last, and the closing message.
    void printWritesThePdf_data()
    {
        QTest::addColumn<TFormMatFinView::Page>("page");
        QTest::addColumn<QString>("months");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("title");
        QTest::newRow("loan schedule") << TFormMatFinView::Evolucao << "120"
                                       << "Tabela de Evolução do Saldo Devedor.PDF" << 3
                                       << "Tabela de Evolução do Saldo Devedor";
        QTest::newRow("savings schedule") << TFormMatFinView::PoupEvolucao << "12"
                                          << "Tabela de Evolução de Capitalização.PDF" << 1
                                          << "Tabela de Evolução de Capitalização";
    }
    void printWritesThePdf()
    {
        QFETCH(TFormMatFinView::Page, page);
        QFETCH(QString, months);
        QFETCH(QString, fileName);
        QFETCH(int, pages);
        QFETCH(QString, title);
        QTemporaryDir dir;
        OptionsSeen options;
        FileDialogSeen seen;
        testsupport::ModalWaits waits;
        // Both dialogs are armed before the click: the print options come first and send the
        // output to a file, then the file dialog is answered.
        answerPrintOptions(options, true);
        answerFileDialog(seen, dir.filePath("relatorio"));
        inResultWindow(
            page, [](TFormMatFinView &v) { buttonOf(v, "BtPrint")->click(); }, months);
        QCOMPARE(options.title, QString("Opções de Impressão"));
        QCOMPARE(options.fileFormat, QString("Adobe Acrobat (PDF)"));
        QVERIFY(seen.shown && seen.saving && seen.asksBeforeReplacing);
        QCOMPARE(seen.filters, QStringList{"Adobe Acrobat (PDF) (*.PDF *.pdf)"});
        QCOMPARE(seen.defaultSuffix, QString("PDF"));
        QCOMPARE(seen.proposed, fileName);
        const QString written = dir.filePath("relatorio.PDF");
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"relatorio.PDF"});
        QCOMPARE(m_messages, QStringList{"OK. Relatório gravado no arquivo\r\n" +
                                         QDir::toNativeSeparators(written) + "!"});
        // pdfFilePages gives the text of each page; 120 monthly rows take 3 pages and 12 rows take
        // 1.
        const QStringList text = pdfFilePages(written);
        QCOMPARE(text.size(), pages);
        const QString n = QString::number(pages);
        // Each page carries the title and its place as "i/n": "1/3", "2/3", "3/3".
        for (int i = 0; i < pages; ++i) {
            QVERIFY2(text[i].contains(title), qPrintable(text[i]));
            QVERIFY2(text[i].contains(QString::number(i + 1) + "/" + n), qPrintable(text[i]));
        }
        // Every instalment or deposit is printed, once, and the totals close the last page.
        const QString all = text.join('\n');
        // Each number from 1 to the term must start a line and be followed by a date, so no
        // instalment or deposit is left out.
        for (int k = 1; k <= months.toInt(); ++k)
            QVERIFY2(all.contains(QRegularExpression("(^|\\n)\\s*" + QString::number(k) +
                                                     "\\s+\\d\\d/\\d\\d/\\d{4}")),
                     qPrintable(QString::number(k)));
        // The totals row is on the last page.
        QVERIFY2(text.last().contains(QRegularExpression("(^|\\n)\\s*Total\\s")),
                 qPrintable(text.last()));
    }

    // Saving over an existing file asks first: No keeps the file as it was and says nothing,
    // Yes replaces it whole.
    void existingFileIsReplacedOnlyWhenConfirmed_data()
    {
        QTest::addColumn<TFormMatFinView::Page>("page");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("mark"); // bytes of the new file
        QTest::addColumn<bool>("replace");
        for (bool replace : {true, false}) {
            const char *answer = replace ? "Yes" : "No";
            QTest::addRow("Salvar RTF, %s", answer)
                << TFormMatFinView::Analise << "BtSaveRTF"
                << "Texto.RTF" << QByteArray("{\\rtf1") << replace;
            QTest::addRow("Salvar CSV, %s", answer)
                << TFormMatFinView::Tabela << "BtSaveCSV"
                << "Planilha.CSV" << windows1252("Quorvila :: Análise de Prazos e Taxas")
                << replace;
            QTest::addRow("Imprimir, %s", answer)
                << TFormMatFinView::PoupEvolucao << "BtPrint"
                << "Relatorio.PDF" << QByteArray("%PDF-") << replace;
        }
    }
    void existingFileIsReplacedOnlyWhenConfirmed()
    {
        QFETCH(TFormMatFinView::Page, page);
        QFETCH(QString, button);
        QFETCH(QString, fileName);
        QFETCH(QByteArray, mark);
        QFETCH(bool, replace);
        QTemporaryDir dir;
        const QString path = dir.filePath(fileName);
        // Known contents, so a kept file can be told from a replaced one.
        const QByteArray before = "conteúdo anterior\r\n";
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(before);
        }
        OptionsSeen options;
        FileDialogSeen seen;
        testsupport::ModalWaits waits;
        if (button == "BtPrint")
            answerPrintOptions(options, true);
        // The path answered already exists, so the dialog asks whether to replace it. Accept
        // answers Yes; KeepExisting answers No.
        answerFileDialog(seen, path, replace ? Then::Accept : Then::KeepExisting);
        inResultWindow(page, [&](TFormMatFinView &v) { buttonOf(v, qPrintable(button))->click(); });
        // The replace question names the file.
        QVERIFY2(seen.question.contains(fileName), qPrintable(seen.question));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{fileName});
        if (replace) {
            // After Yes the dialog closes, the file holds the new output's mark, and the one
            // message ends with the path.
            QVERIFY(!seen.leftOpen);
            QVERIFY(fileBytes(path).contains(mark));
            QCOMPARE(m_messages.size(), 1);
            QVERIFY2(m_messages[0].endsWith("\r\n" + QDir::toNativeSeparators(path) + "!"),
                     qPrintable(m_messages[0]));
        } else {
            // After No the dialog stays open, the old bytes stay, and no message is shown.
            QVERIFY(seen.leftOpen);
            QCOMPARE(fileBytes(path), before);
            QCOMPARE(m_messages, QStringList());
        }
    }

    // Cancel in the save dialog, or in the print options, writes nothing and says nothing.
    void cancelWritesNothing_data()
    {
        QTest::addColumn<TFormMatFinView::Page>("page");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("atPrintOptions");
        QTest::newRow("Salvar RTF") << TFormMatFinView::MelhorOp << "BtSaveRTF" << false;
        QTest::newRow("Salvar CSV") << TFormMatFinView::PoupEvolucao << "BtSaveCSV" << false;
        QTest::newRow("Imprimir, file dialog") << TFormMatFinView::Evolucao << "BtPrint" << false;
        QTest::newRow("Imprimir, print options") << TFormMatFinView::Evolucao << "BtPrint" << true;
    }
    void cancelWritesNothing()
    {
        QFETCH(TFormMatFinView::Page, page);
        QFETCH(QString, button);
        QFETCH(bool, atPrintOptions);
        QTemporaryDir dir;
        OptionsSeen options;
        FileDialogSeen seen;
        testsupport::ModalWaits waits;
        // For printing, the options are armed too: OK when the cancel comes at the file dialog,
        // Cancel when it comes at the options.
        if (button == "BtPrint")
            answerPrintOptions(options, !atPrintOptions);
        // The file dialog's timer is kept in a QPointer, so it reads null if the timer is already
        // gone.
        const QPointer<QTimer> fileDialog =
            answerFileDialog(seen, dir.filePath("nada"), Then::Cancel);
        inResultWindow(page, [&](TFormMatFinView &v) { buttonOf(v, qPrintable(button))->click(); });
        // Cancelling at the options means the file dialog never opens.
        QCOMPARE(seen.shown, !atPrintOptions);
        // Deletes the armed file-dialog wait that never fired, so the local ModalWaits does not
        // expect that dialog.
        if (atPrintOptions) // Cancel at the options: no file dialog belongs to this path
            delete fileDialog.data();
        QCOMPARE(m_messages, QStringList());
        // Nothing was written to the directory, and no message was shown.
        QVERIFY(QDir(dir.path()).isEmpty());
    }
};

// Builds main, which creates the QApplication and runs each private slot between init and cleanup;
// the moc include that follows is needed because Q_OBJECT is used in this .cpp.
QTEST_MAIN(TestMatFin)
#include "tst_matfin.moc"
