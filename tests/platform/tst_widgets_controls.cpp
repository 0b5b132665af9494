/*
 * Exercises the tree with check boxes, the button bar, the status bar and the splitter as a user
 * and as calling code would. Most tests show the widget and wait for its window first, because
 * visibility, sizes and mouse clicks count only for a window on screen. Clicks and keys go through
 * Qt's event handling, and the results are read from the widgets' own state and signals. Where a
 * control can be changed both by hand and by code, both ways are tried and must agree.
 */
#include "platform/widgets/Controls.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using mv::CheckTree;

namespace {

// Clicks a node's check box as the mouse would.
void clickCheck(CheckTree &tree, QTreeWidgetItem *item)
{
    // Gives the row in viewport coordinates, which is why the click goes to the viewport. The row
    // must be visible, with its parents expanded.
    const QRect r = tree.visualItemRect(item);
    QStyleOptionViewItem opt;
    opt.initFrom(&tree);
    opt.rect = r;
    // Without this flag the style leaves no room for a check box and the rectangle would be of no
    // use for the click.
    opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = tree.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, &tree);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, box.center());
}

QStringList texts(const QList<QTreeWidgetItem *> &items)
{
    QStringList out;
    for (const QTreeWidgetItem *i : items)
        out << i->text(0);
    return out;
}

} // namespace

class TestWidgetsControls : public QObject {
    Q_OBJECT

    // 所有权限 > (系统 > (用户, 备份), 仓库 > (入库))
    struct Tree {
        // Owns the nodes, so the pointers below are valid as long as this struct lives.
        CheckTree tree;
        QTreeWidgetItem *root, *sys, *users, *backup, *stock, *in;
        Tree()
        {
            root = tree.addNode(nullptr, u"所有权限"_s, -1);
            sys = tree.addNode(root, u"系统"_s, 1);
            users = tree.addNode(sys, u"用户"_s, 11);
            backup = tree.addNode(sys, u"备份"_s, 12);
            stock = tree.addNode(root, u"仓库"_s, 2);
            in = tree.addNode(stock, u"入库"_s, 21);
            // A node below a closed parent has no visible row for clickCheck to hit.
            tree.expandAll();
        }
    };

private Q_SLOTS:
    // A parent's state comes from its children: all checked gives checked, some gives partly
    // checked, none gives unchecked. The changes go up through each level to the root.
    void checkTreeFollowsTheTriStateRules()
    {
        Tree t;
        QCOMPARE(t.tree.allNodes().size(), 6);
        QVERIFY(t.tree.checkedOrPartial().isEmpty()); // nodes start unchecked
        QCOMPARE(t.users->data(0, Qt::UserRole), QVariant(11));

        t.tree.setChecked(t.users, true);
        QCOMPARE(CheckTree::state(t.sys), Qt::PartiallyChecked);
        QCOMPARE(CheckTree::state(t.root), Qt::PartiallyChecked);
        // Partly checked parents are included, and the list runs from the top down, each parent
        // before its children.
        QCOMPARE(texts(t.tree.checkedOrPartial()), (QStringList{u"所有权限"_s, u"系统"_s, u"用户"_s}));

        t.tree.setChecked(t.backup, true);
        QCOMPARE(CheckTree::state(t.sys), Qt::Checked);
        QCOMPARE(CheckTree::state(t.root), Qt::PartiallyChecked);

        t.tree.setChecked(t.in, true);
        // This is the only child of 仓库, so that node becomes fully checked and with it the root.
        QCOMPARE(CheckTree::state(t.root), Qt::Checked);

        // Setting a parent sets its whole branch.
        t.tree.setChecked(t.sys, false);
        QCOMPARE(CheckTree::state(t.users), Qt::Unchecked);
        QCOMPARE(CheckTree::state(t.backup), Qt::Unchecked);
        // 仓库 is still checked, so the root falls back to partly checked and not to unchecked.
        QCOMPARE(CheckTree::state(t.root), Qt::PartiallyChecked);
        t.tree.setChecked(t.root, true);
        QCOMPARE(t.tree.checkedOrPartial().size(), 6);
        QCOMPARE(texts(t.tree.checkedOrPartial()),
                 (QStringList{u"所有权限"_s, u"系统"_s, u"用户"_s, u"备份"_s, u"仓库"_s, u"入库"_s}));
    }

    void checkTreeUserToggles()
    {
        Tree t;
        t.tree.resize(300, 300);
        t.tree.show();
        t.tree.activateWindow();
        // The key press further down needs the focus, which a widget gets only in an active
        // window.
        QVERIFY(QTest::qWaitForWindowActive(&t.tree));
        clickCheck(t.tree, t.users);
        QCOMPARE(CheckTree::state(t.users), Qt::Checked);
        QCOMPARE(CheckTree::state(t.sys), Qt::PartiallyChecked);
        // A partly checked node becomes checked, with its branch.
        clickCheck(t.tree, t.sys);
        QCOMPARE(CheckTree::state(t.sys), Qt::Checked);
        QCOMPARE(CheckTree::state(t.backup), Qt::Checked);
        // A checked node becomes unchecked.
        clickCheck(t.tree, t.sys);
        QCOMPARE(CheckTree::state(t.users), Qt::Unchecked);
        // Nothing under 仓库 has been checked in this test, so the root has no checked branch left.
        QCOMPARE(CheckTree::state(t.root), Qt::Unchecked);
        // Space toggles the current node.
        t.tree.setFocus();
        t.tree.setCurrentItem(t.in);
        QTest::keyClick(&t.tree, Qt::Key_Space);
        QCOMPARE(CheckTree::state(t.in), Qt::Checked);
        QCOMPARE(CheckTree::state(t.stock), Qt::Checked);
        QCOMPARE(CheckTree::state(t.root), Qt::PartiallyChecked);
        QCOMPARE(t.in->flags() & Qt::ItemIsEditable, Qt::ItemFlags()); // node texts are read-only
    }

    // Headers and buttons are addressed by the index they get when added; a button's index counts
    // within its header.
    void outlookBarHeadersAndButtons()
    {
        mv::OutlookBar bar;
        const int h0 = bar.addHeader(u"基础资料"_s, u"Header_JiChu"_s);
        const int h1 = bar.addHeader(u"库存管理"_s);
        QToolButton *b00 = bar.addButton(h0, u"仓库"_s, QIcon(), u"BarBtn_WareHouse"_s);
        QToolButton *b01 = bar.addButton(h0, u"颜色"_s);
        QToolButton *b10 = bar.addButton(h1, u"入库"_s, QIcon(), u"BarBt_RuKu"_s);
        bar.resize(180, 500);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));

        QCOMPARE(bar.headerCount(), 2);
        QCOMPARE(bar.buttonCount(h0), 2);
        QCOMPARE(bar.headerButton(h0)->objectName(), u"Header_JiChu"_s);
        QCOMPARE(bar.findChild<QToolButton *>(u"BarBtn_WareHouse"_s), b00);
        QCOMPARE(b00->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        QVERIFY(b00->width() >= 60 && b00->height() >= 60);
        // Compared with the parent and not the bar, whose width may include a frame or a scroll
        // bar.
        QCOMPARE(bar.headerButton(h0)->width(), bar.headerButton(h0)->parentWidget()->width()); // full-width headers
        // Every header starts opened.
        QVERIFY(bar.isHeaderOpen(h0));
        QVERIFY(bar.isHeaderOpen(h1));
        QVERIFY(b00->isVisible());
        QVERIFY(b10->isVisible());

        // A click on a header closes its buttons, another opens them again; the others stay.
        QTest::mouseClick(bar.headerButton(h0), Qt::LeftButton);
        QVERIFY(!bar.isHeaderOpen(h0));
        QVERIFY(!b00->isVisible());
        QVERIFY(b10->isVisible());
        QTest::mouseClick(bar.headerButton(h0), Qt::LeftButton);
        QVERIFY(bar.isHeaderOpen(h0));
        QVERIFY(b00->isVisible());

        // The spies start after the header clicks above and so count the button click alone.
        QSignalSpy clicks(&bar, &mv::OutlookBar::buttonClicked);
        QSignalSpy own(b10, &QToolButton::clicked);
        QTest::mouseClick(b10, Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.at(0).at(0).toInt(), h1);
        // 入库 is the third button added but the first under its header, so its index is 0.
        QCOMPARE(clicks.at(0).at(1).toInt(), 0);
        // The button's own signal still arrives, so code may connect to the button or to the bar.
        QCOMPARE(own.count(), 1);

        // Hidden headers and buttons are not shown; a header shown again is as it was.
        bar.setHeaderVisible(h1, false);
        QVERIFY(!bar.isHeaderVisible(h1));
        QVERIFY(!bar.headerButton(h1)->isVisible());
        // The button was not hidden itself; it disappears with its header and comes back with it
        // below.
        QVERIFY(!b10->isVisible());
        QVERIFY(b00->isVisible());
        bar.setButtonVisible(h0, 1, false);
        QVERIFY(!bar.isButtonVisible(h0, 1));
        QVERIFY(!b01->isVisible());
        QVERIFY(bar.isButtonVisible(h0, 0));
        bar.setHeaderVisible(h1, true);
        QVERIFY(bar.headerButton(h1)->isVisible());
        QVERIFY(b10->isVisible());
    }

    void statusBarPanels()
    {
        mv::PanelStatusBar bar;
        QCOMPARE(bar.addPanel(130, u"Panel_Operator"_s), 0);
        QCOMPARE(bar.addPanel(450), 1);
        // A width of 0 makes the panel take what is left: of 900 about 320 remain after 130 and
        // 450. The check below asks only for more than 100, as margins and the size grip differ
        // between styles.
        QCOMPARE(bar.addPanel(0), 2);
        bar.resize(900, 24);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        bar.setPanelText(0, u"操作员：admin"_s);
        QCOMPARE(bar.panelText(0), u"操作员：admin"_s);
        QCOMPARE(bar.panel(0)->objectName(), u"Panel_Operator"_s);
        QCOMPARE(bar.panel(0)->width(), 130);
        QCOMPARE(bar.panel(1)->width(), 450);
        QVERIFY(bar.panel(2)->width() > 100); // takes the rest
        // Side by side from the left edge.
        QVERIFY(bar.panel(0)->mapTo(&bar, QPoint(0, 0)).x() <= 4);
        QCOMPARE(bar.panel(1)->mapTo(&bar, QPoint(0, 0)).x(), bar.panel(0)->mapTo(&bar, QPoint(0, 0)).x() + 130);
        QCOMPARE(bar.panel(2)->mapTo(&bar, QPoint(0, 0)).x(), bar.panel(1)->mapTo(&bar, QPoint(0, 0)).x() + 450);
        QCOMPARE(bar.panelCount(), 3);
        bar.showMessage(u"临时"_s);
        // A plain QStatusBar hides the widgets added with addWidget while a temporary message is
        // shown.
        QVERIFY(bar.panel(0)->isVisible()); // a temporary message leaves the panels
        // An index past the last panel gives an empty text and no crash.
        QCOMPARE(bar.panelText(5), QString());
    }

    // The hook accepts 150 to 200, so the rows try both limits, the value just outside each, one
    // in the middle and one far below.
    void splitterVetoesSizes_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("taken");
        QTest::newRow("149") << 149 << false;
        QTest::newRow("150") << 150 << true;
        QTest::newRow("175") << 175 << true;
        QTest::newRow("200") << 200 << true;
        QTest::newRow("201") << 201 << false;
        QTest::newRow("40") << 40 << false;
    }

    void splitterVetoesSizes()
    {
        QFETCH(int, size);
        QFETCH(bool, taken);
        mv::Splitter split(Qt::Horizontal);
        split.addWidget(new QWidget);
        split.addWidget(new QWidget);
        split.setHandleWidth(8);
        split.resize(800, 400);
        // 180 + 612 + 8 for the handle fill the width of 800, so the splitter does not have to
        // scale the sizes.
        split.setSizes({180, 612});
        split.show();
        QVERIFY(QTest::qWaitForWindowExposed(&split));
        QCOMPARE(split.sizes().at(0), 180);
        QList<int> asked;
        // Receives the size the first pane would get and answers whether it may. The sizes are
        // recorded to show what was asked.
        split.canResize = [&asked](int newSize) {
            asked << newSize;
            return newSize >= 150 && newSize <= 200;
        };

        // By the mouse on the handle.
        QSplitterHandle *handle = split.handle(1);
        const QPoint grip(handle->width() / 2, handle->height() / 2);
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        // Built by hand so that it carries the left button as held, without which the handle
        // ignores the move, and the global position, from which it works out the new place. For
        // 149 the mouse moves by 149 - 180 = -31.
        QMouseEvent move(QEvent::MouseMove, grip + QPoint(size - 180, 0), handle->mapToGlobal(grip + QPoint(size - 180, 0)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &move);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(size - 180, 0));
        // The hook is asked once for the whole drag, with the size wanted and not one already
        // adjusted.
        QCOMPARE(asked, QList<int>{size});
        // A refused size leaves the pane as it was; it is not moved to the nearest allowed one, so
        // 201 gives 180 and not 200.
        QCOMPARE(split.sizes().at(0), taken ? size : 180);

        // By code, as a drag would.
        split.setSizes({180, 612});
        // The drag by mouse may have moved the pane, hence the reset above. dragTo also tells the
        // caller whether the size was taken.
        QCOMPARE(split.dragTo(size), taken);
        QCOMPARE(split.sizes().at(0), taken ? size : 180);

        // No hook: every size is taken.
        split.canResize = nullptr;
        // 100 lies outside the range of the former hook, so it can be taken only because the hook
        // is gone.
        QVERIFY(split.dragTo(100));
        QCOMPARE(split.sizes().at(0), 100);
    }
};

QTEST_MAIN(TestWidgetsControls)
#include "tst_widgets_controls.moc"
