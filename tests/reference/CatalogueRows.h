#pragma once

#include "app/Sys_Functions.h"
#include "platform/db/Connection.h"

#include <QString>
#include <QVariant>

// Rows of a product catalogue written straight into its tables, as the suites prepare them.

// A category under `parent` (null: top level); returns its key.
inline QString insertCatalogueSort(mv::Connection &conn, const QString &table, const QString &keyField,
                                   const QVariant &parent, const QString &name)
{
    using namespace Qt::StringLiterals;
    const QString key = NewGuidString();
    conn.exec(u"insert into %1 (%2, ParentKeyID, ProductSortName, Sequence) values (:k, :p, :n, 1)"_s.arg(
                  table, keyField),
              {{u"k"_s, key}, {u"p"_s, parent}, {u"n"_s, name}});
    return key;
}

// An item of model "M" in a category (null: none); returns its key.
inline QString insertCatalogueItem(mv::Connection &conn, const QString &table, const QString &keyField,
                                   const QString &sortKeyField, const QVariant &sortKey, const QString &number,
                                   const QString &name)
{
    using namespace Qt::StringLiterals;
    const QString key = NewGuidString();
    conn.exec(u"insert into %1 (%2, %3, ProductNumber, ProductName, ProductModel, Sequence) "
              u"values (:k, :s, :n, :m, 'M', 1)"_s.arg(table, keyField, sortKeyField),
              {{u"k"_s, key}, {u"s"_s, sortKey}, {u"n"_s, number}, {u"m"_s, name}});
    return key;
}
