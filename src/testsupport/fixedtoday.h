// For the tests of every folder: today's date, a process-wide value a test may fix, set by a
// guard the test owns and given back to the clock when the guard goes out of scope, so that no
// test leaves its day to the next.
#pragma once

#include <base/dates.h>

#include <QDate>

namespace testsupport {

class FixedToday
{
public:
    explicit FixedToday(const QDate &day) { base::setTodayForTests(day); }
    ~FixedToday() { base::setTodayForTests(QDate()); }
    FixedToday(const FixedToday &) = delete;
    FixedToday &operator=(const FixedToday &) = delete;
    void set(const QDate &day) { base::setTodayForTests(day); } // moves the fixed day
};

} // namespace testsupport
