#pragma once

#include "app/Add_Basal_Frm.h"

namespace mv {
class DBComboBox;
class DBMemo;
class DataSet;
} // namespace mv

// The new-buyer dialog: saves any number of machine buyers into the open buyer list and stays
// open, blank again, for the next one.
class TAdd_PeasantInfo_Form : public TAdd_Basal_Form {
    Q_OBJECT
public:
    // `target` is the buyer list's dataset.
    explicit TAdd_PeasantInfo_Form(mv::DataSet *target, QWidget *parent = nullptr);

    mv::DBTextEdit *cxDBTxt_IDNumber = nullptr;
    mv::DBComboBox *cxDBCB_Sex = nullptr;
    mv::DBTextEdit *cxDBTxt_Birthday = nullptr;
    mv::DBTextEdit *cxDBTxt_Culture = nullptr;
    mv::DBComboBox *cxDBCB_PeasantSort = nullptr;
    mv::DBTextEdit *cxDBTxt_UnitAddress = nullptr;
    mv::DBTextEdit *cxDBTxt_LinkmanTel = nullptr;
    mv::DBTextEdit *cxDBTxt_LinkmanMobileTel = nullptr;
    mv::DBTextEdit *cxDBTxt_SmallTowns = nullptr;
    mv::DBTextEdit *cxDBTxt_Bidada = nullptr;
    mv::DBMemo *cxDBMemo_Remark = nullptr;

    void InitInput();

protected:
    // For the edit dialog, which runs its own creation handler.
    TAdd_PeasantInfo_Form(mv::DataSet *target, QWidget *parent, bool runCreate);

    void FormShow() override;
    virtual void RzBt_OkClick();

    // The four checks, the duplicate queries only where asked; false after a failed one.
    bool CheckInput(bool checkName, bool checkIDNumber);
    // Writes the buffer into a new (append) or the current row of the list in one transaction.
    bool StoreBuffer(bool append);

    mv::DataSet *Target = nullptr;

private:
    void buildLayout();
};

// Runs the new-buyer dialog over the open buyer list.
void AddPeasantInfo();
