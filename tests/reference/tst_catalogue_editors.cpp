/*
 * Works the grid editors of the reference catalogues as a user does, with buttons, cells and keys,
 * and checks the grid, the data set's state, the messages and the stored rows after each step. A
 * table of catalogues supplies commands, table and column names and messages, so shared tests run
 * over all of them by command name. Rows are written straight into the tables before the editor
 * opens; a row added later shows only after a refresh. Answers to message boxes are queued before
 * the click that raises them. One further editor is built from a descriptor of its own, to test a
 * kind that is entered through dialogs.
 */
#include "support/FailureLog.h"
#include "support/TestSupport.h"

#include "app/Commands.h"
#include "app/DM_Frm.h"
#include "app/Sys_Functions.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridFooter.h"
#include "platform/widgets/Messages.h"
#include "reference/JiChu_Base_Frm.h"
#include "reference/ReferenceWindows.h"
#include "support/UserInput.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using mvtest::cell;
using mvtest::clickRow;

namespace {

// A catalogue entered through dialogs, as the machine buyers are: its hooks count their calls.
struct DialogKind {
    // Raised by the hooks below; the test reads them to see which button ran which hook.
    int inserts = 0;
    int modifies = 0;
    JiChuDescriptor desc;
    // The hooks capture `this`, so the object must stay where it is and outlive the editor made
    // from `desc`. In a copy the hooks would still count in the original.
    DialogKind()
    {
        desc = JiChuDescriptor{
            .kind = JiChuKind::Customer,
            .stem = u"PeasantInfo"_s,
            .caption = u"购机用户信息"_s,
            .party = PartyKind::PeasantInfo,
            .columns = {{u"UnitName"_s, u"姓名"_s, 200, 100}, {u"IDNumber"_s, u"身份证号"_s, 100, 150}},
            .insert = [this](TJiChu_Base_Form &) { ++inserts; },
            .modify = [this](TJiChu_Base_Form &) { ++modifies; },
        }.completed();
    }
};

// Adds only a public constructor to the base, so that a test can build an editor from a descriptor
// without a menu command.
class DialogKindEditor : public TJiChu_Base_Form {
public:
    explicit DialogKindEditor(const JiChuDescriptor &d) : TJiChu_Base_Form(d) {}
};

// One catalogue as the user meets it: the menu command, the window and its table.
struct Catalogue {
    // Also the key for catalogue() and the name of the data rows in the tests that cover the whole
    // list.
    QString command;
    QString caption;
    QString table;
    // The table and column names are put into SQL text as they stand, so they must be exact
    // identifiers; values go in as parameters.
    QString key;
    QString number;
    QString name;
    // The title of the name column, which can differ from the window's caption: the warehouse
    // window is 仓库 and its column 仓库名称.
    QString nameTitle;
    // The number has a meaning only together with the table: 2 is a supplier in
    // sal_tExpressCompany and a production department in sal_tCustomer.
    int ownerType; // 0: a type table
    QString emptyName;
    // The full text expected when the name belongs to another row in the same scope.
    QString nameTaken;
};

const QList<Catalogue> &catalogues()
{
    // Built on the first call and kept until the program ends, so references to its entries stay
    // valid in the tests.
    static const QList<Catalogue> list{
        {u"BarBt_WareHousingType"_s, u"入库类型"_s, u"sal_tWareHousingType"_s, u"WareHousingTypeKeyID"_s,
         u"WareHousingTypeNumber"_s, u"WareHousingTypeName"_s, u"入库类型"_s, 0, u"入库类型不能为空！"_s,
         u"该入库类型已存在,请重新输入！"_s},
        {u"BarBt_DeliveryType"_s, u"出库类型"_s, u"sal_tDeliveryType"_s, u"DeliveryTypeKeyID"_s,
         u"DeliveryTypeNumber"_s, u"DeliveryTypeName"_s, u"出库类型"_s, 0, u"出库类型不能为空！"_s,
         u"该出库类型已存在,请重新输入！"_s},
        {u"BarBt_RetreatLibraryType"_s, u"退库类型"_s, u"sal_tRetreatLibraryType"_s, u"RetreatLibraryTypeKeyID"_s,
         u"RetreatLibraryTypeNumber"_s, u"RetreatLibraryTypeName"_s, u"退库类型"_s, 0, u"退库类型不能为空！"_s,
         u"该退库类型已存在,请重新输入！"_s},
        {u"BarBt_WareHouse"_s, u"仓库"_s, u"sal_tWareHouse"_s, u"WareHouseKeyID"_s, u"WareHouseNumber"_s,
         u"WareHouseName"_s, u"仓库名称"_s, 0, u"仓库名称不能为空！"_s, u"该仓库名称已存在,请重新输入！"_s},
        {u"BarBt_BalanceMode"_s, u"结算方式"_s, u"sal_tBalanceMode"_s, u"BalanceModeKeyID"_s,
         u"BalanceModeNumber"_s, u"BalanceModeName"_s, u"结算方式"_s, 0, u"结算方式不能为空！"_s,
         u"该结算方式已存在,请重新输入！"_s},
        {u"BarBt_ProductColor"_s, u"颜色"_s, u"sal_tProductColor"_s, u"ProductColorKeyID"_s,
         u"ProductColorNumber"_s, u"ProductColorName"_s, u"颜色"_s, 0, u"颜色不能为空！"_s,
         u"该颜色已存在,请重新输入！"_s},
        {u"BarBt_MeasureUnit"_s, u"计量单位"_s, u"sal_tMeasureUnit"_s, u"MeasureUnitKeyID"_s,
         u"MeasureUnitNumber"_s, u"MeasureUnitName"_s, u"计量单位"_s, 0, u"计量单位不能为空！"_s,
         u"该计量单位已存在,请重新输入！"_s},
        {u"BarBtn_GongYingShang"_s, u"供应商"_s, u"sal_tExpressCompany"_s, u"ExpressCompanyKeyID"_s, u"UnitNum"_s,
         u"UnitName"_s, u"供应商名称"_s, 2, u"供应商名称不能为空！"_s, u"该供应商名称已存在,请重新输入！"_s},
        {u"BarBt_ManuFacturer"_s, u"生产厂商"_s, u"sal_tExpressCompany"_s, u"ExpressCompanyKeyID"_s, u"UnitNum"_s,
         u"UnitName"_s, u"生产厂商"_s, 3, u"生产厂商名称不能为空！"_s, u"该生产厂商名称已存在,请重新输入！"_s},
        {u"BarBt_Customer"_s, u"客户信息"_s, u"sal_tCustomer"_s, u"CustomerKeyID"_s, u"UnitNum"_s, u"UnitName"_s,
         u"客户名称"_s, 1, u"客户名称不能为空！"_s, u"该客户名称已存在,请重新输入！"_s},
        {u"BarBt_ProductionDept"_s, u"生产部门"_s, u"sal_tCustomer"_s, u"CustomerKeyID"_s, u"UnitNum"_s,
         u"UnitName"_s, u"部门名称"_s, 2, u"部门名称不能为空！"_s, u"该部门名称已存在,请重新输入！"_s},
    };
    return list;
}

// `command` has to be one of the list. The tests use it to reach one catalogue by name instead of
// by its position.
const Catalogue &catalogue(const QString &command)
{
    for (const Catalogue &c : catalogues()) {
        if (c.command == command)
            return c;
    }
    // Reaching this is undefined behaviour, not a reported failure, so a mistyped command must not
    // get here.
    Q_UNREACHABLE();
}

} // namespace

// The eleven catalogue grid editors, opened by their menu commands and used with mouse and keys.
class TestCatalogueEditors : public QObject {
    Q_OBJECT

    std::unique_ptr<mvtest::TestDb> db;

    mv::Connection &conn() { return db->connection(); }

    // A row of a catalogue written straight into its table.
    QString insertRow(const Catalogue &c, const QString &number, const QString &name, int sequence,
                      int ownerType = -1)
    {
        // The key is made here and returned, so that a test can point other rows at this one, as
        // the voucher in referencedWarehouseStays() does.
        const QString key = NewGuidString();
        // Type tables have their own number and name columns and get no OwnerType. Party tables
        // share UnitNum and UnitName and need the kind of party.
        if (c.ownerType == 0) {
            conn().exec(u"insert into %1 (%2, %3, %4, Sequence) values (:k, :n, :m, :s)"_s.arg(c.table, c.key, c.number,
                                                                                              c.name),
                        {{u"k"_s, key}, {u"n"_s, number}, {u"m"_s, name}, {u"s"_s, sequence}});
        } else {
            // An `ownerType` below zero stands for the catalogue's own kind; another value writes
            // a row of a sibling kind into the same table.
            conn().exec(u"insert into %1 (%2, OwnerType, UnitNum, UnitName, Sequence) values (:k, :o, :n, :m, :s)"_s
                            .arg(c.table, c.key),
                        {{u"k"_s, key},
                         {u"o"_s, ownerType < 0 ? c.ownerType : ownerType},
                         {u"n"_s, number},
                         {u"m"_s, name},
                         {u"s"_s, sequence}});
        }
        return key;
    }

    // The warehouse editor over two warehouses, the grid focused on a cell, with its cell
    // editor open when `editing`; null when that fails.
    TJiChu_Base_Form *twoWarehousesOnCell(int row, int column, bool editing)
    {
        // The rows go in before the window opens, so its first load already shows both.
        const Catalogue &c = catalogue(u"BarBt_WareHouse"_s);
        insertRow(c, u"1"_s, u"一号库"_s, 1);
        insertRow(c, u"2"_s, u"二号库"_s, 2);
        TJiChu_Base_Form *w = open(c);
        if (!w)
            return nullptr;
        mv::DataGrid *g = grid(w);
        // The grid needs the focus before F2, because the key is sent to the widget that has it.
        g->setFocus();
        g->setCurrentIndex(g->model()->index(row, column));
        if (editing) {
            mvtest::pressFocusKey(Qt::Key_F2);
            // An open cell editor is a line edit with the focus. Without one, the keys typed later
            // would test something else, so the caller gets null and fails at once.
            if (!qobject_cast<QLineEdit *>(QApplication::focusWidget()))
                return nullptr;
        }
        return w;
    }

    // Counts within the editor's scope: in a party table only rows of its own kind, so a sibling
    // with the same name does not disturb the result.
    int countNamed(const Catalogue &c, const QString &name)
    {
        QString sql = u"select count(*) from %1 where %2 = :m"_s.arg(c.table, c.name);
        if (c.ownerType != 0)
            sql += u" and OwnerType = %1"_s.arg(c.ownerType);
        return conn().scalar(sql, {{u"m"_s, name}}).toInt();
    }

    // Leaves out the other kinds of party too, so it matches what the editor lists and not the
    // size of the table.
    int countRows(const Catalogue &c)
    {
        QString sql = u"select count(*) from %1"_s.arg(c.table);
        if (c.ownerType != 0)
            sql += u" where OwnerType = %1"_s.arg(c.ownerType);
        return conn().scalar(sql).toInt();
    }

    // Chooses the menu command and returns the editor it opened, shown and active.
    TJiChu_Base_Form *open(const Catalogue &c)
    {
        if (!mvtest::runCommand(c.command))
            return nullptr;
        // The window is looked up by caption among the open forms. It must also become active, or
        // the keys of the test would go elsewhere; null if either step fails.
        TJiChu_Base_Form *found = mvtest::openForm<TJiChu_Base_Form>(c.caption);
        if (found && !mvtest::activate(found))
            return nullptr;
        return found;
    }

    // Null when the window has no button of that name.
    static QToolButton *button(QWidget *w, const QString &name) { return w->findChild<QToolButton *>(name); }
    static void click(QWidget *w, const QString &name) { mvtest::clickToolButton(w, name); }
    // Finds the grid by its object name, which the editors share.
    static mv::DataGrid *grid(QWidget *w) { return w->findChild<mv::DataGrid *>(u"DBG_Edit"_s); }

    // Types a text into a cell of the grid's current row.
    static void typeCell(mv::DataGrid *g, int column, const QString &text)
    {
        // Writes into the current row, so a test has to select the row first. After 增加 the new row
        // is already the current one.
        mvtest::typeCell(g, g->currentIndex().row(), column, text);
    }

private Q_SLOTS:
    // Qt Test repeats each test function for each of these rows, so a change must hold on all back
    // ends.
    void initTestCase_data() { mvtest::addBackendRows(); }

    // Without this, open() would find no window behind the commands.
    void initTestCase() { RegisterReferenceWindows(); }

    void init()
    {
        MV_OPEN_TEST_DB(db);
        // The editors store this account as InputPeople; addRenameDelete() reads it back.
        CurrentOperator.ZhangHao = u"tester"_s;
        // Created by the first test that needs it and then kept: cleanup() does not delete it.
        if (!DM_Form)
            DM_Form = new TDM_Form();
    }

    void cleanup()
    {
        // Also removes windows that a failed test left open. They must go before the database they
        // work on.
        for (TBase_Form *f : TBase_Form::openForms())
            delete f;
        db.reset();
    }

    void everyCommandHasItsEditor()
    {
        // Looks only at the registration and opens no window, so a missing command shows up here
        // under its name.
        for (const Catalogue &c : catalogues())
            QVERIFY2(HasCommandOpener(c.command), qPrintable(c.command));
    }

    void addRenameDelete_data()
    {
        QTest::addColumn<QString>("command");
        for (const Catalogue &c : catalogues())
            QTest::newRow(qPrintable(c.command)) << c.command;
    }

    // Each editor adds a row typed into the grid, renames it and deletes it.
    void addRenameDelete()
    {
        QFETCH(QString, command);
        // The seed row below has Sequence 41. In a party table it belongs to another kind:
        // ownerType % 3 + 1 turns 1 into 2, 2 into 3 and 3 into 1.
        const Catalogue &c = catalogue(command);
        // The order counts over the whole table: a party table over every kind of party.
        insertRow(c, u"X"_s, u"其他"_s, 41, c.ownerType == 0 ? -1 : c.ownerType % 3 + 1);

        mv::MessageRecorder rec;
        // QPointer becomes null when the window is deleted, so a test can tell a closed window
        // from one still open.
        QPointer<TJiChu_Base_Form> w = open(c);
        QVERIFY(w);
        mv::DataGrid *g = grid(w);
        QVERIFY(g);
        QCOMPARE(g->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), u"编号"_s);
        QCOMPARE(g->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), c.nameTitle);

        click(w, u"SpB_Insert"_s);
        // The blanks around both texts are deliberate: the row is looked up as 甲 and its number
        // must read A01, so posting has to trim them.
        typeCell(g, 0, u" A01 "_s);
        typeCell(g, 1, u" 甲 "_s);
        click(w, u"SpB_Post"_s);
        // On failure, prints the messages that came up instead of a bare false.
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));

        // The name is unique in the table at this point, so this condition picks exactly the new
        // row.
        QString where = u" where %1 = :m"_s.arg(c.name);
        const mv::SqlParams byName{{u"m"_s, u"甲"_s}};
        QCOMPARE(conn().scalar(u"select count(*) from %1"_s.arg(c.table) + where, byName).toInt(), 1);
        QCOMPARE(conn().scalar(u"select %1 from %2"_s.arg(c.number, c.table) + where, byName).toString(), u"A01"_s);
        // One more than the highest Sequence in the table, 41 + 1. For a party editor this shows
        // that rows of other kinds count as well.
        QCOMPARE(conn().scalar(u"select Sequence from %1"_s.arg(c.table) + where, byName).toInt(), 42);
        QCOMPARE(conn().scalar(u"select InputPeople from %1"_s.arg(c.table) + where, byName).toString(), u"tester"_s);
        QVERIFY(conn().scalar(u"select InputDate from %1"_s.arg(c.table) + where, byName).isValid());
        // Taken while the row can still be found by name; after the rename only the key leads to
        // it.
        const QString key = conn().scalar(u"select %1 from %2"_s.arg(c.key, c.table) + where, byName).toString();
        // A GUID in text form without braces: 32 digits and 4 hyphens.
        QCOMPARE(key.size(), 36);
        // Type tables mark a new row as visible, while party tables have to store the kind,
        // without which the editor would not list the row again.
        if (c.ownerType == 0)
            QVERIFY(conn().scalar(u"select IsVisible from %1"_s.arg(c.table) + where, byName).toBool());
        else
            QCOMPARE(conn().scalar(u"select OwnerType from %1"_s.arg(c.table) + where, byName).toInt(), c.ownerType);

        typeCell(g, 1, u"乙"_s);
        click(w, u"SpB_Post"_s);
        QVERIFY(rec.isEmpty());
        QCOMPARE(conn().scalar(u"select %1 from %2 where %3 = :k"_s.arg(c.name, c.table, c.key), {{u"k"_s, key}})
                     .toString(),
                 u"乙"_s);

        // Queued before the click, because the question is asked and answered while the click is
        // still running.
        rec.answer(QMessageBox::Yes);
        click(w, u"SpeedButton_Del"_s);
        QCOMPARE(rec.count(), 1);
        QCOMPARE(rec.last().text, u"真的删除这条记录吗？"_s);
        QCOMPARE(rec.last().icon, QMessageBox::Question);
        QCOMPARE(conn().scalar(u"select count(*) from %1 where %2 = :k"_s.arg(c.table, c.key), {{u"k"_s, key}}).toInt(),
                 0);
        // The seed row has to survive the delete. In a type table it is counted; in a party table
        // it has another kind, which countNamed() leaves out, hence 0.
        QCOMPARE(countNamed(c, u"其他"_s), c.ownerType == 0 ? 1 : 0);
    }

    void duplicateNameRefused_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("sibling"); // a kind of the same table that may share the name
        QTest::newRow("warehouse") << u"BarBt_WareHouse"_s << QString();
        QTest::newRow("colour") << u"BarBt_ProductColor"_s << QString();
        // Suppliers and manufacturers share sal_tExpressCompany, as customers and departments
        // share sal_tCustomer. Each pair is tried from both sides.
        QTest::newRow("supplier") << u"BarBtn_GongYingShang"_s << u"BarBt_ManuFacturer"_s;
        QTest::newRow("manufacturer") << u"BarBt_ManuFacturer"_s << u"BarBtn_GongYingShang"_s;
        QTest::newRow("customer") << u"BarBt_Customer"_s << u"BarBt_ProductionDept"_s;
        QTest::newRow("production department") << u"BarBt_ProductionDept"_s << u"BarBt_Customer"_s;
    }

    // A name taken in the editor's scope is refused; a sibling kind of party may carry it.
    void duplicateNameRefused()
    {
        QFETCH(QString, command);
        QFETCH(QString, sibling);
        const Catalogue &c = catalogue(command);
        insertRow(c, u"B1"_s, u"重名"_s, 1);

        mv::MessageRecorder rec;
        QPointer<TJiChu_Base_Form> w = open(c);
        QVERIFY(w);
        mv::DataGrid *g = grid(w);
        click(w, u"SpB_Insert"_s);
        typeCell(g, 0, u"B2"_s);
        typeCell(g, 1, u"重名"_s);
        click(w, u"SpB_Post"_s);
        QCOMPARE(rec.texts(), QStringList{c.nameTaken});
        QCOMPARE(rec.last().icon, QMessageBox::Information);
        QCOMPARE(rec.last().caption, u"Marvesta"_s);
        // The cursor goes to the cell at fault and the row stays in Insert, so the user can
        // correct it without typing it again.
        QCOMPARE(g->currentIndex().column(), 1);
        QCOMPARE(w->DSet_Edit->state(), mv::DataSet::State::Insert);
        // Only the row written at the start; the refused one did not reach the table.
        QCOMPARE(countNamed(c, u"重名"_s), 1);

        // The number of another row is refused as well.
        rec.clear();
        // The name is made free first, so that the number is the only thing left to refuse.
        typeCell(g, 1, u"新名"_s);
        typeCell(g, 0, u"B1"_s);
        click(w, u"SpB_Post"_s);
        QCOMPARE(rec.texts(), QStringList{u"该编号已存在,请重新输入！"_s});
        QCOMPARE(g->currentIndex().column(), 0);
        QCOMPARE(countRows(c), 1);
        // Cancelling removes the pending row from the list, which leaves the one from the
        // database.
        click(w, u"SpB_Cancel"_s);
        QCOMPARE(w->DSet_Edit->recordCount(), 1);

        if (sibling.isEmpty())
            return;
        const Catalogue &s = catalogue(sibling);
        // From here on no message is expected, so the refusals collected above must be gone.
        rec.clear();
        QPointer<TJiChu_Base_Form> other = open(s);
        QVERIFY(other);
        click(other, u"SpB_Insert"_s);
        // Both the number and the name are in use by the other kind, and both have to be accepted
        // here.
        typeCell(grid(other), 0, u"B1"_s);
        typeCell(grid(other), 1, u"重名"_s);
        click(other, u"SpB_Post"_s);
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        // One row for each kind: the same name now stands twice in the shared table.
        QCOMPARE(countNamed(s, u"重名"_s), 1);
        QCOMPARE(countNamed(c, u"重名"_s), 1);
    }

    // Empty numbers may repeat; a row edited in its other columns keeps its own number and name;
    // a name may go back to the row's own.
    void uniquenessAgainstOtherRowsOnly()
    {
        const Catalogue &c = catalogue(u"BarBtn_GongYingShang"_s);
        mv::MessageRecorder rec;
        QPointer<TJiChu_Base_Form> w = open(c);
        QVERIFY(w);
        mv::DataGrid *g = grid(w);
        // Neither row gets a number, so the second post would fail if two empty numbers counted as
        // equal.
        for (const QString &name : {u"甲方"_s, u"乙方"_s}) {
            click(w, u"SpB_Insert"_s);
            typeCell(g, 1, name);
            click(w, u"SpB_Post"_s);
        }
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        QCOMPARE(countRows(c), 2);

        // The list is ordered by name, and the order of these two depends on the database's
        // collation, so the row is looked up.
        const int row = cell(g, 0, 1) == u"乙方" ? 0 : 1;
        clickRow(g, row);
        // Posting this change checks the row's name again, and the row must not be taken for its
        // own duplicate.
        typeCell(g, 2, u"城南路"_s);
        click(w, u"SpB_Post"_s);
        QVERIFY(rec.isEmpty());
        QCOMPARE(conn().scalar(u"select UnitAddress from sal_tExpressCompany where UnitName = :m"_s,
                               {{u"m"_s, u"乙方"_s}})
                     .toString(),
                 u"城南路"_s);

        typeCell(g, 1, u"甲方"_s);
        click(w, u"SpB_Post"_s);
        QCOMPARE(rec.texts(), QStringList{c.nameTaken});
        rec.clear();
        // The row is still being edited and the table still holds 乙方 for it, so typing that name
        // again has to pass.
        typeCell(g, 1, u"乙方"_s);
        click(w, u"SpB_Post"_s);
        QVERIFY(rec.isEmpty());
        // Browse shows that the edit was finished and is not waiting behind a silent refusal.
        QCOMPARE(w->DSet_Edit->state(), mv::DataSet::State::Browse);
        QCOMPARE(countNamed(c, u"乙方"_s), 1);
    }

    // A warehouse that a voucher names cannot be deleted and stays in the list and the table.
    void referencedWarehouseStays()
    {
        const Catalogue &c = catalogue(u"BarBt_WareHouse"_s);
        // The voucher below refers to the warehouse by this key, which is what blocks the delete.
        const QString key = insertRow(c, u"K1"_s, u"一号库"_s, 1);
        conn().exec(u"insert into sal_tWareHousingManage (WareHousingManageKeyID, WareHousingNumber, WareHouseKeyID, "
                    u"WareHouseName) values (:v, :n, :w, :m)"_s,
                    {{u"v"_s, NewGuidString()}, {u"n"_s, u"RK-0001"_s}, {u"w"_s, key}, {u"m"_s, u"一号库"_s}});

        mv::MessageRecorder rec;
        QPointer<TJiChu_Base_Form> w = open(c);
        QVERIFY(w);
        rec.answer(QMessageBox::Yes);
        click(w, u"SpeedButton_Del"_s);
        // The question comes first and the refusal only after the Yes. The extra parentheses keep
        // the preprocessor from splitting the list at its comma.
        QCOMPARE(rec.texts(), (QStringList{u"真的删除这条记录吗？"_s, u"该条记录信息已被引用，不能删除！"_s}));
        QCOMPARE(rec.last().icon, QMessageBox::Warning);
        QCOMPARE(countRows(c), 1);
        QCOMPARE(w->DSet_Edit->recordCount(), 1);
        // The refused row has to be back in the grid too, not merely left in the table.
        QCOMPARE(cell(grid(w), 0, 1), u"一号库"_s);
        // A failed delete must end its transaction, or later work on this connection would run
        // inside it.
        QVERIFY(!conn().inTransaction());
    }

    void columnsOfEachEditor_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<int>>("widths");
        for (const Catalogue &c : catalogues()) {
            // The seven type editors have the same two columns and differ only in the title of the
            // second.
            if (c.ownerType == 0)
                QTest::newRow(qPrintable(c.command)) << c.command << QStringList{u"编号"_s, c.nameTitle}
                                                     << QList<int>{100, 430};
        }
        for (const QString &command : {u"BarBtn_GongYingShang"_s, u"BarBt_ManuFacturer"_s, u"BarBt_Customer"_s}) {
            QTest::newRow(qPrintable(command))
                << command
                << QStringList{u"编号"_s, catalogue(command).nameTitle, u"地址"_s, u"联系人"_s, u"联系电话"_s,
                               u"传真"_s, u"邮编"_s, u"备注"_s}
                << QList<int>{60, 300, 300, 100, 200, 150, 100, 200};
        }
        // Departments lack address, fax and postal code, which leaves five of the eight party
        // columns.
        QTest::newRow("BarBt_ProductionDept")
            << u"BarBt_ProductionDept"_s
            << QStringList{u"编号"_s, u"部门名称"_s, u"联系人"_s, u"联系电话"_s, u"备注"_s}
            << QList<int>{80, 300, 100, 200, 200};
    }

    // Each editor shows its columns with their titles and widths, all open to typing.
    void columnsOfEachEditor()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, titles);
        QFETCH(QList<int>, widths);
        const Catalogue &c = catalogue(command);
        // One row is needed because the flags below are asked of cells in row 0; in an empty grid
        // these indexes would be invalid.
        insertRow(c, u"1"_s, u"一"_s, 1);
        QPointer<TJiChu_Base_Form> w = open(c);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), c.caption);
        mv::DataGrid *g = grid(w);
        QStringList shown;
        QList<int> shownWidths;
        for (int i = 0; i < g->model()->columnCount(); ++i) {
            shown << g->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
            shownWidths << g->columnWidth(i);
            // Asks the model and not the grid, so it also notices a column that was made read-only
            // there.
            QVERIFY(g->model()->flags(g->model()->index(0, i)).testFlag(Qt::ItemIsEditable));
        }
        QCOMPARE(shown, titles);
        QCOMPARE(shownWidths, widths);
        // Header and footer are checked apart from each other. pixelSize() is -1 for a font sized
        // in points, so this also requires a size in pixels.
        for (const QFont &f : {g->horizontalHeader()->font(), g->footer()->font()}) {
            QCOMPARE(f.family(), u"宋体"_s);
            QCOMPARE(f.pixelSize(), 15);
        }
    }

    // A delete that the database refuses for another reason than a reference is reported as
    // such and logged; the row stays.
    void deleteFailureLogged()
    {
        const Catalogue &c = catalogue(u"BarBt_ProductColor"_s);
        insertRow(c, u"C1"_s, u"红"_s, 1);
        // Each back end gets a trigger that refuses deletes with the same text. SQLite raises the
        // error in the trigger itself, while PostgreSQL needs a function for it.
        if (db->backend() == mv::Backend::SQLite) {
            conn().execRaw(u"create trigger refuse_delete before delete on sal_tProductColor begin select "
                           u"raise(abort, 'refused by test'); end"_s);
        } else {
            conn().execRaw(u"create function refuse_delete() returns trigger language plpgsql as $$ begin raise "
                           u"exception 'refused by test'; end $$"_s);
            conn().execRaw(u"create trigger refuse_delete before delete on sal_tProductColor for each row execute "
                           u"function refuse_delete()"_s);
        }
        mv::MessageRecorder rec;
        QPointer<TJiChu_Base_Form> w = open(c);
        QVERIFY(w);
        rec.answer(QMessageBox::Yes);
        click(w, u"SpeedButton_Del"_s);
        // The second message differs from the one for a row in use, so the two causes must be told
        // apart.
        QCOMPARE(rec.texts(), (QStringList{u"真的删除这条记录吗？"_s, u"删除出错！"_s}));
        QCOMPARE(countRows(c), 1);
        QCOMPARE(w->DSet_Edit->recordCount(), 1);
        QCOMPARE(cell(grid(w), 0, 1), u"红"_s);
        QVERIFY(!conn().inTransaction());
        // The log lies under the test's own application folder and carries the current day in its
        // name, as in yyyyMMdd.
        QFile log(QDir(db->appDir()).filePath(u"log/KorvaneLog%1.txt"_s.arg(QDate::currentDate().toString(u"yyyyMMdd"_s))));
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The user sees only the general message; the database's own text must be in the log.
        QVERIFY(log.readAll().contains("refused by test"));
    }

    // The navigation buttons move through the rows; leaving an edited row posts it after its
    // checks, and a refused check keeps the user on the row.
    void navigationPostsCheckedEdits()
    {
        const Catalogue &c = catalogue(u"BarBt_Customer"_s);
        insertRow(c, u"1"_s, u"甲"_s, 1);
        insertRow(c, u"2"_s, u"乙"_s, 2);
        insertRow(c, u"3"_s, u"丙"_s, 3);
        mv::MessageRecorder rec;
        QPointer<TJiChu_Base_Form> w = open(c);
        QVERIFY(w);
        mv::DataGrid *g = grid(w);
        // The rows as the list orders them (by name).
        const QStringList names{cell(g, 0, 1), cell(g, 1, 1), cell(g, 2, 1)};
        click(w, u"SpBt_Last"_s);
        // recNo() counts from zero, so the last of three rows is 2.
        QCOMPARE(w->DSet_Edit->recNo(), 2);
        click(w, u"SpBt_First"_s);
        QCOMPARE(w->DSet_Edit->recNo(), 0);
        click(w, u"SpBt_Next"_s);
        QCOMPARE(w->DSet_Edit->recNo(), 1);
        // Grid and data set have to stand on the same row after a move.
        QCOMPARE(g->currentIndex().row(), 1);

        // Row 0 holds this number, so typing it into row 1 makes a duplicate that only the post
        // can discover.
        const QString otherNumber = cell(g, 0, 0);
        typeCell(g, 0, otherNumber);
        click(w, u"SpBt_Next"_s);
        QCOMPARE(rec.texts(), QStringList{u"该编号已存在,请重新输入！"_s});
        // The move is given up when the post is refused: still row 1 and still in Edit, with the
        // typed text kept.
        QCOMPARE(w->DSet_Edit->recNo(), 1);
        QCOMPARE(w->DSet_Edit->state(), mv::DataSet::State::Edit);

        rec.clear();
        typeCell(g, 0, u"9"_s);
        // Going back posts the corrected row first and then moves from 1 to 0.
        click(w, u"SpBt_Prior"_s);
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        QCOMPARE(w->DSet_Edit->recNo(), 0);
        QCOMPARE(w->DSet_Edit->state(), mv::DataSet::State::Browse);
        // names[1] was read before any edit and is the name of the row in which the 9 was typed.
        QCOMPARE(conn().scalar(u"select UnitNum from sal_tCustomer where UnitName = :m"_s, {{u"m"_s, names[1]}})
                     .toString(),
                 u"9"_s);
    }

    // Nothing to delete, or a No to the question, deletes nothing.
    void deleteNeedsARowAndAYes()
    {
        const Catalogue &c = catalogue(u"BarBt_MeasureUnit"_s);
        mv::MessageRecorder rec;
        QPointer<TJiChu_Base_Form> w = open(c);
        QVERIFY(w);
        // With no row under the cursor the button must not even ask.
        click(w, u"SpeedButton_Del"_s);
        QVERIFY(rec.isEmpty());

        insertRow(c, u"U1"_s, u"台"_s, 1);
        // The row was written behind the open window, which shows it only after a refresh.
        w->DSet_Edit->refresh();
        rec.answer(QMessageBox::No);
        click(w, u"SpeedButton_Del"_s);
        QCOMPARE(rec.count(), 1);
        // No is preselected, so pressing Enter at the question deletes nothing.
        QCOMPARE(rec.last().defaultButton, QMessageBox::No);
        QCOMPARE(countRows(c), 1);
    }

    void untouchedNewRowDropped_data()
    {
        QTest::addColumn<QString>("leave"); // how the user leaves the new row
        // Counted in the two stored rows, 0 and 1. The new row is row 2, so one step up ends on 1.
        QTest::addColumn<int>("expectedRow");
        QTest::newRow("click on the first row") << u"click"_s << 0;
        QTest::newRow("up key") << u"up"_s << 1;
        QTest::newRow("首条") << u"SpBt_First"_s << 0;
        QTest::newRow("上条") << u"SpBt_Prior"_s << 1;
    }

    // A new row that the user never typed into leaves no trace and asks nothing.
    void untouchedNewRowDropped()
    {
        QFETCH(QString, leave);
        QFETCH(int, expectedRow);
        const Catalogue &c = catalogue(u"BarBt_BalanceMode"_s);
        insertRow(c, u"1"_s, u"现金"_s, 1);
        insertRow(c, u"2"_s, u"转账"_s, 2);

        mv::MessageRecorder rec;
        QPointer<TJiChu_Base_Form> w = open(c);
        QVERIFY(w);
        mv::DataGrid *g = grid(w);
        click(w, u"SpB_Insert"_s);
        // The blank row counts as a record in the list before it is posted.
        QCOMPARE(w->DSet_Edit->recordCount(), 3);
        QCOMPARE(g->currentIndex().row(), 2);

        if (leave == u"click") {
            clickRow(g, 0);
        } else if (leave == u"up") {
            g->setFocus();
            mvtest::pressFocusKey(Qt::Key_Up);
        } else {
            // In the remaining cases `leave` is itself the object name of the button to click.
            click(w, leave);
        }
        // A check would have complained about the empty name, so silence shows that the row was
        // dropped without one.
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        QCOMPARE(w->DSet_Edit->state(), mv::DataSet::State::Browse);
        QCOMPARE(w->DSet_Edit->recordCount(), 2);
        QCOMPARE(g->model()->rowCount(), 2);
        QCOMPARE(w->DSet_Edit->recNo(), expectedRow);
        // Removing the blank row must not shift the cursor away from the row the user went to.
        QCOMPARE(g->currentIndex().row(), expectedRow);
        QCOMPARE(countRows(c), 2);

        // A new row that was typed into is posted when the user leaves it.
        click(w, u"SpB_Insert"_s);
        typeCell(g, 1, u"支票"_s);
        clickRow(g, 0);
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        QCOMPARE(countNamed(c, u"支票"_s), 1);
        // Posting the row on the way out must not pull the cursor along with it: it stays on the
        // row that was clicked.
        QCOMPARE(w->DSet_Edit->recNo(), 0);
    }

    // Escape in the grid takes a typed new row back out without running its checks.
    void escapeDropsNewRow()
    {
        const Catalogue &c = catalogue(u"BarBt_DeliveryType"_s);
        insertRow(c, u"1"_s, u"领用"_s, 1);
        mv::MessageRecorder rec;
        QPointer<TJiChu_Base_Form> w = open(c);
        QVERIFY(w);
        mv::DataGrid *g = grid(w);
        click(w, u"SpB_Insert"_s);
        // Only the number is typed. With the name empty a post would be refused with a message, so
        // a quiet Escape shows that none was tried.
        typeCell(g, 0, u"2"_s);
        // The focus goes back to the grid, so that Escape acts on the row and not on a cell
        // editor.
        g->setFocus();
        mvtest::pressFocusKey(Qt::Key_Escape);
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        QCOMPARE(w->DSet_Edit->state(), mv::DataSet::State::Browse);
        QCOMPARE(w->DSet_Edit->recordCount(), 1);
        QCOMPARE(g->currentIndex().row(), 0);
        QCOMPARE(countRows(c), 1);
    }

    // A row the database refuses to store is reported and stays for another try.
    void refusedWriteKeepsTheRow()
    {
        const Catalogue &c = catalogue(u"BarBt_WareHouse"_s);
        // Refuses inserts on either back end while the typed data is valid, so the editor's own
        // checks pass and the failure comes from the database.
        if (db->backend() == mv::Backend::SQLite) {
            conn().execRaw(u"create trigger refuse_row before insert on sal_tWareHouse begin select raise(abort, "
                           u"'refused by test'); end"_s);
        } else {
            conn().execRaw(u"create function refuse_row() returns trigger language plpgsql as $$ begin raise "
                           u"exception 'refused by test'; end $$"_s);
            conn().execRaw(u"create trigger refuse_row before insert on sal_tWareHouse for each row execute "
                           u"function refuse_row()"_s);
        }
        mv::MessageRecorder rec;
        QPointer<TJiChu_Base_Form> w = open(c);
        QVERIFY(w);
        click(w, u"SpB_Insert"_s);
        typeCell(grid(w), 1, u"三号库"_s);
        click(w, u"SpB_Post"_s);
        QCOMPARE(rec.texts(), QStringList{u"保存出错！"_s});
        // Still in Insert with the text in the cell: the user can press 保存 again without typing
        // the row anew.
        QCOMPARE(w->DSet_Edit->state(), mv::DataSet::State::Insert);
        QCOMPARE(cell(grid(w), 0, 1), u"三号库"_s);
        QCOMPARE(countRows(c), 0);
        // The failed insert must not leave its transaction open.
        QVERIFY(!conn().inTransaction());
    }

    void closeWithPendingEdit_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("staysOpen");
        // Yes tries to save, meets the empty name and therefore gives a second message. No gives
        // only the question.
        QTest::newRow("yes") << int(QMessageBox::Yes)
                             << QStringList{u"数据已更改,是/否要保存？"_s, u"仓库名称不能为空！"_s} << true;
        QTest::newRow("no") << int(QMessageBox::No) << QStringList{u"数据已更改,是/否要保存？"_s} << false;
    }

    // Closing with a new row whose name is empty: Yes keeps the window for the name, No drops it.
    void closeWithPendingEdit()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, texts);
        QFETCH(bool, staysOpen);
        const Catalogue &c = catalogue(u"BarBt_WareHouse"_s);
        mv::MessageRecorder rec;
        QPointer<TJiChu_Base_Form> w = open(c);
        QVERIFY(w);
        click(w, u"SpB_Insert"_s);
        // Typing the number makes the row a changed one; an untouched new row would raise no
        // question.
        typeCell(grid(w), 0, u"K9"_s);
        rec.answer(QMessageBox::StandardButton(answer));
        click(w, u"SpBt_Close"_s);
        QCOMPARE(rec.texts(), texts);
        QCOMPARE(rec.boxes().first().icon, QMessageBox::Question);
        // The list of open forms tells whether the window closed. It is searched for the pointer
        // alone, which is null if the window is already deleted.
        QCOMPARE(bool(TBase_Form::openForms().contains(w.data())), staysOpen);
        if (staysOpen) {
            QVERIFY(w->isVisible());
            QCOMPARE(w->DSet_Edit->state(), mv::DataSet::State::Insert);
            // The number was typed last, so the cursor must have been moved to the missing name.
            QCOMPARE(grid(w)->currentIndex().column(), 1);
        }
        QCOMPARE(countRows(c), 0);

        // Browsing, the window closes without a question.
        if (staysOpen) {
            rec.clear();
            click(w, u"SpB_Cancel"_s);
            click(w, u"SpBt_Close"_s);
            QVERIFY(rec.isEmpty());
            QVERIFY(!TBase_Form::openForms().contains(w.data()));
        }
    }

    // The close question is a plain Yes/No box: Yes is preselected, so Enter keeps the row.
    void closeQuestionKeepsTheRowOnEnter()
    {
        const Catalogue &c = catalogue(u"BarBt_MeasureUnit"_s);
        mv::MessageRecorder rec; // no answer queued: the box takes its preselected button, as Enter does
        QPointer<TJiChu_Base_Form> w = open(c);
        QVERIFY(w);
        click(w, u"SpB_Insert"_s);
        typeCell(grid(w), 0, u"U7"_s);
        // Number and name are both filled in, so the save behind the preselected Yes can succeed.
        typeCell(grid(w), 1, u"箱"_s);
        click(w, u"SpBt_Close"_s);
        QCOMPARE(rec.texts(), QStringList{u"数据已更改,是/否要保存？"_s});
        QCOMPARE(rec.last().icon, QMessageBox::Question);
        QCOMPARE(rec.last().buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(rec.last().defaultButton, QMessageBox::Yes);
        // The row is stored and the window is gone, so a save that works also lets the close go
        // through.
        QCOMPARE(countNamed(c, u"箱"_s), 1);
        QVERIFY(!TBase_Form::openForms().contains(w.data()));
    }

    void tabOnTheLastCellMovesAsDown_data()
    {
        QTest::addColumn<bool>("editing"); // Tab out of an open cell editor, or on the cell itself
        QTest::newRow("on the cell") << false;
        QTest::newRow("out of the cell editor") << true;
    }
    // Tab on the last cell of the last row goes on into a new row, as Down does; it never wraps
    // into the first row, where the next keys would overwrite its number.
    void tabOnTheLastCellMovesAsDown()
    {
        QFETCH(bool, editing);
        mv::MessageRecorder rec;
        // Row 1, column 1 is the last cell of a grid with two rows and two columns.
        QPointer<TJiChu_Base_Form> w = twoWarehousesOnCell(1, 1, editing);
        QVERIFY(w);
        mv::DataGrid *g = grid(w);
        if (editing)
            mvtest::typeIntoFocus(u"甲"_s);
        mvtest::pressFocusKey(Qt::Key_Tab);
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        // The two stored rows and the new one, which is not posted yet.
        QCOMPARE(w->DSet_Edit->recordCount(), 3);
        QCOMPARE(w->DSet_Edit->state(), mv::DataSet::State::Insert);
        QCOMPARE(g->currentIndex().row(), 2);
        QCOMPARE(g->currentIndex().column(), 0);
        // Typed without choosing a cell. The text has to land in the number of the new row; after
        // a wrap it would replace the 1 in the first row.
        mvtest::typeIntoFocus(u"03"_s);
        mvtest::pressFocusKey(Qt::Key_Return);
        QCOMPARE(cell(g, 2, 0), u"03"_s);
        QCOMPARE(cell(g, 0, 0), u"1"_s);
        QCOMPARE(cell(g, 1, 1), editing ? u"甲"_s : u"二号库"_s); // F2 selects the text: the key replaces it

        // On the last cell of a new row still blank but for its number, Tab adds no second row.
        g->setCurrentIndex(g->model()->index(2, 1));
        mvtest::pressFocusKey(Qt::Key_Tab);
        QCOMPARE(w->DSet_Edit->recordCount(), 3);
        QCOMPARE(g->currentIndex().row(), 2);
        QCOMPARE(cell(g, 0, 0), u"1"_s);
    }

    // Shift+Tab on the first cell of the first row never wraps to the last row's last cell,
    // where the next keys would overwrite it.
    void shiftTabOnTheFirstCellNeverWraps_data() { tabOnTheLastCellMovesAsDown_data(); }
    void shiftTabOnTheFirstCellNeverWraps()
    {
        // Uses the same two cases as the Tab test: on the cell, and out of its open editor.
        QFETCH(bool, editing);
        mv::MessageRecorder rec;
        QPointer<TJiChu_Base_Form> w = twoWarehousesOnCell(0, 0, editing);
        QVERIFY(w);
        mv::DataGrid *g = grid(w);
        // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so both have to be sent.
        mvtest::pressFocusKey(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(g->currentIndex().row(), 0);
        QCOMPARE(g->currentIndex().column(), 0);
        // Shift+Tab may leave no widget with the focus, and then there is nothing to type into.
        if (QApplication::focusWidget())
            mvtest::typeIntoFocus(u"9"_s);
        mvtest::pressFocusKey(Qt::Key_Return);
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        QCOMPARE(w->DSet_Edit->recordCount(), 2);
        // The 9 and the Return must not have reached the last row. Where else they may go is left
        // open here.
        QCOMPARE(cell(g, 1, 0), u"2"_s);
        QCOMPARE(cell(g, 1, 1), u"二号库"_s);
        QCOMPARE(countNamed(catalogue(u"BarBt_WareHouse"_s), u"二号库"_s), 1);
    }

    void firstKeyIntoANewCell_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("number") << 0;
        QTest::newRow("name") << 1;
    }
    // Right after 增加 a click on a cell of the new row and the keys typed at once: every key
    // reaches the cell, the first one included.
    void firstKeyIntoANewCell()
    {
        QFETCH(int, column);
        const Catalogue &c = catalogue(u"BarBt_ProductColor"_s);
        insertRow(c, u"1"_s, u"红"_s, 1);
        mv::MessageRecorder rec;
        QPointer<TJiChu_Base_Form> w = open(c);
        QVERIFY(w);
        mv::DataGrid *g = grid(w);
        click(w, u"SpB_Insert"_s);
        // The new row follows the only stored one, so it is row 1. visualRect() is in viewport
        // coordinates, which is why the click goes to the viewport.
        const QRect r = g->visualRect(g->model()->index(1, column));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
        // There is no wait after the click: a cell editor that opened too late would lose the 0
        // and leave only 3.
        mvtest::typeIntoFocus(u"03"_s);
        mvtest::pressFocusKey(Qt::Key_Return);
        QCOMPARE(cell(g, 1, column), u"03"_s);
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
    }

    // The command of an open editor brings it forward instead of opening a second one.
    // A kind entered through dialogs: 增加 and 修改 run its own commands, 保存 is not offered, and
    // the grid's checks are those of its party kind.
    void dialogKindHasItsOwnCommands()
    {
        // Declared before the editor, which holds hooks into it and is deleted at the end of the
        // test.
        DialogKind kind;
        // 张三 is a buyer (kind 3) and 李四 a customer (kind 1), so only the first name is taken
        // within this editor's scope.
        conn().exec(u"insert into sal_tCustomer (CustomerKeyID, UnitName, OwnerType, Sequence) "
                    u"values ('k1', '张三', 3, 1), ('k2', '李四', 1, 2)"_s);
        mv::MessageRecorder rec;
        auto *w = new DialogKindEditor(kind.desc);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QVERIFY(button(w, u"SpB_Post"_s)->isHidden());
        QCOMPARE(button(w, u"BitBtn_Modify"_s)->text(), u"修改"_s);
        click(w, u"SpB_Insert"_s);
        QCOMPARE(kind.inserts, 1);
        // The hook takes the place of the usual insert, so no blank row may appear in the grid.
        QCOMPARE(w->DSet_Edit->state(), mv::DataSet::State::Browse);
        click(w, u"BitBtn_Modify"_s);
        QCOMPARE(kind.modifies, 1);
        // A name another buyer has is refused in the grid; a customer's name is not.
        mv::DataGrid *g = grid(w);
        g->setCurrentIndex(g->model()->index(0, 0));
        QCOMPARE(cell(g, 0, 0), u"张三"_s);
        // Goes to the data set directly, because the button would only run the hook again.
        w->DSet_Edit->append();
        typeCell(g, 0, u"李四"_s);
        w->DSet_Edit->post();
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        // Leaves out k2, the customer of that name, and so reads the kind the editor gave its new
        // row.
        QCOMPARE(conn().scalar(u"select OwnerType from sal_tCustomer where UnitName = '李四' and CustomerKeyID <> 'k2'"_s)
                     .toInt(),
                 3);
        w->DSet_Edit->append();
        typeCell(g, 0, u"张三"_s);
        // A refused check leaves post() by throwing mv::Abort. Called directly, it reaches the
        // test, and the message has been shown by then.
        QVERIFY_THROWS_EXCEPTION(mv::Abort, w->DSet_Edit->post());
        QCOMPARE(rec.lastText(), u"该姓名已存在,请重新输入！"_s);
        // The refused row is still pending and has to go before the list is read again.
        w->DSet_Edit->cancel();
        // 修改 on an empty list does nothing.
        conn().exec(u"delete from sal_tCustomer where OwnerType = 3"_s);
        w->DSet_Edit->refresh();
        click(w, u"BitBtn_Modify"_s);
        // The count stays at 1 from the earlier click: without a row the hook is not called.
        QCOMPARE(kind.modifies, 1);
        // The editor goes before `kind` leaves the scope, as its hooks point there.
        delete w;
    }

    void oneEditorPerCommand()
    {
        const Catalogue &c = catalogue(u"BarBt_Customer"_s);
        QPointer<TJiChu_Base_Form> first = open(c);
        QVERIFY(first);
        QPointer<TJiChu_Base_Form> again = open(c);
        // The same window must come back, not merely one with the same caption.
        QCOMPARE(again.data(), first.data());
        // Counting the open editors also catches a second window that the lookup by caption would
        // not reveal.
        int editors = 0;
        for (TBase_Form *f : TBase_Form::openForms())
            editors += qobject_cast<TJiChu_Base_Form *>(f) ? 1 : 0;
        QCOMPARE(editors, 1);
    }
};

QTEST_MAIN(TestCatalogueEditors)
#include "tst_catalogue_editors.moc"
