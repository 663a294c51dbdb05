// The asset screens on the first run's installation, driven as a user drives them: the editor's
// refusals with their messages and focus, a save with a pending change and the page's totals,
// the search with characters that are wildcards in SQL, renumbering a category in use, the
// list's commands (edit, replicate, locate) and every file the register writes or reads through
// its dialogs (CSV, the categories' exchange file, the printed PDF).
#include <assets/UBensCat.h>
#include <assets/UBensCatEdit.h>
#include <assets/UBensEdit.h>
#include <assets/UBensPesq.h>
#include <assets/UBensVlrEdit.h>
#include <assets/assetspage.h>
#include <assets/assetstore.h>
#include <assets/categoryfile.h>
#include <assets/networth.h>

#include <accounts/mnemonicbutton.h>
#include <base/application.h>
#include <base/dates.h>
#include <base/mensagem.h>
#include <charts/chartpanel.h>
#include <data/UDM.h>
#include <data/newuserdata.h>
#include <reports/optionsdialog.h>

#include <QAction>
#include <QButtonGroup>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <testsupport/fixedtoday.h>
#include <testsupport/installation.h>
#include <testsupport/modaldriver.h>
#include <testsupport/pdfread.h>
#include <testsupport/shot.h>

#include <memory>

using testsupport::shot;

using namespace assets;

// One row of editorRefusals. The defaults describe an asset the editor accepts, and each row
// starts again from them with `c = {}`, so only the one field the row spoils can cause the
// refusal. `message` is the first text the responder records after OK. `focus` names the QLineEdit
// by objectName. The test puts the focus there before saving, and expects it there again after the
// refusal.
struct EditorCase
{
    QString descr = "Carro";
    QString cat = "1";
    QString dt = "10/03/2026";
    QString valor = "1000,00";
    QString message;
    QString focus;
};
// Registers the struct as a metatype so QTest::addColumn and QFETCH can carry it whole from a
// _data row to its test.
Q_DECLARE_METATYPE(EditorCase)

// What a file command shows in its save dialog, what it writes and the message that closes it.
struct SaveCase
{
    QString command; // "categories CSV", "categories export", "page CSV", "search CSV"
    // Compared with the dialog's nameFilters() exactly, in order.
    QStringList filters;
    // Both the dialog's defaultSuffix() and the extension the test expects on "lista" once the
    // name comes back without one.
    QString suffix;
    // File name part of the dialog's first selected file, read before the test selects anything:
    // the name the command proposes.
    QString proposed;
    // Left empty where the command sets no title of its own; the test then skips the title check.
    QString title;
    QString donePrefix;      // followed by the path and "!"
    // Matched against the bytes split at '\n' after the first 7 pieces. Each piece keeps its CR,
    // and the final "" stands for the file ending in a line break. Left empty for the exchange
    // file, which checkWritten reads back instead.
    QList<QByteArray> lines; // the file's lines from the 8th on, each ended by CR
};
Q_DECLARE_METATYPE(SaveCase)

// What a print command proposes for its PDF and prints on it.
struct PrintCase
{
    QString command; // "categories print", "page print", "search print"
    QString proposed;
    QStringList texts; // read back from the PDF, in this order
    // Page count that pdfinfo must report for the written file.
    int pages = 1;
};
Q_DECLARE_METATYPE(PrintCase)

// What a save dialog showed, and how the test answered it.
struct FileDialogSeen
{
    // Set by the watcher as soon as a QFileDialog is caught, so a command that never opens one
    // leaves it false.
    bool shown = false;
    QStringList filters;
    // `question` holds the text of Qt's replace-file message box. It stays empty when none
    // appeared, which is why the test resets the struct with `seen = {}` between steps.
    QString suffix, proposed, title, question;
    bool saving = false, confirmsOverwrite = false;
};

// Builds the expected CSV bytes, which are single-byte per character. QString::toLatin1 turns any
// character outside Latin-1 into '?', so only texts of Portuguese letters belong here.
static QByteArray cp1252(const QString &text)
{
    // The accented letters of Portuguese have the same byte in Windows-1252 and Latin-1.
    return text.toLatin1();
}

// What poppler's tool prints for a PDF.
static QString toolOutput(const QString &tool, const QStringList &args)
{
    // Runs the tool synchronously with up to 30 s to finish. A tool that is missing or fails to
    // start yields an empty string rather than an error.
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(30000);
    // Only standard output is read; whatever the tool writes to standard error is dropped.
    return QString::fromUtf8(p.readAllStandardOutput());
}

using testsupport::pdfFileText;

// Page count from pdfinfo's "Pages:" line; mid(6) skips those six characters, so "Pages:
// 2" gives 2. Returns -1 when no such line appears, for a missing tool or an unreadable file,
// which makes the comparison with PrintCase::pages fail.
static int pdfPages(const QString &pdf)
{
    for (const QString &line : toolOutput("pdfinfo", {pdf}).split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// Whole content of a file, or an empty array when it cannot be opened. A missing file therefore
// compares unequal to any expected non-empty content.
static QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes raw bytes, replacing anything already there. QVERIFY in a void helper only leaves the
// helper; the failure is still recorded for the running test.
static void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Each test gets a fresh installation and a visible page wired to its actions as the main window
// does it. Every message the program shows is captured in m_messages and answered with m_answer.
// Dialogs are answered by watchers armed before the command that opens them.
class TestAssets : public QObject
{
    Q_OBJECT
    std::optional<testsupport::FixedToday> m_today;  // the day the running test fixed
    std::optional<testsupport::ModalWaits> m_modals; // the running test's dialog waits
private:
    // Single temporary directory for the whole run; init empties and recreates it before each
    // installation.
    QTemporaryDir m_dir;
    // Rebuilt by init for every test; cleanup destroys the page before it, since the page was
    // built on it.
    std::unique_ptr<data::TDM> m_dm;
    std::unique_ptr<AssetsPage> m_page;
    // The actions the page's buttons and menus use. init creates them anew for each test, parented
    // to the test object.
    PageActions m_actions;
    // Every text given to base's message responder, in the order shown; tests clear it just before
    // the step they judge.
    QStringList m_messages;
    // Button the responder returns for every message, questions included; init sets it back to
    // Yes.
    base::MsgButton m_answer = base::MsgButton::Yes;

    // Counts rows by plain SQL on the table's own name. `where` is pasted in as written, and its
    // default "1" is true for every row, so count(t) is the table's size.
    qint64 count(data::Table *t, const QString &where = "1")
    {
        return m_dm->db()
            .scalar("SELECT count(*) FROM " + t->sqlName() + " WHERE " + where)
            .toLongLong();
    }
    // Inserts straight into tbBens, bypassing the editor and its checks. Acquisition is fixed at
    // 15/01/2026 and the value is in centavos, so 15000000 is 150.000,00. An empty obs is stored
    // as NULL, and the code comes from nextAssetCode on the register.
    void addAsset(const QString &descr, qint64 cat, qint64 centavos, const QString &obs = {})
    {
        m_dm->db().exec("INSERT INTO " + m_dm->tbBens().sqlName() +
                            " (Codigo, DtAquisicao, VlrAquisicao, Descricao, CodCat, Obs) VALUES "
                            "(?, '2026-01-15', ?, ?, ?, ?)",
                        {nextAssetCode(Register::of(*m_dm)), centavos, descr, cat,
                         obs.isEmpty() ? QVariant() : QVariant(obs)});
        // Refreshes tbBens so its cursor and the page's grid see the new row.
        m_dm->tbBens().refresh();
    }
    // Finds a named child or ends the whole run with qFatal, not just the current test.
    template <class T> T *child(QWidget *w, const char *name)
    {
        T *c = w->findChild<T *>(name);
        if (!c)
            qFatal("no %s", name);
        return c;
    }

    // Watchers of dialogs a command may not open; disarm() stops them before the next step.
    QList<QPointer<QTimer>> m_watchers;
    // Deleting through QPointer copes with a watcher already gone: its data() is null and deleting
    // null does nothing.
    void disarm()
    {
        for (const QPointer<QTimer> &t : std::as_const(m_watchers))
            delete t.data();
        m_watchers.clear();
    }

    // Three assets in three categories, one with a quote in its name, valued in December as
    // bought.
    void addFixtureAssets()
    {
        // The three values add up to 185.000,50: 150.000,00 + 32.500,50 + 2.500,00. That is the
        // CSV total and netWorth().assets further down.
        addAsset("Casa", 1, 15000000, "escritura no cartório");
        addAsset("Carro \"novo\"", 2, 3250050);
        addAsset("Geladeira", 7, 250000);
        // Puts the cursor on the first record, so tests start with "Casa" current, as several of
        // them check.
        m_dm->tbBens().first();
        // Recomputes the page's totals and labels from the rows just inserted.
        m_page->recompute();
    }

    // Answers the next file dialog: notes what it shows, then Cancel when `path` is empty, else
    // `path` chosen; Qt's question before replacing an existing file gets `replace` (after No the
    // dialog stays open, and the test cancels it).
    void answerFileDialog(FileDialogSeen &seen, const QString &path,
                          QMessageBox::StandardButton replace = QMessageBox::Yes)
    {
        // The callback records everything the dialog shows before deciding, so Cancel still leaves
        // a full picture. `seen` is captured by reference, so it must outlive the command that
        // opens the dialog.
        m_watchers << testsupport::whenModal<QFileDialog>([&seen, path, replace](QFileDialog *d) {
            seen.shown = true;
            seen.filters = d->nameFilters();
            seen.suffix = d->defaultSuffix();
            // Read before selectFile below, so this is the name the command proposed.
            seen.proposed = QFileInfo(d->selectedFiles().value(0)).fileName();
            seen.title = d->windowTitle();
            seen.saving = d->acceptMode() == QFileDialog::AcceptSave;
            // Confirmation is on unless the DontConfirmOverwrite option is set.
            seen.confirmsOverwrite = !d->testOption(QFileDialog::DontConfirmOverwrite);
            if (path.isEmpty()) {
                d->reject();
                return;
            }
            // A second watcher, armed only when a path is chosen, takes the replace question that
            // Qt may show inside accept().
            QPointer<QTimer> question =
                testsupport::whenModal<QMessageBox>([&seen, replace](QMessageBox *m) {
                    seen.question = m->text();
                    m->button(replace)->click();
                });
            d->selectFile(path);
            static_cast<QDialog *>(d)->accept(); // QFileDialog's own accept is protected
            delete question.data();              // no question for a new file
            // After No to the replace question the dialog is still open; rejecting it makes the
            // command see a cancel.
            if (d->isVisible())
                d->reject();
        });
    }

    // Answers "Opções de Impressão": a PDF file, or Cancel.
    void answerOptions(bool toFile)
    {
        // The options dialog is looked up by child names. Choosing the file radio button before OK
        // leads on to the PDF save dialog, while BtCancel ends the command.
        m_watchers << testsupport::whenModal<reports::OptionsDialog>(
            [toFile](reports::OptionsDialog *o) {
                if (!toFile) {
                    o->findChild<QPushButton *>("BtCancel")->click();
                    return;
                }
                o->findChild<QRadioButton *>("RadioFile")->click();
                o->findChild<QPushButton *>("BtOk")->click();
            });
    }

    // Presses a button of the categories screen, opened from the page's "Categorias".
    void pressOnCategories(const char *button)
    {
        // Clicks the button while the categories screen is modal; dialogs that button opens are
        // taken by watchers armed earlier. accept() then closes the categories screen so press()
        // returns.
        m_watchers << testsupport::whenModal<TFormBensCat>([button](TFormBensCat *c) {
            c->findChild<QPushButton *>(button)->click();
            c->accept();
        });
        // BtBens on the page opens the categories screen modally, which fires the watcher above.
        child<QPushButton>(m_page.get(), "BtBens")->click();
    }

    // Presses a button of the search under the result for categories 1 and 7 by name.
    void pressOnSearch(const char *button)
    {
        // Categories "1 7" keep Casa and Geladeira of the fixture and drop the car. The CSV and
        // print rows for the search expect exactly these two, with a total of 152500.
        m_watchers << testsupport::whenModal<TFormBensPesq>([button](TFormBensPesq *p) {
            p->EditCat->setText("1 7");
            p->ComboOrder->setCurrentIndex(0);
            p->BtPesq->click();
            p->findChild<QPushButton *>(button)->click();
            p->reject();
        });
        child<QPushButton>(m_page.get(), "BtBensPesq")->click();
    }

    // "Replicar Bem" from the drop menu beside "Incluir Bem".
    void pressReplicate()
    {
        // The drop button opens a popup menu. QTRY_VERIFY waits for it to become the active popup,
        // and the click lands in the middle of the replicate action's rectangle.
        child<QPushButton>(m_page.get(), "BtBensIncluirOp")->click();
        QMenu *menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
        QTest::mouseClick(menu, Qt::LeftButton, {},
                          menu->actionGeometry(m_actions.ActionReplicarBem).center());
    }

    // Maps the command names used in the data tables to the button that runs them. Any other name
    // fails the test.
    void press(const QString &command)
    {
        if (command == "categories CSV")
            pressOnCategories("BtSaveCSV");
        else if (command == "categories export")
            pressOnCategories("BtExport");
        else if (command == "categories import")
            pressOnCategories("BtImport");
        else if (command == "categories print")
            pressOnCategories("BtPrint");
        else if (command == "page CSV")
            child<QPushButton>(m_page.get(), "BtSaveCSV")->click();
        else if (command == "page print")
            child<QPushButton>(m_page.get(), "BtPrint")->click();
        else if (command == "search CSV")
            pressOnSearch("BtSaveCSV");
        else if (command == "search print")
            pressOnSearch("BtPrint");
        else if (command == "edit")
            child<QPushButton>(m_page.get(), "BtBensEditar")->click();
        else if (command == "replicate")
            pressReplicate();
        else
            QFAIL(qPrintable("unknown command " + command));
    }

private Q_SLOTS:
    // Fixes today as 10 Dec 2026 for the whole run. The responder ignores its second argument,
    // records the text and returns m_answer.
    void initTestCase()
    {
        m_today.emplace(QDate(2026, 12, 10));
        base::setMensagemResponder([this](const QString &text, int) {
            m_messages << text;
            return m_answer;
        });
    }
    void init()
    {
        // Fresh dialog waits for this test; cleanup resets them, which judges waits that never
        // fired.
        m_modals.emplace();
        m_messages.clear();
        m_answer = base::MsgButton::Yes;
        // The old page goes before its data module is replaced.
        m_page.reset();
        m_dm = std::make_unique<data::TDM>();
        // Empties and recreates the temporary directory, so each installation starts from nothing.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        testsupport::installAndSignIn(*m_dm, m_dir.path());
        // Gives each action the page expects a placeholder QAction owned by the test object,
        // before the page is built with them.
        for (QAction **a :
             {&m_actions.ActionIncluirBem, &m_actions.ActionEditarBem, &m_actions.ActionExcluirBem,
              &m_actions.ActionReplicarBem, &m_actions.ActionLocalizarBem,
              &m_actions.ActionCategorias, &m_actions.ActionOqueeControleDeBens})
            *a = new QAction("x", this);
        // The page's period is December 2026. So "Valor dos Bens em (30/11/2026)" is the value on
        // the day before it, and the variations count changes from 1 to 31 December.
        m_page = std::make_unique<AssetsPage>(
            *m_dm,
            [] {
                return std::pair{QDate(2026, 12, 1), QDate(2026, 12, 31)};
            },
            m_actions);
        // As the main window wires them.
        const auto wire = [this](QAction *a, std::function<void(AssetsPage *)> run) {
            connect(a, &QAction::triggered, m_page.get(),
                    [this, run] { base::guarded([&] { run(m_page.get()); }); });
        };
        wire(m_actions.ActionIncluirBem, &AssetsPage::ActionIncluirBemExecute);
        wire(m_actions.ActionEditarBem, &AssetsPage::ActionEditarBemExecute);
        wire(m_actions.ActionExcluirBem, &AssetsPage::ActionExcluirBemExecute);
        wire(m_actions.ActionReplicarBem, &AssetsPage::ActionReplicarBemExecute);
        wire(m_actions.ActionLocalizarBem, [](AssetsPage *p) { p->ActionLocalizarBemExecute(); });
        wire(m_actions.ActionCategorias, &AssetsPage::ActionCategoriasExecute);
        // Shown at a fixed size, so visibility and focus checks hold and screenshots share one
        // size.
        m_page->resize(629, 415);
        m_page->show();
        // Signs in, then enters the page, which loads its data;
        // netWorthLabelFollowsAssetsAndEntries repeats entered() to reload.
        m_page->signIn();
        m_page->entered();
    }
    void cleanup()
    {
        // Watchers go first so none fires on a page being destroyed.
        disarm();
        m_page.reset();
        m_dm.reset();
        m_modals.reset(); // fails the test for a dialog that never came
    }

    // Each row changes one field from the valid defaults and names the message and the field that
    // must keep or regain the focus.
    void editorRefusals_data()
    {
        QTest::addColumn<EditorCase>("c");
        EditorCase c;
        c.descr = "";
        c.message = "O \"Nome/Descrição do Bem\" deve ser preenchido!";
        c.focus = "EditDescr";
        QTest::newRow("no description") << c;
        c = {};
        c.cat = "";
        c.message = "A \"Categoria\" do Bem deve ser preenchida!";
        c.focus = "EditCat";
        QTest::newRow("no category") << c;
        c = {};
        c.cat = "42"; // typed and saved with the focus still in the field
        // The CR LF inside the text is part of the message as the program writes it.
        c.message = "Este código de \"Categoria\"\r\né inexistente. Redigite!";
        c.focus = "EditCat";
        QTest::newRow("missing category, mend 1") << c;
        c = {};
        c.dt = "";
        c.message = "Você precisa digitar a \"Data de Aquisição\" do Bem!\r\nSe você não lembra a "
                    "data exata, digite uma data aproximada!";
        c.focus = "EditDt";
        QTest::newRow("no date") << c;
        c = {};
        // A date in the right format that does not exist, refused with the date quoted back.
        c.dt = "31/02/2026";
        c.message = "Data '31/02/2026' inválida. Verifique!";
        c.focus = "EditDt";
        QTest::newRow("impossible date") << c;
        c = {};
        // Zero is refused; the rows of valueTypedWithThousandsSeparators cover values the editor
        // accepts.
        c.valor = "0";
        c.message = "O \"Valor de Aquisição\" deve ser maior que zero!";
        c.focus = "EditValor";
        QTest::newRow("zero value") << c;
    }
    // Opens the asset editor empty, types the row's fields, saves and reads where the focus went.
    // This wait is not kept in m_watchers, so disarm leaves it alone: the editor has to open.
    void editorRefusals()
    {
        QFETCH(EditorCase, c);
        QString focused;
        testsupport::whenModal<TFormBensEdit>([&](TFormBensEdit *e) {
            e->EditDescr->setText(c.descr);
            e->EditCat->setText(c.cat);
            e->EditDt->setText(c.dt);
            e->EditValor->setText(c.valor);
            // The field of the case has the focus, as when the user saves with Alt+G.
            QLineEdit *f = e->findChild<QLineEdit *>(c.focus);
            f->setFocus();
            (void)QTest::qWaitFor([f] { return QApplication::focusWidget() == f; });
            // Cleared inside the dialog so only the refusal's own messages are compared.
            m_messages.clear();
            e->BtOk->click();
            QCoreApplication::processEvents(); // a focus change the refusal posted takes place
            // Empty when no widget holds the focus, which then fails against the row's field name.
            focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "";
            e->reject();
        });
        // Opens the editor modally; the watcher fills it and rejects it, and only then does the
        // call return.
        m_page->ActionIncluirBemExecute();
        QCOMPARE(m_messages.value(0), c.message);
        QCOMPARE(focused, c.focus);
        // Nothing may reach tbBens after any refusal.
        QCOMPARE(count(&m_dm->tbBens()), 0);
    }

    // An asset bought 10/03/2026 for 1000,00 gets a value change with reason button 2, dated
    // 09/03/2026, one day before the acquisition. OK refuses that and writes nothing to tbBensVlr.
    // The change is then edited into a devaluation of 400,00 on 05/12, leaving 600,00, and the
    // asset is saved. Deleting it removes both rows.
    void saleBeforeAcquisitionIsRefusedThenAValidSaveCounts()
    {
        testsupport::whenModal<TFormBensEdit>([&](TFormBensEdit *e) {
            e->EditDescr->setText("Moto");
            e->EditCat->setText("1");
            e->EditDt->setText("10/03/2026");
            e->EditValor->setText("1000,00");
            e->AtualizarValorTotal();
            testsupport::whenModal<TFormBensVlrEdit>([](TFormBensVlrEdit *v) {
                v->Motivo->button(2)->setChecked(true);
                v->EditDt->setText("09/03/2026");
                v->EditValor->setText("1000,00");
                v->findChild<QPushButton *>("BtOk")->click();
            });
            // BtNovo opens the value-change dialog, which the watcher just armed fills.
            e->BtNovo->click();
            shot(e, "bensedit.png");
            m_messages.clear();
            // Saving the asset checks its pending change and refuses it, leaving the editor open.
            e->BtOk->click();
            QCOMPARE(m_messages.value(0), "Data de Atualização do Valor do Bem\r\nnão pode ser "
                                          "menor que a Data de Aquisição!");
            QCOMPARE(count(&m_dm->tbBensVlr()), 0);
            // Dated in the period and worth half: a devaluation.
            testsupport::whenModal<TFormBensVlrEdit>([this](TFormBensVlrEdit *v) {
                v->Motivo->button(1)->setChecked(true);
                v->EditDt->setText("05/12/2026");
                v->EditValor->setText("400,00");
                shot(v, "bensvlredit.png");
                v->findChild<QPushButton *>("BtOk")->click();
            });
            // Selects the pending change in the editor's grid so BtEditar reopens it.
            e->DBGrid1->selectRow(0);
            e->BtEditar->click();
            // 1000,00 minus the devaluation of 400,00.
            QCOMPARE(e->LabelValorTotal->text(), "600,00");
            e->BtOk->click();
        });
        m_page->ActionIncluirBemExecute();
        QCOMPARE(count(&m_dm->tbBens()), 1);
        // The devaluation is stored as TipoVlr 1 in centavos: 400,00 is 40000.
        QCOMPARE(count(&m_dm->tbBensVlr(), "TipoVlr=1 AND Valor=40000"), 1);
        // Value before the period 1.000,00, decrease -400,00 in red, current 600,00. The trailing
        // spaces are part of these labels' texts.
        QCOMPARE(m_page->label("LabelSlAntBens")->text(), "1.000,00  ");
        QCOMPARE(m_page->label("LabelSlDecBens")->text(), "-400,00  ");
        QVERIFY(m_page->label("LabelSlDecBens")->styleSheet().contains("#FF0000"));
        QCOMPARE(m_page->label("LabelSlAtuBens")->text(), "600,00 ");
        QCOMPARE(m_page->label("LabelCapSlAntBens")->text(), " Valor dos Bens em (30/11/2026)");
        QCOMPARE(m_page->label("LabelRecCountBens")->text(), "[1]");
        QCOMPARE(m_page->grid()->model()->index(0, 6).data().toString(), "600,00");

        // Deleting asks, and takes the change along.
        m_page->ActionExcluirBemExecute();
        QCOMPARE(count(&m_dm->tbBens()), 0);
        QCOMPARE(count(&m_dm->tbBensVlr()), 0);
    }

    // Amounts typed as written in Brazil into both value fields. Before, the "." key always gave
    // the comma and a third digit after it was refused: "2.500" was saved as 2,50.
    void valueTypedWithThousandsSeparators_data()
    {
        // True types into the value-change dialog's field; false types into the asset editor's own
        // value.
        QTest::addColumn<bool>("change"); // the value change's field, else the asset's
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("stored");
        // Worked rows: "2.500" reads as 2500 and is stored as 250000 centavos. "12.5" reads as
        // 12,5 and is stored as 1250.
        QTest::newRow("asset: thousands and decimals") << false << "1.234,56"
                                                       << "1234,56" << qint64(123456);
        QTest::newRow("asset: thousands only") << false << "2.500"
                                               << "2500" << qint64(250000);
        QTest::newRow("asset: keypad decimal") << false << "12.5"
                                               << "12,5" << qint64(1250);
        QTest::newRow("asset: two thousand groups") << false << "1.234.567,89"
                                                    << "1234567,89" << qint64(123456789);
        QTest::newRow("change: thousands only") << true << "2.500"
                                                << "2500" << qint64(250000);
        QTest::newRow("change: thousands and decimals") << true << "1.000,5"
                                                        << "1000,5" << qint64(100050);
    }
    // Types the row's keys into one value field and saves, then checks the field's text and the
    // centavos stored in the table that field writes to.
    void valueTypedWithThousandsSeparators()
    {
        QFETCH(bool, change);
        QFETCH(QString, keys);
        QFETCH(QString, typed);
        QFETCH(qint64, stored);
        QString inField;
        // The field's text is read right after the keys, before saving can reformat it.
        const auto typeInto = [&](QLineEdit *field) {
            field->setFocus();
            // Entering the field selects its text, so the keys replace it.
            QTRY_COMPARE(field->selectedText(), field->text());
            QTest::keyClicks(field, keys);
            inField = field->text();
        };
        testsupport::whenModal<TFormBensEdit>([&](TFormBensEdit *e) {
            // Active first, or its activation takes the focus back from the value field.
            QVERIFY(QTest::qWaitForWindowActive(e));
            e->EditDescr->setText("Casa");
            e->EditCat->setText("1");
            e->EditDt->setText("10/03/2026");
            // The asset's own value is already valid; when the change field is the one under test,
            // the typed amount lands only in tbBensVlr.
            e->EditValor->setText("5000000,00");
            if (change) {
                testsupport::whenModal<TFormBensVlrEdit>([&](TFormBensVlrEdit *v) {
                    // Reason button 0, dated inside December, a case the editor accepts.
                    v->Motivo->button(0)->setChecked(true);
                    v->EditDt->setText("05/12/2026");
                    typeInto(v->EditValor);
                    v->findChild<QPushButton *>("BtOk")->click();
                });
                e->BtNovo->click();
            } else {
                typeInto(e->EditValor);
            }
            e->BtOk->click();
        });
        m_page->ActionIncluirBemExecute();
        // An amount read wrongly would show up as a refusal here, before the stored value is
        // checked.
        QCOMPARE(m_messages, QStringList());
        QCOMPARE(inField, typed);
        // A change is looked for in tbBensVlr.Valor, the asset's own value in tbBens.VlrAquisicao.
        const QString where = change ? "Valor=%1" : "VlrAquisicao=%1";
        QCOMPARE(count(change ? &m_dm->tbBensVlr() : &m_dm->tbBens(), where.arg(stored)), 1);
    }

    // Names chosen so that a LIKE wildcard would let in extra matches. With % as a wildcard, "0%"
    // would also find "arquivo velho 100 quitada". With _ as one, "o_v" would also find "arquivo
    // velho". "carro" finds Moto only through its Obs, ignoring case.
    void searchLooksForTypedCharactersLiterally()
    {
        addAsset("TV 42\" sala", 3, 150050);
        addAsset("Ação 100% quitada", 5, 1000);
        addAsset("arquivo_velho", 4, 1000);
        addAsset("arquivo velho 100 quitada", 6, 1000);
        addAsset("Moto", 3, 1000, "comprada com o CARRO");
        m_page->grid()->setFocus();
        shot(m_page.get(), "assetspage.png");
        // The same search object is run several times; each run() opens its dialog modally,
        // answered by a watcher armed just before.
        TFormBensPesq *s = m_page->search();
        QStringList found;
        const auto search = [&](const QString &tx, const QString &vlr, const QString &cat) {
            // The texts are copied into the watcher; `found` is shared by reference and refilled
            // on each run.
            testsupport::whenModal<TFormBensPesq>([&, tx, vlr, cat](TFormBensPesq *p) {
                p->EditTx->setText(tx);
                p->EditVlr->setText(vlr);
                p->EditCat->setText(cat);
                m_messages.clear();
                p->BtPesq->click();
                found.clear();
                for (const AssetRow &r : p->result())
                    found << r.descricao;
                shot(p, "benspesq.png");
                p->reject();
            });
            s->run();
            return found;
        };
        QCOMPARE(search("42\"", "", ""), QStringList{"TV 42\" sala"});
        QCOMPARE(search("0%", "", ""), QStringList{"Ação 100% quitada"});
        QCOMPARE(search("o_v", "", ""), QStringList{"arquivo_velho"});
        QCOMPARE(search("carro", "", ""), QStringList{"Moto"});
        // 1500,5 matches the TV's 150050 centavos and no other value.
        QCOMPARE(search("", "1500,5", ""), QStringList{"TV 42\" sala"});
        // Spaces around and between the codes are ignored: categories 3 and 5 give three assets,
        // compared in the order shown.
        QCOMPARE(search("", "", " 3  5"),
                 (QStringList{"Ação 100% quitada", "Moto", "TV 42\" sala"}));
        // A pasted letter never reaches the value or category fields: their validators drop it
        // (the rules refuse such a text too, should one get through).
        QString vlr, cat;
        testsupport::whenModal<TFormBensPesq>([&](TFormBensPesq *p) {
            p->EditVlr->setText("12a");
            p->EditCat->setText("3 x");
            vlr = p->EditVlr->text();
            cat = p->EditCat->text();
            p->reject();
        });
        // The dialog opens once more only to read what the validators left in the fields.
        s->run();
        QCOMPARE(vlr, "12");
        QCOMPARE(cat, "3 ");
    }

    // A whole date typed over the selected text of the search's dates becomes that date; an
    // impossible one is refused with its message and keeps the focus. Before, the date edit read
    // the keys section by section ("15/11/2026" gave 01/11/2026).
    void searchDatesTakeTypedDates_data()
    {
        // objectName of the QDateEdit the keys go into.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date"); // invalid: refused
        QTest::newRow("from, same month") << "EditDtMin"
                                          << "05/12/2026" << QDate(2026, 12, 5);
        QTest::newRow("from, another month") << "EditDtMin"
                                             << "15/11/2026" << QDate(2026, 11, 15);
        QTest::newRow("until, next year") << "EditDtMax"
                                          << "31/01/2027" << QDate(2027, 1, 31);
        QTest::newRow("impossible date") << "EditDtMax"
                                         << "31/02/2026" << QDate();
    }
    // Selects all of one date with Ctrl+A, types a whole date and leaves with Tab. A valid date
    // must be taken without messages. An impossible one must bring its message, keep the focus and
    // leave the earlier date in place.
    void searchDatesTakeTypedDates()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        QDate before, after;
        bool keptFocus = false;
        testsupport::whenModal<TFormBensPesq>([&](TFormBensPesq *p) {
            // Turns on the lower date limit of the search.
            p->ChkDtMin->setChecked(true);
            // Chosen so that a date that reached the edit only in part would differ from the typed
            // one in its day.
            p->EditDtMax->setDate(QDate(2026, 12, 18)); // days differ from the typed ones
            auto *edit = p->findChild<QDateEdit *>(field);
            before = edit->date();
            edit->setFocus(Qt::TabFocusReason);
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(edit, typed);
            QTest::keyClick(edit, Qt::Key_Tab);
            QCoreApplication::processEvents(); // a focus change the refusal posted takes place
            keptFocus = QApplication::focusWidget() == edit;
            after = edit->date();
            p->reject();
        });
        // Cleared before run(), so only messages raised inside this search count.
        m_messages.clear();
        m_page->search()->run();
        if (date.isValid()) {
            QCOMPARE(m_messages, QStringList());
            QCOMPARE(after, date);
        } else {
            QCOMPARE(m_messages, QStringList{"Data '" + typed + "' inválida. Verifique!"});
            QVERIFY(keptFocus);
            QCOMPARE(after, before);
        }
    }

    // Two assets in category 3 follow it to 50. The first OK gets No to the question and must
    // leave the editor open with its message. The second gets Yes. A code already in use is
    // refused at once, shown with two digits as "05".
    void renumberingACategoryInUseAsksThenMovesItsAssets()
    {
        addAsset("Casa", 3, 1000);
        addAsset("Terreno", 3, 1000);
        // The categories screen is built directly, not shown modally; its BtEditarClick edits the
        // current category row.
        TFormBensCat cat(*m_dm);
        // Makes 3 the current category, the one BtEditarClick edits.
        QVERIFY(m_dm->tbBensCat().findKey({3}));
        // No: the editor stays open with the code unsaved; the starting categories end at 10.
        testsupport::whenModal<TFormBensCatEdit>([&](TFormBensCatEdit *e) {
            e->EditCodR->setText("50");
            // The answer is switched inside the dialog, so only the question raised by this OK
            // gets No.
            m_answer = base::MsgButton::No;
            e->BtOk->click();
            QVERIFY(e->isVisible());
            QCOMPARE(m_messages.last(),
                     "Alterações não realizadas!\r\nRevise o código da Categoria!");
            m_answer = base::MsgButton::Yes;
            e->BtOk->click();
        });
        cat.BtEditarClick();
        QCOMPARE(count(&m_dm->tbBens(), "CodCat=50"), 2);
        QCOMPARE(count(&m_dm->tbBensCat(), "CodCat=3"), 0);
        QCOMPARE(m_messages.last(), "Alterações realizadas com sucesso!");
        // A code that exists is refused before any question.
        QVERIFY(m_dm->tbBensCat().findKey({50}));
        testsupport::whenModal<TFormBensCatEdit>([&](TFormBensCatEdit *e) {
            e->EditCodR->setText("5");
            // Cleared so the refusal must be the first message, with no question before it.
            m_messages.clear();
            e->BtOk->click();
            QCOMPARE(m_messages.value(0), "Código de Categoria \"05\" já existe!\r\nEscolha outro "
                                          "código para esta Categoria!");
            e->reject();
        });
        cat.BtEditarClick();
        QCOMPARE(count(&m_dm->tbBens(), "CodCat=50"), 2);
        // Shown only for the screenshot after the checks.
        cat.show();
        shot(&cat, "benscat.png");
    }

    // ---------------------------------------------------------------- files written

    void fileCommandsWriteTheChosenFile_data()
    {
        // Every save command is expected to use the same CSV filter.
        QTest::addColumn<SaveCase>("c");
        const QStringList csv{"Arquivo CSV (*.CSV *.csv)"};
        // The asset list's header block: a blank row, the column titles ending with the value at
        // 31/12, and another blank row.
        const QList<QByteArray> assetLines = {
            ";;;;;;;\r",
            cp1252("Código;Descrição do Bem;Aquisição em;Cat;Categoria;Valor Aquisição;Valor em "
                   "31/12;\r"),
            ";;;;;;;\r"};
        SaveCase c;
        c.command = "categories CSV";
        c.filters = csv;
        c.suffix = "CSV";
        c.proposed = "Categorias_Bens.CSV";
        c.donePrefix = "OK. Categorias de Bens gravadas no arquivo \r\n";
        // The nine starting categories: codes 1 to 7, then 9 and 10.
        c.lines = {"Categorias de Bens;;\r",
                   ";;\r",
                   cp1252("Código;Nome da Categoria;\r"),
                   ";;\r",
                   cp1252("\"1\";\"Imóveis\";\r"),
                   cp1252("\"2\";\"Veículos\";\r"),
                   cp1252("\"3\";\"Eletrônicos\";\r"),
                   "\"4\";\"Computadores\";\r",
                   cp1252("\"5\";\"Móveis\";\r"),
                   "\"6\";\"Sala\";\r",
                   "\"7\";\"Cozinha\";\r",
                   "\"9\";\"Bens que Deveria Vender\";\r",
                   "\"10\";\"Bens que Deveria Doar\";\r",
                   ""};
        QTest::newRow("categories CSV") << c;
        c = {};
        c.command = "categories export";
        c.filters = QStringList{"Quorvila Categorias de Bens (*.KCB *.kcb)"};
        c.suffix = "KCB";
        c.proposed = "CategoriasDeBens0001.KCB";
        c.title = "Exportar Categorias de Bens para o Arquivo:";
        c.donePrefix = "OK. Categorias de Bens exportadas para o arquivo \r\n";
        QTest::newRow("categories exchange file") << c;
        c = {};
        c.command = "page CSV";
        c.filters = csv;
        c.suffix = "CSV";
        c.proposed = "RelaçãoDeBens.CSV";
        c.donePrefix = "OK. Relação de Bens gravada no arquivo \r\n";
        // Values are written without thousand separators and with trailing decimal zeros dropped,
        // so 32.500,50 becomes "32500,5". The quote in the name is doubled inside the quoted
        // field. The total is 185000,5.
        c.lines = QList<QByteArray>{cp1252("Relação de Bens | 31/12/2026;;;;;;;\r")} + assetLines +
                  QList<QByteArray>{
                      cp1252("000001;\"Casa\";\"15/01/2026\";\"1\";\"Imóveis\";\"150000\";"
                             "\"150000\";\r"),
                      cp1252("000002;\"Carro \"\"novo\"\"\";\"15/01/2026\";\"2\";\"Veículos\";"
                             "\"32500,5\";\"32500,5\";\r"),
                      "000003;\"Geladeira\";\"15/01/2026\";\"7\";\"Cozinha\";\"2500\";\"2500\";\r",
                      ";;;;;;;\r",
                      ";Total dos Bens em 31/12/2026;;;;;185000,5;\r",
                      ""};
        QTest::newRow("asset list CSV") << c;
        // c is not reset here, so the search row keeps the asset list's filters, suffix, proposed
        // name and message prefix.
        c.command = "search CSV";
        c.lines =
            QList<QByteArray>{cp1252("\"Relação de Bens Pesquisados\" | 31/12/2026;;;;;;;\r")} +
            assetLines +
            QList<QByteArray>{
                cp1252("000001;\"Casa\";\"15/01/2026\";\"1\";\"Imóveis\";\"150000\";"
                       "\"150000\";\r"),
                "000003;\"Geladeira\";\"15/01/2026\";\"7\";\"Cozinha\";\"2500\";\"2500\";\r",
                ";;;;;;;\r", ";Total dos Bens Pesquisados em 31/12/2026;;;;;152500;\r", ""};
        QTest::newRow("search result CSV") << c;
    }
    // Runs one save command three times: Cancel, then a name without an extension, then an
    // existing file answered first with No and then with Yes. The file, the messages and the
    // dialog's settings are checked at each step.
    void fileCommandsWriteTheChosenFile()
    {
        QFETCH(SaveCase, c);
        addFixtureAssets();
        QTemporaryDir dir;
        const auto checkWritten = [&](const QString &path) {
            const QByteArray bytes = fileBytes(path);
            // The exchange file is checked by its first record, then read back in full with
            // readCategoryFile.
            if (c.suffix == "KCB") {
                // Record number, code, name in 30 places, then the line's check.
                QVERIFY2(
                    bytes.startsWith(cp1252("000001001" + QString("Imóveis").leftJustified(30))),
                    bytes.left(60).constData());
                const CategoryFileContent back = readCategoryFile(bytes);
                QCOMPARE(int(back.status), int(accounts::ExchangeStatus::Valid));
                QCOMPARE(back.rows.size(), size_t(9));
                QCOMPARE(back.rows.back().nomeCat, "Bens que Deveria Doar");
                return;
            }
            // Skips the first 7 lines of the file and compares the rest.
            QCOMPARE(bytes.split('\n').mid(7), c.lines);
        };
        // The program names the file by its native path, so on Windows the separators are
        // backslashes.
        const QString done =
            c.donePrefix + QDir::toNativeSeparators(dir.filePath("lista." + c.suffix)) + "!";

        // Cancel writes nothing and says nothing.
        FileDialogSeen seen;
        // An empty path makes the watcher press Cancel.
        answerFileDialog(seen, {});
        press(c.command);
        QVERIFY(seen.shown);
        QCOMPARE(seen.filters, c.filters);
        QCOMPARE(seen.suffix, c.suffix);
        QCOMPARE(seen.proposed, c.proposed);
        // Without a title of its own the dialog keeps Qt's.
        if (!c.title.isEmpty())
            QCOMPARE(seen.title, c.title);
        QVERIFY(seen.saving);
        QVERIFY(seen.confirmsOverwrite);
        QCOMPARE(m_messages, QStringList());
        // The temporary directory must still hold no file at all.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());

        // A name typed without an extension gets the kind's.
        const QString path = dir.filePath("lista." + c.suffix);
        // The chosen name has no extension; the command has to add its suffix, giving
        // lista.<suffix>.
        answerFileDialog(seen, dir.filePath("lista"));
        press(c.command);
        QCOMPARE(m_messages, QStringList{done});
        checkWritten(path);
        // QVERIFY and QCOMPARE inside checkWritten only leave the lambda, so the test stops here
        // itself once a check failed.
        if (QTest::currentTestFailed())
            return;

        // An existing file is replaced only after Yes to the question naming it.
        writeBytes(path, "antigo");
        m_messages.clear();
        seen = {};
        answerFileDialog(seen, path, QMessageBox::No);
        press(c.command);
        // The replace question must name the file being replaced.
        QVERIFY2(seen.question.contains("lista." + c.suffix), qPrintable(seen.question));
        QCOMPARE(fileBytes(path), QByteArray("antigo"));
        QCOMPARE(m_messages, QStringList());
        seen = {};
        answerFileDialog(seen, path, QMessageBox::Yes);
        press(c.command);
        QVERIFY(!seen.question.isEmpty());
        QCOMPARE(m_messages, QStringList{done});
        checkWritten(path);
        if (QTest::currentTestFailed())
            return;
        // Writing leaves nothing else in the directory: only the chosen file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"lista." + c.suffix});
    }

    void printCommandsWriteThePdf_data()
    {
        // moreAssets adds that many assets of 100,00 each in category 6 before printing.
        QTest::addColumn<PrintCase>("c");
        QTest::addColumn<int>("moreAssets");
        PrintCase c;
        c.command = "categories print";
        c.proposed = "Relação de Categorias de Bens.PDF";
        c.texts = QStringList{"Página 1/1", "Relação de Categorias de Bens", "Imóveis",
                              "Bens que Deveria Doar"};
        QTest::newRow("categories") << c << 0;
        c.command = "page print";
        c.proposed = "Relação de Bens.PDF";
        // Each text must appear after the one before it in the text read from the PDF. The net
        // worth line is the page's December figure.
        c.texts = QStringList{"Página 1/1",
                              "Relação de Bens",
                              "Casa",
                              "150.000,00",
                              "Carro \"novo\"",
                              "32.500,50",
                              "Geladeira",
                              "Patrimônio em 31/12/2026: 187.200,50 (variação no período: "
                              "1.950,00)"};
        QTest::newRow("asset list") << c << 0;
        // Sixty chairs at 100,00 each add 6.000,00: 187.200,50 + 6.000,00 = 193.200,50, spread
        // over two pages. c keeps the page print command and proposed name.
        c.texts = QStringList{"Página 1/2", "Relação de Bens", "Casa", "Página 2/2",
                              "Patrimônio em 31/12/2026: 193.200,50"};
        c.pages = 2;
        QTest::newRow("asset list, two pages") << c << 60;
        c = {};
        c.command = "search print";
        c.proposed = "Relação de Bens Pesquisados.PDF";
        c.texts = QStringList{"Página 1/1", "Relação de Bens Pesquisados", "Casa", "Geladeira"};
        QTest::newRow("search result") << c << 0;
    }
    // Print commands go through the options dialog, then a save dialog proposing a PDF name. The
    // file written must have the expected page count and texts, in order.
    void printCommandsWriteThePdf()
    {
        QFETCH(PrintCase, c);
        QFETCH(int, moreAssets);
        addFixtureAssets();
        for (int i = 0; i < moreAssets; ++i)
            addAsset(QString("Cadeira %1").arg(i + 1, 2, 10, QChar('0')), 6, 10000);
        QTemporaryDir dir;

        // Cancel in the options: no file dialog, no message.
        FileDialogSeen seen;
        answerOptions(false);
        answerFileDialog(seen, {});
        press(c.command);
        // The file-dialog watcher was not used, so it is dropped before the next step arms fresh
        // ones.
        disarm();
        QVERIFY(!seen.shown);
        QCOMPARE(m_messages, QStringList());

        // Cancel in the file dialog: nothing written.
        answerOptions(true);
        answerFileDialog(seen, {});
        press(c.command);
        QVERIFY(seen.shown);
        QCOMPARE(seen.filters, QStringList{"Adobe Acrobat (PDF) (*.PDF *.pdf)"});
        QCOMPARE(seen.suffix, "PDF");
        QCOMPARE(seen.proposed, c.proposed);
        QVERIFY(seen.saving);
        QVERIFY(seen.confirmsOverwrite);
        QCOMPARE(m_messages, QStringList());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());

        answerOptions(true);
        // No extension again, so ".PDF" must be added.
        answerFileDialog(seen, dir.filePath("relatorio"));
        press(c.command);
        const QString path = dir.filePath("relatorio.PDF");
        QCOMPARE(m_messages, QStringList{"OK. Relatório gravado no arquivo\r\n" +
                                         QDir::toNativeSeparators(path) + "!"});
        QCOMPARE(pdfPages(path), c.pages);
        const QString text = pdfFileText(path);
        // Each text is searched for from just after the end of the previous match, which enforces
        // their order.
        qsizetype at = 0;
        for (const QString &t : std::as_const(c.texts)) {
            const qsizetype found = text.indexOf(t, at);
            QVERIFY2(found >= 0, qPrintable(t + " not after position " + QString::number(at) +
                                            " in:\n" + text));
            at = found + t.size();
        }
    }

    // The net worth under the grid: the sample book's cash (250,00 before December, 2.000,00 of
    // salary into a cash account and 50,00 of fuel paid from it in December) and the three assets
    // bought in January.
    void netWorthLabelFollowsAssetsAndEntries()
    {
        // 187.200,50 is 185.000,50 of assets plus 2.200,00 of cash (250,00 + 2.000,00 - 50,00).
        // The variation of 1.950,00 is December's cash change alone, as the assets were bought in
        // January.
        addFixtureAssets();
        QLabel *worth = child<QLabel>(m_page.get(), "LabelPatrimonio");
        const QString december =
            "Patrimônio em 31/12/2026: 187.200,50 (variação no período: 1.950,00)";
        QCOMPARE(worth->text(), december);
        // The accessible name repeats the text for screen readers.
        QCOMPARE(worth->accessibleName(), december);
        shot(m_page.get(), "assets-networth.png");
        QCOMPARE(m_page->netWorth().cash, base::Money::fromCentavos(220000));
        QCOMPARE(m_page->netWorth().cashBefore, base::Money::fromCentavos(25000));
        QCOMPARE(m_page->netWorth().assets, base::Money::fromCentavos(18500050));

        // An asset sold in the period: it leaves the net worth and the variation.
        m_dm->db().exec("INSERT INTO " + m_dm->tbBensVlr().sqlName() +
                        " (CodBem, Data, TipoVlr, Valor) VALUES (3, '2026-12-05', 2, 250000)");
        m_page->recompute();
        QCOMPARE(worth->text(),
                 "Patrimônio em 31/12/2026: 184.700,50 (variação no período: -550,00)");

        // An entry made on another page: the page, entered again, reads the cash anew.
        m_page->left();
        m_dm->db().exec("INSERT INTO " + m_dm->tbFin().sqlName() +
                        " (Data, CtaDeb, CtaCred, Valor, Hsto) VALUES"
                        " ('2026-12-20', 13, 111, 10000, 'Extra')");
        m_page->entered();
        QCOMPARE(worth->text(),
                 "Patrimônio em 31/12/2026: 184.800,50 (variação no período: -450,00)");
    }

    // Alt+C puts the net worth's chart in the grid's place and back; Alt+M reaches the months;
    // the chart's figures are the month ends' net worth.
    void netWorthChartByKeyboard()
    {
        addFixtureAssets();
        QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
        m_page->grid()->setFocus();
        charts::ChartPanel *panel = m_page->chartPanel();
        QVERIFY(!panel->isVisible());
        QVERIFY(!m_page->monthsChooser()->isVisible());
        QCOMPARE(panel->chart().categories.size(), 0); // nothing built while hidden

        QTest::keyClick(m_page.get(), Qt::Key_C, Qt::AltModifier);
        // The chart takes the grid's place, its view gets the focus and the months chooser
        // appears.
        QTRY_VERIFY(m_page->chartShown()); // a mnemonic clicks a moment later
        QVERIFY(panel->isVisible());
        QVERIFY(m_page->monthsChooser()->isVisible());
        QVERIFY(m_page->grid()->isHidden());
        QVERIFY(panel->view()->hasFocus());
        const charts::Chart &c = panel->chart();
        QCOMPARE(c.title, QString("Evolução do Patrimônio"));
        QCOMPARE(c.period, QString("Jan/2026 a Dez/2026"));
        QCOMPARE(c.categories.size(), 12);
        QCOMPARE(c.categories.first(), QString("Jan/26"));
        QCOMPARE(c.categories.last(), QString("Dez/26"));
        // Twenty-four month ends up to 31/12/2026. Indexes 12 to 23 are the twelve months of 2026
        // that the chart shows first.
        const std::vector<WorthPoint> points =
            netWorthByMonth(ledger::Book::of(*m_dm), Register::of(*m_dm), QDate(2026, 12, 31), 24);
        for (int i = 0; i < 12; ++i)
            QCOMPARE(c.series[0].values[size_t(i)], points[size_t(12 + i)].total.toDouble());
        QCOMPARE(c.series[0].values.front(), 185000.50); // no cash yet in January
        QCOMPARE(c.series[0].values.back(), 187200.50);
        QCOMPARE(c.series[0].values.back(), m_page->netWorth().total.toDouble());
        QCOMPARE(panel->view()->accessibleDescription(), charts::describe(c));
        // End moves to the last month; the text read out starts with its label and value.
        QTest::keyClick(panel->view(), Qt::Key_End);
        QVERIFY2(panel->currentText().startsWith("Dez/26 — 187.200,50"),
                 qPrintable(panel->currentText()));
        QTest::qWait(50);
        shot(m_page.get(), "assets-networth-chart.png");

        QTest::keyClick(m_page.get(), Qt::Key_M, Qt::AltModifier);
        QVERIFY(m_page->monthsChooser()->hasFocus());
        // Down picks the next choice in the months chooser, which widens the chart to 24 months
        // starting Jan/25.
        QTest::keyClick(m_page->monthsChooser(), Qt::Key_Down);
        QCOMPARE(panel->chart().categories.size(), 24);
        QCOMPARE(panel->chart().categories.first(), QString("Jan/25"));
        QTest::qWait(50); // the chart lays itself out on the next pass
        shot(m_page.get(), "assets-networth-chart-24.png");
        for (int i = 0; i < 24; ++i)
            QCOMPARE(panel->chart().series[0].values[size_t(i)],
                     points[size_t(i)].total.toDouble());

        // The same mnemonic hides the chart; the grid returns and gets the focus back.
        QTest::keyClick(m_page.get(), Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY(!m_page->chartShown());
        QVERIFY(!panel->isVisible());
        QVERIFY(!m_page->grid()->isHidden());
        QVERIFY(m_page->grid()->hasFocus());
        QVERIFY(!m_page->monthsChooser()->isVisible());
    }

    // "Imprimir gráfico" writes the chart's page: title, period, user and the figures.
    void netWorthChartPrintsAsPdf()
    {
        addFixtureAssets();
        // Shows the chart directly instead of by the keyboard.
        m_page->showChart(true);
        QTemporaryDir dir;
        FileDialogSeen seen;
        answerOptions(true);
        answerFileDialog(seen, dir.filePath("grafico"));
        // The chart's own print button goes through the same options and PDF dialogs as the list's
        // reports.
        m_page->chartPanel()->printButton()->click();
        const QString path = dir.filePath("grafico.PDF");
        QCOMPARE(m_messages, QStringList{"OK. Relatório gravado no arquivo\r\n" +
                                         QDir::toNativeSeparators(path) + "!"});
        const QString text = pdfFileText(path);
        // Only presence is checked here, not order.
        for (const char *t :
             {"Evolução do Patrimônio", "Período: Jan/2026 a Dez/2026", "Nome do Usuário", "Mês",
              "Patrimônio", "Jan/26", "185.000,50", "Dez/26", "187.200,50"})
            QVERIFY2(text.contains(QString::fromUtf8(t)),
                     qPrintable(QString::fromUtf8(t) + "\n" + text));
    }

    // Each row names a command and the message it must show instead of opening any dialog.
    void commandsRefuseEmptyLists_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        QTest::newRow("asset list CSV") << "page CSV"
                                        << "Nenhum Bem para\r\nsalvar em arquivo CSV!";
        QTest::newRow("asset list print") << "page print"
                                          << "Nenhum Bem para imprimir!";
        QTest::newRow("edit") << "edit"
                              << "Nenhum Bem para Editar!";
        QTest::newRow("replicate") << "replicate"
                                   << "Nenhum Bem para Replicar!";
        QTest::newRow("search CSV without result") << "search CSV"
                                                   << "Nenhum Bem para\r\nsalvar em arquivo CSV!";
        QTest::newRow("search print without result") << "search print"
                                                     << "Nenhum Bem para imprimir!";
        QTest::newRow("categories CSV") << "categories CSV"
                                        << "Nenhuma Categoria para\r\nsalvar em arquivo CSV!";
        QTest::newRow("categories print") << "categories print"
                                          << "Nenhuma Categoria para imprimir!";
        QTest::newRow("categories export") << "categories export"
                                           << "Nenhuma Categoria para Exportar!";
    }
    // Runs one command on an empty list and checks that its message comes alone. None of the file,
    // options or editor dialogs may open, and no asset appears.
    void commandsRefuseEmptyLists()
    {
        QFETCH(QString, command);
        QFETCH(QString, message);
        // The installation's categories exist, so the category commands need their table emptied;
        // no assets are ever added in this test.
        if (command.startsWith("categories"))
            m_dm->tbBensCat().emptyTable();
        bool opened = false;
        // Each watcher only notes that its dialog opened and closes it, so a wrongly opened dialog
        // cannot stall the test.
        m_watchers << testsupport::whenModal<QFileDialog>([&](QFileDialog *d) {
            opened = true;
            d->reject();
        });
        m_watchers << testsupport::whenModal<reports::OptionsDialog>(
            [&](reports::OptionsDialog *o) {
                opened = true;
                o->reject();
            });
        m_watchers << testsupport::whenModal<TFormBensEdit>([&](TFormBensEdit *e) {
            opened = true;
            e->reject();
        });
        press(command);
        QCOMPARE(m_messages, QStringList{message});
        QVERIFY(!opened);
        QCOMPARE(count(&m_dm->tbBens()), 0);
    }

    // An import is refused while assets exist, cancelled in the open dialog, rejected for a
    // changed byte, and left undone after No. Only after Yes does it replace the nine categories
    // with the file's two.
    void categoriesImportReplacesOnlyAfterYes()
    {
        QTemporaryDir dir;
        const QString good = dir.filePath("Novas.KCB"), bad = dir.filePath("Alterado.KCB");
        const QByteArray bytes =
            writeCategoryFile({{1, "Terrenos"}, {20, "Ações"}}, accounts::freshTrailerRandom());
        writeBytes(good, bytes);
        QByteArray tampered = bytes;
        // Swaps one byte between 'a' and 'b', so the tampered byte differs from the original
        // whatever it was.
        tampered[12] = tampered[12] == 'a' ? 'b' : 'a';
        writeBytes(bad, tampered);
        // The installation's category 1, which has to survive every step before Yes.
        const QString unchanged = "NomeCat='Imóveis' AND CodCat=1";

        // Assets name their category by code: refused before any dialog.
        addAsset("Casa", 1, 1000);
        FileDialogSeen seen;
        answerFileDialog(seen, {});
        press("categories import");
        // The file-dialog watcher must not be left to answer the next step's dialog.
        disarm();
        QVERIFY(!seen.shown);
        QCOMPARE(m_messages,
                 QStringList{"Somente é possível importar as Categorias de Bens\r\nse o arquivo "
                             "de Bens estiver vazio.\r\n\r\nComo já existem Bens cadastrados para "
                             "este usuário,\r\num arquivo de Categorias de Bens não pode ser "
                             "importado!"});
        // With no assets left, the import may proceed to its dialog.
        m_dm->tbBens().emptyTable();

        // Cancel in the open dialog.
        m_messages.clear();
        answerFileDialog(seen, {});
        press("categories import");
        QVERIFY(seen.shown);
        QCOMPARE(seen.filters, QStringList{"Quorvila Categorias de Bens (*.KCB *.kcb)"});
        // An open dialog, not a save dialog.
        QVERIFY(!seen.saving);
        QCOMPARE(m_messages, QStringList());
        QCOMPARE(count(&m_dm->tbBensCat(), unchanged), 1);

        // A changed byte fails the file's checks.
        answerFileDialog(seen, bad);
        press("categories import");
        QCOMPARE(m_messages, QStringList{"Erro ao abrir arquivo de Categorias de Bens!\r\nEste "
                                         "não é um arquivo válido!"});
        // A file failing its checks leaves all nine categories as they were.
        QCOMPARE(count(&m_dm->tbBensCat()), 9);

        // The question names the chosen file by its native path.
        const QString question = "Importar Categorias de Bens do arquivo\r\n" +
                                 QDir::toNativeSeparators(good) +
                                 "\r\nimplica substituir as Categorias de Bens atuais!\r\n\r\n"
                                 "Tem certeza que deseja fazer isso?";
        m_messages.clear();
        m_answer = base::MsgButton::No;
        answerFileDialog(seen, good);
        press("categories import");
        QCOMPARE(m_messages, QStringList{question});
        QCOMPARE(count(&m_dm->tbBensCat()), 9);
        QCOMPARE(count(&m_dm->tbBensCat(), unchanged), 1);

        m_messages.clear();
        m_answer = base::MsgButton::Yes;
        answerFileDialog(seen, good);
        press("categories import");
        // After Yes the question comes first, then the success message.
        QCOMPARE(m_messages, (QStringList{question, "Categorias de Bens importadas com sucesso!"}));
        QCOMPARE(count(&m_dm->tbBensCat()), 2);
        QCOMPARE(count(&m_dm->tbBensCat(), "CodCat=1 AND NomeCat='Terrenos'"), 1);
        QCOMPARE(count(&m_dm->tbBensCat(), "CodCat=20 AND NomeCat='Ações'"), 1);
    }

    // ---------------------------------------------------------------- the list's commands

    void editingChangesTheChosenAsset_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("save");
        QTest::newRow("button, saved") << "button" << true;
        QTest::newRow("Enter, saved") << "Enter" << true;
        QTest::newRow("double click, saved") << "double click" << true;
        QTest::newRow("button, cancelled") << "button" << false;
    }
    // Opens the editor for the second asset by button, Return or double click. It changes the
    // description and value, then saves or cancels. Saving changes only that row: 185.000,50 -
    // 32.500,50 + 30.000,00 = 182.500,00.
    void editingChangesTheChosenAsset()
    {
        QFETCH(QString, how);
        QFETCH(bool, save);
        addFixtureAssets();
        QTableView *grid = m_page->grid();
        // Selecting the row moves tbBens' cursor too, as the next line checks.
        grid->selectRow(1);
        QCOMPARE(m_dm->tbBens().asString("Descricao"), "Carro \"novo\"");
        QString title, shownDescr, shownValor, shownCodigo;
        m_watchers << testsupport::whenModal<TFormBensEdit>([&](TFormBensEdit *e) {
            title = e->windowTitle();
            shownDescr = e->EditDescr->text();
            shownValor = e->EditValor->text();
            shownCodigo = e->LabelCodigo->text();
            e->EditDescr->setText("Carro usado");
            e->EditValor->setText("30000,00");
            if (save)
                e->BtOk->click();
            else
                e->findChild<QPushButton *>("BtCancel")->click();
        });
        if (how == "button")
            press("edit");
        else if (how == "Enter")
            QTest::keyClick(grid, Qt::Key_Return);
        else {
            // A widget gets the double click alone: the click before it comes first.
            const QPoint at = grid->visualRect(grid->model()->index(1, 1)).center();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        }
        QCOMPARE(title, "Controle de Bens - Editar/Alterar Bem");
        QCOMPARE(shownDescr, "Carro \"novo\"");
        // The value is shown with or without the thousands point; both forms are accepted.
        QVERIFY2(shownValor.startsWith("32500,5") || shownValor.startsWith("32.500,5"),
                 qPrintable(shownValor));
        QVERIFY2(shownCodigo.contains("000002"), qPrintable(shownCodigo));
        QCOMPARE(m_messages, QStringList());
        QCOMPARE(count(&m_dm->tbBens()), 3);
        // Code and category must stay as they were; only the description and value change.
        QCOMPARE(count(&m_dm->tbBens(), "Codigo=2 AND Descricao='Carro usado' AND "
                                        "VlrAquisicao=3000000 AND CodCat=2"),
                 save ? 1 : 0);
        QCOMPARE(count(&m_dm->tbBens(), "Codigo=2 AND VlrAquisicao=3250050"), save ? 0 : 1);
        QCOMPARE(count(&m_dm->tbBens(), "Codigo=1 AND Descricao='Casa' AND VlrAquisicao=15000000"),
                 1);
        QCOMPARE(m_page->label("LabelSlAtuBens")->text(), save ? "182.500,00 " : "185.000,50 ");
    }

    void replicatingCopiesTheAssetUnderTheNextCode_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("saved") << true;
        QTest::newRow("cancelled") << false;
    }
    // Replicating opens the include form with the current asset's fields copied under the next
    // free code, 000004. Only saving adds the copy; the original keeps its description.
    void replicatingCopiesTheAssetUnderTheNextCode()
    {
        QFETCH(bool, save);
        addFixtureAssets();
        m_page->grid()->selectRow(0);
        QCOMPARE(m_dm->tbBens().asString("Descricao"), "Casa");
        QString title;
        QStringList shown;
        m_watchers << testsupport::whenModal<TFormBensEdit>([&](TFormBensEdit *e) {
            title = e->windowTitle();
            shown = QStringList{e->LabelCodigo->text(), e->EditDescr->text(), e->EditObs->text(),
                                e->EditCat->text(),     e->EditDt->text(),    e->EditValor->text()};
            e->EditDescr->setText("Casa de praia");
            if (save)
                e->BtOk->click();
            else
                e->findChild<QPushButton *>("BtCancel")->click();
        });
        press("replicate");
        QCOMPARE(title, "Controle de Bens - Incluir Novo Bem");
        QCOMPARE(shown, (QStringList{"000004", "Casa", "escritura no cartório", "1", "15/01/2026",
                                     "150.000,00"}));
        QCOMPARE(m_messages, QStringList());
        QCOMPARE(count(&m_dm->tbBens()), save ? 4 : 3);
        QCOMPARE(count(&m_dm->tbBens(), "Codigo=4 AND Descricao='Casa de praia' AND CodCat=1 AND "
                                        "DtAquisicao='2026-01-15' AND VlrAquisicao=15000000 AND "
                                        "Obs='escritura no cartório'"),
                 save ? 1 : 0);
        QCOMPARE(count(&m_dm->tbBens(), "Codigo=1 AND Descricao='Casa'"), 1);
    }

    void locatingMovesToTheTypedCode_data()
    {
        // The first character goes to the grid and opens the find panel; the rest are typed into
        // its edit.
        QTest::addColumn<QString>("keys"); // typed on the list; empty: the menu's command
        QTest::addColumn<int>("end");      // the key that ends the typing
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("message");
        // "000002" finds code 2, and Enter on the keypad works like Return.
        QTest::newRow("code found") << "3" << int(Qt::Key_Return) << "Geladeira" << QString();
        QTest::newRow("leading zeros")
            << "000002" << int(Qt::Key_Enter) << "Carro \"novo\"" << QString();
        // A missing code is reported padded to six digits, and the cursor stays on Casa.
        QTest::newRow("code missing") << "99" << int(Qt::Key_Return) << "Casa"
                                      << "Código '000099' não encontrado!";
        QTest::newRow("nothing typed") << "" << int(Qt::Key_Return) << "Casa"
                                       << "Por favor, digite o Código\r\nque deseja Localizar!";
        QTest::newRow("Escape gives up") << "3" << int(Qt::Key_Escape) << "Casa" << QString();
    }
    // Types a code on the list, ends it with the row's key, and checks the message, the current
    // asset and the grid row that follows it.
    void locatingMovesToTheTypedCode()
    {
        QFETCH(QString, keys);
        QFETCH(int, end);
        QFETCH(QString, current);
        QFETCH(QString, message);
        addFixtureAssets();
        QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
        QTableView *grid = m_page->grid();
        grid->setFocus();
        QCOMPARE(m_dm->tbBens().asString("Descricao"), "Casa");
        auto *panel = child<QFrame>(m_page.get(), "PanelFindBem");
        auto *edit = child<QLineEdit>(m_page.get(), "EditFindBem");
        if (keys.isEmpty()) {
            m_actions.ActionLocalizarBem->trigger();
        } else {
            QTest::keyClicks(grid, keys.left(1));
            QTest::keyClicks(edit, keys.mid(1));
        }
        QVERIFY(panel->isVisible());
        QCOMPARE(edit->text(), keys);
        QTest::keyClick(edit, Qt::Key(end));
        QCOMPARE(m_messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(m_dm->tbBens().asString("Descricao"), current);
        // recNo counts from 1 and grid rows from 0.
        QCOMPARE(grid->currentIndex().row(), m_dm->tbBens().recNo() - 1);
        // Nothing typed keeps the panel open for the code.
        QCOMPARE(panel->isVisible(), keys.isEmpty());
    }

    void searchChoiceMovesTheListToTheAsset_data()
    {
        QTest::addColumn<bool>("choose"); // Enter on the result, else Fechar
        QTest::newRow("Enter chooses") << true;
        QTest::newRow("Fechar keeps the list where it was") << false;
    }
    // A text search finds Geladeira. Enter on the result makes it the current asset and closes the
    // search; Fechar leaves Casa current.
    void searchChoiceMovesTheListToTheAsset()
    {
        QFETCH(bool, choose);
        addFixtureAssets();
        QCOMPARE(m_dm->tbBens().asString("Descricao"), "Casa");
        QString label;
        m_watchers << testsupport::whenModal<TFormBensPesq>([&](TFormBensPesq *p) {
            p->EditTx->setText("gela");
            p->BtPesq->click();
            label = p->LabelNR->text();
            if (choose)
                QTest::keyClick(p->DBGridPesq, Qt::Key_Return);
            else
                p->findChild<QPushButton *>("BtFechar")->click();
        });
        child<QPushButton>(m_page.get(), "BtBensPesq")->click();
        QCOMPARE(label, "Foram encontrados 1 Bens.");
        QCOMPARE(m_dm->tbBens().asString("Descricao"), choose ? "Geladeira" : "Casa");
        // The grid follows the table's cursor only after events are processed, hence QTRY_COMPARE.
        QTRY_COMPARE(m_page->grid()->currentIndex().row(), m_dm->tbBens().recNo() - 1);
    }
};

// Creates the application and runs every private slot of TestAssets, each with its _data rows. The
// moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestAssets)
#include "tst_assets.moc"
