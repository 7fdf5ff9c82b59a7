// The PokerStars client's windows and processes under the test display: the lobby and the
// running client, the table windows the HUD is given, and the fast-fold hand grabber
// turning the client's data files into live hands at the table controller.
#include <atomic>
#include <chrono>
#include <mutex>

#include <memory>

#include <wx/init.h>

#include "Core/DirectoryMonitor.h"
#include "Core/Platform/Authorize.h"
#include "Core/Platform/WindowManager.h"
#include "Database/SystemHelper.h"
#include "HandHistory/Input/TableManager.h"
#include "Sites/PokerStars/PokerStarsGrabber.h"
#include "Sites/PokerStars/PokerStarsInterface.h"
#include "StarsClientSupport.h"

namespace
{
// Adds to the client folder what tests with real windows need: test mode for authorisation and the
// path of the window helper tool. The toolkit member is built before SetUp and destroyed after
// TearDown, so it is up for as long as a grabber thread can run in a test.
class GuiStarsClient : public StarsClient::Folder
{
protected:
    void SetUp() override
    {
        StarsClient::Folder::SetUp();
        vnxAuthorize::setTestMode(true);
        vnxSystemHelper::setToolPath(VN_SERVER_TOOL);
    }
    // Undoes SetUp in reverse, with the base folder last.
    void TearDown() override
    {
        vnxSystemHelper::setToolPath(wxString());
        vnxAuthorize::setTestMode(false);
        StarsClient::Folder::TearDown();
    }

    // The grabber is a toolkit thread.
    wxInitializer m_toolkit;

    // The listed windows that the helper opened, in the window list's order.
    static Array<WindowManager::window_detail> windowsOf(const StarsClient::Windows& helper)
    {
        // Filters out windows that other programs have on the same display. The tests below use an
        // index into this result and into ids() for the same window, so they rely on both being in
        // the same order.
        Array<WindowManager::window_detail> result;
        for (const WindowManager::window_detail& window : WindowManager::getWindowList())
            if (std::find(helper.ids().begin(), helper.ids().end(), window.window_number) != helper.ids().end())
                result.add(window);
        return result;
    }
};

TEST_F(GuiStarsClient, LobbyRunningClientAndRestartRequest)
{
    install("StarsMainApp");
    // Checked before a window is opened, so a client already running on the machine fails the test
    // here instead of making the later checks pass.
    EXPECT_FALSE(PokerStarsCommon::isLobbyOpen());
    EXPECT_FALSE(PokerStarsCommon::isStarsRunning());
    StarsClient::Windows client({"StarsMain Lobby - Logged In as hero"}, "StarsMainApp");
    ASSERT_TRUE(client.ready());
    EXPECT_TRUE(PokerStarsCommon::isLobbyOpen());
    EXPECT_TRUE(StarsClient::starsInterface()->isLobbyOpen());
    EXPECT_TRUE(PokerStarsCommon::isStarsRunning());
    // The audit file written while the client runs: the client must restart.
    EXPECT_EQ(PokerStarsCommon::checkStarsZoomConfig(), 1);
    // Both answers must turn false again, so neither may be remembered from the calls above.
    client.close();
    EXPECT_FALSE(PokerStarsCommon::isStarsRunning());
    EXPECT_FALSE(PokerStarsCommon::isLobbyOpen());
}

// The limit is the same for every hand made here; limitRaw is what varies, as the expected seat
// count depends on it. A maxSeats of 0 means the hand does not tell its size.
HandHistoryDatabase::hand_info cashHand(const wxString& table, const wxString& limitRaw, int maxSeats = 0)
{
    HandHistoryDatabase::hand_info hand;
    hand.site_id = PokerStarsHandHistory::SITE_ID;
    hand.table_name = table;
    hand.table_type = "Cash";
    hand.game = "Holdem";
    hand.limit = "$0.10 NL";
    hand.limit_raw = limitRaw;
    hand.max_seats = maxSeats;
    return hand;
}

TEST_F(GuiStarsClient, TableWindowsFoundByTitle)
{
    // Titles are picked to be mistaken for one another: windows 0, 1, 2 and 6 contain "Aludra",
    // and "Table 45" begins like "Table 4". Window 5 has a prefix before the bar that decides the
    // site name in the layout.
    StarsClient::Windows client({"Aludra - $0.05/$0.10 NL Hold'em", "Aludra II, 50bb min, fast - $0.05/$0.10",
                                 "Aludra - $0.05/$0.10 - Logged In as hero", "Tournament 123 Table 45 - 10/20",
                                 "Tournament 123 Table 4 - 10/20", "PokerTilt|Bellatrix deep - $1/$2",
                                 "No separator Aludra"});
    ASSERT_TRUE(client.ready());
    const Array<WindowManager::window_detail> all = windowsOf(client);
    ASSERT_EQ(all.getCount(), 7);
    SiteInterface* stars = StarsClient::starsInterface();
    struct Case
    {
        const char* label;
        HandHistoryDatabase::hand_info hand;
        int window;     // index of the helper's window chosen; -1 none
        int seats;
        const char* site;
    };
    // The table name of a tournament hand is its number and the table, "123 4", which must match
    // "Tournament 123 Table 4".
    HandHistoryDatabase::hand_info tournament = cashHand("123 4", "10/20");
    tournament.table_type = "Tournament";
    // Seats come from the hand when it has them, so 9 wins over "NL 6 max". Otherwise the raw
    // limit decides: "NL 6 max" gives 6 and "$0.10 NL" gives 9, while "$1/$2" and the tournament's
    // "10/20" give 10.
    const Case cases[] = {
        {"the logged-in window wins over the exact one", cashHand("Aludra", "NL 6 max"), 2, 6, "PokerStars"},
        {"descriptors and commas stripped", cashHand("Aludra II", "$0.10 NL"), 1, 9, "PokerStars"},
        {"table 4, not 45", tournament, 4, 10, "PokerStars"},
        {"fixed limit without a size", cashHand("Bellatrix", "$1/$2"), 5, 10, "FullTilt"},
        {"ten-seat no-limit", cashHand("Bellatrix", "NL 10 max"), 5, 10, "FullTilt"},
        {"seats from the hand", cashHand("Bellatrix", "NL 6 max", 9), 5, 9, "FullTilt"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Listed anew for each case, because the search marks the chosen window as assigned and
        // three of the cases choose window 5.
        Array<WindowManager::window_detail> windows = windowsOf(client);
        Array<WindowManager::window_detail> matched;
        Array<TableManager::table_detail> tables;
        stars->locateTableWindow(c.hand, windows, matched, tables);
        // Exactly one match is required before element 0 is read below.
        ASSERT_EQ(matched.getCount(), 1);
        ASSERT_EQ(tables.getCount(), 1);
        EXPECT_EQ(matched[0].window_number, client.ids()[static_cast<size_t>(c.window)]);
        // The caller's own list must carry the mark, not just the copy in matched.
        EXPECT_TRUE(windows[c.window].assigned);
        EXPECT_EQ(tables[0].max_seats, c.seats);
        // For the first case this reads "PokerStars - 6 max - nova.p7 - Cash".
        EXPECT_EQ(tables[0].layout_names[0],
                  wxString::Format("%s - %d max - nova.p7 - %s", c.site, c.seats, c.hand.table_type));
        EXPECT_EQ(tables[0].reference_size, wxSize(792, 546));
        // One centre point per seat, so it follows the seat count checked above.
        EXPECT_EQ(tables[0].center_points.getCount(), c.seats);
        EXPECT_EQ(tables[0].window_title, windows[c.window].window_title);
    }
}

TEST_F(GuiStarsClient, LiveHandsByWindowNumberAndThePlaceholder)
{
    StarsClient::Windows client({"Capella - $0.05/$0.10", "Other - $1/$2"});
    ASSERT_TRUE(client.ready());
    SiteInterface* stars = StarsClient::starsInterface();
    HandHistoryDatabase::hand_info live = cashHand("Capella", "", 6);
    // With a window number set, the window is found by that number. The raw limit is left empty,
    // and the 6 seats come from the hand.
    live.instant_hud_id = client.ids()[0];
    Array<WindowManager::window_detail> windows = windowsOf(client);
    Array<WindowManager::window_detail> matched;
    Array<TableManager::table_detail> tables;
    stars->locateTableWindow(live, windows, matched, tables);
    ASSERT_EQ(tables.getCount(), 1);
    // Being found by number makes it a fast-fold table: two layout names instead of one are
    // expected, and the first ends in "Zoom Cash" rather than "Cash".
    EXPECT_TRUE(tables[0].fast_fold_table);
    ASSERT_EQ(tables[0].layout_names.getCount(), 2);
    EXPECT_EQ(tables[0].layout_names[0], "PokerStars - 6 max - nova.p7 - Zoom Cash");
    EXPECT_EQ(tables[0].preferred_seat, 1);

    // The window gone: nothing at all, not even the placeholder.
    live.instant_hud_id = 1;
    // Both results are emptied so that the count of 0 below belongs to this call and not to the
    // one above.
    matched = Array<WindowManager::window_detail>();
    tables = Array<TableManager::table_detail>();
    stars->locateTableWindow(live, windows, matched, tables);
    EXPECT_EQ(tables.getCount(), 0);

    // A hand without a window number that matches no title does get a placeholder: one table, no
    // matched window, and the search text as its title.
    stars->locateTableWindow(cashHand("Missing", "NL"), windows, matched, tables);
    ASSERT_EQ(tables.getCount(), 1);
    EXPECT_EQ(matched.getCount(), 0);
    EXPECT_EQ(tables[0].window_title, "Searched: 'Missing', Tables: ");
    // Without this the placeholder could still be element 0 in the check that follows.
    tables = Array<TableManager::table_detail>();
    stars->locateTableWindow(cashHand("Other", "NL"), windows, matched, tables);
    EXPECT_EQ(tables[0].preferred_seat, 1); // auto-centre on by default
}

// Records what the grabber hands to the table controller.
class RecordingController : public TableManager::Receiver
{
public:
    RecordingController()
    {
        // Installed before the state is set to running, so a hand let through by that state
        // already finds this receiver. The destructor goes the other way round.
        m_previous = TableManager::setInstance(this);
        TableManager::sm_runState = TableManager::STATE_RUNNING;
    }
    ~RecordingController() override
    {
        TableManager::sm_runState = TableManager::STATE_STOPPED;
        TableManager::setInstance(m_previous);
    }
    // Called on the grabber's thread while the test polls hands() on its own, hence the lock.
    void processHand(const HandHistoryDatabase::hand_info& hand) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_hands.push_back(hand);
    }
    // Returns a copy made under the lock, so the caller can walk through it while more hands come
    // in.
    std::vector<HandHistoryDatabase::hand_info> hands()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_hands;
    }

private:
    TableManager::Receiver* m_previous = nullptr;
    std::mutex m_lock;
    std::vector<HandHistoryDatabase::hand_info> m_hands;
};

TEST_F(GuiStarsClient, GrabberTurnsDataFilesIntoLiveHands)
{
    const wxString bundle = install("StarsMainApp");
    const wxString audit = m_client.path() + "/audit";
    ASSERT_TRUE(vnMkPath(audit));
    // The audit file's Path entry is how the grabber learns which folder to watch, so it is
    // written before the grabber is made.
    ASSERT_TRUE(TestSupport::writeFile(PokerStarsCommon::auditFile(bundle), "[Audit]\nPath=" + std::string(audit.utf8_str()) + "\n"));
    StarsClient::Windows client({"Aludra #7 - $0.05/$0.10 NL", "Caf\xC3\xA9ine #2 - $1/$2"});
    ASSERT_TRUE(client.ready());
    // Tables and limits remembered from an earlier test would spoil the check below that counts
    // the window searches.
    PokerStarsHandGrabber::resetCachesForTests();
    // Declared ahead of the grabber, whose first file is already waiting when it starts.
    RecordingController controller;

    // Two lines in one file: one hand. The hero named after the seats is not marked.
    ASSERT_TRUE(TestSupport::writeFile(audit + "/a.dat",
                                       "tablenumber=Aludra+%237, hand=111, format=NO_LIMIT, game=TEXAS_HOLDEM, "
                                       "currency=USD, maxseats=6, bigblind=0.10, ante=0.001, zoom=true, "
                                       "seat1=Ann, seat1stack=10, seat3=Bob, user=Bob\n"
                                       "tablenumber=Aludra+%237, hand=112\n"));
    // There is no separate call to start the thread; making the object sets it going.
    PokerStarsHandGrabber* grabber = new PokerStarsHandGrabber();
    // Hand 111 from the first line is the one that counts; hand 112 on the second line must not
    // arrive.
    ASSERT_TRUE(TestSupport::eventually([&] { return controller.hands().size() == 1; }));
    // A data file is removed once it has been read.
    EXPECT_TRUE(TestSupport::eventually([&] { return !wxFileExists(audit + "/a.dat"); }));
    // A fast-fold pool known from the content file, its accented letter mangled.
    ASSERT_TRUE(TestSupport::writeFile(audit + "/b.dat", "tablenumber=Caf%3Fine+%232, hand=113, format=LIMIT, "
                                                         "game=OMAHA, hi-lo=true, currency=EUR, maxseats=9, "
                                                         "bigblind=2,00, user=Cy, seat2=Cy\n"));
    // Names just the table, the hand and one seat, so the limit has to come from what hand 111
    // left behind.
    ASSERT_TRUE(TestSupport::writeFile(audit + "/c.dat", "tablenumber=Aludra+%237, hand=114, zoom=true, seat4=Dee\n"));
    // One hand from each of the three files. The second and third may arrive in either order, so
    // the checks below search for the accented table by name.
    EXPECT_TRUE(TestSupport::eventually([&] { return controller.hands().size() == 3; }));

    const auto started = std::chrono::steady_clock::now();
    // Stop asks the thread to end, Wait joins it, and only then may the object be deleted, as for
    // any joinable wxThread. The time limit shows that stop interrupts the thread's waiting.
    EXPECT_TRUE(grabber->stop());
    grabber->Wait();
    delete grabber;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2650));

    const std::vector<HandHistoryDatabase::hand_info> hands = controller.hands();
    ASSERT_GE(hands.size(), 3u);
    const HandHistoryDatabase::hand_info& first = hands[0];
    EXPECT_EQ(first.table_name, "Aludra #7");
    // Big blind 0.10 in USD, NO_LIMIT, zoom and six seats make up this text. The ante of 0.001
    // does not appear in it.
    EXPECT_EQ(first.limit, "$0.10 NL FAST (6 max)");
    EXPECT_EQ(first.instant_hud_id, client.ids()[0]);
    EXPECT_EQ(first.table_type, "Cash");
    ASSERT_EQ(first.players.getCount(), 2);
    // Players are packed without gaps: Bob sits in seat 3 but has index 1.
    EXPECT_EQ(first.players[1].name, "Bob");
    EXPECT_FALSE(first.players[0].is_hero);
    EXPECT_FALSE(first.players[1].is_hero);

    bool sawAccented = false;
    for (const HandHistoryDatabase::hand_info& hand : hands)
        if (hand.table_name == wxString::FromUTF8("Caf\xC3\xA9ine #2"))
        {
            sawAccented = true;
            // The decimal comma in "2,00" is understood and the empty decimals are dropped. LIMIT
            // adds no word, and nine seats add no size.
            EXPECT_EQ(hand.limit, wxString::FromUTF8("\xE2\x82\xAC") + "2 FAST");
            EXPECT_EQ(hand.game, "Omaha Hi/Lo");
            ASSERT_EQ(hand.players.getCount(), 1);
            // Here user=Cy comes before seat2=Cy, so the seat can be compared with the hero's
            // name; in the first file the order was the other way round.
            EXPECT_TRUE(hand.players[0].is_hero);
        }
    EXPECT_TRUE(sawAccented);
    // The second hand of the table reuses its window and limit: one search per table.
    const std::vector<wxString> logged = m_user.logged("PokerStarsZoom");
    EXPECT_EQ(std::count_if(logged.begin(), logged.end(), [](const wxString& l) { return l.StartsWith("Zoom Table: Aludra"); }), 1);
    // Written when the thread ends, which has happened by now because of the Wait above.
    EXPECT_NE(std::find(logged.begin(), logged.end(), "Thread End"), logged.end());
}

// Needs no window, file or thread, as parsing a line, building the limit text and decoding a value
// are static calls.
TEST(PokerStarsGrabberLine, ItemsReadInLineOrder)
{
    struct Case
    {
        const char* label;
        const char* line;
        const char* table;
        const char* limit;
        bool supported;
    };
    // A value counts only if the items it depends on came earlier in the line. With the blinds
    // before the currency the amount stays empty and the text starts with a space, " PL Hi FAST".
    // An ante of 0.02 is shown, "1.00" shortens to "$1", and sizes 9 and 10 add no suffix. In the
    // tournament case "777+12" decodes to "777 12", and the first word is the key.
    const Case cases[] = {
        {"no-limit six-max", "tablenumber=T, format=NO_LIMIT, game=TEXAS_HOLDEM, currency=USD, maxseats=6, bigblind=0.10", "T", "$0.10 NL FAST (6 max)", true},
        {"ante kept above 0.001", "tablenumber=T, format=NO_LIMIT, game=TEXAS_HOLDEM, currency=USD, maxseats=9, bigblind=0.10, ante=0.02", "T", "$0.10 Ante $0.02 NL FAST", true},
        {"blinds before the currency are ignored", "tablenumber=T, bigblind=0.10, ante=1, format=POT_LIMIT, game=OMAHA, currency=USD, maxseats=10", "T", " PL Hi FAST", true},
        {"hi-lo before the game has no effect", "tablenumber=T, hi-lo=true, format=POT_LIMIT, game=OMAHA, currency=USD, bigblind=1.00, maxseats=6", "T", "$1 PL Hi FAST (6 max)", true},
        {"fixed-limit hi-lo: no suffix, no ante", "tablenumber=T, format=LIMIT, game=OMAHA, hi-lo=true, currency=USD, bigblind=1, ante=1, maxseats=6", "T", "$1 FAST (6 max)", true},
        {"tournament keyed by its number", "tablenumber=777+12, format=NO_LIMIT, game=TEXAS_HOLDEM, currency=TOURNAMENT, maxseats=9", "777", " NL FAST", true},
        {"unknown game", "tablenumber=T, game=RAZZ, currency=USD, maxseats=6", "T", " FAST (6 max)", false},
        {"capped", "tablenumber=T+(Cap), format=NO_LIMIT, game=TEXAS_HOLDEM, currency=USD, maxseats=6, bigblind=1", "T (Cap)", "$1 NL CAP FAST (6 max)", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Starts as true so that the unknown game has to turn it off; the other cases must leave
        // it alone.
        bool supported = true;
        wxString normalised;
        const PokerStarsHandGrabber::hand_info hand = PokerStarsHandGrabber::parseLine(c.line, supported, normalised);
        EXPECT_EQ(hand.table, c.table);
        EXPECT_EQ(PokerStarsHandGrabber::limitText(hand), c.limit);
        EXPECT_EQ(supported, c.supported);
    }
    // A plus becomes a space and %41 becomes A, while "%zz" is not hexadecimal and "%4" is cut
    // short, so both stay as written.
    EXPECT_EQ(PokerStarsHandGrabber::decodeValue("a+b%41%zz%4"), "a bA%zz%4");
    EXPECT_EQ(PokerStarsHandGrabber::decodeValue("%C3%A9"), wxString::FromUTF8("\xC3\xA9"));
    EXPECT_EQ(PokerStarsHandGrabber::decodeValue("%FF"), "%FF"); // not UTF-8: unchanged
}
}
