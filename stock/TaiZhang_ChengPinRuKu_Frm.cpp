/*
 * Fixes the shared voucher frame to the ChengPinRuKu ledger.
 */
#include "TaiZhang_ChengPinRuKu_Frm.h"

TTaiZhang_ChengPinRuKu_Form *TaiZhang_ChengPinRuKu_Form = nullptr;

TTaiZhang_ChengPinRuKu_Form::TTaiZhang_ChengPinRuKu_Form(QWidget *parent) : TTaiZhang_Base_Form(TaiZhangKind::ChengPinRuKu, parent) {}

TTaiZhang_ChengPinRuKu_Form::~TTaiZhang_ChengPinRuKu_Form()
{
    // Destroying a second instance must not clear the pointer to another one.
    if (TaiZhang_ChengPinRuKu_Form == this)
        TaiZhang_ChengPinRuKu_Form = nullptr;
}
