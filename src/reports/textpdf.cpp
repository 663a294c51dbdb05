/*
 * Writes a Document as a PDF whose pages are vector shapes and real text with embedded TrueType
 * subsets. writeTextPdf finishes the layout, then draws each page on PdfCanvas, which turns
 * drawing calls into content operators and records which glyphs of which faces and pixel sizes
 * were used. Each page's compressed stream and page object go through PdfFile, which buffers
 * output and remembers every object's offset. After the last page, the fonts are written: each
 * face as a subset with its descriptor and Unicode map, each size as a composite font with its
 * widths. Then come the shared resources, page tree, catalog, info and cross-reference table.
 * Anything the canvas cannot express ends the write as NotText; write failures give DeviceError.
 */
#include "textpdf.h"

#include "fontsubset.h"
#include "pagecanvas.h"
#include "pagepaint.h"

#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QIODevice>
#include <QPainterPath>
#include <QRawFont>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace reports {

namespace {

// A number as PDF operators take it: at most three decimals, no trailing zeros.
void appendNumber(QByteArray &out, qreal value)
{
    // The value is rounded to thousandths before anything is written. For example, -12.3456
    // becomes -12346, written as "-", then "12" from 12346 / 1000, then ".346". A tiny negative
    // such as -0.0004 rounds to 0 and gets no sign.
    long long thousandths = std::llround(value * 1000);
    if (thousandths < 0) {
        out += '-';
        thousandths = -thousandths;
    }
    char digits[24];
    // The integer part is written with to_chars; 24 characters hold any long long.
    const auto end = std::to_chars(digits, digits + sizeof digits, thousandths / 1000).ptr;
    out.append(digits, end - digits);
    int fraction = int(thousandths % 1000);
    if (fraction == 0)
        return;
    char decimals[4] = {'.', char('0' + fraction / 100), char('0' + fraction / 10 % 10),
                        char('0' + fraction % 10)};
    int length = 4;
    // Trailing zeros are dropped, so 500 thousandths gives ".5". A nonzero fraction always keeps
    // one digit, so the point is never left alone.
    while (decimals[length - 1] == '0')
        --length;
    out.append(decimals, length);
}

// Each number is followed by a space, so an operator can be appended directly: {1, 2.5} gives "1
// 2.5 ".
void appendNumbers(QByteArray &out, std::initializer_list<qreal> values)
{
    for (const qreal v : values) {
        appendNumber(out, v);
        out += ' ';
    }
}

void appendColor(QByteArray &out, const QColor &c)
{
    // PDF colour components run from 0 to 1, so 255 gives 1 and 128 gives 0.502.
    appendNumbers(out, {c.red() / 255.0, c.green() / 255.0, c.blue() / 255.0});
}

// A glyph number as two bytes of a literal string.
void appendGlyph(QByteArray &out, quint16 glyph)
{
    // The high byte comes first, giving the two-byte codes the Identity-H fonts read. For example,
    // glyph 0x0028 becomes a zero byte followed by an escaped "(". Parentheses and backslashes are
    // escaped so the string does not end early, and a carriage return is written as \r so it is
    // not read as a line end.
    for (const char byte : {char(glyph >> 8), char(glyph & 0xFF)}) {
        if (byte == '(' || byte == ')' || byte == '\\')
            out += '\\';
        if (byte == '\r')
            out += "\\r";
        else
            out += byte;
    }
}

QByteArray hex4(uint value)
{
    // Upper-case hexadecimal, padded to four digits: 0x3A gives "003A".
    return QByteArray::number(value, 16).toUpper().rightJustified(4, '0');
}

// A font file with its glyph numbers: one for each face the document uses (the report fonts'
// regular and bold).
struct Face
{
    QRawFont raw;
    std::array<int, 0x100> latin; // glyph of each Latin-1 character, -1 until looked up
    // Glyphs of characters above 0xFF, filled in on first lookup.
    QHash<char16_t, quint16> others;
    // Indexed by glyph number and sized to `count`; a glyph is set once some text has drawn it.
    std::vector<bool> used;
    std::map<quint16, char16_t> unicode; // each used glyph's character
    // The glyph total read from the font's maxp table; lookups at or above it count as missing.
    int count = 0;

    // The glyph of `c`, 0 when the font lacks it.
    quint16 glyph(char16_t c)
    {
        // Both caches also keep misses, stored as glyph 0, so a missing character is asked of the
        // font only once.
        if (c < latin.size() && latin[c] >= 0)
            return quint16(latin[c]);
        const auto found = others.constFind(c);
        if (found != others.constEnd())
            return *found;
        const QChar ch(c);
        quint32 g = 0;
        int n = 1;
        // The result is 0 when the font finds no glyph, returns other than one glyph, or gives a
        // number beyond the glyph count.
        if (!raw.glyphIndexesForChars(&ch, 1, &g, &n) || n != 1 || g >= quint32(count))
            g = 0;
        if (c < latin.size())
            latin[c] = int(g);
        else
            others.insert(c, quint16(g));
        return quint16(g);
    }
};

// A face at one pixel size: its own resource in the file, with the widths of that size.
struct SizedFont
{
    QFont font; // as the canvas was given it
    // The raw font's pixel size, which is also the size given to the font operator.
    qreal pixelSize = 0;
    // Index into the canvas's faces; several sizes can share one face.
    int face = 0;
    int number = 0; // the resource /F<number>
    QRawFont raw;
    std::vector<float> advance; // by glyph, negative until asked
    // Glyphs whose advance has been looked up, in first-use order. Each appears once, because its
    // advance becomes non-negative after the lookup.
    std::vector<quint16> used;
};

// Turns the canvas calls for one page at a time into PDF content operators. It remembers the last
// colour, line, cap, join and font it set, so each operator is emitted only on change. Faces and
// sizes persist across pages, so every page shares one set of font resources. A single unsupported
// call sets m_failed, which is never cleared.
class PdfCanvas : public PageCanvas
{
public:
    void beginPage(qreal height)
    {
        // Each content stream starts from the PDF default state: black, width 1, butt cap, miter
        // join, no font. The remembered state is reset to match, and m_font = -1 forces a font
        // operator before the first text.
        m_content.truncate(0);
        m_inText = false;
        m_font = -1;
        m_fill = m_stroke = QColor(Qt::black);
        m_lineWidth = 1;
        m_cap = 0;
        m_join = 0;
        // The cm operator flips the y axis and moves the origin to the top, so the canvas's
        // top-down coordinates map onto PDF's bottom-up ones. For example, on an 842-point page,
        // (10, 20) lands at (10, 822).
        m_content += "1 0 0 -1 0 ";
        appendNumber(m_content, height);
        m_content += " cm\n";
    }
    // Closes any open text object; the returned bytes stay valid until the next beginPage.
    const QByteArray &endPage()
    {
        endText();
        return m_content;
    }
    bool drewAll() const { return !m_failed; }

    void fillRect(const QRectF &rect, const QColor &color) override
    {
        // Path operators are not allowed inside a text object, so every shape call ends it first.
        endText();
        if (!useFill(color))
            return;
        appendNumbers(m_content, {rect.x(), rect.y(), rect.width(), rect.height()});
        m_content += "re f\n";
    }

    void line(const QPointF &from, const QPointF &to, qreal width, const QColor &color) override
    {
        endText();
        // Lines are always drawn with square caps and bevel joins.
        if (!useStroke(color, width, Qt::SquareCap, Qt::BevelJoin))
            return;
        appendNumbers(m_content, {from.x(), from.y()});
        m_content += "m ";
        appendNumbers(m_content, {to.x(), to.y()});
        m_content += "l S\n";
    }

    void path(const QPainterPath &path, const QColor &fill, const QPen &pen) override
    {
        endText();
        const bool filled = fill.isValid();
        const bool stroked = pen.style() != Qt::NoPen;
        // Fails for a translucent fill, or for a pen that is not solid in both style and brush. A
        // failure stops before any path operator is written.
        if ((filled && !useFill(fill)) ||
            (stroked && (pen.style() != Qt::SolidLine || pen.brush().style() != Qt::SolidPattern ||
                         !useStroke(pen.color(), pen.widthF(), pen.capStyle(), pen.joinStyle()))))
            return fail();
        QPointF start;
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            if (e.isMoveTo()) {
                // Remembers where the subpath started. A line or curve ending there is followed by
                // h, so the start is drawn as a closed join instead of two open ends.
                start = e;
                appendNumbers(m_content, {e.x, e.y});
                m_content += "m ";
            } else if (e.isLineTo()) {
                appendNumbers(m_content, {e.x, e.y});
                m_content += QPointF(e) == start ? "l h " : "l ";
            } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
                const QPainterPath::Element c2 = path.elementAt(i + 1);
                const QPainterPath::Element end = path.elementAt(i + 2);
                appendNumbers(m_content, {e.x, e.y, c2.x, c2.y, end.x, end.y});
                m_content += QPointF(end) == start ? "c h " : "c ";
                i += 2;
            }
        }
        // An odd-even fill rule selects the starred operators: a filled and stroked odd-even path
        // ends with "B*".
        const bool evenOdd = path.fillRule() == Qt::OddEvenFill;
        m_content += filled && stroked ? (evenOdd ? "B*\n" : "B\n")
                     : filled          ? (evenOdd ? "f*\n" : "f\n")
                                       : "S\n";
    }

    void text(const QPointF &baseline, const QString &text, const QFont &font,
              const QColor &color) override
    {
        // Once the page has failed, the work of building glyph runs is skipped.
        if (m_failed)
            return;
        SizedFont *sized = sizedFont(font);
        if (!sized)
            return fail();
        Face &face = *m_faces[size_t(sized->face)];
        // The whole glyph run is built before anything goes into the content, so a string that
        // fails part-way leaves the page's content unchanged.
        m_run.truncate(0);
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            // Characters below U+0300 skip this check. At or above it, combining marks and
            // surrogate halves fail the page, since each character is drawn as one glyph.
            if (u >= 0x300 && (c.isSurrogate() || c.isMark()))
                return fail();
            const quint16 g = face.glyph(u);
            // Glyph 0 means the font lacks the character, and the page fails.
            if (g == 0)
                return fail();
            if (!face.used[g]) {
                face.used[g] = true;
                // The first character drawn with a glyph is the one its Unicode map records.
                face.unicode.emplace(g, u);
            }
            if (sized->advance[g] < 0) {
                // The advance is asked of the raw font only once per glyph and size; an empty
                // answer is stored as 0.
                const QList<QPointF> a = sized->raw.advancesForGlyphIndexes(QList<quint32>{g});
                sized->advance[g] = a.isEmpty() ? 0.0f : float(a.first().x());
                sized->used.push_back(g);
            }
            appendGlyph(m_run, g);
        }
        if (!m_inText) {
            m_content += "BT\n";
            m_inText = true;
        }
        // The font operator is emitted only when the resource changes, and it uses the pixel size
        // as the font size.
        if (m_font != sized->number) {
            m_content += "/F" + QByteArray::number(sized->number) + ' ';
            appendNumber(m_content, sized->pixelSize);
            m_content += " Tf\n";
            m_font = sized->number;
        }
        if (!useFill(color))
            return;
        // The text matrix flips y back, so glyphs stand upright under the page's flipped
        // transform, and places the baseline, for example "1 0 0 -1 72 100 Tm".
        m_content += "1 0 0 -1 ";
        appendNumbers(m_content, {baseline.x(), baseline.y()});
        m_content += "Tm (";
        m_content += m_run;
        m_content += ") Tj\n";
    }

    // Boxed text and pictures cannot be expressed here, so either call fails the page, which the
    // writer reports as NotText.
    void textInBox(const QRectF &, int, const QString &, const QFont &, const QColor &) override
    {
        fail();
    }
    void picture(const Picture &, const QRectF &) override { fail(); }

    // Read by writeTextPdf after the last page, when every glyph in use is known.
    const std::vector<std::unique_ptr<Face>> &faces() const { return m_faces; }
    const std::vector<std::unique_ptr<SizedFont>> &sizes() const { return m_sizes; }

private:
    void fail() { m_failed = true; }

    void endText()
    {
        if (m_inText) {
            m_content += "ET\n";
            m_inText = false;
        }
    }

    // Sets the fill colour when it changes; false (the page failed) for a translucent one.
    bool useFill(const QColor &color)
    {
        if (color.alpha() != 255) {
            fail();
            return false;
        }
        if (color != m_fill) {
            appendColor(m_content, color);
            m_content += "rg\n";
            m_fill = color;
        }
        return true;
    }

    // Emits colour, width, cap and join only when each changes. PDF codes caps as 0 butt, 1 round
    // and 2 square, and joins as 0 miter, 1 round and 2 bevel. So line() with the initial state
    // emits "2 J" and "2 j" once.
    bool useStroke(const QColor &color, qreal width, Qt::PenCapStyle cap, Qt::PenJoinStyle join)
    {
        if (color.alpha() != 255) {
            fail();
            return false;
        }
        if (color != m_stroke) {
            appendColor(m_content, color);
            m_content += "RG\n";
            m_stroke = color;
        }
        if (width != m_lineWidth) {
            appendNumber(m_content, width);
            m_content += " w\n";
            m_lineWidth = width;
        }
        const int pdfCap = cap == Qt::RoundCap ? 1 : cap == Qt::SquareCap ? 2 : 0;
        if (pdfCap != m_cap) {
            m_content += QByteArray::number(pdfCap) + " J\n";
            m_cap = pdfCap;
        }
        const int pdfJoin = join == Qt::RoundJoin ? 1 : join == Qt::BevelJoin ? 2 : 0;
        if (pdfJoin != m_join) {
            m_content += QByteArray::number(pdfJoin) + " j\n";
            m_join = pdfJoin;
        }
        return true;
    }

    // The file's font for `font` (a face at a pixel size), made the first time it is used; null
    // when the font has no TrueType outlines.
    SizedFont *sizedFont(const QFont &font)
    {
        // The report fonts are the same few objects, so the comparison is mostly of pointers.
        if (m_last && m_last->font == font)
            return m_last;
        // Compares against every size made so far; m_last remembers the latest match.
        for (const auto &s : m_sizes)
            if (s->font == font)
                return m_last = s.get();
        // The font engine the 72-dpi painter gets: the same file and pixel size, so the same
        // glyphs and advances.
        const QRawFont raw = QRawFont::fromFont(QFont(font, measuringDevice()));
        // A font the raw-font layer cannot open gives null, and the text call fails the page.
        if (!raw.isValid())
            return nullptr;
        auto sized = std::make_unique<SizedFont>();
        sized->font = font;
        sized->pixelSize = raw.pixelSize();
        sized->raw = raw;
        // Resource numbers count up from 1 in creation order, so the first font is /F1.
        sized->number = int(m_sizes.size()) + 1;
        sized->face = -1;
        // A face is matched by family and style names, so sizes of the same font file share one
        // subset.
        for (size_t i = 0; i < m_faces.size(); ++i)
            if (m_faces[i]->raw.familyName() == raw.familyName() &&
                m_faces[i]->raw.styleName() == raw.styleName())
                sized->face = int(i);
        if (sized->face < 0) {
            auto face = std::make_unique<Face>();
            face->raw = raw;
            face->latin.fill(-1);
            // Bytes 4–5 of the TrueType maxp table hold the glyph count. A font with no loca table
            // has no TrueType outlines, so it is refused before a face is added.
            const QByteArray maxp = raw.fontTable("maxp");
            if (maxp.size() < 6 || raw.fontTable("loca").isEmpty())
                return nullptr;
            face->count = (uchar(maxp[4]) << 8) | uchar(maxp[5]);
            face->used.assign(size_t(face->count), false);
            sized->face = int(m_faces.size());
            m_faces.push_back(std::move(face));
        }
        // Every advance starts at -1, meaning it has not been asked yet.
        sized->advance.assign(size_t(m_faces[size_t(sized->face)]->count), -1.0f);
        m_sizes.push_back(std::move(sized));
        return m_last = m_sizes.back().get();
    }

    QByteArray m_content;
    // The escaped glyph bytes of the string being drawn.
    QByteArray m_run;
    bool m_failed = false;
    bool m_inText = false;
    // The /F number active in the current content, or -1 when none is set.
    int m_font = -1;
    QColor m_fill;
    QColor m_stroke;
    qreal m_lineWidth = 1;
    int m_cap = 0;
    int m_join = 0;
    std::vector<std::unique_ptr<Face>> m_faces;
    std::vector<std::unique_ptr<SizedFont>> m_sizes;
    // The latest font returned by sizedFont, checked first because text often repeats a font.
    SizedFont *m_last = nullptr;
};

// The file around the pages: numbered objects, their offsets, the cross-reference table.
class PdfFile
{
public:
    // Output is collected in a buffer and written whenever it reaches 1 MiB, and once more at
    // finish().
    explicit PdfFile(QIODevice &out) : m_out(out) {}

    // The catalog, page tree, resources and info get fixed numbers 1–4, so pages can refer to "2 0
    // R" and "3 0 R" before those objects are written at the end. New objects start at 5.
    enum : int { kCatalog = 1, kPages, kResources, kInfo, kFirstFree };

    bool ok() const { return m_ok; }
    // Numbers are handed out in order, but objects may be written in any order, because offsets
    // are stored by number.
    int newObject() { return m_next++; }

    void begin(int id)
    {
        if (size_t(id) >= m_offsets.size())
            m_offsets.resize(size_t(id) + 1, 0);
        // An object's offset counts the bytes already flushed plus those still buffered.
        m_offsets[size_t(id)] = m_written + m_buffer.size();
        add(QByteArray::number(id) + " 0 obj\n");
    }
    void object(int id, const QByteArray &body)
    {
        begin(id);
        add(body);
        add("\nendobj\n");
    }
    // A stream compressed with zlib; `extra` goes into its dictionary.
    void stream(int id, QByteArrayView data, const QByteArray &extra = {})
    {
        // qCompress at level 3; its 4-byte length prefix is skipped, leaving the plain zlib data
        // that FlateDecode reads, and /Length is that data's size.
        const QByteArray packed = qCompress(data.toByteArray(), 3);
        // qCompress puts the length before the zlib stream.
        const QByteArrayView zlib(packed.constData() + 4, packed.size() - 4);
        begin(id);
        add("<< /Length " + QByteArray::number(zlib.size()) + " /Filter /FlateDecode " + extra +
            ">>\nstream\n");
        add(zlib);
        add("\nendstream\nendobj\n");
    }
    void add(QByteArrayView bytes)
    {
        m_buffer.append(bytes);
        if (m_buffer.size() >= (1 << 20))
            flush();
    }
    void finish(const QByteArray &trailer)
    {
        // The table's own offset, written after startxref.
        const qint64 xref = m_written + m_buffer.size();
        add("xref\n0 " + QByteArray::number(m_next) + "\n0000000000 65535 f \n");
        m_offsets.resize(size_t(m_next), 0);
        // Entry 0 is the head of the free list. Every other number up to m_next gets a 20-byte
        // line with its offset; a number that was never written gets offset 0.
        for (int id = 1; id < m_next; ++id)
            add(QByteArray::number(m_offsets[size_t(id)]).rightJustified(10, '0') + " 00000 n \n");
        add("trailer\n<< /Size " + QByteArray::number(m_next) + ' ' + trailer + " >>\nstartxref\n" +
            QByteArray::number(xref) + "\n%%EOF\n");
        flush();
    }

private:
    void flush()
    {
        // After a failed write, later writes are skipped but m_written still advances, so offsets
        // stay consistent and ok() stays false.
        if (m_ok && !m_buffer.isEmpty())
            m_ok = m_out.write(m_buffer) == m_buffer.size();
        m_written += m_buffer.size();
        m_buffer.clear();
    }

    QIODevice &m_out;
    QByteArray m_buffer;
    qint64 m_written = 0;
    std::vector<qint64> m_offsets;
    int m_next = kFirstFree;
    bool m_ok = true;
};

// A PDF text string: UTF-16 with its byte order mark, in hexadecimal.
QByteArray textString(const QString &text)
{
    // Each UTF-16 unit becomes four hex digits after the byte-order mark: "Ab" gives
    // <FEFF00410062>.
    QByteArray hex = "<FEFF";
    for (const QChar c : text)
        hex += hex4(c.unicode());
    return hex + '>';
}

QByteArray pdfDate(const QDateTime &moment)
{
    // The UTC offset is converted from seconds to minutes. For example, -10800 seconds gives -180
    // minutes, written "-03'00'"; zero is written "Z".
    const int offset = moment.offsetFromUtc() / 60;
    const QByteArray zone =
        offset == 0 ? QByteArray("Z")
                    : (offset > 0 ? "+" : "-") +
                          QByteArray::number(std::abs(offset) / 60).rightJustified(2, '0') + '\'' +
                          QByteArray::number(std::abs(offset) % 60).rightJustified(2, '0') + '\'';
    return "(D:" + moment.toString("yyyyMMddHHmmss").toLatin1() + zone + ')';
}

QByteArray toUnicodeMap(const Face &face)
{
    // The CMap maps each used glyph code back to its character, so text can be copied out of the
    // PDF.
    QByteArray map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    auto it = face.unicode.begin();
    while (it != face.unicode.end()) {
        QByteArray block;
        int n = 0;
        // Each bfchar block holds at most 100 entries, so 250 glyphs give blocks of 100, 100 and
        // 50. The std::map keeps them in glyph order.
        for (; it != face.unicode.end() && n < 100; ++it, ++n)
            block += '<' + hex4(it->first) + "> <" + hex4(it->second) + ">\n";
        map += QByteArray::number(n) + " beginbfchar\n" + block + "endbfchar\n";
    }
    return map + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

qint16 s16(const QByteArray &b, int at)
{
    // A signed big-endian 16-bit value from a font table, or 0 when the table is too short.
    return b.size() >= at + 2 ? qint16((uchar(b[at]) << 8) | uchar(b[at + 1])) : 0;
}

// The objects of a face's subset, shared by every size of that face.
struct FaceObjects
{
    int descriptor = 0;
    int toUnicode = 0;
    QByteArray name;
};

// Writes the face's subset, descriptor and map to Unicode; false when the subset cannot be made.
bool writeFace(PdfFile &file, const Face &face, FaceObjects &objects)
{
    std::vector<quint16> glyphs;
    // Only glyphs that text actually drew go into the subset, sorted and each once, because they
    // come from the keys of the map.
    for (const auto &[glyph, unicode] : face.unicode)
        glyphs.push_back(glyph);
    const QRawFont &raw = face.raw;
    const QByteArray subset =
        trueTypeSubset([&raw](const char *tag) { return raw.fontTable(tag); }, glyphs);
    if (subset.isEmpty())
        return false;
    // A subset's name starts with six capitals of its own.
    size_t hash = qHash(QByteArrayView(subset));
    QByteArray tag;
    for (int i = 0; i < 6; ++i, hash /= 26)
        tag += char('A' + hash % 26);
    // Family and style are joined with a hyphen and spaces are removed.
    QByteArray base = raw.familyName().toLatin1() + '-' + raw.styleName().toLatin1();
    base.replace(' ', "");
    objects.name = tag + '+' + base;

    const int fontFile = file.newObject();
    // /Length1 gives the subset's size before compression.
    file.stream(fontFile, subset, "/Length1 " + QByteArray::number(subset.size()) + ' ');
    const QByteArray head = raw.fontTable("head");
    const QByteArray hhea = raw.fontTable("hhea");
    // Scales font units to the 1000-per-em space of the descriptor: 2048 units per em gives about
    // 0.488. The max guards against a zero.
    const qreal unit = 1000.0 / std::max<qreal>(1, raw.unitsPerEm());
    QByteArray descriptor =
        "<< /Type /FontDescriptor /FontName /" + objects.name + " /Flags 4 /FontBBox [";
    // Offsets 36–42 of the TrueType head table hold xMin, yMin, xMax and yMax.
    for (const int at : {36, 38, 40, 42})
        appendNumbers(descriptor, {std::round(s16(head, at) * unit)});
    descriptor += "] /ItalicAngle 0 /Ascent ";
    // hhea offsets 4 and 6 hold the ascender and descender.
    appendNumber(descriptor, std::round(s16(hhea, 4) * unit));
    descriptor += " /Descent ";
    appendNumber(descriptor, std::round(s16(hhea, 6) * unit));
    descriptor += " /CapHeight ";
    appendNumber(descriptor, std::round(s16(hhea, 4) * unit));
    descriptor += raw.weight() >= QFont::Bold ? " /StemV 120" : " /StemV 80";
    descriptor += " /FontFile2 " + QByteArray::number(fontFile) + " 0 R >>";
    objects.descriptor = file.newObject();
    file.object(objects.descriptor, descriptor);
    objects.toUnicode = file.newObject();
    file.stream(objects.toUnicode, toUnicodeMap(face));
    return true;
}

// The font resource of one size: a composite font whose codes are glyph numbers, with Qt's
// advances of that size as its widths (in thousandths of the size).
void writeSizedFont(PdfFile &file, const SizedFont &sized, const FaceObjects &face, int id)
{
    std::vector<quint16> glyphs = sized.used;
    std::sort(glyphs.begin(), glyphs.end());
    QByteArray widths;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        // Consecutive glyph numbers share one width array: glyphs 3, 4, 5 and 9 give "3 [w w w ] 9
        // [w ]".
        if (i == 0 || glyphs[i] != glyphs[i - 1] + 1) {
            if (i > 0)
                widths += "] ";
            widths += QByteArray::number(glyphs[i]) + " [";
        }
        // Widths are in thousandths of the size: an advance of 6 pixels at 12 pixels gives 500.
        appendNumbers(widths, {sized.advance[glyphs[i]] * 1000.0 / sized.pixelSize});
    }
    if (!glyphs.empty())
        widths += ']';
    const int cidFont = file.newObject();
    // The descendant font maps codes straight to glyph numbers. /DW 0 applies only to glyphs
    // missing from /W, and each drawn glyph is listed there.
    file.object(cidFont, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + face.name +
                             " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) "
                             "/Supplement 0 >> /FontDescriptor " +
                             QByteArray::number(face.descriptor) +
                             " 0 R /CIDToGIDMap /Identity /DW 0 /W [" + widths + "] >>");
    // The Type0 font goes under the given id, which the page resources name /F<number>.
    file.object(id, "<< /Type /Font /Subtype /Type0 /BaseFont /" + face.name +
                        " /Encoding /Identity-H /DescendantFonts [" + QByteArray::number(cidFont) +
                        " 0 R] /ToUnicode " + QByteArray::number(face.toUnicode) + " 0 R >>");
}

} // namespace

TextPdf writeTextPdf(const Document &doc, QIODevice &out, const Progress &progress)
{
    // The layout is finished first, so pageCount() is final before the loop.
    completeLayout(doc);
    const QRectF paper = doc.pageLayout().fullRectPoints();
    QByteArray mediaBox = "[0 0 ";
    appendNumbers(mediaBox, {paper.width(), paper.height()});
    mediaBox += ']';

    PdfFile file(out);
    // The header is followed by a second comment line of bytes above 127.
    file.add("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    PdfCanvas canvas;
    QByteArray kids;
    for (int i = 0; i < doc.pageCount(); ++i) {
        canvas.beginPage(paper.height());
        // The first page that fails to draw, or uses something the canvas cannot express, ends the
        // write as NotText.
        if (!doc.drawPage(i, canvas) || !canvas.drewAll())
            return TextPdf::NotText;
        const int contents = file.newObject();
        file.stream(contents, canvas.endPage());
        const int page = file.newObject();
        // Every page shares the fixed page tree (2) and resource dictionary (3).
        file.object(page, "<< /Type /Page /Parent 2 0 R /MediaBox " + mediaBox +
                              " /Resources 3 0 R /Contents " + QByteArray::number(contents) +
                              " 0 R >>");
        kids += QByteArray::number(page) + " 0 R ";
        // The device is checked after each page, so a failing write stops early. Progress gets the
        // 1-based count of pages done.
        if (!file.ok())
            return TextPdf::DeviceError;
        if (progress)
            progress(i + 1);
    }

    // Fonts are written only after all pages, because any page can still add glyphs. Faces come
    // first, since each size refers to its face's objects.
    QByteArray fonts;
    std::vector<FaceObjects> faces(canvas.faces().size());
    for (size_t i = 0; i < faces.size(); ++i)
        if (!writeFace(file, *canvas.faces()[i], faces[i]))
            return TextPdf::NotText;
    for (const auto &sized : canvas.sizes()) {
        const int id = file.newObject();
        writeSizedFont(file, *sized, faces[size_t(sized->face)], id);
        fonts += "/F" + QByteArray::number(sized->number) + ' ' + QByteArray::number(id) + " 0 R ";
    }
    // One resource dictionary lists every font, shared by all pages.
    file.object(PdfFile::kResources, "<< /ProcSet [/PDF /Text] /Font << " + fonts + ">> >>");
    file.object(PdfFile::kPages, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                                     QByteArray::number(doc.pageCount()) + " >>");
    file.object(PdfFile::kCatalog, "<< /Type /Catalog /Pages 2 0 R >>");
    file.object(PdfFile::kInfo, "<< /Title " + textString(doc.title()) +
                                    " /Creator (Quorvila) /Producer (Quorvila) /CreationDate " +
                                    pdfDate(QDateTime::currentDateTime()) + " >>");
    file.finish("/Root 1 0 R /Info 4 0 R");
    // The last flush happens inside finish(), so ok() is read after it.
    return file.ok() ? TextPdf::Written : TextPdf::DeviceError;
}

} // namespace reports
