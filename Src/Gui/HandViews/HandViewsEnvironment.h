#pragma once

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"

// What the walk and the formatters ask of the program around them. Each program that
// compiles the hand views supplies these: the main program answers from its settings
// store, its site registry, the notes and the player statistics (HandViewsMain.cpp);
// the HUD program from the main program's settings file, without notes or statistics.
namespace HandViewsEnvironment
{
// A switch of the settings group "HandFormatting".
bool setting(const char* key, bool defaultValue);
// The program's web site, named in the converted hand's heading.
wxString webSiteUrl();
// The path of a file of the chosen card deck theme ("Deck/mini_Ah.png"), or of the
// default theme's when the chosen one lacks it.
wxString deckFile(const wxString& name);

// While one stands on a thread, the settings a program keeps for the hand views are
// checked against the settings files once, at the first read, not at every read: the
// walk over one hand reads them as they stood when it began. Outside one every read
// checks. Scopes nest.
class SettingsScope
{
public:
    SettingsScope();
    ~SettingsScope();
    SettingsScope(const SettingsScope&) = delete;
    SettingsScope& operator=(const SettingsScope&) = delete;

    // Whether the kept settings were checked in this thread's scope already.
    static bool checked();
    // Notes the check (kept only inside a scope).
    static void markChecked();
};

enum notes_e
{
    NOTES_NONE,   // no site interface for the site: nothing read, nothing logged
    NOTES_READ,   // the lists hold the hand's street notes
    NOTES_FAILED, // the notes could not be read
};
// The street notes (preflop, flop, turn, river) of a stored hand.
notes_e streetNotes(const wxString& site, const wxString& handNo, bool tournament, Array<wxString>& preflop,
                    Array<wxString>& flop, Array<wxString>& turn, Array<wxString>& river);

// The values of the statistics of a player over the hands before `before`; false when
// they cannot be had.
bool playerStats(const wxString& database, const wxString& player, const wxString& site,
                 const wxString& section, int gameKind, const Array<wxString>& statistics,
                 Array<wxString>& values, const wxDateTime& before);
}
