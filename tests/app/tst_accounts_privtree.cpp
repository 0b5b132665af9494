/*
 * Checks the tree of privileges in both directions: how the rows of Privilege and a user's grants
 * become nodes with check marks, and how the marks become grants again when the user editor saves.
 * loadTree fills a bare CheckTree for the reading side, while editAndSave opens the real editor on
 * an existing user and presses OK. Nodes are found by the privilege id in their node data and
 * switched with the Space key. Grants are read back from the database after each save, so the
 * tests see what was stored and not what the tree shows.
 */
#include "MainWindowFixture.h"
#include "app/Add_User_Frm.h"
#include "app/PrivilegeTreeUtils.h"
#include "app/UserPassword.h"
#include "platform/db/DataSet.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/DialogRunner.h"
#include "platform/widgets/Messages.h"
#include "support/TestSupport.h"

#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidgetItem>

using namespace Qt::StringLiterals;

namespace {

using States = QMap<int, Qt::CheckState>;

// The commands below privilege 2, in the order the tree must show them;
// treeFollowsThePrivilegeTable compares the order too.
const QList<int> kGroup2{201, 202, 203, 204, 205};

// Looks through all nodes for the privilege id. The root answers to -1, and an id without a node
// gives null, which grantsOutsideTheTreeAreKept relies on.
QTreeWidgetItem *nodeOf(mv::CheckTree *tree, int id)
{
    for (QTreeWidgetItem *item : tree->allNodes())
        if (TPrivilegeTreeFill::nodeData(item).ID == id)
            return item;
    return nullptr;
}

void addUser(int id, const QString &account, const QList<int> &grants)
{
    mvframe::addUser(mv::ConnectMain(), id, account, QString(), 0, false, grants);
}

using mvframe::grantsOf;

// Presses Space on a node, as a user toggles it.
void toggle(mv::CheckTree *tree, int id)
{
    // A missing node fails the test, but QVERIFY returns from this helper only and the caller goes
    // on.
    QTreeWidgetItem *item = nodeOf(tree, id);
    QVERIFY(item);
    // Space acts on the current item of the tree, so the node is made current before the key is
    // sent.
    tree->setFocus();
    tree->setCurrentItem(item);
    QTest::keyClick(tree, Qt::Key_Space);
}

} // namespace

class TestAccountsPrivTree : public QObject {
    Q_OBJECT
    std::unique_ptr<mvtest::TestDb> db;

    // The filler object ends with this function while the tree lives on, so texts, states and node
    // data have to be complete when FillTree returns. A userId of 0 stands for a user not yet
    // stored and shows no grants.
    std::unique_ptr<mv::CheckTree> loadTree(int userId)
    {
        auto tree = std::make_unique<mv::CheckTree>();
        TPrivilegeTreeUtils utils(tree.get(), u"所有权限"_s, u"Privilege_Name"_s, u"Parent_Privilegeid"_s,
                                  u"Privilege_Id"_s, userId, u"Privilege"_s, mv::ConnectMain());
        utils.FillTree();
        return tree;
    }

    // Opens the editor for an existing user, lets `work` change the tree, and saves.
    void editAndSave(int userId, const std::function<void(TAdd_User_Form *)> &work)
    {
        mv::DataSet users(mv::ConnectMain());
        users.setSql(u"select * from Sys_Users order by UserID"_s);
        users.open();
        // The editor receives the data set, not an id. Placing it on the user's row is what
        // selects the user to edit.
        QVERIFY(users.locate(u"UserID"_s, userId));
        // Set at the very end of the script, so it stays false when no editor opens or when the
        // cast fails and QVERIFY leaves the script early.
        bool ran = false;
        mv::DialogRunner::push([&](QDialog *d) {
            auto *f = qobject_cast<TAdd_User_Form *>(d);
            QVERIFY(f);
            // The tree lies on this page, which is brought to the front before `work` sends keys
            // to the tree.
            f->RzPC_UserInfo->setCurrentWidget(f->TabSheet1);
            work(f);
            QTest::mouseClick(f->btnOK, Qt::LeftButton);
            ran = true;
        });
        mv::MessageRecorder rec;
        QVERIFY(ShowUserEditor(0, &users));
        QVERIFY(ran);
        QVERIFY2(rec.isEmpty(), qPrintable(rec.texts().join(u'|')));
    }

private Q_SLOTS:
    void initTestCase_data() { mvtest::addBackendRows(); }
    void init()
    {
        MV_OPEN_TEST_DB(db);
        mv::DialogRunner::clear();
        mv::DialogRunner::setScripted(true);
    }
    void cleanup() { db.reset(); }

    void treeFollowsThePrivilegeTable()
    {
        auto tree = loadTree(0);
        QCOMPARE(tree->topLevelItemCount(), 1);
        QTreeWidgetItem *root = tree->topLevelItem(0);
        QCOMPARE(root->text(0), u"所有权限"_s);
        // The root is no privilege of the table and carries -1, which is why no list of saved
        // grants below contains it.
        QCOMPARE(TPrivilegeTreeFill::nodeData(root).ID, -1);
        QList<int> top;
        for (int i = 0; i < root->childCount(); ++i)
            top << TPrivilegeTreeFill::nodeData(root->child(i)).ID;
        QCOMPARE(top, (QList<int>{1, 2, 3, 4, 5, 6, 7, 20}));
        QTreeWidgetItem *group = nodeOf(tree.get(), 2);
        QCOMPARE(group->text(0), u"原材料管理"_s);
        QList<int> children;
        for (int i = 0; i < group->childCount(); ++i)
            children << TPrivilegeTreeFill::nodeData(group->child(i)).ID;
        QCOMPARE(children, kGroup2);
        QCOMPARE(nodeOf(tree.get(), 201)->text(0), u"原材料信息"_s);
        // A new user: nothing granted.
        QVERIFY(tree->checkedOrPartial().isEmpty());
    }

    void grantsShown_data()
    {
        QTest::addColumn<QList<int>>("grants");
        QTest::addColumn<States>("expected");
        // A group shows the sum of its children: with 201 ticked and 202 not, group 2 is partly
        // checked, and so is the root.
        QTest::newRow("one command and its group") << QList<int>{2, 201}
                                                   << States{{201, Qt::Checked}, {202, Qt::Unchecked},
                                                             {2, Qt::PartiallyChecked}, {-1, Qt::PartiallyChecked}};
        // A grant for the group without any of its commands does not show: node 2 takes its state
        // from its children, and none of them is granted.
        QTest::newRow("group alone") << QList<int>{2} << States{{2, Qt::Unchecked}, {201, Qt::Unchecked}};
        QTest::newRow("whole group") << (QList<int>{2} + kGroup2)
                                     << States{{2, Qt::Checked}, {205, Qt::Checked}, {3, Qt::Unchecked}};
        QTest::newRow("grants of another user only") << QList<int>{} << States{{-1, Qt::Unchecked}};
    }

    void grantsShown()
    {
        QFETCH(QList<int>, grants);
        QFETCH(States, expected);
        addUser(7, u"zhang"_s, grants);
        // The second user holds all of group 3 in each row, so a tree filled without regard to the
        // user would show marks where the first user has none.
        addUser(8, u"li"_s, {3, 301, 302, 303, 304, 305});
        auto tree = loadTree(7);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(mv::CheckTree::state(nodeOf(tree.get(), it.key())), it.value());
    }

    void userTogglesFollowTheTriStateRules()
    {
        auto tree = loadTree(0);
        tree->show();
        tree->expandAll();
        toggle(tree.get(), 2);
        for (int id : kGroup2)
            QCOMPARE(mv::CheckTree::state(nodeOf(tree.get(), id)), Qt::Checked);
        // Group 2 is full but the other groups are empty, so the root is only partly checked.
        QCOMPARE(mv::CheckTree::state(nodeOf(tree.get(), -1)), Qt::PartiallyChecked);
        toggle(tree.get(), 203);
        QCOMPARE(mv::CheckTree::state(nodeOf(tree.get(), 203)), Qt::Unchecked);
        QCOMPARE(mv::CheckTree::state(nodeOf(tree.get(), 2)), Qt::PartiallyChecked);
        // A partly checked node becomes checked, with its whole branch.
        toggle(tree.get(), 2);
        QCOMPARE(mv::CheckTree::state(nodeOf(tree.get(), 2)), Qt::Checked);
        QCOMPARE(mv::CheckTree::state(nodeOf(tree.get(), 203)), Qt::Checked);
        toggle(tree.get(), -1);
        // The root was partly checked, so one Space fills the whole tree. The count covers all
        // nodes, the root included.
        QCOMPARE(tree->checkedOrPartial().size(), tree->allNodes().size());
        toggle(tree.get(), -1);
        QVERIFY(tree->checkedOrPartial().isEmpty());
    }

    void savingWritesCheckedAndPartlyCheckedNodes_data()
    {
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<QList<int>>("toggles");
        QTest::addColumn<QList<int>>("after");
        QTest::newRow("check a group") << QList<int>{} << QList<int>{2} << (QList<int>{2} + kGroup2);
        // Without 203 the group is partly checked, and a partly checked group is still written: 2
        // stays in the list beside its four remaining commands.
        QTest::newRow("uncheck one of a full group")
            << (QList<int>{2} + kGroup2) << QList<int>{203} << QList<int>{2, 201, 202, 204, 205};
        // Ticking 2002 alone makes its group 20 partly checked, so two rows are stored for one
        // tick.
        QTest::newRow("one command") << QList<int>{} << QList<int>{2002} << QList<int>{20, 2002};
        // The root starts partly checked, so the first Space checks everything and only the second
        // one clears it. One toggle would grant every privilege in the tree.
        QTest::newRow("uncheck everything") << QList<int>{1, 101, 2, 201} << QList<int>{-1, -1} << QList<int>{};
        QTest::newRow("no change") << QList<int>{2, 201} << QList<int>{} << QList<int>{2, 201};
    }

    void savingWritesCheckedAndPartlyCheckedNodes()
    {
        QFETCH(QList<int>, before);
        QFETCH(QList<int>, toggles);
        QFETCH(QList<int>, after);
        addUser(7, u"zhang"_s, before);
        editAndSave(7, [&](TAdd_User_Form *f) {
            for (int id : toggles)
                toggle(f->RzCT_Privilege, id);
        });
        QCOMPARE(grantsOf(7), after);
        // Saving again without a change keeps the same rows.
        editAndSave(7, [](TAdd_User_Form *) {});
        QCOMPARE(grantsOf(7), after);
        // The administrator's grants are untouched.
        QCOMPARE(grantsOf(1).size(), mv::ConnectMain().scalar(u"select count(*) from Privilege"_s).toInt());
    }

    void grantsOutsideTheTreeAreKept()
    {
        // Two privileges that only refer to each other hang under no node of the tree.
        mv::Connection &c = mv::ConnectMain();
        c.exec(u"insert into Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) values (900, NULL, 'x')"_s);
        c.exec(u"insert into Privilege (Privilege_Id, Parent_Privilegeid, Privilege_Name) values (901, 900, 'y')"_s);
        // Each of the two rows needs the other as its parent, so 900 is first stored without one
        // and the loop is closed here.
        c.exec(u"update Privilege set Parent_Privilegeid = 901 where Privilege_Id = 900"_s);
        addUser(7, u"zhang"_s, {2, 201, 901});
        editAndSave(7, [](TAdd_User_Form *f) {
            QVERIFY(!nodeOf(f->RzCT_Privilege, 901));
            toggle(f->RzCT_Privilege, -1); // partly checked -> checked
            toggle(f->RzCT_Privilege, -1); // -> unchecked
        });
        // 2 and 201 had nodes and were cleared, so they are gone. 901 had no node, so the user
        // could neither see nor untick it, and saving must not remove it: a save may replace only
        // grants that the tree can show.
        QCOMPARE(grantsOf(7), QList<int>{901});
    }
};

QTEST_MAIN(TestAccountsPrivTree)
#include "tst_accounts_privtree.moc"
