#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/string.h>

#include "Core/Log.h"
#include "Core/Settings/ApplicationOptions.h"
#include "Core/Settings/Options.h"
#include "Support/TestSupport.h"

// A user folder and a work folder of their own, with the program log on.
class BackupFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Options::setUserDirectory(m_user.path());
        logShutdownForTests();
        ApplicationOptions::setLoggingOverride(true);
        logInit(true);
    }

    void TearDown() override
    {
        logShutdownForTests();
        ApplicationOptions::setLoggingOverride(false);
        Options::setUserDirectory(wxString());
    }

    // The log texts of a component, without their line ends.
    std::vector<wxString> logged(const wxString& component) const
    {
        std::vector<wxString> texts = TestSupport::logTexts(Options::getLogDirectory() + "/Velvane4.log", component);
        for (wxString& text : texts)
            text.Trim();
        return texts;
    }

    bool wasLogged(const wxString& component, const wxString& text) const
    {
        for (const wxString& line : logged(component))
            if (line == text)
                return true;
        return false;
    }

    // Bytes that deflate does not shrink, so that a damaged byte lands in the data.
    static std::string noise(size_t size, unsigned seed = 7)
    {
        std::string bytes(size, '\0');
        unsigned state = seed;
        for (char& c : bytes)
        {
            state = state * 1103515245u + 12345u;
            c = static_cast<char>(state >> 16);
        }
        return bytes;
    }

    TestSupport::TempDir m_user;
    TestSupport::TempDir m_work;
};
