// TFormBalCalc, "Balancetes e Extratos de Conta": the trial balance of the screen's own period
// with the statement of the selected account (tab "Balancete") and the year map of its own year
// (tab "Mapa do Ano"), their search panels, pop-up menus and CSV files (the statement's pop-up
// menu saves it with its running balance, "ExtratoComSaldo.CSV"). The figures come from the
// rules of this folder; the screen holds their rows and shows them. The prints run RepBcte,
// RepExtrato (RepExtratoDiario with "Totais Diários") and RepRazao (the accounts on show) through
// TRM, after the same checks and messages as the CSV files. Beside the period, the net worth
// ("Patrimônio em ...": cash accounts plus the assets' value, which the caller passes in); on
// each tab a "Gráfico" toggle shows, in place of the tables, a chart drawn from the same rows:
// the period's expenses or income by title account with a drill to the accounts, and the map's
// year month by month beside the previous year's result. The trial balance's print can put its
// chart first ("Incluir gráfico") and ends with the net worth's line.
#pragma once

#include "chartfigures.h"
#include "networth.h"
#include "search.h"
#include "statements.h"
#include "trialbalance.h"
#include "yearmap.h"

#include <base/mainactions.h>

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableView;

namespace charts {
class ChartPanel;
}
namespace data {
class TDM;
}
namespace entries {
class TFormData;
}

namespace ledger {

class BcteModel;
class LctosModel;
class MapaModel;

class TFormBalCalc : public QDialog
{
    Q_OBJECT
public:
    // `dtIni`..`dtFim`: the main window's period, which the screen copies and never changes.
    TFormBalCalc(data::TDM &dm, const QDate &dtIni, const QDate &dtFim, QWidget *parent = nullptr);
    ~TFormBalCalc() override;

    QDate DtIniBal, DtFimBal;
    PeriodMode mode = PeriodMode::Month;
    int AnoMapa = 0; // the map's own year; 0 until the map tab is first visited

    // The period dialog the period buttons open (tests answer it).
    entries::TFormData &periodDialog() { return *m_periodDialog; }

    // The assets' value the net worth counts (empty: no assets); shows the net worth anew.
    void setAssetsValue(base::AssetsValue assetsValue);
    // The net worth of the period on show; none before the first computation.
    const std::optional<NetWorth> &netWorth() const { return m_worth; }
    // The accounts chart of the chooser's side at the drill on show (the groups when none), from
    // the trial balance held: what the chart toggle shows and the print puts first.
    charts::Chart balChart() const;

    void BalView();
    void MudarVisualizacaoBalancete();
    void BalMapaView();
    void MudarVisualizacaoMapa();
    void BtMapaVisible(QObject *sender);
    void showMapWindow();
    int mapMonthsThatFit() const;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTopBar();
    QWidget *buildBalTab();
    QWidget *buildMapaTab();
    void buildBottomBar();
    void setBalControlsEnabled(bool on);
    void setMapControlsEnabled(bool on);
    void applyPeriodTitles();

    void BtPeriodoClick();
    void BtPeriodoMapaClick();
    void PageControl1Change();
    void currentBalRowChanged();
    void BtFindBalClick();
    void BtFindMapaClick();

    // Checks before an output; false (after its message) when the output must not run.
    bool balAvailable();
    bool level3Selected();
    const BcteRow *currentBalRow() const;

    void BtBalSaveCSVClick();
    void BtCtaSaveCSVClick();
    void saveStatementWithBalanceCsv();
    // Checks before a statement's output; false (after its message) when there is none to write.
    bool statementAvailable(const char *noEntriesText);
    void BtSaveCSVClick();
    void BtBalPrintClick();
    void BtCtaPrintClick();
    void BtPrintClick();
    void saveMapCsv();
    void CheckTotaisClick();

    void showNetWorth();
    // The trial balance's grid, or its chart when the toggle shows it.
    void focusBal();
    void BtGraficoToggled(bool on);
    void BtGraficoMapaToggled(bool on);
    // Draw the chart of each tab, when its toggle shows it (no cost while hidden).
    void showBalChart();
    AccountsChart accountsShown() const;
    void showMapChart();
    void chartActivated(int category);
    void chartBack();
    void printChart(const charts::Chart &c, const QString &categoryCaption);

    data::TDM &m_dm;
    entries::TFormData *m_periodDialog;
    TrialBalance m_tb;
    bool m_tbOpen = false;
    Ledger m_ledger;
    YearMap m_map;
    bool m_mapComputed = false;
    bool m_mapOpen = false;
    MapWindow m_window;
    base::AssetsValue m_assetsValue;
    std::optional<NetWorth> m_worth;
    QStringList m_barCodes;           // the code behind each bar of the accounts chart on show
    QString m_drill;                  // the bar opened (a title's code), empty at the groups
    std::optional<YearMap> m_prevMap; // the year before the map's, read for its chart
    bool m_placed = false;

    BcteModel *m_bcte;
    LctosModel *m_lctos;
    MapaModel *m_mapa;

public:
    // Controls, named as the screen's objectName.
    QTabWidget *PageControl1;
    QWidget *TabBal, *TabBalMapa;
    QPushButton *BtPeriodo, *BtPeriodoMapa, *BtFinHelp;
    QLabel *PanelBal, *PanelCirc, *PanelBalMapa;
    QTableView *DBGrid1, *DBGrid2, *DBGridMapa;
    QComboBox *ComboGrupo, *ComboNivel, *ComboGrupoMapa, *ComboNivelMapa;
    QLabel *LabelGrupo, *LabelNivel, *LabelGrupoMapa, *LabelNivelMapa;
    QPushButton *BtBalSaveCSV, *BtBalPrint, *BtCtaSaveCSV, *BtCtaPrint;
    QCheckBox *CheckTotais;
    QFrame *PanelFindBal, *PanelFindMapa;
    QLineEdit *EditFindBal, *EditFindMapa;
    QPushButton *BtFindBal, *BtFindMapa;
    QPushButton *BtMapaPrior, *BtMapaNext;
    QPushButton *BtSaveCSV, *BtPrint, *BtFechar;
    QMenu *PopupBal, *PopupCta, *PopupMapa;
    QLabel *LabelPatrimonio;
    QPushButton *BtGrafico, *BtGraficoMapa;
    QLabel *LabelGrafico;
    QComboBox *ComboGrafico;              // "Despesas por conta", "Receitas por conta"
    QStackedWidget *StackBal, *StackMapa; // the tables (page 0) or the chart (page 1)
    charts::ChartPanel *ChartBal, *ChartMapa;
};

} // namespace ledger
