#pragma once

#include "Gui/WindowDialog.h"

class vnTextCtrl;
class wxStaticBitmap;
class wxStaticText;

// Shows one import error or warning in full: its site, its message and the hand history
// it occurred in, so that the user can read and copy a hand that could not be imported.
// Not modal; several may be open at once, and each destroys itself when closed. It holds
// copies of the three texts, so the error list may change while it is open.
class wpImportErrorViewer : public WindowDialog
{
public:
    // Hand histories at least this long get the tall viewer.
    static constexpr size_t kLongHandHistory = 501;

    wpImportErrorViewer(wxWindow* parent, wxString site, wxString message, wxString handHistory);

    // A hand history stored with literal backslash-n pairs, one line per pair.
    static wxString lineBreaks(const wxString& handHistory);

    wxStaticBitmap* getSitePicture() const { return m_picture; }
    wxStaticText* getSiteName() const { return m_siteName; }
    vnTextCtrl* getMessageField() const { return m_message; }
    vnTextCtrl* getHandField() const { return m_hand; }

private:
    wxStaticBitmap* m_picture = nullptr;
    wxStaticText* m_siteName = nullptr;
    vnTextCtrl* m_message = nullptr;
    vnTextCtrl* m_hand = nullptr;
};
