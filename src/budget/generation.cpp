/*
 * Writes budget rows into the attached budget file. proposal reads a source month, either its
 * budget rows (copyRows) or its net realised values (readRealised), and passes each value through
 * Factor::apply. generateMonth then replaces the target month with those rows inside one
 * transaction. parsePercent and checkFactor turn the dialog's percentage text into that Factor.
 * readTypedValue, signedValue, storedValue and saveValue handle one account's value. Every query
 * attaches the budget file with an AttachGuard for its own span and keys rows by the month's first
 * day as "yyyy-MM-dd".
 */
#include "generation.h"

#include "realised.h"

#include <base/error.h>
#include <base/format.h>
#include <data/database.h>

#include <algorithm>
#include <limits>
#include <map>

namespace budget {

using base::Money;

namespace {

// Denominator of every factor: an increase of 10 % is delta 100000, so the numerator is 1,100,000.
constexpr qint64 kMillion = 1'000'000;
// Percentages beyond this (a hundred million per cent) are no percentage anyone means; the
// limit keeps every product inside 128 bits and every factor inside 64.
constexpr qint64 kMaxPercent = qint64(100'000'000) * 10'000;

// Must match the text form of Data that saveValue and generateMonth write, or lookups by month
// find nothing.
QString stored(const QDate &d)
{
    return d.toString("yyyy-MM-dd");
}

// Budget rows are keyed by the month's first day, so any day maps to the same key: 14 Feb 2026
// gives 2026-02-01.
QDate firstDay(const QDate &d)
{
    return QDate(d.year(), d.month(), 1);
}

// Codes of 100 and below are excluded in the query itself.
std::vector<std::pair<int, Money>> copyRows(const BudgetBook &b, const QDate &month)
{
    // The statement is declared after the guard, so it is destroyed first, while the file is still
    // attached.
    const data::AttachGuard orc(b.book.db, b.orcFile);
    data::Statement st = b.book.db.prepare("SELECT CodRed, ValorOrcado FROM " + orc.table() +
                                           " WHERE Data = ? AND CodRed > 100 ORDER BY CodRed");
    st.bindAll({stored(month)});
    std::vector<std::pair<int, Money>> out;
    while (st.step())
        out.emplace_back(st.column(0).toInt(), Money::fromCentavos(st.column(1).toLongLong()));
    return out;
}

// Each account's credits minus debits over the month, netted before any factor is applied.
std::vector<std::pair<int, Money>> realisedRows(const BudgetBook &b, const QDate &month)
{
    const Realised r = readRealised(b, month);
    // std::map iterates by ascending code, so these rows come out in code order, as copyRows' rows
    // do.
    return {r.net.begin(), r.net.end()};
}

} // namespace

// Works on the magnitude and puts the sign back afterwards, so halves round away from zero on both
// sides. Example with delta 100000 and m = -50000: num 1,100,000; a = 55,000,000,000; q = (a +
// 500,000) / 1,000,000 = 55000; result -55000.
Money Factor::apply(Money m) const
{
    const __int128 num = kMillion + delta;
    const qint64 c = m.centavos();
    // 128 bits hold any qint64 magnitude, including that of the minimum value, times a numerator
    // of about a million million.
    const __int128 a = (c < 0 ? -__int128(c) : __int128(c)) * num;
    const __int128 q = (a + kMillion / 2) / kMillion;
    // q is never negative, so only the upper bound needs a check.
    if (q > std::numeric_limits<qint64>::max())
        QUORVILA_THROW(base::Error, base::maxAmountText());
    return Money::fromCentavos(c < 0 ? -qint64(q) : qint64(q));
}

// Reads a sign, whole digits, one separator and up to four decimals, then scales the decimals to
// four places. "2,5" gives whole 2 and fraction 5 with decimals 1; fraction becomes 5000, so the
// result is 25000. "0.0001" gives 1. "5," gives 50000. A second separator, a fifth decimal, any
// other character or no digit at all gives nothing.
std::optional<qint64> parsePercent(const QString &text)
{
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith('-') || t.startsWith('+')) {
        negative = t.startsWith('-');
        t.remove(0, 1);
    }
    qint64 whole = 0, fraction = 0;
    int decimals = -1; // -1 until the separator
    bool digits = false;
    for (const QChar ch : t) {
        if (ch == ',' || ch == '.') {
            if (decimals >= 0)
                return std::nullopt;
            decimals = 0;
            continue;
        }
        if (ch < '0' || ch > '9')
            return std::nullopt;
        digits = true;
        if (decimals < 0) {
            whole = whole * 10 + ch.digitValue();
            // Checked after every whole digit, so whole never exceeds 10^8 and the next whole * 10
            // cannot overflow.
            if (whole * 10'000 > kMaxPercent)
                return std::nullopt;
        } else if (++decimals > 4) {
            return std::nullopt;
        } else {
            fraction = fraction * 10 + ch.digitValue();
        }
    }
    if (!digits)
        return std::nullopt;
    // Without a separator decimals is -1, so the loop starts at 0 and scales a fraction of 0.
    for (int i = std::max(decimals, 0); i < 4; ++i)
        fraction *= 10;
    const qint64 p = whole * 10'000 + fraction;
    return negative ? -p : p;
}

// The increase tick wins when both are ticked; with neither, the result is Factor{} (delta 0,
// factor 1) with no message. aboutDecrease is true on every decrease result, including an accepted
// one.
FactorCheck checkFactor(bool increase, const QString &increaseText, bool decrease,
                        const QString &decreaseText)
{
    if (increase) {
        const std::optional<qint64> p = parsePercent(increaseText);
        if (!p)
            return {std::nullopt, texts::kAcrescimoInvalido, false};
        // A signed "-5" parses to -50000 and is refused here, not as invalid text.
        if (*p <= 0)
            return {std::nullopt, texts::kAcrescimoZero, false};
        return {Factor{*p}, {}, false};
    }
    if (decrease) {
        const std::optional<qint64> p = parsePercent(decreaseText);
        if (!p)
            return {std::nullopt, texts::kDecrescimoInvalido, true};
        // The factor 1 - p/100 must lie strictly between 0 and 1.
        if (*p <= 0 || *p >= kMillion)
            return {std::nullopt, texts::kDecrescimoFaixa, true};
        // "12,5" gives 125000, so delta is -125000 and the factor is 0.875.
        return {Factor{-*p}, {}, true};
    }
    return {Factor{}, {}, false};
}

// The source month is normalised to its first day. Rows keep ascending code order, and apply may
// throw base::Error part way.
std::vector<std::pair<int, Money>> proposal(const BudgetBook &b, Source source,
                                            const QDate &sourceMonth, const Factor &factor)
{
    const QDate month = firstDay(sourceMonth);
    std::vector<std::pair<int, Money>> rows =
        source == Source::Copy ? copyRows(b, month) : realisedRows(b, month);
    for (auto &[cod, v] : rows)
        v = factor.apply(v);
    return rows;
}

bool hasBudget(const BudgetBook &b, const QDate &month)
{
    const data::AttachGuard orc(b.book.db, b.orcFile);
    return b.book.db
        .scalar("SELECT 1 FROM " + orc.table() + " WHERE Data = ? LIMIT 1",
                {stored(firstDay(month))})
        .isValid();
}

Generated generateMonth(const BudgetBook &b, const QDate &month, Source source,
                        const QDate &sourceMonth, const Factor &factor)
{
    // Read whole before anything is deleted: the source may be the month itself.
    const std::vector<std::pair<int, Money>> rows = proposal(b, source, sourceMonth, factor);
    // Returns before anything is attached or deleted, so the target month keeps its rows.
    if (rows.empty())
        return Generated::EmptySource;
    // Every value is range-checked before the transaction opens, so one value too large refuses
    // the whole month and nothing is deleted.
    for (const auto &[cod, v] : rows)
        if (!base::amountInRange(v.centavos()))
            QUORVILA_THROW(base::Error, base::maxAmountText());
    data::Database &db = b.book.db;
    // Held across the transaction: SQLite cannot detach a file while a transaction is open.
    const data::AttachGuard orc(db, b.orcFile);
    const QString day = stored(firstDay(month));
    // The delete and inserts become visible only at commit. A StorageError from any step skips
    // commit, and the month's old rows stay as they were.
    data::Transaction tr(db);
    db.exec("DELETE FROM " + orc.table() + " WHERE Data = ?", {day});
    // Prepared once and rebound for each row; reset lets the same statement run again.
    data::Statement ins =
        db.prepare("INSERT INTO " + orc.table() + " (Data, CodRed, ValorOrcado) VALUES (?, ?, ?)");
    for (const auto &[cod, v] : rows) {
        ins.bindAll({day, cod, v.centavos()});
        ins.step();
        ins.reset();
    }
    tr.commit();
    return Generated::Done;
}

// The message is empty only for a valid value. Negativity is checked before range, so "-5" gets
// kValorNegativo. An unparsable text returns a zero Money.
TypedValue readTypedValue(const QString &text)
{
    const std::optional<Money> v = base::parseMoney(text.trimmed());
    if (!v)
        return {Money(), texts::kValorInvalido};
    if (v->centavos() < 0)
        return {*v, texts::kValorNegativo};
    if (!base::amountInRange(v->centavos()))
        return {*v, base::maxAmountText()};
    return {*v, {}};
}

Money signedValue(int codRed, Money typed)
{
    // The code is padded to three digits before the test: 241 gives "241", which is negated; 111
    // is kept; 13 gives "013", which is kept.
    return QString::number(codRed).rightJustified(3, '0').startsWith('2') ? -typed : typed;
}

// A row can hold 0, because generateMonth writes a netted zero, so an empty result means "no row",
// not "zero".
std::optional<Money> storedValue(const BudgetBook &b, const QDate &month, int codRed)
{
    const data::AttachGuard orc(b.book.db, b.orcFile);
    const QVariant v = b.book.db.scalar("SELECT ValorOrcado FROM " + orc.table() +
                                            " WHERE Data = ? AND CodRed = ?",
                                        {stored(firstDay(month)), codRed});
    if (!v.isValid())
        return std::nullopt;
    return Money::fromCentavos(v.toLongLong());
}

// A zero deletes the row, so saveValue itself never stores a zero. Any other value is inserted, or
// updates the existing row for the same Data and CodRed. SQLite accepts that ON CONFLICT target
// only when those two columns carry a unique constraint.
void saveValue(const BudgetBook &b, const QDate &month, int codRed, Money value)
{
    if (!base::amountInRange(value.centavos()))
        QUORVILA_THROW(base::Error, base::maxAmountText());
    const data::AttachGuard orc(b.book.db, b.orcFile);
    const QVariantList key{stored(firstDay(month)), codRed};
    if (value.isZero()) {
        b.book.db.exec("DELETE FROM " + orc.table() + " WHERE Data = ? AND CodRed = ?", key);
        return;
    }
    b.book.db.exec(
        "INSERT INTO " + orc.table() +
            " (Data, CodRed, ValorOrcado) VALUES (?1, ?2, ?3)"
            " ON CONFLICT (Data, CodRed) DO UPDATE SET ValorOrcado = excluded.ValorOrcado",
        {key[0], key[1], value.centavos()});
}

} // namespace budget
