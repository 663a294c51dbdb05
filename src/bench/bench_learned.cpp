// Learning a statement's accounts from the book: a generated book of recurring payees (people
// paid by PIX, shops, utilities, salary) booked with the user's wordings and some one-off
// entries, and a 10,000-transaction statement of the next month in the bank's words. Timed: the
// statement read and matched (as the import screen waits for it), and the matching alone.
#include "bench.h"

#include <base/textfold.h>
#include <data/catalogue.h>
#include <data/database.h>
#include <data/newuserdata.h>
#include <ofx/importer.h>
#include <ofx/learned.h>
#include <ofx/reader.h>

#include <QRandomGenerator>
#include <QTemporaryDir>

namespace bench {

namespace {

struct BenchPayee
{
    QString history; // as the user books it
    QString memo;    // as the bank writes it, without date and number
    bool debit;
    int account;
};

// Builds the same 467 payees on every call: 16 shops and services, one salary, and two per name
// for the 15 × 15 first and last names, in that order.
std::vector<BenchPayee> benchPayees()
{
    // The first and last names cross into 225 people, each becoming a sent PIX and a received
    // refund below.
    static const char *const first[] = {"João",    "Maria",  "José",    "Ana",      "Carlos",
                                        "Paulo",   "Lúcia",  "Pedro",   "Fernanda", "Marcos",
                                        "Juliana", "Rafael", "Beatriz", "Tiago",    "Camila"};
    static const char *const last[] = {"Silva",  "Souza",     "Oliveira", "Santos",     "Pereira",
                                       "Costa",  "Rodrigues", "Almeida",  "Nascimento", "Lima",
                                       "Araújo", "Fernandes", "Carvalho", "Gomes",      "Ribeiro"};
    static const struct
    {
        const char *history, *memo;
        int account;
    } shops[] = {{"Supermercado Pão de Açúcar", "COMPRA CARTAO SUPERMERCADO PAO DE ACUCAR", 221},
                 {"Supermercado Extra", "COMPRA CARTAO SUPERMERCADO EXTRA", 221},
                 {"Atacadão compras", "COMPRA DEB ATACADAO", 221},
                 {"Padaria Santa Luzia", "COMPRA CARTAO PADARIA SANTA LUZIA", 222},
                 {"Combustível Posto Ipiranga", "COMPRA CARTAO POSTO IPIRANGA", 241},
                 {"Combustível Posto Shell", "COMPRA CARTAO AUTO POSTO SHELL", 241},
                 {"Farmácia Drogasil", "COMPRA CARTAO DROGASIL", 251},
                 {"Farmácia Droga Raia", "COMPRA CARTAO DROGA RAIA", 251},
                 {"Conta de luz Enel", "DEB AUTOMATICO ENEL SP", 233},
                 {"Conta de água Sabesp", "DEB AUTOMATICO SABESP", 232},
                 {"Internet Vivo Fibra", "DEB AUTOMATICO VIVO FIBRA", 234},
                 {"Condomínio Edifício Bela Vista", "PAG BOLETO COND EDIFICIO BELA VISTA", 232},
                 {"Escola Pequeno Príncipe", "PAG BOLETO ESCOLA PEQUENO PRINCIPE", 257},
                 {"Unimed Rio", "PAG BOLETO UNIMED RIO", 252},
                 {"Cinema Cinemark", "COMPRA CARTAO CINEMARK", 261},
                 {"Saque", "SAQUE 24H", 11}};
    // The shops' memos are plain ASCII bank wordings; their histories keep the user's accents, so
    // they go through fromUtf8.
    std::vector<BenchPayee> out;
    for (const auto &s : shops)
        out.push_back({QString::fromUtf8(s.history), s.memo, true, s.account});
    // The only recurring credit besides the refunds: the user's wording and the bank's share only
    // the employer's name.
    out.push_back({"Salário Empresa Alfa Engenharia", "TED RECEBIDA ALFA ENGENHARIA", false, 111});
    for (const char *f : first) {
        for (const char *l : last) {
            const QString name = QString::fromUtf8(f) + " " + QString::fromUtf8(l);
            // The memo carries the name as base::foldedForSearch gives it, not the accented
            // spelling the history keeps.
            const QString bank = base::foldedForSearch(name);
            // A PIX sent books to 295 and a refund received books to 195, the same accounts the
            // preferences in runOfxLearnBench carry.
            out.push_back({"Pix " + name, "PIX ENVIADO " + bank, true, 295});
            out.push_back({"Reembolso " + name, "PIX RECEBIDO " + bank, false, 195});
        }
    }
    return out;
}

// A book of `entries` entries over `years` years up to `end`: nine in ten are recurring payees,
// the rest one-off entries with histories of their own.
void generateLearningBook(const QString &dir, int entries, int years, const QDate &end,
                          const std::vector<BenchPayee> &payees)
{
    data::Database db;
    db.setDirDados(dir);
    // Lays down the first-run data dated `end` before the entries go in.
    data::installFirstRun(db, end);
    data::AttachGuard fin(db, "Tb0001Fin.DB");
    // A fixed seed, so every run books the same entries; the statement uses its own seed, 11.
    QRandomGenerator rng(7);
    const QDate start = end.addYears(-years);
    const qint64 days = start.daysTo(end);
    // All inserts go in one transaction, committed after the loop.
    data::Transaction tr(db);
    data::Statement st = db.prepare("INSERT INTO " + fin.table() +
                                    " (Data, CtaDeb, CtaCred, Valor, Hsto, Confirmado)"
                                    " VALUES (?, ?, ?, ?, ?, 1)");
    for (int i = 0; i < entries; ++i) {
        // Spreads entries evenly by index. With 1000 entries over 3652 days, entry 500 falls on
        // day 1826. `days` is qint64, so days * i does not overflow.
        const QDate d = start.addDays(days * i / entries);
        // About one in ten entries is a one-off. Its history holds its own index, so no statement
        // memo can learn from it.
        if (rng.bounded(10) == 0) {
            st.bindAll({d, 295, 13, qlonglong(rng.bounded(100, 500000)),
                        QString("Despesa avulsa %1").arg(i)});
        } else {
            const BenchPayee &p = payees[rng.bounded(int(payees.size()))];
            // A debit payee puts its account on the debit side and 13 on the credit side; a credit
            // payee the other way round.
            st.bindAll({d, p.debit ? p.account : 13, p.debit ? 13 : p.account,
                        qlonglong(rng.bounded(100, 500000)), p.history});
        }
        st.step();
        // Resetting lets the one prepared insert be bound again for the next entry.
        st.reset();
    }
    tr.commit();
}

// Builds an SGML statement for January 2027, the month after the book ends. Its payees are drawn
// with seed 11, so it is the same on every run.
QByteArray learningStatement(int transactions, const std::vector<BenchPayee> &payees)
{
    QRandomGenerator rng(11);
    QByteArray b = "OFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:102\r\nCHARSET:1252\r\n\r\n<OFX>\r\n"
                   "<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n<STMTRS>\r\n<BANKACCTFROM>\r\n<BANKID>341\r\n"
                   "<BRANCHID>1234\r\n<ACCTID>5678-9\r\n</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n"
                   "<DTSTART>20270101\r\n<DTEND>20270131\r\n";
    for (int i = 0; i < transactions; ++i) {
        const BenchPayee &p = payees[rng.bounded(int(payees.size()))];
        // Days cycle 1 to 28, so every date is valid in January.
        const int day = 1 + i % 28;
        b += "<STMTTRN>\r\n<TRNTYPE>";
        b += p.debit ? "DEBIT" : "CREDIT";
        // number(100 + day).right(2) zero-pads the day: day 5 gives "105", then "05".
        b += "\r\n<DTPOSTED>202701" + QByteArray::number(100 + day).right(2) + "\r\n<TRNAMT>";
        b += (p.debit ? "-" : "") + QByteArray::number(1 + rng.bounded(5000)) + ".00";
        // The memo is cut to 32 characters before the day and a six-digit number are added.
        // "COMPRA CARTAO SUPERMERCADO PAO DE ACUCAR" becomes "COMPRA CARTAO SUPERMERCADO PAO D
        // 05/01 123456", so the matching cannot rely on the full bank wording.
        b += "\r\n<FITID>" + QByteArray::number(i) + "\r\n<MEMO>" + p.memo.left(32).toLatin1() +
             " " + QByteArray::number(100 + day).right(2) + "/01 " +
             QByteArray::number(rng.bounded(100000, 999999)) + "\r\n</STMTTRN>\r\n";
    }
    b += "</BANKTRANLIST>\r\n</STMTRS>\r\n</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n";
    return b;
}

} // namespace

void runOfxLearnBench(const Options &o)
{
    const std::vector<BenchPayee> payees = benchPayees();
    // With no work dir the system temporary location is used; the directory and the book go when
    // `dir` is destroyed.
    QTemporaryDir dir(o.workDir.isEmpty() ? QString() : o.workDir + "/learn-XXXXXX");
    generateLearningBook(dir.path(), o.entries, o.years, QDate(2026, 12, 31), payees);
    data::Database db;
    db.setDirDados(dir.path());
    // Both the entries and the accounts tables stay attached for the BookHistories built in
    // `learn`.
    data::AttachGuard fin(db, "Tb0001Fin.DB");
    data::AttachGuard cta(db, "Tb0001Cta.DB");
    const int transactions = 10000;
    const QByteArray bytes = learningStatement(transactions, payees);
    const ofx::Preferences prefs{13, 195, 295, false};
    const auto learn = [&](std::vector<ofx::ImportRow> &rows) {
        // Built inside the lambda, so each timed run also pays for reading the book's histories up
        // to the statement's last day.
        const ofx::BookHistories book(db, fin.table(), cta.table(), QDate(2027, 1, 31));
        return ofx::learnAccounts(book, rows, prefs);
    };
    int learned = 0;
    // Each run reads the bytes again and moves the staging rows into import rows. `learned` keeps
    // the last run's count for the report.
    const double readAndLearn = medianMs(o.repetitions, [&] {
        ofx::Statement st = ofx::readStatement(bytes, prefs);
        std::vector<ofx::ImportRow> rows;
        rows.reserve(st.rows.size());
        for (ofx::StagingRow &r : st.rows)
            rows.push_back({std::move(r)});
        learned = learn(rows);
    });
    std::vector<ofx::ImportRow> rows;
    // Read once, outside the timing, for the matching-alone measure.
    for (ofx::StagingRow &r : ofx::readStatement(bytes, prefs).rows)
        rows.push_back({std::move(r)});
    const std::vector<ofx::ImportRow> read = rows;
    const double learnOnly = medianMs(o.repetitions, [&] {
        // learnAccounts takes the rows by non-const reference, so each run starts again from the
        // untouched copy.
        rows = read;
        learn(rows);
    });
    // A separate BookHistories, used only for the entry and history counts in the report.
    const ofx::BookHistories book(db, fin.table(), cta.table(), QDate(2027, 1, 31));
    report(QStringLiteral("ofx: read a statement of %1 transactions and learn their accounts from "
                          "%2 entries (%3 histories; %4 rows learned)")
               .arg(transactions)
               .arg(book.entryCount())
               .arg(book.historyCount())
               .arg(learned),
           readAndLearn, o.repetitions);
    report(QStringLiteral("ofx: the learning alone"), learnOnly, o.repetitions);
}

} // namespace bench
