// The tags chooser of a hand list with an option bar over real imported hands, fed by the
// tag manager through the hooks the program installs at start: the database's hand tags
// with their icons, a chosen tag narrowing the list to the hands carrying it, and tags
// added, renamed and deleted (one of them in the tag editor) showing without a restart.
#include <chrono>
#include <cstring>
#include <set>
#include <thread>

#include <wx/bmpcbox.h>

#include "Core/BitmapManager.h"
#include "Core/Settings/Options.h"
#include "Gui/Controls/vnComboCheckBox.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/Notes/NotesServices.h"
#include "Gui/Notes/wdTagEdit.h"
#include "HandListSupport.h"
#include "Notes/TagManager.h"
#include "Reports/ReportsFixture.h"

using namespace ReportsTest;
using HandListTest::u8;

namespace
{
class PgGuiHandListTags : public ReportsFixture
{
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_hooks = std::make_unique<HandListTest::HooksGuard>();
        HandListTest::resetOptions();
        // What the program installs at start: the hand lists' hooks and the tag icons.
        vnQueryReportHands::Hooks hooks = vnQueryReportHands::hooks();
        NotesServices::fillHandListHooks(hooks);
        vnQueryReportHands::setHooks(hooks);
        const wxString app = Options::getAppDirectory();
        Options::setAppDirectory(VN_SOURCE_DIR);
        TagManager::m_inst.init();
        Options::setAppDirectory(app);
        ASSERT_GE(TagManager::m_inst.getTagIcons().getCount(), 8);
        wxString error;
        m_connection = ConnectionManager::inst()->getConnectionWait("Main", error, "HandListTags", true);
        ASSERT_TRUE(m_connection) << u8(error);
        ASSERT_TRUE(TagManager::m_inst.load("Main", error)) << u8(error);
        GuiFixture::pumpEvents(20);
    }
    void TearDown() override
    {
        if (m_hooks)
        {
            vnTagEdit::setNameDialog({});
            TagManager::m_inst.shutdown();
            m_connection.release();
            HandListTest::resetOptions();
            m_hooks.reset();
        }
        ReportsFixture::TearDown();
    }

    vnQueryReportHands* makeList()
    {
        auto* list = place(new vnQueryReportHands(frame, wxID_ANY, "Hands", true, "Hands"));
        list->driveTicks(true);
        wxString error;
        EXPECT_TRUE(list->setQuery("Cash Hand/Hands", error, false)) << u8(error);
        EXPECT_TRUE(list->load(Array<wxString>(), error, true, false)) << u8(error);
        finish(list);
        return list;
    }
    static void finish(vnQueryReportHands* list)
    {
        GuiFixture::pumpEvents(20);
        GuiFixture::pumpUntil([&] { return !list->isLoadPending() && !list->isRetrievePending(); });
        for (int i = 0; i < 1000 && !list->isLoaded(); ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            list->refreshTick();
        }
        ASSERT_TRUE(list->isLoaded());
    }
    // The chooser's items after the summary item, by name.
    static std::vector<std::string> chooserNames(vnQueryReportHands* list)
    {
        std::vector<std::string> out;
        vnComboCheckBox* chooser = list->getTagsChooser();
        for (unsigned int i = 1; i < chooser->GetCount(); ++i)
            out.push_back(u8(chooser->GetString(i)));
        return out;
    }
    static std::set<std::string> handNumbers(vnQueryReportHands* list)
    {
        std::set<std::string> out;
        for (int row = 0; row < list->grid->getRowCount(); ++row)
            out.insert(u8(vnHandRowFields(list->grid->getDataIndex(row, 0))[2]));
        return out;
    }
    void tag(vnQueryReportHands* list, int row, const char* name)
    {
        const Array<wxString> fields = vnHandRowFields(list->grid->getDataIndex(row, 0));
        ASSERT_EQ(5, fields.getCount());
        wxString error;
        ASSERT_TRUE(TagManager::m_inst.setHandTag(m_connection, wxAtoi(fields[1]), fields[2], false, name, error))
            << u8(error);
    }
    // Checks the named tag in the chooser as a click does, and lets the lists follow.
    static void choose(vnQueryReportHands* list, const wxString& name, bool on)
    {
        vnComboCheckBox* chooser = list->getTagsChooser();
        const int at = chooser->FindString(name, true);
        ASSERT_NE(at, wxNOT_FOUND) << u8(name);
        chooser->setChecked(at, on);
        wxCommandEvent event(wxEVT_COMBOBOX, vnQueryReportHands::ID_CMB_TAGS);
        list->cmbTags(event);
        finish(list);
    }
    static wxImage pixels(const wxBitmap& bitmap) { return bitmap.IsOk() ? bitmap.ConvertToImage() : wxImage(); }
    static bool samePixels(const wxBitmap& a, const wxBitmap& b)
    {
        const wxImage x = pixels(a);
        const wxImage y = pixels(b);
        if (!x.IsOk() || !y.IsOk() || x.GetSize() != y.GetSize())
            return false;
        const size_t bytes = static_cast<size_t>(x.GetWidth()) * static_cast<size_t>(x.GetHeight()) * 3;
        if (memcmp(x.GetData(), y.GetData(), bytes) != 0)
            return false;
        if (x.HasAlpha() != y.HasAlpha())
            return false;
        return !x.HasAlpha() ||
               memcmp(x.GetAlpha(), y.GetAlpha(), static_cast<size_t>(x.GetWidth()) * x.GetHeight()) == 0;
    }
    static wxBitmap shipped(const char* file)
    {
        return wxBitmap(wxImage(wxString(VN_SOURCE_DIR) + "/Data/Images/Tags/" + file, wxBITMAP_TYPE_PNG));
    }

    SmartPointer<Connection> m_connection;

private:
    std::unique_ptr<HandListTest::HooksGuard> m_hooks;
};
} // namespace

// The chooser lists the database's hand tags by name, each with the icon of its file and
// the checked form of it; tags of other kinds stay out.
TEST_F(PgGuiHandListTags, ChooserListsTheHandTagsWithTheirIcons)
{
    wxString error;
    ASSERT_TRUE(TagManager::m_inst.addTag(m_connection, 'H', "Review", "tag_red.png", error)) << u8(error);
    ASSERT_TRUE(TagManager::m_inst.addTag(m_connection, 'H', "Bluff", "tag_blue.png", error)) << u8(error);
    ASSERT_TRUE(TagManager::m_inst.addTag(m_connection, 'H', "Lost icon", "tag_none.png", error)) << u8(error);
    ASSERT_TRUE(TagManager::m_inst.addTag(m_connection, 'P', "Fish", "tag_green.png", error)) << u8(error);
    vnQueryReportHands* list = makeList();
    ASSERT_TRUE(list->getTagsChooser());
    EXPECT_EQ((std::vector<std::string>{"Bluff", "Lost icon", "Review"}), chooserNames(list));
    const Array<vnHandTag>& known = list->getKnownTags();
    ASSERT_EQ(3, known.getCount());
    struct Case
    {
        int at;
        const char* file; // null: no icon
    };
    for (const Case& c : std::vector<Case>{{0, "tag_blue.png"}, {1, nullptr}, {2, "tag_red.png"}})
    {
        SCOPED_TRACE(u8(known[c.at].name));
        if (!c.file)
        {
            EXPECT_FALSE(known[c.at].iconUnchecked.IsOk());
            EXPECT_FALSE(known[c.at].iconChecked.IsOk());
            continue;
        }
        const wxBitmap file = shipped(c.file);
        ASSERT_TRUE(file.IsOk());
        EXPECT_TRUE(samePixels(file, known[c.at].iconUnchecked));
        EXPECT_TRUE(samePixels(BitmapManager::createCheckedBitmap(file), known[c.at].iconChecked));
        EXPECT_FALSE(samePixels(known[c.at].iconUnchecked, known[c.at].iconChecked));
    }
    EXPECT_EQ("No Tags Selected", u8(list->getTagsChooser()->GetString(0)));
}

// Checking a tag narrows the list to the hands carrying it; a second tag widens it to
// either; unchecking both brings every hand back.
TEST_F(PgGuiHandListTags, ChoosingTagsNarrowsTheList)
{
    vnQueryReportHands* list = makeList();
    const int all = list->grid->getRowCount();
    ASSERT_GT(all, 3);
    const std::set<std::string> every = handNumbers(list);
    tag(list, 0, "Bluff");
    tag(list, 2, "Bluff");
    tag(list, 3, "Review");
    const wxString first = vnHandRowFields(list->grid->getDataIndex(0, 0))[2];
    const wxString third = vnHandRowFields(list->grid->getDataIndex(2, 0))[2];
    const wxString fourth = vnHandRowFields(list->grid->getDataIndex(3, 0))[2];
    GuiFixture::pumpEvents(20);
    finish(list);
    ASSERT_EQ((std::vector<std::string>{"Bluff", "Review"}), chooserNames(list));

    choose(list, "Bluff", true);
    EXPECT_EQ((std::set<std::string>{u8(first), u8(third)}), handNumbers(list));
    EXPECT_EQ("1 Tags Selected", u8(list->getTagsChooser()->GetString(0)));
    choose(list, "Review", true);
    EXPECT_EQ((std::set<std::string>{u8(first), u8(third), u8(fourth)}), handNumbers(list));
    choose(list, "Bluff", false);
    EXPECT_EQ((std::set<std::string>{u8(fourth)}), handNumbers(list));
    choose(list, "Review", false);
    EXPECT_EQ(every, handNumbers(list));
}

// A tag added in the tag editor shows in the chooser of an open list, with its icon; a
// renamed one changes its name there, a deleted one goes (and a list narrowed to it
// shows every hand again); a tag made by tagging a hand shows too.
TEST_F(PgGuiHandListTags, TagChangesReachAnOpenChooser)
{
    vnQueryReportHands* list = makeList();
    ASSERT_TRUE(chooserNames(list).empty());
    const int all = list->grid->getRowCount();

    int red = -1;
    const Array<TagManager::icon_info_t> icons = TagManager::m_inst.getTagIcons();
    for (int i = 0; i < icons.getCount(); ++i)
        if (icons[i].name == "tag_red.png")
            red = i;
    ASSERT_NE(-1, red);
    vnTagEdit::setNameDialog([&](vnTagNameDialog& dialog) {
        dialog.nameField()->SetValue("Fresh");
        dialog.iconChooser()->SetSelection(red);
        return static_cast<int>(wxID_OK);
    });
    auto* editor = new vnTagEdit(frame, m_connection, 'H', "Hand Tags");
    wxCommandEvent none;
    editor->btnAdd(none);
    GuiFixture::pumpEvents(20);
    finish(list);
    ASSERT_EQ(std::vector<std::string>{"Fresh"}, chooserNames(list));
    EXPECT_TRUE(samePixels(shipped("tag_red.png"), list->getKnownTags()[0].iconUnchecked));
    editor->Destroy();

    tag(list, 1, "Made by tagging");
    GuiFixture::pumpEvents(20);
    finish(list);
    EXPECT_EQ((std::vector<std::string>{"Fresh", "Made by tagging"}), chooserNames(list));

    wxString error;
    ASSERT_TRUE(TagManager::m_inst.renTag(m_connection, 'H', "Fresh", "Renamed", "tag_blue.png", error)) << u8(error);
    GuiFixture::pumpEvents(20);
    finish(list);
    EXPECT_EQ((std::vector<std::string>{"Made by tagging", "Renamed"}), chooserNames(list));
    EXPECT_TRUE(samePixels(shipped("tag_blue.png"), list->getKnownTags()[1].iconUnchecked));

    choose(list, "Made by tagging", true);
    EXPECT_EQ(1, list->grid->getRowCount());
    ASSERT_TRUE(TagManager::m_inst.delHandTag(m_connection, "Made by tagging", error)) << u8(error);
    GuiFixture::pumpEvents(20);
    finish(list);
    EXPECT_EQ(std::vector<std::string>{"Renamed"}, chooserNames(list));
    EXPECT_EQ(all, list->grid->getRowCount()) << "the deleted tag narrows nothing any more";
}

// A reload of the database's tags that leaves its hand tags as they were (the cache read
// again, a player tag added) leaves the list as it stands; a new hand tag reloads it.
TEST_F(PgGuiHandListTags, UnchangedHandTagsLeaveTheListAlone)
{
    wxString error;
    ASSERT_TRUE(TagManager::m_inst.addTag(m_connection, 'H', "Bluff", "tag_blue.png", error)) << u8(error);
    vnQueryReportHands* list = makeList();
    ASSERT_EQ(std::vector<std::string>{"Bluff"}, chooserNames(list));
    const int rows = list->grid->getRowCount();

    ASSERT_TRUE(TagManager::m_inst.load("Main", error)) << u8(error);
    ASSERT_TRUE(TagManager::m_inst.addTag(m_connection, 'P', "Fish", "tag_green.png", error)) << u8(error);
    GuiFixture::pumpEvents(20);
    EXPECT_TRUE(list->isLoaded()) << "no reload was started";
    EXPECT_EQ(rows, list->grid->getRowCount());

    ASSERT_TRUE(TagManager::m_inst.addTag(m_connection, 'H', "Review", "tag_red.png", error)) << u8(error);
    GuiFixture::pumpEvents(20);
    EXPECT_FALSE(list->isLoaded()) << "the new tag reloads the list";
    finish(list);
    EXPECT_EQ((std::vector<std::string>{"Bluff", "Review"}), chooserNames(list));
    EXPECT_EQ(rows, list->grid->getRowCount());
}
