// The built-in HUD design: the player and table panels, and the five statistics popups,
// each a table of rows expanded by one grid rule (a header of the table positions, one
// line per statistic with its value over all positions and then at each position).
#include "Hud/LayoutManagerDefault.h"

#include <iterator>
#include <mutex>

#include "Core/FontManager.h"
#include "Hud/LayoutManager.h"
#include "Hud/LayoutManagerInternal.h"

namespace
{
using LM = LayoutManager;

enum row_kind_e
{
    ROW_BOTH,
    ROW_CASH,
    ROW_TOURNAMENT,
};

// How a row's seven statistic cells show their value.
enum row_format_e
{
    // Decimals 0, the times and opportunities beside the value, suffix "%".
    PERCENT,
    // Decimals 2, nothing beside, no suffix.
    TWO_DECIMALS,
    // An aggression factor: two decimals, and its line end keeps the decimals too (the
    // value is stored with the item and exported, though nothing draws it).
    FACTOR,
    // Decimals 0, nothing beside, no suffix.
    COUNT,
};

// One line of a popup: the label in the first cell, the statistic in the seven others.
struct popup_row
{
    int section;
    const char* label;
    const char* stat;
    row_format_e format;
    row_kind_e kind = ROW_BOTH;
};

struct popup_table
{
    const char* name;
    const popup_row* rows;
    int count;
};

const popup_row kOverview[] = {
    {1, "Hands Played", "Hands", COUNT},
    {1, "My C Won", "My Currency Won", TWO_DECIMALS, ROW_CASH},
    {1, "BB Won Per 100 Hands", "BB/100", TWO_DECIMALS, ROW_CASH},
    {1, "Chips Won", "Chips Won", TWO_DECIMALS, ROW_TOURNAMENT},
    {1, "Hands Won", "Win %", PERCENT},
    {2, "VPIP", "VPIP", PERCENT},
    {2, "PFR", "PFR", PERCENT},
    {2, "Went to Showdown", "WTSD", PERCENT},
    {2, "Won at Showdown", "WSD", PERCENT},
    {2, "Total Aggr Frequency", "Total AFq", PERCENT},
    {2, "Total Aggr Factor", "Total AF", FACTOR},
};

const popup_row kPreflop[] = {
    {1, "VPIP", "VPIP", PERCENT},
    {1, "Call 2 Bet", "Call PF 2Bet", PERCENT},
    {1, "Call 3 Bet", "Call PF 3Bet", PERCENT},
    {1, "Fold to 3 Bet", "Fold to PF 3Bet", PERCENT},
    {1, "Limp w/Prev Limpers", "Limp With Previous Limpers", PERCENT},
    {1, "Cold Call 2 Bet", "Cold Call 2Bet PF", PERCENT},
    {1, "Fold Blind to Steal", "Fold to Steal", PERCENT},
    {1, "Fold Steal to 3 Bet", "Fold to PF 3Bet After Steal", PERCENT},
    {2, "PFR", "PFR", PERCENT},
    {2, "3 Bet", "3Bet Preflop", PERCENT},
    {2, "4 Bet+", "4Bet+ Preflop", PERCENT},
    {2, "Raise First In", "Raise First In", PERCENT},
    {2, "Raise w/Prev Limpers", "Raise With Previous Limpers", PERCENT},
    {2, "Aggr Frequency", "Preflop AFq", PERCENT},
    {2, "Aggr Factor", "Preflop AF", FACTOR},
    {2, "Attempt to Steal", "Att To Steal", PERCENT},
};

const popup_row kFlop[] = {
    {1, "Won When Saw Flop", "WWSF", PERCENT},
    {1, "Fold to Bet", "Fold to F Bet", PERCENT},
    {1, "Fold to Continuation Bet", "Fold to F CBet", PERCENT},
    {1, "Fold to 2 Bet", "Fold to F 2Bet", PERCENT},
    {1, "Fold to 3 Bet", "Fold to F 3Bet", PERCENT},
    {2, "Bet", "Bet Flop", PERCENT},
    {2, "2 Bet", "2Bet Flop", PERCENT},
    {2, "3 Bet", "3Bet Flop", PERCENT},
    {2, "Check Raise", "Check Raise Flop", PERCENT},
    {2, "Continuation Bet", "CBet Flop", PERCENT},
    {2, "Aggr Frequency", "Flop AFq", PERCENT},
    {2, "Aggr Factor", "Flop AF", FACTOR},
};

const popup_row kTurn[] = {
    {1, "Fold to Bet", "Fold to T Bet", PERCENT},
    {1, "Fold to Continuation Bet", "Fold to T CBet", PERCENT},
    {1, "Fold to 2 Bet", "Fold to T 2Bet", PERCENT},
    {1, "Fold to 3 Bet", "Fold to T 3Bet", PERCENT},
    {2, "Bet", "Bet Turn", PERCENT},
    {2, "2 Bet", "2Bet Turn", PERCENT},
    {2, "3 Bet", "3Bet Turn", PERCENT},
    {2, "Check Raise", "Check Raise Turn", PERCENT},
    {2, "Continuation Bet", "CBet Turn", PERCENT},
    {2, "Aggr Frequency", "Turn AFq", PERCENT},
    {2, "Aggr Factor", "Turn AF", FACTOR},
};

const popup_row kRiver[] = {
    {1, "Fold to Bet", "Fold to R Bet", PERCENT},
    {1, "Fold to Continuation Bet", "Fold to R CBet", PERCENT},
    {1, "Fold to 2 Bet", "Fold to R 2Bet", PERCENT},
    {1, "Fold to 3 Bet", "Fold to R 3Bet", PERCENT},
    {2, "Bet", "Bet River", PERCENT},
    {2, "2 Bet", "2Bet River", PERCENT},
    {2, "3 Bet", "3Bet River", PERCENT},
    {2, "Check Raise", "Check Raise River", PERCENT},
    {2, "Continuation Bet", "CBet River", PERCENT},
    {2, "Aggr Frequency", "River AFq", PERCENT},
    {2, "Aggr Factor", "River AF", FACTOR},
};

template <int N>
constexpr popup_table table(const char* name, const popup_row (&rows)[N])
{
    return {name, rows, N};
}

// In the order the player panel's popup list names them.
const popup_table kPopups[] = {
    table("Overview", kOverview),
    table("Preflop Statistics", kPreflop),
    table("Flop Statistics", kFlop),
    table("Turn Statistics", kTurn),
    table("River Statistics", kRiver),
};

// The grid's columns after the label: heading, position counted.
struct grid_column
{
    const char* heading;
    LM::position_type_e position;
};
// The screen runs "SB" before "BB" while the position values run the other way.
const grid_column kColumns[] = {
    {"Total", LM::POSITION_ALL}, {"SB", LM::POSITION_SB}, {"BB", LM::POSITION_BB},   {"EP", LM::POSITION_EP},
    {"MP", LM::POSITION_MP},     {"CO", LM::POSITION_CO}, {"BTN", LM::POSITION_BTN},
};

bool rowFits(const popup_row& row, bool cash)
{
    return row.kind == ROW_BOTH || (row.kind == ROW_CASH) == cash;
}

// The panels' statistics, in their order on screen.
const char* const kPanelStats[] = {"Player", "Live Amt BB", "Hands", "VPIP", "PFR", "Total AFq", "Live Avg Stack"};

wxString popupList()
{
    wxString list;
    for (const popup_table& popup : kPopups)
        list << "TTL:" << popup.name << "\tPOP:" << popup.name << "\n";
    return list;
}
} // namespace

Array<wxString> BuiltinProfile::statisticNames(bool cash)
{
    Array<wxString> names;
    auto add = [&names](const wxString& name) {
        for (const wxString& known : names)
            if (known == name)
                return;
        names.add(name);
    };
    for (const char* stat : kPanelStats)
        add(stat);
    for (const popup_table& popup : kPopups)
        for (int i = 0; i < popup.count; ++i)
            if (rowFits(popup.rows[i], cash))
                add(popup.rows[i].stat);
    return names;
}

void LayoutManager::createDefault(const wxString& name)
{
    // Held across the whole build, so no other thread sees a half-built profile; what was
    // added before an exception stays, as every add operation leaves it.
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    wxString error;
    addProfile(name, error);
    const bool cash = LayoutInternal::isCashProfile(name);

    // Each font is taken apart once; every item of the font gets the same values.
    const font_info bold = LayoutInternal::fontInfoOf(FontManager::inst().getFont(10, 70, 90, 700, false, "Geneva"));
    const wxColour teal(0, 168, 168, 255);
    const wxColour white(255, 255, 255, 255);
    const wxColour black = *wxBLACK;
    const wxColour stockWhite = *wxWHITE;
    const Array<cond_fmt> noFormats;

    auto item = [&](const wxString& group, const wxString& itemName, group_item_type_e type, const font_info& font,
                    const wxColour& fore, int decimals, const wxString& prefix, const wxString& suffix,
                    times_opps_e percent, position_type_e position) {
        addGroupItem(name, group, itemName, type, font, fore, black, decimals, prefix, wxNullColour, suffix,
                     wxNullColour, 0, wxString(), percent, 0, 0, true, position, 1, noFormats, HAS_POSITION_NA,
                     BETS_IN_POT_ANY);
    };
    auto panelItem = [&](const wxString& group, const wxString& itemName, group_item_type_e type,
                         const wxColour& fore, int decimals, const wxString& prefix, const wxString& suffix) {
        item(group, itemName, type, bold, fore, decimals, prefix, suffix, TIMES_OPPS_NONE, POSITION_ALL);
    };

    const wxString player = "Player Stats";
    addGroup(name, player, GROUP_NORMAL, "/", stockWhite, 1, SHOW_EVERYONE, popupList(), wxString(), false, black,
             35, 0, wxString(), 0);
    panelItem(player, "Note Editor", ITEM_SPECIAL, white, 0, "", "");
    panelItem(player, "Player", ITEM_STAT, teal, -1, "", "");
    panelItem(player, "Live Amt BB", ITEM_STAT, white, 0, "BB: ", "");
    panelItem(player, "Hands", ITEM_STAT, wxColour(252, 32, 64, 255), 0, "(", ")");
    panelItem(player, "New Line", ITEM_SPECIAL, white, 0, "", "");
    panelItem(player, "VPIP", ITEM_STAT, white, 0, "VP: ", "");
    panelItem(player, "PFR", ITEM_STAT, white, 0, "PR: ", "");
    panelItem(player, "Total AFq", ITEM_STAT, white, 0, "AFq: ", "");

    const wxString tableStats = "Table Stats";
    addGroup(name, tableStats, GROUP_NORMAL, "/", stockWhite, 1, SHOW_TABLE_AVERAGES, wxString(), wxString(), false,
             black, 35, 0, wxString(), 0);
    panelItem(tableStats, "Live Avg Stack", ITEM_STAT, white, 0, "Avg Stack:", "");

    const font_info regular =
        LayoutInternal::fontInfoOf(FontManager::inst().getFont(10, 70, 90, 400, false, "Geneva"));
    const wxColour lightGreen(198, 255, 198, 255);
    const wxString empty;
    const wxString percentSign = "%";
    // Made once here rather than once per item.
    const wxString playerStat = "Player";
    const wxString horizontalLine = "Horizontal Line";
    const wxString newLine = "New Line";
    wxString headings[std::size(kColumns)];
    for (size_t c = 0; c < std::size(kColumns); ++c)
        headings[c] = kColumns[c].heading;
    for (const popup_table& popup : kPopups)
    {
        const wxString group = popup.name;
        addGroup(name, group, GROUP_GRID, empty, stockWhite, 6, SHOW_POPUP, empty, empty, false, black, 7, 0,
                 "Grid: Positions", 0);
        // The group's items are counted beforehand, so its list is not moved while it grows
        // (every move copies each record made so far).
        int rows = 0;
        for (int i = 0; i < popup.count; ++i)
            rows += rowFits(popup.rows[i], cash);
        if (group_info* added = findGroup(findProfileInfo(name), group))
            added->items.allocate(0, 9 + 9 * rows + 1);
        auto cell = [&](const wxString& itemName, group_item_type_e type, const wxColour& fore, int decimals,
                        const wxString& suffix, times_opps_e percent, position_type_e position) {
            item(group, itemName, type, regular, fore, decimals, empty, suffix, percent, position);
        };
        auto line = [&](const wxString& which, int decimals) {
            cell(which, ITEM_SPECIAL, white, decimals, empty, TIMES_OPPS_NONE, POSITION_ALL);
        };

        cell(playerStat, ITEM_STAT, teal, -1, empty, TIMES_OPPS_NONE, POSITION_ALL);
        for (size_t c = 0; c < std::size(kColumns); ++c)
            cell(headings[c], ITEM_TEXT, kColumns[c].position == POSITION_ALL ? lightGreen : white, 0, empty,
                 TIMES_OPPS_NONE, POSITION_ALL);
        line(horizontalLine, 0);

        int section = 1;
        for (int i = 0; i < popup.count; ++i)
        {
            const popup_row& row = popup.rows[i];
            if (!rowFits(row, cash))
                continue;
            if (row.section != section)
            {
                line(horizontalLine, 0);
                section = row.section;
            }
            cell(row.label, ITEM_TEXT, white, 0, empty, TIMES_OPPS_NONE, POSITION_ALL);
            const wxString stat = row.stat;
            const bool percent = row.format == PERCENT;
            const int decimals = row.format == TWO_DECIMALS || row.format == FACTOR ? 2 : 0;
            for (const grid_column& column : kColumns)
                cell(stat, ITEM_STAT, column.position == POSITION_ALL ? lightGreen : white, decimals,
                     percent ? percentSign : empty, percent ? TIMES_OPPS_BOTH : TIMES_OPPS_NONE, column.position);
            line(newLine, row.format == FACTOR ? 2 : 0);
        }
    }
}
