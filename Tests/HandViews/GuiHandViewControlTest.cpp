// The hand view control and the clipboard copies under a real display.

#include <memory>
#include <thread>

#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/sizer.h>

#include "Core/Buffer.h"
#include "Core/Digests.h"
#include "Gui/GuiExecutorReceiver.h"
#include "Gui/HandViews/HandViewsServices.h"
#include "Gui/HandViews/vnHandFormatterCtrl.h"
#include "Hud/Channel/HudCommand.h"
#include "Hud/HudRequests.h"
#include "HandViewsFixture.h"
#include "Support/GuiFixture.h"

namespace
{
// These tests drive a real hand view control inside a real frame and compare its page and the
// system clipboard with expected text. Work started on a worker thread takes effect once the GUI
// thread pumps events, so those tests join the worker, check that nothing has changed yet, and
// then pump. The sample hand below stops before its closing tag, so that a history element can
// still be appended to it.
const char* const kHand =
    "<Hand site=\"ExampleRoom\" hand_no=\"7\" allins=\"0\">\n<Table type=\"Cash\"/>\n"
    "<Game limit=\"$0.50/$1.00 NL\" type=\"Holdem\" big_blind=\"1.00\"/>\n"
    "<Player name=\"Ann\" seat=\"1\" chips=\"100.00\" position=\"0\" hero=\"true\"/>\n"
    "<Player name=\"Bob\" seat=\"2\" chips=\"80.00\" position=\"8\" winner=\"true\"/>\n"
    "<Action player=\"Ann\" type=\"raise\" amount=\"3.00\"/>\n<Action player=\"Bob\" type=\"call\" amount=\"2.00\"/>\n"
    "<Payout player=\"Bob\" amount=\"1\" fee=\"0.1\"/>\n"
    "<Winner player=\"Bob\" amount=\"6.00\" rake=\"0.30\"/>\n";

// The site text is stored as Base64 of its UTF-8 bytes, so quotes or line breaks in it cannot
// upset the surrounding markup. This also adds the closing tag that the sample hand leaves out.
wxString withHistory(const std::string& siteText)
{
    return wxString(kHand) + "<HandHistory data=\"" + vnxBase64Encode(Buffer(wxString::FromUTF8(siteText))) +
           "\"/>\n</Hand>";
}

// An empty result can mean that the clipboard did not open, that it holds no text, or that the
// text itself is empty.
wxString clipboardText()
{
    wxString text;
    if (wxTheClipboard->Open())
    {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data))
            text = data.GetText();
        wxTheClipboard->Close();
    }
    return text;
}

void putOnClipboard(const wxString& text)
{
    if (wxTheClipboard->Open())
    {
        // The clipboard takes ownership of the data object, so it must be on the heap and must not
        // be deleted here.
        wxTheClipboard->SetData(new wxTextDataObject(text));
        wxTheClipboard->Close();
    }
}
} // namespace

class GuiHandView : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so it has to be tested
        // again before any window is created.
        if (IsSkipped())
            return;
        // Settings are redirected before the control exists, so its first menu and page start from
        // defaults and not from the user's own file.
        Options::setUserDirectory(m_user.path());
        frame = new wxFrame(nullptr, wxID_ANY, "hand view", wxPoint(20, 20), wxSize(700, 500));
        frame->SetSizer(new wxBoxSizer(wxVERTICAL));
        m_receiver = std::make_unique<GuiExecutorReceiver>(frame);
        m_receiver->setReady();
        control = new vnHandFormatterCtrl(frame, wxID_ANY);
        frame->GetSizer()->Add(control, 1, wxEXPAND);
        frame->Layout();
        frame->Show();
        pumpEvents(50);
    }
    void TearDown() override
    {
        // TearDown also runs after a skip, when the frame is still null. Otherwise the receiver
        // goes before the frame it was built on. Destroy only schedules the deletion of a
        // top-level window, and the pumping lets it happen, taking the child control along.
        if (frame)
        {
            m_receiver.reset();
            frame->Destroy();
            pumpEvents(20);
        }
        Options::setUserDirectory(wxString());
    }
    // Sends the menu command straight to the control without opening a menu. ProcessEvent runs the
    // handler before it returns, so the caller can check the effect on its next line.
    void choose(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        control->GetEventHandler()->ProcessEvent(event);
    }

    TestSupport::TempDir m_user;
    wxFrame* frame = nullptr;
    vnHandFormatterCtrl* control = nullptr;
    std::unique_ptr<GuiExecutorReceiver> m_receiver;
};

TEST_F(GuiHandView, FreshSettingsCheckMarks)
{
    std::unique_ptr<wxMenu> menu(control->createOptionsMenu());
    // The ids are literal numbers, so the test pins the numbering as well as the default ticks.
    const struct
    {
        int id;
        bool checked;
    } items[] = {{10300, false}, {10301, false}, {10302, false}, {10304, true},  {10305, true}, {10306, false},
                 {10294, true},  {10295, false}, {10296, false}, {10298, true},  {10299, false}, {10297, true}};
    for (const auto& item : items)
    {
        // FindItem also searches submenus, which is why entries below both option menus are
        // reachable from the top one.
        wxMenuItem* entry = menu->FindItem(item.id);
        ASSERT_NE(nullptr, entry) << item.id;
        EXPECT_EQ(item.checked, entry->IsChecked()) << item.id;
    }
    EXPECT_EQ("Display Options", menu->FindItemByPosition(0)->GetItemLabelText());
    EXPECT_EQ("Copy Options", menu->FindItemByPosition(1)->GetItemLabelText());
}

TEST_F(GuiHandView, DisplayOptionsRenderAtOnceCopyOptionsWait)
{
    control->setHandHistoryInfo(withHistory("x"), "");
    const wxString before = control->getPage();
    // By default amounts are in big blinds: a raise to 3.00 with a big blind of 1.00 reads 3 BB.
    EXPECT_TRUE(before.Contains("<b>Ann raises to 3 BB</b>"));
    EXPECT_FALSE(before.Contains("Rake paid"));
    // A copy switch is stored at once but leaves the page alone. The false fallback in the check
    // means a key that was never written would fail it.
    choose(vnHandFormatterCtrl::ID_INCLUDE_RAKE);
    EXPECT_EQ(before, control->getPage());
    EXPECT_TRUE(Options::getBoolean("HandFormatting", "IncludeRake", false));
    // A display switch redraws within the same event: rake 0.30 at a big blind of 1.00 gives 0.3
    // BB. Turning big blinds off then brings back the $ of the limit text.
    choose(vnHandFormatterCtrl::ID_DISPLAY_RAKE);
    EXPECT_TRUE(control->getPage().Contains("Rake paid 0.3 BB"));
    choose(vnHandFormatterCtrl::ID_DISPLAY_CHIPS_IN_BB);
    EXPECT_TRUE(control->getPage().Contains("Ann raises to $3.00"));
}

TEST_F(GuiHandView, CopyFromAWorkerReachesTheClipboardAfterTheExecutorRan)
{
    putOnClipboard("before");
    const wxString hand = withHistory("x");
    std::thread worker([&] { vnHandFormatter::copy(vnHandFormatter::COPY_CLIPBOARD, hand, wxString()); });
    // No events are pumped during the join, so a copy that waited for the GUI thread would hang
    // here.
    worker.join();
    // The call returned; the copy waits for the GUI thread.
    EXPECT_EQ("before", clipboardText());
    ASSERT_TRUE(pumpUntil([] { return clipboardText() != "before"; }));
    const wxString text = clipboardText();
    EXPECT_TRUE(text.StartsWith("ExampleRoom - $0.50/$1.00 NL - Holdem - 2 players\n")) << text.utf8_str().data();
    // The hero flag turns Ann into Hero, and position 0 of two players reads BTN.
    EXPECT_TRUE(text.Contains("Hero (BTN): 100 BB\n"));

    // On the GUI thread the copy is done before the call returns.
    vnHandFormatter::copy(vnHandFormatter::COPY_FORUM, hand, wxString());
    EXPECT_TRUE(clipboardText().StartsWith("[b]ExampleRoom"));
}

TEST_F(GuiHandView, UnknownKindCopiesNothing)
{
    putOnClipboard("kept");
    vnHandFormatter::copy(static_cast<vnHandFormatter::copy_type_e>(3), withHistory("x"), wxString());
    std::thread worker(
        [] { vnHandFormatter::copy(static_cast<vnHandFormatter::copy_type_e>(3), withHistory("x"), wxString()); });
    worker.join();
    // Gives a queued copy the chance to run. Without it the last check would pass even if the
    // worker had queued one.
    pumpEvents(100);
    EXPECT_EQ("kept", clipboardText());
}

TEST_F(GuiHandView, RawTextBackslashNBecomesALineBreak)
{
    // The text holds one backslash followed by n and one real line break; both come out as line
    // breaks.
    const vnHandFormatter formatter(withHistory("Game #1\\nSeat 1: Ann\nSeat 2: Bob"), "");
    EXPECT_EQ("Game #1\nSeat 1: Ann\nSeat 2: Bob", formatter.getRaw());
    formatter.copyRaw();
    EXPECT_EQ("Game #1\nSeat 1: Ann\nSeat 2: Bob", clipboardText());
    // Without the element the raw text is empty, and is still copied.
    const vnHandFormatter bare(kHand, "");
    EXPECT_EQ("", bare.getRaw());
}

TEST_F(GuiHandView, HandFromAWorkerIsShownWithoutADatabase)
{
    std::thread worker([&] { control->setHandHistoryInfo(withHistory("x"), "Main"); });
    worker.join();
    EXPECT_TRUE(control->getPage().empty());
    ASSERT_TRUE(pumpUntil([&] { return !control->getPage().empty(); }));
    EXPECT_TRUE(control->getPage().Contains("Ann (BTN)"));
    // The name "Main" passed in does not survive: the formatter ends up with an empty database.
    EXPECT_EQ("", control->getFormatter().database);
}

TEST_F(GuiHandView, DestroyedControlIsNeverReachedByAPendingHandOff)
{
    auto* doomed = new vnHandFormatterCtrl(frame, wxID_ANY);
    std::thread worker([&] {
        for (int i = 0; i < 5; ++i)
            doomed->setHandHistoryInfo(withHistory("x"), "");
        control->setHandHistoryInfo(withHistory("x"), "");
    });
    worker.join();
    // No events have run yet, so the hand-offs for this control are still pending when it dies.
    // The worker has already been joined, so no thread still uses the pointer.
    delete doomed;
    // The hand-offs still pending for the live control run; the withdrawn ones never do.
    ASSERT_TRUE(pumpUntil([&] { return !control->getPage().empty(); }));
    // Pumps on after the live page has filled, so that a leftover hand-off to the deleted control
    // would show itself here.
    pumpEvents(50);
    EXPECT_TRUE(control->getPage().Contains("Ann (BTN)"));
}

// The HUD program's copy request (14) as the HUD manager's thread dispatches it, through
// the hook the program installs at start.
TEST_F(GuiHandView, HudCopyRequestsReachTheClipboardThroughTheInstalledHook)
{
    HandViewsServices::install();
    const wxString hand = withHistory("PokerStars Hand #7\\nSeat 1: Ann");
    const struct
    {
        int mode;
        const char* starts;
    } cases[] = {{0, "[b]ExampleRoom - $0.50/$1.00 NL - Holdem - 2 players[/b]"},
                 {1, "ExampleRoom - $0.50/$1.00 NL - Holdem - 2 players\n"},
                 {2, "PokerStars Hand #7\nSeat 1: Ann"}};
    for (const auto& c : cases)
    {
        // Resetting the text in every round keeps the wait below from being satisfied by the
        // previous round's copy.
        putOnClipboard("before");
        // The mode byte goes in before the hand text.
        HudCommand request(HUD_CMD_COPY_HAND);
        request.push(static_cast<unsigned char>(c.mode));
        request.push(hand);
        std::thread manager([&] { EXPECT_TRUE(dispatchHudRequest(request)); });
        manager.join();
        ASSERT_TRUE(pumpUntil([] { return clipboardText() != "before"; })) << c.mode;
        EXPECT_TRUE(clipboardText().StartsWith(c.starts)) << c.mode << ": " << clipboardText().utf8_str().data();
    }
}
