#pragma once

#include "platform/db/Connection.h"

#include <QList>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

// What the benchmarks share: a realistic ledger generated into a fresh database on either back
// end, the command line they take, and the timing helpers.
namespace bench {

constexpr int RawItems = 5000;
constexpr int FinishedItems = 2000;
constexpr int Warehouses = 20;
constexpr int LinesPerVoucher = 10;

// Keys of the generated rows: a prefix and an eight-digit number ("W00000003" the fourth warehouse).
QString key(const char *prefix, int n);

// Multi-row inserts keep generation time reasonable on both back ends; every value is made here.
class BatchInsert {
public:
    BatchInsert(mv::Connection &c, const QString &head) : c_(c), head_(head) {}
    ~BatchInsert() { flush(); }
    void add(const QStringList &values)
    {
        rows_ << u'(' + values.join(u',') + u')';
        if (rows_.size() >= 500)
            flush();
    }
    void flush()
    {
        if (rows_.isEmpty())
            return;
        c_.execRaw(head_ + QStringLiteral(" values ") + rows_.join(u','));
        rows_.clear();
    }

private:
    mv::Connection &c_;
    QString head_;
    QStringList rows_;
};

// A database of the PostgreSQL server named by MARVESTA_PG_HOST / _PORT / _USER.
mv::ConnectionParams serverParams(const QString &database);

// Fills an empty database: 20 warehouses, 50 suppliers, manufacturers, customers and production
// departments each, two category trees of 5 top categories with 10 children each, the items filed
// in the children, and `lines` voucher lines spread over the six ledgers (one machine line in six
// without a factory number, half of those stored as null and half as empty).
void generate(mv::Connection &c, int lines);

struct Options {
    QString backend = QStringLiteral("both"); // sqlite, postgresql or both
    QList<int> sizes{100000, 1000000};
    int repeat = 3;
    QHash<QString, QString> extra; // the program's own options, by name, as given
};

// The options of a benchmark's command line, each with one value, by name. --help or -h prints
// `usage` and ends the program with status 0; an option not in `allowed` or one without its value
// prints `usage` to stderr and ends it with status 2.
QHash<QString, QString> parseArguments(const QStringList &args, const char *usage, const QStringList &allowed);
// A positive whole number; ends the program as parseArguments does when `text` is none.
int positiveNumber(const QString &option, const QString &text, const char *usage);
// A comma-separated list of positive whole numbers, checked the same way.
QList<int> positiveNumbers(const QString &option, const QString &text, const char *usage);

// --backend sqlite|postgresql|both, --lines 100000,1000000, --repeat 3 and the `extra` options
// of the program, read and checked as parseArguments does; the common ones named in `without`
// mean nothing to the program and are refused as unknown.
Options parseOptions(const QStringList &args, const char *usage, const QStringList &extra = {},
                     const QStringList &without = {});

// For each asked size and back end: opens `c` on a fresh database, generates the ledger and runs
// `measure` with the back end's name. SQLite works on a copy of the tests' template database in a
// temporary folder; PostgreSQL on a new database of the server named by MARVESTA_PG_HOST /
// MARVESTA_PG_PORT / MARVESTA_PG_USER, dropped afterwards. Returns the exit code.
int runOnDatabases(const Options &options, mv::Connection &c,
                   const std::function<void(mv::Connection &, const char *backend, int lines)> &measure);

// Reads every column of every row; returns the rows read.
qint64 readAll(mv::Connection &c, const QString &sql, const mv::SqlParams &params = {});
// The best time of `repeat` runs, in milliseconds.
double bestOf(int repeat, const std::function<void()> &f);

} // namespace bench
