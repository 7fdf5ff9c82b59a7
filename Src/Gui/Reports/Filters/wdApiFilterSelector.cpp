/*
 * Lets the user edit a filter on behalf of an add-on app and hands the outcome back. The
 * constructor splits the given filter into parts for the main panel, and from then on the two
 * panels take turns: both signals of the add panel lead back to the main one, with or without a
 * new part. The window ends in processOkay() or processCancel(), which build a JSON object and
 * pass it to send(). The delivery function is shared by all windows and sits behind a mutex.
 */
#include "Gui/Reports/Filters/wdApiFilterSelector.h"

#include <mutex>

#include <wx/settings.h>
#include <wx/sizer.h>

#include "Core/Json.h"
#include "Core/Log.h"
#include "Filters/Filter.h"
#include "Filters/Panels/vnFilterPanelAddFilter.h"
#include "Filters/Panels/vnFilterPanelMain.h"

namespace
{
std::mutex g_sendLock;
wdApiFilterSelector::SendFn g_send;
} // namespace

wdApiFilterSelector::SendFn wdApiFilterSelector::setSendHook(SendFn fn)
{
    std::lock_guard<std::mutex> lock(g_sendLock);
    // The former function goes back to the caller, who can put it in place again later.
    SendFn previous = std::move(g_send);
    g_send = std::move(fn);
    return previous;
}

wdApiFilterSelector::wdApiFilterSelector(wxWindow* parent, const wxString& app, int callerId, const Filter& filter,
                                         const wxString& tableType, const wxString& title)
    : WindowFrame(title, true, false, parent, parent != nullptr)
    , m_app(app)
    , m_callerId(callerId)
{
    logMessage("wdApiFilterSelector", "Filters for table type: " + tableType);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    m_main = new vnFilterPanelMain(this, -1, tableType);
    m_slots.addSlot(m_main->addFilterRequested.connect(
        new Slot_0_MemFunc<wdApiFilterSelector>(&m_main->addFilterRequested, this, &wdApiFilterSelector::btnAddFilters)));
    m_add = new vnFilterPanelAddFilter(this, -1, tableType);
    m_slots.addSlot(m_add->signal_cancel.connect(
        new Slot_0_MemFunc<wdApiFilterSelector>(&m_add->signal_cancel, this, &wdApiFilterSelector::btnAddFiltersBack)));
    m_slots.addSlot(m_add->signal_save.connect(
        new Slot_0_MemFunc<wdApiFilterSelector>(&m_add->signal_save, this, &wdApiFilterSelector::btnAddFiltersSave)));

    // Each top-level group becomes a Filter of its own, so the main panel gets one entry per
    // group: three groups give three addFilter() calls. With no group at all the window opens on
    // the add panel.
    Filter::group root;
    filter.getFilters(root);
    int added = 0;
    for (const Filter::group& group : root.groups)
    {
        Filter part;
        part.setFilters(group);
        m_main->addFilter(part);
        ++added;
    }
    if (added > 0)
        m_add->Hide();
    else
        m_main->Hide();

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_main, 1, wxALL | wxEXPAND, 10);
    sizer->Add(m_add, 1, wxALL | wxEXPAND, 10);
    SetMinSize(wxSize(780, 550));
    SetSize(780, 550);
    SetSizerAndFit(sizer);
    SetSize(780, 550);
    Layout();
    Refresh();
    Update();
    Centre(wxBOTH);
    SetSize(800, 450);
    Centre(wxBOTH);
    Show();
    Raise();
}

wdApiFilterSelector::~wdApiFilterSelector()
{
    // The panels are child windows and outlive this body, so their signals still exist to be
    // disconnected.
    m_slots.disconnectAll();
}

void wdApiFilterSelector::showMain(bool main)
{
    Freeze();
    m_add->Show(!main);
    m_main->Show(main);
    Layout();
    Refresh();
    Thaw();
}

void wdApiFilterSelector::btnAddFilters()
{
    Freeze();
    m_add->reset();
    Thaw();
    showMain(false);
}

void wdApiFilterSelector::btnAddFiltersBack() { showMain(true); }

void wdApiFilterSelector::btnAddFiltersSave()
{
    Filter chosen;
    m_add->getFilters(chosen);
    m_main->addFilter(chosen);
    showMain(true);
}

void wdApiFilterSelector::send(const wxJSONValue& result)
{
    SendFn sendFn;
    {
        // The function is copied under the lock and called after its release, so a call that
        // itself reaches setSendHook() does not deadlock.
        std::lock_guard<std::mutex> lock(g_sendLock);
        sendFn = g_send;
    }
    if (!sendFn)
    {
        logMessage("wdApiFilterSelector", wxString::Format("No add-on app connection: the result for %s (%d) is dropped",
                                                           m_app, m_callerId));
        return;
    }
    sendFn(m_app, m_callerId, "select_filters", result);
}

void wdApiFilterSelector::processOkay()
{
    wxJSONValue result(wxJSONTYPE_OBJECT);
    result["cancelled"] = wxJSONValue(false);
    Filter chosen;
    m_main->getFilter(chosen);
    // The filter travels as one string, not as a nested object.
    result["filters"] = wxJSONValue(chosen.saveAsJSON());
    send(result);
}

void wdApiFilterSelector::processCancel()
{
    wxJSONValue result(wxJSONTYPE_OBJECT);
    result["cancelled"] = wxJSONValue(true);
    send(result);
}
