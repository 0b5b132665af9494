#include "support/TestSupport.h"

#include "app/engine/UserGrants.h"
#include "platform/db/Connection.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

// An account's grants without the user editor: its privileges given and withdrawn, the functions
// of its user group copied and taken, the check that a name is free, and the privileges that go
// with a deleted account, on both back ends.
class TestUserGrants : public QObject {
    Q_OBJECT

    std::unique_ptr<mvtest::TestDb> db;
    mv::Connection &conn() { return db->connection(); }

    static constexpr int User = 2;
    static constexpr int OtherUser = 3;

    // The first column of a query's rows as integers.
    QList<int> ids(const QString &sql, const QVariant &key)
    {
        QSqlQuery q = conn().run(sql, {{u"k"_s, key}});
        QList<int> result;
        while (q.next())
            result << q.value(0).toInt();
        return result;
    }
    QList<int> privileges(int userId)
    {
        return ids(u"select PRIVILEGE_ID from Staff_Privilege where PARTY_ROLE_ID = :k order by PRIVILEGE_ID"_s, userId);
    }
    QList<int> functions(const QString &account)
    {
        return ids(u"select FuncID from Sys_UsersFunc where UserZhangHao = :k order by FuncID"_s, account);
    }

    void grant(int userId, const QList<int> &ids)
    {
        for (int id : ids)
            conn().exec(u"insert into Staff_Privilege (PARTY_ROLE_ID, PRIVILEGE_ID) values (:u, :p)"_s,
                        {{u"u"_s, userId}, {u"p"_s, id}});
    }

private Q_SLOTS:
    void initTestCase_data() { mvtest::addBackendRows(); }
    void init()
    {
        MV_OPEN_TEST_DB(db);
        for (int id : {User, OtherUser})
            conn().exec(u"insert into Sys_Users (UserID, UserZhangHao) values (:i, :a)"_s,
                        {{u"i"_s, id}, {u"a"_s, u"user%1"_s.arg(id)}});
    }
    void cleanup() { db.reset(); }

    void savePrivileges_data()
    {
        // Privileges of the seeded tree (101 to 104); 9999 is none.
        QTest::addColumn<QList<int>>("before");
        QTest::addColumn<QList<int>>("granted");
        QTest::addColumn<QList<int>>("withdrawn");
        QTest::addColumn<QList<int>>("after"); // empty with `refused`: as before
        QTest::addColumn<bool>("refused");
        QTest::newRow("first grants") << QList<int>{} << QList<int>{101, 102} << QList<int>{103} << QList<int>{101, 102}
                                      << false;
        QTest::newRow("kept grants are not doubled") << QList<int>{101} << QList<int>{101, 104} << QList<int>{}
                                                     << QList<int>{101, 104} << false;
        QTest::newRow("withdrawn") << QList<int>{101, 102, 103} << QList<int>{102} << QList<int>{101, 103}
                                   << QList<int>{102} << false;
        QTest::newRow("all withdrawn") << QList<int>{101, 102} << QList<int>{} << QList<int>{101, 102, 104}
                                       << QList<int>{} << false;
        QTest::newRow("a privilege that does not exist") << QList<int>{101} << QList<int>{102, 9999} << QList<int>{101}
                                                         << QList<int>{101} << true;
    }

    // The tree's ticks become the user's grants; a grant the database refuses undoes the whole
    // save of the caller's transaction. Another user's grants are never touched.
    void savePrivileges()
    {
        QFETCH(QList<int>, before);
        QFETCH(QList<int>, granted);
        QFETCH(QList<int>, withdrawn);
        QFETCH(QList<int>, after);
        QFETCH(bool, refused);
        grant(User, before);
        grant(OtherUser, {101, 102, 103});
        bool failed = false;
        try {
            mv::Transaction t(conn());
            UserGrants::SavePrivileges(conn(), User, granted, withdrawn);
            t.commit();
        } catch (const mv::DbError &e) {
            failed = true;
            QVERIFY(e.isReferenceViolation());
        }
        QCOMPARE(failed, refused);
        QVERIFY(!conn().inTransaction());
        QCOMPARE(privileges(User), after);
        QCOMPARE(privileges(OtherUser), (QList<int>{101, 102, 103}));
    }

    // A deleted account's privileges go with it; another account keeps its own.
    void deletePrivileges()
    {
        grant(User, {101, 102});
        grant(OtherUser, {101, 103});
        UserGrants::DeletePrivileges(conn(), User);
        QCOMPARE(privileges(User), QList<int>{});
        QCOMPARE(privileges(OtherUser), (QList<int>{101, 103}));
        // An account without privileges is no failure.
        UserGrants::DeletePrivileges(conn(), User);
    }

    // The older group scheme: the group's functions copied to the account where it lacks them, and
    // taken again, leaving functions of its own and other accounts alone.
    void groupFunctions()
    {
        conn().exec(u"insert into Sys_UsersSet (UserSetID, UserSetName) values (901, '组')"_s);
        for (int f : {9001, 9002, 9003, 9009}) {
            conn().exec(u"insert into Sys_Func (FuncID, FuncName) values (:f, 'f')"_s, {{u"f"_s, f}});
            if (f != 9009)
                conn().exec(u"insert into Sys_UsersSetFunc (UserSetID, FuncID) values (901, :f)"_s, {{u"f"_s, f}});
        }
        for (const auto &[account, f] : {std::pair{u"user2"_s, 9002}, std::pair{u"user2"_s, 9009}, std::pair{u"user3"_s, 9001}})
            conn().exec(u"insert into Sys_UsersFunc (UserZhangHao, FuncID) values (:a, :f)"_s, {{u"a"_s, account}, {u"f"_s, f}});

        UserGrants::AddGroupFunctions(conn(), u"user2"_s, 901);
        QCOMPARE(functions(u"user2"_s), (QList<int>{9001, 9002, 9003, 9009}));
        UserGrants::AddGroupFunctions(conn(), u"user2"_s, 901);
        QCOMPARE(functions(u"user2"_s), (QList<int>{9001, 9002, 9003, 9009}));
        UserGrants::RemoveGroupFunctions(conn(), u"user2"_s, 901);
        QCOMPARE(functions(u"user2"_s), QList<int>{9009});
        QCOMPARE(functions(u"user3"_s), QList<int>{9001});
        // A group without functions changes nothing.
        UserGrants::AddGroupFunctions(conn(), u"user2"_s, 902);
        QCOMPARE(functions(u"user2"_s), QList<int>{9009});
    }

    void accountTaken_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("taken");
        QTest::newRow("the seed account") << u"admin"_s << true;
        QTest::newRow("another") << u"user2"_s << true;
        QTest::newRow("case counts") << u"Admin"_s << false;
        QTest::newRow("blanks count") << u"admin "_s << false;
        QTest::newRow("free") << u"user9"_s << false;
    }

    // Names are compared exactly, as they are stored.
    void accountTaken()
    {
        QFETCH(QString, account);
        QFETCH(bool, taken);
        QCOMPARE(UserGrants::AccountTaken(conn(), account), taken);
    }
};

QTEST_MAIN(TestUserGrants)
#include "tst_user_grants.moc"
