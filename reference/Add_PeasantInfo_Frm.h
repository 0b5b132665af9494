#pragma once

#include "app/Add_Basal_Frm.h"

class QLabel;
class TLimitedMemo;

namespace mv {
class DBComboBox;
class DataSet;
} // namespace mv

// The new-buyer dialog: saves any number of machine buyers into the open buyer list and stays
// open, blank again, for the next one.
class TAdd_PeasantInfo_Form : public TAdd_Basal_Form {
    Q_OBJECT
public:
    // `target` is the buyer list's dataset.
    explicit TAdd_PeasantInfo_Form(mv::DataSet *target, QWidget *parent = nullptr);

    QLabel *RzLab_IDNumber = nullptr;
    mv::DBTextEdit *cxDBTxt_IDNumber = nullptr;
    QLabel *RzLab_Sex = nullptr;
    mv::DBComboBox *cxDBCB_Sex = nullptr;
    QLabel *RzLab_Birthday = nullptr;
    mv::DBTextEdit *cxDBTxt_Birthday = nullptr;
    QLabel *RzLab_Culture = nullptr;
    mv::DBTextEdit *cxDBTxt_Culture = nullptr;
    QLabel *RzLab_PeasantSort = nullptr;
    mv::DBComboBox *cxDBCB_PeasantSort = nullptr;
    QLabel *RzLab_UnitAddress = nullptr;
    mv::DBTextEdit *cxDBTxt_UnitAddress = nullptr;
    QLabel *RzLab_LinkmanTel = nullptr;
    mv::DBTextEdit *cxDBTxt_LinkmanTel = nullptr;
    QLabel *RzLab_LinkmanMobileTel = nullptr;
    mv::DBTextEdit *cxDBTxt_LinkmanMobileTel = nullptr;
    QLabel *RzLab_SmallTowns = nullptr;
    mv::DBTextEdit *cxDBTxt_SmallTowns = nullptr;
    QLabel *RzLab_Bidada = nullptr;
    mv::DBTextEdit *cxDBTxt_Bidada = nullptr;
    QLabel *RzLab_Remark = nullptr;
    TLimitedMemo *cxDBMemo_Remark = nullptr;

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
