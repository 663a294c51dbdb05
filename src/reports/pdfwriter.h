// The PDF file output of a laid-out report. Gui tier: no widgets, so it runs in tests and in the
// benchmark without a screen.
#pragma once

#include "document.h"

namespace reports {

// Writes every page of `doc` to the PDF file `path` (laying out first the pages it still lacks),
// on the paper of doc.pageLayout(), with the report's title in the file's metadata; `progress`
// gets each page number as it is written. A document drawn on a canvas goes through the reports'
// own writer (textpdf.h); one it does not draw (a chart page), through QPdfWriter, whose progress
// then starts again from page 1.
// The pages go to a temporary file in the same folder that replaces `path` only once complete.
// Throws base::Error, naming the file, when the folder is missing or read-only or the disk is
// full; then no file is left behind and a file already at `path` is unchanged.
void writePdf(const Document &doc, const QString &path, const Progress &progress = {});

} // namespace reports
