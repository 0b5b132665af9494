#pragma once

// Registers the openers of the main window's stock commands (the six ledgers and the two
// stock-on-hand lists) with RegisterCommandOpener.
void RegisterStockWindows();
