#include "UserGrants.h"

#include "platform/db/Connection.h"

#include <QSqlQuery>
#include <QVariant>

using namespace Qt::StringLiterals;

namespace {

const QString SqlDuplicate = u"select * from Sys_Users where (UserZhangHao = :UserZhangHao)"_s;
const QString SqlGroupFuncs = u"SELECT FuncID from Sys_UsersSetFunc "_s u"WHERE UserSetID = :UserSetID"_s;
const QString SqlUserFuncFind = u"SELECT * from Sys_UsersFunc "_s u"WHERE UserZhangHao = :UserZhangHao and FuncID = :FuncID"_s;
const QString SqlUserFuncInsert = u"INSERT INTO Sys_UsersFunc (UserZhangHao, FuncID) "_s u"VALUES (:UserZhangHao, :FuncID)"_s;
const QString SqlUserFuncDelete = u"DELETE FROM Sys_UsersFunc WHERE UserZhangHao = :UserZhangHao "_s u"AND FuncID = :FuncID"_s;
const QString SqlGrantDelete = u"DELETE FROM Staff_Privilege "_s u"where PARTY_ROLE_ID = :PARTY_ROLE_ID "_s
    u"and PRIVILEGE_ID = :PRIVILEGE_ID"_s;
const QString SqlGrantsDelete = u"delete from Staff_Privilege "_s u"where PARTY_ROLE_ID = :PARTY_ROLE_ID"_s;
const QString SqlGrantFind = u"SELECT * FROM Staff_Privilege "_s u"where PARTY_ROLE_ID = :PARTY_ROLE_ID "_s
    u"and PRIVILEGE_ID = :PRIVILEGE_ID"_s;
const QString SqlGrantInsert = u"INSERT INTO Staff_Privilege "_s u"(PARTY_ROLE_ID, PRIVILEGE_ID) "_s u"VALUES "_s
    u"(:PARTY_ROLE_ID, :PRIVILEGE_ID)"_s;

bool found(mv::Connection &c, const QString &sql, const mv::SqlParams &p)
{
    QSqlQuery q = c.run(sql, p);
    const bool any = q.next();
    q.finish();
    return any;
}

// The function ids of a user group, read to the end before anything else runs on the connection.
QList<QVariant> groupFunctions(mv::Connection &c, int groupId)
{
    QList<QVariant> funcs;
    QSqlQuery q = c.run(SqlGroupFuncs, {{u"UserSetID"_s, groupId}});
    while (q.next())
        funcs.append(q.value(0));
    return funcs;
}

} // namespace

namespace UserGrants {

bool AccountTaken(mv::Connection &c, const QString &account)
{
    return found(c, SqlDuplicate, {{u"UserZhangHao"_s, account}});
}

void AddGroupFunctions(mv::Connection &c, const QString &account, int groupId)
{
    for (const QVariant &func : groupFunctions(c, groupId)) {
        const mv::SqlParams p{{u"UserZhangHao"_s, account}, {u"FuncID"_s, func}};
        if (!found(c, SqlUserFuncFind, p))
            c.exec(SqlUserFuncInsert, p);
    }
}

void RemoveGroupFunctions(mv::Connection &c, const QString &account, int groupId)
{
    for (const QVariant &func : groupFunctions(c, groupId))
        c.exec(SqlUserFuncDelete, {{u"UserZhangHao"_s, account}, {u"FuncID"_s, func}});
}

void SavePrivileges(mv::Connection &c, int userId, const QList<int> &granted, const QList<int> &withdrawn)
{
    for (int id : withdrawn)
        c.exec(SqlGrantDelete, {{u"PARTY_ROLE_ID"_s, userId}, {u"PRIVILEGE_ID"_s, id}});
    for (int id : granted) {
        const mv::SqlParams p{{u"PARTY_ROLE_ID"_s, userId}, {u"PRIVILEGE_ID"_s, id}};
        if (!found(c, SqlGrantFind, p))
            c.exec(SqlGrantInsert, p);
    }
}

void DeletePrivileges(mv::Connection &c, const QVariant &userId)
{
    c.exec(SqlGrantsDelete, {{u"PARTY_ROLE_ID"_s, userId}});
}

} // namespace UserGrants
