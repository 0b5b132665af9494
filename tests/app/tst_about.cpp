/*
 * Tests the about box both as a dialog and through the function that formats its system text. The
 * dialog tests queue a closure first, then call ShowAboutBox; the closure reads the labels and
 * closes the box, and the checks on the copied values follow. The formatting test is table-driven
 * and opens no dialog. The expected system lines come from the running kernel, so the dialog test
 * is bound to Linux.
 */
#include "app/About_Frm.h"
#include "platform/widgets/DialogRunner.h"
#include "platform/widgets/Messages.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSysInfo>
#include <QTest>

using namespace Qt::StringLiterals;

class TestAbout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QApplication::setApplicationDisplayName(u"Marvesta"_s); }
    void cleanup() { mv::DialogRunner::clear(); }

    void boxShowsTitleIconAndSystem()
    {
        mv::MessageRecorder messages;
        // Copies taken inside the closure, because the dialog and its labels no longer exist when
        // the checks after ShowAboutBox run.
        QString caption, product, os;
        bool iconShown = false;
        QRect osText;
        int osWidth = 0;
        int lineSpacing = 0;
        QPointer<QDialog> seen;
        mv::DialogRunner::push([&](QDialog *d) {
            seen = d;
            caption = d->windowTitle();
            product = d->findChild<QLabel *>(u"ProductName"_s)->text();
            auto *osLabel = d->findChild<QLabel *>(u"lblOs"_s);
            os = osLabel->text();
            // What the label draws: its text laid out in its room as the label lays it out.
            const int flags = int(osLabel->alignment()) | (osLabel->wordWrap() ? Qt::TextWordWrap : 0);
            // Measures with the label's own alignment and wrapping, so a line too long for the
            // room shows up as extra height or width.
            osText = osLabel->fontMetrics().boundingRect(osLabel->contentsRect(), flags, os);
            osWidth = osLabel->contentsRect().width();
            lineSpacing = osLabel->fontMetrics().lineSpacing();
            iconShown = !d->findChild<QLabel *>(u"ProgramIcon"_s)->pixmap().isNull();
            QCOMPARE(d->findChild<QLabel *>(u"RzLabVer"_s)->text(), u"V1.0"_s);
            auto *ok = d->findChild<QPushButton *>(u"BitBtn1"_s);
            QCOMPARE(ok->text(), u"确定[&O]"_s);
            QVERIFY(ok->isDefault());
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        ShowAboutBox();
        QVERIFY(messages.isEmpty());
        QVERIFY(seen.isNull()); // freed after closing
        QCOMPARE(caption, u"关于 Marvesta"_s);
        QCOMPARE(product, u"软件名称：Marvesta"_s);
        QVERIFY(iconShown);

        const QStringList lines = os.split(u'\n');
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], u"操作系统：Linux"_s);
        const QStringList release = QSysInfo::kernelVersion().split(u'.');
        // Only the first two parts of the kernel release count: 6.8.0-45-generic gives ten spaces,
        // then "6.8 (Build ".
        const QString version = u"          "_s + release[0] + u'.' + QString::number(release[1].toInt()) + u" (Build "_s;
        QVERIFY2(lines[1].startsWith(version), qPrintable(lines[1]));
        QVERIFY2(lines[1].endsWith(u": "_s + Tfrm_about::DistributionText() + u')'), qPrintable(lines[1]));
        // Both lines are shown whole: two lines, each within the label.
        QVERIFY2(osText.width() <= osWidth, qPrintable(u"%1 > %2"_s.arg(osText.width()).arg(osWidth)));
        // Two lines take about twice the line spacing and a wrapped third would reach three times
        // it: at a spacing of 16, 32 passes and 48 fails.
        QVERIFY2(osText.height() < 3 * lineSpacing, qPrintable(QString::number(osText.height())));
    }

    // A version that cannot be read: the box says so and opens with what it has.
    void missingInformationIsSaid()
    {
        mv::MessageRecorder messages;
        // A release text without any number stands in for a version that cannot be read.
        Tfrm_about::KernelVersionOverride = u"?"_s;
        QString os, product;
        mv::DialogRunner::push([&](QDialog *d) {
            os = d->findChild<QLabel *>(u"lblOs"_s)->text();
            product = d->findChild<QLabel *>(u"ProductName"_s)->text();
            d->accept();
        });
        ShowAboutBox();
        // The override is static and would carry over into later tests; it is cleared before the
        // checks because a failing QCOMPARE returns at once.
        Tfrm_about::KernelVersionOverride.clear();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.last().text, u"某些信息不能取得"_s);
        QCOMPARE(messages.last().caption, u"提示"_s);
        QCOMPARE(messages.last().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(product, u"软件名称：Marvesta"_s);
        // Only the caption is left, with no second line.
        QCOMPARE(os, u"操作系统："_s);
    }

    // Each row gives the arguments of OsVersionText and the exact text expected, including the
    // line break and the ten-space indent.
    void versionText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("build");
        QTest::addColumn<QString>("servicePack");
        QTest::addColumn<bool>("hasBuild");
        QTest::addColumn<QString>("expected");
        // The service pack follows the build number after a colon, inside the same parentheses.
        QTest::newRow("with service pack") << u"Windows NT"_s << 5 << 1 << 2600 << u"Service Pack 3"_s << true
                                           << u"Windows NT\n          5.1 (Build 2600: Service Pack 3)"_s;
        QTest::newRow("without service pack")
            << u"Linux"_s << 6 << 1 << 55 << QString() << true << u"Linux\n          6.1 (Build 55)"_s;
        // With hasBuild false the whole parenthesis is dropped, so 14 and 0 give just "14.0" and
        // the build value 0 is not shown.
        QTest::newRow("other kind") << u"freebsd"_s << 14 << 0 << 0 << QString() << false
                                    << u"freebsd\n          14.0"_s;
    }
    void versionText()
    {
        QFETCH(QString, name);
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, build);
        QFETCH(QString, servicePack);
        QFETCH(bool, hasBuild);
        QFETCH(QString, expected);
        QCOMPARE(Tfrm_about::OsVersionText(name, major, minor, build, servicePack, hasBuild), expected);
    }
};

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
