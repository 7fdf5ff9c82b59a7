// The main window's menu bar: its exact menus, labels and identifiers, the check mark of
// the logging option, the Hud menu's three shapes and the add-on apps menu.

#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Core/Log.h"
#include "MainMenuFixture.h"

namespace
{
// One line per item: label, identifier and kind ("item", "check", "sep", "sub"), with the
// items of a submenu indented below it.
void describe(const wxMenu* menu, std::vector<std::string>& out, const std::string& indent = "")
{
    // Walks one level of the menu in display order and appends to out, never clearing it, so the
    // nested calls for submenus and the outer call fill one common list.
    for (const wxMenuItem* item : menu->GetMenuItems())
    {
        // Separators are handled first, since they have neither a label nor an identifier worth
        // comparing; a bare dash at the current indent stands for one.
        if (item->IsSeparator())
        {
            out.push_back(indent + "-");
            continue;
        }
        std::string line = indent + item->GetItemLabel().utf8_string();
        // The item that holds a submenu is written without its identifier, so an expected list
        // names it by label alone, as in "ICM >".
        if (item->IsSubMenu())
        {
            out.push_back(line + " >");
            // Two more spaces per level: the Quiz item below "ICM >" becomes "  &Quiz #12412",
            // right after its parent's line.
            describe(item->GetSubMenu(), out, indent + "  ");
            continue;
        }
        line += " #" + std::to_string(item->GetId());
        // Plain items end after the identifier. The mark is added for check items alone, so
        // turning a check item into a plain one also changes the text.
        if (item->IsCheck())
            line += item->IsChecked() ? " [x]" : " [ ]";
        out.push_back(line);
    }
}

// Starts the recursive form above with an empty list and no indent, which makes the results of two
// calls directly comparable. The menu is dereferenced unchecked, so it must not be null.
std::vector<std::string> describe(const wxMenu* menu)
{
    std::vector<std::string> out;
    describe(menu, out);
    return out;
}

// Looks a menu up by its title and gives null when the bar has none. The test for wxNOT_FOUND has
// to come before the cast, because -1 turned into a size_t would be a huge index.
wxMenu* menuTitled(wxMenuBar* bar, const wxString& title)
{
    const int index = bar->FindMenu(title);
    return index == wxNOT_FOUND ? nullptr : bar->GetMenu(static_cast<size_t>(index));
}

// Adds nothing to the base; the separate type gives the tests below their suite name. The window
// in m_window comes from the base, and a test may drop and remake it with destroyWindow and
// makeWindow.
class GuiMainMenu : public MainMenuFixture
{
};
}

TEST_F(GuiMainMenu, MenuBarHasTheExactMenusItemsAndIdentifiers)
{
    wxMenuBar* bar = m_window->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    std::vector<std::string> titles;
    // Titles are collected from left to right with their ampersands, so a moved menu or a changed
    // mnemonic fails as well as a missing one.
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
        titles.push_back(bar->GetMenuLabel(i).utf8_string());
    EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&Configure", "&Database", "&Hud", "&Tools", "&Help"}));

    // The order of the items within a menu counts, the order of the menus in this table does not,
    // since each is looked up by title. A doubled ampersand shows as one plain character; 5006 and
    // 5014 are the toolkit's own identifiers for Exit and About. The Hud menu has its shortest
    // shape here.
    const struct
    {
        const char* title;
        std::vector<std::string> items;
    } menus[] = {
        {"&File",
         {"Open User &Data Folder #12360", "Create Support Bundle #12361", "-", "Import &Statistic #12357",
          "Import Hud &Profile #12358", "Import Quick &Filter #12359", "-", "&Backup #12362", "&Restore #12363", "-", "E&xit #5006"}},
        {"&Configure",
         {"Sites && Import Options #12345", "-", "Statistics #12344", "Themes #12346", "Tags #12347",
          "Reporting Options #12348", "Configure Filters #12349", "-", "Replayer Preferred Seat #12352", "&Hand Range Models #12350",
          "ICM &Opponent Models #12351", "-", "Options >", "  Enable Logging #12353 [x]"}},
        {"&Database",
         {"&Database Management #12364", "-", "&Adjust Stakes #12365", "Currency #12366", "&Export Hands #12367",
          "&Purge Hands #12368", "&Notes #12369"}},
        {"&Hud", {"Edit Hud Profiles #12406", "Edit Hud Options #12407"}},
        {"&Tools",
         {"Setup Assistant #12408", "Jotwell #12409", "Auto Rate #12410",
          "&Equity Calculator #12411", "ICM >", "  &Quiz #12412",
          "  &Calculator #12413"}},
        {"&Help",
         {"Guides && &Documentation #12429", "User &Forums #12430", "Contact &Support #12431",
          "View End User License Agreement #12434", "&About Velvane 4 #5014"}},
    };
    for (const auto& expected : menus)
    {
        const wxMenu* menu = bar->GetMenu(static_cast<size_t>(bar->FindMenu(expected.title)));
        // The test's user folder logs, so the logging option is on (and checked).
        EXPECT_EQ(describe(menu), expected.items) << expected.title;
        // In this toolkit an accelerator follows a tab inside the label, so a label without a tab
        // has none.
        for (const wxMenuItem* item : menu->GetMenuItems())
        {
            // No accelerators and no help texts anywhere.
            EXPECT_EQ(item->GetItemLabel().Find('\t'), wxNOT_FOUND) << item->GetItemLabel();
            // (The toolkit itself gives its standard About and Exit identifiers a help text.)
            if (item->GetId() != wxID_ABOUT && item->GetId() != wxID_EXIT)
            {
                EXPECT_TRUE(item->GetHelp().empty()) << item->GetItemLabel();
            }
        }
    }
    // The window keeps its own pointer to the Hud menu. It has to be the very menu in the bar, or
    // an update through that pointer would change a menu that is not on screen.
    EXPECT_EQ(m_window->getHudMenu(), menuTitled(bar, "&Hud"));

    // The commands without an item have none (their handlers are still bound).
    for (int id : {12354, 12355, 12370, 12380, 12381, 12402, 12403, 12404, 12405, 12414, 12415, 12417,
                   12418, 12428, 12433})
        EXPECT_EQ(bar->FindItem(id), nullptr) << id;
}

// The window is destroyed and made again after each change of a setting or service, so what is
// checked is the state a menu bar takes on when it is built.
TEST_F(GuiMainMenu, LoggingCheckFollowsTheSettingAndNewFeaturesNeedsAText)
{
    // Logging off at the start: unchecked. The log file stays open for the test.
    ApplicationOptions::setLoggingOverride(false);
    ApplicationOptions::setLogging(false);
    destroyWindow();
    makeWindow();
    EXPECT_FALSE(m_window->GetMenuBar()->IsChecked(MainMenuId::ConfigureOptionsLogging));
    // Without a text the item is missing altogether, not greyed.
    EXPECT_EQ(m_window->GetMenuBar()->FindItem(MainMenuId::HelpNewFeatures), nullptr);

    ApplicationOptions::setLogging(true);
    mainMenuServices().newFeaturesText = [] { return wxString("<html><body>New</body></html>"); };
    destroyWindow();
    makeWindow();
    EXPECT_TRUE(m_window->GetMenuBar()->IsChecked(MainMenuId::ConfigureOptionsLogging));
    wxMenu* help = menuTitled(m_window->GetMenuBar(), "&Help");
    ASSERT_NE(help, nullptr);
    // Comparing the whole list also fixes the place of the new item: between Contact Support and
    // the license entry, with the identifier 12433 that the first test expects to be absent.
    EXPECT_EQ(describe(help),
              (std::vector<std::string>{"Guides && &Documentation #12429", "User &Forums #12430",
                                        "Contact &Support #12431", "New Fea&tures #12433",
                                        "View End User License Agreement #12434", "&About Velvane 4 #5014"}));

    // An empty text is no text.
    mainMenuServices().newFeaturesText = [] { return wxString(); };
    // The service stays installed this time and returns an empty string, so the answer it gives
    // decides about the item and not its mere presence.
    destroyWindow();
    makeWindow();
    EXPECT_EQ(m_window->GetMenuBar()->FindItem(MainMenuId::HelpNewFeatures), nullptr);
}

// An entry whose part of the program is not built yet answers nothing but a log line: it
// is greyed, and comes alive once its part is installed.
TEST_F(GuiMainMenu, EntriesOfPartsNotBuiltYetAreGreyed)
{
    using namespace MainMenuId;
    // Greyed from start to end: these are checked again after the services are installed and must
    // still be disabled.
    const std::vector<int> notBuilt = {
        FileImportStat,          ConfigureCustomStats,
        ConfigureReportingOptions};
    // Greyed in the first half and enabled in the second, once importQuickFilters and backup are
    // installed.
    const std::vector<int> ofServices = {FileImportQuickFilter, FileBackup};
    // Enabled from the start. ToolsSetupAssist belongs here even though a setupAssistant service
    // is installed further down, since it has to be enabled before that.
    const std::vector<int> answering = {FileShowDataDirectory, FileSupportBundle,  FileExit,
                                        ConfigureSiteImport,  ConfigureThemes,    ConfigureOptionsLogging,
                                        HudEditOptions,       HelpDocumentation,  HelpUserForums,
                                        HelpContactSupport,   HelpViewEULA,       HelpAbout,
                                        ConfigureTags,        DatabaseNotes,      ConfigureReplayerPrefSeat,
                                        ToolsSetupAssist,     ConfigureRangeModelEditor, DatabaseMgmt,
                                        FileRestore,          DatabasePurge,      DatabaseExport,
                                        ConfigureICMOppModelEdit, ToolsICMTest,
                                        ConfigureCurrency,    DatabaseAdjustLimits, ToolsJotwell,
                                        FileImportProfile,    HudEditProfiles};
    // Looks the item up anew on each call, so it also works after the menu or the window has been
    // rebuilt. A missing item is reported as a failure of its own; otherwise its false result
    // would pass for a greyed entry in the EXPECT_FALSE loops.
    const auto enabled = [this](int id) {
        const wxMenuItem* item = m_window->GetMenuBar()->FindItem(id);
        EXPECT_NE(item, nullptr) << id;
        return item && item->IsEnabled();
    };
    for (int id : notBuilt)
        EXPECT_FALSE(enabled(id)) << id;
    for (int id : ofServices)
        EXPECT_FALSE(enabled(id)) << id;
    for (int id : answering)
        EXPECT_TRUE(enabled(id)) << id;
    // The Hud menu keeps it when it is rebuilt.
    m_window->guiUpdateHudMenu(true, false);
    // The update above gives the menu its Start Hud shape; the two edit entries have to come out
    // of it enabled.
    EXPECT_TRUE(enabled(HudEditProfiles));
    EXPECT_TRUE(enabled(HudEditOptions));

    // Parts that come through a service answer once it is installed.
    destroyWindow();
    // The services go in while there is no window, so the new menu bar is built with them in
    // place.
    mainMenuServices().importQuickFilters = [] { return 0; };
    // Some services belong to the menu and others to the main window. The stubs do nothing because
    // no command is run here; being installed is what counts.
    WindowMain::services().backup = [](wxWindow*, bool) {};
    WindowMain::services().setupAssistant = [](wxWindow*, bool, bool) {};
    makeWindow();
    for (int id : ofServices)
        EXPECT_TRUE(enabled(id)) << id;
    // Installing services must not wake entries that do not depend on them.
    for (int id : notBuilt)
        EXPECT_FALSE(enabled(id)) << id;
}

// The first argument decides whether the menu offers control of the Hud at all, the second which
// entries it offers: (true, false) gives Start, (true, true) gives Stop and Restart. With (false,
// true) the second has no effect and the two edit entries remain alone.
TEST_F(GuiMainMenu, HudMenuTakesItsThreeShapes)
{
    const std::vector<std::string> inactive{"Edit Hud Profiles #12406", "Edit Hud Options #12407"};
    const std::vector<std::string> stopped{"Edit Hud Profiles #12406", "Edit Hud Options #12407", "-",
                                           "Start Hud #12403"};
    const std::vector<std::string> running{"Edit Hud Profiles #12406", "Edit Hud Options #12407", "-",
                                           "Stop Hud #12404", "Restart Hud #12405"};
    // Fetched once and used after every update, so the updates have to change this menu in place
    // and not put a new one in the bar.
    wxMenu* hud = m_window->getHudMenu();
    ASSERT_NE(hud, nullptr);

    m_window->guiUpdateHudMenu(true, false);
    EXPECT_EQ(describe(hud), stopped);
    // Two starts of the import without an end: still one separator and one pair.
    m_window->guiUpdateHudMenu(true, true);
    // An update that appended its entries without first removing the old ones would show two
    // separators here.
    m_window->guiUpdateHudMenu(true, true);
    EXPECT_EQ(describe(hud), running);
    // Goes straight from the longest shape to the shortest, so the separator has to go along with
    // Stop and Restart.
    m_window->guiUpdateHudMenu(false, true);
    EXPECT_EQ(describe(hud), inactive);
    // The same menu stays in the menu bar.
    EXPECT_EQ(menuTitled(m_window->GetMenuBar(), "&Hud"), hud);
}

// The three calls ask for three different shapes, and the menu ends with Start Hud when the last
// call is also the last one applied. Ending on the first would leave Stop and Restart, ending on
// the second the two edit entries alone.
TEST_F(GuiMainMenu, HudMenuUpdateFromAWorkerRunsOnTheGuiThreadInOrder)
{
    m_window->getExecutorReceiver().setReady();
    std::thread worker([] {
        WindowMain::updateHudMenu(true, true);
        WindowMain::updateHudMenu(false, false);
        WindowMain::updateHudMenu(true, false);
    });
    // Joined before any event is pumped: the worker has to finish while the GUI thread is blocked
    // here, so updateHudMenu must not wait for its update to be carried out.
    worker.join();
    const std::vector<std::string> stopped{"Edit Hud Profiles #12406", "Edit Hud Options #12407", "-",
                                           "Start Hud #12403"};
    // The queued updates run while events are pumped, so the menu is described again and again
    // until it matches or the limit is reached.
    EXPECT_TRUE(pumpUntil([&] { return describe(m_window->getHudMenu()) == stopped; }, 3000));
}

// ---- Add-on apps menu ----

namespace
{
struct AppHost
{
    // In the host's own order, which the menu must not rely on.
    std::vector<wxString> apps;
    // The entries of an app, where "-" asks for a separator. An app without an entry in the map
    // has no menu lines of its own.
    std::map<wxString, std::vector<wxString>> labels;
    // An app missing here counts as switched off, since looking it up adds a false value.
    std::map<wxString, bool> enabled;
    // Records what the menu tells the host, in order, as "menu Alpha/B" or "enable beta on". Mere
    // queries are not recorded.
    std::vector<std::string> calls;

    void install()
    {
        MainMenuServices& services = mainMenuServices();
        // The lists are copied out of the fields at the time of the call, so a test can change
        // apps after install and the next query sees it.
        services.getApps = [this] {
            Array<wxString> out;
            for (const wxString& app : apps)
                out.add(app);
            return out;
        };
        services.getAppMenus = [this](const wxString& app) {
            Array<wxString> out;
            for (const wxString& label : labels[app])
                out.add(label);
            return out;
        };
        services.getAppIsEnabled = [this](const wxString& app) { return enabled[app]; };
        services.setAppIsEnabled = [this](const wxString& app, bool on) {
            // The request is recorded and also carried out, so a later query gives the new state.
            calls.push_back("enable " + app.utf8_string() + (on ? " on" : " off"));
            enabled[app] = on;
        };
        services.appMenuItem = [this](const wxString& app, const wxString& label) {
            calls.push_back("menu " + app.utf8_string() + "/" + label.utf8_string());
        };
    }
};

// Puts an apps menu into the window's bar and a fake host behind it. Tests fill m_host first and
// then call open, which has the window fill the menu from it.
class GuiMainMenuApps : public MainMenuFixture
{
protected:
    void SetUp() override
    {
        MainMenuFixture::SetUp();
        // A skip inside the base's SetUp leaves that function alone, so it has to be asked for
        // here before the window is used.
        if (IsSkipped())
            return;
        m_host.install();
        // The apps menu with its two fixed items, where the tests put it.
        m_apps = new wxMenu();
        // The toolkit picks the identifier of this item, so tests read it back from the menu
        // instead of naming a number.
        m_apps->Append(wxID_ANY, "Get Apps");
        m_apps->AppendSeparator();
        // From here on the menu bar owns the menu and deletes it.
        m_window->GetMenuBar()->Append(m_apps, kAppsMenuTitle);
        m_window->getExecutorReceiver().setReady();
    }

    // Plays the opening of the menu by a user. ProcessWindowEvent returns after the handlers have
    // run, so the description already shows the refreshed entries.
    std::vector<std::string> open()
    {
        wxMenuEvent event(wxEVT_MENU_OPEN, 0, m_apps);
        event.SetEventObject(m_window);
        m_window->ProcessWindowEvent(event);
        return describe(m_apps);
    }

    AppHost m_host;
    // Borrowed from the menu bar after SetUp, so it is not deleted here.
    wxMenu* m_apps = nullptr;
};
}

// Entries are numbered on from 12263 and separators take no number, so A and B get 12263 and
// 12264. A switch has the app's position in the sorted list as its identifier: Alpha 0, Gamma 1,
// beta 2. An app that is on shows its entries and a Disable switch; one that is off shows Enable
// alone.
TEST_F(GuiMainMenuApps, AppsAreListedSortedWithTheirEntriesAndSwitches)
{
    m_host.apps = {"beta", "Alpha", "Gamma"};
    m_host.labels["Alpha"] = {"A", "-", "B"};
    // This entry must not appear, because beta is switched off.
    m_host.labels["beta"] = {"X"};
    m_host.enabled = {{"Alpha", true}, {"beta", false}, {"Gamma", true}};
    // Upper case sorts before lower case: Alpha, Gamma, beta.
    const std::vector<std::string> expected{
        "Get Apps #" + std::to_string(m_apps->FindItemByPosition(0)->GetId()),
        "-",
        "Alpha >",
        "  A #12263",
        "  -",
        "  B #12264",
        "  -",
        "  Disable Alpha #0",
        "Gamma >",
        "  Disable Gamma #1",
        "beta >",
        "  Enable beta #2",
    };
    EXPECT_EQ(open(), expected);
    // A second opening gives the same entries the same identifiers.
    EXPECT_EQ(open(), expected);

    // Each selection reaches its handler once; the host hears of it after the event.
    command(12264);
    // Nothing is heard until events are pumped: the handler puts the call to the host off instead
    // of making it while the menu event is still being handled.
    EXPECT_TRUE(m_host.calls.empty());
    EXPECT_TRUE(pumpUntil([&] { return !m_host.calls.empty(); }, 3000));
    // pumpUntil stops at the first call, so the remaining events are run too; a second delivery of
    // the same selection would show up in the list.
    pumpEvents();
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"menu Alpha/B"}));

    m_host.calls.clear();
    // Switches are reported within the event itself, so nothing is pumped here. The numbers are
    // those of the last opening: 2 is beta, which was off, and 0 is Alpha, which was on.
    command(2);
    command(0);
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"enable beta on", "enable Alpha off"}));
}

// The code of 'B' is 66 and that of 'a' is 97, so Beta comes first. A sort that ignored case would
// keep the host's order and fail.
TEST_F(GuiMainMenuApps, SortIsByCharacterCodes)
{
    m_host.apps = {"alpha", "Beta"};
    m_host.enabled = {{"alpha", true}, {"Beta", true}};
    const std::vector<std::string> items = open();
    // Two fixed lines, then a heading and a switch for each of the two apps. An assertion, because
    // the lines below index into the list.
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[2], "Beta >");
    EXPECT_EQ(items[3], "  Disable Beta #0");
    EXPECT_EQ(items[4], "alpha >");
}

TEST_F(GuiMainMenuApps, SwitchOfAnAppThatIsGoneChangesNothing)
{
    m_host.apps = {"One", "Two"};
    m_host.enabled = {{"One", true}, {"Two", true}};
    open();
    // Two disappears from the host without the menu being opened again, so identifier 1 still
    // comes from an opening that listed it.
    m_host.apps = {"One"};
    command(1);
    // No opening gave out the number 5, so it lies outside the list altogether.
    command(5);
    EXPECT_TRUE(m_host.calls.empty());
    EXPECT_TRUE(m_host.enabled["Two"]);
}

// An app is present, so a handler that filled whichever menu was opened would visibly change the
// File menu.
TEST_F(GuiMainMenuApps, OtherMenusAreLeftAlone)
{
    m_host.apps = {"One"};
    wxMenu* file = menuTitled(m_window->GetMenuBar(), "&File");
    const std::vector<std::string> before = describe(file);
    wxMenuEvent event(wxEVT_MENU_OPEN, 0, file);
    event.SetEventObject(m_window);
    m_window->ProcessWindowEvent(event);
    EXPECT_EQ(describe(file), before);
    // An open event can come without a menu. There is nothing to compare afterwards; the handler
    // just has to get through it without using the null pointer.
    wxMenuEvent none(wxEVT_MENU_OPEN, 0, nullptr);
    m_window->ProcessWindowEvent(none);
}
