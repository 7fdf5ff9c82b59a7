#pragma once

#include <vector>

#include <wx/string.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Support/TestSupport.h"

namespace TestSupport
{
// A user folder of the test's own (settings, logs, temporary files) with the program log
// on for its lifetime; the settings store and the log go back to their defaults after.
// Header-only: it uses the core, which every test program that includes it links.
class LoggedUserFolder
{
public:
    LoggedUserFolder()
    {
        Options::setUserDirectory(m_user.path());
        logShutdownForTests();
        ApplicationOptions::setLoggingOverride(true);
        logInit(true);
    }
    ~LoggedUserFolder()
    {
        logShutdownForTests();
        ApplicationOptions::setLoggingOverride(false);
        Options::setUserDirectory(wxString());
    }
    LoggedUserFolder(const LoggedUserFolder&) = delete;
    LoggedUserFolder& operator=(const LoggedUserFolder&) = delete;

    const wxString& path() const { return m_user.path(); }

    // The texts of the log lines written under the component, in order.
    std::vector<wxString> logged(const wxString& component) const
    {
        return logTexts(Options::getLogDirectory() + "/Velvane4.log", component);
    }

private:
    TempDir m_user;
};
}
