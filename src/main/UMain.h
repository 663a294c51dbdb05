// The main window, TFormMainQuorvila_Zx3307: the program's only non-modal window, with the menu
// bar, the left button column, the home, "Controle Financeiro" and "Controle de Bens" pages and
// the signed-in user's session. It lays them out and wires each folder's commands to its menus
// and buttons: the entry list's commands and figures are entries::EntryListCommands and
// entries::EntryListFigures, the reflection and verse panels InfoPanels, the help commands
// setupHelpActions(). It is created before the data module, so its construction touches no
// table; the start-up sequence runs from its first show.
#pragma once

#include <QMainWindow>

#include <memory>

class QAction;
class QPushButton;
class QTabWidget;
class QTableView;

namespace data {
class TDM;
class TableModel;
} // namespace data
namespace accounts {
class TFormCtaView;
class TFormHstoView;
} // namespace accounts
namespace assets {
class AssetsPage;
}
namespace entries {
class EntryListCommands;
class EntryListFigures;
class Session;
class TFormData;
class TFormFinEdit;
} // namespace entries

namespace main_ui {

class InfoPanels;

class TFormMainQuorvila_Zx3307 : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFormMainQuorvila_Zx3307(QWidget *parent = nullptr);
    ~TFormMainQuorvila_Zx3307() override;

    // "Quorvila :: Finanças Pessoais  [0001  Nome]" while signed in, the application title else.
    void setSignedInCaption(const QString &codUsuario, const QString &nome);
    void clearSignedInCaption();

    // The data module, created after the window; then the long-lived screens the window uses
    // (history and account look-ups, period dialog), in this order.
    void setDataModule(data::TDM *dm);

    // Opens the tables of the user TbCfg.LastUser names and shows that user's data; false when
    // there is no such user or a table cannot be opened. Ends the previous user's session (and
    // the entry editor bound to it) before it re-points the tables, and starts the new one once
    // they are open; after a failure to open them no session remains.
    bool InicializarUsuario();
    // The signed-in user's state; null while nobody is signed in.
    entries::Session *session() const { return m_session.get(); }

    // Commands (menu items, buttons and pop-up items share them).
    QAction *ActionPreferencias, *ActionUserBackup, *ActionChangeUser, *ActionUserMng,
        *ActionFechar;
    QAction *ActionFuncionalidades, *ActionIrParaFin, *ActionIncluirFin, *ActionEditarFin,
        *ActionExcluirFin, *ActionReplicarFin, *ActionRepetirFin, *ActionLocalizarFin,
        *ActionMarcarTodosOk, *ActionImportarOFX, *ActionBalancete, *ActionOrcamento,
        *ActionPlanoCta, *ActionHsto;
    QAction *ActionIrParaBens, *ActionIncluirBem, *ActionEditarBem, *ActionExcluirBem,
        *ActionReplicarBem, *ActionLocalizarBem, *ActionCategorias;
    QAction *ActionEducFin, *ActionMatFin, *ActionHelpFast, *ActionProposito, *ActionHelpConhecendo,
        *ActionHelpComoIniciaroUso, *ActionOqueeControleDeBens, *ActionHelpComoApoiar,
        *ActionDoacao, *ActionSobre;

    QTableView *grid() const { return m_grid; }
    data::TableModel *gridModel() const;
    // The session's editor, made when first opened (signing in stays quick); null while nobody
    // is signed in.
    entries::TFormFinEdit *finEdit();
    entries::TFormData *periodDialog() const { return m_data; }

    // After a change of amounts: the five figures and the entry count, with the wait cursor.
    void recalcSaldos();

Q_SIGNALS:
    void firstShown();
    void changeUserRequested();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createActions();
    void createMenus();
    QWidget *createLeftColumn();
    QWidget *createHomePage();
    QWidget *createFinPage();
    void createGrid(QWidget *page);
    void createPeriodBox(QWidget *page);
    void followTheWindow(QWidget *central, QWidget *left, QWidget *panelMain, QWidget *palavra);
    void connectActions();
    void setupFolderActions();

    void showFinPage();

    void hideFindPanels();

    void refreshPeriodCaption();
    void startSession();
    void endSession();

    data::TDM *m_dm = nullptr;
    bool m_shown = false;
    QTabWidget *m_pages = nullptr;
    QWidget *m_tabHome = nullptr, *m_tabFin = nullptr, *m_tabBens = nullptr;
    QPushButton *m_btPeriodo = nullptr;
    QTableView *m_grid = nullptr;
    // The entry list's commands; destroyed before the widgets they act on.
    std::unique_ptr<entries::EntryListCommands> m_entryList;
    // The current entry and the period's figures under the grid.
    std::unique_ptr<entries::EntryListFigures> m_figures;
    // The reflection and verse panels.
    std::unique_ptr<InfoPanels> m_panels;
    accounts::TFormHstoView *m_hstoView = nullptr;
    accounts::TFormCtaView *m_ctaView = nullptr;
    entries::TFormData *m_data = nullptr;
    assets::AssetsPage *m_assets = nullptr;
    // The signed-in user's state; the entry editor that holds on to it is deleted before it by
    // endSession().
    std::unique_ptr<entries::Session> m_session;
};

} // namespace main_ui
