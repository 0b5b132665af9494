#include "app/Application.h"
#include "app/Translations.h"
#include "platform/db/DbError.h"
#include "platform/widgets/ErrorReport.h"
#include "platform/widgets/Messages.h"
#include "support/FailureLog.h"
#include "support/TestSupport.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFileDialog>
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
        mv::MessageRecorder recorder;
        mvtest::FailureLog failures;
        Failing target;
        target.kind = kind;
        QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
        QCoreApplication::sendPostedEvents(&target, QEvent::User);
        QCOMPARE(recorder.texts(), boxes);
        QCOMPARE(failures.lines(), logged);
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
        files.setOption(QFileDialog::DontUseNativeDialog);
        QStringList labels;
        const auto found = files.findChildren<QLabel *>();
        for (QLabel *l : found)
            labels << l->text();
        QVERIFY2(labels.contains(u"查找范围："_s), qPrintable(labels.join(u' ')));
    }

    void fontsOfTheWindowsMapToTheInstalledFont()
    {
        InstallFontSubstitutions();
        const QString installed = u"WenQuanYi Zen Hei"_s;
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
    MarvestaApplication app(argc, argv);
    QApplication::setApplicationName(u"Marvesta"_s);
    TestMainApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_main_application.moc"
