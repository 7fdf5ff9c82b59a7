/*
 * Builds the item with its player chooser, report list and help-video button, and keeps it sized
 * to what is shown. A pick in the list and a call from code both run through selectReport, which
 * emits the change and then updates the video button and the bottom panels. The list entries and
 * m_videoIds are parallel: setReports refills both, so video ids have to be set after it.
 * selectReport and hideReportNames use refit to compute the minimum size again.
 */
#include "Gui/Reports/cbiReportOptions.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "Core/BitmapManager.h"
#include "Core/Log.h"
#include "Players/Player.h"
#include "Gui/Controls/vnComboBox.h"
#include "Gui/Controls/vnImageButton.h"
#include "Gui/Players/vnPlayerAliasComboButton.h"
#include "Gui/wfVideoPlayer.h"

wxBEGIN_EVENT_TABLE(cbiReportOptions, vnControlBarItem)
    EVT_COMBOBOX(cbiReportOptions::ID_REPORT, cbiReportOptions::cmbReport)
wxEND_EVENT_TABLE()

cbiReportOptions::cbiReportOptions(wxWindow* parent)
    : vnControlBarItem(parent, wxID_ANY, " ")
{
    logMessage("cbiReportOptions", "Loading report options...");
    m_playerLabel = new wxStaticText(this, wxID_ANY, "Player: ");
    // The chooser makes the pick the active player itself.
    m_player = new vnPlayerAliasComboButton(this, ID_PLAYER, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
                                            "panel");
    m_reportLabel = new wxStaticText(this, wxID_ANY, "Report:");
    m_reports = new vnComboBox(this, ID_REPORT, wxCB_DROPDOWN | wxCB_READONLY);
    m_video = new vnImageButton(this, ID_VIDEO, BitmapManager::inst().getBitmap("Icons/video.png"), false);
    m_video->drawFocusBox(false);
    // Hidden at the start because no report, and so no video id, is chosen yet.
    m_video->Hide();
    m_slots.addSlot(m_video->signalClicked.connect(
        new Slot_1_MemFunc<cbiReportOptions, int>(&m_video->signalClicked, this, &cbiReportOptions::btnVideo)));

    m_sizer = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 2, 0);
    grid->AddGrowableCol(1);
    grid->Add(m_playerLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    grid->Add(m_player, 1, wxEXPAND | wxALL, 2);
    grid->Add(m_reportLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    // List and button share one cell: as a fifth child of the two-column grid, the button would
    // land in the label column of a third row.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_reports, 1, wxEXPAND | wxALL, 2);
    row->Add(m_video, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    grid->Add(row, 1, wxEXPAND);
    m_sizer->Add(grid, 1, wxEXPAND);
    SetSizerAndFit(m_sizer);
    logMessage("cbiReportOptions", "Loaded.");
}

cbiReportOptions::~cbiReportOptions() = default;

void cbiReportOptions::setReports(Array<wxString> names)
{
    m_reports->Clear();
    // The old ids belong to the old positions, so they go with the entries; each new entry gets an
    // empty id to keep the indexes aligned.
    m_videoIds = Array<wxString>();
    for (int i = 0; i < names.getCount(); ++i)
    {
        m_reports->Append(names[i]);
        m_videoIds.add(wxString());
    }
}

void cbiReportOptions::setReportVideoID(const wxString& name, const wxString& videoId)
{
    for (unsigned int i = 0; i < m_reports->GetCount() && static_cast<int>(i) < m_videoIds.getCount(); ++i)
        if (m_reports->GetString(i) == name)
            m_videoIds[static_cast<int>(i)] = videoId;
}

wxString cbiReportOptions::getSelectedVideoID() const
{
    // With nothing chosen the index is -1 (wxNOT_FOUND), which gives an empty id, the same answer
    // as for a report without a video.
    const int selected = m_reports->GetSelection();
    return selected >= 0 && selected < m_videoIds.getCount() ? m_videoIds[selected] : wxString();
}

void cbiReportOptions::selectReport(const wxString& name, bool)
{
    // Setting the selection from code sends no combo box event, so this does not come back through
    // cmbReport and the signal goes out once per call.
    m_reports->SetStringSelection(name);
    sigReportChanged.emit(name);
    const wxString video = getSelectedVideoID();
    const bool wasShown = m_video->IsShown();
    m_video->Show(!video.IsEmpty());
    if (!video.IsEmpty())
        m_video->SetToolTip("Help Video for " + name);
    for (int i = 0; i < m_bottom.getCount(); ++i)
    {
        bool show = m_bottom[i].reports.isEmpty();
        for (int r = 0; r < m_bottom[i].reports.getCount() && !show; ++r)
            show = m_bottom[i].reports[r] == name;
        m_bottom[i].panel->Show(show);
    }
    if (wasShown != m_video->IsShown() || !m_bottom.isEmpty())
        refit();
}

void cbiReportOptions::cmbReport(wxCommandEvent&)
{
    selectReport(m_reports->GetStringSelection(), false);
}

void cbiReportOptions::btnVideo(int)
{
    const wxString video = getSelectedVideoID();
    if (!video.IsEmpty())
        wfVideoPlayer::showVideo(this, video);
}

void cbiReportOptions::allowPlayerSelection(bool allow)
{
    if (m_player->IsEnabled() == allow)
        return;
    m_player->Enable(allow);
    m_playerLabel->Enable(allow);
}

void cbiReportOptions::hideReportNames(bool hide)
{
    m_reportLabel->Show(!hide);
    m_reports->Show(!hide);
    m_video->Show(!hide);
    refit();
}

// The item's least size follows what it shows now (its bar sizes it by that), so a panel
// shown below never squeezes the choices above it.
void cbiReportOptions::refit()
{
    // Clears the earlier minimum first, so the item can shrink again after a panel is hidden.
    SetMinSize(wxDefaultSize);
    m_sizer->SetSizeHints(this);
    Layout();
    resized();
}

void cbiReportOptions::addControlToBottom(wxPanel* panel, const wxString& reportName)
{
    Array<wxString> names;
    names.add(reportName);
    addControlToBottom(panel, names);
}

void cbiReportOptions::addControlToBottom(wxPanel* panel, Array<wxString> reportNames)
{
    m_bottom.add(bottom_control{panel, reportNames});
    // A sizer lays out children of its own window, so a panel made elsewhere has to become a child
    // first.
    if (panel->GetParent() != this)
        panel->Reparent(this);
    // Stays hidden, even with an empty name list, until the next selectReport decides.
    panel->Hide();
    m_sizer->Add(panel, 0, wxEXPAND, 0);
}
