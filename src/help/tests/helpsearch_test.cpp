// The help viewer's search over a small set of pages: case and accents ignored, every word
// needed, a title match before a text-only one, the least frequent word before the total, and
// ties in the alphabetical order of the titles without their accents.
#include <help/helpsearch.h>

#include <help/infobasebuild.h>
#include <help/infocodes.h>
#include <help/pagedocument.h>

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

namespace {

QList<help::SearchPage> fixturePages()
{
    return {
        {2001, 2, "Reflexão sobre o Salário",
         "O salário chega e vai embora. Guarde parte do salário antes de gastar."},
        {2002, 4, "Orçamento Doméstico",
         "Anote o salário e cada despesa. Uma reflexão por mês ajuda."},
        {2003, 4, "Cartão de Crédito",
         "O cartão cobra juros altos: juros sobre juros. Use o cartão com cuidado."},
        {2004, 3, "Juros", "Quem compra no cartão de crédito paga caro."},
        {2005, 3, "Ética e Dinheiro", "Ser honesto em cada despesa."},
        {2006, 3, "Fundos de Reserva",
         "Uma despesa inesperada pede reserva; outra despesa também."},
        {2007, 4, "Dívidas", "Cada despesa conta. Despesa anotada é despesa vista."},
        {2008, 4, "Reserva de Emergência",
         "A reserva cobre meses. Reserva, reserva, reserva: monte a reserva antes da despesa."},
    };
}

struct FindCase
{
    const char *name;
    const char *query;
    std::vector<qlonglong> expected; // codes, best first
};

void PrintTo(const FindCase &c, std::ostream *os)
{
    *os << c.name;
}

class HelpSearch : public ::testing::TestWithParam<FindCase>
{
};

TEST_P(HelpSearch, ListsTheMatchingPagesBestFirst)
{
    const help::SearchIndex index(fixturePages());
    std::vector<qlonglong> codes;
    for (const help::SearchHit &hit : index.find(QString::fromUtf8(GetParam().query)))
        codes.push_back(hit.code);
    EXPECT_EQ(codes, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HelpSearch,
    ::testing::Values(
        FindCase{"accentsAndCaseIgnored_titleBeforeText", "REFLEXAO", {2001, 2002}},
        FindCase{"anAccentTypedFindsTheWord", "cartão", {2003, 2004}},
        FindCase{"partOfAWord", "salar", {2001, 2002}},
        // 2003 names "juros" three times in its text, 2004 once but in its title.
        FindCase{"titleMatchBeforeMoreOccurrencesInTheText", "juros", {2004, 2003}},
        FindCase{"allWordsInTheTitleBeforeNone", "credito cartao", {2003, 2004}},
        FindCase{"everyWordNeeded", "salario despesa", {2002}},
        // 2008 has "reserva" six times and "despesa" once; 2006 each twice.
        FindCase{"theLeastFrequentWordBeforeTheTotal", "reserva despesa", {2006, 2008}},
        // Three, two, then one each: "Ética" before "Orçamento" and "Reserva" as E before O.
        FindCase{"moreOccurrencesFirstThenTitlesWithoutAccents",
                 "despesa",
                 {2007, 2006, 2005, 2002, 2008}},
        FindCase{"noMatch", "hipoteca", {}},
        FindCase{"oneWordMissingFromEveryPage", "juros hipoteca", {}},
        FindCase{"blanksOnly", "   ", {}}, FindCase{"empty", "", {}}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(HelpSearchWords, FoldedDistinctInTheOrderTyped)
{
    EXPECT_EQ(help::searchWords(u"  Reflexão   reflexao\tDinheiro "),
              QStringList({"REFLEXAO", "DINHEIRO"}));
    EXPECT_TRUE(help::searchWords(u" \t ").isEmpty());
}

TEST(HelpSearchIndex, AHitCarriesTheTitleAndKindAsStored)
{
    const help::SearchIndex index(fixturePages());
    EXPECT_EQ(index.size(), 8);
    const QList<help::SearchHit> hits = index.find(u"etica");
    ASSERT_EQ(hits.size(), 1);
    EXPECT_EQ(hits[0].title, QString("Ética e Dinheiro"));
    EXPECT_EQ(hits[0].kind, 3);
    EXPECT_EQ(hits[0].wordsInTitle, 1);
}

// The program's own pages, as the viewer indexes them (the templates left out, the text without
// its markup): typical searches find the pages a user means, and each takes a few milliseconds,
// since the words are folded once for all the searches.
TEST(HelpSearchIndex, TheProgramsPagesAreSearchedQuickly)
{
    QList<help::SearchPage> pages;
    QElapsedTimer clock;
    clock.start();
    for (const QString &file : help::pageFiles(QStringLiteral(QUORVILA_CONTENT_DIR))) {
        const help::PageSource p = help::readPage(file);
        if (!help::isAnalysisTemplate(int(p.codigo)))
            pages.append({p.codigo, int(p.tipo), p.titulo, help::plainText(p.texto)});
    }
    const help::SearchIndex index(pages);
    const qint64 indexing = clock.elapsed();
    ASSERT_GT(index.size(), 150);

    qint64 slowest = 0;
    const auto timed = [&](const char16_t *query) {
        clock.restart();
        QList<help::SearchHit> hits = index.find(query);
        slowest = std::max(slowest, clock.nsecsElapsed() / 1000);
        return hits;
    };
    const QList<help::SearchHit> loans = timed(u"emprestimo");
    ASSERT_FALSE(loans.isEmpty());
    EXPECT_TRUE(loans[0].title.contains("Empréstimo")) << loans[0].title.toStdString();
    const QList<help::SearchHit> income = timed(u"SALARIO");
    ASSERT_FALSE(income.isEmpty());
    for (const char16_t *q :
         {u"a", u"e", u"de", u"reflexao dinheiro", u"lancamento conta saldo", u"xyzzy"})
        timed(q);
    EXPECT_TRUE(timed(u"xyzzy").isEmpty());
    std::cout << index.size() << " pages indexed in " << indexing << " ms; the slowest search took "
              << slowest << " us\n";
    EXPECT_LT(slowest, 100'000); // a search runs at each key typed
}

} // namespace
