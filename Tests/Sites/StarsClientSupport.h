#pragma once

// A PokerStars client folder made by the test (bundles, user settings, the content file)
// and a helper process that opens titled X11 windows, standing for the client.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <wx/filefn.h>

#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/PokerStars/PokerStarsHandHistory.h"
#include "Sites/PokerStars/PokerStarsInstall.h"
#include "Sites/PokerStars/PokerStarsOptions.h"
#include "Sites/ProgramSites.h"
#include "Support/LoggedUserFolder.h"
#include "Support/TestSupport.h"
#include "Support/TitledWindowsProcess.h"

extern char** environ;

namespace StarsClient
{
// Two variants; the "ZoomTable" group names four pools, one of them twice, and one
// "Installv2" value lost a field and is skipped.
inline const char* const kContent = "[Installv2]\n"
                                    "1=Stars Main|StarsMain|a|b|c:d|StarsMainApp|StarsMain/user.ini\n"
                                    "2=Stars Broken||a|b|c|StarsBrokenApp|Broken/user.ini\n"
                                    "3=Stars Second|StarsSecond|a|b|c|StarsSecondApp|StarsSecond/user.ini\n"
                                    "[ZoomTable]\n"
                                    "1=group|Aludra|Bellatrix\n"
                                    "2=group|Capella|Aludra\n"
                                    "3=Deneb\n"
                                    "4=group|Electra\n"
                                    "5=group|Caf\xC3\xA9ine\n"
                                    "[AccentedTable]\n"
                                    "1=Caf\xC3\xA9ine\n"
                                    "2=Am\xC3\xA9lie\n";

// A client folder with the content file, settings pointing at it, and clean caches.
class Folder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TestSupport::writeFile(Options::getConfigDirectory() + "/PokerStars.cfg", kContent));
        Options::setString("Site.PokerStars", "ClientFolder", m_client.path());
        PokerStarsCommon::resetForTests();
        PokerStarsOptions::resetForTests();
    }
    void TearDown() override
    {
        PokerStarsCommon::resetForTests();
        PokerStarsOptions::resetForTests();
    }

    // Makes the bundle "Applications/<app>.app" with its launch entry; returns its path.
    wxString install(const wxString& app)
    {
        const wxString bundle = m_client.path() + "/Applications/" + app + ".app";
        EXPECT_TRUE(vnMkPath(bundle + "/Contents/Resources"));
        EXPECT_TRUE(vnMkPath(bundle + "/Contents/MacOS"));
        EXPECT_TRUE(TestSupport::writeFile(bundle + "/Contents/MacOS/" + app, "#!/bin/sh\n"));
        return bundle;
    }
    // Writes a user settings file (bytes as given: Windows-1252) below "Preferences/".
    void settings(const wxString& relative, const std::string& bytes)
    {
        const wxString path = m_client.path() + "/Preferences/" + relative;
        EXPECT_TRUE(vnMkPath(path.BeforeLast('/')));
        EXPECT_TRUE(TestSupport::writeFile(path, bytes));
    }

    TestSupport::LoggedUserFolder m_user;
    TestSupport::TempDir m_client;
};

// The helper process that opens the client's titled windows.
using Windows = TestSupport::TitledWindowsProcess;

inline SiteInterface* starsInterface()
{
    ProgramSites::registerAll();
    return SiteInterfaceManager::sm_inst.getInterfaceFromID(PokerStarsHandHistory::SITE_ID);
}
}
