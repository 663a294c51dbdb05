/*
 * Builds and runs the assets tab: the asset table's grid with buttons above it, a net worth line
 * under it, and three panels below for the current asset's note, the period's totals, and the
 * list's CSV and print commands. recompute is the common refresh path: it values the assets over
 * the period, then fills the totals, the note, the net worth and, when shown, the chart that can
 * replace the grid. signIn and signOut enable and reset the valuation. entered and left create and
 * delete the tab's dialogs.
 */
#include "assetspage.h"

#include "UBensCat.h"
#include "UBensCatView.h"
#include "UBensEdit.h"
#include "UBensPesq.h"
#include "assetgrid.h"
#include "assetstore.h"
#include "listings.h"
#include "networth.h"
#include "reportviews.h"
#include "valuation.h"

#include <accounts/gridsetup.h>
#include <accounts/listings.h>
#include <base/application.h>
#include <base/csvsave.h>
#include <base/dates.h>
#include <base/format.h>
#include <base/helptag.h>
#include <base/keyfilters.h>
#include <base/mensagem.h>
#include <base/waitcursor.h>
#include <charts/chartpanel.h>
#include <charts/chartreport.h>
#include <data/UDM.h>
#include <data/gridlink.h>
#include <data/tablemodel.h>
#include <reports/URM.h>

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFrame>
#include <QGraphicsLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace assets {

// The asset grid's model: the table's columns, the value column titled with the period's end and
// the sorted column's title marked.
class BensModel : public data::TableModel
{
public:
    using data::TableModel::TableModel;
    // The title of the value column (section 6), set by periodChanged from the period's end.
    QString valueTitle;
    // The header section drawn with the highlight background. It starts at 3, the category column
    // that signIn sorts by.
    int marked = 3;
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && s == 6)
            return valueTitle;
        if (o == Qt::Horizontal && role == Qt::BackgroundRole && s == marked)
            return QColor(0xFF, 0xFF, 0xD5);
        return data::TableModel::headerData(s, o, role);
    }
    // Reports every horizontal section as changed, so a new valueTitle or marked section is
    // redrawn.
    void retitle() { Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1); }
};

static std::vector<data::TableModel::Column> assetColumns()
{
    using C = data::TableModel::Column;
    const auto code = [](const char *pattern) {
        return [pattern](const QVariant &v) {
            // code("000000") prints 42 as "000042", and null cells stay empty.
            return v.isNull() ? QString() : base::formatNumber(v.toLongLong(), pattern);
        };
    };
    const auto money = [](const QVariant &v) {
        // Amounts are stored in centavos, so 123456 prints as "1.234,56".
        return v.isNull() ? QString()
                          : base::formatMoney(base::Money::fromCentavos(v.toLongLong()));
    };
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    // sortBy's sections 0 to 3, the header's section 6 and setAssetColumnWidths all depend on this
    // column order.
    return {C{"Codigo", "Código", Qt::AlignCenter, code("000000")},
            C{"Descricao", "Descrição do Bem", Qt::AlignLeft | Qt::AlignVCenter, {}},
            C{"DtAquisicao", "Aquisição em", Qt::AlignCenter,
              [](const QVariant &v) {
                  return base::formatDate(v.toDate());
              }},
            C{"CodCat", "Cat", Qt::AlignCenter, code("00")},
            C{"Categoria", "Categoria", Qt::AlignLeft | Qt::AlignVCenter, {}},
            C{"VlrAquisicao", "Valor Aquisição", right, money},
            C{"ValorAtual", "Valor em", right, money}};
}

AssetsPage::AssetsPage(data::TDM &dm, std::function<std::pair<QDate, QDate>()> period,
                       const PageActions &actions, QWidget *parent)
    : QWidget(parent), m_dm(dm), m_period(std::move(period)),
      m_values(std::make_unique<AssetValues>(Register::of(dm)))
{
    setObjectName("PanelBens");
    // The valuation stays off until signIn enables it.
    m_values->setEnabled(false);
    build(actions);
}

AssetsPage::~AssetsPage()
{
    // Disconnected here, before QWidget's destructor deletes the children, so that a focus change
    // during their deletion cannot run the lambda that reads PanelFindBem.
    disconnect(m_focusWatch);
}

static QPushButton *pageButton(QWidget *parent, const char *name, const QString &text, QRect r)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(r);
    return b;
}

void AssetsPage::build(const PageActions &a)
{
    auto *bens = pageButton(this, "BtBens", "Categorias", {4, 4, 86, 28});
    bens->setToolTip("Categorias de Bens");
    auto *bensOp = pageButton(this, "BtBensOp", "▾", {90, 4, 16, 28});
    bensOp->setAccessibleName("Mais opções de Categorias");
    auto *incluir = pageButton(this, "BtBensIncluir", "&Incluir Bem", {112, 4, 92, 28});
    auto *incluirOp = pageButton(this, "BtBensIncluirOp", "▾", {204, 4, 16, 28});
    incluirOp->setAccessibleName("Mais opções de Incluir Bem");
    auto *editar = pageButton(this, "BtBensEditar", "&Editar ", {226, 4, 70, 28});
    auto *excluir = pageButton(this, "BtBensExcluir", "E&xcluir", {300, 4, 70, 28});
    auto *pesq = pageButton(this, "BtBensPesq", "&Pesquisar", {374, 4, 80, 28});
    LabelRecCountBens = new QLabel(this);
    LabelRecCountBens->setObjectName("LabelRecCountBens");
    LabelRecCountBens->setGeometry(460, 8, 70, 20);
    auto *help = pageButton(this, "BtBensHelp", "Ajuda", {536, 4, 80, 28});
    base::wireHelp(help, 2025);

    auto *opMenu = new QMenu(this);
    opMenu->addAction(a.ActionOqueeControleDeBens);
    opMenu->addAction(a.ActionCategorias);
    auto *incMenu = new QMenu(this);
    incMenu->addActions({a.ActionIncluirBem, a.ActionReplicarBem});
    // Each menu drops from its main button's left edge + 10, under the button.
    const auto drop = [](QMenu *m, QPushButton *main) {
        m->popup(main->mapToGlobal(QPoint(10, main->height())));
    };
    connect(bensOp, &QPushButton::clicked, this, [=] { drop(opMenu, bens); });
    connect(incluirOp, &QPushButton::clicked, this, [=] { drop(incMenu, incluir); });
    // The main buttons only trigger the shared actions, so the buttons, menus, grid and shortcuts
    // all run the same commands.
    connect(bens, &QPushButton::clicked, a.ActionCategorias, &QAction::trigger);
    connect(incluir, &QPushButton::clicked, a.ActionIncluirBem, &QAction::trigger);
    connect(editar, &QPushButton::clicked, a.ActionEditarBem, &QAction::trigger);
    connect(excluir, &QPushButton::clicked, a.ActionExcluirBem, &QAction::trigger);
    connect(pesq, &QPushButton::clicked, this,
            [this] { base::guarded([this] { BtBensPesqClick(); }); });

    m_model = new BensModel(&m_dm.tbBens(), assetColumns(), this);
    DBGridBens = new QTableView(this);
    DBGridBens->setObjectName("DBGridBens");
    DBGridBens->setGeometry(4, 36, 612, 224);
    DBGridBens->setModel(m_model);
    // While the list is in category order, rows are banded by category code, so each category's
    // rows share a colour. Otherwise they are banded by row number, cycling through the six
    // colours. A row without a code paints normally.
    setUpBandGrid(DBGridBens, [this](int row) -> qint64 {
        const QVariant cod = m_model->fieldValue(row, "Codigo");
        if (cod.isNull())
            return -1;
        return m_dm.tbBens().indexName() == "IdxCodCat"
                   ? m_model->fieldValue(row, "CodCat").toLongLong()
                   : row;
    });
    DBGridBens->horizontalHeader()->setStretchLastSection(false);
    setAssetColumnWidths(DBGridBens, 124);
    DBGridBens->horizontalHeader()->setSectionsClickable(true);
    connect(DBGridBens->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int s) { base::guarded([this, s] { sortBy(s); }); });
    new data::GridTableLink(DBGridBens, &m_dm.tbBens(), [] { return true; });
    // Keeps the note panel on the current asset as the table moves.
    connect(&m_dm.tbBens(), &data::Table::currentChanged, this, [this] { refreshObs(); });
    connect(DBGridBens, &QTableView::doubleClicked, a.ActionEditarBem, &QAction::trigger);
    // eventFilter takes Enter and typed digits on the grid.
    DBGridBens->installEventFilter(this);
    m_gridMenu = new QMenu(this);
    m_gridMenu->addAction(a.ActionReplicarBem);
    m_gridMenu->addSeparator();
    m_gridMenu->addActions({a.ActionIncluirBem, a.ActionEditarBem, a.ActionExcluirBem});
    m_gridMenu->addSeparator();
    m_gridMenu->addAction(a.ActionLocalizarBem);
    DBGridBens->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridBens, &QWidget::customContextMenuRequested, this,
            [this](QPoint p) { m_gridMenu->popup(DBGridBens->viewport()->mapToGlobal(p)); });

    // Must come after the grid exists, since the chart box copies the grid's geometry.
    buildWorthBand();

    auto *obsPanel = new QFrame(this);
    obsPanel->setObjectName("PanelObsBem");
    obsPanel->setGeometry(4, 290, 180, 118);
    obsPanel->setFrameShape(QFrame::StyledPanel);
    auto *obsCap = new QLabel("Descrição Detalhada do Bem:", obsPanel);
    obsCap->setGeometry(4, 2, 172, 34);
    obsCap->setWordWrap(true);
    m_obs = new QLabel(obsPanel);
    m_obs->setObjectName("LabelObsBem");
    m_obs->setGeometry(4, 38, 172, 76);
    m_obs->setWordWrap(true);
    m_obs->setTextFormat(Qt::PlainText);
    m_obs->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto *totals = new QFrame(this);
    totals->setObjectName("PanelSlBens");
    totals->setGeometry(188, 290, 322, 118);
    totals->setFrameShape(QFrame::StyledPanel);
    buildTotals(totals);

    auto *rel = new QFrame(this);
    rel->setObjectName("PanelRelBens");
    // The last entry must stay the bottom-right panel, because showChart unites the grid's
    // geometry with that panel's to size the chart.
    m_lower = {obsPanel, totals, rel};
    rel->setGeometry(514, 290, 102, 118);
    rel->setFrameShape(QFrame::StyledPanel);
    auto *relCap = new QLabel("Relação de Bens:", rel);
    relCap->setGeometry(4, 2, 96, 34);
    relCap->setWordWrap(true);
    auto *csv = pageButton(rel, "BtSaveCSV", "Salvar CSV", {4, 40, 92, 28});
    csv->setToolTip("Salvar a Relação de Bens em Arquivo CSV");
    auto *print = pageButton(rel, "BtPrint", "Imprimir", {4, 74, 92, 28});
    print->setToolTip("Imprimir a Relação de Bens");
    connect(csv, &QPushButton::clicked, this,
            [this] { base::guarded([this] { BtSaveCSVClick(); }); });
    connect(print, &QPushButton::clicked, this,
            [this] { base::guarded([this] { BtPrintClick(); }); });

    PanelFindBem = new QFrame(this);
    PanelFindBem->setObjectName("PanelFindBem");
    // The find panel floats over the grid's right side and stays hidden until
    // ActionLocalizarBemExecute shows it.
    PanelFindBem->setGeometry(380, 40, 220, 60);
    PanelFindBem->setFrameShape(QFrame::Box);
    PanelFindBem->setAutoFillBackground(true);
    auto *findCap = new QLabel("Localizar Código do Bem", PanelFindBem);
    findCap->setGeometry(8, 4, 200, 20);
    EditFindBem = new QLineEdit(PanelFindBem);
    EditFindBem->setObjectName("EditFindBem");
    EditFindBem->setMaxLength(6);
    EditFindBem->setValidator(new base::CharsetValidator("0-9", EditFindBem));
    EditFindBem->setGeometry(8, 28, 110, 24);
    findCap->setBuddy(EditFindBem);
    EditFindBem->installEventFilter(this);
    auto *go = pageButton(PanelFindBem, "BtFindBem", "Localizar", {124, 27, 86, 26});
    // Clicking this button leaves focus in the edit, so the focus watcher below does not hide the
    // panel before the click runs.
    go->setFocusPolicy(Qt::NoFocus);
    connect(go, &QPushButton::clicked, this, [this] { base::guarded([this] { runFind(); }); });
    PanelFindBem->hide();
    m_focusWatch =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            // Only a focus move to another widget of this window hides the panel. Focus moving to
            // another window, such as a message box, leaves it open.
            if (PanelFindBem->isVisible() && now && !PanelFindBem->isAncestorOf(now) &&
                now->window() == window())
                PanelFindBem->hide();
        });
}

// Under the grid: the period's net worth, and the toggle between the grid and the net worth's
// chart (which takes the grid's place) with the chooser of its months.
void AssetsPage::buildWorthBand()
{
    m_worthBand = new QWidget(this);
    m_worthBand->setObjectName("PanelPatrimonio");
    m_worthBand->setGeometry(4, 262, 612, 26);
    auto *row = new QHBoxLayout(m_worthBand);
    row->setContentsMargins(2, 0, 0, 0);
    m_worthLabel = new QLabel(m_worthBand);
    m_worthLabel->setObjectName("LabelPatrimonio");
    m_worthLabel->setTextFormat(Qt::PlainText);
    QFont f = m_worthLabel->font();
    f.setBold(true);
    m_worthLabel->setFont(f);
    m_worthLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_chartToggle = new QPushButton("Gráfi&co", m_worthBand);
    m_chartToggle->setObjectName("BtGraficoPatrimonio");
    m_chartToggle->setCheckable(true);
    m_chartToggle->setAutoDefault(false);
    m_chartToggle->setAccessibleName("Gráfico do patrimônio");
    m_chartToggle->setToolTip("Mostrar o patrimônio dos últimos meses em gráfico, no lugar da "
                              "lista de bens (Alt+C)");
    row->addWidget(m_worthLabel, 1);
    row->addWidget(m_chartToggle);

    // The chart's box, in the grid's place: the months chooser above the chart.
    m_chartBox = new QWidget(this);
    m_chartBox->setObjectName("BoxGraficoPatrimonio");
    // The box starts over the grid, and showChart enlarges it when the chart is shown.
    m_chartBox->setGeometry(DBGridBens->geometry());
    auto *box = new QVBoxLayout(m_chartBox);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(2);
    auto *top = new QHBoxLayout;
    auto *monthsCap = new QLabel("&Meses:", m_chartBox);
    m_months = new QComboBox(m_chartBox);
    m_months->setObjectName("ComboMesesPatrimonio");
    m_months->addItems({"12 meses", "24 meses"});
    m_months->setAccessibleName("Meses do gráfico do patrimônio");
    monthsCap->setBuddy(m_months);
    m_chartWorth = new QLabel(m_chartBox);
    m_chartWorth->setObjectName("LabelPatrimonioGrafico");
    m_chartWorth->setTextFormat(Qt::PlainText);
    m_chartWorth->setFont(f);
    m_chartWorth->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_listToggle = new QPushButton("Gráfi&co", m_chartBox);
    m_listToggle->setObjectName("BtGraficoPatrimonioLista");
    m_listToggle->setCheckable(true);
    // This toggle starts checked because it is only visible while the chart is shown.
    m_listToggle->setChecked(true);
    m_listToggle->setAutoDefault(false);
    m_listToggle->setAccessibleName("Gráfico do patrimônio");
    m_listToggle->setToolTip("Voltar à lista de bens (Alt+C)");
    top->addWidget(monthsCap);
    top->addWidget(m_months);
    top->addWidget(m_chartWorth, 1);
    top->addWidget(m_listToggle);
    m_chart = new charts::ChartPanel(m_chartBox);
    m_chart->setObjectName("ChartPatrimonio");
    box->addLayout(top);
    box->addWidget(m_chart, 1);
    m_chartBox->hide();
    // Both toggles call showChart, which keeps their checked states equal.
    connect(m_chartToggle, &QPushButton::toggled, this,
            [this](bool on) { base::guarded([this, on] { showChart(on); }); });
    connect(m_listToggle, &QPushButton::toggled, this,
            [this](bool on) { base::guarded([this, on] { showChart(on); }); });
    // A change of months redraws only when the chart is shown; refreshChart returns otherwise.
    connect(m_months, &QComboBox::currentIndexChanged, this,
            [this] { base::guarded([this] { refreshChart(); }); });
    connect(m_chart, &charts::ChartPanel::printRequested, this,
            [this] { base::guarded([this] { printChart(); }); });
}

void AssetsPage::buildTotals(QWidget *panel)
{
    const char *caps[] = {"LabelCapSlAntBens", "LabelCapSlIncBens", "LabelCapSlDecBens",
                          "LabelCapSlAtuBens", "LabelCapSlHojeBens"};
    const char *vals[] = {"LabelSlAntBens", "LabelSlIncBens", "LabelSlDecBens", "LabelSlAtuBens",
                          "LabelSlHojeBens"};
    for (int i = 0; i < 5; ++i) {
        auto *c = new QLabel(panel);
        c->setObjectName(caps[i]);
        c->setGeometry(2, 4 + i * 22, 206, 20);
        auto *v = new QLabel(panel);
        v->setObjectName(vals[i]);
        v->setGeometry(208, 4 + i * 22, 110, 20);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont f = v->font();
        f.setBold(true);
        v->setFont(f);
        // The captions of the period-end and today figures are bold, like the values.
        if (i >= 3)
            c->setFont(f);
    }
}

QLabel *AssetsPage::label(const char *name) const
{
    // Returns the totals label that buildTotals created under that object name, or null for any
    // other name.
    return findChild<QLabel *>(name);
}

// ---------------------------------------------------------------- sign-in, period, totals

void AssetsPage::signIn()
{
    // The valuation is reset and dated before sortBy and first move the table. The table's
    // controls stay off while it is reordered and repositioned.
    m_values->invalidate();
    m_values->setEnabled(true);
    m_values->setDate(m_period().second);
    m_dm.tbBens().disableControls();
    sortBy(3);
    m_dm.tbBens().first();
    m_dm.tbBens().enableControls();
    // periodChanged ends with recompute, so every figure is filled after sign-in.
    periodChanged();
}

void AssetsPage::signOut()
{
    m_values->setEnabled(false);
    m_values->invalidate();
    showChart(false);
    m_worthLabel->clear();
    m_chartWorth->clear();
    // Marks the net worth as not current; entered compares this counter with the database's.
    m_worthCounter = -1;
    delete m_search;
    m_search = nullptr;
}

void AssetsPage::periodChanged()
{
    const QDate dtFim = m_period().second;
    m_values->setDate(dtFim);
    m_model->valueTitle = valueColumnTitle(dtFim);
    m_model->retitle();
    if (m_dm.tbBens().isActive())
        m_dm.tbBens().refresh();
    recompute();
}

void AssetsPage::recompute()
{
    if (!m_dm.tbBens().isActive())
        return;
    base::WaitCursor wait;
    const auto [dtIni, dtFim] = m_period();
    // The totals must come first, because refreshWorth reads m_totals for the assets' part of the
    // net worth.
    m_totals = CalcularValorDosBens(Register::of(m_dm), dtIni, dtFim, base::today());
    RefreshLabelsValorDosBens(m_totals);
    refreshObs();
    refreshWorth();
    refreshChart();
}

void AssetsPage::refreshWorth()
{
    const auto [dtIni, dtFim] = m_period();
    // Records the database's change counter so that entered can tell whether anything changed
    // after this figure was computed.
    m_worthCounter = m_dm.db().changeCounter();
    m_worth = periodNetWorth(ledger::Book::of(m_dm), dtIni, dtFim, m_totals);
    const QString text = ledger::netWorthLine(m_worth);
    m_worthLabel->setText(text);
    m_worthLabel->setAccessibleName(text);
    // The tooltip shows how the net worth splits between cash accounts and assets.
    const QString parts = "Contas de caixa " + base::formatMoney(m_worth.cash) + " + bens " +
                          base::formatMoney(m_worth.assets);
    m_worthLabel->setToolTip(parts);
    // Beside the chart's chooser there is room for the figure alone; its name says all.
    m_chartWorth->setText(ledger::netWorthCaption(m_worth.date) + ": " +
                          base::formatMoney(m_worth.total));
    m_chartWorth->setAccessibleName(text);
    m_chartWorth->setToolTip(parts);
}

bool AssetsPage::chartShown() const
{
    return m_chartToggle->isChecked();
}

// The chart takes the place of the grid, the net worth line and the panels under them, so it
// has room for its months; its box repeats the line and the way back to the list.
void AssetsPage::showChart(bool on)
{
    {
        // Blocked so that setting one toggle does not emit toggled and call showChart again; both
        // buttons end up showing the same state.
        const QSignalBlocker a(m_chartToggle), b(m_listToggle);
        m_chartToggle->setChecked(on);
        m_listToggle->setChecked(on);
    }
    // Nothing more to do when the box is already in the wanted state, as when signOut runs with
    // the list shown.
    if (on == m_chartBox->isVisibleTo(this))
        return;
    if (on) {
        m_chartBox->setGeometry(
            DBGridBens->geometry().united(m_lower.back()->geometry()).adjusted(0, 0, 0, 0));
        // chartShown already reads the toggle set above, so the chart is built before its box
        // appears.
        refreshChart();
        DBGridBens->hide();
        m_worthBand->hide();
        for (QWidget *w : m_lower)
            w->hide();
        m_chartBox->show();
        m_chart->setFocus();
    } else {
        m_chartBox->hide();
        DBGridBens->show();
        m_worthBand->show();
        for (QWidget *w : m_lower)
            w->show();
        DBGridBens->setFocus();
    }
}

// Built only while shown: the last 12 or 24 months up to the period's month.
void AssetsPage::refreshChart()
{
    // Nothing is built while the list is shown or the table is closed; showChart calls this again
    // when the chart appears.
    if (!chartShown() || !m_dm.tbBens().isActive())
        return;
    base::WaitCursor wait;
    // Index 1 of the chooser is "24 meses"; any other index gives 12.
    const int months = m_months->currentIndex() == 1 ? 24 : 12;
    m_chart->setChart(
        netWorthChart(ledger::Book::of(m_dm), Register::of(m_dm), m_period().second, months));
    // Thin margins: the page's smallest size leaves the chart little room.
    QChart *chart = m_chart->view()->chart();
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
}

void AssetsPage::printChart()
{
    reports::TRM rm(m_dm, window());
    charts::printChart(m_chart->chart(), "Mês", rm, window());
    // After printing, focus goes back to the chart.
    m_chart->setFocus();
}

void AssetsPage::RefreshLabelsValorDosBens(const AssetTotals &t)
{
    const auto [dtIni, dtFim] = m_period();
    // The opening figure is dated the day before the period starts, so a period beginning 01/03
    // shows the value on the last day of February.
    label("LabelCapSlAntBens")
        ->setText(" Valor dos Bens em (" + base::formatDate(dtIni.addDays(-1)) + ")");
    label("LabelCapSlIncBens")->setText(" (+) Acréscimos do Período");
    label("LabelCapSlDecBens")->setText(" (-) Decréscimos do Período");
    label("LabelCapSlAtuBens")->setText(" Valor Bens em (" + base::formatDate(dtFim) + ")");
    label("LabelCapSlHojeBens")->setText(" Total Hoje (" + base::formatDate(base::today()) + ")");
    const std::pair<const char *, base::Money> figures[] = {{"LabelSlAntBens", t.SlAntBens},
                                                            {"LabelSlIncBens", t.SlIncBens},
                                                            {"LabelSlDecBens", t.SlDecBens},
                                                            {"LabelSlAtuBens", t.SlAtuBens},
                                                            {"LabelSlHojeBens", t.SlHojeBens}};
    for (int i = 0; i < 5; ++i) {
        QLabel *l = label(figures[i].first);
        // The first three figures get two trailing spaces and the last two, in bold, get one.
        l->setText(base::formatMoney(figures[i].second) + (i < 3 ? "  " : " "));
        // A negative figure shows in red and any other in blue.
        l->setStyleSheet(figures[i].second < base::Money() ? "color: #FF0000;" : "color: #0000FF;");
    }
    // The asset count in brackets, for example "[12]".
    LabelRecCountBens->setText("[" + QString::number(m_dm.tbBens().recordCount()) + "]");
}

void AssetsPage::refreshObs()
{
    data::Table *t = &m_dm.tbBens();
    // An inactive or empty table leaves the note blank.
    m_obs->setText(t->isActive() && !t->isEmpty() ? t->asString("Obs") : QString());
}

void AssetsPage::sortBy(int section)
{
    // Sections 0 to 3 each pick an index, and section 0 picks the empty index name. The other
    // columns do not sort.
    static const char *const indexes[] = {"", "IdxDescricao", "IdxData", "IdxCodCat"};
    if (section < 0 || section > 3 || !m_dm.tbBens().isActive())
        return;
    data::Table *t = &m_dm.tbBens();
    // The current row's id is read before reordering and sought again afterwards, so the selection
    // stays on the same asset.
    const qint64 row = t->current().rowId;
    t->setIndexName(indexes[section]);
    t->moveToRowId(row);
    m_model->marked = section;
    m_model->retitle();
    m_sorted = section;
}

// ---------------------------------------------------------------- the tab's dialogs

void AssetsPage::entered()
{
    // Entries may have changed on the other pages: the cash part of the net worth follows them.
    if (m_dm.tbBens().isActive() && m_worthCounter != m_dm.db().changeCounter()) {
        refreshWorth();
        refreshChart();
    }
    catView();
    // The editor is built once per visit to the tab and deleted by left.
    if (!m_editor)
        m_editor = new TFormBensEdit(m_dm, m_catView, this);
    DBGridBens->setFocus();
}

void AssetsPage::left()
{
    hideFindPanel();
    // The search keeps its criteria while the page is current only.
    delete m_search;
    m_search = nullptr;
    // The editor and the category viewer go too, and entered builds them again on the next visit.
    delete m_editor;
    m_editor = nullptr;
    delete m_catView;
    m_catView = nullptr;
}

TFormBensCatView *AssetsPage::catView()
{
    if (!m_catView)
        m_catView = new TFormBensCatView(m_dm, this);
    return m_catView;
}

TFormBensPesq *AssetsPage::search()
{
    if (!m_search)
        m_search = new TFormBensPesq(m_dm, *m_values, catView(), m_period, this);
    return m_search;
}

void AssetsPage::hideFindPanel()
{
    PanelFindBem->hide();
}

// ---------------------------------------------------------------- the commands

void AssetsPage::openEditor(const QString &title)
{
    // A command run before the tab was entered still gets its dialogs.
    if (!m_editor)
        entered();
    // Only a saved edit rereads the table and recomputes the figures.
    if (m_editor->run(title))
        afterSave();
    DBGridBens->setFocus();
}

void AssetsPage::afterSave()
{
    base::WaitCursor wait;
    m_dm.tbBens().refresh();
    recompute();
}

void AssetsPage::ActionIncluirBemExecute()
{
    data::Table *t = &m_dm.tbBens();
    // The code is taken before append and then set on the new record as its Codigo.
    const qint64 cod = nextAssetCode(Register::of(m_dm));
    t->append();
    t->setValue("Codigo", cod);
    openEditor("Controle de Bens - Incluir Novo Bem");
}

void AssetsPage::ActionEditarBemExecute()
{
    if (m_dm.tbBens().isEmpty()) {
        base::Mensagem("Nenhum Bem para Editar!", 0);
        return;
    }
    m_dm.tbBens().edit();
    openEditor("Controle de Bens - Editar/Alterar Bem");
}

void AssetsPage::ActionReplicarBemExecute()
{
    data::Table *t = &m_dm.tbBens();
    if (t->isEmpty()) {
        base::Mensagem("Nenhum Bem para Replicar!", 0);
        return;
    }
    // The values are read before append, which moves the table to the new empty record.
    const QVariantList copied = {t->value("CodCat"), t->value("DtAquisicao"),
                                 t->value("VlrAquisicao"), t->value("Descricao"), t->value("Obs")};
    const qint64 cod = nextAssetCode(Register::of(m_dm));
    t->append();
    t->setValue("Codigo", cod);
    const char *fields[] = {"CodCat", "DtAquisicao", "VlrAquisicao", "Descricao", "Obs"};
    for (int i = 0; i < 5; ++i)
        t->setValue(fields[i], copied[i]);
    openEditor("Controle de Bens - Incluir Novo Bem");
}

void AssetsPage::ActionExcluirBemExecute()
{
    data::Table *t = &m_dm.tbBens();
    if (t->isEmpty()) {
        base::Mensagem("Nenhum Bem para Excluir!", 0);
        return;
    }
    // Mensagem with 2 asks a yes-or-no question; any answer but Yes keeps the asset.
    if (base::Mensagem("Tem certeza que deseja excluir este Bem?\r\n\r\nDescrição do Bem: " +
                           t->asString("Descricao"),
                       2) != base::MsgButton::Yes)
        return;
    {
        // The wait cursor lasts only through the deletion; recompute sets its own.
        base::WaitCursor wait;
        deleteAsset(Register::of(m_dm));
    }
    recompute();
    DBGridBens->setFocus();
}

void AssetsPage::ActionLocalizarBemExecute(const QString &firstChar)
{
    EditFindBem->setText(firstChar);
    PanelFindBem->show();
    PanelFindBem->raise();
    EditFindBem->setFocus();
    // The cursor goes after the seeded text so typing continues the code. A "4" typed on the grid
    // opens the panel with "4" already entered.
    EditFindBem->setCursorPosition(int(firstChar.size()));
}

void AssetsPage::runFind()
{
    const QString text = EditFindBem->text().trimmed();
    if (text.isEmpty()) {
        // A blank or all-space code clears the edit and keeps the panel open for another try.
        base::Mensagem("Por favor, digite o Código\r\nque deseja Localizar!", 0);
        EditFindBem->clear();
        EditFindBem->setFocus();
        return;
    }
    bool ok = false;
    const qint64 cod = text.toLongLong(&ok);
    if (!ok) {
        base::Mensagem("'" + text + "' não é um Código válido!" + "\r\n" + "Por favor, verifique.",
                       0);
        EditFindBem->setFocus();
        return;
    }
    // The panel closes before the move, so a "not found" message appears over the list.
    PanelFindBem->hide();
    if (!moveToAsset(cod))
        base::Mensagem("Código '" + base::formatNumber(cod, "000000") + "' não encontrado!", 0);
    DBGridBens->setFocus();
}

// Found through the table file by its key, so the list keeps its order (and its position when
// the code does not exist).
bool AssetsPage::moveToAsset(qint64 codigo)
{
    const std::optional<qint64> rowId = assetRowId(Register::of(m_dm), codigo);
    return rowId && m_dm.tbBens().moveToRowId(*rowId);
}

void AssetsPage::ActionCategoriasExecute()
{
    {
        TFormBensCat cat(m_dm, this);
        cat.exec();
    }
    // The categories dialog may have changed names or codes shown in the grid, so the table is
    // reread and every figure recomputed.
    m_dm.tbBens().refresh();
    recompute();
    DBGridBens->setFocus();
}

void AssetsPage::BtBensPesqClick()
{
    TFormBensPesq *s = search();
    // An empty result means the search closed without choosing an asset.
    if (const auto cod = s->run()) {
        // CalcularBens is off while the list moves to the chosen asset: nothing to value then.
        m_values->setEnabled(false);
        // The result is not checked: if the asset is not found, the list stays where it was.
        moveToAsset(*cod);
        m_values->setEnabled(true);
    }
    m_dm.tbBens().refresh();
    DBGridBens->setFocus();
}

void AssetsPage::BtSaveCSVClick()
{
    data::Table *t = &m_dm.tbBens();
    if (t->isEmpty()) {
        base::Mensagem("Nenhum Bem para\r\nsalvar em arquivo CSV!", 0);
        return;
    }
    const auto [dtIni, dtFim] = m_period();
    // The totals are computed afresh for the file rather than taken from m_totals.
    const AssetTotals totals =
        CalcularValorDosBens(Register::of(m_dm), dtIni, dtFim, base::today());
    base::saveCsvListing(this, "RelaçãoDeBens.CSV",
                         assetListing(rowsOf(*t), accounts::csvUserOf(m_dm), "Relação de Bens",
                                      dtFim, "Total dos Bens em ", totals.SlAtuBens),
                         "OK. Relação de Bens gravada no arquivo \r\n");
    DBGridBens->setFocus();
}

void AssetsPage::BtPrintClick()
{
    data::Table *t = &m_dm.tbBens();
    if (t->isEmpty()) {
        base::Mensagem("Nenhum Bem para imprimir!", 0);
        return;
    }
    reports::TRM rm(m_dm, window());
    const auto [dtIni, dtFim] = m_period();
    // The report's date uses a two-digit year.
    rm.setParameter("DataVlrBens", dtFim.toString("dd/MM/yy"));
    rm.setParameter("Patrimonio",
                    ledger::netWorthLine(periodNetWorth(
                        ledger::Book::of(m_dm), dtIni, dtFim,
                        CalcularValorDosBens(Register::of(m_dm), dtIni, dtFim, base::today()))));
    rm.setDataView("DvBens", assetView(rowsOf(*t)));
    rm.run("RepBens");
    DBGridBens->setFocus();
}

bool AssetsPage::eventFilter(QObject *watched, QEvent *e)
{
    // Only key presses are handled here; every other event goes to the base filter.
    if (e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, e);
    auto *k = static_cast<QKeyEvent *>(e);
    if (watched == DBGridBens) {
        // Enter on the grid edits the current asset, as a double click does.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            base::guarded([this] { ActionEditarBemExecute(); });
            return true;
        }
        // A single typed digit opens the find panel, seeded with that digit.
        if (k->text().size() == 1 && k->text()[0].isDigit()) {
            ActionLocalizarBemExecute(k->text());
            return true;
        }
    } else if (watched == EditFindBem) {
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            base::guarded([this] { runFind(); });
            return true;
        }
        // Escape closes the panel and returns to the grid without searching.
        if (k->key() == Qt::Key_Escape) {
            PanelFindBem->hide();
            DBGridBens->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

} // namespace assets
