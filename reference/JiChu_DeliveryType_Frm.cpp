#include "JiChu_DeliveryType_Frm.h"

RegisteredWindow<TJiChu_DeliveryType_Form> JiChu_DeliveryType_Form;

TJiChu_DeliveryType_Form::TJiChu_DeliveryType_Form(QWidget *parent) : TJiChu_Base_Form(JiChuKind::DeliveryType, parent) {}

TJiChu_DeliveryType_Form::~TJiChu_DeliveryType_Form() = default;
