#pragma once

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;

// The about box: the application's title and icon and the running system's name and version.
// Derived from QDialog directly, not from TBase_Form; it frees itself when closed.
class Tfrm_about : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_about(QWidget *parent = nullptr);

    // The two-line version text: name, line break, ten blanks and the version numbers, with the
    // build and the service-pack text when the system has them.
    static QString OsVersionText(const QString &name, int major, int minor, int build, const QString &servicePack,
                                 bool hasBuild);

    // The running distribution and its version (in place of the service-pack text).
    static QString DistributionText();

    QFrame *Panel2 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *RzLabVer = nullptr;
    QLabel *ProgramIcon = nullptr;
    QLabel *ProductName = nullptr;
    QLabel *lblOs = nullptr;
    QPushButton *BitBtn1 = nullptr;

    // Tests: a kernel version text read in place of the running system's (empty: the real one).
    static inline QString KernelVersionOverride;

private:
    void FormCreate();
    void ShowOsVersion();
};

// The "版本信息" command: shows the about box modally over `owner` and frees it afterwards.
void ShowAboutBox(QWidget *owner = nullptr);
