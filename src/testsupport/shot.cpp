/*
 * Saves a widget's picture into the folder QUORVILA_SHOTS names, adding a .png suffix when the
 * name has none.
 */
#include "shot.h"

#include <QFileInfo>
#include <QPixmap>
#include <QWidget>

namespace testsupport {

void shot(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("QUORVILA_SHOTS");
    if (dir.isEmpty() || !w)
        return;
    const QString file = QFileInfo(name).suffix().isEmpty() ? name + ".png" : name;
    w->grab().save(dir + "/" + file);
}

} // namespace testsupport
