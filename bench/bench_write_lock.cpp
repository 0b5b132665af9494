// Times a single user's save of 50 catalogue rows on SQLite, in one transaction begun as the
// program begins its write transactions (BEGIN IMMEDIATE) and, for comparison, as a deferred
// transaction (what the program did before).
//
//   build/bench/marvesta_bench_write_lock [--rounds 300]

#include "LedgerGenerator.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr int Rows = 50;

void insertRows(mv::Connection &c, int round)
{
    for (int i = 0; i < Rows; ++i) {
        c.exec(u"insert into sal_tWareHouse (WareHouseKeyID, WareHouseNumber, WareHouseName, Sequence, IsVisible) "
               "values (:k, :n, :m, :s, :v)"_s,
               {{u"k"_s, QUuid::createUuid().toString(QUuid::WithoutBraces)},
                {u"n"_s, u"CK%1-%2"_s.arg(round).arg(i)},
                {u"m"_s, u"仓库%1-%2"_s.arg(round).arg(i)},
                {u"s"_s, i + 1},
                {u"v"_s, true}});
    }
}

double median(QList<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2] / 1000.0;
}

} // namespace

const char Usage[] = "usage: marvesta_bench_write_lock [--rounds 300]\n";

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QHash<QString, QString> args = bench::parseArguments(app.arguments(), Usage, {u"--rounds"_s});
    const int rounds = bench::positiveNumber(u"--rounds"_s, args.value(u"--rounds"_s, u"300"_s), Usage);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"Korvane.db"_s);
    if (!QFile::copy(QStringLiteral(MARVESTA_TEMPLATE_DB), path)) {
        std::fprintf(stderr, "cannot copy %s\n", MARVESTA_TEMPLATE_DB);
        return 1;
    }
    mv::Connection c(u"bench"_s);
    mv::ConnectionParams p;
    p.backend = mv::Backend::SQLite;
    p.path = path;
    c.open(p);

    QList<qint64> immediate;
    QList<qint64> deferred;
    QElapsedTimer t;
    // Alternate the two, so that both see the same state of the file and the machine.
    for (int r = 0; r < rounds; ++r) {
        c.exec(u"delete from sal_tWareHouse"_s);
        t.start();
        {
            mv::Transaction tr(c);
            insertRows(c, r);
            tr.commit();
        }
        immediate.append(t.nsecsElapsed() / 1000);

        c.exec(u"delete from sal_tWareHouse"_s);
        QSqlDatabase db = c.database();
        t.start();
        db.transaction();
        insertRows(c, r);
        db.commit();
        deferred.append(t.nsecsElapsed() / 1000);
    }
    const double a = median(immediate);
    const double b = median(deferred);
    std::printf("save of %d catalogue rows, median of %d rounds (ms)\n", Rows, rounds);
    std::printf("| BEGIN IMMEDIATE | deferred BEGIN | ratio |\n|---|---|---|\n| %.2f | %.2f | %.2f |\n", a, b,
                b > 0 ? a / b : 0.0);
    return 0;
}
