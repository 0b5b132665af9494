#pragma once

#include "Connection.h"
#include "ParentKeyTree.h"

#include <QString>
#include <QVariant>

namespace mv {

// A category table whose rows name their parent, and the table of items hung on its categories.
struct CategoryTreeTable {
    ParentKeyTreeDesc tree;  // the table, its key, parent and name columns, how a branch is read
    QString codeColumn;
    QString keyParam;        // the name the key is bound under in the statements
    QString itemTable;
    QString itemKeyColumn;   // the items' column holding their category's key
};

// The writes of a category tree: a category added, renamed, and deleted with every category and
// item below it. Shows nothing: the database's refusals are thrown (DbError). The statement run
// last and its values stay readable, so that the caller can log the one that failed.
class CategoryTreeStore {
public:
    CategoryTreeStore(Connection &connection, CategoryTreeTable table);

    // MAX(`column`) of `table` plus one, 1 when no row holds a value; rows without a value do
    // not hide the highest.
    int nextValue(const QString &column, const QString &table);
    // A category under `parentKey` with the key given, its place among the rows and who added it when.
    void addStamped(const QVariant &key, const QVariant &parentKey, const QString &name, const QString &code,
                    int sequence, const QString &operatorName);
    // A category under `parentKey` with an integer key drawn inside the insert's transaction, so
    // that rows added meanwhile never clash with it; returns the key.
    int addNumbered(const QVariant &parentKey, const QString &name, const QString &code);
    void rename(const QVariant &key, const QString &name, const QString &code);
    // The category, every category below it (the deepest first) and all their items, in one
    // transaction: all or nothing. A row no chain joins to a top-level row still goes by itself.
    void deleteBranch(const QVariant &key);

    const QString &lastSql() const { return sql_; }
    const SqlParams &lastParams() const { return params_; }

private:
    void run(const QString &statement, const SqlParams &params);
    void note(const QString &statement);

    Connection &conn_;
    CategoryTreeTable t_;
    QString sql_;
    SqlParams params_;
};

} // namespace mv
