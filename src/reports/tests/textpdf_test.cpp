// The reports' own PDF writer against QPdfWriter on the same pages: every word where the other
// puts it, the same picture, the fonts embedded as subsets; what it cannot draw left to
// QPdfWriter; a file another program can walk object by object; the font subset itself.
#include "outputfixture.h"

#include <reports/banded.h>
#include <reports/fontsubset.h>
#include <reports/pdfwriter.h>
#include <reports/textpdf.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

using namespace reports;
using testsupport::infoLine;
using testsupport::ReportOutput;
using testsupport::run;

// A report drawing in every way the engine draws: each font role and alignment, shaded and ruled
// bands, a title that shrinks, words cut with an ellipsis, figures that shrink, accents and
// characters beyond Latin-1, over several pages.
BandedReport everyKindOfCell()
{
    BandedReport r;
    r.header = {"Conferência de Ações, Prestações e Despesas — um título longo demais para a linha",
                false, "0001  Maria da Silva", "Campinas/SP",
                QDateTime(QDate(2026, 12, 14), QTime(9, 30))};
    r.columns = {{"Conta", 0, 50},
                 {"Descrição", 54, 200},
                 {"Valor", 258, 60, Qt::AlignRight},
                 {"Saldo", 330, 90, Qt::AlignHCenter},
                 {"Obs.", 430, 100}};
    Band opening;
    opening.height = 16;
    opening.cells = {{0, 400, "Período: 01/01/2026 a 31/12/2026", FontRole::Heading}};
    r.opening = {opening};
    for (int i = 0; i < 160; ++i) {
        Band b;
        if (i % 20 == 0) {
            b.shade = kGroupShade;
            b.keepWithNext = true;
            b.cells = {
                {0, 300, QString("Grupo %1 — Habitação e Saúde").arg(i / 20), FontRole::Bold}};
        } else {
            b.lineAbove = i % 7 == 0;
            b.shade = i % 9 == 0 ? kTotalShade : QColor();
            b.cells = {
                {0, 50, QString("1.%1").arg(i), FontRole::Small},
                {54, 200,
                 i % 3
                     ? QString("Aluguel (€ ± ½ “ok”) condomínio e IPTU de dezembro, parcela única")
                     : QString("Padaria São João"),
                 FontRole::Normal},
                {258, 60, i % 5 ? QString("1.234,56") : QString("-999.999.999,99"), FontRole::Bold,
                 i % 2 ? kNegative : kPositive, Qt::AlignRight},
                {330, 90, "12.345,67", FontRole::Normal, kNeutral, Qt::AlignHCenter},
                {430, 100, "Obs. de número " + QString::number(i), FontRole::Small, Qt::black,
                 Qt::AlignLeft, Fit::Shrink}};
        }
        r.bands.push_back(b);
    }
    return r;
}

// The same pages, painted only through a QPainter: their PDF comes from QPdfWriter.
class PainterOnly : public Document
{
public:
    explicit PainterOnly(const Document &doc) : m_doc(doc) {}
    QPageLayout pageLayout() const override { return m_doc.pageLayout(); }
    int pageCount() const override { return m_doc.pageCount(); }
    QString title() const override { return m_doc.title(); }
    void paintPage(int index, QPainter &painter) const override { m_doc.paintPage(index, painter); }

private:
    const Document &m_doc;
};

struct Word
{
    QString text;
    double xMin, yMin, xMax, yMax;
};

// Every word with its box, in reading order (by line, then from the left).
std::vector<Word> wordsOf(const QString &pdf)
{
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<Word> words;
    auto it = word.globalMatch(run("pdftotext", {"-bbox", pdf, "-"}));
    while (it.hasNext()) {
        const auto m = it.next();
        words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                         m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    std::stable_sort(words.begin(), words.end(), [](const Word &a, const Word &b) {
        return std::lround(a.yMax) != std::lround(b.yMax) ? a.yMax < b.yMax : a.xMin < b.xMin;
    });
    return words;
}

QImage rendered(const QString &pdf, int page, const QString &prefix)
{
    run("pdftoppm", {"-r", "144", "-f", QString::number(page), "-l", QString::number(page),
                     "-singlefile", "-png", pdf, prefix});
    return QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
}

// The share of pixels whose colour differs by more than a quarter in any channel.
double differingShare(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return 1;
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 64 || std::abs(qGreen(p) - qGreen(q)) > 64 ||
                std::abs(qBlue(p) - qBlue(q)) > 64)
                ++differing;
        }
    return double(differing) / (qint64(a.width()) * a.height());
}

class TextPdfFile : public ReportOutput
{
};

TEST_F(TextPdfFile, PutsEveryWordAndStrokeWhereQPdfWriterDoes)
{
    const auto doc = layOut(everyKindOfCell());
    ASSERT_GE(doc->pageCount(), 3);
    writePdf(*doc, file("own.pdf"));
    writePdf(PainterOnly(*doc), file("qt.pdf"));
    ASSERT_EQ(infoLine(file("own.pdf"), "Producer"), "Quorvila");
    ASSERT_TRUE(infoLine(file("qt.pdf"), "Producer").startsWith("Qt"));
    EXPECT_EQ(infoLine(file("own.pdf"), "Title"), doc->title());
    EXPECT_EQ(infoLine(file("own.pdf"), "Pages"), QString::number(doc->pageCount()));

    const std::vector<Word> own = wordsOf(file("own.pdf"));
    const std::vector<Word> qt = wordsOf(file("qt.pdf"));
    ASSERT_EQ(own.size(), qt.size());
    ASSERT_GT(own.size(), 1000u);
    double worst = 0;
    for (size_t i = 0; i < own.size(); ++i) {
        ASSERT_EQ(own[i].text, qt[i].text) << "word " << i;
        worst =
            std::max({worst, std::abs(own[i].xMin - qt[i].xMin), std::abs(own[i].xMax - qt[i].xMax),
                      std::abs(own[i].yMin - qt[i].yMin), std::abs(own[i].yMax - qt[i].yMax)});
    }
    EXPECT_LT(worst, 0.05) << "points between the two writers' word boxes";
    for (const QString word : {"Conferência", "Período:", "Habitação", "São", "(€", "±", "½",
                               "“ok”)", "-999.999.999,99", "Página", "3/"})
        EXPECT_TRUE(std::any_of(own.begin(), own.end(), [&](const Word &w) {
            return w.text.startsWith(word);
        })) << word.toStdString();

    // Shades, rules, the logo and the glyphs themselves: the pages look the same.
    for (const int page : {1, doc->pageCount()})
        EXPECT_LT(differingShare(rendered(file("own.pdf"), page, file("own")),
                                 rendered(file("qt.pdf"), page, file("qt"))),
                  0.002)
            << "page " << page;

    // Both weights, embedded once each as subsets, with their map back to the characters.
    const QStringList fonts = run("pdffonts", {file("own.pdf")}).split('\n').mid(2);
    QStringList faces;
    for (const QString &line : fonts) {
        if (line.trimmed().isEmpty())
            continue;
        EXPECT_TRUE(line.contains(QRegularExpression(R"(yes\s+yes\s+yes)"))) << line.toStdString();
        faces << line.section(' ', 0, 0).section('+', 1);
    }
    faces.removeDuplicates();
    faces.sort();
    EXPECT_EQ(faces, (QStringList{"DejaVuSans-Bold", "DejaVuSans-Book"}));
}

// A page holding what the writer does not draw goes to QPdfWriter whole, and reads as before.
TEST_F(TextPdfFile, LeavesToQPdfWriterWhatItDoesNotDraw)
{
    struct Case
    {
        const char *what;
        QString text;
        bool picture;
    };
    const Case cases[] = {
        {"a line break", "primeira\nsegunda", false},
        {"a soft hyphen", QString("pala") + QChar(0xAD) + "vra", false},
        {"a character the report font lacks", QString("caractere ") + QChar(0x4E2D), false},
        {"a character beyond the 16-bit range", QString("nota ") + QString::fromUcs4(U"\U0001F600"),
         false},
        {"a picture", "com gráfico", true},
    };
    for (const Case &c : cases) {
        BandedReport r;
        r.header.title = "Conferência";
        Band b;
        b.height = c.picture ? 60 : 24;
        b.cells = {{0, 200, c.text}, {300, 100, "Saldo final", FontRole::Bold}};
        if (c.picture)
            b.picture = [](QPainter &p, const QRectF &box) {
                p.fillRect(box.adjusted(4, 4, -300, -4), Qt::darkGreen);
            };
        r.bands = {b};
        const QString path = file("caso.pdf");
        writePdf(*layOut(std::move(r)), path);
        EXPECT_TRUE(infoLine(path, "Producer").startsWith("Qt")) << c.what;
        const QString text = run("pdftotext", {path, "-"});
        EXPECT_TRUE(text.contains("Saldo final") && text.contains("Conferência")) << c.what;
    }
}

// A device that takes `room` bytes and refuses the rest, as a full disk does.
class FullDevice : public QBuffer
{
public:
    explicit FullDevice(qint64 room) : m_room(room) {}

protected:
    qint64 writeData(const char *data, qint64 length) override
    {
        if (size() + length > m_room)
            return -1;
        return QBuffer::writeData(data, length);
    }

private:
    qint64 m_room;
};

// The cross-reference table leads to every object, as a reader that jumps by it needs.
TEST_F(TextPdfFile, EveryObjectIsWhereTheCrossReferenceSays)
{
    const auto doc = layOut(everyKindOfCell());
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    std::vector<int> progress;
    ASSERT_EQ(writeTextPdf(*doc, out, [&](int page) { progress.push_back(page); }),
              TextPdf::Written);
    EXPECT_EQ(int(progress.size()), doc->pageCount());
    EXPECT_EQ(progress.back(), doc->pageCount());
    const QByteArray pdf = out.data();
    ASSERT_TRUE(pdf.startsWith("%PDF-1.4\n"));
    ASSERT_TRUE(pdf.endsWith("%%EOF\n"));
    const qsizetype start = pdf.lastIndexOf("startxref\n");
    const qint64 xref = pdf.mid(start + 10).split('\n').first().toLongLong();
    ASSERT_TRUE(pdf.mid(xref).startsWith("xref\n0 "));
    const QList<QByteArray> lines = pdf.mid(xref).split('\n');
    const int count = lines[1].split(' ')[1].toInt();
    ASSERT_GT(count, 2 * doc->pageCount());
    for (int id = 1; id < count; ++id) {
        const QByteArray entry = lines[2 + id];
        ASSERT_EQ(entry.size(), 19) << "entries are 20 bytes with their line end";
        const qint64 at = entry.left(10).toLongLong();
        EXPECT_TRUE(pdf.mid(at).startsWith(QByteArray::number(id) + " 0 obj\n")) << id;
    }

    FullDevice full(pdf.size() / 2);
    full.open(QIODevice::WriteOnly);
    EXPECT_EQ(writeTextPdf(*doc, full), TextPdf::DeviceError);
}

QByteArray table(const QRawFont &font, const char *tag)
{
    return font.fontTable(tag);
}

TEST_F(TextPdfFile, FontSubsetKeepsTheGlyphsAskedForAndWhatTheyAreMadeOf)
{
    QFont dejaVu("DejaVu Sans");
    dejaVu.setPixelSize(40);
    const QRawFont whole = QRawFont::fromFont(dejaVu);
    ASSERT_TRUE(whole.isValid());
    const QList<quint32> asked = whole.glyphIndexesForString("Aã0");
    const quint32 z = whole.glyphIndexesForString("Z").first();
    const QByteArray subset = trueTypeSubset([&](const char *tag) { return table(whole, tag); },
                                             std::vector<quint16>(asked.begin(), asked.end()));
    ASSERT_FALSE(subset.isEmpty());
    EXPECT_LT(subset.size(), whole.fontTable("glyf").size() / 4);

    const QRawFont cut(subset, 40);
    ASSERT_TRUE(cut.isValid());
    EXPECT_EQ(cut.fontTable("maxp").mid(4, 2), whole.fontTable("maxp").mid(4, 2))
        << "glyphs keep their numbers";
    // "ã" is drawn from the glyphs of "a" and the tilde, which were not asked for.
    for (const quint32 g : asked) {
        const QPainterPath a = whole.pathForGlyph(g);
        const QPainterPath b = cut.pathForGlyph(g);
        EXPECT_FALSE(b.isEmpty()) << g;
        EXPECT_EQ(a.elementCount(), b.elementCount()) << g;
        EXPECT_EQ(a.boundingRect(), b.boundingRect()) << g;
        EXPECT_EQ(whole.advancesForGlyphIndexes({g}), cut.advancesForGlyphIndexes({g})) << g;
    }
    EXPECT_TRUE(cut.pathForGlyph(z).isEmpty()) << "a glyph not asked for has no outline";

    // A font without TrueType outlines, or with offsets past its glyphs, gives no subset.
    EXPECT_TRUE(trueTypeSubset(
                    [&](const char *tag) {
                        return QByteArrayView(tag) == "glyf" ? QByteArray() : table(whole, tag);
                    },
                    {1})
                    .isEmpty());
    EXPECT_TRUE(trueTypeSubset(
                    [&](const char *tag) {
                        const QByteArray t = table(whole, tag);
                        return QByteArrayView(tag) == "glyf" ? t.left(t.size() / 2) : t;
                    },
                    {1})
                    .isEmpty());
}

} // namespace
