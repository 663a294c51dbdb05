// The data module TDM: owns the connection and every table and query object of the program,
// points the per-user objects at the signed-in user's files, computes the look-up and
// calculated fields, and is the application-wide error handler's home. Holds no screen: the
// message box and the cursor are reached through hooks that the shell sets.
#pragma once

#include "catalogue.h"
#include "database.h"
#include "query.h"
#include "table.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace data {

class TDM : public QObject
{
    Q_OBJECT
public:
    explicit TDM(QObject *parent = nullptr);
    ~TDM() override;

    // Forms DirDados (the program's directory + "/Dados" unless given) and DirTemp. Opens nothing.
    void DataModuleCreate(const QString &dirDados, const QString &dirTemp = {});
    QString DirDados() const { return m_db.dirDados(); }
    QString DirTemp() const { return m_dirTemp; }
    Database &db() { return m_db; }
    // The information base's own read-only connection (TbInfo's).
    Database &infoDb() { return m_infoDb; }

    // Shared tables; each throws StorageError when its file cannot be opened.
    void openSharedTables(); // TbCfg, then TbUser
    void openInfo();         // TbInfo, on its own read-only connection

    // Points the eight per-user tables and the chart queries at user `cod` ("0001").
    void pointUserTables(const QString &codUsuario);
    QString CodUsuario() const { return m_codUsuario; }
    // Opens TbCta, TbHsto, TbFin, TbBens, TbBensCat, TbBensVlr in this order; closes the same.
    void OpenUserFiles();
    void CloseUserFiles();
    // The eight per-user table objects, the set file maintenance walks.
    std::vector<Table *> userTableSet() const;

    // The account with a reduced code, from the chart of the signed-in user (cached).
    struct CtaInfo
    {
        QString codCta;
        QString descricao;
    };
    std::optional<CtaInfo> lookupCta(qint64 codRed) const;

    // The application-wide handler: resets the cursor and shows the text in a kind-0 message,
    // with the technical detail (when there is one) under the box's details button. Without the
    // hooks below the text goes to the log.
    void AppException(const QString &text, const QString &detail = {});
    // The hooks the handler reaches the screen through, set by whoever shows the messages (the
    // shell, a test) and cleared by it with an empty function when it goes before the module.
    // The detailed one is used instead of the plain one for an error with a detail, when set.
    using MessageHook = std::function<void(const QString &text)>;
    using DetailedMessageHook = std::function<void(const QString &text, const QString &detail)>;
    void setShowMessage(MessageHook hook) { m_showMessage = std::move(hook); }
    void setShowDetailedMessage(DetailedMessageHook hook)
    {
        m_showDetailedMessage = std::move(hook);
    }
    void setRestoreCursor(std::function<void()> hook) { m_restoreCursor = std::move(hook); }

    // The tables: the shared ones, the information base, then the signed-in user's.
    Table &tbCfg() const { return *m_tbCfg; }
    Table &tbUser() const { return *m_tbUser; }
    Table &tbInfo() const { return *m_tbInfo; }
    Table &tbFin() const { return *m_tbFin; }
    Table &tbCta() const { return *m_tbCta; }
    Table &tbHsto() const { return *m_tbHsto; }
    Table &tbOrc() const { return *m_tbOrc; }
    Table &tbMatFinPrm() const { return *m_tbMatFinPrm; }
    Table &tbBens() const { return *m_tbBens; }
    Table &tbBensVlr() const { return *m_tbBensVlr; }
    Table &tbBensCat() const { return *m_tbBensCat; }
    // The chart's three groups (current, income, expense accounts) and the asset search.
    Query &qrCirc() const { return *m_qrCirc; }
    Query &qrEntra() const { return *m_qrEntra; }
    Query &qrSai() const { return *m_qrSai; }
    Query &qrBensPesq() const { return *m_qrBensPesq; }

private:
    Table *table(const QString &name, TableDef def, Database &db);
    Query *query(const QString &name);
    void TbFinCalcFields(const Table &t, Record &r) const;
    static void TbUserCalcFields(const Table &t, Record &r);

    Table *m_tbCfg, *m_tbUser, *m_tbInfo;
    Table *m_tbFin, *m_tbCta, *m_tbHsto, *m_tbOrc, *m_tbMatFinPrm, *m_tbBens, *m_tbBensVlr,
        *m_tbBensCat;
    Query *m_qrCirc, *m_qrEntra, *m_qrSai, *m_qrBensPesq;
    MessageHook m_showMessage;
    DetailedMessageHook m_showDetailedMessage;
    std::function<void()> m_restoreCursor;

    Database m_db;
    Database m_infoDb{true};
    QString m_dirTemp;
    QString m_codUsuario;
    mutable std::optional<QHash<qint64, CtaInfo>> m_ctaCache;
};

} // namespace data
