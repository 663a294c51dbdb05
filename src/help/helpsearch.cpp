/*
 * Implements the matching and ranking described in the header: searchWords splits the folded
 * query, SearchIndex keeps each page's folded title and text, and find scores each page through
 * hitOf before sorting the hits by a tuple key.
 */
#include "helpsearch.h"

#include <base/textfold.h>

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

namespace help {

// How often `word` (folded, not empty) occurs in `folded`, occurrences not overlapping.
static int occurrences(const QString &folded, const QString &word)
{
    int n = 0;
    // Resumes after the whole match, so matches never overlap: "aa" counts 2 in "aaaa" and 1 in
    // "aaa".
    for (qsizetype at = folded.indexOf(word); at >= 0; at = folded.indexOf(word, at + word.size()))
        ++n;
    return n;
}

QStringList searchWords(QStringView query)
{
    const QString folded = base::foldedForSearch(query);
    QStringList words;
    qsizetype start = -1; // where the word being read began, -1 between words
    // Runs one past the end, so a word at the end is closed by the same blank test.
    for (qsizetype i = 0; i <= folded.size(); ++i) {
        const bool blank = i == folded.size() || folded[i].isSpace();
        if (!blank && start < 0)
            start = i;
        if (blank && start >= 0) {
            const QString w = folded.mid(start, i - start);
            if (!words.contains(w))
                words << w;
            start = -1;
        }
    }
    return words;
}

SearchIndex::SearchIndex(const QList<SearchPage> &pages)
{
    m_pages.reserve(pages.size());
    for (const SearchPage &p : pages)
        m_pages.push_back({p.code, p.kind, p.title, base::foldedForSearch(p.title),
                           base::foldedForSearch(p.text)});
}

// The hit of `page` for `words`, or nothing when the page lacks one of them.
static std::optional<SearchHit> hitOf(qlonglong code, int kind, const QString &title,
                                      const QString &foldedTitle, const QString &foldedText,
                                      const QStringList &words)
{
    SearchHit hit{code, kind, title, 0, 0, 0};
    for (const QString &w : words) {
        const int inTitle = occurrences(foldedTitle, w);
        const int n = inTitle + occurrences(foldedText, w);
        if (n == 0)
            return std::nullopt;
        hit.wordsInTitle += inTitle > 0 ? 1 : 0;
        // occurrences is 0 only before the first word, since each word that gets here adds n > 0;
        // counts of 3 then 1 give fewest 1 and occurrences 4.
        hit.fewest = hit.occurrences == 0 ? n : std::min(hit.fewest, n);
        hit.occurrences += n;
    }
    return hit;
}

QList<SearchHit> SearchIndex::find(QStringView query) const
{
    const QStringList words = searchWords(query);
    if (words.isEmpty())
        return {};
    // The pointer points into m_pages, which find does not change, and serves the alphabetical
    // tie-break.
    std::vector<std::pair<SearchHit, const QString *>> found; // with the folded title
    for (const Folded &p : m_pages)
        if (auto hit = hitOf(p.code, p.kind, p.title, p.foldedTitle, p.foldedText, words))
            found.emplace_back(std::move(*hit), &p.foldedTitle);
    const auto key = [](const std::pair<SearchHit, const QString *> &f) {
        const SearchHit &h = f.first;
        // Negated counts put larger values first under the tuple's ascending order; std::sort is
        // not stable, but it can only swap entries whose whole key is equal.
        return std::make_tuple(-h.wordsInTitle, -h.fewest, -h.occurrences, *f.second, h.code);
    };
    std::sort(found.begin(), found.end(),
              [&key](const auto &a, const auto &b) { return key(a) < key(b); });
    QList<SearchHit> hits;
    hits.reserve(qsizetype(found.size()));
    for (auto &f : found)
        hits << std::move(f.first);
    return hits;
}

} // namespace help
