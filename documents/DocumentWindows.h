#pragma once

// Registers the openers of the main window's document and register commands with
// RegisterCommandOpener.
void RegisterDocumentWindows();
