#pragma once

#include <cstdint>
#include <string>

#include <wx/string.h>

#include "Core/Array.h"

// Splits a text at single delimiter characters, but never inside a registered container
// (a pair of open and close texts such as quotes or brackets), so that a comma inside
// parentheses or a space inside a quoted string does not split. The SQL rewriting, the
// expression parser and the mail-header reader all rely on it.
//
// A tokenizer is made and used by one thread at a time; tokenize() only reads it.
class StringTokenizer
{
public:
    enum container_type_e
    {
        // Nothing else is recognised inside: a quote may hold brackets.
        CONTAINER_QUOTE = 1,
        // Other containers of any kind may open and nest inside.
        CONTAINER_BRACKET = 2,
    };

    // Flags of tokenize(), a bit set.
    // Every delimiter met outside containers is also returned, as a one-character token
    // right after the token that it ends.
    static constexpr int64_t TOKENIZE_RETURN_DELIMITERS = 1;
    // Tokens are returned with white space stripped at both ends.
    static constexpr int64_t TOKENIZE_TRIM = 2;
    // A non-empty token that is empty after stripping is dropped (unless
    // TOKENIZE_RETURN_EMPTY is set).
    static constexpr int64_t TOKENIZE_SKIP_BLANK = 4;
    // An empty token (adjacent delimiters, a delimiter at the start) is returned as an
    // empty text; also keeps the tokens TOKENIZE_SKIP_BLANK would drop.
    static constexpr int64_t TOKENIZE_RETURN_EMPTY = 8;
    // A backslash and the character after it are ordinary characters of the token.
    static constexpr int64_t TOKENIZE_BACKSLASH_ESCAPES = 16;

    // Most containers that may be open at once.
    static constexpr int MAX_OPEN_CONTAINERS = 100;

    StringTokenizer();
    ~StringTokenizer();

    // Registers a container pair (copies of both texts). Open and close texts are never
    // empty; the same text may be both (quotes).
    void addContainer(const wxString& open, const wxString& close, container_type_e kind);

    // Splits `text` at any character of `delimiters` outside containers. Throws Exception
    // "Too many containers for StringTokenizer to parse" when more than
    // MAX_OPEN_CONTAINERS would be open at once. Unclosed containers close silently at the
    // end of the text; stray close texts and unknown flag bits are ignored.
    Array<wxString> tokenize(const wxString& text, const wxString& delimiters, int64_t flags) const;

private:
    struct Container
    {
        std::wstring open;
        std::wstring close;
        container_type_e kind = CONTAINER_QUOTE;
    };

    Array<Container> m_containers;
};
