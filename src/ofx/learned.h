// Accounts learned from the book: a statement row gets the accounts of the most recent earlier
// entry whose history matches the row's description and whose bank side has the row's shape.
// Owns the word rule and the index of the book's histories; the import screen decides what it
// does with a suggestion (importer.h, UOFX.h). No widget.
//
// The word rule. A text (a bank description or an entry's history) is folded
// (base::foldedForSearch: case and accents), split on everything that is not a letter or a
// digit, and these words are dropped: any word holding a digit (dates "10/01", document and card
// numbers, "24H"), words of one or two letters ("DE", "SP"), a few joining words and company
// suffixes ("DOS", "PARA", "LTDA") and month names ("JAN", "MARCO"). What is left splits in two:
//   - kind words, the bank's words for the kind of transaction ("COMPRA", "CARTAO", "PIX",
//     "RECEBIDO", "TED", "PAG", "BOLETO", "DEB", "AUTOMATICO", "SAQUE", ...), each abbreviation
//     read as its full word ("PAGTO" is "PAGAMENTO");
//   - payee words, all the others: who or what was paid.
// A description D matches a history H when
//   a. D has payee words, H has payee words, and one of:
//      1. every payee word of H is a payee word of D (H within D: "Supermercado Pão de Açúcar"
//         in "COMPRA CARTAO SUPERMERCADO PAO DE ACUCA 10/01");
//      2. every payee word of D is a payee word of H (D within H: "DEB AUTOMATICO SABESP" in
//         "Conta de água Sabesp");
//      3. a clear majority: at least two payee words in common, and at least two thirds of H's
//         payee words ("Combustível Posto Ipiranga" and "POSTO IPIRANGA AV BRASIL");
//   b. or D has only kind words: then H has only kind words too and holds all of D's
//      ("SAQUE 24H 1234" and "Saque caixa eletrônico").
// Banks cut descriptions at a fixed width, so D's last word may stand for an H word it begins
// ("ACUCA" for "Açúcar"). A history of kind words alone ("Compra cartão") never matches a
// description that names a payee: it would hand one account to every card purchase.
#pragma once

#include "statement.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace data {
class Database;
}

namespace ofx {

struct ImportRow;

// The words of a text as the rule compares them, folded and in their order.
struct TextWords
{
    QStringList payee;
    QStringList kind;
    QString last; // the last word kept (payee or kind), which may be cut short
};
TextWords wordsOf(const QString &text);

// The rule above, over two texts.
bool historyMatches(const QString &description, const QString &history);
bool wordsMatch(const TextWords &description, const TextWords &history);

// What a row learned: the earlier entry and its accounts and history.
struct Suggestion
{
    qint64 codigo = 0; // the entry it came from
    QDate data;        // its date, shown in the grid's "Sugestão" column
    int ctaDeb = 0;    // its accounts
    int ctaCred = 0;
    QString hsto;          // its history
    QString statementText; // the row's description as the statement gave it
};

// The book's histories, read once per statement and indexed by their words.
class BookHistories
{
public:
    // Reads, newest first, the entries of the entries table `fin` dated on or before `upTo`
    // that have a cash account (reduced code below 100) on at least one side, and the reduced
    // codes of the chart table `cta`, so that no account the chart lost is suggested. Throws
    // base::StorageError when they cannot be read.
    BookHistories(data::Database &db, const QString &fin, const QString &cta, const QDate &upTo);
    ~BookHistories();
    BookHistories(const BookHistories &) = delete;
    BookHistories &operator=(const BookHistories &) = delete;

    // The most recent entry dated on or before `data` (the higher code among one day's) whose
    // history matches `description` and that has the row's shape: for a `debit` row an entry
    // whose origin is a cash account, for a credit one whose destination is. Its other side is
    // the learned account, which is never `bank` itself and is in the chart. Empty when none.
    // Remembers the words of each description and the histories they match, so a statement's
    // recurring payees are matched once (one thread at a time).
    std::optional<Suggestion> suggest(const QString &description, const QDate &data, bool debit,
                                      int bank) const;

    int entryCount() const;   // entries read
    int historyCount() const; // distinct histories among them

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// Gives each row of `rows` what the book suggests for it: the statement's bank account
// (prefs.Cta0OFX) stays on the side the row's sign gives (a credit: Dest; a debit: Orig) and the
// learned account takes the other side, marked as chosen so that changing the screen's three
// accounts leaves it. The row's history becomes the earlier entry's when that history holds no
// digit (a date or number of another month would be wrong here); otherwise the bank's stays.
// Rows without a match are left as they are. Returns the number of rows that learned.
int learnAccounts(const BookHistories &book, std::vector<ImportRow> &rows,
                  const Preferences &prefs);

// Books `row` on the three accounts of `prefs` (bookRow) on every side not chosen for it.
void bookImportRow(ImportRow &row, const Preferences &prefs);

} // namespace ofx
