#pragma once

#include <wx/app.h>
#include <wx/thread.h>
#include <wx/utils.h>

// The toolkit's busy cursor for the life of the object, only where the toolkit runs and
// only on its thread: long work that may also run on a worker shows it where it can.
class BusyCursor
{
public:
    BusyCursor()
        : m_shown(wxTheApp != nullptr && wxThread::IsMain())
    {
        if (m_shown)
            wxBeginBusyCursor();
    }
    ~BusyCursor()
    {
        if (m_shown)
            wxEndBusyCursor();
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool m_shown;
};
