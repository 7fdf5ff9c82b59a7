#pragma once

// One Jotwell rule: the note text written for every player of an imported hand that meets
// the player filter (and, when one is set, whose hand holds another player meeting the
// opponent filter), and the per-database and per-installation settings of the engine.
//
// Threads: a rule is a plain value; copies share nothing (the filters copy themselves).
// The options read and write through the settings stores, which take their own locks.
#include <cstdint>

#include <wx/datetime.h>
#include <wx/string.h>

#include "Core/Array.h"
#include "Core/SmartPointer.h"
#include "Filters/Filter.h"

class Connection;

struct AutoNoteRule
{
    // Bits of `flags`; the other bits keep what the file held.
    enum : uint32_t
    {
        tournament = 0x1,
        holdem = 0x10,
        omaha = 0x20,
        omahaHiLo = 0x40,
        active = 0x1000,
        gameTypes = holdem | omaha | omahaHiLo,
    };
    static constexpr int kCategoryCount = 5; // Overall, Preflop, Flop, Turn, River

    wxString name;
    wxString text;
    // MD5 of the name, set by every validation; the notes store it as `uuid_name`.
    wxString id;
    int32_t category = 0;
    Filter playerFilter;
    Filter opponentFilter;
    Filter extraFilter1;
    Filter extraFilter2;
    uint32_t flags = 0;

    bool isActive() const { return (flags & active) != 0; }
    bool isTournament() const { return (flags & tournament) != 0; }
    void setFlag(uint32_t bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); }
    // Whether the rule applies to hands of that `id_gametype` (1 Holdem, 2 Omaha, 3 Omaha
    // Hi/Lo; any other matches no rule).
    bool appliesToGameType(int gameType) const;
};

// The note variables written in rule texts, in the order the editor offers them.
extern const wxChar* const kAutoNoteVariables[4];

// The entry the validation keeps in the player filter of a rule that shows hole cards.
extern const wxChar* const kKnownHolecardsFilter;

class AutoNotesOptions
{
public:
    AutoNotesOptions() = delete;

    // The start of the day from which hands are noted; 1 January of this year when never
    // set (local time).
    static wxDateTime handsSinceDate(const SmartPointer<Connection>& connection, bool tournament);
    static wxDateTime handsSinceDate(const wxString& database, bool tournament);
    static bool handsSinceDate(const wxString& database, bool tournament, const wxDateTime& date);

    // Whether the hero's own seats get no automatic notes ("true" exactly; default true).
    static bool dontNoteHero(const SmartPointer<Connection>& connection, bool tournament);
    static bool dontNoteHero(const wxString& database, bool tournament);
    static bool dontNoteHero(const wxString& database, bool tournament, bool value);

    // The ids of players left without automatic notes.
    static Array<int> ignoreList(const wxString& database, bool tournament);
    static bool ignoreList(const wxString& database, bool tournament, const Array<int>& players);

    // Jotwell/Enable of the main settings file (default on; nothing writes it).
    static bool enabled();
    // Jotwell/PurgeDays (default 60).
    static int purgeDays();
    static void purgeDays(int days);

    // The stored forms, shared by the readers above and their tests.
    static wxString formatSinceDate(const wxDateTime& date);
    static wxDateTime parseSinceDate(const wxString& stored);
    static Array<int> parseIgnoreList(const wxString& stored);
    static wxString formatIgnoreList(const Array<int>& players);
};
