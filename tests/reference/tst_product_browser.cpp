/*
 * Drives two catalogue browser windows, which share one form class, through menu commands, tree
 * clicks, context menus and scripted dialogs, and compares the widgets with the database rows. The
 * member c describes the catalogue under test, and the helpers that plant rows or open a window
 * read it, so a test sets it before using them. Rows planted before open() are what the window
 * loads; rows planted afterwards play the part of another user's changes. Dialog handlers and
 * message box answers must be queued before the click that needs them, because that click returns
 * only when the dialog is done. cleanup() deletes the windows before the database they read from.
 */
#include "support/TestSupport.h"

#include "CatalogueRows.h"

#include "app/Commands.h"
#include "app/DM_Frm.h"
#include "app/Main_Frm.h"
#include "app/Sys_Functions.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/DataEditors.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DialogRunner.h"
#include "platform/widgets/Messages.h"
#include "reference/JiChu_ChengPinInfo_Frm.h"
#include "reference/JiChu_ProductInfo_Frm.h"
#include "reference/ProductWindows.h"
#include "support/UserInput.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// One of the two catalogues as its browser shows it.
struct Catalogue {
    // The name under which the window's opener is looked up. addItem() also uses it to tell the
    // raw materials from the finished products.
    QString command;
    // open() finds its window by this title, since both catalogues use the same base form class.
    QString caption;
    QString sortTable;
    QString sortKey;
    QString itemTable;
    QString itemKey;
    // The column of the item table that names the item's category. It has the same name as sortKey
    // in both catalogues, but it belongs to the other table.
    QString itemSortKey;
    QString voucherTable;
    // Serves twice: as the key of the voucher header, and as the column in the line table that
    // points to that header.
    QString voucherKey;
    QString lineTable;
    QString lineKey;
    // The message expected when a delete fails because a voucher names the item, both for a single
    // item and for a whole branch.
    QString refused;
    QString nameEditor; // the item dialog's required editor typed first
};

Catalogue catalogueOf(const QString &tag)
{
    // Any tag other than "raw" gives the finished products. The values fill the struct by
    // position, so they must follow the order of its members.
    if (tag == u"raw")
        return {u"BarBt_ProductInfo"_s,
                u"原材料信息管理"_s,
                u"sal_tProductSort"_s,
                u"ProductSortKeyID"_s,
                u"sal_tProductInfo"_s,
                u"ProductInfoKeyID"_s,
                u"ProductSortKeyID"_s,
                u"sal_tWareHousingManage"_s,
                u"WareHousingManageKeyID"_s,
                u"sal_tWareHousingProduct"_s,
                u"WareHousingProductKeyID"_s,
                u"该原材料信息已被引用，不能删除！"_s,
                u"cxDBTxt_ProductNumber"_s};
    return {u"BarBt_ChengPinInfo"_s,
            u"成品信息管理"_s,
            u"sal_tChengPinSort"_s,
            u"ChengPinSortKeyID"_s,
            u"sal_tChengPinInfo"_s,
            u"ChengPinInfoKeyID"_s,
            u"ChengPinSortKeyID"_s,
            u"sal_tChengPinDeliveryManage"_s,
            u"ChengPinDeliveryManageKeyID"_s,
            u"sal_tChengPinDeliveryProduct"_s,
            u"ChengPinDeliveryProductKeyID"_s,
            u"该成品信息已被引用，不能删除！"_s,
            u"cxDBTxt_ProductModel"_s};
}

void typeText(QWidget *w, const QString &text)
{
    // The text is typed into the editor as it stands. Callers that want to replace the old content
    // call selectAll() first.
    w->setFocus();
    mvtest::typeKeys(w, text);
}

QStringList childTexts(QTreeWidgetItem *node)
{
    // Direct children only, in the order the tree shows them.
    QStringList out;
    for (int i = 0; i < node->childCount(); ++i)
        out << node->child(i)->text(0);
    return out;
}

// The new-category or edit-category dialog as the user fills it.
void pushCategoryDialog(const QString &name, const QString &code, QString *caption = nullptr)
{
    // Everything is captured by value, because the handler runs after this function has returned.
    // The caption pointer is copied too, so the string behind it must live until the dialog has
    // been shown.
    mv::DialogRunner::push([=](QDialog *d) {
        if (caption)
            *caption = d->windowTitle();
        auto *n = d->findChild<mv::DBTextEdit *>(u"cxDBTxt_Name"_s);
        auto *c = d->findChild<mv::DBTextEdit *>(u"cxDBTxt_Code"_s);
        QVERIFY(n && c);
        // The selection makes the typed text replace whatever the dialog opened with, so the
        // helper suits new and existing categories alike.
        n->selectAll();
        typeText(n, name);
        c->selectAll();
        typeText(c, code);
        mvtest::clickEnabledButton(d, u"RzBt_Ok"_s);
    });
}

} // namespace

// The two catalogue browsers with their category dialogs, used as the user does: menu command,
// tree clicks and context menus, buttons, dialogs and message boxes.
class TestProductBrowser : public QObject {
    Q_OBJECT

    std::unique_ptr<mvtest::TestDb> db;
    // QtTest runs all tests on one object, so this keeps the value of the previous test until it
    // is set again.
    Catalogue c;

    mv::Connection &conn() { return db->connection(); }

    // An invalid QVariant as parent makes a top-level category. The returned key can be passed as
    // the parent of the next one, which is how the tests build deeper trees.
    QString insertSort(const QVariant &parent, const QString &name)
    {
        return insertCatalogueSort(conn(), c.sortTable, c.sortKey, parent, name);
    }

    // An invalid QVariant as category key stores an item without a category; such an item shows up
    // only under the root.
    QString insertItem(const QVariant &sortKey, const QString &number, const QString &name)
    {
        return insertCatalogueItem(conn(), c.itemTable, c.itemKey, c.itemSortKey, sortKey, number, name);
    }

    void referenceByVoucher(const QString &itemKey)
    {
        // The header is stored first because the line names it. The line then carries three keys:
        // its own, the header's and the item's.
        const QString header = NewGuidString();
        conn().exec(u"insert into %1 (%2) values (:h)"_s.arg(c.voucherTable, c.voucherKey), {{u"h"_s, header}});
        conn().exec(u"insert into %1 (%2, %3, %4) values (:l, :h, :i)"_s.arg(c.lineTable, c.lineKey, c.voucherKey,
                                                                                c.itemKey),
                    {{u"l"_s, NewGuidString()}, {u"h"_s, header}, {u"i"_s, itemKey}});
    }

    // Counts the whole table. The name is joined into the SQL text, so it must be a table name
    // from the code and not user input.
    int count(const QString &table) { return conn().scalar(u"select count(*) from "_s + table).toInt(); }

    TProductBrowser_Form *open()
    {
        // Null until the command has been registered, which initTestCase() does. The caller then
        // gets null and fails its own check.
        CommandOpener opener = FindCommandOpener(c.command);
        if (!opener)
            return nullptr;
        opener();
        TProductBrowser_Form *found = nullptr;
        // The opener returns nothing that is used here, so the window is looked up among the open
        // forms by class and title.
        for (TBase_Form *f : TBase_Form::openForms()) {
            if (auto *b = qobject_cast<TProductBrowser_Form *>(f); b && b->windowTitle() == c.caption)
                found = b;
        }
        // The helpers click at positions inside the tree, and these are meaningful only once the
        // window is on screen.
        if (found && !QTest::qWaitForWindowExposed(found))
            return nullptr;
        // An item inside a collapsed branch has an empty rectangle, so clickNode() and
        // rightClickNode() could not hit it.
        if (found)
            found->RzTv_Catalog->expandAll();
        return found;
    }

    static QTreeWidgetItem *node(TProductBrowser_Form *w, const QString &text)
    {
        // The root is taken by position; the other nodes are found by their text.
        if (text == u"全部分类")
            return w->RzTv_Catalog->topLevelItem(0);
        // The search goes through all levels and wants the whole text, so "A" does not find "A1".
        // Two nodes with the same text give null, which keeps a test from silently using the wrong
        // one.
        const QList<QTreeWidgetItem *> found = w->RzTv_Catalog->findItems(text, Qt::MatchRecursive | Qt::MatchExactly);
        return found.size() == 1 ? found.first() : nullptr;
    }

    // The checks in here end only this helper when they fail, not the test that called it, though
    // the test is still marked as failed.
    static void clickNode(TProductBrowser_Form *w, const QString &text)
    {
        QTreeWidgetItem *n = node(w, text);
        QVERIFY2(n, qPrintable(text));
        // visualItemRect() is relative to the viewport, so a node outside the visible part has to
        // be scrolled in before its centre can be clicked.
        w->RzTv_Catalog->scrollToItem(n);
        QTest::mouseClick(w->RzTv_Catalog->viewport(), Qt::LeftButton, {},
                          w->RzTv_Catalog->visualItemRect(n).center());
        QCOMPARE(w->RzTv_Catalog->currentItem(), n);
    }

    // A right click on a node: it is selected and the tree menu opens.
    static void rightClickNode(TProductBrowser_Form *w, const QString &text)
    {
        QTreeWidgetItem *n = node(w, text);
        QVERIFY2(n, qPrintable(text));
        w->RzTv_Catalog->scrollToItem(n);
        const QPoint pos = w->RzTv_Catalog->visualItemRect(n).center();
        // The context menu request is built by hand with both its local and its global position,
        // and sent straight to the viewport. sendEvent() returns after the handlers have run, so
        // selection and menu can be checked at once.
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, w->RzTv_Catalog->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(w->RzTv_Catalog->viewport(), &event);
        QCOMPARE(w->RzTv_Catalog->currentItem(), n);
        QVERIFY(w->PopupMenu_Catalog->isVisible());
    }

    // Chooses an entry of an open menu.
    static void chooseEntry(QMenu *menu, QAction *entry)
    {
        QVERIFY(menu->isVisible());
        // trigger() does nothing on a disabled action, so without this check a disabled entry
        // would look like a command without effect.
        QVERIFY2(entry->isEnabled(), qPrintable(entry->text()));
        // The menu is closed before the command runs, because an entry may open a modal dialog and
        // the popup must not stay in front of it.
        menu->hide();
        entry->trigger();
    }

    // Reads the data set behind the grid, in record order, so a column that the grid does not show
    // can be read as well.
    static QStringList listed(TProductBrowser_Form *w, const QString &field)
    {
        QStringList out;
        mv::DataSet *ds = w->DS_ProductInfo;
        for (int r = 0; r < ds->recordCount(); ++r)
            out << ds->value(r, ds->fieldIndex(field)).toString();
        return out;
    }

    // Adds one item through the browser's 新增 and the item dialog, which is closed afterwards.
    void addItem(TProductBrowser_Form *w, const QString &number, const QString &name)
    {
        // Only the raw materials have a number typed in their dialog. For the finished products
        // the number appears just in the model text, so "A1" gives the model "M-A1".
        const bool raw = c.command == u"BarBt_ProductInfo";
        mv::DialogRunner::push([=](QDialog *d) {
            if (raw)
                typeText(d->findChild<mv::DBTextEdit *>(u"cxDBTxt_ProductNumber"_s), number);
            auto *n = d->findChild<mv::DBTextEdit *>(u"cxDBTxt_Name"_s);
            // Selecting first replaces any text already in the field instead of adding to it.
            n->selectAll();
            typeText(n, name);
            auto *m = d->findChild<mv::DBTextEdit *>(u"cxDBTxt_ProductModel"_s);
            m->selectAll();
            typeText(m, u"M-"_s + number);
            mvtest::clickEnabledButton(d, u"RzBt_Ok"_s);
            // The dialog remains open after a save, so it has to be closed separately.
            mvtest::clickEnabledButton(d, u"RzBt_Cancel"_s);
        });
        // A category must be selected beforehand, since the button is disabled on the root. The
        // handler queued above runs inside this click.
        mvtest::clickEnabledButton(w, u"BitBtn_Add"_s);
    }

private Q_SLOTS:
    // Global data: each test, with each of its own rows, runs once per backend.
    void initTestCase_data() { mvtest::addBackendRows(); }

    void initTestCase()
    {
        // Makes the commands known that open() looks up, and therefore has to come before the
        // first test.
        RegisterProductWindows();
        // Stays on for the whole run; between tests only the queue of handlers is emptied.
        mv::DialogRunner::setScripted(true);
        if (!DM_Form)
            DM_Form = new TDM_Form();
    }

    void init()
    {
        MV_OPEN_TEST_DB(db);
        CurrentOperator.ZhangHao = u"tester"_s;
    }

    void cleanup()
    {
        mv::DialogRunner::clear();
        // The windows go before the database, because their data sets still use its connection.
        for (TBase_Form *f : TBase_Form::openForms())
            delete f;
        db.reset();
    }

    // QtTest pairs a test with the data function named after it plus "_data", so each test that
    // runs over both catalogues has a small function of its own that forwards here.
    void catalogues_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::newRow("raw") << u"raw"_s;
        QTest::newRow("finished") << u"finished"_s;
    }

    // An empty catalogue: only the root and no commands; items without categories: all listed.
    void opensOnTheRootAlone_data() { catalogues_data(); }
    void opensOnTheRootAlone()
    {
        QFETCH(QString, catalogue);
        c = catalogueOf(catalogue);
        mv::MessageRecorder rec;
        TProductBrowser_Form *w = open();
        QVERIFY(w);
        QCOMPARE(w->RzTv_Catalog->topLevelItemCount(), 1);
        QCOMPARE(w->RzTv_Catalog->topLevelItem(0)->text(0), u"全部分类"_s);
        QCOMPARE(w->RzTv_Catalog->currentItem(), w->RzTv_Catalog->topLevelItem(0));
        QVERIFY(w->DS_ProductInfo->isEmpty());
        QVERIFY(!w->BitBtn_Add->isEnabled());
        QVERIFY(!w->BitBtn_Modify->isEnabled());
        QVERIFY(!w->BitBtn_Del->isEnabled());
        // The command does not build a second window while one is open, so the old one must go
        // before open() can show the rows planted below.
        delete w;

        // 乙 is planted before 甲 but expected after it, so the list cannot simply be in the order
        // of storing.
        insertItem(QVariant(), u"2"_s, u"乙"_s);
        insertItem(QVariant(), u"1"_s, u"甲"_s);
        w = open();
        QVERIFY(w);
        QCOMPARE(listed(w, u"ProductName"_s), (QStringList{u"甲"_s, u"乙"_s}));
        // The root is not a category an item could be filed under, so adding stays disabled even
        // when the list has rows. Changing and deleting need just a current row.
        QVERIFY(!w->BitBtn_Add->isEnabled());
        QVERIFY(w->BitBtn_Modify->isEnabled());
        QVERIFY(w->BitBtn_Del->isEnabled());
        QVERIFY(rec.isEmpty());
    }

    void opensOnceOnly()
    {
        // The function reports whether it built a window: true the first time, false while that
        // window is still open.
        QVERIFY(ShowProductInfoForm());
        QVERIFY(!ShowProductInfoForm());
        QVERIFY(ShowChengPinInfoForm());
        int browsers = 0;
        // Both browsers derive from the same form class, so one cast counts them together: one raw
        // and one finished make 2, and the refused second call adds none.
        for (TBase_Form *f : TBase_Form::openForms())
            browsers += qobject_cast<TProductBrowser_Form *>(f) ? 1 : 0;
        QCOMPARE(browsers, 2);
        QVERIFY(JiChu_ProductInfo_Form && JiChu_ChengPinInfo_Form);
    }

    // Inside the main window the browser stands at 10, 10, as large as the background picture
    // less 20 pixels each way.
    void placedInsideTheMainWindow()
    {
        if (db->backend() != mv::Backend::SQLite)
            QSKIP("the placement does not depend on the database");
        auto main = std::make_unique<TMain_Form>();
        main->resize(1100, 850);
        main->show();
        // Stopped before the wait below processes events, so that the login timer cannot fire in
        // the middle of the test.
        main->Timer_Login->stop();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        QVERIFY(ShowProductInfoForm());
        auto *frame = qobject_cast<QMdiSubWindow *>(JiChu_ProductInfo_Form->parentWidget());
        QVERIFY(frame);
        // Window states change while events are processed, so the test retries until the frame has
        // left the maximised state before it compares the geometry.
        QTRY_VERIFY(!frame->isMaximized());
        const QSize picture = main->Image_BackGround->size();
        // A picture of 1000 by 700 would give a frame of 980 by 680 at 10, 10, which leaves 10
        // pixels free on every side.
        QCOMPARE(frame->geometry(), QRect(10, 10, picture.width() - 20, picture.height() - 20));

        // 关闭 closes the window; the next command builds a fresh one.
        mvtest::clickEnabledButton(JiChu_ProductInfo_Form, u"BitBtn_Close"_s);
        // Closing finishes only when events are processed, so both the list of subwindows and the
        // global pointer are polled. The next command may build a new window only after the
        // pointer is null.
        QTRY_VERIFY(main->MdiArea->subWindowList().isEmpty());
        QTRY_VERIFY(!JiChu_ProductInfo_Form);
        QVERIFY(ShowProductInfoForm());
        QCOMPARE(main->MdiArea->subWindowList().size(), 1);
        // The browser is deleted before the main window that contains its frame.
        delete JiChu_ProductInfo_Form;
        main.reset();
    }

    // The user builds a three-level tree through the tree menu and the category dialogs, files
    // items at each level, and browses branches and the root.
    void buildsTreeAndBrowsesBranches_data() { catalogues_data(); }
    void buildsTreeAndBrowsesBranches()
    {
        QFETCH(QString, catalogue);
        c = catalogueOf(catalogue);
        // Belongs to no category, so it must be missing from each branch and appear under the root
        // alone.
        insertItem(QVariant(), u"0"_s, u"无类别"_s);
        mv::MessageRecorder rec;
        TProductBrowser_Form *w = open();
        QVERIFY(w);

        QString caption;
        rightClickNode(w, u"全部分类"_s);
        // The root allows both kinds of adding, but it is no stored category, so it can be neither
        // edited nor deleted.
        QVERIFY(w->TreeAddItem->isEnabled() && w->TreeAddSubItem->isEnabled());
        QVERIFY(!w->TreeModifyItem->isEnabled());
        QVERIFY(!w->TreeDelItem->isEnabled());
        pushCategoryDialog(u"整机"_s, u"01"_s, &caption);
        // A sibling of the root cannot exist: the new category becomes a child of the root. 配件 is
        // added further down with the other entry and ends up on the same level.
        chooseEntry(w->PopupMenu_Catalog, w->TreeAddItem);
        QCOMPARE(caption, u"新增类别"_s);
        // The new category is selected at once. Its list is empty and adding is enabled, so the
        // user can go straight on to filing items.
        QCOMPARE(w->RzTv_Catalog->currentItem()->text(0), u"整机"_s);
        QVERIFY(w->DS_ProductInfo->isEmpty());
        QVERIFY(w->BitBtn_Add->isEnabled());

        rightClickNode(w, u"整机"_s);
        pushCategoryDialog(u"拖拉机"_s, u"0101"_s);
        chooseEntry(w->PopupMenu_Catalog, w->TreeAddSubItem);
        rightClickNode(w, u"拖拉机"_s);
        // Three levels now lie below the root: 整机, 拖拉机 and 轮式. The branch checks below need this
        // depth.
        pushCategoryDialog(u"轮式"_s, u"010101"_s);
        chooseEntry(w->PopupMenu_Catalog, w->TreeAddSubItem);
        rightClickNode(w, u"全部分类"_s);
        pushCategoryDialog(u"配件"_s, u"02"_s);
        chooseEntry(w->PopupMenu_Catalog, w->TreeAddSubItem);
        QCOMPARE(childTexts(node(w, u"全部分类"_s)), (QStringList{u"整机"_s, u"配件"_s}));
        QCOMPARE(node(w, u"轮式"_s)->parent(), node(w, u"拖拉机"_s));
        // Four categories were created; the root is not a row in the table.
        QCOMPARE(count(c.sortTable), 4);
        // Compares the parent stored in the row with the key held by the tree node, which ties the
        // tree on screen to the one in the database.
        QCOMPARE(conn()
                     .scalar(u"select ParentKeyID from %1 where ProductSortName = :n"_s.arg(c.sortTable),
                             {{u"n"_s, u"轮式"_s}})
                     .toString(),
                 TProductInfoTreeFill::nodeData(node(w, u"拖拉机"_s)).KeyID);

        clickNode(w, u"整机"_s);
        addItem(w, u"A1"_s, u"整机甲"_s);
        clickNode(w, u"拖拉机"_s);
        addItem(w, u"B1"_s, u"拖拉机乙"_s);
        clickNode(w, u"轮式"_s);
        addItem(w, u"C1"_s, u"轮式丙"_s);
        addItem(w, u"C2"_s, u"轮式丁"_s);
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        // The list still shows 轮式, where the last two items were filed, so saving an item also
        // refreshes the list.
        QCOMPARE(listed(w, u"ProductName"_s).size(), 2);

        // Only the raw materials have their order checked, further down. Here both sides are
        // sorted, so just the content is compared.
        auto sorted = [](QStringList l) {
            l.sort();
            return l;
        };
        clickNode(w, u"整机"_s);
        // A branch lists its own items and those of all levels below: 1 + 1 + 2 = 4 for 整机, then 1
        // + 2 = 3 for 拖拉机.
        QCOMPARE(sorted(listed(w, u"ProductName"_s)),
                 sorted({u"整机甲"_s, u"拖拉机乙"_s, u"轮式丙"_s, u"轮式丁"_s}));
        clickNode(w, u"拖拉机"_s);
        QCOMPARE(sorted(listed(w, u"ProductName"_s)), sorted({u"拖拉机乙"_s, u"轮式丙"_s, u"轮式丁"_s}));
        clickNode(w, u"配件"_s);
        QVERIFY(w->DS_ProductInfo->isEmpty());
        QVERIFY(!w->BitBtn_Modify->isEnabled());
        clickNode(w, u"全部分类"_s);
        // The four filed items and the one without a category.
        QCOMPARE(listed(w, u"ProductName"_s).size(), 5);
        QVERIFY(listed(w, u"ProductName"_s).contains(u"无类别"_s));
        QVERIFY(!w->BitBtn_Add->isEnabled());

        // The raw materials carry their numbers: the lists are in number order.
        if (catalogue == u"raw") {
            clickNode(w, u"整机"_s);
            QCOMPARE(listed(w, u"ProductNumber"_s), (QStringList{u"A1"_s, u"B1"_s, u"C1"_s, u"C2"_s}));
            clickNode(w, u"全部分类"_s);
            // "0" is the item without a category; in the full list it is sorted in with the others
            // and not set apart.
            QCOMPARE(listed(w, u"ProductNumber"_s), (QStringList{u"0"_s, u"A1"_s, u"B1"_s, u"C1"_s, u"C2"_s}));
        }
    }

    // The node first, then each child after its own descendants, quoted and joined by ",".
    void keyListOfABranch()
    {
        // The tree is A with the children B and D, and C below B. The name cc avoids hiding the
        // member c.
        c = catalogueOf(u"raw"_s);
        const QString a = insertSort(QVariant(), u"A"_s);
        const QString b = insertSort(a, u"B"_s);
        const QString cc = insertSort(b, u"C"_s);
        const QString d = insertSort(a, u"D"_s);
        TProductBrowser_Form *w = open();
        QVERIFY(w);
        // A comes first as the starting node. C comes before B, because B follows its own
        // descendants, and D is last: A, C, B, D.
        QCOMPARE(w->GetSortKeyList(node(w, u"A"_s)), u"'%1','%2','%3','%4'"_s.arg(a, cc, b, d));
    }

    // Odd record numbers white, even ones pale orange.
    void rowsAreStriped()
    {
        c = catalogueOf(u"raw"_s);
        for (int i = 1; i <= 3; ++i)
            insertItem(QVariant(), QString::number(i), u"件"_s + QString::number(i));
        TProductBrowser_Form *w = open();
        QVERIFY(w);
        QAbstractItemModel *m = w->DBG_ProductInfo->model();
        // Model rows count from 0 and records from 1, so rows 0 and 2 are records 1 and 3 and stay
        // white, while row 1 is record 2.
        QCOMPARE(m->index(0, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
        QCOMPARE(m->index(1, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 247, 239));
        QCOMPARE(m->index(2, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
        // Confirms that column 1, whose colours were read above, is the name column the user sees.
        QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), u"原材料名称"_s);
    }

    // 删除: No keeps the row; Yes deletes it; a row a voucher names is refused and stays.
    void deletesItems_data() { catalogues_data(); }
    void deletesItems()
    {
        QFETCH(QString, catalogue);
        c = catalogueOf(catalogue);
        const QString s = insertSort(QVariant(), u"S"_s);
        insertItem(s, u"1"_s, u"甲"_s);
        const QString used = insertItem(s, u"2"_s, u"乙"_s);
        // Only 乙 is named by a voucher, so the same button must succeed on one row and fail on the
        // other.
        referenceByVoucher(used);
        TProductBrowser_Form *w = open();
        QVERIFY(w);
        QCOMPARE(w->DS_ProductInfo->recordCount(), 2);
        // The delete button works on the current record, so the cursor is put on 甲 first.
        QVERIFY(w->DS_ProductInfo->locate(u"ProductName"_s, u"甲"_s));

        mv::MessageRecorder rec;
        rec.answer(QMessageBox::No);
        mvtest::clickEnabledButton(w, u"BitBtn_Del"_s);
        QCOMPARE(rec.lastText(), u"真的要删除：甲 吗？"_s);
        QCOMPARE(count(c.itemTable), 2);

        rec.answer(QMessageBox::Yes);
        // No removed nothing, so the cursor is still on 甲 and the same click now deletes it: 2
        // rows become 1.
        mvtest::clickEnabledButton(w, u"BitBtn_Del"_s);
        QCOMPARE(count(c.itemTable), 1);
        QCOMPARE(listed(w, u"ProductName"_s), QStringList{u"乙"_s});

        // Drops the messages of the first two rounds, so the comparison below sees only those of
        // the third.
        rec.clear();
        rec.answer(QMessageBox::Yes);
        mvtest::clickEnabledButton(w, u"BitBtn_Del"_s);
        // The question comes before the refusal: the user is asked first, and the voucher is
        // noticed only when the delete is carried out.
        QCOMPARE(rec.texts(), (QStringList{u"真的要删除：乙 吗？"_s, c.refused}));
        QCOMPARE(count(c.itemTable), 1);
        QCOMPARE(listed(w, u"ProductName"_s), QStringList{u"乙"_s});
        // A refused delete must not leave its transaction open.
        QVERIFY(!conn().inTransaction());
    }

    // The tree menu: deleting is offered only for a branch without items.
    void deleteOfferedForEmptyBranchesOnly()
    {
        c = catalogueOf(u"raw"_s);
        const QString a = insertSort(QVariant(), u"A"_s);
        const QString b = insertSort(a, u"B"_s);
        insertSort(QVariant(), u"E"_s);
        // The item is filed under B, the child. A has none of its own, yet its entry must be
        // disabled, because the whole branch counts.
        insertItem(b, u"1"_s, u"甲"_s);
        TProductBrowser_Form *w = open();
        QVERIFY(w);
        rightClickNode(w, u"A"_s);
        QVERIFY(!w->TreeDelItem->isEnabled());
        // Items in a branch block deleting, not renaming.
        QVERIFY(w->TreeModifyItem->isEnabled());
        // The open menu is closed before the next right click, so that the visibility check there
        // sees a newly opened one.
        w->PopupMenu_Catalog->hide();
        rightClickNode(w, u"E"_s);
        QVERIFY(w->TreeDelItem->isEnabled());
        w->PopupMenu_Catalog->hide();

        // The root is refused even when asked for directly.
        mv::MessageRecorder rec;
        // The menu entry is disabled for the root, so the handler is called directly to reach its
        // own check.
        w->RzTv_Catalog->setCurrentItem(node(w, u"全部分类"_s));
        w->TreeDelItemClick();
        QCOMPARE(rec.texts(), QStringList{u"不能删除根目录！"_s});
    }

    // Deleting an empty branch asks first; Cancel keeps it, OK deletes it and the list follows.
    void deletesAnEmptyBranch()
    {
        c = catalogueOf(u"raw"_s);
        const QString a = insertSort(QVariant(), u"A"_s);
        // The branch counts as empty although it has a subcategory: what matters is items, not
        // categories.
        insertSort(a, u"A1"_s);
        const QString b = insertSort(QVariant(), u"B"_s);
        insertItem(b, u"1"_s, u"甲"_s);
        TProductBrowser_Form *w = open();
        QVERIFY(w);
        mv::MessageRecorder rec;
        rec.answer(QMessageBox::Cancel);
        rightClickNode(w, u"A"_s);
        chooseEntry(w->PopupMenu_Catalog, w->TreeDelItem);
        QCOMPARE(rec.lastText(), u"警告：A 目录下的所有记录将被删除！"_s);
        // A, A1 and B are all still there after Cancel.
        QCOMPARE(count(c.sortTable), 3);

        rec.answer(QMessageBox::Ok);
        rightClickNode(w, u"A"_s);
        chooseEntry(w->PopupMenu_Catalog, w->TreeDelItem);
        QCOMPARE(rec.count(), 2);
        // A and its child A1 go together: 3 - 2 = 1, which leaves B.
        QCOMPARE(count(c.sortTable), 1);
        QCOMPARE(childTexts(node(w, u"全部分类"_s)), QStringList{u"B"_s});
        // The test leaves open whether the selection moves to B or to the root. Both would list 甲,
        // and what it insists on is that the list belongs to the selected node.
        QTreeWidgetItem *current = w->RzTv_Catalog->currentItem();
        QVERIFY(current);
        // The list is the selected node's.
        const bool listsB = current->text(0) == u"B" && listed(w, u"ProductName"_s) == QStringList{u"甲"_s};
        const bool listsAll = !current->parent() && listed(w, u"ProductName"_s) == QStringList{u"甲"_s};
        QVERIFY(listsB || listsAll);
    }

    // Another user filed an item, named by a voucher, under a branch the list shows empty: the
    // delete is refused as a whole, the user is told, and the tree and rows stay.
    void refusedBranchDeleteIsTold_data() { catalogues_data(); }
    // The window is opened and A selected while the branch is still empty. The items are planted
    // after that, so the list on screen is out of date when the delete entry is used.
    void refusedBranchDeleteIsTold()
    {
        QFETCH(QString, catalogue);
        c = catalogueOf(catalogue);
        const QString a = insertSort(QVariant(), u"A"_s);
        const QString a1 = insertSort(a, u"A1"_s);
        const QString a2 = insertSort(a1, u"A2"_s);
        TProductBrowser_Form *w = open();
        QVERIFY(w);
        clickNode(w, u"A"_s);
        QVERIFY(w->DS_ProductInfo->isEmpty());
        // This item is free and could be deleted by itself. It has to survive because the other
        // one is refused, so the branch is deleted in one piece or not at all.
        insertItem(a1, u"1"_s, u"甲"_s);
        referenceByVoucher(insertItem(a2, u"2"_s, u"乙"_s));

        mv::MessageRecorder rec;
        rec.answer(QMessageBox::Ok);
        rightClickNode(w, u"A"_s);
        chooseEntry(w->PopupMenu_Catalog, w->TreeDelItem);
        QCOMPARE(rec.texts(), (QStringList{u"警告：A 目录下的所有记录将被删除！"_s, c.refused}));
        // Nothing is lost: the three categories A, A1 and A2 and both items remain.
        QCOMPARE(count(c.sortTable), 3);
        QCOMPARE(count(c.itemTable), 2);
        QVERIFY(node(w, u"A2"_s));
        // The tree has kept its shape as well, with A2 still below A1.
        QCOMPARE(node(w, u"A2"_s)->parent(), node(w, u"A1"_s));
        QVERIFY(!conn().inTransaction());
    }

    // 修改类别 opens on the category's name and code; the edit reaches the tree and the row.
    void renamesACategory()
    {
        c = catalogueOf(u"finished"_s);
        const QString a = insertSort(QVariant(), u"旧名"_s);
        // The update has no condition, which is enough because the table holds a single row. It
        // plants a code for the dialog to show.
        conn().exec(u"update sal_tChengPinSort set ProductSortNumber = 'K1'"_s);
        TProductBrowser_Form *w = open();
        QVERIFY(w);
        QString shownName;
        QString shownCode;
        QString caption;
        mv::DialogRunner::push([&](QDialog *d) {
            caption = d->windowTitle();
            // Name and code are read before anything is typed, so they are what the dialog loaded.
            shownName = d->findChild<mv::DBTextEdit *>(u"cxDBTxt_Name"_s)->text();
            shownCode = d->findChild<mv::DBTextEdit *>(u"cxDBTxt_Code"_s)->text();
            auto *n = d->findChild<mv::DBTextEdit *>(u"cxDBTxt_Name"_s);
            n->selectAll();
            typeText(n, u"新名"_s);
            mvtest::clickEnabledButton(d, u"RzBt_Ok"_s);
        });
        rightClickNode(w, u"旧名"_s);
        chooseEntry(w->PopupMenu_Catalog, w->TreeModifyItem);
        QCOMPARE(caption, u"编辑类别"_s);
        QCOMPARE(shownName, u"旧名"_s);
        QCOMPARE(shownCode, u"K1"_s);
        // The node is found under its new text, so the tree was updated without reopening the
        // window.
        QVERIFY(node(w, u"新名"_s));
        // Looked up by the key of the planted row: the edit changed that row and did not create
        // another.
        QCOMPARE(conn()
                     .scalar(u"select ProductSortName from sal_tChengPinSort where ChengPinSortKeyID = :k"_s,
                             {{u"k"_s, a}})
                     .toString(),
                 u"新名"_s);

        // Cancelled: nothing changes.
        mv::DialogRunner::push([](QDialog *d) {
            // Something is typed before cancelling, so the test shows that a real change is thrown
            // away, not merely that an untouched dialog closes.
            typeText(d->findChild<mv::DBTextEdit *>(u"cxDBTxt_Name"_s), u"X"_s);
            mvtest::clickEnabledButton(d, u"RzBt_Cancel"_s);
        });
        rightClickNode(w, u"新名"_s);
        chooseEntry(w->PopupMenu_Catalog, w->TreeModifyItem);
        QVERIFY(node(w, u"新名"_s));
        QCOMPARE(count(c.sortTable), 1);
    }

    // An empty name is refused and the dialog stays; a name of blanks is a name.
    void categoryNameIsRequired()
    {
        c = catalogueOf(u"raw"_s);
        TProductBrowser_Form *w = open();
        QVERIFY(w);
        mv::MessageRecorder rec;
        bool stayedOpen = false;
        QString focused;
        QStringList blueLabels;
        QStringList labels;
        mv::DialogRunner::push([&](QDialog *d) {
            // Read first, because typing the code below moves the focus.
            focused = d->focusWidget() ? d->focusWidget()->objectName() : QString();
            for (QLabel *l : d->findChildren<QLabel *>()) {
                // Colours from a style sheet reach the palette only when the widget is polished,
                // so this has to come before the colour is read.
                l->ensurePolished();
                labels << l->text();
                if (l->palette().color(l->foregroundRole()) == QColor(Qt::blue))
                    blueLabels << l->text();
            }
            // Only the code is filled in, so the missing name is the only thing that can be
            // refused.
            typeText(d->findChild<mv::DBTextEdit *>(u"cxDBTxt_Code"_s), u"07"_s);
            mvtest::clickEnabledButton(d, u"RzBt_Ok"_s);
            stayedOpen = d->isVisible();
            mvtest::clickEnabledButton(d, u"RzBt_Cancel"_s);
        });
        rightClickNode(w, u"全部分类"_s);
        chooseEntry(w->PopupMenu_Catalog, w->TreeAddItem);
        QVERIFY(stayedOpen);
        // The required name is the blue one and has the focus when the dialog opens.
        QCOMPARE(focused, u"cxDBTxt_Name"_s);
        // The order in which findChildren() returns the labels is not what is tested, so the list
        // is sorted before the comparison.
        labels.sort();
        QCOMPARE(labels, (QStringList{u"类别代码："_s, u"类别名称："_s}));
        QCOMPARE(blueLabels, QStringList{u"类别名称："_s});
        QCOMPARE(rec.texts(), QStringList{u"类别名称不能为空，请输入类别名称！"_s});
        // The code had been typed when the dialog was cancelled, and it must not have created a
        // row.
        QCOMPARE(count(c.sortTable), 0);
        QCOMPARE(node(w, u"全部分类"_s)->childCount(), 0);

        // Two blanks pass as a name, so the check is made on the text without trimming, and both
        // the row and the node appear.
        pushCategoryDialog(u"  "_s, QString());
        rightClickNode(w, u"全部分类"_s);
        chooseEntry(w->PopupMenu_Catalog, w->TreeAddItem);
        QCOMPARE(count(c.sortTable), 1);
        QCOMPARE(node(w, u"全部分类"_s)->childCount(), 1);
    }

    // What each browser shows: its tabs, buttons, menus and grid columns; the grid menu enables
    // by the selected node and the list and runs the commands of the buttons.
    void componentsOfEachBrowser_data()
    {
        // The first column picks the catalogue and the others hold what its window should show, so
        // one test body can check both browsers.
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<QStringList>("itemMenu");
        QTest::addColumn<QStringList>("columns"); // title|width
        QTest::newRow("raw") << u"raw"_s << QStringList{u"原材料类别"_s, u"原材料信息"_s}
                             << QStringList{u"新增原材料"_s, u"修改原材料"_s, u"删除原材料"_s}
                             << QStringList{u"原材料编号|100"_s, u"原材料名称|300"_s, u"规格型号|200"_s, u"颜色|80"_s,
                                            u"单位|50"_s, u"生产厂商|200"_s, u"备注|200"_s};
        QTest::newRow("finished") << u"finished"_s << QStringList{u"成品类别"_s, u"成品信息"_s}
                                  << QStringList{u"新增成品"_s, u"修改成品"_s, u"删除成品"_s}
                                  << QStringList{u"成品名称|200"_s, u"规格型号|150"_s, u"补贴金额(元)|110"_s,
                                                 u"配套动力|150"_s, u"发动机号|150"_s, u"单位|50"_s, u"备注|200"_s};
    }
    void componentsOfEachBrowser()
    {
        QFETCH(QString, catalogue);
        QFETCH(QStringList, tabs);
        QFETCH(QStringList, itemMenu);
        QFETCH(QStringList, columns);
        c = catalogueOf(catalogue);
        const QString s = insertSort(QVariant(), u"S"_s);
        // T stays empty, which gives the menu checks further down a category without rows beside
        // S, which has one.
        insertSort(QVariant(), u"T"_s);
        insertItem(s, u"1"_s, u"甲"_s);
        TProductBrowser_Form *w = open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), c.caption);
        QCOMPARE(w->RzPageControl_Catalog->tabText(0), tabs[0]);
        QCOMPARE(w->RzPageControl_Info->tabText(0), tabs[1]);
        QCOMPARE(w->BitBtn_Add->text(), u"新增"_s);
        QCOMPARE(w->BitBtn_Modify->text(), u"修改"_s);
        QCOMPARE(w->BitBtn_Del->text(), u"删除"_s);
        QCOMPARE(w->BitBtn_Close->text(), u"关闭"_s);
        QStringList treeMenu;
        // A separator has no text, so it is written as "-" to let the comparison check its place
        // too.
        for (QAction *a : w->PopupMenu_Catalog->actions())
            treeMenu << (a->isSeparator() ? u"-"_s : a->text());
        QCOMPARE(treeMenu, (QStringList{u"添加同级类别"_s, u"添加下级类别"_s, u"修改类别"_s, u"-"_s, u"删除类别"_s}));
        QStringList gridMenu;
        for (QAction *a : w->PopupMenu_ProductInfo->actions())
            gridMenu << a->text();
        QCOMPARE(gridMenu, itemMenu);
        QStringList shown;
        QAbstractItemModel *m = w->DBG_ProductInfo->model();
        for (int col = 0; col < m->columnCount(); ++col) {
            // Hidden columns are left out, so the list holds what the user sees, in order and with
            // widths: 颜色 at 80 pixels becomes "颜色|80".
            if (!w->DBG_ProductInfo->isColumnHidden(col))
                shown << m->headerData(col, Qt::Horizontal).toString() + u'|'
                             + QString::number(w->DBG_ProductInfo->columnWidth(col));
        }
        QCOMPARE(shown, columns);
        QCOMPARE(w->RzStatusBar_Info->panelCount(), 2);

        // A right click on the grid opens its menu; on the category S: every entry enabled.
        auto gridMenuAt = [w] {
            // A point near the top left corner of the viewport works with or without rows, so the
            // same helper can open the menu on an empty list.
            const QPoint pos(5, 5);
            QContextMenuEvent event(QContextMenuEvent::Mouse, pos, w->DBG_ProductInfo->viewport()->mapToGlobal(pos));
            QApplication::sendEvent(w->DBG_ProductInfo->viewport(), &event);
            QVERIFY(w->PopupMenu_ProductInfo->isVisible());
        };
        // S holds one item, so there is a category to add to and a row to change or delete.
        clickNode(w, u"S"_s);
        gridMenuAt();
        QVERIFY(w->BarBt_Add_ProductInfo->isEnabled());
        QVERIFY(w->BarBt_Modify_ProductInfo->isEnabled());
        QVERIFY(w->BarBt_Del_ProductInfo->isEnabled());
        // Its delete entry asks as the button does.
        mv::MessageRecorder rec;
        // Answering No lets the entry run up to its question and keeps the item, which the checks
        // on the root need later.
        rec.answer(QMessageBox::No);
        chooseEntry(w->PopupMenu_ProductInfo, w->BarBt_Del_ProductInfo);
        QCOMPARE(rec.texts(), QStringList{u"真的要删除：甲 吗？"_s});
        QCOMPARE(count(c.itemTable), 1);

        // An empty category: only adding; the root: no adding.
        clickNode(w, u"T"_s);
        // Without a row there is nothing to change or delete, but T is a category and can still
        // take a new item.
        gridMenuAt();
        QVERIFY(w->BarBt_Add_ProductInfo->isEnabled());
        QVERIFY(!w->BarBt_Modify_ProductInfo->isEnabled());
        QVERIFY(!w->BarBt_Del_ProductInfo->isEnabled());
        w->PopupMenu_ProductInfo->hide();
        clickNode(w, u"全部分类"_s);
        gridMenuAt();
        // The reverse of T: the root lists the item of S, so it can be changed or deleted, but
        // nothing can be filed under the root itself.
        QVERIFY(!w->BarBt_Add_ProductInfo->isEnabled());
        QVERIFY(w->BarBt_Modify_ProductInfo->isEnabled());
        QVERIFY(w->BarBt_Del_ProductInfo->isEnabled());
        w->PopupMenu_ProductInfo->hide();
    }
};

// Provides main() with a QApplication, which the widgets need. The generated .moc file is included
// after the class because the class is defined in this .cpp and not in a header.
QTEST_MAIN(TestProductBrowser)
#include "tst_product_browser.moc"
