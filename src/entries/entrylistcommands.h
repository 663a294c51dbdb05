// The commands of the main window's list of entries: include, edit, delete, replicate and repeat
// an entry, mark them all "Ok", find by code or date, and the order the column titles choose. The
// window makes the grid, the actions and the menus they sit in; this object gives the grid its
// titles, its model and its keys, owns the find panel over the grid and the entry editor, and
// answers the actions.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QDate;
class QFrame;
class QLineEdit;
class QMenu;
class QTableView;
class QWidget;

namespace accounts {
class TFormCtaView;
class TFormHstoView;
} // namespace accounts
namespace data {
class GridTableLink;
class TDM;
class TableModel;
} // namespace data

namespace entries {

class EntryListHeader;
class Session;
class TFormFinEdit;

// The actions the list answers; the window creates them and puts them in its menus.
struct EntryListActions
{
    QAction *ActionIncluirFin = nullptr, *ActionEditarFin = nullptr, *ActionExcluirFin = nullptr,
            *ActionReplicarFin = nullptr, *ActionMarcarTodosOk = nullptr,
            *ActionLocalizarFin = nullptr;
    QAction *ActionRepetirFin = nullptr; // "Repetir…": the entry for the months ahead
};

// What the list needs from the window around it.
struct EntryListHost
{
    QWidget *window = nullptr;            // the editor and the menus open over it
    std::function<void()> showPage;       // brings the list's page forward
    std::function<void()> entriesChanged; // amounts changed: the figures anew
    std::function<Session *()> session;   // null while nobody is signed in
    std::function<void()> listChanged;    // other rows listed, same amounts: the count anew
};

class EntryListCommands : public QObject
{
    Q_OBJECT
public:
    // `grid` sits on the list's page; the find panel is made on that page, centred over it.
    EntryListCommands(QTableView *grid, const EntryListActions &actions, EntryListHost host);
    ~EntryListCommands() override;

    // Shows the data module's entries table in the grid; the look-ups serve the entry editor.
    // The commands do nothing before this.
    void attach(data::TDM &dm, accounts::TFormCtaView *ctaView, accounts::TFormHstoView *hstoView);
    data::TableModel *model() const { return m_model.get(); }

    // The session's editor, made when first opened (signing in stays quick); null while nobody
    // is signed in.
    TFormFinEdit *finEdit();
    // Deletes the editor; before the session it holds on to ends.
    void closeEditor();

    // Puts the entries in the order of `indexName` ("" is the code) keeping the current entry,
    // and marks column title `markedSection`.
    void sortBy(const QString &indexName, int markedSection);
    // Makes entry `codigo` the current entry, the list in date order (showing every entry when
    // the entry lies outside a list kept to the period).
    void showEntry(qint64 codigo);
    // Puts the list in date order on the entry nearest `day`.
    void showNearest(const QDate &day);
    void hideFindPanel();

    // "Só o período" (`box`, on the list's page, made by the window): ticked, the list shows only
    // the entries of the session's working month and follows it. A click stores the choice in
    // the signed-in user's record; the box is enabled while somebody is signed in.
    void setPeriodBox(QCheckBox *box);
    // At sign-in, once the session's month is set: the box and the list as the user left them.
    void restorePeriodOnly();
    // After the working month changed: a list kept to the period shows the new month.
    void followPeriod();
    bool periodOnly() const;
    // Nobody signed in: the box is disabled.
    void signOut();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createFindPanel();
    void connectActions();

    void ActionIncluirFinExecute();
    void ActionEditarFinExecute();
    void ActionExcluirFinExecute();
    void ActionReplicarFinExecute();
    void ActionRepetirFinExecute();
    bool removeRepeated(const QString &mark);
    void ActionMarcarTodosOkExecute();
    void ActionLocalizarFinExecute(const QString &firstChar = {});
    void runFind();
    void DBGridFinTitleClick(int section);
    void openEditor(const QString &caption, bool enabled);
    void periodBoxToggled(bool on);
    void showPeriod(bool on);
    void leavePeriodFor(const QDate &day);
    void tellSavedOutsideThePeriod();

    QTableView *m_grid;
    EntryListActions m_actions;
    EntryListHost m_host;
    EntryListHeader *m_header = nullptr;
    QMenu *m_popupOk = nullptr;
    QFrame *m_findPanel = nullptr;
    QLineEdit *m_editFind = nullptr;
    QCheckBox *m_periodBox = nullptr;
    data::TDM *m_dm = nullptr;
    accounts::TFormCtaView *m_ctaView = nullptr;
    accounts::TFormHstoView *m_hstoView = nullptr;
    std::unique_ptr<data::TableModel> m_model;
    data::GridTableLink *m_link = nullptr;
    // A child of the window, deleted before the session it holds on to by closeEditor().
    TFormFinEdit *m_finEdit = nullptr;
};

} // namespace entries
