/*
 * Turns a hand into an HTML page and passes copy requests on by signal instead of touching the
 * clipboard. setHandHistoryInfo is where a hand comes in: on the GUI thread it builds the page and
 * stores the hand, while on another thread it queues an executor that calls it again on the GUI
 * thread. Executors still waiting are listed in m_pending, which m_mutex guards because worker
 * threads add to it and the GUI thread removes from it. Changing the display option sends the
 * stored hand through the same path again.
 */
#include "HudApp/Dialogs/vnHandFormatterCtrl.h"

#include <algorithm>
#include <memory>

#include <wx/button.h>
#include <wx/html/htmlwin.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/thread.h>
#include <wx/tokenzr.h>

#include "Core/GuiThreadExecutor.h"
#include "Core/StringFunctions.h"
#include "Gui/HandViews/HandFormatters.h"
#include "HudApp/Items/TableItemHudMenu.h"
#include "HudApp/Settings/Options.h"

// Carries a hand shown from a worker thread to the GUI thread. The control detaches the
// executors still pending when it goes, so a late one does nothing.
class CHF_HandHistoryInfoExecutor : public GuiThreadExecutor
{
public:
    // Clone() makes a deep copy, so the worker's string and this one share no buffer across the
    // two threads.
    CHF_HandHistoryInfoExecutor(vnHandFormatterCtrl* c, const wxString& h) : ctrl(c), hand(h.Clone()) {}
    void execute() override
    {
        vnHandFormatterCtrl* target = nullptr;
        {
            // The lock covers only the read of the pointer. The destructor takes m_mutex and then
            // this lock, so keeping it while delivered() waits for m_mutex would take the two in
            // the opposite order and could deadlock.
            std::lock_guard<std::mutex> guard(lock);
            target = ctrl;
        }
        if (!target)
            return;
        target->delivered(this);
        target->setHandHistoryInfo(hand, wxString());
    }
    void detach()
    {
        std::lock_guard<std::mutex> guard(lock);
        ctrl = nullptr;
    }

private:
    std::mutex lock;
    vnHandFormatterCtrl* ctrl;
    wxString hand;
};

namespace
{
const char* const kGroup = "HandFormatting";
// Read for the page and for the menu's tick, and written by the toggle; all three use the default
// false, so a setting not yet stored counts as off everywhere.
const char* const kDisplayHandHistory = "DisplayHandHistory";
}

vnHandFormatterCtrl::vnHandFormatterCtrl(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, ID_COPY_FORUM, "Copy for Forum"), 0, wxALL, 2);
    buttons->Add(new wxButton(this, ID_COPY_CLIPBOARD, "Copy"), 0, wxALL, 2);
    buttons->Add(new wxButton(this, ID_COPY_RAW, "Copy Raw"), 0, wxALL, 2);
    buttons->AddStretchSpacer(1);
    buttons->Add(new wxButton(this, ID_OPTIONS, "Options"), 0, wxALL, 2);
    sizer->Add(buttons, 0, wxEXPAND);
    m_html = new wxHtmlWindow(this, wxID_ANY, wxDefaultPosition, wxSize(300, 200));
    sizer->Add(m_html, 1, wxEXPAND);
    SetSizer(sizer);
    Bind(wxEVT_BUTTON, &vnHandFormatterCtrl::btnCopyForum, this, ID_COPY_FORUM);
    Bind(wxEVT_BUTTON, &vnHandFormatterCtrl::btnCopyClipboard, this, ID_COPY_CLIPBOARD);
    Bind(wxEVT_BUTTON, &vnHandFormatterCtrl::btnCopyRaw, this, ID_COPY_RAW);
    Bind(wxEVT_BUTTON, &vnHandFormatterCtrl::btnOptions, this, ID_OPTIONS);
    Bind(wxEVT_MENU, &vnHandFormatterCtrl::menuShowHandHistory, this, ID_SHOW_HAND_HISTORY);
}

vnHandFormatterCtrl::~vnHandFormatterCtrl()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    for (CHF_HandHistoryInfoExecutor* executor : m_pending)
        executor->detach();
}

wxString vnHandFormatterCtrl::rawPage(const wxString& hand)
{
    const wxString text = TableItemHudMenu::storedText(TableItemHudMenu::siteText(hand));
    // The empty string is a signal to setHandHistoryInfo, which then falls back to the formatted
    // view.
    if (text.empty())
        return wxString();
    wxString page = "<html><body><table>";
    int row = 0;
    // wxTOKEN_STRTOK skips empty tokens, so blank lines give no row and do not upset the striping:
    // rows 0 and 2 are white, row 1 is grey.
    wxStringTokenizer lines(text, "\n", wxTOKEN_STRTOK);
    while (lines.HasMoreTokens())
    {
        const char* colour = row++ % 2 == 0 ? "255,255,255" : "240,240,240";
        page += wxString("<tr bgcolor='rgb(") + colour + ")'><td>" + lines.GetNextToken() + "</td></tr>";
    }
    return page + "</table></body></html>";
}

void vnHandFormatterCtrl::delivered(CHF_HandHistoryInfoExecutor* executor)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_pending.erase(std::remove(m_pending.begin(), m_pending.end(), executor), m_pending.end());
}

void vnHandFormatterCtrl::setHandHistoryInfo(const wxString& hand, const wxString& second)
{
    if (!wxThread::IsMain())
    {
        // The executor is listed before ready() releases it. Should it run at once, delivered()
        // waits for m_mutex and so finds the entry to remove.
        std::lock_guard<std::mutex> guard(m_mutex);
        auto* executor = new CHF_HandHistoryInfoExecutor(this, hand);
        m_pending.push_back(executor);
        executor->ready();
        return;
    }
    m_text = hand;
    m_second = second;
    wxString page;
    if (Options::getBoolean(kGroup, kDisplayHandHistory, false))
        page = rawPage(hand);
    // Reached with an empty page when the option is off, and also when it is on but the hand holds
    // no site text.
    if (page.empty())
    {
        SmartPointer<vnHandFormatter::HandFormatter> formatter(new HtmlHandFormatter(wxString(), 0));
        vnHandFormatter::parseUsing(hand, formatter);
        page = formatter->getResult();
    }
    m_page = page;
    m_html->SetPage(page);
    // menuShowHandHistory passes these two members by reference, so hand can be m_currentHand
    // itself; clearing them earlier in this method would lose the hand being drawn.
    m_currentHand = hand;
    m_currentSecond = second;
}

wxMenu* vnHandFormatterCtrl::createOptionsMenu() const
{
    auto* menu = new wxMenu;
    menu->AppendCheckItem(ID_SHOW_HAND_HISTORY, "Show Hand History Text");
    menu->Check(ID_SHOW_HAND_HISTORY, Options::getBoolean(kGroup, kDisplayHandHistory, false));
    return menu;
}

void vnHandFormatterCtrl::btnOptions(wxCommandEvent&)
{
    // PopupMenu returns only once the menu is closed, so the menu can be deleted at the end of
    // this method. The button is a direct child, so its position is already in this panel's
    // coordinates: at (250, 2) and 30 high, it opens the menu at (250, 32).
    std::unique_ptr<wxMenu> menu(createOptionsMenu());
    if (wxWindow* button = FindWindow(ID_OPTIONS))
        PopupMenu(menu.get(), button->GetPosition() + wxPoint(0, button->GetSize().GetHeight()));
}

void vnHandFormatterCtrl::menuShowHandHistory(wxCommandEvent&)
{
    Options::setBoolean(kGroup, kDisplayHandHistory, !Options::getBoolean(kGroup, kDisplayHandHistory, false));
    setHandHistoryInfo(m_currentHand, m_currentSecond);
}

void vnHandFormatterCtrl::copy(uint8_t mode)
{
    HudCommand request(HUD_CMD_COPY_HAND);
    // The mode goes in before the text, and this order is part of the message. The text is the
    // hand as it was given, not the page, so the display option does not change what is copied.
    request.push(static_cast<unsigned char>(mode));
    request.push(m_text);
    TableItemHud::sm_signal_request.emit(request);
}

void vnHandFormatterCtrl::btnCopyForum(wxCommandEvent&)
{
    copy(0);
}

void vnHandFormatterCtrl::btnCopyClipboard(wxCommandEvent&)
{
    copy(1);
}

void vnHandFormatterCtrl::btnCopyRaw(wxCommandEvent&)
{
    copy(2);
}
