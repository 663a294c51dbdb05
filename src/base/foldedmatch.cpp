/*
 * Answers Qt text matches by comparing folded search keys: it scans one column under start's
 * parent from start's row to the end, then from the top up to start's row with MatchWrap. A
 * nullopt result leaves the answer to the model's own match().
 */
#include "foldedmatch.h"

#include "textfold.h"

namespace base {

std::optional<QModelIndexList> foldedMatch(const QAbstractItemModel &model,
                                           const QModelIndex &start, int role,
                                           const QVariant &value, int hits, Qt::MatchFlags flags)
{
    const int type = int(flags & Qt::MatchTypeMask);
    const bool text = type == Qt::MatchFixedString || type == Qt::MatchStartsWith ||
                      type == Qt::MatchEndsWith || type == Qt::MatchContains;
    // Other match types, case-sensitive or recursive searches and an invalid start index get no
    // answer here.
    if (!text || (flags & (Qt::MatchCaseSensitive | Qt::MatchRecursive)) || !start.isValid())
        return std::nullopt;
    const QString key = foldedForSearch(value.toString());
    const QModelIndex parent = start.parent();
    const int rows = model.rowCount(parent);
    QModelIndexList found;
    const auto scan = [&](int from, int to) {
        // hits below zero means no limit; found is shared by both scans, so the limit covers them
        // together.
        for (int r = from; r < to && (hits < 0 || found.size() < hits); ++r) {
            const QModelIndex i = model.index(r, start.column(), parent);
            const QString t = foldedForSearch(model.data(i, role).toString());
            if (type == Qt::MatchStartsWith ? t.startsWith(key)
                : type == Qt::MatchContains ? t.contains(key)
                : type == Qt::MatchEndsWith ? t.endsWith(key)
                                            : t == key)
                found << i;
        }
    };
    scan(start.row(), rows);
    if (flags & Qt::MatchWrap)
        scan(0, start.row());
    return found;
}

} // namespace base
