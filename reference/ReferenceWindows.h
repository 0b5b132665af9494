#pragma once

// Registers the openers of the main window's reference-data commands (the catalogue editors
// and the product catalogues) with RegisterCommandOpener.
void RegisterReferenceWindows();
