// The serialisation stream: exact bytes of the header and of every item, the header and
// version rules, object skipping in both directions of versioning, and the error state.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <wx/buffer.h>
#include <wx/debug.h>
#include <wx/log.h>
#include <wx/math.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include "Core/Serialize.h"
#include "Support/TestSupport.h"

namespace
{
// Bytes from "00 0A ff" notation.
std::string bytes(const char* hex)
{
    // Each step takes two digits, so digits must come in pairs; blanks may stand between pairs but
    // not inside one. "0A ff" gives the two bytes 10 and 255.
    std::string out;
    for (const char* p = hex; *p;)
    {
        if (*p == ' ')
        {
            ++p;
            continue;
        }
        out.push_back(static_cast<char>(std::strtoul(std::string(p, 2).c_str(), nullptr, 16)));
        p += 2;
    }
    return out;
}

std::string hex(const std::string& data)
{
    // The loop variable is unsigned so that a byte such as 0xFF prints as "FF" and not as a
    // sign-extended int. The buffer fits the longest piece exactly: a blank, two digits and the
    // terminator.
    std::string out;
    char buf[4];
    for (unsigned char c : data)
    {
        std::snprintf(buf, sizeof buf, out.empty() ? "%02X" : " %02X", c);
        out += buf;
    }
    return out;
}

std::string outputBytes(wxMemoryOutputStream& out)
{
    std::string data(out.GetSize(), '\0');
    out.CopyTo(data.data(), data.size());
    return data;
}

// A stream with an empty header and version 1 (the eight bytes every reader below expects
// in front of the items).
const std::string kHead = bytes("00 00 00 00 00 00 00 01");

// Items written by `fn` on a writer with an empty header and version 1, without the header.
std::string itemsOf(const std::function<void(wxSerialize&)>& fn)
{
    // The serializer's scope closes before the bytes are taken, so the result is what a finished
    // writer leaves behind. Writing true produces ten bytes in all; the eight of the header and
    // version are cut off and "62 01" is returned.
    wxMemoryOutputStream out;
    {
        wxSerialize ser(out, 1, wxString(), false);
        fn(ser);
        EXPECT_TRUE(ser.IsOk());
    }
    return outputBytes(out).substr(kHead.size());
}

// A reader over the given bytes, which it keeps alive.
struct Reader
{
    // The members are built in the order of their declaration, and each needs the one before: the
    // memory stream reads the string's buffer in place, and the serializer reads the header from
    // that stream while it is being constructed. The initialisers say this->data because the
    // parameter of the same name has already been moved from. A version of 0 accepts any stored
    // version.
    explicit Reader(std::string data, uint32_t version = 0, const wxString& header = wxString())
        : data(std::move(data))
        , in(this->data.data(), this->data.size())
        , ser(in, version, header, false)
    {
    }
    std::string data;
    wxMemoryInputStream in;
    wxSerialize ser;
};

// Collects what reaches the toolkit's log at error level.
class LogCapture : public wxLog
{
public:
    // The object is the toolkit's active log target for its whole life, which also keeps expected
    // errors out of the test output. The previous target returns on destruction, so nested
    // captures must end in reverse order.
    LogCapture() { m_previous = wxLog::SetActiveTarget(this); }
    ~LogCapture() override { wxLog::SetActiveTarget(m_previous); }

    std::vector<wxString> errors;

    int count(const wxString& text) const
    {
        // The whole text is compared, so messages the toolkit logs on its own account do not
        // disturb the count.
        int n = 0;
        for (const wxString& e : errors)
            n += e == text ? 1 : 0;
        return n;
    }

protected:
    // Overriding at record level delivers the bare message, before the toolkit would put a time
    // stamp or "Error: " in front of it. That is what lets the tests compare texts exactly.
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override
    {
        if (level == wxLOG_Error)
            errors.push_back(msg);
    }

private:
    wxLog* m_previous = nullptr;
};

std::string toolkitExtended(double v)
{
    // The toolkit's own conversion serves as the reference for the serializer's ten bytes: sign
    // and 15-bit exponent in the first two, then a 64-bit significand whose leading one is stored
    // explicitly.
    wxInt8 b[10];
    wxConvertToIeeeExtended(v, b);
    return std::string(reinterpret_cast<const char*>(b), 10);
}

// Sets the time zone of the process for the life of the object. The environment is shared by all
// threads, so this belongs in tests that run nothing beside it.
class ZoneGuard
{
public:
    explicit ZoneGuard(const char* zone)
    {
        const char* old = std::getenv("TZ");
        // An unset variable and an empty one mean different things to the C library, so a flag
        // records which it was. The text is copied because the pointer from getenv may become
        // invalid with the next setenv.
        m_had = old != nullptr;
        if (old)
            m_old = old;
        setenv("TZ", zone, 1);
        // Makes the C library take up the new zone; changing the variable alone need not affect
        // conversions already set up.
        tzset();
    }
    ~ZoneGuard()
    {
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_had = false;
    std::string m_old;
};
} // namespace

// ---------------------------------------------------------------------------------------

TEST(Serialize, HeaderAndVersionAreWrittenAtOnce)
{
    // The layout is a 32-bit character count, two bytes for each character and a 32-bit version,
    // high byte first. For "X" and version 7 that is 00 00 00 01, 00 58, 00 00 00 07. Version 4001
    // is 0x0FA1, the last two bytes of the third case.
    struct Case
    {
        const char* header;
        uint32_t version;
        const char* expected;
    } cases[] = {
        {"X", 7, "00 00 00 01 00 58 00 00 00 07"},
        {"", 7, "00 00 00 00 00 00 00 07"},
        {"VN4.RateInfo", 4001,
         "00 00 00 0C 00 56 00 4E 00 34 00 2E 00 52 00 61 00 74 00 65 00 49 00 6E 00 66 00 6F 00 00 0F A1"},
    };
    for (const Case& c : cases)
    {
        wxMemoryOutputStream out;
        {
            wxSerialize ser(out, c.version, c.header, false);
            EXPECT_TRUE(ser.IsOk());
            EXPECT_TRUE(ser.IsStoring());
            EXPECT_EQ(ser.GetVersion(), c.version);
        }
        EXPECT_EQ(hex(outputBytes(out)), hex(bytes(c.expected))) << c.header;
    }
}

TEST(Serialize, EveryItemTagHasItsExactBytesAndReadsBack)
{
    // The zone is fixed so that the date-time case does not depend on the machine running the
    // test.
    ZoneGuard zone("America/New_York");
    const wxDateTime when(5, wxDateTime::Mar, 2021, 14, 7, 9, 250);
    wxArrayString list;
    list.Add("A");
    list.Add("");

    // An item starts with a tag byte, the ASCII code of a letter or bracket, and numbers follow
    // high byte first. An int also carries its size, so -2 becomes 69, 04, FF FF FF FE; a pair has
    // one size byte for both halves, and 640 by 480 is 49, 04, 00 00 02 80, 00 00 01 E0. The month
    // is counted from zero: 5 March 2021 14:07:09.250 is stored as 05, 02, 07 E5, 0E, 07, 09, 00
    // FA.
    struct Case
    {
        const char* what;
        std::function<void(wxSerialize&)> write;
        const char* expected;
        std::function<bool(wxSerialize&)> readBack;
    } cases[] = {
        {"bool true", [](wxSerialize& s) { s << true; }, "62 01",
         [](wxSerialize& s) { bool v = false; return s.ReadBool(v) && v; }},
        {"bool false", [](wxSerialize& s) { s << false; }, "62 00",
         [](wxSerialize& s) { bool v = true; return s.ReadBool(v) && !v; }},
        {"8 bits", [](wxSerialize& s) { s << static_cast<uint8_t>(0xAB); }, "63 AB",
         [](wxSerialize& s) { uint8_t v = 0; s >> v; return v == 0xAB; }},
        {"16 bits", [](wxSerialize& s) { s << static_cast<uint16_t>(0x1234); }, "77 12 34",
         [](wxSerialize& s) { uint16_t v = 0; s >> v; return v == 0x1234; }},
        {"32 bits", [](wxSerialize& s) { s << static_cast<uint32_t>(0xDEADBEEF); }, "6C DE AD BE EF",
         [](wxSerialize& s) { uint32_t v = 0; s >> v; return v == 0xDEADBEEF; }},
        {"64 bits", [](wxSerialize& s) { s << static_cast<uint64_t>(0x0102030405060708ull); },
         "71 01 02 03 04 05 06 07 08",
         [](wxSerialize& s) { uint64_t v = 0; s >> v; return v == 0x0102030405060708ull; }},
        {"int", [](wxSerialize& s) { EXPECT_TRUE(s.WriteInt(-2)); }, "69 04 FF FF FF FE",
         [](wxSerialize& s) { int v = 0; return s.ReadInt(v) && v == -2; }},
        {"int operator", [](wxSerialize& s) { s << 0x01020304; }, "69 04 01 02 03 04",
         [](wxSerialize& s) { int v = 0; s >> v; return v == 0x01020304; }},
        {"int pair", [](wxSerialize& s) { EXPECT_TRUE(s.WriteIntInt(1, -1)); },
         "49 04 00 00 00 01 FF FF FF FF",
         [](wxSerialize& s) { wxSerialize::IntInt v; s >> v; return v == wxSerialize::IntInt(1, -1); }},
        {"int pair operator", [](wxSerialize& s) { s << wxSerialize::IntInt(640, 480); },
         "49 04 00 00 02 80 00 00 01 E0",
         [](wxSerialize& s) { wxSerialize::IntInt v; s >> v; return v == wxSerialize::IntInt(640, 480); }},
        {"double", [](wxSerialize& s) { EXPECT_TRUE(s.WriteDouble(1.0)); }, "64 3F FF 80 00 00 00 00 00 00 00",
         [](wxSerialize& s) { double v = 0; return s.ReadDouble(v) && v == 1.0; }},
        {"double zero", [](wxSerialize& s) { s << 0.0; }, "64 00 00 00 00 00 00 00 00 00 00",
         [](wxSerialize& s) { double v = 5; s >> v; return v == 0.0; }},
        {"string", [](wxSerialize& s) { EXPECT_TRUE(s.WriteString(L"Ab")); }, "73 00 00 00 02 00 41 00 62",
         [](wxSerialize& s) { wxString v; return s.ReadString(v) && v == "Ab"; }},
        {"wide literal", [](wxSerialize& s) { s << L"Ab"; }, "73 00 00 00 02 00 41 00 62",
         [](wxSerialize& s) { wxString v; s >> v; return v == "Ab"; }},
        {"empty string", [](wxSerialize& s) { s << wxString(); }, "73 00 00 00 00",
         [](wxSerialize& s) { wxString v = "x"; return s.ReadString(v) && v.empty(); }},
        {"string array", [&](wxSerialize& s) { EXPECT_TRUE(s.WriteArrayString(list)); },
         "61 00 00 00 02 00 00 00 01 00 41 00 00 00 00",
         [&](wxSerialize& s) { wxArrayString v; return s.ReadArrayString(v) && v == list; }},
        {"date-time", [&](wxSerialize& s) { EXPECT_TRUE(s.WriteDateTime(when)); }, "74 05 02 07 E5 0E 07 09 00 FA",
         [&](wxSerialize& s) { wxDateTime v; return s.ReadDateTime(v) && v == when && v.GetMillisecond() == 250; }},
        {"enter", [](wxSerialize& s) { EXPECT_TRUE(s.EnterObject()); }, "3C",
         [](wxSerialize& s) { return s.EnterObject(); }},
        {"enter and leave", [](wxSerialize& s) { s.EnterObject(); EXPECT_TRUE(s.LeaveObject()); }, "3C 3E",
         [](wxSerialize& s) { return s.EnterObject() && s.LeaveObject(); }},
    };
    // The readers start from a value that differs from the expected one, so a read that reports
    // success without assigning is caught.
    for (const Case& c : cases)
    {
        const std::string items = itemsOf(c.write);
        EXPECT_EQ(hex(items), hex(bytes(c.expected))) << c.what;
        Reader r(kHead + items);
        ASSERT_TRUE(r.ser.IsOk()) << c.what;
        EXPECT_TRUE(c.readBack(r.ser)) << c.what;
        EXPECT_TRUE(r.ser.IsOk()) << c.what << ": " << r.ser.GetErrMsg();
        // Reading has to end exactly behind the item. A reader that took a byte too few or too
        // many could still return the right value here and would spoil the next item.
        EXPECT_EQ(r.in.TellI(), static_cast<wxFileOffset>(r.data.size())) << c.what;
    }
}

TEST(Serialize, CharactersKeepTheirLow16Bits)
{
    const wxString text = wxString::FromUTF8("\xC3\xA9\xE8\x80\x80\xF0\x9F\x98\x80"); // é, U+8000, U+1F600
    // Three characters are expected because wchar_t has 32 bits on this platform; with 16 bits the
    // last one would take two units.
    ASSERT_EQ(text.length(), 3u);
    const std::string items = itemsOf([&](wxSerialize& s) { s << text; });
    EXPECT_EQ(hex(items), "73 00 00 00 03 00 E9 80 00 F6 00");
    Reader r(kHead + items);
    wxString back;
    ASSERT_TRUE(r.ser.ReadString(back));
    ASSERT_EQ(back.length(), 3u);
    EXPECT_EQ(static_cast<unsigned>(back[0].GetValue()), 0xE9u);
    EXPECT_EQ(static_cast<unsigned>(back[1].GetValue()), 0x8000u);
    // The loss is permanent: U+1F600 is written as F6 00 and comes back as U+F600. The character
    // count stays right, so the items that follow are not affected.
    EXPECT_EQ(static_cast<unsigned>(back[2].GetValue()), 0xF600u);
}

TEST(Serialize, LongTextsAndArraysCrossInternalPieces)
{
    // Lengths around the internal piece size, so the piecewise transfer is exercised.
    for (size_t len : {4093u, 4094u, 4095u, 4096u, 4097u, 20000u})
    {
        wxString text;
        // The formula gives units from 0x20 to 0xD01F. That avoids zero and stays below the
        // surrogates, which start at 0xD800, so each character survives the cut to 16 bits. The
        // large prime step makes neighbouring characters differ, and a piece copied to the wrong
        // place shows up.
        for (size_t i = 0; i < len; ++i)
            text += static_cast<wchar_t>(0x20 + (i * 7919) % 0xD000);
        wxArrayString arr;
        arr.Add(text);
        arr.Add(text.Left(len / 2));
        const std::string items = itemsOf([&](wxSerialize& s) { s << text << arr; });
        // The terms are tag, count and text for the string, then tag and element count for the
        // array, then a count and a text for each of its two elements. With 20000 characters this
        // is 40005 + 5 + 40004 + 20004 = 100018 bytes.
        ASSERT_EQ(items.size(), 1 + 4 + 2 * len + 1 + 4 + 4 + 2 * len + 4 + 2 * (len / 2));
        Reader r(kHead + items);
        wxString back;
        wxArrayString backArr;
        r.ser >> back >> backArr;
        EXPECT_TRUE(r.ser.IsOk());
        EXPECT_EQ(back, text) << len;
        EXPECT_EQ(backArr, arr) << len;
    }
}

// ---------------------------------------------------------------------------------------
// The 80-bit extended double

TEST(Serialize, ExtendedDoubleMatchesTheToolkitsConversionBitForBit)
{
    // The fixed values cover what random bits seldom hit: both zeros, the largest and smallest
    // normal numbers, subnormal ones and the infinities.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1.0,
                                  -1.0,
                                  0.1,
                                  -2.5,
                                  1e300,
                                  -1e-300,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::lowest(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::min() / 3,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::epsilon(),
                                  1.0 + std::numeric_limits<double>::epsilon()};
    // The seed is fixed so that a failure can be repeated. Random bit patterns, unlike random
    // numbers from an interval, spread over the whole range of exponents.
    std::mt19937_64 rng(20210305);
    for (int i = 0; i < 20000; ++i)
    {
        const uint64_t bits = rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        // A NaN is unequal to itself and would fail the comparison below even after a correct
        // round trip; it has a test of its own.
        if (!std::isnan(d))
            values.push_back(d);
    }
    for (double v : values)
    {
        const std::string items = itemsOf([&](wxSerialize& s) { s.WriteDouble(v); });
        // One tag byte and the ten bytes of the value.
        ASSERT_EQ(items.size(), 11u);
        EXPECT_EQ(hex(items.substr(1)), hex(toolkitExtended(v))) << v;
        Reader r(kHead + items);
        // A start value that marks a read which assigned nothing.
        double back = 12345;
        ASSERT_TRUE(r.ser.ReadDouble(back));
        if (v == 0)
            EXPECT_EQ(back, 0.0);
        else
            EXPECT_EQ(back, v);
    }
    // A fixed pattern guards against both conversions changing together. 0.1 is 1.6 times 2 to the
    // power -4, so the exponent field is 0x3FFF - 4 = 0x3FFB; the 53 significant bits end in the
    // D0 and the remaining bits are zero.
    EXPECT_EQ(hex(toolkitExtended(0.1)), "3F FB CC CC CC CC CC CC D0 00");
}

TEST(Serialize, ExtendedDoubleReadingMatchesTheToolkitForForeignPatterns)
{
    // Ten-byte values another writer may have produced: full 64-bit significands, the
    // extended-only exponent range, a missing explicit bit.
    std::mt19937_64 rng(7);
    for (int i = 0; i < 20000; ++i)
    {
        uint8_t b[10];
        const uint64_t a = rng();
        const uint64_t m = rng();
        b[0] = static_cast<uint8_t>(a >> 8);
        // A third of the patterns take any 15-bit exponent, mostly outside the range of a double.
        // For the others the exponent lies from 0x3FFF - 1000 to 0x3FFF + 999, which a double can
        // represent, so the significand's rounding is tested too. The low eight bits go here and
        // the upper seven into b[0], whose top bit remains the random sign.
        b[1] = static_cast<uint8_t>(i % 3 == 0 ? (a & 0xFF) : ((0x3FFF + static_cast<int>(a % 2000) - 1000) & 0xFF));
        if (i % 3 != 0)
            b[0] = static_cast<uint8_t>((b[0] & 0x80) | (((0x3FFF + static_cast<int>(a % 2000) - 1000) >> 8) & 0x7F));
        // The significand is stored high byte first. Its top bit is random, which produces the
        // patterns without the explicit leading one.
        for (int k = 0; k < 8; ++k)
            b[2 + k] = static_cast<uint8_t>(m >> (56 - 8 * k));
        if ((((b[0] & 0x7F) << 8) | b[1]) == 0x7FFF)
            continue; // infinities and NaNs: below
        const std::string payload(reinterpret_cast<const char*>(b), 10);
        // The letter d is the tag of a double, 0x64, put in front by hand because the writer could
        // not produce most of these values.
        Reader r(kHead + "d" + payload);
        double back = 0;
        ASSERT_TRUE(r.ser.ReadDouble(back));
        const double expected = wxConvertFromIeeeExtended(reinterpret_cast<const wxInt8*>(b));
        // Comparing bytes is stricter than comparing numbers: it also tells -0.0 from 0.0.
        EXPECT_EQ(std::memcmp(&back, &expected, sizeof back), 0) << hex(payload);
    }
}

TEST(Serialize, InfinityAndNaNSurviveTheRoundTrip)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double value;
        const char* expected;
    } cases[] = {
        {inf, "7F FF 00 00 00 00 00 00 00 00"},
        {-inf, "FF FF 00 00 00 00 00 00 00 00"},
        {std::numeric_limits<double>::quiet_NaN(), "7F FF C0 00 00 00 00 00 00 00"},
    };
    // The writer stores an infinity with an all-zero significand and a NaN with its two top bits
    // set. The maximal exponent, 7F FF or FF FF with the sign, marks both.
    for (const Case& c : cases)
    {
        const std::string items = itemsOf([&](wxSerialize& s) { s << c.value; });
        EXPECT_EQ(hex(items.substr(1)), c.expected);
        Reader r(kHead + items);
        double back = 0;
        ASSERT_TRUE(r.ser.ReadDouble(back));
        // A NaN compares unequal to everything, so it needs a check of its own.
        if (std::isnan(c.value))
            EXPECT_TRUE(std::isnan(back));
        else
            EXPECT_EQ(back, c.value);
    }
    // Infinity as other writers store it, with the explicit bit set.
    Reader r(kHead + bytes("64 FF FF 80 00 00 00 00 00 00 00"));
    double back = 0;
    ASSERT_TRUE(r.ser.ReadDouble(back));
    // Both forms of infinity, with and without the explicit bit, must read as the same value.
    EXPECT_EQ(back, -inf);
}

// ---------------------------------------------------------------------------------------
// Date-times

TEST(Serialize, DateTimeStoresLocalFieldsInEachZone)
{
    // The bytes are the same in all three zones because the local calendar fields are stored, not
    // a moment in universal time. A file written in one zone and read in another therefore shows
    // the same clock time. The dates lie in summer and winter, so an hour of daylight saving
    // applied by mistake would change the first item.
    for (const char* zone : {"America/New_York", "Europe/Berlin", "UTC"})
    {
        ZoneGuard guard(zone);
        const wxDateTime summer(31, wxDateTime::Jul, 1999, 23, 59, 59, 999);
        const wxDateTime winter(1, wxDateTime::Jan, 2030, 0, 0, 0, 0);
        const std::string items = itemsOf([&](wxSerialize& s) { s << summer << winter; });
        // The first item reads day 31, month 6 counted from zero, year 1999, 23:59:59 and 999
        // milliseconds; the second is 1 January 2030 at midnight.
        EXPECT_EQ(hex(items), "74 1F 06 07 CF 17 3B 3B 03 E7 74 01 00 07 EE 00 00 00 00 00") << zone;
        Reader r(kHead + items);
        wxDateTime a, b;
        r.ser >> a >> b;
        EXPECT_TRUE(r.ser.IsOk());
        EXPECT_EQ(a, summer) << zone;
        EXPECT_EQ(b, winter) << zone;
    }
}

TEST(Serialize, DateTimeFieldsThatFormNoDateGiveAnInvalidDateTime)
{
    // The fields are in turn day 0, month 12 where 11 is December, 30 February 2021 and hour 24.
    // The nine bytes are well formed as an item, so they are no stream error: the read succeeds
    // and gives an invalid date-time.
    for (const char* fields : {"00 02 07 E5 0E 07 09 00 FA", "05 0C 07 E5 0E 07 09 00 FA", "1E 01 07 E5 00 00 00 00 00",
                               "05 02 07 E5 18 00 00 00 00"})
    {
        Reader r(kHead + "t" + bytes(fields) + bytes("69 04 00 00 00 09"));
        // Starting from a valid date shows that the invalid result was really assigned.
        wxDateTime v = wxDateTime::Now();
        EXPECT_TRUE(r.ser.ReadDateTime(v)) << fields;
        EXPECT_FALSE(v.IsValid()) << fields;
        int next = 0;
        EXPECT_TRUE(r.ser.ReadInt(next));
        // The int behind the date proves that all nine field bytes were consumed although they
        // form no date.
        EXPECT_EQ(next, 9);
    }
}

TEST(Serialize, InvalidDateTimeKeepsTheStreamInStep)
{
    // The toolkit asserts on an invalid date-time; with its assertion turned off the item
    // is still written (zero fields), so what follows reads back in place.
    const wxAssertHandler_t previous = wxSetAssertHandler(nullptr);
    const std::string items = itemsOf([](wxSerialize& s) { s << wxDateTime() << 5; });
    // The handler is global to the program and goes back before the checks, so later assertions
    // behave as usual.
    wxSetAssertHandler(previous);
    EXPECT_EQ(hex(items), "74 00 00 00 00 00 00 00 00 00 69 04 00 00 00 05");
    Reader r(kHead + items);
    wxDateTime when = wxDateTime::Now();
    int next = 0;
    r.ser >> when >> next;
    EXPECT_TRUE(r.ser.IsOk());
    // Zero fields mean day 0, so the item reads back as an invalid date-time and not as some early
    // date.
    EXPECT_FALSE(when.IsValid());
    EXPECT_EQ(next, 5);
}

// ---------------------------------------------------------------------------------------
// Header and version rules

TEST(Serialize, ReaderVersionRules)
{
    LogCapture log;
    // A reader accepts streams up to its own version and refuses newer ones: 1029 takes 1, 1013
    // and 1029 but not 1030. An accepted version of 0 switches the check off, even for the largest
    // stored number. A stored version of 0 is an ordinary old version.
    struct Case
    {
        uint32_t accepted;
        uint32_t stored;
        bool ok;
    } cases[] = {{1029, 1, true},    {1029, 1013, true}, {1029, 1029, true},       {1029, 1030, false},
                 {0, 1, true},       {0, 0xFFFFFFFFu, true}, {3, 4, false},        {1, 0, true}};
    for (const Case& c : cases)
    {
        wxMemoryOutputStream out;
        {
            wxSerialize w(out, c.stored, "VN4.HudProfiles", false);
        }
        Reader r(outputBytes(out), c.accepted, "VN4.HudProfiles");
        EXPECT_EQ(r.ser.IsOk(), c.ok) << c.accepted << " " << c.stored;
        if (c.ok)
        {
            EXPECT_EQ(r.ser.GetVersion(), c.stored);
            EXPECT_EQ(r.ser.GetHeader(), "VN4.HudProfiles");
            EXPECT_EQ(r.ser.GetErrorCode(), 0);
        }
        else
        {
            EXPECT_EQ(r.ser.GetErrorCode(), -2);
            // The reader's own version comes first in the text and the stored one second, so a
            // reader of version 3 on a stream of version 4 reports "got v3 but expected v4".
            EXPECT_EQ(r.ser.GetErrMsg(), wxString::Format("Invalid version in stream, got v%u but expected v%u or higher",
                                                          c.accepted, c.stored));
            int v = 17;
            EXPECT_FALSE(r.ser.ReadInt(v));
            // A refused stream leaves the caller's variable as it was, here and in the reads
            // below; callers may rely on their defaults.
            EXPECT_EQ(v, 17);
        }
    }
    EXPECT_EQ(log.count("Invalid version in stream, got v1029 but expected v1030 or higher"), 1);
    EXPECT_EQ(log.count("Invalid version in stream, got v3 but expected v4 or higher"), 1);
}

TEST(Serialize, ReaderHeaderRules)
{
    LogCapture log;
    const wxString long64(wxUniChar('A'), 64);
    const wxString long70(wxUniChar('A'), 70);
    // An expected header must match exactly, in case and in length; an empty one accepts whatever
    // is stored. In the last case the version is read from inside the text: two units of 00 41
    // form 0x00410041, which is 4259905 and above the accepted 1029.
    struct Case
    {
        wxString stored;
        wxString expected;
        uint32_t accepted;
        const char* error; // empty: accepted
    } cases[] = {
        {"G", "H", 0, "Wrong header in start of stream, expected header 'H' and got 'G'"},
        {"h", "H", 0, "Wrong header in start of stream, expected header 'H' and got 'h'"},
        {"HH", "H", 0, "Wrong header in start of stream, expected header 'H' and got 'HH'"},
        {"", "H", 0, "Wrong header in start of stream, expected header 'H' and got ''"},
        {"H", "H", 0, ""},
        {"VN4.Hud.Layout", "", 0, ""},
        {long64, "", 0, ""},
        // 70 characters with room for 64: units 65 and 66 ("AA") are taken for the version.
        {long70, "", 1029, "Invalid version in stream, got v1029 but expected v4259905 or higher"},
    };
    for (const Case& c : cases)
    {
        wxMemoryOutputStream out;
        {
            // The stored version is the same throughout, and an accepted version of 0 in the
            // header cases makes sure that the header alone decides.
            wxSerialize w(out, 1029, c.stored, false);
        }
        Reader r(outputBytes(out), c.accepted, c.expected);
        EXPECT_EQ(r.ser.GetErrMsg(), c.error) << c.stored;
        EXPECT_EQ(r.ser.IsOk(), *c.error == 0) << c.stored;
        if (*c.error == 0)
        {
            EXPECT_EQ(r.ser.GetHeader(), c.stored);
            EXPECT_EQ(r.ser.GetVersion(), 1029u);
        }
        if (*c.error)
        {
            // A refused header is logged once, with the same text that GetErrMsg returns.
            EXPECT_EQ(log.count(c.error), 1) << c.error;
        }
    }

    // Expected "H": 65 characters are read; the message shows what was read.
    wxMemoryOutputStream out;
    {
        // The room grows with the expected header: 64 characters when none is expected, 65 when a
        // single character is.
        wxSerialize w(out, 1, long70, false);
    }
    Reader r(outputBytes(out), 0, "H");
    EXPECT_EQ(r.ser.GetErrMsg(),
              "Wrong header in start of stream, expected header 'H' and got '" + wxString(wxUniChar('A'), 65) + "'");
}

TEST(Serialize, OpeningFailuresAndTheirTexts)
{
    LogCapture log;
    TestSupport::TempDir dir;

    {
        // The file stream is bad before the serializer sees it, and the constructor reports that
        // instead of trying to read a header.
        wxFileInputStream missing(dir.file("missing.vn4"));
        wxSerialize r(missing, 1, "H", false);
        EXPECT_FALSE(r.IsOk());
        EXPECT_EQ(r.GetErrorCode(), -2);
        EXPECT_EQ(r.GetErrMsg(), "Bad input stream");
    }
    // The toolkit logs the failed opening of the file as well, so the test counts this exact text
    // and not the number of errors.
    EXPECT_EQ(log.count("Bad input stream"), 1);

    {
        // A regular file stands where the folder must be.
        ASSERT_TRUE(TestSupport::writeFile(dir.file("blocker"), "x"));
        wxFileOutputStream bad(dir.file("blocker/out.vn4"));
        wxSerialize w(bad, 1, "H", false);
        EXPECT_FALSE(w.IsOk());
        EXPECT_EQ(w.GetErrMsg(), "Bad output stream");
        // After a failed start, writing must return false and not reach the bad stream.
        EXPECT_FALSE(w.WriteInt(1));
    }
    EXPECT_EQ(log.count("Bad output stream"), 1);

    // The data ends at four different points: before the header, inside it (two characters
    // announced, one present), directly behind it, and after two of the four version bytes. The
    // first two count as a missing header, the others as a missing version.
    struct Case
    {
        std::string data;
        const char* error;
    } cases[] = {
        {"", "No valid header found in stream but expected header 'H'"},
        {bytes("00 00 00 02 00 48"), "No valid header found in stream but expected header 'H'"},
        {bytes("00 00 00 01 00 48"), "No version information found in stream"},
        {bytes("00 00 00 01 00 48 00 00"), "No version information found in stream"},
    };
    for (const Case& c : cases)
    {
        Reader r(c.data, 0, "H");
        EXPECT_FALSE(r.ser.IsOk()) << hex(c.data);
        EXPECT_EQ(r.ser.GetErrorCode(), -2) << hex(c.data);
        EXPECT_EQ(r.ser.GetErrMsg(), c.error) << hex(c.data);
    }

    // This device opens normally and fails on writing as a full disk does. The file stream has no
    // buffer in front, so the error appears while the header is written. Systems without the
    // device skip the check.
    if (wxFileExists("/dev/full"))
    {
        wxFileOutputStream full("/dev/full");
        ASSERT_TRUE(full.IsOk());
        wxSerialize w(full, 1, "H", false);
        EXPECT_FALSE(w.IsOk());
        EXPECT_EQ(w.GetErrMsg(), "Cannot write version and/or header information to stream");
    }
}

TEST(Serialize, OnlyTheFirstErrorIsKeptAndLogged)
{
    LogCapture log;
    // The items are an empty string and the int 1. The first ReadInt meets the string's tag and
    // fails; from then on the serializer stays in the error state.
    Reader r(kHead + bytes("73 00 00 00 00 69 04 00 00 00 01"));
    int v = 5;
    EXPECT_FALSE(r.ser.ReadInt(v));
    EXPECT_EQ(v, 5);
    EXPECT_EQ(r.ser.GetErrMsg(), "Expected chunk item of type 'i' but got type 'string'");
    EXPECT_FALSE(r.ser.ReadInt(v));
    EXPECT_EQ(v, 5);
    wxString s = "keep";
    EXPECT_FALSE(r.ser.ReadString(s));
    EXPECT_EQ(s, "keep");
    // On a healthy reader this write would be an error of its own. Here it must neither replace
    // the first message nor log a second one, since the first names the real cause.
    r.ser << 3;
    EXPECT_FALSE(r.ser.EnterObject());
    EXPECT_FALSE(r.ser.LeaveObject());
    EXPECT_EQ(r.ser.GetErrMsg(), "Expected chunk item of type 'i' but got type 'string'");
    EXPECT_EQ(r.ser.GetErrorCode(), -2);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(log.errors[0], "Expected chunk item of type 'i' but got type 'string'");
}

TEST(Serialize, WrongDirectionIsAnError)
{
    LogCapture log;
    {
        Reader r(kHead + bytes("69 04 00 00 00 01"));
        // Two writes on a reader give one error, because the second finds the error already set.
        r.ser << 3 << wxString("x");
        EXPECT_FALSE(r.ser.IsOk());
        EXPECT_EQ(r.ser.GetErrMsg(), "Cannot write while in read mode!");
        // The position is still directly behind the header: the refused writes have not moved the
        // input.
        EXPECT_EQ(r.in.TellI(), static_cast<wxFileOffset>(kHead.size()));
    }
    {
        wxMemoryOutputStream out;
        wxSerialize w(out, 1, wxString(), false);
        int v = 4;
        EXPECT_FALSE(w.ReadInt(v));
        EXPECT_EQ(v, 4);
        EXPECT_FALSE(w.EnterObject());
        EXPECT_EQ(w.GetErrMsg(), "Cannot read while in write mode!");
        EXPECT_EQ(hex(outputBytes(out)), hex(kHead));
        // Writing is the right direction for this object, but the earlier read has left it in the
        // error state, so no byte is added.
        w << 1;
        EXPECT_EQ(hex(outputBytes(out)), hex(kHead));
    }
    // One error from the reader and one from the writer; the repeated calls log nothing.
    EXPECT_EQ(log.errors.size(), 2u);
}

// ---------------------------------------------------------------------------------------
// Reading items: sizes, kinds and the end of the stream

TEST(Serialize, IntSizesOnReading)
{
    // One-byte and two-byte values are widened without sign, so FF gives 255 and FF FE gives
    // 65534; a negative number needs the four-byte form. Of eight bytes the low four are kept: 00
    // 00 00 01 00 00 00 05 gives 5.
    struct Case
    {
        const char* item;
        int expected;
    } cases[] = {
        {"69 01 FF", 255},
        {"69 02 FF FE", 65534},
        {"69 04 FF FF FF FE", -2},
        {"69 08 00 00 00 01 00 00 00 05", 5},
        {"69 08 FF FF FF FF 80 00 00 00", static_cast<int>(0x80000000u)},
    };
    for (const Case& c : cases)
    {
        // The bool behind the int shows that the number of bytes consumed matches the stored size.
        Reader r(kHead + bytes(c.item) + bytes("62 01"));
        int v = 0;
        EXPECT_TRUE(r.ser.ReadInt(v)) << c.item;
        EXPECT_EQ(v, c.expected) << c.item;
        bool b = false;
        EXPECT_TRUE(r.ser.ReadBool(b) && b) << c.item;
    }

    // The size byte applies to both halves of a pair: with size 2 the four bytes 00 05 FF FF are 5
    // and 65535, with size 1 the bytes 07 08 are 7 and 8.
    Reader pair(kHead + bytes("49 02 00 05 FF FF 49 01 07 08"));
    wxSerialize::IntInt p;
    pair.ser >> p;
    EXPECT_EQ(p, wxSerialize::IntInt(5, 65535));
    pair.ser >> p;
    EXPECT_EQ(p, wxSerialize::IntInt(7, 8));
    EXPECT_TRUE(pair.ser.IsOk());

    for (const char* bad : {"69 03 00 00 01", "69 00", "49 05 00 00 00 00 00"})
    {
        LogCapture log;
        Reader r(kHead + bytes(bad));
        int v = 42;
        wxSerialize::IntInt ii(1, 2);
        // The first digit tells the two tags apart: 69 is an int and 49 a pair. Both share one
        // error text, and neither may change its target.
        if (bad[0] == '6')
            EXPECT_FALSE(r.ser.ReadInt(v));
        else
            r.ser >> ii;
        EXPECT_EQ(v, 42);
        EXPECT_EQ(ii, wxSerialize::IntInt(1, 2));
        EXPECT_EQ(r.ser.GetErrMsg(), "Cannot read back 'int' value because it's of unknown size (need 1, 2, 4 or 8)");
        EXPECT_EQ(log.errors.size(), 1u);
    }
}

TEST(Serialize, BoolReadsAnyNonZeroByteAsTrue)
{
    // The writer stores 00 or 01, yet the reader has to take 7F as true as well.
    Reader r(kHead + bytes("62 00 62 01 62 7F"));
    bool a = true, b = false, c = false;
    r.ser >> a >> b >> c;
    EXPECT_TRUE(r.ser.IsOk());
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
    EXPECT_TRUE(c);
}

TEST(Serialize, NamesOfTagsInMessages)
{
    LogCapture log;
    // Some tags have a descriptive name, others stand for themselves, and the rest are shown in
    // hexadecimal. The cases pin down both ends of the plain range: 0x2F is still hexadecimal and
    // '0', 0x30, is shown as it is; 0x7F is a character and 0x80 is hexadecimal again.
    struct Case
    {
        uint8_t tag;
        const char* name;
    } cases[] = {{'b', "bool"},   {'c', "8bits uint"}, {'w', "16bits uint"}, {'l', "32bits uint"},
                 {'q', "64bits uint"}, {'d', "double"}, {'s', "string"},     {'r', "data record"},
                 {'i', "i"},      {'I', "I"},          {'a', "a"},           {'t', "t"},
                 {'Z', "Z"},      {'0', "0"},          {0x2F, "0x2F"},       {0x00, "0x00"},
                 {0x80, "0x80"},  {0xFF, "0xFF"}};
    for (const Case& c : cases)
        EXPECT_EQ(wxSerialize::GetHeaderName(c.tag), c.name) << int(c.tag);
    EXPECT_EQ(wxSerialize::GetHeaderName(0x7F), wxString(wxUniChar(0x7F)));

    // Every reader names what it expected.
    struct Kind
    {
        std::function<void(wxSerialize&)> read;
        const char* expected;
    } kinds[] = {
        {[](wxSerialize& s) { uint8_t v; s >> v; }, "8bits uint"},
        {[](wxSerialize& s) { uint16_t v; s >> v; }, "16bits uint"},
        {[](wxSerialize& s) { uint32_t v; s >> v; }, "32bits uint"},
        {[](wxSerialize& s) { uint64_t v; s >> v; }, "64bits uint"},
        {[](wxSerialize& s) { double v; s >> v; }, "double"},
        {[](wxSerialize& s) { wxArrayString v; s >> v; }, "a"},
        {[](wxSerialize& s) { wxDateTime v; s >> v; }, "t"},
        {[](wxSerialize& s) { wxSerialize::IntInt v; s >> v; }, "I"},
        {[](wxSerialize& s) { bool v; s >> v; }, "bool"},
    };
    // Each reader meets an int item, so the tag check fails before a value is assigned. The
    // uninitialised variables in the table are therefore never read.
    for (const Kind& k : kinds)
    {
        Reader r(kHead + bytes("69 04 00 00 00 01"));
        k.read(r.ser);
        EXPECT_EQ(r.ser.GetErrMsg(), wxString("Expected chunk item of type '") + k.expected + "' but got type 'i'");
    }
}

TEST(Serialize, EndOfStreamInsideAndAfterItems)
{
    LogCapture log;
    {
        // One item more than was written: the missing tag byte reads as 0.
        Reader r(kHead + bytes("69 04 00 00 00 01"));
        int v = 0;
        EXPECT_TRUE(r.ser.ReadInt(v));
        EXPECT_TRUE(r.ser.IsOk());
        EXPECT_FALSE(r.ser.ReadInt(v));
        // The value is the one from the first, successful read; the failed read has not cleared
        // it.
        EXPECT_EQ(v, 1);
        EXPECT_EQ(r.ser.GetErrorCode(), -2);
        EXPECT_EQ(r.ser.GetErrMsg(), "Expected chunk item of type 'i' but got type '0x00'");
    }
    {
        // Cut inside the value: nothing assigned, then the next guarded read reports the end.
        Reader r(kHead + bytes("6C 00 01"));
        uint32_t v = 9;
        r.ser >> v;
        EXPECT_EQ(v, 9u);
        EXPECT_FALSE(r.ser.IsOk());
        // The stream has failed, so IsOk is false, but the serializer has not yet recorded an
        // error of its own. A caller that looks at the error code alone would miss the cut until
        // the next read sets it to -1.
        EXPECT_EQ(r.ser.GetErrorCode(), 0);
        int i = 3;
        EXPECT_FALSE(r.ser.ReadInt(i));
        EXPECT_EQ(i, 3);
        EXPECT_EQ(r.ser.GetErrorCode(), -1);
        EXPECT_EQ(r.ser.GetErrMsg(), "End of stream error while reading!");
    }
    {
        // Cut inside a text with units left after the failed one: the item itself meets the end.
        Reader r(kHead + bytes("73 00 00 00 03 00 41"));
        wxString s = "keep";
        EXPECT_FALSE(r.ser.ReadString(s));
        EXPECT_EQ(s, "keep");
        // Three units are announced and one is present. The second unit fails and the attempt at
        // the third finds the stream ended, so the code is set within this one call, unlike the
        // cut value above.
        EXPECT_EQ(r.ser.GetErrorCode(), -1);
        EXPECT_EQ(r.ser.GetErrMsg(), "End of stream error while reading!");
    }
    {
        // Cut in the last unit: the item fails, the end is reported by the next read.
        Reader r(kHead + bytes("73 00 00 00 02 00 41 00"));
        wxString s = "keep";
        EXPECT_FALSE(r.ser.ReadString(s));
        EXPECT_EQ(s, "keep");
        // Two units are announced and the second has one byte of two. No further unit follows that
        // could notice the end, so the call returns false with the code still 0.
        EXPECT_EQ(r.ser.GetErrorCode(), 0);
        bool b = false;
        EXPECT_FALSE(r.ser.ReadBool(b));
        EXPECT_EQ(r.ser.GetErrorCode(), -1);
    }
    {
        // A missing size byte reads as 0, which is an unknown size.
        Reader r(kHead + bytes("69"));
        int i = 3;
        EXPECT_FALSE(r.ser.ReadInt(i));
        EXPECT_EQ(i, 3);
        // The size is checked before any value bytes are read, so this cut is reported as a bad
        // size and not as the end of the stream.
        EXPECT_EQ(r.ser.GetErrMsg(), "Cannot read back 'int' value because it's of unknown size (need 1, 2, 4 or 8)");
    }
    {
        // An array whose count the stream cannot hold stops at the end without growing on.
        Reader r(kHead + bytes("61 FF FF FF FF 00 00 00 01 00 41"));
        wxArrayString a;
        a.Add("keep");
        // The count announces more than four thousand million strings, and the data holds one,
        // "A". The loop must end with the stream, and the string already read must not reach the
        // caller's array.
        EXPECT_FALSE(r.ser.ReadArrayString(a));
        ASSERT_EQ(a.GetCount(), 1u);
        EXPECT_EQ(a[0], "keep");
        EXPECT_FALSE(r.ser.IsOk());
    }
}

// ---------------------------------------------------------------------------------------
// Objects and versioning

namespace
{
// Outer object { 1, { 2 }, 3 } followed by the text "after".
std::string nestedStream()
{
    // The result includes the header and version, so a Reader can take it as it is. The tests
    // below leave or enter the objects at different points and then look for the closing text.
    return kHead + itemsOf([](wxSerialize& s) {
               s.EnterObject();
               s.WriteInt(1);
               s.EnterObject();
               s.WriteInt(2);
               s.LeaveObject();
               s.WriteInt(3);
               s.LeaveObject();
               s.WriteString("after");
           });
}

void expectAfter(wxSerialize& ser)
{
    // The text stands directly behind the outer object. If leaving had stopped too early or run
    // too far, another tag would be met here and the read would fail.
    wxString after;
    EXPECT_TRUE(ser.ReadString(after)) << ser.GetErrMsg();
    EXPECT_EQ(after, "after");
    EXPECT_TRUE(ser.IsOk());
}
} // namespace

TEST(Serialize, OlderReaderSkipsTheRestOfANewerObject)
{
    // The twenty bytes run from the opening of the outer object to the middle of the third int,
    // whose last byte is cut off.
    EXPECT_EQ(hex(nestedStream().substr(kHead.size(), 20)), "3C 69 04 00 00 00 01 3C 69 04 00 00 00 02 3E 69 04 00 00 00");
    Reader r(nestedStream());
    int v = 0;
    EXPECT_TRUE(r.ser.EnterObject());
    EXPECT_TRUE(r.ser.ReadInt(v));
    EXPECT_EQ(v, 1);
    // One int has been read. Leaving must skip the nested object as a whole and the 3 behind it;
    // stopping at the first ">" would leave the reader inside the outer object.
    EXPECT_TRUE(r.ser.LeaveObject());
    expectAfter(r.ser);
}

TEST(Serialize, ReaderMeetingANestedObjectItDoesNotKnow)
{
    Reader r(nestedStream());
    int a = 0, b = -7, c = -8;
    EXPECT_TRUE(r.ser.EnterObject());
    EXPECT_TRUE(r.ser.ReadInt(a));
    // The read meets "<" where an int was expected. That is no error but a sign that the object's
    // layout differs: the call returns false, keeps the default and holds the bracket back.
    EXPECT_FALSE(r.ser.ReadInt(b));
    // The bracket is still pending, so a further read does not move on to the 2 inside the nested
    // object.
    EXPECT_FALSE(r.ser.ReadInt(c));
    EXPECT_TRUE(r.ser.IsOk());
    EXPECT_EQ(r.ser.GetErrMsg(), "");
    EXPECT_EQ(b, -7);
    EXPECT_EQ(c, -8);
    // Leaving starts from the pending bracket and has to count it as an opened level; otherwise
    // the inner ">" would be taken for the end of the outer object.
    EXPECT_TRUE(r.ser.LeaveObject());
    expectAfter(r.ser);
}

TEST(Serialize, ReaderEnteringThePendingNestedObject)
{
    Reader r(nestedStream());
    int a = 0, b = 0, c = 0, none = -1;
    r.ser.EnterObject();
    r.ser >> a;
    EXPECT_FALSE(r.ser.ReadInt(none)); // meets "<"
    EXPECT_TRUE(r.ser.EnterObject());  // takes it
    EXPECT_TRUE(r.ser.ReadInt(b));
    EXPECT_TRUE(r.ser.LeaveObject());
    // With the nested object left, reading goes on in the outer one and finds the 3 in its place.
    EXPECT_TRUE(r.ser.ReadInt(c));
    EXPECT_TRUE(r.ser.LeaveObject());
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(none, -1);
    expectAfter(r.ser);
}

TEST(Serialize, NewerReaderOfAnOlderObjectKeepsItsDefaults)
{
    // Written by an older version: { 1 } "after". The newer reader expects { 1, 2, { 3 }, 4 }.
    Reader r(kHead + itemsOf([](wxSerialize& s) {
                 s.EnterObject();
                 s.WriteInt(1);
                 s.LeaveObject();
                 s.WriteString("after");
             }));
    int a = 0, b = 20, c = 30, d = 40;
    EXPECT_TRUE(r.ser.EnterObject());
    // The 1 is read into a; b then meets the ">" of the stored object and keeps its default of 20.
    r.ser >> a >> b;
    // The object this version added is absent: entering and leaving it must not read on
    // past the end of the enclosing object.
    EXPECT_TRUE(r.ser.EnterObject());
    r.ser >> c;
    // The same holds one level deeper: an object inside an absent object is entered and left
    // purely by counting.
    EXPECT_TRUE(r.ser.EnterObject());
    EXPECT_TRUE(r.ser.LeaveObject());
    EXPECT_TRUE(r.ser.LeaveObject());
    r.ser >> d;
    // This call belongs to the object that is really stored and ends at its ">". The text behind
    // it must still be unread.
    EXPECT_TRUE(r.ser.LeaveObject());
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 20);
    EXPECT_EQ(c, 30);
    EXPECT_EQ(d, 40);
    expectAfter(r.ser);
}

TEST(Serialize, LeavingSkipsEveryKindOfItemIncludingDataRecords)
{
    ZoneGuard zone("America/New_York");
    wxArrayString arr;
    arr.Add("x");
    arr.Add("yz");
    // The inner object opened here is left open on purpose, as raw data records are appended to it
    // before its closing bracket is added by hand.
    std::string body = itemsOf([&](wxSerialize& s) {
        s.WriteInt(1);
        s.EnterObject();
        s << true << static_cast<uint8_t>(2) << static_cast<uint16_t>(3) << static_cast<uint32_t>(4)
          << static_cast<uint64_t>(5) << wxSerialize::IntInt(6, 7) << 8.5 << wxString("nine") << arr
          << wxDateTime(1, wxDateTime::Feb, 2003, 4, 5, 6, 7);
        s.EnterObject();
        s.WriteString("deep");
        s.LeaveObject();
    });
    // A data record, which only a reader ever meets; its bytes include ">" and "<".
    body += bytes("72 00 00 00 04 3E 3C 3E 3C");
    // An empty record, with a length of 0 and no bytes, must be skipped as well. For both records
    // the length decides how far to go; searching the bytes for brackets would end the object
    // inside the first record.
    body += bytes("72 00 00 00 00");
    body += bytes("3E 3E"); // closes the inner and the outer object
    body += itemsOf([](wxSerialize& s) { s.WriteString("after"); });

    // The outer object's opening bracket is put in front here, which pairs it with the second of
    // the two closing ones.
    Reader r(kHead + "<" + body);
    int v = 0;
    ASSERT_TRUE(r.ser.EnterObject());
    ASSERT_TRUE(r.ser.ReadInt(v));
    // After the first int, leaving passes over one item of each kind and two nested levels. An
    // item whose length were computed wrongly would put the skip out of step and end in an unknown
    // tag.
    ASSERT_TRUE(r.ser.LeaveObject()) << r.ser.GetErrMsg();
    expectAfter(r.ser);
}

TEST(Serialize, EnteringSkipsItemsInFrontOfTheObject)
{
    Reader r(kHead + itemsOf([](wxSerialize& s) {
                 s << wxString("added by a newer version") << 7.25;
                 s.EnterObject();
                 s.WriteInt(5);
                 s.LeaveObject();
                 s.WriteString("after");
             }));
    int v = 0;
    // The string and the double stand where the reader expects an object. Entering passes over
    // both and stops behind the "<", so an older reader still finds the part it knows.
    EXPECT_TRUE(r.ser.EnterObject());
    EXPECT_TRUE(r.ser.ReadInt(v));
    EXPECT_EQ(v, 5);
    EXPECT_TRUE(r.ser.LeaveObject());
    expectAfter(r.ser);
}

TEST(Serialize, ObjectSyncErrors)
{
    LogCapture log;
    // Entering at the top level skips the int and then meets a ">" that closes nothing. Leaving at
    // level 0 is refused outright. An unknown tag such as 5A has no known length, so it cannot be
    // skipped and ends the reading.
    struct Case
    {
        std::string items;
        std::function<void(wxSerialize&)> act;
        const char* error;
    } cases[] = {
        {bytes("69 04 00 00 00 01 3E"), [](wxSerialize& s) { s.EnterObject(); },
         "Sync Error: Illegal LeaveObject() header encountered, expected EnterObject()"},
        {bytes("69 04 00 00 00 01"), [](wxSerialize& s) { s.LeaveObject(); },
         "Sync Error: Level dropped below 0, too much LeaveObject() calls ?"},
        {bytes("3C 3E"), [](wxSerialize& s) { s.EnterObject(); s.LeaveObject(); s.LeaveObject(); },
         "Sync Error: Level dropped below 0, too much LeaveObject() calls ?"},
        {bytes("3C 5A 3E"), [](wxSerialize& s) { s.EnterObject(); s.LeaveObject(); },
         "Unknown 'Z' header in stream"},
        {bytes("3C 69 04 00 00 00 01 01"), [](wxSerialize& s) { s.EnterObject(); s.LeaveObject(); },
         "Unknown '0x01' header in stream"},
        // An object that never closes: the missing tag byte reads as 0.
        {bytes("3C 69 04 00 00 00 01"), [](wxSerialize& s) { s.EnterObject(); s.LeaveObject(); },
         "Unknown '0x00' header in stream"},
    };
    for (const Case& c : cases)
    {
        // A fresh reader for each case, because an error stays set for the life of the serializer.
        Reader r(kHead + c.items);
        c.act(r.ser);
        EXPECT_FALSE(r.ser.IsOk()) << c.error;
        EXPECT_EQ(r.ser.GetErrorCode(), -2) << c.error;
        EXPECT_EQ(r.ser.GetErrMsg(), c.error);
    }

    // A writer writes nothing for a LeaveObject without its EnterObject.
    wxMemoryOutputStream out;
    wxSerialize w(out, 1, wxString(), false);
    w.WriteInt(1);
    EXPECT_FALSE(w.LeaveObject());
    EXPECT_EQ(w.GetErrMsg(), "Sync Error: Level dropped below 0, too much LeaveObject() calls ?");
    w.WriteInt(2);
    // The bytes end with the int 1: the refused LeaveObject wrote no bracket, and the 2 was
    // dropped because the writer was already in the error state.
    EXPECT_EQ(hex(outputBytes(out)), hex(kHead + bytes("69 04 00 00 00 01")));
}

TEST(Serialize, RoundTripThroughBufferedFiles)
{
    // What the data files do: a buffered file stream under the serializer, the file
    // closed by the caller after the serializer is gone.
    TestSupport::TempDir dir;
    const wxString path = dir.file("Layouts.vn4");
    wxArrayString names;
    for (int i = 0; i < 300; ++i)
        names.Add(wxString::Format("Layout %d", i));
    {
        // The three objects are destroyed in reverse order: the serializer, then the buffer, which
        // passes its remaining bytes on, then the file. Declared in another order, the end of the
        // data could be lost.
        wxFileOutputStream file(path);
        wxBufferedOutputStream buffered(file);
        wxSerialize w(buffered, 1029, "VN4.Hud.Layout", false);
        for (int i = 0; i < 5000; ++i)
        {
            w.EnterObject();
            // The values suit exact comparison: multiples of 0.5 have no rounding error as
            // doubles, and the products grow beyond 32 bits, so a lost upper half would be
            // noticed.
            w << i << wxString::Format("item %d", i) << (i * 0.5) << static_cast<uint64_t>(i) * uint64_t{1000000007};
            w.LeaveObject();
        }
        w << names;
        EXPECT_TRUE(w.IsOk());
    }
    wxFileInputStream file(path);
    wxBufferedInputStream buffered(file);
    wxSerialize r(buffered, 1029, "VN4.Hud.Layout", false);
    ASSERT_TRUE(r.IsOk());
    EXPECT_EQ(r.GetVersion(), 1029u);
    // The loop stops at the first mismatch; once the reader is out of step, all later items would
    // fail too.
    bool allRead = true;
    for (int i = 0; i < 5000 && allRead; ++i)
    {
        int n = -1;
        wxString s;
        double d = 0;
        uint64_t q = 0;
        r.EnterObject();
        r >> n >> s >> d >> q;
        r.LeaveObject();
        allRead = n == i && s == wxString::Format("item %d", i) && d == i * 0.5 &&
                  q == static_cast<uint64_t>(i) * uint64_t{1000000007};
    }
    EXPECT_TRUE(allRead);
    wxArrayString back;
    EXPECT_TRUE(r.ReadArrayString(back));
    EXPECT_EQ(back, names);
    EXPECT_TRUE(r.IsOk()) << r.GetErrMsg();
    // The capture starts this late so that an unexpected error in the reading above still shows in
    // the test output, while the one provoked next does not.
    LogCapture log;
    int more = 0;
    EXPECT_FALSE(r.ReadInt(more));
    // Through the buffer, too, the missing tag byte at the end of the file reads as 0.
    EXPECT_EQ(r.GetErrMsg(), "Expected chunk item of type 'i' but got type '0x00'");
}

// A list's count is held to what the rest of the stream can hold at the records' least
// size; a stream that cannot tell its length is held to a fixed bound.
TEST(Serialize, RecordCountsAreHeldToTheBytesLeft)
{
    // A count followed by `tail` bytes.
    auto stream = [](int count, size_t tail) {
        // The count is written as an ordinary int item behind an empty header; the tail stands in
        // for the records and need not be readable as items.
        wxMemoryOutputStream out;
        {
            wxSerialize writer(out, 1, wxString());
            writer.WriteInt(count);
        }
        std::string data(out.GetSize(), '\0');
        out.CopyTo(data.data(), data.size());
        return data + std::string(tail, '\0');
    };
    // A count is accepted if that many records of the given size fit into the tail: 5 records of 2
    // bytes fill 10 bytes, 6 would need 12; 2 of 22 bytes fill 44, 3 would need 66. A negative
    // count is refused whatever the tail. A record size of 0 must be accepted without a division
    // by zero.
    struct Case
    {
        int count;
        size_t tail;
        size_t recordBytes;
        bool accepted;
    };
    const Case cases[] = {
        {0, 0, 1, true},       {10, 10, 1, true},     {11, 10, 1, false}, {5, 10, 2, true},
        {6, 10, 2, false},     {2, 44, 22, true},     {3, 44, 22, false}, {-1, 100, 1, false},
        {0x7FFFFFFF, 9, 1, false}, {100, 100, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.count) + " in " + std::to_string(c.tail) + " at " +
                     std::to_string(c.recordBytes));
        const std::string data = stream(c.count, c.tail);
        wxMemoryInputStream input(data.data(), data.size());
        wxSerialize reader(input);
        ASSERT_TRUE(reader.IsOk());
        if (c.accepted)
        {
            EXPECT_EQ(c.count, readRecordCount(reader, "test file", c.recordBytes));
            // The check consumes the count alone; the whole tail is left for the records.
            EXPECT_EQ(static_cast<int64_t>(c.tail), reader.GetBytesLeft());
        }
        else
            EXPECT_THROW(
                {
                    try
                    {
                        readRecordCount(reader, "test file", c.recordBytes);
                    }
                    catch (const std::runtime_error& e)
                    {
                        EXPECT_EQ("Invalid record count in test file: " + std::to_string(c.count), e.what());
                        // The message is checked inside and the exception passed on, since
                        // EXPECT_THROW by itself tests the type but not the text.
                        throw;
                    }
                },
                std::runtime_error);
    }

    // No count at all: none.
    wxMemoryOutputStream headerOnly;
    {
        wxSerialize writer(headerOnly, 1, wxString());
    }
    const std::string empty = outputBytes(headerOnly);
    wxMemoryInputStream input(empty.data(), empty.size());
    wxSerialize reader(input);
    // A stream that ends before the count gives an empty list and not an exception.
    EXPECT_EQ(0, readRecordCount(reader, "test file"));

    // A stream without a length.
    class Unsized : public wxInputStream
    {
    public:
        explicit Unsized(std::string data)
            : m_data(std::move(data))
        {
        }
        // With no length and no position to tell, GetBytesLeft answers -1, and the check has to
        // fall back on its fixed bound.
        wxFileOffset GetLength() const override { return wxInvalidOffset; }
        bool IsSeekable() const override { return false; }

    protected:
        size_t OnSysRead(void* buffer, size_t size) override
        {
            const size_t n = std::min(size, m_data.size() - m_at);
            std::memcpy(buffer, m_data.data() + m_at, n);
            m_at += n;
            // The end is signalled by the read that delivers nothing, not by the one that takes
            // the last bytes; a short read still hands over what it has.
            if (n == 0)
                m_lasterror = wxSTREAM_EOF;
            return n;
        }
        wxFileOffset OnSysTell() const override { return wxInvalidOffset; }

    private:
        std::string m_data;
        size_t m_at = 0;
    };
    // The last accepted and the first refused count. Four bytes follow the count in both streams,
    // so with a known length either number would be refused.
    for (const int count : {1000000, 1000001})
    {
        SCOPED_TRACE(count);
        Unsized unsized(stream(count, 4));
        wxSerialize unsizedReader(unsized);
        EXPECT_EQ(-1, unsizedReader.GetBytesLeft());
        if (count == 1000000)
            EXPECT_EQ(count, readRecordCount(unsizedReader, "test file"));
        else
            EXPECT_THROW(readRecordCount(unsizedReader, "test file"), std::runtime_error);
    }
}
