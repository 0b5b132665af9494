/*
 * Drives the add and edit dialogs of two catalogues through their real browser windows and checks
 * the outcome on screen and in the database. A test inserts its rows by SQL, opens a browser on a
 * category with openOn, and pushes a function to mv::DialogRunner before clicking the button that
 * opens the dialog. That function types, clicks and copies what it sees into locals of the test,
 * which are compared once the click has returned. The database is opened anew for each run of a
 * test, and the browsers are deleted before it is closed.
 */
#include "support/TestSupport.h"

#include "CatalogueRows.h"

#include "app/DM_Frm.h"
#include "app/Sys_Functions.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/DataEditors.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DialogRunner.h"
#include "platform/widgets/Messages.h"
#include "reference/Add_ChengPinInfo_Frm.h"
#include "reference/Add_ProductInfo_Frm.h"
#include "reference/JiChu_ChengPinInfo_Frm.h"
#include "reference/JiChu_ProductInfo_Frm.h"
#include "support/UserInput.h"
#include "support/WindowFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using mvtest::focusName;

namespace {

// Adds to what the editor already holds, since nothing is selected or cleared first; use retype
// where an old or proposed text must go. The widget is used without a check, so the object name
// given to findChild has to exist in the dialog.
void typeText(QWidget *w, const QString &text)
{
    w->setFocus();
    mvtest::typeKeys(w, text);
}

// Replaces what an editor holds by a typed text.
void retype(QDialog *d, const QString &editor, const QString &text)
{
    // A failed QVERIFY2 returns from this helper alone, so the caller's script carries on after
    // the failure is recorded.
    auto *e = d->findChild<QLineEdit *>(editor);
    QVERIFY2(e, qPrintable(editor));
    e->setFocus();
    // The old text is removed by a key press and not by setText, so the editor gets the same
    // events as from a user. With an empty text the editor is simply left blank, which the "no
    // model" row of finishedPairCheck relies on.
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    typeText(e, text);
}

QString textOf(QDialog *d, const QString &editor)
{
    auto *e = d->findChild<QLineEdit *>(editor);
    return e ? e->text() : u"<none>"_s;
}

} // namespace

// The four item dialogs, opened from the browsers as the user does: checks, saves into the
// browser's list, the manufacturer, the proposal of the next machine, and failed saves.
class TestProductItems : public QObject {
    Q_OBJECT

    std::unique_ptr<mvtest::TestDb> db;

    // Usable only between init and cleanup, while db holds an open database.
    mv::Connection &conn() { return db->connection(); }

    // Returns the key of the new category, for filing items under it or nesting another category
    // below it. Callers pass a null parent for a category that stands on its own.
    QString insertSort(const QString &table, const QString &keyField, const QVariant &parent, const QString &name)
    {
        return insertCatalogueSort(conn(), table, keyField, parent, name);
    }

    // Writes the row directly, past the checks of the dialog, and returns its key. InputPeople is
    // set to 'old' so that a later save by the operator "tester" shows up in that column.
    QString insertRaw(const QString &sortKey, const QString &number, const QString &name, int sequence = 1)
    {
        const QString key = NewGuidString();
        conn().exec(u"insert into sal_tProductInfo (ProductInfoKeyID, ProductSortKeyID, ProductNumber, ProductName, "
                    u"Sequence, InputPeople) values (:k, :s, :n, :m, :q, 'old')"_s,
                    {{u"k"_s, key}, {u"s"_s, sortKey}, {u"n"_s, number}, {u"m"_s, name}, {u"q"_s, sequence}});
        return key;
    }

    // The number is a QVariant so that a test can store a machine with a NULL number. Sequence is
    // 1 in each row, so a test cannot depend on that column to tell which machine is the latest.
    QString insertFinished(const QString &sortKey, const QVariant &number, const QString &model, const QString &name)
    {
        const QString key = NewGuidString();
        conn().exec(u"insert into sal_tChengPinInfo (ChengPinInfoKeyID, ChengPinSortKeyID, ProductNumber, "
                    u"ProductModel, ProductName, Sequence) values (:k, :s, :n, :o, :m, 1)"_s,
                    {{u"k"_s, key}, {u"s"_s, sortKey}, {u"n"_s, number}, {u"o"_s, model}, {u"m"_s, name}});
        return key;
    }

    // Returns the key, which manufacturerNameFollowsTheKey compares with the key that the dialog
    // stores.
    QString insertManufacturer(const QString &name, int sequence)
    {
        const QString key = NewGuidString();
        conn().exec(u"insert into sal_tExpressCompany (ExpressCompanyKeyID, OwnerType, UnitName, Sequence) "
                    u"values (:k, 3, :n, :s)"_s,
                    {{u"k"_s, key}, {u"n"_s, name}, {u"s"_s, sequence}});
        return key;
    }

    int count(const QString &sql, const mv::SqlParams &params = {}) { return conn().scalar(sql, params).toInt(); }

    // Opens a browser and selects the category named.
    template <class Form>
    Form *openOn(bool (*show)(), const RegisteredWindow<Form> &ref, const QString &category)
    {
        // The reference is read after show() has run, because the window it refers to is created
        // by that call. The result of show() is not used; a null reference or a window that does
        // not appear in time gives nullptr, which callers catch with QVERIFY(w).
        show();
        Form *w = ref;
        if (!w || !QTest::qWaitForWindowExposed(w))
            return nullptr;
        w->RzTv_Catalog->expandAll();
        // 全部分类 is taken as the first top-level node without a search. Another name is looked up at
        // every depth of the tree and must match the whole text.
        const QList<QTreeWidgetItem *> found
            = category == u"全部分类" ? QList<QTreeWidgetItem *>{w->RzTv_Catalog->topLevelItem(0)}
                                       : w->RzTv_Catalog->findItems(category, Qt::MatchRecursive | Qt::MatchExactly);
        // A name that is missing or occurs twice gives nullptr, so a test never goes on with a
        // category picked by chance.
        if (found.size() != 1)
            return nullptr;
        // The current node decides what the list shows and where a new item is filed, so it must
        // be set before a test clicks the add button.
        w->RzTv_Catalog->setCurrentItem(found.first());
        return w;
    }

    // The record behind the editors. Tests read it to tell null from empty text, and to see fields
    // such as the finished product's number that have no editor in the dialog.
    static mv::MemTable *buffer(QDialog *d) { return d->findChild<mv::MemTable *>(u"MT_Info"_s); }

private Q_SLOTS:
    // Rows added in initTestCase_data are global in Qt Test: each test function runs once per
    // global row, combined with its own rows. With two global rows, the five rows of rawChecks
    // would make ten runs.
    void initTestCase_data() { mvtest::addBackendRows(); }

    void initTestCase()
    {
        // Has to be set before a test opens a dialog, so that the pushed functions operate it and
        // no run waits for a user.
        mv::DialogRunner::setScripted(true);
        // Created once and then shared by the tests; cleanup does not reset the pointer.
        if (!DM_Form)
            DM_Form = new TDM_Form();
    }

    // Qt Test calls this before each data row and not just once per function, so rows can insert
    // the same numbers and names without meeting those of the row before.
    void init()
    {
        MV_OPEN_TEST_DB(db);
        // Saves write this account into InputPeople, where rawDialogSavesSeveral and rawEdit look
        // for it.
        CurrentOperator.ZhangHao = u"tester"_s;
    }

    void cleanup()
    {
        // A test that fails early can leave a pushed function unused. Without this the next test's
        // first dialog would be run by it.
        mv::DialogRunner::clear();
        // The browsers go first because their data sets work on the connection that db.reset()
        // ends.
        for (TBase_Form *f : TBase_Form::openForms())
            delete f;
        db.reset();
    }

    // Each failed check: its message, the focus on its editor, the dialog open, no row.
    void rawChecks_data()
    {
        // An empty message marks a row whose save must succeed; the focus column is then not
        // compared.
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // A number made of blanks counts as no number, so the check has to look at the trimmed
        // text.
        QTest::newRow("no number") << u"  "_s << u"乙"_s << u"请输入原材料编号！"_s << u"cxDBTxt_ProductNumber"_s;
        // " A01 " is trimmed to "A01", which the row inserted by rawChecks already holds.
        QTest::newRow("number taken, blanks around")
            << u" A01 "_s << u"乙"_s << u"已有相同原材料编号，请重新输入！"_s << u"cxDBTxt_ProductNumber"_s;
        QTest::newRow("no name") << u"A02"_s << u" "_s << u"请输入原材料名称！"_s << u"cxDBTxt_Name"_s;
        QTest::newRow("name taken, in another category")
            << u"A02"_s << u" 甲"_s << u"已有相同原材料名称，请重新输入！"_s << u"cxDBTxt_Name"_s;
        // "a01" and "A01" are two different numbers, so this row expects a save without a message.
        QTest::newRow("case counts") << u"a01"_s << u"乙"_s << QString() << QString();
    }
    void rawChecks()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        // The existing item sits in 其他 while the dialog is opened on 钢材. A check confined to the
        // selected category would miss it, so the "taken" rows show that numbers and names are
        // compared over the whole catalogue.
        const QString other = insertSort(u"sal_tProductSort"_s, u"ProductSortKeyID"_s, QVariant(), u"其他"_s);
        insertSort(u"sal_tProductSort"_s, u"ProductSortKeyID"_s, QVariant(), u"钢材"_s);
        insertRaw(other, u"A01"_s, u"甲"_s);
        auto *w = openOn(&ShowProductInfoForm, JiChu_ProductInfo_Form, u"钢材"_s);
        QVERIFY(w);

        mv::MessageRecorder rec;
        bool open = false;
        QString focused;
        // Pushed before the click that opens the dialog, since that click returns only when the
        // dialog has closed; this is also why locals can be captured by reference. A QVERIFY or
        // QCOMPARE that fails in here leaves the lambda and not the test.
        mv::DialogRunner::push([&](QDialog *d) {
            QCOMPARE(d->windowTitle(), u"新增原材料信息"_s);
            QCOMPARE(focusName(d), u"cxDBTxt_ProductNumber"_s);
            typeText(d->findChild<QLineEdit *>(u"cxDBTxt_ProductNumber"_s), number);
            typeText(d->findChild<QLineEdit *>(u"cxDBTxt_Name"_s), name);
            mvtest::clickEnabledButton(d, u"RzBt_Ok"_s);
            // Visibility and focus are noted between the two clicks, because Cancel closes the
            // dialog and both would be lost.
            open = d->isVisible();
            focused = focusName(d);
            // Needed after a successful save too: the add dialog stays open for the next item.
            mvtest::clickEnabledButton(d, u"RzBt_Cancel"_s);
        });
        mvtest::clickEnabledButton(w, u"BitBtn_Add"_s);
        QVERIFY(open);
        // The fixture accounts for one row, so 1 means that nothing was stored and 2 that the new
        // item was.
        const int rows = count(u"select count(*) from sal_tProductInfo"_s);
        if (message.isEmpty()) {
            QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
            QCOMPARE(rows, 2);
            // The table holds two rows, but the list shows the one under 钢材; A01 belongs to the
            // other category.
            QCOMPARE(w->DSet_ProductInfo->recordCount(), 1);
        } else {
            QCOMPARE(rec.texts(), QStringList{message});
            QCOMPARE(rec.last().icon, QMessageBox::Warning);
            QCOMPARE(focused, focus);
            QCOMPARE(rows, 1);
            QVERIFY(w->DSet_ProductInfo->isEmpty());
        }
    }

    // Three saves in one dialog: three rows in the list at once, each with its own key and
    // order, filed under the category, stored as the checks saw them; the dialog stays open.
    void rawDialogSavesSeveral()
    {
        const QString steel = insertSort(u"sal_tProductSort"_s, u"ProductSortKeyID"_s, QVariant(), u"钢材"_s);
        // An item outside the category with Sequence 40. The new rows must follow the highest
        // value in the whole table, not the highest in their category, and so get 41, 42 and 43.
        insertRaw(QString(), u"Z9"_s, u"已有"_s, 40);
        conn().exec(u"insert into sal_tMeasureUnit (MeasureUnitKeyID, MeasureUnitName, Sequence) values ('U1', '吨', 1)"_s);
        auto *w = openOn(&ShowProductInfoForm, JiChu_ProductInfo_Form, u"钢材"_s);
        QVERIFY(w);
        mv::MessageRecorder rec;
        QStringList numbersAfterSave;
        mv::DialogRunner::push([&](QDialog *d) {
            for (int i = 1; i <= 3; ++i) {
                // Typed with blanks around it, for example " G01 ", while the stored value is
                // expected to be "G01".
                typeText(d->findChild<QLineEdit *>(u"cxDBTxt_ProductNumber"_s), u" G0%1 "_s.arg(i));
                typeText(d->findChild<QLineEdit *>(u"cxDBTxt_Name"_s), u"圆钢%1"_s.arg(i));
                typeText(d->findChild<QLineEdit *>(u"cxDBTxt_ProductModel"_s), u"Φ%1"_s.arg(i * 10));
                // The unit is typed into the line edit of the combo box and must end up as the
                // unit's name in the stored row.
                typeText(d->findChild<QComboBox *>(u"cxDBLCB_JiLiangDanWei"_s)->lineEdit(), u"吨"_s);
                mvtest::clickEnabledButton(d, u"RzBt_Ok"_s);
                QVERIFY(d->isVisible());
                numbersAfterSave << textOf(d, u"cxDBTxt_ProductNumber"_s) + textOf(d, u"cxDBTxt_Name"_s);
                // The focus must be back on the number, or the typing of the next round would not
                // start where a user expects it.
                QCOMPARE(focusName(d), u"cxDBTxt_ProductNumber"_s);
            }
            mvtest::clickEnabledButton(d, u"RzBt_Cancel"_s);
        });
        mvtest::clickEnabledButton(w, u"BitBtn_Add"_s);
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        QCOMPARE(numbersAfterSave, (QStringList{QString(), QString(), QString()}));

        // The browser's own list is checked first, without reopening it, to show that the saves
        // reached it directly. Removing duplicates must leave three keys, so no two rows share
        // one.
        mv::DataSet *list = w->DSet_ProductInfo;
        QCOMPARE(list->recordCount(), 3);
        QStringList keys;
        for (int r = 0; r < 3; ++r)
            keys << list->value(r, list->fieldIndex(u"ProductInfoKeyID"_s)).toString();
        keys.removeDuplicates();
        QCOMPARE(keys.size(), 3);

        // A second data set reads the table itself, so what follows does not depend on what the
        // browser holds in memory.
        mv::DataSet stored(conn());
        stored.setSql(u"select * from sal_tProductInfo where ProductSortKeyID = :s order by Sequence"_s);
        stored.setParam(u"s"_s, steel);
        stored.open();
        QCOMPARE(stored.recordCount(), 3);
        for (int i = 0; i < 3; ++i) {
            stored.moveTo(i);
            QCOMPARE(stored.asString(u"ProductNumber"_s), u"G0%1"_s.arg(i + 1));
            QCOMPARE(stored.asString(u"ProductName"_s), u"圆钢%1"_s.arg(i + 1));
            QCOMPARE(stored.asString(u"MeasureUnitName"_s), u"吨"_s);
            // With 40 as the highest earlier value, i = 0, 1, 2 gives 41, 42 and 43, in the order
            // of saving.
            QCOMPARE(stored.asInt(u"Sequence"_s), 41 + i);
            QVERIFY(stored.asBool(u"IsVisible"_s));
            QCOMPARE(stored.asString(u"InputPeople"_s), u"tester"_s);
            QVERIFY(!stored.isNull(u"InputDate"_s));
        }
    }

    // Editing: unchanged number and name save; a taken number is refused; cancel keeps the row.
    void rawEdit()
    {
        const QString s = insertSort(u"sal_tProductSort"_s, u"ProductSortKeyID"_s, QVariant(), u"钢材"_s);
        const QString key = insertRaw(s, u"A01"_s, u"甲"_s, 7);
        insertRaw(s, u"A02"_s, u"乙"_s, 8);
        auto *w = openOn(&ShowProductInfoForm, JiChu_ProductInfo_Form, u"钢材"_s);
        QVERIFY(w);
        // Modify opens the current row of the list, so A01 has to be made current before the
        // click.
        QVERIFY(w->DSet_ProductInfo->locate(u"ProductNumber"_s, u"A01"_s));
        mv::MessageRecorder rec;

        mv::DialogRunner::push([&](QDialog *d) {
            QCOMPARE(d->windowTitle(), u"修改原材料信息"_s);
            QCOMPARE(textOf(d, u"cxDBTxt_ProductNumber"_s), u"A01"_s);
            QCOMPARE(textOf(d, u"cxDBTxt_Name"_s), u"甲"_s);
            // insertRaw leaves the model unset, so typing without clearing gives exactly "M8".
            // Number and name stay untouched, and the uniqueness checks must not count the edited
            // row as its own duplicate.
            typeText(d->findChild<QLineEdit *>(u"cxDBTxt_ProductModel"_s), u"M8"_s);
            // No Cancel follows, because in edit mode a successful save closes the dialog.
            mvtest::clickEnabledButton(d, u"RzBt_Ok"_s);
        });
        mvtest::clickEnabledButton(w, u"BitBtn_Modify"_s);
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        QCOMPARE(w->DSet_ProductInfo->asString(u"ProductModel"_s), u"M8"_s);
        mv::DataSet row(conn());
        row.setSql(u"select * from sal_tProductInfo where ProductInfoKeyID = :k"_s);
        row.setParam(u"k"_s, key);
        row.open();
        QCOMPARE(row.asString(u"ProductModel"_s), u"M8"_s);
        // The save replaces 'old' by the current operator, while the Sequence of 7 and the
        // category must come through unchanged.
        QCOMPARE(row.asString(u"InputPeople"_s), u"tester"_s);
        QCOMPARE(row.asInt(u"Sequence"_s), 7);
        QCOMPARE(row.asString(u"ProductSortKeyID"_s), s);

        bool stayed = false;
        mv::DialogRunner::push([&](QDialog *d) {
            // The editor opens with A01 in it, so the text has to be replaced and not added to.
            retype(d, u"cxDBTxt_ProductNumber"_s, u"A02"_s);
            mvtest::clickEnabledButton(d, u"RzBt_Ok"_s);
            stayed = d->isVisible();
            mvtest::clickEnabledButton(d, u"RzBt_Cancel"_s);
        });
        mvtest::clickEnabledButton(w, u"BitBtn_Modify"_s);
        QVERIFY(stayed);
        // The recorder covers both edits. One message in total means that the first edit raised
        // none.
        QCOMPARE(rec.texts(), QStringList{u"已有相同原材料编号，请重新输入！"_s});
        QCOMPARE(w->DSet_ProductInfo->asString(u"ProductNumber"_s), u"A01"_s);
        QCOMPARE(count(u"select count(*) from sal_tProductInfo where ProductNumber = 'A01'"_s), 1);
    }

    // The manufacturer's name goes with its key, picked from the list or through the picker.
    void manufacturerNameFollowsTheKey()
    {
        insertSort(u"sal_tProductSort"_s, u"ProductSortKeyID"_s, QVariant(), u"钢材"_s);
        const QString m1 = insertManufacturer(u"一厂"_s, 1);
        const QString m2 = insertManufacturer(u"二厂"_s, 2);
        auto *w = openOn(&ShowProductInfoForm, JiChu_ProductInfo_Form, u"钢材"_s);
        QVERIFY(w);
        mv::MessageRecorder rec;
        QString pickerCaption;
        QVariant keyAfterList;
        QString nameAfterList;
        QString shownAfterPicker;
        // Two functions are pushed and used in that order: this one runs the item dialog, and the
        // next one the picker that is opened from within it.
        mv::DialogRunner::push([&](QDialog *d) {
            typeText(d->findChild<QLineEdit *>(u"cxDBTxt_ProductNumber"_s), u"P1"_s);
            typeText(d->findChild<QLineEdit *>(u"cxDBTxt_Name"_s), u"螺栓"_s);
            auto *list = d->findChild<QComboBox *>(u"DBLCB_ManuFacturerName"_s);
            list->setFocus();
            // From the list by the keyboard.
            QTest::keyClick(list, Qt::Key_Down);
            // Read from the record before the picker is opened, as the picker's choice overwrites
            // both fields.
            keyAfterList = buffer(d)->value(u"ManuFacturerKeyID"_s);
            nameAfterList = buffer(d)->asString(u"ManuFacturerName"_s);
            // The click returns only after the picker has closed, so the next line already sees
            // its choice.
            mvtest::clickEnabledButton(d, u"SpBt_ChooseManuFacturerName"_s);
            shownAfterPicker = list->currentText();
            mvtest::clickEnabledButton(d, u"RzBt_Ok"_s);
            mvtest::clickEnabledButton(d, u"RzBt_Cancel"_s);
        });
        // The picker: the user takes 一厂.
        mv::DialogRunner::push([&](QDialog *d) {
            pickerCaption = d->windowTitle();
            auto *grid = d->findChild<mv::DataGrid *>(u"DBG_Choose"_s);
            QVERIFY(grid);
            // RzBitB_Choose takes the grid's current row, so the row of 一厂 is made current first.
            QVERIFY(grid->dataSet()->locate(u"UnitName"_s, u"一厂"_s));
            mvtest::clickEnabledButton(d, u"RzBitB_Choose"_s);
        });
        mvtest::clickEnabledButton(w, u"BitBtn_Add"_s);
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        QVERIFY(!keyAfterList.isNull());
        // The test does not fix which manufacturer the Down key reaches. It requires that the key
        // is one of the two and that the name belongs to that key.
        QCOMPARE(nameAfterList, keyAfterList.toString() == m1 ? u"一厂"_s : u"二厂"_s);
        QVERIFY(keyAfterList.toString() == m1 || keyAfterList.toString() == m2);
        QCOMPARE(pickerCaption, u"选择生产厂商"_s);
        QCOMPARE(shownAfterPicker, u"一厂"_s);
        // The table holds only the item just saved, so the query needs no condition. Key and name
        // must both come from the picker's choice.
        QCOMPARE(conn().scalar(u"select ManuFacturerKeyID from sal_tProductInfo"_s).toString(), m1);
        QCOMPARE(conn().scalar(u"select ManuFacturerName from sal_tProductInfo"_s).toString(), u"一厂"_s);
    }

    // The remark takes at most 100 characters from the keyboard.
    void remarkIsLimited()
    {
        insertSort(u"sal_tProductSort"_s, u"ProductSortKeyID"_s, QVariant(), u"钢材"_s);
        auto *w = openOn(&ShowProductInfoForm, JiChu_ProductInfo_Form, u"钢材"_s);
        QVERIFY(w);
        QString remark;
        mv::DialogRunner::push([&](QDialog *d) {
            auto *memo = d->findChild<mv::DBMemo *>(u"cxDBMemo_Remark"_s);
            QVERIFY(memo);
            // 105 characters are sent, five more than fit. The result is read from the record and
            // not from the editor, since the record is what a save would use.
            typeText(memo, QString(105, u'x'));
            remark = buffer(d)->asString(u"Remark"_s);
            mvtest::clickEnabledButton(d, u"RzBt_Cancel"_s);
        });
        mvtest::clickEnabledButton(w, u"BitBtn_Add"_s);
        QCOMPARE(remark, QString(100, u'x'));
    }

    // The next machine: number and model after the branch's highest-numbered machine, its name.
    void finishedProposal()
    {
        // The category 轮式 lies below 拖拉机. Its TL-099 is the highest number of the branch, so the
        // proposal must look into subcategories and not just at the selected node.
        const QString a = insertSort(u"sal_tChengPinSort"_s, u"ChengPinSortKeyID"_s, QVariant(), u"拖拉机"_s);
        const QString b = insertSort(u"sal_tChengPinSort"_s, u"ChengPinSortKeyID"_s, a, u"轮式"_s);
        insertSort(u"sal_tChengPinSort"_s, u"ChengPinSortKeyID"_s, QVariant(), u"空类"_s);
        insertFinished(a, u"TL-050"_s, u"1490"_s, u"旧型"_s);
        insertFinished(b, u"TL-099"_s, u"1504"_s, u"东方红"_s);
        // A machine without a number must not count, although its model 9999 is the highest;
        // otherwise the proposal would not be based on 1504.
        insertFinished(b, QVariant(), u"9999"_s, u"无编号"_s);
        auto *w = openOn(&ShowChengPinInfoForm, JiChu_ChengPinInfo_Form, u"拖拉机"_s);
        QVERIFY(w);
        mv::MessageRecorder rec;
        QStringList proposals;
        // Records one proposal as "number|name|model". The number is taken from the record because
        // the dialog has no editor for it.
        auto note = [&](QDialog *d) {
            mv::MemTable *buf = buffer(d);
            proposals << buf->asString(u"ProductNumber"_s) + u'|' + textOf(d, u"cxDBTxt_Name"_s) + u'|'
                             + textOf(d, u"cxDBTxt_ProductModel"_s);
        };
        mv::DialogRunner::push([&](QDialog *d) {
            QCOMPARE(d->windowTitle(), u"新增成品信息"_s);
            QVERIFY(!d->findChild<QLineEdit *>(u"cxDBTxt_ProductNumber"_s));
            QCOMPARE(focusName(d), u"cxDBTxt_Name"_s);
            note(d);
            // The letter is dropped while typing, so "12a.5" leaves 12.5, which is the amount
            // checked in the stored row.
            typeText(d->findChild<QLineEdit *>(u"cxDBTxt_SubsidyMoney"_s), u"12a.5"_s);
            mvtest::clickEnabledButton(d, u"RzBt_Ok"_s);
            // The dialog stays open after the save and proposes again, now from the machine just
            // stored: TL-100 with model 1505 leads to TL-101 with model 1506.
            note(d);
            mvtest::clickEnabledButton(d, u"RzBt_Cancel"_s);
        });
        mvtest::clickEnabledButton(w, u"BitBtn_Add"_s);
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        // TL-099 becomes TL-100 and 1504 becomes 1505, each counted up by one, while the name is
        // taken over unchanged.
        QCOMPARE(proposals, (QStringList{u"TL-100|东方红|1505"_s, u"TL-101|东方红|1506"_s}));
        mv::DataSet row(conn());
        row.setSql(u"select * from sal_tChengPinInfo where ProductNumber = 'TL-100'"_s);
        row.open();
        QCOMPARE(row.recordCount(), 1);
        // The new machine is filed under the selected 拖拉机 and not under 轮式, where the machine it
        // was derived from belongs.
        QCOMPARE(row.asString(u"ChengPinSortKeyID"_s), a);
        QCOMPARE(row.asString(u"ProductModel"_s), u"1505"_s);
        QCOMPARE(row.asDecimal(u"SubsidyMoney"_s).toString(), u"12.5"_s);
        // The three inserted machines and the new one: the list of a category includes those of
        // its subcategories. The second proposal was cancelled and adds nothing.
        QCOMPARE(w->DSet_ChengPinInfo->recordCount(), 4);

        // An empty branch proposes nothing.
        w->RzTv_Catalog->setCurrentItem(w->RzTv_Catalog->findItems(u"空类"_s, Qt::MatchRecursive).first());
        // The proposals of the first dialog have been compared already and would spoil the
        // comparison at the end.
        proposals.clear();
        mv::DialogRunner::push([&](QDialog *d) {
            note(d);
            // The text "||" alone would not tell null from empty, so both fields are tested for
            // null in the record.
            QVERIFY(buffer(d)->isNull(u"ProductNumber"_s));
            QVERIFY(buffer(d)->isNull(u"ProductModel"_s));
            mvtest::clickEnabledButton(d, u"RzBt_Cancel"_s);
        });
        mvtest::clickEnabledButton(w, u"BitBtn_Add"_s);
        QCOMPARE(proposals, QStringList{u"||"_s});
    }

    // Model and name together are unique over the catalogue, as two texts, not as one.
    void finishedPairCheck_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // Each row is compared with the one machine in the table, model "AB" with name "C".
        QTest::newRow("same pair") << u"AB"_s << u"C"_s << u"已有相同规格型号，请重新输入！"_s
                                   << u"cxDBTxt_ProductModel"_s;
        QTest::newRow("same pair, blanks around") << u" AB "_s << u" C"_s << u"已有相同规格型号，请重新输入！"_s
                                                  << u"cxDBTxt_ProductModel"_s;
        // "A" with "BC" and "AB" with "C" both join to "ABC". A check on the joined text would
        // refuse this pair, which must be saved.
        QTest::newRow("same joined text") << u"A"_s << u"BC"_s << QString() << QString();
        QTest::newRow("same model, other name") << u"AB"_s << u"D"_s << QString() << QString();
        QTest::newRow("no name") << u"AB"_s << u" "_s << u"请输入成品名称！"_s << u"cxDBTxt_Name"_s;
        QTest::newRow("no model") << u""_s << u"C"_s << u"请输入规格型号！"_s << u"cxDBTxt_ProductModel"_s;
    }
    void finishedPairCheck()
    {
        QFETCH(QString, model);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        // The existing machine is in another category than the one opened, so a refused pair shows
        // that the check is not limited to the selected category.
        const QString other = insertSort(u"sal_tChengPinSort"_s, u"ChengPinSortKeyID"_s, QVariant(), u"其他"_s);
        insertSort(u"sal_tChengPinSort"_s, u"ChengPinSortKeyID"_s, QVariant(), u"新类"_s);
        insertFinished(other, u"N1"_s, u"AB"_s, u"C"_s);
        auto *w = openOn(&ShowChengPinInfoForm, JiChu_ChengPinInfo_Form, u"新类"_s);
        QVERIFY(w);
        mv::MessageRecorder rec;
        QString focused;
        mv::DialogRunner::push([&](QDialog *d) {
            // Both editors are replaced and not just typed into, so the values tested do not
            // depend on what the dialog proposes for a new machine.
            retype(d, u"cxDBTxt_Name"_s, name);
            retype(d, u"cxDBTxt_ProductModel"_s, model);
            mvtest::clickEnabledButton(d, u"RzBt_Ok"_s);
            focused = focusName(d);
            mvtest::clickEnabledButton(d, u"RzBt_Cancel"_s);
        });
        mvtest::clickEnabledButton(w, u"BitBtn_Add"_s);
        // The fixture's machine counts as one, so 2 means saved and 1 means refused.
        const int rows = count(u"select count(*) from sal_tChengPinInfo"_s);
        if (message.isEmpty()) {
            QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
            QCOMPARE(rows, 2);
        } else {
            QCOMPARE(rec.texts(), QStringList{message});
            QCOMPARE(rec.last().icon, QMessageBox::Warning);
            QCOMPARE(focused, focus);
            QCOMPARE(rows, 1);
        }
    }

    // Editing a finished product: the unchanged pair saves, another machine's pair is refused.
    void finishedEdit()
    {
        const QString s = insertSort(u"sal_tChengPinSort"_s, u"ChengPinSortKeyID"_s, QVariant(), u"整机"_s);
        insertFinished(s, u"1"_s, u"M1"_s, u"甲"_s);
        insertFinished(s, u"2"_s, u"M2"_s, u"乙"_s);
        auto *w = openOn(&ShowChengPinInfoForm, JiChu_ChengPinInfo_Form, u"整机"_s);
        QVERIFY(w);
        QVERIFY(w->DSet_ChengPinInfo->locate(u"ProductModel"_s, u"M1"_s));
        mv::MessageRecorder rec;
        mv::DialogRunner::push([&](QDialog *d) {
            QCOMPARE(d->windowTitle(), u"修改成品信息"_s);
            QCOMPARE(focusName(d), u"cxDBTxt_Name"_s);
            // Only the power changes. The pair M1 and 甲 is already in the table as this very row,
            // so the uniqueness check has to leave out the machine being edited.
            typeText(d->findChild<QLineEdit *>(u"cxDBTxt_MatchedPower"_s), u"50马力"_s);
            mvtest::clickEnabledButton(d, u"RzBt_Ok"_s);
        });
        mvtest::clickEnabledButton(w, u"BitBtn_Modify"_s);
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        QCOMPARE(conn().scalar(u"select MatchedPower from sal_tChengPinInfo where ProductModel = 'M1'"_s).toString(),
                 u"50马力"_s);

        bool stayed = false;
        mv::DialogRunner::push([&](QDialog *d) {
            // Model and name must both be changed to meet the second machine; M2 with 甲 would
            // still be a new pair.
            retype(d, u"cxDBTxt_ProductModel"_s, u"M2"_s);
            retype(d, u"cxDBTxt_Name"_s, u"乙"_s);
            mvtest::clickEnabledButton(d, u"RzBt_Ok"_s);
            stayed = d->isVisible();
            mvtest::clickEnabledButton(d, u"RzBt_Cancel"_s);
        });
        mvtest::clickEnabledButton(w, u"BitBtn_Modify"_s);
        QVERIFY(stayed);
        QCOMPARE(rec.texts(), QStringList{u"已有相同规格型号，请重新输入！"_s});
        // After the cancel the list must show the old pair again, not the refused one.
        QCOMPARE(w->DSet_ChengPinInfo->asString(u"ProductName"_s), u"甲"_s);
        QCOMPARE(w->DSet_ChengPinInfo->asString(u"ProductModel"_s), u"M1"_s);
    }

    // 补贴金额 reads full-width digits and signs as typed in ASCII; a lone sign or point is refused
    // as the grid refuses it, when the editor is left by Tab or by 确定, and the amount stays.
    void finishedSubsidyAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("tab");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored");
        QTest::newRow("full width") << u"１２．５"_s << true << QString() << u"12.5"_s;
        // The stored value "3" is the amount set before the dialog opens, so it stands for
        // "unchanged".
        QTest::newRow("lone minus, Tab") << u"-"_s << true << u"“-”不是有效的数值。"_s << u"3"_s;
        QTest::newRow("lone point, 确定") << u"."_s << false << u"“.”不是有效的数值。"_s << u"3"_s;
    }
    void finishedSubsidyAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(bool, tab);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        const QString s = insertSort(u"sal_tChengPinSort"_s, u"ChengPinSortKeyID"_s, QVariant(), u"整机"_s);
        insertFinished(s, u"1"_s, u"M1"_s, u"甲"_s);
        // Stored before the browser opens, so the dialog starts with 3 in the editor. The update
        // has no condition because the table holds one machine.
        conn().exec(u"update sal_tChengPinInfo set SubsidyMoney = :m"_s, {{u"m"_s, QVariant::fromValue(mv::Decimal(3))}});
        auto *w = openOn(&ShowChengPinInfoForm, JiChu_ChengPinInfo_Form, u"整机"_s);
        QVERIFY(w);
        mv::MessageRecorder rec;
        bool stayed = false;
        mv::DialogRunner::push([&](QDialog *d) {
            auto *e = d->findChild<QLineEdit *>(u"cxDBTxt_SubsidyMoney"_s);
            QVERIFY(e);
            e->setFocus();
            // The first key typed replaces the selected 3. The following check shows that a lone
            // sign or point raises no message while it is being typed, only when the editor is
            // left.
            e->selectAll();
            mvtest::typeKeys(e, typed);
            QVERIFY(rec.isEmpty());
            if (tab)
                QTest::keyClick(e, Qt::Key_Tab);
            // After Tab the message of a refused text must be there already. Without Tab nothing
            // may have been reported yet, as the focus is still in the editor.
            QCOMPARE(rec.texts(), tab && !message.isEmpty() ? QStringList{message} : QStringList());
            mvtest::clickEnabledButton(d, u"RzBt_Ok"_s);
            // A text refused on Tab gives way to the old amount, so 确定 then saves 3 and closes the
            // dialog. A text refused by 确定 itself keeps the dialog open, and Cancel has to end it.
            stayed = d->isVisible();
            if (stayed)
                mvtest::clickEnabledButton(d, u"RzBt_Cancel"_s);
        });
        mvtest::clickEnabledButton(w, u"BitBtn_Modify"_s);
        // Still one message at most: after a refusal on Tab, 确定 must not report the same text
        // again.
        QCOMPARE(rec.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(stayed, !tab);
        QCOMPARE(mv::Decimal::fromVariant(conn().scalar(u"select SubsidyMoney from sal_tChengPinInfo"_s)).toString(), stored);
    }

    // On a database made before decimals were kept as text, 补贴金额 takes 15 significant digits:
    // one more is refused as it is typed, naming that limit. PostgreSQL keeps it exactly.
    void finishedSubsidyOnAnOlderDatabase()
    {
        // True when the database now keeps decimals in the older form. It is called before the
        // browser opens the table, and its result selects which of the two outcomes below is
        // expected.
        const bool older = db->makeDecimalsBinary();
        const QString s = insertSort(u"sal_tChengPinSort"_s, u"ChengPinSortKeyID"_s, QVariant(), u"整机"_s);
        insertFinished(s, u"1"_s, u"M1"_s, u"甲"_s);
        auto *w = openOn(&ShowChengPinInfoForm, JiChu_ChengPinInfo_Form, u"整机"_s);
        QVERIFY(w);
        mv::MessageRecorder rec;
        mv::DialogRunner::push([&](QDialog *d) {
            // The number has 16 significant digits, 11 before the point and 5 after it. The older
            // form has room for 15, so the final 6 is refused and 12345678901.2345 remains to be
            // saved.
            retype(d, u"cxDBTxt_SubsidyMoney"_s, u"12345678901.23456"_s);
            mvtest::clickEnabledButton(d, u"RzBt_Ok"_s);
        });
        mvtest::clickEnabledButton(w, u"BitBtn_Modify"_s);
        const QString stored = mv::Decimal::fromVariant(conn().scalar(u"select SubsidyMoney from sal_tChengPinInfo"_s)).toString();
        if (older) {
            // The message quotes the whole text as it would have been with the refused digit, and
            // it comes once, since the digits before it fit.
            QCOMPARE(rec.texts(), QStringList{u"“12345678901.23456”超出范围：此数据库的数值最多保存 15 位有效数字。"_s});
            QCOMPARE(stored, u"12345678901.2345"_s);
        } else {
            QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
            QCOMPARE(stored, u"12345678901.23456"_s);
        }
    }

    // The category went while the dialog was open: the save is refused by the database, the
    // user is told, and the browser shows no row that was not stored.
    void failedSaveLeavesNoRow_data()
    {
        QTest::addColumn<bool>("raw");
        QTest::newRow("raw") << true;
        QTest::newRow("finished") << false;
    }
    void failedSaveLeavesNoRow()
    {
        QFETCH(bool, raw);
        const QString table = raw ? u"sal_tProductSort"_s : u"sal_tChengPinSort"_s;
        const QString keyField = raw ? u"ProductSortKeyID"_s : u"ChengPinSortKeyID"_s;
        const QString gone = insertSort(table, keyField, QVariant(), u"将删"_s);
        // The cast in the first branch gives both branches a common type, the base class of the
        // two browsers. The checks at the end can then use its DS_ProductInfo for either
        // catalogue.
        TProductBrowser_Form *w = raw ? static_cast<TProductBrowser_Form *>(
                                            openOn(&ShowProductInfoForm, JiChu_ProductInfo_Form, u"将删"_s))
                                      : openOn(&ShowChengPinInfoForm, JiChu_ChengPinInfo_Form, u"将删"_s);
        QVERIFY(w);
        mv::MessageRecorder rec;
        bool stayed = false;
        QString kept;
        mv::DialogRunner::push([&](QDialog *d) {
            // The dialog for finished products has no editor for the number, so typing there would
            // fail on a null widget.
            if (raw)
                typeText(d->findChild<QLineEdit *>(u"cxDBTxt_ProductNumber"_s), u"X1"_s);
            typeText(d->findChild<QLineEdit *>(u"cxDBTxt_Name"_s), u"孤儿"_s);
            typeText(d->findChild<QLineEdit *>(u"cxDBTxt_ProductModel"_s), u"M"_s);
            // Deleted only now, after the browser and the dialog have taken the category as their
            // target. The save then refers to a key that no longer exists.
            conn().exec(u"delete from %1 where %2 = :k"_s.arg(table, keyField), {{u"k"_s, gone}});
            mvtest::clickEnabledButton(d, u"RzBt_Ok"_s);
            stayed = d->isVisible();
            // What the user typed must survive the failure, so it is read while the dialog is
            // still open.
            kept = textOf(d, u"cxDBTxt_Name"_s);
            mvtest::clickEnabledButton(d, u"RzBt_Cancel"_s);
        });
        mvtest::clickEnabledButton(w, u"BitBtn_Add"_s);
        QCOMPARE(rec.texts(), QStringList{u"保存出错！"_s});
        QCOMPARE(rec.last().icon, QMessageBox::Warning); // as every message of these dialogs
        QVERIFY(stayed);
        QCOMPARE(kept, u"孤儿"_s);
        QVERIFY(w->DS_ProductInfo->isEmpty());
        // Browse means that no inserted row is left pending in the list, which an empty list alone
        // would not show.
        QCOMPARE(w->DS_ProductInfo->state(), mv::DataSet::State::Browse);
        QCOMPARE(count(raw ? u"select count(*) from sal_tProductInfo"_s : u"select count(*) from sal_tChengPinInfo"_s),
                 0);
        // The failed save must have ended its transaction, or later statements on the same
        // connection would become part of it.
        QVERIFY(!conn().inTransaction());
    }

    // Each dialog as the user sees it: caption, size, every label beside its editor in its row
    // and column, the required ones blue, and no editor the catalogue does not have.
    void dialogLayouts_data()
    {
        QTest::addColumn<bool>("raw");
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QStringList>("fields"); // label|editor|row|column
        QTest::addColumn<QStringList>("blue");
        QTest::addColumn<QStringList>("absent");
        // Each entry packs label, editor, row and column into one text; dialogLayouts splits it at
        // the bars. For example "计量单位：|cxDBLCB_JiLiangDanWei|1|0" puts that editor in the second
        // row, first column. The label must match the dialog's text exactly, including its wide
        // spaces.
        const QStringList raw{u"原材料编号：|cxDBTxt_ProductNumber|0|0"_s, u"原材料名称：|cxDBTxt_Name|0|1"_s,
                              u"计量单位：|cxDBLCB_JiLiangDanWei|1|0"_s,   u"规格型号：|cxDBTxt_ProductModel|1|1"_s,
                              u"颜　　色：|cxDBLCB_ProductColor|2|0"_s,    u"生产厂商：|DBLCB_ManuFacturerName|2|1"_s,
                              u"备　　注：|cxDBMemo_Remark|3|0"_s};
        const QStringList rawBlue{u"原材料编号："_s, u"原材料名称："_s};
        const QStringList finished{u"成品名称：|cxDBTxt_Name|0|0"_s,          u"规格型号：|cxDBTxt_ProductModel|0|1"_s,
                                   u"计量单位：|cxDBLCB_JiLiangDanWei|1|0"_s, u"补贴金额(元)：|cxDBTxt_SubsidyMoney|1|1"_s,
                                   u"配套动力：|cxDBTxt_MatchedPower|2|0"_s,  u"发动机号：|cxDBTxt_EngineNumbei|2|1"_s,
                                   u"备　　注：|cxDBMemo_Remark|3|0"_s};
        // Other labels must not be blue: the test compares the colour of each label with
        // membership in this list, in both directions.
        const QStringList finishedBlue{u"成品名称："_s, u"规格型号："_s};
        const QStringList finishedAbsent{u"cxDBTxt_ProductNumber"_s, u"cxDBLCB_ProductColor"_s,
                                         u"DBLCB_ManuFacturerName"_s};
        QTest::newRow("raw, add") << true << false << u"新增原材料信息"_s << QSize(775, 273) << raw << rawBlue
                                  << QStringList();
        QTest::newRow("raw, edit") << true << true << u"修改原材料信息"_s << QSize(775, 273) << raw << rawBlue
                                   << QStringList();
        QTest::newRow("finished, add") << false << false << u"新增成品信息"_s << QSize(775, 323) << finished
                                       << finishedBlue << finishedAbsent;
        QTest::newRow("finished, edit") << false << true << u"修改成品信息"_s << QSize(775, 323) << finished
                                        << finishedBlue << finishedAbsent;
    }
    void dialogLayouts()
    {
        QFETCH(bool, raw);
        QFETCH(bool, edit);
        QFETCH(QString, caption);
        QFETCH(QSize, size);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, blue);
        QFETCH(QStringList, absent);
        TProductBrowser_Form *w = nullptr;
        if (raw) {
            const QString s = insertSort(u"sal_tProductSort"_s, u"ProductSortKeyID"_s, QVariant(), u"钢材"_s);
            // One item is inserted for the add rows as well, so that both modes share the setup.
            // For the edit rows it is the row that Modify opens.
            insertRaw(s, u"A01"_s, u"甲"_s);
            w = openOn(&ShowProductInfoForm, JiChu_ProductInfo_Form, u"钢材"_s);
        } else {
            const QString s = insertSort(u"sal_tChengPinSort"_s, u"ChengPinSortKeyID"_s, QVariant(), u"整机"_s);
            insertFinished(s, u"1"_s, u"M1"_s, u"甲"_s);
            w = openOn(&ShowChengPinInfoForm, JiChu_ChengPinInfo_Form, u"整机"_s);
        }
        QVERIFY(w);
        mv::MessageRecorder rec;
        bool seen = false;
        mv::DialogRunner::push([&](QDialog *d) {
            // Set before the checks, so the final QVERIFY(seen) fails if no dialog was opened and
            // none of the checks in here ever ran.
            seen = true;
            QCOMPARE(d->windowTitle(), caption);
            QCOMPARE(d->size(), size);
            // Positions are converted to the dialog's coordinates, because a label and its editor
            // may sit in different containers and their own positions would not be comparable.
            auto rectOf = [d](QWidget *x) { return QRect(x->mapTo(d, QPoint(0, 0)), x->size()); };
            // Filled while the fields are visited, with the editor's top for a row and the label's
            // left edge for a column. Comparing them afterwards checks the order of the grid
            // without fixing pixel positions.
            QMap<int, int> rowTop;
            QMap<int, int> columnLeft;
            QStringList labels;
            for (const QString &f : std::as_const(fields)) {
                const QStringList part = f.split(u'|');
                labels << part[0];
                QLabel *label = nullptr;
                for (QLabel *l : d->findChildren<QLabel *>()) {
                    if (l->text() == part[0])
                        label = l;
                }
                QVERIFY2(label && label->isVisible(), qPrintable(part[0]));
                auto *editor = d->findChild<QWidget *>(part[1]);
                QVERIFY2(editor && editor->isVisible(), qPrintable(part[1]));
                const QRect lr = rectOf(label);
                const QRect er = rectOf(editor);
                // The label stands just left of its editor, on its line.
                QVERIFY2(lr.right() < er.left() && er.left() - lr.right() < 40, qPrintable(part[0]));
                // The middle of the label has to fall within the height of the editor; exact
                // alignment of their edges is not required.
                QVERIFY2(er.top() <= lr.center().y() && lr.center().y() <= er.bottom(), qPrintable(part[0]));
                rowTop[part[2].toInt()] = er.top();
                columnLeft[part[3].toInt()] = lr.left();
                // A style sheet may set the colour only when the widget is polished, so this must
                // come before the palette is read.
                label->ensurePolished();
                const bool isBlue = label->palette().color(label->foregroundRole()) == QColor(Qt::blue);
                QVERIFY2(isBlue == blue.contains(part[0]), qPrintable(part[0]));
                // The label names its editor, for the keyboard and for a screen reader.
                QCOMPARE(label->buddy(), editor);
                // Assistive tools read this name, so it must be the label's text even though the
                // editor carries no caption of its own.
                QAccessibleInterface *a = QAccessible::queryAccessibleInterface(editor);
                QVERIFY2(a && a->text(QAccessible::Name) == part[0], qPrintable(part[1]));
            }
            // Tops must strictly increase: with rows 0 to 3 this compares 0 with 1, 1 with 2 and 2
            // with 3.
            for (int r = 1; r < rowTop.size(); ++r)
                QVERIFY(rowTop.value(r - 1) < rowTop.value(r));
            QVERIFY(columnLeft.value(0) < columnLeft.value(1));
            for (const QString &a : std::as_const(absent))
                QVERIFY2(!d->findChild<QWidget *>(a), qPrintable(a));
            // The button that opens the manufacturer picker belongs to the raw material dialog
            // alone; it has to stand to the right of the manufacturer list.
            if (raw) {
                auto *pick = d->findChild<QToolButton *>(u"SpBt_ChooseManuFacturerName"_s);
                QVERIFY(pick && pick->isVisible());
                QCOMPARE(pick->toolTip(), u"选择供应商"_s);
                QVERIFY(rectOf(pick).left() > rectOf(d->findChild<QWidget *>(u"DBLCB_ManuFacturerName"_s)).right());
            }
            QCOMPARE(d->findChild<QPushButton *>(u"RzBt_Ok"_s)->text(), u"保存"_s);
            QCOMPARE(d->findChild<QPushButton *>(u"RzBt_Cancel"_s)->text(), u"取消"_s);
            mvtest::clickButton(d, u"RzBt_Cancel"_s);
        });
        mvtest::clickButton(w, edit ? u"BitBtn_Modify"_s : u"BitBtn_Add"_s);
        QVERIFY(seen);
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc file is included because
// the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestProductItems)
#include "tst_product_items.moc"
