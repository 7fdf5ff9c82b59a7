/*
 * Connects the Betfair hand parser to the import framework and matches an imported hand to its
 * open table window. Each request for a parser or feeder gets a new object, so the state a parser
 * keeps between lines is not shared between requests. The window search works from the hand's
 * table name, limit text and occupied seats, and adds to the caller's arrays only when a title
 * matches. The importer holds a plain pointer back to the site object that created it.
 */
#include "Sites/Betfair/BetfairInterface.h"

#include "HandHistory/Input/HandHistoryFeeder.h"
#include "Sites/Betfair/BetfairHandHistory.h"
#include "Sites/Betfair/BetfairOptions.h"
#include "Sites/Common/SiteText.h"

using namespace SiteText;

namespace
{
const char* const kSite = "Betfair";
}

int BetfairInterface::getSiteID()
{
    return SITE_ID;
}

wxString BetfairInterface::getSiteAbbr()
{
    return "BFR";
}

wxString BetfairInterface::getSiteName()
{
    return kSite;
}

SmartPointer<HandHistory> BetfairInterface::getHandHistory()
{
    return SmartPointer<HandHistory>(new BetfairHandHistory());
}

SmartPointer<HandHistoryFeeder> BetfairInterface::getHandHistoryFeeder()
{
    return SmartPointer<HandHistoryFeeder>(new HandHistoryFeederText(wxString(), HandHistoryFeederText::FLAG_DETECT_UTF16));
}

bool BetfairInterface::autoStartSuggestion()
{
    return false;
}

SmartPointer<AutoImporter> BetfairInterface::getAutoImporter()
{
    return SmartPointer<AutoImporter>(new BetfairAutoImporter(this));
}

wxWindow* BetfairInterface::getConfiguration(wxWindow*)
{
    return nullptr;
}

void BetfairInterface::locateTableWindow(const HandHistoryDatabase::hand_info& hand,
                                         Array<WindowManager::window_detail>& windows,
                                         Array<WindowManager::window_detail>& matched,
                                         Array<TableManager::table_detail>& tables)
{
    locate(hand, windows, matched, tables);
}

bool BetfairInterface::canOpenTable(int)
{
    return true;
}

bool BetfairInterface::supportsAutoImport()
{
    return false;
}

void BetfairInterface::locate(const HandHistoryDatabase::hand_info& hand,
                              const Array<WindowManager::window_detail>& windows,
                              Array<WindowManager::window_detail>& matched, Array<TableManager::table_detail>& tables)
{
    // Stays 0 for a hand without players, and then the limit text alone decides the table size
    // below.
    int highest = 0;
    for (const HandHistoryDatabase::player_info& player : hand.players)
        highest = std::max(highest, static_cast<int>(player.seat));
    wxString name = hand.table_name;
    // The last word of the table name is cut because the title is compared without it: "Alpha Beta
    // 12" looks for "Betfair Poker - Alpha Beta". A name without a blank leaves just "Betfair
    // Poker -". The comparison is exact, including letter case.
    const size_t blank = name.rfind(' ');
    const wxString title = "Betfair Poker -" + (blank == wxString::npos ? wxString() : " " + name.Mid(0, blank));
    const WindowManager::window_detail* found = nullptr;
    for (const WindowManager::window_detail& window : windows)
        if (window.window_title == title)
        {
            found = &window;
            break;
        }
    if (!found)
        return;
    matched.add(*found);
    int seats = 9;
    wxSize size(840, 400);
    // The limit text counts only if the seats fit it: "6-max" with a player in seat 7 keeps the
    // 9-seat layout and the 840 by 400 reference size.
    if (has(hand.limit, "6-max") && highest <= 6)
    {
        seats = 6;
        size = wxSize(990, 490);
    }
    else if (has(hand.limit, "2-max") && highest <= 2)
    {
        seats = 2;
        size = wxSize(990, 490);
    }
    TableManager::table_detail table;
    // The layout name, center points and preferred seat must all come from the same seat count; 6
    // seats give a name starting "Betfair - 6 max - ".
    table.layout_names.add(wxString::Format("Betfair - %d max - %s", seats, hand.table_type));
    table.reference_size = size;
    table.center_points = BetfairOptions::centerPoints(seats);
    table.preferred_seat = BetfairOptions::autoCenterEnabled() ? 1 : BetfairOptions::preferredSeat(seats);
    table.window_title = found->window_title;
    table.table_type = hand.table_type;
    table.game = hand.game;
    table.limit = hand.limit;
    table.max_seats = seats;
    table.option_bits[1] = true;
    table.option_bits[4] = true;
    table.option_bits[8] = true;
    tables.add(table);
}

// The site is not owned or deleted here, so it must outlive the importer, which hands it to
// loadFeeders.
BetfairAutoImporter::BetfairAutoImporter(BetfairInterface* site)
    : m_site(site)
{
}

BetfairAutoImporter::~BetfairAutoImporter() = default;

bool BetfairAutoImporter::load(wxString& error)
{
    addMessage("Betfair: Starting auto-import.", STATUS_INFO);
    error = "Betfair auto-importer needs to be configured.";
    return false;
}

void BetfairAutoImporter::stop()
{
    addMessage("Betfair: Stopping auto-import.", STATUS_INFO);
    stopWatching();
}

Array<wxString> BetfairAutoImporter::getFileNames(wxString& error)
{
    // When load fails, the caller gets an empty list and the reason in error; stop runs on this
    // path too.
    if (!load(error))
    {
        stop();
        return Array<wxString>();
    }
    Array<wxString> files = listWatchedFiles(error);
    stop();
    return files;
}

void BetfairAutoImporter::getNewFeeders(Array<SmartPointer<HandHistoryFeeder>>& feeders)
{
    // The flag is cleared before anything else runs, so later passes add no further monitor
    // message.
    const bool first = m_firstPass;
    m_firstPass = false;
    if (first)
        addMonitorMessage(kSite, 0, 0);
    loadFeeders(m_site, kSite, Array<wxString>(), feeders);
}

SmartPointer<HandHistory> BetfairAutoImporter::getHandHistory()
{
    return SmartPointer<HandHistory>(new BetfairHandHistory());
}
