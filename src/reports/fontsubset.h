// A TrueType font cut down to the glyphs a document uses, for embedding in a PDF. The glyphs keep
// their numbers: every glyph not asked for stays in the file without an outline, so a text that
// addresses glyphs by number (a PDF's Identity encoding) reads the same in the subset as in the
// whole font. No widgets; the tables come from QRawFont::fontTable().
#pragma once

#include <QByteArray>

#include <functional>
#include <vector>

namespace reports {

// The font's table with a four-letter tag ("glyf", "cvt "), empty when it has none.
using FontTables = std::function<QByteArray(const char *tag)>;

// A font file with the outlines of `glyphs`, of glyph 0 (the missing-glyph box) and of every
// glyph a kept composite glyph is built from; the tables a PDF reader needs to draw them (head,
// hhea, maxp, hmtx, loca, glyf and the hinting programs), and no others. Glyph numbers beyond the
// font's are ignored. Empty when the font has no TrueType outlines (a CFF font) or its tables
// are damaged.
QByteArray trueTypeSubset(const FontTables &tables, const std::vector<quint16> &glyphs);

} // namespace reports
