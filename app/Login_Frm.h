#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class KeyPreviewFilter;

namespace mv {
class DataSet;
class DBLookupComboBox;
class EnterChain;
} // namespace mv

// The sign-in dialog: checks an account and its password against Sys_Users, refuses accounts
// that are not authorised or suspended, ends the program at the third wrong password, and on
// success sets CurrentOperator and the main window's status text and rights.
class TLogin_Form : public QDialog {
    Q_OBJECT
public:
    explicit TLogin_Form(QWidget *parent = nullptr);
    ~TLogin_Form() override;

    // Counts one wrong password; at the third the dialog ends as cancelled and the program is to
    // end. True when the dialog was ended.
    bool RegisterLoginFailure();
    int failureCount() const { return failures_; }
    // Whether the dialog ended because the program must end (third wrong password, or the
    // wizard cancelled when there was no database).
    bool endsProgram() const { return endProgram_; }

    QLabel *Image1 = nullptr;
    QLabel *RzLabVer = nullptr;
    QLabel *Label1 = nullptr;
    mv::DBLookupComboBox *cxLCB_UserName = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *cxMaskEdit_Password = nullptr;
    QLabel *RzLabel1 = nullptr;
    QPushButton *GBt_Ok = nullptr;
    QPushButton *GBt_Cancel = nullptr;
    mv::DataSet *DSet_Login = nullptr;
    mv::DataSet *Query_Login = nullptr;

    void GBt_OkClick();
    void GBt_CancelClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    bool FormKeyDown(QKeyEvent *event);

    int failures_ = 0;
    bool endProgram_ = false;
    KeyPreviewFilter *keyPreview_ = nullptr;
    mv::EnterChain *enterChain_ = nullptr;
};

// What happens when a user has signed in (the main window shows the account and applies its
// privileges); none by default.
using SignedInHandler = std::function<void(const QString &account, bool changPass)>;
void SetSignedInHandler(SignedInHandler handler);

// How a showing of the sign-in dialog ended.
enum class LoginResult { SignedIn, Cancelled, EndProgram };

// Shows the sign-in dialog modally and frees it.
LoginResult RunLoginDialog();
// True when a user signed in.
bool ShowLoginDialog();
