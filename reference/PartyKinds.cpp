/*
 * Holds the fixed table of party kinds and builds the SQL that lists a kind or looks for a name or
 * number within it. Two database tables hold five kinds, so each statement filters on OwnerType as
 * well as naming the table. Callers get an entry from PartyKindOf or walk PartyKinds, then ask
 * that entry for its statements.
 */
#include "PartyKinds.h"

using namespace Qt::StringLiterals;

QString PartyKindInfo::listSql() const
{
    return u"select * from %1 where OwnerType = %2 order by UnitName"_s.arg(table).arg(ownerType);
}

QStringList PartyKindInfo::nameCheckSql() const
{
    // Only %1 is filled in here; :UnitName stays in the text as a parameter for the caller to
    // bind. The first line ends in a space, so the two can be joined without a separator.
    return {u"Select UnitName From "_s + table + u" "_s, u"Where OwnerType = %1 and UnitName = :UnitName"_s.arg(ownerType)};
}

QStringList PartyKindInfo::numberCheckSql() const
{
    return {u"Select UnitNum From "_s + table + u" "_s, u"Where OwnerType = %1 and UnitNum = :UnitNum"_s.arg(ownerType)};
}

const QList<PartyKindInfo> &PartyKinds()
{
    // Built once, on the first call. An OwnerType is unique only within its table: 2 stands for
    // one kind in sal_tExpressCompany and another in sal_tCustomer, so table and ownerType must be
    // used together.
    static const QList<PartyKindInfo> kinds{
        {.kind = PartyKind::GongYingShang,
         .table = u"sal_tExpressCompany"_s,
         .keyField = u"ExpressCompanyKeyID"_s,
         .ownerType = 2,
         .emptyNameMessage = u"供应商名称不能为空！"_s,
         .nameTakenMessage = u"该供应商名称已存在,请重新输入！"_s,
         .numberTakenMessage = u"该编号已存在,请重新输入！"_s},
        {.kind = PartyKind::ManuFacturer,
         .table = u"sal_tExpressCompany"_s,
         .keyField = u"ExpressCompanyKeyID"_s,
         .ownerType = 3,
         .emptyNameMessage = u"生产厂商名称不能为空！"_s,
         .nameTakenMessage = u"该生产厂商名称已存在,请重新输入！"_s,
         .numberTakenMessage = u"该编号已存在,请重新输入！"_s},
        {.kind = PartyKind::ProductionDept,
         .table = u"sal_tCustomer"_s,
         .keyField = u"CustomerKeyID"_s,
         .ownerType = 2,
         .emptyNameMessage = u"部门名称不能为空！"_s,
         .nameTakenMessage = u"该部门名称已存在,请重新输入！"_s,
         .numberTakenMessage = u"该部门编号已存在,请重新输入！"_s},
        {.kind = PartyKind::Customer,
         .table = u"sal_tCustomer"_s,
         .keyField = u"CustomerKeyID"_s,
         .ownerType = 1,
         .emptyNameMessage = u"客户名称不能为空！"_s,
         .nameTakenMessage = u"该客户名称已存在,请重新输入！"_s,
         .numberTakenMessage = u"该客户编号已存在,请重新输入！"_s},
        // Machine buyers have no number.
        {.kind = PartyKind::PeasantInfo,
         .table = u"sal_tCustomer"_s,
         .keyField = u"CustomerKeyID"_s,
         .ownerType = 3,
         .emptyNameMessage = u"姓名不能为空！"_s,
         .nameTakenMessage = u"该姓名已存在,请重新输入！"_s},
    };
    return kinds;
}

const PartyKindInfo &PartyKindOf(PartyKind kind)
{
    // The reference returned points into the static list and stays valid while the program runs.
    for (const PartyKindInfo &k : PartyKinds()) {
        if (k.kind == kind)
            return k;
    }
    // Reaching this is undefined behaviour, so a new PartyKind value needs its entry in
    // PartyKinds() at the same time.
    Q_UNREACHABLE();
}
