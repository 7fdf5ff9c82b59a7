#pragma once

// The handlers of the app requests that read the program's data: each checks what must be
// checked when the request arrives and runs its operation (ApiOps.h) inline or on the
// pool, as the method's place in the method table says.
#include "Apps/ApiRecv.h"

wxString apiGetStats(VelvaneApiRecv& recv, VelvaneApiRecv::connection_info_t& info, const wxString& app, int id,
                     const wxJSONValue& params);
wxString apiQueryStats(VelvaneApiRecv& recv, VelvaneApiRecv::connection_info_t& info, const wxString& app, int id,
                       const wxJSONValue& params);
wxString apiGetHands(VelvaneApiRecv& recv, VelvaneApiRecv::connection_info_t& info, const wxString& app, int id,
                     const wxJSONValue& params);
wxString apiGetHandsToFile(VelvaneApiRecv& recv, VelvaneApiRecv::connection_info_t& info, const wxString& app,
                           int id, const wxJSONValue& params);
wxString apiGetHandsToSharedMemory(VelvaneApiRecv& recv, VelvaneApiRecv::connection_info_t& info,
                                   const wxString& app, int id, const wxJSONValue& params);
wxString apiQueryNotes(VelvaneApiRecv& recv, VelvaneApiRecv::connection_info_t& info, const wxString& app, int id,
                       const wxJSONValue& params);
wxString apiGetHandTags(VelvaneApiRecv& recv, VelvaneApiRecv::connection_info_t& info, const wxString& app, int id,
                        const wxJSONValue& params);
wxString apiSetHandTags(VelvaneApiRecv& recv, VelvaneApiRecv::connection_info_t& info, const wxString& app, int id,
                        const wxJSONValue& params);
wxString apiCreateReport(VelvaneApiRecv& recv, VelvaneApiRecv::connection_info_t& info, const wxString& app, int id,
                         const wxJSONValue& params);
wxString apiQueryReport(VelvaneApiRecv& recv, VelvaneApiRecv::connection_info_t& info, const wxString& app, int id,
                        const wxJSONValue& params);
wxString apiQueryVNSQL(VelvaneApiRecv& recv, VelvaneApiRecv::connection_info_t& info, const wxString& app, int id,
                       const wxJSONValue& params);
wxString apiQueryPlayers(VelvaneApiRecv& recv, VelvaneApiRecv::connection_info_t& info, const wxString& app, int id,
                         const wxJSONValue& params);
wxString apiRegisterStats(VelvaneApiRecv& recv, VelvaneApiRecv::connection_info_t& info, const wxString& app, int id,
                          const wxJSONValue& params);
wxString apiRemoveStats(VelvaneApiRecv& recv, VelvaneApiRecv::connection_info_t& info, const wxString& app, int id,
                        const wxJSONValue& params);
wxString apiRegisterPositionalStats(VelvaneApiRecv& recv, VelvaneApiRecv::connection_info_t& info,
                                    const wxString& app, int id, const wxJSONValue& params);

// The catalogue section a "select_stats" table type names.
wxString statSelectorSection(const wxString& tableType);

// Puts the handlers above into the receiver's method table.
void vnApiRegisterDataRequests(VelvaneApiRecv& recv);
// The same for the subscriptions, menus and note tab of the apps (ApiRequestApp.cpp).
void vnApiRegisterAppRequests(VelvaneApiRecv& recv);
// The same for the requests that act on windows (ApiRequestGui.cpp).
void vnApiRegisterGuiRequests(VelvaneApiRecv& recv);
