// The command record and its wire form: what each kind of command encodes to, what the
// other program decodes from it, and what a damaged record does to a batch.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "Hud/Channel/HudCommand.h"

namespace
{
// Sizes the buffer from size() and checks that write() reports the same number of bytes. The two
// must agree, since write() gets no limit and would otherwise run past the buffer.
std::vector<uint8_t> encode(const HudCommand& command)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(command.size()));
    EXPECT_EQ(command.size(), command.write(bytes.data()));
    return bytes;
}

// The first four bytes of a record hold its whole length, header included. They are copied out
// because a byte buffer need not be aligned for a 32-bit read.
uint32_t lengthField(const std::vector<uint8_t>& bytes)
{
    uint32_t length = 0;
    std::memcpy(&length, bytes.data(), 4);
    return length;
}
} // namespace

TEST(HudCommandTest, WireFormTable)
{
    // build fills an empty command, size is the expected total in bytes, and tags are the expected
    // type tags in order of pushing. check runs twice, on the command as built and on the one
    // decoded from its bytes, so both must give the same answers.
    struct Case
    {
        const char* what;
        std::function<void(HudCommand&)> build;
        int size;
        std::vector<uint8_t> tags;
        std::function<void(const HudCommand&)> check;
    };
    const Case cases[] = {
        {"no parameters is the header alone", [](HudCommand&) {}, 8, {}, [](const HudCommand&) {}},
        {"one of each pushed kind",
         [](HudCommand& c) {
             // The type of the argument chooses the tag, hence the cast for the single byte and
             // the u suffix for the unsigned number. The size is 8 for the header, 2 each for the
             // bool and the byte, 5 each for the two integers, 9 for the double and 1 + 2 + 3 for
             // the string, which makes 37.
             c.push(true);
             c.push(static_cast<unsigned char>(7));
             c.push(-1);
             c.push(4000000000u);
             c.push(0.5);
             c.push("abc");
         },
         37,
         {1, 3, 6, 7, 9, 10},
         [](const HudCommand& c) {
             EXPECT_TRUE(c.param_bool(0));
             EXPECT_EQ(7, c.param_uint8(1));
             EXPECT_EQ(-1, c.param_int32(2));
             EXPECT_EQ(4000000000u, c.param_uint32(3));
             EXPECT_EQ(0.5, c.param_double(4));
             EXPECT_EQ("abc", c.param_string(5));
         }},
        {"non-ASCII text counts its UTF-8 bytes", [](HudCommand& c) { c.push(wxString::FromUTF8("\xC3\xA9")); }, 13,
         {10}, [](const HudCommand& c) { EXPECT_EQ(wxString::FromUTF8("\xC3\xA9"), c.param_string(0)); }},
        {"an empty string keeps its count", [](HudCommand& c) { c.push(wxString()); }, 11, {10},
         [](const HudCommand& c) { EXPECT_EQ("", c.param_string(0)); }},
        {"neutral answers for other tags and missing indexes",
         [](HudCommand& c) {
             c.push(5);
             c.push(false);
             c.push("x");
         },
         8 + 5 + 2 + 4, {6, 1, 10},
         [](const HudCommand& c) {
             // Reading does not convert between kinds: the 5 was pushed as an int32, so asking for
             // it as any other kind gives that kind's zero, false or empty value. An index past
             // the last parameter is answered the same way.
             EXPECT_EQ(0u, c.param_uint32(0));
             EXPECT_EQ(0, c.param_uint8(0));
             EXPECT_EQ(0.0, c.param_double(0));
             EXPECT_EQ("", c.param_string(0));
             EXPECT_FALSE(c.param_bool(0));
             EXPECT_EQ(0, c.param_int32(1));
             EXPECT_EQ("", c.param_string(5));
             EXPECT_EQ(0, c.param_int32(5));
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        HudCommand command(HUD_CMD_ITEM);
        c.build(command);
        EXPECT_EQ(c.size, command.size());
        c.check(command);

        const std::vector<uint8_t> bytes = encode(command);
        EXPECT_EQ(static_cast<uint32_t>(c.size), lengthField(bytes));
        // After the length come a zero byte, the command type and the number of parameters as two
        // bytes, low byte first.
        EXPECT_EQ(0, bytes[4]);
        EXPECT_EQ(HUD_CMD_ITEM, bytes[5]);
        EXPECT_EQ(c.tags.size(), static_cast<size_t>(bytes[6] | (bytes[7] << 8)));

        HudCommand decoded;
        const uint8_t* next = decoded.read(bytes.data(), bytes.data() + bytes.size());
        // read() returns the position just behind the record, which is where the next command of a
        // batch begins.
        EXPECT_EQ(bytes.data() + c.size, next);
        EXPECT_EQ(HUD_CMD_ITEM, decoded.type());
        EXPECT_EQ(c.size, decoded.size());
        ASSERT_EQ(c.tags.size(), decoded.count());
        for (unsigned i = 0; i < decoded.count(); ++i)
            EXPECT_EQ(c.tags[i], decoded.tag(i)) << "parameter " << i;
        c.check(decoded);
        EXPECT_EQ(bytes, encode(decoded));
    }
}

// The tags that neither program creates still decode, and encode back to the same bytes;
// a tag outside the table is its tag byte alone; any non-zero byte is a true bool.
TEST(HudCommandTest, DecodedOnlyTagsRoundTrip)
{
    const float quarter = 0.25f;
    // The four length bytes start as zero and are filled in once the size is known. With the
    // 8-byte header, the float's tag is at 16 and its value at 17 to 20, and the bool's tag is at
    // 21 and its value at 22. Inserting a parameter moves the fixed indexes used below.
    std::vector<uint8_t> bytes = {0, 0, 0, 0, 0, 12, 7, 0,
                                  2, 0xFE,       // int8 -2
                                  4, 0x34, 0x12, // int16
                                  5, 0xFF, 0xFF, // int16 -1
                                  8, 0, 0, 0, 0, // float
                                  1, 2,          // bool from the byte 2
                                  0,             // no such tag
                                  99};
    std::memcpy(&bytes[17], &quarter, 4);
    // The length must be set before decoding, because a record with length 0 is refused.
    const uint32_t length = static_cast<uint32_t>(bytes.size());
    std::memcpy(bytes.data(), &length, 4);

    HudCommand decoded;
    ASSERT_EQ(bytes.data() + bytes.size(), decoded.read(bytes.data(), bytes.data() + bytes.size()));
    EXPECT_EQ(12, decoded.type());
    ASSERT_EQ(7u, decoded.count());
    EXPECT_EQ((std::vector<uint8_t>{2, 4, 5, 8, 1, 0, 99}),
              (std::vector<uint8_t>{decoded.tag(0), decoded.tag(1), decoded.tag(2), decoded.tag(3), decoded.tag(4),
                                    decoded.tag(5), decoded.tag(6)}));
    EXPECT_TRUE(decoded.param_bool(4));

    std::vector<uint8_t> again = encode(decoded);
    bytes[22] = 1; // the bool is written back as 1
    EXPECT_EQ(bytes, again);
}

TEST(HudCommandTest, BackToBackCommandsDecodeInSequence)
{
    HudCommand first(HUD_CMD_PING);
    first.push(1.5);
    first.push("Launch:");
    HudCommand second(HUD_CMD_DELETE_HAND);
    second.push(42u);
    std::vector<uint8_t> bytes = encode(first);
    const std::vector<uint8_t> tail = encode(second);
    bytes.insert(bytes.end(), tail.begin(), tail.end());

    const uint8_t* end = bytes.data() + bytes.size();
    HudCommand decoded;
    const uint8_t* next = decoded.read(bytes.data(), end);
    // The returned pointer is the start of the next read, so the test stops here if it is wrong.
    ASSERT_EQ(bytes.data() + first.size(), next);
    EXPECT_EQ(HUD_CMD_PING, decoded.type());
    EXPECT_EQ("Launch:", decoded.param_string(1));
    next = decoded.read(next, end);
    EXPECT_EQ(end, next);
    EXPECT_EQ(HUD_CMD_DELETE_HAND, decoded.type());
    EXPECT_EQ(42u, decoded.param_uint32(0));
    // The same object was used for both records. A count of 1 shows that the second read replaced
    // the two parameters of the first instead of adding to them.
    EXPECT_EQ(1u, decoded.count());
}

// A record whose fields do not fit the bytes that were written is refused as a whole:
// decoding never reads past the end and never stands still.
TEST(HudCommandTest, InconsistentRecordsAreRefused)
{
    // The record is 23 bytes long: 8 for the header, 5 for the integer, then the string's tag at
    // 13, its count at 14 and 15 and seven characters from 16 on. The damage below relies on these
    // places. Setting byte 14 to 0xFF, for example, claims 255 characters where 7 follow.
    HudCommand good(HUD_CMD_NOTE_SAVE);
    good.push(3);
    good.push("Villain");
    const std::vector<uint8_t> bytes = encode(good);

    struct Case
    {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    const Case cases[] = {
        {"length 0", [](std::vector<uint8_t>& b) { std::memset(b.data(), 0, 4); }},
        {"length below the header", [](std::vector<uint8_t>& b) { b[0] = 7; }},
        {"length past the written bytes", [](std::vector<uint8_t>& b) { b[0] = static_cast<uint8_t>(b.size() + 1); }},
        {"more parameters than bytes", [](std::vector<uint8_t>& b) { b[6] = 200; }},
        {"string count past the record", [](std::vector<uint8_t>& b) { b[14] = 0xFF; }},
        {"header cut short", [](std::vector<uint8_t>& b) { b.resize(5); }},
        {"last parameter cut by the length",
         [](std::vector<uint8_t>& b) {
             // A length of 21 is plausible for the header and the integer, but it leaves the
             // string two characters short of its count.
             b[0] = static_cast<uint8_t>(b.size() - 2);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> damaged = bytes;
        c.damage(damaged);
        // The target starts out with a type and a parameter, so the checks below show that a
        // refused record also clears what the object held before.
        HudCommand decoded(HUD_CMD_PING);
        decoded.push(1);
        EXPECT_EQ(nullptr, decoded.read(damaged.data(), damaged.data() + damaged.size()));
        EXPECT_EQ(0, decoded.type());
        EXPECT_EQ(0u, decoded.count());
    }
}

// One record serves a series of commands: command starts each one afresh.
TEST(HudCommandTest, CommandResetsForReuse)
{
    HudCommand command(HUD_CMD_OPTION);
    command.push("DataDirectory");
    command.push("/data");
    command.command(HUD_CMD_OPTION);
    EXPECT_EQ(8, command.size());
    EXPECT_EQ(0u, command.count());
    command.push("CoverOverlap");
    command.push(50);
    // Only the new parameters count: 8 for the header, 3 + 12 for the tag, count and text of
    // "CoverOverlap", and 5 for the integer, 28 in all.
    EXPECT_EQ(8 + 3 + 12 + 5, command.size());
    EXPECT_EQ(50, command.param_int32(1));
}

// Only 16 bits of the size reach the wire: a command of 65,536 bytes or more is not
// sendable.
TEST(HudCommandTest, SendableWithinTheFormatsLimits)
{
    HudCommand command(HUD_CMD_ITEM);
    // Taking off the header and the string's tag and count leaves 65,524 characters, so the
    // command is exactly 65,535 bytes, the largest that may be sent. The bool pushed afterwards
    // adds two bytes and takes it over the limit.
    command.push(std::string(65535 - 8 - 3, 'x').c_str());
    EXPECT_EQ(65535, command.size());
    EXPECT_TRUE(command.isSendable());
    command.push(false);
    EXPECT_FALSE(command.isSendable());

    HudCommand text(HUD_CMD_ITEM);
    // Here the string alone is too long: its count field has two bytes as well and cannot hold
    // 70,000.
    text.push(std::string(70000, 'y').c_str());
    EXPECT_FALSE(text.isSendable());
}
