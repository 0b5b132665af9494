/*
 * Builds the register window from the certificate description and gives the base form's datasets
 * and grid a second set of names, which point to the same objects.
 */
#include "TaiZhang_ZhengShuManage_Frm.h"

RegisteredWindow<TTaiZhang_ZhengShuManage_Form> TaiZhang_ZhengShuManage_Form;

TTaiZhang_ZhengShuManage_Form::TTaiZhang_ZhengShuManage_Form(QWidget *parent)
    : TTaiZhang_Register_Form(ZhengShuRegisterDesc(), parent)
{
    DSet_ZhengShuInfo = DSet_Info;
    DS_ZhengShuInfo = DSet_Info;
    DSet_ZhengShu_JiLu = DSet_JiLu;
    DBG_ZhengShu_JiLu = DBG_JiLu;
}

TTaiZhang_ZhengShuManage_Form::~TTaiZhang_ZhengShuManage_Form() = default;

void ShowZhengShuManage(const TParaPack &pack)
{
    ShowRegister(TaiZhang_ZhengShuManage_Form, pack);
}
