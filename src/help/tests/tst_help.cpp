// The help viewer over a small information base: the related-pages menu, the caption by kind,
// the scroll rule, a code with no page, copy and save, placement, the rule that keeps it usable
// beside a modal screen, and the search box with its list of pages.
#include "pagetree.h"

#include <help/UHelp.h>
#include <help/pagecopy.h>
#include <help/viewer.h>

#include <base/error.h>
#include <base/helptag.h>
#include <base/mensagem.h>
#include <data/UDM.h>
#include <testsupport/growth.h>
#include <testsupport/modaldriver.h>
#include <testsupport/shot.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QWindow>

#include <memory>

using testsupport::PageSpec;

namespace {

QString longBody()
{
    QString s;
    for (int i = 0; i < 80; ++i)
        s += QString("<p>Parágrafo %1 de uma página longa.</p>").arg(i);
    return s;
}

// A click as the window system delivers it, which a modal screen's blocking would swallow (a
// click sent to the widget itself would get through either way).
void clickThroughTheWindow(QWidget *w)
{
    QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {},
                      w->mapTo(w->window(), w->rect().center()));
}

QList<PageSpec> fixturePages()
{
    using testsupport::pageSpec;
    QList<PageSpec> pages = {
        pageSpec(2033, 4, "Editor de Lançamentos", "<p>Editor.</p>", "  2033   2035 "),
        pageSpec(2035, 4, "Pesquisa de Lançamentos", "<p>Pesquisa.</p>"),
        pageSpec(2061, 4, "Empréstimos", longBody(), "2062"),
        pageSpec(2062, 4, "Poupança", longBody()),
        pageSpec(2091, 5, "Página de outro tipo", "<p>Outro tipo.</p>"),
        pageSpec(2092, 3, "Sem relacionadas", "<p>Artigo.</p>"),
        pageSpec(2093, 4, "Com uma palavra", "<p>x</p>", "2035 2061"),
        pageSpec(2094, 3, "Um parágrafo só", "<p>Nada mais.</p>"),
    };
    QStringList twenty; // written backwards; shown in the order of their codes
    for (int c = 3020; c >= 3001; --c) {
        pages << pageSpec(c, 3, QString("Artigo %1").arg(c));
        twenty << QString::number(c);
    }
    pages << pageSpec(2090, 4, "Vinte relacionadas", "<p>x</p>", twenty.join(' '));
    return pages;
}

} // namespace

class HelpViewerTest : public QObject
{
    Q_OBJECT
    std::optional<testsupport::ModalWaits> m_modals; // the running test's dialog waits

private Q_SLOTS:
    void init();
    void cleanup();
    void relatedPages_data();
    void relatedPages();
    void captionFollowsTheKind();
    void scrollsToTheTopOnlyForAnotherPage();
    void aCodeWithNoPageKeepsThePage();
    void choosingARelatedPageShowsItFromTheTop();
    void copyPutsRtfOnTheClipboard();
    void savingWritesRtfAndAFailureThrows();
    void placedBySmallScreenAndKeptForTheRun();
    void staysUsableBesideAModalScreen();
    void growsWithItsWindow();
    void searchListsAndOpensPages_data();
    void searchListsAndOpensPages();
    void searchByShortcutDoubleClickAndEscape();
    void searchBoxAndListShareTheWindow();

private:
    int visibleItems() const
    {
        int n = 0;
        for (QAction *a : m_viewer->PU)
            n += a->isVisible();
        return n;
    }
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<data::TDM> m_dm;
    std::unique_ptr<help::TFormHelp> m_viewer;
    QStringList m_messages;
};

void HelpViewerTest::init()
{
    m_modals.emplace();
    m_dir = std::make_unique<QTemporaryDir>();
    testsupport::buildFixtureBase(m_dir->path() + "/TbInfo.DB", m_dir->path() + "/content",
                                  fixturePages());
    {
        // The build refuses a word among the codes; a base written by other means may hold one.
        data::Database db;
        data::AttachGuard info(db, m_dir->path() + "/TbInfo.DB");
        db.exec("UPDATE " + data::quoteIdent(info.alias()) +
                ".Tabela SET TopicosRel = '2035 dois 2061' WHERE Codigo = 2093");
    }
    m_dm = std::make_unique<data::TDM>();
    m_dm->DataModuleCreate(m_dir->path());
    m_dm->openInfo();
    m_viewer = std::make_unique<help::TFormHelp>(*m_dm);
    help::setViewer(m_viewer.get());
    m_messages.clear();
    base::setMensagemResponder([this](const QString &t, int) {
        m_messages << t;
        return base::MsgButton::Ok;
    });
}

void HelpViewerTest::cleanup()
{
    help::setViewer(nullptr);
    m_viewer.reset();
    m_dm.reset();
    base::setMensagemResponder(nullptr);
    m_modals.reset(); // fails the test for a dialog that never came
}

void HelpViewerTest::relatedPages_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("blanks around and between two codes")
        << 2033 << QStringList{"Editor de Lançamentos", "Pesquisa de Lançamentos"};
    QStringList sixteen;
    for (int c = 3001; c <= 3016; ++c)
        sixteen << QString("Artigo %1").arg(c);
    QTest::newRow("twenty codes fill sixteen items") << 2090 << sixteen;
    QTest::newRow("no related pages") << 2092 << QStringList();
    QTest::newRow("a word among the codes is skipped")
        << 2093 << QStringList{"Pesquisa de Lançamentos", "Empréstimos"};
}

void HelpViewerTest::relatedPages()
{
    QFETCH(int, code);
    QFETCH(QStringList, titles);
    help::openPage(2090); // the menu starts full
    help::openPage(code);
    QCOMPARE(m_viewer->shownCode(), qint64(code));
    QCOMPARE(visibleItems(), int(titles.size()));
    for (int i = 0; i < titles.size(); ++i) {
        QCOMPARE(m_viewer->PU[i]->text(), titles[i]);
        QVERIFY(m_viewer->PU[i]->isVisible());
    }
    QCOMPARE(m_viewer->BtMais->isEnabled(), !titles.isEmpty());
}

void HelpViewerTest::captionFollowsTheKind()
{
    help::openPage(2092);
    QCOMPARE(m_viewer->windowTitle(), QString("Artigo"));
    help::openPage(2091); // kind 5: the caption of the page before stays
    QCOMPARE(m_viewer->shownCode(), qint64(2091));
    QCOMPARE(m_viewer->windowTitle(), QString("Artigo"));
    help::openPage(1201);
    QCOMPARE(m_viewer->windowTitle(), QString("Reflexão"));
    help::openPage(1101);
    QCOMPARE(m_viewer->windowTitle(), QString("Texto Bíblico"));
    help::openPage(2033);
    QCOMPARE(m_viewer->windowTitle(), QString("Ajuda do Sistema"));
    QCOMPARE(m_viewer->DBText1->text(), QString("Editor de Lançamentos"));
    QCOMPARE(m_viewer->DBText1->toolTip(), QString("Editor de Lançamentos"));
}

void HelpViewerTest::scrollsToTheTopOnlyForAnotherPage()
{
    help::openPage(2061);
    QScrollBar *bar = m_viewer->DBRichEdit1->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 100);
    bar->setValue(bar->maximum());
    const int down = bar->value();
    QVERIFY(down > 0);
    help::openPage(2061);
    QCOMPARE(bar->value(), down);
    help::openPage(2062);
    QTRY_VERIFY(bar->maximum() > 100);
    QCOMPARE(bar->value(), 0);
}

void HelpViewerTest::aCodeWithNoPageKeepsThePage()
{
    help::openPage(2035);
    m_viewer->hide();
    base::openHelp(9999); // through a help control's way in
    QVERIFY(m_viewer->isVisible());
    QCOMPARE(m_viewer->shownCode(), qint64(2035));
    QCOMPARE(m_dm->tbInfo().asInt("Codigo"), qint64(2035));
    QCOMPARE(m_viewer->DBText1->text(), QString("Pesquisa de Lançamentos"));
    QCOMPARE(m_messages, QStringList());
}

void HelpViewerTest::choosingARelatedPageShowsItFromTheTop()
{
    help::openPage(2093);
    QScrollBar *bar = m_viewer->DBRichEdit1->verticalScrollBar();
    QCOMPARE(m_viewer->PU[1]->text(), QString("Empréstimos"));
    m_viewer->PU[1]->trigger();
    QCOMPARE(m_viewer->shownCode(), qint64(2061));
    QCOMPARE(m_dm->tbInfo().asInt("Codigo"), qint64(2061));
    QCOMPARE(m_viewer->DBText1->text(), QString("Empréstimos"));
    QCOMPARE(visibleItems(), 1); // 2061's own related page
    QCOMPARE(m_viewer->PU[0]->text(), QString("Poupança"));
    QCOMPARE(bar->value(), 0);
}

void HelpViewerTest::copyPutsRtfOnTheClipboard()
{
    help::openPage(2035);
    m_viewer->BtCopy->click();
    QCOMPARE(m_messages, QStringList{"OK. Texto copiado para \r\na área de transferência.\r\n\r\n"
                                     "Use Ctrl+V para colar em outro programa."});
    const QMimeData *mime = QApplication::clipboard()->mimeData();
    QVERIFY(mime);
    const QByteArray rtf = mime->data("text/rtf");
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    QVERIFY(rtf.contains("Pesquisa de Lan\\'e7amentos"));
    QVERIFY(mime->text().startsWith("[Quorvila :: Finanças Pessoais]"));
    QVERIFY(mime->text().contains("Pesquisa de Lançamentos\n\nPesquisa."));
    QVERIFY(mime->hasHtml());
    QVERIFY(m_viewer->DBRichEdit1->hasFocus() || !m_viewer->isActiveWindow());
}

void HelpViewerTest::savingWritesRtfAndAFailureThrows()
{
    const help::PageText page{"Título", "<p>Texto com acentuação.</p>"};
    const QString path = m_dir->path() + "/Quorvila.RTF";
    help::writeRtfFile(page, help::MottoLetter::With, path);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray rtf = f.readAll();
    QVERIFY(rtf.startsWith("{\\rtf1"));
    QVERIFY(rtf.contains("acentua\\'e7\\'e3o"));
    QVERIFY_THROWS_EXCEPTION(base::Error,
                             help::writeRtfFile(page, help::MottoLetter::With,
                                                m_dir->path() + "/sem-pasta/Quorvila.RTF"));
}

void HelpViewerTest::placedBySmallScreenAndKeptForTheRun()
{
    // The offscreen screen is 800 pixels wide: 300 from its right edge, lower and shorter. A
    // display of 1024 or less puts it 305 from the edge; a wider one at 800.
    const int width = QApplication::primaryScreen()->geometry().width();
    const QPoint expected = width <= 800    ? QPoint(width - 300, 30)
                            : width <= 1024 ? QPoint(width - 305, 5)
                                            : QPoint(800, 5);
    QCOMPARE(m_viewer->pos(), expected);
    QCOMPARE(m_viewer->height(), width <= 800 ? 445 : 520);
    QCOMPARE(m_viewer->minimumSize(), QSize(280, 425));
    QVERIFY(!m_viewer->parentWidget());
    help::openPage(2035);
    m_viewer->BtFechar->click();
    QVERIFY(!m_viewer->isVisible());
    help::openPage(2033);
    QVERIFY(m_viewer->isVisible());
    QCOMPARE(m_viewer->shownCode(), qint64(2033));
}

// A modal screen that opens while the viewer is up takes it along at the same place and size,
// and the viewer keeps taking clicks (here: its "Fechar") while the screen runs.
void HelpViewerTest::staysUsableBesideAModalScreen()
{
    QWidget mainWindow;
    mainWindow.resize(300, 200);
    mainWindow.show();
    help::openPage(2033);
    m_viewer->setGeometry(QRect(450, 60, 320, 460));
    const QRect before = m_viewer->geometry();
    bool checked = false;
    testsupport::atNextDialog([&](QWidget *d) {
        QTRY_COMPARE(m_viewer->windowHandle()->transientParent(), d->windowHandle());
        QVERIFY(m_viewer->isVisible());
        QCOMPARE(m_viewer->geometry(), before);
        clickThroughTheWindow(m_viewer->BtFechar);
        QTRY_VERIFY(!m_viewer->isVisible());
        // Opened from the modal screen (its help button), it comes up usable too.
        base::openHelp(2035);
        QVERIFY(m_viewer->isVisible());
        clickThroughTheWindow(m_viewer->BtFechar);
        QTRY_VERIFY(!m_viewer->isVisible());
        checked = true;
        static_cast<QDialog *>(d)->reject();
    });
    QDialog dialog(&mainWindow);
    dialog.exec();
    QVERIFY(checked);
}

void HelpViewerTest::searchListsAndOpensPages_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QList<int>>("keys"); // pressed after typing, each on the focused control
    QTest::addColumn<int>("opened");      // the page shown at the end (2033 before the search)
    const QStringList lancamentos{"Editor de Lançamentos", "Pesquisa de Lançamentos"};
    QTest::newRow("no accents typed, Enter in the box opens the best")
        << "lancamentos" << lancamentos << QList<int>{Qt::Key_Return} << 2033;
    QTest::newRow("Down into the list, Down, Enter")
        << "LANCAMENTOS" << lancamentos << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}
        << 2035;
    QTest::newRow("a title match before the text matches, then by title")
        << "paragrafo" << QStringList{"Um parágrafo só", "Empréstimos", "Poupança"}
        << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Enter} << 2062;
    QTest::newRow("every word needed")
        << "paragrafo nada" << QStringList{"Um parágrafo só"} << QList<int>{Qt::Key_Return} << 2094;
    QTest::newRow("no page found, Enter opens nothing")
        << "hipoteca" << QStringList{"Nenhuma página encontrada."}
        << QList<int>{Qt::Key_Down, Qt::Key_Return} << 2033;
}

// Typing lists the pages that hold every word, best first; the keys reach the page and Enter
// shows it in the viewer, from its top.
void HelpViewerTest::searchListsAndOpensPages()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, listed);
    QFETCH(QList<int>, keys);
    QFETCH(int, opened);
    help::openPage(2033);
    auto *box = m_viewer->findChild<QLineEdit *>("EditBusca");
    auto *list = m_viewer->findChild<QListWidget *>("ListBusca");
    QVERIFY(box && list);
    QVERIFY(!list->isVisibleTo(m_viewer.get()));
    box->setFocus();
    QTest::keyClicks(box, typed);
    QVERIFY(list->isVisibleTo(m_viewer.get()));
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    QCOMPARE(shown, listed);
    for (int key : keys)
        QTest::keyClick(m_viewer->focusWidget(), Qt::Key(key));
    QCOMPARE(m_viewer->shownCode(), qint64(opened));
    QCOMPARE(m_dm->tbInfo().asInt("Codigo"), qint64(opened));
    QCOMPARE(m_viewer->DBText1->text(), m_dm->tbInfo().asString("Titulo"));
    QCOMPARE(m_viewer->DBRichEdit1->verticalScrollBar()->value(), 0);
    QCOMPARE(box->text(), typed); // the list stays for the next page
}

// Ctrl+F and the caption's Alt letter reach the box from the page; a double-click opens a page;
// Up on the list's first row goes back to the box, Esc there empties it and hides the list.
void HelpViewerTest::searchByShortcutDoubleClickAndEscape()
{
    help::openPage(2061);
    QVERIFY(QTest::qWaitForWindowActive(m_viewer.get()));
    auto *box = m_viewer->findChild<QLineEdit *>("EditBusca");
    auto *list = m_viewer->findChild<QListWidget *>("ListBusca");
    QVERIFY(box && list);
    const auto *caption = m_viewer->findChild<QLabel *>("LabelBusca");
    QVERIFY(caption);
    QCOMPARE(caption->text(), QString("&Procurar:"));
    QCOMPARE(caption->buddy(), box);
    QVERIFY(m_viewer->DBRichEdit1->hasFocus());
    QTest::keyClick(m_viewer.get(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(box->hasFocus());
    QTest::keyClicks(box, "emprestimos");
    QCOMPARE(list->count(), 1);
    m_viewer->DBRichEdit1->setFocus();
    QTest::keyClick(m_viewer.get(), Qt::Key_P, Qt::AltModifier);
    QVERIFY(box->hasFocus());
    QTest::keyClicks(box, "poupanca"); // the Alt letter selected the words: typing replaces them
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QString("Poupança"));
    const QPoint at = list->visualItemRect(list->item(0)).center();
    // A widget gets the double click alone: the click before it comes first.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(m_viewer->shownCode(), qint64(2061));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(m_viewer->shownCode(), qint64(2062));
    QCOMPARE(m_viewer->windowTitle(), QString("Ajuda do Sistema"));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Up);
    QVERIFY(box->hasFocus());
    QTest::keyClick(box, Qt::Key_Escape);
    QCOMPARE(box->text(), QString());
    QVERIFY(!list->isVisibleTo(m_viewer.get()));
    QCOMPARE(m_viewer->shownCode(), qint64(2062));
}

// The box and its list sit above the page, overlapping nothing at the smallest size or the first;
// a larger window widens the box and gives the list and the page more room both ways.
void HelpViewerTest::searchBoxAndListShareTheWindow()
{
    help::openPage(2061);
    auto *box = m_viewer->findChild<QLineEdit *>("EditBusca");
    auto *list = m_viewer->findChild<QListWidget *>("ListBusca");
    QVERIFY(box && list);
    QTest::keyClicks(box, "a");
    QVERIFY(list->isVisibleTo(m_viewer.get()));
    const QList<QWidget *> parts{m_viewer->findChild<QLabel *>("LabelBusca"),
                                 box,
                                 list,
                                 m_viewer->PanelTitulo,
                                 m_viewer->DBRichEdit1,
                                 m_viewer->BtCopy,
                                 m_viewer->BtSaveRTF,
                                 m_viewer->BtFechar};
    const auto overlaps = [&] {
        QStringList found;
        for (QWidget *a : parts) {
            if (!m_viewer->rect().contains(a->geometry()))
                found << a->objectName() + " outside";
            for (QWidget *b : parts)
                if (a < b && a->geometry().intersects(b->geometry()))
                    found << a->objectName() + " over " + b->objectName();
        }
        return found.join("; ");
    };
    const QSize first = m_viewer->size();
    for (const QSize size : {m_viewer->minimumSize(), first}) {
        m_viewer->resize(size);
        QTRY_COMPARE(m_viewer->size(), size);
        QCOMPARE(overlaps(), QString());
        QVERIFY(list->height() >= 3 * list->sizeHintForRow(0));
    }
    const QSize boxBefore = box->size(), listBefore = list->size();
    const QSize textBefore = m_viewer->DBRichEdit1->size();
    m_viewer->resize(first + QSize(300, 300));
    QTRY_COMPARE(m_viewer->size(), first + QSize(300, 300));
    QCOMPARE(overlaps(), QString());
    QCOMPARE(box->width(), boxBefore.width() + 300);
    QCOMPARE(box->height(), boxBefore.height());
    QVERIFY(list->width() > listBefore.width() && list->height() > listBefore.height() + 50);
    QVERIFY(m_viewer->DBRichEdit1->height() > textBefore.height() + 150);
}

QTEST_MAIN(HelpViewerTest)
// The viewer can be maximised; enlarged, its text grows both ways and nothing overflows.
void HelpViewerTest::growsWithItsWindow()
{
    help::openPage(2035);
    QVERIFY(m_viewer->windowFlags() & Qt::WindowMaximizeButtonHint);
    QAbstractScrollArea *text = testsupport::largestList(m_viewer.get());
    QVERIFY(text);
    const QSize before = text->size();
    m_viewer->resize(m_viewer->size() + QSize(400, 300));
    QCoreApplication::processEvents();
    QVERIFY(text->width() > before.width() && text->height() > before.height());
    QCOMPARE(testsupport::overflowsIn(m_viewer.get()), QStringList());
    testsupport::shot(m_viewer.get(), "help-enlarged.png");
}

#include "tst_help.moc"
