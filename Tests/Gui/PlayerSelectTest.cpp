// The player chooser over the players the import writer hands to Player: the list it starts with,
// its icons, and the two commands, with the player finder answered by the test.
#include <gtest/gtest.h>
#include <wx/clntdata.h>
#include <wx/frame.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/uiaction.h>

#include "Core/BitmapManager.h"
#include "Core/Settings/Options.h"
#include "Players/Player.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Players/vnPlayerSelect.h"
#include "Gui/Players/wdPlayerFinder.h"
#include "HandHistory/Writer/HandHistoryDatabaseImport.h"
#include "Support/GuiFixture.h"
#include "Support/TestSupport.h"

namespace
{
std::vector<wxString> itemTexts(vnBitmapComboBox* combo)
{
    std::vector<wxString> texts;
    for (unsigned int i = 0; i < combo->GetCount(); ++i)
        texts.push_back(combo->GetString(i));
    return texts;
}

// The text stored with an item, or "none" when the item carries no string data, so a missing value
// cannot be mistaken for an empty one.
wxString clientValue(vnBitmapComboBox* combo, unsigned int n)
{
    auto* data = dynamic_cast<wxStringClientData*>(combo->GetClientObject(n));
    return data ? data->GetData() : wxString("none");
}

// Picks an item as the user does: the selection, then the combo box's selection event.
void pick(vnPlayerSelect* chooser, int n)
{
    vnBitmapComboBox* combo = chooser->getCombo();
    combo->SetSelection(n);
    // Selecting in code sends no event in wxWidgets, so the one a user's choice would cause is
    // built by hand and given to the inner combo box's handler.
    wxCommandEvent event(wxEVT_COMBOBOX, vnPlayerSelect::ID_PLAYERS);
    event.SetEventObject(combo->getCombo());
    event.SetInt(n);
    combo->getCombo()->GetEventHandler()->ProcessEvent(event);
    GuiFixture::pumpEvents(30);
}

// A one-colour icon, fully opaque.
void writeIcon(const wxString& path)
{
    // SaveFile needs a registered PNG handler. wxImage takes ownership of it, and the lookup keeps
    // a second call from adding another.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImage image(16, 16);
    image.SetRGB(wxRect(0, 0, 16, 16), 200, 30, 30);
    image.InitAlpha();
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            image.SetAlpha(x, y, 255);
    ASSERT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
}
}

// Prepares a registry with Pat on site 100 active, and Quinn on 200 and Pat on 100 as previous
// players. A new chooser therefore has five entries: 0 Pat, 1 Quinn, 2 Pat, 3 the choose command
// and 4 the clear command. The indexes passed to `pick` rely on this layout.
class GuiPlayerSelect : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        Options::setUserDirectory(m_user.path());
        // The program data folder of the test: the site icons the chooser shows.
        ASSERT_TRUE(wxFileName::Mkdir(m_app.file("Data/Images/Icons"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
        writeIcon(m_app.file("Data/Images/Icons/site_100.png"));
        writeIcon(m_app.file("Data/Images/Icons/site_200.png"));
        Options::setAppDirectory(m_app.path());
        // Cleared after the folder changes, so that pictures cached from another folder do not
        // stand in for the test's icons.
        BitmapManager::inst().clear();

        // What the writer's in-memory keeper holds once these heroes were imported.
        HandHistoryDatabaseImport::PlayerHooks hooks = HandHistoryDatabaseImport::getPlayerHooks();
        hooks.setActivePlayer("Pat", 100);
        Array<wxString> names;
        Array<int> sites;
        names.add("Quinn");
        // The two arrays run in parallel: the site at an index belongs to the name at the same
        // index.
        sites.add(200);
        names.add("Pat");
        sites.add(100);
        hooks.setPreviousPlayers(names, sites, false);

        m_frame = new wxFrame(nullptr, wxID_ANY, "players", wxPoint(40, 40), wxSize(300, 200));
        m_frame->Show();
        pumpEvents(50);
    }
    void TearDown() override
    {
        if (IsSkipped())
            return;
        // The hooks set by tests may capture locals of the test body, so none may stay behind
        // after it.
        wdPlayerFinder::setModalHook(nullptr);
        m_frame->Destroy();
        pumpEvents(20);
        // The player registry is shared by the whole process; it is emptied so that the next test
        // does not start with these heroes.
        HandHistoryDatabaseImport::PlayerHooks hooks = HandHistoryDatabaseImport::getPlayerHooks();
        hooks.setActivePlayer(wxString(), 0);
        hooks.setPreviousPlayers(Array<wxString>(), Array<int>(), false);
        BitmapManager::inst().clear();
        Options::setAppDirectory(VN_SOURCE_DIR);
        Options::setUserDirectory(wxString());
    }

    // The registry's own previous players as "name/site" in stored order, for example "Quinn/200",
    // to compare with what a chooser shows.
    std::vector<wxString> registryPrevious()
    {
        Array<wxString> names;
        Array<int> sites;
        Player::inst()->getPreviousPlayers(names, sites);
        std::vector<wxString> shown;
        for (int i = 0; i < names.getCount(); ++i)
            shown.push_back(wxString::Format("%s/%d", names[i], sites[i]));
        return shown;
    }

    TestSupport::TempDir m_user;
    TestSupport::TempDir m_app;
    wxFrame* m_frame = nullptr;
};

const std::vector<wxString> commands = {"<Choose New Player...>", "<Clear Player List...>"};

// The active player comes first and is not removed from the previous ones, so Pat appears twice.
TEST_F(GuiPlayerSelect, StartsWithTheActivePlayerAndThePreviousOnes)
{
    wxString name;
    int site = 0;
    ASSERT_TRUE(Player::inst()->getActivePlayer(&name, &site, false, false));
    EXPECT_EQ(name, "Pat");
    EXPECT_EQ(site, 100);

    // The frame is the parent and deletes the chooser when it is destroyed, so the tests never
    // delete one themselves.
    auto* chooser = new vnPlayerSelect(m_frame, wxID_ANY);
    m_frame->Layout();
    pumpEvents(50);
    vnBitmapComboBox* combo = chooser->getCombo();
    EXPECT_EQ(itemTexts(combo), (std::vector<wxString>{"Pat", "Quinn", "Pat", commands[0], commands[1]}));
    EXPECT_EQ(combo->GetSelection(), 0);
    EXPECT_EQ(chooser->m_playerName, "Pat");
    EXPECT_EQ(chooser->m_siteId, 100);

    // A player entry stores its site id as text; the two commands store negative numbers, which
    // keeps them apart from the site ids used here.
    const char* values[] = {"100", "200", "100", "-1", "-2"};
    for (unsigned int i = 0; i < combo->GetCount(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(clientValue(combo, i), values[i]);
        const wxBitmap icon = combo->getCombo()->GetItemBitmap(i);
        if (i >= 3)
        {
            EXPECT_FALSE(icon.IsOk()) << "command entries have no icon";
            continue;
        }
        ASSERT_TRUE(icon.IsOk());
        const wxImage image = icon.ConvertToImage();
        ASSERT_TRUE(image.HasAlpha());
        // The icon file has alpha 255 and the chooser shows it at half, about 127. The red value
        // stays 200, so the fading touches the alpha channel and not the colour.
        EXPECT_NEAR(image.GetAlpha(8, 8), 127, 2) << "half opacity";
        EXPECT_EQ(image.GetRed(8, 8), 200);
    }
    EXPECT_EQ(wxClassInfo::FindClass("vnPlayerSelect"), chooser->GetClassInfo());
}

// Choosing entry 1 changes the chooser's name and site together, but neither its list nor the
// active player in the registry.
TEST_F(GuiPlayerSelect, PickingAPlayerMakesItTheChosenPairAndKeepsItSelected)
{
    auto* chooser = new vnPlayerSelect(m_frame, wxID_ANY);
    pick(chooser, 1);
    EXPECT_EQ(chooser->m_playerName, "Quinn");
    EXPECT_EQ(chooser->m_siteId, 200);
    EXPECT_EQ(chooser->getCombo()->GetSelection(), 1);
    EXPECT_EQ(itemTexts(chooser->getCombo()).size(), 5u);
    wxString active;
    int activeSite = 0;
    Player::inst()->getActivePlayer(&active, &activeSite, false, false);
    EXPECT_EQ(active, "Pat") << "the registry's active player stays";
}

TEST_F(GuiPlayerSelect, ClearingEmptiesOnlyTheChooser)
{
    auto* chooser = new vnPlayerSelect(m_frame, wxID_ANY);
    pick(chooser, 4);
    EXPECT_EQ(itemTexts(chooser->getCombo()), commands);
    // The clear command was picked at index 4; with the three players gone the same entry sits at
    // index 1. The chosen player remains Pat although no entry shows him any more.
    EXPECT_EQ(chooser->getCombo()->GetSelection(), 1);
    EXPECT_EQ(chooser->m_playerName, "Pat");
    EXPECT_EQ(registryPrevious(), (std::vector<wxString>{"Quinn/200", "Pat/100"}));

    // A chooser built afterwards reads the registry again.
    auto* second = new vnPlayerSelect(m_frame, wxID_ANY);
    EXPECT_EQ(itemTexts(second->getCombo()).size(), 5u);
}

TEST_F(GuiPlayerSelect, TheFinderAddsItsPlayerInFrontOrNothingWhenCancelled)
{
    auto* chooser = new vnPlayerSelect(m_frame, wxID_ANY);
    struct Case
    {
        const char* name;
        int answer;
        std::vector<wxString> list;
    };
    // The order matters because both cases use one chooser. Cancelling leaves the choose command
    // at index 3 for the second case, while accepting puts Robin in front and moves it to 4.
    const Case cases[] = {
        {"cancelled", wxID_CANCEL, {"Pat", "Quinn", "Pat", commands[0], commands[1]}},
        {"found", wxID_OK, {"Robin", "Pat", "Quinn", "Pat", commands[0], commands[1]}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        int opened = 0;
        // The hook answers in place of the user. It chooses Robin in both cases, so the returned
        // code alone decides whether he is added.
        wdPlayerFinder::setModalHook([&](wdPlayerFinder& finder) {
            ++opened;
            EXPECT_EQ(finder.GetTitle(), "Search for Player");
            EXPECT_EQ(finder.getSiteId(), -1);
            EXPECT_EQ(finder.getPlayerName(), "");
            finder.choose(300, "Robin");
            return c.answer;
        });
        pick(chooser, 3);
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(itemTexts(chooser->getCombo()), c.list);
        // Even an accepted player is just added to the list: the chooser's current pair is still
        // Pat on site 100.
        EXPECT_EQ(chooser->m_playerName, "Pat");
        EXPECT_EQ(chooser->m_siteId, 100);
        wxString active;
        int activeSite = 0;
        Player::inst()->getActivePlayer(&active, &activeSite, false, false);
        EXPECT_EQ(active, "Pat") << "the chooser's finder does not change the active player";
    }
    // The new front entry carries the site given to `choose`, not the site of the player who was
    // active.
    EXPECT_EQ(clientValue(chooser->getCombo(), 0), "300");
}

// Here the finder is built with `true` as its second argument, and accepting it writes Sam and
// site 200 to the registry, unlike the finder the chooser opens.
TEST_F(GuiPlayerSelect, AFinderThatMakesActiveSetsTheRegistrysActivePlayer)
{
    wdPlayerFinder::setModalHook([](wdPlayerFinder& finder) {
        finder.choose(200, "Sam");
        return wxID_OK;
    });
    wdPlayerFinder finder(m_frame, true);
    EXPECT_EQ(finder.ShowModal(), wxID_OK);
    wxString name;
    int site = 0;
    EXPECT_TRUE(Player::inst()->getActivePlayer(&name, &site, false, false));
    EXPECT_EQ(name, "Sam");
    EXPECT_EQ(site, 200);
}

// Goes through real pointer and key input instead of `pick`. Events are pumped between the steps
// because each one needs the window to have handled the one before, starting with the layout that
// the screen rectangle is read from.
TEST_F(GuiPlayerSelect, PickedWithTheMouse)
{
    auto* chooser = new vnPlayerSelect(m_frame, wxID_ANY);
    chooser->SetSize(250, 30);
    m_frame->Layout();
    pumpEvents(100);
    wxUIActionSimulator sim;
    const wxRect rect = chooser->getCombo()->GetScreenRect();
    sim.MouseMove(rect.x + rect.width / 2, rect.y + rect.height / 2);
    pumpEvents(30);
    sim.MouseClick();
    pumpEvents(300);
    // The drop-down is open: down once and Enter picks the second entry.
    sim.Char(WXK_DOWN);
    pumpEvents(50);
    sim.Char(WXK_RETURN);
    // Ends as soon as Quinn is chosen. The result of the wait is not used, since the checks below
    // report a timeout with the actual name.
    pumpUntil([&] { return chooser->m_playerName == "Quinn"; }, 2000);
    EXPECT_EQ(chooser->m_playerName, "Quinn");
    EXPECT_EQ(chooser->m_siteId, 200);
}
