#include "Core/Platform/WindowList.h"

#include <atomic>
#include <cstdlib>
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
#include <xcb/xcb.h>

#include "Core/Platform/XOwnDisplay.h"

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

// The connection, opened on first use; null without a display. Holds the lock. Asking about
// a window that has gone is an ordinary event here: the request's own result says so.
Connection* connection()
{
    if (!g_opened)
    {
        g_opened = true;
        Display* display = vnxOpenOwnDisplay();
        if (!display)
            return nullptr;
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
    wxString name;
    // A window that has gone fails the property request itself: no separate check.
    if (!c || id == 0 || !readName(*c, id, name))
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

namespace
{
// A second connection for listings: XCB sends every request of a step at once and then
// collects the replies, so a listing costs a few round trips instead of three per window.
// Opened on first use under the lock; null without a display.
xcb_connection_t* listingConnection()
{
    static xcb_connection_t* xcb = nullptr;
    static bool tried = false;
    if (!tried)
    {
        tried = true;
        xcb = xcb_connect(nullptr, nullptr);
        if (xcb && xcb_connection_has_error(xcb))
        {
            xcb_disconnect(xcb);
            xcb = nullptr;
        }
    }
    return xcb;
}

// A property's bytes as text; empty unless it is 8-bit data.
std::string propertyBytes(xcb_get_property_reply_t* reply)
{
    if (!reply || reply->format != 8)
        return std::string();
    return std::string(static_cast<const char*>(xcb_get_property_value(reply)),
                       static_cast<size_t>(xcb_get_property_value_length(reply)));
}
}

std::vector<vnxWindowTableEntry> vnxWindowListEntries(bool (*keep)(int width, int height))
{
    std::vector<vnxWindowTableEntry> entries;
    std::lock_guard<std::mutex> lock(g_lock);
    Connection* c = connection();
    xcb_connection_t* xcb = c ? listingConnection() : nullptr;
    if (!xcb)
        return entries;
    const std::vector<vnxWindowId> ids = listIds(c);

    std::vector<xcb_get_geometry_cookie_t> geometry;
    geometry.reserve(ids.size());
    for (const vnxWindowId id : ids)
        geometry.push_back(xcb_get_geometry(xcb, id));
    for (size_t i = 0; i < ids.size(); ++i)
    {
        xcb_generic_error_t* error = nullptr;
        xcb_get_geometry_reply_t* reply = xcb_get_geometry_reply(xcb, geometry[i], &error);
        // Taken here, an error does not wait in the connection's event queue for good.
        free(error);
        // A window gone since the list answers with an error, which is simply no reply.
        if (reply && ids[i] != 0 && (!keep || keep(reply->width, reply->height)))
        {
            vnxWindowTableEntry entry;
            entry.id = ids[i];
            entry.width = reply->width;
            entry.height = reply->height;
            entries.push_back(entry);
        }
        free(reply);
    }

    struct Pending
    {
        xcb_get_property_cookie_t netName;
        xcb_get_property_cookie_t name;
        xcb_get_property_cookie_t wmClass;
    };
    std::vector<Pending> pending;
    pending.reserve(entries.size());
    for (const vnxWindowTableEntry& entry : entries)
        pending.push_back({xcb_get_property(xcb, 0, entry.id, c->netWmName, c->utf8String, 0, 262144),
                           xcb_get_property(xcb, 0, entry.id, XA_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 262144),
                           xcb_get_property(xcb, 0, entry.id, XA_WM_CLASS, XA_STRING, 0, 1024)});
    for (size_t i = 0; i < entries.size(); ++i)
    {
        vnxWindowTableEntry& entry = entries[i];
        xcb_generic_error_t* errors[3] = {};
        xcb_get_property_reply_t* netName = xcb_get_property_reply(xcb, pending[i].netName, &errors[0]);
        xcb_get_property_reply_t* name = xcb_get_property_reply(xcb, pending[i].name, &errors[1]);
        xcb_get_property_reply_t* wmClass = xcb_get_property_reply(xcb, pending[i].wmClass, &errors[2]);
        for (xcb_generic_error_t* error : errors)
            free(error);
        if (netName && netName->type == c->utf8String && netName->format == 8)
            entry.name = wxString::FromUTF8(propertyBytes(netName));
        else if (name && name->type == XA_STRING && name->format == 8)
        {
            const std::string bytes = propertyBytes(name);
            entry.name = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
        }
        else if (name && name->type == c->utf8String && name->format == 8)
            entry.name = wxString::FromUTF8(propertyBytes(name));
        else if (name && name->type != XCB_NONE && !readName(*c, entry.id, entry.name))
            entry.name.clear(); // another encoding: Xlib converts it
        // "instance\0class\0": the owner is the class.
        const std::string classes = propertyBytes(wmClass);
        const size_t split = classes.find('\0');
        if (split != std::string::npos)
            entry.ownerName = wxString::FromUTF8(classes.substr(split + 1).c_str());
        free(netName);
        free(name);
        free(wmClass);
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
