// Random small books for the tests that compare the figures read with the entries' kept totals
// against those read from the entries alone (header only; the budget's tests include it too).
// A book is a few dozen entries on the chart's accounts of every group and on codes the chart
// lacks, dated across year ends (29 February and the last and first days of years among them) or
// undated, with sides that name no account and zero amounts, then a few entries changed or
// deleted, so that the totals hold rows that count nothing.
#pragma once

#include <ledger/accountlevels.h>
#include <ledger/book.h>

#include <data/database.h>

#include <QDate>
#include <QRandomGenerator>
#include <QVariant>

#include <algorithm>
#include <vector>

namespace ledgertest {

// 2021-11-01 .. 2024-03-31 and the dates on which the rules turn.
inline QDate randomBookDate(QRandomGenerator &rng)
{
    static const QDate edges[] = {{2021, 12, 31}, {2022, 1, 1},  {2022, 12, 31}, {2023, 1, 1},
                                  {2023, 12, 31}, {2024, 1, 1},  {2024, 2, 29},  {2024, 3, 1},
                                  {2022, 2, 28},  {2023, 6, 30}, {2023, 7, 1}};
    if (rng.bounded(6) == 0)
        return edges[rng.bounded(int(std::size(edges)))];
    const QDate first(2021, 11, 1);
    return first.addDays(rng.bounded(int(first.daysTo(QDate(2024, 3, 31))) + 1));
}

class RandomBook
{
public:
    // Entries on the reduced codes of the chart's level-3 accounts of `book` and a few it lacks.
    explicit RandomBook(const ledger::Book &book) : m_book(book)
    {
        const ledger::Chart chart = ledger::readChart(book);
        for (auto it = chart.codCtaByRed.cbegin(); it != chart.codCtaByRed.cend(); ++it)
            m_codes.push_back(it.key());
        std::sort(m_codes.begin(), m_codes.end());
        // A few accounts of each group that most entries use, so that sums meet and cancel out.
        for (int group : {0, 1, 2}) {
            int taken = 0;
            for (int cod : m_codes)
                if (ledger::groupOfCodRed(cod) == group && taken++ < 3)
                    m_frequent.push_back(cod);
        }
        // Codes the chart lacks, in each group and beyond the reduced codes' range.
        for (int missing : {57, 98, 188, 297, 1500})
            m_codes.push_back(missing);
    }

    // Replaces every entry of the book by a new random set, in one transaction.
    void fill(QRandomGenerator &rng)
    {
        data::Transaction tr(m_book.db);
        m_book.db.exec("DELETE FROM " + m_book.fin);
        const int count = rng.bounded(60);
        const QString insert = "INSERT INTO " + m_book.fin +
                               " (Data, CtaDeb, CtaCred, Valor, Hsto) VALUES (?, ?, ?, ?, 'H')";
        int rows = 0;
        for (int i = 0; i < count; ++i) {
            const QVariant deb = side(rng), cred = side(rng), value = amount(rng);
            rows += m_book.db.exec(insert, {date(rng), deb, cred, value});
            if (rng.bounded(5) == 0) // reversed on another day: the two sides' sums meet
                rows += m_book.db.exec(insert, {date(rng), cred, deb, value});
        }
        // Moved and deleted entries leave totals rows with nothing counted in them.
        const QString nth = " WHERE Codigo = (SELECT Codigo FROM " + m_book.fin +
                            " ORDER BY Codigo LIMIT 1 OFFSET ?)";
        for (int i = 0; i < count / 8 && rows > 1; ++i) {
            m_book.db.exec("UPDATE " + m_book.fin + " SET Data = ?, CtaDeb = ?" + nth,
                           {date(rng), side(rng), rng.bounded(rows)});
            rows -= m_book.db.exec("DELETE FROM " + m_book.fin + nth, {rng.bounded(rows)});
        }
        tr.commit();
    }

    const std::vector<int> &codes() const { return m_codes; }

private:
    QVariant date(QRandomGenerator &rng) const
    {
        return rng.bounded(25) == 0 ? QVariant() : QVariant(randomBookDate(rng));
    }
    // Mostly a few accounts again and again (so that sums cancel out), sometimes none.
    QVariant side(QRandomGenerator &rng) const
    {
        switch (rng.bounded(30)) {
        case 0:
            return QVariant();
        case 1:
            return 0;
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
            return m_codes[size_t(rng.bounded(int(m_codes.size())))];
        default:
            return m_frequent[size_t(rng.bounded(int(m_frequent.size())))];
        }
    }
    static QVariant amount(QRandomGenerator &rng)
    {
        return rng.bounded(10) == 0 ? qint64(0) : qint64(rng.bounded(1, 300000));
    }

    ledger::Book m_book;
    std::vector<int> m_codes;
    std::vector<int> m_frequent;
};

} // namespace ledgertest
