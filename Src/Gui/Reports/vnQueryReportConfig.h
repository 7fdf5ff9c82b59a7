#pragma once

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Gui/WindowDialog.h"

class vnStatConfig;

// "Configure Report": the dialog in which the user chooses and orders the statistics of
// one report definition, opened from a grid report's "Configure Report". OK stores the
// choice as the user's own list of the report (saved with the definitions) and drops
// the cached query; any other end puts back the list in force at the opening. GUI
// thread only.
class vnQueryReportConfig : public WindowDialog
{
public:
    // Builds, shows and destroys the dialog; true after OK.
    static bool open(wxWindow* report, const wxString& caption, const wxString& section, const wxString& reportName);

    vnQueryReportConfig(wxWindow* report, const wxString& caption, const wxString& section,
                        const wxString& reportName);
    ~vnQueryReportConfig() override;

    void allowStatRemoval(const wxString& name, bool& allow);
    void defaultsRestored();
    void postProcess() override;

    vnStatConfig* getConfigPanel() const { return m_config; }
    const Array<wxString>& getStatsAtOpening() const { return m_opening; }

private:
    wxString m_section;
    wxString m_report;
    vnStatConfig* m_config = nullptr;
    SlotContainer m_slots;
    Array<wxString> m_opening;
};
