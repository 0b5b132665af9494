#pragma once

#include "Add_ZhengShuInfo_Frm.h"

// The modify-certificate dialog: edits the open register's current record and closes when saved.
class TModify_ZhengShuInfo_Form : public TAdd_ZhengShuInfo_Form {
    Q_OBJECT
public:
    explicit TModify_ZhengShuInfo_Form(int ZhengShuID, QWidget *parent = nullptr);

    int ZhengShuID = 0;
};

// Shows the modify-certificate dialog over the open register's current record.
void ShowModifyZhengShuInfoDialog(int ZhengShuID);
