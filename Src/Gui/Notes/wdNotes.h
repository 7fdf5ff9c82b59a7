#pragma once

// The dialog in which the user edits one player's note (with its rating and buddy mark)
// or one hand's note: modeless, one per site and player name, at most one for hands. It
// loads the note when it opens and writes it on Save, before it closes: when a database
// cannot be reached or refuses the note, the dialog stays open with that database's
// message, and the databases written before keep the new note. The opener's signal hears
// once, after a save that changed something and reached every database, whether a note
// is now stored. Buddy changes are written at once and survive Cancel. GUI thread only.
#include <functional>

#include "Core/Array.h"
#include "Core/Signals.h"
#include "Core/SmartPointer.h"
#include "Gui/Controls/vnSaveControl.h"
#include "Gui/WindowDialog.h"

class vnNoteEditor;

class wdNotes : public WindowDialog, public vnSaveControl
{
public:
    using OpenerSignal = SmartPointer<Signal_1<bool>>;

    // `gameKind` (2 tournament, else cash) and `gameType` (below 1: every game type)
    // choose the automatic notes shown. `database` may list several names, one a line.
    static wdNotes* openPlayer(const wxString& database, int siteId, int gameKind, int gameType,
                               const wxString& player, const wxString& displayName, wxWindow* parent,
                               OpenerSignal signal);
    static wdNotes* openHand(const wxString& database, int siteId, const wxString& handNo, bool tournament,
                             wxWindow* parent, OpenerSignal signal);

    wdNotes(wxWindow* parent, const wxString& settingsName, const wxString& title, unsigned int style,
            OpenerSignal signal);
    ~wdNotes() override;

    void setPlayer(const wxString& database, int siteId, int gameKind, int gameType, const wxString& player,
                   const wxString& displayName);
    void setHand(const wxString& database, int siteId, const wxString& handNo, bool tournament);

    // Writes the note into every database; false (the dialog stays open, the user told)
    // when one failed.
    bool permitOkay() override;
    void postProcess() override;
    void saveSettings() override;
    void loadSettings() override;

    static void toggleBuddy(int siteId, const wxString& player, bool buddy);

    // Where buddy marks are kept (the players subsystem installs its list): whether a
    // player is a buddy, and the change of his mark. Until then no player is a buddy and
    // a change is only logged. Each returns the one it replaces.
    using BuddyRead = std::function<bool(const wxString& player, int siteId)>;
    using BuddyWrite = std::function<void(const wxString& player, int siteId, bool buddy)>;
    static BuddyRead setBuddyRead(BuddyRead read);
    static BuddyWrite setBuddyWrite(BuddyWrite write);

    vnNoteEditor* editor() const { return m_editor; }

    struct player_entry
    {
        int siteId = 0;
        wxString player;
        wdNotes* dialog = nullptr;
    };
    static Array<player_entry> m_players;
    static wdNotes* m_dlgHand;

private:
    // The user is told why the note was not kept.
    void saveFailed(const wxString& errors);
    void rememberLoaded(const wxString& note);

    wxString m_database;
    int m_siteId = 0;
    wxString m_player;
    wxString m_handNo;
    bool m_tournament = false;
    int m_storedRating = 0;
    wxString m_storedNote;
    // The editor's form of the stored note just after loading it (documents only).
    wxString m_loadedForm;
    vnNoteEditor* m_editor = nullptr;
    OpenerSignal m_signal;
    SlotContainer m_slots;
};
