// The MicroGame site (People's Poker) as the program registers it: identity, the folders
// detected in the client applications, centre points, preferred seats, the importer's
// patterns and messages, and the export cut.
#include <gtest/gtest.h>

#include <memory>

#include <wx/filename.h>

#include "Core/Settings/Options.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Sites/MicroGame/MGAutoImporter.h"
#include "Sites/MicroGame/MGInterface.h"
#include "Sites/MicroGame/MGOptions.h"
#include "Sites/ProgramSites.h"
#include "Support/LoggedUserFolder.h"
#include "Support/TestSupport.h"

namespace
{
class MicroGameSite : public testing::Test
{
protected:
    void SetUp() override
    {
        ProgramSites::registerAll();
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        Options::setString(MGOptions::GROUP, "ClientFolder", m_client.path());
    }
    void TearDown() override { m_user.reset(); }
    wxString application(const wxString& under, const wxString& name)
    {
        const wxString history = m_client.path() + under + "/" + name + "/Contents/MacOS/History";
        EXPECT_TRUE(wxFileName::Mkdir(history, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        return history;
    }
    static SiteInterface* site() { return SiteInterfaceManager::sm_inst.getInterfaceFromID(MGInterface::SITE_ID); }

    TestSupport::TempDir m_client;
    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
};
}

TEST_F(MicroGameSite, Identity)
{
    ASSERT_NE(site(), nullptr);
    EXPECT_EQ(site()->getSiteAbbr(), "MG");
    EXPECT_EQ(site()->getSiteDisplayName(), "People's Poker");
    EXPECT_FALSE(site()->allowAutoTreatAs(false));
    EXPECT_EQ(site()->getHandHistory()->getSiteId(), 2800);
    wxString text = wxString('x', 250) + "Stage #1 more";
    site()->adjustExportHandHistory(text);
    EXPECT_EQ(text, wxString('x', 250));
}

TEST_F(MicroGameSite, FoldersDetectedInTheClientApplications)
{
    EXPECT_TRUE(MGOptions::handHistoryDirectories().isEmpty());
    const wxString first = application("/Applications", "mgpeoples.it.app");
    application("/Applications", "other.it.app");
    const wxString second = application("/Home/Applications", "mgpoker.it.app");
    const Array<wxString> found = MGOptions::handHistoryDirectories();
    ASSERT_EQ(found.getCount(), 2);
    EXPECT_EQ(found[0], first);
    EXPECT_EQ(found[1], second);
    // An emptied list detects again.
    MGOptions::handHistoryDirectories(Array<wxString>());
    EXPECT_EQ(MGOptions::handHistoryDirectories().getCount(), 2);
}

TEST_F(MicroGameSite, CentrePointsAndPreferredSeats)
{
    EXPECT_EQ(MGOptions::centerPoints(6).getCount(), 6);
    EXPECT_EQ(MGOptions::centerPoints(6)[0], wxPoint(897, 233));
    EXPECT_EQ(MGOptions::centerPoints(7).getCount(), 0);
    Options::setString(MGOptions::GROUP, "CenterPoints.2", "1,2|3,4");
    EXPECT_EQ(MGOptions::centerPoints(2)[1], wxPoint(3, 4));
    EXPECT_EQ(MGOptions::preferredSeat(6), -1);
    MGOptions::preferredSeat(6, 3);
    EXPECT_EQ(MGOptions::preferredSeat(6), 3);
}

TEST_F(MicroGameSite, ImporterMessagesNameTheSkin)
{
    EXPECT_EQ(MGAutoImporter::texts().siteWord, "People's Poker");
    EXPECT_FALSE(MGAutoImporter::texts().startMessage);
    EXPECT_EQ(MGAutoImporter::texts().patterns.getCount(), 3);
    SmartPointer<AutoImporter> importer = site()->getAutoImporter();
    wxString error;
    EXPECT_FALSE(importer->load(error));
    EXPECT_EQ(error, "People's Poker auto-importer needs to be configured.");
}
