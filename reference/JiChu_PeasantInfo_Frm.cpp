#include "JiChu_PeasantInfo_Frm.h"

#include "Add_PeasantInfo_Frm.h"
#include "Modify_PeasantInfo_Frm.h"


using namespace Qt::StringLiterals;

RegisteredWindow<TJiChu_PeasantInfo_Form> JiChu_PeasantInfo_Form;

namespace {

// Buyers are entered through dialogs: 增加 opens the new-buyer dialog, 修改 the edit dialog.
const JiChuDescriptor &peasantInfoDescriptor()
{
    // Static because the base form keeps a reference to the descriptor, not a copy, so it has to
    // outlive the window. The hooks ignore the form they are given: ModifyPeasantInfo looks the
    // window up through the global pointer. The type-table members stay unset, since the party
    // kind stands in for them.
    static const JiChuDescriptor d = JiChuDescriptor{
        .kind = JiChuKind::PeasantInfo,
        .stem = u"PeasantInfo"_s,
        .caption = u"购机用户信息"_s,
        .nameLabel = u"姓名"_s,
        .party = PartyKind::PeasantInfo,
        .columns = PeasantInfoColumns(),
        .insert = [](TJiChu_Base_Form &) { AddPeasantInfo(); },
        .modify = [](TJiChu_Base_Form &) { ModifyPeasantInfo(); },
    }.completed();
    return d;
}

} // namespace

TJiChu_PeasantInfo_Form::TJiChu_PeasantInfo_Form(QWidget *parent) : TJiChu_Base_Form(peasantInfoDescriptor(), parent)
{
}

TJiChu_PeasantInfo_Form::~TJiChu_PeasantInfo_Form() = default;

QList<JiChuColumn> PeasantInfoColumns()
{
    return {
        {u"UnitName"_s, u"姓名"_s, 200, 100},
        {u"UnitAddress"_s, u"地址"_s, 200, 250},
        {u"IDNumber"_s, u"身份证号"_s, 100, 150},
        {u"Birthday"_s, u"出生日期"_s, 50, 100},
        {u"Sex"_s, u"性别"_s, 20, 50},
        {u"Culture"_s, u"文化程度"_s, 50, 100},
        {u"LinkmanTel"_s, u"联系电话"_s, 100, 150},
        {u"LinkmanMobileTel"_s, u"手机号码"_s, 50, 120},
        {u"PostalCode"_s, u"邮编"_s, 50, 100},
        {u"PeasantSort"_s, u"农户种类"_s, 50, 100},
        {u"SmallTowns"_s, u"乡镇"_s, 50, 100},
        {u"Bidada"_s, u"村名"_s, 50, 100},
        {u"Remark"_s, u"备注"_s, 500, 200},
    };
}

QList<mv::FieldDef> PeasantInfoFields()
{
    using K = mv::FieldKind;
    // Size stays 0 for the integer, decimal and date-time fields, which are added without one.
    auto f = [](const QString &name, K kind, int size = 0) {
        mv::FieldDef d;
        d.name = name;
        d.kind = kind;
        d.size = size;
        return d;
    };
    QList<mv::FieldDef> fields;
    // The shown columns come first and are all strings, Birthday included. UnitName, for example,
    // becomes a string field of size 200 titled 姓名; the pixel width of 100 is not carried over.
    for (const JiChuColumn &c : PeasantInfoColumns()) {
        mv::FieldDef d = f(c.field, K::String, c.size);
        d.label = c.label;
        fields << d;
    }
    // These fields are not grid columns and get no label. A column moved from here into
    // PeasantInfoColumns() must be removed here, or its field would be defined twice.
    fields << f(u"CustomerKeyID"_s, K::String, 50) << f(u"OrganizationKeyID"_s, K::String, 50)
           << f(u"CountryKeyID"_s, K::String, 50) << f(u"RegionKeyID"_s, K::String, 50)
           << f(u"LegalDeputy"_s, K::String, 50) << f(u"Linkman"_s, K::String, 50) << f(u"OwnerType"_s, K::Integer)
           << f(u"UnitNum"_s, K::String, 50) << f(u"Faxes"_s, K::String, 100) << f(u"Email"_s, K::String, 100)
           << f(u"UnitProperty"_s, K::String, 100) << f(u"BankKeyID"_s, K::String, 50)
           << f(u"BankName"_s, K::String, 200) << f(u"BankNumber"_s, K::String, 200)
           << f(u"BankAddress"_s, K::String, 200) << f(u"RegisterMoney"_s, K::String, 50)
           << f(u"WebAddress"_s, K::String, 200) << f(u"AppraiseInfo"_s, K::String, 2000)
           << f(u"Sequence"_s, K::Integer) << f(u"InputPeopleNum"_s, K::String, 50)
           << f(u"InputPeople"_s, K::String, 20) << f(u"InputDate"_s, K::DateTime) << f(u"Age"_s, K::String, 20)
           << f(u"MainCrops"_s, K::String, 100) << f(u"PloughArea"_s, K::String, 50)
           << f(u"ProductName"_s, K::String, 200) << f(u"ProductAmount"_s, K::Integer)
           << f(u"JiJuDaLei"_s, K::String, 100) << f(u"JiJuXiaoLei"_s, K::String, 100)
           << f(u"JiJuPinMu"_s, K::String, 100) << f(u"CountrySubsidy"_s, K::Decimal)
           << f(u"ProvinceSubsidy"_s, K::Decimal) << f(u"CitySubsidy"_s, K::Decimal)
           << f(u"CountySubsidy"_s, K::Decimal);
    return fields;
}
