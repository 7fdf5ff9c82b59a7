#include "Core/Log.h"

#include <cstdint>

#include <wx/datetime.h>
#include <wx/thread.h>

#include "Core/Exception.h"
#include "Core/Locale.h"

// The parts of the log both programs share: the line format, the thread column and the
// pure-virtual trap. Where lines go (logMessage and the thread lines) is each program's
// own: the main program's log lives with its settings store, the HUD program has its own.

wxString logFormatLine(const wxDateTime& localTime, int elapsedMs, const wxString& thread,
                       const wxString& component, const wxString& text)
{
    if (elapsedMs >= 99999)
        elapsedMs = 99999;
    const wxDateTime::Tm tm = localTime.GetTm();
    return wxString::Format("%04d/%02d/%02d %02d:%02d:%02d.%03d [%05d]: [%s][%s] %s%s", tm.year,
                            static_cast<int>(tm.mon) + 1, static_cast<int>(tm.mday), static_cast<int>(tm.hour),
                            static_cast<int>(tm.min), static_cast<int>(tm.sec), static_cast<int>(tm.msec),
                            elapsedMs, thread, component, text, vnxNativeLineEnd);
}

wxString logThreadName()
{
    if (wxThread::IsMain())
        return "- Main -";
    // The main thread is known, so the toolkit's thread registry is set up and This() is
    // safe to ask; a thread not started through the toolkit has no object and shows the
    // system's id of the thread instead.
    const wxThread* self = wxThread::This();
    const uint64_t id = self ? static_cast<uint64_t>(self->GetId()) : static_cast<uint64_t>(wxThread::GetCurrentId());
    return wxString::Format("%08X", static_cast<unsigned>(id & 0xFFFFFFFFu));
}

void wxPureVirtualCall(const char* file, int line)
{
    wxString name = wxString::FromUTF8(file ? file : "");
    name.Replace("\\", "/");
    name = name.AfterLast('/');
    const wxString message = "Pure Virtual Call in file " + name + " (" + wxString::Format("%d", line) + ")";
    logMessage("System", message);
    throw Exception(message);
}
