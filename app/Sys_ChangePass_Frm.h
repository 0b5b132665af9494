#pragma once

#include "Base_Frm.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace mv {
class DataSet;
class EnterChain;
}

// The "更改密码" dialog: the signed-in user types the old password and the new one twice; the
// old one is verified against the stored hash and the new one is stored as a new hash.
class TSys_ChangePass_Form : public TBase_Form {
    Q_OBJECT
public:
    explicit TSys_ChangePass_Form(QWidget *parent = nullptr);

    QLabel *RzLb_OldPass = nullptr;
    QLineEdit *RzEd_OldPass = nullptr;
    QLabel *RzLb_NewPass = nullptr;
    QLineEdit *RzEd_NewPass = nullptr;
    QLabel *RzLb_OKNewPass = nullptr;
    QLineEdit *RzEd_OKNewPass = nullptr;
    QPushButton *RzBt_Ok = nullptr;
    QPushButton *RzBt_Cancel = nullptr;
    mv::DataSet *QueryChangePass = nullptr;

    void RzBt_OkClick();

protected:
    bool FormKeyDown(QKeyEvent *event) override;

private:
    mv::EnterChain *enterChain_ = nullptr;
};

// Shows the password dialog modally and frees it.
void ShowChangePassDialog();
