#pragma once

// Registers the openers of the main window's stock commands (the six ledgers) with
// RegisterCommandOpener.
void RegisterStockWindows();
