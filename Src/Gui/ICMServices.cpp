/*
 * Connects the tournament equity functions of the database layer with the engines that compute
 * all-in equities. install() registers two adapters, one for hold'em and one for Omaha, which
 * convert card texts and engine results between the two sides. It also registers callbacks that
 * empty the ICM cache after a manual import or a change of the settings it depends on.
 */
#include "Gui/ICMServices.h"

#include "Core/Settings/GeneralOptions.h"
#include "Core/TextHelpers.h"
#include "Database/Expressions/ICMEquityServices.h"
#include "Database/Expressions/QE_FunctionEquityICM.h"
#include "HandHistory/Evaluation/HandEvaluatorBitMask.h"
#include "Icm/ICMEval.h"
#include "Import/ImportManual.h"

namespace
{
// Any number of threads may evaluate with one evaluator at once.
const HandEvaluatorBitMask& evaluator()
{
    // Built on first use, which C++ makes safe between threads, and never deleted, so it stays
    // usable until the process ends.
    static const HandEvaluatorBitMask* instance = new HandEvaluatorBitMask(false);
    return *instance;
}

void copyOutcomes(const EquityDetails& details, ICMEquity::outcomes& outcomes)
{
    outcomes.clear();
    for (const EquityDetails::pot_pct_details& pot : details.pot_list)
    {
        ICMEquity::outcome result;
        result.count = pot.count;
        result.hi.assign(pot.hi_rank.begin(), pot.hi_rank.end());
        result.lo.assign(pot.lo_rank.begin(), pot.lo_rank.end());
        outcomes.push_back(std::move(result));
    }
}

Array<int> cardIndexes(const wxString& cards)
{
    Array<int> indexes;
    // Reads two characters per card: "AsKd" gives "As" and "Kd". A single character left at the
    // end is ignored.
    for (size_t c = 0; c + 1 < cards.length(); c += 2)
        indexes.add(wxGetCardIndex(cards.Mid(c, 2)));
    return indexes;
}

Array<int> cardIndexes(const Array<wxString>& cards)
{
    Array<int> indexes;
    for (const wxString& card : cards)
        indexes.add(wxGetCardIndex(card));
    return indexes;
}

// The engines take card indexes, the expression functions give card texts.
Array<Array<int>> handIndexes(const Array<wxString>& hands)
{
    Array<Array<int>> indexes;
    for (const wxString& hand : hands)
        indexes.add(cardIndexes(hand));
    return indexes;
}

// Wraps each hand in a list of its own, since the engine expects a range per seat and a known hand
// is a range of one. Both a return value of -2 and an empty result count as failure.
bool holdemEquities(const Array<wxString>& hands, const Array<wxString>& board, const Array<wxString>& dead,
                    unsigned trials, Array<double>& equities, ICMEquity::outcomes& outcomes)
{
    Array<Array<wxString>> seats;
    Array<ICMEval::bool_ref> flags;
    for (const wxString& hand : hands)
    {
        Array<wxString> one;
        one.add(hand);
        seats.add(one);
        flags.add(false);
    }
    EquityDetails details;
    Array<double> results;
    if (ICMEval::calculateEquitiesFromHands(results, seats, 0, board, dead, flags, trials, &details, 0) == -2)
        return false;
    equities = results;
    copyOutcomes(details, outcomes);
    return !equities.isEmpty();
}

// Converts the texts to indexes and uses the shared evaluator. An empty result is its sign of
// failure.
bool omahaEquities(bool hiLo, const Array<wxString>& hands, const Array<wxString>& board, const Array<wxString>& dead,
                   unsigned trials, Array<double>& equities, ICMEquity::outcomes& outcomes)
{
    EquityDetails details;
    Array<double> results;
    evaluator().getOmahaEquityValues(hiLo, handIndexes(hands), 0, cardIndexes(board), cardIndexes(dead),
                                     static_cast<int>(trials), results, 0, &details);
    equities = results;
    copyOutcomes(details, outcomes);
    return !equities.isEmpty();
}
} // namespace

void ICMServices::install()
{
    // Starts from the services already set and replaces two entries, so the others survive the
    // set() below.
    ICMEquityServices services = ICMEquityServices::get();
    services.holdemEquities = &holdemEquities;
    services.omahaEquities = &omahaEquities;
    ICMEquityServices::set(services);
    ImportManual::services().clearEquityCache = []() { QE_FunctionEquityICM::clearICMCache(); };
    // A changed day start or payout settings make the cached tournament equities stale.
    GeneralOptions::setClearIcmCacheHook([]() { QE_FunctionEquityICM::clearICMCache(); });
}
