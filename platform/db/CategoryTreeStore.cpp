/*
 * Writes the SQL that adds, renames and deletes categories, for whatever table and columns the
 * description names. The statements built here are recorded in sql_ and params_ before they are
 * sent, so after an exception both still describe the one that failed. Adding and renaming are
 * single statements, while deleteBranch reads the tree first and then deletes in a transaction of
 * its own.
 */
#include "CategoryTreeStore.h"

#include "GeneratedKey.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace mv {

CategoryTreeStore::CategoryTreeStore(Connection &connection, CategoryTreeTable table)
    : conn_(connection), t_(std::move(table))
{
}

// For statements that something other than run sends. The values are cleared so that those of an
// earlier statement are not logged with this one.
void CategoryTreeStore::note(const QString &statement)
{
    sql_ = statement;
    params_.clear();
}

void CategoryTreeStore::run(const QString &statement, const SqlParams &params)
{
    sql_ = statement;
    params_ = params;
    conn_.exec(statement, params);
}

int CategoryTreeStore::nextValue(const QString &column, const QString &table)
{
    const QString sql = u"select MAX("_s + column + u") from "_s + table;
    note(sql);
    const QVariant top = conn_.scalar(sql);
    // MAX over no rows, or over nulls alone, still returns a row, holding null. Values 3, 7 and
    // null give 8.
    if (!top.isValid() || top.isNull())
        return 1;
    return top.toInt() + 1;
}

void CategoryTreeStore::addStamped(const QVariant &key, const QVariant &parentKey, const QString &name,
                                   const QString &code, int sequence, const QString &operatorName)
{
    const ParentKeyTreeDesc &d = t_.tree;
    const QString sql = u"insert into "_s + d.table + u" ("_s + d.keyColumn + u", Sequence, InputPeople, InputDate, "_s
                        + d.parentColumn + u", "_s + d.nameColumn + u", "_s + t_.codeColumn + u") values (:"_s
                        + t_.keyParam + u", :Sequence, :InputPeople, :InputDate, :ParentKeyID, :Name, :Code)"_s;
    // InputDate comes from this machine's clock, not from the database server's.
    run(sql, {{t_.keyParam, key},
              {u"Sequence"_s, sequence},
              {u"InputPeople"_s, operatorName},
              {u"InputDate"_s, QDateTime::currentDateTime()},
              {u"ParentKeyID"_s, parentKey},
              {u"Name"_s, name},
              {u"Code"_s, code}});
}

int CategoryTreeStore::addNumbered(const QVariant &parentKey, const QString &name, const QString &code)
{
    const ParentKeyTreeDesc &d = t_.tree;
    const QString sql = u"insert into "_s + d.table + u" ("_s + d.keyColumn + u", "_s + d.parentColumn + u", "_s
                        + d.nameColumn + u", "_s + t_.codeColumn + u") values (:"_s + t_.keyParam
                        + u", :ParentID, :Name, :Code)"_s;
    // The insert runs as a callback because its key is known only once it has been drawn; that key
    // then appears among the recorded values.
    return saveWithGeneratedKey(conn_, d.table, d.keyColumn, [&](int id) {
        run(sql, {{t_.keyParam, id}, {u"ParentID"_s, parentKey}, {u"Name"_s, name}, {u"Code"_s, code}});
    });
}

void CategoryTreeStore::rename(const QVariant &key, const QString &name, const QString &code)
{
    const ParentKeyTreeDesc &d = t_.tree;
    const QString sql = u"update "_s + d.table + u" set "_s + d.nameColumn + u" = :Name, "_s + t_.codeColumn
                        + u" = :Code where "_s + d.keyColumn + u" = :"_s + t_.keyParam;
    run(sql, {{u"Name"_s, name}, {u"Code"_s, code}, {t_.keyParam, key}});
}

void CategoryTreeStore::deleteBranch(const QVariant &key)
{
    const ParentKeyTreeDesc &d = t_.tree;
    // Begun before the tree is read: on SQLite this takes the write lock, so no other writer can
    // add to the branch between the reading and the deleting. An exception before the commit rolls
    // everything back.
    Transaction transaction(conn_);
    // The branch as the table holds it now, descendants before their parents, so that no row is
    // left pointing at a deleted one.
    note(u"select * from "_s + d.table + (d.orderBy.isEmpty() ? QString() : u" order by "_s + d.orderBy));
    QVariantList branch = ParentKeyTree::load(conn_, d).branchKeysDeepestFirst(key);
    if (branch.isEmpty())
        branch << key;
    // With category 1 above 2 and 2 above 3, the order is 3, 2, 1. Each category's items go before
    // its own row, so no item is left naming a deleted category.
    for (const QVariant &category : std::as_const(branch)) {
        run(u"Delete from "_s + t_.itemTable + u" where "_s + t_.itemKeyColumn + u" = :"_s + t_.keyParam,
            {{t_.keyParam, category}});
        run(u"Delete from "_s + d.table + u" where "_s + d.keyColumn + u" = :"_s + t_.keyParam,
            {{t_.keyParam, category}});
    }
    // Recorded so that a failing commit is not logged as the last delete.
    note(u"commit"_s);
    transaction.commit();
}

} // namespace mv
