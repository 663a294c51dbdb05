// For the report tests: the moment printed on a report ("Emissão: ..."), fixed by a guard the
// test owns and given back to the clock when the guard goes out of scope.
#pragma once

#include <reports/reportrules.h>

#include <QDateTime>

namespace testsupport {

class FixedIssueTime
{
public:
    explicit FixedIssueTime(const QDateTime &at) { reports::setIssueTimeForTests(at); }
    ~FixedIssueTime() { reports::setIssueTimeForTests(QDateTime()); }
    FixedIssueTime(const FixedIssueTime &) = delete;
    FixedIssueTime &operator=(const FixedIssueTime &) = delete;
};

} // namespace testsupport
