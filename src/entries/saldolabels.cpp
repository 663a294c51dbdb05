/*
 * Fills the balance panel. The caption labels carry the period's edge dates, and the value labels
 * show the session's balances right-aligned and coloured by sign. A counter shows the entries
 * table's record count. The balances are read as they already stand in the session; nothing here
 * computes them.
 */
#include "saldolabels.h"

#include "session.h"

#include <base/dates.h>
#include <base/format.h>
#include <data/table.h>

#include <QFontMetrics>
#include <QLabel>

namespace entries {

static void showValue(QLabel *label, base::Money value, const QString &trailing)
{
    // The labels fit any single amount; a sum beyond that is cut at the right with the whole
    // figure in the tooltip, never losing its leading digits or its sign.
    const QString text = base::formatMoney(value) + trailing;
    const QFontMetrics fm(label->font());
    const int room = label->contentsRect().width();
    const bool fits = fm.horizontalAdvance(text) <= room;
    // When the text is cut, the trailing padding is dropped and only the bare figure is elided, so
    // the cut text and the tooltip show the same number.
    label->setText(fits ? text : fm.elidedText(base::formatMoney(value), Qt::ElideRight, room));
    label->setToolTip(fits ? QString() : base::formatMoney(value));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette pal = label->palette();
    // Zero and above take one colour, and negatives take the other.
    pal.setColor(QPalette::WindowText,
                 value >= base::Money() ? QColor(0x0000FF) : QColor(0xFF0000));
    label->setPalette(pal);
}

void RefreshLabelsSaldos(const SaldoLabels &l, const Session &session)
{
    const Period &p = session.period();
    const auto date = [](const QDate &d) {
        return base::formatDate(d, "dd/MM/yyyy");
    };
    // The previous balance is dated the day before the period starts: a period from 01/03/2024
    // shows 29/02/2024.
    l.LabelCapSlAnt->setText(" Saldo Anterior (" + date(p.DtIni.addDays(-1)) + ")");
    l.LabelCapSlReceita->setText(" (+) Receitas do Período");
    l.LabelCapSlDespesa->setText(" (-) Despesas do Período");
    l.LabelCapSlAtu->setText(" Saldo Atual (" + date(p.DtFim) + ")");
    l.LabelCapSlHoje->setText(" Saldo Hoje (" + date(base::today()) + ")");

    const Saldos &s = session.balances().saldos();
    showValue(l.LabelSlAnt, s.SlAnt, "  ");
    showValue(l.LabelSlReceita, s.SlReceita, "  ");
    showValue(l.LabelSlDespesa, s.SlDespesa, "  ");
    showValue(l.LabelSlAtu, s.SlAtu, " ");
    showValue(l.LabelSlHoje, s.SlHoje, " ");
    l.LabelRecCount->setText("[" + QString::number(session.tbFin().recordCount()) + "]");
}

} // namespace entries
