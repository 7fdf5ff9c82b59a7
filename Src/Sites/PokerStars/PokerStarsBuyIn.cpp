// Tournament buy-ins as hand headers, summaries and audit files write them: buy-in,
// bounty and fee, their currency marks, StarsCoin values, and the closing steps of a
// tournament summary's places.
#include "Core/StringFunctions.h"
#include "Database/Lookups/CurrencyConversions.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Sites/PokerStars/PokerStarsServices.h"
#include "Sites/PokerStars/PokerStarsText.h"

namespace
{
const char kFlagBounty[] = "B";

wxString stripped(wxString text)
{
    text.Trim(true);
    text.Trim(false);
    return text;
}

int countOf(const wxString& text, wxUniChar c)
{
    int count = 0;
    for (wxUniChar x : text)
        if (x == c)
            ++count;
    return count;
}

wxString lastWord(const wxString& text)
{
    // Text without a blank is its own last word; text ending in a blank has an empty one.
    const size_t blank = text.find_last_of(' ');
    return blank == wxString::npos ? text : text.substr(blank + 1);
}

// Every " CODE" gone when the text's last word is a known three-letter currency code.
wxString withoutCurrencyCode(const wxString& text)
{
    const wxString word = lastWord(text);
    // "$5.00 USD" becomes "$5.00". Text that is nothing but the code stays as it is, since the
    // replacement looks for the blank in front of it.
    if (word.length() != 3 || CurrencyManager::getCurrencyFromCurrency(word).empty())
        return text;
    return wxReplace(text, " " + word, wxString());
}
}

// Splits one buy-in text into the buyin and fee members, and the bounty where there is one. With
// "+" as separator, "$10+$1 USD" gives "$10" and "$1", and "$5+$5+$1" gives "$5", a bounty of 5
// and, if no fee was set yet, "$1".
void PokerStarsHandHistory::setBuyinFee(const wxString& text, const wxString& separator)
{
    // Cleared on each call, so a bounty read from an earlier text cannot stay with a tournament
    // that has none.
    bounty_dollars = 0.0;
    const int first = wxFind(text, separator, 0);
    if (first >= 0)
    {
        const wxString part = text.substr(0, static_cast<size_t>(first));
        const wxString afterFirst = text.substr(static_cast<size_t>(first) + separator.length());
        if (!part.empty())
        {
            buyin = part;
            if (countOf(text, '+') == 2)
            {
                // Buy-in, bounty and fee. The first fee read stays.
                bounty_dollars = convertCurrencyToDollars(wxGetBetween(text, separator, separator, 0, 0));
                if (fee.empty())
                {
                    const int last = wxFindReverse(text, separator, -1);
                    fee = text.substr(static_cast<size_t>(last) + separator.length());
                }
            }
            else
            {
                // The fee ends at the next blank, which drops a trailing currency code. When that
                // finds nothing, the fee is everything after the separator.
                fee = wxGetBetween(text, separator, " ", 0, 0);
                if (fee.empty())
                    fee = afterFirst;
            }
        }
        else
        {
            const wxString points = wxGetBetween(text, "", "FPP ", 0, 0);
            if (!points.empty())
                buyin = points;
        }
    }
    else
    {
        const wxString word = wxGetBetween(stripped(text), "", " ", 0, 0);
        if (text.Contains("FPP"))
        {
            // Points are not money, so both amounts count as zero dollars.
            buyin = "$0";
            fee = "$0";
        }
        else if (text.Contains(" SC"))
        {
            // The mark moves to the front, where the other currencies carry theirs: "500 SC"
            // becomes "SC500".
            buyin = wxString::Format("SC%d", wxGetAsInt(wxGetBetween(text, "", " SC", 0, 0), 10, 0));
            fee = "0";
        }
        else
        {
            // A freeroll's single word gives no buy-in; a fee of nothing in the buy-in's
            // currency.
            buyin = word;
            // The fee borrows the buy-in's first character as its currency mark: "$5" gives "$0".
            fee = buyin.empty() ? wxString("0") : wxString(buyin[0]) + "0";
        }
    }
    buyin = stripped(buyin);
    fee = stripped(fee);
}

// Reads the amounts behind "Buy-In: " into the caller's strings. False comes back only when no
// currency is known and none of the marks follows the label. With a known currency and no label in
// the line the result is still true, and the strings keep what the caller passed in, apart from
// the closing clean-up.
bool PokerStarsHandHistory::extractBuyinRakeCurr(const wxString& line, wxString& buyinText, wxString& rake,
                                                 wxString& currency, wxString knownCurrency, bool auditMode)
{
    // Tested before the label search, so such a line needs no "Buy-In: ". The caller's currency is
    // left untouched.
    if (line.EndsWith("FPP"))
    {
        buyinText = "$0";
        rake = "$0";
        return true;
    }

    static const char kBuyIn[] = "Buy-In: ";
    int pos = -1;
    if (!knownCurrency.empty())
        pos = wxFind(line, kBuyIn, 0);
    else
    {
        const wxString marks[] = {"$", euro_sign, pound_sign, rupee_sign, yuan_sign};
        for (const wxString& mark : marks)
        {
            // An empty mark would reduce the search to the bare label, which matches whatever
            // amount follows it.
            if (mark.empty())
                continue;
            pos = wxFind(line, wxString(kBuyIn) + mark, 0);
            if (pos >= 0)
                break;
        }
        if (pos < 0)
            return false;
    }

    if (pos >= 0)
    {
        // From the blank that ends "Buy-In: ", the blank included.
        buyinText = line.substr(static_cast<size_t>(pos) + 7);
        // Index 0 is the blank, so the mark sits at index 1. In audit mode the caller's currency
        // stays as it was.
        if (!auditMode)
            currency = buyinText.length() > 1 ? wxString(buyinText[1]) : wxString();

        const int slashes = countOf(buyinText, '/');
        // Buy-in, bounty and rake, in that order: "$10/$5/$1" gives a bounty of 5 and a rake
        // rewritten as "$1.00". The bounty is reported at once and the tournament flagged for it.
        if (slashes == 2)
        {
            const wxString bountyText = wxGetBetween(buyinText, "/", "/", 0, 0);
            rake = buyinText.AfterLast('/');
            buyinText = buyinText.BeforeFirst('/');
            rake = wxString::Format("$%.2f", convertCurrencyToDollars(rake));
            bounty_dollars = convertCurrencyToDollars(bountyText);
            onTnySumBounty(bounty_dollars);
            tourney_flags += kFlagBounty;
        }
        else if (slashes == 1)
        {
            // Buy-in and rake only: " $10.00/$1.00 USD" gives "$10.00" and "$1.00", the rake
            // ending at the first blank.
            const int s = PokerStarsText::find(buyinText, "/", 0);
            rake = buyinText.substr(static_cast<size_t>(s) + 1).BeforeFirst(' ');
            buyinText = stripped(buyinText.substr(0, static_cast<size_t>(s)));
            if (auditMode && rake.StartsWith(buyinText))
                rake = rake.substr(buyinText.length());
        }
    }

    buyinText = withoutCurrencyCode(buyinText);
    rake = withoutCurrencyCode(rake);

    // Italian audits write decimal commas.
    if (file_kind >= 2)
    {
        buyinText = swapDecimalSeparators(buyinText);
        rake = swapDecimalSeparators(rake);
    }
    return true;
}

// Puts the currency symbol of the given limit on buy-in and fee without converting the amounts:
// "$10" under a euro limit becomes 10 with the euro sign. A limit without a known symbol changes
// nothing.
void PokerStarsHandHistory::fixBuyinCurrency(const wxString& limit, bool report)
{
    const wxString symbol = CurrencyManager::getSymbol(CurrencyManager::getCurrencyFromLimit(limit));
    if (symbol.empty())
        return;
    buyin = symbol + buyin.substr(CurrencyManager::getSymbolFromLimit(buyin).length());
    fee = symbol + fee.substr(CurrencyManager::getSymbolFromLimit(fee).length());
    if (report)
    {
        onTnySumBuyin(buyin, fee, true);
        return;
    }
    // The level behind the first bar is kept while the part before it is rebuilt from the new
    // amounts. Without a bar the level is empty, yet the bar is still written.
    const int bar = PokerStarsText::find(limit_text, "|", 0);
    const wxString level = bar >= 0 ? limit_text.substr(static_cast<size_t>(bar) + 1) : wxString();
    limit_text = buyin + "+" + fee + "|" + level;
    onHandLimit(limit_text);
}

double PokerStarsHandHistory::convertSCtoCurr(const wxString& symbol, double value)
{
    const wxString code = CurrencyManager::getCurrencyFromSymbol(symbol);
    // The rate is sought for the same time and currency that getRate then asks for, so hand_time
    // must be set before this is called.
    PokerStarsServices::seekRate(hand_time, code);
    return value * 100.0 * PokerStarsServices::getRate(hand_time, code, "USD");
}

bool isZeroAmount(const wxString& money)
{
    // Missing text is not a zero amount: "$0.00" gives true, an empty string false.
    return !money.empty() && convertCurrencyToDollars(money) == 0.0;
}

bool isSameCurrency(const wxString& limit1, const wxString& limit2)
{
    // An empty limit agrees with any other, so only two limits that are both present can differ.
    return limit1.empty() || limit2.empty() ||
           CurrencyManager::getSymbolFromLimit(limit1) == CurrencyManager::getSymbolFromLimit(limit2);
}

wxString swapDecimalSeparators(const wxString& number)
{
    // The "^" holds the commas' places while the points change; replacing directly would merge the
    // two. "1.234,50" goes through "1.234^50" and "1,234^50" to "1,234.50".
    wxString text = wxReplace(number, ",", "^");
    text = wxReplace(text, ".", ",");
    return wxReplace(text, "^", ".");
}

// Handles the lines that speak to the player directly, and returns true when the line was one of
// them. The finish line has to come before the bounty line, which needs the index it sets.
bool PokerStarsHandHistory::summarySuffix(const wxString& line)
{
    if (line.StartsWith("You finished"))
    {
        const wxString place = wxGetBetween(line, " in ", " place", 0, 0);
        // The text must be longer than the two-letter ending, or the unsigned subtraction below
        // would leave no digits or wrap around.
        if (place.length() > 2)
        {
            // "3rd" without its ordinal ending.
            const int n = wxGetAsInt(place.substr(0, place.length() - 2), 10, 0);
            // Places count from 1 and the buffered records from 0: "3rd" gives index 2. This
            // relies on the records being stored in finishing order.
            if (n > 0)
                hero_place_index = n - 1;
        }
        pushLine(wxString(), false, false);
        return true;
    }
    if (line.StartsWith("You collected") && line.Contains("bounties"))
    {
        // The flag may already be there from the buy-in, so it is added only if absent.
        if (!tourney_flags.Contains(kFlagBounty))
            tourney_flags += kFlagBounty;
        const wxString count = wxGetBetween(line, "collected ", " bounties", 0, 0);
        // Without a finish line before it, or with a place beyond the buffered records, no
        // bounties are reported, but the line still counts as handled.
        if (!count.empty() && hero_place_index >= 0 && hero_place_index < buffered_places.getCount())
        {
            onTnySumBounties(buffered_places[hero_place_index].player, wxGetAsInt(count, 10, 0), false);
            onTnySumEnd();
        }
        return true;
    }
    return false;
}

void PokerStarsHandHistory::flushBufferedTournamentSummaryPlaces()
{
    // Satellite seats: every record winning the same prize as the first winner's shares
    // first place.
    if (buffered_places.getCount() > 2)
    {
        int winner = -1;
        for (int i = 0; i < buffered_places.getCount(); ++i)
            if (buffered_places[i].place == 1)
            {
                winner = i;
                break;
            }
        if (winner >= 0 && !buffered_places[winner].place_text.empty())
        {
            // Prizes are compared as text, so a record moves up to first place only if its wording
            // after "wins a " is identical to the winner's.
            const wxString prize = wxGetBetween(buffered_places[winner].place_text, "wins a ", "", 0, 0);
            if (!prize.empty())
                for (int i = 0; i < buffered_places.getCount(); ++i)
                {
                    buffered_place& record = buffered_places[i];
                    if (i != winner && record.place_text.Contains("wins a") &&
                        wxGetBetween(record.place_text, "wins a ", "", 0, 0) == prize)
                        record.place = 1;
                }
        }
    }

    for (const buffered_place& record : buffered_places)
    {
        // A player's place is reported before that player's rebuys, and only after shared first
        // places have been settled above.
        onTnySumPlace(record.player, record.place, record.winnings, record.prize_flag, 0, false);
        if (record.rebuy_count != 0)
            onTnySumRebuys(record.player, record.rebuy_count, record.rebuy_cost, record.rebuy_chips, false);
    }
    // The index points into the records, so both are reset together; an old index would pick a
    // player out of the next tournament's list.
    buffered_places.release();
    hero_place_index = -1;
}

wxString PokerStarsHandHistory::csvFix(const wxString& field)
{
    // Removes each double quote, inside the field as well as around it; commas and blanks stay.
    return wxReplace(field, "\"", wxString());
}
