// The CoinPoker format dispatcher: which layout a file is read in, what happens to lines
// before any layout was chosen, a refused text after a choice, and one reset for both
// readers over the one shared parser base. The app-club reader here is a small reader of
// lines beginning "Club Hand #" that records what reaches it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Database/Lookups/CurrencyManager.h"
#include "Sites/CoinPoker/CoinPokerDispatchHandHistory.h"
#include "Support/ParseEventRecorder.h"

namespace
{
class RecordingClubReader : public virtual HandHistory
{
public:
    RecordingClubReader(int siteId, const wxString& siteName, const wxString& displayName)
        : HandHistory(siteId, siteName, displayName)
    {
    }
    bool supportsHistory(const wxString&, const wxString& text) override { return text.find("Hand #") != wxString::npos; }
    bool nextLine(wxString line) override
    {
        lines.push_back(line.utf8_string());
        onLine(line);
        return true;
    }
    void reset() override
    {
        ++resets;
        HandHistory::reset();
    }

    std::vector<std::string> lines;
    int resets = 0;
};

using Dispatch = CoinPokerDispatch<RecordingClubReader>;

const std::string kCoinHeader = "CoinPoker Hand #11: Hold'em No Limit (0.05/0.10) 2023/05/01 10:00:00 GMT";

class CoinPokerDispatcher : public testing::Test
{
protected:
    void SetUp() override { CurrencyManager::m_inst.init(); }
};

TEST_F(CoinPokerDispatcher, ChoosesTheLayout)
{
    struct Row
    {
        const char* what;
        std::string text;
        bool accepted;
        int format;
    };
    const std::vector<Row> rows = {
        {"both accept: CoinPoker's own layout", kCoinHeader, true, Dispatch::FormatCoinPoker},
        {"a PokerStars header is never CoinPoker's", "PokerStars Hand #1: CoinPoker Hand #2", true,
         Dispatch::FormatAppClub},
        {"only the club reader accepts", "Club Hand #5: x", true, Dispatch::FormatAppClub},
        {"neither accepts", "nothing here", false, Dispatch::FormatNone},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        Dispatch parser;
        EXPECT_EQ(parser.supportsHistory("", wxString::FromUTF8(row.text)), row.accepted);
        EXPECT_EQ(parser.format(), row.format);
        EXPECT_EQ(parser.getSiteId(), 5600);
        EXPECT_EQ(parser.getSiteName(), "CoinPoker");
    }
}

TEST_F(CoinPokerDispatcher, LinesBeforeAnyChoiceAreDropped)
{
    Dispatch parser;
    ParseEventRecorder recorder(parser);
    parser.nextLine(wxString::FromUTF8(kCoinHeader));
    parser.nextLine("Club Hand #5: x");
    EXPECT_TRUE(recorder.events().empty());
    EXPECT_TRUE(parser.lines.empty());
}

TEST_F(CoinPokerDispatcher, LinesGoToTheChosenReaderOnly)
{
    Dispatch parser;
    ParseEventRecorder recorder(parser);
    ASSERT_TRUE(parser.supportsHistory("", wxString::FromUTF8(kCoinHeader)));
    parser.nextLine(wxString::FromUTF8(kCoinHeader));
    EXPECT_EQ(recorder.eventsNamed("onHandBegin").size(), 1u);
    // A refused text leaves the choice in force; the club layout's lines still go to the
    // CoinPoker reader, also after a reset.
    EXPECT_FALSE(parser.supportsHistory("", "nothing here"));
    parser.reset();
    parser.nextLine("Club Hand #5: x");
    EXPECT_TRUE(parser.lines.empty());
    EXPECT_EQ(parser.format(), Dispatch::FormatCoinPoker);

    ASSERT_TRUE(parser.supportsHistory("", "Club Hand #5: x"));
    parser.nextLine("Club Hand #5: x");
    EXPECT_EQ(parser.lines, std::vector<std::string>{"Club Hand #5: x"});
    EXPECT_EQ(recorder.eventsNamed("onHandBegin").size(), 1u);
}

TEST_F(CoinPokerDispatcher, AnErrorOfTheCoinPokerReaderResetsBoth)
{
    Dispatch parser;
    ParseEventRecorder recorder(parser, false);
    ASSERT_TRUE(parser.supportsHistory("", wxString::FromUTF8(kCoinHeader)));
    parser.nextLine(wxString::FromUTF8(kCoinHeader));
    // Lines queued for reading again belong to the shared base; the reset drops them.
    parser.pushLine("queued", false, false);
    ASSERT_TRUE(parser.hasLine());
    const int before = parser.resets;
    parser.nextLine("Table 'T' 6-max"); // no button: the table line fails and resets
    EXPECT_EQ(recorder.eventsNamed("onError").size(), 1u);
    EXPECT_EQ(parser.resets, before + 1);
    EXPECT_FALSE(parser.hasLine());
    EXPECT_EQ(parser.state(), CoinPokerHandHistory::GameInfo);
}

TEST_F(CoinPokerDispatcher, TheProgramsDispatcherReadsCoinPokerText)
{
    CoinPokerDispatchHandHistory parser;
    EXPECT_TRUE(parser.supportsHistory("", wxString::FromUTF8(kCoinHeader)));
    EXPECT_EQ(parser.format(), CoinPokerDispatchHandHistory::FormatCoinPoker);
}
} // namespace
