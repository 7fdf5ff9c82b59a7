// The hand requests of the add-on apps ("get_hands", "get_hands_to_file",
// "get_hands_to_shared_memory") on imported PokerStars cash and tournament hands.
#include "ApiRequestFixture.h"

#include <algorithm>
#include <regex>
#include <set>
#include <utility>

#include <wx/filename.h>

#include "Core/Buffer.h"
#include "Core/Digests.h"
#include "Database/ConnectionManager.h"

using namespace ApiRequestTest;

namespace
{
// Calls the hand operations directly through run(), without a channel, and checks their results,
// error codes and log lines against imported hands. Requests are put together from selector()
// texts, and decoded() turns the base64 results back into hand texts that can be searched or
// compared. The rules checked throughout are that each hand comes once, cash hands come before
// tournament hands, and a failed read is reported as an error and never as an empty list. Some
// tests damage or drop stored tables, so within them the order of steps matters.
class CorpusPgApiHandRequests : public ApiRequestFixture
{
protected:
    void SetUp() override
    {
        ApiRequestFixture::SetUp();
        // Stops here when the base fixture skipped or failed, since the queries below need its
        // database.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_cash1 = scalar("SELECT hand_no FROM cash_hand_summary ORDER BY hand_no LIMIT 1");
        // OFFSET 1 takes the next hand in the same order, so the tests have two cash hands to tell
        // apart.
        m_cash2 = scalar("SELECT hand_no FROM cash_hand_summary ORDER BY hand_no LIMIT 1 OFFSET 1");
        m_tourney = scalar("SELECT hand_no FROM tourney_hand_summary ORDER BY hand_no LIMIT 1");
        // An empty number would make isHand() true for any text, because an empty string is found
        // everywhere.
        ASSERT_FALSE(m_cash1.empty() || m_cash2.empty() || m_tourney.empty());
    }

    // Site 100 is the one the tests expect their hands under; another number asks for a hand that
    // should not match. The hand number is inserted without escaping, so selector("7") gives
    // {"site_id": 100, "hand_no": "7"}.
    static std::string selector(const std::string& hand, int site = 100)
    {
        return "{\"site_id\": " + std::to_string(site) + ", \"hand_no\": \"" + hand + "\"}";
    }
    // The request's texts decoded.
    static std::vector<std::string> decoded(const wxJSONValue& list)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list.Size(); ++i)
        {
            // The size is passed along explicitly, so the text keeps its full length even if it
            // contains zero bytes.
            const Buffer bytes = vnxBase64Decode(list[static_cast<unsigned>(i)].AsString());
            out.emplace_back(reinterpret_cast<const char*>(bytes.getData()), static_cast<size_t>(bytes.getSize()));
        }
        return out;
    }
    // The text without the equities of its showdowns, which are drawn anew by chance
    // whenever the hand is read.
    static std::string withoutEquities(const std::string& text)
    {
        // The leading space is part of the match, so the attribute goes together with its
        // separator: <P equity="41.5" x="1"> becomes <P x="1">. It also keeps longer attribute
        // names that merely end in one of these words from matching. Being static, the expression
        // is compiled once.
        static const std::regex equity(" (equity|pot_eq|potRunIt2x_eq)=\"[^\"]*\"");
        return std::regex_replace(text, equity, "");
    }
    // Whether the normalised hand text is of that hand.
    static bool isHand(const std::string& text, const std::string& hand)
    {
        return text.find(hand) != std::string::npos;
    }

    std::string m_cash1, m_cash2, m_tourney;
};
} // namespace

TEST_F(CorpusPgApiHandRequests, HandsComeOnceEachCashFirst)
{
    // Tournament first, a cash hand twice, an entry without a hand number in between.
    const std::string params = "{\"hands\": [" + selector(m_tourney) + ", " + selector(m_cash2) +
                               ", {\"site_id\": 100}, " + selector(m_cash1) + ", " + selector(m_cash2) + "]}";
    // Five entries go in: one has no hand number and one is a repeat, which leaves three hands.
    const Outcome out = run(ApiOps::getHands, params);
    ASSERT_TRUE(out.ok) << u8(out.error);
    const std::vector<std::string> hands = decoded(out.result);
    ASSERT_EQ(hands.size(), 3u);
    // Only the order of the two kinds is fixed. The two cash hands may come either way round, so
    // both are accepted in each place.
    EXPECT_TRUE(isHand(hands[0], m_cash1) || isHand(hands[0], m_cash2));
    EXPECT_TRUE(isHand(hands[1], m_cash1) || isHand(hands[1], m_cash2));
    EXPECT_TRUE(isHand(hands[2], m_tourney)) << "tournament hands after the cash hands";
    EXPECT_EQ(hands[0].find("<HandHistory data="), std::string::npos) << "no native text unless asked";
    // Entries are counted from 0, so the third one is reported as entry 2.
    EXPECT_TRUE(loggedLine("vnApiRequest", "'get_hands' array entry 2 missing site_id/hand_no"));

    // Empty selections give an empty list; a number of another site gives nothing.
    for (const std::string& empty : {std::string("{\"hands\": []}"), "{\"hands\": [" + selector(m_cash1, 3) + "]}"})
    {
        const Outcome none = run(ApiOps::getHands, empty);
        ASSERT_TRUE(none.ok) << u8(none.error);
        EXPECT_EQ(text(none.result), "[]");
    }
}

// Compares one large request with many single ones, so that handling many hands together can
// neither lose, repeat nor mix up any of them.
TEST_F(CorpusPgApiHandRequests, ManyHandsOfBothKindsComeOnceEachAsTheyComeOneByOne)
{
    // Every stored hand, tournament hands first and each asked for twice.
    std::vector<std::string> cash;
    std::vector<std::string> tourney;
    for (auto [sql, list] : {std::pair{"SELECT hand_no FROM cash_hand_summary ORDER BY hand_no", &cash},
                             std::pair{"SELECT hand_no FROM tourney_hand_summary ORDER BY hand_no", &tourney}})
    {
        const std::string all = rows(sql);
        // Splits the '|' separated rows. For "a|b" the first piece ends at 1 and the next starts
        // at 2; no further '|' is found, so the end is capped at the size 3, and the start then
        // moves to 4 and ends the loop.
        for (size_t at = 0; at <= all.size();)
        {
            const size_t end = std::min(all.find('|', at), all.size());
            list->push_back(all.substr(at, end - at));
            at = end + 1;
        }
    }
    ASSERT_GT(cash.size(), 40u) << "enough hands to share out";
    ASSERT_FALSE(tourney.empty());
    std::string params = "{\"hands\": [";
    // Going through both lists twice puts tournament hands first and asks for each hand two times.
    for (const std::vector<std::string>* list : {&tourney, &cash, &tourney, &cash})
        for (const std::string& hand : *list)
            params += (params.back() == '[' ? "" : ", ") + selector(hand);
    const Outcome out = run(ApiOps::getHands, params + "]}");
    ASSERT_TRUE(out.ok) << u8(out.error);
    std::vector<std::string> hands = decoded(out.result);
    // Half the number of entries sent, since each repeat must be dropped.
    ASSERT_EQ(hands.size(), cash.size() + tourney.size());
    // Without this, two reads of the same hand could differ in their random equities and the
    // comparisons below would fail by chance.
    for (std::string& hand : hands)
        hand = withoutEquities(hand);

    // The texts of the hands asked for one at a time: cash ones first, in the database's
    // order, then the tournament ones.
    auto alone = [&](const std::string& hand) {
        // EXPECT is used because the lambda returns a value; the empty case is handled at the end
        // so that a failed request does not index into nothing.
        const Outcome one = run(ApiOps::getHands, "{\"hands\": [" + selector(hand) + "]}");
        EXPECT_TRUE(one.ok) << u8(one.error);
        const std::vector<std::string> texts = decoded(one.result);
        EXPECT_EQ(texts.size(), 1u) << hand;
        return texts.empty() ? std::string() : withoutEquities(texts[0]);
    };
    // Multisets ignore the order within a kind but still count equal texts, so a repeated or lost
    // hand shows up.
    std::multiset<std::string> cashTexts;
    std::multiset<std::string> tourneyTexts;
    for (const std::string& hand : cash)
        cashTexts.insert(alone(hand));
    for (const std::string& hand : tourney)
        tourneyTexts.insert(alone(hand));
    // The split at cash.size() is itself the check of the order: a tournament text before that
    // point would make both comparisons fail.
    EXPECT_EQ(std::multiset<std::string>(hands.begin(), hands.begin() + cash.size()), cashTexts);
    EXPECT_EQ(std::multiset<std::string>(hands.begin() + cash.size(), hands.end()), tourneyTexts);

    // A stored hand among many that does not parse is left out, and only that one.
    const std::string broken = cash[cash.size() / 2];
    // Fetched before the update, because afterwards the hand no longer parses and its text could
    // not be obtained.
    const std::string brokenText = alone(broken);
    exec("UPDATE cash_hand_histories SET history = 'not a hand' WHERE id_hand = (SELECT id_hand FROM "
         "cash_hand_summary WHERE hand_no = '" + broken + "')");
    const Outcome fewer = run(ApiOps::getHands, params + "]}");
    ASSERT_TRUE(fewer.ok) << u8(fewer.error);
    std::vector<std::string> left = decoded(fewer.result);
    for (std::string& hand : left)
        hand = withoutEquities(hand);
    std::multiset<std::string> expected(hands.begin(), hands.end());
    // The text must be unique, or removing one copy would not show which hand was left out.
    ASSERT_EQ(expected.count(brokenText), 1u);
    // Erasing through the iterator removes a single element, where erasing by value would remove
    // all equal ones.
    expected.erase(expected.find(brokenText));
    EXPECT_EQ(std::multiset<std::string>(left.begin(), left.end()), expected);
    // One cash hand fewer moves the boundary: with 50 cash hands, the first 49 texts must now be
    // the cash ones.
    EXPECT_EQ(std::multiset<std::string>(left.begin(), left.begin() + cash.size() - 1), [&] {
        std::multiset<std::string> rest = cashTexts;
        rest.erase(rest.find(brokenText));
        return rest;
    }()) << "still cash first";
    EXPECT_TRUE(loggedLine("vnApiRequest (ERROR)", "Unable to parse stored hand"));
}

// include_native adds the site's original text as a base64 attribute inside the normalised hand,
// so it has to be decoded a second time.
TEST_F(CorpusPgApiHandRequests, NativeTextAndLiteralHandNumbers)
{
    const Outcome native =
        run(ApiOps::getHands, "{\"include_native\": true, \"hands\": [" + selector(m_cash1) + "]}");
    ASSERT_TRUE(native.ok) << u8(native.error);
    const std::vector<std::string> hands = decoded(native.result);
    ASSERT_EQ(hands.size(), 1u);
    const size_t at = hands[0].find("<HandHistory data=\"");
    ASSERT_NE(at, std::string::npos);
    // 19 is the length of the tag start searched for above. With the tag at 10 the value begins at
    // 29, and a closing quote at 49 gives 20 characters. Base64 has no quotes, so the next one
    // ends the value.
    const std::string data = hands[0].substr(at + 19, hands[0].find('"', at + 19) - at - 19);
    const Buffer site = vnxBase64Decode(wxString::FromUTF8(data));
    const std::string own(reinterpret_cast<const char*>(site.getData()), static_cast<size_t>(site.getSize()));
    EXPECT_NE(own.find("PokerStars"), std::string::npos) << "the site's own text";
    EXPECT_NE(own.find(m_cash1), std::string::npos);

    // A quote in a hand number is part of the number: it matches nothing and breaks nothing.
    const Outcome quoted = run(ApiOps::getHands, "{\"hands\": [{\"site_id\": 100, \"hand_no\": \"" + m_cash1 +
                                                     "' OR 'a'='a\"}, " + selector(m_cash2) + "]}");
    ASSERT_TRUE(quoted.ok) << u8(quoted.error);
    const std::vector<std::string> one = decoded(quoted.result);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(isHand(one[0], m_cash2));
}

TEST_F(CorpusPgApiHandRequests, AnUnreadableDatabaseIsAnErrorNotAnEmptyList)
{
    // No connection: the active database is a server that is not there.
    manager().setActiveDatabaseName("Down");
    Outcome out = run(ApiOps::getHands, "{\"hands\": [" + selector(m_cash1) + "]}");
    // Switched back before the checks, since the rest of the test needs the working database.
    manager().setActiveDatabaseName("Main");
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.code, -32603);
    // rfind with position 0 only matches at the start, so this is a test for the prefix. The next
    // check demands that a reason follows it.
    EXPECT_EQ(u8(out.error).rfind("Unable to retrieve hands from database.  Reason: ", 0), 0u) << u8(out.error);
    EXPECT_GT(out.error.length(), wxString("Unable to retrieve hands from database.  Reason: ").length());
    EXPECT_NE(u8(out.error).find("Down"), std::string::npos) << u8(out.error);

    // A failing read, for the file form too: no file of a misleading 0 hands.
    exec("DROP TABLE tourney_hand_histories");
    TestSupport::TempDir dir;
    const wxString file = dir.file("hands.txt");
    // One parameter text serves all three operations. The shared memory form reports the failed
    // read too, not its platform refusal, so the read comes first there.
    for (ApiOperationFn op : {ApiOps::getHands, ApiOps::getHandsToFile, ApiOps::getHandsToSharedMemory})
    {
        out = run(op, "{\"file_name\": \"" + u8(file) + "\", \"memory_name\": \"m\", \"memory_size\": 10, "
                      "\"hands\": [" + selector(m_cash1) + "]}");
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.code, -32603);
        EXPECT_NE(u8(out.error).find("tourney_hand_histories"), std::string::npos) << u8(out.error);
    }
    // The target must not even be created, as an empty file would look like a valid export of no
    // hands.
    EXPECT_FALSE(wxFileName::FileExists(file));
    EXPECT_TRUE(loggedLine("vnApiRequest (ERROR)", "Unable to get retrieve hands from database.  Reason: "));
}

TEST_F(CorpusPgApiHandRequests, AStoredHandThatDoesNotParseIsLeftOutAndLogged)
{
    // Only the stored text is spoiled. The summary row stays, so the hand is still found and fails
    // at parsing.
    exec("UPDATE cash_hand_histories SET history = 'not a hand' WHERE id_hand = (SELECT id_hand FROM "
         "cash_hand_summary WHERE hand_no = '" + m_cash1 + "')");
    const Outcome out = run(ApiOps::getHands, "{\"hands\": [" + selector(m_cash1) + ", " + selector(m_cash2) + "]}");
    ASSERT_TRUE(out.ok) << u8(out.error);
    const std::vector<std::string> hands = decoded(out.result);
    ASSERT_EQ(hands.size(), 1u);
    EXPECT_TRUE(isHand(hands[0], m_cash2));
    EXPECT_TRUE(loggedLine("vnApiRequest (ERROR)", "Unable to parse stored hand"));
}

TEST_F(CorpusPgApiHandRequests, HandsToFileAndToSharedMemory)
{
    TestSupport::TempDir dir;
    const wxString file = dir.file("hands.txt");
    ASSERT_TRUE(TestSupport::writeFile(file, "old content that must go"));
    Outcome out = run(ApiOps::getHandsToFile, "{\"file_name\": \"" + u8(file) + "\", \"hands\": [" +
                                                  selector(m_tourney) + ", " + selector(m_cash1) + "]}");
    ASSERT_TRUE(out.ok) << u8(out.error);
    // The file form returns the number of hands written, not their texts.
    EXPECT_EQ(out.result.AsInt(), 2);
    const std::string written = TestSupport::readFile(file);
    EXPECT_EQ(written.find("old content"), std::string::npos);
    const size_t cash = written.find(m_cash1);
    const size_t tourney = written.find(m_tourney);
    ASSERT_NE(cash, std::string::npos);
    ASSERT_NE(tourney, std::string::npos);
    // The tournament hand was asked for first, so this shows that the file follows the same order
    // as the list.
    EXPECT_LT(cash, tourney);
    // The last hand is followed by a blank line as well.
    EXPECT_EQ(written.substr(written.size() - 2), "\n\n");

    // Nothing selected is still a success: the file is emptied and the count is 0.
    out = run(ApiOps::getHandsToFile, "{\"file_name\": \"" + u8(file) + "\", \"hands\": []}");
    ASSERT_TRUE(out.ok) << u8(out.error);
    EXPECT_EQ(out.result.AsInt(), 0);
    EXPECT_EQ(TestSupport::readFile(file), "");

    // The folder is not created on demand, so even an empty selection fails when the file cannot
    // be opened.
    const wxString missing = dir.file("no such folder/hands.txt");
    out = run(ApiOps::getHandsToFile, "{\"file_name\": \"" + u8(missing) + "\", \"hands\": []}");
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.code, -1);
    EXPECT_EQ(u8(out.error), "Unable to write to file: '" + u8(missing) + "'");

    // Called directly, the operation gets this far without memory_name or memory_size; over the
    // channel their absence is reported first.
    out = run(ApiOps::getHandsToSharedMemory, "{\"hands\": [" + selector(m_cash1) + "]}");
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.code, -1);
    EXPECT_EQ(u8(out.error), "Not supported on this platform");
}

TEST_F(CorpusPgApiHandRequests, RefusalsComeBeforeAnyRead)
{
    for (ApiOperationFn op : {ApiOps::getHands, ApiOps::getHandsToFile, ApiOps::getHandsToSharedMemory})
    {
        // file_name is present, so the missing hands list is the only thing all three can complain
        // about.
        const Outcome out = run(op, "{\"file_name\": \"x\"}");
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.code, -32602);
        EXPECT_EQ(u8(out.error), "Parameter 'hands' required");
    }

    // While the database is being updated every read of the apps is refused.
    ConnectionManager::IsUpdatingFn previous = ConnectionManager::setIsUpdatingHook([] { return true; });
    // Each parameter text names what its operation needs, so that the update is the reason for the
    // refusal. For shared memory, 120 in place of -1 also shows that this check comes before the
    // platform one.
    const struct
    {
        ApiOperationFn op;
        const char* params;
    } cases[] = {
        {ApiOps::getHands, "{\"hands\": []}"},
        {ApiOps::getHandsToFile, "{\"hands\": [], \"file_name\": \"x\"}"},
        {ApiOps::getHandsToSharedMemory, "{\"hands\": []}"},
        {ApiOps::getStats, "{\"table_type\": \"cash\"}"},
        {ApiOps::queryStats, "{\"table_type\": \"cash\", \"site_id\": 100, \"stats\": [\"VPIP\"]}"},
    };
    for (const auto& c : cases)
    {
        const Outcome out = run(c.op, c.params);
        EXPECT_FALSE(out.ok) << c.params;
        EXPECT_EQ(out.code, 120) << c.params;
        EXPECT_EQ(u8(out.error), "The database is currently being updated");
    }
    // The hook is shared by the whole process, so leaving it set would make later reads fail with
    // 120.
    ConnectionManager::setIsUpdatingHook(previous);
}
