/*
 * Binds the shared ledger window to the ChengPinTuiKu kind; its behaviour comes from the base
 * form.
 */
#include "TaiZhang_ChengPinTuiKu_Frm.h"

RegisteredWindow<TTaiZhang_ChengPinTuiKu_Form> TaiZhang_ChengPinTuiKu_Form;

TTaiZhang_ChengPinTuiKu_Form::TTaiZhang_ChengPinTuiKu_Form(QWidget *parent) : TTaiZhang_Base_Form(TaiZhangKind::ChengPinTuiKu, parent) {}

TTaiZhang_ChengPinTuiKu_Form::~TTaiZhang_ChengPinTuiKu_Form() = default;
