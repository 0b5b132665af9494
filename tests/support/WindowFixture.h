#pragma once

// Using the program's windows in tests as a user does: choosing a command, bringing a window
// forward, clicking buttons and rows, typing into grid cells, reading where the focus is.

#include "app/Base_Frm.h"
#include "app/Commands.h"

#include <QString>

class QWidget;

namespace mv {
class DataGrid;
}

namespace mvtest {

// Brings the window forward and waits until it is active; false when it never becomes so.
bool activate(QWidget *w);

// Chooses the command as the menu does; false when nothing is registered under it.
inline bool runCommand(const QString &command)
{
    const CommandOpener opener = FindCommandOpener(command);
    if (!opener)
        return false;
    opener();
    return true;
}

// The open window of that kind and caption, or null.
template <class T>
T *openForm(const QString &caption)
{
    for (TBase_Form *f : TBase_Form::openForms())
        if (auto *w = qobject_cast<T *>(f); w && w->windowTitle() == caption)
            return w;
    return nullptr;
}

// Clicks the tool button of that name below `w` (fails the test when there is none).
void clickToolButton(QWidget *w, const QString &name);

// Clicks the first cell of a grid's row.
void clickRow(mv::DataGrid *g, int row);
// Types a text into a cell of the grid, as F2, the keys and Enter do; an empty text clears it.
void typeCell(mv::DataGrid *g, int row, int column, const QString &text);
// The text a grid cell shows.
QString cell(mv::DataGrid *g, int row, int column);

// The name of the editor holding the focus in `w`; the line edit inside a combo box stands for
// the combo box.
QString focusName(QWidget *w);

} // namespace mvtest
