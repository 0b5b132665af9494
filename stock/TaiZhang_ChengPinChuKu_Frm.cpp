/*
 * Fixes the shared voucher frame to the ChengPinChuKu ledger.
 */
#include "TaiZhang_ChengPinChuKu_Frm.h"

TTaiZhang_ChengPinChuKu_Form *TaiZhang_ChengPinChuKu_Form = nullptr;

TTaiZhang_ChengPinChuKu_Form::TTaiZhang_ChengPinChuKu_Form(QWidget *parent) : TTaiZhang_Base_Form(TaiZhangKind::ChengPinChuKu, parent) {}

TTaiZhang_ChengPinChuKu_Form::~TTaiZhang_ChengPinChuKu_Form()
{
    // Destroying a second instance must not clear the pointer to another one.
    if (TaiZhang_ChengPinChuKu_Form == this)
        TaiZhang_ChengPinChuKu_Form = nullptr;
}
