#pragma once

#include <functional>

#include <wx/string.h>

#include "Core/Array.h"

// A site's list of watched hand-history folders as one setting of its group: every folder
// followed by ";". The empty text means the list was never set and the folders are
// detected; "-" (or "-;") means the user emptied the list, and an empty list is stored as
// "-". Sites differ in two details, given as rules: whether "-" detects again, and
// whether detected folders are stored (most sites detect again on every read).
//
// No state of its own: every call goes through the settings store. Any thread.
class SiteFolderList
{
public:
    struct Rules
    {
        // "-" and "-;" detect again as the empty text does.
        bool dashDetects = false;
        // The detected folders are stored, so that detection runs once.
        bool storeDetected = false;
    };
    using DetectFn = std::function<Array<wxString>()>;

    SiteFolderList(wxString group, wxString key, DetectFn detect, Rules rules);

    // The folders, detected when the setting asks for it.
    Array<wxString> read() const;
    // Stores the folders, each followed by ";"; an empty list as "-".
    void store(const Array<wxString>& folders) const;
    // Stores the empty text: the next read detects again.
    void reset() const;

    // The stored text of a list, as store() writes it.
    static wxString join(const Array<wxString>& folders);
    // The non-empty pieces between ";".
    static Array<wxString> split(const wxString& text);

private:
    wxString m_group;
    wxString m_key;
    DetectFn m_detect;
    Rules m_rules;
};
