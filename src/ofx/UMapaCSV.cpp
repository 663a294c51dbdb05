/*
 * Builds a modal dialog that previews the first rows of a parsed CSV table and offers one combo
 * per statement fact, each item carrying a zero-based column index, or -1 for none. The
 * constructor fills the preview and the combos from the table and an initial mapping. mapping()
 * reads the combos' item data back into a CsvMapping. OK checks that mapping with mappingProblem,
 * then passes it to the caller's function, and accepts only when both return empty text.
 */
#include "UMapaCSV.h"

#include <base/mensagem.h>
#include <base/windowplaces.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ofx {

namespace {

// Any encoding other than the two named ones is shown as UTF-8.
QString encodingName(CsvEncoding e)
{
    switch (e) {
    case CsvEncoding::Windows1252:
        return QStringLiteral("Windows-1252");
    case CsvEncoding::ByteOrderMark:
        return QStringLiteral("Unicode (com BOM)");
    default:
        return QStringLiteral("UTF-8");
    }
}

QString separatorName(QChar sep)
{
    // A tab is named in words; any other separator is quoted, so ';' shows as ";".
    return sep == u'\t' ? QStringLiteral("tabulação") : u'"' + QString(sep) + u'"';
}

} // namespace

TFormMapaCSV::TFormMapaCSV(const CsvTable &table, const CsvMapping &initial,
                           std::function<QString(const CsvMapping &)> tryMapping, QWidget *parent)
    : QDialog(parent), m_table(table), m_try(std::move(tryMapping))
{
    setObjectName("TFormMapaCSV");
    setWindowTitle("Quorvila :: Colunas do Extrato CSV");
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(
        "Indique em que coluna do arquivo está cada informação dos lançamentos.\n"
        "A escolha fica guardada para os próximos arquivos desta \"Conta Banco\" com os mesmos "
        "títulos.",
        this);
    layout->addWidget(intro);
    // The count is of every data row in the table, which may be more than the preview shows. The
    // first arg fills %1 and %2, the second fills %3.
    auto *info = new QLabel(QStringLiteral("Separador %1, texto em %2, %3 linha(s) abaixo dos "
                                           "títulos. Primeiras linhas:")
                                .arg(separatorName(table.separator), encodingName(table.encoding))
                                .arg(table.rows.size()),
                            this);
    info->setObjectName("LabelArquivo");
    layout->addWidget(info);

    auto *grid = new QTableWidget(this);
    grid->setObjectName("GridPrevia");
    grid->setAccessibleName("Primeiras linhas do arquivo CSV");
    fillPreview(grid);
    layout->addWidget(grid, 1);

    auto *g = new QGridLayout;
    ComboData = addChoice(g, 0, "ComboData", "&Data:", initial.date);
    ComboHsto = addChoice(g, 1, "ComboHsto", "&Histórico:", initial.description);
    ComboValor = addChoice(g, 2, "ComboValor", "&Valor (com sinal):", initial.amount);
    ComboDebito = addChoice(g, 3, "ComboDebito", "ou D&ébito:", initial.debit);
    ComboCredito = addChoice(g, 4, "ComboCredito", "e C&rédito:", initial.credit);
    ComboId = addChoice(g, 5, "ComboId", "&Identificador (opcional):", initial.id);
    ComboDoc = addChoice(g, 6, "ComboDoc", "Docu&mento (opcional):", initial.document);
    g->setColumnStretch(2, 1);
    layout->addLayout(g);
    CheckFatura =
        new QCheckBox("Valores &positivos são débitos (fatura de cartão de crédito)", this);
    CheckFatura->setObjectName("CheckFatura");
    CheckFatura->setChecked(initial.positiveIsDebit);
    layout->addWidget(CheckFatura);

    auto *buttons = new QHBoxLayout;
    BtOk = new QPushButton("&OK", this);
    BtOk->setObjectName("BtOk");
    BtOk->setDefault(true);
    auto *cancel = new QPushButton("&Cancelar", this);
    cancel->setObjectName("BtCancelar");
    cancel->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(BtOk);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(BtOk, &QPushButton::clicked, this, &TFormMapaCSV::BtOkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The choices come first for the keyboard; the preview is there to be looked at.
    setTabOrder(CheckFatura, BtOk);
    // Tab order runs through the choices and OK, then Cancel, then the preview.
    setTabOrder(BtOk, cancel);
    setTabOrder(cancel, grid);
    ComboData->setFocus();
    base::makeResizable(this, QSize(640, 460), objectName());
}

QComboBox *TFormMapaCSV::addChoice(QGridLayout *g, int row, const char *name,
                                   const QString &caption, int column)
{
    auto *combo = new QComboBox(this);
    combo->setObjectName(name);
    // "(nenhuma)" is item 0 with data -1, so item i+1 holds column i, and its label numbers
    // columns from 1.
    combo->addItem("(nenhuma)", -1);
    for (int i = 0; i < int(m_table.header.size()); ++i)
        combo->addItem(QStringLiteral("%1 - %2").arg(i + 1).arg(m_table.header[i].simplified()), i);
    // The column maps to the item at column+1, clamped to the items there are. For example, with 5
    // titles: column 2 gives item 3 ("3 - ..."), -1 gives "(nenhuma)", and 9 is clamped to item 5
    // (column 4).
    combo->setCurrentIndex(qBound(0, column + 1, combo->count() - 1));
    auto *label = new QLabel(caption, this);
    label->setBuddy(combo);
    g->addWidget(label, row, 0);
    g->addWidget(combo, row, 1);
    return combo;
}

void TFormMapaCSV::fillPreview(QTableWidget *grid) const
{
    // The preview is capped at previewRows, so a table of 20 rows shows 8.
    const int rows = int(qMin<size_t>(m_table.rows.size(), previewRows));
    grid->setColumnCount(int(m_table.header.size()));
    grid->setRowCount(rows);
    QStringList titles;
    for (int i = 0; i < int(m_table.header.size()); ++i)
        titles << QStringLiteral("%1 - %2").arg(i + 1).arg(m_table.header[i].simplified());
    grid->setHorizontalHeaderLabels(titles);
    for (int r = 0; r < rows; ++r) {
        const CsvTable::Record &rec = m_table.rows[size_t(r)];
        // Each row is labelled with its record's line value rather than its position in the
        // preview.
        grid->setVerticalHeaderItem(r, new QTableWidgetItem(QString::number(rec.line)));
        // Fields past the header's count are dropped, and a short record leaves its trailing cells
        // empty.
        for (int c = 0; c < int(rec.fields.size()) && c < grid->columnCount(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(rec.fields[c].trimmed()));
    }
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->resizeColumnsToContents();
    grid->horizontalHeader()->setStretchLastSection(true);
}

void TFormMapaCSV::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Only a show requested by the program places the dialog over the main window; a spontaneous
    // show from the window system keeps its place.
    if (!e->spontaneous())
        base::placeDialog(this, base::mainWindow());
}

CsvMapping TFormMapaCSV::mapping() const
{
    const auto column = [](const QComboBox *c) {
        // This is the item data, not the index, so "(nenhuma)" reads as -1.
        return c->currentData().toInt();
    };
    // Brace initialisation fills CsvMapping's members in declaration order, so this list must keep
    // that order.
    return {column(ComboData),    column(ComboHsto), column(ComboValor), column(ComboDebito),
            column(ComboCredito), column(ComboId),   column(ComboDoc),   CheckFatura->isChecked()};
}

void TFormMapaCSV::BtOkClick()
{
    const CsvMapping m = mapping();
    if (const QString problem = mappingProblem(m, int(m_table.header.size())); !problem.isEmpty()) {
        base::Mensagem(problem, 0);
        // Focus goes to the date combo if it is unset, else to the history combo if unset, else to
        // the amount combo, whatever the problem was.
        QComboBox *field = m.date < 0 ? ComboData : m.description < 0 ? ComboHsto : ComboValor;
        field->setFocus();
        return;
    }
    // With no function given, the refusal is empty and a mapping that passes the check is
    // accepted.
    if (const QString refused = m_try ? m_try(m) : QString(); !refused.isEmpty()) {
        base::Mensagem(refused, 0);
        return;
    }
    // This is reached only when the mapping passed both checks, so a refused file keeps the dialog
    // open for another choice.
    accept();
}

} // namespace ofx
