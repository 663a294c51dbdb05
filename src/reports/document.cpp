/*
 * Chains two documents into one run of pages and drives a document's layout to its end.
 * JoinedDocument maps a page index onto whichever part holds it by subtracting the first part's
 * page count. completeLayout asks for one page at a time and reports each page that appeared.
 */
#include "document.h"

namespace reports {

namespace {

class JoinedDocument : public Document
{
public:
    JoinedDocument(std::unique_ptr<Document> first, std::unique_ptr<Document> second)
        : m_first(std::move(first)), m_second(std::move(second))
    {
    }

    QPageLayout pageLayout() const override { return m_second->pageLayout(); }
    int pageCount() const override { return m_first->pageCount() + m_second->pageCount(); }
    QString title() const override { return m_second->title(); }
    bool isComplete() const override { return m_first->isComplete() && m_second->isComplete(); }
    bool layOutMore(int pages) const override
    {
        // Only one part advances per call, and the second starts only once the first is complete,
        // so the first's page count is settled before any page of the second is counted after it.
        if (!m_first->isComplete())
            m_first->layOutMore(pages);
        else
            m_second->layOutMore(pages);
        return isComplete();
    }
    void paintPage(int index, QPainter &painter) const override
    {
        // Example: with a first part of 3 pages, index 4 paints page 1 of the second part.
        const int n = m_first->pageCount();
        if (index < n)
            m_first->paintPage(index, painter);
        else
            m_second->paintPage(index - n, painter);
    }

    bool drawPage(int index, PageCanvas &canvas) const override
    {
        const int n = m_first->pageCount();
        return index < n ? m_first->drawPage(index, canvas) : m_second->drawPage(index - n, canvas);
    }

private:
    std::unique_ptr<Document> m_first;
    std::unique_ptr<Document> m_second;
};

} // namespace

void completeLayout(const Document &doc, const Progress &progress)
{
    while (!doc.isComplete()) {
        const int before = doc.pageCount();
        doc.layOutMore(1);
        if (progress)
            for (int page = before + 1; page <= doc.pageCount(); ++page)
                progress(page);
    }
}

std::unique_ptr<Document> joined(std::unique_ptr<Document> first, std::unique_ptr<Document> second)
{
    // A null part leaves the other one returned unwrapped; two nulls give null.
    if (!first)
        return second;
    if (!second)
        return first;
    return std::make_unique<JoinedDocument>(std::move(first), std::move(second));
}

} // namespace reports
