#pragma once

#include <functional>

#include <wx/panel.h>

#include "Core/Array.h"

class wxListBox;

// A list of folders the user edits: Add (a folder dialog), Remove, and optionally
// Auto-Detect, which asks autoDetect for the list that replaces the shown one. Every change
// by the user, and every setDirectories that asks for it, calls the change handler.
// GUI thread.
class vnDirList : public wxPanel
{
public:
    enum
    {
        STYLE_AUTODETECT = 1,
        ID_ADD = 11650,
        ID_REMOVE,
        ID_AUTODETECT,
    };

    vnDirList(wxWindow* parent, int style);

    Array<wxString> getDirectories() const;
    void setDirectories(const Array<wxString>& folders, bool notify);
    void setChangeHandler(std::function<void(vnDirList&)> handler) { m_changed = std::move(handler); }

    // The folders to show after Auto-Detect; the default keeps the shown ones.
    virtual Array<wxString> autoDetect(bool interactive);
    // What the Auto-Detect button does: the result replaces the list and is announced.
    void runAutoDetect();

private:
    void onAdd(wxCommandEvent& event);
    void onRemove(wxCommandEvent& event);
    void onAutoDetect(wxCommandEvent& event);
    void changed();

    wxListBox* m_list = nullptr;
    std::function<void(vnDirList&)> m_changed;
};
