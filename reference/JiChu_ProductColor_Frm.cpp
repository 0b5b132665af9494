#include "JiChu_ProductColor_Frm.h"

RegisteredWindow<TJiChu_ProductColor_Form> JiChu_ProductColor_Form;

TJiChu_ProductColor_Form::TJiChu_ProductColor_Form(QWidget *parent) : TJiChu_Base_Form(JiChuKind::ProductColor, parent) {}

TJiChu_ProductColor_Form::~TJiChu_ProductColor_Form() = default;
