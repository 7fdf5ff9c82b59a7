/*
 * Records a list of hands as a video by drawing a replayer into a bitmap and passing the images to
 * an encoder in worker tasks. The work is a chain of posted events: cmdProcess does one step for
 * the current state, then queues the next or leaves that to a running task or the hand loader.
 * State 0 sets up, 1 writes the intro, 2 picks the next hand, 4 draws a frame, 5 reports progress,
 * 6 drains the encoder and 7 ends. Hands can still arrive while earlier ones are recorded, so both
 * sides take handsLock for the list.
 */
#include "Gui/Replayer/Video/wfHandReplayerVideo.h"

#include <algorithm>

#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/tokenzr.h>

#include "Core/Log.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/HandViews/wfHandDetailsPopulator.h"
#include "Gui/Replayer/Video/WebMEncoder.h"

// Drives the recording: one such event means one step in cmdProcess, so the window stays
// responsive between steps.
wxDEFINE_EVENT(vnEVT_VIDEO_PROCESS, wxCommandEvent);

namespace {
const char* const kComponent = "wfHandReplayerVideo";
// The bitmap and the encoder are both set up with this size, and the drawn images must match what
// the encoder was told.
constexpr int kFrameWidth = 1280;
constexpr int kFrameHeight = 720;
}  // namespace

// ---------------------------------------------------------------------------------------
// The recorded table

vnReplayerVideo::vnReplayerVideo(const wxString& name, wxWindow* parent) : vnReplayer(name, parent, 2, 2) {}

// Puts the hand at its beginning and the text box back at its first line, since drawTextBox moves
// firstLine on with each frame.
void vnReplayerVideo::firstAction()
{
    firstLine = 0;
    wxCommandEvent event;
    btnBeginning(event);
}

// Steps to the next action and tells whether there was one. False means the line index had already
// reached the end, which encodeFrame takes as the end of the hand.
bool vnReplayerVideo::nextAction()
{
    advanceTimer(-1);
    const bool more = lineIndex != actionLines.getCount();
    if (more) {
        wxCommandEvent event;
        btnNextAction(event);
    }
    return more;
}

bool vnReplayerVideo::renderFrame(wxBitmap& bitmap, bool& done)
{
    wxMemoryDC dc;
    dc.SelectObject(bitmap);
    if (!dc.IsOk())
        return false;
    // The graphics context draws through the memory DC, so it is deleted before the bitmap is
    // deselected; the caller reads the bitmap only after that.
    wxGraphicsContext* gc = wxGraphicsContext::Create(dc);
    if (!gc) {
        dc.SelectObject(wxNullBitmap);
        return false;
    }
    drawTable(gc, bitmap.GetSize());
    const bool atEnd = drawTextBox(gc, done);
    delete gc;
    dc.SelectObject(wxNullBitmap);
    return atEnd;
}

// Splits a line that is too wide at the last space that lets its front part fit. If seven
// characters fit, "aaa bbb ccc" becomes "aaa bbb" and " ccc"; the rest keeps its leading space.
// Measuring is passed in as a function, so the splitting itself needs no drawing context.
Array<wxString> vnReplayerVideo::wrapLines(const Array<wxString>& input, int width,
                                           const std::function<double(const wxString&)>& measure)
{
    Array<wxString> lines;
    for (int i = 0; i < input.getCount(); ++i)
        lines.add(input[i]);
    // Going from the last line to the first keeps the indexes of the lines still to be visited
    // valid, although each split makes the list one longer.
    for (int i = lines.getCount() - 1; i >= 0; --i) {
        const wxString line = lines[i];
        if (measure(line) <= width)
            continue;
        wxString prefix = line;
        while (!prefix.empty() && measure(prefix) > width) {
            const int space = prefix.Find(' ', true);
            // Without a space left the front part becomes empty, which ends the loop and moves the
            // whole text to the following line.
            prefix = space == wxNOT_FOUND ? wxString() : prefix.Left(static_cast<size_t>(space));
        }
        const wxString rest = line.Mid(prefix.length());
        // Insert the rest right after the line; it is not wrapped again.
        Array<wxString> rebuilt;
        for (int j = 0; j < lines.getCount(); ++j) {
            if (j == i) {
                rebuilt.add(prefix);
                rebuilt.add(rest);
            } else {
                rebuilt.add(lines[j]);
            }
        }
        lines = rebuilt;
    }
    return lines;
}

// Draws up to five lines of the action log and moves the start down by one for the next frame,
// which makes the text scroll. It returns true once at most four lines remain from the start just
// used: with six lines that is so at start 2, not at 0 or 1.
bool vnReplayerVideo::drawTextBox(wxGraphicsContext* gc, bool& done)
{
    const int x = actionTextPosition.x;
    const int y = actionTextPosition.y;
    const int w = actionTextSize.GetWidth();
    const int h = actionTextSize.GetHeight();

    wxFont font(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false);
    // The font follows the size of the box through integer division: a box of 250 by 60 gives
    // characters 10 wide and 15 high.
    font.SetPixelSize(wxSize(w / 25, h / 4));
    gc->SetFont(font, *wxBLACK);

    Array<wxString> logLines;
    if (actionLog) {
        // This mode keeps blank lines, also the one after a trailing line break, so they count
        // towards the scrolling.
        wxStringTokenizer tokens(actionLog->GetValue(), "\n", wxTOKEN_RET_EMPTY_ALL);
        while (tokens.HasMoreTokens())
            logLines.add(tokens.GetNextToken());
        if (actionLog->GetValue().empty())
            logLines = Array<wxString>();
    }
    const Array<wxString> lines = wrapLines(logLines, w, [gc](const wxString& text) {
        double tw = 0, th = 0;
        gc->GetTextExtent(text, &tw, &th);
        return tw;
    });

    gc->SetPen(wxPen(*wxWHITE, 1));
    gc->SetBrush(*wxWHITE_BRUSH);
    gc->DrawRectangle(x, y, w, h);
    gc->Clip(x, y, w, h);

    gc->SetPen(*wxBLACK_PEN);
    gc->SetBrush(*wxBLACK_BRUSH);
    double lineWidth = 0, lineHeight = 0;
    gc->GetTextExtent("TEXT", &lineWidth, &lineHeight);

    const int n = lines.getCount();
    const int r = n - firstLine;
    if (r >= 1) {
        // The highest row offset to draw: three remaining lines give 2, five or more give 4.
        const int k = r < 6 ? r - 1 : 4;
        for (int j = k; j >= 0; --j) {
            const int index = firstLine + j;
            if (index >= 0 && index < n)
                gc->DrawText(lines[index], x + 2, y + 1 + j * lineHeight);
        }
    }
    gc->ResetClip();
    const int oldFirst = firstLine;
    ++firstLine;
    done = false;
    gc->SetPen(wxNullPen);
    gc->SetBrush(wxNullBrush);
    return n <= oldFirst + 4;
}

// ---------------------------------------------------------------------------------------
// The encoder task

EncodeThread::EncodeThread(WebMEncoder* e, int m, const wxImage& i, double d, bool h)
    : encoder(e), mode(m), image(i), duration(d), hold(h)
{
}

EncodeThread::~EncodeThread() = default;

// Does one piece of encoding away from the GUI thread. Mode 1 advances the intro and reports -1
// while more of it is left, 0 at its end; other modes encode the image and report 0.
void EncodeThread::entry()
{
    _vnThreadInitialize("EncodeThread");
    int result = 0;
    if (mode == 1) {
        result = encoder->spliceFrame() ? -1 : 0;
    } else {
        encoder->encodeFrame(&image, duration);
        // Encoding the same image twice keeps it on screen for twice the duration.
        if (hold)
            encoder->encodeFrame(&image, duration);
    }
    wxMilliSleep(1);
    // Emitted after the last use of the encoder, because the window may start the next task or
    // delete the encoder once it hears of this.
    completed.emit(result);
    _vnThreadShutdown("EncodeThread");
}

// ---------------------------------------------------------------------------------------
// The recording window

wxBEGIN_EVENT_TABLE(wfHandReplayerVideo, WindowFrame)
    EVT_COMMAND(wxID_ANY, vnEVT_VIDEO_PROCESS, wfHandReplayerVideo::cmdProcess)
wxEND_EVENT_TABLE()

wfHandReplayerVideo::wfHandReplayerVideo(const wxString& path)
    : WindowFrame("Create Video from Hand", false, true, nullptr, false), outputPath(path)
{
    wxPanel* panel = new wxPanel(this, 10624, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    replayer = new vnReplayerVideo("{RT-Replayer}", panel);
    replayer->load();
    replayer->videoMode = true;
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(replayer, 1, wxEXPAND | wxALL, 0);
    panel->SetSizer(sizer);
    sizer->Fit(panel);
    const wxSize best = panel->GetBestSize();
    // Equal minimum and maximum sizes fix the window at the replayer's best size.
    SetMaxClientSize(best);
    SetMinClientSize(best);
    SetClientSize(best);
    Refresh();
}

wfHandReplayerVideo::~wfHandReplayerVideo()
{
    // The signals are cut before the loader is stopped, so a late delivery cannot reach a window
    // that is being destroyed.
    slots.disconnectAll();
    if (loader)
        loader->stop();
    loader = SmartPointer<wfHandDetailsPopulator>();
    // Null after a normal end, as cmdProcess has deleted the encoder by then; deleting null does
    // nothing.
    delete encoder;
    encoder = nullptr;
}

// Hands the display choices to the replayer and starts the loader, then returns; the recording
// itself begins with the first delivery. The public option fields must be set before this call.
void wfHandReplayerVideo::startRecording(const Array<int>& siteIds, const Array<wxString>& handNumbers,
                                         const Array<wxString>& gameTypes, const wxString& intro)
{
    introPath = intro;
    replayer->maskHeroName(maskHero);
    replayer->maskVillainNames(maskVillains);
    replayer->showKnownHoleCards(showKnownHands);
    replayer->showHeroHoleCards(showHeroHoleCards);
    replayer->showChipsInBB = showChipsInBB;
    replayer->showChipsInBBDisplay(showChipsInBB);

    wfHandDetailsPopulator* populator = new wfHandDetailsPopulator(siteIds, handNumbers, gameTypes, false);
    loader = SmartPointer<wfHandDetailsPopulator>(populator);
    slots.addSlot(populator->sigHandHistoryInfo.connect(
        new Slot_2_MemFunc<wfHandReplayerVideo, const HandHistoryDatabase::hand_info&, bool>(
            &populator->sigHandHistoryInfo, this, &wfHandReplayerVideo::addHandInfo)));
    // The loader's closing delivery (no hand, the last flag) comes as an empty list.
    slots.addSlot(populator->sigHandHistoryInfoMultiple.connect(
        new Slot_2_MemFunc<wfHandReplayerVideo, Array<HandHistoryDatabase::hand_info>, bool>(
            &populator->sigHandHistoryInfoMultiple, this, &wfHandReplayerVideo::addHandInfoMultiple)));
    // The slots are connected before the loader starts, so its first delivery is not missed.
    ThreadPool::sm_inst.start(SmartPointer<ThreadInterface>(loader));
    state = 0;
}

// Only asks for the stop. With a task running, the request is seen when that task's completion
// queues the next step, so the encoder is not deleted while in use. If nothing is due to queue a
// step, because the recording has not begun or waits for hands, one is queued here.
void wfHandReplayerVideo::cancelRecording()
{
    cancelRequested = true;
    // A recording that has not started yet (no hand delivered) sees the request now.
    if (!m_started) {
        m_started = true;
        queueProcess();
    } else if (m_waitingForHands) {
        m_waitingForHands = false;
        queueProcess();
    }
}

void wfHandReplayerVideo::queueProcess()
{
    wxQueueEvent(GetEventHandler(), new wxCommandEvent(vnEVT_VIDEO_PROCESS, -1));
}

void wfHandReplayerVideo::addHandInfo(const HandHistoryDatabase::hand_info& hand, bool last)
{
    wxMutexLocker lock(handsLock);
    hands.add(hand);
    if (allHandsReceived)
        return;
    // After the last flag is set, later deliveries no longer wake the recording.
    allHandsReceived = last;
    if (!m_started) {
        m_started = true;
        queueProcess();
    } else if (m_waitingForHands) {
        m_waitingForHands = false;
        queueProcess();
    }
}

void wfHandReplayerVideo::addHandInfoMultiple(Array<HandHistoryDatabase::hand_info> delivered, bool last)
{
    wxMutexLocker lock(handsLock);
    if (allHandsReceived)
        return;
    for (int i = 0; i < delivered.getCount(); ++i)
        hands.add(delivered[i]);
    allHandsReceived = last;
    // A closing delivery with no hands still starts the chain, so that encodeStart can report the
    // failure and the window can end.
    if (!m_started && (hands.getCount() > 0 || last)) {
        m_started = true;
        queueProcess();
    } else if (m_waitingForHands && (delivered.getCount() > 0 || last)) {
        m_waitingForHands = false;
        queueProcess();
    }
}

void wfHandReplayerVideo::startTask(EncodeThread* task)
{
    // Connected before the task is started: a quick task could otherwise finish unheard and the
    // chain of steps would stop.
    slots.addSlot(task->completed.connect(
        new Slot_1_MemFunc<wfHandReplayerVideo, int>(&task->completed, this, &wfHandReplayerVideo::threadComplete)));
    runningTask = task;
    m_taskStarted = true;
    ThreadPool::sm_inst.start(SmartPointer<ThreadInterface>(task));
}

// Runs one step. Afterwards it returns if a task or the wait for hands will queue the next event,
// queues that event itself if neither applies, or finishes in state 7. A cancel request goes
// straight to the finish, without finalize and with no failure text.
void wfHandReplayerVideo::cmdProcess(wxCommandEvent&)
{
    m_taskStarted = false;
    if (cancelRequested)
        state = 7;
    if (state != 7) {
        switch (state) {
        case 0:
            encodeStart();
            break;
        case 1:
            encodeIntro();
            break;
        case 2:
            encodeNext();
            break;
        case 4:
            encodeFrame();
            break;
        case 5:
            updateProgress();
            state = handFinished ? 2 : 4;
            break;
        case 6:
            // A null image asks the encoder for frames it still holds. While the result is true
            // the state stays 6 and the step repeats; then the file is finalized.
            if (!encoder->encodeFrame(nullptr, 0)) {
                encoder->finalize();
                if (encoder->hasWriteError())
                    failureText = "The video file could not be written completely. Is the disk full?";
                else
                    finished = true;
                state = 7;
            }
            break;
        default:
            break;
        }
        if (m_taskStarted || m_waitingForHands)
            return;
        if (state != 7) {
            queueProcess();
            return;
        }
    }
    // Finish.
    delete encoder;
    encoder = nullptr;
    frameBitmap = wxNullBitmap;
    // Emitted before Destroy, so listeners can still read failureText from this window.
    completed.emit();
    Destroy();
}

void wfHandReplayerVideo::encodeStart()
{
    nextHand = 0;
    frameBitmap = wxBitmap(kFrameWidth, kFrameHeight, wxBITMAP_SCREEN_DEPTH);
    encoder = new WebMEncoder();
    {
        wxMutexLocker lock(handsLock);
        // Checked before the output is opened, so a run without hands ends with its reason and
        // writes no video.
        if (hands.getCount() == 0 && allHandsReceived) {
            failureText = "None of the hands could be loaded from the database.";
            state = 7;
            return;
        }
    }
    if (!encoder->initialize(outputPath, kFrameWidth, kFrameHeight)) {
        failureText = "The video file could not be written.";
        state = 7;
        return;
    }
    // A missing intro is not fatal here: the log notes it and the recording goes on.
    if (!encoder->splice(introPath))
        logMessage(kComponent, "The intro clip could not be read; the video starts without it");
    state = 1;
}

void wfHandReplayerVideo::encodeIntro()
{
    if (!encoder)
        return;
    updateProgress();
    // The state, 1 at this point, is passed as the task's mode and selects the intro branch in
    // entry.
    startTask(new EncodeThread(encoder, state, wxImage(), 0, false));
}

// A result of -1 leaves state at 1, so the next step does another piece of the intro. Frame tasks
// end in state 5, where only the next step is queued.
void wfHandReplayerVideo::threadComplete(int result)
{
    runningTask = nullptr;
    if (result == 0 && state == 1) {
        logMessage(kComponent, "Intro rendering complete");
        state = 2;
    }
    queueProcess();
}

void wfHandReplayerVideo::encodeNext()
{
    if (!encoder)
        return;
    wxMutexLocker lock(handsLock);
    if (nextHand < hands.getCount()) {
        // nextHand is a count, already raised when the hand is loaded: the first hand has index 0
        // and is shown as "Hand 1".
        ++nextHand;
        loadHand(nextHand - 1);
        firstFrameOfHand = true;
        handFinished = false;
        replayer->firstAction();
        state = 4;
    } else if (allHandsReceived) {
        if (hands.getCount() == 0)
            failureText = "None of the hands could be loaded from the database.";
        state = 6;
    } else {
        // Every hand delivered so far is recorded: wait for the loader's next delivery.
        m_waitingForHands = true;
    }
}

void wfHandReplayerVideo::loadHand(int index)
{
    wxMutexLocker lock(handsLock);
    if (index < 0 || index >= hands.getCount())
        return;
    replayer->replay(hands[index], 0, 0);
    SetTitle("Video Recording");
}

// Draws the current picture, then decides how long it stays. While the log still scrolls, a frame
// lasts 0.005 of the pause: 0.01 for a pause of 2. Once the text is at its end the frame gets the
// full pause and the replayer steps on. The first and last frames of a hand are held for twice the
// pause.
void wfHandReplayerVideo::encodeFrame()
{
    const double pause = actionPause;
    bool done = false;
    const bool atEnd = replayer->renderFrame(frameBitmap, done);
    // The image is taken before nextAction, so it shows the action the pause belongs to and not
    // the following one.
    const wxImage image = frameBitmap.ConvertToImage();
    double duration = pause;
    bool hold = false;
    if (atEnd) {
        if (!replayer->nextAction())
            handFinished = true;
        hold = firstFrameOfHand || handFinished;
    } else if (firstFrameOfHand) {
        hold = true;
    } else {
        duration = pause * 0.005;
    }
    startTask(new EncodeThread(encoder, state, image, duration, hold));
    firstFrameOfHand = false;
    // Set after the task has started, yet in time: the next step is a queued event, handled only
    // after this method has returned.
    state = 5;
}

void wfHandReplayerVideo::updateProgress()
{
    wxMutexLocker lock(handsLock);
    const int count = hands.getCount();
    // The intro counts as one share beside the hands. With three hands, halfway through the second
    // gives (2 + 0.5) / 4 = 0.625.
    const double total = count + 1;
    double fraction = 0;
    wxString text;
    if (state == 1) {
        text = "Intro";
        fraction = (encoder ? encoder->spliceProgress() : 0.0) / total;
    } else {
        text = wxString::Format("Hand %d of %d", nextHand, count);
        const int lines = replayer->actionLines.getCount();
        // The line index runs one past the last line at the end of a hand: the share of the
        // hand stays within it.
        const double within =
            lines >= 2 ? std::min(1.0, static_cast<double>(replayer->lineIndex) / (lines - 1)) : 1.0;
        fraction = (nextHand + within) / total;
    }
    progress.emit(fraction, text);
}
