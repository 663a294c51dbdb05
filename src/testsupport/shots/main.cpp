// quorvila-shots [folder]: saves pictures of the program's screens in the folder given (or the
// one QUORVILA_SHOTS names, or the current one), for a look at what the user sees. Run it under
// a real or virtual display. QUORVILA_DADOS may name a data folder with a built information
// base: the panels, the viewer and the Bible reader then show its pages.
#include "shots.h"

#include <base/application.h>

#include <QDir>

int main(int argc, char **argv)
{
    base::Application a(argc, argv);
    QString out =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : qEnvironmentVariable("QUORVILA_SHOTS");
    if (out.isEmpty())
        out = QDir::currentPath();
    QDir().mkpath(out);
    qputenv("QUORVILA_SHOTS", QDir(out).absolutePath().toLocal8Bit());
    shots::mainWindow();
    shots::helpScreens();
    shots::userScreens();
    shots::entryScreens();
    return 0;
}
