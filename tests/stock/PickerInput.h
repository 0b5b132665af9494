/*
 * Drives the picker dialogs through their child widgets, found by object name, and reads back what
 * they list. Rows are identified by a text built from the data set, and the same text serves to
 * find the row to tick, so reading and clicking agree on names.
 */
#pragma once

#include "platform/db/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "support/UserInput.h"

#include <QDialog>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

// A user's hands on the product, stock and delivery pickers: the category tree, the search, the
// ticks of the list.
namespace mvpick {

using namespace Qt::StringLiterals;

// A listed row as the tests name it: the item's name and, for machines, "/" and the factory number.
using Listed = QStringList;

inline mv::DataGrid *grid(QDialog *d)
{
    return d->findChild<mv::DataGrid *>(u"DBG_ProductInfo"_s);
}

inline QString rowName(mv::DataSet *ds, int r)
{
    QString name = ds->value(r, ds->fieldIndex(u"ProductName"_s)).toString();
    // Only some pickers carry this field; a negative index means it is absent. With it, item 螺栓
    // with factory number 7 becomes "螺栓/7".
    const int fn = ds->fieldIndex(u"FactoryNumber"_s);
    if (fn >= 0)
        name += u'/' + ds->value(r, fn).toString();
    return name;
}

inline Listed listed(QDialog *d)
{
    mv::DataSet *ds = grid(d)->dataSet();
    Listed out;
    for (int r = 0; r < ds->recordCount(); ++r)
        out << rowName(ds, r);
    return out;
}

inline Listed sorted(Listed l)
{
    l.sort();
    return l;
}

inline void clickTick(QDialog *d, const QString &name)
{
    mv::DataGrid *g = grid(d);
    mv::DataSet *ds = g->dataSet();
    for (int r = 0; r < ds->recordCount(); ++r) {
        if (rowName(ds, r) != name)
            continue;
        // The ticks are in a separate view beside the grid, in its column 0. Data set rows and
        // model rows are numbered differently, so the row passes through modelRow() first. Only
        // the first row with the name is clicked.
        auto *fixed = g->findChild<QTableView *>(u"DBG_ProductInfo_Fixed"_s);
        QVERIFY(fixed && fixed->isVisible());
        const QRect rect = fixed->visualRect(fixed->model()->index(g->dataModel()->modelRow(r), 0));
        QVERIFY(rect.isValid());
        QTest::mouseClick(fixed->viewport(), Qt::LeftButton, {}, rect.center());
        return;
    }
    QFAIL(qPrintable(u"not listed: "_s + name));
}

inline void selectNode(QDialog *d, const QString &caption)
{
    auto *tree = d->findChild<QTreeWidget *>(u"RzTv_Catalog"_s);
    // An item under a collapsed parent has no rectangle to click, so the tree is opened before the
    // search.
    tree->expandAll();
    const QList<QTreeWidgetItem *> found = tree->findItems(caption, Qt::MatchRecursive | Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.first()).center());
    QCOMPARE(tree->currentItem(), found.first());
}

inline void search(QDialog *d, const QString &text)
{
    auto *box = d->findChild<QLineEdit *>(u"RzEd_DingWei"_s);
    box->clear();
    mvtest::typeKeys(box, text);
    mvtest::clickButton(d, u"Btn_Find"_s);
}

} // namespace mvpick
