#pragma once

#include <mutex>
#include <set>

#include <wx/datetime.h>
#include <wx/panel.h>
#include <wx/string.h>
#include <wx/timer.h>

#include "Core/Array.h"
#include "Core/GuiThreadExecutor.h"
#include "Core/Signals.h"

class wxTextCtrl;

// The import status log: the one place where every import path reports what it does, and
// the hub of import notifications.
//
// It is a panel (the import page's "Status" page) showing a time-stamped, coloured log of
// import lines. Lines may be queued from any thread; they collect in a batch that the GUI
// thread shows about 250 ms after the batch's first line, all in one go, so a busy import
// never costs one hand-over per line. Notifications (the begin and end of an import,
// each hand, counts, ...) are signals of the panel, always emitted on the GUI thread: a
// notify call made on another thread is handed over to the GUI thread and carried out
// there, in the order posted.
//
// There is one panel; the import page creates and owns it. Other code reaches it through
// inst() or vnImportStatusMessage and skips its report while there is none.
//
// Locks: the process-wide instance lock may be held while the batch lock is taken, never
// the other way round; the repeat lock is never held together with either. Nothing is
// shown or emitted while the batch lock is held.
class vnImportStatus : public wxPanel
{
public:
    enum message_type_e
    {
        MSG_INFO = 1,    // black line
        MSG_WHISPER = 2, // grey line
        MSG_WARNING = 3, // blue "Warning: " line; emits signal_warning when shown
        MSG_ERROR = 4,   // red "Error: " line; emits signal_error when shown
        MSG_NOTIFY = 5   // no line: a notification deferred to its place among the lines
    };

    // One queued entry.
    struct MessageStruct
    {
        message_type_e type = MSG_INFO;
        wxString message; // cut to 508 characters + "..." from 512 characters on
        wxString site;    // shown before the message as "site: " when not empty
        wxString hand;    // hand-history text passed on with warnings and errors
        int notifyType = 0; // MSG_NOTIFY: the call code of the deferred notification
        wxString text2;
        wxString text3;
        int number = 0;
    };

    // The flag of notifyWarning and notifyError that reports a site and message pair only
    // the first time.
    static constexpr unsigned REPORT_ONCE = 2;

    // Builds the panel and makes it the instance. GUI thread. The id is not used.
    vnImportStatus(wxWindow* parent, wxWindowID id);
    ~vnImportStatus() override;

    // The panel, or null while none exists. Takes no lock.
    static vnImportStatus* inst();

    // ---- Batched lines: any thread ----------------------------------------------------
    void batchAddMessage(message_type_e type, const wxString& message, const wxString& site, const wxString& hand);
    void batchNotifyInfo(const wxString& message);
    void batchNotifyWhisper(const wxString& message);
    void batchNotifyError(const wxString& message);
    void batchNotifyWarning(const wxString& site, const wxString& message, const wxString& hand);
    void batchNotifyError(const wxString& site, const wxString& message, const wxString& hand);
    // A tournament-summary notification that keeps its place among the queued lines.
    void batchNotifyTourneySummary(const wxString& text1, const wxString& text2, const wxString& text3, int number);
    void batchAddNotify(int code, const wxString& text1, const wxString& text2, const wxString& text3, int number);
    // Shows whatever is queued 250 ms from now (restarting a waiting batch's delay).
    void batchFlush(bool flag);

    // ---- Notifications: any thread; signals are emitted on the GUI thread -------------
    void notifyBeginAuto();
    void notifyBeginManual();
    void notifyBeginEmail();
    void notifyEnd();
    void notifyBeginDBMaint();
    void notifyEndDBMaint();
    void notifyBeginTourneyDetect();
    // Off the GUI thread the flag is not carried: signal_update is emitted with true.
    void notifyUpdate(bool flag);
    // The site name and four texts of the finished hand (its number, game, game kind and
    // table or file), passed on unchanged, and the hand's date.
    void notifyHand(const wxString& site, const wxString& text2, const wxString& text3, const wxString& text4,
                    const wxString& text5, const wxDateTime& date);
    void notifyDuplicate(const wxString& site, const wxString& text2, const wxString& text3, const wxString& text4,
                         const wxString& text5, const wxDateTime& date);
    void notifyTourneySummary(const wxString& text1, const wxString& text2, const wxString& text3, int number);
    // Queue a warning or error line "site: message"; with REPORT_ONCE a site and message
    // pair that was reported with the flag before is dropped.
    void notifyWarning(const wxString& site, const wxString& message, const wxString& hand, unsigned flags);
    void notifyError(const wxString& site, const wxString& message, const wxString& hand, unsigned flags);
    void notifyWarning(const wxString& message, unsigned flags);
    void notifyError(const wxString& message, unsigned flags);
    void notifyPercentChange(int percent);
    void notifyHandCount(int count);
    void notifySummaryCount(int count);
    void notifyDuplicateCount(int count);

    // ---- Signals, emitted on the GUI thread ---------------------------------------------
    Signal_0 signal_begin_auto;
    Signal_0 signal_begin_manual;
    Signal_0 signal_begin_email;
    Signal_0 signal_end;
    Signal_1<bool> signal_update;
    Signal_0 signal_begin_db_maint;
    Signal_0 signal_end_db_maint;
    Signal_0 signal_begin_tourney_detect;
    Signal_6<wxString, wxString, wxString, wxString, wxString, wxDateTime> signal_hand_detail;
    Signal_5<wxString, wxString, wxString, wxString, wxString> signal_duplicate_detail;
    Signal_4<wxString, wxString, wxString, int> signal_tourney_summary_detail;
    Signal_0 signal_hand;
    Signal_0 signal_duplicate;
    Signal_0 signal_tourney_summary;
    // (site, message, hand-history text)
    Signal_3<wxString, wxString, wxString> signal_warning;
    Signal_3<wxString, wxString, wxString> signal_error;
    Signal_1<int> signal_percent_change;
    Signal_1<int> signal_hand_count;
    Signal_1<int> signal_summary_count;
    Signal_1<int> signal_duplicate_count;

    // ---- Texts of the log, shared with the tests ----------------------------------------
    // The message as an entry keeps it: from 512 characters on, its first 508 and "...".
    static wxString cutMessage(const wxString& message);
    // The time stamp before each shown line: "hh:mm:ss am: " on the 12-hour clock.
    static wxString formatTimeStamp(const wxDateTime& localTime);
    // The program log's text of a queued line: trailing white space removed, "Error: "
    // before an error.
    static wxString logLine(message_type_e type, const wxString& message);

private:
    // Emits the signal on the GUI thread, or hands the call over to it.
    void relay(int call, Signal_0& signal);
    void relay(int call, Signal_1<int>& signal, int value);
    friend class vnImportStatusCaller;
    friend class vnImportStatusMessengerBatchTrigger;

    // Appends the entry to the batch and posts a trigger when it is the batch's first.
    void queueEntry(const MessageStruct& entry);
    // The GUI-thread side of notifyWarning and notifyError.
    void queueReport(message_type_e type, const wxString& site, const wxString& message, const wxString& hand);
    // Whether the report-once key is new (and now recorded).
    bool firstReport(std::set<wxString>& keys, const wxString& site, const wxString& message);

    void batchFlushTimerCheck(wxTimerEvent& event);
    void displayMessages(const Array<MessageStruct>& entries);
    void display(const MessageStruct& entry, const wxString& line);

    wxTextCtrl* m_log = nullptr;
    std::recursive_mutex m_batchLock;
    Array<MessageStruct> m_batch; // no storage while nothing is queued
    wxTimer m_flushTimer;
    std::recursive_mutex m_repeatLock;
    std::set<wxString> m_repeatWarnings;
    std::set<wxString> m_repeatErrors;

    wxDECLARE_EVENT_TABLE();
};

// Carries one notify call to the GUI thread: the call code and a copy of its arguments.
// The constructor hands it over at once.
class vnImportStatusCaller : public GuiThreadExecutor
{
public:
    enum
    {
        CALL_BEGIN_AUTO = 1,
        CALL_BEGIN_MANUAL = 2,
        CALL_BEGIN_EMAIL = 3,
        CALL_END = 4,
        CALL_BEGIN_DB_MAINT = 5,
        CALL_END_DB_MAINT = 6,
        CALL_HAND = 7,
        CALL_DUPLICATE = 8,
        CALL_TOURNEY_SUMMARY = 9,
        CALL_WARNING = 10,
        CALL_ERROR = 11,
        CALL_PERCENT_CHANGE = 12,
        CALL_HAND_COUNT = 13,
        CALL_SUMMARY_COUNT = 14,
        CALL_DUPLICATE_COUNT = 15,
        CALL_BEGIN_TOURNEY_DETECT = 16,
        CALL_UPDATE = 17
    };

    explicit vnImportStatusCaller(int code, const wxString& t1 = wxString(), const wxString& t2 = wxString(),
                                  const wxString& t3 = wxString(), const wxString& t4 = wxString(),
                                  const wxString& t5 = wxString(), const wxDateTime& date = wxDateTime(),
                                  int number = 0);
    void execute() override;

private:
    int m_code;
    wxString m_t1, m_t2, m_t3, m_t4, m_t5;
    wxDateTime m_date;
    int m_number;
};

// Starts the panel's flush timer on the GUI thread.
class vnImportStatusMessengerBatchTrigger : public GuiThreadExecutor
{
public:
    vnImportStatusMessengerBatchTrigger() = default;
    void execute() override;
};

// Writes one line to the import log from any thread; without a panel the text is dropped.
void vnImportStatusMessage(vnImportStatus::message_type_e type, const wxString& text);
