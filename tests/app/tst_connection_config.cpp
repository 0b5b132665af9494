/*
 * Checks how the program gets from its settings file to an open database. Each test, and each row
 * of a table, gets its own application folder and connection from init, and most put an ini file
 * there. They then call ReadConnectionConfig, ConnectDatabase or WriteConfig and compare the
 * globals, the connection parameters, the log text and what is left in the folder. The globals
 * outlive a test and are not reset by init or cleanup, so a test that cares about an old value
 * sets it first. Cleanup closes the connections before it drops the folder that holds their files.
 */
#include "app/IniFile.h"
#include "app/Sys_Connection.h"
#include "app/Sys_Functions.h"
#include "platform/shell/AppFolder.h"
#include "platform/widgets/Messages.h"
#include "support/TestSupport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// What a table row expects of ReadConnectionConfig: a return value, or a ConfigError thrown. The
// rows store it as int, so the type needs no metatype registration.
enum Outcome { False, True, Throws };

// Opened without the Text flag, so line ends and malformed bytes reach the reader exactly as the
// test gives them. A failed check returns from this helper, not from the test that called it.
void writeRaw(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(content), content.size());
}

// A file that cannot be opened gives the same empty array as an empty file. Where the difference
// matters, the caller has to ask for the file's existence as well.
QByteArray readRaw(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Uses the key in force at the moment of the call, so the text deciphers to the password only
// while that same key is in force.
QByteArray enciphered(const QString &password)
{
    return EncodePassword(password, ConfigPasswordKey()).toUtf8();
}

// Hidden and system entries count too, so a temporary file left behind by a write shows up in the
// comparison. QDir sorts by name without regard to case, which puts ConfigParam.ini before log.
QStringList folderEntries(const QString &path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// On Unix, Qt reports the rights of the running user apart from those of the owner. For a file
// that the user owns both sets appear, so both must be masked out before the remaining rights can
// be compared with none.
const QFile::Permissions OwnerReadWrite = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

} // namespace

// A slot whose name ends in _data supplies the rows for the slot of the same name without it.
// QTest runs init and cleanup around each row, so rows share neither folder nor connection.
class TestConnectionConfig : public QObject {
    Q_OBJECT
    std::unique_ptr<mvtest::TestAppFolder> folder;
    // Declared after the folder, so it is also destroyed before it if cleanup does not get to run.
    std::unique_ptr<mv::Connection> conn;

    // Worked out on each call, because init replaces the folder for each test.
    QString iniPath() const { return folder->path() + u"/ConfigParam.ini"_s; }

    // The log has one file per day, named after the current date. Without a log the result is
    // empty, and a check for some cause in it fails.
    QString logText() const
    {
        const QString name = u"/log/KorvaneLog"_s + QDate::currentDate().toString(u"yyyyMMdd"_s) + u".txt"_s;
        return QString::fromUtf8(readRaw(folder->path() + name));
    }

private Q_SLOTS:
    void init()
    {
        folder = std::make_unique<mvtest::TestAppFolder>();
        conn = std::make_unique<mv::Connection>(QString());
        // Without the variable ConfigPasswordKey gives the built-in default, so a key set in the
        // caller's environment does not change what the test body deciphers.
        qunsetenv("MARVESTA_CONFIG_PASSWORD_KEY");
    }
    void cleanup()
    {
        // The connections go first, since they may hold a database file in the folder open, and
        // Windows does not remove an open file. ConnectMain is shared by the whole process, so it
        // is closed here rather than destroyed.
        conn.reset();
        mv::ConnectMain().close();
        folder.reset();
        // Cleanup also runs after a failed test, so the key that configPasswordKey sets does not
        // reach the next one.
        qunsetenv("MARVESTA_CONFIG_PASSWORD_KEY");
    }

    void noSettingsFileUsesTheDefaultDatabase()
    {
        // Values as an earlier read might leave them. The read has to clear the password and set
        // both day counts back to 30, but it leaves the server name alone, as this path has no use
        // for it.
        DatabaseType = 0;
        ServerName = u"earlier"_s;
        PassWord = u"earlier"_s;
        ZhengShuWakeDays = 7;
        BiaoZhunWakeDays = 9;
        QVERIFY(ReadConnectionConfig());
        const QString file = folder->path() + u"/Data/Korvane.db"_s;
        QCOMPARE(ConnStr, u"SQLite:"_s + file);
        QCOMPARE(SqlQuote, u"'"_s);
        QCOMPARE(CurrentConnectionParams().backend, mv::Backend::SQLite);
        QCOMPARE(CurrentConnectionParams().path, file);
        QCOMPARE(PassWord, QString()); // the file has no password
        QCOMPARE(ServerName, u"earlier"_s);
        QCOMPARE(ZhengShuWakeDays, 30);
        QCOMPARE(BiaoZhunWakeDays, 30);
    }

    // The password column is the plain text expected in PassWord. Where the read returns false or
    // throws, the expected ConnStr is empty, so a failed read may not leave the previous text
    // standing.
    void readSettings_data()
    {
        // Bytes rather than a string, because one row holds content that is not valid UTF-8.
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("connStr");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("autoStart");
        QTest::addColumn<QString>("cause"); // what the log says

        // A type of nothing but blanks counts as no type: the read returns false and does not
        // throw, as it does for other text that is not a number.
        QTest::newRow("blank type") << QByteArray("[DataBaseConnect]\nDatabaseType=   \nServerName=x\n") << int(False)
                                    << QString() << QString() << false << u"DatabaseType"_s;
        QTest::newRow("no type key") << QByteArray("[DataBaseConnect]\nServerName=x\n") << int(False) << QString()
                                     << QString() << false << u"DatabaseType"_s;
        QTest::newRow("no section") << QByteArray("[system]\nAutoStartService=ON\n") << int(False) << QString()
                                    << QString() << false << u"DatabaseType"_s;
        // An empty file is not the same as a missing one. Without a file the default database is
        // used; with an empty file the type is missing and the read returns false.
        QTest::newRow("empty file") << QByteArray() << int(False) << QString() << QString() << false << u"DatabaseType"_s;
        // Server rows name socket folders that do not exist, so that connecting fails at once.
        QTest::newRow("server") << QByteArray("[DataBaseConnect]\nDatabaseType=1\nServerName=/no/such/dir:5433\n"
                                              "DatabaseName=Korvane\nUserName=sa\nPassWord=") +
                                       enciphered(u"秘密 pw"_s) + "\n[system]\nAutoStartService=ON\n"
                                << int(True) << u"PostgreSQL:host=/no/such/dir;port=5433;dbname=Korvane;user=sa"_s
                                << u"秘密 pw"_s << true << u"/no/such/dir"_s;
        // The blanks around the 1 are dropped before it is read as a number. Without a port in the
        // server name, the text has no port part at all, rather than port=0.
        QTest::newRow("server without port, type with blanks")
            << QByteArray("[DataBaseConnect]\nDatabaseType= 1 \nServerName=/no/such/dir\nDatabaseName=K\nUserName=u\n")
            << int(True) << u"PostgreSQL:host=/no/such/dir;dbname=K;user=u"_s << QString() << false << u"/no/such/dir"_s;
        // The enciphered text is put in lower case here and must still decipher. The password goes
        // to PassWord and stays out of ConnStr for a file database too.
        QTest::newRow("file with its password")
            << QByteArray("[DataBaseConnect]\nDatabaseType=0\nDatabasePath=/data/k.db\nPassWord=") +
                   enciphered(u"filepw"_s).toLower() + "\n"
            << int(True) << u"SQLite:/data/k.db"_s << u"filepw"_s << false << u"/data/k.db"_s;
        QTest::newRow("file without password key")
            << QByteArray("[DataBaseConnect]\nDatabaseType=0\nDatabasePath=/data/k.db\n") << int(True)
            << u"SQLite:/data/k.db"_s << QString() << false << u"/data/k.db"_s;
        // The read itself succeeds, as 2 is a whole number, but it names no database and ConnStr
        // stays empty. The failure comes later, from ConnectDatabase, and the log gives the value.
        QTest::newRow("type 2") << QByteArray("[DataBaseConnect]\nDatabaseType=2\nDatabasePath=/data/k.db\n")
                                << int(True) << QString() << QString() << false << u"DatabaseType=2"_s;
        // A password that cannot be deciphered is no error: the read returns true with an empty
        // PassWord. The absent database and user names leave their parts in the text with nothing
        // after the equals sign.
        QTest::newRow("undecipherable password")
            << QByteArray("[DataBaseConnect]\nDatabaseType=1\nServerName=/no/such/dir\nPassWord=NOT-HEX\n")
            << int(True) << u"PostgreSQL:host=/no/such/dir;dbname=;user="_s << QString() << false << u"/no/such/dir"_s;
        // The value is compared exactly, so "on" does not switch the service on, although key
        // names match in any case. With no DatabasePath the text ends after the colon, and the log
        // says that the database file does not exist.
        QTest::newRow("lower-case on") << QByteArray("[DataBaseConnect]\nDatabaseType=0\n[system]\nAutoStartService=on\n")
                                       << int(True) << u"SQLite:"_s << QString() << false << u"数据库文件不存在"_s;
        // The comma belongs to the path. A reader that takes commas as list separators, as
        // QSettings does for ini files, would break the value in two.
        QTest::newRow("hand-written comma") << QByteArray("[DataBaseConnect]\nDatabaseType=0\nDatabasePath=/d/a,b.db\n")
                                            << int(True) << u"SQLite:/d/a,b.db"_s << QString() << false << u"/d/a,b.db"_s;
        // Text that is present but no whole number throws, unlike a blank type, and the log quotes
        // the text.
        QTest::newRow("not a whole number") << QByteArray("[DataBaseConnect]\nDatabaseType=abc\n") << int(Throws)
                                            << QString() << QString() << false << u"abc"_s;
        // Not cut down to 1, which would pass for a server.
        QTest::newRow("fraction") << QByteArray("[DataBaseConnect]\nDatabaseType=1.5\n") << int(Throws) << QString()
                                  << QString() << false << u"1.5"_s;
        QTest::newRow("unterminated section") << QByteArray("[DataBaseConnect\nDatabaseType=1\n") << int(Throws)
                                              << QString() << QString() << false << u"unclosed section"_s;
        // The length is given because the fourth byte is zero: taken as a C string, the array
        // would end after three bytes instead of 14.
        QTest::newRow("garbage bytes") << QByteArray("\x01\xff\xfe\x00zz[=\n==\n\x80\x81", 14) << int(Throws)
                                       << QString() << QString() << false << u"UTF-8"_s;
        // Values as they stand, key names in any letter case.
        QTest::newRow("semicolon in the path") << QByteArray("[DataBaseConnect]\nDatabaseType=0\nDatabasePath=/data/a;b.db\n")
                                               << int(True) << u"SQLite:/data/a;b.db"_s << QString() << false
                                               << u"/data/a;b.db"_s;
        // The file holds single backslashes, doubled here only for C++. They must come through as
        // they are, where QSettings would take them as the start of an escape.
        QTest::newRow("backslash in the path") << QByteArray("[DataBaseConnect]\nDatabaseType=0\nDatabasePath=D:\\data\\k.db\n")
                                               << int(True) << u"SQLite:D:\\data\\k.db"_s << QString() << false
                                               << u"D:\\data\\k.db"_s;
        // The first section has a blank in its name, so it is another section and does not hide
        // the real one. Line ends are mixed on purpose of the row: a carriage return must not
        // become part of the path.
        QTest::newRow("names in other letter cases")
            << QByteArray("[database CONNECT]\n[DATABASECONNECT]\r\ndatabasetype=0\r\ndatabasepath=/data/k.db\r\n[SYSTEM]\nautostartservice=ON\n")
            << int(True) << u"SQLite:/data/k.db"_s << QString() << true << u"/data/k.db"_s;
    }

    // Each row is read twice: directly, where a malformed file throws, and then through
    // ConnectDatabase, which reads the file itself and turns the same error into a false result
    // and a log entry.
    void readSettings()
    {
        QFETCH(QByteArray, ini);
        QFETCH(int, outcome);
        QFETCH(QString, connStr);
        QFETCH(QString, password);
        QFETCH(bool, autoStart);
        QFETCH(QString, cause);

        writeRaw(iniPath(), ini);
        // Set to something no row expects, so that the checks below see what this read did and not
        // what an earlier row left.
        ConnStr = u"earlier"_s;
        AutoStartService = false;
        // Made before the read, so it records messages from the reading as well as from the
        // connecting.
        mv::MessageRecorder messages;
        if (outcome == Throws) {
            QVERIFY_THROWS_EXCEPTION(ConfigError, ReadConnectionConfig());
        } else {
            QCOMPARE(ReadConnectionConfig(), outcome == True);
            QCOMPARE(PassWord, password);
            QCOMPARE(AutoStartService, autoStart);
            QCOMPARE(SqlQuote, u"'"_s);
        }
        QCOMPARE(ConnStr, connStr);
        // Each string contains the empty string, so the check makes sense only for rows with a
        // password.
        QVERIFY(password.isEmpty() || !ConnStr.contains(password));
        // Checked after a throw as well: the day counts have their default whatever becomes of the
        // file.
        QCOMPARE(ZhengShuWakeDays, 30);
        QCOMPARE(BiaoZhunWakeDays, 30);

        // Whatever the file holds, connecting fails without a message unless it names a reachable
        // database, and the log says why.
        QVERIFY(!ConnectDatabase(*conn));
        QVERIFY(!conn->isOpen());
        QVERIFY(messages.isEmpty());
        QVERIFY2(logText().contains(cause), qPrintable(logText()));
    }

    // Reads the settings without connecting, so the server need not exist. The parameters hold
    // host and port apart, while the ServerName global keeps the text as it stood in the file,
    // port included.
    void serverSettingsGiveTheParameters()
    {
        writeRaw(iniPath(), QByteArray("[DataBaseConnect]\nDatabaseType=1\nServerName=db.example.org:5433\n"
                                       "DatabaseName=Korvane\nUserName=sa\nPassWord=") +
                                enciphered(u"pw"_s) + "\n");
        QVERIFY(ReadConnectionConfig());
        const mv::ConnectionParams p = CurrentConnectionParams();
        QCOMPARE(p.backend, mv::Backend::PostgreSQL);
        QCOMPARE(p.host, u"db.example.org"_s);
        QCOMPARE(p.port, 5433);
        QCOMPARE(p.database, u"Korvane"_s);
        QCOMPARE(p.user, u"sa"_s);
        QCOMPARE(p.password, u"pw"_s);
        QCOMPARE(DatabaseType, 1);
        QCOMPARE(ServerName, u"db.example.org:5433"_s);
        QCOMPARE(DatabaseName, u"Korvane"_s);
        QCOMPARE(UserName, u"sa"_s);
    }

    // Port 0 in a row means that the name gives no port.
    void serverNames_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::newRow("name") << u"localhost"_s << u"localhost"_s << 0;
        QTest::newRow("name and port") << u"db:5433"_s << u"db"_s << 5433;
        QTest::newRow("socket folder and port") << u"/tmp/pg-x:5432"_s << u"/tmp/pg-x"_s << 5432;
        QTest::newRow("blanks") << u" db "_s << u"db"_s << 0;
        // Several colons without brackets are part of an address. Split at the last colon, this
        // would become the host ":" with port 1.
        QTest::newRow("IPv6") << u"::1"_s << u"::1"_s << 0;
        // The brackets mark where the address ends and are not part of the host.
        QTest::newRow("IPv6 and port") << u"[::1]:5433"_s << u"::1"_s << 5433;
        QTest::newRow("bad port stays the name") << u"db:abc"_s << u"db:abc"_s << 0;
        // Ports end at 65535. A number above that is not wrapped to 16 bits, which would make 4464
        // of it; the whole text stays the host, as with a port that is no number.
        QTest::newRow("port out of range") << u"db:70000"_s << u"db:70000"_s << 0;
    }
    void serverNames()
    {
        QFETCH(QString, server);
        QFETCH(QString, host);
        QFETCH(int, port);
        // Three different letters for database, user and password, so that a mix-up of the
        // arguments shows.
        const mv::ConnectionParams p = ServerConnectionParams(server, u"d"_s, u"u"_s, u"p"_s);
        QCOMPARE(p.backend, mv::Backend::PostgreSQL);
        QCOMPARE(p.host, host);
        QCOMPARE(p.port, port);
        QCOMPARE(p.database, u"d"_s);
        QCOMPARE(p.user, u"u"_s);
        QCOMPARE(p.password, u"p"_s);
    }

    void connectsToTheDefaultDatabase()
    {
        // No settings file is written, so connecting has to find the database at its default
        // place.
        folder->installDefaultDatabase();
        mv::MessageRecorder messages;
        QVERIFY(ConnectDatabase()); // ConnectMain
        QVERIFY(mv::ConnectMain().isOpen());
        QCOMPARE(mv::ConnectMain().backend(), mv::Backend::SQLite);
        QCOMPARE(mv::ConnectMain().params().path, folder->path() + u"/Data/Korvane.db"_s);
        // Reading a row shows that the installed file is in use: a database newly created at that
        // path would have no such table.
        QCOMPARE(mv::ConnectMain().scalar(u"select count(*) from Sys_Users"_s).toInt(), 1);
        QVERIFY(messages.isEmpty());
    }

    // The log texts mean "does not exist" and "0 bytes". An empty file needs a check of its own,
    // because SQLite opens one as a new, empty database without complaint.
    void databaseFileThatCannotBeOpened_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("configured");
        QTest::addColumn<QString>("cause"); // what the log says besides the file
        QTest::newRow("default file missing") << false << QByteArray() << false << u"不存在"_s;
        QTest::newRow("default file damaged") << true << QByteArray("this is no database \x01\x02\x03 at all.........")
                                              << false << u"not a database"_s;
        QTest::newRow("default file empty") << true << QByteArray() << false << u"0字节"_s;
        QTest::newRow("configured file missing") << false << QByteArray() << true << u"不存在"_s;
        // Like the damaged default file, this does not begin with the header that SQLite looks
        // for, so the failure shows when the file is read and not when it is opened.
        QTest::newRow("configured file damaged") << true << QByteArray(4096, '\x5a') << true << u"not a database"_s;
        QTest::newRow("configured file empty") << true << QByteArray() << true << u"0字节"_s;
    }
    void databaseFileThatCannotBeOpened()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, content);
        QFETCH(bool, configured);
        QFETCH(QString, cause);
        QString file = folder->path() + u"/Data/Korvane.db"_s;
        if (configured) {
            file = folder->path() + u"/other.db"_s;
            // The path lies outside Data, so finding it in the log shows that the configured file
            // was tried and not the default one.
            writeRaw(iniPath(), "[DataBaseConnect]\nDatabaseType=0\nDatabasePath=" + file.toUtf8() + "\n");
        }
        if (exists) {
            // Creates Data for the default file. For the configured file the folder is already
            // there, and mkpath accepts that.
            QDir().mkpath(QFileInfo(file).path());
            writeRaw(file, content);
        }
        mv::MessageRecorder messages;
        QVERIFY(!ConnectDatabase(*conn));
        QVERIFY(!conn->isOpen());
        QVERIFY(messages.isEmpty());
        QVERIFY2(logText().contains(file) && logText().contains(cause), qPrintable(logText()));
        // SQLite normally creates a missing file when it opens it, so a failed connect has to be
        // shown to leave nothing behind.
        if (exists)
            QCOMPARE(readRaw(file), content); // left as it was
        else
            QVERIFY(!QFileInfo::exists(file)); // and not created
    }

    // An install or a copy by hand may leave the user's data readable by others; the program
    // closes it again when it connects, and follows no link while doing so.
    void openDataFoldersAreClosedToOthersOnConnect()
    {
        const QString db = folder->installDefaultDatabase();
        const QString data = folder->path() + u"/Data"_s;
        const QString log = folder->path() + u"/log"_s;
        const QString elsewhere = folder->path() + u"/elsewhere"_s;
        QVERIFY(QDir().mkpath(log) && QDir().mkpath(elsewhere));
        // Backup is a link to a folder that stands for one the program does not own.
        QVERIFY(QFile::link(elsewhere, folder->path() + u"/Backup"_s));
        // The usual rwxr-xr-x. The User flags are included because permissions() reports them for
        // the owner, and the last check compares the whole set.
        const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser
                          | QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        for (const QString &f : {data, log, elsewhere})
            QVERIFY(QFile::setPermissions(f, open));
        QVERIFY(QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));

        QVERIFY(ConnectDatabase(*conn));
        // Only the rights of group and others are compared, as the owner keeps those needed to use
        // the folders and the file.
        const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                            | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFile::permissions(data) & others, QFile::Permissions());
        QCOMPARE(QFile::permissions(log) & others, QFile::Permissions());
        QCOMPARE(QFile::permissions(db) & others, QFile::Permissions());
        QCOMPARE(QFile::permissions(elsewhere), open); // behind a link: not the program's folder
    }

    void connectAgainReopensWithTheNewSettings()
    {
        const QString first = folder->installDefaultDatabase();
        QVERIFY(ConnectDatabase(*conn));
        QCOMPARE(conn->params().path, first);

        const QString second = folder->path() + u"/second.db"_s;
        // A copy of a working database, so the second connect can differ from the first only in
        // the path.
        QVERIFY(QFile::copy(first, second));
        writeRaw(iniPath(), "[DataBaseConnect]\nDatabaseType=0\nDatabasePath=" + second.toUtf8() + "\n");
        // Attached after the first connect, so it counts only what reconnecting does.
        QSignalSpy closed(conn.get(), &mv::Connection::closed);
        QVERIFY(ConnectDatabase(*conn));
        QVERIFY(conn->isOpen());
        QCOMPARE(conn->params().path, second);
        // At least one, as it does not matter whether reconnecting closes the connection more than
        // once.
        QVERIFY(closed.count() >= 1);
        QCOMPARE(ConnStr, u"SQLite:"_s + second);
    }

    // A read that returns false stops ConnectDatabase before it reaches the connection. Type 2
    // passes the read, so the old connection is closed and then no database is found to open.
    void settingsWithoutTypeLeaveTheConnectionAlone()
    {
        folder->installDefaultDatabase();
        QVERIFY(ConnectDatabase(*conn));
        writeRaw(iniPath(), "[DataBaseConnect]\nDatabaseType=\n");
        QVERIFY(!ConnectDatabase(*conn));
        QVERIFY(conn->isOpen()); // not touched

        // A type that names no database closes it and fails.
        writeRaw(iniPath(), "[DataBaseConnect]\nDatabaseType=2\n");
        QVERIFY(!ConnectDatabase(*conn));
        QVERIFY(!conn->isOpen());
    }

    void settingsFileThatIsAFolder()
    {
        // The path exists but cannot be read as a file. That must count as an error, not as a
        // missing file, which would lead to the default database.
        QVERIFY(QDir().mkpath(iniPath()));
        QVERIFY_THROWS_EXCEPTION(ConfigError, ReadConnectionConfig());
        QVERIFY(!ConnectDatabase(*conn));
        QVERIFY(!WriteConfig(u"h"_s, u"d"_s, u"u"_s, u"p"_s));
        // The log is the only addition: the refused write leaves no temporary file and does not
        // replace the folder.
        QCOMPARE(folderEntries(folder->path()), (QStringList{u"ConfigParam.ini"_s, u"log"_s}));
    }

    void connectsToTheServer()
    {
        // Without a test server the test is skipped on a developer's machine but fails in CI,
        // where a skip would easily go unnoticed.
        if (!mvtest::pgAvailable()) {
            if (mvtest::ciMode())
                QFAIL("PostgreSQL test server not reachable (CI=true)");
            QSKIP("PostgreSQL test server not available");
        }
        const QString db = mvtest::createPgDatabase();
        // Runs on each way out, including the return in a failed check. The connection is closed
        // first because PostgreSQL does not drop a database that still has sessions.
        const auto dropLater = qScopeGuard([&] {
            conn->close();
            mvtest::dropPgDatabase(db);
        });
        const QString server =
            qEnvironmentVariable("MARVESTA_PG_HOST") + u':' + qEnvironmentVariable("MARVESTA_PG_PORT");
        const QString user = qEnvironmentVariable("MARVESTA_PG_USER");

        QVERIFY(WriteConfig(server, db, user, u"口令"_s));
        QVERIFY(ConnectDatabase(*conn));
        QCOMPARE(conn->backend(), mv::Backend::PostgreSQL);
        QCOMPARE(conn->params().database, db);
        QCOMPARE(conn->scalar(u"select count(*) from Sys_Users"_s).toInt(), 1);
        QVERIFY(ConnStr.startsWith(u"PostgreSQL:host="_s));
        QVERIFY(!ConnStr.contains(u"口令"_s));
        QCOMPARE(PassWord, u"口令"_s);

        // Same server, but a database that does not exist. The connection opened above must end up
        // closed, and the recorder starts here because only this failure is of interest.
        QVERIFY(WriteConfig(server, db + u"_none"_s, user, QString()));
        mv::MessageRecorder messages;
        QVERIFY(!ConnectDatabase(*conn));
        QVERIFY(!conn->isOpen());
        QVERIFY(messages.isEmpty());
    }

    // --- writing the settings

    void writeConfigMakesAnOwnerOnlyFile()
    {
        QVERIFY(WriteConfig(u"db.example.org:5433"_s, u"Korvane"_s, u"sa"_s, u"秘密"_s));
        // First no right beyond the owner's, then both of the owner's: a file without any rights
        // would pass the first check alone.
        QCOMPARE(QFile::permissions(iniPath()) & ~OwnerReadWrite, QFile::Permissions());
        QCOMPARE(QFile::permissions(iniPath()) & OwnerReadWrite, OwnerReadWrite);
        QCOMPARE(folderEntries(folder->path()), QStringList{u"ConfigParam.ini"_s});
        QVERIFY(!QString::fromUtf8(readRaw(iniPath())).contains(u"秘密"_s));

        // Looks at the stored text through IniFile before ReadConnectionConfig reads it, so that a
        // mistake made alike in writing and reading would still show.
        IniFile ini;
        QVERIFY(ini.load(iniPath()));
        QCOMPARE(ini.value(u"DataBaseConnect"_s, u"DatabaseType"_s), u"1"_s);
        QCOMPARE(ini.value(u"DataBaseConnect"_s, u"ServerName"_s), u"db.example.org:5433"_s);
        QCOMPARE(ini.value(u"DataBaseConnect"_s, u"DatabaseName"_s), u"Korvane"_s);
        QCOMPARE(ini.value(u"DataBaseConnect"_s, u"UserName"_s), u"sa"_s);
        QCOMPARE(ini.value(u"DataBaseConnect"_s, u"PassWord"_s), EncodePassword(u"秘密"_s, ConfigPasswordKey()));

        QVERIFY(ReadConnectionConfig());
        QCOMPARE(PassWord, u"秘密"_s);
        QCOMPARE(ConnStr, u"PostgreSQL:host=db.example.org;port=5433;dbname=Korvane;user=sa"_s);
    }

    void writeConfigKeepsTheOtherKeys()
    {
        // Starts as a file database readable by others, with one section that the program's
        // settings do not use.
        writeRaw(iniPath(), "[DataBaseConnect]\nDatabaseType=0\nDatabasePath=/data/k.db\nServerName=old\n"
                            "[system]\nAutoStartService=ON\n[Extra]\nNote=kept\n");
        QVERIFY(QFile::setPermissions(iniPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                     QFile::ReadOther));
        // A comma and a double quote have a meaning in some ini dialects; here they must come back
        // unchanged. The empty password must be read back as empty.
        QVERIFY(WriteConfig(u"new"_s, u"a,b"_s, u"x\"y"_s, QString()));
        QCOMPARE(QFile::permissions(iniPath()) & ~OwnerReadWrite, QFile::Permissions());
        QCOMPARE(folderEntries(folder->path()), QStringList{u"ConfigParam.ini"_s});

        IniFile ini;
        QVERIFY(ini.load(iniPath()));
        // The type changes from 0 to 1, yet the path of the file database stays, both in the file
        // and in the global after reading.
        QCOMPARE(ini.value(u"DataBaseConnect"_s, u"DatabasePath"_s), u"/data/k.db"_s);
        QCOMPARE(ini.value(u"system"_s, u"AutoStartService"_s), u"ON"_s);
        QCOMPARE(ini.value(u"Extra"_s, u"Note"_s), u"kept"_s);

        QVERIFY(ReadConnectionConfig());
        QCOMPARE(DatabaseType, 1);
        QCOMPARE(ServerName, u"new"_s);
        QCOMPARE(DatabaseName, u"a,b"_s);
        QCOMPARE(UserName, u"x\"y"_s);
        QCOMPARE(DatabasePath, u"/data/k.db"_s);
        QCOMPARE(PassWord, QString());
        QVERIFY(AutoStartService);
    }

    void writeConfigLeavesAMalformedFileAlone()
    {
        const QByteArray broken("[DataBaseConnect\nDatabaseType=0\nDatabasePath=/data/k.db\n");
        writeRaw(iniPath(), broken);
        // To keep the other keys, the write has to read the old file first. If that fails it
        // returns false and leaves the bytes alone, since writing anyway would lose the user's
        // path.
        QVERIFY(!WriteConfig(u"h"_s, u"d"_s, u"u"_s, u"p"_s));
        QCOMPARE(readRaw(iniPath()), broken);
        QCOMPARE(folderEntries(folder->path()), QStringList{u"ConfigParam.ini"_s});
    }

    // --- the key

    void configPasswordKey()
    {
        QCOMPARE(ConfigPasswordKey(), QString::fromUtf8(MARVESTA_CONFIG_PASSWORD_KEY_DEFAULT));
        QVERIFY(!ConfigPasswordKey().isEmpty());

        // The key is looked up on each call, so the variable takes effect at once and WriteConfig
        // and ReadConnectionConfig both use it.
        qputenv("MARVESTA_CONFIG_PASSWORD_KEY", "site key");
        QCOMPARE(ConfigPasswordKey(), u"site key"_s);
        QVERIFY(WriteConfig(u"h"_s, u"d"_s, u"u"_s, u"secret"_s));
        QVERIFY(ReadConnectionConfig());
        QCOMPARE(PassWord, u"secret"_s);

        // Read under another key the password does not come back.
        qunsetenv("MARVESTA_CONFIG_PASSWORD_KEY");
        QVERIFY(ReadConnectionConfig());
        // Only the difference is checked, as a wrong key may give other text or nothing. Either
        // way the read returns true.
        QVERIFY(PassWord != u"secret"_s);
    }

    // The name is the start of the host name with at most 15 characters, so a host name of 20
    // loses at least its last five.
    void localComputerName()
    {
        const QString name = LocalComputerName();
        QVERIFY(name.size() <= 15);
        QVERIFY(QSysInfo::machineHostName().startsWith(name));
    }
};

// Runs without a GUI application, so these tests need no display.
QTEST_GUILESS_MAIN(TestConnectionConfig)
#include "tst_connection_config.moc"
