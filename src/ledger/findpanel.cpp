/*
 * Builds the search bar for an account grid and moves the grid to what is searched. The bar holds
 * a label, a seven-character edit and an OK button, and it starts hidden. The watcher opens it
 * when a digit is typed on the grid. It closes when Escape is pressed or the edit loses focus.
 * readSearch() then checks the typed key, and locate() makes the found account the grid's current
 * row, resetting the grupo and nivel filters when that row is hidden.
 */
#include "findpanel.h"

#include <base/keyfilters.h>
#include <base/mensagem.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace ledger {

QFrame *findPanel(const char *name, const char *editName, const char *buttonName, QLineEdit *&edit,
                  QPushButton *&bt, QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Panel);
    auto *lay = new QHBoxLayout(panel);
    auto *label = new QLabel("Localizar Conta ou Cód Red:", panel);
    edit = new QLineEdit(panel);
    edit->setObjectName(editName);
    edit->setMaxLength(7);
    // The validator is given the set "0-9.,", and the edit takes at most seven characters.
    edit->setValidator(new base::CharsetValidator("0-9.,", edit));
    label->setBuddy(edit);
    bt = new QPushButton("OK", panel);
    bt->setObjectName(buttonName);
    bt->setToolTip("Localizar");
    // With autoDefault off, the button does not become the default button when focused, so Return
    // in the edit is not taken by it.
    bt->setAutoDefault(false);
    lay->addWidget(label);
    lay->addWidget(edit);
    lay->addWidget(bt);
    panel->hide();
    // "," is taken as the code's separator.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &t) {
        // textEdited fires only for user edits, so the setText below does not re-enter this
        // lambda. Swapping ',' for '.' keeps the length, so the saved cursor position stays valid
        // after setText has moved the cursor to the end.
        if (t.contains(',')) {
            const int pos = edit->cursorPosition();
            edit->setText(QString(t).replace(',', '.'));
            edit->setCursorPosition(pos);
        }
    });
    return panel;
}

namespace {

// Event filter on both the grid and the search edit. It is parented to the panel, so it is deleted
// with the panel.
class FindPanelWatcher : public QObject
{
public:
    FindPanelWatcher(QTableView *grid, QFrame *panel, QLineEdit *edit,
                     std::function<bool()> canOpen)
        : QObject(panel), m_grid(grid), m_panel(panel), m_edit(edit), m_canOpen(std::move(canOpen))
    {
        grid->installEventFilter(this);
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(event);
            const QString t = k->text();
            // Only a single digit with no modifier counts, so keypad digits, which carry
            // Qt::KeypadModifier, do not open the panel.
            const bool digit = t.size() == 1 && t[0].isDigit() && k->modifiers() == Qt::NoModifier;
            // The digit is consumed here, so the grid does not act on it, and it becomes the
            // edit's first character. canOpen() lets the caller refuse to open the panel.
            if (watched == m_grid && digit && m_canOpen()) {
                showFindPanel(m_panel, m_edit, t);
                return true;
            }
            // Moving focus back to the grid makes the edit lose focus, and the FocusOut branch
            // below then hides the panel.
            if (watched == m_edit && k->key() == Qt::Key_Escape) {
                m_grid->setFocus();
                return true;
            }
        }
        if (event->type() == QEvent::FocusOut && watched == m_edit) {
            // A message box about the search takes the focus for a moment; the panel stays.
            QWidget *modal = QApplication::activeModalWidget();
            // The panel hides when no modal is up or when the modal is the panel's own window. It
            // stays visible while some other modal widget is active.
            if (!modal || modal == m_panel->window())
                m_panel->hide();
        }
        // Returning false passes every event on, including the FocusOut handled above.
        return false;
    }

private:
    QTableView *m_grid;
    QFrame *m_panel;
    QLineEdit *m_edit;
    std::function<bool()> m_canOpen;
};

} // namespace

void watchFindPanel(QTableView *grid, QFrame *panel, QLineEdit *edit, std::function<bool()> canOpen)
{
    // Nothing is returned. The watcher lives until the panel is destroyed.
    new FindPanelWatcher(grid, panel, edit, std::move(canOpen));
}

void showFindPanel(QFrame *panel, QLineEdit *edit, const QString &start)
{
    panel->show();
    edit->setText(start);
    edit->setFocus();
    // The cursor goes after the seeded digit, so the next keystroke appends to it.
    edit->setCursorPosition(int(start.size()));
}

// On an empty key the edit is cleared. On an invalid key its text is selected, so retyping
// replaces it. Both cases report through base::Mensagem and return nullopt, and the caller must
// then stop.
std::optional<SearchKey> readSearch(QLineEdit *edit)
{
    const SearchKey key = parseSearch(edit->text());
    if (key.kind == SearchKey::Kind::Empty) {
        base::Mensagem(searchEmptyText(), 0);
        edit->clear();
        edit->setFocus();
        return std::nullopt;
    }
    if (key.kind == SearchKey::Kind::Invalid) {
        base::Mensagem(searchInvalidText(key.code), 0);
        edit->setFocus();
        edit->selectAll();
        return std::nullopt;
    }
    return key;
}

void locate(QTableView *grid, QComboBox *grupo, QComboBox *nivel, const SearchKey &key,
            const QString &found, const std::function<void()> &reapply)
{
    grid->setFocus();
    // An empty `found` means the account was not found. The message names key.code for an account
    // search and key.number otherwise.
    if (found.isEmpty()) {
        base::Mensagem(key.kind == SearchKey::Kind::Account ? accountNotFoundText(key.code)
                                                            : reducedNotFoundText(key.number),
                       0);
        return;
    }
    // Linear scan of column 0, compared case-insensitively with `found`. It returns -1 when no row
    // matches.
    const auto rowOf = [&] {
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (grid->model()->index(r, 0).data().toString().compare(found, Qt::CaseInsensitive) ==
                0)
                return r;
        return -1;
    };
    int at = rowOf();
    if (at < 0) {
        // Hidden by the view: back to every account and every level.
        const QSignalBlocker g(grupo), n(nivel);
        grupo->setCurrentIndex(0);
        nivel->setCurrentIndex(0);
        reapply();
        at = rowOf();
    }
    // If the row is still missing after the reset, the current row stays as it was and no message
    // is shown.
    if (at >= 0)
        grid->setCurrentIndex(grid->model()->index(at, 0));
    grid->setFocus();
}

} // namespace ledger
