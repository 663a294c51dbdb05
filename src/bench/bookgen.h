// A generated book for the benchmark: a fresh installation in a directory and N entries spread
// evenly over the years before `end`, on the starting chart, written through the storage layer.
#pragma once

#include "bench.h"

#include <data/database.h>

#include <QDate>
#include <QString>

namespace data {
class TDM;
}

namespace bench {

// Creates the installation in `dir` (which must be empty) and appends `entries` entries.
void generateBook(const QString &dir, int entries, int years, const QDate &end);

// The last day of the books the parts generate.
inline const QDate kBookEnd{2026, 12, 31};
// Generates the book of `o` (its entries and years, ending on kBookEnd) in the folder `name` of
// the work folder and opens user 0001's tables in `dm`, as a signed-in session has them.
void openGeneratedBook(data::TDM &dm, const Options &o, const QString &name);

} // namespace bench
