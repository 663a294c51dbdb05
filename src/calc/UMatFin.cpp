/*
 * Builds and runs a fixed-size dialog with three tabs (loan, savings, basic time-value
 * calculator). Each tab's figures are kept in one parameter row, m_rows[0..2], which is loaded
 * from and stored to m_dm.tbMatFinPrm(). scatter copies a row into its tab's widgets and gather
 * reads the widgets back. Each solve button gathers, solves a copy of the row and, on success,
 * stores it, scatters the solved figures back and shows the tab's result; the result window m_view
 * shows the detail pages. Mode buttons choose the figure to solve by hiding its panel or
 * relabelling a shared field. Entering or editing an input clears its tab's results, and done()
 * gathers and stores all three rows before closing.
 */
#include "UMatFin.h"

#include "matfinexport.h"
#include "matfinstore.h"

#include <base/application.h>
#include <base/csvsave.h>
#include <base/dates.h>
#include <base/format.h>
#include <base/helptag.h>
#include <base/keyfilters.h>
#include <base/mensagem.h>
#include <data/UDM.h>
#include <data/table.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace calc {

namespace {

// Display patterns for base::formatNumber: amounts get grouping and two decimals. Rates keep six
// decimals, so a solved rate that scatter writes out and a later gather reads back loses little to
// rounding.
const char *const kMoneyPattern = "#,##0.00";
const char *const kRatePattern = "#,##0.000000";

// An absent figure shows as an empty field, and readNumber turns that empty text back into
// nullopt, so "not given" survives a scatter/gather round trip.
QString money(const std::optional<double> &v)
{
    return v ? base::formatNumber(*v, kMoneyPattern) : QString();
}

QString rate(const std::optional<double> &v)
{
    return v ? base::formatNumber(*v, kRatePattern) : QString();
}

// Counts have no grouping and up to four decimals: 12 shows as "12". scatter also uses this text
// to look up a ComboNPer item, so an increment of 6 matches the item "6".
QString count(const std::optional<double> &v)
{
    return v ? base::formatNumber(*v, "0.####") : QString();
}

// A typed figure: thousands separators dropped, "," or "." as decimal point; anything that does
// not read as a number counts as empty, which the solve then refuses with its own message.
std::optional<double> readNumber(const QLineEdit *e)
{
    QString t = e->text().trimmed();
    // Separators are dropped only when both a comma and a point are present, as in a formatted
    // amount like "1.234,56". A text with just one of them goes to parseDecimal unchanged.
    if (t.contains(',') && t.contains('.'))
        t.remove(base::kThousandSeparator);
    // Blank text gives nullopt before parsing, so an empty field never reaches parseDecimal.
    if (t.isEmpty())
        return std::nullopt;
    // Parsed in long double and narrowed to double at the return; text that parseDecimal rejects
    // also comes back as nullopt.
    const std::optional<long double> v = base::parseDecimal(t);
    if (!v)
        return std::nullopt;
    return double(*v);
}

// The buddy lets the label's shortcut move the focus to the field it names.
QLabel *caption(const QString &text, QWidget *buddy)
{
    auto *l = new QLabel(text);
    l->setBuddy(buddy);
    return l;
}

QTextBrowser *analysisBox(const char *name)
{
    auto *b = new QTextBrowser;
    b->setObjectName(name);
    b->setReadOnly(true);
    // Mouse selection only: a read-only text shows no caret.
    b->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // With link opening off, a link in the generated analysis HTML does not replace the text shown
    // in the box.
    b->setOpenLinks(false);
    return b;
}

// A mode button of an exclusive group. Tab stops on the group, the arrow keys move from button
// to button and Space presses one; a mouse click leaves the focus where it was, and Enter and
// Down pass over the buttons from one figure to the next.
QPushButton *modeButton(const QString &text, const char *name, QButtonGroup *group)
{
    auto *b = new QPushButton(text);
    b->setObjectName(name);
    b->setCheckable(true);
    // Not auto-default, so Enter pressed in a field of the dialog does not press this button.
    b->setAutoDefault(false);
    // Tab focus only: clicking the button does not take the focus away from the field being typed
    // in.
    b->setFocusPolicy(Qt::TabFocus);
    b->setProperty("navSkip", true);
    group->addButton(b);
    return b;
}

// Runs `apply` when the button goes down, however it got there: an assistive tool's toggle action
// checks it without a click. A click on the button already down applies its mode again, which
// puts the focus in the mode's field. `isCurrent` stops the re-entry when `apply` itself checks
// the button.
void onMode(QPushButton *b, QObject *context, std::function<bool()> isCurrent,
            std::function<void()> apply)
{
    // toggled fires on every change of the checked state. Only a change to down for a mode that is
    // not yet current applies it, so a programmatic setChecked inside apply does not call apply
    // again.
    QObject::connect(b, &QAbstractButton::toggled, context, [isCurrent, apply](bool down) {
        if (down && !isCurrent())
            apply();
    });
    // clicked also fires on a button that is already down (the exclusive group keeps it checked),
    // so apply runs again and moves the focus as the mode setter does.
    QObject::connect(b, &QAbstractButton::clicked, context, apply);
}

QPushButton *plainButton(const QString &text, const char *name)
{
    auto *b = new QPushButton(text);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QRadioButton *radio(const QString &text, const char *name)
{
    auto *r = new QRadioButton(text);
    r->setObjectName(name);
    r->setProperty("navField", true);
    return r;
}

QGroupBox *box(const QString &title, QLayout *layout)
{
    // The group box takes ownership of the layout, and with it the widgets placed in it.
    auto *g = new QGroupBox(title);
    g->setLayout(layout);
    return g;
}

QLabel *titleLabel(const QString &text)
{
    auto *l = new QLabel(text);
    QFont f = l->font();
    f.setBold(true);
    // Two points larger than the label's default font, in bold.
    f.setPointSize(f.pointSize() + 2);
    l->setFont(f);
    l->setStyleSheet("color: #006000;");
    return l;
}

// A tab's title row with its help button; returns the row the tab's columns go in.
QHBoxLayout *tabFrame(QWidget *tab, const char *name, const QString &title, const char *helpName,
                      int helpCode)
{
    // The tab gets a vertical layout holding the title row (title stretched, help button at the
    // right) and then the columns row. The columns row gets stretch 1 so it takes the remaining
    // height.
    tab->setObjectName(name);
    auto *outer = new QVBoxLayout(tab);
    auto *head = new QHBoxLayout;
    head->addWidget(titleLabel(title), 1);
    auto *help = plainButton("Ajuda", helpName);
    base::wireHelp(help, helpCode);
    head->addWidget(help);
    outer->addLayout(head);
    auto *cols = new QHBoxLayout;
    outer->addLayout(cols, 1);
    return cols;
}

// Texts for one basic function: the solve button's caption, the English line, the Portuguese label
// and the result caption.
struct FnText
{
    const char *button, *en, *br, *result;
};

// Indexed by int(BasicFunction) - 1, the same order buildCalcTab uses when it makes
// BasicFunction(i + 1). For example, PMT maps to index 3 and the button reads "Calcular [PMT]
// >>".
const FnText kFn[5] = {
    {"Calcular [ n ]  >>", "[ n ]  Number of Periods", "Número de Períodos (Prazo)",
     "Número de Períodos"},
    {"Calcular [ i ]  >>", "[ i ]  Interest Rate", "Taxa de Juros", "Taxa de Juros"},
    {"Calcular [PV]  >>", "[PV]  Present Value", "Valor Presente", "Valor Presente"},
    {"Calcular [PMT]  >>", "[PMT]  Payment", "Pagamento (Parcela)", "Pagamento (Parcela)"},
    {"Calcular [FV]  >>", "[FV]  Future Value", "Valor Futuro", "Valor Futuro"},
};

// The focus that comes back with the window (a result window closed, another window left) or
// after a pop-up menu: no entering of the field, the figures are as they were.
bool focusComesBack(const QFocusEvent *e)
{
    // Only these two reasons count as coming back. A focus from Tab, a click or a programmatic
    // setFocus counts as entering the field and clears results in eventFilter.
    return e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
}

} // namespace

// Every number field gets the numeric-characters validator and right alignment. maxLength applies
// only when positive. The dialog's event filter lets a FocusIn on the field reach eventFilter and
// enteringField.
QLineEdit *TFormMatFin::numberField(const char *name, int maxLength, bool money)
{
    auto *e = new QLineEdit;
    e->setObjectName(name);
    e->setValidator(base::numericChars(e));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    e->setAlignment(Qt::AlignRight);
    e->installEventFilter(this);
    // Signs stay free (the basic calculator's payments are negative), and so do the decimals
    // after a typed comma.
    if (money)
        new base::AmountKeys(e, base::AmountKeyRule{-1, true});
    return e;
}

TFormMatFin::TFormMatFin(data::TDM &dm, QWidget *parent, int *lastTab)
    : QDialog(parent), m_dm(dm), m_lastTab(lastTab)
{
    setObjectName("TFormMatFin");
    setWindowTitle("Quorvila :: Cálculos Financeiros");
    // The navigator is parented to the dialog, so it lives and dies with it.
    new base::FieldNavigator(this);
    auto *layout = new QVBoxLayout(this);
    PageMatFin = new QTabWidget;
    PageMatFin->setObjectName("PageMatFin");
    PageMatFin->setDocumentMode(true);
    // The tab order fixes the indexes used everywhere else: 0 loan, 1 savings, 2 calculator,
    // matching m_rows, scatter, gather and clearResults.
    PageMatFin->addTab(buildLoanTab(), "Empréstimos e Financiamentos");
    PageMatFin->addTab(buildSavingsTab(), "Poupança e Investimentos");
    PageMatFin->addTab(buildCalcTab(), "Calculadora Financeira");
    layout->addWidget(PageMatFin, 1);

    auto *footer = new QHBoxLayout;
    const QString verses[3] = {
        "\"O rico domina sobre o pobre; quem toma   emprestado é escravo de quem empresta\". Pv "
        "22:7",
        "\"Na casa do sábio há comida e azeite armazenados, mas o tolo devora tudo o que pode\". "
        "Pv 21:20",
        "\"Qual de vocês, se quiser construir uma torre, primeiro não se assenta e   calcula o "
        "preço, para ver se tem dinheiro suficiente para completá-la?\" Lc 14:28"};
    // One verse per tab. tabChanged shows only the label whose index equals the current tab.
    for (int i = 0; i < 3; ++i) {
        LabelCF[i] = new QLabel(verses[i]);
        LabelCF[i]->setObjectName(QStringLiteral("LabelCF%1").arg(i + 1));
        LabelCF[i]->setTextFormat(Qt::PlainText);
        LabelCF[i]->setWordWrap(true);
        LabelCF[i]->setToolTip("Clique para Ler o Contexto");
        LabelCF[i]->setCursor(Qt::PointingHandCursor);
        LabelCF[i]->setStyleSheet("color: #606000; font-style: italic;");
        // With the filter installed, a mouse release on the label opens help in eventFilter.
        LabelCF[i]->installEventFilter(this);
        footer->addWidget(LabelCF[i], 1);
    }
    BtFechar = plainButton("Fechar", "BtFechar");
    // Closing goes through accept, which reaches done(), where every tab's figures are stored.
    connect(BtFechar, &QPushButton::clicked, this, &QDialog::accept);
    footer->addWidget(BtFechar);
    layout->addLayout(footer);

    // Built once here; openResult asks it to show a page with this dialog as its parent.
    m_view = new TFormMatFinView(dm, m_results, this);
    // The timing choices are inputs of their tab too.
    for (QRadioButton *r : findChildren<QRadioButton *>())
        r->installEventFilter(this);
    // Must run after all three tabs are built, because it connects the input widgets it finds
    // under each page.
    watchInputs();

    // Opening: the parameter rows (created when missing) and the tab of the last closing.
    base::guarded([&] {
        data::Table *tb = &m_dm.tbMatFinPrm();
        // m_openedTable records that this dialog opened the table, so done() closes it only in
        // that case.
        if (!tb->isActive()) {
            tb->open();
            m_openedTable = true;
        }
        // The rows are made sure to exist before they are loaded, so loadMatFinPrm reads an
        // existing row for each tab.
        ensureMatFinRows(*tb, base::today());
        const MatFinTab tabs[3] = {MatFinTab::Emprestimo, MatFinTab::Poupanca,
                                   MatFinTab::Calculadora};
        for (int i = 0; i < 3; ++i)
            m_rows[i] = loadMatFinPrm(*tb, tabs[i], base::today());
    });
    // Runs after loading, while the dialog is still hidden, so the mode setters below do not
    // gather over the loaded rows. setLoanMode also rewrites the shared payment/rate field for
    // Pgto mode, whatever m_loanMode held during scatter.
    for (int i = 0; i < 3; ++i)
        scatter(i);
    // The analysis buttons stay disabled until a first successful solve.
    clearLoanResults();
    clearSavingsResults();
    setBasicFunction(BasicFunction::PMT);
    setSavingsMode(SavingsMode::Montante);
    setLoanMode(LoanMode::Pgto);
    // Without a lastTab pointer the dialog opens on the loan tab.
    const int firstTab = m_lastTab ? *m_lastTab : 0;
    PageMatFin->setCurrentIndex(firstTab);
    // Connected only after setCurrentIndex, so the index change does not call tabChanged; the
    // explicit call below does it once.
    connect(PageMatFin, &QTabWidget::currentChanged, this, &TFormMatFin::tabChanged);
    tabChanged(firstTab);
    setFixedSize(980, 640);
}

TFormMatFin::~TFormMatFin() = default;

QWidget *TFormMatFin::buildLoanTab()
{
    auto *tab = new QWidget;
    QHBoxLayout *cols =
        tabFrame(tab, "TabEmpr", "  Simulação e Análise de Empréstimos e Financiamentos",
                 "BtHelpEmpr", 2061);

    auto *g = new QGridLayout;
    // Only amount fields get AmountKeys through numberField. The count field is capped at four
    // characters.
    DBEditPV = numberField("DBEditPV", 0, true);
    DBEditNPer = numberField("DBEditNPer", 4);
    DBEditPgtoTaxa = numberField("DBEditPgtoTaxa");
    // The shared payment/rate field gets its own AmountKeys. setLoanMode switches it on only in
    // Pgto mode, so the amount rules do not apply while it holds a rate.
    m_pgtoKeys = new base::AmountKeys(DBEditPgtoTaxa, base::AmountKeyRule{-1, true});
    g->addWidget(caption("Valor do Empréstimo (Valor à Vista):", DBEditPV), 0, 0);
    g->addWidget(DBEditPV, 0, 1);
    g->addWidget(new QLabel("reais"), 0, 2);
    g->addWidget(caption("Prazo (Número de Prestações):", DBEditNPer), 1, 0);
    g->addWidget(DBEditNPer, 1, 1);
    g->addWidget(new QLabel("meses"), 1, 2);
    auto *modes = new QButtonGroup(tab);
    BtPgto = modeButton("$", "BtPgto", modes);
    BtTaxa = modeButton("%", "BtTaxa", modes);
    BtPgto->setFixedWidth(28);
    BtTaxa->setFixedWidth(28);
    // Each mode button reports its mode as current by comparing with m_loanMode, and applies it
    // through setLoanMode.
    for (auto [b, mode] : {std::pair{BtPgto, LoanMode::Pgto}, std::pair{BtTaxa, LoanMode::Taxa}})
        onMode(
            b, this, [this, mode] { return m_loanMode == mode; },
            [this, mode] { setLoanMode(mode); });
    auto *pt = new QHBoxLayout;
    pt->addWidget(BtPgto);
    pt->addWidget(BtTaxa);
    LabelPgtoTaxa = caption("Valor da Prestação:", DBEditPgtoTaxa);
    LabelPgtoTaxa->setObjectName("LabelPgtoTaxa");
    pt->addWidget(LabelPgtoTaxa, 1);
    g->addLayout(pt, 2, 0);
    g->addWidget(DBEditPgtoTaxa, 2, 1);
    LabelPgtoTaxaUn = new QLabel("reais");
    LabelPgtoTaxaUn->setObjectName("LabelPgtoTaxaUn");
    g->addWidget(LabelPgtoTaxaUn, 2, 2);
    RadioEmprCom = radio("Com Entrada", "RadioEmprCom");
    RadioEmprSem = radio("Sem Entrada", "RadioEmprSem");
    auto *re = new QHBoxLayout;
    re->addWidget(RadioEmprCom);
    re->addWidget(RadioEmprSem);
    auto *reBox = box("Entrada", re);
    reBox->setObjectName("RadioEmpr");
    g->addWidget(reBox, 3, 0, 1, 3);

    auto *a = new QGridLayout;
    DBEditRenda = numberField("DBEditRenda", 0, true);
    DBEditDataParc = new QLineEdit;
    DBEditDataParc->setObjectName("DBEditDataParc");
    DBEditDataParc->setMaxLength(10);
    // Only digits and slashes, at most 10 characters; scatter and gather convert the date with
    // base::formatDate and base::parseDate.
    DBEditDataParc->setValidator(new base::CharsetValidator("0-9/", DBEditDataParc));
    DBEditDataParc->installEventFilter(this);
    ComboFinalidade = new QComboBox;
    ComboFinalidade->setObjectName("ComboFinalidade");
    ComboFinalidade->addItems({"Geral", "Compra de Veículo", "Compra de Imóvel"});
    // With the filter, entering the combo also clears the loan results.
    ComboFinalidade->installEventFilter(this);
    a->addWidget(caption("A Remuneração (Renda) do Devedor:", DBEditRenda), 0, 0);
    a->addWidget(DBEditRenda, 0, 1);
    a->addWidget(caption("A Data Inicial do Empréstimo:", DBEditDataParc), 1, 0);
    a->addWidget(DBEditDataParc, 1, 1);
    a->addWidget(caption("Finalidade do Empréstimo:", ComboFinalidade), 2, 0);
    a->addWidget(ComboFinalidade, 2, 1);
    g->addWidget(box(" Para fins de Análise, digite também:", a), 4, 0, 1, 3);

    auto *t = new QGridLayout;
    ComboNPer = new QComboBox;
    ComboNPer->setObjectName("ComboNPer");
    // These item texts are what scatter looks up with count(IncNPer); gather falls back to 6 when
    // the chosen text does not parse.
    ComboNPer->addItems({"1", "2", "3", "4", "6", "12"});
    ComboNPer->installEventFilter(this);
    ComboTaxa = new QComboBox;
    ComboTaxa->setObjectName("ComboTaxa");
    // The steps with the program's decimal separator.
    for (const char *v : {"0.05", "0.1", "0.2", "0.25", "0.5", "0.75", "1", "1.25", "1.5", "2"})
        ComboTaxa->addItem(QString::fromLatin1(v).replace('.', base::kDecimalSeparator));
    ComboTaxa->installEventFilter(this);
    t->addWidget(caption("Intervalo para Prazos:", ComboNPer), 0, 0);
    t->addWidget(ComboNPer, 0, 1);
    t->addWidget(new QLabel("meses"), 0, 2);
    t->addWidget(caption("Intervalo para Taxas de Juros:", ComboTaxa), 1, 0);
    t->addWidget(ComboTaxa, 1, 1);
    t->addWidget(new QLabel("%"), 1, 2);
    g->addWidget(box(" Para construir a Tabela de Prazos e Taxas, informe:", t), 5, 0, 1, 3);
    BtCalcular = plainButton("Calcular >>", "BtCalcular");
    // The solve runs inside base::guarded, as every button action in this dialog does.
    connect(BtCalcular, &QPushButton::clicked, this,
            [this] { base::guarded([this] { BtCalcularClick(); }); });
    g->addWidget(BtCalcular, 6, 2);
    // Row 7 takes the spare height, keeping the input rows packed at the top.
    g->setRowStretch(7, 1);
    cols->addWidget(box(" Digite as seguintes Informações do Empréstimo:", g), 0);

    auto *r = new QVBoxLayout;
    RTFEmpr = analysisBox("RTFEmpr");
    r->addWidget(RTFEmpr, 1);
    auto *d = new QVBoxLayout;
    BtAnalise = plainButton("Visualizar Análise Detalhada do Empréstimo", "BtAnalise");
    BtEvolucao = plainButton("Visualizar Tabela de Evolução do Saldo Devedor", "BtEvolucao");
    BtTabela = plainButton("Visualizar Tabela de Análise de Prazos e Taxas", "BtTabela");
    // Disabled by clearLoanResults until BtCalcularClick succeeds, and disabled again when a loan
    // input changes.
    for (QPushButton *b : {BtAnalise, BtEvolucao, BtTabela})
        d->addWidget(b);
    connect(BtAnalise, &QPushButton::clicked, this,
            [this] { openResult(TFormMatFinView::Analise); });
    connect(BtEvolucao, &QPushButton::clicked, this,
            [this] { openResult(TFormMatFinView::Evolucao); });
    // The term/rate table is built only when this page is asked for, from the last solved loan
    // row.
    connect(BtTabela, &QPushButton::clicked, this, [this] { openResult(TFormMatFinView::Tabela); });
    r->addWidget(box(" Análise Detalhada", d));
    cols->addWidget(box(" Análise Resumida", r), 1);
    return tab;
}

QWidget *TFormMatFin::buildSavingsTab()
{
    auto *tab = new QWidget;
    QHBoxLayout *cols =
        tabFrame(tab, "TabPoupar", "  Simulação e Análise de Poupança e Investimentos ",
                 "BtHelpPoupar", 2062);

    auto *l = new QVBoxLayout;
    auto *modes = new QButtonGroup(tab);
    BtPoupMontante = modeButton("Montante", "BtPoupMontante", modes);
    BtPoupDeposito = modeButton("Depósito", "BtPoupDeposito", modes);
    BtPoupPrazo = modeButton("Prazo", "BtPoupPrazo", modes);
    // Same pattern as the loan tab: m_savMode decides whether a button's mode is current.
    for (auto [b, mode] : {std::pair{BtPoupMontante, SavingsMode::Montante},
                           std::pair{BtPoupDeposito, SavingsMode::Deposito},
                           std::pair{BtPoupPrazo, SavingsMode::Prazo}})
        onMode(
            b, this, [this, mode] { return m_savMode == mode; },
            [this, mode] { setSavingsMode(mode); });
    auto *mb = new QHBoxLayout;
    for (QPushButton *b : {BtPoupMontante, BtPoupDeposito, BtPoupPrazo})
        mb->addWidget(b);
    l->addLayout(mb);
    LabelPoupOp = new QLabel;
    LabelPoupOp->setObjectName("LabelPoupOp");
    LabelPoupOp->setWordWrap(true);
    LabelPoupOp->setMinimumHeight(48);
    l->addWidget(LabelPoupOp);
    // Each call adds its panel to the left column in call order. setSavingsMode later hides the
    // one panel that holds the figure being solved.
    const auto panel = [&](const char *name, const QString &cap, QLineEdit *e,
                           const QString &unit) {
        auto *p = new QWidget;
        p->setObjectName(name);
        auto *h = new QHBoxLayout(p);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(caption(cap, e), 1);
        h->addWidget(e);
        auto *u = new QLabel(unit);
        u->setFixedWidth(40);
        h->addWidget(u);
        l->addWidget(p);
        return p;
    };
    // Montante and Deposito are amounts with AmountKeys; Prazo is capped at four characters and
    // the rate is free.
    DBEditMontante = numberField("DBEditMontante", 0, true);
    DBEditPrazo = numberField("DBEditPrazo", 4);
    DBEditTaxa = numberField("DBEditTaxa");
    DBEditDeposito = numberField("DBEditDeposito", 0, true);
    PanelPoupFV = panel("PanelPoupFV", "Montante a Poupar:", DBEditMontante, "reais");
    PanelPoupN = panel("PanelPoupN", "Prazo (Número de Depósitos):", DBEditPrazo, "meses");
    PanelPoupI = panel("PanelPoupI", "Taxa de Juros:", DBEditTaxa, "%");
    PanelPoupPMT = panel("PanelPoupPMT", "Depósito Mensal:", DBEditDeposito, "reais");
    RadioEntradaCom = radio("Depósito no Início de cada Período (com Entrada)", "RadioEntradaCom");
    RadioEntradaSem = radio("Depósito no Final de cada Período (sem Entrada)", "RadioEntradaSem");
    auto *re = new QVBoxLayout;
    re->addWidget(RadioEntradaCom);
    re->addWidget(RadioEntradaSem);
    auto *reBox = box(QString(), re);
    reBox->setObjectName("DBRadioEntrada");
    l->addWidget(reBox);
    auto *a = new QGridLayout;
    DBEditPoupRenda = numberField("DBEditPoupRenda", 0, true);
    DBEditPoupData = new QLineEdit;
    DBEditPoupData->setObjectName("DBEditPoupData");
    DBEditPoupData->setMaxLength(10);
    DBEditPoupData->setValidator(new base::CharsetValidator("0-9/", DBEditPoupData));
    DBEditPoupData->installEventFilter(this);
    a->addWidget(caption("A Remuneração (Renda) do Poupador:", DBEditPoupRenda), 0, 0);
    a->addWidget(DBEditPoupRenda, 0, 1);
    a->addWidget(caption("A Data de Início de Poupança:", DBEditPoupData), 1, 0);
    a->addWidget(DBEditPoupData, 1, 1);
    l->addWidget(box(" Para fins de Análise, digite também:", a));
    // The caption is replaced by setSavingsMode to name the figure being solved.
    BtPoupCalc = plainButton("Calcular Montante >>", "BtPoupCalc");
    connect(BtPoupCalc, &QPushButton::clicked, this,
            [this] { base::guarded([this] { BtPoupCalcClick(); }); });
    l->addWidget(BtPoupCalc, 0, Qt::AlignRight);
    l->addStretch(1);
    auto *left = new QWidget;
    left->setLayout(l);
    // A fixed width keeps the left column steady while panels appear and disappear with the mode.
    left->setFixedWidth(440);
    cols->addWidget(left);

    auto *r = new QVBoxLayout;
    RTFPoup = analysisBox("RTFPoup");
    r->addWidget(RTFPoup, 1);
    auto *d = new QVBoxLayout;
    BtPoupEvolucao =
        plainButton("Visualizar Tabela de Evolução de Capitalização", "BtPoupEvolucao");
    BtPoupAlerta = plainButton("Texto de Advertência e Alerta sobre Riquezas", "BtPoupAlerta");
    BtMelhorOp = plainButton("A Melhor Opção de Investimento", "BtMelhorOp");
    for (QPushButton *b : {BtPoupEvolucao, BtPoupAlerta, BtMelhorOp})
        d->addWidget(b);
    connect(BtPoupEvolucao, &QPushButton::clicked, this,
            [this] { openResult(TFormMatFinView::PoupEvolucao); });
    connect(BtPoupAlerta, &QPushButton::clicked, this,
            [this] { openResult(TFormMatFinView::PoupAlerta); });
    connect(BtMelhorOp, &QPushButton::clicked, this,
            [this] { openResult(TFormMatFinView::MelhorOp); });
    r->addWidget(box(" Reflexões Importantes sobre Riquezas", d));
    cols->addWidget(box(" Análise Resumida", r), 1);
    return tab;
}

QWidget *TFormMatFin::buildCalcTab()
{
    auto *tab = new QWidget;
    QHBoxLayout *cols =
        tabFrame(tab, "TabCalc", "  Calculadora Financeira Básica", "BtHelpCalc", 2063);

    auto *fns = new QVBoxLayout;
    auto *group = new QButtonGroup(tab);
    const char *names[5] = {"BtCalcN", "BtCalcI", "BtCalcPV", "BtCalcPMT", "BtCalcFV"};
    const char *texts[5] = {"Nº de Períodos  [ n ]", "Taxa de Juros    [ i ]",
                            "Valor Presente  [PV]", "Pagamento   [PMT]", "Valor Futuro     [FV]"};
    // Button i stands for BasicFunction(i + 1); setBasicFunction reverses this with int(f) - 1.
    for (int i = 0; i < 5; ++i) {
        BtCalcFn[i] = modeButton(QString::fromUtf8(texts[i]), names[i], group);
        const auto f = BasicFunction(i + 1);
        onMode(
            BtCalcFn[i], this, [this, f] { return m_function == f; },
            [this, f] { setBasicFunction(f); });
        fns->addWidget(BtCalcFn[i]);
    }
    fns->addStretch(1);
    cols->addWidget(box("Calcular:", fns));

    auto *mid = new QVBoxLayout;
    auto *calcHead = new QHBoxLayout;
    LabelCalcBr = new QLabel;
    LabelCalcBr->setObjectName("LabelCalcBr");
    LabelCalcEn = new QLabel;
    LabelCalcEn->setObjectName("LabelCalcEn");
    QFont bold = LabelCalcBr->font();
    bold.setBold(true);
    LabelCalcBr->setFont(bold);
    calcHead->addWidget(new QLabel("Calcular:"));
    calcHead->addWidget(LabelCalcBr);
    calcHead->addWidget(LabelCalcEn, 1);
    mid->addLayout(calcHead);
    auto *fields = new QVBoxLayout;
    const char *panelNames[5] = {"PanelCalcN", "PanelCalcI", "PanelCalcPV", "PanelCalcPMT",
                                 "PanelCalcFV"};
    const char *editNames[5] = {"DBEditCalcN", "DBEditCalcI", "DBEditCalcPV", "DBEditCalcPMT",
                                "DBEditCalcFV"};
    const char *en[5] = {"[ n ]  Number of Periods", "[ i ]  Interest Rate", "[PV]  Present Value",
                         "[PMT]  Payment", "[FV]  Future Value"};
    // The n field has no unit; the rate shows "%" and the three amounts "$".
    const char *units[5] = {"", "%", "$", "$", "$"};
    for (int i = 0; i < 5; ++i) {
        // Index 0 (n) is capped at four characters; only PV, PMT and FV (i >= 2) get amount keys,
        // so a negative payment can be typed there.
        DBEditCalc[i] = numberField(editNames[i], i == 0 ? 4 : 0, i >= 2);
        auto *p = new QWidget;
        p->setObjectName(panelNames[i]);
        auto *h = new QHBoxLayout(p);
        h->setContentsMargins(0, 0, 0, 0);
        auto *capBox = new QVBoxLayout;
        capBox->addWidget(caption(QString::fromUtf8(kFn[i].br), DBEditCalc[i]));
        auto *e = new QLabel(QString::fromUtf8(en[i]));
        e->setStyleSheet("color: gray;");
        capBox->addWidget(e);
        h->addLayout(capBox, 1);
        h->addWidget(DBEditCalc[i]);
        auto *u = new QLabel(QString::fromUtf8(units[i]));
        u->setFixedWidth(20);
        h->addWidget(u);
        // Kept so setBasicFunction can hide the panel of the figure being solved.
        PanelCalc[i] = p;
        fields->addWidget(p);
    }
    RadioCalcCom = radio("Pagamento no Início do Período (Com Entrada)", "RadioCalcCom");
    RadioCalcSem = radio("Pagamento no Final do Período (Sem Entrada)", "RadioCalcSem");
    auto *re = new QVBoxLayout;
    re->addWidget(RadioCalcCom);
    re->addWidget(RadioCalcSem);
    auto *reBox = box(QString(), re);
    reBox->setObjectName("DBRadioCalcEntrada");
    fields->addWidget(reBox);
    mid->addWidget(box("  Digite os seguintes dados:", fields));
    // Replaced from kFn by setBasicFunction when the function changes.
    BtCalc = plainButton("Calcular [PMT]  >>", "BtCalc");
    connect(BtCalc, &QPushButton::clicked, this,
            [this] { base::guarded([this] { BtCalcClick(); }); });
    mid->addWidget(BtCalc, 0, Qt::AlignRight);
    auto *res = new QHBoxLayout;
    res->addWidget(new QLabel("Resultado:"));
    LabelCalcResult = new QLabel;
    LabelCalcResult->setObjectName("LabelCalcResult");
    res->addWidget(LabelCalcResult);
    // Shows the solve's panelText. clearBasicResult empties it whenever the function changes or a
    // calculator input is entered or edited.
    PanelResult = new QLabel;
    PanelResult->setObjectName("PanelResult");
    PanelResult->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PanelResult->setMinimumWidth(200);
    PanelResult->setStyleSheet("background: white; border: 1px solid #A9C4A9; font-weight: bold; "
                               "font-size: 14pt; color: #006000; padding: 4px;");
    res->addWidget(PanelResult, 1);
    mid->addLayout(res);
    BtSaveCSV = plainButton("Salvar CSV", "BtSaveCSV");
    BtSaveCSV->setToolTip("Salvar este cálculo para arquivo CSV");
    connect(BtSaveCSV, &QPushButton::clicked, this,
            [this] { base::guarded([this] { BtSaveCSVClick(); }); });
    mid->addWidget(BtSaveCSV, 0, Qt::AlignRight);
    mid->addStretch(1);
    cols->addLayout(mid, 1);
    return tab;
}

// ------------------------------------------------------------------ rows and fields

void TFormMatFin::scatter(int tab)
{
    // tab is 0, 1 or 2; any other value falls into the calculator branch.
    const MatFinPrm &r = m_rows[tab];
    // Only an Entrada of 1 selects the "with entry" radio; 0 or an unset value selects "without
    // entry".
    const bool com = r.Entrada.value_or(0) == 1;
    if (tab == 0) {
        DBEditPV->setText(money(r.PV));
        DBEditNPer->setText(count(r.NPer));
        // The one shared field shows the payment or the rate, depending on the current loan mode.
        DBEditPgtoTaxa->setText(m_loanMode == LoanMode::Pgto ? money(r.Prestacao) : rate(r.Taxa));
        DBEditRenda->setText(money(r.Renda));
        DBEditDataParc->setText(r.DataParc.isValid() ? base::formatDate(r.DataParc) : QString());
        (com ? RadioEmprCom : RadioEmprSem)->setChecked(true);
        const int f = ComboFinalidade->findText(r.Finalidade);
        // A purpose not found among the items falls back to the first item.
        ComboFinalidade->setCurrentIndex(f < 0 ? 0 : f);
        // A missing or unmatched increment leaves the combo on its current item.
        const int n = ComboNPer->findText(count(r.IncNPer));
        if (n >= 0)
            ComboNPer->setCurrentIndex(n);
        // The rate step is written with up to two decimals and looked up among the items; no match
        // leaves the combo as it was.
        const int t =
            ComboTaxa->findText(r.IncTaxa ? base::formatNumber(*r.IncTaxa, "0.##") : QString());
        if (t >= 0)
            ComboTaxa->setCurrentIndex(t);
    } else if (tab == 1) {
        DBEditMontante->setText(money(r.FV));
        DBEditPrazo->setText(count(r.NPer));
        DBEditTaxa->setText(rate(r.Taxa));
        DBEditDeposito->setText(money(r.Prestacao));
        DBEditPoupRenda->setText(money(r.Renda));
        DBEditPoupData->setText(r.DataParc.isValid() ? base::formatDate(r.DataParc) : QString());
        (com ? RadioEntradaCom : RadioEntradaSem)->setChecked(true);
    } else {
        DBEditCalc[0]->setText(count(r.NPer));
        DBEditCalc[1]->setText(rate(r.Taxa));
        DBEditCalc[2]->setText(money(r.PV));
        DBEditCalc[3]->setText(money(r.Prestacao));
        DBEditCalc[4]->setText(money(r.FV));
        (com ? RadioCalcCom : RadioCalcSem)->setChecked(true);
    }
}

void TFormMatFin::gather(int tab)
{
    // tab selects the same branches as scatter: 0 loan, 1 savings, anything else calculator.
    MatFinPrm &r = m_rows[tab];
    if (tab == 0) {
        r.PV = readNumber(DBEditPV);
        r.NPer = readNumber(DBEditNPer);
        (m_loanMode == LoanMode::Pgto ? r.Prestacao : r.Taxa) = readNumber(DBEditPgtoTaxa);
        r.Renda = readNumber(DBEditRenda);
        r.DataParc = base::parseDate(DBEditDataParc->text().trimmed());
        r.Entrada = RadioEmprCom->isChecked() ? 1 : 0;
        r.Finalidade = ComboFinalidade->currentText();
        // Unparsable combo texts fall back to a step of 6 months and a rate step of 0.2.
        r.IncNPer = base::parseDecimal(ComboNPer->currentText()).value_or(6);
        r.IncTaxa = double(base::parseDecimal(ComboTaxa->currentText()).value_or(0.2L));
    } else if (tab == 1) {
        r.FV = readNumber(DBEditMontante);
        r.NPer = readNumber(DBEditPrazo);
        r.Taxa = readNumber(DBEditTaxa);
        r.Prestacao = readNumber(DBEditDeposito);
        r.Renda = readNumber(DBEditPoupRenda);
        r.DataParc = base::parseDate(DBEditPoupData->text().trimmed());
        r.Entrada = RadioEntradaCom->isChecked() ? 1 : 0;
    } else {
        r.NPer = readNumber(DBEditCalc[0]);
        r.Taxa = readNumber(DBEditCalc[1]);
        r.PV = readNumber(DBEditCalc[2]);
        r.Prestacao = readNumber(DBEditCalc[3]);
        r.FV = readNumber(DBEditCalc[4]);
        r.Entrada = RadioCalcCom->isChecked() ? 1 : 0;
    }
}

void TFormMatFin::storeRow(int tab)
{
    // Writes the whole row for that tab to the parameter table.
    storeMatFinPrm(m_dm.tbMatFinPrm(), m_rows[tab]);
}

bool TFormMatFin::failed(const SolveOutcome &o)
{
    // On success nothing is shown and the caller goes on with the solved row.
    if (o.ok)
        return false;
    base::Mensagem(o.message, 0);
    // findChild with an empty name would match any child widget, so the emptiness check keeps an
    // outcome without a focus field from moving the focus.
    if (auto *w = findChild<QWidget *>(o.focusField); w && !o.focusField.isEmpty()) {
        w->setFocus();
        // Selecting the field's text lets the user retype the refused figure directly.
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->selectAll();
    }
    return true;
}

// ------------------------------------------------------------------ solves

void TFormMatFin::BtCalcularClick()
{
    // Gathering first makes the figures just typed take part in the solve, even if the field still
    // has the focus.
    gather(0);
    // Solved on a copy: a failed solve leaves the previous figures where they were.
    MatFinPrm row = m_rows[0];
    const SolveOutcome o = solveLoan(row, m_loanMode);
    if (failed(o)) {
        return;
    }
    // Only a successful solve reaches this point: the solved row replaces the stored one and is
    // written to the table. It is then scattered so the fields show the solved figure.
    m_rows[0] = row;
    storeRow(0);
    scatter(0);
    m_results.loan = row;
    m_results.loanCsvLayout = o.csvLayout;
    // The schedule and placeholders come from the solved row, so the short text and the detail
    // page describe the same loan.
    m_results.loanSchedule = buildLoanSchedule(row);
    const Placeholders p = loanPlaceholders(row, m_results.loanSchedule);
    RTFEmpr->hide();
    RTFEmpr->setHtml(fillTemplate(templateText(m_dm, kTplLoanShort), p));
    RTFEmpr->show();
    // The detail HTML is kept in m_results for the result window; the template chosen depends on
    // the purpose combo's index.
    m_results.loanAnalysisHtml =
        fillTemplate(templateText(m_dm, loanDetailTemplate(ComboFinalidade->currentIndex())), p);
    // The detail pages become available only now; the next loan input that is entered or edited
    // disables them again.
    for (QPushButton *b : {BtAnalise, BtEvolucao, BtTabela})
        b->setEnabled(true);
}

void TFormMatFin::BtPoupCalcClick()
{
    gather(1);
    // As with the loan tab, solving a copy keeps the stored row intact when the solve fails.
    MatFinPrm row = m_rows[1];
    const SolveOutcome o = solveSavings(row, m_savMode);
    if (failed(o))
        return;
    m_rows[1] = row;
    storeRow(1);
    scatter(1);
    m_results.savings = row;
    m_results.savingsCsvLayout = o.csvLayout;
    m_results.savingsSchedule = buildSavingsSchedule(row);
    // When the term is solved, the text uses the unrounded term from the solve; otherwise it uses
    // the row's term, or 0 when absent.
    const long double n = m_savMode == SavingsMode::Prazo ? o.unroundedN : row.NPer.value_or(0);
    RTFPoup->hide();
    // The savings template is chosen from the outcome's exact flag.
    RTFPoup->setHtml(fillTemplate(templateText(m_dm, savingsTemplate(o.exact)),
                                  savingsPlaceholders(row, m_results.savingsSchedule, n)));
    RTFPoup->show();
    BtPoupEvolucao->setEnabled(true);
}

void TFormMatFin::BtCalcClick()
{
    gather(2);
    // Solved on a copy, like the other tabs; a refusal leaves the fields and PanelResult as they
    // were.
    MatFinPrm row = m_rows[2];
    const SolveOutcome o = solveBasic(row, m_function);
    if (failed(o))
        return;
    m_rows[2] = row;
    storeRow(2);
    scatter(2);
    PanelResult->setText(o.panelText);
    // Saving is allowed only while a result for the current function is shown; clearBasicResult
    // disables it again.
    BtSaveCSV->setEnabled(true);
}

void TFormMatFin::BtSaveCSVClick()
{
    // Acts only while the calculator tab is current.
    if (PageMatFin->currentIndex() != 2)
        return;
    const QString title = basicCalcTitle(m_function);
    // The listing is made from m_rows[2], the row stored by the last successful calculator solve,
    // for the current function.
    base::saveCsvListing(this, basicCalcFileName(m_function), basicCalcCsv(m_rows[2], m_function),
                         "OK. " + title + " gravado no arquivo " + "\r\n");
}

// ------------------------------------------------------------------ modes

void TFormMatFin::setLoanMode(LoanMode mode)
{
    // Saves what the shared field holds into the member of the old mode before the field is
    // relabelled, but not while the constructor runs. For example, in Pgto mode "500,00" goes to
    // Prestacao, then the field shows rate(Taxa).
    if (isVisible())
        gather(0);
    m_loanMode = mode;
    // Amount key rules apply to the shared field only while it holds a payment.
    m_pgtoKeys->setActive(mode == LoanMode::Pgto);
    (mode == LoanMode::Pgto ? BtPgto : BtTaxa)->setChecked(true);
    LabelPgtoTaxa->setText(mode == LoanMode::Pgto ? "Valor da Prestação:" : "Taxa de Juros:");
    LabelPgtoTaxaUn->setText(mode == LoanMode::Pgto ? "reais" : "%");
    DBEditPgtoTaxa->setText(mode == LoanMode::Pgto ? money(m_rows[0].Prestacao)
                                                   : rate(m_rows[0].Taxa));
    // The focus moves only when the dialog is shown, so the constructor's call does not set the
    // focus.
    if (isVisible()) {
        DBEditPgtoTaxa->setFocus();
        DBEditPgtoTaxa->selectAll();
    }
}

void TFormMatFin::setSavingsMode(SavingsMode mode)
{
    // All panels are shown first, so switching modes never leaves a previously hidden panel out.
    for (QWidget *p : {PanelPoupFV, PanelPoupN, PanelPoupI, PanelPoupPMT})
        p->setVisible(true);
    m_savMode = mode;
    // Defaults for Montante mode: the amount panel is hidden and the term field takes the focus.
    QWidget *hidden = PanelPoupFV;
    QLineEdit *focus = DBEditPrazo;
    switch (mode) {
    case SavingsMode::Montante:
        BtPoupMontante->setChecked(true);
        LabelPoupOp->setText("Calcula o Montante acumulado, considerando o Depósito feito "
                             "mensalmente, a Taxa de Juros e o Prazo informados:");
        BtPoupCalc->setText("Calcular Montante >>");
        break;
    case SavingsMode::Deposito:
        BtPoupDeposito->setChecked(true);
        LabelPoupOp->setText("Calcula o Depósito que deve ser realizado mensalmente para que o "
                             "Montante desejado seja acumulado, considerando a Taxa de Juros e o "
                             "Prazo informados:");
        hidden = PanelPoupPMT;
        BtPoupCalc->setText("Calcular Depósito >>");
        focus = DBEditMontante;
        break;
    case SavingsMode::Prazo:
        BtPoupPrazo->setChecked(true);
        LabelPoupOp->setText("Calcula o Prazo necessário para acumular o Montante desejado, "
                             "considerando o valor do Depósito feito mensalmente e a Taxa de "
                             "Juros informados:");
        hidden = PanelPoupN;
        BtPoupCalc->setText("Calcular Prazo >>");
        focus = DBEditMontante;
        break;
    }
    hidden->setVisible(false);
    // The focus moves only when the savings tab is on screen, so a mode set during construction or
    // from another tab does not pull the focus.
    if (isVisible() && PageMatFin->currentIndex() == 1)
        focus->setFocus();
}

void TFormMatFin::setBasicFunction(BasicFunction f)
{
    // Shows all five panels before hiding the one for the new function.
    for (QWidget *p : PanelCalc)
        p->setVisible(true);
    // A result from the previous function no longer applies, so it is cleared and CSV saving is
    // disabled.
    clearBasicResult();
    m_function = f;
    // BasicFunction values run 1 to 5 in the order of kFn, so i is 0 to 4.
    const int i = int(f) - 1;
    BtCalcFn[i]->setChecked(true);
    PanelCalc[i]->setVisible(false);
    BtCalc->setText(QString::fromUtf8(kFn[i].button));
    LabelCalcEn->setText(QString::fromUtf8(kFn[i].en));
    LabelCalcBr->setText(QString::fromUtf8(kFn[i].br));
    LabelCalcResult->setText(QString::fromUtf8(kFn[i].result));
    // The focus goes to the first visible field: n, or the rate when n is the figure being solved.
    if (isVisible() && PageMatFin->currentIndex() == 2)
        (f == BasicFunction::N ? DBEditCalc[1] : DBEditCalc[0])->setFocus();
}

// ------------------------------------------------------------------ tabs and fields

void TFormMatFin::tabChanged(int index)
{
    // Only the verse matching the tab is visible.
    for (int i = 0; i < 3; ++i)
        LabelCF[i]->setVisible(i == index);
    focusTabField();
}

void TFormMatFin::focusTabField()
{
    switch (PageMatFin->currentIndex()) {
    case 0:
        DBEditPV->setFocus();
        break;
    case 1:
        (m_savMode == SavingsMode::Montante ? DBEditPrazo : DBEditMontante)->setFocus();
        break;
    default:
        (m_function == BasicFunction::N ? DBEditCalc[1] : DBEditCalc[0])->setFocus();
        break;
    }
}

void TFormMatFin::clearLoanResults()
{
    RTFEmpr->clear();
    for (QPushButton *b : {BtAnalise, BtEvolucao, BtTabela})
        b->setEnabled(false);
}

void TFormMatFin::clearSavingsResults()
{
    RTFPoup->clear();
    BtPoupEvolucao->setEnabled(false);
}

void TFormMatFin::clearBasicResult()
{
    PanelResult->clear();
    BtSaveCSV->setEnabled(false);
}

void TFormMatFin::clearResults(int tab)
{
    // tab follows the page indexes: 0 loan, 1 savings, any other value the calculator.
    if (tab == 0)
        clearLoanResults();
    else if (tab == 1)
        clearSavingsResults();
    else
        clearBasicResult();
}

// A figure changed by hand drops its tab's analyses, also in a field that kept the focus while
// the window was away (its focus coming back enters nothing).
void TFormMatFin::watchInputs()
{
    for (int tab = 0; tab < 3; ++tab) {
        QWidget *page = PageMatFin->widget(tab);
        const auto clear = [this, tab] {
            clearResults(tab);
        };
        // textEdited fires only for user typing, not for setText from scatter or the mode setters,
        // so refilling fields keeps the results.
        for (QLineEdit *e : page->findChildren<QLineEdit *>())
            connect(e, &QLineEdit::textEdited, this, clear);
        // activated fires only on a user choice, not when scatter sets the index.
        for (QComboBox *c : page->findChildren<QComboBox *>())
            connect(c, &QComboBox::activated, this, clear);
        // clicked fires on a user press, not on setChecked from scatter.
        for (QRadioButton *r : page->findChildren<QRadioButton *>())
            connect(r, &QAbstractButton::clicked, this, clear);
    }
}

// The analyses of a tab are gone as soon as one of its inputs is entered, and an amount shown
// formatted ("1.234,56") is offered for typing without its thousands separators.
void TFormMatFin::enteringField(int tab, QWidget *field)
{
    // Entering any input of the tab drops that tab's results, whether or not anything gets
    // changed.
    clearResults(tab);
    if (auto *e = qobject_cast<QLineEdit *>(field)) {
        QString t = e->text();
        // Removing the separators lets the user edit the plain figure; readNumber still accepts it
        // without them.
        t.remove(base::kThousandSeparator);
        e->setText(t);
        // Queued, so the selection is made after the focus event and the mouse press that caused
        // it have been handled, and a click does not undo it.
        QMetaObject::invokeMethod(e, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
}

bool TFormMatFin::eventFilter(QObject *watched, QEvent *event)
{
    for (int i = 0; i < 3; ++i) {
        // Any of the three verse labels opens the same help page on release; the event is
        // consumed.
        if (watched == LabelCF[i] && event->type() == QEvent::MouseButtonRelease) {
            base::openHelp(1101);
            return true;
        }
    }
    // Only a focus gained by entering counts, not the window or a pop-up giving the focus back.
    if (event->type() == QEvent::FocusIn && !focusComesBack(static_cast<QFocusEvent *>(event))) {
        auto *w = qobject_cast<QWidget *>(watched);
        // The tab is found by page ancestry, so the combos, radios and fields of each page clear
        // only their own tab.
        for (int tab = 0; w && tab < 3; ++tab)
            if (PageMatFin->widget(tab)->isAncestorOf(w))
                enteringField(tab, w);
    }
    // Every event except the label release still goes on to the normal filtering.
    return QDialog::eventFilter(watched, event);
}

void TFormMatFin::done(int r)
{
    // Figures typed but never solved are also stored, so they come back at the next opening.
    base::guarded([this] {
        for (int tab = 0; tab < 3; ++tab) {
            gather(tab);
            storeRow(tab);
        }
    });
    // The current tab is handed back through the caller's pointer for the next opening.
    if (m_lastTab)
        *m_lastTab = PageMatFin->currentIndex();
    // The table is closed only if this dialog opened it.
    if (m_openedTable)
        m_dm.tbMatFinPrm().close();
    // Reset, so a second done() does not close the table again.
    m_openedTable = false;
    QDialog::done(r);
}

void TFormMatFin::openResult(TFormMatFinView::Page page)
{
    base::guarded([&] {
        if (page == TFormMatFinView::Tabela) {
            // Rebuilt on each request from the last solved loan held in m_results.
            m_results.table = buildTermRateTable(m_results.loan);
        }
        m_view->showPage(page, this);
    });
}

} // namespace calc
