/*
 * Saves pictures of the help viewer, the quick-help tabs, the about pages and the Bible reader.
 * The viewer needs the information base built into QUORVILA_DADOS_DIR and is skipped with a
 * warning when it is missing. The reader needs a data folder named by QUORVILA_DADOS and is
 * skipped silently without one.
 */
#include "shots.h"

#include <data/UDM.h>
#include <help/UAbout.h>
#include <help/UBiblia.h>
#include <help/UHelp.h>
#include <help/UHelpFast.h>
#include <help/viewer.h>
#include <testsupport/shot.h>

#include <QFile>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace shots {

// The viewer over the program's own information base, as built with the program.
static void viewer()
{
    const QString dados = QStringLiteral(QUORVILA_DADOS_DIR);
    if (!QFile::exists(dados + "/TbInfo.DB")) {
        qWarning("quorvila-shots: the information base is not built; no pictures of the viewer");
        return;
    }
    data::TDM dm;
    dm.DataModuleCreate(dados);
    dm.openInfo();
    help::TFormHelp viewer(dm);
    // The viewer is registered so that help::openPage() shows pages in it, and it is unregistered
    // at the end, before it goes out of scope.
    help::setViewer(&viewer);
    for (int code : {2033, 2001, 1101, 1201}) {
        help::openPage(code);
        QTest::qWait(100);
        testsupport::shot(&viewer, QString("help_%1.png").arg(code));
    }
    help::openPage(2033);
    viewer.BtMais->click();
    QTest::qWait(100);
    testsupport::shot(viewer.Popup1, "help_related.png");
    viewer.Popup1->hide();
    data::Table *info = &dm.tbInfo();
    info->locate("Codigo", 1101);
    // This picture is decoded from the Imagem bytes of the located record rather than grabbed from
    // a widget. It is therefore saved by hand, and only when QUORVILA_SHOTS is set, as shot()
    // would do.
    QPixmap verse;
    verse.loadFromData(info->value("Imagem").toByteArray());
    if (const QString dir = qEnvironmentVariable("QUORVILA_SHOTS"); !dir.isEmpty())
        verse.save(dir + "/verse_1101.png");
    help::setViewer(nullptr);
}

void helpScreens()
{
    viewer();
    for (int tab = 0; tab < 6; ++tab) {
        // A new quick-help form is built for each tab, so every picture starts from a fresh
        // window.
        help::TFormHelpFast quick;
        quick.findChild<QTabWidget *>("PageControlHelp")->setCurrentIndex(tab);
        quick.show();
        QTest::qWait(50);
        testsupport::shot(&quick, QString("helpfast_%1.png").arg(tab));
    }
    for (int page = 0; page < 4; ++page) {
        help::TFormAbout about(page);
        about.show();
        QTest::qWait(50);
        testsupport::shot(&about, QString("about_%1.png").arg(page));
    }
    const QString dados = qEnvironmentVariable("QUORVILA_DADOS");
    if (dados.isEmpty())
        return;
    data::TDM dm;
    dm.DataModuleCreate(dados);
    dm.openInfo();
    help::TFormBiblia reader(dm);
    reader.show();
    auto *tree = reader.findChild<QTreeWidget *>("TreeView1");
    QTest::qWait(50);
    testsupport::shot(&reader, "biblia_intro.png");
    // The item is reached by position: the sixth top-level item, its sixth child, then that
    // child's seventh child.
    tree->setCurrentItem(tree->topLevelItem(5)->child(5)->child(6));
    QTest::qWait(50);
    testsupport::shot(&reader, "biblia_1071.png");
}

} // namespace shots
