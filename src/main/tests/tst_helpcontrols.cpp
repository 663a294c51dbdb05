// Every help button and help command of the program, driven as a user does: each opens the help
// viewer on its own page of the information base (one row per control, with the way to reach
// it: a command of the main window, a button of the screen it opens, a page of that screen); and
// F1, pressed in each kind of window, opens the page of the window, tab or field with the focus.
#include <app/Quorvila.h>
#include <base/dates.h>
#include <base/mensagem.h>
#include <base/platformbox.h>
#include <data/UDM.h>
#include <help/UHelp.h>
#include <help/infocodes.h>
#include <help/tests/pagetree.h>
#include <main/UMain.h>
#include <main/tests/screenroute.h>
#include <testsupport/fixedtoday.h>
#include <testsupport/modaldriver.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using testsupport::actIn;
using testsupport::atNextDialog;
using testsupport::press;
using testsupport::Route;

namespace {

struct HelpControl
{
    const char *control = nullptr; // a main window command or button, or a button of a screen
    int code = 0;
    const char *opener = nullptr; // the main window command that opens the screen
    const char *inner = nullptr;  // the button of that screen that opens the editor holding it
    int page = -1;                // the screen's page to show first
    bool findPanelOpen = false;   // the entries' find panel is up when the control is pressed
};

// F1 pressed in a screen: the widget it is pressed in (null: the screen's focus), the page that
// must come up, the main window command that shows the right page first (none: the home page),
// and the route to the screen.
struct HelpKeyCase
{
    const char *focus = nullptr;
    int code = 0;
    const char *mainPage = nullptr;
    Route route;
};

} // namespace

Q_DECLARE_METATYPE(HelpControl)
Q_DECLARE_METATYPE(HelpKeyCase)

class HelpControlsTest : public QObject
{
    Q_OBJECT
    std::optional<testsupport::FixedToday> m_today;  // the day the running test fixed
    std::optional<testsupport::ModalWaits> m_modals; // the running test's dialog waits

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init() { m_modals.emplace(); }
    void cleanup() { m_modals.reset(); } // fails the test for a dialog that never came
    void opensItsPage_data();
    void opensItsPage();
    void f1OpensThePageOfTheFocus_data();
    void f1OpensThePageOfTheFocus();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<app::Quorvila> m_q;
};

void HelpControlsTest::initTestCase()
{
    testsupport::ModalWaits modals;
    m_today.emplace(QDate(2026, 12, 10));
    m_dir = std::make_unique<QTemporaryDir>();
    const QString dados = m_dir->path() + "/Dados";
    QDir().mkpath(dados);
    QList<testsupport::PageSpec> pages;
    for (int code : help::requiredCodes())
        if (code != 1101) // among the panel pages already
            pages << testsupport::pageSpec(code, 4, QString("Página %1").arg(code));
    testsupport::buildFixtureBase(dados + "/TbInfo.DB", m_dir->path() + "/content", pages);
    base::setMensagemResponder([](const QString &, int) { return base::MsgButton::Ok; });
    base::setPlatformBoxResponder([](const QString &, bool) {});
    m_q = std::make_unique<app::Quorvila>(app::StartupOptions{dados, false});
    atNextDialog([](QWidget *d) { d->findChild<QAbstractButton *>("BtOk")->click(); });
    QVERIFY(m_q->start());
    QTRY_VERIFY_WITH_TIMEOUT(m_q->ready(), 10000);
}

void HelpControlsTest::cleanupTestCase()
{
    m_today.reset();
    m_q.reset();
    base::setMensagemResponder(nullptr);
    base::setPlatformBoxResponder(nullptr);
}

void HelpControlsTest::opensItsPage_data()
{
    QTest::addColumn<HelpControl>("c");
    const auto row = [](const char *name, HelpControl c) {
        QTest::newRow(name) << c;
    };
    row("Funcionalidades do Sistema", {"ActionFuncionalidades", 2003});
    row("Propósito", {"ActionProposito", 2001});
    row("Conhecendo o Quorvila", {"ActionHelpConhecendo", 2007});
    row("Como Iniciar o Controle Financeiro", {"ActionHelpComoIniciaroUso", 2004});
    row("O Controle de Bens", {"ActionOqueeControleDeBens", 2002});
    row("finance tab", {"BtFinHelp", 2038, nullptr, nullptr, -1, true});
    row("entry editor", {"BtHelp", 2033, "ActionIncluirFin"});
    row("chart of accounts", {"BtFinHelp", 2031, "ActionPlanoCta"});
    row("account editor", {"BtHelp", 2032, "ActionPlanoCta", "BtNovo"});
    row("standard histories", {"BtFinHelp", 2036, "ActionHsto"});
    row("budget", {"BtFinHelp", 2046, "ActionOrcamento"});
    row("history editor", {"BtHelp", 2037, "ActionHsto", "BtNovo"});
    row("preferences", {"BtHelp", 2073, "ActionPreferencias"});
    row("preferences, third page", {"BtHelp", 2074, "ActionPreferencias", nullptr, 2});
    row("calculators, loans", {"BtHelpEmpr", 2061, "ActionMatFin", nullptr, 0});
    row("calculators, savings", {"BtHelpPoupar", 2062, "ActionMatFin", nullptr, 1});
    row("calculators, basic", {"BtHelpCalc", 2063, "ActionMatFin", nullptr, 2});
}

void HelpControlsTest::opensItsPage()
{
    QFETCH(HelpControl, c);
    help::TFormHelp *viewer = m_q->helpViewer();
    viewer->hide();
    QVERIFY(m_q->dm()->tbInfo().locate("Codigo", 1000));
    bool pressed = false;
    QString heard;
    auto *main = m_q->mainWindow();
    auto *findPanel = main->findChild<QWidget *>("PanelFindFin");
    if (c.findPanelOpen) {
        main->ActionLocalizarFin->trigger();
        QVERIFY(findPanel->isVisible());
    }
    const bool opened = actIn(main, {c.opener, c.inner, c.page},
                              [&](QWidget *screen) { pressed = press(screen, c.control, &heard); });
    QVERIFY(opened);
    QVERIFY2(pressed, c.control);
    // A help button, whatever sign or picture it shows, is "Ajuda" to a screen reader.
    if (!QByteArray(c.control).startsWith("Action"))
        QCOMPARE(heard, QString("Ajuda"));
    QVERIFY(viewer->isVisible());
    QCOMPARE(viewer->shownCode(), qint64(c.code));
    QCOMPARE(m_q->dm()->tbInfo().asInt("Codigo"), qint64(c.code));
    QCOMPARE(viewer->DBText1->text(), QString("Página %1").arg(c.code));
    QVERIFY(!findPanel->isVisible()); // the help is not shown under a find panel
}

void HelpControlsTest::f1OpensThePageOfTheFocus_data()
{
    QTest::addColumn<HelpKeyCase>("c");
    const auto row = [](const char *name, HelpKeyCase c) {
        QTest::newRow(name) << c;
    };
    row("home page", {"TabHome", 2007, nullptr, {}});
    row("entries page", {"DBGridFin", 2038, "ActionIrParaFin", {}});
    row("assets page", {"DBGridBens", 2025, "ActionIrParaBens", {}});
    row("entry editor", {"EditValor", 2033, nullptr, {"ActionIncluirFin"}});
    row("entry editor, history field", {"EditHsto", 2036, nullptr, {"ActionIncluirFin"}});
    row("entry search", {nullptr, 2035, "ActionIrParaFin", {"BtPesquisar"}});
    row("upcoming entries", {nullptr, 2034, "ActionIrParaFin", {"BtProximos"}});
    row("repeating an entry", {nullptr, 2039, "ActionIrParaFin", {"ActionRepetirFin"}});
    row("chart of accounts", {"DBGridCta", 2031, nullptr, {"ActionPlanoCta"}});
    row("account editor", {"EditDescr", 2032, nullptr, {"ActionPlanoCta", "BtNovo"}});
    row("standard histories", {"DBGrid1", 2036, nullptr, {"ActionHsto"}});
    row("history editor", {"EditDescr", 2037, nullptr, {"ActionHsto", "BtNovo"}});
    row("trial balance tab", {nullptr, 2041, nullptr, {"ActionBalancete", nullptr, 0}});
    row("year map tab", {nullptr, 2042, nullptr, {"ActionBalancete", nullptr, 1}});
    row("budget", {nullptr, 2046, nullptr, {"ActionOrcamento"}});
    row("asset editor", {nullptr, 2022, "ActionIrParaBens", {"ActionIncluirBem"}});
    row("asset search", {nullptr, 2023, "ActionIrParaBens", {"BtBensPesq"}});
    row("asset categories", {nullptr, 2020, "ActionIrParaBens", {"ActionCategorias"}});
    row("category editor", {nullptr, 2021, "ActionIrParaBens", {"ActionCategorias", "BtNovo"}});
    row("OFX import", {nullptr, 2051, nullptr, {"ActionImportarOFX"}});
    row("user administration", {nullptr, 2071, nullptr, {"ActionUserMng"}});
    row("user editor", {nullptr, 2072, nullptr, {"ActionUserMng", "BtNovo"}});
    row("preferences", {nullptr, 2073, nullptr, {"ActionPreferencias", nullptr, 1}});
    row("preferences, backup tab", {nullptr, 2074, nullptr, {"ActionPreferencias", nullptr, 2}});
    row("calculators, loans", {nullptr, 2061, nullptr, {"ActionMatFin", nullptr, 0}});
    row("calculators, savings", {nullptr, 2062, nullptr, {"ActionMatFin", nullptr, 1}});
    row("calculators, basic", {nullptr, 2063, nullptr, {"ActionMatFin", nullptr, 2}});
    row("Bible reader", {nullptr, 2008, nullptr, {"ActionEducFin"}});
}

void HelpControlsTest::f1OpensThePageOfTheFocus()
{
    QFETCH(HelpKeyCase, c);
    help::TFormHelp *viewer = m_q->helpViewer();
    viewer->hide();
    QVERIFY(m_q->dm()->tbInfo().locate("Codigo", 1000));
    auto *main = m_q->mainWindow();
    if (c.mainPage)
        QVERIFY(press(main, c.mainPage));
    else
        main->findChild<QTabWidget *>("PageControl1")->setCurrentIndex(0); // the home page
    QString pressedIn;
    const bool opened = actIn(main, c.route, [&](QWidget *screen) {
        QWidget *target = c.focus ? screen->findChild<QWidget *>(c.focus) : screen->focusWidget();
        if (!target)
            target = screen;
        pressedIn = target->objectName();
        QTest::keyClick(target, Qt::Key_F1);
    });
    QVERIFY(opened);
    QVERIFY2(viewer->isVisible(), qPrintable("F1 in " + pressedIn));
    QCOMPARE(viewer->shownCode(), qint64(c.code));
    QCOMPARE(viewer->DBText1->text(), QString("Página %1").arg(c.code));
}

QTEST_MAIN(HelpControlsTest)
#include "tst_helpcontrols.moc"
