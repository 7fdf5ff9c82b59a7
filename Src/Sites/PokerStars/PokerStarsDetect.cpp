// Which texts the PokerStars parser reads and in which mode, the return to the state of
// a fresh file, and the game of a header.
#include <utility>
#include <vector>

#include "Core/StringFunctions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Sites/PokerStars/PokerStarsServices.h"

namespace
{
// Clubs and sites that write the "Poker Hand #" layout of their own: their texts belong
// to other parsers.
const char* const kOtherPokerHandSites[] = {
    "PPPoker",         "FishPoker",        "RealPoker",        "UPoker",          "WePoker",
    "Run It Once Poker", "9stacksPoker",   "XPoker",           "EvenbetPoker",    "SwCPoker",
    "PokerPlanets",    "PokerSaintPoker",  "PokerHighPoker",   "RAPoker",         "LatAmPokerNetwork",
    "LatAmPoker",      "bestbet360Poker",  "ilovepokerPoker",  "pokerenchilePoker", "uegosvegasPoker",
    "tutincazoPoker",  "oncashinoPoker",   "givabetPoker",     "juegaenlineaPoker", "ganalucasPoker",
    "juegosfestivalPoker", "BetPlay",      "SupremaPoker",     "WePokerPlus",     "BetRivers Poker",
};

// The headers of the family with the language of their tournament texts; the first one
// found in the text wins.
const std::vector<std::pair<wxString, int>>& headerTable()
{
    // Built on the first call and kept afterwards. supportsHistory walks the entries in order and
    // copies the number beside the matching header into language.
    static const std::vector<std::pair<wxString, int>> table = {
        {"PokerStars Game", 0},       {"PokerStars Zoom", 0},      {"PokerStars Casino Hand", 0},
        {"PokerStars Tournament #", 0}, {"PokerStars Torneo", 2},  {"PokerStars Home Game", 0},
        {"Full Tilt Rush Hand #", 0}, {"Full Tilt Zoom Hand #", 0}, {"Full Tilt Hand #", 0},
        {"Full Tilt Tournament #", 0}, {"Sisal Hand #", 0},        {"Sisal Zoom Hand #", 0},
        {"Sisal Tournament #", 0},
    };
    return table;
}

bool containsIgnoreCase(const wxString& text, const wxString& what)
{
    // A match at the very start gives 0, so only a negative result means that nothing was found.
    return wxFindIgnoreCase(text, what, 0) >= 0;
}
}

// Answers whether the text can be read and, on the way, sets the mode for reading it: file_kind,
// language, cad_in_file_name and the list and audit fields. The tests run from hand headers to
// tournament lists, audits and workbooks, and the first one that decides ends the method.
bool PokerStarsHandHistory::supportsHistory(const wxString& path, const wxString& text)
{
    // Cleared on every call because reset() leaves both alone; a mode chosen for the previous file
    // would otherwise carry over.
    file_kind = 0;
    language = 0;
    cad_in_file_name = path.Contains(" - CAD ");

    // Rupee hands are PokerStars India's.
    const wxString& rupee = CurrencyManager::sm_inr;
    // An empty sign would be found in every text, hence the check. This test must come before the
    // next one, which would accept these hands.
    if (text.Contains("PokerStars Hand #") && !rupee.empty() && text.Contains(rupee))
        return false;

    if (containsIgnoreCase(text, "PokerStars Hand"))
        return true;

    const int pokerHand = wxFindIgnoreCase(text, "Poker Hand #", 0);
    if (pokerHand >= 0)
    {
        // "RealPoker Hand #" also contains "Poker Hand #", so the named sites have to be ruled out
        // before the number is looked at.
        for (const char* site : kOtherPokerHandSites)
            if (containsIgnoreCase(text, wxString::Format("%s Hand #", site)))
                return false;
        // "Poker Hand #" is 12 characters long, so a match at 5 puts the hand number at 17. A text
        // that ends there, or goes on with something other than a digit, is refused without trying
        // the later tests.
        const size_t next = static_cast<size_t>(pokerHand) + 12;
        if (next >= text.length())
            return false;
        const wxUniChar c = text[next];
        return c.GetValue() >= '0' && c.GetValue() <= '9';
    }

    for (const auto& [header, headerLanguage] : headerTable())
        if (text.Contains(header))
        {
            language = headerLanguage;
            return true;
        }

    // A tournament list rather than hands. The ending is compared by exact case, so ".csv" gives
    // kind 5 and any other path, even ".CSV", gives kind 4.
    if (text.Contains("Tournaments played by '") || text.Contains("<title>TOURNEYS:"))
    {
        file_kind = path.EndsWith(".csv") ? 5 : 4;
        list_sit_and_go = false;
        work_lines.allocate(0, 1000);
        list_rows.allocate(0, 1000);
        list_first_pass = true;
        return true;
    }

    // An audit is recognized only by its opening words: kind 1 for the English ones, kind 2 for
    // the Italian ones. Kind minus one picks the keyword row in d_uvor below.
    if (text.StartsWith("Playing History Audit "))
        file_kind = 1;
    if (text.StartsWith("Audit storia di gioco"))
        file_kind = 2;
    if (file_kind != 0)
    {
        audit_day_first = false;
        // A keyword of the audit reader may appear under a second spelling.
        const wxString(&words)[27] = d_uvor[file_kind - 1];
        // The second spelling is the key and the keyword at the other index is the value it stands
        // for.
        audit_aliases[words[7]] = words[1];
        audit_aliases[words[13]] = words[18];
        audit_aliases[words[9]] = words[2];
        return true;
    }

    // Audits in another form end here with a message to the user, since neither opening above
    // matched.
    if (text.Contains("audit at PokerStars:") || text.Contains("<title>Playing History Audit"))
    {
        PokerStarsServices::statusMessage(
            1, "Only audit files requested from the PokerStars Lobby in csv format are currently supported.");
        return false;
    }

    // A spreadsheet export (a zip archive), read through the PokerStars feeder.
    return path.EndsWith(".xlsx") && text.StartsWith("PK");
}

// Clears what was gathered from a file, but not file_kind, language or cad_in_file_name, which
// supportsHistory sets. processGameInfo also calls this when it refuses certain games.
void PokerStarsHandHistory::reset()
{
    bounty_dollars = 0.0;
    buyin_dollars = 0.0;
    fee_dollars = 0.0;
    work_lines.release();
    m_finishedTourneys.release();
    m_finishRecords.release();
    m_auditRebuys.release();
    m_auditAddons.release();
    seat_names.allocate(10, 10);
    buffered_places.release();
    summary_winners.release();
    section = 1;
    // -1 cannot be confused with index 0, the first place.
    hero_place_index = -1;
    HandHistory::reset();
}

// Sets the game member and returns true for a known game. The suffix is written only for Omaha and
// otherwise keeps the caller's value, so the caller should pass it empty; processGameInfo appends
// it to the limit. An unknown game changes neither.
bool PokerStarsHandHistory::getGameType(wxString text, wxString& suffix)
{
    // The text is a copy, so lowering it does not affect the caller.
    text.MakeLower();
    if (text.Contains("hold'em"))
    {
        game = "Holdem";
        return true;
    }
    if (text.Contains("omaha"))
    {
        // "Omaha Hi/Lo Pot Limit" gives the suffix " Hi/Lo"; without "hi/lo" the game counts as
        // high only.
        if (text.Contains("hi/lo"))
        {
            suffix = " Hi/Lo";
            game = "Omaha Hi/Lo";
        }
        else
        {
            suffix = " Hi";
            game = "Omaha Hi";
        }
        return true;
    }
    // Stored as Holdem; processGameInfo marks such hands by adding " AOF" to the limit.
    if (text.Contains("all-in poker"))
    {
        game = "Holdem";
        return true;
    }
    return false;
}
