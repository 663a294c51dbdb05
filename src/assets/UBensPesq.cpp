/*
 * Searches assets by acquisition dates, text, category codes and acquisition value, and lists the
 * results. From the list the user can choose one asset, save the result as CSV or print it.
 * BtPesqClick turns the criteria into a statement with buildSearch and searchSql, then stores the
 * SQL, its parameters and the chosen order. runQuery executes that stored statement and copies
 * each record into m_rows, adding the asset's current value from AssetValues, and marks the result
 * open. ResultModel reads m_rows by reference, so each fill or clear is followed by a reload. run
 * re-runs the last search if a result is still open, otherwise it clears the criteria. It returns
 * the code chosen by double-click or Enter.
 */
#include "UBensPesq.h"

#include "UBensCatView.h"
#include "assetfields.h"
#include "assetgrid.h"
#include "reportviews.h"
#include "search.h"
#include "valuation.h"

#include <accounts/listings.h>
#include <base/application.h>
#include <base/csvsave.h>
#include <base/dateedit.h>
#include <base/dates.h>
#include <base/format.h>
#include <base/helptag.h>
#include <base/mensagem.h>
#include <base/waitcursor.h>
#include <base/windowplaces.h>
#include <data/UDM.h>
#include <reports/URM.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace assets {

// The result rows with the asset grid's seven columns.
class ResultModel : public QAbstractTableModel
{
public:
    // Keeps a reference to the dialog's m_rows, so it shows only what that vector held at the last
    // reload.
    ResultModel(const std::vector<AssetRow> &rows, QObject *parent)
        : QAbstractTableModel(parent), m_rows(rows)
    {
    }
    // Title of the seventh column. run sets it on every call from the valuation date of
    // AssetValues.
    QString valueTitle;
    void reload()
    {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex & = {}) const override { return int(m_rows.size()); }
    int columnCount(const QModelIndex & = {}) const override { return 7; }
    QVariant data(const QModelIndex &i, int role) const override
    {
        const AssetRow &r = m_rows[size_t(i.row())];
        // Code, acquisition date and category code are centred. The two money columns, 5 and 6,
        // are right-aligned, and the text columns are left-aligned.
        if (role == Qt::TextAlignmentRole)
            return int(i.column() == 0 || i.column() == 2 || i.column() == 3 ? Qt::AlignHCenter
                       : i.column() >= 5                                     ? Qt::AlignRight
                                                                             : Qt::AlignLeft);
        if (role != Qt::DisplayRole)
            return {};
        switch (i.column()) {
        case 0:
            // The code is padded to six digits, so 42 shows as 000042. The category code is padded
            // to two digits, so 7 shows as 07.
            return base::formatNumber(r.codigo, "000000");
        case 1:
            return r.descricao;
        case 2:
            return base::formatDate(r.dtAquisicao);
        case 3:
            return base::formatNumber(r.codCat, "00");
        case 4:
            return r.categoria;
        case 5:
            return base::formatMoney(r.vlrAquisicao);
        default:
            return base::formatMoney(r.valorAtual);
        }
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        static const char *titles[] = {"Código", "Descrição do Bem", "Aquisição em",
                                       "Cat",    "Categoria",        "Valor Aquisição"};
        if (o != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        // The six fixed titles cover columns 0 to 5. Column 6 takes valueTitle.
        return s < 6 ? QString(titles[s]) : valueTitle;
    }

private:
    const std::vector<AssetRow> &m_rows;
};

TFormBensPesq::TFormBensPesq(data::TDM &dm, AssetValues &values, TFormBensCatView *catView,
                             std::function<std::pair<QDate, QDate>()> period, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint), m_dm(dm), m_values(values),
      m_catView(catView), m_period(std::move(period))
{
    setObjectName("TFormBensPesq");
    setWindowTitle("Pesquisar Bens");
    m_criteria = new QFrame;
    m_criteria->setObjectName("PanelCriterios");
    m_criteria->setFrameShape(QFrame::StyledPanel);
    ChkDtMin = new QCheckBox;
    ChkDtMin->setObjectName("ChkDtMin");
    ChkDtMin->setAccessibleName("Usar Data de Aquisição");
    EditDtMin = new base::DateEdit;
    EditDtMin->setObjectName("EditDtMin");
    EditDtMax = new base::DateEdit;
    EditDtMax->setObjectName("EditDtMax");
    for (QDateEdit *d : {EditDtMin, EditDtMax}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat("dd/MM/yyyy");
    }
    EditTx = new QLineEdit;
    EditTx->setObjectName("EditTx");
    EditTx->setMaxLength(50);
    EditCat = makeCatEdit("EditCat", true);
    EditCat->installEventFilter(this);
    auto *viewCat = new QPushButton("...");
    viewCat->setObjectName("BtViewCat");
    viewCat->setAccessibleName("Ver Categorias");
    viewCat->setFocusPolicy(Qt::NoFocus);
    viewCat->setFixedWidth(26);
    EditVlr = makeValorEdit("EditVlr");
    ComboOrder = new QComboBox;
    ComboOrder->setObjectName("ComboOrder");
    ComboOrder->addItems({"Nome/Descrição do Bem", "Data de Aquisicao", "Valor de Aquisição",
                          "Código de Categoria"});
    BtLimpar = new QPushButton("&Limpar");
    BtLimpar->setObjectName("BtLimpar");
    BtPesq = new QPushButton("&Pesquisar");
    BtPesq->setObjectName("BtPesq");
    BtPesq->setDefault(true);
    auto *help = new QPushButton("Ajuda");
    help->setObjectName("BtHelp");
    base::wireHelp(help, 2023);

    auto *g = new QGridLayout(m_criteria);
    auto *dtCap = caption("&Dt Aquisição De:", EditDtMin);
    g->addWidget(dtCap, 0, 0);
    auto *dates = new QHBoxLayout;
    dates->addWidget(ChkDtMin);
    dates->addWidget(EditDtMin);
    dates->addWidget(caption("A&té:", EditDtMax));
    dates->addWidget(EditDtMax);
    dates->addStretch();
    g->addLayout(dates, 0, 1, 1, 3);
    g->addWidget(caption("Te&xto", EditTx), 1, 0);
    g->addWidget(EditTx, 1, 1, 1, 3);
    g->addWidget(caption("C&ategoria", EditCat), 2, 0);
    auto *cat = new QHBoxLayout;
    cat->addWidget(EditCat);
    cat->addWidget(viewCat);
    g->addLayout(cat, 2, 1);
    g->addWidget(caption("&Valor Aquisição", EditVlr), 2, 2);
    g->addWidget(EditVlr, 2, 3);
    g->addWidget(caption("&Ordenado por:", ComboOrder), 3, 0);
    g->addWidget(ComboOrder, 3, 1);
    auto *bts = new QHBoxLayout;
    bts->addStretch();
    bts->addWidget(help);
    bts->addWidget(BtLimpar);
    bts->addWidget(BtPesq);
    g->addLayout(bts, 3, 2, 1, 2);

    LabelNR = new QLabel("Nenhum Bem.");
    LabelNR->setObjectName("LabelNR");
    m_model = new ResultModel(m_rows, this);
    DBGridPesq = new QTableView;
    DBGridPesq->setObjectName("DBGridPesq");
    DBGridPesq->setModel(m_model);
    // Gives the grid setup one key per row. Under category order (combo index 3), rows of the same
    // category share that category's code as key. Under any other order, each row's own index is
    // its key. The key uses m_order, so it follows the displayed result and not later changes to
    // the combo.
    setUpBandGrid(DBGridPesq, [this](int row) -> qint64 {
        return m_order == 3 ? m_rows[size_t(row)].codCat : row;
    });
    setAssetColumnWidths(DBGridPesq, 170);
    DBGridPesq->setMinimumSize(660, 240);
    DBGridPesq->horizontalHeader()->setStretchLastSection(false);
    DBGridPesq->installEventFilter(this);

    ComboTit = new QComboBox;
    ComboTit->setObjectName("ComboTit");
    ComboTit->setEditable(true);
    ComboTit->addItems(
        {"Relação de Bens Pesquisados", "Bens Pesquisados", "Relatório de Pesquisa de Bens"});
    ComboTit->lineEdit()->setMaxLength(35);
    ComboTit->setMinimumWidth(240);
    auto *csv = new QPushButton("Salvar CSV");
    csv->setObjectName("BtSaveCSV");
    csv->setToolTip("Salvar a Pesquisa para arquivo CSV");
    auto *print = new QPushButton("Imprimir");
    print->setObjectName("BtPrint");
    print->setToolTip("Imprimir a Pesquisa");
    auto *fechar = new QPushButton("Fechar");
    fechar->setObjectName("BtFechar");
    for (QPushButton *b : {csv, print, fechar})
        b->setAutoDefault(false);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(caption("Título do &Relatório:", ComboTit));
    bottom->addWidget(ComboTit);
    bottom->addStretch();
    bottom->addWidget(csv);
    bottom->addWidget(print);
    bottom->addWidget(fechar);

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(m_criteria);
    outer->addWidget(LabelNR);
    outer->addWidget(DBGridPesq, 1);
    outer->addLayout(bottom);

    const auto click = [this](QPushButton *b, void (TFormBensPesq::*fn)()) {
        connect(b, &QPushButton::clicked, this,
                [this, fn] { base::guarded([this, fn] { (this->*fn)(); }); });
    };
    click(BtLimpar, &TFormBensPesq::BtLimparClick);
    click(BtPesq, &TFormBensPesq::BtPesqClick);
    click(csv, &TFormBensPesq::BtSaveCSVClick);
    click(print, &TFormBensPesq::BtPrintClick);
    connect(viewCat, &QPushButton::clicked, this,
            [this] { base::guarded([this] { openCatView(); }); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    // The end date can only be edited while the date box is checked. BtLimparClick switches both
    // off together.
    connect(ChkDtMin, &QCheckBox::toggled, EditDtMax, &QWidget::setEnabled);
    connect(DBGridPesq, &QTableView::doubleClicked, this, [this] { choose(); });
    // Entering the criteria closes the result.
    m_focusWatch =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            // m_open keeps an already closed result from being reset again on every focus change.
            if (m_open && now && m_criteria->isAncestorOf(now))
                closeResult("Nenhum lançamento.");
        });
    // BtLimparClick later sets the order to index 1 whenever run finds no open result.
    ComboOrder->setCurrentIndex(0);
    base::rememberPlace(this, objectName());
    base::rememberColumns(DBGridPesq, objectName() + ".DBGridPesq");
}

TFormBensPesq::~TFormBensPesq()
{
    // The connection's sender is the application object, so it is cut here. Otherwise it would
    // still exist while the QDialog base destroys the child widgets, and focus changes during that
    // teardown would run the lambda on a partly destroyed object.
    disconnect(m_focusWatch);
}

std::optional<qint64> TFormBensPesq::run()
{
    // Reset first, so closing without a choice returns nothing.
    m_chosen.reset();
    base::placeDialog(this, base::mainWindow());
    m_model->valueTitle = valueColumnTitle(m_values.date());
    // The category popup starts from the category table's current record. When that table is
    // empty, the last code picked is kept.
    if (!m_dm.tbBensCat().isEmpty())
        m_nextCat = m_dm.tbBensCat().asInt("CodCat");
    // With a result still open, the same statement runs again so the list reflects later changes.
    // The previous row stays selected, clamped to the new last row: row 9 with 5 results selects
    // row 4.
    if (m_open) {
        const int row = DBGridPesq->currentIndex().row();
        {
            base::WaitCursor wait;
            runQuery();
        }
        if (!m_rows.empty())
            DBGridPesq->selectRow(std::min(row, int(m_rows.size()) - 1));
        DBGridPesq->setFocus();
    } else {
        BtLimparClick();
    }
    exec();
    return m_chosen;
}

void TFormBensPesq::closeResult(const QString &label)
{
    // Clears the rows, marks the result closed and makes Pesquisar the default button again, so
    // Enter in the criteria runs a new search.
    m_open = false;
    m_rows.clear();
    m_model->reload();
    LabelNR->setText(label);
    BtPesq->setDefault(true);
}

void TFormBensPesq::BtLimparClick()
{
    // The caller's period supplies the default dates. The date filter starts switched off.
    const auto [dtIni, dtFim] = m_period();
    EditDtMin->setDate(dtIni);
    ChkDtMin->setChecked(false);
    EditDtMax->setDate(dtFim);
    EditDtMax->setEnabled(false);
    EditTx->clear();
    EditVlr->clear();
    EditCat->clear();
    ComboOrder->setCurrentIndex(1);
    closeResult("Nenhum Bem.");
    EditTx->setFocus();
}

void TFormBensPesq::BtPesqClick()
{
    SearchCriteria c;
    c.useDates = ChkDtMin->isChecked();
    c.dtMin = EditDtMin->date();
    c.dtMax = EditDtMax->date();
    c.text = EditTx->text();
    c.value = EditVlr->text();
    c.category = EditCat->text();
    // The combo index converts directly to SearchOrder, so the combo's item order must match that
    // enum's order.
    c.order = SearchOrder(ComboOrder->currentIndex());
    const auto built = buildSearch(c);
    if (const auto *r = std::get_if<SearchRefusal>(&built)) {
        base::Mensagem(r->message, 0);
        // Each refusal moves focus to the field it names. DtMax, Value and Category map to their
        // own edits, and any other field maps to the text edit.
        QWidget *focus = r->field == SearchField::DtMax      ? static_cast<QWidget *>(EditDtMax)
                         : r->field == SearchField::Value    ? EditVlr
                         : r->field == SearchField::Category ? EditCat
                                                             : EditTx;
        focus->setFocus();
        return;
    }
    const auto &s = std::get<SearchStatement>(built);
    // The statement is built with the SQL names of the asset and category tables. It is kept, with
    // its parameters, so run can execute it again.
    m_sql = searchSql(s, m_dm.tbBens().sqlName(), m_dm.tbBensCat().sqlName());
    m_params = s.params;
    m_order = ComboOrder->currentIndex();
    {
        base::WaitCursor wait;
        runQuery();
    }
    LabelNR->setText(m_rows.empty()
                         ? QString("Nenhum Bem encontrado.")
                         : "Foram encontrados " + QString::number(m_rows.size()) + " Bens.");
    // Selects the last row of the result.
    if (!m_rows.empty())
        DBGridPesq->selectRow(int(m_rows.size()) - 1);
    DBGridPesq->setFocus();
    // Pesquisar stops being the default button while a result is shown. closeResult makes it the
    // default again.
    BtPesq->setDefault(false);
}

bool TFormBensPesq::runQuery()
{
    // Reads every record by index into m_rows, then closes the query. The rows stay usable after
    // the query is closed.
    data::Query *q = &m_dm.qrBensPesq();
    q->setSql(m_sql, m_params);
    q->open();
    m_rows.clear();
    m_rows.reserve(size_t(q->recordCount()));
    for (int i = 0; i < q->recordCount(); ++i) {
        const qint64 cod = q->valueAt(i, "Codigo").toLongLong();
        // Dates arrive as ISO text, and text that does not parse gives a null QDate. Acquisition
        // values arrive in centavos. An asset that AssetValues has no value for shows a zero
        // current value.
        m_rows.push_back({cod, q->valueAt(i, "Descricao").toString(),
                          QDate::fromString(q->valueAt(i, "DtAquisicao").toString(), Qt::ISODate),
                          q->valueAt(i, "CodCat").toLongLong(),
                          q->valueAt(i, "Categoria").toString(),
                          base::Money::fromCentavos(q->valueAt(i, "VlrAquisicao").toLongLong()),
                          m_values.valueOf(cod).value_or(base::Money())});
    }
    q->close();
    // The result counts as open even when it is empty. The focus watch and the grid then treat it
    // as a shown result.
    m_open = true;
    m_model->reload();
    return !m_rows.empty();
}

void TFormBensPesq::openCatView()
{
    if (!m_catView)
        return;
    const QPoint at = EditCat->mapToGlobal(QPoint(3, EditCat->height() + 23));
    // Each pick appends its two-digit code, separated by a space, so picking 3 and then 7 gives
    // "03 07". The last pick becomes the popup's next starting code.
    if (const auto cod = m_catView->pick(m_nextCat, at)) {
        const QString code = base::formatNumber(*cod, "00");
        EditCat->setText(EditCat->text().isEmpty() ? code : EditCat->text() + " " + code);
        m_nextCat = *cod;
    }
    EditCat->setFocus();
    // Moves the cursor to the end of the field so more codes can be typed after the picked ones.
    EditCat->end(false);
}

void TFormBensPesq::choose()
{
    const QModelIndex i = DBGridPesq->currentIndex();
    // Does nothing for a closed or empty result, or when no cell is current.
    if (!m_open || m_rows.empty() || !i.isValid())
        return;
    m_chosen = m_rows[size_t(i.row())].codigo;
    accept();
}

// Adds up the current values of all result rows. The CSV listing uses this sum as its total.
static base::Money sumOf(const std::vector<AssetRow> &rows)
{
    base::Money total;
    for (const AssetRow &r : rows)
        total += r.valorAtual;
    return total;
}

void TFormBensPesq::BtSaveCSVClick()
{
    if (!m_open || m_rows.empty()) {
        base::Mensagem("Nenhum Bem para\r\nsalvar em arquivo CSV!", 0);
        return;
    }
    // The report title from the editable combo is quoted with the CSV writer's quoting before it
    // goes into the listing.
    base::saveCsvListing(this, "RelaçãoDeBens.CSV",
                         assetListing(m_rows, accounts::csvUserOf(m_dm),
                                      base::CsvWriter::quote(ComboTit->currentText()),
                                      m_values.date(), "Total dos Bens Pesquisados em ",
                                      sumOf(m_rows)),
                         "OK. Relação de Bens gravada no arquivo \r\n");
}

void TFormBensPesq::BtPrintClick()
{
    if (!m_open || m_rows.empty()) {
        base::Mensagem("Nenhum Bem para imprimir!", 0);
        return;
    }
    reports::TRM rm(m_dm, this);
    rm.setParameter("ReportTitle1", ComboTit->currentText());
    // The valuation date goes to the report with a two-digit year.
    rm.setParameter("DataVlrBens", m_values.date().toString("dd/MM/yy"));
    rm.setDataView("DvBensPesq", assetView(m_rows));
    rm.run("RepBensPesq");
}

bool TFormBensPesq::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    const int key = static_cast<QKeyEvent *>(e)->key();
    // Enter on the grid chooses the current asset, and F2 on the category field opens the popup.
    // Both keys are consumed. All other events go to the base handler.
    if (watched == DBGridPesq && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        choose();
        return true;
    }
    if (watched == EditCat && key == Qt::Key_F2) {
        base::guarded([this] { openCatView(); });
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace assets
