/*
 * TDM builds every Table and Query once, as its QObject children: TbInfo sits on its own read-only
 * connection and everything else on the main one. Calls follow a set order. DataModuleCreate fixes
 * the folders and the shared file names, and openSharedTables and openInfo open those files. For
 * each user, pointUserTables retargets the per-user tables and the account queries, and
 * OpenUserFiles then opens them and mends the kept entry totals. lookupCta fills an account cache
 * that TbFin's calculated fields read; the cache is cleared whenever TbCta resets or the user
 * changes. AppException reaches the screen only through hooks set from outside.
 */
#include "UDM.h"

#include "fintotals.h"

#include <base/error.h>

#include <QCoreApplication>
#include <QDir>

namespace data {

TDM::TDM(QObject *parent) : QObject(parent)
{
    namespace cat = catalogue;
    m_tbCfg = table("TbCfg", cat::tbCfg(), m_db);
    m_tbUser = table("TbUser", cat::tbUser(), m_db);
    m_tbInfo = table("TbInfo", cat::tbInfo(), m_infoDb);
    m_tbFin = table("TbFin", cat::fin(), m_db);
    m_tbCta = table("TbCta", cat::cta(), m_db);
    m_tbHsto = table("TbHsto", cat::hsto(), m_db);
    m_tbOrc = table("TbOrc", cat::orc(), m_db);
    m_tbMatFinPrm = table("TbMatFinPrm", cat::matFin(), m_db);
    m_tbBens = table("TbBens", cat::bens(), m_db);
    m_tbBensVlr = table("TbBensVlr", cat::bensVlr(), m_db);
    m_tbBensCat = table("TbBensCat", cat::bensCat(), m_db);

    // All four queries run on the main connection; their SQL is set later, by pointUserTables.
    for (auto [q, n] : {std::pair{&m_qrCirc, "QrCirc"},
                        {&m_qrEntra, "QrEntra"},
                        {&m_qrSai, "QrSai"},
                        {&m_qrBensPesq, "QrBensPesq"}})
        *q = query(n);

    // TbFin's handler is a const member and needs this, so it is wrapped in a lambda; TbUser's
    // handler is static and is assigned directly.
    m_tbFin->onCalcFields = [this](const Table &t, Record &r) {
        TbFinCalcFields(t, r);
    };
    m_tbUser->onCalcFields = &TDM::TbUserCalcFields;
    // Any change to the chart invalidates the account names shown beside entries.
    connect(m_tbCta, &Table::reset, this, [this] { m_ctaCache.reset(); });
}

// Member destructors run before QObject's own destructor deletes the children. Without this loop
// the tables would outlive m_db and m_infoDb.
TDM::~TDM()
{
    // Tables detach their files as they close; close them before the connections go.
    const auto tables = findChildren<Table *>();
    for (Table *t : tables)
        delete t;
}

Table *TDM::table(const QString &name, TableDef def, Database &db)
{
    return new Table(db, name, std::move(def), this);
}

Query *TDM::query(const QString &name)
{
    return new Query(m_db, name, this);
}

// An empty dirDados falls back to the program folder plus "/Dados", and both connections use the
// same folder. A default DirTemp ends in '/', but a given one is used as it is. Only the shared
// files are named here.
void TDM::DataModuleCreate(const QString &dirDados, const QString &dirTemp)
{
    const QString dir =
        dirDados.isEmpty() ? QCoreApplication::applicationDirPath() + "/Dados" : dirDados;
    m_db.setDirDados(QDir::cleanPath(dir));
    m_infoDb.setDirDados(QDir::cleanPath(dir));
    m_dirTemp = dirTemp.isEmpty() ? QDir::tempPath() + '/' : dirTemp;
    m_tbCfg->setFileName("TbCfg.DB");
    m_tbUser->setFileName("TbUser.DB");
    m_tbInfo->setFileName("TbInfo.DB");
}

void TDM::openSharedTables()
{
    m_tbCfg->open();
    m_tbUser->open();
}

void TDM::openInfo()
{
    m_tbInfo->open();
}

// Each table is closed before its file is renamed; "0001" with "Fin" gives "Tb0001Fin.DB". The
// three queries select the accounts whose CodCta starts with 0, 1 or 2 from the new Cta file. The
// account cache is dropped because it held the previous user's chart.
void TDM::pointUserTables(const QString &cod)
{
    m_codUsuario = cod;
    const std::pair<Table *, const char *> set[] = {
        {m_tbFin, "Fin"},         {m_tbCta, "Cta"},          {m_tbHsto, "Hsto"},
        {m_tbOrc, "Orc"},         {m_tbMatFinPrm, "MatFin"}, {m_tbBens, "Bens"},
        {m_tbBensVlr, "BensVlr"}, {m_tbBensCat, "BensCat"}};
    for (auto [t, suffix] : set) {
        t->close();
        t->setFileName(catalogue::userFileName(cod, suffix));
    }
    const QString cta = quoteIdent(m_db.aliasOf(m_tbCta->fileName())) + '.' + kInnerTable;
    m_qrCirc->setSql("SELECT * FROM " + cta + " WHERE CodCta LIKE '0%' ORDER BY CodCta");
    m_qrEntra->setSql("SELECT * FROM " + cta + " WHERE CodCta LIKE '1%' ORDER BY CodCta");
    m_qrSai->setSql("SELECT * FROM " + cta + " WHERE CodCta LIKE '2%' ORDER BY CodCta");
    m_ctaCache.reset();
}

void TDM::OpenUserFiles()
{
    for (Table *t : {m_tbCta, m_tbHsto, m_tbFin, m_tbBens, m_tbBensCat, m_tbBensVlr})
        t->open();
    // The balances read the entries' kept totals; a file whose totals are missing or do not
    // match is mended here, once per sign-in. When that fails (a read-only file, amounts no
    // entry may hold) the totals are removed if possible and the balances read the entries.
    const QString fin = m_db.aliasOf(m_tbFin->fileName());
    // If mending fails, the totals are dropped instead. noThrow keeps a failure of the drop itself
    // from escaping the sign-in.
    try {
        fintotals::ensure(m_db, fin);
    } catch (const base::StorageError &e) {
        qWarning("%s: %s", qPrintable(m_tbFin->fileName()), e.what());
        base::noThrow("dropping the entries' totals", [&] { fintotals::drop(m_db, fin); });
    }
}

void TDM::CloseUserFiles()
{
    for (Table *t : {m_tbCta, m_tbHsto, m_tbFin, m_tbBens, m_tbBensCat, m_tbBensVlr})
        t->close();
}

std::vector<Table *> TDM::userTableSet() const
{
    // Includes Orc and MatFinPrm, which OpenUserFiles neither opens nor closes.
    return {m_tbCta, m_tbHsto, m_tbFin, m_tbBens, m_tbOrc, m_tbMatFinPrm, m_tbBensVlr, m_tbBensCat};
}

std::optional<TDM::CtaInfo> TDM::lookupCta(qint64 codRed) const
{
    // The cache is built on first use. If TbCta is not open it is stored empty and stays empty
    // until the next reset, so every lookup returns nullopt in the meantime. Rows without a CodRed
    // are skipped, and for a repeated CodRed the last row read wins.
    if (!m_ctaCache) {
        QHash<qint64, CtaInfo> cache;
        if (m_tbCta->isActive()) {
            Statement st = const_cast<Database &>(m_db).prepare(
                "SELECT CodRed, CodCta, Descricao FROM " + m_tbCta->sqlName() +
                " WHERE CodRed IS NOT NULL");
            while (st.step())
                cache.insert(st.column(0).toLongLong(),
                             {st.column(1).toString(), st.column(2).toString()});
        }
        m_ctaCache = std::move(cache);
    }
    const auto it = m_ctaCache->constFind(codRed);
    if (it == m_ctaCache->constEnd())
        return std::nullopt;
    return *it;
}

void TDM::TbFinCalcFields(const Table &, Record &r) const
{
    // A null or missing account leaves the code and the description empty and the combined field
    // as " - ".
    const auto side = [&](int fieldIdx, const char *cod, const char *descr, const char *conta) {
        const QVariant v = r.values.value(fieldIdx);
        std::optional<CtaInfo> c;
        if (v.isValid() && !v.isNull())
            c = lookupCta(v.toLongLong());
        r.calc[cod] = c ? c->codCta : QString();
        r.calc[descr] = c ? c->descricao : QString();
        r.calc[conta] = (c ? c->codCta : QString()) + " - " + (c ? c->descricao : QString());
    };
    // The field positions are computed once, from the Fin definition, and then reused on every
    // call.
    static const TableDef def = catalogue::fin();
    static const int deb = def.indexOf("CtaDeb");
    static const int cred = def.indexOf("CtaCred");
    side(deb, "ExtCtaDeb", "ExtDebDescr", "ContaDestino");
    side(cred, "ExtCtaCred", "ExtCredDescr", "ContaOrigem");
}

void TDM::TbUserCalcFields(const Table &t, Record &r)
{
    const bool senha = r.values.value(t.def().indexOf("AtivarSenha")).toBool();
    const bool admin = r.values.value(t.def().indexOf("Admin")).toBool();
    r.calc["snSenha"] = senha ? "Sim" : "Não";
    r.calc["snAdmin"] = admin ? "Sim" : "Não";
    r.calc["Adm"] = admin ? "A" : "";
}

void TDM::AppException(const QString &text, const QString &detail)
{
    // The cursor is restored first, so the message does not appear under a busy cursor.
    if (m_restoreCursor)
        m_restoreCursor();
    // The detailed hook is used only when there is a detail and that hook is set. Otherwise the
    // plain hook shows the text without the detail, and with no hooks at all the text and the
    // detail go to the log.
    if (!detail.isEmpty() && m_showDetailedMessage)
        m_showDetailedMessage(text, detail);
    else if (m_showMessage)
        m_showMessage(text);
    else
        qWarning("%s%s", qPrintable(text), qPrintable(detail.isEmpty() ? "" : "\n" + detail));
}

} // namespace data
