/*
 * Drives the stock ledger windows as a user would, with clicks, typed keys and scripted dialogs,
 * then checks the widgets, the recorded message boxes and the database tables. Most tests are data
 * driven: a _data slot emits rows holding a ledger's command string, the test turns it back into a
 * Ledger, and the SQL and expected texts are built from that descriptor. A test normally inserts
 * its vouchers first, then starts a MessageRecorder, then opens the window, so that the window
 * finds the rows and no message goes unseen. Failures are provoked in the database itself, by
 * renaming a table, adding a referring line or ending the connection, and the table is renamed
 * back before the next step needs it.
 */
#include "LedgerFixture.h"
#include "support/FailureLog.h"
#include "PickerInput.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QAction>
#include <QMenu>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <thread>

using namespace Qt::StringLiterals;
using namespace mvledger;

// The six ledgers, each driven through the same table of cases: voucher numbers, the header
// cycle with its checks and prompts, deletes, sorting, the party, the keyboard.
class TestLedgers : public QObject {
    Q_OBJECT

    std::unique_ptr<mvtest::TestDb> db;
    // Dereferences db, which init() fills. Qt Test runs a _data slot before init(), so the _data
    // slots cannot use it and build their rows from ledgers() alone.
    mv::Connection &conn() { return db->connection(); }

    // Counts the whole header table, with the vouchers the test inserted itself, so callers
    // compare against their own inserts plus what the window saved. The table name is joined into
    // the text because SQL parameters can carry values but no identifiers.
    int count(const Ledger &l) { return conn().scalar(u"select count(*) from "_s + l.header).toInt(); }

    // The month part of a voucher number, as in 2024-05; the ledger's prefix goes before it, a
    // hyphen and the serial after it.
    static QString thisMonth() { return QDate::currentDate().toString(u"yyyy-MM"_s); }

    // Voucher V-1 with its warehouse, type and party: one that saves as it stands.
    QString insertCompleteVoucher(const Ledger &l)
    {
        // The lookup rows come first because the voucher stores their keys.
        const Lookups k = insertLookups(conn(), l);
        const QString key = insertVoucher(conn(), l, u"V-1"_s, QDate(2024, 5, 1), 1, u"WareHouseKeyID"_s, k.wareHouse);
        // insertVoucher sets one additional column here, the warehouse, so type and party follow
        // by update. Their column names differ from ledger to ledger and are filled in with arg(),
        // while the values are bound.
        conn().exec(u"update %1 set %2 = :t, %3 = :p where %4 = :k"_s.arg(l.header, l.typeKey, l.partyField, l.key),
                    {{u"t"_s, k.type}, {u"p"_s, k.party}, {u"k"_s, key}});
        return key;
    }

private Q_SLOTS:
    // Rows added by initTestCase_data form Qt Test's global table: each test runs once per global
    // row, multiplied by the rows of its own _data slot. That is how the same case meets each back
    // end.
    void initTestCase_data() { mvtest::addBackendRows(); }
    void initTestCase()
    {
        // Both settings are made once, before a test opens a window or pushes a dialog handler.
        RegisterStockWindows();
        mv::DialogRunner::setScripted(true);
    }

    void init()
    {
        // Runs before each data row. The tests rely on starting with an empty header table:
        // voucherNumbers, for one, compares count(l) with just the vouchers it inserted.
        MV_OPEN_TEST_DB(db);
        beginLedgerTest();
    }

    // Runs after each data row, also when a check has made the test return early, so what has to
    // happen on every path belongs here and not at the end of a test.
    void cleanup() { endLedgerTest(db); }

    void voucherNumbers_data()
    {
        QTest::addColumn<QString>("command");
        // Stored vouchers as "serial text|months back|Sequence", with "|1st" at 00:00 on the first
        // of that month (else at 09:30 on this day of it); the serial the next one gets.
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("expected");
        for (const Ledger &l : ledgers()) {
            // Starts a row with its command column filled and returns it by reference, so that the
            // caller can stream the other two columns. The values must be streamed in the order of
            // the addColumn calls. The caption in the name keeps the rows of different ledgers
            // apart.
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(l.caption + u": "_s + QString::fromUtf8(name))) << l.command;
            };
            row("first of the month") << QStringList{} << u"001"_s;
            row("second of the month") << QStringList{u"-001|0|1"_s} << u"002"_s;
            // The highest Sequence decides, not the highest serial: -012 has Sequence 7 and -050
            // has 1, so the next number is 013 and not 051.
            row("continues from the one created last") << QStringList{u"-050|0|1"_s, u"-012|0|7"_s} << u"013"_s;
            row("099 then 100") << QStringList{u"-099|0|3"_s} << u"100"_s;
            // Three digits are the least width, not a limit: 999 grows to 1000, and the row below
            // shows that four digits are read back in full to give 1001.
            row("999 then 1000") << QStringList{u"-999|0|3"_s} << u"1000"_s;
            row("1000 then 1001") << QStringList{u"-1000|0|3"_s} << u"1001"_s;
            // The voucher with the highest Sequence, -12A, does not end in a number. Counting then
            // starts at 001 again; it does not fall back to -005 to give 006.
            row("edited to end in letters") << QStringList{u"-005|0|1"_s, u"-12A|0|2"_s} << u"001"_s;
            row("shortened") << QStringList{u"-005|0|1"_s, u"X|0|2"_s} << u"001"_s;
            // This voucher has Sequence 9 and is the only one stored, but it is dated a month
            // back, so the date decides before the Sequence does.
            row("previous month does not count") << QStringList{u"-007|1|9"_s} << u"001"_s;
            // The month is a half-open range. This row tests its lower end, which belongs to it;
            // the next row tests its upper end, which does not.
            row("00:00 on the first of the month counts") << QStringList{u"-004|0|1|1st"_s} << u"005"_s;
            // Minus one month back becomes addMonths(1), so the voucher lies in the next month,
            // and the fourth part moves it to that month's first instant.
            row("00:00 on the first of the next month does not count")
                << QStringList{u"-004|-1|1|1st"_s} << u"001"_s;
        }
    }

    // 新增 proposes the next number of the month, today's date and the signed-in account.
    void voucherNumbers()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, stored);
        QFETCH(QString, expected);
        const Ledger &l = ledger(command);
        const QDate today = QDate::currentDate();
        for (const QString &s : stored) {
            const QStringList parts = s.split(u'|');
            // addMonths cuts the day to the length of the target month: one month back from 31
            // March gives the last day of February, so the voucher still lies in the month meant.
            const QDate date = today.addMonths(-parts[1].toInt());
            // The serial text brings its own hyphen: with prefix P, -012 in May 2024 becomes
            // P2024-05-012. X is stored bare, without prefix or month, as a number shortened by
            // hand.
            const QString number = parts[0] == u"X"_s ? parts[0]
                                                      : l.prefix + date.toString(u"yyyy-MM"_s) + parts[0];
            const QString key = insertVoucher(conn(), l, number, date, parts[2].toInt());
            // Only the rows ending in 1st have a fourth part. The voucher is inserted as usual and
            // its date is then overwritten with 00:00 on the first of the same month.
            if (parts.size() > 3) {
                conn().exec(u"update %1 set %2 = :d where %3 = :k"_s.arg(l.header, l.date, l.key),
                            {{u"d"_s, QDateTime(QDate(date.year(), date.month(), 1), QTime(0, 0))}, {u"k"_s, key}});
            }
        }
        // Started before the window opens, so the check after the click covers messages raised
        // while opening as well as those from the command.
        mv::MessageRecorder rec;
        // A QPointer does not own the window and turns null if the window is destroyed, so the
        // test neither deletes the window nor keeps a dangling pointer to it.
        QPointer<TTaiZhang_Base_Form> w = openLedger(l);
        QVERIFY(w);
        click(w, u"SpBt_Add"_s);
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        QCOMPARE(w->cxDBTxt_DanHao->text(), l.prefix + thisMonth() + u'-' + expected);
        QCOMPARE(w->DateEditor->dateValue().toDate(), today);
        QCOMPARE(child<QLineEdit>(w, u"cxDBTxt_TransactorName"_s)->text(), u"tester"_s);
        QCOMPARE(headerCaption(w), u"<"_s + l.caption + u"信息>新增"_s);
        // Tab 0 is the header page; its title is blue while a new voucher is being entered.
        QCOMPARE(w->RzPageControl_Content->tabBar()->tabTextColor(0), QColor(Qt::blue));
        QCOMPARE(QApplication::focusWidget(), w->cxDBTxt_DanHao);
        // Nothing is stored until the voucher is saved.
        QCOMPARE(count(l), stored.size());
    }

    void saveChecksInOrder_data()
    {
        QTest::addColumn<QString>("command");
        // Fills the column declared just above, so addColumn has to come first.
        addLedgerRows();
    }

    // 保存 stops at the first missing field with its message and the focus on it; a complete
    // voucher is stored with its key, order and audit columns.
    void saveChecksInOrder()
    {
        QFETCH(QString, command);
        const Ledger &l = ledger(command);
        const Lookups k = insertLookups(conn(), l);
        // Sequence 41 on an older voucher makes the expected Sequence of the new one 42, which is
        // checked after the save, and the expected row count 2.
        insertVoucher(conn(), l, u"OLD-1"_s, QDate(2020, 1, 1), 41);
        mv::MessageRecorder rec;
        QPointer<TTaiZhang_Base_Form> w = openLedger(l);
        QVERIFY(w);
        click(w, u"SpBt_Add"_s);
        const QString number = w->cxDBTxt_DanHao->text();
        // The first two Chinese characters of the number's label name the kind of voucher, such as
        // 入库. The messages below are put together from them, so one set of checks serves the
        // different kinds.
        const QString word = ChineseCharsOnly(w->headerLabel(u"cxDBTxt_DanHao"_s)->text()).left(2); // 入库 ...

        // Clicks 保存 and expects exactly one box since the last clear, the header page in front and
        // the focus on the named field. Clearing at the end lets the next refusal count from zero.
        const auto expectRefusal = [&](const QString &message, QWidget *focus) {
            click(w, u"SpBt_Save"_s);
            QCOMPARE(rec.count(), 1);
            QCOMPARE(rec.lastText(), message);
            QCOMPARE(w->RzPageControl_Content->currentIndex(), 0);
            // An editable combo box hands its focus to an inner line edit, so the field also
            // passes when it is an ancestor of the focused widget.
            QCOMPARE(QApplication::focusWidget() == focus || focus->isAncestorOf(QApplication::focusWidget()), true);
            rec.clear();
        };
        // The date, emptied with the Delete key.
        w->DateEditor->setFocus();
        // With the date gone, 保存 must stop here although type and warehouse are empty too; this is
        // what proves the order of the checks. Up then puts a date back, so the next refusals are
        // not about an empty date.
        QTest::keyClick(w->DateEditor, Qt::Key_Delete);
        expectRefusal(word + u"日期不能为空，请输入"_s + word + u"日期！"_s, w->DateEditor);
        QTest::keyClick(w->DateEditor, Qt::Key_Up);
        QVERIFY(!w->MT_Content->isNull(l.date));
        // A date is stored as typed: an impossible one is refused as it is typed, and one typed
        // short of Enter is settled by 保存 (the button takes no focus).
        mvtest::typeKeys(w->DateEditor, u"2027-02-30"_s);
        // The box appears during typing, before any click on 保存, and the data set keeps the valid
        // date it had, which is today's.
        QCOMPARE(rec.texts(), QStringList{u"“2027-02-30”不是有效的日期，请按年月日输入，如 2027-01-05 或 20270105。"_s});
        QCOMPARE(w->MT_Content->asDateTime(l.date).date(), QDate::currentDate());
        rec.clear();
        // Seven digits, one short of yyyyMMdd. Typing and saving together must give a single box,
        // the one expectRefusal counts.
        mvtest::typeKeys(w->DateEditor, u"2026043"_s);
        expectRefusal(u"“2026043”不是有效的日期，请按年月日输入，如 2027-01-05 或 20270105。"_s, w->DateEditor);
        // Eight digits name today, the date the stored row is compared with at the end.
        mvtest::typeKeys(w->DateEditor, QDate::currentDate().toString(u"yyyyMMdd"_s));

        // The number is deleted and replaced by two blanks: blanks alone count as empty.
        w->cxDBTxt_DanHao->selectAll();
        QTest::keyClick(w->cxDBTxt_DanHao, Qt::Key_Delete);
        mvtest::typeKeys(w->cxDBTxt_DanHao, u"  "_s);
        expectRefusal(word + u"单号不能为空，请输入"_s + word + u"单号！"_s, w->cxDBTxt_DanHao);
        // Typed with blanks on both sides. The row is later looked up as 'A-7' without them, so
        // the save must have trimmed the number.
        mvtest::typeKeys(w->cxDBTxt_DanHao, u" A-7 "_s);

        // From here each step fills the field just refused, and the next click on 保存 must move on
        // to the following one: type, warehouse, party.
        expectRefusal(u"请选择"_s + word + u"类型！"_s, w->TypeCombo);
        pick(w->TypeCombo, u"采购"_s);
        expectRefusal(u"请选择仓库！"_s, w->DBLCB_WareHouse);
        // A name that names no entry is no choice: the key and the name stay empty.
        const auto typeName = [&](QComboBox *box, const QString &text) {
            // Types over the whole text instead of choosing from the list, so the box has to match
            // the name itself.
            box->setFocus();
            box->lineEdit()->selectAll();
            mvtest::typeKeys(box->lineEdit(), text);
        };
        // A valid warehouse is chosen first, so that the unknown name typed next has a key and a
        // name to clear. Starting from an empty field, the two null checks would prove nothing.
        pick(w->DBLCB_WareHouse, u"一号库"_s);
        typeName(w->DBLCB_WareHouse, u"三号仓库"_s);
        QVERIFY(w->MT_Content->isNull(u"WareHouseKeyID"_s));
        QVERIFY(w->MT_Content->isNull(u"WareHouseName"_s));
        expectRefusal(u"请选择仓库！"_s, w->DBLCB_WareHouse);
        pick(w->DBLCB_WareHouse, u"一号库"_s);
        // The wording follows the kind of party: a supplier where it is optional, a production
        // department in layout B, a customer otherwise.
        const QString partyMissing = !l.partyRequired ? u"请选择供应商！"_s
                                     : l.layout == 'B' ? u"请选择生产部门！"_s
                                                       : u"请选择客户名称！"_s;
        // Leaving the field empty is refused only where the party is required. A name that matches
        // no entry is refused in both cases, as the next step shows.
        if (l.partyRequired)
            expectRefusal(partyMissing, w->PartyCombo);
        typeName(w->PartyCombo, u"无此单位"_s);
        expectRefusal(partyMissing, w->PartyCombo);
        if (l.partyRequired) {
            pick(w->PartyCombo, u"东方"_s);
        } else {
            // Emptying the field turns the unknown name into no supplier, which may be saved.
            w->PartyCombo->lineEdit()->selectAll();
            QTest::keyClick(w->PartyCombo->lineEdit(), Qt::Key_Delete); // the supplier may be left out
        }
        // The refused saves have not changed the state: the page still shows a new voucher.
        QCOMPARE(headerCaption(w), u"<"_s + l.caption + u"信息>新增"_s);
        click(w, u"SpBt_Save"_s);
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        Q_UNUSED(number);

        // Begins with the from clause, so that each check below only puts its own select in front.
        // It finds the row by the trimmed number.
        const QString where = u" from "_s + l.header + u" where "_s + l.number + u" = 'A-7'"_s;
        QCOMPARE(conn().scalar(u"select count(*)"_s + where).toInt(), 1);
        QCOMPARE(conn().scalar(u"select "_s + l.key + where).toString().size(), 36);
        // One more than the 41 of the older voucher.
        QCOMPARE(conn().scalar(u"select Sequence"_s + where).toInt(), 42);
        QCOMPARE(conn().scalar(u"select InputPeople"_s + where).toString(), u"tester"_s);
        QCOMPARE(conn().scalar(u"select TransactorName"_s + where).toString(), u"tester"_s);
        QCOMPARE(conn().scalar(u"select "_s + l.typeKey + where).toString(), k.type);
        QCOMPARE(conn().scalar(u"select "_s + l.typeName + where).toString(), u"采购"_s);
        QCOMPARE(conn().scalar(u"select WareHouseKeyID"_s + where).toString(), k.wareHouse);
        QCOMPARE(conn().scalar(u"select WareHouseName"_s + where).toString(), u"一号库"_s);
        if (l.partyRequired) {
            QCOMPARE(conn().scalar(u"select CustomerKeyID"_s + where).toString(), k.party);
            QCOMPARE(conn().scalar(u"select CustomerName"_s + where).toString(), u"东方"_s);
        } else {
            // An optional supplier left out must be stored as null, not as an empty text.
            QVERIFY(conn().scalar(u"select SupplierKeyID"_s + where).isNull());
        }
        QCOMPARE(conn().scalar(u"select "_s + l.date + where).toDateTime().date(), QDate::currentDate());
        // The window shows the stored voucher in browse state.
        QCOMPARE(headerCaption(w), u"<"_s + l.caption + u"信息>浏览"_s);
        QCOMPARE(w->DSet_Edit->asString(l.number), u"A-7"_s);
        QCOMPARE(w->cxDBTxt_DanHao->text(), u"A-7"_s);

        // A change of a stored voucher turns the page to 修改; saving writes it over the row.
        auto *remark = child<QLineEdit>(w, u"cxDBTxt_Remark"_s);
        // Typing is enough to start the change; no command has to be clicked first.
        mvtest::typeKeys(remark, u"急"_s);
        QCOMPARE(headerCaption(w), u"<"_s + l.caption + u"信息>修改"_s);
        click(w, u"SpBt_Save"_s);
        QVERIFY(rec.isEmpty());
        QCOMPARE(conn().scalar(u"select Remark"_s + where).toString(), u"急"_s);
        // OLD-1 and A-7: the second save updated the row and inserted none.
        QCOMPARE(count(l), 2);
    }

    void unsavedPrompt_data()
    {
        QTest::addColumn<QString>("command");
        // The button travels as an int through the data table and is cast back to StandardButton
        // where it is used.
        QTest::addColumn<int>("answer");
        for (const Ledger &l : ledgers()) {
            QTest::newRow(qPrintable(l.caption + u" Yes"_s)) << l.command << int(QMessageBox::Yes);
            QTest::newRow(qPrintable(l.caption + u" No"_s)) << l.command << int(QMessageBox::No);
            QTest::newRow(qPrintable(l.caption + u" Cancel"_s)) << l.command << int(QMessageBox::Cancel);
        }
    }

    // A new voucher with a change, then a click on another voucher of the list.
    void unsavedPrompt()
    {
        QFETCH(QString, command);
        QFETCH(int, answer);
        const Ledger &l = ledger(command);
        insertLookups(conn(), l);
        // The list runs by number downwards, so V-2 is row 0 and V-1 is row 1, the row clicked
        // later.
        insertVoucher(conn(), l, u"V-2"_s, QDate(2024, 5, 2), 2);
        insertVoucher(conn(), l, u"V-1"_s, QDate(2024, 5, 1), 1);
        mv::MessageRecorder rec;
        QPointer<TTaiZhang_Base_Form> w = openLedger(l);
        QVERIFY(w);
        QCOMPARE(w->cxDBTxt_DanHao->text(), u"V-2"_s); // by number, descending
        click(w, u"SpBt_Add"_s);
        // Kept because the proposed number is the only handle on the new voucher once the page has
        // moved on.
        const QString number = w->cxDBTxt_DanHao->text();
        // The new voucher is filled in completely, because answering Yes runs a save, and a field
        // left empty would end it with a message of its own.
        pick(w->TypeCombo, u"采购"_s);
        pick(w->DBLCB_WareHouse, u"一号库"_s);
        pick(w->PartyCombo, u"东方"_s);

        // Turning to the list page raises no question; the single box counted below comes from the
        // click on the row.
        w->RzPageControl_Content->setCurrentIndex(1);
        // Queued before the click, because the question is asked and answered while the click is
        // still being handled.
        rec.answer(QMessageBox::StandardButton(answer));
        clickRow(w->DBG_Edit, 1);
        QCOMPARE(rec.count(), 1);
        // Copied out before the recorder is cleared, so its fields can still be compared.
        const mv::MessageRequest box = rec.last();
        QCOMPARE(box.text, u"数据没有保存，保存数据？"_s);
        QCOMPARE(box.caption, u"Marvesta"_s);
        QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(box.defaultButton, QMessageBox::Cancel);
        QCOMPARE(box.icon, QMessageBox::Question);
        rec.clear();

        const QString stored = u"select count(*) from "_s + l.header + u" where "_s + l.number + u" = :n"_s;
        // Yes stores the new voucher and keeps it in front instead of the clicked one. No drops it
        // and shows the clicked V-1. Cancel, the default branch, stores nothing and keeps the
        // header as it was.
        switch (answer) {
        case QMessageBox::Yes:
            QCOMPARE(conn().scalar(stored, {{u"n"_s, number}}).toInt(), 1);
            QCOMPARE(w->DSet_Edit->asString(l.number), number);
            QCOMPARE(w->cxDBTxt_DanHao->text(), number);
            QCOMPARE(headerCaption(w), u"<"_s + l.caption + u"信息>浏览"_s);
            break;
        case QMessageBox::No:
            QCOMPARE(conn().scalar(stored, {{u"n"_s, number}}).toInt(), 0);
            QCOMPARE(w->cxDBTxt_DanHao->text(), u"V-1"_s);
            QCOMPARE(headerCaption(w), u"<"_s + l.caption + u"信息>浏览"_s);
            break;
        default:
            // The list is on the clicked voucher, the header still holds the new one.
            QCOMPARE(w->DSet_Edit->asString(l.number), u"V-1"_s);
            QCOMPARE(w->cxDBTxt_DanHao->text(), number);
            QCOMPARE(conn().scalar(stored, {{u"n"_s, number}}).toInt(), 0);
            // After Cancel the pending voucher can still be saved, although the list stands on a
            // different row.
            click(w, u"SpBt_Save"_s);
            QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
            QCOMPARE(conn().scalar(stored, {{u"n"_s, number}}).toInt(), 1);
            break;
        }
        QVERIFY(rec.isEmpty());
    }

    void deleteVoucher_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("situation");
        for (const Ledger &l : ledgers()) {
            // The test branches on these texts, by equality or by their first word, so changing
            // one here means changing the comparisons too.
            for (const char *s : {"free", "with lines", "unsaved header, Cancel"})
                QTest::newRow(qPrintable(l.caption + u": "_s + QString::fromUtf8(s))) << l.command << QString::fromUtf8(s);
        }
    }

    // 删除 asks with the voucher number; a voucher with lines is refused by the database and kept.
    void deleteVoucher()
    {
        QFETCH(QString, command);
        QFETCH(QString, situation);
        const Ledger &l = ledger(command);
        insertVoucher(conn(), l, u"V-1"_s, QDate(2024, 5, 1), 1);
        // V-2 has the higher number and so is the record shown on opening; the delete aims at it,
        // and its key is kept to look for the row afterwards.
        const QString key = insertVoucher(conn(), l, u"V-2"_s, QDate(2024, 5, 2), 2);
        if (situation == u"with lines"_s)
            insertLine(conn(), l, key);
        mv::MessageRecorder rec;
        // Collects the lines written to the failure log, so that the test can tell a reported
        // failure from one that was shown and also logged.
        mvtest::FailureLog failures;
        QPointer<TTaiZhang_Base_Form> w = openLedger(l);
        QVERIFY(w);
        if (situation.startsWith(u"unsaved"_s))
            mvtest::typeKeys(child<QLineEdit>(w, u"cxDBTxt_Remark"_s), u"改"_s);

        // Answers are used in the order queued: Yes goes to the delete question, and Cancel to the
        // question about unsaved data that follows it.
        rec.answer(QMessageBox::Yes);
        if (situation.startsWith(u"unsaved"_s))
            rec.answer(QMessageBox::Cancel);
        click(w, u"SpBt_Delete"_s);
        // The kind of voucher is read off the name of the number column: names beginning with
        // WareHousing give 入库, those with Delivery 出库, the rest 退库.
        const QString word = l.number.startsWith(u"WareHousing"_s) ? u"入库"_s
                             : l.number.startsWith(u"Delivery"_s)  ? u"出库"_s
                                                                   : u"退库"_s;
        QCOMPARE(rec.boxes().first().text, u"真的要删除："_s + word + u"单号为 V-2 的"_s + word + u"记录吗？"_s);
        // With No as the default button, a stray Enter deletes nothing.
        QCOMPARE(rec.boxes().first().defaultButton, QMessageBox::No);
        const QString stillThere = u"select count(*) from "_s + l.header + u" where "_s + l.key + u" = :k"_s;
        if (situation == u"free"_s) {
            // With nothing in the way there are just two boxes, the question and the success
            // message, and the page moves on to the remaining V-1.
            QCOMPARE(rec.texts(), (QStringList{rec.boxes().first().text, u"成功删除！"_s}));
            QVERIFY(failures.lines().isEmpty());
            QCOMPARE(conn().scalar(stillThere, {{u"k"_s, key}}).toInt(), 0);
            QCOMPARE(w->cxDBTxt_DanHao->text(), u"V-1"_s);
        } else if (situation == u"with lines"_s) {
            QCOMPARE(rec.texts(), (QStringList{rec.boxes().first().text, u"这条记录信息已被引用，不能删除！"_s}));
            // The refusal is in the log too, with the database's own words.
            QCOMPARE(failures.lines().size(), 1);
            // The text comes from the database, and either table of the broken reference may be
            // named in it, so one of the two is enough. The comparison ignores case.
            QVERIFY2(failures.lines().first().contains(l.header, Qt::CaseInsensitive)
                         || failures.lines().first().contains(l.lineTable, Qt::CaseInsensitive),
                     qPrintable(failures.lines().first()));
            QCOMPARE(conn().scalar(stillThere, {{u"k"_s, key}}).toInt(), 1);
            QCOMPARE(w->DSet_Edit->recordCount(), 2);
            // The refused delete must have been rolled back. A transaction left open on this
            // shared connection would swallow whatever is written next.
            QVERIFY(!conn().inTransaction());
        } else {
            // Cancel in the unsaved-changes question ends the delete, with no other message.
            QCOMPARE(rec.texts(), (QStringList{rec.boxes().first().text, u"数据没有保存，保存数据？"_s}));
            QCOMPARE(conn().scalar(stillThere, {{u"k"_s, key}}).toInt(), 1);
            QCOMPARE(child<QLineEdit>(w, u"cxDBTxt_Remark"_s)->text(), u"改"_s);
            QVERIFY(!conn().inTransaction());
        }
    }

    void sortByTwoColumns_data()
    {
        QTest::addColumn<QString>("command");
        addLedgerRows();
    }

    // The warehouse marked up first and the transactor marked down second order the list.
    void sortByTwoColumns()
    {
        QFETCH(QString, command);
        const Ledger &l = ledger(command);
        // The four vouchers share one date. Voucher a is in B库; b, c and d are in A库 with
        // transactors x, y and null, so the second sort column has to settle their order.
        const QString a = insertVoucher(conn(), l, u"V-1"_s, QDate(2024, 5, 1), 1, u"WareHouseName"_s, u"B库"_s);
        const QString b = insertVoucher(conn(), l, u"V-2"_s, QDate(2024, 5, 1), 2, u"WareHouseName"_s, u"A库"_s);
        const QString c = insertVoucher(conn(), l, u"V-3"_s, QDate(2024, 5, 1), 3, u"WareHouseName"_s, u"A库"_s);
        conn().exec(u"update %1 set TransactorName = 'x' where %2 = :k"_s.arg(l.header, l.key), {{u"k"_s, b}});
        conn().exec(u"update %1 set TransactorName = 'y' where %2 = :k"_s.arg(l.header, l.key), {{u"k"_s, c}});
        // No transactor: the smallest value, last when marked down, on both back ends.
        const QString d = insertVoucher(conn(), l, u"V-4"_s, QDate(2024, 5, 1), 4, u"WareHouseName"_s, u"A库"_s);
        conn().exec(u"update %1 set TransactorName = null where %2 = :k"_s.arg(l.header, l.key), {{u"k"_s, d}});
        mv::MessageRecorder rec;
        QPointer<TTaiZhang_Base_Form> w = openLedger(l);
        QVERIFY(w);
        w->RzPageControl_Content->setCurrentIndex(1);
        mv::DataGrid *g = w->DBG_Edit;
        QHeaderView *h = g->horizontalHeader();
        // Aims at the middle of a column title, in viewport coordinates, to stay clear of the
        // section borders, where a press would resize the column.
        const auto titleCentre = [h](int column) {
            return QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
        };
        const int house = g->columnOf(u"WareHouseName"_s);
        const int transactor = g->columnOf(u"TransactorName"_s);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, titleCentre(house)); // down
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, titleCentre(house)); // up
        // Ctrl adds the transactor as a second sort column instead of replacing the first; a
        // single click marks it downwards.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::ControlModifier, titleCentre(transactor));
        // mouseClick passes Ctrl only as a modifier and sends no key events, so the release of the
        // key is sent separately before the query is read.
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Control);
        // Databases differ in where they put nulls, so the connection supplies the suffix for each
        // direction. Nulls first going up and last going down both treat null as the smallest
        // value.
        QCOMPARE(w->DSet_Edit->sql(), u"select * from "_s + l.header + u" ORDER BY WareHouseName"_s + conn().ascNullsFirst()
                                          + u", TransactorName"_s + conn().descNullsLast());
        QStringList order;
        for (int r = 0; r < w->DSet_Edit->recordCount(); ++r)
            order << w->DSet_Edit->value(r, w->DSet_Edit->fieldIndex(l.key)).toString();
        // Warehouse upwards puts the three of A库 before a. Among them the transactor downwards
        // gives y, x, null, that is c, b, d.
        QCOMPARE(order, (QStringList{c, b, d, a}));
        // The header follows the first row of the new order.
        QCOMPARE(w->cxDBTxt_DanHao->text(), u"V-3"_s);
        // The first columns of the stock-out and return lists are no sort buttons.
        QCOMPARE(g->columns().first().sortable, l.layout == 'A');
        QVERIFY(rec.isEmpty());
    }

    void listByNumber_data()
    {
        QTest::addColumn<QString>("command");
        addLedgerRows();
    }

    // The list opens by number, highest first; a voucher without a number comes last on both
    // back ends.
    void listByNumber()
    {
        QFETCH(QString, command);
        const Ledger &l = ledger(command);
        const QString a = insertVoucher(conn(), l, u"V-1"_s, QDate(2024, 5, 1), 1);
        // A null QString is stored as SQL null, which the count below confirms. An empty text
        // would sort by other rules and miss the case.
        const QString none = insertVoucher(conn(), l, QString(), QDate(2024, 5, 1), 2);
        // Inserted last, with the highest Sequence. Going by Sequence downwards the order would be
        // b, none, a, so the expected b, a, none can only come from the number.
        const QString b = insertVoucher(conn(), l, u"V-2"_s, QDate(2024, 5, 1), 3);
        QCOMPARE(conn().scalar(u"select count(*) from %1 where %2 is null"_s.arg(l.header, l.number)).toInt(), 1);
        mv::MessageRecorder rec;
        QPointer<TTaiZhang_Base_Form> w = openLedger(l);
        QVERIFY(w);
        QStringList order;
        for (int r = 0; r < w->DSet_Edit->recordCount(); ++r)
            order << w->DSet_Edit->value(r, w->DSet_Edit->fieldIndex(l.key)).toString();
        QCOMPARE(order, (QStringList{b, a, none}));
        QCOMPARE(w->cxDBTxt_DanHao->text(), u"V-2"_s);
        QVERIFY(rec.isEmpty());
    }

    void longListIsReadWhole_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("原材料入库") << u"BarBt_PeiJianRuKu"_s;
        QTest::newRow("成品出库") << u"BarBt_ChengPinChuKu"_s;
    }

    // A list longer than what the window reads first is read on as the grid asks: every voucher
    // comes in, in order, and one beyond the first rows is found by its key.
    void longListIsReadWhole()
    {
        QFETCH(QString, command);
        const Ledger &l = ledger(command);
        // Has to be larger than the portion the window reads at first, or the test would not reach
        // the later reads.
        constexpr int vouchers = 2345;
        QStringList keys;
        {
            // One transaction covers all the inserts, and it is committed inside the block, before
            // the window runs its query.
            mv::Transaction t(conn());
            // The index is padded to five digits so that sorting as text agrees with sorting by
            // value; without padding V-999 would come above V-1000. The vouchers run from V-00000
            // to V-02344.
            for (int i = 0; i < vouchers; ++i)
                keys << insertVoucher(conn(), l, u"V-%1"_s.arg(i, 5, 10, QChar(u'0')), QDate(2024, 5, 1), i + 1);
            t.commit();
        }
        mv::MessageRecorder rec;
        QPointer<TTaiZhang_Base_Form> w = openLedger(l);
        QVERIFY(w);
        QCOMPARE(w->cxDBTxt_DanHao->text(), u"V-02344"_s);
        // Rows beyond the first portion arrive while events are processed, so the count is retried
        // until it fits or the time runs out.
        QTRY_COMPARE(w->DBG_Edit->model()->rowCount(), vouchers);
        // In descending order the last row, index 2344, is the voucher inserted first.
        QCOMPARE(w->DSet_Edit->value(vouchers - 1, w->DSet_Edit->fieldIndex(l.key)).toString(), keys.first());
        QVERIFY(w->DSet_Edit->locate(l.key, keys.at(5)));
        // recNo counts from zero. Voucher 5 of 0 to 2344 stands at 2344 - 5 = 2339 in descending
        // order, which is 2345 - 6.
        QCOMPARE(w->DSet_Edit->recNo(), vouchers - 6);
        QVERIFY(rec.isEmpty());
    }

    void enterChain_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("lines");
        QTest::addColumn<QStringList>("chain");
        // Each chain starts with the editor focused on opening and ends with it again, so the step
        // from the last editor back to the first is tested too. DATE and TYPE stand for editors
        // whose object names the test asks of the window.
        const QStringList a{u"cxDBTxt_DanHao"_s, u"DATE"_s, u"DBLCB_SupplierName"_s, u"TYPE"_s, u"DBLCB_WareHouse"_s,
                            u"cxDBTxt_FaPiaoHao"_s, u"cxDBLCB_BalanceMode"_s, u"cxDBTxt_TransactorName"_s,
                            u"cxDBTxt_Remark"_s, u"cxDBTxt_DanHao"_s};
        const QStringList b{u"cxDBTxt_DanHao"_s, u"DATE"_s, u"DBLCB_CustomerName"_s, u"TYPE"_s, u"DBLCB_WareHouse"_s,
                            u"cxDBTxt_TransactorName"_s, u"cxDBTxt_Remark"_s, u"cxDBTxt_DanHao"_s};
        const QStringList c{u"cxDBTxt_DanHao"_s, u"DATE"_s, u"DBLCB_CustomerName"_s, u"cxDBTxt_LinkmanAddress"_s,
                            u"TYPE"_s, u"DBLCB_WareHouse"_s, u"cxDBTxt_Linkman"_s, u"cxDBTxt_LinkmanTel"_s,
                            u"cxDBLCB_BalanceMode"_s, u"cxDBTxt_InvoiceNumber"_s, u"cxDBTxt_TransactorName"_s,
                            u"cxDBTxt_Remark"_s, u"cxDBTxt_DanHao"_s};
        // Takes the chain by value, so the shared lists a, b and c stay whole for the ledgers that
        // follow.
        const auto without = [](QStringList chain, const QStringList &locked) {
            for (const QString &s : locked)
                chain.removeAll(s);
            return chain;
        };
        for (const Ledger &l : ledgers()) {
            const QStringList &chain = l.layout == 'A' ? a : l.layout == 'B' ? b : c;
            // Once a voucher has lines its warehouse is locked. The party is locked only where it
            // is required; an optional supplier can still be changed.
            QStringList locked{u"DBLCB_WareHouse"_s};
            if (l.partyRequired)
                locked << u"DBLCB_CustomerName"_s;
            QTest::newRow(qPrintable(l.caption)) << l.command << false << chain;
            QTest::newRow(qPrintable(l.caption + u" with lines"_s)) << l.command << true << without(chain, locked);
        }
    }

    // Enter walks the header editors, passing by those the lines lock; the focused one is yellow
    // and every editor carries its label.
    void enterChain()
    {
        QFETCH(QString, command);
        QFETCH(bool, lines);
        QFETCH(QStringList, chain);
        const Ledger &l = ledger(command);
        const QString key = insertVoucher(conn(), l, u"V-1"_s, QDate(2024, 5, 1), 1);
        // The line is stored before the window opens, so the editors must come up locked from the
        // start.
        if (lines)
            insertLine(conn(), l, key);
        mv::MessageRecorder rec;
        QPointer<TTaiZhang_Base_Form> w = openLedger(l);
        QVERIFY(w);
        QCOMPARE(w->DBLCB_WareHouse->isEnabled(), !lines);
        QCOMPARE(w->PartyCombo->isEnabled(), !lines || !l.partyRequired);
        QCOMPARE(QApplication::focusWidget(), w->cxDBTxt_DanHao);
        // The colour an editor's face is painted in: a list box that takes no typing (入库类型,
        // 结算方式) paints it in the button colour.
        const auto face = [](QWidget *e) {
            auto *box = qobject_cast<QComboBox *>(e);
            return e->palette().color(box && !box->isEditable() ? QPalette::Button : QPalette::Base);
        };
        QWidget *previous = nullptr;
        // The first name is skipped because the focus is already there; each turn presses Enter
        // and expects the next name.
        for (const QString &name : chain.mid(1)) {
            QWidget *focused = QApplication::focusWidget();
            QWidget *editor = focused;
            // The focus may sit in an inner widget of an editor, so this climbs the parents until
            // the window knows the name as a header editor. Running out of parents leaves null,
            // which the next check reports.
            while (editor && !w->headerEditor(editor->objectName()))
                editor = editor->parentWidget();
            QVERIFY(editor);
            QCOMPARE(face(editor), QColor(255, 255, 0));
            // The editor just left must have given up its yellow, so at most the current one
            // carries it.
            if (previous)
                QVERIFY(face(previous) != QColor(255, 255, 0));
            QLabel *label = w->headerLabel(editor->objectName());
            QVERIFY2(label && label->buddy() == editor, qPrintable(editor->objectName()));
            previous = editor;
            // The key goes to the widget that has the focus, which for a combo box may be its line
            // edit and not the editor found above.
            QTest::keyClick(focused, Qt::Key_Return);
            QString expected = name;
            if (expected == u"DATE"_s)
                expected = w->DateEditor->objectName();
            if (expected == u"TYPE"_s)
                expected = w->TypeCombo->objectName();
            QWidget *now = QApplication::focusWidget();
            QVERIFY(now);
            // Accepts the editor itself or a direct child of it, for editors that pass their focus
            // to an inner line edit.
            QVERIFY2(now->objectName() == expected || (now->parentWidget() && now->parentWidget()->objectName() == expected),
                     qPrintable(now->objectName() + u" for "_s + expected));
        }
        // Enter in the line grid leaves the focus there.
        w->DBG_Detail->setFocus();
        QTest::keyClick(w->DBG_Detail, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), w->DBG_Detail);
        QVERIFY(rec.isEmpty());
    }

    void partyChosen_data()
    {
        QTest::addColumn<QString>("command");
        addLedgerRows();
    }

    // The party button opens the picker on the typed name; the chosen party (and a customer's
    // contact, where it is not null) goes into the header.
    void partyChosen()
    {
        QFETCH(QString, command);
        const Ledger &l = ledger(command);
        insertLookups(conn(), l);
        // A second party next to the one from insertLookups, so the picker has to find the right
        // row. Its contact person is not given and stays null, while telephone and address are
        // filled.
        const QString chosen = NewGuidString();
        conn().exec(u"insert into %1 (%2, OwnerType, UnitNum, UnitName, LinkmanTel, UnitAddress, Sequence) "
                    u"values (:k, :o, '02', :n, '0571-1', :a, 2)"_s.arg(l.partyTable, l.partyKey),
                    {{u"k"_s, chosen}, {u"o"_s, l.ownerType}, {u"n"_s, u"西方"_s}, {u"a"_s, u"杭州"_s}});
        mv::MessageRecorder rec;
        QPointer<TTaiZhang_Base_Form> w = openLedger(l);
        QVERIFY(w);
        click(w, u"SpBt_Add"_s);
        // Null on ledgers whose header has no contact person; the checks on contact fields then
        // drop out.
        auto *linkman = child<QLineEdit>(w, u"cxDBTxt_Linkman"_s);
        if (linkman)
            mvtest::typeKeys(linkman, u"老王"_s);
        // Sets the text only, without choosing an entry, so the picker gets a name to search for.
        w->PartyCombo->setEditText(u"西方"_s);
        QString seenName;
        // The handler must be queued before the button is clicked, because the click opens the
        // dialog and the handler works inside it. It notes the name in the row the picker opened
        // on, then confirms; seenName is read after the click.
        mv::DialogRunner::push([&](QDialog *picker) {
            auto *g = picker->findChild<mv::DataGrid *>(u"DBG_Choose"_s);
            seenName = g->model()->index(g->currentIndex().row(), 0).data().toString();
            mvtest::clickButton(picker, u"RzBitB_Choose"_s);
        });
        auto *button = w->PartyButton;
        QCOMPARE(button->toolTip(), u"选择供应商"_s);
        click(w, button->objectName());
        QCOMPARE(seenName, u"西方"_s);
        QCOMPARE(w->MT_Content->asString(l.partyField), chosen);
        QCOMPARE(w->PartyCombo->currentText(), u"西方"_s);
        const QString nameField = l.partyRequired ? u"CustomerName"_s : u"SupplierName"_s;
        QCOMPARE(w->MT_Content->asString(nameField), u"西方"_s);
        if (linkman) {
            // A null in the chosen customer's row leaves the typed value alone, while the two
            // fields below are overwritten.
            QCOMPARE(linkman->text(), u"老王"_s); // the customer names no contact person
            QCOMPARE(child<QLineEdit>(w, u"cxDBTxt_LinkmanTel"_s)->text(), u"0571-1"_s);
            QCOMPARE(child<QLineEdit>(w, u"cxDBTxt_LinkmanAddress"_s)->text(), u"杭州"_s);
        }
        QCOMPARE(headerCaption(w), u"<"_s + l.caption + u"信息>新增"_s);
        QVERIFY(rec.isEmpty());
    }

    void windowParts_data()
    {
        QTest::addColumn<QString>("command");
        addLedgerRows();
    }

    // Captions, the list's columns and striping, the empty ledger, the line grid's menu, and
    // lookup lists read again when the window is activated.
    void windowParts()
    {
        QFETCH(QString, command);
        const Ledger &l = ledger(command);
        mv::MessageRecorder rec;
        QPointer<TTaiZhang_Base_Form> w = openLedger(l);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), l.caption);
        QCOMPARE(headerCaption(w), u"<"_s + l.caption + u"信息>浏览"_s);
        QCOMPARE(w->RzPageControl_Content->tabText(1), u"<"_s + l.caption + u"信息>列表"_s);
        // With no voucher in the table there is nothing to print or delete.
        QVERIFY(!child<QToolButton>(w, u"SpBt_Print"_s)->isEnabled());
        QVERIFY(!child<QToolButton>(w, u"SpBt_Delete"_s)->isEnabled());
        QVERIFY(child<QToolButton>(w, u"SpBt_Modify"_s)->isHidden());
        click(w, u"SpB_Prior"_s);
        QCOMPARE(rec.texts(), QStringList{u"已经是第一条记录！"_s});
        rec.clear();
        // Even in an empty ledger 保存 runs its checks and stops at the first, the date.
        click(w, u"SpBt_Save"_s);
        QCOMPARE(rec.lastText().contains(u"日期不能为空"_s), true);
        rec.clear();
        // popup() shows the menu and returns at once, where exec() would wait for a choice, so the
        // entries can be examined while it is open.
        w->BarPM_MDI->popup(QPoint(0, 0));
        QVERIFY(w->BarBt_Add_Edit->isEnabled());
        QVERIFY(!w->BarBt_Del_Edit->isEnabled());
        // The wording depends on which catalogue the ledger takes its items from.
        QCOMPARE(w->BarBt_Add_Edit->text(), l.itemTable == u"sal_tProductInfo"_s ? u"新增原材料"_s : u"新增成品"_s);
        w->BarPM_MDI->hide();

        // The list's titles and columns.
        const QStringList titles = l.layout == 'A'
                                       ? QStringList{u"入库单号"_s, u"入库日期"_s, u"入库类型"_s, u"供应商"_s,
                                                     u"仓库名称"_s, u"发票号"_s, u"结算方式"_s, u"经办人"_s, u"备注"_s}
                                       : QStringList{};
        // Layout A is compared title by title, up to the first blank in each. The other layouts
        // are checked only at column 3, which names the party, and at the settlement column, which
        // must be hidden.
        if (!titles.isEmpty()) {
            for (int i = 0; i < titles.size(); ++i)
                QCOMPARE(w->DBG_Edit->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString().section(u' ', 0, 0),
                         titles[i]);
        } else {
            QCOMPARE(w->DBG_Edit->model()->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(),
                     l.layout == 'B' ? u"生产部门"_s : u"客户名称"_s);
            QVERIFY(!w->DBG_Edit->columns().at(w->DBG_Edit->columnOf(u"BalanceModeName"_s)).visible);
        }

        // Rows added elsewhere show up at the next activation; the list is striped.
        const Lookups k = insertLookups(conn(), l);
        insertVoucher(conn(), l, u"V-1"_s, QDate(2024, 5, 1), 1);
        insertVoucher(conn(), l, u"V-2"_s, QDate(2024, 5, 2), 2);
        // The boxes still hold what was read on opening, before the lookups were inserted; this
        // makes the later finds proof of a reload.
        QCOMPARE(w->DBLCB_WareHouse->findText(u"一号库"_s), -1);
        // Another top-level window takes the activation and hands it back, which triggers the
        // reload. Activation is asynchronous, so each change is waited for.
        auto *other = new QWidget;
        other->show();
        other->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(other));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        delete other;
        QVERIFY(w->DBLCB_WareHouse->findText(u"一号库"_s) >= 0);
        QVERIFY(w->TypeCombo->findText(u"采购"_s) >= 0);
        QVERIFY(w->PartyCombo->findText(u"东方"_s) >= 0);
        Q_UNUSED(k);
        // The list's query is run again so that it holds both vouchers before its rows are
        // checked.
        w->DSet_Edit->close();
        w->DSet_Edit->open();
        QCOMPARE(w->DBG_Edit->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
        QCOMPARE(w->DBG_Edit->model()->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 247, 239));
        QVERIFY(child<QToolButton>(w, u"SpBt_Delete"_s)->isEnabled());
        QCOMPARE(w->DBG_Edit->model()->index(0, 1).data(Qt::DisplayRole).toString(), u"2024-05-02"_s);

        // 下条 and 上条 walk the list, with a message at each end.
        click(w, u"SpB_Next"_s);
        QCOMPARE(w->cxDBTxt_DanHao->text(), u"V-1"_s);
        // V-1 is the last voucher, and two further clicks there give one message in all, not two.
        click(w, u"SpB_Next"_s);
        click(w, u"SpB_Next"_s);
        QCOMPARE(rec.texts(), QStringList{u"已经是最后一条记录！"_s});
        QVERIFY(rec.count() == 1);
    }

    // A reload at activation that the database refuses says so once: the box's closing gives the
    // window its activation back, which must not start the same failure again and again.
    void failedActivationSaysSoOnce()
    {
        const Ledger &l = ledger(u"BarBt_ChengPinRuKu"_s);
        mv::MessageRecorder rec;
        QPointer<TTaiZhang_Base_Form> w = openLedger(l);
        QVERIFY(w);
        // Inserted after the window opened, so its warehouse list does not have 一号库 until a reload
        // succeeds; the last check depends on that.
        insertLookups(conn(), l);
        // Takes the warehouse table away from the reload. The window is already open, so the
        // activation is the first to run into it.
        conn().exec(u"alter table sal_tWareHouse rename to mv_moved"_s);
        auto *other = new QWidget;
        other->show();
        other->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(other));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Leaves time for events, so that a second box caused by the returning activation would be
        // in the count below.
        QTest::qWait(50);
        QCOMPARE(rec.count(), 1);
        QCOMPARE(rec.last().icon, QMessageBox::Critical);
        rec.clear();
        // Once the database answers again, the next activation reloads the lists.
        conn().exec(u"alter table mv_moved rename to sal_tWareHouse"_s);
        other->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(other));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        delete other;
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        QVERIFY(w->DBLCB_WareHouse->findText(u"一号库"_s) >= 0);
    }

    void saveFailureKeepsEdits_data()
    {
        QTest::addColumn<QString>("command");
        addLedgerRows();
    }

    // A header write the database refuses is reported; the edits stay and a later save stores them.
    void saveFailureKeepsEdits()
    {
        QFETCH(QString, command);
        const Ledger &l = ledger(command);
        // The voucher has to be complete, or 保存 would stop at a field check and never reach the
        // write that is to fail.
        const QString key = insertCompleteVoucher(l);
        mv::MessageRecorder rec;
        QPointer<TTaiZhang_Base_Form> w = openLedger(l);
        QVERIFY(w);
        QCOMPARE(w->DBLCB_WareHouse->currentText(), u"一号库"_s);
        auto *remark = child<QLineEdit>(w, u"cxDBTxt_Remark"_s);
        mvtest::typeKeys(remark, u"备"_s);
        // The table is moved after the window has loaded and moved back straight after the click,
        // so only the save meets the failure and the checks and the second save find the table
        // again.
        conn().exec(u"alter table %1 rename to mv_moved"_s.arg(l.header));
        click(w, u"SpBt_Save"_s);
        conn().exec(u"alter table mv_moved rename to %1"_s.arg(l.header));
        QCOMPARE(rec.texts(), QStringList{u"保存出错！"_s});
        rec.clear();
        // Still in edit state with the typed text: a second click on 保存 is all that is needed to
        // store it.
        QVERIFY(w->MT_Content->isEditing());
        QCOMPARE(remark->text(), u"备"_s);
        click(w, u"SpBt_Save"_s);
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        QCOMPARE(conn().scalar(u"select Remark from %1 where %2 = :k"_s.arg(l.header, l.key), {{u"k"_s, key}}).toString(),
                 u"备"_s);
    }

    void failureShowsWhenTheLogCannotBeWritten_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("log");
        for (const QString &command : {u"SpBt_Save"_s, u"SpBt_Delete"_s}) {
            // Root ignores file modes, so the log is made unwritable by what stands at its name.
            QTest::newRow(qPrintable(command + u": log file is a folder"_s)) << command << u"folder"_s;
            // On Linux /dev/full can be opened for writing, but each write fails as on a full
            // disk. The folder case fails earlier, when the file is opened.
            QTest::newRow(qPrintable(command + u": log on a full disk"_s)) << command << u"/dev/full"_s;
        }
    }

    // A failed save or delete tells the user so even when its line cannot reach the log (a full
    // disk): the box shows, the edits stay, nothing is stored.
    void failureShowsWhenTheLogCannotBeWritten()
    {
        QFETCH(QString, command);
        QFETCH(QString, log);
        const Ledger &l = ledger(u"BarBt_ChengPinRuKu"_s);
        const QString key = insertCompleteVoucher(l);
        // Must be the very name the program logs to today, or the obstacle would stand beside the
        // log and not in its place.
        const QString logFile =
            db->appDir() + u"/log/KorvaneLog"_s + QDate::currentDate().toString(u"yyyyMMdd"_s) + u".txt"_s;
        // In the folder case mkpath makes a directory at the log file's own path; otherwise it
        // makes only the folder that holds the log.
        QVERIFY(QDir().mkpath(log == u"folder" ? logFile : db->appDir() + u"/log"_s));
        // link() makes logFile a symbolic link to the device, so the program writes to the device
        // under its usual log name.
        if (log != u"folder")
            QVERIFY(QFile::link(log, logFile));
        mv::MessageRecorder rec;
        QPointer<TTaiZhang_Base_Form> w = openLedger(l);
        QVERIFY(w);
        auto *remark = child<QLineEdit>(w, u"cxDBTxt_Remark"_s);
        const bool save = command == u"SpBt_Save";
        if (save) {
            mvtest::typeKeys(remark, u"备"_s);
            // The header table out of reach: its write fails.
            conn().exec(u"alter table %1 rename to mv_moved"_s.arg(l.header));
            click(w, command);
            conn().exec(u"alter table mv_moved rename to %1"_s.arg(l.header));
            QCOMPARE(rec.texts(), QStringList{u"保存出错！"_s});
            QCOMPARE(rec.last().icon, QMessageBox::Critical);
        } else {
            // A line still refers to the voucher: the database refuses its delete.
            insertLine(conn(), l, key);
            rec.answer(QMessageBox::Yes);
            click(w, command);
            QCOMPARE(rec.texts(), (QStringList{rec.boxes().first().text, u"这条记录信息已被引用，不能删除！"_s}));
            QCOMPARE(rec.last().icon, QMessageBox::Warning);
        }
        // Comparing a null Remark with <> gives null, not true, and would drop the row; coalesce
        // turns it into an empty text. A count of 1 then shows both that the voucher is still
        // there and that the typed remark was not stored.
        QCOMPARE(conn().scalar(u"select count(*) from %1 where %2 = :k and coalesce(Remark, '') <> '备'"_s.arg(l.header, l.key),
                               {{u"k"_s, key}})
                     .toInt(),
                 1);
        if (save) {
            QVERIFY(w->MT_Content->isEditing());
            QCOMPARE(remark->text(), u"备"_s);
        }
        QVERIFY(!conn().inTransaction());
    }

    void headerTakesChineseInput_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("inputMethod");
        for (const Ledger &l : ledgers()) {
            // The first row uses plain digits typed as keys. The second uses full-width digits
            // delivered by an input method, which hands over finished text instead of key presses.
            QTest::newRow(qPrintable(l.caption + u" 年月日"_s)) << l.command << u"2027年1月5日"_s << false;
            QTest::newRow(qPrintable(l.caption + u" full width, input method"_s)) << l.command << u"２０２７年１月５日"_s
                                                                                   << true;
        }
    }

    // A voucher date typed as a Chinese user types it is stored as the day it names, with no
    // message while it is typed; a warehouse typed with blanks around its name is that warehouse.
    void headerTakesChineseInput()
    {
        QFETCH(QString, command);
        QFETCH(QString, typed);
        QFETCH(bool, inputMethod);
        const Ledger &l = ledger(command);
        // Does the work of insertCompleteVoucher, but keeps the lookup keys, which the stored
        // warehouse is compared with at the end.
        const Lookups k = insertLookups(conn(), l);
        const QString key = insertVoucher(conn(), l, u"V-1"_s, QDate(2024, 5, 1), 1);
        conn().exec(u"update %1 set %2 = :t, %3 = :p where %4 = :k"_s.arg(l.header, l.typeKey, l.partyField, l.key),
                    {{u"t"_s, k.type}, {u"p"_s, k.party}, {u"k"_s, key}});
        mv::MessageRecorder rec;
        QPointer<TTaiZhang_Base_Form> w = openLedger(l);
        QVERIFY(w);
        w->DateEditor->setFocus();
        if (inputMethod)
            mvtest::typeWithInputMethod(w->DateEditor, typed);
        else
            mvtest::typeKeys(w->DateEditor, typed);
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        // The editor leaves the text as it was typed; it does not rewrite it into another form.
        QCOMPARE(w->DateEditor->text(), typed);
        QLineEdit *house = w->DBLCB_WareHouse->lineEdit();
        w->DBLCB_WareHouse->setFocus();
        house->selectAll();
        mvtest::typeKeys(house, u" 一号库 "_s);
        // The blanks are still in the box here. The stored name has none, so matching the
        // warehouse and trimming its name are settled by the time of the save.
        QCOMPARE(w->DBLCB_WareHouse->currentText(), u" 一号库 "_s);
        click(w, u"SpBt_Save"_s);
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        const auto stored = [&](const QString &column) {
            return conn().scalar(u"select %1 from %2 where %3 = :k"_s.arg(column, l.header, l.key), {{u"k"_s, key}});
        };
        // The date alone is stored, at the start of its day.
        QCOMPARE(stored(l.date).toDateTime(), QDate(2027, 1, 5).startOfDay());
        QCOMPARE(stored(u"WareHouseKeyID"_s).toString(), k.wareHouse);
        QCOMPARE(stored(u"WareHouseName"_s).toString(), u"一号库"_s);
    }

    void saveAfterTheConnectionWasLost_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("whileSaving");
        for (const Ledger &l : ledgers())
            QTest::newRow(qPrintable(l.caption + u": ended before 保存"_s)) << l.command << false;
        QTest::newRow("原材料入库: ended while 保存 writes") << u"BarBt_PeiJianRuKu"_s << true;
    }

    // The server ends the program's connection (a second connection ends its backend) while a
    // ledger is open. Before 保存: the save stores the edit over a connection opened again, and
    // the log says so. While 保存 writes the header: the save is not sent again, the user is told
    // the connection was lost and the edit stays for the next 保存. The window goes on.
    void saveAfterTheConnectionWasLost()
    {
        QFETCH(QString, command);
        QFETCH(bool, whileSaving);
        // QSKIP returns from the test, so the PostgreSQL statements below do not reach another
        // back end.
        if (db->backend() != mv::Backend::PostgreSQL)
            QSKIP("a server connection is PostgreSQL's");
        const Ledger &l = ledger(command);
        const QString key = insertCompleteVoucher(l);
        // Gives the line grid one row, which must still be there once the connection has been
        // replaced.
        insertLine(conn(), l, key);
        if (whileSaving) {
            // A trigger that sleeps for a second in each update keeps the save inside the server
            // long enough for its backend to be ended in the middle. It returns new, so the update
            // itself is unchanged.
            conn().execRaw(u"create function mv_slow() returns trigger language plpgsql as "
                           "$$ begin perform pg_sleep(1); return new; end $$"_s);
            conn().execRaw(u"create trigger mv_slow before update on %1 for each row execute function mv_slow()"_s.arg(l.header));
        }
        mv::MessageRecorder rec;
        QPointer<TTaiZhang_Base_Form> w = openLedger(l);
        QVERIFY(w);
        auto *remark = child<QLineEdit>(w, u"cxDBTxt_Remark"_s);
        mvtest::typeKeys(remark, u"备"_s);

        // The backend's process number tells which server process to end, and a different number
        // at the end proves that a new connection is in use.
        const int pid = conn().scalar(u"select pg_backend_pid()"_s).toInt();
        if (whileSaving) {
            // The click does not return until the save is over, so ending the backend needs a
            // thread of its own, started beforehand. It is joined before the checks.
            std::thread ender = mvtest::endPgBackendWhileItSleeps(db->params(), pid);
            click(w, u"SpBt_Save"_s);
            ender.join();
            QCOMPARE(rec.texts(), QStringList{mv::DbError::connectionLostMessage()});
            rec.clear();
            QVERIFY(w->MT_Content->isEditing());
            QCOMPARE(remark->text(), u"备"_s);
            // Removed so that the second save is not slowed down.
            conn().execRaw(u"drop trigger mv_slow on %1"_s.arg(l.header));
        } else {
            // Here the connection ends while idle, so the save below is the first command of the
            // window to meet the loss.
            QVERIFY(mvtest::endPgBackend(db->params(), pid));
        }
        // Both cases meet here: a repeated save in one, the first save in the other, and in both
        // it must succeed without a box.
        click(w, u"SpBt_Save"_s);
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        const auto stored = [&](const QString &column) {
            return conn().scalar(u"select %1 from %2 where %3 = :k"_s.arg(column, l.header, l.key), {{u"k"_s, key}}).toString();
        };
        QCOMPARE(stored(u"Remark"_s), u"备"_s);
        QVERIFY(conn().scalar(u"select pg_backend_pid()"_s).toInt() != pid);
        QFile log(db->appDir() + u"/log/KorvaneLog"_s + QDate::currentDate().toString(u"yyyyMMdd"_s) + u".txt"_s);
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll()).contains(u"已重新连接数据库服务器"_s));

        // The window goes on: its lines, and the next edit and save.
        QCOMPARE(w->DBG_Detail->model()->rowCount(), 1);
        // Typing adds to what the field holds, so 备 becomes 备急.
        mvtest::typeKeys(remark, u"急"_s);
        click(w, u"SpBt_Save"_s);
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        QCOMPARE(stored(u"Remark"_s), u"备急"_s);
        QCOMPARE(headerCaption(w), u"<"_s + l.caption + u"信息>浏览"_s);
    }

    void failedLineEditSaysSaveFailed_data()
    {
        QTest::addColumn<QString>("button");
        // Besides 保存, the commands that leave the record or start a new one must post the pending
        // line first, so each can run into the refusal.
        QTest::newRow("保存") << u"SpBt_Save"_s;
        QTest::newRow("上条") << u"SpB_Prior"_s;
        QTest::newRow("下条") << u"SpB_Next"_s;
        QTest::newRow("新增") << u"SpBt_Add"_s;
    }

    // A line edit that these commands post and the database refuses is a failed save; the
    // edit stays.
    void failedLineEditSaysSaveFailed()
    {
        QFETCH(QString, button);
        const Ledger &l = ledger(u"BarBt_PeiJianRuKu"_s);
        // With a complete header, the line is the only thing that can fail.
        const QString key = insertCompleteVoucher(l);
        insertLine(conn(), l, key);
        mv::MessageRecorder rec;
        QPointer<TTaiZhang_Base_Form> w = openLedger(l);
        QVERIFY(w);
        mv::DataGrid *g = w->DBG_Detail;
        QCOMPARE(g->model()->rowCount(), 1);
        mvtest::typeCell(g, 0, g->columnOf(u"Remark"_s), u"改"_s);
        // Makes sure the edit is still pending; had it been posted already, moving the table would
        // come too late.
        QVERIFY(w->DSet_Detail->isEditing());
        // Only the line table is moved, so the header could still be written.
        conn().exec(u"alter table %1 rename to mv_moved"_s.arg(l.lineTable));
        click(w, button);
        conn().exec(u"alter table mv_moved rename to %1"_s.arg(l.lineTable));
        QCOMPARE(rec.texts(), QStringList{u"保存出错！"_s});
        // A refused post must also stop the command that caused it: the line is still being edited
        // and its cell keeps the text.
        QVERIFY(w->DSet_Detail->isEditing());
        QCOMPARE(mvtest::cell(g, 0, g->columnOf(u"Remark"_s)), u"改"_s);
    }

    // A finished product taken in through the catalogue gets the empty serial number for the
    // user to type, never none.
    void finishedStockInLineHasTheEmptySerial()
    {
        const Ledger &l = ledger(u"BarBt_ChengPinRuKu"_s);
        insertLookups(conn(), l);
        // The catalogue item that the picker below finds by its model, M, and ticks by its name.
        conn().exec(u"insert into %1 (%2, ProductNumber, ProductName, ProductModel, MeasureUnitName, Sequence) "
                    u"values (:k, 'N1', :n, 'M', :u, 1)"_s.arg(l.itemTable, l.itemKey),
                    {{u"k"_s, NewGuidString()}, {u"n"_s, u"播种机"_s}, {u"u"_s, u"台"_s}});
        mv::MessageRecorder rec;
        QPointer<TTaiZhang_Base_Form> w = openLedger(l);
        QVERIFY(w);
        // The line is in the database right after it is chosen, without a click on 保存, so the
        // header is filled in completely beforehand.
        click(w, u"SpBt_Add"_s);
        pick(w->TypeCombo, u"采购"_s);
        pick(w->DBLCB_WareHouse, u"一号库"_s);
        pick(w->PartyCombo, u"东方"_s);
        // Queued before the click that opens the picker; the handler searches, ticks the item and
        // confirms while that click is being handled.
        mv::DialogRunner::push([](QDialog *d) {
            mvpick::search(d, u"M"_s);
            mvpick::clickTick(d, u"播种机"_s);
            mvtest::clickButton(d, u"RzBt_Ok"_s);
        });
        click(w, u"SpBt_Add_Detail"_s);
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        QCOMPARE(conn().scalar(u"select count(*) from %1"_s.arg(l.lineTable)).toInt(), 1);
        // In SQL a null is equal to nothing, so a line without any serial would not be counted
        // here; together with the count above this rules out null.
        QCOMPARE(conn().scalar(u"select count(*) from %1 where FactoryNumber = ''"_s.arg(l.lineTable)).toInt(), 1);
    }
};

QTEST_MAIN(TestLedgers)
#include "tst_ledgers.moc"
