#pragma once

#include <cstdint>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Json.h"

// One Open Hand History document read into a plain model.
//
// A document holds one hand (kind "ohh") or one tournament summary (kind "ots"). The text
// constructor reads it completely; afterwards the model is only read (the Standardized
// parser walks it to emit the parse events, the Standardized feeder asks it for the
// network name). Field names follow the document's keys so that the two read alike.
//
// Reading is lenient: an absent or unreadable value leaves its field at the initial
// value, and a text read of an absent key gives "Node not found". A few problems are
// recorded in m_errors and reading goes on. The reads that identify players and pots
// (an action's "player_id", a pot's "number", "hero_player_id") and the flags
// "is_allin" and "still_playing" are strict: a value of the wrong type throws Exception
// out of the constructor, and the model must then not be used.
//
// The class also carries the conversions between the format's words and the program's
// codes (tournament flags, speeds), which the export of summaries uses as well. They keep
// no state beyond constant tables and are safe on any thread.
class JsonHandHistory
{
public:
    // A plain decimal number: digits with at most one point and at least one digit, with an
    // optional leading sign when allowSign; no exponent, no blanks.
    static bool isDecimalNumber(const wxString& text, bool allowSign = true);

    enum SpeedType
    {
        speed_normal = 0,
        speed_semi_turbo = 1,
        speed_turbo = 2,
        speed_super_turbo = 3,
        speed_hyper_turbo = 4,
        speed_ultra_turbo = 5,
        speed_other = 6
    };

    enum RoundAction
    {
        action_dealt_cards = 0,
        action_board_cards = 1,
        action_post_sb = 2,
        action_post_bb = 3,
        action_post_ante = 4,
        action_post_dead = 5,
        action_post_extra_blind = 6,
        action_straddle = 7,
        action_bet = 8,
        action_raise = 9,
        action_call = 10,
        action_check = 11,
        action_fold = 12,
        action_shows_cards = 13,
        action_mucks_cards = 14,
        action_added_chips = 15,
        action_payout = 16,
        action_payout_fee = 17,
        action_other = 18
    };

    struct TournamentSpeed
    {
        SpeedType type = speed_normal;
        // The level length as written.
        double round_time = 0;
    };

    struct TournamentInfo
    {
        wxString tournament_number;
        wxString name;
        wxDateTime start_date_utc;
        wxString currency;
        double buyin_amount = 0;
        double fee_amount = 0;
        double bounty_fee_amount = 0;
        double bounty_value_amount = 0;
        int32_t initial_stack = 0;
        wxString type;
        Array<wxString> flags;
        TournamentSpeed speed;
    };

    struct BetLimit
    {
        wxString bet_type;
        double bet_cap = 0;
    };

    struct HandPlayer
    {
        int32_t id = 0;
        int32_t seat = 0;
        wxString name;
        wxString display;
        double starting_stack = 0;
        double player_bounty = 0;
    };

    struct HandRoundAction
    {
        int32_t player_id = 0;
        RoundAction action = action_dealt_cards;
        double amount = 0;
        bool is_allin = false;
        Array<wxString> cards;
    };

    struct HandRound
    {
        int32_t id = 0;
        wxString street;
        Array<wxString> cards;
        Array<HandRoundAction> actions;
    };

    struct PlayerLossWin
    {
        int32_t player_id = 0;
        double win_amount = 0;
        double cashout_amount = 0;
        double cashout_fee = 0;
    };

    struct HandPot
    {
        int32_t number = 0;
        double amount = 0;
        double rake = 0;
        double jackpot = 0;
        Array<PlayerLossWin> player_wins;
    };

    struct TournamentPlacing
    {
        wxString player_name;
        int32_t finish_position = 0;
        double prize = 0;
        double ticket_value = 0;
        bool still_playing = false;
    };

    // An empty model (m_missing is the null value); for a member assigned later.
    JsonHandHistory();
    // Reads the document; callers test m_errors. May throw Exception (strict reads).
    explicit JsonHandHistory(const wxString& text);
    JsonHandHistory(const JsonHandHistory&) = default;
    JsonHandHistory& operator=(const JsonHandHistory&) = default;

    // Reads a document into this model; true when no error was recorded.
    bool parseJsonHandHistory(const wxString& text);

    // Lenient number reads; the out value is written only on success. getInt: any
    // integer (its low 32 bits), a real truncated toward zero, a text that is a whole
    // base-10 integer. getDouble: any number, a text that is a plain decimal number with
    // a point (whatever the locale).
    static bool getInt(const wxJSONValue& value, int32_t& out);
    static bool getDouble(const wxJSONValue& value, double& out);

    // Word to code, compared in lower case; unknown words give speed_other / action_other.
    static SpeedType stringToSpeedType(const wxString& text);
    static RoundAction stringToRoundAction(const wxString& text);
    // The text form of each element of a non-null array; otherwise empty.
    static Array<wxString> jsonArrayToStringArray(const wxJSONValue& value);
    static wxJSONValue stringArrayToJson(const Array<wxString>& texts);
    // The database's one-letter speed code (any case) as {"type": ..., "round_time": ...};
    // an unknown code gives an empty type and 0.
    static wxJSONValue dbTournamentSpeedTypeToStringType(const wxString& code);
    // Tournament-detection flag letters to the format's flag words and back; both follow
    // the order of the flag table (the words' ordinal order), not the input's.
    static Array<wxString> getAllOtsFlagsFromTDFlags(const wxString& letters);
    static wxString getAllTDFlagsFromOtsFlags(const Array<wxString>& words);

    // The model; see the format's keys of the same names.
    wxString m_kind;
    wxString spec_version;
    wxString network_name;
    wxString site_name;
    wxString internal_version;
    TournamentInfo tournament_info;
    wxString game_number;
    wxDateTime start_date_utc;
    wxString table_name;
    wxString game_type;
    BetLimit bet_limit;
    int32_t table_size = 0;
    wxString currency;
    int32_t dealer_seat = 0;
    double big_blind_amount = 0;
    double small_blind_amount = 0;
    double ante_amount = 0;
    int32_t hero_player_id = -1;
    Array<wxString> flags;
    Array<HandPlayer> players;
    Array<HandRound> rounds;
    Array<HandPot> pots;
    uint32_t table_handle = 0;
    // Some round holds a "Dealt Cards" action.
    bool m_cardsDealt = false;
    // Summary only.
    wxString tournament_number;
    wxDateTime end_date_utc;
    double prize_pool = 0;
    int32_t player_count = 0;
    Array<TournamentPlacing> tournament_finishes_and_winnings;
    // Problems met while reading, in the order met.
    Array<wxString> m_errors;
    wxJSONValue m_root;
    wxJSONValue m_node;
    // Some round holds a "Payout" action.
    bool m_payoutSeen = false;
    // What a text read of an absent key yields.
    wxJSONValue m_missing;

    // The text a read of an absent key gives in a model built from text.
    static const char* const kNodeNotFound;

private:
    void parseJsonRootNodes();
    void parseTournamentInfo(const wxJSONValue& node);
    void parseSpeed(const wxJSONValue& node, TournamentSpeed& speed);
    void getBetLimit(const wxJSONValue& node);
    void parsePlayers(const wxJSONValue& node);
    HandPlayer parsePlayer(const wxJSONValue& node);
    void parseHandRoundActions(const wxJSONValue& node);
    Array<HandRoundAction> parseRoundActions(const wxJSONValue& node);
    void parseHandPots(const wxJSONValue& node);
    Array<PlayerLossWin> parsePlayerLossWin(const wxJSONValue& node);
    void parseTournamentPlacings(const wxJSONValue& node);

    // Value reads (see the class comment).
    wxString readText(const wxJSONValue& node, const char* key) const;
    static wxDateTime readDate(const wxJSONValue& node, const char* key);
    bool isAbove100() const;
};
