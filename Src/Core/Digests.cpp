/*
 * Computes MD5 digests as hexadecimal text and converts bytes to and from Base64. The Md5 methods
 * turn text, buffers or files into a byte range, which digestBytes runs through md5_starts,
 * md5_process for each complete block and md5_finish, in that order, on a context local to the
 * call. Two Base64 decoders follow different rules: vnxBase64Decode skips line breaks and gives
 * unknown characters a value, while base64_decode stops at the first byte it does not know. Both
 * work from lookup tables built at compile time, and neither reports malformed input to its
 * caller.
 */
#include "Core/Digests.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "Core/FileFunctions.h"

// ---------------------------------------------------------------------------------------
// MD5 (RFC 1321)

namespace
{
// Assembles the word byte by byte, so the result depends on neither the host's byte order nor the
// alignment of p: 01 02 03 04 gives 0x04030201. The casts come before the shifts because a
// promoted int could overflow when shifted by 24.
inline uint32_t loadLe32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline void storeLe32(uint32_t v, unsigned char* p)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

// n must lie between 1 and 31: with 0 the right shift would be by 32, which is undefined for a
// 32-bit value. The steps of md5_process use 4 to 23.
inline uint32_t rotl(uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

// The digest of a byte sequence as the system computes it everywhere: the byte count is
// set once, the complete blocks are processed straight from the input and the remainder
// becomes the pending block.
void digestBytes(const unsigned char* data, size_t size, unsigned char digest[16])
{
    md5_context ctx;
    md5_starts(&ctx);
    if (size > 0)
    {
        // md5_finish finds the length of the pending block from total, so the count must be set
        // before it runs. For 150 bytes two blocks are processed, pos stops at 128 and 22 bytes
        // are copied; md5_finish gets the same 22 from 150 & 63.
        const uint64_t count = size;
        ctx.total[0] = static_cast<uint32_t>(count);
        ctx.total[1] = static_cast<uint32_t>(count >> 32);
        size_t pos = 0;
        // Comparing the remaining bytes, instead of pos + 64 with size, cannot overflow, since pos
        // never exceeds size.
        for (; size - pos >= 64; pos += 64)
            md5_process(&ctx, data + pos);
        if (pos < size)
            std::memcpy(ctx.buffer, data + pos, size - pos);
    }
    md5_finish(&ctx, digest);
}

// The high half of each byte comes first, so 0xD4 becomes "d4". The array has no terminating zero,
// which is why the length of 32 is passed along with it.
wxString hexDigest(const unsigned char digest[16])
{
    static const char digits[] = "0123456789abcdef";
    char text[32];
    for (int i = 0; i < 16; ++i)
    {
        text[2 * i] = digits[digest[i] >> 4];
        text[2 * i + 1] = digits[digest[i] & 0x0F];
    }
    return wxString::FromAscii(text, 32);
}

wxString checksumOf(const unsigned char* data, size_t size)
{
    unsigned char digest[16];
    digestBytes(data, size, digest);
    return hexDigest(digest);
}
}

// Must run before the first block. The buffer is left unset, because md5_finish overwrites
// everything in it beyond the pending bytes.
void md5_starts(md5_context* ctx)
{
    ctx->total[0] = 0;
    ctx->total[1] = 0;
    ctx->state[0] = 0x67452301;
    ctx->state[1] = 0xEFCDAB89;
    ctx->state[2] = 0x98BADCFE;
    ctx->state[3] = 0x10325476;
}

// Mixes one 64-byte block into ctx->state. It leaves total and buffer alone, so the caller keeps
// the byte count, and the block may be ctx->buffer itself, as in md5_finish.
void md5_process(md5_context* ctx, const unsigned char block[64])
{
    uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = loadLe32(block + 4 * i);

    // The steps change these copies; the state keeps its values from before the block, because the
    // results are added to them at the end.
    uint32_t a = ctx->state[0];
    uint32_t b = ctx->state[1];
    uint32_t c = ctx->state[2];
    uint32_t d = ctx->state[3];

// Expands to two statements, so it cannot be the unbraced body of an if or a loop. The parameter
// is called x_ because x inside the macro means the array of message words.
#define VN_MD5_STEP(f, w, x_, y, z, k, s, t) \
    w += f(x_, y, z) + x[k] + (t);         \
    w = rotl(w, s) + x_;

// F picks bits from y where x_ has a 1 and from z where it has a 0, written without a NOT. G does
// the same with z choosing between x_ and y.
#define VN_MD5_F(x_, y, z) ((z) ^ ((x_) & ((y) ^ (z))))
#define VN_MD5_G(x_, y, z) ((y) ^ ((z) & ((x_) ^ (y))))
#define VN_MD5_H(x_, y, z) ((x_) ^ (y) ^ (z))
#define VN_MD5_I(x_, y, z) ((y) ^ ((x_) | ~(z)))

    // Four rounds of sixteen steps, each round using every message word once. For step i from 0
    // the word index is i in the first round, then (5i + 1), (3i + 5) and 7i, all modulo 16. The
    // variables shift one place from step to step, so each step builds on the word just changed;
    // the order of the lines is therefore part of the result.
    VN_MD5_STEP(VN_MD5_F, a, b, c, d, 0, 7, 0xD76AA478)
    VN_MD5_STEP(VN_MD5_F, d, a, b, c, 1, 12, 0xE8C7B756)
    VN_MD5_STEP(VN_MD5_F, c, d, a, b, 2, 17, 0x242070DB)
    VN_MD5_STEP(VN_MD5_F, b, c, d, a, 3, 22, 0xC1BDCEEE)
    VN_MD5_STEP(VN_MD5_F, a, b, c, d, 4, 7, 0xF57C0FAF)
    VN_MD5_STEP(VN_MD5_F, d, a, b, c, 5, 12, 0x4787C62A)
    VN_MD5_STEP(VN_MD5_F, c, d, a, b, 6, 17, 0xA8304613)
    VN_MD5_STEP(VN_MD5_F, b, c, d, a, 7, 22, 0xFD469501)
    VN_MD5_STEP(VN_MD5_F, a, b, c, d, 8, 7, 0x698098D8)
    VN_MD5_STEP(VN_MD5_F, d, a, b, c, 9, 12, 0x8B44F7AF)
    VN_MD5_STEP(VN_MD5_F, c, d, a, b, 10, 17, 0xFFFF5BB1)
    VN_MD5_STEP(VN_MD5_F, b, c, d, a, 11, 22, 0x895CD7BE)
    VN_MD5_STEP(VN_MD5_F, a, b, c, d, 12, 7, 0x6B901122)
    VN_MD5_STEP(VN_MD5_F, d, a, b, c, 13, 12, 0xFD987193)
    VN_MD5_STEP(VN_MD5_F, c, d, a, b, 14, 17, 0xA679438E)
    VN_MD5_STEP(VN_MD5_F, b, c, d, a, 15, 22, 0x49B40821)

    VN_MD5_STEP(VN_MD5_G, a, b, c, d, 1, 5, 0xF61E2562)
    VN_MD5_STEP(VN_MD5_G, d, a, b, c, 6, 9, 0xC040B340)
    VN_MD5_STEP(VN_MD5_G, c, d, a, b, 11, 14, 0x265E5A51)
    VN_MD5_STEP(VN_MD5_G, b, c, d, a, 0, 20, 0xE9B6C7AA)
    VN_MD5_STEP(VN_MD5_G, a, b, c, d, 5, 5, 0xD62F105D)
    VN_MD5_STEP(VN_MD5_G, d, a, b, c, 10, 9, 0x02441453)
    VN_MD5_STEP(VN_MD5_G, c, d, a, b, 15, 14, 0xD8A1E681)
    VN_MD5_STEP(VN_MD5_G, b, c, d, a, 4, 20, 0xE7D3FBC8)
    VN_MD5_STEP(VN_MD5_G, a, b, c, d, 9, 5, 0x21E1CDE6)
    VN_MD5_STEP(VN_MD5_G, d, a, b, c, 14, 9, 0xC33707D6)
    VN_MD5_STEP(VN_MD5_G, c, d, a, b, 3, 14, 0xF4D50D87)
    VN_MD5_STEP(VN_MD5_G, b, c, d, a, 8, 20, 0x455A14ED)
    VN_MD5_STEP(VN_MD5_G, a, b, c, d, 13, 5, 0xA9E3E905)
    VN_MD5_STEP(VN_MD5_G, d, a, b, c, 2, 9, 0xFCEFA3F8)
    VN_MD5_STEP(VN_MD5_G, c, d, a, b, 7, 14, 0x676F02D9)
    VN_MD5_STEP(VN_MD5_G, b, c, d, a, 12, 20, 0x8D2A4C8A)

    VN_MD5_STEP(VN_MD5_H, a, b, c, d, 5, 4, 0xFFFA3942)
    VN_MD5_STEP(VN_MD5_H, d, a, b, c, 8, 11, 0x8771F681)
    VN_MD5_STEP(VN_MD5_H, c, d, a, b, 11, 16, 0x6D9D6122)
    VN_MD5_STEP(VN_MD5_H, b, c, d, a, 14, 23, 0xFDE5380C)
    VN_MD5_STEP(VN_MD5_H, a, b, c, d, 1, 4, 0xA4BEEA44)
    VN_MD5_STEP(VN_MD5_H, d, a, b, c, 4, 11, 0x4BDECFA9)
    VN_MD5_STEP(VN_MD5_H, c, d, a, b, 7, 16, 0xF6BB4B60)
    VN_MD5_STEP(VN_MD5_H, b, c, d, a, 10, 23, 0xBEBFBC70)
    VN_MD5_STEP(VN_MD5_H, a, b, c, d, 13, 4, 0x289B7EC6)
    VN_MD5_STEP(VN_MD5_H, d, a, b, c, 0, 11, 0xEAA127FA)
    VN_MD5_STEP(VN_MD5_H, c, d, a, b, 3, 16, 0xD4EF3085)
    VN_MD5_STEP(VN_MD5_H, b, c, d, a, 6, 23, 0x04881D05)
    VN_MD5_STEP(VN_MD5_H, a, b, c, d, 9, 4, 0xD9D4D039)
    VN_MD5_STEP(VN_MD5_H, d, a, b, c, 12, 11, 0xE6DB99E5)
    VN_MD5_STEP(VN_MD5_H, c, d, a, b, 15, 16, 0x1FA27CF8)
    VN_MD5_STEP(VN_MD5_H, b, c, d, a, 2, 23, 0xC4AC5665)

    VN_MD5_STEP(VN_MD5_I, a, b, c, d, 0, 6, 0xF4292244)
    VN_MD5_STEP(VN_MD5_I, d, a, b, c, 7, 10, 0x432AFF97)
    VN_MD5_STEP(VN_MD5_I, c, d, a, b, 14, 15, 0xAB9423A7)
    VN_MD5_STEP(VN_MD5_I, b, c, d, a, 5, 21, 0xFC93A039)
    VN_MD5_STEP(VN_MD5_I, a, b, c, d, 12, 6, 0x655B59C3)
    VN_MD5_STEP(VN_MD5_I, d, a, b, c, 3, 10, 0x8F0CCC92)
    VN_MD5_STEP(VN_MD5_I, c, d, a, b, 10, 15, 0xFFEFF47D)
    VN_MD5_STEP(VN_MD5_I, b, c, d, a, 1, 21, 0x85845DD1)
    VN_MD5_STEP(VN_MD5_I, a, b, c, d, 8, 6, 0x6FA87E4F)
    VN_MD5_STEP(VN_MD5_I, d, a, b, c, 15, 10, 0xFE2CE6E0)
    VN_MD5_STEP(VN_MD5_I, c, d, a, b, 6, 15, 0xA3014314)
    VN_MD5_STEP(VN_MD5_I, b, c, d, a, 13, 21, 0x4E0811A1)
    VN_MD5_STEP(VN_MD5_I, a, b, c, d, 4, 6, 0xF7537E82)
    VN_MD5_STEP(VN_MD5_I, d, a, b, c, 11, 10, 0xBD3AF235)
    VN_MD5_STEP(VN_MD5_I, c, d, a, b, 2, 15, 0x2AD7D2BB)
    VN_MD5_STEP(VN_MD5_I, b, c, d, a, 9, 21, 0xEB86D391)

#undef VN_MD5_STEP
#undef VN_MD5_F
#undef VN_MD5_G
#undef VN_MD5_H
#undef VN_MD5_I

    ctx->state[0] += a;
    ctx->state[1] += b;
    ctx->state[2] += c;
    ctx->state[3] += d;
}

// Pads and processes the last block or two, then writes the state as 16 bytes. It changes the
// buffer and the state, so a context can be finished only once and needs md5_starts before another
// use.
void md5_finish(md5_context* ctx, unsigned char digest[16])
{
    // The length is counted in bits, hence the shift by 3. It is joined to 64 bits first, so that
    // the top bits of total[0] carry into the upper half.
    const uint64_t bits = ((static_cast<uint64_t>(ctx->total[1]) << 32) | ctx->total[0]) << 3;
    size_t pending = ctx->total[0] & 0x3F;

    // One 0x80 byte, zeros up to 56 modulo 64, then the bit count (little-endian).
    ctx->buffer[pending++] = 0x80;
    // The length needs the last 8 bytes of a block. With 55 pending bytes the marker makes 56 and
    // the length still fits; with 60 it makes 61, so 3 zeros close this block and the length goes
    // into another one.
    if (pending > 56)
    {
        std::memset(ctx->buffer + pending, 0, 64 - pending);
        md5_process(ctx, ctx->buffer);
        pending = 0;
    }
    std::memset(ctx->buffer + pending, 0, 56 - pending);
    storeLe32(static_cast<uint32_t>(bits), ctx->buffer + 56);
    storeLe32(static_cast<uint32_t>(bits >> 32), ctx->buffer + 60);
    md5_process(ctx, ctx->buffer);

    for (int i = 0; i < 4; ++i)
        storeLe32(ctx->state[i], digest + 4 * i);
}

wxString Md5::generateChecksum(const wxString& text)
{
    // Naming Buffer selects the overload for bytes; passing the text on as it is would call this
    // method again. The bytes digested are those the Buffer constructor makes of the text.
    return generateChecksum(Buffer(text));
}

wxString Md5::generateChecksum(Buffer bytes)
{
    // An empty buffer still gets a checksum, that of zero bytes, and its data pointer is not
    // requested.
    const int size = bytes.getSize();
    if (size <= 0)
        return checksumOf(nullptr, 0);
    return checksumOf(static_cast<const unsigned char*>(bytes.getData(0)), static_cast<size_t>(size));
}

wxString Md5::generateChecksumUTF(const wxString& text)
{
    // Each character as four little-endian bytes, of which only the first half of the
    // whole sequence is digested.
    const size_t length = text.length();
    // For three characters 12 bytes are stored and 6 digested: the first character and the low two
    // bytes of the second. Texts that differ only after that point share a checksum.
    std::vector<unsigned char> bytes(4 * length);
    size_t i = 0;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it, ++i)
        storeLe32(static_cast<uint32_t>(static_cast<wxUniChar>(*it).GetValue()), bytes.data() + 4 * i);
    return checksumOf(bytes.data(), 2 * length);
}

wxString Md5::generateFileHash(const wxString& path)
{
    // A read that returns an empty buffer yields the checksum of zero bytes, not an empty string.
    return generateChecksum(wxReadFileToBuffer(path, 0));
}

// ---------------------------------------------------------------------------------------
// Base64 (RFC 4648 alphabet)

namespace
{
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Position of each byte in the alphabet, -1 for every byte outside it.
struct AlphabetIndex
{
    signed char pos[256];
    constexpr AlphabetIndex()
        : pos()
    {
        // Every entry needs the -1 first, because 0 is a valid position, that of "A".
        for (int i = 0; i < 256; ++i)
            pos[i] = -1;
        for (int i = 0; i < 64; ++i)
            pos[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
    }
};
constexpr AlphabetIndex kIndex;

// The lenient decoder's value of each byte: the alphabet's values, 63 for every other
// character ("/" included; "=" also marks padding), CR and LF dropped, and UTF-8
// continuation bytes dropped so that a character of several bytes counts once.
enum : unsigned char
{
    // Both markers lie just above the 6-bit values and have bit 6 set. The decoder relies on this
    // to test four characters at once by OR-ing their values; a new marker must be 64 or more as
    // well.
    kBase64Skip = 64,
    kBase64Pad = 65
};

constexpr std::array<unsigned char, 256> makeBase64Table()
{
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c)
    {
        // The default covers "/" and also the lead bytes of UTF-8 sequences: C3 A9 gives one 63
        // for C3, and A9 is skipped.
        unsigned char v = 63;
        if (c >= 'A' && c <= 'Z')
            v = static_cast<unsigned char>(c - 'A');
        else if (c >= 'a' && c <= 'z')
            v = static_cast<unsigned char>(c - 'a' + 26);
        else if (c >= '0' && c <= '9')
            v = static_cast<unsigned char>(c - '0' + 52);
        else if (c == '+')
            v = 62;
        else if (c == '=')
            v = kBase64Pad;
        else if (c == '\r' || c == '\n' || (c >= 0x80 && c < 0xC0))
            v = kBase64Skip;
        t[static_cast<size_t>(c)] = v;
    }
    return t;
}
constexpr std::array<unsigned char, 256> kBase64Table = makeBase64Table();

}

// Produces one unbroken line, padded with "=" to a multiple of four characters. The single byte
// 0x4D becomes "TQ==": 19 is "T", and the two bits left over, followed by zeros, make 16, "Q".
wxString vnxBase64Encode(Buffer bytes)
{
    const int size = bytes.getSize();
    if (size <= 0)
        return wxString();
    const unsigned char* data = static_cast<const unsigned char*>(bytes.getData(0));

    // The output is sized once and written in place.
    const size_t length = (static_cast<size_t>(size) + 2) / 3 * 4;
    wxString out;
    {
        // The text reaches out only when this buffer object is destroyed, so the inner braces must
        // close before the return. SetLength tells it how many characters are valid.
        wxStringBufferLength buffer(out, length + 3);
        wxChar* o = buffer;
        for (int i = 0; i < size; i += 3)
        {
            const int have = size - i >= 3 ? 3 : size - i;
            const unsigned b1 = data[i];
            // Bytes beyond the end count as 0, which fills the unused low bits of the last real
            // digit and avoids reading past the data.
            const unsigned b2 = have > 1 ? data[i + 1] : 0;
            const unsigned b3 = have > 2 ? data[i + 2] : 0;
            *o++ = kAlphabet[b1 >> 2];
            *o++ = kAlphabet[((b1 << 4) & 0x3F) | (b2 >> 4)];
            *o++ = have == 1 ? '=' : kAlphabet[((b2 << 2) & 0x3F) | (b3 >> 6)];
            *o++ = have < 3 ? '=' : kAlphabet[b3 & 0x3F];
        }
        buffer.SetLength(length);
    }
    return out;
}

// Accepts input with line breaks, foreign characters and missing padding. Padding does not end the
// decoding, so "TQ==TQ==" gives two bytes 0x4D.
Buffer vnxBase64Decode(const unsigned char* s, size_t size)
{
    if (size == 0)
        return Buffer();
    // Room for three bytes per whole group and three more for a short last one: 10 characters
    // reserve 9 bytes and can fill them all. The output pointer is not checked later, so this
    // bound must hold.
    Buffer out(static_cast<int>(size / 4 * 3 + 3));
    unsigned char* const first = out.getData();
    unsigned char* o = first;
    unsigned values[4] = {0, 0, 0, 0};
    bool padding[4] = {false, false, false, false};
    int held = 0;
    // Writes the group held in values and starts a new one. Only "=" in the third or fourth place
    // drops a byte; in the first two places it merely counts as 63. The casts cut off bits that
    // belong to the byte before.
    auto flush = [&]() {
        *o++ = static_cast<unsigned char>((values[0] << 2) | (values[1] >> 4));
        if (!padding[2])
            *o++ = static_cast<unsigned char>((values[1] << 4) | (values[2] >> 2));
        if (!padding[3])
            *o++ = static_cast<unsigned char>((values[2] << 6) | values[3]);
        held = 0;
    };
    size_t i = 0;
    while (i < size)
    {
        // Whole groups of four alphabet characters between line breaks: the common case.
        if (held == 0)
        {
            // Runs only with no characters held, since otherwise these four would straddle two
            // groups. Anything unusual, or a tail under four characters, falls through to the
            // single-character path, and this loop resumes after the next complete group.
            while (i + 4 <= size)
            {
                const unsigned a = kBase64Table[s[i]], b = kBase64Table[s[i + 1]], c = kBase64Table[s[i + 2]],
                               d = kBase64Table[s[i + 3]];
                if ((a | b | c | d) >= 64)
                    break;
                o[0] = static_cast<unsigned char>((a << 2) | (b >> 4));
                o[1] = static_cast<unsigned char>((b << 4) | (c >> 2));
                o[2] = static_cast<unsigned char>((c << 6) | d);
                o += 3;
                i += 4;
            }
            // The loop above may have used up the input exactly; without this exit the next line
            // would read past its end.
            if (i >= size)
                break;
        }
        const unsigned t = kBase64Table[s[i++]];
        if (t == kBase64Skip)
            continue;
        values[held] = t == kBase64Pad ? 63 : t;
        padding[held] = t == kBase64Pad;
        if (++held == 4)
            flush();
    }
    if (held > 0)
    {
        // A short last group is completed with "A".
        for (int k = held; k < 4; ++k)
        {
            values[k] = 0;
            // Clears marks left by an earlier padded group. The filled-in places count as data, so
            // "TQ" gives 4D 00 00, where "TQ==" gives only 4D.
            padding[k] = false;
        }
        flush();
    }
    const int produced = static_cast<int>(o - first);
    // Input made up only of skipped bytes, such as line breaks, ends here with nothing written.
    if (produced == 0)
        return Buffer();
    out.truncate(produced);
    return out;
}

Buffer vnxBase64Decode(const wxString& text)
{
    // Every character outside ASCII counts as 63, as "*" does.
    std::string narrow;
    narrow.reserve(text.length());
    for (const wxUniChar c : text)
    {
        const auto v = static_cast<wxUniChar::value_type>(c);
        // Cutting a larger value down to one byte could hit the alphabet by accident: U+0141 would
        // turn into 0x41, "A". The "*" keeps one character as one digit.
        narrow.push_back(v < 0x80 ? static_cast<char>(v) : '*');
    }
    return vnxBase64Decode(reinterpret_cast<const unsigned char*>(narrow.data()), narrow.size());
}

// Returns what was decoded before the first unknown byte, so a line break cuts the result short.
// Missing padding makes no difference: "TQ" and "TQ==" both give "M".
std::string base64_decode(const std::string& text)
{
    std::string out;
    out.reserve(text.size() / 4 * 3 + 2);

    unsigned group[4];
    int held = 0;
    for (const char ch : text)
    {
        // Decoding ends at "=" and at the first byte outside the alphabet (letters and
        // digits beyond ASCII have no position in it, whatever the locale says).
        const int pos = kIndex.pos[static_cast<unsigned char>(ch)];
        if (pos < 0)
            break;
        group[held++] = static_cast<unsigned>(pos);
        if (held == 4)
        {
            out += static_cast<char>((group[0] << 2) | ((group[1] >> 4) & 3));
            out += static_cast<char>(((group[1] & 0x0F) << 4) | ((group[2] >> 2) & 0x0F));
            // The sum equals an OR here, because the shifted part has its low six bits clear.
            out += static_cast<char>(((group[2] & 3) << 6) + group[3]);
            held = 0;
        }
    }
    // Two leftover characters carry 12 bits and give one byte, three carry 18 and give two, so
    // "TWE" becomes "Ma"; the spare bits are dropped. A single one holds only 6 bits, too few for
    // a byte, and is ignored.
    if (held >= 2)
    {
        for (int i = held; i < 4; ++i)
            group[i] = 0;
        out += static_cast<char>((group[0] << 2) | ((group[1] >> 4) & 3));
        if (held == 3)
            out += static_cast<char>(((group[1] & 0x0F) << 4) | ((group[2] >> 2) & 0x0F));
    }
    return out;
}
