#pragma once

#include <wx/string.h>

// The HUD program's settings: the few values the main program sends as option commands
// (plain process-wide values, set on the channel's reader thread), the user's folders,
// and reading and writing single entries of the main program's settings file by group
// and key. The HUD program has no settings file of its own.
//
// The class bears the main program's name because the shared core parts that both
// programs compile call these operations (the data folder of the bitmap cache, the theme
// lookup); their declarations match the main program's.
//
// Settings file: the one "ConfigFile" names; nothing is read while no path has arrived.
// Every operation opens and parses the whole file, so they are for rare events, never for
// the drawing cycle. A change is written to a temporary file beside the file and renamed
// over it, under an advisory lock on the file that the main program's store takes too
// (vnxFileLock): a crash mid-write keeps the old file, and neither program writes over
// the other's change. Within this program one lock serialises the operations.
//
// Texts are replaced and copied out under a lock of their own; numbers and switches are
// single words. Any thread.
class Options
{
public:
    Options() = delete;

    static wxString getDataDirectory();
    static void setDataDirectory(const wxString& path);
    static wxString getConfigFile();
    static void setConfigFile(const wxString& path);
    // The folder of the settings file: where the main program keeps its Config files.
    static wxString getConfigDirectory();

    static int coverOverlap();
    static void coverOverlap(int value);

    // The main program's user folder, found by the main program's rule ($VN_USER_DIR,
    // else "$XDG_DATA_HOME/Velvane 4", by default under ~/.local/share), ending in a
    // separator; empty while that folder does not exist (asked again next time). Never
    // created here: the main program owns it.
    static wxString getUserDirectory();
    // The user folder + "Data"; "/Data" when the user folder was missing on the first call.
    static wxString getUserDataDirectory();
    // The user folder, cached on its own.
    static wxString getLogDirectory();

    // The entry group/key of the settings file (or of `file` when given). Without the
    // file: the empty text, not the default; a missing entry: the default.
    static wxString getString(const wxString& group, const wxString& key, const wxString& defaultValue,
                              const wxString& file = wxString());
    static void setString(const wxString& group, const wxString& key, const wxString& value);
    // "Y", "T", "1", "Yes", "True" in any case are true, an empty value the default, any
    // other value false.
    static bool getBoolean(const wxString& group, const wxString& key, bool defaultValue);
    static void setBoolean(const wxString& group, const wxString& key, bool value);
    // The value read as a whole decimal number ("1,200" is 1200, "12.9" is 12); an empty
    // or unreadable value, and so a missing file, gives 0.
    static int getInt(const wxString& group, const wxString& key, int defaultValue);
    static void setInt(const wxString& group, const wxString& key, int value);

    // For tests: every value back to its initial state and the folder caches emptied.
    static void resetForTests();
};
