// What the hand views ask of the main program: its settings store, the site registry,
// the hand notes and the player statistics.

#include <sys/stat.h>

#include <map>
#include <mutex>
#include <string>

#include "Core/FileFunctions.h"
#include "Core/Settings/Options.h"
#include "Database/ConnectionManager.h"
#include "Players/Player.h"
#include "Gui/HandViews/HandViewsEnvironment.h"
#include "HandHistory/Input/SiteInterface.h"
#include "HandHistory/Input/SiteInterfaceManager.h"
#include "Notes/NotesManager.h"

namespace
{
// What a settings file looks like from outside: a change by any program gives it a new
// inode (the store renames a new file over it), time or size.
struct FileStamp
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long modifiedSeconds = 0;
    long modifiedNanoseconds = 0;
    long changedSeconds = 0;
    long changedNanoseconds = 0;

    static FileStamp of(const wxString& path)
    {
        FileStamp stamp;
        struct stat info;
        if (::stat(path.utf8_str(), &info) != 0)
            return stamp;
        stamp.exists = true;
        stamp.device = info.st_dev;
        stamp.inode = info.st_ino;
        stamp.size = info.st_size;
        stamp.modifiedSeconds = info.st_mtim.tv_sec;
        stamp.modifiedNanoseconds = info.st_mtim.tv_nsec;
        stamp.changedSeconds = info.st_ctim.tv_sec;
        stamp.changedNanoseconds = info.st_ctim.tv_nsec;
        return stamp;
    }
    bool operator==(const FileStamp& other) const
    {
        return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
               modifiedSeconds == other.modifiedSeconds && modifiedNanoseconds == other.modifiedNanoseconds &&
               changedSeconds == other.changedSeconds && changedNanoseconds == other.changedNanoseconds;
    }
};

// The "HandFormatting" switches, the web address and the card image paths as last read,
// kept while neither this process changed a setting nor another program the settings
// file or the GUI settings file (which names the card deck theme). Every read outside a
// walk looks at both; a walk looks once (SettingsScope).
class KeptSettings
{
public:
    static KeptSettings& inst()
    {
        static KeptSettings kept;
        return kept;
    }

    bool setting(const char* key, bool defaultValue)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        refresh();
        std::string name(key);
        name += defaultValue ? '1' : '0';
        const auto found = m_switches.find(name);
        if (found != m_switches.end())
            return found->second;
        const bool value = Options::getBoolean("HandFormatting", key, defaultValue);
        m_switches.emplace(name, value);
        return value;
    }

    wxString webSiteUrl()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        refresh();
        if (!m_haveUrl)
        {
            m_url = Options::getString("General", "WebSiteUrl", "https://www.velvane.com");
            m_haveUrl = true;
        }
        return m_url.Clone();
    }

    wxString deckFile(const wxString& name)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        refresh();
        const auto found = m_deckFiles.find(name);
        if (found != m_deckFiles.end())
            return found->second.Clone();
        const wxString path = wxThemeFile(name, 1);
        m_deckFiles.emplace(name.Clone(), path.Clone());
        return path;
    }

private:
    // Drops what was kept when anything it came from changed. Holds the lock.
    void refresh()
    {
        if (HandViewsEnvironment::SettingsScope::checked())
            return;
        const unsigned long count = Options::changeCount();
        if (count != m_count || !m_checkedOnce)
        {
            m_settingsFile = Options::getDefaultConfigFile();
            m_guiSettingsFile = Options::getConfigDirectory() + "/GuiSettings.cfg";
        }
        const FileStamp settings = FileStamp::of(m_settingsFile);
        const FileStamp guiSettings = FileStamp::of(m_guiSettingsFile);
        if (!m_checkedOnce || count != m_count || !(settings == m_settings) || !(guiSettings == m_guiSettings))
        {
            m_switches.clear();
            m_haveUrl = false;
            m_deckFiles.clear();
            m_count = count;
            m_settings = settings;
            m_guiSettings = guiSettings;
            m_checkedOnce = true;
        }
        HandViewsEnvironment::SettingsScope::markChecked();
    }

    std::mutex m_lock;
    bool m_checkedOnce = false;
    unsigned long m_count = 0;
    wxString m_settingsFile;
    wxString m_guiSettingsFile;
    FileStamp m_settings;
    FileStamp m_guiSettings;
    std::map<std::string, bool> m_switches;
    bool m_haveUrl = false;
    wxString m_url;
    std::map<wxString, wxString> m_deckFiles;
};
} // namespace

namespace HandViewsEnvironment
{
bool setting(const char* key, bool defaultValue)
{
    return KeptSettings::inst().setting(key, defaultValue);
}

wxString webSiteUrl()
{
    return KeptSettings::inst().webSiteUrl();
}

wxString deckFile(const wxString& name)
{
    return KeptSettings::inst().deckFile(name);
}

notes_e streetNotes(const wxString& site, const wxString& handNo, bool tournament, Array<wxString>& preflop,
                    Array<wxString>& flop, Array<wxString>& turn, Array<wxString>& river)
{
    SiteInterface* siteInterface = SiteInterfaceManager::sm_inst.getInterface(site, true);
    if (!siteInterface)
        return NOTES_NONE;
    const bool read = NotesManager::m_inst.getHandStreetNote(ConnectionManager::inst()->getActiveDatabase(),
                                                             siteInterface->getSiteID(), handNo, tournament, preflop,
                                                             flop, turn, river);
    return read ? NOTES_READ : NOTES_FAILED;
}

bool playerStats(const wxString& database, const wxString& player, const wxString& site, const wxString& section,
                 int gameKind, const Array<wxString>& statistics, Array<wxString>& values, const wxDateTime& before)
{
    wxString error;
    wxDateTime date = before;
    Array<wxString> names;
    for (int i = 0; i < statistics.getCount(); ++i)
        names.add(statistics[i]);
    return Player::inst()->getStatsFor(database, player, site, section, gameKind, names, &values, error,
                                       date.IsValid() ? &date : nullptr);
}
} // namespace HandViewsEnvironment
