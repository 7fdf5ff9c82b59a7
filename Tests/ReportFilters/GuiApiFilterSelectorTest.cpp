// The window in which an add-on app's user chooses filters: the panel it opens on, the
// result "Save && Apply Filters" sends, and the cancellation that "Cancel" and the close
// box send, each exactly once, through the send hook the add-on app API fills.
#include <vector>

#include <wx/weakref.h>

#include "Core/Json.h"
#include "FilterPanels/FilterPanelsFixture.h"
#include "Filters/Panels/vnFilterPanelAddFilter.h"
#include "Filters/Panels/vnFilterPanelMain.h"
#include "Gui/Reports/Filters/wdApiFilterSelector.h"

namespace
{
// Drives the real wdApiFilterSelector window and checks what it reports to its caller. The fixture
// puts its own function into the window class's send hook, which flattens each JSON result into
// one record and appends it to a list. A test opens a window, pumps events so that it settles,
// acts through buttons, panels or Close, and then inspects the list, whose size shows how often
// the window answered.
struct Sent
{
    wxString app;
    int callerId = 0;
    wxString method;
    bool cancelled = false;
    bool hasFilters = false;
    wxString filters;
};

class GuiApiFilterSelector : public FilterPanelsFixture
{
protected:
    void SetUp() override
    {
        FilterPanelsFixture::SetUp();
        // The base fixture may skip the test; the hook is then left alone, and TearDown makes the
        // same check so that it does not install an m_previous that was never filled.
        if (IsSkipped())
            return;
        m_previous = wdApiFilterSelector::setSendHook(
            [this](const wxString& app, int callerId, const wxString& method, const wxJSONValue& result) {
                Sent s;
                s.app = app;
                s.callerId = callerId;
                s.method = method;
                s.cancelled = result["cancelled"].AsBool();
                // Recorded apart from the text, so that a missing member can be told from an empty
                // one.
                s.hasFilters = result.HasMember("filters");
                if (s.hasFilters)
                {
                    EXPECT_TRUE(result["filters"].IsString()) << "a JSON text carried as a string";
                    s.filters = result["filters"].AsString();
                }
                sent.push_back(s);
            });
    }
    void TearDown() override
    {
        if (!IsSkipped())
            wdApiFilterSelector::setSendHook(m_previous);
        FilterPanelsFixture::TearDown();
    }
    // Builds the click by hand and hands it straight to the window's handler, so no mouse or focus
    // is needed. The pumping afterwards lets follow-up events run.
    static void press(wxWindow* window, int id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(window->FindWindow(id));
        window->GetEventHandler()->ProcessEvent(event);
        pumpEvents(30);
    }

    std::vector<Sent> sent;

private:
    wdApiFilterSelector::SendFn m_previous;
};
} // namespace

TEST_F(GuiApiFilterSelector, AnEmptyFilterOpensOnTheAddPanelAndApplyingSendsItsJson)
{
    auto* window = new wdApiFilterSelector(nullptr, "App One", 17, Filter(), "Cash", "Choose Filters");
    // Becomes null when the window is destroyed, so the test can see it go without touching a
    // dangling pointer.
    wxWeakRef<wdApiFilterSelector> alive(window);
    pumpEvents(50);
    EXPECT_EQ(window->GetTitle(), "Choose Filters");
    EXPECT_TRUE(window->getAddPanel()->IsShown());
    EXPECT_FALSE(window->getMainPanel()->IsShown());
    // "< Cancel" on the first page goes to the active filters; "Add Filter >" back again.
    window->btnAddFiltersBack();
    EXPECT_TRUE(window->getMainPanel()->IsShown());
    EXPECT_FALSE(window->getAddPanel()->IsShown());
    window->getMainPanel()->addFilterRequested.emit();
    EXPECT_TRUE(window->getAddPanel()->IsShown());
    // Leaves the active filters showing, so OK is pressed from that page.
    window->btnAddFiltersBack();

    press(window, wxID_OK);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].app, "App One");
    EXPECT_EQ(sent[0].callerId, 17);
    EXPECT_EQ(sent[0].method, "select_filters");
    EXPECT_FALSE(sent[0].cancelled);
    ASSERT_TRUE(sent[0].hasFilters);
    EXPECT_EQ(sent[0].filters, Filter().saveAsJSON());
    pumpEvents(50);
    EXPECT_FALSE(alive) << "the window goes once it answered";
    EXPECT_EQ(sent.size(), 1u) << "one result per window";
}

TEST_F(GuiApiFilterSelector, TwoGroupsOpenOnTheActiveFiltersAndTheCloseBoxCancels)
{
    Filter::group root;
    for (const char* name : {"VPIP", "Saw Flop"})
    {
        Filter one;
        // Each name gets a Filter of its own and only its group is taken over, so root ends up
        // with two separate groups, not one group with two filters.
        one.appendFilter(name, Array<wxString>(), name);
        Filter::group group;
        one.getFilters(group);
        root.groups.add(group);
    }
    Filter filter;
    filter.setFilters(root);
    auto* window = new wdApiFilterSelector(nullptr, "App Two", 3, filter, "Cash", "Pick");
    pumpEvents(50);
    EXPECT_TRUE(window->getMainPanel()->IsShown());
    EXPECT_FALSE(window->getAddPanel()->IsShown());
    Filter shown;
    // Reads the filters back from the panel, which shows that both groups reached it.
    window->getMainPanel()->getFilter(shown);
    EXPECT_TRUE(shown.hasFilter("VPIP"));
    EXPECT_TRUE(shown.hasFilter("Saw Flop"));

    window->Close();
    pumpEvents(50);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].cancelled);
    EXPECT_FALSE(sent[0].hasFilters);
    EXPECT_EQ(sent[0].callerId, 3);
}

TEST_F(GuiApiFilterSelector, CancelSendsTheCancellationWithoutFilters)
{
    auto* window = new wdApiFilterSelector(nullptr, "App", 9, Filter(), "Tournament", "Choose Filters");
    pumpEvents(50);
    // Moves from the add page, on which an empty filter opens, to the active filters before
    // cancelling.
    window->btnAddFiltersBack();
    press(window, wxID_CANCEL);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].cancelled);
    EXPECT_FALSE(sent[0].hasFilters);
}
