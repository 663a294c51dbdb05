/*
 * A period picker dialog with three tabs: a month, a date interval or a year. setPageSet chooses
 * which tabs the next showing offers, and Tag chooses the tab it opens on. accept turns the
 * current tab's editors into a DateRange in m_chosen and writes the kind of choice back to Tag (1
 * month, 2 interval, 3 year). The constructor seeds every editor with today, and showEvent clears
 * m_chosen on each non-spontaneous showing. accept and reject both call base::AjustarFormatoDatas
 * before closing.
 */
#include "UData.h"

#include <base/dateedit.h>
#include <base/dates.h>
#include <base/mensagem.h>

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace entries {

namespace {

// The values equal the tab indexes, because the constructor adds the tabs in this order.
enum Page { PageMes = 0, PagePeriodo = 1, PageAno = 2 };

// Which pages each page set shows: month, interval, year.
std::array<bool, 3> pagesOf(int pageSet)
{
    // Any value outside 1 to 6, including 0, shows all three tabs, so every result has at least
    // one visible tab.
    switch (pageSet) {
    case 1:
        return {true, false, false};
    case 2:
        return {false, true, false};
    case 3:
        return {false, false, true};
    case 4:
        return {true, true, false};
    case 5:
        return {false, true, true};
    case 6:
        return {true, false, true};
    default:
        return {true, true, true};
    }
}

// A base::DateEdit is returned as a QDateEdit. Editors with a calendar popup get a wider minimum
// width.
QDateEdit *dateEdit(const char *name, const QString &format, bool calendar)
{
    auto *e = new base::DateEdit;
    e->setObjectName(name);
    e->setDisplayFormat(format);
    e->setCalendarPopup(calendar);
    e->setMinimumWidth(calendar ? 110 : 90);
    e->setAlignment(Qt::AlignCenter);
    return e;
}

QPushButton *stepButton(const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(name);
    b->setFixedSize(28, 24);
    return b;
}

// The stretches on both sides keep the arrows and the editor centred in the tab.
QWidget *pickerRow(QWidget *left, QWidget *picker, QWidget *right)
{
    auto *page = new QWidget;
    auto *l = new QHBoxLayout(page);
    l->addStretch();
    l->addWidget(left);
    l->addWidget(picker);
    l->addWidget(right);
    l->addStretch();
    return page;
}

} // namespace

struct TFormData::Private
{
    QTabWidget *pages = nullptr;
    QDateEdit *EditMes = nullptr, *EditDtMin = nullptr, *EditDtMax = nullptr, *EditAno = nullptr;
    QPushButton *BtOk = nullptr, *BtCancel = nullptr;

    QWidget *intervalPage();
    // The interval tab maps to its start-date editor; every other value falls back to the month
    // editor.
    QDateEdit *pickerOf(int page) const
    {
        return page == PagePeriodo ? EditDtMin : page == PageAno ? EditAno : EditMes;
    }
};

QWidget *TFormData::Private::intervalPage()
{
    EditDtMin = dateEdit("EditDtMin", "dd/MM/yyyy", true);
    EditDtMax = dateEdit("EditDtMax", "dd/MM/yyyy", true);
    auto *page = new QWidget;
    auto *g = new QGridLayout(page);
    g->addWidget(new QLabel(" Data Inicial:"), 0, 0);
    g->addWidget(EditDtMin, 0, 1);
    g->addWidget(new QLabel(" Data Final:"), 1, 0);
    g->addWidget(EditDtMax, 1, 1);
    // When a calendar closes the typing goes on in the day part.
    for (QDateEdit *e : {EditDtMin, EditDtMax})
        QObject::connect(e->calendarWidget(), &QCalendarWidget::clicked, e, [e] {
            // This is deferred through the event loop so the day section is selected after the
            // calendar click has been fully handled.
            QTimer::singleShot(0, e, [e] { e->setSelectedSection(QDateTimeEdit::DaySection); });
        });
    return page;
}

TFormData::TFormData(QWidget *parent) : QDialog(parent), d(std::make_unique<Private>())
{
    setObjectName("TFormData");
    setWindowTitle("Período");
    setStyleSheet("QDialog#TFormData { background: #D9EAD9; }"
                  "QTabWidget::pane { background: #ECF4EC; border: 1px solid #A9C4A9; }"
                  "QTabWidget > QWidget > QWidget { background: #ECF4EC; }"
                  "QTabBar::tab { background: #ECF4EC; border: 1px solid #8FAF8F;"
                  " border-radius: 3px; padding: 4px 8px; margin-right: 3px; }"
                  "QTabBar::tab:selected { background: #C0DCC0; font-weight: bold; }");

    d->EditMes = dateEdit("EditMes", "MM/yyyy", false);
    // The month editor starts with its month section current, so typing or arrow keys change the
    // month.
    d->EditMes->setCurrentSection(QDateTimeEdit::MonthSection);
    d->EditAno = dateEdit("EditAno", "yyyy", false);
    auto *btPrior = stepButton("BtPrior", "<");
    auto *btNext = stepButton("BtNext", ">");
    auto *btAnoPrior = stepButton("BtAnoPrior", "<");
    auto *btAnoNext = stepButton("BtAnoNext", ">");

    d->pages = new QTabWidget;
    d->pages->setObjectName("PageControl");
    d->pages->setDocumentMode(false);
    d->pages->addTab(pickerRow(btPrior, d->EditMes, btNext), "Selecione o Mês");
    d->pages->addTab(d->intervalPage(), "Outro Período");
    d->pages->addTab(pickerRow(btAnoPrior, d->EditAno, btAnoNext), "Selecione o Ano");
    d->pages->widget(PageMes)->setObjectName("TabMes");
    d->pages->widget(PagePeriodo)->setObjectName("TabPeriodo");
    d->pages->widget(PageAno)->setObjectName("TabAno");

    d->BtOk = new QPushButton("OK");
    d->BtOk->setObjectName("BtOk");
    d->BtOk->setDefault(true);
    d->BtCancel = new QPushButton("&Cancelar");
    d->BtCancel->setObjectName("BtCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(d->BtOk);
    buttons->addWidget(d->BtCancel);

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(d->pages);
    outer->addLayout(buttons);
    setFixedSize(420, 170);

    connect(btPrior, &QPushButton::clicked, this, &TFormData::BtPriorClick);
    connect(btNext, &QPushButton::clicked, this, &TFormData::BtNextClick);
    connect(btAnoPrior, &QPushButton::clicked, this, [this] { yearStep(-1); });
    connect(btAnoNext, &QPushButton::clicked, this, [this] { yearStep(1); });
    connect(d->BtOk, &QPushButton::clicked, this, &TFormData::accept);
    connect(d->BtCancel, &QPushButton::clicked, this, &TFormData::reject);

    // All three editors start on today, so whichever tab opens first already holds a date.
    const QDate today = base::today();
    setMonthDate(today);
    setIntervalDates(today, today);
    setYearDate(today);
}

TFormData::~TFormData() = default;

// The value is only stored; it takes effect at the next non-spontaneous showEvent.
void TFormData::setPageSet(int pageSet)
{
    m_pageSet = pageSet;
}

void TFormData::setMonthDate(const QDate &date)
{
    d->EditMes->setDate(date);
}

void TFormData::setIntervalDates(const QDate &ini, const QDate &fim)
{
    d->EditDtMin->setDate(ini);
    d->EditDtMax->setDate(fim);
}

void TFormData::setYearDate(const QDate &date)
{
    d->EditAno->setDate(date);
}

void TFormData::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous shows come from the window system, such as a window being restored. Skipping
    // them keeps the current tab, the focus and m_chosen as they were.
    if (e->spontaneous())
        return;
    m_chosen = {};
    base::placeDialog(this);
    const auto shown = pagesOf(m_pageSet);
    for (int p = 0; p < 3; ++p)
        d->pages->setTabVisible(p, shown[size_t(p)]);
    // For example, with page set 5 (interval and year) and Tag 1, the month tab is hidden. The
    // search then finds index 1, so the dialog opens on the interval tab.
    int first = Tag == 2 ? PagePeriodo : Tag == 3 ? PageAno : PageMes;
    if (!shown[size_t(first)])
        first = int(std::find(shown.begin(), shown.end(), true) - shown.begin());
    d->pages->setCurrentIndex(first);
    QDateEdit *picker = d->pickerOf(first);
    picker->setFocus();
    // The selected section matches the tab: day for the interval start, year for the year, month
    // for the month.
    picker->setSelectedSection(first == PagePeriodo ? QDateTimeEdit::DaySection
                               : first == PageAno   ? QDateTimeEdit::YearSection
                                                    : QDateTimeEdit::MonthSection);
}

void TFormData::BtPriorClick()
{
    // This steps to the day before the shown range begins, then takes the start of the range
    // CalcularMes gives for that day.
    const DateRange shown = CalcularMes(d->EditMes->date());
    d->EditMes->setDate(CalcularMes(shown.ini.addDays(-1)).ini);
    d->EditMes->setFocus();
}

void TFormData::BtNextClick()
{
    // This takes the day after the end of the shown range, so the editor moves into the following
    // range.
    d->EditMes->setDate(CalcularMes(d->EditMes->date()).fim.addDays(1));
    d->EditMes->setFocus();
}

void TFormData::yearStep(int delta)
{
    // The editor always lands on 1 January of the new year, dropping the month and day it held.
    d->EditAno->setDate(QDate(d->EditAno->date().year() + delta, 1, 1));
    d->EditAno->setFocus();
}

void TFormData::accept()
{
    const int page = d->pages->currentIndex();
    // An interval is only accepted when intervalProblem returns an empty text. Otherwise the text
    // is shown, focus moves to the end date, and the dialog stays open with m_chosen unchanged.
    if (page == PagePeriodo) {
        const QString problem = intervalProblem(d->EditDtMin->date(), d->EditDtMax->date());
        if (!problem.isEmpty()) {
            base::Mensagem(problem, 0);
            d->EditDtMax->setFocus();
            return;
        }
        m_chosen = {d->EditDtMin->date(), d->EditDtMax->date()};
        Tag = 2;
    } else if (page == PageAno) {
        m_chosen = yearOf(d->EditAno->date().year());
        Tag = 3;
    } else {
        // Any tab other than interval or year is read as the month tab.
        m_chosen = CalcularMes(d->EditMes->date());
        Tag = 1;
    }
    base::AjustarFormatoDatas();
    QDialog::accept();
}

void TFormData::reject()
{
    base::AjustarFormatoDatas();
    QDialog::reject();
}

} // namespace entries
