/*
 * Builds the shared register window from the standards descriptor and opens it through
 * ShowRegister; the standard-named members only repeat base pointers, with two of them naming the
 * same data set.
 */
#include "TaiZhang_BiaoZhunManage_Frm.h"

RegisteredWindow<TTaiZhang_BiaoZhunManage_Form> TaiZhang_BiaoZhunManage_Form;

TTaiZhang_BiaoZhunManage_Form::TTaiZhang_BiaoZhunManage_Form(QWidget *parent)
    : TTaiZhang_Register_Form(BiaoZhunRegisterDesc(), parent)
{
    DSet_BiaoZhunInfo = DSet_Info;
    DS_BiaoZhunInfo = DSet_Info;
    DSet_BiaoZhun_JiLu = DSet_JiLu;
    DBG_BiaoZhun_JiLu = DBG_JiLu;
}

TTaiZhang_BiaoZhunManage_Form::~TTaiZhang_BiaoZhunManage_Form() = default;

void ShowBiaoZhunManage(const TParaPack &pack)
{
    ShowRegister(TaiZhang_BiaoZhunManage_Form, pack);
}
