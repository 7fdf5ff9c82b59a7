/*
 * Builds the panel of graph choices, keeps them in GuiOptions under m_group and turns them into
 * axes and lines on a vnQueryGraph. Control events emit sigChanged(unzoom, reload), and the
 * listener calls loadGraph, which rebuilds the graph and saves the control states. The overlay
 * lists are parallel arrays with one place per statistic, filled by readAllStats or configureStats
 * and read by loadGraph. Statistic lists are stored per X axis, the overlay ones also per winnings
 * unit, so both combo boxes must be settled before readAllStats runs.
 */
#include "Gui/Reports/rptGraphPersonalResultsOptions.h"

#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "Core/Buffer.h"
#include "Core/Digests.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Stats/StatManager.h"
#include "Players/Player.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnHyperlinkCtrl.h"
#include "Gui/Reports/vnQueryGraph.h"
#include "Gui/Reports/wdStatConfig.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"

const wxColour rptGraphPersonalResultsOptions::colors::rgbMainStat(0x00, 0xA0, 0x00);
const wxColour rptGraphPersonalResultsOptions::colors::rgbEquityAllIn(0xA0, 0xA0, 0x00);
const wxColour rptGraphPersonalResultsOptions::colors::rgbNetAdjusted(0xFF, 0x8C, 0x00);
const wxColour rptGraphPersonalResultsOptions::colors::rgbWSD(0x00, 0x00, 0xA0);
const wxColour rptGraphPersonalResultsOptions::colors::rgbWOSD(0xA0, 0x00, 0x00);
const wxColour rptGraphPersonalResultsOptions::colors::rgbOverlay[6] = {
    wxColour(0x00, 0xA0, 0xA0), wxColour(0xA0, 0x00, 0xA0), wxColour(0x64, 0x64, 0x64),
    wxColour(0x00, 0x50, 0x50), wxColour(0x50, 0x00, 0x50), wxColour(0x14, 0x14, 0x14),
};
const wxColour rptGraphPersonalResultsOptions::colors::rgbHidden(0x5B, 0xC3, 0xFF);

namespace
{
// These ids tie the controls made in the constructor to their rows in the event table; a control
// whose id has no row there would change without a handler being called.
constexpr int ID_XAXIS = 7101;
constexpr int ID_WINNINGS = 7102;
constexpr int ID_SHOW_PLAYER = 7103;
constexpr int ID_ALLIN = 7104;
constexpr int ID_SDNSD = 7105;
constexpr int ID_NET_ADJUSTED = 7106;
constexpr int ID_OVERLAY = 7107;
constexpr int ID_INFOBOX = 7108;
constexpr int ID_CFG_STATS = 7109;
constexpr int ID_CFG_INFO = 7110;

const char* const kComponent = "rptGraphPersonalResultsOptions";

// The real dialog, run modally.
int runRealDialog(const rptGraphPersonalResultsOptions::DialogRequest& r, Array<Array<wxString>>& columns)
{
    wdStatConfig dialog(r.parent, r.section, static_cast<wdStatConfig::info_stat_e>(r.kind), r.chosen, r.defaults,
                        r.xAxis, r.winningsIn, r.units, r.trails, r.sums, r.uniqueAxes);
    const int code = dialog.ShowModal();
    // The graph kind has five columns: names, unique-axis flags, sum flags, units and trail flags,
    // in the order configureStats reads them. The info box has the names alone. After a cancel
    // nothing is added.
    if (code == wxID_OK)
        for (int column = 0; column < (r.kind == wdStatConfig::info_stat_graph ? 5 : 1); ++column)
            columns.add(dialog.getStats(column));
    return code;
}

// Returning a reference to the local static lets setDialog replace the function for all panels at
// once.
rptGraphPersonalResultsOptions::DialogFn& dialogHook()
{
    static rptGraphPersonalResultsOptions::DialogFn hook = runRealDialog;
    return hook;
}

wxString decodeText(const wxString& stored)
{
    if (stored.empty())
        return wxString();
    return vnxBase64Decode(stored).toString();
}

// Reads a line written by flagLine. Only an exact "T" counts as true; any other piece becomes
// false.
Array<bool> readFlags(const wxString& line)
{
    Array<bool> flags;
    const wxStringArray pieces = wxTokenize(line, "\t", false);
    for (int i = 0; i < pieces.getCount(); ++i)
        flags.add(pieces[i] == "T");
    return flags;
}

// Each flag is followed by a tab and the line by a newline, so true, false becomes "T\tF\t\n". An
// empty list still yields its newline, which keeps the later lines of an overlay record in place.
wxString flagLine(const Array<bool>& flags)
{
    wxString line;
    for (int i = 0; i < flags.getCount(); ++i)
        line += flags[i] ? "T\t" : "F\t";
    return line + "\n";
}

// The last name gets a tab too, but there is no newline; encodeOverlayRecord adds that itself. A
// name must not contain a tab or a newline, because it would be read back as two entries.
wxString nameLine(const Array<wxString>& names)
{
    wxString line;
    for (int i = 0; i < names.getCount(); ++i)
        line += names[i] + "\t";
    return line;
}

// The bounds test has to come first, so that a short list is not read past its end. The index must
// not be negative.
bool flagAt(const Array<bool>& list, int i) { return i < list.getCount() && list[i]; }
} // namespace

// Boxes that add or drop lines share chkReload, because the query has to be built again for them.
wxBEGIN_EVENT_TABLE(rptGraphPersonalResultsOptions, wxPanel)
    EVT_COMBOBOX(ID_XAXIS, rptGraphPersonalResultsOptions::cmbXAxis)
    EVT_COMBOBOX(ID_WINNINGS, rptGraphPersonalResultsOptions::cmbWinningsIn)
    EVT_CHECKBOX(ID_ALLIN, rptGraphPersonalResultsOptions::chkReload)
    EVT_CHECKBOX(ID_SDNSD, rptGraphPersonalResultsOptions::chkReload)
    EVT_CHECKBOX(ID_NET_ADJUSTED, rptGraphPersonalResultsOptions::chkReload)
    EVT_CHECKBOX(ID_OVERLAY, rptGraphPersonalResultsOptions::chkReload)
    EVT_CHECKBOX(ID_SHOW_PLAYER, rptGraphPersonalResultsOptions::chkNoReload)
    EVT_CHECKBOX(ID_INFOBOX, rptGraphPersonalResultsOptions::chkInfoBox)
    EVT_HYPERLINK(ID_CFG_STATS, rptGraphPersonalResultsOptions::hlCfgStats)
    EVT_HYPERLINK(ID_CFG_INFO, rptGraphPersonalResultsOptions::hlCfgInfo)
wxEND_EVENT_TABLE()

rptGraphPersonalResultsOptions::DialogFn rptGraphPersonalResultsOptions::setDialog(DialogFn dialog)
{
    DialogFn previous = dialogHook();
    // An empty function brings back the real dialog, so the configure methods can call the hook
    // without testing it. The returned function lets a caller restore what was set before.
    dialogHook() = dialog ? dialog : DialogFn(runRealDialog);
    return previous;
}

rptGraphPersonalResultsOptions::rptGraphPersonalResultsOptions(wxWindow* parent, const wxString& group,
                                                               const wxString& section)
    : wxPanel(parent, wxID_ANY)
    , m_group(group)
    , m_section(section)
    , m_tournament(section == "Tournament")
{
    // This list is the fallback in readAllStats when nothing is stored for an axis, and the set of
    // defaults that configureInfo hands to the dialog.
    if (m_tournament)
    {
        for (const char* name : {"Player", "Tournaments", "My Currency Net Won", "My Currency Per Tournament",
                                 "Days Played", "My Currency Per Day", "ROI"})
            defaultInfoStats.add(name);
    }
    else
    {
        for (const char* name : {"Player", "Hands", "My Currency Won", "My Currency All-In Equity Adjusted",
                                 "My Currency Per 100 Hands", "BB/100", "Days Played", "My Currency Per Day"})
            defaultInfoStats.add(name);
    }
    for (int i = 0; i < defaultInfoStats.getCount(); ++i)
        infoStats.add(defaultInfoStats[i]);

    // The position of an entry carries its meaning: loadGraph casts the selected index to xaxis_e,
    // getTitle switches on it and saveStates stores it. The entries must therefore keep this
    // order.
    m_xAxis = new vnComboBox(this, ID_XAXIS);
    for (const char* entry : {"Hands Played", "Dates", "Months"})
        m_xAxis->Append(entry);
    m_xAxis->Append(m_tournament ? "Tournaments" : "Sessions");
    const auto select = [](vnComboBox* box, int index) {
        // A stored index beyond the list selects the first entry, as one below 1 does.
        box->SetSelection(index > 0 && index < static_cast<int>(box->GetCount()) ? index : 0);
    };
    select(m_xAxis, GuiOptions::getInteger(m_group, "SelXAxis", m_tournament ? 3 : 0));

    // All four tournament entries are added at first, whatever the X axis, so that a saved index
    // of 3 can be selected; adjustCmbXAxis then decides whether "Buy-Ins" may stay. Here too the
    // index is what gets stored and switched on.
    m_winnings = new vnComboBox(this, ID_WINNINGS);
    if (m_tournament)
        for (const char* entry : {"Chips", "BB", "Prizes", "Buy-Ins"})
            m_winnings->Append(entry);
    else
        for (const char* entry : {"My Currency", "BB"})
            m_winnings->Append(entry);
    select(m_winnings, GuiOptions::getInteger(m_group, "SelBaseData", 0));

    m_showPlayer = new wxCheckBox(this, ID_SHOW_PLAYER, "Show Player Name");
    m_showPlayer->SetValue(GuiOptions::getBoolean(m_group, "ChkShowPlayer", true));
    m_allIn = new wxCheckBox(this, ID_ALLIN, "Display All-in Equity");
    m_allIn->SetValue(GuiOptions::getBoolean(m_group, "ChkShowAllinEV", false));
    m_showdown = new wxCheckBox(this, ID_SDNSD, "Showdown/Non SD Winnings");
    m_showdown->SetValue(GuiOptions::getBoolean(m_group, "ChkShowSDNSD", false));
    // In other sections the pointer stays null, which is why the layout loop, loadGraph and
    // saveStates test it before use.
    if (m_tournament)
    {
        m_netAdjusted = new wxCheckBox(this, ID_NET_ADJUSTED, "Overlay Net Adjusted");
        m_netAdjusted->SetValue(GuiOptions::getBoolean(m_group, "ChkNetAdjusted", false));
    }
    m_overlay = new wxCheckBox(this, ID_OVERLAY, "Overlay Stats");
    m_overlay->SetValue(GuiOptions::getBoolean(m_group, "ChkShowStats", false));
    m_infoBox = new wxCheckBox(this, ID_INFOBOX, "Show Information Box");
    m_infoBox->SetValue(GuiOptions::getBoolean(m_group, "ChkInfoBox", true));
    m_statsLink = new vnHyperlinkCtrl(this, ID_CFG_STATS, "Configure", "");
    m_infoLink = new vnHyperlinkCtrl(this, ID_CFG_INFO, "Configure", "");
    // The links act as buttons, so one that was clicked should not change its colour.
    for (vnHyperlinkCtrl* link : {m_statsLink, m_infoLink})
        link->SetVisitedColour(link->GetNormalColour());

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticLine(this), 0, wxEXPAND | wxALL, 2);
    auto* grid = new wxFlexGridSizer(2);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, "Graph For:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    grid->Add(m_xAxis, 1, wxEXPAND | wxALL, 3);
    grid->Add(new wxStaticText(this, wxID_ANY, "Winnings in:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    grid->Add(m_winnings, 1, wxEXPAND | wxALL, 3);
    column->Add(grid, 0, wxEXPAND);
    for (wxCheckBox* box : {m_showPlayer, m_allIn, m_showdown, m_netAdjusted})
        if (box)
            column->Add(box, 0, wxALL, 3);
    auto* links = new wxFlexGridSizer(2);
    links->AddGrowableCol(1);
    links->Add(m_overlay, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    links->Add(m_statsLink, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    links->Add(m_infoBox, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    links->Add(m_infoLink, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    column->Add(links, 0, wxEXPAND);
    column->AddStretchSpacer();
    SetSizerAndFit(column);

    // adjustCmbXAxis may change the winnings selection, and readAllStats builds its keys from both
    // selections, so this order matters.
    adjustCmbXAxis();
    readAllStats();
}

rptGraphPersonalResultsOptions::~rptGraphPersonalResultsOptions() = default;

// Rebuilds the tournament winnings list, since "Buy-Ins" is offered only with the "Tournaments"
// axis. The choice is carried over by its text. With "Dates" and "Buy-Ins" selected, the user gets
// a warning, the text becomes "Prizes" and index 2 is selected. Cash lists do not depend on the
// axis and are left alone.
void rptGraphPersonalResultsOptions::adjustCmbXAxis()
{
    if (!m_tournament)
        return;
    const wxString xText = m_xAxis->GetStringSelection();
    // Taken before Clear, which discards the selection together with the entries.
    wxString winnings = m_winnings->GetStringSelection();
    m_winnings->Clear();
    const bool tournaments = xText == "Tournaments";
    if (!tournaments && winnings == "Buy-Ins")
    {
        wxMessageBoxVN3("The 'Winnings in: Buy-In' option is only presently available in 'Graph For: "
                        "Tournaments'.\nChanging to 'Winnings in: Prizes'",
                        "Configuration Warning", wxOK | wxICON_WARNING, nullptr, true, wxOK, 0, "", "", "", "");
        winnings = "Prizes";
    }
    for (const char* entry : {"Chips", "BB", "Prizes"})
        m_winnings->Append(entry);
    if (tournaments)
        m_winnings->Append("Buy-Ins");
    // A text that is not in the new list, such as an empty one, falls back to the first entry.
    const int found = m_winnings->FindString(winnings);
    m_winnings->SetSelection(found == wxNOT_FOUND ? 0 : found);
}

// Loads the lists that belong to the selected entries. With "Dates" and "BB" the keys are
// "ShownInfoBoxStats_Dates" and "ShownSessionStats_Dates_BB". The keys contain the visible texts,
// so renaming an entry would cut it off from its stored lists.
void rptGraphPersonalResultsOptions::readAllStats()
{
    // Emptied first, so that an early return below leaves no overlays instead of those of the
    // previous selection.
    overlayStats.release();
    overlayUnits.release();
    overlayTrails.release();
    overlaySums.release();
    overlayUniqueAxes.release();
    infoStats.release();
    const wxString xText = m_xAxis->GetStringSelection();
    const wxString wText = m_winnings->GetStringSelection();
    m_infoBox->Enable();
    m_overlay->Enable();
    m_statsLink->Enable();
    m_infoLink->Enable();
    m_statsLink->Show();
    m_infoLink->Show();

    const wxString info = GuiOptions::getString(m_group, "ShownInfoBoxStats_" + xText, "");
    if (info.empty())
    {
        for (int i = 0; i < defaultInfoStats.getCount(); ++i)
            infoStats.add(defaultInfoStats[i]);
    }
    else
    {
        infoStats = wxTokenize(decodeText(info), "\t", false);
    }

    wxStringArray lines =
        wxTokenize(decodeText(GuiOptions::getString(m_group, "ShownSessionStats_" + xText + "_" + wText, "")),
                   "\n", false);
    // A record of four lines lacks the unique-axis line. An empty one is inserted at index 1,
    // which gives the fixed layout read below: names, unique axes, sums, units, trails.
    if (lines.getCount() == 4)
        lines.insert(wxString(), 1);
    // Any other number of lines, including that of an absent record, counts as no overlays.
    if (lines.getCount() != 5)
        return;
    overlayStats = wxTokenize(lines[0], "\t", false);
    overlayUnits = wxTokenize(lines[3], "\t", false);
    overlayTrails = readFlags(lines[4]);
    overlaySums = readFlags(lines[2]);
    overlayUniqueAxes = readFlags(lines[1]);
    // Without stored unique flags each statistic shares its group's axis; the sum flags supply the
    // length.
    if (overlayUniqueAxes.getCount() == 0)
        for (int i = 0; i < overlaySums.getCount(); ++i)
            overlayUniqueAxes.add(false);
}

// The counterpart is the info branch of readAllStats, which decodes the text and splits it at the
// tabs.
wxString rptGraphPersonalResultsOptions::encodeInfoRecord(const Array<wxString>& stats)
{
    return vnxBase64Encode(Buffer(nameLine(stats)));
}

// Writes five lines in the order of the parameters, which must match the indexes in readAllStats.
// One statistic "BB Won" with unique off, sum on, unit "10" and trails off gives "BB
// Won\t\nF\t\nT\t\n10\t\nF\t\n" before the Base64 step.
wxString rptGraphPersonalResultsOptions::encodeOverlayRecord(const Array<wxString>& stats, const Array<bool>& unique,
                                                             const Array<bool>& sums, const Array<wxString>& units,
                                                             const Array<bool>& trails)
{
    const wxString text = nameLine(stats) + "\n" + flagLine(unique) + flagLine(sums) + nameLine(units) + "\n" +
                          flagLine(trails);
    return vnxBase64Encode(Buffer(text));
}

void rptGraphPersonalResultsOptions::configureStats()
{
    // Read again so that the dialog starts from the record stored for the selected axis and unit.
    readAllStats();
    DialogRequest request;
    request.parent = this;
    request.section = m_section + " Player";
    request.kind = wdStatConfig::info_stat_graph;
    request.chosen = overlayStats;
    request.xAxis = m_xAxis->GetStringSelection();
    request.winningsIn = m_winnings->GetStringSelection();
    request.units = overlayUnits;
    request.trails = overlayTrails;
    request.sums = overlaySums;
    request.uniqueAxes = overlayUniqueAxes;
    Array<Array<wxString>> columns;
    // A cancel or an incomplete answer leaves both the lists and the stored record as they were.
    // The count matters because indexes up to 4 are read below.
    if (dialogHook()(request, columns) != wxID_OK || columns.getCount() < 5)
        return;
    const auto flags = [](const Array<wxString>& cells) {
        Array<bool> result;
        for (int i = 0; i < cells.getCount(); ++i)
            result.add(cells[i] == wdStatConfig::kOn);
        return result;
    };
    // The columns come in the order of the stored lines: 0 names, 1 unique axes, 2 sums, 3 units,
    // 4 trails. All five are replaced together to keep the lists parallel.
    overlayStats = columns[0];
    overlayUnits = columns[3];
    overlayTrails = flags(columns[4]);
    overlaySums = flags(columns[2]);
    overlayUniqueAxes = flags(columns[1]);
    // The key uses the texts captured before the dialog opened, so the record goes to the pair
    // that was edited.
    GuiOptions::setString(m_group, "ShownSessionStats_" + request.xAxis + "_" + request.winningsIn,
                          encodeOverlayRecord(overlayStats, overlayUniqueAxes, overlaySums, overlayUnits,
                                              overlayTrails));
    // While overlays are not drawn a reload would change nothing; the new lists are picked up by
    // the next one.
    if (m_overlay->GetValue() && m_overlay->IsEnabled())
        sigChanged.emit(false, true);
}

void rptGraphPersonalResultsOptions::configureInfo()
{
    DialogRequest request;
    request.parent = this;
    request.section = m_section + " Player";
    request.kind = wdStatConfig::info_stat_info_box;
    request.chosen = infoStats;
    // Only the info box request carries defaults; the overlay request leaves them unset.
    request.defaults = defaultInfoStats;
    request.xAxis = m_xAxis->GetStringSelection();
    request.winningsIn = m_winnings->GetStringSelection();
    Array<Array<wxString>> columns;
    if (dialogHook()(request, columns) != wxID_OK || columns.getCount() < 1)
        return;
    infoStats = columns[0];
    // loadGraph takes the names from infoStats and not from the settings, so the reload shows the
    // new choice although it is stored only afterwards.
    if (m_infoBox->GetValue() && m_infoBox->IsEnabled())
        sigChanged.emit(false, true);
    GuiOptions::setString(m_group, "ShownInfoBoxStats_" + request.xAxis, encodeInfoRecord(infoStats));
}

void rptGraphPersonalResultsOptions::cmbXAxis(wxCommandEvent&)
{
    adjustCmbXAxis();
    readAllStats();
    // The zoom is dropped because its range was picked on the previous axis, where a position may
    // have meant a hand and now means a month.
    sigChanged.emit(true, true);
}

void rptGraphPersonalResultsOptions::cmbWinningsIn(wxCommandEvent&)
{
    readAllStats();
    // The X axis stays the same here, so the zoom range remains meaningful and is kept.
    sigChanged.emit(false, true);
}

void rptGraphPersonalResultsOptions::chkReload(wxCommandEvent&) { sigChanged.emit(false, true); }
void rptGraphPersonalResultsOptions::chkNoReload(wxCommandEvent&) { sigChanged.emit(false, false); }
// Ticking the box needs a reload, because loadGraph requests the info statistics only while it is
// on. Unticking it just hides the box.
void rptGraphPersonalResultsOptions::chkInfoBox(wxCommandEvent&) { sigChanged.emit(false, m_infoBox->GetValue()); }
void rptGraphPersonalResultsOptions::hlCfgStats(wxHyperlinkEvent&) { configureStats(); }
void rptGraphPersonalResultsOptions::hlCfgInfo(wxHyperlinkEvent&) { configureInfo(); }

// Combines the winnings unit, the axis and, if wanted, the player. For tournaments with "Prizes",
// "Months" and no player name the result is "Prizes Won over Months Played". Cash sections have
// two units, so they reach only the first two cases of the second switch.
wxString rptGraphPersonalResultsOptions::getTitle()
{
    const int x = m_xAxis->GetSelection();
    const int w = m_winnings->GetSelection();
    wxString name;
    switch (x)
    {
    case 0: name = "Hands"; break;
    case 1: name = "Dates"; break;
    case 2: name = "Months"; break;
    default: name = m_tournament ? "Tournaments" : "Sessions"; break;
    }
    wxString title;
    switch (w)
    {
    case 0:
        title = m_tournament ? "Chips Won over " + name + " Played"
                             : "My Currency Won in " + CurrencyManager::m_inst.getGlobalCurrency() + " over " + name +
                                   " Played";
        break;
    case 1: title = "BB Won over " + name + " Played"; break;
    case 2: title = "Prizes Won over " + name + " Played"; break;
    default: title = "Buyins Won over " + name + " Played"; break;
    }
    if (m_showPlayer->GetValue())
    {
        wxString player;
        int siteId = -1;
        Player::inst()->getActivePlayer(&player, &siteId, true, false);
        title += " for";
        if (SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(siteId))
        {
            const wxString icon =
                Options::getDataDirectory() + wxString::Format("/Images/Icons/site_%d.png", site->getSiteID());
            if (wxFileName::FileExists(icon))
                title = "<*block, align=center,valign=absmiddle*>" + title + " <*img=" + icon + "*> ";
            // The title starts with "<*" only if the icon file was found, so the site's name in
            // parentheses stands in for a missing icon.
            if (!title.StartsWith("<*"))
                title += " (" + site->getSiteDisplayName() + ")";
        }
        title += player + "<*/*>";
    }
    return title;
}

// Exceptions left from an earlier load are cleared first. The list is passed on by reference and
// may come back changed, so callers should hand in a copy.
void rptGraphPersonalResultsOptions::processOverlayExceptions(vnQueryGraph* graph, Array<wxString>& list)
{
    graph->setInfoStatsExceptions(vnQueryGraph::info_stat_caller, Array<wxString>());
    graph->processInfoStatsExceptions(vnQueryGraph::info_stat_caller, list);
}

namespace
{
// Describes one calculated column and the statistic that shows it. In the expression, {1} stands
// for the table prefix that addDefinitions fills in, "cash_" or "tourney_".
struct TempDefinition
{
    const char* column;
    const char* expression;
    const char* stat;
    const char* title;
};

// Each hand counts in one line and gives 0 in the other, so the two add up to the total. A stored
// conversion rate takes precedence, and currency_toglobal is used only when that rate is 0. A
// showdown hand with 10 won and a rate of 1.5 gives 15 in the first line and 0 in the second.
const TempDefinition kCurrencyDefs[] = {
    {"__gph__amt_won_wsd_currency",
     "if[{1}hand_player_statistics.flg_showdown, if[{1}hand_player_statistics.val_curr_conv != 0, "
     "{1}hand_player_statistics.val_curr_conv*{1}hand_player_statistics.amt_won, "
     "currency_toglobal[{1}hand_player_statistics.amt_won, {1}limit.limit_currency  ]], 0]",
     "__gph__wsd", "Money Won With Showdown"},
    {"__gph__amt_won_wosd_currency",
     "if[{1}hand_player_statistics.flg_showdown, 0, if[{1}hand_player_statistics.val_curr_conv != 0, "
     "{1}hand_player_statistics.val_curr_conv*{1}hand_player_statistics.amt_won, "
     "currency_toglobal[{1}hand_player_statistics.amt_won, {1}limit.limit_currency  ]]]",
     "__gph__wosd", "Money Won Without Showdown"},
};
// The statistic names equal those of the currency pair. They do not collide, because loadGraph
// registers this pair only for tournaments and the other only for cash, each under its own
// section.
const TempDefinition kChipDefs[] = {
    {"__gph__amt_won_wsd", "if[{1}hand_player_statistics.flg_showdown, {1}hand_player_statistics.amt_won, 0]",
     "__gph__wsd", "Chips Won With Showdown"},
    {"__gph__amt_won_wosd", "if[{1}hand_player_statistics.flg_showdown, 0, {1}hand_player_statistics.amt_won]",
     "__gph__wosd", "Chips Won Without Showdown"},
};
// The division is done per hand, before any summing, so stakes can be mixed: 30 won at a big blind
// of 2 counts as 15, and 30 won at 10 counts as 3.
const TempDefinition kCashBBDefs[] = {
    {"__gph__amt_won_wsd_bb",
     "if[{1}hand_player_statistics.flg_showdown, {1}hand_player_statistics.amt_won / amt_bb, 0]", "__gph__wsd_bb",
     "BB Won With Showdown"},
    {"__gph__amt_won_wosd_bb",
     "if[{1}hand_player_statistics.flg_showdown, 0, {1}hand_player_statistics.amt_won / amt_bb]", "__gph__wosd_bb",
     "BB Won Without Showdown"},
};
// Differs from the cash pair only in taking the big blind from tourney_blinds.
const TempDefinition kTourneyBBDefs[] = {
    {"__gph__amt_won_wsd_bb",
     "if[{1}hand_player_statistics.flg_showdown, {1}hand_player_statistics.amt_won / tourney_blinds.amt_bb, 0]",
     "__gph__wsd_bb", "BB Won With Showdown"},
    {"__gph__amt_won_wosd_bb",
     "if[{1}hand_player_statistics.flg_showdown, 0, {1}hand_player_statistics.amt_won / tourney_blinds.amt_bb]",
     "__gph__wosd_bb", "BB Won Without Showdown"},
};

// A line of the graph while it is being built.
struct Series
{
    wxString stat;
    wxColour colour;
    int average = 0;
    bool trails = false;
    bool sum = false;
    bool player = false;
    bool unique = false;
};

// The values index groups, groupNames, groupFormats and groupMin in loadGraph, so a new or moved
// value needs the same change in all four.
enum Group
{
    kMoney = 0,
    kPercent = 1,
    kNumber = 2,
};

// Registers both columns of a pair and then their statistics. The open and close texts wrap the
// whole expression, so for an axis that aggregates hands it becomes "sum(if[...])", and for the
// hands axis they are empty.
void addDefinitions(const wxString& section, const wxString& prefix, const wxString& open, const wxString& close,
                    bool perHand, const TempDefinition (&defs)[2])
{
    StatManager* stats = StatManager::inst();
    for (const TempDefinition& def : defs)
    {
        const wxString expression = open + wxArg(def.expression, prefix) + close;
        wxString error;
        if (!stats->addColumnCaculateValueType(section, def.column, expression, perHand, "count", "", 2, &error))
            logMessage(kComponent, wxString("loadGraph: column ") + def.column + " not added: " + error);
        stats->addStat(section, def.stat, "", "", def.title, def.column, "", "", 0, 0, 2);
    }
}
} // namespace

// With reload set, the lines are first collected in three groups and turned into axes only near
// the end. The axes therefore come out in the order currency, percent, number, whatever order the
// lines were added in.
void rptGraphPersonalResultsOptions::loadGraph(vnQueryGraph* graph, bool reload)
{
    const int x = m_xAxis->GetSelection();
    const int w = m_winnings->GetSelection();
    logMessage(kComponent, wxString::Format("loadGraph: %s, %s: reload: %s", m_xAxis->GetStringSelection(),
                                            m_winnings->GetStringSelection(), reload ? "true" : "false"));
    const bool infoOn = m_infoBox->GetValue() && m_infoBox->IsEnabled();
    // The loaded data stays as it is; only the info box, title and layout are brought up to date.
    // The early return needs its own saveStates, or these changes would not be remembered.
    if (!reload)
    {
        if (graph->getGraph())
            graph->getGraph()->showInfo(infoOn);
        graph->setTitle(getTitle());
        graph->Layout();
        graph->Refresh();
        saveStates();
        return;
    }

    graph->clear();
    graph->clearCompletely();
    graph->setXAxis(static_cast<vnQueryGraph::xaxis_e>(x));
    graph->winningsIn = w;

    const wxString section = m_section + " Player";
    const wxString prefix = m_tournament ? "tourney_" : "cash_";
    // On the hands axis one row is one hand and the amount is used as it is. On the other axes a
    // point covers a group of hands, so the amounts have to be summed.
    const bool perHand = x == 0;
    const wxString open = perHand ? "" : "sum(";
    const wxString close = perHand ? "" : ")";
    // Only on the hands axis does a point stand for a single hand, so only there is the id column
    // requested.
    if (x == 0)
        graph->setGraphClickSignal("_IdHand");
    else if (x == 3)
        graph->setGraphClickSignal("");

    // The line is offered for any unit on the hands axis, and otherwise only for prizes and
    // buy-ins; "Months" with "Chips" disables it. This must come before the next statement, which
    // ignores the tick of a disabled box.
    if (m_netAdjusted)
        m_netAdjusted->Enable(x == 0 || w == 2 || w == 3);
    const bool netAdjusted = m_netAdjusted && m_netAdjusted->IsEnabled() && m_netAdjusted->GetValue();
    const wxString netLine = x == 0 ? "_HandNetAdjusted" : "My Currency Net Adjusted";

    // Whether the two extra-line boxes apply: never for buy-ins.
    const bool extras = !(m_tournament && w == 3);
    // Tested through extras and not through IsEnabled, because the two boxes are enabled or
    // disabled only further down and still show the state of the previous load here.
    const bool allIn = extras && m_allIn->GetValue();
    const bool showdown = extras && m_showdown->GetValue();

    std::vector<Series> groups[3];
    // Lines added here have the sum flag set, no average and no axis of their own. Overlay lines
    // take these settings from the user's lists instead.
    const auto add = [&groups](Group group, const wxString& stat, const wxColour& colour, bool player) {
        Series s;
        s.stat = stat;
        s.colour = colour;
        s.sum = true;
        s.player = player;
        groups[group].push_back(s);
    };
    const auto addNet = [&]() {
        if (netAdjusted)
            add(kMoney, netLine, colors::rgbNetAdjusted, true);
    };
    // Shared by the chips and prizes cases. The definitions must be registered before the graph
    // refers to their statistics.
    const auto addChipShowdown = [&]() {
        if (!showdown)
            return;
        addDefinitions(section, prefix, open, close, perHand, kChipDefs);
        add(kNumber, "__gph__wsd", colors::rgbWSD, true);
        add(kNumber, "__gph__wosd", colors::rgbWOSD, true);
    };
    if (m_tournament)
    {
        switch (w)
        {
        case 0:
            add(kNumber, "Chips Won", colors::rgbMainStat, false);
            addNet();
            if (allIn)
                add(kNumber, "_EquityAllIn", colors::rgbEquityAllIn, false);
            addChipShowdown();
            break;
        case 1:
            add(kNumber, "BB Won", colors::rgbMainStat, false);
            addNet();
            if (allIn)
                add(kNumber, "_EquityAllInBB", colors::rgbEquityAllIn, true);
            if (showdown)
            {
                addDefinitions(section, prefix, open, close, perHand, kTourneyBBDefs);
                add(kNumber, "__gph__wsd_bb", colors::rgbWSD, true);
                add(kNumber, "__gph__wosd_bb", colors::rgbWOSD, true);
            }
            break;
        case 2:
            // The main line is money while the showdown lines added below remain in chips, so
            // those go to the number axis and the graph gets two scales.
            add(kMoney, x == 0 ? "_HandNet" : "My Currency Net Won", colors::rgbMainStat, x == 0);
            addNet();
            if (allIn)
                add(kNumber, "_EquityAllIn", colors::rgbEquityAllIn, false);
            addChipShowdown();
            break;
        // Buy-ins switch extras off, so the net adjusted line is the only one that can join the
        // main line here.
        default:
            add(kNumber, "Buy-Ins Won", colors::rgbMainStat, false);
            addNet();
            break;
        }
    }
    else if (w == 0)
    {
        add(kMoney, "My Currency Won", colors::rgbMainStat, false);
        if (allIn)
            add(kMoney, "_EquityAllIn", colors::rgbEquityAllIn, false);
        if (showdown)
        {
            addDefinitions(section, prefix, open, close, perHand, kCurrencyDefs);
            add(kMoney, "__gph__wsd", colors::rgbWSD, true);
            add(kMoney, "__gph__wosd", colors::rgbWOSD, true);
        }
    }
    else
    {
        // Cash with "BB": the lines are plain numbers, so they leave the currency axis and share
        // the number axis.
        add(kNumber, "BB Won", colors::rgbMainStat, false);
        if (allIn)
            add(kNumber, "_EquityAllInBB", colors::rgbEquityAllIn, true);
        if (showdown)
        {
            addDefinitions(section, prefix, open, close, perHand, kCashBBDefs);
            add(kNumber, "__gph__wsd_bb", colors::rgbWSD, true);
            add(kNumber, "__gph__wosd_bb", colors::rgbWOSD, true);
        }
    }

    const bool enableExtras = extras;
    if (enableExtras)
    {
        if (!m_allIn->IsEnabled())
            m_allIn->Enable();
        if (!m_showdown->IsEnabled())
            m_showdown->Enable();
    }
    else
    {
        // Disabling leaves the ticks in place, so the earlier choice returns once another unit is
        // selected.
        m_allIn->Disable();
        m_showdown->Disable();
    }

    if (m_overlay->GetValue())
    {
        Array<wxString> list = overlayStats;
        // The exceptions step may alter the list, while overlayStats must keep what the user
        // configured and stay parallel to the flag lists.
        list.makePrivate();
        processOverlayExceptions(graph, list);
        StatManager* stats = StatManager::inst();
        for (int k = 0; k < list.getCount(); ++k)
        {
            // The parallel lists are read at the statistic's own place in the panel's list;
            // a list shorter than that gives the defaults (no average, flags off).
            int place = k;
            // If A, B, C are configured and B has been dropped, C stands at k = 1 but its settings
            // are at place 2. For a repeated name the first match is used.
            for (int i = 0; i < overlayStats.getCount(); ++i)
                if (overlayStats[i] == list[k])
                {
                    place = i;
                    break;
                }
            wxString format = stats->getStatFormat(section, list[k]);
            // Blanks at the front would defeat the StartsWith tests below.
            format.Trim(true).Trim(false);
            const wxString description = stats->getStatDesc(section, list[k]);
            Group group = kNumber;
            // Currency formats are tested first, so a money statistic stays on the currency axis
            // even if its description contains "Percent". Whatever matches neither test counts as
            // a plain number.
            if (format.StartsWith("format_currency") || format.StartsWith("format_money"))
                group = kMoney;
            else if (format.StartsWith("/%.2f") || description.Contains("Percent"))
                group = kPercent;
            Series s;
            s.stat = list[k];
            // The first overlay gets colour 1, the sixth colour 0 and the seventh colour 1 again.
            // The colour follows the position in the processed list, so it can shift when an entry
            // is dropped.
            s.colour = colors::rgbOverlay[(k + 1) % 6];
            s.average = place < overlayUnits.getCount() ? wxGetAsInt(overlayUnits[place], 10, 0) : 0;
            s.trails = flagAt(overlayTrails, place);
            s.sum = flagAt(overlaySums, place);
            s.unique = flagAt(overlayUniqueAxes, place);
            s.player = true;
            groups[group].push_back(s);
        }
    }

    if (infoOn && infoStats.getCount() > 0)
    {
        Array<wxString> list = infoStats;
        list.makePrivate();
        int last = -1;
        for (int i = 0; i < list.getCount(); ++i)
            if (list[i] == "Player")
                last = i;
        // The request ends up with a player entry in either form. "Hands" alone becomes "Hands",
        // "_Player"; "Player", "Hands" with the name switched off becomes "_Player", "Hands".
        if (last < 0)
            list.add("_Player");
        else if (!m_showPlayer->GetValue())
            list[last] = "_Player";
        graph->setInfoStats(list);
    }

    const wxString groupNames[3] = {CurrencyManager::getSymbol(CurrencyManager::m_inst.getGlobalCurrency()), "%",
                                    "#"};
    const vnQueryGraph::yaxis_fmt_e groupFormats[3] = {vnQueryGraph::yaxis_currency, vnQueryGraph::yaxis_number,
                                                      vnQueryGraph::yaxis_number};
    const double groupMin[3] = {-1, 0, -1};
    for (int g = 0; g < 3; ++g)
    {
        // The shared axis is created when the first line needs it, so a group that is empty or has
        // only unique lines gets none. Three number lines of which one is unique give two axes.
        int shared = -1;
        for (const Series& s : groups[g])
        {
            int axis;
            if (s.unique)
            {
                axis = graph->addYAxis(s.stat, groupFormats[g], false, groupMin[g], -1, true);
            }
            else
            {
                if (shared < 0)
                    shared = graph->addYAxis(groupNames[g], groupFormats[g], false, groupMin[g], -1, true);
                axis = shared;
            }
            graph->addYAxisStat(axis, s.stat, s.colour, s.average, s.trails, s.sum, s.player);
        }
    }

    // The id series supplies the column named in setGraphClickSignal above, without which a click
    // could not be traced to a hand. Both series get axes of their own, so their values do not
    // affect the scales of the result lines.
    if (x == 0)
    {
        int axis = graph->addYAxis("_IdHand", vnQueryGraph::yaxis_int, false, -1, -1, false);
        graph->addYAxisStat(axis, "_IdHand", colors::rgbHidden, 0, false, false, false);
        axis = graph->addYAxis("Date", vnQueryGraph::yaxis_text, false, -1, -1, false);
        graph->addYAxisStat(axis, "Date", colors::rgbHidden, 0, false, false, false);
    }
    else if (x == 3)
    {
        // Sessions and tournaments have no hand id to offer, but get a date from a statistic that
        // differs by section. The "Dates" and "Months" axes get no such series.
        const int axis = graph->addYAxis("Date", vnQueryGraph::yaxis_text, false, -1, -1, false);
        graph->addYAxisStat(axis, m_tournament ? "__gph__tourney_date" : "Session Start", colors::rgbHidden, 0, false,
                            false, false);
    }

    graph->setTitle(getTitle());
    if (graph->getGraph())
        graph->getGraph()->showLegend(true);
    // The query is built from the axes and statistics added so far, so this must follow the last
    // addYAxisStat and precede load.
    graph->createQuery("");
    wxString error;
    graph->load(Array<wxString>(), error, false, false);
    saveStates();
}

// Stores the ticks as they stand, even those of disabled boxes, so a choice that does not apply
// now comes back later. The statistic lists are not included; the configure methods store them
// when a dialog is confirmed.
void rptGraphPersonalResultsOptions::saveStates()
{
    GuiOptions::setInteger(m_group, "SelXAxis", m_xAxis->GetSelection());
    GuiOptions::setInteger(m_group, "SelBaseData", m_winnings->GetSelection());
    GuiOptions::setBoolean(m_group, "ChkShowPlayer", m_showPlayer->GetValue());
    GuiOptions::setBoolean(m_group, "ChkShowAllinEV", m_allIn->GetValue());
    GuiOptions::setBoolean(m_group, "ChkShowSDNSD", m_showdown->GetValue());
    GuiOptions::setBoolean(m_group, "ChkShowStats", m_overlay->GetValue());
    GuiOptions::setBoolean(m_group, "ChkInfoBox", m_infoBox->GetValue());
    if (m_netAdjusted)
        GuiOptions::setBoolean(m_group, "ChkNetAdjusted", m_netAdjusted->GetValue());
}
