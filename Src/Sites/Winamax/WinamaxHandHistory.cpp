/*
 * Parses Winamax hands and tournament summaries line by line and reports them through the on...()
 * events of the base class. m_state selects the handler for a line, the handlers move the state
 * on, and an empty line closes the current hand or summary. A hand runs from header to table line,
 * seats, streets and summary. The header leaves the limit, buy-in and hand id in members that the
 * table line then completes, so the two have to be read in that order. A line that opens another
 * document too early is handed back through pushLine().
 */
#include "Sites/Winamax/WinamaxHandHistory.h"

#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Sites/Winamax/WinamaxOptions.h"
#include "Sites/Winamax/WinamaxText.h"

using namespace WinamaxText;

// Buy-ins without the fee, in dollars, by tournament number. The map is shared by all parser
// objects, so access needs the lock.
std::map<wxString, double> WinamaxHandHistory::sm_buyinInHand;
std::recursive_mutex WinamaxHandHistory::sm_buyinInHand_cs;

namespace
{
constexpr unsigned long long kHandFlags = 0x10;
const wchar_t* const kUnexpectedEnd = L"Encountered unexpected end of hand history.";

int countOf(const wxString& text, wxUniChar c)
{
    int n = 0;
    for (wxUniChar each : text)
        n += each == c ? 1 : 0;
    return n;
}
}

WinamaxHandHistory::WinamaxHandHistory() : HandHistory(SITE_ID, "Winamax", "Winamax")
{
    // Has to be non-empty: the header code searches for this text, removes it from the stakes and
    // puts it back in front.
    m_currency = CurrencyManager::sm_eur.empty() ? wxString(L"\u20AC") : CurrencyManager::sm_eur;
    for (int i = 0; i < 10; ++i)
        m_slots.add(player_slot());
    for (int i = 0; i < 10; ++i)
        m_slotUncalled[i] = 0xFF;
}

WinamaxHandHistory::~WinamaxHandHistory() = default;

bool WinamaxHandHistory::supportsHistory(const wxString&, const wxString& text)
{
    // Refuses the whole text, because setGameType() would take five-card hands for plain "Omaha
    // Hi".
    if (has(text, "- 5 Card Omaha"))
        return false;
    if (starts(text, "Winamax Poker - Tournament summary"))
        return true;
    // A web page saved from the site names the site in its title, and holds no hand.
    const wxString lower = text.Lower();
    const wxString head = trimmed(lower.Left(512));
    if (starts(head, "<!doctype html") || starts(head, "<html"))
        return false;
    // Looked for anywhere in the text, since the header of an observed hand has "OBSERVED " in
    // front.
    return has(lower, "winamax poker -");
}

void WinamaxHandHistory::reset()
{
    HandHistory::reset();
    m_heroName.clear();
    m_deadBlinds.clear();
    m_state = stateWaiting;
}

double WinamaxHandHistory::pvtConvertCurrencyToDollars(const wxString& text)
{
    return convertCurrencyToDollars(HandHistory::fixChips(text, 14));
}

// ---- Line intake ------------------------------------------------------------------------------

bool WinamaxHandHistory::nextLine(wxString line)
{
    if (!line.empty())
    {
        line.Replace(wxString(wxUniChar(0xFFFF)), "?");
        // A line taken by processRebuys() skips the state handlers but is still passed to
        // onLine().
        if (!processRebuys(line))
        {
            switch (m_state)
            {
            case stateWaiting: processGameInfo(line); break;
            case stateTable: processTableInfo(line); break;
            case stateSeats: processPlayers(line); break;
            case statePreflop: processPreflop(line); break;
            case stateFlop: processFlop(line); break;
            case stateTurn: processTurn(line); break;
            case stateRiver: processRiver(line); break;
            case stateSummary: processSummary(line); break;
            case stateSumHeader: processTnySumInfo(line); break;
            case stateSumDetails: processTnySumBuyin(line); break;
            case stateSumResults: processTnySumPlace(line); break;
            default: break;
            }
        }
        // Comes after the handler, so that a cash header has already begun its hand when its text
        // is passed on.
        onLine(line);
        return true;
    }
    // An empty line means nothing between hands or within the details of a summary. It ends a hand
    // that has reached its summary; in the other hand states the text was cut short, which is an
    // error.
    switch (m_state)
    {
    case stateWaiting:
    case stateSumDetails: break;
    case stateSummary: endOfHand(); break;
    case stateSumResults:
        // The buffered places have to be reported before the summary is closed.
        processBufferedTournamentSummaryPlaces();
        onTnySumEnd();
        m_state = stateWaiting;
        break;
    default:
        onError(kUnexpectedEnd);
        m_state = stateWaiting;
        break;
    }
    return true;
}

void WinamaxHandHistory::endOfHand()
{
    // When every seated player of a tournament hand got a place, and there are at least three, the
    // tournament is reported with one player fewer: three places of three seated give 2.
    if (!m_tourneyNumber.empty() && m_placesInHand > 2 && m_placesInHand == m_seated)
        onTnyEndAtXPlayers(m_placesInHand - 1);
    onHandEnd(0, 0, false, 0);
    m_state = stateWaiting;
}

// ---- Header line ------------------------------------------------------------------------------

void WinamaxHandHistory::processGameInfo(wxString line)
{
    if (has(line.Lower(), "winamax poker - tournament summary"))
    {
        // The name found in the file's path is preferred; the general one is used only when the
        // path gives none.
        if (m_heroName.empty())
            m_heroName = WinamaxOptions::getHeroNameFromPath(getFileName());
        if (m_heroName.empty())
            m_heroName = WinamaxOptions::getHeroName();
        m_buyinText.clear();
        m_feeText.clear();
        // The title line is handed back, so that processTnySumInfo() gets to read it in the new
        // state.
        pushLine(line, false, false);
        m_state = stateSumHeader;
        return;
    }
    m_fastFold = has(line, "Winamax Poker - Go Fast") || has(line, "Winamax Poker - HOLD-UP") ||
                 has(line, "Winamax Poker - ESCAPE");
    bool tournament = false;
    if (!m_fastFold)
    {
        tournament = has(line, "Winamax Poker - Tournament");
        // A line that is no header leaves the state at waiting. This is also how the rest of a
        // rejected hand is passed over.
        if (!tournament && !has(line, "Winamax Poker - CashGame"))
            return;
    }
    m_heroPlaying = true;
    if (starts(line, "OBSERVED "))
    {
        // The mark is cut off so that the header reads like any other; processTableInfo() later
        // uses the flag to keep the hand from being imported.
        m_heroPlaying = false;
        line = line.Mid(9);
    }
    m_headerLine = line;

    // The number is the first part of the id followed by the second, padded to six digits:
    // "123-45-678" gives "123000045".
    m_handId = between(line, " #", " ");
    wxString handNumber =
        before(m_handId, "-") + wxString::Format("%.6d", static_cast<int>(toLong(between(m_handId, "-", "-"))));
    if (has(line, "CashGame #") && has(line, ":") && has(handNumber, ":"))
        handNumber = before(handNumber, ":");

    m_doubleOrNothing = false;
    wxString gameText;
    wxString dateText;
    const size_t idAt = m_handId.empty() ? wxString::npos : line.find(m_handId);
    const wxString afterId = idAt == wxString::npos ? wxString() : line.Mid(idAt + m_handId.length());
    if (has(line.Lower(), "tournament"))
    {
        tournament = true;
        gameText = afterId;
        dateText = after(line, ") - ");
        wxString buyin = between(line, "buyIn: ", " level");
        if (!buyin.empty())
        {
            // With the euro sign as currency, "0,90€ + 0,10€" becomes "0.90€+0.10€", is split at
            // the "+", and ends as buy-in "€0.90" and fee "€0.10".
            buyin.Replace(L",", ".");
            buyin.Replace(L" ", "");
            wxString fee;
            if (has(buyin, "+"))
            {
                fee = after(buyin, "+");
                buyin = before(buyin, "+");
            }
            else if (has(buyin, "-"))
            {
                fee = after(buyin, "-");
                buyin = before(buyin, "-");
            }
            auto markFirst = [this](wxString& text) {
                if (!text.empty() && text.EndsWith(m_currency))
                    text = m_currency + text.Left(text.length() - m_currency.length());
            };
            markFirst(fee);
            markFirst(buyin);
            if (!has(buyin, m_currency))
            {
                // "P" marks an amount without the currency sign. processTableInfo() swaps it for
                // the sign when the table line speaks of real money.
                buyin = "P" + buyin;
                fee = "P" + fee;
            }
            m_buyinText = buyin;
            m_feeText = fee;
        }
        m_doubleOrNothing = has(line, "Quitte ou Double");
    }
    else
    {
        gameText = afterId;
        // The last " - " is taken, as the game text before the date may be set off by the same
        // dash.
        const size_t dash = line.rfind(" - ");
        dateText = dash == wxString::npos ? wxString() : line.Mid(dash + 3);
    }

    if (starts(gameText, " - "))
        gameText = dateText.empty() ? gameText.Mid(3) : between(gameText, " - ", dateText);
    else if (!dateText.empty())
        gameText = before(gameText, dateText);
    gameText.Trim(false);
    gameText.Replace(m_currency, "");

    // More than one "/" means three amounts, of which the first is dropped: "Holdem no limit
    // (1/2/4)" becomes "Holdem no limit (2/4)". The slash of "Hi/Lo" is no part of the stakes and
    // is masked for the count.
    const wxString copy = replaced(gameText, "Hi/Lo", "HiLo");
    if (countOf(copy, '/') > 1)
        gameText = before(copy, "(") + "(" + after(copy, "/");

    if (!tournament)
    {
        const size_t open = gameText.rfind("(");
        const size_t close = gameText.rfind(")");
        m_limitText = open == wxString::npos || close == wxString::npos || close < open
                          ? wxString()
                          : gameText.Mid(open + 1, close - open - 1);
        if (has(m_limitText, ", "))
            m_limitText = after(m_limitText, ", ");
    }
    else
        m_limitText = "|" + between(gameText, "(", ")");
    // A number left from an earlier tournament would make endOfHand() treat a cash hand as a
    // tournament hand; the new number comes with the table line.
    m_tourneyNumber.clear();

    gameText = gameText.Lower();
    wxString suffix;
    if (!setGameType(gameText, suffix))
    {
        onWarning("Unrecognized game type: " + gameText, false);
        m_state = stateWaiting;
        return;
    }

    wxString betting;
    if (has(gameText, "no limit"))
        betting = " NL";
    else if (has(gameText, "pot limit"))
        betting = " PL";
    if (!betting.empty())
    {
        if (tournament)
            m_limitText += betting;
        else
        {
            // A no-limit or pot-limit cash game is named by its big blind alone: "0.01/0.02" gives
            // "0.02 NL", and later "€0.02 NL". Without such a betting word both amounts stay.
            wxString big = has(m_limitText, "/") ? after(m_limitText, "/") : m_limitText;
            big.Replace(L".00", "");
            m_limitText = big + betting;
        }
    }
    m_limitText += suffix;
    m_limitText.Replace(L".00", "");
    m_limitText.Replace(L"$.", "$0.");
    m_limitText.Replace(m_currency + ".", m_currency + "0.");
    // The currency was removed from the game text above, so the untouched header line has to tell
    // whether the stakes carried it.
    if (!tournament)
        m_limitText = (has(m_headerLine, m_currency) ? m_currency : wxString("P")) + m_limitText;
    if (m_fastFold)
        m_limitText += " FAST";
    m_category = tournament ? "Tournament" : "Cash";

    dateText.Trim(true).Trim(false);
    dateText.Replace(L"-", "");
    m_handDate = Time::LegacyParseDate(dateText, true);
    if (!m_handDate.IsValid())
    {
        onError("Invalid date specified in hand history");
        m_state = stateWaiting;
        return;
    }
    m_handNumberText = handNumber;
    // A tournament hand cannot begin yet, because its number is built from the table line.
    if (m_category == L"Cash")
        onHandBegin(handNumber, m_handDate, kHandFlags);
    if (m_fastFold)
    {
        ignoreInHud(true);
        ignoreSeatInSession(true);
    }

    // One parser reads many hands, so whatever the last one left in the ten slots and the counters
    // has to go before the seats are read.
    for (int i = 0; i < 10; ++i)
    {
        m_slotSeated[i] = false;
        m_slotBlind[i] = 0;
        m_slotAnte[i] = 0;
        m_slotActedPreflop[i] = false;
        m_slotUncalled[i] = 0xFF;
    }
    m_seated = 0;
    m_antesPosted = false;
    m_placesInHand = 0;
    m_anonymousTable = false;
    m_playersReported = false;
    m_bigBlind = 0;
    m_ante = 0;
    m_summarySeats = 0;
    m_deadBlinds.clear();
    m_state = stateTable;
}

// ---- Table line -------------------------------------------------------------------------------

void WinamaxHandHistory::processTableInfo(wxString line)
{
    if (!verifyLine(line, true))
        return;
    if (!starts(line, "Table"))
        return;
    // The name ends at a quote followed by a blank, so an apostrophe inside it survives: "Table:
    // 'L'Aigle' 6-max" gives "L'Aigle".
    wxString tableName = has(line, "'") ? after(line, "'") : line;
    if (has(tableName, "' "))
        tableName = before(tableName, "' ");

    if (m_category == L"Tournament")
    {
        if (has(line, "real money") && starts(m_buyinText, "P"))
        {
            m_buyinText = m_currency + m_buyinText.Mid(1);
            m_feeText = m_currency + m_feeText.Mid(1);
        }
        // The limit already starts with "|" for a tournament, so the parts join up as in
        // "€0.90+€0.10|10/20 NL".
        m_limitText = m_buyinText + "+" + m_feeText + m_limitText;
        // The number stands in the last brackets of the name: "Freeroll(12345)#001" gives "12345".
        const size_t open = tableName.rfind("(");
        m_tourneyNumber = open == wxString::npos ? wxString() : before(tableName.Mid(open + 1), ")");
        {
            std::lock_guard<std::recursive_mutex> lock(sm_buyinInHand_cs);
            sm_buyinInHand[m_tourneyNumber] = convertCurrencyToDollars(m_buyinText);
        }
        wxString number = m_tourneyNumber;
        // The table's own number goes into the hand number, which keeps equal hand counters at two
        // tables apart. Tournament 12345, table "001" and hand id "9-7-1" give "123450010007".
        if (has(line, ")#"))
            number += between(line, ")#", "'");
        number += wxString::Format("%.4d", static_cast<int>(toLong(between(m_handId, "-", "-"))));
        m_handNumberText = number;
        onHandBegin(number, m_handDate, kHandFlags);
        // The header is passed on again here, since the hand had not begun when it was first read.
        onLine(m_headerLine);
        if (has(line, "Double or Nothing"))
            onTnyEndAtXPlayers(has(m_tableName, "6-max") ? 3 : 5);
    }

    int seats = 0;
    // Takes the two characters before "-max", so "10-max" gives 10 and " 6-max" gives 6 once the
    // blank is trimmed.
    const size_t max = line.find("-max");
    if (max != wxString::npos && max >= 2)
        seats = static_cast<int>(toLong(trimmed(line.Mid(max - 2, 2))));
    if (seats >= 2 && seats <= 8)
        m_limitText += wxString::Format(" (%d max)", seats);

    // The last "#" before " is the " is the button's, whatever the table name holds: "(12345)#001'
    // 6-max Seat #3 is the button" gives 3.
    const size_t isThe = line.find(" is the ");
    const wxString head = isThe == wxString::npos ? line : line.Left(isThe);
    const size_t hash = head.rfind("#");
    long button = -1;
    // Older tables write the button without "#" ("Seat 0000005 is the button"): its
    // number is then the last word before " is the ".
    const size_t blank = head.rfind(" ");
    const wxString buttonText = hash != wxString::npos ? head.Mid(hash + 1)
                                : isThe != wxString::npos && blank != wxString::npos ? head.Mid(blank + 1)
                                                                                     : wxString();
    if (!buttonText.ToLong(&button))
        button = -1;
    if (button >= 0 && button <= 10)
    {
        onHandInfo(m_gameName, m_category, tableName, m_limitText, m_tourneyNumber, seats);
        if (!m_tourneyNumber.empty() && m_doubleOrNothing)
            onTnyEndAtXPlayers(5);
        onSeatButton(static_cast<int>(button));
        m_state = stateSeats;
        if (!m_heroPlaying)
            shouldImport(false);
    }
    else
    {
        onError("Invalid button value: " + line);
        m_state = stateWaiting;
    }
}

bool WinamaxHandHistory::setGameType(const wxString& text, wxString& suffix)
{
    const wxString lower = text.Lower();
    if (has(lower, "holdem") || has(lower, "hold'em"))
    {
        m_gameName = "Holdem";
        return true;
    }
    if (has(lower, "omaha"))
    {
        // The suffix follows the betting word in the limit: pot-limit Omaha at 0.50/1 gives "€1 PL
        // Hi", the same wording as the grabber uses for its tables.
        if (has(lower, "hi/lo"))
        {
            suffix = " Hi/Lo";
            m_gameName = "Omaha Hi/Lo";
        }
        else
        {
            suffix = " Hi";
            m_gameName = "Omaha Hi";
        }
        return true;
    }
    return false;
}

// Returns false when the line belongs to no running hand, and the caller must then drop it. With
// report set, the hand is given up with a message. Without it, an empty line is pushed in front of
// the line, so that nextLine() first closes the hand according to its state and then reads the
// line afresh.
bool WinamaxHandHistory::verifyLine(const wxString& line, bool report)
{
    // Only a line that begins with "w" (any case) can start a summary or a hand.
    const bool maybeStart = !line.empty() && (line[0] == 'w' || line[0] == 'W');
    // Twenty characters are just enough for "winamax tournament #", the longer of the two openings
    // compared below.
    const wxString lower = maybeStart ? line.Left(20).Lower() : wxString();
    if (line == L"Hand cancelled")
    {
        if (report)
        {
            onWarning("Encountered cancelled hand history.", false);
            m_state = stateWaiting;
        }
        else
        {
            pushLine(wxString(), false, false);
            pushLine(line, false, false);
        }
        return false;
    }
    const bool summary = starts(lower, "winamax tournament #");
    if (summary || starts(lower, "winamax game"))
    {
        if (report)
        {
            onError(summary ? wxString("Encountered unexpected tournament summary.") : wxString(kUnexpectedEnd));
            m_state = stateWaiting;
            pushLine(line, false, false);
        }
        else
        {
            pushLine(wxString(), false, false);
            pushLine(line, false, false);
        }
        return false;
    }
    return true;
}

void WinamaxHandHistory::checkNextSection(const wxString& line)
{
    // Chat is skipped first, as a player may type text that looks like a section mark or a result.
    if (has(line, "said, \""))
        return;
    if (starts(line, "*** "))
    {
        if (starts(line, "*** PRE-FLOP"))
            m_state = statePreflop;
        else if (starts(line, "*** FLOP"))
        {
            // From the flop on, the mark line itself also goes to the handler of the street; the
            // pre-flop mark only changes the state.
            m_state = stateFlop;
            processFlop(line);
        }
        else if (starts(line, "*** TURN"))
        {
            m_state = stateTurn;
            processTurn(line);
        }
        else if (starts(line, "*** RIVER"))
        {
            m_state = stateRiver;
            processRiver(line);
        }
        else if (m_state != stateSummary && (starts(line, "*** SUMMARY") || starts(line, "*** SHOW DOWN")))
        {
            // Once an ante was seen, players who acted before the flop without one on record are
            // given the usual ante. This has to happen before onActionEnd(). The state check above
            // lets only the first of the show-down and summary marks in, so the antes are not
            // added twice.
            if (m_antesPosted)
                for (int i = 0; i < 10; ++i)
                {
                    const wxString& name = m_slots[i].reported();
                    if (!name.empty() && m_slotActedPreflop[i] && m_slotAnte[i] < 0.001)
                        onAntePost(name, m_ante);
                }
            m_state = stateSummary;
            onActionEnd();
        }
    }
    if (has(line, " shows") || has(line, " mucks") || has(line, " collected "))
    {
        // A result line opens the summary even without a mark, and is passed on at once because it
        // already holds a result.
        m_state = stateSummary;
        onActionEnd();
        processSummary(line);
    }
}
