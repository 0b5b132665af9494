/*
 * Runs four modal picker dialogs, and the quick-add dialog each of them opens, against a test
 * database and checks both what the widgets show and which rows end up stored. The list in
 * parties() holds the expectations, and most tests run one body over it by index. A test first
 * queues its handlers with DialogRunner::push and then calls the choose function, which returns
 * once the dialog is done; the first handler receives the picker, and the second receives the
 * quick-add opened from inside the first. init() opens the database and switches scripting on
 * before each data row, and cleanup() undoes both, so rows and queued handlers do not reach the
 * next run.
 */
#include "support/TestSupport.h"

#include "app/DM_Frm.h"
#include "app/Sys_Functions.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/DataEditors.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DialogRunner.h"
#include "platform/widgets/Messages.h"
#include "reference/Choose_Customer_Frm.h"
#include "reference/Choose_GongYingShang_Frm.h"
#include "reference/Choose_ManuFacturer_Frm.h"
#include "reference/Choose_ProductionDept_Frm.h"
#include "support/UserInput.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One kind of party as its picker and quick-add dialog present it.
struct Party {
    QString tag;
    // Opens the picker on the row with the given name and returns the key of the chosen row, or an
    // empty string after a cancel. Calling through the pointer lets one test body serve all kinds.
    QString (*choose)(const QString &);
    QString table;
    // Table and key column are put into the SQL text with arg(), because identifiers cannot be
    // bound as parameters; the values themselves are bound.
    QString key;
    // Means something only together with the table: 2 is a supplier in sal_tExpressCompany but a
    // production department in sal_tCustomer.
    int ownerType;
    int siblingOwnerType; // the other kind kept in the same table
    QString pickerCaption;
    QString nameTitle;
    QString addCaption;
    QString nameLabel;
    QString numberLabel;
    QString emptyName;
    QString nameTaken;
    QString numberTaken;
};

// The list is a function-local static, built on the first call and kept for the whole run, so the
// tests can hold references into it.
const QList<Party> &parties()
{
    // The order matters: some tests take an entry by fixed index (0 supplier, 1 manufacturer, 2
    // production department, 3 customer). The values are matched to the members of Party by
    // position, and two neighbouring strings swapped by mistake would still compile.
    static const QList<Party> list{
        {u"supplier"_s, &ChooseGongYingShang, u"sal_tExpressCompany"_s, u"ExpressCompanyKeyID"_s, 2, 3,
         u"选择供应商"_s, u"供应商名称"_s, u"\"添加\"供应商"_s, u"单位名称："_s, u"单位编号："_s,
         u"单位名称不能为空，请输入单位名称！"_s, u"该供应商名称已存在,请重新输入！"_s, u"该编号已存在,请重新输入！"_s},
        {u"manufacturer"_s, &ChooseManuFacturer, u"sal_tExpressCompany"_s, u"ExpressCompanyKeyID"_s, 3, 2,
         u"选择生产厂商"_s, u"生产厂商"_s, u"\"添加\"生产厂商"_s, u"单位名称："_s, u"单位编号："_s,
         u"单位名称不能为空，请输入单位名称！"_s, u"该生产厂商名称已存在,请重新输入！"_s,
         u"该编号已存在,请重新输入！"_s},
        {u"production department"_s, &ChooseProductionDept, u"sal_tCustomer"_s, u"CustomerKeyID"_s, 2, 1,
         u"选择生产部门"_s, u"生产部门"_s, u"\"添加\"生产部门"_s, u"部门名称："_s, u"部门编号："_s,
         u"部门名称不能为空，请输入部门名称！"_s, u"该部门名称已存在,请重新输入！"_s,
         u"该部门编号已存在,请重新输入！"_s},
        {u"customer"_s, &ChooseCustomer, u"sal_tCustomer"_s, u"CustomerKeyID"_s, 1, 2, u"选择客户"_s, u"客户名称"_s,
         u"\"添加\"客户"_s, u"客户名称："_s, u"客户编号："_s, u"客户名称不能为空，请输入客户名称！"_s,
         u"该客户名称已存在,请重新输入！"_s, u"该客户编号已存在,请重新输入！"_s},
    };
    return list;
}

mv::DataGrid *pickerGrid(QDialog *picker)
{
    // findChild searches the whole child tree by object name and type, and gives null when nothing
    // matches.
    return picker->findChild<mv::DataGrid *>(u"DBG_Choose"_s);
}

QString currentName(QDialog *picker)
{
    // Only the row comes from the current cell; the text is read from column 0, which holds the
    // name, so the cell's own column does not matter.
    mv::DataGrid *g = pickerGrid(picker);
    return g->model()->index(g->currentIndex().row(), 0).data(Qt::DisplayRole).toString();
}

} // namespace

// The four party pickers and their quick-add dialogs, driven as a user drives them.
class TestPartyPickers : public QObject {
    Q_OBJECT

    std::unique_ptr<mvtest::TestDb> db;

    // Usable only between init() and cleanup(), while db holds a database.
    mv::Connection &conn() { return db->connection(); }

    // Writes a row directly, without the dialogs and their checks. The owner type is passed apart
    // from p so that a test can also plant a row of the other kind in the same table.
    QString insertParty(const Party &p, int ownerType, const QString &number, const QString &name, int sequence)
    {
        // The key is made here rather than by the database, so the caller can compare it with what
        // a picker returns.
        const QString key = NewGuidString();
        conn().exec(u"insert into %1 (%2, OwnerType, UnitNum, UnitName, Sequence) values (:k, :o, :n, :m, :s)"_s.arg(
                        p.table, p.key),
                    {{u"k"_s, key}, {u"o"_s, ownerType}, {u"n"_s, number}, {u"m"_s, name}, {u"s"_s, sequence}});
        return key;
    }

    // Counts one kind, not the table: with three suppliers and one manufacturer stored, the
    // supplier entry gives 3.
    int countKind(const Party &p)
    {
        return conn()
            .scalar(u"select count(*) from %1 where OwnerType = :o"_s.arg(p.table), {{u"o"_s, p.ownerType}})
            .toInt();
    }

    // Gives a test one data row per party. The row carries the index into parties(), and the test
    // must fetch it under the same column name, "kind".
    void addKindColumn()
    {
        QTest::addColumn<int>("kind");
        for (int i = 0; i < parties().size(); ++i)
            QTest::newRow(qPrintable(parties()[i].tag)) << i;
    }

    // Makes the write of a new party fail in the database.
    void refuseInserts(const Party &p)
    {
        // Both variants refuse every insert into the table from here on, so rows a test needs must
        // be planted first. The text 'refused by test' is looked up again in the log by
        // failedQuickAddKeepsInput().
        if (db->backend() == mv::Backend::SQLite) {
            conn().execRaw(u"create trigger refuse_party before insert on %1 begin select raise(abort, 'refused by "
                           u"test'); end"_s.arg(p.table));
        } else {
            // In this dialect a trigger can only call a function, so the function has to exist
            // before the trigger that names it.
            conn().execRaw(u"create function refuse_party() returns trigger language plpgsql as $$ begin raise "
                           u"exception 'refused by test'; end $$"_s);
            conn().execRaw(u"create trigger refuse_party before insert on %1 for each row execute function "
                           u"refuse_party()"_s.arg(p.table));
        }
    }

private Q_SLOTS:
    // QtTest treats this as global data: each test function, with each of its own rows, is
    // repeated for every backend added here.
    void initTestCase_data() { mvtest::addBackendRows(); }

    void init()
    {
        MV_OPEN_TEST_DB(db);
        // The quick-add stores this name with the new row; openSearchAddChoose() expects it back
        // in InputPeople.
        CurrentOperator.ZhangHao = u"tester"_s;
        // Created once and kept; cleanup() leaves it alone, so later tests find it already there.
        if (!DM_Form)
            DM_Form = new TDM_Form();
        // A test that failed early may leave handlers unused, and they would otherwise be given
        // this test's dialogs.
        mv::DialogRunner::clear();
        mv::DialogRunner::setScripted(true);
    }

    void cleanup()
    {
        mv::DialogRunner::setScripted(false);
        mv::DialogRunner::clear();
        // Closing the database after each data row lets the tests compare absolute counts, such as
        // 4 parties after one add to 3.
        db.reset();
    }

    void openSearchAddChoose_data() { addKindColumn(); }

    // Opened on a name, narrowed by name and by number, added to and chosen: the new key.
    void openSearchAddChoose()
    {
        QFETCH(int, kind);
        const Party &p = parties()[kind];
        insertParty(p, p.ownerType, u"N1"_s, u"东方"_s, 5);
        insertParty(p, p.ownerType, u"N2"_s, u"南方"_s, 6);
        insertParty(p, p.ownerType, u"N3"_s, u"西方"_s, 7);
        // The other kind of the table: not listed, and its name may be taken again.
        insertParty(p, p.siblingOwnerType, u"N9"_s, u"新户"_s, 20);

        mv::MessageRecorder rec;
        // A failed check inside a handler returns from the handler only, and a handler that is not
        // called checks nothing. The two flags let the test body prove that both dialogs appeared.
        bool pickerSeen = false;
        bool addSeen = false;
        // The handlers capture locals by reference, which works because they run inside the choose
        // call below, while this function is still active.
        mv::DialogRunner::push([&](QDialog *picker) {
            pickerSeen = true;
            QCOMPARE(picker->windowTitle(), p.pickerCaption);
            mv::DataGrid *g = pickerGrid(picker);
            QVERIFY(g);
            QCOMPARE(g->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), p.nameTitle);
            QCOMPARE(g->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), u"编号"_s);
            QCOMPARE(g->horizontalHeader()->font().family(), u"宋体"_s);
            QCOMPARE(g->horizontalHeader()->font().pixelSize(), 15);
            // Four rows are in the table, but N9 belongs to the other kind and is left out.
            QCOMPARE(g->model()->rowCount(), 3);
            QCOMPARE(currentName(picker), u"南方"_s);

            auto *search = picker->findChild<QLineEdit *>(u"RzEd_DingWei"_s);
            QVERIFY(search);
            search->setFocus();
            mvtest::typeKeys(search, u"东"_s);
            // One typed character is enough to narrow the list; no Enter is sent. Clearing the box
            // afterwards brings all 3 rows back.
            QCOMPARE(g->model()->rowCount(), 1);
            QCOMPARE(currentName(picker), u"东方"_s);
            QTest::keyClick(search, Qt::Key_Backspace);
            QCOMPARE(g->model()->rowCount(), 3);
            // The same box also matches numbers: "N" fits all three rows, "N3" just one.
            mvtest::typeKeys(search, u"N3"_s);
            QCOMPARE(g->model()->rowCount(), 1);
            QCOMPARE(currentName(picker), u"西方"_s);

            // The second handler runs to its end inside this click, so addSeen is already set on
            // the next line.
            mvtest::clickButton(picker, u"RzBitB_Add"_s);
            QVERIFY(addSeen);
            QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
            // The search box still says "N3", which fits neither the new party's name nor its
            // number N9. The new row is added to the narrowed list all the same, 1 + 1 = 2, and
            // becomes current, so the choose button takes it.
            QCOMPARE(g->model()->rowCount(), 2);
            QCOMPARE(currentName(picker), u"新户"_s);
            mvtest::clickButton(picker, u"RzBitB_Choose"_s);
        });
        mv::DialogRunner::push([&](QDialog *add) {
            addSeen = true;
            QCOMPARE(add->windowTitle(), p.addCaption);
            QCOMPARE(add->findChild<QLabel *>(u"RzLab_Name"_s)->text(), p.nameLabel);
            QCOMPARE(add->findChild<QLabel *>(u"RzLab_BianHao"_s)->text(), p.numberLabel);
            auto *name = add->findChild<mv::DBTextEdit *>(u"cxDBTxt_Name"_s);
            auto *number = add->findChild<mv::DBTextEdit *>(u"cxDBTxt_BianHao"_s);
            QVERIFY(name && number);
            // Both texts are typed with blanks around them and read back from the database without
            // them. Name and number equal those of the planted row of the other kind, so the check
            // for duplicates has to look at one kind only.
            mvtest::typeKeys(name, u"  新户 "_s);
            mvtest::typeKeys(number, u" N9 "_s);
            mvtest::clickButton(add, u"RzBt_Ok"_s);
            QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
            // Blank again for the next party; closing now asks nothing.
            QCOMPARE(name->text(), QString());
            QCOMPARE(number->text(), QString());
            // Saving leaves the dialog open; it takes the cancel button to close it.
            QCOMPARE(add->isVisible(), true);
            mvtest::clickButton(add, u"RzBt_Cancel"_s);
            QVERIFY(rec.isEmpty());
        });

        // Both handlers run within this call.
        const QString key = p.choose(u"南方"_s);
        QVERIFY(pickerSeen);
        QVERIFY(addSeen);
        // A GUID written without braces has 32 hex digits and 4 hyphens.
        QCOMPARE(key.size(), 36);
        const mv::SqlParams byKey{{u"k"_s, key}};
        const QString where = u" from %1 where %2 = :k"_s.arg(p.table, p.key);
        QCOMPARE(conn().scalar(u"select UnitName"_s + where, byKey).toString(), u"新户"_s);
        QCOMPARE(conn().scalar(u"select UnitNum"_s + where, byKey).toString(), u"N9"_s);
        QCOMPARE(conn().scalar(u"select OwnerType"_s + where, byKey).toInt(), p.ownerType);
        // The next number is taken over the whole table: the other kind holds 20, so the new row
        // gets 21. Counting within the kind would give 7 + 1 = 8.
        QCOMPARE(conn().scalar(u"select Sequence"_s + where, byKey).toInt(), 21);
        QCOMPARE(conn().scalar(u"select InputPeople"_s + where, byKey).toString(), u"tester"_s);
        QVERIFY(conn().scalar(u"select InputDate"_s + where, byKey).isValid());
        QCOMPARE(countKind(p), 4);
        // Each picker's global pointer must be null again once its choose call has returned.
        QVERIFY(!Choose_GongYingShang_Form && !Choose_ManuFacturer_Form && !Choose_ProductionDept_Form
                && !Choose_Customer_Form);
    }

    void cancelOrUnknownName_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("确 定") << u"RzBitB_Choose"_s << true;
        QTest::newRow("取 消") << u"RzBitB_Cancel"_s << false;
    }

    // A name that no row carries opens the list on its first row; 取 消 returns no key.
    void cancelOrUnknownName()
    {
        QFETCH(QString, button);
        QFETCH(bool, chosen);
        const Party &p = parties()[0];
        const QString first = insertParty(p, p.ownerType, u"1"_s, u"一号"_s, 1);
        insertParty(p, p.ownerType, u"2"_s, u"二号"_s, 2);
        // The button is all that differs between the data rows; the picker opens the same way for
        // both.
        mv::DialogRunner::push([&](QDialog *picker) {
            const mv::DataGrid *g = pickerGrid(picker);
            QCOMPARE(g->currentIndex().row(), 0);
            QCOMPARE(currentName(picker), u"一号"_s);
            mvtest::clickButton(picker, button);
        });
        // Names are matched exactly: a trailing blank finds no row.
        QCOMPARE(ChooseGongYingShang(u"二号 "_s), chosen ? first : QString());
    }

    void enterOrDoubleClickChooses_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Enter in the list") << u"enter"_s;
        QTest::newRow("double click") << u"double click"_s;
        QTest::newRow("选　定") << u"menu"_s;
    }

    // The row the list stands on is chosen by Enter in the list, a double click or 选　定;
    // Enter in the search box chooses nothing.
    void enterOrDoubleClickChooses()
    {
        QFETCH(QString, how);
        const Party &p = parties()[1];
        insertParty(p, p.ownerType, u"1"_s, u"一号"_s, 1);
        const QString second = insertParty(p, p.ownerType, u"2"_s, u"二号"_s, 2);
        bool stayedOpen = false;
        mv::DialogRunner::push([&](QDialog *picker) {
            // hasFocus() is true only in the active window, so the focus check below has to wait
            // for activation.
            QVERIFY(QTest::qWaitForWindowActive(picker));
            mv::DataGrid *g = pickerGrid(picker);
            QCOMPARE(currentName(picker), u"二号"_s);
            // The list has the focus from the start, so a user can confirm the proposed row with
            // Enter straight away.
            QVERIFY(g->hasFocus());
            auto *search = picker->findChild<QLineEdit *>(u"RzEd_DingWei"_s);
            search->setFocus();
            // The result of this Enter is recorded before the list gets the focus, because the
            // next step closes the dialog on purpose.
            QTest::keyClick(search, Qt::Key_Return);
            stayedOpen = picker->isVisible();
            g->setFocus();
            if (how == u"enter") {
                QTest::keyClick(g, Qt::Key_Return);
            } else if (how == u"double click") {
                // visualRect() gives viewport coordinates, so the mouse events go to the viewport
                // and not to the grid itself.
                const QRect r = g->visualRect(g->model()->index(g->currentIndex().row(), 0));
                // A double click as the mouse makes it: press, release, double click, release.
                QTest::mousePress(g->viewport(), Qt::LeftButton, {}, r.center());
                QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, r.center());
                QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
                QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, r.center());
            } else {
                picker->findChild<QAction *>(u"BarBt_Choose_Choose"_s)->trigger();
            }
            // No button was clicked, so the Enter, the double click or the action must have closed
            // the dialog.
            QVERIFY(!picker->isVisible());
        });
        QCOMPARE(ChooseManuFacturer(u"二号"_s), second);
        QVERIFY(stayedOpen);
    }

    // The search text goes to the statement as typed: "%" and "_" are wildcards, blanks count.
    void searchTakesTheTextAsTyped()
    {
        const Party &p = parties()[2];
        insertParty(p, p.ownerType, u"N1"_s, u"东方"_s, 1);
        insertParty(p, p.ownerType, u"N2"_s, u"东北方"_s, 2);
        insertParty(p, p.ownerType, u"N3"_s, u"西方"_s, 3);
        // This row fits the searches for 东_方, %方 and N too. If the search lost its limit to one
        // kind, the counts below would be 2, 4 and 4 instead of 1, 3 and 3.
        insertParty(p, p.siblingOwnerType, u"N4"_s, u"东北方"_s, 4);
        mv::DialogRunner::push([&](QDialog *picker) {
            mv::DataGrid *g = pickerGrid(picker);
            auto *search = picker->findChild<QLineEdit *>(u"RzEd_DingWei"_s);
            search->setFocus();
            // Selects everything and deletes it before typing, so each search starts from an empty
            // box and not from the previous text.
            auto retype = [search](const QString &text) {
                QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(search, Qt::Key_Backspace);
                mvtest::typeKeys(search, text);
            };
            // "_" stands for exactly one character: 东北方 has one between 东 and 方, while 东方 has
            // none.
            retype(u"东_方"_s);
            QCOMPARE(g->model()->rowCount(), 1);
            QCOMPARE(currentName(picker), u"东北方"_s);
            retype(u"%方"_s);
            QCOMPARE(g->model()->rowCount(), 3);
            // The leading blank is part of the search, and no name or number contains a blank
            // before 东.
            retype(u" 东"_s);
            QCOMPARE(g->model()->rowCount(), 0);
            retype(u"N"_s);
            QCOMPARE(g->model()->rowCount(), 3);
            mvtest::clickButton(picker, u"RzBitB_Cancel"_s);
        });
        QCOMPARE(ChooseProductionDept(QString()), QString());
    }

    void failedQuickAddKeepsInput_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("failure");
        for (int i = 0; i < parties().size(); ++i) {
            // Four parties with four failures each make 16 rows per backend.
            for (const QString &f : {u"empty name"_s, u"name taken"_s, u"number taken"_s, u"write refused"_s})
                QTest::addRow("%s, %s", qPrintable(parties()[i].tag), qPrintable(f)) << i << f;
        }
    }

    // A refused quick-add says why, keeps what was typed and offers no key that was not stored.
    void failedQuickAddKeepsInput()
    {
        QFETCH(int, kind);
        QFETCH(QString, failure);
        const Party &p = parties()[kind];
        // Defaults that would be stored without trouble; each branch below changes just enough to
        // cause its own failure.
        QString typedName = u"新户"_s;
        QString typedNumber = u"X1"_s;
        QString expected;
        if (failure == u"empty name") {
            // A name of blanks counts as empty here, yet the editor must still show the two blanks
            // afterwards.
            typedName = u"  "_s;
            expected = p.emptyName;
        } else if (failure == u"name taken") {
            // The number differs (X0 against X1), so only the name collides. The next branch does
            // the reverse, with equal numbers and different names.
            insertParty(p, p.ownerType, u"X0"_s, u"新户"_s, 1);
            expected = p.nameTaken;
        } else if (failure == u"number taken") {
            insertParty(p, p.ownerType, u"X1"_s, u"旧户"_s, 1);
            expected = p.numberTaken;
        } else {
            refuseInserts(p);
            expected = u"保存出错！"_s;
        }
        // Taken after the setup rows: 1 for the two "taken" cases, 0 for the others.
        const int before = countKind(p);

        mv::MessageRecorder rec;
        int listed = -1;
        mv::DialogRunner::push([&](QDialog *picker) {
            listed = pickerGrid(picker)->model()->rowCount();
            mvtest::clickButton(picker, u"RzBitB_Add"_s);
            QCOMPARE(pickerGrid(picker)->model()->rowCount(), listed);
            mvtest::clickButton(picker, u"RzBitB_Choose"_s);
        });
        mv::DialogRunner::push([&](QDialog *add) {
            auto *name = add->findChild<mv::DBTextEdit *>(u"cxDBTxt_Name"_s);
            auto *number = add->findChild<mv::DBTextEdit *>(u"cxDBTxt_BianHao"_s);
            mvtest::typeKeys(name, typedName);
            mvtest::typeKeys(number, typedNumber);
            mvtest::clickButton(add, u"RzBt_Ok"_s);
            // Exactly one message: a refused save must not report a second problem.
            QCOMPARE(rec.texts(), QStringList{expected});
            QCOMPARE(name->text(), typedName);
            QCOMPARE(number->text(), typedNumber);
            QVERIFY(add->isVisible());
            // Closing asks about the input kept; No lets the dialog go.
            rec.clear();
            // The answer has to be in place before the click, because the box is opened and
            // answered inside it.
            rec.answer(QMessageBox::No);
            mvtest::clickButton(add, u"RzBt_Cancel"_s);
            QCOMPARE(rec.texts(), QStringList{u"数据已更改，是否保存？"_s});
            QVERIFY(!add->isVisible());
        });

        const QString key = p.choose(QString());
        QCOMPARE(countKind(p), before);
        // A failed write must not leave its transaction open, or later work on the connection
        // would join it.
        QVERIFY(!conn().inTransaction());
        // With nothing planted the list is empty, and the choose button yields no key. In the
        // "taken" cases the row already there is chosen, and its key must exist in the table.
        if (listed == 0) {
            QCOMPARE(key, QString());
        } else {
            QVERIFY(!key.isEmpty());
            QCOMPARE(conn().scalar(u"select count(*) from %1 where %2 = :k"_s.arg(p.table, p.key), {{u"k"_s, key}})
                         .toInt(),
                     1);
        }
        // The user sees only the general message; the database's own text goes to the day's log
        // file, whose name ends in the date, such as 20240131 for 31 January 2024.
        if (failure == u"write refused") {
            QFile log(QDir(db->appDir()).filePath(u"log/KorvaneLog%1.txt"_s.arg(QDate::currentDate().toString(
                u"yyyyMMdd"_s))));
            QVERIFY(log.open(QIODevice::ReadOnly));
            QVERIFY(log.readAll().contains("refused by test"));
        }
    }

    void closingQuickAddAsksToSave()
    {
        // Covers the Yes answer, where failedQuickAddKeepsInput() covers No: the input is saved
        // and the dialog then closes. Only the name is typed, so a party can be stored without a
        // number.
        const Party &p = parties()[3];
        mv::MessageRecorder rec;
        mv::DialogRunner::push([&](QDialog *picker) {
            mvtest::clickButton(picker, u"RzBitB_Add"_s);
            mvtest::clickButton(picker, u"RzBitB_Choose"_s);
        });
        mv::DialogRunner::push([&](QDialog *add) {
            mvtest::typeKeys(add->findChild<mv::DBTextEdit *>(u"cxDBTxt_Name"_s), u"张三"_s);
            rec.answer(QMessageBox::Yes);
            // Closes the window itself instead of using the cancel button; the same question must
            // come up.
            add->close();
            QCOMPARE(rec.texts(), QStringList{u"数据已更改，是否保存？"_s});
            QVERIFY(!add->isVisible());
        });
        // The picker's choose button returns the key of the party saved while its dialog was
        // closing.
        const QString key = ChooseCustomer(QString());
        QCOMPARE(conn().scalar(u"select UnitName from sal_tCustomer where CustomerKeyID = :k"_s, {{u"k"_s, key}})
                     .toString(),
                 u"张三"_s);
        QCOMPARE(countKind(p), 1);
    }

    void deleteFromPicker_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("referenced");
        for (int i = 0; i < parties().size(); ++i)
            QTest::addRow("%s", qPrintable(parties()[i].tag)) << i << false;
        // One referenced case for each of the two tables, since a different voucher table points
        // at each.
        QTest::newRow("supplier named by a voucher") << 0 << true;
        QTest::newRow("department named by a voucher") << 2 << true;
    }

    // 删　除 asks with the party's name and removes it; a party a voucher names stays.
    void deleteFromPicker()
    {
        QFETCH(int, kind);
        QFETCH(bool, referenced);
        const Party &p = parties()[kind];
        const QString key = insertParty(p, p.ownerType, u"D1"_s, u"待删"_s, 1);
        // The voucher row holds the party's key, in SupplierKeyID or CustomerKeyID depending on
        // the party's table, and the delete must then fail.
        if (referenced) {
            if (p.table == u"sal_tExpressCompany")
                conn().exec(u"insert into sal_tWareHousingManage (WareHousingManageKeyID, SupplierKeyID) values (:v, :k)"_s,
                            {{u"v"_s, NewGuidString()}, {u"k"_s, key}});
            else
                conn().exec(u"insert into sal_tDeliveryManage (DeliveryManageKeyID, CustomerKeyID) values (:v, :k)"_s,
                            {{u"v"_s, NewGuidString()}, {u"k"_s, key}});
        }
        mv::MessageRecorder rec;
        rec.answer(QMessageBox::Yes);
        int left = -1;
        mv::DialogRunner::push([&](QDialog *picker) {
            auto *del = picker->findChild<QAction *>(u"BarBt_Del_Choose"_s);
            QVERIFY(del);
            del->trigger();
            left = pickerGrid(picker)->model()->rowCount();
            mvtest::clickButton(picker, u"RzBitB_Cancel"_s);
        });
        // The picker is left with the cancel button, so the result is empty whether or not the row
        // was deleted.
        QCOMPARE(p.choose(u"待删"_s), QString());
        QCOMPARE(rec.boxes().first().text, u"真的要删除：待删 吗？"_s);
        // With No as the default, pressing Enter on the question deletes nothing.
        QCOMPARE(rec.boxes().first().defaultButton, QMessageBox::No);
        QVERIFY(!conn().inTransaction());
        if (referenced) {
            // value(1) gives an empty string when there is no second box, so a missing error
            // message fails the comparison instead of reading past the end.
            QCOMPARE(rec.texts().value(1), u"删除出错！"_s);
            QCOMPARE(left, 1);
            QCOMPARE(countKind(p), 1);
        } else {
            QCOMPARE(rec.count(), 1);
            QCOMPARE(left, 0);
            QCOMPARE(countKind(p), 0);
        }
    }
};

// Supplies main() with a QApplication. The .moc include has to follow the class, because a
// Q_OBJECT class defined in a .cpp needs its generated code in the same unit.
QTEST_MAIN(TestPartyPickers)
#include "tst_party_pickers.moc"
