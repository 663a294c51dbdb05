/*
 * Runs the chart and history export and import commands on shared steps, with ExchangeKind
 * carrying every dialog string and message of a kind. An export reads all rows from the store and
 * writes the bytes made by the kind's writer. An import loads the chosen file, validates it with
 * the kind's reader, asks before replacing, and only then replaces the whole table. The chart
 * import adds two refusals the history import lacks: entries already exist, or budget rows use
 * reduced codes the file lacks. Every refusal shows its message and returns before anything
 * changes.
 */
#include "exchangeui.h"

#include "chartfile.h"
#include "chartstore.h"
#include "historyfile.h"
#include "historystore.h"

#include <base/csvsave.h>
#include <base/mensagem.h>
#include <base/waitcursor.h>

#include <data/UDM.h>

#include <QDir>
#include <QSaveFile>

#include <functional>

namespace accounts {

namespace {

using Kind = ExchangeKind;

// The proposed file name carries the user's code, so different users get different default names.
Kind chartKind(const QString &codUsuario)
{
    return {"Quorvila Plano de Contas (*.KPF *.kpf)",
            "KPF",
            "Exportar Plano de Contas para o Arquivo:",
            "PlanoDeContas" + codUsuario + ".KPF",
            "Nenhuma Conta para Exportar!",
            "OK. Plano de Contas exportado para o arquivo \r\n",
            "Plano de Contas",
            "Erro ao abrir arquivo de Plano de Contas!\r\nEste não é um arquivo válido!",
            "Importar o Plano de Contas do arquivo\r\n%1\r\nimplica substituir o Plano de Contas "
            "atual!\r\n\r\nTem certeza que deseja fazer isso?",
            "Plano de Contas importado com sucesso!"};
}

Kind historyKind(const QString &codUsuario)
{
    return {"Quorvila Histórico Padrão (*.KHP *.khp)",
            "KHP",
            "Exportar Históricos para o Arquivo:",
            "HistóricoPadrão" + codUsuario + ".KHP",
            "Nenhum Histórico Padrão para Exportar!",
            "OK. Históricos exportados para o arquivo \r\n",
            "Históricos",
            "Erro ao abrir arquivo de Históricos!\r\nEste não é um arquivo válido!",
            "Importar Históricos do arquivo\r\n%1\r\nimplica substituir os Históricos "
            "atuais!\r\n\r\nTem certeza que deseja fazer isso?",
            "Arquivo de Históricos importado com sucesso!"};
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString askSaveName(QWidget *parent, const Kind &k)
{
    return base::askSaveFileName(parent, k.proposedName, k.filter, k.suffix, k.exportTitle);
}

QString askOpenName(QWidget *parent, const Kind &k)
{
    return base::askOpenFileName(parent, k.filter, k.suffix);
}

// Written under a temporary name and renamed, so a failed export leaves no half file behind.
bool writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile f(path);
    // Short-circuits: commit runs only after a successful open and a full write. Without commit,
    // QSaveFile discards its temporary file.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

} // namespace

void runExport(QWidget *parent, const Kind &k, bool empty, const std::function<QByteArray()> &bytes)
{
    // Tested before the dialog, so nobody is asked for a file name when there is nothing to write.
    if (empty) {
        base::Mensagem(k.nothingToExport, 0);
        return;
    }
    const QString path = askSaveName(parent, k);
    if (path.isEmpty())
        return;
    bool written = false;
    {
        base::WaitCursor wait;
        // bytes() runs inside the wait-cursor block, so building the file is covered too. If it
        // throws, runExport shows no message and the exception reaches the caller.
        written = writeWhole(path, bytes());
    }
    if (!written) {
        base::Mensagem(base::csvWriteErrorText(path), 0);
        return;
    }
    base::Mensagem(k.exported + native(path) + "!", 0);
}

// The open dialog and the reading of the file; empty optional when the command ends there.
std::optional<std::pair<QString, QByteArray>> readChosenFile(QWidget *parent, const Kind &k)
{
    const QString path = askOpenName(parent, k);
    if (path.isEmpty())
        return std::nullopt;
    LoadedFile file;
    {
        base::WaitCursor wait;
        file = loadExchangeFile(path);
    }
    // Covers both a failed open and a read error partway through the file.
    if (file.status == LoadStatus::Unreadable) {
        base::Mensagem("Erro ao abrir arquivo! Provavelmente\r\neste não é um arquivo de " +
                           k.fileNoun + ".",
                       0);
        return std::nullopt;
    }
    // Larger than any exchange file can be: the message of any other invalid file.
    if (file.status == LoadStatus::TooLarge) {
        base::Mensagem(k.invalid, 0);
        return std::nullopt;
    }
    return std::pair{path, file.bytes};
}

// The messages of a refused file; true when the file is valid.
bool acceptStatus(const Kind &k, const QString &path, ExchangeStatus status)
{
    if (status == ExchangeStatus::OtherVersion) {
        base::Mensagem(native(path) + "\r\n\r\n" + "Este arquivo de " + k.fileNoun + " foi gerado" +
                           "\r\n" + "em outra versão. Não é possível restaurá-lo!",
                       0);
        return false;
    }
    if (status == ExchangeStatus::Invalid) {
        base::Mensagem(k.invalid, 0);
        return false;
    }
    return true;
}

// Budget rows name accounts by reduced code too: a chart without one of them would leave its rows
// on no account.
bool refuseOrphanedBudget(const std::vector<qint64> &codes)
{
    if (codes.empty())
        return false;
    base::Mensagem(orphanedBudgetMessage(codes), 0);
    return true;
}

bool confirmReplace(const Kind &k, const QString &path)
{
    // Anything but Yes counts as a refusal.
    return base::Mensagem(k.question.arg(native(path)), 2) == base::MsgButton::Yes;
}

void exportChart(QWidget *parent, data::TDM &dm, const TrailerRandom &random)
{
    // Rows are read once, so the empty test and the writer see the same list. The by-reference
    // lambda is safe because runExport calls it before returning.
    const std::vector<CtaRow> rows = ChartStore(dm).rows();
    runExport(parent, chartKind(dm.CodUsuario()), rows.empty(),
              [&] { return writeChartFile(rows, random); });
}

void exportHistories(QWidget *parent, data::TDM &dm, const TrailerRandom &random)
{
    const std::vector<HstoRow> rows = HistoryStore(dm).rows();
    runExport(parent, historyKind(dm.CodUsuario()), rows.empty(),
              [&] { return writeHistoryFile(rows, random); });
}

bool importChart(QWidget *parent, data::TDM &dm)
{
    ChartStore store(dm);
    // Entries name accounts by reduced code: another chart would give them other accounts.
    if (!store.entriesEmpty()) {
        base::Mensagem("Somente é possível importar um Plano de Contas\r\nse o arquivo de "
                       "Lançamentos estiver vazio.\r\n\r\nComo já existem Lançamentos para este "
                       "usuário,\r\noutro Plano de Contas não pode ser importado!",
                       0);
        return false;
    }
    const Kind k = chartKind(dm.CodUsuario());
    const auto file = readChosenFile(parent, k);
    if (!file)
        return false;
    const ChartFileContent content = readChartFile(file->second);
    // Order matters: status first, so budgetCodesMissingFrom only sees a valid file's rows. The
    // question comes last, after every check has passed. Example: if budget rows use codes 5 and
    // 12 and the file has only 5, the result is {12} and the import is refused.
    if (!acceptStatus(k, file->first, content.status) ||
        refuseOrphanedBudget(store.budgetCodesMissingFrom(content.rows)) ||
        !confirmReplace(k, file->first))
        return false;
    {
        base::WaitCursor wait;
        // A StorageError thrown here skips the success message and propagates to the caller.
        store.replace(content.rows);
    }
    base::Mensagem(k.imported, 0);
    return true;
}

bool importHistories(QWidget *parent, data::TDM &dm)
{
    const Kind k = historyKind(dm.CodUsuario());
    const auto file = readChosenFile(parent, k);
    if (!file)
        return false;
    const HistoryFileContent content = readHistoryFile(file->second);
    // Histories face neither the entries check nor the budget check: only validity and the replace
    // question.
    if (!acceptStatus(k, file->first, content.status) || !confirmReplace(k, file->first))
        return false;
    {
        base::WaitCursor wait;
        HistoryStore(dm).replace(content.rows);
    }
    base::Mensagem(k.imported, 0);
    return true;
}

} // namespace accounts
