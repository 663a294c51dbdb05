/*
 * Turns plain chart and history rows into CSV writers. Each listing starts with the writer's
 * preamble for the user, then a four-line heading, then one line per row whose fields are
 * separated and ended by semicolons. csvUserOf fills that preamble's user from the data module.
 */
#include "listings.h"

#include "accountcode.h"

#include <data/UDM.h>

namespace accounts {

using base::CsvWriter;

// Lines 8 to 11 of a listing: title, blank, column titles, blank.
static void addHeading(CsvWriter &w, const QString &title, const QStringList &columns)
{
    w.addLine(title + w.run());
    w.addEmptyLine();
    w.addLine(columns.join(';') + ';');
    w.addEmptyLine();
}

CsvWriter chartListing(const std::vector<CtaRow> &rows, const base::CsvUser &user)
{
    CsvWriter w(";;;");
    w.addPreamble(user);
    addHeading(w, "Plano de Contas", {"Conta", "Cod Red", "Nome da Conta"});
    for (const CtaRow &r : rows) {
        const QString code = isGroupRoot(r.codCta) ? r.codCta + '.' : r.codCta;
        // An account without a reduced code, such as a title, leaves that column empty.
        const QString red = r.codRed ? QString::number(*r.codRed) : QString();
        // The code is put in quotes by hand while the name goes through CsvWriter::quote, so a
        // code like "2.05" is written as "\"2.05\"".
        w.addLine("\"" + code + "\";" + red + ";" + CsvWriter::quote(r.descricao) + ";");
    }
    return w;
}

CsvWriter historyListing(const std::vector<HstoRow> &rows, const base::CsvUser &user)
{
    CsvWriter w(";;");
    w.addPreamble(user);
    addHeading(w, "Histórico Padrão", {"Código", "Histórico/Descrição"});
    for (const HstoRow &r : rows)
        w.addLine("\"" + QString::number(r.codigo) + "\";" + CsvWriter::quote(r.descricao) + ";");
    return w;
}

base::CsvUser csvUserOf(const data::TDM &dm)
{
    base::CsvUser u;
    u.codUsuario = dm.CodUsuario();
    // Name and city are read only when TbUser has an open record; otherwise they stay empty and
    // only the user code is filled.
    if (dm.tbUser().isActive()) {
        u.nome = dm.tbUser().asString("Nome");
        u.cidadeUF = dm.tbUser().asString("CidadeUF");
    }
    return u;
}

} // namespace accounts
