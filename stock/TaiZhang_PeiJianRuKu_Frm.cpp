/*
 * Binds the shared ledger window to the PeiJianRuKu kind; its behaviour comes from the base form.
 */
#include "TaiZhang_PeiJianRuKu_Frm.h"

RegisteredWindow<TTaiZhang_PeiJianRuKu_Form> TaiZhang_PeiJianRuKu_Form;

TTaiZhang_PeiJianRuKu_Form::TTaiZhang_PeiJianRuKu_Form(QWidget *parent) : TTaiZhang_Base_Form(TaiZhangKind::PeiJianRuKu, parent) {}

TTaiZhang_PeiJianRuKu_Form::~TTaiZhang_PeiJianRuKu_Form() = default;
