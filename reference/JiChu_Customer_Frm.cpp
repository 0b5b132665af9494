#include "JiChu_Customer_Frm.h"

RegisteredWindow<TJiChu_Customer_Form> JiChu_Customer_Form;

TJiChu_Customer_Form::TJiChu_Customer_Form(QWidget *parent) : TJiChu_Base_Form(JiChuKind::Customer, parent) {}

TJiChu_Customer_Form::~TJiChu_Customer_Form() = default;
