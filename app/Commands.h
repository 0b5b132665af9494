#pragma once

#include <QString>
#include <functional>

// Openers of the main window's commands that live in other libraries (reference data, stock,
// documents). Each library registers its openers by command name ("BarBt_WareHouse", ...) at
// start-up; the main window calls the opener when the command is chosen. A command without an
// opener is in the menus already and does nothing until its window exists.
using CommandOpener = std::function<void()>;

void RegisterCommandOpener(const QString &commandName, CommandOpener opener);
CommandOpener FindCommandOpener(const QString &commandName);
bool HasCommandOpener(const QString &commandName);
