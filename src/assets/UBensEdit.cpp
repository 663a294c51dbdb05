/*
 * Edits one asset record of TbBens in a modal dialog, together with a list of value changes held
 * in m_changes. run fills the fields from the table's current record and, for an asset being
 * edited, reads its stored changes. Changes are added or altered through the change editor dialog.
 * ChangesModel shows them by reading m_changes by reference, so every change to that vector is
 * followed by a reload. The category, date and value fields are checked as focus leaves them.
 * BtOkClick checks the whole asset with checkAsset, writes the fields to the table and calls
 * saveAsset with the pending changes. Any other close cancels the table's insert or edit.
 */
#include "UBensEdit.h"

#include "UBensCatView.h"
#include "UBensVlrEdit.h"
#include "assetfields.h"
#include "assetstore.h"

#include <accounts/gridsetup.h>
#include <accounts/listbuttons.h>
#include <accounts/mnemonicbutton.h>
#include <base/application.h>
#include <base/dates.h>
#include <base/format.h>
#include <base/keyfilters.h>
#include <base/mensagem.h>
#include <data/UDM.h>

#include <QAbstractTableModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace assets {

// The pending changes as the list shows them: Motivo, Data, Valor.
class ChangesModel : public QAbstractTableModel
{
public:
    // Keeps a reference to the dialog's vector rather than a copy. Views therefore show whatever
    // the vector holds at the last reload, and the model must not outlive the vector.
    explicit ChangesModel(const std::vector<ValueChange> &rows, QObject *parent)
        : QAbstractTableModel(parent), m_rows(rows)
    {
    }
    // An empty reset is enough, because the data lives in the referenced vector. The model gets no
    // other notice of changes, so views re-read row count and cells only after this call.
    void reload()
    {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex & = {}) const override { return int(m_rows.size()); }
    int columnCount(const QModelIndex & = {}) const override { return 3; }
    QVariant data(const QModelIndex &i, int role) const override
    {
        const ValueChange &c = m_rows[size_t(i.row())];
        if (role == Qt::DisplayRole)
            return i.column() == 0   ? kindText(c.tipoVlr)
                   : i.column() == 1 ? base::formatDate(c.data)
                                     : valorText(c.valor);
        if (role == Qt::TextAlignmentRole)
            return int(i.column() == 0   ? Qt::AlignLeft
                       : i.column() == 1 ? Qt::AlignHCenter
                                         : Qt::AlignRight);
        // UserRole is true for kind 0 rows. The delegate uses it to choose the colour pair.
        if (role == Qt::UserRole)
            return c.tipoVlr == 0;
        return {};
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        return s == 0 ? "Motivo" : s == 1 ? "Data" : "Valor";
    }

private:
    const std::vector<ValueChange> &m_rows;
};

// Valorizations in blue on light blue, the others in dark red on pink; the selected row of the
// focused list white on the row's own dark colour.
class ChangesDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *p, const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        const bool up = i.data(Qt::UserRole).toBool();
        const QColor dark = up ? QColor(0x00, 0x00, 0x80) : QColor(0x80, 0x00, 0x00);
        QColor back = up ? QColor(0xDF, 0xED, 0xF9) : QColor(0xFF, 0xE6, 0xE6), fore = dark;
        // Selection colours apply only when the list itself has focus. An unfocused list paints
        // its selected row in the row's normal colours.
        if ((o.state & QStyle::State_Selected) && o.widget && o.widget->hasFocus()) {
            back = dark;
            fore = Qt::white;
        }
        // The cell is painted entirely here, so the style's own selection and focus drawing is
        // skipped. The model's alignment is combined with top alignment, and the text is inset 2
        // px at the sides and 3 px from the top.
        p->fillRect(o.rect, back);
        p->setPen(fore);
        const auto a = Qt::Alignment(i.data(Qt::TextAlignmentRole).toInt());
        p->drawText(o.rect.adjusted(2, 3, -2, 0), int(a | Qt::AlignTop), i.data().toString());
    }
};

TFormBensEdit::TFormBensEdit(data::TDM &dm, TFormBensCatView *catView, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_dm(dm),
      m_catView(catView), m_vlrEdit(new TFormBensVlrEdit(this)),
      m_leave(this, [this](QWidget *f) { return leaveField(f); })
{
    setObjectName("TFormBensEdit");
    EditDescr = new QLineEdit;
    EditDescr->setObjectName("EditDescr");
    EditDescr->setMaxLength(50);
    EditDescr->setMinimumWidth(330);
    LabelCodigo = new QLabel;
    LabelCodigo->setObjectName("LabelCodigo");
    LabelCodigo->setStyleSheet("color: #006000; font-weight: bold;");
    EditObs = new QLineEdit;
    EditObs->setObjectName("EditObs");
    EditObs->setMaxLength(255);
    EditCat = makeCatEdit("EditCat", false);
    EditCat->setMaximumWidth(40);
    BtViewCat = new QPushButton("...");
    BtViewCat->setObjectName("BtViewCat");
    BtViewCat->setAccessibleName("Ver Categorias");
    BtViewCat->setFocusPolicy(Qt::NoFocus);
    BtViewCat->setFixedWidth(26);
    LbCat = new QLabel;
    LbCat->setObjectName("LbCat");
    LbCat->setTextFormat(Qt::PlainText);
    EditDt = makeDateEdit("EditDt");
    EditValor = makeValorEdit("EditValor");
    EditValor->setMaximumWidth(140);

    auto *g = new QGridLayout;
    g->addWidget(caption("&Nome/Descrição do Bem", EditDescr), 0, 0);
    g->addWidget(new QLabel("Código"), 0, 3);
    g->addWidget(EditDescr, 1, 0, 1, 3);
    g->addWidget(LabelCodigo, 1, 3);
    g->addWidget(caption("Descrição De&talhada", EditObs), 2, 0);
    g->addWidget(EditObs, 3, 0, 1, 4);
    g->addWidget(caption("Categ&oria", EditCat), 4, 0);
    g->addWidget(caption("&Data Aquisição", EditDt), 4, 2);
    g->addWidget(caption("&Valor de Aquisição", EditValor), 4, 3);
    auto *cat = new QHBoxLayout;
    cat->addWidget(EditCat);
    cat->addWidget(BtViewCat);
    cat->addWidget(LbCat, 1);
    g->addLayout(cat, 5, 0, 1, 2);
    g->addWidget(EditDt, 5, 2);
    g->addWidget(EditValor, 5, 3);

    auto *box = new QGroupBox("Atualizações do Valor do Bem");
    // The model gets m_changes itself. Run, delete and edit all replace or change that vector in
    // place, and then call showChanges to reload.
    m_model = new ChangesModel(m_changes, this);
    DBGrid1 = new QTableView;
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setModel(m_model);
    accounts::setUpReadOnlyGrid(DBGrid1);
    DBGrid1->setItemDelegate(new ChangesDelegate(DBGrid1));
    DBGrid1->setColumnWidth(0, 130);
    DBGrid1->setColumnWidth(1, 90);
    DBGrid1->setMinimumHeight(120);
    BtNovo = new QPushButton("&Incluir");
    BtNovo->setObjectName("BtNovo");
    BtEditar = new QPushButton("&Editar");
    BtEditar->setObjectName("BtEditar");
    BtExcluir = new QPushButton("E&xcluir");
    BtExcluir->setObjectName("BtExcluir");
    auto *boxButtons = new QVBoxLayout;
    for (QPushButton *b : {BtNovo, BtEditar, BtExcluir})
        boxButtons->addWidget(b);
    boxButtons->addStretch();
    LabelValorTotal = new QLabel;
    LabelValorTotal->setObjectName("LabelValorTotal");
    LabelValorTotal->setStyleSheet("font-weight: bold;");
    auto *total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(new QLabel("Valor do Bem:"));
    total->addWidget(LabelValorTotal);
    auto *boxRow = new QHBoxLayout;
    boxRow->addWidget(DBGrid1, 1);
    boxRow->addLayout(boxButtons);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->addLayout(boxRow);
    boxLayout->addLayout(total);

    const accounts::EditorButtons b = accounts::makeEditorButtons(2022);
    BtOk = b.ok;
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(g);
    outer->addWidget(box);
    outer->addLayout(b.row);

    // Binds each button to a member function pointer, so a single helper serves all five buttons.
    // Every handler call is wrapped in base::guarded.
    const auto click = [this](QPushButton *button, void (TFormBensEdit::*fn)()) {
        connect(button, &QPushButton::clicked, this,
                [this, fn] { base::guarded([this, fn] { (this->*fn)(); }); });
    };
    click(BtNovo, &TFormBensEdit::BtNovoClick);
    click(BtEditar, &TFormBensEdit::BtEditarClick);
    click(BtExcluir, &TFormBensEdit::BtExcluirClick);
    click(BtOk, &TFormBensEdit::BtOkClick);
    click(BtViewCat, &TFormBensEdit::openCatView);
    connect(b.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid1, &QTableView::doubleClicked, this,
            [this] { base::guarded([this] { BtEditarClick(); }); });
    // Only category, date and value have leave checks. The description is checked when OK is
    // pressed, inside checkAsset.
    m_leave.watch({EditCat, EditDt, EditValor});
    m_leave.addWayOut(b.cancel);
    EditCat->installEventFilter(this);
    auto *nav = new base::FieldNavigator(this);
    nav->addException(DBGrid1);
}

TFormBensEdit::~TFormBensEdit() = default;

bool TFormBensEdit::run(const QString &title)
{
    data::Table *t = &m_dm.tbBens();
    setWindowTitle(title);
    // The save flag is reset on every run. Only BtOkClick sets it to 1, just before it accepts.
    BtOk->setProperty("Tag", 0);
    EditDescr->setText(t->asString("Descricao"));
    EditObs->setText(t->asString("Obs"));
    LabelCodigo->setText(base::formatNumber(t->asInt("Codigo"), "000000"));
    // Null columns show as empty text rather than 0. The date and value fields below are filled
    // the same way.
    EditCat->setText(t->isNull("CodCat") ? QString() : QString::number(t->asInt("CodCat")));
    EditDt->setText(t->isNull("DtAquisicao") ? QString()
                                             : base::formatDate(t->asDate("DtAquisicao")));
    EditValor->setText(t->isNull("VlrAquisicao") ? QString()
                                                 : valorText(t->asMoney("VlrAquisicao")));
    // A new asset (a replica too) starts without changes.
    m_changes = t->state() == data::Table::State::Edit
                    ? readChanges(Register::of(m_dm), t->asInt("Codigo"))
                    : std::vector<ValueChange>{};
    // Selects the first change, or nothing (-1) when the list is empty.
    showChanges(m_changes.empty() ? -1 : 0);
    // An empty field or an unknown code both leave LbCat blank here, without the message that
    // checkCategory gives.
    const std::optional<QString> name =
        EditCat->text().isEmpty() ? std::nullopt
                                  : categoryName(Register::of(m_dm), EditCat->text().toLongLong());
    LbCat->setText(name.value_or(QString()));
    m_leave.clearRefusal();
    AtualizarValorTotal();
    base::placeDialog(this, base::mainWindow());
    EditDescr->setFocus();
    // Only BtOkClick accepts, and it has already written and saved the asset. Any other close
    // cancels the table's insert or edit.
    if (exec() == QDialog::Accepted)
        return true;
    base::guarded([t] { t->cancel(); });
    m_changes.clear();
    return false;
}

void TFormBensEdit::showChanges(int current)
{
    // Reload comes before the selection, because the view's row count is stale until then. An
    // out-of-range current value, such as -1, leaves nothing selected.
    m_model->reload();
    if (current >= 0 && current < int(m_changes.size()))
        DBGrid1->selectRow(current);
}

void TFormBensEdit::AtualizarValorTotal()
{
    // Reads the value field's text as it stands now. It is therefore called again after every
    // change to that field or to the list of changes.
    VlrTotalBem = totalValue(valorOf(EditValor->text()), m_changes);
    LabelValorTotal->setText(valorText(VlrTotalBem));
}

bool TFormBensEdit::checkCategory()
{
    // The text is trimmed, so a field holding only blanks counts as no category. Text that is not
    // a number converts to 0 and is looked up as code 0.
    const QString text = EditCat->text().trimmed();
    const std::optional<QString> name =
        text.isEmpty() ? std::nullopt : categoryName(Register::of(m_dm), text.toLongLong());
    LbCat->setText(name.value_or(QString()));
    // An empty field passes this check. Whether an asset without a category is accepted is decided
    // at OK, through checkAsset.
    if (!name && !text.isEmpty()) {
        base::Mensagem(unknownCategoryText(), 0);
        return false;
    }
    return true;
}

bool TFormBensEdit::leaveField(QWidget *field)
{
    if (field == EditCat)
        return checkCategory();
    // Date and value checks return a message or nothing. Any other watched field has no check here
    // and always passes.
    std::optional<QString> p;
    if (field == EditDt)
        p = dateProblem(EditDt->text());
    else if (field == EditValor)
        p = valorProblem(EditValor->text(), "Valor de Aquisição");
    if (p) {
        base::Mensagem(*p, 0);
        return false;
    }
    // A valid value is rewritten in the standard money format and the total is refreshed. An empty
    // value stays empty instead of becoming zero.
    if (field == EditValor) {
        EditValor->setText(EditValor->text().isEmpty() ? QString()
                                                       : valorText(valorOf(EditValor->text())));
        AtualizarValorTotal();
    }
    return true;
}

void TFormBensEdit::openCatView()
{
    if (!m_catView)
        return;
    // The popup is a top-level dialog, so it is placed in screen coordinates: 3 px right of the
    // field's left edge and 23 px below its bottom edge.
    const QPoint at = EditCat->mapToGlobal(QPoint(3, EditCat->height() + 23));
    // The popup starts at the typed code, or at 0 when the text is empty or not a number. Closing
    // it without a choice leaves the field as it was.
    if (const auto cod = m_catView->pick(EditCat->text().toLongLong(), at))
        EditCat->setText(QString::number(*cod));
    // The category is checked again even when nothing was picked, so LbCat matches the field.
    // Focus then returns to the field through m_leave.
    checkCategory();
    m_leave.focus(EditCat);
}

bool TFormBensEdit::eventFilter(QObject *watched, QEvent *e)
{
    // F2 on the category field opens the popup. The key is consumed, so the field itself never
    // sees it.
    if (watched == EditCat && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(e)->key() == Qt::Key_F2) {
        base::guarded([this] { openCatView(); });
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void TFormBensEdit::BtNovoClick()
{
    ValueChange c;
    // New changes start as kind 0. The change editor may alter the kind.
    c.tipoVlr = 0;
    // New changes carry a negative number of their own until they are stored, so the list can
    // find them again after sorting.
    c.codigo = --m_newCode;
    // Only a confirmed edit adds the row. For example, the first new change gets code -1 and the
    // second -2, because m_newCode starts at 0 and is decremented before it is used.
    if (m_vlrEdit->editChange(c, "Incluir Atualização do Valor do Bem")) {
        m_changes.push_back(c);
        placeAfterEdit(c.codigo);
    }
    AtualizarValorTotal();
}

// Sorting can move the edited row, so it is found again by its code and selected at its new place.
// Unsaved rows carry negative codes that differ from each other, so this search finds the right
// one. If no row matches, the index equals the size and showChanges selects nothing.
void TFormBensEdit::placeAfterEdit(qint64 codigo)
{
    sortChanges(m_changes);
    const auto it = std::find_if(m_changes.begin(), m_changes.end(),
                                 [codigo](const ValueChange &x) { return x.codigo == codigo; });
    showChanges(int(it - m_changes.begin()));
}

// With no valid current cell, Edit and Delete act on row 0. The result is -1 only when the list is
// empty.
int TFormBensEdit::currentChange() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    if (i.isValid() && i.row() < int(m_changes.size()))
        return i.row();
    return m_changes.empty() ? -1 : 0;
}

void TFormBensEdit::BtEditarClick()
{
    const int row = currentChange();
    if (row < 0) {
        base::Mensagem("Nenhuma Atualização de\r\nValor do Bem para Editar!", 0);
        return;
    }
    // The editor works on a copy, so a cancelled edit leaves the stored row untouched.
    ValueChange c = m_changes[size_t(row)];
    if (m_vlrEdit->editChange(c, "Editar/Alterar Atualização de Valor")) {
        m_changes[size_t(row)] = c;
        placeAfterEdit(c.codigo);
    }
    AtualizarValorTotal();
}

void TFormBensEdit::BtExcluirClick()
{
    const int row = currentChange();
    if (row < 0) {
        base::Mensagem("Nenhuma Atualização de\r\nValor do Bem para Excluir!", 0);
        return;
    }
    if (base::Mensagem("Tem certeza que deseja excluir\r\nesta Atualização de Valor do Bem?", 2) !=
        base::MsgButton::Yes)
        return;
    // After deleting, the row that moved into the gap is selected, or the new last row. For
    // example, deleting row 2 of 3 rows selects min(2, 1) = 1. Deleting the only row gives -1, so
    // nothing is selected.
    m_changes.erase(m_changes.begin() + row);
    showChanges(std::min(row, int(m_changes.size()) - 1));
    AtualizarValorTotal();
}

// Moves focus to the asset field that a refusal names. For any other field, focus goes to the
// change list, first selecting the offending row when the refusal gives one.
void TFormBensEdit::focusRefusal(const Refusal &r)
{
    switch (r.field) {
    case Field::Descricao:
        m_leave.focus(EditDescr);
        break;
    case Field::CodCat:
        m_leave.focus(EditCat);
        break;
    case Field::DtAquisicao:
        m_leave.focus(EditDt);
        break;
    case Field::VlrAquisicao:
        m_leave.focus(EditValor);
        break;
    default:
        if (r.changeRow >= 0)
            DBGrid1->selectRow(r.changeRow);
        DBGrid1->setFocus();
        break;
    }
}

void TFormBensEdit::BtOkClick()
{
    // The focused field's leave check runs first. An invalid date or value still being typed
    // therefore stops OK before anything else happens.
    if (!m_leave.checkFocused(BtOk))
        return;
    // The total is recomputed, because the value field may never have been left and so never
    // refreshed it.
    AtualizarValorTotal();
    const QString cat = EditCat->text().trimmed();
    AssetFields a;
    a.descricao = EditDescr->text().trimmed();
    if (!cat.isEmpty())
        a.codCat = cat.toLongLong();
    a.dtAquisicao = dateOf(EditDt->text());
    a.vlrAquisicao = valorOf(EditValor->text());
    const Register reg = Register::of(m_dm);
    // exists is false both when no category was typed and when the typed code is unknown.
    const bool exists = a.codCat && categoryName(reg, *a.codCat).has_value();
    // A refusal carries the message to show and the field, or the change row, that focusRefusal
    // should bring into view.
    if (const auto r = checkAsset(a, exists, m_changes)) {
        base::Mensagem(r->message, 0);
        focusRefusal(*r);
        return;
    }
    data::Table *t = &m_dm.tbBens();
    t->setValue("Descricao", a.descricao);
    t->setValue("Obs", EditObs->text().trimmed());
    t->setValue("CodCat", *a.codCat);
    t->setValue("DtAquisicao", a.dtAquisicao);
    // The money value is stored as whole centavos.
    t->setValue("VlrAquisicao", a.vlrAquisicao.centavos());
    saveAsset(reg, m_changes);
    // The save flag and accept come only after saveAsset returns.
    BtOk->setProperty("Tag", 1);
    accept();
}

} // namespace assets
