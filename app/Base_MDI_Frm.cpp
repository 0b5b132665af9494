/*
 * Builds the shared part of the list windows, namely the size limits, three edit actions and a
 * popup menu listing them, and centres the window when it is shown. The constructor marks the form
 * as an MDI child and connects no handlers. FormShow() then finds the enclosing subwindow and
 * moves it over the main window's picture, with placing_ stopping the shows it causes itself from
 * starting the placement again.
 */
#include "Base_MDI_Frm.h"

#include "Main_Frm.h"

#include <QAction>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScopedValueRollback>
#include <QStyle>

using namespace Qt::StringLiterals;

TBase_MDI_Form::TBase_MDI_Form(QWidget *parent) : TBase_Form(parent)
{
    setObjectName(u"Base_MDI_Form"_s);
    setWindowTitle(u"Base_MDI_Form"_s);
    setMdiChild(true);
    resize(798, 573);
    setMinimumSize(600, 500);

    auto makeAction = [this](const QString &name, const QString &caption, QStyle::StandardPixmap icon) {
        auto *a = new QAction(style()->standardIcon(icon), caption, this);
        a->setObjectName(name);
        a->setToolTip(caption);
        a->setStatusTip(caption);
        return a;
    };
    BarBt_Add_Edit = makeAction(u"BarBt_Add_Edit"_s, u"新增"_s, QStyle::SP_FileIcon);
    BarBt_Modify_Edit = makeAction(u"BarBt_Modify_Edit"_s, u"修改"_s, QStyle::SP_FileDialogDetailedView);
    BarBt_Del_Edit = makeAction(u"BarBt_Del_Edit"_s, u"删除"_s, QStyle::SP_TrashIcon);

    BarPM_MDI = new QMenu(this);
    BarPM_MDI->setObjectName(u"BarPM_MDI"_s);
    QFont f(u"宋体"_s);
    f.setPixelSize(12);
    BarPM_MDI->setFont(f);
    BarPM_MDI->addAction(BarBt_Add_Edit);
    BarPM_MDI->addAction(BarBt_Modify_Edit);
    BarPM_MDI->addAction(BarBt_Del_Edit);
}

// A 1000 x 700 picture and a 798 x 573 window give (101, 63); a picture only 600 wide gives a left
// of -99.
QPoint TBase_MDI_Form::centredOver(const QSize &picture, const QSize &window)
{
    return QPoint((picture.width() - window.width()) / 2, (picture.height() - window.height()) / 2);
}

void TBase_MDI_Form::FormShow()
{
    TBase_Form::FormShow();
    // Restoring and maximising the frame shows this window again.
    if (placing_)
        return;
    // Puts placing_ back to false on every way out, the early return below included.
    QScopedValueRollback guard(placing_, true);
    auto *sub = qobject_cast<QMdiSubWindow *>(mdiFrame());
    if (!sub || !Main_Form || !Main_Form->Image_BackGround)
        return;
    // The picture fills the MDI area from its origin, so its coordinates are the area's.
    const QSize picture = Main_Form->Image_BackGround->size();
    if (sub->isMaximized()) {
        // Placing the restored window: it keeps this place when the user restores it.
        sub->showNormal();
        // The size is read after showNormal(), so the centring uses the restored size and not the
        // maximised one.
        sub->move(centredOver(picture, sub->size()));
        sub->showMaximized();
    } else {
        sub->move(centredOver(picture, sub->size()));
    }
}
