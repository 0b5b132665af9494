/*
 * Drives the data-bound editors with keys, clicks and input method commits and compares three
 * things: what the editor shows, what the dataset field holds and whether the dataset went into
 * Edit state. Before each test, init builds a fresh in-memory table with two records and an empty
 * window; a test adds its editors with make, binds them to a field and shows the window before it
 * sends keys. The rule behind most tests is that input of the user is written to the field, while
 * a value set by code is only shown. Refused input is checked through a MessageRecorder for
 * message boxes and through QToolTip for single keys.
 */
#include "platform/db/DbError.h"
#include "platform/widgets/DataEditors.h"
#include "platform/widgets/Messages.h"
#include "support/FailureLog.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using mv::DataSet;
using mv::FieldKind;

// Types a text as key presses (QTest::keyClicks takes only ASCII).
static void typeText(QWidget *w, const QString &text)
{
    // ASCII characters go as ordinary key clicks. The others have no Qt key code here, so they are
    // sent as an unknown key that carries the character as its text, which is what the editors
    // read.
    for (const QChar ch : text) {
        if (ch.unicode() < 128)
            QTest::keyClick(w, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Commits a text through the input method at once, as a Chinese input method commits a phrase.
static void commitText(QWidget *w, const QString &text)
{
    // The whole text arrives in one event, so an editor has to judge it as a whole; with typed
    // keys it can take some characters and refuse others.
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(w, &e);
}

// Gives a text as typed keys or as one commit of the input method.
static void enterText(QWidget *w, const QString &text, bool inputMethod)
{
    if (inputMethod)
        commitText(w, text);
    else
        typeText(w, text);
}

// Editors bound to an in-memory table, driven with keys and clicks as a user would.
class TestWidgetsEditors : public QObject {
    Q_OBJECT

    std::unique_ptr<mv::MemTable> t;
    // Owns the editors made in a test. They are bound to t, so the window has to go first.
    std::unique_ptr<QWidget> window;

    // A null QVariant for day or key leaves that field null, which is how the second record of
    // init gets its empty date and empty unit.
    void addRow(const QString &name, const QVariant &day, bool flag, const QVariant &key)
    {
        t->append();
        t->setValue(u"Name"_s, name);
        t->setValue(u"Day"_s, day);
        t->setValue(u"Flag"_s, flag);
        t->setValue(u"UnitKey"_s, key);
        t->post();
    }

    // The new editor is a child of the window, which deletes it; tests keep plain pointers. The
    // order of the calls is also the order in which Tab moves from one editor to the next.
    template<typename W>
    W *make()
    {
        auto *w = new W(window.get());
        window->layout()->addWidget(w);
        return w;
    }

    // Focus changes and the leaving of an editor are only reported in an active window, so the
    // tests wait for it before they send keys.
    void showWindow()
    {
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    // The list of a lookup box: units with integer keys.
    std::unique_ptr<mv::MemTable> makeUnits()
    {
        auto u = std::make_unique<mv::MemTable>();
        u->addField(u"UnitID"_s, FieldKind::Integer);
        u->addField(u"UnitName"_s, FieldKind::String, 20);
        u->createTable();
        const QStringList names{u"台"_s, u"件"_s, u"套"_s};
        // Gives the keys 10, 11 and 12 to 台, 件 and 套; the expected key values in the lookup tests
        // rest on these numbers.
        for (int i = 0; i < names.size(); ++i) {
            u->append();
            u->setValue(u"UnitID"_s, 10 + i);
            u->setValue(u"UnitName"_s, names[i]);
            u->post();
        }
        u->first();
        return u;
    }

private Q_SLOTS:
    // Runs before every test function and every data row, so a test can change records without
    // regard to the others.
    void init()
    {
        t = std::make_unique<mv::MemTable>();
        // The size of 6 is what limits typing in the tests of the text length. Note has no size,
        // so a memo bound to it takes its limit from setMaxLength.
        t->addField(u"Name"_s, FieldKind::String, 6, u"名称"_s);
        t->addField(u"Note"_s, FieldKind::String);
        t->addField(u"Kind"_s, FieldKind::String, 10);
        t->addField(u"Flag"_s, FieldKind::Boolean);
        t->addField(u"Day"_s, FieldKind::DateTime);
        t->addField(u"UnitKey"_s, FieldKind::Integer);
        t->addField(u"Amount"_s, FieldKind::Decimal);
        t->createTable();
        // The first record has a value in the fields Name, Day, Flag and UnitKey; the second has
        // null for the day and the unit. Tests start on the first and reach the nulls with next().
        addRow(u"甲"_s, QDate(2024, 3, 5).startOfDay(), true, 11);
        addRow(u"乙"_s, QVariant(), false, QVariant());
        t->first();
        window = std::make_unique<QWidget>();
        // The window takes ownership of the layout, so the pointer is not kept.
        new QVBoxLayout(window.get());
    }

    void cleanup()
    {
        window.reset();
        t.reset();
    }

    void textEditTypingEditsTheRecord()
    {
        auto *e = make<mv::DBTextEdit>();
        e->bind(t.get(), u"Name"_s);
        showWindow();
        QCOMPARE(e->text(), u"甲"_s);
        QCOMPARE(e->maxLength(), 6);

        // Puts the cursor behind 甲, so that the typed letters are added to the text.
        QTest::keyClick(e, Qt::Key_End);
        // 甲 and the first five letters make six characters; f, g and h no longer fit.
        typeText(e, u"abcdefgh"_s);
        QCOMPARE(t->state(), DataSet::State::Edit);
        QCOMPARE(t->asString(u"Name"_s), u"甲abcde"_s); // the field's size limits the typing

        // Cancelling gives the field its old value, and the editor has to follow without being
        // told by the test.
        t->cancel();
        QCOMPARE(e->text(), u"甲"_s);
        QCOMPARE(t->state(), DataSet::State::Browse);

        t->next();
        QCOMPARE(e->text(), u"乙"_s);
        t->setValue(u"Name"_s, u"丙"_s); // code changes the field: the editor follows
        QCOMPARE(e->text(), u"丙"_s);
        t->post();

        e->setText(u"代码"_s); // code changes the editor: nothing is written
        QCOMPARE(t->asString(u"Name"_s), u"丙"_s);
        QCOMPARE(t->state(), DataSet::State::Browse);

        t->close();
        QCOMPARE(e->text(), QString());
        t->open();
        QCOMPARE(e->text(), QString()); // an in-memory table opens empty
    }

    void numberFieldTakesOnlyNumbers()
    {
        auto *e = make<mv::DBTextEdit>();
        e->bind(t.get(), u"Amount"_s);
        showWindow();
        // The letters are refused one by one and the digits around them stay, so 1, the point and
        // 5 remain.
        typeText(e, u"1a.5x"_s);
        QCOMPARE(e->text(), u"1.5"_s);
        QCOMPARE(t->asDecimal(u"Amount"_s).toString(), u"1.5"_s);
        // Binding the same editor to another field has to lift the number rules that came with
        // Amount.
        e->bind(t.get(), u"Name"_s); // a text field takes any text again
        typeText(e, u"a"_s);
        QCOMPARE(t->asString(u"Name"_s), u"甲a"_s);
    }

    // A number the column cannot keep is refused as typed, naming the limit; a lone sign or
    // point is no number (the field stays empty).
    void numberBeyondTheColumnIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QVariant>("stored"); // null: no number
        QTest::addColumn<QString>("message");
        // The place marker is filled with the text as it would have been with the refused key, not
        // with the shorter text that stays in the editor.
        const QString limit = u"“%1”超出范围：整数部分最多 14 位，小数部分最多 6 位。"_s;
        QTest::newRow("largest") << u"99999999999999.999999"_s << u"99999999999999.999999"_s
                                 << QVariant(u"99999999999999.999999"_s) << QString();
        // The fifteenth nine is refused and the fourteen before it stay both shown and stored. The
        // next row does the same behind the point: the seventh place is refused and six remain.
        QTest::newRow("fifteen whole digits") << u"999999999999999"_s << u"99999999999999"_s
                                              << QVariant(u"99999999999999"_s) << limit.arg(u"999999999999999"_s);
        QTest::newRow("seven places") << u"1.1234567"_s << u"1.123456"_s << QVariant(u"1.123456"_s)
                                      << limit.arg(u"1.1234567"_s);
        QTest::newRow("lone minus") << u"-"_s << u"-"_s << QVariant() << QString();
        QTest::newRow("lone point") << u"."_s << u"."_s << QVariant() << QString();
    }
    void numberBeyondTheColumnIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QVariant, stored);
        QFETCH(QString, message);
        mv::MessageRecorder rec;
        auto *e = make<mv::DBTextEdit>();
        // Bound to nothing; it is only there to take the focus away from the number editor.
        auto *other = make<mv::DBTextEdit>();
        e->bind(t.get(), u"Amount"_s);
        showWindow();
        e->setFocus();
        typeText(e, typed);
        QCOMPARE(e->text(), shown);
        // A refused key gives exactly one message, and the rows within the limit none.
        QCOMPARE(rec.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (stored.isNull())
            QVERIFY(t->isNull(u"Amount"_s));
        else
            QCOMPARE(t->asDecimal(u"Amount"_s).toString(), stored.toString());
        other->setFocus(); // leaving the editor clears a lone sign or point
        QCOMPARE(e->text(), stored.isNull() ? QString() : shown);
    }

    // Full-width digits and signs are read as ASCII, by key and through the input method; a key
    // no number holds (a grouping mark among them) is refused with a beep and a tooltip, no box.
    void numberTakesFullWidthInput_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("inputMethod");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("refusedKey");
        QTest::newRow("full-width keys") << u"－１２．５"_s << false << u"-12.5"_s << false;
        QTest::newRow("full-width commit") << u"＋３０"_s << true << u"+30"_s << false;
        // Typed key by key, only the grouping mark is refused and the digits on both sides make
        // 1000. In the last row the same mark comes within one commit, and then the whole text is
        // refused.
        QTest::newRow("full-width grouping") << u"１，０００"_s << false << u"1000"_s << true;
        QTest::newRow("grouping") << u"1,000"_s << false << u"1000"_s << true;
        QTest::newRow("grouping committed") << u"1,000"_s << true << QString() << true;
    }
    void numberTakesFullWidthInput()
    {
        QFETCH(QString, typed);
        QFETCH(bool, inputMethod);
        QFETCH(QString, shown);
        QFETCH(bool, refusedKey);
        mv::MessageRecorder rec;
        auto *e = make<mv::DBTextEdit>();
        e->bind(t.get(), u"Amount"_s);
        showWindow();
        e->setFocus();
        // The tooltip belongs to the application, so one left from an earlier row would make the
        // later check pass or fail wrongly.
        QToolTip::hideText();
        enterText(e, typed, inputMethod);
        QCOMPARE(e->text(), shown);
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        // Compared as numbers and not as texts, because the editor shows a typed plus sign, as in
        // +30, that is no part of the value.
        if (shown.isEmpty())
            QVERIFY(t->isNull(u"Amount"_s));
        else
            QCOMPARE(t->asDecimal(u"Amount"_s), mv::Decimal::fromString(shown));
        QCOMPARE(QToolTip::isVisible(), refusedKey);
        if (refusedKey)
            QVERIFY(QToolTip::text().contains(u"千位分隔符"_s));
    }

    // A lone sign or point is refused when the editor is left, as the grid refuses it, and the
    // field keeps what it held; a window's check (finishTyping) refuses it as well.
    void loneSignIsRefusedWhenLeft_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byCheck");
        QTest::newRow("minus, Tab") << u"-"_s << false;
        QTest::newRow("point, Tab") << u"."_s << false;
        QTest::newRow("full-width minus, check") << u"－"_s << true;
    }
    void loneSignIsRefusedWhenLeft()
    {
        QFETCH(QString, typed);
        QFETCH(bool, byCheck);
        mv::MessageRecorder rec;
        auto *e = make<mv::DBTextEdit>();
        auto *other = make<mv::DBTextEdit>();
        e->bind(t.get(), u"Amount"_s);
        t->edit();
        // The value the refused sign must not destroy; both the editor and the field have to come
        // back to 7.
        t->setValue(u"Amount"_s, QVariant::fromValue(mv::Decimal(7)));
        showWindow();
        e->setFocus();
        // With the old text selected the typed sign replaces it, so the editor really holds
        // nothing but the sign.
        e->selectAll();
        typeText(e, typed);
        // While typing, a lone sign may still become a number, so no message is allowed yet.
        QVERIFY(rec.isEmpty());
        // Both ways end the typing: Tab moves the focus to the other editor, while finishTyping is
        // called with the focus still in place and answers false because it refused something.
        if (byCheck) {
            QVERIFY(!mv::finishTyping(window.get()));
        } else {
            QTest::keyClick(e, Qt::Key_Tab);
            Q_UNUSED(other);
        }
        // The message quotes the folded text, so the full-width minus appears in it as the ASCII
        // one.
        QCOMPARE(rec.texts(), QStringList{u"“%1”不是有效的数值。"_s.arg(mv::foldFullWidth(typed))});
        QCOMPARE(e->text(), u"7"_s);
        QCOMPARE(t->asDecimal(u"Amount"_s), mv::Decimal(7));
        QVERIFY(mv::finishTyping(window.get())); // nothing left to refuse
    }

    // A database that keeps numbers as binary doubles keeps 15 significant digits: more are
    // refused as typed, naming that limit, like digits beyond the column.
    void numberBeyondTheDatabaseIsRefused()
    {
        QTemporaryDir dir;
        {
            // The handle lives in its own block, because Qt wants no QSqlDatabase object left when
            // removeDatabase is called for its connection.
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"make"_s);
            db.setDatabaseName(dir.filePath(u"old.db"_s));
            QVERIFY(db.open());
            // The table is made directly through Qt with a NUMERIC column. SQLite stores a
            // fraction in such a column as a binary double, and this is what the connection has to
            // notice when it opens the file.
            QVERIFY(QSqlQuery(db).exec(u"create table sal_tWareHousingProduct (WareHousingProductKeyID text primary key, "
                                       "ProductAmount NUMERIC(20,6))"_s));
            db.close();
        }
        QSqlDatabase::removeDatabase(u"make"_s);
        mv::Connection older;
        mv::ConnectionParams p;
        p.backend = mv::Backend::SQLite;
        p.path = dir.filePath(u"old.db"_s);
        older.open(p);
        QCOMPARE(older.decimalDigitLimit(), 15);
        mv::DataSet lines(older);
        lines.setSql(u"select * from sal_tWareHousingProduct"_s);
        lines.open();
        lines.append();
        mv::MessageRecorder rec;
        auto *e = make<mv::DBTextEdit>();
        e->bind(&lines, u"ProductAmount"_s);
        showWindow();
        e->setFocus();
        // Eleven digits before the point and five after it make 16, one more than the limit. The
        // last 6 is refused and 12345678901.2345 stays.
        typeText(e, u"12345678901.23456"_s);
        QCOMPARE(rec.texts(), QStringList{u"“12345678901.23456”超出范围：此数据库的数值最多保存 15 位有效数字。"_s});
        QCOMPARE(e->text(), u"12345678901.2345"_s);
        QCOMPARE(lines.asDecimal(u"ProductAmount"_s).toString(), u"12345678901.2345"_s);
        // The record needs its key before it can be posted; only the amount came from the editor.
        lines.setValue(u"WareHousingProductKeyID"_s, u"L1"_s);
        lines.post();
        // Reading the stored value back shows that the fifteen digits accepted by the editor also
        // survive in the database.
        QCOMPARE(older.scalar(u"select ProductAmount from sal_tWareHousingProduct"_s).toDouble(), 12345678901.2345);
    }

    // A lookup text names a row exactly, else trimmed and with full-width digits and letters
    // folded; the name written beside the key is the row's.
    void lookupMatchesTrimmedAndFolded_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("key");
        QTest::addColumn<QString>("name");
        QTest::newRow("spaces around") << u" 套 "_s << QVariant(12) << u"套"_s;
        QTest::newRow("full-width letters and digits") << u"ＡＢ１２"_s << QVariant(13) << u"AB12"_s;
        // Two rows compete here: １号 with key 14 and 1号 with key 16, which is the same text once
        // folded. The exact match has to win, so the key is 14.
        QTest::newRow("as stored in full width") << u"１号"_s << QVariant(14) << u"１号"_s;
        QTest::newRow("folded, stored in ASCII") << u"　2号 "_s << QVariant(15) << u"2号"_s;
        // Only spaces at the ends are dropped. One inside the text makes it a different name, so
        // neither key nor name is kept.
        QTest::newRow("inner space") << u"A B12"_s << QVariant() << QString();
    }
    void lookupMatchesTrimmedAndFolded()
    {
        QFETCH(QString, typed);
        QFETCH(QVariant, key);
        QFETCH(QString, name);
        auto units = makeUnits();
        const QStringList more{u"AB12"_s, u"１号"_s, u"2号"_s, u"1号"_s};
        // Continues the keys of makeUnits with 13 to 16.
        for (int i = 0; i < more.size(); ++i) {
            units->append();
            units->setValue(u"UnitID"_s, 13 + i);
            units->setValue(u"UnitName"_s, more[i]);
            units->post();
        }
        auto *l = make<mv::DBLookupComboBox>();
        l->setEditable(true);
        l->setLookup(units.get(), u"UnitID"_s, u"UnitName"_s);
        // From now on the box writes two fields of the record: the key into UnitKey and the name
        // of the chosen row into Name.
        l->setNameField(u"Name"_s);
        l->bind(t.get(), u"UnitKey"_s);
        showWindow();
        l->lineEdit()->selectAll();
        typeText(l->lineEdit(), typed);
        QCOMPARE(l->currentText(), typed); // shown as typed
        QCOMPARE(l->keyValue(), key);
        QCOMPARE(t->value(u"UnitKey"_s), key);
        // Name held 甲 before the typing, so a null shows that a text without a matching row clears
        // the field instead of leaving the old name.
        QCOMPARE(t->isNull(u"Name"_s), name.isEmpty());
        if (!name.isEmpty())
            QCOMPARE(t->asString(u"Name"_s), name);
    }

    void unboundEditorsArePlainWidgets()
    {
        auto *e = make<mv::DBTextEdit>();
        auto *d = make<mv::DBDateEdit>();
        // Made without the helper because this constructor also takes the caption.
        auto *c = new mv::DBCheckBox(u"选中"_s, window.get());
        window->layout()->addWidget(c);
        showWindow();
        typeText(e, u"自由"_s);
        QCOMPARE(e->text(), u"自由"_s);
        QVERIFY(d->isEmpty());
        d->setDateValue(QDate(2023, 1, 2));
        QCOMPARE(d->dateValue(), QVariant(QDate(2023, 1, 2)));
        // The layout can make the box wider than its caption, and a QCheckBox only reacts to
        // clicks on its mark or caption, hence the point near the left edge.
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2));
        QVERIFY(c->isChecked());
        // The editors were never bound, so none of this input may reach the table.
        QCOMPARE(t->state(), DataSet::State::Browse);
    }

    void refusedEditRestoresTheEditor_data()
    {
        QTest::addColumn<bool>("abort");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("logged");
        // Abort means the edit was stopped on purpose, so nothing is shown or logged. For a
        // database error the user sees the general message, while its own text goes to the log.
        QTest::newRow("abort is silent") << true << QStringList() << QStringList();
        QTest::newRow("error is reported") << false << QStringList{u"保存出错！"_s} << QStringList{u"记录已锁定"_s};
    }

    void refusedEditRestoresTheEditor()
    {
        QFETCH(bool, abort);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, logged);
        mv::MessageRecorder rec;
        mvtest::FailureLog failures;
        // Runs when the first typed key makes the editor put the dataset into Edit state, so the
        // refusal comes in the middle of a key press. The editor has to catch the exception and
        // show the field's value again.
        t->beforeEdit = [abort](DataSet &) {
            if (abort)
                throw mv::Abort();
            throw mv::DbError(mv::DbError::Kind::Other, u"记录已锁定"_s);
        };
        auto *e = make<mv::DBTextEdit>();
        e->bind(t.get(), u"Name"_s);
        showWindow();
        typeText(e, u"x"_s);
        QCOMPARE(t->state(), DataSet::State::Browse);
        QCOMPARE(t->asString(u"Name"_s), u"甲"_s);
        QCOMPARE(e->text(), u"甲"_s);
        QCOMPARE(rec.texts(), messages);
        QCOMPARE(failures.lines(), logged);
    }

    // A key beyond what a text editor takes is refused with a beep and a tooltip, not dropped.
    void keysBeyondTheLengthAreRefusedVisibly_data()
    {
        QTest::addColumn<bool>("memo");
        QTest::addColumn<bool>("inputMethod");
        QTest::newRow("text, keys") << false << false;
        QTest::newRow("text, committed") << false << true;
        QTest::newRow("memo, keys") << true << false;
        QTest::newRow("memo, committed") << true << true;
    }
    void keysBeyondTheLengthAreRefusedVisibly()
    {
        QFETCH(bool, memo);
        QFETCH(bool, inputMethod);
        QWidget *e = nullptr;
        if (memo) {
            auto *m = make<mv::DBMemo>();
            // Matches the size of the Name field, so that both kinds of editor are held to the
            // same limit and the same tooltip.
            m->setMaxLength(6);
            m->bind(t.get(), u"Note"_s);
            e = m;
        } else {
            auto *l = make<mv::DBTextEdit>();
            l->bind(t.get(), u"Name"_s); // six characters
            e = l;
        }
        showWindow();
        e->setFocus();
        QTest::keyClick(e, Qt::Key_End);
        QToolTip::hideText();
        // Seven characters are given. The empty memo takes six of them; the text editor already
        // holds 甲 and takes five. A commit that is too long is cut to what fits, so the field has
        // six characters in all four rows.
        enterText(e, u"甲乙丙丁戊己庚"_s, inputMethod);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), u"这里最多输入 6 个字符。"_s);
        QCOMPARE(memo ? t->asString(u"Note"_s).size() : t->asString(u"Name"_s).size(), 6);
    }

    void memoTypingEditsAndCodeDoesNot()
    {
        auto *m = make<mv::DBMemo>();
        m->bind(t.get(), u"Note"_s);
        showWindow();
        QCOMPARE(m->text(), QString());
        // Text set by code is shown, but the record stays untouched and Note stays null.
        m->setPlainText(u"代码写的"_s);
        QCOMPARE(t->state(), DataSet::State::Browse);
        QVERIFY(t->isNull(u"Note"_s));
        // The typed text replaces what code had written, so only ab, the line break and c are
        // stored.
        m->selectAll();
        typeText(m, u"ab"_s);
        QTest::keyClick(m, Qt::Key_Return);
        typeText(m, u"c"_s);
        QCOMPARE(t->state(), DataSet::State::Edit);
        QCOMPARE(t->asString(u"Note"_s), u"ab\nc"_s);
        t->post();
        // Leaving the record and coming back shows that the memo reads its text from the table and
        // did not simply keep it.
        t->next();
        QCOMPARE(m->text(), QString());
        t->prior();
        QCOMPARE(m->text(), u"ab\nc"_s);
    }

    void comboBoxWritesTheChosenOrTypedText()
    {
        auto *c = make<mv::DBComboBox>();
        c->addItems({u"零件"_s, u"整机"_s, u"配件"_s});
        c->bind(t.get(), u"Kind"_s);
        showWindow();
        QCOMPARE(c->currentIndex(), -1); // null field: nothing chosen
        // The shown entry is now 整机. The field is still null, but the Down key below starts from
        // the entry shown and so arrives at 配件.
        c->setCurrentIndex(1);            // code
        QCOMPARE(t->state(), DataSet::State::Browse);
        QTest::keyClick(c, Qt::Key_Down); // user
        QCOMPARE(t->asString(u"Kind"_s), u"配件"_s);
        QCOMPARE(t->state(), DataSet::State::Edit);
        t->post();
        t->next();
        QCOMPARE(c->currentIndex(), -1);
        t->prior();
        QCOMPARE(c->currentText(), u"配件"_s);

        c->setEditable(true);
        // An editable box gets a new line edit; pending events are handled before keys are sent to
        // it.
        QTest::qWait(0);
        c->lineEdit()->selectAll();
        typeText(c->lineEdit(), u"自填"_s);
        // 自填 is not among the entries of the list, yet it is stored, since the field keeps text
        // and not a position in the list.
        QCOMPARE(t->asString(u"Kind"_s), u"自填"_s);
    }

    void lookupBoundHoldsTheKey()
    {
        auto units = makeUnits();
        auto *l = make<mv::DBLookupComboBox>();
        // The list is set before the field is bound, so the key 11 of the first record finds its
        // row and 件 is shown at once.
        l->setLookup(units.get(), u"UnitID"_s, u"UnitName"_s);
        l->bind(t.get(), u"UnitKey"_s);
        showWindow();
        QCOMPARE(l->count(), 3);
        QCOMPARE(l->currentText(), u"件"_s);
        QCOMPARE(l->keyValue(), QVariant(11));
        // Watches only from here, so the change of key made by binding does not count.
        QSignalSpy keys(l, &mv::DBLookupComboBox::keyChanged);

        QTest::keyClick(l, Qt::Key_Down);
        QCOMPARE(t->state(), DataSet::State::Edit);
        QCOMPARE(t->value(u"UnitKey"_s), QVariant(12));
        QCOMPARE(keys.count(), 1);
        t->post();

        t->next(); // null key: nothing chosen
        QCOMPARE(l->currentIndex(), -1);
        QVERIFY(l->keyValue().isNull());
        l->setKeyValue(10); // code: shown, not written
        QCOMPARE(l->currentText(), u"台"_s);
        QVERIFY(t->isNull(u"UnitKey"_s));

        // The list follows its dataset.
        units->append();
        units->setValue(u"UnitID"_s, 20);
        units->setValue(u"UnitName"_s, u"吨"_s);
        units->post();
        QCOMPARE(l->count(), 4);
        // Back on the first record, whose key 12 was posted above. It still shows 套 although the
        // list was filled anew in between.
        t->prior();
        QCOMPARE(l->currentText(), u"套"_s);
        // Choosing by text reports whether a row has that name; 米 is not in the list.
        QVERIFY(l->selectText(u"吨"_s));
        QCOMPARE(l->keyValue(), QVariant(20));
        QVERIFY(!l->selectText(u"米"_s));
    }

    void lookupEditableKeepsATypedText()
    {
        auto units = makeUnits();
        auto *l = make<mv::DBLookupComboBox>();
        l->setEditable(true);
        l->setLookup(units.get(), u"UnitID"_s, u"UnitName"_s);
        showWindow();
        // The box is not bound to a field here, so this covers the text and the key of the box
        // alone.
        l->lineEdit()->clear();
        typeText(l->lineEdit(), u"件"_s);
        QCOMPARE(l->keyValue(), QVariant(11));
        // 件 alone matched key 11. With the next character the text names no row, so the key is
        // dropped while the text stays.
        typeText(l->lineEdit(), u"数"_s);
        QCOMPARE(l->currentText(), u"件数"_s);
        QVERIFY(l->keyValue().isNull());
        units->refresh();
        units->close();
        units->open(); // reloaded (empty): the typed text stands
        QCOMPARE(l->count(), 0);
        QCOMPARE(l->currentText(), u"件数"_s);
    }

    // A box that keeps the name beside the key: a text that names no row leaves neither.
    void lookupNameFollowsTheKey()
    {
        auto units = makeUnits();
        auto *l = make<mv::DBLookupComboBox>();
        l->setEditable(true);
        l->setLookup(units.get(), u"UnitID"_s, u"UnitName"_s);
        l->setNameField(u"Name"_s);
        l->bind(t.get(), u"UnitKey"_s);
        showWindow();
        l->lineEdit()->selectAll();
        typeText(l->lineEdit(), u"套"_s);
        QCOMPARE(t->value(u"UnitKey"_s), QVariant(12));
        QCOMPARE(t->asString(u"Name"_s), u"套"_s);
        typeText(l->lineEdit(), u"子"_s); // "套子" names no unit
        QCOMPARE(l->currentText(), u"套子"_s);
        QVERIFY(t->isNull(u"UnitKey"_s));
        QVERIFY(t->isNull(u"Name"_s));
        // The text is 套 again and matches once more, so the key and the name both return without
        // the list being opened.
        QTest::keyClick(l->lineEdit(), Qt::Key_Backspace);
        QCOMPARE(t->value(u"UnitKey"_s), QVariant(12));
        QCOMPARE(t->asString(u"Name"_s), u"套"_s);
    }

    void checkBoxClickWritesBoolean()
    {
        auto *c = make<mv::DBCheckBox>(); // through the default constructor
        c->setText(u"启用"_s);
        c->bind(t.get(), u"Flag"_s);
        showWindow();
        QVERIFY(c->isChecked());
        // The first record has the flag set, so one click has to store false, and as a real
        // boolean.
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2));
        QCOMPARE(t->value(u"Flag"_s), QVariant(false));
        QCOMPARE(t->state(), DataSet::State::Edit);
        t->post();
        t->next();
        QVERIFY(!c->isChecked());
        // Ticked by code, the box differs from the record for a while; the field keeps false and
        // no edit begins.
        c->setChecked(true); // code
        QCOMPARE(t->state(), DataSet::State::Browse);
        QCOMPARE(t->value(u"Flag"_s), QVariant(false));
        t->setValue(u"Flag"_s, QVariant());
        QVERIFY(!c->isChecked()); // null shows unchecked
    }

    void dateEditEmptyAndDelete()
    {
        auto *d = make<mv::DBDateEdit>();
        d->bind(t.get(), u"Day"_s);
        showWindow();
        QCOMPARE(d->dateValue(), QVariant(QDate(2024, 3, 5)));
        QCOMPARE(d->text(), u"2024-03-05"_s);

        // One key empties the whole date, and the field becomes null instead of getting some
        // lowest date.
        QTest::keyClick(d, Qt::Key_Delete);
        QVERIFY(d->isEmpty());
        QVERIFY(d->dateValue().isNull());
        QVERIFY(d->text().trimmed().isEmpty());
        QCOMPARE(t->state(), DataSet::State::Edit);
        QVERIFY(t->isNull(u"Day"_s));
        // The date returns from the record, which shows that emptying the editor was an ordinary
        // edit that can be undone.
        t->cancel();
        QCOMPARE(d->dateValue(), QVariant(QDate(2024, 3, 5)));

        d->setDateValue(QDate(2020, 1, 1)); // code: not written
        QCOMPARE(t->state(), DataSet::State::Browse);
        QCOMPARE(t->asDateTime(u"Day"_s).date(), QDate(2024, 3, 5));

        t->next(); // a null date shows empty
        QVERIFY(d->isEmpty());
        // Typing into the empty editor: the start of a date is shown and not stored yet.
        typeText(d, u"2023"_s);
        QCOMPARE(d->text(), u"2023"_s);
        QCOMPARE(t->state(), DataSet::State::Browse);
        // The eighth digit completes 20230102, and the date is stored at once, without Return or a
        // change of focus.
        typeText(d, u"0102"_s);
        QCOMPARE(t->state(), DataSet::State::Edit);
        QCOMPARE(t->asDateTime(u"Day"_s).date(), QDate(2023, 1, 2));
    }

    // What is typed is what is stored: with or without separators, today included; an impossible
    // or unfinished date is refused with a message and the field keeps the date it had.
    void dateTypedIsStoredAsShown_data()
    {
        QTest::addColumn<bool>("fromEmpty");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("stored"); // invalid: refused
        const QDate today = QDate::currentDate();
        QTest::newRow("today as digits") << true << today.toString(u"yyyyMMdd"_s) << today;
        // Typing over a shown date has to replace it from the first key, not insert digits into
        // it.
        QTest::newRow("today over a date") << false << today.toString(u"yyyyMMdd"_s) << today;
        QTest::newRow("dashes") << true << u"2027-01-05"_s << QDate(2027, 1, 5);
        QTest::newRow("slashes, one digit") << false << u"2027/1/5"_s << QDate(2027, 1, 5);
        QTest::newRow("points") << true << u"2027.12.31"_s << QDate(2027, 12, 31);
        QTest::newRow("leap day") << true << u"20280229"_s << QDate(2028, 2, 29);
        // The impossible dates come with and without separators, because the digits alone are
        // complete after the eighth key while a date with separators may wait for Return. Both
        // ways have to end in the same refusal.
        QTest::newRow("30 February, dashes") << true << u"2027-02-30"_s << QDate();
        QTest::newRow("30 February") << false << u"20270230"_s << QDate();
        QTest::newRow("29 February, no leap year") << true << u"20270229"_s << QDate();
        QTest::newRow("31 April") << true << u"20260431"_s << QDate();
        QTest::newRow("month 13") << false << u"20271301"_s << QDate();
        QTest::newRow("unfinished") << true << u"2027-01"_s << QDate();
    }
    void dateTypedIsStoredAsShown()
    {
        QFETCH(bool, fromEmpty);
        QFETCH(QString, typed);
        QFETCH(QDate, stored);
        mv::MessageRecorder rec;
        auto *d = make<mv::DBDateEdit>();
        d->bind(t.get(), u"Day"_s);
        showWindow();
        // The second record has no date; the first has 5 March 2024.
        if (fromEmpty)
            t->next();
        // Kept for the refused rows, where the editor has to show this value again, be it a date
        // or empty.
        const QVariant before = d->dateValue();
        typeText(d, typed);
        QTest::keyClick(d, Qt::Key_Return); // settles a date typed short of its last key
        if (stored.isValid()) {
            QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
            QCOMPARE(t->asDateTime(u"Day"_s).date(), stored);
            QCOMPARE(d->text(), stored.toString(u"yyyy-MM-dd"_s));
        } else {
            // Only one message may come, although the text could be refused both by its last key
            // and by Return.
            QCOMPARE(rec.count(), 1);
            QCOMPARE(rec.lastText(), u"“%1”不是有效的日期，请按年月日输入，如 2027-01-05 或 20270105。"_s.arg(typed));
            QCOMPARE(d->dateValue(), before);
            QCOMPARE(t->isNull(u"Day"_s), fromEmpty);
            if (!fromEmpty)
                QCOMPARE(t->asDateTime(u"Day"_s).date(), QDate(2024, 3, 5));
        }
        t->post();
        t->first();
        t->next();
        t->prior(); // read back from the table
        QCOMPARE(d->dateValue(), t->isNull(u"Day"_s) ? QVariant() : QVariant(t->asDateTime(u"Day"_s).date()));
    }

    // A date typed as a Chinese user types it: full-width digits and 年 月 日, by key or through the
    // input method, no message while it is typed; what is no date is refused when the editor is
    // left, quoting all that was typed, and a key no date holds is refused with a tooltip.
    void dateTypedInChinese_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("inputMethod");
        QTest::addColumn<QDate>("stored"); // invalid: refused when left
        QTest::newRow("年月日") << u"2027年1月5日"_s << false << QDate(2027, 1, 5);
        // After 2027年1月1 the text could already be read as 1 January. It must not be settled
        // there, or the second digit of the day would be lost.
        QTest::newRow("年月日, two-digit day") << u"2027年1月11日"_s << false << QDate(2027, 1, 11);
        QTest::newRow("full-width digits") << u"２０２７０１０５"_s << false << QDate(2027, 1, 5);
        QTest::newRow("full-width 年月日 committed") << u"２０２７年１２月３１日"_s << true << QDate(2027, 12, 31);
        QTest::newRow("full-width signs") << u"２０２７－１－５"_s << false << QDate(2027, 1, 5);
        QTest::newRow("full-width slashes committed") << u"２０２７／１／５"_s << true << QDate(2027, 1, 5);
        // A year of two digits is not completed to 2027 but refused, and so is a text that stops
        // after the month.
        QTest::newRow("short year") << u"27-1-5"_s << false << QDate();
        QTest::newRow("no day") << u"2027年1月"_s << false << QDate();
    }
    void dateTypedInChinese()
    {
        QFETCH(QString, typed);
        QFETCH(bool, inputMethod);
        QFETCH(QDate, stored);
        mv::MessageRecorder rec;
        auto *d = make<mv::DBDateEdit>();
        auto *other = make<mv::DBTextEdit>();
        d->bind(t.get(), u"Day"_s);
        showWindow();
        d->setFocus();
        // No message is allowed up to this point, even for the two rows that are refused later.
        enterText(d, typed, inputMethod);
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
        QCOMPARE(d->text(), typed); // shown as typed until it is settled
        // Leaving the editor settles the text. A refusal does not hold the focus back: the other
        // editor has it in either case.
        QTest::keyClick(d, Qt::Key_Tab);
        QVERIFY(other->hasFocus());
        if (stored.isValid()) {
            QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
            QCOMPARE(t->asDateTime(u"Day"_s).date(), stored);
            QCOMPARE(d->text(), stored.toString(u"yyyy-MM-dd"_s));
        } else {
            QCOMPARE(rec.texts(),
                     QStringList{u"“%1”不是有效的日期，请按年月日输入，如 2027-01-05 或 20270105。"_s.arg(typed)});
            QCOMPARE(t->asDateTime(u"Day"_s).date(), QDate(2024, 3, 5));
            QCOMPARE(d->text(), u"2024-03-05"_s);
        }
    }

    void dateRefusesKeysNoDateHolds()
    {
        mv::MessageRecorder rec;
        auto *d = make<mv::DBDateEdit>();
        d->bind(t.get(), u"Day"_s);
        showWindow();
        d->setFocus();
        QToolTip::hideText();
        // Only the x is refused and 2027 stays, so the four digits typed next complete the date.
        typeText(d, u"2027x"_s);
        QVERIFY(QToolTip::isVisible());
        QVERIFY(QToolTip::text().contains(u"2027年1月5日"_s));
        typeText(d, u"0105"_s);
        QCOMPARE(d->text(), u"20270105"_s);
        QToolTip::hideText();
        // A whole date takes no further digit; the key is refused with a tooltip and the stored
        // date stays as it is.
        typeText(d, u"9"_s); // one key after a whole date
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(d->text(), u"20270105"_s);
        QVERIFY(rec.isEmpty());
        QCOMPARE(t->asDateTime(u"Day"_s).date(), QDate(2027, 1, 5));
    }

    // A click on a button while a date is half typed: the button's check refuses it once and
    // stops; a click elsewhere refuses it right after.
    void dateHalfTypedAtAClick()
    {
        mv::MessageRecorder rec;
        auto *d = make<mv::DBDateEdit>();
        auto *other = make<mv::DBTextEdit>();
        auto *ok = make<QPushButton>();
        ok->setText(u"确定"_s);
        QList<bool> checks;
        // Does what a button of a real window does first: it asks whether the typing can be
        // finished. The answers are collected, so the test also sees that the slot ran exactly
        // once.
        connect(ok, &QPushButton::clicked, ok, [&] { checks << mv::finishDateTyping(window.get()); });
        d->bind(t.get(), u"Day"_s);
        showWindow();
        const QString refusal = u"“2027-01”不是有效的日期，请按年月日输入，如 2027-01-05 或 20270105。"_s;
        d->setFocus();
        typeText(d, u"2027-01"_s);
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(checks, QList<bool>{false});
        QCOMPARE(rec.texts(), QStringList{refusal});
        // A refusal still waiting in the event loop would show up here as a second message.
        QCoreApplication::processEvents(); // nothing more to refuse
        QCOMPARE(rec.count(), 1);
        QCOMPARE(t->asDateTime(u"Day"_s).date(), QDate(2024, 3, 5));
        QCOMPARE(d->text(), u"2024-03-05"_s);

        rec.clear();
        d->setFocus();
        typeText(d, u"2027-01"_s);
        QTest::mouseClick(other, Qt::LeftButton);
        // The refusal comes only after the click has been handled, through the event loop, so the
        // check repeats until it arrives.
        QTRY_COMPARE(rec.texts(), QStringList{refusal});
        QCOMPARE(d->text(), u"2024-03-05"_s);
        // The half-typed date was never stored, so the dataset did not leave Browse state.
        QCOMPARE(t->state(), DataSet::State::Browse);
    }

    void dateEditStepsFromEmptyToToday()
    {
        auto *d = make<mv::DBDateEdit>();
        d->bind(t.get(), u"Day"_s);
        showWindow();
        t->next();
        QVERIFY(d->isEmpty());
        // From an empty editor a step does not count from a lowest date but gives today, and as
        // input of the user it is stored.
        QTest::keyClick(d, Qt::Key_Up);
        QCOMPARE(d->dateValue(), QVariant(QDate::currentDate()));
        QCOMPARE(t->asDateTime(u"Day"_s).date(), QDate::currentDate());
    }

    void emptyDateCalendarOpensOnThisMonth()
    {
        auto *d = make<mv::DBDateEdit>();
        d->bind(t.get(), u"Day"_s);
        showWindow();
        t->next();
        // Six pixels from the right edge is where the button that opens the calendar is drawn.
        QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(d->width() - 6, d->height() / 2));
        QCalendarWidget *cal = d->calendarWidget();
        QVERIFY(cal->isVisible());
        QCOMPARE(cal->yearShown(), QDate::currentDate().year());
        QCOMPARE(cal->monthShown(), QDate::currentDate().month());
        QVERIFY(d->isEmpty()); // opening the calendar chooses nothing
        QCOMPARE(t->state(), DataSet::State::Browse);
        // Closes the calendar, which would otherwise stay open over the window when the test ends.
        QTest::keyClick(cal, Qt::Key_Escape);
    }

    void focusColouring()
    {
        auto *a = make<mv::DBTextEdit>();
        auto *b = make<mv::DBComboBox>();
        b->setEditable(true);
        auto *c = make<mv::DBDateEdit>();
        // Taken before the colouring is installed, to have the colour that has to return when the
        // focus leaves.
        const QColor normal = a->palette().color(QPalette::Base);
        mv::installFocusColouring(window.get());
        showWindow();
        const QColor yellow(255, 255, 0);
        a->setFocus();
        QCOMPARE(a->palette().color(QPalette::Base), yellow);
        // The editor that loses the focus has to get its colour back in the same step in which the
        // next one turns yellow.
        b->setFocus();
        QCOMPARE(b->palette().color(QPalette::Base), yellow);
        QCOMPARE(a->palette().color(QPalette::Base), normal);
        QVERIFY(!a->testAttribute(Qt::WA_SetPalette)); // the window's own colours again
        c->setFocus();
        QCOMPARE(c->palette().color(QPalette::Base), yellow);
        QCOMPARE(b->palette().color(QPalette::Base), normal);
        // A list box that takes no typing shows its face in the button colour: that turns yellow.
        auto *d = make<mv::DBLookupComboBox>();
        // The box was added to a window already shown; the event loop makes it visible, and only
        // then can it take the focus. It was also made after installFocusColouring, so editors
        // added later have to be coloured too.
        QTest::qWait(0);
        const QColor face = d->palette().color(QPalette::Button);
        d->setFocus();
        QCOMPARE(d->palette().color(QPalette::Button), yellow);
        a->setFocus();
        QCOMPARE(d->palette().color(QPalette::Button), face);
    }
};

// Supplies main with an application object, which widgets need. The moc file is included because
// the test class is declared in this source file and not in a header.
QTEST_MAIN(TestWidgetsEditors)
#include "tst_widgets_editors.moc"
