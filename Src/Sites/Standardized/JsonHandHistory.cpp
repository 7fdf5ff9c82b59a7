/*
 * Turns the text of one Open Hand History document into the public fields of the model, and
 * converts between the format's words and the program's codes. The text constructor hands the text
 * to parseJsonHandHistory, which finds the node holding the hand or the summary and passes it to
 * parseJsonRootNodes; from there one function per nested object or array fills its part. The order
 * of those calls matters, because later parts use what earlier ones left behind: the version, the
 * game type, the rounds and the payout mark. Recoverable problems go to m_errors, while strict
 * reads throw. The parse functions append to the model's lists without clearing them, so a model
 * should take one document.
 */
#include "Sites/Standardized/JsonHandHistory.h"

#include <cmath>

#include "Core/StringFunctions.h"
#include "Core/TextHelpers.h"

// The text constructor copies this into m_missing, from where readText returns it for absent keys.
// A default-constructed model does not get it.
const char* const JsonHandHistory::kNodeNotFound = "Node not found";

namespace
{
// Tolerant reading (comments, lax literals, missing brackets, joined strings) plus the
// memory-buffer flag: the reader settings every Open Hand History document is read with.
constexpr int kReaderFlags = 157;
// The reader's limit on collected errors. It does not decide acceptance: parseJsonHandHistory
// refuses a document from the first error on.
constexpr int kReaderMaxErrors = 30;

// The format's tournament flag words and the detector's one-letter flags, in the ordinal
// order of the words (capitals before small letters): the conversions walk this order.
struct FlagEntry
{
    // Compared letter for letter with the document's flags, so the spelling and case here are part
    // of the format.
    const char* word;
    // Case carries meaning: "B" is Bounty and "b" Progressive-Bounty, "D" is DON and "d" Deep.
    // Searches must stay case-sensitive.
    const char* letter;
};
// Capitals sort before small letters, hence "DON" before "Deep" and "SNG" before "Satellite".
// Moving an entry changes the order of the output of both flag conversions.
constexpr FlagEntry kFlagMap[] = {
    {"Bounty", "B"},    {"DON", "D"},     {"Deep", "d"},         {"Fifty50", "F"},
    {"Flipout", "f"},   {"Lottery", "L"}, {"Matrix", "M"},       {"Multi-Entry", "m"},
    {"Power_Up", "p"},  {"Progressive-Bounty", "b"},             {"Push_Or_Fold", "P"},
    {"Re-Entry", "E"},  {"Rebuy", "R"},   {"SNG", "S"},          {"Satellite", "s"},
    {"Shootout", "O"},  {"Steps", "T"},   {"TripleUp", "U"},
};

// Pairs a word of the format with the number of its enumerator in the header.
struct WordCode
{
    // Must be written in lower case: lookupCode lowers the searched text but not this one, so an
    // entry with a capital would not match.
    const char* word;
    int code;
};
// The codes are cast straight to RoundAction, so they must equal the enumerators there.
// action_other has no entry; it is the answer for an unlisted word.
constexpr WordCode kActions[] = {
    {"dealt cards", 0}, {"board cards", 1},      {"post sb", 2},      {"post bb", 3},
    {"post ante", 4},   {"post dead", 5},        {"post extra blind", 6}, {"straddle", 7},
    {"bet", 8},         {"raise", 9},            {"call", 10},        {"check", 11},
    {"fold", 12},       {"shows cards", 13},     {"mucks cards", 14}, {"added chips", 15},
    {"payout", 16},     {"payoutfee", 17},
};
// The codes are cast to SpeedType and must equal its enumerators; speed_other is what an unlisted
// word gives.
constexpr WordCode kSpeeds[] = {
    {"normal", 0}, {"semi-turbo", 1}, {"turbo", 2}, {"super-turbo", 3}, {"hyper-turbo", 4}, {"ultra-turbo", 5},
};

// Searches a table from front to back for the word in lower case and returns its code, or the
// caller's fallback when nothing matches. The table's length is deduced, so adding an entry needs
// no other change.
template <size_t N>
int lookupCode(const WordCode (&table)[N], const wxString& text, int otherwise)
{
    const wxString lower = text.Lower();
    for (const WordCode& entry : table)
        if (lower == entry.word)
            return entry.code;
    return otherwise;
}

// A strict boolean: the value must be a boolean (AsBool throws otherwise).
bool strictBool(const wxJSONValue& value)
{
    return value.AsBool();
}
}

// Walks the text once, refusing at the first character that does not fit. "-1.5", ".5" and "5."
// pass; "1e5", "1.2.3", " 1" and the empty text do not.
bool JsonHandHistory::isDecimalNumber(const wxString& text, bool allowSign)
{
    size_t i = 0;
    // A sign counts at the very start alone; further on it falls to the refusal in the loop, as in
    // "1-2".
    if (allowSign && i < text.length() && (text[i] == '-' || text[i] == '+'))
        ++i;
    bool digit = false;
    bool point = false;
    for (; i < text.length(); ++i)
    {
        const wxUniChar c = text[i];
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    // Without this, ".", "-" and the empty text would pass, since the loop finds nothing wrong in
    // them.
    return digit;
}

JsonHandHistory::JsonHandHistory() = default;

// m_missing has to be set before the body runs, because readText uses it during parsing. The
// result of the parse is dropped here; m_errors holds the same answer for the caller.
JsonHandHistory::JsonHandHistory(const wxString& text)
    : hero_player_id(-1)
    , m_missing(wxString(kNodeNotFound))
{
    parseJsonHandHistory(text);
}

// Tries the value's kinds in turn and writes out just before returning true, so a caller's default
// survives a failed read.
bool JsonHandHistory::getInt(const wxJSONValue& value, int32_t& out)
{
    if (value.IsInt64())
    {
        // The casts go through unsigned types so that the high bits are simply dropped:
        // 4294967297, which is 2^32 + 1, gives 1, and -1 stays -1.
        out = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value.AsInt64())));
        return true;
    }
    if (value.IsUInt64())
    {
        out = static_cast<int32_t>(static_cast<uint32_t>(value.AsUInt64()));
        return true;
    }
    if (value.IsDouble())
    {
        // Cuts toward zero, so 2.9 gives 2 and -2.9 gives -2.
        const double truncated = std::trunc(value.AsDouble());
        // Beyond 64 bits (or not a number) there are no low bits to take.
        if (!(std::fabs(truncated) < 9.2e18))
            return false;
        // The limit of 9.2e18 tested before lies just under 2^63, about 9.223e18, which keeps the
        // cast to int64_t defined. The test is written negated so that NaN, for which every
        // comparison is false, is refused too.
        out = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(truncated))));
        return true;
    }
    if (value.IsString())
    {
        const wxString text = value.AsString();
        long long number = 0;
        // ToLongLong also fails on a number too large for 64 bits, so such a text counts as
        // unreadable and is not cut down to its low bits.
        if (!vnIsSignedInteger(text) || !text.ToLongLong(&number, 10))
            return false;
        out = static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(number)));
        return true;
    }
    return false;
}

// Like getInt, leaves out untouched on failure; the parse functions rely on this to keep the
// fields' initial values.
bool JsonHandHistory::getDouble(const wxJSONValue& value, double& out)
{
    if (value.IsInt64() || value.IsUInt64() || value.IsDouble())
    {
        out = value.AsDouble();
        return true;
    }
    if (value.IsString())
    {
        const wxString text = value.AsString();
        double number = 0;
        // The strict test comes first because ToCDouble by itself would also take forms such as
        // "1e5". ToCDouble reads the point as the decimal sign under any locale.
        if (!JsonHandHistory::isDecimalNumber(text) || !text.ToCDouble(&number))
            return false;
        out = number;
        return true;
    }
    return false;
}

JsonHandHistory::SpeedType JsonHandHistory::stringToSpeedType(const wxString& text)
{
    // "Semi-Turbo" is lowered to "semi-turbo" and gives 1, which is speed_semi_turbo.
    return static_cast<SpeedType>(lookupCode(kSpeeds, text, speed_other));
}

JsonHandHistory::RoundAction JsonHandHistory::stringToRoundAction(const wxString& text)
{
    // An absent "action" key reaches this as "Node not found", which is in no table entry, and so
    // becomes action_other without an error.
    return static_cast<RoundAction>(lookupCode(kActions, text, action_other));
}

Array<wxString> JsonHandHistory::jsonArrayToStringArray(const wxJSONValue& value)
{
    Array<wxString> texts;
    if (value.IsArray())
        for (int i = 0; i < value.Size(); ++i)
            texts.add(value[static_cast<unsigned int>(i)].AsString());
    return texts;
}

wxJSONValue JsonHandHistory::stringArrayToJson(const Array<wxString>& texts)
{
    // Created as an array from the start, so an empty list is written as an empty array and not as
    // null.
    wxJSONValue array(wxJSONTYPE_ARRAY);
    for (int i = 0; i < texts.getCount(); ++i)
        array.Append(wxJSONValue(texts[i]));
    return array;
}

// Looks the lowered code up in a local table; "S" becomes "s" and gives "Super-Turbo" with 120.
// Both keys are set even when no code matches.
wxJSONValue JsonHandHistory::dbTournamentSpeedTypeToStringType(const wxString& code)
{
    struct Speed
    {
        const char* code;
        const char* type;
        int roundTime;
    };
    static constexpr Speed kDbSpeeds[] = {
        {"n", "Normal", 600},      {"e", "Semi-Turbo", 300},  {"t", "Turbo", 300},
        {"s", "Super-Turbo", 120}, {"h", "Hyper-Turbo", 120}, {"u", "Ultra-Turbo", 120},
    };
    wxString type;
    int roundTime = 0;
    const wxString lower = code.Lower();
    for (const Speed& speed : kDbSpeeds)
        if (lower == speed.code)
        {
            type = speed.type;
            roundTime = speed.roundTime;
            break;
        }
    wxJSONValue result(wxJSONTYPE_OBJECT);
    result["type"] = wxJSONValue(type);
    result["round_time"] = wxJSONValue(roundTime);
    return result;
}

// Walks the table, not the input, so a repeated letter yields its word once, an unknown letter is
// dropped, and "bB" gives "Bounty" before "Progressive-Bounty".
Array<wxString> JsonHandHistory::getAllOtsFlagsFromTDFlags(const wxString& letters)
{
    Array<wxString> words;
    for (const FlagEntry& entry : kFlagMap)
        if (letters.Find(entry.letter) != wxNOT_FOUND)
            words.add(entry.word);
    return words;
}

// The reverse walk: {"Satellite", "Bounty"} gives "Bs". Words must match in case; unknown ones are
// dropped.
wxString JsonHandHistory::getAllTDFlagsFromOtsFlags(const Array<wxString>& words)
{
    wxString letters;
    for (const FlagEntry& entry : kFlagMap)
        for (int i = 0; i < words.getCount(); ++i)
            if (words[i] == entry.word)
            {
                letters += entry.letter;
                // Stops at the first match so that a word listed twice adds its letter once.
                break;
            }
    return letters;
}

// ---- Reading ------------------------------------------------------------------------------

wxString JsonHandHistory::readText(const wxJSONValue& node, const char* key) const
{
    const wxJSONValue& value = node.ItemAt(wxString(key));
    // Tells an absent key from an empty value: the first gives the m_missing text, the second
    // stays empty. Callers that want an empty field for an absent key must test HasMember first.
    return value.IsValid() ? value.AsString() : m_missing.AsString();
}

wxDateTime JsonHandHistory::readDate(const wxJSONValue& node, const char* key)
{
    // The calendar date and clock time as written; a zone letter or fractions after the
    // seconds are ignored.
    const wxString text = node.ItemAt(wxString(key)).AsString();
    wxDateTime when;
    wxString::const_iterator end;
    // ParseFormat may stop before the end of the text, and the stopping place is not checked:
    // "2024-05-01T20:15:30Z" is read up to the seconds. An empty or unreadable text gives an
    // invalid wxDateTime, which users must test for.
    if (text.empty() || !when.ParseFormat(text, "%Y-%m-%dT%H:%M:%S", &end))
        return wxDateTime();
    return when;
}

bool JsonHandHistory::isAbove100() const
{
    // Depends on spec_version, so parseJsonRootNodes has to read that field before asking. Version
    // 1.0.0 itself does not count as above.
    return StandardizedVersion(spec_version) > "1.0.0";
}

// Parses the text, picks the node to read and its kind, then fills the model. Strict reads can
// throw out of here, leaving the model partly filled.
bool JsonHandHistory::parseJsonHandHistory(const wxString& text)
{
    m_payoutSeen = false;
    m_root = wxJSONValue::invalid();

    wxJSONReader reader(kReaderFlags, kReaderMaxErrors);
    // Parse returns the number of errors. On refusal m_kind and the fields are left as they were.
    if (reader.Parse(text, &m_root) > 0)
    {
        m_errors.add("Error in reader while parsing file");
        return false;
    }

    // A wrapper key decides the kind; "ohh" is tried first and wins if both are present.
    if (m_root.HasMember("ohh"))
    {
        m_kind = "ohh";
        m_node = m_root.ItemAt(wxString("ohh"));
    }
    else if (m_root.HasMember("ots"))
    {
        m_kind = "ots";
        m_node = m_root.ItemAt(wxString("ots"));
    }
    else
    {
        // A document without a wrapper is its own node. The list of finishes then tells a summary
        // from a hand.
        m_node = m_root;
        m_kind = m_root.HasMember("tournament_finishes_and_winnings") ? "ots" : "ohh";
    }

    parseJsonRootNodes();
    // False also covers problems after which reading went on, such as one skipped round, so the
    // model may still be largely filled.
    return m_errors.isEmpty();
}

// Reads the fields common to both kinds, then either the summary's or the hand's. The order of the
// reads is fixed by what the later ones look up.
void JsonHandHistory::parseJsonRootNodes()
{
    const wxJSONValue& node = m_node;
    spec_version = readText(node, "spec_version");
    network_name = readText(node, "network_name");
    site_name = readText(node, "site_name");
    internal_version = readText(node, "internal_version");
    currency = readText(node, "currency");

    // Both play-money words end as the program's play-money code.
    if (currency == "PPC")
        currency = "XPM";
    // Must follow the test for "PPC", which is first turned into "XPM" and is then caught here.
    if (currency == "XPM")
        currency = "PLY";

    start_date_utc = readDate(node, "start_date_utc");

    // The branch goes by this key in the node, not by m_kind.
    if (node.HasMember("tournament_finishes_and_winnings"))
    {
        tournament_number = readText(node, "tournament_number");
        end_date_utc = readDate(node, "end_date_utc");
        getDouble(node["prize_pool"], prize_pool);

        // Version 1.0.0 summaries carry no buy-in, bounties, flags or speed.
        if (isAbove100())
        {
            TournamentInfo& ti = tournament_info;
            ti.buyin_amount = 1.11;
            getDouble(node["buyin_amount"], ti.buyin_amount);
            getDouble(node["fee_amount"], ti.fee_amount);
            if (node.HasMember("bounty_fee_amount"))
                getDouble(node["bounty_fee_amount"], ti.bounty_fee_amount);
            if (node.HasMember("bounty_value_amount"))
                getDouble(node["bounty_value_amount"], ti.bounty_value_amount);
            if (node.HasMember("initial_stack") && !getInt(node["initial_stack"], ti.initial_stack))
                ti.initial_stack = 0;
            if (node.HasMember("type"))
                ti.type = readText(node, "type");
            if (node.HasMember("flags"))
                ti.flags = jsonArrayToStringArray(node["flags"]);
            if (node.HasMember("speed"))
                parseSpeed(node["speed"], ti.speed);
        }
        if (node.HasMember("tournament_name"))
            tournament_info.name = readText(node, "tournament_name");
        // Takes the already converted currency, so "PPC" in the document appears here as "PLY".
        // This and the name are read for version 1.0.0 as well.
        if (node.HasMember("currency"))
            tournament_info.currency = currency;

        getInt(node["player_count"], player_count);
        parseTournamentPlacings(node["tournament_finishes_and_winnings"]);
        // The hand fields below keep their initial values in a summary.
        return;
    }

    if (node.HasMember("tournament_info"))
        parseTournamentInfo(node["tournament_info"]);

    game_number = readText(node, "game_number");
    table_name = readText(node, "table_name");
    // Has to be known before the rounds are read: parseRoundActions checks the number of shown
    // cards against it.
    game_type = readText(node, "game_type");

    // Written as hexadecimal text; a JSON number is read through its decimal digits.
    table_handle = wxGetAsUInt(readText(node, "table_handle"), 16, 0);

    getBetLimit(node["bet_limit"]);

    table_size = 0;
    if (node.HasMember("table_size"))
    {
        // Read into a local first, so a size outside 2 to 10 does not reach the field; 1 or 11
        // leaves table_size at 0.
        int32_t size = 0;
        if (getInt(node["table_size"], size) && size >= 2 && size <= 10)
            table_size = size;
    }

    getInt(node["dealer_seat"], dealer_seat);
    getDouble(node["small_blind_amount"], small_blind_amount);
    getDouble(node["big_blind_amount"], big_blind_amount);
    getDouble(node["ante_amount"], ante_amount);

    // An absent or null id leaves -1, meaning no hero; 0 cannot serve for that because it may be a
    // player's id. Other values are read strictly.
    if (node.HasMember("hero_player_id") && !node["hero_player_id"].IsNull())
        hero_player_id = node["hero_player_id"].AsInt();

    flags = jsonArrayToStringArray(node["flags"]);

    // The pots after the rounds: a pot's cash-outs may come from the last round.
    parsePlayers(node["players"]);
    parseHandRoundActions(node["rounds"]);
    parseHandPots(node["pots"]);
}

void JsonHandHistory::parseTournamentInfo(const wxJSONValue& node)
{
    TournamentInfo& ti = tournament_info;
    // An exception in here costs the rest of this block, not the hand: fields read so far stay,
    // the problem is recorded and the caller goes on with the game data.
    try
    {
        ti.tournament_number = readText(node, "tournament_number");
        ti.name = readText(node, "name");
        ti.start_date_utc = readDate(node, "start_date_utc");
        ti.currency = readText(node, "currency");
        getDouble(node["buyin_amount"], ti.buyin_amount);
        getDouble(node["fee_amount"], ti.fee_amount);
        getDouble(node["bounty_fee_amount"], ti.bounty_fee_amount);
        if (!getInt(node["initial_stack"], ti.initial_stack))
            ti.initial_stack = 0;
        ti.type = readText(node, "type");
        ti.flags = jsonArrayToStringArray(node["flags"]);
        parseSpeed(node["speed"], ti.speed);
    }
    catch (const std::exception&)
    {
        m_errors.add("Error parsing tournament_info");
    }
}

void JsonHandHistory::parseSpeed(const wxJSONValue& node, TournamentSpeed& speed)
{
    // A speed without a "type" becomes speed_other, not speed_normal; the latter is the default
    // just where no speed is read.
    speed.type = stringToSpeedType(readText(node, "type"));
    getDouble(node["round_time"], speed.round_time);
}

void JsonHandHistory::getBetLimit(const wxJSONValue& node)
{
    // Starts from a fresh value, so an absent or unreadable cap ends as 0.
    bet_limit = BetLimit();
    getDouble(node["bet_cap"], bet_limit.bet_cap);
    bet_limit.bet_type = readText(node, "bet_type");
}

void JsonHandHistory::parsePlayers(const wxJSONValue& node)
{
    if (!node.IsArray())
        return;
    for (int i = 0; i < node.Size(); ++i)
        players.add(parsePlayer(node[static_cast<unsigned int>(i)]));
}

JsonHandHistory::HandPlayer JsonHandHistory::parsePlayer(const wxJSONValue& node)
{
    HandPlayer player;
    getInt(node["id"], player.id);
    getInt(node["seat"], player.seat);
    player.name = readText(node, "name");
    // The test keeps display empty when the key is absent; without it the field would hold "Node
    // not found", as name does.
    if (node.HasMember("display"))
        player.display = readText(node, "display");
    getDouble(node["starting_stack"], player.starting_stack);
    if (node.HasMember("player_bounty"))
        getDouble(node["player_bounty"], player.player_bounty);
    return player;
}

void JsonHandHistory::parseHandRoundActions(const wxJSONValue& node)
{
    if (!node.IsArray())
        return;
    for (int i = 0; i < node.Size(); ++i)
    {
        const wxJSONValue& element = node[static_cast<unsigned int>(i)];
        const wxJSONValue& id = element["id"];
        // Stricter than getInt: a round id given as text, such as "1", is refused.
        if (!id.IsInt64() && !id.IsUInt64())
        {
            m_errors.add("Error, round 'id' is not a number or round is null");
            // The whole round is left out, and its actions are not parsed, so they set neither
            // m_cardsDealt nor m_payoutSeen.
            continue;
        }
        HandRound round;
        round.id = static_cast<int32_t>(static_cast<uint32_t>(id.IsInt64() ? static_cast<uint64_t>(id.AsInt64()) : id.AsUInt64()));
        round.street = readText(element, "street");
        round.cards = jsonArrayToStringArray(element["cards"]);
        round.actions = parseRoundActions(element["actions"]);
        rounds.add(round);
    }
}

// Converts one round's actions in document order, and also sets the model-wide marks for dealt
// cards and payouts.
Array<JsonHandHistory::HandRoundAction> JsonHandHistory::parseRoundActions(const wxJSONValue& node)
{
    Array<HandRoundAction> actions;
    if (!node.IsArray())
        return actions;
    for (int i = 0; i < node.Size(); ++i)
    {
        const wxJSONValue& element = node[static_cast<unsigned int>(i)];
        HandRoundAction action;
        // Strict on purpose of the model's contract: an action must name its player, so a wrong
        // type throws instead of falling back to 0.
        action.player_id = element["player_id"].AsInt();

        action.action = stringToRoundAction(readText(element, "action"));
        if (action.action == action_dealt_cards)
            m_cardsDealt = true;
        // Read later by parsePlayerLossWin, which is why rounds come before pots.
        if (action.action == action_payout)
            m_payoutSeen = true;

        getDouble(element["amount"], action.amount);
        // Comes after the amount is read, so a check or fold ends with 0 whatever the document
        // says.
        if (action.action == action_check || action.action == action_fold)
            action.amount = 0;

        if (element.HasMember("is_allin"))
            action.is_allin = strictBool(element["is_allin"]);

        if (element.HasMember("cards"))
        {
            action.cards = jsonArrayToStringArray(element["cards"]);
            if (action.action == action_shows_cards)
            {
                // With game type "Holdem" two shown cards pass and a third is an error; with a
                // name containing "Omaha" four pass and a fifth is an error. Other games are not
                // checked. The action is kept either way, but the recorded error makes the parse
                // return false.
                const int count = action.cards.getCount();
                if ((game_type == "Holdem" && count >= 3) || (game_type.Contains("Omaha") && count >= 5))
                    m_errors.add(wxString::Format("Invalid number of hole cards for %s: %d", game_type, count));
            }
        }
        actions.add(action);
    }
    return actions;
}

void JsonHandHistory::parseHandPots(const wxJSONValue& node)
{
    if (!node.IsArray())
        return;
    for (int i = 0; i < node.Size(); ++i)
    {
        const wxJSONValue& element = node[static_cast<unsigned int>(i)];
        HandPot pot;
        pot.number = element["number"].AsInt();
        getDouble(element["amount"], pot.amount);
        getDouble(element["rake"], pot.rake);
        // A null jackpot is treated like an absent one and leaves 0.
        if (element.HasMember("jackpot") && !element["jackpot"].IsNull())
            getDouble(element["jackpot"], pot.jackpot);
        // Needs the rounds and m_payoutSeen to be complete, as a cash-out may have to be looked up
        // there.
        pot.player_wins = parsePlayerLossWin(element["player_wins"]);
        pots.add(pot);
    }
}

// Reads one pot's shares, taking the cash-out from the share itself where it is written there.
Array<JsonHandHistory::PlayerLossWin> JsonHandHistory::parsePlayerLossWin(const wxJSONValue& node)
{
    Array<PlayerLossWin> wins;
    if (!node.IsArray())
        return wins;
    for (int i = 0; i < node.Size(); ++i)
    {
        const wxJSONValue& element = node[static_cast<unsigned int>(i)];
        PlayerLossWin win;
        getInt(element["player_id"], win.player_id);
        getDouble(element["win_amount"], win.win_amount);
        getDouble(element["cashout_amount"], win.cashout_amount);
        getDouble(element["cashout_fee"], win.cashout_fee);

        // A cash-out written only as payout actions of the last round.
        if (m_payoutSeen && std::fabs(win.cashout_amount) < 0.001 && std::fabs(win.cashout_fee) < 0.001 &&
            !rounds.isEmpty())
        {
            // Reached when both cash-out fields are below 0.001 in size, which counts as zero; a
            // written cashout_amount of 12.5 is therefore kept. The test that rounds is not empty
            // keeps the index from becoming -1.
            const Array<HandRoundAction>& last = rounds[rounds.getCount() - 1].actions;
            for (int a = 0; a < last.getCount(); ++a)
                if (last[a].player_id == win.player_id &&
                    (last[a].action == action_payout || last[a].action == action_payout_fee))
                    win.cashout_amount = last[a].amount;
        }
        wins.add(win);
    }
    return wins;
}

void JsonHandHistory::parseTournamentPlacings(const wxJSONValue& node)
{
    if (!node.IsArray())
        return;
    for (int i = 0; i < node.Size(); ++i)
    {
        const wxJSONValue& element = node[static_cast<unsigned int>(i)];
        TournamentPlacing placing;
        placing.player_name = readText(element, "player_name");
        // Strict when present: a text such as "true" throws. When absent the player counts as
        // finished.
        if (element.HasMember("still_playing"))
            placing.still_playing = strictBool(element["still_playing"]);
        // An absent or unreadable position stays 0, which is no real place.
        if (element.HasMember("finish_position"))
            getInt(element["finish_position"], placing.finish_position);
        if (element.HasMember("prize"))
            getDouble(element["prize"], placing.prize);
        if (element.HasMember("ticket_value"))
            getDouble(element["ticket_value"], placing.ticket_value);
        tournament_finishes_and_winnings.add(placing);
    }
}
