#pragma once

#include <wx/colour.h>
#include <wx/string.h>

#include "Core/MessageBox.h"
#include "Core/Signals.h"

class wxWindow;

// Small helpers that the editor's windows share.
namespace StatEditorSupport
{
// The grey of read-only or disabled editor text.
inline wxColour grey()
{
    return wxColour(192, 192, 192);
}

inline int box(const wxString& message, const wxString& caption, int style, const wxWindow* parent)
{
    return wxMessageBoxVN3(message, caption, style, parent, false, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
}

// Connects a member function of the receiver to the signal.
template <typename T, typename... A>
Slot connect(SignalT<A...>& signal, T* receiver, void (T::*member)(A...))
{
    return signal.connect(new SlotT_MemFunc<T, A...>(&signal, receiver, member));
}
} // namespace StatEditorSupport
