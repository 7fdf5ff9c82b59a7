// Proves the test infrastructure itself: the throwaway PostgreSQL server and the display.
#include <wx/frame.h>

#include "Support/GuiFixture.h"
#include "Support/PgFixture.h"

// Exercises both fixtures end to end: SQL goes through exec and scalar to a live server, and a
// wxFrame is shown on a real display. Results of scalar are compared as text, so the number 42 is
// expected as "42".
class PgInfrastructure : public PgFixture
{
};

TEST_F(PgInfrastructure, RunsAStatementInTheSuitesOwnDatabase)
{
    EXPECT_EQ(scalar("SELECT 6 * 7"), "42");
    EXPECT_EQ(scalar("SELECT current_database()"), databaseName());
    exec("CREATE TABLE t (id int PRIMARY KEY, name text)");
    exec("INSERT INTO t VALUES (1, 'Hero')");
    EXPECT_EQ(scalar("SELECT name FROM t WHERE id = 1"), "Hero");
    // The server runs in the test command's time zone.
    const char* tz = std::getenv("TZ");
    if (tz && *tz)
    {
        EXPECT_EQ(scalar("SHOW TimeZone"), tz);
    }
}

class GuiInfrastructure : public GuiFixture
{
};

TEST_F(GuiInfrastructure, OpensARealWindowAndReadsItsSizeBack)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Velvane test", wxDefaultPosition, wxSize(420, 260));
    frame->Show();
    // Show() may return before the window is mapped, so events are pumped until it is on screen.
    ASSERT_TRUE(pumpUntil([&] { return frame->IsShownOnScreen(); }));
    pumpEvents(100);
    EXPECT_EQ(frame->GetSize(), wxSize(420, 260));
    EXPECT_NE(frame->GetHandle(), nullptr);
    // Destroy() on a frame defers the deletion, so events run once more to carry it out.
    frame->Destroy();
    pumpEvents(20);
}
