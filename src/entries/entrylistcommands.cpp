/*
 * Carries out the main window's commands on the list of entries. It owns the grid's header, a
 * popup for the OK column and a small find panel floated over the grid, and it turns actions,
 * header clicks and keys into work on the data module's tbFin table. The object works in stages:
 * the constructor wires signals, attach supplies the data module, builds the table model and
 * installs the colouring delegate, and until then every entry action is ignored. Editing runs
 * through one TFormFinEdit made on first use. Sorting and finding share sortBy, which keeps the
 * current row and marks the header section of the order. The "Só o período" box narrows tbFin to
 * the session's period through the stored user setting.
 */
#include "entrylistcommands.h"

#include "UFinEdit.h"
#include "UFinRepetir.h"
#include "entrygrid.h"
#include "entrylist.h"
#include "historylist.h"
#include "lookups.h"
#include "period.h"
#include "periodfilter.h"
#include "repeat.h"
#include "session.h"

#include <base/application.h>
#include <base/dates.h>
#include <base/error.h>
#include <base/format.h>
#include <base/keyfilters.h>
#include <base/mensagem.h>
#include <base/waitcursor.h>
#include <data/UDM.h>
#include <data/gridlink.h>
#include <data/tablemodel.h>

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTableView>

namespace entries {

// The grid's titles: the column of the active order marked with the dialog colour.
class EntryListHeader : public QHeaderView
{
public:
    // Clickable sections are what emit sectionClicked for DBGridFinTitleClick; Qt's own
    // highlighting is off because m_marked shows the section of the current order.
    explicit EntryListHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
    {
        setSectionsClickable(true);
        setHighlightSections(false);
    }
    // Repaints at once, since the mark exists only in paintSection; -1, the starting value, marks
    // no section.
    void setMarked(int s)
    {
        m_marked = s;
        viewport()->update();
    }
    int marked() const { return m_marked; }

protected:
    // Draws every section itself, without the base painter: the marked section's fill, a one-pixel
    // border, sections 0, 1 and 4 in a fixed colour, and the title 3 pixels in, centred for 0 to
    // 3, right-aligned for 4 and left-aligned after that.
    void paintSection(QPainter *p, const QRect &rect, int section) const override
    {
        p->save();
        p->fillRect(rect, section == m_marked ? QColor("#D9EAD9") : palette().button().color());
        p->setPen(palette().mid().color());
        p->drawRect(rect.adjusted(0, 0, -1, -1));
        static const QList<int> navy = {0, 1, 4};
        p->setPen(navy.contains(section) ? QColor("#000080") : palette().buttonText().color());
        const Qt::Alignment a = section <= 3   ? Qt::AlignCenter
                                : section == 4 ? Qt::AlignRight | Qt::AlignVCenter
                                               : Qt::AlignLeft | Qt::AlignVCenter;
        p->drawText(rect.adjusted(3, 0, -3, 0), int(a),
                    model()->headerData(section, Qt::Horizontal).toString());
        p->restore();
    }

private:
    int m_marked = -1;
};

EntryListCommands::EntryListCommands(QTableView *grid, const EntryListActions &actions,
                                     EntryListHost host)
    : m_grid(grid), m_actions(actions), m_host(std::move(host))
{
    // The filter gives the grid its Enter, Insert, Delete and digit keys; see eventFilter.
    m_grid->installEventFilter(this);
    m_header = new EntryListHeader(m_grid);
    m_grid->setHorizontalHeader(m_header);
    m_popupOk = new QMenu(m_host.window);
    m_popupOk->setObjectName("PopupOk");
    m_popupOk->addAction(m_actions.ActionMarcarTodosOk);
    // Each click runs inside base::guarded, as every action connected below does.
    connect(m_header, &QHeaderView::sectionClicked, this,
            [this](int s) { base::guarded([this, s] { DBGridFinTitleClick(s); }); });
    // A double-click goes through the edit action, so it takes the same path as Enter.
    connect(m_grid, &QAbstractItemView::doubleClicked, m_actions.ActionEditarFin,
            &QAction::trigger);
    createFindPanel();
    connectActions();
}

EntryListCommands::~EntryListCommands()
{
    // The editor is parented to the host window and its history source captures this, so it is
    // deleted here rather than left to outlive the commands.
    closeEditor();
}

void EntryListCommands::createFindPanel()
{
    // A child of the grid's parent, placed once over the middle of the grid as it stands at this
    // moment; e.g. a grid at x 10 that is 600 wide puts the panel at x 200, that is 10 + (600 -
    // 220) / 2.
    m_findPanel = new QFrame(m_grid->parentWidget());
    m_findPanel->setObjectName("PanelFindFin");
    m_findPanel->setFrameShape(QFrame::Box);
    m_findPanel->setStyleSheet("QFrame#PanelFindFin { background: #D9EAD9; }");
    const QRect g = m_grid->geometry();
    m_findPanel->setGeometry(g.x() + (g.width() - 220) / 2, g.y() + (g.height() - 64) / 2, 220, 64);
    auto *title = new QLabel("Localizar Código ou Data", m_findPanel);
    title->setGeometry(8, 4, 204, 18);
    m_editFind = new QLineEdit(m_findPanel);
    m_editFind->setObjectName("EditFindFin");
    // Ten characters of digits and slashes are all that a code or a typed date may use here.
    m_editFind->setMaxLength(10);
    m_editFind->setValidator(new base::CharsetValidator("0-9/", m_editFind));
    m_editFind->setGeometry(8, 28, 120, 24);
    // eventFilter handles the field's Enter, Escape and loss of focus.
    m_editFind->installEventFilter(this);
    auto *go = new QPushButton("Localizar", m_findPanel);
    go->setObjectName("BtFindFin");
    go->setGeometry(134, 27, 78, 26);
    // No focus, so clicking the button does not take focus from the field, whose focus-out would
    // hide the panel.
    go->setFocusPolicy(Qt::NoFocus);
    connect(go, &QPushButton::clicked, this, [this] { base::guarded([this] { runFind(); }); });
    m_findPanel->hide();
}

void EntryListCommands::connectActions()
{
    // Every entry action runs inside base::guarded and does nothing until attach has set m_dm.
    const auto on = [this](QAction *a, void (EntryListCommands::*fn)()) {
        connect(a, &QAction::triggered, this, [this, fn] {
            base::guarded([this, fn] {
                if (m_dm) // before start-up has made the data module
                    (this->*fn)();
            });
        });
    };
    on(m_actions.ActionIncluirFin, &EntryListCommands::ActionIncluirFinExecute);
    on(m_actions.ActionEditarFin, &EntryListCommands::ActionEditarFinExecute);
    on(m_actions.ActionExcluirFin, &EntryListCommands::ActionExcluirFinExecute);
    on(m_actions.ActionReplicarFin, &EntryListCommands::ActionReplicarFinExecute);
    // The repeat action is optional and is connected only when it is given.
    if (m_actions.ActionRepetirFin)
        on(m_actions.ActionRepetirFin, &EntryListCommands::ActionRepetirFinExecute);
    on(m_actions.ActionMarcarTodosOk, &EntryListCommands::ActionMarcarTodosOkExecute);
    // Showing the panel touches no table, so the find action is connected without the m_dm check.
    connect(m_actions.ActionLocalizarFin, &QAction::triggered, this,
            [this] { base::guarded([this] { ActionLocalizarFinExecute(); }); });
}

void EntryListCommands::attach(data::TDM &dm, accounts::TFormCtaView *ctaView,
                               accounts::TFormHstoView *hstoView)
{
    m_dm = &dm;
    m_ctaView = ctaView;
    m_hstoView = hstoView;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    // Each column names its tbFin field, its title, its alignment and an optional formatter;
    // Codigo and Valor print empty for a null value, and Valor is read as centavos.
    std::vector<data::TableModel::Column> cols = {
        {"Codigo", "Código", Qt::AlignCenter,
         [](const QVariant &v) {
             return v.isNull() ? QString() : base::formatNumber(v.toLongLong(), "000000");
         }},
        {"Data", "Data", Qt::AlignCenter,
         [](const QVariant &v) {
             return base::formatDate(v.toDate());
         }},
        {"CtaDeb", "Dest", right, {}},
        {"CtaCred", "Orig", right, {}},
        {"Valor", "Valor ", right,
         [](const QVariant &v) {
             return v.isNull() ? QString()
                               : base::formatMoney(base::Money::fromCentavos(v.toLongLong()));
         }},
        {"Hsto", "Histórico", left, {}},
        {"NumDoc", "Num Doc", left, {}},
        {"Confirmado", "OK", left,
         [](const QVariant &v) {
             return v.toBool() ? "Ok" : "--";
         }},
    };
    m_model = std::make_unique<data::TableModel>(&dm.tbFin(), std::move(cols));
    m_grid->setModel(m_model.get());
    // The field positions are looked up once, so the delegate's callback reads each row's accounts
    // by index without searching by name for every cell.
    const int deb = dm.tbFin().def().indexOf("CtaDeb");
    const int cred = dm.tbFin().def().indexOf("CtaCred");
    m_grid->setItemDelegate(new EntryGridDelegate(m_grid, [this, deb, cred](int row) {
        const data::Record &r = m_model->record(row);
        return std::pair(r.values.value(deb).toLongLong(), r.values.value(cred).toLongLong());
    }));
    // Widths are set after setModel, when the columns exist.
    setEntryGridColumns(m_grid);
    m_link = new data::GridTableLink(m_grid, &dm.tbFin(), [] { return true; });
}

TFormFinEdit *EntryListCommands::finEdit()
{
    Session *session = m_host.session();
    // Made only once a session and the data module exist; until then this returns null and
    // openEditor cancels.
    if (!m_finEdit && session && m_dm) {
        m_finEdit = new TFormFinEdit(*m_dm, *session, m_ctaView, m_hstoView, m_host.window);
        // Read when the list is first opened: at sign-in it would cost a pass over the whole book.
        m_finEdit->setHistorySource([this] {
            QStringList items;
            base::guarded([&] { items = earlierHistories(m_dm->db(), m_dm->tbFin()); });
            return items;
        });
    }
    return m_finEdit;
}

void EntryListCommands::closeEditor()
{
    delete m_finEdit;
    // Cleared so the next call to finEdit builds a fresh dialog.
    m_finEdit = nullptr;
}

void EntryListCommands::hideFindPanel()
{
    m_findPanel->hide();
}

// ---------------------------------------------------------------- the entry commands

void EntryListCommands::openEditor(const QString &caption, bool enabled)
{
    // The caller has already put tbFin into append or edit; if no editor can be made, that pending
    // change is cancelled.
    TFormFinEdit *editor = finEdit();
    QUORVILA_SOFT_ASSERT(editor, m_dm->tbFin().cancel(); return );
    editor->setWindowTitle(caption);
    editor->setEditable(enabled);
    const bool saved = editor->exec() == QDialog::Accepted;
    // Whatever the dialog left unsaved is cancelled, so tbFin is back in Browse for the next
    // command.
    if (m_dm->tbFin().state() != data::Table::State::Browse)
        m_dm->tbFin().cancel();
    // Only an accepted dialog refreshes the host and checks the saved date against the period.
    if (saved) {
        m_host.entriesChanged();
        tellSavedOutsideThePeriod();
    }
    m_grid->setFocus();
}

// An entry saved with a date outside a list kept to the period is in the book but not listed:
// the list stays where it was and says why the entry is not there.
void EntryListCommands::tellSavedOutsideThePeriod()
{
    Session *session = m_host.session();
    if (!periodOnly() || !session)
        return;
    const data::Table &fin = m_dm->tbFin();
    // lastPosted is read for the saved date; an invalid date or one inside the period needs no
    // message.
    const QDate data = fin.lastPosted().values.value(fin.def().indexOf("Data")).toDate();
    if (!data.isValid() || inPeriod(session->period(), data))
        return;
    base::Mensagem("Lançamento gravado com a data " + base::formatDate(data) + ",\r\n" +
                       "fora do período de " +
                       base::formatDate(session->period().DtIni, "MMMM/yyyy") + ".\r\n\r\n" +
                       "Ele não aparece na lista enquanto\r\n" +
                       "\"Só o período\" estiver marcado.",
                   0);
}

void EntryListCommands::ActionIncluirFinExecute()
{
    m_host.showPage();
    // The new row is preset as confirmed before the editor opens on it.
    m_dm->tbFin().append();
    m_dm->tbFin().setValue("Confirmado", true);
    openEditor("Controle Financeiro - Incluir Novo Lançamento", true);
}

void EntryListCommands::ActionEditarFinExecute()
{
    m_host.showPage();
    data::Table *fin = &m_dm->tbFin();
    if (fin->isEmpty()) {
        base::Mensagem("Nenhum lançamento para Editar!", 0);
        return;
    }
    fin->edit();
    // An entry in a closed period still opens, read-only, with a caption that names the closing
    // date.
    const QDate fechado = fechadoAte(m_dm->tbUser());
    if (entryClosed(fin->asDate("Data"), fechado))
        openEditor("Lançamento não pode ser alterado. Período até " + base::formatDate(fechado) +
                       " fechado!",
                   false);
    else
        openEditor("Controle Financeiro - Editar/Alterar Lançamento", true);
}

void EntryListCommands::ActionExcluirFinExecute()
{
    m_host.showPage();
    data::Table *fin = &m_dm->tbFin();
    if (fin->isEmpty()) {
        base::Mensagem("Nenhum lançamento para Excluir!", 0);
        return;
    }
    const QDate data = fin->asDate("Data");
    const QDate fechado = fechadoAte(m_dm->tbUser());
    // The checks run in order: a closed period refuses outright, then a repetition with later
    // entries gets its own question, and only after that comes the plain yes-or-no question.
    if (entryClosed(data, fechado)) {
        base::Mensagem(
            closedDeleteText(data, fin->asString("Hsto"), fin->asMoney("Valor"), fechado), 0);
        return;
    }
    // True means the repetition question dealt with the entry, whether by deleting it or by
    // cancelling.
    if (removeRepeated(repeatMarkIn(fin->asString("Obs"))))
        return;
    if (base::Mensagem(deleteQuestionText(data, fin->asString("Hsto"), fin->asMoney("Valor")), 2) !=
        base::MsgButton::Yes)
        return;
    Session *session = m_host.session();
    QUORVILA_SOFT_ASSERT(session, return );
    {
        // The wait cursor lasts only for the removal; the block ends before the host is told.
        base::WaitCursor wait;
        session->balances().removeEntry();
    }
    m_host.entriesChanged();
}

void EntryListCommands::ActionReplicarFinExecute()
{
    m_host.showPage();
    data::Table *fin = &m_dm->tbFin();
    if (fin->isEmpty()) {
        base::Mensagem("Nenhum lançamento para Replicar!", 0);
        return;
    }
    // The values are read before append, which moves tbFin to the new row; the code and the date
    // are not copied.
    const qint64 deb = fin->asInt("CtaDeb");
    const qint64 cred = fin->asInt("CtaCred");
    const QVariant valor = fin->value("Valor");
    const QString hsto = fin->asString("Hsto");
    const QString numDoc = cleanNumDoc(fin->asString("NumDoc"));
    const QString obs = cleanObs(fin->asString("Obs"));
    fin->append();
    // Accounts of zero or below are left at the new row's defaults.
    if (deb > 0)
        fin->setValue("CtaDeb", deb);
    if (cred > 0)
        fin->setValue("CtaCred", cred);
    fin->setValue("Valor", valor);
    fin->setValue("Hsto", hsto);
    fin->setValue("NumDoc", numDoc);
    fin->setValue("Obs", obs);
    fin->setValue("Confirmado", true);
    openEditor("Controle Financeiro - Incluir Novo Lançamento", true);
}

// An entry of a repetition with later unconfirmed entries: the three-way question, and the
// deletion it asks for. False when the entry has no such later ones (the plain question follows).
bool EntryListCommands::removeRepeated(const QString &mark)
{
    if (mark.isEmpty())
        return false;
    data::Table *fin = &m_dm->tbFin();
    const QDate data = fin->asDate("Data");
    // taken holds the current entry and the later unconfirmed ones, so fewer than two means none
    // follow and the plain question applies.
    const std::vector<qint64> taken =
        laterRepeats(m_dm->db(), *fin, mark, fin->asInt("Codigo"), data);
    if (taken.size() < 2)
        return false;
    // E.g. four codes in taken give a later of 3, and the second button reads "(4)".
    const int later = int(taken.size()) - 1;
    const base::MsgButton answer = base::askThreeWay(
        repeatDeleteQuestionText(data, fin->asString("Hsto"), fin->asMoney("Valor"), mark, later),
        "Só &este", QString("Este e os &seguintes (%1)").arg(later + 1), "&Cancelar");
    // Any answer other than the first two buttons is a cancel, and it still returns true, so no
    // second question is asked.
    if (answer != base::MsgButton::Yes && answer != base::MsgButton::No)
        return true;
    Session *session = m_host.session();
    QUORVILA_SOFT_ASSERT(session, return true);
    {
        base::WaitCursor wait;
        // Yes removes only the current entry through the balances; No removes every code in taken.
        if (answer == base::MsgButton::Yes)
            session->balances().removeEntry();
        else
            removeEntries(m_dm->db(), *fin, taken);
    }
    m_host.entriesChanged();
    return true;
}

void EntryListCommands::ActionRepetirFinExecute()
{
    m_host.showPage();
    data::Table *fin = &m_dm->tbFin();
    if (fin->isEmpty()) {
        base::Mensagem("Nenhum lançamento para Repetir!", 0);
        return;
    }
    const QDate data = fin->asDate("Data");
    RepeatSource src;
    src.ctaDeb = fin->asInt("CtaDeb");
    src.ctaCred = fin->asInt("CtaCred");
    src.valor = fin->asMoney("Valor");
    // The history goes through historyTemplate with the entry's date before the dialog sees it.
    src.hsto = historyTemplate(fin->asString("Hsto"), data);
    src.numDoc = fin->asString("NumDoc");
    src.obs = fin->asString("Obs");
    TFormFinRepetir dialog(*m_dm, src, data, m_host.window);
    base::placeDialog(&dialog, m_host.window);
    // A rejected dialog, or one that created no entries, changes nothing, so there is no refresh
    // and no message.
    if (dialog.exec() != QDialog::Accepted || dialog.result().count == 0) {
        m_grid->setFocus();
        return;
    }
    // The list stays on the entry that was repeated; the new ones lie ahead of it.
    m_host.entriesChanged();
    const RepeatResult &r = dialog.result();
    base::Mensagem(repeatCreatedText(r.count, dialog.plannedDates().dates, r.mark), 0);
    m_grid->setFocus();
}

void EntryListCommands::ActionMarcarTodosOkExecute()
{
    m_host.showPage();
    // Refusing still ends with a message that nothing changed.
    if (base::Mensagem("Você tem certeza que deseja marcar todos\r\nos lançamentos como 'Ok. "
                       "Confirmado'?\r\n\r\nEsta operação não poderá ser desfeita.",
                       2) != base::MsgButton::Yes) {
        base::Mensagem("Nenhuma alteração foi realizada!", 0);
        return;
    }
    Session *session = m_host.session();
    QUORVILA_SOFT_ASSERT(session, return );
    markAllConfirmed(session->db(), m_dm->tbFin());
    // Refreshed so the grid shows the new flags.
    m_dm->tbFin().refresh();
    base::Mensagem("Alterações realizadas!\r\n\r\nTodos os lançamentos foram\r\nmarcados como 'Ok. "
                   "Confirmado'!",
                   0);
}

// ---------------------------------------------------------------- find and sort

void EntryListCommands::ActionLocalizarFinExecute(const QString &firstChar)
{
    m_host.showPage();
    // firstChar is the digit typed on the grid; the cursor goes after it so typing carries on in
    // the field.
    m_editFind->setText(firstChar);
    m_findPanel->show();
    m_findPanel->raise();
    m_editFind->setFocus();
    m_editFind->setCursorPosition(m_editFind->text().size());
}

void EntryListCommands::runFind()
{
    data::Table *fin = &m_dm->tbFin();
    const FindTarget target = parseFindText(m_editFind->text(), base::today().year());
    // A bad text keeps the panel open with the text selected, and the field is emptied first only
    // when it was blank.
    if (const auto *bad = std::get_if<FindInvalid>(&target)) {
        base::Mensagem(bad->message, 0);
        if (bad->clearField)
            m_editFind->clear();
        m_findPanel->show();
        m_editFind->setFocus();
        m_editFind->selectAll();
        return;
    }
    if (const auto *code = std::get_if<FindCode>(&target)) {
        // If the code's entry lies outside a list kept to the period, the list is widened first so
        // the key can be found.
        if (const auto day = entryDateAnywhere(m_dm->db(), *fin, code->code))
            leavePeriodFor(*day);
        const QString index = fin->indexName();
        // Controls are off while the index switches to the key order and back, so the grid does
        // not redraw at each step.
        fin->disableControls();
        fin->setIndexName({});
        const bool found = fin->findKey({code->code});
        const qint64 rowId = fin->current().rowId;
        // The old order comes back first and the cursor is then put back on the found row, since
        // changing the index may move it; the header mark is untouched.
        fin->setIndexName(index);
        if (found)
            fin->moveToRowId(rowId);
        fin->enableControls();
        m_findPanel->hide();
        // A missing code only produces a message; the list keeps its order.
        if (!found)
            base::Mensagem(
                "Código '" + base::formatNumber(code->code, "000000") + "' não encontrado!", 0);
        m_grid->setFocus();
        return;
    }
    const QDate date = std::get<FindDate>(target).date;
    m_findPanel->hide();
    // A date outside a list kept to the period widens the list before the search.
    leavePeriodFor(date);
    const QString index = fin->indexName();
    const int marked = m_header->marked();
    const qint64 before = fin->current().rowId;
    fin->disableControls();
    fin->setIndexName("IdxData");
    // Found: the list is in date order, with the date column marked.
    if (fin->findKey({date})) {
        sortBy("IdxData", 1);
    } else if (base::Mensagem("Data '" + base::formatDate(date) + "' não encontrada!" + "\r\n" +
                                  "Posicionar na data mais próxima?",
                              1) == base::MsgButton::Yes) {
        // Yes: date order, then the nearest entry.
        sortBy("IdxData", 1);
        fin->findNearest({date});
    } else {
        // No: the previous order, mark and row all come back, undoing the switch to IdxData.
        fin->setIndexName(index);
        m_header->setMarked(marked);
        fin->moveToRowId(before);
    }
    fin->enableControls();
    m_grid->setFocus();
}

void EntryListCommands::sortBy(const QString &indexName, int markedSection)
{
    data::Table *fin = &m_dm->tbFin();
    // The current row is remembered across the index change and found again in the new order; an
    // empty index name is the code order.
    const qint64 rowId = fin->current().rowId;
    if (fin->indexName() != indexName)
        fin->setIndexName(indexName);
    fin->moveToRowId(rowId);
    m_header->setMarked(markedSection);
}

void EntryListCommands::showEntry(qint64 codigo)
{
    data::Table *fin = &m_dm->tbFin();
    if (const auto day = entryDateAnywhere(m_dm->db(), *fin, codigo))
        leavePeriodFor(*day);
    fin->setIndexName({}); // the entry's code is the key
    fin->findKey({codigo});
    // The entry is then shown in date order, and sortBy keeps the cursor on it.
    sortBy("IdxData", 1);
}

void EntryListCommands::showNearest(const QDate &day)
{
    data::Table *fin = &m_dm->tbFin();
    fin->disableControls();
    // Always switches to date order before looking for the nearest entry, with controls off for
    // both steps.
    sortBy("IdxData", 1);
    fin->findNearest({day});
    fin->enableControls();
}

void EntryListCommands::DBGridFinTitleClick(int section)
{
    // Clicks before attach, or on an inactive table, do nothing.
    if (!m_dm || !m_dm->tbFin().isActive())
        return;
    switch (section) {
    case 0:
        sortBy({}, 0);
        break;
    case 1:
        sortBy("IdxData", 1);
        break;
    case 4:
        sortBy("IdxValor", 4);
        break;
    case 7:
        // The OK column opens the popup under its title instead of sorting; the other unlisted
        // sections have no order.
        m_popupOk->popup(m_grid->mapToGlobal(QPoint(m_grid->columnViewportPosition(7), 20)));
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- "Só o período"

void EntryListCommands::setPeriodBox(QCheckBox *box)
{
    m_periodBox = box;
    // Disabled until restorePeriodOnly has read the stored choice.
    m_periodBox->setEnabled(false);
    connect(m_periodBox, &QCheckBox::toggled, this,
            [this](bool on) { base::guarded([this, on] { periodBoxToggled(on); }); });
}

bool EntryListCommands::periodOnly() const
{
    return m_periodBox && m_periodBox->isChecked();
}

void EntryListCommands::restorePeriodOnly()
{
    Session *session = m_host.session();
    if (!m_periodBox || !m_dm || !session)
        return;
    const bool on = entries::periodOnly(m_dm->tbUser());
    {
        // Signals are blocked so that setting the stored value does not store it again through
        // periodBoxToggled; the filter is applied directly below.
        const QSignalBlocker quiet(m_periodBox);
        m_periodBox->setChecked(on);
    }
    m_periodBox->setEnabled(true);
    filterToPeriod(m_dm->tbFin(), on ? &session->period() : nullptr);
}

void EntryListCommands::signOut()
{
    // Only the box is disabled; tbFin's filter is left as it is.
    if (m_periodBox)
        m_periodBox->setEnabled(false);
}

void EntryListCommands::followPeriod()
{
    // Filters again to the session's current period, but only while the box is ticked.
    if (periodOnly())
        showPeriod(true);
}

// The choice is stored first: when that fails the box goes back and the list stays as it was.
void EntryListCommands::periodBoxToggled(bool on)
{
    if (!m_dm || !m_host.session())
        return;
    try {
        storePeriodOnly(m_dm->tbUser(), on);
    } catch (...) {
        // The failed write is cancelled, the box is put back without entering this handler again,
        // and the exception goes on to base::guarded.
        base::noThrow("periodBoxToggled: undoing", [this] { m_dm->tbUser().cancel(); });
        const QSignalBlocker quiet(m_periodBox);
        m_periodBox->setChecked(!on);
        throw;
    }
    showPeriod(on);
}

// The list of the period (or of every entry) on the entry that was current when it is listed,
// else on the first row of the order.
void EntryListCommands::showPeriod(bool on)
{
    Session *session = m_host.session();
    data::Table *fin = &m_dm->tbFin();
    const qint64 rowId = fin->current().rowId;
    fin->disableControls();
    // The guard turns controls back on even if filterToPeriod throws.
    const auto resume = qScopeGuard([fin] { fin->enableControls(); });
    filterToPeriod(*fin, on && session ? &session->period() : nullptr);
    // A rowId of 0 means there was no current row to return to.
    if (rowId != 0)
        fin->moveToRowId(rowId);
    // listChanged is optional in the host.
    if (m_host.listChanged)
        m_host.listChanged();
}

// The find panel or the search asked for a day (or an entry of that day) outside a list kept to
// the period: the list shows every entry again, the box unticked, so they can reach it.
void EntryListCommands::leavePeriodFor(const QDate &day)
{
    Session *session = m_host.session();
    if (!periodOnly() || !session || inPeriod(session->period(), day))
        return;
    // Unticking emits toggled, so periodBoxToggled stores the choice and shows every entry.
    m_periodBox->setChecked(false);
}

// ---------------------------------------------------------------- keys

bool EntryListCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editFind && event->type() == QEvent::FocusOut) {
        m_findPanel->hide();
        // Returns false so the field still gets its focus-out.
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *k = static_cast<QKeyEvent *>(event);
    if (watched == m_grid) {
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            m_actions.ActionEditarFin->trigger();
            return true;
        }
        // The grid's own keys for a new entry and for deleting the current one (with its
        // question); only here, so Delete in a text field never deletes an entry.
        const bool plain = !(k->modifiers() & ~Qt::KeypadModifier);
        // A keypad modifier alone still counts as plain, so the keypad's Ins and Del work; any
        // other modifier lets the key pass on.
        if (plain && k->key() == Qt::Key_Insert) {
            m_actions.ActionIncluirFin->trigger();
            return true;
        }
        if (plain && k->key() == Qt::Key_Delete) {
            m_actions.ActionExcluirFin->trigger();
            return true;
        }
        // A single digit opens the find panel with that digit already typed.
        if (k->text().size() == 1 && k->text()[0].isDigit()) {
            ActionLocalizarFinExecute(k->text());
            return true;
        }
    }
    if (watched == m_editFind) {
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter in the field runs the find inside base::guarded, as the button does.
            base::guarded([this] { runFind(); });
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            // Escape moves focus to the grid, and the field's focus-out then hides the panel.
            m_grid->setFocus();
            return true;
        }
    }
    return false;
}

} // namespace entries
