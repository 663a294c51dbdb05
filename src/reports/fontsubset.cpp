/*
 * Builds a TrueType file that keeps the outlines of chosen glyphs while every glyph keeps its
 * number. It checks head, maxp, loca and glyf, follows composite glyphs to the glyphs they
 * reference, and rewrites glyf and loca with empty entries for the rest. It then zeroes the unused
 * horizontal metrics and writes the table directory in tag order. The checksum adjustment in head
 * is patched last because it depends on every other byte.
 */
#include "fontsubset.h"

#include <QtEndian>

#include <algorithm>
#include <array>

namespace reports {

namespace {

quint16 u16(const QByteArray &b, qsizetype at)
{
    return qFromBigEndian<quint16>(b.constData() + at);
}

quint32 u32(const QByteArray &b, qsizetype at)
{
    return qFromBigEndian<quint32>(b.constData() + at);
}

void put16(QByteArray &b, quint16 v)
{
    char bytes[2];
    qToBigEndian(v, bytes);
    b.append(bytes, 2);
}

void put32(QByteArray &b, quint32 v)
{
    char bytes[4];
    qToBigEndian(v, bytes);
    b.append(bytes, 4);
}

// Tables and glyph records start on 4-byte boundaries, so zero bytes are appended until the size
// is a multiple of 4.
void padTo4(QByteArray &b)
{
    while (b.size() % 4 != 0)
        b.append('\0');
}

// The sum of a table's big-endian 32-bit words, the last one padded with zeros.
quint32 checksum(const QByteArray &b)
{
    quint32 sum = 0;
    qsizetype i = 0;
    for (; i + 4 <= b.size(); i += 4)
        sum += u32(b, i);
    if (i < b.size()) {
        char last[4] = {0, 0, 0, 0};
        std::copy(b.constData() + i, b.constData() + b.size(), last);
        sum += qFromBigEndian<quint32>(last);
    }
    return sum;
}

// Glyph flags of a composite glyph's component record.
constexpr quint16 kArgsAreWords = 0x0001;
constexpr quint16 kHaveScale = 0x0008;
constexpr quint16 kMoreComponents = 0x0020;
constexpr quint16 kHaveXYScale = 0x0040;
constexpr quint16 kHaveTwoByTwo = 0x0080;

} // namespace

QByteArray trueTypeSubset(const FontTables &tables, const std::vector<quint16> &glyphs)
{
    QByteArray head = tables("head");
    const QByteArray maxp = tables("maxp");
    const QByteArray loca = tables("loca");
    const QByteArray glyf = tables("glyf");
    if (head.size() < 54 || maxp.size() < 6 || glyf.isEmpty())
        return {};
    // The glyph count comes from maxp; loca must hold count + 1 offsets, the last one closing the
    // final glyph.
    const int count = u16(maxp, 4);
    const bool longOffsets = u16(head, 50) != 0;
    if (loca.size() < (count + 1) * (longOffsets ? 4 : 2))
        return {};
    // Short loca entries store half the byte offset, hence the doubling.
    const auto offset = [&](int g) -> quint32 {
        return longOffsets ? u32(loca, g * 4) : quint32(u16(loca, g * 2)) * 2;
    };
    // Offsets that go backwards or past glyf are rejected, so every later read between offset(g)
    // and offset(g + 1) stays inside the table.
    for (int g = 0; g < count; ++g)
        if (offset(g) > offset(g + 1) || offset(g + 1) > quint32(glyf.size()))
            return {};

    // The glyphs asked for and, through composite glyphs, the glyphs they are made of.
    std::vector<bool> keep(size_t(count), false);
    // Glyph 0 is always kept; requested numbers at or above count are dropped here.
    std::vector<quint16> pending{0};
    for (const quint16 g : glyphs)
        if (g < count)
            pending.push_back(g);
    while (!pending.empty()) {
        const quint16 g = pending.back();
        pending.pop_back();
        if (keep[g])
            continue;
        keep[g] = true;
        const quint32 start = offset(g);
        const quint32 end = offset(g + 1);
        // A glyph's first 16-bit field is its contour count, negative for a composite, and the
        // components follow the 10-byte glyph header; empty or shorter glyphs have nothing to
        // follow.
        if (end - start < 10 || qint16(u16(glyf, start)) >= 0)
            continue;
        quint32 at = start + 10;
        quint16 flags = kMoreComponents;
        while ((flags & kMoreComponents) && at + 4 <= end) {
            flags = u16(glyf, at);
            const quint16 part = u16(glyf, at + 2);
            if (part < count)
                pending.push_back(part);
            // Each component record is flags and glyph index, two arguments of 1 or 2 bytes each,
            // then an optional scale of 2, 4 or 8 bytes.
            at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
            if (flags & kHaveScale)
                at += 2;
            else if (flags & kHaveXYScale)
                at += 4;
            else if (flags & kHaveTwoByTwo)
                at += 8;
        }
    }

    QByteArray newGlyf;
    std::vector<quint32> newOffsets;
    // Every glyph gets an offset; a dropped glyph starts where the next one does, so it is empty.
    for (int g = 0; g < count; ++g) {
        newOffsets.push_back(quint32(newGlyf.size()));
        if (keep[size_t(g)]) {
            newGlyf.append(glyf.constData() + offset(g), offset(g + 1) - offset(g));
            padTo4(newGlyf);
        }
    }
    newOffsets.push_back(quint32(newGlyf.size()));
    // Short offsets (halved) while they fit, as they do for a few hundred glyphs; the whole
    // file's checksum adjustment is filled in last.
    const bool shortOffsets = newGlyf.size() < 0x20000;
    QByteArray newLoca;
    for (const quint32 o : newOffsets) {
        if (shortOffsets)
            put16(newLoca, quint16(o / 2));
        else
            put32(newLoca, o);
    }
    // Bytes 50–51 hold the loca format that was read at the start; bytes 8–11 are zeroed so the
    // file checksum can be taken without them.
    head[50] = 0;
    head[51] = shortOffsets ? 0 : 1;
    std::fill(head.begin() + 8, head.begin() + 12, '\0');
    // The horizontal metrics of the glyphs left out are zeros: a PDF gives its own widths, and
    // zeros take almost no room once compressed.
    QByteArray hmtx = tables("hmtx");
    const QByteArray hhea = tables("hhea");
    const int metrics = hhea.size() >= 36 ? u16(hhea, 34) : 0;
    for (int g = 0; g < count; ++g) {
        // The first `metrics` glyphs have 4-byte entries and the rest 2-byte ones: with metrics 2,
        // glyph 3 starts at 2*4 + 1*2 = 10.
        const qsizetype at =
            g < metrics ? qsizetype(g) * 4 : qsizetype(metrics) * 4 + (g - metrics) * 2;
        const qsizetype length = g < metrics ? 4 : 2;
        if (!keep[size_t(g)] && at + length <= hmtx.size())
            std::fill(hmtx.begin() + at, hmtx.begin() + at + length, '\0');
    }

    // In tag order, as the table directory must be.
    const std::array<const char *, 9> tags = {"cvt ", "fpgm", "glyf", "head", "hhea",
                                              "hmtx", "loca", "maxp", "prep"};
    std::vector<std::pair<const char *, QByteArray>> kept;
    for (const char *tag : tags) {
        const QByteArray data = tag == QByteArrayView("glyf")   ? newGlyf
                                : tag == QByteArrayView("loca") ? newLoca
                                : tag == QByteArrayView("head") ? head
                                : tag == QByteArrayView("maxp") ? maxp
                                : tag == QByteArrayView("hmtx") ? hmtx
                                : tag == QByteArrayView("hhea") ? hhea
                                                                : tables(tag);
        if (!data.isEmpty())
            kept.emplace_back(tag, data);
    }
    const auto n = quint16(kept.size());
    quint16 power = 1;
    quint16 log2 = 0;
    // power is the largest power of two not above n: with 9 tables it is 8 and log2 is 3, giving
    // 128 and 9*16 - 128 = 16 for the two fields that follow.
    while (power * 2 <= n) {
        power *= 2;
        ++log2;
    }
    QByteArray file;
    put32(file, 0x00010000);
    put16(file, n);
    put16(file, quint16(power * 16));
    put16(file, log2);
    put16(file, quint16(n * 16 - power * 16));
    // Data starts after the 12-byte header and 16 bytes per directory entry; each table's offset
    // then advances by its size rounded up to 4.
    quint32 at = 12 + 16 * quint32(n);
    qsizetype headAt = 0;
    for (const auto &[tag, data] : kept) {
        file.append(tag, 4);
        put32(file, checksum(data));
        put32(file, at);
        put32(file, quint32(data.size()));
        if (tag == QByteArrayView("head"))
            headAt = at;
        at += quint32((data.size() + 3) / 4 * 4);
    }
    for (const auto &table : kept) {
        file.append(table.second);
        padTo4(file);
    }
    // The value is computed over the finished file, with the field still zero, and is written into
    // head at the directory offset recorded above.
    qToBigEndian<quint32>(0xB1B0AFBA - checksum(file), file.data() + headAt + 8);
    return file;
}

} // namespace reports
