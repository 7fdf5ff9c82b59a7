// The Open Hand History reader: one JSON document into the plain model, its lenient and
// strict value reads, the errors it records and the conversion tables it carries.
#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "Core/Exception.h"
#include "Sites/Standardized/JsonHandHistory.h"

// Readable failure messages for texts.
static void PrintTo(const wxString& value, std::ostream* out)
{
    *out << '"' << value.utf8_string() << '"';
}

namespace
{
using Model = JsonHandHistory;

// A hand document of version 1.0.1 holding the given members (JSON text, without the
// enclosing braces).
wxString hand(const std::string& members)
{
    // The version is always the first member, so the given text must not start with a comma; one
    // is put in only when there is something to join. For example, "game_number":"77" becomes
    // {"ohh":{"spec_version":"1.0.1","game_number":"77"}}, and an empty text still leaves a valid
    // object.
    return wxString::FromUTF8(R"({"ohh":{"spec_version":"1.0.1")" + (members.empty() ? "" : "," + members) + "}}");
}

// A hand whose one round (preflop) holds the given actions, with players 0 to 4.
wxString handWithActions(const std::string& gameType, const std::string& actions, const std::string& extra = "")
{
    // Only two players are written, with ids 0 and 4, so the actions passed in use those ids.
    // Unlike the members given to hand(), the extra text follows the closed rounds array and has
    // to bring its own leading comma.
    return hand(R"("game_type":")" + gameType + R"(",)"
                R"("players":[{"id":0,"seat":1,"name":"A"},{"id":4,"seat":2,"name":"B"}],)"
                R"("rounds":[{"id":0,"street":"Preflop","actions":[)" + actions + "]}]" + extra);
}

// A wrapper key settles the kind. Without one, the presence of tournament_finishes_and_winnings
// makes the document a summary, even when the list is empty (N3), and its absence makes it a hand
// (N4).
TEST(OpenHandHistoryReaderTest, KindComesFromTheWrapperOrTheSummaryKey)
{
    struct Case
    {
        const char* text;
        const char* kind;
        // Expected network_name; "Node not found" is the text a string member gets when its key is
        // absent from a document that did parse.
        const char* network;
    };
    const Case cases[] = {
        {R"({"ohh":{"network_name":"N1"}})", "ohh", "N1"},
        {R"({"ots":{"network_name":"N2","tournament_finishes_and_winnings":[]}})", "ots", "N2"},
        {R"({"network_name":"N3","tournament_finishes_and_winnings":[]})", "ots", "N3"},
        {R"({"network_name":"N4","players":[]})", "ohh", "N4"},
        // An array root is a hand whose keys are all absent.
        {R"([1,2,3])", "ohh", "Node not found"},
        // Text before the object and after it is ignored.
        {"garbage {\"ohh\":{\"network_name\":\"N5\"}} trailing", "ohh", "N5"},
    };
    for (const Case& c : cases)
    {
        // The rows share the same assertion lines, so the trace is what tells which document
        // failed.
        SCOPED_TRACE(c.text);
        const Model model{wxString(c.text)};
        EXPECT_TRUE(model.m_errors.isEmpty());
        EXPECT_EQ(model.m_kind, c.kind);
        EXPECT_EQ(model.network_name, c.network);
    }
}

// The constructor has no return value, so a failed parse shows in m_errors, while
// parseJsonHandHistory also answers false. The texts stay empty here instead of becoming "Node not
// found", which tells a document that was never read from one that lacks a key.
TEST(OpenHandHistoryReaderTest, TextThatIsNotJsonIsOneErrorAndAnEmptyModel)
{
    Model model{wxString("this is not a hand")};
    // Stops the test when the count differs, because the next line indexes the first error.
    ASSERT_EQ(model.m_errors.getCount(), 1);
    EXPECT_EQ(model.m_errors[0], "Error in reader while parsing file");
    EXPECT_TRUE(model.m_kind.empty());
    EXPECT_TRUE(model.network_name.empty());
    EXPECT_TRUE(model.players.isEmpty());
    // The mark for no hero is -1 because 0 is a usable player id, as the hands built above show.
    EXPECT_EQ(model.hero_player_id, -1);
    EXPECT_FALSE(Model().parseJsonHandHistory("plain words"));
}

// Each kind of value has its own sign of absence: a fixed text for strings, 0 for the table
// handle, -1 for the hero and an invalid date for the start. Code that uses the model has to test
// for the one that fits the member.
TEST(OpenHandHistoryReaderTest, AbsentValuesKeepTheirInitialValues)
{
    const Model model{hand(R"("game_number":"77")")};
    EXPECT_EQ(model.network_name, "Node not found");
    EXPECT_EQ(model.table_name, "Node not found");
    EXPECT_EQ(model.game_number, "77");
    EXPECT_EQ(model.spec_version, "1.0.1");
    EXPECT_TRUE(model.players.isEmpty());
    EXPECT_TRUE(model.rounds.isEmpty());
    EXPECT_EQ(model.table_handle, 0u);
    EXPECT_EQ(model.hero_player_id, -1);
    EXPECT_FALSE(model.start_date_utc.IsValid());
    EXPECT_FALSE(model.m_cardsDealt);
}

// The edge table of the header values: each member alone in a hand.
TEST(OpenHandHistoryReaderTest, HeaderValueTable)
{
    struct Case
    {
        const char* member;
        // A function per row lets one table check members of different types. The lambdas capture
        // nothing and see only the model built for their row.
        std::function<void(const Model&)> check;
    };
    // Worked values: the handle "1A2B" is 4096 + 2560 + 32 + 11 = 6699, and 1234 read as
    // hexadecimal is 4096 + 512 + 48 + 4 = 4660. A table size of 10 is kept while 1 and 11 become
    // 0, and 6.7 is cut to 6. The dealer seat 4294967299 is 2^32 + 3, of which the low 32 bits
    // leave 3.
    const Case cases[] = {
        {R"("currency":"PPC")", [](const Model& m) { EXPECT_EQ(m.currency, "PLY"); }},
        {R"("currency":"XPM")", [](const Model& m) { EXPECT_EQ(m.currency, "PLY"); }},
        {R"("currency":"USD")", [](const Model& m) { EXPECT_EQ(m.currency, "USD"); }},
        {R"("table_size":10)", [](const Model& m) { EXPECT_EQ(m.table_size, 10); }},
        {R"("table_size":11)", [](const Model& m) { EXPECT_EQ(m.table_size, 0); }},
        {R"("table_size":1)", [](const Model& m) { EXPECT_EQ(m.table_size, 0); }},
        {R"("table_size":"6")", [](const Model& m) { EXPECT_EQ(m.table_size, 6); }},
        {R"("table_size":6.7)", [](const Model& m) { EXPECT_EQ(m.table_size, 6); }},
        {R"("table_handle":"1A2B")", [](const Model& m) { EXPECT_EQ(m.table_handle, 6699u); }},
        // A number is read through its decimal digits as hexadecimal.
        {R"("table_handle":1234)", [](const Model& m) { EXPECT_EQ(m.table_handle, 4660u); }},
        {R"("hero_player_id":null)", [](const Model& m) { EXPECT_EQ(m.hero_player_id, -1); }},
        {R"("hero_player_id":3)", [](const Model& m) { EXPECT_EQ(m.hero_player_id, 3); }},
        {R"("big_blind_amount":50000)", [](const Model& m) { EXPECT_DOUBLE_EQ(m.big_blind_amount, 50000.0); }},
        {R"("big_blind_amount":"12.5")", [](const Model& m) { EXPECT_DOUBLE_EQ(m.big_blind_amount, 12.5); }},
        {R"("big_blind_amount":"12,5")", [](const Model& m) { EXPECT_DOUBLE_EQ(m.big_blind_amount, 0.0); }},
        {R"("big_blind_amount":true)", [](const Model& m) { EXPECT_DOUBLE_EQ(m.big_blind_amount, 0.0); }},
        {R"("dealer_seat":"x3")", [](const Model& m) { EXPECT_EQ(m.dealer_seat, 0); }},
        {R"("dealer_seat":4294967299)", [](const Model& m) { EXPECT_EQ(m.dealer_seat, 3); }},
        {R"("bet_limit":{"bet_type":"NL","bet_cap":"10"})",
         [](const Model& m) {
             EXPECT_EQ(m.bet_limit.bet_type, "NL");
             EXPECT_DOUBLE_EQ(m.bet_limit.bet_cap, 10.0);
         }},
        {R"("flags":["Anonymous", 5])",
         [](const Model& m) {
             // An ASSERT leaves only the function it stands in, here the lambda, so the loop still
             // goes on to the next row.
             ASSERT_EQ(m.flags.getCount(), 2);
             EXPECT_EQ(m.flags[0], "Anonymous");
             EXPECT_EQ(m.flags[1], "5");
         }},
        {R"("start_date_utc":"2024-03-05T18:30:15Z")",
         [](const Model& m) {
             ASSERT_TRUE(m.start_date_utc.IsValid());
             // Format prints local time by default, so this expects the digits just as they were
             // written, with no shift for the closing Z.
             EXPECT_EQ(m.start_date_utc.Format("%Y-%m-%d %H:%M:%S"), "2024-03-05 18:30:15");
         }},
        {R"("start_date_utc":"2024-03-05 18:30:15")",
         [](const Model& m) { EXPECT_FALSE(m.start_date_utc.IsValid()); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.member);
        const Model model{hand(c.member)};
        // Holds for the unusable values too: "12,5", true or "x3" fall back to 0 without leaving
        // an error, so a caller can't tell them from a written 0.
        EXPECT_TRUE(model.m_errors.isEmpty());
        c.check(model);
    }
}

// These mismatches throw out of the constructor, so no model exists afterwards and there is no
// m_errors to look at. The hero's id shows the border: 3 and null are accepted in the header
// table, "3" is refused here.
TEST(OpenHandHistoryReaderTest, StrictReadsRefuseOtherTypes)
{
    // The hero's id as a string, an action without a player id, a pot number as text and
    // a text all-in flag: the document cannot be trusted at all.
    const char* refused[] = {
        R"("hero_player_id":"3")",
        R"("rounds":[{"id":0,"street":"Preflop","actions":[{"action":"Fold"}]}])",
        R"("rounds":[{"id":0,"street":"Preflop","actions":[{"player_id":0,"action":"Call","is_allin":"yes"}]}])",
        R"("pots":[{"number":"0","amount":5}])",
    };
    for (const char* member : refused)
    {
        SCOPED_TRACE(member);
        EXPECT_THROW(Model{hand(member)}, Exception);
    }
}

TEST(OpenHandHistoryReaderTest, ActionsAreCodedInAnyCase)
{
    // The amounts on the check and the fold are there to be dropped: 5 and 2 must both come out as
    // 0, while the raise keeps its 7.5, given as text. "Sits Down" has no code of its own and must
    // still take its place in the list, or the indexes below would shift.
    const Model model{handWithActions("Holdem",
                                      R"({"player_id":0,"action":"Dealt Cards","cards":["Ah","Kd"]},)"
                                      R"({"player_id":4,"action":"CHECK","amount":5},)"
                                      R"({"player_id":0,"action":"fold","amount":2},)"
                                      R"({"player_id":4,"action":"Sits Down"},)"
                                      R"({"player_id":0,"action":"Raise","amount":"7.5","is_allin":true})")};
    ASSERT_TRUE(model.m_errors.isEmpty());
    ASSERT_EQ(model.rounds.getCount(), 1);
    const Array<Model::HandRoundAction>& actions = model.rounds[0].actions;
    ASSERT_EQ(actions.getCount(), 5);
    // Set by the "Dealt Cards" action; a hand without rounds leaves it false.
    EXPECT_TRUE(model.m_cardsDealt);
    EXPECT_EQ(actions[0].action, Model::action_dealt_cards);
    EXPECT_EQ(actions[0].cards.getCount(), 2);
    EXPECT_EQ(actions[1].action, Model::action_check);
    EXPECT_DOUBLE_EQ(actions[1].amount, 0.0);
    EXPECT_EQ(actions[2].action, Model::action_fold);
    EXPECT_DOUBLE_EQ(actions[2].amount, 0.0);
    EXPECT_EQ(actions[3].action, Model::action_other);
    EXPECT_EQ(actions[4].action, Model::action_raise);
    EXPECT_DOUBLE_EQ(actions[4].amount, 7.5);
    EXPECT_TRUE(actions[4].is_allin);
    EXPECT_FALSE(actions[1].is_allin);
}

// The expected number follows from the game type: two cards for Holdem, four for Omaha and
// OmahaHiLo. A name outside these, such as "Holdem Omaha", is not checked, so its three cards
// pass.
TEST(OpenHandHistoryReaderTest, ShownCardsAreCountedByGame)
{
    struct Case
    {
        const char* game;
        const char* cards;
        // The exact message expected, or null when the hand must read without errors.
        const char* error;
    };
    const Case cases[] = {
        {"Holdem", R"(["Ah","Kd","2c"])", "Invalid number of hole cards for Holdem: 3"},
        {"Holdem", R"(["Ah","Kd"])", nullptr},
        {"Omaha", R"(["Ah","Kd","2c","3c"])", nullptr},
        {"OmahaHiLo", R"(["Ah","Kd","2c","3c","4c"])", "Invalid number of hole cards for OmahaHiLo: 5"},
        {"Holdem Omaha", R"(["Ah","Kd","2c"])", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.game);
        // The first piece is made a std::string because two plain character pointers can't be
        // joined with +.
        const Model model{
            handWithActions(c.game, std::string(R"({"player_id":0,"action":"Shows Cards","cards":)") + c.cards + "}")};
        if (c.error)
        {
            ASSERT_EQ(model.m_errors.getCount(), 1);
            EXPECT_EQ(model.m_errors[0], c.error);
        }
        else
            EXPECT_TRUE(model.m_errors.isEmpty());
        // The action stays either way.
        ASSERT_EQ(model.rounds.getCount(), 1);
        EXPECT_EQ(model.rounds[0].actions.getCount(), 1);
    }
}

// A bad round costs only itself: it is recorded as an error and skipped, and reading goes on. This
// differs from a text pot number or an action without a player id, which throw.
TEST(OpenHandHistoryReaderTest, RoundWithoutNumericIdIsLeftOut)
{
    const Model model{hand(R"("rounds":[{"id":"1","street":"Flop"},null,{"id":2,"street":"Turn","cards":["5c"]}])")};
    // One error for the id given as text and one for the null entry.
    ASSERT_EQ(model.m_errors.getCount(), 2);
    EXPECT_EQ(model.m_errors[0], "Error, round 'id' is not a number or round is null");
    // The skipped rounds leave no gap, so the round with id 2 is now at index 0. Positions in the
    // list therefore don't have to match the ids.
    ASSERT_EQ(model.rounds.getCount(), 1);
    EXPECT_EQ(model.rounds[0].id, 2);
    EXPECT_EQ(model.rounds[0].street, "Turn");
    ASSERT_EQ(model.rounds[0].cards.getCount(), 1);
}

TEST(OpenHandHistoryReaderTest, CashOutComesFromTheLastRoundsPayouts)
{
    // This text opens with a comma and closes the rounds array itself, so it has to follow
    // directly after the first round.
    const std::string payouts = R"(,{"id":1,"street":"Showdown","actions":[)"
                                R"({"player_id":4,"action":"Payout","amount":12},)"
                                R"({"player_id":4,"action":"PayoutFee","amount":1}]}])";
    const std::string players = R"("players":[{"id":4,"seat":2,"name":"B","display":"Bee","player_bounty":"2.5"}],)";
    // The fee goes in as raw JSON, so "0.5" becomes a number and not a string.
    const auto document = [&](const char* fee) {
        return hand(players + R"("rounds":[{"id":0,"street":"Preflop","actions":[]})" + payouts +
                    R"(,"pots":[{"number":0,"amount":20,"rake":1,"jackpot":null,"player_wins":[)"
                    R"({"player_id":4,"win_amount":19,"cashout_amount":0,"cashout_fee":)" + fee + "}]}]");
    };

    // With a fee of 0 the written cash-out amount of 0 is replaced from the actions of player 4 in
    // the last round. Payout gives 12, then PayoutFee overwrites it with 1, so the result is
    // neither 12 nor the sum 13.
    const Model zeroFee{document("0")};
    ASSERT_TRUE(zeroFee.m_errors.isEmpty());
    EXPECT_TRUE(zeroFee.m_payoutSeen);
    ASSERT_EQ(zeroFee.pots.getCount(), 1);
    EXPECT_DOUBLE_EQ(zeroFee.pots[0].jackpot, 0.0);
    EXPECT_DOUBLE_EQ(zeroFee.pots[0].rake, 1.0);
    ASSERT_EQ(zeroFee.pots[0].player_wins.getCount(), 1);
    // The last payout-like action of the player wins.
    EXPECT_DOUBLE_EQ(zeroFee.pots[0].player_wins[0].cashout_amount, 1.0);
    EXPECT_EQ(zeroFee.players[0].display, "Bee");
    EXPECT_DOUBLE_EQ(zeroFee.players[0].player_bounty, 2.5);

    // A fee other than 0 means the pot already carries its cash-out data, so the written amount of
    // 0 stays although the same payout actions are present.
    const Model withFee{document("0.5")};
    EXPECT_DOUBLE_EQ(withFee.pots[0].player_wins[0].cashout_amount, 0.0);
    EXPECT_DOUBLE_EQ(withFee.pots[0].player_wins[0].cashout_fee, 0.5);
}

TEST(OpenHandHistoryReaderTest, TournamentInfoOfAHand)
{
    const Model model{hand(R"("tournament_info":{"tournament_number":"555","name":"Sunday","currency":"EUR",)"
                           R"("start_date_utc":"2024-01-02T03:04:05","buyin_amount":10,"fee_amount":"1",)"
                           R"("bounty_fee_amount":2,"bounty_value_amount":9,"initial_stack":"x","type":"STT",)"
                           R"("flags":["SNG"],"speed":{"type":"Turbo","round_time":300}})")};
    ASSERT_TRUE(model.m_errors.isEmpty());
    const Model::TournamentInfo& ti = model.tournament_info;
    EXPECT_EQ(ti.tournament_number, "555");
    EXPECT_EQ(ti.name, "Sunday");
    EXPECT_EQ(ti.currency, "EUR");
    // This date has no closing Z, unlike the one in the header table, and is accepted as well.
    EXPECT_TRUE(ti.start_date_utc.IsValid());
    EXPECT_DOUBLE_EQ(ti.buyin_amount, 10.0);
    EXPECT_DOUBLE_EQ(ti.fee_amount, 1.0);
    EXPECT_DOUBLE_EQ(ti.bounty_fee_amount, 2.0);
    // The bounty value is a summary's key only.
    EXPECT_DOUBLE_EQ(ti.bounty_value_amount, 0.0);
    // The text "x" is no number, which gives 0 and no error.
    EXPECT_EQ(ti.initial_stack, 0);
    EXPECT_EQ(ti.type, "STT");
    ASSERT_EQ(ti.flags.getCount(), 1);
    EXPECT_EQ(ti.speed.type, Model::speed_turbo);
    EXPECT_DOUBLE_EQ(ti.speed.round_time, 300.0);
}

TEST(OpenHandHistoryReaderTest, SummaryBuyInIsReadAbove100Only)
{
    // Both documents share this body, so each difference between the two models comes from the
    // version alone. It also closes the object and its wrapper, which is why the openings below
    // end in a comma.
    const std::string body = R"("tournament_number":"T#9","prize_pool":900,"player_count":"90","currency":"PPC",)"
                             R"("tournament_name":"Nightly","end_date_utc":"2024-01-02T05:00:00",)"
                             R"("bounty_fee_amount":1,"flags":["Bounty"],"speed":{"type":"hyper-turbo"},)"
                             R"("tournament_finishes_and_winnings":[)"
                             R"({"player_name":"A","finish_position":1,"prize":"500","still_playing":false},)"
                             R"({"player_name":"B","finish_position":"x","ticket_value":11}]}})";

    // Built by hand because hand() writes the "ohh" wrapper and a fixed version.
    const Model old{wxString::FromUTF8(R"({"ots":{"spec_version":"1.0.0",)" + body)};
    ASSERT_TRUE(old.m_errors.isEmpty());
    EXPECT_EQ(old.m_kind, "ots");
    EXPECT_EQ(old.tournament_number, "T#9");
    EXPECT_DOUBLE_EQ(old.prize_pool, 900.0);
    EXPECT_EQ(old.player_count, 90);
    EXPECT_TRUE(old.end_date_utc.IsValid());
    // For 1.0.0 the bounty fee, flags and speed keep their initial values although the body holds
    // all three. The name and the currency are read for either version.
    EXPECT_DOUBLE_EQ(old.tournament_info.buyin_amount, 0.0);
    EXPECT_DOUBLE_EQ(old.tournament_info.bounty_fee_amount, 0.0);
    EXPECT_TRUE(old.tournament_info.flags.isEmpty());
    EXPECT_EQ(old.tournament_info.speed.type, Model::speed_normal);
    EXPECT_EQ(old.tournament_info.name, "Nightly");
    EXPECT_EQ(old.tournament_info.currency, "PLY");
    ASSERT_EQ(old.tournament_finishes_and_winnings.getCount(), 2);
    EXPECT_DOUBLE_EQ(old.tournament_finishes_and_winnings[0].prize, 500.0);
    // A finish position that is not a number becomes 0, and the entry stays in the list.
    EXPECT_EQ(old.tournament_finishes_and_winnings[1].finish_position, 0);
    EXPECT_DOUBLE_EQ(old.tournament_finishes_and_winnings[1].ticket_value, 11.0);

    const Model newer{wxString::FromUTF8(R"({"ots":{"spec_version":"1.0.1",)" + body)};
    ASSERT_TRUE(newer.m_errors.isEmpty());
    // No buy-in written: the reader's stand-in amount.
    EXPECT_DOUBLE_EQ(newer.tournament_info.buyin_amount, 1.11);
    EXPECT_DOUBLE_EQ(newer.tournament_info.bounty_fee_amount, 1.0);
    ASSERT_EQ(newer.tournament_info.flags.getCount(), 1);
    EXPECT_EQ(newer.tournament_info.speed.type, Model::speed_hyper_turbo);
}

TEST(OpenHandHistoryReaderTest, FlagAndSpeedConversions)
{
    Array<wxString> words;
    words.add("SNG");
    words.add("Bounty");
    words.add("Unknown");
    // The letters come out in the order of the conversion table, not of the words: SNG, Bounty
    // gives "BS". A word without a letter is dropped silently.
    EXPECT_EQ(Model::getAllTDFlagsFromOtsFlags(words), "BS");

    // The same table order rules the way back, so "SB" gives Bounty first.
    const Array<wxString> fromSB = Model::getAllOtsFlagsFromTDFlags("SB");
    ASSERT_EQ(fromSB.getCount(), 2);
    EXPECT_EQ(fromSB[0], "Bounty");
    EXPECT_EQ(fromSB[1], "SNG");
    // Letters are case sensitive: "s" is Satellite, while "S" above is SNG.
    const Array<wxString> fromS = Model::getAllOtsFlagsFromTDFlags("s");
    ASSERT_EQ(fromS.getCount(), 1);
    EXPECT_EQ(fromS[0], "Satellite");

    // Every word goes to its letter and back.
    const wxString all = "BDdFfLMmpbPERSsOTU";
    // This holds only because the text lists its letters in table order; a flag added to the table
    // has to be put at the matching place here.
    EXPECT_EQ(Model::getAllTDFlagsFromOtsFlags(Model::getAllOtsFlagsFromTDFlags(all)), all);

    const wxJSONValue turbo = Model::dbTournamentSpeedTypeToStringType("T");
    EXPECT_EQ(turbo["type"].AsString(), "Turbo");
    EXPECT_EQ(turbo["round_time"].AsInt(), 300);
    // An unknown letter still gives an object with both keys, holding an empty type and a round
    // time of 0.
    const wxJSONValue unknown = Model::dbTournamentSpeedTypeToStringType("x");
    EXPECT_EQ(unknown["type"].AsString(), "");
    EXPECT_EQ(unknown["round_time"].AsInt(), 0);

    EXPECT_EQ(Model::stringToSpeedType("Super-Turbo"), Model::speed_super_turbo);
    // The leading space is not trimmed, so the word matches no known speed.
    EXPECT_EQ(Model::stringToSpeedType(" turbo"), Model::speed_other);
    EXPECT_EQ(Model::stringToRoundAction("Post Extra Blind"), Model::action_post_extra_blind);

    EXPECT_EQ(Model::stringArrayToJson(Array<wxString>()).Size(), 0);
    // "Unknown" survives here, since this round trip copies the words without consulting the flag
    // table.
    EXPECT_EQ(Model::jsonArrayToStringArray(Model::stringArrayToJson(words)).getCount(), 3);
}
}
