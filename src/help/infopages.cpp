/*
 * Reads pages of the information base through statements prepared on the caller's connection, one
 * statement per call, with the table name taken from tbInfo.sqlName() and every value bound.
 * pageCodes supplies the candidates for the panels' random pick, and readPage fetches one whole
 * page, hint and picture included. searchablePages gives the search index every page but the
 * analysis templates, and pageTitles turns a related-code list into menu items. No state is kept
 * between calls.
 */
#include "infopages.h"

#include "infocodes.h"

#include <data/database.h>
#include <data/table.h>

#include <QStringList>

namespace help {

QList<qlonglong> pageCodes(data::Database &info, const data::Table &tbInfo, int tipo)
{
    data::Statement s =
        info.prepare("SELECT Codigo FROM " + tbInfo.sqlName() + " WHERE Tipo = ? ORDER BY Codigo");
    s.bind(1, tipo);
    QList<qlonglong> codes;
    // Each step yields one row; the loop ends when step() reports no more rows.
    while (s.step())
        codes << s.column(0).toLongLong();
    return codes;
}

QList<InfoPage> searchablePages(data::Database &info, const data::Table &tbInfo)
{
    data::Statement s = info.prepare("SELECT Codigo, Tipo, Titulo, Texto FROM " + tbInfo.sqlName() +
                                     " ORDER BY Codigo");
    QList<InfoPage> pages;
    while (s.step()) {
        InfoPage p;
        p.codigo = s.column(0).toLongLong();
        // The code is read first so that a template row is dropped before its other columns are
        // converted; the int cast matches isAnalysisTemplate's parameter.
        if (isAnalysisTemplate(int(p.codigo)))
            continue;
        p.tipo = s.column(1).toInt();
        p.titulo = s.column(2).toString();
        p.texto = s.column(3).toString();
        pages << p;
    }
    return pages;
}

QList<std::pair<qlonglong, QString>> pageTitles(data::Database &info, const data::Table &tbInfo,
                                                const QList<int> &codes, int limit)
{
    QList<std::pair<qlonglong, QString>> titles;
    if (codes.isEmpty())
        return titles;
    // One bound parameter per code: the list is stored text and never becomes SQL.
    QStringList marks;
    // For three codes the statement ends "IN (?, ?, ?)"; a repeated code binds the same value
    // twice, and IN still returns that row once.
    for (qsizetype i = 0; i < codes.size(); ++i)
        marks << "?";
    data::Statement st =
        info.prepare("SELECT Codigo, Titulo FROM " + tbInfo.sqlName() + " WHERE Codigo IN (" +
                     marks.join(", ") + ") ORDER BY Codigo");
    for (qsizetype i = 0; i < codes.size(); ++i)
        st.bind(int(i) + 1, qlonglong(codes[i]));
    // The limit is tested before step(), so a limit of 0 or below returns an empty list without
    // reading a row; with limit 16 and 20 matching pages, only the first 16 in code order are
    // kept.
    while (titles.size() < limit && st.step())
        titles.append({st.column(0).toLongLong(), st.column(1).toString()});
    return titles;
}

std::optional<InfoPage> readPage(data::Database &info, const data::Table &tbInfo, qlonglong codigo)
{
    data::Statement s = info.prepare("SELECT Codigo, Tipo, Titulo, Texto, Dica, Imagem FROM " +
                                     tbInfo.sqlName() + " WHERE Codigo = ?");
    s.bind(1, codigo);
    // Only the first row is read; no row means no page.
    if (!s.step())
        return std::nullopt;
    InfoPage p;
    p.codigo = s.column(0).toLongLong();
    p.tipo = s.column(1).toInt();
    p.titulo = s.column(2).toString();
    p.texto = s.column(3).toString();
    p.dica = s.column(4).toString();
    p.imagem = s.column(5).toByteArray();
    return p;
}

} // namespace help
