#pragma once
// The calculators' figures as the data views their two reports read: the parameter view
// DvMatFinPrm (one row of the loan or savings parameters) and the schedule view DvMatFinGrid,
// filled from the parameter record and the schedule its builders made. The result window calls
// matFinViews() and hands both views to the report module.
#include "matfinprm.h"
#include "schedule.h"

#include <reports/dataview.h>

#include <vector>

namespace calc {

struct MatFinViews
{
    reports::DataView prm;  // DvMatFinPrm: PV, FV, Prestacao, Taxa, NPer, Entrada
    reports::DataView grid; // DvMatFinGrid: the columns of TbMatFinGrid, empty cells null
};

MatFinViews matFinViews(const MatFinPrm &prm, const std::vector<MatFinGridRow> &rows);

} // namespace calc
