// The Open Hand History document of a finished hand: fixed hands played through the
// builder's events and written out whole, then the header, players, rounds, pots and
// equities member by member on records set up for one rule each.

#include <gtest/gtest.h>

#include <cmath>

#include "BuilderTestSupport.h"
#include "Core/Json.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Input/SiteInterface.h"

using HD = HandHistoryDatabase;
using HH = HandHistory;
using BuilderTest::BuilderFixture;

namespace
{
// Passed as the last argument of the street signals by pre(), onFlop(), onTurn() and onRiver(), so
// the hands played here leave that argument at its no-change value.
constexpr unsigned long long kKeep = HandFlags::NO_CHANGE;
// The default for document(). The top bit chooses the indented layout and the others switch on
// optional members; a case that wants to see one of them missing clears it with "& ~".
constexpr unsigned int kAll = 0x8000003E;

std::string u8(const wxString& text)
{
    return text.utf8_string();
}

// The one id known here is the site_id that bareHand() sets; any other gives an empty name.
wxString siteName(int id)
{
    return id == 100 ? "PokerStars" : wxString();
}

// The second of two lookups for the same id: siteName() ends up in the member site_name and this
// one in network_name, so the differing texts show that the two are not mixed up.
wxString siteDisplayName(int id)
{
    return id == 100 ? "PokerStars Network" : wxString();
}

// A site with gaps in its seat numbers at nine-seat tables.
class GapSite : public SiteInterface
{
public:
    // The same id as in the records, so x-site_id is 100 whenever this site is passed along with
    // the option for it.
    int getSiteID() override { return 100; }
    wxString getSiteAbbr() override { return "PS"; }
    wxString getSiteName() override { return "PokerStars"; }
    SmartPointer<HandHistory> getHandHistory() override { return SmartPointer<HandHistory>(); }
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override { return SmartPointer<HandHistoryFeeder>(); }
    bool autoStartSuggestion() override { return false; }
    wxWindow* getConfiguration(wxWindow*) override { return nullptr; }
    // Answers with whatever the case put into mapping and notes the question. That lets a case
    // check how often the export asked and for what table size, apart from what it wrote.
    Array<int> getStandardSeatMapping(const HD::hand_info&, int seats) override
    {
        ++calls;
        askedSeats = seats;
        return mapping;
    }
    // The seat numbers in table order; the place of a seat in this list, counted from 1, becomes
    // its x-seq_seat. Left empty, it means that the site has no mapping.
    Array<int> mapping;
    int calls = 0;
    // Starts at -1, which no table size can be, so a case can tell "not asked" from any real
    // question.
    int askedSeats = -1;
};

// The order of the values is kept, which matters for a seat mapping, where the place of a number
// counts as much as the number.
Array<int> ints(std::initializer_list<int> values)
{
    Array<int> list;
    for (int v : values)
        list.add(v);
    return list;
}

Array<wxString> cardList(std::initializer_list<const char*> cards)
{
    Array<wxString> list;
    for (const char* c : cards)
        list.add(c);
    return list;
}

// Reads in strict mode, so a document that is merely close to JSON fails here. Parse() returns the
// number of errors. The check is an EXPECT, since gtest allows ASSERT just in functions that
// return nothing.
wxJSONValue parse(const wxString& text)
{
    wxJSONValue value;
    wxJSONReader reader(wxJSONREADER_STRICT);
    EXPECT_EQ(0, reader.Parse(text, &value)) << u8(text);
    return value;
}

// Offers two ways to get a hand: cashHand() and tourneyHand() play one through the parser's
// signals, while bareHand() fills the record directly so that a case can set one field against a
// known background. document() then exports and parses the result.
class OhhExportTest : public BuilderFixture
{
protected:
    // The base fixture is complete before m_services is built, so makeServices() starts from the
    // services in force at that point.
    OhhExportTest()
        : m_services(makeServices())
    {
    }

    // Static, because it runs while the members of the fixture are still being initialised. It
    // copies the current services and replaces the two name lookups, leaving the rest as they are.
    static HD::Services makeServices()
    {
        HD::Services services = HD::services();
        services.siteName = siteName;
        services.siteDisplayName = siteDisplayName;
        return services;
    }

    // The document of the builder's hand, read back.
    wxJSONValue document(unsigned int options = kAll, SiteInterface* site = nullptr)
    {
        // The export is called afresh each time, so a case can change the record and ask again.
        // What is returned is the object inside "ohh", without the outer wrapper.
        const wxJSONValue doc = parse(builder.getHistoryStandardized(site, options));
        EXPECT_TRUE(doc["ohh"].IsObject());
        return doc["ohh"];
    }

    // A bare record: three players at a six-seat cash table.
    void bareHand(int players = 3)
    {
        // Players are appended to whatever the record holds. A case that needs a second bare hand
        // must assign a new hand_info first, or it ends up with both sets of players.
        HD::hand_info& h = builder.hand;
        h.site_id = 100;
        h.hand_number = "77";
        h.game = "Holdem";
        h.limit = "$0.50/$1 NL";
        h.currency = "USD";
        h.max_seats = 6;
        // The same amounts as the stakes in the limit, so cases that must tell the two sources
        // apart set other blinds.
        h.big_blind = 1;
        h.small_blind = 0.5;
        // Twelve names, so players must not be more than 12.
        const char* names[] = {"Ann", "Bob", "Cy", "Dee", "Eve", "Fay", "Gus", "Hal", "Ivy", "Jo", "Kim", "Lu"};
        for (int i = 0; i < players; ++i)
        {
            HD::player_info p;
            p.name = names[i];
            // Seats start at 1 and ids at 0: Ann is id 0 in seat 1, which keeps a mix-up of the
            // two visible.
            p.seat = i + 1;
            p.stack = 100;
            h.players.add(p);
        }
    }

    // Builds an entry for the lists of the hand, such as actions_preflop, which hold posts, dealt
    // cards and shows under a written name. Betting goes into the players' own lists instead; see
    // bet().
    static HD::round_action named(const wxString& player, const wxString& action, double amount = 0,
                                  Array<wxString> cards = Array<wxString>())
    {
        HD::round_action entry;
        entry.player = player;
        entry.action = action;
        entry.amount = amount;
        entry.cards = cards;
        return entry;
    }
    // Builds an entry for a player's list of one street. Of the action numbers used here, 1 is
    // written as "Fold", 3 as "Call", 4 as "Bet", 5 as "Raise" and 6 as "Allin", while 0 and 7
    // produce no action. The amount in the document is the sum of added and call.
    static HD::round_info bet(int action, double added = 0, double call = 0)
    {
        HD::round_info info;
        info.action = action;
        info.amount_added = added;
        info.call_amount = call;
        return info;
    }

    // The actions of the round with that id, as "player:action" texts.
    static std::vector<std::string> actionsOf(const wxJSONValue& ohh, int roundId)
    {
        // Rounds are searched by id and not by position, since streets without cards or actions
        // are missing and further boards stand before the showdown.
        std::vector<std::string> list;
        for (int r = 0; r < ohh["rounds"].Size(); ++r)
        {
            const wxJSONValue& round = ohh["rounds"][r];
            if (round["id"].AsInt() != roundId)
                continue;
            for (int a = 0; a < round["actions"].Size(); ++a)
            {
                const wxJSONValue& action = round["actions"][a];
                // A dash stands for an action without a player, such as the starting pot; an
                // unknown player is different and shows as -1.
                const wxString who = action.HasMember("player_id") ? action["player_id"].AsString() : "-";
                list.push_back(u8(who + ":" + action["action"].AsString()));
            }
        }
        return list;
    }

    void pre(const wxString& who, HH::e_action action, double amount = 0, bool allin = false)
    {
        // Ann's raise of 3 and Bob's raise to 90 in tourneyHand() are totals for the street,
        // whereas a call is given as the chips added.
        parser.signalPreflopAction.emit(who, action, amount, allin, kKeep);
    }
    void onFlop(const wxString& who, HH::e_action action, double amount = 0, bool allin = false)
    {
        parser.signalFlopAction.emit(who, action, amount, allin, kKeep);
    }
    void onTurn(const wxString& who, HH::e_action action, double amount = 0, bool allin = false)
    {
        parser.signalTurnAction.emit(who, action, amount, allin, kKeep);
    }
    void onRiver(const wxString& who, HH::e_action action, double amount = 0, bool allin = false)
    {
        parser.signalRiverAction.emit(who, action, amount, allin, kKeep);
    }

    // A three-handed cash hand to the showdown: Ann (hero, button) raises, Bob folds
    // from the small blind, Cy calls from the big blind, bets get called on the flop,
    // both check the turn and river; Cy's queens beat Ann's ace-king.
    void cashHand()
    {
        // The pot can be followed by hand: 0.50 from Bob, 3 each from Ann and Cy and 4 each on the
        // flop make 14.50, of which 0.50 is rake and 14 go to Cy.
        beginHand("230000000001");
        cashInfo("$0.50/$1 NL", 6, "Alcor IV");
        seat(1, "Ann", 100);
        seat(3, "Bob", 80.5);
        seat(5, "Cy", 45);
        parser.signalSeatButton.emit(1);
        actionBegin();
        parser.signalBlindPostSmall.emit("Bob", 0.5, 0.5);
        parser.signalBlindPostBig.emit("Cy", 1, 1);
        parser.signalDownCards.emit("Ann", cardList({"Ah", "Kd"}), true);
        pre("Ann", HH::e_raise, 3);
        pre("Bob", HH::e_fold);
        // Cy has 1 in as the big blind, so 2 more match the raise to 3.
        pre("Cy", HH::e_call, 2);
        parser.signalFlop.emit("2c", "7d", "Ts", 0);
        onFlop("Cy", HH::e_check);
        onFlop("Ann", HH::e_bet, 4);
        onFlop("Cy", HH::e_call, 4);
        parser.signalTurn.emit("9h", 0);
        onTurn("Cy", HH::e_check);
        onTurn("Ann", HH::e_check);
        parser.signalRiver.emit("Jc", 0);
        onRiver("Cy", HH::e_check);
        onRiver("Ann", HH::e_check);
        parser.signalActionEnd.emit();
        // Cy shows first, and the showdown round of the document keeps that order, with player 2
        // before player 0.
        parser.signalShowdown.emit("Cy", cardList({"Qs", "Qd"}), false);
        parser.signalShowdown.emit("Ann", cardList({"Ah", "Kd"}), false);
        parser.signalWinner.emit("Cy", 14, false, true, 0);
        parser.signalHandEnd.emit(14.5, 0.5, false, 0);
    }

    // A tournament hand: antes, Bob raises from the small blind and Ann folds her big
    // blind; the summary, one rebuy and one bounty as the summary parse left them.
    void tourneyHand()
    {
        beginHand("230000000002");
        tourneyInfo("15/30 NL", "3500000001", 9);
        seat(1, "Ann", 1500);
        seat(4, "Bob", 1480);
        seat(6, "Cy", 1520);
        parser.signalSeatButton.emit(1);
        actionBegin();
        // The antes come before the blinds, and the document numbers its actions in the same
        // order: antes 1 to 3, then the blinds as 4 and 5.
        for (const char* name : {"Ann", "Bob", "Cy"})
            parser.signalAntePost.emit(name, 5);
        parser.signalBlindPostSmall.emit("Bob", 15, 15);
        parser.signalBlindPostBig.emit("Cy", 30, 30);
        parser.signalDownCards.emit("Ann", cardList({"7c", "7d"}), true);
        pre("Ann", HH::e_fold);
        // A raise to 90 with 15 already posted, so the document shows 75.00 as the amount of this
        // action.
        pre("Bob", HH::e_raise, 90);
        pre("Cy", HH::e_fold);
        // Once the 60 come back, Bob has 30 in, as much as Cy's big blind. With three antes of 5
        // that makes the 75 that Bob wins below.
        parser.signalUncalledBet.emit("Bob", 60, true);
        parser.signalActionEnd.emit();
        parser.signalWinner.emit("Bob", 75, false, true, 0);
        parser.signalHandEnd.emit(75, 0, false, 0);
        // From here on the record is filled directly, because the hand's events carry none of
        // these tournament figures.
        HD::tourney_summary_info& s = builder.summary;
        s.table_type_desc = "STT (9 max)";
        s.start_time = wxDateTime(5, wxDateTime::Mar, 2024, 18, 0, 0);
        s.currency = "USD";
        s.buyin = 10;
        s.fee = 1;
        s.player_count = 9;
        HD::rebuy_entry rebuy;
        rebuy.player = "Cy";
        // Kind 1 is written as "ADDON"; RebuysAndBounties goes through the other kinds.
        rebuy.kind = 1;
        rebuy.amount = 10;
        rebuy.chips = 1500;
        builder.hand.rebuys.add(rebuy);
        HD::bounty_entry bounty;
        // The player is the one who wins the bounty and the text names the player knocked out;
        // both are turned into ids in the document.
        bounty.player = "Bob";
        bounty.text = "Ann";
        bounty.amount = 2.5;
        builder.hand.bounties.add(bounty);
    }

private:
    // A member, so the two lookups stay in force for the whole case, including every later call of
    // document().
    BuilderTest::ServicesGuard m_services;
};
} // namespace


namespace
{
// The cash hand written for a site whose six-seat tables use the seats 1, 3, 4, 5, 6 and 8,
// with every option.
const char* const kCashStyled = R"ohh({
    "ohh": {
        "ante_amount": 0.00,
        "bet_limit": {
            "bet_cap": 0.00,
            "bet_type": "NL"
        },
        "big_blind_amount": 1.00,
        "currency": "USD",
        "dealer_seat": 1,
        "game_number": "230000000001",
        "game_type": "Holdem",
        "hero_player_id": 0,
        "internal_version": "1.2.2",
        "network_name": "PokerStars Network",
        "players": [
            {
                "id": 0,
                "name": "Ann",
                "player_bounty": 0,
                "seat": 1,
                "starting_stack": 100.00,
                "x-seq_seat": 1
            },
            {
                "id": 1,
                "name": "Bob",
                "player_bounty": 0,
                "seat": 3,
                "starting_stack": 80.50,
                "x-seq_seat": 2
            },
            {
                "id": 2,
                "name": "Cy",
                "player_bounty": 0,
                "seat": 5,
                "starting_stack": 45.00,
                "x-seq_seat": 4
            }
        ],
        "pots": [
            {
                "amount": 14.50,
                "number": 0,
                "player_wins": [
                    {
                        "cashout_amount": 0.00,
                        "cashout_fee": 0.00,
                        "player_id": 2,
                        "win_amount": 14.00
                    }
                ],
                "rake": 0.50,
                "x-pot_equity": [
                    {
                        "flop": 0.25,
                        "player_id": 0,
                        "preflop": 0.43,
                        "river": 0.00,
                        "turn": 0.14
                    },
                    {
                        "flop": 0.75,
                        "player_id": 2,
                        "preflop": 0.57,
                        "river": 1.00,
                        "turn": 0.86
                    }
                ]
            }
        ],
        "rounds": [
            {
                "actions": [
                    {
                        "action": "Post SB",
                        "action_number": 1,
                        "amount": 0.50,
                        "is_allin": false,
                        "player_id": 1
                    },
                    {
                        "action": "Post BB",
                        "action_number": 2,
                        "amount": 1.00,
                        "is_allin": false,
                        "player_id": 2
                    },
                    {
                        "action": "Dealt Cards",
                        "action_number": 3,
                        "amount": 0.00,
                        "cards": [
                            "Ah",
                            "Kd"
                        ],
                        "is_allin": false,
                        "player_id": 0
                    },
                    {
                        "action": "Raise",
                        "action_number": 4,
                        "amount": 3.00,
                        "is_allin": false,
                        "player_id": 0,
                        "x-pot_odds": 1.50
                    },
                    {
                        "action": "Fold",
                        "action_number": 5,
                        "amount": 0.00,
                        "is_allin": false,
                        "player_id": 1,
                        "x-pot_odds": 1.80
                    },
                    {
                        "action": "Call",
                        "action_number": 6,
                        "amount": 2.00,
                        "is_allin": false,
                        "player_id": 2,
                        "x-pot_odds": 2.25
                    }
                ],
                "cards": [],
                "id": 0,
                "street": "Preflop"
            },
            {
                "actions": [
                    {
                        "action": "Check",
                        "action_number": 1,
                        "amount": 0.00,
                        "is_allin": false,
                        "player_id": 2
                    },
                    {
                        "action": "Bet",
                        "action_number": 2,
                        "amount": 4.00,
                        "is_allin": false,
                        "player_id": 0
                    },
                    {
                        "action": "Call",
                        "action_number": 3,
                        "amount": 4.00,
                        "is_allin": false,
                        "player_id": 2,
                        "x-pot_odds": 2.62
                    }
                ],
                "cards": [
                    "2c",
                    "7d",
                    "Ts"
                ],
                "id": 1,
                "street": "Flop"
            },
            {
                "actions": [
                    {
                        "action": "Check",
                        "action_number": 1,
                        "amount": 0.00,
                        "is_allin": false,
                        "player_id": 2
                    },
                    {
                        "action": "Check",
                        "action_number": 2,
                        "amount": 0.00,
                        "is_allin": false,
                        "player_id": 0
                    }
                ],
                "cards": [
                    "9h"
                ],
                "id": 2,
                "street": "Turn"
            },
            {
                "actions": [
                    {
                        "action": "Check",
                        "action_number": 1,
                        "amount": 0.00,
                        "is_allin": false,
                        "player_id": 2
                    },
                    {
                        "action": "Check",
                        "action_number": 2,
                        "amount": 0.00,
                        "is_allin": false,
                        "player_id": 0
                    }
                ],
                "cards": [
                    "Jc"
                ],
                "id": 3,
                "street": "River"
            },
            {
                "actions": [
                    {
                        "action": "Shows Cards",
                        "action_number": 1,
                        "amount": 0.00,
                        "cards": [
                            "Qs",
                            "Qd"
                        ],
                        "is_allin": false,
                        "player_id": 2
                    },
                    {
                        "action": "Shows Cards",
                        "action_number": 2,
                        "amount": 0.00,
                        "cards": [
                            "Ah",
                            "Kd"
                        ],
                        "is_allin": false,
                        "player_id": 0
                    }
                ],
                "id": 4,
                "street": "Showdown"
            }
        ],
        "site_name": "PokerStars",
        "small_blind_amount": 0.50,
        "spec_version": "1.2.2",
        "start_date_utc": "2024-03-05T18:30:00",
        "table_name": "Alcor IV",
        "table_size": 6,
        "x-site_id": 100,
        "x-split_pot": false
    }
}
)ohh";

// The tournament hand in the compact form.
const char* const kTourneyCompact =
    R"ohh({"ohh":{"ante_amount":5.00,"bet_limit":{"bet_cap":0.00,"bet_type":"NL"},"big_blind_amount":30.00,"currency":"","dealer_seat":1,"game_number":"230000000002","game_type":"Holdem","hero_player_id":0,"internal_version":"1.2.2","network_name":"PokerStars Network","players":[{"id":0,"name":"Ann","player_bounty":0,"seat":1,"starting_stack":1500.00},{"id":1,"name":"Bob","player_bounty":0,"seat":4,"starting_stack":1480.00},{"id":2,"name":"Cy","player_bounty":0,"seat":6,"starting_stack":1520.00}],"pots":[{"amount":75.00,"number":0,"player_wins":[{"cashout_amount":0.00,"cashout_fee":0.00,"player_id":1,"win_amount":75.00}],"rake":0.00,"x-pot_equity":[{"player_id":0}]}],"rounds":[{"actions":[{"action":"Post Ante","action_number":1,"amount":5.00,"is_allin":false,"player_id":0},{"action":"Post Ante","action_number":2,"amount":5.00,"is_allin":false,"player_id":1},{"action":"Post Ante","action_number":3,"amount":5.00,"is_allin":false,"player_id":2},{"action":"Post SB","action_number":4,"amount":15.00,"is_allin":false,"player_id":1},{"action":"Post BB","action_number":5,"amount":30.00,"is_allin":false,"player_id":2},{"action":"Dealt Cards","action_number":6,"amount":0.00,"cards":["7c","7d"],"is_allin":false,"player_id":0},{"action":"Fold","action_number":7,"amount":0.00,"is_allin":false,"player_id":0,"x-pot_odds":2.00},{"action":"Raise","action_number":8,"amount":75.00,"is_allin":false,"player_id":1,"x-pot_odds":4.00},{"action":"Fold","action_number":9,"amount":0.00,"is_allin":false,"player_id":2,"x-pot_odds":2.25}],"cards":[],"id":0,"street":"Preflop"}],"site_name":"PokerStars","small_blind_amount":15.00,"spec_version":"1.2.2","start_date_utc":"2024-03-05T18:30:00","table_name":"T 1","table_size":9,"tournament_bounties":[{"bounty_won":2.50,"defeated_player_id":0,"player_id":1}],"tournament_info":{"bounty_fee_amount":0.00,"buyin_amount":10.00,"currency":"USD","fee_amount":1.00,"flags":"","initial_stack":1500,"name":"STT (9 max)","speed":{"round_time":10,"type":"Normal"},"start_date_utc":"2024-03-05T18:00:00","tournament_number":"3500000001","type":"STT"},"tournament_rebuys":[{"amount":10.00,"chips":1500,"player_id":2,"rebuy_action":"ADDON"}],"x-split_pot":false}})ohh";

// A hand run twice, all in before the flop: the rounds of both boards and the rake split.
const char* const kRunTwiceCompact =
    R"ohh({"ohh":{"ante_amount":0.00,"bet_limit":{"bet_cap":0.00,"bet_type":"NL"},"big_blind_amount":1.00,"currency":"USD","dealer_seat":1,"flags":["Run_It_Twice"],"game_number":"88","game_type":"Holdem","internal_version":"1.2.2","network_name":"PokerStars Network","players":[{"id":0,"name":"Ann","player_bounty":0,"seat":1,"starting_stack":100.00},{"id":1,"name":"Bob","player_bounty":0,"seat":2,"starting_stack":100.00}],"pots":[{"amount":100.01,"jackpot":0.50,"number":0,"player_wins":[{"player_id":0,"win_amount":99.98}],"rake":0.03,"x-pot_equity":null},{"amount":99.99,"number":1,"player_wins":[{"player_id":1,"win_amount":99.97}],"rake":0.02,"x-pot_equity":null}],"rounds":[{"actions":[{"action":"Post SB","action_number":1,"amount":0.50,"is_allin":false,"player_id":0},{"action":"Post BB","action_number":2,"amount":1.00,"is_allin":false,"player_id":1},{"action":"Allin","action_number":3,"amount":99.50,"is_allin":false,"player_id":0},{"action":"Call","action_number":4,"amount":99.00,"is_allin":true,"player_id":1,"x-pot_odds":1.02}],"cards":[],"id":0,"street":"Preflop"},{"actions":[],"cards":["2c","7d","Ts"],"id":1,"street":"Flop"},{"actions":[],"cards":["9h"],"id":2,"street":"Turn"},{"actions":[],"cards":["Jc"],"id":3,"street":"River"},{"actions":[],"cards":["3c","4d","5s"],"id":6,"street":"Flop"},{"actions":[],"cards":["6h"],"id":7,"street":"Turn"},{"actions":[],"cards":["8c"],"id":8,"street":"River"}],"site_name":"PokerStars","small_blind_amount":0.50,"spec_version":"1.2.2","start_date_utc":"2024-02-01T09:00:00","table_name":"Twice","table_size":6,"x-split_pot":false}})ohh";
} // namespace

// ---- Whole documents ------------------------------------------------------------------------

TEST_F(OhhExportTest, CashHandStyledMapsSeatsAndPutsBetsInOrbitOrder)
{
    // The expected pot odds are the pot over the amount to call. Ann's raise faces 1.50 for 1,
    // Bob's fold 4.50 for 2.50, which is 1.80, and Cy's call 4.50 for 2, which is 2.25. On the
    // flop 10.50 for 4 is 2.625, written as 2.62.
    cashHand();
    ASSERT_FALSE(builder.hasError()) << u8(builder.getError());
    GapSite site;
    // Seats 1, 3 and 5 stand at the first, second and fourth place of this list, hence x-seq_seat
    // 1, 2 and 4 in the expected document.
    site.mapping = ints({1, 3, 4, 5, 6, 8});
    EXPECT_EQ(kCashStyled, u8(builder.getHistoryStandardized(&site, kAll)));
    // One question for the whole document, not one for each player.
    EXPECT_EQ(1, site.calls);
    EXPECT_EQ(6, site.askedSeats) << "max_seats when there is no seat limit";
}

TEST_F(OhhExportTest, TournamentHandCompact)
{
    // The expected pot odds count the antes: Ann folds with 60 in the pot and 30 to call, which is
    // 2.00; Bob needs 15 more, which is 4.00; Cy faces 135 for 60, which is 2.25.
    tourneyHand();
    ASSERT_FALSE(builder.hasError()) << u8(builder.getError());
    // Without a site there is neither x-site_id nor x-seq_seat. Ann is listed among the equities
    // as the hero, although no street has a value for her.
    EXPECT_EQ(kTourneyCompact, u8(builder.getHistoryStandardized(nullptr, kAll & ~HD::OHH_STYLED)));
}

TEST_F(OhhExportTest, RunTwiceCompact)
{
    // Filled by hand and not played, because the case needs two boards, their winners and exact
    // amounts without the rest of a hand.
    bareHand(2);
    HD::hand_info& h = builder.hand;
    h.hand_number = "88";
    h.start_time = wxDateTime(1, wxDateTime::Feb, 2024, 9, 0, 0);
    h.table_name = "Twice";
    h.dealer_seat = 1;
    h.pot = 200;
    // Five cents over two boards are split into 0.03 and 0.02. Added to the winnings, that gives
    // pots of 100.01 and 99.99, which together are the 200 above.
    h.rake = 0.05;
    h.jackpot = 0.5;
    h.board = {"2c", "7d", "Ts", "9h", "Jc"};
    // The streets of the second board are written behind the first river, with the ids 6, 7 and 8.
    h.extra_boards.add({"3c", "4d", "5s", "6h", "8c"});
    h.actions_preflop.add(named("Ann", "Post SB", 0.5));
    h.actions_preflop.add(named("Bob", "Post BB", 1));
    // The name "Allin" comes from the action number and the member is_allin from the entry's own
    // flag. The flag is not set here, so the document says "Allin" with is_allin false.
    h.players[0].rounds_preflop.add(bet(6, 99.5));
    HD::round_info call = bet(3, 0, 99);
    call.is_allin = true;
    call.to_call = 99;
    // The blinds and Ann's 99.50 make 101. With 99 to call, the pot odds are 1.02.
    call.pot_before = 101;
    h.players[1].rounds_preflop.add(call);
    const std::pair<const char*, double> wins[] = {{"Ann", 99.98}, {"Bob", 99.97}};
    for (int b = 0; b < 2; ++b)
    {
        // Each board has its own list of winners, and the position of the list is the number of
        // the pot.
        Array<HD::board_win> winners;
        HD::board_win win;
        win.board = b;
        win.player = wins[b].first;
        win.amount = wins[b].second;
        winners.add(win);
        h.board_winners.add(winners);
    }
    EXPECT_EQ(kRunTwiceCompact, u8(builder.getHistoryStandardized(nullptr, kAll & ~HD::OHH_STYLED)));
}

TEST_F(OhhExportTest, TheExportChangesNothing)
{
    cashHand();
    // The first export has to leave the record as it was; anything it added or changed there would
    // show in the second text.
    const wxString first = builder.getHistoryStandardized(nullptr, kAll);
    EXPECT_EQ(u8(first), u8(builder.getHistoryStandardized(nullptr, kAll)));
    // The compact form is the same document.
    EXPECT_TRUE(parse(first).IsSameAs(parse(builder.getHistoryStandardized(nullptr, kAll & ~HD::OHH_STYLED))));
}

// ---- Header members -------------------------------------------------------------------------

TEST_F(OhhExportTest, CashHandHeader)
{
    bareHand();
    // Written as a string of eight hexadecimal digits, so 0xABC becomes "00000ABC".
    builder.hand.table_handle = 0xABC;
    builder.hand.table_skin = "Skin";
    builder.hand.dealer_seat = 2;
    const wxJSONValue ohh = document();
    EXPECT_EQ("1.2.2", u8(ohh["spec_version"].AsString()));
    EXPECT_EQ("1.2.2", u8(ohh["internal_version"].AsString()));
    EXPECT_EQ("PokerStars", u8(ohh["site_name"].AsString()));
    EXPECT_EQ("PokerStars Network", u8(ohh["network_name"].AsString()));
    EXPECT_EQ("00000ABC", u8(ohh["table_handle"].AsString()));
    EXPECT_EQ("Skin", u8(ohh["table_skin"].AsString()));
    EXPECT_EQ(2, ohh["dealer_seat"].AsInt());
    // The bare hand has no start time, and the member is still written, with a fixed text in place
    // of a date.
    EXPECT_EQ("InvalidDateSpecified", u8(ohh["start_date_utc"].AsString()));
    // None of these has a reason to appear: the hand has no tournament number, hero, seat limit or
    // flag, and no site is passed.
    for (const char* absent : {"tournament_info", "tournament_rebuys", "tournament_bounties", "x-site_id",
                               "hero_player_id", "flags", "x-max_seats_limit", "x-seat_map_size",
                               "x-detected_table_size"})
        EXPECT_FALSE(ohh.HasMember(absent)) << absent;

    // A handle of 0 and an empty skin drop their members altogether and do not write empty values.
    builder.hand.table_handle = 0;
    builder.hand.table_skin.clear();
    builder.hand.start_time = wxDateTime(14, wxDateTime::Jul, 2023, 21, 5, 9);
    const wxJSONValue later = document();
    EXPECT_FALSE(later.HasMember("table_handle"));
    EXPECT_FALSE(later.HasMember("table_skin"));
    EXPECT_EQ("2023-07-14T21:05:09", u8(later["start_date_utc"].AsString())) << "local time, no zone";
}

TEST_F(OhhExportTest, GameTypes)
{
    // The names are compared exactly, with case: "holdem" is "Unknown". Both spellings of the
    // high-low game lead to the same type.
    const std::pair<const char*, const char*> cases[] = {
        {"Holdem", "Holdem"},        {"Holdem 6+", "Holdem 6+"},       {"Omaha", "Omaha"},
        {"Omaha Hi", "Omaha"},       {"Omaha Hi/Lo", "OmahaHiLo"},     {"Omaha HiLo", "OmahaHiLo"},
        {"holdem", "Unknown"},       {"Stud", "Unknown"},              {"", "Unknown"}};
    bareHand();
    for (const auto& [game, type] : cases)
    {
        builder.hand.game = game;
        EXPECT_EQ(type, u8(document()["game_type"].AsString())) << game;
    }
}

TEST_F(OhhExportTest, LimitGivesBetTypeCapBlindsAndFlags)
{
    // small and big are the blinds expected in the document. They come from the limit where it
    // gives them, and otherwise from the record.
    struct Case
    {
        const char* limit;
        const char* betType;
        double cap;
        double small;
        double big;
        const char* flags; // joined by ","; "-" for no member
    };
    const Case cases[] = {
        {"$0.50/$1 NL", "NL", 0, 0.5, 1, "-"},
        {"$2/$4 FL", "FL", 0, 2, 4, "-"},
        {"$1/$2 PL", "PL", 0, 1, 2, "-"},
        {"$1/$2 Ante $0.25 NL", "NL", 0, 1, 2, "-"},
        {"Hold'em", "FL", 0, 0.25, 0.75, "-"}, // no marker: the record's blinds
        {"$1/$2/$3 NL", "NL", 0, 0.25, 0.75, "-"},
        {"$2 NL", "NL", 0, 0.25, 2, "-"},
        {"$1/$2 NL CAP", "NL", 0, 1, 2, "Cap"},
        {"$1/$2 NL cap 20", "NL", 20, 1, 2, "Cap"},
        {"$1/$2 NL Fast AOF", "NL", 0, 1, 2, "Fast,Aof"},
        {"$1/$2NL", "FL", 0, 1, 2, "-"}, // " NL" wants its blank; the blinds do not
    };
    bareHand();
    // Blinds that occur in none of the limits, so it is clear where a value came from. "$2 NL"
    // takes its big blind of 2 from the limit and the small blind of 0.25 from here; three stakes
    // take both from here.
    builder.hand.small_blind = 0.25;
    builder.hand.big_blind = 0.75;
    for (const Case& c : cases)
    {
        builder.hand.limit = c.limit;
        const wxJSONValue ohh = document();
        EXPECT_EQ(c.betType, u8(ohh["bet_limit"]["bet_type"].AsString())) << c.limit;
        // A cap of nothing has to be a number with decimals too. An integer 0 would be written
        // differently, as player_bounty is.
        EXPECT_TRUE(ohh["bet_limit"]["bet_cap"].IsDouble()) << c.limit;
        // The word and the amount are separate: "CAP" alone sets the flag and leaves the cap at 0,
        // while "cap 20" sets the flag and a cap of 20.
        EXPECT_NEAR(c.cap, ohh["bet_limit"]["bet_cap"].AsDouble(), 1e-9) << c.limit;
        EXPECT_NEAR(c.small, ohh["small_blind_amount"].AsDouble(), 1e-9) << c.limit;
        EXPECT_NEAR(c.big, ohh["big_blind_amount"].AsDouble(), 1e-9) << c.limit;
        std::string flags;
        // Without the member the loop adds nothing, and the dash below keeps a missing member
        // apart from an empty list.
        for (int i = 0; i < ohh["flags"].Size(); ++i)
            flags += (flags.empty() ? "" : ",") + u8(ohh["flags"][i].AsString());
        EXPECT_EQ(c.flags, ohh.HasMember("flags") ? flags : "-") << c.limit;
    }
    // The limit names both blinds, so the 9 and 8 passed along must not come back.
    const std::pair<double, double> blinds = HD::limitToBlinds("$0.50/$1 NL", 9, 8);
    EXPECT_NEAR(0.5, blinds.first, 1e-9);
    EXPECT_NEAR(1, blinds.second, 1e-9);
}

TEST_F(OhhExportTest, RecordFlags)
{
    bareHand();
    // A player and the hand are both anonymous, which must still give a single flag.
    builder.hand.players[1].anonymous = true;
    builder.hand.anonymous = true;
    builder.hand.observed = true;
    // An empty further board is enough for the flag; it needs no cards.
    builder.hand.extra_boards.add(HD::board_cards());
    const wxJSONValue flags = document()["flags"];
    // The order is fixed as well as the number, since the flags below are read by position.
    ASSERT_EQ(3, flags.Size());
    EXPECT_EQ("Anonymous", u8(flags[0].AsString())) << "once, however many are anonymous";
    EXPECT_EQ("Observed", u8(flags[1].AsString()));
    EXPECT_EQ("Run_It_Twice", u8(flags[2].AsString()));
}

TEST_F(OhhExportTest, TableSizeAndSeatLimit)
{
    // Without max_seats, a seat limit of 6 leads to a table of 9, while a limit of 0 or 10 leads
    // to 10. With max_seats, an occupied seat beyond it raises the size: 6 seats and a player in
    // seat 8 make 8.
    struct Case
    {
        int maxSeats;
        int seatLimit;
        int highestSeat;
        int size;
    };
    const Case cases[] = {{0, 6, 3, 9}, {0, 0, 3, 10}, {0, 10, 3, 10}, {6, 0, 8, 8}, {6, 0, 3, 6}};
    for (const Case& c : cases)
    {
        // bareHand() appends players, so each row needs a fresh record.
        builder.hand = HD::hand_info();
        bareHand();
        builder.hand.max_seats = c.maxSeats;
        builder.hand.max_seats_limit = c.seatLimit;
        // Moves the last of the three players; the other two stay in seats 1 and 2.
        builder.hand.players[2].seat = c.highestSeat;
        const wxJSONValue ohh = document();
        EXPECT_EQ(c.size, ohh["table_size"].AsInt()) << c.maxSeats << "/" << c.seatLimit;
        // The three members appear together or not at all, decided by whether there is a seat
        // limit.
        EXPECT_EQ(c.seatLimit > 0, ohh.HasMember("x-max_seats_limit"));
        EXPECT_EQ(c.seatLimit > 0, ohh.HasMember("x-seat_map_size"));
        EXPECT_EQ(c.seatLimit > 0, ohh.HasMember("x-detected_table_size"));
        if (c.seatLimit > 0)
        {
            EXPECT_EQ(c.seatLimit, ohh["x-max_seats_limit"].AsInt());
            EXPECT_EQ(c.seatLimit, ohh["x-detected_table_size"].AsInt());
            EXPECT_EQ(0, ohh["x-seat_map_size"].AsInt()) << "no site, no mapping";
        }
    }
    // A seat limit of 0 writes none of them, even with a mapping.
    builder.hand.max_seats_limit = 0;
    GapSite site;
    site.mapping = ints({1, 2, 3});
    EXPECT_FALSE(document(kAll, &site).HasMember("x-seat_map_size"));
}

TEST_F(OhhExportTest, OptionsSwitchTheirMembers)
{
    bareHand();
    // A single winner gives the pot a first entry and leaves the split flag false until a second
    // one is added below.
    builder.hand.players[0].winnings = 3;
    GapSite site;
    // The site is passed although all options are off, so it is the options and not a missing
    // pointer that keep the members away.
    const wxJSONValue none = document(0, &site);
    EXPECT_FALSE(none.HasMember("x-site_id"));
    EXPECT_FALSE(none.HasMember("x-split_pot"));
    EXPECT_FALSE(none["players"][0].HasMember("x-seq_seat"));
    EXPECT_FALSE(none["pots"][0].HasMember("x-pot_equity"));
    EXPECT_EQ(0, site.calls) << "no mapping is asked for without its option";
    EXPECT_FALSE(document(kAll, nullptr).HasMember("x-site_id")) << "no site, no id";

    const wxJSONValue all = document(kAll, &site);
    EXPECT_EQ(100, all["x-site_id"].AsInt());
    EXPECT_FALSE(all["x-split_pot"].AsBool());
    // Two players with winnings are what makes a pot split.
    builder.hand.players[2].winnings = 3;
    EXPECT_TRUE(document(kAll, &site)["x-split_pot"].AsBool());
    // Only the top bit chooses the layout.
    EXPECT_FALSE(builder.getHistoryStandardized(nullptr, 0x7FFFFFFF).Contains("\n"));
    // With the layout bit alone the text is indented by four blanks a level, the form that
    // kCashStyled shows in full.
    EXPECT_TRUE(builder.getHistoryStandardized(nullptr, HD::OHH_STYLED).StartsWith("{\n    \"ohh\": {\n"));
}

// ---- Players and ids ------------------------------------------------------------------------

TEST_F(OhhExportTest, PlayersAndHero)
{
    bareHand();
    // A display name adds the member "display" and leaves "name" as it is; players without one
    // have no such member.
    builder.hand.players[1].display_name = "Robert";
    builder.hand.players[1].stack = 80.5;
    wxJSONValue ohh = document();
    EXPECT_FALSE(ohh.HasMember("hero_player_id"));
    // A reference into ohh, so it is good until ohh is assigned again further down.
    const wxJSONValue& bob = ohh["players"][1];
    EXPECT_EQ(1, bob["id"].AsInt());
    EXPECT_EQ("Bob", u8(bob["name"].AsString()));
    EXPECT_EQ(2, bob["seat"].AsInt());
    EXPECT_EQ("Robert", u8(bob["display"].AsString()));
    EXPECT_NEAR(80.5, bob["starting_stack"].AsDouble(), 1e-9);
    // The bounty is a plain integer 0, unlike the amounts, which are written with two decimals.
    EXPECT_TRUE(bob["player_bounty"].IsInt());
    EXPECT_FALSE(ohh["players"][0].HasMember("display"));

    builder.hand.players[0].is_hero = true;
    builder.hand.players[2].is_hero = true;
    EXPECT_EQ(2, document()["hero_player_id"].AsInt()) << "the later one";

    // Without players the member is null and not an empty array, and the preflop round is written
    // all the same.
    builder.hand.players = Array<HD::player_info>();
    ohh = document();
    EXPECT_TRUE(ohh["players"].IsNull());
    EXPECT_EQ(1, ohh["rounds"].Size());
}

TEST_F(OhhExportTest, TwelvePlayersAllResolve)
{
    // More players than the ten names that the lookup cases allocate, so ids 10 and 11 have to
    // resolve as well.
    bareHand(12);
    builder.hand.max_seats = 0;
    // Winnings for everyone give one entry in player_wins for each player, which makes every id
    // visible.
    for (int i = 0; i < 12; ++i)
        builder.hand.players[i].winnings = 1;
    const wxJSONValue wins = document()["pots"][0]["player_wins"];
    ASSERT_EQ(12, wins.Size());
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(i, wins[i]["player_id"].AsInt());
}

TEST_F(OhhExportTest, PlayerIdLookup)
{
    Array<wxString> names;
    // Ten entries of which three are filled, so the lookup also meets empty names behind the last
    // player.
    names.allocate(10, 10);
    names[0] = "Ann";
    names[1] = "Bob";
    names[2] = "Ann";
    // Ann stands at 0 and at 2; the search stops at the first match.
    EXPECT_EQ(0, HD::prvStandardized_getPlayerIdFromMapping(names, "Ann")) << "the first entry";
    EXPECT_EQ(1, HD::prvStandardized_getPlayerIdFromMapping(names, "Bob"));
    EXPECT_EQ(-1, HD::prvStandardized_getPlayerIdFromMapping(names, "bob")) << "case counts";
    EXPECT_EQ(-1, HD::prvStandardized_getPlayerIdFromMapping(names, "Zed"));
    // The empty entries behind the last player are no players.
    EXPECT_EQ(-1, HD::prvStandardized_getPlayerIdFromMapping(names, ""));
}

TEST_F(OhhExportTest, SeatMappings)
{
    // expected holds the x-seq_seat of each player in order; mapping and seats are the input.
    struct Case
    {
        const char* name;
        std::initializer_list<int> mapping;
        std::initializer_list<int> seats;
        int seatLimit;
        std::vector<int> expected;
    };
    // In "gaps" seat 8 is missing, so seat 9 is the eighth place and seat 10 the ninth. With "last
    // occurrence" seat 5 stands twice and counts as place 3. If the mapping lacks an occupied
    // seat, as 5 and 9 in the third row, it is dropped for everyone and the players are ranked by
    // seat, or keep their seat numbers at ten seats.
    const Case cases[] = {
        {"gaps", {1, 2, 3, 4, 5, 6, 7, 9, 10}, {9, 10}, 9, {8, 9}},
        {"last occurrence", {2, 5, 5}, {2, 5}, 9, {1, 3}},
        {"bypassed, rank by seat", {1, 2, 3}, {2, 5, 9}, 6, {1, 2, 3}},
        {"bypassed at ten seats", {1, 2, 3}, {2, 5, 9}, 10, {2, 5, 9}},
        {"empty mapping", {}, {2, 5, 9}, 6, {1, 2, 3}},
    };
    for (const Case& c : cases)
    {
        builder.hand = HD::hand_info();
        bareHand(static_cast<int>(c.seats.size()));
        // Differs from most of the seat limits, so the check of askedSeats shows that the limit is
        // what the site is asked about.
        builder.hand.max_seats = 10;
        builder.hand.max_seats_limit = c.seatLimit;
        int i = 0;
        for (int seat : c.seats)
            builder.hand.players[i++].seat = seat;
        GapSite site;
        site.mapping = ints(c.mapping);
        const wxJSONValue ohh = document(kAll, &site);
        EXPECT_EQ(c.seatLimit, site.askedSeats) << c.name;
        // The size is reported even when the mapping was not used for the players.
        EXPECT_EQ(static_cast<int>(c.mapping.size()), ohh["x-seat_map_size"].AsInt()) << c.name;
        std::vector<int> seq;
        for (int p = 0; p < ohh["players"].Size(); ++p)
            seq.push_back(ohh["players"][p]["x-seq_seat"].AsInt());
        EXPECT_EQ(c.expected, seq) << c.name;
    }
    // A seat limit of one or less asks for a table of max_seats.
    builder.hand.max_seats_limit = 1;
    builder.hand.max_seats = 6;
    GapSite site;
    // The document itself is of no interest here; the call is made for what it asks the site.
    document(kAll, &site);
    EXPECT_EQ(6, site.askedSeats);
}

// ---- Tournament members ---------------------------------------------------------------------

TEST_F(OhhExportTest, TournamentTypeAndAmounts)
{
    bareHand();
    builder.hand.tourney_number = "42";
    builder.hand.max_seats = 9;
    HD::tourney_summary_info& s = builder.summary;
    // A negative buy-in and a fee below a tenth of a cent are both written as exactly 0.
    s.buyin = -5;
    s.fee = 0.0005;
    s.bounty = 2;
    s.player_count = 9;
    wxJSONValue info = document()["tournament_info"];
    EXPECT_EQ("42", u8(info["tournament_number"].AsString()));
    EXPECT_EQ(0.0, info["buyin_amount"].AsDouble());
    EXPECT_EQ(0.0, info["fee_amount"].AsDouble());
    EXPECT_NEAR(2, info["bounty_fee_amount"].AsDouble(), 1e-9);
    // The players of the bare hand have 100 each, so the 1500 is not taken from their stacks.
    EXPECT_EQ(1500, info["initial_stack"].AsInt());
    EXPECT_EQ("", u8(info["flags"].AsString()));
    EXPECT_TRUE(info["flags"].IsString());
    EXPECT_EQ("Normal", u8(info["speed"]["type"].AsString()));
    EXPECT_EQ(10, info["speed"]["round_time"].AsInt());
    EXPECT_EQ("InvalidDateSpecified", u8(info["start_date_utc"].AsString()));
    EXPECT_EQ("STT", u8(info["type"].AsString()));

    // The type changes once the players fill two tables: 18 is twice the 9 seats, whereas the 9
    // players before fit one table and gave "STT".
    s.player_count = 18; // twice the table
    EXPECT_EQ("MTT", u8(document()["tournament_info"]["type"].AsString()));
    s.player_count = 9;
    // Empty place entries will do, because it is their number that counts here.
    for (int i = 0; i < 6; ++i)
        s.places.add(HD::place_entry());
    EXPECT_EQ("MTT", u8(document()["tournament_info"]["type"].AsString())) << "six places";
    // The places are cleared again so that the next check depends on max_seats alone.
    s.places = Array<HD::place_entry>();
    builder.hand.max_seats = 0;
    EXPECT_EQ("MTT", u8(document()["tournament_info"]["type"].AsString())) << "any count is twice 0";

    // A description the lookup reports as several tables.
    HD::Services services = HD::services();
    services.tourneyTableTypeInfo = [](const wxString&, int& tables, int& seats, wxString& speed, wxString& flags) {
        tables = 3;
        seats = 9;
        speed = "N";
        flags.clear();
    };
    BuilderTest::ServicesGuard guard(services);
    // Nine players at nine seats gave "STT" above, so the three tables reported by the lookup are
    // the one reason left for "MTT".
    builder.hand.max_seats = 9;
    EXPECT_EQ("MTT", u8(document()["tournament_info"]["type"].AsString()));
}

TEST_F(OhhExportTest, RebuysAndBounties)
{
    bareHand();
    builder.hand.tourney_number = "42";
    // The kinds 0 to 2 have names. Kind 3 has none and is still written, with an empty action.
    const std::pair<int, const char*> kinds[] = {{0, "REBUY"}, {1, "ADDON"}, {2, "REENTRY"}, {3, ""}};
    for (const auto& [kind, text] : kinds)
    {
        HD::rebuy_entry entry;
        entry.player = "Bob";
        entry.kind = kind;
        entry.amount = 5;
        entry.chips = 1000;
        builder.hand.rebuys.add(entry);
    }
    HD::rebuy_entry free;
    // The amount lies exactly on the limit below which a rebuy is dropped, so this entry must be
    // missing from the list.
    free.player = "Ann";
    free.amount = 0.001;
    builder.hand.rebuys.add(free);
    // Bounties follow another rule than rebuys: 0.0005 is kept, 0 is dropped and 4 is kept, which
    // leaves two entries.
    for (double amount : {0.0005, 0.0, 4.0})
    {
        HD::bounty_entry entry;
        entry.player = "Ann";
        entry.text = "Cy";
        entry.amount = amount;
        builder.hand.bounties.add(entry);
    }
    const wxJSONValue ohh = document();
    const wxJSONValue& rebuys = ohh["tournament_rebuys"];
    ASSERT_EQ(4, rebuys.Size()) << "amounts of 0.001 or less are left out";
    // The dropped entry was added last, so the positions of the other four still match those in
    // kinds.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(kinds[i].second, u8(rebuys[i]["rebuy_action"].AsString()));
        EXPECT_EQ(1, rebuys[i]["player_id"].AsInt());
        EXPECT_EQ(1000, rebuys[i]["chips"].AsInt());
    }
    const wxJSONValue& bounties = ohh["tournament_bounties"];
    ASSERT_EQ(2, bounties.Size()) << "any amount above 0";
    EXPECT_EQ(0.0, bounties[0]["bounty_won"].AsDouble()) << "written with two decimals";
    EXPECT_EQ(0, bounties[1]["player_id"].AsInt());
    EXPECT_EQ(2, bounties[1]["defeated_player_id"].AsInt());

    // The rebuys are still in the record; without a tournament number they are not written.
    builder.hand.tourney_number.clear();
    EXPECT_FALSE(document().HasMember("tournament_rebuys"));
}

// ---- Rounds and actions ---------------------------------------------------------------------

TEST_F(OhhExportTest, PreflopStartsBehindTheLastPoster)
{
    // start is the index of the player whose betting entry comes first, the one behind the last
    // player who posted.
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, const char*>> named; // player index, action
        int start;
        size_t written; // named actions that become actions
    };
    // Dealt cards, a dead blind and a payout do not move the start: with the big blind at index 3
    // it stays at 4. A straddle or an ante does, so antes from 0 and 1 behind the blinds move it
    // to 2. A payout is also the one entry here that is not written, hence 2 and not 3.
    const Case cases[] = {
        {"blinds", {{2, "Post SB"}, {3, "Post BB"}, {0, "Dealt Cards"}}, 4, 3},
        {"straddle", {{2, "Post SB"}, {3, "Post BB"}, {4, "Straddle"}}, 5, 3},
        {"antes behind the blinds", {{2, "Post SB"}, {3, "Post BB"}, {0, "Post Ante"}, {1, "Post Ante"}}, 2, 4},
        {"dead blind", {{2, "Post SB"}, {3, "Post BB"}, {5, "Post Dead"}}, 4, 3},
        {"payout", {{2, "Post SB"}, {3, "Post BB"}, {1, "Payout"}}, 4, 2},
        {"nobody", {}, 0, 0},
    };
    for (const Case& c : cases)
    {
        builder.hand = HD::hand_info();
        bareHand(6);
        for (const auto& [index, action] : c.named)
            builder.hand.actions_preflop.add(named(builder.hand.players[index].name, action, 1));
        // One fold for each of the six players, so the last six actions show the whole orbit and
        // the first of them its start.
        for (HD::player_info& p : builder.hand.players)
            p.rounds_preflop.add(bet(1));
        const std::vector<std::string> actions = actionsOf(document(), 0);
        // An ASSERT, because the next line counts back six entries from the end.
        ASSERT_EQ(c.written + 6, actions.size()) << c.name;
        EXPECT_EQ(std::to_string(c.start) + ":Fold", actions[actions.size() - 6]) << c.name;
    }
    // With four players the one behind the big blind is the first.
    builder.hand = HD::hand_info();
    // The big blind is the last of the four, so the start wraps round from index 3 to 0.
    bareHand(4);
    builder.hand.actions_preflop.add(named("Cy", "Post SB", 0.5));
    builder.hand.actions_preflop.add(named("Dee", "Post BB", 1));
    for (HD::player_info& p : builder.hand.players)
        p.rounds_preflop.add(bet(1));
    EXPECT_EQ((std::vector<std::string>{"2:Post SB", "3:Post BB", "0:Fold", "1:Fold", "2:Fold", "3:Fold"}),
              actionsOf(document(), 0));
}

TEST_F(OhhExportTest, OrbitsAndPassedOverEntries)
{
    bareHand(2);
    HD::player_info& ann = builder.hand.players[0];
    HD::player_info& bob = builder.hand.players[1];
    // The flag decides who opens the street. Without it the orbit would begin with Ann, as the
    // turn below shows.
    bob.action_stats.first_to_act_flop = true;
    bob.rounds_flop.add(bet(4, 2));
    bob.rounds_flop.add(bet(3, 0, 4));
    // Ann has one entry and Bob two. The first orbit takes Bob's bet and Ann's raise, the second
    // Bob's call, and Ann is passed over in it.
    ann.rounds_flop.add(bet(5, 6));
    // The empty turn and river are streets not dealt yet; the case fills in the turn when it needs
    // it.
    builder.hand.board = {"2c", "7d", "Ts", "", ""};
    const wxJSONValue ohh = document();
    EXPECT_EQ((std::vector<std::string>{"1:Bet", "0:Raise", "1:Call"}), actionsOf(ohh, 1));
    const wxJSONValue& flop = ohh["rounds"][1];
    EXPECT_EQ(3, flop["actions"][2]["action_number"].AsInt());
    EXPECT_NEAR(4, flop["actions"][2]["amount"].AsDouble(), 1e-9) << "call plus added";

    // An entry of kind 0 takes no number; a player without an entry is passed over.
    ann.rounds_turn.add(bet(0));
    ann.rounds_turn.add(bet(2));
    bob.rounds_turn.add(bet(2));
    builder.hand.board.turn = "9h";
    // Taken by value: document() returns a temporary, and a reference to a part of it would be
    // left hanging after this line.
    const wxJSONValue turn = document()["rounds"][2];
    EXPECT_EQ("Turn", u8(turn["street"].AsString()));
    ASSERT_EQ(2, turn["actions"].Size());
    // No first-to-act flag: orbit 0 starts with Ann, whose entry of kind 0 is passed over.
    EXPECT_EQ(1, turn["actions"][0]["player_id"].AsInt());
    EXPECT_EQ(1, turn["actions"][0]["action_number"].AsInt());
    EXPECT_EQ(0, turn["actions"][1]["player_id"].AsInt());
    EXPECT_EQ(2, turn["actions"][1]["action_number"].AsInt());
}

TEST_F(OhhExportTest, NamedActionsAmountsAndAllIn)
{
    bareHand();
    HD::hand_info& h = builder.hand;
    // Money in the pot before any post becomes an action of its own, "Add to Pot", which takes
    // number 1 and names no player.
    h.starting_pot = 0.5;
    HD::player_info& ann = h.players[0];
    // The blind of 2.50 and the ante of 0.50 add up to the stack of 3, so the post counts as all
    // in, though neither amount would do it alone.
    ann.stack = 3;
    ann.blinds_posted = 2.5;
    ann.antes_posted = 0.5;
    HD::player_info& bob = h.players[1];
    bob.stack = 0.5;
    bob.antes_posted = 0.5;
    HD::player_info& cy = h.players[2];
    // A straddle of 2 from a stack of 2 is all in as well.
    cy.straddle_posted = 2;
    cy.stack = 2;
    h.actions_preflop.add(named("Bob", "Post Ante", 0.5));
    h.actions_preflop.add(named("Ann", "Post SB", 2.5));
    h.actions_preflop.add(named("Cy", "Straddle", 2));
    // A name that sits at no seat: the action is kept with the id -1, its amount becomes 0 and it
    // is not all in.
    h.actions_preflop.add(named("Nobody", "Post BB", 1));
    h.actions_preflop.add(named("Ann", "Dealt Cards", 0, cardList({"Ah", "Kd"})));
    cy.rounds_preflop.add(bet(7, 2)); // the straddle is no betting action
    const wxJSONValue actions = document()["rounds"][0]["actions"];
    // The starting pot and the five named entries. Cy's betting entry of kind 7 adds none, or the
    // straddle would be there twice.
    ASSERT_EQ(6, actions.Size());
    EXPECT_EQ("Add to Pot", u8(actions[0]["action"].AsString()));
    EXPECT_EQ(1, actions[0]["action_number"].AsInt());
    EXPECT_FALSE(actions[0].HasMember("player_id"));
    EXPECT_NEAR(0.5, actions[0]["amount"].AsDouble(), 1e-9);
    EXPECT_TRUE(actions[1]["is_allin"].AsBool()) << "the ante was the whole stack";
    EXPECT_EQ(2, actions[1]["action_number"].AsInt());
    EXPECT_TRUE(actions[2]["is_allin"].AsBool()) << "blind and ante are the whole stack";
    EXPECT_TRUE(actions[3]["is_allin"].AsBool());
    EXPECT_NEAR(2, actions[3]["amount"].AsDouble(), 1e-9);
    EXPECT_EQ(-1, actions[4]["player_id"].AsInt()) << "not seated";
    EXPECT_FALSE(actions[4]["is_allin"].AsBool());
    EXPECT_EQ(0.0, actions[4]["amount"].AsDouble());
    EXPECT_FALSE(actions[4].HasMember("cards"));
    EXPECT_EQ(2, actions[5]["cards"].Size());
    EXPECT_EQ("Kd", u8(actions[5]["cards"][1].AsString()));

    // Below the smallest amount that counts, so the list starts with the ante again.
    h.starting_pot = 0.0005;
    EXPECT_EQ("Post Ante", u8(document()["rounds"][0]["actions"][0]["action"].AsString()));
}

TEST_F(OhhExportTest, PotOdds)
{
    bareHand(2);
    // Six in the pot and 2 to call make odds of 3. A fold gets the member too, since the odds
    // describe what the player was facing.
    HD::round_info fold = bet(1);
    fold.pot_before = 6;
    fold.to_call = 2;
    // Nothing to call, so there is no quotient to write and the member is left out.
    HD::round_info check = bet(2);
    check.pot_before = 6;
    builder.hand.players[0].rounds_preflop.add(check);
    builder.hand.players[1].rounds_preflop.add(fold);
    wxJSONValue actions = document()["rounds"][0]["actions"];
    ASSERT_EQ(2, actions.Size());
    EXPECT_FALSE(actions[0].HasMember("x-pot_odds"));
    EXPECT_NEAR(3, actions[1]["x-pot_odds"].AsDouble(), 1e-9);
    EXPECT_EQ(0.0, actions[1]["amount"].AsDouble());
    actions = document(kAll & ~HD::OHH_POT_ODDS)["rounds"][0]["actions"];
    EXPECT_FALSE(actions[1].HasMember("x-pot_odds"));
}

TEST_F(OhhExportTest, StreetsBoardsAndShowdown)
{
    bareHand(2);
    HD::hand_info& h = builder.hand;
    // Cards alone are enough for a street to be written, since no player has acted here.
    h.board = {"2c", "7d", "Ts", "9h", "Jc"};
    wxJSONValue rounds = document()["rounds"];
    ASSERT_EQ(4, rounds.Size()) << "every dealt street, even without actions";
    EXPECT_EQ(3, rounds[1]["cards"].Size());
    EXPECT_EQ(0, rounds[1]["actions"].Size());
    EXPECT_EQ("River", u8(rounds[3]["street"].AsString()));
    EXPECT_EQ(0, rounds[0]["cards"].Size());
    EXPECT_TRUE(rounds[0]["cards"].IsArray());

    // Run three times: the further boards after the river, the showdown last.
    h.extra_boards.add({"3c", "4d", "5s", "6h", "8c"});
    // This board differs from the others in its turn and river alone. Its empty flop gives no
    // round, so the ids go on with 10 and 11 and leave out 9.
    h.extra_boards.add({"", "", "", "Qd", "Kc"});
    // Mucked cards by themselves do not make a showdown. The count stays at nine: four rounds of
    // the first board, three of the second and two of the third.
    h.actions_showdown.add(named("Ann", "Mucks Cards"));
    EXPECT_EQ(9, document()["rounds"].Size()) << "only mucks: no showdown";
    // The first shown hand brings the showdown round, and the muck before it is then listed as
    // well.
    h.actions_showdown.add(named("Bob", "Shows Cards", 0, cardList({"As", "Ad"})));
    // A payout is kept in the same list but is no action of the round, so two actions remain.
    h.actions_showdown.add(named("Bob", "Payout", 5));
    rounds = document()["rounds"];
    std::vector<int> ids;
    for (int i = 0; i < rounds.Size(); ++i)
        ids.push_back(rounds[i]["id"].AsInt());
    // The order is that of the document: further boards follow the first river, and the showdown
    // stands last although its id is 4.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 6, 7, 8, 10, 11, 4}), ids);
    EXPECT_EQ("4d", u8(rounds[4]["cards"][1].AsString()));
    EXPECT_EQ("Kc", u8(rounds[8]["cards"][0].AsString()));
    const wxJSONValue& showdown = rounds[9];
    // The showdown has no "cards" member, unlike preflop, where the member is there as an empty
    // array.
    EXPECT_FALSE(showdown.HasMember("cards"));
    EXPECT_EQ((std::vector<std::string>{"0:Mucks Cards", "1:Shows Cards"}), actionsOf(document(), 4));

    // Actions without a card: the street with no "cards" member.
    builder.hand = HD::hand_info();
    // An action on a street whose card is unknown still gets its round. The flop has neither cards
    // nor actions and is skipped, so the turn comes straight after preflop.
    builder.hand.actions_turn.add(named("", "Dealt Cards"));
    rounds = document()["rounds"];
    ASSERT_EQ(2, rounds.Size());
    EXPECT_EQ(2, rounds[1]["id"].AsInt());
    EXPECT_FALSE(rounds[1].HasMember("cards"));
}

// ---- Pots and equities ----------------------------------------------------------------------

TEST_F(OhhExportTest, SingleBoardPot)
{
    bareHand();
    HD::hand_info& h = builder.hand;
    h.pot = 10.5;
    h.rake = 0.5;
    // Too small to count, so the pot has no jackpot member; with 1 further down it has one.
    h.jackpot = 0.0005;
    h.players[0].winnings = 10;
    // Cy won nothing and was paid out 5, which is enough to be listed, with a win_amount of 0.
    h.players[2].payout = 5;
    wxJSONValue pot = document()["pots"][0];
    EXPECT_EQ(0, pot["number"].AsInt());
    EXPECT_NEAR(10.5, pot["amount"].AsDouble(), 1e-9);
    EXPECT_NEAR(0.5, pot["rake"].AsDouble(), 1e-9);
    EXPECT_FALSE(pot.HasMember("jackpot"));
    ASSERT_EQ(2, pot["player_wins"].Size());
    EXPECT_EQ(0.0, pot["player_wins"][0]["cashout_amount"].AsDouble());
    EXPECT_EQ(0.0, pot["player_wins"][0]["cashout_fee"].AsDouble());
    EXPECT_EQ(2, pot["player_wins"][1]["player_id"].AsInt()) << "cashed out only";
    EXPECT_EQ(0.0, pot["player_wins"][1]["win_amount"].AsDouble());
    EXPECT_NEAR(5, pot["player_wins"][1]["cashout_amount"].AsDouble(), 1e-9);
    EXPECT_TRUE(pot["x-pot_equity"].IsNull()) << "no showdown and no hero";

    h.jackpot = 1;
    // With neither winnings nor payouts the list of winners is null and not an empty array.
    h.players[0].winnings = 0;
    h.players[2].payout = 0;
    pot = document()["pots"][0];
    EXPECT_NEAR(1, pot["jackpot"].AsDouble(), 1e-9);
    EXPECT_TRUE(pot["player_wins"].IsNull());
    EXPECT_FALSE(document(kAll & ~HD::OHH_POT_EQUITY)["pots"][0].HasMember("x-pot_equity"));
}

TEST_F(OhhExportTest, EquitiesListHeroAndShowdownPlayers)
{
    bareHand(3);
    HD::hand_info& h = builder.hand;
    h.board = {"2c", "7d", "Ts", "9h", "Jc"};
    h.players[0].is_hero = true;
    // A folded player is listed all the same if he is the hero; Bob below shows the opposite.
    h.players[0].folded = true;
    h.players[0].pocket_cards[0] = "Ah";
    h.players[0].pocket_cards[1] = "Ad";
    h.players[1].folded = true; // folded, not the hero: never listed
    h.players[2].showdown_seen = true;
    h.players[2].pocket_cards[0] = "Ks";
    h.players[2].pocket_cards[1] = "Kd";
    const wxJSONValue equities = document()["pots"][0]["x-pot_equity"];
    ASSERT_EQ(2, equities.Size());
    EXPECT_EQ(0, equities[0]["player_id"].AsInt());
    EXPECT_EQ(2, equities[1]["player_id"].AsInt());
    // Aces against kings before the flop win about 82 times in 100. The tolerance leaves room for
    // two decimals and one step of rounding.
    EXPECT_NEAR(0.82, equities[0]["preflop"].AsDouble(), 0.011) << "the folded hero is counted";
    // Each value is rounded on its own, so the sum may miss 1 by a cent.
    EXPECT_NEAR(1.0, equities[0]["preflop"].AsDouble() + equities[1]["preflop"].AsDouble(), 0.011);
    // Nobody acted after the flop, so the later streets have no value.
    EXPECT_FALSE(equities[0].HasMember("flop"));

    // The street arrays as the calculator leaves them.
    Array<wxString> names;
    // Ids come from the position in this list, so it is filled in the order of the players and
    // keeps empty entries behind them.
    names.allocate(10, 10);
    for (int i = 0; i < 3; ++i)
        names[i] = h.players[i].name;
    // One value for each player by index. Bob has 0.1 here and is still missing from the result,
    // because he folded and is not the hero.
    Array<double> preflop;
    preflop.add(0.5);
    preflop.add(0.1);
    preflop.add(0.5);
    // Two kinds of "no value": -1 for Ann and not-a-number for Cy. Either one leaves the member
    // out, so neither can end up in the document as a number.
    Array<double> flop;
    flop.add(-1);
    flop.add(0.2);
    flop.add(std::nan(""));
    const wxJSONValue json = builder.prvGetPlayerEquitiesJson(h, names, preflop, flop, Array<double>(), Array<double>());
    // The result holds the listed players alone, so entry 1 belongs to Cy, who is player 2.
    ASSERT_EQ(2, json.Size());
    EXPECT_TRUE(json[0].HasMember("preflop"));
    EXPECT_FALSE(json[0].HasMember("flop")) << "-1";
    EXPECT_FALSE(json[1].HasMember("flop")) << "not a number";
    EXPECT_FALSE(json[1].HasMember("turn")) << "an empty street";
}

TEST_F(OhhExportTest, RunItTwiceSplitsTheRakeInCents)
{
    // rakes holds the share expected for each board, in the order of the pots.
    struct Case
    {
        double rake;
        int boards;
        std::vector<double> rakes;
    };
    // The shares are the rake divided by the boards and rounded to cents, with the last board
    // taking what is left. 0.50 over three gives 0.17, 0.17 and 0.16. A share cannot exceed the
    // rest: 0.02 over four gives 0.01 twice and then nothing. For 0.01 over three the rounded
    // share is 0, and the last board gets the cent.
    const Case cases[] = {
        {0.50, 3, {0.17, 0.17, 0.16}}, {1.00, 3, {0.33, 0.33, 0.34}}, {0.05, 2, {0.03, 0.02}},
        {0, 2, {0, 0}},                {0.02, 4, {0.01, 0.01, 0, 0}}, {0.01, 3, {0, 0, 0.01}},
    };
    for (const Case& c : cases)
    {
        builder.hand = HD::hand_info();
        bareHand(2);
        HD::hand_info& h = builder.hand;
        h.rake = c.rake;
        // The jackpot belongs to the hand and is written once, with the first board.
        h.jackpot = 0.5;
        for (int b = 0; b < c.boards; ++b)
        {
            // As many further boards as there are winner lists, so the number of pots checked
            // below follows the lists and not the count of boards.
            h.extra_boards.add(HD::board_cards());
            Array<HD::board_win> winners;
            HD::board_win win;
            win.board = b;
            // The winner alternates, so a pot given another board's winner would show in the
            // player id.
            win.player = b % 2 ? "Bob" : "Ann";
            win.amount = 5;
            winners.add(win);
            h.board_winners.add(winners);
        }
        const wxJSONValue pots = document()["pots"];
        ASSERT_EQ(c.boards, pots.Size());
        double rakes = 0;
        for (int b = 0; b < c.boards; ++b)
        {
            const wxJSONValue& pot = pots[b];
            EXPECT_EQ(b, pot["number"].AsInt());
            EXPECT_NEAR(c.rakes[b], pot["rake"].AsDouble(), 1e-9) << c.rake << " board " << b;
            // A board's pot is not read from the record, which has none here; it is the 5 won
            // there plus the board's share of the rake.
            EXPECT_NEAR(5 + c.rakes[b], pot["amount"].AsDouble(), 1e-9) << "the board's winnings and rake";
            EXPECT_EQ(b == 0, pot.HasMember("jackpot"));
            ASSERT_EQ(1, pot["player_wins"].Size());
            EXPECT_EQ(b % 2, pot["player_wins"][0]["player_id"].AsInt());
            // The cashout members belong to the single-board form of the pot and are left out when
            // there are several boards.
            EXPECT_FALSE(pot["player_wins"][0].HasMember("cashout_amount"));
            rakes += pot["rake"].AsDouble();
        }
        EXPECT_NEAR(c.rake, rakes, 1e-9) << "the boards' rakes add up to the hand's";
    }
    // A board without winners; further boards without any winners list.
    builder.hand.board_winners[1] = Array<HD::board_win>();
    EXPECT_TRUE(document()["pots"][1]["player_wins"].IsNull());
    builder.hand.board_winners = Array<Array<HD::board_win>>();
    // With further boards but no winner lists, the pots are an empty array and not the single pot
    // of an ordinary hand.
    const wxJSONValue pots = document()["pots"];
    EXPECT_TRUE(pots.IsArray());
    EXPECT_EQ(0, pots.Size());
}
