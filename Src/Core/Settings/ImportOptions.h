#pragma once

#include <functional>

#include <wx/string.h>

#include "Core/Signals.h"

// How all-in equities are computed before the flop: sampled (never a full enumeration),
// a full enumeration only for showdowns that involve the hero, or always.
enum E_ENUM_MODE
{
    eEnumNever = 0,
    eEnumHero = 1,
    eEnumAlways = 2
};

// Typed access to the settings that govern import, group "Import" of the main settings
// file: the sites that take part in getting hands while playing and those hidden from the
// site lists, the databases that receive played and observed hands, what becomes of a
// file once it is imported, tournament summaries and detection, the POP3 import mailbox,
// all-in equities and the cloud account.
//
// Nothing is cached: every call reads or rewrites one key of the file at that moment, so a
// change made in the import configuration takes effect at the next read anywhere. Every
// operation may be called from any thread; the settings store's lock keeps each read and
// each rewrite whole. The two passwords are kept in the file only in scrambled form.
class ImportOptions
{
public:
    ImportOptions() = delete;

    // (site id, new hidden state); emitted by hidden(int, bool) on the writer's thread,
    // on every call, whether or not the value changed.
    static Signal_2<int, bool> m_sigHiddenChanged;

    static bool promptOnCloseDuringAutoImport();
    static void promptOnCloseDuringAutoImport(bool value);

    // Whether hands are got from the site while playing. Never stored: the site's own
    // suggestion; stored: false for a site that cannot import automatically, else the
    // stored value.
    static bool autoStart(int siteId);
    static void autoStart(int siteId, bool value);

    static bool hidden(int siteId);
    static void hidden(int siteId, bool value);

    // Database names; empty means the active database (resolved by the caller).
    static wxString playedHandsDatabase();
    static void playedHandsDatabase(wxString name);
    static wxString observedHandsDatabase();
    static void observedHandsDatabase(wxString name);
    // Per-site databases; they come from the settings file only.
    static bool playedHandsSite(int siteId);
    static wxString playedHandsSiteDatabase(int siteId);
    static bool observedHandsSite(int siteId);
    static wxString observedHandsSiteDatabase(int siteId);

    static bool importObservedHands();
    static void importObservedHands(bool value);
    static bool importObservedHandsText();

    // Defaults to true when the processed-files folder exists (after trying to create it).
    static bool moveProcessedFiles();
    static void moveProcessedFiles(bool value);
    // The processed-files folder (default "<Documents>/Velvane 4/Processed"); created with
    // its parents when missing, and returned whether or not that worked.
    static wxString moveProcessedFilesDirectory();
    static void moveProcessedFilesDirectory(wxString folder);
    static bool moveProcessedFilesBySite();
    static void moveProcessedFilesBySite(bool value);
    static bool moveProcessedFilesByDate();
    static void moveProcessedFilesByDate(bool value);

    static bool autoTreatAs();
    static void autoTreatAs(bool value);
    static bool overwriteTournamentSummary();
    static void overwriteTournamentSummary(bool value);
    static bool tournamentDetectPostSummary();
    static void tournamentDetectPostSummary(bool value);
    static bool autoTourneyDetect();
    static void autoTourneyDetect(bool value);

    static wxString emailPopServer();
    static void emailPopServer(wxString server);
    static int emailPopPort(); // 110 when missing or not a number
    static void emailPopPort(int port);
    static wxString emailPopUser();
    static void emailPopUser(wxString user);
    // Stored scrambled; a value stored in clear reads back unchanged.
    static wxString emailPopPassword();
    static void emailPopPassword(wxString password);
    // On by default: the mailbox password must not cross the network in clear unless the
    // user turns TLS off.
    static bool emailPopUseSSL();
    static void emailPopUseSSL(bool value);

    static bool equityHeroDeadCards();
    static void equityHeroDeadCards(bool value);
    // "Never" 0, "Hero" 1 (the default), any other word 2; compared case-sensitively.
    static E_ENUM_MODE equityPreflopEnumeration();
    // Stores "Never", "Hero" or "Always"; any other value removes the key.
    static void equityPreflopEnumeration(E_ENUM_MODE mode);

    static bool cloudSyncHands();
    // Stores a changed value and resets the cloud importer; an unchanged value writes
    // nothing.
    static void cloudSyncHands(bool value);
    static wxString cloudUserName();
    static void cloudUserName(wxString const& name);
    static wxString cloudPassword();
    static void cloudPassword(wxString const& password);

    // Origin and path of the cloud account service's endpoints. The origins are settings
    // ("Cloud:UploadOrigin", "Cloud:PublicOrigin") so that tests can point them at a
    // loopback server; their defaults are the service's own addresses.
    static void cloudUrlTestCredentials(wxString& origin, wxString& path);
    static void cloudUrlHandHistoryUpload(wxString& origin, wxString& path);
    static void cloudUrlHudProfileUpload(wxString& origin, wxString& path);
    static const char* const defaultCloudUploadOrigin;
    static const char* const defaultCloudPublicOrigin;

    // Removes the folder from the hand-history folder list of the site (group "Site." +
    // name, key "HandHistoryDirectories", or "HandHistoryDirectory" where only that one is
    // set). True when the folder was in the list and the shortened list was stored.
    static bool removeHandHistoryDirectory(const wxString& siteName, const wxString& folder);

    // ---- Services of higher layers ------------------------------------------------
    // The site registry and the cloud importer live above the core; they install these
    // at start-up (tests install their own). Each setter returns the hook it replaces.

    // What the first registered site interface with that id says: its auto-start
    // suggestion and whether it supports automatic import. Returns false when no
    // registered interface has the id. Default: no site is registered.
    using SiteLookupFn = std::function<bool(int siteId, bool& autoStartSuggestion, bool& supportsAutoImport)>;
    static SiteLookupFn setSiteLookupHook(SiteLookupFn fn);

    // Makes the cloud importer read "Cloud:SyncHands" again (starting its upload task
    // when syncing is now on). Default: logs that no cloud importer is present.
    using CloudResetFn = std::function<void()>;
    static CloudResetFn setCloudResetHook(CloudResetFn fn);
};
