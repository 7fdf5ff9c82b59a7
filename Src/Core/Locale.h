#pragma once

#include <cstdint>

#include <wx/string.h>

// Process-wide values of the core utilities, made before main runs (ahead of ordinary
// static objects of the program, so other static initialisers may use them).

// The empty text, the common empty default.
extern const wxString vnxEmptyString;
// The native path separator, one character ("/").
extern const wxString vnxPathSeparator;
// The end of every log line: one line feed, so that every tool of the system reads the
// log line by line.
extern const wxString vnxNativeLineEnd;

// The process-wide 64-bit Mersenne Twister. It starts with the standard default seed 5489;
// vnxRandomSeed (Core/DateFunctions.h) reseeds it once at start-up. Both calls lock the
// engine, so threads may draw at the same time.
void vnxRandomEngineSeed(const uint32_t* values, int count);
uint64_t vnxRandomEngineDraw();

// The user's locale identifier in the system's underscore form ("de_CH"), read on every
// call from LC_ALL, LC_MESSAGES or LANG (the first one set). The encoding and modifier
// ("de_CH.UTF-8@euro") are dropped; the C and POSIX locales and an unset environment
// count as "en_US".
wxString vnxSystemLocaleIdentifier();

// The user's locale identifier in hyphenated form ("de-CH"), read once and cached; any
// thread may call it.
wxString vnLocale();
