#pragma once

#include <functional>

#include <wx/string.h>

#include "Core/Array.h"
#include "Icm/ICMSpot.h"

// The records of the ICM quiz and the maker of its hands.
//
// A quiz deals made-up push-or-fold hands: for each, the hand generator writes a short
// tournament hand history in the PokerStars text format, in which the players before the
// hero fold or move all in and the hero moves all in. The quiz engine parses and replays
// the text up to the hero's decision, runs the ICM analysis on it and keeps what it found
// and what the user answered in one result record per hand; the results window reads
// those records.
//
// Everything here is plain data and text work with no window: it runs on whichever thread
// calls it (the quiz uses it on the GUI thread). Copies of a record share its arrays
// (Array), so the results window and the engine see the same snapshot rows.

namespace ICMQuiz
{
// The hero's place at the table, as the parameters dialog offers it. Late has no
// placement of its own: the hero is then seated at random, as for POS_RANDOM.
enum position_e
{
    POS_RANDOM = -1,
    POS_EARLY = 0,
    POS_MIDDLE = 2,
    POS_LATE = 6,
    POS_BUTTON = 7,
    POS_SMALL_BLIND = 8,
    POS_BIG_BLIND = 9
};

// An answer on the quiz's buttons. A result record's userAnswer is ANSWER_NONE until the
// hand is answered; quitting answers no hand.
enum E_ANSWER
{
    ANSWER_PUSH = 1,
    ANSWER_FOLD = 2,
    ANSWER_QUIT = 3
};
constexpr int ANSWER_NONE = 0;

// Most players a generated hand seats: one per name of the place table.
constexpr int MAX_PLAYERS = 10;

// Whether the lobby of a registered poker client is open: the quiz, its reviews and the
// other ICM functions refuse or pause while one is, so that no analysis runs beside a
// live table. Logs "%s detected open" under "TOS Violation" for the first such site.
bool clientTOSViolation();
} // namespace ICMQuiz

// The result of one quiz hand.
struct ICMQuizResult
{
    int nPlayers = 0;      // players dealt in
    int correctAnswer = 0; // the ICM answer: ANSWER_PUSH, or ANSWER_FOLD (also for a tie)
    int userAnswer = ICMQuiz::ANSWER_NONE; // ANSWER_NONE until answered, then push or fold
    double pushICM = 0;    // the hero's ICM result of pushing, as the analysis reports it
    double foldICM = 0;    // and of folding
    Array<wxString> cards; // the hero's hole cards, one card text each ("As")
    wxString blinds;       // "%.0f/%.0f" of the small and big blind
    double stack = 0;      // the hero's chips behind at the decision
    int position = 0;      // the opponent models' position of the hero, 0..3
    // Before the hand is played: the generated text; afterwards the analysis it was graded
    // on, from which the hand is replayed for review.
    ICMSnapshot snapshot;
    // The analysis found no player to act: the hand cannot be graded or answered, and the
    // results leave it out.
    bool errorHand = false;
};

// One blind level of the quiz, a level per hand in hand order. A level of 0/0 is dealt
// as 100/200; the ante is not dealt.
struct ICMQuizBlindLevel
{
    int smallBlind = 0;
    int bigBlind = 0;
    int ante = 0;
};

// What the generator deals from, as the parameters dialog gives it.
struct ICMQuizParams
{
    int nSeats = 9;            // seats at the table, 2..10
    int nEntrants = 9;         // entrants of the tournament structure
    int nStartingChips = 1500; // their starting chips: all stacks add up to their product
    int nMinPlayers = 2;       // fewest players dealt in
    int nMaxPlayers = 9;       // most players dealt in (at most nSeats and 10)
    int nPreferredSeat = -1;   // the hero's seat number, -1 for a random seat
    ICMQuiz::position_e nHeroPosition = ICMQuiz::POS_RANDOM;
    // The hero's possible hole cards, four characters each ("AsKd"); one is drawn per hand.
    Array<wxString> arrHeroHands;
    Array<ICMQuizBlindLevel> arrBlindLevels; // one per hand index
};

// Writes the hand texts of a quiz. Draws go through the random source, a function that
// answers a uniformly drawn integer from 0 to k - 1 for k (0 for k of 1 or below); by
// default the process's random generator, in tests a scripted one.
//
// The parameters are checked once, by `check`; createHand deals from parameters that
// passed it (at least one hero hand, a blind level for the index, 2..10 players, no more
// players than seats).
class ICMQuizHandGenerator
{
public:
    using RandomSource = std::function<int(int)>;

    explicit ICMQuizHandGenerator(const ICMQuizParams& params, RandomSource random = {});

    // The hand text of quiz hand `index` (from 0), lines ended by CR LF; also written to
    // the log under "vnICMTestReplayer". Empty when the parameters fail `check` or have no
    // blind level for the index.
    wxString createHand(int index) const;

    // Empty when hands can be dealt from the parameters, else why not.
    static wxString check(const ICMQuizParams& params);

    // The place names, first to act to "Big Blind".
    static const wxString& placeName(int index);

private:
    int draw(int k) const;

    ICMQuizParams m_params;
    RandomSource m_random;
};
