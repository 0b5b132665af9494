#include "JiChu_WareHouse_Frm.h"

RegisteredWindow<TJiChu_WareHouse_Form> JiChu_WareHouse_Form;

TJiChu_WareHouse_Form::TJiChu_WareHouse_Form(QWidget *parent) : TJiChu_Base_Form(JiChuKind::WareHouse, parent) {}

TJiChu_WareHouse_Form::~TJiChu_WareHouse_Form() = default;
