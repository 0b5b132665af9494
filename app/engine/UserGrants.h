#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace mv {
class Connection;
} // namespace mv

// What the user editor writes of an account besides its row: the functions copied from its user
// group (the older group scheme) and its privileges, the check that a name is free, and the
// privileges that go with a deleted account. The
// writes run inside the caller's transaction; nothing here shows anything, and database failures
// are thrown (mv::DbError).
namespace UserGrants {

// Whether an account of this name exists.
bool AccountTaken(mv::Connection &c, const QString &account);
// The functions of the user group copied to the account, each where it has it not yet.
void AddGroupFunctions(mv::Connection &c, const QString &account, int groupId);
// The functions of the user group taken from the account.
void RemoveGroupFunctions(mv::Connection &c, const QString &account, int groupId);
// The user's privileges: each of `granted` given where it is missing, each of `withdrawn` taken.
void SavePrivileges(mv::Connection &c, int userId, const QList<int> &granted, const QList<int> &withdrawn);
// Every privilege of the user, inside the transaction that deletes the account.
void DeletePrivileges(mv::Connection &c, const QVariant &userId);

} // namespace UserGrants
