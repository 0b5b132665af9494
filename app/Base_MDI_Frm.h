#pragma once

#include "Base_Frm.h"

class QAction;
class QMenu;

// Base of the list windows that open inside the main window: maximised MDI child, placed
// centred over the main window's background picture whenever it is shown, with the three edit
// commands (新增, 修改, 删除) and their popup menu for the heirs to bind.
class TBase_MDI_Form : public TBase_Form {
    Q_OBJECT
public:
    explicit TBase_MDI_Form(QWidget *parent = nullptr);

    // The place of a window of size `window` centred over a picture of size `picture`
    // (integer division toward zero: a larger window gets a negative top or left).
    static QPoint centredOver(const QSize &picture, const QSize &window);

    // BarM_MDI: the edit commands; no handlers in the base.
    QAction *BarBt_Add_Edit = nullptr;
    QAction *BarBt_Modify_Edit = nullptr;
    QAction *BarBt_Del_Edit = nullptr;
    // Popup menu listing the three commands; heirs attach it to their lists.
    QMenu *BarPM_MDI = nullptr;

protected:
    void FormShow() override;

private:
    bool placing_ = false;
};
