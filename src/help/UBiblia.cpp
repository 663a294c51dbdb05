/*
 * Builds the Bible reader dialog: a tree of topics taken from bibleTopics() on the left, and on
 * the right the selected topic's page from the information base as a title and HTML text. The
 * constructor lays out the widgets and then calls createTree, which fills the tree and selects the
 * first topic. Each selection or click goes through showTopic, which reads the page into m_page.
 * Copy and save hand m_page, not the widgets' text, to copyPage and savePage. showEvent places the
 * window beside the main window once at once and again after the event loop turns.
 */
#include "UBiblia.h"

#include "bibletree.h"
#include "helppictures.h"
#include "helpwidgets.h"
#include "pagecopy.h"

#include <base/application.h>
#include <base/helptag.h>
#include <base/mensagem.h>
#include <base/windowplaces.h>
#include <data/UDM.h>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace help {

// Each item keeps its index in bibleTopics(); showTopic maps it to a page code, and the expand
// step compares it with bibleTopicsExpanded().
static constexpr int kPositionRole = Qt::UserRole;
// The help page opened by the title's help button.
static constexpr int kHelpPage = 2008;

TFormBiblia::TFormBiblia(data::TDM &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName("TFormBiblia");
    setWindowTitle("Quorvila :: Educação Financeira [Princípios Bíblicos de Finanças]");
    setWindowModality(Qt::WindowModal);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    layout->addLayout(body, 1);
    m_tree = new QTreeWidget;
    m_tree->setObjectName("TreeView1");
    m_tree->setAccessibleName("Tópicos");
    m_tree->setFixedWidth(280);
    body->addWidget(m_tree);

    auto *right = new QVBoxLayout;
    body->addLayout(right, 1);
    auto *titlePanel = new QFrame;
    titlePanel->setObjectName("PanelTitulo");
    titlePanel->setStyleSheet("QFrame#PanelTitulo { background: #D9EAD9; }");
    auto *titleRow = new QHBoxLayout(titlePanel);
    titleRow->setContentsMargins(8, 4, 4, 4);
    m_title = new QLabel;
    m_title->setObjectName("DBText1");
    m_title->setTextFormat(Qt::PlainText);
    QFont tf = m_title->font();
    tf.setPointSize(tf.pointSize() + 2);
    tf.setBold(true);
    m_title->setFont(tf);
    m_title->setStyleSheet("color: #006000;");
    m_title->setWordWrap(true); // a long title takes a second line rather than being cut
    titleRow->addWidget(m_title, 1);
    auto *help = new QToolButton;
    help->setObjectName("BtFinHelp");
    help->setIcon(picture(Picture::Help, 20));
    help->setToolTip("Ajuda");
    help->setAutoRaise(true);
    base::wireHelp(help, kHelpPage);
    titleRow->addWidget(help);
    right->addWidget(titlePanel);
    m_text = new QTextEdit;
    m_text->setObjectName("DBRichEdit1");
    m_text->setAccessibleName("Texto");
    makeReadOnlyText(m_text);
    right->addWidget(m_text, 1);

    QHBoxLayout *footer = addFooterVerse(
        layout, "\"Abre os meus olhos para que eu veja   as maravilhas da Tua lei\". Sl 119:18");
    // With autoDefault off, no footer button becomes the dialog's default button when it takes
    // focus.
    const auto button = [footer](const char *name, const QString &caption, const QString &hint) {
        auto *b = new QPushButton(caption);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setAutoDefault(false);
        footer->addWidget(b);
        return b;
    };
    auto *copy = button("BtCopy", "Copiar", "Copiar o Texto para a Área de Transferência");
    auto *save = button("BtSaveRTF", "Salvar RTF", "Salvar o Texto em Arquivo RTF");
    auto *fechar = button("BtFechar", "Fechar", {});
    connect(copy, &QPushButton::clicked, this, [this] { base::guarded([this] { copyText(); }); });
    connect(save, &QPushButton::clicked, this, [this] { base::guarded([this] { saveText(); }); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);

    // Must come after m_title and m_text exist: the current item that createTree sets fires
    // showTopic, which writes to both.
    createTree();
    // Narrower than the main window, so that it sits inside the main window's right edge.
    base::makeResizable(this, QSize(760, 540), objectName());
}

void TFormBiblia::createTree()
{
    m_tree->setHeaderHidden(true);
    // Long titles scroll sideways rather than being cut.
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tree->header()->setStretchLastSection(false);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setIconSize(QSize(16, 16));
    const QIcon closed(picture(Picture::BookClosed, 16));
    const QIcon open(picture(Picture::BookOpen, 16));
    const QIcon page(picture(Picture::Page, 16));
    const QIcon day(picture(Picture::Day, 16));
    const auto &topics = bibleTopics();
    // Sizing to the topic's depth cuts the stack back to its ancestors. With depths 0,1,1,2,0 the
    // stack goes [a], [a,b], [a,c], [a,c,d], then [] again, so the fifth topic is top-level.
    std::vector<QTreeWidgetItem *> parents; // the last item at each depth
    for (int k = 0; k < int(topics.size()); ++k) {
        const BibleTopic &t = topics[k];
        parents.resize(t.depth);
        auto *item =
            parents.empty() ? new QTreeWidgetItem(m_tree) : new QTreeWidgetItem(parents.back());
        item->setText(0, t.title);
        item->setData(0, kPositionRole, k);
        // A topic has children when the next topic in the list is deeper.
        const bool hasChildren = k + 1 < int(topics.size()) && topics[k + 1].depth > t.depth;
        // Parents get the closed book. Depth-2 leaves from position 24 on get the day icon, and
        // every other leaf gets the page icon.
        item->setIcon(0, hasChildren ? closed : t.depth == 2 && k >= 24 ? day : page);
        parents.push_back(item);
    }
    // A topic with subtopics shows an open book while it is open.
    connect(m_tree, &QTreeWidget::itemExpanded, this,
            [open](QTreeWidgetItem *i) { i->setIcon(0, open); });
    connect(m_tree, &QTreeWidget::itemCollapsed, this,
            [closed](QTreeWidgetItem *i) { i->setIcon(0, closed); });
    // Runs after the expand and collapse handlers are connected, so the topics opened here also
    // switch to the open-book icon. Each item is checked against every listed position.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        for (int p : bibleTopicsExpanded())
            if ((*it)->data(0, kPositionRole).toInt() == p)
                (*it)->setExpanded(true);

    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item) { base::guarded([this, item] { showTopic(item); }); });
    // A click also reloads the page when the clicked item is already current, which
    // currentItemChanged alone would not do.
    connect(m_tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { base::guarded([this, item] { showTopic(item); }); });
    m_tree->setCurrentItem(m_tree->topLevelItem(0));
}

void TFormBiblia::showTopic(QTreeWidgetItem *item)
{
    // Reset first, so a node without a code, a closed table or a missing page leaves an empty
    // title and text.
    m_page = {};
    // A null item (no current item) gives code 0, and nothing is read.
    m_code = item ? bibleTopicCode(item->data(0, kPositionRole).toInt()) : 0;
    if (m_code && m_dm.tbInfo().isActive())
        m_page = readPage(m_dm.infoDb(), m_dm.tbInfo(), m_code).value_or(InfoPage{});
    // A node without a page shows an empty title and text.
    m_title->setText(m_page.titulo);
    m_title->setToolTip(m_page.titulo);
    m_text->setHtml(m_page.texto);
}

void TFormBiblia::copyText()
{
    // Copies the page as read from the base, without the motto.
    copyPage({m_page.titulo, m_page.texto}, MottoLetter::Without, this);
    m_text->setFocus();
}

void TFormBiblia::saveText()
{
    // The file name is the one offered by default.
    savePage({m_page.titulo, m_page.texto}, MottoLetter::Without, "PrincipiosDeFinancas.RTF", this);
    m_text->setFocus();
}

void TFormBiblia::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    base::placeBesideMainWindow(this);
    // The window manager's frame may be known only once the window is up; the right edge is
    // the frame's, so place it again then.
    QTimer::singleShot(0, this, [this] { base::placeBesideMainWindow(this); });
    // Focus on the tree, so the arrow keys move between topics at once.
    m_tree->setFocus();
}

} // namespace help
