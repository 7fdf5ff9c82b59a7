#pragma once

#include <cstdint>
#include <mutex>

#include <wx/string.h>

#include "Core/Array.h"

class wxSerialize;

// The selection rules that choose a table's HUD profile. Each rule names a profile and
// the kind of table it is for (site, game, limit, seat count, players seated, speed);
// every criterion may be left open (0, "ANY"). Two lists are kept, one for cash and one
// for tournament tables, in "HudProfiles.vn4" of the user's data folder.
//
// Detection picks, among the matching rules of the table's list, the one of the highest
// priority (site x 100000 + game x 10000 + limit x 1000 + seats x 100 + players x 10 +
// speed); of two equal priorities the earlier in the list wins. A seats value stands for
// a set of seat counts (bit n-1 of its mask for a table of n seats), and a rule matches a
// table's seats when it holds every seat count of the table's.
//
// Threading: the table controller detects on its own thread while the GUI thread hands
// back edited lists. A list is never changed in place: every change builds a new list and
// puts it in place of the old one under a short lock, and detection walks the list it
// took, which stays alive and unchanged while it is walked.
class ProfileManager
{
public:
    // One selection rule. Criteria are indexes into the text tables below (the site is a
    // site identifier of the lookup tables); 0 is ANY everywhere.
    struct HudProfile
    {
        // The criteria and the name carry a prefix: the text accessors have their names.
        int32_t m_site = 0;
        int32_t m_game = 0;
        int32_t m_limit = 0;
        int32_t m_seats = 0;
        int32_t m_players = 0;
        int32_t m_speed = 0;
        wxString m_profile;

        wxString site() const;
        wxString game() const;
        wxString limit() const;
        wxString seats() const;
        wxString players() const;
        wxString speed() const;
        wxString profile() const { return m_profile; }

        void site(const wxString& text);
        void game(const wxString& text);
        void limit(const wxString& text);
        void seats(const wxString& text);
        void players(const wxString& text);
        void speed(const wxString& text);
        void profile(const wxString& text) { m_profile = text; }

        // Every criterion but the site lies within its table; logs the first that does not.
        bool valid() const;
        int32_t priority() const;
        // The six criteria are equal; the name is not compared.
        bool operator==(const HudProfile& other) const;

        // The rule that describes one table.
        static HudProfile fromTable(const wxString& type, int site, const wxString& game, const wxString& limit,
                                    int seats, int players, bool fastFold);
    };

    static const Array<wxString> strGames;
    static const Array<wxString> strLimits;
    static const Array<wxString> strSeats;
    static const Array<wxString> strPlayers;
    static const Array<wxString> strSpeed;
    // The seat choices offered for cash and tournament rules; a seats value is always an
    // index into strSeats.
    static const Array<wxString> strSeatsCash;
    static const Array<wxString> strSeatsTournament;

    // The seat counts a seats value stands for (bit n-1 for n seats); 0 for ANY.
    static uint16_t seatMask(int32_t seats);

    static ProfileManager sm_inst;

    ProfileManager() = default;
    ~ProfileManager() = default;
    ProfileManager(const ProfileManager&) = delete;
    ProfileManager& operator=(const ProfileManager&) = delete;

    // The profile name for the table; type "Cash" works on the cash list, any other text
    // on the tournament list. Loads the rules on first use.
    wxString detectProfile(const wxString& type, int site, const wxString& game, const wxString& limit, int seats,
                           int players, bool fastFold);
    // Makes tables of the table's kind use the profile; loads the rules on first use.
    void addProfile(const wxString& profile, const wxString& type, int site, const wxString& game,
                    const wxString& limit, int seats, int players, bool fastFold);
    // Re-points a rule of exactly this kind or appends the rule under the name; saves.
    void addProfile(const wxString& profile, const wxString& type, HudProfile& rule);
    // Renames or removes the first rule that names the profile (the list chosen by the
    // name's "Cash - " prefix) and saves; loads the rules first.
    void renameProfile(const wxString& oldName, const wxString& newName);
    void deleteProfile(const wxString& name);

    // Copies of the lists (loaded first).
    Array<HudProfile> getCashProfiles();
    Array<HudProfile> getTrnyProfiles();
    // Replace a list by a copy of the rules; memory only.
    void setCashProfiles(const Array<HudProfile>& rules);
    void setTrnyProfiles(const Array<HudProfile>& rules);

    // Reads the file into both lists and adds the default rules.
    void load();
    // Writes both lists to the file, keeping the previous file as ".backup".
    void save();
    bool isLoaded() const;

    static Array<HudProfile> loadHudProfiles(wxSerialize& stream);
    static void saveHudProfiles(wxSerialize& stream, const Array<HudProfile>& rules);
    // Keeps one copy of a file of an older version: ".vn4" becomes ".<version>.vn4.backup",
    // never overwritten.
    static void backupFile(const wxString& path, int version);
    static wxString rulesFilePath();

private:
    static Array<HudProfile> copyOf(const Array<HudProfile>& rules);
    void loadIfNeeded();
    Array<HudProfile> listFor(bool cash) const;
    void replaceList(bool cash, const Array<HudProfile>& rules);

    mutable std::mutex listMutex;
    bool loaded = false;
    Array<HudProfile> cashProfiles;
    Array<HudProfile> trnyProfiles;
    // Only one load runs; later callers wait for it.
    std::mutex loadMutex;
};
