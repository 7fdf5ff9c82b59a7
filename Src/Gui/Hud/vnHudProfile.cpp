/*
 * Edits the rules that tie a HUD profile to a site, game, limit, seats and players, plus a speed
 * for cash tables, for one table type per panel. The constructor builds the controls and loads the
 * rules of that type from ProfileManager into profiles. Add and Delete change profiles and then
 * call updateReport, which rebuilds the list from it. A report row's ID is its rule's index in
 * profiles, so the report must be rebuilt after each change. The edited rules go back to
 * ProfileManager when apply is called.
 */
#include "Gui/Hud/vnHudProfile.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "Core/MessageBox.h"
#include "Database/Lookups/LookupManager.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Hud/LayoutManager.h"

wxIMPLEMENT_DYNAMIC_CLASS(vnHudProfile, wxPanel);

// Both IDs belong to buttons made in build. The buttons sit inside static boxes, and their command
// events travel up through the parents to this panel.
wxBEGIN_EVENT_TABLE(vnHudProfile, wxPanel)
    EVT_BUTTON(vnHudProfile::ID_ADD, vnHudProfile::btnAdd)
    EVT_BUTTON(vnHudProfile::ID_DELETE, vnHudProfile::btnDelete)
wxEND_EVENT_TABLE()

namespace
{
// Makes a drop-down whose text cannot be typed, with its first entry selected. An empty array
// gives an empty box, which build uses for the sites and profiles that are filled in later.
wxComboBox* choiceBox(wxWindow* parent, const Array<wxString>& entries)
{
    wxArrayString items;
    for (const wxString& entry : entries)
        items.Add(entry);
    auto* box = new wxComboBox(parent, wxID_ANY, items.IsEmpty() ? wxString() : items[0], wxDefaultPosition,
                               wxDefaultSize, items, wxCB_READONLY | wxCB_DROPDOWN);
    // Index 0 exists only if there are entries; selecting it in an empty box would be an invalid
    // index.
    if (!items.IsEmpty())
        box->SetSelection(0);
    return box;
}

// A null box reads as empty text, so btnAdd can ask for the speed on a tournament panel, where
// build makes no speed box.
wxString currentText(wxComboBox* box)
{
    return box ? box->GetValue() : wxString();
}
}

vnHudProfile::vnHudProfile() = default;

// The table type must be set before build runs, as the box titles and the choice of profile names
// depend on it.
vnHudProfile::vnHudProfile(wxWindow* parent, wxWindowID id, const wxString& tableType)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel")
    , type(tableType)
{
    build();
}

vnHudProfile::~vnHudProfile()
{
    profiles.release();
}

// The order matters: the combo boxes must exist before fillSites and fillProfiles append to them,
// and the report needs its columns and profiles its rules before updateReport runs. The layout
// comes last, so that SetSizerAndFit measures filled controls.
void vnHudProfile::build()
{
    const bool cash = isCash();
    auto* addBox = new wxStaticBoxSizer(wxVERTICAL, this, type + " - Add Profile Definition");
    // Controls placed in a static box sizer are made children of the box itself, not of the panel,
    // so that they are not siblings overlapping it.
    wxWindow* addParent = addBox->GetStaticBox();

    auto* siteLabel = new wxStaticText(addParent, wxID_ANY, "Site");
    siteCombo = choiceBox(addParent, Array<wxString>());
    auto* gameLabel = new wxStaticText(addParent, wxID_ANY, "Game");
    gameCombo = choiceBox(addParent, ProfileManager::strGames);
    auto* limitLabel = new wxStaticText(addParent, wxID_ANY, "Limit");
    limitCombo = choiceBox(addParent, ProfileManager::strLimits);
    auto* seatsLabel = new wxStaticText(addParent, wxID_ANY, "Seats");
    seatsCombo = choiceBox(addParent, cash ? ProfileManager::strSeatsCash : ProfileManager::strSeatsTournament);
    wxStaticText* speedLabel = nullptr;
    // The label stays null for tournaments; the layout below uses it under the same cash test.
    if (cash)
    {
        speedLabel = new wxStaticText(addParent, wxID_ANY, "Speed");
        speedCombo = choiceBox(addParent, ProfileManager::strSpeed);
    }
    auto* playersLabel = new wxStaticText(addParent, wxID_ANY, "Players");
    playersCombo = choiceBox(addParent, ProfileManager::strPlayers);
    auto* profileLabel = new wxStaticText(addParent, wxID_ANY, "Profile");
    profileCombo = choiceBox(addParent, Array<wxString>());

    fillSites();
    fillProfiles();

    // The six labels share the widest width, so that the boxes line up ("Speed" sits in
    // the second column and is left as it is).
    wxStaticText* const measured[] = {siteLabel, gameLabel, limitLabel, seatsLabel, playersLabel, profileLabel};
    // With text widths of 20, 32 and 28 pixels, for example, all the labels would get a minimum
    // width of 32. The height of -1 is left to the control.
    int widest = 0;
    for (wxStaticText* label : measured)
        widest = std::max(widest, label->GetTextExtent(label->GetLabel()).GetWidth());
    for (wxStaticText* label : measured)
        label->SetMinSize(wxSize(widest, -1));

    auto* add = new wxButton(addParent, ID_ADD, "&Add");

    auto* listBox = new wxStaticBoxSizer(wxVERTICAL, this, type + " - " + "Active Profile Definitions");
    wxWindow* listParent = listBox->GetStaticBox();
    profileReport = new vnReportCtrl(listParent, "{RPT-HudProfile}", wxID_ANY);
    profileReport->allowRowHighlight(true);
    profileReport->drawGridLines(false);
    using RC = vnReportCtrl;
    // The column order is a contract with updateReport, which fills cells by position: priority,
    // site, game, limit, seats, players, speed for cash, and profile. That makes eight columns for
    // cash and seven for tournaments.
    profileReport->addColumn(wxString(), wxString(), 20, RC::SORT_NUMBER, RC::ALIGN_CENTER, RC::ALIGN_CENTER, false);
    const char* const titles[] = {"Site", "Game", "Limit", "Seats", "Players"};
    profileReport->addColumn(titles[0], wxString(), 100, RC::SORT_TEXT, RC::ALIGN_LEFT, RC::ALIGN_LEFT, false);
    for (int i = 1; i < 5; ++i)
        profileReport->addColumn(titles[i], wxString(), 75, RC::SORT_TEXT, RC::ALIGN_LEFT, RC::ALIGN_LEFT, false);
    if (cash)
        profileReport->addColumn("Speed", wxString(), 75, RC::SORT_TEXT, RC::ALIGN_LEFT, RC::ALIGN_LEFT, false);
    profileReport->addColumn("HUD Profile", wxString(), 150, RC::SORT_TEXT, RC::ALIGN_LEFT, RC::ALIGN_LEFT, false);
    // Counting from the end finds the profile column in both cases: index 7 for cash, 6 for
    // tournaments.
    profileReport->setColumnStretch(profileReport->getColumnCount() - 1, true);

    auto* remove = new wxButton(listParent, ID_DELETE, "&Delete");

    // Must choose by the same test as apply, or the rules of one table type would be stored as
    // those of the other.
    profiles = cash ? ProfileManager::sm_inst.getCashProfiles() : ProfileManager::sm_inst.getTrnyProfiles();
    updateReport();

    // Layout.
    auto* grid = new wxFlexGridSizer(4, 0, 0);
    grid->AddGrowableCol(1, 1);
    grid->AddGrowableCol(3, 1);
    auto label = [grid](wxWindow* window) { grid->Add(window, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3); };
    auto box = [grid](wxWindow* window) { grid->Add(window, 0, wxEXPAND | wxALL, 3); };
    label(siteLabel);
    box(siteCombo);
    label(gameLabel);
    box(gameCombo);
    label(limitLabel);
    box(limitCombo);
    label(seatsLabel);
    box(seatsCombo);
    label(playersLabel);
    box(playersCombo);
    if (cash)
    {
        label(speedLabel);
        box(speedCombo);
    }

    // The profile has a row of its own outside the grid, so its box can use the full width.
    auto* profileRow = new wxBoxSizer(wxHORIZONTAL);
    profileRow->Add(profileLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    profileRow->Add(profileCombo, 1, wxALL, 3);

    addBox->Add(grid, 0, wxEXPAND);
    addBox->Add(profileRow, 0, wxEXPAND | wxTOP | wxBOTTOM, 5);
    addBox->Add(add, 0, wxALIGN_RIGHT | wxALL, 3);

    listBox->Add(profileReport, 1, wxEXPAND | wxALL, 3);
    listBox->Add(remove, 0, wxALIGN_RIGHT | wxALL, 3);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(addBox, 0, wxEXPAND | wxALL, 3);
    sizer->Add(listBox, 1, wxEXPAND | wxALL, 3);
    SetSizerAndFit(sizer);
}

// Lists the sites that support auto import, sorted without regard to case, behind two fixed
// entries. Sites "beta" and "Alpha" give: ANY, the name of site 1, Alpha, beta.
void vnHudProfile::fillSites()
{
    Array<wxString> names;
    SiteInterfaceManager& registry = SiteInterfaceManager::sm_inst;
    const int count = registry.getInterfaceCount(false);
    for (int i = 0; i < count; ++i)
    {
        SiteInterface* site = registry.getInterface(i);
        if (site && site->supportsAutoImport())
            names.add(site->getSiteDisplayName());
    }
    std::stable_sort(names.begin(), names.end(),
                     [](const wxString& a, const wxString& b) { return a.CmpNoCase(b) < 0; });
    // Inserted after the sort, which would otherwise move it from the front.
    names.insert(LookupManager::sm_inst.getSiteDisplayName(1), 0);

    siteCombo->Append("ANY");
    for (const wxString& name : names)
        siteCombo->Append(name);
    siteCombo->SetSelection(0);
}

// Offers the layouts whose names begin with this panel's table type; the comparison respects case.
// Without a layout manager or a matching name the box stays empty and nothing is selected.
void vnHudProfile::fillProfiles()
{
    LayoutManager* layouts = LayoutManager::inst();
    const Array<wxString> names = layouts ? layouts->getProfiles() : Array<wxString>();
    for (const wxString& name : names)
    {
        if (name.StartsWith(type))
            profileCombo->Append(name);
    }
    if (profileCombo->GetCount() > 0)
        profileCombo->SetSelection(0);
}

void vnHudProfile::updateReport()
{
    const bool cash = isCash();
    // Freeze and Thaw must stay paired, so a new early return between them would leave the report
    // frozen. Holding back painting avoids flicker while the rows are rebuilt.
    profileReport->Freeze();
    profileReport->clear();
    for (int i = 0; i < profiles.getCount(); ++i)
    {
        const ProfileManager::HudProfile& rule = profiles[i];
        profileReport->addRow(i, -1);
        int column = 0;
        // The priority is passed as the fourth argument, with empty text as the third, unlike the
        // other cells. The sort after the loop uses this column, so the order of rows on screen
        // can differ from the order in profiles.
        profileReport->setData(i, column++, wxString(), wxString::Format("%d", int(rule.priority())));
        profileReport->setData(i, column++, rule.site());
        profileReport->setData(i, column++, rule.game());
        profileReport->setData(i, column++, rule.limit());
        profileReport->setData(i, column++, rule.seats());
        profileReport->setData(i, column++, rule.players());
        // For tournaments the speed is skipped without advancing column, so the profile lands in
        // the column that directly follows the players.
        if (cash)
            profileReport->setData(i, column++, rule.speed());
        profileReport->setData(i, column, rule.profile());
    }
    profileReport->sort(0, false, false);
    profileReport->recalcSize();
    profileReport->Refresh();
    profileReport->Thaw();
}

void vnHudProfile::btnAdd(wxCommandEvent&)
{
    ProfileManager::HudProfile rule;
    rule.site(currentText(siteCombo));
    rule.game(currentText(gameCombo));
    rule.limit(currentText(limitCombo));
    rule.seats(currentText(seatsCombo));
    rule.players(currentText(playersCombo));
    rule.speed(currentText(speedCombo));
    rule.profile(currentText(profileCombo));

    // The index advances only past rules that differ, because removeAt moves the next rule into
    // the current place. With {A, R, R, B} and a new R, index 1 is removed twice, with a question
    // each time, and the result is {A, B, R}.
    for (int i = 0; i < profiles.getCount();)
    {
        if (!(profiles[i] == rule))
        {
            ++i;
            continue;
        }
        const int answer = wxMessageBoxVN3(
            "A HUD Profile already exists for this table type.\n\nWould you like to replace it?",
            "Confirm Replacement", wxYES_NO | wxICON_QUESTION, this, false, wxYES, 0, "&OK", "&Cancel", "&Yes", "&No");
        // An answer other than Yes ends the Add without storing the new rule.
        if (answer != wxYES)
        {
            // Rules already replaced by this Add stay removed.
            updateReport();
            return;
        }
        profiles.removeAt(i);
    }
    profiles.add(rule);
    updateReport();
}

void vnHudProfile::btnDelete(wxCommandEvent&)
{
    // The row ID serves directly as the index into profiles. The range test turns an ID without a
    // rule, such as a negative one, into no action.
    const int index = profileReport->getActiveRowID();
    if (index < 0 || index >= profiles.getCount())
        return;
    // The busy cursor lasts until the function returns, so it covers the rebuild too.
    wxBusyCursor busy;
    profiles.removeAt(index);
    // Renumbers the rows: once rule 1 is deleted, the former rule 2 has index 1, and the old row
    // IDs would point at the wrong rules.
    updateReport();
}

// Replaces the whole list of this panel's table type, deleted rules included; the other type's
// list is not touched.
void vnHudProfile::apply()
{
    if (isCash())
        ProfileManager::sm_inst.setCashProfiles(profiles);
    else
        ProfileManager::sm_inst.setTrnyProfiles(profiles);
}
