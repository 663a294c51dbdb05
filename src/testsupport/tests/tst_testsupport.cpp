// The modal-dialog driver's waits as a test meets them: a wait is answered when its dialog comes,
// may be stopped by the test, and fails the test when its dialog never came; a wait outside any
// scope stops the program. Each case runs in a child process of this program, whose result and
// output are checked.
#include <testsupport/modaldriver.h>

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTest>

// The tests the child process runs, one per case.
class ChildTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void dialogCame()
    {
        testsupport::ModalWaits waits;
        bool answered = false;
        testsupport::whenModal<QMessageBox>([&](QMessageBox *m) {
            answered = true;
            m->accept();
        });
        QMessageBox box(QMessageBox::Information, "Quorvila", "Pronto");
        box.exec();
        QVERIFY(answered);
    }
    void neverCame()
    {
        testsupport::ModalWaits waits;
        testsupport::whenModal<QMessageBox>([](QMessageBox *m) { m->accept(); });
    }
    void stoppedByTheTest()
    {
        testsupport::ModalWaits waits;
        delete testsupport::whenModal<QMessageBox>([](QMessageBox *m) { m->accept(); });
    }
    void failedBefore()
    {
        testsupport::ModalWaits waits;
        testsupport::whenModal<QMessageBox>([](QMessageBox *m) { m->accept(); });
        QFAIL("the test's own failure");
    }
    void innermostScope()
    {
        // The inner scope owns the wait armed while it is the innermost, and answers for it.
        testsupport::ModalWaits outer;
        {
            testsupport::ModalWaits inner;
            testsupport::whenModal<QDialog>([](QDialog *d) { d->accept(); });
        }
    }
    void outsideAnyScope()
    {
        testsupport::whenModal<QMessageBox>([](QMessageBox *m) { m->accept(); });
    }
};

class ModalWaitsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void endOfScope_data()
    {
        QTest::addColumn<QString>("child");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QString>("said");    // in the child's output
        QTest::addColumn<QString>("notSaid"); // never in it
        const QString never = "a modal dialog waited for never came up";
        QTest::newRow("answered") << "dialogCame" << true << "PASS" << never;
        QTest::newRow("never came") << "neverCame" << false << never + ": QMessageBox"
                                    << "";
        QTest::newRow("stopped by the test") << "stoppedByTheTest" << true << "PASS" << never;
        QTest::newRow("failed before")
            << "failedBefore" << false << "the test's own failure" << never;
        QTest::newRow("innermost scope") << "innermostScope" << false << never + ": QDialog"
                                         << "";
        QTest::newRow("outside any scope")
            << "outsideAnyScope" << false
            << "waiting for a modal QMessageBox outside any testsupport::ModalWaits"
            << "";
    }
    void endOfScope()
    {
        QFETCH(QString, child);
        QFETCH(bool, passes);
        QFETCH(QString, said);
        QFETCH(QString, notSaid);
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QCoreApplication::applicationFilePath(), {"child", child});
        QVERIFY(p.waitForFinished(30000));
        const QString out = QString::fromUtf8(p.readAll());
        QCOMPARE(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, passes);
        QVERIFY2(out.contains(said), qPrintable(out));
        if (!notSaid.isEmpty())
            QVERIFY2(!out.contains(notSaid), qPrintable(out));
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "child") {
        ChildTest t;
        return QTest::qExec(&t, argc - 1, argv + 1);
    }
    ModalWaitsTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_testsupport.moc"
