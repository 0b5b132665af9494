/*
 * Drives the database configuration wizard through its real widgets and checks the outcome on a
 * live PostgreSQL server. A test pushes a script into the DialogRunner, then calls
 * ShowConfigDialog, during which the script types and clicks in the dialog. Values the script
 * notes in captured variables are checked afterwards together with the return value, the recorded
 * messages, the log, the settings file and the main connection. The settings globals, the main
 * connection and the application folder are shared with the program, so they are reset around each
 * test.
 */
#include "app/Sys_Config_Frm.h"
#include "app/Sys_Functions.h"
#include "platform/shell/AppFolder.h"
#include "platform/widgets/DialogRunner.h"
#include "platform/widgets/Messages.h"
#include "support/TestSupport.h"
#include "support/UserInput.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

// These texts are compared whole with what the wizard shows, so a change of its wording must be
// repeated here.
const QString Question = u"指定的数据库不存在，是否创建一个新的数据库？"_s;
const QString Success = u"成功配置数据库登录参数！"_s;
const QString InitFailed = u"系统初始化失败，请与软件提供商联系！"_s;

// Joins host and port in the form the server box takes: a host of /tmp/pg and a port of 5432 give
// "/tmp/pg:5432".
QString testServer()
{
    return qEnvironmentVariable("MARVESTA_PG_HOST") + u':' + qEnvironmentVariable("MARVESTA_PG_PORT");
}
QString testUser() { return qEnvironmentVariable("MARVESTA_PG_USER"); }

// Asks the catalogue through its own connection to the postgres database, so it works while the
// main connection is closed. The name is a bound value and needs no quoting; the match is
// case-sensitive. No row gives an invalid QVariant, hence false.
bool pgDatabaseExists(const QString &name)
{
    mv::Connection admin{QString()};
    admin.open(mvtest::pgParams(u"postgres"_s));
    return admin.scalar(u"select 1 from pg_database where datname = :n"_s, {{u"n"_s, name}}).isValid();
}

// Searches the whole widget tree below the dialog by object name and type. A miss ends the test
// program through qFatal, so callers may use the result without a null check.
template <typename T> T *child(QDialog *d, const char16_t *name)
{
    T *w = d->findChild<T *>(QString::fromUtf16(name));
    if (!w)
        qFatal("missing child %s", qPrintable(QString::fromUtf16(name)));
    return w;
}

// The click is delivered synchronously: the button's handler has finished when this returns, so a
// script may inspect the dialog on its next line.
void click(QDialog *d, const char16_t *name)
{
    QTest::mouseClick(child<QPushButton>(d, name), Qt::LeftButton);
}

// Types the server page as a user would.
void fillServerPage(QDialog *d, const QString &server, const QString &user, const QString &password)
{
    // The box may open with a server already filled in. Selecting everything and pressing Delete
    // empties it first, otherwise the typed text would be added to the old one.
    auto *s = child<QComboBox>(d, u"RzCB_Server");
    s->setFocus();
    s->lineEdit()->selectAll();
    QTest::keyClick(s->lineEdit(), Qt::Key_Delete);
    mvtest::typeWithInputMethod(s->lineEdit(), server);
    auto *u = child<QLineEdit>(d, u"RzEd_UserName");
    u->clear();
    mvtest::typeWithInputMethod(u, user);
    auto *p = child<QLineEdit>(d, u"RzEdi_PassWord");
    p->clear();
    mvtest::typeWithInputMethod(p, password);
}

// Replaces whatever the box holds, so a script can call it again after a refusal to correct its
// first entry.
void typeDatabase(QDialog *d, const QString &name)
{
    auto *box = child<QComboBox>(d, u"RzCB_Database");
    box->lineEdit()->selectAll();
    QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
    mvtest::typeWithInputMethod(box->lineEdit(), name);
}

// The wizard's pages are tabs of which just one may be visible. True only if the current tab is
// that one and its page has the given name; with two visible tabs the count is 2 and the result is
// false, even if the right page is in front.
bool onPage(QDialog *d, const char16_t *page)
{
    auto *tabs = child<QTabWidget>(d, u"PageControl");
    const int current = tabs->currentIndex();
    int visibleTabs = 0;
    for (int i = 0; i < tabs->count(); ++i)
        visibleTabs += tabs->isTabVisible(i) ? 1 : 0;
    return visibleTabs == 1 && tabs->isTabVisible(current) &&
           tabs->currentWidget()->objectName() == QString::fromUtf16(page);
}

// Joins all .txt files of the log folder, so callers need not know which file an entry went to. A
// missing folder or an unreadable file adds nothing, which makes a later contains() check fail
// rather than crash.
QString logText()
{
    QString all;
    const QDir dir(mv::appPath(u"log"_s));
    for (const QString &f : dir.entryList({u"*.txt"_s}, QDir::Files)) {
        QFile file(dir.filePath(f));
        if (file.open(QIODevice::ReadOnly))
            all += QString::fromUtf8(file.readAll());
    }
    return all;
}

} // namespace

// Each test gets a new application folder and empty settings from init(), and cleanup() closes the
// connection and drops the databases that the test named. Only existingDb lives for the whole run.
class TestConfigWizard : public QObject {
    Q_OBJECT
    std::unique_ptr<mvtest::TestAppFolder> folder;
    // Created once in initTestCase() and shared by the tests that need a database the wizard finds
    // already there; they connect to it but leave it in place.
    QString existingDb;
    // Names handed out by newDatabaseName() during the current test, whether or not the database
    // was ever made.
    QStringList dropLater;

    // The folder is new for each test, so the existence of this file shows that the wizard, or the
    // test itself, wrote it.
    QString configFile() const { return folder->path() + u"/ConfigParam.ini"_s; }

    // An empty replacement means the real schema, not an empty script, so a test that wants no
    // script must remove the file and skip this call. QFile::copy does not overwrite, so the
    // copying branch needs the target to be absent; the writing branch truncates an existing file.
    void installSchema(const QByteArray &replacement = {})
    {
        QDir(folder->path()).mkpath(u"schema"_s);
        const QString target = folder->path() + u"/schema/postgresql.sql"_s;
        if (replacement.isEmpty()) {
            QVERIFY(QFile::copy(QStringLiteral(MARVESTA_SCHEMA_DIR) + u"/postgresql.sql"_s, target));
        } else {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(replacement);
        }
    }

    // The wizard's next run: the test server, then `name` as the database to make.
    static void pushCreationOf(const QString &name)
    {
        // The name is captured by value because the script runs after this function has returned.
        // Scripts pushed inside a test may capture by reference, since ShowConfigDialog() is
        // called while the test's locals still exist.
        mv::DialogRunner::push([name](QDialog *d) {
            fillServerPage(d, testServer(), testUser(), QString());
            click(d, u"RzBt_Next");
            typeDatabase(d, name);
            click(d, u"RzBt_OK");
        });
    }

    QString newDatabaseName()
    {
        // Capitals and Chinese characters make the name one that PostgreSQL keeps only when it is
        // quoted; unquoted, "Mvw" would be folded to "mvw". Ten hex digits of a fresh UUID keep
        // runs apart.
        const QString name = u"Mvw_新库_"_s + QUuid::createUuid().toString(QUuid::Id128).left(10);
        // Noted before the database exists, so cleanup() also drops it when the test fails
        // halfway.
        dropLater << name;
        return name;
    }

private Q_SLOTS:
    // With CI mode on, a missing server is a failure, so the suite cannot pass by skipping itself;
    // elsewhere it is a skip. Either way Qt Test runs none of the test functions.
    void initTestCase()
    {
        if (!mvtest::pgAvailable()) {
            if (mvtest::ciMode())
                QFAIL("PostgreSQL test server not reachable (CI=true)");
            QSKIP("PostgreSQL test server not available");
        }
        existingDb = mvtest::createPgDatabase();
    }
    void cleanupTestCase()
    {
        mvtest::dropPgDatabase(existingDb);
    }

    void init()
    {
        folder = std::make_unique<mvtest::TestAppFolder>();
        installSchema();
        // These globals outlive a test. Without the reset, the wizard would open with the values
        // the previous test left.
        ServerName.clear();
        DatabaseName.clear();
        UserName.clear();
        PassWord.clear();
    }
    void cleanup()
    {
        mv::DialogRunner::clear();
        // PostgreSQL refuses to drop a database that still has sessions, so the main connection
        // must close before the loop below.
        mv::ConnectMain().close();
        // The quotes are added here because these names are mixed-case; existingDb is passed
        // without them.
        for (const QString &db : std::as_const(dropLater))
            mvtest::dropPgDatabase(u'"' + db + u'"');
        dropLater.clear();
        folder.reset();
    }

    void listsServerDatabasesAndCancelWritesNothing()
    {
        mv::MessageRecorder messages;
        QStringList listed;
        bool priorShowsServer = false;
        mv::DialogRunner::push([&](QDialog *d) {
            // A failing check inside a script marks the test as failed but returns from the script
            // only; ShowConfigDialog() and the checks after it still run.
            QVERIFY(onPage(d, u"TabSheet_Server"));
            QCOMPARE(d->windowTitle(), u"配置参数"_s);
            fillServerPage(d, testServer(), testUser(), u"secret"_s);
            click(d, u"RzBt_Next");
            QVERIFY(onPage(d, u"TabSheet_Database"));
            auto *box = child<QComboBox>(d, u"RzCB_Database");
            for (int i = 0; i < box->count(); ++i)
                listed << box->itemText(i);
            click(d, u"RzBt_Prior");
            priorShowsServer = onPage(d, u"TabSheet_Server");
            click(d, u"RzBt_Next");
            click(d, u"RzBt_D_Cancel");
        });
        QVERIFY(!ShowConfigDialog());
        QVERIFY(messages.isEmpty());
        QVERIFY(priorShowsServer);
        // Ordinary databases and postgres are offered, while the two templates are left out.
        // Moving back and forth between the pages and cancelling must leave neither a message, a
        // settings file nor an open connection.
        QVERIFY(listed.contains(existingDb));
        QVERIFY(listed.contains(u"postgres"_s));
        QVERIFY(!listed.contains(u"template0"_s));
        QVERIFY(!listed.contains(u"template1"_s));
        QVERIFY(!QFileInfo::exists(configFile()));
        QVERIFY(!mv::ConnectMain().isOpen());
    }

    void nextRefusesBadServerPage_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focused");
        // Blanks alone count as empty. The "<test>" mark is replaced by the real server address in
        // the test. An empty last column means that no focus is checked and the message is looked
        // for in the log instead.
        QTest::newRow("no server") << u"   "_s << u"marvesta"_s << u"服务器不能为空！"_s << u"RzCB_Server"_s;
        QTest::newRow("no account") << u"<test>"_s << u"  "_s << u"用户名不能为空！"_s << u"RzEd_UserName"_s;
        QTest::newRow("unreachable server") << u"/nonexistent/socket/folder"_s << u"nobody"_s
                                            << u"数据库服务器用户 nobody 登录数据库失败！"_s << QString();
    }
    void nextRefusesBadServerPage()
    {
        QFETCH(QString, server);
        QFETCH(QString, user);
        QFETCH(QString, message);
        QFETCH(QString, focused);
        mv::MessageRecorder messages;
        bool stayed = false;
        QString focus;
        mv::DialogRunner::push([&](QDialog *d) {
            // QApplication::focusWidget() reports a widget only while a window of the program is
            // active.
            d->activateWindow();
            fillServerPage(d, server == u"<test>" ? testServer() : server, user, QString());
            click(d, u"RzBt_Next");
            stayed = onPage(d, u"TabSheet_Server") && d->isVisible();
            QWidget *f = QApplication::focusWidget();
            // The focus may lie on an unnamed inner part of a control, so climb to the nearest
            // ancestor with a name. No focus at all gives an empty string.
            while (f && f->objectName().isEmpty())
                f = f->parentWidget();
            focus = f ? f->objectName() : QString();
            click(d, u"RzBt_S_Cancel");
        });
        QVERIFY(!ShowConfigDialog());
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(messages.last().caption, u"Marvesta"_s);
        QCOMPARE(messages.last().icon, QMessageBox::Information);
        QVERIFY(stayed);
        if (!focused.isEmpty())
            QCOMPARE(focus, focused);
        else
            QVERIFY(logText().contains(message));
        QVERIFY(!QFileInfo::exists(configFile()));
    }

    void systemDatabaseRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // The name is trimmed and compared without regard to case, while the message repeats it as
        // typed: " Postgres " is refused as "Postgres".
        QTest::newRow("postgres with blanks") << u" Postgres "_s << u"Postgres是系统数据库,请重新输入！"_s;
        QTest::newRow("template0") << u"template0"_s << u"template0是系统数据库,请重新输入！"_s;
        QTest::newRow("TEMPLATE1") << u"TEMPLATE1"_s << u"TEMPLATE1是系统数据库,请重新输入！"_s;
    }
    void systemDatabaseRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        mv::MessageRecorder messages;
        bool stayed = false;
        // Starts as true, so a script that stops before setting it makes the test fail instead of
        // passing unnoticed.
        bool writtenAfterRefusal = true;
        mv::DialogRunner::push([&](QDialog *d) {
            fillServerPage(d, testServer(), testUser(), QString());
            click(d, u"RzBt_Next");
            typeDatabase(d, typed);
            click(d, u"RzBt_OK");
            stayed = d->isVisible() && onPage(d, u"TabSheet_Database");
            writtenAfterRefusal = QFileInfo::exists(configFile());
            // Corrected, the same window goes on to an existing database.
            typeDatabase(d, existingDb);
            click(d, u"RzBt_OK");
        });
        QVERIFY(ShowConfigDialog());
        // There is no creation question in the list: the system name is refused before it, and the
        // second name already exists.
        QCOMPARE(messages.texts(), (QStringList{message, Success}));
        QVERIFY(stayed);
        QVERIFY(!writtenAfterRefusal);
        QCOMPARE(mv::ConnectMain().params().database, existingDb);
    }

    void createsMissingDatabaseAndWritesSettings()
    {
        const QString name = newDatabaseName();
        // Each character tests another layer: %1 would be taken by QString::arg, the semicolon can
        // split connection options or start a comment in a settings file, the quotes can end a
        // literal, and the last one is not ASCII.
        const QString password = u"p%1;'\"码"_s;
        mv::MessageRecorder messages;
        // The answer must be set before the wizard runs, because the question comes up inside
        // ShowConfigDialog().
        messages.answer(QMessageBox::Yes);
        mv::DialogRunner::push([&](QDialog *d) {
            fillServerPage(d, testServer(), u" "_s + testUser(), password);
            click(d, u"RzBt_Next");
            typeDatabase(d, u"  "_s + name + u" "_s);
            click(d, u"RzBt_OK");
        });
        QVERIFY(ShowConfigDialog());
        QCOMPARE(messages.texts(), (QStringList{Question, Success}));
        QCOMPARE(messages.boxes().first().icon, QMessageBox::Question);
        QCOMPARE(messages.boxes().first().caption, u"Marvesta"_s);
        QCOMPARE(messages.boxes().first().buttons, QMessageBox::Yes | QMessageBox::No);
        // A plain question box: its first button, Yes, is preselected.
        QCOMPARE(messages.boxes().first().defaultButton, QMessageBox::Yes);
        QCOMPARE(messages.boxes().last().icon, QMessageBox::Information);
        QVERIFY(logText().contains(Success));

        // The new database holds the system's schema and seed rows, and the program works on it.
        QVERIFY(mv::ConnectMain().isOpen());
        QCOMPARE(mv::ConnectMain().backend(), mv::Backend::PostgreSQL);
        QCOMPARE(mv::ConnectMain().params().database, name);
        QCOMPARE(mv::ConnectMain()
                     .scalar(u"select count(*) from Sys_Users where UserZhangHao = :a"_s, {{u"a"_s, u"admin"_s}})
                     .toInt(),
                 1);
        QVERIFY(mv::ConnectMain().scalar(u"select count(*) from Privilege"_s).toInt() > 0);

        // The settings file: owner-only, the choice trimmed, the password enciphered.
        QCOMPARE(QFile::permissions(configFile()) & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(QFile::permissions(configFile()) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther |
                                                      QFile::WriteOther | QFile::ExeOther | QFile::ExeGroup),
                 QFile::Permissions());
        QSettings ini(configFile(), QSettings::IniFormat);
        ini.beginGroup(u"DataBaseConnect"_s);
        QCOMPARE(ini.value(u"DatabaseType"_s).toString(), u"1"_s);
        QCOMPARE(ini.value(u"ServerName"_s).toString(), testServer());
        QCOMPARE(ini.value(u"DatabaseName"_s).toString(), name);
        QCOMPARE(ini.value(u"UserName"_s).toString(), testUser());
        const QString stored = ini.value(u"PassWord"_s).toString();
        QVERIFY(!stored.contains(u"码"_s));
        QFile raw(configFile());
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QString rawText = QString::fromUtf8(raw.readAll());
        // The enciphered text must stand in the file exactly as QSettings returns it, without
        // quoting or escapes, and decode to the typed password.
        QVERIFY(rawText.contains(u"PassWord="_s + stored));
        QVERIFY(!rawText.contains(password));
        QCOMPARE(DecodePassword(stored, ConfigPasswordKey()), password);

        // Read back as the program reads it at start-up.
        ServerName.clear();
        DatabaseName.clear();
        PassWord.clear();
        QVERIFY(ReadConnectionConfig());
        QCOMPARE(ServerName, testServer());
        QCOMPARE(DatabaseName, name);
        QCOMPARE(PassWord, password);
    }

    // An application folder that holds only the user's data (MARVESTA_HOME) takes the schema
    // that lies beside the program.
    void schemaBesideTheProgramServesAFolderWithoutOne()
    {
        QVERIFY(QDir(folder->path() + u"/schema"_s).removeRecursively());
        const QString beside = QCoreApplication::applicationDirPath() + u"/schema"_s;
        // Must come before the guard is set: if a schema folder already lay beside the program,
        // the test ends here and the guard cannot delete it.
        QVERIFY(!QFileInfo::exists(beside));
        // Also runs when a later check returns early. A folder left behind would supply a schema
        // to the "no script" case of failedCreationLeavesNoDatabase().
        auto removeBeside = qScopeGuard([&] { QDir(beside).removeRecursively(); });
        QVERIFY(QDir().mkpath(beside));
        QVERIFY(QFile::copy(QStringLiteral(MARVESTA_SCHEMA_DIR) + u"/postgresql.sql"_s, beside + u"/postgresql.sql"_s));

        const QString name = newDatabaseName();
        mv::MessageRecorder messages;
        messages.answer(QMessageBox::Yes);
        pushCreationOf(name);
        QVERIFY(ShowConfigDialog());
        QCOMPARE(messages.texts(), (QStringList{Question, Success}));
        QCOMPARE(mv::ConnectMain().params().database, name);
        QCOMPARE(mv::ConnectMain().scalar(u"select count(*) from Sys_Users"_s).toInt(), 1);
    }

    void missingDatabaseAnsweredNo()
    {
        const QString name = newDatabaseName();
        mv::MessageRecorder messages;
        messages.answer(QMessageBox::No);
        bool stayed = false;
        mv::DialogRunner::push([&](QDialog *d) {
            fillServerPage(d, testServer(), testUser(), QString());
            click(d, u"RzBt_Next");
            typeDatabase(d, name);
            click(d, u"RzBt_OK");
            // Answering No returns to the database page with the dialog still open, so the script
            // has to cancel it to end the wizard.
            stayed = d->isVisible() && onPage(d, u"TabSheet_Database");
            click(d, u"RzBt_D_Cancel");
        });
        QVERIFY(!ShowConfigDialog());
        QCOMPARE(messages.texts(), QStringList{Question});
        QVERIFY(stayed);
        QVERIFY(!pgDatabaseExists(name));
        QVERIFY(!QFileInfo::exists(configFile()));
    }

    void failedCreationLeavesNoDatabase_data()
    {
        QTest::addColumn<QByteArray>("schema");
        // The first statement is valid and the second is not, so the script fails partway; the new
        // database must be gone afterwards all the same.
        QTest::newRow("broken script") << QByteArray("create table FirstOne (ID integer);\ncreate table Broken (;\n");
        QTest::newRow("no script") << QByteArray();
    }
    void failedCreationLeavesNoDatabase()
    {
        QFETCH(QByteArray, schema);
        // init() has installed the real schema. It must go, or the "no script" row would find it
        // and succeed.
        QFile::remove(folder->path() + u"/schema/postgresql.sql"_s);
        if (!schema.isEmpty())
            installSchema(schema);
        const QString name = newDatabaseName();
        mv::MessageRecorder messages;
        messages.answer(QMessageBox::Yes);
        pushCreationOf(name);
        QVERIFY(!ShowConfigDialog());
        QCOMPARE(messages.texts(), (QStringList{Question, InitFailed}));
        QVERIFY(logText().contains(InitFailed));
        QVERIFY(!pgDatabaseExists(name));
        QVERIFY(!QFileInfo::exists(configFile()));
        QVERIFY(!mv::ConnectMain().isOpen());
    }

    // OK connects with what the server box holds at that moment, not with the connection that Next
    // tried. An unreachable server gives its own message and not the question about creating a
    // database.
    void okFindsTheServerGone()
    {
        const QString text = u"连接服务器失败，请检查指定的服务器实例及用户名和口令！"_s;
        mv::MessageRecorder messages;
        bool stayed = false;
        mv::DialogRunner::push([&](QDialog *d) {
            fillServerPage(d, testServer(), testUser(), QString());
            click(d, u"RzBt_Next");
            typeDatabase(d, existingDb);
            // The server goes away between the two pages.
            child<QComboBox>(d, u"RzCB_Server")->setEditText(u"/nonexistent/socket/folder"_s);
            click(d, u"RzBt_OK");
            stayed = d->isVisible() && onPage(d, u"TabSheet_Database");
            click(d, u"RzBt_D_Cancel");
        });
        QVERIFY(!ShowConfigDialog());
        QCOMPARE(messages.texts(), QStringList{text});
        QCOMPARE(messages.last().icon, QMessageBox::Information);
        QVERIFY(stayed);
        QVERIFY(logText().contains(text));
        QVERIFY(!QFileInfo::exists(configFile()));
        QVERIFY(!mv::ConnectMain().isOpen());
    }

    void settingsThatCannotBeWrittenKeepTheWizardOpen()
    {
        const QString text = u"系统异常：写入数据库登录参数失败！"_s;
        // A folder of that name defeats writing for every account, even one that ignores file
        // permissions. The isDir() check at the end shows that the wizard did not replace it.
        QVERIFY(QDir().mkpath(configFile())); // a folder where the settings file should be
        mv::MessageRecorder messages;
        bool stayed = false;
        mv::DialogRunner::push([&](QDialog *d) {
            fillServerPage(d, testServer(), testUser(), QString());
            click(d, u"RzBt_Next");
            typeDatabase(d, existingDb);
            click(d, u"RzBt_OK");
            stayed = d->isVisible() && onPage(d, u"TabSheet_Database");
            click(d, u"RzBt_D_Cancel");
        });
        QVERIFY(!ShowConfigDialog());
        QCOMPARE(messages.texts(), QStringList{text});
        QVERIFY(stayed);
        QVERIFY(logText().contains(text));
        QVERIFY(QFileInfo(configFile()).isDir());
        QVERIFY(!mv::ConnectMain().isOpen());
    }

    // The database exists, so no creation question appears, but PostgreSQL turns away every
    // connection to it. Unlike the failures that leave the window open, this one ends the wizard
    // on OK, so the script has no Cancel click.
    void databaseThatRefusesConnectionsEndsTheWizard()
    {
        const QString text = u"连接新配置的数据库失败，请退出重试！"_s;
        const QString closed = mvtest::createPgDatabase();
        {
            mv::Connection admin{QString()};
            admin.open(mvtest::pgParams(u"postgres"_s));
            admin.execRaw(u"alter database "_s + closed + u" allow_connections false"_s);
        }
        mv::MessageRecorder messages;
        mv::DialogRunner::push([&](QDialog *d) {
            fillServerPage(d, testServer(), testUser(), QString());
            click(d, u"RzBt_Next");
            typeDatabase(d, closed);
            click(d, u"RzBt_OK");
        });
        // The result is kept and the database dropped before the first check, because a failing
        // QVERIFY returns at once and this name is not in dropLater.
        const bool confirmed = ShowConfigDialog();
        mvtest::dropPgDatabase(closed);
        QVERIFY(!confirmed);
        QCOMPARE(messages.texts(), QStringList{text});
        QVERIFY(logText().contains(text));
        QVERIFY(!QFileInfo::exists(configFile()));
        QVERIFY(!mv::ConnectMain().isOpen());
    }

    void opensWithCurrentSettingsOrDefaults()
    {
        // No settings file: the current (empty) settings.
        QString server, database, account;
        QStringList servers;
        // Pushed twice, so the list is cleared on each run. It clicks nothing: a script that ends
        // without confirming makes ShowConfigDialog() return false.
        auto capture = [&](QDialog *d) {
            auto *box = child<QComboBox>(d, u"RzCB_Server");
            server = box->currentText();
            servers.clear();
            for (int i = 0; i < box->count(); ++i)
                servers << box->itemText(i);
            database = child<QComboBox>(d, u"RzCB_Database")->currentText();
            account = child<QLineEdit>(d, u"RzEd_UserName")->text();
        };
        mv::DialogRunner::push(capture);
        QVERIFY(!ShowConfigDialog());
        QCOMPARE(server, QString());
        QCOMPARE(database, QString());

        // A settings file without a database type: the defaults.
        {
            // The inner block matters: QSettings writes its changes to disk at the latest in its
            // destructor, which must run before the wizard reads the file.
            QSettings ini(configFile(), QSettings::IniFormat);
            ini.setValue(u"DataBaseConnect/DatabaseType"_s, QString());
        }
        mv::DialogRunner::push(capture);
        QVERIFY(!ShowConfigDialog());
        // The local host, so that the defaults connect on a standard installation; this
        // computer's name is offered in the list.
        QCOMPARE(server, u"localhost"_s);
        QCOMPARE(database, u"Korvane"_s);
        QCOMPARE(account, u"postgres"_s);
        QVERIFY2(servers.contains(u"localhost"_s), qPrintable(servers.join(u", "_s)));
        if (!LocalComputerName().isEmpty())
            QVERIFY2(servers.contains(LocalComputerName()), qPrintable(servers.join(u", "_s)));
    }

    void serverBoxShowsASocketFolderWithItsPort_data()
    {
        QTest::addColumn<QString>("server");
        QTest::newRow("system socket folder") << u"/var/run/postgresql:5432"_s;
        QTest::newRow("private cluster") << u"/tmp/marvesta-pg.Ab12Cd:5432"_s;
        QTest::newRow("host name") << u"db-server.example.org:5433"_s;
    }
    // Compares the pixel width of the text with the room inside the edit field, so a layout or
    // font change that cuts off a long address fails here. A field 200 pixels wide without margins
    // has room for 196.
    void serverBoxShowsASocketFolderWithItsPort()
    {
        QFETCH(QString, server);
        int needed = 0;
        int room = 0;
        mv::DialogRunner::push([&](QDialog *d) {
            fillServerPage(d, server, testUser(), QString());
            QLineEdit *edit = child<QComboBox>(d, u"RzCB_Server")->lineEdit();
            QCOMPARE(edit->text(), server);
            needed = edit->fontMetrics().horizontalAdvance(server);
            const QMargins margins = edit->textMargins();
            // A line edit keeps two pixels free on each side of its text.
            room = edit->contentsRect().width() - margins.left() - margins.right() - 4;
        });
        QVERIFY(!ShowConfigDialog());
        QVERIFY2(needed <= room, qPrintable(u"%1 > %2"_s.arg(needed).arg(room)));
    }

    void refreshListsLocalAndUsedServers()
    {
        ServerName = u"db.example.org:5433"_s;
        QStringList items;
        QString kept;
        mv::DialogRunner::push([&](QDialog *d) {
            auto *box = child<QComboBox>(d, u"RzCB_Server");
            box->setEditText(u"typed-host"_s);
            click(d, u"RzBt_Refresh");
            for (int i = 0; i < box->count(); ++i)
                items << box->itemText(i);
            kept = box->currentText();
            QVERIFY(box->isEnabled());
        });
        QVERIFY(!ShowConfigDialog());
        // The order counts: localhost, then the computer name unless it is empty or also
        // localhost, then the server from the settings. On a computer named pc1 that makes three
        // entries. The text typed in the box survives the refresh but is not added to the list.
        QStringList expected{u"localhost"_s};
        if (!LocalComputerName().isEmpty() && LocalComputerName() != u"localhost")
            expected << LocalComputerName();
        expected << u"db.example.org:5433"_s;
        QCOMPARE(items, expected);
        QCOMPARE(kept, u"typed-host"_s);
    }
};

// Supplies main() with the application object that the widgets need. The moc file is included
// below because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestConfigWizard)
#include "tst_config_wizard.moc"
