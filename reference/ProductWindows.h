#pragma once

// Registers the openers of the catalogue browsers with the main window's command table
// ("BarBt_ProductInfo", "BarBt_ChengPinInfo").
void RegisterProductWindows();
