#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <thread>

// Fixtures shared by the suites: a fresh application folder and a fresh database made from the
// shipped schema, on SQLite or on the test PostgreSQL cluster.
namespace mvtest {

// PostgreSQL test server from MARVESTA_PG_HOST / _PORT / _USER; reachable at all?
bool pgAvailable();
// Under CI=true a missing PostgreSQL is a failure, not a skip.
bool ciMode();
// Parameters for a database of the test server.
mv::ConnectionParams pgParams(const QString &database);
// Makes a new, empty-of-data database from schema/postgresql.sql; returns its name.
QString createPgDatabase();
void dropPgDatabase(const QString &name);

// Ends the server process `pid` of a connection (as an administrator or a restart does) from a
// connection of its own; true once it is gone.
bool endPgBackend(const mv::ConnectionParams &params, int pid);
// The same from a thread, once that process sleeps in a statement (pg_sleep); join it after.
std::thread endPgBackendWhileItSleeps(const mv::ConnectionParams &params, int pid);

// Adds the global rows "sqlite" and "postgresql" (column "backend") for initTestCase_data().
void addBackendRows();

// A fresh application folder (MARVESTA_HOME) holding Data/Korvane.db copied from the built
// default database, and the connection opened on the backend's fresh database.
class TestDb {
public:
    explicit TestDb(mv::Backend backend, mv::Connection &connection = mv::ConnectMain());
    ~TestDb();
    TestDb(const TestDb &) = delete;
    TestDb &operator=(const TestDb &) = delete;

    mv::Backend backend() const { return backend_; }
    mv::Connection &connection() const { return conn_; }
    QString appDir() const { return dir_.path(); }
    QString sqlitePath() const;            // the SQLite file (Data/Korvane.db)
    QString pgDatabase() const { return pgDb_; }
    mv::ConnectionParams params() const;
    // On SQLite, makes the database one of those made before decimals were kept as text (its
    // decimal columns declared NUMERIC, so that they keep binary doubles) and opens it again;
    // false on PostgreSQL, which has no such databases.
    bool makeDecimalsBinary();

private:
    mv::Backend backend_;
    mv::Connection &conn_;
    QTemporaryDir dir_;
    QString pgDb_;
    QByteArray oldHome_;
};

// A fresh application folder only (MARVESTA_HOME), no database opened.
class TestAppFolder {
public:
    TestAppFolder();
    ~TestAppFolder();
    QString path() const { return dir_.path(); }
    // Copies the built default database into Data/Korvane.db of this folder.
    QString installDefaultDatabase() const;

private:
    QTemporaryDir dir_;
    QByteArray oldHome_;
};

mv::Backend backendFromName(const QString &name);

} // namespace mvtest

// In init(): opens `ptr` (a std::unique_ptr<mvtest::TestDb>) on the current global backend row;
// skips (or fails under CI) when PostgreSQL is asked for and not reachable.
#define MV_OPEN_TEST_DB(ptr)                                                                       \
    do {                                                                                           \
        QFETCH_GLOBAL(QString, backend);                                                           \
        if (backend == QStringLiteral("postgresql") && !mvtest::pgAvailable()) {                   \
            if (mvtest::ciMode())                                                                  \
                QFAIL("PostgreSQL test server not reachable (CI=true)");                           \
            QSKIP("PostgreSQL test server not available");                                         \
        }                                                                                          \
        ptr = std::make_unique<mvtest::TestDb>(mvtest::backendFromName(backend));                  \
    } while (false)
