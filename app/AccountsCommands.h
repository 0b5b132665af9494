#pragma once

// Registers the main window's account commands: "BarBt_UserManager" (the user list) and
// "BarBt_Pass" (the password change).
void RegisterAccountCommands();
