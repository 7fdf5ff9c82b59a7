#pragma once

// What the HUD benchmarks share: titled top-level windows of a second X client, as a poker
// client's tables are, and a site whose locator takes the window of a hand's table.

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/TableManager.h"

// Xlib last: its macros would clash with the toolkit's names.
#include <X11/Xlib.h>

namespace HudBenchSupport
{
// Titled 800 x 600 windows opened by a forked child; they go when the object goes.
class ClientWindows
{
public:
    explicit ClientWindows(const std::vector<std::string>& titles)
    {
        int ready[2];
        int hold[2];
        if (pipe2(ready, O_CLOEXEC) != 0 || pipe2(hold, O_CLOEXEC) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0)
        {
            ::close(ready[0]);
            ::close(hold[1]);
            Display* display = XOpenDisplay(nullptr);
            if (!display)
                _exit(1);
            const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
            const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
            for (const std::string& title : titles)
            {
                const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 800, 600, 0, 0, 0);
                XChangeProperty(display, window, name, utf8, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
                XMapWindow(display, window);
            }
            XSync(display, False);
            const char ok = 1;
            if (write(ready[1], &ok, 1) != 1)
                _exit(1);
            char c = 0;
            while (read(hold[0], &c, 1) > 0)
            {
            }
            XCloseDisplay(display);
            _exit(0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        m_hold = hold[1];
        char c = 0;
        m_ready = m_pid > 0 && read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
    }
    ~ClientWindows()
    {
        if (m_hold >= 0)
            ::close(m_hold);
        if (m_pid > 0)
        {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    ClientWindows(const ClientWindows&) = delete;
    ClientWindows& operator=(const ClientWindows&) = delete;
    bool ready() const { return m_ready; }

private:
    pid_t m_pid = -1;
    int m_hold = -1;
    bool m_ready = false;
};

// A benchmark's site: its locator takes the window titled as the hand's table, with the
// layout name and the seats it is given.
class BenchSite : public SiteInterface
{
public:
    BenchSite(int id, const wxString& abbr, const wxString& name, const wxString& layout, int seats)
        : m_id(id)
        , m_abbr(abbr)
        , m_name(name)
        , m_layout(layout)
        , m_seats(seats)
    {
    }
    int getSiteID() override { return m_id; }
    wxString getSiteAbbr() override { return m_abbr; }
    wxString getSiteName() override { return m_name; }
    SmartPointer<HandHistory> getHandHistory() override { return SmartPointer<HandHistory>(); }
    SmartPointer<HandHistoryFeeder> getHandHistoryFeeder() override { return SmartPointer<HandHistoryFeeder>(); }
    bool autoStartSuggestion() override { return false; }
    wxWindow* getConfiguration(wxWindow*) override { return nullptr; }
    void locateTableWindow(const HandHistoryDatabase::hand_info& hand, Array<WindowManager::window_detail>& windows,
                           Array<WindowManager::window_detail>& matched,
                           Array<TableManager::table_detail>& tables) override
    {
        for (WindowManager::window_detail& window : windows)
        {
            if (window.window_title != hand.table_name)
                continue;
            TableManager::table_detail table;
            table.layout_names.add(m_layout);
            table.reference_size = wxSize(800, 600);
            table.window_title = window.window_title;
            table.table_type = hand.table_type;
            table.game = hand.game;
            table.limit = hand.limit;
            table.max_seats = m_seats;
            for (int seat = 0; seat < m_seats; ++seat)
                table.center_points.add(wxPoint(100 + 70 * seat, seat % 2 ? 150 : 450));
            matched.add(window);
            tables.add(table);
        }
    }

private:
    int m_id;
    wxString m_abbr;
    wxString m_name;
    wxString m_layout;
    int m_seats;
};

// A fresh folder under /tmp whose name says which benchmark made it.
inline std::string tempFolder(const std::string& kind)
{
    std::string pattern = "/tmp/vnbench-" + kind + "-XXXXXX";
    const char* made = mkdtemp(pattern.data());
    return made ? std::string(made) : std::string("/tmp");
}
} // namespace HudBenchSupport
