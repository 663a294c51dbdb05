// A data view refuses a column it does not have, on reading and on adding a row.
#include <reports/dataview.h>

#include <base/error.h>

#include <gtest/gtest.h>

using reports::DataView;

namespace {

TEST(DataViews, UnknownColumnIsAnError)
{
    DataView v({"A"});
    v.addRow({1});
    EXPECT_THROW(v.value(0, "B"), base::Error);
    EXPECT_THROW(v.addRow(QHash<QString, QVariant>{{"B", 2}}), base::Error);
}

} // namespace
