// Record semantics of the table objects over the real table files.
#include <data/UDM.h>
#include <data/filebatch.h>
#include <data/newuserdata.h>

#include <base/error.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace data;

namespace {

// Each test gets a new TDM rooted in its own temporary directory. User 0001's files are created
// and the auxiliary tables are copied in one batch, then the user's tables are opened.
class TableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An assertion in SetUp ends the test before anything is written when no temporary
        // directory could be made.
        ASSERT_TRUE(m_dir.isValid());
        m_dm = std::make_unique<TDM>();
        m_dm->DataModuleCreate(m_dir.path());
        FileBatch batch(m_dm->db());
        CriarArquivos(batch, "0001");
        CopiarTabelasAuxiliaresQuorvila(batch, "0001");
        // The batch is committed before the tables are pointed at user 0001 and opened, so they
        // open over the files it wrote.
        batch.commit();
        m_dm->pointUserTables("0001");
        m_dm->OpenUserFiles();
    }

    // Posts one entry to tbFin with Valor in centavos. The default empty document number is stored
    // as null, as CharFieldsAreCutTrimmedAndEmptyIsNull shows for char fields.
    void addEntry(const QDate &d, int deb, int cred, qint64 centavos, const QString &hsto,
                  const QString &numDoc = {})
    {
        Table *t = &m_dm->tbFin();
        t->append();
        t->setValue("Data", d);
        t->setValue("CtaDeb", deb);
        t->setValue("CtaCred", cred);
        t->setValue("Valor", centavos);
        t->setValue("Hsto", hsto);
        t->setValue("NumDoc", numDoc);
        t->post();
    }

    // Walks tbFin under its current index and filter, collecting Codigo. The cursor is left at
    // eof.
    QList<qint64> codes()
    {
        QList<qint64> out;
        Table *t = &m_dm->tbFin();
        for (t->first(); !t->eof(); t->next())
            out << t->asInt("Codigo");
        return out;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TDM> m_dm;
};

TEST_F(TableTest, AutoIncFollowsInsertOrderAndIsNeverReused)
{
    // The dates are deliberately out of order, to show that Codigo follows insertion and not Data.
    addEntry(QDate(2026, 3, 1), 11, 111, 100, "A");
    addEntry(QDate(2026, 1, 1), 11, 111, 200, "B");
    addEntry(QDate(2026, 2, 1), 11, 111, 300, "C");
    EXPECT_EQ(codes(), (QList<qint64>{1, 2, 3}));
    // Under the default index, last() reaches Codigo 3, so the removal frees the highest code.
    m_dm->tbFin().last();
    m_dm->tbFin().remove();
    addEntry(QDate(2026, 2, 1), 11, 111, 300, "D");
    // The new row gets 4, not the freed 3: {1,2,3} minus 3 plus D gives {1,2,4}.
    EXPECT_EQ(m_dm->tbFin().asInt("Codigo"), 4);
    EXPECT_EQ(codes(), (QList<qint64>{1, 2, 4}));
}

TEST_F(TableTest, SecondaryIndexesOrderByTheirColumns)
{
    addEntry(QDate(2026, 3, 1), 11, 111, 500, "A", "B-2");
    addEntry(QDate(2026, 1, 1), 11, 111, 500, "B");
    addEntry(QDate(2026, 1, 1), 11, 111, 100, "C", "A-1");
    m_dm->tbFin().setIndexName("IdxData");
    // Under IdxData, B and C (both 1 January, codes 2 and 3) come before A (1 March, code 1).
    EXPECT_EQ(codes(), (QList<qint64>{2, 3, 1}));
    m_dm->tbFin().setIndexName("IdxValor");
    // Under IdxValor, C (100) comes first, then B and A (both 500) in the order 2, 1.
    EXPECT_EQ(codes(), (QList<qint64>{3, 2, 1}));
    // A null document number sorts first.
    m_dm->tbFin().setIndexName("IdxNumDoc");
    EXPECT_EQ(codes(), (QList<qint64>{2, 3, 1}));
    // An unknown index name throws base::StorageError.
    EXPECT_THROW(m_dm->tbFin().setIndexName("IdxNada"), base::StorageError);
}

TEST_F(TableTest, WrittenRowsTakeTheirPlaceInTheCurrentOrder)
{
    // Posts place the row by a search over the index keys; the order must equal a full re-read.
    Table *t = &m_dm->tbFin();
    t->setIndexName("IdxNumDoc");
    // Under IdxNumDoc the expected end order is E (null), D and C (both "C-1", D first), B after
    // its edit to "Z", and finally A's "Ç-9", which sorts after "Z".
    addEntry(QDate(2026, 3, 1), 11, 111, 100, "A", "Ç-9");
    addEntry(QDate(2026, 1, 1), 11, 111, 100, "B");
    addEntry(QDate(2026, 2, 1), 11, 111, 100, "C", "C-1");
    addEntry(QDate(2026, 1, 1), 11, 111, 100, "D", "C-1");
    addEntry(QDate(2025, 1, 1), 11, 111, 100, "E");
    // The cursor moves to B, which is then edited in place, so the post must move an existing row.
    ASSERT_TRUE(t->locate("Hsto", "B"));
    t->edit();
    t->setValue("NumDoc", "Z");
    t->post();
    // After the post the cursor is still on B, now at its new place in the order.
    EXPECT_EQ(t->asString("Hsto"), "B");
    const QList<qint64> placed = codes();
    // refresh re-reads the table, so the order placed by the post must match a full read.
    t->refresh();
    EXPECT_EQ(codes(), placed);
    EXPECT_EQ(placed, (QList<qint64>{5, 4, 3, 2, 1}));
}

TEST_F(TableTest, FindKeyNearestAndLocate)
{
    Table *cta = &m_dm->tbCta();
    // findKey is an exact match on CodCta over the copied accounts; a missing key returns false.
    EXPECT_TRUE(cta->findKey({"2.04.01"}));
    EXPECT_EQ(cta->asString("Descricao"), "Aluguel");
    EXPECT_FALSE(cta->findKey({"2.04.99"}));
    // With no exact key, findNearest lands on the next key, "2.05".
    cta->findNearest({"2.04.99"});
    EXPECT_EQ(cta->asString("CodCta"), "2.05");
    cta->findNearest({"9"});
    // A key past all others leaves the cursor on the last record; recNo counts from 1.
    EXPECT_EQ(cta->recNo(), cta->recordCount());
    // Unicode-aware case folding: "condomínio" matches "Condomínio e Agua".
    EXPECT_TRUE(cta->locate("Descricao", "CONDOMÍNIO", {true, true}));
    EXPECT_EQ(cta->asInt("CodRed"), 232);
    // Without case and accents, as a prefix or the whole text; the accents typed count no more
    // than the ones stored.
    for (const char *typed : {"condominio", "CONDOMINIO E", "Condominio e Água"}) {
        cta->first();
        EXPECT_TRUE(cta->locate("Descricao", typed, {true, true})) << typed;
        EXPECT_EQ(cta->asInt("CodRed"), 232) << typed;
    }
    cta->first();
    EXPECT_TRUE(cta->locate("Descricao", "CONDOMÍNIO E ÁGUA", {true, false}));
    EXPECT_EQ(cta->asInt("CodRed"), 232);
    EXPECT_FALSE(cta->locate("Descricao", "condominio", {true, false}));
    EXPECT_FALSE(cta->locate("Descricao", "condomínio", {false, true}));
    // "%" and "_" are not taken as wildcards: neither finds a row.
    EXPECT_FALSE(cta->locate("Descricao", "%", {true, true}));
    EXPECT_FALSE(cta->locate("Descricao", "_", {true, true}));
    // locate also works on an integer column.
    EXPECT_TRUE(cta->locate("CodRed", 241));
    EXPECT_EQ(cta->asString("CodCta"), "2.05.01");
    EXPECT_FALSE(cta->locate("CodRed", 999));
}

TEST_F(TableTest, RequiredFieldKeepsTheRecordInInsertState)
{
    Table *t = &m_dm->tbFin();
    t->append();
    t->setValue("Data", QDate(2026, 1, 5));
    t->setValue("CtaDeb", 11);
    t->setValue("CtaCred", 111);
    t->setValue("Valor", 100);
    // A text of only blanks counts as empty for a required field.
    t->setValue("Hsto", "   ");
    try {
        t->post();
        FAIL() << "post accepted an empty history";
    } catch (const base::StorageError &e) {
        EXPECT_EQ(e.text(), "Campo 'Hsto' deve ser preenchido");
    }
    // The failed post leaves the record in Insert with its values, so fixing Hsto and posting
    // again stores exactly one row.
    EXPECT_EQ(t->state(), Table::State::Insert);
    t->setValue("Hsto", "Agora sim");
    t->post();
    EXPECT_EQ(t->recordCount(), 1);
}

// Whatever path writes it, no money field of the books stores more than the largest amount.
TEST_F(TableTest, MoneyFieldsOverTheLargestAmountAreRefusedOnPost)
{
    // %1 is filled with the field name through message.arg.
    const QString message = "Campo '%1' com valor acima do máximo permitido.\r\nO maior valor "
                            "aceito para um lançamento é 999.999.999,99.";
    struct Case
    {
        Table *table;
        const char *field;
    };
    for (const Case &c :
         {Case{&m_dm->tbFin(), "Valor"}, Case{&m_dm->tbOrc(), "ValorOrcado"},
          Case{&m_dm->tbBens(), "VlrAquisicao"}, Case{&m_dm->tbBensVlr(), "Valor"}}) {
        SCOPED_TRACE(c.field);
        Table *t = c.table;
        // Tables that SetUp left closed are opened here.
        if (!t->isActive())
            t->open();
        const int before = t->recordCount();
        t->append();
        // Each table gets the other fields its post needs; tbBensVlr is given only the money
        // field.
        if (t == &m_dm->tbFin()) {
            t->setValue("Data", QDate(2026, 1, 5));
            t->setValue("CtaDeb", 11);
            t->setValue("CtaCred", 111);
            t->setValue("Hsto", "Grande");
        } else if (t == &m_dm->tbOrc()) {
            t->setValue("Data", QDate(2026, 1, 1));
            t->setValue("CodRed", 201);
        } else if (t == &m_dm->tbBens()) {
            t->setValue("Codigo", 77);
        }
        // Three values are refused: one above the maximum, one below its negative, and one far
        // larger. After each refusal the record stays in Insert.
        for (const qint64 over : {base::kMaxAmountCentavos + 1, -base::kMaxAmountCentavos - 1,
                                  Q_INT64_C(99999999999999999)}) {
            t->setValue(c.field, qlonglong(over));
            try {
                t->post();
                ADD_FAILURE() << "post stored " << over;
            } catch (const base::StorageError &e) {
                EXPECT_EQ(e.text(), message.arg(c.field));
            }
            EXPECT_EQ(t->state(), Table::State::Insert);
        }
        // Exactly minus the maximum is stored, so the bound includes its own value.
        t->setValue(c.field, qlonglong(-base::kMaxAmountCentavos));
        t->post();
        EXPECT_EQ(t->asMoney(c.field).centavos(), -base::kMaxAmountCentavos);
        // The edit path refuses the same overflow and keeps Edit. cancel drops the edit, and the
        // count stays one above before for the row posted at minus the maximum.
        t->edit();
        t->setValue(c.field, qlonglong(base::kMaxAmountCentavos + 1));
        EXPECT_THROW(t->post(), base::StorageError);
        EXPECT_EQ(t->state(), Table::State::Edit);
        t->cancel();
        EXPECT_EQ(t->recordCount(), before + 1);
    }
}

TEST_F(TableTest, DuplicateKeyIsRefusedAndEditingGoesOn)
{
    Table *cta = &m_dm->tbCta();
    const int before = cta->recordCount();
    cta->append();
    // "2.04.01" already exists, as FindKeyNearestAndLocate finds it.
    cta->setValue("CodCta", "2.04.01");
    cta->setValue("Descricao", "Outra");
    EXPECT_THROW(cta->post(), base::StorageError);
    EXPECT_EQ(cta->state(), Table::State::Insert);
    cta->cancel();
    EXPECT_EQ(cta->recordCount(), before);
}

TEST_F(TableTest, CharFieldsAreCutTrimmedAndEmptyIsNull)
{
    Table *h = &m_dm->tbHsto();
    h->append();
    h->setValue("Codigo", 500);
    // 90 characters plus blanks are cut to 80, and empty Tipo is stored as null.
    h->setValue("Descricao", QString(90, 'x') + "   ");
    h->setValue("Tipo", "");
    h->post();
    ASSERT_TRUE(h->findKey({500}));
    EXPECT_EQ(h->asString("Descricao"), QString(80, 'x'));
    EXPECT_TRUE(h->isNull("Tipo"));
    h->edit();
    // On edit too, trailing blanks are trimmed.
    h->setValue("Descricao", "fim com brancos   ");
    h->post();
    EXPECT_EQ(h->asString("Descricao"), "fim com brancos");
}

TEST_F(TableTest, LookupFieldsOfEntries)
{
    // Account 241 is the debit account and 13 the credit account; account 77 has no matching
    // record.
    addEntry(QDate(2026, 1, 5), 241, 13, 5000, "GASOLINA");
    addEntry(QDate(2026, 1, 6), 77, 13, 5000, "SEM CONTA");
    Table *t = &m_dm->tbFin();
    t->first();
    // ContaDestino shows the debit account and ContaOrigem the credit account, each as "code -
    // description".
    EXPECT_EQ(t->asString("ContaDestino"), "2.05.01 - Combustível e Oleo");
    EXPECT_EQ(t->asString("ContaOrigem"), "0.01.03 - Conta Corrente Banco 1");
    t->next();
    EXPECT_EQ(t->asString("ExtCtaDeb"), "");
    // With no matching account, both parts are empty around the separator.
    EXPECT_EQ(t->asString("ContaDestino"), " - ");
    // Renaming an account shows at once beside the entries.
    ASSERT_TRUE(m_dm->tbCta().findKey({"0.01.03"}));
    m_dm->tbCta().edit();
    m_dm->tbCta().setValue("Descricao", "Banco Novo");
    m_dm->tbCta().post();
    // Moving with first() is enough to show the renamed account; tbFin is not refreshed.
    t->first();
    EXPECT_EQ(t->asString("ContaOrigem"), "0.01.03 - Banco Novo");
}

TEST_F(TableTest, FilterLimitsRowsAndRefreshKeepsTheCurrentRow)
{
    for (int i = 1; i <= 5; ++i)
        addEntry(QDate(2026, i, 1), 11, 111, i * 100, QString("E%1").arg(i));
    Table *t = &m_dm->tbFin();
    // The parameters bind to the ? placeholders in order. The range 1 February to 30 April keeps
    // entries 2, 3 and 4.
    t->setFilter("Data >= ? AND Data <= ?", {QDate(2026, 2, 1), QDate(2026, 4, 30)});
    EXPECT_EQ(t->recordCount(), 3);
    t->next();
    EXPECT_EQ(t->asInt("Codigo"), 3);
    t->refresh();
    // refresh keeps Codigo 3 current, at position 2 of the filtered rows.
    EXPECT_EQ(t->asInt("Codigo"), 3);
    EXPECT_EQ(t->recNo(), 2);
    // An empty filter gives back all five rows.
    t->setFilter({});
    EXPECT_EQ(t->recordCount(), 5);
}

TEST(Catalogue, UserFileNamesAndWorkTableNames)
{
    using namespace catalogue;
    // The user code is padded to four digits: 12 becomes "0012", while 12345 is kept whole.
    EXPECT_EQ(userFileName(codUsuario(12), "Fin"), "Tb0012Fin.DB");
    EXPECT_EQ(userFileName(codUsuario(12345), "Fin"), "Tb12345Fin.DB");
    // The name is "xTMP", then "00", then yyMMddhhmmss, then milliseconds in three digits: 26 12
    // 10 09 05 07 and 042.
    EXPECT_EQ(tempTableName("00", QDateTime(QDate(2026, 12, 10), QTime(9, 5, 7, 42))),
              "xTMP00261210090507042");
}

TEST(Catalogue, WorkTablesAreTemporaryTablesOfTheConnection)
{
    Database db;
    TableDef def{
        "Grid",
        {{"Codigo", FieldType::AutoInc, 0, false, {}}, {"Pgto", FieldType::Real, 0, false, {}}},
        {"Codigo"},
        {}};
    const QString name = "xTMP00261210090507042";
    // The true argument makes ddl emit the statements for the named table, which the test's name
    // describes as a temporary table of the connection.
    for (const QString &s : def.ddl({}, name, true))
        db.exec(s);
    Table t(db, "TbMatFinGrid", def);
    // setTempName points the Table at the table just created instead of its own name.
    t.setTempName(name);
    t.open();
    t.append();
    t.setValue("Pgto", 1.0 / 3.0);
    t.post();
    // A Real field gives back the double exactly, and AutoInc starts at 1.
    EXPECT_DOUBLE_EQ(t.value("Pgto").toDouble(), 1.0 / 3.0);
    EXPECT_EQ(t.asInt("Codigo"), 1);
}

} // namespace

// A file written before a column joined its table's layout (TbUser before Pastas, from an older
// installation or restored from an older backup) opens with its rows, gains the column empty,
// and keeps what is then written to it.
TEST(OlderFile, GainsTheMissingColumnEmptyAndKeepsItsRows)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Database db;
    db.setDirDados(dir.path());
    {
        TableDef older = catalogue::tbUser();
        // This is the current TbUser layout without its Pastas column.
        older.fields.erase(older.fields.begin() + older.indexOf("Pastas"));
        // The guard's scope ends before the Table opens the file.
        AttachGuard file(db, "TbUser.DB", true);
        for (const QString &sql : older.ddl(file.alias(), kInnerTable))
            db.exec(sql);
        // The row is written by a statement straight into the attached table.
        db.exec("INSERT INTO " + file.table() + " (Cod, Nome, Admin) VALUES (1, 'Ana', 1)");
    }
    Table user(db, "TbUser", catalogue::tbUser());
    user.setFileName("TbUser.DB");
    // Opening must succeed over a file whose table lacks Pastas.
    ASSERT_NO_THROW(user.open());
    ASSERT_EQ(user.recordCount(), 1);
    EXPECT_EQ(user.asString("Nome"), QString("Ana"));
    EXPECT_TRUE(user.asBool("Admin"));
    // The column that was added reads as null for the row written before it existed.
    EXPECT_TRUE(user.isNull("Pastas"));
    user.edit();
    user.setValue("Pastas", "CSV=/home/ana/planilhas");
    user.post();
    user.close();
    // Closing and reopening shows that the value reached the file.
    user.open();
    EXPECT_EQ(user.asString("Pastas"), QString("CSV=/home/ana/planilhas"));
}
