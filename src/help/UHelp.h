// The help viewer TFormHelp: the one non-modal window that shows an information-base page (the
// current row of TDM's TbInfo) with its related pages, copy and save. A parentless top-level
// window created once and kept for the run; closing it only hides it. It stays usable beside the
// program's modal screens: whenever one opens while the viewer is up, the viewer is closed and
// reopened at the same place and size over it (one application-wide event filter, so no screen
// needs code of its own). Above the page, a search box lists the pages that hold the words typed
// (helpsearch.h) and opens the one chosen.
#pragma once

#include <QWidget>

#include <memory>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPushButton;
class QTextEdit;

namespace data {
class TDM;
}

namespace help {

class SearchIndex;

class TFormHelp : public QWidget
{
    Q_OBJECT
public:
    // Touches no table: TbInfo opens later, at sign-in. Places the window by the screen's width.
    explicit TFormHelp(data::TDM &dm);
    ~TFormHelp() override;

    // Positions TbInfo on the page `code` (a code with no page leaves it where it was), adjusts
    // the viewer and shows it beside whatever modal screen runs. With TbInfo closed or empty
    // nothing is shown.
    void showPage(int code);
    // The code of the page shown (0 before the first).
    qint64 shownCode() const { return m_loadedCode; }

    // The search: Ctrl+F or Alt+P puts the focus in the box; Down moves into the list (Up on its
    // first row back); Enter (in the box: on the list's current page, the best after each key) or
    // a double-click opens the page; Esc empties the box.
    // The list shows only while the box holds words.
    QLabel *LabelBusca;
    QLineEdit *EditBusca;
    QListWidget *ListBusca;
    QWidget *PanelTitulo;
    QLabel *DBText1;
    QPushButton *BtMais;
    QMenu *Popup1;
    QAction *PU[16];
    QTextEdit *DBRichEdit1;
    QPushButton *BtCopy, *BtSaveRTF, *BtFechar;

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void buildSearchBar();
    void buildTopBar();
    void buildBottomBar();
    void place();
    // The adjusting of the viewer to TbInfo's current row: caption by kind, the related-pages
    // menu, the title's hint, the text and the scroll rule.
    void adjust();
    void fillRelated(const QString &topicosRel);
    void PU0Click(qint64 code);
    void BtMaisClick();
    void BtCopiarSalvarClick(bool save);
    // Lists the pages that hold the box's words, best first; an empty box hides the list.
    void EditBuscaChange();
    // Opens the page of a listed item (an item without a page, "nothing found", does nothing).
    void ListBuscaOpen(const QListWidgetItem *item);
    // The keys of the box and the list that move between them.
    bool searchKey(QObject *watched, QEvent *event);
    // The pages' words, read and folded once, at the first search; none while TbInfo is closed.
    const SearchIndex *searchIndex();
    // The beside-modal rule: makes the viewer a transient window of the topmost modal screen
    // that is not its own, reopening it (same geometry) when `reopen`.
    void followModal(bool reopen);
    bool ownsWindow(const QWidget *w) const;

    data::TDM &m_dm;
    qint64 m_loadedCode = 0;              // the page whose text is loaded
    std::optional<qint64> m_scrolledCode; // the page the text was last scrolled for
    std::unique_ptr<SearchIndex> m_searchIndex;
};

} // namespace help
