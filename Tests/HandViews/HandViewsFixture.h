#pragma once

#include <ostream>
#include <vector>

#include <gtest/gtest.h>
#include <wx/string.h>

#include "Core/Settings/Options.h"
#include "Gui/HandViews/HandFormatters.h"
#include "Gui/HandViews/vnHandFormatter.h"
#include "Support/TestSupport.h"

// Texts in failure messages.
inline void PrintTo(const wxString& text, std::ostream* os)
{
    *os << '"' << text.utf8_str() << '"';
}

// A settings file of the test's own: every "HandFormatting" switch starts at its default.
class HandViewsSettings : public ::testing::Test
{
protected:
    void SetUp() override { Options::setUserDirectory(m_user.path()); }
    void TearDown() override { Options::setUserDirectory(wxString()); }

    static void set(const char* key, bool value) { Options::setBoolean("HandFormatting", key, value); }

    TestSupport::TempDir m_user;
};

// Runs the walk over a hand text with a formatter of the given type; returns its result.
template <typename F, typename... Args>
wxString render(const wxString& hand, Args... args)
{
    SmartPointer<vnHandFormatter::HandFormatter> formatter(new F(args...));
    vnHandFormatter::parseUsing(hand, formatter);
    return formatter->getResult();
}

// The lines of a text split at "\n", empty lines kept.
inline std::vector<wxString> linesOf(const wxString& text)
{
    std::vector<wxString> lines;
    size_t start = 0;
    for (size_t at = text.find('\n'); at != wxString::npos; at = text.find('\n', start))
    {
        lines.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}
