#pragma once
// A user's kept settings as one text of "KEY=value" lines, the form the user's row keeps them in
// (the dialog folders, the window places and column widths). Keys are compared as given.
#include <QString>

namespace base {

// The value kept for `key`; empty when none.
QString keptValue(const QString &kept, const QString &key);
// `kept` with `key`'s value replaced by `value` (added at the end when absent, removed when
// `value` is empty), the other lines as they were. A value holding a line break is not kept.
QString withKeptValue(const QString &kept, const QString &key, const QString &value);

} // namespace base
