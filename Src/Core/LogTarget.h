#pragma once

#include <wx/log.h>

// The toolkit's log target for the whole program: every toolkit message that is not a
// debug or trace message goes into the program log under the component "wxWidgets".
// A message that reports a full disk shows the "Out of Disk Space" box and ends the
// program. The application shell makes one at start and keeps it for the life of the
// application object.
class vnLogger : public wxLog
{
public:
    // Becomes the active target; the toolkit no longer makes a target of its own.
    vnLogger();
    // Turns the toolkit's logging off (for all threads on the main thread, for the
    // calling thread otherwise) and stops being the active target.
    ~vnLogger() override;

protected:
    void DoLogText(const wxString& msg) override;
};
