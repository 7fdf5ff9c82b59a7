// The header line of a hand: hand number, cash or tournament, game, stakes and limit kind,
// currency, tournament buy-in, start time; games that are not stored are refused here.
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Sites/PokerStars/PokerStarsText.h"

#include "Core/StringFunctions.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"

using PokerStarsText::endsWith;
using PokerStarsText::has;
using PokerStarsText::removeAll;
using PokerStarsText::replaceAll;
using PokerStarsText::startsWith;

namespace
{
// The site id of 9stacks, whose headers are dated in UTC.
constexpr int kNineStacksSiteId = 3300;

// Every occurrence of `what` in `text` removed; an empty `what` changes nothing.
void removeText(wxString& text, const wxString& what)
{
    if (!what.empty())
        text.Replace(what, wxString());
}

// Contains a non-empty `what` (a currency sign that the currency manager has not filled
// yet must not match every text).
bool containsSign(const wxString& text, const wxString& what)
{
    return !what.empty() && text.Contains(what);
}

// A sign followed by the separator (a limit of "€.25") becomes the sign and "0." ("€0.25");
// an empty sign changes nothing.
void addLeadingZero(wxString& limit, const wxString& sign, wxUniChar separator)
{
    if (sign.empty())
        return;
    const wxString from = sign + separator;
    if (limit.Contains(from))
        limit.Replace(from, sign + wxString(wxS("0.")));
}

// "Hold'em" written against the word before it (after a mixed-game replacement) gets
// its blank back.
void separateWord(wxString& game, const wxString& word)
{
    // Only a word with something other than a blank before it is changed; at position 0 there is
    // nothing to separate it from. "$5+$0.50Omaha" becomes "$5+$0.50 Omaha", which lets the caller
    // take the buy-in as the text before the first blank.
    const int pos = wxFind(game, word, 0);
    if (pos > 0 && game[static_cast<size_t>(pos - 1)] != ' ')
        game.Replace(word, " " + word);
}
}

// Takes a header apart in stages: clean-up, hand-over of tournament summary lines, refusal of
// unsupported games, cutting out the game and date texts, building m_limit, and parsing the time.
// Every early return comes before onHandBegin, so a refused header begins no hand, though fields
// set up to that point keep their new values.
void PokerStarsHandHistory::processGameInfo(const wxString& line)
{
    // Recognition and clean-up.
    m_rupees = line.Contains(rupee_prefix) || has(line, " Rs. ") || has(line, " (Rs. ") ||
               containsSign(line, m_rupeeSymbol) || has(line, "IST [");

    wxString S = fixCurrency(line);
    // The abbreviation is written out so that the later searches for "omaha" and "pot limit" find
    // it.
    replaceAll(S, " PLO ", " Omaha Pot Limit ");
    // Canadian amounts get their own mark before anything reads them as US dollars. This has to
    // happen here, because the " CAD" code is cut from the game text further down.
    if (has(S, " CAD)") || has(S, " CAD "))
        S.Replace("$", m_canadianMark);

    // R is a lower-case copy for searching. Later changes to S do not reach it, so anything cut
    // from S that could disturb a search in R must be cut from both.
    wxString R = S.Lower();
    const bool nineStacks = startsWith(R, "9stackspoker");

    // "de torneo" contains "torneo", so it has to be tested first. A line with none of these words
    // leaves the language as it was.
    if (has(R, "tournament"))
        m_tsLanguage = 0;
    else if (has(R, "tourneo") || has(R, "de torneo"))
        m_tsLanguage = 1;
    else if (has(R, "torneo"))
        m_tsLanguage = 2;

    if (m_tsLanguage == 1 && has(S, "Premio acumulado total:"))
    {
        processTnySumBuyin(S);
        return;
    }
    if (tourneyHeader(S))
    {
        processTnySumInfo(S, false);
        return;
    }
    // A hand header, written with one blank after the colon or two, in tournaments too; a
    // tournament summary of the game is read above and says itself what it cannot take.
    if (has(line, " 6+ Hold'em"))
    {
        onError("Unsupported game type: 6+ Hold'em.");
        return;
    }

    // Cleared before each header is parsed, so that the previous hand's value does not stay.
    m_fastFold = false;
    bool isHeader = false;
    // A line that turns out not to be a header is left without a message.
    S = parseHeaderLine(S, isHeader);
    if (!isHeader)
        return;
    m_headerLine = S;

    // These ticket marks are removed together with their brackets and the blank after them. The
    // date is looked up in the first "[...]" of the line, and a ticket number would be taken for
    // it.
    static const wxString tags[] = {"[AAMS Ticket ID:", "[AAMS ID:", "[ADM ID:"};
    for (const wxString& tag : tags)
    {
        if (!S.Contains(tag))
            continue;
        const wxString id = wxGetBetween(S, tag, "]", 0, 0);
        S.Replace(tag + id + "] ", wxString());
    }

    wxString unsupported;
    // These variants must be refused by name here, because getGameType looks only for "omaha" or
    // "hold'em" and would store them as the ordinary games.
    if (has(R, "5 card omaha"))
        unsupported = "5 Card Omaha hands are not supported.";
    else if (has(R, "6 card omaha"))
        unsupported = "6 Card Omaha hands are not supported.";
    else if (has(R, "split hold'em"))
        unsupported = "Split Hold'em hands are not supported.";
    else if (PokerStarsText::hasIgnoreCase(S, "deep water hold'em"))
        unsupported = "Deep Water Hold'em hands are not supported.";
    else if (PokerStarsText::hasIgnoreCase(S, "tempest hold'em"))
        unsupported = "Tempest Hold'em hands are not supported.";
    if (!unsupported.empty())
    {
        onWarning(unsupported, false);
        reset();
        return;
    }

    m_unrestricted = true;
    if (startsWith(S, "(RESTRICTED) "))
    {
        m_unrestricted = false;
        // "(RESTRICTED) " is 13 characters long, blank included.
        S = S.substr(13);
    }

    // "PokerStars Hand #123: Hold'em" gives "123".
    const wxString handNumber = wxGetBetween(S, " #", ":", 0, 0);
    const bool tournament = has(R, "tournament");

    wxString game;
    wxString date;
    wxString capText;
    wxString tourneyNumber;

    if (tournament)
    {
        wxString mix;
        static const wxString mixes[] = {" Mixed ", " HORSE ", " HOSE ", " 8-Game "};
        // The blanks are part of each name, so only a whole word matches, and the first name found
        // is used.
        for (const wxString& name : mixes)
            if (S.Contains(name))
            {
                mix = name;
                break;
            }
        wxString currentGame;
        // A mixed game writes the game being played in the first parentheses, as in "HORSE (Omaha
        // Hi/Lo Limit)". It is taken out of S here and put in place of the mix name below.
        if (!mix.empty())
        {
            currentGame = wxGetBetween(S, "(", ")", 0, 0);
            if (!currentGame.empty())
                S.Replace("(" + currentGame + ") ", wxString());
        }

        if (has(R, "9stackspoker") && has(S, ": Tournament "))
        {
            // The tournament's name stands between the word and the number. Removing it from both
            // texts leaves " tournament #", which the number search in R needs.
            const wxString name = wxGetBetween(S, ": Tournament ", "#", 0, 0);
            removeText(S, name);
            removeText(R, name.Lower());
        }

        tourneyNumber = wxGetBetween(R, " tournament #", ",", 0, 0);

        const int comma = PokerStarsText::find(S, ", ", 0);
        if (comma >= 0)
        {
            const int close = PokerStarsText::find(S, ") - ", comma + 2);
            // The game text runs from after the first comma through the parenthesis before " - ".
            // The +1 keeps that parenthesis, since the blinds are read from between the two.
            if (close >= 0)
                game = S.substr(static_cast<size_t>(comma + 2), static_cast<size_t>(close + 1 - (comma + 2)));
        }

        // The mix name is replaced along with its blanks, so the game can end up against the
        // buy-in: "$5+$0.50 USD HORSE " becomes "$5+$0.50 USDOmaha Hi/Lo Limit". Once " USD" is
        // removed, separateWord restores the blank.
        if (!currentGame.empty())
        {
            const wxString mixTail = wxGetBetween(game, mix, " -", 0, 0);
            game.Replace(mix + mixTail, currentGame);
        }

        if (!has(S, "["))
            date = wxGetBetween(S, ") - ", "", 0, 0);
        else
        {
            const wxString bracket = wxGetBetween(S, "[", "]", 0, 0);
            // Brackets do not always hold the date. If they are empty or give a seat count such as
            // "9-max", the date stands before them; if they name an event, the text after ") - "
            // is used.
            if (bracket.empty() || bracket.Lower().Contains("-max"))
            {
                date = wxGetBetween(S, ") - ", "[", 0, 0);
                if (date.empty())
                    date = wxGetBetween(S, ") - ", "", 0, 0);
            }
            else if (has(bracket, " event"))
                date = wxGetBetween(S, ") - ", "", 0, 0);
            else
                date = bracket;
        }

        wxString buyinWord = wxGetBetween(S, ", ", " ", 0, 0);
        if (buyinWord.empty())
            buyinWord = wxGetBetween(S, ", ", "", 0, 0);
        static const wxString plus = "+";
        setBuyinFee(buyinWord, plus);

        // The bounty is a floating-point amount, so anything up to 0.001 counts as none.
        if (m_bounty > 0.001 && !tourneyNumber.empty())
        {
            {
                // The map is shared, so it is written under its lock. The inner braces release the
                // lock before the two calls that follow.
                std::lock_guard<std::recursive_mutex> lock(sm_tourneyInfos_cs);
                tourney_info& info = sm_tourneyInfos[tourneyNumber];
                info.bounty = m_bounty;
                info.buyin = m_buyin;
                info.fee = m_fee;
            }
            onTnySumBounty(m_bounty);
            onTnySumBuyin(m_buyin, m_fee, true);
        }
    }
    else
    {
        // A capped table writes its cap inside the parentheses, "($0.25/$0.50 - $10 Cap -
        // USD)": the game runs to the parenthesis that closes them.
        if (has(S, " Cap -") && has(S, ") - "))
            game = wxGetBetween(S, ": ", ") - ", 0, 0) + ")";
        else
            game = wxGetBetween(S, ": ", " -", 0, 0);
        // Brackets are preferred for the date. Without them a capped table needs the search to
        // start at ") - ", because " - " already occurs inside its parentheses, before the cap.
        if (has(S, "["))
        {
            date = wxGetBetween(S, "[", "]", 0, 0);
            if (date.empty())
                date = wxGetBetween(S, " - ", "[", 0, 0);
        }
        else if (has(S, " Cap -"))
            date = wxGetBetween(S, ") - ", "", 0, 0);
        else
            date = wxGetBetween(S, " - ", "", 0, 0);
    }

    // Limit text and game.
    static const wxString codes[] = {" USD", " EUR", " GBP", " INR", " CNY", " CAD", " RMB"};
    // Each code goes with the blank before it: "($0.25/$0.50 USD)" becomes "($0.25/$0.50)".
    for (const wxString& code : codes)
        game.Replace(code, wxString());

    if (tournament)
    {
        static const wxString holdem = "Hold'em";
        static const wxString omaha = "Omaha";
        separateWord(game, holdem);
        separateWord(game, omaha);
        // For a tournament the first word is the buy-in, for instance "$5+$0.50".
        m_limit = game.BeforeFirst(' ');

        if (has(S, "Freeroll") || has(S, "FPP"))
        {
            m_buyin = "$0";
            m_fee = "$0";
            m_limit = "$0+$0";
        }
        else if (has(S, " SC "))
        {
            // The number before " SC " becomes the buy-in: "100 SC Hold'em" gives the limit
            // "SC100+0". If the mark is missing from the game text, the amount is 0.
            const int sc = PokerStarsText::find(game, " SC ", 0);
            const int n = sc >= 0 ? wxGetAsInt(game.substr(0, static_cast<size_t>(sc)), 10, 0) : 0;
            m_buyin = wxString::Format("SC%d", n);
            m_fee = "0";
            m_limit = m_buyin + "+" + m_fee;
        }

        wxString blinds = wxGetBetween(game, "(", ")", 0, 0);
        // Blinds are recognized by their slash. In "(8-max) Level I (10/20)" the first pair fails
        // this test and the second gives "10/20".
        if (!has(blinds, "/"))
        {
            // The first parentheses held something else (a seat size, a game name).
            const int open = PokerStarsText::find(game, "(", 0);
            const int close = open >= 0 ? PokerStarsText::find(game, ")", open + 1) : -1;
            const int open2 = close >= 0 ? PokerStarsText::find(game, "(", close + 1) : -1;
            const int close2 = open2 >= 0 ? PokerStarsText::find(game, ")", open2 + 1) : -1;
            if (open2 > 0 && close2 > 0)
                blinds = game.substr(static_cast<size_t>(open2 + 1), static_cast<size_t>(close2 - open2 - 1));
        }
        // A tournament limit has the form buy-in, bar, blinds, as in "$5+$0.50|10/20". The
        // currency step below replaces the part before the bar and relies on this form.
        m_limit += wxS('|');
        m_limit += blinds;
        m_tourneyNumber = tourneyNumber;
    }
    else
    {
        // The search runs from the end because the stakes stand in the last parentheses. m_limit
        // is emptied first, so a header without parentheses does not keep the previous hand's
        // stakes.
        const int open = PokerStarsText::findReverse(game, "(");
        const int close = PokerStarsText::findReverse(game, ")");
        m_limit.clear();
        if (open >= 0 && close > open)
            m_limit = game.substr(static_cast<size_t>(open + 1), static_cast<size_t>(close - open - 1));
        const int comma = PokerStarsText::find(m_limit, ", ", 0);
        if (comma >= 0)
            m_limit = m_limit.substr(static_cast<size_t>(comma + 2));
        // The blinds stand before the cap.
        const int capPart = PokerStarsText::find(m_limit, " - ", 0);
        // "$0.25/$0.50 - $10 Cap" is split into the limit "$0.25/$0.50" and the cap text "$10".
        if (capPart > 0 && has(m_limit, " Cap"))
        {
            capText = wxGetBetween(m_limit, " - ", " Cap", 0, 0);
            m_limit = m_limit.substr(0, static_cast<size_t>(capPart));
        }
        m_tourneyNumber.clear();
    }

    // The searches below, such as "no limit" and "fpp", are written in lower case and depend on
    // this.
    game = game.Lower();
    wxString suffix;
    // getGameType sets the member called game, which the local variable hides in this method. The
    // local text keeps the header's wording, which the steps below still read.
    if (!getGameType(game, suffix))
    {
        onWarning("Unrecognized game type: " + game, false);
        return;
    }

    if (tournament)
    {
        const bool hasCurrency = has(game, "$") || containsSign(game, m_euroSymbol) ||
                                 containsSign(game, m_poundSymbol) || containsSign(game, m_rupeeSymbol) ||
                                 containsSign(game, m_yuanSymbol) || containsSign(game, m_canadianMark) ||
                                 has(game, "fpp") || has(game, " sc ") || has(game, "freeroll");
        if (!hasCurrency)
        {
            // A buy-in without a currency may be given in the file name: a name ending in "$5 +
            // $0.50.txt" yields "5 + $0.50", and with the sign put back the buy-in is "$5+$0.50".
            wxString fromFile = wxGetBetween(m_fileName, "$", ".txt", 0, 0);
            if (!fromFile.empty())
            {
                replaceAll(fromFile, " + ", "+");
                game = "$" + fromFile + " " + game;
                m_limit = "$" + fromFile + "|" + m_limit.AfterFirst('|');
            }
            else
            {
                wxString buyinText;
                int end = PokerStarsText::find(game, " hold'em", 0);
                if (end < 0)
                    end = PokerStarsText::find(game, " omaha", 0);
                if (end >= 0)
                    buyinText = game.substr(0, static_cast<size_t>(end));
                // Otherwise both parts of the buy-in get the mark: with a mark M, "100+10" becomes
                // "M100+M10". If neither game name is found after a blank, only the mark itself is
                // written.
                const wxString mark = nineStacks ? m_rupeeSymbol : m_playMoneyMark;
                replaceAll(buyinText, " + ", "+");
                buyinText.Replace("+", "+" + mark);
                game = mark + buyinText + " " + game;
                m_limit = mark + buyinText + "|" + m_limit.AfterFirst('|');
            }
        }
    }
    else if (!isRealMoney(m_limit))
    {
        const wxString mark =
            nineStacks && has(m_fileName, "Real Money") ? m_rupeeSymbol : m_playMoneyMark;
        // Both blinds are marked, so "50/100" becomes "M50/M100". A limit that starts with the
        // slash has no small blind and stays unmarked.
        if (!startsWith(m_limit, "/"))
        {
            m_limit = mark + m_limit;
            m_limit.Replace("/", "/" + mark);
        }
    }

    wxString limitKind;
    if (has(game, "no limit"))
        limitKind = wxS(" NL");
    else if (has(game, "pot limit"))
        limitKind = wxS(" PL");

    m_cap = 0.0;
    // The cap may also stand outside the stakes' parentheses, so the whole header is searched when
    // they gave none.
    if (!tournament && capText.empty() && has(S, " Cap -"))
        capText = wxGetBetween(S, " - ", " Cap ", 0, 0);
    if (!capText.empty())
        m_cap = convertCurrencyToDollars(capText);

    // Fixed-limit games have no kind here and keep both stakes. A tournament keeps its buy-in and
    // blinds and only gets the kind added.
    if (!limitKind.empty())
    {
        if (tournament)
            m_limit += limitKind;
        else
        {
            // No-limit and pot-limit cash games are named by the big blind alone.
            const double bigBlind = convertCurrencyToDollars(m_limit.AfterFirst('/'));
            wxString symbol = CurrencyManager::getSymbolFromLimit(m_limit);
            if (symbol.empty())
                symbol = m_playMoneyMark;
            // "$1/$2" at no limit is formatted as "$2.00", cut to "$2" and ends as "$2 NL".
            m_limit = CurrencyManager::getCurrencyString(bigBlind, 2, symbol, true);
            removeAll(m_limit, ".00");
            m_limit += limitKind;
        }
    }

    // The parts are added in a fixed order: kind, Omaha suffix, cap, all-in mark. A capped
    // pot-limit Omaha table comes out as "$2 PL Hi CAP".
    m_limit += suffix;
    if (m_cap > 0.001)
        m_limit += " CAP";
    if (has(S, "All-In Poker"))
        m_limit += " AOF";

    // Repeated for the limits that skipped the big blind step: "$2.00/$4.00" becomes "$2/$4".
    removeAll(m_limit, ".00");
    replaceAll(m_limit, "$.", "$0.");
    for (const wxString* sign : {&m_euroSymbol, &m_poundSymbol, &m_rupeeSymbol})
        addLeadingZero(m_limit, *sign, '.');
    addLeadingZero(m_limit, m_yuanSymbol, ',');
    addLeadingZero(m_limit, m_canadianMark, ',');

    m_gameClass = tournament ? wxS("Tournament") : wxS("Cash");

    // Date and start of the hand.
    date.Trim(true).Trim(false);
    removeAll(date, "-");
    // The UTC times of this site are taken as they are; the daylight-saving adjustment applies
    // only to the other branch.
    if (getSiteId() == kNineStacksSiteId)
        m_handTime = Time::ParseAsUTC(date);
    else
    {
        // A header cut inside its date must not be stored with a date made of its rest.
        m_handTime = Time::ParseWholeDate(date, true);
        adjustForDST(m_handTime);
    }
    // Checked after both branches, so no hand is begun without a valid start time.
    if (!m_handTime.IsValid())
    {
        // No hand has begun: the message names the one refused, as the hand's own do.
        onError("Invalid date specified in hand history" +
                (handNumber.empty() ? wxString() : " (Hand #" + handNumber + ")"));
        return;
    }

    // Reached only with a known game and a valid time. The hand is begun first, then the per-hand
    // state is cleared, and m_state changes last.
    onHandBegin(handNumber, m_handTime, handFlags(handNumber));
    resetHandState(handNumber);
    m_state = 2;
}
