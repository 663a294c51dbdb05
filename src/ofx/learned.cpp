#include "learned.h"

#include "importer.h"

#include <base/textfold.h>
#include <data/database.h>

#include <QHash>
#include <QSet>

#include <algorithm>

namespace ofx {

namespace {

// Joining words and company suffixes of three letters or more, and month names: they say
// nothing about who was paid.
const QSet<QString> &dropped()
{
    static const QSet<QString> words = {
        "DAS",  "DOS",   "COM",   "POR",    "PARA",     "PELO",    "PELA",      "LTDA",    "EIRELI",
        "EPP",  "CIA",   "JAN",   "FEV",    "MAR",      "ABR",     "MAI",       "JUN",     "JUL",
        "AGO",  "SET",   "OUT",   "NOV",    "DEZ",      "JANEIRO", "FEVEREIRO", "MARCO",   "ABRIL",
        "MAIO", "JUNHO", "JULHO", "AGOSTO", "SETEMBRO", "OUTUBRO", "NOVEMBRO",  "DEZEMBRO"};
    return words;
}

// The bank's words for the kind of transaction, each spelling read as one word.
const QHash<QString, QString> &kindWords()
{
    static const QHash<QString, QString> words = {
        {"COMPRA", "COMPRA"},
        {"COMPRAS", "COMPRA"},
        {"CARTAO", "CARTAO"},
        {"DEBITO", "DEBITO"},
        {"DEB", "DEBITO"},
        {"CREDITO", "CREDITO"},
        {"CRED", "CREDITO"},
        {"PIX", "PIX"},
        {"RECEBIDO", "RECEBIDO"},
        {"RECEBIDA", "RECEBIDO"},
        {"RECEB", "RECEBIDO"},
        {"REC", "RECEBIDO"},
        {"ENVIADO", "ENVIADO"},
        {"ENVIADA", "ENVIADO"},
        {"ENV", "ENVIADO"},
        {"TRANSFERENCIA", "TRANSFERENCIA"},
        {"TRANSF", "TRANSFERENCIA"},
        {"TED", "TED"},
        {"DOC", "DOC"},
        {"PAGAMENTO", "PAGAMENTO"},
        {"PAGAMENTOS", "PAGAMENTO"},
        {"PAG", "PAGAMENTO"},
        {"PAGTO", "PAGAMENTO"},
        {"PGTO", "PAGAMENTO"},
        {"BOLETO", "BOLETO"},
        {"BOLETOS", "BOLETO"},
        {"AUTOMATICO", "AUTOMATICO"},
        {"AUT", "AUTOMATICO"},
        {"SAQUE", "SAQUE"},
        {"SAQ", "SAQUE"},
        {"CAIXA", "CAIXA"},
        {"ELETRONICO", "ELETRONICO"},
        {"ATM", "CAIXA"},
        {"DEPOSITO", "DEPOSITO"},
        {"DEP", "DEPOSITO"},
        {"VISA", "VISA"},
        {"ELO", "ELO"},
        {"MASTERCARD", "MASTERCARD"},
        {"MASTER", "MASTERCARD"},
        {"MAESTRO", "MAESTRO"},
        {"ELECTRON", "ELECTRON"},
        {"ELETRON", "ELECTRON"},
        {"COBRANCA", "COBRANCA"},
        {"NACIONAL", "NACIONAL"},
        {"INTERNACIONAL", "INTERNACIONAL"},
        {"INT", "INTERNACIONAL"},
        {"INTERNET", "INTERNET"},
        {"ONLINE", "INTERNET"},
        {"QRCODE", "QRCODE"},
        {"CONTA", "CONTA"},
    };
    return words;
}

// `d` is D's word at `i`; `cut` when it is D's last word, which the bank may have cut short.
bool sameWord(const QString &dWord, bool cut, const QString &hWord)
{
    return dWord == hWord || (cut && hWord.size() > dWord.size() && hWord.startsWith(dWord));
}

// How many of `words` have a partner in `others` under sameWord. `wordsFromD` tells which side
// is the description, whose last word may be cut.
int common(const QStringList &words, const QStringList &others, const QString &last,
           bool wordsFromD)
{
    int n = 0;
    for (const QString &w : words) {
        const bool found = std::any_of(others.begin(), others.end(), [&](const QString &o) {
            return wordsFromD ? sameWord(w, w == last, o) : sameWord(o, o == last, w);
        });
        n += found ? 1 : 0;
    }
    return n;
}

} // namespace

TextWords wordsOf(const QString &text)
{
    TextWords t;
    const QString folded = base::foldedForSearch(text);
    qsizetype start = -1;
    const auto take = [&](qsizetype end) {
        if (start < 0)
            return;
        const QStringView view = QStringView(folded).mid(start, end - start);
        start = -1;
        if (view.size() < 3 ||
            std::any_of(view.begin(), view.end(), [](QChar c) { return c.isDigit(); }))
            return;
        const QString word = view.toString();
        if (dropped().contains(word))
            return;
        const auto kind = kindWords().constFind(word);
        if (kind != kindWords().constEnd()) {
            if (!t.kind.contains(*kind))
                t.kind << *kind;
            t.last = *kind;
        } else {
            if (!t.payee.contains(word))
                t.payee << word;
            t.last = word;
        }
    };
    for (qsizetype i = 0; i < folded.size(); ++i) {
        if (folded[i].isLetterOrNumber()) {
            if (start < 0)
                start = i;
        } else {
            take(i);
        }
    }
    take(folded.size());
    return t;
}

bool wordsMatch(const TextWords &d, const TextWords &h)
{
    if (d.payee.isEmpty()) {
        return h.payee.isEmpty() && !d.kind.isEmpty() &&
               std::all_of(d.kind.begin(), d.kind.end(),
                           [&](const QString &k) { return h.kind.contains(k); });
    }
    if (h.payee.isEmpty())
        return false;
    const int hInD = common(h.payee, d.payee, d.last, false);
    if (hInD == h.payee.size())
        return true;
    if (common(d.payee, h.payee, d.last, true) == d.payee.size())
        return true;
    return hInD >= 2 && 3 * hInD >= 2 * h.payee.size();
}

bool historyMatches(const QString &description, const QString &history)
{
    return wordsMatch(wordsOf(description), wordsOf(history));
}

// ---------------------------------------------------------------- the book's histories

namespace {

struct BookEntry
{
    int day; // dayKey() of its date
    qint64 codigo;
    int ctaDeb, ctaCred;
};

// One distinct history text and the entries that carry it, newest first, by shape: money out
// of a cash account (what a debit row learns from) and money into one (a credit row). A move
// between two cash accounts is in both.
struct History
{
    QString text;
    TextWords words;
    std::vector<BookEntry> out, in;
    const std::vector<BookEntry> &shaped(bool debit) const { return debit ? out : in; }
};

// A date as one increasing number, read straight from the stored "yyyy-MM-dd" bytes (a hundred
// thousand are read) and turned back into the date only for the suggestion.
int dayKey(int y, int m, int d)
{
    return (y * 16 + m) * 32 + d;
}
int dayKey(const QDate &date)
{
    return dayKey(date.year(), date.month(), date.day());
}
int dayKey(QByteArrayView iso)
{
    if (iso.size() < 10)
        return 0;
    const auto num = [&](int from, int n) {
        int v = 0;
        for (int i = from; i < from + n; ++i)
            v = v * 10 + (iso[i] - '0');
        return v;
    };
    return dayKey(num(0, 4), num(5, 2), num(8, 2));
}
QDate dateOf(int key)
{
    return QDate(key / 512, key / 32 % 16, key % 32);
}

bool isCash(int codRed)
{
    return codRed > 0 && codRed < 100;
}

} // namespace

struct BookHistories::Private
{
    std::vector<History> histories;
    QHash<QString, std::vector<int>> byPayee;    // payee word -> histories holding it
    QHash<QString, std::vector<int>> byKindOnly; // kind word -> histories of kind words only
    QStringList vocabulary;                      // the payee words, sorted, for cut words
    QSet<int> accounts;                          // reduced codes of the chart
    int entryCount = 0;
    // The histories each description's words match, whatever the row's date and sign: a
    // statement repeats its payees, and only the dates and numbers (dropped words) differ.
    mutable QHash<QString, std::vector<int>> matchedByWords;
    // The words of each description seen, by the description without its words that hold a
    // digit: the same payee on another day or with another document number.
    mutable QHash<QString, TextWords> descriptionWords;

    void read(data::Database &db, const QString &fin, const QDate &upTo);
    void index();
    std::vector<int> candidates(const TextWords &d) const;
    const std::vector<int> &matched(const TextWords &d) const;
    const TextWords &wordsOfDescription(const QString &description) const;
    const BookEntry *newest(const History &h, int day, bool debit, int bank) const;
};

// One pass over the table in its stored order (a "+Data" keeps SQLite off the date index, which
// would cost a look-up per row for the history); dates and texts are read as bytes, and each
// distinct history is converted once. Each list is then put newest first.
void BookHistories::Private::read(data::Database &db, const QString &fin, const QDate &upTo)
{
    QHash<QByteArray, int> byText;
    data::Statement st = db.prepare(
        "SELECT Codigo, Data, CtaDeb, CtaCred, Hsto"
        " FROM " +
        fin + " WHERE +Data <= ? AND Hsto IS NOT NULL AND (CtaDeb < 100 OR CtaCred < 100)");
    st.bindAll({upTo.toString("yyyy-MM-dd")});
    while (st.step()) {
        const QByteArrayView text = st.columnUtf8(4);
        auto it = byText.constFind(QByteArray::fromRawData(text.data(), text.size()));
        if (it == byText.constEnd()) {
            it = byText.insert(text.toByteArray(), int(histories.size()));
            histories.push_back({QString::fromUtf8(text), {}, {}, {}});
        }
        const BookEntry e{dayKey(st.columnUtf8(1)), st.columnInt64(0), int(st.columnInt64(2)),
                          int(st.columnInt64(3))};
        History &h = histories[size_t(*it)];
        if (isCash(e.ctaCred))
            h.out.push_back(e);
        if (isCash(e.ctaDeb))
            h.in.push_back(e);
        ++entryCount;
    }
    const auto newestFirst = [](const BookEntry &a, const BookEntry &b) {
        return a.day != b.day ? a.day > b.day : a.codigo > b.codigo;
    };
    for (History &h : histories) {
        std::sort(h.out.begin(), h.out.end(), newestFirst);
        std::sort(h.in.begin(), h.in.end(), newestFirst);
    }
}

void BookHistories::Private::index()
{
    QSet<QString> vocab;
    for (int i = 0; i < int(histories.size()); ++i) {
        History &h = histories[size_t(i)];
        h.words = wordsOf(h.text);
        for (const QString &w : h.words.payee) {
            byPayee[w].push_back(i);
            vocab.insert(w);
        }
        if (h.words.payee.isEmpty())
            for (const QString &k : h.words.kind)
                byKindOnly[k].push_back(i);
    }
    vocabulary = QStringList(vocab.begin(), vocab.end());
    vocabulary.sort();
}

// Every history that shares a word with `d` as the rule needs: a payee word (or one its cut
// last word begins), or for a description of kind words alone, its first kind word.
std::vector<int> BookHistories::Private::candidates(const TextWords &d) const
{
    std::vector<int> out;
    const auto add = [&](const QString &w, const QHash<QString, std::vector<int>> &from) {
        const auto it = from.constFind(w);
        if (it != from.constEnd())
            out.insert(out.end(), it->begin(), it->end());
    };
    if (d.payee.isEmpty()) {
        if (!d.kind.isEmpty())
            add(d.kind.front(), byKindOnly);
    } else {
        for (const QString &w : d.payee)
            add(w, byPayee);
        if (d.payee.contains(d.last)) {
            auto it = std::lower_bound(vocabulary.begin(), vocabulary.end(), d.last);
            for (; it != vocabulary.end() && it->startsWith(d.last); ++it)
                if (*it != d.last)
                    add(*it, byPayee);
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

const TextWords &BookHistories::Private::wordsOfDescription(const QString &description) const
{
    QString key;
    key.reserve(description.size());
    qsizetype start = 0;
    const auto token = [&](qsizetype end) {
        const QStringView t = QStringView(description).mid(start, end - start);
        if (!std::any_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); }))
            key += t.toString() + QLatin1Char(' ');
    };
    // Split as wordsOf() splits, so that two descriptions with one key have the same words.
    for (qsizetype i = 0; i < description.size(); ++i) {
        if (!description[i].isLetterOrNumber()) {
            token(i);
            start = i + 1;
        }
    }
    token(description.size());
    auto it = descriptionWords.find(key);
    if (it == descriptionWords.end())
        it = descriptionWords.insert(key, wordsOf(description));
    return *it;
}

const std::vector<int> &BookHistories::Private::matched(const TextWords &d) const
{
    const QString key = d.payee.join(' ') + '|' + d.kind.join(' ') + '|' + d.last;
    auto it = matchedByWords.find(key);
    if (it == matchedByWords.end()) {
        std::vector<int> found;
        for (int i : candidates(d))
            if (wordsMatch(d, histories[size_t(i)].words))
                found.push_back(i);
        it = matchedByWords.insert(key, std::move(found));
    }
    return *it;
}

// The newest entry of `h` on or before `day` with the row's shape and a usable other side.
const BookEntry *BookHistories::Private::newest(const History &h, int day, bool debit,
                                                int bank) const
{
    for (const BookEntry &e : h.shaped(debit)) {
        if (e.day > day)
            continue;
        const int other = debit ? e.ctaDeb : e.ctaCred;
        if (other != bank && other > 0 && accounts.contains(other))
            return &e;
    }
    return nullptr;
}

BookHistories::BookHistories(data::Database &db, const QString &fin, const QString &cta,
                             const QDate &upTo)
    : d(std::make_unique<Private>())
{
    data::Statement st = db.prepare("SELECT CodRed FROM " + cta + " WHERE CodRed > 0");
    while (st.step())
        d->accounts.insert(int(st.column(0).toLongLong()));
    d->read(db, fin, upTo);
    d->index();
}

BookHistories::~BookHistories() = default;

int BookHistories::entryCount() const
{
    return d->entryCount;
}

int BookHistories::historyCount() const
{
    return int(d->histories.size());
}

std::optional<Suggestion> BookHistories::suggest(const QString &description, const QDate &data,
                                                 bool debit, int bank) const
{
    const TextWords &words = d->wordsOfDescription(description);
    const int day = dayKey(data);
    const BookEntry *best = nullptr;
    const History *bestHistory = nullptr;
    for (int i : d->matched(words)) {
        const History &h = d->histories[size_t(i)];
        const std::vector<BookEntry> &shaped = h.shaped(debit);
        // Entries are newest first: a history whose newest entry of the row's shape is older
        // than the best found cannot give a more recent one.
        if (shaped.empty() ||
            (best && (shaped.front().day < best->day ||
                      (shaped.front().day == best->day && shaped.front().codigo < best->codigo))))
            continue;
        const BookEntry *e = d->newest(h, day, debit, bank);
        if (e &&
            (!best || e->day > best->day || (e->day == best->day && e->codigo > best->codigo))) {
            best = e;
            bestHistory = &h;
        }
    }
    if (!best)
        return std::nullopt;
    return Suggestion{best->codigo,  dateOf(best->day), best->ctaDeb,
                      best->ctaCred, bestHistory->text, description};
}

// ---------------------------------------------------------------- applying to the rows

static bool isDebit(const StagingRow &r)
{
    return r.Controle == "-";
}

int learnAccounts(const BookHistories &book, std::vector<ImportRow> &rows, const Preferences &prefs)
{
    int learned = 0;
    for (ImportRow &r : rows) {
        const bool debit = isDebit(r.row);
        auto s = book.suggest(r.row.Hsto, r.row.Data, debit, prefs.Cta0OFX);
        if (!s)
            continue;
        s->statementText = r.row.Hsto;
        if (debit) {
            r.row.CtaDeb = s->ctaDeb;
            r.destChosen = true;
        } else {
            r.row.CtaCred = s->ctaCred;
            r.origChosen = true;
        }
        const bool datedHistory =
            std::any_of(s->hsto.begin(), s->hsto.end(), [](QChar c) { return c.isDigit(); });
        if (!datedHistory)
            r.row.Hsto = s->hsto.left(hstoSize);
        r.suggestion = std::move(s);
        ++learned;
    }
    return learned;
}

void bookImportRow(ImportRow &row, const Preferences &prefs)
{
    StagingRow fallback = row.row;
    bookRow(fallback, prefs);
    if (!row.destChosen)
        row.row.CtaDeb = fallback.CtaDeb;
    if (!row.origChosen)
        row.row.CtaCred = fallback.CtaCred;
}

} // namespace ofx
