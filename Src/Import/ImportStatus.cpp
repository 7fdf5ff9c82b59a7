/*
 * Brings the import's messages and notifications, reported from whatever thread, to a log panel
 * and to the listeners of its signals. Text lines are logged and put into m_batch; the first entry
 * of a batch raises a trigger, the trigger starts a one-shot timer, and the timer's handler takes
 * the whole batch and displays it. Begin, end, hand and count notifications skip the batch: they
 * emit their signal directly on the GUI thread, or travel in a vnImportStatusCaller whose
 * execute() emits it. Both kinds of hand-over object look the panel up under the instance lock, so
 * one that runs after the panel is gone does nothing.
 */
#include "Import/ImportStatus.h"

#include <utility>

#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/thread.h>

#include "Core/Log.h"

namespace
{
const char* const component = "ImportStatus";
// Must be the same id in the event table and in the constructor of m_flushTimer, or the timer's
// events never reach batchFlushTimerCheck.
const int flushTimerId = 9022;
const int flushDelayMs = 250;
// From this length on a message is cut to its first cutLength characters and "...".
const size_t cutFrom = 512;
// With the three dots a cut message is 511 characters long, so it stays below cutFrom and a second
// cut would leave it as it is.
const size_t cutLength = 508;

// The process-wide instance and its lock. The lock is made on first use and never
// destroyed, so that a report from a thread that outlives static destruction finds it.
std::recursive_mutex& instanceLock()
{
    static std::recursive_mutex* lock = new std::recursive_mutex;
    return *lock;
}
// Written only under instanceLock(), by the panel's constructor and destructor.
vnImportStatus* g_instance = nullptr;

// Whether a notify call can act at once: on the GUI thread, or while the toolkit does not
// know its GUI thread yet.
bool onGuiThread()
{
    return wxThread::IsMain();
}

wxString trimmedRight(const wxString& text)
{
    // Trim changes the string in place, so it works on a copy and the caller's text keeps its line
    // end.
    wxString out = text;
    out.Trim(true);
    return out;
}
}

wxBEGIN_EVENT_TABLE(vnImportStatus, wxPanel)
    EVT_TIMER(flushTimerId, vnImportStatus::batchFlushTimerCheck)
wxEND_EVENT_TABLE()

vnImportStatus::vnImportStatus(wxWindow* parent, wxWindowID /*id*/)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE)
    , m_flushTimer(this, flushTimerId)
{
    // Published before the control exists, but the instance lock is held until the panel
    // is complete: a report from another thread waits until it can be taken.
    std::lock_guard<std::recursive_mutex> lock(instanceLock());
    g_instance = this;
    // The rich style is what lets the control show a colour per piece of text on Windows. Without
    // wrapping, a long message stays on one line and is reached with the horizontal scroll bar.
    m_log = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                           wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2 | wxTE_DONTWRAP | wxHSCROLL | wxBORDER_STATIC);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_log, 1, wxEXPAND, 0);
    SetSizer(sizer);
}

vnImportStatus::~vnImportStatus()
{
    {
        std::lock_guard<std::recursive_mutex> lock(instanceLock());
        // A panel created later has already put itself here and must stay registered when the
        // older one goes.
        if (g_instance == this)
            g_instance = nullptr;
    }
    // Stopped only after the pointer is cleared: from then on a trigger finds no panel and cannot
    // start the timer again.
    m_flushTimer.Stop();
    std::lock_guard<std::recursive_mutex> lock(m_batchLock);
    m_batch.release(); // entries still queued are dropped unshown
}

vnImportStatus* vnImportStatus::inst()
{
    // Null while no panel exists. The lock is not taken here: the callers below take
    // instanceLock() first and keep it while they use the pointer, so that another thread cannot
    // tear the panel down in between.
    return g_instance;
}

// ---- Texts ----------------------------------------------------------------------------

wxString vnImportStatus::cutMessage(const wxString& message)
{
    // A message of 511 characters passes unchanged; one of 512 becomes its first 508 and "...".
    if (message.length() < cutFrom)
        return message;
    return message.Left(cutLength) + "...";
}

wxString vnImportStatus::formatTimeStamp(const wxDateTime& localTime)
{
    const int hour = localTime.GetHour();
    // Hours 0 and 12 both read as 12, and "am" or "pm" tells them apart: 00:05:09 gives "12:05:09
    // am: ", 13:05:09 gives "01:05:09 pm: ".
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    return wxString::Format("%02d:%02d:%02d %s: ", hour12, static_cast<int>(localTime.GetMinute()),
                            static_cast<int>(localTime.GetSecond()), hour < 12 ? "am" : "pm");
}

wxString vnImportStatus::logLine(message_type_e type, const wxString& message)
{
    const wxString text = trimmedRight(message);
    // Only errors get a prefix in the program log. The panel's own "Error: " is added in
    // display(), so neither place shows it twice.
    return type == MSG_ERROR ? "Error: " + text : text;
}

// ---- Batch ----------------------------------------------------------------------------

void vnImportStatus::queueEntry(const MessageStruct& entry)
{
    bool first = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_batchLock);
        // Read under the same lock as the add, so exactly one caller finds the batch empty and
        // raises the trigger, even when several threads report at once. Three lines queued within
        // the delay give one trigger and one flush of three entries.
        first = m_batch.getCount() == 0;
        if (!m_batch.hasStorage())
            m_batch.allocate(0, 10);
        m_batch.add(entry);
    }
    // One trigger per batch: later lines ride along until the batch is shown.
    if (first)
        (new vnImportStatusMessengerBatchTrigger)->ready();
}

void vnImportStatus::batchAddMessage(message_type_e type, const wxString& message, const wxString& site,
                                     const wxString& hand)
{
    // The log gets the whole message now, on the calling thread; only the entry for the panel is
    // cut.
    logMessage(component, logLine(type, message));
    MessageStruct entry;
    entry.type = type;
    entry.message = cutMessage(message);
    entry.site = site;
    entry.hand = hand;
    queueEntry(entry);
}

void vnImportStatus::batchNotifyInfo(const wxString& message)
{
    batchAddMessage(MSG_INFO, message, wxString(), wxString());
}

void vnImportStatus::batchNotifyWhisper(const wxString& message)
{
    batchAddMessage(MSG_WHISPER, message, wxString(), wxString());
}

void vnImportStatus::batchNotifyError(const wxString& message)
{
    batchAddMessage(MSG_ERROR, message, wxString(), wxString());
}

void vnImportStatus::batchNotifyWarning(const wxString& site, const wxString& message, const wxString& hand)
{
    batchAddMessage(MSG_WARNING, message, site, hand);
}

void vnImportStatus::batchNotifyError(const wxString& site, const wxString& message, const wxString& hand)
{
    batchAddMessage(MSG_ERROR, message, site, hand);
}

void vnImportStatus::batchNotifyTourneySummary(const wxString& text1, const wxString& text2, const wxString& text3,
                                               int number)
{
    // Goes through the batch rather than straight to the signals, so the notification keeps its
    // place among the lines queued before and after it.
    batchAddNotify(vnImportStatusCaller::CALL_TOURNEY_SUMMARY, text1, text2, text3, number);
}

void vnImportStatus::batchAddNotify(int code, const wxString& text1, const wxString& text2, const wxString& text3,
                                    int number)
{
    MessageStruct entry;
    entry.type = MSG_NOTIFY;
    entry.notifyType = code;
    // A notification has no site of its own: the field carries its first text, and display() reads
    // it back as such.
    entry.site = text1;
    entry.text2 = text2;
    entry.text3 = text3;
    entry.number = number;
    queueEntry(entry);
}

void vnImportStatus::batchFlush(bool /*flag*/)
{
    (new vnImportStatusMessengerBatchTrigger)->ready();
}

void vnImportStatus::batchFlushTimerCheck(wxTimerEvent& /*event*/)
{
    // Moved out under the lock and shown after it is released, so threads that report meanwhile do
    // not wait for the control to draw. Their entries start a new batch with a trigger of its own.
    Array<MessageStruct> taken;
    {
        std::lock_guard<std::recursive_mutex> lock(m_batchLock);
        // A flush can be asked for with nothing queued, or after an earlier timer event took the
        // entries.
        if (m_batch.getCount() == 0)
            return;
        taken = std::move(m_batch);
    }
    displayMessages(taken);
}

void vnImportStatus::displayMessages(const Array<MessageStruct>& entries)
{
    // Holds back repainting until the whole batch is in. The toolkit counts Freeze calls, so the
    // pair inside display() nests within this one and each needs its Thaw.
    m_log->Freeze();
    for (const MessageStruct& entry : entries)
    {
        // Listeners are told before the line appears in the control, and they get the message as
        // queued, already cut. Other entry types raise neither signal.
        if (entry.type == MSG_WARNING)
            signal_warning.emit(entry.site, entry.message, entry.hand);
        else if (entry.type == MSG_ERROR)
            signal_error.emit(entry.site, entry.message, entry.hand);
        wxString line;
        if (!entry.site.empty())
            line = entry.site + ": ";
        line += entry.message;
        // Trailing blanks and line ends are replaced by a single line end, so a message that
        // brings its own leaves no empty line: site "A" and message "b\n" give "A: b\n".
        line.Trim(true);
        line += "\n";
        display(entry, line);
    }
    m_log->ScrollLines(entries.getCount());
    m_log->Refresh();
    m_log->Thaw();
}

void vnImportStatus::display(const MessageStruct& entry, const wxString& line)
{
    // Such an entry writes no line; the text built by displayMessages is ignored. It leaves before
    // the Freeze below, which keeps Freeze and Thaw paired.
    if (entry.type == MSG_NOTIFY)
    {
        if (entry.notifyType == vnImportStatusCaller::CALL_TOURNEY_SUMMARY)
            notifyTourneySummary(entry.site, entry.text2, entry.text3, entry.number);
        return;
    }
    m_log->Freeze();
    // The default style applies to text appended after it is set, so each colour must be chosen
    // before its AppendText: grey for the time, then the colour of the type for the prefix and the
    // message.
    m_log->SetDefaultStyle(wxTextAttr(wxColour(192, 192, 192)));
    m_log->AppendText(formatTimeStamp(wxDateTime::Now()));
    switch (entry.type)
    {
    case MSG_WHISPER:
        m_log->SetDefaultStyle(wxTextAttr(wxColour(140, 140, 140)));
        break;
    case MSG_WARNING:
        m_log->SetDefaultStyle(wxTextAttr(wxColour(0, 0, 255)));
        m_log->AppendText("Warning: ");
        break;
    case MSG_ERROR:
        m_log->SetDefaultStyle(wxTextAttr(wxColour(255, 0, 0)));
        m_log->AppendText("Error: ");
        break;
    // Plain information is shown in black and without a prefix.
    default:
        m_log->SetDefaultStyle(wxTextAttr(wxColour(0, 0, 0)));
        break;
    }
    m_log->AppendText(line);
    m_log->Thaw();
}

// ---- Notifications --------------------------------------------------------------------

// A notification without values: emitted here on the GUI thread, else handed over to it.
void vnImportStatus::relay(int call, Signal_0& signal)
{
    // The new object is not kept: its constructor calls ready() itself, and the signal is emitted
    // when execute() runs.
    if (!onGuiThread())
        new vnImportStatusCaller(call);
    else
        signal.emit();
}

// The same for a notification with a number.
void vnImportStatus::relay(int call, Signal_1<int>& signal, int value)
{
    // The number is the last parameter, so the unused texts and the date are filled with empty
    // values to reach it.
    if (!onGuiThread())
        new vnImportStatusCaller(call, wxString(), wxString(), wxString(), wxString(), wxString(), wxDateTime(), value);
    else
        signal.emit(value);
}

void vnImportStatus::notifyBeginAuto()
{
    relay(vnImportStatusCaller::CALL_BEGIN_AUTO, signal_begin_auto);
}

void vnImportStatus::notifyBeginManual()
{
    relay(vnImportStatusCaller::CALL_BEGIN_MANUAL, signal_begin_manual);
}

void vnImportStatus::notifyBeginEmail()
{
    relay(vnImportStatusCaller::CALL_BEGIN_EMAIL, signal_begin_email);
}

void vnImportStatus::notifyEnd()
{
    relay(vnImportStatusCaller::CALL_END, signal_end);
}

void vnImportStatus::notifyBeginDBMaint()
{
    relay(vnImportStatusCaller::CALL_BEGIN_DB_MAINT, signal_begin_db_maint);
}

void vnImportStatus::notifyEndDBMaint()
{
    relay(vnImportStatusCaller::CALL_END_DB_MAINT, signal_end_db_maint);
}

void vnImportStatus::notifyBeginTourneyDetect()
{
    relay(vnImportStatusCaller::CALL_BEGIN_TOURNEY_DETECT, signal_begin_tourney_detect);
}

void vnImportStatus::notifyUpdate(bool flag)
{
    if (!onGuiThread())
        new vnImportStatusCaller(vnImportStatusCaller::CALL_UPDATE);
    else
        signal_update.emit(flag);
}

void vnImportStatus::notifyHand(const wxString& site, const wxString& text2, const wxString& text3,
                                const wxString& text4, const wxString& text5, const wxDateTime& date)
{
    if (!onGuiThread())
    {
        new vnImportStatusCaller(vnImportStatusCaller::CALL_HAND, site, text2, text3, text4, text5, date);
        return;
    }
    // The plain signal comes first, then the one with details. The CALL_HAND case in execute()
    // emits the same two in the same order, so a change here has to be made there too.
    signal_hand.emit();
    signal_hand_detail.emit(site, text2, text3, text4, text5, date);
}

void vnImportStatus::notifyDuplicate(const wxString& site, const wxString& text2, const wxString& text3,
                                     const wxString& text4, const wxString& text5, const wxDateTime& date)
{
    if (!onGuiThread())
    {
        new vnImportStatusCaller(vnImportStatusCaller::CALL_DUPLICATE, site, text2, text3, text4, text5, date);
        return;
    }
    signal_duplicate.emit();
    signal_duplicate_detail.emit(site, text2, text3, text4, text5);
}

void vnImportStatus::notifyTourneySummary(const wxString& text1, const wxString& text2, const wxString& text3,
                                          int number)
{
    // The queued form arrives here as well, through display(), so both forms end in the same two
    // signals.
    if (!onGuiThread())
    {
        new vnImportStatusCaller(vnImportStatusCaller::CALL_TOURNEY_SUMMARY, text1, text2, text3, wxString(),
                                 wxString(), wxDateTime(), number);
        return;
    }
    signal_tourney_summary.emit();
    signal_tourney_summary_detail.emit(text1, text2, text3, number);
}

bool vnImportStatus::firstReport(std::set<wxString>& keys, const wxString& site, const wxString& message)
{
    std::lock_guard<std::recursive_mutex> lock(m_repeatLock);
    // insert() tells whether the key was new. Test and insertion are one step under the lock, so
    // of two threads reporting the same text only one gets true. The key holds the whole message,
    // so two long messages that differ only past the cut count as different.
    return keys.insert(site + "|" + message).second;
}

void vnImportStatus::queueReport(message_type_e type, const wxString& site, const wxString& message,
                                 const wxString& hand)
{
    // The log line and the shown line read "site: message". The entry keeps the site and
    // the hand apart, so that the one signal emitted when the line is shown carries them
    // to the lists that show a site's icon and let the user open the hand.
    const wxString combined = site.empty() ? message : site + ": " + message;
    logMessage(component, logLine(type, combined));
    MessageStruct entry;
    entry.type = type;
    // Cut without the site: displayMessages puts the site in front later, so the shown line can be
    // longer than the cut length.
    entry.message = cutMessage(message);
    entry.site = site;
    entry.hand = hand;
    queueEntry(entry);
}

void vnImportStatus::notifyWarning(const wxString& site, const wxString& message, const wxString& hand,
                                   unsigned flags)
{
    // Decided on the reporting thread, before any hand-over, so a repeat costs no object. Without
    // the flag the key is neither looked up nor remembered.
    if ((flags & REPORT_ONCE) && !firstReport(m_repeatWarnings, site, message))
        return;
    if (!onGuiThread())
        new vnImportStatusCaller(vnImportStatusCaller::CALL_WARNING, site, message, hand);
    else
        queueReport(MSG_WARNING, site, message, hand);
}

void vnImportStatus::notifyError(const wxString& site, const wxString& message, const wxString& hand,
                                 unsigned flags)
{
    // Errors have a set of their own, so a text already reported once as a warning is still
    // reported as an error.
    if ((flags & REPORT_ONCE) && !firstReport(m_repeatErrors, site, message))
        return;
    if (!onGuiThread())
        new vnImportStatusCaller(vnImportStatusCaller::CALL_ERROR, site, message, hand);
    else
        queueReport(MSG_ERROR, site, message, hand);
}

void vnImportStatus::notifyWarning(const wxString& message, unsigned flags)
{
    notifyWarning(wxString(), message, wxString(), flags);
}

void vnImportStatus::notifyError(const wxString& message, unsigned flags)
{
    notifyError(wxString(), message, wxString(), flags);
}

void vnImportStatus::notifyPercentChange(int percent)
{
    relay(vnImportStatusCaller::CALL_PERCENT_CHANGE, signal_percent_change, percent);
}

void vnImportStatus::notifyHandCount(int count)
{
    relay(vnImportStatusCaller::CALL_HAND_COUNT, signal_hand_count, count);
}

void vnImportStatus::notifySummaryCount(int count)
{
    relay(vnImportStatusCaller::CALL_SUMMARY_COUNT, signal_summary_count, count);
}

void vnImportStatus::notifyDuplicateCount(int count)
{
    relay(vnImportStatusCaller::CALL_DUPLICATE_COUNT, signal_duplicate_count, count);
}

// ---- Hand-over ------------------------------------------------------------------------

vnImportStatusCaller::vnImportStatusCaller(int code, const wxString& t1, const wxString& t2, const wxString& t3,
                                           const wxString& t4, const wxString& t5, const wxDateTime& date,
                                           int number)
    : m_code(code)
    , m_t1(t1.Clone())
    , m_t2(t2.Clone())
    , m_t3(t3.Clone())
    , m_t4(t4.Clone())
    , m_t5(t5.Clone())
    , m_date(date)
    , m_number(number)
{
    // Has to come last: from here on another thread may run execute(), which reads the members set
    // above.
    ready();
}

void vnImportStatusCaller::execute()
{
    // Held for the whole call, so the panel cannot be destroyed by another thread while its
    // listeners run. The lock is recursive because a listener may itself call
    // vnImportStatusMessage, which takes it again on the same thread.
    std::lock_guard<std::recursive_mutex> lock(instanceLock());
    vnImportStatus* status = vnImportStatus::inst();
    if (!status)
        return;
    switch (m_code)
    {
    case CALL_BEGIN_AUTO:
        status->signal_begin_auto.emit();
        break;
    case CALL_BEGIN_MANUAL:
        status->signal_begin_manual.emit();
        break;
    case CALL_BEGIN_EMAIL:
        status->signal_begin_email.emit();
        break;
    case CALL_END:
        status->signal_end.emit();
        break;
    case CALL_BEGIN_DB_MAINT:
        status->signal_begin_db_maint.emit();
        break;
    case CALL_END_DB_MAINT:
        status->signal_end_db_maint.emit();
        break;
    case CALL_BEGIN_TOURNEY_DETECT:
        status->signal_begin_tourney_detect.emit();
        break;
    case CALL_HAND:
        status->signal_hand.emit();
        status->signal_hand_detail.emit(m_t1, m_t2, m_t3, m_t4, m_t5, m_date);
        break;
    case CALL_DUPLICATE:
        status->signal_duplicate.emit();
        status->signal_duplicate_detail.emit(m_t1, m_t2, m_t3, m_t4, m_t5);
        break;
    case CALL_TOURNEY_SUMMARY:
        status->signal_tourney_summary.emit();
        status->signal_tourney_summary_detail.emit(m_t1, m_t2, m_t3, m_number);
        break;
    case CALL_WARNING:
        // Flags are 0 because REPORT_ONCE was settled before the hand-over. Passing it again would
        // find the key already stored and drop the very report it let through.
        status->notifyWarning(m_t1, m_t2, m_t3, 0);
        break;
    case CALL_ERROR:
        status->notifyError(m_t1, m_t2, m_t3, 0);
        break;
    case CALL_PERCENT_CHANGE:
        status->signal_percent_change.emit(m_number);
        break;
    case CALL_HAND_COUNT:
        status->signal_hand_count.emit(m_number);
        break;
    case CALL_SUMMARY_COUNT:
        status->signal_summary_count.emit(m_number);
        break;
    case CALL_DUPLICATE_COUNT:
        status->signal_duplicate_count.emit(m_number);
        break;
    case CALL_UPDATE:
        status->signal_update.emit(true);
        break;
    default:
        break;
    }
}

void vnImportStatusMessengerBatchTrigger::execute()
{
    std::lock_guard<std::recursive_mutex> lock(instanceLock());
    // Starting a timer that is already running restarts it, so a batchFlush() during the wait puts
    // the display off by another full delay instead of hastening it.
    if (vnImportStatus* status = vnImportStatus::inst())
        status->m_flushTimer.StartOnce(flushDelayMs);
}

void vnImportStatusMessage(vnImportStatus::message_type_e type, const wxString& text)
{
    std::lock_guard<std::recursive_mutex> lock(instanceLock());
    // Without a panel the text is dropped altogether: it is not logged either, since the logging
    // is done in batchAddMessage.
    if (vnImportStatus* status = vnImportStatus::inst())
        status->batchAddMessage(type, text, wxString(), wxString());
}
