// The search key every text search compares: case and the accents of Latin letters go, the rest
// of the text stays as it is.
#include <base/textfold.h>

#include <gtest/gtest.h>

using base::foldedContains;
using base::foldedForSearch;

namespace {

struct FoldCase
{
    const char *name;
    const char16_t *text;
    const char16_t *folded;
};
class Fold : public ::testing::TestWithParam<FoldCase>
{
};
TEST_P(Fold, Key)
{
    EXPECT_EQ(foldedForSearch(QString::fromUtf16(GetParam().text)),
              QString::fromUtf16(GetParam().folded));
}
INSTANTIATE_TEST_SUITE_P(
    Cases, Fold,
    ::testing::Values(FoldCase{"plainAscii", u"Salario nov/26", u"SALARIO NOV/26"},
                      FoldCase{"acuteAndCase", u"Salário", u"SALARIO"},
                      FoldCase{"upperAccented", u"SALÁRIO", u"SALARIO"},
                      FoldCase{"cedillaAndTilde", u"ação", u"ACAO"},
                      FoldCase{"upperCedillaTilde", u"RESTITUIÇÃO", u"RESTITUICAO"},
                      FoldCase{"circumflexGrave", u"você à pé", u"VOCE A PE"},
                      FoldCase{"diaeresis", u"lingüiça", u"LINGUICA"},
                      FoldCase{"ordinals", u"1º andar, 2ª via", u"1O ANDAR, 2A VIA"},
                      FoldCase{"decomposedMarks", u"Sala\u0301rio ac\u0327a\u0303o",
                               u"SALARIO ACAO"},
                      FoldCase{"sharpS", u"Straße", u"STRASSE"},
                      FoldCase{"ligatureAndSuperscript", u"\uFB01m m²", u"FIM M2"},
                      FoldCase{"extendedAdditional", u"Nguyễn", u"NGUYEN"},
                      FoldCase{"greekKeepsItsMarks", u"άλφα", u"ΆΛΦΑ"},
                      FoldCase{"cyrillicUpperOnly", u"жизнь", u"ЖИЗНЬ"},
                      FoldCase{"japaneseKeepsDakuten", u"が\u3099", u"が\u3099"},
                      FoldCase{"markAfterNonLatinKept", u"ж\u0301", u"Ж\u0301"},
                      FoldCase{"wildcardsAndQuotes", u"50% _x_ 'a' \"b\" ') OR 1=1 --",
                               u"50% _X_ 'A' \"B\" ') OR 1=1 --"},
                      FoldCase{"emojiSurrogates", u"pão 🍞", u"PAO 🍞"}, FoldCase{"empty", u"", u""}),
    [](const ::testing::TestParamInfo<FoldCase> &c) { return std::string(c.param.name); });

TEST(Fold, SpellingsFindEachOther)
{
    const QString typed[] = {"salario", "SALÁRIO", "Salário", "sAlArIo"};
    for (const QString &a : typed)
        for (const QString &b : typed)
            EXPECT_TRUE(foldedContains(QString("Pago: " + b + " nov/26"), foldedForSearch(a)))
                << a.toStdString() << " / " << b.toStdString();
    EXPECT_TRUE(foldedContains(u"Compra cartão Pão de Açúcar", foldedForSearch(u"pao de acucar")));
    EXPECT_FALSE(foldedContains(u"Compra cartão", foldedForSearch(u"cartões")));
}

} // namespace
