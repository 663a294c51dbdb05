// Reading pages of the information base for the panels and the Bible reader, on the base's own
// read-only connection. Each call prepares its own statement with bound parameters, so no
// shared query object carries a page from one screen to another.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace data {
class Database;
class Table;
} // namespace data

namespace help {

struct InfoPage
{
    qlonglong codigo = 0;
    int tipo = 0;
    QString titulo;
    QString texto; // rich text (HTML)
    QString dica;
    QByteArray imagem; // the picture's file bytes (PNG), empty when none
};

// The codes of every page of kind `tipo` (a PageKind of infocodes.h), in code order. Precondition:
// `tbInfo` is open on `info`. Throws StorageError when the file cannot be read.
QList<qlonglong> pageCodes(data::Database &info, const data::Table &tbInfo, int tipo);

// The page with code `codigo`, or nothing when there is none. Same precondition and errors.
std::optional<InfoPage> readPage(data::Database &info, const data::Table &tbInfo, qlonglong codigo);

// Every page a reader may look for, in code order, with its code, kind, title and text only
// (no picture, no hint): all pages but the calculators' analysis templates. Same precondition
// and errors.
QList<InfoPage> searchablePages(data::Database &info, const data::Table &tbInfo);

// The code and title of each page of `codes` that exists, in code order, at most `limit` of them.
// Same precondition and errors.
QList<std::pair<qlonglong, QString>> pageTitles(data::Database &info, const data::Table &tbInfo,
                                                const QList<int> &codes, int limit);

} // namespace help
