#pragma once
// A report laid out into pages. The engine measures and breaks the pages once; the preview,
// the printer and the PDF writer then paint any page on demand, so paging through a long ledger
// costs only the painting. A long report may also be laid out while it is read: the preview shows
// its first page and lays out the rest in slices (see isComplete()); the printer and the PDF
// writer lay out every page before they start.
#include <QPageLayout>
#include <QString>

#include <functional>
#include <memory>

class QPainter;

namespace reports {

class PageCanvas;

// Called with each page number (from 1) as it is laid out or printed.
using Progress = std::function<void(int page)>;

class Document
{
public:
    virtual ~Document() = default;

    // Paper, orientation and margins the pages were laid out for.
    virtual QPageLayout pageLayout() const = 0;
    virtual int pageCount() const = 0;
    // The report's title, for window captions and the PDF's metadata.
    virtual QString title() const = 0;
    // Paints page `index` (from 0). The painter's coordinates are points (1/72 inch) with the
    // origin at the top-left corner of the paper; the caller scales them to its device.
    virtual void paintPage(int index, QPainter &painter) const = 0;
    // Draws page `index` on `canvas` in the same coordinates and returns true, for a document
    // made of text, rules and paths (the banded reports); false, drawing nothing, for one that
    // paints only through a QPainter.
    virtual bool drawPage(int /*index*/, PageCanvas & /*canvas*/) const { return false; }

    // Until a document is complete, pageCount() is the number of pages laid out so far, and its
    // pages print "Página x/..." in place of the final count. Laying out more pages never changes
    // a page already laid out, only what the document knows, so it is allowed through a const
    // reference. A document laid out at once is always complete.
    virtual bool isComplete() const { return true; }
    // Lays out up to `pages` more pages; returns isComplete().
    virtual bool layOutMore(int /*pages*/) const { return true; }
};

// Lays out every page `doc` still lacks, calling `progress` with each page number laid out.
void completeLayout(const Document &doc, const Progress &progress = {});

// The pages of `first` followed by those of `second`, on `second`'s paper and title (a chart
// page before the report it belongs to). Each keeps painting its own pages.
std::unique_ptr<Document> joined(std::unique_ptr<Document> first, std::unique_ptr<Document> second);

} // namespace reports
