/*
 * Builds the window for one import error: a row with the site's picture and name, the message, and
 * the hand history, which takes all spare height. The constructor does all the work, and the
 * stored history passes through lineBreaks only for display.
 */
#include "Gui/Import/wpImportErrorViewer.h"

#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "Core/BitmapManager.h"
#include "Core/StringFunctions.h"
#include "Database/Lookups/LookupManager.h"
#include "Gui/Controls/vnTextCtrl.h"

wpImportErrorViewer::wpImportErrorViewer(wxWindow* parent, wxString site, wxString message, wxString handHistory)
    : WindowDialog(parent, message, true, false, false, true, false, false)
{
    auto* siteRow = new wxBoxSizer(wxHORIZONTAL);
    const wxBitmap picture = BitmapManager::inst().getBitmap(
        wxString::Format("Icons/site_%d.png", LookupManager::sm_inst.getSiteId(site)));
    m_picture = new wxStaticBitmap(this, wxID_ANY, picture);
    m_siteName = new wxStaticText(this, wxID_ANY, site);
    siteRow->Add(m_picture, 0, wxEXPAND | wxALL, 5);
    siteRow->Add(m_siteName, 0, wxEXPAND | wxALL, 5);

    m_message = new vnTextCtrl(this, wxID_ANY, message, wxTE_READONLY);
    m_hand = new vnTextCtrl(this, wxID_ANY, lineBreaks(handHistory), wxTE_READONLY | wxTE_MULTILINE | wxHSCROLL);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(siteRow, 0, wxEXPAND, 0);
    sizer->Add(m_message, 0, wxEXPAND | wxALL, 5);
    sizer->Add(m_hand, 1, wxEXPAND | wxALL, 5);
    // Without a site the whole row is hidden, including the picture and name nested in it, so the
    // message moves to the top.
    if (site.empty())
        sizer->Show(siteRow, false, true);
    SetSizer(sizer);
    Fit();
    // This replaces the size Fit has just set. The length is that of the stored text, where a
    // backslash-n pair counts as two characters: 500 gives a height of 150, 501 gives 600.
    SetSize(600, handHistory.length() >= kLongHandHistory ? 600 : 150);
    Centre(wxBOTH);
}

wxString wpImportErrorViewer::lineBreaks(const wxString& handHistory)
{
    return wxReplace(handHistory, "\\n", "\n");
}
