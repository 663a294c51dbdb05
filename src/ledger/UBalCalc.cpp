/*
 * Builds and runs a dialog with two tabs over the same book. The first is a trial balance for a
 * chosen period, with the statement of the selected level-3 account beneath it. The second is a
 * year map of per-month figures for a year chosen separately. BalView and BalMapaView compute the
 * full rows into m_tb and m_map, plus m_ledger for statements; the MudarVisualizacao methods
 * filter them by the group and level combos into the grid models, and m_tbOpen and m_mapOpen gate
 * every action that needs data. Each tab can swap its table for a chart, and the map is computed
 * only on the first visit to its tab.
 */
#include "UBalCalc.h"

#include "balmodels.h"
#include "chartfigures.h"
#include "findpanel.h"
#include "ledgercsv.h"
#include "reportviews.h"
#include "screenparts.h"
#include "search.h"

#include <accounts/gridsetup.h>
#include <accounts/listings.h>
#include <base/anchors.h>
#include <base/application.h>
#include <base/csvsave.h>
#include <base/dates.h>
#include <base/format.h>
#include <base/helptag.h>
#include <base/keyfilters.h>
#include <base/mensagem.h>
#include <base/waitcursor.h>
#include <base/windowplaces.h>
#include <charts/chartpanel.h>
#include <charts/chartreport.h>
#include <data/UDM.h>
#include <data/table.h>
#include <entries/UData.h>
#include <reports/URM.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>

namespace ledger {

namespace {

int year(const QDate &d)
{
    return d.year();
}

} // namespace

// The bars and tabs are built before the outer layout, because that layout reaches the top and
// bottom bars through their buttons' parent widgets. The period starts as a month, and the trial
// balance is computed at once, through base::guarded like every signal handler below.
TFormBalCalc::TFormBalCalc(data::TDM &dm, const QDate &dtIni, const QDate &dtFim, QWidget *parent)
    : QDialog(parent), DtIniBal(dtIni), DtFimBal(dtFim), m_dm(dm),
      m_periodDialog(new entries::TFormData(this)), m_bcte(new BcteModel(this)),
      m_lctos(new LctosModel(this)), m_mapa(new MapaModel(this))
{
    setObjectName("TFormBalCalc");
    setWindowTitle("Quorvila :: Balancetes e Extratos de Conta  [" + dm.CodUsuario() + "  " +
                   dm.tbUser().asString("Nome") + "]");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    base::AjustarFormatoDatas();

    auto *outer = new QVBoxLayout(this);
    buildTopBar();
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    PageControl1->setStyleSheet(
        "QTabWidget::pane { border: none; }"
        "QTabBar::tab { border: 1px solid #8C8C8C; border-radius: 3px; padding: 4px 12px;"
        " margin: 2px; background: #E4E4E4; }"
        "QTabBar::tab:selected { background: #C4C4C4; font-weight: bold; }");
    // Bold selected tabs are wider than the bar measures them; without scroll arrows both show.
    PageControl1->tabBar()->setUsesScrollButtons(false);
    PageControl1->tabBar()->setElideMode(Qt::ElideNone);
    TabBal = buildBalTab();
    TabBalMapa = buildMapaTab();
    PageControl1->addTab(TabBal, "Balancete");
    PageControl1->addTab(TabBalMapa, "Mapa do Ano");
    // BtPeriodo's parent is the bar built in buildTopBar, so this places the whole top bar above
    // the tabs.
    outer->addWidget(BtPeriodo->parentWidget());
    outer->addWidget(PageControl1, 1);
    buildBottomBar();
    outer->addWidget(BtFechar->parentWidget());
    base::makeResizable(this, QSize(860, 600), objectName());
    // A wider window gives the trial balance's account names and the statement's histories the
    // room; the year map shows more months.
    base::growColumnWithWindow(DBGrid1, 2); // Nome da Conta
    base::growColumnWithWindow(DBGrid2, LctosModel::Hsto);
    // Column widths are remembered under the dialog's and the grid's object names, for example
    // TFormBalCalc.DBGrid2.
    for (QTableView *grid : {DBGrid1, DBGrid2, DBGridMapa})
        base::rememberColumns(grid, objectName() + "." + grid->objectName());

    // Loading the saved preference emits toggled, which refreshes the statement, but not clicked,
    // so CheckTotaisClick does not write it back.
    CheckTotais->setChecked(dm.tbUser().asBool("ExtratoTotDiario"));
    mode = PeriodMode::Month;
    applyPeriodTitles();
    // The signal is connected only below, and the first tab added is already current, so the call
    // after this sets the first tab's buttons, help tag and tooltip directly.
    PageControl1->setCurrentWidget(TabBal);
    PageControl1Change();
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this] { base::guarded([this] { PageControl1Change(); }); });
    base::guarded([this] { BalView(); });
}

TFormBalCalc::~TFormBalCalc() = default;

void TFormBalCalc::buildTopBar()
{
    // The stretch pushes the period buttons and help to the right; PageControl1Change shows only
    // one of the two period buttons at a time.
    auto *bar = new QWidget(this);
    auto *lay = new QHBoxLayout(bar);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addStretch(1);
    BtPeriodo = screenButton("BtPeriodo", "", "Selecionar o período do Balancete", bar);
    BtPeriodoMapa = screenButton("BtPeriodoMapa", "", "Selecionar o Ano", bar);
    BtFinHelp = screenButton("BtFinHelp", "Ajuda", "Ajuda", bar);
    // 2041 is only the starting tag; PageControl1Change swaps it between 2041 and 2042 as the tab
    // changes. The callback hides both find panels.
    base::wireHelp(BtFinHelp, 2041, [this] {
        PanelFindBal->hide();
        PanelFindMapa->hide();
    });
    // 154 fits a custom period's caption; applyPeriodTitles narrows the button to 104 for a month
    // each time the period changes.
    BtPeriodo->setFixedWidth(154);
    BtPeriodoMapa->setFixedWidth(104);
    lay->addWidget(BtPeriodo);
    lay->addWidget(BtPeriodoMapa);
    lay->addWidget(BtFinHelp);
    connect(BtPeriodo, &QPushButton::clicked, this,
            [this] { base::guarded([this] { BtPeriodoClick(); }); });
    connect(BtPeriodoMapa, &QPushButton::clicked, this,
            [this] { base::guarded([this] { BtPeriodoMapaClick(); }); });
}

QWidget *TFormBalCalc::buildBalTab()
{
    // Builds the trial balance tab. On the left is the grid over its find panel, the statement
    // band and grid, all stacked with a chart. On the right are the filters, chart, export and
    // print controls. The function also builds both context menus and wires every signal of the
    // tab.
    auto *tab = new QWidget;
    tab->setObjectName("TabBal");
    auto *lay = new QHBoxLayout(tab);
    auto *left = new QVBoxLayout;
    PanelBal = bandLabel("PanelBal", tab);
    DBGrid1 = accountGrid("DBGrid1", tab);
    DBGrid1->setModel(m_bcte);
    // The same BalRowDelegate also paints the map grid's rows.
    DBGrid1->setItemDelegate(new BalRowDelegate(DBGrid1));
    // Columns 0 to 2 are the account columns whose CSV titles are Conta, Red and Nome da Conta; 3
    // to 5 hold the figures headed by valueTitles.
    DBGrid1->setColumnWidth(0, 64);
    DBGrid1->setColumnWidth(1, 36);
    DBGrid1->setColumnWidth(2, 200);
    for (int c = 3; c < 6; ++c)
        DBGrid1->setColumnWidth(c, 96);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    PanelCirc = bandLabel("PanelCirc", tab);
    DBGrid2 = accountGrid("DBGrid2", tab);
    DBGrid2->setModel(m_lctos);
    DBGrid2->setItemDelegate(new LctoRowDelegate(DBGrid2));
    DBGrid2->setColumnWidth(LctosModel::Codigo, 56);
    DBGrid2->setColumnWidth(LctosModel::Data, 86); // a day line's date is bold
    DBGrid2->setColumnWidth(LctosModel::Dest, 40);
    DBGrid2->setColumnWidth(LctosModel::Orig, 40);
    DBGrid2->setColumnWidth(LctosModel::Valor, 90);
    DBGrid2->setColumnWidth(LctosModel::Saldo, 90);
    DBGrid2->setColumnWidth(LctosModel::Hsto, 200);
    // Every row of a statement belongs to the one account chosen in DBGrid1, so its account column
    // stays hidden.
    DBGrid2->setColumnHidden(LctosModel::Cta, true);
    PanelFindBal =
        findPanel("PanelFindBal", "EditFindBal", "BtFindBal", EditFindBal, BtFindBal, tab);
    // The find panel works only while a trial balance is open.
    watchFindPanel(DBGrid1, PanelFindBal, EditFindBal, [this] { return m_tbOpen; });
    LabelPatrimonio = new QLabel(tab);
    LabelPatrimonio->setObjectName("LabelPatrimonio");
    LabelPatrimonio->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The tables and, in their place when the toggle is on, the chart of the same figures.
    StackBal = new QStackedWidget(tab);
    StackBal->setObjectName("StackBal");
    auto *tables = new QWidget;
    auto *tablesLay = new QVBoxLayout(tables);
    tablesLay->setContentsMargins(0, 0, 0, 0);
    // The trial balance gets three parts of the height to the statement's two.
    tablesLay->addWidget(DBGrid1, 3);
    tablesLay->addWidget(PanelFindBal);
    tablesLay->addWidget(PanelCirc);
    tablesLay->addWidget(DBGrid2, 2);
    // Created without a parent; addWidget on the stack below reparents it.
    ChartBal = new charts::ChartPanel;
    ChartBal->setObjectName("ChartBal");
    StackBal->addWidget(tables);
    StackBal->addWidget(ChartBal);
    left->addWidget(PanelBal);
    left->addWidget(LabelPatrimonio);
    left->addWidget(StackBal, 1);
    lay->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    LabelGrupo = new QLabel("Visualizar Contas", tab);
    LabelGrupo->setObjectName("LabelGrupo");
    ComboGrupo = chooserBox("ComboGrupo", grupoItems(), tab);
    LabelGrupo->setBuddy(ComboGrupo);
    LabelNivel = new QLabel("Visualizar Níveis:", tab);
    LabelNivel->setObjectName("LabelNivel");
    ComboNivel = chooserBox("ComboNivel", nivelItems(), tab);
    LabelNivel->setBuddy(ComboNivel);
    BtBalSaveCSV =
        screenButton("BtBalSaveCSV", "Salvar CSV", "Salvar Balancete em arquivo CSV", tab);
    BtBalPrint = screenButton("BtBalPrint", "Imprimir", "Imprimir Balancete", tab);
    BtCtaSaveCSV =
        screenButton("BtCtaSaveCSV", "&Salvar CSV", "Salvar Extrato da Conta em arquivo CSV", tab);
    BtCtaPrint =
        screenButton("BtCtaPrint", "Imprimir", "Imprimir o Extrato da Conta selecionada", tab);
    CheckTotais = new QCheckBox("Totais Diários", tab);
    CheckTotais->setObjectName("CheckTotais");
    BtGrafico = screenButton("BtGrafico", "Grá&fico",
                             "Mostrar o gráfico no lugar das tabelas (Alt+F)", tab);
    BtGrafico->setCheckable(true);
    BtGrafico->setAccessibleName("Mostrar gráfico");
    LabelGrafico = new QLabel("Gráfico &de:", tab);
    LabelGrafico->setObjectName("LabelGrafico");
    ComboGrafico = chooserBox("ComboGrafico", {"Despesas por conta", "Receitas por conta"}, tab);
    LabelGrafico->setBuddy(ComboGrafico);
    for (QWidget *w : {static_cast<QWidget *>(LabelGrupo), static_cast<QWidget *>(ComboGrupo),
                       static_cast<QWidget *>(LabelNivel), static_cast<QWidget *>(ComboNivel)})
        right->addWidget(w);
    right->addSpacing(16);
    right->addWidget(BtGrafico);
    right->addWidget(LabelGrafico);
    right->addWidget(ComboGrafico);
    right->addSpacing(16);
    right->addWidget(new QLabel("Balancete:", tab));
    right->addWidget(BtBalSaveCSV);
    right->addWidget(BtBalPrint);
    right->addSpacing(16);
    right->addWidget(new QLabel("Extrato de Conta:", tab));
    right->addWidget(BtCtaSaveCSV);
    right->addWidget(BtCtaPrint);
    right->addWidget(CheckTotais);
    right->addStretch(1);
    lay->addLayout(right);

    PopupBal = new QMenu(this);
    PopupBal->setObjectName("PopupBal");
    QAction *find = PopupBal->addAction("Localizar...");
    PopupBal->addSeparator();
    QAction *printBal = PopupBal->addAction("Imprimir Balancete");
    QAction *printCta = PopupBal->addAction("Imprimir Extrato da Conta");
    // The actions are captured by value and enabled from the current state at each popup. Printing
    // the statement also needs a level-3 row under the cursor.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [=, this](const QPoint &p) {
        const BcteRow *r = currentBalRow();
        find->setEnabled(m_tbOpen);
        printBal->setEnabled(m_tbOpen);
        printCta->setEnabled(m_tbOpen && r && r->Nv == 3);
        PopupBal->popup(DBGrid1->viewport()->mapToGlobal(p));
    });
    connect(find, &QAction::triggered, this,
            [this] { showFindPanel(PanelFindBal, EditFindBal, {}); });

    PopupCta = new QMenu(this);
    PopupCta->setObjectName("PopupCta");
    QAction *saveSaldo = PopupCta->addAction("Salvar Extrato com Saldo em CSV");
    DBGrid2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid2, &QWidget::customContextMenuRequested, this, [=, this](const QPoint &p) {
        // Saving the statement with its balance needs at least one statement row.
        saveSaldo->setEnabled(!m_lctos->rows().empty());
        PopupCta->popup(DBGrid2->viewport()->mapToGlobal(p));
    });
    connect(saveSaldo, &QAction::triggered, this,
            [this] { base::guarded([this] { saveStatementWithBalanceCsv(); }); });

    connect(printBal, &QAction::triggered, this,
            [this] { base::guarded([this] { BtBalPrintClick(); }); });
    connect(printCta, &QAction::triggered, this,
            [this] { base::guarded([this] { BtCtaPrintClick(); }); });
    connect(BtBalPrint, &QPushButton::clicked, this,
            [this] { base::guarded([this] { BtBalPrintClick(); }); });
    connect(BtCtaPrint, &QPushButton::clicked, this,
            [this] { base::guarded([this] { BtCtaPrintClick(); }); });
    // Both combos refilter the rows already kept in m_tb; nothing is recomputed from the book.
    const auto onChooser = [this] {
        base::guarded([this] { MudarVisualizacaoBalancete(); });
    };
    connect(ComboGrupo, &QComboBox::currentIndexChanged, this, onChooser);
    connect(ComboNivel, &QComboBox::currentIndexChanged, this, onChooser);
    connect(BtBalSaveCSV, &QPushButton::clicked, this,
            [this] { base::guarded([this] { BtBalSaveCSVClick(); }); });
    connect(BtCtaSaveCSV, &QPushButton::clicked, this,
            [this] { base::guarded([this] { BtCtaSaveCSVClick(); }); });
    // Only a real click stores the choice in the user's record. The toggled connection below also
    // fires on setChecked.
    connect(CheckTotais, &QCheckBox::clicked, this,
            [this] { base::guarded([this] { CheckTotaisClick(); }); });
    // The statement on show gains or loses its day lines.
    connect(CheckTotais, &QCheckBox::toggled, this,
            [this] { base::guarded([this] { currentBalRowChanged(); }); });
    connect(BtFindBal, &QPushButton::clicked, this,
            [this] { base::guarded([this] { BtFindBalClick(); }); });
    connect(EditFindBal, &QLineEdit::returnPressed, this,
            [this] { base::guarded([this] { BtFindBalClick(); }); });
    // Moving through the trial balance loads the statement of the row reached.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { base::guarded([this] { currentBalRowChanged(); }); });
    connect(BtGrafico, &QPushButton::toggled, this,
            [this](bool on) { base::guarded([this, on] { BtGraficoToggled(on); }); });
    // A drill-down belongs to one side's chart, so switching between expenses and income returns
    // to the top level.
    connect(ComboGrafico, &QComboBox::currentIndexChanged, this, [this] {
        base::guarded([this] {
            m_drill.clear();
            showBalChart();
        });
    });
    // Activating a bar drills into its account; back returns to the top level.
    connect(ChartBal, &charts::ChartPanel::activated, this,
            [this](int i) { base::guarded([this, i] { chartActivated(i); }); });
    connect(ChartBal, &charts::ChartPanel::back, this,
            [this] { base::guarded([this] { chartBack(); }); });
    connect(ChartBal, &charts::ChartPanel::printRequested, this,
            [this] { base::guarded([this] { printChart(ChartBal->chart(), "Conta"); }); });
    return tab;
}

QWidget *TFormBalCalc::buildMapaTab()
{
    auto *tab = new QWidget;
    tab->setObjectName("TabBalMapa");
    auto *lay = new QVBoxLayout(tab);
    PanelBalMapa = bandLabel("PanelBalMapa", tab);
    DBGridMapa = accountGrid("DBGridMapa", tab);
    DBGridMapa->setModel(m_mapa);
    DBGridMapa->setItemDelegate(new BalRowDelegate(DBGridMapa));
    // Columns 0 to 2 match the trial balance's. Columns 3 to 27 are the year's figure columns, of
    // which showMapWindow shows only a window.
    DBGridMapa->setColumnWidth(0, 64);
    DBGridMapa->setColumnWidth(1, 36);
    DBGridMapa->setColumnWidth(2, 200);
    for (int c = 3; c < 28; ++c)
        DBGridMapa->setColumnWidth(c, 92);
    // There is no horizontal scroll bar; moving across the year is done by the month window, with
    // the buttons or Ctrl+arrows.
    DBGridMapa->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The grid itself is filtered for Ctrl+Left and Ctrl+Right, and its viewport for resizes.
    DBGridMapa->installEventFilter(this);
    DBGridMapa->viewport()->installEventFilter(this);
    DBGridMapa->setContextMenuPolicy(Qt::CustomContextMenu);
    PanelFindMapa =
        findPanel("PanelFindMapa", "EditFindMapa", "BtFindMapa", EditFindMapa, BtFindMapa, tab);
    watchFindPanel(DBGridMapa, PanelFindMapa, EditFindMapa, [this] { return m_mapOpen; });
    StackMapa = new QStackedWidget(tab);
    StackMapa->setObjectName("StackMapa");
    auto *table = new QWidget;
    auto *tableLay = new QVBoxLayout(table);
    tableLay->setContentsMargins(0, 0, 0, 0);
    tableLay->addWidget(DBGridMapa, 1);
    tableLay->addWidget(PanelFindMapa);
    ChartMapa = new charts::ChartPanel;
    ChartMapa->setObjectName("ChartMapa");
    StackMapa->addWidget(table);
    StackMapa->addWidget(ChartMapa);
    lay->addWidget(PanelBalMapa);
    lay->addWidget(StackMapa, 1);

    auto *below = new QHBoxLayout;
    BtMapaPrior = screenButton("BtMapaPrior", "<<", "Mês Anterior (Ctrl + Seta Esq)", tab);
    BtMapaNext = screenButton("BtMapaNext", ">>", "Próximo Mês (Ctrl + Seta Dir)", tab);
    LabelGrupoMapa = new QLabel("Visualizar Contas", tab);
    LabelGrupoMapa->setObjectName("LabelGrupoMapa");
    ComboGrupoMapa = chooserBox("ComboGrupoMapa", grupoItems(), tab);
    LabelGrupoMapa->setBuddy(ComboGrupoMapa);
    LabelNivelMapa = new QLabel("Visualizar Níveis:", tab);
    LabelNivelMapa->setObjectName("LabelNivelMapa");
    ComboNivelMapa = chooserBox("ComboNivelMapa", nivelItems(), tab);
    LabelNivelMapa->setBuddy(ComboNivelMapa);
    BtGraficoMapa = screenButton("BtGraficoMapa", "Grá&fico",
                                 "Mostrar o gráfico do ano no lugar do mapa (Alt+F)", tab);
    BtGraficoMapa->setCheckable(true);
    BtGraficoMapa->setAccessibleName("Mostrar gráfico do ano");
    below->addWidget(BtMapaPrior);
    below->addWidget(BtMapaNext);
    below->addWidget(BtGraficoMapa);
    below->addStretch(1);
    below->addWidget(LabelGrupoMapa);
    below->addWidget(ComboGrupoMapa);
    below->addWidget(LabelNivelMapa);
    below->addWidget(ComboNivelMapa);
    lay->addLayout(below);
    // Until a map has rows, the filters and month buttons stay disabled.
    setMapControlsEnabled(false);
    BtMapaPrior->setEnabled(false);
    BtMapaNext->setEnabled(false);

    PopupMapa = new QMenu(this);
    PopupMapa->setObjectName("PopupMapa");
    QAction *find = PopupMapa->addAction("Localizar...");
    PopupMapa->addSeparator();
    QAction *save = PopupMapa->addAction("Salvar Mapa em CSV");
    connect(DBGridMapa, &QWidget::customContextMenuRequested, this, [=, this](const QPoint &p) {
        find->setEnabled(m_mapOpen);
        save->setEnabled(m_mapOpen);
        PopupMapa->popup(DBGridMapa->viewport()->mapToGlobal(p));
    });
    connect(find, &QAction::triggered, this,
            [this] { showFindPanel(PanelFindMapa, EditFindMapa, {}); });
    connect(save, &QAction::triggered, this, [this] { base::guarded([this] { saveMapCsv(); }); });

    const auto onChooser = [this] {
        base::guarded([this] { MudarVisualizacaoMapa(); });
    };
    connect(ComboGrupoMapa, &QComboBox::currentIndexChanged, this, onChooser);
    connect(ComboNivelMapa, &QComboBox::currentIndexChanged, this, onChooser);
    connect(BtMapaPrior, &QPushButton::clicked, this, [this] { BtMapaVisible(BtMapaPrior); });
    connect(BtMapaNext, &QPushButton::clicked, this, [this] { BtMapaVisible(BtMapaNext); });
    connect(BtFindMapa, &QPushButton::clicked, this,
            [this] { base::guarded([this] { BtFindMapaClick(); }); });
    connect(EditFindMapa, &QLineEdit::returnPressed, this,
            [this] { base::guarded([this] { BtFindMapaClick(); }); });
    connect(BtGraficoMapa, &QPushButton::toggled, this,
            [this](bool on) { base::guarded([this, on] { BtGraficoMapaToggled(on); }); });
    connect(ChartMapa, &charts::ChartPanel::printRequested, this,
            [this] { base::guarded([this] { printChart(ChartMapa->chart(), "Mês"); }); });
    return tab;
}

void TFormBalCalc::buildBottomBar()
{
    // Both buttons serve the current tab. BtSaveCSV saves the map or all statements; BtPrint,
    // hidden on the map tab, prints all statements.
    auto *bar = new QWidget(this);
    auto *lay = new QHBoxLayout(bar);
    lay->setContentsMargins(0, 0, 0, 0);
    BtSaveCSV = screenButton("BtSaveCSV", "Salvar CSV", "", bar);
    BtPrint = screenButton("BtPrint", "Imprimir",
                           "Imprimir Extrato de Todas as Contas do Balancete", bar);
    connect(BtPrint, &QPushButton::clicked, this,
            [this] { base::guarded([this] { BtPrintClick(); }); });
    BtFechar = screenButton("BtFechar", "Fechar", "", bar);
    lay->addWidget(BtSaveCSV);
    lay->addWidget(BtPrint);
    lay->addStretch(1);
    lay->addWidget(BtFechar);
    connect(BtSaveCSV, &QPushButton::clicked, this,
            [this] { base::guarded([this] { BtSaveCSVClick(); }); });
    connect(BtFechar, &QPushButton::clicked, this, &QDialog::close);
}

void TFormBalCalc::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Feature screens sit 5 pixels below the main window's top, 4 inside its right edge.
    if (!m_placed && parentWidget()) {
        base::placeBesideMainWindow(this);
        m_placed = true;
    }
    DBGrid1->setFocus();
}

void TFormBalCalc::applyPeriodTitles()
{
    // Every caption tied to the period is refreshed together: the period button, which is 104 wide
    // for a month and 154 otherwise, the band, and the grid's value headers.
    BtPeriodo->setText(periodCaption(DtIniBal, DtFimBal, mode));
    BtPeriodo->setFixedWidth(mode == PeriodMode::Month ? 104 : 154);
    PanelBal->setText(" Balancete " + PeriodoBal(DtIniBal, DtFimBal, mode));
    m_bcte->setValueTitles(valueTitles(DtIniBal, DtFimBal, mode));
}

void TFormBalCalc::setBalControlsEnabled(bool on)
{
    // Only the trial balance's own filters and exports are switched; the chart toggle, CheckTotais
    // and the bottom bar stay usable.
    for (QWidget *w : {static_cast<QWidget *>(ComboGrupo), static_cast<QWidget *>(ComboNivel),
                       static_cast<QWidget *>(LabelGrupo), static_cast<QWidget *>(LabelNivel),
                       static_cast<QWidget *>(BtBalSaveCSV), static_cast<QWidget *>(BtCtaSaveCSV),
                       static_cast<QWidget *>(BtBalPrint), static_cast<QWidget *>(BtCtaPrint)})
        w->setEnabled(on);
}

void TFormBalCalc::setMapControlsEnabled(bool on)
{
    for (QWidget *w :
         {static_cast<QWidget *>(ComboGrupoMapa), static_cast<QWidget *>(ComboNivelMapa),
          static_cast<QWidget *>(LabelGrupoMapa), static_cast<QWidget *>(LabelNivelMapa)})
        w->setEnabled(on);
}

void TFormBalCalc::BalView()
{
    // The balance is marked closed and its models cleared first, so nothing reads the previous
    // period's rows while or after the new ones are computed.
    m_tbOpen = false;
    m_bcte->setRows({});
    m_lctos->clear();
    PanelCirc->clear();
    applyPeriodTitles();
    {
        // The busy cursor ends with this block, before any message appears.
        base::WaitCursor wait;
        // The statements' ledger is built only when there are trial balance rows. Every reader of
        // it (currentBalRowChanged, BtSaveCSVClick, BtPrintClick) first requires m_tbOpen.
        m_tb = ledger::BalView(Book::of(m_dm), DtIniBal, DtFimBal);
        if (!m_tb.empty())
            m_ledger = Ledger::build(Book::of(m_dm), DtIniBal, DtFimBal);
    }
    // A drilled account may not exist in the new period, so the chart returns to its top level.
    m_drill.clear();
    // The net worth line is refreshed even for an empty period.
    showNetWorth();
    if (m_tb.empty()) {
        setBalControlsEnabled(false);
        // A chart on show is redrawn for the empty period before the message.
        showBalChart();
        base::Mensagem(texts::kNadaNoPeriodo, 0);
        return;
    }
    // From here on the actions may read m_tb and m_ledger.
    m_tbOpen = true;
    setBalControlsEnabled(true);
    MudarVisualizacaoBalancete();
    showBalChart();
}

void TFormBalCalc::MudarVisualizacaoBalancete()
{
    // Combo changes during an empty period are ignored.
    if (!m_tbOpen)
        return;
    m_bcte->setRows(ledger::MudarVisualizacaoBalancete(m_tb.rows, Nivel(ComboNivel->currentIndex()),
                                                       Grupo(ComboGrupo->currentIndex())));
    // With no row left, the current index stays as it is; the call below then finds no row and
    // clears the statement.
    if (m_bcte->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_bcte->index(0, 0));
    // This is called directly rather than left to currentRowChanged, so the statement follows the
    // new rows even when the current row number is unchanged.
    currentBalRowChanged();
    DBGrid1->setFocus();
}

// Returns null while the balance is closed, with no current index, or with an index past the
// model's rows. The pointer is into the model and lasts only until its rows are next replaced.
const BcteRow *TFormBalCalc::currentBalRow() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    if (!m_tbOpen || !i.isValid() || size_t(i.row()) >= m_bcte->rows().size())
        return nullptr;
    return &m_bcte->rows()[size_t(i.row())];
}

void TFormBalCalc::currentBalRowChanged()
{
    const BcteRow *r = currentBalRow();
    PanelCirc->setText(r ? r->TituloExtrato : QString());
    // Only level-3 rows (Nv 3) have a statement. Any other row, or none, empties the statement
    // grid, while PanelCirc still shows the row's title.
    if (!r || r->Nv != 3) {
        m_lctos->clear();
        return;
    }
    // The opening text is the printout's, and the balances those of the rows it is given.
    m_lctos->setStatement(r->Cta, withOpening(m_ledger.of(r->Cta), r->SaldoAnt), r->SaldoAnt,
                          textSaldoAnt(DtIniBal), CheckTotais->isChecked());
}

void TFormBalCalc::BtPeriodoClick()
{
    // One period dialog, created in the constructor, serves both tabs and is set up afresh for
    // each use.
    entries::TFormData &d = *m_periodDialog;
    d.setMonthDate(DtIniBal);
    d.setIntervalDates(DtIniBal, DtFimBal);
    d.setPageSet(4);
    // Tag carries the mode in and out: 2 on return means another period, and any other value means
    // a month.
    d.Tag = int(mode);
    if (d.exec() == QDialog::Accepted) {
        DtIniBal = d.chosen().ini;
        DtFimBal = d.chosen().fim;
        mode = d.Tag == 2 ? PeriodMode::Other : PeriodMode::Month;
        BalView();
    }
    // Focus returns to the chart or the grid even when the dialog is cancelled.
    focusBal();
}

void TFormBalCalc::BtPeriodoMapaClick()
{
    entries::TFormData &d = *m_periodDialog;
    // The dialog opens on 1 January of the map's year, and only the year of the chosen start is
    // kept.
    d.setYearDate(QDate(AnoMapa, 1, 1));
    d.setPageSet(3);
    d.Tag = 3;
    if (d.exec() == QDialog::Accepted) {
        // The map's year is its own: the trial balance keeps its period.
        AnoMapa = d.chosen().ini.year();
        BalMapaView();
    }
    DBGridMapa->setFocus();
}

void TFormBalCalc::PageControl1Change()
{
    const bool bal = PageControl1->currentWidget() == TabBal;
    PanelFindBal->hide();
    PanelFindMapa->hide();
    // Each tab has its own period button; only the trial balance has the all-statements print.
    BtPeriodo->setVisible(bal);
    BtPeriodoMapa->setVisible(!bal);
    BtPrint->setVisible(bal);
    base::setHelpTag(BtFinHelp, bal ? 2041 : 2042);
    BtSaveCSV->setToolTip(bal ? "Salvar o Extrato de Todas as Contas em Arquivo CSV"
                              : "Salvar o Mapa do Ano em Arquivo CSV");
    if (bal) {
        DBGrid1->setFocus();
        return;
    }
    // The first visit opens the map on the year of the trial balance's start. The month window is
    // built for that start month and for as many months as fit the viewport.
    if (!m_mapComputed) {
        // Marked before the first computation, whatever it finds; later only the year button
        // recomputes.
        m_mapComputed = true;
        AnoMapa = year(DtIniBal);
        m_window = MapWindow::forMonth(DtIniBal.month(), mapMonthsThatFit());
        BalMapaView();
    }
    DBGridMapa->setFocus();
}

// Mirrors BalView for the map. The map is closed and emptied first, and the year captions are set
// even when nothing is found. Then the rows are filtered and the month window is applied.
void TFormBalCalc::BalMapaView()
{
    m_mapOpen = false;
    m_mapa->setRows({});
    m_mapa->setYear(AnoMapa);
    BtPeriodoMapa->setText(mapYearCaption(AnoMapa));
    PanelBalMapa->setText(mapBandCaption(AnoMapa));
    {
        base::WaitCursor wait;
        m_map = ledger::BalMapaView(Book::of(m_dm), AnoMapa);
    }
    if (m_map.empty()) {
        setMapControlsEnabled(false);
        BtMapaPrior->setEnabled(false);
        BtMapaNext->setEnabled(false);
        showMapChart();
        base::Mensagem(texts::kNadaNoPeriodo, 0);
        return;
    }
    m_mapOpen = true;
    setMapControlsEnabled(true);
    MudarVisualizacaoMapa();
    // A null sender moves the window neither way; it only reapplies the window to the new rows.
    BtMapaVisible(nullptr);
    showMapChart();
}

void TFormBalCalc::MudarVisualizacaoMapa()
{
    if (!m_mapOpen)
        return;
    m_mapa->setRows(ledger::MudarVisualizacaoMapa(m_map.rows, Nivel(ComboNivelMapa->currentIndex()),
                                                  Grupo(ComboGrupoMapa->currentIndex())));
    if (m_mapa->rowCount() > 0)
        DBGridMapa->setCurrentIndex(m_mapa->index(0, 0));
    DBGridMapa->setFocus();
}

// The buttons and the Ctrl+arrows of eventFilter both come here, and the sender picks the
// direction.
void TFormBalCalc::BtMapaVisible(QObject *sender)
{
    PanelFindMapa->hide();
    if (sender == BtMapaNext)
        m_window.forward();
    else if (sender == BtMapaPrior)
        m_window.back();
    showMapWindow();
    DBGridMapa->setFocus();
}

void TFormBalCalc::showMapWindow()
{
    // The month window moves the map's columns: nothing to move while the chart is shown.
    const bool onMap = m_mapOpen && !BtGraficoMapa->isChecked();
    BtMapaPrior->setEnabled(onMap && m_window.canGoBack());
    BtMapaNext->setEnabled(onMap && m_window.canGoForward());
    // Tag holds the window position for each button: P for back and P + 1 for forward.
    BtMapaPrior->setProperty("Tag", m_window.P);
    BtMapaNext->setProperty("Tag", m_window.P + 1);
    // Each of the 28 columns is hidden unless the window lists it.
    const std::vector<int> shown = m_window.visibleColumns();
    for (int c = 0; c < 28; ++c)
        DBGridMapa->setColumnHidden(c, std::find(shown.begin(), shown.end(), c) == shown.end());
}

int TFormBalCalc::mapMonthsThatFit() const
{
    // Measured on the columns on show: the account's, the opening balance's and the first
    // month's (a column the user widened counts at its width).
    const int first = 2 * m_window.P + 1;
    const auto w = [this](int c) {
        return DBGridMapa->columnWidth(c);
    };
    return MapWindow::monthsThatFit(DBGridMapa->viewport()->width(), w(0) + w(1) + w(2) + w(first),
                                    w(first + 1) + w(first + 2));
}

bool TFormBalCalc::eventFilter(QObject *watched, QEvent *event)
{
    // A wider map shows more months at once.
    if (event->type() == QEvent::Resize && watched == DBGridMapa->viewport() && m_mapComputed) {
        // This runs only after the map's first computation, and acts only when the count changes,
        // so a resize that fits the same months does nothing.
        if (const int months = mapMonthsThatFit(); months != m_window.months) {
            m_window.setMonths(months);
            showMapWindow();
        }
    }
    if (event->type() == QEvent::KeyPress && watched == DBGridMapa) {
        auto *k = static_cast<QKeyEvent *>(event);
        if ((k->modifiers() & Qt::ControlModifier) &&
            (k->key() == Qt::Key_Right || k->key() == Qt::Key_Left)) {
            if (m_mapOpen)
                BtMapaVisible(k->key() == Qt::Key_Right ? BtMapaNext : BtMapaPrior);
            // The keys are consumed even with no map, so Ctrl+Left and Ctrl+Right never reach the
            // grid.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormBalCalc::BtFindBalClick()
{
    const std::optional<SearchKey> key = readSearch(EditFindBal);
    // An unreadable search returns with the panel still open and its text kept.
    if (!key)
        return;
    PanelFindBal->hide();
    // An account-code search looks up by ExtCta and a number search by account number. No match
    // passes an empty ExtCta to locate.
    const BcteRow *row = key->kind == SearchKey::Kind::Account ? m_tb.findExtCta(key->code)
                                                               : m_tb.findCta(key->number);
    // locate also gets the combos and a callback that refilters this grid.
    locate(DBGrid1, ComboGrupo, ComboNivel, *key, row ? row->ExtCta : QString(),
           [this] { MudarVisualizacaoBalancete(); });
}

void TFormBalCalc::BtFindMapaClick()
{
    const std::optional<SearchKey> key = readSearch(EditFindMapa);
    if (!key)
        return;
    PanelFindMapa->hide();
    const MapaRow *row = nullptr;
    if (key->kind == SearchKey::Kind::Account) {
        row = m_map.findExtCta(key->code);
    } else {
        // By number only level-3 rows count, and the last match in the rows wins.
        for (const MapaRow &r : m_map.rows)
            if (r.Nv == 3 && r.Cta == key->number)
                row = &r;
    }
    locate(DBGridMapa, ComboGrupoMapa, ComboNivelMapa, *key, row ? row->ExtCta : QString(),
           [this] { MudarVisualizacaoMapa(); });
}

bool TFormBalCalc::balAvailable()
{
    if (!m_tbOpen) {
        base::Mensagem(texts::kNaoDisponivel, 0);
        return false;
    }
    // The balance is open but filtered to nothing, so the group combo gets the focus to widen the
    // view.
    if (m_bcte->rowCount() == 0) {
        base::Mensagem(texts::kNenhumaVisivel, 0);
        ComboGrupo->setFocus();
        return false;
    }
    return true;
}

bool TFormBalCalc::level3Selected()
{
    const BcteRow *r = currentBalRow();
    // A level-3 account is recognised here by an ExtCta longer than 6 characters.
    if (!r || r->ExtCta.size() <= 6) {
        base::Mensagem(texts::kSo3Nivel, 0);
        return false;
    }
    return true;
}

void TFormBalCalc::BtBalSaveCSVClick()
{
    if (!balAvailable())
        return;
    // The CSV header is the three account columns followed by the same value titles the grid
    // shows.
    QStringList titles{"Conta", "Red", "Nome da Conta"};
    titles << valueTitles(DtIniBal, DtFimBal, mode);
    base::saveCsvListing(
        this, "Balancete.CSV",
        trialBalanceCsv(accounts::csvUserOf(m_dm), PanelBal->text(), titles, m_bcte->rows()),
        "OK. Balancete gravado no arquivo \r\n");
}

bool TFormBalCalc::statementAvailable(const char *noEntriesText)
{
    // The checks run in order and stop at the first failure, each with its own message.
    // noEntriesText lets CSV and print say different things when the account has no entries.
    if (!balAvailable() || !level3Selected())
        return false;
    if (m_lctos->rows().empty()) {
        base::Mensagem(noEntriesText, 0);
        return false;
    }
    return true;
}

void TFormBalCalc::BtCtaSaveCSVClick()
{
    if (!statementAvailable(texts::kSemLctosCsv))
        return;
    // The export is stamped with base::today and the current clock time.
    const StatementPeriod p{PeriodoBal(DtIniBal, DtFimBal, mode), DtIniBal, DtFimBal,
                            QDateTime(base::today(), QTime::currentTime())};
    base::saveCsvListing(this, "ExtratoDeConta.CSV",
                         statementCsv(accounts::csvUserOf(m_dm), p, *currentBalRow(),
                                      m_lctos->rows(), CheckTotais->isChecked()),
                         "OK. Extrato de Conta gravado no arquivo \r\n");
}

void TFormBalCalc::saveStatementWithBalanceCsv()
{
    if (!statementAvailable(texts::kSemLctosCsv))
        return;
    const StatementPeriod p{PeriodoBal(DtIniBal, DtFimBal, mode), DtIniBal, DtFimBal,
                            QDateTime(base::today(), QTime::currentTime())};
    base::saveCsvListing(this, "ExtratoComSaldo.CSV",
                         statementWithBalanceCsv(accounts::csvUserOf(m_dm), p, *currentBalRow(),
                                                 m_lctos->rows(), CheckTotais->isChecked()),
                         "OK. Extrato com Saldo gravado no arquivo \r\n");
    DBGrid2->setFocus();
}

void TFormBalCalc::BtSaveCSVClick()
{
    // On the map tab the shared button saves the map instead.
    if (PageControl1->currentWidget() == TabBalMapa) {
        saveMapCsv();
        return;
    }
    if (!balAvailable())
        return;
    // All statements need the level combo to include level-3 accounts.
    if (!showsLevel3(Nivel(ComboNivel->currentIndex()))) {
        base::Mensagem(texts::kNiveisExtratos, 0);
        ComboNivel->setFocus();
        return;
    }
    const StatementPeriod p{PeriodoBal(DtIniBal, DtFimBal, mode), DtIniBal, DtFimBal,
                            QDateTime(base::today(), QTime::currentTime())};
    base::saveCsvListing(this, "ExtratosDeTodasAsContas.CSV",
                         allStatementsCsv(accounts::csvUserOf(m_dm), p, m_bcte->rows(), m_ledger),
                         "OK. Extratos de Todas as Contas gravados no arquivo \r\n");
}

void TFormBalCalc::BtBalPrintClick()
{
    if (!balAvailable())
        return;
    reports::TRM rm(m_dm, this);
    rm.setParameter("ReportTitle1", PanelBal->text());
    rm.setParameter("SaldoAnt", saldoAntHeader(DtIniBal));
    // The variation header is the second value title; value() yields an empty string if there is
    // none.
    rm.setParameter("Variacao", valueTitles(DtIniBal, DtFimBal, mode).value(1));
    rm.setParameter("SaldoAtual", saldoAtualHeader(DtFimBal));
    rm.setDataView("DvBcte", bcteView(m_bcte->rows()));
    // Without a net worth result the line is left empty.
    rm.setParameter("Patrimonio", m_worth ? netWorthLine(*m_worth) : QString());
    const charts::Chart chart = balChart();
    // The pages of the balance chart go with the report, for the chosen side and drill-down,
    // whether the chart is on show or not.
    rm.run("RepBcte", charts::chartPages(chart, rm.pageHeader(chart.title), "Conta"));
    focusBal();
}

void TFormBalCalc::BtCtaPrintClick()
{
    if (!statementAvailable(texts::kSemLctosImprimir))
        return;
    reports::TRM rm(m_dm, this);
    const StatementPrint print =
        statementPrint(PeriodoBal(DtIniBal, DtFimBal, mode), DtIniBal, DtFimBal, *currentBalRow(),
                       m_lctos->rows(), CheckTotais->isChecked());
    print.setOn(rm);
    rm.run(print.report);
    DBGrid1->setFocus();
}

void TFormBalCalc::BtPrintClick()
{
    // Prints the statements of every visible account; the map tab has nothing of this kind.
    if (PageControl1->currentWidget() == TabBalMapa)
        return;
    if (!balAvailable())
        return;
    if (!showsLevel3(Nivel(ComboNivel->currentIndex()))) {
        base::Mensagem(texts::kNiveisExtratos, 0);
        ComboNivel->setFocus();
        return;
    }
    reports::TRM rm(m_dm, this);
    rm.setParameter("ReportTitle1",
                    "Relação de Extratos de Contas " + PeriodoBal(DtIniBal, DtFimBal, mode));
    rm.setDataView("DvBcte", bcteView(m_bcte->rows()));
    // The whole ledger goes to the report, alongside the visible trial balance rows.
    rm.setDataView("DvLcPrn", lctosView(m_ledger.rows()));
    rm.run("RepRazao");
}

void TFormBalCalc::saveMapCsv()
{
    // This needs a computed map with visible rows; one message covers both cases.
    if (!m_mapOpen || m_mapa->rowCount() == 0) {
        base::Mensagem(texts::kMapaIndisponivel, 0);
        return;
    }
    base::saveCsvListing(
        this, "BalanceteMapaDoAno.CSV",
        yearMapCsv(accounts::csvUserOf(m_dm), PanelBalMapa->text(), AnoMapa, m_mapa->rows()),
        "OK. Balancete [Mapa do Ano] gravado no arquivo \r\n");
}

void TFormBalCalc::setAssetsValue(base::AssetsValue assetsValue)
{
    // The callback is stored and the net worth recomputed at once; showNetWorth calls it again on
    // each later BalView.
    m_assetsValue = std::move(assetsValue);
    showNetWorth();
}

void TFormBalCalc::showNetWorth()
{
    // Without a callback both amounts stay default-constructed.
    std::pair<base::Money, base::Money> assets;
    if (m_assetsValue)
        assets = m_assetsValue(DtIniBal, DtFimBal);
    // Net worth combines the trial balance's figures up to the period end with the two amounts the
    // callback returns for the period.
    m_worth = netWorthOf(m_tb, DtFimBal, assets.first, assets.second);
    const QString line = netWorthLine(*m_worth);
    LabelPatrimonio->setText(line);
    LabelPatrimonio->setAccessibleName(line);
    // The tooltip breaks the line down into cash accounts, goods, and the sum of both on the day
    // before the period.
    LabelPatrimonio->setToolTip("Contas de Saldo/Circulante: " + base::formatMoney(m_worth->cash) +
                                "\nBens: " + base::formatMoney(m_worth->assets) +
                                "\nNo dia anterior ao período: " +
                                base::formatMoney(m_worth->cashBefore + m_worth->assetsBefore));
}

void TFormBalCalc::focusBal()
{
    if (BtGrafico->isChecked())
        ChartBal->setFocus();
    else
        DBGrid1->setFocus();
}

AccountsChart TFormBalCalc::accountsShown() const
{
    // Index 1 charts income; any other index charts expenses.
    const ChartSide side =
        ComboGrafico->currentIndex() == 1 ? ChartSide::Income : ChartSide::Expenses;
    const QString period = periodCaption(DtIniBal, DtFimBal, mode);
    // With a drilled account the chart is that account's breakdown; otherwise it is the side's top
    // level.
    return m_drill.isEmpty() ? accountsChart(m_tb, side, period)
                             : accountsDrill(m_tb, side, m_drill, period);
}

charts::Chart TFormBalCalc::balChart() const
{
    // Printing uses this, so the chart is computed even while it is hidden.
    return accountsShown().chart;
}

void TFormBalCalc::showBalChart()
{
    // Nothing is computed while the tables are on show; BtGraficoToggled redraws when the chart is
    // turned on.
    if (!BtGrafico->isChecked())
        return;
    const AccountsChart shown = accountsShown();
    // Bar i of the chart stands for m_barCodes[i], which chartActivated reads.
    m_barCodes = shown.codes;
    ChartBal->setChart(shown.chart);
    ChartBal->setBackVisible(!m_drill.isEmpty());
}

void TFormBalCalc::BtGraficoToggled(bool on)
{
    // Turning the chart on or off always starts again from its top level.
    StackBal->setCurrentIndex(on ? 1 : 0);
    PanelFindBal->hide();
    m_drill.clear();
    showBalChart();
    focusBal();
}

void TFormBalCalc::chartActivated(int category)
{
    // There is only one level of drill-down: a bar on a drilled chart, or an index outside the
    // bars, is ignored.
    if (!m_drill.isEmpty() || category < 0 || category >= m_barCodes.size())
        return;
    m_drill = m_barCodes[category];
    showBalChart();
}

void TFormBalCalc::chartBack()
{
    if (m_drill.isEmpty())
        return;
    // The drilled code is kept so the keyboard can return to its bar after the redraw.
    const QString from = m_drill;
    m_drill.clear();
    showBalChart();
    // The keyboard comes back to the bar it opened.
    ChartBal->setCurrent(int(m_barCodes.indexOf(from)));
    ChartBal->setFocus();
}

void TFormBalCalc::BtGraficoMapaToggled(bool on)
{
    StackMapa->setCurrentIndex(on ? 1 : 0);
    PanelFindMapa->hide();
    // The month buttons are enabled or disabled again for the new view.
    showMapWindow();
    showMapChart();
    if (on)
        ChartMapa->setFocus();
    else
        DBGridMapa->setFocus();
}

void TFormBalCalc::showMapChart()
{
    if (!BtGraficoMapa->isChecked())
        return;
    // Without a map the chart shows only its title and the year.
    if (!m_mapOpen) {
        charts::Chart none;
        none.title = "O ano mês a mês";
        none.period = "Ano " + QString::number(AnoMapa);
        ChartMapa->setChart(none);
        return;
    }
    // The year before is read only for the chart, once per year shown.
    if (!m_prevMap || m_prevMap->AnoMapa != AnoMapa - 1) {
        base::WaitCursor wait;
        m_prevMap = ledger::BalMapaView(Book::of(m_dm), AnoMapa - 1);
        m_prevMap->AnoMapa = AnoMapa - 1;
    }
    // The chart gets both the shown year's map and the year before.
    ChartMapa->setChart(yearChart(m_map, &*m_prevMap));
}

void TFormBalCalc::printChart(const charts::Chart &c, const QString &categoryCaption)
{
    reports::TRM rm(m_dm, this);
    charts::printChart(c, categoryCaption, rm, this);
}

void TFormBalCalc::CheckTotaisClick()
{
    // The box's state is stored in the user's record at once, and the constructor reads it back
    // when the dialog next opens.
    data::Table *u = &m_dm.tbUser();
    u->edit();
    u->setValue("ExtratoTotDiario", CheckTotais->isChecked());
    u->post();
}

} // namespace ledger
