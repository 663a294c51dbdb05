// The form in which every text search compares texts: upper case without the accents of Latin
// letters, so "salario", "SALÁRIO" and "Salário" are one key, "acao" finds "ação" and "ç" is "C".
// Ordinal signs read as their letters ("1º" is "1O", "1ª" is "1A"), compatibility forms as their
// plain letters or digits ("ﬁ" is "FI", "²" is "2"), and combining marks after a Latin letter
// (texts written decomposed) are dropped. Letters of other scripts keep their marks and are only
// put in upper case: a Greek or Japanese word stays the word it is. Nothing else changes, so
// quotes, "%" and "_" stay themselves and a search for them is literal.
#pragma once

#include <QString>
#include <QStringView>

namespace base {

QString foldedForSearch(QStringView text);

// Whether `text`, folded, contains `foldedNeedle` (already folded with foldedForSearch()).
bool foldedContains(QStringView text, QStringView foldedNeedle);

} // namespace base
