/*
 * Reads the site's hand text line by line as a state machine: nextLine translates each line and
 * gives it to the method of the current section, and these methods report events to the
 * HandHistory base and move the section on from header to summary. Seat labels lead to slots
 * through slotByName, and a slot's seat leads to an invented name through anonNames. A header
 * clears the totals of the hand before, while the invented names may last over several hands. An
 * empty line in the summary closes the hand, and an unreadable line mostly sends the reader back
 * to wait for the next header.
 */
#include "Sites/Bovada/BovadaHandHistory.h"

#include <cmath>
#include <cstring>

#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Sites/Common/SiteText.h"

using SiteText::has;
using SiteText::starts;

namespace
{
constexpr unsigned long long ALL_FLAGS = ~0ULL;

// The older brand also wrote its name as its internet domain.
const char* const kBodogHeader = "Bodog Hand #";
const char* const kBodogComHeader = "Bodog.com Hand #";
const char* const kBodogEuHeader = "Bodog.eu Hand #";
const char* const kBovadaHeader = "Bovada Hand #";
const char* const kIgnitionHeader = "Ignition Hand #";

// Two literal markers: compared in place.
template <size_t N, size_t M>
wxString between(const wxString& text, const char (&start)[N], const char (&end)[M])
{
    // Callers pass an empty end marker when they want the rest of the text, and an empty start
    // marker when they want it from the beginning.
    return wxGetBetween(text, start, end, 0, 0);
}

// Equality with an ASCII literal, compared in place.
bool same(const wxString& text, const char* literal)
{
    const size_t n = std::strlen(literal);
    if (text.length() != n)
        return false;
    const wchar_t* chars = text.wc_str();
    for (size_t i = 0; i < n; ++i)
        if (chars[i] != static_cast<wchar_t>(static_cast<unsigned char>(literal[i])))
            return false;
    return true;
}

// Changes A to Z alone, one character for one, so positions found while comparing are valid in the
// original text.
wchar_t lowerAscii(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

// Where the lower-case ASCII literal stands in the text from `from` on, ignoring the case
// of the text's ASCII letters; npos when it does not.
size_t findNoCase(const wxString& text, const char* lowered, size_t from = 0)
{
    const size_t n = std::strlen(lowered);
    const size_t length = text.length();
    // The start is checked first because length - from is unsigned and would wrap to a huge number
    // for a start past the end.
    if (from > length || n > length - from)
        return wxString::npos;
    const wchar_t* chars = text.wc_str();
    for (size_t at = from; at + n <= length; ++at)
    {
        size_t i = 0;
        while (i < n && lowerAscii(chars[at + i]) == static_cast<wchar_t>(lowered[i]))
            ++i;
        if (i == n)
            return at;
    }
    return wxString::npos;
}

bool hasNoCase(const wxString& text, const char* lowered, size_t from = 0)
{
    return findNoCase(text, lowered, from) != wxString::npos;
}

bool startsNoCase(const wxString& text, const char* lowered)
{
    const size_t n = std::strlen(lowered);
    if (text.length() < n)
        return false;
    const wchar_t* chars = text.wc_str();
    for (size_t i = 0; i < n; ++i)
        if (lowerAscii(chars[i]) != static_cast<wchar_t>(lowered[i]))
            return false;
    return true;
}

double dollars(const wxString& text)
{
    return convertCurrencyToDollars(text);
}

// The lowered line after its first ":", less the character behind the colon.
wxString restOf(const wxString& lowered)
{
    const size_t colon = lowered.find(':');
    if (colon == wxString::npos)
        return wxString();
    // Skips the colon and the blank behind it, so "big blind : all-in $3" gives "all-in $3" and
    // the caller can test how the rest starts.
    return lowered.Mid(colon + 2);
}

// The part of the text behind the first marker, read as dollars; 0 without the marker.
double amountAfter(const wxString& text, const char* marker)
{
    const size_t n = std::strlen(marker);
    const size_t at = SiteText::detail::findAscii(text, marker, n);
    if (at == wxString::npos)
        return 0.0;
    // With the marker "blind ", the text "small blind $0.05" leaves "$0.05" to convert.
    return dollars(text.Mid(at + n));
}

wxString lastWord(const wxString& text)
{
    // Amounts stand at the end of a line: "Dealer : Raises $2 to $3" gives "$3", the later of the
    // two. A text without a blank gives an empty word.
    const size_t at = text.rfind(' ');
    if (at == wxString::npos)
        return wxString();
    return text.Mid(at + 1);
}

wxString singleBlanks(wxString text)
{
    if (text.find(L"  ") == wxString::npos)
        return text;
    // One pass turns four blanks into two, so the passes go on until nothing is replaced.
    while (text.Replace("  ", " ") > 0)
    {
    }
    return text;
}

const wxString& kindText(BovadaHandHistory::bovada_tourney_type_e kind)
{
    // Indexed by the enum's value, so the order here must follow the enum. The three tournament
    // texts are the ones processTableInfo recognizes when it reads a "TableType" back.
    static const wxString texts[] = {"NONE", "STT", "MTT", "JACKPOT"};
    return texts[kind];
}
}

bool isHandHeader(const wxString& text)
{
    // The header must stand at the very start of the text and in this spelling, which is why both
    // callers get the text with a leading byte-order mark already removed.
    return text.StartsWith(kBodogHeader) || text.StartsWith(kBodogComHeader) || text.StartsWith(kBodogEuHeader) ||
           text.StartsWith(kBovadaHeader) || text.StartsWith(kIgnitionHeader);
}

BovadaHandHistory::BovadaHandHistory()
    : HandHistory(SITE_ID, "Ignition", "Ignition")
{
    blankPlayers();
}

BovadaHandHistory::~BovadaHandHistory() = default;

void BovadaHandHistory::blankPlayers()
{
    // There are ten records at all times, so slots 1 to 10 can be used as players[slot - 1]
    // without growing the vector. A record with an empty name or seat 0 is a free slot.
    players.assign(10, bovada_player_t());
}

bool BovadaHandHistory::supportsHistory(const wxString& /*fileName*/, const wxString& text)
{
    wxString plain = text;
    if (plain.StartsWith(wxString(wxUniChar(0xFEFF))))
        plain.Remove(0, 1);
    // The language is detected only for text that starts with a hand header, so asking about
    // another site's text does not set it.
    const bool ours = isHandHeader(plain);
    if (ours)
        detectLanguage(plain);
    return ours;
}

void BovadaHandHistory::reset()
{
    // Called in the middle of a hand when a line cannot be read. Back in this section,
    // processGameInfo ignores the remaining lines of that hand until a new header comes. The
    // invented names are not cleared here, so seats keep them for the next hand.
    section = SECTION_GAME_INFO;
    isTournament = false;
    isZone = false;
    fileInfoRead = false;
    tourneyType = NONE;
    blankPlayers();
    HandHistory::reset();
}

bool BovadaHandHistory::nextLine(wxString line)
{
    // A byte-order mark the decoder left before the first header.
    if (!line.empty() && line[0] == wxUniChar(0xFEFF))
        line.Remove(0, 1);
    wxString translated = translateLine(line);
    // The older clients dealt the board as "Card dealt to table [...]" (or "Card to the
    // table [...]") lines.
    if ((starts(translated, "Card dealt to table") || starts(translated, "Card to the table")) &&
        has(translated, "["))
    {
        // The label is the same for each street, so the current section decides which one is
        // dealt: the first such line met before the flop becomes the flop, the next the turn, the
        // next the river. The rewritten line then takes the same path as a street line of the
        // newer clients.
        const wxString cards = translated.Mid(translated.find('['));
        if (section == SECTION_PREFLOP)
            translated = "*** FLOP *** " + cards;
        else if (section == SECTION_FLOP)
            translated = "*** TURN *** " + cards;
        else if (section == SECTION_TURN)
            translated = "*** RIVER *** " + cards;
    }
    switch (section)
    {
    case SECTION_GAME_INFO:
        processGameInfo(translated);
        break;
    case SECTION_TABLE_INFO:
        processTableInfo(translated);
        break;
    case SECTION_PLAYERS:
        processPlayers(translated);
        break;
    case SECTION_BLINDS:
        processBlinds(translated);
        break;
    case SECTION_PREFLOP:
        processPreflop(translated);
        break;
    case SECTION_FLOP:
        processFlop(translated);
        break;
    case SECTION_TURN:
        processTurn(translated);
        break;
    case SECTION_RIVER:
        processRiver(translated);
        break;
    case SECTION_SUMMARY:
        processSummary(translated);
        break;
    default:
        break;
    }
    // The hand's text gets the line as it came, not the translated or rewritten form. It is added
    // after the section's method has run, so lines which that method adds by itself come before
    // it. The translated form is kept because processSummary looks back at it.
    onLine(line);
    previousLine = translated;
    return true;
}

// ---- The hand header ----------------------------------------------------------------------

void BovadaHandHistory::processGameInfo(const wxString& line)
{
    // Whatever stands between two hands, or is left of a dropped hand, ends here.
    if (!isHandHeader(line))
        return;

    maxSeats = 0;
    potTotal = rake = bigBlind = smallBlind = deadMoney = collectedTotal = 0.0;
    seatLineCount = actionCount = voluntaryCount = 0;
    mappingRead = secondRetry = thirdRetry = flopSeen = false;
    limit.clear();
    gameSuffix.clear();
    blankPlayers();
    dealtCards.clear();
    slotByName.clear();
    // Seats given up during the last hand lose their names only now, because the summary of that
    // hand still had to name those players.
    for (int seat : seatsToForget)
        anonNames.erase(seat);
    seatsToForget.clear();

    headerLine = line;
    // The colon may be glued to the number: "Hand #4012: " first gives "4012:", then "4012".
    handNumber = between(line, " #", " ");
    handNumber.Replace(":", "");

    wxString dateText = between(line, " - ", "");
    dateText.Trim(true).Trim(false);
    if (dateText.empty())
        onError("Invalid Time:" + line);
    // A time without "UTC" is taken as US Eastern time. If it cannot be parsed the section stays
    // on the header, so the whole hand is skipped before onHandBegin is called.
    handTime = has(dateText, "UTC") ? Time::ParseAsUTC(dateText) : Time::ParseAsESTEDT(dateText);
    if (!handTime.IsValid())
    {
        onError("Invalid date specified in hand history");
        section = SECTION_GAME_INFO;
        return;
    }

    // The count decides the flags for onHandBegin. On 2 and 3 it also makes processSummary take a
    // blind off the first winner's amount: the small blind on 2, the big blind on 3.
    const int retries = onRetry(handNumber);
    if (retries == 1)
        handFlags = 0x80000210ULL;
    else if (retries == 2)
    {
        handFlags = 0x210;
        secondRetry = true;
    }
    else if (retries == 3)
    {
        handFlags = 0x10;
        thirdRetry = true;
    }
    else
        handFlags = 0x210;

    onHandBegin(handNumber, handTime, handFlags);

    isZone = has(line, "Zone Poker") || has(line, "ZonePoker");
    isTournament = has(line, "Tournament");
    gameKind = isTournament ? "Tournament" : "Cash";
    // Zone Poker moves players to another table after each hand, so a seat number says nothing
    // about who sat there before and the names start anew.
    if (isZone)
        anonNames.clear();

    if (has(line, "HOLDEM"))
        game = "Holdem";
    else if (has(line, "OMAHA"))
        game = has(line, "HiLo") ? "Omaha Hi/Lo" : "Omaha Hi";
    else if (has(line, "7CARD") || has(line, "STUD"))
    {
        // Stud is not read: its seats and streets have another form.
        onError("Unrecognized game type: " + line);
        section = SECTION_GAME_INFO;
        return;
    }

    if (isTournament)
    {
        const wxString number = between(line, " Tournament #", " ");
        levelText = between(line, "(", ")");
        // The header's limit words are not consulted for a tournament: Omaha is taken as pot limit
        // and hold'em as no limit, so the game must be settled first.
        limit = (same(game, "Omaha Hi") || same(game, "Omaha Hi/Lo")) ? "PL" : "NL";
        // Compared before the new number is stored. In another tournament the same seat numbers
        // belong to other players, so their names must not carry over.
        if (number != tournamentNumber)
            anonNames.clear();
        tournamentNumber = number;
    }
    else if (has(line, "No Limit"))
        limit = "NL";
    else if (has(line, "Pot Limit"))
        limit = "PL";

    if (same(game, "Omaha Hi"))
        gameSuffix = " Hi";
    else if (same(game, "Omaha Hi/Lo"))
        gameSuffix = " Hi/Lo";

    section = SECTION_TABLE_INFO;
}

// ---- The first line after the header --------------------------------------------------------

void BovadaHandHistory::processTableInfo(const wxString& line)
{
    if (starts(line, "Table Info:"))
    {
        for (const wxString& piece : vnTokenizeByString(between(line, "Table Info: ", ""), ", "))
        {
            const wxStringArray parts = vnTokenizeByString(piece, ": ");
            // "Stakes: $0.05-$0.10" splits into key and value. A piece that does not give exactly
            // two parts is passed over, as is a key not tested below.
            if (parts.getCount() != 2)
                continue;
            const wxString& key = parts[0];
            const wxString& value = parts[1];
            if (same(key, "Stakes"))
                stakes = value;
            else if (same(key, "Buyin"))
                buyin = value;
            else if (same(key, "TableType"))
            {
                if (same(value, "STT"))
                    tourneyType = STT;
                else if (same(value, "MTT"))
                    tourneyType = MTT;
                else if (same(value, "JACKPOT"))
                    tourneyType = JACKPOT;
                else
                    tourneyType = NONE;
            }
            else if (same(key, "Seats"))
                maxSeats = wxGetAsInt(value, 10, 0);
            else if (same(key, "Table"))
            {
                const wxString handle = between(value, "", "-0");
                if (!handle.empty())
                    onTableHandle(handle);
            }
        }
    }
    else
    {
        // The file name is read once and then not again until reset clears the mark. It fills gaps
        // only: stakes, buy-in or kind already known are kept.
        if (!fileInfoRead)
        {
            wxString fileStakes, fileBuyin;
            bovada_tourney_type_e kind = NONE;
            getGameInfoFromFilename(getFileName(), fileStakes, fileBuyin, kind);
            if (stakes.empty())
                stakes = fileStakes;
            if (buyin.empty())
                buyin = fileBuyin;
            if (tourneyType == NONE)
                tourneyType = kind;
            fileInfoRead = true;
        }
        // Puts a table line into the hand's text in the form the branch above reads, for example
        // "Table Info: Version: 1, Type: Ignition, Stakes: $0.05-$0.10". As nextLine adds the
        // current line later, this one lands between the header and the first seat line.
        wxString info = "Table Info: Version: 1, Type: Ignition";
        if (!stakes.empty())
            info += ", Stakes: " + stakes;
        if (!buyin.empty())
            info += ", Buyin: " + buyin;
        if (tourneyType != NONE)
            info += ", TableType: " + kindText(tourneyType);
        onLine(info);
    }

    // Must run before the code below, because it fills limitText and sets maxSeats to 3 for a
    // jackpot tournament. When it fails, the rest of the hand is skipped.
    if (!setLimitAndMaxSeats())
    {
        onError(wxString::Format("Invalid or missing stakes/blinds information (hand #%s)", handNumber));
        section = SECTION_GAME_INFO;
        return;
    }

    // Back to the import options' choice only after a hand that overrode it: the choice is
    // settled once (reading the settings) and then holds for the following hands.
    if (maxSeats != 0)
    {
        treatAs(false, false, false);
        treatAsOverridden = true;
    }
    else if (treatAsOverridden)
    {
        treatAsDefault();
        treatAsOverridden = false;
    }

    wxString tableName;
    if (isZone)
        tableName = between(headerLine, "Zone Poker ID#", " ");
    // Each form is tried only if the one before gave nothing: the Zone id, then the table number
    // up to a comma, then the number up to a blank.
    if (tableName.empty())
        tableName = between(headerLine, "TBL#", ",");
    if (tableName.empty())
        tableName = between(headerLine, "TBL#", " ");

    onHandInfo(game, gameKind, tableName, limitText, tournamentNumber, maxSeats);
    if (isZone)
    {
        ignoreInHud(true);
        ignoreSeatInSession(true);
    }
    // When the text has no table line, this first line is already a seat and would be lost if it
    // were not handled here.
    if (starts(line, "Seat"))
        processPlayers(line);
    section = SECTION_PLAYERS;
}

void BovadaHandHistory::getGameInfoFromFilename(const wxString& fileName, wxString& stakes, wxString& buyin,
                                                bovada_tourney_type_e& kind)
{
    // The kind stands as a word of its own, or glued to the game's prefix ("NLHE-9max-USD-MTT - ").
    if (has(fileName, " STT ") || has(fileName, "-STT "))
        kind = STT;
    else if (has(fileName, " MTT ") || has(fileName, "-MTT ") || has(fileName, " MSG "))
        kind = MTT;
    else if (has(fileName, " Jackpot "))
        kind = JACKPOT;
    else
        kind = NONE;

    // No tournament mark means a cash table, whose stakes stand behind the ring or zone mark:
    // "RING - $0.05-$0.10 - " gives "$0.05-$0.10". The buy-in is left as the caller passed it.
    if (kind == NONE)
    {
        if (has(fileName, "ZonePoker"))
            stakes = between(fileName, "ZONE - ", " - ");
        else
            stakes = between(fileName, "RING - ", " - ");
        return;
    }
    if (!has(fileName, " - "))
        return;
    for (wxString piece : vnTokenizeByString(fileName, " - "))
    {
        // A tournament entered with tickets ("TT$500-$35") costs the dollar value of its
        // ticket and fee; the mark is dropped so the buy-in is read as dollars.
        if (starts(piece, "TT$"))
            piece.Remove(0, 2);
        if (starts(piece, "$") && has(piece, "-"))
        {
            // "$10-$1" becomes "$10+$1", the buy-in and the fee. "TT$500-$35" has lost its first
            // two letters above and becomes "$500+$35".
            buyin = piece;
            buyin.Replace("-", "+");
        }
    }
}

bool BovadaHandHistory::setLimitAndMaxSeats()
{
    if (isTournament)
    {
        wxString extra;
        if (tourneyType == JACKPOT)
        {
            extra = " (3 max)";
            maxSeats = 3;
        }
        // A buy-in of "$10+$1", a level text of "10/20" and hold'em give "$10+$1|10/20 NL", with "
        // (3 max)" added for a jackpot. This branch does not fail, even when the buy-in is empty.
        limitText = wxString::Format("%s|%s %s%s%s", buyin, levelText, limit, gameSuffix, extra);
        return true;
    }
    if (same(limit, "NL") || same(limit, "PL"))
    {
        // No limit and pot limit are named by the big blind alone: "$0.50-$1.00" gives "$1.00",
        // then "$1", and in the end "$1 NL", or "$1 PL Hi" for pot limit Omaha. Stakes that yield
        // no big blind make the hand unusable.
        wxString amount = between(stakes, "-", "");
        amount.Replace(".00", "");
        if (amount.empty())
            return false;
        limitText = amount + " " + limit + gameSuffix;
    }
    else
    {
        // Without stakes a fixed-limit hand has no limit the store could keep.
        if (stakes.empty())
            return false;
        // A fixed limit keeps both amounts: "$2-$4" becomes "$2/$4".
        limitText = stakes;
        limitText.Replace("-", "/");
        limitText += gameSuffix;
    }
    if (isZone)
        limitText += " FAST";
    return true;
}

void BovadaHandHistory::processButtonLine(const wxString& line)
{
    if (!hasNoCase(line, "set dealer"))
        return;
    // Three sources are tried in turn, with 0 meaning not found: the seat labelled as dealer, the
    // number in brackets, and the slot worked out from the blinds. A dealer label left from an
    // earlier hand is found only if this hand seats it too, since slotByName is emptied at each
    // header.
    int slot = 0;
    if (!dealerName.empty())
    {
        const auto found = slotByName.find(dealerName);
        slot = found == slotByName.end() ? 0 : found->second;
    }
    if (slot == 0)
        slot = wxGetAsInt(between(line, "[", "]"), 10, 0);
    if (slot == 0)
        slot = getMissingDealer();
    if (slot >= 1 && slot <= 10)
        onSeatButton(slot);
    else
    {
        onError("Invalid button value: " + line);
        reset();
    }
}

Array<wxString> BovadaHandHistory::extractCards(const wxString& text)
{
    Array<wxString> cards;
    // The last bracket counts. "*** TURN *** [Ah Kd 2c] [5s]" gives just "5s", so the street
    // methods can take the first card of the list as the new one. Without an opening bracket the
    // list is empty, and without a closing one it runs to the end of the text.
    const size_t open = text.rfind('[');
    if (open == wxString::npos)
        return cards;
    wxString inside = text.Mid(open + 1);
    const size_t close = inside.find(']');
    if (close != wxString::npos)
        inside = inside.Mid(0, close);
    for (const wxString& card : wxTokenize(inside, " ", false))
        cards.add(card);
    return cards;
}

// ---- Seats and anonymous players ------------------------------------------------------------

wxString BovadaHandHistory::anonName(const bovada_player_t& player) const
{
    // The hero needs no entry in anonNames. For others the name is empty until the map has one for
    // their seat, and the map is keyed by the table's seat number, not by slot.
    if (player.hero)
        return "Hero";
    const auto found = anonNames.find(player.seat);
    return found == anonNames.end() ? wxString() : found->second;
}

void BovadaHandHistory::processPlayers(const wxString& line)
{
    // These lines also begin with "Seat ", so they must be sorted out before the test for a seat
    // declaration.
    if (starts(line, "Seat sit down") || starts(line, "Seat stand") || starts(line, "Seat re-join"))
        return;
    if (starts(line, "Seat "))
    {
        const int seat = wxGetAsInt(between(line, "Seat ", ":"), 10, 0);
        if (seat < 1)
        {
            onError("Seat Declaration Error: " + line);
            reset();
            return;
        }
        int slot = seat;
        // In a tournament the slots follow the order of the seat lines: seats 2, 5 and 9 take
        // slots 1, 2 and 3. At a cash table the slot is the seat number itself. Both are kept, the
        // slot for events and the seat for the invented name.
        if (isTournament)
            slot = ++seatLineCount;
        // "Seat 3: Big Blind [ME] ($10 in chips)" gives the name "Big Blind [ME]" and the stack
        // "$10". The mark stays in the name because action lines carry it too and are looked up by
        // the full label.
        const wxString name = between(line, ": ", " (");
        const double stack = dollars(between(line, "(", " "));
        if (slot < 1 || slot > 10)
        {
            onError(wxString::Format("Invalid Seat number %d.", slot));
            return;
        }
        bovada_player_t& player = players[slot - 1];
        player.hero = has(line, "[ME]");
        player.seat = seat;
        player.name = name;
        player.stack = stack;
        player.inHand = true;
        slotByName[name] = slot;
        if (starts(name, "Dealer"))
            dealerName = name;
        return;
    }
    if (starts(line, "Seating Info:"))
    {
        // The line lists seat numbers in playing order: "Seating Info: 4,7,1" puts seat 4 in slot
        // 1, seat 7 in slot 2 and seat 1 in slot 3.
        std::map<int, int> slotOfSeat;
        int position = 0;
        for (const wxString& piece : wxTokenize(line.Mid(13), ",", false))
        {
            ++position;
            wxString number = piece;
            number.Trim(true).Trim(false);
            slotOfSeat[wxGetAsInt(number, 10, 0)] = position;
        }
        // The old records are copied first because the new places are written into the same
        // vector. The pointers collected in unplaced refer to this copy, so it must stay unchanged
        // until the last loop is done.
        const std::vector<bovada_player_t> copy = players;
        blankPlayers();
        slotByName.clear();
        const auto place = [this](const bovada_player_t& player, int slot) {
            players[slot - 1] = player;
            slotByName[player.name] = slot;
            logMessage("BovadaHandHistory", wxString::Format("Seat: %i, Hand Name: %s, Player: %s, RegSeat: %i", slot,
                                                             player.name, anonName(player), player.seat));
        };
        // A seated player the line leaves out, or places beyond the table, keeps the first
        // free slot once the listed players are placed; nothing is written past ten slots.
        std::vector<const bovada_player_t*> unplaced;
        for (const bovada_player_t& player : copy)
        {
            if (player.seat <= 0)
                continue;
            const auto listed = slotOfSeat.find(player.seat);
            const int slot = listed == slotOfSeat.end() ? 0 : listed->second;
            if (slot >= 1 && slot <= 10 && players[slot - 1].seat == 0)
                place(player, slot);
            else
                unplaced.push_back(&player);
        }
        for (const bovada_player_t* player : unplaced)
            for (int slot = 1; slot <= 10; ++slot)
                if (players[slot - 1].seat == 0)
                {
                    place(*player, slot);
                    break;
                }
        return;
    }
    if (has(line, "Set dealer"))
    {
        processButtonLine(line);
        return;
    }
    if (starts(line, "Player Info:"))
    {
        processAnonymousMapping(line);
        return;
    }

    // The seat section is over.
    for (int slot = 1; slot <= 10; ++slot)
    {
        bovada_player_t& player = players[slot - 1];
        if (player.name.empty())
            continue;
        // Names are made this late because a "Seating Info:" line may have moved the slots and a
        // "Player Info:" line may have brought names. A seat that already has one keeps it, so a
        // player stays the same person from hand to hand. The new name is made from the seat and
        // the tournament or hand number.
        if (!player.hero && anonNames.find(player.seat) == anonNames.end())
            anonNames[player.seat] =
                generateAnonymousPlayerName(player.seat, isTournament ? tournamentNumber : handNumber);
        onPlayerInfo(slot, anonName(player), player.stack, 0.0, !player.hero, wxString(), 0.0);
    }
    // A text that brought its own "Player Info:" line already holds the names, so none is added a
    // second time.
    if (!mappingRead)
        addAnonymousMapping();
    // The section is changed before the call, because processBlinds may move it on to the deal or
    // reset it, and setting it afterwards would undo that. The line that ended the seats is itself
    // the first line of the blinds.
    section = SECTION_BLINDS;
    processBlinds(line);
}

int BovadaHandHistory::getPlayerSeat(const wxString& line) const
{
    // The label in front of " :" is the key under which the seat line stored the player. It may
    // hold doubled blanks, as in "Big Blind  [ME] : ", so these are reduced to one before the
    // lookup. The result is a slot, or 0 for an unknown label.
    const wxString name = singleBlanks(between(line, "", " :"));
    const auto found = slotByName.find(name);
    return found == slotByName.end() ? 0 : found->second;
}

wxString BovadaHandHistory::getPlayerName(const wxString& line) const
{
    const int slot = getPlayerSeat(line);
    if (slot <= 0 || slot > 10)
        return wxString();
    return anonName(players[slot - 1]);
}

void BovadaHandHistory::processAnonymousMapping(const wxString& line)
{
    wxString list = between(line, "Player Info: ", "");
    list.Trim(true).Trim(false);
    // The names listed in the text replace all known ones, including those kept from the hand
    // before.
    anonNames.clear();
    for (const wxString& piece : wxTokenize(list, ",", false))
    {
        wxString number = between(piece, "Seat", ":");
        number.Trim(true).Trim(false);
        const wxString name = between(piece, ": ", "");
        // "Seat2" counts slots, as addAnonymousMapping writes it, but the map is keyed by table
        // seat. The key is therefore the number inside the name: "Seat2: P5-abc" stores the name
        // for seat 5.
        if (wxGetAsInt(number, 10, 0) > 0)
            anonNames[wxGetAsInt(between(name, "P", "-"), 10, 0)] = name;
    }
    mappingRead = true;
}

void BovadaHandHistory::addAnonymousMapping()
{
    wxString text;
    for (int slot = 1; slot <= 10; ++slot)
    {
        // The hero is left out because the "[ME]" mark in the seat line already identifies him
        // when the text is read again.
        const bovada_player_t& player = players[slot - 1];
        if (player.name.empty() || player.hero)
            continue;
        const wxString name = anonName(player);
        if (name.empty())
            continue;
        if (!text.empty())
            text += ", ";
        text += wxString::Format("Seat%i: %s", slot, name);
    }
    onLine("Player Info: " + text);
}

bool BovadaHandHistory::checkPlayerChanges(const wxString& line)
{
    // Zone names are cleared at each header anyway, so there is no seat to note.
    if (isZone)
        return false;
    // A player leaves a tournament with a ranking line and a cash table with "table leave user".
    // The result tells whether the line was of that kind, even if no seat could be found for it.
    if (!has(line, ":") || !hasNoCase(line, isTournament ? "ranking" : "table leave user"))
        return false;
    const wxString name = singleBlanks(between(line, "", " :"));
    int seat = 0;
    // "Player 5" names the seat directly. Other labels, such as a position, lead to a slot first
    // and from there to the seat.
    if (starts(name, "Player"))
        seat = wxGetAsInt(between(name, "Player ", ""), 10, 0);
    else
    {
        const auto found = slotByName.find(name);
        if (found != slotByName.end() && found->second >= 1 && found->second <= 10)
            seat = players[found->second - 1].seat;
    }
    if (seat > 0)
        seatsToForget.push_back(seat);
    return true;
}

int BovadaHandHistory::getMissingDealer() const
{
    // The button is taken to be one slot before the small blind, or before the big blind if no
    // label starts with "Small Blind": a blind in slot 4 gives 3. A blind in slot 1 wraps round to
    // the highest slot with a player. With neither blind seated the result is 0.
    int blind = 0;
    for (int slot = 1; slot <= 10 && blind == 0; ++slot)
        if (starts(players[slot - 1].name, "Small Blind"))
            blind = slot;
    for (int slot = 1; slot <= 10 && blind == 0; ++slot)
        if (starts(players[slot - 1].name, "Big Blind"))
            blind = slot;
    if (blind == 0)
        return 0;
    if (blind > 1)
        return blind - 1;
    for (int slot = 10; slot >= 1; --slot)
        if (!players[slot - 1].name.empty())
            return slot;
    return 0;
}

// ---- Blinds and posts ---------------------------------------------------------------------

void BovadaHandHistory::processBlinds(const wxString& line)
{
    if (starts(line, "*** HOLE CARDS ***"))
    {
        section = SECTION_PREFLOP;
        return;
    }
    wxString lowered = line.Lower();
    // The older clients wrote the blinds of a table as "Ante/Small blind" and
    // "Big blind/Bring in": they are the small and the big blind.
    if (lowered.find('/') != wxString::npos)
    {
        // Must happen before the ante test below, which would otherwise match ": ante/small blind"
        // and book the small blind as an ante.
        static const wxString oldSmall = ": ante/small blind", newSmall = ": small blind";
        static const wxString oldBig = ": big blind/bring in", newBig = ": big blind";
        lowered.Replace(oldSmall, newSmall);
        lowered.Replace(oldBig, newBig);
    }
    const wxString rest = restOf(lowered);
    // Looked up with the line as it came, since the labels in slotByName keep their capitals.
    const wxString name = getPlayerName(line);
    if (has(lowered, ": ante"))
    {
        wxString text = rest;
        // "ante chip 50" becomes "ante 50", so one marker finds the amount in chips as well as in
        // money.
        text.Replace(" chip", "");
        onAntePost(name, amountAfter(text, "ante "));
        return;
    }
    if (has(lowered, "blind"))
    {
        double amount = amountAfter(rest, "blind ");
        // An all-in does not say which blind it pays, but the player's label in front of the colon
        // does: "big blind : all-in $0.60" is a big blind of 0.60. That label is also why such a
        // line passes the "blind" test.
        if (starts(rest, "all-in"))
        {
            amount = amountAfter(rest, "all-in ");
            if (has(lowered, "big blind"))
            {
                onBlindPostBig(name, amount, 0.0);
                // The largest post counts as the blind, so a short all-in of 0.60 does not lower a
                // big blind of 1.00 posted by someone else. Counting the all-in as voluntary keeps
                // processSummary from treating the hand as one the blind won without play.
                bigBlind = std::max(bigBlind, amount);
                ++voluntaryCount;
            }
            else if (has(lowered, "small blind"))
            {
                onBlindPostSmall(name, amount, 0.0);
                smallBlind = std::max(smallBlind, amount);
                ++voluntaryCount;
            }
            else
            {
                onError("Unknown preflop all-in");
                reset();
            }
        }
        else if (starts(rest, "small blind"))
        {
            onBlindPostSmall(name, amount, 0.0);
            smallBlind = std::max(smallBlind, amount);
        }
        else if (starts(rest, "big blind"))
        {
            onBlindPostBig(name, amount, 0.0);
            bigBlind = std::max(bigBlind, amount);
        }
        else if (starts(rest, "dead blind"))
        {
            onBlindPostDead(name, amount);
            deadMoney += amount;
        }
        return;
    }
    if (has(lowered, "all-in"))
    {
        // Neither an ante nor a blind is named in the line, so an all-in before the deal is booked
        // as an ante.
        onAntePost(name, amountAfter(rest, "all-in "));
        ++voluntaryCount;
        return;
    }
    if (has(lowered, "posts chip") || has(lowered, "posts dead chip"))
    {
        // The marker "chip " fits both "posts chip $1" and "posts dead chip $1". The sum of dead
        // posts is compared with the small blind when a winner is reported.
        const double amount = amountAfter(rest, "chip ");
        onBlindPostDead(name, amount);
        deadMoney += amount;
        ++voluntaryCount;
        return;
    }
    if (has(lowered, "table enter user") || has(lowered, "table leave user") ||
        has(lowered, "seat re-join") || has(lowered, "seat stand") || has(lowered, "seat sit down"))
    {
        checkPlayerChanges(line);
        return;
    }
    // These lines have no effect on the hand but must be recognized, since a line that passes no
    // test here ends in an error and a reset.
    if (has(lowered, "sit out") || has(lowered, "sitout (wait for bb)") || has(lowered, "table deposit") ||
        has(lowered, " re-join") || has(lowered, "draw for dealer") ||
        has(lowered, ": rebuyin ") || has(lowered, ": addon "))
        return;
    if (has(lowered, "set dealer"))
    {
        processButtonLine(line);
        return;
    }
    if (has(lowered, "return uncalled portion of bet "))
    {
        onUncalledBet(name, amountAfter(rest, "return uncalled portion of bet "), true);
        return;
    }
    if (has(line, "*** SUMMARY "))
    {
        // A summary before the deal means that no cards were dealt, so the hand is dropped with a
        // warning rather than an error.
        onWarning("Hand not started: " + line, false);
        reset();
        return;
    }
    onError("Invalid Blinds Action: " + line);
    reset();
}

// ---- Actions --------------------------------------------------------------------------------

bool BovadaHandHistory::isActionLine(const wxString& line)
{
    // Only the part behind the colon is searched, and the words looked for begin with a blank, so
    // a label in front of the colon cannot make a line an action.
    const size_t colon = line.find(':');
    if (colon == wxString::npos)
        return false;
    const auto isAction = [](const wxString& text, size_t from) {
        return hasNoCase(text, " fold", from) || hasNoCase(text, " bets ", from) ||
               hasNoCase(text, " checks", from) || hasNoCase(text, " call", from) ||
               hasNoCase(text, " all-in", from) || hasNoCase(text, " return ", from) ||
               hasNoCase(text, " raises ", from);
    };
    if (line.find('(', colon + 1) == wxString::npos)
        return isAction(line, colon + 1);
    // The marks of a timed-out or disconnected player are read as if absent.
    wxString text = line.Mid(colon + 1).Lower();
    static const wxString marks[] = {"(auth)", "(auth-disconnect)", "(timeout)", "(blind disconnected)"};
    for (const wxString& mark : marks)
        text.Replace(mark, wxString());
    return isAction(text, 0);
}

bool BovadaHandHistory::isSummary(const wxString& line)
{
    // Result and showdown lines count as well, so a hand can reach its summary without the
    // heading. The street methods test for actions first and pass the matching line straight on to
    // processSummary, as it may already hold a result.
    return same(line, "*** SUMMARY ***") || has(line, "show") || has(line, "esult") || has(line, "Showdown");
}

void BovadaHandHistory::parseAction(const wxString& line, wxString& name, HandHistory::e_action& action,
                                    double& amount, bool& allIn)
{
    name = getPlayerName(line);
    if (same(name, "Unknown Action"))
    {
        onError("Unknown Action: " + line);
        return;
    }
    wxString word;
    // "Dealer : Raises $2 to $3" gives "Raises". In "Dealer : Folds" no blank follows the word, so
    // the fallback below takes the rest of the line.
    if (line.find('(') == wxString::npos)
        word = between(line, " : ", " ");
    else
    {
        wxString cleaned = line.Lower();
        static const wxString marks[] = {"(auth)", "(auth-disconnect)", "(blind disconnected)", "(timeout)"};
        static const wxString blank = " ";
        // A mark becomes a blank here, not nothing, so that it ends a word it is glued to:
        // "Folds(timeout)" is read as "folds".
        for (const wxString& mark : marks)
            cleaned.Replace(mark, blank);
        word = between(cleaned, " : ", " ");
    }
    if (word.empty())
        word = between(line, " : ", "");
    word.Trim(true).Trim(false);
    word.MakeLower();
    // The last word of the line is the amount, so a raise counts with the sum it goes up to, not
    // with the step.
    const double value = dollars(lastWord(line));
    if (same(word, "folds") || same(word, "fold"))
    {
        action = e_fold;
        processPlayerFolded(name);
        amount = value;
    }
    else if (same(word, "checks"))
    {
        action = e_check;
        amount = value;
    }
    else if (same(word, "calls") || same(word, "call"))
    {
        action = e_call;
        amount = value;
    }
    else if (same(word, "bets"))
    {
        action = e_bet;
        amount = value;
    }
    else if (same(word, "raises"))
    {
        action = e_raise;
        amount = value;
    }
    else if (same(word, "return"))
    {
        // The returned bet is reported right here. The kind stays e_none so the street methods
        // report no action for it, while the amount is handed back because processPreflop needs
        // it.
        onUncalledBet(name, value, true);
        action = e_none;
        amount = value;
    }
    else if (has(word, "all-in"))
    {
        // Searched for within the word, because more may follow without a blank, as in
        // "All-in(raise)".
        action = e_allin;
        allIn = true;
        amount = value;
    }
}

void BovadaHandHistory::processPlayerFolded(const wxString& name)
{
    for (bovada_player_t& player : players)
    {
        const auto found = anonNames.find(player.seat);
        if (found != anonNames.end() && found->second == name)
        {
            player.inHand = false;
            return;
        }
    }
}

void BovadaHandHistory::processPreflop(const wxString& line)
{
    if (isActionLine(line))
    {
        // onActionBegin must come once, before the first dealt cards or action, whichever is
        // first. The counter is shared with the deal below, and its being above zero later tells
        // processSummary that onActionEnd is due.
        if (actionCount++ == 0)
            onActionBegin(handFlags);
        wxString name;
        e_action action = e_none;
        double amount = 0.0;
        bool allIn = false;
        parseAction(line, name, action, amount, allIn);
        if (action != e_none)
        {
            onPreflopAction(name, action, amount, allIn, ALL_FLAGS);
            if (action != e_fold)
                ++voluntaryCount;
        }
        else if (hasNoCase(line, "return uncalled") && startsNoCase(line, "big blind") && voluntaryCount == 0)
            bigBlind -= amount;
        return;
    }
    if (hasNoCase(line, "dealt to"))
    {
        const wxString name = getPlayerName(line);
        // The cards follow the label, whose own "[ME]" is no card list.
        const size_t colon = line.find(" : ");
        const Array<wxString> cards = extractCards(colon == wxString::npos ? line : line.Mid(colon + 3));
        if (actionCount++ == 0)
            onActionBegin(handFlags);
        // The hero is accepted even with an empty card list, others need both a known name and
        // cards. The cards are kept by name for a showdown line later.
        if (same(name, "Hero") || (!name.empty() && cards.getCount() > 0))
        {
            dealtCards[name] = cards;
            onDownCards(name, cards, same(name, "Hero"));
        }
        else
            onError("Can't find player:" + line);
        return;
    }
    if (isSummary(line))
    {
        section = SECTION_SUMMARY;
        processSummary(line);
        return;
    }
    if (starts(line, "*** FLOP ***"))
    {
        const Array<wxString> cards = extractCards(line);
        // A flop of fewer than three cards cannot be read; the hand is dropped.
        if (cards.getCount() < 3)
        {
            onError("Invalid flop line encountered: " + line);
            return;
        }
        onFlop(cards[0], cards[1], cards[2], 0);
        // Remembered for the winner's flag, which is set only in hands that ended before the flop.
        flopSeen = true;
        section = SECTION_FLOP;
        return;
    }
    checkPlayerChanges(line);
}

void BovadaHandHistory::processFlop(const wxString& line)
{
    if (isActionLine(line))
    {
        wxString name;
        e_action action = e_none;
        double amount = 0.0;
        bool allIn = false;
        parseAction(line, name, action, amount, allIn);
        if (action != e_none)
            onFlopAction(name, action, amount, allIn, ALL_FLAGS);
        return;
    }
    if (starts(line, "*** TURN ***"))
    {
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() < 1)
        {
            onError("Invalid turn line encountered: " + line);
            return;
        }
        onTurn(cards[0], 0);
        section = SECTION_TURN;
        return;
    }
    if (isSummary(line))
    {
        section = SECTION_SUMMARY;
        processSummary(line);
        return;
    }
    checkPlayerChanges(line);
}

void BovadaHandHistory::processTurn(const wxString& line)
{
    // Works like the flop, except that the marker looked for is the river's. An action of kind
    // e_none is a returned bet or a word not known, and no turn action is reported for it.
    if (isActionLine(line))
    {
        wxString name;
        e_action action = e_none;
        double amount = 0.0;
        bool allIn = false;
        parseAction(line, name, action, amount, allIn);
        if (action != e_none)
            onTurnAction(name, action, amount, allIn, ALL_FLAGS);
        return;
    }
    if (starts(line, "*** RIVER ***"))
    {
        const Array<wxString> cards = extractCards(line);
        if (cards.getCount() < 1)
        {
            onError("Invalid river line encountered: " + line);
            return;
        }
        onRiver(cards[0], 0);
        section = SECTION_RIVER;
        return;
    }
    if (isSummary(line))
    {
        section = SECTION_SUMMARY;
        processSummary(line);
        return;
    }
    checkPlayerChanges(line);
}

void BovadaHandHistory::processRiver(const wxString& line)
{
    if (isActionLine(line))
    {
        wxString name;
        e_action action = e_none;
        double amount = 0.0;
        bool allIn = false;
        parseAction(line, name, action, amount, allIn);
        if (action != e_none)
            onRiverAction(name, action, amount, allIn, ALL_FLAGS);
        return;
    }
    // No street follows, so a summary line is the one way out of this section. Anything else is
    // checked for a player leaving.
    if (isSummary(line))
    {
        section = SECTION_SUMMARY;
        processSummary(line);
        return;
    }
    checkPlayerChanges(line);
}

// ---- Summary --------------------------------------------------------------------------------

void BovadaHandHistory::processSummary(const wxString& line)
{
    // The empty line ends the hand. The pot and rake passed on are those worked out at the "Total
    // Pot" line, or 0 if there was none.
    if (line.empty())
    {
        onHandEnd(potTotal, rake, false, 0.0);
        section = SECTION_GAME_INFO;
        return;
    }
    if (actionCount > 0)
    {
        // Set back to 0 so that onActionEnd is called once, although this method runs for each
        // line of the summary.
        actionCount = 0;
        onActionEnd();
    }
    // A finishing place is reported one line late, because the prize may stand on the line after
    // it: "Ranking 2" followed by "Prize Cash [$30]" gives place 2 with $30. If the next line
    // names no prize, the place is reported with 0.
    if (has(previousLine, "Ranking"))
    {
        const wxString name = getPlayerName(previousLine);
        if (!name.empty())
        {
            const int place = wxGetAsInt(between(previousLine, "Ranking ", ""), 10, 0);
            if (hasNoCase(line, "prize"))
            {
                wxString text = line.Lower();
                // The hero's mark is removed first, otherwise the first pair of brackets would be
                // the mark and not the prize.
                text.Replace(" [me]", "");
                onTnySumPlace(name, place, dollars(between(text, "[", "]")), false, 0, false);
            }
            else
                onTnySumPlace(name, place, 0.0, false, 0, false);
        }
    }
    if (same(line, "*** SUMMARY ***"))
        return;
    if (starts(line, "Total Pot"))
    {
        const double pot = dollars(between(line, "Pot(", ")"));
        // Relies on the result lines having come first. With 9.50 collected, "Total Pot($10)"
        // gives a rake of 0.50, and the pot passed on is the 9.50 that was paid out.
        rake = pot - collectedTotal;
        potTotal = collectedTotal;
        return;
    }
    if (hasNoCase(line, "hand result"))
    {
        const wxString name = getPlayerName(line);
        double amount = dollars(lastWord(line.Lower()));
        // Added up before the corrections below, so the rake is worked out from what the text says
        // was paid.
        collectedTotal += amount;
        // When nobody did more than fold, the unmatched part of the big blind is taken out. At
        // 0.50/1.00 a result of 1.50 gives 1.50 - 1.00 + 0.50 = 1.00. If 0.50 was already
        // returned, the result is 1.00, the big blind stands at 0.50, and the sum is 1.00 again.
        if (voluntaryCount == 0)
            amount = amount - bigBlind + smallBlind;
        // Cleared at once, so with several winners the blind comes off the first one alone.
        if (secondRetry)
        {
            amount -= smallBlind;
            secondRetry = false;
        }
        if (thirdRetry)
        {
            amount -= bigBlind;
            thirdRetry = false;
        }
        int stillIn = 0;
        for (const bovada_player_t& player : players)
            if (player.inHand && !player.name.empty())
                ++stillIn;
        // Set when the hand ended before the flop with one player left and dead money equal to the
        // small blind, such as 0.50 posted dead at 0.50/1.00. The sums are doubles, so they are
        // compared within 0.001.
        const bool flag = !flopSeen && deadMoney > 0.001 && std::fabs(deadMoney - smallBlind) < 0.001 &&
                          bigBlind > 0.001 && stillIn == 1;
        onWinner(name, amount, flag, false, -1);
        return;
    }
    if (hasNoCase(line, "ranking"))
    {
        // Just notes the seat to forget. The place itself is reported when the next line arrives
        // and finds this one in previousLine.
        checkPlayerChanges(line);
        return;
    }
    if (hasNoCase(line, "shows"))
    {
        onShowdown(getPlayerName(line), extractCards(line), hasNoCase(line, "does not"));
        return;
    }
    if (hasNoCase(line, "mucks"))
    {
        onShowdown(getPlayerName(line), extractCards(line), true);
        return;
    }
    if (hasNoCase(line, "showdown"))
    {
        const wxString name = getPlayerName(line);
        // Takes the cards from the deal, as processPreflop stored them, and not from this line. A
        // player without stored cards gets an empty list.
        onShowdown(name, dealtCards[name], false);
        return;
    }
    checkPlayerChanges(line);
}
