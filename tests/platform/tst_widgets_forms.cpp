/*
 * Checks how Enter carries the focus through the editors of a form, and how a layout builds
 * labelled, bound editors from a list of descriptions. The first tests join plain line edits into
 * a chain by hand, show the window and press Enter on whatever has the focus. The last one goes
 * the whole way: it describes six editors, chains them by name, types into them and reads the
 * values back from the buffer table. Each test begins with a new window, which owns the widgets
 * made in it.
 */
#include "platform/db/DataSet.h"
#include "platform/widgets/DataEditors.h"
#include "platform/widgets/EnterChain.h"
#include "platform/widgets/FieldLayout.h"
#include "support/UserInput.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using mv::EditorKind;
using mv::FieldKind;

// The Enter chain and the field layouts of the forms, driven from the keyboard.
class TestWidgetsForms : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> window;

    // The size is set before showing. 900 pixels leave room for the second column at 300 and for
    // the memo of 500.
    void showWindow()
    {
        window->resize(900, 300);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    // The window owns the editor. At 60 pixels wide, editors placed 70 apart do not overlap.
    QLineEdit *lineEdit(const QString &name, int x)
    {
        auto *e = new QLineEdit(window.get());
        e->setObjectName(name);
        e->setGeometry(x, 10, 60, 23);
        return e;
    }


private Q_SLOTS:
    void init() { window = std::make_unique<QWidget>(); }
    void cleanup() { window.reset(); }

    // The rows share one chain, a to b to c to d to e, in which b also has e as fallback. They
    // differ in the editors that cannot take the focus.
    void enterMovesToTheNextEditorThatCanTakeTheFocus_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QStringList>("disabled");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("finished");
        QTest::newRow("next") << u"a"_s << QStringList() << QStringList() << u"b"_s << false;
        QTest::newRow("next of a fallback link") << u"b"_s << QStringList() << QStringList() << u"c"_s << false;
        // b has a fallback of its own, so with c disabled the focus goes to e and not to d, the
        // successor of c.
        QTest::newRow("next disabled: the fallback") << u"b"_s << QStringList{u"c"_s} << QStringList() << u"e"_s << false;
        QTest::newRow("next hidden: the fallback") << u"b"_s << QStringList() << QStringList{u"c"_s} << u"e"_s << false;
        // a has no fallback, so the search goes on from the disabled b to the editor that follows
        // it.
        QTest::newRow("next disabled: its successor") << u"a"_s << QStringList{u"b"_s} << QStringList() << u"c"_s << false;
        QTest::newRow("two passed over") << u"c"_s << QStringList{u"d"_s} << QStringList() << u"e"_s << false;
        // There is nothing behind e, so the focus stays there and the action runs instead.
        QTest::newRow("last runs its action") << u"e"_s << QStringList() << QStringList() << u"e"_s << true;
    }
    void enterMovesToTheNextEditorThatCanTakeTheFocus()
    {
        QFETCH(QString, from);
        QFETCH(QStringList, disabled);
        QFETCH(QStringList, hidden);
        QFETCH(QString, to);
        QFETCH(bool, finished);
        QHash<QString, QWidget *> eds;
        int x = 0;
        // x grows before it is used, so the editors stand at 70, 140, 210, 280 and 350.
        for (const QString &n : {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s})
            eds.insert(n, lineEdit(n, x += 70));
        // Declared before the chain, whose finishing action holds a reference to it.
        bool done = false;
        mv::EnterChain chain(window.get());
        // sequence() sets the plain order first. link() then gives b the same successor again,
        // with e as second choice.
        chain.sequence({eds[u"a"_s], eds[u"b"_s], eds[u"c"_s], eds[u"d"_s], eds[u"e"_s]})
            .link(eds[u"b"_s], eds[u"c"_s], eds[u"e"_s])
            .finish(eds[u"e"_s], [&done] { done = true; });
        // The editors are disabled and hidden after the chain is built, so the chain has to look
        // at their state when Enter is pressed.
        for (const QString &n : disabled)
            eds[n]->setEnabled(false);
        // A child hidden explicitly stays hidden when its window is shown, so this can come before
        // showWindow().
        for (const QString &n : hidden)
            eds[n]->hide();
        showWindow();
        eds[from]->setFocus();
        mvtest::pressFocusKey(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), eds[to]);
        QCOMPARE(done, finished);
    }

    // advance() tells by its result whether the chain handled the focus: false for an editor
    // outside it, true inside it even where the focus cannot go further.
    void enterOutsideTheChainIsLeftToTheWindow()
    {
        auto *a = lineEdit(u"a"_s, 0);
        auto *b = lineEdit(u"b"_s, 70);
        auto *other = lineEdit(u"other"_s, 140);
        mv::EnterChain chain(window.get());
        chain.sequence({a, b});
        showWindow();
        other->setFocus();
        // False means that the key is not used up, so the window can still react to Enter.
        QVERIFY(!chain.advance());
        mvtest::pressFocusKey(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), other);
        a->setFocus();
        mvtest::pressFocusKey(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), b);
        // The last editor without an action keeps the focus.
        QVERIFY(chain.advance());
        QCOMPARE(QApplication::focusWidget(), b);
    }

    void onlyChainedEditorsTurnYellow()
    {
        auto *a = lineEdit(u"a"_s, 0);
        auto *other = lineEdit(u"other"_s, 70);
        // Taken while nothing has the focus, as the colour that must come back.
        const QColor normal = a->palette().color(QPalette::Base);
        mv::EnterChain chain(window.get());
        chain.sequence({a}).colourFocus();
        showWindow();
        a->setFocus();
        QCOMPARE(a->palette().color(QPalette::Base), QColor(255, 255, 0));
        // One focus change checks two things: a gets its normal colour back, and an editor outside
        // the chain stays uncoloured.
        other->setFocus();
        QCOMPARE(a->palette().color(QPalette::Base), normal);
        QCOMPARE(other->palette().color(QPalette::Base), normal);
    }

    // Both tables are declared before the layout that refers to them, so they outlive it.
    void layoutMakesLabelledBoundEditors()
    {
        mv::MemTable buffer;
        buffer.addField(u"Number"_s, FieldKind::String, 20);
        buffer.addField(u"Sort"_s, FieldKind::String, 20);
        buffer.addField(u"UnitKey"_s, FieldKind::Integer);
        buffer.addField(u"Day"_s, FieldKind::DateTime);
        buffer.addField(u"Note"_s, FieldKind::String, 500);
        buffer.addField(u"Invoice"_s, FieldKind::String, 20);
        buffer.createTable();
        // The editors need a record to write into. This one is blank, so each of them starts from
        // null.
        buffer.append();
        buffer.post();
        mv::MemTable units;
        units.addField(u"UnitID"_s, FieldKind::Integer);
        units.addField(u"UnitName"_s, FieldKind::String, 20);
        units.createTable();
        for (int i = 0; i < 2; ++i) {
            units.append();
            // The keys are 10 for 台 and 11 for 件.
            units.setValue(u"UnitID"_s, 10 + i);
            units.setValue(u"UnitName"_s, i ? u"件"_s : u"台"_s);
            units.post();
        }

        mv::FieldLayoutStyle style;
        style.columnLeft = {0, 300};
        // Left edges of the two columns; the column number of a description picks one of them.
        style.top = 5;
        mv::FieldLayout layout(window.get(), &buffer, style);
        layout.addRows(window.get(), {
            {.name = u"Ed_Number"_s, .field = u"Number"_s, .label = u"单号："_s, .required = true},
            {.name = u"Cb_Sort"_s, .field = u"Sort"_s, .label = u"种类："_s, .kind = EditorKind::Combo, .row = 1,
             .items = {QString(), u"农民"_s, u"牧民"_s}},
            {.name = u"Lcb_Unit"_s, .field = u"UnitKey"_s, .label = u"单位："_s, .kind = EditorKind::Lookup,
             .required = true, .column = 1, .lookup = {&units, u"UnitID"_s, u"UnitName"_s},
             .buttonName = u"SpBt_Unit"_s, .buttonHint = u"选择单位"_s},
            {.name = u"Date_Day"_s, .field = u"Day"_s, .label = u"日期："_s, .kind = EditorKind::Date, .column = 1, .row = 1},
            {.name = u"Memo_Note"_s, .field = u"Note"_s, .label = u"备注："_s, .kind = EditorKind::Memo, .width = 500,
             .row = 2, .height = 60, .maxLength = 5},
            {.name = u"Ed_Invoice"_s, .field = u"Invoice"_s, .label = u"发票号："_s, .column = 1, .row = 2, .hidden = true},
        });
        // The order differs from the order of creation and includes the hidden invoice, which has
        // to be passed over. The last argument closes the chain to a ring.
        layout.chain({u"Ed_Number"_s, u"Lcb_Unit"_s, u"Ed_Invoice"_s, u"Cb_Sort"_s, u"Date_Day"_s, u"Memo_Note"_s}, true);
        showWindow();

        // Labels: buddies, right-aligned, blue when required, placed by column and row.
        for (QWidget *e : layout.editors()) {
            QLabel *l = layout.label(e->objectName());
            QVERIFY(l);
            QCOMPARE(l->buddy(), e);
            // The editor starts 94 pixels to the right of its label's left edge, in both columns.
            QCOMPARE(e->x() - l->x(), 94);
        }
        const QColor blue(0, 0, 255);
        QCOMPARE(layout.label(u"Ed_Number"_s)->palette().color(QPalette::WindowText), blue);
        QCOMPARE(layout.label(u"Lcb_Unit"_s)->palette().color(QPalette::WindowText), blue);
        QVERIFY(layout.label(u"Cb_Sort"_s)->palette().color(QPalette::WindowText) != blue);
        QCOMPARE(layout.label(u"Lcb_Unit"_s)->x(), 300);
        // Row 0 starts at the top of 5, and row 1 lies 30 below it.
        QCOMPARE(layout.editor(u"Date_Day"_s)->y(), 35);
        QVERIFY(layout.editor(u"Ed_Invoice"_s)->isHidden());
        QCOMPARE(layout.button(u"SpBt_Unit"_s)->toolTip(), u"选择单位"_s);

        // The editors write what the user types into the buffer; Enter follows the chain.
        layout.editor(u"Ed_Number"_s)->setFocus();
        mvtest::typeIntoFocus(u"RK01"_s);
        QCOMPARE(buffer.asString(u"Number"_s), u"RK01"_s);
        QCOMPARE(layout.editor(u"Ed_Number"_s)->palette().color(QPalette::Base), QColor(255, 255, 0));
        mvtest::pressFocusKey(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), layout.editor(u"Lcb_Unit"_s));
        // With a null key nothing is chosen, so the first Down takes 台 and the second takes 件, key
        // 11.
        mvtest::pressFocusKey(Qt::Key_Down);
        mvtest::pressFocusKey(Qt::Key_Down);
        QCOMPARE(buffer.value(u"UnitKey"_s).toInt(), 11);
        mvtest::pressFocusKey(Qt::Key_Return); // the hidden invoice is passed over
        // An editable box may leave the focus to a part inside it, so editorOfFocus() is used to
        // find the editor itself.
        QCOMPARE(mv::editorOfFocus(QApplication::focusWidget()), layout.editor(u"Cb_Sort"_s));
        // 渔民 is not among the items; the box must write it all the same.
        mvtest::typeIntoFocus(u"渔民"_s);
        QCOMPARE(buffer.asString(u"Sort"_s), u"渔民"_s);
        // Two steps: from the kind to the date, then from the date to the memo.
        mvtest::pressFocusKey(Qt::Key_Return);
        mvtest::pressFocusKey(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), layout.editor(u"Memo_Note"_s));
        // The field would hold 500 characters, but the description limits this memo to 5, so the
        // last two of the seven are dropped.
        mvtest::typeIntoFocus(u"一二三四五六七"_s);
        QCOMPARE(buffer.asString(u"Note"_s), u"一二三四五"_s);
        // From the last back to the first.
        QVERIFY(layout.enterChain()->advance());
        QCOMPARE(QApplication::focusWidget(), layout.editor(u"Ed_Number"_s));

        // Widths follow the window; the chooser button stays beside its editor.
        layout.setEditorWidths(180);
        QWidget *unit = layout.editor(u"Lcb_Unit"_s);
        QCOMPARE(unit->width(), 180);
        // The hidden editor gets the new width too, so it fits when it is shown later.
        QCOMPARE(layout.editor(u"Ed_Invoice"_s)->width(), 180);
        // The button begins one pixel behind the editor: 180 wide plus a gap of 1.
        QCOMPARE(layout.button(u"SpBt_Unit"_s)->x(), unit->x() + 181);
    }
};

QTEST_MAIN(TestWidgetsForms)
#include "tst_widgets_forms.moc"
