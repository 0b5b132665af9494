#pragma once

#include "Base_Frm.h"

#include <new>
#include <type_traits>
#include <typeinfo>

// Opens a window class at most once. When a window of exactly class T is open (a window of a
// derived class does not count), it is brought forward (restored, shown, raised, focused),
// stored in `ref`, and the result is false. Otherwise a new T is made and shown (MDI children
// in the main window) and the result is true; `ref` already points at the window while its
// constructor and creation handlers run, so code called from them finds it there.
template <class T>
bool ShowChildForm(T *&ref)
{
    static_assert(std::is_base_of_v<TBase_Form, T>, "ShowChildForm opens windows of the TBase_Form family");
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    const QList<TBase_Form *> open = TBase_Form::openForms();
    for (TBase_Form *form : open) {
        if (typeid(*form) == typeid(T)) {
            form->bringForward();
            ref = static_cast<T *>(form);
            return false;
        }
    }
    // The storage is taken first so that `ref` holds the window's address before it is built;
    // the window is freed with delete as usual (global operator new and delete match).
    void *storage = ::operator new(sizeof(T));
    ref = static_cast<T *>(storage);
    T *form = nullptr;
    try {
        form = ::new (storage) T();
    } catch (...) {
        ::operator delete(storage);
        ref = nullptr;
        throw;
    }
    ref = form;
    form->showChild();
    return true;
}
