#include "JiChu_BalanceMode_Frm.h"

RegisteredWindow<TJiChu_BalanceMode_Form> JiChu_BalanceMode_Form;

TJiChu_BalanceMode_Form::TJiChu_BalanceMode_Form(QWidget *parent) : TJiChu_Base_Form(JiChuKind::BalanceMode, parent) {}

TJiChu_BalanceMode_Form::~TJiChu_BalanceMode_Form() = default;
