/*
 * A small application-modal progress window for long file jobs. start() sets the caption and two
 * text lines, empties the bar and shows the window. progress() returns a callback that moves the
 * bar as work is done, and finish() fills the bar and hides the window. Callers call start()
 * before using the callback and finish() after the work ends.
 */
#include "UUserFiles.h"

#include <base/mensagem.h>
#include <base/windowhints.h>

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace users {

TFormUserFiles::TFormUserFiles(QWidget *parent) : QDialog(parent)
{
    setObjectName("TFormUserFiles");
    setStyleSheet("QDialog#TFormUserFiles { background: #D9EAD9; }");
    setWindowModality(Qt::ApplicationModal);
    base::withoutCloseBox(this);
    m_label1 = new QLabel;
    m_label1->setObjectName("Label1");
    m_label2 = new QLabel;
    m_label2->setObjectName("Label2");
    for (QLabel *l : {m_label1, m_label2}) {
        l->setAlignment(Qt::AlignCenter);
        l->setTextFormat(Qt::PlainText);
    }
    m_bar = new QProgressBar;
    m_bar->setObjectName("ProgressBar1");
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(16, 14, 16, 14);
    l->addWidget(m_label1);
    l->addWidget(m_label2);
    l->addWidget(m_bar);
    setFixedWidth(360);
}

void TFormUserFiles::start(const QString &caption, const QString &line1, const QString &line2)
{
    setWindowTitle(caption);
    m_label1->setText(line1);
    m_label2->setText(line2);
    m_bar->setValue(0);
    show();
    // Pending events are processed without user input, so the window paints at once even though
    // the caller goes on with blocking work.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

Progress TFormUserFiles::progress()
{
    // Example: done 512 of total 2048 gives 250 thousandths. Done past total is clamped, so 3000
    // of 2048 gives 1000. A total of zero or less gives 0.
    return [this](qint64 done, qint64 total) {
        // The bar counts in thousandths: file sizes do not fit an int.
        m_bar->setValue(total > 0 ? int(std::min<qint64>(done, total) * 1000 / total) : 0);
        // Repaints the bar during the caller's loop; clicks and keys stay queued until the work
        // returns.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

void TFormUserFiles::finish()
{
    m_bar->setValue(m_bar->maximum());
    hide();
}

void TFormUserFiles::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    Tag = 0;
    base::placeDialog(this, base::mainWindow());
}

} // namespace users
