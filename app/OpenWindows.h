#pragma once

#include <QObject>
#include <typeinfo>

// The registry of the program's open windows, one for each class: a window is entered once it is
// built (ShowChildForm enters it after its constructor has run) and is gone from it when it is
// destroyed. Code run while a window is built therefore never sees it under its name.
namespace OpenWindows {
QObject *find(const std::type_info &type);
void enter(const std::type_info &type, QObject *window);
} // namespace OpenWindows

// The name of the open window of class T (Main_Form, JiChu_WareHouse_Form, ...): reads the
// registry, so it is null until a T is built and null again once that T is destroyed.
template <class T>
class RegisteredWindow {
public:
    T *get() const { return static_cast<T *>(OpenWindows::find(typeid(T))); }
    operator T *() const { return get(); }
    T *operator->() const { return get(); }
    // Enters a window that is already built (the main window, the data module, a test's own).
    RegisteredWindow &operator=(T *window)
    {
        OpenWindows::enter(typeid(T), window);
        return *this;
    }
};
