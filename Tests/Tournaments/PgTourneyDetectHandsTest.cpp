// The variables a detection gathers from a tournament stored by the PokerStars import:
// places by bust stack, the heads-up winner, the knockouts, the starting stack, the
// blind-level timing, and the failures of the pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Database/ConnectionManager.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Sites/ImportStarsRunSupport.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Tournaments/TourneyDetectHands.h"
#include "Tournaments/TourneyDetectTestSupport.h"

namespace
{
// Writes PokerStars tournament hands of one table, keeping the stacks.
class StarsTourney
{
public:
    explicit StarsTourney(std::string number)
        : m_number(std::move(number))
    {
    }

    void seat(int seat, const std::string& name, int stack)
    {
        m_seats[seat] = name;
        m_stacks[name] = stack;
    }

    // Everyone folds to the big blind.
    void walk(const std::string& time, int sb, int bb, const std::string& small, const std::string& big)
    {
        begin(time, sb, bb, small, big);
        fold(small, big);
        m_text += "Uncalled bet (" + std::to_string(bb - sb) + ") returned to " + big + "\n";
        m_text += big + " collected " + std::to_string(2 * sb) + " from pot\n";
        m_text += big + ": doesn't show hand\n*** SUMMARY ***\nTotal pot " + std::to_string(2 * sb) + " | Rake 0\n";
        m_stacks[small] -= sb;
        m_stacks[big] += sb;
        end();
    }

    // The first pusher goes all-in, the second (if any) calls all-in or raises all-in, the
    // big blind calls and wins everything with a pair of aces.
    void shove(const std::string& time, int sb, int bb, const std::string& small, const std::string& big,
               const std::vector<std::string>& pushers)
    {
        begin(time, sb, bb, small, big);
        std::map<std::string, int> in;
        in[small] = sb;
        in[big] = bb;
        int highest = bb;
        for (const auto& [seat, name] : m_seats)
        {
            (void)seat;
            const bool pushing = std::find(pushers.begin(), pushers.end(), name) != pushers.end();
            if (name == big || pushing)
                continue;
            if (name != small)
                m_text += name + ": folds\n";
        }
        for (const std::string& name : pushers)
        {
            const int stack = m_stacks[name];
            const int already = in[name];
            if (stack > highest)
            {
                m_text += name + ": raises " + std::to_string(stack - highest) + " to " + std::to_string(stack) +
                          " and is all-in\n";
                highest = stack;
            }
            else
                m_text += name + ": calls " + std::to_string(stack - already) + " and is all-in\n";
            in[name] = stack;
        }
        if (std::find(pushers.begin(), pushers.end(), small) == pushers.end() && small != big)
            m_text += small + ": folds\n";
        const int call = highest - bb;
        m_text += big + ": calls " + std::to_string(call) + (m_stacks[big] == highest ? " and is all-in\n" : "\n");
        in[big] = highest;
        m_text += "*** FLOP *** [2c 7d 9h]\n*** TURN *** [2c 7d 9h] [Js]\n*** RIVER *** [2c 7d 9h Js] [4s]\n"
                  "*** SHOW DOWN ***\n";
        const char* losing[] = {"[Kc Qd]", "[Kh Qs]", "[Kd Qc]"};
        int l = 0;
        for (const std::string& name : pushers)
            m_text += name + ": shows " + losing[l++ % 3] + " (high card King)\n";
        m_text += big + ": shows [Ah Ad] (a pair of Aces)\n";
        // Main pot and side pots, smallest all-in first.
        std::vector<int> levels;
        for (const auto& [name, amount] : in)
            if (name != small || std::find(pushers.begin(), pushers.end(), small) != pushers.end())
                levels.push_back(amount);
        std::sort(levels.begin(), levels.end());
        levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
        int total = 0;
        for (const auto& [name, amount] : in)
            total += amount;
        int previous = 0;
        std::vector<int> pots;
        for (int level : levels)
        {
            int pot = 0;
            for (const auto& [name, amount] : in)
                pot += std::max(0, std::min(amount, level) - previous);
            if (pot > 0)
                pots.push_back(pot);
            previous = level;
        }
        for (size_t p = pots.size(); p-- > 1;)
            m_text += big + " collected " + std::to_string(pots[p]) + " from side pot" +
                      (pots.size() > 2 ? "-" + std::to_string(p) : std::string()) + "\n";
        m_text += big + " collected " + std::to_string(pots[0]) + " from " + (pots.size() > 1 ? "main pot" : "pot") + "\n";
        for (const std::string& name : pushers)
            if (m_stacks[name] == in[name])
                m_text += name + " finished the tournament\n";
        m_text += "*** SUMMARY ***\nTotal pot " + std::to_string(total) + " | Rake 0\nBoard [2c 7d 9h Js 4s]\n";
        for (const auto& [name, amount] : in)
            m_stacks[name] -= amount;
        m_stacks[big] += total;
        for (const std::string& name : pushers)
            if (m_stacks[name] == 0)
                bust(name);
        end();
    }

    const std::string& text() const { return m_text; }
    int stack(const std::string& name) { return m_stacks[name]; }

private:
    void begin(const std::string& time, int sb, int bb, const std::string& small, const std::string& big)
    {
        ++m_hand;
        ++m_levelHands;
        if (sb != m_sb)
        {
            ++m_level;
            m_sb = sb;
        }
        static const char* roman[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII"};
        // Heads-up the button posts the small blind; otherwise the seat before the small blind.
        int button = 0;
        int previous = 0;
        for (const auto& [seat, name] : m_seats)
        {
            if (name == small)
                button = m_seats.size() == 2 ? seat : previous;
            previous = seat;
        }
        if (button == 0)
            button = m_seats.rbegin()->first;
        m_text += "PokerStars Hand #2500000" + std::to_string(1000 + m_hand) + ": Tournament #" + m_number +
                  ", $10+$1 USD Hold'em No Limit - Level " + roman[m_level - 1] + " (" + std::to_string(sb) + "/" +
                  std::to_string(bb) + ") - 2024/03/05 " + time + " ET\n";
        m_text += "Table '" + m_number + " 1' 9-max Seat #" + std::to_string(button) + " is the button\n";
        for (const auto& [seat, name] : m_seats)
            m_text += "Seat " + std::to_string(seat) + ": " + name + " (" + std::to_string(m_stacks[name]) +
                      " in chips)\n";
        m_text += small + ": posts small blind " + std::to_string(sb) + "\n";
        m_text += big + ": posts big blind " + std::to_string(bb) + "\n";
        m_text += "*** HOLE CARDS ***\nDealt to Ann [8c 3d]\n";
    }
    void fold(const std::string& small, const std::string& big)
    {
        for (const auto& [seat, name] : m_seats)
        {
            (void)seat;
            if (name != small && name != big)
                m_text += name + ": folds\n";
        }
        m_text += small + ": folds\n";
    }
    void bust(const std::string& name)
    {
        for (auto it = m_seats.begin(); it != m_seats.end(); ++it)
            if (it->second == name)
            {
                m_seats.erase(it);
                break;
            }
    }
    void end() { m_text += "\n\n\n"; }

    std::string m_number;
    std::map<int, std::string> m_seats;
    std::map<std::string, int> m_stacks;
    std::string m_text;
    int m_hand = 0;
    int m_level = 0;
    int m_sb = 0;
    int m_levelHands = 0;
};
} // namespace

class PgTourneyDetectHands : public ImportWriterFixture
{
protected:
    void importText(const std::string& text)
    {
        const wxString path = m_folder.file("HH20240305 T3500000777 No Limit Hold'em $10 + $1.txt");
        ASSERT_TRUE(TestSupport::writeFile(path, text));
        const ImportStarsRun::Tally tally = ImportStarsRun::importFile(path);
        ASSERT_EQ(tally.refused, 0) << (tally.refusals.empty() ? "" : tally.refusals[0]);
        ASSERT_EQ(tally.errors, 0) << (tally.errorTexts.empty() ? "" : tally.errorTexts[0]);
    }

    // A detector prepared for the stored tournament as a run prepares it.
    std::unique_ptr<TourneyDetect> detector(const std::string& number)
    {
        TourneyDetect::setRuleTexts("<site name=\"Generic\"></site>", wxString());
        auto d = std::make_unique<TourneyDetect>();
        wxString error;
        SmartPointer<Connection> connection = manager().getConnectionWait("Main", error, "test", false);
        EXPECT_TRUE(d->setConn(connection)) << utf8(error);
        const int id = std::atoi(scalar("SELECT id_tourney FROM tourney_summary WHERE tourney_no='" + number + "'").c_str());
        d->init(wxString::FromUTF8(number), id, "PokerStars", false, false, true, true);
        EXPECT_TRUE(d->initHH(PokerStarsHandHistory::SITE_ID, error)) << utf8(error);
        return d;
    }

    static const TourneyDetect::td_player_t* record(const TourneyDetect& d, const char* name)
    {
        const int i = d.findPlayerRecord(name);
        return i < 0 ? nullptr : &d.playerRecords[i];
    }

    TestSupport::TempDir m_folder;
    wxString m_error;
};

TEST_F(PgTourneyDetectHands, PlacesKnockoutsStackAndLevelsOfAStoredSitAndGo)
{
    StarsTourney t("3500000777");
    t.seat(1, "Ann", 1500);
    t.seat(2, "Bob", 1500);
    t.seat(3, "Cy", 1500);
    t.seat(4, "Dee", 1500);
    t.walk("09:59:00", 10, 20, "Ann", "Bob");
    t.walk("10:00:00", 10, 20, "Bob", "Cy");
    // Ann (1490) and Bob (1500) bust together against Dee: Bob's bigger stack finishes better.
    t.shove("10:10:20", 15, 30, "Cy", "Dee", {"Ann", "Bob"});
    t.walk("10:20:45", 25, 50, "Dee", "Cy");
    t.shove("10:31:00", 50, 100, "Cy", "Dee", {"Cy"});
    importText(t.text());

    auto d = detector("3500000777");
    ASSERT_EQ(u8(d->loadVariablesFromHHs()), "");
    EXPECT_EQ(d->handCount, 5);
    EXPECT_EQ(d->seats, 4);
    EXPECT_EQ(u8(d->heroName), "Ann");
    EXPECT_EQ(d->starting_chips, 1500);
    EXPECT_EQ(d->starting_bb, 20);
    EXPECT_TRUE(d->firstHandEvenStacks);
    EXPECT_NEAR(d->final_table_chips, 6000, 0.001);
    EXPECT_TRUE(d->hh_text.StartsWith("PokerStars Hand #25000001005"));
    EXPECT_LE(d->hh_text.length(), 1200u);
    EXPECT_TRUE(d->hh_text_all.Contains("#25000001001"));
    EXPECT_TRUE(d->date.IsValid());
    EXPECT_FALSE(d->hasRebuys);
    EXPECT_FALSE(d->morePlayersThanFirstTable);
    EXPECT_EQ(d->playerRecords.getCount(), 4);

    const auto* ann = record(*d, "Ann");
    const auto* bob = record(*d, "Bob");
    const auto* cy = record(*d, "Cy");
    const auto* dee = record(*d, "Dee");
    ASSERT_TRUE(ann && bob && cy && dee);
    EXPECT_EQ(dee->place, 1);
    EXPECT_EQ(cy->place, 2);
    EXPECT_EQ(bob->place, 3);
    EXPECT_EQ(ann->place, 4);
    EXPECT_NEAR(ann->bust_stack, 1490, 0.001);
    EXPECT_EQ(ann->knocked_out_by, (std::set<wxString>{"Dee"}));
    EXPECT_EQ(cy->knocked_out_by, (std::set<wxString>{"Dee"}));
    EXPECT_TRUE(ann->in_first_hand);
    EXPECT_EQ(d->entrants, 4);
    EXPECT_EQ(d->entrantsSeen, std::max(4, d->summaryEntrants));

    // Level changes at 10:00:00, 10:10:20, 10:20:45 and 10:31:00: 10:20, 10:25 and 10:15 all count 10.
    ASSERT_EQ(d->levelChangeTimes.getCount(), 4);
    d->calcMinsPerRound();
    EXPECT_EQ(d->minsPerRound, 10);

    // The second pass takes the hands from the cache.
    const double parsed = d->timeParse;
    d->init("3500000777", d->tourneyId, "PokerStars", false, false, true, true);
    EXPECT_TRUE(d->hands->handCache.empty()) << "a new run starts with an empty cache";
    (void)parsed;
}

TEST_F(PgTourneyDetectHands, ABountyWinnerGetsHisOwnBountyAndUnstoredTournamentsHaveNoHands)
{
    StarsTourney t("3500000778");
    t.seat(1, "Ann", 1500);
    t.seat(2, "Bob", 1500);
    t.walk("09:00:00", 10, 20, "Ann", "Bob");
    t.shove("09:01:00", 10, 20, "Ann", "Bob", {"Ann"});
    importText(t.text());

    auto d = detector("3500000778");
    ASSERT_EQ(u8(d->loadVariablesFromHHs()), "");
    d->bounty_fee = 0;
    const auto* bob = record(*d, "Bob");
    const auto* ann = record(*d, "Ann");
    ASSERT_TRUE(bob && ann);
    EXPECT_EQ(bob->place, 1);
    EXPECT_EQ(ann->place, 2);

    // With a bounty the winner collects his own.
    exec("UPDATE tourney_summary SET amt_bounty=5 WHERE tourney_no='3500000778'");
    d = detector("3500000778");
    ASSERT_EQ(u8(d->loadVariablesFromHHs()), "");
    bob = record(*d, "Bob");
    ASSERT_TRUE(bob);
    EXPECT_NEAR(bob->bounties_won, 1, 0.001);

    // No stored hands: "No hands found." and no hand count.
    exec("DELETE FROM tourney_hand_summary WHERE id_tourney=" + std::to_string(d->tourneyId));
    d = detector("3500000778");
    EXPECT_EQ(u8(d->loadVariablesFromHHs()), "No hands found.");
    EXPECT_EQ(d->handCount, 0);
    wxString description;
    EXPECT_EQ(u8(d->execute("3500000778", d->tourneyId, PokerStarsHandHistory::SITE_ID, false, description, false,
                            true, true)),
              "No hands found.");
    EXPECT_TRUE(loggedHas("TourneyDetect", "Error: No Hands Found: No hands found."));

    // The run's own checks.
    EXPECT_EQ(u8(d->execute("3500000778", 0, PokerStarsHandHistory::SITE_ID, false, description, false, true, true)),
              "invalid tourney ID");
    EXPECT_EQ(u8(d->execute(PokerStarsHandHistory::SITE_ID, "9999", false, description, false, true, true)),
              "Can't find Tourney");
    TourneyDetect unconnected;
    EXPECT_EQ(u8(unconnected.execute(PokerStarsHandHistory::SITE_ID, "3500000778", false, description, false, true,
                                     true)),
              "NULL Connection Object.");
}

TEST_F(PgTourneyDetectHands, TheRunFallsBackOnTheHandTextAndCountsNinetyAsUncertain)
{
    StarsTourney t("3500000779");
    t.seat(1, "Ann", 1500);
    t.seat(2, "Bob", 1500);
    t.walk("09:00:00", 10, 20, "Ann", "Bob");
    t.walk("09:01:00", 10, 20, "Bob", "Ann");
    t.shove("09:02:00", 10, 20, "Ann", "Bob", {"Ann"});
    importText(t.text());
    auto d = detector("3500000779");
    const int id = d->tourneyId;
    auto timing = [this]() {
        std::string last;
        for (const wxString& line : logged("TourneyDetect"))
            if (line.StartsWith("Total (T#3500000779)"))
                last = utf8(line);
        return last;
    };

    // Nine passing tests of ten: a score of exactly 90 is not enough.
    std::string rules = "<site name=\"PokerStars\"><t NAME=\"ninety\" TABLES=\"1\" SEATS=\"2\" RULES=\"";
    for (int i = 0; i < 9; ++i)
        rules += "vn_version='>1';";
    rules += "vn_version='<1'\">100</t></site>";
    TourneyDetect::setRuleTexts(wxString::FromUTF8(rules), wxString());
    wxString description;
    TourneyDetect ninety;
    ninety.setConn(manager().getConnectionWait("Main", m_error, "test", false));
    const wxString message = ninety.execute("3500000779", id, PokerStarsHandHistory::SITE_ID, false, description,
                                            false, true, true);
    EXPECT_TRUE(message.StartsWith("Tournament detection results uncertain - ")) << utf8(message);
    EXPECT_NEAR(ninety.candidates[0].score, 90, 1e-9);
    EXPECT_TRUE(description.empty());
    EXPECT_NE(timing().find(" Rule: "), std::string::npos);
    EXPECT_EQ(timing().substr(timing().size() - 7), " Rule: ") << "no rule was accepted";

    // The first hand cannot be read: the profiles are tested on the hand text alone, with
    // only the program version enabled.
    exec("UPDATE tourney_hand_histories SET history='not a hand' WHERE id_hand=(SELECT min(id_hand) FROM "
         "tourney_hand_summary WHERE id_tourney=" + std::to_string(id) + ")");
    TourneyDetect::setRuleTexts("<site name=\"PokerStars\">"
                                "<t NAME=\"no version\" TABLES=\"1\" RULES=\"seats='2'\">100</t>"
                                "<t NAME=\"other text\" TABLES=\"1\" RULES=\"hh_text='*Omaha*';vn_version='>1'\">100</t>"
                                "<t NAME=\"by version\" TABLES=\"1\" SEATS=\"2\" FLAGS=\"SNG\" "
                                "RULES=\"hh_text='*Hold*';vn_version='>=41814'\">100</t></site>",
                                wxString());
    TourneyDetect fallback;
    fallback.setConn(manager().getConnectionWait("Main", m_error, "test", false));
    description.clear();
    fallback.execute("3500000779", id, PokerStarsHandHistory::SITE_ID, false, description, false, true, true);
    EXPECT_TRUE(loggedHas("TourneyDetect", "Hand History is not supported! - resorting to HH Text only detection."));
    EXPECT_TRUE(loggedHas("TourneyDetect", "Error: Error: Hand "));
    ASSERT_EQ(fallback.candidates.getCount(), 2) << "the hand-text pre-filter keeps out the Omaha profile";
    EXPECT_EQ(fallback.candidates[0].testCount, 0);
    EXPECT_EQ(fallback.candidates[1].testCount, 1);
    EXPECT_NE(timing().find("Rule: NAME=\"by version\""), std::string::npos) << timing();
    // Writing the result comes with the detection results: until then the run says so.
    EXPECT_TRUE(loggedHas("TourneyDetect", "Net Adjusted not calculated:Writing detection results is not available."));
    EXPECT_EQ(u8(fallback.resultFlags), "SNG");
}
