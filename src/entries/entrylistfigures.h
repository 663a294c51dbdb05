// What the main window shows under its list of entries: on the left the current entry's
// accounts and note, on the right the period's five figures, right-aligned with the grid, with
// captions wide enough for their dates and values wide enough for the widest amount of the books.
#pragma once

class QLabel;
class QWidget;

namespace data {
class Table;
}

namespace entries {

class Session;

class EntryListFigures
{
public:
    // The labels are made on `page` under the grid (which spans x 4..617 and ends above y 310);
    // `recCount` is the page's label of the entry count.
    EntryListFigures(QWidget *page, QLabel *recCount);

    // The current entry of `fin`: its accounts and note, blank while there is none.
    void showCurrent(const data::Table &fin);
    // The session's figures, computed before this runs, and the entry count.
    void showFigures(const Session &session);

private:
    QLabel *m_ctaDeb = nullptr, *m_contaDestino = nullptr, *m_ctaCred = nullptr,
           *m_contaOrigem = nullptr, *m_obs = nullptr;
    QLabel *m_figures[11] = {};
};

} // namespace entries
