#pragma once

#include <cstdint>
#include <functional>

#include "Core/GuiThreadExecutor.h"
#include "Core/Signals.h"
#include "Core/SmartPointer.h"
#include "Core/ThreadPool.h"
#include "Gui/Controls/vnControlBar.h"

class wxGauge;
class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;
class wxFlexGridSizer;
class wxSizer;
class PulseThread;

// The numbers of the running import, shared by every "Import Status" item: it listens to
// the import status log and says after each change whether the state changed (the items
// refresh at once) or only a number (they may wait). While the database is maintained
// after an import a pulse thread makes the items refresh every 2000 ms.
//
// GUI thread only: the import status log emits its signals there, and the pulse reaches
// it through a GUI executor. It needs the import status log; the import page makes the
// log before its control-bar items.
class cbiImportInfoContainer
{
public:
    cbiImportInfoContainer();
    ~cbiImportInfoContainer();
    cbiImportInfoContainer(const cbiImportInfoContainer&) = delete;
    cbiImportInfoContainer& operator=(const cbiImportInfoContainer&) = delete;

    // Emits signal_changed with the flag and stamps timeLast; the pulse's target.
    void update(bool stateChanged);

    void notifyBeginAuto();
    void notifyBeginManual();
    void notifyBeginEmail();
    void notifyEnd();
    void notifyBeginDBMaint();
    void notifyEndDBMaint();
    void notifyHand();
    void notifyDuplicate();
    void notifyTourneySummary(wxString text1, wxString text2, wxString text3, int number);
    void notifyWarning(wxString site, wxString message, wxString hand);
    void notifyError(wxString site, wxString message, wxString hand);
    void notifyPercentChange(int percent);
    void notifyHandCount(int count);
    void notifyDuplicateCount(int count);
    void notifySummaryCount(int count);

    bool isPulsing() const { return !pulseThread.isNull(); }

    bool importingAuto = false;
    bool importingManual = false;
    bool importingEmail = false;
    int hands = 0;
    int duplicates = 0;
    int summaries = 0;
    int errors = 0;
    int warnings = 0;
    int percent = 0;
    int timeStart = 0;
    int timeLast = 0;
    Signal_1<bool> signal_changed;

    // The pulse's period in milliseconds.
    static constexpr int kPulseMs = 2000;

private:
    void begin(bool automatic, bool manual, bool email);
    void stopPulse();

    SlotContainer m_slots;
    Slot pulseSlot;
    SmartPointer<PulseThread> pulseThread;
};

// The "Import Status" control-bar item: the kind of import that runs, its numbers of
// hands, errors, duplicates and tournament summaries and, during an import from disk, a
// progress gauge with the speed, the elapsed and the remaining time. GUI thread only.
class cbiImportInfo : public vnControlBarItem
{
    wxDECLARE_EVENT_TABLE();

public:
    // The wall clock in milliseconds of the refresh rule (refreshes caused by numbers run
    // at most once per 100 ms in each item). Tests install their own; returns the one it
    // replaces (empty: the system's).
    using Clock = std::function<int64_t()>;
    static Clock setClock(Clock clock);

    // The elapsed and remaining times: "Calculating" for a negative value, else
    // "h:mm:ss".
    static wxString formatTime(int64_t milliseconds);
    // The remaining time of an import: elapsed / percent - elapsed, or -1 when it is not
    // known yet (under 15000 ms elapsed, 0 percent, or beyond a 32-bit int).
    static int64_t remainingTime(int elapsed, int percent);

    cbiImportInfo(wxWindow* parent, const SmartPointer<cbiImportInfoContainer>& container);
    ~cbiImportInfo() override;

    void update(bool force);

    wxStaticBitmap* getIcon() const { return m_icon; }
    wxStaticText* getStateLabel() const { return m_state; }
    wxTextCtrl* getHandsField() const { return m_hands; }
    wxTextCtrl* getErrorsField() const { return m_errors; }
    wxTextCtrl* getDuplicatesField() const { return m_duplicates; }
    wxTextCtrl* getSummariesField() const { return m_summaries; }
    wxTextCtrl* getSpeedField() const { return m_speed; }
    wxTextCtrl* getElapsedField() const { return m_elapsed; }
    wxTextCtrl* getRemainingField() const { return m_remaining; }
    wxGauge* getGauge() const { return m_gauge; }
    bool isProgressShown() const;
    // The name of the picture the icon shows ("Icons/import_none.png", ...).
    const wxString& getIconName() const { return m_iconName; }

private:
    void setIcon(const wxString& name);
    void setText(wxTextCtrl* field, const wxString& text);

    SmartPointer<cbiImportInfoContainer> m_container;
    SlotContainer m_slots;
    wxStaticBitmap* m_icon = nullptr;
    wxString m_iconName;
    wxStaticText* m_state = nullptr;
    wxTextCtrl* m_hands = nullptr;
    wxTextCtrl* m_errors = nullptr;
    wxTextCtrl* m_duplicates = nullptr;
    wxTextCtrl* m_summaries = nullptr;
    wxGauge* m_gauge = nullptr;
    wxTextCtrl* m_speed = nullptr;
    wxTextCtrl* m_elapsed = nullptr;
    wxTextCtrl* m_remaining = nullptr;
    wxSizer* m_counters = nullptr;
    wxSizer* m_progress = nullptr;
    wxSizer* m_sizer = nullptr;
    bool m_refreshed = false;
    int64_t m_lastRefresh = 0;
};

// The factory of "Import Status" items; every item it makes shares its one container.
class cbiImportInfoCreator : public vnControlBarItemCreator
{
public:
    cbiImportInfoCreator();
    ~cbiImportInfoCreator() override;

    vnControlBarItem* create(wxWindow* parent) override;

    const SmartPointer<cbiImportInfoContainer>& getContainer() const { return m_container; }

private:
    SmartPointer<cbiImportInfoContainer> m_container;
};

// Posts a refresh of the items every period until it is stopped; runs on the thread pool.
class PulseThread : public ThreadInterface
{
public:
    explicit PulseThread(int periodMs) : m_period(periodMs) {}
    void entry() override;

private:
    int m_period;
};

// Emits the pulse signal on the GUI thread.
class PulseExecutor : public GuiThreadExecutor
{
public:
    void execute() override;
};
