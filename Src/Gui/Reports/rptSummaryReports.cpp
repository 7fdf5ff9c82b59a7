/*
 * Holds the fixed descriptions of the summary reports and ties each one to its report class. Most
 * classes come from a macro that defines the class's static spec and a constructor handing that
 * spec to the base class. The facing-preflop and final-hands classes serve two sections each, so
 * they choose between two file-local specs when constructed. SummaryFilters::forRows later reads a
 * spec's kind, prefix and suffix to build a filter, and allSpecs lists the address of every spec
 * defined here. A new report therefore needs both its definition and an entry in that list.
 */
#include "Gui/Reports/rptSummaryDetails.h"

using SummaryFilters::Drill;
using SummaryFilters::Kind;
using SummaryFilters::Spec;

namespace
{
// Goes into the handsReport field of the cash entries, apart from the expected-value group, which
// uses kEVHands. Changing the text moves all those reports to another hands report at once.
constexpr const char* kCashHands = "Cash Hand/Hands";
// The tournament counterpart. The two tournament starting-hand entries do not use it: they name a
// Holdem and an Omaha hands report of their own, and their suffix carries no game type condition.
constexpr const char* kTourneyHands = "Tournament Hand/Hands";
// Used by the entries defined through VN_EV_SPEC, which also share a base class of their own.
constexpr const char* kEVHands = "Cash Hand/Hands-Expected-Value";
// A suffix for the prefix "@(id_holecard in (". Its first two parentheses close the ones that
// prefix opens, and the game condition follows outside them: ids 12 and 13 give "@(id_holecard in
// (12,13)) AND (id_gametype=1)". A prefix that opens more or fewer parentheses would leave the
// condition unbalanced.
constexpr const char* kHoldem = ")) AND (id_gametype=1)";
// Works like kHoldem but accepts two game types. The parentheses around the OR are needed because
// AND binds tighter in SQL; without them, rows of game type 3 would match whatever their hole
// cards.
constexpr const char* kOmaha = ")) AND (id_gametype=2 OR id_gametype=3)";
// The grid's row values are hand groups, while the hands store a hand rank, so a subquery
// translates one into the other. The text leaves three parentheses open: the outer one, the one
// before SELECT and the one of the id_group list. kFinalSuffix has to close all three.
constexpr const char* kFinalPrefix =
    "@(id_final_hand in (SELECT id_hand_rank FROM lookup_hand_ranks WHERE id_group in(";
// The first two parentheses end the id_group list and the subquery; the last one ends the outer
// condition, which keeps the showdown test inside it. Groups 5 and 6 end up as "WHERE id_group
// in(5,6)) AND flg_showdown=true)".
constexpr const char* kFinalSuffix = ")) AND flg_showdown=true)";
} // namespace

// Defines the static spec of a class and its constructor; the class must declare both and have
// rptTableSummary as a direct base. The arguments after the name fill the fields of Spec in
// declaration order. Most are plain strings, so two swapped neighbours still compile, and left-out
// trailing fields silently become null pointers or the first Drill value. Prefix and suffix count
// only for the id list and month kinds; the other kinds build their whole text and get empty
// strings. A drill other than None goes with a second title and second report.
#define VN_SPEC(name, ...)                                                                                             \
    const Spec name::spec = {__VA_ARGS__};                                                                             \
    name::name(wxWindow* parent)                                                                                       \
        : rptTableSummary(parent, spec)                                                                                \
    {                                                                                                                  \
    }
// The same as VN_SPEC except for the base class, which here is rptCashResultsEVBase. The field
// order is identical, so a change to Spec has to be carried through the entries of both macros.
#define VN_EV_SPEC(name, ...)                                                                                          \
    const Spec name::spec = {__VA_ARGS__};                                                                             \
    name::name(wxWindow* parent)                                                                                       \
        : rptCashResultsEVBase(parent, spec)                                                                           \
    {                                                                                                                  \
    }

// ---- Cash results ----
VN_SPEC(rptCashSummaryLimit, "Cash", "By Stake", "Summary By Stake", "Cash Player/Results-By-Stake-Advanced",
        "Hands For Stake", kCashHands, Kind::IdList, "@(id_limit in (", "))", "", "", Drill::None)
VN_SPEC(rptCashSummaryPosition, "Cash", "By Position", "Summary By Position",
        "Cash Player/Results-By-Position-Advanced", "Hands For Position", kCashHands, Kind::IdList,
        "@(val_position_type in (", "))", "", "", Drill::None)
VN_SPEC(rptCashSummaryPositionFull, "Cash", "By Position (Full Ring)", "Summary By Position",
        "Cash Player/Results-By-Position-Full-Ring-Advanced", "Hands For Position", kCashHands, Kind::IdList,
        "@(val_position_abs in (", "))", "", "", Drill::None)
VN_SPEC(rptCashSummarySession, "Cash", "By Session", "Summary By Session",
        "Cash Player/Results-By-Session-Time-Advanced", "Hands For Session", kCashHands, Kind::SessionTerms, "", "",
        "Summary By Session", "Cash Player/Results-By-Session-Advanced", Drill::Session)
VN_SPEC(rptCashSummarySessionTables, "Cash", "By Table Session", "Summary By Table Session",
        "Cash Player/Results-By-Session-Advanced", "Hands For Session", kCashHands, Kind::IdList,
        "@(id_session in (", "))", "", "", Drill::None)
VN_SPEC(rptCashSummaryDate, "Cash", "By Date", "Summary By Date", "Cash Player/Results-By-Month-Advanced",
        "Hands For Date", kCashHands, Kind::MonthThenDayAdjusted, "@(date_played_year_month in (", "))",
        "Summary By Date", "Cash Player/Results-By-Date-Advanced", Drill::Month)
VN_SPEC(rptCashSummaryStartingHands, "Cash", "By Starting Hand (Holdem)", "Summary By Starting Hands",
        "Cash Player/Results-By-Starting-Hands-Advanced", "Hands", kCashHands, Kind::IdList, "@(id_holecard in (",
        kHoldem, "", "", Drill::None)
VN_SPEC(rptCashSummaryStartingHandsOmaha, "Cash", "By Starting Hand (Omaha)", "Summary By Starting Hands",
        "Cash Player/Results-By-Starting-Hands-Omaha-Advanced", "Hands", kCashHands, Kind::IdList,
        "@(id_holecard in (", kOmaha, "", "", Drill::None)

// ---- Cash statistics ----
VN_SPEC(rptCashStatSummaryLimit, "Cash", "By Stake", "Summary By Stake", "Cash Player/Statistics-By-Stake-Advanced",
        "Hands For Stake", kCashHands, Kind::IdList, "@(id_limit in (", "))", "", "", Drill::None)
VN_SPEC(rptCashStatSummaryPosition, "Cash", "By Position", "Summary By Position",
        "Cash Player/Statistics-By-Position-Advanced", "Hands For Position", kCashHands, Kind::IdList,
        "@(val_position_type in (", "))", "", "", Drill::None)
VN_SPEC(rptCashStatSummaryPositionFull, "Cash", "By Position (Full Ring)", "Summary By Position",
        "Cash Player/Statistics-By-Position-Full-Ring-Advanced", "Hands For Position", kCashHands, Kind::IdList,
        "@(val_position_abs in (", "))", "", "", Drill::None)
VN_SPEC(rptCashStatSummarySession, "Cash", "By Session", "Summary By Session",
        "Cash Player/Statistics-By-Session-Time-Advanced", "Hands For Session", kCashHands, Kind::IdList,
        "@(id_session in (", "))", "Summary By Session", "Cash Player/Statistics-By-Session-Advanced",
        Drill::Session)
VN_SPEC(rptCashStatSummarySessionTables, "Cash", "By Table Session", "Summary By Table Session",
        "Cash Player/Statistics-By-Session-Advanced", "Hands For Session", kCashHands, Kind::SessionTerms, "", "", "",
        "", Drill::None)
VN_SPEC(rptCashStatSummaryDate, "Cash", "By Date", "Summary By Date", "Cash Player/Statistics-By-Month-Advanced",
        "Hands For Date", kCashHands, Kind::MonthThenDayAdjusted, "@(date_played_year_month in (", "))",
        "Summary By Date", "Cash Player/Statistics-By-Date-Advanced", Drill::Month)
VN_SPEC(rptCashStatSummaryStartingHands, "Cash", "By Starting Hand (Holdem)", "Summary By Starting Hands",
        "Cash Player/Statistics-By-Starting-Hands-Advanced", "Hands", kCashHands, Kind::IdList, "@(id_holecard in (",
        kHoldem, "", "", Drill::None)
// Shares its saved detail page with the hold'em summary.
VN_SPEC(rptCashStatSummaryStartingHandsOmaha, "Cash", "By Starting Hand (Holdem)", "Summary By Starting Hands",
        "Cash Player/Statistics-By-Starting-Hands-Omaha-Advanced", "Hands", kCashHands, Kind::IdList,
        "@(id_holecard in (", kOmaha, "", "", Drill::None)

// ---- All-in equity adjusted cash results ----
VN_EV_SPEC(rptCashResultsEVLimit, "Cash", "By Stake", "Summary By Stake",
           "Cash Player/Results-Expected-Value-By-Stake", "Hands For Stake", kEVHands, Kind::IdList,
           "@(id_limit in (", "))", "", "", Drill::None)
VN_EV_SPEC(rptCashResultsEVPosition, "Cash", "By Position", "Summary By Position",
           "Cash Player/Results-Expected-Value-By-Position", "Hands For Position", kEVHands, Kind::IdList,
           "@(val_position_type in (", "))", "", "", Drill::None)
VN_EV_SPEC(rptCashResultsEVSession, "Cash", "By Session", "Summary By Session",
           "Cash Player/Results-Expected-Value-By-Session-Time", "Hands For Session", kEVHands, Kind::IdList,
           "@(id_session in (", "))", "Summary By Session", "Cash Player/Results-Expected-Value-By-Session",
           Drill::Session)
VN_EV_SPEC(rptCashResultsEVSessionTables, "Cash", "By Table Session", "Summary By Table Session",
           "Cash Player/Results-Expected-Value-By-Session", "Hands For Session", kEVHands, Kind::IdList,
           "@(id_session in (", "))", "", "", Drill::None)
VN_EV_SPEC(rptCashResultsEVDate, "Cash", "By Date", "Summary By Date", "Cash Player/Results-Expected-Value-By-Month",
           "Hands For Date", kEVHands, Kind::MonthThenDayPlayed, "@(date_played_year_month in (", "))",
           "Summary By Date", "Cash Player/Results-Expected-Value-By-Date", Drill::Month)
VN_EV_SPEC(rptCashResultsEVStartingHands, "Cash", "By Starting Hand (Holdem)", "Summary By Starting Hand",
           "Cash Player/Results-Expected-Value-By-Starting-Hands", "Hands", kEVHands, Kind::IdList,
           "@(id_holecard in (", kHoldem, "", "", Drill::None)
VN_EV_SPEC(rptCashResultsEVStartingHandsOmaha, "Cash", "By Starting Hand (Omaha)", "Summary By Starting Hand",
           "Cash Player/Results-Expected-Value-By-Starting-Hands-Omaha", "Hands", kEVHands, Kind::IdList,
           "@(id_holecard in (", kOmaha, "", "", Drill::None)

// ---- Tournament statistics ----
// The internal names repeat on purpose: equal names share their saved detail page.
VN_SPEC(rptTourneyStatSummaryDesc, "Tournament", "By Stake", "Summary By Description",
        "Tournament Player/Statistics-By-Tournament-Desc-Advanced", "Hands For Description", kTourneyHands,
        Kind::TourneyDescription, "", "", "", "", Drill::None)
VN_SPEC(rptTourneyStatSummaryBuyin, "Tournament", "By Position", "Summary By Buyin",
        "Tournament Player/Statistics-By-Buyin-Advanced", "Hands For Buyin", kTourneyHands, Kind::TourneyBuyin, "",
        "", "", "", Drill::None)
VN_SPEC(rptTourneyStatSummaryTournament, "Tournament", "By Tournament", "Summary By Tournament",
        "Tournament Player/Statistics-By-Tournament-Advanced", "Hands For Tournament", kTourneyHands, Kind::IdList,
        "@(id_tourney in (", "))", "", "", Drill::None)
VN_SPEC(rptTourneyStatSummaryPosition, "Tournament", "By Position", "Summary By Position",
        "Tournament Player/Statistics-By-Position-Advanced", "Hands For Position", kTourneyHands, Kind::IdList,
        "@(val_position_type in (", "))", "", "", Drill::None)
VN_SPEC(rptTourneyStatSummaryPositionFull, "Tournament", "By Position (Full Ring)", "Summary By Position",
        "Tournament Player/Statistics-By-Position-Full-Ring-Advanced", "Hands For Position", kTourneyHands,
        Kind::IdList, "@(val_position_abs in (", "))", "", "", Drill::None)
VN_SPEC(rptTourneyStatSummaryStartingHands, "Tournament", "By Starting Hand (Omaha)", "Summary By Description",
        "Tournament Player/Statistics-By-Starting-Hands-Advanced", "Hands", "Tournament Hand/Hands-Holdem",
        Kind::IdList, "@(id_holecard in (", "))", "", "", Drill::None)
VN_SPEC(rptTourneyStatSummaryStartingHandsOmaha, "Tournament", "By Starting Hand (Omaha)", "Summary By Description",
        "Tournament Player/Statistics-By-Starting-Hands-Omaha-Advanced", "Hands", "Tournament Hand/Hands-Omaha",
        Kind::IdList, "@(id_holecard in (", "))", "", "", Drill::None)

// ---- Currency exchange rates ----
VN_SPEC(rptCashCurrencyExchangeRate, "Cash", "By Session", "Session Currency Exchange",
        "Cash Player/Currency-Exchange-Rate", "Hands For Session", kCashHands, Kind::IdList, "@(id_session in (",
        "))", "", "", Drill::None)
VN_SPEC(rptTourneyCurrencyExchangeRate, "Tournament", "By Tournament", "Session Currency Exchange",
        "Tournament Player/Currency-Exchange-Rate", "Hands For Tournament", kTourneyHands, Kind::IdList,
        "@(id_tourney in (", "))", "", "", Drill::None)

#undef VN_SPEC
#undef VN_EV_SPEC

// ---- Facing preflop action and final hands, by section ----
namespace
{
// These four specs stand outside the macros because one class serves two sections and cannot
// settle on a single static spec. Prefix and suffix are empty here since facingPreflop writes the
// whole condition. The section text matters beyond display: forRows appends " Player" to it and
// looks up val_p_action_facing under "Cash Player".
const Spec kFacingCash = {"Cash", "Final Hands", "Facing Preflop Action", "Cash Player/Statistics-Facing-Preflop-Action",
                          "Hands", kCashHands, Kind::FacingPreflop, "", "", "", "", Drill::None};
// Differs from kFacingCash in the section, the summary report and the hands report. Here forRows
// looks the expression up under "Tournament Player".
const Spec kFacingTourney = {"Tournament", "Final Hands", "Facing Preflop Action",
                             "Tournament Player/Statistics-Facing-Preflop-Action", "Hands", kTourneyHands,
                             Kind::FacingPreflop, "", "", "", "", Drill::None};
// An ordinary id list whose prefix and suffix carry the subquery, so idList needs no special case
// for it. Section and report name equal those of kFacingCash; the summary title and the summary
// report tell the two apart.
const Spec kFinalCash = {"Cash", "Final Hands", "Final Hands at Showdown", "Cash Player/Results-Final-Hand-Showdown",
                         "Hands", kCashHands, Kind::IdList, kFinalPrefix, kFinalSuffix, "", "", Drill::None};
// Uses the same prefix and suffix as kFinalCash, so the condition reads alike in both sections and
// a change to either constant affects both.
const Spec kFinalTourney = {"Tournament", "Final Hands", "Final Hands at Showdown",
                            "Tournament Player/Results-Final-Hand-Showdown", "Hands", kTourneyHands, Kind::IdList,
                            kFinalPrefix, kFinalSuffix, "", "", Drill::None};
} // namespace

// Returns a reference to a file-level constant, which lives as long as the program, so the caller
// may keep it and must not free it.
const Spec& rptStatsFacingPreflop::specFor(const wxString& section)
{
    // The comparison is exact and case-sensitive. Any text other than "Cash", the empty one
    // included, selects the tournament spec.
    return section == "Cash" ? kFacingCash : kFacingTourney;
}

// specFor runs while the base class's arguments are being worked out, before any part of the
// object exists. It must therefore depend on the section alone and touch no member.
rptStatsFacingPreflop::rptStatsFacingPreflop(wxWindow* parent, const wxString& section)
    : rptTableSummary(parent, specFor(section))
{
}

// Follows the same rule as rptStatsFacingPreflop::specFor. A third section would need a spec of
// its own and a new case in both functions, or it would be treated as a tournament.
const Spec& rptResultsFinalHands::specFor(const wxString& section)
{
    return section == "Cash" ? kFinalCash : kFinalTourney;
}

// As in rptStatsFacingPreflop, the spec is chosen before the base is constructed. The section text
// itself is not stored here; the chosen spec carries it on.
rptResultsFinalHands::rptResultsFinalHands(wxWindow* parent, const wxString& section)
    : rptTableSummary(parent, specFor(section))
{
}

// Builds a new array on each call, in the order listed below. The array belongs to the caller, but
// the pointers in it refer to the static specs and must not be deleted.
Array<const Spec*> SummaryReports::allSpecs()
{
    Array<const Spec*> all;
    // The list is kept by hand: a spec added above does not appear here by itself, and leaving it
    // out causes no compile error. Identify an entry by its address rather than by section and
    // report name, because those repeat: rptTourneyStatSummaryBuyin and
    // rptTourneyStatSummaryPosition are both "Tournament" and "By Position".
    for (const Spec* spec : {
             &rptCashSummaryLimit::spec,
             &rptCashSummaryPosition::spec,
             &rptCashSummaryPositionFull::spec,
             &rptCashSummarySession::spec,
             &rptCashSummarySessionTables::spec,
             &rptCashSummaryDate::spec,
             &rptCashSummaryStartingHands::spec,
             &rptCashSummaryStartingHandsOmaha::spec,
             &rptCashStatSummaryLimit::spec,
             &rptCashStatSummaryPosition::spec,
             &rptCashStatSummaryPositionFull::spec,
             &rptCashStatSummarySession::spec,
             &rptCashStatSummarySessionTables::spec,
             &rptCashStatSummaryDate::spec,
             &rptCashStatSummaryStartingHands::spec,
             &rptCashStatSummaryStartingHandsOmaha::spec,
             &rptCashResultsEVLimit::spec,
             &rptCashResultsEVPosition::spec,
             &rptCashResultsEVSession::spec,
             &rptCashResultsEVSessionTables::spec,
             &rptCashResultsEVDate::spec,
             &rptCashResultsEVStartingHands::spec,
             &rptCashResultsEVStartingHandsOmaha::spec,
             &rptTourneyStatSummaryDesc::spec,
             &rptTourneyStatSummaryBuyin::spec,
             &rptTourneyStatSummaryTournament::spec,
             &rptTourneyStatSummaryPosition::spec,
             &rptTourneyStatSummaryPositionFull::spec,
             &rptTourneyStatSummaryStartingHands::spec,
             &rptTourneyStatSummaryStartingHandsOmaha::spec,
             &rptCashCurrencyExchangeRate::spec,
             &rptTourneyCurrencyExchangeRate::spec,
             &kFacingCash,
             &kFacingTourney,
             &kFinalCash,
             &kFinalTourney,
         })
        all.add(spec);
    return all;
}
