/*
 * Maps typed import preferences onto string keys of one settings group, so a call normally reads
 * or writes a single entry of the settings store. The helpers in the unnamed namespace fix the
 * group name, and each getter supplies the value used when its key is missing. The only state held
 * here is the pair of hooks installed by higher layers and the signal for hidden sites. A few
 * calls do more than access a key: they consult or run a hook, emit the signal, create the
 * processed-files folder, or edit a folder list in a site's own group.
 */
#include "Core/Settings/ImportOptions.h"

#include <mutex>
#include <utility>

#include <wx/filefn.h>

#include "Core/FileFunctions.h"
#include "Core/Locale.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"

Signal_2<int, bool> ImportOptions::m_sigHiddenChanged;

const char* const ImportOptions::defaultCloudUploadOrigin = "https://upload.velvane.com";
const char* const ImportOptions::defaultCloudPublicOrigin = "https://www.velvane.com";

namespace
{
const char* const group = "Import";

// Held only while a hook slot is swapped or copied. The mutex is not recursive, so a hook called
// under it would deadlock as soon as it installed another hook.
std::mutex g_hookLock;
ImportOptions::SiteLookupFn g_siteLookup;
ImportOptions::CloudResetFn g_cloudReset;

// The swap leaves the previous hook in the by-value parameter, which is then handed back to the
// caller. Passing an empty function uninstalls the hook.
template <typename Fn>
Fn swapHook(Fn& slot, Fn fn)
{
    std::lock_guard<std::mutex> lock(g_hookLock);
    std::swap(slot, fn);
    return fn;
}

// Returns a copy, so replacing the hook on another thread cannot destroy the function while it
// runs. The price is that an old hook may still be running after its replacement is installed, so
// whatever it captured must outlive such calls.
template <typename Fn>
Fn currentHook(const Fn& slot)
{
    std::lock_guard<std::mutex> lock(g_hookLock);
    return slot;
}

// The hook runs outside the hook lock: it reads the registry of its own layer.
bool lookupSite(int siteId, bool& suggestion, bool& supportsAutoImport)
{
    const ImportOptions::SiteLookupFn fn = currentHook(g_siteLookup);
    // Calling an empty std::function throws, hence the test first. Without a hook the site counts
    // as unregistered and both output arguments keep the caller's values.
    return fn && fn(siteId, suggestion, supportsAutoImport);
}

// The pattern must hold exactly one %d: "Hidden.%d" with site 7 gives "Hidden.7".
wxString siteKey(const char* pattern, int siteId)
{
    return wxString::Format(pattern, siteId);
}

// The default applies only to missing or empty text. Anything else that is not Y, T, 1, Yes or
// True (in any case) reads as false, so a hand-written "on" turns off a flag whose default is
// true.
bool getFlag(const wxString& key, bool defaultValue)
{
    return Options::getBoolean(group, key, defaultValue);
}

void setFlag(const wxString& key, bool value)
{
    Options::setBoolean(group, key, value);
}

wxString getText(const wxString& key)
{
    return Options::getString(group, key, wxString());
}

// An empty value deletes the entry, so the next read falls back to the getter's default.
void setText(const wxString& key, const wxString& value)
{
    Options::setString(group, key, value);
}
}

bool ImportOptions::promptOnCloseDuringAutoImport()
{
    return getFlag("PromptOnCloseDuringAutoImport", true);
}

void ImportOptions::promptOnCloseDuringAutoImport(bool value)
{
    setFlag("PromptOnCloseDuringAutoImport", value);
}

bool ImportOptions::autoStart(int siteId)
{
    const wxString key = siteKey("AutoStart.%d", siteId);
    // The raw text is needed because a flag alone cannot tell a missing entry from a stored "N".
    // For a registered site that suggests true, nothing stored gives true and "N" gives false.
    const wxString stored = getText(key);
    bool suggestion = false;
    bool supportsAutoImport = true;
    const bool registered = lookupSite(siteId, suggestion, supportsAutoImport);
    if (stored.empty())
    {
        if (registered)
            return suggestion;
    }
    else if (registered && !supportsAutoImport)
        return false;
    // Reached for an unregistered site, where a missing entry means false, or for a stored choice
    // on a site that supports automatic import.
    return getFlag(key, false);
}

void ImportOptions::autoStart(int siteId, bool value)
{
    setFlag(siteKey("AutoStart.%d", siteId), value);
}

bool ImportOptions::hidden(int siteId)
{
    return getFlag(siteKey("Hidden.%d", siteId), false);
}

void ImportOptions::hidden(int siteId, bool value)
{
    setFlag(siteKey("Hidden.%d", siteId), value);
    // Emitted after the write, so a listener that calls hidden(siteId) reads the file as already
    // updated.
    m_sigHiddenChanged.emit(siteId, value);
}

wxString ImportOptions::playedHandsDatabase()
{
    return getText("PlayedHandsDatabase");
}

void ImportOptions::playedHandsDatabase(wxString name)
{
    setText("PlayedHandsDatabase", name);
}

wxString ImportOptions::observedHandsDatabase()
{
    return getText("ObservedHandsDatabase");
}

void ImportOptions::observedHandsDatabase(wxString name)
{
    setText("ObservedHandsDatabase", name);
}

bool ImportOptions::playedHandsSite(int siteId)
{
    return getFlag(siteKey("PlayedHands.%d", siteId), false);
}

wxString ImportOptions::playedHandsSiteDatabase(int siteId)
{
    return getText(siteKey("PlayedHandsDatabase.%d", siteId));
}

bool ImportOptions::observedHandsSite(int siteId)
{
    return getFlag(siteKey("ObservedHands.%d", siteId), false);
}

wxString ImportOptions::observedHandsSiteDatabase(int siteId)
{
    return getText(siteKey("ObservedHandsDatabase.%d", siteId));
}

bool ImportOptions::importObservedHands()
{
    return getFlag("ImportObservedHands", true);
}

void ImportOptions::importObservedHands(bool value)
{
    setFlag("ImportObservedHands", value);
}

bool ImportOptions::importObservedHandsText()
{
    return getFlag("ImportObservedHandsText", true);
}

bool ImportOptions::moveProcessedFiles()
{
    // Runs before the flag is read, so asking for the flag can create the folder even when a
    // stored value decides the answer.
    const bool exists = wxDirExists(moveProcessedFilesDirectory());
    return getFlag("MoveProcessedFiles", exists);
}

void ImportOptions::moveProcessedFiles(bool value)
{
    setFlag("MoveProcessedFiles", value);
}

wxString ImportOptions::moveProcessedFilesDirectory()
{
    const wxString defaultFolder = Options::getUserDocumentsDirectory() + vnxPathSeparator + "Velvane 4" +
                                   vnxPathSeparator + "Processed";
    const wxString folder = Options::getString(group, "MoveProcessedFilesDirectory", defaultFolder);
    // An entry that is present but blank reads as empty instead of as the default, and then there
    // is no path to create.
    if (!folder.empty() && !wxDirExists(folder))
        vnMkPath(folder);
    return folder;
}

// Does not create the folder; the next call of the getter does.
void ImportOptions::moveProcessedFilesDirectory(wxString folder)
{
    setText("MoveProcessedFilesDirectory", folder);
}

bool ImportOptions::moveProcessedFilesBySite()
{
    return getFlag("MoveProcessedFilesBySite", true);
}

void ImportOptions::moveProcessedFilesBySite(bool value)
{
    setFlag("MoveProcessedFilesBySite", value);
}

bool ImportOptions::moveProcessedFilesByDate()
{
    return getFlag("MoveProcessedFilesByDate", true);
}

void ImportOptions::moveProcessedFilesByDate(bool value)
{
    setFlag("MoveProcessedFilesByDate", value);
}

bool ImportOptions::autoTreatAs()
{
    return getFlag("AutoTreatAs", true);
}

void ImportOptions::autoTreatAs(bool value)
{
    setFlag("AutoTreatAs", value);
}

bool ImportOptions::overwriteTournamentSummary()
{
    return getFlag("OverwriteTournamentSummary", false);
}

void ImportOptions::overwriteTournamentSummary(bool value)
{
    setFlag("OverwriteTournamentSummary", value);
}

bool ImportOptions::tournamentDetectPostSummary()
{
    return getFlag("TournamentDetectPostSummary", false);
}

void ImportOptions::tournamentDetectPostSummary(bool value)
{
    setFlag("TournamentDetectPostSummary", value);
}

bool ImportOptions::autoTourneyDetect()
{
    return getFlag("AutoTourneyDetect", true);
}

void ImportOptions::autoTourneyDetect(bool value)
{
    setFlag("AutoTourneyDetect", value);
}

wxString ImportOptions::emailPopServer()
{
    return getText("Email:Pop:Server");
}

void ImportOptions::emailPopServer(wxString server)
{
    setText("Email:Pop:Server", server);
}

int ImportOptions::emailPopPort()
{
    return Options::getInteger(group, "Email:Pop:Port", 110);
}

void ImportOptions::emailPopPort(int port)
{
    Options::setInteger(group, "Email:Pop:Port", port);
}

wxString ImportOptions::emailPopUser()
{
    return getText("Email:Pop:User");
}

void ImportOptions::emailPopUser(wxString user)
{
    setText("Email:Pop:User", user);
}

// Scrambling and unscrambling both take their key from the "Security" group, so a password stored
// under one key does not read back correctly once that setting changes.
wxString ImportOptions::emailPopPassword()
{
    return Options::decryptSetting(getText("Email:Pop:Password"));
}

void ImportOptions::emailPopPassword(wxString password)
{
    // The scrambled form starts with "^E:" even for an empty password, so the entry is kept, not
    // deleted as other empty texts are.
    setText("Email:Pop:Password", Options::encryptSetting(password));
}

bool ImportOptions::emailPopUseSSL()
{
    return getFlag("Email:Pop:UseSSL", true);
}

void ImportOptions::emailPopUseSSL(bool value)
{
    setFlag("Email:Pop:UseSSL", value);
}

bool ImportOptions::equityHeroDeadCards()
{
    return getFlag("Equity:HeroDeadCards", true);
}

void ImportOptions::equityHeroDeadCards(bool value)
{
    setFlag("Equity:HeroDeadCards", value);
}

E_ENUM_MODE ImportOptions::equityPreflopEnumeration()
{
    // A missing key gives "Hero", but an entry left blank in the file, or written "hero", falls
    // through to eEnumAlways.
    const wxString word = Options::getString(group, "Equity:PreflopEnumeration", "Hero");
    if (word == "Never")
        return eEnumNever;
    if (word == "Hero")
        return eEnumHero;
    return eEnumAlways;
}

void ImportOptions::equityPreflopEnumeration(E_ENUM_MODE mode)
{
    // Stays empty for a value without a case below, which deletes the key and makes the next read
    // return eEnumHero. A new mode needs its word both here and in the getter.
    wxString word;
    switch (mode)
    {
    case eEnumNever:
        word = "Never";
        break;
    case eEnumHero:
        word = "Hero";
        break;
    case eEnumAlways:
        word = "Always";
        break;
    }
    setText("Equity:PreflopEnumeration", word);
}

bool ImportOptions::cloudSyncHands()
{
    return getFlag("Cloud:SyncHands", false);
}

void ImportOptions::cloudSyncHands(bool value)
{
    // Spares the importer a needless reset. A missing key reads as false, so setting false on a
    // fresh file also ends here.
    if (cloudSyncHands() == value)
        return;
    // Must come before the reset, because the hook reads this key again.
    setFlag("Cloud:SyncHands", value);
    const CloudResetFn reset = currentHook(g_cloudReset);
    if (reset)
        reset();
    else
        logMessage("ImportOptions", "Cloud syncing changed; no cloud importer to reset");
}

wxString ImportOptions::cloudUserName()
{
    return getText("Cloud:UserName");
}

void ImportOptions::cloudUserName(wxString const& name)
{
    setText("Cloud:UserName", name);
}

wxString ImportOptions::cloudPassword()
{
    return Options::decryptSetting(getText("Cloud:Password"));
}

void ImportOptions::cloudPassword(wxString const& password)
{
    setText("Cloud:Password", Options::encryptSetting(password));
}

// Shares its origin key with the hand history upload, so credentials are tested against the same
// server that receives the hands. The HUD profile upload has a separate origin.
void ImportOptions::cloudUrlTestCredentials(wxString& origin, wxString& path)
{
    origin = Options::getString(group, "Cloud:UploadOrigin", defaultCloudUploadOrigin);
    path = "/api/private/testCredentials";
}

void ImportOptions::cloudUrlHandHistoryUpload(wxString& origin, wxString& path)
{
    origin = Options::getString(group, "Cloud:UploadOrigin", defaultCloudUploadOrigin);
    path = "/api/private/handHistoryUpload";
}

void ImportOptions::cloudUrlHudProfileUpload(wxString& origin, wxString& path)
{
    origin = Options::getString(group, "Cloud:PublicOrigin", defaultCloudPublicOrigin);
    path = "/api/public/vnhudimport";
}

bool ImportOptions::removeHandHistoryDirectory(const wxString& siteName, const wxString& folder)
{
    static const char* const component = "ImportOptions::removeHandHistoryDirectory";
    const wxString siteGroup = "Site." + siteName;
    // Remembers which of the two keys supplied the list, so that the shortened list goes back
    // under the same one.
    wxString key = "HandHistoryDirectories";
    wxString list = Options::getString(siteGroup, key, wxString());
    if (list.empty())
    {
        logMessage(component, siteGroup + " HandHistoryDirectories not found - might be incorrectly defined as Directory");
        key = "HandHistoryDirectory";
        list = Options::getString(siteGroup, key, wxString());
        if (list.empty())
        {
            logMessage(component, siteGroup + " HandHistoryDirectory not found");
            return false;
        }
    }

    // Only a whole entry counts: at the start of the list or right after a ";", so that
    // "/x/a/HH;" is not taken for "/a/HH;".
    const wxString entry = folder + ";";
    size_t at = wxString::npos;
    if (list.StartsWith(entry))
        at = 0;
    else
    {
        const size_t found = list.find(";" + entry);
        // The match begins at the ";" that ends the previous entry, which must stay. In
        // "/a;/b;/c;" removing "/b" finds 2, so the entry starts at 3.
        if (found != wxString::npos)
            at = found + 1;
    }
    if (at == wxString::npos)
        return false;

    // With the entry at 3 and 3 characters long, "/a;" and "/c;" are joined to "/a;/c;". Only the
    // first matching entry goes. Removing the sole entry leaves an empty list, which deletes the
    // key.
    const wxString shortened = list.substr(0, at) + list.substr(at + entry.length());
    Options::setString(siteGroup, key, shortened);
    return true;
}

// Keep the returned hook to reinstall it later, as a test would when it finishes.
ImportOptions::SiteLookupFn ImportOptions::setSiteLookupHook(SiteLookupFn fn)
{
    return swapHook(g_siteLookup, std::move(fn));
}

ImportOptions::CloudResetFn ImportOptions::setCloudResetHook(CloudResetFn fn)
{
    return swapHook(g_cloudReset, std::move(fn));
}
