// Shared by the CSV reader's fuzz target and its robustness test (this folder's only): reads
// bytes as a CSV statement with the guessed columns and with a few fixed choices, and says what
// is wrong with the rows that came out. Rows a refused file would have given are never seen.
#pragma once

#include <base/controlchars.h>
#include <base/error.h>
#include <ofx/csvstatement.h>
#include <ofx/fields.h>

#include <QString>
#include <QStringList>

#include <array>

namespace csvcheck {

// What is wrong with `row`, as the import would store it; empty when nothing.
inline QString faultOf(const ofx::StagingRow &row)
{
    if (row.Valor <= base::Money() || !base::amountInRange(row.Valor.centavos()))
        return QStringLiteral("amount");
    if (row.Hsto.size() > ofx::hstoSize || row.NumDoc.size() > ofx::numDocSize ||
        base::hasControlCharacter(row.Hsto) || base::hasControlCharacter(row.NumDoc) ||
        base::hasControlCharacter(row.FitId))
        return QStringLiteral("text");
    if (!row.Data.isValid() || row.Data.year() < ofx::kFirstYear ||
        row.Data.year() > ofx::kLastYear)
        return QStringLiteral("date");
    if ((row.Controle == QLatin1String("-")) != (row.CtaDeb == 201 && row.CtaCred == 11))
        return QStringLiteral("booking");
    return {};
}

// The faults found reading `bytes` every way; empty when every read gave sound rows or was
// refused with a base::Error.
inline QStringList readEveryWay(const QByteArray &bytes)
{
    QStringList faults;
    const std::optional<ofx::CsvTable> table = ofx::parseCsv(bytes);
    if (!table)
        return faults;
    const int columns = int(table->header.size());
    const std::array<ofx::CsvMapping, 4> choices{ofx::guessMapping(table->header),
                                                 ofx::CsvMapping{0, 1, 2},
                                                 ofx::CsvMapping{0, 1, -1, 2, 3, 4, 5, false},
                                                 ofx::CsvMapping{1, 0, 2, -1, -1, 3, -1, true}};
    for (const ofx::CsvMapping &m : choices) {
        if (!ofx::mappingProblem(m, columns).isEmpty())
            continue;
        try {
            const ofx::Statement st = ofx::readCsvStatement(*table, m, {11, 101, 201, true});
            for (const ofx::StagingRow &row : st.rows)
                if (const QString f = faultOf(row); !f.isEmpty())
                    faults << f;
        } catch (const base::Error &) {
            // A refused file is a normal outcome.
        }
    }
    return faults;
}

} // namespace csvcheck
