// For looking at the screens the tests drive: with QUORVILA_SHOTS naming a folder, a picture of
// a widget is saved there; without it nothing happens. Never a check.
#pragma once

#include <QString>

class QWidget;

namespace testsupport {

// Saves `w` as <QUORVILA_SHOTS>/<name>; ".png" is added to a name without a suffix.
void shot(QWidget *w, const QString &name);

} // namespace testsupport
