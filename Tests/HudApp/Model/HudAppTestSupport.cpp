/*
 * Gives the HUD tests one log file and ready-made commands. The first call of logPath() sets the
 * number mode, turns logging on and names the file, and the environment at the end makes that call
 * before the first test runs. A LogWatch notes the file's length when it is made and later reads
 * from that mark on, so it must be created before the action whose log lines are wanted. The
 * builders fill a HudCommand parameter by parameter, and encode() turns finished commands into the
 * bytes a dispatcher reads.
 */
#include "HudAppTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <wx/font.h>

#include "Core/StringFunctions.h"
#include "HudApp/Log.h"
#include "HudApp/Settings/ApplicationOptions.h"
#include "Support/TestSupport.h"

namespace HudAppTest
{
wxString logPath()
{
    // The lambda runs once, on the first call; later calls return the stored path. The folder
    // object is never deleted, so its destructor cannot run at exit while something may still log.
    static const wxString path = [] {
        static auto* folder = new TestSupport::TempDir;
        const wxString file = folder->file("VelvaneHud4.log");
        vnSetHudNumberMode(true); // as the program's start sets it
        ApplicationOptions::setLogging(true);
        logFile(file);
        return file;
    }();
    return path;
}

LogWatch::LogWatch()
{
    // Opened at its end, so the read position is the file's length; a file that does not exist yet
    // counts as length 0.
    std::ifstream in(std::string(logPath().utf8_str()), std::ios::binary | std::ios::ate);
    m_offset = in ? static_cast<size_t>(in.tellg()) : 0;
}

std::vector<wxString> LogWatch::lines(const wxString& component) const
{
    std::ifstream in(std::string(logPath().utf8_str()), std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    // substr throws when its start lies past the end, so a file shorter than the mark yields an
    // empty text.
    const std::string text = all.str().substr(std::min(m_offset, all.str().size()));
    std::vector<wxString> found;
    const std::string marker = "[" + std::string(component.utf8_str()) + "] ";
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
    {
        // The text is what follows the marker: "[TableMenu] menuSave" gives "menuSave" for the
        // component TableMenu.
        const size_t at = line.find(marker);
        if (at != std::string::npos)
            found.push_back(wxString::FromUTF8(line.substr(at + marker.size())));
    }
    return found;
}

bool LogWatch::contains(const wxString& component, const wxString& text) const
{
    // Compares whole texts, so a part of a logged line does not match.
    for (const wxString& line : lines(component))
        if (line == text)
            return true;
    return false;
}

std::vector<uint8_t> encode(std::initializer_list<const HudCommand*> commands)
{
    std::vector<uint8_t> bytes;
    for (const HudCommand* command : commands)
    {
        const size_t at = bytes.size();
        // The buffer may move when it grows, so the write address is taken from data() after the
        // resize.
        bytes.resize(at + static_cast<size_t>(command->size()));
        command->write(bytes.data() + at);
    }
    return bytes;
}

// The overload fixes the kind of the value. A bare string literal would convert to bool before
// wxString, so callers wrap texts in wxString.
HudCommand option(const char* name, const wxString& value)
{
    HudCommand command(HUD_CMD_OPTION);
    command.push(name);
    command.push(value);
    return command;
}

HudCommand option(const char* name, int value)
{
    HudCommand command(HUD_CMD_OPTION);
    command.push(name);
    command.push(value);
    return command;
}

HudCommand option(const char* name, bool value)
{
    HudCommand command(HUD_CMD_OPTION);
    command.push(name);
    command.push(value);
    return command;
}

// The casts select the push overloads; a reader finds the sub-command as parameter 0 and the id as
// parameter 1.
HudCommand item(uint8_t sub, uint32_t id)
{
    HudCommand command(HUD_CMD_ITEM);
    command.push(static_cast<unsigned char>(sub));
    command.push(static_cast<unsigned int>(id));
    return command;
}

// Parameters are told apart by position and kind alone, so the order and the casts below are part
// of the format.
HudCommand createText(uint32_t id, const wxString& text, int size)
{
    HudCommand command = item(44, id);
    command.push(static_cast<unsigned char>(4));
    command.push(wxString("stat"));
    command.push(text);
    command.push(0xFF102030u);  // text colour
    command.push(0xFF000000u);  // background
    command.push(true);         // transparent
    command.push(size);
    command.push(static_cast<int>(wxFONTFAMILY_DEFAULT));
    command.push(static_cast<int>(wxFONTSTYLE_NORMAL));
    command.push(static_cast<int>(wxFONTWEIGHT_NORMAL));
    command.push(false);
    command.push(wxString("Geneva"));
    command.push(wxString());   // prefix
    command.push(true);
    command.push(0u);
    command.push(wxString());   // suffix
    command.push(true);
    command.push(0u);
    command.push(0);            // alignment
    command.push(1);            // column span
    return command;
}
}

namespace
{
// The program's start-up state for every test: its log named, its number mode on.
class HudAppEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { HudAppTest::logPath(); }
};
// The initialiser registers the environment before main runs; the test framework owns and deletes
// it.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new HudAppEnvironment);
}
