// Auto Rate in the real Velvane4: hands of PokerStars files imported from the import page,
// then Tools > "Auto Rate" opens the dialog on its Rate tab, "&Rate Players" rates the
// imported players into the database with the rules stored before, and no "not available"
// line is logged for it.

#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "Core/Platform/XOwnDisplay.h"
#include "Core/Settings/GuiOptions.h"
#include "Gui/Players/vnAutoRate.h"
#include "Support/ProgramRoadFixture.h"
#include "Support/TestSupport.h"

using namespace ProgramRoad;

namespace
{
class GuiAutoRateRoad : public ProgramRoadFixture
{
protected:
    GuiAutoRateRoad() : ProgramRoadFixture("vn_autorate") {}
    void SetUp() override
    {
        // The dialog opens where the user left it last time: the cash page's Rate tab.
        setUpCorpusRoad({"/fpdb/cash/Stars/Flop"}, "NLHE-6max-EUR-0.05-0.10-200911.txt", [] {
            GuiOptions::setString("BBAR-AutoRate-CashTrny", "ActivePage", "$");
            GuiOptions::setString("BBAR-AutoRate-Cash", "ActivePage", "Rate");
        });
        if (IsSkipped() || HasFatalFailure())
            return;
        // One file holds a few dozen hands: every player who played one counts.
        ProgramDatabase db(utf8(m_database));
        db.scalar("INSERT INTO settings (setting_name, setting_value) VALUES ('ar_crit_minhands_cash', '1');");
        // The rules the user set with "Use Defaults" before.
        db.scalar("INSERT INTO settings (setting_name, setting_value) VALUES ('ar_rules_cash', '" +
                  utf8(vnAutoRate::defaultRulesText()) + "');");
        ASSERT_EQ(db.scalar("SELECT setting_value FROM settings WHERE setting_name = 'ar_crit_minhands_cash'"), "1");
    }
    std::string tail() const
    {
        const std::string log = ProgramRoad::readFile(mainLog());
        return log.size() > 3000 ? log.substr(log.size() - 3000) : log;
    }

    // Tools > the entry `title` opens: the Tools menu by its mnemonic, then each entry in
    // turn from the top (greyed ones are skipped by the keys), closing what else opens.
    static Window openToolsEntry(Display* display, pid_t pid, Window main, const std::string& title)
    {
        for (int downs = 0; downs <= 4; ++downs)
        {
            xdotool({"windowfocus", "--sync", std::to_string(main)});
            xdotool({"key", "alt+t"});
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            for (int i = 0; i < downs; ++i)
                xdotool({"key", "Down"});
            xdotool({"key", "Return"});
            Window opened = 0;
            std::string openedTitle;
            eventually(
                [&] {
                    for (const auto& [window, shown] : shownWindows(display, pid))
                        if (window != main)
                        {
                            opened = window;
                            openedTitle = shown;
                            return true;
                        }
                    return false;
                },
                2500);
            if (opened && openedTitle.rfind(title, 0) == 0)
                return await(display, pid, title, 2500);
            for (const auto& [window, shown] : shownWindows(display, pid))
                if (window != main)
                    closeBox(display, window);
            std::this_thread::sleep_for(std::chrono::milliseconds(700));
        }
        return 0;
    }
};
} // namespace

TEST_F(GuiAutoRateRoad, ToolsAutoRateRatesTheImportedPlayers)
{
    OwnDisplay own;
    Display* display = own.get();
    ASSERT_NE(display, nullptr);

    ProgramRun run(m_user.path(), m_app);
    const Window main = awaitMainWindow(display, run, mainLog());
    ASSERT_NE(main, 0u) << run.output();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_NO_FATAL_FAILURE(importFromDisk(display, run, main));
    ProgramDatabase db(utf8(m_database));
    ASSERT_NO_FATAL_FAILURE(awaitImportEnd(display, run, main, db));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    for (const auto& [window, title] : shownWindows(display, run.pid()))
        if (window != main)
            closeBox(display, window);

    const Window dialog = openToolsEntry(display, run.pid(), main, "Auto Rate");
    ASSERT_NE(dialog, 0u) << tail();
    EXPECT_LT(lineOf(logLines(mainLog()), "Auto rate dialog not available"), 0);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM cash__icon"), "0");

    // "&Rate Players" on the Rate tab; the rated players land in the ratings table.
    xdotool({"key", "alt+r"});
    const bool rated = eventually([&] { return std::atoi(db.scalar("SELECT count(*) FROM cash__icon").c_str()) > 0; },
                                  60000);
    EXPECT_TRUE(rated) << [&] {
        std::string lines;
        for (const std::string& line : logLines(mainLog()))
            if ((line.find("AutoRate") != std::string::npos || line.find("RateThread") != std::string::npos ||
                 line.find("Setting: ar_") != std::string::npos) &&
                line.find("Executing SQL") == std::string::npos && line.find("Unable to use cache") == std::string::npos)
                lines += line.substr(0, 400) + "\n";
        return lines;
    }();
    EXPECT_TRUE(picture(display, dialog, pictures() + "/autorate.png"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));

    // Cancel, then the program; any question on the way is answered.
    xdotool({"windowfocus", "--sync", std::to_string(dialog)});
    xdotool({"key", "Escape"});
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    closeBox(display, main);
    int ended = run.wait(3000);
    for (int i = 0; i < 20 && ended == -1000; ++i)
    {
        for (const auto& [window, title] : shownWindows(display, run.pid()))
            if (window != main)
            {
                xdotool({"windowfocus", "--sync", std::to_string(window)});
                xdotool({"key", "Return"});
            }
        ended = run.wait(3000);
    }
    EXPECT_EQ(ended, 0) << run.output() << tail();
}
