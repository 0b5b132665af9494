#pragma once

#include "Base_Frm.h"
#include "platform/db/DataSet.h"

class QFrame;
class QLabel;
class QPushButton;

namespace mv {
class DBTextEdit;
}

// Base of the add and modify dialogs: a one-record in-memory buffer (MT_Info) edited by
// data-aware boxes, a name box, 保存 (heirs bind it) and 取消 (rejects).
//
// Heirs declare MT_Info's fields in their constructor, bind cxDBTxt_Name to their name field,
// and then run their creation handler, which calls TAdd_Basal_Form::FormCreate first.
class TAdd_Basal_Form : public TBase_Form {
    Q_OBJECT
public:
    explicit TAdd_Basal_Form(QWidget *parent = nullptr);

    QFrame *RzPanel_Main = nullptr;   // fills the window
    QFrame *RzPanel_Edit = nullptr;   // upper area (125 high): the heirs' fields go here
    QFrame *RzPanel_Button = nullptr; // lower strip (47 high) with the two buttons at its right
    QLabel *RzLab_Name = nullptr;
    mv::DBTextEdit *cxDBTxt_Name = nullptr;
    QPushButton *RzBt_Ok = nullptr;
    QPushButton *RzBt_Cancel = nullptr;

    // The dialog's edit buffer; DS_Info (its data source) is the same object.
    mv::MemTable *MT_Info = nullptr;
    mv::MemTable *DS_Info = nullptr;
    // For the heirs' own checks and lookups on the program's connection.
    mv::DataSet *QueryID = nullptr;

protected:
    // Empties and reopens MT_Info and leaves exactly one blank, posted record in it.
    virtual void FormCreate();
    // Focus in the name box.
    void FormShow() override;
};
