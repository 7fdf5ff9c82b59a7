#pragma once

// Spots of the ICM analysis built from real PokerStars tournament hands of the corpus, read
// by the registered PokerStars parser into hand records: the replayer's state at the
// hero's first pre-flop decision.
#include <gtest/gtest.h>

#include <vector>

#include <wx/filefn.h>

#include "Core/FileFunctions.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "Icm/ICMAnalysis.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Support/SiteImportRun.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"

namespace ICMCorpus
{
using hand_info = HandHistoryDatabase::hand_info;

// Every hand of the file that the registered PokerStars parser and the builder complete.
inline std::vector<hand_info> readHands(const wxString& path)
{
    std::vector<hand_info> hands;
    SiteInterface* site = SiteTestKit::registeredSite(PokerStarsHandHistory::SITE_ID);
    if (!site)
        return hands;
    SmartPointer<HandHistory> parser = site->getHandHistory();
    HandHistoryDatabase builder;
    builder.listenTo(parser.get(), false, false);
    const std::string bytes = TestSupport::readFile(path);
    HandHistoryFeederMemory feeder(false);
    wxString error;
    feeder.loadFile(wxString::FromUTF8(bytes.c_str()) + "\n\n\n", true, error);
    while (feeder.process(parser.get()) >= 0)
    {
        if (builder.hasError())
            builder.reset(false, true, true, true);
        if (builder.isHandComplete())
        {
            hand_info hand;
            builder.copyHandInfo(hand);
            hands.push_back(hand);
        }
    }
    return hands;
}
} // namespace ICMCorpus

namespace ICMCorpus
{
// The text of the hand with that number in the file.
inline wxString handText(const wxString& path, const wxString& number)
{
    const wxString all = wxString::FromUTF8(TestSupport::readFile(path).c_str());
    const int start = all.Find("#" + number + ":");
    if (start == wxNOT_FOUND)
        return wxString();
    wxString rest = all.Mid(start);
    const int end = rest.Find("\n\n\n");
    return end == wxNOT_FOUND ? rest : rest.Left(end);
}

// The analysis's spot at the hero's first pre-flop decision, as the ICM replayer fills it
// there: the hand record from the parser, stacks and bets after the pre-flop lines before
// the hero's first action, and those actions (player and kind) in order.
inline void fillSpot(ICMAnalysis& a, const hand_info& hand, const wxString& text)
{
    ICMSpot& spot = a.spot();
    spot.hand = hand;
    spot.bigBlind = hand.big_blind;
    int hero = -1;
    for (int i = 0; i < hand.players.getCount(); ++i)
    {
        const HandHistoryDatabase::player_info& h = hand.players[i];
        ICMSpotPlayer p;
        p.seat = h.seat;
        p.name = h.name;
        p.bet = h.blinds_posted;
        p.stack = h.stack - h.antes_posted - h.blinds_posted;
        p.faceDown = !h.is_hero;
        if (h.is_hero)
        {
            hero = i;
            p.holeCards.add(h.pocket_cards[0]);
            p.holeCards.add(h.pocket_cards[1]);
        }
        spot.players.add(p);
    }
    ASSERT_GE(hero, 0);
    spot.activeSeat = spot.players[hero].seat;
    const wxString preflop = text.AfterFirst('\n').AfterFirst('*').AfterFirst('\n');
    for (const wxString& line : wxSplit(preflop.BeforeFirst('*'), '\n', 0))
    {
        const wxString name = line.BeforeFirst(':');
        int i = a.getPlayerIdxByName(name);
        if (i < 0)
            continue;
        if (i == hero)
            break;
        ICMSpotPlayer& p = spot.players[i];
        const wxString what = line.AfterFirst(':').Trim(false);
        for (const char* kind : {"folds", "checks", "calls", "bets", "raises"})
            if (what.StartsWith(kind))
            {
                HandHistoryDatabase::round_action action;
                action.player = name;
                action.action = wxString(kind).RemoveLast();
                spot.actionsBefore.add(action);
            }
        double x = 0, y = 0;
        if (what.StartsWith("folds"))
            p.faceDown = false;
        else if (what.StartsWith("calls ") && what.Mid(6).BeforeFirst(' ').ToCDouble(&x))
        {
            p.bet += x;
            p.stack -= x;
        }
        else if (what.StartsWith("raises ") && what.AfterFirst(' ').AfterFirst(' ').AfterFirst(' ').BeforeFirst(' ').ToCDouble(&y))
        {
            p.stack -= y - p.bet;
            p.bet = y;
        }
    }
}

// The five shipped opponent models copied into the store's system folder (in the test's
// own data folder) and loaded. Call under ASSERT_NO_FATAL_FAILURE.
inline void installShippedOppModels()
{
    wdICMOppModel::resetForTests();
    vnMkPath(wdICMOppModel::systemFolder());
    for (const char* name : {"Average", "Loose", "Tight", "Very Loose", "Very Tight"})
        ASSERT_TRUE(wxCopyFile(wxString(VN_SOURCE_DIR) + "/Data/ICM/OpponentModels/" + name + ".xml",
                               wdICMOppModel::systemFolder() + name + ".xml"));
    wdICMOppModel::inst();
    ASSERT_TRUE(wdICMOppModel::isValid());
}

// The sit-and-go hand where the hero faces a push and cannot raise.
inline const char* const kFacingPush = "/fpdb/tour/Stars/Flop/NLHE-9max-USD-10-STT-200512.hero.cannot.raise.pf.txt";

// The analysis filled from the hand of kFacingPush, its players made, and prizes of 25, 15
// and 10 for a buy-in of 50. Call under ASSERT_NO_FATAL_FAILURE.
inline void loadFacingPush(ICMAnalysis& a, const wxString& corpus)
{
    const wxString path = corpus + kFacingPush;
    const auto hands = readHands(path);
    ASSERT_EQ(1u, hands.size());
    fillSpot(a, hands[0], handText(path, hands[0].hand_number));
    a.initPlayers();
    Array<double> prizes;
    prizes.add(25), prizes.add(15), prizes.add(10);
    a.prizes().setPrizes(a.spot().hand, prizes, 50);
}
} // namespace ICMCorpus
