#pragma once

#include <QMessageBox>

class QDialog;
class QKeyEvent;

// What the editing windows ask and take alike.

// Before unsaved changes go: 是 to save them, 否 to drop them, 取消 (preselected) to stay.
QMessageBox::StandardButton MsgSaveChanges(QWidget *parent);

// The keys of a dialog outside the Enter chain: Esc cancels it, Enter does nothing. True when
// the key was taken.
bool DialogKeyDown(QDialog *dialog, QKeyEvent *event);
