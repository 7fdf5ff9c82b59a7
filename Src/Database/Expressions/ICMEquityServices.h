#pragma once

#include <functional>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Database/Expressions/ICMEquity.h"

// What the tournament equity functions ask of subsystems above the database layer: the
// quick tournament detection that finds a tournament's payout structure, and the all-in
// equity engines that give the outcomes of an all-in. Those layers install their
// functions at start-up; tests install their own. An empty entry answers as written
// beside it.
//
// The entries are read under a lock and called outside it, on the computing thread.
struct ICMEquityServices
{
    // The texts of a quick detection that the prize list reads: the detected table-type
    // description and the matched structure, whose part after its last ">" is the payout
    // list ("50%,30%,20%", pieces optionally ending in "t"). A new record is empty.
    struct fast_results
    {
        wxString tourneyType;
        wxString summary;
        wxString description;
        wxString structure;
    };

    // TourneyDetect::executeFast (results out, tournament number, id_tourney, site,
    // buy-in, fee, bounty, rebuy, speed code, seats, tables, total chips, last hand
    // history, detection text, its date played, source): 0 when it ran (filling the record
    // when it found the structure), another value when it could not. Default: -1 (no
    // detection, the stored prizes stand).
    std::function<int(fast_results* results, const wxString& tourneyNo, int idTourney, int site, double buyin,
                      double fee, double bounty, bool rebuy, const wxString& speed, int seats, int tables,
                      double totalChips, const wxString& history, const wxString& detection,
                      const wxDateTime& datePlayed, const wxString& source)>
        executeFast;
    // TourneyDetect::executeFastCacheClear, under the detection cache's own lock.
    // Default: nothing.
    std::function<void()> executeFastCacheClear;

    // ICMEval::calculateEquitiesFromHands for hold'em: one equity per hand (each hand
    // its hole cards as one text, "AsKd"), with the board dealt before the all-in and the
    // dead cards as card texts, and the outcomes of the all-in. False when it could not
    // compute. Default: false (no outcomes).
    std::function<bool(const Array<wxString>& hands, const Array<wxString>& board, const Array<wxString>& dead,
                       unsigned trials, Array<double>& equities, ICMEquity::outcomes& outcomes)>
        holdemEquities;
    // HandEvaluator::getOmahaEquityValues with outcome details: the same for Omaha (four
    // hole cards per hand text), high-low when asked. Default: false.
    std::function<bool(bool hiLo, const Array<wxString>& hands, const Array<wxString>& board,
                       const Array<wxString>& dead, unsigned trials, Array<double>& equities,
                       ICMEquity::outcomes& outcomes)>
        omahaEquities;

    // Installs the services and returns the ones replaced.
    static ICMEquityServices set(ICMEquityServices services);
    static ICMEquityServices get();
};
