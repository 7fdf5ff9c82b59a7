#pragma once

#include <wx/app.h>
#include <wx/string.h>

class vnLogger;

// The HUD program's application object: a toolkit application without a visible window.
// Its start sequence switches logging on (to the start-up cache), sets up the item table
// and creates the hidden main frame, which attaches to the channel; the program then
// lives until the main program sends the shutdown command, or ends at once when the
// channel cannot be opened. The only command-line argument is the "-t" / "--test"
// switch, which changes nothing; any other argument ends the program with the usage.
class HudApp : public wxApp
{
public:
    bool OnInit() override;
    int OnExit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;
    void OnUnhandledException() override;
    void OnAssertFailure(const wxChar* file, int line, const wxChar* func, const wxChar* cond,
                         const wxChar* msg) override;

    const wxString& getVersion() const { return m_version; }

private:
    wxString m_version;
    vnLogger* m_logger = nullptr;
};

wxDECLARE_APP(HudApp);
