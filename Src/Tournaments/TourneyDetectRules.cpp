// The rule files' site sections, the site settings string, the options of the
// "TournamentDetect" settings section and the corrections.
#include "Database/Lookups/TourneyDetect.h"

#include <limits>
#include <memory>

#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Database/Lookups/LookupManager.h"
#include "HandHistory/Input/SiteInterfaceManager.h"

namespace
{
const char* const kComponent = "TourneyDetect";
const char* const kSection = "TournamentDetect";

// The site's section: the first whose name begins with the site's name, from just after
// the name to the next "</site>".
wxString siteSection(const wxString& text, const wxString& name)
{
    return wxGetBetween(text, "<site name=\"" + name, wxString("</site>"), 0, 0);
}
} // namespace

void TourneyDetect::applyUnknownFinishOptions()
{
    unknownFinishRefundBuyin = Options::getBoolean(kSection, "UnknownFinishRefundBuyin", false);
    unknownFinishIcmAward = Options::getBoolean(kSection, "UnknownFinishICMAward", false);
    netAdjAllPlayers = Options::getBoolean(kSection, "NetAdjAllPlayers", true);
    netAdjActivePlayerDecisions = Options::getBoolean(kSection, "NetAdjActivePlayerDecisions", false);
}

// Runs before a settings string is applied, so a key the string lacks keeps the value given here
// and not the one a previous site left. The clearing of rebuyIncludesFee matters most:
// setSiteDefaults inserts into it and never empties it.
void TourneyDetect::setSiteDefaultValues()
{
    speedTurbo = 5;
    speedSuperTurbo = 3;
    speedHyperTurbo = 1;
    maxChipsSuperTurbo = 5000;
    maxChipsHyperTurbo = 5000;
    validSeats = "2,3,4,5,6,8,9,10";
    clockHands = false;
    rebuyIncludesFee.clear();
    retainFlags.clear();
    historyQuality = 1;
    synchroBreakMinute = 0;
    synchroBreakLength = 0;
    handOrder = "date_played";
    calcRebuys = true;
    rebuyParse.clear();
    rebuyParsePattern.clear();
    addonParsePattern.clear();
    resultFlags.clear();
    rebuyPeriod = 0;
}

// Splits the string at semicolons and takes the key from the left of the first equals sign, the
// value from between the single quotes. For speed_turbo='6';valid_seats='2,6,9' that gives
// speedTurbo 6 and the seat list 2,6,9. Commas may stand in a value, a semicolon may not because
// it ends the piece. Pieces without an equals sign and unknown keys are passed over.
void TourneyDetect::setSiteDefaults(const wxString& settings)
{
    const wxStringArray pieces = wxTokenize(settings, ";", false);
    for (int i = 0; i < pieces.getCount(); ++i)
    {
        const wxString& piece = pieces[i];
        const int equals = piece.Find('=');
        if (equals == wxNOT_FOUND)
            continue;
        const wxString key = piece.Left(equals);
        const wxString value = wxGetBetween(piece, "='", "'", 0, 0);
        const int number = wxGetAsInt(value, 10, 0);
        if (key == "speed_turbo")
            speedTurbo = number;
        else if (key == "speed_super_turbo")
            speedSuperTurbo = number;
        else if (key == "speed_hyper_turbo")
            speedHyperTurbo = number;
        else if (key == "max_chips_super_turbo")
            maxChipsSuperTurbo = number;
        else if (key == "max_chips_hyper_turbo")
            maxChipsHyperTurbo = number;
        else if (key == "history_quality")
            historyQuality = number;
        else if (key == "valid_seats")
            validSeats = value;
        else if (key == "retain_flags")
            retainFlags = value;
        else if (key == "hand_order")
            handOrder = value;
        else if (key == "clock")
            clockHands = value == "hands";
        else if (key == "rebuy_includes_fee")
        {
            const wxStringArray words = wxTokenize(value, "|", false);
            for (int k = 0; k < words.getCount(); ++k)
                rebuyIncludesFee.insert(words[k]);
        }
        else if (key == "synchro_break")
        {
            // A value of 55:5 gives minute 55 and length 5. Without a colon both become 0, the
            // same as when the key is absent.
            const int colon = value.Find(':');
            synchroBreakMinute = colon == wxNOT_FOUND ? 0 : wxGetAsInt(value.Left(colon), 10, 0);
            synchroBreakLength = colon == wxNOT_FOUND ? 0 : wxGetAsInt(value.Mid(colon + 1), 10, 0);
        }
        else if (key == "calc_rebuys")
        {
            // The text "false" is the one value that has an effect; anything else leaves what was
            // set before.
            if (value == "false")
                calcRebuys = false;
        }
        else if (key == "rebuy_parse")
        {
            // The value must hold exactly two patterns, rebuy first and add-on second. Otherwise
            // rebuyParse is emptied again, because the rebuy code tests that string alone to
            // decide whether entries come from patterns or from chip amounts.
            rebuyParse = value;
            const wxStringArray parts = wxTokenize(value, "|", false);
            if (parts.getCount() == 2)
            {
                rebuyParsePattern = parts[0];
                addonParsePattern = parts[1];
            }
            else
                rebuyParse.clear();
        }
    }
}

void TourneyDetect::loadSiteVariables(const wxString& siteNameValue)
{
    setSiteDefaultValues();
    const int id = LookupManager::sm_inst.getSiteId(siteNameValue);
    // A known id without an interface ends here with the built-in values, and siteName keeps its
    // former value. A negative id is not turned away: its sections are still looked up by name.
    if (id >= 0 && !SiteInterfaceManager::sm_inst.getInterfaceFromID(id))
    {
        logMessage(kComponent, wxString::Format("Invalid Site: %d, Using Defaults", id));
        return;
    }
    siteName = siteNameValue;
    wxString defaults;
    {
        // The cache is shared between detectors, so the lookup and the filling happen under one
        // lock. The settings string is copied out and applied after the lock is released.
        std::lock_guard<std::recursive_mutex> lock(sm_siteDataCache_cs);
        auto found = sm_siteDataCache.find(siteNameValue);
        if (found != sm_siteDataCache.end())
            defaults = found->second.defaults;
        else
        {
            // The order sets the priority. The first defaults attribute in the joined text is
            // used, so a site's own settings come before the Generic ones, and the two are not
            // merged.
            const wxString combined = siteSection(sm_tdXML, siteNameValue) + siteSection(sm_tdUserXML, siteNameValue) +
                                      siteSection(sm_tdXML, "Generic") + siteSection(sm_tdUserXML, "Generic");
            SiteData data;
            data.profiles = vnTokenizeBetween(combined, "<t ", "</t>", false);
            data.corrections = vnTokenizeBetween(combined, "<correct ", "</correct>", false);
            data.defaults = wxGetBetween(combined, "defaults=\"", "\"", 0, 0);
            auto facts = std::make_shared<std::vector<ProfileFacts>>();
            for (int i = 0; i < data.profiles.getCount(); ++i)
            {
                // Profiles, their split rules and their facts share one index. The rules of
                // profile i must be added before profileFacts reads them on the next line.
                data.profileRules.add(wxTokenize(wxGetBetween(data.profiles[i], "RULES=\"", "\"", 0, 0), ";", false));
                facts->push_back(profileFacts(data.profiles[i], data.profileRules[i]));
            }
            data.facts = facts;
            defaults = data.defaults;
            sm_siteDataCache[siteNameValue] = data;
        }
    }
    setSiteDefaults(defaults);
}

// Works in two passes: every entry is scored before any is applied, so values set by one
// correction cannot change the outcome of another's rules. The first rule error is returned at
// once, with nothing applied; an empty string means success.
wxString TourneyDetect::handleCorrections(const wxStringArray& entries, uint32_t mask)
{
    Array<double> scores;
    for (int e = 0; e < entries.getCount(); ++e)
    {
        const wxStringArray rules = wxTokenize(wxGetBetween(entries[e], "RULES=\"", "\"", 0, 0), ";", false);
        Array<bool_ref> outcomes;
        for (int r = 0; r < rules.getCount(); ++r)
        {
            for (int v = 0; v < tests.getCount(); ++v)
            {
                // Bit v of the mask admits test v, so a mask of 5 admits tests 0 and 2. The bound
                // of 32 keeps the shift within the width of the mask.
                if (v < 32 && (mask & (1u << v)) && termNames(rules[r], tests[v].name))
                {
                    const wxString error = testRule(rules[r], outcomes, tests[v], static_cast<int>(mask));
                    if (!error.empty())
                        return error;
                }
            }
        }
        int passed = 0;
        for (int k = 0; k < outcomes.getCount(); ++k)
            passed += outcomes[k] ? 1 : 0;
        // An entry for which no test ran scores 0 and is therefore not applied. Three passes out
        // of four give 75, which is also too little: all outcomes must pass.
        scores.add(outcomes.getCount() == 0 ? 0.0 : 100.0 * passed / outcomes.getCount());
    }
    for (int e = 0; e < entries.getCount(); ++e)
    {
        if (scores[e] > 99.99)
            setGlobalsFromXML(entries[e]);
    }
    return wxString();
}

void TourneyDetect::siteDefaultCorrections()
{
    wxStringArray collected;
    {
        std::lock_guard<std::recursive_mutex> lock(sm_siteDataCache_cs);
        const SiteData& data = sm_siteDataCache[siteName];
        // Collected from the end, so Generic corrections are applied before the site's own. The
        // strings are copied because the reference into the cache may be used only under the lock.
        for (int i = data.corrections.getCount() - 1; i >= 0; --i)
        {
            if (data.corrections[i].Contains("SITE_DEFAULTS"))
                collected.add(data.corrections[i]);
        }
    }
    if (collected.isEmpty())
        return;
    // The assumed add-on time is one hour after the start, 20:00 for a 19:00 tournament. It is set
    // before the rules run, and updateRebuyAddonCosts can later derive the rebuy period from it.
    if (maxAddons != 0 && !addonTime.IsValid() && date.IsValid())
        addonTime = date + wxTimeSpan::Milliseconds(3600000);
    handleCorrections(collected, std::numeric_limits<uint32_t>::max());
}

// Compares entrants per seat with the configured count as a fraction. With a default of 1 and 9
// seats, 10 entrants give 1.11 and the count goes back to 0, meaning unknown, while 9 entrants
// keep the 1. Whole-number division would miss that tenth entrant.
void TourneyDetect::setDefaultTables()
{
    tables = Options::getInteger(kSection, "DefaultTables", 0);
    // Without seats per table any entrant at all makes more tables than the default.
    const bool moreTables =
        tableSeats == 0 ? entrants > 0 : static_cast<double>(entrants) / tableSeats > tables;
    if (tables != 0 && moreTables)
    {
        addWarning("Table count uncertain MTT.");
        tables = 0;
    }
    else
        addWarning("Table count uncertain - default value used.");
}
