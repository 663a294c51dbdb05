/*
 * The program's main window. It builds the actions, the menus, the left column of buttons and
 * reflection, three tab pages, the period button and the verse panel, and anchors them so that a
 * larger window gives its extra room to the pages. setDataModule must come before signing in: it
 * makes the account and history views and hands one base::MainActions, filled with the window's
 * actions and steps, to each folder's setupMainActions; the assets folder's call sets m_assets.
 * InicializarUsuario then ends any previous session, reopens the chosen user's files, starts an
 * entries::Session and restores the user's period, balances and caption. endSession undoes this on
 * sign-out and in the destructor.
 */
#include "UMain.h"

#include "helpactions.h"
#include "infopanels.h"

#include <accounts/UCtaView.h>
#include <accounts/UHstoView.h>
#include <accounts/mainactions.h>
#include <assets/assetspage.h>
#include <assets/mainactions.h>
#include <base/anchors.h>
#include <base/application.h>
#include <base/dates.h>
#include <base/format.h>
#include <base/helptag.h>
#include <base/mainactions.h>
#include <base/mensagem.h>
#include <base/waitcursor.h>
#include <base/windowplaces.h>
#include <budget/mainactions.h>
#include <calc/mainactions.h>
#include <data/UDM.h>
#include <entries/UData.h>
#include <entries/entrygrid.h>
#include <entries/entrylistcommands.h>
#include <entries/entrylistfigures.h>
#include <entries/mainactions.h>
#include <entries/period.h>
#include <entries/periodfilter.h>
#include <entries/searchactions.h>
#include <entries/session.h>
#include <help/UAbout.h>
#include <ledger/mainactions.h>
#include <ofx/mainactions.h>
#include <users/mainactions.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace main_ui {

// The base of the window title. setSignedInCaption adds the user's code and name after it, and
// clearSignedInCaption puts it back alone.
static const char *const kTitle = "Quorvila :: Finanças Pessoais";

// ---------------------------------------------------------------- construction

TFormMainQuorvila_Zx3307::TFormMainQuorvila_Zx3307(QWidget *parent) : QMainWindow(parent)
{
    setObjectName("TFormMainQuorvila_Zx3307");
    setWindowTitle(kTitle);
    // F1 where no page of the window has its own help (the home page, the left column): the
    // program's introduction.
    base::setHelpCode(this, 2007);
    // Made first because the left column and the verse frame fill themselves through it. Its
    // callback, hideFindPanels, dereferences m_entryList, which createFinPage sets further down.
    m_panels = std::make_unique<InfoPanels>([this] { hideFindPanels(); });
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The actions must exist before the menus, the left column and the entry page, because all of
    // them take the action pointers.
    createActions();
    createMenus();

    auto *central = new QWidget;
    central->setObjectName("ClientArea");
    // Laid out for 774 × 554, its least size; a larger window gives the room to the pages and
    // the verse's picture, the left column keeping its size (base/anchors.h).
    central->setMinimumSize(774, 554);
    setCentralWidget(central);
    QWidget *left = createLeftColumn();
    left->setParent(central);
    // A fixed place in the 774 × 554 layout. The pages start two pixels to its right, at x 143.
    left->setGeometry(0, 0, 141, 440);

    auto *panelMain = new QWidget(central);
    panelMain->setObjectName("PanelMain");
    panelMain->setGeometry(143, 2, 629, 440);
    m_pages = new QTabWidget(panelMain);
    m_pages->setObjectName("PageControl1");
    m_pages->setGeometry(0, 0, 629, 440);
    // createFinPage also makes m_grid and m_entryList. followTheWindow, connectActions and the
    // find-panel hooks use both.
    m_tabHome = createHomePage();
    m_tabFin = createFinPage();
    m_tabBens = new QWidget;
    m_tabBens->setObjectName("TabBens");
    m_pages->addTab(m_tabHome, "Quorvila");
    m_pages->addTab(m_tabFin, "Controle Financeiro");
    m_pages->addTab(m_tabBens, "Controle de Bens");
    QFont bold = m_pages->tabBar()->font();
    bold.setBold(true);
    m_pages->tabBar()->setFont(bold);

    m_btPeriodo = new QPushButton(panelMain);
    m_btPeriodo->setObjectName("BtPeriodo");
    m_btPeriodo->setToolTip("Período");
    // Placed at the right end of the 629-pixel-wide tab widget, on the tab bar's row, and kept
    // there by the kToRight anchor.
    m_btPeriodo->setGeometry(629 - 150, 0, 148, 24);
    // Stays disabled until a user signs in; InicializarUsuario enables it once the session has a
    // period to show.
    m_btPeriodo->setEnabled(false);
    // The event filter makes its caption bold while the pointer is over it.
    m_btPeriodo->installEventFilter(this);

    auto *palavra = new QFrame(central);
    palavra->setObjectName("PanelPalavra");
    palavra->setGeometry(0, 444, 774, 110);
    palavra->setAutoFillBackground(true);
    palavra->setStyleSheet("QFrame#PanelPalavra { background: #ECF4EC; }");
    // buildVerse must run before followTheWindow, which looks up Image1, BtOutroVersiculo and
    // BtLerVersiculo by name inside this frame.
    m_panels->buildVerse(palavra);
    followTheWindow(central, left, panelMain, palavra);

    connectActions();
    // On small screens the window starts at the very top.
    const QScreen *screen = QApplication::primaryScreen();
    // A null primary screen counts as a large one.
    const bool small = screen && screen->geometry().width() <= 800;
    move(10, small ? 0 : 5);
    // adjustSize settles the size from the least sizes set above. makeResizable then receives
    // sizeHint, with the object name as its key.
    adjustSize();
    base::makeResizable(this, sizeHint(), objectName());
}

void TFormMainQuorvila_Zx3307::followTheWindow(QWidget *central, QWidget *left, QWidget *panelMain,
                                               QWidget *palavra)
{
    (new base::Anchors(central, central->minimumSize()))
        ->follow(left, {})
        .follow(panelMain, base::kFill)
        .follow(palavra, base::kBottomFillWidth);
    (new base::Anchors(panelMain, panelMain->size()))
        ->follow(m_pages, base::kFill)
        .follow(m_btPeriodo, base::kToRight);
    (new base::Anchors(palavra, palavra->size()))
        ->follow(palavra->findChild<QWidget *>("Image1"), base::kFillWidth)
        .follow(palavra->findChild<QWidget *>("BtOutroVersiculo"), base::kToRight)
        .follow(palavra->findChild<QWidget *>("BtLerVersiculo"), base::kToRight);
    // The pages follow the tab widget (its least size is its first): their own first size
    // depends on the style's tab bar.
    m_pages->setMinimumSize(m_pages->size());
    // Both page anchors take this size as their reference, so each page's layout is measured
    // against the tab widget rather than against the page's own first size.
    const QSize pages = m_pages->size();
    auto *home = new base::Anchors(m_tabHome, pages, m_pages);
    for (const char *name : {"LabelLogo", "LabelLema", "LabelVersao"})
        home->follow(m_tabHome->findChild<QWidget *>(name), {0, 1, 0.5, 0});
    // The entries page: the grid takes the room, the buttons above it on the right and the
    // current entry's panel, the five figures and the buttons below it follow its edges, the find
    // panel stays over its middle.
    auto *fin = new base::Anchors(m_tabFin, pages, m_pages);
    base::followAroundGrid(*fin, m_tabFin, m_grid, 440);
    // "Só o período" keeps to the grid's bottom-right corner.
    fin->follow(m_tabFin->findChild<QCheckBox *>("CheckSoPeriodo"), base::kToBottomRight);
    base::growColumnWithView(m_grid, 5); // Histórico
    // Column widths are kept under the grid's object name.
    base::rememberColumns(m_grid, "DBGridFin");
    fin->follow(m_tabFin->findChild<QWidget *>("PanelFindFin"), {0.5, 0, 0.5, 0});
}

TFormMainQuorvila_Zx3307::~TFormMainQuorvila_Zx3307()
{
    // This needs m_entryList, which the constructor always creates through createFinPage.
    endSession();
}

void TFormMainQuorvila_Zx3307::createActions()
{
    // Each action is parented to the window. enabled defaults to true.
    const auto action = [this](QAction *&a, const char *name, const QString &caption,
                               bool enabled = true) {
        a = new QAction(caption, this);
        a->setObjectName(name);
        a->setEnabled(enabled);
    };
    // The commands created disabled are enabled by the module that owns their screen, when it
    // wires them at start-up (the setupMainActions of each folder).
    action(ActionPreferencias, "ActionPreferencias", "&Informações e Preferências do Usuário");
    action(ActionUserBackup, "ActionUserBackup", "&Backup dos Arquivos do Usuário");
    action(ActionChangeUser, "ActionChangeUser", "Alternar &Usuário");
    action(ActionUserMng, "ActionUserMng", "&Gerenciar Usuários");
    action(ActionFechar, "ActionFechar", "&Fechar");
    action(ActionFuncionalidades, "ActionFuncionalidades", "Funcionalidades do &Sistema", false);
    action(ActionIrParaFin, "ActionIrParaFin", "Controle &Financeiro");
    action(ActionIncluirFin, "ActionIncluirFin", "&Incluir Lançamento");
    action(ActionEditarFin, "ActionEditarFin", "&Editar Lançamento");
    action(ActionExcluirFin, "ActionExcluirFin", "E&xcluir Lançamento");
    action(ActionReplicarFin, "ActionReplicarFin", "&Replicar Lançamento");
    action(ActionRepetirFin, "ActionRepetirFin", "Re&petir Lançamento…");
    action(ActionLocalizarFin, "ActionLocalizarFin", "&Localizar...");
    action(ActionMarcarTodosOk, "ActionMarcarTodosOk", "Marcar Todos como O&k");
    action(ActionImportarOFX, "ActionImportarOFX", "Importar &OFX", false);
    action(ActionBalancete, "ActionBalancete", "Balancetes e &Saldos");
    action(ActionOrcamento, "ActionOrcamento", "&Orçamento");
    action(ActionPlanoCta, "ActionPlanoCta", "&Plano de Contas");
    action(ActionHsto, "ActionHsto", "&Histórico Padrão");
    // The asset commands are enabled by assets::setupMainActions.
    action(ActionIrParaBens, "ActionIrParaBens", "Controle de Bens", false);
    action(ActionIncluirBem, "ActionIncluirBem", "&Incluir Bem", false);
    action(ActionEditarBem, "ActionEditarBem", "&Editar Bem", false);
    action(ActionExcluirBem, "ActionExcluirBem", "E&xcluir Bem", false);
    action(ActionReplicarBem, "ActionReplicarBem", "Replicar &Bem", false);
    action(ActionLocalizarBem, "ActionLocalizarBem", "&Localizar...", false);
    action(ActionCategorias, "ActionCategorias", "Categorias de Bens", false);
    action(ActionEducFin, "ActionEducFin", "E&ducação Financeira");
    action(ActionMatFin, "ActionMatFin", "&Cálculos Financeiros", false);
    action(ActionHelpFast, "ActionHelpFast", "Ajuda &Rápida");
    action(ActionProposito, "ActionProposito", "Propósito " + base::productWebAddress(), false);
    action(ActionHelpConhecendo, "ActionHelpConhecendo",
           "C&onhecendo o Quorvila :: Finanças Pessoais", false);
    action(ActionHelpComoIniciaroUso, "ActionHelpComoIniciaroUso",
           "Como Iniciar o Controle &Financeiro", false);
    action(ActionOqueeControleDeBens, "ActionOqueeControleDeBens", "O Controle de &Bens", false);
    action(ActionHelpComoApoiar, "ActionHelpComoApoiar", "&Como Você pode Apoiar!");
    action(ActionDoacao, "ActionDoacao", "Faça uma &Doação!");
    action(ActionSobre, "ActionSobre", "&Sobre...");
    // The about box opens on the page its command's Tag names.
    ActionSobre->setProperty("Tag", help::TFormAbout::Sobre);
    ActionHelpComoApoiar->setProperty("Tag", help::TFormAbout::ComoApoiar);
    ActionDoacao->setProperty("Tag", help::TFormAbout::Doacao);
}

void TFormMainQuorvila_Zx3307::createMenus()
{
    QMenuBar *bar = menuBar();
    QMenu *users = bar->addMenu("&Usuários");
    users->addActions({ActionPreferencias, ActionUserBackup});
    users->addSeparator();
    users->addActions({ActionChangeUser, ActionUserMng});
    users->addSeparator();
    users->addAction(ActionFechar);

    QMenu *func = bar->addMenu("&Funcionalidades");
    func->addAction(ActionFuncionalidades);
    func->addSeparator();
    QMenu *fin = func->addMenu("Controle &Financeiro");
    fin->addAction(ActionIrParaFin);
    QMenu *lanc = fin->addMenu("&Lançamentos");
    lanc->addActions({ActionIncluirFin, ActionEditarFin, ActionExcluirFin});
    lanc->addSeparator();
    lanc->addActions({ActionReplicarFin, ActionRepetirFin});
    lanc->addSeparator();
    lanc->addActions({ActionLocalizarFin, ActionMarcarTodosOk});
    lanc->addSeparator();
    lanc->addAction(ActionImportarOFX);
    fin->addSeparator();
    fin->addActions({ActionBalancete, ActionOrcamento});
    fin->addSeparator();
    fin->addActions({ActionPlanoCta, ActionHsto});
    QMenu *bens = func->addMenu("Controle de &Bens");
    // The menu item reads "&Controle de Bens" and "C&ategorias de Bens"; the buttons drop the &.
    auto *irBens = bens->addAction("&Controle de Bens");
    connect(irBens, &QAction::triggered, ActionIrParaBens, &QAction::trigger);
    connect(ActionIrParaBens, &QAction::changed, irBens,
            [this, irBens] { irBens->setEnabled(ActionIrParaBens->isEnabled()); });
    irBens->setEnabled(false);
    QMenu *bensSub = bens->addMenu("&Bens");
    bensSub->addActions({ActionIncluirBem, ActionEditarBem, ActionExcluirBem});
    bensSub->addSeparator();
    bensSub->addAction(ActionReplicarBem);
    bensSub->addSeparator();
    bensSub->addAction(ActionLocalizarBem);
    bens->addSeparator();
    // The same pairing as for ActionIrParaBens, here for ActionCategorias.
    auto *cats = bens->addAction("C&ategorias de Bens");
    connect(cats, &QAction::triggered, ActionCategorias, &QAction::trigger);
    connect(ActionCategorias, &QAction::changed, cats,
            [this, cats] { cats->setEnabled(ActionCategorias->isEnabled()); });
    cats->setEnabled(false);
    func->addSeparator();
    func->addActions({ActionEducFin, ActionMatFin});

    QMenu *help = bar->addMenu("&Ajuda");
    help->addAction(ActionHelpFast);
    help->addSeparator();
    help->addActions({ActionProposito, ActionHelpConhecendo});
    help->addSeparator();
    help->addActions({ActionHelpComoApoiar, ActionDoacao});
    help->addSeparator();
    help->addAction(ActionSobre);

    // Opening the menu bar hides the find panel.
    for (QMenu *m : {users, func, help})
        connect(m, &QMenu::aboutToShow, this, [this] {
            if (m_entryList)
                m_entryList->hideFindPanel();
        });
}

QWidget *TFormMainQuorvila_Zx3307::createLeftColumn()
{
    auto *col = new QWidget;
    col->setObjectName("PanelLeft");
    // Each tool button copies the action's enabled state when it is made and again on every
    // changed signal, and a click triggers the action.
    const auto button = [col](QAction *a, const char *name, const QString &caption, int y) {
        auto *b = new QToolButton(col);
        b->setObjectName(name);
        b->setText(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setGeometry(6, y, 128, 44);
        b->setEnabled(a->isEnabled());
        QObject::connect(b, &QToolButton::clicked, a, &QAction::trigger);
        QObject::connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
        return b;
    };
    // Alt+A belongs to the "&Ajuda" menu and Alt+R to "P&róximos Dias".
    button(ActionHelpFast, "BtHelpFast", "A&juda Rápida", 6);
    button(ActionEducFin, "BtBiblia", "Educação Financeira", 54);
    button(ActionMatFin, "BtMatFin", "Cálculos Financeiros", 102);

    auto *dica = new QFrame(col);
    dica->setObjectName("PanelDica");
    dica->setGeometry(6, 156, 128, 280);
    dica->setStyleSheet("QFrame#PanelDica { background: #ECF4EC; border: 1px solid #A9C4A9; }");
    auto *title = new QLabel("Reflexão", dica);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    title->setGeometry(6, 4, 116, 18);
    m_panels->buildReflection(dica);
    return col;
}

QWidget *TFormMainQuorvila_Zx3307::createHomePage()
{
    auto *page = new QWidget;
    page->setObjectName("TabHome");
    auto *logo = new QLabel("Quorvila", page);
    logo->setObjectName("LabelLogo");
    QFont lf = logo->font();
    lf.setPointSize(28);
    lf.setBold(true);
    logo->setFont(lf);
    logo->setStyleSheet("color: #437043;");
    logo->setAlignment(Qt::AlignCenter);
    logo->setGeometry(0, 60, 625, 60);
    const QStringList motto = base::productMotto();
    auto *lema = new QLabel(motto.join("\n"), page);
    lema->setObjectName("LabelLema");
    QFont mf = lema->font();
    mf.setBold(true);
    lema->setFont(mf);
    lema->setStyleSheet("color: #808000;");
    lema->setAlignment(Qt::AlignCenter);
    lema->setGeometry(0, 170, 625, 60);
    auto *versao = new QLabel("Software Gratuito de Finanças Pessoais - Versão 1.0", page);
    versao->setObjectName("LabelVersao");
    versao->setAlignment(Qt::AlignCenter);
    versao->setGeometry(0, 300, 625, 24);
    return page;
}

QWidget *TFormMainQuorvila_Zx3307::createFinPage()
{
    auto *page = new QWidget;
    page->setObjectName("TabFin");
    // Every top button sits on one row at y 4, 26 pixels high. autoDefault is off, so none of them
    // becomes a default button.
    const auto button = [page](const char *name, const QString &caption, int x, int w) {
        auto *b = new QPushButton(caption, page);
        b->setObjectName(name);
        b->setGeometry(x, 4, w, 26);
        b->setAutoDefault(false);
        return b;
    };
    auto *btFin = button("BtFin", "Plano", 4, 52);
    btFin->setToolTip("Plano de Contas");
    // The arrow button's text tells a screen reader nothing, hence the accessible name.
    auto *btFinOp = button("BtFinOp", "▾", 56, 16);
    btFinOp->setAccessibleName("Mais opções de Plano de Contas");
    auto *incluir = button("BtIncluir", "&Incluir Lançamento", 78, 130);
    auto *incluirOp = button("BtIncluirOp", "▾", 208, 16);
    incluirOp->setAccessibleName("Mais opções de Incluir Lançamento");
    auto *editar = button("BtEditar", "&Editar", 230, 64);
    auto *excluir = button("BtExcluir", "E&xcluir", 298, 64);
    auto *pesquisar = button("BtPesquisar", "&Pesquisar", 366, 76);
    pesquisar->setEnabled(false); // until the data module wires it
    auto *count = new QLabel(page);
    count->setObjectName("LabelRecCount");
    count->setGeometry(450, 8, 80, 20);
    auto *help = button("BtFinHelp", "?", 590, 26);
    // The help comes up over the grid, not under a find panel left open.
    base::wireHelp(help, 2038, [this] {
        if (m_entryList)
            m_entryList->hideFindPanel();
    });

    auto *popupFin = new QMenu(this);
    popupFin->setObjectName("PopupFin");
    popupFin->addAction(ActionHelpComoIniciaroUso);
    popupFin->addSeparator();
    popupFin->addActions({ActionPlanoCta, ActionHsto});
    auto *popupIncluir = new QMenu(this);
    popupIncluir->setObjectName("PopupFinIncluir");
    popupIncluir->addActions({ActionIncluirFin, ActionReplicarFin, ActionRepetirFin});
    popupIncluir->addSeparator();
    popupIncluir->addAction(ActionImportarOFX);
    const auto popupAt = [this](QMenu *m, QPushButton *b) {
        // Below the arrow, a little to its right, in screen coordinates.
        m->popup(b->mapToGlobal(QPoint(10, b->height() + 2)));
    };
    connect(btFin, &QPushButton::clicked, ActionPlanoCta, &QAction::trigger);
    connect(btFinOp, &QPushButton::clicked, this, [=] { popupAt(popupFin, btFinOp); });
    connect(incluir, &QPushButton::clicked, ActionIncluirFin, &QAction::trigger);
    connect(incluirOp, &QPushButton::clicked, this, [=] { popupAt(popupIncluir, incluirOp); });
    connect(editar, &QPushButton::clicked, ActionEditarFin, &QAction::trigger);
    connect(excluir, &QPushButton::clicked, ActionExcluirFin, &QAction::trigger);

    // createGrid must run first, because m_grid is handed to EntryListCommands. The figures write
    // to the page and to the record-count label.
    createGrid(page);
    m_figures = std::make_unique<entries::EntryListFigures>(page, count);
    // The host's callbacks let the list show the entry page, recalculate balances, reach the
    // session and refresh the figures. The session is null until someone signs in, so the figures
    // refresh only while a session exists.
    m_entryList = std::make_unique<entries::EntryListCommands>(
        m_grid,
        entries::EntryListActions{ActionIncluirFin, ActionEditarFin, ActionExcluirFin,
                                  ActionReplicarFin, ActionMarcarTodosOk, ActionLocalizarFin,
                                  ActionRepetirFin},
        entries::EntryListHost{this, [this] { m_pages->setCurrentWidget(m_tabFin); },
                               [this] { recalcSaldos(); }, [this] { return m_session.get(); },
                               [this] {
                                   if (m_session)
                                       m_figures->showFigures(*m_session);
                               }});

    // A null action leaves the button disabled and unconnected. BtProximos is wired later by
    // entries::setupSearchActions, which finds it by name.
    const auto bottom = [page](QAction *a, const char *name, const QString &caption, int x) {
        auto *b = new QPushButton(caption, page);
        b->setObjectName(name);
        b->setGeometry(x, 382, 150, 24);
        b->setAutoDefault(false);
        b->setEnabled(a ? a->isEnabled() : false);
        if (a)
            QObject::connect(b, &QPushButton::clicked, a, &QAction::trigger);
        return b;
    };
    bottom(ActionBalancete, "BtBalancete", "Balancetes e &Saldos", 4);
    bottom(ActionOrcamento, "BtOrcamento", "&Orçamento", 158);
    bottom(nullptr, "BtProximos", "P&róximos Dias", 312); // the upcoming entries screen
    // Runs after m_entryList exists, since the box is handed to it.
    createPeriodBox(page);
    return page;
}

// "Só o período" in the row of buttons under the grid, at the grid's right edge, so it moves down
// and right with the grid's corner.
void TFormMainQuorvila_Zx3307::createPeriodBox(QWidget *page)
{
    auto *box = new QCheckBox("Só o perío&do", page);
    box->setObjectName("CheckSoPeriodo");
    box->setAccessibleName("Só o período");
    box->setAccessibleDescription("Mostra na lista só os lançamentos do período de trabalho");
    box->setToolTip("Mostrar na lista só os lançamentos do período (Alt+D)");
    const int w = box->sizeHint().width();
    // The box's right edge is at 617, the grid's x of 4 plus its width of 613, so a hint 100
    // pixels wide gives x 517.
    box->setGeometry(617 - w, 382, w, 24);
    m_entryList->setPeriodBox(box);
}

void TFormMainQuorvila_Zx3307::createGrid(QWidget *page)
{
    m_grid = new QTableView(page);
    m_grid->setObjectName("DBGridFin");
    m_grid->setGeometry(4, 34, 613, 272);
    entries::setupEntryGrid(m_grid);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);

    auto *popupGrid = new QMenu(this);
    popupGrid->setObjectName("PopupDBGridFin");
    popupGrid->addActions({ActionReplicarFin, ActionRepetirFin});
    popupGrid->addSeparator();
    popupGrid->addActions({ActionIncluirFin, ActionEditarFin, ActionExcluirFin});
    popupGrid->addSeparator();
    popupGrid->addActions({ActionLocalizarFin, ActionMarcarTodosOk});
    popupGrid->addSeparator();
    popupGrid->addAction(ActionImportarOFX);
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this, popupGrid](const QPoint &p) {
        // The request's point is in the viewport's coordinates, which differ from the grid's by
        // the header, so it is mapped from the viewport.
        popupGrid->popup(m_grid->viewport()->mapToGlobal(p));
    });
}

void TFormMainQuorvila_Zx3307::connectActions()
{
    connect(ActionChangeUser, &QAction::triggered, this, [this] {
        // The sign-in dialog comes up over the home page, not over the previous user's entries.
        m_pages->setCurrentWidget(m_tabHome);
        Q_EMIT changeUserRequested();
    });
    connect(ActionFechar, &QAction::triggered, this, &QWidget::close);
    connect(ActionIrParaFin, &QAction::triggered, this,
            [this] { base::guarded([this] { showFinPage(); }); });
    // The last three callbacks show the home page, show the entry page and return m_dm, which is
    // null until setDataModule runs.
    setupHelpActions({this, ActionHelpFast, ActionEducFin, ActionSobre, ActionHelpComoApoiar,
                      ActionDoacao, ActionFuncionalidades, ActionProposito, ActionHelpConhecendo,
                      ActionHelpComoIniciaroUso, ActionOqueeControleDeBens, ActionPlanoCta,
                      ActionMatFin, ActionCategorias, ActionIrParaBens,
                      [this] { m_pages->setCurrentIndex(0); }, [this] { showFinPage(); },
                      [this] {
                          return m_dm;
                      }});
}

// ---------------------------------------------------------------- the signed-in user

void TFormMainQuorvila_Zx3307::setDataModule(data::TDM *dm)
{
    m_dm = dm;
    m_panels->setDataModule(dm);
    // The two views and the entry dialog are parented to the window. The entry list is then
    // attached to the data module and to both views.
    m_hstoView = new accounts::TFormHstoView(*dm, this);
    m_ctaView = new accounts::TFormCtaView(*dm, this);
    m_data = new entries::TFormData(this);

    m_entryList->attach(*dm, m_ctaView, m_hstoView);
    // Moving in TbFin refreshes the current entry's panel.
    connect(&dm->tbFin(), &data::Table::currentChanged, this,
            [this] { m_figures->showCurrent(m_dm->tbFin()); });
    // Runs last, since the folders receive m_data, m_ctaView and the session getters set up above.
    setupFolderActions();
}

// Each folder wires the commands it owns; the window supplies its own steps.
void TFormMainQuorvila_Zx3307::setupFolderActions()
{
    // One MainActions is filled and passed to each folder in turn. The asset actions are added
    // just before the assets folder, the last one, whose result is kept in m_assets.
    base::MainActions main;
    main.window = this;
    main.ActionPlanoCta = ActionPlanoCta;
    main.ActionHsto = ActionHsto;
    main.ActionPreferencias = ActionPreferencias;
    main.ActionUserBackup = ActionUserBackup;
    main.ActionUserMng = ActionUserMng;
    main.ActionBalancete = ActionBalancete;
    main.ActionMatFin = ActionMatFin;
    main.ActionOrcamento = ActionOrcamento;
    main.BtPeriodo = m_btPeriodo;
    main.showHomePage = [this] {
        m_pages->setCurrentWidget(m_tabHome);
    };
    main.showFinPage = [this] {
        m_pages->setCurrentWidget(m_tabFin);
    };
    // After the entries change, the balances are recalculated and focus goes back to the grid.
    main.entriesChanged = [this] {
        recalcSaldos();
        m_grid->setFocus();
    };
    main.userChanged = [this] {
        // Reads Nome from the user table's current record.
        setSignedInCaption(m_dm->CodUsuario(), m_dm->tbUser().asString("Nome"));
    };
    main.reopenUser = [this] {
        // Signs in again as the user named in LastUser, and reports false on failure.
        return InicializarUsuario();
    };
    main.signInAgain = [this] {
        clearSignedInCaption();
        Q_EMIT changeUserRequested();
    };
    // The caption reads the session's new period, and the list follows that period before the
    // balances are recalculated. The assets, when set up, are told last.
    main.periodChanged = [this] {
        refreshPeriodCaption();
        m_entryList->followPeriod();
        recalcSaldos();
        if (m_assets)
            m_assets->periodChanged();
    };
    main.focusPage = [this] {
        m_pages->currentWidget()->setFocus();
    };

    accounts::setupMainActions(main, *m_dm);
    entries::setupMainActions(main, *m_dm, *m_data, [this] { return m_session.get(); });
    users::setupMainActions(main, *m_dm);
    ledger::setupMainActions(main, *m_dm, [this] { return m_session.get(); });
    // The search folder gets both search buttons by name, the account view, the session getter,
    // and a step that shows one entry by its code.
    entries::setupSearchActions(main, *m_dm,
                                {m_tabFin->findChild<QPushButton *>("BtPesquisar"),
                                 m_tabFin->findChild<QPushButton *>("BtProximos"), m_ctaView,
                                 [this] { return m_session.get(); },
                                 [this](qint64 codigo) {
                                     m_entryList->showEntry(codigo);
                                 }});
    // Import is offered only while a session exists. Afterwards the list is sorted again through
    // sortBy with an empty key and 0.
    ofx::setupMainActions(main, *m_dm,
                          {ActionImportarOFX, m_ctaView, [this] { return m_session != nullptr; },
                           [this] {
                               m_entryList->sortBy({}, 0);
                           }});
    calc::setupMainActions(main, *m_dm);
    budget::setupMainActions(main, *m_dm, [this] { return m_session.get(); });
    main.ActionIrParaBens = ActionIrParaBens;
    main.ActionIncluirBem = ActionIncluirBem;
    main.ActionEditarBem = ActionEditarBem;
    main.ActionExcluirBem = ActionExcluirBem;
    main.ActionReplicarBem = ActionReplicarBem;
    main.ActionLocalizarBem = ActionLocalizarBem;
    main.ActionCategorias = ActionCategorias;
    main.ActionOqueeControleDeBens = ActionOqueeControleDeBens;
    m_assets = assets::setupMainActions(
        main, *m_dm, [this] { return m_session.get(); }, m_pages, m_tabBens);
}

void TFormMainQuorvila_Zx3307::setSignedInCaption(const QString &cod, const QString &nome)
{
    // The title is followed by two spaces and a bracket, with two spaces between the code and the
    // name.
    setWindowTitle(QString(kTitle) + "  [" + cod + "  " + nome + "]");
}

void TFormMainQuorvila_Zx3307::clearSignedInCaption()
{
    setWindowTitle(kTitle);
}

void TFormMainQuorvila_Zx3307::recalcSaldos()
{
    if (!m_session)
        return; // nobody signed in: no figures to show
    // The wait cursor stays while CalcularSaldos works over the session's period and while the
    // figures are shown.
    base::WaitCursor wait;
    m_session->balances().CalcularSaldos(m_session->period());
    m_figures->showFigures(*m_session);
}

void TFormMainQuorvila_Zx3307::refreshPeriodCaption()
{
    // Needs a session. It shows the full month name and year of DtIni.
    m_btPeriodo->setText(base::formatDate(m_session->period().DtIni, "MMMM/yyyy"));
}

// Precondition: the user's tables are open and TbUser is on the user's record.
void TFormMainQuorvila_Zx3307::startSession()
{
    // Assigning destroys any previous session; InicializarUsuario calls endSession before this.
    m_session = std::make_unique<entries::Session>(m_dm->db(), m_dm->tbFin());
}

entries::TFormFinEdit *TFormMainQuorvila_Zx3307::finEdit()
{
    return m_entryList->finEdit();
}

data::TableModel *TFormMainQuorvila_Zx3307::gridModel() const
{
    return m_entryList->model();
}

void TFormMainQuorvila_Zx3307::endSession()
{
    // Only m_assets is tested, so m_entryList must exist. The session is reset last, after the
    // parts that reach it through the session getters have signed out.
    if (m_assets)
        m_assets->signOut();
    m_entryList->closeEditor();
    m_entryList->signOut();
    m_session.reset();
}

bool TFormMainQuorvila_Zx3307::InicializarUsuario()
{
    // With no data module yet, nobody can sign in.
    if (!m_dm)
        return false;
    base::WaitCursor wait;
    base::AjustarFormatoDatas();
    // The home page is shown during the switch, so the previous user's entries are not left on
    // screen.
    m_pages->setCurrentWidget(m_tabHome);
    // Positioned by the primary key whatever order the user list is in.
    const qint64 cod = m_dm->tbCfg().asInt("LastUser");
    // A LastUser that is not in the user table fails before anything is closed, so the current
    // session stays as it is.
    if (!m_dm->tbUser().locate("Cod", cod))
        return false;
    const QString codUsuario = data::catalogue::codUsuario(int(cod));
    const QString nome = m_dm->tbUser().asString("Nome");
    m_dm->qrBensPesq().close();
    // The window's place is the user's: the one leaving keeps it, the one coming takes theirs.
    if (m_session)
        base::keepPlace(this, objectName());
    // The session ends before the files close, so nothing reads the old tables after that.
    endSession();
    try {
        m_dm->CloseUserFiles();
        // The tables are pointed at the new user's files while they are closed; their index and
        // filter are set before they open.
        m_dm->pointUserTables(codUsuario);
        // Opened in the date order the grid shows, so the entries' row list is read only once,
        // and kept to the user's month when the user keeps the list so: then opening counts only
        // the month's entries.
        m_dm->tbFin().setIndexName("IdxData");
        const entries::Period stored = entries::restoreUserPeriod(m_dm->tbUser());
        entries::filterToPeriod(m_dm->tbFin(),
                                entries::periodOnly(m_dm->tbUser()) ? &stored : nullptr);
        m_dm->OpenUserFiles();
    } catch (const std::exception &) {
        m_dm->CloseUserFiles();
        base::WaitCursor::restoreAll();
        base::Mensagem("Não foi possível abrir todos os arquivos de dados\r\ndo usuário [" +
                           codUsuario + "  " + nome + "]." + "\r\n" +
                           "Por favor, selecione outro usuário!",
                       0);
        return false;
    }
    // Started only after OpenUserFiles succeeded, as startSession requires.
    startSession();
    entries::applyUserDefaults(m_dm->tbUser(), base::today());
    // A verse, then a reflection; a failure to read the information base is reported and
    // signing in goes on.
    base::guarded([this] { m_panels->BtOutroVersiculoClick(); });
    base::guarded([this] { m_panels->BtOutraDicaClick(); });
    // The period restored earlier served only the filter; the session gets its own copy here.
    m_session->period() = entries::restoreUserPeriod(m_dm->tbUser());
    m_data->setMonthDate(m_session->period().DtIni);
    m_entryList->restorePeriodOnly();
    // The balances need the period set above.
    recalcSaldos();
    // m_assets is set by setupFolderActions, so setDataModule must have run before this.
    m_assets->signIn();
    setSignedInCaption(codUsuario, nome);
    refreshPeriodCaption();
    m_btPeriodo->setEnabled(true);

    // The grid starts on the entry nearest today's date.
    m_entryList->showNearest(base::today());
    m_figures->showCurrent(m_dm->tbFin());

    // Restores the new user's kept window place; the leaving user's place was saved near the
    // start.
    base::takeKeptPlace(this, objectName());
    // IrPara in the user's record chooses the starting page: the entry grid or the home page.
    if (m_dm->tbUser().asBool("IrPara")) {
        m_pages->setCurrentWidget(m_tabFin);
        m_grid->setFocus();
    } else {
        m_pages->setCurrentWidget(m_tabHome);
        m_tabHome->setFocus();
    }
    return true;
}

// ---------------------------------------------------------------- pages

void TFormMainQuorvila_Zx3307::showFinPage()
{
    m_pages->setCurrentWidget(m_tabFin);
    m_grid->setFocus();
}

void TFormMainQuorvila_Zx3307::hideFindPanels()
{
    m_entryList->hideFindPanel();
    if (m_assets)
        m_assets->hideFindPanel();
}

// ---------------------------------------------------------------- events

void TFormMainQuorvila_Zx3307::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // Only the first show schedules firstShown; later shows, for instance after minimising, do
    // not.
    if (m_shown)
        return;
    m_shown = true;
    // After the window is on screen, so the sign-in dialog opens over it.
    QTimer::singleShot(0, this, &TFormMainQuorvila_Zx3307::firstShown);
}

bool TFormMainQuorvila_Zx3307::eventFilter(QObject *watched, QEvent *event)
{
    // Only Enter and Leave on the period button are used: Enter sets the font bold and Leave
    // clears it. Returning false lets the button handle the event too, and every other event
    // passes untouched.
    if (watched == m_btPeriodo &&
        (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        QFont f = m_btPeriodo->font();
        f.setBold(event->type() == QEvent::Enter);
        m_btPeriodo->setFont(f);
        return false;
    }
    return false;
}

} // namespace main_ui
