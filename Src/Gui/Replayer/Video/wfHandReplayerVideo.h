#pragma once
// The recording of stored hands as a video: an off-screen replayer table plays each hand
// step by step, every step is drawn into a 1280 x 720 frame with a caption box of the
// latest action messages, and the frames follow the intro clip into the VP8 encoder.
// Drawing runs on the GUI thread; each frame is encoded by one pool task at a time, and
// the steps are chained by events the window posts to itself.

#include <functional>

#include <wx/bitmap.h>
#include <wx/thread.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Core/SmartPointer.h"
#include "Core/ThreadPool.h"
#include "Gui/Replayer/vnReplayer.h"
#include "Gui/WindowFrame.h"
#include "HandHistory/Builder/HandHistoryDatabase.h"

class WebMEncoder;
class wfHandDetailsPopulator;
class wxGraphicsContext;

wxDECLARE_EVENT(vnEVT_VIDEO_PROCESS, wxCommandEvent);

// The recorded table.
class vnReplayerVideo : public vnReplayer
{
public:
    vnReplayerVideo(const wxString& name, wxWindow* parent);

    void firstAction();
    bool nextAction();
    bool renderFrame(wxBitmap& bitmap, bool& done);
    bool drawTextBox(wxGraphicsContext* gc, bool& done);

    // The caption lines after wrapping to the width, as the box draws them.
    static Array<wxString> wrapLines(const Array<wxString>& lines, int width,
                                     const std::function<double(const wxString&)>& measure);

    int firstLine = 0;
};

// One encoder step on the pool: one step of the intro (mode 1) or one frame.
class EncodeThread : public ThreadInterface
{
public:
    EncodeThread(WebMEncoder* encoder, int mode, const wxImage& image, double duration, bool hold);
    ~EncodeThread() override;
    void entry() override;

    WebMEncoder* encoder;
    int mode;
    wxImage image;
    double duration;
    bool hold;
    Signal_1<int> completed;
};

class wfHandReplayerVideo : public WindowFrame
{
    wxDECLARE_EVENT_TABLE();

public:
    explicit wfHandReplayerVideo(const wxString& outputPath);
    ~wfHandReplayerVideo() override;

    void startRecording(const Array<int>& siteIds, const Array<wxString>& handNumbers,
                        const Array<wxString>& gameTypes, const wxString& introPath);
    void cancelRecording();
    void addHandInfo(const HandHistoryDatabase::hand_info& hand, bool last);
    void addHandInfoMultiple(Array<HandHistoryDatabase::hand_info> hands, bool last);

    void cmdProcess(wxCommandEvent& event);
    void encodeStart();
    void encodeIntro();
    void encodeNext();
    void encodeFrame();
    void loadHand(int index);
    void updateProgress();
    void threadComplete(int result);

    vnReplayerVideo* replayer = nullptr;
    wxString introPath;
    bool cancelRequested = false;
    bool firstFrameOfHand = false;
    bool handFinished = false;
    wxString outputPath;
    double actionPause = 1.0;
    bool maskHero = false;
    bool maskVillains = false;
    bool showKnownHands = false;
    bool showHeroHoleCards = true;
    bool showChipsInBB = false;
    wxBitmap frameBitmap;
    int state = 0;
    WebMEncoder* encoder = nullptr;
    EncodeThread* runningTask = nullptr;
    wxMutex handsLock{wxMUTEX_RECURSIVE};
    int nextHand = 0;
    Array<HandHistoryDatabase::hand_info> hands;
    SmartPointer<wfHandDetailsPopulator> loader;
    SlotContainer slots;
    Signal_2<double, const wxString&> progress;
    Signal_0 completed;
    bool allHandsReceived = false;

    // Why the recording ended without a finished video (no hand could be loaded, the file
    // could not be written); empty after a finished or cancelled recording. Read by the
    // slots of `completed`.
    wxString failureText;
    // True once a finished file was written (footer and all).
    bool finished = false;

private:
    void queueProcess();
    void startTask(EncodeThread* task);
    // The step of this event started a pool task, whose completion posts the next event.
    bool m_taskStarted = false;
    // Every delivered hand is recorded and the loader has not said it is done: the next
    // delivery restarts the loop.
    bool m_waitingForHands = false;
    bool m_started = false;
};
