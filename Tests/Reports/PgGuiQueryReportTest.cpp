// The grid report over real imported hands: columns from the display definition (widths,
// stored widths, hidden and show-when-applicable columns), the definition's sort and the
// user's, the kept row across refreshes, the context menu's items, local filters,
// right clicks passed on; and its CSV export, compared byte for byte, with a full disk
// and an unwritable file.
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <thread>

#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/menu.h>

#include "Core/FileDialogs.h"
#include "Core/Settings/GuiOptions.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Reports/vnQueryReport.h"
#include "ReportsFixture.h"

using namespace ReportsTest;
using ImportStarsRun::utf8;

namespace
{
// The definition gives a single row, the active player's, so tests that need several rows register
// a report of their own.
const wxString kPlayerSummary = "Cash Player/Results-Player-Summary";

// Tests build a report with makeReport, then fill it with loadNow. Because makeReport leaves the
// ticks to the test, any load that does not wait needs refreshTick calls before isLoaded turns
// true.
class PgGuiQueryReport : public ReportsFixture
{
protected:
    void TearDown() override
    {
        // The StatManager is one shared instance that outlives a test, so whatever a test
        // registered must go again. "Grid Players" shows why: two tests register it with different
        // columns. Each run removes the whole list, including names that its own test did not add.
        StatManager& stats = *StatManager::inst();
        for (const char* name : {"Grid Widths", "Grid Players"})
            stats.remReport("Cash Player", name);
        stats.remReport("Tournament Player", "Grid Tourney Numbers");
        for (const char* name : {"Grid Wide55", "Grid Wide57", "Grid Hidden", "Grid Applicable", "Grid Empty"})
            stats.remStat("Cash Player", name);
        ReportsFixture::TearDown();
    }

    // The name is more than a label: column widths are stored under it, so tests that must not see
    // each other's widths pass different names. The report comes back with its definition set but
    // not yet loaded.
    vnQueryReport* makeReport(const wxString& definition, const wxString& name = "GridTest")
    {
        auto* report = place(new vnQueryReport(frame, wxID_ANY, name));
        report->driveTicks(true);
        wxString error;
        report->setQuery(definition, error, false);
        return report;
    }
    // A waiting load: returns after the population.
    void loadNow(vnQueryReport* report)
    {
        wxString error;
        ASSERT_TRUE(report->load(Array<wxString>(), error, true, false)) << utf8(error);
        ASSERT_TRUE(report->isLoaded());
    }
    void reloadNow(vnQueryReport* report)
    {
        // The first true makes the reload wait, so the caller can read the new rows on the next
        // line.
        wxString error;
        ASSERT_TRUE(report->reload(error, true, false)) << utf8(error);
    }
    // Every player of the file, one row each, most hands first.
    void addPlayersReport()
    {
        Array<wxString> stats;
        stats.add("Player");
        stats.add("Hands");
        stats.add("VPIP");
        Array<StatManager::st_orderby> order;
        order.add(StatManager::st_orderby{"Hands", "desc"});
        StatManager::inst()->addReport("Cash Player", "Grid Players", "", stats, Array<wxString>(), false, order,
                                       Array<StatManager::st_override>(), true, "", false, true, 0, 0);
    }
    // Reads the cells from top to bottom as the grid stands at the moment, so the result shows the
    // sort order as well as the content.
    std::vector<wxString> column(vnQueryReport* report, const wxString& title)
    {
        std::vector<wxString> texts;
        const int c = report->grid->findHeader(title);
        for (int r = 0; r < report->grid->getRowCount(); ++r)
            texts.push_back(report->grid->getDataIndex(r, c));
        return texts;
    }
    static std::vector<std::string> items(wxMenu* menu)
    {
        std::vector<std::string> labels;
        // GetItemLabelText drops mnemonics and accelerators, so the expected lists hold the bare
        // words.
        for (wxMenuItem* item : menu->GetMenuItems())
            labels.push_back(utf8(item->GetItemLabelText()));
        return labels;
    }
};
} // namespace

TEST(QueryReportSummary, AnApplicableColumnShowsOnlyWhenItsSummaryHoldsData)
{
    // Formatting tags do not count as data: "{B}12" shows because of the 12. A column tag decides
    // without any number, as in the HIDE and SHOW rows. Zero in any spelling, an empty text and a
    // text without a number hide the column, while a negative value shows it. With the currency
    // format, $0.004 counts as nothing and $1.20 as data.
    const struct
    {
        const char* summary;
        const char* format;
        bool shown;
    } cases[] = {
        {"{CLR:999999}{COLUMN:HIDE}", "", false}, {"{B}12", "", true},       {"0.00", "", false},
        {"", "", false},                          {"{COLUMN:SHOW}", "", true}, {"-3.5", "", true},
        {"$0.004", "format_currency(x)", false},  {"$1.20", "format_currency(x)", true},
        {"abc", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vnQueryReport::summaryHasData(c.summary, c.format), c.shown) << c.summary;
}

TEST_F(PgGuiQueryReport, ColumnsTakeTheDefinitionsWidthTimesOnePointTwoUnlessAWidthIsStored)
{
    StatManager& stats = *StatManager::inst();
    const int temporary = StatManager::FLAG_TEMPORARY;
    // The five statistics differ only in width, flag and expression, so each expectation below
    // tests one of these. The last numeric argument before the 0 is the width.
    stats.addStat("Cash Player", "Grid Wide55", "", "", "Wide55", "cnt_hands", "", "", 55, 0, temporary);
    stats.addStat("Cash Player", "Grid Wide57", "", "", "Wide57", "cnt_hands", "", "", 57, 0, temporary);
    stats.addStat("Cash Player", "Grid Hidden", "", "", "Hidden", "cnt_hands", "", "", 0, 0, temporary);
    stats.addStat("Cash Player", "Grid Applicable", "", "", "Applicable", "cnt_hands", "", "", 50, 0,
                  temporary | StatManager::FLAG_SHOW_WHEN_APPLICABLE);
    // Subtracting the count from itself gives 0 on every row and in the summary, which is the case
    // where a show-when-applicable column stays hidden.
    stats.addStat("Cash Player", "Grid Empty", "", "", "Empty", "cnt_hands - cnt_hands", "", "", 50, 0,
                  temporary | StatManager::FLAG_SHOW_WHEN_APPLICABLE);
    Array<wxString> names;
    for (const char* n : {"Player", "Grid Wide55", "Grid Wide57", "Grid Hidden", "Grid Applicable", "Grid Empty"})
        names.add(n);
    stats.addReport("Cash Player", "Grid Widths", "", names, Array<wxString>(), false, Array<StatManager::st_orderby>(),
                    Array<StatManager::st_override>(), true, "", false, true, 0, 0);
    vnQueryReport* plain = makeReport("Cash Player/Grid Widths", "GridPlain");
    loadNow(plain);
    // A title that is not found gives -1 and fails the expectation, and getColumnInfo is then not
    // called with an invalid index.
    auto width = [](vnQueryReport* report, const char* title) {
        const int c = report->grid->findHeader(title);
        EXPECT_GE(c, 0) << title;
        return c < 0 ? -1 : report->grid->getColumnInfo(c).width;
    };
    // 55 times 1.2 is exactly 66. The next width, 57, gives 68.4 and so checks that the fraction
    // is dropped.
    EXPECT_EQ(width(plain, "Wide55"), 66);
    EXPECT_EQ(width(plain, "Wide57"), 68);
    EXPECT_EQ(width(plain, "Hidden"), 0) << "a width of 0 stays hidden";
    EXPECT_EQ(width(plain, "Applicable"), 60) << "hands in the summary: shown";
    EXPECT_EQ(width(plain, "Empty"), 0) << "nothing in the summary: hidden";
    EXPECT_GT(plain->grid->getRowCount(), 3);

    // The width is stored before the report of that name is made and loaded, so the load finds it.
    // It applies as it stands: 91 remains 91 and is not multiplied by 1.2. Wide55 has no stored
    // width and still gets 66.
    GuiOptions::setReportColumnWidth("GridStored", "Wide57", 91);
    vnQueryReport* stored = makeReport("Cash Player/Grid Widths", "GridStored");
    loadNow(stored);
    EXPECT_EQ(width(stored, "Wide57"), 91);
    EXPECT_EQ(width(stored, "Wide55"), 66);
    // A header dragged by the user is stored under the control's name and the title.
    stored->grid->sigColumnResized.emit(1, "Wide55", 77);
    // Emitting the signal stands in for the drag. The last argument of 0 differs from 77, so only
    // a width that was really stored passes.
    EXPECT_EQ(GuiOptions::getReportColumnWidth("GridStored", "Wide55", 0), 77);
}

// Two reports of the same definition go through the same steps, and only one is told to keep its
// row. The difference after the refresh is therefore due to keepRowActive and not to the sort or
// the reload.
TEST_F(PgGuiQueryReport, TheUsersSortAndTheKeptRowSurviveARefresh)
{
    addPlayersReport();
    vnQueryReport* kept = makeReport("Cash Player/Grid Players", "GridKept");
    vnQueryReport* plain = makeReport("Cash Player/Grid Players", "GridPlain");
    loadNow(kept);
    loadNow(plain);
    // Rows are known by the player's name.
    const int name = kept->grid->findHeader("Player");
    ASSERT_GE(name, 0);
    kept->keepRowActive(true, name, 0);
    // Row index 2 is picked below, so the grid needs at least three rows; a fourth gives the
    // reversed sort room to move it.
    ASSERT_GT(kept->grid->getRowCount(), 3);
    // The definition's sort: most hands first.
    const std::vector<wxString> hands = column(kept, "Hands");
    for (size_t i = 1; i < hands.size(); ++i)
        EXPECT_GE(wxAtoi(hands[i - 1]), wxAtoi(hands[i]));
    EXPECT_EQ(plain->grid->getActiveRow(), 0);

    // The user sorts by name, picks the third row and refreshes.
    for (vnQueryReport* report : {kept, plain})
    {
        report->grid->sort(report->grid->findHeader("Player"), true, false);
        report->grid->setActiveRow(2, true, false, false);
    }
    // The name is read before the sort is reversed, since index 2 belongs to another player
    // afterwards.
    const wxString chosen = kept->grid->getDataIndex(2, name);
    // Another player's row is placed above the chosen one by the user's new sort.
    for (vnQueryReport* report : {kept, plain})
        report->grid->sort(report->grid->findHeader("Player"), false, false);
    // Finds the chosen player's row under the new sort; -1 would mean that the name is gone.
    int at = -1;
    for (int r = 0; r < kept->grid->getRowCount(); ++r)
        if (kept->grid->getDataIndex(r, name) == chosen)
            at = r;
    // Reversing n rows moves index 2 to n - 3. With four rows that is 1, but with five it is 2
    // again, and a report that merely kept the index would then pass as well. This guards against
    // such a file of hands.
    ASSERT_NE(at, 2) << "the row moved";
    reloadNow(kept);
    reloadNow(plain);
    std::vector<wxString> names = column(kept, "Player");
    // The comparison is strict and ignores case, so it accepts a descending order in which equal
    // names may be neighbours.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(),
                               [](const wxString& a, const wxString& b) { return a.CmpNoCase(b) > 0; }))
        << "the user's sort is kept";
    EXPECT_EQ(kept->grid->getActiveRow(), at);
    EXPECT_EQ(kept->grid->getDataIndex(kept->grid->getActiveRow(), name), chosen);
    EXPECT_EQ(plain->grid->getActiveRow(), 0) << "without keeping, the first row";

    // The kept player disappears: the default row.
    Filter noChosen;
    // The name goes into an SQL literal, so each quote in it is doubled: O'Neil becomes O''Neil.
    // The condition excludes this one player and leaves the other rows alone.
    noChosen.appendFilter("@(player.player_name <> '" + wxReplace(chosen, "'", "''") + "')", Array<wxString>(),
                          "");
    kept->setLocalFilter(noChosen, "Not chosen");
    // Setting the filter starts a load by itself. The event loop first has to bring it past its
    // pending stages; only then do the ticks below carry it to the end.
    ASSERT_TRUE(GuiFixture::pumpUntil([&] { return !kept->isLoadPending() && !kept->isRetrievePending(); }));
    // Waits at most 500 turns of 10 ms, about five seconds, so a load that fails ends the test
    // with the assertion below rather than hanging it.
    for (int i = 0; i < 500 && !kept->isLoaded(); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        kept->refreshTick();
    }
    ASSERT_TRUE(kept->isLoaded()) << utf8(kept->getEmptyText());
    // The names from the previous reload are the baseline: exactly one row may be missing, which
    // shows that the filter took effect and removed nobody else.
    const size_t before = names.size();
    names = column(kept, "Player");
    ASSERT_EQ(names.size(), before - 1) << utf8(kept->getEmptyText());
    EXPECT_EQ(std::count(names.begin(), names.end(), chosen), 0);
    // Events still queued by the population run first, so the active row is checked in its final
    // state.
    GuiFixture::pumpEvents(50);
    EXPECT_EQ(kept->grid->getActiveRow(), 0);
}

// A filter's name is its key. Setting "Zoom" twice leaves one filter with the second condition,
// and removal goes by the same name.
TEST_F(PgGuiQueryReport, LocalFiltersAreReplacedAndRemovedByName)
{
    vnQueryReport* report = makeReport(kPlayerSummary);
    loadNow(report);
    Filter first;
    first.appendFilter("@(1=1)", Array<wxString>(), "");
    Filter second;
    second.appendFilter("@(2=2)", Array<wxString>(), "");
    report->setLocalFilter(first, "Zoom");
    report->setLocalFilter(second, "Zoom");
    ASSERT_EQ(report->getLocalFilterNames().getCount(), 1);
    // An empty filter goes in, so whatever the saved text contains was added from the report's
    // local filters.
    Filter combined;
    const wxString adjusted = report->adjustFilters(combined, false).save();
    EXPECT_TRUE(adjusted.Contains("2=2")) << utf8(adjusted);
    EXPECT_FALSE(adjusted.Contains("1=1")) << utf8(adjusted);

    // The load started by setLocalFilter must be over before the unknown name is tried. Otherwise
    // isLoadPending could still be true because of it, and the check below would say nothing about
    // removeLocalFilter.
    GuiFixture::pumpUntil([&] { return !report->isLoadPending() && !report->isRetrievePending(); });
    for (int i = 0; i < 500 && !report->isLoaded(); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        report->refreshTick();
    }
    report->removeLocalFilter("Other");
    EXPECT_FALSE(report->isLoadPending()) << "an unknown name reloads nothing";
    EXPECT_EQ(report->getLocalFilterNames().getCount(), 1);
    // A known name does start a new load, the counterpart to the unknown name above. The test
    // checks only that it is pending and does not wait for its rows.
    report->removeLocalFilter("Zoom");
    EXPECT_TRUE(report->getLocalFilterNames().isEmpty());
    EXPECT_TRUE(report->isLoadPending());
}

TEST_F(PgGuiQueryReport, TheMenuOffersTheStandardItemsAndTheEditorsThatAreInstalled)
{
    vnQueryReport* report = makeReport(kPlayerSummary);
    loadNow(report);
    // The caller owns the menu that buildMenu returns, so each rebuild below also frees the one
    // before it.
    std::unique_ptr<wxMenu> menu(report->buildMenu());
    EXPECT_EQ(items(menu.get()), (std::vector<std::string>{"Refresh", "Change Active Player", "Export Report"}));

    // Empty callbacks are enough here, because the menu depends on whether an editor is installed
    // and not on what it does. The hooks are shared by all reports; setHooks returns the former
    // set, which has to be put back.
    vnQueryReport::Hooks hooks;
    hooks.configure = [](wxWindow*, const wxString&, const wxString&) { return false; };
    hooks.editPlayerNote = [](int, const wxString&, wxWindow*) {};
    hooks.editTourneys = [](const Array<int>&) {};
    const vnQueryReport::Hooks previous = vnQueryReport::setHooks(hooks);
    menu.reset(report->buildMenu());
    EXPECT_EQ(items(menu.get()), (std::vector<std::string>{"Refresh", "Change Active Player", "Configure Report",
                                                           "Export Report", "Edit Player Note"}))
        << "the player summary carries the player's information; no tournament column";
    // The configure hook stays installed, so the item disappears because of this report's own
    // setting alone.
    report->allowConfigure(false);
    menu.reset(report->buildMenu());
    EXPECT_EQ(items(menu.get()),
              (std::vector<std::string>{"Refresh", "Change Active Player", "Export Report", "Edit Player Note"}));

    // A report with the tournament key column (no tournaments stored: no row highlighted).
    vnQueryReport* tourney = makeReport("Tournament Player/Results-By-Tournament-Advanced", "GridTourney");
    loadNow(tourney);
    // getColByStatName gives -1 for a statistic that the report lacks. Without this column the
    // tournament item below would have to come from elsewhere.
    ASSERT_GE(tourney->getColByStatName("_TourneyID"), 0);
    menu.reset(tourney->buildMenu());
    EXPECT_EQ(items(menu.get()).back(), "Edit Tournament");
    vnQueryReport::setHooks(previous);

    // The note opener gets the active row's site and player name.
    int site = 0;
    wxString player;
    // The callback holds references to the two locals above, so the former hooks must be back
    // before this test returns.
    hooks.editPlayerNote = [&](int s, const wxString& p, wxWindow*) {
        site = s;
        player = p;
    };
    vnQueryReport::setHooks(hooks);
    wxCommandEvent event;
    report->menuEditPlayerNote(event);
    EXPECT_EQ(site, 100);
    EXPECT_EQ(player, hero);
    vnQueryReport::setHooks(previous);
}

TEST_F(PgGuiQueryReport, IgnoredRightClicksReachTheParent)
{
    // No load is needed: the event is sent straight to the grid, and its way up to the frame does
    // not depend on rows.
    vnQueryReport* report = makeReport(kPlayerSummary);
    int reached = 0;
    frame->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, [&](wxListEvent&) { ++reached; });
    report->ignoreRightClicks(true);
    wxListEvent click(wxEVT_LIST_ITEM_RIGHT_CLICK, report->grid->GetId());
    click.SetEventObject(report->grid);
    report->grid->GetEventHandler()->ProcessEvent(click);
    // Exactly one arrival is expected, so a click that was both passed on by the report and
    // propagated by wxWidgets would fail too.
    EXPECT_EQ(reached, 1);
}

// ---- Export ----

namespace
{
// A grid report filled by hand with the cells an export meets.
class GuiQueryReportExport : public GuiFixture
{
protected:
    // The base class may skip the test, for which the frame stays null; TearDown checks for that.
    // The report is a child of the frame and is destroyed with it, so it is not deleted
    // separately.
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        frame = new wxFrame(nullptr, wxID_ANY, "export", wxPoint(20, 20), wxSize(700, 400));
        report = new vnQueryReport(frame, wxID_ANY, "ExportTest");
        vnReportCtrl& grid = *report->grid;
        for (const char* title : {"Site", "Say \"hi\"", "", "Cards", "Text"})
            grid.addColumn(title, "", 60, vnReportCtrl::SORT_TEXT, vnReportCtrl::ALIGN_LEFT,
                           vnReportCtrl::ALIGN_CENTER, false);
        grid.addRow(1);
        // The fourth argument is the text that stands for the icon: the export writes PokerStars
        // and not the image tag.
        grid.setDataIndex(0, 0, "{IMG:Icons/site_100.png}", "PokerStars");
        grid.setDataIndex(0, 1, "{CLR:FF0000}-12.50");
        grid.setDataIndex(0, 2, "hidden key");
        // Card images without such a text are exported by their file names, and the tab between
        // them is dropped, which gives KhQh.
        grid.setDataIndex(0, 3, "{IMG:THEME_DECK:Kh.png}\t{IMG:THEME_DECK:Qh.png}");
        // Only the leading {B} is taken off in the expected file; the {I} after it remains as
        // text.
        grid.setDataIndex(0, 4, "{B}{I}text");
        grid.addRow(2);
        // The literal is split because a hex escape takes in every hex digit that follows, and the
        // c of "code" would become part of \xAF.
        grid.setDataIndex(1, 0, wxString::FromUTF8("\xC3\x9Cn\xC3\xAF" "code"));
        grid.setDataIndex(1, 1, "a \"quoted\" cell");
        grid.setDataIndex(1, 4, "");
        frame->Show();
    }
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        // Destroy defers the deletion of a frame, so the events are run here to let it happen
        // before the next test.
        pumpEvents(20);
    }
    wxFrame* frame = nullptr;
    vnQueryReport* report = nullptr;
    TestSupport::TempDir folder;
};

// Every field is quoted, and a quote inside one is doubled. Each line has four fields for the
// grid's five columns, because the untitled one is left out. The last two fields of the second row
// show that an unset cell and an empty one are both written as "".
const std::string kExpected = "\"Site\",\"Say \"\"hi\"\"\",\"Cards\",\"Text\"\n"
                              "\"PokerStars\",\"-12.50\",\"KhQh\",\"{I}text\"\n"
                              "\"\xC3\x9Cn\xC3\xAF" "code\",\"a \"\"quoted\"\" cell\",\"\",\"\"\n";
} // namespace

TEST_F(GuiQueryReportExport, TheFileHoldsQuotedUtf8FieldsWithoutTheUntitledColumn)
{
    const wxString path = folder.file("report.csv");
    wxString error;
    ASSERT_TRUE(report->exportToFile(path, error)) << utf8(error);
    EXPECT_EQ(TestSupport::readFile(path), kExpected);
}

TEST_F(GuiQueryReportExport, TheMenuAddsCsvToABareNameAndReportsAFileItCannotWrite)
{
    wxString answer = folder.file("bare");
    // The factory answers in place of a real dialog, which would block the test. It reads the path
    // by reference, so assigning to it later redirects the second export.
    FileDialogFactory previous = vnxSetFileDialogFactory([&](const FileDialogRequest& request, wxArrayString& paths) {
        EXPECT_EQ(request.defaultFile, "ReportExport.csv");
        paths.Add(answer);
        return wxID_OK;
    });
    std::vector<std::string> boxes;
    // Message boxes are collected instead of shown, so the test can check both that success shows
    // none and what a failure says.
    CoreHooks::MessageDialogFn previousBoxes = CoreHooks::setMessageDialog([&](const CoreHooks::MessageDialogRequest& r) {
        boxes.push_back(utf8(r.caption) + ": " + utf8(r.message));
        return wxOK;
    });
    wxCommandEvent event;
    report->menuExport(event);
    EXPECT_EQ(TestSupport::readFile(folder.file("bare.csv")), kExpected);
    EXPECT_TRUE(boxes.empty());

    // A folder that does not exist cannot hold the file.
    answer = folder.file("missing/report.csv");
    report->menuExport(event);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Unable to Export: Unable to open file for writing:\n\n" + utf8(answer));
    vnxSetFileDialogFactory(previous);
    CoreHooks::setMessageDialog(previousBoxes);
}

TEST_F(GuiQueryReportExport, AWriteThatRunsOutOfRoomLeavesNoPartialFile)
{
    // The process may write no file larger than 40 bytes: the first line fits, the
    // second does not.
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the export can report.
    void (*previousSignal)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Only the soft limit is lowered, since a process may raise that again up to its hard limit.
    // The header line takes 35 bytes and fits into 40; the first data row goes past it.
    small.rlim_cur = 40;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const wxString path = folder.file("short.csv");
    wxString error;
    const bool written = report->exportToFile(path, error);
    // The limit and the signal are restored before any expectation runs, because they apply to the
    // whole process, including a test log written to a file.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousSignal);
    EXPECT_FALSE(written);
    EXPECT_TRUE(error.StartsWith("Unable to write the file:\n\n" + path)) << utf8(error);
    EXPECT_FALSE(wxFileExists(path)) << "no truncated file is left";

    // A full disk: the writes fail after the file was opened; the device stays.
    error.clear();
    // Opening /dev/full succeeds and each write to it fails for lack of space. The clean-up that
    // deletes a partial file must not be applied to a device.
    EXPECT_FALSE(report->exportToFile("/dev/full", error));
    EXPECT_TRUE(error.StartsWith("Unable to write the file:\n\n/dev/full\n\n")) << utf8(error);
    // wxFileName::Exists accepts a path of any kind, so the device is found even where
    // wxFileExists counts regular files only.
    EXPECT_TRUE(wxFileExists("/dev/full") || wxFileName::Exists("/dev/full"));
}

// The summary row of the player summary over every player of the file: its percentages
// divide the summed counts, as the statistic's own expression does for one row.
TEST_F(PgGuiQueryReport, TheSummaryRowOfEveryPlayerDividesTheSummedCounts)
{
    // The player summary's statistics, for every player rather than the active one.
    Array<wxString> names;
    for (const char* n : {"Player", "Hands", "VPIP", "PFR"})
        names.add(n);
    StatManager::inst()->addReport("Cash Player", "Grid Players", "", names, Array<wxString>(), false,
                                   Array<StatManager::st_orderby>(), Array<StatManager::st_override>(), true, "",
                                   false, true, 0, 0);
    vnQueryReport* report = makeReport("Cash Player/Grid Players", "SummaryOfAll");
    loadNow(report);
    const int players = std::atoi(scalar("SELECT count(DISTINCT id_player) FROM cash_hand_player_statistics").c_str());
    // With a single player the summary would equal that player's row, and the test could not tell
    // summed counts from copied or added percentages.
    ASSERT_GE(players, 2);
    ASSERT_EQ(report->grid->getRowCount(), players) << utf8(report->getEmptyText());
    SmartPointer<Query> query = report->getQuery();
    ASSERT_TRUE(query);
    ASSERT_TRUE(query->hasSummary());

    const std::string all = " FROM cash_hand_player_statistics s";
    // The expected figures come straight from the table by SQL, independent of the report's own
    // query and expressions.
    const double hands = std::atof(scalar("SELECT count(*)" + all).c_str());
    const double chances =
        std::atof(scalar("SELECT count(*)" + all + " WHERE NOT (s.flg_blind_b AND s.id_action_p = 0)").c_str());
    const double vpip = std::atof(scalar("SELECT count(*)" + all + " WHERE s.flg_vpip").c_str());
    const double pfr = std::atof(scalar("SELECT count(*)" + all + " WHERE s.cnt_p_raise > 0").c_str());
    ASSERT_GT(chances, 0);
    // The report's column index is also the query's, so the one found by statistic name can be
    // used to ask the query for its summary.
    auto summary = [&](const char* stat) {
        const int c = report->getColByStatName(stat);
        EXPECT_GE(c, 0) << stat;
        return c < 0 ? wxString() : query->getFormattedSummary(c, -1);
    };
    EXPECT_EQ(utf8(summary("Hands")), utf8(wxString::Format("%.0f", hands)));
    // For example, a player with 1 of 1 and another with 10 of 99 give 11 of 100, so 11.0. Adding
    // the rows' percentages would give 110.1 and averaging them about 55.
    EXPECT_EQ(utf8(summary("VPIP")), utf8(wxString::Format("%.1f", 100.0 * vpip / chances)));
    // The same rule for every percentage over the hands the player could act in.
    const wxString pfrText = summary("PFR");
    // The text has one decimal, so rounding alone may move it by 0.05; the extra 0.001 allows for
    // floating-point error.
    EXPECT_NEAR(wxGetAsDouble(pfrText, -1), 100.0 * pfr / chances, 0.051) << utf8(pfrText);
    // The rows' own percentages do not add up to the summary (they would exceed 100).
    double rowsTotal = 0;
    const int vpipColumn = report->grid->findHeader("VPIP");
    for (int r = 0; r < report->grid->getRowCount(); ++r)
        rowsTotal += wxGetAsDouble(report->grid->getDataIndex(r, vpipColumn), 0);
    EXPECT_GT(rowsTotal, 100.0);
}

// The summaries' hidden key columns are in the grid, without width or title, hold what
// the report actions read, and are left out of the export.
TEST_F(PgGuiQueryReport, TheSummariesKeyColumnsAreHiddenAndLeftOutOfTheExport)
{
    vnQueryReport* report = makeReport(kPlayerSummary, "KeyColumns");
    loadNow(report);
    ASSERT_EQ(report->grid->getRowCount(), 1) << utf8(report->getEmptyText());
    vnReportCtrl& grid = *report->grid;
    const int key = report->getColByStatName("_PlayerInfoResults");
    ASSERT_GE(key, 0);
    EXPECT_EQ(utf8(grid.getColumnName(key)), "");
    EXPECT_EQ(grid.getColumnInfo(key).width, 0);
    // The key cell packs three values separated by "|": the second is the site's id and the third
    // the player's name. The count is asserted first so that the indices below are valid.
    const wxStringArray fields = wxTokenize(grid.getDataIndex(0, key), "|", false);
    ASSERT_EQ(fields.getCount(), 3) << utf8(grid.getDataIndex(0, key));
    EXPECT_EQ(utf8(fields[1]), std::to_string(PokerStarsHandHistory::SITE_ID));
    EXPECT_EQ(utf8(fields[2]), utf8(hero));
    // Every key column (a statistic named with a leading "_") is hidden, every other shown.
    SmartPointer<Query> query = report->getQuery();
    ASSERT_TRUE(query);
    int titled = 0;
    for (int c = 0; c < grid.getColumnCount(); ++c)
    {
        // Grid columns and the query's display columns run in parallel, so one index serves both.
        const wxString stat = query->getDisplayColStatName(c);
        SCOPED_TRACE(utf8(stat));
        if (stat.StartsWith("_"))
        {
            EXPECT_EQ(utf8(grid.getColumnName(c)), "");
            EXPECT_EQ(grid.getColumnInfo(c).width, 0);
        }
        else
        {
            ++titled;
            EXPECT_EQ(utf8(grid.getColumnName(c)), utf8(stat));
            EXPECT_GT(grid.getColumnInfo(c).width, 0);
        }
    }
    EXPECT_GE(titled, 10);
    // At least one column must be hidden; otherwise the branch for key columns would not have run
    // and the loop would prove little.
    EXPECT_LT(titled, grid.getColumnCount());

    TestSupport::TempDir folder;
    const wxString path = folder.file("summary.csv");
    wxString error;
    ASSERT_TRUE(report->exportToFile(path, error)) << utf8(error);
    const std::string text = TestSupport::readFile(path);
    const std::string header = text.substr(0, text.find('\n'));
    // A line of n fields has n - 1 commas, so 12 titled columns would give 11. This holds as long
    // as no title contains a comma.
    EXPECT_EQ(std::count(header.begin(), header.end(), ','), titled - 1) << header;
    EXPECT_EQ(header.find("_PlayerInfo"), std::string::npos) << header;
    EXPECT_EQ(text.find(utf8(grid.getDataIndex(0, key))), std::string::npos) << "the key's value is not written";

    vnQueryReport* sites = makeReport("Cash Player/Results-Site-Summary", "KeySites");
    loadNow(sites);
    for (const char* column : {"Site", "Site Icon"})
        EXPECT_GE(sites->getColByStatName(column), 0) << column;
}

// "Edit Tournament" on a report that shows the site's tournament number: the rows'
// numbers are looked up with their rows' sites (from the site icon or the site's name),
// and the opener gets the ids of those tournaments.
TEST_F(PgGuiQueryReport, EditTournamentLooksUpTheRowsTournamentNumbersAtTheirSites)
{
    // Number 7001 exists at two sites, as 501 and 502, so the number alone does not identify a
    // tournament. Number 7003 exists only at site 100, which makes a search for it at site 200
    // come back empty.
    exec("INSERT INTO tourney_summary (id_tourney, id_gametype, id_site, id_table_type, id_tourney_type, tourney_no, "
         "amt_buyin, currency) VALUES (501, 1, 100, 1, 1, '7001', 1, 'USD'), (502, 1, 200, 1, 1, '7001', 1, 'USD'), "
         "(503, 1, 100, 1, 1, '7002', 1, 'USD'), (504, 1, 100, 1, 1, '7003', 1, 'USD')");
    Array<wxString> names;
    for (const char* n : {"Tournament #", "Site", "Hands"})
        names.add(n);
    StatManager::inst()->addReport("Tournament Player", "Grid Tourney Numbers", "", names, Array<wxString>(), false,
                                   Array<StatManager::st_orderby>(), Array<StatManager::st_override>(), true, "",
                                   false, true, 0, 0);
    vnQueryReport* report = makeReport("Tournament Player/Grid Tourney Numbers", "GridTourneyNumbers");
    loadNow(report);
    const int number = report->getColByStatName("Tournament #");
    const int site = report->getColByStatName("Site");
    ASSERT_GE(number, 0);
    ASSERT_GE(site, 0);
    // Without the key column the ids cannot be read from the rows, so the look-up has to go by
    // number and site.
    ASSERT_EQ(report->getColByStatName("_TourneyID"), -1);
    vnReportCtrl& grid = *report->grid;
    // The site cells name their site in three forms: an icon tag with a suffix, the plain name,
    // and a bare icon name. The loop writes to rows 0 to 2 and so counts on the loaded grid being
    // empty.
    const char* const rows[][2] = {{"7001", "{IMG:Icons/site_100.png:55}"}, {"7002", "PokerStars"}, {"7003", "site_200."}};
    for (int r = 0; r < 3; ++r)
    {
        grid.addRow(r);
        grid.setDataIndex(r, number, rows[r][0]);
        grid.setDataIndex(r, site, rows[r][1]);
    }
    Array<int> chosen;
    for (int r = 0; r < 3; ++r)
        chosen.add(r);
    // The -1 is what getColByStatName gave for the missing key column.
    Array<int> ids = report->selectedTourneyIds(-1, number, chosen);
    std::vector<int> found(ids.begin(), ids.end());
    // Sorted because the test does not depend on the order in which the look-up returns its ids.
    std::sort(found.begin(), found.end());
    // 7001 at site 100 (its icon), 7002 at PokerStars; 7003 is not stored at site 200.
    EXPECT_EQ(found, (std::vector<int>{501, 503}));

    // The menu hands the opener what the look-up found.
    vnQueryReport::Hooks hooks;
    Array<int> opened;
    hooks.editTourneys = [&](const Array<int>& given) { opened = given; };
    const vnQueryReport::Hooks previous = vnQueryReport::setHooks(hooks);
    // Row 1 holds 7002 at PokerStars, so the opener must receive 503 and nothing from the other
    // two rows.
    grid.setActiveRow(1, false, false, false);
    std::unique_ptr<wxMenu> menu(report->buildMenu());
    EXPECT_EQ(items(menu.get()).back(), "Edit Tournament");
    wxCommandEvent event;
    report->menuEditTourney(event);
    // The hooks are restored before the assertion, since a failed ASSERT leaves the test at once
    // and the callback refers to a local variable.
    vnQueryReport::setHooks(previous);
    ASSERT_EQ(opened.getCount(), 1);
    EXPECT_EQ(opened[0], 503);
}

TEST_F(PgGuiQueryReport, EveryCellsTooltipNamesItsOwnRowsValue)
{
    // An expression format (whose text the query keeps between rows), a percentage with a
    // number format, a plain count, over rows whose values all differ.
    vnQueryReport* report = makeReport(
        "<query id='tips'><sql><raw><![CDATA[SELECT g AS a, g * 2000 AS b FROM generate_series(1, 4) g WHERE 1=1]]>"
        "</raw><select name='a' type='int'/><select name='b' type='int'/></sql><display>"
        "<column title='E' detail='Expr' value='a' format=\"format_number(a, 1, false, false)\"/>"
        "<column title='P' detail='Pct' value='a / b * 100' format='/%.2f'/>"
        "<column title='V' detail='Count' value='b' format='/%.0f'/>"
        "</display></query>",
        "GridTips");
    loadNow(report);
    ASSERT_EQ(report->grid->getRowCount(), 4);
    for (int r = 0; r < 4; ++r)
    {
        // The rows keep the order of generate_series, so row r was made from r + 1.
        const int g = r + 1;
        SCOPED_TRACE(g);
        const std::string b = std::to_string(g * 2000);
        // The values run from 2000 to 8000, always four digits, so one comma before the last three
        // is the whole grouping: 6000 becomes 6,000.
        const std::string grouped = b.substr(0, b.size() - 3) + "," + b.substr(b.size() - 3);
        EXPECT_EQ(utf8(report->grid->getDataIndex(r, 0)), std::to_string(g) + ".0");
        EXPECT_EQ(utf8(report->grid->getTooltipIndex(r, 0)), "Expr\nValue: " + std::to_string(g) + ".0");
        // The percentage is the same on every row, as g / (g * 2000) * 100 is always 0.05. Only
        // the counts in the tooltip tell the rows apart: the third must say (3/6,000), and a
        // tooltip left over from another row would differ there.
        EXPECT_EQ(utf8(report->grid->getDataIndex(r, 1)), "0.05");
        EXPECT_EQ(utf8(report->grid->getTooltipIndex(r, 1)),
                  "Pct\nValue: 0.05 (" + std::to_string(g) + "/" + grouped + ")");
        // The plain count is shown ungrouped in both the cell and its tooltip, unlike the divisor
        // in the percentage's tooltip.
        EXPECT_EQ(utf8(report->grid->getDataIndex(r, 2)), b);
        EXPECT_EQ(utf8(report->grid->getTooltipIndex(r, 2)), "Count\nValue: " + b);
    }
}
