#pragma once

// The fixture of the tests that run the real Velvane4 as a user runs it: a user folder of
// their own with the settings written before the start, a database of their own on the
// test server (made at the start, dropped at the end), a folder for the PokerStars
// histories, and the program's application folder.
#include <chrono>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/string.h>

#include "Core/Settings/Options.h"
#include "Database/PostgresConnection.h"
#include "Support/GuiFixture.h"
#include "Support/PgFixture.h"
#include "Support/ProgramRoad.h"
#include "Support/TestSupport.h"

// One connection to the program's database, for the tests' own counts.
class ProgramDatabase
{
public:
    explicit ProgramDatabase(const std::string& name) : m_conn(PQconnectdb(PgFixture::conninfo(name).c_str())) {}
    ~ProgramDatabase() { PQfinish(m_conn); }
    ProgramDatabase(const ProgramDatabase&) = delete;
    ProgramDatabase& operator=(const ProgramDatabase&) = delete;
    // The first column of the first row; empty when the query gives none or fails.
    std::string scalar(const std::string& sql)
    {
        PGresult* result = PQexec(m_conn, sql.c_str());
        std::string value;
        if (PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) > 0)
            value = PQgetvalue(result, 0, 0);
        PQclear(result);
        return value;
    }

private:
    PGconn* m_conn;
};

class ProgramRoadFixture : public GuiFixture
{
protected:
    explicit ProgramRoadFixture(const char* databasePrefix)
        : m_database(wxString::Format("%s_%d", databasePrefix, static_cast<int>(getpid())))
    {
    }

    // Skips unless the test server and the programs are there (VelvaneHud4 too when asked);
    // then makes the database, the application folder and the user's settings, with
    // `histories` (made here) as the PokerStars history folder. The caller's SetUp stops on
    // a skip or a fatal failure.
    void setUpRoad(const wxString& histories, bool withHud = false)
    {
        if (!PgFixture::serverConfigured())
            GTEST_SKIP() << "no test PostgreSQL server";
        if (!wxFileExists(VN_BINARY_DIR "/Velvane4") || (withHud && !wxFileExists(VN_BINARY_DIR "/VelvaneHud4")))
            GTEST_SKIP() << "the programs are not built";
        chmod(m_user.path().utf8_str(), 0755);
        wxString error;
        Options::setAppDirectory(VN_BINARY_DIR);
        m_created = PostgresConnection::createDatabase(m_database, PgFixture::host(), PgFixture::port(),
                                                       PgFixture::user(), PgFixture::password(), error);
        ASSERT_TRUE(m_created) << ProgramRoad::utf8(error);
        ASSERT_TRUE(wxFileName::Mkdir(histories, 0755, wxPATH_MKDIR_FULL));
        m_app = ProgramRoad::makeApplicationFolder(m_user.path(), VN_BINARY_DIR);
        ASSERT_FALSE(m_app.empty());
        ProgramRoad::writeUserSettings(m_user.path(), {m_database, PgFixture::host(), PgFixture::port(),
                                                       PgFixture::user(), PgFixture::password(), histories});
    }
    void TearDown() override
    {
        Options::setUserDirectory(wxString());
        wxString error;
        if (m_created)
            PostgresConnection::destroyDatabase(m_database, PgFixture::host(), PgFixture::port(), PgFixture::user(),
                                                PgFixture::password(), error);
    }

    wxString mainLog() const { return m_user.path() + "/Logs/Velvane4.log"; }
    // Where the pictures go: the user folder, or the folder VN_TEST_SHOTS names to keep them.
    wxString pictures() const
    {
        const std::string keep = TestSupport::env("VN_TEST_SHOTS");
        return (keep.empty() ? m_user.path() : wxString::FromUTF8(keep)) + "/pictures";
    }
    // The shown window of the program with the title, once it is there and has the focus.
    static Window await(Display* display, pid_t pid, const std::string& title, int timeoutMs = 20000)
    {
        Window found = 0;
        if (!ProgramRoad::eventually([&] { return (found = ProgramRoad::windowOf(display, pid, title)) != 0; },
                                     timeoutMs))
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        ProgramRoad::xdotool({"windowfocus", "--sync", std::to_string(found)});
        return found;
    }

    // Opens the entry of a menu of the main window's menu bar whose window has the title:
    // the menu's title sits `menuX` pixels from the window's left edge. Greyed entries are
    // skipped by the keyboard, so the entry's place is not known in advance: each enabled
    // entry is tried in turn from the top, and whatever other window it opens is closed at
    // once. The found window, or 0 when none of the first `entries` opened it.
    static Window openMenuEntry(Display* display, pid_t pid, Window main, int menuX, const std::string& title,
                                int entries)
    {
        for (int downs = 1; downs <= entries; ++downs)
        {
            ProgramRoad::xdotool({"windowfocus", "--sync", std::to_string(main)});
            const wxRect frame = ProgramRoad::screenRect(display, main);
            ProgramRoad::xdotool(
                {"mousemove", "--sync", std::to_string(frame.x + menuX), std::to_string(frame.y + 12)});
            ProgramRoad::xdotool({"click", "1"});
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            for (int i = 0; i < downs; ++i)
                ProgramRoad::xdotool({"key", "Down"});
            ProgramRoad::xdotool({"key", "Return"});
            // The first window the entry opens, whatever its title.
            Window opened = 0;
            std::string openedTitle;
            ProgramRoad::eventually(
                [&] {
                    for (const auto& [window, shown] : ProgramRoad::shownWindows(display, pid))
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
            for (const auto& [window, shown] : ProgramRoad::shownWindows(display, pid))
                if (window != main)
                    ProgramRoad::closeBox(display, window);
            ProgramRoad::eventually(
                [&] {
                    for (const auto& [window, shown] : ProgramRoad::shownWindows(display, pid))
                        if (window != main)
                            return false;
                    return true;
                },
                2500);
        }
        return 0;
    }

    TestSupport::TempDir m_user;
    TestSupport::TempDir m_stars;
    wxString m_app;
    wxString m_database;
    bool m_created = false;
};
