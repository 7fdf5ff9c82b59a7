// Chip conservation over every hand of the PokerStars corpus: each file is decoded by the
// encoding the corpus lists for it and read by the PokerStars parser into the hand record
// builder. For every hand the builder finishes, the money must add up: what the winners
// took is the pot less the rake (and jackpot), every player's net is what he won less
// what he put in, no player puts in more than he sat down with, and what the players put
// in is the pot. Hands that do not add up are listed with their figures, hands the
// builder turned down with its message; only finished hands that do not add up fail the
// test, apart from a few hands whose own text does not add up, named below.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/strconv.h>

#include "Core/Signals.h"
#include "Database/Lookups/CurrencyManager.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Sites/StarsCorpus.h"
#include "Support/ParseEventRecorder.h"
#include "Support/TestSupport.h"

namespace
{
using StarsCorpus::CorpusFile;
using StarsCorpus::decode;
using StarsCorpus::readCounts;

constexpr double kTolerance = 0.005;

// Hands whose own text does not add up: the reason, by hand number. Each was checked
// against its file; today the builder turns all three down, so they only matter should
// it ever finish them.
const std::map<std::string, std::string>& textFaults()
{
    static const std::map<std::string, std::string> faults = {
        {"36197946", "Run It Once hand whose \"collected\" lines (148.84) exceed the \"won\" line (143.84) by the "
                     "5.00 starting pot"},
        {"86564040647", "hand cut off on the river, the next hand's first line glued to it"},
        {"86568539580", "hand cut off preflop, the next hand's first line glued to it"},
    };
    return faults;
}

using hand_info = HandHistoryDatabase::hand_info;
using player_info = HandHistoryDatabase::player_info;

// The PokerStars parser with a builder; every hand end is judged at once.
class StarsBuild
{
public:
    StarsBuild()
    {
        // Connected before the builder: slots are called newest first, so this one runs
        // after the builder's own hand end.
        m_slots.addSlot(stars.signalHandEnd.connect(new Slot_4_MemFunc<StarsBuild, double, double, bool, double>(
            &stars.signalHandEnd, this, &StarsBuild::handEnded)));
        m_slots.addSlot(stars.signalHandBegin.connect(
            new Slot_3_MemFunc<StarsBuild, const wxString&, const wxDateTime&, unsigned long long>(
                &stars.signalHandBegin, this, &StarsBuild::handBegun)));
        m_slots.addSlot(stars.signalError.connect(
            new Slot_1_MemFunc<StarsBuild, const wxString&>(&stars.signalError, this, &StarsBuild::error)));
        m_slots.addSlot(stars.signalWarning.connect(
            new Slot_2_MemFunc<StarsBuild, const wxString&, bool>(&stars.signalWarning, this, &StarsBuild::warning)));
        builder.listenTo(&stars, false, false);
    }

    void handBegun(const wxString& number, const wxDateTime&, unsigned long long)
    {
        current = number.utf8_string();
        open = true;
    }

    // Every message the parser or the builder gives, with the hand it ended.
    void error(const wxString& message)
    {
        rejected.push_back(where() + ": " + message.utf8_string());
        if (open)
            unfinished.erase(file + " #" + current);
        open = false;
    }
    void warning(const wxString& message, bool)
    {
        ++warned[where() + ": " + message.utf8_string()];
    }
    std::string where() const { return file + (open ? " #" + current : std::string(" (outside a hand)")); }

    void handEnded(double, double, bool, double)
    {
        const bool wasOpen = open;
        open = false;
        if (builder.failed || builder.hasError())
            return; // listed with its message by error
        if (!builder.isHandComplete())
        {
            // The builder may have the parser read the hand again; it counts as unfinished
            // only if no later reading finishes it or turns it down.
            if (wasOpen)
                unfinished.insert(file + " #" + current);
            return;
        }
        unfinished.erase(file + " #" + current);
        ++checked;
        const std::string problem = judge(builder.hand);
        if (problem.empty())
        {
            ++passing;
            return;
        }
        const std::string number = builder.hand.hand_number.utf8_string();
        const std::string where = file + " #" + number + ": " + problem;
        const auto known = textFaults().find(number);
        if (known != textFaults().end())
            excepted.push_back(where + " [" + known->second + "]");
        else
            failing.push_back(where);
    }

    // Empty when the hand's money adds up, else what does not with the figures.
    static std::string judge(const hand_info& hand)
    {
        std::string out;
        auto add = [&out](const wxString& text) {
            if (!out.empty())
                out += "; ";
            out += text.utf8_string();
        };
        double won = 0;
        double putIn = 0;
        for (const player_info& p : hand.players)
        {
            won += p.winnings;
            putIn += p.total_put_in;
            const double net = p.winnings - p.total_put_in;
            if (p.winnings < -kTolerance || p.total_put_in < -kTolerance)
                add(wxString::Format("%s: winnings %.2f, put in %.2f", p.name, p.winnings, p.total_put_in));
            if (p.stack > 0 && net < -p.stack - kTolerance)
                add(wxString::Format("%s: net %.2f (won %.2f less put in %.2f) exceeds stack %.2f", p.name, net,
                                     p.winnings, p.total_put_in, p.stack));
        }
        const double expected = hand.pot - hand.rake - hand.jackpot;
        if (std::fabs(won - expected) > kTolerance)
            add(wxString::Format("winnings %.2f vs pot %.2f less rake %.2f and jackpot %.2f = %.2f", won, hand.pot,
                                 hand.rake, hand.jackpot, expected));
        if (std::fabs(putIn - hand.pot) > kTolerance)
            add(wxString::Format("put in %.2f vs pot %.2f", putIn, hand.pot));
        // The nets of all players are what the table lost to the house.
        const double nets = won - putIn;
        if (std::fabs(nets + hand.rake + hand.jackpot) > kTolerance)
            add(wxString::Format("sum of nets %.2f vs rake %.2f and jackpot %.2f", nets, hand.rake, hand.jackpot));
        if (!out.empty())
            for (const player_info& p : hand.players)
                if (p.winnings != 0 || p.total_put_in != 0)
                    add(wxString::Format("%s won %.2f put in %.2f returned %.2f", p.name, p.winnings, p.total_put_in,
                                         p.returned_uncalled));
        return out;
    }

    PokerStarsHandHistory stars;
    HandHistoryDatabase builder;
    std::string file;
    int checked = 0;
    int passing = 0;
    std::vector<std::string> failing;
    std::vector<std::string> excepted;
    std::vector<std::string> rejected;
    std::map<std::string, int> warned; // by place and text, with how often
    std::set<std::string> unfinished; // ended neither complete nor with a message
    std::string current;
    bool open = false;

private:
    SlotContainer m_slots;
};
}

TEST(CorpusChipConservation, EveryCompleteHandAddsUp)
{
    const wxString folder = TestSupport::corpusDir();
    if (folder.empty())
        GTEST_SKIP() << "VN_CORPUS_DIR is not set";
    const std::vector<CorpusFile> files = readCounts(folder);
    ASSERT_FALSE(files.empty()) << "no fpdb-stars-counts.tsv in " << folder;

    // The signs as the program's start-up fills them.
    CurrencyManager::m_inst.init();

    StarsBuild build;
    for (const CorpusFile& f : files)
    {
        const wxString path = folder + "/" + wxString::FromUTF8(f.path);
        const std::string bytes = TestSupport::readFile(path);
        ASSERT_FALSE(bytes.empty()) << "cannot read " << f.path;
        const wxString text = decode(bytes, f.encoding);
        ASSERT_FALSE(text.empty()) << f.path << " does not decode as " << f.encoding;
        build.file = f.path;
        build.stars.setFileName(path);
        feedText(build.stars, text + "\n\n");
    }


    std::printf("hands checked %d, adding up %d, not adding up %zu (of which %zu known), rejected %zu, "
                "warnings %zu, not finished %zu\n",
                build.checked, build.passing, build.failing.size() + build.excepted.size(), build.excepted.size(),
                build.rejected.size(), build.warned.size(), build.unfinished.size());
    for (const std::string& line : build.excepted)
        std::printf("  known: %s\n", line.c_str());
    for (const std::string& line : build.failing)
        std::printf("  FAILS: %s\n", line.c_str());
    for (const std::string& line : build.rejected)
        std::printf("  rejected: %s\n", line.c_str());
    for (const auto& [line, count] : build.warned)
        std::printf("  warning %3dx %s\n", count, line.c_str());
    for (const std::string& line : build.unfinished)
        std::printf("  not finished: %s\n", line.c_str());

    EXPECT_GT(build.checked, 0);
    EXPECT_TRUE(build.failing.empty()) << build.failing.size() << " complete hands do not add up";
}

// The check itself must see money that does not add up, or the corpus run proves nothing.
TEST(CorpusChipConservation, CheckSeesMoneyThatDoesNotAddUp)
{
    auto makeHand = [](double wonA, double putInA, double wonB, double putInB, double pot, double rake) {
        hand_info hand;
        hand.pot = pot;
        hand.rake = rake;
        player_info a;
        a.name = "A";
        a.stack = 10;
        a.winnings = wonA;
        a.total_put_in = putInA;
        player_info b;
        b.name = "B";
        b.stack = 10;
        b.winnings = wonB;
        b.total_put_in = putInB;
        hand.players.add(a);
        hand.players.add(b);
        return hand;
    };
    EXPECT_EQ("", StarsBuild::judge(makeHand(3.85, 2, 0, 2, 4, 0.15)));
    EXPECT_EQ("", StarsBuild::judge(makeHand(3.854, 2, 0, 2, 4, 0.15))) << "within the tolerance";
    EXPECT_NE("", StarsBuild::judge(makeHand(4, 2, 0, 2, 4, 0.15))) << "rake paid out to the winner";
    EXPECT_NE("", StarsBuild::judge(makeHand(3.85, 2, 0, 1, 4, 0.15))) << "put in short of the pot";
    EXPECT_NE("", StarsBuild::judge(makeHand(22, 12, 0, 2, 14, 0))) << "more put in than the stack";
}
