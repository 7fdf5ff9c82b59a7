/*
 * Lays out the tournament detection settings as check boxes, two combo boxes and a minutes field,
 * and translates between what they show and what the options store. The constructor builds the
 * nested boxes and loads each value from one settings section; set() writes the values back to the
 * same section under the same keys. Table counts and speeds are shown as words but stored as
 * integers, so loading and storing each have a conversion that must stay the inverse of the other.
 * Between the two calls the edits live only in the controls.
 */
#include "Gui/Import/vnTourneyDetectOptions.h"

#include <climits>

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Core/Settings/Options.h"
#include "Database/Lookups/TourneyDetect.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnStaticBoxHelp.h"
#include "Gui/Icm/vnLabelTextCtrl.h"
#include "Gui/Controls/vnTextCtrl.h"

namespace
{
// Used by both the constructor and set(); loading and storing must name the same section, or saved
// values would not come back.
const char* const kSection = "TournamentDetect";

struct speed_minutes
{
    // Serves both as the combo box entry and as the key that minutesForSpeed compares exactly,
    // including case.
    const char* name;
    // Goes into the setting "DefaultMinsPerRound"; the name itself is not stored, so names that
    // share a value cannot be told apart on loading.
    int minutes;
};

// The order here is the order of the entries in the speed box. A new speed also needs a branch in
// speedForMinutes, or it will be shown under a slower or faster name after reloading.
const speed_minutes kSpeeds[] = {
    {"Normal", TourneyDetect::MINS_SPEED_NORMAL},
    {"Semi-Turbo", TourneyDetect::MINS_SPEED_SEMI_TURBO},
    {"Turbo", TourneyDetect::MINS_SPEED_TURBO},
    {"Super-Turbo", TourneyDetect::MINS_SPEED_SUPER_TURBO},
    {"Hyper-Turbo", TourneyDetect::MINS_SPEED_HYPER_TURBO},
    {"Ultra-Turbo", TourneyDetect::MINS_SPEED_ULTRA_TURBO},
};

// "MTT" and "STT" stand for the stored values 0 and 1; the other entries are stored as the number
// they show.
const char* const kTables[] = {"MTT", "STT", "2", "3", "5", "7", "10", "15", "20", "40"};

const char* const kMainHelp =
    "<b>Tournament Detection Settings</b>\n\n<b>Update Finish and Amount Won</b> - Enable this option to update "
    "finish positions and results whenever possible. For most STTs and for many MTTs Tournament Detection can "
    "calculate the positions and prizes even where these are not included in the hand histories. For sites that "
    "don't save the buy-in, the prizes can often be calculated after manually entering the buy-in. Positions and "
    "prizes that have been imported or entered manually will not be overwritten.\n\n<b>Update Table Type</b> - "
    "Enable this option to store the detected Table Type. If this is disabled then the detected type will be "
    "displayed but not stored. Auto-Detect will study the hands and determine the Table Type.\n\n<b>Protect filled "
    "Table Type</b> - Protect any Table Types which are already set. This will mean that only those with type N/A "
    "will be updated. If this is disabled then existing Table Types will be overwritten.\n\nThe Tournament "
    "Detection system is continually being improved and updated automatically. Please help by reporting incorrect "
    "detections.";
const char* const kDefaultsHelp =
    "<b>Defaults for Unknown Types</b>\n\nWhen the tournament detection process cannot ascertain these values, use "
    "these by default.";
const char* const kUnknownHelp =
    "<b>Unknown Finishes</b> - These options only affect players who were not observed being eliminated and have "
    "zero prizes set.\n\n<b>Refund Buyin and Fee</b> - This is most useful in MTTs for handling unknown finishes for "
    "players that may have survived on other tables.\n\n<b>ICM Award Remaining Players</b> - When possible use the "
    "ICM of the chip count to award surviving players. This setting is only for surviving players in STTs or "
    "confirmed final tables in MTT SNGs with known prizes.\n\nWhen both of these are unchecked unknown finishes "
    "will counted as losses.";
const char* const kNetAdjHelp =
    "<b>All-In Net Adjusted</b>\n\n<b>Calculate for all players</b> - Calculate net adjusted for all players. When "
    "unchecked, the calculation is performed only on hero. Uncheck this for faster detection speed.\n\n<b>Active "
    "player decisions only</b> - Only calculate when the player is involved in the All-In. When unchecked, villain "
    "decisions affect the Net Adjusted calculation. For example on the bubble, when one villain gets lucky against "
    "another villian causing hero to win.\n\n<b>MTT final tables</b> - Calculate net adjusted for final tables for "
    "MTTs when possible - all prizes must be present.";

// A whole number from the start of a text; 0 when it holds none.
int wholeNumber(const wxString& text)
{
    // ToLong succeeds only if the whole trimmed text is a number: " 45 " gives 45, while "45 min"
    // and an empty text give 0. A sign is accepted, so "-5" gives -5.
    long value = 0;
    const wxString trimmed = wxString(text).Trim(true).Trim(false);
    // Where long is wider than int, the range test keeps the cast below from changing the value; a
    // number such as 3000000000 gives 0 instead.
    if (!trimmed.ToLong(&value) || value < INT_MIN || value > INT_MAX)
        return 0;
    return static_cast<int>(value);
}

// Creates a check box that already shows its stored setting, with defaultValue handed to the
// lookup as the fallback. The key must be the one set() writes for the same box. The parent must
// be the window of the static box whose sizer is passed, since the toolkit wants a box's contents
// to be its children.
wxCheckBox* addCheck(wxWindow* parent, wxSizer* sizer, const wxString& label, const char* key, bool defaultValue)
{
    auto* box = new wxCheckBox(parent, wxID_ANY, label);
    box->SetValue(Options::getBoolean(kSection, key, defaultValue, wxString()));
    sizer->Add(box, 0, wxEXPAND | wxALL, 2);
    return box;
}
} // namespace

wxString vnTourneyDetectOptions::speedForMinutes(int minutes)
{
    // The slowest speed whose minutes the stored value reaches, so that every speed the
    // box selects reads back as itself; the two fastest (0 minutes) show as Super-Turbo.
    if (minutes >= TourneyDetect::MINS_SPEED_NORMAL)
        return "Normal";
    // The tests run from the slowest speed down and the first one reached wins, so their order
    // matters. A value between two thresholds takes the faster speed: one minute less than the
    // Normal value shows as "Semi-Turbo", provided it still reaches that threshold.
    if (minutes >= TourneyDetect::MINS_SPEED_SEMI_TURBO)
        return "Semi-Turbo";
    if (minutes >= TourneyDetect::MINS_SPEED_TURBO)
        return "Turbo";
    return "Super-Turbo";
}

int vnTourneyDetectOptions::minutesForSpeed(const wxString& speed)
{
    // Goes through the table by exact name. A text that is not in it, including an empty one,
    // counts as Normal.
    for (const speed_minutes& entry : kSpeeds)
        if (speed == entry.name)
            return entry.minutes;
    return TourneyDetect::MINS_SPEED_NORMAL;
}

// The labelled field's controls are children of the panel; only its holder goes here.
vnTourneyDetectOptions::~vnTourneyDetectOptions() = default;

vnTourneyDetectOptions::vnTourneyDetectOptions(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE)
{
    // The outer box holds everything else. The three inner boxes are made as children of its
    // window, and their check boxes in turn as children of the inner windows, so the window
    // nesting follows the sizer nesting.
    auto* main = new wxStaticBoxSizer(new vnStaticBoxHelp(this, "Tournament Detection Settings", kMainHelp),
                                      wxVERTICAL);
    wxWindow* mainBox = main->GetStaticBox();
    main->AddSpacer(2);
    chkSavePosPrize = addCheck(mainBox, main, "&Update Finish and Amount Won", "CheckBoxSavePosPrize", true);
    chkSaveType = addCheck(mainBox, main, "&Update Table Type", "CheckBoxSaveType", true);
    chkProtectType = addCheck(mainBox, main, "&Protect filled Table Type", "CheckBoxProtectType", false);

    auto* unknown = new wxStaticBoxSizer(new vnStaticBoxHelp(mainBox, "Unknown Finishes", kUnknownHelp), wxVERTICAL);
    wxWindow* unknownBox = unknown->GetStaticBox();
    unknown->AddSpacer(4);
    chkRefundBuyin = addCheck(unknownBox, unknown, "&Refund Buyin and Fee", "UnknownFinishRefundBuyin", false);
    chkICMAward = addCheck(unknownBox, unknown, "&ICM award remaining players", "UnknownFinishICMAward", false);
    main->Add(unknown, 0, wxEXPAND | wxALL, 2);

    auto* netAdj = new wxStaticBoxSizer(new vnStaticBoxHelp(mainBox, "All-In Net Adjusted", kNetAdjHelp), wxVERTICAL);
    wxWindow* netAdjBox = netAdj->GetStaticBox();
    netAdj->AddSpacer(4);
    chkNetAdjAll = addCheck(netAdjBox, netAdj, "&Calculate for all players", "NetAdjAllPlayers", true);
    chkNetAdjActive =
        addCheck(netAdjBox, netAdj, "&Active player decisions only", "NetAdjActivePlayerDecisions", false);
    chkNetAdjMTT = addCheck(netAdjBox, netAdj, "&MTT final tables", "NetAdjMTT", false);
    main->Add(netAdj, 0, wxEXPAND | wxALL, 2);

    auto* defaults =
        new wxStaticBoxSizer(new vnStaticBoxHelp(mainBox, "Defaults for unknown types", kDefaultsHelp), wxVERTICAL);
    wxWindow* defaultsBox = defaults->GetStaticBox();
    defaults->AddSpacer(8);
    // Both combo boxes are filled before their stored values are set further down.
    cmbTables = new vnComboBox(defaultsBox, ID_TABLES);
    for (const char* entry : kTables)
        cmbTables->Append(entry);
    cmbSpeed = new vnComboBox(defaultsBox, ID_SPEED);
    for (const speed_minutes& entry : kSpeeds)
        cmbSpeed->Append(entry.name);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(defaultsBox, wxID_ANY, "Tables:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    row->Add(cmbTables, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    row->AddSpacer(10);
    row->Add(new wxStaticText(defaultsBox, wxID_ANY, "Speed:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    row->Add(cmbSpeed, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    defaults->Add(row, 0, wxEXPAND | wxALL, 2);
    // The header only declares this holder's class, so the unique_ptr is filled and destroyed in
    // this source file, where the class is complete.
    txtRebuyMinutes = std::make_unique<vnLabelTextCtrl>(defaultsBox, wxID_ANY, "Rebuy Period (Minutes):           ", 80, 5);
    defaults->Add(txtRebuyMinutes->sizer, 0, wxEXPAND | wxALL, 2);
    main->Add(defaults, 0, wxEXPAND | wxALL, 2);

    // A missing setting gives 0, which is the MTT case.
    const int tables = Options::getInteger(kSection, "DefaultTables", 0);
    // 0 shows as "MTT", 1 as "STT" and anything else as its number, so 20 shows as "20". set()
    // applies the reverse mapping.
    cmbTables->SetValue(tables == 0 ? wxString("MTT") : tables == 1 ? wxString("STT") : wxString::Format("%d", tables));
    cmbSpeed->SetValue(speedForMinutes(Options::getInteger(kSection, "DefaultMinsPerRound", 10)));
    // ChangeValue fills the field without sending a text event, so loading does not look like
    // typing.
    txtRebuyMinutes->textCtrl->ChangeValue(wxString::Format("%d", Options::getInteger(kSection, "DefaultRebuyMinutes", 60)));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(main, 1, wxEXPAND);
    SetSizer(sizer);
}

// Reads every control and stores its value, whether it was changed or not. It neither validates
// nor reports anything; the import configuration dialog calls it only when it was closed with OK.
void vnTourneyDetectOptions::set()
{
    Options::setBoolean(kSection, "CheckBoxProtectType", chkProtectType->GetValue());
    Options::setBoolean(kSection, "CheckBoxSavePosPrize", chkSavePosPrize->GetValue());
    Options::setBoolean(kSection, "CheckBoxSaveType", chkSaveType->GetValue());
    Options::setBoolean(kSection, "UnknownFinishRefundBuyin", chkRefundBuyin->GetValue());
    Options::setBoolean(kSection, "UnknownFinishICMAward", chkICMAward->GetValue());
    Options::setBoolean(kSection, "NetAdjAllPlayers", chkNetAdjAll->GetValue());
    Options::setBoolean(kSection, "NetAdjActivePlayerDecisions", chkNetAdjActive->GetValue());
    Options::setBoolean(kSection, "NetAdjMTT", chkNetAdjMTT->GetValue());

    const wxString tables = cmbTables->GetValue();
    // "MTT" gives 0, "STT" gives 1 and "20" gives 20. A text without a number also gives 0 and
    // therefore reads back as "MTT".
    Options::setInteger(kSection, "DefaultTables", tables == "MTT" ? 0 : tables == "STT" ? 1 : wholeNumber(tables));
    Options::setInteger(kSection, "DefaultMinsPerRound", minutesForSpeed(cmbSpeed->GetValue()));
    // An empty or non-numeric field is stored as 0, not as the default of 60 that the constructor
    // falls back to.
    Options::setInteger(kSection, "DefaultRebuyMinutes", wholeNumber(txtRebuyMinutes->textCtrl->GetValue()));
}
