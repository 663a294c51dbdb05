/*
 * Starts the whole program on an empty information base in a temporary folder and saves pictures
 * of its main window. Message boxes and platform boxes are answered by responders installed first
 * and removed at the end. The first dialog is answered by clicking its BtOk, and the program must
 * report ready within ten seconds or no pictures are taken. A non-native save dialog is pictured
 * over the window, then the home, entries and assets pages, with the period filter and the
 * net-worth chart each switched on and back off. The last picture shows the entry form after the
 * book is filled with the largest amounts.
 */
#include "shots.h"

#include <app/Quorvila.h>
#include <base/mensagem.h>
#include <base/platformbox.h>
#include <data/database.h>
#include <main/UMain.h>
#include <main/tests/entrytyping.h>
#include <testsupport/fixedtoday.h>
#include <testsupport/infobasefixture.h>
#include <testsupport/modaldriver.h>
#include <testsupport/shot.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace shots {

void mainWindow()
{
    QTemporaryDir dir;
    const QString dados = dir.path() + "/Dados";
    testsupport::makeEmptyInformationBase(dados);
    const testsupport::FixedToday today(QDate(2026, 12, 10));
    testsupport::ModalWaits modals;
    // Kind 0 gets Ok and any other kind gets Yes, so every question is confirmed.
    base::setMensagemResponder([](const QString &, int kind) {
        return kind == 0 ? base::MsgButton::Ok : base::MsgButton::Yes;
    });
    base::setPlatformBoxResponder([](const QString &, bool) {});
    {
        app::Quorvila q(app::StartupOptions{dados, false});
        // Armed before start() so it is in place for a dialog shown while the program starts.
        testsupport::atNextDialog([](QWidget *d) { d->findChild<QPushButton *>("BtOk")->click(); });
        if (!q.start() || !QTest::qWaitFor([&q] { return q.ready(); }, 10000)) {
            qWarning("quorvila-shots: the program did not start");
            return;
        }
        auto *w = q.mainWindow();

        QFileDialog dlg(w, "Salvar Plano de Contas em Arquivo CSV", dir.path(),
                        "Arquivos CSV (*.csv *.CSV)");
        // The Qt-drawn dialog is used instead of the platform's so that grab() can picture it as a
        // widget.
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.show();
        if (QTest::qWaitForWindowExposed(&dlg)) {
            QTest::qWait(200); // the dialog fills its folder view
            testsupport::shot(&dlg, "file-dialog.png");
        }
        dlg.close();

        // With QUORVILA_DADOS naming a built information base, the panels show its pages.
        if (const QString from = qEnvironmentVariable("QUORVILA_DADOS"); !from.isEmpty()) {
            data::Database db;
            db.setDirDados(from);
            data::AttachGuard info(db, "TbInfo.DB");
            // Only the rows of Tipo 1 and 2 are copied from the built base into the temporary one.
            // The user is then initialised again so the panels pick them up.
            data::Statement st =
                db.prepare("SELECT Codigo, Tipo, Titulo, Texto, Dica, Imagem FROM " +
                           data::quoteIdent(info.alias()) + ".Tabela WHERE Tipo IN (1, 2)");
            QList<testsupport::InfoPageRow> rows;
            while (st.step())
                rows.append({st.column(0).toLongLong(), st.column(1).toInt(),
                             st.column(2).toString(), st.column(3).toString(),
                             st.column(4).toString(), st.column(5).toByteArray()});
            testsupport::addInformationPages(dados, rows);
            w->InicializarUsuario();
        }
        QTest::qWait(100);
        testsupport::shot(w, "main_home.png");
        w->ActionIrParaFin->trigger();
        QTest::qWait(100);
        testsupport::shot(w, "main_fin.png");
        // The list kept to the working month ("Só o período"), then every entry again.
        if (auto *box = w->findChild<QCheckBox *>("CheckSoPeriodo")) {
            box->setChecked(true);
            QTest::qWait(100);
            testsupport::shot(w, "main_fin_period.png");
            box->setChecked(false);
        }
        // The assets page with the net worth line, then its chart in the grid's place.
        w->ActionIrParaBens->trigger();
        QTest::qWait(100);
        testsupport::shot(w, "main_bens.png");
        if (auto *chart = w->findChild<QPushButton *>("BtGraficoPatrimonio")) {
            chart->click();
            QTest::qWait(200);
            testsupport::shot(w, "main_bens_grafico.png");
            chart->click();
        }
        testsupport::largestAmountsBook(*q.dm());
        w->ActionIncluirFin->trigger();
        QTest::qWait(100);
        testsupport::shot(w, "main_large_amount.png");
    }
    base::setMensagemResponder(nullptr);
    base::setPlatformBoxResponder(nullptr);
}

} // namespace shots
