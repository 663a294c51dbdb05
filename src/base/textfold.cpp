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
    std::array<std::string, kSize> utf8; // the folded form of each, as UTF-8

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
            utf8[slot(c)] = f.toStdString();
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

void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// One character of UTF-8 that does not begin with an ASCII byte: the character and the bytes it
// takes, or (valid false) the bytes of a sequence that is not UTF-8 (its first byte and the
// continuation bytes after it).
struct Utf8Char
{
    char32_t c = 0;
    size_t size = 1;
    bool valid = false;
};

Utf8Char readUtf8(const unsigned char *p, size_t n)
{
    const unsigned char b = p[0];
    size_t size = 0;
    char32_t c = 0, least = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        size = 2, c = b & 0x1F, least = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        size = 3, c = b & 0x0F, least = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        size = 4, c = b & 0x07, least = 0x10000;
    } else {
        return {};
    }
    Utf8Char r;
    while (r.size < size && r.size < n && (p[r.size] & 0xC0) == 0x80)
        c = (c << 6) | (p[r.size++] & 0x3F);
    r.valid = r.size == size && c >= least && c < 0x110000 && (c < 0xD800 || c >= 0xE000);
    r.c = c;
    return r;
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

// foldedForSearch() over the characters as UTF-8 reads them, character for character.
void appendFoldedUtf8(std::string &out, std::string_view utf8)
{
    const FoldTable &table = foldTable();
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const size_t n = utf8.size();
    bool afterLatin = false;
    for (size_t i = 0; i < n;) {
        if (p[i] < 0x80) {
            const unsigned char b = p[i++];
            out += char(b >= 'a' && b <= 'z' ? b - 'a' + 'A' : b);
            afterLatin = true;
            continue;
        }
        const Utf8Char u = readUtf8(p + i, n - i);
        i += u.size;
        if (!u.valid) {
            out += "\xEF\xBF\xBD";
            afterLatin = false;
            continue;
        }
        if (u.c < 0x10000) {
            const auto c = char16_t(u.c);
            if (isCombiningMark(c) && afterLatin)
                continue;
            if (isLatin(c)) {
                out += table.utf8[FoldTable::slot(c)];
                afterLatin = true;
                continue;
            }
            if (c >= 0xFB00 && c <= 0xFB06) {
                out += foldOne(c).toStdString();
                afterLatin = true;
                continue;
            }
            appendUtf8(out, QChar(c).toUpper().unicode());
        } else {
            appendUtf8(out, QChar::toUpper(u.c));
        }
        afterLatin = false;
    }
}

} // namespace base
