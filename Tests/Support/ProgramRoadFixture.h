#pragma once

// The fixture of the tests that run the real Velvane4 as a user runs it: a user folder of
// their own with the settings written before the start, a database of their own on the
// test server (made at the start, dropped at the end), a folder for the PokerStars
// histories, and the program's application folder.
#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <cstdlib>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/string.h>

#include "Core/Settings/GuiOptions.h"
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
    // The set-up of a road over copies of corpus files: skips without a display, the corpus,
    // the server or the programs; copies the files matching `pattern` of the corpus
    // `folders` into hands() (each under the name `name` gives it, its own by default);
    // then, in the user's settings, turns the automatic import off and opens the folder
    // dialog on the copies, and lets `settings` add what the road needs (the pages to open
    // on). The caller's SetUp stops on a skip or a fatal failure.
    void setUpCorpusRoad(std::initializer_list<const char*> folders, const wxString& pattern = "*.txt",
                         const std::function<void()>& settings = nullptr, bool withHud = false,
                         const std::function<wxString(const wxString& file)>& name = nullptr)
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        if (TestSupport::env("VN_CORPUS_DIR").empty())
            GTEST_SKIP() << "VN_CORPUS_DIR is not set";
        setUpRoad(m_stars.path() + "/Watched", withHud);
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(wxFileName::Mkdir(hands(), 0755, wxPATH_MKDIR_FULL));
        for (const char* folder : folders)
        {
            const wxString corpus = wxString::FromUTF8(TestSupport::env("VN_CORPUS_DIR")) + folder;
            wxArrayString files;
            wxDir::GetAllFiles(corpus, &files, pattern, wxDIR_FILES);
            ASSERT_FALSE(files.IsEmpty()) << ProgramRoad::utf8(corpus);
            for (const wxString& file : files)
                ASSERT_TRUE(wxCopyFile(file, hands() + "/" + (name ? name(file) : wxFileName(file).GetFullName())));
        }
        Options::setUserDirectory(m_user.path());
        ImportOptions::autoStart(PokerStarsHandHistory::SITE_ID, false);
        GuiOptions::directory("ManualImportDirectory", hands());
        if (settings)
            settings();
        Options::setUserDirectory(wxString());
        ASSERT_TRUE(wxFileName::Mkdir(pictures(), 0700, wxPATH_MKDIR_FULL));
    }
    // The runs of "Get Hands From Disk" started so far.
    int m_importsFromDisk = 0;
    // The copies of the corpus files the road imports.
    wxString hands() const { return m_stars.path() + "/Copies"; }

    // The end of the program's log, for failure messages.
    std::string logTail() const
    {
        const std::string text = ProgramRoad::readFile(mainLog());
        return text.size() > 4000 ? text.substr(text.size() - 4000) : text;
    }
    // The line of the log from `from` on that holds both texts, or -1.
    int lineWith(const std::string& a, const std::string& b, int from = 0) const
    {
        const std::vector<std::string> lines = ProgramRoad::logLines(mainLog());
        for (int i = from; i < static_cast<int>(lines.size()); ++i)
            if (lines[i].find(a) != std::string::npos && lines[i].find(b) != std::string::npos)
                return i;
        return -1;
    }
    // Pixels of the shot within a small distance of the colour.
    static int countColour(const ProgramRoad::Shot& shot, uint32_t colour)
    {
        int found = 0;
        const int r = static_cast<int>(colour >> 16), g = static_cast<int>((colour >> 8) & 0xFF),
                  b = static_cast<int>(colour & 0xFF);
        for (const uint32_t pixel : shot.pixels)
            found += std::abs(static_cast<int>(pixel >> 16) - r) < 24 &&
                             std::abs(static_cast<int>((pixel >> 8) & 0xFF) - g) < 24 &&
                             std::abs(static_cast<int>(pixel & 0xFF) - b) < 24
                         ? 1
                         : 0;
        return found;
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
        return ProgramRoad::awaitFocused(display, pid, title, timeoutMs);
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

    // What the import told the user, and the errors, for a failure's message.
    std::string importLog() const
    {
        std::string text;
        for (const std::string& line : ProgramRoad::logLines(mainLog()))
            if (line.find("Import") != std::string::npos || line.find("Error") != std::string::npos)
                text += line + "\n";
        return text;
    }

    // The steps a user takes on the import page: "Get Hands From Disk", "Select Directory",
    // "Open" in the folder chooser (which shows the folder chosen before), and "Confirm".
    // Fails fatally where a window does not come; the caller wraps it in ASSERT_NO_FATAL_FAILURE.
    void importFromDisk(Display* display, const ProgramRoad::ProgramRun& run, Window main)
    {
        const std::string failed = ProgramRoad::getHandsFromDisk(display, run.pid(), main,
                                                                 pictures() + "/import-page.ppm",
                                                                 pictures() + "/choose-directory.png");
        ASSERT_TRUE(failed.empty()) << failed << "\n" << run.output();
        ++m_importsFromDisk;
    }

    // True once the stored hands (the cash hands, or what `countSql` counts) are there and
    // have not changed for three seconds; false on the timeout.
    static bool importSettles(ProgramDatabase& db, int timeoutMs = 90000,
                              const std::string& countSql = "SELECT count(*) FROM cash_hand_summary")
    {
        std::string last;
        int steady = 0;
        return ProgramRoad::eventually(
            [&] {
                const std::string now = db.scalar(countSql);
                steady = (now == last && std::atoi(now.c_str()) > 0) ? steady + 1 : 0;
                last = now;
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                return steady >= 6;
            },
            timeoutMs);
    }

    // Waits until the import ends: the stored hands (the cash hands, or what `countSql`
    // counts) stop changing. On a timeout the failure tells the import's log lines and the
    // shown windows, and a picture is kept.
    void awaitImportEnd(Display* display, const ProgramRoad::ProgramRun& run, Window main, ProgramDatabase& db,
                        int timeoutMs = 90000, const std::string& countSql = "SELECT count(*) FROM cash_hand_summary")
    {
        using namespace ProgramRoad;
        ASSERT_TRUE(importSettles(db, timeoutMs, countSql))
            << importLog() << [&] {
                   std::string titles;
                   for (const auto& [window, title] : shownWindows(display, run.pid()))
                       titles += "[" + title + "] ";
                   picture(display, main, pictures() + "/import-failed.png");
                   return titles;
               }();
        // The run is over once its thread has ended: tournament detection, the notes and
        // the sites' steps after an import come after the last hand is stored, and until
        // then the import page refuses the program's close.
        ASSERT_TRUE(eventually(
            [&] { return countLines(mainLog(), "[ImportManual::ImportManualFeeder] Ending Thread") >= m_importsFromDisk; },
            timeoutMs))
            << importLog();
    }

    // The active player the import chose, and the id of their site, from the program's
    // "Setting active player: " line.
    void activePlayer(std::string& player, std::string& site) const
    {
        using namespace ProgramRoad;
        const std::vector<std::string> lines = logLines(mainLog());
        const int activeLine = lineOf(lines, "Setting active player: ");
        ASSERT_GE(activeLine, 0) << importLog();
        static const std::regex activeText("Setting active player: (.*) \\(([0-9]+)\\)$");
        std::smatch active;
        ASSERT_TRUE(std::regex_search(lines[activeLine], active, activeText)) << lines[activeLine];
        player = active[1];
        site = active[2];
    }

    // Finds the main window's three top tabs (into `pages`) and clicks the last, View Stats.
    static void viewStats(Display* display, Window main, std::vector<wxRect>& pages)
    {
        using namespace ProgramRoad;
        ASSERT_TRUE(eventually(
            [&] { return (pages = findTabs(screenshot(display, screenRect(display, main)), 150)).size() == 3; },
            5000));
        const wxPoint stats = pages[2].GetPosition() + pages[2].GetSize() / 2;
        xdotool({"mousemove", "--sync", std::to_string(stats.x), std::to_string(stats.y)});
        xdotool({"click", "1"});
    }

    // Exports a grid as a user does: a right click on `row`, `entry` times Down to "Export
    // Report" in the grid's menu, then the file's path typed into "Choose File to Save". The
    // file's rows (none, and a failure, when the dialog does not come; none when the file stays
    // empty), and in
    // `column` the place of each column by its title.
    static std::vector<std::vector<std::string>> exportGrid(Display* display, const ProgramRoad::ProgramRun& run,
                                                            const wxPoint& row, int entry, const wxString& file,
                                                            std::map<std::string, size_t>& column)
    {
        using namespace ProgramRoad;
        column.clear();
        xdotool({"mousemove", "--sync", std::to_string(row.x), std::to_string(row.y)});
        xdotool({"click", "3"});
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        for (int i = 0; i < entry; ++i)
            xdotool({"key", "Down"});
        xdotool({"key", "Return"});
        if (!await(display, run.pid(), "Choose File to Save"))
        {
            ADD_FAILURE() << "the grid's menu entry opens \"Choose File to Save\"";
            return {};
        }
        xdotool({"key", "ctrl+a"});
        xdotool({"type", "--delay", "5", utf8(file)});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        xdotool({"key", "Return"});
        eventually([&] { return !readFile(file).empty(); }, 10000);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto rows = TestSupport::csvRows(readFile(file));
        if (!rows.empty())
            for (size_t i = 0; i < rows[0].size(); ++i)
                column[rows[0][i]] = i;
        return rows;
    }

    TestSupport::TempDir m_user;
    TestSupport::TempDir m_stars;
    wxString m_app;
    wxString m_database;
    bool m_created = false;
};
