#pragma once

#include "Base_Frm.h"

#include <type_traits>
#include <typeinfo>

// Opens a window class at most once. When a window of exactly class T is open (a window of a
// derived class does not count), it is brought forward (restored, shown, raised, focused),
// entered under `name`, and the result is false. Otherwise a new T is made, entered under `name`
// once its constructor has run, and shown (MDI children in the main window); the result is true.
template <class T>
bool ShowChildForm(RegisteredWindow<T> &name)
{
    static_assert(std::is_base_of_v<TBase_Form, T>, "ShowChildForm opens windows of the TBase_Form family");
    const QList<TBase_Form *> open = TBase_Form::openForms();
    for (TBase_Form *form : open) {
        if (typeid(*form) == typeid(T)) {
            form->bringForward();
            name = static_cast<T *>(form);
            return false;
        }
    }
    T *form = new T();
    name = form;
    form->showChild();
    return true;
}

// The same for a caller that keeps the window in a variable of its own.
template <class T>
bool ShowChildForm(T *&ref)
{
    RegisteredWindow<T> name;
    const bool made = ShowChildForm(name);
    ref = name;
    return made;
}
