#pragma once

#include "Add_BiaoZhunInfo_Frm.h"

// The modify-standard dialog: edits the open register's current record and closes when saved.
class TModify_BiaoZhunInfo_Form : public TAdd_BiaoZhunInfo_Form {
    Q_OBJECT
public:
    explicit TModify_BiaoZhunInfo_Form(int BiaoZhunID, QWidget *parent = nullptr);

    int BiaoZhunID = 0;
};

// Shows the modify-standard dialog over the open register's current record.
void ShowModifyBiaoZhunInfoDialog(int BiaoZhunID);
