/*
 * A dialog that searches the entries table and shows the matches in an entry grid, with a count, a
 * report title and buttons to save CSV, print or close. query() gives either a query or a problem
 * naming the field to focus. BtPesquisarClick refuses a problem or runs the query through
 * showResult, which marks the result open. While the result is open, rerun repeats the stored
 * query keeping the current row. Focus entering the criteria, or closing, empties the result.
 * Choosing a row by double click or Enter stores its code in m_chosen and accepts the dialog.
 */
#include "foundentries.h"

#include "entrygrid.h"

#include <accounts/listings.h>
#include <base/application.h>
#include <base/csvsave.h>
#include <base/dateedit.h>
#include <base/mensagem.h>
#include <base/waitcursor.h>
#include <data/UDM.h>
#include <reports/URM.h>

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace entries {

FoundEntriesScreen::FoundEntriesScreen(data::TDM &dm, Texts texts, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_texts(std::move(texts))
{
    setWindowTitle(m_texts.caption);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    m_criteria = lightPanel(this, "PanelCriterios");
    layout->addWidget(m_criteria);
    buildResult();
    // Entering the criteria drops the result: what is shown always matches what is typed.
    m_focusWatch =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            if (m_open && now && m_criteria->isAncestorOf(now))
                closeResult();
        });
}

FoundEntriesScreen::~FoundEntriesScreen()
{
    // The disconnect runs before the child widgets are deleted, so focus changes during their
    // deletion no longer reach the lambda, which reads m_criteria.
    disconnect(m_focusWatch);
}

void FoundEntriesScreen::buildResult()
{
    // This relies on the constructor having set a QVBoxLayout before it calls buildResult.
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    DBGridFin = new QTableView(this);
    DBGridFin->setObjectName("DBGridFin");
    setupEntryGrid(DBGridFin);
    m_model = new FoundEntriesModel(m_texts.codigoAlignment, this);
    DBGridFin->setModel(m_model);
    DBGridFin->setItemDelegate(
        new EntryGridDelegate(DBGridFin, [this](int row) { return m_model->accountsOf(row); }));
    setEntryGridColumns(DBGridFin);
    DBGridFin->setMinimumSize(640, 260);
    DBGridFin->installEventFilter(this);
    connect(DBGridFin, &QTableView::doubleClicked, this, [this] { chooseCurrent(); });
    layout->addWidget(DBGridFin, 1);

    LabelNR = new QLabel("Nenhum lançamento.", this);
    LabelNR->setObjectName("LabelNR");
    layout->addWidget(LabelNR);

    auto *bottom = new QFrame(this);
    bottom->setObjectName("PanelBottom");
    auto *b = new QHBoxLayout(bottom);
    b->setContentsMargins(0, 0, 0, 0);
    auto *titLabel = new QLabel("Título do Relatório:", bottom);
    ComboTit = new QComboBox(bottom);
    ComboTit->setObjectName("ComboTit");
    ComboTit->setEditable(true);
    // The titles arrive as one '|'-separated text, and each part becomes an item. The field stays
    // editable, up to 35 characters.
    ComboTit->addItems(m_texts.reportTitles.split('|'));
    ComboTit->lineEdit()->setMaxLength(35);
    ComboTit->setMinimumWidth(220);
    titLabel->setBuddy(ComboTit);
    const auto button = [bottom](const char *name, const QString &caption, const QString &hint) {
        auto *bt = new QPushButton(caption, bottom);
        bt->setObjectName(name);
        bt->setToolTip(hint);
        // None of these buttons becomes the default on focus, so Enter reaches the search button
        // or the grid's filter instead.
        bt->setAutoDefault(false);
        return bt;
    };
    auto *csv = button("BtSaveCSV", "Salvar CSV", "Salvar a Pesquisa em Arquivo CSV");
    auto *print = button("BtImprimir", "Imprimir", "Imprimir a Pesquisa");
    auto *close = button("BtFechar", "Fechar", "Fechar");
    b->addWidget(titLabel);
    b->addWidget(ComboTit);
    b->addStretch();
    b->addWidget(csv);
    b->addWidget(print);
    b->addWidget(close);
    layout->addWidget(bottom);
    connect(csv, &QPushButton::clicked, this,
            [this] { base::guarded([this] { BtSaveCSVClick(); }); });
    connect(print, &QPushButton::clicked, this,
            [this] { base::guarded([this] { BtImprimirClick(); }); });
    connect(close, &QPushButton::clicked, this, [this] {
        // Unless the texts ask to keep it, the result is emptied before rejecting, so rows() is
        // empty afterwards.
        if (!m_texts.keepResultOnClose)
            closeResult();
        reject();
    });
}

const std::vector<FoundEntry> &FoundEntriesScreen::rows() const
{
    return m_model->rows();
}

void FoundEntriesScreen::closeResult()
{
    m_open = false;
    m_model->setRows({});
    LabelNR->setText("Nenhum lançamento.");
    // With no result shown, Enter in the criteria searches again.
    if (BtPesquisar)
        BtPesquisar->setDefault(true);
}

int FoundEntriesScreen::currentRow() const
{
    const QModelIndex i = DBGridFin->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void FoundEntriesScreen::showResult(const SearchQuery &q, std::optional<int> keepRow)
{
    std::vector<FoundEntry> rows = runSearch(m_dm.db(), m_dm.tbFin().sqlName(), q);
    m_query = q;
    const int n = int(rows.size());
    m_model->setRows(std::move(rows));
    m_open = true;
    if (n > 0) {
        // With keepRow 7 and 5 rows, row 4 is chosen. With no keepRow, or -1, the last row is
        // chosen. With no rows, no row is made current.
        const int row = keepRow && *keepRow >= 0 ? std::min(*keepRow, n - 1) : n - 1;
        DBGridFin->setCurrentIndex(m_model->index(row, 0));
        DBGridFin->scrollTo(m_model->index(row, 0));
    }
    LabelNR->setText(resultCountText(n));
    // While a result is shown, the search button is not the default. Enter in the grid is taken by
    // eventFilter to choose a row.
    if (BtPesquisar)
        BtPesquisar->setDefault(false);
    DBGridFin->setFocus();
}

std::optional<SearchQuery> FoundEntriesScreen::currentQuery()
{
    auto q = query();
    // On a problem the user is told, focus goes to the offending field, and no search runs.
    if (const auto *p = std::get_if<SearchProblem>(&q)) {
        base::Mensagem(p->message, 0);
        fieldOf(p->field)->setFocus();
        return std::nullopt;
    }
    return std::get<SearchQuery>(q);
}

void FoundEntriesScreen::BtPesquisarClick()
{
    if (const auto q = currentQuery()) {
        base::WaitCursor wait;
        showResult(*q);
    }
}

QDateEdit *FoundEntriesScreen::dateEdit(const char *name)
{
    auto *d = new base::DateEdit(m_criteria);
    d->setObjectName(name);
    d->setDisplayFormat("dd/MM/yyyy");
    d->setCalendarPopup(true);
    return d;
}

void FoundEntriesScreen::rerun()
{
    if (!m_open)
        return;
    base::WaitCursor wait;
    // The row is kept across the re-run; currentRow gives -1 when there is none, and showResult
    // then picks the last row.
    showResult(m_query, currentRow());
}

void FoundEntriesScreen::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Window-system shows, such as restoring a minimised window, neither move the dialog nor run
    // opening() again.
    if (e->spontaneous())
        return;
    base::guarded([this] {
        base::placeDialog(this, parentWidget());
        opening();
    });
}

void FoundEntriesScreen::chooseCurrent()
{
    const int row = currentRow();
    // The row is checked against the model's rows so a stale index chooses nothing.
    if (!m_open || row < 0 || row >= int(rows().size()))
        return;
    m_chosen = rows()[size_t(row)].Codigo;
    accept();
}

bool FoundEntriesScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGridFin && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseCurrent();
            // The key is consumed, so Enter in the grid chooses the row rather than pressing a
            // default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FoundEntriesScreen::BtImprimirClick()
{
    // Printing and saving both need an open result with at least one row.
    if (!m_open || rows().empty()) {
        base::Mensagem(m_texts.nothingToPrint, 0);
        return;
    }
    reports::TRM rm(m_dm, this);
    rm.setParameter("ReportTitle1", ComboTit->currentText());
    rm.setDataView(m_texts.dataView, foundEntriesView(rows()));
    rm.run(m_texts.report);
    DBGridFin->setFocus();
}

QString FoundEntriesScreen::csvTitleOf() const
{
    const auto period = listedPeriod();
    // Without a listed period, the title line gets false and two empty dates.
    return csvTitleLine(ComboTit->currentText(), period.has_value(),
                        period ? period->first : QDate(), period ? period->second : QDate());
}

void FoundEntriesScreen::BtSaveCSVClick()
{
    if (!m_open || rows().empty()) {
        base::Mensagem(m_texts.nothingToSave, 0);
        return;
    }
    const int row = currentRow();
    base::saveCsvListing(
        this, m_texts.csvName,
        foundEntriesCsv(accounts::csvUserOf(m_dm), csvTitleOf(), m_texts.csvColumns, rows()),
        m_texts.csvDone);
    // The current row taken before the save is set again afterwards.
    if (row >= 0)
        DBGridFin->setCurrentIndex(m_model->index(row, 0));
}

} // namespace entries
