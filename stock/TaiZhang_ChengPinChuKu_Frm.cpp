/*
 * Binds the shared ledger window to the ChengPinChuKu kind; its behaviour comes from the base
 * form.
 */
#include "TaiZhang_ChengPinChuKu_Frm.h"

RegisteredWindow<TTaiZhang_ChengPinChuKu_Form> TaiZhang_ChengPinChuKu_Form;

TTaiZhang_ChengPinChuKu_Form::TTaiZhang_ChengPinChuKu_Form(QWidget *parent) : TTaiZhang_Base_Form(TaiZhangKind::ChengPinChuKu, parent) {}

TTaiZhang_ChengPinChuKu_Form::~TTaiZhang_ChengPinChuKu_Form() = default;
