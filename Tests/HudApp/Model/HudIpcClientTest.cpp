// The command dispatch of the HUD program's channel client on batches of records as the
// reader thread copies them out of the pipe: options with their kinds, item commands, and
// damaged records.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include "HudAppTestSupport.h"
#include "HudApp/HudIpcClient.h"
#include "HudApp/Items/TableItemHud.h"
#include "HudApp/Settings/GuiOptions.h"
#include "HudApp/Settings/HudOptions.h"
#include "HudApp/Settings/Options.h"
#include "Hud/Channel/vnxPipe.h"
#include "Support/GuiFixture.h"

using HudAppTest::encode;
using HudAppTest::option;

namespace
{
// Feeds encoded batches straight to dispatchBatch, with no pipe and no reader thread, and reads
// the outcome from the static options and the item table.
class HudIpcClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The options are static and outlive a test, so they are reset on both sides of it.
        Options::resetForTests();
        HudOptions::resetForTests();
        TableItemHud::startup();
    }
    void TearDown() override
    {
        TableItemHud::shutdown();
        Options::resetForTests();
        HudOptions::resetForTests();
    }

    void dispatch(std::initializer_list<const HudCommand*> commands)
    {
        // The batch is passed as a begin and an end pointer, the end being one past the last byte;
        // the vector keeps the bytes alive during the call.
        const std::vector<uint8_t> bytes = encode(commands);
        client.dispatchBatch(bytes.data(), bytes.data() + bytes.size());
    }

    HudIpcClient client; // never connected: its requests go nowhere
};
}

// Dispatches nothing: these are the values after a reset, and the tests below rely on them, such
// as 90 for the opacity and 0 for the overlap.
TEST_F(HudIpcClientTest, OptionsBeforeTheMainProgramSendsThem)
{
    EXPECT_EQ(90, HudOptions::lowOpacityTranslucency());
    EXPECT_TRUE(HudOptions::vectorScaling());
    EXPECT_TRUE(HudOptions::showEquityPercentages());
    EXPECT_TRUE(HudOptions::showGroupOutline());
    EXPECT_EQ(0, Options::coverOverlap());
    EXPECT_EQ("", HudOptions::belowMinOppsIndicator());
    EXPECT_EQ("", Options::getDataDirectory());
}

TEST_F(HudIpcClientTest, OptionsTakeTheirValueOnlyInTheirOwnKind)
{
    struct Row
    {
        // The command's value kind comes from the option() overload picked in the row, and the
        // check runs after that command alone was dispatched.
        HudCommand command;
        std::function<bool()> holds;
        const char* what;
    };
    // Vector scaling is on after a reset, so the row that sends the number 1 shows more than a
    // skipped value: the switch goes off. The "Language" row can fail only if the dispatch itself
    // does.
    Row rows[] = {
        {option("CoverOverlap", 12), [] { return Options::coverOverlap() == 12; }, "overlap as a number"},
        {option("CoverOverlap", wxString("12")), [] { return Options::coverOverlap() == 0; }, "overlap as a text"},
        {option("LowOpacityTranslucency", 40), [] { return HudOptions::lowOpacityTranslucency() == 40; }, "opacity"},
        {option("VectorScaling", false), [] { return !HudOptions::vectorScaling(); }, "vector scaling"},
        {option("VectorScaling", 1), [] { return !HudOptions::vectorScaling(); }, "a switch sent as a number"},
        {option("GroupOutline", false), [] { return !HudOptions::showGroupOutline(); }, "outline"},
        {option("ShowEquityPercentages", false), [] { return !HudOptions::showEquityPercentages(); }, "equity"},
        {option("BelowMinOppsIndicator", wxString("-")), [] { return HudOptions::belowMinOppsIndicator() == "-"; },
         "indicator"},
        {option("ThemeDeck", wxString("Dark")), [] { return GuiOptions::themeDeck() == "Dark"; }, "deck"},
        {option("DataDirectory", wxString("/data")), [] { return Options::getDataDirectory() == "/data"; }, "data"},
        {option("ConfigFile", wxString("/c/Velvane.cfg")),
         [] { return Options::getConfigFile() == "/c/Velvane.cfg" && Options::getConfigDirectory() == "/c"; },
         "settings file"},
        {option("coveroverlap", 5), [] { return Options::coverOverlap() == 0; }, "names are exact"},
        {option("Language", wxString("de")), [] { return true; }, "ignored"},
    };
    for (Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Without a reset per row, the 12 of the first row would still stand when the second
        // expects 0.
        Options::resetForTests();
        HudOptions::resetForTests();
        dispatch({&row.command});
        EXPECT_TRUE(row.holds());
    }
}

// Two kinds of command share one batch, so the second is reached only if the dispatcher steps
// correctly over the first. The suffix in 9u matters: it pushes an unsigned value, the plain 1 a
// signed one.
TEST_F(HudIpcClientTest, ItemAndHandCommandsReachTheItemTable)
{
    const HudCommand create = HudAppTest::createText(5, "12");
    HudCommand hand(HUD_CMD_UPDATE_HAND);
    hand.push(9u);
    hand.push(1);
    hand.push(wxString("line"));
    dispatch({&create, &hand});
    EXPECT_FALSE(TableItemHud::getItem(5).isNull());
    EXPECT_EQ(1, TableItemHud::getHandInfo(9).getCount());
}

TEST_F(HudIpcClientTest, ADamagedRecordEndsTheBatchAndIsLogged)
{
    const HudCommand before = option("CoverOverlap", 3);
    const HudCommand after = option("LowOpacityTranslucency", 10);
    std::vector<uint8_t> bytes = encode({&before});
    const size_t damaged = bytes.size();
    // The batch is now three records: a whole one, the one about to be damaged at offset
    // `damaged`, and a whole one that must not be applied.
    std::vector<uint8_t> tail = encode({&before, &after});
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    // A length below the header: nothing after it can be found again.
    bytes[damaged] = 4;
    bytes[damaged + 1] = 0;

    // Made just before the dispatch, so the single line expected below can come from this batch
    // only.
    const HudAppTest::LogWatch log;
    client.dispatchBatch(bytes.data(), bytes.data() + bytes.size());
    EXPECT_EQ(3, Options::coverOverlap());
    EXPECT_EQ(90, HudOptions::lowOpacityTranslucency());
    const std::vector<wxString> lines = log.lines("HudIpcClient");
    ASSERT_EQ(1u, lines.size());
    EXPECT_TRUE(lines[0].Contains("Damaged command")) << lines[0];

    // A record that claims more bytes than were copied.
    std::vector<uint8_t> cut = encode({&after});
    // The record still states its full length while three bytes of it are gone, so it must be left
    // unapplied and the opacity stays 90.
    cut.resize(cut.size() - 3);
    client.dispatchBatch(cut.data(), cut.data() + cut.size());
    EXPECT_EQ(90, HudOptions::lowOpacityTranslucency());
}

namespace
{
// The overflow word of a pipe's header, read through a mapping of our own (reading the
// pipe would reset it).
int32_t overflowOf(const char* name)
{
    // -1 stands for a mapping that could not be opened, which keeps it apart from a count of 0.
    const std::string map = vnxPipe::objectName(name) + "_map";
    const int fd = shm_open(map.c_str(), O_RDONLY, 0);
    if (fd < 0)
        return -1;
    void* header = mmap(nullptr, vnxPipe::headerSize, PROT_READ, MAP_SHARED, fd, 0);
    // A mapping stays valid after its descriptor is closed.
    close(fd);
    if (header == MAP_FAILED)
        return -1;
    int32_t overflow = 0;
    std::memcpy(&overflow, static_cast<const uint8_t*>(header) + 4, sizeof overflow);
    munmap(header, vnxPipe::headerSize);
    return overflow;
}
}

// The reader thread is a toolkit thread: this one needs the toolkit up.
class GuiHudIpcClient : public GuiFixture
{
};

// Three requests of 41 bytes go to a pipe with room for 100: two take 82, the third finds 18 left
// and is dropped whole.
TEST_F(GuiHudIpcClient, ARequestThatDoesNotFitIsDroppedAndCountedAsOverflow)
{
    // The process id in the channel suffix keeps test programs running side by side apart, so it
    // is set before the pipes are created.
    setenv(vnxPipe::channelVariable, ("o" + std::to_string(getpid())).c_str(), 1);
    vnxPipe commands;
    vnxPipe replies;
    ASSERT_TRUE(commands.Create(HudIpcClient::receivePipeName, 0x40000));
    ASSERT_TRUE(replies.Create(HudIpcClient::sendPipeName, vnxPipe::headerSize + 100));
    HudIpcClient connected;
    ASSERT_TRUE(connected.connect());
    EXPECT_EQ(8u, replies.Version());

    HudCommand request(HUD_CMD_ITEM_CLICK_DATA);
    request.push(wxString(30, 'x')); // 41 bytes: two fit into 100
    for (int i = 0; i < 3; ++i)
        connected.request(request);
    // Has to come before the read below, which resets the counter. It holds the 41 bytes of the
    // one dropped request, not a number of requests.
    EXPECT_EQ(request.size(), overflowOf(HudIpcClient::sendPipeName));
    uint8_t* start = nullptr;
    // Returns the end of the waiting bytes and sets the start; 82 bytes lie between them.
    uint8_t* end = replies.FastReadBegin(&start);
    ASSERT_NE(nullptr, end);
    EXPECT_EQ(2 * request.size(), end - start) << "the two that fit are whole";
    replies.FastReadEnd();

    connected.disconnect();
    unsetenv(vnxPipe::channelVariable);
}
