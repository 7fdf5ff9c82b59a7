// The handlers of the requests by which an app subscribes to the program's events and puts
// itself into its menus and notes window. What they record lives in the app host.

#include "Apps/ApiRequest.h"
#include "Apps/AppHost.h"
#include "Apps/ApiOps.h"
#include "Apps/ApiUtil.h"
#include "Core/BitmapManager.h"
#include "Hud/HudTableManager.h"
#include "Import/ImportAuto.h"
#include "Import/ImportManual.h"

namespace
{
// Automatic import is tested first and wins if both are active. Every automatic state other than
// STOPPED counts as "auto".
wxString importStarted()
{
    if (ImportAuto::inst()->getState() != ImportAuto::STOPPED)
        return "auto";
    if (ImportManual::m_inst.isRunning())
        return "manual";
    return "none";
}
} // namespace

// Answers with the tables known now and subscribes the app in the same request. Like the other
// handlers here it does its work directly, without the thread pool.
wxString apiRequestTables(VelvaneApiRecv&, VelvaneApiRecv::connection_info_t& info, const wxString&, int id,
                          const wxJSONValue&)
{
    // Stays null until the first Append makes it an array, so with no tables, or no table manager,
    // the answer carries null.
    wxJSONValue tables;
    if (HudTableManager* controller = HudTableManager::inst())
    {
        const HudTableManager::table_list list = controller->getTableList();
        for (int i = 0; i < list.table.getCount(); ++i)
        {
            wxJSONValue table(wxJSONTYPE_OBJECT);
            // The table names set the number of entries, and the other lists are read only as far
            // as they reach. With three names and two site ids, the third table gets site id 0;
            // the other members fall back to false or an empty text in the same way.
            table["site_id"] = i < list.site_id.getCount() ? list.site_id[i] : 0;
            table["table"] = list.table[i];
            table["is_tourney"] = i < list.is_tourney.getCount() && list.is_tourney[i];
            table["hud_showing"] = i < list.hud_showing.getCount() && list.hud_showing[i];
            table["hud_profile"] = i < list.hud_profile.getCount() ? list.hud_profile[i] : wxString();
            tables.Append(table);
        }
    }
    // The app is subscribed even when the list above came out empty.
    vnApiAppHost::inst()->setAppRequestTables(info.name);
    wxJSONValue answer(wxJSONTYPE_OBJECT);
    answer["tables"] = tables;
    return VelvaneApiRecv::responseResult(id, answer);
}

// The answer tells the state of the import at the moment of the request; it is "none" when neither
// kind is running.
wxString apiRequestHands(VelvaneApiRecv&, VelvaneApiRecv::connection_info_t& info, const wxString&, int id,
                         const wxJSONValue&)
{
    vnApiAppHost::inst()->setAppRequestHands(info.name);
    wxJSONValue answer(wxJSONTYPE_OBJECT);
    answer["import_started"] = importStarted();
    return VelvaneApiRecv::responseResult(id, answer);
}

// Nothing but the subscription is recorded. The app's name comes from the connection's record,
// which is the same name that dispatchVerifiedRequest passes as the unused argument.
wxString apiRequestTags(VelvaneApiRecv&, VelvaneApiRecv::connection_info_t& info, const wxString&, int id,
                        const wxJSONValue&)
{
    vnApiAppHost::inst()->setAppRequestTags(info.name);
    return VelvaneApiRecv::responseResult(id, wxString("OK"));
}

wxString apiRequestNotes(VelvaneApiRecv&, VelvaneApiRecv::connection_info_t& info, const wxString&, int id,
                         const wxJSONValue&)
{
    vnApiAppHost::inst()->setAppRequestNotes(info.name);
    return VelvaneApiRecv::responseResult(id, wxString("OK"));
}

// Only the presence of "menu_items" is checked; an empty list is handed to the host as it is,
// unlike in apiRegisterHandsMenu.
wxString apiRegisterMenu(VelvaneApiRecv&, VelvaneApiRecv::connection_info_t& info, const wxString&, int id,
                         const wxJSONValue& params)
{
    if (!params.HasMember("menu_items"))
        return VelvaneApiRecv::responseError(id, "Missing required parameters: menu_items", ApiOps::ERR_INVALID_PARAMS);
    vnApiAppHost::inst()->setAppMenus(info.name, ApiUtil::asArray(params["menu_items"]));
    return VelvaneApiRecv::responseResult(id, wxString("OK"));
}

wxString apiRegisterHandsMenu(VelvaneApiRecv&, VelvaneApiRecv::connection_info_t& info, const wxString&, int id,
                              const wxJSONValue& params)
{
    if (!params.HasMember("menu_items"))
        return VelvaneApiRecv::responseError(id, "Missing required parameters: menu_items", ApiOps::ERR_INVALID_PARAMS);
    Array<wxString> items = ApiUtil::asArray(params["menu_items"]);
    // The host gets at least one item for the hands menu: an empty list is replaced by the single
    // entry "-".
    if (items.isEmpty())
        items.add("-");
    // Remains an empty bitmap when the request names no icon, and is passed to the host in that
    // state.
    wxBitmap icon;
    if (params.HasMember("menu_icon"))
        icon = BitmapManager::inst().getBitmap(params["menu_icon"].AsString());
    // A missing format means XML. A format that is sent must be exactly "xml" to select it; "XML"
    // or any other text selects the text format.
    const wxString format = params.HasMember("format") ? params["format"].AsString() : wxString("xml");
    vnApiAppHost::inst()->setAppHandMenus(info.name, items, icon,
                                          format == "xml" ? vnApiAppHost::HandFormatXml : vnApiAppHost::HandFormatText);
    return VelvaneApiRecv::responseResult(id, wxString("OK"));
}

// Both members are required, and one message covers either being absent. The icon goes to the host
// as text, whereas apiRegisterHandsMenu looks its bitmap up itself.
wxString apiRegisterNoteTab(VelvaneApiRecv&, VelvaneApiRecv::connection_info_t& info, const wxString&, int id,
                            const wxJSONValue& params)
{
    if (!params.HasMember("tab_name") || !params.HasMember("tab_icon"))
        return VelvaneApiRecv::responseError(id, "register_note_tab requires 'tab_name' and 'tab_icon'",
                                             ApiOps::ERR_INVALID_PARAMS);
    vnApiAppHost::inst()->setAppNoteTab(info.name, params["tab_name"].AsString(), params["tab_icon"].AsString());
    return VelvaneApiRecv::responseResult(id, wxString("OK"));
}

// The receiver's table must already hold these names. registerMethod reports an unknown one only
// through its return value, which is not read here, so a new handler also needs its entry in
// s_methodNames.
void vnApiRegisterAppRequests(VelvaneApiRecv& recv)
{
    recv.registerMethod("request_tables", apiRequestTables);
    recv.registerMethod("request_hands", apiRequestHands);
    recv.registerMethod("request_tags", apiRequestTags);
    recv.registerMethod("request_notes", apiRequestNotes);
    recv.registerMethod("register_menu", apiRegisterMenu);
    recv.registerMethod("register_hands_menu", apiRegisterHandsMenu);
    recv.registerMethod("register_note_tab", apiRegisterNoteTab);
}
