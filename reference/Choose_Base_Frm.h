#pragma once

#include "PartyKinds.h"
#include "app/Base_Frm.h"

#include <QPointer>
#include <QString>
#include <QStringList>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace mv {
class DataGrid;
class DataSet;
} // namespace mv

// What sets one party picker and its quick-add dialog apart from the others; where the party
// is kept and its messages come from its kind (PartyKinds.h). completed() fills the rest.
struct PartyDescriptor {
    PartyKind kind;
    QString stem;          // the picker is Choose_<stem>_Form, the dialog Add_Choose_<stem>_Form
    QString pickerCaption;
    QString nameTitle;     // title of the name column
    QString addWhat;       // what the quick-add dialog's caption names
    QString nameLabel;
    QString numberLabel;

    // Derived by completed().
    QString table;
    QString keyField;
    int ownerType = 0;
    QString pickerName;    // objectName of the picker
    QString listSql;       // the whole list of the kind
    QString searchSql;     // the list narrowed by :UnitName or :UnitNum
    QString addName;       // objectName of the dialog
    QString addCaption;
    QStringList nameCheckSql;   // the two lines of the uniqueness query on the name
    QStringList numberCheckSql; // the same on the number
    QString nameTakenMessage;
    QString numberTakenMessage;

    PartyDescriptor completed() const;
};

const QList<PartyDescriptor> &PartyDescriptors();
const PartyDescriptor &PartyDescriptorOf(PartyKind kind);

// A modal list of one kind of party: narrowed as the user types, chosen, deleted, or added to
// through the kind's quick-add dialog. The entry routine of each kind (ChooseGongYingShang and
// its twins) opens it on the party of the given name and returns the chosen key.
class TChoose_Base_Form : public TBase_Form {
    Q_OBJECT
public:
    ~TChoose_Base_Form() override;

    const PartyDescriptor &descriptor() const { return desc_; }

    QLabel *RzLab_DingWei = nullptr;
    QLineEdit *RzEd_DingWei = nullptr;
    QPushButton *RzBitB_Add = nullptr;
    QPushButton *RzBitB_Choose = nullptr;
    QPushButton *RzBitB_Cancel = nullptr;
    mv::DataGrid *DBG_Choose = nullptr;
    mv::DataSet *DSet_Choose = nullptr;
    QMenu *BarPM_Choose = nullptr;
    QAction *BarBt_Choose_Choose = nullptr;
    QAction *BarBt_Add_Choose = nullptr;
    QAction *BarBt_Del_Choose = nullptr;

    // The key of the row chosen with 确 定 (empty when the list was empty).
    QString ChosenKeyID;

    void RzEd_DingWeiPropertiesChange();
    void SearchInfo(const QString &text);
    void RzBitB_ChooseClick();
    // Opens the kind's quick-add dialog.
    virtual void RzBitB_AddClick() {}
    void BarBt_Del_ChooseClick();

    // The entry routine of a kind: makes the picker in `form`, moves to the party named
    // `unitName`, shows it modally and frees it; the chosen key, or empty when cancelled.
    template <class T>
    static QString RunPicker(RegisteredWindow<T> &form, const QString &unitName)
    {
        // Entered once built: the add dialog it opens finds it under its name.
        QPointer<T> picker = new T();
        form = picker.data();
        const QString key = picker->runModal(unitName);
        delete picker.data();
        return key;
    }

protected:
    TChoose_Base_Form(PartyKind kind, QWidget *parent = nullptr);

    void FormCreate();
    void FormShow() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent *event) override;

private:
    void buildLayout();
    QString runModal(const QString &unitName);

    const PartyDescriptor &desc_;
};
