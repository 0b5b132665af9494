/*
 * Binds the shared ledger window to the ChengPinRuKu kind; its behaviour comes from the base form.
 */
#include "TaiZhang_ChengPinRuKu_Frm.h"

RegisteredWindow<TTaiZhang_ChengPinRuKu_Form> TaiZhang_ChengPinRuKu_Form;

TTaiZhang_ChengPinRuKu_Form::TTaiZhang_ChengPinRuKu_Form(QWidget *parent) : TTaiZhang_Base_Form(TaiZhangKind::ChengPinRuKu, parent) {}

TTaiZhang_ChengPinRuKu_Form::~TTaiZhang_ChengPinRuKu_Form() = default;
