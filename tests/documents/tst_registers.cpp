#include "support/TestSupport.h"

#include "RegisterRows.h"
#include "app/Commands.h"
#include "app/DM_Frm.h"
#include "app/Sys_Functions.h"
#include "documents/DocumentWindows.h"
#include "documents/TaiZhang_BiaoZhunManage_Frm.h"
#include "documents/TaiZhang_ZhengShuManage_Frm.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/DataEditors.h"
#include "platform/widgets/DialogRunner.h"
#include "platform/widgets/Messages.h"
#include "support/UserInput.h"
#include "support/WindowFixture.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <future>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// One of the two registers as its user meets it.
struct Kind {
    // Also the prefix of the register's columns: ZhengShu gives the table D_ZhengShuInfo and the
    // column ZhengShuBianHao.
    QString kind;        // table infix
    QString command;
    QString caption;
    QString nameEditor;  // the first editor of the record dialogs
    QString numberEditor;
    // The question asked when a modified record is saved. Yes adds a history row, No changes the
    // newest one.
    QString renewal;
    // Only the start of the question; the record's number and the closing words follow it.
    QString deleteQuestion;
};

// Any name other than "certificates" yields the standards register, so a misspelt data row would
// quietly test standards twice.
Kind kindOf(const QString &name)
{
    if (name == u"certificates")
        return {u"ZhengShu"_s, u"BarBt_ZhengShuManage"_s, u"鉴定证书管理"_s, u"DBLCB_ChengPinInfo"_s,
                u"cxDBTxt_ZhengShuBianHao"_s, u"是新鉴定回来的证书吗？"_s, u"确定要删除证书/报告编号为: "_s};
    return {u"BiaoZhun"_s, u"BarBt_BiaoZhunManage"_s, u"标准管理"_s, u"cxDBTxt_Name"_s, u"cxDBTxt_BiaoZhunBianHao"_s,
            u"是新备案回来的标准吗？"_s, u"确定要删除标准号为: "_s};
}

// Opens the desktop's program for files: records the paths instead.
class ShellCatcher : public QObject {
    Q_OBJECT
public:
    // Local paths in the order they were opened; init empties the list so that a test can count
    // its own openings.
    QStringList opened;
public Q_SLOTS:
    void open(const QUrl &url) { opened << url.toLocalFile(); }
};

} // namespace

// The two registers used as a user does: opened by command or for a record, records added and
// changed through their dialogs, deleted with their history and files, and files attached.
class TestRegisters : public QObject {
    Q_OBJECT

    std::unique_ptr<mvtest::TestDb> db;
    // Holds the register of the current data row. It keeps its value between tests, so a test that
    // uses a helper before assigning it would work on the previous row's register.
    Kind k;
    // Registered with QDesktopServices as a plain pointer for the whole run, which is why it is a
    // member and the handler is unset in cleanupTestCase.
    ShellCatcher shell;

    mv::Connection &conn() { return db->connection(); }

    // The two global pointers have different types, so both are cast to the common base to give
    // the conditional expression one type. The pointer is read afresh on each call because a
    // register can be built again while a test runs.
    TTaiZhang_Register_Form *reg() const
    {
        return k.kind == u"ZhengShu" ? static_cast<TTaiZhang_Register_Form *>(TaiZhang_ZhengShuManage_Form)
                                     : static_cast<TTaiZhang_Register_Form *>(TaiZhang_BiaoZhunManage_Form);
    }

    TTaiZhang_Register_Form *openFromMenu()
    {
        CommandOpener opener = FindCommandOpener(k.command);
        if (!opener)
            return nullptr;
        opener();
        // The user works in the window that came forward.
        TTaiZhang_Register_Form *w = reg();
        if (w && !mvtest::activate(w))
            return nullptr;
        return w;
    }

    // Opens the register on one record within its category, as other windows would; the pair is
    // passed as record first, category second.
    TTaiZhang_Register_Form *openFor(int record, int catalog)
    {
        if (k.kind == u"ZhengShu")
            ShowZhengShuManage(TParaPack{record, catalog});
        else
            ShowBiaoZhunManage(TParaPack{record, catalog});
        return reg();
    }

    // Collects one column over all rows in the dataset's own order, so comparing the result also
    // checks the sorting.
    static QStringList listed(mv::DataSet *ds, const QString &field)
    {
        QStringList out;
        for (int r = 0; r < ds->recordCount(); ++r)
            out << ds->value(r, ds->fieldIndex(field)).toString();
        return out;
    }

    // The model serves as product number too. A certificate's list shows model and name joined, so
    // model M1 with name 机 is chosen as "M1机". The returned key is what a record stores to refer
    // to the product.
    QString product(const QString &model, const QString &name)
    {
        const QString key = NewGuidString();
        conn().exec(u"insert into sal_tChengPinInfo (ChengPinInfoKeyID, ProductNumber, ProductName, ProductModel, "
                    u"Sequence) values (:k, :n, :p, :m, 1)"_s,
                    {{u"k"_s, key}, {u"n"_s, model}, {u"p"_s, name}, {u"m"_s, model}});
        return key;
    }

    // A category 甲 of that id and one model; the name a record of the book takes.
    QString oneModel(int catalog)
    {
        regtest::insertCategory(conn(), u"J_"_s + k.kind + u"Type"_s, catalog, 0, u"甲"_s);
        product(u"M1"_s, u"机"_s);
        return k.kind == u"ZhengShu" ? u"M1机"_s : u"标准一"_s;
    }

    // A category 甲 of that id and two models; the names two records of the book take.
    std::pair<QString, QString> twoModels(int catalog)
    {
        regtest::insertCategory(conn(), u"J_"_s + k.kind + u"Type"_s, catalog, 0, u"甲"_s);
        product(u"M1"_s, u"机"_s);
        product(u"M2"_s, u"机"_s);
        return k.kind == u"ZhengShu" ? std::pair{u"M1机"_s, u"M2机"_s} : std::pair{u"标准一"_s, u"标准二"_s};
    }

    // Types the record's name (a model chosen from the list for certificates) and number.
    void fillRecord(QDialog *d, const QString &name, const QString &number)
    {
        if (k.kind == u"ZhengShu") {
            auto *combo = d->findChild<QComboBox *>(u"DBLCB_ChengPinInfo"_s);
            QVERIFY(combo);
            combo->setFocus();
            // The presses are limited to one more than the number of entries, so a name missing
            // from the list ends the loop and fails in the comparison below instead of hanging the
            // test.
            for (int i = 0; i < combo->count() + 1 && combo->currentText() != name; ++i)
                QTest::keyClick(combo, Qt::Key_Down);
            QCOMPARE(combo->currentText(), name);
        } else {
            auto *n = d->findChild<QLineEdit *>(u"cxDBTxt_Name"_s);
            n->setFocus();
            n->selectAll();
            mvtest::typeKeys(n, name);
        }
        auto *b = d->findChild<QLineEdit *>(k.numberEditor);
        QVERIFY(b);
        b->setFocus();
        b->selectAll();
        // Typing replaces a selection, but an empty number types nothing. The Delete key makes
        // sure the previous record's number is gone in that case too.
        QTest::keyClick(b, Qt::Key_Delete);
        mvtest::typeKeys(b, number);
    }

    // 增加 with the dialog saving the records given, then closed.
    void addRecords(const QList<QPair<QString, QString>> &records)
    {
        // The callback runs only when the click at the end opens the dialog, so it must be queued
        // first. A save leaves the dialog open for the next record, whether it was accepted or
        // refused, and Cancel closes it. The records are captured by value so that the callback
        // carries its own copy.
        mv::DialogRunner::push([=, this](QDialog *d) {
            for (const auto &r : records) {
                fillRecord(d, r.first, r.second);
                mvtest::clickEnabledButton(d, u"RzBt_Ok"_s);
            }
            mvtest::clickEnabledButton(d, u"RzBt_Cancel"_s);
        });
        mvtest::clickEnabledButton(reg(), u"SpB_Add"_s);
    }

    // Works on the register's current record, so the caller has to know which one that is. The
    // answer to the renewal question is queued before the dialog opens, because the question
    // appears while OK is being handled. Unlike in addRecords, no Cancel follows the save.
    void modifyNumber(const QString &number, bool renewal, mv::MessageRecorder &rec)
    {
        rec.answer(renewal ? QMessageBox::Yes : QMessageBox::No);
        mv::DialogRunner::push([=, this](QDialog *d) {
            auto *b = d->findChild<QLineEdit *>(k.numberEditor);
            b->setFocus();
            b->selectAll();
            mvtest::typeKeys(b, number);
            mvtest::clickEnabledButton(d, u"RzBt_Ok"_s);
        });
        mvtest::clickEnabledButton(reg(), u"BitBtn_Modify"_s);
    }

    // With ZhengShu, "BianHao" becomes ZhengShuBianHao and "ID" becomes ZhengShuID.
    QString field(const QString &f) const { return k.kind + f; }

    // The text must match exactly one node in the whole tree, so tests give their categories
    // distinct names. A failed check returns from this helper only; the calling test runs on,
    // already marked as failed.
    static void clickNode(TTaiZhang_Register_Form *w, const QString &text)
    {
        const QList<QTreeWidgetItem *> found
            = w->RzTv_Catalog->findItems(text, Qt::MatchRecursive | Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        // The rectangle of an item outside the viewport would put the click where nothing is hit,
        // so the item is scrolled into view before its position is read.
        w->RzTv_Catalog->scrollToItem(found.first());
        QTest::mouseClick(w->RzTv_Catalog->viewport(), Qt::LeftButton, {},
                          w->RzTv_Catalog->visualItemRect(found.first()).center());
        QCOMPARE(w->RzTv_Catalog->currentItem(), found.first());
    }

private Q_SLOTS:
    // Data set up here is global in Qt Test: every test runs once for each of these rows, combined
    // with each of its own register rows.
    void initTestCase_data() { mvtest::addBackendRows(); }

    void initTestCase()
    {
        RegisterDocumentWindows();
        mv::DialogRunner::setScripted(true);
        // The data module is global and is created just once, because the test function data
        // repeats while the form stays.
        if (!DM_Form)
            DM_Form = new TDM_Form();
        // QDesktopServices calls the handler by its method name, so "open" must remain a slot that
        // takes a QUrl.
        QDesktopServices::setUrlHandler(u"file"_s, &shell, "open");
    }

    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(u"file"_s); }

    void init()
    {
        MV_OPEN_TEST_DB(db);
        // Saved records carry the operator's account; recordsAndRenewals looks for this value in
        // the Operator column.
        CurrentOperator.ZhangHao = u"tester"_s;
        shell.opened.clear();
    }

    void cleanup()
    {
        mv::DialogRunner::clear();
        // The forms hold datasets on the test connection, so they have to go before the database
        // does.
        for (TBase_Form *f : TBase_Form::openForms())
            delete f;
        db.reset();
    }

    void kinds_data()
    {
        QTest::addColumn<QString>("book");
        QTest::newRow("certificates") << u"certificates"_s;
        QTest::newRow("standards") << u"standards"_s;
    }

    // From the menu: the root, every record, no 增加. For a record: its category and the record;
    // again for the same record: unchanged; for another: built again on that one.
    void opensOnTheRecordAsked_data() { kinds_data(); }
    void opensOnTheRecordAsked()
    {
        QFETCH(QString, book);
        k = kindOf(book);
        const QString cat = u"J_"_s + k.kind + u"Type"_s;
        // The third and fourth arguments are the category's id and its parent: 甲一 lies under 甲,
        // while 甲 and 乙 have parent 0. The record numbers are B, A, C for ids 1, 2, 3, so the
        // expected order A, B, C can come only from sorting by number and not by id.
        regtest::insertCategory(conn(), cat, 1, 0, u"甲"_s);
        regtest::insertCategory(conn(), cat, 2, 1, u"甲一"_s);
        regtest::insertCategory(conn(), cat, 3, 0, u"乙"_s);
        regtest::insertRecord(conn(), k.kind, 1, 2, u"B"_s, u"名一"_s);
        regtest::insertRecord(conn(), k.kind, 2, 3, u"A"_s, u"名二"_s);
        regtest::insertRecord(conn(), k.kind, 3, 2, u"C"_s, u"名三"_s);
        mv::MessageRecorder rec;

        TTaiZhang_Register_Form *w = openFromMenu();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), k.caption);
        QCOMPARE(w->RzTv_Catalog->currentItem(), w->RzTv_Catalog->topLevelItem(0));
        QCOMPARE(listed(w->DSet_Info, field(u"BianHao"_s)), (QStringList{u"A"_s, u"B"_s, u"C"_s}));
        QVERIFY(!w->SpB_Add->isEnabled());
        QVERIFY(w->BitBtn_Modify->isEnabled());
        // With the form gone, the next opening has to build the register for the record rather
        // than reuse one that stands on the root.
        delete w;

        w = openFor(3, 2);
        QCOMPARE(w->RzTv_Catalog->currentItem()->text(0), u"甲一"_s);
        // Category 2 holds records 1 and 3, numbered B and C. Record 3 is the second row, so
        // finding it current shows that the register moved to it and did not just stay on the
        // first.
        QCOMPARE(listed(w->DSet_Info, field(u"BianHao"_s)), (QStringList{u"B"_s, u"C"_s}));
        QCOMPARE(w->DSet_Info->asInt(field(u"ID"_s)), 3);
        QVERIFY(w->SpB_Add->isEnabled());
        // Moves away from the record's category first. If asking for the same record rebuilt or
        // repositioned the register, the selection would jump back to 甲一 and the check on the root
        // would fail.
        w->RzTv_Catalog->setCurrentItem(w->RzTv_Catalog->topLevelItem(0));
        QCOMPARE(openFor(3, 2), w);
        QCOMPARE(w->RzTv_Catalog->currentItem(), w->RzTv_Catalog->topLevelItem(0));
        // The form is built again for another record, so w must not be used from here on. The
        // count below confirms that the earlier one is no longer among the open forms.
        TTaiZhang_Register_Form *again = openFor(2, 3);
        QCOMPARE(again->RzTv_Catalog->currentItem()->text(0), u"乙"_s);
        QCOMPARE(again->DSet_Info->asInt(field(u"ID"_s)), 2);
        int open = 0;
        for (TBase_Form *f : TBase_Form::openForms())
            open += qobject_cast<TTaiZhang_Register_Form *>(f) ? 1 : 0;
        QCOMPARE(open, 1);
        QVERIFY(rec.isEmpty());
    }

    // Two records saved in one dialog: consecutive ids, one category, one history row each;
    // two renewals of one give it three history rows, newest first.
    void recordsAndRenewals_data() { kinds_data(); }
    void recordsAndRenewals()
    {
        QFETCH(QString, book);
        k = kindOf(book);
        const auto [first, second] = twoModels(4);
        mv::MessageRecorder rec;
        TTaiZhang_Register_Form *w = openFromMenu();
        QCOMPARE(w->RzTv_Catalog->currentItem(), w->RzTv_Catalog->topLevelItem(0));
        clickNode(w, u"甲"_s);
        addRecords({{first, u"N-1"_s}, {second, u"N-2"_s}});
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        const QString info = u"D_"_s + k.kind + u"Info"_s;
        const QString history = u"C_"_s + k.kind + u"_JiLu"_s;
        QCOMPARE(regtest::count(conn(), info, u"CatalogID = 4"_s), 2);
        QCOMPARE(conn().scalar(u"select %1ID from %2 where %1BianHao = 'N-2'"_s.arg(k.kind, info)).toInt(), 2);
        QCOMPARE(conn().scalar(u"select %1Name from %2 where %1ID = 1"_s.arg(k.kind, info)).toString(), first);
        QCOMPARE(conn().scalar(u"select Operator from %1 where %2ID = 1"_s.arg(info, k.kind)).toString(), u"tester"_s);
        QCOMPARE(regtest::count(conn(), history), 2);
        QCOMPARE(listed(w->DSet_Info, field(u"BianHao"_s)), (QStringList{u"N-1"_s, u"N-2"_s}));
        QCOMPARE(w->DSet_Info->recNo(), 0);

        modifyNumber(u"N-1b"_s, true, rec);
        modifyNumber(u"N-1c"_s, true, rec);
        QCOMPARE(rec.texts(), (QStringList{k.renewal, k.renewal}));
        QCOMPARE(w->DSet_Info->asString(field(u"BianHao"_s)), u"N-1c"_s);
        QCOMPARE(listed(w->DSet_JiLu, field(u"BianHao"_s)), (QStringList{u"N-1c"_s, u"N-1b"_s, u"N-1"_s}));

        // No: the newest history row takes the change instead of a new one.
        modifyNumber(u"N-1d"_s, false, rec);
        QCOMPARE(listed(w->DSet_JiLu, field(u"BianHao"_s)), (QStringList{u"N-1d"_s, u"N-1b"_s, u"N-1"_s}));
        QCOMPARE(regtest::count(conn(), history), 4);
    }

    // 有效日期 stores the date typed, today included, in the add and the modify dialog; an
    // impossible date is refused with a message and stores nothing.
    void datesTypedAreStored_data() { kinds_data(); }
    void datesTypedAreStored()
    {
        QFETCH(QString, book);
        k = kindOf(book);
        const QString name = oneModel(4);
        mv::MessageRecorder rec;
        TTaiZhang_Register_Form *w = openFromMenu();
        QVERIFY(w);
        clickNode(w, u"甲"_s);
        const auto typeDate = [](QDialog *d, const QString &text) {
            auto *e = d->findChild<mv::DBDateEdit *>(u"DBDate_YouXiaoRiQi"_s);
            QVERIFY(e);
            e->setFocus();
            mvtest::typeKeys(e, text);
        };
        const QString stored = u"select YouXiaoRiQi from D_%1Info"_s.arg(k.kind);
        const QString today = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
        mv::DialogRunner::push([=, this](QDialog *d) {
            fillRecord(d, name, u"N-1"_s);
            typeDate(d, QDate::currentDate().toString(u"yyyyMMdd"_s)); // 确定 settles it
            mvtest::clickEnabledButton(d, u"RzBt_Ok"_s);
            mvtest::clickEnabledButton(d, u"RzBt_Cancel"_s);
        });
        mvtest::clickEnabledButton(w, u"SpB_Add"_s);
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        QCOMPARE(conn().scalar(stored).toString().left(10), today);

        const QString refusal = u"“20260431”不是有效的日期，请按年月日输入，如 2027-01-05 或 20270105。"_s;
        mv::DialogRunner::push([=](QDialog *d) {
            typeDate(d, u"20260431"_s);
            auto *e = d->findChild<mv::DBDateEdit *>(u"DBDate_YouXiaoRiQi"_s);
            QCOMPARE(e->text(), today); // back to the date it had
            typeDate(d, u"2027-01-05"_s);
            mvtest::clickEnabledButton(d, u"RzBt_Ok"_s);
        });
        mvtest::clickEnabledButton(w, u"BitBtn_Modify"_s);
        QCOMPARE(rec.texts().value(0), refusal);
        QCOMPARE(conn().scalar(stored).toString().left(10), u"2027-01-05"_s);
    }

    // Another user stores a record and its history row while this one saves: the first to
    // store takes the ids, the other takes the next ones, and both records are kept.
    void twoUsersSavingAtOnce_data() { kinds_data(); }
    void twoUsersSavingAtOnce()
    {
        QFETCH(QString, book);
        k = kindOf(book);
        const QString name = oneModel(1);
        mv::MessageRecorder rec;
        TTaiZhang_Register_Form *w = openFromMenu();
        clickNode(w, u"甲"_s);

        // The other user's save holds its transaction open until this user has started.
        std::promise<void> stored;
        std::future<void> storedSignal = stored.get_future();
        const mv::ConnectionParams params = db->params();
        const QString kind = k.kind;
        std::thread other([&] {
            mv::Connection second(u"second_user"_s);
            second.open(params);
            second.begin();
            regtest::insertRecord(second, kind, 1, 1, u"OTHER"_s, u"他人"_s);
            regtest::insertHistory(second, kind, 1, 1, u"OTHER"_s);
            stored.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            second.commit();
            second.close();
        });
        storedSignal.wait();
        addRecords({{name, u"MINE"_s}});
        other.join();
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        const QString info = u"D_"_s + k.kind + u"Info"_s;
        QCOMPARE(conn().scalar(u"select %1ID from %2 where %1BianHao = 'OTHER'"_s.arg(k.kind, info)).toInt(), 1);
        QCOMPARE(conn().scalar(u"select %1ID from %2 where %1BianHao = 'MINE'"_s.arg(k.kind, info)).toInt(), 2);
        QCOMPARE(regtest::count(conn(), u"C_"_s + k.kind + u"_JiLu"_s), 2);
        QCOMPARE(regtest::count(conn(), u"C_"_s + k.kind + u"_JiLu"_s, k.kind + u"ID = 2"_s), 1);
    }

    // Modifying: a cleared issue date is stored as no date, the rest stays as it was; deleting
    // the last history row leaves the record and its files.
    void modifyAndHistoryDelete_data() { kinds_data(); }
    void modifyAndHistoryDelete()
    {
        QFETCH(QString, book);
        k = kindOf(book);
        regtest::insertCategory(conn(), u"J_"_s + k.kind + u"Type"_s, 1, 0, u"甲"_s);
        regtest::insertRecord(conn(), k.kind, 3, 1, u"N-1"_s, u"名"_s);
        const QString info = u"D_"_s + k.kind + u"Info"_s;
        // A standard carries no model; a certificate's is the one it names.
        const QVariant model = k.kind == u"ZhengShu" ? QVariant(product(u"M"_s, u"名"_s)) : QVariant();
        // Both dates start with the same value. Only the issue date is cleared in the dialog, so
        // the other one shows whether untouched fields survive the save.
        conn().exec(u"update %1 set FaZhengRiQi = :d, HuanZhengRiQi = :d, ChengPinInfoKeyID = :m"_s.arg(info),
                    {{u"d"_s, QDateTime(QDate(2026, 5, 1), QTime(0, 0))}, {u"m"_s, model}});
        regtest::insertHistory(conn(), k.kind, 1, 3, u"N-1"_s);
        regtest::insertFile(conn(), k.kind, 1, 3, u"甲"_s, u".doc"_s, "x");
        mv::MessageRecorder rec;
        TTaiZhang_Register_Form *w = openFromMenu();
        // No directs the change into the existing history row 1, whose date is checked further
        // down, instead of adding a row with another id.
        rec.answer(QMessageBox::No);
        mv::DialogRunner::push([=](QDialog *d) {
            auto *date = d->findChild<mv::DBDateEdit *>(u"DBDate_FaZhengRiQi"_s);
            QVERIFY(date && !date->isEmpty());
            date->setFocus();
            QTest::keyClick(date, Qt::Key_Delete);
            // The editor has to be empty before OK is pressed; otherwise a null in the table would
            // not show that a cleared date is stored as none.
            QVERIFY(date->isEmpty());
            mvtest::clickEnabledButton(d, u"RzBt_Ok"_s);
        });
        mvtest::clickEnabledButton(w, u"BitBtn_Modify"_s);
        QCOMPARE(rec.texts(), QStringList{k.renewal});
        QVERIFY(conn().scalar(u"select FaZhengRiQi from %1 where %2ID = 3"_s.arg(info, k.kind)).isNull());
        QCOMPARE(conn().scalar(u"select HuanZhengRiQi from %1 where %2ID = 3"_s.arg(info, k.kind)).toDate(),
                 QDate(2026, 5, 1));
        QVERIFY(conn().scalar(u"select FaZhengRiQi from C_%1_JiLu where %1JiLuID = 1"_s.arg(k.kind)).isNull());
        QCOMPARE(conn().scalar(u"select ChengPinInfoKeyID from %1 where %2ID = 3"_s.arg(info, k.kind)).toString(),
                 model.toString());

        // The record has a single history row, so this removes the last one. The record and its
        // file are counted afterwards because they must not go with it.
        rec.answer(QMessageBox::Yes);
        mvtest::clickEnabledButton(w, u"SpBt_Del"_s);
        QCOMPARE(rec.lastText(), k.kind == u"ZhengShu" ? u"确定要删除当前选择的历史鉴定记录吗？"_s
                                                       : u"确定要删除当前选择的历史备案记录吗？"_s);
        QCOMPARE(regtest::count(conn(), u"C_"_s + k.kind + u"_JiLu"_s), 0);
        QCOMPARE(regtest::count(conn(), info), 1);
        QCOMPARE(regtest::count(conn(), u"C_"_s + k.kind + u"_File"_s), 1);
        QVERIFY(w->DSet_JiLu->isEmpty());
    }

    // The checks trim what they test; the dialog keeps what was typed after a refusal.
    void duplicatesAreRefused_data() { kinds_data(); }
    void duplicatesAreRefused()
    {
        QFETCH(QString, book);
        k = kindOf(book);
        const auto [taken, other] = twoModels(1);
        regtest::insertRecord(conn(), k.kind, 1, 1, u"N-1"_s, taken);
        const bool cert = k.kind == u"ZhengShu";
        mv::MessageRecorder rec;
        clickNode(openFromMenu(), u"甲"_s);
        addRecords({{taken, u"N-9"_s}, {other, u" N-1 "_s}, {other, QString()}});
        QCOMPARE(rec.texts(),
                 (QStringList{cert ? u"已有相同型号名称，请重新选择！"_s : u"已有相同标准名称，请重新输入！"_s,
                              cert ? u"已有相同证书/报告编号，请重新输入！"_s : u"已有相同标准号，请重新输入！"_s,
                              cert ? u"请输入证书/报告编号！"_s : u"请输入标准号！"_s}));
        QCOMPARE(regtest::count(conn(), u"D_"_s + k.kind + u"Info"_s), 1);
    }

    // Names and numbers are stored as the checks see them, trimmed, in the record and its
    // history, so that one typed with blanks and one without are the same entry.
    void namesAndNumbersAreStoredTrimmed_data() { kinds_data(); }
    void namesAndNumbersAreStoredTrimmed()
    {
        QFETCH(QString, book);
        k = kindOf(book);
        const auto [name, other] = twoModels(1);
        const bool cert = k.kind == u"ZhengShu";
        // The certificate's name is a model chosen from the list: only its number is typed.
        const QString typed = cert ? name : u" "_s + name + u" "_s;
        mv::MessageRecorder rec;
        clickNode(openFromMenu(), u"甲"_s);
        addRecords({{typed, u" N-1 "_s}});
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        const QString info = u"D_"_s + k.kind + u"Info"_s;
        const QString history = u"C_"_s + k.kind + u"_JiLu"_s;
        QCOMPARE(conn().scalar(u"select %1Name from %2"_s.arg(k.kind, info)).toString(), name);
        QCOMPARE(conn().scalar(u"select %1BianHao from %2"_s.arg(k.kind, info)).toString(), u"N-1"_s);
        QCOMPARE(conn().scalar(u"select %1BianHao from %2"_s.arg(k.kind, history)).toString(), u"N-1"_s);

        addRecords({{name, u"N-9"_s}, {other, u"N-1"_s}});
        QCOMPARE(rec.texts(),
                 (QStringList{cert ? u"已有相同型号名称，请重新选择！"_s : u"已有相同标准名称，请重新输入！"_s,
                              cert ? u"已有相同证书/报告编号，请重新输入！"_s : u"已有相同标准号，请重新输入！"_s}));
        QCOMPARE(regtest::count(conn(), info), 1);

        rec.clear();
        modifyNumber(u" N-2 "_s, false, rec);
        QCOMPARE(conn().scalar(u"select %1BianHao from %2"_s.arg(k.kind, info)).toString(), u"N-2"_s);
    }

    // A record goes with its history and files in one transaction; when anything of it cannot
    // go, all three stay.
    void deletesARecordWithItsHistoryAndFiles_data() { kinds_data(); }
    void deletesARecordWithItsHistoryAndFiles()
    {
        QFETCH(QString, book);
        k = kindOf(book);
        regtest::insertCategory(conn(), u"J_"_s + k.kind + u"Type"_s, 1, 0, u"甲"_s);
        regtest::insertRecord(conn(), k.kind, 1, 1, u"N-1"_s, u"一"_s);
        regtest::insertRecord(conn(), k.kind, 2, 1, u"N-2"_s, u"二"_s);
        regtest::insertHistory(conn(), k.kind, 1, 1, u"N-1"_s);
        regtest::insertHistory(conn(), k.kind, 2, 2, u"N-2"_s);
        regtest::insertFile(conn(), k.kind, 1, 1, u"甲"_s, u".doc"_s, "x");
        regtest::insertFile(conn(), k.kind, 2, 2, u"乙"_s, u".doc"_s, "y");
        // Something else still points at record 2.
        conn().execRaw(u"create table Holder (ID integer primary key, Ref integer references D_%1Info (%1ID))"_s.arg(
            k.kind));
        // The foreign key makes the database itself refuse to delete record 2, which is how the
        // test brings about a failure in the middle of a deletion.
        conn().exec(u"insert into Holder (ID, Ref) values (1, 2)"_s);
        const QString info = u"D_"_s + k.kind + u"Info"_s;
        const QString history = u"C_"_s + k.kind + u"_JiLu"_s;
        const QString files = u"C_"_s + k.kind + u"_File"_s;
        mv::MessageRecorder rec;
        TTaiZhang_Register_Form *w = openFromMenu();
        // The register opens on record 1, the first by number, and shows that record's one file.
        QCOMPARE(w->LV_ManageFile->count(), 1);

        rec.answer(QMessageBox::Yes);
        mvtest::clickEnabledButton(w, u"SpB_Delete"_s);
        QCOMPARE(rec.lastText(), k.deleteQuestion + u"\rN-1 的记录吗?"_s);
        QCOMPARE(regtest::count(conn(), info), 1);
        QCOMPARE(regtest::count(conn(), history), 1);
        QCOMPARE(regtest::count(conn(), files), 1);
        // After the deletion N-2 is the only record left and becomes current, so the second click
        // on delete is aimed at it without any selection in between. Its history is already
        // listed.
        QCOMPARE(listed(w->DSet_Info, field(u"BianHao"_s)), (QStringList{u"N-2"_s}));
        QCOMPARE(listed(w->DSet_JiLu, field(u"BianHao"_s)), (QStringList{u"N-2"_s}));

        rec.answer(QMessageBox::Yes);
        mvtest::clickEnabledButton(w, u"SpB_Delete"_s);
        QCOMPARE(rec.lastText(), u"删除出错！"_s);
        // The counts are the same as before the attempt: whatever had been deleted for record 2
        // was rolled back when the reference stopped the rest.
        QCOMPARE(regtest::count(conn(), info), 1);
        QCOMPARE(regtest::count(conn(), history), 1);
        QCOMPARE(regtest::count(conn(), files), 1);
        QCOMPARE(listed(w->DSet_Info, field(u"BianHao"_s)), (QStringList{u"N-2"_s}));
        QCOMPARE(w->LV_ManageFile->count(), 1);
        // A transaction left open after the failure would swallow later saves on this connection,
        // so the rollback has to have ended it.
        QVERIFY(!conn().inTransaction());
    }

    // The category commands: a blank name is refused, a category with records cannot be
    // deleted, an empty one goes.
    void categoryCommands_data() { kinds_data(); }
    void categoryCommands()
    {
        QFETCH(QString, book);
        k = kindOf(book);
        const QString cat = u"J_"_s + k.kind + u"Type"_s;
        regtest::insertCategory(conn(), cat, 1, 0, u"甲"_s);
        regtest::insertRecord(conn(), k.kind, 1, 1, u"N-1"_s, u"一"_s);
        mv::MessageRecorder rec;
        TTaiZhang_Register_Form *w = openFromMenu();
        QVERIFY(w->isVisible());
        w->PopupMenu_CatalogPopup();
        QVERIFY(!w->TreeDelItem->isEnabled());
        w->TreeAddItem->trigger();
        QTreeWidgetItem *added = w->RzTv_Catalog->currentItem();
        QCOMPARE(added->text(0), u"新添分类"_s);
        QVERIFY(w->DSet_Info->isEmpty());
        QVERIFY(!w->BitBtn_Modify->isEnabled());
        // The label is being edited: the user blanks it, then names it.
        auto *editor = w->RzTv_Catalog->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->selectAll();
        mvtest::typeKeys(editor, u"  "_s);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the view takes the text after the key
        QCOMPARE(rec.lastText(), u"不能为空、请重新输入！"_s);
        QCOMPARE(added->text(0), u"新添分类"_s);
        QTRY_VERIFY(!w->RzTv_Catalog->findChild<QLineEdit *>());
        w->RzTv_Catalog->setFocus();
        QTest::keyClick(w->RzTv_Catalog, Qt::Key_F2);
        editor = w->RzTv_Catalog->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->selectAll();
        mvtest::typeKeys(editor, u" 丙"_s);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the view takes the text after the key
        QCOMPARE(added->text(0), u" 丙"_s);
        QCOMPARE(conn().scalar(u"select Name from %1 where ID = 2"_s.arg(cat)).toString(), u" 丙"_s);
        // A category made and renamed here has the empty code, never none.
        QCOMPARE(conn().scalar(u"select count(*) from %1 where ID = 2 and Code = ''"_s.arg(cat)).toInt(), 1);

        w->PopupMenu_CatalogPopup();
        QVERIFY(w->TreeDelItem->isEnabled());
        rec.answer(QMessageBox::Ok);
        w->TreeDelItem->trigger();
        QCOMPARE(rec.lastText(), u"警告： 丙 目录下的所有记录将被删除！"_s);
        QCOMPARE(regtest::count(conn(), cat), 1);
        QCOMPARE(w->RzTv_Catalog->topLevelItem(0)->childCount(), 1);
    }

    // A new category's name editor, blanked, still open as the window is closed: the blank name
    // is dropped as Esc drops it, never refused with a message under the closing window, and the
    // category keeps the name it was made with.
    void closesWithTheNameEditorOpen_data() { kinds_data(); }
    void closesWithTheNameEditorOpen()
    {
        QFETCH(QString, book);
        k = kindOf(book);
        regtest::insertCategory(conn(), u"J_"_s + k.kind + u"Type"_s, 1, 0, u"甲"_s);
        mv::MessageRecorder rec;
        QPointer<TTaiZhang_Register_Form> w = openFromMenu();
        QVERIFY(w);
        w->TreeAddItem->trigger();
        auto *editor = w->RzTv_Catalog->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        QVERIFY(w->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w);
        QCOMPARE(conn().scalar(u"select Name from J_%1Type where ID = 2"_s.arg(k.kind)).toString(), u"新添分类"_s);
        QVERIFY(rec.isEmpty());
    }

    // Files: added through the dialog with the extension in lower case, opened through the
    // private temporary folder under a clean name, renamed in place, deleted.
    void attachedFiles_data() { kinds_data(); }
    void attachedFiles()
    {
        QFETCH(QString, book);
        k = kindOf(book);
        regtest::insertCategory(conn(), u"J_"_s + k.kind + u"Type"_s, 1, 0, u"甲"_s);
        regtest::insertRecord(conn(), k.kind, 7, 1, u"N-1"_s, u"一"_s);
        // The highest file id is 5, so the file added below gets 6. The record's id 7 differs from
        // its category's id 1, so the two cannot be confused in the checks.
        regtest::insertFile(conn(), k.kind, 5, 7, u"../x"_s, u".txt"_s, "outside?");
        QTemporaryDir source;
        const QString path = source.filePath(u"Report.DOC"_s);
        {
            // The inner block closes the file, so its content is on disk before the dialog reads
            // it.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("content");
        }
        const QString files = u"C_"_s + k.kind + u"_File"_s;
        mv::MessageRecorder rec;
        TTaiZhang_Register_Form *w = openFromMenu();
        w->RzPC_List->setCurrentWidget(w->TS_YiQiDocument);
        QVERIFY(!w->RzP_Btn->isVisible());
        QCOMPARE(w->LV_ManageFile->count(), 1);
        QVERIFY(!w->SpBt_View_ManageFile->isEnabled());

        // The locals are captured by reference, which works because the click that opens the
        // dialog runs this callback before the test goes on.
        mv::DialogRunner::push([&](QDialog *d) {
            QCOMPARE(d->windowTitle(), u"添加文件"_s);
            mvtest::clickEnabledButton(d, u"RzBt_Ok"_s);
            QCOMPARE(rec.lastText(), u"请选择文件！"_s);
            // Queued from inside the outer callback, just before the click that opens the chooser,
            // so that it goes to the file dialog and not to the one already open.
            mv::DialogRunner::push([&](QDialog *chooser) {
                auto *fd = qobject_cast<QFileDialog *>(chooser);
                QVERIFY(fd);
                // The user types the file's path into the dialog's name box.
                auto *name = fd->findChild<QLineEdit *>(u"fileNameEdit"_s);
                QVERIFY(name);
                name->clear();
                mvtest::typeKeys(name, path);
                chooser->accept();
            });
            QTest::mouseClick(d->findChild<QAbstractButton *>(u"Choose_FilePath"_s), Qt::LeftButton);
            // The name is proposed without its extension. Report.DOC gives "Report" here, and
            // ".doc" goes into a column of its own.
            QCOMPARE(d->findChild<QLineEdit *>(u"Ed_FileName"_s)->text(), u"Report"_s);
            mvtest::clickEnabledButton(d, u"RzBt_Ok"_s);
        });
        mvtest::clickEnabledButton(w, u"SpBt_Add_ManageFile"_s);
        QCOMPARE(w->LV_ManageFile->count(), 2);
        QCOMPARE(conn().scalar(u"select FileExt from %1 where FileID = 6"_s.arg(files)).toString(), u".doc"_s);
        // For a file row CatalogID holds the id of the record it belongs to, 7, and not that of
        // the category.
        QCOMPARE(conn().scalar(u"select CatalogID from %1 where FileID = 6"_s.arg(files)).toInt(), 7);
        QCOMPARE(conn().scalar(u"select FileType from %1 where FileID = 6"_s.arg(files)).toInt(), 7);
        QCOMPARE(conn().scalar(u"select FileContent from %1 where FileID = 6"_s.arg(files)).toByteArray(),
                 QByteArray("content"));
        QVERIFY(!conn().scalar(u"select AddTime from %1 where FileID = 6"_s.arg(files)).isNull());

        // The stored name "../x" stays inside the temporary folder.
        QListWidgetItem *odd = w->LV_ManageFile->item(0);
        QCOMPARE(odd->text(), u"../x"_s);
        w->LV_ManageFile->setCurrentItem(odd);
        QVERIFY(w->SpBt_View_ManageFile->isEnabled());
        mvtest::clickEnabledButton(w, u"SpBt_View_ManageFile"_s);
        const QString temp = db->appDir() + u"/temp"_s;
        QCOMPARE(shell.opened.size(), 1);
        QCOMPARE(QFileInfo(shell.opened.first()).absolutePath(), QFileInfo(temp).absoluteFilePath());
        // Only its owner may look into the temporary folder.
        QCOMPARE(int(QFileInfo(temp).permissions() & 0x7077), 0x7000);
        // Joined to the temporary folder unchanged, "../x" with ".txt" would have landed here, one
        // level up.
        QVERIFY(!QFile::exists(db->appDir() + u"/x.txt"_s));
        QListWidgetItem *report = w->LV_ManageFile->item(1);
        w->LV_ManageFile->setCurrentItem(report);
        mvtest::clickEnabledButton(w, u"SpBt_View_ManageFile"_s);
        // The folder is listed without hidden entries, so on Unix a name starting with a dot would
        // not appear in this comparison.
        QCOMPARE(QDir(temp).entryList(QDir::Files), QStringList{u"Report.doc"_s});

        // Renamed in place to nothing: stored as an empty name.
        w->LV_ManageFile->editItem(report);
        auto *editor = w->LV_ManageFile->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the view takes the text after the key
        // An empty QString equals a null one in this comparison, so it holds for an empty text and
        // for a missing value alike.
        QCOMPARE(conn().scalar(u"select FileName from %1 where FileID = 6"_s.arg(files)).toString(), QString());

        rec.answer(QMessageBox::Yes);
        mvtest::clickEnabledButton(w, u"SpBt_Del_ManageFile"_s);
        // The renamed file was still the current item, so it is the one deleted; the file with id
        // 5 stays.
        QCOMPARE(regtest::count(conn(), files), 1);
        QCOMPARE(w->LV_ManageFile->count(), 1);
    }
};

QTEST_MAIN(TestRegisters)
#include "tst_registers.moc"
