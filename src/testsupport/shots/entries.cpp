/*
 * Drives the period dialog and the entry editor over a book installed in a temporary folder, and
 * saves their pictures. One editor is shown several times while dm.tbFin() is moved between
 * records: an existing entry, the same entry holding the largest amount, a freshly appended
 * record, and an entry opened read-only after the user's FechadoAte has been posted. Each showing
 * is closed with reject() before the table is moved again, so the next showing starts from a
 * closed editor.
 */
#include "shots.h"

#include <entries/UData.h>
#include <entries/UFinEdit.h>
#include <entries/session.h>

#include <accounts/UCtaView.h>
#include <accounts/UHstoView.h>
#include <base/dates.h>
#include <data/UDM.h>

#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <testsupport/fixedtoday.h>
#include <testsupport/installation.h>
#include <testsupport/shot.h>

namespace shots {

// shot() does nothing unless QUORVILA_SHOTS names a folder, so the wait is spent either way.
static void save(QWidget *w, const QString &name)
{
    QTest::qWait(150); // the screen settles
    testsupport::shot(w, name);
}

// The period dialog's three pages and the entry editor on the sample book.
void entryScreens()
{
    QTemporaryDir dir;
    data::TDM dm;
    testsupport::installAndSignIn(dm, dir.path(), {.installedOn = QDate(2024, 3, 10)});
    const testsupport::FixedToday today(QDate(2024, 3, 10));
    entries::applyUserDefaults(dm.tbUser(), base::today());
    entries::Session session(dm.db(), dm.tbFin());
    session.period() = entries::restoreUserPeriod(dm.tbUser());

    entries::TFormData period;
    period.setPageSet(0);
    period.setMonthDate(QDate(2024, 3, 1));
    // One dialog shows each page by its Tag, and it is hidden between pages so the next show()
    // starts afresh.
    for (int tag : {1, 2, 3}) {
        period.Tag = tag;
        period.show();
        save(&period, QString("period-page%1.png").arg(tag));
        period.hide();
    }

    accounts::TFormCtaView cta(dm);
    accounts::TFormHstoView hsto(dm);
    entries::TFormFinEdit editor(dm, session, &cta, &hsto);
    dm.tbFin().setIndexName("");
    dm.tbFin().findKey({4});
    dm.tbFin().edit();
    editor.setWindowTitle("Controle Financeiro - Editar/Alterar Lançamento");
    editor.setEditable(true);
    editor.show();
    save(&editor, "finedit.png");
    auto *valor = editor.findChild<QLineEdit *>("EditValor");
    valor->setFocus();
    QTest::qWait(50);
    // The '+' key goes to the amount field only after it holds the focus; the picture taken next
    // records the editor's response to that key.
    QTest::keyClick(valor, '+');
    save(&editor, "finedit-calc.png");
    editor.reject();

    // The largest amount an entry may hold, as the editor shows it.
    dm.tbFin().findKey({4});
    dm.tbFin().edit();
    dm.tbFin().setValue("Valor", qlonglong(base::kMaxAmountCentavos));
    editor.show();
    save(&editor, "finedit-large.png");
    editor.reject();

    dm.tbFin().append();
    dm.tbFin().setValue("Confirmado", true);
    editor.setWindowTitle("Controle Financeiro - Incluir Novo Lançamento");
    editor.show();
    save(&editor, "finedit-new.png");
    editor.reject();

    // FechadoAte is posted on the user record before entry 3 is opened, so the view-only showing
    // runs with that closing already stored.
    dm.tbUser().edit();
    dm.tbUser().setValue("FechadoAte", QDate(2024, 3, 2));
    dm.tbUser().post();
    dm.tbFin().findKey({3});
    dm.tbFin().edit();
    editor.setWindowTitle("Lançamento não pode ser alterado. Período até 02/03/2024 fechado!");
    editor.setEditable(false);
    editor.show();
    save(&editor, "finedit-viewonly.png");
    editor.reject();
}

} // namespace shots
