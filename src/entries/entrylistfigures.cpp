#include "entrylistfigures.h"

#include "saldolabels.h"

#include <base/format.h>
#include <base/money.h>
#include <data/table.h>

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>

#include <algorithm>

namespace entries {

namespace {

// The widest text an amount of the books can have; the grid's amount column and the figures are
// made wide enough for it, so that no amount loses leading digits or its sign.
QString widestAmount()
{
    return base::formatMoney(base::Money::fromCentavos(-base::kMaxAmountCentavos));
}

// The figures' block under the grid, right-aligned with it: a value column as wide as the widest
// amount in bold with its two trailing blanks, and a caption column as wide as the longest
// caption (at least their classic 80 and 148 pixels). The panel of the current entry on its left
// gives up what the block needs beyond its classic left edge, 388.
struct FiguresBlock
{
    int left, valueWidth;
};
FiguresBlock figuresBlock(const QFont &pageFont)
{
    QFont f = pageFont;
    f.setPointSizeF(7.5);
    const int plain = QFontMetrics(f).horizontalAdvance(" Saldo Anterior (00/00/0000)");
    f.setBold(true); // the last two rows
    const int caption =
        std::max(plain, QFontMetrics(f).horizontalAdvance(" Saldo Atual (00/00/0000)")) + 2;
    const int value = QFontMetrics(f).horizontalAdvance(widestAmount() + "  ") + 1;
    const int valueWidth = std::max(80, value);
    return {std::min(388, 617 - valueWidth - 1 - std::max(148, caption)), valueWidth};
}

} // namespace

EntryListFigures::EntryListFigures(QWidget *page, QLabel *recCount)
{
    auto *panel = new QFrame(page);
    panel->setObjectName("PanelCamposAdicionais");
    const int pw = figuresBlock(page->font()).left - 8;
    panel->setGeometry(4, 310, pw, 68);
    const auto caption = [panel](const QString &t, int y) {
        auto *l = new QLabel(t, panel);
        l->setGeometry(0, y, 92, 20);
        l->setAutoFillBackground(true);
        l->setStyleSheet("background: #D9EAD9; padding-left: 3px;");
    };
    const auto value = [panel](const char *name, int x, int y, int w) {
        auto *l = new QLabel(panel);
        l->setObjectName(name);
        l->setTextFormat(Qt::PlainText); // stored text, never markup
        l->setGeometry(x, y, w, 20);
        l->setStyleSheet("background: #ECF4EC; padding-left: 3px;");
        return l;
    };
    caption("Conta Destino:", 2);
    caption("Conta Origem:", 24);
    caption("Anotação:", 46);
    m_ctaDeb = value("DBTextCtaDeb", 94, 2, 34);
    m_contaDestino = value("DBTextContaDestino", 130, 2, pw - 130);
    m_ctaCred = value("DBTextCtaCred", 94, 24, 34);
    m_contaOrigem = value("DBTextContaOrigem", 130, 24, pw - 130);
    m_obs = value("DBTextObs", 94, 46, pw - 94);

    const char *names[] = {"LabelCapSlAnt",  "LabelSlAnt",        "LabelCapSlReceita",
                           "LabelSlReceita", "LabelCapSlDespesa", "LabelSlDespesa",
                           "LabelCapSlAtu",  "LabelSlAtu",        "LabelCapSlHoje",
                           "LabelSlHoje"};
    const FiguresBlock b = figuresBlock(page->font());
    for (int i = 0; i < 10; ++i) {
        auto *l = new QLabel(page);
        l->setObjectName(names[i]);
        const int row = i / 2;
        const bool isValue = i % 2 == 1;
        l->setGeometry(isValue ? 617 - b.valueWidth : b.left, 310 + row * 14,
                       isValue ? b.valueWidth : 617 - b.valueWidth - 1 - b.left, 14);
        l->setAlignment(isValue ? Qt::AlignRight | Qt::AlignVCenter
                                : Qt::AlignLeft | Qt::AlignVCenter);
        l->setStyleSheet(isValue ? "background: #ECF4EC;" : "background: #D9EAD9;");
        QFont f = l->font();
        f.setPointSizeF(7.5);
        if (row >= 3)
            f.setBold(true);
        l->setFont(f);
        m_figures[i] = l;
    }
    m_figures[10] = recCount;
}

void EntryListFigures::showCurrent(const data::Table &fin)
{
    const bool any = fin.isActive() && !fin.isEmpty();
    m_ctaDeb->setText(any ? fin.asString("CtaDeb") : QString());
    m_contaDestino->setText(any ? fin.asString("ContaDestino") : QString());
    m_ctaCred->setText(any ? fin.asString("CtaCred") : QString());
    m_contaOrigem->setText(any ? fin.asString("ContaOrigem") : QString());
    m_obs->setText(any ? fin.asString("Obs") : QString());
}

void EntryListFigures::showFigures(const Session &session)
{
    RefreshLabelsSaldos({m_figures[0], m_figures[1], m_figures[2], m_figures[3], m_figures[4],
                         m_figures[5], m_figures[6], m_figures[7], m_figures[8], m_figures[9],
                         m_figures[10]},
                        session);
}

} // namespace entries
