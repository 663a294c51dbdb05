// Reading CSV statements: bytes to text, text to records, records to staging rows.
#include "csvstatement.h"

#include "fields.h"
#include "reader.h"

#include <base/controlchars.h>
#include <base/error.h>
#include <base/format.h>
#include <base/keptlines.h>
#include <base/textfold.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <array>

namespace ofx {

// The limit is shown in whole megabytes: kMaxStatementBytes divided by 1024 × 1024 with integer
// division, so any part of a megabyte above a whole number is dropped.
QString fileTooLargeMessage()
{
    return QStringLiteral("Arquivo grande demais para um extrato bancário!\r\nO limite é de %1 MB.")
        .arg(kMaxStatementBytes / (1024 * 1024));
}

QByteArray readStatementBytes(const QString &path)
{
    const QFileInfo info(path);
    // For a file that exists, the size is checked before the file is opened, so an oversized
    // statement is refused without being read.
    if (info.exists() && info.size() > kMaxStatementBytes)
        QUORVILA_THROW(base::Error, fileTooLargeMessage());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        QUORVILA_THROW(base::Error, openErrorMessage());
    // Read at most one byte past the bound, so a file that grew since it was measured is still
    // never taken whole.
    const QByteArray bytes = file.read(kMaxStatementBytes + 1);
    // A read error is reported with the same message as a failed open, so the caller gets either
    // the bytes or a base::Error and nothing in between.
    if (file.error() != QFileDevice::NoError)
        QUORVILA_THROW(base::Error, openErrorMessage());
    // The file came in with kMaxStatementBytes + 1 bytes, so it grew past the limit after its size
    // was checked.
    if (bytes.size() > kMaxStatementBytes)
        QUORVILA_THROW(base::Error, fileTooLargeMessage());
    return bytes;
}

// True when the start of the file carries an OFX header marker, or "<OFX>" appears anywhere in it.
// Other bytes are left to the CSV reader.
bool looksLikeOfx(const QByteArray &bytes)
{
    // Only the first 8192 bytes are searched for "OFXHEADER". The "<OFX>" tag is also looked for
    // in the whole buffer, in case a long prologue comes before it.
    const QByteArrayView head = QByteArrayView(bytes).first(qMin<qsizetype>(bytes.size(), 8192));
    return head.contains("OFXHEADER") || head.contains("<OFX>") || bytes.contains("<OFX>");
}

// ---- Bytes to records ----------------------------------------------------------------------

static QString decodeCsv(const QByteArray &bytes, CsvEncoding &encoding)
{
    // When Qt recognises the encoding from the start of the data, it is decoded that way.
    // Otherwise the bytes are tried as UTF-8, and if that fails they are taken as Windows-1252.
    // `encoding` records which of the three was used.
    if (const auto bom = QStringConverter::encodingForData(bytes)) {
        encoding = CsvEncoding::ByteOrderMark;
        QStringDecoder d(*bom);
        return d.decode(bytes);
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        encoding = CsvEncoding::Utf8;
        return text;
    }
    // Windows-1252 maps almost every byte value to a character, so it is the fallback once UTF-8
    // decoding has reported an error.
    encoding = CsvEncoding::Windows1252;
    QStringDecoder cp1252("windows-1252");
    return cp1252.decode(bytes);
}

// Splits `text` at `sep` outside quotes into records, each with the line it starts on.
static std::vector<CsvTable::Record> splitRecords(QStringView text, QChar sep)
{
    // Quotes open a field only at its start. Inside quotes, a doubled quote stands for one quote
    // character and a line break becomes a space. Each record keeps the line it begins on, so
    // error messages can point at the file's line even when a quoted field runs over several
    // lines.
    std::vector<CsvTable::Record> out;
    CsvTable::Record rec{1, {}};
    QString field;
    bool quoted = false;     // inside a quoted field
    bool fieldQuote = false; // the field began with a quote
    int line = 1;
    const auto endField = [&] {
        rec.fields << field;
        field.clear();
        fieldQuote = false;
    };
    const auto endRecord = [&](int nextLine) {
        endField();
        out.push_back(std::move(rec));
        rec = {nextLine, {}};
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool lineBreak = c == u'\n' || c == u'\r';
        // A CR LF pair is taken as a single line break, so the line count and record boundaries
        // match what an editor shows.
        if (lineBreak && c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        if (lineBreak)
            ++line;
        if (quoted) {
            // A doubled quote inside a quoted field, as in "say ""hi""", adds one literal quote
            // and skips the second.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                // A line break inside quotes still advances `line` above. The record stays whole,
                // and the next record starts on the right line number.
                field += lineBreak ? QChar(u' ') : c;
            }
        } else if (c == u'"' && field.trimmed().isEmpty() && !fieldQuote) {
            // Whitespace before the opening quote is dropped. fieldQuote stops a second quoted run
            // from starting in the same field, for example after an empty "" field. Text after a
            // closing quote is appended as plain characters.
            quoted = fieldQuote = true;
            field.clear();
        } else if (c == sep) {
            endField();
        } else if (lineBreak) {
            endRecord(line);
        } else {
            field += c;
        }
    }
    // Flushes the last record when the text does not end with a line break. A trailing line break
    // leaves an empty field and no fields, so no empty record is added.
    if (!field.isEmpty() || !rec.fields.isEmpty())
        endRecord(line);
    return out;
}

static bool isBlank(const QStringList &fields)
{
    return std::all_of(fields.begin(), fields.end(),
                       [](const QString &f) { return f.trimmed().isEmpty(); });
}

// How well `sep` splits the start of the file: the header's field count, and how many of the
// next rows have as many.
struct SeparatorFit
{
    int headerFields = 0;
    int rowsAlike = 0;
};

// Blank records are skipped. The first non-blank record is taken as the header, and the next 20
// non-blank records are compared with its field count.
static SeparatorFit fitOf(QStringView sample, QChar sep)
{
    const std::vector<CsvTable::Record> recs = splitRecords(sample, sep);
    SeparatorFit fit;
    int seen = 0;
    for (const CsvTable::Record &r : recs) {
        if (isBlank(r.fields))
            continue;
        // Any record after the header with the same number of fields counts toward rowsAlike.
        if (fit.headerFields == 0) {
            fit.headerFields = int(r.fields.size());
            continue;
        }
        if (++seen > 20)
            break;
        if (int(r.fields.size()) == fit.headerFields)
            ++fit.rowsAlike;
    }
    return fit;
}

static std::optional<QChar> detectSeparator(QStringView text)
{
    // The first lines are enough and keep a large file cheap.
    qsizetype end = 0;
    // The sample ends after 60 CR or LF characters. A CR LF pair counts as two, so the sample may
    // hold only 30 lines.
    for (int breaks = 0; end < text.size() && breaks < 60; ++end)
        if (text[end] == u'\n' || text[end] == u'\r')
            ++breaks;
    const QStringView sample = text.first(end);
    std::optional<QChar> best;
    SeparatorFit bestFit;
    // A separator counts only if it splits the header into at least 2 fields. The one with the
    // most matching rows wins. On a tie, more header fields wins, and on a full tie the earlier of
    // ';', tab, ',' wins. Example: "Data;Histórico;Valor" with rows like "05/09/2024;Pix;1,50".
    // ';' gives 3 fields on every line, while ',' leaves the header as one field and is skipped.
    for (QChar sep : {QChar(u';'), QChar(u'\t'), QChar(u',')}) {
        const SeparatorFit fit = fitOf(sample, sep);
        if (fit.headerFields < 2)
            continue;
        // A separator found inside quoted titles splits them into fewer fields than the real one.
        if (!best || fit.rowsAlike > bestFit.rowsAlike ||
            (fit.rowsAlike == bestFit.rowsAlike && fit.headerFields > bestFit.headerFields)) {
            best = sep;
            bestFit = fit;
        }
    }
    return best;
}

std::optional<CsvTable> parseCsv(const QByteArray &bytes)
{
    // A NUL byte without an encoding Qt recognises means the file is not text, so it is refused
    // before decoding.
    if (bytes.contains('\0') && !QStringConverter::encodingForData(bytes))
        return std::nullopt;
    CsvTable table;
    const QString text = decodeCsv(bytes, table.encoding);
    const std::optional<QChar> sep = detectSeparator(text);
    if (!sep)
        return std::nullopt;
    table.separator = *sep;
    // The first non-blank record becomes the header, along with its line. Blank records anywhere
    // are dropped, so empty lines never turn into rows.
    for (CsvTable::Record &r : splitRecords(text, *sep)) {
        if (isBlank(r.fields))
            continue;
        if (table.header.isEmpty()) {
            table.header = std::move(r.fields);
            table.headerLine = r.line;
        } else {
            table.rows.push_back(std::move(r));
        }
    }
    // Returns nothing when no separator fits or the header has fewer than 2 fields. In those cases
    // the file cannot be read as a table.
    if (table.header.size() < 2)
        return std::nullopt;
    return table;
}

// ---- The mapping -----------------------------------------------------------------------------

QString mappingProblem(const CsvMapping &m, int columns)
{
    // The checks run in a fixed order, and the first problem found is the one returned. An empty
    // string means the mapping can be used with a file of `columns` columns.
    if (m.date < 0)
        return QStringLiteral("Indique a coluna da \"Data\"!");
    if (m.description < 0)
        return QStringLiteral("Indique a coluna do \"Histórico\"!");
    const bool split = m.debit >= 0 || m.credit >= 0;
    if (m.amount < 0 && !split)
        return QStringLiteral(
            "Indique a coluna do \"Valor\" ou as colunas de \"Débito\" e \"Crédito\"!");
    if (m.amount >= 0 && split)
        return QStringLiteral("Indique a coluna do \"Valor\" ou as colunas de \"Débito\" e "
                              "\"Crédito\", não ambas!");
    // -1 means "not mapped". Such entries are skipped in the duplicate test but are still compared
    // against `columns`. Messages give columns 1-based: index 2 is shown as column 3.
    const std::array<int, 7> used{m.date,   m.description, m.amount,  m.debit,
                                  m.credit, m.id,          m.document};
    for (size_t i = 0; i < used.size(); ++i) {
        if (used[i] >= columns)
            return QStringLiteral("O arquivo não tem a coluna %1!").arg(used[i] + 1);
        for (size_t j = i + 1; j < used.size(); ++j)
            if (used[i] >= 0 && used[i] == used[j])
                return QStringLiteral("A coluna %1 foi indicada para mais de um campo!")
                    .arg(used[i] + 1);
    }
    return {};
}

// A title matches a word when it equals the word or starts with the word followed by a space. For
// example, a folded "DATA DO MOVIMENTO" matches "DATA".
static bool titleIs(const QString &folded, std::initializer_list<const char *> words)
{
    for (const char *w : words)
        if (folded == QLatin1String(w) || folded.startsWith(QLatin1String(w) + u' '))
            return true;
    return false;
}

// Each header title is simplified and folded with base::foldedForSearch before being compared with
// the word lists. `take` keeps the first column matched for each field, so a later column with a
// similar title never replaces it.
CsvMapping guessMapping(const QStringList &header)
{
    CsvMapping m;
    for (int i = 0; i < int(header.size()); ++i) {
        const QString t = base::foldedForSearch(header[i].simplified());
        const auto take = [i](int &column) {
            if (column < 0)
                column = i;
        };
        if (titleIs(t, {"DATA", "DT", "DATE", "DATA LANCAMENTO", "DATA DO LANCAMENTO"}))
            take(m.date);
        else if (titleIs(t, {"HISTORICO", "DESCRICAO", "LANCAMENTO", "ESTABELECIMENTO", "TITLE",
                             "DESCRIPTION", "MEMO"}))
            take(m.description);
        else if (titleIs(t, {"VALOR", "AMOUNT", "VALOR (R$)", "VALOR R$"}))
            take(m.amount);
        else if (titleIs(t, {"DEBITO", "SAIDA", "SAIDAS", "DEBITOS"}))
            take(m.debit);
        else if (titleIs(t, {"CREDITO", "ENTRADA", "ENTRADAS", "CREDITOS"}))
            take(m.credit);
        else if (titleIs(t, {"ID", "IDENTIFICADOR", "FITID", "CODIGO"}))
            take(m.id);
        else if (titleIs(t, {"DOCUMENTO", "DOC", "DOCTO", "DOCTO.", "DOC.", "N DOC", "NUMERO DOC",
                             "NUM DOC", "Nº DOC", "NO DOC", "NR DOC"}))
            take(m.document);
    }
    // When both a single amount column and debit/credit columns were recognised, the split columns
    // are dropped. This keeps the guess from breaking mappingProblem's "not both" rule.
    if (m.amount >= 0 && (m.debit >= 0 || m.credit >= 0))
        m.debit = m.credit = -1;
    return m;
}

// The key of a bank account and a header: the header's titles folded, hashed so that any text
// a bank writes in its titles is safe as a key of the kept lines.
static QString keptKey(int bankAccount, const QStringList &header)
{
    // The titles are joined with the 0x1F unit separator before hashing, so ["A B", "C"] and ["A",
    // "B C"] give different keys. The key is "CSV.", then the bank account, then the first 12 hex
    // digits of the SHA-1.
    QStringList folded;
    for (const QString &h : header)
        folded << base::foldedForSearch(h.simplified());
    const QByteArray hash =
        QCryptographicHash::hash(folded.join(u'\x1f').toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral("CSV.%1.%2")
        .arg(bankAccount)
        .arg(QString::fromLatin1(hash.toHex().left(12)));
}

std::optional<CsvMapping> keptMapping(const QString &kept, int bankAccount,
                                      const QStringList &header)
{
    // The kept value holds 8 comma-separated integers, in the order withKeptMapping writes them:
    // date, description, amount, debit, credit, id, document, then 1 or 0 for positiveIsDebit.
    const QStringList v = base::keptValue(kept, keptKey(bankAccount, header)).split(u',');
    if (v.size() != 8)
        return std::nullopt;
    std::array<int, 8> n{};
    for (size_t i = 0; i < n.size(); ++i) {
        bool ok = false;
        n[i] = v[qsizetype(i)].toInt(&ok);
        if (!ok || n[i] < -1)
            return std::nullopt;
    }
    // A stored mapping that no longer fits the header, for example one naming a column past its
    // end, is ignored, and nothing is returned.
    const CsvMapping m{n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7] != 0};
    if (!mappingProblem(m, int(header.size())).isEmpty())
        return std::nullopt;
    return m;
}

QString withKeptMapping(const QString &kept, int bankAccount, const QStringList &header,
                        const CsvMapping &m)
{
    // The field order here must match the way keptMapping reads n[0] to n[7] back.
    const QString value = QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8")
                              .arg(m.date)
                              .arg(m.description)
                              .arg(m.amount)
                              .arg(m.debit)
                              .arg(m.credit)
                              .arg(m.id)
                              .arg(m.document)
                              .arg(m.positiveIsDebit ? 1 : 0);
    return base::withKeptValue(kept, keptKey(bankAccount, header), value);
}

// ---- Values ----------------------------------------------------------------------------------

std::optional<QDate> csvDate(QStringView text)
{
    // The day-first form needs the same separator twice (\2), so "05/09/2024" and "05.09.24" are
    // accepted but "05/09-2024" is not.
    static const QRegularExpression dayFirst(
        QStringLiteral("^(\\d{1,2})([/.-])(\\d{1,2})\\2(\\d{4}|\\d{2})$"));
    static const QRegularExpression yearFirst(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    QStringView t = text.trimmed();
    // A time after the day ("05/09/2024 14:32", "2024-09-05T14:32:10") is not the entry's.
    for (qsizetype i = 1; i < t.size(); ++i) {
        if (t[i] == u' ' || t[i] == u'T') {
            t = t.first(i);
            break;
        }
    }
    QDate d;
    // The ISO year-first form is tried first. A text that fits neither pattern leaves `d` invalid
    // and returns nothing.
    if (const auto m = yearFirst.match(t); m.hasMatch()) {
        d = QDate(m.capturedView(1).toInt(), m.capturedView(2).toInt(), m.capturedView(3).toInt());
    } else if (const auto m2 = dayFirst.match(t); m2.hasMatch()) {
        int year = m2.capturedView(4).toInt();
        // A two-digit year is taken as 20xx: "05/09/24" becomes 5 September 2024.
        if (m2.capturedView(4).size() == 2)
            year += 2000;
        d = QDate(year, m2.capturedView(3).toInt(), m2.capturedView(1).toInt());
    }
    // Impossible dates such as 31/02/2024 give an invalid QDate and are refused. So are years
    // outside kFirstYear to kLastYear.
    if (!d.isValid() || d.year() < kFirstYear || d.year() > kLastYear)
        return std::nullopt;
    return d;
}

// Removes a sign written in any of the banks' ways from `t`; true when it says negative.
static bool takeSign(QString &t)
{
    // Sign markers are peeled in order: a trailing D or C, then parentheses, then a leading + or
    // -, or a trailing -, then an "R$" prefix. Each negative marker flips the result. Example:
    // "(1.234,56)" returns true and leaves "1.234,56". "150,00 D" returns true and leaves
    // "150,00".
    bool negative = false;
    const auto upper = t.toUpper();
    // A trailing D means debit (negative) and a trailing C means credit. Either letter is removed.
    if (upper.endsWith(u'D') || upper.endsWith(u'C')) {
        negative = upper.endsWith(u'D');
        t.chop(1);
        t = t.trimmed();
    }
    if (t.startsWith(u'(') && t.endsWith(u')')) {
        negative = !negative;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    // After an "R$" prefix, a minus sign is taken only when no earlier marker already made the
    // value negative. So "R$ -10,00" and "-R$ 10,00" both come out negative.
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = negative != t.startsWith(u'-');
        t = t.mid(1).trimmed();
    } else if (t.endsWith(u'-')) {
        negative = !negative;
        t.chop(1);
        t = t.trimmed();
    }
    if (t.startsWith(QLatin1String("R$"))) {
        t = t.mid(2).trimmed();
        if (t.startsWith(u'-') && !negative) {
            negative = true;
            t = t.mid(1).trimmed();
        }
    }
    return negative;
}

std::optional<base::Money> csvAmount(QStringView text)
{
    // With a comma, the comma marks decimals and dots group thousands. Without a comma, one or two
    // digits after a single dot are decimals, unless the text is dot-grouped thousands only.
    // Examples: "12.34" is 1234 centavos, "1.234" is 123400, "1.234,56" is 123456, ",5" is 50.
    static const QRegularExpression commaDecimal(
        QStringLiteral("^(\\d{1,3}(?:\\.\\d{3})+|\\d+)?(?:,(\\d{1,2}))?$"));
    static const QRegularExpression thousandsOnly(QStringLiteral("^\\d{1,3}(?:\\.\\d{3})+$"));
    static const QRegularExpression pointDecimal(QStringLiteral("^(\\d*)\\.(\\d{1,2})$"));
    QString t = text.toString();
    t.replace(QChar(0x00A0), u' ');
    t = t.trimmed();
    const bool negative = takeSign(t);
    t.remove(u' ');
    QString whole, decimals;
    if (t.isEmpty()) {
        return std::nullopt;
    } else if (!t.contains(u',') && pointDecimal.match(t).hasMatch() &&
               !thousandsOnly.match(t).hasMatch()) {
        // This branch takes point-decimal text such as "1234.5": whole part "1234", decimals "5".
        const auto m = pointDecimal.match(t);
        whole = m.captured(1);
        decimals = m.captured(2);
    } else if (const auto m = commaDecimal.match(t); m.hasMatch() && t != QLatin1String(",")) {
        whole = m.captured(1).remove(u'.');
        decimals = m.captured(2);
    } else {
        return std::nullopt;
    }
    // More than 13 whole digits is refused, which keeps the value in centavos within qint64. A
    // text with neither whole part nor decimals is refused too.
    if (whole.size() > 13 || (whole.isEmpty() && decimals.isEmpty()))
        return std::nullopt;
    // One decimal digit counts as tenths: "1234.5" becomes 123400 + 50 = 123450 centavos.
    qint64 c = (whole.isEmpty() ? 0 : whole.toLongLong()) * 100;
    if (!decimals.isEmpty())
        c += decimals.size() == 1 ? decimals.toInt() * 10 : decimals.toInt();
    return base::Money::fromCentavos(negative ? -c : c);
}

// ---- Records to rows -------------------------------------------------------------------------

QString badLineMessage(int line, const QString &problem)
{
    return QStringLiteral("Arquivo CSV recusado na linha %1: %2\r\n\r\nNenhum lançamento deste "
                          "arquivo foi lido. Verifique!")
        .arg(line)
        .arg(problem);
}

QString noRowsMessage()
{
    return QStringLiteral("Este arquivo CSV não tem lançamentos\r\nabaixo da linha de "
                          "títulos. Verifique!");
}

QString csvEntryCountText(qsizetype n)
{
    return QStringLiteral("Este arquivo CSV contém %1 lançamento(s).").arg(n);
}

QString csvNoEntriesMessage()
{
    return QStringLiteral("Este arquivo CSV não contém\r\nlançamentos de extrato bancário!");
}

static QString quoted(const QString &t)
{
    return u'"' + cutToField(base::blankControlCharacters(t).trimmed(), 40) + u'"';
}

static QString fieldOf(const CsvTable::Record &r, int column)
{
    return column < 0 ? QString() : r.fields[column].trimmed();
}

// The signed amount of a record: negative takes money out of the bank.
static base::Money signedAmount(const CsvTable::Record &r, const CsvMapping &m)
{
    // An empty cell gives nothing. An unreadable or out-of-range cell throws ConversionError with
    // the record's line, so the whole file is refused.
    const auto read = [&r](int column) -> std::optional<base::Money> {
        const QString t = fieldOf(r, column);
        if (t.isEmpty())
            return std::nullopt;
        const auto a = csvAmount(t);
        if (!a)
            QUORVILA_THROW(base::ConversionError,
                           badLineMessage(r.line, "valor " + quoted(t) + " inválido!"));
        if (!base::amountInRange(a->centavos()))
            QUORVILA_THROW(base::ConversionError,
                           badLineMessage(r.line, "valor " + quoted(t) +
                                                      " acima do máximo permitido!\r\n" +
                                                      base::maxAmountText()));
        return a;
    };
    // A line without any amount (a bank's "SALDO ANTERIOR" line) moves no money: it is left out
    // like an amount of zero.
    if (m.amount >= 0) {
        // In single-column mode, positiveIsDebit flips the file's sign convention, so a positive
        // value then takes money out of the bank.
        const auto a = read(m.amount).value_or(base::Money());
        return m.positiveIsDebit ? -a : a;
    }
    const auto debit = read(m.debit);
    const auto credit = read(m.credit);
    const bool hasDebit = debit && !debit->isZero();
    const bool hasCredit = credit && !credit->isZero();
    // Zero values do not count as present, so a line with "0,00" in one column and an amount in
    // the other is accepted.
    if (hasDebit && hasCredit)
        QUORVILA_THROW(base::ConversionError,
                       badLineMessage(r.line, "valor de débito e de crédito na mesma linha!"));
    // The signs written in the split columns are ignored: a debit always comes out negative and a
    // credit positive. Example: debit "-50,00" gives -50,00.
    return hasDebit ? -debit->abs() : hasCredit ? credit->abs() : base::Money();
}

static StagingRow readCsvRow(const CsvTable::Record &r, const CsvMapping &m,
                             const Preferences &prefs, int columns)
{
    // A record shorter than the highest mapped column plus one is refused. This is what keeps
    // fieldOf's indexing within the record.
    const int needed =
        std::max({m.date, m.description, m.amount, m.debit, m.credit, m.id, m.document}) + 1;
    if (int(r.fields.size()) < needed)
        QUORVILA_THROW(base::ConversionError,
                       badLineMessage(r.line, QStringLiteral("a linha tem %1 coluna(s) e o "
                                                             "cabeçalho tem %2!")
                                                  .arg(r.fields.size())
                                                  .arg(columns)));
    StagingRow row;
    const QString dateText = fieldOf(r, m.date);
    const auto date = csvDate(dateText);
    if (!date)
        QUORVILA_THROW(
            base::ConversionError,
            badLineMessage(r.line, "data " + quoted(dateText) +
                                       " inválida!\r\nA data deve estar na forma DD/MM/AAAA "
                                       "ou AAAA-MM-DD, com ano de 1900 a 2099."));
    row.Data = *date;
    const base::Money value = signedAmount(r, m);
    row.Valor = value.abs();
    // The row stores the absolute value. Money going out is marked only by Controle "-".
    if (value < base::Money())
        row.Controle = QStringLiteral("-");
    row.Hsto =
        cutToField(base::blankControlCharacters(fieldOf(r, m.description)).simplified(), hstoSize);
    // The document number is prefixed with "[I] " and cut to numDocSize together with that prefix.
    row.NumDoc = cutToField(QStringLiteral("[I] ") +
                                base::blankControlCharacters(fieldOf(r, m.document)).simplified(),
                            numDocSize);
    row.FitId = cutToField(base::blankControlCharacters(fieldOf(r, m.id)).trimmed(), fitIdSize);
    // Confirmado starts from the OkOFX preference before bookRow is applied to the row.
    row.Confirmado = prefs.OkOFX;
    bookRow(row, prefs);
    return row;
}

Statement readCsvStatement(const CsvTable &table, const CsvMapping &m, const Preferences &prefs)
{
    if (table.rows.empty())
        QUORVILA_THROW(base::Error, noRowsMessage());
    Statement st;
    st.statementCount = 1;
    st.rows.reserve(table.rows.size());
    for (const CsvTable::Record &r : table.rows) {
        StagingRow row = readCsvRow(r, m, prefs, int(table.header.size()));
        // The period covers every record read, including those with a zero amount that are not
        // kept.
        if (!st.periodStart.isValid() || row.Data < st.periodStart)
            st.periodStart = row.Data;
        if (!st.periodEnd.isValid() || row.Data > st.periodEnd)
            st.periodEnd = row.Data;
        // Rows whose amount is zero are only counted. A record that fails throws, so no rows at
        // all come back from a refused file.
        if (row.Valor.isZero())
            ++st.zeroAmountsLeftOut;
        else
            st.rows.push_back(std::move(row));
    }
    return st;
}

} // namespace ofx
