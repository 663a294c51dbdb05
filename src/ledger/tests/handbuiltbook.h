// The hand-built book of the ledger's tests, shared by the files that check figures against it:
// it crosses a year boundary and has cash, income, expense and transfer entries, a cash account
// that ends the year at zero and a reduced code the chart lacks.
#pragma once

#include <ledger/book.h>

#include <base/dates.h>
#include <base/money.h>
#include <data/UDM.h>
#include <data/table.h>
#include <data/tests/installedbook.h>

#include <QDate>
#include <QString>

inline base::Money c(qint64 centavos)
{
    return base::Money::fromCentavos(centavos);
}

class BookFixture : public InstalledBook
{
protected:
    void SetUp() override
    {
        InstalledBook::SetUp();
        m_dm.tbFin().emptyTable();
        base::AjustarFormatoDatas();
    }

    void add(const QDate &d, int deb, int cred, qint64 centavos, const QString &hsto = "H")
    {
        data::Table *t = &m_dm.tbFin();
        t->append();
        t->setValue("Data", d);
        t->setValue("CtaDeb", deb);
        t->setValue("CtaCred", cred);
        t->setValue("Valor", centavos);
        t->setValue("Hsto", hsto);
        t->post();
    }

    // The hand-built book. Before 2024: 11 gets 1000,00 of salary, pays 300,00 and sends 200,00
    // to 13; 12 receives 50,00 and spends it (zero on 1 January). In 2024 before July: salary
    // 2000,00 into 13, rent 800,00, 100,00 from 13 to 11, 25,50 of other income into 14. In July:
    // 45,30 of groceries, 2000,00 of salary, 500,00 from 13 to savings 31, and 10,00 to code
    // 299, which the chart lacks. After July: 800,00 of rent.
    void addHandBuiltBook()
    {
        add({2023, 3, 10}, 11, 111, 100000);
        add({2023, 5, 2}, 221, 11, 30000);
        add({2023, 6, 1}, 13, 11, 20000);
        add({2023, 8, 15}, 12, 111, 5000);
        add({2023, 8, 16}, 221, 12, 5000);
        add({2024, 2, 5}, 13, 111, 200000);
        add({2024, 3, 10}, 231, 13, 80000);
        add({2024, 4, 20}, 11, 13, 10000);
        add({2024, 6, 30}, 14, 195, 2550);
        add({2024, 7, 1}, 221, 11, 4530, "Feira");
        add({2024, 7, 15}, 13, 111, 200000);
        add({2024, 7, 20}, 299, 11, 1000);
        add({2024, 7, 31}, 31, 13, 50000);
        add({2024, 8, 1}, 231, 13, 80000);
    }

    ledger::Book book() { return ledger::Book::of(m_dm); }

    data::TDM &m_dm = dm;
};
