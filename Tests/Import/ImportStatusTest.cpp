// The import status log without a display: the texts it makes of a line (cut, time stamp,
// log line) and what a report does while no panel exists.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Core/GuiThreadExecutor.h"
#include "Import/ImportStatus.h"
#include "Support/LoggedUserFolder.h"

// The longest text left whole has 511 characters. From 512 on, the first 508 are kept and three
// dots added, and 508 + 3 = 511 is again the longest text shown.
TEST(ImportStatusTexts, MessagesAreCutFrom512Characters)
{
    struct Case
    {
        size_t length;
        size_t shownLength;
        bool cut;
    };
    const std::vector<Case> cases = {{0, 0, false}, {511, 511, false}, {512, 511, true}, {513, 511, true},
                                     {5000, 511, true}};
    for (const Case& c : cases)
    {
        // The letters run from a to z over and over, so the comparison of the first 508 notices
        // text shifted by one place, which a row of equal letters would hide.
        SCOPED_TRACE(c.length);
        wxString message;
        for (size_t i = 0; i < c.length; ++i)
            message += wxUniChar('a' + static_cast<int>(i % 26));
        const wxString shown = vnImportStatus::cutMessage(message);
        EXPECT_EQ(shown.length(), c.shownLength);
        if (c.cut)
        {
            EXPECT_EQ(shown.Left(508), message.Left(508));
            EXPECT_TRUE(shown.EndsWith("..."));
        }
        else
            EXPECT_EQ(shown, message);
    }
}

TEST(ImportStatusTexts, TimeStampsUseTheTwelveHourClock)
{
    // Hour 0 is shown as 12 am, hour 12 as 12 pm, and hour 13 as 01 with its leading zero. The
    // stamp leaves out the date and ends in a colon and a blank.
    const std::vector<std::pair<std::vector<int>, const char*>> cases = {
        {{0, 15, 0}, "12:15:00 am: "}, {{12, 0, 0}, "12:00:00 pm: "}, {{13, 5, 9}, "01:05:09 pm: "},
        {{11, 59, 59}, "11:59:59 am: "}, {{23, 0, 1}, "11:00:01 pm: "}, {{1, 2, 3}, "01:02:03 am: "}};
    for (const auto& [hms, expected] : cases)
    {
        SCOPED_TRACE(expected);
        const wxDateTime when(21, wxDateTime::Dec, 2026, static_cast<wxDateTime::wxDateTime_t>(hms[0]),
                              static_cast<wxDateTime::wxDateTime_t>(hms[1]),
                              static_cast<wxDateTime::wxDateTime_t>(hms[2]));
        EXPECT_EQ(vnImportStatus::formatTimeStamp(when), expected);
    }
}

// Tabs and newlines at the end go just as blanks do, while blanks at the start stay. Of the four
// kinds tried here, only MSG_ERROR gets a prefix.
TEST(ImportStatusTexts, LogLinesLoseTrailingBlanksAndErrorsArePrefixed)
{
    EXPECT_EQ(vnImportStatus::logLine(vnImportStatus::MSG_ERROR, "Bad file \t "), "Error: Bad file");
    EXPECT_EQ(vnImportStatus::logLine(vnImportStatus::MSG_WARNING, "Odd hand "), "Odd hand");
    EXPECT_EQ(vnImportStatus::logLine(vnImportStatus::MSG_INFO, "  leading kept\n"), "  leading kept");
    EXPECT_EQ(vnImportStatus::logLine(vnImportStatus::MSG_WHISPER, ""), "");
}

namespace
{
// Connected to the executor signal, it counts how often a report was handed over.
struct ExecutorCounter
{
    void onExec(GuiThreadExecutor* executor)
    {
        ++count;
        delete executor; // nobody else receives it in this test program
    }
    int count = 0;
};
}

TEST(ImportStatusWithoutPanel, ReportsAreDroppedWithoutLogOrHandOver)
{
    TestSupport::LoggedUserFolder user;
    // Declared before slots, because the slot holds this object's address and locals are destroyed
    // in reverse order.
    ExecutorCounter counter;
    SlotContainer slots;
    slots.addSlot(GuiThreadExecutor::s_signal_exec.connect(new Slot_1_MemFunc<ExecutorCounter, GuiThreadExecutor*>(
        &GuiThreadExecutor::s_signal_exec, &counter, &ExecutorCounter::onExec)));
    // The checks below mean something only while there is no panel, so the test ends here if one
    // exists.
    ASSERT_EQ(vnImportStatus::inst(), nullptr);
    vnImportStatusMessage(vnImportStatus::MSG_INFO, "Hand Imported");
    vnImportStatusMessage(vnImportStatus::MSG_ERROR, "Unable to get connection");
    EXPECT_EQ(counter.count, 0);
    EXPECT_TRUE(user.logged("ImportStatus").empty());
}
