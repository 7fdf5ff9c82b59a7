#pragma once

#include <memory>

#include <wx/string.h>
#include <wx/timer.h>

#include "Sites/Winamax/WinamaxTableApiCover.h"

// The cover of a Winamax table under X11: a borderless override-redirect top-level window
// with a 32-bit ARGB visual (fully transparent; translucent magenta with the API-debug
// setting), an empty input shape so that clicks reach the table below, and the cover's
// title as its name. A timer on the GUI thread (every 0.0333667 s) keeps it over the
// table's area of the client window and stacked directly above that window, and hides it
// while the client window is unmapped or the table is reported invisible.
//
// Windows are made on a connection of the program's own (vnxOpenOwnDisplay). GUI thread.
class WinamaxTableApiCoverX11 : public WinamaxTableApiCover
{
public:
    explicit WinamaxTableApiCoverX11(std::shared_ptr<WinamaxTableApiCoverController> controller);
    ~WinamaxTableApiCoverX11() override;

    void create() override;
    void destroy() override;
    // One tick of the timer.
    void onTimer();

    // The cover's X window; 0 when there is none.
    unsigned long window() const { return m_window; }

    // Installs the factory of these covers (program start).
    static void install();

    static constexpr int TICK_MS = 33;

private:
    class Ticker : public wxTimer
    {
    public:
        explicit Ticker(WinamaxTableApiCoverX11* cover) : m_cover(cover) {}
        void Notify() override { m_cover->onTimer(); }

    private:
        WinamaxTableApiCoverX11* m_cover;
    };

    void setTitle(const wxString& title);
    void place(uint32_t clientWindow, int x, int y, int width, int height, bool show);

    wxString m_title;
    unsigned long m_window = 0;
    bool m_mapped = false;
    std::unique_ptr<Ticker> m_timer;
};
