/*
 * Checks what the application object does when an event handler throws, and that the program's
 * texts, dates and fonts are Chinese whatever the environment says. A small object throws while Qt
 * delivers an event to it, and the tests compare the message boxes and log lines collected by two
 * recorders with a table. The locale and font tests call the program's set-up functions and then
 * ask Qt itself what it shows. All of them depend on the order of steps in main, which sets the
 * environment and the locale before the application object is built.
 */
#include "app/Application.h"
#include "app/Sys_Functions.h"
#include "app/Translations.h"
#include "platform/db/DbError.h"
#include "platform/widgets/ErrorReport.h"
#include "platform/widgets/Messages.h"
#include "support/FailureLog.h"
#include "support/TestSupport.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// An object whose event handler fails in a chosen way.
class Failing : public QObject {
public:
    int kind = 0;
    bool afterThrow = false;

protected:
    // Throws on a user event only; the rest go to QObject, so that creating and destroying the
    // object does not set off a failure.
    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        switch (kind) {
        case 0:
            throw mv::SilentAbort();
        case 1:
            throw mv::DbError(mv::DbError::Kind::Other, u"无法打开数据库"_s);
        case 2:
            throw mv::UserError(u"禁止删除根节点！"_s);
        default:
            // Stands for an exception that is none of the program's own types; the table reaches
            // it with kind 3.
            throw std::runtime_error("boom");
        }
    }
};

} // namespace

// The application object of the program body.
class TestMainApplication : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void failingHandlersEndQuietlyOrWithTheirMessage_data()
    {
        // The two text columns differ on purpose: a database error shows a general text and logs
        // its own, while a message for the user is shown as it is and not logged.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("logged");
        QTest::newRow("silent abort") << 0 << QStringList() << QStringList();
        QTest::newRow("database error") << 1 << QStringList{u"操作出错！"_s} << QStringList{u"无法打开数据库"_s};
        QTest::newRow("message for the user") << 2 << QStringList{u"禁止删除根节点！"_s} << QStringList();
        QTest::newRow("other error") << 3 << QStringList{u"操作出错！"_s} << QStringList{u"boom"_s};
    }
    void failingHandlersEndQuietlyOrWithTheirMessage()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, logged);
        // Both recorders have to exist before the event is delivered, or the box and the log line
        // would not be collected.
        mv::MessageRecorder recorder;
        mvtest::FailureLog failures;
        Failing target;
        target.kind = kind;
        // Qt owns a posted event and deletes it after delivery, hence the plain new. The next call
        // delivers it at once, so the results can be checked without running an event loop.
        QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
        QCoreApplication::sendPostedEvents(&target, QEvent::User);
        QCOMPARE(recorder.texts(), boxes);
        QCOMPARE(failures.lines(), logged);
        // A silent abort leaves no box, so there is no last one to look at.
        if (!boxes.isEmpty()) {
            QCOMPARE(recorder.last().icon, QMessageBox::Critical);
            QCOMPARE(recorder.last().caption, u"Marvesta"_s);
        }
    }

    // The standard buttons of the message boxes and the file dialogs of backup and restore.
    void qtsOwnTextsAreChinese()
    {
        QVERIFY(LoadQtTranslations());
        QMessageBox box(QMessageBox::Question, u"Marvesta"_s, u"?"_s,
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
        QStringList buttons;
        for (auto b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok, QMessageBox::Cancel})
            buttons << box.button(b)->text();
        QCOMPARE(buttons, (QStringList{u"是(&Y)"_s, u"否(&N)"_s, u"确定"_s, u"取消"_s}));
        QFileDialog files(nullptr, u"备份数据"_s);
        // Qt's own dialog is built from widgets, so its labels can be found as children; a native
        // one has none to find.
        files.setOption(QFileDialog::DontUseNativeDialog);
        QStringList labels;
        const auto found = files.findChildren<QLabel *>();
        for (QLabel *l : found)
            labels << l->text();
        QVERIFY2(labels.contains(u"查找范围："_s), qPrintable(labels.join(u' ')));
    }

    // Under a C locale (as main sets it below) the program still speaks Chinese: Qt's file list
    // names a folder and writes its date as a Chinese user reads them, and so does the log.
    void chineseWhateverTheEnvironment()
    {
        QVERIFY(LoadQtTranslations());
        const QLocale chinese(QLocale::Chinese, QLocale::China);
        QCOMPARE(QLocale().name(), u"zh_CN"_s);
        QCOMPARE(QLocale::system().name(), u"zh_CN"_s);

        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(u"备份"_s));
        QFileSystemModel files;
        const QModelIndex root = files.setRootPath(dir.path());
        // The model reads the folder in a background thread, so the row appears only after events
        // have been handled.
        QTRY_COMPARE(files.rowCount(root), 1);
        const QModelIndex folder = files.index(0, 0, root);
        // Column 2 of the model is the file type and column 3 the time of the last change.
        QCOMPARE(files.index(0, 2, root).data().toString(), u"文件夹"_s);
        QCOMPARE(files.index(0, 3, root).data().toString(), chinese.toString(files.lastModified(folder), QLocale::ShortFormat));

        mvtest::TestAppFolder app;
        // The clock may move on to the next second while the line is written, so the stamp may
        // match the time before or the time after the call.
        const QDateTime before = QDateTime::currentDateTime();
        AppendLogLine(u"记录"_s, u"KorvaneLog"_s);
        const QDateTime after = QDateTime::currentDateTime();
        QFile log(app.path() + u"/log/KorvaneLog.txt"_s);
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The stamp is all that stands before the first tab of the file.
        const QString stamp = QString::fromUtf8(log.readAll()).section(u'\t', 0, 0);
        QStringList expected;
        for (const QDateTime &t : {before, after})
            expected << chinese.toString(t.date(), QLocale::ShortFormat) + u' ' + chinese.toString(t.time(), QLocale::LongFormat);
        QVERIFY2(expected.contains(stamp), qPrintable(stamp + u" / "_s + expected.join(u" / "_s)));
    }

    void fontsOfTheWindowsMapToTheInstalledFont()
    {
        InstallFontSubstitutions();
        const QString installed = u"WenQuanYi Zen Hei"_s;
        // The substitution is checked on every machine, but the family Qt really picks only where
        // the font is installed; elsewhere Qt falls back to some other font.
        const bool available = QFontDatabase::families().contains(installed);
        for (const QString &family : {u"宋体"_s, u"黑体"_s, u"楷体_GB2312"_s}) {
            QVERIFY2(QFont::substitutes(family).contains(installed, Qt::CaseInsensitive), qPrintable(family));
            if (available)
                QCOMPARE(QFontInfo(QFont(family)).family(), installed);
        }
    }
};

int main(int argc, char *argv[])
{
    // A user whose environment names the C locale.
    qputenv("LC_ALL", "C");
    qputenv("LANG", "C");
    // Comes after the environment is set and before the application object exists, so the tests
    // show that the Chinese locale wins over the C locale.
    UseChineseLocale();
    MarvestaApplication app(argc, argv);
    QApplication::setApplicationName(u"Marvesta"_s);
    TestMainApplication test;
    // qExec returns the number of failed tests, so the process ends with 0 only if none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_main_application.moc"
