// Typing any text into a widget, accented letters included (QTest::keyClicks takes ASCII only):
// one key press and release per character, its text as a keyboard would give it.
#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

namespace testsupport {

inline void typeText(QWidget *widget, const QString &text)
{
    for (QChar c : text) {
        // Letters of Latin-1 have a key of their own (Qt::Key_Aacute); the others none.
        const QChar upper = c.toUpper();
        const auto key = upper.unicode() < 0x100 ? Qt::Key(upper.unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(c), Qt::NoModifier);
    }
}

} // namespace testsupport
