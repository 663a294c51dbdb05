// The report output screens: the options dialog's defaults and choices, the status window's
// lines while a report is laid out, the preview's paging and zoom (and that it paints only the
// page shown), and present() end to end for Cancel, the file and the preview.
#include "fakedocument.h"

#include <reports/banded.h>
#include <reports/optionsdialog.h>
#include <reports/present.h>
#include <reports/previewwindow.h>
#include <reports/statuswindow.h>

#include <base/mensagem.h>
#include <testsupport/modaldriver.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using reports::Destination;
using reports::OptionsDialog;
using reports::PreviewWindow;
using reports::StatusWindow;
using testsupport::FakeDocument;

namespace {

// Looks up a descendant of `w` by object name and type T; when none matches it logs the missing
// name as a warning and returns null, so the log shows which widget a failing check was after.
template <class T = QWidget> T *child(QWidget *w, const char *name)
{
    auto *c = w->findChild<T *>(name);
    if (!c)
        qWarning("no %s", name);
    return c;
}

// Scans every top-level widget and returns the first StatusWindow that is currently visible, or
// null when none shows; the tests use null to check that the status window has closed.
StatusWindow *visibleStatusWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *s = qobject_cast<StatusWindow *>(w); s && s->isVisible())
            return s;
    return nullptr;
}

// Runs the external pdfinfo tool on the file and waits up to 30 seconds for it. The result is -1
// when the tool does not start, does not finish, or prints no "Pages:" line.
int pdfPageCount(const QString &pdf)
{
    QProcess p;
    p.start("pdfinfo", {pdf});
    p.waitForFinished(30000);
    // For a line "Pages:          3", mid(6) drops the label, trimming leaves "3", and toInt gives
    // 3.
    for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// The colour at the middle of the page's marker square, as the page widget shows it.
QRgb markerShown(reports::PageView *view)
{
    // Widget pixels per PDF point. For example, a 500-pixel-wide view of a 600-point page gives
    // about 0.833.
    const qreal scale = view->width() / view->pageSizePoints().width();
    // The marker's centre in page points is scaled into the widget's logical pixels.
    const QPoint at = (FakeDocument::kMarker.center() * scale).toPoint();
    // grab() returns an image in device pixels, so the logical point is scaled by the device pixel
    // ratio: at ratio 2, (100, 50) is read at (200, 100).
    return view->grab().toImage().pixel(at * view->devicePixelRatioF());
}

// A preview window on the screen over a fake document.
struct ShownPreview
{
    // Members are built in declaration order, so doc and printer exist before the window that is
    // given them. The constructor shows the window and records whether it became exposed in time.
    // It then looks up the page widget by name, which stays null if that name is missing.
    explicit ShownPreview(int pages) : doc(pages), window(doc, printer, {})
    {
        window.show();
        exposed = QTest::qWaitForWindowExposed(&window);
        view = window.findChild<reports::PageView *>("PageView");
    }
    FakeDocument doc;
    QPrinter printer;
    // Declared after doc and printer because its constructor takes both.
    PreviewWindow window;
    reports::PageView *view = nullptr;
    // Each preview test checks this first, since pixel grabs and sizes mean nothing on a window
    // that was never exposed.
    bool exposed = false;
};

} // namespace

// A Qt Test object: each private slot is a test, run between init() and cleanup(), and
// optionsChoices takes its rows from optionsChoices_data.
class ReportsTest : public QObject
{
    Q_OBJECT
    std::optional<testsupport::ModalWaits> m_modals; // the running test's dialog waits
private slots:
    void init();
    void cleanup();

    void optionsDefaults();
    void optionsChoices_data();
    void optionsChoices();
    void statusLines();
    void statusWhileGenerating();
    void generatorErrorClosesStatus();
    void cancelProducesNothing();
    void fileDestinationWritesPdf();
    void fileDialogCancelledWritesNothing();
    void previewOpensAtFirstPage();
    void previewPaging();
    void previewZoom();
    void previewPrints();
    void previewPrintFailureIsShown();
    void previewShowsFirstPageWhileLayingOut();

private:
    // Texts passed to the message responder by the tests that install one; cleared in cleanup() so
    // no test sees another's messages.
    QStringList m_messages;
};

void ReportsTest::init()
{
    // A fresh set of dialog waits for each test, so a wait left by one test cannot answer a dialog
    // in the next.
    m_modals.emplace();
}

void ReportsTest::cleanup()
{
    // The responder is dropped before the list is cleared, because the installed lambdas capture
    // `this` and append to m_messages.
    base::setMensagemResponder({});
    m_messages.clear();
    m_modals.reset(); // fails the test for a dialog that never came
}

void ReportsTest::optionsDefaults()
{
    QPrinter printer;
    // The dialog is built but never shown, so these checks read only its initial state.
    OptionsDialog d(printer);
    QCOMPARE(d.windowTitle(), QString("Opções de Impressão"));
    QVERIFY(child<QRadioButton>(&d, "RadioPreview")->isChecked());
    QCOMPARE(child<QSpinBox>(&d, "EditCopias")->value(), 1);
    QVERIFY(!child<QCheckBox>(&d, "CheckCollate")->isChecked());
    QVERIFY(!child<QCheckBox>(&d, "CheckDuplex")->isChecked());
    auto *format = child<QComboBox>(&d, "ComboFileFormat");
    QCOMPARE(format->currentText(), QString("Adobe Acrobat (PDF)"));
    QCOMPARE(format->currentData().toString(), QString("*.PDF"));
    // The format combo starts disabled because preview, not file, is the default choice;
    // optionsChoices checks that it is enabled only for the file destination.
    QVERIFY(!format->isEnabled());
    QCOMPARE(child<QPushButton>(&d, "BtOk")->text(), QString("OK"));
    QCOMPARE(child<QPushButton>(&d, "BtCancel")->text(), QString("Cancelar"));
    QVERIFY(child<QPushButton>(&d, "BtSetup"));
    // Each field has its caption as buddy or an accessible name.
    bool copiesCaptioned = false;
    // A label counts as the caption of the copies field only if its buddy is that spin box; one
    // such label is enough.
    for (QLabel *l : d.findChildren<QLabel *>())
        copiesCaptioned = copiesCaptioned || l->buddy() == child<QSpinBox>(&d, "EditCopias");
    QVERIFY(copiesCaptioned);
    QVERIFY(!format->accessibleName().isEmpty());
}

void ReportsTest::optionsChoices_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<bool>("duplex");
    QTest::addColumn<Destination>("destination");
    // Each row picks a destination radio, a copy count and the two checkboxes, and names the
    // Destination that options() must then report.
    QTest::newRow("printer, three collated copies")
        << "RadioPrinter" << 3 << true << false << Destination::Printer;
    QTest::newRow("file") << "RadioFile" << 1 << false << false << Destination::File;
    QTest::newRow("preview, both sides")
        << "RadioPreview" << 2 << false << true << Destination::Preview;
}

void ReportsTest::optionsChoices()
{
    QFETCH(QString, radio);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(bool, duplex);
    QFETCH(Destination, destination);
    QPrinter printer;
    OptionsDialog d(printer);
    // exec() blocks, so the dialog is driven from a callback that atNextDialog runs once the
    // dialog is up. The callback sets every choice, checks the format combo and presses OK.
    testsupport::atNextDialog([&](QWidget *w) {
        child<QRadioButton>(w, qPrintable(radio))->click();
        child<QSpinBox>(w, "EditCopias")->setValue(copies);
        child<QCheckBox>(w, "CheckCollate")->setChecked(collate);
        child<QCheckBox>(w, "CheckDuplex")->setChecked(duplex);
        QCOMPARE(child<QComboBox>(w, "ComboFileFormat")->isEnabled(),
                 destination == Destination::File);
        child<QPushButton>(w, "BtOk")->click();
    });
    // Accepted only if the callback's OK click got through; options() is read after exec()
    // returns.
    QCOMPARE(d.exec(), int(QDialog::Accepted));
    const reports::OutputOptions o = d.options();
    QCOMPARE(o.destination, destination);
    QCOMPARE(o.copies, copies);
    QCOMPARE(o.collate, collate);
    QCOMPARE(o.duplex, duplex);
}

void ReportsTest::statusLines()
{
    StatusWindow s;
    QCOMPARE(s.windowTitle(), QString("Status do Relatório"));
    // Showing a processing line also makes the window visible, without a separate show().
    s.showProcessing(7);
    QCOMPARE(s.statusText(), QString("Processando página 7"));
    QVERIFY(s.isVisible());
    s.showPrinting(12);
    QCOMPARE(s.statusText(), QString("Imprimindo página 12"));
}

void ReportsTest::statusWhileGenerating()
{
    QStringList seen;
    // The options dialog is cancelled, yet the expected list below still holds both generator
    // lines, each taken while the status window was visible.
    testsupport::atNextDialog([](QWidget *w) { child<QPushButton>(w, "BtCancel")->click(); });
    reports::present(
        [&](const reports::Progress &progress) {
            for (int page = 1; page <= 2; ++page) {
                // Each progress call must bring the status window up with that page's line before
                // control returns here, so the window is inspected right after it.
                progress(page);
                StatusWindow *s = visibleStatusWindow();
                seen << (s ? s->windowTitle() + ": " + s->statusText() : "no window");
            }
            return std::make_unique<FakeDocument>(2);
        },
        nullptr);
    QCOMPARE(seen, (QStringList{"Status do Relatório: Processando página 1",
                                "Status do Relatório: Processando página 2"}));
    // After present() returns, the status window is gone.
    QVERIFY(!visibleStatusWindow());
}

void ReportsTest::generatorErrorClosesStatus()
{
    bool threw = false;
    try {
        reports::present(
            [](const reports::Progress &progress) -> std::unique_ptr<reports::Document> {
                progress(1);
                throw std::runtime_error("sem dados");
            },
            nullptr);
    } catch (const std::runtime_error &e) {
        // Only the generator's own exception counts, so a different runtime_error from inside
        // present() still fails the test.
        threw = QString(e.what()) == "sem dados";
    }
    QVERIFY(threw);
    // The status window must be closed, and no modal widget may be left active, even when the
    // generator throws.
    QVERIFY(!visibleStatusWindow());
    QVERIFY(!QApplication::activeModalWidget());
}

// Cancel in the options dialog: no preview, no file dialog, no message.
void ReportsTest::cancelProducesNothing()
{
    // Records every message and answers OK, so no real message box blocks the test.
    base::setMensagemResponder([this](const QString &text, int) {
        m_messages << text;
        return base::MsgButton::Ok;
    });
    testsupport::atNextDialog([](QWidget *w) {
        QCOMPARE(w->windowTitle(), QString("Opções de Impressão"));
        // File is chosen before Cancel, to show that Cancel wins over any destination already
        // picked.
        child<QRadioButton>(w, "RadioFile")->click();
        child<QPushButton>(w, "BtCancel")->click();
    });
    bool produced = false;
    // Each whenModal returns the timer that watches for a modal of that type. If one appeared, the
    // handler marks it and closes it so the test does not hang.
    QTimer *fileDialog = testsupport::whenModal<QFileDialog>([&](QFileDialog *d) {
        produced = true;
        d->close();
    });
    QTimer *preview = testsupport::whenModal<PreviewWindow>([&](PreviewWindow *w) {
        produced = true;
        w->close();
    });
    reports::present([](const reports::Progress &) { return std::make_unique<FakeDocument>(3); },
                     nullptr);
    // present() returns once the user is done with what it showed: a file dialog or preview it
    // had opened would have come up, modal, before this line.
    QVERIFY(!produced);
    // Besides the flag, no file dialog or preview may still be visible; on failure the widget's
    // class name is printed.
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible() ||
                     (!qobject_cast<QFileDialog *>(w) && !qobject_cast<PreviewWindow *>(w)),
                 qPrintable(w->metaObject()->className()));
    delete fileDialog; // neither is part of the path: stop waiting for them
    delete preview;
    QVERIFY(m_messages.isEmpty());
}

void ReportsTest::fileDestinationWritesPdf()
{
    QTemporaryDir dir;
    // The typed name has no extension, and the written file is expected at this path plus ".PDF".
    const QString typed = dir.filePath("balancete"); // no extension: the dialog adds .PDF
    base::setMensagemResponder([this](const QString &text, int) {
        m_messages << text;
        return base::MsgButton::Ok;
    });
    QStringList filters;
    QString suffix;
    testsupport::atNextDialog([](QWidget *w) {
        child<QRadioButton>(w, "RadioFile")->click();
        child<QPushButton>(w, "BtOk")->click();
    });
    bool overwritePrompt = false;
    bool saving = false;
    // Records the dialog's filters, default suffix, overwrite setting and mode while it is open,
    // then picks the typed name and accepts.
    testsupport::whenModal<QFileDialog>([&](QFileDialog *fd) {
        filters = fd->nameFilters();
        suffix = fd->defaultSuffix();
        overwritePrompt = !fd->testOption(QFileDialog::DontConfirmOverwrite);
        saving = fd->acceptMode() == QFileDialog::AcceptSave;
        fd->selectFile(typed);
        static_cast<QDialog *>(fd)->accept();
    });
    reports::present([](const reports::Progress &) { return std::make_unique<FakeDocument>(3); },
                     nullptr);
    // One filter is offered, listing both the upper- and lower-case extension.
    QCOMPARE(filters, QStringList{"Adobe Acrobat (PDF) (*.PDF *.pdf)"});
    QCOMPARE(suffix, QString("PDF"));
    QVERIFY(overwritePrompt);
    QVERIFY(saving);
    const QString written = typed + ".PDF";
    // The written file has the fake document's three pages.
    QCOMPARE(pdfPageCount(written), 3);
    // Exactly one message is shown, the saved-file text for that path, and it shows the path with
    // native separators.
    QCOMPARE(m_messages, QStringList{reports::pdfSavedText(written)});
    QVERIFY(m_messages.first().contains(QDir::toNativeSeparators(written)));
}

void ReportsTest::fileDialogCancelledWritesNothing()
{
    QTemporaryDir dir;
    base::setMensagemResponder([this](const QString &text, int) {
        m_messages << text;
        return base::MsgButton::Ok;
    });
    testsupport::atNextDialog([](QWidget *w) {
        child<QRadioButton>(w, "RadioFile")->click();
        child<QPushButton>(w, "BtOk")->click();
    });
    testsupport::whenModal<QFileDialog>([&](QFileDialog *fd) {
        // The temporary directory and a name in it are set before rejecting, so if the rejected
        // choice were used anyway the file would land in `dir` and the emptiness check would catch
        // it.
        fd->setDirectory(dir.path());
        fd->selectFile(dir.filePath("nada"));
        fd->reject();
    });
    reports::present([](const reports::Progress &) { return std::make_unique<FakeDocument>(1); },
                     nullptr);
    QVERIFY(m_messages.isEmpty());
    // Nothing at all appears in the directory, not even an empty file.
    QVERIFY(QDir(dir.path()).isEmpty());
}

void ReportsTest::previewOpensAtFirstPage()
{
    ShownPreview p(200);
    QVERIFY(p.exposed);
    QCOMPARE(p.window.windowTitle(), QString("Quorvila :: Relatórios"));
    QCOMPARE(p.window.size(), QSize(750, 534));
    // The preview opens on page 1 at 85 percent, with the page count in the counter label.
    QCOMPARE(p.window.currentPage(), 1);
    QCOMPARE(p.window.zoomPercent(), 85);
    QCOMPARE(child<QLabel>(&p.window, "LabelZoom")->text(), QString("85%"));
    QCOMPARE(child<QLabel>(&p.window, "LabelPageCount")->text(), QString("de 200"));
    QCOMPARE(markerShown(p.view), FakeDocument::markerColor(0).rgb());
    // A long report costs only the page on the screen.
    QCOMPARE(p.doc.painted, (std::set<int>{0}));
    // The view is sized from the page width, scaled by pixels per point and the 85 percent zoom.
    // For example, a 600-point page at 1.25 pixels per point gives 600 × 1.25 × 0.85 = 637.5, and
    // qRound makes that 638.
    QCOMPARE(p.view->width(), qRound(p.doc.pageLayout().fullRect(QPageLayout::Point).width() *
                                     p.view->pixelsPerPoint() * 0.85));
    // On page 1, both backward buttons are disabled.
    QVERIFY(!child<QToolButton>(&p.window, "BtPrior")->isEnabled());
    QVERIFY(!child<QToolButton>(&p.window, "BtFirst")->isEnabled());
}

void ReportsTest::previewPaging()
{
    ShownPreview p(5);
    QVERIFY(p.exposed);
    auto *pageEdit = child<QSpinBox>(&p.window, "EditPage");
    const struct
    {
        const char *button;
        int page;
    } steps[] = {{"BtNext", 2}, {"BtLast", 5}, {"BtNext", 5}, {"BtPrior", 4}, {"BtFirst", 1}};
    for (const auto &step : steps) {
        auto *b = child<QToolButton>(&p.window, step.button);
        if (b->isEnabled())
            b->click();
        QCOMPARE(p.window.currentPage(), step.page);
        QCOMPARE(pageEdit->value(), step.page);
        // Page numbers are 1-based, and the marker colours are indexed from 0.
        QCOMPARE(markerShown(p.view), FakeDocument::markerColor(step.page - 1).rgb());
    }
    // Setting the page spin box moves the window too: page 3 shows the marker of index 2.
    pageEdit->setValue(3);
    QCOMPARE(p.window.currentPage(), 3);
    QCOMPARE(markerShown(p.view), FakeDocument::markerColor(2).rgb());
    // Each of the five pages has been shown once, so each has been painted. The set counts repeat
    // visits only once.
    QCOMPARE(p.doc.painted, (std::set<int>{0, 1, 2, 3, 4}));
    QVERIFY(child<QToolButton>(&p.window, "BtNext")->isEnabled());
}

void ReportsTest::previewZoom()
{
    ShownPreview p(2);
    QVERIFY(p.exposed);
    const int at85 = p.view->width();
    child<QToolButton>(&p.window, "BtZoomIn")->click();
    // One step in from 85 percent reaches 100.
    QCOMPARE(p.window.zoomPercent(), 100);
    QCOMPARE(child<QLabel>(&p.window, "LabelZoom")->text(), QString("100%"));
    QVERIFY(p.view->width() > at85);
    child<QToolButton>(&p.window, "BtZoomOut")->click();
    child<QToolButton>(&p.window, "BtZoomOut")->click();
    // Two steps down from 100 reach 75.
    QCOMPARE(p.window.zoomPercent(), 75);
    // Twenty more steps stop at the 10 percent floor instead of going below it.
    for (int i = 0; i < 20; ++i)
        p.window.zoomOut();
    QCOMPARE(p.window.zoomPercent(), 10);
    child<QToolButton>(&p.window, "BtFitWidth")->click();
    auto *scroll = child<QWidget>(&p.window, "ScrollPage");
    // Fit width makes the page no wider than the scroll area, and at most 40 pixels narrower.
    QVERIFY2(p.view->width() <= scroll->width() && p.view->width() > scroll->width() - 40,
             qPrintable(QString("%1 in %2").arg(p.view->width()).arg(scroll->width())));
    QCOMPARE(markerShown(p.view), FakeDocument::markerColor(0).rgb());
}

void ReportsTest::previewPrints()
{
    QTemporaryDir dir;
    ShownPreview p(4);
    QVERIFY(p.exposed);
    // Printing goes to a PDF file in the temporary directory, so no physical printer is needed.
    p.printer.setOutputFormat(QPrinter::PdfFormat);
    p.printer.setOutputFileName(dir.filePath("impresso.pdf"));
    child<QPushButton>(&p.window, "BtPrint")->click();
    // All four pages are printed, and the printer carries the report's document name.
    QCOMPARE(pdfPageCount(dir.filePath("impresso.pdf")), 4);
    QCOMPARE(p.printer.docName(), QString("Relatório Quorvila"));
    // The preview stays open after printing; only Close hides it.
    QVERIFY(p.window.isVisible());
    child<QPushButton>(&p.window, "BtClose")->click();
    QVERIFY(!p.window.isVisible());
}

// A print that cannot start reaches the user as a message; the preview stays open.
void ReportsTest::previewPrintFailureIsShown()
{
    base::setMensagemResponder([this](const QString &text, int) {
        m_messages << text;
        return base::MsgButton::Ok;
    });
    ShownPreview p(2);
    QVERIFY(p.exposed);
    // With no printer name and no output file, printing cannot start. Exactly one message must
    // report it, and the window stays open.
    p.printer.setPrinterName(QString());
    p.printer.setOutputFileName(QString());
    child<QPushButton>(&p.window, "BtPrint")->click();
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.first().startsWith("Nenhuma impressora"), qPrintable(m_messages.first()));
    QVERIFY(p.window.isVisible());
}

// A long report opens on its first page before the rest is laid out; the rest is laid out while
// the window answers, and the counter shows the count once it is known.
void ReportsTest::previewShowsFirstPageWhileLayingOut()
{
    constexpr int kLines = 150000;
    reports::BandedReport r;
    r.header.title = "Relatório Longo";
    r.columns = {{"Linha", 0, 200}};
    auto made = std::make_shared<int>(0);
    // Each call appends up to 500 one-cell bands and returns true while lines remain, so 150000
    // lines take 300 calls. The counter lives in a shared_ptr so that every copy of the callback
    // advances the same count.
    r.more = [made](std::vector<reports::Band> &out) {
        for (int i = 0; i < 500 && *made < kLines; ++i) {
            reports::Band b;
            b.cells = {{0, 200, QString("Linha %1").arg(++*made)}};
            out.push_back(b);
        }
        return *made < kLines;
    };
    // Only the first part of the report is laid out, so the document starts incomplete.
    const auto doc = reports::layOutFirst(std::move(r), 0);
    QVERIFY(!doc->isComplete());
    QPrinter printer;
    PreviewWindow window(*doc, printer, {});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Waits until the window has recorded how many pages existed when it was first shown.
    QTRY_VERIFY(window.pagesLaidOutWhenFirstShown() > 0);
    auto *count = child<QLabel>(&window, "LabelPageCount");
    // The layout may already have finished by now; the placeholder count and the enabled Next
    // button are checked only while it is still running.
    if (!window.layoutDone()) {
        QCOMPARE(count->text(), QString("de ..."));
        QVERIFY(child<QToolButton>(&window, "BtNext")->isEnabled());
    }
    // Paging works while the layout goes on, also to a page not laid out yet.
    QTest::mouseClick(child<QToolButton>(&window, "BtNext"), Qt::LeftButton);
    QCOMPARE(window.currentPage(), 2);
    // Page 400 may not be laid out yet; going there must still succeed.
    window.goToPage(400);
    QCOMPARE(window.currentPage(), 400);
    QTRY_VERIFY_WITH_TIMEOUT(window.layoutDone(), 60000);
    const int pages = doc->pageCount();
    // Lines per page are taken from the second page's line range. With 50 per page, (150000 + 49)
    // / 50 = 3000 pages.
    const int perPage = reports::pageRanges(*doc)[1].second - reports::pageRanges(*doc)[1].first;
    QCOMPARE(pages, (kLines + perPage - 1) / perPage);
    // When first shown, fewer than a tenth of the final pages were laid out.
    QVERIFY2(window.pagesLaidOutWhenFirstShown() < pages / 10,
             qPrintable(QString::number(window.pagesLaidOutWhenFirstShown())));
    QCOMPARE(count->text(), QString("de %1").arg(pages));
    QTest::mouseClick(child<QToolButton>(&window, "BtLast"), Qt::LeftButton);
    QCOMPARE(window.currentPage(), pages);
    // On the last page, Next is disabled.
    QVERIFY(!child<QToolButton>(&window, "BtNext")->isEnabled());
}

QTEST_MAIN(ReportsTest)
#include "tst_reports.moc"
