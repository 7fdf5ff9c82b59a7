// The PokerStars client as the program finds it in a client folder made by the test: its
// variants, user settings files, options that follow the client, and the fast-fold audit
// configuration written through the real root tool in its test mode.
#include <sys/stat.h>

#include "Core/Platform/Authorize.h"
#include "Database/SystemHelper.h"
#include "Core/Signals.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Sites/PokerStars/PokerStarsInterface.h"
#include "StarsClientSupport.h"

namespace
{
using StarsOptions = StarsClient::Folder;
using StarsInstall = StarsClient::Folder;

// Converts to UTF-8 strings, so that lists can be compared in one check and print readably when
// they differ.
std::vector<std::string> texts(const Array<wxString>& list)
{
    std::vector<std::string> result;
    for (const wxString& text : list)
        result.push_back(std::string(text.utf8_str()));
    return result;
}

TEST_F(StarsOptions, HandHistoryFoldersComeFromTheSettingOrTheClient)
{
    // Creates the client's bundle in the test folder. User settings are made separately, as the
    // next tests have one without the other.
    install("StarsMainApp");
    // Windows-1252: "Poker\xE9" is an e with an acute accent.
    settings("StarsMain/user.ini", "[Options]\r\nSaveMyHandsPath=/hh/Poker\xE9\r\n"
                                   "[PipeOption]\r\nSaveMyTournSummariesPath=/ts\r\nSaveMyHands=1\r\n");
    // The same key stands under a different section than in the first file, and both are expected
    // to be found.
    settings("StarsSecond/user.ini", "[PipeOption]\r\nSaveMyHandsPath=/hh2\r\n");
    struct Case
    {
        const char* stored;
        std::vector<std::string> folders;
    };
    // "-" and an empty setting are opposites: the first means no folder at all, the second asks
    // the client. Detection lists the hand folders of both variants before the summary folder. In
    // "/x;/y;/x;;" the empty pieces are dropped and the first "/x" keeps its position.
    const Case cases[] = {
        {"-", {}},                                                   // the user chose no folder
        {"-;", {}},
        {"", {"/hh/Poker\xC3\xA9", "/hh2", "/ts"}},                  // detected, then summaries
        {"/x;/y;/x;;", {"/x", "/y"}},                                // later duplicates dropped
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stored);
        Options::setString("Site.PokerStars", "HandHistoryDirectory", c.stored);
        EXPECT_EQ(texts(PokerStarsOptions::handHistoryDirectories()), c.folders);
    }
    // Storing an empty list has to write "-". An empty text would bring the detected folders back
    // on the next read.
    PokerStarsOptions::handHistoryDirectories(Array<wxString>());
    EXPECT_EQ(Options::getString("Site.PokerStars", "HandHistoryDirectory", ""), "-");
    EXPECT_TRUE(PokerStarsOptions::isSavingHands());
    EXPECT_TRUE(PokerStarsOptions::isPoppingTables()); // no "PopupTables": the client's default
    EXPECT_TRUE(PokerStarsOptions::isInstalled());
}

TEST_F(StarsOptions, NoSummaryFolderWithoutAHandFolder)
{
    // A summary path alone is not enough: it is added to hand folders that were found and does not
    // stand on its own.
    settings("StarsMain/user.ini", "[Options]\r\nSaveMyTournSummariesPath=/ts\r\n");
    EXPECT_TRUE(PokerStarsOptions::handHistoryDirectories().getCount() == 0);
    EXPECT_FALSE(PokerStarsOptions::isSavingHands());
    EXPECT_FALSE(PokerStarsOptions::isInstalled());
}

TEST_F(StarsOptions, PreferredSeatsFollowTheClientsList)
{
    // The client counts seats from zero and uses -1 for no preference. The first value belongs to
    // two seats and the second to six, and the double blank between them must not count as an
    // empty value.
    settings("StarsMain/user.ini", "[PipeOption]\r\nSeatPref=-1  3\r\n");
    struct Case
    {
        int size;
        int legacy;
    };
    // Six seats give 4, the client's 3 counted from one. Two seats give 0 for the -1, and the
    // sizes with no value in the list give 0 as well.
    for (const Case& c : {Case{2, 0}, Case{6, 4}, Case{9, 0}, Case{5, 0}, Case{11, 0}})
    {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(PokerStarsOptions::preferredSeatLegacy(c.size), c.legacy);
    }
    // Storing the client's own seat empties the setting; another seat is kept.
    PokerStarsOptions::preferredSeatLegacy(6, 4);
    // With nothing stored, a later change in the client is still followed; a stored 4 would hide
    // it.
    EXPECT_EQ(Options::getString("Site.PokerStars", "Preferred.6", ""), "");
    // The same seat in two numberings, each of them counted from one, with 0 for no preference in
    // both.
    struct Aurora
    {
        int size;
        int legacy;
        int aurora;
    };
    // The numbering is turned around the table. At six seats legacy 3 is Aurora 1, so legacy 2,
    // one seat before it, wraps to 6. At nine seats the turn starts at legacy 5, so legacy 1
    // becomes 6. With two seats nothing moves.
    const Aurora aurora[] = {{6, 2, 6}, {6, 3, 1}, {9, 1, 6}, {9, 5, 1}, {2, 2, 2}, {6, 0, 0}};
    for (const Aurora& c : aurora)
    {
        SCOPED_TRACE(wxString::Format("%d seats, legacy %d", c.size, c.legacy).ToStdString());
        PokerStarsOptions::preferredSeatLegacy(c.size, c.legacy);
        EXPECT_EQ(PokerStarsOptions::preferredSeatAurora(c.size), c.aurora);
    }
}

TEST_F(StarsOptions, AutoCentreFollowsTheClientUntilTheUserDiffers)
{
    // Nothing is stored at this point, so the answer comes from the client's file.
    settings("StarsMain/user.ini", "[PipeOption]\r\nAutoCenterSeatOption=0\r\n");
    EXPECT_FALSE(PokerStarsOptions::autoCenter());
    PokerStarsOptions::autoCenter(false); // the client's own value: nothing stored
    EXPECT_EQ(Options::getString("Site.PokerStars", "AutoCenter", ""), "");
    settings("StarsMain/user.ini", "[PipeOption]\r\nAutoCenterSeatOption=1\r\n");
    EXPECT_TRUE(PokerStarsOptions::autoCenter()); // the client's change is followed
    // The client now says 1, so false differs from it and is stored, unlike the same call a few
    // lines above.
    PokerStarsOptions::autoCenter(false);
    // The client no longer gives a value, so the false read next can only be the stored one.
    settings("StarsMain/user.ini", "[PipeOption]\r\n");
    EXPECT_FALSE(PokerStarsOptions::autoCenter()); // the user's own choice now
}

TEST_F(StarsOptions, IniRulesAndTheTheme)
{
    const wxString file = m_client.file("t.ini");
    // Each line is a trap for the reader: a key with a blank before it, a section name in other
    // letter case, a value with a second "=", and a repeated key.
    ASSERT_TRUE(TestSupport::writeFile(file, "[Themes]\r\n0=Black\r\n\r\n key=1\r\n[pipeoption]\r\nkey=2\r\n"
                                             "[PipeOption]\r\nkey=a=b\r\nkey=3\r\n"));
    EXPECT_EQ(PokerStarsOptions::getIniValue("Themes", "key", "none", file), "none");     // a blank before it
    // The lower-case section with key=2 is passed over, so section names are matched exactly. The
    // value runs from the first "=" to the end of the line.
    EXPECT_EQ(PokerStarsOptions::getIniValue("PipeOption", "key", "none", file), "a=b");  // first line, as it stands
    EXPECT_EQ(PokerStarsOptions::getIniValue("PipeOption", "key", "none", m_client.file("no.ini")), "none");
    settings("StarsMain/user.ini", "[Themes]\r\n0=Black\r\n");
    // The theme entry needs a ";" after the name. "Black" has none, so the default theme is used.
    EXPECT_EQ(PokerStarsOptions::currentTheme(), "nova.p7"); // no ";"
    // Clears what the options may still hold from the first file, so the second theme is really
    // read.
    PokerStarsOptions::resetForTests();
    settings("StarsMain/user.ini", "[Themes]\r\n0= Hyper Simple ;x\r\n");
    // The part before the ";" is taken, trimmed and put in lower case.
    EXPECT_EQ(PokerStarsOptions::currentTheme(), "hyper simple");
}

TEST_F(StarsOptions, StoredCentrePointsNeedOnePointPerSeat)
{
    // The theme and the number of seats are part of the key, and "|" separates the points.
    Options::setString("Site.PokerStars", "CenterPoints.nova.p7.2", "1,2|3,x|5");
    Array<wxPoint> points = PokerStarsOptions::centerPoints(2, "nova.p7");
    EXPECT_EQ(points.getCount(), 2);
    EXPECT_EQ(points[0], wxPoint(406, 397)); // three pieces for two seats: built-in
    // The same text under the key for three seats is accepted, since the number of pieces now
    // fits. Bad numbers inside a piece do not reject it: "3,x" reads as (3,0), and "5" without a
    // comma as (0,0).
    Options::setString("Site.PokerStars", "CenterPoints.nova.p7.3", "1,2|3,x|5");
    points = PokerStarsOptions::centerPoints(3, "nova.p7");
    ASSERT_EQ(points.getCount(), 3);
    EXPECT_EQ(points[1], wxPoint(3, 0));
    EXPECT_EQ(points[2], wxPoint(0, 0));
    // Built-in points for an unknown theme and five seats are ten in number, so a caller must not
    // take the length of the list for the number of seats.
    EXPECT_EQ(PokerStarsOptions::centerPoints(5, "x").getCount(), 10);
}

TEST_F(StarsInstall, VariantsZoomNamesAndTheLaterInstall)
{
    PokerStarsCommon::loadPokerStarsConfig();
    const std::vector<wxString> logged = m_user.logged("PokerStarsCommon");
    EXPECT_NE(std::find(logged.begin(), logged.end(), "Loaded 2 Sites"), logged.end());
    EXPECT_NE(std::find(logged.begin(), logged.end(), "Loaded 5 Zoom Tables"), logged.end());
    // Names are matched exactly: "Aludra" is known and "aludra" is not.
    EXPECT_TRUE(PokerStarsCommon::isZoomTable("Aludra"));
    EXPECT_FALSE(PokerStarsCommon::isZoomTable("group"));
    EXPECT_FALSE(PokerStarsCommon::isZoomTable("Deneb"));
    EXPECT_FALSE(PokerStarsCommon::isZoomTable("aludra"));

    // Marks both outputs, to show that the call leaves them alone when no client is found and that
    // a caller has to initialise them.
    wxString path = "keep";
    wxString name = "keep";
    PokerStarsCommon::getExecutable(path, name);
    EXPECT_EQ(path, "keep"); // nothing installed: untouched
    const wxString main = install("StarsMainApp");
    const wxString second = install("StarsSecondApp");
    PokerStarsCommon::getExecutable(path, name);
    // With both variants present the later one wins for the executable, while getInstallPaths
    // returns both in order.
    EXPECT_EQ(path, second);
    EXPECT_EQ(name, "Stars Second");
    EXPECT_EQ(texts(PokerStarsCommon::getInstallPaths()),
              (std::vector<std::string>{std::string(main.utf8_str()), std::string(second.utf8_str())}));

    Array<wxString> names;
    Array<wxString> paths;
    // The launch list offers one client, the same one that getExecutable chose, not one entry for
    // each variant.
    StarsClient::starsInterface()->getDefaultLaunch(names, paths);
    ASSERT_EQ(names.getCount(), 1);
    EXPECT_EQ(names[0], "Stars Second");
}

// Runs the real tool, but in test mode, so no request for administrator rights is needed.
class StarsZoomConfig : public StarsClient::Folder
{
protected:
    // The client folder has to exist first. Test mode is switched on before the tool path is set,
    // so the tool is not used outside it.
    void SetUp() override
    {
        StarsClient::Folder::SetUp();
        vnxAuthorize::setTestMode(true);
        vnxSystemHelper::setToolPath(VN_SERVER_TOOL);
    }
    // The tool path and the mode are program-wide, so both are reset before the folder goes, in
    // the reverse order of SetUp.
    void TearDown() override
    {
        vnxSystemHelper::setToolPath(wxString());
        vnxAuthorize::setTestMode(false);
        StarsClient::Folder::TearDown();
    }
    // Gives the tests a short name for the place of the audit file inside a bundle.
    wxString auditOf(const wxString& bundle) { return PokerStarsCommon::auditFile(bundle); }
};

TEST_F(StarsZoomConfig, NotInstalledAndAlreadyConfigured)
{
    // -1 means that there is no client to configure, which is distinct from -2, a failed attempt.
    EXPECT_EQ(PokerStarsCommon::checkStarsZoomConfig(), -1);
    const wxString bundle = install("StarsMainApp");
    // Exactly what a finished configuration contains: auditing switched on and the path of the
    // program's own folder.
    const std::string right = "[Audit]\nEnabled=1\nPath=" + std::string(PokerStarsCommon::programAuditFolder().utf8_str()) + "\n";
    ASSERT_TRUE(TestSupport::writeFile(auditOf(bundle), right));
    // A tool that cannot run would fail the call: 0 shows that none was asked for.
    vnxSystemHelper::setToolPath(m_client.file("no-tool"));
    EXPECT_EQ(PokerStarsCommon::checkStarsZoomConfig(), 0);
    // The file is compared byte for byte, since a rewrite with equal values would also mean
    // needless work for the tool.
    EXPECT_EQ(TestSupport::readFile(auditOf(bundle)), right);
}

TEST_F(StarsZoomConfig, StaleFileIsReplacedThroughTheTool)
{
    const wxString bundle = install("StarsMainApp");
    // The path is wrong and "Enabled" is missing, so the file cannot be accepted as it is.
    ASSERT_TRUE(TestSupport::writeFile(auditOf(bundle), "[Audit]\nPath=/elsewhere\n"));
    EXPECT_EQ(PokerStarsCommon::checkStarsZoomConfig(), 0);
    EXPECT_EQ(PokerStarsCommon::getStarsZoomPath(auditOf(bundle)), PokerStarsCommon::programAuditFolder());
    // The folder has to exist as well, or the client would be told to write to a place that is not
    // there.
    EXPECT_TRUE(wxDirExists(PokerStarsCommon::programAuditFolder()));
    // Without an argument the path is looked up through the installed client and has to agree with
    // the file just read.
    EXPECT_EQ(PokerStarsCommon::getStarsZoomPath(), PokerStarsCommon::programAuditFolder());
}

TEST_F(StarsZoomConfig, FailureOnTheFirstInstallStopsTheCall)
{
    // This bundle gets no audit file, so it needs the tool, which the test then makes unusable.
    install("StarsMainApp");
    const wxString second = install("StarsSecondApp");
    ASSERT_TRUE(TestSupport::writeFile(auditOf(second), "[Audit]\nPath=/elsewhere\n"));
    vnxSystemHelper::setToolPath(m_client.file("no-tool"));
    // The call gives up at the first failure instead of going on to the second client, whose stale
    // file is therefore still there.
    EXPECT_EQ(PokerStarsCommon::checkStarsZoomConfig(), -2);
    EXPECT_EQ(TestSupport::readFile(auditOf(second)), "[Audit]\nPath=/elsewhere\n"); // not examined
}

TEST_F(StarsZoomConfig, StaleFileThatCannotBeRemovedIsAFailure)
{
    const wxString bundle = install("StarsMainApp");
    ASSERT_TRUE(TestSupport::writeFile(auditOf(bundle), "[Audit]\nPath=/elsewhere\n"));
    // Removing a file needs write permission on its folder, not on the file, so it is the folder
    // that is made read-only.
    const wxString resources = bundle + "/Contents/Resources";
    chmod(resources.utf8_str(), 0555);
    // Tries the removal itself, because a user such as root is not held back by the folder's mode.
    // If the file is gone afterwards, the case cannot be tested.
    if (wxRemoveFile(auditOf(bundle)) || access(auditOf(bundle).utf8_str(), F_OK) != 0)
    {
        // The mode is restored before the skip too, since a read-only folder could not be emptied
        // when the test cleans up.
        chmod(resources.utf8_str(), 0755);
        GTEST_SKIP() << "this user may delete from a read-only folder";
    }
    EXPECT_EQ(PokerStarsCommon::checkStarsZoomConfig(), -2);
    // Reached even when the check above fails, as that is an EXPECT and does not leave the test.
    chmod(resources.utf8_str(), 0755);
}

TEST_F(StarsOptions, ZoomHudOffChecksNothing)
{
    install("StarsMainApp");
    PokerStarsOptions::zoomHud(false);
    // The client is installed and has no audit file, so a real check would have had work to do; 0
    // comes from the switch alone.
    EXPECT_EQ(PokerStarsOptions::checkZoomHudConfiguration(), 0);
    PokerStarsOptions::zoomHud(true);
    vnxSystemHelper::setToolPath(m_client.file("no-tool"));
    // The failure of the unusable tool shows that the check does run once the option is on.
    EXPECT_EQ(PokerStarsOptions::checkZoomHudConfiguration(), -2);
    // This fixture is the plain client folder without the TearDown of StarsZoomConfig, so the test
    // clears the tool path itself.
    vnxSystemHelper::setToolPath(wxString());
}

TEST_F(StarsOptions, FeederFlagsAreFixedForTheRun)
{
    const uint32_t first = PokerStarsInterface::feederFlags();
    // Both values are accepted, because the flags may have been settled by an earlier call in the
    // same process. They differ in the bit 0x20000.
    EXPECT_TRUE(first == 3u || first == 0x20003u) << first;
    ASSERT_TRUE(TestSupport::writeFile(Options::getConfigDirectory() + "/PokerStars.cfg",
                                       std::string(StarsClient::kContent) + "[Options]\nEncodingFix2016=1\n"));
    // The option itself is read as changed, while the flags below keep their first value, so a
    // change reaches the feeder only after a restart.
    EXPECT_TRUE(PokerStarsOptions::encodingFix());
    EXPECT_EQ(PokerStarsInterface::feederFlags(), first);
}
}

namespace
{
TEST_F(StarsOptions, ConfigurationPagesStoreWhatTheUserChooses)
{
    // Hand-history settings without an installed client: the page says it is missing.
    settings("StarsMain/user.ini", "[Options]\r\nSaveMyHandsPath=/hh\r\n");
    SiteInterface* stars = StarsClient::starsInterface();
    {
        // Holds the connections between the page items and the options. It has to live as long as
        // the signals are emitted, and the block ends it before the second set of pages is made.
        SlotContainer slots;
        const Array<SmartPointer<vnSiteConfigContainer>> pages = stars->getConfigContainers(slots);
        ASSERT_EQ(pages.getCount(), 3);
        auto* folders = dynamic_cast<vnSiteConfigDirectories*>(pages[0]->items[0].get());
        ASSERT_NE(folders, nullptr);
        EXPECT_EQ(folders->message, "PokerStars does not appear to be installed.");
        // Emitting the signal stands for the user clearing the list, and it must store the "-"
        // that means no folder.
        folders->sigChanged.emit(Array<wxString>());
        EXPECT_EQ(Options::getString("Site.PokerStars", "HandHistoryDirectory", ""), "-");

        ASSERT_EQ(pages[1]->items.getCount(), 2);
        auto* autoCenter = dynamic_cast<vnSiteConfigBoolean*>(pages[1]->items[0].get());
        ASSERT_NE(autoCenter, nullptr);
        EXPECT_EQ(autoCenter->title, "PokerStars Auto Center");
        autoCenter->sigChanged.emit(false);
        EXPECT_FALSE(PokerStarsOptions::autoCenter());

        auto* seats = dynamic_cast<vnSiteConfigPreferredSeat*>(pages[1]->items[1].get());
        ASSERT_NE(seats, nullptr);
        std::vector<int> sizes(seats->tableSizes.begin(), seats->tableSizes.end());
        // The order matters, since the pictures and seat points use the same positions: index 1 is
        // nine seats and index 6 is two.
        EXPECT_EQ(sizes, (std::vector<int>{10, 9, 8, 7, 6, 4, 2})); // no 3- or 5-seat picture
        EXPECT_EQ(seats->images[6], "Sites/PokerStars/PrefSeatCfg-PokerStars-2m.png");
        EXPECT_EQ(seats->seatPoints[1][8], wxPoint(128, 7));
        // The first argument is a position in tableSizes, not a number of seats.
        seats->setSeat(1, 3); // nine seats
        EXPECT_EQ(PokerStarsOptions::preferredSeatLegacy(9), 3);

        auto* zoom = dynamic_cast<vnSiteConfigBoolean*>(pages[2]->items[0].get());
        ASSERT_NE(zoom, nullptr);
        EXPECT_EQ(zoom->question, "Do you wish to enable the HUD for Zoom Poker?");
        zoom->sigChanged.emit(false);
        EXPECT_FALSE(PokerStarsOptions::zoomHud());
    }
    // The client is there now, but the "-" stored above still gives no folders, so the page
    // changes from a missing program to an undetected directory.
    install("StarsMainApp");
    SlotContainer slots;
    const Array<SmartPointer<vnSiteConfigContainer>> pages = stars->getConfigContainers(slots);
    EXPECT_TRUE(dynamic_cast<vnSiteConfigDirectories*>(pages[0]->items[0].get())
                    ->message.StartsWith("Velvane was unable to detect the PokerStars hand history directory.  "));
}
}
