/*
 * TRM forwards parameters and data views to its Catalogue, and it refreshes DvUser from the
 * current record of m_dm.tbUser() before every run and every header request, so each output
 * carries the user selected at that moment.
 */
#include "URM.h"

#include "present.h"

#include <data/UDM.h>

namespace reports {

TRM::TRM(data::TDM &dm, QWidget *window) : m_dm(dm), m_window(window) {}

void TRM::setParameter(const QString &name, const QString &text)
{
    m_catalogue.setParameter(name, text);
}

void TRM::setDataView(const QString &name, DataView view)
{
    m_catalogue.setDataView(name, std::move(view));
}

void TRM::run(const QString &name)
{
    run(name, Generator());
}

PageHeader TRM::pageHeader(const QString &title)
{
    m_catalogue.setDataView("DvUser", currentRecordView(m_dm.tbUser()));
    return m_catalogue.header(title);
}

void TRM::run(const QString &name, const Generator &chart)
{
    m_catalogue.setDataView("DvUser", currentRecordView(m_dm.tbUser()));
    present(
        [this, name](const Progress &progress) {
            // The lambda captures `name` by value, so it stays valid whenever present() calls it.
            return m_catalogue.start(name, kLayOutAheadMs, progress);
        },
        chart, m_window);
}

} // namespace reports
