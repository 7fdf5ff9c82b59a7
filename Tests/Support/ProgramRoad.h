#pragma once

// What runs the real programs as a user runs them, shared by the program tests, the
// end-to-end test and the benchmarks: Velvane4 started in the background on a user folder
// of its own (with a HUD channel of its own), the user's settings written before it runs,
// the windows and processes it makes, the lines of its logs, the pointer and keys of the
// display (xdotool), pictures of the screen, and the HUD's player panels found in a
// picture.
//
// Header-only; the including program links the libraries of the settings and X11.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/FileFunctions.h"
#include "Core/Platform/XOwnDisplay.h"
#include "Core/Platform/vnxProcess.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/ImportOptions.h"
#include "Core/Settings/Options.h"
#include "Core/Platform/Authorize.h"
#include "Database/PostgresService.h"
#include "Database/SystemHelper.h"
#include "Gui/LocalServerSetup.h"
#include "Gui/WindowDialogNewFeatures.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Sites/PokerStars/PokerStarsOptions.h"

namespace ProgramRoad
{
const char* const kMainTitle = "Velvane v4.18.14";

inline std::string utf8(const wxString& text)
{
    return std::string(text.utf8_str().data());
}

// The file's bytes, or empty (also for a file of a process that has just ended).
inline std::string readFile(const std::string& path)
{
    std::string bytes;
    vnxProcess::readProcessFile(path, bytes);
    return bytes;
}
inline std::string readFile(const wxString& path)
{
    return readFile(utf8(path));
}

// Appends the text to the file as the poker client does: open, append, close.
inline void append(const wxString& path, const std::string& text)
{
    std::ofstream out(utf8(path), std::ios::app | std::ios::binary);
    out << text;
}

// Polls until done() holds or the time has passed; done().
inline bool eventually(const std::function<bool()>& done, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done())
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// The settings of a user who has the database on the test server as the default one, the
// PokerStars folder to watch with automatic import switched on for the site, and the
// import page as the page the main window opens on. Nothing else: no statistics cache, no
// HUD profile, no layout; the program makes what it needs.
struct UserSettings
{
    wxString database;
    wxString host;
    int port = 0;
    wxString user;
    wxString password;
    wxString starsFolder;
};

inline void writeUserSettings(const wxString& userFolder, const UserSettings& settings)
{
    Options::setUserDirectory(userFolder);
    DatabaseOptions::defaultPostgresServer(settings.host);
    DatabaseOptions::defaultPostgresPort(settings.port);
    DatabaseOptions::defaultPostgresUser(settings.user);
    DatabaseOptions::defaultPostgresPassword(settings.password);
    DatabaseOptions::name(0, "Road Test");
    DatabaseOptions::type(0, "postgres");
    DatabaseOptions::postgresDatabase(0, settings.database);
    DatabaseOptions::postgresServer(0, settings.host);
    DatabaseOptions::postgresPort(0, settings.port);
    DatabaseOptions::postgresUser(0, settings.user);
    DatabaseOptions::postgresPassword(0, settings.password);
    DatabaseOptions::isDefault(0, true);
    Options::setBoolean("General", "FirstRun", false);
    Options::setInteger("General", "RunCount", 7);
    GuiOptions::setBoolean("NewFeaturesShown", wxString::Format("%d", WindowDialogNewFeatures::description().version),
                           true);
    GuiOptions::setBoolean("Community", "OpenByDefault", false);
    GuiOptions::setString("BBAR-Main", "ActivePage", "Play Poker");
    Array<wxString> folders;
    folders.add(settings.starsFolder);
    PokerStarsOptions::handHistoryDirectories(folders);
    PokerStarsOptions::zoomHud(false);
    ImportOptions::autoStart(PokerStarsHandHistory::SITE_ID, true);
    ImportOptions::moveProcessedFiles(false);
    Options::setUserDirectory(wxString());
}

// The program writes into its data folder: a run gets an application folder of its own,
// a copy of the built data folder beside links to the built programs. Empty when it
// could not be made.
inline wxString makeApplicationFolder(const wxString& userFolder, const wxString& buildFolder)
{
    const wxString app = userFolder + "/app";
    if (!wxFileName::Mkdir(app, 0755, wxPATH_MKDIR_FULL) || !vnCopyFile(buildFolder + "/Data", app + "/Data", false))
        return wxString();
    for (const char* name : {"Velvane4", "Velvane4Helper", "VelvaneHud4"})
        if (symlink((buildFolder + "/" + name).fn_str(), (app + "/" + name).fn_str()) != 0)
            return wxString();
    return app;
}

// The program run in the background as a user runs it, its output in a file.
class ProgramRun
{
public:
    ProgramRun(const wxString& userFolder, const wxString& appFolder)
        : ProgramRun(userFolder, appFolder, appFolder + "/Velvane4")
    {
    }
    ProgramRun(const wxString& userFolder, const wxString& appFolder, const wxString& programPath)
        : m_output(userFolder + "/output.txt")
    {
        const std::string program = utf8(programPath);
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
            char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("-l"), nullptr};
            execv(program.c_str(), argv);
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
    std::string output() const { return readFile(m_output); }

private:
    wxString m_output;
    pid_t m_pid = -1;
    bool m_ended = false;
};

// Every running process whose environment names the user folder: the program and all it
// started, since children inherit the environment.
inline std::map<pid_t, std::string> processesOf(const wxString& userFolder)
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
        std::string environment = readFile(base + "/environ");
        bool ours = false;
        for (size_t at = 0; at < environment.size() && !ours;)
        {
            const size_t end = environment.find('\0', at);
            ours = environment.compare(at, (end == std::string::npos ? environment.size() : end) - at, mark) == 0;
            at = end == std::string::npos ? environment.size() : end + 1;
        }
        if (!ours)
            continue;
        std::string state = readFile(base + "/stat");
        // A zombie is an ended process its parent has not reaped yet.
        const size_t close = state.rfind(')');
        if (close != std::string::npos && close + 2 < state.size() && state[close + 2] == 'Z')
            continue;
        std::string name = readFile(base + "/comm");
        if (!name.empty() && name.back() == '\n')
            name.pop_back();
        found[static_cast<pid_t>(std::atoi(entry->d_name))] = name;
    }
    closedir(proc);
    return found;
}

// The log lines of a program log: "[thread][component] text" without the time stamp.
inline std::vector<std::string> logLines(const wxString& file)
{
    const std::string text = readFile(file);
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
inline int lineOf(const std::vector<std::string>& lines, const std::string& text, int from = 0)
{
    for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i)
        if (lines[i].find(text) != std::string::npos)
            return i;
    return -1;
}

// A top-level window of the process whose title begins with the text; 0 when none.
inline Window windowOf(Display* display, pid_t pid, const std::string& titleStart)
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

// The test's own connection to the display, closed at the end of the scope.
class OwnDisplay
{
public:
    OwnDisplay() : m_display(vnxOpenOwnDisplay()) {}
    ~OwnDisplay() { vnxCloseOwnDisplay(m_display); }
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;
    Display* get() const { return m_display; }

private:
    Display* m_display;
};

// The started program's main window once the splash has handed over to it (the main log's
// "Initializing Main Window"), or 0 when either has not come: a minute for the window, as
// a cold start on a busy machine takes, and twenty seconds more for the line.
inline Window awaitMainWindow(Display* display, const ProgramRun& run, const wxString& mainLog)
{
    Window main = 0;
    if (!eventually([&] { return (main = windowOf(display, run.pid(), kMainTitle)) != 0; }, 60000))
        return 0;
    if (!eventually([&] { return lineOf(logLines(mainLog), "Initializing Main Window") >= 0; }, 20000))
        return 0;
    return main;
}

// Every shown top-level window of the process with its title.
inline std::vector<std::pair<Window, std::string>> shownWindows(Display* display, pid_t pid)
{
    std::vector<std::pair<Window, std::string>> found;
    Window root = DefaultRootWindow(display);
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count))
        return found;
    for (unsigned int i = 0; i < count; ++i)
    {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name)
        {
            const std::string title(name);
            XFree(name);
            if (windowOf(display, pid, title) == children[i])
                found.emplace_back(children[i], title);
        }
    }
    if (children)
        XFree(children);
    return found;
}

// Stops and removes every local server of the registry a run set up, whatever happened
// in the test.
struct ServersOf
{
    wxString registry;
    // The built Velvane4Helper.
    wxString tool;
    ~ServersOf()
    {
        PostgresService::setRegistryPath(registry);
        vnxSystemHelper::setToolPath(tool);
        // The tool finds the registry through the environment, as the program's run does.
        wxString saved;
        const bool had = wxGetEnv("VN_POSTGRES_REGISTRY", &saved);
        wxSetEnv("VN_POSTGRES_REGISTRY", registry);
        PostgresService::load();
        for (int i = 0; i < PostgresService::getPostgresServiceCount(); ++i)
        {
            const PostgresService service = PostgresService::getPostgresService(i);
            wxString error;
            LocalServerSetup::stop(service.m_port, error);
            vnxAuthorize authorize;
            authorize.request(vnxAuthorize::requestAdministrator, "test", nullptr);
            PostgresService::uninstall(service, &authorize);
        }
        if (had)
            wxSetEnv("VN_POSTGRES_REGISTRY", saved);
        else
            wxUnsetEnv("VN_POSTGRES_REGISTRY");
        vnxSystemHelper::setToolPath(wxString());
        PostgresService::setRegistryPath(wxString());
        PostgresService::load();
    }
};

// What the window manager sends when the user clicks the close box.
inline void closeBox(Display* display, Window window)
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
inline bool xdotool(const std::vector<std::string>& args)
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

inline Shot screenshot(Display* display, const wxRect& rect)
{
    // The part of the rectangle on the screen: the server refuses a look outside it.
    const wxRect screen(0, 0, DisplayWidth(display, DefaultScreen(display)),
                        DisplayHeight(display, DefaultScreen(display)));
    Shot shot{rect.Intersect(screen), {}};
    if (shot.rect.IsEmpty())
        return shot;
    XImage* image = XGetImage(display, DefaultRootWindow(display), shot.rect.x, shot.rect.y,
                              static_cast<unsigned>(shot.rect.width), static_cast<unsigned>(shot.rect.height),
                              AllPlanes, ZPixmap);
    if (!image)
        return shot;
    shot.pixels.reserve(static_cast<size_t>(shot.rect.width * shot.rect.height));
    for (int y = 0; y < shot.rect.height; ++y)
        for (int x = 0; x < shot.rect.width; ++x)
            shot.pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu);
    XDestroyImage(image);
    return shot;
}

// Writes the shot as a PPM picture, for a look when the test fails.
inline void savePicture(const Shot& shot, const wxString& path)
{
    std::ofstream out(utf8(path), std::ios::binary);
    out << "P6\n" << shot.rect.width << " " << shot.rect.height << "\n255\n";
    for (const uint32_t pixel : shot.pixels)
    {
        const char rgb[3] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8), static_cast<char>(pixel)};
        out.write(rgb, 3);
    }
}

// The window's place and size on the screen.
inline wxRect screenRect(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return wxRect();
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return wxRect(x, y, attributes.width, attributes.height);
}

// The picture of a window, as a PNG in the folder; false when it could not be taken.
inline bool picture(Display* display, Window window, const wxString& path)
{
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    const Shot shot = screenshot(display, screenRect(display, window));
    if (shot.pixels.empty())
        return false;
    wxImage image(shot.rect.width, shot.rect.height, false);
    unsigned char* rgb = image.GetData();
    for (const uint32_t pixel : shot.pixels)
    {
        *rgb++ = static_cast<unsigned char>(pixel >> 16);
        *rgb++ = static_cast<unsigned char>(pixel >> 8);
        *rgb++ = static_cast<unsigned char>(pixel);
    }
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    return image.SaveFile(path, wxBITMAP_TYPE_PNG);
}

// The tabs of a window's top page bar on the screen: the box drawn round the row of tabs
// (its outline is the row's darkest colour, at least `widest` pixels long), cut where
// the colour inside it changes (the selected tab's ground, the separators). Empty when
// the row is not found.
inline std::vector<wxRect> findTabs(const Shot& shot, int widest = 300)
{
    auto dark = [](uint32_t pixel) {
        return ((pixel >> 16) & 0xFF) < 0x60 && ((pixel >> 8) & 0xFF) < 0x60 && (pixel & 0xFF) < 0x60;
    };
    const int limit = std::min(shot.rect.GetBottom(), shot.rect.y + 120);
    for (int top = shot.rect.y; top < limit; ++top)
    {
        int left = -1;
        int right = -1;
        for (int x = shot.rect.x; x < shot.rect.GetRight(); ++x)
        {
            if (!dark(shot.at(x, top)))
                continue;
            int end = x;
            while (end + 1 < shot.rect.GetRight() && dark(shot.at(end + 1, top)))
                ++end;
            if (end - x >= widest)
            {
                left = x;
                right = end;
                break;
            }
            x = end;
        }
        if (left < 0)
            continue;
        int bottom = top + 6;
        while (bottom < limit && !dark(shot.at((left + right) / 2, bottom)))
            ++bottom;
        const int y = top + 4;
        std::vector<int> cuts = {left};
        for (int x = left + 2; x < right - 1; ++x)
            if (shot.at(x, y) != shot.at(x - 1, y) && x - cuts.back() > 3)
                cuts.push_back(x);
        cuts.push_back(right);
        std::vector<wxRect> tabs;
        for (size_t i = 0; i + 1 < cuts.size(); ++i)
            if (cuts[i + 1] - cuts[i] > 20)
                tabs.emplace_back(cuts[i], top, cuts[i + 1] - cuts[i], bottom - top);
        return tabs;
    }
    return {};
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

inline bool isHandsRed(uint32_t pixel)
{
    const int r = static_cast<int>(pixel >> 16), g = static_cast<int>((pixel >> 8) & 0xFF),
              b = static_cast<int>(pixel & 0xFF);
    return r > 180 && g < 90 && b < 110;
}

// The panels in the shot: each cluster of hands-count red with the line under it. Drawn
// is what is neither the empty screen (black) nor the table's own colour, which shows
// between the panels.
inline std::vector<Panel> findPanels(const Shot& shot, uint32_t table)
{
    const auto drawnAt = [&](int x, int y) {
        const uint32_t pixel = shot.at(x, y);
        return pixel != 0 && pixel != table;
    };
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
                if (drawnAt(x, y))
                    left = x;
        int top = cluster.y;
        auto rowDrawn = [&](int y) {
            for (int x = left; x < std::min(shot.rect.GetRight(), left + 300); ++x)
                if (drawnAt(x, y))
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
                drawn = drawnAt(x, y);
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
inline std::vector<std::string> tooltips(const wxString& hudLog)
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

inline // How many lines of the log contain the text.
int countLines(const wxString& file, const std::string& text)
{
    int count = 0;
    for (const std::string& line : logLines(file))
        count += line.find(text) != std::string::npos ? 1 : 0;
    return count;
}

// The centres of the import page's command buttons, left to right ("Get Hands While
// Playing", "Get Hands From Disk", ...): the buttons at the top of the page's right side,
// found on the screen by the toolkit's button frame. Empty when none is found; then the
// window's picture is left in `pictureOnFailure`.
inline std::vector<wxPoint> importButtons(Display* display, Window main, const wxString& pictureOnFailure)
{
    std::vector<wxPoint> centres;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, main, &attributes))
        return centres;
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, main, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    const Shot shot = screenshot(display, wxRect(x, y, attributes.width, attributes.height));
    if (shot.pixels.empty())
        return centres;
    constexpr uint32_t kFrameTop = 0xcdc7c2;
    for (int row = shot.rect.y; row < shot.rect.GetBottom() && centres.empty(); ++row)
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
                centres.emplace_back((column + end) / 2, (row + bottom) / 2);
            }
            column = end;
        }
    }
    if (centres.empty())
        savePicture(shot, pictureOnFailure);
    return centres;
}

// The process's window with the title once it shows, given the focus; 0 after the timeout.
inline Window awaitFocused(Display* display, pid_t pid, const std::string& title, int timeoutMs = 20000)
{
    Window found = 0;
    if (!eventually([&] { return (found = windowOf(display, pid, title)) != 0; }, timeoutMs))
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    xdotool({"windowfocus", "--sync", std::to_string(found)});
    return found;
}

// The steps a user takes on the import page to import a folder: "Get Hands From Disk",
// "Select Directory", "Open" in the folder chooser (which shows the folder chosen before,
// the "ManualImportDirectory" setting), and "Confirm". Empty once the import was confirmed;
// otherwise the step that failed. The chooser's picture goes to `chooserPicture` when given
// (a picture that cannot be taken fails nothing).
inline std::string getHandsFromDisk(Display* display, pid_t pid, Window main, const wxString& pictureOnFailure,
                                    const wxString& chooserPicture = wxString())
{
    const std::vector<wxPoint> buttons = importButtons(display, main, pictureOnFailure);
    if (buttons.size() < 2)
        return "the import page's buttons are not found";
    xdotool({"mousemove", "--sync", std::to_string(buttons[1].x), std::to_string(buttons[1].y)});
    xdotool({"click", "1"});
    if (!awaitFocused(display, pid, "Get Hands from Disk"))
        return "\"Get Hands from Disk\" did not open";
    xdotool({"key", "Tab"});
    xdotool({"key", "space"});
    const Window chooser = awaitFocused(display, pid, "Choose Directory to Import");
    if (!chooser)
        return "the folder chooser did not open";
    if (!chooserPicture.IsEmpty())
        picture(display, chooser, chooserPicture);
    // "Open" at the dialog's lower right takes the folder it shows.
    const wxRect place = screenRect(display, chooser);
    xdotool({"mousemove", "--sync", std::to_string(place.GetRight() - 50), std::to_string(place.GetBottom() - 24)});
    xdotool({"click", "1"});
    if (!awaitFocused(display, pid, "Confirm"))
        return "the import did not ask before it starts";
    xdotool({"key", "Return"});
    return std::string();
}

// Clicks "Get Hands While Playing" as the user does, with the pointer: the page's
// first command button. True once the program's log says the click came; otherwise the
// window's picture is left in `pictureOnFailure`.
inline bool clickGetHandsWhilePlaying(Display* display, Window main, const wxString& mainLog,
                                      const wxString& pictureOnFailure)
{
    const std::vector<wxPoint> buttons = importButtons(display, main, pictureOnFailure);
    if (buttons.empty())
        return false;
    xdotool({"mousemove", "--sync", std::to_string(buttons[0].x), std::to_string(buttons[0].y)});
    xdotool({"click", "1"});
    return eventually([&] { return lineOf(logLines(mainLog), "[wpImport] Click: Get Hands While Playing") >= 0; },
                      5000);
}
} // namespace ProgramRoad
