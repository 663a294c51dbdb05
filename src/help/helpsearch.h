// Searching the information base's pages by title and text, for the help viewer's search box.
// Plain data only: the pages come in as plain text (the viewer turns their rich text into words
// and reads them from TbInfo), and every comparison is on base::foldedForSearch(), so case and
// accents are ignored ("reflexao" finds "Reflexão", "SALARIO" finds "salário").
//
// What matches: the query is cut at blanks into words, and a page is listed only when EVERY word
// is found in its title or its text (anywhere in a word: "salar" finds "salário"). A page that
// lacks one of the words is not listed, so a longer query narrows the list.
//
// The order, best first:
//   1. pages with more of the words in their title (all of them before some, some before none),
//      so a title match comes before a text-only match;
//   2. pages where the least frequent of the words is found more often (title and text
//      together), so a page about every word comes before one that names one word in passing;
//   3. pages with more occurrences of all the words together;
//   4. the title in alphabetical order (case and accents ignored), then the code.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace help {

struct SearchPage
{
    qlonglong code = 0;
    int kind = 0; // TbInfo.Tipo
    QString title;
    QString text; // plain text, without markup
};

struct SearchHit
{
    qlonglong code = 0;
    int kind = 0;
    QString title;
    int wordsInTitle = 0; // how many of the query's words the title holds
    int fewest = 0;       // occurrences of the least frequent word (title and text)
    int occurrences = 0;  // occurrences of all the words (title and text)
};

// The query's words in their folded form, in the order typed, each once; blanks and an empty
// query give none.
QStringList searchWords(QStringView query);

// The pages folded once, so that each search only scans them. Immutable after construction.
class SearchIndex
{
public:
    SearchIndex() = default;
    explicit SearchIndex(const QList<SearchPage> &pages);

    // The pages that hold every word of `query`, best first (the order above). A query of no
    // words lists nothing.
    QList<SearchHit> find(QStringView query) const;
    qsizetype size() const { return qsizetype(m_pages.size()); }

private:
    struct Folded
    {
        qlonglong code;
        int kind;
        QString title;
        QString foldedTitle;
        QString foldedText;
    };
    std::vector<Folded> m_pages;
};

} // namespace help
