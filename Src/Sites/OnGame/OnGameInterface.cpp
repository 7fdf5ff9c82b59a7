/*
 * Connects the OnGame network to the program: it hands out the parser, feeder and importer, finds
 * the window a hand belongs to, completes tournament numbers from the database and builds the
 * setup pages. Those pages read their values from OnGameOptions when built, and their change
 * signals write back through the small store functions. The window search uses a wildcard made
 * from the table name, or the window number for Strobe hands, and yields at most one window with
 * one table record. The tournament lookup keeps a database connection between calls and uses it
 * under a mutex.
 */
#include "Sites/OnGame/OnGameInterface.h"

#include <wx/regex.h>

#include "Core/Log.h"
#include "Core/Signals.h"
#include "Database/ConnectionManager.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Sites/Common/SiteText.h"
#include "Sites/OnGame/OnGameHandHistory.h"
#include "Sites/OnGame/OnGameHandHistoryFeeder.h"
#include "Sites/OnGame/OnGameOptions.h"
#include "Database/vnSQL.h"

using namespace SiteText;

namespace
{
// The three store functions are what the setup pages' change signals call. Each passes the new
// value straight to the OnGameOptions setter, so a change is stored as soon as the signal fires.
void storeFolders(Array<wxString> folders)
{
    OnGameOptions::handHistoryDirectories(folders);
}

void storeSeat(int size, int seat)
{
    OnGameOptions::preferredSeat(size, seat);
}

void storeStrobe(bool enabled)
{
    OnGameOptions::strobeHud(enabled);
}

// "*" any run, "?" any one character; letter case counts.
bool wildcardMatch(const wxString& pattern, const wxString& text)
{
    // Greedy scan with one point of return: star is the place of the latest "*" in the pattern,
    // and mark is where the text it covers currently ends. With "a*c" and "abbc", the star first
    // covers nothing, then "b", then "bb", after which "c" fits and both ends are reached.
    size_t p = 0, t = 0, star = wxString::npos, mark = 0;
    while (t < text.length())
    {
        // The last test keeps a "*" in the pattern from being used up as a plain character when
        // the text also has a "*" there; it must reach the next branch to act as a wildcard.
        if (p < pattern.length() && (pattern[p] == '?' || pattern[p] == text[t]) && pattern[p] != '*')
        {
            ++p;
            ++t;
        }
        else if (p < pattern.length() && pattern[p] == '*')
        {
            star = p++;
            mark = t;
        }
        else if (star != wxString::npos)
        {
            // A mismatch after a star lets that star take one more character and tries the rest of
            // the pattern again. Earlier stars need no second try, because the latest one can
            // absorb whatever they could.
            p = star + 1;
            t = ++mark;
        }
        else
            return false;
    }
    // The text is used up, so what is left of the pattern may only be stars, which match nothing
    // at all.
    while (p < pattern.length() && pattern[p] == '*')
        ++p;
    return p == pattern.length();
}

// Year first and down to the second, for the quoted dates in the query below. No time zone is
// passed, so wxDateTime writes local time.
wxString timeText(const wxDateTime& when)
{
    return when.Format("%Y/%m/%d %H:%M:%S");
}
}

OnGameInterface::~OnGameInterface()
{
    m_connection.release();
}

int OnGameInterface::getSiteID()
{
    return SITE_ID;
}

wxString OnGameInterface::getSiteAbbr()
{
    return "PR";
}

wxString OnGameInterface::getSiteName()
{
    return "OnGame";
}

wxString OnGameInterface::getSiteDisplayName()
{
    return "OnGame Network";
}

SmartPointer<HandHistory> OnGameInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new OnGameHandHistory());
}

SmartPointer<HandHistoryFeeder> OnGameInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new OnGameHandHistoryFeeder(false));
}

bool OnGameInterface::allowAutoTreatAs(bool)
{
    return true;
}

int OnGameInterface::getExportEncoding()
{
    return 1;
}

wxString OnGameInterface::matchStoredTourneyNumber(const wxString& number, const Array<wxString>& stored)
{
    // The first fit in list order wins, and the stored text is returned as it stands, not its
    // digits. For "T00123456" the digits are "123456", so the number "99123456" returns
    // "T00123456".
    for (const wxString& candidate : stored)
    {
        wxString digits;
        // Only zeros before the first other digit are dropped; "1002003" keeps its inner zeros.
        for (wxUniChar c : candidate)
            if (c >= '0' && c <= '9' && !(digits.empty() && c == '0'))
                digits += c;
        // The minimum of six digits also rules out an entry without digits, whose empty text would
        // end every number.
        if (digits.length() >= 6 && number.EndsWith(digits))
            return candidate;
    }
    return wxString();
}

wxString OnGameInterface::fixGenericTourneyNum(const wxString& number, const wxDateTime& start, int version)
{
    const wxString component = "OnGameInterface::fixGenericTourneyNum";
    logMessage(component, wxString::Format("ENTER num:%s vn_ver:%d", number, version));
    // One connection for every import thread: a Connection serves one thread at a time.
    std::lock_guard<std::mutex> guard(m_connectionLock);
    wxString error;
    // Opened on the first call and kept for later ones, so an import of many hands does not
    // connect for each.
    if (!m_connection)
        m_connection = ConnectionManager::inst()->getConnectionWait(ConnectionManager::inst()->getActiveDatabase(),
                                                                    error, wxString(), true);
    if (!m_connection)
    {
        logMessage(component, "Unable to get database connection" + error);
        return wxString();
    }
    // A number with a hyphen is returned unchanged, without a query.
    if (number.Contains("-"))
        return number;
    // Without a valid start there is no time window to search, so the result is empty.
    if (!start.IsValid())
        return wxString();
    // Both bounds are exclusive: a start of 20:00:00 finds summaries later than 19:00:00 and
    // earlier than 21:00:00. The version argument plays no part here; it is only logged.
    const wxString query = wxString::Format(
        "SELECT tourney_no FROM tourney_summary WHERE id_site=%d AND date_start > '%s' AND date_start < '%s';",
        getSiteID(), timeText(start - wxTimeSpan::Hour()), timeText(start + wxTimeSpan::Hour()));
    Array<wxString> stored;
    if (vnSQL::selectStringArr(query, stored, m_connection) == "SQL Err")
    {
        // A connection that failed is opened again once.
        m_connection = ConnectionManager::inst()->getConnectionWait(ConnectionManager::inst()->getActiveDatabase(),
                                                                    error, wxString(), true);
        if (vnSQL::selectStringArr(query, stored, m_connection) == "SQL Err")
        {
            logMessage(component, "return wxEmptyString");
            return wxString();
        }
    }
    const wxString found = matchStoredTourneyNumber(number, stored);
    logMessage(component, found.empty() ? wxString("return wxEmptyString") : "return " + found);
    return found;
}

bool OnGameInterface::validAllinExp(int player, const HandHistoryDatabase::hand_info& hand)
{
    if (player < 0 || player >= hand.players.getCount())
        return true;
    // One mark on one river record is enough to return false; the marks of earlier streets are not
    // looked at. A player index outside the hand returns true above.
    for (const HandHistoryDatabase::round_info& round : hand.players[player].rounds_river)
        if (round.is_allin || round.allin_decision || round.beside_allin)
            return false;
    return true;
}

Array<int> OnGameInterface::getStandardSeatMapping(const HandHistoryDatabase::hand_info& hand, int seats)
{
    // Two-handed tables use seats 3 and 8 of the ten-seat layout; other sizes take the base
    // class's mapping.
    if (seats == 2)
    {
        Array<int> mapping;
        mapping.add(3);
        mapping.add(8);
        return mapping;
    }
    return SiteInterface::getStandardSeatMapping(hand, seats);
}

bool OnGameInterface::isLobbyOpen()
{
    return false;
}

bool OnGameInterface::autoStartSuggestion()
{
    return OnGameOptions::handHistoryDirectories().getCount() > 0;
}

SmartPointer<AutoImporter> OnGameInterface::getAutoImporter()
{
    return SmartPointer<AutoImporter>(new OnGameAutoImporter(this));
}

wxWindow* OnGameInterface::getConfiguration(wxWindow*)
{
    return nullptr;
}

void OnGameInterface::getSelectionSites(Array<int>& ids, Array<wxString>& names, Array<int>& values1,
                                        Array<int>& values2)
{
    // One value goes into each of the four arrays, which keeps their entries in step by index.
    ids.add(512);
    names.add("OnGame");
    values1.add(10);
    values2.add(SITE_ID);
}

bool OnGameInterface::canOpenTable(int)
{
    return false;
}

bool OnGameInterface::supportsAutoImport()
{
    return false;
}

wxString OnGameInterface::makeTitleWildcard(const wxString& text)
{
    wxString out;
    for (wxUniChar c : text)
    {
        const unsigned long code = static_cast<unsigned long>(c.GetValue());
        // "Größe" becomes "Gr*e": the two characters above 128 form one run and add a single star.
        // A star already in the name is kept, so it acts as a wildcard in the match too.
        if (code >= 32 && code <= 128)
            out += c;
        else if (!out.EndsWith("*"))
            out += "*";
    }
    return out;
}

void OnGameInterface::locateTableWindow(const HandHistoryDatabase::hand_info& hand,
                                        Array<WindowManager::window_detail>& windows,
                                        Array<WindowManager::window_detail>& matched,
                                        Array<TableManager::table_detail>& tables)
{
    locate(hand, windows, matched, tables);
}

void OnGameInterface::locate(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                             Array<WindowManager::window_detail>& matched, Array<TableManager::table_detail>& tables)
{
    // A table name "Rio [77]" gives the name part "Rio" and the pattern "Rio, *", which fits a
    // title such as "Rio, $1/$2". The bracket text is tested apart from the pattern because it may
    // stand anywhere in the title.
    const size_t open = hand.table_name.find(" [");
    const wxString namePart = open == wxString::npos ? wxString() : hand.table_name.Mid(0, open);
    const wxString bracket = between(hand.table_name, " [", "]");
    const wxString pattern = makeTitleWildcard(namePart) + ", *";
    // A window number in the hand decides the whole path: the search then ignores titles, and the
    // table record gets its Strobe settings below.
    const bool strobe = hand.instant_hud_id != 0;
    WindowManager::window_detail* found = nullptr;
    for (WindowManager::window_detail& window : windows)
    {
        if (strobe ? window.window_number == hand.instant_hud_id
                   : wildcardMatch(pattern, window.window_title) && window.window_title.Contains(bracket))
        {
            found = &window;
            break;
        }
    }
    if (!found)
        return;
    // Set before the window is added, so that the entry in matched carries the flag as well as the
    // one in windows.
    found->keep_on_retitle = true;
    matched.add(*found);

    TableManager::table_detail table;
    // The layout name depends on both the kind of window and the table type, so a Strobe table and
    // an ordinary one of the same type have separate layouts.
    table.layout_names.add(wxString::Format(strobe ? "OnGame - Strobe - %s" : "OnGame - %s", hand.table_type));
    table.reference_size = wxSize(OnGameOptions::TABLE_WIDTH, OnGameOptions::TABLE_HEIGHT);
    table.center_points = OnGameOptions::centerPoints(10, false);
    table.window_title = found->window_title;
    table.table_type = hand.table_type;
    table.game = hand.game;
    table.limit = hand.limit;
    table.max_seats = 10;
    table.overlay_bit0 = false;
    if (strobe)
    {
        // Strobe tables use seat 8 whatever the stored preference is, and carry the hero's name.
        table.preferred_seat = 8;
        for (const HandHistoryDatabase::player_info& player : hand.players)
            if (player.is_hero)
                table.hero_name = player.name;
    }
    else
    {
        // 0 means that no seat is stored. A tournament then falls back to seat 8, while other
        // table types keep 0.
        table.preferred_seat = OnGameOptions::preferredSeat(10);
        if (table.preferred_seat == 0 && hand.table_type == "Tournament")
            table.preferred_seat = 8;
        table.overlay_bit2 = OnGameOptions::alwaysOnTop();
    }
    tables.add(table);
    logMessage("OnGameInterface", (strobe ? "Found Strobe Table: " : "Found Table: ") + found->window_title);
}

vnSiteConfigPreferredSeat* OnGameInterface::getConfigPreferredSeat(SlotContainer& slots)
{
    // The arrays run in parallel, one entry for each table size; here that is the single size 10,
    // with its stored seat, picture and ten seat positions.
    Array<int> sizes;
    sizes.add(10);
    Array<int> seats;
    seats.add(OnGameOptions::preferredSeat(10));
    Array<wxString> pictures;
    pictures.add("Sites/OnGame/PrefSeatCfg-OnGame.png");
    Array<wxPoint> points;
    for (const wxPoint& point : {wxPoint(13, 67), wxPoint(122, 2), wxPoint(225, 2), wxPoint(323, 2), wxPoint(423, 68),
                                 wxPoint(410, 188), wxPoint(318, 219), wxPoint(220, 219), wxPoint(124, 219),
                                 wxPoint(31, 183)})
        points.add(point);
    Array<Array<wxPoint>> layout;
    layout.add(points);
    vnSiteConfigPreferredSeat* item =
        new vnSiteConfigPreferredSeat(this, sizes, seats, pictures, layout, wxSize(58, 58), wxString());
    // The slot goes to the caller's container. The item is returned as a raw pointer, which
    // getConfigContainers wraps in a SmartPointer.
    slots.addSlot(item->sigChanged.connect(new Slot_2_Func<int, int>(&item->sigChanged, &storeSeat)));
    return item;
}

Array<SmartPointer<vnSiteConfigContainer>> OnGameInterface::getConfigContainers(SlotContainer& slots)
{
    // Detection searches the disk each time the pages are built. Its result only chooses the
    // notice; the list shown comes from the stored setting.
    const wxString text = OnGameOptions::detectHandHistoryDirectories().getCount() == 0
                              ? wxString("An OnGame Network skin does not appear to be installed.")
                              : wxString();
    vnSiteConfigDirectories* folders = new vnSiteConfigDirectories(this, OnGameOptions::handHistoryDirectories(), text,
                                                                   &OnGameOptions::detectHandHistoryDirectories);
    slots.addSlot(folders->sigChanged.connect(new Slot_1_Func<Array<wxString>>(&folders->sigChanged, &storeFolders)));
    vnSiteConfigBoolean* strobe = new vnSiteConfigBoolean(this, "OnGame Strobe HUD",
                                                          "Do you wish to enable the HUD for Strobe Poker?",
                                                          OnGameOptions::strobeHud());
    slots.addSlot(strobe->sigChanged.connect(new Slot_1_Func<bool>(&strobe->sigChanged, &storeStrobe)));

    Array<SmartPointer<vnSiteConfigBase>> first;
    first.add(SmartPointer<vnSiteConfigBase>(folders));
    Array<SmartPointer<vnSiteConfigBase>> second;
    second.add(SmartPointer<vnSiteConfigBase>(getConfigPreferredSeat(slots)));
    second.add(SmartPointer<vnSiteConfigBase>(strobe));
    Array<SmartPointer<vnSiteConfigContainer>> pages;
    pages.add(SmartPointer<vnSiteConfigContainer>(new vnSiteConfigContainer(first)));
    pages.add(SmartPointer<vnSiteConfigContainer>(new vnSiteConfigContainer(second)));
    return pages;
}

WatchedFolderImporter::Texts OnGameAutoImporter::texts()
{
    Texts texts;
    texts.siteName = "OnGame";
    texts.monitorWord = "OnGame";
    texts.notConfigured = "OnGame auto-importer needs to be configured.";
    // "*.txt.*" is needed beside "*.txt" for names with a further ending, such as "hands.txt.1".
    for (const char* pattern : {"*.db", "*.txt", "*.txt.*", "*.log", "*.ots", "*.ohh"})
        texts.inclusions.add(pattern);
    for (const char* pattern : {"*.lck", "*.dat"})
        texts.exclusions.add(pattern);
    texts.checkFolders = true;
    return texts;
}

// texts() is static because it is called here before the base class exists. The folders are passed
// as a function, so each call of it reads the setting as it is then.
OnGameAutoImporter::OnGameAutoImporter(OnGameInterface* site)
    : WatchedFolderImporter(
          site, texts(), [] { return OnGameOptions::handHistoryDirectories(); },
          [] { return SmartPointer<HandHistory>(new OnGameHandHistory()); })
{
}
