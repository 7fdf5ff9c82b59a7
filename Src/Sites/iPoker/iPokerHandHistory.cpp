/*
 * Turns iPoker hand texts and tournament summaries, line by line, into the on...() calls of the
 * HandHistory base. nextLine() gives each line to the handler of the current section: 1 is the
 * header, 2 the table, 3 seats and posts, 4 to 7 the streets, 8 the hand summary, 9 and 11 a
 * tournament summary. The handlers move the section on themselves, and a blank line closes a hand
 * or a tournament. Tournament headers give no blinds, so on the first pass the limit text holds
 * the placeholder "<>" for them. If the posts leave the big blind unknown, the hand is requested
 * again through onForceRetry().
 */
#include "Sites/iPoker/iPokerHandHistory.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Lookups/LookupManager.h"
#include "Database/Lookups/TourneyDetect.h"
#include "Sites/iPoker/iPokerOptions.h"

// Blinds waiting for their hand, keyed by game code and shared by all instances. sm_blindsOrder
// maps each entry's rising order number back to its game code, so its first element is the oldest
// entry. The two maps must change together, under sm_blinds_cs.
std::map<wxString, iPokerHandHistory::Blinds> iPokerHandHistory::sm_blinds;
std::map<unsigned long long, wxString> iPokerHandHistory::sm_blindsOrder;
unsigned long long iPokerHandHistory::sm_blindsCounter = 0;
std::recursive_mutex iPokerHandHistory::sm_blinds_cs;

namespace
{
// The text between the first `from` and the next `to` after it; empty when either is
// missing. An empty `to` runs to the end.
wxString between(const wxString& text, const wxString& from, const wxString& to)
{
    return wxGetBetween(text, from, to, 0, 0);
}

wxString stripped(wxString text)
{
    text.Trim(true).Trim(false);
    return text;
}

int toInt(const wxString& text)
{
    return wxGetAsInt(stripped(text), 10, 0);
}

// A blind amount with no decimals, separators or currency mark.
wxString chipsText(double value)
{
    return wxFormatMoney(value, 0, false, wxString());
}

// The limit's stakes: its text between "|" and the next blank.
wxString limitStakes(const wxString& limit)
{
    return between(limit, wxS("|"), wxS(" "));
}

// From this day on the fee is part of a rebuy's price; see calculateRebuyTotal().
const wxDateTime& rebuyCostDate()
{
    static const wxDateTime date(15, wxDateTime::Aug, 2016);
    return date;
}

// Place lines without cost fields get their rebuys counted from this day on; see
// processTnySumPlace().
const wxDateTime& rebuyCountDate()
{
    static const wxDateTime date(26, wxDateTime::Sep, 2011);
    return date;
}
}

// The ten player slots stand for seats 1 to 10. The clock check in processGameInfo() counts as
// done unless auto import is running, since hands from old files are expected to differ from the
// present time. DBL_MAX marks the rebuy price as not worked out yet.
iPokerHandHistory::iPokerHandHistory()
    : HandHistory(SITE_ID, wxS("iPoker"), wxS("iPoker Network"))
    , players(10)
    , euroSymbol(CurrencyManager::sm_eur)
    , offsetChecked(!HandHistory::isAutoImportRunning())
    , rebuyTotal(DBL_MAX)
{
    // An empty symbol would be found in any text, which would make the Contains() tests on it
    // meaningless.
    if (euroSymbol.empty())
        euroSymbol = wxString::FromUTF8("\xE2\x82\xAC");
}

iPokerHandHistory::~iPokerHandHistory() = default;

// Drops the hand in progress. Back in section 1, the remaining lines go to processGameInfo(),
// which ignores them until the next header.
void iPokerHandHistory::reset()
{
    section = 1;
    anonymousTable = false;
    HandHistory::reset();
}

// Stores the blinds of a game until processTables() reads that hand and takes them out.
// Registering a game again makes it the newest: after A (1), B (2) and A again (3), B is the
// oldest and the first to go when BLINDS_LIMIT is passed.
void iPokerHandHistory::registerBlinds(const wxString& gameCode, const wxString& smallBlind, const wxString& bigBlind)
{
    std::lock_guard<std::recursive_mutex> lock(sm_blinds_cs);
    auto found = sm_blinds.find(gameCode);
    // The old order number has to go first. Left behind, it would later make the loop below erase
    // the renewed entry as if it were the oldest.
    if (found != sm_blinds.end())
        sm_blindsOrder.erase(found->second.order);
    Blinds& entry = sm_blinds[gameCode];
    entry.small = smallBlind;
    entry.big = bigBlind;
    entry.order = ++sm_blindsCounter;
    sm_blindsOrder[entry.order] = gameCode;
    // Games whose text is never parsed would stay for ever: the oldest go first.
    while (sm_blinds.size() > BLINDS_LIMIT && !sm_blindsOrder.empty())
    {
        sm_blinds.erase(sm_blindsOrder.begin()->second);
        sm_blindsOrder.erase(sm_blindsOrder.begin());
    }
}

size_t iPokerHandHistory::registeredBlinds()
{
    std::lock_guard<std::recursive_mutex> lock(sm_blinds_cs);
    return sm_blinds.size();
}

bool iPokerHandHistory::hasRegisteredBlinds(const wxString& gameCode)
{
    std::lock_guard<std::recursive_mutex> lock(sm_blinds_cs);
    return sm_blinds.count(gameCode) != 0;
}

// Accepts hands with a "GAME #" header and a "*** HOLE " marker, texts with one of four fixed
// marks, and summaries that open with "Tournament #:" and have a "Started:" line. "MERGE_GAME #"
// also contains "GAME #", so it has to be ruled out separately.
bool iPokerHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    if (text.Contains(wxS("GAME #")) && text.Contains(wxS("*** HOLE ")) && !text.Contains(wxS(" GAME #")) &&
        !text.Contains(wxS("MERGE_GAME #")) && !text.Contains(wxS("Merge Game #")))
        return true;
    if (text.Contains(wxS("<ipoints>")) || text.Contains(wxS("iPoker Tournament Summary")) || text.Contains(wxS("<ipoints />")) ||
        text.Contains(wxS("<mode>real</mode>")))
        return true;
    return text.StartsWith(wxS("Tournament #:")) && text.Contains(wxS("Started:"));
}

// Runs the section's handler on a line with text. A blank line is ignored before a header, ends
// the hand in section 8, leads from the tournament facts to the places in 9 and ends the
// tournament in 11; elsewhere it means that the text broke off. The result is true in every case.
bool iPokerHandHistory::nextLine(wxString line)
{
    if (line.StartsWith(wxS("Warning:")))
        onError(line);
    if (!line.empty())
    {
        switch (section)
        {
        case 1: processGameInfo(line); break;
        case 2: processTables(line); break;
        case 3: processPlayers(line); break;
        case 4: processPreflop(line); break;
        case 5: processFlop(line); break;
        case 6: processTurn(line); break;
        case 7: processRiver(line); break;
        case 8: processSummary(line); break;
        case 9: processTnySumInfo(line); break;
        case 11: processTnySumPlace(line); break;
        default: break;
        }
        // The handlers take the line by reference, so any change they make is passed on here;
        // processSummary() uses this to append a hand description.
        onLine(line);
        return true;
    }
    switch (section)
    {
    case 1:
        break;
    case 8:
        // A missing winner is an error only once onRetry() is above 0. On the first pass such a
        // hand goes on to the branches below.
        if (winnerCount == 0 && onRetry() > 0)
        {
            onError(wxS("No winners found.  Hand #") + handNumber);
            section = 1;
        }
        else if (forceRetry)
        {
            onForceRetry(true);
            section = 1;
        }
        else
        {
            // The third argument is true for headers without "Uncalled:Y" and for client versions
            // below the limit, the same split that processSummary() makes for its onWinner()
            // calls.
            onHandEnd(potTotal, rakeTotal, !uncalledIncluded || clientVersion < 17010705u, 0);
            section = 1;
        }
        break;
    case 9:
        section = 11;
        onLine(line);
        break;
    case 11:
        onTnySumEnd();
        section = 1;
        break;
    case 3:
        // Hands whose header has "-" for the stakes may have blank lines here; for the others a
        // blank line falls through to the error.
        if (dashHeader)
        {
            onLine(line);
            break;
        }
        [[fallthrough]];
    default:
        onError(wxS("Encountered unexpected end of hand history."));
        section = 1;
        break;
    }
    return true;
}

// Catches a hand or tournament summary that breaks off. A new "GAME #" header reports the error,
// sets section 1 and is pushed back, so the hand it opens is still read. Callers must return at
// once on false, because the section has already changed.
bool iPokerHandHistory::verifyLine(const wxString& line)
{
    if (!line.StartsWith(wxS("GAME #")))
        return true;
    onError(wxS("Encountered unexpected end of hand history."));
    section = 1;
    pushLine(line, false, false);
    return false;
}

// Moves to the section a "***" marker names. Flop, turn and river markers carry their cards in the
// same line, so their handler runs at once; it knows its own marker and does not call back here.
// The section can also go back, as when a "*** TURN" for a second board follows a river.
void iPokerHandHistory::checkNextSection(wxString& line)
{
    if (line.Contains(wxS(": ")))
        return;
    if (line.StartsWith(wxS("*** HOLE ")))
        section = 4;
    else if (line.StartsWith(wxS("*** FLOP")))
    {
        section = 5;
        processFlop(line);
    }
    else if (line.StartsWith(wxS("*** TURN")))
    {
        section = 6;
        processTurn(line);
    }
    else if (line.StartsWith(wxS("*** RIVER")))
    {
        section = 7;
        processRiver(line);
    }
    else if (line.StartsWith(wxS("*** SUMMARY")) || line.StartsWith(wxS("*** SHOW DOWN")))
    {
        // Either marker ends the action. A "*** SUMMARY" after "*** SHOW DOWN" arrives in section
        // 8, where processSummary() skips it, so onActionEnd() is not called twice.
        section = 8;
        onActionEnd();
    }
}

// ---- Header ---------------------------------------------------------------------------

void iPokerHandHistory::processGameInfo(wxString& line)
{
    if (line.StartsWith(wxS("iPoker Tournament Summary")))
    {
        section = 9;
        return;
    }
    // Unlike the title line above, this line already holds the tournament number, so it is
    // processed at once and does not just switch the section.
    if (line.StartsWith(wxS("Tournament #")))
    {
        section = 9;
        processTnySumInfo(line);
        return;
    }
    if (!line.StartsWith(wxS("GAME #")))
        return;

    // The columns below are found by position, so the version fields are cut from a copy;
    // otherwise they would end up in the game text. The line itself stays whole for the messages
    // and onLine().
    wxString text = line;
    uncalledIncluded = false;
    if (text.Contains(wxS("Version")))
    {
        const wxString version = between(text, wxS("Version:"), wxS(" "));
        const wxString uncalled = between(text, wxS("Uncalled:"), wxS(" "));
        uncalledIncluded = uncalled == wxS("Y");
        if (!version.empty())
        {
            text = wxReplace(text, wxS(" Version:") + version + wxS(" Uncalled:") + uncalled, wxString());
            clientVersion = iPokerOptions::versionAsUint32(version);
        }
    }
    else
        clientVersion = 0;

    if (text.Contains(wxS("GAMETYPE: ")))
    {
        section = 1;
        onError(wxS("Unknown gametype. Please Contact Support. (") + line + wxS(")"));
        return;
    }

    speedTable = false;
    dashHeader = false;
    bool tournament = false;
    if (text.Contains(wxS(" Tournament")))
    {
        tournament = true;
        // Replacing the word with a blank leaves several blanks in a row before the date, so the
        // stakes column comes out empty and the game text keeps its place.
        text = wxReplace(text, wxS("Tournament"), wxS(" "));
    }

    // Counts blanks from the right, because the game text can have any number of words while
    // stakes, date and time are one word each. h is the blank before the time, i the one before
    // the date and j the one before the stakes.
    const int h = text.rfind(' ') == wxString::npos ? -1 : static_cast<int>(text.rfind(' '));
    const int i = h > 0 ? wxFindReverse(text, wxS(" "), h - 1) : -1;
    const int j = i > 0 ? wxFindReverse(text, wxS(" "), i - 1) : -1;
    const wxString number = between(text, wxS("#"), wxS(" "));
    const int numberAt = number.empty() ? -1 : static_cast<int>(text.find(number));
    if (h < 0 || i < 0 || j < 0 || numberAt < 0)
    {
        section = 1;
        onError(wxS("Invalid hand history line: ") + line);
        return;
    }
    // k is the last character of the number and k + 2 the first of the game text. In "GAME #77
    // Texas Holdem NL $1/$2" plus date and time, k is 7, so the game runs from index 9 to j,
    // "Texas Holdem NL", and the stakes are "$1/$2".
    const int k = numberAt + static_cast<int>(number.length()) - 1;
    const wxString gameCut = k + 2 <= j ? text.Mid(k + 2, j - (k + 2)) : wxString();
    wxString game = stripped(gameCut);
    wxString stakes = stripped(text.Mid(j + 1, i - j - 1));
    wxString date = stripped(text.Mid(i + 1, h - i - 1));
    wxString time = stripped(text.Mid(h + 1));
    wxString lower = game.Lower();

    // With "-" in the stakes column the last word of the game text gives the limit. "Holdem 1/2"
    // becomes the cash game "holdem" at "€1/€2", while "Holdem NL" is taken as a tournament with
    // no stakes. With any other number of words the header is passed over and the section stays 1.
    if (stakes == wxS("-"))
    {
        const wxStringArray words = wxTokenize(lower, wxS(" "), false);
        wxString limitWord;
        if (words.getCount() == 3)
        {
            lower = words[0] + wxS(" ") + words[1];
            limitWord = words[2];
        }
        else if (words.getCount() == 2)
        {
            lower = words[0];
            limitWord = words[1];
        }
        else
            return;
        if (limitWord == wxS("nl") || limitWord == wxS("pl") || limitWord == wxS("fl"))
        {
            lower += wxS(" ") + limitWord;
            tournament = true;
            stakes.clear();
        }
        else
            stakes = euroSymbol + wxReplace(limitWord, wxS("/"), wxS("/") + euroSymbol);
        game = lower;
        dashHeader = true;
    }

    // Date and time can come in either order, and the colon tells them apart. A zone may follow
    // the time after a slash: "12:30:00/GMT" becomes "12:30:00 GMT". Without one, the skin's zone
    // for that date is appended.
    if (date.Contains(wxS(":")))
        std::swap(date, time);
    time = wxReplace(time, wxS("/"), wxS(" "));
    wxString dateText = date + wxS(" ") + time;
    if (!time.Contains(wxS(" ")))
        dateText += wxS(" ") + iPokerOptions::skinTimeZone(Time::LegacyParseDate(dateText, false));
    const wxDateTime when = Time::LegacyParseDate(dateText, true);
    if (!when.IsValid())
    {
        section = 1;
        onError(wxS("Invalid date specified in hand history"));
        return;
    }

    // Looks for a time zone error: a gap between hand and clock that is close to a whole number of
    // hours. 122 minutes leave 2 over, so 2 hours are logged; 90 leave 30 and pass. The check
    // repeats with each hand until it has logged once.
    if (!offsetChecked)
    {
        const wxDateTime now = wxDateTime::Now().ToUTC();
        const long minutes = static_cast<long>((now - when).GetMinutes());
        if (std::labs(minutes) > 55 && std::labs(minutes % 60) <= 3)
        {
            logMessage(wxS("iPokerHandHistory"),
                       wxString::Format(wxS("Error: Hand #%s was imported offset by %i hours (hand: %s, now: %s)"), number,
                                        static_cast<int>(std::labs(minutes) / 60),
                                        when.Format(wxS("%Y-%m-%d %H:%M:%S")), now.Format(wxS("%Y-%m-%d %H:%M:%S"))));
            offsetChecked = true;
        }
    }

    wxString name;
    // Tested before "hold", since a text such as "six plus holdem" contains both.
    if (lower.Contains(wxS("six plus")))
        name = wxS("Holdem 6+");
    else if (lower.Contains(wxS("hold")))
        name = wxS("Holdem");
    else if (lower.Contains(wxS("omaha")) || lower == wxS("plo"))
        name = wxS("Omaha");
    else
    {
        onWarning(wxS("Unrecognized game type: ") + gameCut, false);
        section = 1;
        return;
    }

    wxString limit;
    // A retry starts from the blinds text kept in tournamentBlindsText. On the first pass "<>"
    // takes its place, to be replaced by processTables() or processPlayers().
    if (tournament)
        limit = onRetry(number) != 0 ? tournamentBlindsText : wxString(wxS("<>"));
    else
        limit = stakes;
    wxString suffix;
    if (lower.Contains(wxS(" nl")))
        suffix = wxS(" NL");
    else if (lower.Contains(wxS(" pl")))
        suffix = wxS(" PL");
    if (!suffix.empty())
    {
        // A tournament keeps its whole blinds text in front of the suffix. A cash game is named by
        // its big blind alone, so "$1/$2.00" with " nl" becomes "$2 NL"; without a suffix the full
        // stakes stay.
        if (tournament)
            limit += suffix;
        else
        {
            const wxString big = stakes.Contains(wxS("/")) ? stakes.AfterFirst('/') : stakes;
            limit = wxReplace(big, wxS(".00"), wxString()) + suffix;
        }
    }
    limit = wxReplace(limit, wxS(".00"), wxString());
    limit = wxReplace(limit, wxS("$."), wxS("$0."));
    // Omaha carries its kind in both name and limit: "$2 PL" becomes "$2 PL Hi" or "$2 PL Hi/Lo".
    if (name == wxS("Omaha"))
    {
        if (lower.Contains(wxS(" hi-lo")))
        {
            limit += wxS(" Hi/Lo");
            name = wxS("Omaha Hi/Lo");
        }
        else
        {
            limit += wxS(" Hi");
            name = wxS("Omaha Hi");
        }
    }

    if (name == wxS("Holdem 6+"))
    {
        onError(wxS("Unsupported game type: 6+ Hold'em."));
        return;
    }

    // These members are set only now that the header has passed all checks, so a refused header
    // leaves them as they were. From here on the per-hand state is cleared as well, since one
    // object reads many hands.
    handNumber = number;
    handTime = when;
    gameName = name;
    tournamentHand = tournament;
    gameKind = tournament ? wxS("Tournament") : wxS("Cash");
    limitText = limit;
    tournamentNumber.clear();
    maxSeats = 0;
    tableSizeRead = 0;
    onHandBegin(handNumber, handTime, 0x400010ULL);
    forceRetry = false;
    anteAllin = bigBlindAllin = smallBlindAllin = false;
    anteAllinPlayer.clear();
    anonymousTable = false;
    potTotal = rakeTotal = 0;
    blindPostCount = 0;
    smallBlind = bigBlind = anteAmount = 0;
    playerCount = winnerCount = 0;
    heroCardsSeen = false;
    tableSmallBlindText.clear();
    tableBigBlindText.clear();
    for (PlayerInfo& p : players)
    {
        p.name.clear();
        p.stack = 0;
        p.holeCards = Array<wxString>();
    }
    // Starting values for the hand: processTables() changes them when it knows the table size, and
    // processPlayers() withdraws them when certain seats are taken.
    treatAsDefault();
    treatAsAllowHU(true);
    treatAsAllowSH(false, true);
    section = 2;
}

// ---- Table lines ------------------------------------------------------------------------

void iPokerHandHistory::processTables(wxString& line)
{
    // The tournament, size and info lines only store values and stay in section 2. They take
    // effect at the "Table " line, which ends the section, so they have to come before it. They
    // are also tested first, because "Table Size" and "Table Info:" begin with "Table "
    // themselves.
    if (!verifyLine(line))
        return;
    if (dashHeader && line.StartsWith(wxS("Tournament")))
    {
        tournamentNumber = between(line, wxS("("), wxS(")"));
        return;
    }
    if (line.StartsWith(wxS("Table Size")))
    {
        tableSizeRead = toInt(line.Mid(11));
        return;
    }
    if (line.StartsWith(wxS("Table Info:")))
    {
        // "Size: 6, Blinds: 10/20" gives a table size of 6 and the blind texts "10" and "20",
        // which calculateCorrectBlinds() prefers to the posted amounts. Items that are not one key
        // and one value are skipped.
        for (const wxString& item : vnTokenizeByString(line.Mid(12), wxS(", ")))
        {
            const wxStringArray kv = vnTokenizeByString(item, wxS(": "));
            if (kv.getCount() != 2)
                continue;
            if (kv[0] == wxS("Size"))
                tableSizeRead = toInt(kv[1]);
            else if (kv[0] == wxS("Blinds"))
            {
                tableSmallBlindText = kv[1].BeforeFirst('/');
                tableBigBlindText = kv[1].Contains(wxS("/")) ? kv[1].AfterFirst('/') : wxString();
            }
        }
        return;
    }
    if (!line.StartsWith(wxS("Table ")))
        return;

    tableName = line.Mid(6);
    wxString buyin;
    const int tail = static_cast<int>(tableName.find(wxS(" (Tournament")));
    bool tournamentTable = false;
    if (tail == static_cast<int>(wxString::npos) || tail < 0)
    {
        if (dashHeader && !tournamentNumber.empty())
            tournamentTable = true;
    }
    else if (!dashHeader)
    {
        // From "Foo, 12345 (Tournament: X Buy-In: €10 + €1)" come the table name "Foo, 12345", the
        // tournament number "12345" and the buy-in "€10+€1". The number is what follows the last
        // ", " of the name.
        const wxString rest = tableName.Mid(tail);
        tableName = stripped(tableName.Left(tail));
        const int comma = wxFindReverse(tableName, wxS(", "), static_cast<int>(tableName.length()) - 1);
        tournamentNumber = comma >= 0 ? tableName.Mid(comma + 2) : tableName.Mid(1);
        buyin = wxReplace(between(rest, wxS("Buy-In: "), wxS(")")), wxS(" "), wxString());
        // Two plus signs mean three parts. A zero last part is dropped, the three characters
        // "+€0", so "€10+€1+€0" becomes "€10+€1". Otherwise the middle part is reported as the
        // bounty.
        if (buyin.Freq('+') == 2)
        {
            if (buyin.EndsWith(euroSymbol + wxS("0")))
                buyin = buyin.Left(buyin.length() - 3);
            else
            {
                bountyAmount = convertCurrencyToDollars(HandHistory::fixChips(between(buyin, wxS("+"), wxS("+")), 14));
                onTnySumBounty(bountyAmount);
            }
        }
        if (buyin.Contains(wxS("Club")) || buyin.Contains(wxS("PP")))
            buyin = wxS("0+0");
        const wxArrayString parts = wxSplit(buyin, '+', '\0');
        if (parts.size() >= 1)
            buyinText = parts[0];
        if (parts.size() >= 2)
            feeText = parts[1];
        tournamentTable = true;
    }
    else
        tournamentTable = true;

    if (tournamentTable)
    {
        // A three-part buy-in is brought down to two here: the first and third parts are added up
        // and the middle one stays behind the plus. The currency mark is taken from the first
        // character.
        if (tableName.Contains(wxS("Twister")))
        {
            const wxArrayString parts = wxSplit(buyin, '+', '\0');
            if (parts.size() == 3)
                buyin = wxString::Format(wxS("%s%.2f+%s"), buyin.Left(1), readAmount(parts[0]) + readAmount(parts[2]),
                                         parts[1]);
        }
        // The "|" separates buy-in and stakes, as in "€10+€1|<> NL". limitStakes() depends on it
        // and gives an empty text for cash tables, which have none.
        limitText = buyin + wxS("|") + limitText;
        // Lower case without blanks, so that spelling variants of the table type match the tests
        // below. Braces go too: "doubleup{*10}" turns into "doubleup*10", and " {*10}" is cut from
        // the table name.
        wxString flat = wxReplace(line.Lower(), wxS(" "), wxString());
        if (flat.Contains(wxS("doubleup")) && flat.Contains(wxS("{")))
        {
            tableName = wxReplace(tableName, wxS(" {") + between(flat, wxS("{"), wxS("}")) + wxS("}"), wxString());
            flat = wxReplace(wxReplace(flat, wxS("{"), wxString()), wxS("}"), wxString());
        }
        // In these formats play ends when half the seats are left: 5 of 10, 4 of 8, 3 of 6 and 2
        // of 4. The name with "doubleornothing" counts as the six-seat form.
        if (flat.Contains(wxS("doubleup*10")))
        {
            onTnyEndAtXPlayers(5);
            maxSeats = 10;
        }
        else if (flat.Contains(wxS("doubleup*8")))
        {
            onTnyEndAtXPlayers(4);
            limitText += wxS(" (8 max)");
            maxSeats = 8;
        }
        else if (flat.Contains(wxS("doubleup*6")) || flat.Contains(wxS("doubleornothing")))
        {
            onTnyEndAtXPlayers(3);
            limitText += wxS(" (6 max)");
            maxSeats = 6;
        }
        else if (flat.Contains(wxS("doubleup*4")))
        {
            onTnyEndAtXPlayers(2);
            limitText += wxS(" (4 max)");
            maxSeats = 4;
        }
        else if (flat.Contains(wxS("twister")))
        {
            limitText += wxS(" (3 max)");
            maxSeats = 3;
        }
    }

    // A speed table's seat count replaces any found above. The speedTable flag makes
    // processPlayers() keep the hand out of the HUD and the session seats.
    int speedSeats = 0;
    if (iPokerCommon::isSpeedTable(tableName, &speedSeats))
    {
        speedTable = true;
        limitText += wxString::Format(wxS(" FAST (%i max)"), speedSeats);
        maxSeats = speedSeats;
        if (speedSeats == 5)
            treatAsAllowSH(true, false);
    }
    // A seat count worked out from the table name wins over the stated size, and a difference only
    // gives a warning. Otherwise the stated size is used, and sizes 2 to 8 are added to the limit,
    // such as " (6 max)"; 9 and 10 add nothing.
    if (tableSizeRead > 0)
    {
        if (maxSeats != 0 && maxSeats != tableSizeRead)
            onWarning(wxString::Format(wxS("table seat mismatch; detected %i, hand history %i"), maxSeats, tableSizeRead),
                      false);
        if (maxSeats == 0)
        {
            maxSeats = tableSizeRead;
            if (maxSeats >= 2 && maxSeats <= 8)
                limitText += wxString::Format(wxS(" (%i max)"), maxSeats);
        }
        treatAs(false, false, false);
    }
    if (tableName.Contains(wxS("Anonym")))
    {
        onSetAnon(true);
        anonymousTable = true;
    }
    if (tableName.StartsWith(wxS("(Fun) ")))
    {
        section = 1;
        onFileWarning(wxS("Play money hands are not supported."));
        return;
    }
    // A decimal comma in a euro buy-in becomes a point, provided fixChips() leaves no comma in the
    // part before the "+". This comes before "<>" is filled in, so commas in blinds inserted below
    // are not touched.
    if (!tournamentNumber.empty() && limitText.Contains(wxS(",")) && limitText.Contains(euroSymbol) &&
        !HandHistory::fixChips(limitText.BeforeFirst('+'), 14).Contains(wxS(",")))
        limitText = wxReplace(limitText, wxS(","), wxS("."));
    {
        // Blinds registered for this hand are used once and then removed from both maps, while the
        // lock keeps other users of the maps out.
        std::lock_guard<std::recursive_mutex> lock(sm_blinds_cs);
        auto found = sm_blinds.find(handNumber);
        if (found != sm_blinds.end())
        {
            tournamentBlindsText =
                HandHistory::fixChips(found->second.small, 14) + wxS("/") + HandHistory::fixChips(found->second.big, 14);
            sm_blindsOrder.erase(found->second.order);
            sm_blinds.erase(found);
        }
    }
    // When nothing was registered, the text may still hold the blinds of an earlier hand.
    // processPlayers() compares them with the posts once the big blind is read.
    limitText = wxReplace(limitText, wxS("<>"), tournamentBlindsText);
    onHandInfo(gameName, gameKind, tableName, limitText, tournamentNumber, maxSeats);
    section = 3;
}

// ---- Seats and posts --------------------------------------------------------------------

iPokerHandHistory::PlayerInfo* iPokerHandHistory::getPlayerByName(const wxString& name)
{
    // Free slots have an empty name, so an empty argument finds the first free slot, not null.
    for (PlayerInfo& p : players)
        if (p.name == name)
            return &p;
    return nullptr;
}

void iPokerHandHistory::processPlayers(wxString& line)
{
    if (!verifyLine(line))
        return;
    // Texts with the "-" header leave out the word "Post", so there a post is known by its kind
    // alone. The result also keeps such lines out of the seat branch when a player's name starts
    // with "Seat ".
    const bool post = line.Contains(wxS(": Post ")) ||
                      (dashHeader && (line.Contains(wxS(" SB ")) || line.Contains(wxS("BB")) || line.Contains(wxS(" Ante "))));
    if (line.StartsWith(wxS("Seat ")) && !post)
    {
        const wxString seatText = between(line, wxS(" "), wxS(":"));
        const wxString name = between(line, wxS(": "), wxS(" ("));
        // The rebuy and addon marks are removed first, since their parentheses would get in the
        // way of finding the stack. In tournaments with the "-" header the stack stands in the
        // second pair of parentheses.
        const wxString work = wxReplace(wxReplace(line, wxS("(REBUY)"), wxString()), wxS("(ADDON)"), wxString());
        wxString chips;
        if (dashHeader && !tournamentNumber.empty())
            chips = between(work, wxS(") ("), wxS(" in chips)"));
        else
            chips = wxGetBetweenReverse(work, wxS(" ("), wxS(" in chips)"), 0, 0);
        const int seat = toInt(seatText);
        // The seat minus one is used as the index into players, which has ten slots.
        if (seat < 1 || seat > 10)
        {
            onError(wxS("Invalid seat specified: ") + seatText + wxS(" (hand #") + handNumber + wxS(")"));
            section = 1;
            return;
        }
        const double stack = readAmount(chips);
        // A seat without chips makes the whole hand unusable, so it is dropped with a warning and
        // the reader waits for the next header.
        if (stack < 0.001)
        {
            onWarning(name + wxS(" declared zero chips in hand #") + handNumber, false);
            reset();
            return;
        }
        onPlayerInfo(seat, name, stack, 0, anonymousTable && name.StartsWith(wxS("Player")), wxString(), 0);
        ++playerCount;
        players[seat - 1].name = name;
        players[seat - 1].stack = stack;
        // A single seat outside 3 and 8 is enough to withdraw the first setting made in the
        // header, and seat 2, 4, 7 or 9 withdraws the second.
        if (seat != 3 && seat != 8)
            treatAsAllowHU(false);
        if (seat == 2 || seat == 4 || seat == 7 || seat == 9)
            treatAsAllowSH(false, false);
        // Each mark stands for one rebuy or addon, priced at the buy-in by calculateRebuyTotal().
        if (!tournamentNumber.empty())
        {
            if (line.Contains(wxS("(REBUY)")))
                onTnySumRebuys(name, 1, calculateRebuyTotal(), 0, false);
            if (line.Contains(wxS("(ADDON)")))
            {
                const double t = calculateRebuyTotal();
                onTnySumAddon(t);
                onTnySumAddons(name, 1, t, 0);
            }
        }
        if (line.EndsWith(wxS(" DEALER")))
            onSeatButton(seat);
        return;
    }
    if (post)
    {
        const wxString name = line.BeforeFirst(':');
        wxString text = line;
        if (text.Contains(wxS(" Allin ")))
        {
            text = wxReplace(text, wxS("Allin "), wxString());
            if (text.Contains(wxS("Ante")))
            {
                // Remembers a player only while no ante amount has been read in this hand, which
                // is the first ante. The big blind branch below uses the name when no small blind
                // is posted.
                anteAllin = true;
                if (anteAmount < 0.001)
                    anteAllinPlayer = name;
            }
            else if (text.Contains(wxS("BB")))
                bigBlindAllin = true;
            else if (text.Contains(wxS("SB")))
                smallBlindAllin = true;
        }
        // "Bob: Post Allin BB €2" has lost "Allin " by now, so the rest is " Post BB €2", the kind
        // "BB" and the amount the last word. With the "-" header " Post" is put in front to give
        // the same shape.
        wxString rest = text.Mid(name.length() + 1);
        if (dashHeader)
            rest = wxS(" Post") + rest;
        const wxString kind = between(rest, wxS(" Post "), wxS(" "));
        const int lastBlank = wxFindReverse(rest, wxS(" "), static_cast<int>(rest.length()) - 1);
        const double amount = readAmount(HandHistory::fixChips(rest.Mid(lastBlank + 1), 14));
        if (rest.Contains(wxS(" Ante ")))
        {
            onAntePost(name, amount);
            anteAmount = amount;
            return;
        }
        // Antes have returned above and are not counted. After the first two blinds, every further
        // post is a dead one.
        ++blindPostCount;
        if (blindPostCount > 2)
        {
            onBlindPostDead(name, amount);
            return;
        }
        if (kind == wxS("SB"))
        {
            onBlindPostSmall(name, amount, 0);
            if (isTournament())
            {
                // An all-in post can be smaller than the real blind, so it sets the level only if
                // chips remain. A stack of 500 posting 50 gives a small blind of 50; a stack of 30
                // posting 30 leaves it at 0.
                const PlayerInfo* p = getPlayerByName(name);
                if (p && p->stack - amount > 0.001)
                    smallBlind = amount;
            }
        }
        else if (kind == wxS("BB"))
        {
            // No usable small blind has been read and the first ante was all-in: that player is
            // entered as the small blind with an amount of 0, ahead of the big blind.
            if (!anteAllinPlayer.empty() && smallBlind < 0.001)
                onBlindPostSmall(anteAllinPlayer, 0, 0);
            onBlindPostBig(name, amount, 0);
            if (isTournament())
            {
                const PlayerInfo* p = getPlayerByName(name);
                // On a retry even an all-in post is accepted, because otherwise the big blind
                // would remain unknown again.
                if (p && (onRetry() > 0 || p->stack - amount > 0.001))
                    bigBlind = amount;
                // Stakes already in the limit are replaced when they differ from what the posts
                // show. A limit that still has "<>" is left for the marker line below to fill.
                const wxString corrected = calculateCorrectBlinds(limitText);
                if (!limitText.Contains(corrected))
                {
                    const wxString stakes = limitStakes(limitText);
                    if (stakes != wxS("<>") && !stakes.empty())
                    {
                        limitText = wxReplace(limitText, stakes, corrected);
                        onHandLimit(limitText);
                    }
                }
            }
        }
        else
            onBlindPostDead(name, amount);
        return;
    }
    if (!line.StartsWith(wxS("***")))
        return;

    // Without any seat line the hand cannot go on. The blank line pushed here is an error in
    // section 3, except with the "-" header, where it is passed over.
    if (playerCount == 0)
    {
        pushLine(wxString(), false, false);
        return;
    }
    if (isTournament())
    {
        double sb = smallBlind;
        double bb = bigBlind;
        if (sb > 0.001 && bb > 0.001)
        {
            // The big blind has to be twice the small one, and the higher level implied by the two
            // posts wins. Posts of 30 and 100 give 50/100, and so do posts of 50 and 80.
            if (std::fabs(bb - 2 * sb) > 0.001)
            {
                if (bb > 2 * sb)
                    sb = bb / 2;
                else
                    bb = 2 * sb;
            }
            tournamentBlindsText = chipsText(sb) + wxS("/") + chipsText(bb);
            if (limitText.Contains(wxS("<>")))
            {
                limitText = wxReplace(limitText, wxS("<>"), tournamentBlindsText);
                onHandLimit(limitText);
            }
        }
        else if (sb > 0.001 && bb < 0.001 && anteAllin)
        {
            // With only the small blind known, it shows how a point in the stakes is meant. If
            // "1.000" read as "1,000" matches a post of 1000, the points separate thousands and
            // "1.000/2.000" becomes "1,000/2,000". Values below 500 are left alone.
            const wxString stakes = limitStakes(limitText);
            if (stakes != wxS("<>") && !stakes.empty())
            {
                const double first = convertCurrencyToDollars(wxReplace(stakes.BeforeFirst('/'), wxS("."), wxS(",")));
                if (first >= 500 && std::fabs(first - smallBlind) < 0.001)
                {
                    limitText = wxReplace(limitText, stakes, wxReplace(stakes, wxS("."), wxS(",")));
                    onHandLimit(limitText);
                }
            }
        }
        else if (bb < 0.001 && onRetry() == 0)
        {
            // The big blind is still unknown on the first pass. Section 8 skips the action, and
            // with forceRetry set the closing blank line in nextLine() calls onForceRetry() and
            // not onHandEnd().
            onSetFlags(0x210);
            section = 8;
            forceRetry = true;
            return;
        }
    }
    // Whatever "***" marker ended the seats, reading goes on with the preflop section; the marker
    // itself is not passed to checkNextSection().
    section = 4;
    onActionBegin(onRetry() == 0 ? 0x21A : 0x1A);
    if (speedTable)
    {
        ignoreInHud(true);
        ignoreSeatInSession(true);
    }
}

// Gives the blinds as "small/big". Texts from the "Table Info:" line are used as they are, less
// ".00". In a tournament a short or unknown blind is worked out from the other: 50 with an all-in
// big blind of 30 gives "50/100", and 200 with an all-in small blind of 60 gives "100/200". The
// argument is not used; the limit is read from limitText.
wxString iPokerHandHistory::calculateCorrectBlinds(const wxString&) const
{
    if (!tableSmallBlindText.empty() && !tableBigBlindText.empty())
        return wxReplace(tableSmallBlindText + wxS("/") + tableBigBlindText, wxS(".00"), wxString());
    double sb = smallBlind;
    double bb = bigBlind;
    if (isTournament())
    {
        const double limitBig = wxGetAsDouble(limitStakes(limitText).AfterFirst('/'), 0);
        if ((bigBlindAllin && !smallBlindAllin) || bb < 0.001)
        {
            bb = std::fabs(limitBig - 2 * sb) < 0.001 ? limitBig : 2 * sb;
        }
        else if ((smallBlindAllin && !bigBlindAllin) || sb < 0.001)
        {
            if (std::fabs(sb - bb / 2) >= 0.001)
                sb = bb / 2;
        }
    }
    return chipsText(sb) + wxS("/") + chipsText(bb);
}

// ---- Streets ----------------------------------------------------------------------------

bool iPokerHandHistory::parseAction(wxString line, wxString& name, HandHistory::e_action& action, double& amount,
                                    bool& allIn, int& raiseFlag)
{
    // The player is found by name and colon together, so "Bob" does not match a line of "Bobby".
    // Lines of anyone without a seat line give false and are ignored by streetAction().
    const PlayerInfo* player = nullptr;
    for (const PlayerInfo& p : players)
        if (!p.name.empty() && line.StartsWith(p.name + wxS(":")))
        {
            player = &p;
            break;
        }
    if (!player)
        return false;
    // Skips the name and ": ". The first word is the action and the last one the amount, so "Raise
    // (NF) €10" gives a raise of 10.
    const wxString rest = line.Mid(player->name.length() + 2);
    const wxString word = rest.BeforeFirst(' ');
    const int lastBlank = wxFindReverse(rest, wxS(" "), static_cast<int>(rest.length()) - 1);
    const wxString amountText = lastBlank >= 0 ? rest.Mid(lastBlank) : rest;
    name = player->name;
    amount = 0;
    if (word == wxS("Fold"))
        action = e_fold;
    else if (word == wxS("Check"))
        action = e_check;
    else if (word == wxS("Call") || word == wxS("Bet") || word == wxS("Raise") || word == wxS("Allin"))
    {
        action = word == wxS("Call") ? e_call : word == wxS("Bet") ? e_bet : word == wxS("Raise") ? e_raise : e_allin;
        amount = convertCurrencyToDollars(stripped(amountText));
        // An all-in without an amount cannot be booked, so the line counts as no action. The
        // results may be half filled then, and the caller must not use them.
        if (action == e_allin && amount <= 0.001)
            return false;
        if (action == e_raise)
        {
            if (rest.Contains(wxS(" (NF) ")))
                raiseFlag = 0;
            if (rest.Contains(wxS("Allin")))
                allIn = true;
        }
    }
    else
        return false;
    return true;
}

// The street is the section number of the calling handler. raiseFlag keeps its start value of -1
// unless a raise carries "(NF)"; -1 is passed on as all bits set and 0 as none.
void iPokerHandHistory::streetAction(wxString& line, int street)
{
    wxString name;
    HandHistory::e_action action = e_none;
    double amount = 0;
    bool allIn = false;
    int raiseFlag = -1;
    if (!parseAction(line, name, action, amount, allIn, raiseFlag))
        return;
    const unsigned long long flags = raiseFlag == -1 ? ~0ULL : 0ULL;
    switch (street)
    {
    case 4: onPreflopAction(name, action, amount, allIn, flags); break;
    case 5: onFlopAction(name, action, amount, allIn, flags); break;
    case 6: onTurnAction(name, action, amount, allIn, flags); break;
    default: onRiverAction(name, action, amount, allIn, flags); break;
    }
}

// The first "Dealt to " line of a hand is taken as the hero's and reported at once. Cards of
// further players are kept in their slots until processSummary() reports them at the "Total "
// line.
void iPokerHandHistory::processPreflop(wxString& line)
{
    if (!verifyLine(line))
        return;
    if (line.StartsWith(wxS("Dealt to ")))
    {
        // The search starts at 9, the length of "Dealt to ", and the name runs up to the blank
        // before the bracket. Without a bracket it is the rest of the line.
        const size_t at = line.find(wxS(" ["), 9);
        const wxString who = at == wxString::npos ? line.Mid(9) : line.Mid(9, at - 9);
        if (!heroCardsSeen)
        {
            onDownCards(who, extractCards(line), true);
            heroCardsSeen = true;
        }
        else if (PlayerInfo* p = getPlayerByName(who))
            p->holeCards = extractCards(line);
        return;
    }
    if (line.StartsWith(wxS("***")))
    {
        checkNextSection(line);
        return;
    }
    streetAction(line, 4);
}

void iPokerHandHistory::processFlop(wxString& line)
{
    if (!verifyLine(line))
        return;
    // Checked before the general "***" test, so that the flop of a second or third board is read
    // here as well.
    if (line.StartsWith(wxS("*** FLOP")))
    {
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() == 3)
            onFlop(cards[0], cards[1], cards[2], extractBoard(line));
        else
        {
            onError(wxS("Invalid flop line encountered: ") + line);
            section = 1;
        }
        return;
    }
    if (line.StartsWith(wxS("***")))
    {
        checkNextSection(line);
        return;
    }
    streetAction(line, 5);
}

void iPokerHandHistory::processTurn(wxString& line)
{
    if (!verifyLine(line))
        return;
    if (line.StartsWith(wxS("*** TURN")))
    {
        Array<wxString> cards = extractCards(line);
        // With the "-" header the last bracket lists the whole board, so four cards are expected
        // and the fourth is the turn. Any other count empties the list and leads to the error
        // below.
        if (dashHeader)
        {
            if (cards.getCount() == 4)
            {
                Array<wxString> last;
                last.add(cards[3]);
                cards = last;
            }
            else
                cards = Array<wxString>();
        }
        if (cards.getCount() == 1)
            onTurn(cards[0], extractBoard(line));
        else
        {
            onError(wxS("Invalid turn line encountered: ") + line);
            section = 1;
        }
        return;
    }
    if (line.StartsWith(wxS("***")))
    {
        checkNextSection(line);
        return;
    }
    streetAction(line, 6);
}

void iPokerHandHistory::processRiver(wxString& line)
{
    if (!verifyLine(line))
        return;
    if (line.StartsWith(wxS("*** RIVER")))
    {
        Array<wxString> cards = extractCards(line);
        // The same as on the turn, with five cards and the fifth as the river. Other headers put
        // the new card in a bracket of its own, which extractCards() finds as the last one.
        if (dashHeader)
        {
            if (cards.getCount() == 5)
            {
                Array<wxString> last;
                last.add(cards[4]);
                cards = last;
            }
            else
                cards = Array<wxString>();
        }
        if (cards.getCount() == 1)
            onRiver(cards[0], extractBoard(line));
        else
        {
            onError(wxS("Invalid river line encountered: ") + line);
            section = 1;
        }
        return;
    }
    if (line.StartsWith(wxS("***")))
    {
        checkNextSection(line);
        return;
    }
    streetAction(line, 7);
}

// Reads the last bracket of the line and turns each card from suit and rank into rank and suit:
// "[H10 S5]" becomes "HT S5" and then "Th" and "5s". One piece that is not two characters long
// empties the whole result, so callers see a wrong count and never a partial hand.
Array<wxString> iPokerHandHistory::extractCards(const wxString& line)
{
    Array<wxString> cards;
    const size_t open = line.rfind('[');
    if (open == wxString::npos)
        return cards;
    const size_t close = line.find(']', open);
    const wxString inner = line.Mid(open + 1, close == wxString::npos ? wxString::npos : close - open - 1);
    for (const wxString& piece : wxTokenize(wxReplace(inner, wxS("10"), wxS("T")), wxS(" "), false))
    {
        if (piece.length() != 2)
            return Array<wxString>();
        cards.add(wxString(piece[1]) + wxString(piece[0]).Lower());
    }
    return cards;
}

// Numbers the boards 0, 1 and 2 when a hand is dealt out more than once; extractBoardSummary()
// uses the same numbers.
int iPokerHandHistory::extractBoard(const wxString& line) const
{
    if (line.Contains(wxS("(SECOND)")))
        return 1;
    if (line.Contains(wxS("(THIRD)")))
        return 2;
    return 0;
}

// A readable amount belongs to board 0. Otherwise the line names the board first, and the amount
// is the text after it: "second board €5" gives board 1 and 5. When no board is named, the amount
// passed in comes back.
std::pair<int, double> iPokerHandHistory::extractBoardSummary(const wxString& line, double amount) const
{
    if (amount > 0.001)
        return {0, amount};
    static const char* const boards[3] = {"first board", "second board", "third board"};
    for (int b = 0; b < 3; ++b)
    {
        const size_t at = line.find(boards[b]);
        if (at != wxString::npos)
            return {b, convertCurrencyToDollars(stripped(line.Mid(at + wxStrlen(boards[b]) + 1)))};
    }
    return {0, amount};
}

// ---- Summary ----------------------------------------------------------------------------

void iPokerHandHistory::processSummary(wxString& line)
{
    if (line.StartsWith(wxS("*** SUMMARY")))
        return;
    if (line.StartsWith(wxS("iPoker Tournament Result")))
    {
        const wxString name = between(line, wxS(": "), wxS(" came in"));
        const int place = toInt(between(line, wxS("came in "), wxS(" ")));
        const double winnings = readAmount(wxGetBetween(line, wxS(" winning "), wxString(), 0, 0));
        onTnySumPlace(name, place, winnings, false, 0, false);
        return;
    }
    if (line.StartsWith(wxS("Total ")))
    {
        // Cards that processPreflop() stored for players other than the hero are reported here,
        // before the lines with the winners.
        for (const PlayerInfo& p : players)
            if (!p.name.empty() && !p.holeCards.isEmpty())
                onShowdown(p.name, p.holeCards, false);
        // Skips the ten characters of "Total pot "; the amount ends at the next blank.
        potTotal = readAmount(line.Mid(10).BeforeFirst(' '));
        if (line.Contains(wxS(" Rake")))
            rakeTotal = readAmount(stripped(wxGetBetween(line, wxS(" Rake"), wxString(), 0, 0)));
        return;
    }
    if (line.StartsWith(wxS("GAME #")))
    {
        // Here a new header is a normal end and no error, unlike in verifyLine(). The blank line
        // ends this hand in nextLine(), and the header then opens the next one.
        pushLine(wxString(), false, false);
        pushLine(line, false, false);
        return;
    }
    if (line.StartsWith(wxS("Error: ")))
    {
        onError(line.Mid(7));
        section = 1;
        return;
    }
    if (line.StartsWith(wxS("Warning: ")))
    {
        onWarning(line.Mid(9), false);
        section = 1;
        return;
    }
    // Handled before the general ": " lines, which have the same start. "Bob: knocked out Al for a
    // €5 bounty" credits 5 to Bob for Al and marks the tournament with the bounty flag. If any of
    // the three parts is missing, nothing is reported.
    if (line.Contains(wxS("knocked out")))
    {
        const wxString name = line.BeforeFirst(':');
        const wxString bounty = between(line, wxS("for a "), wxS(" bounty"));
        const wxString victim = between(line, wxS("knocked out "), wxS(" for a"));
        if (line.Contains(wxS(": ")) && !name.empty() && !bounty.empty() && !victim.empty())
        {
            const double amount = convertCurrencyToDollars(HandHistory::fixChips(bounty, 14));
            onTnySumTableTypeInfo(0, maxSeats, wxS("N"), TourneyDetect::TFLAG_PROGBOUNT);
            onBountySpecial(name, victim, amount);
        }
        return;
    }
    if (!line.Contains(wxS(": ")))
        return;
    const wxString name = line.Left(line.find(wxS(": ")));
    if (name.empty())
        return;
    wxString amountText;
    if (line.Contains(wxS("side pot")))
        amountText = wxGetBetween(line, wxS("side pot "), wxString(), 0, 0);
    else
    {
        // The amount ends at the next blank or, failing that, at the end of the line. Cash-outs
        // are tried only if there is no win.
        amountText = between(line, wxS(": wins "), wxS(" "));
        if (amountText.empty())
            amountText = wxGetBetween(line, wxS(": wins "), wxString(), 0, 0);
        if (amountText.empty())
            amountText = wxGetBetween(line, wxS(": cashed out "), wxString(), 0, 0);
    }
    if (!amountText.empty())
    {
        // In "wins first board €5" the word read as the amount is "first", so
        // extractBoardSummary() looks for the real one behind the board name.
        const std::pair<int, double> won = extractBoardSummary(line, readAmount(amountText));
        if (won.second > 0.001)
        {
            if (!line.Contains(wxS("cashed out")))
            {
                // How a win is booked depends on the header. Without "Uncalled:Y" the flag follows
                // the pass, with it and a client version below the limit it is true, and from that
                // version on it is false and the board number is passed.
                if (!uncalledIncluded)
                    onWinner(name, won.second, onRetry() < 1, false, -1);
                else if (clientVersion < 17010705u)
                    onWinner(name, won.second, true, false, -1);
                else
                    onWinner(name, won.second, false, false, won.first);
                ++winnerCount;
            }
            else
            {
                onPayout(name, won.second, 0);
                // If the first entry is a cash-out, the player is also booked as winner of the
                // whole pot, so that the hand has a winner. potTotal comes from the "Total " line,
                // which has to be read before this.
                if (winnerCount == 0)
                {
                    onWinner(name, potTotal, false, false, -1);
                    ++winnerCount;
                }
            }
        }
    }
    if (line.Contains(wxS("[")))
    {
        const Array<wxString> cards = extractCards(line);
        const int n = cards.getCount();
        // The number of cards shown overrules the header: two cards mean Holdem, and four in a
        // Holdem hand mean Omaha Hi. The hand info is sent again with the corrected name.
        if ((n == 2 && gameName != wxS("Holdem")) || (n == 4 && gameName == wxS("Holdem")))
        {
            onInfo(wxS("Incorrect number of cards dealt - correcting game type."));
            gameName = gameName == wxS("Holdem") ? wxS("Omaha Hi") : wxS("Holdem");
            onHandInfo(gameName, gameKind, tableName, limitText, tournamentNumber, maxSeats);
        }
        onShowdown(name, cards, line.Contains(wxS("Mucks [")) || line.Contains(wxS("(mucked)")));
        // The description is added to the caller's line and reaches onLine() that way.
        if (line.EndsWith(wxS("]")))
        {
            const wxString desc = getHandDesc(name);
            if (!desc.empty())
                line += wxS(" ") + desc;
        }
    }
}

// ---- Tournament summaries ---------------------------------------------------------------

void iPokerHandHistory::processTnySumInfo(wxString& line)
{
    // Each line is a key and a value split at the first ": ", and unknown keys are ignored. The
    // order matters for some: "Started" is stored until "Finished" reports both, "Buyin" until
    // "Fee", and "Game" until "Tourney Type".
    if (!verifyLine(line))
        return;
    const int colon = static_cast<int>(line.find(wxS(": ")));
    if (colon < 0 || colon == static_cast<int>(wxString::npos))
        return;
    const wxString key = line.Left(colon);
    const wxString value = line.Mid(colon + 2);
    if (key == wxS("Tournament #"))
    {
        // The default for summaries that have no "Game" line before the tourney type.
        summaryGame = wxS("Holdem");
        onTnySumBegin(value, true, false, true, true, false);
    }
    else if (key == wxS("Started"))
        summaryStart = Time::LegacyParseDate(fixDate(value), true);
    else if (key == wxS("Finished"))
    {
        const wxDateTime end = Time::LegacyParseDate(fixDate(value), true);
        if (summaryStart.IsValid() && end.IsValid())
            onTnySumWhen(summaryStart, end);
        else
            onError(wxS("Invalid Date"));
    }
    else if (key == wxS("Buyin"))
    {
        // A new buy-in makes the stored rebuy price invalid; DBL_MAX makes calculateRebuyTotal()
        // work it out again.
        rebuyTotal = DBL_MAX;
        buyinText = HandHistory::fixChips(value, 14);
    }
    else if (key == wxS("Fee"))
    {
        feeText = HandHistory::fixChips(value, 14);
        onTnySumBuyin(buyinText, value, false);
    }
    else if (key == wxS("Bounty"))
        onTnySumBounty(convertCurrencyToDollars(HandHistory::fixChips(value, 14)));
    else if (key == wxS("Table Type"))
    {
        if (value.Contains(TourneyDetect::TFLAG_STR_MULTI_ENTRY))
            onTnySumTableTypeInfo(0, 9, wxS("H"), TourneyDetect::TFLAG_MULTI_ENTRY);
    }
    else if (key == wxS("Game"))
        summaryGame = value;
    else if (key == wxS("Tourney Type"))
        onTnySumTourneyType(LookupManager::sm_inst.getTourneyType(value), summaryGame);
    else if (key == wxS("Players"))
        onTnySumPlayerCount(toInt(value));
    else if (key == wxS("Prize Pool"))
        onTnySumPrizePool(convertCurrencyToDollars(stripped(wxGetBetween(line, wxS("Prize Pool:"), wxString(), 0, 0))));
}

void iPokerHandHistory::processTnySumPlace(const wxString& line)
{
    if (!verifyLine(line))
        return;
    if (!line.StartsWith(wxS("Place: ")))
        return;
    // The added blank lets a comma at the very end of the line count as the ", " that closes a
    // field.
    const wxString work = line + wxS(" ");
    const wxString name = stripped(between(work, wxS("Player: "), wxS(", ")));
    if (name.empty())
        return;
    const wxString place = stripped(between(work, wxS("Place: "), wxS(", ")));
    const wxString won = stripped(between(work, wxS("Won: "), wxS(", ")));
    const wxString rebuys = stripped(between(work, wxS("Rebuys: "), wxS(", ")));
    onTnySumPlace(name, toInt(place), readAmount(won), false, 0, true);
    if (work.Contains(wxS("Total Rebuy Cost:")) || work.Contains(wxS("Total Addon Cost:")))
    {
        if (work.Contains(wxS("Total Rebuy Cost:")))
        {
            // The cost is the price of one rebuy, despite the word "Total" in the text: a cost of
            // 5 with 2 rebuys is reported as 10. Addons below work the same way.
            const double cost = convertCurrencyToDollars(between(work, wxS("Total Rebuy Cost: "), wxS(",")));
            onTnySumRebuy(cost);
            const int n = toInt(between(work, wxS("Rebuys: "), wxS(",")));
            onTnySumRebuys(name, n, cost * n, 0, false);
        }
        if (work.Contains(wxS("Total Addon Cost:")))
        {
            const double cost = convertCurrencyToDollars(between(work, wxS("Total Addon Cost: "), wxS(",")));
            onTnySumAddon(cost);
            const int n = toInt(between(work, wxS("Addons: "), wxS(",")));
            onTnySumAddons(name, n, cost * n, 0);
        }
        return;
    }
    // Without cost fields the price comes from calculateRebuyTotal(), times the count. handTime is
    // that of the last hand this object read, so without one no rebuys are reported.
    const int n = toInt(rebuys);
    if (handTime.IsValid() && !handTime.IsEarlierThan(rebuyCountDate()) && n > 0)
        onTnySumRebuys(name, n, calculateRebuyTotal() * n, 0, false);
}

// The price of one rebuy, worked out once and kept until a "Buyin" line resets it. With a buy-in
// of 10 and a fee of 1 it is 10 for hands before rebuyCostDate() or without a valid time, and 11
// from that day on.
double iPokerHandHistory::calculateRebuyTotal()
{
    if (rebuyTotal != DBL_MAX)
        return rebuyTotal;
    rebuyTotal = convertCurrencyToDollars(buyinText);
    if (!handTime.IsValid() || handTime.IsEarlierThan(rebuyCostDate()))
        return rebuyTotal;
    rebuyTotal += convertCurrencyToDollars(feeText);
    return rebuyTotal;
}

// ---- Amounts and dates ------------------------------------------------------------------

double iPokerHandHistory::readAmount(const wxString& text) const
{
    // A comma followed by exactly two digits at the end is a decimal comma, so points and commas
    // change places: "1.234,56" becomes "1,234.56", while "1,234" stays as it is. The character
    // \x01 holds the place of the points, or both marks would end up the same.
    wxString t = text;
    if (t.length() >= 4 && t[t.length() - 3] == ',' && wxIsdigit(t[t.length() - 1]) && wxIsdigit(t[t.length() - 2]))
    {
        t = wxReplace(t, wxS("."), wxS("\x01"));
        t = wxReplace(t, wxS(","), wxS("."));
        t = wxReplace(t, wxS("\x01"), wxS(","));
    }
    if (t == wxS("Seat"))
        return 0;
    return convertCurrencyToDollars(t);
}

// Puts the date before the time, whichever came first, for the summary's "Started" and "Finished"
// lines. Fewer than two words give an empty text, which "Finished" then has to report as an
// invalid date.
wxString iPokerHandHistory::fixDate(const wxString& text) const
{
    wxStringArray words = wxTokenize(text, wxS(" "), false);
    if (words.getCount() < 2)
        return wxString();
    wxString first = words[0];
    wxString second = words[1];
    if (first.Contains(wxS(":")))
        std::swap(first, second);
    wxString result = first + wxS(" ") + second;
    // No zone in the text, so the skin's zone for that date is added, as processGameInfo() does
    // for hands.
    if (words.getCount() == 2)
        result += wxS(" ") + iPokerOptions::skinTimeZone(Time::LegacyParseDate(result, false));
    else
        result += words[2];
    return result;
}
