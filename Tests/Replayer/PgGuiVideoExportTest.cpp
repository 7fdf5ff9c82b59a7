// The video export over real PokerStars hands imported into the test server: the
// off-screen recording (progress, frame times, cancel, hands that cannot be loaded), the
// export dialog (proposed names, delay, folders, overwrite, intro check) and the
// replayer window's export item producing a file that reads and decodes.
#include <filesystem>
#include <fstream>

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "Core/CoreHooks.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/Options.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/GuiExecutorReceiver.h"
#include "Gui/Replayer/ReplayerOptions.h"
#include "Gui/Replayer/Video/VideoOptions.h"
#include "Gui/Replayer/Video/WebMFile.h"
#include "Gui/Replayer/Video/wdVideoParams.h"
#include "Gui/Replayer/Video/wfHandReplayerVideo.h"
#include "Gui/Replayer/wfHandReplayer.h"
#include "HandViews/PgHandViewsFixture.h"
#include "Replayer/VideoDecode.h"
#include "Replayer/VideoEbmlReader.h"
#include "Support/GuiFixture.h"

using namespace VideoTest;

namespace
{
// A slot that calls a function object.
template <typename... Args>
class SlotT_Lambda : public SlotT_Base<Args...>
{
public:
    // The functor is moved into the slot and lives as long as the slot does. Whatever it captures
    // by reference has to stay alive until the signal can no longer fire.
    SlotT_Lambda(Signal* signal, std::function<void(Args...)> f) : SlotT_Base<Args...>(signal), m_f(std::move(f)) {}
    void call(Args... args) override { m_f(args...); }

private:
    std::function<void(Args...)> m_f;
};

// Walks the element tree by position: the second top-level element is the segment, and the
// duration is the second child of its info element. The lookup is dereferenced unchecked, so the
// bytes must come from a file that has that element; a writer that reorders the info children
// breaks this helper.
double durationOf(const std::string& bytes)
{
    auto segment = children(bytes, children(bytes, 0, bytes.size())[1]);
    auto info = children(bytes, *find(segment, 0x1549A966));
    return floatAt(bytes, info[1].dataStart);
}

class PgGuiVideoExport : public PgHandViewsFixture
{
public:
    // Hides the static of the same name in the base class, so both suite set-ups have to be called
    // here by hand.
    static void SetUpTestSuite()
    {
        GuiFixture::SetUpTestSuite();
        PgHandViewsFixture::SetUpTestSuite();
    }

protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from this function at once, so without a display neither the base
        // set-up nor any window creation runs.
        if (!GuiFixture::available())
            GTEST_SKIP() << "no display";
        PgHandViewsFixture::SetUp();
        // A skip or fatal failure inside the base SetUp returns from that function alone. Without
        // this check the code below would go on; returning here leaves m_host null, which TearDown
        // reads as nothing to take down.
        if (IsSkipped() || HasFatalFailure())
            return;
        wxInitAllImageHandlers();
        ReplayerOptions::showHud(false);
        m_host = new wxFrame(nullptr, wxID_ANY, "host");
        m_receiver = std::make_unique<GuiExecutorReceiver>(m_host);
        m_receiver->setReady();
        // Message boxes are answered from m_answer and their texts kept in m_messages, so no modal
        // box waits for a user. The handler that was installed before is returned and kept for
        // TearDown.
        m_oldDialog = CoreHooks::setMessageDialog([this](const CoreHooks::MessageDialogRequest& request) {
            m_messages.push_back(request.message);
            return m_answer;
        });
    }
    void TearDown() override
    {
        if (m_host)
        {
            // Destroy() on a top-level window queues the deletion, so the list can be walked
            // meanwhile. The pump after the loop lets the deletions happen while the receiver and
            // the host still exist.
            for (wxWindow* top : wxTopLevelWindows)
                if (top != m_host)
                    top->Destroy();
            GuiFixture::pumpEvents(50);
            // The receiver was built on m_host, so it has to go before its frame.
            m_receiver.reset();
            m_host->Destroy();
            m_host = nullptr;
            GuiFixture::pumpEvents(20);
            // The installed handler captures this fixture, so it must not stay in place after the
            // test. It is put back last, which means a message raised while the windows close
            // still lands in m_messages.
            CoreHooks::setMessageDialog(m_oldDialog);
        }
        PgHandViewsFixture::TearDown();
    }

    // What the recorder's signals reported, in order of arrival. The slots write to it by
    // reference, so it has to outlive the recording.
    struct Recording
    {
        std::vector<std::pair<double, wxString>> progress;
        bool completed = false;
        wxString failure;
    };

    // Starts a recording of the hands; the recording window reports into `out`.
    wfHandReplayerVideo* record(const wxString& path, const std::vector<wxString>& numbers, Recording& out,
                                double pause = 0.5)
    {
        wfHandReplayerVideo* recorder = new wfHandReplayerVideo(path);
        // The pause is set and both signals are connected before startRecording(), so the
        // recording runs with the wanted pause and no early report is lost.
        recorder->actionPause = pause;
        m_slots.addSlot(recorder->progress.connect(new SlotT_Lambda<double, const wxString&>(
            &recorder->progress, [&out](double f, const wxString& t) { out.progress.emplace_back(f, t); })));
        // The failure text is copied while the signal fires, so a test can check it later without
        // touching the recorder. An empty text means the recording did not fail.
        m_slots.addSlot(recorder->completed.connect(new SlotT_Lambda<>(&recorder->completed, [&out, recorder] {
            out.completed = true;
            out.failure = recorder->failureText;
        })));
        // Three parallel arrays: entry i of each describes the same hand, so they must be filled
        // together.
        Array<int> sites;
        Array<wxString> hands;
        Array<wxString> types;
        for (const wxString& n : numbers)
        {
            sites.add(100);
            hands.add(n);
            types.add("cash");
        }
        recorder->startRecording(sites, hands, types, introPath());
        return recorder;
    }

    wxString introPath() const { return Options::getDataDirectory() + "/Videos/VNHandIntro.webm"; }

    static int decodedFrames(const wxString& path) { return decodedVideoFrames(path); }

    wdVideoParams* openDialog(const std::vector<std::pair<int, wxString>>& hands)
    {
        Array<int> sites;
        Array<wxString> numbers;
        Array<wxString> types;
        for (const auto& [site, number] : hands)
        {
            sites.add(site);
            numbers.add(number);
            types.add("cash");
        }
        // The caller gets a plain pointer. A test either calls Destroy() on it or leaves that to
        // the loop in TearDown.
        return new wdVideoParams(m_host, sites, numbers, types);
    }

    // Sends the button event straight to the window's handler. ProcessEvent runs the handler
    // before it returns, so tests can check the dialog's state on the next line. The button itself
    // is not involved, so its being disabled would not stop the event.
    static void click(wxWindow* window, int id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
    }

    wxFrame* m_host = nullptr;
    std::unique_ptr<GuiExecutorReceiver> m_receiver;
    CoreHooks::MessageDialogFn m_oldDialog;
    std::vector<wxString> m_messages;
    int m_answer = wxOK;
    SlotContainer m_slots;
    TestSupport::TempDir m_out;
};
} // namespace

TEST_F(PgGuiVideoExport, OneHandAfterTheIntroWithItsFrameTimes)
{
    const std::vector<wxString> numbers = handNumbers();
    ASSERT_FALSE(numbers.empty());
    const wxString path = m_out.file("one.webm");
    Recording rec;
    record(path, {numbers[0]}, rec, 0.5);
    ASSERT_TRUE(GuiFixture::pumpUntil([&] { return rec.completed; }, 120000));
    EXPECT_TRUE(rec.failure.empty()) << utf8(rec.failure);
    ASSERT_FALSE(rec.progress.empty());
    EXPECT_EQ(rec.progress.front().second, "Intro");
    EXPECT_EQ(rec.progress.back().second, "Hand 1 of 1");
    // Once the hand's text has been seen, "Intro" may not come back: the two phases must not
    // interleave.
    bool sawHand = false;
    for (const auto& [fraction, text] : rec.progress)
    {
        if (text == "Hand 1 of 1")
            sawHand = true;
        else
            EXPECT_FALSE(sawHand) << "the intro after the hand";
        EXPECT_GE(fraction, 0.0);
        EXPECT_LE(fraction, 1.0);
    }
    EXPECT_NEAR(rec.progress.back().first, 1.0, 1e-9);

    const std::string bytes = TestSupport::readFile(path);
    const auto list = blocks(bytes);
    const int introFrames = decodedFrames(introPath());
    ASSERT_GT(introFrames, 0);
    // Asks for at least five blocks after the intro, so the step checks below have something to
    // compare.
    ASSERT_GT(static_cast<int>(list.size()), introFrames + 4);
    // Intro frames are rewritten at a fixed 41 ms spacing: frame 0 at 0, frame 1 at 41, frame 2 at
    // 82.
    for (int i = 0; i < introFrames; ++i)
        EXPECT_EQ(list[i].time(), static_cast<uint64_t>(41 * i)) << i;
    // The replay: the first frame held for 2P, steps of P, caption catch-up frames of
    // 0.005 P (2 ms at P = 0.5 s), the last frame held for 2P.
    std::vector<uint64_t> steps;
    // Starts at the second replay frame, so the gap between the intro and the replay is not
    // counted. With 10 intro frames the first step is block 11 minus block 10.
    for (size_t i = introFrames + 1; i < list.size(); ++i)
        steps.push_back(list[i].time() - list[i - 1].time());
    // The replay carries on the intro's time grid: after 10 intro frames its first block is at
    // 410.
    EXPECT_EQ(list[introFrames].time(), static_cast<uint64_t>(41 * introFrames));
    ASSERT_GE(steps.size(), 3u);
    // The hold of the first frame must not show up as one step of 1000: the first step is a single
    // pause, and later ones are either a pause or a 2 ms catch-up.
    EXPECT_EQ(steps[0], 500u);
    for (uint64_t s : steps)
        EXPECT_TRUE(s == 500 || s == 2) << s;
    // The duration covers the last block plus one pause of 500 ms and 1 ms more, so a last block
    // at 9000 gives 9501.
    EXPECT_EQ(durationOf(bytes), static_cast<double>(list.back().time() + 500 + 1));
    // Each block must decode to one picture, so a block the decoder drops or cannot read shows up
    // as a difference here.
    EXPECT_EQ(decodedFrames(path), static_cast<int>(list.size()));
}

TEST_F(PgGuiVideoExport, CancelDuringTheIntroAndDuringAHandLeavesACutFile)
{
    const std::vector<wxString> numbers = handNumbers();
    ASSERT_GE(numbers.size(), 2u);
    for (const bool duringHand : {false, true})
    {
        const wxString path = m_out.file(duringHand ? "hand.webm" : "intro.webm");
        Recording rec;
        wfHandReplayerVideo* recorder = record(path, {numbers[0], numbers[1]}, rec, 0.5);
        const wxString wanted = duringHand ? "Hand 1 of 2" : "Intro";
        // Looks at the newest report, so the cancel falls into the wanted phase. Two hands are
        // requested so that work is left when the first one is interrupted.
        ASSERT_TRUE(GuiFixture::pumpUntil(
            [&] { return !rec.progress.empty() && rec.progress.back().second == wanted; }, 60000));
        // Cancelling is a request: completion is still reported through the signal, so the test
        // pumps for it before it reads the file. A cancel is not a failure, hence the empty text.
        recorder->cancelRecording();
        ASSERT_TRUE(GuiFixture::pumpUntil([&] { return rec.completed; }, 60000));
        EXPECT_TRUE(rec.failure.empty());
        const std::string bytes = TestSupport::readFile(path);
        // Makes sure that the eight bytes read at offset 47 exist.
        ASSERT_GT(bytes.size(), 151u);
        // A recording cut short keeps this value at offset 47. ReplayerWindowExportsTheCurrentHand
        // checks that a finished file holds a different one there.
        EXPECT_EQ(uintAt(bytes, 47, 8), 0x01FFFFFFFFFFFFFFULL) << "no closing part";
        // Cancelled in the intro's first step, the file may hold no frame yet; it still reads.
        EXPECT_GE(decodedFrames(path), duringHand ? 1 : 0);
    }
}

TEST_F(PgGuiVideoExport, HandsThatCannotBeLoadedEndTheRecordingWithAMessage)
{
    Recording rec;
    record(m_out.file("none.webm"), {"999999998", "999999999"}, rec);
    ASSERT_TRUE(GuiFixture::pumpUntil([&] { return rec.completed; }, 30000));
    EXPECT_FALSE(rec.failure.empty());

    // A found hand after a missing one is still recorded: the flush waits for the loader.
    const std::vector<wxString> numbers = handNumbers();
    Recording mixed;
    const wxString path = m_out.file("mixed.webm");
    record(path, {"999999997", numbers[2]}, mixed, 0.5);
    ASSERT_TRUE(GuiFixture::pumpUntil([&] { return mixed.completed; }, 120000));
    EXPECT_TRUE(mixed.failure.empty());
    // Hands that were not found are left out of the total: two were asked for, one was loaded, and
    // the text says "1 of 1".
    EXPECT_EQ(mixed.progress.back().second, "Hand 1 of 1");
    // More frames than the intro has, so the found hand really was drawn after it.
    EXPECT_GT(decodedFrames(path), decodedFrames(introPath()));
}

TEST_F(PgGuiVideoExport, DialogProposesNamesAndDelays)
{
    // The proposed path starts with the remembered folder, so it is pointed at the temporary one
    // to make the expected text predictable.
    GuiOptions::directory("HandVideoExportDirectory", m_out.path());
    // Several hands give one range and no site name, even though the sites differ here: 11, 12 and
    // 13 become "#11-13".
    wdVideoParams* two = openDialog({{100, "11"}, {200, "12"}, {100, "13"}});
    EXPECT_EQ(two->pathField->GetValue(), m_out.path() + "/Velvane Hands #11-13.webm");
    two->Destroy();

    // The speed option counts tenths of a second, so 15 reads "1.5s". It has to be set before the
    // dialog is built, which takes its slider value from it.
    VideoOptions::speed(15);
    wdVideoParams* one = openDialog({{100, "123"}});
    const wxString site = SiteInterfaceManager::sm_inst.getInterfaceFromID(100)->getSiteDisplayName();
    EXPECT_EQ(one->pathField->GetValue(), m_out.path() + "/" + site + " Hand #123.webm");
    EXPECT_EQ(one->titleField->GetValue(), "Velvane Playback - " + site + " Hand #123");
    EXPECT_FALSE(one->uploadBox->IsShown());
    EXPECT_FALSE(one->titleField->IsShown());
    EXPECT_EQ(one->delaySlider->GetValue(), 15);
    EXPECT_EQ(one->delayLabel->GetLabel(), "1.5s");
    one->Destroy();

    // The first pair is spelled out so that the type of the list can be deduced; the second is
    // converted to it. The values check that whole seconds keep their decimal, 50 giving "5.0s",
    // and that values below one second keep their zero.
    for (const auto& [speed, label] : {std::pair<int, const char*>{50, "5.0s"}, {5, "0.5s"}})
    {
        VideoOptions::speed(speed);
        wdVideoParams* dialog = openDialog({{100, "1"}});
        EXPECT_EQ(dialog->delayLabel->GetLabel(), label);
        dialog->Destroy();
    }
    GuiFixture::pumpEvents(20);
}

TEST_F(PgGuiVideoExport, TheHiddenUploadSectionCarriesItsNoticeWithTheConfiguredLinks)
{
    const std::vector<wxString> numbers = handNumbers();
    wdVideoParams* dialog = openDialog({{100, numbers[0]}});
    ASSERT_NE(dialog->noticeView, nullptr);
    EXPECT_EQ(dialog->noticeView->GetId(), 11724);
    EXPECT_FALSE(dialog->noticeView->IsShown()) << "the upload section stays hidden";
    EXPECT_FALSE(dialog->uploadBox->IsShown());
    const wxString page = wdVideoParams::uploadNoticePage();
    EXPECT_TRUE(page.StartsWith("<body bgcolor=\"rgb(")) << page;
    EXPECT_TRUE(page.EndsWith("</font></body>")) << page;
    EXPECT_TRUE(page.Contains("YouTube API Services")) << page;
    EXPECT_FALSE(page.Contains("<a ")) << "no address configured, no link";
    dialog->Destroy();

    // The page is built from the options on each call, so setting them is enough to change the
    // next one. They are emptied again before the checks, because the first half of this test
    // relies on their being empty.
    Options::setString("Video", "TermsOfService", "https://terms.example.invalid/");
    Options::setString("Video", "PrivacyPolicy", "https://privacy.example.invalid/");
    const wxString linked = wdVideoParams::uploadNoticePage();
    Options::setString("Video", "TermsOfService", wxString());
    Options::setString("Video", "PrivacyPolicy", wxString());
    EXPECT_TRUE(linked.Contains("<a href=\"https://terms.example.invalid/\">YouTube Terms of Service</a>")) << linked;
    EXPECT_TRUE(linked.Contains("<a href=\"https://privacy.example.invalid/\">Google Privacy Policy</a>")) << linked;
    GuiFixture::pumpEvents(20);
}

TEST_F(PgGuiVideoExport, DialogFoldersOverwriteAndUnwritableFiles)
{
    const std::vector<wxString> numbers = handNumbers();
    wdVideoParams* dialog = openDialog({{100, numbers[0]}});

    // An existing file and No: nothing happens.
    const wxString existing = m_out.file("exists.webm");
    ASSERT_TRUE(TestSupport::writeFile(existing, "keep me"));
    dialog->pathField->SetValue(existing);
    m_answer = wxNO;
    click(dialog, 11728);
    // Exactly one message: after No, neither a second question nor an error may follow. The file's
    // content and job 0, the idle state, show that no recording began.
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], "Do you want to overwrite this file?");
    EXPECT_EQ(TestSupport::readFile(existing), "keep me");
    EXPECT_EQ(dialog->job, 0);
    EXPECT_TRUE(dialog->exportButton->IsEnabled());

    // A file that cannot be written.
    m_messages.clear();
    m_answer = wxOK;
    // A plain file stands where the path needs a folder, so the folder cannot be created whatever
    // rights the user running the test has.
    const wxString blocked = m_out.file("blocked");
    ASSERT_TRUE(TestSupport::writeFile(blocked, "a file where a folder would be"));
    dialog->pathField->SetValue(blocked + "/video.webm");
    click(dialog, 11728);
    ASSERT_FALSE(m_messages.empty());
    EXPECT_EQ(m_messages.back(), "This file can not be overwritten. Is it open in another application?");
    EXPECT_TRUE(dialog->exportButton->IsEnabled());

    // A missing folder is created and remembered; the recording completes.
    m_messages.clear();
    // Two levels are missing, so the export has to create the parent folder as well.
    const wxString folder = m_out.file("new/deeper");
    dialog->pathField->SetValue(folder + "/out.webm");
    click(dialog, 11728);
    EXPECT_TRUE(wxFileName::DirExists(folder));
    EXPECT_EQ(GuiOptions::directory("HandVideoExportDirectory"), folder);
    // The click has already switched the dialog to its running state when it returns; the
    // recording itself needs the pumping below.
    EXPECT_EQ(dialog->job, 1);
    EXPECT_FALSE(dialog->exportButton->IsEnabled());
    EXPECT_EQ(dialog->closeButton->GetLabel(), "&Cancel");
    ASSERT_TRUE(GuiFixture::pumpUntil([&] { return dialog->progressLabel->GetLabel() == "Recording Complete"; },
                                      120000));
    EXPECT_FALSE(dialog->exportButton->IsShown());
    EXPECT_TRUE(dialog->openLocationButton->IsShown());
    EXPECT_EQ(dialog->closeButton->GetLabel(), "&Close");
    EXPECT_GT(decodedFrames(folder + "/out.webm"), 0);
    // The messages were cleared before the click, so this covers the whole run: a successful
    // export asks and reports nothing through message boxes.
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(PgGuiVideoExport, DialogCancelGoesBackToIdle)
{
    const std::vector<wxString> numbers = handNumbers();
    wdVideoParams* dialog = openDialog({{100, numbers[0]}, {100, numbers[1]}});
    dialog->pathField->SetValue(m_out.file("cancel.webm"));
    click(dialog, 11728);
    // Waits for the intro to be under way, so that the cancel meets a running recording and not
    // one that is still starting.
    ASSERT_TRUE(GuiFixture::pumpUntil([&] { return dialog->progressLabel->GetLabel().StartsWith("Recording Intro"); },
                                      60000));
    click(dialog, wxID_CANCEL);
    // Job 3 is the state between the request and its end. It is visible right after the click,
    // while the final label comes once the recorder has stopped.
    EXPECT_EQ(dialog->job, 3);
    ASSERT_TRUE(GuiFixture::pumpUntil([&] { return dialog->progressLabel->GetLabel() == "Recording Canceled"; },
                                      60000));
    EXPECT_TRUE(dialog->exportButton->IsEnabled());
    EXPECT_TRUE(dialog->maskHeroBox->IsEnabled());
    EXPECT_EQ(dialog->exportButton->GetLabel(), "&Export Video");
    EXPECT_EQ(dialog->closeButton->GetLabel(), "&Close");
}

TEST_F(PgGuiVideoExport, AMissingOrChangedIntroStopsTheExport)
{
    namespace fs = std::filesystem;
    const fs::path videos = fs::path(Options::getDataDirectory().utf8_string()) / "Videos";
    // Read from the source tree before the data folder is changed; both the altered copy and the
    // good copy written at the end are made from these bytes.
    const std::string clip = TestSupport::readFile(wxString::FromUTF8(VN_SOURCE_DIR) + "/Data/Videos/VNHandIntro.webm");
    ASSERT_FALSE(clip.empty());
    // Removing a symbolic link leaves its target alone. The real folder created next takes its
    // place, so the writes below cannot reach the shipped clip.
    fs::remove(videos);  // the link to the shipped folder
    fs::create_directories(videos);
    const wxString path = wxString::FromUTF8((videos / "VNHandIntro.webm").string());

    // The missing case has to come first, because the second pass leaves a file at the path.
    for (const bool present : {false, true})
    {
        if (present)
        {
            std::string changed = clip;
            // One flipped bit in the middle keeps the file's size, so the change is found by its
            // content and not by its length.
            changed[changed.size() / 2] ^= 0x01;
            ASSERT_TRUE(TestSupport::writeFile(path, changed));
        }
        m_messages.clear();
        EXPECT_FALSE(wdVideoParams::allIsOk(m_host));
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_EQ(m_messages[0], path + (present ? " failed checksum.\n\nThis file is required in its original "
                                                   "format for video export."
                                                 : " not found.\n\nThis file is required for video export."));
        wdVideoParams* dialog = openDialog({{100, handNumbers()[0]}});
        dialog->pathField->SetValue(m_out.file(present ? "changed-intro.webm" : "no-intro.webm"));
        // Drops the message of the direct allIsOk() call, so the count after the click belongs to
        // the dialog alone.
        m_messages.clear();
        click(dialog, 11728);
        EXPECT_EQ(m_messages.size(), 1u);
        EXPECT_EQ(dialog->job, 0) << "back to idle";
        EXPECT_EQ(dialog->recorder, nullptr);
        EXPECT_TRUE(dialog->exportButton->IsEnabled());
        EXPECT_EQ(dialog->closeButton->GetLabel(), "&Close");
        // Lets queued deletions finish first, so a recording window already on its way out is not
        // mistaken for a live one.
        GuiFixture::pumpEvents(50);
        for (wxWindow* top : wxTopLevelWindows)
            EXPECT_EQ(dynamic_cast<wfHandReplayerVideo*>(top), nullptr) << "no recording window";
        dialog->Destroy();
    }
    // With the exact bytes back the check passes again, so the refusals came from the file's
    // content. It also leaves a usable intro at the path introPath() returns.
    ASSERT_TRUE(TestSupport::writeFile(path, clip));
    EXPECT_TRUE(wdVideoParams::allIsOk(m_host));
}

TEST_F(PgGuiVideoExport, ReplayerWindowExportsTheCurrentHand)
{
    const std::vector<wxString> numbers = handNumbers();
    Array<int> sites;
    Array<wxString> hands;
    Array<wxString> types;
    sites.add(100);
    hands.add(numbers[3]);
    types.add("cash");
    wfHandReplayer* window = new wfHandReplayer(sites, hands, types, false, Array<wfHandReplayer::ReplayOptions>());
    // The window loads its hands while events are pumped, so the export item is triggered once the
    // hand is there.
    ASSERT_TRUE(GuiFixture::pumpUntil([&] { return window->getHands().getCount() == 1; }, 20000));
    wxCommandEvent event(wxEVT_MENU, wfHandReplayer::ID_EXPORT_VIDEO);
    window->GetEventHandler()->ProcessEvent(event);
    // The dialog is not handed back by the menu handler, so it is looked up among the top-level
    // windows. This works because the handler returns while the dialog stays open.
    wdVideoParams* dialog = nullptr;
    for (wxWindow* top : wxTopLevelWindows)
        if (auto* d = dynamic_cast<wdVideoParams*>(top))
            dialog = d;
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->pathField->GetValue().EndsWith("Hand #" + numbers[3] + ".webm"));
    const wxString path = m_out.file("from-window.webm");
    dialog->pathField->SetValue(path);
    click(dialog, 11728);
    ASSERT_TRUE(GuiFixture::pumpUntil([&] { return dialog->progressLabel->GetLabel() == "Recording Complete"; },
                                      120000));
    const std::string bytes = TestSupport::readFile(path);
    EXPECT_NE(uintAt(bytes, 47, 8), 0x01FFFFFFFFFFFFFFULL) << "a finished file";
    EXPECT_GT(decodedFrames(path), decodedFrames(introPath()));
}
