// The Enet, IGT Poker Network (Entraction) and Everest sites as the program registers them:
// their identities, settings, content files, table-window finders with synthetic window
// lists, and automatic importers over temporary folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <wx/filename.h>

#include "Core/DirectoryMonitor.h"
#include "Core/Settings/Options.h"
#include "HandHistory/Input/AutoImporter.h"
#include "HandHistory/Input/HandHistoryFeeder.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Sites/Enet/EnetInterface.h"
#include "Sites/Enet/EnetOptions.h"
#include "Sites/Entraction/EntractionInterface.h"
#include "Sites/Entraction/EntractionOptions.h"
#include "Sites/Everest/EverestInterface.h"
#include "Sites/Everest/EverestOptions.h"
#include "Support/LoggedUserFolder.h"
#include "Support/SiteTestKit.h"
#include "Support/TestSupport.h"

namespace
{
// Converting to UTF-8 bytes lets the expected values be plain string literals and keeps failure
// output readable, also where a text holds non-ASCII characters.
std::string utf8(const wxString& text)
{
    return text.utf8_string();
}

// Builds the array type that the folder settings and the page signals take, in the given order, so
// a test can write its folders as a braced list.
Array<wxString> list(const std::vector<wxString>& folders)
{
    Array<wxString> out;
    for (const wxString& folder : folders)
        out.add(folder);
    return out;
}

// The points are copied into a std::vector so that a whole list can be compared in one EXPECT_EQ
// and printed element by element when it differs.
std::vector<wxPoint> vec(const Array<wxPoint>& points)
{
    return std::vector<wxPoint>(points.begin(), points.end());
}

// Sets just the number and the title. A finder given such a window has nothing but the title to
// match on, and the number identifies the window in the result.
WindowManager::window_detail window(uint32_t id, const std::string& title)
{
    WindowManager::window_detail w;
    w.window_number = id;
    w.window_title = wxString::FromUTF8(title);
    return w;
}

// Describes a hand with the fields the finders are tested on. A seats value of 0 leaves the table
// size open, so that a finder has to get it from elsewhere, such as "(6 max)" in the limit. With
// highestSeat above 0 the hand gets a single player in that seat; with 0 it has no players.
HandHistoryDatabase::hand_info handAt(const std::string& table, const std::string& type, int seats,
                                      const std::string& limit = "$1 NL", int highestSeat = 0)
{
    HandHistoryDatabase::hand_info hand;
    hand.table_name = wxString::FromUTF8(table);
    hand.table_type = type;
    hand.game = "Holdem";
    hand.limit = wxString::FromUTF8(limit);
    hand.max_seats = seats;
    if (highestSeat > 0)
    {
        HandHistoryDatabase::player_info player;
        player.seat = highestSeat;
        hand.players.add(player);
    }
    return hand;
}

// The ids of the windows the site takes for the hand, and the table records it makes.
std::vector<uint32_t> found(SiteInterface& site, const HandHistoryDatabase::hand_info& hand,
                            const std::vector<WindowManager::window_detail>& windows,
                            Array<TableManager::table_detail>* tables = nullptr)
{
    Array<WindowManager::window_detail> all;
    for (const auto& w : windows)
        all.add(w);
    Array<WindowManager::window_detail> matched;
    Array<TableManager::table_detail> records;
    site.locateTableWindow(hand, all, matched, records);
    // The two output arrays run in parallel, one table record for each matched window. EXPECT is
    // used because a fatal ASSERT cannot appear in a function that returns a value.
    EXPECT_EQ(matched.getCount(), records.getCount());
    std::vector<uint32_t> ids;
    for (const auto& w : matched)
        ids.push_back(w.window_number);
    // The assignment replaces what the caller's array held, so one array can serve several calls
    // and shows the records of the last call that was given it.
    if (tables)
        *tables = records;
    return ids;
}

// Shared ground for the site tests: a fresh logged user folder, the importers' status messages
// captured as text, and an empty Enet skin list. The importer services and the skin list are
// static state that outlives a test, so both are put right again in TearDown.
class Sites : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        DirectoryMonitor::inst()->init();
        // This keeps a copy of the services, as the next statement changes the shared object in
        // place.
        m_saved = AutoImporter::services();
        // The callback holds a pointer to this fixture. It must be gone before the fixture is
        // destroyed, or a later status message would write into a dead object; TearDown restores
        // the saved services for that reason.
        AutoImporter::services().status = [this](const AutoImporter::StatusEvent& event) {
            m_lines.push_back(utf8(event.message));
        };
        // The skin list is loaded once and then kept, so skins left by an earlier test would hide
        // the file that this test writes.
        EnetOptions::clearSkins();
    }
    void TearDown() override
    {
        AutoImporter::services() = m_saved;
        EnetOptions::clearSkins();
        m_user.reset();
    }
    static SiteInterface& site(int id)
    {
        SiteInterface* found = SiteTestKit::registeredSite(id);
        EXPECT_NE(found, nullptr);
        return *found;
    }
    // Compares whole lines, not parts of them. The expected text must therefore hold the site
    // prefix, the number format and the closing full stop exactly.
    bool said(const std::string& line) const
    {
        return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end();
    }

    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
    AutoImporter::Services m_saved;
    // Status messages in order of arrival. gtest builds a new fixture for each test, so the list
    // starts empty.
    std::vector<std::string> m_lines;
    TestSupport::TempDir m_folder;
};
}

TEST_F(Sites, TheProgramRegistersAllThree)
{
    SiteInterface& enet = site(EnetInterface::SITE_ID);
    EXPECT_EQ(utf8(enet.getSiteAbbr()), "ENT");
    EXPECT_EQ(utf8(enet.getSiteName()), "Enet Network");
    // Enet reports no support for automatic import, yet getAutoImporter still returns a working
    // importer, as TheEnetImporterOffersEveryRecordFileOnly shows. A caller cannot conclude from
    // this flag that there is no importer.
    EXPECT_FALSE(enet.supportsAutoImport());
    EXPECT_FALSE(enet.autoStartSuggestion());
    SiteInterface& entraction = site(EntractionInterface::SITE_ID);
    EXPECT_EQ(utf8(entraction.getSiteAbbr()), "B2B");
    EXPECT_EQ(utf8(entraction.getSiteDisplayName()), "IGT Poker Network (Entraction)");
    EXPECT_TRUE(entraction.supportsAutoImport());
    SiteInterface& everest = site(EverestInterface::SITE_ID);
    EXPECT_EQ(utf8(everest.getSiteAbbr()), "EVP");
    // The argument leaves no trace in the result: the name is CStart.exe although "x" was passed.
    EXPECT_EQ(utf8(everest.getSiteLaunchEXEName("x")), "CStart.exe");
    // The answer is true although false is passed in.
    EXPECT_TRUE(everest.allowAutoTreatAs(false));
}

// Checks how folder lists are stored. Folders are joined with ";" and a lone "-" stands for an
// empty list. Enet uses the key "HandHistoryDirectory", while the other two use
// "HandHistoryDirectories"; mixing them up would read a setting that was not written.
TEST_F(Sites, FolderSettings)
{
    Options::setString(EnetOptions::GROUP, "HandHistoryDirectory", "-");
    EXPECT_EQ(EnetOptions::handHistoryDirectories().getCount(), 0);
    // Empty parts are dropped when the text is split: "/a;;/b;" has four parts, of which two are
    // folders.
    Options::setString(EnetOptions::GROUP, "HandHistoryDirectory", "/a;;/b;");
    EXPECT_EQ(EnetOptions::handHistoryDirectories().getCount(), 2);
    // Saving an empty list writes "-" and does not clear the key. The read below passes "" as its
    // default, so getting "-" back proves that the mark was really stored.
    EnetOptions::handHistoryDirectories(Array<wxString>());
    EXPECT_EQ(utf8(Options::getString(EnetOptions::GROUP, "HandHistoryDirectory", "")), "-");
    // Each folder is followed by its separator, the last one included, so two folders give
    // "/a;/b;".
    EnetOptions::handHistoryDirectories(list({"/a", "/b"}));
    EXPECT_EQ(utf8(Options::getString(EnetOptions::GROUP, "HandHistoryDirectory", "")), "/a;/b;");

    Options::setString(EntractionOptions::GROUP, "HandHistoryDirectories", "-");
    // The suggestion to start automatic import follows the folder list: it is refused while the
    // setting is "-" and made once two folders are stored.
    EXPECT_FALSE(site(EntractionInterface::SITE_ID).autoStartSuggestion());
    EntractionOptions::handHistoryDirectories(list({"/a", "/b"}));
    EXPECT_EQ(EntractionOptions::handHistoryDirectories().getCount(), 2);
    EXPECT_TRUE(site(EntractionInterface::SITE_ID).autoStartSuggestion());
    EntractionOptions::handHistoryDirectories(Array<wxString>());
    EXPECT_EQ(utf8(Options::getString(EntractionOptions::GROUP, "HandHistoryDirectories", "")), "-");

    // Here the mark is followed by a separator. It must still count as no folder and not as a
    // folder named "-".
    Options::setString(EverestOptions::GROUP, "HandHistoryDirectories", "-;");
    EXPECT_FALSE(site(EverestInterface::SITE_ID).autoStartSuggestion());
    EverestOptions::handHistoryDirectories(Array<wxString>());
    EXPECT_EQ(utf8(Options::getString(EverestOptions::GROUP, "HandHistoryDirectories", "")), "-");
}

TEST_F(Sites, SeatPointsAndPreferredSeats)
{
    // Enet: the stored 1000 by 720 grid scaled by 0.792, truncated.
    const std::vector<wxPoint> six = vec(EnetOptions::centerPoints(6));
    ASSERT_EQ(six.size(), 6u);
    EXPECT_EQ(six[0], wxPoint(524, 96));
    // There are no points for three seats, and the result is an empty list, not that of a
    // neighbouring size.
    EXPECT_TRUE(EnetOptions::centerPoints(3).isEmpty());
    // Entries that are not an "x,y" pair turn into (0, 0) and keep their place, so the points
    // after them do not shift to another seat. The good entry is scaled: 100 * 0.792 = 79.2, cut
    // to 79. Three entries for four seats are accepted as they are.
    Options::setString(EnetOptions::GROUP, "CenterPoints.4", "100,100|bad|50");
    EXPECT_EQ(vec(EnetOptions::centerPoints(4)), (std::vector<wxPoint>{{79, 79}, {0, 0}, {0, 0}}));
    // Zero means that no preferred seat is set.
    EXPECT_EQ(EnetOptions::preferredSeat(9), 0);

    // Entraction: a wrong count falls back where built-in points exist.
    Options::setString(EntractionOptions::GROUP, "CenterPoints.6", "1,1|2,2|3,3|4,4|5,5");
    // Five entries were stored for six seats, so the stored text is dropped as a whole and the
    // first built-in point comes back, not (1, 1).
    EXPECT_EQ(vec(EntractionOptions::centerPoints(6))[0], wxPoint(551, 22));
    // Seven seats have no built-in points to fall back on, so the five stored entries stand
    // despite the wrong count, and "12", which lacks a second number, becomes (0, 0).
    Options::setString(EntractionOptions::GROUP, "CenterPoints.7", "1,1|2,2|3,3|4,4|12");
    EXPECT_EQ(vec(EntractionOptions::centerPoints(7)),
              (std::vector<wxPoint>{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {0, 0}}));
    EXPECT_EQ(EntractionOptions::preferredSeat(10), 0);
    EntractionOptions::preferredSeat(10, 4);
    EXPECT_EQ(EntractionOptions::preferredSeat(10), 4);
    // Storing seat 0 clears the preference: the text read back is empty, not "0".
    EntractionOptions::preferredSeat(10, 0);
    EXPECT_EQ(utf8(Options::getString(EntractionOptions::GROUP, "Preferred.10", "")), "");

    // Everest.
    Options::setString(EverestOptions::GROUP, "CenterPoints.6", "1,1|2,2|3,3|4,4|5,5");
    // Everest treats six seats as Entraction does: five stored entries are the wrong count, and
    // the built-in points win.
    EXPECT_EQ(vec(EverestOptions::centerPoints(6))[0], wxPoint(400, 396));
    // For nine seats the stored entries are kept even though there are just two of them, and an
    // empty setting gives no points at all, not a single (0, 0).
    Options::setString(EverestOptions::GROUP, "CenterPoints.9", "1,1|2,2");
    EXPECT_EQ(EverestOptions::centerPoints(9).getCount(), 2);
    Options::setString(EverestOptions::GROUP, "CenterPoints.9", "");
    EXPECT_EQ(EverestOptions::centerPoints(9).getCount(), 0);
}

TEST_F(Sites, TheEnetSkinListHasNoGapsAndHoldsTwoFields)
{
    // The configuration folder may not exist yet in the fresh user folder, and writing the file
    // below would then fail. The flag also creates missing parents.
    wxFileName::Mkdir(Options::getConfigDirectory(), 0777, wxPATH_MKDIR_FULL);
    ASSERT_TRUE(TestSupport::writeFile(Options::getConfigDirectory() + "/Enet.cfg",
                                       "[Enet]\n1=Skin A;x\n2=Skin B\n3=Skin C;y\n5=Skin E;z\n"));
    SlotContainer slots;
    // Asking for the setup page is what loads the skins, so Enet.cfg has to be on disk before this
    // call. Of its entries, 2 is skipped because it lacks a second field, and 5 is not reached
    // because number 4 is missing, which ends the reading. Skin A and Skin C remain.
    EXPECT_EQ(site(EnetInterface::SITE_ID).getConfigContainers(slots).getCount(), 1);
    const Array<wxString> names = EnetOptions::skinNames();
    ASSERT_EQ(names.getCount(), 2);
    EXPECT_EQ(utf8(names[0]), "Skin A");
    EXPECT_EQ(utf8(names[1]), "Skin C");
    // Names and second fields are parallel arrays. Skipping entry 2 must leave both in step, so
    // index 1 belongs to Skin C in each.
    EXPECT_EQ(utf8(EnetOptions::skinSecondFields()[1]), "y");
    // Loaded once: a second page does not append again.
    EnetOptions::detectHandHistoryDirectories();
    EXPECT_EQ(EnetOptions::skinNames().getCount(), 2);
}

// Each finder gets made-up window lists that include near misses, and the test checks which window
// is taken and what the table record says about layout, size and seats.
TEST_F(Sites, TableWindowFinders)
{
    SiteInterface& enet = site(EnetInterface::SITE_ID);
    Array<TableManager::table_detail> tables;
    // Windows 2 and 3 both carry "Rome - 12", and the first one wins. Window 1 shows that table 2
    // is not mistaken for table 12.
    EXPECT_EQ(found(enet, handAt("Rome - 12", "Cash", 6), {window(1, "Rome - 2 - x"), window(2, "Rome - 12 - NL"),
                                                           window(3, "Rome - 12 - again")},
                    &tables),
              (std::vector<uint32_t>{2}));
    ASSERT_EQ(tables.getCount(), 1);
    EXPECT_EQ(utf8(tables[0].layout_names[0]), "Enet Network - 6 max - Cash");
    // This is the 1000 by 720 grid at the same factor as the seat points: 1000 * 0.792 = 792 and
    // 720 * 0.792 = 570.24, cut to 570. If one changes without the other, the points no longer fit
    // the table.
    EXPECT_EQ(tables[0].reference_size, wxSize(792, 570));
    // A hand from plain "Rome" must not take "Rome - 3", which is another table whose name merely
    // begins the same way. The title that equals the name is taken.
    EXPECT_EQ(found(enet, handAt("Rome", "Cash", 6), {window(1, "Rome - 3 - x"), window(2, "Rome")}),
              (std::vector<uint32_t>{2}));

    SiteInterface& entraction = site(EntractionInterface::SITE_ID);
    // The count of notices is static, so it is reset here for the checks further down to start
    // from zero.
    EntractionInterface::resetSeatNotice();
    // "Kiev2" begins with the table's name but is a different table, so matching the bare prefix
    // would choose the wrong window.
    EXPECT_EQ(found(entraction, handAt("Kiev", "Cash", 6), {window(1, "Kiev2 (NL)"), window(2, "Kiev (NL)")}),
              (std::vector<uint32_t>{2}));
    // Tournament windows are found by number: "12345 3" is taken from the table name and looked
    // for in the title, which does not contain "Sunday". The hand gives 0 seats, so the six in the
    // layout name and in max_seats comes from "(6 max)" in the limit.
    EXPECT_EQ(found(entraction, handAt("Sunday 12345 3", "Tournament", 0, "100/200 NL (6 max)"),
                    {window(1, "Lobby"), window(2, "Tournament 12345 3 - table")},
                    &tables),
              (std::vector<uint32_t>{2}));
    EXPECT_EQ(utf8(tables[0].layout_names[0]), "Entraction - 6 max - Tournament");
    EXPECT_EQ(tables[0].max_seats, 6);
    const std::vector<wxString> searched = m_user->logged("EntractionInterface");
    EXPECT_NE(std::find(searched.begin(), searched.end(), "Searching for tournament id: 12345 3"), searched.end());
    // The six-seat notice: once per run, and only with a preferred seat.
    EXPECT_EQ(EntractionInterface::seatNoticesShown(), 0);
    // The preference is stored under ten seats, yet the six-seat table gets it unchanged as seat
    // 3. The second search below meets the same conditions, and the count still stays at one.
    EntractionOptions::preferredSeat(10, 3);
    found(entraction, handAt("Kiev", "Cash", 6), {window(2, "Kiev (NL)")}, &tables);
    EXPECT_EQ(tables[0].preferred_seat, 3);
    found(entraction, handAt("Kiev", "Cash", 6), {window(2, "Kiev (NL)")});
    EXPECT_EQ(EntractionInterface::seatNoticesShown(), 1);

    SiteInterface& everest = site(EverestInterface::SITE_ID);
    // "Alph" is part of "Alpha" but not the whole name, so no window may be taken.
    EXPECT_EQ(found(everest, handAt("Alph", "Cash", 0), {window(1, "Table Alpha (NL)")}), std::vector<uint32_t>{});
    // The word before the table name may differ, as "Tisch" does here. Both titles fit and the
    // first is taken. The highest player sits in seat 5, which agrees with the six seats given in
    // the limit.
    EXPECT_EQ(found(everest, handAt("Alpha", "Cash", 0, "$1 NL (6 max)", 5),
                    {window(1, "Tisch Alpha (NL)"), window(2, "Table Alpha (NL)")}, &tables),
              (std::vector<uint32_t>{1}));
    EXPECT_EQ(utf8(tables[0].layout_names[0]), "Everest - 6 max - Cash");
    EXPECT_TRUE(tables[0].option_bits[4]);
    EXPECT_TRUE(tables[0].option_bits[8]);
    // A player in seat 8 cannot sit at a six-seat table, so the seats in use overrule the "(6
    // max)" in the limit and the record gets ten seats.
    found(everest, handAt("Alpha", "Cash", 0, "$1 NL (6 max)", 8), {window(2, "Table Alpha (NL)")}, &tables);
    EXPECT_EQ(tables[0].max_seats, 10);
}

namespace
{
// Stands in for the program's answer to whether automatic import is running; here it is always
// yes.
bool importRunning()
{
    return true;
}
}

TEST_F(Sites, TheEnetImporterOffersEveryRecordFileOnly)
{
    // Record files load without their header file while automatic import runs.
    const auto previous = HandHistory::setAutoImportQuery(&importRunning);
    // More than a thousand files are needed to show the thousands separator in "Found 1,234
    // files". The names run from t0000 to t1233.
    for (int i = 0; i < 1234; ++i)
        ASSERT_TRUE(TestSupport::writeFile(m_folder.file(wxString::Format("t%04d.phh", i)), "x"));
    // These lie in the same folder but are not record files, so they must be neither counted nor
    // offered. One shares its base name with a record file, which shows that the extension
    // decides.
    for (const char* name : {"t0000.dhh", "style.xsl", "data.xml"})
        ASSERT_TRUE(TestSupport::writeFile(m_folder.file(name), "x"));
    wxString error;
    SmartPointer<AutoImporter> importer = site(EnetInterface::SITE_ID).getAutoImporter();
    // No folder has been stored yet, so loading fails and says why in the error text.
    EXPECT_FALSE(importer->load(error));
    EXPECT_EQ(utf8(error), "Enet Network auto-importer needs to be configured.");
    EnetOptions::handHistoryDirectories(list({m_folder.path()}));
    importer = site(EnetInterface::SITE_ID).getAutoImporter();
    ASSERT_TRUE(importer->load(error)) << utf8(error);
    Array<SmartPointer<HandHistoryFeeder>> feeders;
    importer->getNewFeeders(feeders);
    EXPECT_TRUE(said("Enet Network: Found 1,234 files to monitor.")) << testing::PrintToString(m_lines);
    int offered = 0;
    for (const auto& feeder : feeders)
    {
        EXPECT_TRUE(feeder->getFileName().EndsWith(".phh")) << utf8(feeder->getFileName());
        // Moving is switched off for each text feeder, so that letting the feeders go leaves the
        // files where they are. The cast is needed because the array holds the general feeder
        // type.
        if (auto* text = dynamic_cast<HandHistoryFeederText*>(feeder.get()))
            text->moveProcessed(false);
        ++offered;
    }
    EXPECT_EQ(offered, 1234);
    importer->stop();
    EXPECT_TRUE(said("Enet Network: Stopping auto-import."));
    // The query is shared by the whole test program; without this, later tests would believe that
    // automatic import is running.
    HandHistory::setAutoImportQuery(previous);
}

TEST_F(Sites, EntractionAndEverestImporters)
{
    wxString error;
    Options::setString(EntractionOptions::GROUP, "HandHistoryDirectories", "-");
    SmartPointer<AutoImporter> entraction = site(EntractionInterface::SITE_ID).getAutoImporter();
    EXPECT_FALSE(entraction->load(error));
    EXPECT_EQ(utf8(error), "IGT Poker Network auto-importer needs to be configured.");
    // The start message comes even though loading then fails, so it does not prove that the
    // importer is running.
    EXPECT_TRUE(said("IGT Poker Network: Starting auto-import."));
    ASSERT_TRUE(TestSupport::writeFile(m_folder.file("hands.txt"), "x\n"));
    // The folder holds a second file with another extension, which makes the single feeder below
    // meaningful: the ".txt" file is offered and the ".log" file is left out.
    ASSERT_TRUE(TestSupport::writeFile(m_folder.file("other.log"), "x\n"));
    EntractionOptions::handHistoryDirectories(list({m_folder.path()}));
    entraction = site(EntractionInterface::SITE_ID).getAutoImporter();
    ASSERT_TRUE(entraction->load(error)) << utf8(error);
    Array<SmartPointer<HandHistoryFeeder>> feeders;
    entraction->getNewFeeders(feeders);
    ASSERT_EQ(feeders.getCount(), 1);
    // The message has no singular form, so one file reads "1 files".
    EXPECT_TRUE(said("IGT Poker Network: Found 1 files to monitor."));
    EXPECT_TRUE(said("IGT Poker Network: Loading hand history file: " + utf8(m_folder.file("hands.txt"))));
    for (const auto& feeder : feeders)
        if (auto* text = dynamic_cast<HandHistoryFeederText*>(feeder.get()))
            text->moveProcessed(false);
    entraction->stop();

    // Everest creates a missing folder whose parent exists, and never one without a parent.
    const wxString made = m_folder.file("Everest");
    const wxString orphan = m_folder.file("none/Everest");
    EverestOptions::handHistoryDirectories(list({made}));
    SmartPointer<AutoImporter> everest = site(EverestInterface::SITE_ID).getAutoImporter();
    ASSERT_TRUE(everest->load(error)) << utf8(error);
    EXPECT_TRUE(wxDirExists(made));
    everest->stop();
    EverestOptions::handHistoryDirectories(list({orphan}));
    everest = site(EverestInterface::SITE_ID).getAutoImporter();
    EXPECT_FALSE(everest->load(error));
    // The error names the whole folder path, so the user can see which of the configured folders
    // failed.
    EXPECT_EQ(utf8(error), "Unable to monitor Everest directory: " + utf8(orphan));
    EXPECT_FALSE(wxDirExists(orphan));
}

TEST_F(Sites, SetupPages)
{
    SlotContainer slots;
    const auto entraction = site(EntractionInterface::SITE_ID).getConfigContainers(slots);
    ASSERT_EQ(entraction.getCount(), 1);
    ASSERT_EQ(entraction[0]->items.getCount(), 2);
    // wxDynamicCast gives null when the item is of another class, so the check below also proves
    // the order of the two items: folders first, then the seat.
    auto* folders = wxDynamicCast(entraction[0]->items[0].get(), vnSiteConfigDirectories);
    auto* seat = wxDynamicCast(entraction[0]->items[1].get(), vnSiteConfigPreferredSeat);
    ASSERT_TRUE(folders && seat);
    EXPECT_EQ(utf8(seat->images[0]), "Sites/Merge/PrefSeatCfg-Merge-10m.png");
    EXPECT_EQ(seat->seatPoints[0].getCount(), 10);
    EXPECT_EQ(seat->seatPoints[0][4], wxPoint(265, 220));
    EXPECT_EQ(seat->seatSize, wxSize(110, 30));
    // Index 0 is the page's first table picture, the one with ten seat points, so choosing seat 7
    // there is stored at once as the preference for ten seats.
    seat->setSeat(0, 7);
    EXPECT_EQ(EntractionOptions::preferredSeat(10), 7);
    // Emitting the signal plays the part of the user changing the list on the page. The page's
    // handler must write the setting straight away, without a separate save step.
    folders->sigChanged.emit(list({m_folder.path()}));
    EXPECT_EQ(EntractionOptions::handHistoryDirectories().getCount(), 1);

    const auto everest = site(EverestInterface::SITE_ID).getConfigContainers(slots);
    auto* everestFolders = wxDynamicCast(everest[0]->items[0].get(), vnSiteConfigDirectories);
    ASSERT_TRUE(everestFolders);
    EXPECT_EQ(utf8(everestFolders->message), "Everest Poker does not appear to be installed.");
    everestFolders->sigChanged.emit(list({m_folder.path()}));
    EXPECT_EQ(EverestOptions::handHistoryDirectories().getCount(), 1);

    const auto enet = site(EnetInterface::SITE_ID).getConfigContainers(slots);
    auto* enetFolders = wxDynamicCast(enet[0]->items[0].get(), vnSiteConfigDirectories);
    ASSERT_TRUE(enetFolders);
    EXPECT_EQ(utf8(enetFolders->message), "An Enet Network skin does not appear to be installed.");
}
