// One hand's road through the real programs: Velvane4 runs on a fresh user folder against
// the test server, with a watched PokerStars folder and automatic import started from
// the import page; an X client of the test's own plays the poker client's table window;
// the test appends that table's hands to a history file as the client would. Then the
// hands are stored, VelvaneHud4 runs with an overlay over the table that follows it, the
// seated players' panels say what the stored hands make of them (worked out here by
// hand), the next hand changes that, and closing the main window ends everything the
// program started.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <libpq-fe.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <wx/filefn.h>
#include <wx/filename.h>

#include "Core/FileFunctions.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/ImportOptions.h"
#include "Core/Settings/Options.h"
#include "Database/PostgresConnection.h"
#include "Gui/WindowDialogNewFeatures.h"
#include "OverlayTestSupport.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Sites/PokerStars/PokerStarsOptions.h"
#include "Support/GuiFixture.h"
#include "Support/PgFixture.h"
#include "Support/TestSupport.h"

using OverlayTest::XTable;

namespace
{
const char* const kProgram = VN_BINARY_DIR "/Velvane4";
const char* const kMainTitle = "Velvane v4.18.14";
const char* const kTable = "Aludra";

std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

// A PokerStars cash hand at the table: Ann on the button, Bob in the small blind, Cy in
// the big blind; `action` holds the preflop lines and what follows up to the summary.
std::string starsHand(long number, const std::string& action, int minute)
{
    char when[64];
    std::snprintf(when, sizeof when, "2024/01/15 12:%02d:00 ET", minute);
    return "PokerStars Hand #" + std::to_string(number) + ":  Hold'em No Limit ($0.05/$0.10 USD) - " + when +
           "\n"
           "Table '" +
           kTable +
           "' 6-max Seat #1 is the button\n"
           "Seat 1: Ann ($10 in chips)\n"
           "Seat 2: Bob ($10 in chips)\n"
           "Seat 3: Cy ($10 in chips)\n"
           "Bob: posts small blind $0.05\n"
           "Cy: posts big blind $0.10\n"
           "*** HOLE CARDS ***\n" +
           action + "\n\n\n";
}

// Ann raises, the blinds fold.
std::string annRaises(long number, int minute)
{
    return starsHand(number,
                     "Ann: raises $0.20 to $0.30\n"
                     "Bob: folds\n"
                     "Cy: folds\n"
                     "Uncalled bet ($0.20) returned to Ann\n"
                     "Ann collected $0.25 from pot\n"
                     "Ann: doesn't show hand\n"
                     "*** SUMMARY ***\n"
                     "Total pot $0.25 | Rake $0\n"
                     "Seat 1: Ann (button) collected ($0.25)\n"
                     "Seat 2: Bob (small blind) folded before Flop\n"
                     "Seat 3: Cy (big blind) folded before Flop",
                     minute);
}

// Ann folds, Bob calls, Cy raises and Bob folds.
std::string cyRaisesBobCalled(long number, int minute)
{
    return starsHand(number,
                     "Ann: folds\n"
                     "Bob: calls $0.05\n"
                     "Cy: raises $0.30 to $0.40\n"
                     "Bob: folds\n"
                     "Uncalled bet ($0.30) returned to Cy\n"
                     "Cy collected $0.20 from pot\n"
                     "Cy: doesn't show hand\n"
                     "*** SUMMARY ***\n"
                     "Total pot $0.20 | Rake $0\n"
                     "Seat 1: Ann (button) folded before Flop (didn't bet)\n"
                     "Seat 2: Bob (small blind) folded before Flop\n"
                     "Seat 3: Cy (big blind) collected ($0.20)",
                     minute);
}

// Appends the text to the file as the poker client does: open, append, close.
void append(const wxString& path, const std::string& text)
{
    std::ofstream out(utf8(path), std::ios::app | std::ios::binary);
    out << text;
}

// The program run in the background as a user runs it, its output in a file.
class ProgramRun
{
public:
    ProgramRun(const wxString& userFolder, const wxString& appFolder)
        : m_output(userFolder + "/output.txt")
    {
        const std::string user = utf8(userFolder);
        const std::string registry = user + "/registry.ini";
        const std::string output = utf8(m_output);
        const std::string app = utf8(appFolder);
        // A HUD channel of the run's own: other runs on the machine keep theirs, and the
        // HUD manager's sweep of stale HUD programs leaves this one's alone.
        const std::string channel = "road" + std::to_string(getpid());
        m_pid = fork();
        if (m_pid == 0)
        {
            setenv("VN_USER_DIR", user.c_str(), 1);
            setenv("VN_POSTGRES_REGISTRY", registry.c_str(), 1);
            setenv("GDK_BACKEND", "x11", 1);
            setenv("VN_APP_DIR", app.c_str(), 1);
            setenv("VN_HUD_CHANNEL", channel.c_str(), 1);
            const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            char* argv[] = {const_cast<char*>(kProgram), const_cast<char*>("-l"), nullptr};
            execv(kProgram, argv);
            _exit(127);
        }
    }
    ~ProgramRun()
    {
        if (m_pid > 0 && !m_ended)
        {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    pid_t pid() const { return m_pid; }
    // The exit status once the program ended within the time, else -1000.
    int wait(int timeoutMs)
    {
        for (int waited = 0; waited <= timeoutMs; waited += 50)
        {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid)
            {
                m_ended = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1000;
    }
    std::string output() const { return TestSupport::readFile(m_output); }

private:
    wxString m_output;
    pid_t m_pid = -1;
    bool m_ended = false;
};

// Every running process whose environment names the user folder: the program and all it
// started, since children inherit the environment.
std::map<pid_t, std::string> processesOf(const wxString& userFolder)
{
    const std::string mark = "VN_USER_DIR=" + utf8(userFolder);
    std::map<pid_t, std::string> found;
    DIR* proc = opendir("/proc");
    if (!proc)
        return found;
    while (const dirent* entry = readdir(proc))
    {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9')
            continue;
        const std::string base = std::string("/proc/") + entry->d_name;
        std::string environment = TestSupport::readFile(base + "/environ");
        bool ours = false;
        for (size_t at = 0; at < environment.size() && !ours;)
        {
            const size_t end = environment.find('\0', at);
            ours = environment.compare(at, (end == std::string::npos ? environment.size() : end) - at, mark) == 0;
            at = end == std::string::npos ? environment.size() : end + 1;
        }
        if (!ours)
            continue;
        std::string state = TestSupport::readFile(base + "/stat");
        // A zombie is an ended process its parent has not reaped yet.
        const size_t close = state.rfind(')');
        if (close != std::string::npos && close + 2 < state.size() && state[close + 2] == 'Z')
            continue;
        std::string name = TestSupport::readFile(base + "/comm");
        if (!name.empty() && name.back() == '\n')
            name.pop_back();
        found[static_cast<pid_t>(std::atoi(entry->d_name))] = name;
    }
    closedir(proc);
    return found;
}

// The log lines of a program log: "[thread][component] text" without the time stamp.
std::vector<std::string> logLines(const wxString& file)
{
    const std::string text = TestSupport::readFile(file);
    std::vector<std::string> lines;
    size_t begin = 0;
    while (begin < text.size())
    {
        size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(begin, end - begin);
        const size_t mark = line.find("]: ");
        if (mark != std::string::npos)
            lines.push_back(line.substr(mark + 3));
        begin = end + 1;
    }
    return lines;
}

// The position of the first line at or after `from` that contains the text; -1 if none.
int lineOf(const std::vector<std::string>& lines, const std::string& text, int from = 0)
{
    for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i)
        if (lines[i].find(text) != std::string::npos)
            return i;
    return -1;
}

// A top-level window of the process whose title begins with the text; 0 when none.
Window windowOf(Display* display, pid_t pid, const std::string& titleStart)
{
    Window root = DefaultRootWindow(display);
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count))
        return 0;
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    for (unsigned int i = 0; i < count && !found; ++i)
    {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                               &data) != Success ||
            !data)
            continue;
        const long owner = items ? *reinterpret_cast<long*>(data) : 0;
        XFree(data);
        XWindowAttributes attributes;
        if (owner != pid || !XGetWindowAttributes(display, children[i], &attributes) ||
            attributes.map_state != IsViewable)
            continue;
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name)
        {
            if (std::string(name).rfind(titleStart, 0) == 0)
                found = children[i];
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    return found;
}

// What the window manager sends when the user clicks the close box.
void closeBox(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// Runs xdotool with the arguments (the XTest extension: real pointer and keys).
bool xdotool(const std::vector<std::string>& args)
{
    const pid_t pid = fork();
    if (pid == 0)
    {
        std::vector<char*> raw = {const_cast<char*>("/usr/bin/xdotool")};
        for (const std::string& each : args)
            raw.push_back(const_cast<char*>(each.c_str()));
        raw.push_back(nullptr);
        execv(raw[0], raw.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The colours of a rectangle of the screen, row by row, as 0xRRGGBB.
struct Shot
{
    wxRect rect;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>((y - rect.y) * rect.width + (x - rect.x))]; }
};

Shot screenshot(Display* display, const wxRect& rect)
{
    Shot shot{rect, {}};
    XImage* image = XGetImage(display, DefaultRootWindow(display), rect.x, rect.y, static_cast<unsigned>(rect.width),
                              static_cast<unsigned>(rect.height), AllPlanes, ZPixmap);
    if (!image)
        return shot;
    shot.pixels.reserve(static_cast<size_t>(rect.width * rect.height));
    for (int y = 0; y < rect.height; ++y)
        for (int x = 0; x < rect.width; ++x)
            shot.pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu);
    XDestroyImage(image);
    return shot;
}

// Writes the shot as a PPM picture, for a look when the test fails.
void savePicture(const Shot& shot, const wxString& path)
{
    std::ofstream out(utf8(path), std::ios::binary);
    out << "P6\n" << shot.rect.width << " " << shot.rect.height << "\n255\n";
    for (const uint32_t pixel : shot.pixels)
    {
        const char rgb[3] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8), static_cast<char>(pixel)};
        out.write(rgb, 3);
    }
}

// A player's panel on the screen: the row band of its first line (name and hands count,
// the count in the profile's red) and of its second (VPIP, PFR, aggression), with the
// screen columns of the second line's words.
struct Panel
{
    wxRect hands;
    wxRect secondLine;
    std::vector<int> words;
};

bool isHandsRed(uint32_t pixel)
{
    const int r = static_cast<int>(pixel >> 16), g = static_cast<int>((pixel >> 8) & 0xFF),
              b = static_cast<int>(pixel & 0xFF);
    return r > 180 && g < 90 && b < 110;
}

// The panels in the shot: each cluster of hands-count red with the line under it.
std::vector<Panel> findPanels(const Shot& shot)
{
    std::vector<wxRect> clusters;
    for (int y = shot.rect.y; y < shot.rect.GetBottom(); ++y)
        for (int x = shot.rect.x; x < shot.rect.GetRight(); ++x)
        {
            if (!isHandsRed(shot.at(x, y)))
                continue;
            bool joined = false;
            for (wxRect& cluster : clusters)
            {
                wxRect near = cluster;
                near.Inflate(12, 12);
                if (near.Contains(x, y))
                {
                    cluster = cluster.Union(wxRect(x, y, 1, 1));
                    joined = true;
                    break;
                }
            }
            if (!joined)
                clusters.emplace_back(x, y, 1, 1);
        }
    std::vector<Panel> panels;
    for (const wxRect& cluster : clusters)
    {
        Panel panel;
        panel.hands = cluster;
        // The second line: the first band of drawn rows under the first line, from the
        // panel's left edge (the first line's leftmost drawn pixel) on.
        int left = cluster.x;
        for (int x = cluster.x; x > std::max(shot.rect.x, cluster.x - 300); --x)
            for (int y = cluster.y; y <= cluster.GetBottom(); ++y)
                if (shot.at(x, y) != 0)
                    left = x;
        int top = cluster.y;
        auto rowDrawn = [&](int y) {
            for (int x = left; x < std::min(shot.rect.GetRight(), left + 300); ++x)
                if (shot.at(x, y) != 0)
                    return true;
            return false;
        };
        // Past the rest of the first line (descenders), then past the gap.
        while (top < shot.rect.GetBottom() && rowDrawn(top))
            ++top;
        while (top < shot.rect.GetBottom() && !rowDrawn(top))
            ++top;
        int bottom = top;
        while (bottom < shot.rect.GetBottom() && rowDrawn(bottom + 1))
            ++bottom;
        panel.secondLine = wxRect(left, top, 300, bottom - top + 1);
        // Words: runs of drawn columns parted by at least three empty ones.
        int runStart = -1;
        int empty = 0;
        for (int x = left; x < std::min(shot.rect.GetRight(), left + 300); ++x)
        {
            bool drawn = false;
            for (int y = top; y <= bottom && !drawn; ++y)
                drawn = shot.at(x, y) != 0;
            if (drawn)
            {
                if (runStart < 0)
                    runStart = x;
                empty = 0;
            }
            else if (runStart >= 0 && ++empty >= 3)
            {
                panel.words.push_back((runStart + x - empty) / 2);
                runStart = -1;
            }
        }
        panels.push_back(panel);
    }
    return panels;
}

// The texts of the tooltips the HUD program made, in order ("Creating new tooltip: "
// lines, line breaks shown as ";").
std::vector<std::string> tooltips(const wxString& hudLog)
{
    std::vector<std::string> found;
    for (const std::string& line : logLines(hudLog))
    {
        const size_t at = line.find("Creating new tooltip: ");
        if (at != std::string::npos)
            found.push_back(line.substr(at + 22));
    }
    return found;
}

// The readings as text, for a failure's message.
std::string describe(const std::map<std::string, std::set<std::string>>& read)
{
    std::string text;
    for (const auto& [player, texts] : read)
    {
        text += player + ":";
        for (const std::string& each : texts)
            text += " [" + each + "]";
        text += "\n";
    }
    return text.empty() ? "nothing read" : text;
}

// How many lines of the log contain the text.
int countLines(const wxString& file, const std::string& text)
{
    int count = 0;
    for (const std::string& line : logLines(file))
        count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

// One connection to the program's database.
class Database
{
public:
    explicit Database(const std::string& name)
        : m_conn(PQconnectdb(PgFixture::conninfo(name).c_str()))
    {
    }
    ~Database() { PQfinish(m_conn); }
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

class GuiOneHandRoad : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        if (!PgFixture::serverConfigured())
            GTEST_SKIP() << "no test PostgreSQL server";
        if (!wxFileExists(kProgram) || !wxFileExists(VN_BINARY_DIR "/VelvaneHud4"))
            GTEST_SKIP() << "the programs are not built";
        chmod(m_user.path().utf8_str(), 0755);
        wxString error;
        Options::setAppDirectory(VN_BINARY_DIR);
        m_created = PostgresConnection::createDatabase(m_database, PgFixture::host(), PgFixture::port(),
                                                       PgFixture::user(), PgFixture::password(), error);
        ASSERT_TRUE(m_created) << utf8(error);
        ASSERT_TRUE(wxFileName::Mkdir(m_stars.path() + "/Ann", 0755, wxPATH_MKDIR_FULL));
        makeApplicationFolder();
        writeSettings();
    }
    void TearDown() override
    {
        Options::setUserDirectory(wxString());
        wxString error;
        if (m_created)
            PostgresConnection::destroyDatabase(m_database, PgFixture::host(), PgFixture::port(), PgFixture::user(),
                                                PgFixture::password(), error);
    }

    // The program writes into its data folder: the run gets an application folder of its
    // own, a copy of the data folder beside links to the built programs.
    void makeApplicationFolder()
    {
        m_app = m_user.path() + "/app";
        ASSERT_TRUE(wxFileName::Mkdir(m_app, 0755, wxPATH_MKDIR_FULL));
        ASSERT_TRUE(vnCopyFile(VN_BINARY_DIR "/Data", m_app + "/Data", false));
        for (const char* name : {"Velvane4", "Velvane4Helper", "VelvaneHud4"})
            ASSERT_EQ(0, symlink((wxString(VN_BINARY_DIR "/") + name).fn_str(), (m_app + "/" + name).fn_str()));
    }

    // A user who has the database on the test server as the default one, the PokerStars
    // folder to watch with automatic import switched on for the site, and the import page
    // as the page the main window opens on. Nothing else: no statistics cache, no HUD
    // profile, no layout; the program makes what it needs.
    void writeSettings()
    {
        Options::setUserDirectory(m_user.path());
        DatabaseOptions::defaultPostgresServer(PgFixture::host());
        DatabaseOptions::defaultPostgresPort(PgFixture::port());
        DatabaseOptions::defaultPostgresUser(PgFixture::user());
        DatabaseOptions::defaultPostgresPassword(PgFixture::password());
        DatabaseOptions::name(0, "Road Test");
        DatabaseOptions::type(0, "postgres");
        DatabaseOptions::postgresDatabase(0, m_database);
        DatabaseOptions::postgresServer(0, PgFixture::host());
        DatabaseOptions::postgresPort(0, PgFixture::port());
        DatabaseOptions::postgresUser(0, PgFixture::user());
        DatabaseOptions::postgresPassword(0, PgFixture::password());
        DatabaseOptions::isDefault(0, true);
        Options::setBoolean("General", "FirstRun", false);
        Options::setInteger("General", "RunCount", 7);
        GuiOptions::setBoolean("NewFeaturesShown",
                               wxString::Format("%d", WindowDialogNewFeatures::description().version), true);
        GuiOptions::setBoolean("Community", "OpenByDefault", false);
        GuiOptions::setString("BBAR-Main", "ActivePage", "Play Poker");
        Array<wxString> folders;
        folders.add(m_stars.path());
        PokerStarsOptions::handHistoryDirectories(folders);
        PokerStarsOptions::zoomHud(false);
        ImportOptions::autoStart(PokerStarsHandHistory::SITE_ID, true);
        ImportOptions::moveProcessedFiles(false);
        Options::setUserDirectory(wxString());
    }

    wxString historyFile() const
    {
        return m_stars.path() + "/Ann/HH20240115 " + kTable + " - $0.05-$0.10 - USD No Limit Hold'em.txt";
    }
    wxString mainLog() const { return m_user.path() + "/Logs/Velvane4.log"; }

    // Clicks "Get Hands While Playing" as the user does, with the pointer: the page's
    // first command button, the leftmost of the buttons at the top of its right side
    // (found on the screen by the toolkit's button frame).
    bool startAutomaticImport(Display* display, Window main)
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, main, &attributes))
            return false;
        int x = 0;
        int y = 0;
        Window child = 0;
        XTranslateCoordinates(display, main, DefaultRootWindow(display), 0, 0, &x, &y, &child);
        const Shot shot = screenshot(display, wxRect(x, y, attributes.width, attributes.height));
        if (shot.pixels.empty())
            return false;
        constexpr uint32_t kFrameTop = 0xcdc7c2;
        wxPoint centre;
        for (int row = shot.rect.y; row < shot.rect.GetBottom() && centre == wxPoint(); ++row)
        {
            for (int column = shot.rect.x + shot.rect.width / 4; column < shot.rect.GetRight(); ++column)
            {
                int end = column;
                while (end < shot.rect.GetRight() && shot.at(end, row) == kFrameTop)
                    ++end;
                // A button's top, not the longer frame of the page's right side.
                if (end - column >= 100 && end - column <= 400)
                {
                    int bottom = row + 1;
                    while (bottom < shot.rect.GetBottom() && shot.at((column + end) / 2, bottom) != 0xbfb8b1)
                        ++bottom;
                    centre = wxPoint((column + end) / 2, (row + bottom) / 2);
                    break;
                }
                column = end;
            }
        }
        if (centre == wxPoint())
        {
            savePicture(shot, m_user.path() + "/main.ppm");
            return false;
        }
        xdotool({"mousemove", "--sync", std::to_string(centre.x), std::to_string(centre.y)});
        xdotool({"click", "1"});
        return TestSupport::eventually(
            [&] { return lineOf(logLines(mainLog()), "[wpImport] Click: Get Hands While Playing") >= 0; },
            std::chrono::milliseconds(5000));
    }

    wxString hudLog() const { return m_user.path() + "/Logs/VelvaneHud4.log"; }

    // What the HUD's panels say, read as the user reads a value's details: the pointer
    // rests on each word of each panel until the HUD shows that item's tooltip. By
    // player, the tooltip texts of his items.
    std::map<std::string, std::set<std::string>> readPanels(XTable& table, Window cover, Shot* picture = nullptr)
    {
        std::map<std::string, std::set<std::string>> read;
        const Shot shot = screenshot(table.display(), table.geometry(cover));
        if (picture)
            *picture = shot;
        std::set<std::pair<int, int>> seen;
        for (const Panel& panel : findPanels(shot))
        {
            // The red of one count can fall into two clusters: one reading per panel.
            if (!seen.insert({panel.secondLine.x, panel.secondLine.y}).second)
                continue;
            std::vector<wxPoint> points = {panel.hands.GetPosition() + wxSize(panel.hands.width / 2, panel.hands.height / 2)};
            for (const int x : panel.words)
                points.emplace_back(x, panel.secondLine.y + panel.secondLine.height / 2);
            for (const wxPoint& point : points)
            {
                const size_t before = tooltips(hudLog()).size();
                table.motion(cover, point.x, point.y);
                TestSupport::eventually([&] { return tooltips(hudLog()).size() > before; },
                                        std::chrono::milliseconds(1500));
                const std::vector<std::string> now = tooltips(hudLog());
                for (size_t i = before; i < now.size(); ++i)
                {
                    static const std::regex player("^Player: ([^;]*);");
                    std::smatch m;
                    if (std::regex_search(now[i], m, player))
                        read[m[1]].insert(now[i].substr(static_cast<size_t>(m[0].length())));
                }
            }
        }
        // The pointer leaves the table.
        table.warpPointer(0, 0);
        return read;
    }

    TestSupport::TempDir m_user;
    TestSupport::TempDir m_stars;
    wxString m_app;
    wxString m_database = wxString::Format("vn_road_%d", static_cast<int>(getpid()));
    bool m_created = false;
};
} // namespace

TEST_F(GuiOneHandRoad, AHandWrittenByTheClientReachesTheHudOverItsTableAndTheCloseEndsEverything)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    struct Closer
    {
        Display* d;
        ~Closer() { XCloseDisplay(d); }
    } closer{display};

    ProgramRun run(m_user.path(), m_app);
    Window main = 0;
    ASSERT_TRUE(TestSupport::eventually([&] { return (main = windowOf(display, run.pid(), kMainTitle)) != 0; },
                                        std::chrono::milliseconds(60000)))
        << run.output();
    // The splash window has handed over.
    ASSERT_TRUE(TestSupport::eventually([&] { return lineOf(logLines(mainLog()), "Initializing Main Window") >= 0; },
                                        std::chrono::milliseconds(10000)));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));


    ASSERT_TRUE(startAutomaticImport(display, main)) << run.output();
    ASSERT_TRUE(TestSupport::eventually(
        [&] { return lineOf(logLines(mainLog()), "AutoImport: Start Importing: PokerStars") >= 0; },
        std::chrono::milliseconds(10000)));
    // The poker client's table, before the first hand, as a player sits down.
    const wxRect first(300, 150, 800, 600);
    XTable table(first, "Aludra - $0.05/$0.10 USD - No Limit Hold'em - Logged In as Ann");
    ASSERT_TRUE(table.ok());

    // Two hands: Ann raised both times she could; Bob called once in the small blind; Cy
    // folded his big blind to a raise, then raised a limper.
    append(historyFile(), annRaises(250000000001, 1));
    append(historyFile(), cyRaisesBobCalled(250000000002, 2));

    Database db(utf8(m_database));
    EXPECT_TRUE(TestSupport::eventually([&] { return db.scalar("SELECT count(*) FROM cash_hand_summary") == "2"; },
                                        std::chrono::milliseconds(20000)))
        << db.scalar("SELECT count(*) FROM cash_hand_summary");

    // The HUD program runs, started by the main program.
    pid_t hud = 0;
    ASSERT_TRUE(TestSupport::eventually(
        [&] {
            for (const auto& [pid, name] : processesOf(m_user.path()))
                if (name == "VelvaneHud4")
                    hud = pid;
            return hud != 0;
        },
        std::chrono::milliseconds(20000)))
        << run.output();

    // Its overlay covers the table.
    auto coverOf = [&](const wxRect& rect) {
        for (const Window window : table.hudWindows())
            if (table.geometry(window).Contains(rect))
                return window;
        return Window(0);
    };
    Window cover = 0;
    ASSERT_TRUE(
        TestSupport::eventually([&] { return (cover = coverOf(first)) != 0; }, std::chrono::milliseconds(20000)));

    // The seated players' panels say what the two hands make of them.
    using Readings = std::map<std::string, std::set<std::string>>;
    auto shows = [](const Readings& read, const Readings& expected) {
        for (const auto& [player, texts] : expected)
        {
            const auto found = read.find(player);
            if (found == read.end())
                return false;
            for (const std::string& text : texts)
                if (!found->second.count(text))
                    return false;
        }
        return true;
    };
    const Readings afterTwo = {
        {"Ann", {"Stat: Hands;Value: 2", "Stat: VPIP;Value: 50.0 (1/2)", "Stat: PFR;Value: 50.0 (1/2)"}},
        {"Bob", {"Stat: Hands;Value: 2", "Stat: VPIP;Value: 50.0 (1/2)", "Stat: PFR;Value: 0.0 (0/2)"}},
        {"Cy", {"Stat: Hands;Value: 2", "Stat: VPIP;Value: 50.0 (1/2)", "Stat: PFR;Value: 50.0 (1/2)"}},
    };
    Readings read;
    Shot shot;
    // The statistics come after the overlay: the panels are read until they say it.
    for (int attempt = 0; attempt < 10 && !shows(read, afterTwo); ++attempt)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        cover = coverOf(first);
        read = readPanels(table, cover, &shot);
    }
    EXPECT_TRUE(shows(read, afterTwo)) << describe(read);

    {
        SCOPED_TRACE("the screenshot: three panels, drawn over the table, clear between them");
        savePicture(shot, m_user.path() + "/hud.ppm");
        const std::vector<Panel> panels = findPanels(shot);
        std::set<int> lines;
        for (const Panel& panel : panels)
        {
            EXPECT_TRUE(first.Contains(panel.hands)) << panel.hands.x << "," << panel.hands.y;
            EXPECT_FALSE(panel.words.empty());
            lines.insert(panel.secondLine.y);
        }
        EXPECT_EQ(lines.size(), 3u) << "one panel for each seated player";
        EXPECT_EQ(shot.at(first.x + 5, first.GetBottom() - 5), 0u) << "the cover is clear where no panel is";
    }

    // The player moves the table: the overlay follows.
    const wxRect second(120, 220, 800, 600);
    table.move(second);
    EXPECT_TRUE(TestSupport::eventually([&] { return (cover = coverOf(second)) != 0; },
                                        std::chrono::milliseconds(5000)));

    // The next hand: Ann raises again, the blinds fold.
    const int queriesBefore = countLines(mainLog(), "[TableManager] Query End [");
    append(historyFile(), annRaises(250000000003, 3));
    EXPECT_TRUE(TestSupport::eventually([&] { return db.scalar("SELECT count(*) FROM cash_hand_summary") == "3"; },
                                        std::chrono::milliseconds(20000)));
    EXPECT_TRUE(TestSupport::eventually(
        [&] { return countLines(mainLog(), "[TableManager] Query End [") >= queriesBefore + 2; },
        std::chrono::milliseconds(20000)));
    const Readings afterThree = {
        {"Ann", {"Stat: Hands;Value: 3", "Stat: VPIP;Value: 66.7 (2/3)", "Stat: PFR;Value: 66.7 (2/3)"}},
        {"Bob", {"Stat: Hands;Value: 3", "Stat: VPIP;Value: 33.3 (1/3)", "Stat: PFR;Value: 0.0 (0/3)"}},
        {"Cy", {"Stat: Hands;Value: 3", "Stat: VPIP;Value: 33.3 (1/3)", "Stat: PFR;Value: 33.3 (1/3)"}},
    };
    read.clear();
    for (int attempt = 0; attempt < 10 && !shows(read, afterThree); ++attempt)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        cover = coverOf(second);
        read = readPanels(table, cover, &shot);
    }
    EXPECT_TRUE(shows(read, afterThree)) << describe(read);
    for (const Panel& panel : findPanels(shot))
        EXPECT_TRUE(second.Contains(panel.hands)) << "the panels moved with the table";

    // The user closes the main window and agrees to stop the import.
    closeBox(display, main);
    Window asked = 0;
    EXPECT_TRUE(TestSupport::eventually([&] { return (asked = windowOf(display, run.pid(), "Importing")) != 0; },
                                        std::chrono::milliseconds(10000)));
    if (asked)
    {
        xdotool({"mousemove", "--window", std::to_string(asked), "20", "20"});
        xdotool({"key", "Return"});
    }
    ASSERT_EQ(run.wait(60000), 0) << run.output();
    // Nothing the program started is left (the test server is no child of it).
    EXPECT_TRUE(TestSupport::eventually([&] { return processesOf(m_user.path()).empty(); },
                                        std::chrono::milliseconds(5000)));
    for (const auto& [pid, name] : processesOf(m_user.path()))
        ADD_FAILURE() << "left running: " << pid << " " << name;
    EXPECT_TRUE(TestSupport::eventually([&] { return table.hudWindows().empty(); }, std::chrono::milliseconds(5000)));

    const std::vector<std::string> lines = logLines(mainLog());
    {
        SCOPED_TRACE("the stop, in order");
        const std::vector<std::string> order = {"[WindowMain] Main Window Close: Start",
                                                "[ImportAuto] stopImport(): Stop Import",
                                                "[ImportAutoWorker] Thread: End",
                                                "[ImportAuto] stopImport(): Stop Table Manager",
                                                "[TableManager] Thread: End",
                                                "[HudManager] Thread: End",
                                                "[ImportAuto] stopImport(): end",
                                                "[App] Shutting down subsystems...",
                                                "[QueryManager] Stopping All Queries",
                                                "[ThreadPool] Stopping 4 thread(s).",
                                                "[FileWatcher] Thread: End",
                                                "[ConnectionManager] Closing ",
                                                "[System] Application exiting",
                                                "[System] Exit: Velvane v4.18.14"};
        int at = -1;
        for (const std::string& step : order)
        {
            const int next = lineOf(lines, step, at + 1);
            EXPECT_GT(next, at) << step;
            if (next > at)
                at = next;
        }
    }
    {
        SCOPED_TRACE("every thread that began has ended");
        std::map<std::string, int> running;
        for (const std::string& line : lines)
        {
            const size_t close = line.find(']');
            if (line.empty() || line[0] != '[' || close == std::string::npos)
                continue;
            const std::string thread = line.substr(1, close - 1);
            if (line.find("] Thread: Begin") != std::string::npos)
                ++running[thread];
            else if (line.find("] Thread: End") != std::string::npos)
                --running[thread];
        }
        for (const auto& [thread, count] : running)
            EXPECT_EQ(count, 0) << "thread " << thread;
    }
    // The HUD program ended on the main program's shutdown command.
    const std::vector<std::string> hudLines = logLines(hudLog());
    ASSERT_FALSE(hudLines.empty());
    EXPECT_NE(hudLines.back().find("[System] Exit: "), std::string::npos) << hudLines.back();
}
