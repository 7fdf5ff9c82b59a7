/*
 * Shows a player's notes as a tinted icon and connects that icon to the notes dialog. Incoming
 * commands are decoded by one setNotes and stored by the other, which also rebuilds the tooltip
 * and recolours the outlines of the seat's groups. Drawing takes its picture from iconBitmap,
 * whose loaded and tinted bitmaps are shared by all note icons. A click passes a snapshot of the
 * notes to the installed opener and connects a new dialog's signals to static handlers, which turn
 * them into commands. Until a nonzero site id has been set, a click is refused.
 */
#include "HudApp/Items/TableItemHudNoteEditor.h"

#include <algorithm>
#include <mutex>

#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/pen.h>
#include <wx/brush.h>
#include <wx/utils.h>

#include "Core/BitmapManager.h"
#include "HudApp/Items/TableItemHudGroup.h"
#include "HudApp/Log.h"
#include "HudApp/Overlay/WindowUpdaterHud.h"
#include "HudApp/Settings/Options.h"

namespace
{
const char* const kComponent = "TableItemHudNoteEditor";
constexpr size_t colourSlots = 10;

// Guards two hooks, the dialog opener and the save sender below.
std::mutex g_openerLock;
TableItemHudNoteEditor::DialogOpener& opener()
{
    static TableItemHudNoteEditor::DialogOpener o;
    return o;
}
}

// Stays true only until the first iconBitmap call. The plain icon is tried once for all items, and
// a failed load is not repeated.
bool TableItemHudNoteEditor::m_loadBitmaps = true;
wxBitmap TableItemHudNoteEditor::m_bmpNoteN;
std::vector<wxBitmap> TableItemHudNoteEditor::m_bmpColors;

wxColour getHudNoteItemColor(int rating, unsigned char alpha)
{
    return Notes::getRatingColour(rating, alpha);
}

// The swap returns the opener installed before, which lets a caller restore it.
TableItemHudNoteEditor::DialogOpener TableItemHudNoteEditor::setDialogOpener(DialogOpener o)
{
    std::lock_guard<std::mutex> guard(g_openerLock);
    std::swap(o, opener());
    return o;
}

TableItemHudNoteEditor::TableItemHudNoteEditor(uint32_t id)
    : TableItemHud(id, 8, "NoteEditor", FLAG_CLICKABLE)
{
    m_size = wxSize(12, 12);
}

TableItemHudNoteEditor::~TableItemHudNoteEditor() = default;

// Reads the parameters strictly in sequence through one running index, so a field added or moved
// here must change in the sender too. Rating and notes come before the buddy flag in the command,
// while the setNotes called at the end takes the buddy flag first.
void TableItemHudNoteEditor::setNotes(const HudCommand& cmd)
{
    unsigned at = 2;
    const int siteId = cmd.param_int32(at++);
    const wxString player = cmd.param_string(at++);
    const wxString display = cmd.param_string(at++);
    const int rating = cmd.param_int32(at++);
    const wxString notes = cmd.param_string(at++);
    const bool buddy = cmd.param_bool(at++);
    // Counts beyond what the command holds would only add empty notes: bounded by the
    // parameters left.
    const auto left = [&](unsigned per) {
        // Whole records only: 7 parameters left at 3 per note make 2. An index at or past the end
        // gives 0, which also keeps the unsigned subtraction from wrapping.
        return static_cast<int>(at < cmd.count() ? (cmd.count() - at) / per : 0);
    };
    Array<AutoNote> autoNotes;
    // A negative count passes through min unchanged and simply makes the loop run zero times.
    const int autoCount = std::min(cmd.param_int32(at++), left(3));
    for (int i = 0; i < autoCount; ++i)
    {
        AutoNote note;
        note.category = cmd.param_int32(at++);
        note.times = cmd.param_int32(at++);
        note.note = cmd.param_string(at++);
        autoNotes.add(note);
    }
    Array<ApiNote> apiNotes;
    // The 9 is the number of reads in the loop body; a field added there has to raise it, as with
    // the 3 for automatic notes.
    const int apiCount = std::min(cmd.param_int32(at++), left(9));
    for (int i = 0; i < apiCount; ++i)
    {
        ApiNote note;
        note.app = cmd.param_string(at++);
        note.tabName = cmd.param_string(at++);
        note.tabIcon = cmd.param_string(at++);
        note.noteId = cmd.param_string(at++);
        note.note = cmd.param_string(at++);
        note.hasHands = cmd.param_bool(at++);
        note.tooltip = cmd.param_string(at++);
        note.replayerTooltip = cmd.param_string(at++);
        note.imagePath = cmd.param_string(at++);
        apiNotes.add(note);
    }
    setNotes(siteId, player, display, buddy, rating, notes, autoNotes, apiNotes);
}

// The text is composed before the lock is taken and the group outlines are set after it is
// released, so the lock covers only this item's own fields. An empty display name falls back to
// the player name.
void TableItemHudNoteEditor::setNotes(int siteId, const wxString& player, const wxString& displayName, bool buddy,
                                      int rating, const wxString& notes, const Array<AutoNote>& autoNotes,
                                      const Array<ApiNote>& apiNotes)
{
    const wxString text = Notes::notesToHudText(notes, autoNotes, apiNotes);
    {
        auto guard = lockItem();
        m_siteId = siteId;
        m_player = player;
        m_displayName = displayName.empty() ? player : displayName;
        m_buddy = buddy;
        m_rating = rating;
        m_notes = notes;
        m_autoNotes = autoNotes;
        m_apiNotes = apiNotes;
        m_hasNotes = !text.empty();
        wxString tip = "Notes on " + m_displayName + ":\n" + text;
        // Whether notes exist is decided by the composed text, so automatic or API notes that add
        // to it count even when the typed note is empty.
        m_toolTip = m_hasNotes ? tip.Strip(wxString::both) : wxString("(Click to add player notes.)");
    }
    logMessage(kComponent, wxString::Format("setNotes: Site: %i, Player: %s, Notes: %s", siteId, player, text));

    TableItemHud* parent = getParent();
    if (!parent)
        return;
    WindowUpdaterHud::Pointer overlay = WindowUpdaterHud::findOwnerOf(parent);
    // Type 10 is the group type, and the cast to TableItemHudGroup below relies on this test.
    if (!overlay || parent->getType() != 10)
        return;
    // A rating below 1 gives a default, invalid colour. It is still passed to the groups, so they
    // hear of a rating that was removed.
    const wxColour outline = rating >= 1 ? getHudNoteItemColor(rating, 255) : wxColour();
    const TableItemHud::List groups =
        overlay->getItemGroupsForSeat(static_cast<TableItemHudGroup*>(parent)->getSeat());
    for (int i = 0; i < groups.getCount(); ++i)
    {
        // The seat's list is checked entry by entry, because the cast is valid only for groups.
        if (groups[i] && groups[i]->getType() == 10)
            static_cast<TableItemHudGroup&>(*groups[i]).setNoteOutline(outline);
    }
}

void TableItemHudNoteEditor::setAlpha(uint8_t alpha)
{
    auto guard = lockItem();
    m_alpha = alpha;
}

// Keeps the scale for draw, which sizes the bitmap and frame with it. The side is cut to whole
// units: at scale 1.3, 12 becomes 15.6 and then 15.
void TableItemHudNoteEditor::calculate(wxGraphicsContext*, const scale_info& scale)
{
    auto guard = lockItem();
    m_scale = scale.size;
    const int side = static_cast<int>(12 * m_scale);
    m_size = wxSize(side, side);
}

// Works in two stages: a tinted bitmap per rating, made on first use and kept, then a fresh copy
// that receives the item's current alpha. Since alpha never enters the cache, items of different
// opacity can share it.
wxBitmap TableItemHudNoteEditor::iconBitmap() const
{
    if (m_loadBitmaps)
    {
        m_loadBitmaps = false;
        m_bmpNoteN = BitmapManager::inst().getBitmap(Options::getDataDirectory() + "/Images/Hud/notes-n.png");
    }
    if (!m_bmpNoteN.IsOk())
        return wxBitmap();
    int rating;
    uint8_t alpha;
    {
        auto guard = lockItem();
        rating = m_rating;
        alpha = m_alpha;
    }
    // Ratings the colour table does not know show the plain icon.
    if (rating < 0 || rating >= static_cast<int>(colourSlots))
        rating = 0;
    // Slots are indexed directly by rating. Slot 0 stays empty because rating 0 uses the plain
    // icon.
    if (m_bmpColors.size() < colourSlots)
        m_bmpColors.resize(colourSlots);
    if (rating != 0 && !m_bmpColors[rating].IsOk())
    {
        const wxColour colour = getHudNoteItemColor(rating, 255);
        wxImage image = m_bmpNoteN.ConvertToImage();
        unsigned char* data = image.GetData();
        const unsigned char parts[3] = {colour.Red(), colour.Green(), colour.Blue()};
        const size_t pixels = static_cast<size_t>(image.GetWidth()) * image.GetHeight();
        // wxImage stores red, green and blue in turn, so p % 3 selects the matching part of the
        // colour. The added 0.1 lifts dark pixels: for a part of 255, a source byte of 0 becomes
        // 25, 128 becomes 153, and 255 would reach 280.5 and is capped at 255.
        for (size_t p = 0; p < pixels * 3; ++p)
        {
            const double v = (data[p] / 255.0 + 0.1) * parts[p % 3];
            data[p] = v >= 255 ? 255 : static_cast<unsigned char>(v);
        }
        m_bmpColors[rating] = wxBitmap(image);
    }
    wxImage image = (rating == 0 ? m_bmpNoteN : m_bmpColors[rating]).ConvertToImage();
    if (!image.HasAlpha())
        image.InitAlpha();
    unsigned char* alphaData = image.GetAlpha();
    // Overwrites the whole alpha plane with one value, including any transparency the picture had
    // of its own.
    std::fill(alphaData, alphaData + static_cast<size_t>(image.GetWidth()) * image.GetHeight(), alpha);
    return wxBitmap(image);
}

void TableItemHudNoteEditor::draw(wxGraphicsContext* gc, const scale_info&, unsigned)
{
    if (!gc)
        return;
    // This call comes first for two reasons: it loads m_bmpNoteN, which the next test reads, and
    // it takes the item's lock itself.
    const wxBitmap icon = iconBitmap();
    if (!m_bmpNoteN.IsOk())
        return;
    auto guard = lockItem();
    if (icon.IsOk())
        gc->DrawBitmap(icon, 2, 1, icon.GetWidth() * m_scale, icon.GetHeight() * m_scale);
    if (m_hasNotes)
    {
        gc->SetPen(wxPen(wxColour(255, 255, 0, m_alpha), 1, wxPENSTYLE_SOLID));
        gc->SetBrush(*wxTRANSPARENT_BRUSH);
        // At scale 1 the frame starts at (1, 0) and measures 10 by 12, inside the 12 by 12 item.
        // The offsets are not scaled, only the sizes.
        gc->DrawRectangle(1, 0, 10 * m_scale, 12 * m_scale);
    }
}

bool TableItemHudNoteEditor::onClick(WindowUpdaterHud*, const wxPoint&, bool)
{
    // A snapshot taken under the lock, so a notes update on another thread cannot alter what the
    // dialog is given.
    const PlayerNotes notes = getPlayerNotes();
    if (notes.siteId == 0)
    {
        wxBell();
        logMessage(kComponent, "Error: Site/Player Never Set!");
        return false;
    }
    // Copied out so that the opener runs without the hook lock.
    DialogOpener open;
    {
        std::lock_guard<std::mutex> guard(g_openerLock);
        open = opener();
    }
    if (!open)
        return false;
    const DialogSignals dialog = open(notes);
    if (dialog.created)
    {
        // Each signal is optional. The handlers are static functions, so the slots hold no pointer
        // to this icon; the site and player arrive as signal arguments.
        if (dialog.toggleBuddy)
            sm_slots.addSlot(dialog.toggleBuddy->connect(new Slot_3_Func<int, const wxString&, bool>(
                dialog.toggleBuddy, &TableItemHudNoteEditor::onToggleBuddy)));
        if (dialog.save)
            sm_slots.addSlot(dialog.save->connect(new Slot_5_Func<int, const wxString&, int, const wxString&, bool&>(
                dialog.save, &TableItemHudNoteEditor::onSave)));
        if (dialog.replayApiNote)
            sm_slots.addSlot(dialog.replayApiNote->connect(new Slot_2_Func<const wxString&, const wxString&>(
                dialog.replayApiNote, &TableItemHudNoteEditor::onReplayApiNote)));
    }
    return true;
}

void TableItemHudNoteEditor::onToggleBuddy(int siteId, const wxString& player, bool buddy)
{
    logMessage(kComponent, "Toggle Buddy: " + player);
    HudCommand cmd(HUD_CMD_TOGGLE_BUDDY);
    cmd.push(siteId);
    cmd.push(player);
    cmd.push(buddy);
    WindowUpdaterHud::sm_signal_request.emit(cmd);
}

// Shares g_openerLock with the dialog opener; take that lock before touching the returned
// reference.
TableItemHudNoteEditor::SaveSender& saveSender()
{
    static TableItemHudNoteEditor::SaveSender sender;
    return sender;
}

TableItemHudNoteEditor::SaveSender TableItemHudNoteEditor::setSaveSender(SaveSender sender)
{
    std::lock_guard<std::mutex> guard(g_openerLock);
    std::swap(sender, saveSender());
    return sender;
}

// With a sender installed, its result is merged into sent; without one the request is emitted and
// sent keeps the value the caller gave it.
void TableItemHudNoteEditor::onSave(int siteId, const wxString& player, int rating, const wxString& note, bool& sent)
{
    logMessage(kComponent, "Note Save: Sending notes to tracker (" + player + ")");
    HudCommand cmd(HUD_CMD_NOTE_SAVE);
    cmd.push(siteId);
    cmd.push(player);
    cmd.push(rating);
    cmd.push(note);
    SaveSender send;
    {
        std::lock_guard<std::mutex> guard(g_openerLock);
        send = saveSender();
    }
    // The order of the operands matters: send runs even if sent is already false, and a false set
    // earlier is never turned back to true.
    if (send)
        sent = send(cmd) && sent;
    else
        WindowUpdaterHud::sm_signal_request.emit(cmd);
}

void TableItemHudNoteEditor::onReplayApiNote(const wxString& appId, const wxString& noteId)
{
    logMessage(kComponent, "Replay API Note: App: " + appId + "; Note ID: " + noteId);
    HudCommand cmd(HUD_CMD_REPLAY_API_NOTE);
    cmd.push(appId);
    cmd.push(noteId);
    WindowUpdaterHud::sm_signal_request.emit(cmd);
}

bool TableItemHudNoteEditor::hasNotes() const
{
    auto guard = lockItem();
    return m_hasNotes;
}

TableItemHudNoteEditor::PlayerNotes TableItemHudNoteEditor::getPlayerNotes() const
{
    auto guard = lockItem();
    // The values are matched to PlayerNotes by position, so they must follow its field order, with
    // the automatic notes ahead of the buddy flag.
    return PlayerNotes{m_siteId, m_player.Clone(), m_displayName.Clone(), m_rating, m_notes.Clone(),
                       m_autoNotes,  m_buddy,         m_apiNotes};
}
