#include "textfold.h"

#include <array>

namespace base {

namespace {

// The Latin blocks whose letters carry accents: Latin-1 Supplement, Latin Extended-A and -B
// (U+0080..U+024F) and Latin Extended Additional (U+1E00..U+1EFF).
constexpr char16_t kLatinEnd = 0x250;
constexpr char16_t kAdditionalBegin = 0x1E00, kAdditionalEnd = 0x1F00;

bool isLatin(char16_t c)
{
    return c < kLatinEnd || (c >= kAdditionalBegin && c < kAdditionalEnd);
}

bool isCombiningMark(char16_t c)
{
    return c >= 0x300 && c < 0x370;
}

// The folded form of one character of the Latin blocks: its compatibility decomposition without
// marks, in upper case (one or more characters: "ß" is "SS", "½" is "1⁄2").
QString foldOne(char16_t c)
{
    const QString decomposed = QString(QChar(c)).normalized(QString::NormalizationForm_KD);
    QString kept;
    for (QChar d : decomposed)
        if (d.category() != QChar::Mark_NonSpacing && d.category() != QChar::Mark_Enclosing &&
            d.category() != QChar::Mark_SpacingCombining)
            kept += d;
    if (kept.isEmpty())
        kept = QChar(c);
    return kept.toUpper();
}

// Each character of the Latin blocks folds to one character (kept in `single`) or, rarely, to
// several (`single` is 0 and `several` holds them).
struct FoldTable
{
    static constexpr int kSize = (kLatinEnd - 0x80) + (kAdditionalEnd - kAdditionalBegin);
    std::array<char16_t, kSize> single{};
    std::array<QString, kSize> several;

    static int slot(char16_t c)
    {
        return c < kLatinEnd ? c - 0x80 : c - kAdditionalBegin + (kLatinEnd - 0x80);
    }
    FoldTable()
    {
        const auto fill = [this](char16_t c) {
            const QString f = foldOne(c);
            if (f.size() == 1)
                single[slot(c)] = f[0].unicode();
            else
                several[slot(c)] = f;
        };
        for (char16_t c = 0x80; c < kLatinEnd; ++c)
            fill(c);
        for (char16_t c = kAdditionalBegin; c < kAdditionalEnd; ++c)
            fill(c);
    }
    void append(QString &out, char16_t c) const
    {
        const int i = slot(c);
        if (single[i])
            out += QChar(single[i]);
        else
            out += several[i];
    }
};

const FoldTable &foldTable()
{
    static const FoldTable table;
    return table;
}

} // namespace

QString foldedForSearch(QStringView text)
{
    QString out;
    out.reserve(text.size());
    bool afterLatin = false; // the last character kept is a Latin letter or digit
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            out += QChar(c >= 'a' && c <= 'z' ? char16_t(c - 'a' + 'A') : c);
            afterLatin = true;
            continue;
        }
        if (isCombiningMark(c) && afterLatin)
            continue;
        if (isLatin(c)) {
            foldTable().append(out, c);
            afterLatin = true;
            continue;
        }
        if (c >= 0xFB00 && c <= 0xFB06) { // the Latin ligatures: "ﬁ" is "FI"
            out += foldOne(c);
            afterLatin = true;
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += text.mid(i, 2).toString().toUpper();
            ++i;
        } else {
            out += QChar(c).toUpper();
        }
        afterLatin = false;
    }
    return out;
}

bool foldedContains(QStringView text, QStringView foldedNeedle)
{
    return foldedForSearch(text).contains(foldedNeedle);
}

} // namespace base
