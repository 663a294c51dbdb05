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

#include <string>
#include <string_view>

namespace base {

QString foldedForSearch(QStringView text);

// Whether `text`, folded, contains `foldedNeedle` (already folded with foldedForSearch()).
bool foldedContains(QStringView text, QStringView foldedNeedle);

// The same key for UTF-8 text (as SQLite hands a row's text over), appended to `out` as UTF-8:
// the bytes of foldedForSearch(QString::fromUtf8(utf8)).toUtf8(), made without a QString, so a
// buffer kept from row to row folds every row with no allocation. Each byte sequence that is not
// UTF-8 reads as one U+FFFD.
void appendFoldedUtf8(std::string &out, std::string_view utf8);

} // namespace base
