// For the screen tests of every folder: plays the user at the program's save and open dialogs
// (Qt's own file dialog, as on the offscreen platform) through the dialog's own buttons, so that
// Qt's checks run as they do for a user: the open dialog takes only an existing file, the save
// dialog adds its default suffix to a name typed without one and asks before replacing a file.
#pragma once

#include "modaldriver.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace testsupport {

// What the file dialog offered, and what came of the answer.
struct FileDialogSeen
{
    bool shown = false;
    bool saving = false;              // a save dialog; else an open dialog
    bool asksBeforeReplacing = false; // Qt's question before a file is replaced is on
    QStringList filters;
    QString defaultSuffix;
    QString proposed;      // the file name the dialog offered in its name field
    QString question;      // Qt's question before replacing a file, when it came up
    bool leftOpen = false; // Save or Open left the dialog up; the test then pressed Cancel
};

// What the user does at the dialog once the name is typed.
enum class Then {
    Accept,       // presses Save or Open; Qt's question about an existing file is answered Yes
    KeepExisting, // presses Save, answers No to the question and gives up with Cancel
    Cancel,       // presses Cancel
};

// At the next file dialog: notes in `seen` what it offers, types `path` (absolute: the dialog
// moves to its folder and the name goes in the name field) and does `then`. When Save or Open
// leaves the dialog up (after No, or a file the open dialog refuses) the user presses Cancel.
// `seen` must outlive the dialog; the returned timer may be deleted to stop waiting.
inline QTimer *answerFileDialog(FileDialogSeen &seen, const QString &path, Then then = Then::Accept)
{
    return whenModal<QFileDialog>([&seen, path, then](QFileDialog *d) {
        seen.shown = true;
        seen.saving = d->acceptMode() == QFileDialog::AcceptSave;
        seen.asksBeforeReplacing = !d->testOption(QFileDialog::DontConfirmOverwrite);
        seen.filters = d->nameFilters();
        seen.defaultSuffix = d->defaultSuffix();
        auto *name = d->findChild<QLineEdit *>("fileNameEdit");
        auto *box = d->findChild<QDialogButtonBox *>();
        QVERIFY2(name && box, "not Qt's own file dialog");
        seen.proposed = name->text();
        const QFileInfo chosen(path);
        d->setDirectory(chosen.absolutePath());
        name->setText(chosen.fileName());
        if (then == Then::Cancel) {
            box->button(QDialogButtonBox::Cancel)->click();
            return;
        }
        const QPointer<QTimer> answer = whenModal<QMessageBox>([&seen, then](QMessageBox *m) {
            seen.question = m->text();
            m->button(then == Then::Accept ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        box->button(seen.saving ? QDialogButtonBox::Save : QDialogButtonBox::Open)->click();
        delete answer.data();
        if (d->isVisible()) {
            seen.leftOpen = true;
            box->button(QDialogButtonBox::Cancel)->click();
        }
    });
}

} // namespace testsupport
