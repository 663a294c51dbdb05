/*
 * Shows information-base pages in one top-level window. showPage moves TbInfo to a page code, and
 * adjust reads the current row into the caption, title, text and the menu of related pages; adjust
 * also runs every time the window is activated. The search box builds a SearchIndex on the first
 * query, lists the hits, and opens the chosen one through PU0Click, the same path the related
 * pages use. One application-wide event filter handles the search keys and watches other modal
 * windows show and hide. For those it calls followModal later, which makes the viewer a transient
 * window of the modal and shows it again. Closing only hides the window.
 */
#include "UHelp.h"

#include "helpsearch.h"
#include "infocodes.h"
#include "infopages.h"
#include "pagecopy.h"
#include "pagedocument.h"

#include <base/application.h>
#include <base/helptag.h>
#include <base/windowplaces.h>
#include <data/UDM.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace help {

// The window as designed, before the placement by screen width.
static constexpr int kDesignWidth = 295;
static constexpr int kDesignHeight = 520;
static constexpr int kDesignTop = 5;

// The caption of a page of kind `tipo`; empty for a kind of its own.
static QString kindCaption(int tipo)
{
    switch (tipo) {
    case KindVerse:
        return "Texto Bíblico";
    case KindReflection:
        return "Reflexão";
    case KindArticle:
        return "Artigo";
    case KindHelp:
        return "Ajuda do Sistema";
    default:
        return {};
    }
}

// The role of a listed page's code; an item without it ("nothing found") opens nothing.
static constexpr int kCodeRole = Qt::UserRole;

// The outer layout must exist before the bars are built: buildSearchBar and buildBottomBar append
// to layout(). Top to bottom the window holds the search row, the list, the title panel, the text
// and the buttons.
TFormHelp::TFormHelp(data::TDM &dm) : QWidget(nullptr, Qt::Window), m_dm(dm)
{
    setObjectName("TFormHelp");
    setWindowTitle("Ajuda do Sistema");
    setMinimumSize(280, 425);
    setStyleSheet("QWidget#TFormHelp { background: #D9EAD9; }");
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(4);
    buildSearchBar();
    buildTopBar();
    outer->addWidget(PanelTitulo);

    DBRichEdit1 = new QTextEdit;
    DBRichEdit1->setObjectName("DBRichEdit1");
    DBRichEdit1->setReadOnly(true);
    // Selecting with the mouse (for a partial copy) without a keyboard caret: a read-only text
    // shows no caret, yet the keys still scroll it.
    DBRichEdit1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    DBRichEdit1->setCursorWidth(0);
    DBRichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DBRichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    DBRichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
    DBRichEdit1->setFocusPolicy(Qt::StrongFocus);
    // A list on show takes a third of the height, the page the rest.
    outer->addWidget(DBRichEdit1, 2);
    buildBottomBar();
    place();
    // Every modal screen of the program is seen here as it shows and hides.
    qApp->installEventFilter(this);
}

TFormHelp::~TFormHelp()
{
    // Stops qApp from sending events to a destroyed filter.
    qApp->removeEventFilter(this);
}

void TFormHelp::buildSearchBar()
{
    LabelBusca = new QLabel("&Procurar:");
    LabelBusca->setObjectName("LabelBusca");
    EditBusca = new QLineEdit;
    EditBusca->setObjectName("EditBusca");
    EditBusca->setPlaceholderText("palavras do título ou do texto");
    EditBusca->setToolTip("Procurar nas páginas da ajuda (Ctrl+F)");
    EditBusca->setClearButtonEnabled(true);
    LabelBusca->setBuddy(EditBusca);
    auto *row = new QHBoxLayout;
    row->addWidget(LabelBusca);
    row->addWidget(EditBusca, 1);
    // Relies on the constructor having set a QVBoxLayout before this call.
    auto *outer = static_cast<QVBoxLayout *>(layout());
    outer->addLayout(row);
    ListBusca = new QListWidget;
    ListBusca->setObjectName("ListBusca");
    ListBusca->setAccessibleName("Páginas encontradas");
    // A long title is cut at the list's edge; its hint shows it whole.
    ListBusca->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBusca->setTextElideMode(Qt::ElideRight);
    ListBusca->setVisible(false);
    outer->addWidget(ListBusca, 1);
    auto *find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        EditBusca->setFocus(Qt::ShortcutFocusReason);
        EditBusca->selectAll();
    });
    connect(EditBusca, &QLineEdit::textChanged, this,
            [this] { base::guarded([this] { EditBuscaChange(); }); });
    // Enter opens the current row; EditBuscaChange makes that the first hit after every change.
    connect(EditBusca, &QLineEdit::returnPressed, this,
            [this] { base::guarded([this] { ListBuscaOpen(ListBusca->currentItem()); }); });
    connect(ListBusca, &QListWidget::activated, this, [this](const QModelIndex &index) {
        base::guarded([this, index] { ListBuscaOpen(ListBusca->item(index.row())); });
    });
}

void TFormHelp::buildTopBar()
{
    PanelTitulo = new QWidget;
    PanelTitulo->setObjectName("PanelTitulo");
    PanelTitulo->setStyleSheet("QWidget#PanelTitulo { background: #ECF4EC; }");
    // Without this attribute a plain QWidget does not paint its style-sheet background.
    PanelTitulo->setAttribute(Qt::WA_StyledBackground);
    auto *l = new QHBoxLayout(PanelTitulo);
    l->setContentsMargins(6, 4, 6, 4);
    DBText1 = new QLabel;
    DBText1->setObjectName("DBText1");
    DBText1->setTextFormat(Qt::PlainText);
    // A long title is cut by the panel; its hint shows it whole.
    DBText1->setMinimumWidth(1);
    DBText1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QFont f = DBText1->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.15);
    DBText1->setFont(f);
    DBText1->setStyleSheet("color: #006000;");
    l->addWidget(DBText1, 1);
    BtMais = new QPushButton("Mais");
    BtMais->setObjectName("BtMais");
    BtMais->setEnabled(false);
    BtMais->setAutoDefault(false);
    l->addWidget(BtMais);
    Popup1 = new QMenu(this);
    Popup1->setObjectName("Popup1");
    // A fixed set of hidden actions. fillRelated gives each one a page code as its help tag and a
    // title; when triggered, the action reads its own tag.
    for (int i = 0; i < kMaxRelated; ++i) {
        PU[i] = Popup1->addAction(QString());
        PU[i]->setObjectName(QString("PU%1").arg(i));
        PU[i]->setVisible(false);
        connect(PU[i], &QAction::triggered, this,
                [this, i] { base::guarded([this, i] { PU0Click(base::helpTag(PU[i])); }); });
    }
    connect(BtMais, &QPushButton::clicked, this, [this] { BtMaisClick(); });
}

void TFormHelp::buildBottomBar()
{
    // With autoDefault off, Enter in the text or the search box presses none of these buttons.
    const auto button = [this](const char *name, const QString &caption, const QString &hint) {
        auto *b = new QPushButton(caption);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setAutoDefault(false);
        return b;
    };
    BtCopy = button("BtCopy", "Copiar", "Copiar o Texto para a Área de Transferência");
    BtSaveRTF = button("BtSaveRTF", "Salvar RTF", "Salvar o Texto em Arquivo RTF");
    BtFechar = button("BtFechar", "Fechar", QString());
    auto *l = new QHBoxLayout;
    l->addWidget(BtCopy);
    l->addWidget(BtSaveRTF);
    l->addStretch();
    l->addWidget(BtFechar);
    static_cast<QVBoxLayout *>(layout())->addLayout(l);
    connect(BtCopy, &QPushButton::clicked, this,
            [this] { base::guarded([this] { BtCopiarSalvarClick(false); }); });
    connect(BtSaveRTF, &QPushButton::clicked, this,
            [this] { base::guarded([this] { BtCopiarSalvarClick(true); }); });
    connect(BtFechar, &QPushButton::clicked, this, &QWidget::close);
}

// Beside the main window on the right: on small screens lower and shorter, so that it clears the
// main window's menu bar and the task bar.
void TFormHelp::place()
{
    // Examples: width 1920 gives left 800, top 5, height 520; width 1024 gives left 719; width 800
    // gives left 500, top 30, height 445. With no screen a width of 1280 is assumed.
    const QScreen *screen = QApplication::primaryScreen();
    const int sw = screen ? screen->geometry().width() : 1280;
    int left = 800, top = kDesignTop, height = kDesignHeight;
    if (sw <= 800) {
        top += 25;
        height -= 75;
        left = sw - 300;
    } else if (sw <= 1024) {
        left = sw - 305;
    }
    resize(kDesignWidth, height);
    move(left, top);
    base::rememberPlace(this, objectName());
}

void TFormHelp::showPage(int code)
{
    data::Table *info = &m_dm.tbInfo();
    // Returns without showing the window.
    if (!info->isActive() || info->isEmpty())
        return;
    info->locate("Codigo", qlonglong(code));
    adjust();
    // It is reopened over a modal only when it is already visible; a hidden viewer gets its
    // transient parent here and is shown by the show() below.
    followModal(isVisible());
    // A minimized window is restored before being raised.
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void TFormHelp::adjust()
{
    data::Table *info = &m_dm.tbInfo();
    if (!info->isActive() || info->isEmpty())
        return;
    const QString caption = kindCaption(int(info->asInt("Tipo")));
    if (!caption.isEmpty()) // any other kind keeps the caption of the page before
        setWindowTitle(caption);
    fillRelated(info->asString("TopicosRel"));
    const qint64 code = info->asInt("Codigo");
    const QString title = info->asString("Titulo");
    // The text is set again only for a new page, so adjusting the same page again (as at each
    // activation) keeps the reader's selection and scroll position.
    if (code != m_loadedCode) {
        DBText1->setText(title);
        DBRichEdit1->setHtml(info->asString("Texto"));
        m_loadedCode = code;
    }
    // The hint is set every time, since the label may cut the title.
    DBText1->setToolTip(title);
    // The first page shown is remembered as it is; another page starts at its top.
    if (!m_scrolledCode) {
        m_scrolledCode = code;
    } else if (*m_scrolledCode != code) {
        DBRichEdit1->verticalScrollBar()->setValue(0);
        m_scrolledCode = code;
    }
    DBRichEdit1->setFocus();
}

void TFormHelp::fillRelated(const QString &topicosRel)
{
    // Every menu entry is hidden first, so a page with fewer related pages shows no leftovers from
    // the page before.
    BtMais->setEnabled(false);
    for (QAction *a : PU)
        a->setVisible(false);
    const QList<int> codes = relatedCodes(topicosRel.trimmed());
    if (codes.isEmpty())
        return;
    int n = 0;
    for (const auto &[codigo, titulo] :
         pageTitles(m_dm.infoDb(), m_dm.tbInfo(), codes, kMaxRelated)) {
        base::setHelpTag(PU[n], int(codigo));
        // A single '&' would turn into a menu shortcut and vanish from the title; doubling it
        // shows it as written.
        PU[n]->setText(QString(titulo).replace('&', "&&"));
        PU[n]->setVisible(true);
        ++n;
    }
    // The button is enabled only when at least one related page was found.
    BtMais->setEnabled(n > 0);
}

void TFormHelp::BtMaisClick()
{
    // Under the button, in screen coordinates from the window's frame.
    const QPoint at(pos().x() + PanelTitulo->x() + BtMais->x() + 11,
                    pos().y() + PanelTitulo->y() + BtMais->y() + 51);
    Popup1->popup(at);
}

void TFormHelp::PU0Click(qint64 code)
{
    data::Table *info = &m_dm.tbInfo();
    info->disableControls();
    info->locate("Codigo", code);
    adjust();
    info->enableControls();
    // Also scrolls to the top when the same page is chosen again, where adjust leaves the scroll
    // as it is.
    DBRichEdit1->verticalScrollBar()->setValue(0);
}

void TFormHelp::BtCopiarSalvarClick(bool save)
{
    // Takes the title and text from the widgets as shown, with the motto added in the copy or
    // file.
    const PageText page{DBText1->text(), DBRichEdit1->toHtml()};
    if (save)
        savePage(page, MottoLetter::With, "Quorvila.RTF", this);
    else
        copyPage(page, MottoLetter::With, this);
    DBRichEdit1->setFocus();
}

const SearchIndex *TFormHelp::searchIndex()
{
    // Built once and reused by every later search.
    if (m_searchIndex)
        return m_searchIndex.get();
    data::Table &info = m_dm.tbInfo();
    // Returns null without caching, so a search after TbInfo opens builds the index then.
    if (!info.isActive())
        return nullptr;
    QList<SearchPage> pages;
    for (const InfoPage &p : searchablePages(m_dm.infoDb(), info))
        pages.append({p.codigo, p.tipo, p.titulo, plainText(p.texto)});
    m_searchIndex = std::make_unique<SearchIndex>(pages);
    return m_searchIndex.get();
}

void TFormHelp::EditBuscaChange()
{
    ListBusca->clear();
    const QString query = EditBusca->text();
    // The list shows only when the query holds words; a box with only spaces hides it, like an
    // empty one.
    ListBusca->setVisible(!searchWords(query).isEmpty());
    if (!ListBusca->isVisible())
        return;
    const SearchIndex *index = searchIndex();
    // With no index (TbInfo closed) no hits are found, and the "nothing found" row is shown.
    const QList<SearchHit> hits = index ? index->find(query) : QList<SearchHit>();
    for (const SearchHit &hit : hits) {
        auto *item = new QListWidgetItem(hit.title, ListBusca);
        item->setData(kCodeRole, hit.code);
        const QString kind = kindCaption(hit.kind);
        item->setToolTip(kind.isEmpty() ? hit.title : kind + ": " + hit.title);
    }
    if (hits.isEmpty()) {
        auto *none = new QListWidgetItem("Nenhuma página encontrada.", ListBusca);
        // With no flags and no code, this row cannot be selected, and ListBuscaOpen ignores it.
        none->setFlags(Qt::NoItemFlags);
    } else {
        ListBusca->setCurrentRow(0);
    }
}

void TFormHelp::ListBuscaOpen(const QListWidgetItem *item)
{
    if (!item || !item->data(kCodeRole).isValid())
        return;
    if (m_dm.tbInfo().isActive())
        PU0Click(item->data(kCodeRole).toLongLong());
}

bool TFormHelp::searchKey(QObject *watched, QEvent *event)
{
    // The filter sees every event in the application; only key presses on the box or the list are
    // handled here.
    if (event->type() != QEvent::KeyPress || (watched != EditBusca && watched != ListBusca))
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Keys with any modifier other than the keypad's (Shift+Down, Ctrl+Up) keep their normal
    // behaviour.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    // Esc in an already empty box falls through and keeps its usual effect.
    if (watched == EditBusca && key->key() == Qt::Key_Escape && !EditBusca->text().isEmpty()) {
        EditBusca->clear();
        return true;
    }
    if (watched == EditBusca && key->key() == Qt::Key_Down && ListBusca->isVisible()) {
        ListBusca->setFocus(Qt::TabFocusReason);
        if (ListBusca->currentRow() < 0)
            ListBusca->setCurrentRow(0);
        return true;
    }
    // Also applies when the list has no current row (-1).
    if (watched == ListBusca && key->key() == Qt::Key_Up && ListBusca->currentRow() <= 0) {
        EditBusca->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

bool TFormHelp::event(QEvent *e)
{
    // TbInfo's current row may have moved while the window was inactive, so the page is read
    // again.
    if (e->type() == QEvent::WindowActivate)
        base::guarded([this] { adjust(); });
    return QWidget::event(e);
}

void TFormHelp::closeEvent(QCloseEvent *e)
{
    // Kept for the run: closing only hides the window.
    e->accept();
    hide();
}

bool TFormHelp::ownsWindow(const QWidget *w) const
{
    // Walks up the parent chain, so the viewer itself and any dialog parented to it count as its
    // own.
    for (const QWidget *p = w; p; p = p->parentWidget())
        if (p == this)
            return true;
    return false;
}

bool TFormHelp::eventFilter(QObject *watched, QEvent *event)
{
    // Handled first: a key consumed here goes no further.
    if (searchKey(watched, event))
        return true;
    if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    // Only modal top-level windows that do not belong to the viewer are followed.
    if (!w || !w->isWindow() || !w->isModal() || ownsWindow(w))
        return false;
    // After the modal screen is on screen (and, when it hides, gone from Qt's list of modal
    // windows), so that the viewer ends up above it and outside its blocking.
    const bool reopen = event->type() == QEvent::Show;
    QTimer::singleShot(0, this, [this, reopen] {
        // A hidden viewer does not follow; showPage makes it follow when it shows it.
        if (isVisible())
            followModal(reopen);
    });
    return false;
}

void TFormHelp::followModal(bool reopen)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && ownsWindow(modal))
        return; // the viewer's own dialogs (save, messages) stay above it
    // Forces the native window to exist, so windowHandle() below is not null.
    winId();    // the window handle exists from here on
    QWindow *wanted = modal ? modal->windowHandle() : nullptr;
    QWindow *self = windowHandle();
    // Nothing changes when the transient parent is already right, so repeated show events do not
    // make the window flicker.
    if (self->transientParent() == wanted)
        return;
    // With no modal running, wanted is null and the viewer stops being a transient window.
    self->setTransientParent(wanted);
    if (!reopen || !wanted || !isVisible())
        return;
    // Shown again as a window of the modal screen, it is outside the screen's blocking.
    const QRect g = geometry();
    hide();
    show();
    setGeometry(g);
    raise();
}

} // namespace help
