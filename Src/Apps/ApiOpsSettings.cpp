// The settings and small program requests of the add-on apps: settings the program
// answers, the test method "noop", cancelled callbacks, HUD profiles and popup images,
// and hand texts handed to the automatic import.

#include <chrono>
#include <thread>

#include <wx/filename.h>

#include "Apps/ApiOps.h"
#include "Apps/ApiSend.h"
#include "Apps/ApiUtil.h"
#include "Apps/AppHost.h"
#include "Core/Buffer.h"
#include "Core/Digests.h"
#include "Core/Log.h"
#include "Core/Settings/DatabaseOptions.h"
#include "Database/ConnectionManager.h"
#include "Hud/Channel/HudCommand.h"
#include "Hud/HudManager.h"
#include "Hud/HudTableManager.h"
#include "Hud/LayoutManager.h"
#include "Import/ImportAuto.h"
#include "Import/ImportManual.h"
#include "Notes/TagManager.h"
#include "Players/Player.h"

namespace ApiOps
{
namespace
{
std::mutex s_sleepLock;
SleepFn s_sleep;

// Takes a copy of the function under the lock and calls it after the lock is released, so a long
// wait does not hold up setNoopSleep.
void sleepFor(int ms)
{
    SleepFn fn;
    {
        std::lock_guard<std::mutex> guard(s_sleepLock);
        fn = s_sleep;
    }
    if (fn)
        fn(ms);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Automatic import is asked first and wins if both kinds run. Any state other than STOPPED counts
// as started here, while the per-site settings in getSetting ask for RUNNING.
wxString importStarted()
{
    if (ImportAuto::inst()->getState() != ImportAuto::STOPPED)
        return "auto";
    if (ImportManual::m_inst.isRunning())
        return "manual";
    return "none";
}

// The whole text must be a decimal number: "12" gives 12, while "12a" and an empty text give 0.
// Callers cannot tell a failure from a real 0.
int integerOf(const wxString& text)
{
    long value = 0;
    return text.ToLong(&value, 10) ? static_cast<int>(value) : 0;
}
} // namespace

// Returns the function that was set before, so that the caller can put it back. An empty function
// brings back the real sleep; a wait that has already started keeps the function it copied.
SleepFn setNoopSleep(SleepFn fn)
{
    std::lock_guard<std::mutex> guard(s_sleepLock);
    SleepFn previous = std::move(s_sleep);
    s_sleep = std::move(fn);
    return previous;
}

bool getSetting(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                const ApiConnectionValues& connection)
{
    // A request without a name looks for "null", matches no setting and ends in the ordinary
    // "setting not found" error.
    const wxString name = params.HasMember("name") ? params["name"].AsString() : wxString("null");
    if (name == "available_hud_profiles")
    {
        result = ApiUtil::asJSONValue(LayoutManager::inst()->getProfiles());
        return true;
    }
    if (name == "hand_tags")
    {
        const Array<TagManager::tag_info_t> tags =
            TagManager::m_inst.getTags(ConnectionManager::inst()->getActiveDatabase(), 'H');
        wxJSONValue list(wxJSONTYPE_ARRAY);
        for (int i = 0; i < tags.getCount(); ++i)
        {
            // Versions 1.0 and 1.1 get a plain list of tag names; later versions get an object for
            // each tag with its name and icon.
            if (connection.apiVersion == "1.0" || connection.apiVersion == "1.1")
                list.Append(wxJSONValue(tags[i].tag));
            else
            {
                wxJSONValue tag(wxJSONTYPE_OBJECT);
                tag["name"] = tags[i].tag;
                tag["img_checked"] = "";
                tag["img_unchecked"] = tags[i].icon_name;
                list.Append(tag);
            }
        }
        result = list;
        return true;
    }

    // Noted before the lookup, so names that turn out to be unknown are noted as well. The two
    // list settings above have returned by now and are not.
    vnApiAppHost::inst()->setAppRequestedSetting(connection.name, name);
    ConnectionManager& databases = *ConnectionManager::inst();
    const wxString active = databases.getActiveDatabase();
    // Only active_player fills this object; the other settings below fill the text. A text that is
    // still empty at the end means that there is no answer.
    wxJSONValue value;
    wxString text;
    if (name == "database_updating")
        text = databases.isUpdating() ? "true" : "false";
    else if (name == "active_database")
    {
        // The setting gives the PostgreSQL name of the database, or the alias if the options have
        // no entry for it. With no active database the text stays empty and the request is
        // refused.
        const int index = active.empty() ? -1 : DatabaseOptions::indexFromName(active);
        text = index >= 0 ? DatabaseOptions::postgresDatabase(index) : active;
    }
    else if (name == "active_database_alias")
        text = active;
    else if (name == "active_database_id")
        text = active.empty() ? wxString() : databases.getSetting(active, "db-id", wxString());
    else if (name == "active_player")
    {
        wxString player;
        int siteId = 0;
        Player::inst()->getActivePlayer(&player, &siteId, false, false);
        value = wxJSONValue(wxJSONTYPE_OBJECT);
        value["player_name"] = player;
        value["site_id"] = siteId;
    }
    else if (name == "import_started")
        text = importStarted();
    else if (name == "dark_mode")
        text = "false";
    else if (name == "theme")
        text = "default";
    else if (name.StartsWith("is_auto_import_running_for_") || name.StartsWith("is_auto_import_enabled_for_"))
    {
        // Both spellings get the same answer; the prefix is needed only to cut off the site
        // number, so "is_auto_import_enabled_for_12" asks for site 12.
        const wxString prefix =
            name.StartsWith("is_auto_import_running_for_") ? "is_auto_import_running_for_" : "is_auto_import_enabled_for_";
        const int siteId = integerOf(name.Mid(prefix.length()));
        text = ImportAuto::inst()->getState() == ImportAuto::RUNNING && ImportAuto::inst()->isSiteImporting(siteId)
                   ? "true"
                   : "false";
    }
    // The object is returned even if it holds an empty player name, since the test for an empty
    // text comes after it.
    if (value.IsObject())
    {
        result = value;
        return true;
    }
    if (text.empty())
    {
        error = wxString::Format("setting not found: '%s'", name);
        code = ERR_REFUSED;
        return false;
    }
    result = wxJSONValue(text);
    return true;
}

// Blocks the calling thread for the requested time, 5000 milliseconds if none is given, and then
// reports success or the failure asked for.
bool noop(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code, const ApiConnectionValues&)
{
    int wait = 5000;
    if (params.HasMember("wait"))
    {
        wait = integerOf(params["wait"].AsString());
        // Zero, negative and unreadable values all become 10, so "abc" waits 10 milliseconds and
        // not the default 5000.
        if (wait <= 0)
            wait = 10;
    }
    if (params.HasMember("extra_bytes"))
        logMessage("VelvaneApiRecv",
                   wxString::Format("noop has %d extra bytes", static_cast<int>(params["extra_bytes"].AsString().length())));
    logMessage("VelvaneApiRecv", wxString::Format("noop waiting for %d milliseconds", wait));
    sleepFor(wait);
    logMessage("VelvaneApiRecv", "noop sleep completed");
    if (params.HasMember("should_fail"))
    {
        // Only a JSON boolean true makes the call fail; the text "true" or the number 1 does not.
        // The test comes after the sleep, so a failure takes as long as a success.
        const bool fail = params["should_fail"].IsBool() && params["should_fail"].AsBool();
        if (fail)
        {
            logMessage("VelvaneApiRecv", "noop has been told to fail");
            error = "Noop returning failure";
            code = ERR_FAILED;
            return false;
        }
        logMessage("VelvaneApiRecv", "noop has been told not to fail");
    }
    logMessage("VelvaneApiRecv", "noop is complete and returning success");
    result = wxJSONValue("OK");
    return true;
}

bool cancelCallback(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                    const ApiConnectionValues& connection)
{
    // The id must be a JSON integer; a number sent as text is refused, unlike site_id in the HUD
    // and import requests.
    if (!params.HasMember("caller_id") || !params["caller_id"].IsInt())
    {
        error = "cancel_callback requires 'caller_id'";
        code = ERR_INVALID_PARAMS;
        return false;
    }
    VelvaneApiSend::cancelCallback(connection.name, params["caller_id"].AsInt());
    result = wxJSONValue("OK");
    return true;
}

// Brings a profile name into the form "Cash - Foo" or "Tournament - Foo". A table_type field wins
// over the prefix: "cash - Foo" with table_type "tournament" gives "Tournament - Foo". Without
// either, "Foo" becomes "Cash - Foo".
bool hudProfileName(const wxJSONValue& params, wxString& profile, wxString& error)
{
    wxString name = params["profile_name"].AsString();
    // The first separator counts, so "Tournament - A - B" keeps "A - B" as its name.
    const int at = name.Find(" - ");
    const wxString kind = at == wxNOT_FOUND ? wxString() : name.Left(at);
    wxString type = params.HasMember("table_type") ? params["table_type"].AsString() : kind;
    // Only the all-lower-case forms are converted; another spelling such as "CASH" fails the test
    // below.
    if (type == "cash")
        type = "Cash";
    else if (type == "tournament")
        type = "Tournament";
    if (!type.empty() && type != "Cash" && type != "Tournament")
    {
        error = "'table_type' must either be 'Cash' or 'Tournament'";
        return false;
    }
    // Drops the old prefix and the three characters of the separator, so that the prefix is not
    // doubled when the new one is put in front.
    if (!kind.empty())
        name = name.Mid(at + 3);
    profile = (type.empty() ? wxString("Cash") : type) + " - " + name;
    return true;
}

bool importHudProfile(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                      const ApiConnectionValues&)
{
    if (!params.HasMember("file_name"))
    {
        error = "Unable to import hud profile.  No file specified";
        code = ERR_INVALID_PARAMS;
        return false;
    }
    wxString profile;
    if (!hudProfileName(params, profile, error))
    {
        code = ERR_INVALID_PARAMS;
        return false;
    }
    const wxString file = params["file_name"].AsString();
    if (!wxFileName::FileExists(file))
    {
        wxString shown = file;
        // The path goes into the error text with its backslashes doubled, so C:\a is shown as
        // C:\\a. The import itself uses the unchanged path.
        shown.Replace("\\", "\\\\");
        error = "Unable to import hud profile.  File does not exist: " + shown;
        code = ERR_INVALID_PARAMS;
        return false;
    }
    wxString failure;
    if (!LayoutManager::inst()->importProfile(file, profile, failure))
    {
        error = "Unable to import hud profile. " + failure;
        code = ERR_INTERNAL;
        return false;
    }
    // Importing and saving are separate steps, and a failed save fails the request although the
    // import itself went through.
    if (!LayoutManager::inst()->save(failure))
    {
        error = "Unable to save hud profile: " + failure;
        code = ERR_INTERNAL;
        return false;
    }
    result = wxJSONValue();
    return true;
}

bool changeHudProfile(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                      const ApiConnectionValues&)
{
    // The fields are tested in this order, and the first one missing decides the error text.
    const struct
    {
        const char* key;
        const char* missing;
    } required[] = {
        {"site_id", "Unable to change hud profile.  Missing site_id parameter"},
        {"table", "Unable to change hud profile.  Missing table parameter"},
        {"profile_name", "Unable to change hud profile.  Missing profile_name parameter"},
    };
    for (const auto& r : required)
        if (!params.HasMember(r.key))
        {
            error = r.missing;
            code = ERR_INVALID_PARAMS;
            return false;
        }
    wxString profile = params["profile_name"].AsString();
    // A name without one of the two prefixes is taken as a cash profile: "Foo" becomes "Cash -
    // Foo".
    if (!profile.StartsWith("Cash - ") && !profile.StartsWith("Tournament - "))
        profile = "Cash - " + profile;
    // The site id may come as a JSON integer or as text; text that is no number gives 0.
    const int siteId = params["site_id"].IsInt() ? params["site_id"].AsInt() : integerOf(params["site_id"].AsString());
    HudTableManager* tables = HudTableManager::inst();
    // A missing table manager and a refused change give the caller the same error.
    if (!tables || !tables->changeProfile(params["table"].AsString(), siteId, profile))
    {
        error = "Unable to change table profile";
        code = ERR_INTERNAL;
        return false;
    }
    result = wxJSONValue("OK");
    return true;
}

bool popupImage(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                const ApiConnectionValues&)
{
    if (!params.HasMember("window_id") || !params.HasMember("position") || !params.HasMember("image"))
    {
        error = "Missing required parameters: window_id, position, image";
        code = ERR_INVALID_PARAMS;
        return false;
    }
    logMessage("VelvaneApiRecv", "Creating popup image");
    long windowId = 0;
    if (!params["window_id"].AsString().ToLong(&windowId, 10))
        windowId = 0;
    // The pushes build the message field by field, so their order and types are part of the
    // format: subcommand, window id, position, image. Whoever reads the command has to take them
    // in the same way.
    HudCommand command(HUD_CMD_WINDOW_UPDATER);
    command.push(static_cast<unsigned char>(HudWindowSub::SUB_POPUP_IMAGE));
    command.push(static_cast<unsigned int>(windowId));
    command.push(params["position"].AsString());
    command.push(params["image"].AsString());
    // Without a HUD manager the command is dropped, and the caller still gets "OK".
    if (HudManager* hud = HudManager::inst())
    {
        hud->execute(command);
        hud->signal();
    }
    result = wxJSONValue("OK");
    return true;
}

bool importHand(const wxJSONValue& params, wxJSONValue& result, wxString& error, int& code,
                const ApiConnectionValues& connection)
{
    // Version 1.0 requests are not asked for a site, so -1 is passed on for them, and they are
    // refused early if automatic import is stopped. Later versions must name the site and learn of
    // a stopped import only from the result of importHand.
    const bool oldApi = connection.apiVersion == "1.0";
    if (oldApi && ImportAuto::inst()->getState() == ImportAuto::STOPPED)
    {
        error = "Auto Import is not running";
        code = ERR_REFUSED;
        return false;
    }
    if (!params.HasMember("hand_history"))
    {
        error = "import_hand missing 'hand_history' parameter";
        code = ERR_INVALID_PARAMS;
        return false;
    }
    int siteId = -1;
    if (!oldApi)
    {
        if (!params.HasMember("site_id"))
        {
            error = "import_hand missing 'site_id' parameter";
            code = ERR_INVALID_PARAMS;
            return false;
        }
        siteId = params["site_id"].IsInt() ? params["site_id"].AsInt() : integerOf(params["site_id"].AsString());
    }
    // The hand text arrives as Base64 of UTF-8 bytes. The conversion is given the byte count, so
    // it does not depend on a terminating zero in the buffer.
    const Buffer bytes = vnxBase64Decode(params["hand_history"].AsString());
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(bytes.getData()), bytes.getSize());
    if (!ImportAuto::inst()->importHand(text, siteId))
    {
        error = "Auto Import was not able to import this hand.  Perhaps the importer for this site is not running.";
        code = ERR_REFUSED;
        return false;
    }
    result = wxJSONValue("OK");
    return true;
}
} // namespace ApiOps
