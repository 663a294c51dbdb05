// The search key every text search compares: case and the accents of Latin letters go, the rest
// of the text stays as it is.
#include <base/foldedmatch.h>
#include <base/textfold.h>

#include <QStringListModel>

#include <gtest/gtest.h>

#include <string>

using base::appendFoldedUtf8;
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

// The UTF-8 fold (what the SQL functions use on the rows as SQLite hands them over) gives the
// bytes of the QString fold for every character, alone, after a Latin letter (where a combining
// mark is dropped) and after a letter of another script (where it is kept).
std::string utf8Fold(QStringView text, std::string out = {})
{
    const QByteArray u = text.toUtf8();
    appendFoldedUtf8(out, std::string_view(u.constData(), size_t(u.size())));
    return out;
}

TEST(FoldUtf8, EveryCharacterAsTheQStringFold)
{
    int checked = 0;
    for (char32_t c = 1; c < 0x110000; ++c) {
        if (c >= 0xD800 && c < 0xE000)
            continue; // surrogates are no characters of UTF-8
        if (c > 0x3000 && c < 0xF900 && c % 97 != 0)
            continue; // CJK and the private use area: a sample is enough
        if (c > 0x20000 && c % 251 != 0)
            continue;
        const QString one = QString::fromUcs4(&c, 1);
        for (const QString &before :
             {QString(), QString("a"), QString(QChar(0xE1)), QString(QChar(0x436))}) {
            const QString text = before + one + one;
            const std::string folded = utf8Fold(text);
            ASSERT_EQ(folded, foldedForSearch(text).toUtf8().toStdString())
                << "U+" << std::hex << uint(c) << " after \"" << before.toStdString() << '"';
        }
        ++checked;
    }
    EXPECT_GT(checked, 60000);
}

TEST(FoldUtf8, AppendsToWhatTheBufferHolds)
{
    EXPECT_EQ(utf8Fold(u"ação", "x:"), "x:ACAO");
    EXPECT_EQ(utf8Fold(u"Salário nov/26 - Empresa XYZ Ltda"), "SALARIO NOV/26 - EMPRESA XYZ LTDA");
}

TEST(FoldUtf8, BytesThatAreNotUtf8ReadAsReplacementCharacters)
{
    const std::string bad = "a\xC3(b\xFF\xE2\x82";
    std::string out;
    appendFoldedUtf8(out, bad);
    EXPECT_EQ(out, "A\xEF\xBF\xBD(B\xEF\xBF\xBD\xEF\xBF\xBD");
}

// The type-ahead's match over a list: the texts' keys compared, from the start row on and round
// to the top with Qt::MatchWrap; the exact and case-sensitive matches are left to the model.
struct MatchCase
{
    const char *name;
    int startRow;
    const char *typed;
    Qt::MatchFlags flags;
    std::vector<int> rows; // {-1}: left to the model
};
class FoldedMatch : public ::testing::TestWithParam<MatchCase>
{
};
TEST_P(FoldedMatch, Rows)
{
    const QStringListModel list(
        QStringList{"Aluguel", "Água e luz", "Salário nov/26", "Sala", "Farmácia ação", "50% _a_"});
    const MatchCase &c = GetParam();
    const auto found = base::foldedMatch(list, list.index(c.startRow), Qt::DisplayRole,
                                         QString::fromUtf8(c.typed), -1, c.flags);
    std::vector<int> rows;
    if (!found)
        rows.push_back(-1);
    else
        for (const QModelIndex &i : *found)
            rows.push_back(i.row());
    EXPECT_EQ(rows, c.rows);
}
constexpr Qt::MatchFlags kTypeAhead = Qt::MatchStartsWith | Qt::MatchWrap;
INSTANTIATE_TEST_SUITE_P(
    Cases, FoldedMatch,
    ::testing::Values(
        MatchCase{"plainFindsAccented", 0, "agua", kTypeAhead, {1}},
        MatchCase{"accentedFindsPlain", 0, "ÁLU", kTypeAhead, {0}},
        MatchCase{"prefixFromTheStartRowThenWraps", 3, "sal", kTypeAhead, {3, 2}},
        MatchCase{"noWrap", 3, "sal", Qt::MatchStartsWith, {3}},
        MatchCase{"prefixOnly", 0, "acao", kTypeAhead, {}},
        MatchCase{"contains", 0, "acao", Qt::MatchContains, {4}},
        MatchCase{"endsWith", 0, "LUZ", Qt::MatchEndsWith, {1}},
        MatchCase{"wholeText", 0, "salario NOV/26", Qt::MatchFixedString, {2}},
        MatchCase{"wildcardCharactersAreLiteral", 0, "%", Qt::MatchContains, {5}},
        MatchCase{"underscoreLiteral", 0, "_A_", Qt::MatchContains, {5}},
        MatchCase{
            "caseSensitiveLeftToTheModel", 0, "sal", kTypeAhead | Qt::MatchCaseSensitive, {-1}},
        MatchCase{"exactLeftToTheModel", 0, "Sala", Qt::MatchExactly, {-1}}),
    [](const ::testing::TestParamInfo<MatchCase> &c) { return std::string(c.param.name); });

} // namespace
