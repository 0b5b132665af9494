/*
 * Binds the shared ledger window to the PeiJianTuiKu kind; its behaviour comes from the base form.
 */
#include "TaiZhang_PeiJianTuiKu_Frm.h"

RegisteredWindow<TTaiZhang_PeiJianTuiKu_Form> TaiZhang_PeiJianTuiKu_Form;

TTaiZhang_PeiJianTuiKu_Form::TTaiZhang_PeiJianTuiKu_Form(QWidget *parent) : TTaiZhang_Base_Form(TaiZhangKind::PeiJianTuiKu, parent) {}

TTaiZhang_PeiJianTuiKu_Form::~TTaiZhang_PeiJianTuiKu_Form() = default;
