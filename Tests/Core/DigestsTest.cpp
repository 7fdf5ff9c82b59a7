/*
 * Checks MD5 digests and base64 conversion against fixed results. The helpers bytesOf and stringOf
 * move data between std::string and Buffer by length, so zero bytes inside the data survive. The
 * MD5 tests feed the same algorithm from buffers, text, wide code values and files. The base64
 * tests run one encoder against two decoders, which agree on well-formed input, and then pin down
 * how each of them treats irregular input, where they differ.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Digests.h"
#include "Support/TestSupport.h"

namespace
{
Buffer bytesOf(const std::string& s)
{
    return Buffer(static_cast<int>(s.size()), s.data());
}

std::string stringOf(const Buffer& b)
{
    // An empty buffer has no byte 0 to point at, so it is answered before getData(0) is called.
    if (b.getSize() == 0)
        return std::string();
    return std::string(reinterpret_cast<const char*>(b.getData(0)), static_cast<size_t>(b.getSize()));
}
}

// RFC 1321 appendix A.5, plus lengths around the 56- and 64-byte padding boundaries.
TEST(Md5, MatchesPublishedDigests)
{
    struct Case
    {
        std::string input;
        const char* digest;
    };
    // MD5 appends one marker byte and an 8-byte length, then fills up to a multiple of 64. So 55
    // bytes still fit one block (55 + 9 = 64) while 56 need a second, and 119 fit two blocks (119
    // + 9 = 128) while 120 need a third.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {std::string(57, 'a'), "652b906d60af96844ebd21b674f35e93"},
        {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
        {std::string(119, 'a'), "8a7bd0732ed6a28ce75f6dabc90e1613"},
        {std::string(120, 'a'), "5f61c0ccad4cac44c75ff505e1f1e537"},
        {std::string(1000, 'a'), "cabe45dcc9ae5b66ba86600cca6b8ba8"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("length " + std::to_string(c.input.size()));
        EXPECT_EQ(Md5::generateChecksum(bytesOf(c.input)), c.digest);
        // The inputs are plain ASCII without zero bytes, so their UTF-8 form is the same bytes and
        // the text overload must give the same digest.
        EXPECT_EQ(Md5::generateChecksum(wxString::FromAscii(c.input.c_str())), c.digest);
    }
    EXPECT_EQ(Md5::generateChecksum(Buffer::null), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(Md5, TextIsDigestedAsUtf8)
{
    // The single character U+00E9 is digested as the two bytes C3 A9; a one-byte encoding would
    // give another digest.
    EXPECT_EQ(Md5::generateChecksum(wxString::FromUTF8("\xC3\xA9")), "66ddcd97cfdeabb2f6fb8a999b4bc76f");
}

// The digest of the first 2 x N bytes of the 32-bit little-endian code values: stored
// anonymous names and rule fingerprints depend on exactly this input.
TEST(Md5, UtfChecksumDigestsHalfOfTheWideCodeValues)
{
    struct Case
    {
        wxString text;
        const char* digest;
    };
    // N characters occupy 4 x N bytes, of which the first 2 x N are digested, so the later half of
    // a text has no influence: "ab" and "ac" share a digest. With an odd count the middle
    // character adds just its low 16 bits. "Hero-3" has six characters, so 12 bytes are used,
    // which are the code values of "Her".
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"x", "50be5485f84a58d460ffa25ebf1012c7"},     // 78 00
        {"ab", "332ce785e973574a1c5fdaf3eee3f083"},    // 61 00 00 00
        {"abcde", "1cbcb3b2fae44b49d6f6aa7430455b0c"}, // 61 00 00 00 62 00 00 00 63 00
        {"Hero-3", "1098b8b9da36f3afd97eaa632425cea1"},
        {wxString::FromUTF8("Zo\xC3\xAB-10"), "97c2d7a974c7e4248f30e3a0caac9976"},
        {wxString(wxUniChar(0x1F600)), "5d7de98e4983ae257b57d9bd29e28f48"}, // 00 F6: low 16 bits
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text.utf8_string());
        EXPECT_EQ(Md5::generateChecksumUTF(c.text), c.digest);
    }
}

TEST(Md5, FileHashDigestsTheWholeFile)
{
    TestSupport::TempDir dir;
    std::string big;
    // Since 7 is odd, i * 7 runs through all 256 byte values, so the file holds zeros and line
    // breaks that a text-mode or string-based read would mishandle.
    for (int i = 0; i < 100000; ++i)
        big += static_cast<char>(i * 7);
    ASSERT_TRUE(TestSupport::writeFile(dir.file("big.bin"), big));
    ASSERT_TRUE(TestSupport::writeFile(dir.file("abc.txt"), "abc"));
    ASSERT_TRUE(TestSupport::writeFile(dir.file("empty"), ""));

    EXPECT_EQ(Md5::generateFileHash(dir.file("abc.txt")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Md5::generateFileHash(dir.file("big.bin")), Md5::generateChecksum(bytesOf(big)));
    EXPECT_EQ(Md5::generateFileHash(dir.file("empty")), "d41d8cd98f00b204e9800998ecf8427e");
    // A file that cannot be found gives the digest of empty input, so a caller cannot tell it from
    // an empty file by the hash.
    EXPECT_EQ(Md5::generateFileHash(dir.file("missing")), "d41d8cd98f00b204e9800998ecf8427e");
}

// RFC 4648 section 10.
TEST(Base64, EncodesTheStandardVectors)
{
    const std::pair<std::string, const char*> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"M", "TQ=="},
        {"Ma", "TWE="},   {"Man", "TWFu"},
    };
    for (const auto& [plain, encoded] : cases)
    {
        EXPECT_EQ(vnxBase64Encode(bytesOf(plain)), encoded) << plain;
        // The empty text is left to the checks after the loop.
        if (*encoded)
        {
            EXPECT_EQ(stringOf(vnxBase64Decode(encoded)), plain) << encoded;
            EXPECT_EQ(base64_decode(encoded), plain) << encoded;
        }
    }
    EXPECT_EQ(vnxBase64Encode(Buffer::null), "");
    EXPECT_EQ(vnxBase64Decode("").getSize(), 0);
    EXPECT_EQ(base64_decode(""), "");
}

TEST(Base64, EveryByteValueSurvivesARoundTrip)
{
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    // The lengths cover each remainder of a division by 3, and so each amount of padding: 3 and
    // 255 need none, 2 and 254 need one "=", 1 and 256 need two. The bytes are taken from the end
    // of the range, so even the short cases use values with the high bit set.
    for (size_t len : {size_t(1), size_t(2), size_t(3), size_t(254), size_t(255), size_t(256)})
    {
        const std::string plain = all.substr(256 - len);
        const wxString text = vnxBase64Encode(bytesOf(plain));
        // Four characters per started group of three bytes: 256 bytes give 86 groups and 344
        // characters. The exact length also shows that the encoder adds no line breaks.
        EXPECT_EQ(text.length(), (len + 2) / 3 * 4);
        EXPECT_EQ(stringOf(vnxBase64Decode(text)), plain);
        EXPECT_EQ(base64_decode(text.ToStdString()), plain);
    }
}

// The lenient decoder used for settings, notes, filters and backups.
TEST(Base64, LenientDecoderRules)
{
    struct Case
    {
        wxString text;
        std::string bytes;
    };
    // Worked example for "TW Fu": the group "TW F" has the values 19, 22, 63 and 5, which give 4D
    // 6F C5, and the leftover "u" is filled to "uAAA", which gives B8 00 00. In "TQ=A" the "="
    // still counts as 63 for the third byte, whose two upper bits become 11, hence C0. Expected
    // texts that contain zeros need an explicit length, since a plain literal would end at the
    // first one.
    const Case cases[] = {
        {"TWFu\r\nTWE=", "ManMa"},                             // line breaks are dropped
        {"TW\nFu\r", "Man"},                                   // anywhere
        {"TQ==TQ==", "MM"},                                    // padding does not stop it
        {"TQ", std::string("M\0\0", 3)},                       // a short group is filled with "A"
        {"Q", std::string("@\0\0", 3)},                        // even a single character
        {"TW Fu", std::string("Mo\xC5\xB8\0\0", 6)},           // a blank counts as 63
        {"////", "\xFF\xFF\xFF"},                              // "/" is 63
        {"+/+/", "\xFB\xFF\xBF"},                              // "+" is 62
        {"TQ=A", "M\xC0"},                                     // "=" in the third place drops only the second byte
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text.utf8_string());
        EXPECT_EQ(stringOf(vnxBase64Decode(c.text)), c.bytes);
    }
    // Every character outside the alphabet reads as 63, exactly like "/".
    const wxString foreign = wxString::FromUTF8("\xC3\xA9\t!\xE2\x82\xAC");
    // Four characters make exactly one group. They take seven bytes in UTF-8, so the comparison
    // below also shows that the decoder counts characters, not bytes.
    ASSERT_EQ(foreign.length(), 4u);
    EXPECT_EQ(stringOf(vnxBase64Decode(foreign)), stringOf(vnxBase64Decode("////")));
}

TEST(Base64, LenientDecoderReadsLongWrappedText)
{
    std::string plain;
    for (int i = 0; i < 30000; ++i)
        plain += static_cast<char>((i * 31) ^ (i >> 3));
    const wxString flat = vnxBase64Encode(bytesOf(plain));
    wxString wrapped;
    // A wrapped line takes 78 characters, which is no multiple of 4, so the groups start at
    // shifting offsets in the text. A decoder working in pieces has to carry an unfinished group
    // over.
    for (size_t i = 0; i < flat.length(); i += 76)
        wrapped += flat.Mid(i, 76) + "\r\n";
    // The 30,000 bytes encode to 40,000 characters, and 527 line ends add 1,054, so the text is
    // 41,054 long and just exceeds the 40,960 required here.
    EXPECT_GT(wrapped.length(), 10240u * 4);
    EXPECT_EQ(stringOf(vnxBase64Decode(wrapped)), plain);
}

// The strict decoder used for HTTP Basic credentials.
TEST(Base64, StrictDecoderStopsAtPaddingOrForeignBytes)
{
    // Only whole bytes are given out: two characters carry 12 bits and so one byte, while one
    // character carries 6 bits and so none. Unlike the lenient decoder, this one fills nothing up
    // and skips nothing, so "TW Fu" ends after "TW" and gives "M".
    const std::pair<std::string, std::string> cases[] = {
        {"TWFu", "Man"},
        {"TWE=", "Ma"},
        {"TWE", "Ma"},          // partial group of three gives two bytes
        {"TQ", "M"},            // of two, one byte
        {"T", ""},              // a single leftover character gives nothing
        {"TQ==TQ==", "M"},      // stops at the first "="
        {"TW Fu", "M"},         // stops at the blank
        {"TWFu\r\nTWE=", "Man"}, // and at a line break
        {"TWFu\xC3\xA9TWFu", "Man"},
        {"dXNlcjpwYXNz", "user:pass"},
    };
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(base64_decode(text), bytes) << text;
}
