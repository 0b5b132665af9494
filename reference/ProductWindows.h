#pragma once

#include <exception>
#include <utility>

// Registers the openers of the catalogue browsers with the main window's command table
// ("BarBt_ProductInfo", "BarBt_ChengPinInfo").
void RegisterProductWindows();

// Shows an error that ended a handler of the catalogue windows as the program shows any error
// (the silent abort and refused posts stay silent).
void ShowProductWindowError(std::exception_ptr error);

// Runs a handler body; an error ends it and is shown.
template <class F>
void ProductGuarded(F &&body)
{
    try {
        std::forward<F>(body)();
    } catch (...) {
        ShowProductWindowError(std::current_exception());
    }
}
