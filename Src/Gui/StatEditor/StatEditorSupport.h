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

// Asks about a new item whose name another item of its kind ("statistic", "column",
// "variable") already has: a protected one keeps the name, another may be overwritten.
// True when the item may be saved; `overwrite` is set when the user chose to overwrite.
inline bool confirmNameTaken(const wxString& kind, bool isProtected, bool& overwrite, const wxWindow* parent)
{
    const wxString title = kind.Capitalize();
    if (isProtected)
    {
        box("A protected " + kind + " with the same name already exists.\n\nPlease choose another name.",
            title + " Already Exists", wxOK | wxICON_ERROR, parent);
        return false;
    }
    if (box("A " + kind + " with the same name already exists.\n\nWould you like to overwrite that " + kind +
                " with this one?",
            "Overwrite Existing " + title + "?", wxYES_NO | wxICON_WARNING, parent) != wxYES)
        return false;
    overwrite = true;
    return true;
}

// Connects a member function of the receiver to the signal.
template <typename T, typename... A>
Slot connect(SignalT<A...>& signal, T* receiver, void (T::*member)(A...))
{
    return signal.connect(new SlotT_MemFunc<T, A...>(&signal, receiver, member));
}
} // namespace StatEditorSupport
