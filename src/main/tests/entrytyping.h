// For the main window's screen tests and the pictures of its screens: typing an entry into the
// entry editor as the user does, and the book of the largest amounts an entry may hold.
#pragma once

#include <base/money.h>
#include <data/UDM.h>
#include <testsupport/modaldriver.h>

#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace testsupport {

inline void type(QWidget *dlg, const char *name, const QString &text)
{
    auto *e = dlg->findChild<QLineEdit *>(name);
    QVERIFY2(e, name);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
}

// Answers the next entry editor with a new entry typed field by field, then Gravar; the returned
// timer waits for the editor until it comes or is deleted.
inline QTimer *saveNextEntry(const QString &data, const QString &deb, const QString &cred,
                             const QString &valor, const QString &hsto)
{
    return whenModal<QWidget>([=](QWidget *d) {
        type(d, "EditData", data);
        type(d, "EditCtaDeb", deb);
        type(d, "EditCtaCred", cred);
        type(d, "EditValor", valor);
        type(d, "EditHsto", hsto);
        d->findChild<QPushButton *>("BtOk")->click();
    });
}

// An entry written through the table, which takes a negative amount the editor refuses.
inline void addThroughTheTable(data::Table *fin, const QDate &d, int deb, int cred, qint64 valor)
{
    fin->append();
    fin->setValue("Data", d);
    fin->setValue("CtaDeb", deb);
    fin->setValue("CtaCred", cred);
    fin->setValue("Valor", valor);
    fin->setValue("Hsto", "VALOR GRANDE");
    fin->post();
}

// The widest amounts (-999.999.999,99) on an emptied book, written through the table and the
// editor: the user then adds an entry (Incluir) and the editor saves the last one.
inline void largestAmountsBook(data::TDM &dm)
{
    data::Table *fin = &dm.tbFin();
    fin->emptyTable();
    const auto add = [fin](const QDate &d, int deb, int cred, qint64 valor) {
        addThroughTheTable(fin, d, deb, cred, valor);
    };
    const qint64 max = base::kMaxAmountCentavos;
    add(QDate(2026, 11, 30), 221, 13, max); // the balance before the period: -max
    add(QDate(2026, 12, 3), 13, 111, max);  // income of the period: max
    add(QDate(2026, 12, 4), 11, 13, -max);  // a transfer moves no balance
    // The expense through the editor, which recomputes the figures: -max, and so are the
    // balances at the end of the period and today.
    saveNextEntry("05/12/2026", "221", "13", "999999999,99", "VALOR GRANDE");
}

} // namespace testsupport
