// A chart as a printed page of the report engine: the program's page header with the chart's
// title and the user, the period, the chart as vector graphics, and its figures below it, so the
// page prints, previews and saves as PDF like every report (and a report can put it first when
// the user ticks "Incluir gráfico").
#pragma once

#include "chartdata.h"

#include <reports/banded.h>
#include <reports/present.h>

namespace reports {
class TRM;
}

class QWidget;

namespace charts {

// The bands of the chart's page; `categoryCaption` heads the figures' first column ("Conta",
// "Mês"). The header's title is the chart's.
reports::BandedReport chartReport(const Chart &c, reports::PageHeader header,
                                  const QString &categoryCaption);
// Lays chartReport() out when called: the generator a report's "Incluir gráfico" takes.
reports::Generator chartPages(const Chart &c, const reports::PageHeader &header,
                              const QString &categoryCaption);
// Offers the chart's page through the print options (preview, printer or PDF), with the
// signed-in user's header from `trm`; returns when the user is done.
void printChart(const Chart &c, const QString &categoryCaption, reports::TRM &trm,
                QWidget *parent = nullptr);

} // namespace charts
