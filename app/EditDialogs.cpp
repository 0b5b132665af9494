/*
 * Shared prompt and key handling for the editing dialogs. The save question preselects Cancel, so
 * a stray Enter loses nothing, and the key handler claims Enter without acting on it, so that it
 * cannot press a default button.
 */
#include "EditDialogs.h"

#include "platform/widgets/Messages.h"

#include <QDialog>
#include <QKeyEvent>

using namespace Qt::StringLiterals;

QMessageBox::StandardButton MsgSaveChanges(QWidget *parent)
{
    mv::MessageRequest r;
    r.text = u"数据没有保存，保存数据？"_s;
    r.caption = u"Marvesta"_s;
    r.icon = QMessageBox::Question;
    r.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    r.defaultButton = QMessageBox::Cancel;
    return mv::MessageService::show(r, parent);
}

bool DialogKeyDown(QDialog *dialog, QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        dialog->reject();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return false;
    }
}
