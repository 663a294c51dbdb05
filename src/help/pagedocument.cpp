/*
 * Builds the document that pagecopy turns into clipboard data or RTF: a cursor inserts the banner,
 * motto and title blocks, then the page's HTML as a fragment. plainText strips the markup from a
 * page's text for screen readers.
 */
#include "pagedocument.h"

#include <base/csvwriter.h>

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace help {

// Family, size, colour and weight are all set, so no format from an earlier block carries over
// into the text.
static QTextCharFormat arial(qreal points, const QColor &colour, bool bold = false)
{
    QTextCharFormat f;
    f.setFontFamilies({"Arial"});
    f.setFontPointSize(points);
    f.setForeground(colour);
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return f;
}

void composePage(QTextDocument &doc, const PageText &page, MottoLetter letter)
{
    doc.clear();
    QTextCursor c(&doc);
    const QColor olive(0x80, 0x80, 0x00);
    const QTextCharFormat banner = arial(12, Qt::black);
    const QTextCharFormat motto = arial(10, olive);
    c.setCharFormat(banner);
    c.insertText("[Quorvila :: Finanças Pessoais] " + base::productWebAddress(), banner);
    const QStringList lines = base::productMotto();
    // Each motto line gets its own block; with two lines, only the line at i = 1 gets the "b", and
    // only when letter is With.
    for (int i = 0; i < lines.size(); ++i) {
        c.insertBlock(QTextBlockFormat(), motto);
        const bool last = i == lines.size() - 1;
        c.insertText(lines[i] + (last && letter == MottoLetter::With ? "b" : ""), motto);
    }
    c.insertBlock(QTextBlockFormat(), motto);
    const QTextCharFormat title = arial(14, QColor(0, 96, 0), true);
    c.insertBlock(QTextBlockFormat(), title);
    c.insertText(page.title, title);
    // An empty block in the title's format, then a block with a plain format, so the page's
    // fragment keeps its own formatting instead of taking the title's.
    c.insertBlock(QTextBlockFormat(), title);
    c.insertBlock(QTextBlockFormat(), QTextCharFormat());
    c.insertFragment(QTextDocumentFragment::fromHtml(page.html));
}

QString plainText(const QString &html)
{
    return QTextDocumentFragment::fromHtml(html).toPlainText().trimmed();
}

} // namespace help
