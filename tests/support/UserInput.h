#pragma once

#include <QString>
#include <Qt>

class QWidget;

namespace mvtest {

// Types a text into a widget as the keyboard would: ASCII through key codes, other characters
// as key events carrying their text.
void typeKeys(QWidget *w, const QString &text);
// The same into whatever has the focus at each character (fails the test when nothing has it).
void typeIntoFocus(const QString &text);
// Types a text committing each non-ASCII character through the input method, as a Chinese
// input method does.
void typeWithInputMethod(QWidget *w, const QString &text);
// Presses a key on whatever has the focus, then lets queued calls run (a cell editor hands its
// text over after the key, as in the running program).
void pressFocusKey(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);

// Clicks the push button of that name below `w` (fails the test when there is none).
void clickButton(QWidget *w, const QString &name);
// Clicks the button of that name below `w`, which must be there and enabled.
void clickEnabledButton(QWidget *w, const QString &name);

} // namespace mvtest
