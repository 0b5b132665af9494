/*
 * Drives the main window from its creation to its closing: start-up with and without a usable
 * database, signing in, the question on exit, layout, menus and commands. Each test works in an
 * application folder of its own. Modal dialogs and message boxes would block a test, so their
 * answers are queued before the step that brings them up, and what was shown is compared
 * afterwards. Much of the state is program-wide, such as the shared connection, ExitAsk and the
 * command openers, so init resets it and cleanup takes things down in a fixed order.
 */
#include "MainWindowFixture.h"

#include "app/About_Frm.h"
#include "app/Base_MDI_Frm.h"
#include "app/Commands.h"
#include "app/ShowChildForm.h"
#include "app/Sys_Config_Frm.h"
#include "app/Sys_Connection.h"
#include "platform/widgets/Messages.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <chrono>
#include <future>
#include <thread>

using namespace Qt::StringLiterals;
using namespace mvframe;

namespace {

const QString ExitQuestion = u"是否确定退出Marvesta？"_s;

// The menu bar as text: "group: item, item, |, item" per menu, in order.
QStringList menuText(QMenuBar *bar)
{
    QStringList out;
    const auto groups = bar->actions();
    // Every entry of the bar has to carry a submenu, as menu() is null for a plain action.
    for (QAction *g : groups) {
        QStringList items;
        const auto actions = g->menu()->actions();
        for (QAction *a : actions)
            items << (a->isSeparator() ? u"|"_s : a->text());
        out << g->text() + u": "_s + items.join(u", "_s);
    }
    return out;
}

// A file that cannot be opened reads as empty, so a log that was not written shows up as a text
// that is not found.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole settings file with this one key. Returns void because QVERIFY leaves a
// function with a bare return.
void writeSettings(const QString &dir, const QString &databaseType)
{
    QFile f(dir + u"/ConfigParam.ini"_s);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[DataBaseConnect]\nDatabaseType=" + databaseType.toUtf8() + "\n");
}

// Queues a script for the next dialog: notes its class name, then accepts or rejects it.
void pushRecording(QStringList *seen, bool accept)
{
    // The list is written when the dialog runs, not now, so it must outlive the queued script; the
    // tests pass their member for that reason.
    mv::DialogRunner::push([seen, accept](QDialog *d) {
        *seen << QString::fromLatin1(d->metaObject()->className());
        if (accept)
            d->accept();
        else
            d->reject();
    });
}

// A child window that may hold a pending edit; closing it then asks, as the editors do.
class EditingForm : public TBase_MDI_Form {
public:
    // Set by the test in place of a real edit, and cleared by either Yes or No to the question.
    bool pending = false;

protected:
    // True lets the window close. Yes and No both clear the edit, as nothing is really saved here;
    // Cancel keeps it and returns false, which has to stop the whole program from ending.
    bool FormCloseQuery() override
    {
        if (!pending)
            return true;
        mv::MessageRequest r;
        r.text = u"数据已更改,是/否要保存？"_s;
        r.caption = u"Marvesta"_s;
        r.icon = QMessageBox::Question;
        r.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        r.defaultButton = QMessageBox::Yes;
        const QMessageBox::StandardButton answer = mv::MessageService::show(r, this);
        if (answer == QMessageBox::Cancel)
            return false;
        pending = false;
        return true;
    }
};

// A second type of child, so that a window with a pending edit and one without can be open at the
// same time.
class OtherEditingForm : public EditingForm {
};

// Filled by ShowChildForm. The test clears both before it opens windows, so a pointer from an
// earlier row is not taken for an open window.
EditingForm *editingForm = nullptr;
OtherEditingForm *otherEditingForm = nullptr;

} // namespace

// The main window on its own: start-up, layout and commands.
class TestMainWindow : public QObject {
    Q_OBJECT
private:
    // Declared before the window, so that even without cleanup the window is destroyed first and
    // the folder with its database after it.
    std::unique_ptr<mvtest::TestAppFolder> folder;
    std::unique_ptr<TMain_Form> main;
    // Class names of the dialogs shown through pushRecording, in the order they appeared.
    QStringList dialogs;

    // The database has to be in the folder before the window is built, because the constructor
    // opens the connection. The login timer is stopped at the end, so no login dialog comes up
    // while a test handles events; tests that need one start the timer again or call its handler.
    void makeDefault()
    {
        folder = std::make_unique<mvtest::TestAppFolder>();
        folder->installDefaultDatabase();
        main = std::make_unique<TMain_Form>();
        QVERIFY(main->ConnectMain.isOpen());
        main->resize(1100, 850);
        main->show();
        main->Timer_Login->stop();
    }
    // The answers for the login dialog are queued first, since the timer's handler shows it and
    // returns only when it is closed. ExitAsk tells that the sign-in succeeded, and from then on
    // leaving the program asks first.
    void signInAdmin()
    {
        pushSignIn(u"admin"_s, {QString()});
        main->Timer_LoginTimer();
        QVERIFY(ExitAsk);
    }

private Q_SLOTS:
    void init()
    {
        resetProgramState();
        dialogs.clear();
    }
    void cleanup()
    {
        // The order matters: the window goes first, then objects waiting for deferred deletion,
        // then the shared connection, and only then the folder that holds the database file.
        // Scripts that no dialog used are dropped last, so they cannot answer a dialog of the next
        // test.
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mv::ConnectMain().close();
        folder.reset();
        mv::DialogRunner::clear();
    }

    void startsOnTheDefaultDatabaseWithoutWizard()
    {
        makeDefault();
        QVERIFY(!ApplicationTerminated());
        QCOMPARE(main->windowTitle(), u"Marvesta"_s);
        QCOMPARE(main->minimumSize(), QSize(900, 750));
        QCOMPARE(mv::ConnectMain().backend(), mv::Backend::SQLite);
        QVERIFY(!ExitAsk);
        QCOMPARE(main->NextFieldValueWhere(u"UserID"_s, u"Sys_Users"_s, QString()), 2); // the seed account is 1
    }

    void wizardWhenThereIsNoConnection_data()
    {
        QTest::addColumn<QString>("settings"); // empty: no settings file, and no database file
        QTest::addColumn<bool>("confirm");
        QTest::newRow("no database file, cancelled") << QString() << false;
        QTest::newRow("blank type, cancelled") << u"  "_s << false;
        QTest::newRow("blank type, confirmed") << u"  "_s << true;
        QTest::newRow("unknown type, cancelled") << u"7"_s << false;
    }
    void wizardWhenThereIsNoConnection()
    {
        QFETCH(QString, settings);
        QFETCH(bool, confirm);
        folder = std::make_unique<mvtest::TestAppFolder>();
        // A type of two blanks is not an empty string, so those rows do get a database and a
        // settings file, and only the type in it is unusable.
        if (!settings.isEmpty()) {
            folder->installDefaultDatabase();
            writeSettings(folder->path(), settings);
        }
        // Queued before the window is built, because the constructor itself shows the wizard.
        pushRecording(&dialogs, confirm);
        main = std::make_unique<TMain_Form>();
        QCOMPARE(dialogs, QStringList{u"TSys_Config_Form"_s});
        // Only cancelling ends the program. Confirming keeps it alive, yet the connection stays
        // closed either way, as the script accepts the dialog without filling in anything.
        QCOMPARE(ApplicationTerminated(), !confirm);
        QVERIFY(!mv::ConnectMain().isOpen());
    }

    // A database of another program opens as well as ours does: it is not taken for this
    // system's database, the wizard is offered as for a damaged file, and the log says why.
    void foreignDatabaseLeadsToTheWizard_data()
    {
        QTest::addColumn<QString>("backend");
        QTest::newRow("sqlite") << u"sqlite"_s;
        QTest::newRow("postgresql") << u"postgresql"_s;
    }
    void foreignDatabaseLeadsToTheWizard()
    {
        QFETCH(QString, backend);
        folder = std::make_unique<mvtest::TestAppFolder>();
        const QStringList foreign{u"create table notes (id integer primary key, body text)"_s,
                                  u"insert into notes (id, body) values (1, 'kept')"_s};
        QString pgDatabase;
        // Runs on every way out, including the early return of a failed check. It looks at the
        // name only then, so nothing is dropped if no server database was named.
        const auto dropPg = qScopeGuard([&] {
            if (!pgDatabase.isEmpty())
                mvtest::dropPgDatabase(pgDatabase);
        });
        const QString file = folder->path() + u"/Data/Korvane.db"_s;
        if (backend == u"sqlite") {
            // The folder has to exist, as SQLite creates a missing file but not a missing
            // directory.
            QVERIFY(QDir().mkpath(folder->path() + u"/Data"_s));
            {
                // The inner block ends the life of the handle and its queries before
                // removeDatabase, which Qt requires for a connection to be released properly.
                QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"foreign"_s);
                db.setDatabaseName(file);
                QVERIFY(db.open());
                for (const QString &s : foreign)
                    QVERIFY(QSqlQuery(db).exec(s));
                db.close();
            }
            QSqlDatabase::removeDatabase(u"foreign"_s);
        } else {
            // A developer's machine may lack the server, so the row is skipped there; in CI the
            // same lack is a failure, so the row cannot drop out unnoticed.
            if (!mvtest::pgAvailable()) {
                if (mvtest::ciMode())
                    QFAIL("PostgreSQL test server not reachable (CI=true)");
                QSKIP("PostgreSQL test server not available");
            }
            // A random part keeps runs that share a server apart. The name has 11 + 12 = 23
            // characters, well below PostgreSQL's limit of 63, and only lower-case letters, digits
            // and underscores, so it needs no quotes.
            pgDatabase = u"mv_foreign_"_s + QUuid::createUuid().toString(QUuid::Id128).left(12);
            mv::Connection admin;
            // The new database cannot be connected to before it exists, so it is created from the
            // server's postgres database and filled over a second connection.
            admin.open(mvtest::pgParams(u"postgres"_s));
            admin.execRaw(u"CREATE DATABASE "_s + pgDatabase);
            admin.close();
            mv::Connection maker;
            maker.open(mvtest::pgParams(pgDatabase));
            for (const QString &s : foreign)
                maker.execRaw(s);
            maker.close();
            const mv::ConnectionParams p = mvtest::pgParams(pgDatabase);
            // Points the program at the new database, with host and port joined by a colon. The
            // SQLite row needs no settings, as its file already lies where the program looks for
            // it.
            QVERIFY(WriteConfig(p.host + u':' + QString::number(p.port), pgDatabase, p.user, p.password));
        }
        // Taken before the window is built, since opening the database is what might change the
        // file.
        const QByteArray before = backend == u"sqlite" ? readAll(file) : QByteArray();
        pushRecording(&dialogs, false);
        main = std::make_unique<TMain_Form>();
        QCOMPARE(dialogs, QStringList{u"TSys_Config_Form"_s});
        QVERIFY(ApplicationTerminated());
        QVERIFY(!mv::ConnectMain().isOpen());
        // This log carries the day in its file name, so it is looked up under today's date.
        const QString log = QString::fromUtf8(readAll(folder->path() + u"/log/KorvaneLog"_s
                                                      + QDate::currentDate().toString(u"yyyyMMdd"_s) + u".txt"_s));
        QVERIFY2(log.contains(u"不是本系统的数据库"_s) && log.contains(u"Sys_Users"_s), qPrintable(log));
        QVERIFY2(!log.contains(u"库存余额"_s), qPrintable(log));
        if (backend == u"sqlite")
            QCOMPARE(readAll(file), before); // the other program's file is left as it was
    }

    void errorDuringCreationIsLoggedAndOffersTheWizardOnce_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("wizard cancelled") << false;
        QTest::newRow("wizard confirmed") << true;
    }
    void errorDuringCreationIsLoggedAndOffersTheWizardOnce()
    {
        QFETCH(bool, confirm);
        folder = std::make_unique<mvtest::TestAppFolder>(); // no database: the wizard is offered
        // The first wizard fails after it has been closed.
        mv::DialogRunner::push([this](QDialog *d) {
            dialogs << QString::fromLatin1(d->metaObject()->className());
            d->reject();
            throw std::runtime_error("wizard failed");
        });
        // Answers the second wizard, which the program offers after the first one failed. Scripts
        // are used in the order they were queued.
        pushRecording(&dialogs, confirm);
        // Has to be in place before the window is built, because the error box appears inside the
        // constructor.
        mv::MessageRecorder boxes;
        main = std::make_unique<TMain_Form>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Exactly two: the one that failed and one more.
        QCOMPARE(dialogs, (QStringList{u"TSys_Config_Form"_s, u"TSys_Config_Form"_s}));
        QCOMPARE(boxes.texts(), QStringList{u"连接数据库出错！"_s});
        QCOMPARE(boxes.last().icon, QMessageBox::Critical);
        QFile log(folder->path() + u"/log/KorvaneLog"_s + QDate::currentDate().toString(u"yyyyMMdd"_s) + u".txt"_s);
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll()).contains(u"wizard failed"_s));
        // The answer to the second wizard decides. In the confirmed row the first was rejected
        // before it threw, and still the program is not ended.
        QCOMPARE(ApplicationTerminated(), !confirm);
        QVERIFY(!mv::ConnectMain().isOpen());
        QVERIFY(!ExitAsk);
    }

    void cancelledStartUpNeverAsks()
    {
        makeDefault();
        mv::MessageRecorder boxes;
        pushRecording(&dialogs, false);
        // makeDefault stopped this timer; here the login dialog has to come up by itself, as it
        // does for a user.
        main->Timer_Login->start();
        // Handles events while it waits, which lets the timer fire and the rejected login close
        // the window.
        QTRY_VERIFY(!main->isVisible());
        QCOMPARE(dialogs, QStringList{u"TLogin_Form"_s});
        // Nobody has signed in, so the window closes without the question on exit.
        QVERIFY(boxes.isEmpty());
    }

    void exitQuestion_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        // The answer of this row is not meant to be used: if the question came up after all, No
        // would keep the window open and the row would fail.
        QTest::newRow("not signed in") << false << int(QMessageBox::No) << true;
        QTest::newRow("answered no") << true << int(QMessageBox::No) << false;
        QTest::newRow("answered yes") << true << int(QMessageBox::Yes) << true;
    }
    void exitQuestion()
    {
        QFETCH(bool, signedIn);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        makeDefault();
        if (signedIn)
            signInAdmin();
        mv::MessageRecorder boxes;
        boxes.answer(QMessageBox::StandardButton(answer));
        main->command(u"BarBt_Exit"_s)->trigger();
        QCOMPARE(main->isVisible(), !closes);
        // Without a sign-in no box was recorded, so the checks on the last one below do not apply.
        if (!signedIn) {
            QVERIFY(boxes.isEmpty());
            return;
        }
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, ExitQuestion);
        QCOMPARE(boxes.last().buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(boxes.last().defaultButton, QMessageBox::No);
    }

    void endingAsksChildrenWithPendingEdits_data()
    {
        // The answers are stored as int because the table needs a type that QTest can hold; they
        // are turned back into buttons when queued.
        QTest::addColumn<QList<int>>("answers"); // exit question, then each child question
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<bool>("closes");
        const QString exit = ExitQuestion;
        const QString pending = u"数据已更改,是/否要保存？"_s;
        QTest::newRow("exit refused: no child is asked") << QList<int>{QMessageBox::No} << QStringList{exit} << false;
        QTest::newRow("saved") << QList<int>{QMessageBox::Yes, QMessageBox::Yes} << QStringList{exit, pending} << true;
        QTest::newRow("thrown away") << QList<int>{QMessageBox::Yes, QMessageBox::No} << QStringList{exit, pending}
                                     << true;
        QTest::newRow("cancelled: the program keeps running")
            << QList<int>{QMessageBox::Yes, QMessageBox::Cancel} << QStringList{exit, pending} << false;
    }
    void endingAsksChildrenWithPendingEdits()
    {
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, asked);
        QFETCH(bool, closes);
        makeDefault();
        signInAdmin();
        editingForm = nullptr;
        otherEditingForm = nullptr;
        QVERIFY(ShowChildForm(otherEditingForm)); // no pending edit: not asked
        QVERIFY(ShowChildForm(editingForm));
        editingForm->pending = true;
        mv::MessageRecorder boxes;
        // Used up in the order the boxes appear. For Yes, Cancel the first answers the question on
        // exit; the second makes FormCloseQuery return false, so the window stays open.
        for (int a : answers)
            boxes.answer(QMessageBox::StandardButton(a));
        main->command(u"BarBt_Exit"_s)->trigger();
        QCOMPARE(boxes.texts(), asked);
        QCOMPARE(main->isVisible(), !closes);
        // Refused or not, the child windows are still there until the program ends.
        QCOMPARE(main->MdiArea->subWindowList().size(), 2);
        // Still pending whenever the program goes on, whether the exit itself was refused or the
        // child cancelled; cleared by Yes as well as by No.
        QCOMPARE(editingForm->pending, !closes);
    }

    void splitterLimits_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("taken");
        // The limits 150 and 200 are themselves allowed; one pixel beyond either is refused.
        QTest::newRow("149") << 149 << false;
        QTest::newRow("150") << 150 << true;
        QTest::newRow("175") << 175 << true;
        QTest::newRow("200") << 200 << true;
        QTest::newRow("201") << 201 << false;
    }
    void splitterLimits()
    {
        QFETCH(int, width);
        QFETCH(bool, taken);
        makeDefault();
        const int before = main->mxOutlookBar_Main->width();
        QCOMPARE(before, 180);
        // dragTo tells whether the width was taken. A refused one is not moved to the nearest
        // limit: after 149 the bar is still 180 wide.
        QCOMPARE(main->cxSplitter_Tools->dragTo(width), taken);
        QCOMPARE(main->mxOutlookBar_Main->width(), taken ? width : before);
    }

    void titleLabelIsCentred()
    {
        makeDefault();
        QCOMPARE(main->LabSoftName->text(), u"Marvesta"_s);
        QCOMPARE(main->LabSoftName->size(), QSize(600, 80));
        main->Image_BackGround->resize(804, 728);
        main->PlaceTitleLabel();
        // By the formula below, x is (804 - 600) / 2 + 180 = 282 and y is (728 - 80) / 2 - 100 =
        // 224.
        QCOMPARE(main->LabSoftName->mapTo(main->centralWidget(), QPoint(0, 0)), QPoint(282, 224));
        // Resizing the window keeps the title in place over the picture.
        main->resize(1300, 900);
        // The layout follows the new window size only as events are handled, so the picture's size
        // is awaited before the expected place is worked out from it.
        QTRY_COMPARE(main->Image_BackGround->size(), main->MdiArea->viewport()->size());
        const QSize picture = main->Image_BackGround->size();
        QCOMPARE(main->LabSoftName->mapTo(main->centralWidget(), QPoint(0, 0)),
                 QPoint((picture.width() - 600) / 2 + 180, (picture.height() - 80) / 2 - 100));
    }

    void statusBarAndNavigation()
    {
        makeDefault();
        QCOMPARE(main->dxStatusBar_Main->panelCount(), 3);
        QCOMPARE(main->dxStatusBar_Main->panelText(0), u"操作员："_s);
        QCOMPARE(main->dxStatusBar_Main->panelText(1), u"提示信息："_s);
        QCOMPARE(main->dxStatusBar_Main->panel(0)->width(), 130);
        QCOMPARE(main->dxStatusBar_Main->panel(1)->width(), 450);
        QCOMPARE(main->dxStatusBar_Main->panel(2)->width(), 150);
        QVERIFY(main->dxStatusBar_Main->panel(2)->alignment() & Qt::AlignRight);
        // The panels stand side by side from the bar's left edge.
        const auto left = [this](int panel) {
            return main->dxStatusBar_Main->panel(panel)->mapTo(main->dxStatusBar_Main, QPoint(0, 0)).x();
        };
        QVERIFY2(left(0) <= 4, qPrintable(QString::number(left(0))));
        // No gap is allowed between panels: with the first at 2, the others have to start at 132
        // and 582.
        QCOMPARE(left(1), left(0) + 130);
        QCOMPARE(left(2), left(1) + 450);
        mv::OutlookBar *bar = main->mxOutlookBar_Main;
        QStringList headers;
        // Writes each header and its buttons in the form that menuText uses for menus, so that
        // order and texts are compared in one go.
        for (int h = 0; h < bar->headerCount(); ++h) {
            QStringList buttons;
            for (int i = 0; i < bar->buttonCount(h); ++i)
                buttons << bar->button(h, i)->text();
            headers << bar->headerButton(h)->text() + u": "_s + buttons.join(u", "_s);
        }
        QCOMPARE(headers, (QStringList{
                              u"原材料管理: 原材料信息, 原材料入库, 原材料出库, 原材料退库, 原材料库存"_s,
                              u"成品管理: 成品信息, 成品入库, 成品出库, 成品退库, 成品库存"_s,
                              u"鉴定证书管理: 鉴定证书管理, 证书鉴定提醒"_s,
                              u"标准管理: 标准管理, 标准备案提醒"_s,
                              u"文件管理: 文件管理"_s,
                              u"购机补贴管理: 购机用户信息, 购机用户查询"_s,
                          }));
        // Signed in with every right, every header is shown opened with all its buttons.
        signInAdmin();
        for (int h = 0; h < bar->headerCount(); ++h) {
            QVERIFY(bar->headerButton(h)->isVisible());
            QVERIFY(bar->isHeaderOpen(h));
            for (int i = 0; i < bar->buttonCount(h); ++i)
                QVERIFY2(bar->button(h, i)->isVisible(), qPrintable(bar->button(h, i)->text()));
        }
    }

    void waitForAnotherWriterShows_data()
    {
        QTest::addColumn<int>("holdMs");
        QTest::addColumn<bool>("lineShown");
        // The two times lie well to either side of one second, so a slow machine does not turn one
        // case into the other.
        QTest::newRow("a short wait: the cursor only") << 300 << false;
        QTest::newRow("past a second: the status line too") << 1600 << true;
    }

    // A statement that waits for another program's write lock shows the wait cursor at once and,
    // past a second, a line in the status bar; both go once it has run.
    void waitForAnotherWriterShows()
    {
        QFETCH(int, holdMs);
        QFETCH(bool, lineShown);
        makeDefault();
        // What the user sees at the moment of a wait event; it is gone once the statement has run,
        // so it has to be noted from within the hook.
        struct Seen {
            mv::DbWait wait;
            bool waitCursor;
            QString hint;
        };
        QList<Seen> seen;
        // Setting a hook hands back the one before it, so this empty one only serves to get hold
        // of the program's own.
        const mv::DbWaitHook shown = mv::setDbWaitHook({});
        mv::setDbWaitHook([&](mv::DbWait w) {
            // The program's hook runs first, so that the cursor and the status line are read after
            // it has changed them.
            shown(w);
            const QCursor *cursor = QGuiApplication::overrideCursor();
            seen.append({w, cursor && cursor->shape() == Qt::WaitCursor, main->dxStatusBar_Main->panelText(1)});
        });
        // The hook above refers to local variables, so it must not stay installed after the test,
        // even when a check fails.
        const auto restore = qScopeGuard([&] { mv::setDbWaitHook(shown); });
        std::promise<void> locked;
        // The other writer opens its own connection inside its thread, because a Qt database
        // connection may be used only by the thread that created it. The parameters are copied
        // before the thread starts.
        std::thread other([params = main->ConnectMain.params(), holdMs, &locked] {
            mv::Connection writer;
            writer.open(params);
            mv::Transaction t(writer);
            // Tells the test that the transaction has begun. Without this the update could run
            // first and not have to wait at all.
            locked.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            t.commit();
        });
        locked.get_future().wait();
        // Sets a column to itself, which needs the write lock but leaves the data as it was.
        main->ConnectMain.exec(u"update Sys_Users set UserZhangHao = UserZhangHao"_s);
        // Joined before any check, since a failed one returns at once and destroying a running
        // std::thread ends the whole process.
        other.join();

        QList<mv::DbWait> order;
        for (const Seen &s : std::as_const(seen))
            order << s.wait;
        QCOMPARE(order, lineShown ? (QList<mv::DbWait>{mv::DbWait::Started, mv::DbWait::Long, mv::DbWait::Ended})
                                  : (QList<mv::DbWait>{mv::DbWait::Started, mv::DbWait::Ended}));
        QVERIFY(seen.first().waitCursor);
        QCOMPARE(seen.first().hint, u"提示信息："_s);
        // The middle entry is the long wait only in this case; after a short wait the second entry
        // is already the end.
        if (lineShown) {
            QVERIFY(seen[1].waitCursor);
            QCOMPARE(seen[1].hint, DatabaseWaitText);
        }
        QVERIFY(!seen.last().waitCursor);
        QCOMPARE(seen.last().hint, u"提示信息："_s);
        // The cursor has to be taken off again completely, or the window would keep the wait
        // cursor.
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void menus()
    {
        makeDefault();
        QCOMPARE(menuText(main->BarManager_Main),
                 (QStringList{
                     u"登录: 重新登录, 更改密码, |, 退出系统"_s,
                     u"基础信息: 入库类型, 出库类型, 退库类型, |, 仓库, 结算方式, 颜色, 计量单位, |, 供应商, 生产厂商, 客户信息, 生产部门"_s,
                     u"原材料管理: 原材料信息, |, 原材料入库, 原材料出库, 原材料退库, |, 原材料库存"_s,
                     u"成品管理: 成品信息, |, 成品入库, 成品出库, 成品退库, |, 成品库存"_s,
                     u"鉴定证书管理: 鉴定证书管理, 证书鉴定提醒"_s,
                     u"标准管理: 标准管理, 标准备案提醒"_s,
                     u"文件管理: 文件管理"_s,
                     u"购机补贴管理: 购机用户信息, 购机用户查询"_s,
                     u"系统管理: 用户管理, |, 备份数据, 还原数据"_s,
                     u"关于: 版本信息"_s,
                 }));
        // 配置参数 is a command of the window that no menu shows.
        QAction *config = main->command(u"BarBt_ConfigParam"_s);
        QVERIFY(config);
        QCOMPARE(config->text(), u"配置参数"_s);
        // Commands and menus are also found by object name, and that has to give the same object
        // as the window's own accessors.
        QCOMPARE(main->findChild<QAction *>(u"BarBt_WareHouse"_s), main->command(u"BarBt_WareHouse"_s));
        QCOMPARE(main->findChild<QMenu *>(u"Bar_JiChu"_s), main->menuGroup(u"Bar_JiChu"_s));
    }

    void commandsRunTheirOpeners()
    {
        makeDefault();
        int warehouse = 0;
        int ledger = 0;
        // The openers count calls in local variables, so they are registered for this test only
        // and emptied again at its end.
        RegisterCommandOpener(u"BarBt_WareHouse"_s, [&] { ++warehouse; });
        RegisterCommandOpener(u"BarBt_PeiJianRuKu"_s, [&] { ++ledger; });
        main->runCommand(u"BarBt_WareHouse"_s); // not signed in: the command is disabled
        QCOMPARE(warehouse, 0);
        signInAdmin();
        main->command(u"BarBt_WareHouse"_s)->trigger();
        QCOMPARE(warehouse, 1);
        // The button in the navigation bar has to run the same opener as the menu command of the
        // matching name.
        QTest::mouseClick(main->mxOutlookBar_Main->findChild<QToolButton *>(u"mxBt_PeiJianRuKu"_s), Qt::LeftButton);
        QCOMPARE(ledger, 1);
        // A command whose window is not in the program does nothing.
        main->command(u"BarBt_FileManage"_s)->trigger();
        // The openers are not part of the window, so destroying it would not remove them; left in
        // place they would refer to counters that no longer exist.
        RegisterCommandOpener(u"BarBt_WareHouse"_s, {});
        RegisterCommandOpener(u"BarBt_PeiJianRuKu"_s, {});
    }

    void frameCommandsOpenTheirDialogs_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("版本信息") << u"BarBt_about"_s << u"Tfrm_about"_s;
        QTest::newRow("配置参数") << u"BarBt_ConfigParam"_s << u"TSys_Config_Form"_s;
    }
    void frameCommandsOpenTheirDialogs()
    {
        QFETCH(QString, command);
        QFETCH(QString, dialog);
        makeDefault();
        signInAdmin();
        // Queued before the command runs, because the command shows its dialog and comes back only
        // when that is closed.
        pushRecording(&dialogs, false);
        main->command(command)->trigger();
        QCOMPARE(dialogs, QStringList{dialog});
        QVERIFY(main->isVisible());
    }
};

// Unlike the application tests, these run under the QApplication that QTEST_MAIN creates, not
// under the program's own application class.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
