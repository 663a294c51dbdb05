/*
 * Dialog that repeats one financial entry. It reads the repetition kind, interval, first date,
 * count or end date and a history template from its widgets, and packs them into a RepeatPlan.
 * After every change it lists the dates repeatDates derives from that plan. build() creates the
 * widgets and wires each change to showDates() or kindChanged(). On Gravar, BtOkClick checks the
 * plan's own problem, then checkRepeat against the database and the closed-until date, and only
 * then calls createRepeats, keeping the outcome in m_result. m_firstTyped is set by any unblocked
 * change of the first date, so a kind change only moves a first date the code set itself.
 */
#include "UFinRepetir.h"

#include "period.h"

#include <base/application.h>
#include <base/dateedit.h>
#include <base/dates.h>
#include <base/format.h>
#include <base/helptag.h>
#include <base/keyfilters.h>
#include <base/mensagem.h>
#include <base/waitcursor.h>
#include <data/UDM.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace entries {

// Gives both date fields the same look. The editor has no parent until build() places it in the
// dialog's layouts.
static QDateEdit *dateEdit(const char *name, const QString &accessible)
{
    auto *e = new base::DateEdit;
    e->setObjectName(name);
    e->setAccessibleName(accessible);
    e->setDisplayFormat("dd/MM/yyyy");
    e->setCalendarPopup(true);
    e->setMinimumWidth(110);
    e->setAlignment(Qt::AlignCenter);
    return e;
}

TFormFinRepetir::TFormFinRepetir(data::TDM &dm, const RepeatSource &source, const QDate &entryDate,
                                 QWidget *parent)
    : QDialog(parent), m_dm(dm), m_source(source), m_entryDate(entryDate)
{
    setObjectName("TFormFinRepetir");
    setWindowTitle("Repetir Lançamento");
    setStyleSheet("QDialog#TFormFinRepetir { background: #D9EAD9; }");
    build();
    {
        // The blocker keeps this initial date from emitting dateChanged, which would set
        // m_firstTyped and stop later kind changes from moving the first date.
        const QSignalBlocker quiet(EditPrimeira);
        EditPrimeira->setDate(defaultFirstDate(RepeatKind::Monthly, 2, entryDate));
    }
    // Occurrence 11 counted from the first date pairs with SpinVezes' default of 12, so switching
    // to "Até a data" starts from a matching end.
    EditAte->setDate(occurrence(RepeatKind::Monthly, 0, EditPrimeira->date(), 11));
    // Setting the text emits textChanged, so the list is redrawn here with the source's history as
    // the starting template.
    EditHsto->setText(source.hsto);
    showDates();
    new base::FieldNavigator(this);
    base::setHelpCode(this, 2039); // F1: "Repetir Lançamento"
    ComboRepeticao->setFocus();
}

void TFormFinRepetir::build()
{
    // Summary of the entry being repeated: its date, amount, destination (CtaDeb) and origin
    // (CtaCred) codes.
    auto *entry = new QLabel(
        base::formatDate(m_entryDate) + "   " + base::formatMoney(m_source.valor) + "   Dest " +
        QString::number(m_source.ctaDeb) + "   Orig " + QString::number(m_source.ctaCred));
    entry->setObjectName("LabelLancamento");
    entry->setStyleSheet("font-weight: bold; color: #006000;");

    ComboRepeticao = new QComboBox;
    ComboRepeticao->setObjectName("ComboRepeticao");
    // The item order must follow RepeatKind's values, because plan() casts currentIndex() straight
    // to RepeatKind.
    ComboRepeticao->addItems(
        {"Todo mês, no mesmo dia", "A cada N meses", "Toda semana", "Todo ano"});
    SpinMeses = new QSpinBox;
    SpinMeses->setObjectName("SpinMeses");
    // The interval only matters for EveryNMonths; kindChanged enables the spin box for that kind
    // alone.
    SpinMeses->setRange(2, 12);
    SpinMeses->setValue(2);
    SpinMeses->setSuffix(" meses");
    SpinMeses->setEnabled(false);
    EditPrimeira = dateEdit("EditPrimeira", "Primeira data");
    RadioVezes = new QRadioButton("Número de &vezes:");
    RadioVezes->setObjectName("RadioVezes");
    RadioVezes->setChecked(true);
    SpinVezes = new QSpinBox;
    SpinVezes->setObjectName("SpinVezes");
    SpinVezes->setAccessibleName("Número de vezes");
    SpinVezes->setRange(0, kMaxRepeats);
    SpinVezes->setValue(12);
    RadioAte = new QRadioButton("&Até a data:");
    RadioAte->setObjectName("RadioAte");
    EditAte = dateEdit("EditAte", "Até a data");
    EditAte->setEnabled(false);
    // The group makes the radios exclusive. Only RadioVezes' toggled is connected, and it also
    // fires when RadioAte is picked, because the group unchecks RadioVezes.
    auto *group = new QButtonGroup(this);
    group->addButton(RadioVezes);
    group->addButton(RadioAte);
    EditHsto = new QLineEdit;
    EditHsto->setObjectName("EditHsto");
    EditHsto->setMaxLength(80);
    // The placeholders are filled per date by occurrenceHistory when showDates lists each row.
    EditHsto->setToolTip("<M> o mês de cada lançamento, <MA> o mês anterior, <A> o ano");
    ListDatas = new QListWidget;
    ListDatas->setObjectName("ListDatas");
    ListDatas->setMinimumSize(360, 200);
    LabelNR = new QLabel;
    LabelNR->setObjectName("LabelNR");

    // Each caption gets a buddy so its &-mnemonic moves focus to that field.
    const auto caption = [](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text);
        l->setBuddy(buddy);
        return l;
    };
    auto *g = new QGridLayout;
    g->addWidget(caption("&Repetição:", ComboRepeticao), 0, 0);
    g->addWidget(ComboRepeticao, 0, 1);
    g->addWidget(caption("&Intervalo:", SpinMeses), 1, 0);
    g->addWidget(SpinMeses, 1, 1, Qt::AlignLeft);
    g->addWidget(caption("&Primeira data:", EditPrimeira), 2, 0);
    g->addWidget(EditPrimeira, 2, 1, Qt::AlignLeft);
    g->addWidget(RadioVezes, 3, 0);
    g->addWidget(SpinVezes, 3, 1, Qt::AlignLeft);
    g->addWidget(RadioAte, 4, 0);
    g->addWidget(EditAte, 4, 1, Qt::AlignLeft);
    g->addWidget(caption("&Histórico:", EditHsto), 5, 0);
    g->addWidget(EditHsto, 5, 1);

    BtOk = new QPushButton("&Gravar");
    BtOk->setObjectName("BtOk");
    BtOk->setDefault(true);
    BtCancel = new QPushButton("&Cancelar");
    BtCancel->setObjectName("BtCancel");
    BtCancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(LabelNR, 1);
    buttons->addWidget(BtOk);
    buttons->addWidget(BtCancel);

    // Passing this installs the layout on the dialog, which reparents every widget added below to
    // the dialog.
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(entry);
    outer->addLayout(g);
    outer->addWidget(caption("&Datas que serão criadas (não confirmadas):", ListDatas));
    outer->addWidget(ListDatas, 1);
    outer->addLayout(buttons);

    const auto changed = [this] {
        base::guarded([this] { showDates(); });
    };
    // Kind and interval changes go through kindChanged, which may move the first date before
    // redrawing.
    connect(ComboRepeticao, &QComboBox::currentIndexChanged, this,
            [this] { base::guarded([this] { kindChanged(); }); });
    connect(SpinMeses, &QSpinBox::valueChanged, this,
            [this] { base::guarded([this] { kindChanged(); }); });
    // Any unblocked change of the first date, typed or picked, marks it as the user's choice.
    connect(EditPrimeira, &QDateEdit::dateChanged, this, [this, changed] {
        m_firstTyped = true;
        changed();
    });
    connect(SpinVezes, &QSpinBox::valueChanged, this, changed);
    connect(EditAte, &QDateEdit::dateChanged, this, changed);
    connect(EditHsto, &QLineEdit::textChanged, this, changed);
    // One handler serves both radios: byCount is true for "Número de vezes", and only the matching
    // field stays enabled.
    connect(RadioVezes, &QRadioButton::toggled, this, [this, changed](bool byCount) {
        SpinVezes->setEnabled(byCount);
        EditAte->setEnabled(!byCount);
        changed();
    });
    connect(BtOk, &QPushButton::clicked, this, [this] { base::guarded([this] { BtOkClick(); }); });
    // Cancel leaves m_result as constructed, so result() reports nothing created.
    connect(BtCancel, &QPushButton::clicked, this, &QDialog::reject);
}

RepeatPlan TFormFinRepetir::plan() const
{
    RepeatPlan p;
    p.kind = RepeatKind(ComboRepeticao->currentIndex());
    p.months = SpinMeses->value();
    p.first = EditPrimeira->date();
    // Both count and until are always filled, whichever radio is checked; byCount carries the
    // choice.
    p.byCount = RadioVezes->isChecked();
    p.count = SpinVezes->value();
    p.until = EditAte->date();
    return p;
}

RepeatSource TFormFinRepetir::source() const
{
    // A copy of the stored source with only its history replaced by the edited template.
    RepeatSource s = m_source;
    s.hsto = EditHsto->text();
    return s;
}

RepeatDates TFormFinRepetir::plannedDates() const
{
    return repeatDates(plan());
}

// A new kind moves a first date the user has not chosen to one period after the entry.
void TFormFinRepetir::kindChanged()
{
    const RepeatPlan p = plan();
    SpinMeses->setEnabled(p.kind == RepeatKind::EveryNMonths);
    if (!m_firstTyped) {
        // Blocked so this programmatic move does not set m_firstTyped.
        const QSignalBlocker quiet(EditPrimeira);
        EditPrimeira->setDate(defaultFirstDate(p.kind, p.months, m_entryDate));
    }
    showDates();
}

void TFormFinRepetir::showDates()
{
    // Recomputed from the widgets on every call; nothing is cached between changes.
    const RepeatDates r = plannedDates();
    const QString templ = EditHsto->text();
    ListDatas->clear();
    // Each row shows the date, its weekday abbreviation and the history with that date's
    // placeholders filled.
    for (const QDate &d : r.dates)
        ListDatas->addItem(base::formatDate(d) + "  " + base::formatDate(d, "ddd") + "   " +
                           occurrenceHistory(templ, d));
    if (!r.problem.isEmpty()) {
        LabelNR->setStyleSheet("color: #C00000;");
        // Problem texts break lines with \r\n for the message box; the one-line label joins them
        // with spaces.
        LabelNR->setText(QString(r.problem).replace("\r\n", " "));
    } else {
        LabelNR->setStyleSheet({});
        // Singular only for exactly one date. For example, 12 dates show "12 lançamentos serão
        // criados.", and 0 dates without a problem use the plural form.
        LabelNR->setText(r.dates.size() == 1
                             ? QString("1 lançamento será criado.")
                             : QString("%1 lançamentos serão criados.").arg(r.dates.size()));
    }
}

void TFormFinRepetir::BtOkClick()
{
    // Recomputed rather than read from the list, so the dates checked and written are those of the
    // widgets at click time.
    const RepeatDates r = plannedDates();
    if (!r.problem.isEmpty()) {
        base::Mensagem(r.problem, 0);
        // Focus goes to the field the problem names; any other RepeatField value falls back to the
        // first date.
        QWidget *field = r.field == RepeatField::Count    ? static_cast<QWidget *>(SpinVezes)
                         : r.field == RepeatField::Until  ? static_cast<QWidget *>(EditAte)
                         : r.field == RepeatField::Months ? static_cast<QWidget *>(SpinMeses)
                                                          : static_cast<QWidget *>(EditPrimeira);
        field->setFocus();
        return;
    }
    const RepeatSource s = source();
    // The user's closed-until date, passed to both the check and the creation.
    const QDate fechado = fechadoAte(m_dm.tbUser());
    if (const auto problem = checkRepeat(m_dm.db(), m_dm.tbCta(), s, r.dates, fechado)) {
        // A message containing "Histórico" sends focus to the history field; any other message
        // sends it to the first date.
        base::Mensagem(*problem, 0);
        (problem->contains("Histórico") ? static_cast<QWidget *>(EditHsto)
                                        : static_cast<QWidget *>(EditPrimeira))
            ->setFocus();
        return;
    }
    {
        // The wait cursor covers only the creation and is restored when the block ends, before the
        // dialog closes.
        base::WaitCursor wait;
        m_result = createRepeats(m_dm.db(), m_dm.tbFin(), m_dm.tbCta(), s, r.dates, base::today(),
                                 fechado);
    }
    // Reached only when createRepeats returns, so an exception it throws leaves the dialog open
    // and skips accept().
    accept();
}

} // namespace entries
