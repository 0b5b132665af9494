/*
 * Binds the shared ledger window to the PeiJianChuKu kind; its behaviour comes from the base form.
 */
#include "TaiZhang_PeiJianChuKu_Frm.h"

RegisteredWindow<TTaiZhang_PeiJianChuKu_Form> TaiZhang_PeiJianChuKu_Form;

TTaiZhang_PeiJianChuKu_Form::TTaiZhang_PeiJianChuKu_Form(QWidget *parent) : TTaiZhang_Base_Form(TaiZhangKind::PeiJianChuKu, parent) {}

TTaiZhang_PeiJianChuKu_Form::~TTaiZhang_PeiJianChuKu_Form() = default;
