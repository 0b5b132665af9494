/*
 * Drives the two expiry reminders, for certificates and for standards, through a main window on a
 * database that is opened afresh for each data row. kindOf turns a book name into the table infix,
 * command and texts of one reminder; tests keep it in k, which listed also reads. Settings and
 * records that the check after signing in should find must be written before signIn, since that
 * call runs the checks. Check windows and registers are then looked up through global pointers,
 * and cleanup deletes the open forms before the main window and the database.
 */
#include "app/MainWindowFixture.h"

#include "RegisterRows.h"
#include "app/DM_Frm.h"
#include "documents/DocumentWindows.h"
#include "documents/Sys_BiaoZhunWakenCheck_Frm.h"
#include "documents/Sys_WakenConfig_Frm.h"
#include "documents/Sys_ZhengShuWakenCheck_Frm.h"
#include "documents/TaiZhang_BiaoZhunManage_Frm.h"
#include "documents/TaiZhang_ZhengShuManage_Frm.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/ErrorReport.h"
#include "platform/widgets/Messages.h"
#include "support/FailureLog.h"
#include "support/FileOpener.h"
#include "support/UserInput.h"
#include "support/WindowFixture.h"
#include "support/XlsxReader.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using namespace mvframe;

namespace {

// One of the two reminders as its user meets it.
struct Kind {
    // Goes into table names (D_…Info, S_…WakenConfig, J_…Type) and column names (…ID, …BianHao),
    // and is also the tag by which checkWindow and registerWindow choose their pointer.
    QString kind; // table infix
    QString command;
    QString caption;
    // Follows 未来 and the period in the first tab's text: with 30 days the certificates tab reads
    // 未来30天内到期证书.
    QString dueSuffix;
    QString expiredCaption;
    QList<int> rights; // menu group, register, check window
    // In the order of the grid's columns; the worksheet test expects the same order in columns A
    // to G, so a moved column changes both expectations.
    QStringList titles;
};

// Any name other than certificates gives the standards reminder; there is no failing result.
Kind kindOf(const QString &name)
{
    if (name == u"certificates")
        return {u"ZhengShu"_s,
                u"BarBt_ZhengShuWakenCheck"_s,
                u"证书鉴定提醒"_s,
                u"天内到期证书"_s,
                u"过期证书"_s,
                {4, 401, 402},
                {u"型号名称"_s, u"证书/报告编号"_s, u"发证单位"_s, u"有效日期"_s, u"发证日期"_s, u"换证日期"_s, u"备注"_s}};
    return {u"BiaoZhun"_s,
            u"BarBt_BiaoZhunWakenCheck"_s,
            u"标准备案提醒"_s,
            u"天内到期标准"_s,
            u"过期标准"_s,
            {5, 501, 502},
            {u"标准名称"_s, u"标准号"_s, u"备案号"_s, u"备案单位"_s, u"有效日期"_s, u"备案日期"_s, u"备注"_s}};
}

// Built before main runs, which is possible because kindOf needs no application object.
const Kind Certificates = kindOf(u"certificates"_s);
const Kind Standards = kindOf(u"standards"_s);
// For the clerk accounts the tests create; admin signs in with the empty default of signIn.
const QString Password = u"pw"_s;
const QColor DueColour(255, 255, 128);
const QColor ExpiredColour(255, 128, 128);

// Reads the global pointer at the moment of the call and gives null while the window is not open,
// so ask again after any step that may open it. The casts are needed because the two arms of the
// conditional have different pointer types.
TSys_WakenCheck_Form *checkWindow(const Kind &k)
{
    return k.kind == u"ZhengShu" ? static_cast<TSys_WakenCheck_Form *>(Sys_ZhengShuWakenCheck_Form)
                                 : static_cast<TSys_WakenCheck_Form *>(Sys_BiaoZhunWakenCheck_Form);
}

// Null until the register is opened. A double click on another record builds the register again,
// so a pointer kept from before that step must not be used after it.
TTaiZhang_Register_Form *registerWindow(const Kind &k)
{
    return k.kind == u"ZhengShu" ? static_cast<TTaiZhang_Register_Form *>(TaiZhang_ZhengShuManage_Form)
                                 : static_cast<TTaiZhang_Register_Form *>(TaiZhang_BiaoZhunManage_Form);
}

} // namespace

// The expiry reminders as their user meets them: the checks after signing in, the two tabs of
// a check window, its settings dialog, the way into the register and the worksheet.
class TestReminders : public QObject {
    Q_OBJECT

    std::unique_ptr<mvtest::TestDb> db;
    // Declared after db, so it is destroyed before it, in the same order that cleanup follows by
    // hand.
    std::unique_ptr<TMain_Form> main;
    // Must be assigned before listed is called, which takes its field name from here. The test
    // object lives through all rows, so a value from an earlier row stays until it is replaced.
    Kind k;
    mvtest::SheetExports exports;
    // Bound to a member of exports, which therefore has to be declared first.
    mvtest::FileOpener &opener = exports.opener;

    // Usable only between init and cleanup, while db holds a database.
    mv::Connection &conn() { return db->connection(); }

    // A record of the kind expiring `days` from today (none when `days` is null).
    void addRecord(const Kind &kind, int id, const QString &number, const QVariant &days)
    {
        // The record goes into category 1, which init creates; a test that needs another category
        // calls insertRecord itself.
        regtest::insertRecord(conn(), kind.kind, id, 1, number, u"名"_s + number);
        // Both %1 take the same infix. A null `days` stores a null expiry, -1 stores yesterday.
        // The issue date carries a time of day so that a test can tell a column shown with its
        // time from the expiry column, shown without one.
        conn().exec(u"update D_%1Info set YouXiaoRiQi = :d, FaZhengRiQi = :f where %1ID = :i"_s.arg(kind.kind),
                    {{u"d"_s, days.isNull() ? QVariant() : QVariant(QDate::currentDate().addDays(days.toInt()))},
                     {u"f"_s, QDateTime(QDate(2020, 5, 6), QTime(9, 30))},
                     {u"i"_s, id}});
    }

    // The period of the kind's setting row; null: no setting row.
    void setWakeDays(const Kind &kind, const QVariant &days)
    {
        // The update changes an existing row and adds none, so after a null has deleted the row a
        // later call with a number has no effect.
        const QString table = u"S_"_s + kind.kind + u"WakenConfig"_s;
        if (days.isNull())
            conn().exec(u"delete from "_s + table);
        else
            conn().exec(u"update %1 set WakeDays = :w"_s.arg(table), {{u"w"_s, days}});
    }

    // Reads the table directly, so it shows what was really saved and not what a window displays.
    QVariant storedWakeDays(const Kind &kind)
    {
        return conn().scalar(u"select WakeDays from S_%1WakenConfig"_s.arg(kind.kind));
    }

    // The answers are queued before the timer handler is called, because the sign-in dialog runs
    // inside that call. The handler is called directly, so no test waits for the timer. A failed
    // QCOMPARE in a helper leaves only the helper; the calling test goes on.
    void signIn(const QString &account, const QString &password = {})
    {
        pushSignIn(account, {password});
        main->Timer_LoginTimer();
        QCOMPARE(CurrentOperator.ZhangHao, account);
    }

    // Walks the data set and not the grid, in record order, so comparing the result also checks
    // the sorting by expiry. For certificates the field is ZhengShuBianHao.
    QStringList listed(TSys_WakenCheck_Form *w) const
    {
        QStringList out;
        const int f = w->ADOQ_Waken->fieldIndex(k.kind + u"BianHao"_s);
        for (int r = 0; r < w->ADOQ_Waken->recordCount(); ++r)
            out << w->ADOQ_Waken->value(r, f).toString();
        return out;
    }

    // Clicks the middle of the tab's rectangle instead of setting the index, so the change takes
    // the same way as a user's click.
    static void clickTab(TSys_WakenCheck_Form *w, int tab)
    {
        QTest::mouseClick(w->RzTab_Waken, Qt::LeftButton, {}, w->RzTab_Waken->tabRect(tab).center());
        QCOMPARE(w->RzTab_Waken->currentIndex(), tab);
    }

    // Asks column 0 only. A row without a background gives an invalid colour, which equals neither
    // expected one.
    static QColor rowColour(TSys_WakenCheck_Form *w, int row)
    {
        return w->DBG_Waken->model()->index(row, 0).data(Qt::BackgroundRole).value<QColor>();
    }

    // 提醒配置 with the dialog run by `script`.
    void configure(TSys_WakenCheck_Form *w, const std::function<void(TSys_WakenConfig_Form *)> &script)
    {
        // Queued before the click, because the dialog opens and is worked while the click is being
        // handled.
        mv::DialogRunner::push([script](QDialog *d) {
            auto *f = qobject_cast<TSys_WakenConfig_Form *>(d);
            QVERIFY(f);
            QCOMPARE(f->windowTitle(), u"提醒配置"_s);
            script(f);
        });
        mvtest::clickEnabledButton(w, u"RzBitBtn_Config"_s);
        // Nothing left in the queue proves that the dialog did open and took the script; otherwise
        // the checks inside it would have been skipped unnoticed.
        QCOMPARE(mv::DialogRunner::pending(), 0);
    }

    // Replaces the whole text: everything is selected and deleted first, so an empty `text` leaves
    // the field cleared. The focus check also proves that the dialog puts the cursor in the period
    // field by itself.
    static void typePeriod(TSys_WakenConfig_Form *f, const QString &text)
    {
        QCOMPARE(f->focusWidget(), static_cast<QWidget *>(f->cxDBTxt_WakeDays));
        f->cxDBTxt_WakeDays->selectAll();
        QTest::keyClick(f->cxDBTxt_WakeDays, Qt::Key_Delete);
        mvtest::typeKeys(f->cxDBTxt_WakeDays, text);
    }

    static void doubleClickRow(mv::DataGrid *g, int row)
    {
        // visualRect answers in viewport coordinates, so the clicks go to the viewport and not to
        // the grid. The single click comes first, as it does with a real mouse.
        const QRect r = g->visualRect(g->model()->index(row, 0));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
    }

private Q_SLOTS:
    // Rows added here are QtTest's global data: each test, with each of its own rows, is repeated
    // for every one of them.
    void initTestCase_data() { mvtest::addBackendRows(); }

    void initTestCase()
    {
        RegisterDocumentWindows();
    }

    void init()
    {
        // State held in globals outlives a test row, so it is reset before the new database and
        // main window exist.
        resetProgramState();
        // exports lives as long as the test object; addresses left from an earlier row would break
        // the count of exactly one opened file.
        opener.urls.clear();
        MV_OPEN_TEST_DB(db);
        main = makeMainWindow(*db);
        QVERIFY(main->ConnectMain.isOpen());
        if (!DM_Form)
            DM_Form = new TDM_Form();
        // Category 1 at the root of both trees, the one addRecord files its records under.
        regtest::insertCategory(conn(), u"J_ZhengShuType"_s, 1, 0, u"甲"_s);
        regtest::insertCategory(conn(), u"J_BiaoZhunType"_s, 1, 0, u"甲"_s);
    }

    void cleanup()
    {
        // The forms go first, while the main window and the connection they were working with
        // still exist.
        for (TBase_Form *f : TBase_Form::openForms())
            delete f;
        main.reset();
        // Objects released with deleteLater are destroyed only when this event is delivered.
        // Sending it here lets them go while the database is still open.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db.reset();
        // A test that stopped early may leave a script behind, which would otherwise answer the
        // next test's first dialog.
        mv::DialogRunner::clear();
    }

    // Called from the _data slots of the tests that run once per reminder. Being a slot whose name
    // ends in _data, it is not run as a test itself.
    void kinds_data()
    {
        QTest::addColumn<QString>("book");
        QTest::newRow("certificates") << u"certificates"_s;
        QTest::newRow("standards") << u"standards"_s;
    }

    // After signing in: which check windows open, by the records due, the periods, the user's
    // rights and a check that fails.
    void checksAfterSignIn_data()
    {
        QTest::addColumn<QList<int>>("grants"); // empty: admin
        QTest::addColumn<QVariant>("certificateDays"); // null: no setting row
        QTest::addColumn<QList<int>>("certificatesDue"); // expiry dates, days from today
        QTest::addColumn<QList<int>>("standardsDue");
        QTest::addColumn<bool>("certificateCheckFails");
        QTest::addColumn<bool>("certificateWindow");
        QTest::addColumn<bool>("standardWindow");
        QTest::addColumn<int>("certificatePeriod");

        const QList<int> none;
        const QList<int> allRights{4, 401, 402, 5, 501, 502};
        // Just outside on both sides: 31 days is one past the period, and a record that expired
        // yesterday does not open the window while the period is above 0.
        QTest::newRow("nothing due") << none << QVariant(30) << QList<int>{31, -1} << QList<int>{45} << false << false
                                     << false << 30;
        // Both ends of the period count: a record expiring today and one expiring on day 30 each
        // open their window.
        QTest::newRow("both due") << none << QVariant(30) << QList<int>{0} << QList<int>{30} << false << true << true
                                  << 30;
        QTest::newRow("no setting row: 30 days") << none << QVariant() << QList<int>{30} << none << false << true
                                                 << false << 30;
        // With a period of 0 not even a record expiring today counts; the next row shows that one
        // expired yesterday does.
        QTest::newRow("period 0: expired only") << none << QVariant(0) << QList<int>{0, 3} << none << false << false
                                                << false << 0;
        QTest::newRow("period 0, one expired") << none << QVariant(0) << QList<int>{-1} << none << false << true
                                               << false << 0;
        QTest::newRow("no certificate rights") << QList<int>{5, 501, 502} << QVariant(30) << QList<int>{0}
                                               << QList<int>{0} << false << false << true << 30;
        // Lacks only 502, so the standards register is allowed but its check is not, and the
        // window stays closed although a record is due.
        QTest::newRow("no standard check right") << QList<int>{4, 401, 402, 5, 501} << QVariant(30) << QList<int>{0}
                                                 << QList<int>{0} << false << true << false << 30;
        QTest::newRow("all rights") << allRights << QVariant(30) << QList<int>{0} << QList<int>{0} << false << true
                                    << true << 30;
        // The standards window is still expected: a failing certificate check must not stop the
        // one after it.
        QTest::newRow("certificate check fails") << none << QVariant(30) << QList<int>{0} << QList<int>{0} << true
                                                 << false << true << 30;
    }
    void checksAfterSignIn()
    {
        QFETCH(QList<int>, grants);
        QFETCH(QVariant, certificateDays);
        QFETCH(QList<int>, certificatesDue);
        QFETCH(QList<int>, standardsDue);
        QFETCH(bool, certificateCheckFails);
        QFETCH(bool, certificateWindow);
        QFETCH(bool, standardWindow);
        QFETCH(int, certificatePeriod);
        setWakeDays(Certificates, certificateDays);
        // Counts on across both tables, so one record of each kind gives the numbers Z1 and B2.
        int id = 0;
        for (int days : std::as_const(certificatesDue)) {
            ++id;
            addRecord(Certificates, id, u"Z"_s + QString::number(id), days);
        }
        for (int days : std::as_const(standardsDue)) {
            ++id;
            addRecord(Standards, id, u"B"_s + QString::number(id), days);
        }
        // Has to follow setWakeDays, which writes to this table. Without it the certificate check
        // cannot read its period and fails.
        if (certificateCheckFails)
            conn().exec(u"drop table S_ZhengShuWakenConfig"_s);
        QString account = u"admin"_s;
        // An empty list keeps admin with an empty password; otherwise a second user is created
        // with exactly these rights.
        if (!grants.isEmpty()) {
            account = u"clerk"_s;
            addUser(conn(), 2, account, Password, 0, false, grants);
        }
        // Both recorders start after the setup, so they hold only what signing in causes.
        mvtest::FailureLog log;
        mv::MessageRecorder rec;

        signIn(account, grants.isEmpty() ? QString() : Password);
        QCOMPARE(Sys_ZhengShuWakenCheck_Form != nullptr, certificateWindow);
        QCOMPARE(Sys_BiaoZhunWakenCheck_Form != nullptr, standardWindow);
        if (certificateCheckFails) {
            QCOMPARE(rec.texts(), QStringList{mv::OperationFailedText});
            QCOMPARE(log.lines().size(), 1);
        } else {
            QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
            if (!grants.isEmpty() && !grants.contains(402))
                return; // a check without the right reads nothing
            // The period is expected in the global even when nothing was due and no window opened,
            // because the check had to read it to decide.
            QCOMPARE(ZhengShuWakeDays, certificatePeriod);
        }
        // The query used by the checks must be closed again, also after a failed one.
        QVERIFY(!main->ADOQ_WakenInfo->isActive());
        if (certificateWindow)
            QCOMPARE(Sys_ZhengShuWakenCheck_Form->windowTitle(), Certificates.caption);
    }

    // The first tab lists what falls due from today to the end of the period, the second what
    // expired before today; each in its colour, counted in the footer, dates without a time.
    void tabsListDueAndExpired_data() { kinds_data(); }
    void tabsListDueAndExpired()
    {
        QFETCH(QString, book);
        k = kindOf(book);
        // Covers each boundary at 30 days: 31 is out, 30 and 0 are due, -1 is expired, and a
        // record without an expiry belongs to neither tab. The ids run against the expiry order,
        // so a list sorted by id would fail.
        addRecord(k, 1, u"LATE"_s, 31);
        addRecord(k, 2, u"LAST"_s, 30);
        addRecord(k, 3, u"TODAY"_s, 0);
        addRecord(k, 4, u"YESTERDAY"_s, -1);
        addRecord(k, 5, u"NONE"_s, QVariant());
        addRecord(k, 6, u"OLD"_s, -400);
        mv::MessageRecorder rec;
        signIn(u"admin"_s);
        TSys_WakenCheck_Form *w = checkWindow(k);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), k.caption);
        QCOMPARE(w->RzTab_Waken->currentIndex(), 0);
        QCOMPARE(w->RzTab_Waken->tabText(0), u"未来30"_s + k.dueSuffix);
        QCOMPARE(w->RzTab_Waken->tabText(1), k.expiredCaption);
        QStringList titles;
        for (int c = 0; c < w->DBG_Waken->model()->columnCount(); ++c)
            titles << w->DBG_Waken->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(titles, k.titles);

        QCOMPARE(listed(w), (QStringList{u"TODAY"_s, u"LAST"_s}));
        // The two date columns differ: the expiry shows the day alone, the issue date keeps its
        // time.
        const int validity = w->DBG_Waken->columnOf(u"YouXiaoRiQi"_s);
        const int issued = w->DBG_Waken->columnOf(u"FaZhengRiQi"_s);
        QCOMPARE(mvtest::cell(w->DBG_Waken, 0, validity), QDate::currentDate().toString(u"yyyy-MM-dd"_s));
        QCOMPARE(mvtest::cell(w->DBG_Waken, 0, issued), u"2020-05-06 09:30:00"_s);
        QCOMPARE(w->DBG_Waken->footerText(0), u"合 计"_s);
        QCOMPARE(w->DBG_Waken->footerText(1), u"2 条记录"_s);
        QCOMPARE(rowColour(w, 1), DueColour);

        clickTab(w, 1);
        QCOMPARE(listed(w), (QStringList{u"OLD"_s, u"YESTERDAY"_s}));
        QCOMPARE(w->DBG_Waken->footerText(1), u"2 条记录"_s);
        QCOMPARE(rowColour(w, 0), ExpiredColour);
        // The expired tab is listed with the period global at 0; going back to the first tab below
        // must bring back 30.
        QCOMPARE(k.kind == u"ZhengShu" ? ZhengShuWakeDays : BiaoZhunWakeDays, 0);

        // Another record expires meanwhile; 重新检索 finds it.
        addRecord(k, 7, u"NEW"_s, -2);
        mvtest::clickEnabledButton(w, u"btnSearch"_s);
        // NEW expired two days ago and so belongs between OLD (400 days) and YESTERDAY (1 day),
        // although it was inserted last.
        QCOMPARE(listed(w), (QStringList{u"OLD"_s, u"NEW"_s, u"YESTERDAY"_s}));
        QCOMPARE(w->DBG_Waken->footerText(1), u"3 条记录"_s);

        clickTab(w, 0);
        QCOMPARE(listed(w), (QStringList{u"TODAY"_s, u"LAST"_s}));
        QCOMPARE(w->DBG_Waken->footerText(1), u"2 条记录"_s);
        QCOMPARE(k.kind == u"ZhengShu" ? ZhengShuWakeDays : BiaoZhunWakeDays, 30);
        QCOMPARE(w->DBG_Waken->palette().color(QPalette::Active, QPalette::Highlight), QColor(0, 128, 128));
        QVERIFY(rec.isEmpty());
    }

    // A period of 0 lists the expired records on the first tab too, and says 0.
    void periodZero_data() { kinds_data(); }
    void periodZero()
    {
        QFETCH(QString, book);
        k = kindOf(book);
        setWakeDays(k, 0);
        addRecord(k, 1, u"TODAY"_s, 0);
        addRecord(k, 2, u"YESTERDAY"_s, -1);
        signIn(u"admin"_s);
        TSys_WakenCheck_Form *w = checkWindow(k);
        QVERIFY(w);
        QCOMPARE(w->RzTab_Waken->tabText(0), u"未来0"_s + k.dueSuffix);
        QCOMPARE(listed(w), QStringList{u"YESTERDAY"_s});
        QCOMPARE(w->DBG_Waken->footerText(1), u"1 条记录"_s);
    }

    // The menu opens the window when nothing is due, once.
    void menuOpensTheWindowOnce_data() { kinds_data(); }
    void menuOpensTheWindowOnce()
    {
        QFETCH(QString, book);
        k = kindOf(book);
        setWakeDays(k, QVariant());
        signIn(u"admin"_s);
        // Without records the sign-in opens nothing, so the window found below can only come from
        // the command.
        QVERIFY(!checkWindow(k));
        main->runCommand(k.command);
        TSys_WakenCheck_Form *w = checkWindow(k);
        QVERIFY(w);
        QCOMPARE(w->RzTab_Waken->tabText(0), u"未来30"_s + k.dueSuffix);
        QCOMPARE(w->DBG_Waken->footerText(1), u"0 条记录"_s);
        main->runCommand(k.command);
        QCOMPARE(checkWindow(k), w);
        // The global pointer names one window at most; counting the open forms would reveal a
        // second one it does not point to.
        int open = 0;
        for (TBase_Form *f : TBase_Form::openForms())
            open += qobject_cast<TSys_WakenCheck_Form *>(f) ? 1 : 0;
        QCOMPARE(open, 1);
    }

    // Double click opens the register on the record's category and the record itself; with the
    // register open on another record it is built again in one frame of the main window, on the
    // same record it only comes forward.
    void doubleClickOpensTheRecord_data() { kinds_data(); }
    void doubleClickOpensTheRecord()
    {
        QFETCH(QString, book);
        k = kindOf(book);
        // A child of category 1. Record B goes here, so the register has to select a nested node
        // and not just the first one.
        regtest::insertCategory(conn(), u"J_"_s + k.kind + u"Type"_s, 2, 1, u"甲一"_s);
        addRecord(k, 1, u"A"_s, 1);
        // Inserted without addRecord, which files under category 1 only; the expiry is then set by
        // hand to two days ahead, after A's one.
        regtest::insertRecord(conn(), k.kind, 2, 2, u"B"_s, u"名B"_s);
        conn().exec(u"update D_%1Info set YouXiaoRiQi = :d where %1ID = 2"_s.arg(k.kind),
                    {{u"d"_s, QDate::currentDate().addDays(2)}});
        signIn(u"admin"_s);
        TSys_WakenCheck_Form *w = checkWindow(k);
        QCOMPARE(listed(w), (QStringList{u"A"_s, u"B"_s}));
        doubleClickRow(w->DBG_Waken, 1);
        TTaiZhang_Register_Form *reg = registerWindow(k);
        QVERIFY(reg);
        QCOMPARE(reg->Pack.RecordID, 2);
        QCOMPARE(reg->RzTv_Catalog->currentItem()->text(0), u"甲一"_s);
        QCOMPARE(reg->DSet_Info->asInt(k.kind + u"ID"_s), 2);
        const QString caption = reg->windowTitle();

        // Sorted, so that a changed window order does not count as a difference. A frame left
        // without its content by the rebuilding would show up as (empty).
        const auto frames = [&] {
            QStringList out;
            for (QMdiSubWindow *frame : main->MdiArea->subWindowList())
                out << (frame->widget() ? frame->widget()->windowTitle() : u"(empty)"_s);
            out.sort();
            return out;
        };
        const QStringList before = frames();
        QCOMPARE(before.count(caption), 1);
        w->bringForward();
        doubleClickRow(w->DBG_Waken, 0);
        // Fetched again, because the register was rebuilt for record 1 and the earlier pointer may
        // no longer be valid.
        reg = registerWindow(k);
        QVERIFY(reg);
        QCOMPARE(reg->Pack.RecordID, 1);
        QCOMPARE(reg->DSet_Info->asInt(k.kind + u"ID"_s), 1);
        QCOMPARE(frames(), before);
        QCOMPARE(main->MdiArea->activeSubWindow(), reg->mdiFrame());
        QVERIFY(reg->mdiFrame()->isVisible());

        w->bringForward();
        doubleClickRow(w->DBG_Waken, 0);
        // The same pointer as before proves that the register was not built again for a record it
        // already shows.
        QCOMPARE(registerWindow(k), reg);
        QCOMPARE(frames(), before);
    }

    // An expiry typed in full width, as an input method in that mode gives it, in 新增证书信息 is
    // stored as the day it names and listed by the reminder.
    void fullWidthExpiryIsReminded_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("inputMethod");
        QTest::newRow("digits by key") << u"yyyyMMdd"_s << false;
        QTest::newRow("年月日 committed") << u"yyyy年M月d日"_s << true;
    }
    void fullWidthExpiryIsReminded()
    {
        QFETCH(QString, form);
        QFETCH(bool, inputMethod);
        k = Certificates;
        // Gives the dialog's model list its entry; the script below looks for it as M1机, the model
        // followed by the name.
        conn().exec(u"insert into sal_tChengPinInfo (ChengPinInfoKeyID, ProductNumber, ProductName, ProductModel, Sequence) "
                    u"values ('CP1', 'M1', '机', 'M1', 1)"_s);
        const QDate expiry = QDate::currentDate().addDays(10);
        QString typed = expiry.toString(form);
        // Moves ASCII digits to their full-width forms in place and leaves 年, 月 and 日 alone: for 7
        // the offset from 0 is 7, giving 0xFF17.
        for (QChar &c : typed) {
            if (c.unicode() >= u'0' && c.unicode() <= u'9')
                c = QChar(char16_t(c.unicode() - u'0' + 0xFF10));
        }
        mv::MessageRecorder rec;
        signIn(u"admin"_s);
        main->runCommand(u"BarBt_ZhengShuManage"_s);
        TTaiZhang_Register_Form *reg = registerWindow(k);
        QVERIFY(reg);
        const QList<QTreeWidgetItem *> category = reg->RzTv_Catalog->findItems(u"甲"_s, Qt::MatchRecursive);
        QCOMPARE(category.size(), 1);
        reg->RzTv_Catalog->setCurrentItem(category.first());
        // The references captured here stay valid, because the click on SpB_Add below runs the
        // script before this function returns.
        mv::DialogRunner::push([&](QDialog *d) {
            QCOMPARE(d->windowTitle(), u"新增证书信息"_s);
            auto *model = d->findChild<QComboBox *>(u"DBLCB_ChengPinInfo"_s);
            QVERIFY(model);
            model->setFocus();
            // Steps down as a user would until the model is shown. The bound allows one press more
            // than there are entries, so the loop ends even if the text never appears.
            for (int i = 0; i < model->count() + 1 && model->currentText() != u"M1机"_s; ++i)
                QTest::keyClick(model, Qt::Key_Down);
            auto *number = d->findChild<QLineEdit *>(u"cxDBTxt_ZhengShuBianHao"_s);
            number->setFocus();
            mvtest::typeKeys(number, u"FW-1"_s);
            auto *date = d->findChild<QWidget *>(u"DBDate_YouXiaoRiQi"_s);
            date->setFocus();
            if (inputMethod)
                mvtest::typeWithInputMethod(date, typed);
            else
                mvtest::typeKeys(date, typed);
            // Saving leaves this dialog open, so it is closed with the second button; that no
            // message is recorded shows that closing after a save asks nothing.
            mvtest::clickEnabledButton(d, u"RzBt_Ok"_s);
            mvtest::clickEnabledButton(d, u"RzBt_Cancel"_s);
        });
        mvtest::clickEnabledButton(reg, u"SpB_Add"_s);
        QCOMPARE(mv::DialogRunner::pending(), 0);
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        // The stored value must be the very start of the day, whichever way the date was typed.
        QCOMPARE(conn().scalar(u"select YouXiaoRiQi from D_ZhengShuInfo where ZhengShuBianHao = 'FW-1'"_s).toDateTime(),
                 expiry.startOfDay());
        // The check at sign-in ran before this record existed, so the window is opened by command.
        main->runCommand(k.command);
        TSys_WakenCheck_Form *w = checkWindow(k);
        QVERIFY(w);
        QCOMPARE(listed(w), QStringList{u"FW-1"_s});
    }

    // Signed in again as a user without the rights, the open window neither opens the register
    // nor its settings.
    void rightsFollowTheSignedInUser_data() { kinds_data(); }
    void rightsFollowTheSignedInUser()
    {
        QFETCH(QString, book);
        k = kindOf(book);
        addRecord(k, 1, u"A"_s, 1);
        addUser(conn(), 2, u"clerk"_s, Password, 0, false, {});
        signIn(u"admin"_s);
        TSys_WakenCheck_Form *w = checkWindow(k);
        QVERIFY(w);
        // Changes the user while the window stays open, through the login command and not through
        // the timer that signIn uses.
        pushSignIn(u"clerk"_s, {Password});
        main->runCommand(u"BarBt_Login"_s);
        QCOMPARE(CurrentOperator.ZhangHao, u"clerk"_s);
        QCOMPARE(checkWindow(k), w);

        doubleClickRow(w->DBG_Waken, 0);
        QVERIFY(!registerWindow(k));
        bool shown = false;
        // This script should never run. Since it then stays in the queue, it is cleared at the
        // end.
        mv::DialogRunner::push([&](QDialog *) { shown = true; });
        mvtest::clickEnabledButton(w, u"RzBitBtn_Config"_s);
        QVERIFY(!shown);
        mv::DialogRunner::clear();
    }

    // 提醒配置: whole numbers only, 保存 stores them and the window lists by the new period; a
    // change closed without saving is asked about; an empty period is refused.
    void settingsDialog_data() { kinds_data(); }
    void settingsDialog()
    {
        QFETCH(QString, book);
        k = kindOf(book);
        addRecord(k, 1, u"SOON"_s, 10);
        addRecord(k, 2, u"LATER"_s, 20);
        addRecord(k, 3, u"PAST"_s, -3);
        mv::MessageRecorder rec;
        signIn(u"admin"_s);
        TSys_WakenCheck_Form *w = checkWindow(k);
        QVERIFY(w);
        // Starts on the expired tab, so the index 0 checked after saving shows that the window
        // goes back to the first tab.
        clickTab(w, 1);

        configure(w, [](TSys_WakenConfig_Form *f) {
            QCOMPARE(f->cxDBTxt_WakeDays->text(), u"30"_s);
            QCOMPARE(f->RzLab_WakeDays->buddy(), static_cast<QWidget *>(f->cxDBTxt_WakeDays));
            // The point and the letter are rejected one by one while the digits stay, which makes
            // 15 out of 1.5x.
            typePeriod(f, u"1.5x"_s);
            QCOMPARE(f->cxDBTxt_WakeDays->text(), u"15"_s);
            mvtest::clickEnabledButton(f, u"RzBt_Ok"_s);
            QVERIFY(!f->isVisible());
        });
        QCOMPARE(storedWakeDays(k).toInt(), 15);
        QCOMPARE(w->RzTab_Waken->currentIndex(), 0);
        QCOMPARE(w->RzTab_Waken->tabText(0), u"未来15"_s + k.dueSuffix);
        // With 15 days the record 10 days ahead is listed and the one 20 days ahead is not.
        QCOMPARE(listed(w), QStringList{u"SOON"_s});
        QVERIFY(rec.isEmpty());

        // Changed and cancelled: No drops the change, Yes stores it.
        for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
            // The answer is set beforehand, as the question comes up during the click on cancel.
            // No must come first: it leaves 15 in the table, and only then does Yes turn it into
            // 25.
            rec.answer(answer);
            configure(w, [](TSys_WakenConfig_Form *f) {
                typePeriod(f, u"25"_s);
                mvtest::clickEnabledButton(f, u"RzBt_Cancel"_s);
                QVERIFY(!f->isVisible());
            });
            QCOMPARE(rec.texts(), QStringList{u"数据已更改，是否保存？"_s});
            rec.clear();
            QCOMPARE(storedWakeDays(k).toInt(), answer == QMessageBox::Yes ? 25 : 15);
        }
        QCOMPARE(listed(w), (QStringList{u"SOON"_s, u"LATER"_s}));

        // Unchanged: closed without a question.
        configure(w, [](TSys_WakenConfig_Form *f) { mvtest::clickEnabledButton(f, u"RzBt_Cancel"_s); });
        QVERIFY(rec.isEmpty());

        // A cleared period is refused and the dialog stays.
        configure(w, [&rec](TSys_WakenConfig_Form *f) {
            // After the refusal the same script enters a valid period and saves, so no dialog is
            // left open when it ends.
            typePeriod(f, QString());
            mvtest::clickEnabledButton(f, u"RzBt_Ok"_s);
            QCOMPARE(rec.texts(), QStringList{u"提醒周期不能为空，请输入提醒周期！"_s});
            QVERIFY(f->isVisible());
            typePeriod(f, u"20"_s);
            mvtest::clickEnabledButton(f, u"RzBt_Ok"_s);
            QVERIFY(!f->isVisible());
        });
        QCOMPARE(storedWakeDays(k).toInt(), 20);

        // Without a setting row the period typed becomes the first row.
        setWakeDays(k, QVariant());
        configure(w, [](TSys_WakenConfig_Form *f) {
            QCOMPARE(f->cxDBTxt_WakeDays->text(), QString());
            typePeriod(f, u"20"_s);
            mvtest::clickEnabledButton(f, u"RzBt_Ok"_s);
        });
        // One row with ID 1 shows that saving inserted a row, since an update alone would have
        // left the empty table empty.
        QCOMPARE(conn().scalar(u"select count(*) from S_%1WakenConfig"_s.arg(k.kind)).toInt(), 1);
        QCOMPARE(conn().scalar(u"select ID from S_%1WakenConfig"_s.arg(k.kind)).toInt(), 1);
        QCOMPARE(storedWakeDays(k).toInt(), 20);
        QCOMPARE(w->RzTab_Waken->tabText(0), u"未来20"_s + k.dueSuffix);
    }

    // 导出Excel: the tab's caption, the titles, the rows as text in a border from A3 to G, the
    // operator line; or the message when no worksheet can be made.
    void exportWorksheet_data()
    {
        QTest::addColumn<QString>("book");
        QTest::addColumn<QStringList>("due"); // numbers of records due, in expiry order
        QTest::addColumn<bool>("writable");
        // Three rows for each reminder. The number 0012 is there for its leading zeros, which a
        // numeric cell would lose.
        for (const QString &book : {u"certificates"_s, u"standards"_s}) {
            QTest::addRow("%s empty", qPrintable(book)) << book << QStringList() << true;
            QTest::addRow("%s two", qPrintable(book)) << book << QStringList{u"0012"_s, u"N-2"_s} << true;
            QTest::addRow("%s unwritable", qPrintable(book)) << book << QStringList{u"0012"_s} << false;
        }
    }
    void exportWorksheet()
    {
        QFETCH(QString, book);
        QFETCH(QStringList, due);
        QFETCH(bool, writable);
        k = kindOf(book);
        // Record i expires i + 1 days ahead, so the order of `due` is also the order of the list.
        for (int i = 0; i < due.size(); ++i)
            addRecord(k, i + 1, due.at(i), i + 1);
        signIn(u"admin"_s);
        // In the empty case signing in opens no window, so the command makes sure there is one.
        main->runCommand(k.command);
        TSys_WakenCheck_Form *w = checkWindow(k);
        QVERIFY(w);
        mv::MessageRecorder rec;
        // An ordinary file used as the temporary folder: nothing can be created below it, so
        // writing the worksheet fails.
        QFile blocker(exports.folder() + u"/not-a-folder"_s);
        if (!writable) {
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.close();
            qputenv("TMPDIR", QFile::encodeName(blocker.fileName()));
        }
        mvtest::clickEnabledButton(w, u"RzBitBtn_Excel"_s);
        // Restored straight after the click and before any check that could return early, so later
        // rows get a usable folder again.
        qputenv("TMPDIR", QFile::encodeName(exports.folder()));
        if (!writable) {
            QCOMPARE(rec.count(), 1);
            QCOMPARE(rec.last().text, u"无法输出数据到Excel，可能是系统中未安装Excel。"_s);
            QCOMPARE(rec.last().caption, u"输出错误"_s);
            QCOMPARE(rec.last().icon, QMessageBox::Critical);
            QVERIFY(opener.urls.isEmpty());
            return;
        }
        QVERIFY(rec.isEmpty());
        QCOMPARE(opener.urls.size(), 1);

        mvtest::XlsxBook sheet;
        QString error;
        QVERIFY2(sheet.open(opener.urls.first().toLocalFile(), &error), qPrintable(error));
        QCOMPARE(sheet.cell(u"C1"_s).text, u"未来30"_s + k.dueSuffix);
        QCOMPARE(sheet.cell(u"C1"_s).fontSize, 18.0);
        const int n = int(due.size());
        // Goes one column and one row beyond the table to see that the border stops there. With
        // two records, rows 3 to 5 in columns A to G are framed, while row 6 and column H are not.
        for (int c = 1; c <= 8; ++c) {
            QCOMPARE(sheet.cell(mvtest::XlsxBook::ref(3, c)).text, c <= 7 ? k.titles.at(c - 1) : QString());
            for (int r = 3; r <= n + 4; ++r)
                QCOMPARE(sheet.cell(mvtest::XlsxBook::ref(r, c)).framed, r <= n + 3 && c <= 7);
        }
        const int numberColumn = 2;
        // Grid columns count from 0 and worksheet columns from 1. By the titles, the expiry is
        // column D for certificates and E for standards.
        const int validityColumn = w->DBG_Waken->columnOf(u"YouXiaoRiQi"_s) + 1;
        for (int r = 0; r < n; ++r) {
            const mvtest::XlsxCell number = sheet.cell(mvtest::XlsxBook::ref(4 + r, numberColumn));
            QCOMPARE(number.kind, mvtest::XlsxCell::Kind::Text);
            QCOMPARE(number.text, due.at(r));
            QCOMPARE(number.fontName, u"宋体"_s);
            QCOMPARE(number.fontSize, 10.0);
            QCOMPARE(sheet.cell(mvtest::XlsxBook::ref(4 + r, validityColumn)).text,
                     QDate::currentDate().addDays(r + 1).toString(u"yyyy-MM-dd"_s));
        }
        // The row between the table and the operator line may be missing or merely empty; both are
        // accepted.
        QVERIFY(!sheet.has(mvtest::XlsxBook::ref(n + 4, 1)) || sheet.cell(mvtest::XlsxBook::ref(n + 4, 1)).text.isEmpty());
        QCOMPARE(sheet.cell(mvtest::XlsxBook::ref(n + 5, 1)).text, u"制单员：admin"_s);
        // Month and day carry no leading zeros here, unlike the dates in the table rows.
        QCOMPARE(sheet.cell(mvtest::XlsxBook::ref(n + 5, 4)).text,
                 u"打印日期："_s + QDate::currentDate().toString(u"yyyy-M-d"_s));
        // Nothing may follow the operator line: row 5 for an empty list, row 7 for two records.
        QCOMPARE(sheet.lastRow(), n + 5);
    }
};

// Supplies main with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestReminders)
#include "tst_reminders.moc"
