#pragma once

#include <atomic>
#include <mutex>

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/Controls/vnReportCtrl.h"
#include "Gui/WindowFrame.h"
#include "Icm/ICMAnalysis.h"

class vnHtmlWindow;
class vnRangeButton;
class vnScrolledWindowRpt;

// A button naming an opponent model; a click pops up the models (the first 20) and a
// choice of another model emits changeSignal.
class vnModelButton : public wxButton
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int kMenuFirst = 9377;
    static constexpr int kMenuLast = 9397;
    static constexpr int kMaxModels = 20;

    vnModelButton(wxWindow* parent, int id, const wxString& label);
    void btnModel(wxCommandEvent& event);
    void menuModel(wxCommandEvent& event);
    // Checks the item of the labelled model and unchecks the others (what a click shows).
    void checkLabelledModel();

    wxMenu menu;
    Signal_1<vnModelButton*> changeSignal;
};

// The column header of the results window; it holds no rows.
class vnICMEvalResultsReportCtrl : public vnReportCtrl
{
public:
    vnICMEvalResultsReportCtrl(wxWindow* parent, const wxString& name, int id);
    vnScrolledWindowRpt* rows = nullptr;
};

// The rows area: scrolling it sideways moves the header with it.
class vnScrolledWindowRpt : public wxScrolled<wxPanel>
{
public:
    vnScrolledWindowRpt(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style,
                        const wxString& name);
    void ScrollWindow(int dx, int dy, const wxRect* rect = nullptr) override;
    // Scrolling that does not go through ScrollWindow (the toolkit's own) moves it too.
    void DoScroll(int x, int y) override;
    // Puts the header at the rows' horizontal scroll position.
    void syncHeader();
    void onScroll(wxScrollWinEvent& event);
    vnICMEvalResultsReportCtrl* header = nullptr;
};

// The window in which the ICM analysis of a spot shows its two result trees, row by row,
// with a status line, a progress gauge and Cancel. The analysis talks to it from its own
// thread through clear, populate, addMessage and setGauge; every message is handled on the
// GUI thread in order.
class wdICMEvalResults : public WindowFrame, public ICMResultsView
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int kRangeButtonFirst = 9174;
    static constexpr int kModelCombo = 9374;
    static constexpr int kModelButton = 9376;
    static constexpr int kRowsArea = 9398;
    static constexpr int kMessage = 9399;
    static constexpr int kTotalWidth = 920;

    explicit wdICMEvalResults(wxWindow* parent);
    ~wdICMEvalResults() override;

    // The analysis the window shows; its cancel flag and gauge become the window's.
    void setOwner(ICMAnalysis* owner);
    ICMAnalysis* getOwner() const { return m_owner; }

    // ICMResultsView
    void clear() override;
    void addMessage(const wxString& text) override { addMessage(text, 0); }
    double populate(Array<ICMResultNode>& rows, const wxString& title, const wxString& choice,
                    unsigned rgb) override;
    bool isResultsShown() const override { return m_showing.load() || IsShown(); }
    void showCentred() override;

    void addMessage(const wxString& text, int value);
    void setGauge(int percent);
    void init();
    void prep();
    bool isTestMode() const { return m_testMode; }
    void setTestMode(bool on) { m_testMode = on; }
    void enableControls(bool enable);
    int pidxFromNodeCode(const wxString& code, ICMResultNode* node = nullptr);

    void btnMessage(wxCommandEvent& event);
    void onCancel(wxCommandEvent& event);
    void onCloseWindow(wxCloseEvent& event);
    void cmbModel(wxCommandEvent& event);
    void refreshModel(vnModelButton* button);
    void refreshRange(vnRangeButton* button);
    vnRangeButton* initRangeButtonField(int width, int height, const wxString& row, const wxString& key,
                                        const ICMResultNode* node);

    // For the owner and tests.
    wxButton* cancelButton() const { return m_cancelButton; }
    wxGauge* gauge() const { return m_gauge; }
    vnHtmlWindow* statusWindow() const { return m_status; }
    vnICMEvalResultsReportCtrl* headerGrid() const { return m_header; }
    vnScrolledWindowRpt* rowsArea() const { return m_rows; }
    wxBoxSizer* rowsSizer() const { return m_rowsSizer; }
    wxString statusText() const { return m_statusText; }
    int pendingCount();

    bool cancelFlag = false;

private:
    void makeRow(const wxString& text);
    wxWindow* initTxtField(int width, const wxString& row, const wxString& key, long style);
    void changeModel(const wxString& code, const wxString& model);
    void calculateIfIdle();

    wxButton* m_cancelButton = nullptr;
    ICMAnalysis* m_owner = nullptr;
    wxBoxSizer* m_mainSizer = nullptr;
    wxBoxSizer* m_rowsSizer = nullptr;
    std::recursive_mutex m_lock;
    Array<ICMResultNode> m_pushNodes;
    Array<ICMResultNode> m_foldNodes;
    Array<wxString> m_pending;
    int m_pushRows = 0;
    int m_foldRows = 0;
    vnHtmlWindow* m_status = nullptr;
    vnICMEvalResultsReportCtrl* m_header = nullptr;
    vnScrolledWindowRpt* m_rows = nullptr;
    wxGauge* m_gauge = nullptr;
    bool m_testMode = false;
    int m_rangeButtons = 0;
    SlotContainer m_slots;
    wxString m_statusText;
    std::atomic<bool> m_showing{false};
};

// The text between "<key>" and the first "</key>" after it; empty when missing.
wxString icmRowField(const wxString& row, const wxString& key);
// Splits the colour tags off a cell value: the shown text and the colours found ("#RRGGBB").
wxString icmCellMarkup(const wxString& value, wxString* textColour, wxString* backColour);
