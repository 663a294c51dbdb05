/*
 * Builds the assets page inside the main window's tab and lays it out so it follows the tab
 * widget's growth. It also wires the main window's asset commands to the page and installs the
 * callback other screens use for the register's value. Every wired command first checks that a
 * session exists. It then shows the assets tab, brings back the list in place of the chart, and
 * runs the page's method. Tab changes tell the page when it is entered or left.
 */
#include "mainactions.h"

#include "assetspage.h"
#include "valuation.h"

#include <base/anchors.h>
#include <base/application.h>
#include <base/dates.h>
#include <base/error.h>
#include <base/mainactions.h>
#include <base/windowplaces.h>
#include <entries/period.h>
#include <entries/session.h>

#include <QAction>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace assets {

AssetsPage *setupMainActions(const base::MainActions &main, data::TDM &dm,
                             std::function<entries::Session *()> session, QTabWidget *pages,
                             QWidget *tab)
{
    // The page gets a getter rather than a copy of the period, so it always reads the current
    // session's period. With nobody signed in the getter gives a pair of invalid dates.
    const auto period = [session]() -> std::pair<QDate, QDate> {
        const entries::Session *s = session();
        if (!s)
            return {};
        return {s->period().DtIni, s->period().DtFim};
    };
    PageActions a;
    a.ActionIncluirBem = main.ActionIncluirBem;
    a.ActionEditarBem = main.ActionEditarBem;
    a.ActionExcluirBem = main.ActionExcluirBem;
    a.ActionReplicarBem = main.ActionReplicarBem;
    a.ActionLocalizarBem = main.ActionLocalizarBem;
    a.ActionCategorias = main.ActionCategorias;
    a.ActionOqueeControleDeBens = main.ActionOqueeControleDeBens;
    auto *page = new AssetsPage(dm, period, a, tab);
    auto *layout = new QVBoxLayout(tab);
    // With zero margins the page fills the whole tab.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    // The page takes the room the tab widget gains over its least (first) size.
    auto *anchors = new base::Anchors(page, pages->minimumSize(), pages);
    auto *grid = page->findChild<QTableView *>("DBGridBens");
    base::followAroundGrid(*anchors, page, grid, 440);
    base::growColumnWithView(grid, 1); // Descrição do Bem
    // Column widths are remembered under the grid's object name.
    base::rememberColumns(grid, "DBGridBens");
    anchors->follow(page->findChild<QWidget *>("PanelFindBem"), base::kToRight);
    anchors->follow(page->findChild<QWidget *>("PanelPatrimonio"), base::kBottomFillWidth);
    // The chart's box covers the grid and the panels under it.
    auto *box = page->findChild<QWidget *>("BoxGraficoPatrimonio");
    // The chart box's area is the grid and PanelRelBens united, taken from their geometry at this
    // moment, before any resize.
    anchors->follow(
        box, base::kFill,
        grid->geometry().united(page->findChild<QWidget *>("PanelRelBens")->geometry()));

    // Only entering the tab runs under guarded; leaving calls left() directly.
    QObject::connect(pages, &QTabWidget::currentChanged, page, [page, pages, tab](int) {
        if (pages->currentWidget() == tab)
            base::guarded([page] { page->entered(); });
        else
            page->left();
    });
    // Each command first makes the assets page the current one.
    const auto wire = [&](QAction *action, std::function<void(AssetsPage *)> run) {
        if (!action)
            return;
        action->setEnabled(true);
        // The connection copies action, run, page, pages, tab and session, because wire's own
        // reference capture ends when setupMainActions returns. The inner [&] refers to those
        // copies.
        QObject::connect(action, &QAction::triggered, page, [=] {
            base::guarded([&] {
                if (!session())
                    return;
                pages->setCurrentWidget(tab);
                page->showChart(false); // the commands act on the list: it comes back
                run(page);
            });
        });
    };
    wire(main.ActionIrParaBens, [](AssetsPage *p) { p->grid()->setFocus(); });
    wire(main.ActionIncluirBem, &AssetsPage::ActionIncluirBemExecute);
    wire(main.ActionEditarBem, &AssetsPage::ActionEditarBemExecute);
    wire(main.ActionExcluirBem, &AssetsPage::ActionExcluirBemExecute);
    wire(main.ActionReplicarBem, &AssetsPage::ActionReplicarBemExecute);
    wire(main.ActionLocalizarBem, [](AssetsPage *p) { p->ActionLocalizarBemExecute(); });
    wire(main.ActionCategorias, &AssetsPage::ActionCategoriasExecute);
    // The help command is only enabled here; it gets no connection.
    if (main.ActionOqueeControleDeBens)
        main.ActionOqueeControleDeBens->setEnabled(true);
    // The net worth of the screens below this folder counts the register's value.
    *main.assetsValue = [&dm](QDate dtIni, QDate dtFim) {
        const AssetTotals t = CalcularValorDosBens(Register::of(dm), dtIni, dtFim, base::today());
        return std::pair{t.SlAntBens, t.SlAtuBens};
    };
    return page;
}

} // namespace assets
