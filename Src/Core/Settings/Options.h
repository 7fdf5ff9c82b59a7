#pragma once

#include <wx/string.h>

#include "Core/Array.h"

// The settings store and the keeper of the user's folders.
//
// Settings live in INI files; by default the main settings file "Velvane.cfg" in the
// user's Config folder (an empty file argument means that file). Nothing is kept in
// memory: every read parses the file and every change rewrites it, each under one
// process-wide recursive lock. A changed file is written to a temporary file beside it
// and renamed over the old one, so a crash never leaves half a settings file; the rewrite
// holds an advisory lock on the file (vnxFileLock) that the HUD program's store takes too.
//
// Value conventions: an absent setting reads as the caller's default; writing an empty
// text deletes the key (and its group once empty); booleans are stored "Y" / "N";
// integers with "%d"; a text with white space at either end is stored in double quotes;
// texts are cut to 4095 characters. Values are read literally: "$HOME" stays "$HOME".
class Options
{
public:
    Options() = delete;

    // The application folder (set once by the system layer at start).
    static void setAppDirectory(const wxString& path);
    static wxString getAppDirectory();
    // The program's shipped data: application folder + "/Data".
    static wxString getDataDirectory();

    // The user folder: $VN_USER_DIR when set, else "$XDG_DATA_HOME/Velvane 4" (by
    // default "~/.local/share/Velvane 4"). It and the four folders below are computed
    // once, cached, and created when missing; a folder that cannot be created shows the
    // "Unable to Create User Directory" box and ends the program.
    static wxString getUserDirectory();
    static wxString getUserDataDirectory();
    static wxString getUserTempDirectory();
    static wxString getConfigDirectory();
    static wxString getLogDirectory();
    // The user's documents folder as the toolkit's standard paths give it (cached, not
    // created).
    static wxString getUserDocumentsDirectory();
    // Config folder + "/Velvane.cfg".
    static wxString getDefaultConfigFile();

    // Points the user folder at `path` (empty: back to the environment's choice) and
    // forgets every cached folder. Tests use it to work in temporary folders.
    static void setUserDirectory(const wxString& path);

    static wxString getString(const wxString& group, const wxString& key, const wxString& defaultValue,
                              const wxString& file = wxString());
    static bool getBoolean(const wxString& group, const wxString& key, bool defaultValue,
                           const wxString& file = wxString());
    static int getInteger(const wxString& group, const wxString& key, int defaultValue,
                          const wxString& file = wxString());

    // A count that grows after every change this process makes to a settings file, and
    // when the user folder is pointed elsewhere. A reader that keeps values it read may
    // keep them while the count and the file's own stamp (for other programs' changes)
    // stand still.
    static unsigned long changeCount();

    // The raw "key=value" lines of one section of the file, in file order.
    static Array<wxString> getKeys(const wxString& group, const wxString& file);

    static void setString(const wxString& group, const wxString& key, const wxString& value,
                          const wxString& file = wxString());
    static void setBoolean(const wxString& group, const wxString& key, bool value,
                           const wxString& file = wxString());
    static void setInteger(const wxString& group, const wxString& key, int value,
                           const wxString& file = wxString());

    // The scrambled form of a secret: "^E:" + Base64 of its UTF-8 bytes XORed with the
    // key (setting Security/SettingsKey of the main settings file).
    static wxString encryptSetting(const wxString& text);
    // The plain value of a scrambled text; a text without the "^E:" prefix is returned
    // unchanged.
    static wxString decryptSetting(const wxString& text);

    // Holds the process-wide settings lock for its lifetime. Option classes that cache
    // values guard them with it. Lock order: the settings lock before the log lock; no
    // message box is shown while it is held.
    class SettingsLock
    {
    public:
        SettingsLock();
        ~SettingsLock();
        SettingsLock(const SettingsLock&) = delete;
        SettingsLock& operator=(const SettingsLock&) = delete;
    };

    // The longest value the store keeps.
    static constexpr int maxValueLength = 4095;
    // The scrambling key used while Security/SettingsKey is not set. Every version that
    // shares the settings files must keep it.
    static const char* const defaultSettingsKey;
    // The support page linked from the folder-creation message while General/SupportUrl
    // is not set.
    static const char* const defaultSupportUrl;

private:
    static wxString m_appDirectory;
};
