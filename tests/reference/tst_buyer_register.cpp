/*
 * Works the buyer list and its new-buyer and edit dialogs through the keyboard and buttons, then
 * checks the messages, the list's data set and the rows in sal_tCustomer. A dialog is handled by a
 * function pushed to DialogRunner before the click that opens it; the function types, presses the
 * dialog's buttons and notes what it sees in local variables, which the test compares after the
 * click returns. A MessageRecorder has to exist before the step whose warnings are expected.
 * OwnerType 3 is a buyer, and parties of other kinds share the table, which matters for duplicate
 * checks and display order.
 */
#include "support/TestSupport.h"

#include "app/Commands.h"
#include "app/DM_Frm.h"
#include "app/Sys_Functions.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/DataEditors.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DialogRunner.h"
#include "platform/widgets/Messages.h"
#include "reference/JiChu_PeasantInfo_Frm.h"
#include "reference/ReferenceWindows.h"
#include "support/UserInput.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using mvtest::focusName;

namespace {

const QString kIdNumber = u"37010219491231002X"_s;

// What the user types into the new-buyer dialog: editor name -> text.
using Typing = QList<QPair<QString, QString>>;

// Types into each editor named, replacing what it held.
void typeInto(QDialog *d, const Typing &typing)
{
    // Editors are found by object name. A failed QVERIFY2 returns from this helper alone: the test
    // is marked failed, but its caller goes on. A combo box is typed into through its line edit,
    // so it has to be editable.
    for (const auto &[editor, text] : typing) {
        QWidget *w = d->findChild<QWidget *>(editor);
        QVERIFY2(w, qPrintable(editor));
        if (auto *box = qobject_cast<QComboBox *>(w))
            w = box->lineEdit();
        w->setFocus();
        if (auto *line = qobject_cast<QLineEdit *>(w))
            line->selectAll();
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
            memo->selectAll();
        // Delete removes the selected text by itself, so an editor is emptied even when the text
        // to type is empty.
        QTest::keyClick(w, Qt::Key_Delete);
        mvtest::typeKeys(w, text);
    }
}

QString textOf(QDialog *d, const QString &editor)
{
    QWidget *w = d->findChild<QWidget *>(editor);
    if (auto *box = qobject_cast<QComboBox *>(w))
        return box->currentText();
    if (auto *line = qobject_cast<QLineEdit *>(w))
        return line->text();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
        return memo->toPlainText();
    // A missing or unknown editor gives this marker rather than an empty string, so a misspelt
    // name cannot pass for a blank editor where addBuyers() tests isEmpty().
    return u"<none>"_s;
}

} // namespace

// The machine-buyer list with its new-buyer and edit dialogs, used as a user does.
class TestBuyerRegister : public QObject {
    Q_OBJECT

    std::unique_ptr<mvtest::TestDb> db;

    mv::Connection &conn() { return db->connection(); }

    // Writes past the dialog and its checks, so tests can set up clashes the window would refuse.
    // Columns not named here stay unset, InputPeople among them.
    QString insertParty(int ownerType, const QString &name, const QString &idNumber, int sequence = 1)
    {
        const QString key = NewGuidString();
        conn().exec(u"insert into sal_tCustomer (CustomerKeyID, OwnerType, UnitName, IDNumber, Sequence) "
                    u"values (:k, :o, :n, :i, :s)"_s,
                    {{u"k"_s, key}, {u"o"_s, ownerType}, {u"n"_s, name}, {u"i"_s, idNumber}, {u"s"_s, sequence}});
        return key;
    }

    int buyers() { return conn().scalar(u"select count(*) from sal_tCustomer where OwnerType = 3"_s).toInt(); }

    // The window is also activated, since focus checks and typed keys need an active window. Gives
    // null when the command or the activation fails.
    TJiChu_PeasantInfo_Form *open()
    {
        if (!mvtest::runCommand(u"BarBt_PeasantInfo"_s))
            return nullptr;
        TJiChu_PeasantInfo_Form *w = JiChu_PeasantInfo_Form;
        if (w && !mvtest::activate(w))
            return nullptr;
        return w;
    }

    // Runs the new-buyer dialog: each typing saved with 保存, then 取消. Returns, per save,
    // whether the dialog was still open, blank and focused on the name afterwards.
    QList<bool> addBuyers(TJiChu_PeasantInfo_Form *w, const QList<Typing> &saves, QStringList *focus = nullptr)
    {
        QList<bool> ready;
        // Pushed before the click on SpB_Insert, because the dialog runs inside that click. This
        // is also why the function may capture locals by reference: they are still alive when it
        // runs, and ready is filled by the time the click returns.
        mv::DialogRunner::push([&](QDialog *d) {
            for (const Typing &t : saves) {
                typeInto(d, t);
                mvtest::clickEnabledButton(d, u"RzBt_Ok"_s);
                if (focus)
                    *focus << focusName(d);
                // True means the save went through and the dialog is ready for another buyer.
                // After a refused save the typing stays in the editors, so the entry is false
                // although the dialog is still open.
                ready << (d->isVisible() && textOf(d, u"cxDBTxt_Name"_s).isEmpty()
                          && textOf(d, u"cxDBTxt_IDNumber"_s).isEmpty() && focusName(d) == u"cxDBTxt_Name"_s);
            }
            mvtest::clickEnabledButton(d, u"RzBt_Cancel"_s);
        });
        mvtest::clickEnabledButton(w, u"SpB_Insert"_s);
        return ready;
    }

private Q_SLOTS:
    // Rows added here go into Qt Test's global table, so each test below is repeated for each row,
    // with init() and cleanup() around every run.
    void initTestCase_data() { mvtest::addBackendRows(); }

    void initTestCase() { RegisterReferenceWindows(); }

    void init()
    {
        MV_OPEN_TEST_DB(db);
        CurrentOperator.ZhangHao = u"tester"_s;
        if (!DM_Form)
            DM_Form = new TDM_Form();
        // Set before any window opens, so that dialogs are handled by the pushed functions instead
        // of waiting for a user.
        mv::DialogRunner::setScripted(true);
    }

    void cleanup()
    {
        // A function left over from a failed test would otherwise answer the first dialog of the
        // next one. The windows go before the database because their data sets work on its
        // connection.
        mv::DialogRunner::clear();
        for (TBase_Form *f : TBase_Form::openForms())
            delete f;
        db.reset();
    }

    void listLayout()
    {
        TJiChu_PeasantInfo_Form *w = open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), u"购机用户信息"_s);
        // This list has no post button on show; changes go through 修改 or are saved on closing, as
        // gridName() does.
        QVERIFY(w->SpB_Post->isHidden());
        QVERIFY(w->BitBtn_Modify);
        QCOMPARE(w->BitBtn_Modify->text(), u"修改"_s);
        QStringList titles;
        QAbstractItemModel *m = w->DBG_Edit->model();
        for (int c = 0; c < m->columnCount(); ++c)
            titles << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(titles, (QStringList{u"姓名"_s, u"地址"_s, u"身份证号"_s, u"出生日期"_s, u"性别"_s, u"文化程度"_s,
                                      u"联系电话"_s, u"手机号码"_s, u"邮编"_s, u"农户种类"_s, u"乡镇"_s, u"村名"_s,
                                      u"备注"_s}));
    }

    void dialogLayout()
    {
        TJiChu_PeasantInfo_Form *w = open();
        QVERIFY(w);
        QStringList labels;
        QStringList sexes;
        QStringList sorts;
        mv::DialogRunner::push([&](QDialog *d) {
            QCOMPARE(d->windowTitle(), u"新增购机用户信息"_s);
            QCOMPARE(focusName(d), u"cxDBTxt_Name"_s);
            // Label text and editor name are joined, so a label whose buddy is the wrong editor
            // fails the comparison. Labels without a buddy are passed over, and sorting makes the
            // order of creation irrelevant.
            for (QLabel *l : d->findChildren<QLabel *>()) {
                if (l->buddy())
                    labels << l->text() + l->buddy()->objectName();
            }
            auto items = [d](const QString &name) {
                QStringList list;
                auto *box = d->findChild<QComboBox *>(name);
                for (int i = 0; box && i < box->count(); ++i)
                    list << box->itemText(i);
                return list;
            };
            // Copied out while the dialog exists; the comparisons follow once it has closed.
            sexes = items(u"cxDBCB_Sex"_s);
            sorts = items(u"cxDBCB_PeasantSort"_s);
            QVERIFY(d->findChild<QComboBox *>(u"cxDBCB_Sex"_s)->isEditable());
            // The remark takes a hundred characters.
            typeInto(d, {{u"cxDBMemo_Remark"_s, QString(120, u'x')}});
            // Of the 120 characters typed, the first 100 are kept and the other 20 are dropped.
            QCOMPARE(textOf(d, u"cxDBMemo_Remark"_s).size(), 100);
        });
        mvtest::clickEnabledButton(w, u"SpB_Insert"_s);
        labels.sort();
        QStringList expected{u"姓　　名：cxDBTxt_Name"_s,           u"身份证号：cxDBTxt_IDNumber"_s,
                             u"性　　别：cxDBCB_Sex"_s,             u"出生日期：cxDBTxt_Birthday"_s,
                             u"文化程度：cxDBTxt_Culture"_s,        u"农户种类：cxDBCB_PeasantSort"_s,
                             u"地　　址：cxDBTxt_UnitAddress"_s,    u"联系电话：cxDBTxt_LinkmanTel"_s,
                             u"手机号码：cxDBTxt_LinkmanMobileTel"_s, u"乡　　镇：cxDBTxt_SmallTowns"_s,
                             u"村　　名：cxDBTxt_Bidada"_s,         u"备　　注：cxDBMemo_Remark"_s};
        expected.sort();
        QCOMPARE(labels, expected);
        // The empty first entry lets the field be left without a value.
        QCOMPARE(sexes, (QStringList{QString(), u"男"_s, u"女"_s}));
        QCOMPARE(sorts, (QStringList{QString(), u"农民"_s, u"牧民"_s, u"渔民"_s, u"农场职工"_s, u"林场职工"_s,
                                     u"其它"_s}));
    }

    // Two buyers in one showing of the dialog: stored with every typed field, the dialog blank
    // for the next, the last one the list's current row.
    void addTwoBuyers()
    {
        // Display order runs on from the highest in the whole table, not just among buyers: with
        // this customer at 41, the two new buyers get 42 and 43.
        insertParty(1, u"客户"_s, QString(), 41);
        TJiChu_PeasantInfo_Form *w = open();
        QVERIFY(w);
        mv::MessageRecorder rec;
        // The entries after the name must stay in the order of the fields list below, which is
        // compared with them by position. Name and identity number carry blanks to show that they
        // are stored trimmed.
        const Typing first{{u"cxDBTxt_Name"_s, u" 张三 "_s},
                           {u"cxDBTxt_IDNumber"_s, u" "_s + kIdNumber + u" "_s},
                           {u"cxDBCB_Sex"_s, u"男"_s},
                           {u"cxDBTxt_Birthday"_s, u"1949年12月"_s},
                           {u"cxDBTxt_Culture"_s, u"初中"_s},
                           {u"cxDBCB_PeasantSort"_s, u"牧民"_s},
                           {u"cxDBTxt_UnitAddress"_s, u"北京路18号"_s},
                           {u"cxDBTxt_LinkmanTel"_s, u"0531-88886666"_s},
                           {u"cxDBTxt_LinkmanMobileTel"_s, u"13900001111"_s},
                           {u"cxDBTxt_SmallTowns"_s, u"城关镇"_s},
                           {u"cxDBTxt_Bidada"_s, u"东村"_s},
                           {u"cxDBMemo_Remark"_s, u"种粮大户"_s}};
        const Typing second{{u"cxDBTxt_Name"_s, u"李四"_s}, {u"cxDBTxt_IDNumber"_s, u"370102198001015555"_s}};
        QCOMPARE(addBuyers(w, {first, second}), (QList<bool>{true, true}));
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));

        QCOMPARE(buyers(), 2);
        QCOMPARE(w->DSet_Edit->recordCount(), 2);
        // The data set stands on the buyer saved last, not on the first row.
        QCOMPARE(w->DSet_Edit->asString(u"UnitName"_s), u"李四"_s);

        // A data set of its own reads the stored row, so the check does not lean on what the list
        // holds in memory. The lookup by the bare name succeeds only if the blanks typed around it
        // were not stored.
        mv::DataSet row(conn());
        row.setSql(u"select * from sal_tCustomer where UnitName = :n"_s);
        row.setParam(u"n"_s, u"张三"_s);
        row.open();
        QCOMPARE(row.recordCount(), 1);
        const QStringList fields{u"IDNumber"_s, u"Sex"_s, u"Birthday"_s, u"Culture"_s, u"PeasantSort"_s,
                                 u"UnitAddress"_s, u"LinkmanTel"_s, u"LinkmanMobileTel"_s, u"SmallTowns"_s,
                                 u"Bidada"_s, u"Remark"_s};
        // Entry 0 of first is the name, already matched by the query, so field i goes with entry i
        // + 1: IDNumber, field 0, with entry 1.
        for (int i = 0; i < fields.size(); ++i)
            QCOMPARE(row.asString(fields.at(i)), first.at(i + 1).second.trimmed());
        QCOMPARE(row.asInt(u"OwnerType"_s), 3);
        QCOMPARE(row.asInt(u"Sequence"_s), 42);
        QCOMPARE(row.asString(u"InputPeople"_s), u"tester"_s);
        QVERIFY(row.value(u"InputDate"_s).isValid());
        // A GUID as text without braces: 32 hexadecimal digits and 4 hyphens.
        QCOMPARE(row.asString(u"CustomerKeyID"_s).size(), 36);
        QCOMPARE(conn().scalar(u"select Sequence from sal_tCustomer where UnitName = '李四'"_s).toInt(), 43);
    }

    void addRefused_data()
    {
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<int>("storedKind");
        QTest::addColumn<QString>("storedId");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("idNumber");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QString taken = u"已有相同身份证号，请重新输入！"_s;
        // In each row the stored party clashes with the input in one respect at most, so the
        // message shows which check fired. Names and identity numbers are both compared with
        // parties of every kind tried here, not just buyers, and blanks around the typed text do
        // not hide a clash.
        QTest::newRow("name of blanks") << u"甲"_s << 3 << u"1"_s << u"   "_s << u"2"_s << u"请输入姓名！"_s
                                        << u"cxDBTxt_Name"_s;
        QTest::newRow("name of a customer") << u"王五"_s << 1 << u"1"_s << u" 王五"_s << u"2"_s
                                            << u"已有相同姓名，请重新选择！"_s << u"cxDBTxt_Name"_s;
        QTest::newRow("name of a department") << u"王五"_s << 2 << u"1"_s << u"王五"_s << u"2"_s
                                              << u"已有相同姓名，请重新选择！"_s << u"cxDBTxt_Name"_s;
        QTest::newRow("no identity number") << u"甲"_s << 3 << u"1"_s << u"乙"_s << u"  "_s
                                            << u"请输入身份证号！"_s << u"cxDBTxt_IDNumber"_s;
        QTest::newRow("identity number taken") << u"甲"_s << 3 << kIdNumber << u"乙"_s << kIdNumber << taken
                                               << u"cxDBTxt_IDNumber"_s;
        QTest::newRow("taken, blanks around") << u"甲"_s << 3 << kIdNumber << u"乙"_s
                                              << u"  "_s + kIdNumber + u" "_s << taken << u"cxDBTxt_IDNumber"_s;
        QTest::newRow("taken by a customer") << u"甲"_s << 1 << kIdNumber << u"乙"_s << kIdNumber << taken
                                             << u"cxDBTxt_IDNumber"_s;
    }

    // A refused check warns, puts the focus on the editor and writes nothing; the typing stays.
    void addRefused()
    {
        QFETCH(QString, storedName);
        QFETCH(int, storedKind);
        QFETCH(QString, storedId);
        QFETCH(QString, name);
        QFETCH(QString, idNumber);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        insertParty(storedKind, storedName, storedId);
        TJiChu_PeasantInfo_Form *w = open();
        QVERIFY(w);
        // Depends on the stored party: 1 when it is a buyer, 0 when it is a customer or a
        // department, which the list leaves out.
        const int before = w->DSet_Edit->recordCount();
        mv::MessageRecorder rec;
        QString focused;
        QString kept;
        mv::DialogRunner::push([&](QDialog *d) {
            typeInto(d, {{u"cxDBTxt_Name"_s, name}, {u"cxDBTxt_IDNumber"_s, idNumber}});
            mvtest::clickEnabledButton(d, u"RzBt_Ok"_s);
            focused = focusName(d);
            kept = textOf(d, u"cxDBTxt_IDNumber"_s);
            mvtest::clickEnabledButton(d, u"RzBt_Cancel"_s);
        });
        mvtest::clickEnabledButton(w, u"SpB_Insert"_s);
        // Comparing the whole list also shows that checking stops at the first refusal, without a
        // second warning.
        QCOMPARE(rec.texts(), QStringList{message});
        QCOMPARE(rec.last().icon, QMessageBox::Warning);
        QCOMPARE(focused, focus);
        // The editor keeps the blanks as typed; trimming for the check must not alter what the
        // user sees.
        QCOMPARE(kept, idNumber);
        QCOMPARE(conn().scalar(u"select count(*) from sal_tCustomer"_s).toInt(), 1);
        QCOMPARE(w->DSet_Edit->recordCount(), before);
    }

    // A save the database refuses (the next display order cannot be had) is rolled back and
    // warned about without a log line; the dialog keeps what was typed.
    void saveFailureKeepsTheTyping()
    {
        // The next display order would be 2147483647 + 1, which does not fit a 32-bit integer. The
        // name and number are free, so the save gets past the checks before it fails.
        insertParty(1, u"客户"_s, QString(), std::numeric_limits<int>::max());
        TJiChu_PeasantInfo_Form *w = open();
        QVERIFY(w);
        mv::MessageRecorder rec;
        bool kept = false;
        mv::DialogRunner::push([&](QDialog *d) {
            typeInto(d, {{u"cxDBTxt_Name"_s, u"张三"_s}, {u"cxDBTxt_IDNumber"_s, kIdNumber}});
            mvtest::clickEnabledButton(d, u"RzBt_Ok"_s);
            kept = d->isVisible() && textOf(d, u"cxDBTxt_Name"_s) == u"张三"_s;
            mvtest::clickEnabledButton(d, u"RzBt_Cancel"_s);
        });
        mvtest::clickEnabledButton(w, u"SpB_Insert"_s);
        QCOMPARE(rec.texts(), QStringList{u"保存出错！"_s});
        QCOMPARE(rec.last().icon, QMessageBox::Warning);
        QVERIFY(kept);
        QCOMPARE(buyers(), 0);
        // The list must not keep the row that failed to be stored, nor stay in edit mode, where
        // the half-made record could still be posted later.
        QVERIFY(w->DSet_Edit->isEmpty());
        QVERIFY(!w->DSet_Edit->isEditing());
        QVERIFY(QDir(db->appDir() + u"/log"_s).entryList(QDir::Files).isEmpty());
    }

    // The number typed with blanks is stored as the check saw it, so it is found next time.
    void storedTrimmedIsFound()
    {
        TJiChu_PeasantInfo_Form *w = open();
        QVERIFY(w);
        mv::MessageRecorder rec;
        // The first number is stored without its blanks, so the second, typed bare, meets it and
        // is refused. Stored with the blanks, it would not match and there would be two buyers.
        // The names differ so that the name check stays out of it.
        addBuyers(w, {{{u"cxDBTxt_Name"_s, u"甲"_s}, {u"cxDBTxt_IDNumber"_s, u"  "_s + kIdNumber + u"  "_s}},
                      {{u"cxDBTxt_Name"_s, u"乙"_s}, {u"cxDBTxt_IDNumber"_s, kIdNumber}}});
        QCOMPARE(rec.texts(), QStringList{u"已有相同身份证号，请重新输入！"_s});
        QCOMPARE(buyers(), 1);
        QCOMPARE(conn().scalar(u"select IDNumber from sal_tCustomer"_s).toString(), kIdNumber);
    }

    // Saving an edit that changes neither name nor number asks no duplicate query (another
    // party has the same name and number) and leaves the row's data as they were.
    void editUnchanged()
    {
        const QString key = insertParty(3, u"张三"_s, kIdNumber, 7);
        // Written directly, this customer has the buyer's name and number. Were either duplicate
        // check run on saving, it would find this row and warn.
        insertParty(1, u"张三"_s, kIdNumber);
        // In SQL, joining a null with || gives null, so the columns that insertParty() leaves
        // unset are filled before they take part in the comparison below.
        conn().exec(u"update sal_tCustomer set Remark = '旧', LinkmanTel = '0531' where CustomerKeyID = :k"_s,
                    {{u"k"_s, key}});
        TJiChu_PeasantInfo_Form *w = open();
        QVERIFY(w);
        mv::MessageRecorder rec;
        QString shown;
        mv::DialogRunner::push([&](QDialog *d) {
            QCOMPARE(d->windowTitle(), u"修改购机用户信息"_s);
            QCOMPARE(focusName(d), u"cxDBTxt_Name"_s);
            shown = textOf(d, u"cxDBTxt_Name"_s) + textOf(d, u"cxDBTxt_IDNumber"_s)
                    + textOf(d, u"cxDBTxt_LinkmanTel"_s) + textOf(d, u"cxDBMemo_Remark"_s);
            mvtest::clickEnabledButton(d, u"RzBt_Ok"_s);
        });
        const QString before = conn().scalar(u"select UnitName || IDNumber || LinkmanTel || Remark || "
                                             u"Sequence from sal_tCustomer where OwnerType = 3"_s).toString();
        mvtest::clickEnabledButton(w, u"BitBtn_Modify"_s);
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        QCOMPARE(shown, u"张三"_s + kIdNumber + u"0531旧"_s);
        // Nothing pending means the pushed function was used, so the dialog did open.
        QCOMPARE(mv::DialogRunner::pending(), 0);
        QCOMPARE(conn().scalar(u"select UnitName || IDNumber || LinkmanTel || Remark || Sequence "
                               u"from sal_tCustomer where OwnerType = 3"_s).toString(),
                 before);
    }

    void editRefused_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Both clashing values belong to 李四, the second buyer that editRefused() stores; the last
        // row types a single blank, which counts as empty.
        QTest::newRow("number of another row") << u"cxDBTxt_IDNumber"_s << u"370102198001015555"_s
                                               << u"已有相同身份证号，请重新输入！"_s;
        QTest::newRow("name of another buyer") << u"cxDBTxt_Name"_s << u"李四"_s
                                               << u"已有相同姓名，请重新选择！"_s;
        QTest::newRow("number emptied") << u"cxDBTxt_IDNumber"_s << u" "_s << u"请输入身份证号！"_s;
    }

    // A refused edit keeps the dialog open and the row as stored.
    void editRefused()
    {
        QFETCH(QString, editor);
        QFETCH(QString, text);
        QFETCH(QString, message);
        insertParty(3, u"张三"_s, kIdNumber);
        insertParty(3, u"李四"_s, u"370102198001015555"_s);
        TJiChu_PeasantInfo_Form *w = open();
        QVERIFY(w);
        // 修改 edits the list's current row, so the row has to be chosen first rather than left to
        // the order of the list.
        QVERIFY(w->DSet_Edit->locate(u"UnitName"_s, u"张三"_s));
        mv::MessageRecorder rec;
        bool stayed = false;
        mv::DialogRunner::push([&](QDialog *d) {
            typeInto(d, {{editor, text}});
            mvtest::clickEnabledButton(d, u"RzBt_Ok"_s);
            // Focus is back on the refused editor, ready for a correction.
            stayed = d->isVisible() && focusName(d) == editor;
            mvtest::clickEnabledButton(d, u"RzBt_Cancel"_s);
        });
        mvtest::clickEnabledButton(w, u"BitBtn_Modify"_s);
        QCOMPARE(rec.texts(), QStringList{message});
        QVERIFY(stayed);
        // The table and the list are checked apart: the refused value must not be stored, and
        // after 取消 the list must show the old name on the same row.
        QCOMPARE(conn().scalar(u"select IDNumber from sal_tCustomer where UnitName = '张三'"_s).toString(), kIdNumber);
        QCOMPARE(w->DSet_Edit->asString(u"UnitName"_s), u"张三"_s);
    }

    // An edit is stored with its stamps and closes the dialog.
    void editStored()
    {
        insertParty(3, u"张三"_s, kIdNumber);
        TJiChu_PeasantInfo_Form *w = open();
        QVERIFY(w);
        mv::MessageRecorder rec;
        // No press of 取消 follows, because a successful edit closes the dialog itself, unlike the
        // new-buyer dialog, which stays open for the next entry.
        mv::DialogRunner::push([&](QDialog *d) {
            typeInto(d, {{u"cxDBTxt_IDNumber"_s, u" 110105194912310021 "_s}, {u"cxDBCB_Sex"_s, u"女"_s}});
            mvtest::clickEnabledButton(d, u"RzBt_Ok"_s);
        });
        mvtest::clickEnabledButton(w, u"BitBtn_Modify"_s);
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        // insertParty() left InputPeople unset, so tester can only come from the edit. The number
        // has lost the blanks typed around it.
        QCOMPARE(conn().scalar(u"select IDNumber || Sex || InputPeople from sal_tCustomer"_s).toString(),
                 u"110105194912310021女tester"_s);
        QCOMPARE(w->DSet_Edit->asString(u"IDNumber"_s), u"110105194912310021"_s);
    }

    // 修改 on an empty list opens nothing.
    void modifyOnEmptyList()
    {
        TJiChu_PeasantInfo_Form *w = open();
        QVERIFY(w);
        bool shown = false;
        // Would set shown if a dialog opened. As none does, the function stays in the queue and is
        // taken out at the end of the test.
        mv::DialogRunner::push([&](QDialog *) { shown = true; });
        mvtest::clickEnabledButton(w, u"BitBtn_Modify"_s);
        QVERIFY(!shown);
        mv::DialogRunner::clear();
    }

    void gridName_data()
    {
        QTest::addColumn<int>("otherKind");
        QTest::addColumn<QString>("message");
        // An empty message stands for a rename that is accepted. The grid is laxer here than the
        // dialog, which refuses a customer's name too.
        QTest::newRow("a customer's name") << 1 << QString();
        QTest::newRow("another buyer's name") << 3 << u"该姓名已存在,请重新输入！"_s;
    }

    // A name typed into the list's grid is checked among the buyers only.
    void gridName()
    {
        QFETCH(int, otherKind);
        QFETCH(QString, message);
        insertParty(otherKind, u"王五"_s, u"1"_s);
        insertParty(3, u"张三"_s, u"2"_s);
        TJiChu_PeasantInfo_Form *w = open();
        QVERIFY(w);
        QVERIFY(w->DSet_Edit->locate(u"UnitName"_s, u"张三"_s));
        mv::DataGrid *g = w->DBG_Edit;
        g->setFocus();
        // Keeps the row found by locate() and moves to column 0, the name, so that F2 opens the
        // editor on the right cell.
        g->setCurrentIndex(g->model()->index(g->currentIndex().row(), 0));
        mvtest::pressFocusKey(Qt::Key_F2);
        auto *ed = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(ed);
        // Typing has to replace 张三; without the selection the new name could be joined to the old
        // one.
        ed->selectAll();
        mvtest::typeIntoFocus(u"王五"_s);
        mvtest::pressFocusKey(Qt::Key_Return);
        mv::MessageRecorder rec;
        // The answer is set before close(), which asks its question while it runs. Yes starts the
        // save, and with it the check of the name.
        rec.answer(QMessageBox::Yes);
        w->close();
        // The question comes first, and the refusal follows only once saving has been chosen.
        QStringList expected{u"数据已更改,是/否要保存？"_s};
        if (!message.isEmpty())
            expected << message;
        QCOMPARE(rec.texts(), expected);
        // Party 王五 always counts as one. An accepted rename of 张三 makes it 2, while a refused one
        // leaves 1, so nothing was stored.
        const int named = conn().scalar(u"select count(*) from sal_tCustomer where UnitName = '王五'"_s).toInt();
        QCOMPARE(named, message.isEmpty() ? 2 : 1);
    }
};

QTEST_MAIN(TestBuyerRegister)
#include "tst_buyer_register.moc"
