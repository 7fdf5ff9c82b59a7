// Tournaments at import against a tracker database loaded from the shipped schema: the
// tournament made by its first hand, dates widened by later hands, players added once,
// tournaments read back from the database, and tournament summaries merged into them or
// overwriting them.

#include <string>
#include <utility>
#include <vector>

#include "HandHistory/Writer/ImportWriterFixture.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"

namespace
{
using hand_info = HandHistoryDatabase::hand_info;
using tourney_summary_info = HandHistoryDatabase::tourney_summary_info;
using DatabaseVariables = HandHistoryDatabaseImport::DatabaseVariables;

// Site of the hands and summaries built below unless a test names another one; the stored rows
// show it as id_site.
constexpr int kSite = 100;
// The end of the warning posted when a summary without times has no tournament to join. It is
// added to the posted text alone: the error handed back to the caller ends at "time.".
const char* const kHint = " This site may require hand import prior to summary import.\n";

// A registered site whose summaries keep the speed and bounty words of a stored table type.
class RetainingSite : public SiteInterface
{
public:
    int getSiteID() override { return 763; } // site ids are smallint in the database
    wxString getSiteAbbr() override { return "RTN"; }
    wxString getSiteName() override { return "Retaining"; }
    // The empty pointers are enough here because this site parses nothing: the tests use its id
    // and its retained words.
    SmartPointer<HandHistory> getHandHistory() override { return SmartPointer<HandHistory>(); }
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override { return SmartPointer<HandHistoryFeeder>(); }
    bool autoStartSuggestion() override { return false; }
    wxWindow* getConfiguration(wxWindow*) override { return nullptr; }
    // With these words a stored Turbo or BOUNTY outlives a summary that lacks it. The cases at the
    // end of the document run through both.
    wxString tableTypeRetainFlags() override { return "SPEED|BOUNTY"; }
};

// Registers the site on the first call and returns its id. The function static makes later calls
// skip the registration, so the manager gets one instance however many tests ask for it.
int retainingSite()
{
    static const int id = [] {
        auto* site = new RetainingSite();
        SiteInterfaceManager::sm_inst.addInterface(site);
        return site->getSiteID();
    }();
    return id;
}

// A time in March 2024, on the first unless a day is given. The casts match the narrow unsigned
// type that wxDateTime takes for day, hour and minute.
wxDateTime at(int hour, int minute, int day = 1)
{
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), wxDateTime::Mar, 2024,
                      static_cast<wxDateTime::wxDateTime_t>(hour), static_cast<wxDateTime::wxDateTime_t>(minute), 0);
}

// Runs tournament imports with the outside world replaced by hooks: rates, table types, betting
// structures and new buy-ins are answered from fixed values, and what the writer reports is
// collected in the vectors below. Tests then compare the stored rows as text, with commas between
// columns, a bar between rows and "-" for NULL.
class PgImportTourneysTest : public ImportWriterFixture
{
protected:
    void SetUp() override
    {
        ImportWriterFixture::SetUp();
        // Without a usable base fixture there is nothing to test against, so no hook is installed.
        if (IsSkipped() || HasFatalFailure())
            return;
        DatabaseVariables::TourneyHooks hooks;
        // These numbers are what the tests expect in id_tourney_type: a hand with "10/20 NL" is
        // stored as 1, "10/20 PL" as 2 and plain "10/20" as 3.
        hooks.tourneyType = [](const wxString& description) {
            return description == "No Limit" ? 1 : description == "Pot Limit" ? 2 : description == "Limit" ? 3 : 0;
        };
        hooks.newBuyin = [this](double amount, const wxString& symbol) {
            m_buyins.push_back(wxString::Format("%.2f %s", amount, symbol));
        };
        // USD is the one currency with a rate at hand, so a tournament in EUR has to go through
        // the download hook before getRate gives its 1.1.
        hooks.hasRate = [](const wxDateTime&, const wxString& currency) { return currency == "USD"; };
        hooks.getRate = [](const wxDateTime&, const wxString& currency) { return currency == "EUR" ? 1.1 : 1.0; };
        hooks.downloadHistoricalRates = [this](const wxDateTime&, const wxString& currency) {
            m_downloads.push_back(utf8(currency));
        };
        // Table types: 7 "9-max Turbo", 8 "9-max", 10 "9-max BOUNTY", 11 "9-max PROGBOUNT", and
        // 9 "9-max PROGBOUNT" is what a summary with both words keeps.
        hooks.tableTypeDesc = [](int id) -> wxString {
            // Ids without a description here, such as 9 and 20, give an empty string.
            switch (id)
            {
            case 7:
                return "9-max Turbo";
            case 8:
                return "9-max";
            case 10:
                return "9-max BOUNTY";
            case 11:
                return "9-max PROGBOUNT";
            default:
                return wxString();
            }
        };
        // Takes a description apart into the pieces that are compared and combined when a type is
        // overwritten: "9-max Turbo" gives speed Turbo and no flags, "9-max BOUNTY" gives Normal
        // and BOUNTY.
        hooks.tableTypeInfo = [](const wxString& description, int& tables, int& seats, wxString& speed,
                                 wxString& flags) {
            tables = 1;
            seats = 9;
            speed = description.Contains("Turbo") ? "Turbo" : "Normal";
            flags = description.Contains("PROGBOUNT") ? "PROGBOUNT" : description.Contains("BOUNTY") ? "BOUNTY" : "";
        };
        // Finds a stored description for a speed and flags. Turbo without flags is the one
        // combination known here; for the others the list is empty and the writer has to build a
        // description itself.
        hooks.tableTypeMatches = [](int, int, const wxString& speed, const wxString& flags) {
            Array<wxString> out;
            if (speed == "Turbo" && flags.IsEmpty())
                out.add("9-max Turbo");
            return out;
        };
        // The reverse of tableTypeDesc for two descriptions, with -1 for one that is not known.
        hooks.tableType = [](const SmartPointer<Connection>&, const wxString& description) {
            return description == "9-max Turbo" ? 7 : description == "9-max PROGBOUNT" ? 9 : -1;
        };
        // Stands in for creating a table type: it notes the description and hands out 20, an id no
        // other hook uses, so a stored 20 shows that the type was created.
        hooks.addTableType = [this](const wxString& description, int, int, const wxString&, const wxString&) {
            m_addedTypes.push_back(utf8(description));
            return 20;
        };
        // The call returns the hooks that were active before, which TearDown puts back.
        m_previousHooks = DatabaseVariables::setTourneyHooks(hooks);

        installStatusHooks();
    }
    void TearDown() override
    {
        // The base tears down while the hooks are still in place. They must be taken out
        // afterwards, because several of them capture this fixture and would point at a destroyed
        // object in the next test.
        ImportWriterFixture::TearDown();
        DatabaseVariables::setTourneyHooks(m_previousHooks);
        HandHistoryDatabaseImport::setStatusHooks(m_previousStatus);
    }

    void installStatusHooks()
    {
        HandHistoryDatabaseImport::StatusHooks status;
        // The type is kept with the text so that a test can look at information and warnings
        // separately.
        status.post = [this](int type, const wxString& text) { m_status.emplace_back(type, utf8(text)); };
        m_previousStatus = HandHistoryDatabaseImport::setStatusHooks(status);
    }

    // Builds a tournament hand from player names: the first one is the hero, and seats count up
    // from 1 in the order given. The defaults describe a No Limit tournament with a buy-in of 10
    // and a fee of 1.
    static hand_info tourneyHand(const wxString& number, const wxDateTime& when, std::vector<wxString> names,
                                 const wxString& buyin = "$10+$1", const wxString& limit = "10/20 NL",
                                 int site = kSite)
    {
        hand_info h;
        h.tourney_number = number;
        h.tourney_buyin_text = buyin;
        h.site_id = site;
        h.game = "Holdem";
        h.table_type = "Tournament";
        h.limit = limit;
        h.start_time = when;
        for (size_t i = 0; i < names.size(); ++i)
        {
            HandHistoryDatabase::player_info player;
            player.name = names[i];
            player.seat = static_cast<int>(i) + 1;
            player.is_hero = i == 0;
            h.players.add(player);
        }
        return h;
    }

    // Stores the hand's tournament; the id it got (-2 when the call failed).
    int store(DatabaseVariables* writer, const hand_info& h)
    {
        int id = 0;
        wxString error;
        // The empty summary means that the tournament is built from the hand alone. The flush that
        // follows lets a test read the rows as soon as store returns.
        const bool ok = writer->processTourney(h.tourney_number, &id, h, error, tourney_summary_info());
        writer->flushExecute();
        EXPECT_TRUE(ok) << utf8(error);
        // -2 differs from the -1 that processTourney itself leaves in the id when it fails, and
        // from a real id, so a comparison with an expected id cannot pass by accident.
        return ok ? id : -2;
    }

    // A forced entry gets a result row even for a player no hand has shown. An entry that is not
    // forced is skipped for such a player.
    static HandHistoryDatabase::place_entry place(const wxString& name, int finish, double won, bool forced = false)
    {
        HandHistoryDatabase::place_entry entry;
        entry.player = name;
        entry.place = finish;
        entry.winnings = won;
        entry.extra_flag = forced;
        return entry;
    }

    // Leaves times, amounts, currency and table type at their defaults, which the writer takes as
    // not given, so a test sets just the values it is about.
    static tourney_summary_info summaryOf(const wxString& number, std::vector<HandHistoryDatabase::place_entry> places,
                                          int site = kSite)
    {
        tourney_summary_info s;
        s.site_id = site;
        s.tourney_number = number;
        s.game = "Holdem";
        // Marks an ordinary summary, not one rebuilt from audit data; a failure of the latter
        // posts no warning.
        s.tny_flag_b = false;
        for (const auto& entry : places)
            s.places.add(entry);
        return s;
    }

    // Merges a summary without a hand and returns the writer's result: 2 when something was
    // stored, 4 when the tournament was refused, 6 when the database already held everything the
    // summary gives.
    int merge(DatabaseVariables* writer, const tourney_summary_info& s, const wxString& text = wxString(),
              wxString* errorOut = nullptr)
    {
        wxString error;
        const int result = writer->processTourneySummary(s, hand_info(), true, text, error);
        if (errorOut)
            *errorOut = error;
        return result;
    }

    // Tournament ids count up from 1 in a freshly loaded database, so the default is the first
    // tournament a test stores.
    std::string summaryRow(const std::string& columns, int id = 1)
    {
        return rows("SELECT " + columns + " FROM tourney_summary WHERE id_tourney = " + std::to_string(id));
    }
    std::string results(int id = 1)
    {
        // Sorting by name keeps the expected text independent of the order in which players got
        // their ids.
        return rows("SELECT p.player_name, r.val_finish, r.amt_won, r.cnt_rebuy, r.cnt_addon, r.val_bounty, "
                    "r.flg_sat_seat FROM tourney_results r JOIN player p ON p.id_player = r.id_player WHERE "
                    "r.id_tourney = " +
                    std::to_string(id) + " ORDER BY p.player_name");
    }
    std::vector<std::string> statusOfType(int type) const
    {
        std::vector<std::string> out;
        for (const auto& item : m_status)
        {
            if (item.first == type)
                out.push_back(item.second);
        }
        return out;
    }

    std::vector<wxString> m_buyins;
    std::vector<std::string> m_downloads;
    std::vector<std::string> m_addedTypes;
    std::vector<std::pair<int, std::string>> m_status;
    DatabaseVariables::TourneyHooks m_previousHooks;
    HandHistoryDatabaseImport::StatusHooks m_previousStatus;
};

// Needs no database, as the parser is a static function of the hand's text. One part is the
// buy-in, two are buy-in and fee, and with three the last is the fee: "$5+$5+$1" gives 5, 1 and a
// bounty of 5.
TEST(ImportTourneyBuyinTest, BuyinTextsSplitIntoBuyinFeeAndBounty)
{
    struct Case
    {
        const char* text;
        double buyin, fee, bounty;
    };
    const Case cases[] = {
        {"$10+$1", 10, 1, 0}, {"$5+$5+$1", 5, 1, 5}, {"$0", 0, 0, 0}, {"$3.30", 3.3, 0, 0}, {"", 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        hand_info h;
        h.tourney_buyin_text = c.text;
        // Starting at -1 shows that the parser sets all three values even when the text is empty
        // or has no fee: a value left alone would differ from the expected 0.
        double buyin = -1, fee = -1, bounty = -1;
        DatabaseVariables::parseTourneyBuyin(h, buyin, fee, bounty);
        EXPECT_NEAR(buyin, c.buyin, 1e-6) << c.text;
        EXPECT_NEAR(fee, c.fee, 1e-6) << c.text;
        EXPECT_NEAR(bounty, c.bounty, 1e-6) << c.text;
    }
}

TEST_F(PgImportTourneysTest, FirstHandCreatesTheTournamentWithItsPlayers)
{
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    const int id = store(writer, tourneyHand("5001", at(18, 30), {"Alice", "Bob", "Carol"}, "$5+$5+$1"));
    EXPECT_EQ(id, 1);

    // One hand gives the tournament its start, end and end of the rebuy period at the same moment,
    // and three seated players give the count of 3. The table type stays 0 and the summary empty
    // until a summary arrives. The hand count is 0 because storing the tournament does not count
    // its hand.
    EXPECT_EQ(summaryRow("id_gametype, id_site, id_table_type, id_tourney_type, tourney_no, date_start, date_end, "
                         "date_rebuy_period_over, amt_buyin, amt_fee, amt_bounty, amt_bounty_val, cnt_players, "
                         "currency, val_curr_conv, summary, cnt_hands"),
              "1,100,0,1,5001,2024-03-01 18:30:00,2024-03-01 18:30:00,2024-03-01 18:30:00,5.00,1.00,5.00,5.00,3,"
              "USD,1.0000,,0");
    // A result row starts with the hand's time at both ends and a finish of 0, which later merges
    // treat as not known yet. The adjusted winnings are NULL.
    EXPECT_EQ(rows("SELECT p.player_name, r.id_gametype, r.id_site, r.id_player = r.id_player_real, r.date_start, "
                   "r.date_end, r.val_finish, r.amt_won_adj FROM tourney_results r JOIN player p ON p.id_player = "
                   "r.id_player ORDER BY p.player_name"),
              "Alice,1,100,t,2024-03-01 18:30:00,2024-03-01 18:30:00,0,-|"
              "Bob,1,100,t,2024-03-01 18:30:00,2024-03-01 18:30:00,0,-|"
              "Carol,1,100,t,2024-03-01 18:30:00,2024-03-01 18:30:00,0,-");
    // The new buy-in is reported without fee and bounty.
    EXPECT_EQ(m_buyins, (std::vector<wxString>{"5.00 $"}));

    // A freeroll's buy-in has no "+": the amounts stay 0; a tournament in another currency
    // gets that currency, with its rate downloaded first.
    EXPECT_EQ(store(writer, tourneyHand("5002", at(19, 0), {"Alice"}, "$0")), 2);
    EXPECT_EQ(summaryRow("amt_buyin, amt_fee, amt_bounty, currency", 2), "0.00,0.00,0.00,USD");
    EXPECT_EQ(store(writer, tourneyHand("5003", at(19, 0), {"Alice"}, "EUR 10+EUR 1")), 3);
    EXPECT_EQ(summaryRow("amt_buyin, amt_fee, currency, val_curr_conv", 3), "10.00,1.00,EUR,1.1000");
    EXPECT_EQ(m_downloads, (std::vector<std::string>{"EUR"}));
    EXPECT_EQ(statusOfType(HandHistoryDatabaseImport::MSG_INFO),
              (std::vector<std::string>{"Downloading exchange rate information ..."}));
}

// The prize pool serves as a probe: 99 is written behind the writer's back, and it survives
// exactly when the writer sends no UPDATE for the tournament.
TEST_F(PgImportTourneysTest, LaterHandsWidenTheDatesAndRewriteTheRowOnlyWhenSomethingChanged)
{
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    ASSERT_EQ(store(writer, tourneyHand("77", at(12, 0), {"Alice", "Bob"})), 1);
    // A column hands never change: it is reset to the cached 0 whenever the row is rewritten.
    const auto mark = [this] { exec("UPDATE tourney_summary SET amt_prize_pool = 99"); };

    mark();
    store(writer, tourneyHand("77", at(11, 0), {"Alice", "Bob"}));
    // The cached range was 12:00 to 12:00. The hand of 11:00 moves the start and leaves the end,
    // and the rewrite puts the prize pool back to 0.
    EXPECT_EQ(summaryRow("date_start, date_end, amt_prize_pool"), "2024-03-01 11:00:00,2024-03-01 12:00:00,0.00");
    mark();
    store(writer, tourneyHand("77", at(13, 0), {"bob", "Alice"}));
    EXPECT_EQ(summaryRow("date_start, date_end, amt_prize_pool"), "2024-03-01 11:00:00,2024-03-01 13:00:00,0.00");
    mark();
    store(writer, tourneyHand("77", at(12, 30), {"ALICE", "Bob"}));
    // 12:30 lies between 11:00 and 13:00 and both players are known in spite of "ALICE", so there
    // is nothing to write and the 99 stays.
    EXPECT_EQ(summaryRow("date_start, date_end, amt_prize_pool, cnt_players"),
              "2024-03-01 11:00:00,2024-03-01 13:00:00,99.00,2");

    // Each player has one row, whatever the letter case, with his first and last hand.
    store(writer, tourneyHand("77", at(12, 45), {"Carol", "Alice"}));
    EXPECT_EQ(rows("SELECT p.player_name, r.date_start, r.date_end FROM tourney_results r JOIN player p ON "
                   "p.id_player = r.id_player ORDER BY p.player_name"),
              "Alice,2024-03-01 11:00:00,2024-03-01 13:00:00|Bob,2024-03-01 11:00:00,2024-03-01 13:00:00|"
              "Carol,2024-03-01 12:45:00,2024-03-01 12:45:00");
    // 12:45 is inside the stored dates, but Carol raises the count from 2 to 3. That alone causes
    // a rewrite, which clears the 99 left by the last mark.
    EXPECT_EQ(summaryRow("cnt_players, amt_prize_pool"), "3,0.00");
}

TEST_F(PgImportTourneysTest, AHandMovesOnlyTheEndsOfAPlayersRowThatItWidensAndKeepsAnUnknownOne)
{
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    store(writer, tourneyHand("78", at(12, 0), {"Alice", "Bob"}));
    // Makes Bob's first hand unknown while his end stays at 12:00.
    exec("UPDATE tourney_results SET date_start = NULL WHERE id_player = (SELECT id_player FROM player WHERE "
         "player_name = 'Bob')");
    // PostgreSQL gives each new version of a row the id of the transaction that wrote it, so equal
    // xmin values mean that no UPDATE touched the rows, even one with the same values.
    const std::string versions = rows("SELECT xmin FROM tourney_results ORDER BY id_player");
    // Inside the rows' times: nothing is written.
    store(writer, tourneyHand("78", at(12, 0), {"Alice", "Bob"}));
    EXPECT_EQ(rows("SELECT xmin FROM tourney_results ORDER BY id_player"), versions);
    store(writer, tourneyHand("78", at(13, 0), {"Alice", "Bob"}));
    store(writer, tourneyHand("78", at(11, 0), {"Alice", "Bob"}));
    // The hand of 13:00 moves both ends and the one of 11:00 moves Alice's start. Bob's NULL start
    // is not filled with 11:00: an unknown start may be earlier than the hand at hand.
    EXPECT_EQ(rows("SELECT p.player_name, r.date_start, r.date_end FROM tourney_results r JOIN player p ON "
                   "p.id_player = r.id_player ORDER BY p.player_name"),
              "Alice,2024-03-01 11:00:00,2024-03-01 13:00:00|Bob,-,2024-03-01 13:00:00");
}

TEST_F(PgImportTourneysTest, APlayerListedTwiceInASummaryMeetsWhatItsFirstEntryStored)
{
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    store(writer, tourneyHand("302", at(12, 0), {"Alice", "Bob"}));
    // Bob's second entry merges with what his first one wrote: the better place, the
    // winnings already known. The forced stranger's second entry finds the row the first
    // one made.
    tourney_summary_info s = summaryOf("302", {place("Bob", 3, 10), place("Alice", 2, 20), place("Bob", 1, 50),
                                              place("Rebuyer", 5, 0, true), place("Rebuyer", 4, 7, true)});
    EXPECT_EQ(merge(writer, s), 2);
    // Bob goes from 3 to 1 because the lower place wins, but his 10 stays since winnings that are
    // not 0 count as known. The Rebuyer goes from 5 to 4 and takes the 7, because his stored
    // winnings were still 0.
    EXPECT_EQ(results(), "Alice,2,20.00,0,0,0.00000000,f|Bob,1,10.00,0,0,0.00000000,f|"
                         "Rebuyer,4,7.00,0,0,0.00000000,f");
    // The same summary again ends where the first left the rows.
    merge(writer, s);
    EXPECT_EQ(results(), "Alice,2,20.00,0,0,0.00000000,f|Bob,1,10.00,0,0,0.00000000,f|"
                         "Rebuyer,4,7.00,0,0,0.00000000,f");
}

TEST_F(PgImportTourneysTest, BettingStructureComesFromTheLimitText)
{
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    // The limits of one case are hands of the same tournament, stored in order. Pot Limit replaces
    // an earlier No Limit, while a text without NL or PL does not replace Pot Limit.
    const struct
    {
        const char* number;
        std::vector<const char*> limits;
        const char* type;
    } cases[] = {
        {"L", {"10/20"}, "3"},          // neither NL nor PL: Limit
        {"P", {"10/20 PL", "10/20"}, "2"}, // a later plain text keeps Pot Limit
        {"N", {"10/20 NL", "10/20 PL"}, "2"},
    };
    // Counts along with the ids the database gives, one new tournament per case.
    int id = 0;
    for (const auto& c : cases)
    {
        ++id;
        for (const char* limit : c.limits)
            store(writer, tourneyHand(c.number, at(10, 0), {"Alice"}, "$1+$0.10", limit));
        EXPECT_EQ(summaryRow("id_tourney_type", id), c.type) << c.number;
    }
}

TEST_F(PgImportTourneysTest, TournamentsAreKeptApartBySiteAndReadBackFromTheDatabase)
{
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    // A number with a quote and a backslash is stored and found again as it is.
    const wxString number = "9'1\\2";
    EXPECT_EQ(store(writer, tourneyHand(number, at(10, 0), {"Alice", "Bob"})), 1);
    EXPECT_EQ(store(writer, tourneyHand(number, at(10, 0), {"Alice"}, "$10+$1", "10/20 NL", 200)), 2);
    EXPECT_EQ(rows("SELECT id_tourney, id_site, tourney_no FROM tourney_summary ORDER BY id_tourney"),
              "1,100,9'1\\2|2,200,9'1\\2");

    // A new writer reads the tournament back: its stored player count stays while hands
    // add players, and known players get no second row.
    releaseHeld(writer);
    // The change is made between the two writers, when no cache holds the old count. A writer
    // still holding the tournament would go on with its own number.
    exec("UPDATE tourney_summary SET cnt_players = 50 WHERE id_tourney = 1");
    writer = acquire();
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(store(writer, tourneyHand(number, at(11, 0), {"alice", "Bob", "Dave"})), 1);
    // Three players are known by now, yet 50 stays: the count read back may include players who
    // were never seen in a hand. The end moves to the later hand as usual.
    EXPECT_EQ(summaryRow("cnt_players, date_start, date_end, amt_buyin"),
              "50,2024-03-01 10:00:00,2024-03-01 11:00:00,10.00");
    EXPECT_EQ(rows("SELECT p.player_name FROM tourney_results r JOIN player p ON p.id_player = r.id_player WHERE "
                   "r.id_tourney = 1 ORDER BY 1"),
              "Alice|Bob|Dave");
    // Two rows show that the new writer found the old tournament and did not add a third.
    EXPECT_EQ(count("tourney_summary"), 2);
}

TEST_F(PgImportTourneysTest, HandWithoutTimeCannotCreateItsTournament)
{
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    // A default wxDateTime is invalid, so the hand has neither a start nor an end to give.
    hand_info h = tourneyHand("88", wxDateTime(), {"Alice"});
    int id = 0;
    wxString error;
    EXPECT_FALSE(writer->processTourney("88", &id, h, error, tourney_summary_info()));
    // The id is overwritten with -1, so a caller does not go on with the 0 it passed in.
    EXPECT_EQ(id, -1);
    EXPECT_EQ(utf8(error), "Tournament has an invalid start or end time.");
    EXPECT_TRUE(loggedHas("DatabaseVariables", "processTourney: Tournament has an invalid start or end time."));
    writer->flushExecute();
    // The check comes before anything is stored: even after a flush there is neither a tournament
    // nor a result for Alice.
    EXPECT_EQ(count("tourney_summary"), 0);
    EXPECT_EQ(count("tourney_results"), 0);
}

TEST_F(PgImportTourneysTest, SummaryMergesIntoTheTournamentOfItsHands)
{
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    store(writer, tourneyHand("300", at(12, 0), {"Alice", "Bob", "Carol"}));
    store(writer, tourneyHand("300", at(13, 0), {"Alice", "Bob"}));

    tourney_summary_info s = summaryOf("300", {place("Bob", 1, 50), place("alice", 3, 10), place("Carol", 2, 25),
                                              place("Stranger", 4, 0), place("Rebuyer", 5, 0, true)});
    s.buyin = 20;
    s.fee = 2;
    s.rebuy_amount = 5;
    s.player_count = 9;
    s.table_type_id = 7;
    s.game_type_id = 2;
    s.currency = "EUR";
    s.prize_pool = 180;
    s.start_time = at(11, 55);
    s.end_time = at(14, 0);
    // The indexes follow the order of the list above: 0 is Bob, 1 is alice, who is matched to the
    // stored Alice in spite of the small letter.
    s.places[0].bounty_won = 1.5;
    s.places[1].rebuy_count = 2;
    s.places[1].place_flag = true;
    EXPECT_EQ(merge(writer, s), 2);
    // Blank values are filled, known ones (buy-in, fee, betting structure, currency) kept.
    EXPECT_EQ(summaryRow("amt_buyin, amt_fee, amt_rebuy, cnt_players, id_table_type, id_tourney_type, currency, "
                         "amt_prize_pool, date_start, date_end"),
              "10.00,1.00,5.00,9,7,1,USD,180.00,2024-03-01 11:55:00,2024-03-01 14:00:00");
    // The stranger was never seen and is not forced: no row; the forced one gets his.
    EXPECT_EQ(results(), "Alice,3,10.00,2,0,0.00000000,t|Bob,1,50.00,0,0,1.50000000,f|"
                         "Carol,2,25.00,0,0,0.00000000,f|Rebuyer,5,0.00,0,0,0.00000000,f");

    // A second summary: a worse place and a different table type change nothing stored, a
    // better place wins, and the count it gives is taken.
    tourney_summary_info again = summaryOf("300", {place("Alice", 5, 0), place("Carol", 1, 60), place("Dave", 6, 0)});
    again.table_type_id = 8;
    again.player_count = 10;
    EXPECT_EQ(merge(writer, again), 2);
    EXPECT_EQ(summaryRow("id_table_type, cnt_players"), "7,10");
    // Carol moves from 2 to 1 but keeps her 25, as place and winnings are merged separately.
    // Alice's 5 is worse than her 3, and Dave has no hand and is not forced, so he gets no row.
    EXPECT_EQ(results(), "Alice,3,10.00,2,0,0.00000000,t|Bob,1,50.00,0,0,1.50000000,f|"
                         "Carol,1,25.00,0,0,0.00000000,f|Rebuyer,5,0.00,0,0,0.00000000,f");
    // Still just the buy-in of the first hand: neither merge reported one.
    EXPECT_EQ(m_buyins, (std::vector<wxString>{"10.00 $"}));
}

TEST_F(PgImportTourneysTest, SameSummaryTwiceSendsNoSecondTournamentUpdate)
{
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    // The buy-in of "$0" leaves the amounts at 0, so the first summary can fill in 3.00 and 0.30.
    store(writer, tourneyHand("301", at(12, 0), {"Alice", "Bob"}, "$0"));
    tourney_summary_info s = summaryOf("301", {place("Alice", 1, 30), place("Bob", 2, 10)});
    s.buyin = 3;
    s.fee = 0.3;
    s.player_count = 2;
    EXPECT_EQ(merge(writer, s), 2);
    const std::string first = results();
    EXPECT_EQ(first, "Alice,1,30.00,0,0,0.00000000,f|Bob,2,10.00,0,0,0.00000000,f");

    // The writer rewrites the starting stack from its cache: a changed value survives only
    // when no UPDATE is sent. The results are stored as the summary gives them, so their rows
    // are not written again either (a written row gets a new xmin), and the summary counts
    // as one stored already.
    exec("UPDATE tourney_summary SET amt_starting_stack = 777");
    const std::string versions = rows("SELECT xmin FROM tourney_results WHERE id_tourney = 1 ORDER BY id_player");
    EXPECT_EQ(merge(writer, s), 6);
    EXPECT_EQ(summaryRow("amt_buyin, amt_fee, amt_starting_stack"), "3.00,0.30,777");
    EXPECT_EQ(results(), first);
    EXPECT_EQ(rows("SELECT xmin FROM tourney_results WHERE id_tourney = 1 ORDER BY id_player"), versions);

    // A summary that brings one value not stored yet is merged: that row alone is written.
    tourney_summary_info more = s;
    // Bob's rebuys go from 0 to 2, the one difference from what is stored. The result is therefore
    // 2 again and not 6.
    more.places[1].rebuy_count = 2;
    const std::string alice = rows("SELECT r.xmin FROM tourney_results r JOIN player p USING (id_player) WHERE "
                                   "r.id_tourney = 1 AND p.player_name = 'Alice'");
    EXPECT_EQ(merge(writer, more), 2);
    EXPECT_EQ(results(), "Alice,1,30.00,0,0,0.00000000,f|Bob,2,10.00,2,0,0.00000000,f");
    EXPECT_EQ(rows("SELECT r.xmin FROM tourney_results r JOIN player p USING (id_player) WHERE r.id_tourney = 1 "
                   "AND p.player_name = 'Alice'"),
              alice);
}

TEST_F(PgImportTourneysTest, OverwriteModeReplacesWhatTheSummaryGives)
{
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    // The mode belongs to the writer and has to be set before the summary is merged; hands are
    // stored as usual.
    writer->overwriteTournamentSummary = true;
    store(writer, tourneyHand("302", at(12, 0), {"Alice", "Bob"}, "$5+$5+$1"));
    tourney_summary_info s = summaryOf("302", {place("Alice", 2, 5), place("Bob", 1, 20)});
    s.buyin = 20;
    s.fee = 2;
    s.bounty = 3;
    s.rebuy_amount = 4;
    s.addon_amount = 6;
    s.table_type_id = 8;
    s.game_type_id = 2;
    s.currency = "EUR";
    EXPECT_EQ(merge(writer, s), 2);
    // Every value given replaces the one from the hand, including the betting structure, which
    // merging would keep. The rate follows the currency: EUR brings 1.1000 in place of the 1.0000
    // stored for USD.
    EXPECT_EQ(summaryRow("amt_buyin, amt_fee, amt_bounty, amt_bounty_val, amt_rebuy, amt_addon, id_table_type, "
                         "id_tourney_type, currency, val_curr_conv"),
              "20.00,2.00,3.00,3.00,4.00,6.00,8,2,EUR,1.1000");
    EXPECT_EQ(results(), "Alice,2,5.00,0,0,0.00000000,f|Bob,1,20.00,0,0,0.00000000,f");

    // A fee of -1 is "not given": the stored fee stays. Results are replaced, a place of 0
    // keeps the stored one.
    tourney_summary_info later = summaryOf("302", {place("Alice", 0, 7)});
    later.buyin = 30;
    later.fee = -1;
    EXPECT_EQ(merge(writer, later), 2);
    EXPECT_EQ(summaryRow("amt_buyin, amt_fee"), "30.00,2.00");
    // Overwriting works entry by entry: Alice's winnings go from 5 to 7 and her place stays 2,
    // while Bob, who is not in the later summary, keeps his row.
    EXPECT_EQ(results(), "Alice,2,7.00,0,0,0.00000000,f|Bob,1,20.00,0,0,0.00000000,f");
}

TEST_F(PgImportTourneysTest, SummaryWithoutTimesNeedsItsHandsFirst)
{
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    wxString error;
    // Alice is forced, which would give her a result row, but the tournament has no times and is
    // refused before its players are looked at.
    EXPECT_EQ(merge(writer, summaryOf("400", {place("Alice", 1, 10, true)}), wxString(), &error), 4);
    EXPECT_EQ(utf8(error), "Tournament has an invalid start or end time.");
    EXPECT_EQ(statusOfType(HandHistoryDatabaseImport::MSG_WARNING),
              (std::vector<std::string>{std::string("Tournament has an invalid start or end time.") + kHint}));
    EXPECT_TRUE(loggedHas("DatabaseVariables", "processTourneySummary: Tournament has an invalid start or end time."));

    // A summary rebuilt from audit data fails without the hint.
    tourney_summary_info audit = summaryOf("401", {place("Alice", 1, 10, true)});
    audit.tny_flag_b = true;
    EXPECT_EQ(merge(writer, audit), 4);
    // Still the one warning from the summary before: the audit summary returns 4 without posting
    // another.
    EXPECT_EQ(statusOfType(HandHistoryDatabaseImport::MSG_WARNING).size(), 1u);
    EXPECT_EQ(count("tourney_summary"), 0);
    EXPECT_EQ(count("tourney_results"), 0);

    // With both times it creates the tournament itself.
    tourney_summary_info timed = summaryOf("402", {place("Alice", 1, 10, true), place("Nobody", 2, 0)});
    timed.start_time = at(9, 0);
    timed.end_time = at(10, 0);
    EXPECT_EQ(merge(writer, timed), 2);
    // No player count was given, so the 2 is the number of places listed. It includes Nobody, who
    // gets no result row.
    EXPECT_EQ(summaryRow("tourney_no, date_start, date_end, cnt_players"),
              "402,2024-03-01 09:00:00,2024-03-01 10:00:00,2");
    EXPECT_EQ(rows("SELECT p.player_name, r.val_finish, r.date_start, r.date_end FROM tourney_results r JOIN player "
                   "p ON p.id_player = r.id_player"),
              "Alice,1,2024-03-01 09:00:00,2024-03-01 10:00:00");
}

TEST_F(PgImportTourneysTest, SummaryTextIsStoredExactlyAsGiven)
{
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    store(writer, tourneyHand("500", at(12, 0), {"Alice"}, "$0"));
    // The text holds a quote, a percent sign, single and double backslashes, and a backslash
    // followed by n that must not turn into a line break on its way through SQL.
    const std::string text = "Tournament #500 'Sunday' C:\\games\\stars\\n 100% \\\\ end";
    tourney_summary_info s = summaryOf("500", {place("Alice", 1, 10)});
    s.buyin = 1;
    EXPECT_EQ(merge(writer, s, wxString::FromUTF8(text)), 2);
    EXPECT_EQ(summaryRow("summary"), text);
}

// 2501 entries pass the thousand mark twice, hence two messages. Alice comes last, after 2500
// players no hand has shown, so her result also proves that the skipped entries do not end the
// loop.
TEST_F(PgImportTourneysTest, LargeSummaryReportsItsProgress)
{
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    store(writer, tourneyHand("600", at(12, 0), {"Alice"}));
    std::vector<HandHistoryDatabase::place_entry> places;
    for (int i = 0; i < 2500; ++i)
        places.push_back(place(wxString::Format("Unknown%d", i), i + 2, 0));
    places.push_back(place("Alice", 1, 100));
    EXPECT_EQ(merge(writer, summaryOf("600", places)), 2);
    EXPECT_EQ(statusOfType(HandHistoryDatabaseImport::MSG_INFO),
              (std::vector<std::string>{"\t\t\t1000 players processed", "\t\t\t2000 players processed"}));
    EXPECT_EQ(results(), "Alice,1,100.00,0,0,0.00000000,f");
    EXPECT_EQ(summaryRow("cnt_players"), "2501");
}

TEST_F(PgImportTourneysTest, OverwrittenTableTypeKeepsTheRetainedWords)
{
    const int site = retainingSite();
    // Descriptions are looked up in the database's own table.
    DatabaseVariables::TourneyHooks hooks = DatabaseVariables::setTourneyHooks({});
    // The call above returned the hooks in use, which go back in without this one. With it empty
    // the writer looks descriptions up in tourney_table_type; the other hooks keep answering.
    hooks.tableType = nullptr;
    DatabaseVariables::setTourneyHooks(hooks);
    // "9-max BOUNTY" is left out on purpose: the third case needs a description that the table
    // lacks.
    exec("INSERT INTO tourney_table_type VALUES (7, '9-max Turbo', 1, 9, 'Turbo', ''), "
         "(9, '9-max PROGBOUNT', 1, 9, '', 'PROGBOUNT')");
    DatabaseVariables* writer = acquire();
    ASSERT_NE(writer, nullptr);
    writer->overwriteTournamentSummary = true;
    const struct
    {
        const char* number;
        int stored, incoming;
        const char* kept;
        int result; // the second summary's: 6 when the kept type is the stored one
    } cases[] = {
        {"T1", 7, 8, "7", 6},   // a Turbo stays Turbo when the summary names no speed
        {"T2", 10, 11, "9", 2}, // a progressive bounty drops the plain bounty word
        {"T3", 10, 8, "20", 2}, // a description not stored yet is created
    };
    int id = 0;
    for (const auto& c : cases)
    {
        ++id;
        store(writer, tourneyHand(c.number, at(12, 0), {"Alice"}, "$1+$0.10", "10/20 NL", site));
        tourney_summary_info first = summaryOf(c.number, {}, site);
        // The first summary gives the tournament its stored type, which the second one then tries
        // to overwrite. Neither lists places, so the results play no part in the value returned.
        first.table_type_id = c.stored;
        ASSERT_EQ(merge(writer, first), 2);
        tourney_summary_info second = summaryOf(c.number, {}, site);
        second.table_type_id = c.incoming;
        // T1 combines Turbo with the plain 9-max and lands on 7 again, so nothing changes and the
        // result is 6. T2 ends at 9 and not at the incoming 11, as the final description is looked
        // up anew. T3 carries BOUNTY over to 9-max and gets the new id 20.
        EXPECT_EQ(merge(writer, second), c.result) << c.number;
        EXPECT_EQ(summaryRow("id_table_type", id), c.kept) << c.number;
    }
    // Only the third case had to create a type; the other two found theirs in the table.
    EXPECT_EQ(m_addedTypes, (std::vector<std::string>{"9-max BOUNTY"}));
}
} // namespace
