#pragma once

// The main program's side of the channel for in-process tests of what the HUD sends: the
// two pipes made as the main program makes them, under a channel name of the test's own,
// and the HUD's hidden main frame attached to them as at program start, so every request
// an item, menu or dialog raises travels the program's own path into the request pipe,
// where the test reads it back record by record.

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <wx/toplevel.h>

#include "HudApp/HudWindowMain.h"
#include "Hud/Channel/HudCommand.h"
#include "Hud/Channel/vnxPipe.h"
#include "Support/GuiFixture.h"

namespace HudAppTest
{
class RequestPipe
{
public:
    RequestPipe()
    {
        static int run = 0;
        const std::string suffix = "r" + std::to_string(getpid()) + "x" + std::to_string(++run);
        setenv(vnxPipe::channelVariable, suffix.c_str(), 1);
        m_ok = m_commands.Create("vn4_hud_server_ipc", 0x40000) && m_requests.Create("vn4_hud_client_ipc", 0x4000);
        if (!m_ok)
            return;
        m_frame = new HudWindowMain;
        m_ok = GuiFixture::pumpUntil([&] { return m_requests.Version() == 8; }, waitMs);
    }
    ~RequestPipe()
    {
        if (m_frame && wxTopLevelWindows.Find(m_frame))
        {
            HudCommand shutdown(HUD_CMD_GUI_SIGNAL);
            if (uint8_t* at = m_commands.FastWriteBegin(shutdown.size()))
            {
                shutdown.write(at);
                m_commands.FastWriteEnd(shutdown.size());
            }
            m_commands.WakeUp();
            GuiFixture::pumpUntil([&] { return !wxTopLevelWindows.Find(m_frame); }, waitMs);
        }
        // The frame's reader thread must be gone before the pipes it reads: a frame the
        // command did not end in time is closed here, which ends the thread.
        if (m_frame && wxTopLevelWindows.Find(m_frame))
        {
            m_frame->Destroy();
            // Deleted, and its thread stopped, when the loop next goes idle.
            GuiFixture::pumpEvents(100);
        }
        unsetenv(vnxPipe::channelVariable);
    }
    RequestPipe(const RequestPipe&) = delete;
    RequestPipe& operator=(const RequestPipe&) = delete;

    bool ok() const { return m_ok; }

    // The requests written since the last read, in order.
    std::vector<HudCommand> read()
    {
        std::vector<HudCommand> got;
        uint8_t* start = nullptr;
        if (uint8_t* end = m_requests.FastReadBegin(&start))
        {
            for (const uint8_t* at = start; at && at < end;)
            {
                HudCommand command;
                at = command.read(at, end);
                if (at)
                    got.push_back(command);
            }
            m_requests.FastReadEnd();
        }
        return got;
    }

    vnxPipe& requests() { return m_requests; }

private:
    // Generous: a loaded machine may take seconds to schedule the frame's thread.
    static constexpr int waitMs = 30000;
    vnxPipe m_commands;
    vnxPipe m_requests;
    HudWindowMain* m_frame = nullptr;
    bool m_ok = false;
};
}
