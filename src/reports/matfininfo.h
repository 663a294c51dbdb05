// The information block printed above the two calculator reports' schedules, read from the
// parameter view DvMatFinPrm (one row: PV, FV, Prestacao, Taxa, NPer, Entrada) that the
// calculators fill (calc/reportviews.h).
#pragma once

#include "dataview.h"

#include <vector>

namespace reports {

// One line of the information block: a caption, then the value between its prefix and suffix
// ("Valor do Empréstimo", "R$", "1.000,00", "").
struct InfoLine
{
    QString caption;
    QString prefix;
    QString value;
    QString suffix;
    bool operator==(const InfoLine &) const = default;
};

struct InfoBlock
{
    QString heading1; // "Informações"
    QString heading2; // "do Empréstimo"
    std::vector<InfoLine> lines;
};

// From the first row of DvMatFinPrm. Throws base::Error when the view has no row.
InfoBlock loanInfo(const DataView &prm);    // RepMatFinDivida
InfoBlock savingsInfo(const DataView &prm); // RepMatFinCap

} // namespace reports
