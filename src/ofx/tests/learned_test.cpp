// Accounts learned from the book: the word rule on a table of bank descriptions and histories,
// the sides a learned account takes and the entries it may come from, the screen's three
// accounts changed after learning, and the rate measured on a generated year of a household's
// book against the next month's statement.
#include <ofx/importer.h>
#include <ofx/learned.h>

#include <base/textfold.h>
#include <data/UDM.h>
#include <entries/entryrules.h>

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <testsupport/installation.h>

#include <cstdio>

using namespace ofx;

namespace {

// ---------------------------------------------------------------- the word rule

struct MatchCase
{
    const char *name;
    const char *description; // as the bank writes it
    const char *history;     // as the user booked it
    bool matches;
};

class WordRule : public ::testing::TestWithParam<MatchCase>
{
};

TEST_P(WordRule, DescriptionAgainstHistory)
{
    const MatchCase &c = GetParam();
    EXPECT_EQ(historyMatches(QString::fromUtf8(c.description), QString::fromUtf8(c.history)),
              c.matches)
        << c.description << " / " << c.history;
}

INSTANTIATE_TEST_SUITE_P(
    BankDescriptions, WordRule,
    ::testing::Values(
        // History within the description, the last word cut by the bank's width.
        MatchCase{"cardPurchaseCutAndDated", "COMPRA CARTAO SUPERMERCADO PAO DE ACUCA 10/01",
                  "Compra cartão Supermercado Pão de Açúcar", true},
        MatchCase{"payeeOnlyHistory", "COMPRA CARTAO SUPERMERCADO PAO DE ACUCA 10/01",
                  "Supermercado Pão de Açúcar", true},
        MatchCase{"pixReceivedFullName", "PIX RECEBIDO JOAO CARLOS DA SILVA",
                  "Pix recebido João Carlos da Silva", true},
        MatchCase{"tedWithBankNumbers", "TED 001 0001 JOSE PEREIRA", "TED José Pereira", true},
        MatchCase{"salaryCredit", "CRED SALARIO EMPRESA ALFA LTDA", "Salário Empresa Alfa", true},
        MatchCase{"boletoAbbreviated", "PAG BOLETO UNIMED RIO 000123", "Pagamento Unimed Rio",
                  true},
        // The description within the history: the user wrote what the payment was for.
        MatchCase{"rentToPerson", "PIX ENVIADO MARIA APARECIDA SOUZA 12/03",
                  "Aluguel Maria Aparecida Souza", true},
        MatchCase{"utilityDebit", "DEB AUTOMATICO SABESP 0123456", "Conta de água Sabesp", true},
        MatchCase{"phoneBill", "PAGTO ELETRON COBRANCA CLARO", "Conta celular Claro", true},
        // A clear majority of the history's payee words.
        MatchCase{"fuelWithAddress", "POSTO IPIRANGA AV BRASIL 2034", "Combustível Posto Ipiranga",
                  true},
        MatchCase{"pharmacyWithCity", "DROGA RAIA 1234 SAO PAULO", "Farmácia Droga Raia", true},
        // Descriptions of kind words alone.
        MatchCase{"withdrawal", "SAQUE 24H 123456", "Saque", true},
        MatchCase{"withdrawalBank24h", "SAQUE BANCO24HORAS 05/02 14:32", "Saque caixa eletrônico",
                  true},
        MatchCase{"withdrawalNotAFee", "SAQUE 24H 123456", "Tarifa saque", false},
        MatchCase{"unnamedBoletoNotAPayee", "PAG BOLETO 8419", "Pagamento boleto Unimed", false},
        // Non-matches.
        MatchCase{"sameSurnameOtherPerson", "PIX ENVIADO MARIA SILVA", "Pix João Silva", false},
        MatchCase{"kindOnlyHistory", "COMPRA CARTAO SUPERMERCADO EXTRA", "Compra cartão", false},
        MatchCase{"otherSupermarket", "COMPRA CARTAO SUPERMERCADO EXTRA",
                  "Supermercado Pão de Açúcar", false},
        MatchCase{"sharedWordOnly", "TARIFA PACOTE SERVICOS", "Pacote de viagem", false},
        MatchCase{"cutWordOnlyAtTheEnd", "ACUCA DOCES FINOS", "Açúcar", false},
        MatchCase{"monthNamesAreDates", "PIX ENVIADO ESCOLA JANEIRO", "Escola Fevereiro", true},
        MatchCase{"nothingLeft", "12/01 000123", "12/01 000123", false}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(WordRule, WordsAreFoldedAndSplitByKind)
{
    const TextWords w = wordsOf("PAGTO Boleto – Condomínio Edifício Açaí 03/2026 nº 12");
    EXPECT_EQ(w.kind, (QStringList{"PAGAMENTO", "BOLETO"}));
    EXPECT_EQ(w.payee, (QStringList{"CONDOMINIO", "EDIFICIO", "ACAI"}));
    EXPECT_EQ(w.last, "ACAI");
}

// ---------------------------------------------------------------- sides and sources

class Learn : public ::testing::Test
{
protected:
    void SetUp() override { testsupport::installAndSignIn(m_dm, m_dir.path()); }

    void book(const char *data, int deb, int cred, const char *hsto)
    {
        m_dm.db().exec("INSERT INTO " + m_dm.tbFin().sqlName() +
                           " (Data, CtaDeb, CtaCred, Valor, Hsto) VALUES (?,?,?,?,?)",
                       {data, deb, cred, 1000, QString::fromUtf8(hsto)});
    }
    static ImportRow row(const char *data, bool debit, const char *memo)
    {
        StagingRow s;
        s.Data = QDate::fromString(data, "yyyy-MM-dd");
        s.Valor = base::Money::fromCentavos(5000);
        s.Hsto = memo;
        s.Controle = debit ? "-" : "";
        ImportRow r{s};
        bookRow(r.row, kPrefs);
        return r;
    }
    std::vector<ImportRow> learn(std::vector<ImportRow> rows)
    {
        const BookHistories h(m_dm.db(), m_dm.tbFin().sqlName(), m_dm.tbCta().sqlName(),
                              QDate(2026, 12, 31));
        learnAccounts(h, rows, kPrefs);
        return rows;
    }

    static constexpr Preferences kPrefs{13, 195, 295, false};
    QTemporaryDir m_dir;
    data::TDM m_dm;
};

TEST_F(Learn, TheBankKeepsItsSideAndTheLearnedAccountTakesTheOther)
{
    book("2026-01-05", 221, 14, "Supermercado Pão de Açúcar"); // paid from the other bank
    book("2026-01-06", 13, 111, "Salário Empresa Alfa");
    book("2026-01-07", 11, 13, "Saque");
    const auto rows = learn({row("2026-02-05", true, "COMPRA CARTAO SUPERMERCADO PAO DE ACUCA"),
                             row("2026-02-06", false, "CRED SALARIO EMPRESA ALFA"),
                             row("2026-02-07", true, "SAQUE 24H 998877")});
    EXPECT_EQ(std::pair(rows[0].row.CtaDeb, rows[0].row.CtaCred), std::pair(221, 13));
    EXPECT_EQ(std::pair(rows[1].row.CtaDeb, rows[1].row.CtaCred), std::pair(13, 111));
    EXPECT_EQ(std::pair(rows[2].row.CtaDeb, rows[2].row.CtaCred), std::pair(11, 13));
    EXPECT_TRUE(rows[0].destChosen && !rows[0].origChosen);
    EXPECT_TRUE(rows[1].origChosen && !rows[1].destChosen);
    ASSERT_TRUE(rows[0].suggestion);
    EXPECT_EQ(rows[0].suggestion->data, QDate(2026, 1, 5));
    EXPECT_EQ(rows[0].suggestion->statementText, "COMPRA CARTAO SUPERMERCADO PAO DE ACUCA");
    EXPECT_EQ(rows[0].row.Hsto, "Supermercado Pão de Açúcar"); // the user's own words
}

// One payee booked both ways: each row learns only from an entry of its own shape, so an income
// account never lands on a debit row nor an expense account on a credit row.
TEST_F(Learn, OnlyEntriesOfTheRowsShapeTeach)
{
    book("2025-12-20", 231, 13, "Aluguel Maria Souza");
    book("2026-01-20", 13, 113, "Maria Souza"); // newer, but money in
    const auto rows = learn({row("2026-02-01", true, "PIX ENVIADO MARIA SOUZA"),
                             row("2026-02-01", false, "PIX RECEBIDO MARIA SOUZA")});
    EXPECT_EQ(std::pair(rows[0].row.CtaDeb, rows[0].row.CtaCred), std::pair(231, 13));
    EXPECT_EQ(std::pair(rows[1].row.CtaDeb, rows[1].row.CtaCred), std::pair(13, 113));
}

// The most recent matching entry on or before the row's date teaches, unless its other side is
// the bank itself or an account the chart no longer has; rows without a match keep the three
// accounts and the bank's text.
TEST_F(Learn, TheMostRecentUsableEarlierEntryTeaches)
{
    book("2025-11-01", 222, 13, "Supermercado Pão de Açúcar");
    book("2026-01-05", 221, 13, "Supermercado Pão de Açúcar");
    book("2026-03-01", 295, 13, "Supermercado Pão de Açúcar"); // after the row
    book("2026-01-02", 251, 13, "Farmácia Drogasil");
    book("2026-01-03", 299, 13, "Farmácia Drogasil"); // 299 is not in the chart
    book("2026-01-04", 13, 14, "Farmácia Drogasil");  // from the other bank into this one
    book("2026-01-10", 241, 13, "Posto Ipiranga 01/2026");
    const auto rows = learn({row("2026-02-10", true, "COMPRA CARTAO SUPERMERCADO PAO DE ACUCA"),
                             row("2026-02-10", true, "COMPRA DROGASIL 0042"),
                             row("2026-02-10", true, "POSTO IPIRANGA 10/02"),
                             row("2026-02-10", true, "COMPRA CARTAO LOJA NOVA")});
    EXPECT_EQ(rows[0].row.CtaDeb, 221);
    EXPECT_EQ(rows[0].suggestion->data, QDate(2026, 1, 5));
    EXPECT_EQ(rows[1].row.CtaDeb, 251);
    EXPECT_EQ(rows[2].row.CtaDeb, 241);
    EXPECT_EQ(rows[2].row.Hsto, "POSTO IPIRANGA 10/02"); // a dated history is not carried over
    EXPECT_EQ(rows[3].row.CtaDeb, 295);
    EXPECT_FALSE(rows[3].suggestion);
    EXPECT_FALSE(rows[3].destChosen);
}

// Changing the screen's accounts after learning moves the bank side and the unlearned rows, and
// leaves the learned accounts.
TEST_F(Learn, TheThreeAccountsChangeOnlyWhatWasNotChosen)
{
    book("2026-01-05", 221, 13, "Supermercado Pão de Açúcar");
    auto rows = learn({row("2026-02-05", true, "SUPERMERCADO PAO DE ACUCAR"),
                       row("2026-02-05", true, "LOJA NOVA")});
    const Preferences changed{14, 195, 292, false};
    for (ImportRow &r : rows)
        bookImportRow(r, changed);
    EXPECT_EQ(std::pair(rows[0].row.CtaDeb, rows[0].row.CtaCred), std::pair(221, 14));
    EXPECT_EQ(std::pair(rows[1].row.CtaDeb, rows[1].row.CtaCred), std::pair(292, 14));
}

// ---------------------------------------------------------------- the measured rate

enum class Via { Card, PixOut, PixIn, Boleto, DebAuto, Salary, Saque };

// A recurring payee: how the user books it (one of its wordings each time), how the bank names
// it, its account, and how often it comes in a month.
struct Payee
{
    std::vector<const char *> histories;
    const char *bankName;
    Via via;
    int account;
    int perMonth;
};

const std::vector<Payee> &payees()
{
    static const std::vector<Payee> list = {
        {{"Salário Empresa Alfa Engenharia", "Salário"},
         "ALFA ENGENHARIA LTDA",
         Via::Salary,
         111,
         1},
        {{"Aluguel apartamento - Maria Aparecida Souza"},
         "MARIA APARECIDA SOUZA",
         Via::PixOut,
         231,
         1},
        {{"Condomínio Edifício Bela Vista"}, "COND EDIFICIO BELA VISTA", Via::Boleto, 232, 1},
        {{"Conta de luz Enel", "Energia Enel"}, "ENEL SP", Via::DebAuto, 233, 1},
        {{"Conta de água Sabesp"}, "SABESP", Via::DebAuto, 232, 1},
        {{"Internet Vivo Fibra", "Vivo Fibra internet"}, "VIVO FIBRA", Via::DebAuto, 234, 1},
        {{"Supermercado Pão de Açúcar", "Compras Pão de Açúcar"},
         "SUPERMERCADO PAO DE ACUCAR",
         Via::Card,
         221,
         4},
        {{"Supermercado Extra"}, "SUPERMERCADO EXTRA", Via::Card, 221, 2},
        {{"Atacadão - compras do mês"}, "ATACADAO", Via::Card, 221, 1},
        {{"Combustível Posto Ipiranga", "Gasolina Posto Ipiranga"},
         "POSTO IPIRANGA",
         Via::Card,
         241,
         3},
        {{"Combustível Posto Shell"}, "AUTO POSTO SHELL", Via::Card, 241, 1},
        {{"Farmácia Drogasil"}, "DROGASIL", Via::Card, 251, 2},
        {{"Farmácia Droga Raia", "Remédios Droga Raia"}, "DROGA RAIA", Via::Card, 251, 1},
        {{"Padaria Santa Luzia"}, "PADARIA SANTA LUZIA", Via::Card, 222, 4},
        {{"Faxina - João Batista Silva"}, "JOAO BATISTA SILVA", Via::PixOut, 235, 2},
        {{"Mesada Lucas"}, "LUCAS FERREIRA SOUZA", Via::PixOut, 295, 1},
        {{"Escola Pequeno Príncipe - mensalidade"}, "ESCOLA PEQUENO PRINCIPE", Via::Boleto, 257, 1},
        {{"Unimed Rio", "Plano de saúde Unimed Rio"}, "UNIMED RIO", Via::Boleto, 252, 1},
        {{"Saque"}, "", Via::Saque, 11, 2},
        {{"Renda extra - aulas Ana Beatriz Costa"}, "ANA BEATRIZ COSTA", Via::PixIn, 113, 1},
        {{"Reembolso Carlos Eduardo Lima"}, "CARLOS EDUARDO LIMA", Via::PixIn, 195, 1},
        {{"Cinema Cinemark"}, "CINEMARK", Via::Card, 261, 1},
        {{"Academia Smart Fit"}, "SMARTFIT", Via::Card, 258, 1},
    };
    return list;
}

// How a Brazilian bank writes a transaction: upper case without accents, a kind prefix, the
// text cut at the statement's width, then the day and often a document number.
QString bankDescription(const Payee &p, const QDate &d, QRandomGenerator &rng)
{
    static const char *const prefix[] = {"COMPRA CARTAO ", "PIX ENVIADO ",    "PIX RECEBIDO ",
                                         "PAG BOLETO ",    "DEB AUTOMATICO ", "TED RECEBIDA ",
                                         "SAQUE 24H "};
    QString text = QString(prefix[int(p.via)]) + p.bankName;
    if (p.via == Via::Card && rng.bounded(3) == 0)
        text = QString("COMPRA DEB ") + p.bankName;
    text = base::foldedForSearch(text).left(32).trimmed();
    text += " " + d.toString("dd/MM");
    if (rng.bounded(2) == 0)
        text += " " + QString::number(rng.bounded(100000, 999999));
    return text;
}

bool isDebitVia(Via v)
{
    return v != Via::PixIn && v != Via::Salary;
}

TEST_F(Learn, AYearOfBookingsTeachesTheNextMonthsStatement)
{
    QRandomGenerator rng(2026);
    const int bank = kPrefs.Cta0OFX;
    // The book: twelve months of the recurring payees, booked from the bank, plus one-off
    // entries with histories of their own.
    static const char *const oneOff[] = {
        "Presente aniversário Júlia", "Conserto da geladeira",       "Livros escolares",
        "Jantar de família",          "Doação campanha do agasalho", "Ingresso show"};
    {
        data::Transaction tx(m_dm.db());
        for (int month = 1; month <= 12; ++month) {
            for (const Payee &p : payees()) {
                for (int n = 0; n < p.perMonth; ++n) {
                    const QDate d(2025, month, 1 + int(rng.bounded(28)));
                    const char *h = p.histories[rng.bounded(int(p.histories.size()))];
                    const bool debit = isDebitVia(p.via);
                    book(d.toString("yyyy-MM-dd").toUtf8().constData(), debit ? p.account : bank,
                         debit ? bank : p.account, h);
                }
            }
            for (const char *h : oneOff)
                book(QDate(2025, month, 15).toString("yyyy-MM-dd").toUtf8().constData(), 295, 13,
                     h);
        }
        tx.commit();
    }
    // The thirteenth month's statement, and which payee each row is.
    std::vector<ImportRow> rows;
    std::vector<int> payeeOf;
    for (int i = 0; i < int(payees().size()); ++i) {
        const Payee &p = payees()[size_t(i)];
        for (int n = 0; n < p.perMonth; ++n) {
            const QDate d(2026, 1, 1 + int(rng.bounded(28)));
            StagingRow s;
            s.Data = d;
            s.Valor = base::Money::fromCentavos(rng.bounded(1000, 500000));
            s.Hsto = bankDescription(p, d, rng);
            s.Controle = isDebitVia(p.via) ? "-" : "";
            rows.push_back({s});
            bookRow(rows.back().row, kPrefs);
            payeeOf.push_back(i);
        }
    }
    // Payees the book never saw: they must keep the three accounts or learn a sound one.
    for (const char *memo : {"COMPRA CARTAO LOJAS RENNER 14/01", "PIX ENVIADO PEDRO HENRIQUE",
                             "PIX RECEBIDO FERNANDA OLIVEIRA", "TARIFA PACOTE SERVICOS"}) {
        StagingRow s;
        s.Data = QDate(2026, 1, 14);
        s.Valor = base::Money::fromCentavos(1990);
        s.Hsto = memo;
        s.Controle = QString(memo).contains("RECEBIDO") ? "" : "-";
        rows.push_back({s});
        bookRow(rows.back().row, kPrefs);
        payeeOf.push_back(-1);
    }
    rows = learn(std::move(rows));

    int known = 0, right = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const StagingRow &s = rows[i].row;
        const bool debit = s.Controle == "-";
        // No account of the wrong group: the bank on the side of the sign, and a pair the entry
        // editor accepts.
        EXPECT_EQ(debit ? s.CtaCred : s.CtaDeb, bank) << s.Hsto.toStdString();
        entries::EntryInput in;
        in.ctaDeb = s.CtaDeb;
        in.ctaCred = s.CtaCred;
        in.ctaDebKnown = in.ctaCredKnown = true;
        EXPECT_FALSE(entries::checkEntryAccounts(in)) << s.Hsto.toStdString();
        if (payeeOf[i] < 0)
            continue;
        ++known;
        const int account = payees()[size_t(payeeOf[i])].account;
        if ((debit ? s.CtaDeb : s.CtaCred) == account)
            ++right;
        else
            std::printf("not learned: %s\n", qPrintable(s.Hsto));
    }
    const double rate = 100.0 * right / known;
    std::printf("learned %d of %d rows whose payee was booked before: %.1f %%\n", right, known,
                rate);
    EXPECT_GE(rate, 90.0);
}

} // namespace
