// Reading the information base for the panels and the reader: the candidates of a kind in code
// order, a page by code, with a missing code told apart from an empty page, and the pages the
// help viewer's search reads.
#include <help/infopages.h>

#include <data/UDM.h>
#include <help/infocodes.h>
#include <testsupport/infobasefixture.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct InfoPages : ::testing::Test
{
    QTemporaryDir dir;
    data::TDM dm;
    void SetUp() override
    {
        testsupport::makeEmptyInformationBase(dir.path());
        testsupport::addInformationPages(dir.path(),
                                         {{1202, 2, "Segunda", "<p>b</p>", "Dica b", {}},
                                          {1101, 1, "Verso", "<p>v</p>", {}, QByteArray("PNG")},
                                          {1201, 2, "Primeira", "<p>a</p>", "Dica a", {}},
                                          {2008, 4, "Ajuda", "<p>h</p>", {}, {}}});
        dm.DataModuleCreate(dir.path());
        dm.openInfo();
    }
};

TEST_F(InfoPages, CodesOfAKindInCodeOrder)
{
    EXPECT_EQ(help::pageCodes(dm.infoDb(), dm.tbInfo(), help::KindReflection),
              QList<qlonglong>({1201, 1202}));
    EXPECT_EQ(help::pageCodes(dm.infoDb(), dm.tbInfo(), help::KindVerse), QList<qlonglong>({1101}));
    EXPECT_TRUE(help::pageCodes(dm.infoDb(), dm.tbInfo(), help::KindArticle).isEmpty());
}

TEST_F(InfoPages, APageByCode)
{
    const auto verse = help::readPage(dm.infoDb(), dm.tbInfo(), 1101);
    ASSERT_TRUE(verse);
    EXPECT_EQ(verse->tipo, 1);
    EXPECT_EQ(verse->titulo.toStdString(), "Verso");
    EXPECT_EQ(verse->imagem, QByteArray("PNG"));
    const auto dica = help::readPage(dm.infoDb(), dm.tbInfo(), 1202);
    ASSERT_TRUE(dica);
    EXPECT_EQ(dica->dica.toStdString(), "Dica b");
    EXPECT_EQ(dica->texto.toStdString(), "<p>b</p>");
    EXPECT_FALSE(help::readPage(dm.infoDb(), dm.tbInfo(), 1999));
}

// The related pages of a help page: those that exist, in code order, at most the limit; a code
// list in any order, with codes of no page, never changes the answer's order.
TEST_F(InfoPages, TitlesOfRelatedPages)
{
    using Titles = QList<std::pair<qlonglong, QString>>;
    EXPECT_EQ(help::pageTitles(dm.infoDb(), dm.tbInfo(), {2008, 1999, 1202, 1101}, 8),
              Titles({{1101, "Verso"}, {1202, "Segunda"}, {2008, "Ajuda"}}));
    EXPECT_EQ(help::pageTitles(dm.infoDb(), dm.tbInfo(), {2008, 1202, 1101}, 2),
              Titles({{1101, "Verso"}, {1202, "Segunda"}}));
    EXPECT_TRUE(help::pageTitles(dm.infoDb(), dm.tbInfo(), {1999}, 8).isEmpty());
    EXPECT_TRUE(help::pageTitles(dm.infoDb(), dm.tbInfo(), {}, 8).isEmpty());
}

// What the help viewer's search reads: every page with its title and text, in code order, but
// the calculators' templates, whose placeholders are no text to read.
TEST_F(InfoPages, PagesForTheSearchLeaveTheTemplatesOut)
{
    testsupport::addInformationPages(dir.path(),
                                     {{3011, 3, "Análise", "<p>&lt;VALOR&gt;</p>", {}, {}},
                                      {3044, 3, "Advertência", "<p>Riqueza.</p>", {}, {}}});
    QList<qlonglong> codes;
    for (const help::InfoPage &p : help::searchablePages(dm.infoDb(), dm.tbInfo()))
        codes << p.codigo;
    EXPECT_EQ(codes, QList<qlonglong>({1101, 1201, 1202, 2008, 3044}));
    const help::InfoPage last = help::searchablePages(dm.infoDb(), dm.tbInfo()).last();
    EXPECT_EQ(last.tipo, 3);
    EXPECT_EQ(last.titulo.toStdString(), "Advertência");
    EXPECT_EQ(last.texto.toStdString(), "<p>Riqueza.</p>");
    EXPECT_TRUE(last.imagem.isEmpty());
}

} // namespace
