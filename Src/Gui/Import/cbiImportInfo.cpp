/*
 * Counts what the import log reports and shows the counts in control bar items. The container
 * turns each log signal into a changed field and emits signal_changed, and each item answers by
 * reading the container's fields again. State changes force a redraw, while plain number changes
 * may be skipped by an item that has just drawn. During database maintenance a thread supplies
 * regular pulses through s_signal_pulse, so the items keep refreshing without log signals. The
 * creator owns one container and gives it to all items it makes, so they show the same numbers.
 */
#include "Gui/Import/cbiImportInfo.h"

#include <climits>

#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/time.h>

#include "Core/BitmapManager.h"
#include "Core/DateFunctions.h"
#include "Core/StringFunctions.h"
#include "Import/ImportStatus.h"

wxBEGIN_EVENT_TABLE(cbiImportInfo, vnControlBarItem)
wxEND_EVENT_TABLE()

namespace
{
// These texts double as the item's memory of its state: update compares them with the hidden label
// to see whether the state has changed.
const char* const kNotImporting = "Not Getting Hands";
const char* const kAuto = "Get While Playing";
const char* const kManual = "Get From Disk";
const char* const kEmail = "Get From Email";
const char* const kMaintenance = "Performing database maintenance...";
// Number changes refresh the items at most this often.
const int64_t kRefreshMs = 100;
// Below this the remaining time is only a guess.
const int kRemainingAfterMs = 15000;

// Links PulseExecutor to the container. A container is connected only between the start and end of
// a maintenance run.
Signal_1<bool> s_signal_pulse;
// When empty, the wall clock is used. It serves only the refresh limit; the elapsed time of an
// import comes from vnxGetTime.
cbiImportInfo::Clock g_clock;

int64_t wallClock()
{
    return g_clock ? g_clock() : wxGetLocalTimeMillis().GetValue();
}

wxTextCtrl* valueField(wxWindow* parent, const wxFont& font)
{
    auto* field = new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    field->SetFont(font);
    // The small minimum width lets the growable columns decide how wide the field becomes.
    field->SetMinSize(wxSize(10, -1));
    return field;
}

wxStaticText* label(wxWindow* parent, const wxString& text, const wxFont& font)
{
    auto* control = new wxStaticText(parent, wxID_ANY, text);
    control->SetFont(font);
    return control;
}
} // namespace

// ---- cbiImportInfoContainer ----

cbiImportInfoContainer::cbiImportInfoContainer()
{
    // The log is looked up once, here. Without one the container has no connections and its counts
    // stay as they are.
    vnImportStatus* log = vnImportStatus::inst();
    if (!log)
        return;
    using Self = cbiImportInfoContainer;
    m_slots.addSlot(log->signal_begin_auto.connect(new Slot_0_MemFunc<Self>(&log->signal_begin_auto, this, &Self::notifyBeginAuto)));
    m_slots.addSlot(
        log->signal_begin_manual.connect(new Slot_0_MemFunc<Self>(&log->signal_begin_manual, this, &Self::notifyBeginManual)));
    m_slots.addSlot(
        log->signal_begin_email.connect(new Slot_0_MemFunc<Self>(&log->signal_begin_email, this, &Self::notifyBeginEmail)));
    m_slots.addSlot(log->signal_end.connect(new Slot_0_MemFunc<Self>(&log->signal_end, this, &Self::notifyEnd)));
    m_slots.addSlot(log->signal_begin_db_maint.connect(
        new Slot_0_MemFunc<Self>(&log->signal_begin_db_maint, this, &Self::notifyBeginDBMaint)));
    m_slots.addSlot(
        log->signal_end_db_maint.connect(new Slot_0_MemFunc<Self>(&log->signal_end_db_maint, this, &Self::notifyEndDBMaint)));
    // Two kinds of signal feed the same counters: the single ones add one, and the count signals
    // further down replace the total.
    m_slots.addSlot(log->signal_hand.connect(new Slot_0_MemFunc<Self>(&log->signal_hand, this, &Self::notifyHand)));
    m_slots.addSlot(
        log->signal_duplicate.connect(new Slot_0_MemFunc<Self>(&log->signal_duplicate, this, &Self::notifyDuplicate)));
    m_slots.addSlot(log->signal_tourney_summary_detail.connect(new Slot_4_MemFunc<Self, wxString, wxString, wxString, int>(
        &log->signal_tourney_summary_detail, this, &Self::notifyTourneySummary)));
    m_slots.addSlot(log->signal_warning.connect(
        new Slot_3_MemFunc<Self, wxString, wxString, wxString>(&log->signal_warning, this, &Self::notifyWarning)));
    m_slots.addSlot(log->signal_error.connect(
        new Slot_3_MemFunc<Self, wxString, wxString, wxString>(&log->signal_error, this, &Self::notifyError)));
    m_slots.addSlot(log->signal_percent_change.connect(
        new Slot_1_MemFunc<Self, int>(&log->signal_percent_change, this, &Self::notifyPercentChange)));
    m_slots.addSlot(
        log->signal_hand_count.connect(new Slot_1_MemFunc<Self, int>(&log->signal_hand_count, this, &Self::notifyHandCount)));
    m_slots.addSlot(log->signal_duplicate_count.connect(
        new Slot_1_MemFunc<Self, int>(&log->signal_duplicate_count, this, &Self::notifyDuplicateCount)));
    m_slots.addSlot(log->signal_summary_count.connect(
        new Slot_1_MemFunc<Self, int>(&log->signal_summary_count, this, &Self::notifySummaryCount)));
}

cbiImportInfoContainer::~cbiImportInfoContainer()
{
    // A pulse thread left running would post refreshes for the rest of the program.
    stopPulse();
    // The slots call members of this object, so they must be gone before it is.
    m_slots.disconnectAll();
}

// Listeners run before timeLast moves on, so the elapsed time they work out reaches up to the
// update before this one.
void cbiImportInfoContainer::update(bool stateChanged)
{
    signal_changed.emit(stateChanged);
    timeLast = vnxGetTime();
}

// The three notifyBegin methods each pass exactly one true flag. All counters start again from 0,
// and equal start and last times make the first elapsed time 0, which update must not divide by.
void cbiImportInfoContainer::begin(bool automatic, bool manual, bool email)
{
    hands = duplicates = summaries = errors = warnings = percent = 0;
    importingAuto = automatic;
    importingManual = manual;
    importingEmail = email;
    timeStart = timeLast = vnxGetTime();
    update(true);
}

void cbiImportInfoContainer::notifyBeginAuto()
{
    begin(true, false, false);
}

void cbiImportInfoContainer::notifyBeginManual()
{
    begin(false, true, false);
}

void cbiImportInfoContainer::notifyBeginEmail()
{
    begin(false, false, true);
}

// Only the flags are cleared. The counts stay readable until the next begin, and the forced update
// draws final numbers that the refresh limit may have held back.
void cbiImportInfoContainer::notifyEnd()
{
    importingAuto = importingManual = importingEmail = false;
    update(true);
}

void cbiImportInfoContainer::notifyBeginDBMaint()
{
    // 100 is the value at which the items switch the gauge from a position to a moving pulse.
    percent = 100;
    update(true);
    // A second maintenance before the end of the first replaces its pulse.
    stopPulse();
    pulseThread = SmartPointer<PulseThread>(new PulseThread(kPulseMs));
    // Connected before the thread starts, so the first pulse already finds its receiver.
    pulseSlot = s_signal_pulse.connect(
        new Slot_1_MemFunc<cbiImportInfoContainer, bool>(&s_signal_pulse, this, &cbiImportInfoContainer::update));
    ThreadPool::sm_inst.start(pulseThread.cast<ThreadInterface>());
}

void cbiImportInfoContainer::notifyEndDBMaint()
{
    stopPulse();
}

// Can be called at any time, since without a thread it does nothing. Disconnecting comes first, so
// a pulse already handed over no longer reaches this container. Clearing the pointer makes a
// second call return at once.
void cbiImportInfoContainer::stopPulse()
{
    if (pulseThread.isNull())
        return;
    pulseSlot.disconnect();
    pulseThread->stop();
    pulseThread = SmartPointer<PulseThread>();
}

// The count always changes here, even if the items skip the redraw. They read the total later, so
// no hand is lost from the display.
void cbiImportInfoContainer::notifyHand()
{
    ++hands;
    update(false);
}

void cbiImportInfoContainer::notifyDuplicate()
{
    ++duplicates;
    update(false);
}

// The details of the summary are not used; its arrival alone is counted.
void cbiImportInfoContainer::notifyTourneySummary(wxString, wxString, wxString, int)
{
    ++summaries;
    update(false);
}

void cbiImportInfoContainer::notifyWarning(wxString, wxString, wxString)
{
    ++warnings;
    update(false);
}

void cbiImportInfoContainer::notifyError(wxString, wxString, wxString)
{
    ++errors;
    update(false);
}

// A value of 100 has the same effect on the items as the start of maintenance: the gauge pulses
// and the remaining time becomes dots.
void cbiImportInfoContainer::notifyPercentChange(int value)
{
    percent = value;
    update(false);
}

// Replaces the total instead of adding, so a repeated report of the same count changes nothing.
void cbiImportInfoContainer::notifyHandCount(int count)
{
    hands = count;
    update(false);
}

void cbiImportInfoContainer::notifyDuplicateCount(int count)
{
    duplicates = count;
    update(false);
}

void cbiImportInfoContainer::notifySummaryCount(int count)
{
    summaries = count;
    update(false);
}

// ---- PulseThread ----

void PulseThread::entry()
{
    // The period is split into pieces of 50, so a period of 500 gives 10 of them, and a remainder
    // below 50 is dropped. When sleep returns false the loop ends without a further pulse.
    while (!testDelete())
    {
        if (!sleep(50, m_period / 50))
            break;
        (new PulseExecutor())->ready();
    }
}

// The thread does not emit the signal itself but hands over a new executor for each pulse. The
// false makes it an ordinary update, so the refresh limit still applies.
void PulseExecutor::execute()
{
    s_signal_pulse.emit(false);
}

// ---- cbiImportInfo ----

cbiImportInfo::Clock cbiImportInfo::setClock(Clock clock)
{
    // After the swap the parameter holds the previous clock, so the caller can put it back later.
    // Passing an empty clock returns to wall time.
    std::swap(clock, g_clock);
    return clock;
}

// Fractions of a second are cut off and hours are not wrapped into days: 3723000 gives 1:02:03 and
// 90000000 gives 25:00:00. A negative value is how remainingTime says it has no estimate.
wxString cbiImportInfo::formatTime(int64_t milliseconds)
{
    if (milliseconds < 0)
        return "Calculating";
    const int64_t hours = milliseconds / 3600000;
    const int64_t minutes = milliseconds / 60000 % 60;
    const int64_t seconds = milliseconds / 1000 % 60;
    return wxString::Format("%d:%02d:%02d", static_cast<int>(hours), static_cast<int>(minutes),
                            static_cast<int>(seconds));
}

// Assumes the rest runs at the average pace so far. At 30000 ms and 25 percent the whole takes
// 120000, which leaves 90000, shown as 0:01:30. The first test also keeps a percent of 0 out of
// the division.
int64_t cbiImportInfo::remainingTime(int elapsed, int percent)
{
    if (elapsed < kRemainingAfterMs || percent == 0)
        return -1;
    const double remaining = elapsed / (percent * 0.01) - elapsed;
    // Tiny percentages give huge estimates. 30000000 ms at 1 percent would leave 2970000000, above
    // INT_MAX, so it counts as unknown.
    if (remaining > INT_MAX || remaining < INT_MIN)
        return -1;
    return static_cast<int64_t>(remaining);
}

cbiImportInfo::cbiImportInfo(wxWindow* parent, const SmartPointer<cbiImportInfoContainer>& container)
    : vnControlBarItem(parent, wxID_ANY, "Import Status")
    , m_container(container)
{
    wxFont small = GetFont();
    small.SetPointSize(small.GetPointSize() - 1);

    m_icon = new wxStaticBitmap(this, wxID_ANY, wxNullBitmap);
    m_state = new wxStaticText(this, wxID_ANY, kNotImporting);
    // Never shown: it stores the state text for update and supplies the icon's tooltip.
    m_state->Hide();
    m_hands = valueField(this, small);
    m_errors = valueField(this, small);
    m_duplicates = valueField(this, small);
    m_summaries = valueField(this, small);

    // Four columns in two rows. The spacer fills the cell above the icon so that each label stands
    // over its field, and the icon's column is left out of the growable ones.
    auto* counters = new wxFlexGridSizer(4, 2, 0);
    counters->AddGrowableCol(1);
    counters->AddGrowableCol(2);
    counters->AddGrowableCol(3);
    counters->AddSpacer(0);
    counters->Add(label(this, "Hands", small), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 2);
    counters->Add(label(this, "Errors", small), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 2);
    counters->Add(label(this, "Duplicates", small), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 2);
    counters->Add(m_icon, 0, wxALIGN_CENTER_VERTICAL);
    counters->Add(m_hands, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 2);
    counters->Add(m_errors, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 2);
    counters->Add(m_duplicates, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 2);
    m_counters = counters;

    auto* summaries = new wxBoxSizer(wxHORIZONTAL);
    summaries->Add(new wxStaticText(this, wxID_ANY, "Tournament Summaries:"), 0, wxALIGN_CENTER_VERTICAL);
    summaries->Add(m_summaries, 1, wxEXPAND | wxLEFT, 2);

    m_gauge = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL);
    m_gauge->SetMinSize(wxSize(-1, 15));
    m_speed = valueField(this, small);
    m_elapsed = valueField(this, small);
    m_remaining = valueField(this, small);
    for (wxTextCtrl* field : {m_speed, m_elapsed, m_remaining})
        field->SetMinSize(wxSize(10, field->GetSize().GetHeight() - 2));
    auto* times = new wxFlexGridSizer(3, 0, 0);
    for (int column = 0; column < 3; ++column)
        times->AddGrowableCol(column);
    times->Add(label(this, "Speed", small), 0, wxLEFT | wxRIGHT, 2);
    times->Add(label(this, "Elapsed", small), 0, wxLEFT | wxRIGHT, 2);
    times->Add(label(this, "Remaining", small), 0, wxLEFT | wxRIGHT, 2);
    times->Add(m_speed, 0, wxEXPAND | wxLEFT | wxRIGHT, 2);
    times->Add(m_elapsed, 0, wxEXPAND | wxLEFT | wxRIGHT, 2);
    times->Add(m_remaining, 0, wxEXPAND | wxLEFT | wxRIGHT, 2);
    auto* progress = new wxBoxSizer(wxVERTICAL);
    progress->Add(m_gauge, 0, wxEXPAND | wxALL, 2);
    progress->Add(times, 0, wxEXPAND);
    m_progress = progress;

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(counters, 0, wxEXPAND | wxALL, 2);
    sizer->Add(summaries, 0, wxEXPAND | wxALL, 2);
    sizer->Add(progress, 0, wxEXPAND | wxALL, 2);
    // Starts hidden; update reveals it when a manual import runs.
    sizer->Show(progress, false, true);
    m_sizer = sizer;
    SetSizer(sizer);

    if (m_container)
        m_slots.addSlot(m_container->signal_changed.connect(
            new Slot_1_MemFunc<cbiImportInfo, bool>(&m_container->signal_changed, this, &cbiImportInfo::update)));
    // Forced, so an item made in the middle of an import shows the current state at once.
    update(true);
}

cbiImportInfo::~cbiImportInfo()
{
    // The container can live on after this item and would otherwise keep calling it.
    m_slots.disconnectAll();
}

bool cbiImportInfo::isProgressShown() const
{
    return m_sizer->IsShown(m_progress);
}

void cbiImportInfo::setIcon(const wxString& name)
{
    m_iconName = name;
    m_icon->SetBitmap(BitmapManager::inst().getBitmap(name));
}

// Rewriting equal text would only cause needless redraws. ChangeValue, unlike SetValue, sends no
// text event.
void cbiImportInfo::setText(wxTextCtrl* field, const wxString& text)
{
    if (field->GetValue() != text)
        field->ChangeValue(text);
}

// Draws everything from the container's present fields, so skipped calls need no catching up. If
// the last draw was at 1000, an unforced call at 1100 is skipped and one at 1101 draws. A skipped
// call is not repeated later; its numbers appear with the next call that gets through.
void cbiImportInfo::update(bool force)
{
    if (!m_container)
        return;
    const int64_t now = wallClock();
    // Each item keeps its own time: with one time for all of them, only the first item
    // an emission reaches would refresh and the others would keep stale numbers.
    if (!force && m_refreshed && now - m_lastRefresh <= kRefreshMs)
        return;
    const cbiImportInfoContainer& info = *m_container;
    // Holds back painting until Thaw at the end. A return added between the two would leave the
    // item frozen.
    Freeze();

    // The label test makes the icon and layout change once per switch of state, not on each
    // refresh. An automatic import also hides the progress part.
    if (info.importingAuto && m_state->GetLabel() != kAuto)
    {
        m_state->SetLabel(kAuto);
        setIcon("Icons/import_auto.png");
        m_sizer->Show(m_progress, false, true);
    }
    if (info.importingManual && m_state->GetLabel() != kManual)
    {
        m_state->SetLabel(kManual);
        setIcon("Icons/import_manual.png");
    }
    // Shares the icon of a manual import and leaves the progress part as it was.
    if (info.importingEmail && m_state->GetLabel() != kEmail)
    {
        m_state->SetLabel(kEmail);
        setIcon("Icons/import_manual.png");
    }
    if (!m_sizer->IsShown(m_counters))
        m_sizer->Show(m_counters, true, true);
    if (info.importingManual && !m_sizer->IsShown(m_progress))
        m_sizer->Show(m_progress, true, true);

    if (info.percent == 100)
    {
        // Each call moves the bar one step, so the regular pulses during maintenance keep it in
        // motion.
        m_gauge->Pulse();
        m_gauge->SetToolTip(kMaintenance);
    }
    else if (info.percent != m_gauge->GetValue())
    {
        m_gauge->SetValue(info.percent);
        m_gauge->SetToolTip(wxString::Format("%d%% complete", info.percent));
    }

    setText(m_hands, wxFormatNumber(info.hands, 0, true));
    setText(m_errors, wxFormatNumber(info.errors, 0, true));
    setText(m_duplicates, wxFormatNumber(info.duplicates, 0, true));
    setText(m_summaries, wxFormatNumber(info.summaries, 0, true));

    // Milliseconds, hence the factor 0.001 below. Duplicates count as handled hands: 450 hands and
    // 50 duplicates in 20000 ms give 25 h/s. With no hands or no elapsed time the speed stays 0.
    const int elapsed = info.timeLast - info.timeStart;
    int speed = 0;
    if (info.hands + info.duplicates > 0 && elapsed != 0)
        speed = static_cast<int>((info.hands + info.duplicates) / (elapsed * 0.001));
    wxString remaining = formatTime(remainingTime(elapsed, info.percent));
    // At 100 the speed field is not written and keeps its last text.
    if (info.percent == 100)
        remaining = "...";
    else
        setText(m_speed, wxString::Format("%d h/s", speed));
    setText(m_remaining, remaining);
    setText(m_elapsed, formatTime(elapsed));

    // Has to come after the blocks above, because it replaces the gauge position and remaining
    // time they set. The progress part is not hidden here, so the figures of a finished manual
    // import stay visible.
    if (!info.importingAuto && !info.importingManual && !info.importingEmail)
    {
        if (m_state->GetLabel() != kNotImporting)
            m_state->SetLabel(kNotImporting);
        m_gauge->SetValue(100);
        setText(m_remaining, "Complete");
        setIcon("Icons/import_none.png");
    }
    if (m_icon->GetToolTipText() != m_state->GetLabel())
        m_icon->SetToolTip(m_state->GetLabel());

    // Showing or hiding the progress part changes the room this item needs, so the parent is laid
    // out before the item itself.
    if (wxWindow* parent = GetParent())
    {
        parent->Layout();
        parent->Refresh();
    }
    Layout();
    m_refreshed = true;
    m_lastRefresh = now;
    Thaw();
}

// ---- cbiImportInfoCreator ----

namespace
{
Array<wxString> importWords()
{
    Array<wxString> words;
    words.add("import");
    return words;
}
} // namespace

// The container is made together with the creator, so counting goes on even while no item is
// shown.
cbiImportInfoCreator::cbiImportInfoCreator()
    : vnControlBarItemCreator("Import Status", "Reports information on the current import status", importWords())
    , m_container(new cbiImportInfoContainer())
{
}

cbiImportInfoCreator::~cbiImportInfoCreator() = default;

// Each item gets the same container, so a new one starts with the counts reached so far.
vnControlBarItem* cbiImportInfoCreator::create(wxWindow* parent)
{
    return new cbiImportInfo(parent, m_container);
}
