/*
 * Fixes the shared voucher frame to the PeiJianChuKu ledger.
 */
#include "TaiZhang_PeiJianChuKu_Frm.h"

TTaiZhang_PeiJianChuKu_Form *TaiZhang_PeiJianChuKu_Form = nullptr;

TTaiZhang_PeiJianChuKu_Form::TTaiZhang_PeiJianChuKu_Form(QWidget *parent) : TTaiZhang_Base_Form(TaiZhangKind::PeiJianChuKu, parent) {}

TTaiZhang_PeiJianChuKu_Form::~TTaiZhang_PeiJianChuKu_Form()
{
    // Destroying a second instance must not clear the pointer to another one.
    if (TaiZhang_PeiJianChuKu_Form == this)
        TaiZhang_PeiJianChuKu_Form = nullptr;
}
