#include "GeneratedKey.h"

#include "DbLog.h"

#include <climits>

namespace mv {

using namespace Qt::StringLiterals;

namespace {

constexpr int Attempts = 20;

bool keyInUse(Connection &c, const QString &table, const QString &column, int key)
{
    return c.scalar(u"select count(*) from "_s + table + u" where "_s + column + u" = :Key"_s, {{u"Key"_s, key}})
               .toLongLong()
           > 0;
}

} // namespace

int nextIntegerKey(Connection &connection, const QString &table, const QString &column)
{
    const QVariant top = connection.scalar(u"select MAX("_s + column + u") from "_s + table);
    if (!top.isValid() || top.isNull())
        return 1;
    bool ok = false;
    const qlonglong highest = top.toLongLong(&ok);
    if (!ok || highest >= INT_MAX || highest < INT_MIN)
        throw DbError(DbError::Kind::Other, u"%1.%2的最大值“%3”不能转换为整数"_s.arg(table, column, top.toString()));
    return int(highest + 1);
}

int saveWithGeneratedKey(Connection &connection, const QString &table, const QString &column,
                         const std::function<void(int key)> &save, const std::function<int()> &nextKey)
{
    for (int attempt = 1;; ++attempt) {
        int key = 0;
        try {
            Transaction transaction(connection, u"保存 "_s + table);
            // Savers of this program take the key one at a time; the retry below covers rows
            // that reach the table by any other way.
            connection.lockGeneratedKeys(table + u'.' + column);
            key = nextKey ? nextKey() : nextIntegerKey(connection, table, column);
            save(key);
            transaction.commit();
            return key;
        } catch (const DbError &e) {
            // Rolled back by now (to the savepoint when nested), so the check below can run.
            if (!e.isUniqueViolation() || attempt == Attempts || !keyInUse(connection, table, column, key))
                throw;
            dbLog(u"%1.%2 = %3 已被其他用户同时占用，取下一个值重新保存（第 %4 次）"_s.arg(
                table, column, QString::number(key), QString::number(attempt)));
        }
    }
}

} // namespace mv
