/*
 * Checks the sharing rules and the bounds handling of Buffer, a sized block of bytes. Copies refer
 * to one block, so writes in place and truncation show through them, while resizing, appending and
 * setting give the changed object a new block. Equality compares blocks rather than contents, so
 * the tests use it, together with the address from getData(0), to tell sharing from copying. The
 * tests build their input with bytesOf and mostly read it back with textOf, which go by length and
 * not by a terminating zero.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Core/Buffer.h"

namespace
{
Buffer bytesOf(const std::string& text)
{
    return Buffer(static_cast<int>(text.size()), text.data());
}

std::string textOf(const Buffer& buffer)
{
    // An empty buffer gives a null pointer from getData(0), so no string is built from it.
    if (buffer.getSize() == 0)
        return std::string();
    return std::string(reinterpret_cast<const char*>(buffer.getData(0)), static_cast<size_t>(buffer.getSize()));
}

void expectEmpty(Buffer& buffer)
{
    EXPECT_EQ(buffer.getSize(), 0);
    EXPECT_EQ(buffer.getData(0), nullptr);
    // Equality means the same block, so an empty buffer must be equal to Buffer::null, not merely
    // have size 0.
    EXPECT_TRUE(buffer == Buffer::null);
}
}

TEST(Buffer, EverySizeOfZeroOrLessIsEmpty)
{
    struct Case
    {
        const char* what;
        std::function<Buffer()> make;
    };
    const std::vector<Case> cases = {
        {"default", [] { return Buffer(); }},
        {"size 0", [] { return Buffer(0); }},
        {"size -5", [] { return Buffer(-5); }},
        {"size -5 with bytes", [] { return Buffer(-5, "abc"); }},
        {"empty text", [] { return Buffer(wxString()); }},
        {"setSize 0", [] { Buffer b = bytesOf("abc"); b.setSize(0); return b; }},
        {"resize -1", [] { Buffer b = bytesOf("abc"); b.resize(-1); return b; }},
        {"set 0", [] { Buffer b = bytesOf("abc"); b.set(0, "x"); return b; }},
        {"truncate 0", [] { Buffer b = bytesOf("abc"); b.truncate(0); return b; }},
        {"truncate -4", [] { Buffer b = bytesOf("abc"); b.truncate(-4); return b; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Buffer b = c.make();
        expectEmpty(b);
        EXPECT_EQ(b.toString(), "");
        EXPECT_EQ(b.find("a", 1, 0, 0), -1);
        EXPECT_TRUE(b.subBuffer(0, 3) == Buffer::null);
        // writeData returns the number of bytes written and writeString the position after the
        // text; both are 0 here.
        EXPECT_EQ(b.writeData("zz", 2, 0), 0);
        EXPECT_EQ(b.writeString("zz", 0), 0);
    }
}

TEST(Buffer, CopiesShareInPlaceWritesButNotReallocations)
{
    Buffer first = bytesOf("abcdefgh");
    Buffer copy = first;
    EXPECT_TRUE(copy == first);
    EXPECT_EQ(copy.getData(0), first.getData(0));

    EXPECT_EQ(first.writeData("XY", 2, 1), 2);
    first.getData(0)[7] = 'Z';
    EXPECT_EQ(textOf(copy), "aXYdefgZ");
    // Truncation keeps the block and changes the size seen by its sharers: both buffers now read
    // "aXYde", the starting text of the cases below.
    first.truncate(5);
    EXPECT_EQ(copy.getSize(), 5);
    first.truncate(9); // larger: nothing changes
    EXPECT_EQ(copy.getSize(), 5);

    struct Change
    {
        const char* what;
        std::function<void(Buffer&)> apply;
        std::string expected;
    };
    // Each change starts from "aXYde". The resize and setSize cases fill the bytes they compare
    // themselves, so no contents are assumed for new space.
    const std::vector<Change> changes = {
        {"resize", [](Buffer& b) { b.resize(7); b.getData(0)[5] = '!'; b.getData(0)[6] = '!'; }, "aXYde!!"},
        {"append", [](Buffer& b) { b.append(bytesOf("++")); }, "aXYde++"},
        {"operator+=", [](Buffer& b) { b += bytesOf("+"); }, "aXYde+"},
        {"set", [](Buffer& b) { b.set(3, "new"); }, "new"},
        {"setSize", [](Buffer& b) { b.setSize(2); std::memcpy(b.getData(0), "ss", 2); }, "ss"},
    };
    for (const Change& c : changes)
    {
        SCOPED_TRACE(c.what);
        Buffer owner = copy;
        // The sharer must keep the old bytes after the owner changes. It also keeps the old block
        // alive, so a new block cannot turn up at the same address.
        Buffer sharer = owner;
        const unsigned char* before = owner.getData(0);
        c.apply(owner);
        EXPECT_EQ(textOf(owner), c.expected);
        EXPECT_NE(owner.getData(0), before);
        EXPECT_FALSE(owner == sharer);
        EXPECT_EQ(textOf(sharer), "aXYde");
    }
}

TEST(Buffer, ResizeKeepsThePrefixAndAlwaysMakesANewBlock)
{
    Buffer b = bytesOf("abcdef");
    const unsigned char* before = b.getData(0);
    Buffer keep = b; // keeps the old block alive, so the new one cannot reuse its address
    b.resize(6);
    EXPECT_NE(b.getData(0), before);
    EXPECT_EQ(textOf(b), "abcdef");
    b.resize(3);
    EXPECT_EQ(textOf(b), "abc");
    b.resize(5);
    EXPECT_EQ(b.getSize(), 5);
    // Only the first three bytes are compared, because growing from 3 to 5 promises nothing here
    // about the two added ones.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.getData(0)), 3), "abc");
}

TEST(Buffer, SubBufferClampsAndNeverShares)
{
    const Buffer source = bytesOf("abcdef");
    struct Case
    {
        int pos;
        int count;
        const char* expected; // null: Buffer::null
    };
    // A negative position becomes 0 without shortening the count: -3 with count 2 gives "ab", not
    // nothing. A count past the end is cut, so position 4 with count 10 leaves the 2 bytes "ef".
    const Case cases[] = {
        {-3, 2, "ab"}, {4, 10, "ef"}, {0, 6, "abcdef"}, {2, 0, nullptr},
        {6, 1, nullptr}, {0, -1, nullptr}, {9, 2, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pos << "," << c.count);
        Buffer part = source.subBuffer(c.pos, c.count);
        if (!c.expected)
        {
            EXPECT_TRUE(part == Buffer::null);
            continue;
        }
        EXPECT_EQ(textOf(part), c.expected);
        // Holds for the full range 0,6 as well: equal contents still come in a separate block.
        EXPECT_FALSE(part == source);
        EXPECT_NE(part.getData(0), source.getData(0));
    }
}

TEST(Buffer, FindCountsFromTheStartAndStaysInsideTheRange)
{
    const Buffer b = bytesOf("abcdcd");
    struct Case
    {
        const char* pattern;
        int length;
        int from;
        int to;
        int expected;
    };
    // An end of 0 means the end of the buffer. The first "cd" takes bytes 2 and 3, so the range
    // must reach 4 to hold it; an end of 3 finds nothing.
    const Case cases[] = {
        {"cd", 2, 3, 0, 4},   // a position from the start, not from `from`
        {"cd", 2, 0, 3, -1},  // the match would end past the range
        {"cd", 2, 0, 4, 2},   // ... and just fits here
        {"cd", 0, 0, 0, -1},  // empty pattern
        {"d", 1, 0, 0, 3},    // one-byte scan
        {"d", 1, 4, 0, 5},
        {"d", 1, 4, 5, -1},
        {"cdc", 3, 0, 0, 2},
        {"cdd", 3, 0, 0, -1},
        {"abcdcdx", 7, 0, 0, -1}, // longer than the buffer
        {"ab", 2, -4, 0, 0},      // a negative start counts as 0
        {"cd", 2, 0, 99, 2},      // an end past the size counts as the size
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pattern << " " << c.from << ".." << c.to);
        EXPECT_EQ(b.find(c.pattern, c.length, c.from, c.to), c.expected);
    }
    EXPECT_EQ(b.find(nullptr, 2, 0, 0), -1);
}

TEST(Buffer, WriteDataStopsAtTheEnd)
{
    Buffer b = bytesOf("........");
    EXPECT_EQ(b.writeData("0123456789", 10, 6), 2);
    EXPECT_EQ(textOf(b), "......01");
    EXPECT_EQ(b.writeData("xy", 2, 8), 0);
    // Adding the length 2 to the largest unsigned 64-bit value wraps to 1, so a bounds check on
    // that sum would let the write through.
    EXPECT_EQ(b.writeData("xy", 2, ~0ull), 0);
    EXPECT_EQ(b.writeData(nullptr, 2, 0), 0);
    // A source inside the block itself is fine.
    EXPECT_EQ(b.writeData(b.getData(6), 2, 5), 2);
    // Bytes 6 and 7, "01", went to 5 and 6, and byte 7 kept its "1". Source and target overlap at
    // byte 6.
    EXPECT_EQ(textOf(b), ".....011");
}

TEST(Buffer, WriteStringChainsPositions)
{
    Buffer b(4);
    int pos = b.writeString("ab", 0);
    EXPECT_EQ(pos, 2);
    pos = b.writeString("", pos);
    EXPECT_EQ(pos, 2);
    // The result is the next position, not the length: two characters written at 2 give 4. The
    // text fills all four bytes, so no terminator is added.
    pos = b.writeString("cd", pos);
    EXPECT_EQ(pos, 4);
    EXPECT_EQ(textOf(b), "abcd");

    Buffer h(8);
    // The accented letter is two bytes in UTF-8 but is written as one "_", so the end is 5 and not
    // 6.
    const int end = h.writeString(wxString::FromUTF8("h\xc3\xa9llo"), 0);
    EXPECT_EQ(end, 5);
    h.truncate(end);
    EXPECT_EQ(textOf(h), "h_llo");

    // A text that does not fit is cut at the end of the buffer.
    Buffer small(3);
    // Only bytes 1 and 2 are free, so "wx" is written and the end is 3. Byte 0 was never set and
    // is left out of the comparison.
    EXPECT_EQ(small.writeString("wxyz", 1), 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(small.getData(1)), 2), "wx");
}

TEST(Buffer, AppendingToItselfDoublesTheContents)
{
    Buffer b = bytesOf("xy");
    // Source and target are the same object, so the old bytes must be read before their block is
    // released.
    b.append(b);
    EXPECT_EQ(textOf(b), "xyxy");
    Buffer sharer = b;
    b += sharer;
    EXPECT_EQ(textOf(b), "xyxyxyxy");
    EXPECT_EQ(textOf(sharer), "xyxy");

    const unsigned char* before = b.getData(0);
    b.append(Buffer());
    b.append(Buffer::null);
    EXPECT_EQ(b.getData(0), before); // no reallocation
    EXPECT_EQ(b.getSize(), 8);

    Buffer empty;
    empty.append(bytesOf("ab"));
    EXPECT_EQ(textOf(empty), "ab");
}

TEST(Buffer, SetMayCopyFromItsOwnBytes)
{
    Buffer b = bytesOf("abcdef");
    // The source points into the block that set replaces; the bytes "cde" have to be copied before
    // that block goes.
    b.set(3, b.getData(2));
    EXPECT_EQ(textOf(b), "cde");
    Buffer blank(4, nullptr);
    EXPECT_EQ(blank.getSize(), 4);
}

TEST(Buffer, EqualityIsIdentityOfTheBlock)
{
    const wxString text = wxString::FromUTF8("caf\xc3\xa9");
    Buffer one(text), two(text);
    EXPECT_EQ(textOf(one), "caf\xc3\xa9");
    EXPECT_FALSE(one == two);
    Buffer copy(one);
    EXPECT_TRUE(copy == one);
    // Self-assignment must not drop the block before taking it again.
    copy = copy;
    EXPECT_TRUE(copy == one);
    two = one;
    EXPECT_TRUE(two == one);
    EXPECT_FALSE(one == Buffer::null);
}

TEST(Buffer, ToStringDecodesUtf8ThenTheLocale)
{
    const unsigned char e[] = {0xC3, 0xA9};
    EXPECT_EQ(Buffer(2, e).toString(), wxString::FromUTF8("\xc3\xa9"));
    // The literal is split before "e" because a hex escape takes in every hex digit that follows,
    // and "e" is one.
    EXPECT_EQ(Buffer(wxString::FromUTF8("Gr\xc3\xbc\xc3\x9f" "e")).toString(), wxString::FromUTF8("Gr\xc3\xbc\xc3\x9f" "e"));

    // A lone E9 is not UTF-8; in a UTF-8 locale the second decoding fails as well.
    const unsigned char latin[] = {0xE9};
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    // A null result means the locale is not installed, and the check is skipped.
    if (std::setlocale(LC_CTYPE, "C.UTF-8"))
    {
        EXPECT_EQ(Buffer(1, latin).toString(), "");
    }
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_CTYPE, previous.c_str());
}

TEST(Buffer, OneBlockSharedAcrossThreads)
{
    Buffer shared(1 << 16);
    std::memset(shared.getData(0), 'q', 1 << 16);
    std::vector<std::thread> threads;
    std::vector<int> counts(8, 0);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([shared, &counts, t] {
            // Each round takes and releases references to the one block while seven other threads
            // do the same. Each thread counts in its own element, so the counters need no lock.
            for (int i = 0; i < 20000; ++i)
            {
                Buffer copy = shared;
                Buffer other;
                other = copy;
                if (other == shared)
                    ++counts[static_cast<size_t>(t)];
            }
        });
    for (std::thread& t : threads)
        t.join();
    for (int c : counts)
        EXPECT_EQ(c, 20000);
    // The block survived every copy and release, and is still the same block.
    EXPECT_EQ(shared.getSize(), 1 << 16);
    // 65535 is the last index of the 65536 bytes, so the search has exactly one byte to look at.
    EXPECT_EQ(shared.find("q", 1, 65535, 0), 65535);

    // A buffer handed to a thread by value is the same block: a write there shows here.
    std::thread writer([copy = shared]() mutable { copy.writeData("W", 1, 0); });
    // Joining first orders the write before the read below.
    writer.join();
    EXPECT_EQ(shared.getData(0)[0], 'W');
}
