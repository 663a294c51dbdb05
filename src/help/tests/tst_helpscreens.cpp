// The quick help, the about box and the Bible reader as a user drives them: which code each
// quick-help button hands back, which page opens, and what the reader shows for a node.
#include <help/UAbout.h>
#include <help/UBiblia.h>
#include <help/UHelpFast.h>
#include <help/bibletree.h>

#include <base/application.h>
#include <base/helptag.h>
#include <data/UDM.h>
#include <testsupport/infobasefixture.h>
#include <testsupport/modaldriver.h>

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

using testsupport::atNextDialog;

class HelpScreensTest : public QObject
{
    Q_OBJECT
    std::optional<testsupport::ModalWaits> m_modals; // the running test's dialog waits

private Q_SLOTS:
    void init();
    void cleanup();
    void quickHelpButtons_data();
    void quickHelpButtons();
    void quickHelpReturnsToItsLastTab();
    void aboutBoxPages_data();
    void aboutBoxPages();
    void termsOfUseSayWhereTheDataAre_data();
    void termsOfUseSayWhereTheDataAre();
    void aboutBoxStatesTheLicence();
    void bibleReaderShowsTheNodesPage();

private:
    QList<int> m_opened; // pages handed to the help opener
};

void HelpScreensTest::init()
{
    m_modals.emplace();
    m_opened.clear();
    base::setHelpOpener([this](int code) { m_opened << code; });
}

void HelpScreensTest::cleanup()
{
    base::setHelpOpener(nullptr);
    m_modals.reset(); // fails the test for a dialog that never came
}

void HelpScreensTest::quickHelpButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("code");
    QTest::newRow("purpose page") << "BitBtn7" << 0 << 2001;
    QTest::newRow("how to support") << "BitBtn8" << 0 << 1;
    QTest::newRow("how to start the books") << "BitBtn1" << 1 << 2004;
    QTest::newRow("chart of accounts") << "BitBtn2" << 1 << 2;
    QTest::newRow("finance page") << "BitBtn3" << 1 << 3;
    QTest::newRow("the asset register explained") << "BitBtn10" << 2 << 2002;
    QTest::newRow("financial education") << "BitBtn9" << 3 << 6;
    QTest::newRow("closed with Fechar") << "BtFechar" << 0 << 0;
}

// A button with a page code opens the page and leaves the quick help open; any other closes it
// and hands its code back.
void HelpScreensTest::quickHelpButtons()
{
    QFETCH(QString, button);
    QFETCH(int, tab);
    QFETCH(int, code);
    help::TFormHelpFast quick;
    QCOMPARE(quick.windowTitle(), QString("Quorvila :: Ajuda Rápida"));
    bool found = false, stayedOpen = false;
    atNextDialog([&](QWidget *d) {
        d->findChild<QTabWidget *>("PageControlHelp")->setCurrentIndex(tab);
        auto *b = d->findChild<QPushButton *>(button);
        found = b && b->isVisible() && b->isEnabled();
        if (!found) {
            d->close();
            return;
        }
        b->click();
        if (code < 2001)
            return;
        stayedOpen = d->isVisible();
        d->findChild<QPushButton *>("BtFechar")->click();
    });
    const int returned = quick.exec();
    QVERIFY(found);
    if (code >= 2001) {
        QVERIFY(stayedOpen);
        QCOMPARE(m_opened, QList<int>{code});
        QCOMPARE(returned, 0);
    } else {
        QCOMPARE(m_opened, QList<int>());
        QCOMPARE(returned, code);
    }
}

// The window the quick help opens over keeps its last tab; another window, or none, does not
// share it.
void HelpScreensTest::quickHelpReturnsToItsLastTab()
{
    const auto tabOf = [](help::TFormHelpFast &quick) {
        return quick.findChild<QTabWidget *>("PageControlHelp")->currentIndex();
    };
    QWidget window, otherWindow;
    {
        help::TFormHelpFast quick(&window);
        // Every button of the quick help leads somewhere now.
        for (const char *name : {"BitBtn4", "BitBtn5", "BitBtn6"})
            QVERIFY2(quick.findChild<QPushButton *>(name)->isEnabled(), name);
        quick.findChild<QTabWidget *>("PageControlHelp")->setCurrentIndex(4);
    }
    help::TFormHelpFast again(&window);
    QCOMPARE(tabOf(again), 4);
    help::TFormHelpFast overAnother(&otherWindow);
    QCOMPARE(tabOf(overAnother), 0);
    help::TFormHelpFast overNone;
    QCOMPARE(tabOf(overNone), 0);
}

void HelpScreensTest::aboutBoxPages_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("caption");
    QTest::newRow("Sobre") << 0 << "Sobre...";
    QTest::newRow("Licença") << 1 << "Licença de Uso";
    QTest::newRow("Como Apoiar") << 2 << "Como Apoiar!";
    QTest::newRow("Doação") << 3 << "Faça uma Doação!";
    QTest::newRow("out of range shows the first") << 7 << "Sobre...";
}

void HelpScreensTest::aboutBoxPages()
{
    QFETCH(int, page);
    QFETCH(QString, caption);
    help::TFormAbout about(page);
    about.show();
    auto *pages = about.findChild<QTabWidget *>("PageControl1");
    QCOMPARE(pages->tabText(pages->currentIndex()), caption);
    auto *text = qobject_cast<QTextEdit *>(pages->currentWidget());
    QVERIFY(text);
    text->setFocus();
    // Read, never typed into, and no caret even with the focus.
    QVERIFY(text->isReadOnly());
    QCOMPARE(text->cursorWidth(), 0);
    QVERIFY(!(text->textInteractionFlags() & Qt::TextSelectableByKeyboard));
    QVERIFY(text->toPlainText().size() > 200);
}

void HelpScreensTest::termsOfUseSayWhereTheDataAre_data()
{
    QTest::addColumn<QString>("dataDir");
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<QString>("unsaid");
    QTest::newRow("this run's folder")
        << "/home/ana/.local/share/Quorvila/Dados"
        << QStringList{"ficam apenas no seu computador, na pasta "
                       "/home/ana/.local/share/Quorvila/Dados. Você é o responsável"}
        << "ao lado do programa";
    QTest::newRow("a folder name is text, not markup")
        << "/mnt/<b>pen</b>/Dados" << QStringList{"na pasta /mnt/<b>pen</b>/Dados."}
        << "/mnt/pen/Dados";
    QTest::newRow("folder not known: the three places")
        << QString()
        << QStringList{"na pasta \"Dados\" ao lado do programa, numa cópia portátil",
                       "no programa instalado, na pasta de dados de cada usuário (em geral "
                       "~/.local/share/Quorvila/Dados)",
                       "na pasta indicada ao iniciá-lo com a opção --dados. Você é"}
        << "lado do programa. Você";
}

void HelpScreensTest::termsOfUseSayWhereTheDataAre()
{
    QFETCH(QString, dataDir);
    QFETCH(QStringList, said);
    QFETCH(QString, unsaid);
    help::TFormAbout about(help::TFormAbout::Licenca, nullptr, dataDir);
    const QString text = about.findChild<QTextEdit *>("MemoLicenca")->toPlainText();
    for (const QString &s : said)
        QVERIFY2(text.contains(s), qPrintable(s + "\n in: " + text));
    QVERIFY2(!text.contains(unsaid), qPrintable(text));
}

// The program is distributed under the GNU GPL, version 3 or later (the package's copyright file
// and metainfo say so): the licence page grants changing and redistributing it under those
// terms, with the notice's warranty disclaimer, and the first page names the licence and the
// maintainer.
void HelpScreensTest::aboutBoxStatesTheLicence()
{
    help::TFormAbout about(1);
    const auto pageText = [&about](int index) {
        auto *pages = about.findChild<QTabWidget *>("PageControl1");
        return qobject_cast<QTextEdit *>(pages->widget(index))->toPlainText().simplified();
    };
    const QString licence = pageText(1);
    for (const char *phrase :
         {"software livre", "Licença Pública Geral GNU (GNU GPL)", "na versão 3 da Licença",
          "qualquer versão posterior", "redistribuí-lo e modificá-lo", "SEM NENHUMA GARANTIA",
          "https://www.gnu.org/licenses/", "Equipe Quorvila <contato@quorvila.com.br>"})
        QVERIFY2(licence.contains(QString::fromUtf8(phrase)), phrase);
    // Terms the GPL does not allow a distributor to add.
    for (const char *phrase : {"sem alterar", "sem cobrar", "declara estar de acordo"})
        QVERIFY2(!licence.contains(QString::fromUtf8(phrase)), phrase);
    const QString sobre = pageText(0);
    QVERIFY(sobre.contains("Equipe Quorvila (contato@quorvila.com.br)"));
    QVERIFY(sobre.contains(QString::fromUtf8("Licença Pública Geral GNU, versão 3 ou posterior")));
    // The footer's verse is in the program's own words, with its reference.
    bool verse = false;
    for (const QLabel *l : about.findChildren<QLabel *>()) {
        if (!l->text().contains("Pv 16:9"))
            continue;
        verse = true;
        QVERIFY2(!l->text().contains("determina os seus passos"), qPrintable(l->text()));
        QVERIFY(l->text().contains(QString::fromUtf8("é o Senhor quem guia cada passo")));
    }
    QVERIFY(verse);
}

// The node "Sábado" under "Contentamento" shows page 1071; a node without a page shows nothing.
void HelpScreensTest::bibleReaderShowsTheNodesPage()
{
    QTemporaryDir dir;
    testsupport::makeEmptyInformationBase(dir.path());
    testsupport::addInformationPages(
        dir.path(), {{1000, 3, "Introdução", "<p>Começo.</p>", {}, {}},
                     {1071, 3, "Contentamento - Sábado", "<p>Texto do sábado.</p>", {}, {}}});
    data::TDM dm;
    dm.DataModuleCreate(dir.path());
    dm.openInfo();
    help::TFormBiblia reader(dm);
    auto *tree = reader.findChild<QTreeWidget *>("TreeView1");
    auto *title = reader.findChild<QLabel *>("DBText1");
    auto *text = reader.findChild<QTextEdit *>("DBRichEdit1");

    QCOMPARE(tree->currentItem(), tree->topLevelItem(0));
    QCOMPARE(reader.shownCode(), 1000);
    QCOMPARE(title->text(), QString("Introdução"));
    QStringList expanded;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->isExpanded())
            expanded << (*it)->text(0);
    QCOMPARE(expanded, QStringList({"Princípios Bíblicos de Finanças", "Devocionais de Finanças",
                                    "Finanças e Bens Materiais [Panorama Resumido]"}));

    QTreeWidgetItem *devocionais = tree->topLevelItem(5);
    QCOMPARE(devocionais->text(0), QString("Devocionais de Finanças"));
    QTreeWidgetItem *contentamento = devocionais->child(5);
    QCOMPARE(contentamento->text(0), QString("Contentamento"));
    tree->setCurrentItem(contentamento->child(6));
    QCOMPARE(contentamento->child(6)->text(0), QString("Sábado"));
    QCOMPARE(reader.shownCode(), 1071);
    QCOMPARE(title->text(), QString("Contentamento - Sábado"));
    QCOMPARE(text->toPlainText(), QString("Texto do sábado."));

    tree->setCurrentItem(contentamento->child(5)); // Sexta, 1070: no page in this base
    QCOMPARE(reader.shownCode(), 1070);
    QCOMPARE(title->text(), QString());
    QCOMPARE(text->toPlainText(), QString());

    reader.findChild<QAbstractButton *>("BtFinHelp")->click();
    QCOMPARE(m_opened, QList<int>{2008});
}

int main(int argc, char **argv)
{
    base::Application a(argc, argv);
    HelpScreensTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_helpscreens.moc"
