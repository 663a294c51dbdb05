// The reports' own PDF writer, for documents drawn on a PageCanvas (the banded reports): each
// text is one run of glyphs at its baseline, each report font is embedded once per file as a
// subset (fontsubset.h) with the glyph widths of every size it is used at and a map back to
// Unicode (so the text can be searched and copied), the rules and shades are plain path
// operators, and each page's operators are compressed once. The glyphs land where a QPainter
// puts them on the preview and the printer: the same font files at the same pixel sizes, the
// widths in the file being Qt's own advances.
//
// A ledger of a dense year (3,000 pages) is written in a fraction of the time QPdfWriter takes,
// which writes every glyph as an operation of its own. A document it cannot draw (a picture
// such as a chart, a text needing Qt's layout, a character the report fonts lack, a font
// without TrueType outlines) is left to QPdfWriter (pdfwriter.h decides). Gui tier: no widgets.
#pragma once

#include "document.h"

class QIODevice;

namespace reports {

enum class TextPdf {
    Written,     // the whole file went to the device
    NotText,     // a page holds something this writer does not draw; the device has a partial file
    DeviceError, // the device refused a write
};

// Writes every page of the laid-out document `doc` to `out`, calling `progress` with each page
// number as it is written, and records the document's title in the file.
TextPdf writeTextPdf(const Document &doc, QIODevice &out, const Progress &progress = {});

} // namespace reports
