/*
 * Reads and writes a window's settings as text through GuiOptions, in the section named at
 * construction. The typed accessors all end in setStringSetting or getStringSetting, so those two
 * alone check for an empty name and the process-wide HUD flag.
 */
#include "Gui/Controls/vnSaveControl.h"

#include <atomic>

#include "Core/Settings/GuiOptions.h"
#include "Core/Log.h"
#include "Core/StringFunctions.h"

namespace
{
std::atomic<bool> g_hudControls{false};
}

void vnSetHudControls(bool hud)
{
    g_hudControls.store(hud);
}

bool vnIsHudControls()
{
    return g_hudControls.load();
}

vnSaveControl::vnSaveControl(const wxString& name)
    : m_settingsName(name)
{
}

vnSaveControl::~vnSaveControl() = default;

void vnSaveControl::saveSettings()
{
    VN_PURE_VIRTUAL();
}

void vnSaveControl::loadSettings()
{
    VN_PURE_VIRTUAL();
}

void vnSaveControl::setStringSetting(const wxString& key, const wxString& value)
{
    if (m_settingsName.empty() || vnIsHudControls())
        return;
    GuiOptions::setString(m_settingsName, key, value);
}

wxString vnSaveControl::getStringSetting(const wxString& key, const wxString& defaultValue)
{
    if (m_settingsName.empty() || vnIsHudControls())
        return defaultValue;
    return GuiOptions::getString(m_settingsName, key, defaultValue);
}

void vnSaveControl::setIntSetting(const wxString& key, int value)
{
    setStringSetting(key, wxString::Format("%d", value));
}

int vnSaveControl::getIntSetting(const wxString& key, int defaultValue)
{
    // A value that was never stored comes back as empty text, which is no number, so the default
    // results.
    return wxGetAsInt(getStringSetting(key, wxString()), 10, defaultValue);
}

void vnSaveControl::setBoolSetting(const wxString& key, bool value)
{
    setStringSetting(key, value ? "Y" : "N");
}

bool vnSaveControl::getBoolSetting(const wxString& key, bool defaultValue)
{
    // The default takes the same text form, so it survives when nothing is stored; a stored "y"
    // reads as false even if the default is true.
    return getStringSetting(key, defaultValue ? "Y" : "N") == "Y";
}

void vnSaveControl::setSizeSetting(const wxString& key, const wxSize& size)
{
    setIntSetting(key + "X", size.GetWidth());
    setIntSetting(key + "Y", size.GetHeight());
}

wxSize vnSaveControl::getSizeSetting(const wxString& key, const wxSize& defaultValue)
{
    // Each half falls back alone: a stored X of 300 without a Y, and a default of 200 x 100, gives
    // 300 x 100.
    return wxSize(getIntSetting(key + "X", defaultValue.GetWidth()), getIntSetting(key + "Y", defaultValue.GetHeight()));
}
