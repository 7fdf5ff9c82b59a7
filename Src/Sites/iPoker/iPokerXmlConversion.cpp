// The rewriting of iPoker XML session documents into the network's text hand histories.
#include <cmath>

#include <wx/filename.h>

#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Core/TextEscapes.h"
#include "Core/TextHelpers.h"
#include "Core/Time.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Lookups/TourneyDetect.h"
#include "HandHistory/Input/HandHistory.h"
#include "Sites/iPoker/iPokerHandHistory.h"
#include "Sites/iPoker/iPokerHandHistoryFeeder.h"
#include "Sites/iPoker/iPokerOptions.h"

namespace
{
// The Russian abbreviation of no limit.
const wxString& russianNoLimit()
{
    // Spelled as UTF-8 bytes, so the encoding in which this source file is saved or compiled
    // cannot change the text.
    static const wxString text = wxString::FromUTF8("\xD0\x91\xD0\x9B");
    return text;
}

wxString between(const wxString& text, const wxString& from, const wxString& to)
{
    return wxGetBetween(text, from, to, 0, 0);
}

// The same with literal markers, without converting them to wide text on every call.
template <size_t N, size_t M>
wxString between(const wxString& text, const char (&from)[N], const char (&to)[M])
{
    return wxGetBetween(text, from, to, 0, 0);
}

// Entity decoding as the session header gets it; a value without "&" or "%" (nearly every
// one) is its own decoding.
wxString decoded(const wxString& value)
{
    if (value.find('&') == wxString::npos && value.find('%') == wxString::npos)
        return value;
    return Xml::decode(value);
}

// Values of the session header, which is decoded as a whole.
wxString headerTag(const wxString& header, const wxString& name)
{
    // No decoding here: a second pass over the already decoded header would change a value that
    // holds a literal entity text.
    return between(header, wxS("<") + name + wxS(">"), wxS("</") + name + wxS(">"));
}

// Values of the game text: decoded one by one, so that "&amp;" in a name reads "&" as it
// does in the session header's nickname.
wxString gameTagWith(const wxString& text, const wxString& open, const wxString& close)
{
    // The value is cut out before it is decoded, so a decoded "<" inside a name cannot be taken
    // for the closing tag.
    return decoded(between(text, open, close));
}
// The name has to be a string literal, since it is joined to the brackets by literal
// concatenation. Each use expands to its own lambdas and so to its own static markers, built on
// first use and kept for the later games.
#define gameTag(text, name)                                                                                         \
    gameTagWith(text, [] { static const wxString m = wxS("<") name wxS(">"); return m; }(),                                  \
                [] { static const wxString m = wxS("</") name wxS(">"); return m; }())

// The marker is the attribute name with its equals sign and opening quote, and the value runs to
// the next quote. The marker matches anywhere in the element, also at the end of a longer
// attribute name; a caller that needs a whole name puts a blank in front of it, as with " win".
wxString attrWith(const wxString& element, const wxString& marker)
{
    return decoded(between(element, marker, wxS("\"")));
}
// The attribute's marker is made once per place of use.
#define attr(element, name) attrWith(element, [] { static const wxString m = name wxS("=\""); return m; }())

wxString stripped(wxString text)
{
    text.Trim(true).Trim(false);
    return text;
}

// Returns -1 instead of npos, so that callers can test for a negative result and calculate with
// int positions.
int findFrom(const wxString& text, const wxString& what, size_t from)
{
    const size_t at = text.find(what, from);
    return at == wxString::npos ? -1 : static_cast<int>(at);
}

// Sessions that started before this day get no calculated rebuy count in the tournament summary.
const wxDateTime& rebuyCountDate()
{
    static const wxDateTime date(26, wxDateTime::Sep, 2011);
    return date;
}

// The money values of one player element, kept until the whole list is read because rake and
// cash-out sums need all players. Elements without a name are kept here too, although they get no
// seat line.
struct PlayerResult
{
    bool cashedOut = false;
    double win = 0;
    double bet = 0;
    double rake = 0;
    wxString name;
};

// The winnings of one named player split by board, the source of the "wins" and "cashed out" lines
// and of the total pot.
struct BoardWinResult
{
    bool cashedOut = false;
    double win = 0;
    // What is left of the win after the board amounts: a win of 10 with board wins of 4 and 3
    // leaves 3, written as a side pot.
    double winOutsideBoards = 0;
    wxString name;
    std::map<int, double> boardWins;
};

// A community card line that belongs to a numbered board. It is held back until all rounds are
// read, so that the output lists the boards one after another instead of mixing them by street.
struct BoardCard
{
    int board = 0;
    wxString street;
    wxString cards;
};
}

// Cuts the text at each XML declaration and converts the pieces one by one. The summaries are
// collected apart from the hands and follow the hands of all documents in the result.
wxString iPokerHandHistoryFeeder::parseXML(const wxString& text)
{
    wxString hands;
    wxString summaries;
    std::vector<wxString> documents;
    const int firstMarker = findFrom(text, wxS("<?xml"), 0);
    // Text in front of the first declaration is a document of its own unless it is blank. Without
    // a declaration the position is -1 and the whole text is that document.
    if (firstMarker != 0)
    {
        const wxString before = firstMarker < 0 ? text : text.Left(firstMarker);
        if (!stripped(before).empty())
            documents.push_back(before);
    }
    if (firstMarker >= 0)
        for (const wxString& piece : vnTokenizeByString(text.Mid(firstMarker), wxS("<?xml")))
            documents.push_back(piece);
    for (const wxString& document : documents)
        convertDocument(document, hands, summaries);
    return hands + summaries;
}

// Converts one session document: the header gives the values shared by all games (steps 1 to 9),
// the loop appends one text per game to hands, and a tournament adds one block to summaries.
// m_game holds the hand being built. The tournament entries, the generated code and the Double Up
// sizes are members and carry over to later documents.
void iPokerHandHistoryFeeder::convertDocument(const wxString& document, wxString& hands, wxString& summaries)
{
    const wxString euro = m_euro;
    // 1. Split.
    const int firstGame = findFrom(document, wxS("<game "), 0);
    // The header is everything before the first game. A document without games is all header, so a
    // tournament still gets its summary from it.
    const wxString sessionHeader = Xml::decode(firstGame < 0 ? document : document.Left(firstGame));
    wxString gamesText = firstGame < 0 ? wxString() : document.Mid(firstGame);

    // 2. Client version and uncalled bets.
    const wxString versionRead = headerTag(sessionHeader, wxS("client_version"));
    bool uncalledBets = headerTag(sessionHeader, wxS("uncalled_bet_enabled")) == wxS("true");
    uint32_t clientVersion = 0;
    wxString versionText;
    if (!versionRead.empty())
    {
        clientVersion = iPokerOptions::versionAsUint32(versionRead);
        if (clientVersion >= 17070707u)
            uncalledBets = true;
        else if (versionRead == wxS("17.5.5.18"))
            uncalledBets = false;
        // This text becomes part of the hand's first line. The pot step searches for "Uncalled:N"
        // there, so the spelling must stay the same in both places.
        versionText = wxS(" Version:") + versionRead + wxString::Format(wxS(" Uncalled:%s "), uncalledBets ? wxS("Y") : wxS("N"));
    }

    // 3. Game type, table, start date.
    wxString gameType = headerTag(sessionHeader, wxS("gametype"));
    wxString tableName = Unicode::fixControlChars(headerTag(sessionHeader, wxS("tablename")));
    const wxString tableSize = headerTag(sessionHeader, wxS("tablesize"));
    const wxString sessionStartDate = prvFixDate(headerTag(sessionHeader, wxS("startdate")));
    // Removes the blanks between amounts and the euro sign, because step 6 cuts the stakes out at
    // a blank. "€ 0.50/€ 1" becomes "€0.50/€1", and with the sign behind the amount "0.50 €/1 €"
    // becomes "0.50€/1€".
    gameType = wxReplace(gameType, euro + wxS(" "), euro);
    if (gameType.Contains(wxS(" ") + euro + wxS("/")))
        gameType = wxReplace(gameType, wxS(" ") + euro, euro);
    // Without a start date the document yields nothing, neither hands nor a summary.
    if (sessionStartDate.empty())
        return;

    // 4. Currency.
    wxString currencyCode = headerTag(sessionHeader, wxS("tablecurrency"));
    if (currencyCode.empty())
        currencyCode = headerTag(sessionHeader, wxS("currency"));
    const wxString tournamentCurrency = headerTag(sessionHeader, wxS("tournamentcurrency"));
    if (tournamentCurrency.length() == 3 &&
        (tournamentCurrency == wxS("EUR") || tournamentCurrency == wxS("GBP") || tournamentCurrency == wxS("USD")))
        currencyCode = tournamentCurrency;
    wxString totalBuyIn = HandHistory::fixChips(stripped(headerTag(sessionHeader, wxS("totalbuyin"))), 8);
    if (!totalBuyIn.empty())
    {
        // The symbol the player actually paid with decides: if it stands for GBP while the header
        // tags said EUR, the session is converted as GBP.
        const wxString code = CurrencyManager::getCurrencyFromSymbol(totalBuyIn.Left(1));
        if ((code == wxS("GBP") || code == wxS("USD") || code == wxS("EUR")) && code != currencyCode)
        {
            logMessage(wxS("iPoker"), wxS("tournamentcurrency mismatch:") + m_fileName + wxS(" using tournamentcurrency:") + code +
                                     wxS(" tablecurrency:") + currencyCode);
            currencyCode = code;
        }
    }
    // The dollar sign also stands for an empty code and for any code not handled below.
    wxString currencySymbol = wxS("$");
    if (currencyCode == wxS("GBP"))
        currencySymbol = m_pound;
    else if (currencyCode == wxS("EUR"))
        currencySymbol = euro;
    else if (currencyCode == wxS("SEK"))
        currencySymbol = CurrencyManager::sm_sek.empty() ? wxString(wxS("kr")) : CurrencyManager::sm_sek;
    // In euro sessions a last word of exactly 16 characters is cut off the table name. In a name
    // of 22 characters with its last blank at index 5, 22 - 5 = 17 counts the blank and the 16
    // characters, and the first 5 characters remain.
    if (currencySymbol == euro)
    {
        const size_t blank = tableName.rfind(' ');
        if (blank != wxString::npos && tableName.length() - blank == 17)
            tableName = tableName.Left(blank);
    }
    // Holds the symbol by reference; currencySymbol must not change from here on, or one document
    // would mix currencies.
    const auto money = [&currencySymbol](double amount) { return wxFormatMoney(amount, 2, true, currencySymbol); };

    // 5. Hero and tournament.
    const wxString heroName = headerTag(sessionHeader, wxS("nickname"));
    wxString tournamentName = headerTag(sessionHeader, wxS("tournamentname"));
    // Some tournaments have no tournament name and show up as stakes of €0/€0. Their name is the
    // table name up to the first comma; a table name without a comma leaves the name empty and the
    // session counts as a cash game.
    bool zeroBlindTournament = false;
    bool centsChips = false;
    if (tournamentName.empty() && gameType.Contains(euro + wxS("0/") + euro + wxS("0")))
    {
        tournamentName = tableName.Contains(wxS(",")) ? tableName.BeforeFirst(',') : wxString();
        zeroBlindTournament = true;
        const wxDateTime start = Time::LegacyParseDate(sessionStartDate, true);
        // Stacks of these tournaments are multiplied by 100 later on, unless the session certainly
        // started after m_july2015. A date that cannot be read counts as old.
        centsChips = !(start.IsValid() && start.IsLaterThan(m_july2015));
    }
    // From here on a filled tournament name is the one test that separates tournaments from cash
    // games.
    const bool tournament = !tournamentName.empty();

    // 6. Game-type clean-up.
    wxString blindsText;
    // The closing blank lets the searches for " NL ", " PL " and the like in step 7 also match a
    // limit word at the end of the text. In a cash game the stakes follow the limit word, so the
    // blank is already there.
    if (tournament)
        gameType += wxS(" ");
    else
    {
        // The ante is cut off so that the stakes are the last word: "Holdem NL €1/€2 Ante €0.20"
        // becomes "Holdem NL €1/€2" and leaves "€1/€2" as the blinds text.
        if (gameType.Contains(wxS("Ante")))
            gameType = gameType.Contains(wxS(" Ante ")) ? gameType.Left(gameType.find(wxS(" Ante "))) : wxString();
        blindsText = wxGetBetweenReverse(gameType, wxS(" "), wxString(), 0, 0);
    }
    // Has to come before the recognition below, which knows the Latin limit words.
    gameType = wxReplace(gameType, russianNoLimit(), wxS("NL"));

    // 7. Game recognition.
    wxString gameName;
    wxString gameText;
    // The limit words end in a blank because the blinds text is appended to them directly. Hold'em
    // writes " SL " as NL; an unknown limit leaves the word empty.
    wxString holdemWord;
    if (gameType.Contains(wxS(" NL ")) || gameType.Contains(wxS(" SL ")))
        holdemWord = wxS("NL ");
    else if (gameType.Contains(wxS(" PL ")))
        holdemWord = wxS("PL ");
    else if (gameType.Contains(wxS(" L ")))
        holdemWord = wxS("L ");
    // Omaha has its own list, since it also reads " LP " as pot limit.
    wxString omahaWord;
    if (gameType.Contains(wxS(" PL ")))
        omahaWord = wxS("PL ");
    else if (gameType.Contains(wxS(" L ")))
        omahaWord = wxS("L ");
    else if (gameType.Contains(wxS(" LP ")))
        omahaWord = wxS("PL ");
    // gameText goes into the first line of each hand, gameName into the tournament summary. A game
    // type that matches no branch is written out after "GAMETYPE: ", so the hand still shows what
    // the client sent.
    if (gameType.StartsWith(wxS("Holdem")))
    {
        gameName = wxS("Holdem");
        gameText = wxS("Texas Hold'em ") + holdemWord;
    }
    else if (gameType.StartsWith(wxS("Six Plus")))
    {
        gameName = wxS("Holdem 6+");
        gameText = wxS("Texas Hold'em Six Plus ") + holdemWord;
    }
    else if (gameType.StartsWith(wxS("Omaha")))
    {
        const bool hiLo = gameType.Contains(wxS(" Hi-Lo ")) || gameType.Contains(wxS(" HiLow "));
        gameName = hiLo ? wxS("Omaha Hi/Lo") : wxS("Omaha Hi");
        gameText = wxString(wxS("Omaha ")) + (hiLo ? wxS("Hi-Lo ") : wxS("")) + omahaWord;
    }
    else if (gameType.StartsWith(wxS("LH ")))
        gameText = wxS("Texas Hold'em L ");
    else if (gameType.StartsWith(wxS("NLH ")))
        gameText = wxS("Texas Hold'em NL ");
    else if (gameType.StartsWith(wxS("PLH ")))
        gameText = wxS("Texas Hold'em PL ");
    else
        gameText = wxS("GAMETYPE: ") + gameType;

    // 8. Tournament values.
    wxString buyInText;
    wxString placeText;
    wxString winText;
    wxString rewardText;
    wxString rebuyAddonText;
    wxString tournamentCode;
    if (tournament)
    {
        // Read before the table name is extended below. A Twister takes special paths for the
        // buy-in here and for the prize in the summary.
        const bool twister = tableName.Contains(wxS("Twister"));
        buyInText = headerTag(sessionHeader, wxS("buyin"));
        // Two or three parts are rewritten with the session's symbol and two decimals, so "5 +
        // 0.5" in a euro session becomes "€5.00 + €0.50". Any other number of parts keeps its
        // text.
        const wxStringArray parts = vnTokenizeByString(buyInText, wxS(" + "));
        if (parts.getCount() == 2)
            buyInText = wxString::Format(wxS("%s%.2f + %s%.2f"), currencySymbol, fromChips(parts[0]), currencySymbol,
                                         fromChips(parts[1]));
        else if (parts.getCount() == 3)
        {
            const double a = fromChips(parts[0]);
            const double b = fromChips(parts[1]);
            const double c = fromChips(parts[2]);
            buyInText = wxString::Format(wxS("%s%.2f + %s%.2f + %s%.2f"), currencySymbol, a, currencySymbol, b,
                                         currencySymbol, c);
            // A Twister with an empty first part holds the buy-in in the third. Parts of 0, 0.07
            // and 0.93 become "€0.93 + €0.07", buy-in first and fee second, which is the order the
            // summary expects.
            if (twister && a < 0.001 && b < c)
                buyInText = wxString::Format(wxS("%s%.2f + %s%.2f"), currencySymbol, c, currencySymbol, b);
        }
        // If the header has no buy-in, the table name supplies it: first the text between "Twister
        // " and " SNG", then the text up to " EU", which still goes through iPokerFixBuyin.
        if (buyInText.empty() && twister)
        {
            buyInText = between(tableName, wxS("Twister "), wxS(" SNG"));
            if (buyInText.empty())
                buyInText = iPokerFixBuyin(between(tableName, wxS("Twister "), wxS(" EU")));
        }
        // These two texts are not amounts of money, so the total buy-in takes their place.
        if (buyInText.StartsWith(wxS("MPs")) || buyInText == wxS("Token"))
            buyInText = totalBuyIn;
        if (buyInText.empty())
            buyInText = between(tableName, wxS("("), wxS(")"));
        // A buy-in without a fee gets a zero fee in the same currency: "€5" becomes "€5+€0". The
        // summary finds buy-in and fee by splitting at the plus sign and would read no buy-in at
        // all without one.
        if (!buyInText.empty() && !buyInText.Contains(wxS("+")))
            buyInText += wxS("+") + buyInText.Left(1) + wxS("0");
        placeText = headerTag(sessionHeader, wxS("place"));
        const wxString win = headerTag(sessionHeader, wxS("win"));
        rewardText = formatSymbolAmount(headerTag(sessionHeader, wxS("rewarddrawn")), currencySymbol);
        // A win given as "Token" names no amount; the drawn reward is shown instead.
        winText = win == wxS("Token") ? rewardText : formatSymbolAmount(win, currencySymbol);
        // The costs are stated in dollars, unlike the other amounts of the summary. If this text
        // is filled, it also replaces the rebuy count that would otherwise be worked out from the
        // total buy-in.
        if (sessionHeader.Contains(wxS("<totalrebuycost>")))
            rebuyAddonText += wxString::Format(wxS("Rebuys: %d, Total Rebuy Cost: %.2f, "),
                                               wxGetAsInt(headerTag(sessionHeader, wxS("rebuys")), 10, 0),
                                               convertCurrencyToDollars(headerTag(sessionHeader, wxS("totalrebuycost"))));
        if (sessionHeader.Contains(wxS("<totaladdoncost>")))
            rebuyAddonText += wxString::Format(wxS("Addons: %d, Total Addon Cost: %.2f, "),
                                               wxGetAsInt(headerTag(sessionHeader, wxS("addon")), 10, 0),
                                               convertCurrencyToDollars(headerTag(sessionHeader, wxS("totaladdoncost"))));
        tournamentCode = headerTag(sessionHeader, wxS("tournamentcode"));
        const wxString sessionCode = between(sessionHeader, wxS("sessioncode=\""), wxS("\""));
        if (!tournamentCode.empty())
        {
            // The lock covers the lookup, the insertion and the count, because the entry table can
            // be reached from more than one conversion at a time and the count must match the list
            // just changed.
            std::lock_guard<std::mutex> lock(tournamentEntriesLock());
            // Lists the session codes seen for each tournament code. A second session with the
            // same tournament code is another entry and turns the code into "<code>-E2", a third
            // into "-E3". The number is the count of sessions known so far; converting a known
            // session again does not raise it.
            SmartPointer<Array<wxString>>& entry = m_mapTnum[tournamentCode];
            if (!entry)
                entry = SmartPointer<Array<wxString>>(new Array<wxString>());
            bool known = false;
            for (int i = entry->getCount(); i-- > 0;)
                if ((*entry)[i] == sessionCode)
                {
                    known = true;
                    break;
                }
            if (!known)
                entry->add(sessionCode);
            if (entry->getCount() >= 2)
                tournamentCode += wxString::Format(wxS("-E%d"), entry->getCount());
        }
        else
            tournamentCode = sessionCode;
        // Without a usable code the current time becomes the code. It is kept in the member, so
        // later documents without a code get the same one as long as the member stays filled.
        if (tournamentCode.empty() || tournamentCode == wxS("0"))
        {
            if (m_generatedCode.empty())
                m_generatedCode = wxDateTime::Now().Format(wxS("%Y%m%d%H%M%S"));
            tournamentCode = m_generatedCode;
        }
        if (!tableName.empty())
        {
            // Has to come after the buy-in was read from the table name, because that search
            // expects the amount directly behind "Twister ".
            if (sessionHeader.Contains(wxS("<totalrebuycost>")))
                tableName = wxReplace(tableName, wxS("Twister"), wxS("Twister Boost"));
            // The tournament code becomes part of the table name, which keeps tables of the same
            // name in different tournaments apart. Without a table name the tournament name takes
            // its place.
            tableName += wxS(", ") + tournamentCode;
        }
        else
            tableName = tournamentName + wxS(", ") + tournamentCode;
    }

    // 9. Cash-game defaults and stakes.
    if (tableName.empty())
        tableName = wxDateTime::Now().Format(wxS("iPoker Table %Y%m%d%H%M%S"));
    // Both stakes are written anew with the session's symbol, and ".00" is dropped so that whole
    // amounts stay short: "€0.50/€1.00" becomes "€0.50/€1". Text that does not split into two
    // parts is left alone.
    if (blindsText.Contains(wxS("/")))
    {
        const wxStringArray parts = wxTokenize(blindsText, wxS("/"), false);
        if (parts.getCount() == 2)
            blindsText = wxReplace(wxFormatMoney(fromChips(parts[0]), 2, false, currencySymbol) + wxS("/") +
                                       wxFormatMoney(fromChips(parts[1]), 2, false, currencySymbol),
                                   wxS(".00"), wxString());
    }

    // Collected over all games of the document and read in the summary.
    bool rebuyOrAddonSeen = false;
    // Matches any header element whose whole value is "fun", whichever tag holds it.
    const bool playMoney = sessionHeader.Contains(wxS(">fun</"));

    // 10. Game loop.
    // The games are taken one after another from a read position (cutting the text after
    // every game would copy the rest of the document each time).
    size_t gamesAt = 0;
    while (gamesAt < gamesText.length())
    {
        const int gameStart = findFrom(gamesText, wxS("<game "), gamesAt);
        if (gameStart < 0)
            break;
        // A game that is never closed ends the loop, so a document cut off in the middle yields
        // its complete games and not the broken last one.
        const int gameEnd = findFrom(gamesText, wxS("</game>"), gameStart);
        if (gameEnd < 0)
            break;
        // 7 is the length of "</game>"; the closing tag belongs to the game text and the next
        // search starts right behind it.
        const wxString game = gamesText.Mid(gameStart, gameEnd + 7 - gameStart);
        gamesAt = static_cast<size_t>(gameEnd) + 7;

        const wxString gameCode = attr(game, wxS("gamecode"));
        const wxString rawSmall = gameTag(game, wxS("smallblind"));
        const wxString rawBig = gameTag(game, wxS("bigblind"));
        // Registers the blinds exactly as the document has them, before they are cleaned or
        // replaced by the stakes of the game type.
        iPokerHandHistory::registerBlinds(gameCode, rawSmall, rawBig);

        wxString gameStartDate = gameTag(game, wxS("startdate"));
        gameStartDate = gameStartDate.Contains(wxS("(UK)")) ? prvFixWilliamHillDate(gameStartDate, gameCode)
                                                       : prvFixDate(gameStartDate);
        // Fewer than 10 characters cannot hold a full date such as 2015-07-01, so the text is
        // taken as a time alone and gets the day on which the file was last changed. wxDateTime
        // counts months from 0, hence the 1 added.
        if (gameStartDate.length() < 10)
        {
            const wxDateTime modified = wxFileName(m_fileName).GetModificationTime();
            if (modified.IsValid())
                gameStartDate = wxString::Format(wxS("%4d-%02d-%02d "), modified.GetYear(),
                                                 static_cast<int>(modified.GetMonth()) + 1, modified.GetDay()) +
                                gameStartDate;
        }
        // Comes after the day is filled in, since a shift of the time zone can also move the hand
        // to another day.
        gameStartDate = applyUserTimeZone(gameStartDate, true);

        // tableName lives outside the loop and keeps the prefix for the following games; the test
        // stops it from being added once per game.
        if (playMoney && !tableName.StartsWith(wxS("(Fun) ")) && !tableName.StartsWith(wxS("(FUN) ")))
            tableName = wxS("(Fun) ") + tableName;
        const wxString tournamentMark = tournament ? wxString(wxS(" Tournament")) : wxString();
        const wxString tournamentInfo =
            tournament ? wxS(" (Tournament: ") + tournamentName + wxS(" Buy-In: ") + buyInText + wxS(")") : wxString();

        wxString small = HandHistory::fixChips(rawSmall, 14);
        wxString big = HandHistory::fixChips(rawBig, 14);
        // The stakes of the game type step in only when the game names neither blind. If just one
        // is missing, the blinds are left out of the table info.
        if (small.empty() && big.empty() && !blindsText.empty())
        {
            small = HandHistory::fixChips(blindsText.BeforeFirst('/'), 14);
            big = HandHistory::fixChips(blindsText.AfterFirst('/'), 14);
        }
        wxStringArray items;
        if (!tableSize.empty())
            items.add(wxS("Size: ") + tableSize);
        if (!small.empty() && !big.empty())
            items.add(wxS("Blinds: ") + small + wxS("/") + big);
        const wxString ante = gameTag(game, wxS("ante"));
        if (!ante.empty())
            items.add(wxS("Ante: ") + HandHistory::fixChips(ante, 14));
        wxString tableInfo;
        for (const wxString& item : items)
            tableInfo += (tableInfo.empty() ? wxS("Table Info: ") : wxS(", ")) + item;
        if (!tableInfo.empty())
            tableInfo += wxS("\n");

        // The fixed head of the hand. Later steps search this text again, for "Double Up," to add
        // the table size and for "Uncalled:N" to correct the flag.
        m_game = wxS("GAME #") + gameCode + (versionText.empty() ? wxString(wxS(" ")) : versionText) + gameText + blindsText +
                 tournamentMark + wxS(" ") + gameStartDate + wxS("\n") + tableInfo + wxS("Table ") + tableName + tournamentInfo +
                 wxS("\n");

        // ---- Players.
        m_streetCommitments.clear();
        wxString playersText = between(game, wxS("<players>"), wxS("</players>"));
        // One player with a rake amount is enough: the sum of these amounts then replaces the
        // calculated rake.
        const bool hasRake = playersText.Contains(wxS("rakeamount="));
        const bool hasCashout = playersText.Contains(wxS("cashout=\"1\""));
        std::vector<PlayerResult> playerResults;
        std::vector<BoardWinResult> boardWinResults;
        std::map<wxString, double> stackByPlayer;
        wxString knockoutLines;
        int playerCount = 0;
        bool hasKnockouts = false;
        bool heroWon = false;
        while (!playersText.empty())
        {
            const int start = findFrom(playersText, wxS("<player "), 0);
            if (start < 0)
                break;
            // For a player without children the first "/>" ends the element. With knockouts
            // inside, that "/>" belongs to the first knockout, so the end is moved to the player's
            // own closing tag; otherwise further knockouts would be lost.
            int end = findFrom(playersText, wxS("/>"), start);
            if (end < 0)
                break;
            wxString element = playersText.Mid(start, end - start);
            if (element.Contains(wxS("<knockout")))
            {
                const int close = findFrom(playersText, wxS("/player>"), end);
                if (close < 0)
                    // A knockout list that is never closed ends the players.
                    break;
                end = close;
                element = playersText.Mid(start, end - start);
                hasKnockouts = true;
            }
            playersText = stripped(playersText.Mid(end));

            PlayerResult result;
            result.name = attr(element, wxS("name"));
            result.cashedOut = attr(element, wxS("cashout")) == wxS("1");
            // The leading blank keeps the search from matching a longer attribute name that ends
            // in "win".
            result.win = fromChips(attr(element, wxS(" win")));
            result.bet = fromChips(attr(element, wxS("bet")));
            result.rake = fromChips(attr(element, wxS("rakeamount")));
            playerResults.push_back(result);
            const wxString seat = attr(element, wxS("seat"));
            wxString chips = wxReplace(attr(element, wxS("chips")), wxS(" "), wxString());

            // Writes one line per knockout. The lines are held back until the end of the hand,
            // after the winners.
            size_t at = 0;
            for (;;)
            {
                const int k = findFrom(element, wxS("<knockout "), at);
                if (k < 0)
                    break;
                const int e = findFrom(element, wxS("/>"), k);
                if (e < 0)
                    break;
                const wxString knockout = element.Mid(k, e - k);
                knockoutLines += wxString::Format(wxS("%s: knocked out %s for a %s bounty, %s added to own bounty\n"),
                                                  result.name, attr(knockout, wxS("kicked")),
                                                  wxString::Format(wxS("%s%.2f"), currencySymbol,
                                                                   fromChips(attr(knockout, wxS("tobalance")))),
                                                  wxString::Format(wxS("%s%.2f"), currencySymbol,
                                                                   fromChips(attr(knockout, wxS("tobounty")))));
                at = static_cast<size_t>(e) + 1;
            }

            // In tournaments a dot counts as a thousands separator unless exactly two digits
            // follow the first one. "1.500" has length 5, not 1 + 3, and becomes "1500"; "1500.50"
            // has length 7 = 4 + 3 and keeps its dot. Tournaments recognised by zero blinds keep
            // every dot.
            if (tournament && !zeroBlindTournament && chips.Contains(wxS(".")))
            {
                const size_t dot = chips.find('.');
                if (chips.length() != dot + 3)
                    chips = wxReplace(chips, wxS("."), wxString());
            }
            const wxString dealer = attr(element, wxS("dealer"));
            const wxString addon = attr(element, wxS("addon"));
            const wxString rebuy = attr(element, wxS("rebuy"));
            // The count sets how many "(REBUY)" marks the seat line gets: 10 gives ten marks,
            // while 11 or more is treated as a single rebuy.
            int rebuys = rebuy.empty() ? 0 : wxGetAsInt(rebuy, 10, 0);
            if (rebuys >= 11)
                rebuys = 1;
            // The attribute being filled is enough, even with "0". The summary then stops working
            // out a rebuy count of its own.
            if (!rebuy.empty() || !addon.empty())
                rebuyOrAddonSeen = true;
            // Without a name there is no seat line, no stack and no place in the player count; the
            // amounts stored above still go into the rake and bet sums.
            if (result.name.empty())
                continue;

            BoardWinResult boards;
            boards.cashedOut = result.cashedOut;
            boards.win = result.win;
            boards.name = result.name;
            boards.boardWins = parseBoardWins(element);
            double boardSum = 0;
            for (const auto& [board, amount] : boards.boardWins)
                boardSum += amount;
            boards.winOutsideBoards = boards.win - boardSum;
            boardWinResults.push_back(boards);

            double stack = fromChips(chips);
            // Turns amounts such as 15.00 into chips, here 1500.
            if (centsChips)
                stack *= 100;
            // Keeps the true stack for the all-in marks of round 0. The seat line may differ, as
            // it shows 1 for an empty stack.
            stackByPlayer[result.name] = stack;
            // Decides further down whether the hero's cards are written as shown or mucked.
            if (result.win > 0 && result.name == heroName)
                heroWon = true;
            const wxString stackText = stack >= 0.001 ? money(stack) : currencySymbol + wxS("1");
            wxString seatLine = wxS("Seat ") + seat + wxS(": ") + result.name + wxS(" (") + stackText + wxS(" in chips) ");
            for (int r = 0; r < rebuys; ++r)
                seatLine += wxS("(REBUY)");
            if (addon == wxS("1"))
                seatLine += wxS(" (ADDON)");
            seatLine += dealer == wxS("1") ? wxS(" DEALER\n") : wxS("\n");
            m_game += seatLine;
            ++playerCount;
        }
        // The size of a Double Up table is the player count of the first game seen for that table,
        // as later games have fewer players. If the first game had 10 players, a later one with 6
        // still reads "Double Up {*10},".
        if (playerCount >= 2 && m_game.Contains(wxS("Double Up,")))
        {
            wxString key;
            const int first = findFrom(m_game, wxS("Double Up, "), 0);
            if (first >= 0)
            {
                // 11 is the length of "Double Up, "; the key is the text from there to the next
                // comma.
                const int comma = findFrom(m_game, wxS(","), first + 11);
                if (comma >= 0)
                    key = m_game.Mid(first + 11, comma - first - 11);
            }
            auto found = m_doubleUpSizes.find(key);
            if (found == m_doubleUpSizes.end())
                found = m_doubleUpSizes.emplace(key, playerCount).first;
            m_game = wxReplace(m_game, wxS("Double Up,"), wxString::Format(wxS("Double Up {*%d},"), found->second));
        }

        // ---- Round 0: blinds and antes.
        m_sbAmounts.clear();
        m_sbPlayers.clear();
        m_bbAmounts.clear();
        m_bbPlayers.clear();
        std::map<wxString, double> anteByPlayer;
        std::map<wxString, double> handCommitments;
        // Filled while the rounds are read but written after the summary line, because a later
        // fold can still remove a line and the number of folds decides between "Shows" and
        // "Mucks".
        std::vector<wxString> showdownLines;
        std::vector<BoardCard> boardRuns[3];
        int checks = 0, calls = 0, bets = 0, raises = 0, folds = 0;
        double committedTotal = 0;
        {
            const wxString round = between(game, wxS("<round no=\"0\">"), wxS("</round>"));
            std::vector<NumberedElement> actions;
            prvCollectNumberedElements(round, actions, wxS("action"), wxS("/>"));
            for (const NumberedElement& action : actions)
            {
                const wxString player = attr(action.text, wxS("player"));
                const wxString type = attr(action.text, wxS("type"));
                // Blanks inside a sum are dropped, so that "1 500" is read as one number.
                const wxString sum = wxReplace(attr(action.text, wxS("sum")), wxS(" "), wxString());
                const double amount = fromChips(sum);
                wxString label;
                double posted = 0;
                // Types 1 and 2 are the blinds and 15 is the ante; round 0 ignores the other
                // types.
                if (type == wxS("1") || type == wxS("2"))
                {
                    label = type == wxS("1") ? wxS("SB") : wxS("BB");
                    auto& amounts = type == wxS("1") ? m_sbAmounts : m_bbAmounts;
                    auto& names = type == wxS("1") ? m_sbPlayers : m_bbPlayers;
                    amounts.push_back(amount);
                    names.push_back(player);
                    // An ante posted earlier counts towards the all-in test. With a stack of 100,
                    // an ante of 10 and a big blind of 90, nothing remains and the post is marked
                    // "Allin ".
                    const auto ante = anteByPlayer.find(player);
                    posted = (ante == anteByPlayer.end() ? 0 : ante->second) + amount;
                }
                else if (type == wxS("15"))
                {
                    label = wxS("Ante");
                    anteByPlayer[player] = amount;
                    posted = amount;
                }
                else
                    continue;
                const auto stack = stackByPlayer.find(player);
                const double remaining = (stack == stackByPlayer.end() ? 0 : stack->second) - posted;
                const wxString mark = remaining >= 0.001 ? wxString() : wxString(wxS("Allin "));
                m_game += player + wxS(": Post ") + label + wxS(" ") + mark + money(amount) + wxS("\n");
                // Blinds and antes stay in this table during round 1, because they belong to the
                // same betting street.
                m_streetCommitments[player] += amount;
            }
        }

        // ---- Hole cards and rounds 1 to 4.
        m_game += wxS("*** HOLE CARDS ***\n");
        static const char* const streets[5] = {"", "", "FLOP", "TURN", "RIVER"};
        for (int r = 1; r <= 4; ++r)
        {
            const wxString round = between(game, wxString::Format(wxS("<round no=\"%d\">"), r), wxS("</round>"));
            std::vector<NumberedElement> cards;
            prvCollectNumberedElements(round, cards, wxS("cards"), wxS("/cards"));
            // A new street starts from zero, but not before a round with actions arrives. Round 1
            // is left out so that the blinds and antes of round 0 remain.
            if (r >= 2 && round.Contains(wxS("action")) && !m_streetCommitments.empty())
                m_streetCommitments.clear();
            for (const NumberedElement& card : cards)
            {
                const wxString player = attr(card.text, wxS("player"));
                const wxString cardText = decoded(between(card.text, wxS("\">"), wxS("<")));
                const wxString boardText = between(card.text, wxS("\"board"), wxS("\""));
                const int board = wxGetAsInt(boardText, 10, 0);
                // Empty cards and cards starting with "X" are unknown and produce no line.
                if (cardText.empty() || cardText.StartsWith(wxS("X")))
                    continue;
                // Round 1 holds the pocket cards. The hero's give a "Dealt to" line and, depending
                // on the result, a shown or mucked line; known cards of any other player count as
                // shown.
                if (r == 1)
                {
                    if (player == heroName)
                    {
                        m_game += wxS("Dealt to ") + player + wxS(" [") + cardText + wxS("]\n");
                        showdownLines.push_back(player + (heroWon ? wxS(": Shows [") : wxS(": Mucks [")) + cardText + wxS("]"));
                    }
                    else
                        showdownLines.push_back(player + wxS(": Shows [") + cardText + wxS("]"));
                    continue;
                }
                // A board number outside 1 to 3 has no list of its own: a plain board line.
                if (boardText.empty() || board < 1 || board > 3)
                    m_game += wxString::Format(wxS("*** %s *** ["), streets[r]) + cardText + wxS("]\n");
                else
                    boardRuns[board - 1].push_back(BoardCard{board, streets[r], cardText});
            }
            std::vector<NumberedElement> actions;
            prvCollectNumberedElements(round, actions, wxS("action"), wxS("/>"));
            for (const NumberedElement& action : actions)
            {
                const wxString player = attr(action.text, wxS("player"));
                const int type = wxGetAsInt(attr(action.text, wxS("type")), 10, 0);
                const wxString sum = wxReplace(attr(action.text, wxS("sum")), wxS(" "), wxString());
                // A sum of "DP" is not an amount; the action gets no line and adds nothing to the
                // totals.
                if (sum == wxS("DP"))
                    continue;
                const wxString amountText = money(fromChips(sum));
                // Read back from the formatted text, so that the totals add up exactly the rounded
                // amounts the hand shows.
                const double amount = fromChips(amountText);
                wxString words;
                bool set = false;
                switch (type)
                {
                case 0: words = wxS("Fold"); ++folds; break;
                case 3: words = wxS("Call ") + amountText; ++calls; break;
                case 4: words = wxS("Check"); ++checks; break;
                case 5: words = wxS("Bet ") + amountText; ++bets; break;
                case 6: words = wxS("Raise ") + amountText; ++raises; break;
                case 7: words = wxS("Allin ") + amountText; break;
                // The amount of this raise is the player's total for the street, not an addition,
                // so it replaces the commitment below. The ordinary raise, call, bet and all-in
                // are added to what is already there.
                case 23: words = wxS("Raise (NF) ") + amountText; ++raises; set = true; break;
                default: break;
                }
                m_game += player + wxS(": ") + words + wxS("\n");
                if (set)
                {
                    double ante = 0;
                    // The replaced commitment of round 1 included the ante, so it is put back. A
                    // player with an ante of 0.20 and a blind of 1 who raises to 4 ends at 4.20;
                    // adding would give 5.20.
                    if (r == 1)
                    {
                        const auto found = anteByPlayer.find(player);
                        ante = found == anteByPlayer.end() ? 0 : found->second;
                    }
                    m_streetCommitments[player] = amount + ante;
                }
                else
                    m_streetCommitments[player] += amount;
                // A hero who folds has no cards at showdown, so the mucked line prepared in round
                // 1 is taken out again.
                if (type == 0 && player == heroName)
                    for (auto it = showdownLines.begin(); it != showdownLines.end(); ++it)
                        if (it->StartsWith(player + wxS(": Mucks")))
                        {
                            showdownLines.erase(it);
                            break;
                        }
                // The replacement above also wiped out what this player posted in big blinds. The
                // part above the smallest big blind of the hand is added back to the total: with
                // posts of 1 and 3, a raise by the second player adds 2.
                if (type == 23 && r == 1 && !m_bbAmounts.empty())
                {
                    double smallest = m_bbAmounts[0];
                    for (double v : m_bbAmounts)
                        smallest = std::min(smallest, v);
                    for (size_t i = 0; i < m_bbPlayers.size(); ++i)
                        if (m_bbPlayers[i] == player)
                            committedTotal += m_bbAmounts[i] - smallest;
                }
            }
            // Adds the finished street to the hand. A round without actions is skipped, since the
            // table then still holds the amounts of an earlier street, which would be counted
            // twice.
            if (!actions.empty())
                for (const auto& [player, amount] : m_streetCommitments)
                    handCommitments[player] += amount;
        }
        static const char* const ordinals[3] = {"FIRST", "SECOND", "THIRD"};
        // Lists the boards one after another, each with its streets in round order.
        for (int b = 0; b < 3; ++b)
            for (const BoardCard& card : boardRuns[b])
                m_game += wxString::Format(wxS("*** %s (%s) *** [%s]\n"), card.street, ordinals[b], card.cards);

        // ---- Pots, winners and summary.
        double totalPot = 0;
        int winners = 0;
        // The pot starts out as the sum of all wins. The cash-out step below replaces it, because
        // a cashed-out amount need not come from the pot.
        for (const BoardWinResult& w : boardWinResults)
        {
            totalPot += w.win;
            if (w.win > 0.001)
                ++winners;
        }
        for (const auto& [player, amount] : handCommitments)
            committedTotal += amount;
        // If nobody acted after the blinds, no street was added up. For these versions the
        // committed total is then built from blinds and antes, less the uncalled part.
        if (clientVersion >= 17070707u && committedTotal < 0.001)
        {
            double antes = 0;
            for (const auto& [player, amount] : anteByPlayer)
                antes += amount;
            wxString name;
            committedTotal += [&] {
                double s = 0;
                for (double v : m_bbAmounts)
                    s += v;
                for (double v : m_sbAmounts)
                    s += v;
                return s;
            }() + antes;
            committedTotal -= getUncalled(name);
        }
        // In this version an uncalled bet can be listed as a win. If the leading bettor's win
        // equals the uncalled amount, it is a refund: with wins of 12 and 5 and 5 uncalled, the 5
        // is cleared, the pot drops from 17 to 12 and the hand's flag turns to "Uncalled:Y".
        if (clientVersion == 17010708u && winners >= 2)
        {
            wxString leader;
            const double uncalled = getUncalled(leader);
            for (BoardWinResult& w : boardWinResults)
                if (w.name == leader && w.win > 0.001 && std::fabs(w.win - uncalled) < 0.001)
                {
                    const double win = w.win;
                    w.win = 0;
                    m_game = wxReplace(m_game, wxS("Uncalled:N"), wxS("Uncalled:Y"));
                    totalPot -= win;
                    committedTotal -= win;
                    break;
                }
        }
        std::vector<wxString> winLines;
        std::vector<wxString> cashOutLines;
        static const char* const boardWords[3] = {"first", "second", "third"};
        // Each player gets lines of one kind: board wins with a possible side pot, else a
        // cash-out, else a plain win. The map keeps the boards in ascending order.
        for (const BoardWinResult& w : boardWinResults)
        {
            if (!w.boardWins.empty())
            {
                for (const auto& [board, amount] : w.boardWins)
                    winLines.push_back(w.name + wxS(": wins ") + (board >= 1 && board <= 3 ? wxString(boardWords[board - 1]) : wxString()) +
                                       wxS(" board ") + money(amount));
                if (w.winOutsideBoards > 0.001)
                    winLines.push_back(w.name + wxS(": wins side pot ") + money(w.winOutsideBoards));
            }
            else if (w.cashedOut)
                cashOutLines.push_back(wxString::Format(wxS("%s: cashed out %s"), w.name, money(w.win)));
            else if (w.win > 0.001)
                winLines.push_back(w.name + wxS(": wins ") + money(w.win));
        }
        // The calculated rake is a first value. Rake amounts given by the players replace it, and
        // a cash-out without such amounts sets it anew.
        double handRake = calculateRake(totalPot, committedTotal, uncalledBets, clientVersion, tournamentName);
        if (hasRake)
        {
            handRake = 0;
            for (const PlayerResult& p : playerResults)
                handRake += p.rake;
        }
        if (hasCashout)
        {
            wxString name;
            // A local sum that hides the counter of the same name; the walk test below reads the
            // counter again.
            double bets = 0;
            for (const PlayerResult& p : playerResults)
                bets += p.bet;
            // With a cash-out the pot is what was bet less the uncalled part, and the rake is what
            // the other players did not win: bets of 50 and 50 with nothing uncalled and a win of
            // 95 give a pot of 100 and a rake of 5. If no one else won, the rake is 0.
            totalPot = bets - getUncalled(name);
            if (!hasRake)
            {
                handRake = 0;
                double won = 0;
                for (const PlayerResult& p : playerResults)
                    if (!p.cashedOut)
                        won += p.win;
                if (won != 0)
                    handRake = totalPot - won;
            }
        }
        // A walk: everyone but one player folded and nobody checked, called, bet or raised, for
        // example 5 folds among 6 players.
        const bool walk = checks == 0 && calls == 0 && bets == 0 && raises == 0 && folds == playerCount - 1;
        // A negative rake or one above a tenth of the pot is not believable; for a pot of 20 the
        // limit is 2. The hand is kept with a warning in its text, except that a walk from a
        // document without a version is simply given a rake of 0.
        if (handRake > totalPot * 0.1 || handRake < -0.001)
        {
            if (walk && clientVersion == 0)
                handRake = 0;
            else
                m_game += wxString::Format(wxS("Warning: Invalid rake in hand #%s (pot: %s, rake: %s)\n"), gameCode,
                                           money(totalPot), money(handRake));
        }
        m_game += wxS("*** SUMMARY ***\nTotal pot ") + money(totalPot) + wxS(" Rake ") + money(handRake) + wxS("\n");
        // With at most one player left unfolded there was no showdown, so cards known from the
        // document are rewritten as mucked. 9 is the length of ": Shows [".
        if (playerCount - folds <= 1)
            for (wxString& line : showdownLines)
            {
                const size_t colon = line.find(wxS(": Shows ["));
                if (colon != wxString::npos)
                    line = line.Left(colon) + wxS(": Mucks [") + line.Mid(colon + 9);
            }
        for (const wxString& line : showdownLines)
            m_game += line + wxS("\n");
        for (const wxString& line : winLines)
            m_game += line + wxS("\n");
        for (const wxString& line : cashOutLines)
            m_game += line + wxS("\n");
        if (hasKnockouts)
            m_game += knockoutLines;
        // A walk may end without a winner line; any other hand without one carries this warning.
        if (winLines.empty() && cashOutLines.empty() && !walk)
            m_game += wxS("Warning: No winner found in hand #") + gameCode + wxS("\n");
        hands += m_game + wxS("\n");
        // m_game is a member, so it is emptied here to keep the last hand from staying behind
        // after the conversion.
        m_game.clear();
    }

    if (tournament)
    {
        // ---- The tournament summary of the document.
        const wxString startText = applyUserTimeZone(wxReplace(sessionStartDate, wxS("-"), wxS("/")), false);
        // These texts mark sessions whose total buy-in is wrapped in other words, so the amounts
        // have to be cut out before they can be split.
        const bool wrapped = totalBuyIn.StartsWith(wxS("Iscriviti")) || tournamentName.Contains(wxS("Gioc"));
        if (wrapped)
        {
            if (!totalBuyIn.empty() && totalBuyIn != wxS("N/D"))
                totalBuyIn = between(totalBuyIn, wxS("[ "), wxS(" ]"));
            else
                totalBuyIn = buyInText;
            // An amount in parentheses is preferred. Otherwise the last word is dropped and the
            // blanks are removed: "€5 + €0.50 EUR" becomes "€5+€0.50".
            if (totalBuyIn.Contains(wxS("(")))
                totalBuyIn = wxGetBetweenReverse(totalBuyIn, wxS("("), wxS(")"), 0, 0);
            else
            {
                if (totalBuyIn.Contains(wxS(" ")))
                    totalBuyIn = totalBuyIn.Left(totalBuyIn.rfind(' '));
                totalBuyIn = wxReplace(totalBuyIn, wxS(" "), wxString());
            }
            buyInText = totalBuyIn;
        }
        const wxString firstPart = buyInText.Contains(wxS("+")) ? buyInText.BeforeFirst('+') : wxString();
        // Filled only if there are two plus signs. "€5+€1+€4" gives €5, €1 and €4, while "€5+€1"
        // has no third part and takes the text after its single plus as the second.
        wxString secondPart = between(buyInText, wxS("+"), wxS("+"));
        wxString thirdPart;
        if (!secondPart.empty())
            thirdPart = buyInText.AfterFirst('+').AfterFirst('+');
        else
            secondPart = buyInText.Contains(wxS("+")) ? buyInText.AfterFirst('+') : wxString();
        const double a = fromChips(firstPart);
        const double b = fromChips(stripped(secondPart));
        const double c = fromChips(thirdPart);
        double fee;
        double bountyAmount;
        wxString bountyText;
        // The order of the parts depends on the first two. If they differ, the second is the fee
        // and the third the bounty: 5, 1, 4 means fee 1 and bounty 4. If they are equal, the
        // second is the bounty and the third the fee: 5, 5, 1 means bounty 5 and fee 1.
        if (std::fabs(a - b) >= 0.001)
        {
            fee = b;
            bountyAmount = c;
            bountyText = thirdPart;
        }
        else
        {
            fee = c;
            bountyAmount = b;
            bountyText = money(b);
        }
        const bool club = buyInText.Contains(wxS("Club")) || buyInText.Contains(wxS("PP"));
        const bool points = buyInText.StartsWith(wxS("Poker Points")) || buyInText.StartsWith(wxS("pt "));
        double summaryBuyIn = club ? 0 : a;
        if (club)
            fee = 0;
        // In a Twister the third amount is part of the buy-in. The variable is then reused for the
        // prize: a positive win means place 1, with srjamount as the prize if the header has it,
        // and no win means place 0.
        if (bountyAmount > 0.001 && tableName.Contains(wxS("Twister")))
        {
            summaryBuyIn += bountyAmount;
            bountyAmount = fromChips(winText);
            if (bountyAmount > 0.001)
            {
                if (sessionHeader.Contains(wxS("srjamount")))
                    bountyAmount = fromChips(between(sessionHeader, wxS("<srjamount>"), wxS("</srjamount>")));
                winText = money(bountyAmount);
                placeText = wxS("1");
            }
            else
                placeText = wxS("0");
        }
        double summaryFee = fee;
        // Buy-ins paid in points count as zero money, as the club buy-ins above do.
        if (points)
            summaryBuyIn = summaryFee = 0;
        if (wrapped)
        {
            // Replaces the cut-out text by the sum of the amounts found, so the rebuy calculation
            // below starts from a clean number.
            totalBuyIn = money(summaryFee + summaryBuyIn);
            winText = money(fromChips(winText));
        }
        const wxString limitWord = gameType.Contains(wxS("NL")) ? wxS("No Limit") : wxS("Limit");
        wxString block = wxS("iPoker Tournament Summary\n");
        block += wxS("Tournament #: ") + tournamentCode + wxS("\n");
        block += wxS("Started: ") + startText + wxS("\n");
        // The start time is written for both lines.
        block += wxS("Finished: ") + startText + wxS("\n");
        block += wxS("Buyin: ") + money(summaryBuyIn) + wxS("\n");
        block += wxS("Fee: ") + money(summaryFee) + wxS("\n");
        if (std::fabs(summaryBuyIn - summaryFee) < 0.001 && !bountyText.empty())
            block += wxS("Bounty: ") + bountyText + wxS("\n");
        block += wxS("Game: ") + gameName + wxS("\n");
        block += wxS("Tourney Type: ") + limitWord + wxS("\n");
        if (!rewardText.empty())
            block += wxS("Prize Pool: ") + rewardText + wxS("\n");
        // "-E" was appended in step 8 when the tournament code had more than one session.
        if (tournamentCode.Contains(wxS("-E")))
            block += wxString::Format(wxS("Table Type: %s\n"), TourneyDetect::TFLAG_STR_MULTI_ENTRY);
        block += wxS("\n");
        block += wxS("Place: ") + placeText + wxS(", Player: ") + heroName + wxS(", Won: ") + winText;
        const wxDateTime start = Time::LegacyParseDate(sessionStartDate, true);
        // Known rebuy or add-on costs are written as they are. The count is left blank for
        // sessions that are old or have no readable date, and when the seats already showed rebuys
        // or add-ons; otherwise it is worked out from the total buy-in.
        if (!rebuyAddonText.empty())
            block += wxS(", ") + rebuyAddonText + wxS("\n");
        else if (!start.IsValid() || start.IsEarlierThan(rebuyCountDate()) || rebuyOrAddonSeen)
            block += wxS(",\n");
        else
        {
            wxString count = wxS("0");
            if (!totalBuyIn.empty())
            {
                const double t = fromChips(totalBuyIn);
                // What was paid beyond one entry, divided by the buy-in, gives the rebuys: a total
                // of 33 with buy-in 10 and fee 1 leaves 22, and 2.2 rounds to 2.
                const double x = t - (summaryFee + summaryBuyIn);
                if (x > 0.001 && summaryBuyIn > 0.001)
                {
                    const double ratio = std::round(x / summaryBuyIn);
                    // A ratio above the largest int is written as 0, because converting such a
                    // double to int is undefined.
                    count = ratio > 2147483647.0 ? wxString(wxS("0")) : wxString::Format(wxS("%d"), static_cast<int>(ratio));
                }
            }
            block += wxS(", Rebuys: ") + count + wxS(",\n");
        }
        block += wxS("\n");
        summaries += block;
    }
}
