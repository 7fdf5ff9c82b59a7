/*
 * Runs a chosen set of cash-game stats for the active player and grades each against the ideal and
 * questionable ranges of a rule profile. Four combo boxes pick the profiles; loadLeakProfile
 * builds one page per matching profile, with one vnQueryLeaks control per stat group. A run is a
 * chain: btnAnalyze loads the first control, and each sigLoaded brings queryLoaded to start the
 * next one without data. Status labels, position filters and control lists share the page index,
 * so they must be filled and emptied together. Clicking a stat builds an HTML explanation for the
 * page on screen.
 */
#include "Gui/Reports/rptCashLeaksAnalysis.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "Core/BusyCursor.h"
#include "Core/MessageBox.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Database/Stats/StatManager.h"
#include "Players/Player.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnHtmlWindow.h"
#include "Gui/Controls/vnResizer.h"
#include "Gui/Controls/vnScrollContainer.h"
#include "Gui/Reports/vnQueryLeaks.h"
#include "Gui/wfVideoPlayer.h"

namespace
{
// Section name under which buildDetails asks StatManager for a stat's description and details.
const char* const kSection = "Cash Player";
const char* const kNoHands = "No Hands Found That Meet the Selected Criteria";

// One combo box entry. The text is shown, while the key is what profiles and buildAnalysisFilter
// compare, so "No Limit / Pot Limit" is displayed but "No Limit" is matched. Changing a key means
// changing the profiles and the filter code too.
struct choice_item
{
    const char* text;
    const char* key;
};

const choice_item kStakes[] = {{"Low Stakes", "Low"}, {"High Stakes", "High"}};
const choice_item kTableSizes[] = {{"Full", "Full"}, {"Short Handed", "Short"}, {"Heads Up", "HeadsUp"}};
const choice_item kBetTypes[] = {{"No Limit / Pot Limit", "No Limit"}, {"Fixed Limit", "Limit"}};

// Builds a read-only combo box from a fixed table and restores its last selection from GuiOptions.
// With keyed set, each entry carries its key as client data, which choiceKey reads back; without
// it, callers must use the visible text.
template <size_t N>
wxComboBox* makeChoice(wxWindow* parent, const choice_item (&items)[N], bool keyed, const wxString& setting)
{
    auto* choice = new wxComboBox(parent, rptCashLeaksAnalysis::ID_CHOICE, wxString(), wxDefaultPosition,
                                  wxDefaultSize, 0, nullptr, wxCB_READONLY | wxCB_DROPDOWN);
    for (const choice_item& item : items)
    {
        // The combo box owns the wxStringClientData objects and deletes them with its items.
        if (keyed)
            choice->Append(item.text, new wxStringClientData(item.key));
        else
            choice->Append(item.text);
    }
    // A stored index may not fit the table, so anything outside 0 to N-1 falls back to the first
    // entry: a saved 2 in a two-entry table selects 0.
    int index = GuiOptions::getInteger(rptCashLeaksAnalysis::kSettings, setting, 0);
    if (index < 0 || index >= static_cast<int>(N))
        index = 0;
    // SetSelection sends no combo box event, so restoring a choice does not run cmbChanged while
    // the other controls are still missing.
    choice->SetSelection(index);
    const int height = choice->GetBestSize().GetHeight();
    choice->SetMinSize(wxSize(70, height));
    choice->SetMaxSize(wxSize(150, height));
    return choice;
}

// Text and key are the same here, so the game box is made without keys and read with GetValue.
const choice_item kGames[] = {{"Holdem", "Holdem"}, {"Omaha Hi", "Omaha Hi"}};

wxStaticText* boldLabel(wxWindow* parent, const wxString& text, const wxPoint& pos = wxDefaultPosition)
{
    auto* label = new wxStaticText(parent, wxID_ANY, text, pos);
    wxFont font = label->GetFont();
    font.SetWeight(wxFONTWEIGHT_BOLD);
    font.SetPointSize(font.GetPointSize() + 1);
    label->SetFont(font);
    return label;
}
} // namespace

wxBEGIN_EVENT_TABLE(rptCashLeaksAnalysis, rptReportBase)
    EVT_BUTTON(rptCashLeaksAnalysis::ID_RUN, rptCashLeaksAnalysis::btnAnalyze)
    EVT_COMBOBOX(rptCashLeaksAnalysis::ID_CHOICE, rptCashLeaksAnalysis::cmbChanged)
wxEND_EVENT_TABLE()

rptCashLeaksAnalysis::rptCashLeaksAnalysis(wxWindow* parent, int id)
    : rptReportBase(parent, id, "RPT-Cash-LeaksAnalysis")
    , m_filter(wxString())
{
    // Game type is chosen by this page's own combo box and goes into the analysis filter there;
    // date and limit filters stay available from outside.
    setAllowGameFilter(false);
    setAllowDateFilter(true);
    setAllowLimitFilter(true);
    setAllowTourneyTypeFilter(false);
    setAllowTourneyFlagsFilter(false);
    setAllowTourneySpeedFilters(false);
    setAllowTourneyBuyinFilter(false);
    setAllowMoreFilters(false);
}

// The Player instance is not owned by this view, so the connection to its sigChanged has to end
// before this object does.
rptCashLeaksAnalysis::~rptCashLeaksAnalysis()
{
    m_slots.disconnectAll();
}

// Builds the fixed control row on top and the results panel below. The order matters: the combo
// boxes and results panel must exist, and the rules must be read, before loadLeakProfile uses
// them.
void rptCashLeaksAnalysis::createReports()
{
    auto* resizer = new vnResizer(this, wxID_ANY, wxVERTICAL, 0, wxString());
    m_pnlControls = new wxPanel(resizer, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    auto* gameLabel = new wxStaticText(m_pnlControls, wxID_ANY, "Game:");
    auto* stakesLabel = new wxStaticText(m_pnlControls, wxID_ANY, "Stakes:");
    auto* sizeLabel = new wxStaticText(m_pnlControls, wxID_ANY, "Table Size:");
    auto* betLabel = new wxStaticText(m_pnlControls, wxID_ANY, "Bet Type:");
    m_cmbGame = makeChoice(m_pnlControls, kGames, false, "ComboGame");
    m_cmbStakes = makeChoice(m_pnlControls, kStakes, true, "ComboStakes");
    m_cmbTableSize = makeChoice(m_pnlControls, kTableSizes, true, "ComboTables");
    m_cmbBetType = makeChoice(m_pnlControls, kBetTypes, true, "ComboBetType");
    m_btnRun = new wxButton(m_pnlControls, ID_RUN, "Run Analysis!");
    m_gauge = new wxGauge(m_pnlControls, wxID_ANY, 100, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL);
    m_gauge->Hide();
    // The gauge takes the Run button's place during an analysis, so it gets the button's size to
    // keep the row from shifting.
    m_gauge->SetMinSize(m_btnRun->GetBestSize());
    m_gauge->SetSize(m_btnRun->GetBestSize());

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    const int flags = wxALIGN_CENTER_VERTICAL | wxALL;
    row->Add(gameLabel, 0, flags, 3);
    row->Add(m_cmbGame, 4, flags, 3);
    row->AddSpacer(3);
    row->Add(stakesLabel, 0, flags, 3);
    row->Add(m_cmbStakes, 4, flags, 3);
    row->AddSpacer(3);
    row->Add(sizeLabel, 0, flags, 3);
    row->Add(m_cmbTableSize, 4, flags, 3);
    row->AddSpacer(3);
    row->Add(betLabel, 0, flags, 3);
    row->Add(m_cmbBetType, 4, flags, 3);
    row->AddStretchSpacer(1);
    row->Add(m_btnRun, 0, flags, 3);
    row->Add(m_gauge, 0, flags, 3);
    m_pnlControls->SetSizer(row);
    // Fit comes before the height is read, because that height plus 20 becomes the fixed sash
    // position further down.
    m_pnlControls->Fit();
    const int h = m_pnlControls->GetSize().GetHeight();

    m_slots.addSlot(Player::inst()->sigChanged.connect(
        new Slot_0_MemFunc<rptCashLeaksAnalysis>(&Player::inst()->sigChanged, this, &rptCashLeaksAnalysis::playerChanged)));

    m_pnlResults = new wxPanel(resizer, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    m_pnlResults->SetWindowVariant(wxWINDOW_VARIANT_SMALL);

    // Must run before loadLeakProfile, which walks the profiles, stat infos and group names.
    readLeakInfo();
    loadLeakProfile();

    resizer->setWindow1(m_pnlControls, false);
    resizer->setWindow2(m_pnlResults);
    resizer->setSashPos(h + 20);
    resizer->allowAdjust(false);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(resizer, 1, wxEXPAND, 0);
    SetSizer(sizer);
    Fit();
    Layout();
}

void rptCashLeaksAnalysis::readLeakInfo()
{
    rptCashLeaksAnalysisRules::readLeakInfo(this);
}

// Returns the key of the selected entry, or an empty string when nothing is selected or the entry
// has no string data. Meant for the keyed boxes; the game box holds no client objects.
wxString rptCashLeaksAnalysis::choiceKey(wxComboBox* choice) const
{
    const int selection = choice->GetSelection();
    if (selection == wxNOT_FOUND)
        return wxString();
    auto* data = dynamic_cast<wxStringClientData*>(choice->GetClientObject(selection));
    return data ? data->GetData() : wxString();
}

// Turns the four choices into filter conditions. Values that match no tested key take the else
// branches, so empty keys give fixed limit, low stakes and full tables.
Filter rptCashLeaksAnalysis::buildAnalysisFilter(const wxString& game, const wxString& stakes,
                                                 const wxString& tableSize, const wxString& betType)
{
    Filter filter{wxString()};
    auto add = [&filter](const wxString& name) { filter.appendFilter(name, Array<wxString>(), wxString()); };
    const bool noLimit = betType == "No Limit";
    add(game == "Holdem" ? "@id_gametype=1" : "@id_gametype=2");
    add(noLimit ? "@cash_limit.flg_nlpl=true" : "@cash_limit.flg_nlpl=false");
    // The border between low and high depends on the bet type: an amt_bb of 4 is high for No Limit
    // but low for fixed limit, where high starts at 10.
    if (stakes == "High")
        add(noLimit ? "@amt_bb>=4" : "@amt_bb>=10");
    else
        add(noLimit ? "@amt_bb<4" : "@amt_bb<10");
    // Table size is read from the limit name. "(6 max)" counts as short, "(2 max)" as heads up,
    // and "(9 max)", "(10 max)" or a name without a max part as full. The three branches must stay
    // in step, or a table could fall into two sizes or none.
    if (tableSize == "Short")
    {
        add("@cash_limit.limit_name LIKE '% max)%'");
        add("@cash_limit.limit_name NOT LIKE '%2 max)%'");
        add("@cash_limit.limit_name NOT LIKE '%9 max)%'");
        add("@cash_limit.limit_name NOT LIKE '%10 max)%'");
    }
    else if (tableSize == "HeadsUp")
        add("@cash_limit.limit_name LIKE '%2 max)%'");
    else
        add("@cash_limit.limit_name NOT LIKE '% max)%' OR cash_limit.limit_name LIKE '%9 max)%' OR "
            "cash_limit.limit_name LIKE '%10 max)%'");
    return filter;
}

// Adds a warning to small samples: 9,999 hands still carry it, 10,000 do not.
wxString rptCashLeaksAnalysis::handsLabel(int hands)
{
    wxString label = wxFormatNumber(hands, 0, true) + " Hands";
    if (hands <= 9999)
        label += " - More Hands Required For Accurate Results";
    return label;
}

// Moves the gauge and records the value in m_gaugeSteps, which btnAnalyze empties at the start of
// each attempt.
void rptCashLeaksAnalysis::setGauge(int value)
{
    m_gauge->SetValue(value);
    m_gaugeSteps.add(value);
}

// Starts an analysis by loading just the first control of the first page. The others follow one at
// a time from queryLoaded, so this returns long before the results are complete.
void rptCashLeaksAnalysis::btnAnalyze(wxCommandEvent&)
{
    // Old results have to go first, since queryLoaded passes over controls that already hold data.
    for (Array<vnQueryLeaks*>& page : m_leakControls)
        for (vnQueryLeaks* control : page)
            control->clear();
    Refresh();
    for (wxWindow* label : m_statusLabels)
        label->SetLabel(wxString());
    m_gaugeSteps = Array<int>();

    Filter filter = buildAnalysisFilter(m_cmbGame->GetValue(), choiceKey(m_cmbStakes), choiceKey(m_cmbTableSize),
                                        choiceKey(m_cmbBetType));
    // Kept as a member because queryLoaded needs the same criteria for each later control of the
    // run.
    m_filter = Filter(wxString());
    m_filter.load(filter.save());

    // When the first page holds no control there is nothing to run: the report stays idle.
    if (m_leakControls.isEmpty() || m_leakControls[0].isEmpty())
        return;
    wxString error;
    if (!m_leakControls[0][0]->load(Array<wxString>(), m_filter, error, false, false))
    {
        // A refused load ends here, before the boxes are disabled or the button hidden, so the
        // user can change the choices and try again.
        wxMessageBoxVN3("Unable to run analysis.\n\nReason: " + error, "Error Running Analysis", wxOK | wxICON_ERROR,
                        this, false, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
        return;
    }
    // queryLoaded ignores signals until this is set, so the chain depends on the first load
    // reporting back after this point.
    m_running = true;
    // With the boxes disabled, cmbChanged cannot rebuild the pages and destroy controls the run is
    // still working through.
    m_cmbGame->Disable();
    m_cmbStakes->Disable();
    m_cmbTableSize->Disable();
    m_cmbBetType->Disable();
    m_btnRun->Hide();
    m_gauge->SetValue(0);
    m_gauge->Show();
    m_pnlControls->Layout();
}

// Puts the control row back to its idle state. It is also called when no run is active, which
// merely repeats that state. Whether the Run button is enabled is left to loadLeakProfile.
void rptCashLeaksAnalysis::endAnalysis()
{
    m_running = false;
    m_cmbGame->Enable();
    m_cmbStakes->Enable();
    m_cmbTableSize->Enable();
    m_cmbBetType->Enable();
    m_gauge->Hide();
    m_btnRun->Show();
    m_pnlControls->Layout();
}

// Moves the run forward one step: updates the page status if the loaded control is the first of
// its page, then starts the next control without data, or finishes when none is left.
void rptCashLeaksAnalysis::queryLoaded(vnQueryCtrlBase* control)
{
    // A query that finishes after processFilterChange ended the run must not restart the chain.
    if (!m_running)
        return;
    int total = 0;
    for (const Array<vnQueryLeaks*>& page : m_leakControls)
        total += page.getCount();
    for (int i = 0; i < m_leakControls.getCount(); ++i)
    {
        const Array<vnQueryLeaks*>& page = m_leakControls[i];
        // The hand count is taken from a page's first control only; signals from its other
        // controls leave the label alone.
        if (page.isEmpty() || page[0] != control || i >= m_statusLabels.getCount())
            continue;
        auto* label = static_cast<wxStaticText*>(m_statusLabels[i]);
        const int hands = page[0]->m_handCount;
        if (hands < 1)
        {
            label->SetForegroundColour(wxColour(0xFF, 0, 0));
            label->SetLabel(kNoHands);
            // No hands on the first page stops the whole run. On a later page only that page's
            // label turns red and the remaining controls are still loaded.
            if (i == 0)
            {
                setGauge(100);
                endAnalysis();
                wxBell();
                return;
            }
        }
        else
        {
            // An earlier run may have left the label red.
            label->SetForegroundColour(GetForegroundColour());
            label->SetLabel(handsLabel(hands));
        }
        break;
    }
    int position = 0;
    for (int i = 0; i < m_leakControls.getCount(); ++i)
        for (vnQueryLeaks* next : m_leakControls[i])
        {
            // Skipped controls count too, so the gauge shows the place in the whole list. With 8
            // controls, starting the third gives 3 * 100 / 8 = 37, and 100 is reached when the
            // last one starts, not when it ends.
            ++position;
            if (next->hasData())
                continue;
            // Works on a copy, so that one page's position filter does not leak into m_filter and
            // from there into the pages after it.
            Filter filter{wxString()};
            filter.load(m_filter.save());
            if (i < m_positionFilters.getCount() && !m_positionFilters[i].IsEmpty())
                filter.appendFilter(m_positionFilters[i], Array<wxString>(), wxString());
            wxString error;
            next->load(Array<wxString>(), filter, error, false, false);
            setGauge(position * 100 / total);
            // Returning here keeps the queries strictly one after another; the next step waits for
            // this control's sigLoaded.
            return;
        }
    endAnalysis();
    wxBell();
}

// Finds the profile behind the active page from the four choices and the page title, or -1. The
// result indexes m_profiles, not the pages: m_profiles also holds profiles of other combinations.
int rptCashLeaksAnalysis::getLeakSectionIndex()
{
    if (!m_buttonBar)
        return -1;
    const wxString game = m_cmbGame->GetValue();
    const wxString stakes = choiceKey(m_cmbStakes);
    const wxString tableSize = choiceKey(m_cmbTableSize);
    const wxString betType = choiceKey(m_cmbBetType);
    // The title is turned back into a position, so titles given to addPage must be ones
    // prvPositionReverseLookup understands.
    const wxString position = prvPositionReverseLookup(m_buttonBar->getActivePageTitle());
    for (int i = 0; i < m_profiles.getCount(); ++i)
    {
        const leak_profile_info& profile = m_profiles[i];
        if (profile.m_game == game && profile.m_stakes == stakes && profile.m_tableSize == tableSize &&
            profile.m_betType == betType && profile.m_position == position)
            return i;
    }
    return -1;
}

// Builds the HTML for one stat: description, value with its grade and advice, video link and
// group. An unknown stat gives an empty string. A value of -1 means there is none, and the value
// and grade are left out.
wxString rptCashLeaksAnalysis::buildDetails(const wxString& stat, double value)
{
    const leak_stat_info* info = nullptr;
    for (const leak_stat_info& candidate : m_statInfo)
        if (candidate.m_name == stat)
        {
            info = &candidate;
            break;
        }
    if (!info)
        return wxString();
    StatManager* manager = StatManager::inst();
    const wxString description = manager->getStatDesc(kSection, stat);
    const wxString details = manager->getStatDetails(kSection, stat);
    wxString groupDescription;
    // Names and descriptions are matched by index; a group beyond the end of the descriptions gets
    // an empty text.
    for (int i = 0; i < m_groupNames.getCount(); ++i)
        if (m_groupNames[i] == info->m_group)
            groupDescription = i < m_groupDescriptions.getCount() ? m_groupDescriptions[i] : wxString();
    wxString video;
    if (!info->m_video.IsEmpty())
        video = "<table><tr><td><img src='" + Options::getDataDirectory() +
                "/Images/Icons/video.png'/> </td><td valign='center'><a href='video://" + info->m_video +
                "'>Watch the Video on This Stat</a></td></tr></table>";

    wxString determination, explanation;
    const int section = value != -1 ? getLeakSectionIndex() : -1;
    if (section >= 0)
    {
        const leak_value_info* rule = nullptr;
        for (const leak_value_info& candidate : m_profiles[section].m_values)
            if (candidate.m_name == stat)
                rule = &candidate;
        if (rule)
        {
            const leak_text_info* advice = nullptr;
            for (const leak_text_info& candidate : m_statTexts)
                if (candidate.m_name == stat)
                {
                    advice = &candidate;
                    break;
                }
            // The ideal range is tested first, then the wider questionable one, bounds included.
            // With ideal 20 to 25 and questionable 15 to 30, 22 is good, 27 needs improvement and
            // 32 is a potential problem.
            if (rule->m_idealLow <= value && value <= rule->m_idealHigh)
            {
                determination = "GOOD";
                explanation = "The value of this stat falls within the range of values considered normal for solid "
                              "winning players.";
            }
            else if (rule->m_questionableLow <= value && value <= rule->m_questionableHigh)
            {
                determination = "NEEDS IMPROVEMENT";
                explanation = "The value of this stat falls slightly outside of the range of values for solid winning "
                              "players.  You may be OK with this value but it might need improvement.  Please watch "
                              "the video below to learn how to potentially improve your play for this stat to fall in "
                              "line with other solid winning players.";
                // The ideal range is already ruled out, so a value at or above its lower bound
                // must lie above it. With ideal 20 to 25, 27 takes the high text and 17 the low
                // one. The branch below does the same with the questionable range.
                if (advice)
                    explanation += "<br><br>" + (value >= rule->m_idealLow ? advice->m_quesHighText : advice->m_quesLowText);
            }
            else
            {
                determination = "POTENTIAL PROBLEM";
                explanation = "The value of this stat falls outside of the range of values for solid winning players "
                              "and could potentially be problematic.  Please watch the video below to learn how to "
                              "improve your play to bring this stat in line with solid winning players.";
                if (advice)
                    explanation += "<br><br>" +
                                   (value >= rule->m_questionableLow ? advice->m_badHighText : advice->m_badLowText);
            }
            explanation.Trim(true).Trim(false);
        }
    }

    wxString text = "<b>Stat: " + description + "</b><br><br>";
    if (!details.IsEmpty())
        text += wxReplace(details, "\n", "<br>") + "<br><br>";
    // Whole values lose their decimals: 25.00 is shown as 25.
    if (value != -1)
        text += "Your Value: " + wxReplace(wxFormatNumber(value, 2, true), ".00", "") + "<br><br>" +
                "<b>Determination:<br><font size='+1'>" + determination + "</font></b><br><br>" + explanation +
                "<br><br>";
    if (!video.IsEmpty())
        text += video + "<br><br>";
    text += "<b>Group: " + info->m_group + "</b><br>" + groupDescription + "<br><br>";
    // Empty parts leave two pairs of breaks side by side, as when no rule gave an explanation;
    // these shrink to one pair.
    return wxReplace(text, "<br><br><br><br>", "<br><br>");
}

// Each page has its own detail window, and the one on screen belongs to the page that was clicked.
// That is also the page getLeakSectionIndex grades against.
void rptCashLeaksAnalysis::statClicked(vnQueryLeaks*, const wxString& stat, double value)
{
    const wxString text = buildDetails(stat, value);
    for (vnHtmlWindow* window : m_detailWindows)
        if (window->IsShownOnScreen())
        {
            window->setPage(text, 0);
            break;
        }
}

void rptCashLeaksAnalysis::linkClicked(const wxString& target)
{
    if (target.StartsWith("video://"))
        wfVideoPlayer::showVideo(this, target.Mid(8));
}

// Shared by all four boxes through ID_CHOICE. Rebuilds the pages, then stores every selection
// under the same names createReports restores them from.
void rptCashLeaksAnalysis::cmbChanged(wxCommandEvent&)
{
    loadLeakProfile();
    GuiOptions::setInteger(kSettings, "ComboGame", m_cmbGame->GetSelection());
    GuiOptions::setInteger(kSettings, "ComboStakes", m_cmbStakes->GetSelection());
    GuiOptions::setInteger(kSettings, "ComboTables", m_cmbTableSize->GetSelection());
    GuiOptions::setInteger(kSettings, "ComboBetType", m_cmbBetType->GetSelection());
}

void rptCashLeaksAnalysis::processRefresh()
{
    for (Array<vnQueryLeaks*>& page : m_leakControls)
        for (vnQueryLeaks* control : page)
            control->clear();
    Refresh();
    for (wxWindow* label : m_statusLabels)
        label->SetLabel(wxString());
}

// Results for the former filter no longer apply, so they are cleared and a run in progress is
// ended. The check covers a call before createReports has made the control row that endAnalysis
// touches.
void rptCashLeaksAnalysis::processFilterChange()
{
    processRefresh();
    if (m_cmbGame)
        endAnalysis();
}

void rptCashLeaksAnalysis::playerChanged()
{
    processFilterChange();
}

// Rebuilds the whole results panel for the current choices: old connections and windows go first,
// then each matching profile gets a page with its groups on the left and a detail window on the
// right.
void rptCashLeaksAnalysis::loadLeakProfile()
{
    BusyCursor busy;
    // Paired with Thaw at the end; a return added in between would leave the view frozen.
    Freeze();
    const wxString game = m_cmbGame->GetValue();
    const wxString stakes = choiceKey(m_cmbStakes);
    const wxString tableSize = choiceKey(m_cmbTableSize);
    const wxString betType = choiceKey(m_cmbBetType);

    // The old controls' connections go with them.
    m_slots.disconnectAll();
    // disconnectAll also dropped the player connection, so it has to be made again on each
    // rebuild.
    m_slots.addSlot(Player::inst()->sigChanged.connect(
        new Slot_0_MemFunc<rptCashLeaksAnalysis>(&Player::inst()->sigChanged, this, &rptCashLeaksAnalysis::playerChanged)));
    // SetSizer(nullptr) deletes the old sizer and DestroyChildren the old button bar with its
    // pages. The arrays below hold plain pointers to those windows and must be emptied before
    // anything uses them again.
    m_pnlResults->SetSizer(nullptr);
    m_pnlResults->DestroyChildren();
    m_detailWindows = Array<vnHtmlWindow*>();
    m_leakControls = Array<Array<vnQueryLeaks*>>();
    m_statusLabels = Array<wxWindow*>();
    m_positionFilters = Array<wxString>();
    m_running = false;

    m_buttonBar = new vnButtonBar(m_pnlResults, wxID_ANY, "BBAR-CashLeakAnalysis", true, wxEXPAND,
                                  wxALIGN_CENTER_VERTICAL, false, false);
    int pages = 0;
    for (const leak_profile_info& profile : m_profiles)
    {
        if (profile.m_game != game || profile.m_stakes != stakes || profile.m_tableSize != tableSize ||
            profile.m_betType != betType)
            continue;
        ++pages;
        const wxString title = profile.m_position == "ALL" ? wxString("Overall") : prvPositionLookup(profile.m_position);
        auto* page = new wxPanel(m_buttonBar);
        m_buttonBar->addPage(title, page, false);
        wxStaticText* status = boldLabel(page, "Please Run Gapscope Analysis");
        // One entry per page goes into each of the status, filter and control arrays, even if the
        // page ends up without controls, so index i means the same page in all three.
        m_statusLabels.add(status);
        m_positionFilters.add(prvPositionFilter(profile.m_position));

        // Counts the profile's stats per group, so that groups without any get no box and no
        // query.
        Array<int> counts;
        counts.allocate(m_groupNames.getCount(), 0);
        for (const leak_value_info& value : profile.m_values)
            for (const leak_stat_info& info : m_statInfo)
                if (info.m_name == value.m_name)
                {
                    for (int g = 0; g < m_groupNames.getCount(); ++g)
                        if (m_groupNames[g] == info.m_group)
                        {
                            ++counts[g];
                            break;
                        }
                    break;
                }

        auto* column = new wxBoxSizer(wxVERTICAL);
        auto* statusRow = new wxBoxSizer(wxHORIZONTAL);
        statusRow->AddSpacer(15);
        statusRow->Add(status, 1, wxEXPAND | wxALL, 0);
        column->Add(statusRow, 0, wxEXPAND | wxALL, 5);
        auto* scroll = new vnScrollContainer(page, 0, false, wxString());
        auto* groupPanel = new wxPanel(scroll);
        auto* groupSizer = new wxBoxSizer(wxVERTICAL);

        Array<vnQueryLeaks*> controls;
        int widest = 0, height = 0;
        for (int g = 0; g < m_groupNames.getCount(); ++g)
        {
            if (counts[g] <= 0)
                continue;
            auto* box = new wxStaticBox(groupPanel, wxID_ANY, m_groupNames[g]);
            auto* control = new vnQueryLeaks(groupPanel, wxID_ANY);
            // A run also loads controls on pages that are not in front; the chain would stall at
            // the first one that waited to be shown.
            control->loadWhenHidden(true);
            control->ignoreFilter("Game Type*");
            control->addGlobalFilter("Cash Quick");
            m_slots.addSlot(control->sigLoaded.connect(new Slot_1_MemFunc<rptCashLeaksAnalysis, vnQueryCtrlBase*>(
                &control->sigLoaded, this, &rptCashLeaksAnalysis::queryLoaded)));
            m_slots.addSlot(control->m_signalStatClicked.connect(
                new Slot_3_MemFunc<rptCashLeaksAnalysis, vnQueryLeaks*, const wxString&, double>(
                    &control->m_signalStatClicked, this, &rptCashLeaksAnalysis::statClicked)));
            auto* boxSizer = new wxStaticBoxSizer(box, wxVERTICAL);
            boxSizer->Add(control, 1, wxEXPAND | wxALL, 5);
            groupSizer->Add(boxSizer, 0, wxEXPAND | wxALL, 5);

            // The three arrays go to setStats together and must stay parallel, so a stat adds to
            // all of them or to none.
            Array<wxString> names, texts;
            Array<vnQueryLeaks::ranges_info> ranges;
            for (const leak_value_info& value : profile.m_values)
                for (const leak_stat_info& info : m_statInfo)
                    if (info.m_name == value.m_name && info.m_group == m_groupNames[g])
                    {
                        names.add(value.m_name);
                        // A display text in the profile takes precedence over the stat's general
                        // one.
                        texts.add(value.m_display.IsEmpty() ? info.m_display : value.m_display);
                        vnQueryLeaks::ranges_info range;
                        range.m_rangeLow = value.m_rangeLow;
                        range.m_rangeHigh = value.m_rangeHigh;
                        range.m_idealLow = value.m_idealLow;
                        range.m_idealHigh = value.m_idealHigh;
                        range.m_questionableLow = value.m_questionableLow;
                        range.m_questionableHigh = value.m_questionableHigh;
                        ranges.add(range);
                        break;
                    }
            control->setStats(names, texts, ranges);
            control->createQuery();
            controls.add(control);
            widest = std::max(widest, control->GetMinSize().GetWidth());
            // Adds 60 per group to the control's own height: controls 200 and 150 high make the
            // panel 260 + 210 = 470 high.
            height += control->GetMinSize().GetHeight() + 60;
        }
        m_leakControls.add(controls);

        groupPanel->SetSizer(groupSizer);
        groupPanel->SetSize(widest, height);
        // The panel is sized by hand from the sums above before it is given to the scroll
        // container, whose width is then fixed at 30 more than the widest control.
        scroll->setControl(groupPanel);
        scroll->SetMinSize(wxSize(widest + 30, -1));
        scroll->SetMaxSize(wxSize(widest + 30, -1));
        column->Add(scroll, 1, wxEXPAND | wxALL, 0);

        auto* detailBox = new wxStaticBox(page, wxID_ANY, "Click a Stat For Details");
        auto* detail = new vnHtmlWindow(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO,
                                        "vnHtmlWindow");
        m_slots.addSlot(detail->signalLinkClicked.connect(new Slot_1_MemFunc<rptCashLeaksAnalysis, const wxString&>(
            &detail->signalLinkClicked, this, &rptCashLeaksAnalysis::linkClicked)));
        auto* detailSizer = new wxStaticBoxSizer(detailBox, wxVERTICAL);
        detailSizer->Add(detail, 1, wxEXPAND | wxALL, 5);
        m_detailWindows.add(detail);
        detail->setPage("<b>Click a stat to display information...</b>");

        auto* pageSizer = new wxBoxSizer(wxHORIZONTAL);
        pageSizer->Add(column, 0, wxEXPAND | wxALL, 5);
        pageSizer->Add(detailSizer, 3, wxEXPAND | wxALL, 10);
        page->SetSizer(pageSizer);
        page->Fit();
    }
    // Without a matching profile a single message page is shown and Run is disabled. That page is
    // not entered in the page arrays, which stay empty; the next combination with rules enables
    // Run again.
    if (pages > 0)
        m_btnRun->Enable();
    else
    {
        auto* page = new wxPanel(m_buttonBar);
        m_buttonBar->addPage("No Rules Available", page, false);
        boldLabel(page, "There is no Gapscope analysis available for this combination.", wxPoint(10, 10));
        m_btnRun->Disable();
    }
    m_buttonBar->show();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_buttonBar, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    m_pnlResults->SetSizer(sizer);
    m_pnlResults->Layout();
    m_pnlResults->Refresh();
    Thaw();
}
