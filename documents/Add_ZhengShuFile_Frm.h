#pragma once

#include "Add_FileManage_Frm.h"

// The add-file dialog of the certificate register: the file goes into C_ZhengShu_File with the
// record's ZhengShuID as its owner.
class TAdd_ZhengShuFile_Form : public TAdd_FileManage_Form {
    Q_OBJECT
public:
    explicit TAdd_ZhengShuFile_Form(int ZhengShuID, QWidget *parent = nullptr);
};

// Shows the dialog for the record; `FileData` receives the stored file when it was stored.
void ShowAddZhengShuFileDialog(int ZhengShuID, TFileData &FileData);
