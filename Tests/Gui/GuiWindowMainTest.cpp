// The main window for real: its page tree, the first run, the executors held
// until its post-start step, the close sequence with its questions, refusals
// and stored geometry, the forced exit, the title and check of a newly active
// database, the busy state, the import guard, the dock icon and the stale-hands
// offer.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/utils.h>

#include "Core/Settings/DatabaseOptions.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/ImportOptions.h"
#include "Core/MessageBox.h"
#include "Core/Settings/Options.h"
#include "Database/ConnectionManager.h"
#include "Gui/Controls/vnButtonBar.h"
#include "Gui/Controls/vnStatusBar.h"
#include "Gui/WindowFrame.h"
#include "Gui/WindowMain.h"
#include "Gui/WindowPage.h"
#include "WebViewTestSupport.h"
#include "WindowMainFixture.h"

using namespace WindowMainFixture;

namespace
{
// The base title of every window the tests build. They compare the live title with it alone or
// with a suffix such as " - No Database Active" added.
const char* const kTitle = "Velvane v4.18.14";

// A page that answers the close as the test says and counts what the close
// asked of it.
class RecordingPage : public WindowPage
{
public:
    // The two false arguments are the shared bar state and the control bar, so these pages have
    // neither and touch no stored bar settings of their own.
    RecordingPage(const wxString& name, wxWindow* parent)
        : WindowPage(name, parent, wxID_ANY, Array<wxString>(), false, false)
    {
    }
    wxWindow* createRightSide(wxWindow* parent) override { return new wxPanel(parent); }
    bool canClose(wxString& message, wxString& caption) override
    {
        // Counted before the answer is given, so zero means the close did not ask this page, and
        // not that the page agreed.
        ++asked;
        // The message is filled in whatever the answer is. An empty refusal text therefore reaches
        // the close together with a false result, which refuses without showing a box.
        message = refusal;
        caption = "Not Now";
        return !refuse;
    }
    // The close calls this on a page that has been built. The hook runs in the middle of the close
    // sequence, which lets a test open a box or request another close at exactly that moment.
    void postProcess() override
    {
        ++finished;
        if (onFinish)
            onFinish();
    }

    int asked = 0;
    int finished = 0;
    bool refuse = false;
    wxString refusal;
    // Runs while the page still exists, but possibly long after it was set. Whatever it captures
    // by reference must live until the window is gone.
    std::function<void()> onFinish;
};

// A top-level frame that refuses each close request, so the main window can be held open by
// something that is not one of its pages. The name given to the base class is the one the log line
// quotes.
class RefusingFrame : public WindowFrame
{
public:
    RefusingFrame()
        : WindowFrame("Replayer", true, false, nullptr, false)
    {
    }
    bool canClose(wxString& message, wxString& caption) override
    {
        message = "The replayer is busy.";
        caption = "Replayer";
        return false;
    }
};

// Appends its number to the test's vector when it is executed, so the vector shows both whether
// and in which order the executors ran. The tests create it with new, hand it over with ready()
// and do not delete it.
class OrderedExecutor : public GuiThreadExecutor
{
public:
    OrderedExecutor(std::vector<int>& order, int number)
        : m_order(order)
        , m_number(number)
    {
    }
    void execute() override { m_order.push_back(m_number); }

private:
    // A reference, so the vector has to exist whenever the executor runs.
    std::vector<int>& m_order;
    int m_number;
};

// Every button bar below the window, depth first, as "name: title | title ...".
void describeBars(wxWindow* window, std::vector<std::string>& lines)
{
    // A bar is recorded before its own children are searched, so an outer bar comes before the
    // bars nested in it. Siblings follow in the order in which they were added to their parent.
    for (wxWindow* child : window->GetChildren())
    {
        if (auto* bar = dynamic_cast<vnButtonBar*>(child))
        {
            std::string line = utf8(bar->GetName()) + ":";
            // The first title is preceded by a space and later ones by the separator: the titles
            // "$" and "T" give "BBAR-Main-CT: $ | T". A bar without pages gives just its name and
            // a colon.
            for (int i = 0; i < bar->getPageCount(); ++i)
                line += (i ? " | " : " ") + utf8(bar->getPage(i).title);
            lines.push_back(line);
        }
        // Runs for bars as well as for plain windows, because the lists expected by the tests
        // include bars that sit inside the pages of another bar.
        describeBars(child, lines);
    }
}

int count(const std::vector<wxString>& texts, const wxString& text)
{
    // std::count returns a signed type wider than int on common platforms. The cast lets the tests
    // compare with plain int literals and counters.
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}
} // namespace

// Gives each test its own user folder, box answers and services, and a page factory that records
// what the window asks for. A test changes services and settings first and then calls ready(),
// because the window reads them while it starts.
class GuiWindowMain : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // A skip in the base class does not end this function by itself. Returning here leaves
        // m_user null, which TearDown takes as the sign that nothing was set up.
        if (IsSkipped())
            return;
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        m_boxes = std::make_unique<AnsweredBoxes>();
        m_services = std::make_unique<ScopedServices>();
        // The connection manager is a singleton, so an active name left by an earlier test would
        // otherwise still be there.
        ConnectionManager::inst()->setActiveDatabaseName(wxString());
        // Keeps the first-run question out of the box lists of the other tests. The first-run test
        // sets the value back to true before it starts its window.
        Options::setBoolean("General", "FirstRun", false);
        newFeaturesSeen();
        (*m_services)->createPage = [this](const wxString& kind, wxWindow* parent) -> WindowPage*
        {
            // The vector keeps the order of creation, which the map beside it loses because it
            // sorts by kind.
            kinds.push_back(utf8(kind));
            auto* page = new RecordingPage(kind, parent);
            // The pages belong to their parent window, so these pointers are valid only while that
            // window lives. A second window in the same test overwrites the entries of equal kind.
            pages[utf8(kind)] = page;
            return page;
        };
    }
    void TearDown() override
    {
        if (!m_user)
            return;
        // The window goes first, while the services and box answers it may still use exist. The
        // user folder goes last, after everything that could log or store settings.
        destroyMainWindow();
        m_services.reset();
        m_boxes.reset();
        m_user.reset();
    }

    WindowMain* ready()
    {
        // Construction, init() and postInit() are the three steps of a start and must come in this
        // order. Tests that need something between two steps spell them out instead of calling
        // ready().
        auto* window = new WindowMain(nullptr, kTitle);
        // An EXPECT and not an ASSERT, because the fatal form returns without a value and does not
        // compile in a function that returns a pointer.
        EXPECT_TRUE(window->init());
        window->postInit();
        return window;
    }
    bool gone()
    {
        // Close() only schedules the destruction, which the event loop carries out later. Checking
        // the pointer without pumping events would still find the window.
        return pumpUntil([] { return WindowMain::get() == nullptr; });
    }
    std::vector<wxString> logged() { return m_user->logged("WindowMain"); }

    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
    std::unique_ptr<AnsweredBoxes> m_boxes;
    std::unique_ptr<ScopedServices> m_services;
    std::vector<std::string> kinds;
    std::map<std::string, RecordingPage*> pages;
};

TEST_F(GuiWindowMain, PageTreeHasItsBarsTitlesAndOrderAndBuildsPagesWhenShown)
{
    WindowMain* window = ready();
    EXPECT_EQ(WindowMain::get(), window);
    // The exact order matters beyond this check: the pages sign in with the window in the same
    // order, so index 1 of getWindows() is the import page. The two report editors differ only in
    // the part after the colon.
    EXPECT_EQ(kinds,
              (std::vector<std::string>{"wpGateway", "wpImport", "wpCashResults", "wpCashStatistics", "wpCashLeaksLuck",
                                        "wpReportEditor:Cash", "wpCashGraphs", "wpTourneyResults",
                                        "wpTourneyStatistics", "wpReportEditor:Tournament", "wpTourneyGraphs"}));
    std::vector<std::string> bars;
    describeBars(window, bars);
    EXPECT_EQ(bars, (std::vector<std::string>{
                        "BBAR-Main: Community | Play Poker | View Stats",
                        "BBAR-Main-Import: Import",
                        "BBAR-Main-CT: $ | T",
                        "BBAR-Main-Cash-Reports: Results | Statistics | Gapscope "
                        "| My Reports | Graphs",
                        "BBAR-Main-Tourney-Reports: Results | Statistics | My "
                        "Reports | Graphs",
                    }));
    vnButtonBar* root = window->getRootBar();
    // Pages are counted from zero, so 1 is "Play Poker" and 2 is "View Stats" in the first line of
    // the bar list.
    EXPECT_EQ(root->getPage(1).page->GetName(), "PN-PlayPoker");
    EXPECT_EQ(root->getPage(2).page->GetName(), "PN-ViewStats");
    EXPECT_EQ(root->getPage(root->getActiveIndex()).title, "Community");

    EXPECT_NE(dynamic_cast<vnStatusBar*>(window->GetStatusBar()), nullptr);
    EXPECT_EQ(window->GetMinSize(), wxSize(512, 300));
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(window->getWindows().getCount(), 11) << "every page signs in with the main window";

    EXPECT_FALSE(pages["wpImport"]->isCreationPending()) << "the import page is built at once";
    ASSERT_TRUE(pumpUntil([&] { return !pages["wpGateway"]->isCreationPending(); })) << "the page on screen";
    // The extra pumping gives hidden pages a chance to be built by mistake. Without it they could
    // still be pending merely because their turn had not come yet.
    pumpEvents(100);
    for (const char* kind : {"wpCashResults", "wpTourneyGraphs", "wpReportEditor:Cash"})
        EXPECT_TRUE(pages[kind]->isCreationPending()) << kind;

    // The page is found by its title below the root bar, although it sits in a nested bar and
    // another root page is active. Only the selected page is built; its neighbour "Results" in the
    // same bar stays pending.
    ASSERT_TRUE(root->selectPageByTitle("Gapscope", true));
    EXPECT_TRUE(pumpUntil([&] { return !pages["wpCashLeaksLuck"]->isCreationPending(); }));
    EXPECT_TRUE(pages["wpCashResults"]->isCreationPending());
}

TEST_F(GuiWindowMain, PagesOfPartsNotInTheBuildAreEmptyPagesWithTheirTitles)
{
    (*m_services)->createPage = nullptr;
    // The factory has to be removed before this call, because the page tree is built during the
    // start. With it gone, the maps of the fixture stay empty and the pages must be found through
    // the window.
    WindowMain* window = ready();
    std::vector<std::string> bars;
    describeBars(window, bars);
    ASSERT_EQ(bars.size(), 5u);
    EXPECT_EQ(bars[3], "BBAR-Main-Cash-Reports: Results | Statistics | Gapscope "
                       "| My Reports | Graphs");
    // Index 1 is the import page, the one that is built without being shown, so its content can be
    // examined without selecting it.
    auto* import = dynamic_cast<WindowPage*>(window->getWindows()[1]);
    ASSERT_NE(import, nullptr);
    EXPECT_FALSE(import->isCreationPending());
    ASSERT_NE(import->getContentWindow(), nullptr);
    EXPECT_TRUE(import->getContentWindow()->GetChildren().empty()) << "nothing invented";
}

TEST_F(GuiWindowMain, FirstRunIsLoggedOnceAndOffersTheSiteSuggestions)
{
    Options::setBoolean("General", "FirstRun",
                        true); // as on a new machine (the default)
    // Each entry spells out one call's arguments: "none first" means a null parent, first true and
    // existing false.
    std::vector<std::string> assistant;
    (*m_services)->setupAssistant = [&](wxWindow* parent, bool first, bool existing)
    {
        assistant.push_back(std::string(parent ? "parent" : "none") + (first ? " first" : "") +
                            (existing ? " existing" : ""));
    };
    // Answers are looked up by the caption of the box. This one must be in place before the start,
    // because the question comes up during it.
    m_boxes->answers["Configuration Warning"] = wxYES;
    ready();
    const wxString line = "FIRST RUN: User is starting Velvane for the first time.";
    EXPECT_EQ(count(m_user->logged("System"), line), 1);
    // The fallback passed here is true, so a missing value would fail the check. Only a stored
    // false passes.
    EXPECT_FALSE(Options::getBoolean("General", "FirstRun", true));
    EXPECT_EQ(assistant, std::vector<std::string>{"none first"});
    ASSERT_EQ(m_boxes->captions(), std::vector<std::string>{"Configuration Warning"});
    EXPECT_EQ(utf8(m_boxes->asked[0].message), "No sites were configured.\nWould you like to use default site "
                                               "suggestions?");
    EXPECT_EQ(m_boxes->asked[0].style, wxYES_NO | wxICON_EXCLAMATION);

    // The user folder, box list and recorded calls all outlive the first window. Counts that stay
    // at one after the second start therefore prove that it added nothing.
    destroyMainWindow();
    ready();
    EXPECT_EQ(count(m_user->logged("System"), line), 1) << "the second start is no first run";
    EXPECT_EQ(assistant.size(), 1u);
    EXPECT_EQ(m_boxes->asked.size(), 1u);
}

// The default database's server does not answer (a local server that did not start): the
// window opens all the same, and its title says that no database is active.
TEST_F(GuiWindowMain, WithoutItsDatabaseTheTitleSaysNoneIsActive)
{
    DatabaseOptions::name(0, "Velvane 4 Database");
    DatabaseOptions::type(0, "postgres");
    DatabaseOptions::postgresDatabase(0, "VN4 DB");
    DatabaseOptions::postgresServer(0, "127.0.0.1");
    // The closed port makes the connection attempt fail. The other values complete the entry and
    // mark it as the default, so that the start has a database to try.
    DatabaseOptions::postgresPort(0, WebViewTest::closedPort());
    DatabaseOptions::postgresUser(0, "postgres");
    DatabaseOptions::postgresPassword(0, "unused");
    DatabaseOptions::isDefault(0, true);
    int asked = 0;
    (*m_services)->databaseManagement = [&](wxWindow*, bool startup) {
        EXPECT_TRUE(startup);
        ++asked;
        // The answer is OK although nothing was changed, so the database still cannot be reached.
        // The expected count of one shows that the start accepts this and does not ask again.
        return wxID_OK;
    };
    WindowMain* window = ready();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(window->GetTitle(), wxString(kTitle) + " - No Database Active");
    std::vector<wxString> lines = logged();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "No database is active"), lines.end());

    // The local server did not start: nothing is tried on its port (another program may
    // hold it) and nothing is asked.
    destroyMainWindow();
    auto* without = new WindowMain(nullptr, kTitle);
    // Has to come after construction and before init(), which is why ready() cannot be used here.
    without->startWithoutDatabase();
    EXPECT_TRUE(without->init());
    without->postInit();
    // Still the single question of the first window; the second one added none.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(without->GetTitle(), wxString(kTitle) + " - No Database Active");
    lines = logged();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "No database is active: the local server did not start"),
              lines.end());
}

TEST_F(GuiWindowMain, ExecutorsMadeReadyBeforeInitRunAfterThePostStartStepInOrder)
{
    // Set by hand so that the test can watch postInit() clear it.
    ApplicationOptions::isInStartup(true);
    std::vector<int> order;
    auto* window = new WindowMain(nullptr, kTitle);
    (new OrderedExecutor(order, 1))->ready();
    (new OrderedExecutor(order, 2))->ready();
    // Events are pumped once before and once after init(), so that neither the constructor nor
    // init() can release the queue unnoticed.
    pumpEvents(100);
    ASSERT_TRUE(window->init());
    pumpEvents(100);
    EXPECT_TRUE(order.empty()) << "held until the post-start step";
    EXPECT_TRUE(ApplicationOptions::isInStartup());
    window->postInit();
    EXPECT_FALSE(ApplicationOptions::isInStartup());
    EXPECT_TRUE(pumpUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    (new OrderedExecutor(order, 3))->ready();
    EXPECT_TRUE(pumpUntil([&] { return order.size() == 3; })) << "later ones run at once";
}

TEST_F(GuiWindowMain, ForcedExitBeforeInitAbandonsTheStart)
{
    ApplicationOptions::isInStartup(true);
    std::vector<int> order;
    auto* window = new WindowMain(nullptr, kTitle);
    (new OrderedExecutor(order, 1))->ready();
    // Requested between construction and init(), the exit does not remove the window. It sets the
    // flag in the services, and init() then refuses to start.
    window->exit();
    EXPECT_TRUE(m_services->forcedExit);
    EXPECT_FALSE(window->init());
    EXPECT_FALSE(window->isInitialised());
    // Called although init() failed, to show that it has no effect then: the queued executor is
    // not released and the start-up flag stays set.
    window->postInit();
    pumpEvents(100);
    EXPECT_TRUE(order.empty());
    EXPECT_TRUE(ApplicationOptions::isInStartup()) << "the start-up state is not left";
    EXPECT_TRUE(kinds.empty()) << "no pages were built";
    // The abandoned window still exists and has to be closed. No "Start" line is logged, so the
    // close sequence with its questions and stored geometry is skipped.
    window->Close();
    EXPECT_TRUE(gone()) << "a window that was never made ready closes at once";
    EXPECT_EQ(count(logged(), "Main Window Close: Start"), 0);
}

TEST_F(GuiWindowMain, CloseFinishesBuiltPagesOnlyStoresGeometryAndSilencesBoxes)
{
    WindowMain* window = ready();
    // A size chosen by the test, so that the 700 by 480 read from the options at the end can be
    // traced to this window.
    window->SetSize(700, 480);
    // Waits until the visible page is built, so that exactly two pages, this one and the import
    // page, take part in the close.
    ASSERT_TRUE(pumpUntil([&] { return !pages["wpGateway"]->isCreationPending(); }));
    int boxResult = 0;
    // The import page is built at once, so its finishing step is sure to run during the close. The
    // box it opens must be answered without being shown, since the program is already shutting
    // down.
    pages["wpImport"]->onFinish = [&]
    {
        boxResult =
            wxMessageBoxVN3("Late news", "Late", wxOK, nullptr, false, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
        // A second close while the steps run is ignored.
        if (WindowMain* main = WindowMain::get())
            main->Close(true);
    };
    // Nine of the eleven pages would refuse. If the close asked even one of them, the window would
    // stay open and the wait for it to go would fail.
    for (auto& [kind, page] : pages)
        page->refuse = kind != "wpImport" && kind != "wpGateway"; // never asked: never built

    window->Close();
    ASSERT_TRUE(gone());
    EXPECT_TRUE(m_services->closing);
    // The box offers only OK, yet the result is wxCANCEL, the value a silenced box returns. A zero
    // would mean that the hook did not run.
    EXPECT_EQ(boxResult, wxCANCEL);
    EXPECT_TRUE(m_boxes->asked.empty());
    const std::vector<wxString> lines = logged();
    std::vector<wxString> steps;
    for (const wxString& line : lines)
    {
        if (line.StartsWith("Main Window Close") || line == "Shutdown API communication")
            steps.push_back(line);
    }
    // The second "Start" and the "not Blockable" line come from the nested Close(true) in the
    // hook. That call ends there, and the outer close goes on with the dialogs, so the later steps
    // appear only once.
    EXPECT_EQ(steps, (std::vector<wxString>{"Main Window Close: Start", "Shutdown API communication",
                                            "Main Window Close: Pages", "Main Window Close: Start",
                                            "Main Window Close: Close is not Blockable", "Main Window Close: Dialogs",
                                            "Main Window Close: Frames", "Main Window Close: End"}));
    int width = 0;
    int height = 0;
    // Read after the window is gone, so the values can only come from what the close stored.
    GuiOptions::getWindowSize("Main", width, height);
    EXPECT_EQ(wxSize(width, height), wxSize(700, 480));
    EXPECT_FALSE(GuiOptions::getWindowMaximized("Main"));
    EXPECT_EQ(count(m_user->logged("wxMessageBoxVN3"), "Canceled: 'Late'"), 1);
}

TEST_F(GuiWindowMain, BuiltPagesAreFinishedAndUnbuiltOnesAreNotAsked)
{
    ready();
    std::map<std::string, int> finished;
    for (auto& [kind, page] : pages)
    {
        // A copy of the map key, because a structured binding cannot be captured by a lambda
        // before C++20.
        const std::string name = kind;
        page->onFinish = [&finished, name] { ++finished[name]; };
    }
    ASSERT_TRUE(pumpUntil([&] { return !pages["wpGateway"]->isCreationPending(); }));
    WindowMain::get()->Close();
    ASSERT_TRUE(gone());
    // The counters outlive the pages, which went with the window.
    EXPECT_EQ(finished, (std::map<std::string, int>{{"wpGateway", 1}, {"wpImport", 1}}));
}

TEST_F(GuiWindowMain, RefusingPageOrFrameKeepsTheWindowOpen)
{
    WindowMain* window = ready();
    RecordingPage* import = pages["wpImport"];
    import->refuse = true;
    import->refusal = "The import page is saving.";
    // These pages are on no visible tab, so they are not built and their refusal must not count.
    // The only box has to be the one from the import page.
    for (const char* kind : {"wpCashResults", "wpTourneyGraphs"})
        pages[kind]->refuse = true;

    window->Close();
    // Gives a wrongly scheduled destruction time to happen; otherwise the window would still be
    // found right after any close.
    pumpEvents(50);
    ASSERT_EQ(WindowMain::get(), window);
    EXPECT_FALSE(window->isClosing());
    ASSERT_EQ(m_boxes->captions(), std::vector<std::string>{"Not Now"});
    EXPECT_EQ(utf8(m_boxes->asked[0].message), "The import page is saving.");
    EXPECT_EQ(m_boxes->asked[0].style, wxOK | wxICON_EXCLAMATION);
    EXPECT_EQ(count(logged(), "Page 'wpImport' blocked close."), 1);
    EXPECT_EQ(pages["wpCashResults"]->asked, 0) << "a page never built is never asked";

    import->refusal.clear();
    // The page still refuses, now without a reason. The number of boxes stays at one while the log
    // count rises to two, so the refusal is still traceable.
    window->Close();
    pumpEvents(50);
    EXPECT_EQ(m_boxes->asked.size(), 1u) << "an empty reason refuses without a box";
    EXPECT_EQ(count(logged(), "Page 'wpImport' blocked close."), 2);

    import->refuse = false;
    // Creating the frame is enough for the close to consult it. All built pages agree by now, so
    // the close gets past them and is stopped by the frame.
    auto* frame = new RefusingFrame();
    window->Close();
    pumpEvents(50);
    EXPECT_EQ(WindowMain::get(), window);
    EXPECT_EQ(m_boxes->captions().back(), "Replayer");
    EXPECT_EQ(count(logged(), "Frame 'Replayer' blocked close."), 1);
    // Destroy() sends no close event, so the frame's own refusal does not keep it alive.
    frame->Destroy();
    pumpEvents(50);

    // Three refused closes must leave no state behind that would block this one.
    window->Close();
    EXPECT_TRUE(gone());
}

TEST_F(GuiWindowMain, CloseDuringAutomaticImport)
{
    // The first four members are the setup: trace text, prompt option, answer to the question, and
    // exit() instead of Close(). The last three are the expected results.
    struct Case
    {
        const char* what;
        bool prompt;
        int answer;
        bool forced;
        int shutdowns;
        bool closed;
        int questions;
    };
    // In the third case the prepared answer is No, which would keep the window open if the
    // question were asked. That the window closes shows that it was not. The fourth case expects
    // no shutdown call from the window itself.
    const Case cases[] = {
        {"No keeps the program and the import running", true, wxNO, false, 0, false, 1},
        {"Yes stops the import and closes", true, wxYES, false, 1, true, 1},
        {"without the prompt the import is stopped unasked", false, wxNO, false, 1, true, 0},
        {"a forced exit asks nothing and leaves the stop to the exit", true, wxYES, true, 0, true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // State 2 makes the close treat the import as running. The shutdown below sets it to 0 at
        // once, so the import is already over when the close looks again.
        int state = 2;
        int shutdowns = 0;
        (*m_services)->autoImportState = [&] { return state; };
        (*m_services)->autoImportShutdown = [&]
        {
            ++shutdowns;
            state = 0;
        };
        ImportOptions::promptOnCloseDuringAutoImport(c.prompt);
        // Boxes and service flags are shared by all rounds. Questions or a forced exit left from
        // one case would otherwise change the outcome of the next.
        m_boxes->asked.clear();
        m_boxes->answers["Importing"] = c.answer;
        m_services->forcedExit = false;
        m_services->closing = false;

        WindowMain* window = ready();
        if (c.forced)
            window->exit();
        else
            window->Close();
        // Pumps for a fixed time and does not wait for the window to go, because one of the cases
        // expects it to stay.
        pumpEvents(100);
        EXPECT_EQ(shutdowns, c.shutdowns);
        EXPECT_EQ(WindowMain::get() == nullptr, c.closed);
        EXPECT_EQ(static_cast<int>(m_boxes->asked.size()), c.questions);
        if (c.questions)
        {
            EXPECT_EQ(utf8(m_boxes->asked[0].message), "Velvane is currently importing.\n\nWould you like to stop the "
                                                       "import and close Velvane?");
            EXPECT_EQ(m_boxes->asked[0].style, wxYES_NO | wxICON_EXCLAMATION);
        }
        if (!c.closed)
        {
            EXPECT_EQ(state, 2) << "the import is untouched";
        }
        // Removes the window that the first case leaves open. It must go before the round ends,
        // because the service callbacks refer to local variables of this round.
        destroyMainWindow();
        // The recorded pages were destroyed with their window; the next start fills the map again.
        pages.clear();
    }
}

TEST_F(GuiWindowMain, ImportThatIsStillStoppingBlocksTheClose)
{
    // With the state fixed at 3 and a shutdown that does nothing, the import does not finish, so
    // each close finds it still stopping. The progress value 105 is the number quoted in brackets
    // in the log.
    bool tourney = false;
    (*m_services)->autoImportState = [] { return 3; };
    (*m_services)->autoImportShutdown = [] {};
    (*m_services)->autoImportStopProgress = [] { return 105; };
    (*m_services)->autoImportStoppingTourneyDetect = [&] { return tourney; };
    // Turns off the question about a running import, so that the only boxes are the ones asking
    // the user to wait.
    ImportOptions::promptOnCloseDuringAutoImport(false);
    WindowMain* window = ready();

    window->Close();
    pumpEvents(50);
    ASSERT_EQ(WindowMain::get(), window);
    ASSERT_EQ(m_boxes->captions(), std::vector<std::string>{"Playing Poker"});
    EXPECT_EQ(utf8(m_boxes->asked[0].message), "Please wait for Get Hands While Playing to stop before closing "
                                               "Velvane.");
    EXPECT_EQ(count(logged(), "Auto-import blocked close."), 1);
    EXPECT_EQ(count(logged(), "Blocked: Import [105]"), 1);

    // The callback reads this variable by reference, so the next close takes the other branch,
    // with its own message and its own label in the log.
    tourney = true;
    window->Close();
    pumpEvents(50);
    ASSERT_EQ(m_boxes->asked.size(), 2u);
    EXPECT_EQ(utf8(m_boxes->asked[1].message), "Please wait for Tournament Detect to finish processing "
                                               "tournaments before closing Velvane.");
    EXPECT_EQ(count(logged(), "Blocked: Tournament Detect [105]"), 1);
    EXPECT_FALSE(window->isClosing());
}

TEST_F(GuiWindowMain, StoredGeometryIsRestored)
{
    GuiOptions::setWindowPosition("Main", 60, 40);
    GuiOptions::setWindowSize("Main", 720, 500);
    // The settings are written first because the constructor already applies them. Neither init()
    // nor postInit() is run, so the title is still the bare one.
    auto* window = new WindowMain(nullptr, kTitle);
    EXPECT_EQ(window->GetSize(), wxSize(720, 500));
    EXPECT_EQ(window->GetPosition(), wxPoint(60, 40));
    EXPECT_EQ(window->GetTitle(), kTitle);
}

TEST_F(GuiWindowMain, DatabaseChangeWhileHiddenWaitsForTheWindowInsteadOfSpinning)
{
    WindowMain* window = ready();
    pumpEvents(50);
    window->Hide();
    const wxString noConnection = "Error: Could not get database connection";
    // The start may already have logged this error, so the checks below compare with this count
    // and not with zero.
    const int before = count(logged(), noConnection);

    // Two changes in a row while hidden: the title takes the last name, and the two pending checks
    // must merge into one.
    window->databaseChanged("First", wxString());
    window->databaseChanged("Second", wxString());
    EXPECT_EQ(window->GetTitle(), wxString(kTitle) + " - Database: Second") << "the title changes at once";
    pumpEvents(300);
    EXPECT_EQ(window->getExecutorReceiver().getPendingCount(), 0) << "nothing re-posts itself meanwhile";
    EXPECT_EQ(count(logged(), noConnection), before) << "no check while hidden";

    // Showing the window triggers the postponed check. The further pumping after the first new
    // line would reveal a second check for the other change.
    window->Show();
    EXPECT_TRUE(pumpUntil([&] { return count(logged(), noConnection) == before + 1; }));
    pumpEvents(100);
    EXPECT_EQ(count(logged(), noConnection), before + 1) << "one check";

    std::thread worker([window] { window->databaseChanged("Threaded", wxString()); });
    // The join comes before any events are pumped, so the call has to return without waiting for
    // the GUI thread. The title is then changed from the event loop, which is why the test waits
    // for it.
    worker.join();
    EXPECT_TRUE(pumpUntil([&] { return window->GetTitle() == wxString(kTitle) + " - Database: Threaded"; }));
}

TEST_F(GuiWindowMain, BusyStateNestsAndDisablesTheWindow)
{
    WindowMain* window = ready();
    // The calls are counted: two begins give depth 2, the first end leaves 1 and the window
    // disabled, and only the second end reaches 0 and enables it.
    window->busyStateBegin();
    window->busyStateBegin();
    EXPECT_EQ(window->getBusyDepth(), 2);
    EXPECT_FALSE(window->IsEnabled());
    // The busy cursor is global to the program, so a missing end would also show outside this
    // window.
    EXPECT_TRUE(wxIsBusy());
    window->busyStateEnd();
    EXPECT_FALSE(window->IsEnabled());
    window->busyStateEnd();
    EXPECT_TRUE(window->IsEnabled());
    EXPECT_TRUE(window->getRootBar()->IsEnabled());
    EXPECT_FALSE(wxIsBusy());
    EXPECT_EQ(count(logged(), "busyStateBegin"), 2);
    EXPECT_EQ(count(logged(), "busyStateEnd"), 2);
}

TEST_F(GuiWindowMain, ImportGuard)
{
    // The result is true when the caller may go on. The box member tells whether a refusal is also
    // explained to the user.
    struct Case
    {
        bool manual;
        int autoState;
        const char* message;
        bool result;
        bool box;
    };
    // Either kind of import is enough to refuse. In the last case both run, but the empty message
    // makes the refusal silent.
    const Case cases[] = {
        {false, 0, "Stop the import first.", true, false},
        {true, 0, "Stop the import first.", false, true},
        {false, 2, "Stop the import first.", false, true},
        {true, 2, "", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.manual ? "manual" : "auto");
        (*m_services)->manualImportRunning = [&] { return c.manual; };
        (*m_services)->manualImportStatus = [] { return 7; };
        (*m_services)->autoImportState = [&] { return c.autoState; };
        m_boxes->asked.clear();
        // The log grows over the cases, so only the difference counts. The status line is tied to
        // the box and not to the manual import: the third case logs it too, although only the
        // automatic import runs.
        const int before = count(m_user->logged("System"), "Manual Import: 7");
        // A free function that needs no main window; this test does not create one.
        EXPECT_EQ(prvVerifyNotImporting(c.message), c.result);
        ASSERT_EQ(m_boxes->asked.size(), c.box ? 1u : 0u);
        EXPECT_EQ(count(m_user->logged("System"), "Manual Import: 7"), before + (c.box ? 1 : 0));
        if (c.box)
        {
            EXPECT_EQ(utf8(m_boxes->asked[0].caption), "Import is Running");
            EXPECT_EQ(m_boxes->asked[0].style, wxOK | wxICON_INFORMATION);
        }
    }
}

TEST_F(GuiWindowMain, MinimisingMakesTheDockIconOnlyWhenAskedTo)
{
    WindowMain* window = ready();
    // The event is built by hand and passed straight to the handler, so the test does not depend
    // on a window manager that really minimises windows.
    wxIconizeEvent iconized(window->GetId(), true);
    window->winMinimize(iconized);
    EXPECT_EQ(window->getDockIcon(), nullptr);
    // The same event now gives the other result, so the setting is read at each minimise and not
    // just once at the start.
    GuiOptions::setMinimizeToTray(true);
    window->winMinimize(iconized);
    EXPECT_NE(window->getDockIcon(), nullptr);
    wxIconizeEvent restored(window->GetId(), false);
    window->winMinimize(restored);
}

TEST_F(GuiWindowMain, StaleHandsAreOfferedToTheSetupAssistant)
{
    WindowMain* window = ready();
    // The recorder is installed after the start, so only calls caused by the events below are
    // noted.
    std::vector<std::string> assistant;
    (*m_services)->setupAssistant = [&](wxWindow* parent, bool first, bool existing)
    {
        assistant.push_back(std::string(parent == window ? "main" : "other") + (first ? " first" : "") +
                            (existing ? " existing" : ""));
    };
    wxCommandEvent event(vnEVT_SETUP_IMPORT_HANDS, 77);
    // With No the question is asked but the assistant is not called. The second event with Yes
    // brings the total to two boxes and one call.
    m_boxes->answers["Stale Hands Import"] = wxNO;
    window->GetEventHandler()->ProcessEvent(event);
    EXPECT_TRUE(assistant.empty());
    m_boxes->answers["Stale Hands Import"] = wxYES;
    window->GetEventHandler()->ProcessEvent(event);
    // The parent is the main window and the existing flag is set, unlike the first run, which
    // passes no parent and sets the first flag.
    EXPECT_EQ(assistant, std::vector<std::string>{"main existing"});
    ASSERT_EQ(m_boxes->asked.size(), 2u);
    EXPECT_EQ(m_boxes->asked[0].style, wxYES_NO | wxICON_EXCLAMATION);
}
