// The currency, theme and replayer steps of the setup assistant: the currency page lists
// the known codes with the global one chosen and stores only a change; the themes page
// walks its three sub-steps and saves all three panels from any of them; the replayer
// page stores its switch on commit, and cancelling its step puts the seats back.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/stattext.h>

#include "Core/FileFunctions.h"
#include "Core/Settings/GeneralOptions.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/Options.h"
#include "Database/Lookups/CurrencyManager.h"
#include "Gui/Replayer/ReplayerOptions.h"
#include "Gui/Replayer/vnReplayerOptions.h"
#include "Gui/Setup/vnSetupItemConfigCurrency.h"
#include "Gui/Setup/vnSetupItemConfigThemes.h"
#include "Gui/Themes/wfThemes.h"
#include "Net/LoopbackServer.h"
#include "SetupTestKit.h"
#include "Support/GuiFixture.h"
#include "Support/LoggedUserFolder.h"

using SetupTestKit::SignalRecord;

namespace
{
// Gives each test a user folder of its own for settings, loaded currency data and a parent window
// for the pages. The currency manager is shared by the whole process, so a changed global currency
// has to be undone afterwards.
class GuiSetupSteps : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        if (IsSkipped())
            return;
        // Created only after the skip check, and before the option and the currency data below, so
        // that both work with the test's own folder. TearDown uses the pointer to tell whether
        // SetUp got this far.
        m_user = std::make_unique<TestSupport::LoggedUserFolder>();
        // The rate refresh of a currency change finds no server.
        Options::setString("Network", "CurrencyRateServer",
                           wxString::Format("http://127.0.0.1:%u", NetTest::closedPort()));
        CurrencyManager::m_inst.loadCurrencyInfo();
        m_frame = new wxFrame(nullptr, wxID_ANY, "steps", wxPoint(20, 20), wxSize(900, 700));
        m_frame->Show();
    }
    void TearDown() override
    {
        if (m_frame)
            m_frame->Destroy();
        pumpEvents(20);
        // The reset to USD runs while the test's user folder still exists; the folder is released
        // only after it.
        if (m_user && CurrencyManager::m_inst.getGlobalCurrency() != "USD")
            CurrencyManager::m_inst.setGlobalCurrency("USD");
        m_user.reset();
    }

    std::unique_ptr<TestSupport::LoggedUserFolder> m_user;
    wxFrame* m_frame = nullptr;
};

// Writes a tiny PNG, making its folders first. A failed ASSERT here only leaves this function; the
// calling test carries on with the failure recorded.
void makePicture(const wxString& path)
{
    ASSERT_TRUE(vnMkPath(wxFileName(path).GetPath()));
    // Saving as PNG needs its handler registered with wxImage. The list is shared by the process
    // and takes ownership of the handler, so it is added only when it is not there yet.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImage image(4, 3);
    ASSERT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
}
} // namespace

TEST_F(GuiSetupSteps, TheCurrencyPageChoosesTheGlobalCodeAndStoresOnlyAChange)
{
    ASSERT_EQ(CurrencyManager::m_inst.getGlobalCurrency(), "USD");
    const Array<wxString> codes = CurrencyManager::m_inst.getCurrencyList();
    ASSERT_GT(codes.getCount(), 2);
    // What the settings file holds, so that a write would show.
    GeneralOptions::defaultGlobalCurrency("CAD");

    vnSetupItemConfigCurrency item;
    SignalRecord record(item);
    auto* page = dynamic_cast<vnCurrencyConfigQuick*>(item.getConfiguration(m_frame));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getCombo()->GetCount(), static_cast<unsigned>(codes.getCount()));
    EXPECT_EQ(page->getCombo()->GetValue(), "USD");
    // The page offers no PLY entry, and the search is case-sensitive, so only that exact spelling
    // counts.
    EXPECT_EQ(page->getCombo()->FindString("PLY", true), wxNOT_FOUND);
    EXPECT_FALSE(page->isWizard());

    // The settings say CAD while the manager and the combo say USD. The page compares with the
    // manager, sees no change and leaves CAD alone; an unconditional write would have turned it
    // into USD.
    page->commit();
    EXPECT_EQ(GeneralOptions::defaultGlobalCurrency(), "CAD") << "no change: nothing written";
    EXPECT_EQ(CurrencyManager::m_inst.getGlobalCurrency(), "USD");

    // The assistant's order is followed by hand: apply the page, then start. With no change of
    // currency both messages and both percentages, -1 and then 100, arrive before start() returns.
    item.applyConfiguration(page);
    item.start();
    EXPECT_TRUE(item.completed()) << "nothing to convert: done at once";
    EXPECT_EQ(record.events, (std::vector<std::string>{"message:Waiting to apply historical currency rates.:log",
                                                       "percent:-1", "message:Currency configuration saved.:log",
                                                       "percent:100"}));

    const int euro = page->getCombo()->FindString("EUR", true);
    ASSERT_NE(euro, wxNOT_FOUND);
    page->getCombo()->SetSelection(euro);
    // The choice now differs from the manager's USD, so the commit has to change both the stored
    // setting and the currency in use.
    page->commit();
    EXPECT_EQ(GeneralOptions::defaultGlobalCurrency(), "EUR");
    EXPECT_EQ(CurrencyManager::m_inst.getGlobalCurrency(), "EUR");
    EXPECT_EQ(item.requestCancel(), 0);
}

TEST_F(GuiSetupSteps, TheThemesPageWalksItsThreeSubStepsAndSavesAllThreeFromTheFirst)
{
    // The themes are looked up below the application directory, so it points to a temporary folder
    // for this test and is put back at the end.
    const wxString oldApp = Options::getAppDirectory();
    TestSupport::TempDir app;
    Options::setAppDirectory(app.path());
    // Each theme gets a deck picture and a replayer table, so that both names can be found by the
    // panels.
    for (const char* theme : {"Classic", "Modern"})
    {
        makePicture(app.path() + "/Data/Themes/" + theme + "/Deck/cards-4.png");
        makePicture(app.path() + "/Data/Themes/" + theme + "/Replayer/table.png");
    }
    // The replayer's value differs from the other two, so a panel that read or saved the wrong
    // option would show up in the checks after the commit.
    GuiOptions::themeDeck("Modern");
    GuiOptions::themeReplayer("Classic");
    GuiOptions::themeIcm("Modern");

    vnSetupItemConfigThemes item;
    SignalRecord record(item);
    auto* page = dynamic_cast<vnThemeConfig*>(item.getConfiguration(m_frame));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isWizard());
    // Finish is offered from the first sub-step, which is why a commit from there has to save the
    // panels not yet visited as well.
    EXPECT_TRUE(page->showFinish());
    EXPECT_EQ(page->getTitleLabel()->GetLabel(), "Choose Deck Theme");
    EXPECT_EQ(page->getStepLabel()->GetLabel(), "Step 1 of 3");
    EXPECT_FALSE(page->canDoPrev());
    EXPECT_TRUE(page->canDoNext());
    EXPECT_TRUE(page->getPanel(0)->IsShown());
    EXPECT_FALSE(page->getPanel(1)->IsShown());

    // Two steps forward go from 1 to 3, where Next is no longer possible and only the third panel
    // is visible. Two steps back return to step 1 for the commit below.
    page->next();
    page->next();
    EXPECT_EQ(page->getTitleLabel()->GetLabel(), "Choose ICM Quiz Theme");
    EXPECT_EQ(page->getStepLabel()->GetLabel(), "Step 3 of 3");
    EXPECT_FALSE(page->canDoNext());
    EXPECT_TRUE(page->canDoPrev());
    EXPECT_TRUE(page->getPanel(2)->IsShown());
    EXPECT_FALSE(page->getPanel(0)->IsShown());
    page->prev();
    page->prev();
    EXPECT_EQ(page->getStepLabel()->GetLabel(), "Step 1 of 3");

    // Other values in the options, so that the save shows.
    GuiOptions::themeDeck("Elsewhere");
    GuiOptions::themeReplayer("Elsewhere");
    GuiOptions::themeIcm("Elsewhere");
    // The page is at step 1 again, yet all three options must change from "Elsewhere" back to the
    // values the panels loaded when the page was made.
    page->commit();
    EXPECT_EQ(GuiOptions::themeDeck(), "Modern");
    EXPECT_EQ(GuiOptions::themeReplayer(), "Classic");
    EXPECT_EQ(GuiOptions::themeIcm(), "Modern");

    // The values were stored by the commit; this checks that starting the item reports one message
    // and 100 percent and completes at once.
    item.start();
    EXPECT_EQ(record.events, (std::vector<std::string>{"message:Themes configuration saved.:log", "percent:100"}));
    EXPECT_TRUE(item.completed());
    Options::setAppDirectory(oldApp);
}

TEST_F(GuiSetupSteps, TheReplayerPageStoresItsSwitchAndCancellingTheStepPutsTheSeatsBack)
{
    // These are the values the cancel must bring back, so they are stored before the item and its
    // page are made.
    ReplayerOptions::prefSeat(10, 4);
    ReplayerOptions::prefSeat(6, 2);
    ReplayerOptions::prefSeatEnabled(false);

    vnSetupItemConfigReplayer item;
    SignalRecord record(item);
    auto* page = dynamic_cast<vnSetupReplayerOptions*>(item.getConfiguration(m_frame));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetSize().y, 400);
    // Seats picked in the panel are stored at once.
    vnReplayerOptions::prefSeatChanged(10, 7);
    vnReplayerOptions::prefSeatChanged(6, 5);
    EXPECT_EQ(ReplayerOptions::prefSeat(10), 7);
    // The picks changed 10 from 4 to 7 and 6 from 2 to 5 in the stored options. earlyCancel writes
    // the old values back, so the step has to remember them from before the first pick.
    item.earlyCancel();
    EXPECT_EQ(ReplayerOptions::prefSeat(10), 4);
    EXPECT_EQ(ReplayerOptions::prefSeat(6), 2);
    EXPECT_FALSE(ReplayerOptions::prefSeatEnabled()) << "the switch waits for the commit";

    // The switch works the other way round from the seats: setting the box stores nothing until
    // commit() is called.
    page->getOptions()->getEnabledBox()->SetValue(true);
    page->commit();
    EXPECT_TRUE(ReplayerOptions::prefSeatEnabled());

    // This step does its storing in the page, so start() emits no signal, unlike the currency and
    // themes steps. completed() must still be true.
    item.start();
    EXPECT_TRUE(record.events.empty()) << "the replayer step reports nothing";
    EXPECT_TRUE(item.completed());
    EXPECT_EQ(item.requestCancel(), 0);
}
