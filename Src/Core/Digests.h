#pragma once

#include <cstdint>
#include <string>

#include <wx/string.h>

#include "Core/Buffer.h"

// MD5 digests printed as 32 lower-case hexadecimal digits, and the Base64 codecs.
// Everything here is a pure function: safe on any thread.

// Running state of one MD5 digest (RFC 1321).
struct md5_context
{
    uint32_t total[2];        // bytes fed so far, low half first
    uint32_t state[4];        // chaining words
    unsigned char buffer[64]; // input not yet processed
};

void md5_starts(md5_context* ctx);
// Runs the block function over one complete 64-byte block.
void md5_process(md5_context* ctx, const unsigned char block[64]);
// Pads, processes the last block and writes the 16 digest bytes.
void md5_finish(md5_context* ctx, unsigned char digest[16]);

class Md5
{
public:
    // MD5 of the text's UTF-8 bytes.
    static wxString generateChecksum(const wxString& text);
    // MD5 of the bytes; an empty buffer digests as empty input.
    static wxString generateChecksum(Buffer bytes);
    // MD5 of the first 2 x length bytes of the text written as 32-bit little-endian code
    // values. Anonymous player names and note-rule fingerprints are stored with this
    // digest, so the input must never change.
    static wxString generateChecksumUTF(const wxString& text);
    // MD5 of the whole file, read into memory; a file that cannot be read digests as
    // empty input.
    static wxString generateFileHash(const wxString& path);

    Md5() = delete;
};

// Base64 with "=" padding and no line breaks.
wxString vnxBase64Encode(Buffer bytes);

// Lenient decoder: drops CR and LF, reads every other character outside the alphabet as
// the value 63 and does not stop at padding (several padded groups decode one by one).
Buffer vnxBase64Decode(const wxString& text);
// The same on UTF-8 bytes (a mail body as read): a character of several bytes counts once.
Buffer vnxBase64Decode(const unsigned char* bytes, size_t size);

// Strict decoder for narrow byte strings (HTTP Basic credentials): decodes up to the end,
// the first "=" or the first byte outside the Base64 alphabet, and ignores the rest.
std::string base64_decode(const std::string& text);
