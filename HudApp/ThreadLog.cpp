/*
 * Records short trace steps into a ring that belongs to the calling thread, and turns them into
 * strings only in snapshot. Each logging call takes a slot from append, which stamps the time, and
 * then fills it either with copied text or with pointers to be formatted later. The shared map is
 * locked when a thread first asks for its ring; after that the thread works on its own ring
 * without a lock.
 */
#include "HudApp/ThreadLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>

#include <wx/thread.h>

#include "Core/Profiler.h"

namespace
{
constexpr size_t componentBytes = 32;
constexpr size_t textBytes = 96;

// The format pointer tells the two forms apart: null means the character arrays are valid,
// otherwise the pointers and the value are.
struct RawEntry
{
    double time;
    // Either the texts themselves, or (deferred) a literal component and format with its
    // one integer.
    const char* literalComponent;
    const char* format;
    int value;
    char component[componentBytes];
    char text[textBytes];
};

struct Ring
{
    double offset = 0; // profiler time minus coarse clock time
    RawEntry entries[ThreadLog::maxEntries];
    size_t next = 0;  // where the next entry goes
    size_t count = 0; // entries held, at most maxEntries
};

std::mutex g_lock;
// By the toolkit's id of the thread. Rings live until the program ends: a thread's trace
// outlives the thread, for the post-mortem look.
std::map<wxThreadIdType, std::unique_ptr<Ring>>& rings()
{
    // Allocated and never deleted, so the map is still there for threads that trace while static
    // objects are being destroyed.
    static auto* map = new std::map<wxThreadIdType, std::unique_ptr<Ring>>;
    return *map;
}

double coarseSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The thread_local pointer spares later calls the lock and the map search. If the toolkit reuses
// the id of an ended thread, the new thread carries on in the old ring.
Ring& ownRing()
{
    thread_local Ring* ring = nullptr;
    if (!ring)
    {
        std::lock_guard<std::mutex> guard(g_lock);
        std::unique_ptr<Ring>& slot = rings()[wxThread::GetCurrentId()];
        if (!slot)
            slot = std::make_unique<Ring>();
        ring = slot.get();
        // Moves coarse clock readings onto the profiler's time line: profiler 5 at clock 1000
        // gives -995, so clock 1002 becomes 7.
        ring->offset = Profiler::time() - coarseSeconds();
    }
    return *ring;
}

RawEntry& append()
{
    Ring& ring = ownRing();
    RawEntry& entry = ring.entries[ring.next];
    // After slot 63 the index returns to 0, and the oldest entry is overwritten.
    ring.next = (ring.next + 1) % ThreadLog::maxEntries;
    if (ring.count < ThreadLog::maxEntries)
        ++ring.count;
    entry.time = coarseSeconds() + ring.offset;
    // A reused slot may still hold a deferred entry's pointers; left set, they would make snapshot
    // ignore the newly copied text.
    entry.literalComponent = nullptr;
    entry.format = nullptr;
    return entry;
}

// Cuts the text to size - 1 bytes, because strncpy adds no terminator when the source fills the
// space: 31 bytes for a component, 95 for a text.
void copyText(char* to, size_t size, const char* from)
{
    std::strncpy(to, from, size - 1);
    to[size - 1] = '\0';
}
}

void ThreadLog::log(const wxString& component, const wxString& text)
{
    RawEntry& entry = append();
    copyText(entry.component, componentBytes, component.utf8_str());
    copyText(entry.text, textBytes, text.utf8_str());
}

void ThreadLog::logf(const char* component, const char* format, ...)
{
    RawEntry& entry = append();
    copyText(entry.component, componentBytes, component);
    if (!std::strchr(format, '%'))
    {
        copyText(entry.text, textBytes, format); // nothing to fill in
        return;
    }
    va_list args;
    va_start(args, format);
    std::vsnprintf(entry.text, textBytes, format, args);
    va_end(args);
}

// A call with exactly one int selects this overload over the variadic one; other argument lists
// are formatted at once.
void ThreadLog::logf(const char* component, const char* format, int value)
{
    RawEntry& entry = append();
    entry.literalComponent = component;
    entry.format = format;
    entry.value = value;
}

void ThreadLog::logLiteral(const char* component, const char* text)
{
    RawEntry& entry = append();
    entry.literalComponent = component;
    entry.format = text;
    entry.value = 0;
}

std::vector<ThreadLog::Entry> ThreadLog::snapshot()
{
    const Ring& ring = ownRing();
    std::vector<Entry> out;
    out.reserve(ring.count);
    // Index of the oldest entry. With 3 entries and next at 3 it is 0; in a full ring with next at
    // 10 it is 10. Adding maxEntries first keeps the unsigned subtraction from wrapping.
    const size_t first = (ring.next + maxEntries - ring.count) % maxEntries;
    for (size_t i = 0; i < ring.count; ++i)
    {
        const RawEntry& raw = ring.entries[(first + i) % maxEntries];
        if (!raw.format)
        {
            out.push_back({raw.time, wxString::FromUTF8(raw.component), wxString::FromUTF8(raw.text)});
            continue;
        }
        char text[textBytes];
        if (std::strchr(raw.format, '%'))
            std::snprintf(text, sizeof text, raw.format, raw.value);
        else
            copyText(text, sizeof text, raw.format);
        out.push_back({raw.time, wxString::FromUTF8(raw.literalComponent), wxString::FromUTF8(text)});
    }
    return out;
}
