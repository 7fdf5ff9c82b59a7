// The report editor's list and settings items: what the list shows and chooses, the
// import/export menu, the edits of the displayed statistics, export, import and
// conversion of report files, the address of the downloadable reports, and the import
// of a report whose expression filter the database does not accept.
#include <wx/menu.h>
#include <wx/settings.h>

#include "Gui/Controls/vnHyperlinkCtrl.h"

#include "Gui/Controls/vnImageButton.h"
#include "Gui/Controls/vnStatList.h"
#include "ReportEditorFixture.h"

using namespace ReportsTest;
using ImportStarsRun::utf8;

namespace
{
// Adds two static helpers to the shared fixture. One turns a menu into plain labels that can be
// compared with a list. The other calls a settings handler directly, so a test needs no popup menu
// on screen to reach a menu command.
class PgGuiReportEditorItems : public ReportEditorFixture
{
protected:
    // Takes ownership of the menu and deletes it, so pass a freshly created one and do not touch
    // it afterwards. A separator becomes "-" and keeps its place, which lets callers address
    // entries by position.
    static std::vector<std::string> menuLabels(wxMenu* menu)
    {
        std::vector<std::string> out;
        for (wxMenuItem* item : menu->GetMenuItems())
            out.push_back(item->IsSeparator() ? std::string("-") : utf8(item->GetItemLabelText()));
        // The items belong to the menu and go with it, so their labels must have been copied into
        // strings by now.
        delete menu;
        return out;
    }
    // Calls the member function at once, outside the event queue, so its effects can be checked on
    // the next line. The event carries no menu id, so this suits only handlers that do not read
    // one.
    static void run(cbiReportSettings* settings, void (cbiReportSettings::*handler)(wxCommandEvent&))
    {
        wxCommandEvent event(wxEVT_MENU);
        (settings->*handler)(event);
    }
};

// An entry is the report's name followed by its kind in parentheses, and the section is the page's
// "Cash" plus that kind. A name may hold parentheses itself: "b (odd) name (Player)" has to split
// into "b (odd) name" and "Player", where a split at the first parenthesis would leave just "b".
TEST_F(PgGuiReportEditorItems, TheListShowsTheUsersOwnReportsSortedAndChoosesByTheLastParenthesis)
{
    store("Cash Player", "b (odd) name", list({"Player", "Hands"}));
    store("Cash Hand", "a hands", list({"Hand #"}));
    store("Cash Player", "Zed", list({"Player"}));
    store("Tournament Player", "Elsewhere", list({"Player"}));
    auto* page = makeEditor("Cash");
    ASSERT_NE(page, nullptr);
    cbiReportNew* reports = page->getReportList();
    // Upper case sorts before lower case: "Z" is 90, "a" is 97 and "b" is 98. The tournament
    // report stored above is absent because this is the cash page.
    EXPECT_EQ(entries(reports), (std::vector<std::string>{"Zed (Player)", "a hands (Hand)", "b (odd) name (Player)"}))
        << "by character code, protected and temporary reports left out";
    EXPECT_EQ(reports->getCombo()->GetSelection(), -1);

    reports->reloadList("Cash Player", "Not There", true);
    EXPECT_EQ(page->getEditedSection(), "") << "nothing matched, nothing chosen";

    reports->getCombo()->SetSelection(2);
    // Setting the combo box's selection from code sends no event, so the handler is called by hand
    // with an event of the kind a user's choice would cause.
    wxCommandEvent event(wxEVT_COMBOBOX, cbiReportNew::ID_REPORTS);
    reports->cmbReports(event);
    EXPECT_EQ(page->getEditedSection(), "Cash Player");
    EXPECT_EQ(page->getEditedName(), "b (odd) name");
    EXPECT_EQ(page->getSettings()->getNameBox()->GetValue(), "b (odd) name");
    reports->getCombo()->SetSelection(1);
    // The handler reads the choice from the combo box, so the same event object serves again.
    // Entry 1, "a hands (Hand)", leads to the other section, "Cash Hand".
    reports->cmbReports(event);
    EXPECT_EQ(page->getEditedSection(), "Cash Hand");
    EXPECT_EQ(page->getEditedName(), "a hands");
}

TEST_F(PgGuiReportEditorItems, WithNoReportOpenOnlyImportDownloadAndTheVideoStayAtHand)
{
    store("Cash Player", "Open Me", list({"Player", "Hands"}));
    auto* page = makeEditor("Cash");
    ASSERT_NE(page, nullptr);
    cbiReportSettings* settings = page->getSettings();
    EXPECT_EQ(menuLabels(settings->createDiskMenu()), (std::vector<std::string>{"Import", "Download New Reports"}));
    for (wxWindow* child : settings->GetChildren())
    {
        const int id = child->GetId();
        // Comparing two booleans checks both directions: the disk and video buttons must be
        // enabled, and each other direct child must be disabled.
        EXPECT_EQ(child->IsEnabled(), id == cbiReportSettings::ID_DISK || id == cbiReportSettings::ID_VIDEO)
            << id << " " << utf8(child->GetName());
    }
    page->loadReport("Cash Player", "Open Me", false);
    EXPECT_EQ(menuLabels(settings->createDiskMenu()),
              (std::vector<std::string>{"Import", "Export", "-", "Convert to Tournament", "Duplicate Report",
                                        "Download New Reports"}));
    auto* tourney = makeEditor("Tournament");
    // Enabling the settings is enough to get the full menu here; no tournament report is loaded.
    // It must come before the next line, because the short menu has just two entries and no index
    // 3.
    tourney->getSettings()->enable(true);
    // The separator counts: Import is 0, Export 1, "-" 2 and the conversion 3. Its label names the
    // opposite kind of the page it is on.
    EXPECT_EQ(menuLabels(tourney->getSettings()->createDiskMenu())[3], "Convert to Cash");

    // The "Filters" link is blue while simple filters are set.
    vnHyperlinkCtrl* link = settings->getFiltersLink();
    settings->filterSimple = "BEG\t";
    // The filter text is written straight into the field, so the page has to be told before the
    // link's colour is checked.
    page->reportChanged();
    EXPECT_EQ(link->GetNormalColour(), wxColour(0, 0, 255));
    settings->filterSimple.clear();
    page->reportChanged();
    EXPECT_EQ(link->GetNormalColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));

    // The downloadable reports open in the desktop's browser at the maker's page.
    wxString opened;
    // The hook records the address in place of opening a browser. It refers to the local variable
    // above, so it must not stay installed after this test; the previous hook is kept to be put
    // back.
    CoreHooks::OpenUrlFn previous = CoreHooks::setOpenUrl([&](const wxString& url) {
        opened = url;
        return true;
    });
    run(settings, &cbiReportSettings::menuDownload);
    CoreHooks::setOpenUrl(previous);
    EXPECT_EQ(opened, "https://www.velvane.com/custom/reports");
}

// The edits build on each other, so the order of the steps matters: each expectation starts from
// the rows and the active row that the step before left behind. The list of statistics, the active
// row and the changed flag are checked together because an edit has to keep them in step.
TEST_F(PgGuiReportEditorItems, TheDisplayedStatisticsAreAddedRemovedAndMovedInPlace)
{
    store("Cash Player", "Edit Me", list({"Player", "Hands", "VPIP"}));
    auto* page = makeEditor("Cash");
    ASSERT_NE(page, nullptr);
    cbiReportSettings* settings = page->getSettings();
    page->loadReport("Cash Player", "Edit Me", false);
    vnReportCtrl* rows = settings->getUsingList();
    // Row 1 is "Hands", and its tooltip is the description that the statistics manager holds for
    // it in this section.
    EXPECT_EQ(utf8(rows->getTooltipIndex(1, 0)), utf8(StatManager::inst()->getStatDesc("Cash Player", "Hands")));

    // The first row does not move up, the last not down; nothing changes then.
    rows->setActiveRow(0, true, false, true);
    settings->btnMoveUp(cbiReportSettings::ID_UP);
    EXPECT_FALSE(settings->changedFlag);
    rows->setActiveRow(2, true, false, true);
    settings->btnMoveDn(cbiReportSettings::ID_DOWN);
    EXPECT_FALSE(settings->changedFlag);
    // Row 2 is still active after the refused move down, so this swaps "VPIP" with "Hands" above
    // it and the active row goes from 2 to 1.
    settings->btnMoveUp(cbiReportSettings::ID_UP);
    EXPECT_EQ(strings(settings->getStats()), (std::vector<std::string>{"Player", "VPIP", "Hands"}));
    EXPECT_EQ(rows->getActiveRow(), 1) << "the moved row stays active";
    EXPECT_TRUE(settings->changedFlag);
    const StatManager::st_report* temp =
        StatManager::inst()->getReport("Cash Player", page->getCustomReport()->getTempName());
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(strings(temp->m_stats), (std::vector<std::string>{"Player", "VPIP", "Hands"}))
        << "the preview follows every edit";

    // A statistic already shown is added again, as the active last row.
    settings->availStatSelected(settings->getStatList(), "Cash Player", "VPIP");
    EXPECT_EQ(strings(settings->getStats()), (std::vector<std::string>{"Player", "VPIP", "Hands", "VPIP"}));
    EXPECT_EQ(rows->getActiveRow(), 3);
    // A double-click on the last row removes it and keeps the new last row active.
    settings->removeStatAt(3);
    EXPECT_EQ(strings(settings->getStats()), (std::vector<std::string>{"Player", "VPIP", "Hands"}));
    EXPECT_EQ(rows->getActiveRow(), 2);
    // After a removal the active row is the removed index or the new last row, whichever is
    // smaller. Removing 3 of four rows gave 2, removing 0 of three gives 0, and removing the only
    // row gives -1, meaning none.
    settings->removeStatAt(0);
    EXPECT_EQ(rows->getActiveRow(), 0);
    settings->removeStatAt(0);
    settings->removeStatAt(0);
    EXPECT_TRUE(settings->getStats().isEmpty());
    EXPECT_EQ(rows->getActiveRow(), -1);

    // Typing in the name box marks the report as changed; the program's own changes do not.
    settings->changedFlag = false;
    // In wxWidgets, ChangeValue() sets the text without a text event, while SetValue() sends one
    // as typing does. That difference is what separates the two cases.
    settings->getNameBox()->ChangeValue("Quiet");
    EXPECT_FALSE(settings->changedFlag);
    settings->getNameBox()->SetValue("Typed");
    GuiFixture::pumpEvents(20);
    EXPECT_TRUE(settings->changedFlag);
}

// Follows one report through export, import beside the original, an import whose opening is
// cancelled, and import after removal. The name an import gets depends on which names are taken at
// that moment, so the steps cannot be reordered.
TEST_F(PgGuiReportEditorItems, ExportStoresTheEditsFirstAndTheFileImportsBackEqual)
{
    store("Cash Player", "Round Trip", list({"Player", "Hands"}), list({"cash_hand_summary.amt_pot > 0"}));
    auto* page = makeEditor("Cash");
    ASSERT_NE(page, nullptr);
    cbiReportSettings* settings = page->getSettings();
    page->loadReport("Cash Player", "Round Trip", false);
    settings->availStatSelected(settings->getStatList(), "Cash Player", "VPIP");

    const wxString file = scratch.path() + "/round.vn4rpt";
    // The path the file dialog is to answer with. It is set again before each export or import.
    files = {file};
    run(settings, &cbiReportSettings::menuExport);
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].defaultFile, "Round Trip");
    EXPECT_TRUE(wxFileName::FileExists(file));
    StatManager* stats = StatManager::inst();
    // Reads the stored report, not the preview. "VPIP" was added only in the editor, so finding it
    // here shows that the export saved the pending edit.
    EXPECT_EQ(strings(stats->getReportStats("Cash Player", "Round Trip", true, false)),
              (std::vector<std::string>{"Player", "Hands", "VPIP"}))
        << "the edited definition was stored first";
    EXPECT_FALSE(settings->changedFlag);

    // Imported again beside the original, under a name of its own, and opened.
    files = {file};
    // Cleared so that the next check sees only the messages of this import.
    asked.clear();
    run(settings, &cbiReportSettings::menuImport);
    EXPECT_TRUE(asked.empty()) << captions();
    // The test does not fix how the new name is formed. It takes the name from the page, which has
    // opened the imported report, and requires only that it differs from the original.
    const wxString copy = page->getEditedName();
    EXPECT_NE(copy, "Round Trip");
    ASSERT_TRUE(stats->containsReport("Cash Player", copy)) << utf8(copy);
    EXPECT_EQ(strings(stats->getReportStats("Cash Player", copy, true, false)),
              (std::vector<std::string>{"Player", "Hands", "VPIP"}));
    EXPECT_EQ(strings(stats->getReportFilters("Cash Player", copy)),
              std::vector<std::string>{"cash_hand_summary.amt_pot > 0"});
    EXPECT_EQ(selected(page->getReportList()), utf8(copy) + " (Player)");
    EXPECT_EQ(fileRequests.back().wildcard,
              "VN4 Report Files (*.vn4rpt)|*.vn4rpt|VN3 Report Files (*.vn3rpt)|*.vn3rpt|All Files (*.*)|*.*");

    // An import that the page does not open (the save prompt cancelled) stays stored,
    // and the definition on screen is not saved over it.
    settings->availStatSelected(settings->getStatList(), "Cash Player", "PFR");
    const wxString open = page->getEditedName();
    // Read from the store after "PFR" was added in the editor, so it does not contain that pending
    // edit. Finding the same list after the cancelled prompt proves that the edit was not written.
    const std::vector<std::string> openStats = strings(stats->getReportStats("Cash Player", open, true, false));
    const int reportsBefore = stats->getReports("Cash Player").getCount();
    files = {file};
    asked.clear();
    // Cancel stops the opening, not the import: the new report is already stored when the question
    // comes, hence one report more and the same report still open.
    answers = {wxCANCEL};
    run(settings, &cbiReportSettings::menuImport);
    EXPECT_EQ(captions(), "Save Changes?;");
    EXPECT_EQ(page->getEditedName(), open);
    EXPECT_EQ(stats->getReports("Cash Player").getCount(), reportsBefore + 1) << "the import is stored";
    EXPECT_EQ(strings(stats->getReportStats("Cash Player", open, true, false)), openStats);
    EXPECT_TRUE(settings->changedFlag);
    EXPECT_EQ(selected(page->getReportList()), utf8(open) + " (Player)");
    // Drops the pending edit by hand. With the flag still set, the next import would meet the save
    // prompt again.
    settings->changedFlag = false;

    // Removed, it comes back under its own name.
    stats->remReport("Cash Player", "Round Trip");
    // With both the original and the first copy gone, the name held in the file is free again and
    // needs no change.
    stats->remReport("Cash Player", copy);
    files = {file};
    run(settings, &cbiReportSettings::menuImport);
    EXPECT_TRUE(stats->containsReport("Cash Player", "Round Trip"));
    EXPECT_EQ(page->getEditedName(), "Round Trip");
}

// Each refusal has to leave three things untouched: the stored reports, the page with nothing
// open, and the database. The sequence is there to make the last one visible.
TEST_F(PgGuiReportEditorItems, ABadFileOrARefusedFilterImportsNothing)
{
    auto* page = makeEditor("Cash");
    ASSERT_NE(page, nullptr);
    cbiReportSettings* settings = page->getSettings();
    StatManager* stats = StatManager::inst();
    const std::vector<std::string> before = strings(stats->getReports("Cash Player"));

    // A file that is no report.
    const wxString junk = scratch.path() + "/junk.vn4rpt";
    {
        // The inner block closes the file before the import reads it.
        wxFile out(junk, wxFile::write);
        out.Write("this is not a report");
    }
    files = {junk};
    run(settings, &cbiReportSettings::menuImport);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, "Unable to Import");
    // rfind() with position 0 matches only at the start, so this tests the prefix. The reason's
    // wording is left open; the next line just requires that there is one.
    EXPECT_EQ(asked[0].message.rfind("Unable to import report.\n\nReason: ", 0), 0u) << asked[0].message;
    EXPECT_GT(asked[0].message.size(), std::string("Unable to import report.\n\nReason: ").size());

    // Filters that run statements of their own or name nothing the database knows: the
    // sequence is not advanced by the check, and nothing is stored.
    const std::string sequence = "vn_import_probe";
    exec("CREATE SEQUENCE " + sequence);
    // Both columns are needed. In PostgreSQL a new sequence reads 1 and false, and the first
    // nextval() returns 1 and leaves last_value at 1, changing only is_called. The number alone
    // would not show a single call.
    const std::string value = scalar("SELECT last_value || ':' || is_called FROM " + sequence);
    ASSERT_EQ(value, "1:false");
    // The cases are a function call with a side effect, a field that does not exist, and a bare
    // field with no comparison.
    for (const std::string& filter :
         {"nextval('" + sequence + "') > 0", std::string("cash_hand_summary.no_such_field > 0"),
          std::string("cash_hand_summary.cnt_players")})
    {
        SCOPED_TRACE(filter);
        store("Cash Player", "Foreign", list({"Player", "Hands"}), list({"cash_hand_summary.amt_pot > 0"}));
        // Written straight to the manager, past the editor. The refused filter stands second,
        // after one that the round trip test imports without complaint, so checking the first
        // filter alone would not be enough.
        stats->addReport("Cash Player", "Foreign", wxString(), list({"Player", "Hands"}),
                         list({"cash_hand_summary.amt_pot > 0", filter.c_str()}), true,
                         Array<StatManager::st_orderby>(), Array<StatManager::st_override>(), true, wxString(), false,
                         false, 0, 0);
        const wxString file = scratch.path() + "/foreign.vn4rpt";
        wxString error;
        ASSERT_TRUE(stats->exportReport("Cash Player", "Foreign", file, error)) << utf8(error);
        // Removed before the import, so that a "Foreign" found in the list afterwards could only
        // come from the import.
        stats->remReport("Cash Player", "Foreign");
        asked.clear();
        files = {file};
        run(settings, &cbiReportSettings::menuImport);
        ASSERT_EQ(asked.size(), 1u) << captions();
        EXPECT_EQ(asked[0].caption, "Unable to Import");
        EXPECT_EQ(asked[0].message.rfind("Unable to import report.\n\nReason: ", 0), 0u) << asked[0].message;
        // The message has to quote the filter that was refused, so that the user can tell which
        // one it was.
        EXPECT_NE(asked[0].message.find(filter), std::string::npos) << asked[0].message;
        EXPECT_EQ(strings(stats->getReports("Cash Player")), before);
        EXPECT_EQ(page->getEditedSection(), "");
    }
    // Compared after all three cases, so it covers each import of the loop.
    EXPECT_EQ(scalar("SELECT last_value || ':' || is_called FROM " + sequence), value);
}

// Both pages are created before the conversion, because the point is that a list already on
// display picks up a report made from the other page.
TEST_F(PgGuiReportEditorItems, ConversionReloadsTheOtherPagesListAndDuplicateKeepsTheOriginal)
{
    store("Cash Player", "Convert Me", list({"Player", "Hands", "My Currency Won"}));
    auto* cash = makeEditor("Cash");
    auto* tourney = makeEditor("Tournament");
    ASSERT_NE(cash, nullptr);
    ASSERT_NE(tourney, nullptr);
    EXPECT_TRUE(entries(tourney->getReportList()).empty());
    cash->loadReport("Cash Player", "Convert Me", false);
    cbiReportSettings* settings = cash->getSettings();
    run(settings, &cbiReportSettings::menuConvert);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().caption, "Conversion Successful");
    EXPECT_EQ(asked.back().message.rfind("This report has successfully been converted.", 0), 0u);
    EXPECT_TRUE(StatManager::inst()->containsReport("Tournament Player", "Convert Me"));
    // Nothing was called on the tournament page since its list was found empty, so the conversion
    // itself must have caused the reload. The cash list keeps its entry: converting adds a report
    // and does not move one.
    EXPECT_EQ(entries(tourney->getReportList()), std::vector<std::string>{"Convert Me (Player)"});
    EXPECT_EQ(entries(cash->getReportList()), std::vector<std::string>{"Convert Me (Player)"});
    const Array<wxString> converted = StatManager::inst()->getReportStats("Tournament Player", "Convert Me", true, false);
    // The source has three statistics. If fewer arrive, say two, the message must say that some
    // were left behind; if all three arrive, there is nothing to report and the check is skipped.
    if (converted.getCount() < 3)
    {
        EXPECT_NE(asked.back().message.find("\n\nThe following stats could not be carried over:\n\n"),
                  std::string::npos);
    }

    // Duplicate: the copy needs a name of its own; the original stays.
    run(settings, &cbiReportSettings::menuDuplicate);
    EXPECT_EQ(settings->getNameBox()->GetValue(), "");
    // The report's own name has to be empty as well as the box, since the page must no longer
    // treat this definition as the stored "Convert Me".
    EXPECT_EQ(cash->getCustomReport()->getReportName(), "");
    asked.clear();
    // Saving an open report under a new name would move it and drop the old name. After Duplicate
    // there is no old name, so the same call adds a second report.
    cash->saveReport("Cash Player", "Copy Of It", false);
    EXPECT_TRUE(asked.empty()) << captions();
    EXPECT_TRUE(StatManager::inst()->containsReport("Cash Player", "Convert Me"));
    EXPECT_TRUE(StatManager::inst()->containsReport("Cash Player", "Copy Of It"));
}
} // namespace
