#pragma once

#include <mutex>

#include <wx/string.h>

#include "Core/Array.h"
#include "Hud/Channel/HudCommand.h"

// The HUD filters the main program sent with their options (command type 7), for the
// filter menu and the groups' filter icons. Each list replaces the previous one whole;
// copies already handed out keep the old records.
class HudFilterManager
{
public:
    struct Filter
    {
        wxString name;
        Array<wxString> options;
    };
    static constexpr uint8_t formatMark = 60;

    // Reader thread.
    void command(const HudCommand& cmd);
    // A copy of the list, empty before the first list. GUI thread.
    Array<Filter> getFilters() const;

    static HudFilterManager& inst();
    static void onCommand(const HudCommand& cmd);

private:
    mutable std::mutex m_lock;
    Array<Filter> m_filters;
};
