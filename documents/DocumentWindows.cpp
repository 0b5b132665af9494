/*
 * Ties the document and register command names to the functions that open their windows or run
 * their expiry checks. Registering opens nothing: each lambda body, including the making of a
 * check's description, runs when its command is called. It has to run before the first of these
 * commands is used.
 */
#include "DocumentWindows.h"

#include "Sys_BiaoZhunWakenCheck_Frm.h"
#include "Sys_FileManage_Frm.h"
#include "Sys_ZhengShuWakenCheck_Frm.h"
#include "TaiZhang_BiaoZhunManage_Frm.h"
#include "TaiZhang_ZhengShuManage_Frm.h"
#include "app/Commands.h"

using namespace Qt::StringLiterals;

void RegisterDocumentWindows()
{
    // From the menu: no record to find, the root category.
    RegisterCommandOpener(u"BarBt_ZhengShuManage"_s, [] { ShowZhengShuManage(TParaPack{-1, 0}); });
    RegisterCommandOpener(u"BarBt_BiaoZhunManage"_s, [] { ShowBiaoZhunManage(TParaPack{-1, 0}); });
    RegisterCommandOpener(u"BarBt_ZhengShuWakenCheck"_s, &ShowZhengShuWakenCheck);
    RegisterCommandOpener(u"BarBt_BiaoZhunWakenCheck"_s, &ShowBiaoZhunWakenCheck);
    // The expiry checks after the sign-in at start-up.
    RegisterCommandOpener(u"CheckCertificateExpiry"_s, [] { RunWakenCheckAfterSignIn(ZhengShuWakenDesc()); });
    RegisterCommandOpener(u"CheckStandardExpiry"_s, [] { RunWakenCheckAfterSignIn(BiaoZhunWakenDesc()); });
    RegisterCommandOpener(u"BarBt_FileManage"_s, [] { ShowFileManage(); });
}
