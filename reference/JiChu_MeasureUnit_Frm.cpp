#include "JiChu_MeasureUnit_Frm.h"

RegisteredWindow<TJiChu_MeasureUnit_Form> JiChu_MeasureUnit_Form;

TJiChu_MeasureUnit_Form::TJiChu_MeasureUnit_Form(QWidget *parent) : TJiChu_Base_Form(JiChuKind::MeasureUnit, parent) {}

TJiChu_MeasureUnit_Form::~TJiChu_MeasureUnit_Form() = default;
