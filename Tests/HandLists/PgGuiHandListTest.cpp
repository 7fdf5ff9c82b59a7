// The hand list over real imported hands on the test server: its context menu per
// selection, the double click and its setting, opening one hand by its database id,
// the quiet reload after a note closed that keeps the scroll position, and the
// hand-history export (text and Open Hand History, compared byte for byte; per-site
// files; unreadable stored texts; unwritable files; no connection; tournament
// summaries through the writer hook).
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <wx/menu.h>

#include "Core/FileDialogs.h"
#include "Core/Log.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Database/wdDatabaseExport.h"
#include "Gui/Reports/HandHistoryExport.h"
#include "HandHistory/Input/HandHistoryParseText.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "HandListSupport.h"
#include "Reports/ReportsFixture.h"

using namespace ReportsTest;
using HandListTest::labels;
using HandListTest::u8;

namespace
{
// One call of a recording hook. The details and video hooks are not told whether the hands are
// tournament hands, so tourney means something only for the replayer and the note.
struct Opened
{
    std::string what;
    vnHandSelection hands;
    bool tourney = false;
};

// Runs lists over imported hands with the outside world replaced: recordWindows swaps the windows
// for hooks that append to opened, and a file dialog factory answers from answers and notes what
// was suggested. A digest of the stored histories, taken in SetUp and compared in TearDown, proves
// that exporting changes no stored hand. A test that alters or imports hands itself has to call
// rebase afterwards.
class PgGuiHandList : public ReportsFixture
{
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        // Returning here leaves m_hooks empty, and TearDown takes that as the sign that nothing
        // below was set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_hooks = std::make_unique<HandListTest::HooksGuard>();
        HandListTest::resetOptions();
        // Each dialog takes the first of answers. With none left, or with an empty string, the
        // dialog counts as cancelled; otherwise the string is the chosen path. The request is
        // recorded in either case.
        m_previousDialogs = vnxSetFileDialogFactory([this](const FileDialogRequest& request, wxArrayString& paths) {
            suggestions.push_back(u8(request.defaultFile));
            wildcards.push_back(u8(request.wildcard));
            if (answers.empty())
                return static_cast<int>(wxID_CANCEL);
            const wxString answer = answers.front();
            // The second dialog of an export asks for the summary file, so switching here loses
            // the connection after the hands and before the summaries. The test relies on
            // suggestions being empty when the export starts, and the flag clears itself so that
            // it acts once.
            if (switchBeforeSummaries && suggestions.size() == 2)
            {
                ConnectionManager::inst()->setActiveDatabaseName("Down");
                switchBeforeSummaries = false;
            }
            answers.erase(answers.begin());
            if (answer.empty())
                return static_cast<int>(wxID_CANCEL);
            paths.Add(answer);
            return static_cast<int>(wxID_OK);
        });
        m_before = storedDigest();
    }
    void TearDown() override
    {
        if (m_hooks)
        {
            // Compared before the base fixture is torn down, because the digest is read from its
            // database.
            EXPECT_EQ(storedDigest(), m_before) << "an export changed stored hands";
            vnxSetFileDialogFactory(m_previousDialogs);
            m_hooks.reset();
        }
        ReportsFixture::TearDown();
    }

    // Every stored history and its hand's key, as one digest.
    std::string storedDigest()
    {
        // Ordering inside string_agg makes the digest independent of the order in which the server
        // returns rows, and coalesce gives an empty table a digest instead of null. Hand number
        // and site are part of the cash digest, so moving a hand to another site changes it even
        // when its text stays the same.
        return scalar("SELECT md5(coalesce(string_agg(hs.hand_no || ':' || hs.id_site || ':' || hh.history, '|' "
                      "ORDER BY hh.id_hand), '')) FROM cash_hand_histories hh JOIN cash_hand_summary hs ON "
                      "hs.id_hand = hh.id_hand") +
               scalar("SELECT md5(coalesce(string_agg(history, '|' ORDER BY id_hand), '')) FROM "
                      "tourney_hand_histories");
    }

    // The program's own windows stand-ins that record what they were asked to open.
    void recordWindows()
    {
        // Begins with a copy of the installed hooks, so those not replaced below stay as they are.
        vnQueryReportHands::Hooks hooks = vnQueryReportHands::hooks();
        hooks.handDetails = [this](const vnHandSelection& hands) { opened.push_back({"details", hands, false}); };
        hooks.replayer = [this](const vnHandSelection& hands, bool tourney, const Array<wxString>&) {
            opened.push_back({"replayer", hands, tourney});
        };
        hooks.videoAllIsOk = [](wxWindow*) { return true; };
        hooks.videoExport = [this](wxWindow*, const vnHandSelection& hands) {
            opened.push_back({"video", hands, false});
        };
        // A note concerns one hand, so its arguments are packed into a selection of one, with the
        // database name kept in kinds. The closed signal is stored for the test to emit, which
        // plays the part of the user closing the note.
        hooks.editNote = [this](const wxString& database, int siteId, const wxString& handNumber, bool tourney,
                                wxWindow*, SmartPointer<Signal_1<bool>> closed) {
            vnHandSelection hands;
            hands.handNumbers.add(handNumber);
            hands.siteIds.add(siteId);
            hands.kinds.add(u8(database));
            opened.push_back({"note", hands, tourney});
            noteClosed = closed;
        };
        // Runs while the context menu is being built. Entries are replaced on each call, so they
        // describe the latest menu only, and the callback is kept so that a test can set a tag
        // after the menu is gone.
        hooks.tagMenu = [this](const Array<wxString>& entries, wxMenu*, std::function<void(const wxString&, bool)> tagged) {
            tagEntries.clear();
            for (int i = 0; i < entries.getCount(); ++i)
                tagEntries.push_back(u8(entries[i]));
            onTagged = tagged;
            auto* menu = new wxMenu();
            menu->Append(wxID_ANY, "Bluff");
            return menu;
        };
        vnQueryReportHands::setHooks(hooks);
    }

    // With load false the list has its query but no rows, which the test that opens a hand by id
    // needs.
    vnQueryReportHands* makeList(const wxString& definition = "Cash Hand/Hands", bool load = true)
    {
        auto* list = place(new vnQueryReportHands(frame, wxID_ANY, "Hands", false, "Hands"));
        list->driveTicks(true);
        wxString error;
        EXPECT_TRUE(list->setQuery(definition, error, false)) << utf8(error);
        if (load)
        {
            EXPECT_TRUE(list->load(Array<wxString>(), error, true, false)) << utf8(error);
            EXPECT_GT(list->grid->getRowCount(), 3) << utf8(list->getEmptyText());
        }
        return list;
    }
    // First lets the pending load and retrieve run out, then ticks the list by hand until it
    // reports itself loaded. The wait is bounded at 1000 rounds of 10 ms, about ten seconds, so a
    // load that hangs ends in a failure.
    void finish(vnQueryReportHands* list)
    {
        GuiFixture::pumpUntil([&] { return !list->isLoadPending() && !list->isRetrievePending(); });
        for (int i = 0; i < 1000 && !list->isLoaded(); ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            list->refreshTick();
        }
        ASSERT_TRUE(list->isLoaded());
    }
    static void highlight(vnQueryReportHands* list, std::initializer_list<int> rows)
    {
        bool first = true;
        for (int row : rows)
        {
            // The third argument is false for the first row and true for the rest: the first row
            // replaces the old selection and the others are added to it. For {1, 3}, row 1 starts
            // the selection and row 3 joins it.
            list->grid->setActiveRow(row, false, !first, true);
            first = false;
        }
        GuiFixture::pumpEvents(20);
    }
    // In the row's value, field 1 is the site id and field 2 the hand number.
    static wxString field(vnQueryReportHands* list, int row, int index)
    {
        return vnHandRowFields(list->grid->getDataIndex(row, 0))[index];
    }
    // The family is the prefix of both table names, "cash" or "tourney". The text is read straight
    // from the database, so it can be compared with what an export wrote.
    std::string history(const wxString& handNo, const char* family = "cash")
    {
        const std::string f = family;
        return scalar("SELECT hh.history FROM " + f + "_hand_histories hh JOIN " + f +
                      "_hand_summary hs ON hs.id_hand = hh.id_hand WHERE hs.hand_no = '" + u8(handNo) + "'");
    }
    static std::string read(const std::filesystem::path& path)
    {
        // Binary mode keeps line ends as they are in the file, which a byte comparison needs. A
        // file that does not exist reads as an empty string.
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    wxString out(const char* name) const { return m_dir.path() + "/" + name; }
    // The stored hands as the test itself changed them: what no export may change.
    void rebase() { m_before = storedDigest(); }
    std::filesystem::path outPath(const char* name) const { return std::filesystem::path(u8(out(name))); }
    // Builds the expected document from a stored text with the program's own parser and the
    // interface of the site the parser found. A text that no parser takes gives a marker instead
    // of a document, so callers should check the result before comparing with it.
    static std::string ohh(const std::string& text)
    {
        SmartPointer<HandHistoryDatabase> builder = vnHandHistoryParseReturnHHDB(wxString::FromUTF8(text), false);
        if (!builder)
            return "<unreadable>";
        return u8(builder->getHistoryStandardized(
            SiteInterfaceManager::sm_inst.getInterfaceFromID(builder->hand.site_id), 0x8000003E));
    }

    std::vector<Opened> opened;
    std::vector<std::string> tagEntries;
    std::function<void(const wxString&, bool)> onTagged;
    SmartPointer<Signal_1<bool>> noteClosed;
    std::vector<std::string> suggestions;
    std::vector<std::string> wildcards;
    // Used up from the front, one for each dialog, so they have to be set before the export is
    // called.
    std::vector<wxString> answers;
    bool switchBeforeSummaries = false;

private:
    std::unique_ptr<HandListTest::HooksGuard> m_hooks;
    FileDialogFactory m_previousDialogs;
    std::string m_before;
    TestSupport::TempDir m_dir;
};

const std::vector<std::string> kStandard = {"Refresh", "Change Active Player", "Export Report", "-"};
} // namespace

// Item labels follow the number of highlighted rows, singular or plural, and items whose hook is
// not installed are left out. Without an active row only the standard items and "Hands to Show"
// remain.
TEST_F(PgGuiHandList, MenuFollowsTheSelection)
{
    vnQueryReportHands* list = makeList();
    list->grid->setActiveRow(-1, false, false, true);
    wxMenu* menu = list->buildHandsMenu();
    std::vector<std::string> expected = kStandard;
    for (const char* item : {"Hands to Show", "  Show Most Recent 100 Hands [x]", "  Show Most Recent 500 Hands",
                             "  Show Most Recent 1,000 Hands", "  Show Max Hands"})
        expected.push_back(item);
    // Building the menu must not make a row active by itself.
    EXPECT_EQ(list->grid->getActiveRow(), -1);
    EXPECT_EQ(labels(menu), expected) << "no active row: the standard items only";
    delete menu;

    // The program's own state: the windows of later work are not there, their items are left out.
    highlight(list, {1, 3});
    // No window hooks are installed yet, so details, replay, video, tags and notes are absent,
    // while both exports and the double-click setting need no hook.
    menu = list->buildHandsMenu();
    EXPECT_EQ(labels(menu), (std::vector<std::string>{"Refresh", "Change Active Player", "Export Report", "-",
                                                      "Export Original Hand Histories", "Export Open Hand Histories",
                                                      "Configure Double-Click", "  Opens Hand Details [x]",
                                                      "  Opens Hand Replayer", "Hands to Show",
                                                      "  Show Most Recent 100 Hands [x]",
                                                      "  Show Most Recent 500 Hands",
                                                      "  Show Most Recent 1,000 Hands", "  Show Max Hands"}));
    delete menu;

    recordWindows();
    menu = list->buildHandsMenu();
    std::vector<std::string> items = labels(menu);
    delete menu;
    // Keeps the part up to the double-click submenu: four standard items, four for windows, two
    // exports, the submenu's label and its two entries make 13. The items after it are looked up
    // by name below.
    items.resize(13);
    EXPECT_EQ(items, (std::vector<std::string>{"Refresh", "Change Active Player", "Export Report", "-",
                                               "View Hand Details", "Replay Hands", "Replay All Hands in Report",
                                               "Export Video", "Export Original Hand Histories",
                                               "Export Open Hand Histories", "Configure Double-Click",
                                               "  Opens Hand Details [x]", "  Opens Hand Replayer"}));
    menu = list->buildHandsMenu();
    items = labels(menu);
    delete menu;
    EXPECT_NE(std::find(items.begin(), items.end(), "Tag Selected Hands"), items.end());
    EXPECT_NE(std::find(items.begin(), items.end(), "Edit Hand Note"), items.end());
    // Two entries, one per highlighted row, although the menu was built twice since the hooks were
    // installed: the hook clears the old ones first.
    ASSERT_EQ(tagEntries.size(), 2u);
    EXPECT_EQ(tagEntries[0], u8(field(list, 1, 1) + "\t" + field(list, 1, 2) + "\tCash"));

    highlight(list, {2});
    // With 3 stored, neither double-click entry carries a tick, so both labels are expected
    // without "[x]".
    GuiOptions::setInteger("QueryReportHands", "DoubleClick", 3);
    menu = list->buildHandsMenu();
    items = labels(menu);
    delete menu;
    for (const char* item : {"Replay Hand", "Export Original Hand History", "Export Open Hand History (OHH)",
                             "Tag Selected Hand", "  Opens Hand Details", "  Opens Hand Replayer"})
        EXPECT_NE(std::find(items.begin(), items.end(), item), items.end()) << item;

    // The Open Hand History item goes with its switch.
    vnQueryReportHands::allowStandardizedJson = false;
    menu = list->buildHandsMenu();
    items = labels(menu);
    delete menu;
    // The switch is static and outlives this test, so it goes back on before the check.
    vnQueryReportHands::allowStandardizedJson = true;
    EXPECT_EQ(std::find(items.begin(), items.end(), "Export Open Hand History (OHH)"), items.end());
}

// Setting 1 opens the details, 2 the replayer and 3 nothing. The hand passed on has to be that of
// the clicked row, here row 2.
TEST_F(PgGuiHandList, DoubleClickOpensWhatTheSettingSays)
{
    recordWindows();
    vnQueryReportHands* list = makeList();
    // Without the windows (the program's state today) a double click only logs.
    vnQueryReportHands::Hooks none;
    // setHooks returns the hooks it replaces, which lets the recording ones be put back after a
    // single click.
    const vnQueryReportHands::Hooks kept = vnQueryReportHands::setHooks(none);
    list->grid->simMouseDoubleClick(0);
    vnQueryReportHands::setHooks(kept);
    EXPECT_TRUE(opened.empty());

    struct Case
    {
        int setting;
        const char* opens;
    };
    for (const Case& c : {Case{1, "details"}, Case{2, "replayer"}, Case{3, ""}})
    {
        SCOPED_TRACE(c.setting);
        opened.clear();
        GuiOptions::setInteger("QueryReportHands", "DoubleClick", c.setting);
        list->grid->simMouseDoubleClick(2);
        GuiFixture::pumpEvents(20);
        if (!*c.opens)
        {
            EXPECT_TRUE(opened.empty());
            continue;
        }
        // Stops the test before opened[0] is read from an empty vector.
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].what, c.opens);
        ASSERT_EQ(opened[0].hands.size(), 1);
        EXPECT_EQ(opened[0].hands.handNumbers[0], field(list, 2, 2));
        EXPECT_EQ(opened[0].hands.siteIds[0], PokerStarsHandHistory::SITE_ID);
        EXPECT_EQ(opened[0].hands.kinds[0], "cash");
        EXPECT_FALSE(opened[0].tourney);
    }
    wxCommandEvent event;
    list->menuDoubleClickReplay(event);
    EXPECT_EQ(GuiOptions::getInteger("QueryReportHands", "DoubleClick", 0), 2);
    list->menuDoubleClickDetails(event);
    EXPECT_EQ(GuiOptions::getInteger("QueryReportHands", "DoubleClick", 0), 1);

    // No highlighted row: the selection actions do nothing, replaying all rows still works.
    list->grid->setActiveRow(-1, false, false, true);
    opened.clear();
    // The calls below prove something only if the selection is really empty.
    ASSERT_TRUE(list->grid->getActiveRows().isEmpty());
    list->menuViewDetails(event);
    list->menuReplay(event);
    list->menuRecord(event);
    list->exportHistories(false);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(suggestions.empty()) << "no dialog without a hand";
    // Takes its hands from the rows of the grid and not from the selection, so the count has to
    // equal the number of rows.
    list->menuReplayAll(event);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].hands.size(), list->grid->getRowCount());
}

// The list loads itself if it is empty, looks up hand number and site by database id, and then
// opens what the double-click setting says. A negative id is refused with a log line before any of
// this, so the list stays usable for the next calls.
TEST_F(PgGuiHandList, DoubleClickEmulateOpensOneHandById)
{
    recordWindows();
    vnQueryReportHands* list = makeList("Cash Hand/Hands", false);
    ASSERT_EQ(list->grid->getRowCount(), 0);
    list->dblClickEmulate(-1);
    EXPECT_TRUE(opened.empty());
    const std::vector<wxString> lines = TestSupport::logTexts(Options::getLogDirectory() + "/Velvane4.log", "vnQueryReportHands");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "dblClickEmulate: Invalid hand id (-1)"), lines.end());

    const std::string id = scalar("SELECT min(id_hand) FROM cash_hand_summary");
    const std::string handNo = scalar("SELECT hand_no FROM cash_hand_summary WHERE id_hand = " + id);
    // The options were reset in SetUp, so the default applies and the details open.
    list->dblClickEmulate(std::stoi(id));
    EXPECT_GT(list->grid->getRowCount(), 0) << "the empty list is loaded first";
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].what, "details");
    EXPECT_EQ(u8(opened[0].hands.handNumbers[0]), handNo);
    EXPECT_EQ(opened[0].hands.siteIds[0], PokerStarsHandHistory::SITE_ID);
    // The log is read again because the earlier vector holds only what had been written by then.
    const std::vector<wxString> after = TestSupport::logTexts(Options::getLogDirectory() + "/Velvane4.log", "vnQueryReportHands");
    const wxString sql = "dblClickEmulate: SELECT hand_no, id_site FROM cash_hand_summary WHERE id_hand='" +
                         wxString::FromUTF8(id) + "';";
    EXPECT_NE(std::find(after.begin(), after.end(), sql), after.end());

    // An id without a hand: the chosen window opens on nothing.
    GuiOptions::setInteger("QueryReportHands", "DoubleClick", 2);
    opened.clear();
    list->dblClickEmulate(99999999);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].what, "replayer");
    EXPECT_EQ(opened[0].hands.size(), 0);

    // No connection: nothing opens, nothing is said.
    opened.clear();
    ConnectionManager::inst()->setActiveDatabaseName("Down");
    list->dblClickEmulate(std::stoi(id));
    // Switched back before the checks, so the rest of the run has its database again whatever they
    // find.
    ConnectionManager::inst()->setActiveDatabaseName("Main");
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(boxes.empty());
}

// The quiet reload, which leaves out the populating display and returns to the old scroll
// position, is compared with an ordinary one, which does not return there. Without the second half
// a grid that never moved its scroll would pass as well.
TEST_F(PgGuiHandList, ClosedNoteReloadsQuietlyKeepingTheScroll)
{
    recordWindows();
    // A low frame makes the rows overflow, so that there is a scroll position to keep.
    frame->SetSize(wxSize(900, 220));
    vnQueryReportHands* list = makeList();
    frame->Layout();
    GuiFixture::pumpEvents(50);
    const int last = list->grid->getRowCount() - 1;
    list->grid->makeRowVisible(last);
    GuiFixture::pumpEvents(50);
    const int scrolled = list->grid->getScrollY();
    ASSERT_GT(scrolled, 0) << "the list must scroll for this case";
    highlight(list, {last});
    // Highlighting may move the grid, so the last row is brought into view again and the reference
    // position is read only after that.
    list->grid->makeRowVisible(last);
    GuiFixture::pumpEvents(20);
    const int before = list->grid->getScrollY();

    wxCommandEvent event;
    list->menuNote(event);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].what, "note");
    EXPECT_EQ(opened[0].hands.handNumbers[0], field(list, last, 2));
    EXPECT_EQ(u8(opened[0].hands.kinds[0]), "Main") << "the active database";
    EXPECT_FALSE(opened[0].tourney);
    ASSERT_TRUE(noteClosed);

    // Scrolled back to the top by something else meanwhile: the reload puts it back.
    SmartPointer<Signal_1<bool>> closed = noteClosed;
    // The local pointer holds the signal through emit, while the member is already empty and
    // cannot be mistaken for a later note's signal.
    noteClosed.release();
    closed->emit(true);
    // Both states last only as long as the reload: checked here while it is under way and again
    // after finish, when they must have gone back.
    EXPECT_TRUE(list->restoringScroll());
    EXPECT_FALSE(list->showsPopulating()) << "a quiet reload";
    finish(list);
    GuiFixture::pumpEvents(50);
    EXPECT_FALSE(list->restoringScroll());
    EXPECT_TRUE(list->showsPopulating());
    EXPECT_EQ(list->grid->getScrollY(), before);

    // An ordinary reload starts again at the top: what the quiet one keeps is not kept by itself.
    list->reloadReport();
    finish(list);
    GuiFixture::pumpEvents(50);
    EXPECT_NE(list->grid->getScrollY(), before);
    // The reload gives the same rows: the last one can be scrolled to again (within one row
    // of where it was: on a busy machine the grid may end on a partly shown row).
    ASSERT_EQ(list->grid->getRowCount(), last + 1);
    list->grid->makeRowVisible(last);
    // On a busy machine the grid may settle on its row a little later: wait until the
    // scroll stays where it is.
    for (int settled = 0, i = 0, seen = -1; settled < 2 && i < 40; ++i)
    {
        GuiFixture::pumpEvents(20);
        const int now = list->grid->getScrollY();
        // Counts equal readings in a row and starts over when the position moves. Readings of 300,
        // 300, 300 give 0, 1, 2 and end the loop after the third; a grid that never settles ends
        // it after 40 rounds.
        settled = now == seen ? settled + 1 : 0;
        seen = now;
    }
    ASSERT_GT(list->grid->getScrollY(), 0);
    ASSERT_LE(std::abs(list->grid->getScrollY() - before), 20) << list->grid->getScrollY() << " against " << before;
    // The position may differ from the first one by up to 20, so the tag case below is measured
    // against this new reading.
    const int again = list->grid->getScrollY();

    // A tag set from the menu does the same.
    ASSERT_TRUE(onTagged == nullptr);
    wxMenu* menu = list->buildHandsMenu();
    // The menu was built only to make the list hand over its tagging callback, and the fixture's
    // copy outlives it.
    delete menu;
    ASSERT_TRUE(onTagged != nullptr);
    onTagged("Bluff", true);
    EXPECT_FALSE(list->showsPopulating());
    finish(list);
    GuiFixture::pumpEvents(50);
    // Back at the last rows, within one row (the grid settles on whole rows).
    EXPECT_LE(std::abs(list->grid->getScrollY() - again), 20) << list->grid->getScrollY() << " against " << again;
    EXPECT_GT(list->grid->getScrollY(), 0);
}

// The file holds the stored texts in row order, each followed by an empty line, with nothing else
// added. The message counts hands and uses the singular for one.
TEST_F(PgGuiHandList, TextExportWritesTheStoredHistories)
{
    vnQueryReportHands* list = makeList();
    highlight(list, {0, 2, 4});
    answers = {out("Export.txt")};
    list->exportHistories(false);
    ASSERT_EQ(suggestions, (std::vector<std::string>{"Hands Export.txt"}));
    EXPECT_EQ(wildcards[0], "Text File (*.txt)|*.txt|All Files (*.*)|*.*");
    std::string expected;
    for (int row : {0, 2, 4})
        expected += history(field(list, row, 2)) + "\n\n";
    EXPECT_EQ(read(outPath("Export.txt")), expected);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Export Complete: 3 hand histories saved to disk."}));

    boxes.clear();
    highlight(list, {1});
    answers = {out("One.txt")};
    list->exportHistories(false);
    EXPECT_EQ(read(outPath("One.txt")), history(field(list, 1, 2)) + "\n\n");
    EXPECT_EQ(boxes, (std::vector<std::string>{"Export Complete: 1 hand history saved to disk."}));

    // Cancelled: nothing written, nothing said.
    boxes.clear();
    // An empty answer makes the dialog factory report a cancel.
    answers = {wxString()};
    list->exportHistories(false);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PgGuiHandList, HandsOfTwoSitesGoToOneFileEach)
{
    vnQueryReportHands* list = makeList();
    const wxString moved = field(list, 1, 2);
    exec("UPDATE cash_hand_summary SET id_site = 99 WHERE hand_no = '" + u8(moved) + "'");
    // The row's value now names site 99, as a reload would show it.
    const wxStringArray parts = wxTokenize(list->grid->getDataIndex(1, 0), "|", false);
    // Only the second field changes. The export takes the site from the row's value, so the
    // database update above would not be enough without a reload.
    list->grid->setDataIndex(1, 0, parts[0] + "|99|" + parts[2] + "|" + parts[3] + "|" + parts[4]);
    rebase();
    highlight(list, {0, 1, 2});
    answers = {out("Export.txt")};
    list->exportHistories(false);
    EXPECT_FALSE(std::filesystem::exists(outPath("Export.txt")));
    EXPECT_EQ(read(outPath("Export_PS.txt")),
              history(field(list, 0, 2)) + "\n\n" + history(field(list, 2, 2)) + "\n\n");
    EXPECT_EQ(read(outPath("Export_99.txt")), history(moved) + "\n\n");
    EXPECT_EQ(boxes, (std::vector<std::string>{"Export Complete: 3 hand histories saved to disk."}));

    // A file that cannot be made: said, and its hands are not counted.
    boxes.clear();
    // A directory that already has the name of the file makes opening it fail, while the other
    // site's file is still written.
    std::filesystem::create_directory(outPath("Again_99.txt"));
    answers = {out("Again.txt")};
    list->exportHistories(false);
    EXPECT_EQ(read(outPath("Again_PS.txt")),
              history(field(list, 0, 2)) + "\n\n" + history(field(list, 2, 2)) + "\n\n");
    // The failure is reported first, and the closing message counts only the two hands that
    // reached a file.
    EXPECT_EQ(boxes, (std::vector<std::string>{"Export Failed: Unable to open file: " + u8(out("Again_99.txt")),
                                               "Export Complete: 2 hand histories saved to disk."}));
    // The site is part of the digest, so after putting it back the digest has to be taken again as
    // well.
    exec("UPDATE cash_hand_summary SET id_site = " + std::to_string(PokerStarsHandHistory::SITE_ID) +
         " WHERE hand_no = '" + u8(moved) + "'");
    rebase();
}

// Row 3 gets a text that no site can read. It is left out of the file and named in the closing
// message, so of three selected hands two documents are written, in selection order.
TEST_F(PgGuiHandList, OpenHandHistoryExportWritesOneDocumentPerHand)
{
    vnQueryReportHands* list = makeList();
    const wxString broken = field(list, 3, 2);
    exec("UPDATE cash_hand_histories SET history = 'no site writes this' WHERE id_hand = (SELECT id_hand FROM "
         "cash_hand_summary WHERE hand_no = '" +
         u8(broken) + "')");
    rebase();
    highlight(list, {0, 3, 5});
    answers = {out("Export.ohh")};
    list->exportHistories(true);
    ASSERT_EQ(suggestions, (std::vector<std::string>{"Hands Export.ohh"}));
    EXPECT_EQ(wildcards[0],
              "Open Hand History (*.ohh)|*.ohh|Open Tournament Summary (*.ots)|*.ots|All Files (*.*)|*.*");
    const std::string first = ohh(history(field(list, 0, 2)));
    const std::string second = ohh(history(field(list, 5, 2)));
    // Makes sure the expected text is a real document. If ohh had returned its marker, the
    // comparison with the file would say nothing about the format.
    ASSERT_EQ(first.rfind("{", 0), 0u) << first;
    EXPECT_NE(first.find(u8(field(list, 0, 2))), std::string::npos) << "the document names its hand";
    EXPECT_EQ(read(outPath("Export.ohh")), first + "\n\n" + second + "\n\n");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Export Complete: 2 hand histories saved to disk.\n\n1 hand not exported, no site reads "
                        "the stored text: #" +
                            u8(broken));
    // The stored text stays as it was.
    EXPECT_EQ(history(broken), "no site writes this");
}

// Two kinds of failure: a file that cannot be opened still leads to a closing message, with a
// count of 0, whereas a failed lookup shows its error alone and makes no file.
TEST_F(PgGuiHandList, ExportFailuresAreSaid)
{
    vnQueryReportHands* list = makeList();
    highlight(list, {0, 1});
    answers = {out("missing/dir/Export.txt")};
    list->exportHistories(false);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0], "Export Failed: Unable to open file: " + u8(out("missing/dir/Export.txt")));
    // The plural starts at two, so zero is worded "0 hand history".
    EXPECT_EQ(boxes.back(), "Export Complete: 0 hand history saved to disk.") << "only written hands count";

    // No connection for the lookup: its error, and nothing written.
    boxes.clear();
    ConnectionManager::inst()->setActiveDatabaseName("Down");
    answers = {out("Down.txt")};
    list->exportHistories(false);
    // Goes back before the ASSERT below, which would otherwise leave the test with the active
    // database still on "Down".
    ConnectionManager::inst()->setActiveDatabaseName("Main");
    EXPECT_FALSE(std::filesystem::exists(outPath("Down.txt")));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Export Failed: ", 0), 0u) << boxes[0];
    EXPECT_GT(boxes[0].size(), std::string("Export Failed: ").size()) << "the connection's error is shown";
}

// Tournament hands can bring a second file with the summaries of their tournaments. That takes a
// second dialog, which appears only when the exportSummary hook is set. The cases run from no
// writer through the program's own to a recording one, and then to a cancelled dialog, a file that
// cannot be opened and a lost connection.
TEST_F(PgGuiHandList, TournamentHandsBringTheirSummaries)
{
    const ImportStarsRun::Tally tally = ImportStarsRun::importFile(
        TestSupport::corpusDir() + "/fpdb/tour/Stars/Flop/LHE-FR-FPP-20100710.txt");
    ASSERT_GT(tally.stored, 3);
    // The import added tournament histories, which the digest taken in SetUp does not cover.
    rebase();
    // The player with the most hands fills the list best, and ordering ties by name gives the same
    // choice on every run.
    const wxString player = wxString::FromUTF8(scalar(
        "SELECT p.player_name FROM tourney_hand_player_statistics s JOIN player p ON p.id_player = s.id_player "
        "GROUP BY p.player_name ORDER BY count(*) DESC, p.player_name LIMIT 1"));
    Player::inst()->setActivePlayer(player, PokerStarsHandHistory::SITE_ID);
    vnQueryReportHands* list = makeList("Tournament Hand/Hands");
    EXPECT_TRUE(list->isTourney());
    highlight(list, {0, 1});
    // Both highlighted hands are expected to belong to this one tournament, which is why a single
    // summary is counted further down.
    const std::string tid = scalar("SELECT id_tourney FROM tourney_hand_summary WHERE hand_no = '" +
                                   u8(field(list, 0, 2)) + "'");
    const std::string hands = history(field(list, 0, 2), "tourney") + "\n\n" +
                              history(field(list, 1, 2), "tourney") + "\n\n";

    // Without a summary writer: hands only, one dialog.
    const vnQueryReportHands::Hooks without = vnQueryReportHands::hooks();
    // Kept apart from the later cases because the next step installs a writer, and the hooks saved
    // above are what the test returns to.
    answers = {out("Plain.txt")};
    list->exportHistories(false);
    EXPECT_EQ(suggestions.size(), 1u);
    EXPECT_EQ(read(outPath("Plain.txt")), hands);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Export Complete: 2 hand histories saved to disk."}));

    // The program's writer, as its start installs it: the one tournament's summary beside the hands.
    wdDatabaseExport::installHandListSummaries();
    suggestions.clear();
    boxes.clear();
    answers = {out("Real.txt"), out("Real-Summaries.txt")};
    list->exportHistories(false);
    EXPECT_EQ(read(outPath("Real.txt")), hands);
    // The summary shows the tournament's own number from the site, which is a different column
    // from the database id used to find it.
    const std::string number = scalar("SELECT tourney_no FROM tourney_summary WHERE id_tourney = " + tid);
    ASSERT_FALSE(number.empty());
    EXPECT_NE(read(outPath("Real-Summaries.txt")).find(number), std::string::npos) << read(outPath("Real-Summaries.txt"));
    EXPECT_EQ(boxes,
              (std::vector<std::string>{"Export Complete: 2 hand histories and 1 tournament summary saved to disk."}));
    vnQueryReportHands::setHooks(without);

    // With a writer: one summary for the two hands of one tournament.
    vnQueryReportHands::Hooks hooks = vnQueryReportHands::hooks();
    int written = 0;
    // Records how often it is called and writes straight into the file it is given. The file is
    // already open, so opening and naming it is the list's part, not the writer's.
    hooks.exportSummary = [&](SmartPointer<Connection> connection, int tourneyId, FILE* file, bool, wxString&) {
        EXPECT_TRUE(connection);
        ++written;
        const std::string text = "SUMMARY " + std::to_string(tourneyId);
        std::fwrite(text.data(), 1, text.size(), file);
        return true;
    };
    vnQueryReportHands::setHooks(hooks);
    suggestions.clear();
    boxes.clear();
    answers = {out("Tour.txt"), out("Tour-Summaries.txt")};
    list->exportHistories(false);
    EXPECT_EQ(suggestions, (std::vector<std::string>{"Hands Export.txt", "Hands Export-Summaries.txt"}));
    EXPECT_EQ(read(outPath("Tour.txt")), hands);
    EXPECT_EQ(read(outPath("Tour-Summaries.txt")), "SUMMARY " + tid);
    // Two hands, one call: the tournaments are reduced to distinct ids before the writer runs.
    EXPECT_EQ(written, 1);
    EXPECT_EQ(boxes,
              (std::vector<std::string>{"Export Complete: 2 hand histories and 1 tournament summary saved to disk."}));

    // The summary dialog cancelled: the hands stay written, no summary, no message.
    boxes.clear();
    // The first answer serves the hands, and the empty second one cancels the summary dialog. By
    // then the hands are already on disk and remain there.
    answers = {out("Cancel.txt"), wxString()};
    list->exportHistories(false);
    EXPECT_EQ(read(outPath("Cancel.txt")), hands);
    EXPECT_FALSE(std::filesystem::exists(outPath("Cancel-Summaries.txt")));
    EXPECT_TRUE(boxes.empty());

    // A summary file that cannot be made is said, and no summary is counted.
    answers = {out("Bad.txt"), out("missing/Bad-Summaries.txt")};
    list->exportHistories(false);
    // The hands count as exported even though the summary file failed, so the message reports 2
    // and 0.
    EXPECT_EQ(boxes, (std::vector<std::string>{
                         "Export Failed: Unable to open file: " + u8(out("missing/Bad-Summaries.txt")),
                         "Export Complete: 2 hand histories and 0 tournament summary saved to disk."}));

    // The connection lost before the summaries: the connection's error, no completion.
    boxes.clear();
    // The dialog factory recognises the summary dialog by its being the second suggestion, so the
    // list has to be empty before this export.
    suggestions.clear();
    written = 0;
    answers = {out("Lost.txt"), out("Lost-Summaries.txt")};
    switchBeforeSummaries = true;
    list->exportHistories(false);
    ConnectionManager::inst()->setActiveDatabaseName("Main");
    EXPECT_EQ(read(outPath("Lost.txt")), hands);
    // The lost connection is noticed before the writer is called, so no summary is begun.
    EXPECT_EQ(written, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("Unable to Export Summaries: Unable to login", 0), 0u) << boxes[0];

    // One hand: the singular suggestion.
    highlight(list, {0});
    // Cleared so that the two names below are those of this export alone. One hand brings one
    // tournament, hence "-Summary" in the singular, and the Open Hand History form uses .ots for
    // it.
    suggestions.clear();
    answers = {out("Single.ohh"), wxString()};
    list->exportHistories(true);
    EXPECT_EQ(suggestions, (std::vector<std::string>{"Hands Export.ohh", "Hands Export-Summary.ots"}));
}

// Checks the lookup beneath the export directly, without files or dialogs. The rows are given as
// 4, 0, 2 so that an answer in database order would be noticed, and the last number belongs to no
// hand.
TEST_F(PgGuiHandList, StoredTextsAreLookedUpInSelectionOrder)
{
    vnQueryReportHands* list = makeList();
    vnHandSelection hands;
    for (int row : {4, 0, 2})
    {
        // The three arrays are parallel, so each hand adds one entry to all of them.
        hands.handNumbers.add(field(list, row, 2));
        hands.kinds.add("cash");
        hands.siteIds.add(PokerStarsHandHistory::SITE_ID);
    }
    // A number from outside stays a value: quotes and backslashes change no statement.
    hands.handNumbers.add("0') OR ('1'='1\\");
    hands.kinds.add("cash");
    hands.siteIds.add(PokerStarsHandHistory::SITE_ID);
    Array<wxString> texts;
    Array<int> tids;
    wxString error;
    ASSERT_TRUE(HandHistoryExport::historiesAndTids(hands, texts, tids, error)) << utf8(error);
    ASSERT_EQ(texts.getCount(), 4);
    EXPECT_EQ(u8(texts[0]), history(field(list, 4, 2)));
    EXPECT_EQ(u8(texts[1]), history(field(list, 0, 2)));
    // A hand that is not found keeps its place with an empty text, so positions still match the
    // selection. Its tournament id is 0, while a cash hand that was found has -1.
    EXPECT_EQ(u8(texts[3]), "");
    EXPECT_EQ(tids[0], -1);
    EXPECT_EQ(tids[3], 0);

    // The mark goes in front of the extension, and a dot in a folder name does not count as one:
    // "/x.y/Hands" gets it at the very end.
    EXPECT_EQ(u8(HandHistoryExport::fileTemplate("/x/Hands.txt")), "/x/Hands{1}.txt");
    EXPECT_EQ(u8(HandHistoryExport::fileTemplate("/x.y/Hands")), "/x.y/Hands{1}");
    // Only the last mark is replaced, so one that happens to stand in a folder name survives. Site
    // 99 turns "H{1}.txt" into "H_99.txt"; with true as the last argument the mark simply
    // disappears, which gives "H.txt".
    EXPECT_EQ(u8(HandHistoryExport::fileName("/a{1}b/H{1}.txt", 99, false)), "/a{1}b/H_99.txt");
    EXPECT_EQ(u8(HandHistoryExport::fileName("/x/H{1}.txt", PokerStarsHandHistory::SITE_ID, true)), "/x/H.txt");
}
