#include "AccountsCommands.h"

#include "Commands.h"
#include "Sys_ChangePass_Frm.h"
#include "Sys_Functions.h"
#include "Sys_UserManager_Frm.h"
#include "platform/widgets/ErrorReport.h"
#include "platform/db/Connection.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

// The menus gate both commands at sign-in; the openers check again, so that no other way of
// running a command gets past the account rules.
bool mayChangeOwnPassword()
{
    const QString account = CurrentOperator.ZhangHao;
    if (account.isEmpty())
        return false;
    try {
        QSqlQuery q = mv::ConnectMain().run(u"select ChangPass from Sys_Users where UserZhangHao = :BianHao"_s,
                                            {{u"BianHao"_s, account}});
        return q.next() && !q.value(0).toBool();
    } catch (const std::exception &e) {
        mv::ErrorReport::failed(e, mv::OperationFailedText);
        return false;
    }
}

} // namespace

void RegisterAccountCommands()
{
    RegisterCommandOpener(u"BarBt_UserManager"_s, [] {
        if (CurrentOperator.ZhangHao == u"admin")
            ShowUserManager();
    });
    RegisterCommandOpener(u"BarBt_Pass"_s, [] {
        if (mayChangeOwnPassword())
            ShowChangePassDialog();
    });
}
