/*
 * Turns one hand's record text into formatter calls and supplies text helpers for formatters.
 * parseUsing first goes over the lines in small passes to collect what later calls need in advance
 * (notes, player count, big-blind unit, antes), then makes one main walk that fires the events in
 * text order. The walk and onGame also fill formatter fields such as site, date, tournament and
 * bigBlind; formatAmount and playerStatsText read them, so their results depend on how far the
 * walk has come. The per-thread state of SettingsScope is kept here too, and parseUsing holds such
 * a scope for its whole run.
 */
#include "Gui/HandViews/vnHandFormatter.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "Core/Buffer.h"
#include "Core/Digests.h"
#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Gui/HandViews/HandFormatters.h"
#include "Gui/HandViews/HandViewsEnvironment.h"

namespace
{
// The value of an attribute in a line: the text between the first `name="` and the next
// double quote, as stored; empty when either is missing. Names are ASCII; the marker is
// built without a multibyte conversion.
wxString attr(const wxString& line, const char* name)
{
    // Holds up to 60 name characters plus the equals sign, the quote and the closing zero, 63 in
    // all; the loop limit below and this size must change together.
    wchar_t marker[64];
    size_t length = 0;
    while (name[length] && length < 60)
    {
        marker[length] = static_cast<wchar_t>(name[length]);
        ++length;
    }
    marker[length++] = L'=';
    marker[length++] = L'"';
    marker[length] = 0;
    const std::wstring_view text(line.wc_str(), line.length());
    // The search is case-sensitive, and the marker's equals sign and quote keep a request for
    // finalhand from stopping at finalhand2.
    const size_t at = text.find(std::wstring_view(marker, length));
    if (at == std::wstring_view::npos)
        return wxString();
    const size_t start = at + length;
    const size_t end = text.find(L'"', start);
    if (end == std::wstring_view::npos)
        return wxString();
    return wxString(text.data() + start, end - start);
}

// A missing attribute reaches wxGetAsDouble as an empty string, together with the caller's
// default.
double number(const wxString& line, const char* name, double defaultValue = 0)
{
    return wxGetAsDouble(attr(line, name), defaultValue);
}

int integer(const wxString& line, const char* name)
{
    return wxGetAsInt(attr(line, name), 10, 0);
}

// Exactly "true" in lowercase counts; a missing attribute, "True" or "1" gives false.
bool flag(const wxString& line, const char* name)
{
    return attr(line, name) == wxS("true");
}

// The ante of a limit text: the number after "Ante " up to its end, 0 without one.
double anteOfLimit(const wxString& limit)
{
    const int at = limit.Find("Ante ");
    if (at == wxNOT_FOUND)
        return 0;
    // Skips the five characters of "Ante ", so "1/2 Ante 0.25" leaves "0.25".
    return wxGetAsDouble(limit.Mid(static_cast<size_t>(at) + 5), 0);
}

// A comma list read as numbers, empty pieces dropped.
Array<double> numbers(const wxString& text, double defaultValue)
{
    Array<double> values;
    // A dropped piece moves the later values down: "1,,3" gives two values, which matters to
    // callers that go by the count, as the showdown branch of parseUsing does.
    const wxStringArray pieces = wxTokenize(text, ",", false);
    for (int i = 0; i < pieces.getCount(); ++i)
        values.add(wxGetAsDouble(pieces[i], defaultValue));
    return values;
}

// Ends every note with a line break. An empty list gives an empty string, which parseUsing takes
// as "no note for this street"; a list holding one blank note still gives a line break and so
// counts as a note.
wxString joinNotes(const Array<wxString>& list)
{
    wxString text;
    for (int i = 0; i < list.getCount(); ++i)
    {
        wxString entry = list[i];
        entry.Trim(true).Trim(false);
        text += entry + "\n";
    }
    return text;
}

// Compares from the very first character, so a line with anything in front of its element does not
// match. A blank at the end of the prefix matters: with it, a Hand line is told apart from
// HandInfo and HandHistory lines.
bool startsWith(const wxString& line, const char* prefix)
{
    size_t i = 0;
    for (; prefix[i]; ++i)
        if (i >= line.length() || line[i] != static_cast<wxUniChar>(prefix[i]))
            return false;
    return true;
}

// An ante that took the player's last chips, set aside by the ante pass so that the main walk can
// report it by name after the collective onAntes call.
struct AllInAnte
{
    wxString player;
    double amount;
};
} // namespace

// Only the database is known up front; the walk sets site and date, and onGame sets the game
// fields.
vnHandFormatter::HandFormatter::HandFormatter(const wxString& databaseName) : database(databaseName) {}

vnHandFormatter::HandFormatter::~HandFormatter() = default;

// Reads the big blind out of the limit text, as the part between the first slash and the next
// blank: "1/2 Ante 0.25" becomes "2 Ante 0.25" and then "2". Without a slash the text is read from
// its start.
void vnHandFormatter::HandFormatter::onGame(wxString type, wxString tableType, wxString limit, int, double unit)
{
    // Anything but exactly "Cash" counts as a tournament, an empty table type included.
    tournament = tableType != wxS("Cash");
    gameType = type;
    const int slash = limit.Find('/');
    const wxString rest = slash == wxNOT_FOUND ? limit : limit.Mid(static_cast<size_t>(slash) + 1);
    const int blank = rest.Find(' ');
    // With no blank after the number, as in "1/2", this gives 0 and the unit below takes over.
    bigBlind = blank == wxNOT_FOUND ? 0 : wxGetAsDouble(rest.Left(static_cast<size_t>(blank)), 0);
    // The fallback is the unit found by parseUsing, which is 1 unless amounts are shown in big
    // blinds and the record names another.
    if (bigBlind < 0.001)
        bigBlind = unit;
}

namespace
{
// Nesting depth of the scopes alive on this thread. Being thread-local, hands formatted on
// different threads do not see each other's mark.
thread_local int t_settingsScopes = 0;
// Belongs to the outermost scope: set inside a nested one, it stays set when that one ends and is
// cleared when the depth returns to 0.
thread_local bool t_settingsChecked = false;
}

HandViewsEnvironment::SettingsScope::SettingsScope()
{
    // Tests the depth before the increment, so only the outermost scope starts with a cleared
    // mark; a nested scope keeps the one already set.
    if (t_settingsScopes++ == 0)
        t_settingsChecked = false;
}

HandViewsEnvironment::SettingsScope::~SettingsScope()
{
    // Tests the depth after the decrement, so the mark is dropped just when the last open scope
    // closes.
    if (--t_settingsScopes == 0)
        t_settingsChecked = false;
}

bool HandViewsEnvironment::SettingsScope::checked()
{
    return t_settingsScopes > 0 && t_settingsChecked;
}

void HandViewsEnvironment::SettingsScope::markChecked()
{
    // Outside any scope this stores false, so a mark cannot linger into a scope opened later.
    t_settingsChecked = t_settingsScopes > 0;
}

// Works in several passes because some events need facts from later lines: onGame wants the number
// of players and onAntes the number of antes before those lines have been walked. A null formatter
// makes the call do nothing. The formatter's own state, runCount for one, is not reset here, so
// each walk needs a fresh formatter.
void vnHandFormatter::parseUsing(const wxString& hand, SmartPointer<HandFormatter> formatter)
{
    if (!formatter)
        return;
    // Kept alive until the return, so a mark set with markChecked during the walk lasts for the
    // rest of it.
    const HandViewsEnvironment::SettingsScope settings;
    HandFormatter& f = *formatter;

    // 1. One element a line.
    wxString split = hand;
    // Elements written back to back would otherwise share a line, and only the first would be
    // recognised, since startsWith looks at the start of a line.
    split.Replace(wxS("><"), wxS(">\n<"));
    const wxStringArray lines = wxTokenize(split, "\n", false);

    // 2. Header scan.
    wxString siteName;
    wxString handNo;
    wxString headerTableType;
    for (int i = 0; i < lines.getCount(); ++i)
    {
        const wxString& line = lines[i];
        if (startsWith(line, "<Hand "))
        {
            // Searches the whole record and not just this line, so the first site attribute
            // anywhere in the text is taken; the second spelling is tried because attr is
            // case-sensitive.
            siteName = attr(hand, "site");
            if (siteName.empty())
                siteName = attr(hand, "Site");
            handNo = attr(hand, "hand_no");
            if (handNo.empty())
                handNo = attr(hand, "HandNo");
        }
        else if (startsWith(line, "<Table "))
        {
            headerTableType = attr(line, "type");
            if (headerTableType.empty())
                headerTableType = attr(line, "TableType");
            // The table line ends the scan; a Hand line after it is not looked at.
            break;
        }
    }

    // 3. Street notes.
    wxString notes[4];
    {
        // Index 0 is preflop, 1 flop, 2 turn and 3 river, the same numbering as street in the main
        // walk.
        Array<wxString> lists[4];
        const HandViewsEnvironment::notes_e read = HandViewsEnvironment::streetNotes(
            siteName, handNo, headerTableType == wxS("Tournament"), lists[0], lists[1], lists[2], lists[3]);
        // A failed lookup is only logged; the hand is still formatted, with whatever notes the
        // lists received.
        if (read == HandViewsEnvironment::NOTES_FAILED)
            logMessage("vnReplayer", "Unable to get notes for hand: " + handNo);
        if (read != HandViewsEnvironment::NOTES_NONE)
            for (int s = 0; s < 4; ++s)
                notes[s] = joinNotes(lists[s]);
    }

    // 4. Players.
    int playerCount = 0;
    // Position 9 is the small blind's code. Whether anyone holds it picks the name table in
    // positionName, so it has to be known before the first onPlayer call.
    bool smallBlindSeated = false;
    for (int i = 0; i < lines.getCount(); ++i)
        if (startsWith(lines[i], "<Player "))
        {
            ++playerCount;
            if (lines[i].Contains("position=\"9\""))
                smallBlindSeated = true;
        }

    // 5. Big-blind unit.
    double bigBlindUnit = 1.0;
    if (displayChipsInBB())
    {
        wxString unit = attr(hand, "BBUnit");
        if (unit.empty())
            unit = attr(hand, "big_blind");
        double value = 0;
        // ToCDouble expects a decimal point whatever the locale. Text that is not wholly a number
        // leaves the unit at 1.
        if (!unit.empty() && unit.ToCDouble(&value))
            bigBlindUnit = value;
    }

    // 6. Antes.
    int anteCount = 0;
    // Splits the antes in two: those that left chips behind are just counted, those that left none
    // are kept by player. With nine antes, one of them with stackafter 0, onAntes gets 8 and one
    // onPostAnte follows.
    Array<AllInAnte> allInAntes;
    for (int i = 0; i < lines.getCount(); ++i)
    {
        const wxString& line = lines[i];
        if (!startsWith(line, "<Action") || attr(line, "type") != wxS("Post Ante"))
            continue;
        double stack = 0;
        // An ante without a readable remaining stack enters neither group.
        if (!attr(line, "stackafter").ToCDouble(&stack))
            continue;
        // Exact comparison works here because the value comes straight from text: "0" and "0.00"
        // both parse to exactly 0.
        if (stack == 0)
        {
            double amount = 0;
            if (!attr(line, "amount").ToCDouble(&amount))
                amount = 0;
            allInAntes.add(AllInAnte{attr(line, "player"), amount});
        }
        else
            ++anteCount;
    }

    // 7. Main walk.
    wxString tableType;
    // Taken from the limit text, so the game line has to come before the first ante line for it to
    // be of use there.
    double ante = 0;
    // Kept until the loop is over and then reported through onFooter, after all other events.
    double jackpot = 0;
    int allInCount = 0;
    // True until the first action that is not a blind, ante, straddle or jackpot contribution;
    // that action triggers onBlindsPosted once, ahead of its own call.
    bool blindsPending = true;
    bool antesDone = false;
    // Players who already had a payout line; their winner lines are reduced to the rake.
    Array<wxString> paidOut;
    for (int i = 0; i < lines.getCount(); ++i)
    {
        const wxString& line = lines[i];
        if (startsWith(line, "<Action"))
        {
            const wxString player = attr(line, "player");
            const double amount = number(line, "amount");
            const bool allIn = flag(line, "allin");
            const wxString type = attr(line, "type");
            if (type == wxS("Post SB"))
                f.onPostSmallBlind(player, allIn, amount);
            else if (type == wxS("Post BB"))
                f.onPostBigBlind(player, allIn, amount);
            else if (type == wxS("Post DB"))
                f.onPostDeadBlind(player, allIn, amount);
            else if (type == wxS("Straddle"))
                f.onStraddle(player, allIn, amount);
            else if (type == wxS("JackpotContrib"))
                f.onJackpotContribution(player, amount);
            else if (type == wxS("Post Ante"))
            {
                // The first ante line reports all antes at once, and the later ones add nothing.
                if (!antesDone)
                {
                    // The ante named in the limit goes first, since the first poster may have been
                    // all in for less: with "Ante 0.25" and an amount of 0.10 the result is 0.25.
                    // The line's own amount serves only when the limit names none.
                    const double a = aboveThreshold(ante, 0.0001) ? ante : aboveThreshold(amount, 0.0001) ? amount : ante;
                    f.onAntes(anteCount, a);
                    for (int k = 0; k < allInAntes.getCount(); ++k)
                        f.onPostAnte(allInAntes[k].player, true, allInAntes[k].amount);
                    antesDone = true;
                }
            }
            else
            {
                // A type not listed below also closes the blinds, although no further call follows
                // for it.
                if (blindsPending)
                {
                    f.onBlindsPosted();
                    blindsPending = false;
                }
                if (type == wxS("raise"))
                    f.onRaise(player, allIn, amount);
                else if (type == wxS("call"))
                    f.onCall(player, allIn, amount);
                else if (type == wxS("bet"))
                    f.onBet(player, allIn, amount);
                else if (type == wxS("fold"))
                    f.onFold(player);
                else if (type == wxS("check"))
                    f.onCheck(player);
            }
        }
        else if (startsWith(line, "<Player"))
        {
            f.onPlayer(attr(line, "name"), integer(line, "seat"), integer(line, "position"), flag(line, "winner"),
                       flag(line, "hero"), number(line, "chips"), attr(line, "finalhand"), attr(line, "finalhand2"),
                       smallBlindSeated);
        }
        else if (startsWith(line, "<Cards"))
        {
            const wxString type = attr(line, "type");
            const wxString cards = attr(line, "cards");
            const double pot = number(line, "pot");
            const int players = integer(line, "players");
            const int run2x = integer(line, "run2x");
            // Announces a further board only when its number rises, and before that board's cards:
            // run2x values 0, 1, 1 lead to a single call with 1, for which runItWord gives
            // "twice".
            if (run2x > 0 && f.runCount < run2x)
            {
                f.runCount = run2x;
                f.onRunItTimes(run2x);
            }
            // Stays -1 for any other card type, which keeps the note lookup below from using a bad
            // index.
            int street = -1;
            if (type == wxS("Down"))
            {
                f.onPreflop(cards, attr(line, "player"), pot);
                street = 0;
            }
            else if (type == wxS("Flop"))
            {
                f.onFlop(cards, players, run2x, pot);
                street = 1;
            }
            else if (type == wxS("Turn"))
            {
                f.onTurn(cards, players, run2x, pot);
                street = 2;
            }
            else if (type == wxS("River"))
            {
                f.onRiver(cards, players, run2x, pot);
                street = 3;
            }
            // The note follows its street's cards. It is not cleared, so a street with several
            // card lines, such as a second board, gets it after each.
            if (street >= 0 && !notes[street].empty())
                f.onNote(notes[street]);
        }
        else if (startsWith(line, "<StartingPot"))
            f.onStartingPot(number(line, "amount"));
        else if (startsWith(line, "<Payout"))
        {
            const wxString player = attr(line, "player");
            f.onPayout(player, number(line, "amount"), number(line, "fee"));
            // Must be recorded before the player's winner line is reached; a payout further down
            // has no effect on it.
            paidOut.add(player);
        }
        else if (startsWith(line, "<VN3Hand"))
        {
            // The VN3Hand and HandInfo elements spell most attributes with capitals, the Hand,
            // Table and Game elements in lowercase; both forms lead to the same onSite and onGame
            // calls.
            f.site = attr(line, "Site");
            f.onSite(f.site);
            f.date = Time::LegacyParseDate(attr(line, "Date"), false);
        }
        else if (startsWith(line, "<HandInfo"))
        {
            const wxString limit = attr(line, "Limit");
            ante = anteOfLimit(limit);
            allInCount = integer(line, "Allins");
            jackpot = number(line, "bbj");
            f.onGame(attr(line, "GameType"), attr(line, "TableType"), limit, playerCount, bigBlindUnit);
        }
        else if (startsWith(line, "<Hand "))
        {
            f.site = attr(line, "site");
            f.onSite(f.site);
            f.date = Time::LegacyParseDate(attr(line, "date"), false);
            allInCount = integer(line, "allins");
            jackpot = number(line, "bbj");
        }
        else if (startsWith(line, "<Table "))
            tableType = attr(line, "type");
        else if (startsWith(line, "<Game "))
        {
            // Unlike HandInfo, this element does not supply the table type; it comes from the
            // Table line, which must stand earlier. Without one the type is empty, and the base
            // onGame then sets tournament.
            const wxString limit = attr(line, "limit");
            ante = anteOfLimit(limit);
            f.onGame(attr(line, "type"), tableType, limit, playerCount, bigBlindUnit);
        }
        else if (startsWith(line, "<Showdown"))
        {
            // Uses -1 as the default because 0 is a possible equity. Three values describe one
            // board, six describe two: "60,40,0,30,70,0" is split into 60, 40, 0 and 30, 70, 0.
            // Any other count leaves both lists empty.
            const Array<double> equity = numbers(attr(line, "equity"), -1);
            Array<double> equities;
            Array<double> equities2;
            if (equity.getCount() == 3)
                equities = equity;
            else if (equity.getCount() == 6)
                for (int k = 0; k < 6; ++k)
                    (k < 3 ? equities : equities2).add(equity[k]);
            f.onShowdown(attr(line, "player"), attr(line, "cards"), flag(line, "mucked"), equities, equities2,
                         numbers(attr(line, "pot_size"), 0), numbers(attr(line, "pot_eq"), -1),
                         numbers(attr(line, "potRunIt2x_eq"), -1), allInCount);
        }
        else if (startsWith(line, "<Winner"))
        {
            const wxString player = attr(line, "player");
            const double amount = number(line, "amount");
            const double rake = number(line, "rake");
            // The payout event already gave this player's money, so calling onWinner too would
            // report it twice.
            if (wxFindStringInArray(player, paidOut) >= 0)
                f.onRake(rake);
            else
                f.onWinner(player, amount, rake);
        }
        else if (startsWith(line, "<Message"))
            f.onMessage(attr(line, "player"), attr(line, "text"));
    }

    // 8. Jackpot.
    if (aboveThreshold(jackpot, 0.0001))
        f.onFooter(formatAmount(f, jackpot) + " was deducted from the pot for the jackpot.");
}

// Builds a new formatter for each call and asks for its result only after the walk has finished.
wxString vnHandFormatter::getText() const
{
    SmartPointer<HandFormatter> formatter(new TextHandFormatter(database));
    parseUsing(hand, formatter);
    return formatter->getResult();
}

// Cuts out the Base64 text of the HandHistory element and decodes it. A missing element, a missing
// closing quote or an empty decoding gives an empty string.
wxString vnHandFormatter::getRaw() const
{
    const wxString marker = "<HandHistory data=\"";
    const size_t at = hand.find(marker);
    if (at == wxString::npos)
        return wxString();
    const size_t start = at + marker.length();
    // Base64 has no double quote in its alphabet, so the next one is the end of the data.
    const size_t end = hand.find('"', start);
    if (end == wxString::npos)
        return wxString();
    wxString text = vnxBase64Decode(hand.substr(start, end - start)).toString();
    if (text.empty())
        return wxString();
    // The decoded text holds line breaks as a backslash followed by the letter n; these two
    // characters become one real line break.
    text.Replace("\\n", "\n");
    return text;
}

// ---- Shared routines ----------------------------------------------------------------

wxString formatBigBlinds(double bigBlinds)
{
    wxString text;
    // Two decimals with a point whatever the locale, written without a multibyte conversion.
    char digits[64];
    // The finiteness test is needed because to_chars writes "inf" or "nan" and reports success.
    // Those values, and numbers too long for the buffer, go through FromCDouble instead.
    const std::to_chars_result written =
        std::isfinite(bigBlinds) ? std::to_chars(digits, digits + sizeof digits, bigBlinds, std::chars_format::fixed, 2)
                                 : std::to_chars_result{digits, std::errc::value_too_large};
    if (written.ec == std::errc())
        text = wxString::FromAscii(digits, static_cast<size_t>(written.ptr - digits));
    else
        text = wxString::FromCDouble(bigBlinds, 2);
    // The longer ending is tested first and only one branch runs: 10.00 becomes "10" and does not
    // go on to lose its own zero, 2.50 becomes "2.5", and 0.25 stays.
    if (text.EndsWith(".00"))
        text.RemoveLast(3);
    else if (text.EndsWith("0"))
        text.RemoveLast(1);
    return text + " BB";
}

// The big-blind form goes ahead of the tournament test, so it applies to cash and tournament hands
// alike: 250 at a big blind of 100 gives "2.5 BB".
wxString formatAmount(const vnHandFormatter::HandFormatter& formatter, double amount)
{
    // The zero test prevents a division by zero, as the unit in the record may itself be 0. Before
    // onGame has run, bigBlind is 1 and amounts pass undivided.
    if (displayChipsInBB() && formatter.bigBlind != 0)
        return formatBigBlinds(amount / formatter.bigBlind);
    if (formatter.tournament)
        return wxFormatNumber(amount, 0, true);
    return formatter.currency + wxFormatNumber(amount, 2, true);
}

// Positions 0 to 7 are used directly as an index into the row for the player count; 8 and 9 are
// fixed codes for the big and small blind, translated to the row's end. With six players and the
// small blind seated, 2 is "MP", 8 becomes index 4, "BB", and 9 becomes index 5, "SB".
wxString positionName(int playerCount, int position, bool smallBlindSeated)
{
    // Rows are chosen by player count. Entries beyond a row's names are null pointers, so both
    // range checks below must pass before an entry is read.
    static const char* const seated[11][10] = {
        {},
        {},
        {"BB", "SB"},
        {"BTN", "BB", "SB"},
        {"BTN", "CO", "BB", "SB"},
        {"BTN", "CO", "UTG", "BB", "SB"},
        {"BTN", "CO", "MP", "UTG", "BB", "SB"},
        {"BTN", "CO", "MP", "UTG+1", "UTG", "BB", "SB"},
        {"BTN", "CO", "MP+1", "MP", "UTG+1", "UTG", "BB", "SB"},
        {"BTN", "CO", "MP+2", "MP+1", "MP", "UTG+1", "UTG", "BB", "SB"},
        {"BTN", "CO", "MP+2", "MP+1", "MP", "UTG+2", "UTG+1", "UTG", "BB", "SB"},
    };
    // Used when no player holds position 9.
    static const char* const unseated[11][10] = {
        {},
        {},
        {"BTN", "BB"},
        {"BTN", "UTG", "BB"},
        {"BTN", "CO", "UTG", "BB"},
        {"BTN", "CO", "MP", "UTG", "BB"},
        {"BTN", "CO", "MP", "UTG+1", "UTG", "BB"},
        {"BTN", "CO", "MP+1", "MP", "UTG+1", "UTG", "BB"},
        {"BTN", "CO", "MP+1", "MP", "UTG+2", "UTG+1", "UTG", "BB"},
        {"BTN", "CO", "MP+2", "MP+1", "MP", "UTG+2", "UTG+1", "UTG", "BB"},
        {"BTN", "CO", "MP+2", "MP+1", "MP", "UTG+2", "UTG+1", "UTG", "BB", "SB"},
    };
    if (playerCount < 2 || playerCount > 10)
        return "INVALID POS";
    int index = position;
    if (position == 8)
        index = smallBlindSeated ? playerCount - 2 : playerCount - 1;
    else if (position == 9)
        index = playerCount - 1;
    // Rejects a position the row has no name for, such as 7 with six players.
    if (index < 0 || index >= playerCount)
        return "INVALID POS";
    return smallBlindSeated ? seated[playerCount][index] : unseated[playerCount][index];
}

// Needs site, date, tournament and gameType from the walk, so it is meaningful only once the site
// and game lines have been read.
wxString playerStatsText(const vnHandFormatter::HandFormatter& formatter, const wxString& player)
{
    if (formatter.database.empty() || !includePlayerStats())
        return wxString();
    // These strings serve both as the lookup's keys and as the labels in the result.
    Array<wxString> names;
    names.add("VPIP");
    names.add("PFR");
    names.add("3Bet Preflop");
    names.add("Hands");
    // Stays 0 for any game type other than the three named below.
    int kind = 0;
    if (formatter.gameType == wxS("Holdem"))
        kind = 1;
    else if (formatter.gameType == wxS("Omaha Hi"))
        kind = 2;
    else if (formatter.gameType == wxS("Omaha Hi/Lo"))
        kind = 3;
    Array<wxString> values;
    HandViewsEnvironment::playerStats(formatter.database, player, formatter.site,
                                      formatter.tournament ? "Tournament" : "Cash", kind, names, values,
                                      formatter.date);
    // Each name needs its own value for the pairing below; a differing count is treated as a
    // failed lookup.
    if (values.getCount() != names.getCount())
        return wxString();
    wxString text;
    for (int i = 0; i < names.getCount(); ++i)
        text += (i ? ", " : "") + names[i] + ": " + values[i];
    return text;
}

// The count is one less than the number of boards, hence "twice" for 1. Zero gives an empty
// string, and negative or larger counts give "another time".
wxString runItWord(int count)
{
    switch (count)
    {
    case 0:
        return wxString();
    case 1:
        return "twice";
    case 2:
        return "three times";
    case 3:
        return "four times";
    case 4:
        return "five times";
    case 5:
        return "six times";
    default:
        return "another time";
    }
}

// The margin is ten times the shift named below: 0.001 read as 0.0010000001 is not above 0.001,
// while 0.0011 is.
bool aboveThreshold(double value, double threshold)
{
    // Amounts read from the text are moved 1e-10 away from zero; a stored threshold value
    // itself stays at the threshold.
    return value > threshold + 1e-9;
}

bool rakeShown(double rake)
{
    return aboveThreshold(rake, 0.001);
}

// Applies to every text built with formatAmount, the clipboard copies' result and rake lines
// included, despite the Display prefix.
bool displayChipsInBB() { return HandViewsEnvironment::setting("DisplayChipsInBB", true); }
bool displayHidePlayerNames() { return HandViewsEnvironment::setting("DisplayHidePlayerNames", false); }
bool displayHideResults() { return HandViewsEnvironment::setting("DisplayHideResults", false); }
bool displayMaskPlayerNames() { return HandViewsEnvironment::setting("DisplayMaskPlayerNames", false); }
bool displaySmallCards() { return HandViewsEnvironment::setting("DisplaySmallCards", true); }
bool displayRake() { return HandViewsEnvironment::setting("DisplayRake", false); }
bool hidePlayerNames() { return HandViewsEnvironment::setting("HidePlayerNames", true); }
// Separate from DisplayHideResults; this is the one copyWinnerLines obeys.
bool hideResults() { return HandViewsEnvironment::setting("HideResults", false); }
bool showResultsInSpoil() { return HandViewsEnvironment::setting("ShowResultsInSpoil", false); }
bool includePlayerStats() { return HandViewsEnvironment::setting("IncludePlayerStats", true); }
bool includeRake() { return HandViewsEnvironment::setting("IncludeRake", false); }
bool includeNotes() { return HandViewsEnvironment::setting("IncludeNotes", true); }

// Hiding the results drops the rake line as well. shownName is printed as given, so any masking of
// the name must be done by the caller.
wxString copyWinnerLines(const vnHandFormatter::HandFormatter& formatter, const wxString& shownName, double amount,
                         double rake)
{
    if (hideResults())
        return wxString();
    return shownName + " wins " + formatAmount(formatter, amount) + "\n" + copyRakeLine(formatter, rake);
}

// Does not look at HideResults itself; that test is made in copyWinnerLines.
wxString copyRakeLine(const vnHandFormatter::HandFormatter& formatter, double rake)
{
    if (!rakeShown(rake) || !includeRake())
        return wxString();
    return "Rake paid " + formatAmount(formatter, rake) + "\n";
}
