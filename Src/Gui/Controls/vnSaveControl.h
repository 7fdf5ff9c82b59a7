#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

// The base of windows that keep settings of their own between runs. A deriving control
// or dialog gives it a name, and its values are stored under that name as a section of
// the GUI settings file (GuiOptions). Every value is kept as text; the typed accessors
// convert. With an empty name nothing is read or written: getters give their defaults.
//
// Deriving classes call loadSettings when their window is set up and saveSettings when
// it closes; the base calls neither. GUI thread only.
class vnSaveControl
{
public:
    explicit vnSaveControl(const wxString& name);
    virtual ~vnSaveControl();

    // Each deriving class writes and reads its own values. The base bodies are only
    // reached by a class that forgot to provide them: they log a pure virtual call and
    // throw.
    virtual void saveSettings();
    virtual void loadSettings();

    const wxString& getSettingsName() const { return m_settingsName; }

    void setStringSetting(const wxString& key, const wxString& value);
    wxString getStringSetting(const wxString& key, const wxString& defaultValue);
    // Stored with "%d"; text that is no number reads as the default.
    void setIntSetting(const wxString& key, int value);
    int getIntSetting(const wxString& key, int defaultValue);
    // Stored "Y" / "N"; only the exact text "Y" reads as true.
    void setBoolSetting(const wxString& key, bool value);
    bool getBoolSetting(const wxString& key, bool defaultValue);
    // Two integer settings, key + "X" (width) and key + "Y" (height).
    void setSizeSetting(const wxString& key, const wxSize& size);
    wxSize getSizeSetting(const wxString& key, const wxSize& defaultValue);

private:
    wxString m_settingsName;
};

// The HUD program carries the same controls but keeps no settings of its own: it calls
// this once at start-up with true. From then on vnSaveControl stores nothing and reads
// its defaults, and the page button bar skips its repaint pass after a page switch. Off
// by default (the main program).
void vnSetHudControls(bool hud);
bool vnIsHudControls();
