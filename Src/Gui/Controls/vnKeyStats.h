#pragma once

#include <wx/panel.h>
#include <wx/scrolwin.h>

#include "Core/Array.h"
#include "Core/Signals.h"

class vnHyperlinkCtrl;
class vnResizer;
class wxBoxSizer;
class wxHtmlWindow;
class wxHyperlinkCtrl;
class wxHyperlinkEvent;
class wxStaticBox;

// The opening body tag of the program's small HTML panes: links in dark green on the
// system's button-face colour, read anew at every call.
wxString html_getBody();

// One row of the key statistics panel: the statistic's title as a link on the left, its
// value text on the right. The value text may open with markup tokens ("{CLR:rrggbb}"
// colours it, "{IGNORE}" shows the rest literally); a text before the first brace is
// dropped with them. A click on the title emits signalExplain; when no slot takes the
// click, a message box shows the details. GUI thread only.
class vnKeyStatDisplay : public wxPanel
{
    wxDECLARE_DYNAMIC_CLASS(vnKeyStatDisplay);
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_TITLE = 9166;
    static constexpr int ID_VALUE = 9167;

    vnKeyStatDisplay();
    vnKeyStatDisplay(wxWindow* parent, int id);
    ~vnKeyStatDisplay() override;

    void setStatInfo(const wxString& name, const wxString& title, const wxString& tooltip, const wxString& details);
    void setStatValue(double value, const wxString& text);
    // Lays the row out and makes the enclosing scrolled or top-level window take it in.
    void layout();

    const wxString& getName() const { return m_name; }
    const wxString& getTitle() const { return m_title; }
    const wxString& getTooltip() const { return m_tooltip; }
    const wxString& getDetails() const { return m_details; }
    double getValue() const { return m_value; }
    const wxString& getValueText() const { return m_valueText; }

    // (handled, row): a slot that clears *handled keeps the message box away.
    Signal_2<bool*, const vnKeyStatDisplay*> signalExplain;

    void hlExplain(wxHyperlinkEvent& event);

private:
    void winSize(wxSizeEvent& event);

    wxString m_name;
    wxString m_title;
    wxString m_tooltip;
    wxString m_details;
    double m_value = 0;
    wxString m_valueText;
};

// The rows window of the key statistics panel. The panel asks it to set up its vertical
// scroll bar again after the rows were replaced.
class vnScrollWindow : public wxScrolledWindow
{
    wxDECLARE_DYNAMIC_CLASS(vnScrollWindow);

public:
    vnScrollWindow() = default;
    vnScrollWindow(wxWindow* parent, long style);

    // Brings the scroll bars of the style back in step with the content: the scroll rate
    // and the virtual size are applied again.
    virtual void recreateScrollBars(long style);
};

// A titled list of statistics beside a second pane that is either an explanation of the
// statistic whose title was clicked or a side panel the owner supplies. With a side
// panel, a click on a title swaps the explanation in; "Dismiss Information" or a second
// click on the same title swaps the side panel back. GUI thread only.
class vnKeyStats : public wxPanel
{
    wxDECLARE_DYNAMIC_CLASS(vnKeyStats);
    wxDECLARE_EVENT_TABLE();

public:
    vnKeyStats();
    vnKeyStats(wxWindow* parent, int id, const wxString& title);
    ~vnKeyStats() override;

    void addKeyStat(wxString name, double value, wxString valueText, wxString tooltip, wxString details,
                    wxString title);
    // Every row of the name (exact comparison) takes the value.
    void setKeyStatValue(const wxString& name, double value, const wxString& valueText);
    // Empties every row's value.
    void clear();
    // Removes every row; information sections and the side panel stay.
    void reset();
    void setGroupName(const wxString& name);
    void setSidePanel(wxPanel* panel);
    // wxTOP places the section above the statistics box, anything else below it.
    void addInfoSection(wxPanel* panel, int position, int border, int proportion);

    void explain(bool* handled, const vnKeyStatDisplay* row);

    // For owners and tests.
    const Array<vnKeyStatDisplay*>& getRows() const { return m_rows; }
    vnScrollWindow* getRowsWindow() const { return m_rowsWindow; }
    wxStaticBox* getStatsBox() const { return m_statsBox; }
    wxPanel* getStatsPanel() const { return m_statsPanel; }
    wxPanel* getInfoPanel() const { return m_infoPanel; }
    wxPanel* getSidePanel() const { return m_sidePanel; }
    wxHtmlWindow* getHtml() const { return m_html; }
    wxHyperlinkCtrl* getDismissLink() const { return m_dismiss; }
    vnResizer* getResizer() const { return m_resizer; }
    const wxString& getShownExplanation() const { return m_shownExplanation; }

    void hlClicked(wxHyperlinkEvent& event);

private:
    void winSize(wxSizeEvent& event);
    void buildRowsSizer();
    void dismiss();

    wxStaticBox* m_statsBox = nullptr;
    vnScrollWindow* m_rowsWindow = nullptr;
    Array<vnKeyStatDisplay*> m_rows;
    wxBoxSizer* m_rowsSizer = nullptr;
    wxBoxSizer* m_statsSizer = nullptr;
    vnResizer* m_resizer = nullptr;
    wxPanel* m_statsPanel = nullptr;
    wxPanel* m_infoPanel = nullptr;
    wxHtmlWindow* m_html = nullptr;
    wxHyperlinkCtrl* m_dismiss = nullptr;
    wxPanel* m_sidePanel = nullptr;
    wxString m_shownExplanation;
    SlotContainer m_slots;
};
