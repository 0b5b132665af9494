/*
 * Ties the shared grid editor to JiChuKind::WareHousingType and defines the global that holds the
 * open window.
 */
#include "JiChu_WareHousingType_Frm.h"

RegisteredWindow<TJiChu_WareHousingType_Form> JiChu_WareHousingType_Form;

TJiChu_WareHousingType_Form::TJiChu_WareHousingType_Form(QWidget *parent) : TJiChu_Base_Form(JiChuKind::WareHousingType, parent) {}

TJiChu_WareHousingType_Form::~TJiChu_WareHousingType_Form() = default;
