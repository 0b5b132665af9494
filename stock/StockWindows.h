#pragma once

// Registers the openers of the main window's stock commands with RegisterCommandOpener.
void RegisterStockWindows();
