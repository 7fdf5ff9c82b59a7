#pragma once

// What the table-window tests of every site share: window lists made up in memory, the
// windows the system lists for a helper process's titled X11 windows (TitledWindowsProcess),
// and a receiver that records the hands a site hands the HUD table controller.
//
// Header-only; the X11 part needs a display (Gui suites) and VN_TITLED_WINDOWS.
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Platform/WindowManager.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"
#include "HandHistory/Input/TableManager.h"

namespace TestSupport
{
// A window list of the titles in order, numbered from `firstId` on, each 808 x 585.
inline Array<WindowManager::window_detail> syntheticWindows(const std::vector<std::string>& titles,
                                                            uint32_t firstId = 0x1000)
{
    Array<WindowManager::window_detail> windows;
    uint32_t id = firstId;
    for (const std::string& title : titles)
    {
        WindowManager::window_detail window;
        window.window_number = id++;
        window.window_title = wxString::FromUTF8(title);
        window.owner_name = "client";
        window.width = 808;
        window.height = 585;
        windows.add(window);
    }
    return windows;
}

// The system's window list limited to the given window ids (a helper's windows), in the
// system's order.
inline Array<WindowManager::window_detail> listedWindows(const std::vector<uint32_t>& ids)
{
    Array<WindowManager::window_detail> result;
    for (const WindowManager::window_detail& window : WindowManager::getWindowList())
        if (std::find(ids.begin(), ids.end(), window.window_number) != ids.end())
            result.add(window);
    return result;
}

// The titles of a window list, for failure messages and comparisons.
inline std::vector<std::string> titlesOf(const Array<WindowManager::window_detail>& windows)
{
    std::vector<std::string> out;
    for (const WindowManager::window_detail& window : windows)
        out.push_back(window.window_title.utf8_string());
    return out;
}

// Installed as the table controller's receiver for its lifetime: keeps every hand handed
// over (any thread), and puts the former receiver back when it goes.
class RecordingTableReceiver : public TableManager::Receiver
{
public:
    RecordingTableReceiver() { m_former = TableManager::setInstance(this); }
    ~RecordingTableReceiver() override { TableManager::setInstance(m_former); }
    RecordingTableReceiver(const RecordingTableReceiver&) = delete;
    RecordingTableReceiver& operator=(const RecordingTableReceiver&) = delete;

    void processHand(const HandHistoryDatabase::hand_info& hand) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_hands.push_back(hand);
    }
    std::vector<HandHistoryDatabase::hand_info> hands() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_hands;
    }

private:
    TableManager::Receiver* m_former = nullptr;
    mutable std::mutex m_lock;
    std::vector<HandHistoryDatabase::hand_info> m_hands;
};
}
