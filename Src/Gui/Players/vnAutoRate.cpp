#include "Gui/Players/vnAutoRate.h"

#include <exception>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/combobox.h>
#include <wx/datectrl.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/valtext.h>
#include <wx/wfstream.h>

#include "Core/BitmapManager.h"
#include "Core/FileDialogs.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Settings/Options.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/Stats/StatManager.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Players/AutoRateOptions.h"
#include "Players/RateThread.h"

namespace
{
int box(const wxString& text, const wxString& caption, int style, const wxWindow* parent)
{
    return wxMessageBoxVN3(text, caption, style, parent, false, 4, 0, "&OK", "&Cancel", "&Yes", "&No");
}

int toInt(const wxString& text, int fallback)
{
    long value = 0;
    wxString trimmed = text;
    return trimmed.Trim().Trim(false).ToLong(&value) ? static_cast<int>(value) : fallback;
}

// A framed box with a title on the tab; the caller fills the sizer.
wxStaticBoxSizer* frame(wxWindow* tab, const wxString& title, int orient = wxVERTICAL)
{
    return new wxStaticBoxSizer(orient, tab, title);
}

wxArrayString counts()
{
    wxArrayString list;
    for (int n = 2; n <= 10; ++n)
        list.Add(wxString::Format("%d", n));
    return list;
}
} // namespace

// ---- vnAutoRateHelpButton ----

vnAutoRateHelpButton::vnAutoRateHelpButton(wxWindow* parent, const wxString& helpText)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER)
    , m_helpText(helpText)
{
    m_button = new vnImageButton(this, ID_HELP, BitmapManager::inst().getBitmap("Icons/help.png"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_button, 1, wxEXPAND);
    SetSizerAndFit(sizer);
    SetSize(m_button->GetSize());
    Bind(wxEVT_BUTTON, &vnAutoRateHelpButton::btnPressed, this, ID_HELP);
}

void vnAutoRateHelpButton::btnPressed(wxCommandEvent&)
{
    wxMessageBoxVN3(m_helpText, "Help", wxOK, GetParent(), false, 4, 0, "&OK", "&Cancel", "&Yes", "&No");
}

// ---- vnAutoRate: building and storing ----

vnAutoRate::vnAutoRate(wxWindow* parent, const wxString& database, const wxString& pageName, bool tournament)
    : m_database(database)
    , m_tournament(tournament)
    , m_parent(parent)
    , m_timer(this)
{
    Bind(wxEVT_TIMER, &vnAutoRate::tmrRating, this);

    auto* bar = new vnButtonBar(parent, wxID_ANY, "BBAR-AutoRate-" + pageName, false, wxEXPAND);
    bar->addControlToEnd(new vnAutoRateHelpButton(
        bar, "<table border=0 cellspacing=2><tr><td><b>Criteria</b></td><td>Set the options for Auto Rate</td></tr>"
             "<tr><td><b>Rules</b></td><td>Edit the rules for Auto Rate</td></tr><tr><td><b>Rate</b></td><td>"
             "Manually run the Auto Rating</td></tr></table>"));
    auto* criteria = new wxPanel(bar, wxID_ANY);
    bar->addPage("Criteria", criteria);
    auto* rules = new wxPanel(bar, wxID_ANY);
    bar->addPage("Rules", rules);
    auto* rate = new wxPanel(bar, wxID_ANY);
    bar->addPage("Rate", rate);
    createAutoRateCriteria(criteria);
    createAutoRateRule(rules);
    createAutoRateRate(rate);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(bar, 1, wxEXPAND);
    parent->SetSizer(sizer);

    loadAutoRate();

    m_sinceDate->Enable(m_handsSince->GetValue());
    cmbPat();
    m_iconList->setActiveRow(0);
}

vnAutoRate::~vnAutoRate()
{
    m_timer.Stop();
    endRun();
}

void vnAutoRate::bell()
{
    ++m_bells;
    wxBell();
}

wxWindow* vnAutoRate::createAutoRateCriteria(wxWindow* tab)
{
    auto* left = new wxBoxSizer(wxVERTICAL);

    auto* mine = frame(tab, "My Auto Rate");
    m_dontRateMe = new wxCheckBox(mine->GetStaticBox(), wxID_ANY, "&Don't Rate Me (this will improve performance)");
    mine->Add(m_dontRateMe, 0, wxALL, 5);
    left->Add(mine, 0, wxEXPAND | wxALL, 5);

    auto* hands = frame(tab, "Hands Played", wxHORIZONTAL);
    hands->Add(new wxStaticText(hands->GetStaticBox(), wxID_ANY, "Minimum Hands Required:"), 0,
               wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_minHands = new wxTextCtrl(hands->GetStaticBox(), wxID_ANY, "1", wxDefaultPosition, wxDefaultSize, 0,
                                wxTextValidator(wxFILTER_DIGITS));
    hands->Add(m_minHands, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    hands->AddStretchSpacer(1);
    left->Add(hands, 0, wxEXPAND | wxALL, 5);

    auto* dates = frame(tab, "Dates Played");
    auto* dateGrid = new wxFlexGridSizer(2, 2, 2, 5);
    m_handsAll = new wxRadioButton(dates->GetStaticBox(), wxID_ANY, "Use all hands to rate player",
                                   wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_handsSince = new wxRadioButton(dates->GetStaticBox(), wxID_ANY, "Only rate based off hands played since:");
    m_sinceDate = new wxDatePickerCtrl(dates->GetStaticBox(), wxID_ANY, wxDefaultDateTime, wxDefaultPosition,
                                       wxDefaultSize, wxDP_DROPDOWN);
    m_handsAll->SetValue(true);
    m_sinceDate->Enable(false);
    dateGrid->Add(m_handsAll, 0, wxALIGN_CENTER_VERTICAL);
    dateGrid->AddSpacer(0);
    dateGrid->Add(m_handsSince, 0, wxALIGN_CENTER_VERTICAL);
    dateGrid->Add(m_sinceDate, 0, wxALIGN_CENTER_VERTICAL);
    dates->Add(dateGrid, 0, wxALL, 5);
    left->Add(dates, 0, wxEXPAND | wxALL, 5);

    auto* pat = frame(tab, "Players at Table");
    pat->Add(new wxStaticText(pat->GetStaticBox(), wxID_ANY, "Only use hands with"), 0, wxALL, 5);
    auto* patRow = new wxBoxSizer(wxHORIZONTAL);
    wxArrayString which;
    which.Add("Greater Than or Equal To");
    which.Add("Less Than or Equal To");
    which.Add("Between");
    m_patWhich = new wxComboBox(pat->GetStaticBox(), ID_PAT, which[0], wxDefaultPosition, wxDefaultSize, which,
                                wxCB_READONLY);
    m_patMin = new wxComboBox(pat->GetStaticBox(), wxID_ANY, "2", wxDefaultPosition, wxDefaultSize, counts(),
                              wxCB_READONLY);
    m_patMax = new wxComboBox(pat->GetStaticBox(), wxID_ANY, "10", wxDefaultPosition, wxDefaultSize, counts(),
                              wxCB_READONLY);
    m_patMax->Enable(false);
    patRow->Add(m_patWhich, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    patRow->Add(m_patMin, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    patRow->Add(new wxStaticText(pat->GetStaticBox(), wxID_ANY, "and"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    patRow->Add(m_patMax, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    pat->Add(patRow, 0, wxALL, 3);
    pat->Add(new wxStaticText(pat->GetStaticBox(), wxID_ANY, "players at the table."), 0, wxALL | wxALIGN_RIGHT, 5);
    left->Add(pat, 0, wxEXPAND | wxALL, 5);

    auto* imports = frame(tab, "Auto Rate During Imports");
    m_autoImport = new wxCheckBox(imports->GetStaticBox(), wxID_ANY, "During &Auto Import");
    m_manualImport = new wxCheckBox(imports->GetStaticBox(), wxID_ANY, "After &Manual Import");
    imports->Add(m_autoImport, 0, wxALL, 3);
    imports->Add(m_manualImport, 0, wxALL, 3);
    left->Add(imports, 0, wxEXPAND | wxALL, 5);

    auto* limits = frame(tab, "Use Only Hands From Selected Limits");
    m_limits = new wxCheckListBox(limits->GetStaticBox(), wxID_ANY);
    for (int id : LookupManager::sm_inst.getLimits(false))
        m_limits->Append(LookupManager::sm_inst.getLimitDesc(id));
    limits->Add(m_limits, 1, wxEXPAND | wxALL, 5);
    limits->Add(new wxStaticText(limits->GetStaticBox(), wxID_ANY, "Clear all to use all"), 0,
                wxALIGN_RIGHT | wxALL, 5);

    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    columns->Add(left, 4, wxEXPAND);
    columns->Add(limits, 3, wxEXPAND | wxALL, 5);
    tab->SetSizer(columns);

    m_handsAll->Bind(wxEVT_RADIOBUTTON, &vnAutoRate::radButton, this);
    m_handsSince->Bind(wxEVT_RADIOBUTTON, &vnAutoRate::radButton, this);
    m_patWhich->Bind(wxEVT_COMBOBOX, static_cast<void (vnAutoRate::*)(wxCommandEvent&)>(&vnAutoRate::cmbPat), this);
    return tab;
}

void vnAutoRate::loadAutoRate()
{
    const wxString& db = m_database;
    const bool t = m_tournament;
    m_dontRateMe->SetValue(AutoRateOptions::dontRateMe(db, t));
    m_minHands->ChangeValue(wxString::Format("%d", AutoRateOptions::minHands(db, t)));
    // A radio group keeps one choice: set the chosen one last.
    const bool all = AutoRateOptions::handsUseAll(db, t);
    const bool since = AutoRateOptions::handsUseSince(db, t);
    if (since && !all)
        m_handsSince->SetValue(true);
    else
        m_handsAll->SetValue(true);
    const wxDateTime date = AutoRateOptions::handsUseSinceDate(db, t);
    if (date.IsValid())
        m_sinceDate->SetValue(date);
    m_patWhich->SetStringSelection(AutoRateOptions::playersAtTableString(AutoRateOptions::playersAtTableWhich(db, t)));
    m_patMin->SetStringSelection(wxString::Format("%d", AutoRateOptions::playersAtTableMin(db, t)));
    m_patMax->SetStringSelection(wxString::Format("%d", AutoRateOptions::playersAtTableMax(db, t)));
    m_autoImport->SetValue(AutoRateOptions::autoRateAutoImport(db, t));
    m_manualImport->SetValue(AutoRateOptions::autoRateManualImport(db, t));
    loadAutoRateRules(wxString());
}

bool vnAutoRate::saveAutoRate()
{
    const wxString& db = m_database;
    const bool t = m_tournament;
    Array<int> limits;
    for (unsigned int i = 0; i < m_limits->GetCount(); ++i)
    {
        if (!m_limits->IsChecked(i))
            continue;
        const int id = LookupManager::sm_inst.getLimitId(m_limits->GetString(i));
        if (id != -1)
            limits.add(id);
    }
    Array<wxString> failed;
    auto check = [&failed](bool stored, const char* what) {
        if (!stored)
            failed.add(what);
    };
    check(AutoRateOptions::dontRateMe(db, t, m_dontRateMe->GetValue()), "Don't Rate Me");
    check(AutoRateOptions::minHands(db, t, toInt(m_minHands->GetValue(), 0)), "Minimum Hands Required");
    check(AutoRateOptions::handsUseAll(db, t, m_handsAll->GetValue()), "Use all hands");
    check(AutoRateOptions::handsUseSince(db, t, m_handsSince->GetValue()), "Only hands played since");
    check(AutoRateOptions::handsUseSinceDate(db, t, m_sinceDate->GetValue()), "Since date");
    check(AutoRateOptions::playersAtTableWhich(db, t, AutoRateOptions::playersAtTableEnum(m_patWhich->GetValue())),
          "Players at Table");
    check(AutoRateOptions::playersAtTableMin(db, t, toInt(m_patMin->GetValue(), 2)), "Players at Table minimum");
    check(AutoRateOptions::playersAtTableMax(db, t, toInt(m_patMax->GetValue(), 10)), "Players at Table maximum");
    check(AutoRateOptions::autoRateAutoImport(db, t, m_autoImport->GetValue()), "During Auto Import");
    check(AutoRateOptions::autoRateManualImport(db, t, m_manualImport->GetValue()), "After Manual Import");
    check(AutoRateOptions::limits(db, t, limits), "Selected Limits");
    if (!m_rules.isEmpty())
        check(AutoRate::inst()->save(db, t, m_rules), "Rules");
    if (failed.isEmpty())
        return true;
    wxString list;
    for (const wxString& what : failed)
        list += "\n - " + what;
    box(wxString::Format("The Auto Rate settings for %s could not all be stored in the database \"%s\":\n%s\n\n"
                         "See the log for the reason.",
                         m_tournament ? "tournaments" : "cash games", m_database, list),
        "Unable to Save Auto Rate Settings", wxOK | wxICON_ERROR, m_parent);
    return false;
}

void vnAutoRate::radButton(wxCommandEvent&)
{
    m_sinceDate->Enable(m_handsSince->GetValue());
}

void vnAutoRate::cmbPat(wxCommandEvent&)
{
    cmbPat();
}

void vnAutoRate::cmbPat()
{
    m_patMax->Enable(m_patWhich->GetValue() == "Between");
}
