// The Configure Sites page on screen over site interfaces that the test registers with
// the program's registry: the list of automatically importable sites, the inner steps
// with their captions, Previous and Next (rebuilding only from the site list), the site's
// own panel for a site without pages, the panel picked for each kind of item, the item
// panels' signals, and the import options with the database choice.

#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ControlFrameFixture.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Database/ConnectionManager.h"
#include "FakeConfigSites.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Setup/vnConfigPanelPrefSeat.h"
#include "Gui/Setup/vnConfigPanels.h"
#include "Gui/Setup/vnConfigSites.h"
#include "Gui/Sites/SiteConfigPanels.h"
#include "HandHistory/Input/SiteConfig.h"
#include "Sites/PokerStars/PokerStarsInstall.h"
#include "Sites/PokerStars/PokerStarsOptions.h"
#include "Sites/ProgramSites.h"
#include "Support/LoggedUserFolder.h"

namespace
{
using ControlFrame::mouse;
using FakeConfigSites::page;
using FakeConfigSites::pages;
using FakeConfigSites::Site;

// What the sites' setters received, in order.
std::vector<std::string> g_stored;

// The three store functions put a tagged line into one shared list, so a single comparison checks
// the values, their order and how often the signals fired: true becomes "bool on".
void storeBool(bool on)
{
    g_stored.push_back(on ? "bool on" : "bool off");
}
void storeDirectory(const wxString& directory)
{
    g_stored.push_back("directory " + directory.utf8_string());
}
void storeList(Array<wxString> list)
{
    // Each entry is added with a space before it: /a and /b give "list /a /b", and an empty list
    // gives just "list".
    std::string text = "list";
    for (const wxString& entry : list)
        text += " " + entry.utf8_string();
    g_stored.push_back(text);
}

// The answer detectOne gives. The detector is handed over as a plain function without arguments,
// so a test sets this variable before it presses Auto Detect.
wxString g_detected;
wxString detectOne()
{
    return g_detected;
}
// The same for detectList. It keeps its entries from one test to the next, so a test that counts
// on the contents must assign it afresh.
Array<wxString> g_detectedList;
Array<wxString> detectList()
{
    return g_detectedList;
}

// Presses and releases the mouse inside the toggle instead of setting its value, so the change
// takes the user's way and the connected signals fire. The toggle must not be null.
void flip(vnImageToggleButton* toggle)
{
    mouse(toggle, wxEVT_LEFT_DOWN, wxPoint(3, 3));
    mouse(toggle, wxEVT_LEFT_UP, wxPoint(3, 3));
}

// The texts of the static texts below the window, at any depth, in creation order.
void texts(wxWindow* window, std::vector<wxString>& out, bool shownOnly)
{
    for (wxWindow* child : window->GetChildren())
    {
        // A hidden child is left out with everything below it, even if the windows inside it are
        // themselves marked as shown.
        if (shownOnly && !child->IsShown())
            continue;
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            out.push_back(text->GetLabel());
        texts(child, out, shownOnly);
    }
}

// Compares whole labels and includes hidden windows, so a match does not prove that the text is
// visible. Tests that care about the step in view pass shownItems() as the window.
bool hasText(wxWindow* window, const wxString& wanted)
{
    std::vector<wxString> all;
    texts(window, all, false);
    return std::find(all.begin(), all.end(), wanted) != all.end();
}

// Unlike texts(), this looks at direct children only; a T nested one level deeper is not found.
// Classes derived from T match too, and the result keeps the order of the child list.
template <typename T>
std::vector<T*> childrenOf(wxWindow* window)
{
    std::vector<T*> out;
    for (wxWindow* child : window->GetChildren())
        if (auto* found = dynamic_cast<T*>(child))
            out.push_back(found);
    return out;
}

// Registers five fake sites for each test, with A switched on from the start. A test gives the
// sites their page callbacks, builds the page with makePage() and then drives it with flip(),
// next() and prev().
class GuiConfigSites : public ControlFrameFixture
{
protected:
    GuiConfigSites() : ControlFrameFixture({.title = "sites", .at = {40, 40}, .size = {1000, 760}}) {}

    void beforeFrame() override
    {
        wxInitAllImageHandlers();
        m_log = std::make_unique<TestSupport::LoggedUserFolder>();
        // The list is global and the tests compare it as a whole, so entries left from an earlier
        // test would break them.
        g_stored.clear();
        // Registry order is list order; B cannot be imported automatically.
        a = FakeConfigSites::site(9201, "A Site");
        b = FakeConfigSites::site(9202, "B Site");
        c = FakeConfigSites::site(9203, "C Site");
        d = FakeConfigSites::site(9204, "D Site");
        e = FakeConfigSites::site(9205, "E Site");
        a->suggest = true;
        b->autoImport = false;
        // B suggests itself and has a page of its own, so if autoImport were ignored, B would turn
        // up in the list and raise the step counts.
        b->suggest = true;
        b->pages = [](Site* self, SlotContainer&) {
            return pages({page({new vnSiteConfigText(self, "B's note", false, false)})});
        };
    }
    void beforeClose() override
    {
        // The chooser is not tied to a panel. Without this, the one a test installed would still
        // answer in the next test.
        vnConfigPanelDirectory::setChooser(nullptr);
    }
    void afterClose() override { m_log.reset(); }

    // Anything the page takes over when it is built, such as the active database, must be set
    // before this call. The sites' page callbacks are asked later, by next() from the site list.
    vnConfigSites* makePage()
    {
        m_page = new vnConfigSites(m_panel, nullptr);
        pumpEvents(20);
        return m_page;
    }

    static vnImageToggleButton* switchOf(vnConfigSites* page, Site* site)
    {
        for (const auto& [toggle, listed] : page->getSiteEntries())
            if (listed == site)
                return toggle;
        // Null means that the site is not in the list, as for B; such a result must not be passed
        // to flip().
        return nullptr;
    }

    // The caption and the header title of the container in view.
    static wxString caption(vnConfigSites* page)
    {
        const int index = page->getCurrentIndex();
        // The index is -1 while the site list is in view; no container has a caption then, so the
        // result is empty.
        return index >= 0 ? page->getContainers()[index]->stepCaption->GetLabel() : wxString();
    }

    // Needs a step in view: while the site list is shown the index is -1 and there is no container
    // to look into. A container holds all pages of one site, and the one marked as shown is the
    // current step.
    vnConfigSites::vnSiteItems* shownItems(vnConfigSites* page)
    {
        vnConfigSites::vnSiteContainer* container = page->getContainers()[page->getCurrentIndex()];
        for (vnConfigSites::vnSiteItems* items : container->pages)
            if (items->IsShown())
                return items;
        return nullptr;
    }

    std::unique_ptr<TestSupport::LoggedUserFolder> m_log;
    Site* a = nullptr;
    Site* b = nullptr;
    Site* c = nullptr;
    Site* d = nullptr;
    Site* e = nullptr;
    vnConfigSites* m_page = nullptr;
};

TEST_F(GuiConfigSites, TheListHoldsTheAutoImportableSitesThreeToARow)
{
    vnConfigSites* page = makePage();
    // The cast below is unchecked, which holds as long as the page lists only sites this fixture
    // registered. Comparing pointers also checks the order.
    std::vector<Site*> listed;
    for (const auto& entry : page->getSiteEntries())
        listed.push_back(static_cast<Site*>(entry.second));
    EXPECT_EQ(listed, (std::vector<Site*>{a, c, d, e})) << "B cannot be imported automatically";
    EXPECT_TRUE(switchOf(page, a)->getValue()) << "A suggests automatic import";
    EXPECT_FALSE(switchOf(page, c)->getValue());

    // Twelve columns: icon, name, switch and a spacer for each of three sites.
    wxPanel* list = page->getSiteList();
    // The page has no accessor for the grid, so it is searched for among the sizers directly
    // inside the list's sizer.
    wxFlexGridSizer* grid = nullptr;
    for (wxSizerItem* item : list->GetSizer()->GetChildren())
        if (auto* found = dynamic_cast<wxFlexGridSizer*>(item->GetSizer()))
            grid = found;
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetCols(), 12);
    // Four listed sites with four cells each make 16: A, C and D fill the first row and E starts
    // the second. With B it would be 20.
    EXPECT_EQ(grid->GetItemCount(), 16u);
    EXPECT_TRUE(hasText(list, "A Site:"));
    EXPECT_FALSE(hasText(list, "B Site:"));
    EXPECT_TRUE(hasText(list, "Select Sites"));
    EXPECT_TRUE(hasText(list, "Which sites do you play on?"));
    EXPECT_GE(page->GetSize().x, 750);
    EXPECT_GE(page->GetSize().y, 560);
    EXPECT_GE(page->GetMinSize().x, 750);

    // In list order, whatever order the switches were turned on in.
    flip(switchOf(page, e));
    flip(switchOf(page, c));
    std::vector<int> ids;
    for (const int id : page->getEnabledSites())
        ids.push_back(id);
    // A was on from the start, E was turned on before C, and D stays off; the IDs still come in
    // list order.
    EXPECT_EQ(ids, (std::vector<int>{9201, 9203, 9205}));
    flip(switchOf(page, a));
    // Turning A off leaves C and E.
    EXPECT_EQ(page->getEnabledSites().getCount(), 2);
}

TEST_F(GuiConfigSites, StepCaptionsCountEveryInnerStepAndPreviousWalksBack)
{
    // A brings two pages and C one. With the import options that makes 2 + 1 + 1 = 4 steps, spread
    // over three containers.
    a->pages = [](Site* self, SlotContainer&) {
        return pages({page({new vnSiteConfigText(self, "A one", false, false)}),
                      page({new vnSiteConfigText(self, "A two", false, false)})});
    };
    c->pages = [](Site* self, SlotContainer&) {
        return pages({page({new vnSiteConfigText(self, "C one", true, true)})});
    };
    vnConfigSites* page = makePage();
    // A is already on by its own suggestion, so one flip is enough to have both sites in the
    // sequence.
    flip(switchOf(page, c));
    EXPECT_TRUE(page->isWizard());
    EXPECT_FALSE(page->showFinish());
    EXPECT_TRUE(page->canDoNext());
    // The site list is the start of the sequence, so there is nothing to go back to.
    EXPECT_FALSE(page->canDoPrev());

    // What one call of next() must lead to: the container in view, its caption, a text on the
    // shown page, and whether a further step follows.
    struct Step
    {
        int container;
        const char* caption;
        const char* text;
        bool canNext;
    };
    // The container index stays at 0 for both of A's pages while the caption counts on, so
    // captions number the pages and not the containers. Only the import options at the end refuse
    // Next.
    const std::vector<Step> forward = {
        {0, "Step 1 of 4", "A one", true},
        {0, "Step 2 of 4", "A two", true},
        {1, "Step 3 of 4", "C one", true},
        {2, "Step 4 of 4", "Import Existing Hand Histories (Recommended):", false},
    };
    for (const Step& s : forward)
    {
        page->next();
        SCOPED_TRACE(s.caption);
        EXPECT_EQ(page->getCurrentIndex(), s.container);
        EXPECT_EQ(caption(page), s.caption);
        EXPECT_TRUE(hasText(shownItems(page), s.text));
        EXPECT_EQ(page->canDoNext(), s.canNext);
        EXPECT_TRUE(page->canDoPrev());
        EXPECT_FALSE(page->getSiteList()->IsShown());
        // Exactly one container may be visible; the others stay built but hidden.
        for (int i = 0; i < page->getContainers().getCount(); ++i)
            EXPECT_EQ(page->getContainers()[i]->IsShown(), i == s.container);
    }
    ASSERT_EQ(page->getContainers().getCount(), 3);
    EXPECT_TRUE(hasText(page->getContainers()[0], "Configure A Site"));
    EXPECT_TRUE(hasText(page->getContainers()[1], "Configure C Site"));
    EXPECT_TRUE(hasText(page->getContainers()[2], "Import Options"));
    // Four calls of next() asked A for its pages once: they are made when leaving the site list
    // and then only shown in turn.
    EXPECT_EQ(a->pagesAsked, 1);

    // Back: C's page, then A's pages from its last, then the site list.
    page->prev();
    // One step back from the import options, so there is a step ahead again.
    EXPECT_TRUE(page->canDoNext());
    EXPECT_EQ(caption(page), "Step 3 of 4");
    page->prev();
    EXPECT_EQ(caption(page), "Step 2 of 4") << "A keeps the page it showed when it was left";
    page->prev();
    EXPECT_EQ(caption(page), "Step 1 of 4");
    // Going back from the first step leaves the containers for the site list, which is index -1.
    page->prev();
    EXPECT_EQ(page->getCurrentIndex(), -1);
    EXPECT_TRUE(page->getSiteList()->IsShown());
    EXPECT_FALSE(page->canDoPrev());
    EXPECT_EQ(a->pagesAsked, 1) << "Previous never rebuilds";

    // Next from the list rebuilds from the sites, now without C.
    flip(switchOf(page, c));
    page->next();
    EXPECT_EQ(a->pagesAsked, 2);
    // C is switched off now, so the rebuild does not ask it and its count stays at 1.
    EXPECT_EQ(c->pagesAsked, 1);
    EXPECT_EQ(page->getContainers().getCount(), 2);
    // Two pages of A and the import options make three steps, in two containers.
    EXPECT_EQ(caption(page), "Step 1 of 3");
}

TEST_F(GuiConfigSites, ASiteWithoutPagesShowsItsOwnPanel)
{
    // A gets a page with an item as the counterpart to C, whose callback is left unset.
    a->pages = [](Site* self, SlotContainer&) {
        return pages({page({new vnSiteConfigText(self, "A one", false, false)})});
    };
    vnConfigSites* page = makePage();
    flip(switchOf(page, c)); // C returns no pages
    page->next();
    EXPECT_EQ(a->ownPanels, 0) << "a page with items never gets the site's own panel";
    page->next();
    // A site without pages still takes one step: one for A, one for C, one for the import options.
    EXPECT_EQ(caption(page), "Step 2 of 3");
    vnConfigSites::vnSiteItems* items = shownItems(page);
    ASSERT_NE(items, nullptr);
    std::vector<vnConfigPanelFromInterface*> own = childrenOf<vnConfigPanelFromInterface>(items);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(c->ownPanels, 1);
    // The site's panel sits inside a vnConfigPanelFromInterface, so it is looked up by name below
    // that wrapper rather than among the children of the page.
    EXPECT_NE(wxWindow::FindWindowByName("own panel of C Site", own[0]), nullptr);
    // The wrapper is the only child: nothing else is put on the page of a site without items.
    EXPECT_EQ(items->GetChildren().GetCount(), 1u);
    page->next();
    EXPECT_EQ(caption(page), "Step 3 of 3");
    EXPECT_FALSE(page->canDoNext());
}

TEST_F(GuiConfigSites, EverySwitchOffLeadsStraightToTheImportOptions)
{
    vnConfigSites* page = makePage();
    // A is the only site that starts switched on, so this leaves none enabled.
    flip(switchOf(page, a));
    page->next();
    ASSERT_EQ(page->getContainers().getCount(), 1);
    EXPECT_EQ(caption(page), "Step 1 of 1");
    EXPECT_FALSE(page->canDoNext());
    // The only step still leads back to the site list, where a site can be switched on after all.
    EXPECT_TRUE(page->canDoPrev());
}

TEST_F(GuiConfigSites, EachItemKindGetsItsPanel)
{
    a->pages = [](Site* self, SlotContainer&) {
        Array<wxString> none;
        // One table size, and below it one image and one list of points to go with it, both empty:
        // the test needs only the kind of the item, not a usable seat picture.
        Array<int> sizes = FakeConfigSites::ints({6});
        Array<wxString> images;
        images.add(wxString());
        Array<Array<wxPoint>> points;
        points.add(Array<wxPoint>());
        return pages({page({new vnSiteConfigBoolean(self, "Title", "Question?", true),
                            new vnSiteConfigDirectory(self, "/hh", wxString(), nullptr),
                            new vnSiteConfigDirectories(self, none, wxString(), &detectList),
                            new vnSiteConfigDatabases(self, none, wxString(), &detectList),
                            new vnSiteConfigPreferredSeat(self, sizes, FakeConfigSites::ints({0}), images, points,
                                                          wxSize(10, 10), wxString()),
                            new vnSiteConfigBase(self), // a kind without a panel
                            new vnSiteConfigText(self, "Last", false, false)})});
    };
    vnConfigSites* page = makePage();
    page->next();
    vnConfigSites::vnSiteItems* items = shownItems(page);
    ASSERT_NE(items, nullptr);
    // All seven items are kept, although one of them gets no panel; the children counted below are
    // therefore one fewer.
    EXPECT_EQ(items->items.getCount(), 7);
    // Names the children in creation order. A child of an unexpected class is recorded as "other"
    // instead of being dropped, so a surplus window fails the comparison too.
    std::vector<std::string> kinds;
    for (wxWindow* child : items->GetChildren())
    {
        if (dynamic_cast<vnConfigPanelBoolean*>(child))
            kinds.push_back("boolean");
        else if (dynamic_cast<vnConfigPanelDirectory*>(child))
            kinds.push_back("directory");
        else if (dynamic_cast<vnConfigPanelDirectories*>(child))
            kinds.push_back("directories");
        else if (dynamic_cast<vnConfigPanelDatabases*>(child))
            kinds.push_back("databases");
        else if (dynamic_cast<vnConfigPanelPrefSeat*>(child))
            kinds.push_back("seats");
        else if (dynamic_cast<vnConfigPanelText*>(child))
            kinds.push_back("text");
        else
            kinds.push_back("other");
    }
    // The item without a panel leaves no gap or placeholder, and the text after it still gets its
    // panel.
    EXPECT_EQ(kinds, (std::vector<std::string>{"boolean", "directory", "directories", "databases", "seats", "text"}));
    EXPECT_EQ(a->ownPanels, 0);
}

// ---- the item panels --------------------------------------------------------------------

TEST_F(GuiConfigSites, TheYesNoPanelEmitsEveryFlipAndKeepsTheItem)
{
    SlotContainer slots;
    vnSiteConfigBoolean item(a, "A Title", "Does it?", true);
    // Connects the item's signal to the recording function in the way a site connects its setter.
    slots.addSlot(item.sigChanged.connect(new Slot_1_Func<bool>(&item.sigChanged, &storeBool)));
    auto* panel = new vnConfigPanelBoolean(m_panel, &item);
    EXPECT_TRUE(panel->getSwitch()->getValue());
    flip(panel->getSwitch());
    flip(panel->getSwitch());
    // The switch starts on, so the first flip reports off and the second reports on; building the
    // panel reports nothing.
    EXPECT_EQ(g_stored, (std::vector<std::string>{"bool off", "bool on"}));
    EXPECT_TRUE(item.value) << "the item keeps its first value";
    EXPECT_EQ(dynamic_cast<wxStaticBoxSizer*>(panel->GetSizer())->GetStaticBox()->GetLabel(), "A Title");
    EXPECT_TRUE(hasText(panel, "Does it?"));
    panel->Destroy();
}

TEST_F(GuiConfigSites, TheDirectoryPanelDetectsAndChoosesFromTheAppFolder)
{
    SlotContainer slots;
    TestSupport::TempDir folder;
    vnSiteConfigDirectory plain(a, "/no/such/folder", wxString(), nullptr);
    slots.addSlot(plain.sigChanged.connect(new Slot_1_Func<const wxString&>(&plain.sigChanged, &storeDirectory)));
    auto* without = new vnConfigPanelDirectory(m_panel, &plain);
    // No detector function was given, so the button is not created at all; "Change" is there in
    // either case.
    EXPECT_EQ(wxWindow::FindWindowById(vnConfigPanelDirectory::ID_AUTO_DETECT, without), nullptr);
    EXPECT_NE(wxWindow::FindWindowById(vnConfigPanelDirectory::ID_CHANGE, without), nullptr);
    EXPECT_EQ(without->getField()->GetValue(), "/no/such/folder");
    EXPECT_EQ(dynamic_cast<wxStaticBoxSizer*>(without->GetSizer())->GetStaticBox()->GetLabel(),
              "A Site Hand History Directory");

    // "Change" starts at the application folder when the field's folder does not exist.
    static wxString s_start;
    // Static, so that the chooser below can use it without capturing anything. An empty answer
    // stands for a cancelled dialog.
    static wxString s_answer;
    vnConfigPanelDirectory::setChooser([](wxWindow*, const wxString& message, const wxString& start) {
        EXPECT_EQ(message, "Choose Directory");
        s_start = start;
        return s_answer;
    });
    s_answer = wxString(); // cancelled
    wxCommandEvent press(wxEVT_BUTTON, vnConfigPanelDirectory::ID_CHANGE);
    // Sends the button's command straight to the panel, so the test depends on the ID and not on
    // where the button lies.
    without->GetEventHandler()->ProcessEvent(press);
    EXPECT_EQ(s_start, Options::getAppDirectory());
    // After a cancelled dialog the field keeps its text and no signal is sent, even though the
    // folder does not exist.
    EXPECT_EQ(without->getField()->GetValue(), "/no/such/folder");
    EXPECT_TRUE(g_stored.empty());
    s_answer = folder.path();
    without->GetEventHandler()->ProcessEvent(press);
    EXPECT_EQ(without->getField()->GetValue(), folder.path());
    without->GetEventHandler()->ProcessEvent(press);
    EXPECT_EQ(s_start, folder.path()) << "an existing folder is the start";
    // Three presses but two entries: the cancelled one stored nothing, while choosing the folder
    // already in the field was reported again.
    EXPECT_EQ(g_stored.size(), 2u);
    EXPECT_EQ(g_stored[0], "directory " + folder.path().utf8_string());
    // The click is logged before the outcome matters, so the cancelled press counts as well.
    EXPECT_EQ(m_log->logged("vnConfigPanelDirectory"), (std::vector<wxString>{"Clicked: Dir", "Clicked: Dir",
                                                                               "Clicked: Dir"}));

    // With detection: "Auto Detect", whose empty answer is shown and passed on too.
    g_stored.clear();
    vnSiteConfigDirectory detecting(a, wxString(), wxString(), &detectOne);
    slots.addSlot(
        detecting.sigChanged.connect(new Slot_1_Func<const wxString&>(&detecting.sigChanged, &storeDirectory)));
    auto* with = new vnConfigPanelDirectory(m_panel, &detecting);
    ASSERT_NE(wxWindow::FindWindowById(vnConfigPanelDirectory::ID_AUTO_DETECT, with), nullptr);
    g_detected = "/detected/hh";
    wxCommandEvent detect(wxEVT_BUTTON, vnConfigPanelDirectory::ID_AUTO_DETECT);
    with->GetEventHandler()->ProcessEvent(detect);
    EXPECT_EQ(with->getField()->GetValue(), "/detected/hh");
    g_detected = wxString();
    with->GetEventHandler()->ProcessEvent(detect);
    EXPECT_EQ(with->getField()->GetValue(), "");
    // The second entry ends in a space because an empty path follows the tag: a detection without
    // a result overwrites the folder found before.
    EXPECT_EQ(g_stored, (std::vector<std::string>{"directory /detected/hh", "directory "}));
    EXPECT_TRUE(detecting.directory.empty()) << "the item keeps its value";
}

TEST_F(GuiConfigSites, TheNoticeComesFirstInDarkRed)
{
    Array<wxString> none;
    vnSiteConfigDirectories noted(a, none, "The client does not appear to be installed.", &detectList);
    vnSiteConfigDirectories quiet(a, none, wxString(), &detectList);
    vnSiteConfigDirectory single(a, "/hh", "Single notice.", nullptr);
    auto* withNotice = new vnConfigPanelDirectories(m_panel, &noted);
    auto* withoutNotice = new vnConfigPanelDirectories(m_panel, &quiet);
    auto* singleNotice = new vnConfigPanelDirectory(m_panel, &single);

    // Searches the static box, since the panel's controls are children of the box and not of the
    // panel. It returns the text created first, or null if the box has none.
    auto firstText = [](wxWindow* panel) -> wxStaticText* {
        wxWindow* box = dynamic_cast<wxStaticBoxSizer*>(panel->GetSizer())->GetStaticBox();
        for (wxWindow* child : box->GetChildren())
            if (auto* text = dynamic_cast<wxStaticText*>(child))
                return text;
        return nullptr;
    };
    wxStaticText* notice = firstText(withNotice);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->GetLabel(), "The client does not appear to be installed.");
    EXPECT_EQ(notice->GetForegroundColour(), wxColour(150, 0, 0));
    // The cast to size_t is needed: GetItem also accepts a window or a sizer pointer, and a bare 0
    // would be ambiguous.
    wxSizerItem* first = withNotice->GetSizer()->GetItem(size_t(0));
    EXPECT_EQ(first->GetWindow(), notice) << "the notice is first in the box";
    EXPECT_EQ(firstText(withoutNotice), nullptr) << "no notice, no text";
    EXPECT_EQ(dynamic_cast<wxStaticBoxSizer*>(withoutNotice->GetSizer())->GetStaticBox()->GetLabel(),
              "A Site Directories Configuration");
    wxStaticText* singleText = firstText(singleNotice);
    ASSERT_NE(singleText, nullptr);
    EXPECT_EQ(singleText->GetLabel(), "Single notice.");
    EXPECT_EQ(singleText->GetForegroundColour(), wxColour(150, 0, 0));
    // The single-folder panel has one more level than the list panel: its box holds an inner
    // sizer, and the notice is the first item of that one.
    wxSizer* inner = singleNotice->GetSizer()->GetItem(size_t(0))->GetSizer();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetItem(size_t(0))->GetWindow(), singleText);
    EXPECT_TRUE(inner->GetItem(inner->GetItemCount() - 1)->IsSpacer()) << "a stretch closes a box with a notice";
    vnSiteConfigDirectory silent(a, "/hh", wxString(), nullptr);
    auto* silentPanel = new vnConfigPanelDirectory(m_panel, &silent);
    wxSizer* silentInner = silentPanel->GetSizer()->GetItem(size_t(0))->GetSizer();
    // Neither a notice nor the closing stretch is added without a notice text, which leaves just
    // the two rows.
    ASSERT_EQ(silentInner->GetItemCount(), 2u) << "the label row and the field row only";
    EXPECT_FALSE(silentInner->GetItem(size_t(1))->IsSpacer());
    // This panel has a label of its own, so firstText finds that one here; a null result cannot be
    // expected as it was for the list panel.
    EXPECT_EQ(firstText(silentPanel)->GetLabel(), "Directory:");
}

TEST_F(GuiConfigSites, TheListsEmitTheWholeList)
{
    SlotContainer slots;
    TestSupport::TempDir one;
    TestSupport::TempDir two;
    Array<wxString> start;
    // This folder is never created. A panel that checked the folders it is given would drop it and
    // show an empty list.
    start.add("/stored/not/checked");
    vnSiteConfigDirectories folders(a, start, wxString(), &detectList);
    vnSiteConfigDatabases databases(a, start, wxString(), &detectList);
    slots.addSlot(folders.sigChanged.connect(new Slot_1_Func<Array<wxString>>(&folders.sigChanged, &storeList)));
    slots.addSlot(databases.sigChanged.connect(new Slot_1_Func<Array<wxString>>(&databases.sigChanged, &storeList)));
    auto* folderPanel = new vnConfigPanelDirectories(m_panel, &folders);
    auto* databasePanel = new vnConfigPanelDatabases(m_panel, &databases);
    EXPECT_EQ(folderPanel->getList()->getDirectories().getCount(), 1) << "set without validation";
    EXPECT_TRUE(hasText(databasePanel, "Hand History Databases:"));
    EXPECT_EQ(dynamic_cast<wxStaticBoxSizer*>(databasePanel->GetSizer())->GetStaticBox()->GetLabel(),
              "A Site Database Configuration");

    // Starts from an empty list, because the global may still hold folders from another test. The
    // two added folders really exist.
    g_detectedList = Array<wxString>();
    g_detectedList.add(one.path());
    g_detectedList.add(two.path());
    wxCommandEvent detect(wxEVT_BUTTON, vnDirList::ID_AUTODETECT);
    folderPanel->getList()->btnAutoDetect(detect);
    databasePanel->getList()->btnAutoDetect(detect);
    const std::string both = "list " + one.path().utf8_string() + " " + two.path().utf8_string();
    // Each panel reports once, with both folders in a single signal rather than one signal per
    // folder. The folder set at the start is missing from the text: detection replaces the list
    // and does not add to it.
    EXPECT_EQ(g_stored, (std::vector<std::string>{both, both}));
    EXPECT_EQ(folders.directories.getCount(), 1) << "the item keeps its list";
}

TEST_F(GuiConfigSites, ABoldCentredTextSitsInTheMiddle)
{
    vnSiteConfigText centred(a, "In the middle", true, true);
    vnSiteConfigText plain(a, "On the left", false, false);
    auto* middle = new vnConfigPanelText(m_panel, &centred);
    auto* left = new vnConfigPanelText(m_panel, &plain);
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    column->Add(middle, 0, wxEXPAND);
    column->Add(left, 0, wxEXPAND);
    // From here the panel owns the sizer. Sizes are then set and laid out by hand, outermost
    // first, because the positions checked below mean nothing until the panels have their width.
    m_panel->SetSizer(column);
    m_panel->SetSize(800, 300);
    m_panel->Layout();
    middle->Layout();
    left->Layout();
    pumpEvents(20);
    wxStaticText* shown = childrenOf<wxStaticText>(middle)[0];
    wxStaticText* other = childrenOf<wxStaticText>(left)[0];
    EXPECT_EQ(shown->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_NE(other->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    // The middle of the text itself: a text 200 wide at x = 300 is centred on 400, half of a panel
    // 800 wide. Two pixels are allowed for rounding.
    const int centre = shown->GetPosition().x + shown->GetSize().x / 2;
    EXPECT_NEAR(centre, middle->GetSize().x / 2, 2);
    // The plain text starts at the left edge, with only the border of three pixels before it.
    EXPECT_EQ(other->GetPosition().x, 3);
}

// ---- the import options -----------------------------------------------------------------

TEST_F(GuiConfigSites, TheImportOptionsWriteThePage)
{
    // The names and the active database are set before the page is built, which takes its target
    // from them: second_db, not simply the first entry.
    DatabaseOptions::name(0, "first_db");
    DatabaseOptions::name(1, "second_db");
    ConnectionManager::inst()->setActiveDatabaseName("second_db");
    vnConfigSites* page = makePage();
    EXPECT_TRUE(page->importFiles);
    EXPECT_TRUE(page->moveFiles);
    EXPECT_EQ(page->targetDatabase, "second_db");
    // With A off no site is left, so the next step is already the one with the import options.
    flip(switchOf(page, a));
    page->next();
    vnConfigSites::vnSiteItems* items = shownItems(page);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->name, "IMPORT");
    std::vector<vnConfigPanelFinalOptions*> found = childrenOf<vnConfigPanelFinalOptions>(items);
    ASSERT_EQ(found.size(), 1u);
    vnConfigPanelFinalOptions* options = found[0];
    EXPECT_TRUE(hasText(options, "Move Files After Import (Recommended):"));
    EXPECT_TRUE(hasText(options, "Import Into Database:"));

    vnComboBox* choice = options->getDatabaseChoice();
    ASSERT_EQ(choice->GetCount(), 2u);
    EXPECT_EQ(choice->GetString(0), "first_db");
    EXPECT_EQ(choice->GetString(1), "second_db");
    // The preselected entry follows the active database, which is second in the list and so has
    // index 1.
    EXPECT_EQ(choice->GetSelection(), 1);
    choice->SetSelection(0);
    // The event is made by hand and carries the control as its object, so the panel's handler runs
    // as it does after a user's choice.
    wxCommandEvent chosen(wxEVT_COMBOBOX, choice->GetId());
    chosen.SetEventObject(choice);
    options->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(page->targetDatabase, "first_db");

    EXPECT_TRUE(options->getMoveSwitch()->getValue());
    flip(options->getMoveSwitch());
    EXPECT_FALSE(page->moveFiles);
    // Moving can be turned off alone; importing stays on.
    EXPECT_TRUE(page->importFiles);
    flip(options->getImportSwitch());
    EXPECT_FALSE(page->importFiles);
    // Moving was already off before this flip, so this shows only that turning the import off does
    // not bring it back.
    EXPECT_FALSE(page->moveFiles);
    // The connection manager is shared by the whole process, so the name is cleared for the tests
    // that follow.
    ConnectionManager::inst()->setActiveDatabaseName(wxString());
}

TEST_F(GuiConfigSites, TheSitesSettersEndWithThePage)
{
    static int s_calls = 0;
    // The initialiser above runs only once per process; the assignment makes the count start at
    // zero when the test is repeated.
    s_calls = 0;
    a->pages = [](Site* self, SlotContainer& slots) {
        auto* question = new vnSiteConfigBoolean(self, "T", "Q", false);
        // The connection goes into the container the page passes in, which ties it to the page's
        // life and not to the item's.
        slots.addSlot(question->sigChanged.connect(
            new Slot_1_Func<bool>(&question->sigChanged, [](bool) { ++s_calls; })));
        return pages({page({question})});
    };
    vnConfigSites* page = makePage();
    page->next();
    // Copies the smart pointers, so the items outlive the page. Without this copy the signal sent
    // after Destroy() would come from a deleted item.
    Array<SmartPointer<vnSiteConfigBase>> kept = shownItems(page)->items;
    auto* question = wxDynamicCast(kept[0].get(), vnSiteConfigBoolean);
    ASSERT_NE(question, nullptr);
    question->sigChanged.emit(true);
    // Proves that the connection worked while the page was alive; otherwise the unchanged count
    // below would show nothing.
    EXPECT_EQ(s_calls, 1);
    page->Destroy();
    // The fixture must not keep a pointer to the destroyed page.
    m_page = nullptr;
    question->sigChanged.emit(true);
    EXPECT_EQ(s_calls, 1) << "the page's slots cut the site's setter";
}
} // namespace

// ---- the program's own sites --------------------------------------------------------------

namespace
{
// Works on the sites the program itself registers instead of fakes, so the real items, panels and
// stored settings are exercised together.
class GuiConfigSitesProgram : public ControlFrameFixture
{
protected:
    GuiConfigSitesProgram() : ControlFrameFixture({.title = "program sites", .at = {40, 40}, .size = {1000, 760}}) {}

    void beforeFrame() override
    {
        wxInitAllImageHandlers();
        m_log = std::make_unique<TestSupport::LoggedUserFolder>();
        // A PokerStars client folder of the test's own, with no client installed.
        Options::setString("Site.PokerStars", "ClientFolder", m_client.path());
        // The client folder and this configuration are in place before the reset and the
        // registration below, so what follows can work with the test's own data.
        TestSupport::writeFile(Options::getConfigDirectory() + "/PokerStars.cfg",
                               "[Installv2]\n1=Stars|Stars|a|b|c|StarsApp|Stars/user.ini\n");
        PokerStarsCommon::resetForTests();
        ProgramSites::registerAll();
        SiteConfigPanels::install();
    }
    void afterClose() override
    {
        // Called on both sides of the test, so that PokerStars state from this test and from
        // others does not mix.
        PokerStarsCommon::resetForTests();
        m_log.reset();
    }

    std::unique_ptr<TestSupport::LoggedUserFolder> m_log;
    TestSupport::TempDir m_client;
};

TEST_F(GuiConfigSitesProgram, ThePokerStarsPagesComeThroughTheItems)
{
    auto* page = new vnConfigSites(m_panel, nullptr);
    bool listed = false;
    for (const auto& [toggle, site] : page->getSiteEntries())
    {
        // Flips a switch only where it differs from what is wanted: PokerStars is turned on if it
        // was off, and other sites are turned off if they were on. The test thus does not depend
        // on which sites suggest themselves.
        const bool stars = site->getSiteID() == 100;
        listed = listed || stars;
        if (toggle->getValue() != stars)
            flip(toggle);
    }
    // Without PokerStars in the list the loop would have switched everything off, and the
    // container checks below would fail for a misleading reason.
    ASSERT_TRUE(listed);
    page->next();
    ASSERT_EQ(page->getContainers().getCount(), 2);
    vnConfigSites::vnSiteContainer* stars = page->getContainers()[0];
    EXPECT_TRUE(hasText(stars, "Configure PokerStars"));
    ASSERT_EQ(stars->pages.getCount(), 3);
    // Three pages of PokerStars and the import options make four steps.
    EXPECT_EQ(stars->stepCaption->GetLabel(), "Step 1 of 4");

    // The folders with the notice that the client is missing.
    std::vector<vnConfigPanelDirectories*> folders = childrenOf<vnConfigPanelDirectories>(stars->pages[0]);
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_TRUE(hasText(folders[0], "PokerStars does not appear to be installed."));
    // Auto center and the preferred seats, then the Zoom HUD.
    EXPECT_EQ(childrenOf<vnConfigPanelBoolean>(stars->pages[1]).size(), 1u);
    std::vector<vnConfigPanelPrefSeat*> seats = childrenOf<vnConfigPanelPrefSeat>(stars->pages[1]);
    ASSERT_EQ(seats.size(), 1u);
    EXPECT_EQ(seats[0]->getSeatFields().getCount(), 7);
    std::vector<vnConfigPanelBoolean*> zoom = childrenOf<vnConfigPanelBoolean>(stars->pages[2]);
    ASSERT_EQ(zoom.size(), 1u);
    EXPECT_TRUE(hasText(zoom[0], "Do you wish to enable the HUD for Zoom Poker?"));

    // Two steps on from the first page lead to the third, so the Zoom question is in view when its
    // switch is flipped.
    page->next();
    page->next();
    EXPECT_EQ(stars->stepCaption->GetLabel(), "Step 3 of 4");
    // The value is read first and compared as its opposite, so the test holds whatever the default
    // is.
    const bool before = PokerStarsOptions::zoomHud();
    flip(zoom[0]->getSwitch());
    EXPECT_EQ(PokerStarsOptions::zoomHud(), !before) << "the site's setter stores the answer";
    page->Destroy();
}
} // namespace
