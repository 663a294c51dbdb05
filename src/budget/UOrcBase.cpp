/*
 * Builds the budget generation dialog on a fixed pixel layout. It offers two radio choices of
 * source, each with a button that opens one shared month dialog, and two mutually exclusive check
 * boxes whose percentage fields sit in the blank stretch of their captions. The chosen months are
 * kept as first days of months, are reset together by setSourceMonths and are shown on the
 * buttons. On accept, both check states and texts go to checkFactor; only a returned factor closes
 * the dialog, and otherwise its message is shown and the field it names takes the focus.
 */
#include "UOrcBase.h"

#include "decimalkeys.h"
#include "orcview.h"

#include <base/application.h>
#include <base/mensagem.h>
#include <entries/UData.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionButton>

#include <tuple>
#include <type_traits>

namespace budget {

namespace {

// A control of the dialog's fixed layout, named and placed.
template <class T> T *placed(const char *name, const QString &text, QWidget *parent, QRect at)
{
    auto *w = new T(text, parent);
    w->setObjectName(name);
    w->setGeometry(at);
    // Push buttons never turn default on focus, so Enter does not press whichever button last had
    // the focus.
    if constexpr (std::is_same_v<T, QPushButton>)
        w->setAutoDefault(false);
    return w;
}

// The percentage sits in the blanks of its check box's caption ("Acrescido de             %").
QLineEdit *percentEdit(const char *name, const QString &accessible, QCheckBox *check)
{
    auto *e = new QLineEdit("10", check->parentWidget());
    e->setObjectName(name);
    e->setAccessibleName(accessible);
    e->setAlignment(Qt::AlignRight);
    new DecimalKeys(e, base::AmountKeyRule{4, false});
    QStyleOptionButton o;
    o.initFrom(check);
    // The caption's text starts after the indicator and its spacing, both measured with the check
    // box's own style.
    const int indicator = check->style()->pixelMetric(QStyle::PM_IndicatorWidth, &o, check) +
                          check->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &o, check);
    const QString caption = check->text();
    // blanks is the index of the first double space. For "Acrescido de" followed by 13 spaces and
    // "%", blanks is 12, so x starts after 13 characters and the width covers indices 13 to 24,
    // the 12 spaces before the "%".
    const int blanks = int(caption.indexOf("  "));
    const QFontMetrics fm(check->font());
    const int x = check->x() + indicator + fm.horizontalAdvance(caption.left(blanks + 1));
    const int w = fm.horizontalAdvance(caption.mid(blanks + 1, caption.lastIndexOf(' ') - blanks));
    // The field is at least 48 pixels wide, starts 1 pixel above the check box and is 2 pixels
    // taller.
    e->setGeometry(x, check->y() - 1, std::max(w, 48), check->height() + 2);
    return e;
}

} // namespace

// A single month dialog is created here and reused by both month buttons.
TFormOrcBase::TFormOrcBase(QWidget *parent)
    : QDialog(parent), m_periodDialog(new entries::TFormData(this))
{
    setObjectName("TFormOrcBase");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(430, 214);

    Radio1 = new QGroupBox(" Gerar Orçamento a partir de: ", this);
    Radio1->setObjectName("Radio1");
    Radio1->setGeometry(10, 8, 410, 90);
    RadioCopia = placed<QRadioButton>("RadioCopia", "Cópia do orçamento do mês de   ", Radio1,
                                      {12, 26, 230, 24});
    RadioRealizado = placed<QRadioButton>("RadioRealizado", "Valores Realizados do mês de   ",
                                          Radio1, {12, 56, 230, 24});
    // Copy starts selected, so source() returns Copy until the user picks Realizado.
    RadioCopia->setChecked(true);
    BtPeriodoCopia = placed<QPushButton>("BtPeriodoCopia", "", Radio1, {250, 24, 148, 26});
    BtPeriodoRealizado = placed<QPushButton>("BtPeriodoRealizado", "", Radio1, {250, 54, 148, 26});
    Check1 = placed<QCheckBox>("Check1", "Acrescido de             %", this, {22, 110, 220, 24});
    Check2 = placed<QCheckBox>("Check2", "Decrescido de             %", this, {22, 140, 220, 24});
    Edit1 = percentEdit("Edit1", "Percentual de acréscimo", Check1);
    Edit2 = percentEdit("Edit2", "Percentual de decréscimo", Check2);

    BtOk = placed<QPushButton>("BtOk", "&Gerar", this, {236, 178, 88, 26});
    BtCancelar = placed<QPushButton>("BtCancelar", "&Cancelar", this, {332, 178, 88, 26});

    // Ticking one percentage unticks the other and puts the focus in its field.
    for (auto [check, other, edit] : {std::tuple{Check1, Check2, Edit1}, {Check2, Check1, Edit2}})
        connect(check, &QCheckBox::toggled, this, [other, edit](bool on) {
            // Unticking does nothing, so both boxes may be clear. The other box's own
            // toggled(false) also comes back here and returns at once, so the two handlers do not
            // loop.
            if (!on)
                return;
            other->setChecked(false);
            edit->setFocus();
            edit->selectAll();
        });
    connect(BtPeriodoCopia, &QPushButton::clicked, this, [this] {
        base::guarded([this] { chooseMonth(BtPeriodoCopia, RadioCopia, m_copyMonth); });
    });
    connect(BtPeriodoRealizado, &QPushButton::clicked, this, [this] {
        base::guarded([this] { chooseMonth(BtPeriodoRealizado, RadioRealizado, m_realisedMonth); });
    });
    connect(BtOk, &QPushButton::clicked, this, &TFormOrcBase::accept);
    connect(BtCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormOrcBase::setSourceMonths(const QDate &month)
{
    // Both months are cut to the first day of the given date's month.
    m_copyMonth = m_realisedMonth = QDate(month.year(), month.month(), 1);
    showMonths();
}

void TFormOrcBase::showMonths()
{
    BtPeriodoCopia->setText(monthCaption(m_copyMonth));
    BtPeriodoRealizado->setText(monthCaption(m_realisedMonth));
}

Source TFormOrcBase::source() const
{
    return RadioRealizado->isChecked() ? Source::Realised : Source::Copy;
}

void TFormOrcBase::chooseMonth(QPushButton *button, QRadioButton *item, QDate &month)
{
    // Opening a month button also selects its source.
    item->setChecked(true);
    entries::TFormData &d = *m_periodDialog;
    d.setMonthDate(month);
    d.setPageSet(1);
    d.Tag = 1;
    if (d.exec() == QDialog::Accepted) {
        // Only the chosen period's first day counts, cut to the first of its month. On cancel, the
        // month stays as it was.
        const QDate ini = d.chosen().ini;
        month = QDate(ini.year(), ini.month(), 1);
        showMonths();
    }
    // The focus returns to the button whether the dialog was accepted or cancelled.
    button->setFocus();
}

void TFormOrcBase::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Shows that come from the window system skip the placing and focusing; only shows the program
    // asks for do them.
    if (e->spontaneous())
        return;
    base::placeDialog(this, base::mainWindow());
    (RadioRealizado->isChecked() ? RadioRealizado : RadioCopia)->setFocus();
}

void TFormOrcBase::accept()
{
    const FactorCheck c =
        checkFactor(Check1->isChecked(), Edit1->text(), Check2->isChecked(), Edit2->text());
    // When checkFactor gives no factor, the dialog stays open. aboutDecrease chooses which
    // percentage field takes the focus.
    if (!c.factor) {
        base::Mensagem(c.message, 0);
        QLineEdit *e = c.aboutDecrease ? Edit2 : Edit1;
        e->setFocus();
        e->selectAll();
        return;
    }
    // The factor is stored before closing, so factor() can read it after exec returns.
    m_factor = *c.factor;
    QDialog::accept();
}

} // namespace budget
