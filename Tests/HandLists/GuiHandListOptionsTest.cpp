// The shared hand-list options on real windows, without a database: the filter entries
// they add (count, marked, tags, local filters, in that order), the option bar built on
// the stored choice, the number-of-hands dialog's answers followed by every bar, "Max
// Hands" and "Show Max Hands", the marked check box and tags chooser, the "Hands to Show"
// menu, the dialog itself.
#include <map>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Core/Log.h"
#include "Core/StringFunctions.h"
#include "Gui/Controls/vnComboCheckBox.h"
#include "HandListSupport.h"
#include "Support/GuiFixture.h"
#include "Support/LoggedUserFolder.h"

using namespace HandListTest;

namespace
{
// Builds hand lists in a bare frame and drives them by calling their handlers directly; results
// are read from the stored "QueryReportHands" options, from the filter a list returns and from its
// controls. A test stores options and fills tags first and calls makeList afterwards, so that the
// list is built on them. The options and hooks are shared by the lists, which is why a change made
// through one list can be checked on another.
class GuiHandListOptions : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        // The guard copies the installed hooks in its constructor, so it has to exist before
        // setHooks below replaces them; created later, it would put this fixture's own lambda
        // back.
        m_hooks = std::make_unique<HooksGuard>();
        resetOptions();
        // Starts from an empty Hooks instead of the installed ones, so handTags is the one hook
        // filled here. The lambda reads tags when it is called, so a test may still fill the array
        // after SetUp, as long as that happens before the list needs it.
        vnQueryReportHands::Hooks hooks;
        hooks.handTags = [this](const wxString&) { return tags; };
        vnQueryReportHands::setHooks(hooks);
        frame = new wxFrame(nullptr, wxID_ANY, "hand lists", wxPoint(20, 20), wxSize(900, 500));
        frame->SetSizer(new wxBoxSizer(wxVERTICAL));
        frame->Show();
    }
    void TearDown() override
    {
        // The frame is still null when SetUp returned early for a skipped test.
        if (frame)
        {
            // Destroy only schedules the deletion of a top-level window. Pumping events lets it
            // happen while the hooks, whose lambda points at this fixture, are still installed.
            frame->Destroy();
            GuiFixture::pumpEvents(20);
        }
        m_hooks.reset();
        m_user.reset();
    }

    // The frame is the parent and owns the list, while the sizer only lays it out. The title is
    // derived from the name: "A" gives "Title of A".
    vnQueryReportHands* makeList(bool optionBar, const wxString& name = "Hands")
    {
        auto* list = new vnQueryReportHands(frame, wxID_ANY, name, optionBar, "Title of " + name);
        frame->GetSizer()->Add(list, 1, wxEXPAND);
        list->settingQueries();
        frame->Layout();
        return list;
    }
    static void addTag(Array<vnHandTag>& list, const wxString& name)
    {
        vnHandTag tag;
        tag.name = name;
        list.add(tag);
    }
    static std::string selected(vnQueryReportHands* list)
    {
        const int at = list->getHandsChooser()->GetSelection();
        return at == wxNOT_FOUND ? "<none>" : u8(list->getHandsChooser()->GetString(at));
    }
    // Joins each label to the string stored behind it, for example "Max Hands=0". The cast relies
    // on every entry carrying a wxStringClientData.
    static std::vector<std::string> entries(vnQueryReportHands* list)
    {
        std::vector<std::string> out;
        wxComboBox* combo = list->getHandsChooser();
        for (unsigned int i = 0; i < combo->GetCount(); ++i)
            out.push_back(u8(combo->GetString(i)) + "=" +
                          u8(static_cast<wxStringClientData*>(combo->GetClientObject(i))->GetData()));
        return out;
    }
    static void choose(vnQueryReportHands* list, const wxString& entry)
    {
        wxComboBox* combo = list->getHandsChooser();
        const int at = combo->FindString(entry, true);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(at, wxNOT_FOUND) << u8(entry);
        combo->SetSelection(at);
        // SetSelection sends no event of its own, so the handler is called by hand after the
        // selection is in place.
        wxCommandEvent event(wxEVT_COMBOBOX, vnQueryReportHands::ID_CMB_HANDS);
        list->cmbHands(event);
    }
    // The filter passed in is empty, so every name that comes back was added by the list itself.
    static std::vector<std::string> filterOf(vnQueryReportHands* list, bool tournament)
    {
        Filter empty;
        return entryNames(list->adjustFilters(empty, tournament));
    }
    std::vector<wxString> logged() { return m_user->logged("vnQueryReportHands"); }

    wxFrame* frame = nullptr;
    Array<vnHandTag> tags;

private:
    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
    std::unique_ptr<HooksGuard> m_hooks;
};

const std::string kMarked = "@(flg_note='t' OR flg_tag='t')";
// The conditions follow WHERE without a gap, so the caller has to bring the leading space: "
// lookup_tags.tag=E'Bluff'" ends the text as "WHERE lookup_tags.tag=E'Bluff'))".
std::string tagCondition(bool tournament, const std::string& conditions)
{
    return std::string("@id_hand in (SELECTIGNORE tags.id_x FROM tags WHERE tags.enum_type='H' AND "
                       "tags.flg_tournament=") +
           (tournament ? "true" : "false") +
           " AND tags.id_tag in (SELECTIGNORE id_tag FROM lookup_tags WHERE" + conditions + "))";
}
} // namespace

// An unset count gives a limit of 100, while 0 and -1 both give no limit entry. ShowTags holds
// names with a tab after each; unknown names drop out, and if none is left the tag condition is
// omitted, so the list is not narrowed to nothing. Inside the SQL text a quote becomes \' and a
// backslash is doubled, so Don't is written E'Don\'t'.
TEST_F(GuiHandListOptions, FilterEntriesFollowTheOptionsInTheirOrder)
{
    struct Case
    {
        const char* what;
        bool bar;
        const char* count; // "" leaves the default
        bool marked;
        const char* showTags;
        bool tournament;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"default count", false, "", false, "", false, {"@limit_results_to[100]"}},
        {"Max Hands", false, "0", false, "", false, {}},
        {"Show Max Hands", false, "-1", false, "", false, {}},
        {"marked after the count", false, "1000", true, "", false, {"@limit_results_to[1000]", kMarked}},
        {"two tags on a tournament list", true, "500", true, "Bluff\tReview\t", true,
         {"@limit_results_to[500]", kMarked,
          tagCondition(true, " lookup_tags.tag=E'Bluff' OR lookup_tags.tag=E'Review'")}},
        {"escaped names on a cash list", true, "100", false, "Don't\tC:\\x\t", false,
         {"@limit_results_to[100]", tagCondition(false, " lookup_tags.tag=E'Don\\'t' OR lookup_tags.tag=E'C:\\\\x'")}},
        {"unknown tag skipped", true, "100", false, "Nope\tBluff\t", false,
         {"@limit_results_to[100]", tagCondition(false, " lookup_tags.tag=E'Bluff'")}},
        {"no known tag matches", true, "100", true, "Nope\t", false, {"@limit_results_to[100]", kMarked}},
        {"no bar knows no tag", false, "100", true, "Bluff\t", false, {"@limit_results_to[100]", kMarked}},
    };
    addTag(tags, "Bluff");
    addTag(tags, "Review");
    addTag(tags, "Don't");
    addTag(tags, "C:\\x");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Marked and tags are stored anew for every case, but an empty count is not stored at all.
        // The reset keeps the default case independent of its place in the table.
        resetOptions();
        if (*c.count)
            GuiOptions::setString("QueryReportHands", "ShowHandsCount", c.count);
        GuiOptions::setBoolean("QueryReportHands", "ShowMarkedHandsOnly", c.marked);
        GuiOptions::setString("QueryReportHands", "ShowTags", c.showTags);
        vnQueryReportHands* list = makeList(c.bar);
        EXPECT_EQ(filterOf(list, c.tournament), c.expected);
        list->Destroy();
    }
    const std::vector<wxString> lines = logged();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Tag not found in system: Nope"), lines.end());
    // The other cases that store Bluff have the option bar and know the tag, so this line can only
    // come from the last case.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Tag not found in system: Bluff"), lines.end())
        << "a list without the bar knows no tag";
}

// The local filter is set on the list and not passed to adjustFilters, so it shows up although
// filterOf hands over an empty filter.
TEST_F(GuiHandListOptions, LocalFiltersComeAfterTheOptionEntries)
{
    GuiOptions::setBoolean("QueryReportHands", "ShowMarkedHandsOnly", true);
    vnQueryReportHands* list = makeList(false);
    Filter local;
    local.appendFilter("@(id_session in (42))", Array<wxString>(), wxString());
    list->setLocalFilter(local, "Session");
    EXPECT_EQ(filterOf(list, false),
              (std::vector<std::string>{"@limit_results_to[100]", kMarked, "@(id_session in (42))"}));
}

// The bar finds its entry by the stored value, not by the label: labels carry a thousands
// separator and values do not, so "Most Recent 1,000 Hands" stands for 1000. The last entry holds
// -1.
TEST_F(GuiHandListOptions, NewBarShowsAndFiltersOnTheStoredChoice)
{
    GuiOptions::setInteger("QueryReportHands", "ShowHandsCount", 500);
    vnQueryReportHands* list = makeList(true);
    EXPECT_EQ(selected(list), "Most Recent 500 Hands");
    EXPECT_EQ(filterOf(list, false), (std::vector<std::string>{"@limit_results_to[500]"}));
    EXPECT_EQ(u8(list->getTitleLabel()->GetLabel()), "Title of Hands");
    list->setTitle("Other");
    EXPECT_EQ(u8(list->getTitleLabel()->GetLabel()), "Other");
    EXPECT_EQ(entries(list), (std::vector<std::string>{"Most Recent 100 Hands=100", "Most Recent 500 Hands=500",
                                                       "Most Recent 1,000 Hands=1000", "Max Hands=0",
                                                       "<Specify Number of Hands...>=-1"}));
    // Being the first item of the sizer puts the bar ahead of the rest of the list.
    EXPECT_EQ(list->GetSizer()->GetItem(static_cast<size_t>(0))->GetWindow(), list->getOptionBar());
}

// A new number such as 3000 becomes both the user's number and the chosen count, and gets a
// starred entry. 500, which already has an entry, and -20 change nothing, nor does Cancel whatever
// the text. Zero, empty and unreadable text clear the user's number and fall back to 100. "1,500"
// is read as 1500, and "12.7" is cut to 12.
TEST_F(GuiHandListOptions, NumberOfHandsAnswersReachEveryBar)
{
    struct Case
    {
        int answer; // 5100 OK, 5101 Cancel
        const char* text;
        int user;
        int count;
        const char* shown;
    };
    // Every case starts from the user's 2,500 with 1,000 chosen.
    const std::vector<Case> cases = {
        {5100, "3000", 3000, 3000, "* Most Recent 3,000 Hands"},
        {5100, "500", 2500, 1000, "Most Recent 1,000 Hands"},
        {5100, "-20", 2500, 1000, "Most Recent 1,000 Hands"},
        {5101, "7000", 2500, 1000, "Most Recent 1,000 Hands"},
        {5100, "0", 0, 100, "Most Recent 100 Hands"},
        {5100, "", 0, 100, "Most Recent 100 Hands"},
        {5100, "lots", 0, 100, "Most Recent 100 Hands"},
        {5100, "1,500", 1500, 1500, "* Most Recent 1,500 Hands"},
        {5100, "12.7", 12, 12, "* Most Recent 12 Hands"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        GuiOptions::setInteger("QueryReportHands", "UserShowHands", 2500);
        GuiOptions::setInteger("QueryReportHands", "ShowHandsCount", 1000);
        vnQueryReportHands* a = makeList(true, "A");
        vnQueryReportHands* b = makeList(true, "B");
        vnQueryReportHands* plain = makeList(false, "Plain");
        EXPECT_EQ(selected(b), "Most Recent 1,000 Hands");
        int asked = 0;
        // Takes the place of the modal dialog, which would block the test. It is static and
        // captures this round's variables by reference, so every round has to install its own.
        vnQueryReportHands::sm_handsDialogAnswer = [&](wxString& text) {
            ++asked;
            text = c.text;
            return c.answer;
        };
        choose(a, "<Specify Number of Hands...>");
        EXPECT_EQ(asked, 1);
        // The fallback -9 is expected by no case, so an option that is missing fails the check.
        EXPECT_EQ(GuiOptions::getInteger("QueryReportHands", "UserShowHands", -9), c.user);
        EXPECT_EQ(GuiOptions::getInteger("QueryReportHands", "ShowHandsCount", -9), c.count);
        EXPECT_EQ(selected(a), c.shown);
        EXPECT_EQ(selected(b), c.shown);
        EXPECT_EQ(filterOf(b, false), (std::vector<std::string>{"@limit_results_to[" + std::to_string(c.count) + "]"}));
        // The list without the bar offers the user's number when there is one.
        wxMenu* menu = plain->buildHandsMenu();
        const std::vector<std::string> items = labels(menu);
        delete menu;
        // With 3000 entered the item reads "  Show Most Recent 3,000 Hands [x]"; after a cancel
        // the user's 2,500 is offered without the tick, because 1,000 is chosen. With the user's
        // number at 0 the item must be absent. The two leading spaces come from labels(), which
        // indents a submenu.
        const std::string user =
            "  Show Most Recent " + u8(wxFormatNumber(c.user, 0, true)) + " Hands" + (c.count == c.user ? " [x]" : "");
        EXPECT_EQ(std::find(items.begin(), items.end(), user) != items.end(), c.user > 0) << user;
        a->Destroy();
        b->Destroy();
        plain->Destroy();
    }
}

// Two stored values mean no limit: "Max Hands" in the bar stores 0, "Show Max Hands" in the menu
// stores -1. With 0 the menu therefore ticks nothing, and with -1 the bars select the entry that
// holds -1, "<Specify Number of Hands...>".
TEST_F(GuiHandListOptions, MaxHandsAndShowMaxHands)
{
    vnQueryReportHands* a = makeList(true, "A");
    vnQueryReportHands* b = makeList(true, "B");
    vnQueryReportHands* plain = makeList(false, "Plain");
    choose(a, "Max Hands");
    EXPECT_EQ(GuiOptions::getInteger("QueryReportHands", "ShowHandsCount", -9), 0);
    EXPECT_EQ(selected(b), "Max Hands");
    EXPECT_TRUE(filterOf(b, false).empty());
    wxMenu* menu = plain->buildHandsMenu();
    EXPECT_EQ(labels(menu), (std::vector<std::string>{"Refresh", "Change Active Player", "Export Report", "-",
                                                      "Hands to Show", "  Show Most Recent 100 Hands",
                                                      "  Show Most Recent 500 Hands", "  Show Most Recent 1,000 Hands",
                                                      "  Show Max Hands"}));
    delete menu;

    wxCommandEvent event;
    plain->menuShowAll(event);
    EXPECT_EQ(GuiOptions::getInteger("QueryReportHands", "ShowHandsCount", -9), -1);
    EXPECT_EQ(selected(a), "<Specify Number of Hands...>");
    EXPECT_EQ(selected(b), "<Specify Number of Hands...>");
    EXPECT_TRUE(filterOf(plain, false).empty());
    menu = plain->buildHandsMenu();
    const std::vector<std::string> items = labels(menu);
    delete menu;
    EXPECT_EQ(items.back(), "  Show Max Hands [x]");
    plain->menuShow500(event);
    EXPECT_EQ(selected(b), "Most Recent 500 Hands");
}

// Tags are numbered from 1 in the chooser, in the order the hook gave them, because item 0 is the
// summary.
TEST_F(GuiHandListOptions, MarkedCheckAndTagsChooserAreShared)
{
    addTag(tags, "Bluff");
    addTag(tags, "Review");
    addTag(tags, "Fold");
    GuiOptions::setString("QueryReportHands", "ShowTags", "Review\t");
    vnQueryReportHands* a = makeList(true, "A");
    vnQueryReportHands* b = makeList(true, "B");
    vnComboCheckBox* chooser = a->getTagsChooser();
    ASSERT_EQ(chooser->GetCount(), 4u); // the summary and three tags
    EXPECT_FALSE(chooser->isChecked(1));
    EXPECT_TRUE(chooser->isChecked(2));
    // Checking the item alone stores nothing; cmbTags writes the option and brings the other list
    // along. The names are stored in chooser order, so Bluff comes before Review although it was
    // chosen later.
    chooser->setChecked(1, true);
    wxCommandEvent tagsEvent(wxEVT_COMBOBOX, vnQueryReportHands::ID_CMB_TAGS);
    a->cmbTags(tagsEvent);
    EXPECT_EQ(u8(GuiOptions::getString("QueryReportHands", "ShowTags", "")), "Bluff\tReview\t");
    EXPECT_TRUE(b->getTagsChooser()->isChecked(1));
    EXPECT_TRUE(b->getTagsChooser()->isChecked(2));
    EXPECT_FALSE(b->getTagsChooser()->isChecked(3));

    EXPECT_FALSE(b->getMarkedCheck()->GetValue());
    // Neither the check box of this list nor the event is set to checked, yet the option goes from
    // false to true: the handler flips the state and does not read it from the event.
    wxCommandEvent markedEvent(wxEVT_CHECKBOX, vnQueryReportHands::ID_CHK_MARKED);
    a->chkMarked(markedEvent);
    EXPECT_TRUE(GuiOptions::getBoolean("QueryReportHands", "ShowMarkedHandsOnly", false));
    EXPECT_TRUE(b->getMarkedCheck()->GetValue());
    // Entry 0 is the count limit, so the marked condition is at 1.
    EXPECT_EQ(filterOf(b, false)[1], kMarked);
}

TEST_F(GuiHandListOptions, NumberOfHandsDialog)
{
    // Creating by name works only while the class is registered with wxWidgets' run-time type
    // information and has a default constructor. The object made this way is never created as a
    // window, so a plain delete is enough.
    wxObject* made = wxCreateDynamicObject("vnQueryReportHandsDialog");
    ASSERT_NE(made, nullptr);
    delete made;
    vnQueryReportHandsDialog dialog(frame, wxID_ANY);
    EXPECT_EQ(u8(dialog.GetTitle()), "Specify Number of Hands");
    auto* ok = dynamic_cast<wxButton*>(dialog.FindWindow(5100));
    auto* cancel = dynamic_cast<wxButton*>(dialog.FindWindow(5101));
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(u8(ok->GetLabel()), "OK");
    EXPECT_EQ(u8(cancel->GetLabel()), "Cancel");
    EXPECT_EQ(dialog.GetDefaultItem(), ok);
    bool label = false;
    for (wxWindow* child : dialog.GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            label = label || text->GetLabel() == "Number of hands?";
    EXPECT_TRUE(label);
    EXPECT_EQ(u8(dialog.getText()), "");
}
