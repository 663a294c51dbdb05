// The type-ahead of the program's lists and grids compares texts by their search key
// (textfold.h): typing "agua" in a list of accounts lands on "Água", "sal" on "Salário". An item
// model's match() (which QAbstractItemView::keyboardSearch() and QComboBox call) hands its
// text matches here.
#pragma once

#include <QAbstractItemModel>

#include <optional>

namespace base {

// The rows of `start`'s column, from `start` on (then from the top when Qt::MatchWrap), whose
// `role` text folded begins with (Qt::MatchStartsWith), contains, ends with or equals
// (Qt::MatchFixedString) `value` folded, at most `hits` of them (-1: all). Empty (no answer) for
// the matches that do not compare texts without case (Qt::MatchCaseSensitive, Qt::MatchExactly,
// wildcards, regular expressions, recursion): the model's own match() answers those.
std::optional<QModelIndexList> foldedMatch(const QAbstractItemModel &model,
                                           const QModelIndex &start, int role,
                                           const QVariant &value, int hits, Qt::MatchFlags flags);

} // namespace base
