#pragma once

#include <wx/string.h>

#include "Core/Array.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "Icm/ICMEval.h"
#include "Icm/OppModel.h"

// The records of the push-or-fold ICM analysis of one pre-flop decision of a tournament
// hand: the spot it is asked for (what the replayer shows at the decision), the rows of
// the two result trees, the opponent responses a tree is built from, the ICM state per
// player and the saved results of one evaluation.
//
// Players are addressed by their index in the spot's player list (at most ten); a set of
// players is a bit mask, bit i for player i. Percentages are 0..100, shares fractions of
// 1, stacks in chips unless a name says big blinds. All are plain values; the arrays that
// hold them share their rows when copied (Array).

// The hero decision a tree is built for.
enum e_hero_action
{
    HERO_FOLD = 0, // folds, or checks where the hero may check
    HERO_PUSH = 1
};

// One player as the replayer shows him at the decision.
struct ICMSpotPlayer
{
    int seat = 0; // 1..10
    wxString name;
    double stack = 0; // chips behind
    double bet = 0;   // chips in front of the player in this betting round
    bool faceDown = false;
    Array<wxString> holeCards; // card texts, empty when unknown
};

// The state of the replayer at a decision, and the hand record it replays. The replayer
// panel fills it; tests fill it from imported hands.
struct ICMSpot
{
    HandHistoryDatabase::hand_info hand; // players in the same order as `players`
    wxString handText;                    // the hand's text as the site wrote it
    int activeSeat = 0;                   // seat number of the player to act; 0 none
    double bigBlind = 0;
    Array<wxString> board;
    Array<ICMSpotPlayer> players;
    // The pre-flop actions taken before the decision, in order.
    Array<HandHistoryDatabase::round_action> actionsBefore;

    // The index of the player whose seat is the active seat; -1 when none.
    int getActivePlayer() const;
};

// One row of a result tree: an opening row (the actions before the decision, then the
// decisive row), a response row ("Call" of one caller in a scenario) or an outcome row
// (empty name and action: one way the pot can end).
struct ICMResultNode
{
    bool opening = false;
    int depth = 0;
    int branch = 0;
    int dist = 0;
    wxString name;
    wxString action;
    double effStackBB = 0;
    int actionKind = -1;
    double rangePct = 0;
    double holdPct = 0;
    double probPct = 0;
    wxString winner;
    wxString sideWinner;
    double winPct = 0;
    double icmPct = 0;
    double winStack = 0;

    // "%s/%.1f%%/%.1fbb": the short name of the action kind, the range and the stack.
    wxString getRangeLogString() const;
};

// One opponent's response in one response scenario of a tree.
struct ICMOutcomeBranch
{
    double rangePct = 0;
    double hold = 0;
    double effStackBB = 0;
    int actionKind = -1;
    int scenarioStart = 0;
    int player = -1;
    bool folds = false;
    bool calls = false;
};

// The ICM state of one player of the replayed hand: the equity calculator's seat record
// and the ranges used for the player in the last evaluation.
struct ICMSeat : ICMEval::seat_info
{
    Array<wdICMOppModel::range_log> rangeLog;
};

// The saved results of one evaluation, to show a hand's analysis again without computing.
struct ICMSnapshot
{
    wxString handText;
    Array<wxString> oppModels;
    Array<ICMResultNode> pushNodes;
    Array<ICMResultNode> foldNodes;
};

// "%s/%.1f%%/%.1fbb" of a logged range.
wxString getRangeLogString(const wdICMOppModel::range_log& entry);
// The short name of an action kind; empty outside 0..5.
wxString icmActionShortName(int actionKind);
// The value of a hero choice from its tree, in percent of the prize pool: every outcome
// row belongs to the nearest row above it with an action, and adds that row's probPct x
// winPct x icmPct / 10000.
double icmTreeValue(const Array<ICMResultNode>& rows);
