#pragma once

// The steps of the hand-end finalisation that live outside HandHistoryDatabaseEnd.cpp:
// the consistency checks (HandHistoryDatabaseChecks.cpp) and the pot, rake and winnings
// reconciliation (HandHistoryDatabasePot.cpp). Each step returns a verdict; onHandEnd
// turns it into a report, a warning or the end of the method.

#include <wx/string.h>

#include "HandHistory/Builder/HandHistoryDatabase.h"

namespace HandEnd
{
enum class Outcome
{
    Pass,       // nothing found; go on
    Stop,       // end onHandEnd without a message (retried, or finished by a nested call)
    Report,     // report the text and end onHandEnd
    ReportGoOn, // report the text and go on
    Warn,       // warn with the text and end onHandEnd
    WarnGoOn    // warn with the text and go on
};

struct Verdict
{
    Outcome outcome = Outcome::Pass;
    wxString text;
};

// The amounts derived from the hand-end arguments before anything else.
struct Amounts
{
    double pot = 0;     // as the site reports it
    double rake = 0;    // as the site reports it
    double jackpot = 0; // the jackpot argument
    bool flag = false;  // the pot may still hold the uncalled part of the last bet
    double pj = 0;      // reported pot with jackpot
    double rj = 0;      // reported rake with jackpot
    double jp = 0;      // pot-side jackpot
};
Amounts deriveAmounts(double pot, double rake, bool flag, double jackpot);

// What the reconciliation leaves for the later steps.
struct Reconciled
{
    double rake = 0;      // R, the derived rake
    double jackpot = 0;   // J, the jackpot to store
    bool mismatch = false; // M
    double pp = 0;        // the reported pot as finally interpreted
};

// A failing check: the retry rule first (Stop when it re-queued the hand), else the
// given outcome with the text.
Verdict failing(HandHistoryDatabase& builder, Outcome outcome, const wxString& text);

// ---- Consistency checks ---------------------------------------------------------------
Verdict checkBigBlind(HandHistoryDatabase& builder);
Verdict checkWinnerSums(HandHistoryDatabase& builder, const Amounts& amounts);
Verdict checkPotRakeSign(HandHistoryDatabase& builder, const Amounts& amounts);
Verdict checkLimitBigBlind(HandHistoryDatabase& builder);
Verdict checkPostedBlinds(HandHistoryDatabase& builder);
Verdict checkMultipleAntes(HandHistoryDatabase& builder);
// Stack check and chip checksum, player by player.
Verdict checkStacks(HandHistoryDatabase& builder);
Verdict checkRoundsWithoutActions(HandHistoryDatabase& builder);

// ---- Pot, rake and winnings -----------------------------------------------------------
void splitPotFill(HandHistoryDatabase& builder);
Verdict reconcilePot(HandHistoryDatabase& builder, const Amounts& amounts, Reconciled& result);
Verdict checkPreflopRake(HandHistoryDatabase& builder, const Reconciled& reconciled);
Verdict checkReportedPot(HandHistoryDatabase& builder, const Amounts& amounts, const Reconciled& reconciled);
// Total winnings, once the money is stored; net is the pot less fees and rake as it was
// before this step changed the rake. Then the cash rake limit with that net.
Verdict checkTotalWinnings(HandHistoryDatabase& builder, const Reconciled& reconciled, double& net);
Verdict checkCashRake(HandHistoryDatabase& builder, const Reconciled& reconciled, double net);

double payoutSum(const HandHistoryDatabase& builder);
double payoutFeeSum(const HandHistoryDatabase& builder);
} // namespace HandEnd
