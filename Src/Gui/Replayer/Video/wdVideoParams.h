#pragma once
// The dialog "Hand Video Export Parameters": the output file, the name masking, the
// stack display, the hole cards shown and the delay per action; it checks the intro
// clip, runs the recording window, shows its progress and offers the file's folder.
// The upload section is built but stays hidden.

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/gauge.h>
#include <wx/html/htmlwin.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <memory>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/WindowDialog.h"

class YouTube;
class vnImageButton;
class vnTextCtrl;
class wfHandReplayerVideo;
class wxBitmapButton;

wxDECLARE_EVENT(vnEVT_VIDEO_PARAMS_PROGRESS, wxCommandEvent);
wxDECLARE_EVENT(vnEVT_VIDEO_PARAMS_COMPLETE, wxCommandEvent);

class wdVideoParams : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    wdVideoParams(wxWindow* parent, Array<int> siteIds, Array<wxString> handNumbers, Array<wxString> gameTypes);
    ~wdVideoParams() override;

    static bool allIsOk(wxWindow* parent);
    static wxString getIntroVideo(wxWindow* parent);
    // The proposed file name (without folder) and the title's hand part for the lists.
    static wxString proposedName(const Array<int>& siteIds, const Array<wxString>& handNumbers);
    // The upload section's notice as the dialog shows it, in its HTML frame.
    static wxString uploadNoticePage();

    void progress(double fraction, const wxString& text);
    void complete();
    void recordingComplete();
    void start();
    void startYouTubeUpload();

    void btnOpen(wxCommandEvent& event);
    void btnView(wxCommandEvent& event);
    void btnRender(wxCommandEvent& event);
    void btnSave(wxCommandEvent& event);
    void onCancel(wxCommandEvent& event);
    void btnYouTube(wxCommandEvent& event);
    void chkUploadYouTube(wxCommandEvent& event);
    void hlLaunchBrowser(wxHtmlLinkEvent& event);
    void onSlider(wxCommandEvent& event);
    void cmdProgress(wxCommandEvent& event);
    void cmdComplete(wxCommandEvent& event);

    vnTextCtrl* pathField = nullptr;
    wxSlider* delaySlider = nullptr;
    wxStaticText* delayLabel = nullptr;
    vnImageButton* browseButton = nullptr;
    wxGauge* progressGauge = nullptr;
    wxStaticText* progressLabel = nullptr;
    wxString defaultPath;
    wxButton* openLocationButton = nullptr;
    wxButton* watchVideoButton = nullptr;
    wxButton* exportButton = nullptr;
    wxButton* closeButton = nullptr;
    wxCheckBox* maskHeroBox = nullptr;
    wxCheckBox* maskVillainBox = nullptr;
    wxRadioButton* chipsRadio = nullptr;
    wxRadioButton* bbRadio = nullptr;
    wxCheckBox* heroCardsBox = nullptr;
    wxCheckBox* knownCardsBox = nullptr;
    wxCheckBox* uploadBox = nullptr;
    wxBitmapButton* youTubeButton = nullptr;
    wxTextCtrl* titleField = nullptr;
    wxTextCtrl* descriptionField = nullptr;
    wxTextCtrl* keywordsField = nullptr;
    wxCheckBox* privateBox = nullptr;
    wxHtmlWindow* noticeView = nullptr;

    // The frame of the upload notice, built by the first dialog of the run.
    static wxString sm_htmlHeader;
    static wxString sm_htmlFooter;
    int job = 0;
    bool uploadAfterRecording = false;
    wfHandReplayerVideo* recorder = nullptr;
    // Shared with a running upload task, which may outlive the dialog.
    std::shared_ptr<YouTube> youTube;
    Array<int> siteIds;
    Array<wxString> handNumbers;
    Array<wxString> gameTypes;
    wxString videoLink;
    SlotContainer slots;
    // The failure text of the recording that just ended (empty: finished or cancelled).
    wxString recordingFailure;

private:
    void setOptionsEnabled(bool enable);
    void backToIdle();
};
