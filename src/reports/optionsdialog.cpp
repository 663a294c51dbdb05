/*
 * Builds the print-options dialog and converts between its widgets and an OutputOptions value. The
 * constructor lays out the destination radios, the copy controls, a chart check box hidden until
 * offerChart shows it, and the buttons, then fills them from default options; options() reads them
 * back. The set-up button copies this dialog's choices into the shared QPrinter, runs the printer
 * dialog, and copies them back on accept.
 */
#include "optionsdialog.h"

#include <base/mensagem.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace reports {

namespace {

// Sets the object name and returns the widget, so a widget is created and named in one expression.
template <class W> W *named(W *w, const char *name)
{
    w->setObjectName(name);
    return w;
}

} // namespace

OptionsDialog::OptionsDialog(QPrinter &printer, QWidget *parent)
    : QDialog(parent), m_printer(printer)
{
    setObjectName("OptionsDialog");
    setWindowTitle("Opções de Impressão");
    // Window-modal, so it blocks only the window it belongs to.
    setWindowModality(Qt::WindowModal);

    auto *destination = new QGroupBox("Destino do Relatório", this);
    m_preview = named(new QRadioButton("&Visualizar na tela", destination), "RadioPreview");
    m_printerOut = named(new QRadioButton("&Impressora", destination), "RadioPrinter");
    m_file = named(new QRadioButton("&Arquivo", destination), "RadioFile");
    m_fileFormat = named(new QComboBox(destination), "ComboFileFormat");
    // PDF is the only format offered; the item data is its file pattern.
    m_fileFormat->addItem("Adobe Acrobat (PDF)", "*.PDF");
    m_fileFormat->setAccessibleName("Formato do arquivo");
    auto *destLayout = new QGridLayout(destination);
    destLayout->addWidget(m_preview, 0, 0);
    destLayout->addWidget(m_printerOut, 1, 0);
    destLayout->addWidget(m_file, 2, 0);
    destLayout->addWidget(m_fileFormat, 2, 1);
    destLayout->setColumnStretch(1, 1);

    auto *copiesBox = new QGroupBox("Cópias", this);
    m_copies = named(new QSpinBox(copiesBox), "EditCopias");
    // At least one copy; the spin box also clamps values set through setOptions.
    m_copies->setRange(1, 999);
    auto *copiesLabel = new QLabel("&Número de cópias:", copiesBox);
    copiesLabel->setBuddy(m_copies);
    m_collate = named(new QCheckBox("A&grupar cópias", copiesBox), "CheckCollate");
    m_duplex = named(new QCheckBox("&Frente e verso", copiesBox), "CheckDuplex");
    auto *copiesLayout = new QGridLayout(copiesBox);
    copiesLayout->addWidget(copiesLabel, 0, 0);
    copiesLayout->addWidget(m_copies, 0, 1);
    copiesLayout->addWidget(m_collate, 1, 0, 1, 2);
    copiesLayout->addWidget(m_duplex, 2, 0, 1, 2);

    m_chart = named(new QCheckBox("Incluir g&ráfico", this), "CheckChart");
    m_chart->setToolTip("O gráfico do relatório como sua primeira página");
    // Hidden by default; options() reports the chart only while the box is visible.
    m_chart->hide();

    auto *buttons = new QDialogButtonBox(this);
    m_setup = named(buttons->addButton("&Configurar Impressora...", QDialogButtonBox::ActionRole),
                    "BtSetup");
    named(buttons->addButton("OK", QDialogButtonBox::AcceptRole), "BtOk")->setDefault(true);
    named(buttons->addButton("Cancelar", QDialogButtonBox::RejectRole), "BtCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_setup, &QPushButton::clicked, this, &OptionsDialog::setupPrinter);
    // Each toggle, on or off, re-checks whether the file format applies.
    for (auto *radio : {m_preview, m_printerOut, m_file})
        connect(radio, &QRadioButton::toggled, this, &OptionsDialog::updateEnabled);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(destination);
    layout->addWidget(copiesBox);
    layout->addWidget(m_chart);
    layout->addWidget(buttons);

    // Default options select Preview with one copy and leave every box unchecked.
    setOptions({});
    base::placeDialog(this, parent);
}

OutputOptions OptionsDialog::options() const
{
    OutputOptions o;
    // File wins over Printer, and Preview is the fallback when neither is checked.
    o.destination = m_file->isChecked()         ? Destination::File
                    : m_printerOut->isChecked() ? Destination::Printer
                                                : Destination::Preview;
    o.copies = m_copies->value();
    o.collate = m_collate->isChecked();
    o.duplex = m_duplex->isChecked();
    // setOptions can check the box while it is hidden, so visibility is tested first.
    o.includeChart = !m_chart->isHidden() && m_chart->isChecked();
    return o;
}

void OptionsDialog::setOptions(const OutputOptions &o)
{
    m_preview->setChecked(o.destination == Destination::Preview);
    m_printerOut->setChecked(o.destination == Destination::Printer);
    m_file->setChecked(o.destination == Destination::File);
    m_copies->setValue(o.copies);
    m_collate->setChecked(o.collate);
    m_duplex->setChecked(o.duplex);
    m_chart->setChecked(o.includeChart);
    updateEnabled();
}

void OptionsDialog::offerChart(bool offered)
{
    m_chart->setVisible(offered);
    // Resizes the dialog to fit the box appearing or vanishing.
    adjustSize();
}

// Qt's printer dialog edits the same printer; what it chose for copies, collation and duplex
// comes back into this dialog, which stays the one place the job takes them from.
void OptionsDialog::setupPrinter()
{
    // Pushes the current choices to the printer first, so the printer dialog opens showing them.
    m_printer.setCopyCount(m_copies->value());
    m_printer.setCollateCopies(m_collate->isChecked());
    m_printer.setDuplex(m_duplex->isChecked() ? QPrinter::DuplexLongSide : QPrinter::DuplexNone);
    QPrintDialog dialog(&m_printer, this);
    dialog.setWindowTitle("Configurar Impressora");
    // On cancel, this dialog's own values stay as they were.
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_copies->setValue(m_printer.copyCount());
    m_collate->setChecked(m_printer.collateCopies());
    // Any duplex mode other than none shows as checked, since OutputOptions carries only a bool.
    m_duplex->setChecked(m_printer.duplex() != QPrinter::DuplexNone);
}

void OptionsDialog::updateEnabled()
{
    m_fileFormat->setEnabled(m_file->isChecked());
}

} // namespace reports
