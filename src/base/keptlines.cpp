/*
 * Works on the text as lines split at '\n', with empty lines dropped, and finds a key by its
 * "key=" prefix.
 */
#include "keptlines.h"

#include <QStringList>

namespace base {

QString keptValue(const QString &kept, const QString &key)
{
    const QString prefix = key + '=';
    for (const QString &line : kept.split('\n', Qt::SkipEmptyParts))
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    return {};
}

QString withKeptValue(const QString &kept, const QString &key, const QString &value)
{
    if (value.contains('\n') || value.contains('\r'))
        return kept;
    const QString prefix = key + '=';
    QStringList lines;
    // Every line for the key is dropped, so duplicates collapse: "A=1\nB=2\nA=3" with A set to 9
    // gives "B=2\nA=9".
    for (const QString &line : kept.split('\n', Qt::SkipEmptyParts))
        if (!line.startsWith(prefix))
            lines << line;
    if (!value.isEmpty())
        lines << prefix + value;
    return lines.join('\n');
}

} // namespace base
