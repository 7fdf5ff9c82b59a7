#pragma once

// What the feeder tests share: a parser that records the lines it is fed, a drain loop,
// byte builders for UTF-8 and UTF-16 files, and a fixture with a user folder (settings,
// temporary folder and log) of its own.

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/string.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "HandHistory/Input/HandHistory.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "Support/LoggedUserFolder.h"
#include "Support/TestSupport.h"

namespace FeederTest
{
// Records every line; hands lines back for re-reading when it meets a trigger line.
class LineParser : public HandHistory
{
public:
    explicit LineParser(bool trim = true)
        : HandHistory(0, "TestSite", "Test Site")
        , m_trim(trim)
    {
    }

    bool nextLine(wxString line) override
    {
        lines.push_back(line);
        const auto found = pushAfter.find(line);
        if (found != pushAfter.end())
            for (const wxString& again : found->second)
                pushLine(again, false, false);
        return true;
    }
    bool supportsHistory(const wxString&, const wxString&) override { return true; }
    bool trimLines() override { return m_trim; }

    std::vector<wxString> lines;
    // Trigger line -> lines queued for re-reading when it is read.
    std::map<wxString, std::vector<wxString>> pushAfter;

private:
    bool m_trim;
};

// Each line followed by a line feed: the text as it was delivered.
inline wxString joined(const std::vector<wxString>& lines, size_t from = 0)
{
    wxString text;
    for (size_t i = from; i < lines.size(); ++i)
        text << lines[i] << "\n";
    return text;
}

// Calls process while the feeder says a line can be fed (at most `limit` times).
inline void drain(HandHistoryFeeder& feeder, HandHistory& parser, int limit = 1000000)
{
    for (int i = 0; i < limit && feeder.canProcessNow(); ++i)
        feeder.process(&parser);
}

// For a file that is still growing: calls process until a few calls in a row deliver
// nothing (a feeder waiting for the rest of a line keeps saying it can go on).
template <typename Parser>
inline void drainIdle(HandHistoryFeeder& feeder, Parser& parser, int idleCalls = 3)
{
    int idle = 0;
    while (idle < idleCalls && feeder.canProcessNow())
    {
        const size_t before = parser.lines.size();
        feeder.process(&parser);
        idle = parser.lines.size() == before ? idle + 1 : 0;
    }
}

inline bool appendFile(const wxString& path, const std::string& bytes)
{
    std::ofstream out(path.utf8_string(), std::ios::binary | std::ios::app);
    out << bytes;
    return static_cast<bool>(out);
}

inline std::string utf8(const wxString& text)
{
    const wxScopedCharBuffer b = text.utf8_str();
    return std::string(b.data(), b.length());
}

// The text as UTF-16 bytes (surrogate pairs for characters beyond the first plane).
inline std::string utf16(const wxString& text, bool littleEndian, bool withMark)
{
    std::string out;
    auto unit = [&](unsigned int u) {
        const char hi = static_cast<char>((u >> 8) & 0xFF);
        const char lo = static_cast<char>(u & 0xFF);
        if (littleEndian)
        {
            out += lo;
            out += hi;
        }
        else
        {
            out += hi;
            out += lo;
        }
    };
    if (withMark)
        unit(0xFEFF);
    for (wxUniChar c : text)
    {
        const unsigned int code = c.GetValue();
        if (code > 0xFFFF)
        {
            unit(0xD800 + ((code - 0x10000) >> 10));
            unit(0xDC00 + ((code - 0x10000) & 0x3FF));
        }
        else
            unit(code);
    }
    return out;
}

// A user folder of the test's own (settings, temporary folder) with the log on.
class FeederFixture : public ::testing::Test
{
protected:
    std::vector<wxString> logged(const wxString& component) const { return m_user.logged(component); }
    bool loggedText(const wxString& component, const wxString& text) const
    {
        for (const wxString& line : logged(component))
            if (line == text)
                return true;
        return false;
    }

    TestSupport::LoggedUserFolder m_user;
    TestSupport::TempDir m_dir;
};
}
