#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include <wx/string.h>

#include "Hud/Channel/HudCommand.h"

// What the in-process tests of the HUD program share: one log file for the whole test
// program (the HUD's log keeps the first file it opens), read from a mark on, and commands
// built and encoded as the main program sends them.
namespace HudAppTest
{
// Switches the HUD log on and names its file, once per test program; the file's path.
wxString logPath();

// The texts logged under a component since the object was made.
class LogWatch
{
public:
    LogWatch();
    std::vector<wxString> lines(const wxString& component) const;
    bool contains(const wxString& component, const wxString& text) const;

private:
    size_t m_offset = 0;
};

// The records of the commands back to back, as one batch in the pipe.
std::vector<uint8_t> encode(std::initializer_list<const HudCommand*> commands);

HudCommand option(const char* name, const wxString& value);
HudCommand option(const char* name, int value);
HudCommand option(const char* name, bool value);

// Item command: sub-command and item id, then the caller's parameters.
HudCommand item(uint8_t sub, uint32_t id);
// A create of a text item (code 4) with plain colours and font size `size`.
HudCommand createText(uint32_t id, const wxString& text, int size = 10);
}
