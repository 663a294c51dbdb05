// The import screen end to end over a small statement file: the accounts shown and kept, a
// letter refused in an account field, the rows re-booked when "Conta Despesa" changes, a row
// left out, the similar-rows question answered No, the closed period, a file that is not a
// statement, the import with its mark, and "Abrir Arquivo OFX" through its dialog: statements
// read into the grid, bad files refused with their message, Cancel leaving the screen as it was;
// CSV statements read through the choice of their columns (TFormMapaCSV), driven by keys, the
// choice kept for the next file of the bank account, and a bad choice or file reading nothing.
// a row's own Dest, Orig and Histórico set in the grid (typing, F2 for the look-up, the entry
// editor's refusals) and imported, and the accounts a statement learns from the book.
// QUORVILA_SHOTS=dir keeps a picture of the screen.
#include <ofx/UMapaCSV.h>
#include <ofx/UOFX.h>
#include <ofx/ofxmodel.h>

#include <accounts/UCtaView.h>
#include <base/dates.h>
#include <base/error.h>
#include <base/mensagem.h>
#include <data/UDM.h>
#include <data/newuserdata.h>
#include <testsupport/filedialogdriver.h>
#include <testsupport/fixedtoday.h>
#include <testsupport/installation.h>
#include <testsupport/modaldriver.h>
#include <testsupport/shot.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <memory>

using namespace ofx;

class OfxImportTest : public QObject
{
    Q_OBJECT
    std::optional<testsupport::FixedToday> m_today;  // the day the running test fixed
    std::optional<testsupport::ModalWaits> m_modals; // the running test's dialog waits
private Q_SLOTS:
    void init();
    void cleanup();
    void opensTheFileAndShowsItsFacts();
    void accountFieldTakesOnlyDigitsAndRebooksTheDebits();
    void similarRowAnsweredNoImportsNothing();
    void closedDateBlocksEverything();
    void notAStatementLeavesTheScreenAsItWas();
    void importsTheRowsLeftInWithTheMark();
    void openButtonReadsTheChosenStatement_data();
    void openButtonReadsTheChosenStatement();
    void openButtonRefusesABadFile_data();
    void openButtonRefusesABadFile();
    void cancelledOpenLeavesTheScreenAsItWas_data();
    void cancelledOpenLeavesTheScreenAsItWas();
    void openButtonReadsACsvStatementThroughItsColumns_data();
    void openButtonReadsACsvStatementThroughItsColumns();
    void csvColumnsAreKeptForTheNextFileOfTheBankAccount();
    void csvColumnsDialogRefusesABadChoiceAndABadFile();
    void importsTheRowsOfACsvStatementWithTheMark();
    void statementReadAgainStartsItsImportedRowsLeftOut();
    void reconciliationFollowsTheTickedRows();
    void gridRowsTakeTheirOwnAccountsAndHistory();
    void gridRefusesWhatTheEntryEditorRefuses_data();
    void gridRefusesWhatTheEntryEditorRefuses();
    void statementLearnsAccountsFromTheBook();

private:
    void show();
    // Presses "Abrir Arquivo OFX" and answers its dialog with `path` and `then`; returns what the
    // dialog offered.
    testsupport::FileDialogSeen
    openThroughDialog(const QString &path, testsupport::Then then = testsupport::Then::Accept);
    // A copy of `source` under `name` in the test's own folder.
    QString copied(const QString &source, const QString &name) const;
    static QByteArray fileBytes(const QString &path);
    // Types `keys` into the grid's cell ('\b' is Backspace) and ends with Enter: the first key
    // opens the cell's editor, the others go to it.
    void typeInCell(int row, int column, const QString &keys);
    // The entries of the last import, oldest first: "CtaDeb CtaCred Hsto".
    QStringList importedEntries() const;
    QString cell(int row, int column) const
    {
        return m_form->rowsModel().index(row, column).data().toString();
    }
    int entryCount() const
    {
        return m_dm->db().scalar("SELECT count(*) FROM " + m_dm->tbFin().sqlName()).toInt();
    }
    QString fixture() const { return QString(OFX_FIXTURE_DIR) + "/three_rows.ofx"; }
    template <class T> T *child(const char *name) const
    {
        T *w = m_form->findChild<T *>(name);
        if (!w)
            qFatal("no child %s", name);
        return w;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<data::TDM> m_dm;
    std::unique_ptr<accounts::TFormCtaView> m_cta;
    std::unique_ptr<TFormOFX> m_form;
    QStringList m_messages;
    std::deque<base::MsgButton> m_answers; // Yes/No answers, in order; Ok otherwise
};

void OfxImportTest::init()
{
    m_modals.emplace();
    m_dir = std::make_unique<QTemporaryDir>();
    m_dm = std::make_unique<data::TDM>();
    testsupport::installAndSignIn(*m_dm, m_dir->path(), {.installedOn = QDate(2007, 11, 5)});
    data::Table &u = m_dm->tbUser();
    u.edit();
    u.setValue("Cta0OFX", 13);
    u.setValue("Cta1OFX", 111);
    u.setValue("Cta2OFX", 211);
    u.setValue("OkOFX", true);
    u.setValue("FechadoAte", QDate(2007, 10, 1));
    u.post();
    m_today.emplace(QDate(2007, 11, 5));
    m_cta = std::make_unique<accounts::TFormCtaView>(*m_dm);
    m_form = std::make_unique<TFormOFX>(*m_dm, m_cta.get());
    m_messages.clear();
    m_answers.clear();
    base::setMensagemResponder([this](const QString &t, int kind) {
        m_messages << t;
        if (kind == 0 || m_answers.empty())
            return kind == 0 ? base::MsgButton::Ok : base::MsgButton::No;
        const base::MsgButton b = m_answers.front();
        m_answers.pop_front();
        return b;
    });
}

void OfxImportTest::cleanup()
{
    base::setMensagemResponder(nullptr);
    m_today.reset();
    m_form.reset();
    m_cta.reset();
    m_dm.reset();
    m_dir.reset();
    m_modals.reset(); // fails the test for a dialog that never came
}

void OfxImportTest::show()
{
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void OfxImportTest::opensTheFileAndShowsItsFacts()
{
    show();
    QCOMPARE(child<QLabel>("LbCta0")->text(), QString("0.01.03 - Conta Corrente Banco 1"));
    QVERIFY(!child<QPushButton>("BtImportar")->isEnabled());
    QCOMPARE(child<QLabel>("LbDataSaldo")->text(), QString("Saldo do Extrato em __/__/____:"));
    m_form->openFile(fixture());
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(child<QLabel>("LbNomeArquivo")->text(), QString(" three_rows.ofx"));
    QCOMPARE(child<QLabel>("LbBanco")->text(), QString("0341"));
    QCOMPARE(child<QLabel>("LbAgencia")->text(), QString(" 0123 45678-9"));
    QCOMPARE(child<QLabel>("LbPeriodo")->text(), QString(" 31/10/2007 a 04/11/2007"));
    QCOMPARE(child<QLabel>("LbSaldo")->text(), QString("R$ 2.307,10 "));
    QCOMPARE(child<QLabel>("LbDataSaldo")->text(), QString("Saldo do Extrato em 04/11/2007:"));
    QCOMPARE(child<QLabel>("LabelNR")->text(), QString("Este arquivo OFX contém 3 lançamento(s)."));
    QVERIFY(child<QPushButton>("BtImportar")->isEnabled());
    QCOMPARE(m_form->rowsModel().rowCount(), 3);
    testsupport::shot(m_form.get(), "TFormOFX.png");
}

void OfxImportTest::accountFieldTakesOnlyDigitsAndRebooksTheDebits()
{
    show();
    m_form->openFile(fixture());
    QLineEdit *despesa = child<QLineEdit>("EditCta2");
    despesa->setFocus();
    despesa->selectAll();
    QTest::keyClicks(despesa, "2x1");
    QCOMPARE(despesa->text(), QString("21")); // the letter beeped and changed nothing
    QTest::keyClick(despesa, Qt::Key_Backspace);
    QTest::keyClick(despesa, Qt::Key_Backspace);
    QTest::keyClicks(despesa, "212");
    child<QLineEdit>("EditCta0")->setFocus();
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(m_dm->tbUser().asInt("Cta2OFX"), 212);
    const auto &rows = m_form->rowsModel().rows();
    QCOMPARE(rows[0].row.CtaDeb, 212); // a debit
    QCOMPARE(rows[1].row.CtaDeb, 13);  // the credit stays as it was
    QCOMPARE(rows[1].row.CtaCred, 111);
    QCOMPARE(rows[2].row.CtaDeb, 212);
    QCOMPARE(rows[2].row.CtaCred, 13);
    // A number out of its group is refused on leaving, and kept out of the user's record.
    despesa->setFocus();
    despesa->selectAll();
    QTest::keyClicks(despesa, "150");
    child<QLineEdit>("EditCta0")->setFocus();
    QCOMPARE(m_messages,
             QStringList{"Digite um código de \"Conta de Despesa\" (entre 201 e 299)!"});
    QCOMPARE(m_dm->tbUser().asInt("Cta2OFX"), 212);
}

void OfxImportTest::similarRowAnsweredNoImportsNothing()
{
    m_dm->db().exec("INSERT INTO " + m_dm->tbFin().sqlName() +
                        " (Data, CtaDeb, CtaCred, Valor, Hsto) VALUES (?,?,?,?,?)",
                    {"2007-11-01", 11, 112, 250000, "já lançado"});
    show();
    m_form->openFile(fixture());
    QCOMPARE(m_form->rowsModel().data(m_form->rowsModel().index(1, OfxRowsModel::Situacao),
                                      Qt::DisplayRole),
             QVariant("Semelhante"));
    const int before = entryCount();
    m_answers = {base::MsgButton::No};
    m_form->BtImportarClick();
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages[0].startsWith("Neste arquivo OFX, há 1 lançamento(s) semelhante(s)"));
    QCOMPARE(entryCount(), before);
    QCOMPARE(m_form->imported(), 0);
    // Leaving the similar row out, only the import question remains.
    m_form->rowsModel().toggle(1);
    m_messages.clear();
    m_answers = {base::MsgButton::No};
    m_form->BtImportarClick();
    QCOMPARE(m_messages,
             QStringList{"Você tem certeza que deseja importar\r\nesse(s) 2 lançamento(s) do "
                         "arquivo OFX?"});
    QCOMPARE(entryCount(), before);
}

void OfxImportTest::closedDateBlocksEverything()
{
    data::Table &u = m_dm->tbUser();
    u.edit();
    u.setValue("FechadoAte", QDate(2007, 10, 31));
    u.post();
    show();
    m_form->openFile(fixture());
    const int before = entryCount();
    m_form->BtImportarClick();
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages[0].startsWith("Neste arquivo OFX, há 1 lançamento(s) com data\r\n"));
    QCOMPARE(entryCount(), before);
}

void OfxImportTest::notAStatementLeavesTheScreenAsItWas()
{
    show();
    m_form->openFile(fixture());
    QTemporaryDir tmp;
    const QString bad = tmp.path() + "/nota.ofx";
    QFile f(bad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<html><body>não é extrato</body></html>\r\n");
    f.close();
    QVERIFY_THROWS_EXCEPTION(base::Error, m_form->openFile(bad));
    QCOMPARE(m_form->rowsModel().rowCount(), 3);
    QCOMPARE(child<QLabel>("LbNomeArquivo")->text(), QString(" three_rows.ofx"));
}

void OfxImportTest::importsTheRowsLeftInWithTheMark()
{
    show();
    m_form->openFile(fixture());
    m_form->rowsModel().toggle(0);
    const int before = entryCount();
    m_answers = {base::MsgButton::Yes};
    m_form->BtImportarClick();
    QCOMPARE(m_form->imported(), 2);
    QCOMPARE(entryCount(), before + 2);
    QCOMPARE(m_dm->tbFin().asString("Obs"), m_form->mark());
    QCOMPARE(m_dm->tbFin().asString("Hsto"), QString("SALARIO"));
    QCOMPARE(m_form->mark(),
             "[OFX" + QString("%1").arg(m_dm->tbFin().asInt("Codigo"), 6, 10, QChar('0')) + "]");
}

testsupport::FileDialogSeen OfxImportTest::openThroughDialog(const QString &path,
                                                             testsupport::Then then)
{
    testsupport::FileDialogSeen seen;
    testsupport::ModalWaits waits;
    testsupport::answerFileDialog(seen, path, then);
    child<QPushButton>("BtOpenOFX")->click();
    return seen;
}

QByteArray OfxImportTest::fileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return f.readAll();
}

QString OfxImportTest::copied(const QString &source, const QString &name) const
{
    const QString path = m_dir->filePath(name);
    QFile::remove(path);
    if (!QFile::copy(source, path))
        qFatal("cannot copy %s", qPrintable(source));
    return path;
}

// The open dialog offers statement files of either case of extension; the file chosen is read
// into the grid with its facts, whatever its form (SGML or XML) and character set.
void OfxImportTest::openButtonReadsTheChosenStatement_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("name"); // the copy chosen in the dialog
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("banco");
    QTest::addColumn<QString>("agencia");
    QTest::addColumn<QString>("hsto"); // of the first row
    QTest::newRow("SGML, lower-case extension") << "three_rows.ofx"
                                                << "extrato.ofx" << 3 << "0341"
                                                << " 0123 45678-9"
                                                << "CONTA DE LUZ";
    QTest::newRow("SGML in Windows-1252, upper-case extension") << "sgml_1252.ofx"
                                                                << "EXTRATO.OFX" << 3 << "0001"
                                                                << " 1234-5 98765-0"
                                                                << "Padaria São João – pão";
    QTest::newRow("XML in UTF-8") << "xml_utf8.ofx"
                                  << "Extrato Março.ofx" << 2 << "0341"
                                  << "  12345-6"
                                  << "Tarifa C&A — manutenção";
}

void OfxImportTest::openButtonReadsTheChosenStatement()
{
    QFETCH(QString, source);
    QFETCH(QString, name);
    QFETCH(int, rows);
    QFETCH(QString, banco);
    QFETCH(QString, agencia);
    QFETCH(QString, hsto);
    show();
    const QString path = copied(QString(OFX_FIXTURE_DIR) + "/" + source, name);
    const testsupport::FileDialogSeen seen = openThroughDialog(path);
    QVERIFY(seen.shown && !seen.saving && !seen.leftOpen);
    QCOMPARE(seen.filters, (QStringList{"Extrato OFX ou CSV (*.OFX *.ofx *.CSV *.csv *.TXT *.txt)",
                                        "Open Financial Exchange (*.OFX *.ofx)",
                                        "Arquivo CSV (*.CSV *.csv *.TXT *.txt)"}));
    QCOMPARE(seen.defaultSuffix, QString("OFX"));
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(child<QLabel>("LbNomeArquivo")->text(), " " + name);
    QCOMPARE(child<QLabel>("LbNomeArquivo")->toolTip(), path);
    QCOMPARE(child<QLabel>("LbBanco")->text(), banco);
    QCOMPARE(child<QLabel>("LbAgencia")->text(), agencia);
    QCOMPARE(m_form->rowsModel().rowCount(), rows);
    QCOMPARE(child<QLabel>("LabelNR")->text(),
             QString("Este arquivo OFX contém %1 lançamento(s).").arg(rows));
    QCOMPARE(cell(0, OfxRowsModel::Hsto), hsto);
    QVERIFY(child<QPushButton>("BtImportar")->isEnabled());
    QCOMPARE(m_form->focusWidget(), child<QTableView>("DBGridOFX1"));
}

// A file that is not a bank statement, or holds a figure that does not convert, is refused with
// the reader's message, and the statement read before stays on the screen.
void OfxImportTest::openButtonRefusesABadFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QTest::newRow("a web page") << QByteArray("<html><body>não é extrato</body></html>\r\n")
                                << "Formato de arquivo inválido!\r\n\r\nNão foi possível ler "
                                   "elementos comuns de um\r\narquivo OFX de extrato bancário. "
                                   "Verifique!";
    QTest::newRow("amount beyond the largest")
        << fileBytes(QString(OFX_CORPUS_DIR) + "/amount_above_maximum.ofx")
        << "Valor de lançamento acima do máximo permitido no arquivo OFX: \"-1000000000.00\"!\r\n"
           "O maior valor aceito para um lançamento é 999.999.999,99.";
    QTest::newRow("date out of range")
        << fileBytes(QString(OFX_CORPUS_DIR) + "/year_out_of_range.ofx")
        << "Data inválida no arquivo OFX: \"18991231\"!\r\n"
           "A data deve estar na forma AAAAMMDD, com ano de 1900 a 2099.";
    QTest::newRow("empty file") << QByteArray()
                                << "Formato de arquivo inválido!\r\n\r\nNão foi possível ler "
                                   "elementos comuns de um\r\narquivo OFX de extrato bancário. "
                                   "Verifique!";
}

void OfxImportTest::openButtonRefusesABadFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    show();
    openThroughDialog(copied(fixture(), "bom.ofx"));
    QCOMPARE(m_form->rowsModel().rowCount(), 3);
    const QString bad = m_dir->filePath("ruim.ofx");
    {
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const testsupport::FileDialogSeen seen = openThroughDialog(bad);
    QVERIFY(seen.shown && !seen.leftOpen);
    QCOMPARE(m_messages, QStringList{message});
    QCOMPARE(m_form->rowsModel().rowCount(), 3);
    QCOMPARE(cell(0, OfxRowsModel::Hsto), QString("CONTA DE LUZ"));
    QCOMPARE(child<QLabel>("LbNomeArquivo")->text(), QString(" bom.ofx"));
    QCOMPARE(child<QLabel>("LbBanco")->text(), QString("0341"));
    QCOMPARE(child<QLabel>("LabelNR")->text(), QString("Este arquivo OFX contém 3 lançamento(s)."));
    QVERIFY(child<QPushButton>("BtImportar")->isEnabled());
}

// Cancel in the open dialog reads nothing: a screen without a statement stays empty, one with a
// statement keeps it.
void OfxImportTest::cancelledOpenLeavesTheScreenAsItWas_data()
{
    QTest::addColumn<bool>("readBefore");
    QTest::newRow("nothing read yet") << false;
    QTest::newRow("a statement read") << true;
}

void OfxImportTest::cancelledOpenLeavesTheScreenAsItWas()
{
    QFETCH(bool, readBefore);
    show();
    if (readBefore)
        openThroughDialog(copied(fixture(), "bom.ofx"));
    const testsupport::FileDialogSeen seen =
        openThroughDialog(copied(QString(OFX_FIXTURE_DIR) + "/sgml_1252.ofx", "outro.ofx"),
                          testsupport::Then::Cancel);
    QVERIFY(seen.shown);
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(m_form->rowsModel().rowCount(), readBefore ? 3 : 0);
    QCOMPARE(child<QLabel>("LbNomeArquivo")->text(), QString(readBefore ? " bom.ofx" : ""));
    QCOMPARE(
        child<QLabel>("LabelNR")->text(),
        QString(readBefore ? "Este arquivo OFX contém 3 lançamento(s)." : "Nenhum Lançamento."));
    QCOMPARE(child<QPushButton>("BtImportar")->isEnabled(), readBefore);
}

// What the columns dialog showed when it came up.
struct ColumnsSeen
{
    QString data, hsto, valor, debito, credito, id, doc;
    bool fatura = false;
    int previewRows = 0;
};

static ColumnsSeen columnsOf(QWidget *d)
{
    const auto text = [d](const char *name) {
        return d->findChild<QComboBox *>(name)->currentText();
    };
    return {text("ComboData"),
            text("ComboHsto"),
            text("ComboValor"),
            text("ComboDebito"),
            text("ComboCredito"),
            text("ComboId"),
            text("ComboDoc"),
            d->findChild<QCheckBox *>("CheckFatura")->isChecked(),
            d->findChild<QTableView *>("GridPrevia")->model()->rowCount()};
}

// A CSV export is read by its content, whatever its name: the columns dialog comes up with the
// columns guessed from the titles, the user answers it with keys only (Alt+P ticks the card-bill
// sign, Enter is OK), and the rows land in the grid booked like an OFX statement's.
void OfxImportTest::openButtonReadsACsvStatementThroughItsColumns_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("name"); // the copy chosen in the dialog
    QTest::addColumn<bool>("fatura");  // the user ticks "Valores positivos são débitos"
    QTest::addColumn<QString>("valorGuessed");
    QTest::addColumn<QString>("debitoGuessed");
    QTest::addColumn<QString>("counter");
    QTest::addColumn<QString>("hsto"); // of the first row
    QTest::addColumn<int>("dest");     // of the first row
    QTest::addColumn<QString>("periodo");
    QTest::newRow("checking account, Windows-1252, debit and credit")
        << "conta_corrente_1252.csv"
        << "extrato.csv" << false << "(nenhuma)"
        << "4 - Débito (R$)"
        << "Este arquivo CSV contém 7 lançamento(s)."
        << "PIX RECEBIDO - MARIANA F SOUZA" << 13 << " 02/09/2024 a 12/09/2024";
    QTest::newRow("digital account, UTF-8 with BOM, signed amount, upper-case suffix")
        << "conta_digital_utf8_bom.csv"
        << "EXTRATO.CSV" << false << "3 - Valor"
        << "(nenhuma)"
        << "Este arquivo CSV contém 5 lançamento(s). 1 lançamento(s) de valor zero não foram "
           "incluídos."
        << "Transferência recebida pelo Pix - JOÃO P LIMA" << 13 << " 01/10/2024 a 08/10/2024";
    QTest::newRow("card bill, comma and quotes, suffix .txt")
        << "fatura_cartao.csv"
        << "fatura.txt" << true << "3 - valor"
        << "(nenhuma)"
        << "Este arquivo CSV contém 6 lançamento(s)."
        << "SUPERMERCADO BOM PRECO" << 211 << " 03/09/2024 a 20/09/2024";
    QTest::newRow("thousands dots and a balance column")
        << "extrato_com_saldo.csv"
        << "saldo.csv" << false << "4 - Valor R$"
        << "(nenhuma)"
        << "Este arquivo CSV contém 5 lançamento(s). 1 lançamento(s) de valor zero não foram "
           "incluídos."
        << "PAGAMENTO DE SALARIO EMPRESA FICTICIA LTDA" << 13 << " 31/07/2024 a 15/08/2024";
}

void OfxImportTest::openButtonReadsACsvStatementThroughItsColumns()
{
    QFETCH(QString, source);
    QFETCH(QString, name);
    QFETCH(bool, fatura);
    QFETCH(QString, valorGuessed);
    QFETCH(QString, debitoGuessed);
    QFETCH(QString, counter);
    QFETCH(QString, hsto);
    QFETCH(int, dest);
    QFETCH(QString, periodo);
    show();
    ColumnsSeen seen;
    testsupport::whenModal<TFormMapaCSV>([&](TFormMapaCSV *d) {
        // A failed check returns early: the dialog must not stay up for the rest of the run.
        const auto close = qScopeGuard([d] {
            if (d->isVisible())
                d->reject();
        });
        QVERIFY(QTest::qWaitForWindowActive(d));
        // On a real display the focus may come a little after the activation.
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == d);
        seen = columnsOf(d);
        if (fatura) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
            // A mnemonic clicks its button after a short animation.
            QTRY_VERIFY(d->findChild<QCheckBox *>("CheckFatura")->isChecked());
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    const QString path = copied(QString(OFX_FIXTURE_DIR) + "/" + source, name);
    openThroughDialog(path);
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(seen.data, QString("1 - ") + (source.startsWith("fatura") ? "data" : "Data"));
    QCOMPARE(seen.valor, valorGuessed);
    QCOMPARE(seen.debito, debitoGuessed);
    QVERIFY(!seen.fatura);
    QVERIFY(seen.previewRows > 0 && seen.previewRows <= TFormMapaCSV::previewRows);
    QCOMPARE(child<QLabel>("LbNomeArquivo")->text(), " " + name);
    QCOMPARE(child<QLabel>("LabelNR")->text(), counter);
    QCOMPARE(child<QLabel>("LbPeriodo")->text(), periodo);
    QCOMPARE(cell(0, OfxRowsModel::Hsto), hsto);
    QCOMPARE(m_form->rowsModel().rows()[0].row.CtaDeb, dest);
    QVERIFY(child<QPushButton>("BtImportar")->isEnabled());
    QCOMPARE(m_form->focusWidget(), child<QTableView>("DBGridOFX1"));
    QVERIFY(m_dm->tbUser().asString("MapasCSV").startsWith("CSV.13."));
    testsupport::shot(m_form.get(), "TFormOFX-" + name + ".png");
}

// The user's choice of columns comes back for the next file with the same titles on the same
// "Conta Banco", kept in the user's row; another bank account gets the guess again.
void OfxImportTest::csvColumnsAreKeptForTheNextFileOfTheBankAccount()
{
    show();
    const QString path = copied(QString(OFX_FIXTURE_DIR) + "/fatura_cartao.csv", "fatura.csv");
    std::vector<ColumnsSeen> seen;
    const auto answer = [&](bool tick) {
        testsupport::whenModal<TFormMapaCSV>([&seen, tick](TFormMapaCSV *d) {
            const auto close = qScopeGuard([d] {
                if (d->isVisible())
                    d->reject();
            });
            QVERIFY(QTest::qWaitForWindowActive(d));
            // On a real display the focus may come a little after the activation.
            QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == d);
            seen.push_back(columnsOf(d));
            testsupport::shot(d, "TFormMapaCSV.png");
            if (tick) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
                QTRY_VERIFY(d->findChild<QCheckBox *>("CheckFatura")->isChecked());
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
    };
    answer(true);
    openThroughDialog(path);
    QCOMPARE(m_form->rowsModel().rows()[0].row.CtaDeb, 211); // a purchase
    answer(false);
    openThroughDialog(path);
    QCOMPARE(m_form->rowsModel().rows()[0].row.CtaDeb, 211);
    // Another bank account has its own choices.
    data::Table &u = m_dm->tbUser();
    u.edit();
    u.setValue("Cta0OFX", 11);
    u.post();
    answer(false);
    openThroughDialog(path);
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(seen.size(), size_t(3));
    QVERIFY(!seen[0].fatura);
    QVERIFY(seen[1].fatura);
    QCOMPARE(seen[1].valor, QString("3 - valor"));
    QVERIFY(!seen[2].fatura);
    QCOMPARE(m_form->rowsModel().rows()[0].row.CtaDeb, 11); // read as a credit this time
    QCOMPARE(m_dm->db()
                 .scalar("SELECT MapasCSV FROM " + m_dm->tbUser().sqlName() + " WHERE Cod=?",
                         {m_dm->CodUsuario().toInt()})
                 .toString()
                 .count("CSV.13."),
             1);
}

// OK with no date column, then with a file whose fourth line holds no date: each time the
// message and the dialog stays; Escape gives up, and the statement read before stays whole.
void OfxImportTest::csvColumnsDialogRefusesABadChoiceAndABadFile()
{
    show();
    openThroughDialog(copied(fixture(), "bom.ofx"));
    const QString bad = m_dir->filePath("ruim.csv");
    {
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Data;Histórico;Valor\r\n02/09/2024;PADARIA;-12,50\r\n\r\n"
                "31/09/2024;FARMACIA;-30,00\r\n01/10/2024;MERCADO;-99,90\r\n");
    }
    QStringList seenAtOk;
    bool stayed = false;
    testsupport::whenModal<TFormMapaCSV>([&](TFormMapaCSV *d) {
        // A failed check returns early: the dialog must not stay up for the rest of the run.
        const auto close = qScopeGuard([d] {
            if (d->isVisible())
                d->reject();
        });
        QVERIFY(QTest::qWaitForWindowActive(d));
        // On a real display the focus may come a little after the activation.
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == d);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
        QComboBox *data = d->findChild<QComboBox *>("ComboData");
        QCOMPARE(QApplication::focusWidget(), data);
        QTest::keyClick(data, Qt::Key_Home); // "(nenhuma)"
        QTest::keyClick(data, Qt::Key_Return);
        seenAtOk = m_messages;
        QCOMPARE(QApplication::focusWidget(), data);
        QTest::keyClick(data, Qt::Key_Down); // "1 - Data"
        QTest::keyClick(data, Qt::Key_Return);
        stayed = d->isVisible();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    openThroughDialog(bad);
    QCOMPARE(seenAtOk, QStringList{"Indique a coluna da \"Data\"!"});
    QVERIFY(stayed);
    QCOMPARE(m_messages,
             (QStringList{"Indique a coluna da \"Data\"!",
                          "Arquivo CSV recusado na linha 4: data \"31/09/2024\" inválida!\r\n"
                          "A data deve estar na forma DD/MM/AAAA ou AAAA-MM-DD, com ano de 1900 a "
                          "2099.\r\n\r\nNenhum lançamento deste arquivo foi lido. Verifique!"}));
    QCOMPARE(m_form->rowsModel().rowCount(), 3);
    QCOMPARE(cell(0, OfxRowsModel::Hsto), QString("CONTA DE LUZ"));
    QCOMPARE(child<QLabel>("LbNomeArquivo")->text(), QString(" bom.ofx"));
    QCOMPARE(child<QLabel>("LabelNR")->text(), QString("Este arquivo OFX contém 3 lançamento(s)."));
    QCOMPARE(m_dm->tbUser().asString("MapasCSV"), QString());
}

// Once read, a CSV statement's rows import as an OFX statement's do: every row, its accents and
// document number, under one mark.
void OfxImportTest::importsTheRowsOfACsvStatementWithTheMark()
{
    show();
    testsupport::whenModal<TFormMapaCSV>([](TFormMapaCSV *d) { d->BtOkClick(); });
    openThroughDialog(copied(QString(OFX_FIXTURE_DIR) + "/conta_corrente_1252.csv", "cc.csv"));
    const int before = entryCount();
    m_answers = {base::MsgButton::Yes};
    m_form->BtImportarClick();
    QCOMPARE(m_messages, QStringList{"Você tem certeza que deseja importar\r\nesse(s) 7 "
                                     "lançamento(s) do arquivo OFX?"});
    QCOMPARE(m_form->imported(), 7);
    QCOMPARE(entryCount(), before + 7);
    QVERIFY(m_form->mark().startsWith("[OFX"));
    QCOMPARE(m_dm->db()
                 .scalar("SELECT Data || '|' || CtaDeb || '|' || CtaCred || '|' || Hsto || '|' || "
                         "NumDoc FROM " +
                             m_dm->tbFin().sqlName() + " WHERE Obs=? AND Valor=?",
                         {m_form->mark(), 31218})
                 .toString(),
             QString("2024-09-05|211|13|COMPRA CARTÃO SUPERMERCADO PÃO DE AÇÚCA 05/09|[I] 483921"));
}

// After an import the same statement, read again on a new screen, shows every row "Já importado"
// and left out: importing adds nothing until the user ticks a row.
void OfxImportTest::statementReadAgainStartsItsImportedRowsLeftOut()
{
    show();
    m_form->openFile(fixture());
    m_answers = {base::MsgButton::Yes};
    m_form->BtImportarClick();
    QCOMPARE(m_form->imported(), 3);
    const qint64 first = m_dm->tbFin().asInt("Codigo");

    m_form = std::make_unique<TFormOFX>(*m_dm, m_cta.get());
    show();
    m_form->openFile(fixture());
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(cell(row, OfxRowsModel::Situacao), QString("Já importado"));
        QCOMPARE(cell(row, OfxRowsModel::Incluir), QString("Não"));
    }
    QCOMPARE(m_form->rowsModel().index(1, OfxRowsModel::Situacao).data(Qt::ToolTipRole).toString(),
             "Este lançamento do extrato já foi importado: lançamento " +
                 QString("%1").arg(first + 1, 6, 10, QChar('0')) + ".");
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    testsupport::shot(m_form.get(), "TFormOFX-reimport.png");
    const int before = entryCount();
    m_messages.clear();
    m_form->BtImportarClick();
    QCOMPARE(m_messages,
             QStringList{"Nenhum lançamento deste arquivo OFX\r\nfoi escolhido para importar!"});
    QCOMPARE(entryCount(), before);
    QCOMPARE(m_form->imported(), 0);

    // Ticked by the user (space bar on the grid), a row goes in again, after the similar-rows
    // question: it has the date and amount of its own earlier entry.
    QTableView *grid = child<QTableView>("DBGridOFX1");
    grid->setFocus();
    grid->setCurrentIndex(m_form->rowsModel().index(2, OfxRowsModel::Data));
    QTest::keyClick(grid, Qt::Key_Space);
    QCOMPARE(cell(2, OfxRowsModel::Incluir), QString("Sim"));
    m_messages.clear();
    m_answers = {base::MsgButton::Yes, base::MsgButton::Yes};
    m_form->BtImportarClick();
    QCOMPARE(m_messages.size(), 2);
    QVERIFY(m_messages[0].startsWith("Neste arquivo OFX, há 1 lançamento(s) semelhante(s)"));
    QCOMPARE(m_form->imported(), 1);
    QCOMPARE(entryCount(), before + 1);
}

// The statement's balance beside the bank account's in the book on that day with the ticked rows
// added: the difference in red while they disagree, and the closing sentence after the import.
void OfxImportTest::reconciliationFollowsTheTickedRows()
{
    // The sample book's balance of the bank account (13) on the statement's day is cleared by an
    // entry of October, so the statement's rows alone make its balance.
    const QString fin = m_dm->tbFin().sqlName();
    const qint64 sample =
        m_dm->db()
            .scalar("SELECT coalesce(sum(CASE WHEN CtaDeb=13 THEN Valor ELSE 0 END) - "
                    "sum(CASE WHEN CtaCred=13 THEN Valor ELSE 0 END), 0) FROM " +
                    fin + " WHERE Data <= '2007-11-04'")
            .toLongLong();
    if (sample != 0)
        m_dm->db().exec("INSERT INTO " + fin +
                            " (Data, CtaDeb, CtaCred, Valor, Hsto) VALUES ('2007-10-02',?,?,?,'x')",
                        {sample > 0 ? 211 : 13, sample > 0 ? 13 : 111, qAbs(sample)});
    show();
    QCOMPARE(child<QLabel>("LbDataSaldoConta")->text(),
             QString("Conta Banco em __/__/____ com os lançamentos a importar:"));
    QCOMPARE(child<QLabel>("LbDiferenca")->text(), QString());
    m_form->openFile(fixture());
    QLabel *conta = child<QLabel>("LbSaldoConta"), *diferenca = child<QLabel>("LbDiferenca");
    QCOMPARE(child<QLabel>("LbDataSaldoConta")->text(),
             QString("Conta Banco em 04/11/2007 com os lançamentos a importar:"));
    QCOMPARE(conta->text(), QString("R$ 2.307,10 "));
    QCOMPARE(diferenca->text(), QString("R$ 0,00 "));
    QCOMPARE(diferenca->styleSheet(), QString());

    // Leaving out the salary: the account falls short of the statement by it, in red.
    m_form->rowsModel().toggle(1);
    QCOMPARE(conta->text(), QString("R$ -192,90 "));
    QCOMPARE(diferenca->text(), QString("R$ 2.500,00 "));
    QVERIFY(diferenca->styleSheet().contains("#FF0000"));
    // Each text whole, within the screen, once the layout took the new texts.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (QLabel *l : {child<QLabel>("LbDataSaldoConta"), conta, diferenca}) {
        QVERIFY2(l->width() >= l->sizeHint().width(), qPrintable(l->text()));
        QVERIFY(l->mapTo(m_form.get(), QPoint(l->width(), 0)).x() <= m_form->width());
    }
    testsupport::shot(m_form.get(), "TFormOFX-reconciliation.png");

    m_answers = {base::MsgButton::Yes};
    m_form->BtImportarClick();
    QCOMPARE(m_form->imported(), 2);
    QCOMPARE(m_form->agreementText(),
             QString("O saldo da \"Conta Banco\" em 04/11/2007 (R$ -192,90) não confere com o "
                     "saldo do extrato (R$ 2.307,10): diferença de R$ 2.500,00."));
}

void OfxImportTest::typeInCell(int row, int column, const QString &keys)
{
    auto *grid = child<QTableView>("DBGridOFX1");
    grid->setFocus();
    grid->setCurrentIndex(m_form->rowsModel().index(row, column));
    for (QChar c : keys) {
        QWidget *target = QApplication::focusWidget();
        if (c == '\b')
            QTest::keyClick(target, Qt::Key_Backspace);
        else
            QTest::keyClick(target, c.toLatin1());
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The editor commits once it has handled the key.
    QTRY_COMPARE(QApplication::focusWidget(), grid);
}

QStringList OfxImportTest::importedEntries() const
{
    data::Statement st =
        m_dm->db().prepare("SELECT CtaDeb, CtaCred, Hsto FROM " + m_dm->tbFin().sqlName() +
                           " WHERE Obs = ? ORDER BY Codigo");
    st.bindAll({m_form->mark()});
    QStringList out;
    while (st.step())
        out << st.column(0).toString() + " " + st.column(1).toString() + " " +
                   st.column(2).toString();
    return out;
}

// Each row's Dest and Orig are set in the grid by typing a reduced code or with F2 (from the cell
// or from its editor), its Histórico by typing; changing "Conta Despesa" afterwards leaves what
// the user set, and the import books every row with its own accounts and history.
void OfxImportTest::gridRowsTakeTheirOwnAccountsAndHistory()
{
    show();
    m_form->openFile(fixture()); // 0: CONTA DE LUZ (debit), 1: SALARIO (credit), 2: no memo
    auto *grid = child<QTableView>("DBGridOFX1");
    OfxRowsModel &model = m_form->rowsModel();

    typeInCell(0, OfxRowsModel::Dest, "233");
    QCOMPARE(cell(0, OfxRowsModel::Dest), QString("233"));

    QString filter, start;
    testsupport::whenModal<accounts::TFormCtaView>([&](accounts::TFormCtaView *v) {
        filter = v->FiltroCta;
        start = v->CodCtaIni;
        auto *list = v->findChild<QTableView *>("DBGrid1");
        QTest::keyClick(list, Qt::Key_Down); // from 2.01.01 to 2.01.02
        QTest::keyClick(list, Qt::Key_Return);
    });
    grid->setCurrentIndex(model.index(2, OfxRowsModel::Dest));
    QTest::keyClick(grid, Qt::Key_F2);
    QCOMPARE(filter, QString("(CodCta<'1' or CodCta>='2')"));
    QCOMPARE(start, QString("2.01.01"));
    QCOMPARE(cell(2, OfxRowsModel::Dest), QString("212"));
    QCOMPARE(m_dm->tbCta().filter(), QString());
    QTRY_COMPARE(QApplication::focusWidget(), grid); // once the screen is active again

    // F2 inside the cell's editor asks for the look-up too.
    testsupport::whenModal<accounts::TFormCtaView>([&](accounts::TFormCtaView *v) {
        filter = v->FiltroCta;
        auto *list = v->findChild<QTableView *>("DBGrid1");
        QTest::keyClick(list, Qt::Key_Down); // from 1.01.01 to 1.01.02
        QTest::keyClick(list, Qt::Key_Return);
    });
    grid->setFocus();
    grid->setCurrentIndex(model.index(1, OfxRowsModel::Orig));
    QTest::keyClick(grid, Qt::Key_1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QTRY_COMPARE(cell(1, OfxRowsModel::Orig), QString("112"));
    QCOMPARE(filter, QString("(CodCta<'2')"));
    QTRY_COMPARE(QApplication::focusWidget(), grid);

    grid->setCurrentIndex(model.index(1, OfxRowsModel::Hsto));
    QTest::keyClick(grid, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QCOMPARE(editor->accessibleName(), QString("Histórico"));
    editor->selectAll();
    editor->insert("Salário de outubro"); // QTest types only ASCII
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(cell(1, OfxRowsModel::Hsto), QString("Salário de outubro"));

    QLineEdit *despesa = child<QLineEdit>("EditCta2");
    despesa->setFocus();
    despesa->selectAll();
    QTest::keyClicks(despesa, "291");
    child<QLineEdit>("EditCta0")->setFocus();
    QCOMPARE(cell(0, OfxRowsModel::Dest), QString("233"));
    QCOMPARE(cell(2, OfxRowsModel::Dest), QString("212"));
    QCOMPARE(m_messages, QStringList());

    m_answers = {base::MsgButton::Yes};
    m_form->BtImportarClick();
    QCOMPARE(m_form->imported(), 3);
    QCOMPARE(importedEntries(), (QStringList{"233 13 CONTA DE LUZ", "13 112 Salário de outubro",
                                             "212 13 IMPORTADO OFX"}));
}

// A code the entry editor would refuse is refused in the grid with the editor's message, and
// the row keeps its accounts.
void OfxImportTest::gridRefusesWhatTheEntryEditorRefuses_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("message");
    const int dest = OfxRowsModel::Dest, orig = OfxRowsModel::Orig;
    QTest::newRow("income as destination")
        << 0 << dest << "111"
        << "\"Conta Destino\" não pode ser uma conta de Receita (1.xx.xx).\r\n"
           "Digite uma conta de Despesa ou uma conta de Saldo!";
    QTest::newRow("expense as origin")
        << 1 << orig << "221"
        << "\"Conta Origem\" não pode ser uma conta de Despesa (2.xx.xx).\r\n"
           "Digite uma conta de Receita ou uma conta de Saldo!";
    QTest::newRow("expense paid by income")
        << 1 << dest << "221"
        << "A \"Conta Destino\" ou a \"Conta Origem\"\r\nprecisa ser uma conta de Saldo (0.xx.xx).";
    QTest::newRow("unknown code") << 0 << dest << "299"
                                  << "Este código de \"Conta Destino\"\r\né inexistente. Redigite!";
    QTest::newRow("emptied") << 2 << orig << "1\b"
                             << "\"Conta Origem\" deve ser preenchida!";
}

void OfxImportTest::gridRefusesWhatTheEntryEditorRefuses()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, keys);
    QFETCH(QString, message);
    show();
    m_form->openFile(fixture());
    const StagingRow before = m_form->rowsModel().rows()[size_t(row)].row;
    typeInCell(row, column, keys);
    QCOMPARE(m_messages, QStringList{message});
    QCOMPARE(m_form->rowsModel().rows()[size_t(row)].row, before);
    QCOMPARE(m_form->focusWidget(), child<QTableView>("DBGridOFX1"));
}

// Reading a statement into a book with history: a row takes the accounts and the history of the
// most recent earlier entry that matches its description, "Sugestão" shows that entry's date, and
// rows without a match keep the three accounts.
void OfxImportTest::statementLearnsAccountsFromTheBook()
{
    const auto book = [this](const char *data, int deb, int cred, const char *hsto) {
        m_dm->db().exec("INSERT INTO " + m_dm->tbFin().sqlName() +
                            " (Data, CtaDeb, CtaCred, Valor, Hsto) VALUES (?,?,?,?,?)",
                        {data, deb, cred, 9000, QString::fromUtf8(hsto)});
    };
    book("2007-08-14", 235, 13, "Conta de luz Light");
    book("2007-09-14", 233, 13, "Conta de luz Light");
    book("2007-10-02", 213, 13, "Compra cartão"); // names no payee: teaches nothing
    show();
    m_form->openFile(fixture());
    OfxRowsModel &model = m_form->rowsModel();
    QCOMPARE(model.headerData(OfxRowsModel::Sugestao, Qt::Horizontal, Qt::DisplayRole),
             QVariant("Sugestão"));
    QCOMPARE(cell(0, OfxRowsModel::Dest), QString("233"));
    QCOMPARE(cell(0, OfxRowsModel::Orig), QString("13"));
    QCOMPARE(cell(0, OfxRowsModel::Hsto), QString("Conta de luz Light"));
    QCOMPARE(cell(0, OfxRowsModel::Sugestao), QString("14/09/2007"));
    QVERIFY(model.index(0, OfxRowsModel::Sugestao)
                .data(Qt::ToolTipRole)
                .toString()
                .endsWith("No extrato: CONTA DE LUZ"));
    QCOMPARE(cell(2, OfxRowsModel::Dest), QString("211"));
    QCOMPARE(cell(2, OfxRowsModel::Sugestao), QString());
    testsupport::shot(m_form.get(), "TFormOFX-Sugestao.png");
}

QTEST_MAIN(OfxImportTest)
#include "tst_ofx.moc"
