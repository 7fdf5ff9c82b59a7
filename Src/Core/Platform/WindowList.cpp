#include "Core/Platform/WindowList.h"

#include <atomic>
#include <mutex>
#include <string>

#include <dlfcn.h>

#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

// Xlib last: its macros (None, Bool, Status, ...) would clash with the toolkit's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
// One private connection to the display for every thread, used under the lock, so that
// the toolkit's own connection and its event handling are never touched from here.
struct Connection
{
    Display* display = nullptr;
    Atom netWmName = 0;
    Atom utf8String = 0;
    Atom netWmPid = 0;
    Atom netClientList = 0;
};

std::mutex g_lock;
Connection g_connection;
bool g_opened = false;
XErrorHandler g_previousHandler = nullptr;

// Asking about a window that has gone is an ordinary event here: the request's own result
// says so, and the error must not reach Xlib's default handler, which ends the process.
// Errors of other connections (the toolkit's) go on to the handler that was there before.
int onXError(Display* display, XErrorEvent* event)
{
    if (display == g_connection.display)
        return 0;
    return g_previousHandler ? g_previousHandler(display, event) : 0;
}

// The connection, opened on first use; null without a display. Holds the lock.
Connection* connection()
{
    if (!g_opened)
    {
        g_opened = true;
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return nullptr;
        g_previousHandler = XSetErrorHandler(onXError);
        g_connection.display = display;
        g_connection.netWmName = XInternAtom(display, "_NET_WM_NAME", False);
        g_connection.utf8String = XInternAtom(display, "UTF8_STRING", False);
        g_connection.netWmPid = XInternAtom(display, "_NET_WM_PID", False);
        g_connection.netClientList = XInternAtom(display, "_NET_CLIENT_LIST", False);
    }
    return g_connection.display ? &g_connection : nullptr;
}

// A property's raw items; false when the window lacks it or has gone.
struct Property
{
    unsigned char* data = nullptr;
    unsigned long count = 0;
    int format = 0;
    Atom type = 0;
    ~Property()
    {
        if (data)
            XFree(data);
    }
};

bool readProperty(Display* display, Window window, Atom name, Atom type, Property& out)
{
    unsigned long after = 0;
    // Up to 1 MiB; window names and client lists are far smaller.
    const int status = XGetWindowProperty(display, window, name, 0, 262144, False, type, &out.type, &out.format,
                                          &out.count, &after, &out.data);
    return status == Success && out.data && out.type == type;
}

bool readName(Connection& c, Window window, wxString& name)
{
    Property utf8;
    if (readProperty(c.display, window, c.netWmName, c.utf8String, utf8) && utf8.format == 8)
    {
        name = wxString::FromUTF8(reinterpret_cast<const char*>(utf8.data), utf8.count);
        return true;
    }
    XTextProperty text {};
    if (!XGetWMName(c.display, window, &text) || !text.value)
        return false;
    bool found = false;
    char** list = nullptr;
    int count = 0;
    if (Xutf8TextPropertyToTextList(c.display, &text, &list, &count) >= Success && list && count > 0)
    {
        name = wxString::FromUTF8(list[0]);
        found = true;
    }
    else if (text.encoding == XA_STRING && text.format == 8)
    {
        name = wxString(reinterpret_cast<const char*>(text.value), wxConvISO8859_1, text.nitems);
        found = true;
    }
    if (list)
        XFreeStringList(list);
    XFree(text.value);
    return found;
}

std::unique_ptr<vnxWindowDescription> describe(Connection& c, vnxWindowId id)
{
    XWindowAttributes attributes {};
    if (id == 0 || !XGetWindowAttributes(c.display, id, &attributes))
        return nullptr;
    auto description = std::make_unique<vnxWindowDescription>();
    description->id = id;
    description->onScreen = attributes.map_state == IsViewable;
    int x = 0;
    int y = 0;
    Window child = 0;
    if (!XTranslateCoordinates(c.display, id, attributes.root, 0, 0, &x, &y, &child))
        return nullptr; // gone between the two requests
    description->bounds = wxRect(x, y, attributes.width, attributes.height);
    description->hasName = readName(c, id, description->name);
    Property pid;
    if (readProperty(c.display, id, c.netWmPid, XA_CARDINAL, pid) && pid.format == 32 && pid.count > 0)
        description->ownerPid = static_cast<long>(*reinterpret_cast<unsigned long*>(pid.data));
    XClassHint hint {};
    if (XGetClassHint(c.display, id, &hint))
    {
        if (hint.res_class)
            description->ownerName = wxString::FromUTF8(hint.res_class);
        if (hint.res_name)
            XFree(hint.res_name);
        if (hint.res_class)
            XFree(hint.res_class);
    }
    return description;
}

// The two GTK functions that give a widget's X window. The toolkit already links GTK, so
// they are looked up in the running program rather than compiled against GTK's headers.
using GetWindowFn = void* (*)(GtkWidget*);
using GetXidFn = unsigned long (*)(void*);

std::atomic<bool> g_appNapDisabled {false};
}

std::unique_ptr<vnxWindowDescription> vnxWindowGetDict(vnxWindowId id)
{
    std::lock_guard<std::mutex> lock(g_lock);
    Connection* c = connection();
    return c ? describe(*c, id) : nullptr;
}

bool vnxWindowIsValid(vnxWindowId id)
{
    std::lock_guard<std::mutex> lock(g_lock);
    Connection* c = connection();
    XWindowAttributes attributes {};
    return c && id != 0 && XGetWindowAttributes(c->display, id, &attributes);
}

bool vnxWindowIsVisible(const vnxWindowDescription* description)
{
    return description && description->onScreen;
}

wxString vnxWindowTitle(vnxWindowId id)
{
    std::lock_guard<std::mutex> lock(g_lock);
    Connection* c = connection();
    XWindowAttributes attributes {};
    wxString name;
    if (!c || id == 0 || !XGetWindowAttributes(c->display, id, &attributes) || !readName(*c, id, name))
        return wxString();
    return name.Strip(wxString::both);
}

wxRect vnxWindowRect(const vnxWindowDescription* description)
{
    return description ? description->bounds : wxRect(0, 0, 0, 0);
}

namespace
{
// Holds the lock.
std::vector<vnxWindowId> listIds(Connection* c)
{
    std::vector<vnxWindowId> ids;
    const Window root = DefaultRootWindow(c->display);
    Property clients;
    if (readProperty(c->display, root, c->netClientList, XA_WINDOW, clients) && clients.format == 32)
    {
        const unsigned long* windows = reinterpret_cast<const unsigned long*>(clients.data);
        for (unsigned long i = 0; i < clients.count; ++i)
            ids.push_back(static_cast<vnxWindowId>(windows[i]));
        return ids;
    }
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(c->display, root, &rootReturn, &parent, &children, &count))
    {
        for (unsigned int i = 0; i < count; ++i)
            ids.push_back(static_cast<vnxWindowId>(children[i]));
    }
    if (children)
        XFree(children);
    return ids;
}
}

std::vector<vnxWindowId> vnxWindowListIds()
{
    std::lock_guard<std::mutex> lock(g_lock);
    Connection* c = connection();
    return c ? listIds(c) : std::vector<vnxWindowId>();
}

std::vector<vnxWindowTableEntry> vnxWindowListEntries(bool (*keep)(int width, int height))
{
    std::vector<vnxWindowTableEntry> entries;
    std::lock_guard<std::mutex> lock(g_lock);
    Connection* c = connection();
    if (!c)
        return entries;
    for (const vnxWindowId id : listIds(c))
    {
        // The geometry alone is one short round trip; the attributes would be two.
        Window root = 0;
        int x = 0;
        int y = 0;
        unsigned int width = 0;
        unsigned int height = 0;
        unsigned int border = 0;
        unsigned int depth = 0;
        if (id == 0 || !XGetGeometry(c->display, id, &root, &x, &y, &width, &height, &border, &depth))
            continue;
        if (keep && !keep(static_cast<int>(width), static_cast<int>(height)))
            continue;
        vnxWindowTableEntry entry;
        entry.id = id;
        entry.width = static_cast<int>(width);
        entry.height = static_cast<int>(height);
        if (!readName(*c, id, entry.name))
            entry.name.clear();
        XClassHint hint {};
        if (XGetClassHint(c->display, id, &hint))
        {
            if (hint.res_class)
                entry.ownerName = wxString::FromUTF8(hint.res_class);
            if (hint.res_name)
                XFree(hint.res_name);
            if (hint.res_class)
                XFree(hint.res_class);
        }
        entries.push_back(entry);
    }
    return entries;
}

vnxWindowId NSWindowGetCGWindowID(const wxWindow* window)
{
    if (!window || wxGetDisplayInfo().type != wxDisplayX11)
        return 0;
    static const auto getWindow = reinterpret_cast<GetWindowFn>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto getXid = reinterpret_cast<GetXidFn>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
    GtkWidget* widget = window->GetHandle();
    if (!getWindow || !getXid || !widget)
        return 0;
    void* gdkWindow = getWindow(widget);
    return gdkWindow ? static_cast<vnxWindowId>(getXid(gdkWindow)) : 0;
}

void vnNSApplicationAllowActivate(bool flag)
{
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (!top)
        return;
    // Presenting the window asks the window manager to activate it; whether it takes the
    // focus from another program is the window manager's decision, whatever the flag.
    (void)flag;
    top->Raise();
}

void vnxAppNapDisable(const char*)
{
    g_appNapDisabled.store(true);
}

void vnxAppNapEnable()
{
    g_appNapDisabled.store(false);
}

bool vnxAppNapIsDisabled()
{
    return g_appNapDisabled.load();
}
