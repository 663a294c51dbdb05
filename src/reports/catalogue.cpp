/*
 * Catalogue keeps parameters and data views in hashes. prepare() checks the report name, then the
 * presence and rows of its primary view, and asks defineReport() for bands through a Context that
 * reads those hashes. It then fills the header's user and issue time. define() makes every band at
 * once, build() lays the whole report out, and start() lays out only the first pages.
 */
#include "catalogue.h"

#include "definitions.h"
#include "reportrules.h"

#include <base/error.h>
#include <data/catalogue.h>

namespace reports {

namespace {

// Refers to the catalogue's hashes without copying them: a missing view throws, while a parameter
// that was never set reads as an empty string.
class Context : public ReportContext
{
public:
    Context(const QHash<QString, QString> &params, const QHash<QString, DataView> &views)
        : m_params(params), m_views(views)
    {
    }
    const DataView &view(const QString &name) const override
    {
        const auto it = m_views.constFind(name);
        if (it == m_views.cend())
            QUORVILA_THROW(base::Error, "Dados do relatório não disponíveis (" + name + ")!");
        return *it;
    }
    QString param(const QString &name) const override { return m_params.value(name); }

private:
    const QHash<QString, QString> &m_params;
    const QHash<QString, DataView> &m_views;
};

// Reads only row 0 of DvUser; when that view is missing or has no row, the user line and city stay
// empty rather than failing.
void fillUser(PageHeader &h, const QHash<QString, DataView> &views)
{
    const auto it = views.constFind("DvUser");
    if (it == views.cend() || it->isEmpty())
        return;
    const QVariant cod = it->value(0, "Cod");
    h.userLine = data::catalogue::codUsuario(cod.toInt()) + "  " + it->text(0, "Nome");
    h.cidadeUF = it->text(0, "CidadeUF");
}

} // namespace

void Catalogue::setParameter(const QString &name, const QString &text)
{
    m_params.insert(name, text);
}

void Catalogue::setDataView(const QString &name, DataView view)
{
    m_views.insert(name, std::move(view));
}

bool Catalogue::isEmpty(const QString &report) const
{
    const auto it = m_views.constFind(primaryViewOf(report));
    // A missing view counts as empty, just like one with no row.
    return it == m_views.cend() || it->isEmpty();
}

BandedReport Catalogue::define(const QString &name) const
{
    BandedReport report = prepare(name);
    if (report.more) {
        // Each call appends its bands to report.bands until it returns false; clearing `more`
        // afterwards marks the report as made at once.
        while (report.more(report.bands)) {
        }
        report.more = nullptr;
    }
    return report;
}

BandedReport Catalogue::prepare(const QString &name) const
{
    if (!reportNames().contains(name))
        QUORVILA_THROW(base::Error, "Relatório '" + name + "' não encontrado!");
    const Context ctx(m_params, m_views);
    // Runs before isEmpty(), since that check would also report a missing view as "Nenhum dado"
    // and hide its name.
    ctx.view(primaryViewOf(name)); // a missing view is named before anything else
    if (isEmpty(name))
        QUORVILA_THROW(base::Error, "Nenhum dado para imprimir!");
    BandedReport report = defineReport(name, ctx);
    fillUser(report.header, m_views);
    report.header.issuedAt = issueTime();
    return report;
}

PageHeader Catalogue::header(const QString &title) const
{
    PageHeader h;
    h.title = title;
    fillUser(h, m_views);
    h.issuedAt = issueTime();
    return h;
}

std::unique_ptr<Document> Catalogue::build(const QString &name, const Progress &progress) const
{
    return layOut(prepare(name), progress);
}

std::unique_ptr<Document> Catalogue::start(const QString &name, int budgetMs,
                                           const Progress &progress) const
{
    return layOutFirst(prepare(name), budgetMs, progress);
}

} // namespace reports
