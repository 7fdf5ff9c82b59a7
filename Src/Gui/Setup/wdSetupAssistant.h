#pragma once

#include <functional>
#include <vector>

#include <wx/bitmap.h>
#include <wx/timer.h>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Core/SmartPointer.h"
#include "Gui/WindowDialog.h"

class vnImageButton;
class vnScrollContainer;
class vnSetupItemBase;
class vnSignalButton;
class vnTextCtrl;
class wxGauge;
class wxPanel;
class wxSizer;
class wxStaticText;

wxDECLARE_EVENT(vnEVT_SITE_IMPORT, wxCommandEvent);
wxDECLARE_EVENT(vnEVT_AUTO_CYCLE, wxCommandEvent);

// The setup assistant: one row per setup item with its button, progress, errors and
// warnings, a details log of everything reported, and the runs of the confirmed items one
// after the other. Three modes: the first run (the wrapper opens by itself with the pages
// of all items, then the confirmed items run), the tools menu (one item at a time from its
// button), and the import of waiting hand histories (the site page alone, opened on its
// last inner step; the dialog closes itself when the import is done).
//
// The caller makes the dialog, runs it modally unless isClosed(), and destroys it.
class wdSetupAssistant : public WindowDialog
{
    wxDECLARE_EVENT_TABLE();

public:
    static constexpr int ID_DETAILS = 11728;
    static constexpr int kTimerMs = 250;

    struct ItemRow
    {
        vnSignalButton* button = nullptr;
        vnSignalButton* cancel = nullptr;
        wxStaticText* status = nullptr;
        wxGauge* gauge = nullptr;
        SmartPointer<vnSetupItemBase> item;
        vnImageButton* errorsButton = nullptr;
        vnImageButton* warningsButton = nullptr;
        Array<wxString> errors;
        Array<wxString> warnings;
        bool running = false;
        bool queued = false;
        bool cancelling = false;
        bool done = false;
    };

    // The items of a mode, in row order. Tests may put their own list in place (an empty
    // function: the program's own items).
    using ItemFactory = std::function<Array<SmartPointer<vnSetupItemBase>>(bool firstRun, bool import)>;
    static ItemFactory setItemFactory(ItemFactory factory);
    static Array<SmartPointer<vnSetupItemBase>> defaultItems(bool firstRun, bool import);

    wdSetupAssistant(wxWindow* parent, bool firstRun, bool import);
    ~wdSetupAssistant() override;

    // The first run, the tools menu and the import of waiting hands: makes, runs and
    // destroys the dialog.
    static void run(wxWindow* parent, bool firstRun, bool import);

    void initNextPanel(wxSizer* rows, const SmartPointer<vnSetupItemBase>& item);
    void refreshPanels();

    void winTimer(wxTimerEvent& event);
    void btnMoreDetails(wxCommandEvent& event);
    void onAutoCycle(wxCommandEvent& event);
    void onSiteImport(wxCommandEvent& event);

    void btnConfig(int row);
    void btnCancel(int row);
    void btnErrors(int row);
    void btnWarnings(int row);

    void notifyProgressMessage(vnSetupItemBase* item, const wxString& message, bool log);
    void notifyProgressPercent(vnSetupItemBase* item, int percent);
    void notifyError(vnSetupItemBase* item, const wxString& message);
    void notifyWarning(vnSetupItemBase* item, const wxString& message);

    bool canClose(wxString& message, wxString& title) override;
    bool permitOkay() override;

    // For tests and the caller.
    bool isClosed() const { return m_closing; }
    int getRowCount() const { return static_cast<int>(m_rows.size()); }
    ItemRow& getRow(int index) { return m_rows[index]; }
    vnTextCtrl* getDetailsLog() const { return m_details; }
    wxStaticText* getDetailsLabel() const { return m_detailsLabel; }
    vnImageButton* getDetailsButton() const { return m_detailsButton; }
    wxTimer& getTimer() { return m_timer; }
    bool getAutoClose() const { return m_autoClose; }

private:
    // Collects every row's page in one wrapper; false when it was cancelled.
    bool configureAll(bool advanceSites);
    int rowOf(vnSetupItemBase* item) const;
    void startTimer();

    bool m_autoClose = false;
    wxTimer m_timer;
    wxBitmap m_plus;
    wxBitmap m_minus;
    std::vector<ItemRow> m_rows;
    SlotContainer m_slots;
    wxPanel* m_rowsPanel = nullptr;
    vnScrollContainer* m_scroll = nullptr;
    vnImageButton* m_detailsButton = nullptr;
    wxStaticText* m_detailsLabel = nullptr;
    vnTextCtrl* m_details = nullptr;
};
