// The asset screens on the first run's installation, driven as a user drives them: the editor's
// refusals with their messages and focus, a save with a pending change and the page's totals,
// the search with characters that are wildcards in SQL, and renumbering a category in use.
#include <assets/UBensCat.h>
#include <assets/UBensCatEdit.h>
#include <assets/UBensEdit.h>
#include <assets/UBensPesq.h>
#include <assets/UBensVlrEdit.h>
#include <assets/assetspage.h>
#include <assets/assetstore.h>

#include <accounts/mnemonicbutton.h>
#include <app/dates.h>
#include <app/mensagem.h>
#include <data/UDM.h>
#include <data/newuserdata.h>

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <app/tests/modaldriver.h>

#include <memory>

using namespace assets;

struct EditorCase
{
    QString descr = "Carro";
    QString cat = "1";
    QString dt = "10/03/2026";
    QString valor = "1000,00";
    QString message;
    QString focus;
};
Q_DECLARE_METATYPE(EditorCase)

class TestAssets : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::unique_ptr<data::TDM> m_dm;
    std::unique_ptr<AssetsPage> m_page;
    PageActions m_actions;
    QStringList m_messages;
    app::MsgButton m_answer = app::MsgButton::Yes;

    void shot(QWidget *w, const QString &name)
    {
        const QString dir = qEnvironmentVariable("QUORVILA_SHOTS");
        if (!dir.isEmpty())
            w->grab().save(dir + "/" + name);
    }
    qint64 count(data::Table *t, const QString &where = "1")
    {
        return m_dm->db()
            .scalar("SELECT count(*) FROM " + t->sqlName() + " WHERE " + where)
            .toLongLong();
    }
    void addAsset(const QString &descr, qint64 cat, qint64 centavos, const QString &obs = {})
    {
        m_dm->db().exec("INSERT INTO " + m_dm->TbBens->sqlName() +
                            " (Codigo, DtAquisicao, VlrAquisicao, Descricao, CodCat, Obs) VALUES "
                            "(?, '2026-01-15', ?, ?, ?, ?)",
                        {nextAssetCode(Register::of(*m_dm)), centavos, descr, cat,
                         obs.isEmpty() ? QVariant() : QVariant(obs)});
        m_dm->TbBens->refresh();
    }
    template <class T> T *child(QWidget *w, const char *name)
    {
        T *c = w->findChild<T *>(name);
        if (!c)
            qFatal("no %s", name);
        return c;
    }

private Q_SLOTS:
    void initTestCase()
    {
        app::setTodayForTests({2026, 12, 10});
        app::setMensagemResponder([this](const QString &text, int) {
            m_messages << text;
            return m_answer;
        });
    }
    void init()
    {
        m_messages.clear();
        m_answer = app::MsgButton::Yes;
        m_page.reset();
        m_dm = std::make_unique<data::TDM>();
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        m_dm->DataModuleCreate(m_dir.path());
        data::installFirstRun(m_dm->db(), {2026, 12, 10});
        m_dm->openSharedTables();
        m_dm->pointUserTables("0001");
        m_dm->OpenUserFiles();
        for (QAction **a :
             {&m_actions.ActionIncluirBem, &m_actions.ActionEditarBem, &m_actions.ActionExcluirBem,
              &m_actions.ActionReplicarBem, &m_actions.ActionLocalizarBem,
              &m_actions.ActionCategorias, &m_actions.ActionOqueeControleDeBens})
            *a = new QAction("x", this);
        m_page = std::make_unique<AssetsPage>(
            *m_dm,
            [] {
                return std::pair{QDate(2026, 12, 1), QDate(2026, 12, 31)};
            },
            m_actions);
        m_page->resize(629, 415);
        m_page->show();
        m_page->signIn();
        m_page->entered();
    }
    void cleanup()
    {
        m_page.reset();
        m_dm.reset();
    }

    void editorRefusals_data()
    {
        QTest::addColumn<EditorCase>("c");
        EditorCase c;
        c.descr = "";
        c.message = "O \"Nome/Descrição do Bem\" deve ser preenchido!";
        c.focus = "EditDescr";
        QTest::newRow("no description") << c;
        c = {};
        c.cat = "";
        c.message = "A \"Categoria\" do Bem deve ser preenchida!";
        c.focus = "EditCat";
        QTest::newRow("no category") << c;
        c = {};
        c.cat = "42"; // typed and saved with the focus still in the field
        c.message = "Este código de \"Categoria\"\r\né inexistente. Redigite!";
        c.focus = "EditCat";
        QTest::newRow("missing category, mend 1") << c;
        c = {};
        c.dt = "";
        c.message = "Você precisa digitar a \"Data de Aquisição\" do Bem!\r\nSe você não lembra a "
                    "data exata, digite uma data aproximada!";
        c.focus = "EditDt";
        QTest::newRow("no date") << c;
        c = {};
        c.dt = "31/02/2026";
        c.message = "Data '31/02/2026' inválida. Verifique!";
        c.focus = "EditDt";
        QTest::newRow("impossible date") << c;
        c = {};
        c.valor = "0";
        c.message = "O \"Valor de Aquisição\" deve ser maior que zero!";
        c.focus = "EditValor";
        QTest::newRow("zero value") << c;
    }
    void editorRefusals()
    {
        QFETCH(EditorCase, c);
        QString focused;
        testsupport::whenModal<TFormBensEdit>([&](TFormBensEdit *e) {
            e->EditDescr->setText(c.descr);
            e->EditCat->setText(c.cat);
            e->EditDt->setText(c.dt);
            e->EditValor->setText(c.valor);
            // The field of the case has the focus, as when the user saves with Alt+G.
            QLineEdit *f = e->findChild<QLineEdit *>(c.focus);
            f->setFocus();
            QTest::qWait(1);
            m_messages.clear();
            e->BtOk->click();
            QTest::qWait(1);
            focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "";
            e->reject();
        });
        m_page->ActionIncluirBemExecute();
        QCOMPARE(m_messages.value(0), c.message);
        QCOMPARE(focused, c.focus);
        QCOMPARE(count(m_dm->TbBens), 0);
    }

    void saleBeforeAcquisitionIsRefusedThenAValidSaveCounts()
    {
        testsupport::whenModal<TFormBensEdit>([&](TFormBensEdit *e) {
            e->EditDescr->setText("Moto");
            e->EditCat->setText("1");
            e->EditDt->setText("10/03/2026");
            e->EditValor->setText("1000,00");
            e->AtualizarValorTotal();
            testsupport::whenModal<TFormBensVlrEdit>([](TFormBensVlrEdit *v) {
                v->Motivo->button(2)->setChecked(true);
                v->EditDt->setText("09/03/2026");
                v->EditValor->setText("1000,00");
                v->findChild<QPushButton *>("BtOk")->click();
            });
            e->BtNovo->click();
            shot(e, "bensedit.png");
            m_messages.clear();
            e->BtOk->click();
            QCOMPARE(m_messages.value(0), "Data de Atualização do Valor do Bem\r\nnão pode ser "
                                          "menor que a Data de Aquisição!");
            QCOMPARE(count(m_dm->TbBensVlr), 0);
            // Dated in the period and worth half: a devaluation.
            testsupport::whenModal<TFormBensVlrEdit>([this](TFormBensVlrEdit *v) {
                v->Motivo->button(1)->setChecked(true);
                v->EditDt->setText("05/12/2026");
                v->EditValor->setText("400,00");
                shot(v, "bensvlredit.png");
                v->findChild<QPushButton *>("BtOk")->click();
            });
            e->DBGrid1->selectRow(0);
            e->BtEditar->click();
            QCOMPARE(e->LabelValorTotal->text(), "600,00");
            e->BtOk->click();
        });
        m_page->ActionIncluirBemExecute();
        QCOMPARE(count(m_dm->TbBens), 1);
        QCOMPARE(count(m_dm->TbBensVlr, "TipoVlr=1 AND Valor=40000"), 1);
        QCOMPARE(m_page->label("LabelSlAntBens")->text(), "1.000,00  ");
        QCOMPARE(m_page->label("LabelSlDecBens")->text(), "-400,00  ");
        QVERIFY(m_page->label("LabelSlDecBens")->styleSheet().contains("#FF0000"));
        QCOMPARE(m_page->label("LabelSlAtuBens")->text(), "600,00 ");
        QCOMPARE(m_page->label("LabelCapSlAntBens")->text(), " Valor dos Bens em (30/11/2026)");
        QCOMPARE(m_page->label("LabelRecCountBens")->text(), "[1]");
        QCOMPARE(m_page->grid()->model()->index(0, 6).data().toString(), "600,00");

        // Deleting asks, and takes the change along.
        m_page->ActionExcluirBemExecute();
        QCOMPARE(count(m_dm->TbBens), 0);
        QCOMPARE(count(m_dm->TbBensVlr), 0);
    }

    // Amounts typed as written in Brazil into both value fields. Before, the "." key always gave
    // the comma and a third digit after it was refused: "2.500" was saved as 2,50.
    void valueTypedWithThousandsSeparators_data()
    {
        QTest::addColumn<bool>("change"); // the value change's field, else the asset's
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("stored");
        QTest::newRow("asset: thousands and decimals") << false << "1.234,56"
                                                       << "1234,56" << qint64(123456);
        QTest::newRow("asset: thousands only") << false << "2.500"
                                               << "2500" << qint64(250000);
        QTest::newRow("asset: keypad decimal") << false << "12.5"
                                               << "12,5" << qint64(1250);
        QTest::newRow("asset: two thousand groups") << false << "1.234.567,89"
                                                    << "1234567,89" << qint64(123456789);
        QTest::newRow("change: thousands only") << true << "2.500"
                                                << "2500" << qint64(250000);
        QTest::newRow("change: thousands and decimals") << true << "1.000,5"
                                                        << "1000,5" << qint64(100050);
    }
    void valueTypedWithThousandsSeparators()
    {
        QFETCH(bool, change);
        QFETCH(QString, keys);
        QFETCH(QString, typed);
        QFETCH(qint64, stored);
        QString inField;
        const auto typeInto = [&](QLineEdit *field) {
            field->setFocus();
            // Entering the field selects its text, so the keys replace it.
            QTRY_COMPARE(field->selectedText(), field->text());
            QTest::keyClicks(field, keys);
            inField = field->text();
        };
        testsupport::whenModal<TFormBensEdit>([&](TFormBensEdit *e) {
            // Active first, or its activation takes the focus back from the value field.
            QVERIFY(QTest::qWaitForWindowActive(e));
            e->EditDescr->setText("Casa");
            e->EditCat->setText("1");
            e->EditDt->setText("10/03/2026");
            e->EditValor->setText("5000000,00");
            if (change) {
                testsupport::whenModal<TFormBensVlrEdit>([&](TFormBensVlrEdit *v) {
                    v->Motivo->button(0)->setChecked(true);
                    v->EditDt->setText("05/12/2026");
                    typeInto(v->EditValor);
                    v->findChild<QPushButton *>("BtOk")->click();
                });
                e->BtNovo->click();
            } else {
                typeInto(e->EditValor);
            }
            e->BtOk->click();
        });
        m_page->ActionIncluirBemExecute();
        QCOMPARE(m_messages, QStringList());
        QCOMPARE(inField, typed);
        const QString where = change ? "Valor=%1" : "VlrAquisicao=%1";
        QCOMPARE(count(change ? m_dm->TbBensVlr : m_dm->TbBens, where.arg(stored)), 1);
    }

    void searchLooksForTypedCharactersLiterally()
    {
        addAsset("TV 42\" sala", 3, 150050);
        addAsset("Ação 100% quitada", 5, 1000);
        addAsset("arquivo_velho", 4, 1000);
        addAsset("arquivo velho 100 quitada", 6, 1000);
        addAsset("Moto", 3, 1000, "comprada com o CARRO");
        m_page->grid()->setFocus();
        shot(m_page.get(), "assetspage.png");
        TFormBensPesq *s = m_page->search();
        QStringList found;
        const auto search = [&](const QString &tx, const QString &vlr, const QString &cat) {
            testsupport::whenModal<TFormBensPesq>([&, tx, vlr, cat](TFormBensPesq *p) {
                p->EditTx->setText(tx);
                p->EditVlr->setText(vlr);
                p->EditCat->setText(cat);
                m_messages.clear();
                p->BtPesq->click();
                found.clear();
                for (const AssetRow &r : p->result())
                    found << r.descricao;
                shot(p, "benspesq.png");
                p->reject();
            });
            s->run();
            return found;
        };
        QCOMPARE(search("42\"", "", ""), QStringList{"TV 42\" sala"});
        QCOMPARE(search("0%", "", ""), QStringList{"Ação 100% quitada"});
        QCOMPARE(search("o_v", "", ""), QStringList{"arquivo_velho"});
        QCOMPARE(search("carro", "", ""), QStringList{"Moto"});
        QCOMPARE(search("", "1500,5", ""), QStringList{"TV 42\" sala"});
        QCOMPARE(search("", "", " 3  5"),
                 (QStringList{"Ação 100% quitada", "Moto", "TV 42\" sala"}));
        // A pasted letter never reaches the value or category fields: their validators drop it
        // (the rules refuse such a text too, should one get through).
        QString vlr, cat;
        testsupport::whenModal<TFormBensPesq>([&](TFormBensPesq *p) {
            p->EditVlr->setText("12a");
            p->EditCat->setText("3 x");
            vlr = p->EditVlr->text();
            cat = p->EditCat->text();
            p->reject();
        });
        s->run();
        QCOMPARE(vlr, "12");
        QCOMPARE(cat, "3 ");
    }

    // A whole date typed over the selected text of the search's dates becomes that date; an
    // impossible one is refused with its message and keeps the focus. Before, the date edit read
    // the keys section by section ("15/11/2026" gave 01/11/2026).
    void searchDatesTakeTypedDates_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date"); // invalid: refused
        QTest::newRow("from, same month") << "EditDtMin"
                                          << "05/12/2026" << QDate(2026, 12, 5);
        QTest::newRow("from, another month") << "EditDtMin"
                                             << "15/11/2026" << QDate(2026, 11, 15);
        QTest::newRow("until, next year") << "EditDtMax"
                                          << "31/01/2027" << QDate(2027, 1, 31);
        QTest::newRow("impossible date") << "EditDtMax"
                                         << "31/02/2026" << QDate();
    }
    void searchDatesTakeTypedDates()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        QDate before, after;
        bool keptFocus = false;
        testsupport::whenModal<TFormBensPesq>([&](TFormBensPesq *p) {
            p->ChkDtMin->setChecked(true);
            p->EditDtMax->setDate(QDate(2026, 12, 18)); // days differ from the typed ones
            auto *edit = p->findChild<QDateEdit *>(field);
            before = edit->date();
            edit->setFocus(Qt::TabFocusReason);
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(edit, typed);
            QTest::keyClick(edit, Qt::Key_Tab);
            QTest::qWait(1);
            keptFocus = QApplication::focusWidget() == edit;
            after = edit->date();
            p->reject();
        });
        m_messages.clear();
        m_page->search()->run();
        if (date.isValid()) {
            QCOMPARE(m_messages, QStringList());
            QCOMPARE(after, date);
        } else {
            QCOMPARE(m_messages, QStringList{"Data '" + typed + "' inválida. Verifique!"});
            QVERIFY(keptFocus);
            QCOMPARE(after, before);
        }
    }

    void renumberingACategoryInUseAsksThenMovesItsAssets()
    {
        addAsset("Casa", 3, 1000);
        addAsset("Terreno", 3, 1000);
        TFormBensCat cat(*m_dm);
        QVERIFY(m_dm->TbBensCat->findKey({3}));
        // No: the editor stays open with the code unsaved; the starting categories end at 10.
        testsupport::whenModal<TFormBensCatEdit>([&](TFormBensCatEdit *e) {
            e->EditCodR->setText("50");
            m_answer = app::MsgButton::No;
            e->BtOk->click();
            QVERIFY(e->isVisible());
            QCOMPARE(m_messages.last(),
                     "Alterações não realizadas!\r\nRevise o código da Categoria!");
            m_answer = app::MsgButton::Yes;
            e->BtOk->click();
        });
        cat.BtEditarClick();
        QCOMPARE(count(m_dm->TbBens, "CodCat=50"), 2);
        QCOMPARE(count(m_dm->TbBensCat, "CodCat=3"), 0);
        QCOMPARE(m_messages.last(), "Alterações realizadas com sucesso!");
        // A code that exists is refused before any question.
        QVERIFY(m_dm->TbBensCat->findKey({50}));
        testsupport::whenModal<TFormBensCatEdit>([&](TFormBensCatEdit *e) {
            e->EditCodR->setText("5");
            m_messages.clear();
            e->BtOk->click();
            QCOMPARE(m_messages.value(0), "Código de Categoria \"05\" já existe!\r\nEscolha outro "
                                          "código para esta Categoria!");
            e->reject();
        });
        cat.BtEditarClick();
        QCOMPARE(count(m_dm->TbBens, "CodCat=50"), 2);
        cat.show();
        shot(&cat, "benscat.png");
    }
};

QTEST_MAIN(TestAssets)
#include "tst_assets.moc"
