#pragma once

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/Controls/vnControlBar.h"

class vnComboBox;
class vnImageButton;
class vnPlayerAliasComboButton;
class wxBoxSizer;
class wxStaticText;

// The first item of a report page's control bar: the active player's chooser, the
// choice of the page's report with its help-video button, and panels below them that
// belong to single reports, each shown only while its report is chosen. GUI thread only.
class cbiReportOptions : public vnControlBarItem
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_REPORT = 8619;
    static constexpr int ID_PLAYER = 8620;
    static constexpr int ID_VIDEO = 8621;

    explicit cbiReportOptions(wxWindow* parent);
    ~cbiReportOptions() override;

    void setReports(Array<wxString> names);
    // Every entry of that text gets the id.
    void setReportVideoID(const wxString& name, const wxString& videoId);
    // Selects the report and emits sigReportChanged; the flag has no effect.
    void selectReport(const wxString& name, bool flag);
    void allowPlayerSelection(bool allow);
    void hideReportNames(bool hide);
    // An empty name list shows the panel for every report.
    void addControlToBottom(wxPanel* panel, const wxString& reportName);
    void addControlToBottom(wxPanel* panel, Array<wxString> reportNames);

    void cmbReport(wxCommandEvent& event);
    void btnVideo(int id);

    vnComboBox* getReportChoice() const { return m_reports; }
    vnImageButton* getVideoButton() const { return m_video; }
    vnPlayerAliasComboButton* getPlayerChooser() const { return m_player; }
    wxStaticText* getPlayerLabel() const { return m_playerLabel; }
    wxString getSelectedVideoID() const;

    Signal_1<const wxString&> sigReportChanged;

private:
    void refit();
    struct bottom_control
    {
        wxPanel* panel = nullptr;
        Array<wxString> reports;
    };

    wxStaticText* m_playerLabel = nullptr;
    vnPlayerAliasComboButton* m_player = nullptr;
    vnComboBox* m_reports = nullptr;
    wxStaticText* m_reportLabel = nullptr;
    vnImageButton* m_video = nullptr;
    wxBoxSizer* m_sizer = nullptr;
    SlotContainer m_slots;
    Array<bottom_control> m_bottom;
    Array<wxString> m_videoIds;
};
