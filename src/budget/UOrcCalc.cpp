/*
 * Runs the monthly budget screen: a grid of accounts with budgeted and realised values, a result
 * band under the value columns, and a chart tab for the same month or for the year to date. The
 * month's data lives in m_month, loaded by OrcView. OrcResultado then shows the totals, refills
 * the grid through the group and level filters while keeping the selected row, and redraws the
 * chart. The year-to-date rows in m_ytd are computed only when the chart first needs them, and
 * each OrcView drops them. Choosing a new month, generating a month through TFormOrcBase and
 * budgeting one account each finish with OrcView followed by OrcResultado.
 */
#include "UOrcCalc.h"

#include "UOrcBase.h"
#include "UOrcEdit.h"
#include "budgetcsv.h"
#include "generation.h"
#include "orcmodel.h"

#include <accounts/listings.h>
#include <base/application.h>
#include <base/csvsave.h>
#include <base/dates.h>
#include <base/format.h>
#include <base/helptag.h>
#include <base/mensagem.h>
#include <base/waitcursor.h>
#include <base/windowplaces.h>
#include <charts/chartpanel.h>
#include <charts/chartreport.h>
#include <data/UDM.h>
#include <data/table.h>
#include <entries/UData.h>
#include <ledger/findpanel.h>
#include <ledger/screenparts.h>
#include <reports/URM.h>

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace budget {

namespace {

// Makes a bold, right-aligned figure label of the result band.
QLabel *resultLabel(const char *name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The absolute value, blue when the signed value is 0 or more and red below 0.
void showTotal(QLabel *label, base::Money m)
{
    label->setText(base::formatMoney(m.abs()));
    QPalette p = label->palette();
    // The text holds only the absolute value, so the colour is the only sign a figure carries.
    p.setColor(QPalette::WindowText, m.centavos() < 0 ? QColor(Qt::red) : QColor(Qt::blue));
    label->setPalette(p);
}

} // namespace

TFormOrcCalc::TFormOrcCalc(data::TDM &dm, const QDate &dtIni, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_periodDialog(new entries::TFormData(this)),
      m_orcBase(new TFormOrcBase(this)), m_model(new OrcModel(this))
{
    setObjectName("TFormOrcCalc");
    setWindowTitle("Quorvila :: Orçamento  [" + dm.CodUsuario() + "  " +
                   dm.tbUser().asString("Nome") + "]");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    base::AjustarFormatoDatas();
    // The budget period runs from the first to the last day of dtIni's month, e.g. 2026-02-15
    // gives 2026-02-01 to 2026-02-28.
    DtIniOrc = QDate(dtIni.year(), dtIni.month(), 1);
    DtFimOrc = DtIniOrc.addMonths(1).addDays(-1);

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(buildTopBar());
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    TabOrc = buildTab();
    PageControl1->addTab(TabOrc, "Orçamento");
    TabGrafico = buildChartTab();
    PageControl1->addTab(TabGrafico, "Grá&fico");
    // Every tab change calls refreshChart, which does nothing off the chart tab, so the chart is
    // only built while it can be seen.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        base::guarded([this] { refreshChart(); });
        if (PageControl1->currentWidget() == TabGrafico)
            ChartOrc->setFocus();
    });
    outer->addWidget(PageControl1, 1);
    outer->addWidget(buildBottomBar());
    buildPopup();
    base::makeResizable(this, QSize(780, 600), objectName());
    base::rememberColumns(DBGrid1, objectName() + ".DBGrid1");

    // Titles are set before the data loads. The generation dialog's source months follow the
    // budget month and are set from monthBefore(DtIniOrc), both here and on every month change.
    applyMonthTitles();
    m_orcBase->setSourceMonths(monthBefore(DtIniOrc));
    // The first load runs in the constructor, so the grid is filled before the dialog is shown.
    base::guarded([this] {
        OrcView();
        OrcResultado();
    });
}

TFormOrcCalc::~TFormOrcCalc() = default;

QWidget *TFormOrcCalc::buildTopBar()
{
    auto *bar = new QWidget(this);
    auto *lay = new QHBoxLayout(bar);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addStretch(1);
    BtPeriodo = ledger::screenButton("BtPeriodo", "", "Selecionar o período do Orçamento", bar);
    BtPeriodo->setFixedWidth(154);
    BtFinHelp = ledger::screenButton("BtFinHelp", "Ajuda", "Ajuda", bar);
    // Asking for help also hides the find panel.
    base::wireHelp(BtFinHelp, 2046, [this] { PanelFindOrc->hide(); });
    lay->addWidget(BtPeriodo);
    lay->addWidget(BtFinHelp);
    connect(BtPeriodo, &QPushButton::clicked, this,
            [this] { base::guarded([this] { BtPeriodoClick(); }); });
    return bar;
}

QWidget *TFormOrcCalc::buildTab()
{
    auto *tab = new QWidget;
    tab->setObjectName("TabOrc");
    auto *lay = new QVBoxLayout(tab);
    PanelOrc = ledger::bandLabel("PanelOrc", tab);
    DBGrid1 = ledger::accountGrid("DBGrid1", tab);
    DBGrid1->setModel(m_model);
    DBGrid1->setItemDelegate(new OrcRowDelegate(DBGrid1));
    // The widths apply to the model's seven columns in order.
    const int widths[] = {64, 36, 236, 96, 96, 70, 96};
    for (int c = 0; c < 7; ++c)
        DBGrid1->setColumnWidth(c, widths[c]);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // Resizing a grid column moves the result figures with it.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this] { placeResultLabels(); });

    PanelFindOrc =
        ledger::findPanel("PanelFindOrc", "EditFindOrc", "BtFindOrc", EditFindOrc, BtFindOrc, tab);
    // The find panel is only allowed while the grid has rows.
    ledger::watchFindPanel(DBGrid1, PanelFindOrc, EditFindOrc,
                           [this] { return m_model->rowCount() > 0; });
    connect(BtFindOrc, &QPushButton::clicked, this,
            [this] { base::guarded([this] { BtFindOrcClick(); }); });
    connect(EditFindOrc, &QLineEdit::returnPressed, this,
            [this] { base::guarded([this] { BtFindOrcClick(); }); });

    auto *choosers = new QHBoxLayout;
    LabelGrupo = new QLabel("Visualizar Contas", tab);
    LabelGrupo->setObjectName("LabelGrupo");
    ComboGrupo = ledger::chooserBox("ComboGrupo", grupoOrcItems(), tab);
    LabelGrupo->setBuddy(ComboGrupo);
    LabelNivel = new QLabel("Visualizar Níveis:", tab);
    LabelNivel->setObjectName("LabelNivel");
    ComboNivel = ledger::chooserBox("ComboNivel", ledger::nivelItems(), tab);
    LabelNivel->setBuddy(ComboNivel);
    BtOrcar = ledger::screenButton("BtOrcar", "&Orçar Conta  ", "Orçar a conta selecionada", tab);
    BtGerar = ledger::screenButton("BtGerar", "&Gerar Orçam.", "Gerar o Orçamento do mês", tab);
    choosers->addWidget(LabelGrupo);
    choosers->addWidget(ComboGrupo);
    choosers->addSpacing(12);
    choosers->addWidget(LabelNivel);
    choosers->addWidget(ComboNivel);
    choosers->addStretch(1);
    choosers->addWidget(BtOrcar);
    choosers->addWidget(BtGerar);

    lay->addWidget(PanelOrc);
    lay->addWidget(DBGrid1, 1);
    lay->addWidget(buildResultBand(tab));
    lay->addWidget(PanelFindOrc);
    lay->addLayout(choosers);

    // Either combo rebuilds the grid's rows from m_month and selects the first row.
    const auto onChooser = [this] {
        base::guarded([this] { MudarVisualizacaoOrcamento(); });
    };
    connect(ComboGrupo, &QComboBox::currentIndexChanged, this, onChooser);
    connect(ComboNivel, &QComboBox::currentIndexChanged, this, onChooser);
    connect(BtOrcar, &QPushButton::clicked, this,
            [this] { base::guarded([this] { BtOrcarClick(); }); });
    connect(BtGerar, &QPushButton::clicked, this,
            [this] { base::guarded([this] { BtGerarClick(); }); });
    return tab;
}

QWidget *TFormOrcCalc::buildChartTab()
{
    auto *tab = new QWidget;
    tab->setObjectName("TabGrafico");
    auto *lay = new QVBoxLayout(tab);
    auto *choosers = new QHBoxLayout;
    LabelPeriodoGrafico = new QLabel("&Período:", tab);
    ComboPeriodoGrafico = ledger::chooserBox("ComboPeriodoGrafico",
                                             {"Mês", "Acumulado no ano (janeiro até o mês)"}, tab);
    LabelPeriodoGrafico->setBuddy(ComboPeriodoGrafico);
    ComboPeriodoGrafico->setAccessibleName("Período do gráfico");
    LabelLadoGrafico = new QLabel("&Contas:", tab);
    ComboLadoGrafico = ledger::chooserBox("ComboLadoGrafico", {"Despesas", "Receitas"}, tab);
    LabelLadoGrafico->setBuddy(ComboLadoGrafico);
    ComboLadoGrafico->setAccessibleName("Contas do gráfico");
    choosers->addWidget(LabelPeriodoGrafico);
    choosers->addWidget(ComboPeriodoGrafico);
    choosers->addSpacing(12);
    choosers->addWidget(LabelLadoGrafico);
    choosers->addWidget(ComboLadoGrafico);
    choosers->addStretch(1);
    LabelAcimaGrafico = new QLabel("Em vermelho: despesas acima do orçado", tab);
    LabelAcimaGrafico->setObjectName("LabelAcimaGrafico");
    QPalette red = LabelAcimaGrafico->palette();
    red.setColor(QPalette::WindowText, QColor(192, 0, 0));
    LabelAcimaGrafico->setPalette(red);
    choosers->addWidget(LabelAcimaGrafico);
    ChartOrc = new charts::ChartPanel(tab);
    ChartOrc->setObjectName("ChartOrc");
    lay->addLayout(choosers);
    lay->addWidget(ChartOrc, 1);

    const auto onChooser = [this] {
        // Changing the span or the side leaves any group the user drilled into.
        m_chartGroup.clear();
        base::guarded([this] { refreshChart(); });
        ChartOrc->setFocus();
    };
    connect(ComboPeriodoGrafico, &QComboBox::currentIndexChanged, this, onChooser);
    connect(ComboLadoGrafico, &QComboBox::currentIndexChanged, this, onChooser);
    // Activating an item whose code is known drills into that group; an item with no code does
    // nothing.
    connect(ChartOrc, &charts::ChartPanel::activated, this, [this](int i) {
        const QString code = m_chart.codes.value(i);
        if (code.isEmpty())
            return;
        m_chartGroup = code;
        base::guarded([this] { refreshChart(); });
    });
    connect(ChartOrc, &charts::ChartPanel::back, this, [this] {
        // Back keeps the group it leaves, returns to the top level and puts the current item on
        // that group. indexOf gives -1 when the group is not among the new codes.
        const QString group = m_chartGroup;
        m_chartGroup.clear();
        base::guarded([this] { refreshChart(); });
        ChartOrc->setCurrent(int(m_chart.codes.indexOf(group)));
    });
    connect(ChartOrc, &charts::ChartPanel::printRequested, this,
            [this] { base::guarded([this] { BtPrintChartClick(); }); });
    return tab;
}

QWidget *TFormOrcCalc::buildResultBand(QWidget *parent)
{
    PanelResultado = new QWidget(parent);
    PanelResultado->setObjectName("PanelResultado");
    // The band has a fixed height of 24 pixels; placeResultLabels gives each label that full
    // height.
    PanelResultado->setFixedHeight(24);
    PanelResultado->setAutoFillBackground(true);
    QPalette p = PanelResultado->palette();
    p.setColor(QPalette::Window, QColor(0xE4E4E4));
    PanelResultado->setPalette(p);
    LabelResultado = resultLabel("LabelResultado", PanelResultado);
    LabelResultado->setText("(=) Resultado do Mês");
    LabelResultado->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LabelVOrc = resultLabel("LabelVOrc", PanelResultado);
    LabelVReal = resultLabel("LabelVReal", PanelResultado);
    LabelPerc = resultLabel("LabelPerc", PanelResultado);
    LabelSaldo = resultLabel("LabelSaldo", PanelResultado);
    return PanelResultado;
}

QWidget *TFormOrcCalc::buildBottomBar()
{
    auto *bar = new QWidget(this);
    auto *lay = new QHBoxLayout(bar);
    lay->setContentsMargins(0, 0, 0, 0);
    BtSaveCSV =
        ledger::screenButton("BtSaveCSV", "Salvar CSV", "Salvar o Orçamento em Arquivo CSV", bar);
    BtPrint = ledger::screenButton("BtPrint", "Imprimir", "Imprimir o Orçamento", bar);
    BtFechar = ledger::screenButton("BtFechar", "Fechar", "", bar);
    LabelVerso = new QLabel("\"Os planos bem elaborados  levam à fartura; mas o apressado sempre "
                            "acaba na miséria\". Provérbios 21:5",
                            bar);
    LabelVerso->setObjectName("LabelVerso");
    // Plain text, so the quote is never read as rich text.
    LabelVerso->setTextFormat(Qt::PlainText);
    LabelVerso->setWordWrap(true);
    LabelVerso->setAlignment(Qt::AlignCenter);
    QFont f = LabelVerso->font();
    f.setItalic(true);
    LabelVerso->setFont(f);
    lay->addWidget(BtSaveCSV);
    lay->addWidget(BtPrint);
    lay->addWidget(LabelVerso, 1);
    lay->addWidget(BtFechar);
    connect(BtSaveCSV, &QPushButton::clicked, this,
            [this] { base::guarded([this] { BtSaveCSVClick(); }); });
    connect(BtPrint, &QPushButton::clicked, this,
            [this] { base::guarded([this] { BtPrintClick(); }); });
    connect(BtFechar, &QPushButton::clicked, this, &QDialog::close);
    return bar;
}

void TFormOrcCalc::buildPopup()
{
    PopupOrc = new QMenu(this);
    PopupOrc->setObjectName("PopupOrc");
    MenuLocalizar = PopupOrc->addAction("Localizar...");
    MenuOrcar = PopupOrc->addAction("Orçar Conta");
    MenuGerar = PopupOrc->addAction("Gerar Orçamento");
    PopupOrc->addSeparator();
    MenuImprimir = PopupOrc->addAction("Imprimir");
    // Each menu item is enabled from the current state when the menu opens: Localizar and Imprimir
    // need rows, Orçar Conta needs a level 3 row, and Gerar Orçamento is always enabled.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        const OrcRow *r = currentRow();
        MenuLocalizar->setEnabled(m_model->rowCount() > 0);
        MenuOrcar->setEnabled(r && r->Nv == 3);
        MenuImprimir->setEnabled(m_model->rowCount() > 0);
        PopupOrc->popup(DBGrid1->viewport()->mapToGlobal(p));
    });
    connect(MenuLocalizar, &QAction::triggered, this,
            [this] { ledger::showFindPanel(PanelFindOrc, EditFindOrc, {}); });
    connect(MenuOrcar, &QAction::triggered, this,
            [this] { base::guarded([this] { BtOrcarClick(); }); });
    connect(MenuGerar, &QAction::triggered, this,
            [this] { base::guarded([this] { BtGerarClick(); }); });
    connect(MenuImprimir, &QAction::triggered, this,
            [this] { base::guarded([this] { BtPrintClick(); }); });
}

void TFormOrcCalc::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Feature screens sit 5 pixels below the main window's top, 4 inside its right edge.
    if (!m_placed && parentWidget()) {
        base::placeBesideMainWindow(this);
        m_placed = true;
    }
    // The result labels are placed again on every show and resize, because column positions depend
    // on the grid's current layout.
    placeResultLabels();
    DBGrid1->setFocus();
}

void TFormOrcCalc::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    placeResultLabels();
}

// The result's figures stand under the value columns of the grid.
void TFormOrcCalc::placeResultLabels()
{
    // Converts a column's viewport x into band coordinates: it maps the point into the band's
    // parent, then subtracts the band's own x.
    const auto columnX = [this](int c) {
        return DBGrid1->viewport()
                   ->mapTo(PanelResultado->parentWidget(),
                           QPoint(DBGrid1->columnViewportPosition(c), 0))
                   .x() -
               PanelResultado->x();
    };
    const int h = PanelResultado->height();
    // The caption starts 2 pixels inside the description column, and each figure is 2 pixels
    // narrower than its column.
    LabelResultado->setGeometry(columnX(OrcModel::Descricao) + 2, 0,
                                DBGrid1->columnWidth(OrcModel::Descricao), h);
    const std::pair<QLabel *, int> figures[] = {{LabelVOrc, OrcModel::ValorOrcado},
                                                {LabelVReal, OrcModel::Realizado},
                                                {LabelPerc, OrcModel::PercRealizado},
                                                {LabelSaldo, OrcModel::Saldo}};
    for (const auto &[label, col] : figures)
        label->setGeometry(columnX(col), 0, DBGrid1->columnWidth(col) - 2, h);
}

void TFormOrcCalc::applyMonthTitles()
{
    BtPeriodo->setText(monthCaption(DtIniOrc));
    PanelOrc->setText(budget::PanelOrc(DtIniOrc));
    // The titles depend on m_monthChanged, which stays false until the user picks a month.
    m_model->setTitles(columnTitles(DtIniOrc, m_monthChanged));
}

void TFormOrcCalc::OrcView()
{
    {
        // The wait cursor covers only the load, so it is gone before any message box appears.
        base::WaitCursor wait;
        m_month = budget::OrcView(BudgetBook::of(m_dm), DtIniOrc);
        // The year-to-date rows belong to the previous load, so they are dropped here.
        m_ytd.reset();
    }
    if (m_month.nothingToCompare())
        base::Mensagem(texts::kNadaNoPeriodo, 0);
}

void TFormOrcCalc::OrcResultado()
{
    showTotal(LabelVOrc, m_month.totals.ValorOrcado);
    showTotal(LabelVReal, m_month.totals.Realizado);
    showTotal(LabelSaldo, m_month.totals.Saldo());
    LabelPerc->setText(m_month.totals.percent());
    // The current row is saved here because MudarVisualizacaoOrcamento moves the selection to row
    // 0; selectRow puts it back, clamped to the new row count.
    const int row = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : 0;
    MudarVisualizacaoOrcamento();
    selectRow(row);
    refreshChart();
}

BudgetChart TFormOrcCalc::makeChart()
{
    const ChartSpan span =
        ComboPeriodoGrafico->currentIndex() == 1 ? ChartSpan::Ano : ChartSpan::Mes;
    const ChartSide side =
        ComboLadoGrafico->currentIndex() == 1 ? ChartSide::Receitas : ChartSide::Despesas;
    // The year to date is computed only when the Ano span first needs it after a load.
    if (span == ChartSpan::Ano && !m_ytd) {
        base::WaitCursor wait;
        m_ytd = yearToDate(BudgetBook::of(m_dm), DtIniOrc);
    }
    const std::vector<OrcRow> &rows = span == ChartSpan::Ano ? m_ytd->rows : m_month.rows;
    BudgetChart c = budgetChart(rows, side, chartPeriod(DtIniOrc, span), m_chartGroup);
    // A drilled group with no codes in this period falls back to the top-level chart and is
    // forgotten.
    if (!m_chartGroup.isEmpty() && c.codes.isEmpty()) { // the title has nothing in this period
        m_chartGroup.clear();
        c = budgetChart(rows, side, chartPeriod(DtIniOrc, span));
    }
    return c;
}

void TFormOrcCalc::refreshChart()
{
    // Off the chart tab, m_chart keeps whatever the last refresh built.
    if (PageControl1->currentWidget() != TabGrafico)
        return;
    m_chart = makeChart();
    ChartOrc->setChart(m_chart.chart);
    ChartOrc->setBackVisible(!m_chartGroup.isEmpty());
    // The over-budget note is shown only for the Despesas side, index 0.
    LabelAcimaGrafico->setVisible(ComboLadoGrafico->currentIndex() == 0);
}

void TFormOrcCalc::MudarVisualizacaoOrcamento()
{
    m_model->setRows(budget::MudarVisualizacaoOrcamento(m_month.rows,
                                                        ledger::Nivel(ComboNivel->currentIndex()),
                                                        GrupoOrc(ComboGrupo->currentIndex())));
    selectRow(0);
    DBGrid1->setFocus();
}

void TFormOrcCalc::selectRow(int row)
{
    if (m_model->rowCount() == 0)
        return;
    // Clamped, e.g. row 12 with 5 rows selects row 4.
    DBGrid1->setCurrentIndex(m_model->index(std::clamp(row, 0, m_model->rowCount() - 1), 0));
}

const OrcRow *TFormOrcCalc::currentRow() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    // Gives nullptr when there is no current index or it lies past the model's rows.
    if (!i.isValid() || size_t(i.row()) >= m_model->rows().size())
        return nullptr;
    return &m_model->rows()[size_t(i.row())];
}

void TFormOrcCalc::BtPeriodoClick()
{
    entries::TFormData &d = *m_periodDialog;
    d.setMonthDate(DtIniOrc);
    d.setPageSet(1);
    d.Tag = 1;
    if (d.exec() == QDialog::Accepted) {
        const QDate ini = d.chosen().ini;
        DtIniOrc = QDate(ini.year(), ini.month(), 1);
        DtFimOrc = DtIniOrc.addMonths(1).addDays(-1);
        // Once set here, m_monthChanged is never cleared in this dialog.
        m_monthChanged = true;
        applyMonthTitles();
        m_orcBase->setSourceMonths(monthBefore(DtIniOrc));
        OrcView();
        OrcResultado();
    }
    DBGrid1->setFocus();
}

void TFormOrcCalc::BtGerarClick()
{
    const BudgetBook b = BudgetBook::of(m_dm);
    // When the month already has a budget, any answer but Yes leaves it unchanged and says so.
    if (hasBudget(b, DtIniOrc) && base::Mensagem(texts::kJaExiste, 2) != base::MsgButton::Yes) {
        base::Mensagem(texts::kNaoAlterado, 0);
        DBGrid1->setFocus();
        return;
    }
    base::AjustarFormatoDatas();
    m_orcBase->setWindowTitle("Gerar Orçamento de " + monthCaption(DtIniOrc));
    if (m_orcBase->exec() != QDialog::Accepted) {
        DBGrid1->setFocus();
        return;
    }
    Generated g = Generated::EmptySource;
    {
        base::WaitCursor wait;
        g = generateMonth(b, DtIniOrc, m_orcBase->source(), m_orcBase->sourceMonth(),
                          m_orcBase->factor());
    }
    // An empty source shows its message and skips the reload.
    if (g == Generated::EmptySource) {
        base::Mensagem(texts::kOrigemVazia, 0);
        DBGrid1->setFocus();
        return;
    }
    OrcView();
    OrcResultado();
    base::Mensagem(texts::kGerado, 0);
}

void TFormOrcCalc::BtOrcarClick()
{
    const OrcRow *r = currentRow();
    // Rows with CodRed 0 cannot be budgeted. The menu item checks Nv == 3, while this check goes
    // by CodRed.
    if (!r || r->CodRed == 0) {
        base::Mensagem(texts::kSo3Nivel, 0);
        return;
    }
    const int cod = r->CodRed;
    const BudgetBook b = BudgetBook::of(m_dm);
    // An existing value is offered as its absolute value in "0.00" form; with none stored, the
    // field starts empty.
    const std::optional<base::Money> stored = storedValue(b, DtIniOrc, cod);
    {
        TFormOrcEdit dlg(
            r->ExtCta + " - " + QString::number(cod) + " - " + r->Descricao,
            stored ? base::formatMoney(stored->abs(), "0.00") : QString(),
            [&](base::Money typed) { saveValue(b, DtIniOrc, cod, signedValue(cod, typed)); }, this);
        dlg.exec();
    }
    // The reload runs whether or not anything was saved.
    OrcView();
    OrcResultado();
}

void TFormOrcCalc::BtFindOrcClick()
{
    const std::optional<ledger::SearchKey> key = ledger::readSearch(EditFindOrc);
    if (!key)
        return;
    PanelFindOrc->hide();
    // Looks the key up by account code or by reduced number. When no row is found, locate gets an
    // empty ExtCta.
    const OrcRow *row = key->kind == ledger::SearchKey::Kind::Account
                            ? m_month.findExtCta(key->code)
                            : m_month.findCodRed(key->number);
    ledger::locate(DBGrid1, ComboGrupo, ComboNivel, *key, row ? row->ExtCta : QString(),
                   [this] { MudarVisualizacaoOrcamento(); });
}

// A month with nothing to compare has nothing to print or save either.
bool TFormOrcCalc::available(const char *message)
{
    // Both an empty grid and a month with nothing to compare refuse, with the caller's message.
    if (m_model->rowCount() == 0 || m_month.nothingToCompare()) {
        base::Mensagem(message, 0);
        return false;
    }
    return true;
}

void TFormOrcCalc::BtSaveCSVClick()
{
    if (!available(texts::kNaoCsv))
        return;
    // The saved row index is restored after the save, through selectRow's clamp.
    const int row = DBGrid1->currentIndex().row();
    base::saveCsvListing(this, "Orçamento.CSV",
                         budgetCsv(accounts::csvUserOf(m_dm), PanelOrc->text(), m_model->titles(),
                                   m_model->rows(), m_month.totals),
                         "OK. Orçamento gravado no arquivo \r\n");
    selectRow(row);
}

void TFormOrcCalc::BtPrintClick()
{
    if (!available(texts::kNaoImprimir))
        return;
    reports::TRM rm(m_dm, this);
    rm.setParameter("ReportTitle1", PanelOrc->text());
    rm.setParameter("ResultVOrc", totalParameter(m_month.totals.ValorOrcado));
    rm.setParameter("ResultVReal", totalParameter(m_month.totals.Realizado));
    rm.setParameter("ResultSaldo", totalParameter(m_month.totals.Saldo()));
    rm.setDataView("DvOrc", orcView(m_model->rows()));
    // The printed report builds its chart even when the chart tab is not open, computing the year
    // to date first if the span needs it.
    const BudgetChart chart = makeChart();
    rm.run("RepOrc", charts::chartPages(chart.chart, rm.pageHeader(chart.chart.title), "Conta"));
    DBGrid1->setFocus();
}

void TFormOrcCalc::BtPrintChartClick()
{
    // Prints the chart from the last refresh, so it matches what the chart tab shows.
    if (m_chart.chart.empty()) {
        base::Mensagem(texts::kNaoImprimir, 0);
        return;
    }
    reports::TRM rm(m_dm, this);
    charts::printChart(m_chart.chart, "Conta", rm, this);
    ChartOrc->setFocus();
}

} // namespace budget
