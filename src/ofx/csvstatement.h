// Bank statements exported as CSV: the file's character set and separator found from its bytes,
// its records split (quoted fields, one header row), the user's choice of columns (date,
// history, one signed amount or debit and credit columns, optional id and document) kept per
// bank account and header, and the records turned into staging rows like an OFX statement's.
// Shows nothing and stores nothing itself: the import screen asks the user and keeps the choice.
#pragma once

#include "statement.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace ofx {

// No bank writes a month's statement this large; a bigger file is refused before it is read.
inline constexpr qint64 kMaxStatementBytes = 32 * 1024 * 1024;

// The bytes of the statement file at `path`. Throws base::Error fileTooLargeMessage() when the
// file is larger than kMaxStatementBytes (nothing is read), openErrorMessage() (reader.h) when
// it cannot be read.
QByteArray readStatementBytes(const QString &path);
// "Arquivo grande demais ..." naming the bound.
QString fileTooLargeMessage();

// Whether `bytes` are an OFX file ("OFXHEADER:" or "<OFX>" near the start) rather than a CSV.
bool looksLikeOfx(const QByteArray &bytes);

enum class CsvEncoding { Utf8, Windows1252, ByteOrderMark };

// A CSV file split into records. Fields are as written (quotes removed, "" made "), not trimmed.
struct CsvTable
{
    struct Record
    {
        int line = 0; // the file's line (from 1) where the record starts
        QStringList fields;
    };
    QChar separator;
    CsvEncoding encoding = CsvEncoding::Utf8;
    QStringList header;       // the first record that is not blank
    int headerLine = 0;       // its line
    std::vector<Record> rows; // the records after the header, blank ones left out
};

// Splits `bytes` into records: a byte-order mark names the character set, bytes that are valid
// UTF-8 are UTF-8, any others Windows-1252; the separator is the one of ";", TAB and "," that
// splits the header into two or more fields and most of the first rows into as many (on a tie,
// the one that gives the header more fields, then ";", since Brazilian banks write decimal
// commas). Quoted fields may hold separators,
// doubled quotes and line breaks. Returns nothing when the bytes hold a NUL or no header of at
// least two fields, that is when they are not a CSV statement.
std::optional<CsvTable> parseCsv(const QByteArray &bytes);

// Which column (from 0) holds each fact; -1 for none.
struct CsvMapping
{
    int date = -1;
    int description = -1;
    int amount = -1; // one signed amount column ...
    int debit = -1;  // ... or debit and credit columns (one of them may be absent)
    int credit = -1;
    int id = -1;       // the bank's transaction id, kept as the row's FitId
    int document = -1; // document number, shown in NumDoc
    // A card bill lists purchases as positive amounts: they are debits, payments credits.
    bool positiveIsDebit = false;

    bool operator==(const CsvMapping &) const = default;
};

// The first problem of `m` for a file of `columns` columns, as the Portuguese message shown by
// the mapping dialog; empty when the mapping can be used.
QString mappingProblem(const CsvMapping &m, int columns);

// A first guess from the header's titles ("Data", "Histórico", "Valor", "Débito", ...).
CsvMapping guessMapping(const QStringList &header);

// The mapping kept in the user's text `kept` (base/keptlines.h) for the bank account
// `bankAccount` and a file with this header; nothing when none is kept or it does not fit.
std::optional<CsvMapping> keptMapping(const QString &kept, int bankAccount,
                                      const QStringList &header);
// `kept` with `m` kept for that bank account and header (others stay).
QString withKeptMapping(const QString &kept, int bankAccount, const QStringList &header,
                        const CsvMapping &m);

// A date as banks write it: dd/MM/yyyy, dd/MM/yy (20yy), yyyy-MM-dd, dd-MM-yyyy or dd.MM.yyyy,
// a time after a blank or "T" ignored; nothing when it is no date of kFirstYear..kLastYear.
std::optional<QDate> csvDate(QStringView text);
// A signed amount as banks write it: "1.234,56", "-1234,56", "R$ 12,50", "12,50-",
// "(12,50)", "12,50 D" (debit) or "12,50 C", and "1234.56" with a decimal point when the text
// has no comma. Nothing for anything else or an amount of more than 13 whole digits.
std::optional<base::Money> csvAmount(QStringView text);

// The statement rows of `table` read with `m` and booked with `prefs`, in file order; rows of
// amount zero or with no amount written (a bank's "SALDO ANTERIOR" line) are only counted
// (zeroAmountsLeftOut); the period is that of the earliest and latest dates. All or nothing:
// throws base::ConversionError badLineMessage(line, problem) for the first record that has a
// column of `m` missing, a date or amount that does not convert, an amount beyond the largest,
// or both a debit and a credit; throws base::Error noRowsMessage() when the header is the only
// record. Precondition: mappingProblem(m) is empty.
Statement readCsvStatement(const CsvTable &table, const CsvMapping &m, const Preferences &prefs);

// "Arquivo CSV recusado na linha n: <problem>" plus that nothing was read.
QString badLineMessage(int line, const QString &problem);
QString noRowsMessage();
// "Este arquivo CSV contém n lançamento(s)." and the message for a statement with no row.
QString csvEntryCountText(qsizetype n);
QString csvNoEntriesMessage();

} // namespace ofx
