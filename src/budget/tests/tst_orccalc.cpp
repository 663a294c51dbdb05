// The budget screen on the first run's sample book (December 2026: 2.000,00 of salary into 13,
// 50,00 of fuel from it) with December budgeted for salary (111), fuel (241) and groceries (221),
// driven as a user drives it: the rows and their colours, the result band, the choosers, the
// month button, generation through its dialog, one account's value through the value dialog, the
// search panel, the print, the CSV file and the help button.
#include <budget/UOrcBase.h>
#include <budget/UOrcCalc.h>
#include <budget/UOrcEdit.h>
#include <budget/budgetchart.h>
#include <budget/generation.h>
#include <budget/orcmodel.h>

#include <base/dates.h>
#include <base/format.h>
#include <base/helptag.h>
#include <base/mensagem.h>
#include <charts/chartpanel.h>
#include <data/UDM.h>
#include <data/newuserdata.h>
#include <data/table.h>
#include <entries/UData.h>
#include <reports/optionsdialog.h>
#include <reports/previewwindow.h>

#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <testsupport/fixedtoday.h>
#include <testsupport/installation.h>
#include <testsupport/modaldriver.h>
#include <testsupport/pdfread.h>
#include <testsupport/shot.h>

#include <map>
#include <memory>

using testsupport::shot;

using budget::OrcModel;
using budget::TFormOrcCalc;
using testsupport::whenModal;

namespace {

// The month the sample book has entries in, which init also budgets and the form opens on; kJan,
// the month after, has no entries and no budget.
const QDate kDez(2026, 12, 1);
const QDate kJan(2027, 1, 1);

// What one generation does through the dialog.
struct GenCase
{
    // Defaulting to kJan sends generation into an empty month, so no replace question is asked; a
    // target of kDez meets init's budget and asks first.
    QDate target = kJan;
    // True clicks the realised source's month button and expects RadioRealizado to end up checked;
    // false clicks the copy source's button.
    bool realised = false;
    QDate sourceMonth;           // chosen with the source's month button; invalid: the month before
    // 0 ticks neither box, so the source values are taken unchanged.
    int tick = 0;                // 1 Acrescido, 2 Decrescido
    QString percent;             // typed into the ticked field
    QString fixedPercent;        // typed after the first refusal
    // False also means the generation dialog must never open, because the test compares `shown`
    // with this flag.
    bool replace = true;         // the answer to "Deseja substituir?"
    // CodRed mapped to centavos, compared with budgetOf(target) as a whole map, so a stray or
    // missing row fails as surely as a wrong value.
    std::map<int, qint64> after; // the target month's budget afterwards
    // Every message-box text the case raises, in order, compared with m_messages after the dialog
    // has closed.
    QStringList messages;
};

} // namespace

// Registers GenCase so it can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(GenCase)

class TestOrcCalc : public QObject
{
    Q_OBJECT
    std::optional<testsupport::FixedToday> m_today;  // the day the running test fixed
    std::optional<testsupport::ModalWaits> m_modals; // the running test's dialog waits
private:
    // One temporary root for the whole run; each test installs into its own numbered subdirectory
    // under it.
    QTemporaryDir m_dir;
    // The form is built on *m_dm, so cleanup resets m_form before this.
    std::unique_ptr<data::TDM> m_dm;
    std::unique_ptr<TFormOrcCalc> m_form;
    // Filled by the message responder set in init, one entry per message box, in the order they
    // were raised.
    QStringList m_messages;
    // Answers for coming message boxes, taken from the front one per box; once empty, every box is
    // answered Ok.
    QList<base::MsgButton> m_answers;
    // Incremented per test so that no installation reuses an earlier test's directory.
    int m_run = 0;

    // Built anew from the data module on each call, so it reflects what has just been saved.
    budget::BudgetBook book() { return budget::BudgetBook::of(*m_dm); }
    // Reads the stored budget straight from the table, bypassing the screen, so a test can check
    // what was really saved rather than what the grid shows.
    std::map<int, qint64> budgetOf(const QDate &month)
    {
        // Attaches the budget table's file to the connection while the guard lives; orc.table()
        // gives the name the query must use.
        data::AttachGuard orc(m_dm->db(), m_dm->tbOrc().fileName());
        data::Statement st = m_dm->db().prepare("SELECT CodRed, ValorOrcado FROM " + orc.table() +
                                                " WHERE Data = ?");
        // Budgets are keyed by the month's first day, the same date init passes to saveValue.
        st.bindAll({month});
        std::map<int, qint64> out;
        while (st.step())
            out[st.column(0).toInt()] = st.column(1).toLongLong();
        return out;
    }
    QAbstractItemModel *model() const { return m_form->DBGrid1->model(); }
    // Linear scan of column 0, the account code text; -1 when the code is not in the current view,
    // which gives an invalid index and empty cell texts.
    int rowOf(const QString &code) const
    {
        for (int r = 0; r < model()->rowCount(); ++r)
            if (model()->index(r, 0).data().toString() == code)
                return r;
        return -1;
    }
    // The seven shown columns in order: code, reduced code, description, budgeted, realised,
    // percentage and balance.
    QStringList cells(const QString &code) const
    {
        const int r = rowOf(code);
        QStringList out;
        for (int c = 0; c < 7; ++c)
            out << model()->index(r, c).data().toString();
        return out;
    }
    // Colour the model gives the balance column through the foreground role, read back as a
    // QColor.
    QColor saldoColour(const QString &code) const
    {
        return model()
            ->index(rowOf(code), OrcModel::Saldo)
            .data(Qt::ForegroundRole)
            .value<QColor>();
    }
    // Column 0 of every row in view order, after the choosers have filtered it.
    QStringList codes() const
    {
        QStringList out;
        for (int r = 0; r < model()->rowCount(); ++r)
            out << model()->index(r, 0).data().toString();
        return out;
    }
    // Only queues the handler for the next month dialog; it must be called before the click that
    // opens that dialog, which then runs its own modal loop.
    void chooseMonth(const QDate &month)
    {
        whenModal<entries::TFormData>([=](entries::TFormData *d) {
            d->setMonthDate(month);
            d->accept();
        });
    }
    // BtOrcar and the search act on the grid's current row, so this picks the account they will
    // touch.
    void selectCode(const QString &code)
    {
        m_form->DBGrid1->setCurrentIndex(model()->index(rowOf(code), 0));
    }
    // Opens "Orçar Conta" on `code`, types `typed` (or pastes it) and presses Gravar; returns
    // the dialog's starting text. A refused value is corrected with `fixed`, or cancelled.
    QString orcar(const QString &code, const QString &typed, bool paste = false,
                  const QString &fixed = {})
    {
        selectCode(code);
        QString shown;
        whenModal<budget::TFormOrcEdit>([&](budget::TFormOrcEdit *e) {
            // The prefilled value, captured before clearing, for example "40,00" on fuel,
            // "2500,00" on salary (no thousands separator) and empty on an account with no budget.
            shown = e->EditValor->text();
            e->EditValor->clear();
            if (paste) {
                // Pasting skips the per-key filter that typing goes through, so the dialog's own
                // check on Gravar is what answers.
                QApplication::clipboard()->setText(typed);
                e->EditValor->paste();
            } else {
                QTest::keyClicks(e->EditValor, typed);
            }
            QTest::mouseClick(e->BtOk, Qt::LeftButton);
            // A closed dialog means the value was accepted.
            if (!e->isVisible())
                return;
            // Refused and no correction given: Cancel ends the modal loop so the click below can
            // return.
            if (fixed.isEmpty()) {
                QTest::mouseClick(e->BtCancel, Qt::LeftButton);
                return;
            }
            e->EditValor->setText(fixed);
            QTest::mouseClick(e->BtOk, Qt::LeftButton);
        });
        // The handler was registered first because this click blocks in the dialog's own loop
        // until it closes.
        QTest::mouseClick(m_form->BtOrcar, Qt::LeftButton);
        return shown;
    }

private slots:
    // Every test starts from a fresh installation with December budgeted and the form open on
    // December.
    void init()
    {
        m_modals.emplace();
        // Fixing today's date makes the form's months and the "month before" default the same on
        // every run.
        m_today.emplace(QDate(2026, 12, 10));
        m_dm = std::make_unique<data::TDM>();
        const QString dir = m_dir.path() + "/" + QString::number(++m_run);
        QDir().mkpath(dir);
        testsupport::installAndSignIn(*m_dm, dir);
        // Income is stored positive and expenses negative: salary 2.500,00, fuel -40,00 and
        // groceries -300,00.
        budget::saveValue(book(), kDez, 111, base::Money::fromCentavos(250000));
        budget::saveValue(book(), kDez, 241, base::Money::fromCentavos(-4000));
        budget::saveValue(book(), kDez, 221, base::Money::fromCentavos(-30000));
        m_messages.clear();
        m_answers.clear();
        // Records every message and answers it from m_answers, so no box waits for a user.
        base::setMensagemResponder([this](const QString &text, int) {
            m_messages << text;
            return m_answers.isEmpty() ? base::MsgButton::Ok : m_answers.takeFirst();
        });
        // Opens on kDez, the month with both entries and a budget.
        m_form = std::make_unique<TFormOrcCalc>(*m_dm, QDate(2026, 12, 1));
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }
    void cleanup()
    {
        // Destroyed before the data module it was built on.
        m_form.reset();
        m_dm.reset();
        // Cleared so the next test starts without this test's capture of m_messages.
        base::setMensagemResponder({});
        m_today.reset();
        m_modals.reset(); // fails the test for a dialog that never came
    }

    // The opening view: each row's figures and colours, the group sums and the result band.
    void opensOnTheMonthWithEveryAccount()
    {
        TFormOrcCalc &f = *m_form;
        QCOMPARE(f.windowTitle(), QString("Quorvila :: Orçamento  [0001  Nome do Usuário]"));
        QCOMPARE(f.BtPeriodo->text(), QString("Dezembro/2026"));
        QCOMPARE(f.PanelOrc->text(), QString(" Orçamento [Dezembro/2026]"));
        QCOMPARE(model()->headerData(6, Qt::Horizontal).toString(), QString("Saldo  Dez."));
        QVERIFY(m_messages.isEmpty());
        // 2.000,00 realised of 2.500,00 budgeted gives 80,00%, and the balance is 2.500,00 -
        // 2.000,00 = 500,00.
        QCOMPARE(cells("1.01.01"), (QStringList{"1.01.01", "111", "Salário", "2.500,00", "2.000,00",
                                                "80,00%", "500,00"}));
        // 50,00 spent against 40,00 gives 125,00%; the balance is shown unsigned as 10,00 and is
        // told apart by its colour.
        QCOMPARE(cells("2.05.01"), (QStringList{"2.05.01", "241", "Combustível e Oleo", "40,00",
                                                "50,00", "125,00%", "10,00"}));
        // Budgeted but nothing spent: 0,00% and the whole 300,00 left.
        QCOMPARE(cells("2.02.01"), (QStringList{"2.02.01", "221", "Supermercado", "300,00", "0,00",
                                                "0,00%", "300,00"}));
        // An account with neither budget nor entries still shows.
        QCOMPARE(cells("2.04.01"),
                 (QStringList{"2.04.01", "231", "Aluguel", "0,00", "0,00", "-   ", "0,00"}));
        // The expense group sums its accounts: 40,00 + 300,00 = 340,00 budgeted, 50,00 realised,
        // 50/340 = 14,71%, 290,00 left.
        QCOMPARE(cells("2"),
                 (QStringList{"2", "", "Saídas/Despesas", "340,00", "50,00", "14,71%", "290,00"}));
        // Red for income under budget and for an expense over budget, blue for an expense under
        // budget, black where there is neither budget nor entries.
        QCOMPARE(saldoColour("1.01.01"), QColor(Qt::red));
        QCOMPARE(saldoColour("2.05.01"), QColor(Qt::red));
        QCOMPARE(saldoColour("2.02.01"), QColor(Qt::blue));
        QCOMPARE(saldoColour("2.04.01"), QColor(Qt::black));
        // The income group heads the view.
        QCOMPARE(codes().first(), QString("1"));

        // The month's result: 2.160,00 budgeted, 1.950,00 realised, 210,00 short.
        QCOMPARE(f.LabelVOrc->text(), QString("2.160,00"));
        // Income less expenses on both sides: 2.500,00 - 340,00 = 2.160,00 budgeted and 2.000,00 -
        // 50,00 = 1.950,00 realised; 1950/2160 gives 90,28%.
        QCOMPARE(f.LabelVReal->text(), QString("1.950,00"));
        QCOMPARE(f.LabelPerc->text(), QString("90,28%"));
        QCOMPARE(f.LabelSaldo->text(), QString("210,00"));
        QCOMPARE(f.LabelVOrc->palette().color(QPalette::WindowText), QColor(Qt::blue));
        // The result is short of its budget, so the balance is red.
        QCOMPARE(f.LabelSaldo->palette().color(QPalette::WindowText), QColor(Qt::red));
        // The generation dialog's source defaults to the month before the one shown.
        QCOMPARE(f.orcBase().copyMonth(), QDate(2026, 11, 1));
        QCOMPARE(f.orcBase().BtPeriodoRealizado->text(), QString("Novembro/2026"));
        shot(&f, "orcamento.png");
    }

    // The group combo's index 0 shows all groups, 1 income and 2 expenses; the level combo's index
    // chooses how deep the rows go.
    void choosersFilterTheView_data()
    {
        QTest::addColumn<int>("grupo");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QString>("codes");
        QTest::newRow("groups only") << 0 << 1 << "1 2";
        QTest::newRow("income titles") << 1 << 2 << "1 1.01 1.03 1.04 1.09";
        QTest::newRow("expenses of level 3 under fuel")
            << 2 << 4 << "2.05.01 2.05.02 2.05.03 2.05.04";
    }
    void choosersFilterTheView()
    {
        QFETCH(int, grupo);
        QFETCH(int, nivel);
        QFETCH(QString, codes);
        m_form->ComboGrupo->setCurrentIndex(grupo);
        m_form->ComboNivel->setCurrentIndex(nivel);
        QStringList shown = this->codes();
        // Level 4 under expenses lists every expense account, so only fuel's accounts are kept for
        // the comparison.
        if (grupo == 2 && nivel == 4)
            shown = shown.filter("2.05.");
        QCOMPARE(shown.join(' '), codes);
    }

    void emptyMonthSaysSoAndRefusesOutputs()
    {
        TFormOrcCalc &f = *m_form;
        // Queued before the click, which opens the month dialog modally.
        chooseMonth(QDate(2020, 3, 1));
        QTest::mouseClick(f.BtPeriodo, Qt::LeftButton);
        // The text is compared exactly, including its "\n\r" break.
        QCOMPARE(
            m_messages,
            QStringList{
                "Nenhum lançamento ou saldo para\n\rcalcular ou imprimir no período informado."});
        QCOMPARE(f.BtPeriodo->text(), QString("Março/2020"));
        // The period's end is the chosen month's last day.
        QCOMPARE(f.DtFimOrc, QDate(2020, 3, 31));
        QCOMPARE(model()->headerData(6, Qt::Horizontal).toString(), QString("Saldo Mar."));
        QCOMPARE(f.orcBase().copyMonth(), QDate(2020, 2, 1));
        QCOMPARE(f.LabelPerc->text(), QString("-   "));
        // Every account is still there to be budgeted.
        QCOMPARE(cells("2.02.01").mid(3), (QStringList{"0,00", "0,00", "-   ", "0,00"}));
        m_messages.clear();
        // Both outputs are refused while the month has nothing to show.
        QTest::mouseClick(f.BtPrint, Qt::LeftButton);
        QTest::mouseClick(f.BtSaveCSV, Qt::LeftButton);
        QCOMPARE(m_messages,
                 (QStringList{
                     "Orçamento não disponível para imprimir!\r\nPor favor, verifique o período.",
                     "Orçamento não disponível para salvar em\r\narquivo CSV! Por favor, verifique "
                     "o período."}));
    }

    // Expected budgets follow from the source month's figures times the chosen percentage, in
    // centavos.
    void generationThroughTheDialog_data()
    {
        QTest::addColumn<GenCase>("g");
        GenCase copy;
        copy.sourceMonth = kDez;
        copy.tick = 1;
        copy.percent = "10";
        // A copy of December plus 10 %: 2.500,00 × 1,1 = 2.750,00, -300,00 × 1,1 = -330,00 and
        // -40,00 × 1,1 = -44,00.
        copy.after = {{111, 275000}, {221, -33000}, {241, -4400}};
        copy.messages = {"Ok. Orçamento Gerado!"};
        QTest::newRow("copy plus 10 %") << copy;

        GenCase realised;
        realised.realised = true;
        realised.sourceMonth = kDez;
        // December's realised figures: salary 2.000,00 and fuel -50,00; groceries has no entries
        // and so gets no row.
        realised.after = {{111, 200000}, {241, -5000}};
        realised.messages = {"Ok. Orçamento Gerado!"};
        QTest::newRow("realised") << realised;

        GenCase minus = realised;
        minus.tick = 2;
        minus.percent = "100";
        minus.fixedPercent = "12,5";
        // 12,5 % off the realised figures: 2.000,00 × 0,875 = 1.750,00 and -50,00 × 0,875 =
        // -43,75.
        minus.after = {{111, 175000}, {241, -4375}};
        minus.messages = {
            "Percentual de acréscimo\r\ndeve ser maior que zero\r\ne menor que 100%. Redigite!",
            "Ok. Orçamento Gerado!"};
        QTest::newRow("minus 100 % refused, then 12,5 %") << minus;

        GenCase plusZero = copy;
        plusZero.percent = "0";
        plusZero.fixedPercent = "10";
        plusZero.messages = {"Percentual de acréscimo deve\r\nser maior que zero. Redigite!",
                             "Ok. Orçamento Gerado!"};
        QTest::newRow("plus 0 % refused") << plusZero;

        // Before, an empty source wiped the target and reported success.
        GenCase empty;
        // Targets December, whose existing budget triggers the replace question; the empty June
        // source must then leave init's values as they were.
        empty.target = kDez;
        empty.sourceMonth = QDate(2026, 6, 1);
        empty.after = {{111, 250000}, {221, -30000}, {241, -4000}};
        empty.messages = {
            "Já existe um orçamento neste mês.\r\nDeseja substituir?",
            "Nenhum valor encontrado no mês de origem.\r\nOrçamento não foi alterado!"};
        QTest::newRow("empty source changes nothing") << empty;

        GenCase declined;
        declined.target = kDez;
        // Answering No to the replace question stops before the dialog opens, leaving init's
        // budget untouched.
        declined.replace = false;
        declined.after = {{111, 250000}, {221, -30000}, {241, -4000}};
        declined.messages = {"Já existe um orçamento neste mês.\r\nDeseja substituir?",
                             "Orçamento deste mês\r\nnão foi alterado!"};
        QTest::newRow("replace declined") << declined;

        GenCase replaced = copy;
        replaced.target = kDez;
        replaced.sourceMonth = kDez;
        replaced.messages = {"Já existe um orçamento neste mês.\r\nDeseja substituir?",
                             "Ok. Orçamento Gerado!"};
        QTest::newRow("month raised from itself") << replaced;
    }
    void generationThroughTheDialog()
    {
        QFETCH(GenCase, g);
        TFormOrcCalc &f = *m_form;
        // A target other than kDez is chosen first; having no entries, it raises the empty-month
        // message, which is checked and cleared.
        if (g.target != kDez) {
            chooseMonth(g.target);
            QTest::mouseClick(f.BtPeriodo, Qt::LeftButton);
            QCOMPARE(m_messages, QStringList{"Nenhum lançamento ou saldo para\n\rcalcular ou "
                                             "imprimir no período informado."});
            m_messages.clear();
        }
        // Queued first, so it answers the first message box, which is the replace question when
        // the target already has a budget.
        m_answers << (g.replace ? base::MsgButton::Yes : base::MsgButton::No);
        // Nothing inside the dialog's loop may stop the test before the dialog is closed: what
        // it sees is recorded and compared afterwards.
        QString caption;
        bool shown = false, realisedChecked = false, focusInField = true, focusBack = true;
        // The returned timer is kept so the wait can be deleted once the click returns, since in
        // the declined case the dialog never opens.
        QTimer *watch = whenModal<budget::TFormOrcBase>([&](budget::TFormOrcBase *d) {
            shown = true;
            caption = d->windowTitle();
            // An invalid source month keeps the default, the month before the target.
            if (g.sourceMonth.isValid()) {
                chooseMonth(g.sourceMonth);
                QTest::mouseClick(g.realised ? d->BtPeriodoRealizado : d->BtPeriodoCopia,
                                  Qt::LeftButton);
            }
            realisedChecked = d->RadioRealizado->isChecked();
            QLineEdit *edit = g.tick == 2 ? d->Edit2 : d->Edit1;
            if (g.tick) {
                QTest::mouseClick(g.tick == 1 ? d->Check1 : d->Check2, Qt::LeftButton);
                // Ticking a box should move the focus into its percentage field.
                focusInField = d->focusWidget() == edit;
                edit->clear();
                QTest::keyClicks(edit, g.percent);
            }
            QTest::mouseClick(d->BtOk, Qt::LeftButton);
            // Still open after Ok means the percentage was refused; focus is expected back in that
            // field before the corrected value is tried.
            if (d->isVisible() && !g.fixedPercent.isEmpty()) {
                focusBack = d->focusWidget() == edit;
                edit->setText(g.fixedPercent);
                QTest::mouseClick(d->BtOk, Qt::LeftButton);
            }
            // Closes the dialog on an unforeseen refusal, so the modal loop ends and the checks
            // below report the case.
            if (d->isVisible())
                d->reject();
        });
        QTest::mouseClick(f.BtGerar, Qt::LeftButton);
        delete watch;
        QCOMPARE(m_messages, g.messages);
        QCOMPARE(budgetOf(g.target), g.after);
        // The dialog opens only when no replace question was needed or Yes was given.
        QCOMPARE(shown, g.replace);
        QCOMPARE(realisedChecked, g.realised && shown);
        QVERIFY(focusInField);
        QVERIFY(focusBack);
        if (shown)
            QCOMPARE(caption, "Gerar Orçamento de " + f.BtPeriodo->text());
        // After a successful generation the grid has been computed again and shows the target
        // month's new salary budget.
        if (g.messages.endsWith("Ok. Orçamento Gerado!"))
            QCOMPARE(model()->index(rowOf("1.01.01"), OrcModel::ValorOrcado).data().toString(),
                     base::formatMoney(base::Money::fromCentavos(g.after.at(111))));
    }

    // Shows the generation dialog directly rather than through BtGerar, to check its defaults and
    // input rules.
    void generationDialogLooks()
    {
        budget::TFormOrcBase &d = m_form->orcBase();
        d.setWindowTitle("Gerar Orçamento de Dezembro/2026");
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(d.Edit1->text(), QString("10"));
        QCOMPARE(d.focusWidget(), d.RadioCopia);
        QCOMPARE(d.Check1->text(), QString("Acrescido de             %"));
        QTest::mouseClick(d.Check1, Qt::LeftButton);
        // The two boxes exclude each other: ticking the second unticks the first.
        QTest::mouseClick(d.Check2, Qt::LeftButton);
        QVERIFY(!d.Check1->isChecked());
        QVERIFY(d.Check2->isChecked());
        // Four decimals at most; "." is the comma; a sign is refused.
        d.Edit2->clear();
        // The sign is dropped, "." turns into the comma and digits past the fourth decimal are
        // refused, leaving "2,1234".
        QTest::keyClicks(d.Edit2, "-2.123456");
        QCOMPARE(d.Edit2->text(), QString("2,1234"));
        shot(&d, "gerar.png");
        d.reject();
    }

    void valueOfOneAccount()
    {
        // Typed as 0 or more; the sign comes from the account's group.
        QCOMPARE(orcar("2.05.01", "250"), QString("40,00"));
        QCOMPARE(budgetOf(kDez).at(241), qint64(-25000));
        QCOMPARE(cells("2.05.01").at(3), QString("250,00"));
        // Rent had no budget, so the dialog opens empty; "1200,5" becomes -120050.
        QCOMPARE(orcar("2.04.01", "1200,5"), QString());
        QCOMPARE(budgetOf(kDez).at(231), qint64(-120050));
        // Salary is shown as "2500,00", without a thousands separator, and as income is stored
        // positive.
        QCOMPARE(orcar("1.01.01", "3000"), QString("2500,00"));
        QCOMPARE(budgetOf(kDez).at(111), qint64(300000));
        // The row stays where it was after the screen is computed again.
        QCOMPARE(m_form->DBGrid1->currentIndex().siblingAtColumn(0).data().toString(),
                 QString("1.01.01"));
        // 0 removes the account's row.
        orcar("2.02.01", "0");
        QVERIFY(!budgetOf(kDez).count(221));
        QVERIFY(m_messages.isEmpty());
    }

    // Before, the "." key always gave the comma and a third digit after it was refused:
    // "1.234,56" was budgeted as 1,23 and "2.500" as 2,50.
    void valueTypedWithThousandsSeparators_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<qint64>("budgeted");
        // A "." followed by three digits, with a comma after, is read as a thousands separator.
        QTest::newRow("thousands and decimals") << "1.234,56" << qint64(123456);
        QTest::newRow("thousands only") << "2.500" << qint64(250000);
        // A "." with only one digit after it is read as the decimal comma: 12,50.
        QTest::newRow("keypad decimal") << "12.5" << qint64(1250);
        QTest::newRow("two thousand groups") << "1.234.567,89" << qint64(123456789);
    }
    void valueTypedWithThousandsSeparators()
    {
        QFETCH(QString, keys);
        QFETCH(qint64, budgeted);
        orcar("1.01.01", keys);
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(budgetOf(kDez).at(111), budgeted);
    }

    // Pasting bypasses the per-key filter, so these reach the dialog's check on Gravar.
    void valueRefusals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("message");
        QTest::newRow("pasted with a thousands separator")
            << "1.250,00" << true
            << "Valor Inválido!\r\nPor favor, redigite.\r\n\r\nNão use separador de milhar.";
        QTest::newRow("pasted negative")
            << "-5" << true << "Por favor, digite um valor\r\nmaior ou igual a zero!";
        QTest::newRow("empty")
            << "" << false
            << "Valor Inválido!\r\nPor favor, redigite.\r\n\r\nNão use separador de milhar.";
    }
    void valueRefusals()
    {
        QFETCH(QString, text);
        QFETCH(bool, paste);
        QFETCH(QString, message);
        orcar("2.05.01", text, paste);
        QCOMPARE(m_messages, QStringList{message});
        // Every refusal leaves fuel's stored -40,00 as it was.
        QCOMPARE(budgetOf(kDez).at(241), qint64(-4000));
    }

    void enterInTheValueSaves()
    {
        // Enter in the dialog's only field saves, as Gravar does; it used to do nothing.
        selectCode("2.05.01");
        QList<int> helpOpened;
        // Captures help requests, so the test can show that Enter does not open help.
        base::setHelpOpener([&](int code) { helpOpened << code; });
        // Clears the opener even when a failing check returns early.
        const auto noOpener = qScopeGuard([] { base::setHelpOpener({}); });
        bool closed = false;
        whenModal<budget::TFormOrcEdit>([&](budget::TFormOrcEdit *e) {
            e->EditValor->clear();
            QTest::keyClicks(e->EditValor, "75");
            QTest::keyClick(e->EditValor, Qt::Key_Return);
            // Enter should have accepted and closed the dialog; otherwise it is rejected so the
            // modal loop ends.
            closed = !e->isVisible();
            if (!closed)
                e->reject();
        });
        QTest::mouseClick(m_form->BtOrcar, Qt::LeftButton);
        QVERIFY(closed);
        // 75 on fuel is stored as -7500 centavos.
        QCOMPARE(budgetOf(kDez).at(241), qint64(-7500));
        QCOMPARE(helpOpened, QList<int>());
        QCOMPARE(m_messages, QStringList());
    }

    void valueTypingRule()
    {
        selectCode("2.05.01");
        QString typed, caption, account;
        bool focused = false;
        whenModal<budget::TFormOrcEdit>([&](budget::TFormOrcEdit *e) {
            caption = e->windowTitle();
            account = e->LabelCta->text();
            focused = e->focusWidget() == e->EditValor;
            e->EditValor->clear();
            // The "+" and the letter are refused, and the "." before three digits is dropped as a
            // thousands separator.
            QTest::keyClicks(e->EditValor, "+1a2.345,6");
            typed = e->EditValor->text();
            shot(e, "orcar.png");
            QTest::mouseClick(e->BtCancel, Qt::LeftButton);
        });
        QTest::mouseClick(m_form->BtOrcar, Qt::LeftButton);
        QCOMPARE(caption, QString("Orçar Conta"));
        QCOMPARE(account, QString("2.05.01 - 241 - Combustível e Oleo"));
        QVERIFY(focused);
        // Signs and letters are refused; the "." before a third digit was a thousands separator.
        QCOMPARE(typed, QString("12345,6"));
        // Cancel leaves fuel's stored value unchanged.
        QCOMPARE(budgetOf(kDez).at(241), qint64(-4000));

        // A title row has no value of its own.
        bool opened = false;
        // Deleted after the click, because the edit dialog must not open for a title row.
        QTimer *watch = whenModal<budget::TFormOrcEdit>([&](budget::TFormOrcEdit *e) {
            opened = true;
            e->reject();
        });
        selectCode("2.05");
        QTest::mouseClick(m_form->BtOrcar, Qt::LeftButton);
        delete watch;
        QVERIFY(!opened);
        QCOMPARE(
            m_messages,
            QStringList{"Você pode incluir um valor orçado\r\napenas para contas de 3º nível!"});
    }

    void searchResetsTheChoosers()
    {
        TFormOrcCalc &f = *m_form;
        // Index 1 shows only titles; a successful search must put the chooser back to 0 so the
        // found account is visible.
        f.ComboNivel->setCurrentIndex(1);
        f.activateWindow();
        f.DBGrid1->setFocus();
        // A digit on the grid opens the search panel starting with that digit, so "2" then "41"
        // searches reduced code 241.
        QTest::keyClick(f.DBGrid1, Qt::Key_2);
        QVERIFY(f.PanelFindOrc->isVisible());
        QTest::keyClicks(f.EditFindOrc, "41");
        QTest::keyClick(f.EditFindOrc, Qt::Key_Return);
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(f.ComboNivel->currentIndex(), 0);
        QCOMPARE(f.DBGrid1->currentIndex().siblingAtColumn(1).data().toInt(), 241);
        // "9" then ",99" is searched as an account code; the comma is shown as "." in the
        // not-found message.
        QTest::keyClick(f.DBGrid1, Qt::Key_9);
        QTest::keyClicks(f.EditFindOrc, ",99");
        QTest::keyClick(f.EditFindOrc, Qt::Key_Return);
        // "1" then "1" is searched as reduced code 11, which no account has.
        QTest::keyClick(f.DBGrid1, Qt::Key_1);
        QTest::keyClicks(f.EditFindOrc, "1");
        QTest::keyClick(f.EditFindOrc, Qt::Key_Return);
        QCOMPARE(m_messages,
                 (QStringList{"Conta '9.99' não encontrada!", "Código '11' não encontrado!"}));
    }

    void printOpensThePreview()
    {
        QString title;
        // The preview's handler is registered inside the options handler, so it waits for the
        // window that opens once the options are accepted.
        whenModal<reports::OptionsDialog>([&](reports::OptionsDialog *o) {
            whenModal<reports::PreviewWindow>([&](reports::PreviewWindow *w) {
                title = w->windowTitle();
                w->reject();
            });
            o->accept();
        });
        QTest::mouseClick(m_form->BtPrint, Qt::LeftButton);
        QCOMPARE(title, QString("Quorvila :: Relatórios"));
        QVERIFY(m_messages.isEmpty());
    }

    // Alt+F opens the chart tab on December's expenses by title, built from the table's rows:
    // groceries' title 300,00 budgeted and nothing spent, fuel's 40,00 against 50,00 (over, red).
    // Alt+C and Alt+P reach the choosers; Enter opens a title, Backspace comes back.
    void chartTabByKeyboard()
    {
        TFormOrcCalc &f = *m_form;
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // The chart is not built while its tab is hidden.
        QCOMPARE(f.ChartOrc->chart().categories.size(), 0); // nothing built while hidden
        QTest::keyClick(&f, Qt::Key_F, Qt::AltModifier);
        QCOMPARE(f.PageControl1->currentWidget(), f.TabGrafico);
        QVERIFY(f.ChartOrc->view()->hasFocus());
        const charts::Chart &c = f.ChartOrc->chart();
        QCOMPARE(c.title, QString("Orçado x Realizado (Despesas)"));
        QCOMPARE(c.period, QString("Dezembro/2026"));
        // Categories are the expense titles taken from the month's rows, so their descriptions are
        // compared rather than fixed texts.
        const budget::OrcRow *groceries = f.month().findExtCta("2.02");
        const budget::OrcRow *fuel = f.month().findExtCta("2.05");
        QCOMPARE(c.categories, (QStringList{groceries->Descricao, fuel->Descricao}));
        // Budgeted values are plotted unsigned: 300 for groceries' title and 40 for fuel's.
        QCOMPARE(c.series[0].values, (std::vector<double>{300, 40}));
        QCOMPARE(c.series[1].values, (std::vector<double>{0, 50}));
        // Only fuel's title, 50 spent against 40, is marked over budget.
        QCOMPARE(c.series[1].marked, (std::vector<bool>{false, true}));
        QCOMPARE(f.ChartOrc->view()->accessibleDescription(), charts::describe(c));
        QVERIFY(charts::describe(c).contains("Realizado 50,00 (acima do orçado)"));
        QVERIFY(f.LabelAcimaGrafico->isVisible());
        shot(&f, "budget-chart.png");

        // Enter on fuel's title: its accounts; Backspace: the titles again, on fuel.
        QTest::keyClick(f.ChartOrc->view(), Qt::Key_Right);
        QTest::keyClick(f.ChartOrc->view(), Qt::Key_Return);
        QCOMPARE(f.chartGroup(), QString("2.05"));
        QCOMPARE(f.ChartOrc->chart().categories, QStringList{"Combustível e Oleo"});
        QTest::keyClick(f.ChartOrc->view(), Qt::Key_Backspace);
        QCOMPARE(f.chartGroup(), QString());
        QCOMPARE(f.ChartOrc->chart().categories.size(), 2);
        // Backspace returns to the titles with fuel's title, index 1, still current.
        QCOMPARE(f.ChartOrc->current(), 1);

        // The income, then the year to date.
        QTest::keyClick(&f, Qt::Key_C, Qt::AltModifier);
        QVERIFY(f.ComboLadoGrafico->hasFocus());
        QTest::keyClick(f.ComboLadoGrafico, Qt::Key_Down);
        QCOMPARE(f.ChartOrc->chart().title, QString("Orçado x Realizado (Receitas)"));
        // Income has one title here, with salary's 2.000,00 realised.
        QCOMPARE(f.ChartOrc->chart().series[1].values, (std::vector<double>{2000}));
        QCOMPARE(f.ChartOrc->chart().series[1].tone, charts::Tone::Income);
        QVERIFY(!f.LabelAcimaGrafico->isVisible()); // income is never over its budget
        QTest::keyClick(&f, Qt::Key_P, Qt::AltModifier);
        QVERIFY(f.ComboPeriodoGrafico->hasFocus());
        QTest::keyClick(f.ComboPeriodoGrafico, Qt::Key_Down);
        QCOMPARE(f.ChartOrc->chart().period, QString("Jan a Dez/2026"));
        const budget::OrcMonth ytd = budget::yearToDate(book(), kDez);
        // The year-to-date figure must match yearToDate's realised value for the income title.
        QCOMPARE(f.ChartOrc->chart().series[1].values.front(),
                 ytd.findExtCta("1.01")->Realizado.toDouble());

        // A new month while the chart is shown: the chart follows it.
        chooseMonth(kJan);
        QTest::mouseClick(f.BtPeriodo, Qt::LeftButton);
        QCOMPARE(f.ChartOrc->chart().period, QString("Jan/2027"));
    }

    // "Incluir gráfico" ticked in the print options: the PDF's first page is the chart (title,
    // period, figures), the budget follows.
    void printIncludesTheChartFirst()
    {
        // The PDF goes under the temporary root, outside any one installation's directory.
        const QString path = m_dir.path() + "/orc.PDF";
        whenModal<reports::OptionsDialog>([&](reports::OptionsDialog *o) {
            whenModal<QFileDialog>([&](QFileDialog *d) {
                d->selectFile(path);
                static_cast<QDialog *>(d)->accept();
            });
            // The box for including the chart is shown when printing from the table's tab.
            auto *box = o->findChild<QCheckBox *>("CheckChart");
            QVERIFY(!box->isHidden());
            box->setChecked(true);
            o->findChild<QRadioButton *>("RadioFile")->click();
            o->findChild<QPushButton *>("BtOk")->click();
        });
        QTest::mouseClick(m_form->BtPrint, Qt::LeftButton);
        const QStringList pages = testsupport::pdfFilePages(path);
        // On failure the message carries every page's text.
        QVERIFY2(pages.size() >= 2, qPrintable(pages.join("\n----\n")));
        for (const char *t : {"Orçado x Realizado (Despesas)", "Período: Dezembro/2026", "Conta",
                              "Orçado", "Realizado", "300,00", "40,00", "50,00"})
            QVERIFY2(pages[0].contains(QString::fromUtf8(t)), t);
        // The chart's page holds only the expense titles, not the accounts of the budget listing.
        QVERIFY(!pages[0].contains("Salário"));
        QVERIFY(pages[1].contains("Orçamento [Dezembro/2026]"));
        QVERIFY(pages[1].contains("Salário"));

        // The panel's own print: the chart alone.
        const QString alone = m_dir.path() + "/grafico.PDF";
        // Printing from the chart's tab hides the box for including the chart.
        m_form->PageControl1->setCurrentWidget(m_form->TabGrafico);
        whenModal<reports::OptionsDialog>([&](reports::OptionsDialog *o) {
            whenModal<QFileDialog>([&](QFileDialog *d) {
                d->selectFile(alone);
                static_cast<QDialog *>(d)->accept();
            });
            QVERIFY(o->findChild<QCheckBox *>("CheckChart")->isHidden());
            o->findChild<QRadioButton *>("RadioFile")->click();
            o->findChild<QPushButton *>("BtOk")->click();
        });
        m_form->ChartOrc->printButton()->click();
        const QStringList one = testsupport::pdfFilePages(alone);
        QCOMPARE(one.size(), 1);
        QVERIFY(one[0].contains(QString::fromUtf8("Orçado x Realizado (Despesas)")));
    }

    void csvOfTheViewThroughTheScreen()
    {
        // Only titles are shown, so the CSV holds only what the view shows.
        m_form->ComboNivel->setCurrentIndex(1);
        const QString path = m_dir.path() + "/Orc.CSV";
        QString proposed;
        whenModal<QFileDialog>([&](QFileDialog *d) {
            // The name the save dialog proposes, read before another file is chosen.
            proposed = QFileInfo(d->selectedFiles().value(0)).fileName();
            d->selectFile(path);
            static_cast<QDialog *>(d)->accept();
        });
        QTest::mouseClick(m_form->BtSaveCSV, Qt::LeftButton);
        QCOMPARE(proposed, QString("Orçamento.CSV"));
        QCOMPARE(m_messages, QStringList{"OK. Orçamento gravado no arquivo \r\n" +
                                         QDir::toNativeSeparators(path) + "!"});
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        QCOMPARE(lines.value(7), QByteArray("Or\xe7"
                                            "amento [Dezembro/2026];;;;;;;\r"));
        QCOMPARE(lines.value(11),
                 QByteArray(
                     "\"1.\";\"\";\"Entradas/Receitas\";\"2500\";\"2000\";\"80,00%\";\"-500\";\r"));
        QCOMPARE(lines.value(12), QByteArray("\"2.\";\"\";\"Sa\xed"
                                             "das/Despesas\";\"-340\";\"-50\";"
                                             "\"14,71%\";\"290\";\r"));
        // The result line is formatted with thousands separators and shows the shortfall as
        // -210,00.
        QCOMPARE(lines.value(14), QByteArray(";;\"(=) Resultado do M\xea"
                                             "s\";2.160,00;1.950,00;90,28%;-210,00;\r"));
    }

    void helpButtonOpensTheBudgetPage()
    {
        QList<int> opened;
        base::setHelpOpener([&](int code) { opened << code; });
        m_form->activateWindow();
        m_form->DBGrid1->setFocus();
        // A digit opens the search panel, which the help button must hide.
        QTest::keyClick(m_form->DBGrid1, Qt::Key_1);
        QVERIFY(m_form->PanelFindOrc->isVisible());
        QTest::mouseClick(m_form->BtFinHelp, Qt::LeftButton);
        base::setHelpOpener({});
        QVERIFY(!m_form->PanelFindOrc->isVisible());
        // One help request, for the budget page's code.
        QCOMPARE(opened, QList<int>{2046});
    }
};

// Creates the application the form and its dialogs need, then runs every private slot as a test,
// each between init and cleanup.
QTEST_MAIN(TestOrcCalc)
#include "tst_orccalc.moc"
