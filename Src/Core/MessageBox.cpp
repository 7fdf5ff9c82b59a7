#include "Core/MessageBox.h"

#include <algorithm>
#include <mutex>

#include <wx/defs.h>
#include <wx/display.h>
#include <wx/thread.h>
#include <wx/toplevel.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/CoreHooks.h"
#include "Core/Events.h"
#include "Core/Settings/GuiOptions.h"
#include "Core/GuiThreadExecutor.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"

namespace
{
const wxString kOk = "&OK";
const wxString kCancel = "&Cancel";
const wxString kYes = "&Yes";
const wxString kNo = "&No";

// One message box waiting for the GUI thread. A caller that waits passes its event and
// answer, which live on its stack until the event is set; a queued box has neither.
class GuiThreadMessageBox : public GuiThreadExecutor
{
public:
    GuiThreadMessageBox(const wxString& message, const wxString& caption, int style, const wxWindow* parent,
                        bool allowOptOut, VnxEvent* answerEvent, int* answer, int timeout, const wxString& okCaption,
                        const wxString& cancelCaption, const wxString& yesCaption, const wxString& noCaption)
        : m_message(message)
        , m_caption(caption)
        , m_style(style)
        , m_parent(parent)
        , m_allowOptOut(allowOptOut)
        , m_answerEvent(answerEvent)
        , m_answer(answer)
        , m_timeout(timeout)
        , m_okCaption(okCaption)
        , m_cancelCaption(cancelCaption)
        , m_yesCaption(yesCaption)
        , m_noCaption(noCaption)
    {
    }

    void execute() override
    {
        const int result = wxMessageBoxVN3(m_message, m_caption, m_style, m_parent, m_allowOptOut, 0, m_timeout,
                                           m_okCaption, m_cancelCaption, m_yesCaption, m_noCaption);
        if (m_answer)
            *m_answer = result;
        // The waiting caller may return at once: nothing of it is touched after this.
        if (m_answerEvent)
            m_answerEvent->SetEvent();
    }

private:
    wxString m_message;
    wxString m_caption;
    int m_style;
    const wxWindow* m_parent;
    bool m_allowOptOut;
    VnxEvent* m_answerEvent;
    int* m_answer;
    int m_timeout;
    wxString m_okCaption;
    wxString m_cancelCaption;
    wxString m_yesCaption;
    wxString m_noCaption;
};

// One notification waiting for the GUI thread.
class GuiThreadNotifier : public GuiThreadExecutor
{
public:
    GuiThreadNotifier(const wxString& message, int style, int displayMs, wxWindow* parent, bool smallIcon)
        : m_message(message)
        , m_style(style)
        , m_displayMs(displayMs)
        , m_parent(parent)
        , m_smallIcon(smallIcon)
    {
    }

    void execute() override { wxMessageNotify(m_message, m_style, m_parent, m_displayMs, m_smallIcon, 160); }

private:
    wxString m_message;
    int m_style;
    int m_displayMs;
    wxWindow* m_parent;
    bool m_smallIcon;
};

void queueMessageBox(const wxString& message, const wxString& caption, int style, const wxWindow* parent,
                     bool allowOptOut)
{
    (new GuiThreadMessageBox(message, caption, style, parent, allowOptOut, nullptr, nullptr, 0, kOk, kCancel, kYes,
                             kNo))
        ->ready();
}

// ---- Displays ----

class SystemDisplays : public vnDisplayProvider
{
public:
    std::vector<vnDisplayInfo> getDisplays() const override
    {
        std::vector<vnDisplayInfo> displays;
        const unsigned count = wxDisplay::GetCount();
        for (unsigned i = 0; i < count; ++i)
        {
            wxDisplay display(i);
            displays.push_back({display.GetGeometry(), display.GetClientArea(), display.IsPrimary()});
        }
        return displays;
    }

    int getDisplayOf(const wxWindow* window) const override
    {
        return window ? wxDisplay::GetFromWindow(window) : -1;
    }
};

std::mutex g_displayLock;
std::shared_ptr<vnDisplayProvider> g_displayProvider;

std::shared_ptr<vnDisplayProvider> displayProvider()
{
    std::lock_guard<std::mutex> lock(g_displayLock);
    if (g_displayProvider)
        return g_displayProvider;
    static const std::shared_ptr<vnDisplayProvider> system = std::make_shared<SystemDisplays>();
    return system;
}

// The displays looked at: at most 32, in the system's order.
std::vector<vnDisplayInfo> activeDisplays(const vnDisplayProvider& provider)
{
    std::vector<vnDisplayInfo> displays = provider.getDisplays();
    if (displays.size() > 32)
        displays.resize(32);
    return displays;
}

const vnDisplayInfo* mainDisplay(const std::vector<vnDisplayInfo>& displays)
{
    for (const vnDisplayInfo& display : displays)
    {
        if (display.primary)
            return &display;
    }
    return displays.empty() ? nullptr : &displays.front();
}

// Moves one coordinate so that [value, value + extent] ends inside [start, start + length]
// when it would pass the end.
int keepBeforeEnd(int value, int extent, int start, int length)
{
    return value + extent > start + length ? start + length - extent : value;
}
}

int wxMessageBoxVN3(const wxString& message, const wxString& caption, int style, const wxWindow* parent,
                    bool allowOptOut, int optOutResult, int timeout, const wxString& okCaption,
                    const wxString& cancelCaption, const wxString& yesCaption, const wxString& noCaption)
{
    if (CoreHooks::isShellClosing())
    {
        logMessage("wxMessageBoxVN3", wxString::Format("Canceled: '%s'", caption));
        return wxCANCEL;
    }
    if (allowOptOut && GuiOptions::messageOptOut(message))
        return optOutResult;
    if (!wxThread::IsMain())
    {
        if (ApplicationOptions::isInStartup())
        {
            queueMessageBox(message, caption, style, parent, allowOptOut);
            return optOutResult;
        }
        VnxEvent answerEvent(false);
        int answer = wxCANCEL;
        (new GuiThreadMessageBox(message, caption, style, parent, allowOptOut, &answerEvent, &answer, timeout,
                                 okCaption, cancelCaption, yesCaption, noCaption))
            ->ready();
        answerEvent.WaitForEvent();
        return answer;
    }
    CoreHooks::MessageDialogRequest request;
    request.parent = parent;
    request.message = message;
    request.caption = caption;
    request.style = style;
    request.allowOptOut = allowOptOut;
    request.timeout = timeout;
    request.okCaption = okCaption;
    request.cancelCaption = cancelCaption;
    request.yesCaption = yesCaption;
    request.noCaption = noCaption;
    return CoreHooks::showMessageDialog(request);
}

void wxMessageBoxVN3Async(const wxString& message, const wxString& caption, int style, const wxWindow* parent,
                          bool allowOptOut)
{
    if (!allowOptOut || !GuiOptions::messageOptOut(message))
        queueMessageBox(message, caption, style, parent, allowOptOut);
}

void wxMessageNotify(const wxString& message, int style, wxWindow* parent, int displayMs, bool smallIcon,
                     int placement)
{
    // Windows are made on the GUI thread only, whichever kind of thread calls.
    if (!wxThread::IsMain())
    {
        (new GuiThreadNotifier(message, style, displayMs, parent, smallIcon))->ready();
        return;
    }
    wxWindow* window = parent ? parent : CoreHooks::mainWindow();
    wxWindow* topLevel = window ? wxGetTopLevelParent(window) : nullptr;
    wxString text = message;
    if (style == wxICON_ERROR)
    {
        text = "<font color='#DD0000'>" + text + "</font>";
        placement = 144;
    }
    text.Replace("\n", "<br>");
    wxString icon;
    if (style == wxICON_ERROR)
        icon = smallIcon ? "msgmini_error.png" : "msg_error.png";
    else if (style == wxICON_INFORMATION)
        icon = smallIcon ? "msgmini_info.png" : "msg_info.png";
    else if (style == wxICON_EXCLAMATION)
        icon = smallIcon ? "msgmini_exclamation.png" : "msg_exclamation.png";
    const wxString picture =
        icon.empty() ? wxString() : "<img src='" + Options::getDataDirectory() + "/Images/Icons/" + icon + "'/>";
    // The picture goes into the frame before the message does, so that a "{1}" written
    // in the message stays as it is.
    const wxString html = wxArg("<table border='0'><tr><td>{1}</td><td>", picture) + text + "</td></tr></table>";
    if (!topLevel)
        return; // nothing to show it on yet (no main window)
    CoreHooks::showNotifier(topLevel, -1, html, displayMs, placement, 0);
}

wxPoint wxCheckWindowPosition(wxPoint position, wxSize size)
{
    const std::vector<vnDisplayInfo> displays = activeDisplays(*displayProvider());
    const vnDisplayInfo* main = mainDisplay(displays);
    if (!main)
        return position;
    const wxRect& mainBounds = main->bounds;
    if (position.x >= 0 && position.y >= 0 && position.x + size.x <= mainBounds.width &&
        position.y + size.y <= mainBounds.height)
        return position;
    for (const vnDisplayInfo& display : displays)
    {
        const wxRect& b = display.bounds;
        if (position.x >= b.x && position.x <= b.x + b.width && position.y >= b.y && position.y <= b.y + b.height)
            return wxPoint(keepBeforeEnd(position.x, size.x, b.x, b.width),
                           keepBeforeEnd(position.y, size.y, b.y, b.height));
    }
    return wxPoint((mainBounds.width - size.x) / 2, (mainBounds.height - size.y) / 2);
}

void vnAdjustWindow(const wxWindow* window, wxPoint& position, wxSize& size)
{
    const std::shared_ptr<vnDisplayProvider> provider = displayProvider();
    const std::vector<vnDisplayInfo> displays = activeDisplays(*provider);
    if (displays.empty())
        return;
    const int index = provider->getDisplayOf(window);
    if (index < 0 || index >= static_cast<int>(displays.size()))
    {
        const wxRect& area = displays.front().clientArea;
        size.x = std::min(size.x, area.width);
        size.y = std::min(size.y, area.height);
        position.x = area.x + (area.width - size.x) / 2;
        position.y = area.y + (area.height - size.y) / 2;
        return;
    }
    const wxRect& area = displays[static_cast<size_t>(index)].clientArea;
    size.x = std::min(size.x, area.width);
    size.y = std::min(size.y, area.height);
    if (position.x < area.x)
        position.x = area.x;
    if (position.x + size.x > area.x + area.width)
        position.x = area.x + area.width - size.x - 2;
    if (position.y < area.y)
        position.y = area.y;
    if (position.y + size.y > area.y + area.height)
        position.y = area.y + area.height - size.y - 2;
}

std::vector<vnDisplayInfo> vnDisplays()
{
    return activeDisplays(*displayProvider());
}

std::shared_ptr<vnDisplayProvider> vnSetDisplayProvider(std::shared_ptr<vnDisplayProvider> provider)
{
    std::lock_guard<std::mutex> lock(g_displayLock);
    std::swap(provider, g_displayProvider);
    return provider;
}
