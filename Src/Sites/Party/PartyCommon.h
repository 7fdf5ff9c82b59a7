#pragma once

#include <atomic>
#include <mutex>

#include <wx/string.h>

#include "Core/Array.h"

// What the Party module takes from its content file "Party.cfg": the partypoker client
// skins that may be installed (group "InstallMac": name|folder|application) and the
// fast-fold tables with their seat counts (group "FastForward": name;seats). The file is
// read once per run, on first use; afterwards the lists are only read.
//
// Every member is static. The first load is guarded: a second caller waits for it
// instead of seeing half-filled lists.
class PartyCommon
{
public:
    // One client skin.
    struct party_skin_info
    {
        // Display name of the skin.
        wxString name;
        // The client's data folder below the user's home folder; hand histories are in
        // its sub-folder "HandHistory".
        wxString folder;
        // File name of the client's application bundle in the applications folder.
        wxString application;
    };

    // One fast-fold table.
    struct party_fast_table
    {
        wxString name;
        int seats = 0;
    };

    // The lobby window of the client: the site knows none, so the record stays empty.
    struct lobby_window
    {
        int kind = 0;
        int windowId = 0;
        wxString title;
        wxString className;
    };

    // Reads the file unless it has been read in this run.
    static void loadConfig();
    // The seat count of a fast-fold table by its exact name; 6 for other names beginning
    // with "fastforward"; 0 for every other table.
    static int fastTableSize(const wxString& tableName);
    // Always the empty record (window id 0), after making sure the file was read.
    static lobby_window getLobbyWindow();
    // The hero name of the Party options; empty when none is set. Defined beside the
    // options, which own the setting.
    static wxString getActiveHero();

    // The lists, read after loadConfig.
    static Array<party_skin_info> skins();
    static Array<party_fast_table> tables();
    static bool isLoaded() { return sm_configLoaded.load() != 0; }

    // The file read: the user's configuration folder's "Party.cfg".
    static wxString configFile();

    // Forgets what was read so that the next use reads the file again (tests point the
    // configuration folder elsewhere between cases).
    static void unloadForTests();

    static std::atomic<int> sm_configLoaded;
    static Array<party_skin_info> sm_skins;
    static Array<party_fast_table> sm_tables;

private:
    static void loadSkins(const wxString& file);
    static void loadTables(const wxString& file);
    static std::mutex sm_loadLock;
};
