#pragma once

#include <cstddef>

#include <wx/string.h>

#include "Core/Buffer.h"

// SHA-256 through OpenSSL's digest interface. Pure functions: safe on any thread.

// The 32 digest bytes of `size` bytes.
Buffer vnxSha256(const void* bytes, size_t size);
// The 32 digest bytes of the text's UTF-8 bytes.
Buffer vnxSha256(const wxString& text);
// The digest written as 64 lower-case hexadecimal digits.
wxString vnxSha256Hex(const wxString& text);
wxString vnxSha256Hex(const void* bytes, size_t size);
// The digest of a whole file, read in blocks; empty when the file cannot be read.
wxString vnxFileSha256Hex(const wxString& path);
