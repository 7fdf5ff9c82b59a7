#include "Core/Log.h"
#include "Core/LogLine.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include <wx/datetime.h>
#include <wx/thread.h>

#include "Core/Exception.h"
#include "Core/Locale.h"

// The parts of the log both programs share: the line format, the thread column and the
// pure-virtual trap. Where lines go (logMessage and the thread lines) is each program's
// own: the main program's log lives with its settings store, the HUD program has its own.

std::string logFormatLineUtf8(const wxDateTime& localTime, int elapsedMs, const wxString& thread,
                              const wxString& component, const wxString& text)
{
    if (elapsedMs >= 99999)
        elapsedMs = 99999;
    const wxDateTime::Tm tm = localTime.GetTm();
    // The fields by the C library's formatting into bytes: a busy log writes tens of
    // thousands of lines a second, and the toolkit's wide formatting cost most of each.
    char head[64];
    const int length = std::snprintf(head, sizeof(head), "%04d/%02d/%02d %02d:%02d:%02d.%03d [%05d]: [", tm.year,
                                     static_cast<int>(tm.mon) + 1, static_cast<int>(tm.mday),
                                     static_cast<int>(tm.hour), static_cast<int>(tm.min), static_cast<int>(tm.sec),
                                     static_cast<int>(tm.msec), elapsedMs);
    const wxScopedCharBuffer threadBytes = thread.utf8_str();
    const wxScopedCharBuffer componentBytes = component.utf8_str();
    const wxScopedCharBuffer textBytes = text.utf8_str();
    const wxScopedCharBuffer endBytes = vnxNativeLineEnd.utf8_str();
    std::string line;
    line.reserve(static_cast<size_t>(length > 0 ? length : 0) + threadBytes.length() + componentBytes.length() +
                 textBytes.length() + endBytes.length() + 3);
    line.append(head, static_cast<size_t>(length > 0 ? length : 0));
    line.append(threadBytes.data(), threadBytes.length());
    line += "][";
    line.append(componentBytes.data(), componentBytes.length());
    line += "] ";
    line.append(textBytes.data(), textBytes.length());
    line.append(endBytes.data(), endBytes.length());
    return line;
}

wxString logFormatLine(const wxDateTime& localTime, int elapsedMs, const wxString& thread,
                       const wxString& component, const wxString& text)
{
    return wxString::FromUTF8(logFormatLineUtf8(localTime, elapsedMs, thread, component, text));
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
    char name[16];
    std::snprintf(name, sizeof(name), "%08X", static_cast<unsigned>(id & 0xFFFFFFFFu));
    return wxString::FromAscii(name);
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
