// The balance screen on the first run's sample book, driven as a user drives it: the period
// buttons and their titles, the view choosers, the statement of the selected row, the search
// panel with its messages, the statement's opening, running balance and day lines against its
// printed PDF, and the map tab with its own year and two-month window; the chart toggles of both
// tabs (the same figures as the tables, the keyboard's drill and way back, the chart first in
// the trial balance's print) and the net worth beside the period, with the assets' value.
#include <ledger/UBalCalc.h>
#include <ledger/chartfigures.h>
#include <ledger/networth.h>
#include <ledger/reportviews.h>
#include <ledger/trialbalance.h>

#include <assets/assetstore.h>
#include <assets/valuation.h>
#include <base/dates.h>
#include <base/format.h>
#include <base/helptag.h>
#include <base/mensagem.h>
#include <charts/chartpanel.h>
#include <data/UDM.h>
#include <data/newuserdata.h>
#include <data/table.h>
#include <entries/UData.h>
#include <reports/catalogue.h>
#include <reports/optionsdialog.h>
#include <reports/previewwindow.h>

#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <testsupport/filedialogdriver.h>
#include <testsupport/fixedtoday.h>
#include <testsupport/installation.h>
#include <testsupport/modaldriver.h>
#include <testsupport/pdfread.h>
#include <testsupport/shot.h>

#include <memory>

using testsupport::shot;

using ledger::TFormBalCalc;

class TestBalCalc : public QObject
{
    Q_OBJECT
    std::optional<testsupport::FixedToday> m_today;  // the day the running test fixed
    std::optional<testsupport::ModalWaits> m_modals; // the running test's dialog waits
private:
    QTemporaryDir m_dir;
    std::unique_ptr<data::TDM> m_dm;
    std::unique_ptr<TFormBalCalc> m_form;
    QStringList m_messages;
    int m_run = 0;

    QStringList codes(QTableView *grid) const
    {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->model()->index(r, 0).data().toString();
        return out;
    }
    QString header(QTableView *grid, int column) const
    {
        return grid->model()->headerData(column, Qt::Horizontal).toString();
    }
    QString currentCode(QTableView *grid) const
    {
        return grid->currentIndex().siblingAtColumn(0).data().toString();
    }
    // Selects the trial balance row of reduced code `cta`.
    void selectAccount(int cta)
    {
        QTableView *g = m_form->DBGrid1;
        for (int r = 0; r < g->model()->rowCount(); ++r)
            if (g->model()->index(r, 1).data().toInt() == cta) {
                g->setCurrentIndex(g->model()->index(r, 0));
                return;
            }
        QFAIL(qPrintable("no row for account " + QString::number(cta)));
    }
    // The statement grid's cell, by its column title.
    QString cell(int row, const QString &title, int role = Qt::DisplayRole) const
    {
        QAbstractItemModel *m = m_form->DBGrid2->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString().trimmed() == title)
                return m->index(row, c).data(role).toString();
        return "<no column " + title + ">";
    }
    // Five December entries more beside the sample's (01/12 salary 2000,00 into 13, 02/12
    // 50,00 of fuel from 13, 06/12 100,00 from 13 to 11): three on 03/12, two on 08/12, for the
    // cash account 13, the income 111 and the expense 241. The screen is opened again on them.
    void addDecemberEntries()
    {
        const struct
        {
            int day, deb, cred;
            qint64 centavos;
            const char *hsto;
        } rows[] = {{3, 241, 13, 3000, "MERCADO"},
                    {3, 13, 111, 1000, "REEMBOLSO"},
                    {3, 241, 13, 1250, "PADARIA"},
                    {8, 241, 11, 9999, "FARMÁCIA"},
                    {8, 13, 111, 1, "JUROS"}};
        data::Table *t = &m_dm->tbFin();
        for (const auto &r : rows) {
            t->append();
            t->setValue("Data", QDate(2026, 12, r.day));
            t->setValue("CtaDeb", r.deb);
            t->setValue("CtaCred", r.cred);
            t->setValue("Valor", r.centavos);
            t->setValue("Hsto", QString(r.hsto));
            t->post();
        }
        m_form = std::make_unique<TFormBalCalc>(*m_dm, QDate(2026, 12, 1), QDate(2026, 12, 31));
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }
    // Prints the selected account's statement to a PDF file and returns its text.
    QString printedStatement()
    {
        QTemporaryDir dir;
        testsupport::whenModal<reports::OptionsDialog>([](reports::OptionsDialog *o) {
            o->findChild<QRadioButton *>("RadioFile")->click();
            o->findChild<QPushButton *>("BtOk")->click();
        });
        testsupport::FileDialogSeen seen;
        testsupport::answerFileDialog(seen, dir.filePath("extrato.PDF"));
        QTest::mouseClick(m_form->BtCtaPrint, Qt::LeftButton);
        return testsupport::pdfFileText(dir.filePath("extrato.PDF"));
    }

    // Clicks `button`, answers the print options with a PDF file (ticking "Incluir gráfico"
    // when asked) and returns the file's text, pages apart by form feeds. With QUORVILA_SHOTS
    // the file is kept there as `keepAs`.
    QString printedToPdf(QAbstractButton *button, const QString &keepAs, bool withChart = false)
    {
        QTemporaryDir dir;
        testsupport::whenModal<reports::OptionsDialog>([withChart](reports::OptionsDialog *o) {
            auto *include = o->findChild<QCheckBox *>("CheckChart");
            QVERIFY(include);
            QCOMPARE(include->isHidden(), !withChart);
            include->setChecked(withChart);
            o->findChild<QRadioButton *>("RadioFile")->click();
            o->findChild<QPushButton *>("BtOk")->click();
        });
        testsupport::FileDialogSeen seen;
        testsupport::answerFileDialog(seen, dir.filePath("saida.PDF"));
        QTest::mouseClick(button, Qt::LeftButton);
        if (const QString shots = qEnvironmentVariable("QUORVILA_SHOTS"); !shots.isEmpty()) {
            QFile::remove(shots + "/" + keepAs);
            QFile::copy(dir.filePath("saida.PDF"), shots + "/" + keepAs);
        }
        return testsupport::pdfFilePages(dir.filePath("saida.PDF")).join('\f');
    }

    void choosePeriod(int page, const QDate &ini, const QDate &fim)
    {
        testsupport::whenModal<entries::TFormData>([=](entries::TFormData *d) {
            auto *pages = d->findChild<QTabWidget *>("PageControl");
            pages->setCurrentWidget(d->findChild<QWidget *>(page == 2   ? "TabPeriodo"
                                                            : page == 3 ? "TabAno"
                                                                        : "TabMes"));
            d->setIntervalDates(ini, fim);
            d->setMonthDate(ini);
            d->setYearDate(ini);
            d->accept();
        });
    }

private slots:
    void init()
    {
        m_modals.emplace();
        m_today.emplace(QDate(2026, 12, 10));
        m_dm = std::make_unique<data::TDM>();
        const QString dir = m_dir.path() + "/" + QString::number(++m_run);
        QDir().mkpath(dir);
        testsupport::installAndSignIn(*m_dm, dir);
        m_messages.clear();
        base::setMensagemResponder([this](const QString &text, int) {
            m_messages << text;
            return base::MsgButton::Ok;
        });
        m_form = std::make_unique<TFormBalCalc>(*m_dm, QDate(2026, 12, 1), QDate(2026, 12, 31));
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }
    void cleanup()
    {
        m_form.reset();
        m_dm.reset();
        base::setMensagemResponder({});
        m_today.reset();
        m_modals.reset(); // fails the test for a dialog that never came
    }

    void opensOnTheMainWindowsMonth()
    {
        TFormBalCalc &f = *m_form;
        QCOMPARE(f.windowTitle(),
                 QString("Quorvila :: Balancetes e Extratos de Conta  [0001  Nome do Usuário]"));
        QCOMPARE(f.BtPeriodo->text(), QString("Dezembro/2026"));
        QCOMPARE(f.PanelBal->text(), QString(" Balancete [Dezembro/2026]"));
        QCOMPARE(header(f.DBGrid1, 3), QString("Sld 30/11/26"));
        QCOMPARE(header(f.DBGrid1, 4), QString("Mov Dez/26"));
        QCOMPARE(header(f.DBGrid1, 5), QString("Sld 31/12/26"));
        QCOMPARE(codes(f.DBGrid1).join(' '),
                 QString("0 0.01 0.01.01 0.01.03 1 1.01 1.01.01 1.09 1.09.05 2 2.05 2.05.01"));
        QVERIFY(m_messages.isEmpty());
        QVERIFY(!f.BtPeriodoMapa->isVisible());

        // The cash account 11 row: its statement below, its title in the band.
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(2, 0));
        QCOMPARE(f.PanelCirc->text(), QString("Extrato da Conta [0.01.01 - 11 - Carteira]"));
        // The opening line, then the one entry of December.
        QCOMPARE(f.DBGrid2->model()->rowCount(), 2);
        QCOMPARE(cell(1, "Valor"), QString("100,00"));
        shot(&f, "balancete.png");
        // A title row has no statement.
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(1, 0));
        QCOMPARE(f.DBGrid2->model()->rowCount(), 0);
        QCOMPARE(f.PanelCirc->text(), QString());
    }

    // The statement lists what its printout prints, for a cash, an income and an expense account
    // (their signs differ), with and without "Totais Diários": the opening line first, each entry
    // with the balance after it, and the day lines; every text and figure is found in the
    // printed PDF in the same order, and the last balance is the trial balance's.
    void statementListsWhatItsPrintoutPrints_data()
    {
        QTest::addColumn<int>("cta");
        QTest::addColumn<bool>("daily");
        QTest::addColumn<QStringList>("saldos"); // the balances of the lines, signed
        QTest::newRow("cash") << 13 << false
                              << QStringList{"200,00",   "2.200,00", "2.150,00", "2.120,00",
                                             "2.130,00", "2.117,50", "2.017,50", "2.017,51"};
        QTest::newRow("cash, daily")
            << 13 << true << QStringList{"200,00",   "2.200,00", "2.200,00", "2.150,00", "2.150,00",
                                         "2.120,00", "2.130,00", "2.117,50", "2.117,50", "2.017,50",
                                         "2.017,50", "2.017,51", "2.017,51"};
        QTest::newRow("income, daily")
            << 111 << true << QStringList{"0,00",     "2.000,00", "2.000,00", "2.010,00",
                                          "2.010,00", "2.010,01", "2.010,01"};
        QTest::newRow("expense") << 241 << false
                                 << QStringList{"0,00", "-50,00", "-80,00", "-92,50", "-192,49"};
        QTest::newRow("expense, daily")
            << 241 << true << QStringList{"0,00",   "-50,00", "-50,00",  "-80,00",
                                          "-92,50", "-92,50", "-192,49", "-192,49"};
    }
    void statementListsWhatItsPrintoutPrints()
    {
        QFETCH(int, cta);
        QFETCH(bool, daily);
        QFETCH(QStringList, saldos);
        addDecemberEntries();
        TFormBalCalc &f = *m_form;
        if (f.CheckTotais->isChecked() != daily)
            QTest::mouseClick(f.CheckTotais, Qt::LeftButton);
        selectAccount(cta);
        QAbstractItemModel *m = f.DBGrid2->model();

        // The balances, signed as their colours tell them; what each line must find in the
        // printout, in order; and the signs of its figures, which the printout tells by colour.
        const auto sign = [](qint64 v) {
            return v > 0 ? '+' : v < 0 ? '-' : '0';
        };
        QStringList signedSaldos, printed;
        QString signs;
        qint64 running = 0;
        for (int r = 0; r < m->rowCount(); ++r) {
            const qint64 saldo = cell(r, "Saldo", Qt::UserRole).toLongLong();
            signedSaldos << (saldo < 0 ? "-" : "") + cell(r, "Saldo");
            const QString codigo = cell(r, "Código");
            const qint64 valor = cell(r, "Valor", Qt::UserRole).toLongLong();
            if (r == 0) {
                QCOMPARE(cell(r, "Histórico"), QString("Saldo Anterior (30/11/26):"));
                QCOMPARE(cell(r, "Valor"), QString());
                running = saldo;
                printed << cell(r, "Histórico") << cell(r, "Saldo");
                signs += sign(saldo);
            } else if (!codigo.isEmpty()) {
                running += valor;
                QCOMPARE(saldo, running); // the running balance runs from the opening
                printed << codigo << cell(r, "Data") << cell(r, "Valor");
                signs += sign(valor);
            } else {
                // A day line: its movement, and the balance of the entry above it.
                QVERIFY(daily);
                QCOMPARE(saldo, running);
                const QString count = cell(r, "Histórico").chopped(7);
                QCOMPARE(cell(r, "Histórico"), count + " no dia");
                printed << count << "Movimento do Dia:" << cell(r, "Valor")
                        << "Saldo do Dia (" + cell(r, "Data") + "):" << cell(r, "Saldo");
                signs += QString(sign(valor)) + sign(saldo);
            }
        }
        QCOMPARE(signedSaldos, saldos);

        // The printout's bands from the same book: the figures' colours, line by line (the
        // account's heading first; blank bands only part the days).
        const ledger::Book book = ledger::Book::of(*m_dm);
        const QDate ini(2026, 12, 1), fim(2026, 12, 31);
        const ledger::TrialBalance tb = ledger::BalView(book, ini, fim);
        const ledger::BcteRow &row = *tb.findCta(cta);
        const ledger::StatementPrint print = ledger::statementPrint(
            "[Dezembro/2026]", ini, fim, row,
            ledger::withOpening(ledger::Ledger::build(book, ini, fim).of(cta), row.SaldoAnt),
            daily);
        reports::Catalogue catalogue;
        print.setOn(catalogue);
        const auto tone = [](const reports::Cell &c) {
            return c.color == reports::kPositive ? '+' : c.color == reports::kNegative ? '-' : '0';
        };
        QString printedSigns;
        for (const reports::Band &b : catalogue.define(print.report).bands) {
            const size_t n = b.cells.size();
            if (n == 2 || n == 7) // the opening balance, an entry
                printedSigns += tone(b.cells.back());
            else if (n == 5 && daily) // a day's movement and balance
                printedSigns += QString(tone(b.cells[2])) + tone(b.cells[4]);
        }
        QCOMPARE(signs, printedSigns);
        const QModelIndex account = f.DBGrid1->currentIndex();
        QCOMPARE(running, account.siblingAtColumn(5).data(Qt::UserRole).toLongLong());
        if (!daily)
            printed << "Saldo Atual (31/12/26):" << cell(m->rowCount() - 1, "Saldo");
        shot(&f, QString("extrato-%1%2.png").arg(cta).arg(daily ? "-diario" : ""));

        const QString pdf = printedStatement();
        qsizetype at = 0;
        for (const QString &t : std::as_const(printed)) {
            const qsizetype found = pdf.indexOf(t, at);
            QVERIFY2(found >= 0, qPrintable("'" + t + "' not after position " +
                                            QString::number(at) + " in:\n" + pdf));
            at = found + t.size();
        }
        QCOMPARE(pdf.contains("Saldo do Dia"), daily);
    }

    // The statement's pop-up menu (the context-menu key on its grid) saves it with its balance
    // column, as the screen lists it.
    void statementSavesWithItsBalance()
    {
        addDecemberEntries();
        TFormBalCalc &f = *m_form;
        if (!f.CheckTotais->isChecked())
            QTest::mouseClick(f.CheckTotais, Qt::LeftButton);
        selectAccount(241);
        const auto openMenu = [&] {
            f.DBGrid2->setFocus();
            const QPoint at(4, 4);
            QContextMenuEvent e(QContextMenuEvent::Keyboard, at,
                                f.DBGrid2->viewport()->mapToGlobal(at));
            QApplication::sendEvent(f.DBGrid2->viewport(), &e);
            QVERIFY(f.PopupCta->isVisible());
        };
        openMenu();
        QAction *save = f.PopupCta->actions().value(0);
        QCOMPARE(save->text(), QString("Salvar Extrato com Saldo em CSV"));
        QVERIFY(save->isEnabled());
        QTemporaryDir dir;
        testsupport::FileDialogSeen seen;
        testsupport::answerFileDialog(seen, dir.filePath("saldo.CSV"));
        f.PopupCta->hide();
        save->trigger();
        QCOMPARE(seen.proposed, QString("ExtratoComSaldo.CSV"));
        QCOMPARE(m_messages,
                 QStringList{"OK. Extrato com Saldo gravado no arquivo \r\n" +
                             QDir::toNativeSeparators(dir.filePath("saldo.CSV")) + "!"});
        QFile file(dir.filePath("saldo.CSV"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        const auto at = [&](const QString &line) {
            return lines.indexOf((line + "\r").toLatin1());
        };
        const qsizetype opening = at(";\"30/11/2026\";;;\"Saldo Anterior\";;;\"0\";");
        QVERIFY(opening > 0);
        QCOMPARE(at(";\"03/12/2026\";;;\"2 lançamento(s) no dia\";;\"-42,5\";\"-92,5\";"),
                 opening + 5);
        QCOMPARE(at(";\"08/12/2026\";;;\"1 lançamento(s) no dia\";;\"-99,99\";\"-192,49\";"),
                 opening + 7);

        // No entries, nothing to save.
        selectAccount(195);
        openMenu();
        QVERIFY(!save->isEnabled());
        f.PopupCta->hide();
    }

    // An account without entries in the period shows its opening line alone; the statement's
    // outputs still find nothing to write, and a double-click on the line changes nothing.
    void statementWithoutEntriesShowsTheOpeningLine()
    {
        TFormBalCalc &f = *m_form;
        selectAccount(195); // the sample's opening balances, all in November
        QCOMPARE(f.DBGrid2->model()->rowCount(), 1);
        QCOMPARE(cell(0, "Histórico"), QString("Saldo Anterior (30/11/26):"));
        QCOMPARE(cell(0, "Saldo"), QString("250,00"));
        QCOMPARE(cell(0, "Código"), QString());
        const QRect line = f.DBGrid2->visualRect(f.DBGrid2->model()->index(0, 0));
        QTest::mouseDClick(f.DBGrid2->viewport(), Qt::LeftButton, {}, line.center());
        QTest::mouseClick(f.BtCtaSaveCSV, Qt::LeftButton);
        QTest::mouseClick(f.BtCtaPrint, Qt::LeftButton);
        QCOMPARE(m_messages,
                 (QStringList{"Esta conta não possui lançamentos\r\npara salvar em arquivo CSV!",
                              "Esta conta não possui\r\nlançamentos para imprimir!"}));
        QCOMPARE(f.DBGrid2->model()->rowCount(), 1);

        // Another period with no entry at all for account 11 keeps its balance as the opening.
        choosePeriod(2, QDate(2026, 12, 7), QDate(2026, 12, 31));
        QTest::mouseClick(f.BtPeriodo, Qt::LeftButton);
        selectAccount(11);
        QCOMPARE(f.DBGrid2->model()->rowCount(), 1);
        QCOMPARE(cell(0, "Histórico"), QString("Saldo Anterior (06/12/26):"));
        QCOMPARE(cell(0, "Saldo"), QString("150,00"));
    }

    void periodButtonsKeepTheirOwnPeriod()
    {
        TFormBalCalc &f = *m_form;
        choosePeriod(2, QDate(2026, 11, 5), QDate(2026, 12, 1));
        QTest::mouseClick(f.BtPeriodo, Qt::LeftButton);
        QCOMPARE(f.BtPeriodo->text(), QString("05/11/2026 a 01/12/2026"));
        QCOMPARE(header(f.DBGrid1, 4), QString("Mov Período"));
        QCOMPARE(f.mode, ledger::PeriodMode::Other);
        QCOMPARE(f.periodDialog().Tag, 2);

        // A period without entries: the message, and the outputs refuse.
        choosePeriod(1, QDate(2020, 3, 1), QDate(2020, 3, 31));
        QTest::mouseClick(f.BtPeriodo, Qt::LeftButton);
        QCOMPARE(
            m_messages,
            QStringList{
                "Nenhum lançamento ou saldo para\n\rcalcular ou imprimir no período informado."});
        QCOMPARE(f.BtPeriodo->text(), QString("Março/2020"));
        QVERIFY(!f.BtBalSaveCSV->isEnabled());
        QVERIFY(!f.ComboGrupo->isEnabled());
        m_messages.clear();
        QTest::mouseClick(f.BtSaveCSV, Qt::LeftButton);
        QCOMPARE(
            m_messages,
            QStringList{"Balancete e Contas não disponíveis!\r\nPor favor, verifique o período."});
    }

    void choosersFilterTheView_data()
    {
        QTest::addColumn<int>("grupo");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QString>("codes");
        QTest::newRow("income only") << 2 << 0 << "1 1.01 1.01.01 1.09 1.09.05";
        QTest::newRow("groups only") << 0 << 1 << "0 1 2";
        QTest::newRow("accounts of income and expenses") << 4 << 4 << "1.01.01 1.09.05 2.05.01";
    }
    void choosersFilterTheView()
    {
        QFETCH(int, grupo);
        QFETCH(int, nivel);
        QFETCH(QString, codes);
        m_form->ComboGrupo->setCurrentIndex(grupo);
        m_form->ComboNivel->setCurrentIndex(nivel);
        QCOMPARE(this->codes(m_form->DBGrid1).join(' '), codes);
    }

    void outputsRefuseWithoutLevelThree()
    {
        TFormBalCalc &f = *m_form;
        f.ComboNivel->setCurrentIndex(1);
        QTest::mouseClick(f.BtSaveCSV, Qt::LeftButton);
        QTest::mouseClick(f.BtCtaSaveCSV, Qt::LeftButton);
        QCOMPARE(
            m_messages,
            (QStringList{
                "Extratos de Conta apenas para\r\nas contas de 3º nível (x.xx.xx).\r\n\r\nAjuste a "
                "visualização de níveis, para que as\r\ncontas de 3º nível estejam visíveis!",
                "Extrato de Conta apenas para\r\nas contas de 3º nível "
                "(x.xx.xx).\r\n\r\nSelecione uma conta de 3º nível!"}));
        f.ComboGrupo->setCurrentIndex(1);
        f.ComboNivel->setCurrentIndex(0);
        m_messages.clear();
        f.ComboGrupo->setCurrentIndex(2);
        f.ComboNivel->setCurrentIndex(2);
        f.ComboGrupo->setCurrentIndex(3);
        f.ComboNivel->setCurrentIndex(4);
        f.ComboGrupo->setCurrentIndex(1); // cash accounts of level 3: none of 2.xx
        f.ComboNivel->setCurrentIndex(0);
        QVERIFY(m_messages.isEmpty());
    }

    // Each print reaches the report preview; a row that is not an account of level 3 is refused
    // before any report is laid out.
    void printsOpenThePreview_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("row");
        QTest::newRow("trial balance") << "BtBalPrint" << 0;
        QTest::newRow("statement") << "BtCtaPrint" << 2;
        QTest::newRow("daily statement") << "BtCtaPrint+daily" << 2;
        QTest::newRow("all statements") << "BtPrint" << 0;
    }
    void printsOpenThePreview()
    {
        QFETCH(QString, button);
        QFETCH(int, row);
        TFormBalCalc &f = *m_form;
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(row, 0));
        if (button.endsWith("+daily")) {
            f.CheckTotais->setChecked(true);
            button.chop(6);
        }
        QString title;
        testsupport::whenModal<reports::OptionsDialog>([&](reports::OptionsDialog *o) {
            testsupport::whenModal<reports::PreviewWindow>([&](reports::PreviewWindow *w) {
                title = w->windowTitle();
                w->reject();
            });
            o->accept();
        });
        QTest::mouseClick(f.findChild<QPushButton *>(button), Qt::LeftButton);
        QCOMPARE(title, QString("Quorvila :: Relatórios"));
        QVERIFY(m_messages.isEmpty());
    }
    void statementPrintRefusesATitleRow()
    {
        TFormBalCalc &f = *m_form;
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(1, 0));
        QTest::mouseClick(f.BtCtaPrint, Qt::LeftButton);
        f.ComboNivel->setCurrentIndex(1);
        QTest::mouseClick(f.BtPrint, Qt::LeftButton);
        QCOMPARE(
            m_messages,
            (QStringList{
                "Extrato de Conta apenas para\r\nas contas de 3º nível "
                "(x.xx.xx).\r\n\r\nSelecione uma conta de 3º nível!",
                "Extratos de Conta apenas para\r\nas contas de 3º nível (x.xx.xx).\r\n\r\nAjuste a "
                "visualização de níveis, para que as\r\ncontas de 3º nível estejam visíveis!"}));
    }

    void searchPanelFindsAndResetsTheChoosers()
    {
        TFormBalCalc &f = *m_form;
        f.activateWindow();
        f.DBGrid1->setFocus();
        QTest::keyClick(f.DBGrid1, Qt::Key_5);
        QVERIFY(f.PanelFindBal->isVisible());
        QCOMPARE(f.EditFindBal->text(), QString("5"));
        QTest::keyClick(f.EditFindBal, Qt::Key_Return);
        QCOMPARE(m_messages, QStringList{"Conta '5' não encontrada!"});
        QVERIFY(!f.PanelFindBal->isVisible());

        // 241 is hidden by "Só Entradas/Receita": both choosers go back to their first items.
        m_messages.clear();
        f.ComboGrupo->setCurrentIndex(2);
        QTest::keyClick(f.DBGrid1, Qt::Key_2);
        QTest::keyClicks(f.EditFindBal, "41");
        QTest::keyClick(f.EditFindBal, Qt::Key_Return);
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(f.ComboGrupo->currentIndex(), 0);
        QCOMPARE(f.ComboNivel->currentIndex(), 0);
        QCOMPARE(f.DBGrid1->currentIndex().siblingAtColumn(1).data().toInt(), 241);

        // A comma is typed as the code's separator; 12.3 is neither a code nor a reduced code.
        QTest::keyClick(f.DBGrid1, Qt::Key_1);
        QTest::keyClicks(f.EditFindBal, "2,3");
        QCOMPARE(f.EditFindBal->text(), QString("12.3"));
        QTest::keyClick(f.EditFindBal, Qt::Key_Return);
        QCOMPARE(m_messages.value(0), QString("'12.3' não é uma Conta válida e também\r\nnão é "
                                              "um Código Reduzido válido!\r\nPor favor, "
                                              "verifique."));
        QVERIFY(f.PanelFindBal->isVisible());
        QTest::keyClick(f.EditFindBal, Qt::Key_Escape);
        QVERIFY(f.DBGrid1->hasFocus());
        QVERIFY(!f.PanelFindBal->isVisible());
    }

    void mapHasItsOwnYear()
    {
        TFormBalCalc &f = *m_form;
        f.PageControl1->setCurrentWidget(f.TabBalMapa);
        QCOMPARE(f.AnoMapa, 2026);
        QCOMPARE(f.BtPeriodoMapa->text(), QString("Ano: 2026"));
        QCOMPARE(f.PanelBalMapa->text(), QString(" Balancete [Mapa do Ano 2026]"));
        QVERIFY(f.BtPeriodoMapa->isVisible());
        QVERIFY(!f.BtPeriodo->isVisible());
        QVERIFY(!f.BtPrint->isVisible());
        // December: the window shows November and December.
        QVERIFY(f.BtMapaPrior->isEnabled());
        QVERIFY(!f.BtMapaNext->isEnabled());
        QVERIFY(!f.DBGridMapa->isColumnHidden(27));
        QVERIFY(f.DBGridMapa->isColumnHidden(4));
        QCOMPARE(header(f.DBGridMapa, 27), QString("Sld 31/12/26"));
        const auto shownColumns = [&f] {
            int n = 0;
            for (int c = 0; c < 28; ++c)
                n += !f.DBGridMapa->isColumnHidden(c);
            return n;
        };
        QCOMPARE(shownColumns(), 8);
        shot(&f, "mapa.png");
        // A wider window shows more months, ending at December; back at its size, two again.
        const QSize first = f.size();
        f.resize(first + QSize(600, 0));
        QTRY_VERIFY(shownColumns() >= 12);
        QVERIFY(!f.DBGridMapa->isColumnHidden(27));
        QVERIFY(!f.BtMapaNext->isEnabled());
        QCOMPARE(f.DBGridMapa->horizontalScrollBar()->maximum(), 0);
        f.resize(first);
        QTRY_COMPARE(shownColumns(), 8);
        f.DBGridMapa->setFocus();
        QTest::keyClick(f.DBGridMapa, Qt::Key_Left, Qt::ControlModifier);
        QVERIFY(f.BtMapaNext->isEnabled());
        QVERIFY(f.DBGridMapa->isColumnHidden(27));
        QVERIFY(!f.DBGridMapa->isColumnHidden(25));

        // Another year: the map alone changes.
        choosePeriod(3, QDate(2025, 1, 1), QDate(2025, 12, 31));
        QTest::mouseClick(f.BtPeriodoMapa, Qt::LeftButton);
        QCOMPARE(f.AnoMapa, 2025);
        QCOMPARE(
            m_messages,
            QStringList{
                "Nenhum lançamento ou saldo para\n\rcalcular ou imprimir no período informado."});
        QCOMPARE(f.BtPeriodoMapa->text(), QString("Ano: 2025"));
        QCOMPARE(f.DtIniBal, QDate(2026, 12, 1));
        QCOMPARE(f.DtFimBal, QDate(2026, 12, 31));
        m_messages.clear();
        QTest::mouseClick(f.BtSaveCSV, Qt::LeftButton);
        QCOMPARE(
            m_messages,
            QStringList{
                "Mapa do Ano não disponível para impressão!\r\nPor favor, verifique o período."});

        // Back on the trial balance, it still shows its own period.
        f.PageControl1->setCurrentWidget(f.TabBal);
        QCOMPARE(f.PanelBal->text(), QString(" Balancete [Dezembro/2026]"));
    }

    // The chart toggle shows, in place of the tables, the period's expenses by title from the
    // very rows the trial balance lists; Enter opens a title's accounts, Backspace comes back;
    // the chooser turns to the income. The map's toggle draws its months.
    void chartsShowTheTablesFigures()
    {
        // A salary of June 2025 (the year chart's dashed line of the year before) and, beside
        // the sample's fuel, December's rent and two kinds of food: three titles of expenses.
        const struct
        {
            QDate date;
            int deb, cred;
            qint64 centavos;
        } more[] = {{{2025, 6, 10}, 13, 111, 50000},
                    {{2026, 12, 12}, 231, 13, 80000},
                    {{2026, 12, 15}, 221, 11, 12345},
                    {{2026, 12, 16}, 222, 11, 3000}};
        data::Table *fin = &m_dm->tbFin();
        for (const auto &e : more) {
            fin->append();
            fin->setValue("Data", e.date);
            fin->setValue("CtaDeb", e.deb);
            fin->setValue("CtaCred", e.cred);
            fin->setValue("Valor", e.centavos);
            fin->setValue("Hsto", QString("H"));
            fin->post();
        }
        addDecemberEntries();
        TFormBalCalc &f = *m_form;
        QVERIFY(f.StackBal->currentIndex() == 0);
        QVERIFY(!f.ChartBal->isVisible());
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(f.BtGrafico->isChecked()); // a mnemonic clicks after its animation
        QVERIFY(f.ChartBal->isVisible());
        QVERIFY(!f.DBGrid1->isVisible());
        const charts::Chart &shown = f.ChartBal->chart();
        QCOMPARE(shown.title, QString("Despesas por conta"));
        QCOMPARE(shown.period, QString("Dezembro/2026"));
        // Each bar is the movement column of its title row, turned positive, largest first.
        QAbstractItemModel *m = f.DBGrid1->model();
        const auto column = [m](int row, int c) {
            return m->index(row, c).data().toString().trimmed();
        };
        QStringList drawn;
        for (int i = 0; i < shown.categories.size(); ++i)
            drawn << shown.categories[i] + " " +
                         base::formatMoney(base::Money::fromDouble(shown.series[0].values[i]));
        QCOMPARE(drawn, (QStringList{"Casa 800,00", "Veículos 192,49", "Alimentação 153,45"}));
        QStringList listed;
        for (int r = 0; r < m->rowCount(); ++r)
            if (column(r, 0).startsWith("2.") && column(r, 0).size() == 4)
                listed << column(r, 2) + " " + column(r, 4).remove('-');
        listed.sort();
        drawn.sort();
        QCOMPARE(drawn, listed);
        QCOMPARE(f.ChartBal->view()->accessibleDescription(), charts::describe(shown));
        shot(&f, "ledger-despesas.png");

        // Enter on the third bar opens its accounts: the level-3 rows below "2.02".
        QVERIFY(f.ChartBal->view()->hasFocus());
        QTest::keyClick(f.ChartBal->view(), Qt::Key_End);
        QTest::keyClick(f.ChartBal->view(), Qt::Key_Return);
        QCOMPARE(f.ChartBal->chart().title, QString("Despesas por conta: Alimentação"));
        QStringList accounts;
        for (int r = 0; r < m->rowCount(); ++r)
            if (column(r, 0).size() == 7 && column(r, 0).startsWith("2.02."))
                accounts << column(r, 2);
        QCOMPARE(accounts, (QStringList{"Supermercado", "Lanches e Refeições"}));
        QCOMPARE(f.ChartBal->chart().categories, accounts);
        QVERIFY(f.ChartBal->findChild<QPushButton *>("BtChartBack")->isVisible());
        shot(&f, "ledger-despesas-detalhe.png");
        QTest::keyClick(f.ChartBal->view(), Qt::Key_Backspace);
        QCOMPARE(f.ChartBal->chart().title, QString("Despesas por conta"));
        QVERIFY(!f.ChartBal->findChild<QPushButton *>("BtChartBack")->isVisible());
        QCOMPARE(f.ChartBal->current(), 2); // back on the bar it opened

        f.ComboGrafico->setCurrentIndex(1);
        QCOMPARE(f.ChartBal->chart().title, QString("Receitas por conta"));
        QVERIFY(!f.ChartBal->chart().categories.isEmpty());
        QCOMPARE(f.ChartBal->chart().series[0].tone, charts::Tone::Income);
        shot(&f, "ledger-receitas.png");

        // Back to the tables.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(!f.BtGrafico->isChecked());
        QVERIFY(f.DBGrid1->isVisible());

        // The year: income, expenses and result per month, from the map the tab shows.
        f.PageControl1->setCurrentWidget(f.TabBalMapa);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(f.BtGraficoMapa->isChecked());
        QVERIFY(f.ChartMapa->isVisible());
        QVERIFY(!f.BtMapaPrior->isEnabled()); // the month window belongs to the map's columns
        const charts::Chart &year = f.ChartMapa->chart();
        QCOMPARE(year.title, QString("O ano mês a mês"));
        QCOMPARE(year.period, QString("Ano 2026"));
        QCOMPARE(year.categories.size(), 12);
        QCOMPARE(year.categories.last(), QString("Dez/26"));
        QAbstractItemModel *map = f.DBGridMapa->model();
        for (int r = 0; r < map->rowCount(); ++r) {
            const QString code = map->index(r, 0).data().toString();
            if (code != "1" && code != "2")
                continue;
            const QString december = map->index(r, 26).data().toString().remove('-');
            const double bar = year.series[code == "1" ? 0 : 1].values[11];
            QCOMPARE(base::formatMoney(base::Money::fromDouble(bar)), december);
        }
        QCOMPARE(year.series.size(), size_t(4));
        QCOMPARE(year.series[3].name, QString("Resultado 2025"));
        QCOMPARE(year.series[3].values[5], 500.0);
        shot(&f, "ledger-ano.png");

        // "Imprimir gráfico" saves the year's page as PDF: title, period and the months' figures.
        const QString pdf = printedToPdf(f.ChartMapa->printButton(), "ledger-ano.pdf");
        for (const QString &expected :
             {QString("O ano mês a mês"), QString("Período: Ano 2026"), QString("Dez/26"),
              QString("Resultado 2025"),
              base::formatMoney(base::Money::fromDouble(year.series[0].values[11]))})
            QVERIFY2(pdf.contains(expected), qPrintable(expected + " in:\n" + pdf));

        // Another period while the chart is shown: drawn anew; November has income alone.
        f.PageControl1->setCurrentWidget(f.TabBal);
        f.BtGrafico->click();
        f.ComboGrafico->setCurrentIndex(1);
        choosePeriod(1, QDate(2026, 11, 1), QDate(2026, 11, 30));
        QTest::mouseClick(f.BtPeriodo, Qt::LeftButton);
        QCOMPARE(f.ChartBal->chart().period, QString("Novembro/2026"));
        QCOMPARE(f.ChartBal->chart().categories, QStringList{"Outras Receitas"});
        f.ComboGrafico->setCurrentIndex(0);
        QCOMPARE(f.ChartBal->chart().title, QString("Despesas por conta"));
        QCOMPARE(f.ChartBal->currentText(), QString("Nenhum valor no período."));
        QCOMPARE(f.focusWidget(), f.ChartBal->view()); // not the hidden grid
    }

    // The net worth beside the period: the cash accounts' row "0" plus the assets' value the
    // screen is given (here the register's, with an asset revalued and sold in the period and one
    // bought), on the period's last day and its variation; and its line ends the trial
    // balance's print, after the chart page "Incluir gráfico" puts first.
    void netWorthCountsTheAssetsAndEndsThePrint()
    {
        TFormBalCalc &f = *m_form;
        QCOMPARE(f.LabelPatrimonio->text(),
                 ledger::netWorthLine(*f.netWorth())); // the cash alone, without assets
        QCOMPARE(f.netWorth()->assets, base::Money());
        const auto cash = [&f](int column) {
            QAbstractItemModel *m = f.DBGrid1->model();
            QString t = m->index(0, column).data().toString();
            t.remove('.').replace(',', '.');
            return base::Money::fromDouble(t.toDouble());
        };
        QCOMPARE(f.DBGrid1->model()->index(0, 0).data().toString(), QString("0"));
        QCOMPARE(f.netWorth()->cash, cash(5));

        const assets::Register reg = assets::Register::of(*m_dm);
        const auto asset = [&](QDate d, qint64 centavos) {
            const qint64 cod = assets::nextAssetCode(reg);
            m_dm->db().exec("INSERT INTO " + m_dm->tbBens().sqlName() +
                                " (Codigo, DtAquisicao, VlrAquisicao, Descricao, CodCat)"
                                " VALUES (?, ?, ?, ?, 1)",
                            {cod, d.toString(Qt::ISODate), centavos, QString("Bem")});
            return cod;
        };
        const auto change = [&](qint64 bem, QDate d, int kind, qint64 centavos) {
            m_dm->db().exec("INSERT INTO " + m_dm->tbBensVlr().sqlName() +
                                " (CodBem, Data, TipoVlr, Valor) VALUES (?, ?, ?, ?)",
                            {bem, d.toString(Qt::ISODate), kind, centavos});
        };
        const qint64 car = asset({2026, 11, 30}, 100000);
        change(car, {2026, 11, 30}, 0, 20000);  // revalued before the period: 1.200,00
        change(car, {2026, 12, 1}, 1, 5000);    // devalued on its first day
        change(car, {2026, 12, 31}, 2, 115000); // sold on its last
        const qint64 tv = asset({2026, 12, 1}, 30000);
        change(tv, {2026, 12, 31}, 0, 2000); // 320,00 on 31/12
        QList<QDate> asked;
        f.setAssetsValue([&](QDate dtIni, QDate dtFim) {
            asked << dtIni << dtFim;
            const assets::AssetTotals t =
                assets::CalcularValorDosBens(reg, dtIni, dtFim, base::today());
            return std::pair{t.SlAntBens, t.SlAtuBens};
        });
        QCOMPARE(asked, (QList<QDate>{{2026, 12, 1}, {2026, 12, 31}}));
        const ledger::NetWorth &w = *f.netWorth();
        QCOMPARE(w.assets, base::Money::fromCentavos(32000));
        QCOMPARE(w.assetsBefore, base::Money::fromCentavos(120000));
        QCOMPARE(w.total, cash(5) + base::Money::fromCentavos(32000));
        QCOMPARE(w.variation, cash(5) - cash(3) - base::Money::fromCentavos(88000));
        const QString line = "Patrimônio em 31/12/2026: " + base::formatMoney(w.total) +
                             " (variação no período: " + base::formatMoney(w.variation) + ")";
        QCOMPARE(f.LabelPatrimonio->text(), line);
        QCOMPARE(f.LabelPatrimonio->accessibleName(), line);
        shot(&f, "ledger-patrimonio.png");

        // Printed with "Incluir gráfico": the expenses chart first, then the trial balance with
        // the net worth at its end.
        const QStringList pages =
            printedToPdf(f.BtBalPrint, "ledger-balancete.pdf", true).split('\f');
        QVERIFY(pages.size() >= 2);
        QVERIFY2(pages[0].contains("Despesas por conta"), qPrintable(pages[0]));
        QVERIFY2(pages[0].contains("Período: Dezembro/2026"), qPrintable(pages[0]));
        const charts::Chart chart = f.balChart();
        for (double v : chart.series[0].values)
            QVERIFY2(pages[0].contains(base::formatMoney(base::Money::fromDouble(v))),
                     qPrintable(pages[0]));
        QVERIFY(!pages[0].contains("Patrimônio em"));
        QVERIFY2(pages.last().contains(line), qPrintable(pages.last()));
        QVERIFY(pages[1].contains("Balancete [Dezembro/2026]"));
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].startsWith("OK. Relatório gravado no arquivo"));
    }

    void helpButtonOpensTheTabsPage()
    {
        QList<int> opened;
        base::setHelpOpener([&](int code) { opened << code; });
        m_form->activateWindow();
        m_form->DBGrid1->setFocus();
        QTest::keyClick(m_form->DBGrid1, Qt::Key_1);
        QVERIFY(m_form->PanelFindBal->isVisible());
        QTest::mouseClick(m_form->BtFinHelp, Qt::LeftButton);
        QVERIFY(!m_form->PanelFindBal->isVisible());
        m_form->PageControl1->setCurrentWidget(m_form->TabBalMapa);
        QTest::mouseClick(m_form->BtFinHelp, Qt::LeftButton);
        base::setHelpOpener({});
        QCOMPARE(opened, (QList<int>{2041, 2042}));
    }

    void dailyTotalsAreStoredForTheUser()
    {
        const bool before = m_dm->tbUser().asBool("ExtratoTotDiario");
        QCOMPARE(m_form->CheckTotais->isChecked(), before);
        QTest::mouseClick(m_form->CheckTotais, Qt::LeftButton);
        QCOMPARE(m_dm->tbUser().asBool("ExtratoTotDiario"), !before);
    }
};

QTEST_MAIN(TestBalCalc)
#include "tst_balcalc.moc"
