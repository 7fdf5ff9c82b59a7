// Choosing the best profile, applying a profile line and completing the detected
// tournament type.
#include "Database/Lookups/TourneyDetect.h"

#include <algorithm>
#include <cmath>

#include <wx/defs.h>

#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/StringFunctions.h"
#include "Database/Lookups/LookupManager.h"

namespace
{
// Turns the scored candidates into one finished tournament type. findBestResult adjusts the scores
// of the full matches, returns an index and notes in structureUncertain whether equally good
// profiles disagree. touchupResult takes that index, lets setGlobalsFromXML copy the profile's
// values into the members, and then fills in speed, tables, flags and description where the
// profile leaves them open. findBestResult has to come first and once per test run, since it
// changes the scores in place and its uncertainty mark steers the later steps.
const char* const kComponent = "TourneyDetect";

bool hasHandRule(const wxString& line)
{
    return line.Contains("hh_text") || line.Contains("hh_filename");
}

bool arrayHolds(const wxStringArray& words, const wxString& word)
{
    return wxFindStringInArray(word, words) >= 0;
}

// The value after the key that follows a blank, so that FLAGS is not read out of
// EXCLUDE_FLAGS nor FEE out of BOUNTY_FEE.
wxString afterBlank(const wxString& line, const wxString& key)
{
    return wxGetBetween(line, " " + key + "=\"", wxString("\""), 0, 0);
}
} // namespace

int TourneyDetect::findBestResult()
{
    int maxTests = 0;
    bool anyPerfect = false;
    for (int i = 0; i < candidates.getCount(); ++i)
    {
        // Scores are sums of 100 / testCount and may fall just short of 100, hence the margin.
        if (candidates[i].score > 99.999)
        {
            anyPerfect = true;
            maxTests = std::max(maxTests, candidates[i].testCount);
        }
    }
    double best = 0;
    if (anyPerfect)
    {
        for (int i = 0; i < candidates.getCount(); ++i)
        {
            ProfileCandidate& candidate = candidates[i];
            if (!(candidate.score > 99.999))
                continue;
            const wxString weight = wxGetBetween(candidate.line, "weight='", "'", 0, 0);
            if (!weight.empty())
                candidate.score += wxGetAsDouble(weight, 0);
            const bool handRule = hasHandRule(candidate.line);
            // The deductions rank full matches among themselves. Without a weight, a profile with
            // no hand rule, wrong chips and fewer tests than the maximum ends at 100 - 3 - 2 - 1 =
            // 94. Lacking only the hand rule costs as much as the other two together.
            if (!handRule)
                candidate.score -= 3;
            if (!candidate.chipsMatch)
                candidate.score -= 2;
            if (candidate.testCount < maxTests)
                candidate.score -= 1;
            if (candidate.profileTables == 1)
            {
                // A score of -1 rules the candidate out, because best starts at 0 and the
                // selection below asks for more than best - 0.001.
                if (playerLeftWithoutGap && !handRule && !candidate.chipsMatch)
                    candidate.score = -1;
                if (historyQuality <= 1 && morePlayersThanFirstTable)
                    candidate.score = -1;
            }
            best = std::max(best, candidate.score);
        }
    }

    int first = -1;
    int referenceTables = 0;
    int members = 0;
    for (int i = 0; i < candidates.getCount(); ++i)
    {
        const ProfileCandidate& candidate = candidates[i];
        if (!(candidate.score > best - 0.001))
            continue;
        ++members;
        bool conflict = false;
        if (first < 0)
        {
            first = i;
            referenceTables = candidate.profileTables;
            conflict = !candidate.chipsMatch;
        }
        else
            conflict = candidate.profileTables != referenceTables || !candidate.chipsMatch;
        // Profiles tied for the best score are compared with the first of them; a different table
        // count or a chip mismatch makes the structure doubtful, but only while fewer entrants
        // were seen than there are player records.
        if (conflict && entrantsSeen < playerRecords.getCount())
            structureUncertain = true;
    }
    // A single winner settles the structure, even if its own chip mismatch has just raised the
    // doubt.
    if (members == 1)
        structureUncertain = false;
    else if (members > 1 && !structureUncertain && candidates[first].profileTables == 0)
        structureUncertain = true;
    return first;
}

// Values absent from the line leave the members as they are, so an empty line, as touchupResult
// passes when there is no profile, sets no amounts and still carries over the retained flags.
void TourneyDetect::setGlobalsFromXML(wxString line)
{
    logMessage(kComponent, "setGlobalsFromXML:" + line + " RetainFlags:" + retainFlags);

    wxString flagValue = afterBlank(line, "FLAGS");
    if (!flagValue.empty())
    {
        // The hands know better than the profile here: a plain bounty becomes a progressive one if
        // that flag was already detected. Only a FLAGS value that is exactly the bounty word is
        // changed.
        if (flagValue == TFLAG_STR_BOUNTY && flags.Contains(TFLAG_STR_PROGBOUNT))
            flagValue = TFLAG_STR_PROGBOUNT;
        resultFlags = resultFlags.empty() ? flagValue : resultFlags + "|" + flagValue;
    }

    // Must be read before the retained flags, which are checked against it below.
    excludeFlags = wxTokenize(getToken(line, "EXCLUDE_FLAGS", wxString()), "|", false);

    if (!retainFlags.empty())
    {
        const wxStringArray words = wxTokenize(retainFlags, "|", false);
        for (int i = 0; i < words.getCount(); ++i)
        {
            const wxString& word = words[i];
            if (!flags.Contains(word))
                continue;
            logMessage(kComponent, wxString::Format("Retain flag:%s", word));
            if (resultFlags.empty())
                resultFlags = word;
            else if (!arrayHolds(excludeFlags, word))
                resultFlags += "|" + word;
        }
    }

    const wxString speedValue = getToken(line, "SPEED", wxString());
    if (!speedValue.empty())
    {
        resultSpeed = speedValue;
        removeWarning(STR_WARNING_UNKNOWN_SPEED);
    }

    wxString value = getToken(line, "BUYIN", wxString());
    if (!value.empty())
        buyin = wxGetAsDouble(value, 0);
    value = afterBlank(line, "FEE");
    if (!value.empty())
        fee = wxGetAsDouble(value, 0);
    value = getToken(line, "BOUNTY_FEE", wxString());
    if (!value.empty())
        bounty_fee = wxGetAsDouble(value, 0);
    value = getToken(line, "REBUY_COST", wxString());
    if (!value.empty())
        rebuyCost = wxGetAsDouble(value, 0);
    value = getToken(line, "REBUY_COST_CHIPS", wxString());
    if (!value.empty())
    {
        rebuyChips = wxGetAsDouble(value, 0);
        rebuyChipsGiven = true;
    }
    value = getToken(line, "REBUY_PERIOD", wxString());
    if (!value.empty())
        rebuyPeriod = wxGetAsInt(value, 10, 0);
    value = getToken(line, "ADDON_COST", wxString());
    if (!value.empty())
        addonCost = wxGetAsDouble(value, 0);
    value = getToken(line, "ENTRANTS", wxString());
    if (!value.empty())
    {
        const double number = wxGetAsDouble(value, 0);
        // The profile can only raise the number: with 45 entrants known, ENTRANTS of 18 changes
        // nothing.
        if (number > entrants)
            entrants = static_cast<int32_t>(number);
    }
    value = getToken(line, "TABLES", wxString());
    if (!value.empty())
        tables = wxGetAsInt(value, 10, 0);
    value = getToken(line, "SEATS", wxString());
    if (!value.empty())
        tableSeats = wxGetAsInt(value, 10, 0);
    value = getToken(line, "PRIZE_POOL", wxString());
    if (!value.empty())
        prize_pool = wxGetAsDouble(value, 0);
    value = getToken(line, "SITE_DEFAULTS", wxString());
    if (!value.empty())
        setSiteDefaults(value);
    value = getToken(line, "STARTING_STACK", wxString());
    if (!value.empty())
    {
        starting_chips = static_cast<int32_t>(wxGetAsDouble(value, 0));
        startingStackGiven = true;
    }
}

bool TourneyDetect::touchupResult(int best)
{
    bool tablesGiven = false;
    if (best >= 0)
    {
        const ProfileCandidate candidate = candidates[best];
        const wxString& line = candidate.line;
        setGlobalsFromXML(line);
        tablesGiven = !getToken(line, "TABLES", wxString()).empty();

        if (hasRebuys && !arrayHolds(excludeFlags, TFLAG_STR_MULTI_ENTRY))
        {
            bool wordPresent = false;
            for (const wxString& word : rebuyIncludesFee)
                wordPresent = wordPresent || resultFlags.Contains(word);
            // Only a priced entry tells a re-entry by its price: in a freeroll or a points
            // tournament every rebuy costs the nothing an entry costs.
            const bool pricedEntry = buyin + fee > 0.001;
            // A rebuy that costs the full entry is taken for a re-entry: with 10 + 1 to enter and
            // 11 paid again, the re-entry words are added and hasRebuys is cleared. This needs the
            // buy-in and fee of the profile, so it follows setGlobalsFromXML.
            if (!wordPresent && maxRebuys > 0 && pricedEntry && std::abs(rebuyAmount - (buyin + fee)) < 0.001)
            {
                for (const wxString& word : rebuyIncludesFee)
                    resultFlags += "|" + word;
                hasRebuys = false;
            }
        }
        if (arrayHolds(excludeFlags, TFLAG_STR_REBUY))
            hasRebuys = false;
        else if (arrayHolds(excludeFlags, TFLAG_STR_MULTI_ENTRY) && arrayHolds(excludeFlags, TFLAG_STR_RE_ENTRY) &&
                 addonHandNumber.empty())
        {
            // Takes the first add-on found in the order of the player records, and the loop
            // condition ends the search once a hand number is set.
            for (int p = 0; p < playerRecords.getCount() && addonHandNumber.empty(); ++p)
            {
                const Array<td_chip_entry_t>& entries = playerRecords[p].entries;
                for (int e = 0; e < entries.getCount(); ++e)
                {
                    if (entries[e].is_addon)
                    {
                        addonHandNumber = entries[e].hand_no;
                        break;
                    }
                }
            }
        }
        description = getToken(line, "DESC", wxString());
        // Unlike the values above, these two are overwritten even when the profile does not state
        // them; they are then 0, which the steps below treat as unknown.
        tables = candidate.profileTables;
        tableSeats = candidate.profileSeats;
        // The costs are read a second time because SITE_DEFAULTS has been applied since the first
        // reading; the profile's own figures have the last word.
        wxString value = getToken(line, "REBUY_COST", wxString());
        if (!value.empty())
            rebuyCost = wxGetAsDouble(value, 0);
        value = getToken(line, "ADDON_COST", wxString());
        if (!value.empty())
            addonCost = wxGetAsDouble(value, 0);
    }
    else
        setGlobalsFromXML(wxString());

    if (tableSeats == 0)
        tableSeats = seats;

    // A speed named by the profile stands. Otherwise the round length picks the band and a large
    // starting stack moves it one step slower: at or below speedHyperTurbo, more than
    // maxChipsHyperTurbo chips means super-turbo instead of hyper-turbo.
    if (resultSpeed.empty())
    {
        const int m = minsPerRound;
        const int s = starting_chips;
        wxString code = TVAL_SPEED_NORMAL;
        if (m > speedSuperTurbo)
        {
            if (m <= speedTurbo)
                code = TVAL_SPEED_TURBO;
            else if (m <= speedHyperTurbo)
                code = s > maxChipsHyperTurbo ? TVAL_SPEED_SUPER_TURBO : TVAL_SPEED_HYPER_TURBO;
        }
        else if (m > speedHyperTurbo)
            code = s > maxChipsSuperTurbo ? TVAL_SPEED_TURBO : TVAL_SPEED_SUPER_TURBO;
        else
            code = s > maxChipsHyperTurbo ? TVAL_SPEED_SUPER_TURBO : TVAL_SPEED_HYPER_TURBO;
        resultSpeed = code;
    }

    if (structureUncertain || !tablesGiven)
    {
        // As many entrants as seats means one table, for instance 9 entrants at a 9-seat table.
        if (tables == 0 && entrants == seats)
            tables = 1;
        if (structureUncertain)
        {
            setDefaultTables();
            if (tables != 0 && !resultFlags.Contains(TFLAG_STR_SNG))
                resultFlags += wxString("|") + TFLAG_STR_SNG;
            // The profile's text may name the wrong structure, so it is dropped and built anew
            // below.
            description.clear();
        }
    }

    if (resultFlags.Contains(TFLAG_STR_SHOOTOUT))
    {
        if (tables == 1)
            tables = 0;
        entrants = entrantsSeen;
    }

    // Called twice because the description may come from the profile or be built below. The first
    // call also sets the speed that the built description uses; repeating it changes nothing more.
    auto lottery = [this]() {
        if (resultFlags.Contains(TFLAG_STR_SNG) && resultFlags.Contains(TFLAG_STR_LOTTERY) && starting_chips == 300)
        {
            description.Replace("Hyper-Turbo", "Ultra-Turbo FLASH");
            resultSpeed = TVAL_SPEED_ULTRA_TURBO;
        }
    };
    lottery();

    // Flags are completed only when there is no description yet; a profile that brings its own
    // text keeps its flags as they are.
    if (description.empty())
    {
        if (bounty_fee > 0.001 && !resultFlags.Contains(TFLAG_STR_BOUNTY) && !resultFlags.Contains(TFLAG_STR_PROGBOUNT))
            resultFlags += wxString("|") + (flags.Contains(TFLAG_STR_PROGBOUNT) ? TFLAG_STR_PROGBOUNT : TFLAG_STR_BOUNTY);
        if (hasRebuys && !resultFlags.Contains(TFLAG_STR_REBUY) && !resultFlags.Contains(TFLAG_STR_RE_ENTRY))
            resultFlags += wxString("|") + TFLAG_STR_REBUY;
        if (resultsHaveSatelliteSeat && !resultFlags.Contains(TFLAG_STR_SATELLITE) &&
            !resultFlags.Contains(TFLAG_STR_STEPS))
            resultFlags += wxString("|") + TFLAG_STR_SATELLITE;
        if (resultFlags.Contains(TFLAG_STR_PROGBOUNT) && resultFlags.Contains(TFLAG_STR_BOUNTY))
        {
            // The separator must go with the word: the first replacement covers the word after
            // another flag, the second covers it at the front.
            resultFlags = wxReplace(resultFlags, "|BOUNTY", wxString());
            resultFlags = wxReplace(resultFlags, "BOUNTY|", wxString());
        }
        // Has to follow all the additions above, since the description is made from these flags.
        typeFlags = LookupManager::getTourneyFlagsFromTags(resultFlags);
        description = LookupManager::getTableTypeDesc(tables, tableSeats, resultSpeed, typeFlags);
    }
    lottery();

    if (!confirm)
        return true;
    const int answer = wxMessageBoxVN3("This tournament has been detected as: " + description +
                                           "\nWould you like to proceed?",
                                       "Tournament Detected", wxYES_NO, nullptr, true, wxOK, 0, "&OK", "&Cancel",
                                       "&Yes", "&No");
    // A refusal only changes the return value; the members set above keep the detected values.
    return answer == wxYES;
}
