/*
 * Builds both pages of the dialog up front and shows one at a time, so the user's choices survive
 * going back and forth. The radio buttons, the check box and the name field are themselves the
 * state: the getters read them directly, so the dialog must still exist when they are called.
 * Every radio click goes through radChanged to update(), which derives the Next button, the
 * description and the street list from the buttons. The constructor calls update() once itself,
 * after the pages and the Next button exist.
 */
#include "Gui/Reports/wdReportEditorWizard.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "Core/StringFunctions.h"
#include "Gui/Controls/vnTextCtrl.h"

namespace
{
// One radio button of the grouping page. The cash texts are used when the section is exactly
// "Cash", the other ones for any other section. The value does not depend on the section, so the
// button labelled "Blinds" still yields "Stake".
struct grouping_t
{
    const char* cashLabel;
    const char* otherLabel;
    const char* value;
    const char* description;
    const char* cashWord;
    const char* otherWord;
    int streets; // 0 none, 1 bet size, 2 2bet size
};

// The row index is also the index into m_groups, so the order here is the order on the page.
// Descriptions containing {1} have a word for each kind of section; rows with empty words are
// shown unchanged. The two street rows begin their value with a space because the street name is
// put in front: "Flop" and " Bet Size" give "Flop Bet Size".
const grouping_t kGroupings[wdReportEditorWizard::GROUPINGS] = {
    {"Player", "Player", "Player", "Group by Player\n\nThe resulting report will have a single row per player.", "",
     "", 0},
    {"Stake", "Blinds", "Stake", "Group By {1}\n\nThe resulting report will have a single row per {1}.", "stake",
     "blind level", 0},
    {"Session", "Tourney", "Session", "Group By {1}\n\nThe resulting report will have a single row per {1}.",
     "session", "tournament", 0},
    {"Position", "Position", "Position",
     "Group By Position\n\nThe resulting report will have a single row per position.", "", "", 0},
    {"Date", "Date", "Date", "Group By Date\n\nThe resulting report will have a single row per date played.", "", "",
     0},
    {"Facing Action Preflop", "Facing Action Preflop", "Facing Action Preflop",
     "Group By Facing Action Preflop\n\nThe resulting report will have rows separated by the action the player was "
     "facing preflop.",
     "", "", 0},
    {"Players Per Hand", "Players Per Hand", "Players Per Hand",
     "Group By Players Per Hand\n\nThe resulting report will have rows separated by the number of players per hand.",
     "", "", 0},
    {"Street Bet Size", "Street Bet Size", " Bet Size",
     "Group By Bet Size\n\nThe resulting report will have rows separated by bet sizes on the selected street.", "", "",
     1},
    {"Street 2Bet Size", "Street 2Bet Size", " 2Bet Size",
     "Group By 2 Bet Size\n\nThe resulting report will have rows separated by 2 bet sizes on the selected street.", "",
     "", 2},
    {"Preflop Stack Size", "Preflop Stack Size", "Preflop Stack Size",
     "Group By Preflop Stack Size\n\nThe resulting report will have rows separated by the preflop starting stack "
     "size of the player.",
     "", "", 0},
};

// Both arrays are parallel to m_types, and getReportType() ties the same positions to its return
// values, so a change of order has to be made in all three places.
const char* const kTypeLabels[3] = {"Player Report", "All Players Report", "Hand Report"};
const char* const kTypeTexts[3] = {
    "Player reports show data based off accumulated hands.  They show percentage stats grouped together by various "
    "criteria.",
    "Player reports show data based off accumulated hands.  They show percentage stats grouped together by various "
    "criteria.  This option will show a single row for each player in the database.",
    "Hand reports show lists of hands.  The data contained in each row of the report will come from a single hand.",
};
} // namespace

// The wxID_ANY entry catches the report types as well as the groupings, since none of those
// buttons has an id of its own. Finish and Cancel have no entry here and are left to the base
// class.
wxBEGIN_EVENT_TABLE(wdReportEditorWizard, WindowDialog)
    EVT_BUTTON(wdReportEditorWizard::ID_NEXT, wdReportEditorWizard::btnNext)
    EVT_RADIOBUTTON(wxID_ANY, wdReportEditorWizard::radChanged)
wxEND_EVENT_TABLE()

wdReportEditorWizard::wdReportEditorWizard(wxWindow* parent, const wxString& name, const wxString& section)
    : WindowDialog(parent, "Report Wizard", false, false, false, true, false, false)
    , m_section(section)
{
    m_sizer = new wxBoxSizer(wxVERTICAL);
    createInfoPage(name);
    createGroupByPage();
    // Both pages sit in the same sizer with proportion 1. A sizer gives no space to a hidden
    // window, so the visible page gets all of it.
    m_groupPage->Hide();
    m_sizer->Add(m_infoPage, 1, wxEXPAND | wxALL, 5);
    m_sizer->Add(m_groupPage, 1, wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_next = new wxButton(this, ID_NEXT, "Next");
    buttons->Add(m_next, 0, wxALL, 3);
    buttons->Add(new wxButton(this, wxID_OK, "Finish"), 0, wxALL, 3);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 3);
    m_sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    SetSizer(m_sizer);
    // Setting a radio button from code sends no event, so the first description and the state of
    // Next have to be worked out explicitly.
    update();
    SetSize(550, 500);
    Centre(wxBOTH);
}

void wdReportEditorWizard::createInfoPage(const wxString& name)
{
    m_infoPage = new wxPanel(this, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(m_infoPage, wxID_ANY, "Report Name:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    m_name = new vnTextCtrl(m_infoPage, wxID_ANY, name);
    row->Add(m_name, 1, wxEXPAND | wxALL, 3);
    sizer->Add(row, 0, wxEXPAND | wxALL, 3);
    for (int i = 0; i < 3; ++i)
    {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, m_infoPage, wxString());
        // The three buttons share one parent, so that they form one group.
        m_types[i] = new wxRadioButton(m_infoPage, wxID_ANY, kTypeLabels[i], wxDefaultPosition,
                                       wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        wxFont bold = m_types[i]->GetFont();
        bold.SetWeight(wxFONTWEIGHT_BOLD);
        m_types[i]->SetFont(bold);
        box->Add(m_types[i], 0, wxALL, 3);
        auto* text = new wxStaticText(m_infoPage, wxID_ANY, kTypeTexts[i]);
        // Breaks the text at 480 pixels, so that it fits within the dialog's width of 550 with its
        // borders.
        text->Wrap(480);
        box->Add(text, 0, wxEXPAND | wxALL, 3);
        sizer->Add(box, 0, wxEXPAND | wxALL, 3);
    }
    m_common = new wxCheckBox(m_infoPage, wxID_ANY, "Add Common Stats to Report");
    m_common->SetValue(true);
    sizer->Add(m_common, 0, wxALL, 6);
    m_types[0]->SetValue(true);
    m_infoPage->SetSizer(sizer);
}

// Labels are fixed here from m_section, and the first grouping is preselected. The description
// stays empty until update() fills it.
void wdReportEditorWizard::createGroupByPage()
{
    const bool cash = m_section == "Cash";
    m_groupPage = new wxPanel(this, wxID_ANY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(m_groupPage, wxID_ANY, "How would you like your report grouped?"), 0, wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* column = new wxBoxSizer(wxVERTICAL);
    for (int i = 0; i < GROUPINGS; ++i)
    {
        // Only the first button carries wxRB_GROUP; the following nine join its group, so exactly
        // one grouping can be on. The type buttons live on another panel and are not affected.
        m_groups[i] = new wxRadioButton(m_groupPage, wxID_ANY,
                                        cash ? kGroupings[i].cashLabel : kGroupings[i].otherLabel, wxDefaultPosition,
                                        wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        column->Add(m_groups[i], 0, wxALL, 3);
    }
    row->Add(column, 0, wxALL, 3);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, m_groupPage, wxString());
    m_description = new wxStaticText(box->GetStaticBox(), wxID_ANY, wxString());
    box->Add(m_description, 0, wxEXPAND | wxALL, 3);
    box->AddStretchSpacer(1);
    auto* streets = new wxBoxSizer(wxHORIZONTAL);
    m_streetLabel = new wxStaticText(box->GetStaticBox(), wxID_ANY, "Street:");
    m_streets = new wxChoice(box->GetStaticBox(), wxID_ANY);
    streets->Add(m_streetLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    streets->Add(m_streets, 1, wxALL, 3);
    box->Add(streets, 0, wxEXPAND | wxALL, 3);
    // The preselected "Player" grouping has no street, which matches the initial m_streetGroup of
    // -1.
    m_streetLabel->Hide();
    m_streets->Hide();
    row->Add(box, 1, wxEXPAND | wxALL, 3);
    sizer->Add(row, 1, wxEXPAND);
    m_groups[0]->SetValue(true);
    m_groupPage->SetSizer(sizer);
}

// IsShown() tells the panel's own flag, so the answer holds even before the dialog itself is on
// screen.
bool wdReportEditorWizard::isGroupByPageShown() const
{
    return m_groupPage->IsShown();
}

wxString wdReportEditorWizard::getName() const
{
    return m_name->GetValue();
}

// "Hand" is the fallback when neither of the first two buttons is on.
wxString wdReportEditorWizard::getReportType() const
{
    if (m_types[0]->GetValue())
        return "Player";
    if (m_types[1]->GetValue())
        return "All Players";
    return "Hand";
}

// For a street grouping the result depends on the list that update() filled: button 8 with "Turn"
// selected gives "Turn 2Bet Size". The report type is not consulted, so a hand report still
// returns the grouping that is selected, "Player" if the page was never opened.
wxString wdReportEditorWizard::getReportGroupBy() const
{
    for (int i = 0; i < GROUPINGS; ++i)
        if (m_groups[i]->GetValue())
        {
            if (kGroupings[i].streets == 0)
                return kGroupings[i].value;
            return m_streets->GetStringSelection() + kGroupings[i].value;
        }
    return wxString();
}

bool wdReportEditorWizard::addCommonStats() const
{
    return m_common->GetValue();
}

void wdReportEditorWizard::radChanged(wxCommandEvent&)
{
    update();
}

void wdReportEditorWizard::update()
{
    // Only a player report has a grouping page to go to. On the grouping page the button means
    // "Previous" and is left enabled.
    if (m_infoPage->IsShown() && m_next)
        m_next->Enable(m_types[0]->GetValue());
    const bool cash = m_section == "Cash";
    int chosen = -1;
    for (int i = 0; i < GROUPINGS; ++i)
        if (m_groups[i]->GetValue())
            chosen = i;
    if (chosen >= 0)
    {
        const grouping_t& group = kGroupings[chosen];
        wxString text = group.description;
        const wxString word = cash ? group.cashWord : group.otherWord;
        if (!word.empty())
            text = wxArg(text, word);
        m_description->SetLabel(text);
    }
    if (chosen >= 0 && kGroupings[chosen].streets != 0)
    {
        // Every new choice of a street grouping starts again at its first street.
        if (m_streetGroup != chosen)
        {
            // Filled only on a change of grouping, because update() also runs for clicks on the
            // report types: a user who picked "River", went back and clicked a type keeps "River".
            // Moving from button 7 to button 8 refills the list with "Preflop" in front and
            // selects it.
            m_streets->Clear();
            if (kGroupings[chosen].streets == 2)
                m_streets->Append("Preflop");
            m_streets->Append("Flop");
            m_streets->Append("Turn");
            m_streets->Append("River");
            m_streets->SetSelection(0);
            m_streetGroup = chosen;
        }
        m_streetLabel->Show();
        m_streets->Show();
    }
    else
    {
        // Forgetting the group makes a later return to the same street grouping fill the list
        // afresh.
        m_streetGroup = -1;
        if (m_streetLabel->IsShown())
            m_streetLabel->Hide();
        if (m_streets->IsShown())
            m_streets->Hide();
    }
    Layout();
}

// One button serves both directions, and which page is visible decides the direction. No enabling
// is needed on the way back, since the grouping page can only be reached while Next is enabled.
void wdReportEditorWizard::btnNext(wxCommandEvent&)
{
    if (m_infoPage->IsShown())
    {
        m_infoPage->Hide();
        m_groupPage->Show();
        m_next->SetLabel("Previous");
    }
    else
    {
        m_infoPage->Show();
        m_groupPage->Hide();
        m_next->SetLabel("Next");
    }
    // Hands the space of the page just hidden to the one just shown.
    Layout();
}
