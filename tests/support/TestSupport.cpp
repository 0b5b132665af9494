/*
 * Gives tests a temporary application folder and a fresh database, in that folder or on the
 * PostgreSQL server. For PostgreSQL the schema is loaded once into a template database, which is
 * then cloned for each fixture. Both fixtures point the process-wide MARVESTA_HOME at their own
 * folder and keep the value they found for their destructors, so nested ones must end in reverse
 * order of creation.
 */
#include "TestSupport.h"


#include "platform/db/SqlScript.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QUuid>
#include <chrono>

using namespace Qt::StringLiterals;

namespace mvtest {

namespace {

// The name carries the first 12 hex digits of the schema file's SHA-1, so an edited schema gets a
// new template instead of reusing a stale one.
QString templateName()
{
    QFile f(QStringLiteral(MARVESTA_SCHEMA_DIR) + u"/postgresql.sql"_s);
    QByteArray content;
    if (f.open(QIODevice::ReadOnly))
        content = f.readAll();
    return u"mvtpl_"_s + QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex().left(12));
}

// Serialises template creation across the test processes that run side by side.
struct AdminSession {
    mv::Connection c;
    AdminSession() : c(QString())
    {
        c.open(pgParams(u"postgres"_s));
        // The advisory lock belongs to this session, so `c` must stay open until the unlock; a
        // second process waits here.
        c.scalar(u"select pg_advisory_lock(727271)"_s);
    }
    ~AdminSession()
    {
        try {
            c.scalar(u"select pg_advisory_unlock(727271)"_s);
        } catch (...) {
        }
    }
};

void ensureTemplate(mv::Connection &admin, const QString &tpl)
{
    const QVariant exists = admin.scalar(u"select 1 from pg_database where datname = :n"_s, {{u"n"_s, tpl}});
    if (exists.isValid())
        return;
    admin.execRaw(u"create database "_s + tpl);
    try {
        mv::Connection load{QString()};
        load.open(pgParams(tpl));
        mv::runSqlScriptFile(load, QStringLiteral(MARVESTA_SCHEMA_DIR) + u"/postgresql.sql"_s);
        // PostgreSQL refuses to clone a database that other sessions are connected to, so the
        // loader closes first.
        load.close();
    } catch (...) {
        // A half-loaded template would pass the existence check on the next call, so it is dropped
        // before the error goes on.
        admin.execRaw(u"drop database if exists "_s + tpl);
        throw;
    }
}

void setHome(const QString &path, QByteArray *old)
{
    *old = qgetenv("MARVESTA_HOME");
    qputenv("MARVESTA_HOME", path.toUtf8());
}

} // namespace

bool ciMode()
{
    return qEnvironmentVariable("CI") == u"true";
}

mv::ConnectionParams pgParams(const QString &database)
{
    mv::ConnectionParams p;
    p.backend = mv::Backend::PostgreSQL;
    p.host = qEnvironmentVariable("MARVESTA_PG_HOST");
    p.port = qEnvironmentVariableIntValue("MARVESTA_PG_PORT");
    p.user = qEnvironmentVariable("MARVESTA_PG_USER");
    p.database = database;
    return p;
}

bool pgAvailable()
{
    // -1 means not yet tried; the outcome, 0 or 1, is kept for the process, so a server started
    // later goes unnoticed.
    static int known = -1;
    if (known < 0) {
        known = 0;
        if (!qEnvironmentVariable("MARVESTA_PG_HOST").isEmpty()) {
            try {
                mv::Connection c{QString()};
                c.open(pgParams(u"postgres"_s));
                known = 1;
            } catch (const mv::DbError &e) {
                qWarning("PostgreSQL test server: %s", qPrintable(e.text()));
            }
        }
    }
    return known == 1;
}

QString createPgDatabase()
{
    // The lock is held until return, so cloning too happens while no other process is loading the
    // template.
    AdminSession s;
    const QString tpl = templateName();
    ensureTemplate(s.c, tpl);
    const QString name = u"mvt_"_s + QUuid::createUuid().toString(QUuid::Id128).left(16);
    s.c.execRaw(u"create database "_s + name + u" template "_s + tpl);
    return name;
}

// Called from a destructor, so a database error becomes a warning instead of an exception; `force`
// ends sessions still connected.
void dropPgDatabase(const QString &name)
{
    if (name.isEmpty())
        return;
    try {
        mv::Connection c{QString()};
        c.open(pgParams(u"postgres"_s));
        c.execRaw(u"drop database if exists "_s + name + u" with (force)"_s);
    } catch (const mv::DbError &e) {
        qWarning("drop %s: %s", qPrintable(name), qPrintable(e.text()));
    }
}

bool endPgBackend(const mv::ConnectionParams &params, int pid)
{
    mv::Connection admin;
    admin.open(params);
    const mv::SqlParams p{{u"p"_s, pid}};
    if (!admin.scalar(u"select pg_terminate_backend(:p)"_s, p).toBool())
        return false;
    // A true result only means the signal was sent, so the process list is polled up to 500 times,
    // 10 ms apart: about 5 seconds plus query time.
    for (int i = 0; i < 500; ++i) {
        if (admin.scalar(u"select count(*) from pg_stat_activity where pid = :p"_s, p).toInt() == 0)
            return true;
        QTest::qWait(10);
    }
    return false;
}

std::thread endPgBackendWhileItSleeps(const mv::ConnectionParams &params, int pid)
{
    return std::thread([params, pid] {
        mv::Connection admin;
        admin.open(params);
        const mv::SqlParams p{{u"p"_s, pid}};
        const QString sleeping = u"select count(*) from pg_stat_activity where pid = :p and wait_event = 'PgSleep'"_s;
        // After 500 polls the signal is sent even if no sleep was seen.
        for (int i = 0; i < 500 && admin.scalar(sleeping, p).toInt() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        admin.scalar(u"select pg_terminate_backend(:p)"_s, p);
    });
}

void addBackendRows()
{
    QTest::addColumn<QString>("backend");
    QTest::newRow("sqlite") << u"sqlite"_s;
    QTest::newRow("postgresql") << u"postgresql"_s;
}

mv::Backend backendFromName(const QString &name)
{
    return name == u"postgresql" ? mv::Backend::PostgreSQL : mv::Backend::SQLite;
}

TestDb::TestDb(mv::Backend backend, mv::Connection &connection) : backend_(backend), conn_(connection)
{
    setHome(dir_.path(), &oldHome_);
    QDir(dir_.path()).mkpath(u"Data"_s);
    if (backend == mv::Backend::SQLite) {
        QFile::copy(QStringLiteral(MARVESTA_TEMPLATE_DB), sqlitePath());
        // The copy takes over the source's permissions, so a read-only template would otherwise
        // give an unwritable database.
        QFile::setPermissions(sqlitePath(), QFile::ReadOwner | QFile::WriteOwner);
    } else {
        pgDb_ = createPgDatabase();
    }
    conn_.open(params());
}

TestDb::~TestDb()
{
    // Closed before the drop and before `dir_` deletes the SQLite file.
    conn_.close();
    if (!pgDb_.isEmpty())
        dropPgDatabase(pgDb_);
    qputenv("MARVESTA_HOME", oldHome_);
}

QString TestDb::sqlitePath() const
{
    return dir_.path() + u"/Data/Korvane.db"_s;
}

mv::ConnectionParams TestDb::params() const
{
    if (backend_ == mv::Backend::PostgreSQL)
        return pgParams(pgDb_);
    mv::ConnectionParams p;
    p.backend = mv::Backend::SQLite;
    p.path = sqlitePath();
    return p;
}

bool TestDb::makeDecimalsBinary()
{
    if (backend_ != mv::Backend::SQLite)
        return false;
    conn_.execRaw(u"PRAGMA writable_schema = ON"_s);
    conn_.execRaw(u"UPDATE sqlite_master SET sql = replace(sql, 'DECIMALTEXT(', 'NUMERIC(') WHERE type = 'table'"_s);
    conn_.execRaw(u"PRAGMA writable_schema = OFF"_s);
    // The rewritten declarations, such as DECIMALTEXT(12,2) turned into NUMERIC(12,2), take effect
    // once a new connection parses the schema again.
    conn_.close();
    conn_.open(params());
    return conn_.decimalDigitLimit() == mv::Connection::MaxDoubleDigits;
}

TestAppFolder::TestAppFolder()
{
    setHome(dir_.path(), &oldHome_);
}

TestAppFolder::~TestAppFolder()
{
    qputenv("MARVESTA_HOME", oldHome_);
}

QString TestAppFolder::installDefaultDatabase() const
{
    QDir(dir_.path()).mkpath(u"Data"_s);
    const QString target = dir_.path() + u"/Data/Korvane.db"_s;
    // QFile::copy never overwrites, so a repeated call needs the old file gone.
    QFile::remove(target);
    QFile::copy(QStringLiteral(MARVESTA_TEMPLATE_DB), target);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

} // namespace mvtest
