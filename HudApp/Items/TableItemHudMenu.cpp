/*
 * Runs a table's menu icon and remembers its latest hands. Each finished hand enters through
 * hand(), which builds a one-line summary, trims two bounded lists, spends the pending tag and
 * passes the history on to an open viewer. Changing the profile only discards the icon; the next
 * calculate loads the new one and draw paints it. A click asks the installed factory for a menu
 * and emits it on a signal. Clipboard text is decoded by siteText, unescaped by storedText and
 * written on the GUI thread.
 */
#include "HudApp/Items/TableItemHudMenu.h"

#include <wx/clipbrd.h>
#include <wx/graphics.h>
#include <wx/thread.h>

#include "Core/Digests.h"
#include "Core/GuiThreadExecutor.h"

#include "Core/BitmapManager.h"
#include "Core/StringFunctions.h"
#include "Core/StringTokenizer.h"
#include "HudApp/Log.h"
#include "HudApp/Menus/HudTagManager.h"
#include "HudApp/Overlay/WindowUpdaterHud.h"
#include "HudApp/Settings/Options.h"
#include "HudApp/ThreadLog.h"

namespace
{
const char* const kComponent = "TableItemHudMenu";
constexpr size_t maxRecentHands = 5;
constexpr size_t maxHistories = 30;

// Held only while the factory is swapped or copied, never while it runs.
std::mutex g_factoryLock;
TableItemHudMenu::MenuFactory& factory()
{
    static TableItemHudMenu::MenuFactory f;
    return f;
}
}

// Returns the factory that was installed before, so a caller can put it back later.
TableItemHudMenu::MenuFactory TableItemHudMenu::setMenuFactory(MenuFactory f)
{
    std::lock_guard<std::mutex> guard(g_factoryLock);
    std::swap(f, factory());
    return f;
}

TableItemHudMenu::TableItemHudMenu(WindowUpdaterHud* overlay, const wxString& profile, const Array<wxString>& profiles,
                                   uint32_t treatAs, uint32_t menuFlags)
    : TableItemHud(noId, 1, "Menu", FLAG_TOP_LEVEL | FLAG_DRAGGABLE),
      m_overlay(overlay),
      m_treatAs(treatAs),
      m_menuFlags(menuFlags),
      m_profile(profile),
      m_profiles(profiles)
{
}

// getShowHandWindow releases the item's lock before requestClose runs, so the viewer can clear its
// link through setShowHandWindow, which takes the same lock.
TableItemHudMenu::~TableItemHudMenu()
{
    HandViewer* viewer = getShowHandWindow();
    if (viewer)
        viewer->requestClose();
}

void TableItemHudMenu::setShowHandWindow(HandViewer* viewer)
{
    auto guard = lockItem();
    m_viewer = viewer;
}

TableItemHudMenu::HandViewer* TableItemHudMenu::getShowHandWindow() const
{
    auto guard = lockItem();
    return m_viewer;
}

void TableItemHudMenu::setPendingTag(const wxString& tag)
{
    auto guard = lockItem();
    m_pendingTag = tag;
}

wxString TableItemHudMenu::getPendingTag() const
{
    auto guard = lockItem();
    // Clone gives the caller a string with its own buffer, so nothing is shared with the item once
    // the lock is released.
    return m_pendingTag.Clone();
}

wxString TableItemHudMenu::siteText(const wxString& history)
{
    const wxString encoded = wxGetBetween(history, "<HandHistory data=\"", "\"", 0, 0);
    return encoded.empty() ? wxString() : vnxBase64Decode(encoded).toString();
}

wxString TableItemHudMenu::clipboardText(const wxString& history)
{
    wxString text = siteText(history);
    logMessage(kComponent, "Copying HH: " + text);
    return storedText(text);
}

wxString TableItemHudMenu::storedText(const wxString& escaped)
{
    wxString text;
    text.reserve(escaped.length());
    for (auto it = escaped.begin(); it != escaped.end(); ++it)
    {
        const auto next = it + 1;
        // A backslash in last place has no partner and is copied like any ordinary character.
        if (*it != '\\' || next == escaped.end())
        {
            text += *it;
            continue;
        }
        switch (static_cast<wxChar>(*next))
        {
        case '\\': text += '\\'; break;
        case 'n': text += '\n'; break;
        case 't': text += '\t'; break;
        case 'r': text += '\r'; break;
        // Only the backslash is added here, and continue skips the extra step below, so the
        // character after it is read by the next round: \q stays \q.
        default: text += *it; continue;
        }
        ++it;
    }
    return text;
}

void TableItemHudMenu::copyHandToClipboard(const wxString& history)
{
    if (!wxThread::IsMain())
    {
        logMessage(kComponent, "Can't copy to clipboard, in a thread.  Creating thread executor.");
        // Carries its own copy of the text to the GUI thread, where execute calls this function
        // again and passes the thread check.
        struct CopyExecutor : GuiThreadExecutor
        {
            explicit CopyExecutor(const wxString& h) : history(h.Clone()) {}
            void execute() override { copyHandToClipboard(history); }
            wxString history;
        };
        (new CopyExecutor(history))->ready();
        return;
    }
    if (!wxTheClipboard->Open())
    {
        logMessage(kComponent, "Unable to open clipboard");
        return;
    }
    // The clipboard takes ownership of the data object, so it is not deleted here. SetData has to
    // come between Open and Close.
    wxTheClipboard->SetData(new wxTextDataObject(clipboardText(history)));
    wxTheClipboard->Close();
}

void TableItemHudMenu::setProfile(const wxString& profile, uint32_t iconState)
{
    ThreadLog::logf(kComponent, "[%08X] setProfile", static_cast<unsigned>(reinterpret_cast<uintptr_t>(this)));
    auto guard = lockItem();
    m_profile = profile;
    m_iconState = iconState;
    // An invalid bitmap is the mark that makes calculate load the icon for the new state; without
    // this reset the old picture would stay.
    m_icon = wxNullBitmap;
    m_toolTip = "Profile: " + profile;
}

void TableItemHudMenu::calculate(wxGraphicsContext*, const scale_info&)
{
    auto guard = lockItem();
    // Leaving before the load keeps the icon invalid after a change to an empty profile, and draw
    // then paints nothing.
    if (m_profile.empty())
        return;
    if (!m_icon.IsOk())
    {
        static const char* const icons[] = {"/Images/Hud/hud_main.png", "/Images/Hud/hud_replayer.png",
                                            "/Images/Hud/hud_off.png"};
        // The bound keeps the index inside the three paths; a higher state loads no icon and
        // leaves m_size as it was.
        if (m_iconState < 3)
            m_icon = BitmapManager::inst().getBitmap(Options::getDataDirectory() + icons[m_iconState]);
    }
    if (m_icon.IsOk())
        m_size = wxSize(m_icon.GetWidth(), m_icon.GetHeight());
}

void TableItemHudMenu::draw(wxGraphicsContext* gc, const scale_info&, unsigned)
{
    auto guard = lockItem();
    if (gc && m_icon.IsOk())
        gc->DrawBitmap(m_icon, 0, 0, m_size.x, m_size.y);
}

bool TableItemHudMenu::onClick(WindowUpdaterHud* overlay, const wxPoint& point, bool)
{
    bool flagMenu = false;
    {
        auto guard = lockItem();
        // The halves use integer division: on an icon 33 wide, x from 0 to 15 asks for the flag
        // menu.
        flagMenu = m_iconState == 0 && point.x < m_size.x / 2;
    }
    // The factory is copied out so that it runs with neither the factory lock nor the item's lock
    // held.
    MenuFactory f;
    {
        std::lock_guard<std::mutex> guard(g_factoryLock);
        f = factory();
    }
    if (wxMenu* menu = f ? f(overlay ? overlay : m_overlay, this, flagMenu) : nullptr)
        sm_signal_menu.emit(menu);
    return true;
}

// Each winners entry reads name:amount, with an optional third field for the hand shown. With hero
// cards Ah Kd, the entry "Al":12.50:a pair gives "[Ah Kd] Al won 12.50 with a pair"; without the
// third field the "with" part is left out. Entries of fewer than two fields are skipped.
void TableItemHudMenu::hand(const wxString& handNumber, const wxString& board, const wxString& heroCards,
                            const wxString& winners, const wxString& history)
{
    auto guard = lockItem();
    logMessage(kComponent, "handNo: " + handNumber + " board: " + board + " heroCards: " + heroCards +
                               " winner: " + winners);
    wxString summary = heroCards.empty() ? wxString() : "[" + heroCards + "] ";
    StringTokenizer tokenizer;
    tokenizer.addContainer("\"", "\"", StringTokenizer::CONTAINER_QUOTE);
    for (const wxString& entry : tokenizer.tokenize(winners, ";", 0))
    {
        const Array<wxString> fields = tokenizer.tokenize(entry, ":", 0);
        if (fields.getCount() < 2)
            continue;
        wxString name = fields[0];
        // The length test keeps a name that is a single quote mark from being treated as a quoted
        // pair.
        if (name.length() >= 2 && name.StartsWith("\"") && name.EndsWith("\""))
            name = name.Mid(1, name.length() - 2);
        const wxString shown = fields.getCount() > 2 ? fields[2] : wxString();
        wxString line = wxArg(wxArg(shown.empty() ? "{1} won {2}" : "{1} won {2} with {3}", name), fields[1]);
        if (!shown.empty())
            line = wxArg(line, shown);
        summary += line;
    }
    m_recentHands.push_back({handNumber, summary});
    // One record is added per call, so removing one is enough: the sixth hand pushes out the
    // oldest.
    if (m_recentHands.size() > maxRecentHands)
        m_recentHands.erase(m_recentHands.begin());
    m_histories.push_back(history);
    while (m_histories.size() > maxHistories)
        m_histories.erase(m_histories.begin());
    if (!m_pendingTag.empty())
    {
        const wxString tag = m_pendingTag;
        // Cleared before the tagging and whether or not there is an overlay, so a tag cannot carry
        // over to a second hand.
        m_pendingTag.clear();
        if (m_overlay)
            HudTagManager::inst().tagHand(m_overlay->getId(), handNumber, tag);
    }
    if (m_copyNextHand)
    {
        m_copyNextHand = false;
        copyHandToClipboard(history);
    }
    if (m_markNextHand)
    {
        m_markNextHand = false;
        logMessage(kComponent, "Marking hand 'For Review': " + handNumber);
        if (m_overlay)
            HudTagManager::inst().tagHand(m_overlay->getId(), handNumber, "For Review");
    }
    // The lock is still held, so another thread cannot clear the link between the test and the
    // call.
    if (m_viewer)
        m_viewer->addHistory(history);
}

wxString TableItemHudMenu::getProfile() const
{
    auto guard = lockItem();
    return m_profile.Clone();
}

uint32_t TableItemHudMenu::getIconState() const
{
    auto guard = lockItem();
    return m_iconState;
}

std::vector<TableItemHudMenu::HandRecord> TableItemHudMenu::getRecentHands() const
{
    auto guard = lockItem();
    // Hands out a copy, which the caller can walk through without the lock while new hands arrive.
    return m_recentHands;
}

std::vector<wxString> TableItemHudMenu::getHistories() const
{
    auto guard = lockItem();
    return m_histories;
}
