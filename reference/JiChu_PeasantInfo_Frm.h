#pragma once

#include "JiChu_Base_Frm.h"
#include "platform/db/DataSet.h"

// The columns of sal_tCustomer, as the buyer dialogs' buffer holds them; the thirteen shown
// columns carry their titles.
QList<mv::FieldDef> PeasantInfoFields();
// The grid columns of the buyer list and of the buyer query, in order.
QList<JiChuColumn> PeasantInfoColumns();

// The list of machine buyers: a catalogue grid editor whose 增加 and 修改 open the buyer dialogs.
class TJiChu_PeasantInfo_Form : public TJiChu_Base_Form {
    Q_OBJECT
public:
    explicit TJiChu_PeasantInfo_Form(QWidget *parent = nullptr);
    ~TJiChu_PeasantInfo_Form() override;
};

// The open list (ShowChildForm keeps it here), or null. The buyer dialogs write into its list.
extern RegisteredWindow<TJiChu_PeasantInfo_Form> JiChu_PeasantInfo_Form;
