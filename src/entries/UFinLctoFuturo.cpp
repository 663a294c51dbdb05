/*
 * Lists the entries of a coming date window as a FoundEntriesScreen, supplying that screen's
 * texts, a criteria bar with two dates and an order, and the query itself. Each opening works out
 * the window again from today and the user's settings, then runs the search again. If a result was
 * already open, its current row is kept.
 */
#include "UFinLctoFuturo.h"

#include "upcoming.h"

#include <base/application.h>
#include <base/dates.h>
#include <base/helptag.h>
#include <base/mensagem.h>
#include <base/waitcursor.h>
#include <base/windowplaces.h>
#include <data/UDM.h>

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace entries {

// Texts for the shared screen. keepResultOnClose false drops the result when the screen closes.
static FoundEntriesScreen::Texts upcomingTexts()
{
    FoundEntriesScreen::Texts t;
    t.caption = "Próximos Dias [Lançamentos Futuros]";
    t.reportTitles = "Lançamentos Futuros|Relação de Lançamentos|Relatório de Pesquisa";
    t.report = "RepFinProx";
    t.dataView = "DvFinProx";
    t.nothingToPrint = "Nenhum lançamento para imprimir\r\nno período informado!";
    t.nothingToSave = "Nenhum lançamento para salvar em \r\narquivo CSV no período informado.";
    t.csvName = "Lançamentos_Futuros.CSV";
    t.csvColumns = "Código;Data;CtaDestino;CtaOrigem;Valor;Histórico;NumDoc;OK;";
    t.csvDone = "OK. Lançamentos Futuros gravados no arquivo \r\n";
    t.codigoAlignment = Qt::AlignRight | Qt::AlignVCenter;
    t.keepResultOnClose = false;
    return t;
}

TFormFinLctoFuturo::TFormFinLctoFuturo(data::TDM &dm, QWidget *parent)
    : FoundEntriesScreen(dm, upcomingTexts(), parent)
{
    setObjectName("TFormFinLctoFuturo");
    buildCriteria();
    // Date order by default; closeResult leaves the screen without a result until the first
    // opening.
    ComboOrder->setCurrentIndex(int(EntryOrder::Data));
    closeResult();
    // The window place and the grid columns are remembered under the object name, so the name must
    // be set first.
    base::rememberPlace(this, objectName());
    base::rememberColumns(DBGridFin, objectName() + ".DBGridFin");
}

void TFormFinLctoFuturo::buildCriteria()
{
    auto *h = new QHBoxLayout(criteria());
    h->setContentsMargins(6, 4, 6, 4);
    EditDtMin = dateEdit("EditDtMin");
    EditDtMax = dateEdit("EditDtMax");
    EditDtMax->setAccessibleName("Até");
    // The caption "Período De: … Até:" is split so that each word stands beside its own date.
    auto *period = new QLabel("Período De:", criteria());
    period->setBuddy(EditDtMin);
    auto *until = new QLabel("Até:", criteria());
    until->setBuddy(EditDtMax);
    ComboOrder = new QComboBox(criteria());
    ComboOrder->setObjectName("ComboOrder");
    ComboOrder->addItems(entryOrderChoices());
    auto *order = new QLabel("Ordenado por:", criteria());
    order->setBuddy(ComboOrder);
    BtPesquisar = new QPushButton("&Pesquisar", criteria());
    BtPesquisar->setObjectName("BtPesquisar");
    auto *help = new QPushButton("?", criteria());
    help->setObjectName("BtHelp");
    help->setAutoDefault(false);
    help->setFixedWidth(26);
    base::wireHelp(help, 2034);
    h->addWidget(period);
    h->addWidget(EditDtMin);
    h->addWidget(until);
    h->addWidget(EditDtMax);
    h->addSpacing(12);
    h->addWidget(order);
    h->addWidget(ComboOrder);
    h->addStretch();
    h->addWidget(BtPesquisar);
    h->addWidget(help);
    connect(BtPesquisar, &QPushButton::clicked, this,
            [this] { base::guarded([this] { BtPesquisarClick(); }); });
}

void TFormFinLctoFuturo::opening()
{
    const data::Table &user = m_dm.tbUser();
    // upcomingWindow derives both dates from today and the user's ProxDias and IncluirHoje
    // settings.
    const DateWindow w =
        upcomingWindow(base::today(), int(user.asInt("ProxDias")), user.asBool("IncluirHoje"));
    EditDtMin->setDate(w.dtMin);
    EditDtMax->setDate(w.dtMax);
    // The current row is kept only when a result was open, so reopening returns to the same line.
    const std::optional<int> keep =
        resultOpen() ? std::optional<int>(DBGridFin->currentIndex().row()) : std::nullopt;
    const auto q = currentQuery();
    // With no query, the dates stay set and no search runs.
    if (!q)
        return;
    base::WaitCursor wait;
    showResult(*q, keep);
}

// The combo's index is read as an EntryOrder, so the items of entryOrderChoices must follow that
// enum.
std::variant<SearchQuery, SearchProblem> TFormFinLctoFuturo::query() const
{
    return buildPeriodSearch(EditDtMin->date(), EditDtMax->date(),
                             EntryOrder(ComboOrder->currentIndex()));
}

// The only refusal is the inverted window.
QWidget *TFormFinLctoFuturo::fieldOf(SearchField) const
{
    // Every refusal points at the end date, whichever field is named.
    return EditDtMax;
}

// The listed period is always the window shown in the two dates.
std::optional<std::pair<QDate, QDate>> TFormFinLctoFuturo::listedPeriod() const
{
    return std::pair(EditDtMin->date(), EditDtMax->date());
}

} // namespace entries
