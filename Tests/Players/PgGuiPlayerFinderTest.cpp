// The player finder against the test database, under the test display: the delayed
// search, its statement, the exclusion, and the choice that ends the dialog.
#include <gtest/gtest.h>
#include <wx/app.h>

#include "Database/Connection.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/Players/wdPlayerFinder.h"
#include "HandHistory/Writer/ImportWriterFixture.h"
#include "Players/Player.h"
#include "Support/GuiFixture.h"

namespace
{
// Runs the real finder dialog against a small set of players and checks which rows it lists, how
// many searches it starts and what it leaves behind when closed. Text goes into the search
// control, the test calls the tick itself, and the grid is read once the finder's timer has
// stopped. The dialog needs both a display and a database, so the fixture joins the set-up of the
// two. Modal tests queue their input before ShowModal, because that call does not return until the
// dialog ends.
class PgGuiPlayerFinder : public ImportWriterFixture
{
public:
    // A static suite set-up hides the one it inherits, so both have to be called by name.
    static void SetUpTestSuite()
    {
        GuiFixture::SetUpTestSuite();
        ImportWriterFixture::SetUpTestSuite();
    }

protected:
    void SetUp() override
    {
        if (!GuiFixture::available())
            GTEST_SKIP() << "no display";
        ImportWriterFixture::SetUp();
        // A skip or fatal failure inside the base set-up returns from that function only. Without
        // this check the inserts would run with no database.
        if (IsSkipped() || HasFatalFailure())
            return;
        Player::inst()->load();
        // The ids run from 10 in list order, so Zed gets 17 and the second Ann, on site 200, gets
        // 18. The search keeps only rows whose alias is 0, so the value set below is enough to
        // hide Zed.
        int id = 10;
        for (const char* name : {"Ann", "ann2", "a%b", "axb", "a_c", "ayc", "O'Ne\\il", "Zed"})
            addPlayer(id++, 100, name);
        addPlayer(id++, 200, "Ann");
        exec("UPDATE player SET id_player_alias = 17 WHERE player_name = 'Zed';");
    }

    // Apostrophes are doubled for the SQL literal: O'Ne\il is sent as O''Ne\il. The search name is
    // the same text in lower case, which is what the finder compares with.
    void addPlayer(int id, int site, const std::string& name)
    {
        std::string lower;
        std::string quoted;
        for (char c : name)
        {
            lower += static_cast<char>(tolower(c));
            quoted += c == '\'' ? std::string("''") : std::string(1, c);
        }
        std::string quotedLower = quoted;
        for (char& c : quotedLower)
            c = static_cast<char>(tolower(c));
        exec("INSERT INTO player (id_player, id_site, player_name, player_name_search, id_player_alias, flg_note, "
             "flg_tag, flg_anonymous) VALUES (" +
             std::to_string(id) + ", " + std::to_string(site) + ", '" + quoted + "', '" + quotedLower +
             "', 0, 'f', 'f', 'f');");
    }

    // Types the text one character at a time, as keystrokes do.
    static void type(wdPlayerFinder& finder, const wxString& text)
    {
        for (const wxUniChar c : text)
            finder.searchCtrl()->AppendText(wxString(c));
    }

    // Ticks until the search's rows are in; the names listed, joined by "|".
    static std::string settle(wdPlayerFinder& finder)
    {
        // Ticking by hand avoids waiting for the timer's own delay. If the time runs out, the
        // failure is recorded and the rows present so far are still listed.
        EXPECT_TRUE(GuiFixture::pumpUntil([&] {
            finder.tick();
            return !finder.isTimerRunning();
        }));
        std::string out;
        vnReportCtrl* grid = finder.results();
        for (int row = 0; row < grid->getRowCount(); ++row)
            out += (row ? "|" : "") + (grid->getDataIndex(row, 1) + "@" + grid->getSortDataIndex(row, 0)).ToStdString();
        return out;
    }
};

TEST_F(PgGuiPlayerFinder, TypedTextStartsOneSearchAndMatchesLiterally)
{
    wdPlayerFinder finder(nullptr, false);
    type(finder, "an");
    type(finder, "n");
    EXPECT_TRUE(finder.isTimerRunning());
    EXPECT_EQ(finder.searchesStarted(), 0) << "nothing before the timer's tick";
    EXPECT_EQ(settle(finder), "Ann@100|Ann@200|ann2@100");
    EXPECT_EQ(finder.searchesStarted(), 1) << "three letters, one search";
    EXPECT_EQ(finder.results()->getActiveRow(), 0);

    // The same text again starts nothing.
    finder.searchCtrl()->SetValue("ann");
    EXPECT_EQ(settle(finder), "Ann@100|Ann@200|ann2@100");
    EXPECT_EQ(finder.searchesStarted(), 1);

    // An unescaped percent sign or underscore would act as a wildcard: a_ would then list axb and
    // ayc as well as a_c.
    const struct
    {
        const char* text;
        const char* listed;
    } cases[] = {
        {"a%", "a%b@100"},
        {"a_", "a_c@100"},
        {"'ne\\", "O'Ne\\il@100"},
        {"\\", "O'Ne\\il@100"},
        {"zed", ""}, // an alias of another player
    };
    for (const auto& c : cases)
    {
        finder.searchCtrl()->SetValue(wxString::FromUTF8(c.text));
        EXPECT_EQ(settle(finder), c.listed) << c.text;
    }
}

TEST_F(PgGuiPlayerFinder, AKeystrokeWhileSearchingCancelsTheStatement)
{
    wdPlayerFinder finder(nullptr, false);
    type(finder, "a");
    // One tick starts the statement, and its rows are not collected yet when the next letter
    // arrives.
    finder.tick();
    ASSERT_EQ(finder.searchesStarted(), 1);
    // The next keystroke comes before the rows were collected.
    type(finder, "x");
    // Only the rows for "ax" may show up. Rows of the first search would add Ann, ayc and others.
    EXPECT_EQ(settle(finder), "axb@100");
    EXPECT_EQ(finder.searchesStarted(), 2);
}

TEST_F(PgGuiPlayerFinder, TheExcludedPlayerIsLeftOutOnHisOwnSiteOnly)
{
    wdPlayerFinder finder(nullptr, false);
    finder.setExcludePlayer("ANN", 100);
    type(finder, "ann");
    EXPECT_EQ(settle(finder), "Ann@200|ann2@100");
    // The excluded name is escaped with a backslash inside an E string. The function is static, so
    // its text can be checked without a dialog.
    EXPECT_EQ(wdPlayerFinder::searchStatement("x", "o'n", 3),
              "SELECT id_site, player_name FROM player WHERE id_player > 0 AND id_player_alias = 0 AND "
              "player_name_search LIKE E'%x%'  AND NOT (player_name_search=E'o\\'n' AND id_site=3) ORDER BY "
              "player_name_search ASC;");
}

TEST_F(PgGuiPlayerFinder, ActivatingARowEndsWithOkAndMakesHimActive)
{
    Player::inst()->setActivePlayer("Someone", 300);
    // The order matters: the pass with false must come first, since the pass with true replaces
    // Someone as the active player.
    for (const bool setActive : {false, true})
    {
        wdPlayerFinder finder(nullptr, setActive);
        // The queued call runs inside the dialog's own event loop. It may hold the finder by
        // reference because ShowModal returns only after the call has closed the dialog.
        wxTheApp->CallAfter([&finder] {
            type(finder, "ann2");
            settle(finder);
            wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, finder.results()->GetId());
            activated.SetEventObject(finder.results());
            finder.results()->GetEventHandler()->ProcessEvent(activated);
        });
        EXPECT_EQ(finder.ShowModal(), wxID_OK);
        EXPECT_EQ(finder.m_selectedName, "ann2");
        EXPECT_EQ(finder.m_selectedSiteId, 100);
        wxString name;
        int site = 0;
        Player::inst()->getActivePlayer(&name, &site, false, false);
        EXPECT_EQ(name, setActive ? "ann2" : "Someone") << setActive;
    }
}

TEST_F(PgGuiPlayerFinder, OkWithoutARowChoosesNobody)
{
    wdPlayerFinder finder(nullptr, true);
    wxTheApp->CallAfter([&finder] {
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(finder.FindWindow(wxID_OK));
        finder.FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(ok);
    });
    EXPECT_EQ(finder.ShowModal(), wxID_OK);
    // OK is returned even when nothing was chosen, so a caller has to look at the name or at the
    // site id of -1 to tell.
    EXPECT_EQ(finder.m_selectedName, "");
    EXPECT_EQ(finder.m_selectedSiteId, -1);
}
} // namespace
