/*
 * Shows a Document in a dialog, one page at a time. PageView keeps a rendered image of its page
 * and drops it whenever the page, the zoom or the layout changes; the next paint renders it again.
 * Its first paint fires the callback that starts the slicer timer. PreviewWindow holds the current
 * page (from 1) and the zoom percent, and each change goes through refresh(), which resizes the
 * view and brings the controls in line. Pages that an incomplete Document still lacks are laid out
 * in timer slices, or at once by layOutUpTo when navigation needs them.
 */
#include "previewwindow.h"

#include "document.h"
#include "pagepaint.h"
#include "statuswindow.h"

#include <base/application.h>
#include <base/error.h>
#include <base/mensagem.h>
#include <base/waitcursor.h>

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <utility>

namespace reports {

namespace {

// The steps must stay in ascending order, because zoomIn and zoomOut search them with upper_bound
// and lower_bound. The first and last steps are the limits that setZoomPercent clamps to.
constexpr std::array kZoomSteps{10, 25, 50, 75, 85, 100, 125, 150, 200, 300, 400};
constexpr int kMinZoom = kZoomSteps.front();
constexpr int kMaxZoom = kZoomSteps.back();
// How long one slice of the layout may keep the window from answering.
constexpr int kSliceMs = 15;
// The page field accepts any number while the count is not known.
constexpr int kUnknownLastPage = 9999999;

} // namespace

PageView::PageView(const Document &doc, QWidget *parent) : QWidget(parent), m_doc(doc)
{
    setObjectName("PageView");
    // paintEvent covers the whole widget with the image, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

qreal PageView::pixelsPerPoint() const
{
    // For example, 96 logical dpi / 72 points per inch gives about 1.333 screen pixels per point.
    return logicalDpiX() / qreal(kPointsPerInch);
}

QSizeF PageView::pageSizePoints() const
{
    return m_doc.pageLayout().fullRect(QPageLayout::Point).size();
}

void PageView::showPage(int index, qreal zoom)
{
    m_page = index;
    m_zoom = zoom;
    m_image = QImage();
    // For an A4 page of 595 × 842 points at 96 dpi and zoom 0.85, this gives 674 × 954 pixels.
    // Clearing the image makes the next paintEvent render the page again.
    setFixedSize((pageSizePoints() * pixelsPerPoint() * zoom).toSize());
    update();
}

// The image has the 72-dpi resolution every output gives the Document's painter, so that its
// point-sized fonts come out at their size; the zoom and the screen's resolution are the
// painter's scale.
void PageView::render()
{
    const qreal ratio = devicePixelRatioF();
    // The image is sized in device pixels, so on a screen with ratio 2 each side has twice the
    // pixels; the painter's scale below includes the ratio.
    m_image = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    // 72 / 0.0254 ≈ 2834.6, stored as 2835 dots per metre.
    m_image.setDotsPerMeterX(qRound(kPointsPerInch / 0.0254));
    m_image.setDotsPerMeterY(qRound(kPointsPerInch / 0.0254));
    m_image.fill(Qt::white);
    // An index outside the pages, such as index 0 of an empty document, leaves a blank white page.
    if (m_page >= 0 && m_page < m_doc.pageCount()) {
        QPainter painter(&m_image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        base::noThrow("preview page", [&] {
            paintPage(m_doc, m_page, painter, pixelsPerPoint() * m_zoom * ratio);
        });
    }
    // The ratio is set only after painting, so the explicit scale alone covered it; drawImage then
    // shows the image at the widget's logical size.
    m_image.setDevicePixelRatio(ratio);
}

void PageView::repaintPage()
{
    m_image = QImage();
    update();
}

void PageView::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        render();
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
    // exchange() clears the callback before calling it, so it runs once even if it leads to
    // another paint.
    if (m_onFirstShown)
        std::exchange(m_onFirstShown, nullptr)();
}

PreviewWindow::PreviewWindow(const Document &doc, QPrinter &printer, const OutputOptions &options,
                             QWidget *parent)
    : QDialog(parent), m_doc(doc), m_printer(printer), m_options(options)
{
    setObjectName("PreviewWindow");
    setWindowTitle("Quorvila :: Relatórios");
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *bar = new QHBoxLayout;
    m_first = addButton("BtFirst", "|◀", "Primeira página");
    m_prior = addButton("BtPrior", "◀", "Página anterior");
    m_pageEdit = new QSpinBox(this);
    m_pageEdit->setObjectName("EditPage");
    // The minimum of 1 keeps the field valid when the document has no pages.
    m_pageEdit->setRange(1, std::max(1, doc.pageCount()));
    // valueChanged fires only on Enter or when the field loses focus, so typing "12" does not
    // visit page 1 on the way.
    m_pageEdit->setKeyboardTracking(false);
    auto *pageLabel = new QLabel("&Página:", this);
    pageLabel->setBuddy(m_pageEdit);
    m_pageCount = new QLabel(this);
    m_pageCount->setObjectName("LabelPageCount");
    m_next = addButton("BtNext", "▶", "Próxima página");
    m_last = addButton("BtLast", "▶|", "Última página");
    auto *zoomOutButton = addButton("BtZoomOut", "−", "Diminuir o zoom");
    m_zoomLabel = new QLabel(this);
    m_zoomLabel->setObjectName("LabelZoom");
    m_zoomLabel->setMinimumWidth(40);
    m_zoomLabel->setAlignment(Qt::AlignCenter);
    auto *zoomInButton = addButton("BtZoomIn", "+", "Aumentar o zoom");
    auto *fitButton = addButton("BtFitWidth", "↔", "Ajustar à largura da janela");
    auto *printButton = new QPushButton("&Imprimir", this);
    printButton->setObjectName("BtPrint");
    auto *closeButton = new QPushButton("&Fechar", this);
    closeButton->setObjectName("BtClose");
    for (QWidget *w : std::initializer_list<QWidget *>{m_first, m_prior, pageLabel, m_pageEdit,
                                                       m_pageCount, m_next, m_last})
        bar->addWidget(w);
    bar->addSpacing(16);
    for (QWidget *w :
         std::initializer_list<QWidget *>{zoomOutButton, m_zoomLabel, zoomInButton, fitButton})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(printButton);
    bar->addWidget(closeButton);

    m_view = new PageView(doc);
    m_slicer = new QTimer(this);
    m_slicer->setInterval(0);
    connect(m_slicer, &QTimer::timeout, this, &PreviewWindow::layOutSlice);
    // The slicer starts only after the first page has been painted, so the background layout never
    // delays that first image.
    m_view->setOnFirstShown([this] {
        m_pagesWhenShown = m_doc.pageCount();
        if (!m_doc.isComplete())
            m_slicer->start();
    });
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName("ScrollPage");
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(m_first, &QToolButton::clicked, this, [this] { goToPage(1); });
    connect(m_prior, &QToolButton::clicked, this, [this] { goToPage(m_page - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { goToPage(m_page + 1); });
    // With kUnknownLastPage as the target, layOutUpTo lays out to the end; pageCount() is then the
    // last page.
    connect(m_last, &QToolButton::clicked, this, [this] {
        layOutUpTo(kUnknownLastPage);
        goToPage(m_doc.pageCount());
    });
    connect(m_pageEdit, &QSpinBox::valueChanged, this, [this](int page) { goToPage(page); });
    connect(zoomInButton, &QToolButton::clicked, this, &PreviewWindow::zoomIn);
    connect(zoomOutButton, &QToolButton::clicked, this, &PreviewWindow::zoomOut);
    connect(fitButton, &QToolButton::clicked, this, &PreviewWindow::fitToWidth);
    connect(printButton, &QPushButton::clicked, this, &PreviewWindow::print);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    // Page 1 at the initial zoom is set up before the placement measures the window.
    refresh();
    // The dialogs' placement fits the window to its contents first; the preview keeps its own
    // size, centred where that placement put it.
    base::placeDialog(this, parent);
    const QPoint centre = geometry().center();
    resize(kWindowSize);
    move(centre - QPoint(kWindowSize.width() / 2, kWindowSize.height() / 2));
}

QToolButton *PreviewWindow::addButton(const char *name, const QString &text, const QString &tip)
{
    auto *b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setAutoRaise(true);
    return b;
}

int PreviewWindow::currentPage() const
{
    return m_page;
}

int PreviewWindow::zoomPercent() const
{
    return m_zoom;
}

bool PreviewWindow::layoutDone() const
{
    return m_doc.isComplete();
}

void PreviewWindow::layOutSlice()
{
    const int before = m_doc.pageCount();
    QElapsedTimer clock;
    clock.start();
    const bool laidOut = base::guarded([&] {
        // Pages are laid out four at a time until layOutMore returns true or kSliceMs has passed.
        // The clock is checked only between calls, so a slice can run over by one call.
        while (!m_doc.layOutMore(4) && !clock.hasExpired(kSliceMs)) {
        }
    });
    // A report that fails to lay out further keeps the pages it has.
    if (!laidOut || m_doc.isComplete()) {
        // The page shown is painted again so that it picks up the final page count.
        m_slicer->stop();
        updateControls();
        m_view->repaintPage();
    } else if (m_doc.pageCount() != before) {
        // The controls are updated only when new pages have arrived.
        updateControls();
    }
}

void PreviewWindow::layOutUpTo(int page)
{
    if (m_doc.isComplete() || page <= m_doc.pageCount())
        return;
    base::WaitCursor wait;
    base::guarded([&] {
        // Pages are laid out in larger chunks here, while the wait cursor shows.
        while (m_doc.pageCount() < page && !m_doc.layOutMore(16)) {
        }
    });
    // If this jump finished the layout, the slicer has nothing left to do.
    if (m_doc.isComplete()) {
        m_slicer->stop();
        m_view->repaintPage();
    }
}

void PreviewWindow::goToPage(int page)
{
    layOutUpTo(page);
    // Page 0 becomes 1. Page 50 of a report that ends at 30 becomes 30, after layOutUpTo has laid
    // out every page that exists.
    page = std::clamp(page, 1, std::max(1, m_doc.pageCount()));
    if (page == m_page)
        return;
    m_page = page;
    refresh();
    // A new page is shown from its top.
    m_scroll->verticalScrollBar()->setValue(0);
}

void PreviewWindow::zoomIn()
{
    // Zooming in moves to the first step above the current zoom: 85 becomes 100, and 90 (from fit
    // to width) becomes 100. At 400 nothing is above, so the zoom stays at 400.
    const auto next = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), m_zoom);
    setZoomPercent(next == kZoomSteps.end() ? kMaxZoom : *next);
}

void PreviewWindow::zoomOut()
{
    // The step before the first one not below the current zoom is the next step down: 85 becomes
    // 75, 90 becomes 85, and 10 stays at 10.
    const auto below = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), m_zoom);
    setZoomPercent(below == kZoomSteps.begin() ? kMinZoom : *std::prev(below));
}

// The page's width fills the scroll area's viewport, leaving room for the vertical scroll bar
// that a page taller than the window brings.
void PreviewWindow::fitToWidth()
{
    const qreal pageWidth = m_view->pageSizePoints().width() * m_view->pixelsPerPoint();
    if (pageWidth <= 0)
        return;
    // A scroll bar that is hidden now may appear at the new zoom, so its width is reserved, plus 2
    // pixels. For example, a viewport of 730 with a hidden 17-pixel bar leaves 711; with a page
    // 793.3 pixels wide at zoom 1, the zoom becomes 89 %.
    const int available = m_scroll->viewport()->width() -
                          (m_scroll->verticalScrollBar()->isVisible()
                               ? 0
                               : m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent)) -
                          2;
    setZoomPercent(int(100 * available / pageWidth));
}

void PreviewWindow::setZoomPercent(int percent)
{
    // A narrow window can give fitToWidth less than 10 %, which is raised to 10 % here.
    percent = std::clamp(percent, kMinZoom, kMaxZoom);
    if (percent == m_zoom)
        return;
    m_zoom = percent;
    refresh();
}

void PreviewWindow::refresh()
{
    // m_page counts from 1; the view's index counts from 0.
    m_view->showPage(m_page - 1, m_zoom / 100.0);
    {
        // The signal is blocked so that setting the value does not call goToPage again.
        const QSignalBlocker block(m_pageEdit);
        m_pageEdit->setValue(m_page);
    }
    updateControls();
}

// Leaves the page field's text alone, so a slice of the layout never disturbs the user's typing.
void PreviewWindow::updateControls()
{
    const bool complete = m_doc.isComplete();
    // While the layout goes on, the large maximum lets the user type a page that is not laid out
    // yet; goToPage then lays it out.
    const int lastPage = complete ? std::max(1, m_doc.pageCount()) : kUnknownLastPage;
    if (m_pageEdit->maximum() != lastPage) {
        // If the new maximum is below the value, the spin box changes the value; the blocked
        // signal keeps that from moving the page.
        const QSignalBlocker block(m_pageEdit);
        m_pageEdit->setMaximum(lastPage);
    }
    m_pageCount->setText(complete ? QString("de %1").arg(m_doc.pageCount()) : QString("de ..."));
    m_zoomLabel->setText(QString("%1%").arg(m_zoom));
    const bool notFirst = m_page > 1;
    // An incomplete document keeps next and last enabled, even on the last page laid out so far.
    const bool notLast = m_page < m_doc.pageCount() || !complete;
    m_first->setEnabled(notFirst);
    m_prior->setEnabled(notFirst);
    m_next->setEnabled(notLast);
    m_last->setEnabled(notLast);
}

void PreviewWindow::print()
{
    // Printing runs inside base::guarded, so an exception from it does not leave print().
    base::guarded([this] { printWithStatus(m_doc, m_printer, m_options, this); });
    // Printing lays out every page first.
    if (m_doc.isComplete() && m_slicer->isActive()) {
        m_slicer->stop();
        updateControls();
        m_view->repaintPage();
    }
}

} // namespace reports
