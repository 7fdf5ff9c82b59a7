/*
 * Takes the settings for a hand video, has it recorded and follows the work to its end. btnRender
 * checks the path and stores the options, start opens the recording window, and that window's
 * signals return through progress and recordingComplete, which post events for cmdProgress and
 * cmdComplete to handle in the dialog's event loop. The job field ties this together: 0 is idle, 1
 * recording, 2 uploading, 3 a cancelled recording and 4 a cancelled upload. The button captions
 * and enabled states count as state too, because onCancel reads them to choose between stopping
 * the work and closing the dialog.
 */
#include "Gui/Replayer/Video/wdVideoParams.h"

#include <cstdio>

#include <wx/bmpbuttn.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "Core/BitmapManager.h"
#include "Core/Digests.h"
#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/MessageBox.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/Settings/Options.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Controls/vnTextCtrl.h"
#include "Gui/Replayer/Video/VideoIntroDigest.h"
#include "Gui/Replayer/Video/VideoOptions.h"
#include "Gui/Replayer/Video/YouTube.h"
#include "Gui/Replayer/Video/wfHandReplayerVideo.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"

// The progress event carries thousandths in its int and a short text in its string; the complete
// event carries nothing, so its handler relies on the dialog's fields.
wxDEFINE_EVENT(vnEVT_VIDEO_PARAMS_PROGRESS, wxCommandEvent);
wxDEFINE_EVENT(vnEVT_VIDEO_PARAMS_COMPLETE, wxCommandEvent);

namespace {
const char* const kComponent = "wdVideoParams";
// The constructor reads the last export folder under this key and btnRender writes it back.
const char* const TXT_DIRECTORY_KEY = "HandVideoExportDirectory";
const char* const TXT_START_RECORDING = "&Export Video";
const char* const TXT_RECORDING = "Recording ...";
// onCancel compares the button's label with STR_CLOSE, ampersand included, so these texts must be
// set through the constants and not as separate literals.
const char* const STR_CANCEL = "&Cancel";
const char* const STR_CLOSE = "&Close";

// Fixes the captions of the buttons; the result is a wx code such as wxYES or wxNO, which
// btnRender compares directly.
int messageBox(const wxString& text, const wxString& caption, int style, const wxWindow* parent)
{
    return wxMessageBoxVN3(text, caption, style, parent, false, wxOK, 0, "&OK", "&Cancel", "&Yes", "&No");
}

// Keeps the first occurrence of an id and its order: 2, 5, 2 gives 2, 5. The nested search is
// quadratic, which suits a short list of hands.
Array<int> distinctSites(const Array<int>& siteIds)
{
    Array<int> out;
    for (int i = 0; i < siteIds.getCount(); ++i) {
        bool seen = false;
        // The test of seen in the loop condition is needed: without it, the next comparison would
        // overwrite a match that was already found.
        for (int j = 0; j < out.getCount() && !seen; ++j)
            seen = out[j] == siteIds[i];
        if (!seen)
            out.add(siteIds[i]);
    }
    return out;
}

// Hands of one known site get that site's display name. An empty list, a mix of sites or an id
// without an interface falls back on the program's own name, so the result is usable in a file
// name and a title.
wxString siteName(const Array<int>& siteIds)
{
    const Array<int> sites = distinctSites(siteIds);
    if (sites.getCount() == 1) {
        if (SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(sites[0]))
            return site->getSiteDisplayName();
    }
    return "Velvane";
}

// One number 101 gives "Hand #101"; the numbers 101, 102, 105 give "Hands #101-105". The range
// takes the first and last entries as listed, without sorting, so the caller's order shows in the
// name.
wxString handWords(const Array<wxString>& handNumbers)
{
    const wxString word = handNumbers.getCount() == 1 ? "Hand" : "Hands";
    wxString number;
    if (handNumbers.getCount() >= 2)
        number = wxString::Format("#%s-%s", handNumbers[0], handNumbers[handNumbers.getCount() - 1]);
    else if (handNumbers.getCount() == 1)
        number = wxString::Format("#%s", handNumbers[0]);
    return word + " " + number;
}
}  // namespace

// Both halves are empty until a dialog has been constructed; before that, uploadNoticePage returns
// the notice without its frame.
wxString wdVideoParams::sm_htmlHeader;
wxString wdVideoParams::sm_htmlFooter;

namespace
{
// What the upload section tells the user; the links' addresses are settings of the
// "Video" group, like the service's other addresses.
wxString uploadNotice()
{
    const auto link = [](const char* key, const char* text) {
        const wxString target = Options::getString("Video", key, wxString());
        // With no address in the settings the text stays plain, so the notice still reads in full
        // but offers no dead link.
        return target.empty() ? wxString(text) : "<a href=\"" + target + "\">" + text + "</a>";
    };
    return "Velvane uses the YouTube API Services to upload your replays to your YouTube account. By checking "
           "the upload box you certify that you own all rights to the content or that you are authorized by the "
           "owner to make the content publicly available on YouTube, and that it otherwise complies with the " +
           link("TermsOfService", "YouTube Terms of Service") +
           ".<br><br>Velvane only accesses your account to upload the videos you authorize and shares no "
           "information with its maker or anyone else. You can revoke this access at any time in your " +
           link("SecuritySettings", "Google security settings") + ". See also the " +
           link("PrivacyPolicy", "Google Privacy Policy") + ".<br><br>Questions or complaints about these "
           "practices: " + link("SupportSite", "Velvane support") + ".";
}
} // namespace

wxString wdVideoParams::uploadNoticePage()
{
    return sm_htmlHeader + uploadNotice() + sm_htmlFooter;
}

// The numbers must match the ids given to the controls in the constructor; a mismatch compiles and
// leaves the control without a handler. The two command events are posted without a particular id,
// hence wxID_ANY.
wxBEGIN_EVENT_TABLE(wdVideoParams, WindowDialog)
    EVT_BUTTON(11726, wdVideoParams::btnOpen)
    EVT_BUTTON(11727, wdVideoParams::btnView)
    EVT_BUTTON(11728, wdVideoParams::btnRender)
    EVT_BUTTON(11729, wdVideoParams::btnSave)
    EVT_BUTTON(wxID_CANCEL, wdVideoParams::onCancel)
    EVT_BUTTON(11740, wdVideoParams::btnYouTube)
    EVT_CHECKBOX(11741, wdVideoParams::chkUploadYouTube)
    EVT_HTML_LINK_CLICKED(11724, wdVideoParams::hlLaunchBrowser)
    EVT_SLIDER(11736, wdVideoParams::onSlider)
    EVT_COMMAND(wxID_ANY, vnEVT_VIDEO_PARAMS_PROGRESS, wdVideoParams::cmdProgress)
    EVT_COMMAND(wxID_ANY, vnEVT_VIDEO_PARAMS_COMPLETE, wdVideoParams::cmdComplete)
wxEND_EVENT_TABLE()

wxString wdVideoParams::proposedName(const Array<int>& ids, const Array<wxString>& numbers)
{
    // For a site shown as "Alpha" and the numbers 101 and 105 this gives "Alpha Hands
    // #101-105.webm". The extension agrees with the filter of the save dialog.
    return siteName(ids) + " " + handWords(numbers) + ".webm";
}

// Builds the controls, fills them from the stored options and shows the dialog itself, so the
// creator has no Show to call. The controls are children of the dialog and wxWidgets deletes them
// with it; the pointers kept in the fields are not owned.
wdVideoParams::wdVideoParams(wxWindow* parent, Array<int> ids, Array<wxString> numbers, Array<wxString> types)
    : WindowDialog(parent, "Hand Video Export Parameters", false, false, false, true, false, false),
      youTube(std::make_shared<YouTube>()), siteIds(ids), handNumbers(numbers), gameTypes(types)
{
    wxString folder = GuiOptions::directory(TXT_DIRECTORY_KEY);
    // On Unix wxFileName splits a path at "/" alone, so backslashes in a stored folder would
    // otherwise end up as part of the file name.
    folder.Replace("\\", "/");
    defaultPath = folder + wxFileName::GetPathSeparator() + proposedName(siteIds, handNumbers);

    wxBoxSizer* outer = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* main = new wxBoxSizer(wxVERTICAL);
    outer->Add(main, 1, wxEXPAND | wxALL, 10);

    wxStaticBoxSizer* fileBox = new wxStaticBoxSizer(wxHORIZONTAL, this, "File");
    pathField = new vnTextCtrl(this, 11723, defaultPath);
    pathField->SetMinSize(wxSize(500, -1));
    fileBox->Add(pathField, 1, wxEXPAND | wxALL, 3);
    browseButton = new vnImageButton(this, 11729, BitmapManager::inst().getBitmap("Icons/disk.png"));
    fileBox->Add(browseButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    main->Add(fileBox, 0, wxEXPAND | wxALL, 3);

    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    wxStaticBoxSizer* masking = new wxStaticBoxSizer(wxVERTICAL, this, "Name Masking Options");
    maskHeroBox = new wxCheckBox(this, 11730, "Hero");
    maskVillainBox = new wxCheckBox(this, 11731, "Villain");
    masking->Add(maskHeroBox, 0, wxALL, 3);
    masking->Add(maskVillainBox, 0, wxALL, 3);
    wxStaticBoxSizer* stacks = new wxStaticBoxSizer(wxVERTICAL, this, "Stacks");
    // wxRB_GROUP starts a new group that the next radio button joins, so choosing one of the two
    // clears the other.
    chipsRadio = new wxRadioButton(this, 11732, "Chips", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    bbRadio = new wxRadioButton(this, 11733, "BBs");
    stacks->Add(chipsRadio, 0, wxALL, 3);
    stacks->Add(bbRadio, 0, wxALL, 3);
    wxStaticBoxSizer* cards = new wxStaticBoxSizer(wxVERTICAL, this, "Hole Cards");
    heroCardsBox = new wxCheckBox(this, 11734, "Hero");
    knownCardsBox = new wxCheckBox(this, 11735, "All Known");
    cards->Add(heroCardsBox, 0, wxALL, 3);
    cards->Add(knownCardsBox, 0, wxALL, 3);
    row->Add(masking, 1, wxEXPAND | wxALL, 3);
    row->Add(stacks, 1, wxEXPAND | wxALL, 3);
    row->Add(cards, 1, wxEXPAND | wxALL, 3);
    main->Add(row, 0, wxEXPAND);

    wxStaticBoxSizer* delay = new wxStaticBoxSizer(wxHORIZONTAL, this, "Action Delay");
    // The slider counts tenths of a second: 5 to 50 means 0.5 to 5.0 seconds. The stored speed
    // uses the same unit, since btnRender saves the raw slider value.
    delaySlider = new wxSlider(this, 11736, VideoOptions::speed(), 5, 50);
    delaySlider->SetPageSize(5);
    delayLabel = new wxStaticText(this, 11737, wxEmptyString);
    delay->Add(delaySlider, 1, wxEXPAND | wxALL, 3);
    delay->Add(delayLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    main->Add(delay, 0, wxEXPAND | wxALL, 3);

    // The upload section: built, and hidden before the dialog is fitted.
    wxStaticBoxSizer* share = new wxStaticBoxSizer(wxVERTICAL, this, "Share Video");
    wxBoxSizer* uploadRow = new wxBoxSizer(wxHORIZONTAL);
    uploadBox = new wxCheckBox(this, 11741, "Upload to YouTube*");
    youTubeButton = new wxBitmapButton(this, 11740, BitmapManager::inst().getBitmap("logo_youtube.png"));
    uploadRow->Add(uploadBox, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    uploadRow->AddStretchSpacer();
    uploadRow->Add(youTubeButton, 0, wxALL, 3);
    share->Add(uploadRow, 0, wxEXPAND);
    wxFlexGridSizer* grid = new wxFlexGridSizer(2);
    grid->AddGrowableCol(1);
    titleField = new wxTextCtrl(this, 11743, "Velvane Playback - " + siteName(siteIds) + " " + handWords(handNumbers));
    descriptionField = new wxTextCtrl(this, 11744, wxEmptyString, wxDefaultPosition, wxSize(-1, 40), wxTE_MULTILINE);
    keywordsField = new wxTextCtrl(this, 11746, wxEmptyString);
    privateBox = new wxCheckBox(this, wxID_ANY, "Upload as a private video");
    grid->Add(new wxStaticText(this, wxID_ANY, "Title"), 0, wxALL, 3);
    grid->Add(titleField, 1, wxEXPAND | wxALL, 3);
    grid->Add(new wxStaticText(this, wxID_ANY, "Description"), 0, wxALL, 3);
    grid->Add(descriptionField, 1, wxEXPAND | wxALL, 3);
    grid->Add(new wxStaticText(this, wxID_ANY, "Keywords"), 0, wxALL, 3);
    grid->Add(keywordsField, 1, wxEXPAND | wxALL, 3);
    grid->AddSpacer(0);
    grid->Add(privateBox, 0, wxALL, 3);
    share->Add(grid, 1, wxEXPAND);
    // The frame has to exist before SetPage below asks uploadNoticePage for the text. It takes the
    // dialog's face colour and font, so the notice looks like part of the dialog.
    if (sm_htmlHeader.empty() || sm_htmlFooter.empty())
    {
        const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
        sm_htmlHeader = wxString::Format("<body bgcolor=\"%s\" link=\"rgb(0,88,0)\"><font face=\"%s\" size=\"2\">",
                                         wxString::Format("rgb(%d,%d,%d)", face.Red(), face.Green(), face.Blue()),
                                         GetFont().GetFaceName());
        sm_htmlFooter = "</font></body>";
    }
    noticeView = new wxHtmlWindow(this, 11724, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_NEVER | wxBORDER_NONE);
    noticeView->SetMinSize(wxSize(200, 200));
    noticeView->SetPage(uploadNoticePage());
    share->Add(noticeView, 0, wxEXPAND | wxALL, 3);
    // The fields start disabled to agree with the unchecked upload box; from then on
    // chkUploadYouTube keeps them in step with it.
    titleField->Enable(false);
    descriptionField->Enable(false);
    keywordsField->Enable(false);
    main->Add(share, 1, wxEXPAND | wxALL, 3);
    share->GetStaticBox()->Hide();
    // Hidden items take no room in the layout. The box starts unchecked and cannot be ticked while
    // hidden, so btnRender and start then take the path without an upload.
    share->ShowItems(false);

    // The range of 1000 matches the thousandths that progress sends and the limits in cmdProgress;
    // the three have to change together.
    progressGauge = new wxGauge(this, 11725, 1000);
    progressGauge->Hide();
    main->Add(progressGauge, 0, wxEXPAND | wxALL, 3);
    wxBoxSizer* labelRow = new wxBoxSizer(wxHORIZONTAL);
    progressLabel = new wxStaticText(this, wxID_ANY, wxEmptyString);
    labelRow->Add(progressLabel, 1, wxALL, 3);
    main->Add(labelRow, 0, wxEXPAND);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    openLocationButton = new wxButton(this, 11726, "&Open Location");
    watchVideoButton = new wxButton(this, 11727, "&Watch Video");
    exportButton = new wxButton(this, 11728, TXT_START_RECORDING);
    closeButton = new wxButton(this, wxID_CANCEL, STR_CLOSE);
    openLocationButton->Hide();
    watchVideoButton->Hide();
    buttons->Add(openLocationButton, 0, wxALL, 3);
    buttons->Add(watchVideoButton, 0, wxALL, 3);
    buttons->AddStretchSpacer();
    buttons->Add(exportButton, 0, wxALL, 3);
    buttons->Add(closeButton, 0, wxALL, 3);
    main->Add(buttons, 0, wxEXPAND);

    // One stored flag drives both radio buttons, so exactly one of them is set at the start.
    chipsRadio->SetValue(!VideoOptions::showChipsInBB());
    bbRadio->SetValue(VideoOptions::showChipsInBB());
    knownCardsBox->SetValue(VideoOptions::showKnownHands());
    heroCardsBox->SetValue(VideoOptions::showHeroHoleCards());
    maskHeroBox->SetValue(VideoOptions::maskHero());
    maskVillainBox->SetValue(VideoOptions::maskVillains());
    // Creating the slider sends no event, so the handler is called once by hand to fill the delay
    // label.
    wxCommandEvent none;
    onSlider(none);

    SetSizer(outer);
    outer->Fit(this);
    Centre(wxBOTH);
    // The slot is kept in the container so that the destructor can cut the connection; the YouTube
    // object may live longer than this dialog.
    slots.addSlot(youTube->progress.connect(new Slot_2_MemFunc<wdVideoParams, double, const wxString&>(
        &youTube->progress, this, &wdVideoParams::progress)));
    Show(true);
}

wdVideoParams::~wdVideoParams()
{
    // Disconnecting comes first: a recorder or upload still at work would otherwise emit into a
    // dialog that is being destroyed.
    slots.disconnectAll();
    // The sign-in wait has no time limit: closing the dialog ends a running upload.
    youTube->cancelRequested = true;
}

// Lets a caller test for the intro clip before opening the dialog. It reads and hashes the whole
// file, and on failure the user has already seen the message.
bool wdVideoParams::allIsOk(wxWindow* parent)
{
    return !getIntroVideo(parent).empty();
}

// Returns the path of the intro clip, or an empty string after telling the user what is wrong, so
// callers need no message of their own.
wxString wdVideoParams::getIntroVideo(wxWindow* parent)
{
    const wxString path = Options::getDataDirectory() + "/Videos/VNHandIntro.webm";
    if (!wxFileName::FileExists(path)) {
        messageBox(wxString::Format("%s not found.\n\nThis file is required for video export.", path),
                   "Video Export Error", wxOK | wxICON_WARNING, parent);
        return wxString();
    }
    // The clip has to match byte for byte: the MD5 text of its content is compared with the
    // built-in digest, so a replaced intro needs a new digest as well.
    const wxString digest = Md5::generateChecksum(wxReadFileToBuffer(path));
    if (digest != wxString(introVideoDigest())) {
        messageBox(wxString::Format("%s failed checksum.\n\nThis file is required in its original format for "
                                    "video export.",
                                    path),
                   "Video Export Error", wxOK | wxICON_WARNING, parent);
        return wxString();
    }
    return path;
}

void wdVideoParams::onSlider(wxCommandEvent&)
{
    // The slider value 15 shows as "1.5s".
    delayLabel->SetLabel(wxString::Format("%.1fs", delaySlider->GetValue() * 0.1));
}

// Changes nothing but the path field; no file is created here. The path can also be typed by hand,
// which is why btnRender makes its own overwrite check.
void wdVideoParams::btnSave(wxCommandEvent&)
{
    wxFileName current(pathField->GetValue());
    wxFileDialog dialog(this, "Choose File to Save", current.GetPath(), current.GetFullName(), "WEBM Files (*.webm)|*.webm",
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    dialog.Centre(wxBOTH);
    if (dialog.ShowModal() == wxID_OK)
        pathField->SetValue(dialog.GetPath());
}

// Switches the recording options and the export button together. A disabled export button is also
// one of the two signs by which onCancel recognises running work.
void wdVideoParams::setOptionsEnabled(bool enable)
{
    for (wxWindow* w : std::initializer_list<wxWindow*>{exportButton, browseButton, pathField, maskVillainBox,
                                                         maskHeroBox, delaySlider, chipsRadio, bbRadio, heroCardsBox,
                                                         knownCardsBox})
        w->Enable(enable);
}

// Goes from questions to changes: until the folder is created, each early return leaves the disk
// and the stored options as they were.
void wdVideoParams::btnRender(wxCommandEvent&)
{
    if (uploadBox->GetValue() && titleField->GetValue().empty()) {
        messageBox("Title is required when uploading to YouTube.", "Error", wxOK | wxICON_INFORMATION, this);
        return;
    }
    const wxString path = pathField->GetValue();
    if (wxFileName::FileExists(path)) {
        const int answer = messageBox("Do you want to overwrite this file?", "File Exists",
                                      wxYES_NO | wxICON_QUESTION, this);
        // Keeping the existing file ends the recording attempt, but with the upload box ticked
        // that file can still be sent without being recorded again.
        if (answer == wxNO) {
            if (uploadBox->GetValue() &&
                messageBox("Do you want to upload this file to YouTube?", "YouTube Upload", wxYES_NO | wxICON_QUESTION,
                           this) == wxYES)
                startYouTubeUpload();
            return;
        }
    }
    // A bare file name has an empty folder part; then there is no folder to create or to remember.
    const wxString folder = wxFileName(path).GetPath();
    if (!folder.empty() && !wxFileName::DirExists(folder))
        vnMkPath(folder);
    // The second existence test covers a failed creation: a folder that could not be made is not
    // remembered for the next dialog.
    if (!folder.empty() && wxFileName::DirExists(folder))
        GuiOptions::directory(TXT_DIRECTORY_KEY, folder);

    // Opening for writing shows whether the path is usable before the recording window appears. It
    // also empties an existing file, so it must stay after the overwrite question.
    FILE* probe = std::fopen(path.utf8_str(), "wb");
    if (!probe) {
        messageBox("This file can not be overwritten. Is it open in another application?", "File Overwrite Error",
                   wxOK | wxICON_ERROR, this);
        return;
    }
    std::fclose(probe);

    // Stored before the recording begins, so the choices are kept for the next dialog even if this
    // recording fails or is cancelled. start reads the controls again and does not use these
    // stored values.
    VideoOptions::showChipsInBB(bbRadio->GetValue());
    VideoOptions::showHeroHoleCards(heroCardsBox->GetValue());
    VideoOptions::showKnownHands(knownCardsBox->GetValue());
    VideoOptions::maskHero(maskHeroBox->GetValue());
    VideoOptions::maskVillains(maskVillainBox->GetValue());
    VideoOptions::speed(delaySlider->GetValue());

    setOptionsEnabled(false);
    exportButton->SetLabel(TXT_RECORDING);
    closeButton->SetLabel(STR_CANCEL);
    progressGauge->SetValue(0);
    progressGauge->Show();
    progressLabel->SetLabel("Preparing ...");
    Layout();
    // Paints the new captions now, because start hashes the intro clip before control returns to
    // the event loop.
    Update();
    start();
}

// Undoes the changes btnRender made to the controls when no recording could begin. Ended
// recordings don't come here: cmdComplete leaves their outcome on display.
void wdVideoParams::backToIdle()
{
    job = 0;
    setOptionsEnabled(true);
    exportButton->SetLabel(TXT_START_RECORDING);
    closeButton->SetLabel(STR_CLOSE);
    progressGauge->Hide();
    progressLabel->SetLabel(wxEmptyString);
    Layout();
    Refresh();
}

void wdVideoParams::start()
{
    job = 1;
    // The upload choice is fixed now; the upload box is not among the controls that are disabled,
    // so its value could change during the recording.
    uploadAfterRecording = uploadBox->GetValue();
    recordingFailure.clear();
    const wxString intro = getIntroVideo(this);
    if (intro.empty()) {
        // No recording without the untouched intro: the dialog is ready again.
        backToIdle();
        return;
    }
    // The recording window destroys itself when it ends, so this pointer is only borrowed:
    // cmdComplete clears it and nothing here deletes it.
    recorder = new wfHandReplayerVideo(pathField->GetValue());
    slots.addSlot(recorder->progress.connect(new Slot_2_MemFunc<wdVideoParams, double, const wxString&>(
        &recorder->progress, this, &wdVideoParams::progress)));
    slots.addSlot(recorder->completed.connect(
        new Slot_0_MemFunc<wdVideoParams>(&recorder->completed, this, &wdVideoParams::recordingComplete)));
    // These fields must be set before startRecording, which hands the masking and display choices
    // to its replayer. A slider value of 15 becomes a pause of 1.5.
    recorder->actionPause = delaySlider->GetValue() * 0.1;
    recorder->maskHero = maskHeroBox->GetValue();
    recorder->maskVillains = maskVillainBox->GetValue();
    recorder->showChipsInBB = bbRadio->GetValue();
    recorder->showKnownHands = knownCardsBox->GetValue();
    recorder->showHeroHoleCards = heroCardsBox->GetValue();
    recorder->startRecording(siteIds, handNumbers, gameTypes, intro);
    // Brings the dialog, with its progress and its Cancel button, back in front of the new window.
    Raise();
}

// Reached from cmdComplete after a recording, or from btnRender for a file that exists already. In
// both cases the path field names the file to send.
void wdVideoParams::startYouTubeUpload()
{
    job = 2;
    uploadAfterRecording = false;
    progressLabel->SetLabel("YouTube Preparing ...");
    progressGauge->SetValue(0);
    Update();
    // The keywords form one comma-separated text: fixed words, the user's own, then the display
    // name of each distinct site. Ids without an interface are skipped.
    wxString keywords = "Velvane,Hand History," + keywordsField->GetValue() + ",";
    const Array<int> sites = distinctSites(siteIds);
    for (int i = 0; i < sites.getCount(); ++i)
        if (SiteInterface* site = SiteInterfaceManager::sm_inst.getInterfaceFromID(sites[i]))
            keywords += site->getSiteDisplayName() + ",";
    // The task gets the shared YouTube object, so that object stays alive while the task holds it,
    // even after the dialog has closed.
    YouTubeThread* task = new YouTubeThread(youTube, wxString(), wxString());
    task->path = pathField->GetValue();
    task->title = titleField->GetValue();
    task->description = descriptionField->GetValue();
    task->keywords = keywords;
    task->isPrivate = privateBox->GetValue();
    slots.addSlot(task->completed.connect(
        new Slot_0_MemFunc<wdVideoParams>(&task->completed, this, &wdVideoParams::complete)));
    // The fields are filled and the slot connected before this call, because the task may run as
    // soon as the pool has it.
    ThreadPool::sm_inst.start(SmartPointer<ThreadInterface>(task));
}

// Touches no control, since it can be called from a worker thread; the queued event carries the
// values to the GUI thread. A fraction of 0.625 becomes 625.
void wdVideoParams::progress(double fraction, const wxString& text)
{
    wxCommandEvent* event = new wxCommandEvent(vnEVT_VIDEO_PARAMS_PROGRESS);
    event->SetInt(static_cast<int>(fraction * 1000));
    // Clone makes a separate copy of the text, so the two threads do not share one string buffer.
    // wxQueueEvent takes over the event and deletes it later.
    event->SetString(text.Clone());
    wxQueueEvent(GetEventHandler(), event);
}

// Runs inside the recorder's signal, while that window still exists. The text is copied because
// cmdComplete runs later from the queue, when the window may be gone.
void wdVideoParams::recordingComplete()
{
    // The recorder goes right after this: take its outcome now.
    if (recorder)
        recordingFailure = recorder->failureText;
    complete();
}

// Both a recording and an upload end here; cmdComplete tells them apart by the job field.
void wdVideoParams::complete()
{
    wxQueueEvent(GetEventHandler(), new wxCommandEvent(vnEVT_VIDEO_PARAMS_COMPLETE));
}

void wdVideoParams::cmdProgress(wxCommandEvent& event)
{
    // wxGauge accepts only values within its range, so a fraction below 0 or above 1 is held at
    // the nearest end.
    progressGauge->SetValue(std::max(0, std::min(1000, event.GetInt())));
    if (job == 1)
        progressLabel->SetLabel("Recording " + event.GetString() + " ...");
    else if (job == 2)
        progressLabel->SetLabel("YouTube " + event.GetString() + " ...");
    else
        progressLabel->SetLabel(wxString::Format("Unknown[%d] ", job) + event.GetString() + " ...");
    Refresh();
}

// Turns the end of the work into the final display, chosen by job. Since onCancel changes job at
// once, a cancelled run arrives here as 3 or 4 and is not reported as complete.
void wdVideoParams::cmdComplete(wxCommandEvent&)
{
    recorder = nullptr;
    if (job == 1) {
        if (uploadAfterRecording) {
            startYouTubeUpload();
            return;
        }
        if (!recordingFailure.empty()) {
            // A recording that did not produce a video: say why and be ready again.
            logMessage(kComponent, "Recording failed: " + pathField->GetValue() + " (" + recordingFailure + ")");
            progressLabel->SetLabel("Recording Failed - (" + recordingFailure + ")");
            closeButton->SetLabel(STR_CLOSE);
            exportButton->SetLabel(TXT_START_RECORDING);
            progressGauge->SetValue(1000);
            // A failed recording may be tried again at once, so the options and the export button
            // come back.
            setOptionsEnabled(true);
        } else {
            logMessage(kComponent, "Recording complete: " + pathField->GetValue());
            progressLabel->SetLabel("Recording Complete");
            exportButton->SetLabel(TXT_START_RECORDING);
            // After a success the export button is hidden and the options stay disabled; another
            // export needs a new dialog.
            exportButton->Hide();
            openLocationButton->Show();
            // This caption matters to onCancel: the export button is still disabled here, so the
            // label alone tells it that the dialog may close.
            closeButton->SetLabel(STR_CLOSE);
            progressGauge->SetValue(1000);
        }
    } else if (job == 2) {
        // An empty link is the sign of a failed upload; the reason is then read from errorText.
        const wxString link = youTube->getVideoLink();
        if (!link.empty()) {
            videoLink = link;
            watchVideoButton->Show();
            progressLabel->SetLabel("YouTube Upload Complete!");
        } else {
            progressLabel->SetLabel("YouTube Upload Failed - (" + youTube->errorText + ")");
        }
        closeButton->SetLabel(STR_CLOSE);
        exportButton->SetLabel(TXT_START_RECORDING);
        exportButton->Hide();
        // The recorded file is on disk whether or not its upload succeeded, so its folder is
        // offered in both cases.
        openLocationButton->Show();
        progressGauge->SetValue(1000);
    } else if (job == 3 || job == 4) {
        progressLabel->SetLabel(job == 3 ? "Recording Canceled" : "Uploading Canceled");
        closeButton->SetLabel(STR_CLOSE);
        exportButton->SetLabel(TXT_START_RECORDING);
        progressGauge->SetValue(1000);
        setOptionsEnabled(true);
    }
    Layout();
    Refresh();
}

// Work is running when the caption is not "Close" and the export button is disabled. The first
// press then asks for a stop and keeps the dialog open until the completion event arrives. A
// second press finds job at 3 or 4, passes both tests and closes the dialog.
void wdVideoParams::onCancel(wxCommandEvent& event)
{
    if (closeButton->GetLabel() != STR_CLOSE && !exportButton->IsEnabled()) {
        if (job == 2) {
            job = 4;
            youTube->cancelRequested = true;
            return;
        }
        if (job == 1) {
            job = 3;
            if (recorder)
                recorder->cancelRecording();
            return;
        }
    }
    // Skip hands the event on to the default handling, which closes the dialog.
    event.Skip();
}

void wdVideoParams::btnOpen(wxCommandEvent&)
{
    const wxString folder = wxFileName(pathField->GetValue()).GetPath();
    logMessage(kComponent, "Executing: xdg-open " + folder);
    vnxOpenWithDesktop(folder, "folder");
}

void wdVideoParams::btnView(wxCommandEvent&)
{
    logMessage(kComponent, "Launching in browser: " + videoLink);
    // The button for this is shown only once cmdComplete has stored a link, so videoLink is filled
    // by the time it can be clicked.
    wxLaunchDefaultBrowser(videoLink);
}

void wdVideoParams::btnYouTube(wxCommandEvent&)
{
    // The address comes from the settings; without one, a click does nothing.
    const wxString home = Options::getString("Video", "ServiceHome", wxString());
    if (!home.empty())
        wxLaunchDefaultBrowser(home);
}

// Opens the link in the user's browser. The event is not skipped, as wxHtmlWindow would otherwise
// load the page inside the small notice.
void wdVideoParams::hlLaunchBrowser(wxHtmlLinkEvent& event)
{
    const wxString target = event.GetLinkInfo().GetHref();
    if (!target.empty())
        wxLaunchDefaultBrowser(target);
}

void wdVideoParams::chkUploadYouTube(wxCommandEvent&)
{
    // The title is checked in btnRender only when the box is ticked, the same condition that makes
    // it editable here.
    const bool on = uploadBox->GetValue();
    titleField->Enable(on);
    descriptionField->Enable(on);
    keywordsField->Enable(on);
}
