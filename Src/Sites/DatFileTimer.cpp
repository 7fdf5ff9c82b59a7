/*
 * Measures one file at a time: start() notes the path, the file's age and a steady clock reading,
 * and log() writes both times, so start() comes first.
 */
#include "Sites/DatFileTimer.h"

#include <wx/filename.h>
#include <wx/log.h>

#include "Core/Log.h"

DatFileTimer::DatFileTimer(const wxString& category)
    : m_category(category)
    , m_start(std::chrono::steady_clock::now())
{
}

void DatFileTimer::start(const wxString& path)
{
    m_file = path;
    m_start = std::chrono::steady_clock::now();
    // Stays 0 when the modification time cannot be read.
    m_ageMs = 0;
    wxDateTime modified;
    {
        wxLogNull quiet; // a file gone already has no age
        modified = wxFileName(path).GetModificationTime();
    }
    // A modification time ahead of the clock gives a negative age, which formatMs prints as "0ms".
    if (modified.IsValid())
        m_ageMs = (wxDateTime::UNow() - modified).GetMilliseconds().GetValue();
}

wxString DatFileTimer::formatMs(long long milliseconds)
{
    return milliseconds <= 0 ? wxString("0ms") : wxString::Format("%lldms", milliseconds);
}

void DatFileTimer::log()
{
    const long long processing =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start).count();
    logMessage(m_category, wxString::Format("Debug: file: %s, delay: %s, processing: %s",
                                            wxFileName(m_file).GetFullName(), formatMs(m_ageMs), formatMs(processing)));
}
