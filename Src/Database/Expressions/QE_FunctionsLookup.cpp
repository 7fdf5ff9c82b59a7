/*
 * Resolves ids from report rows into names, amounts, card images and sort keys, mostly through the
 * shared LookupManager. The helpers at the top do the work that needs rules: the sort keys pack
 * stake, game and table size into one number, and the card helpers read a card text as rank first
 * and suit last. The execute methods convert their arguments, choose a helper or a manager call
 * and wrap the answer in a token. Hand results follow a fixed precedence of folded, not shown,
 * then the hand itself. The buddy test is the one lookup that goes through QE_FunctionServices.
 */
#include "Database/Expressions/QE_FunctionsLookup.h"

#include <algorithm>
#include <cstdint>

#include <wx/datetime.h>

#include "Core/Settings/GeneralOptions.h"
#include "Database/Expressions/QE_FunctionServices.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Database/Lookups/LookupManager.h"

namespace
{
using T = QE_Token;

LookupManager& lookups()
{
    return LookupManager::sm_inst;
}

T text(const wxString& value)
{
    return T(value, T::TYPE_STRING);
}

// Whether the text holds the part. A wide literal is searched in place: Contains would
// first make a text of it, and the sort keys search a dozen parts per report cell.
bool has(const wxString& text, const wchar_t* part)
{
    return text.find(part) != wxString::npos;
}

// Whether the text equals the lower-case ASCII word when case is ignored, without the
// lower-case copy: every report row asks.
bool textIsNoCase(const wxString& text, const char* word)
{
    // Only the text is folded to lower case, never the word, so a word written with a capital
    // letter could not match. The raw characters are read in place, which is why the loop checks
    // the length before each read.
    const wxStringCharType* p = text.wx_str();
    const size_t length = text.length();
    size_t i = 0;
    for (; word[i] != 0; ++i)
    {
        if (i >= length)
            return false;
        wxStringCharType c = p[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<wxStringCharType>(c - 'A' + 'a');
        // The cast through unsigned char keeps a char that is signed from being sign-extended
        // before the comparison.
        if (c != static_cast<wxStringCharType>(static_cast<unsigned char>(word[i])))
            return false;
    }
    // The word has ended here, so a longer text is refused: "bbx" does not match "bb".
    return i == length;
}

const char* const kNotShown = "{CLR:999999}(did not show hand)";

// The folded codes of the hand-rank functions: 0 to 3 for P, F, T and R, -1 otherwise.
int foldStreet(const wxString& folded)
{
    static const char* const codes[] = {"P", "F", "T", "R"};
    for (int i = 0; i < 4; ++i)
    {
        // The index is the result, so the order of the codes must stay in step with the fold texts
        // of lookup_handrank and with the sort values 0 to 3 of lookup_handrankval.
        if (qeTextIs(folded, codes[i]))
            return i;
    }
    return -1;
}

// Subtracts `amount` for the first of the seat markers the name holds, each further one
// by `step` more.
double seatMarkerPenalty(const wxString& name, double step)
{
    static const wchar_t* const markers[] = {L"9 max)", L"8 max)", L"6 max)", L"5 max)", L"4 max)", L"3 max)",
                                             L"2 max)"};
    for (int i = 0; i < 7; ++i)
    {
        // The penalty is returned as a positive amount that the caller subtracts. "6 max)" is the
        // third marker, so it costs 30 with a step of 10, and a name without a marker costs
        // nothing. Larger tables therefore sort above smaller ones of the same stake.
        if (has(name, markers[i]))
            return step * (i + 1);
    }
    return 0.0;
}

double blindsSortKey(int id)
{
    const wxString name = lookups().getBlindDesc(id);
    // The big blind is scaled up so that the deductions below only order entries of about the same
    // stake. They are nested: the game type costs 100 or 200, the seats 10 to 70 and an ante 1, so
    // the smaller ones together (71) cannot outweigh a game type. A big blind of 100 with " NL",
    // "6 max)" and "Ante" gives 1000000 - 100 - 30 - 1 = 999869.
    double value = lookups().getBlindBetBig(id) * 10000;
    if (has(name, L" NL"))
        value -= 100;
    else if (has(name, L" PL"))
        value -= 200;
    value -= seatMarkerPenalty(name, 10);
    if (has(name, L"Ante"))
        value -= 1;
    return value;
}

// Limits of different currencies compare in the global currency where today's rate is
// known.
double limitSortKey(int id)
{
    LookupManager::limit_info limit;
    // An id that is not found is given a currency, so that the comparison and the rate lookup
    // below have a code to work with.
    if (!lookups().getLimit(id, limit))
        limit.currency = "USD";
    const wxString& name = limit.name;
    double value = limit.amt_bb;
    CurrencyManager& rates = CurrencyManager::m_inst;
    // The global currency converts at 1 on any day: no date is needed for it.
    if (limit.currency != rates.getGlobalCurrency())
    {
        const wxDateTime now = wxDateTime::Now();
        // Without a known rate the amount stays in its own currency and is compared as it is.
        if (rates.hasRate(now, limit.currency))
            value *= rates.getRate(now, limit.currency);
    }
    // Scaling comes after the conversion, so the deductions weigh the same in every currency. Each
    // one is larger than all the smaller ones together: seats cost at most 7, the game type at
    // most 30, and 37 stays below the 40 of "AOF"; the same holds for 80, 160 and 320. A big blind
    // of 2 in the global currency with " NL" and "6 max)" gives 20000 - 10 - 3 = 19987. A new
    // marker needs a weight that keeps this nesting.
    value *= 10000;
    if (has(name, L"Hi/Lo"))
        value -= 320;
    if (has(name, L"FAST"))
        value -= 160;
    if (has(name, L"CAP"))
        value -= 80;
    if (has(name, L"AOF"))
        value -= 40;
    if (has(name, L" NL"))
        value -= 10;
    else if (has(name, L" PL"))
        value -= 20;
    else if (has(name, L" FL"))
        value -= 30;
    value -= seatMarkerPenalty(name, 1);
    return value;
}

T card(int id)
{
    const wxString value = lookups().getCardValue(id);
    // With card images on, an id of 0 or less gives a single space instead of an image path built
    // from a missing card. For a card text of "Kh" the image is Deck/mini_Kh.png.
    if (GeneralOptions::useCardImages())
        return text(id > 0 ? "{IMG:THEME_DECK:Deck/mini_" + value + ".png}" : wxString(" "));
    // Last needs at least one character, so an empty card text takes a null character, matches no
    // suit and comes back uncoloured. A card that ends in none of the three letters below also
    // keeps the cell's own colour.
    const wxUniChar suit = value.empty() ? wxUniChar(0) : value.Last();
    if (suit == 'c')
        return text("{CLR:007700}" + value);
    if (suit == 'h')
        return text("{CLR:AA0000}" + value);
    if (suit == 'd')
        return text("{CLR:0000AA}" + value);
    return text(value);
}

// 2 to 9, T 10, J 11, Q 12, K 13, A 14; 0 for anything else.
int rankNumber(const wxString& card)
{
    if (card.empty())
        return 0;
    const wxUniChar rank = card[0];
    if (rank >= '2' && rank <= '9')
        return static_cast<int>(rank.GetValue() - '0');
    switch (rank.GetValue())
    {
    case 'T': return 10;
    case 'J': return 11;
    case 'Q': return 12;
    case 'K': return 13;
    case 'A': return 14;
    default: return 0;
    }
}

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
} // namespace

wxString qeLowHandText(const wxString& rank)
{
    // The rank is read as five separate digits and not as a number. Any other length has no low
    // hand to show and gives an empty text.
    if (rank.length() != 5)
        return wxString();
    static const char* const cards[] = {"A,", "2,", "3,", "4,", "5,", "6,", "7,", "8,"};
    wxString out;
    for (const wxUniChar digit : rank)
    {
        // 1 stands for the ace and 2 to 8 for themselves, so "87421" becomes "8,7,4,2,A" in the
        // order of the digits. Other characters are skipped.
        if (digit >= '1' && digit <= '8')
            out << cards[digit.GetValue() - '1'];
    }
    // Each card brings its own comma, so the last one is dropped. The test is needed because the
    // text is empty when no digit was usable.
    if (!out.empty())
        out.RemoveLast();
    return out;
}

// ---- Limits --------------------------------------------------------------------------------

QE_OperatorLookupLimitDesc::QE_OperatorLookupLimitDesc(Query*)
    : QE_Function("lookup_limit_desc", 1, "lookup_limit_desc( id_limit )",
                  "Finds the description of the limit ID.  Returns a string.")
{
}

T QE_OperatorLookupLimitDesc::execute(Array<T> arguments)
{
    validateParm(arguments[0], T::TYPE_INT);
    return text(lookups().getLimitDesc(arguments[0].getValueNumberInt()));
}

QE_OperatorLookupLimitBB::QE_OperatorLookupLimitBB(Query*)
    : QE_Function("lookup_limit_bb", 1, "lookup_limit_bb( id_limit )",
                  "Finds the value of the BB for the limit.  Returns a number.")
{
}

T QE_OperatorLookupLimitBB::execute(Array<T> arguments)
{
    validateParm(arguments[0], T::TYPE_INT);
    return T(lookups().getLimitBetBig(arguments[0].getValueNumberInt()));
}

QE_OperatorLookupLimitCurrency::QE_OperatorLookupLimitCurrency(Query*)
    : QE_Function("lookup_limit_currency", 1, "lookup_limit_currency( id_limit )",
                  "Finds the currency for the limit.  Returns a currency string.")
{
}

T QE_OperatorLookupLimitCurrency::execute(Array<T> arguments)
{
    validateParm(arguments[0], T::TYPE_INT);
    return text(lookups().getLimitCurrency(arguments[0].getValueNumberInt()));
}

QE_OperatorLookupLimitInfo::QE_OperatorLookupLimitInfo(Query*)
    : QE_Function("lookup_limit_info", 2, "lookup_limit_info( id_limit , info )",
                  "Finds information about the limit.  Returns variable types.  Valid info values: 'bb', 'sb', "
                  "'desc', 'nl', 'pl', 'sortval'")
{
}

T QE_OperatorLookupLimitInfo::execute(Array<T> arguments)
{
    validateParm(arguments[0], T::TYPE_INT);
    validateParm(arguments[1], T::TYPE_STRING);
    const int id = arguments[0].getValueNumberInt();
    const wxString info = trimValuePrecision(arguments[1]);
    if (textIsNoCase(info, "bb"))
        return T(lookups().getLimitBetBig(id));
    if (textIsNoCase(info, "sb"))
        return T(lookups().getLimitBetSmall(id));
    if (textIsNoCase(info, "desc"))
        return text(lookups().getLimitDesc(id));
    if (textIsNoCase(info, "nl"))
        return T::fromBool(has(lookups().getLimitDesc(id), L"NL"));
    if (textIsNoCase(info, "pl"))
        return T::fromBool(has(lookups().getLimitDesc(id), L"PL"));
    if (textIsNoCase(info, "sortval"))
    {
        const wxString name = lookups().getLimitDesc(id);
        // The offset of 10002 less the game deduction gives, for a big blind of 2, 10004 without a
        // marker, 10003 with "NL" and 10002 with "PL". This key neither converts currencies nor
        // looks at seats, so it must not be mixed with the keys of limitSortKey.
        double value = lookups().getLimitBetBig(id) + 10002;
        if (has(name, L"PL"))
            value -= 2;
        if (has(name, L"NL"))
            value -= 1;
        return T(value);
    }
    // An unknown info name is no error: the id token itself comes back.
    return arguments[0];
}

// ---- lookup_from_id ------------------------------------------------------------------------

QE_FunctionLookupFromId::QE_FunctionLookupFromId(Query*)
    : QE_Function("lookup_from_id", 2, "lookup_from_id( id , lookup )",
                  "Finds the value lookup for the given id.  Returns variable types.  Valid lookup values: "
                  "'blindsbb', 'blindsdesc', 'blindssort', 'limitbb', 'limitdesc', 'limitsort', 'sitename', "
                  "'sitedisplayname', 'siteabbr', 'cardpair', 'card', 'card_rank', 'finalhand', 'finalhandlo', "
                  "'month', 'tourneytabletype', 'tourneytype', 'icondesc'")
{
}

T QE_FunctionLookupFromId::execute(Array<T> arguments)
{
    // The id is kept as a token because an unknown lookup returns it unchanged. The lookup names
    // are compared whole, so "card" cannot catch "cardpair" or "card_rank" and the order of these
    // tests does not matter for them.
    const T& idToken = arguments[0];
    const wxString exact = trimValuePrecision(arguments[1]);
    const wxString& lookup = exact;
    LookupManager& manager = lookups();

    if (textIsNoCase(lookup, "blindsbb"))
        return T(manager.getBlindBetBig(idToken.getValueNumberInt()));
    if (textIsNoCase(lookup, "blindsdesc"))
        return text(manager.getBlindDesc(idToken.getValueNumberInt()));
    if (textIsNoCase(lookup, "blindssort"))
        return T(blindsSortKey(idToken.getValueNumberInt()));
    if (textIsNoCase(lookup, "limitbb"))
        return T(manager.getLimitBetBig(idToken.getValueNumberInt()));
    if (textIsNoCase(lookup, "limitdesc"))
        return text(manager.getLimitDesc(idToken.getValueNumberInt()));
    if (textIsNoCase(lookup, "limitsort"))
        return T(limitSortKey(idToken.getValueNumberInt()));
    if (textIsNoCase(lookup, "sitedisplayname"))
        return text(manager.getSiteDisplayName(idToken.getValueNumberInt()));
    if (textIsNoCase(lookup, "sitename"))
        return text(manager.getSiteName(idToken.getValueNumberInt()));
    if (textIsNoCase(lookup, "siteabbr"))
        return text(manager.getSiteAbbr(idToken.getValueNumberInt()));
    if (textIsNoCase(lookup, "cardpair"))
        return text(LookupManager::getCardPairValue(idToken.getValueNumberInt()));
    if (textIsNoCase(lookup, "cardquad"))
        return text(LookupManager::getCardQuadValue(idToken.getValueNumberInt()));
    if (textIsNoCase(lookup, "card"))
        return card(idToken.getValueNumberInt());
    if (textIsNoCase(lookup, "card_rank"))
    {
        const int rank = rankNumber(LookupManager::getCardValue(idToken.getValueNumberInt()));
        // A card without a rank gives an empty text and not 0, so the type of the result depends
        // on the card.
        return rank > 0 ? T::fromInt(rank) : text(wxString());
    }
    if (textIsNoCase(lookup, "finalhand"))
    {
        const int id = idToken.getValueNumberInt();
        return text(id != 0 ? manager.getHandName(id) : wxString(kNotShown));
    }
    if (textIsNoCase(lookup, "finalhandlo"))
    {
        validateParm(idToken, T::TYPE_INT);
        const wxString rank = trimValuePrecision(idToken);
        // A five-digit value is the low hand itself, "0" has a text of its own, and anything else
        // gives an empty text.
        if (rank.length() == 5)
            return text(qeLowHandText(rank));
        return text(qeTextIs(rank, "0") ? wxString("{CLR:999999}(no low hand shown)") : wxString());
    }
    if (textIsNoCase(lookup, "finalgroup"))
    {
        const int id = idToken.getValueNumberInt();
        return text(id != 0 ? LookupManager::getHandGroupName(id) : wxString(kNotShown));
    }
    if (textIsNoCase(lookup, "month"))
    {
        const int month = idToken.getValueNumberInt();
        // A number outside 1 to 12 matches nothing further down and reaches the last line, so
        // month 13 comes back as 13.
        if (month >= 1 && month <= 12)
            return text(kMonths[month - 1]);
    }
    if (qeTextIs(exact, "tourneytabletype"))
        return text(manager.getTableTypeDesc(idToken.getValueNumberInt()));
    if (qeTextIs(exact, "tourneytype"))
        return text(manager.getTourneyTypeDesc(idToken.getValueNumberInt()));
    return idToken;
}

// ---- Final hands -----------------------------------------------------------------------------

QE_FunctionLookupHandRank::QE_FunctionLookupHandRank()
    : QE_Function("lookup_handrank", 3, "lookup_handrank( id_final_hand , showed , folded )",
                  "Finds the name of the final hand, or if the player folded.  Returns a string.")
{
}

T QE_FunctionLookupHandRank::execute(Array<T> arguments)
{
    static const char* const folds[] = {"{CLR:999999}(folded preflop)", "{CLR:999999}(folded flop)",
                                        "{CLR:999999}(folded turn)", "{CLR:999999}(folded river)"};
    const int rank = arguments[0].getValueNumberInt();
    const bool showed = arguments[1].getValueBool();
    const int street = foldStreet(trimValuePrecision(arguments[2]));
    // The fold is tested before the showdown flag. A folded player normally shows no cards either,
    // and the other order would hide the street behind the text for a hand not shown.
    if (street >= 0)
        return text(folds[street]);
    if (!showed)
        return text(kNotShown);
    // Values above 10000 are low hands written as five digits, so 87421 is spelled out as
    // "8,7,4,2,A". Smaller values are ids for getHandName.
    if (rank > 10000)
        return text(qeLowHandText(trimValuePrecision(arguments[0])));
    const wxString name = lookups().getHandName(rank);
    return text(qeTextIs(name, " ") ? wxString("{CLR:999999}(no valid hand)") : name);
}

QE_FunctionLookupHandRankValue::QE_FunctionLookupHandRankValue()
    : QE_Function("lookup_handrankval", 3, "lookup_handrankval( id_final_hand , showed , folded )",
                  "Finds the sortable value of the final hand, or if the player folded.  Returns a number.")
{
}

T QE_FunctionLookupHandRankValue::execute(Array<T> arguments)
{
    // The rank is widened to 64 bits because the products below can leave the 32-bit range: rank
    // 5000 gives -4000 * 1000000.
    const int64_t rank = arguments[0].getValueNumberInt();
    const bool showed = arguments[1].getValueBool();
    const int street = foldStreet(trimValuePrecision(arguments[2]));
    if (street >= 0)
        return T::fromInt(street);
    // 4 places a hand that was not shown just above the folds, which take 0 for preflop to 3 for
    // the river.
    if (!showed)
        return T::fromInt(4);
    // A smaller rank gives a larger key in both branches: rank 1 gives 999000000 and rank 2 gives
    // 998000000. A low hand of 12345 gives (11000 - 12345) * 1000 = -1345000, above the -76421000
    // of 87421.
    const int64_t value = rank <= 10000 ? (1000 - rank) * 1000000 : (11000 - rank) * 1000;
    // Clamping keeps a key that is out of range at the end of the scale, where a plain cast could
    // change its sign and its place in the order.
    return T::fromInt(static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)));
}

// ---- Cards ------------------------------------------------------------------------------------

QE_FunctionLookupCards::QE_FunctionLookupCards()
    : QE_Function("lookup_cards", -1, "lookup_cards( id1 , id2, id3, ... )", "Formats the given card ids")
{
}

T QE_FunctionLookupCards::execute(Array<T> arguments)
{
    // The function takes any number of arguments, so an empty list can arrive; it yields the
    // boolean true and no image marker.
    if (arguments.isEmpty())
        return T::fromBool(true);
    wxString list;
    for (const T& argument : arguments)
    {
        const wxString value = LookupManager::getCardValue(argument.getValueNumberInt());
        // Ids without a card text are left out, so undealt cards leave no gap in the list. The tab
        // separates the image paths inside one marker.
        if (!value.empty())
            list << "THEME_DECK:Deck/mini_" << value << ".png\t";
    }
    // Every path ends in a tab, so the one after the last path has to go before the marker is
    // closed.
    list.Trim(true);
    return text("{IMG:" + list + "}");
}

QE_FunctionLookupCardsSort::QE_FunctionLookupCardsSort()
    : QE_Function("lookup_cards_sort", -1, "lookup_cards_sort( id1 , id2, id3, ... )", "Formats the given card ids")
{
}

T QE_FunctionLookupCardsSort::execute(Array<T> arguments)
{
    if (arguments.isEmpty())
        return T::fromBool(true);
    uint32_t sum = 0;
    uint32_t weight = 1;
    // Walking from the last argument to the first gives the first card the highest weight. Each
    // card takes two decimal digits, enough for the highest rank of 14: an ace and a king give 14
    // * 100 + 13 = 1413. An unknown card counts as 0 but still takes its two digits.
    for (int i = arguments.getCount() - 1; i >= 0; --i)
    {
        sum += static_cast<uint32_t>(rankNumber(LookupManager::getCardValue(arguments[i].getValueNumberInt()))) * weight;
        weight *= 100;
    }
    // Five cards fit, as ace to ten gives 1413121110. The sum is built unsigned because a longer
    // list passes 32 bits, and unsigned arithmetic wraps in a defined way.
    return T::fromInt(static_cast<int32_t>(sum));
}

// ---- Buddies ----------------------------------------------------------------------------------

QE_FunctionLookupIsBuddy::QE_FunctionLookupIsBuddy()
    : QE_Function("lookup_isbuddy", 2, "lookup_isbuddy( player_name , id_site )",
                  "Determines if the player is a buddy.  Returns a boolean.")
{
}

T QE_FunctionLookupIsBuddy::execute(Array<T> arguments)
{
    const wxString name = trimValuePrecision(arguments[0]);
    const int site = arguments[1].getValueNumberInt();
    // The copy belongs to this call, so the function stays alive while it runs even if another set
    // is installed meanwhile. With no function installed the answer is false.
    const QE_FunctionServices services = QE_FunctionServices::get();
    return T::fromBool(services.isBuddy ? services.isBuddy(name, site) : false);
}
