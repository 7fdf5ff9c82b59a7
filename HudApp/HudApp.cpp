#include "HudApp/HudApp.h"

#include <clocale>

#include <wx/cmdline.h>
#include <wx/image.h>

#include "Core/Exception.h"
#include "Core/LogTarget.h"
#include "Core/Platform/WindowList.h"
#include "Core/Profiler.h"
#include "Core/StringFunctions.h"
#include "Gui/Controls/vnSaveControl.h"
#include "HudApp/HudVersion.h"
#include "HudApp/HudWindowMain.h"
#include "HudApp/Items/TableItemHud.h"
#include "HudApp/Log.h"
#include "HudApp/Overlay/WindowCover.h"
#include "HudApp/Overlay/WindowUpdaterHud.h"
#include "HudApp/Settings/ApplicationOptions.h"
#include "Notes/Notes.h"

namespace
{
const char* const kMainThread = "HudMain";
}

bool HudApp::OnInit()
{
    // Logging is still off here, so this thread's begin line is not kept.
    _vnThreadInitialize(kMainThread);
    m_version = wxString(hudProgramName) + hudVersionSuffix;
    ApplicationOptions::setLogging(true);
    m_logger = new vnLogger;
    std::setlocale(LC_ALL, "C");
    // Numbers in markup (an image's resolution factor) are taken as written.
    vnSetHudNumberMode(true);
    // The shared controls (the note editor's page switcher) keep no settings here: their
    // settings belong to the main program's file.
    vnSetHudControls(true);
    Profiler::init();
    vnxAppNapDisable("Velvane 4 Hud");
    if (!wxApp::OnInit())
        return false;
    wxImage::AddHandler(new wxPNGHandler);
    // Notes are rich-text XML documents, read and written by the same handler as the
    // main program's, so a note saved here comes back byte for byte.
    Notes::registerXmlHandler();
    Notes::sm_inst.init();
    WindowUpdaterHud::startup();
    WindowCover::startup();
    TableItemHud::startup();
    SetTopWindow(new HudWindowMain);
    return true;
}

int HudApp::OnExit()
{
    logMessage("System", "Shutting down");
    WindowUpdaterHud::shutdown();
    WindowCover::shutdown();
    TableItemHud::shutdown();
    delete m_logger;
    m_logger = nullptr;
    vnxAppNapEnable();
    logMessage("System", "Exit: " + m_version);
    return 0;
}

void HudApp::OnInitCmdLine(wxCmdLineParser& parser)
{
    parser.AddSwitch("t", "test", "test mode");
    parser.SetSwitchChars("-");
}

bool HudApp::OnCmdLineParsed(wxCmdLineParser&)
{
    return true;
}

void HudApp::OnUnhandledException()
{
    logMessage("wxWidgets", "Error: Unhandled Exception, Exiting");
}

void HudApp::OnAssertFailure(const wxChar* file, int line, const wxChar* func, const wxChar* cond, const wxChar* msg)
{
    logMessage("wxWidgets", wxString::Format("Assert: Error: File: %s, Line: %d, Func: %s, Cond: %s, Msg: %s", file,
                                             line, func, cond, msg ? msg : wxT("")));
    throw Exception(msg ? wxString(msg) : wxString());
}
