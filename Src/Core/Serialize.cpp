#include "Core/Serialize.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

#include <wx/buffer.h>
#include <wx/log.h>
#include <wx/sstream.h>
#include <wx/stream.h>

namespace
{
constexpr uint8_t kTagBool = 'b';
constexpr uint8_t kTagUint8 = 'c';
constexpr uint8_t kTagUint16 = 'w';
constexpr uint8_t kTagUint32 = 'l';
constexpr uint8_t kTagUint64 = 'q';
constexpr uint8_t kTagInt = 'i';
constexpr uint8_t kTagIntInt = 'I';
constexpr uint8_t kTagDouble = 'd';
constexpr uint8_t kTagString = 's';
constexpr uint8_t kTagArrayString = 'a';
constexpr uint8_t kTagDateTime = 't';
constexpr uint8_t kTagRecord = 'r';
constexpr uint8_t kTagEnter = '<';
constexpr uint8_t kTagLeave = '>';

// Texts and records are moved through the stream in pieces of this many bytes, so that a
// corrupt count never makes us reserve more than the stream really holds.
constexpr size_t kChunkBytes = 8192;

inline uint8_t* putBe16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
    return p + 2;
}

inline uint8_t* putBe32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
    return p + 4;
}

inline uint8_t* putBe64(uint8_t* p, uint64_t v)
{
    putBe32(p, static_cast<uint32_t>(v >> 32));
    return putBe32(p + 4, static_cast<uint32_t>(v));
}

inline uint16_t getBe16(const uint8_t* p)
{
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

inline uint32_t getBe32(const uint8_t* p)
{
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

// The 80-bit extended form: sign and 15-bit exponent (bias 16383), then the 64-bit
// significand with its explicit leading bit, all big-endian. Worked out with integer
// arithmetic so that it does not depend on the compiler's long double. The results are
// those of the toolkit's classic conversion (zero, including -0, is ten zero bytes;
// infinity has an empty significand), except that a NaN stays a NaN.
void doubleToExtended(double num, uint8_t* bytes)
{
    uint16_t expon = 0;
    uint64_t mant = 0;
    if (std::isnan(num))
    {
        expon = 0x7FFF;
        mant = 0xC000000000000000ull;
    }
    else
    {
        uint16_t sign = 0;
        if (num < 0)
        {
            sign = 0x8000;
            num = -num;
        }
        if (num == 0)
        {
            expon = 0;
        }
        else if (std::isinf(num))
        {
            expon = static_cast<uint16_t>(sign | 0x7FFF);
        }
        else
        {
            int e = 0;
            const double fraction = std::frexp(num, &e); // [0.5, 1): the leading bit is bit 63
            // Doubles never reach the extended form's subnormal range: e >= -1073.
            expon = static_cast<uint16_t>(sign | static_cast<uint16_t>(e + 16382));
            mant = static_cast<uint64_t>(std::ldexp(fraction, 64)); // exact: 53 bits at most
        }
    }
    putBe16(bytes, expon);
    putBe64(bytes + 2, mant);
}

double extendedToDouble(const uint8_t* bytes)
{
    int expon = ((bytes[0] & 0x7F) << 8) | bytes[1];
    const uint32_t hi = getBe32(bytes + 2);
    const uint32_t lo = getBe32(bytes + 6);
    double f = 0;
    if (expon == 0 && hi == 0 && lo == 0)
        f = 0;
    else if (expon == 0x7FFF)
    {
        // Infinity (with or without its explicit bit); any other significand is a NaN.
        if ((hi & 0x7FFFFFFFu) != 0 || lo != 0)
            return std::numeric_limits<double>::quiet_NaN();
        f = HUGE_VAL;
    }
    else
    {
        expon -= 16383;
        f = std::ldexp(static_cast<double>(hi), expon - 31);
        f += std::ldexp(static_cast<double>(lo), expon - 63);
    }
    return (bytes[0] & 0x80) ? -f : f;
}

bool validDateFields(int day, int month, int year, int hour, int minute, int second, int ms)
{
    if (month < 0 || month > 11 || day < 1 || hour > 23 || minute > 59 || second > 59 || ms > 999)
        return false;
    return day <= wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(month), year);
}
} // namespace

wxSerialize::wxSerialize(wxOutputStream& stream, uint32_t version, const wxString& header, bool flag)
    : m_header(header)
    , m_version(version)
    , m_flag(flag)
    , m_storing(true)
    , m_odata(&stream)
    , m_ownInput(std::make_unique<wxStringInputStream>(wxString()))
{
    m_idata = m_ownInput.get();
    if (!stream.IsOk())
    {
        LogError(-2, "Bad output stream");
        return;
    }
    m_opened = true;
    m_errorCode = 0;
    SaveString(header);
    SaveUint32(version);
    if (!IsOk())
        LogError(-2, "Cannot write version and/or header information to stream");
}

wxSerialize::wxSerialize(wxInputStream& stream, uint32_t version, const wxString& header, bool flag)
    : m_header(header)
    , m_version(version)
    , m_flag(flag)
    , m_storing(false)
    , m_idata(&stream)
    , m_ownOutput(std::make_unique<wxStringOutputStream>())
{
    m_odata = m_ownOutput.get();
    if (!stream.IsOk())
    {
        LogError(-2, "Bad input stream");
        return;
    }
    m_opened = true;
    m_errorCode = 0;

    // A stored header much longer than the expected one is not read whole: what is left
    // of it is then taken for the version, and the header does not match.
    const wxString stored = LoadString(header.length() + 64);
    if (!IsOk())
    {
        LogError(-2, "No valid header found in stream but expected header '" + header + "'");
        return;
    }
    if (!header.empty() && stored != header)
    {
        LogError(-2, "Wrong header in start of stream, expected header '" + header + "'" + " and got '" + stored +
                         "'");
        return;
    }
    m_header = stored;

    const uint32_t storedVersion = LoadUint32();
    if (!IsOk())
    {
        LogError(-2, "No version information found in stream");
        return;
    }
    if (version == 0 || storedVersion <= version)
        m_version = storedVersion;
    else
        LogError(-2, wxString::Format("Invalid version in stream, got v%u but expected v%u or higher", version,
                                      storedVersion));
}

wxSerialize::~wxSerialize() = default;

bool wxSerialize::IsOk() const
{
    const bool streamOk = m_storing ? m_odata->IsOk() : (m_idata->IsOk() && !m_readPastEnd);
    return streamOk && m_errorCode == 0;
}

wxString wxSerialize::GetHeaderName(uint8_t tag)
{
    switch (tag)
    {
    case kTagBool:
        return "bool";
    case kTagUint8:
        return "8bits uint";
    case kTagUint16:
        return "16bits uint";
    case kTagUint32:
        return "32bits uint";
    case kTagUint64:
        return "64bits uint";
    case kTagDouble:
        return "double";
    case kTagString:
        return "string";
    case kTagRecord:
        return "data record";
    default:
        break;
    }
    if (tag >= 0x30 && tag <= 0x7F)
        return wxString(static_cast<wxChar>(tag));
    return wxString::Format("0x%02X", static_cast<unsigned>(tag));
}

// ---------------------------------------------------------------------------------------
// Guards and errors

bool wxSerialize::CanStore()
{
    if (!m_storing)
    {
        LogError(-2, "Cannot write while in read mode!");
        return false;
    }
    return m_opened && m_errorCode == 0;
}

bool wxSerialize::CanLoad()
{
    if (m_storing)
    {
        LogError(-2, "Cannot read while in write mode!");
        return false;
    }
    if (!m_opened)
        return false;
    if (m_idata->Eof() || m_readPastEnd)
    {
        LogError(-1, "End of stream error while reading!");
        return false;
    }
    return m_errorCode == 0;
}

void wxSerialize::LogError(int code, const wxString& message)
{
    // Only the first error counts. The constructors' not-yet-opened state (code -2, no
    // message) still takes the error that made the opening fail, so it is kept and logged.
    if (m_errorRecorded)
        return;
    m_errorRecorded = true;
    m_errorCode = code;
    m_opened = false;
    m_errorMessage = message;
    wxLogError("%s", message);
}

// ---------------------------------------------------------------------------------------
// Primitive writes

void wxSerialize::SaveBytes(const void* data, size_t size)
{
    if (CanStore())
        m_odata->Write(data, size);
}

void wxSerialize::SaveUint32(uint32_t value)
{
    uint8_t buf[4];
    putBe32(buf, value);
    SaveBytes(buf, sizeof buf);
}

void wxSerialize::SaveString(const wxString& value)
{
    // The count, then the low 16 bits of each character, gathered into pieces so that a
    // text costs a few stream calls instead of one per character.
    uint8_t buf[kChunkBytes];
    uint8_t* p = putBe32(buf, static_cast<uint32_t>(value.length()));
    uint8_t* const end = buf + sizeof buf;
    for (wxString::const_iterator it = value.begin(); it != value.end(); ++it)
    {
        if (p == end)
        {
            SaveBytes(buf, sizeof buf);
            p = buf;
        }
        p = putBe16(p, static_cast<uint16_t>(static_cast<uint32_t>((*it).GetValue()) & 0xFFFFu));
    }
    SaveBytes(buf, static_cast<size_t>(p - buf));
}

// ---------------------------------------------------------------------------------------
// Primitive reads

bool wxSerialize::LoadBytes(void* data, size_t size)
{
    if (CanLoad())
    {
        m_idata->Read(data, size);
        if (m_idata->LastRead() == size)
            return true;
        m_readPastEnd = true;
    }
    std::memset(data, 0, size);
    return false;
}

uint8_t wxSerialize::LoadChar()
{
    uint8_t v = 0;
    LoadBytes(&v, 1);
    return v;
}

uint16_t wxSerialize::LoadUint16()
{
    uint8_t buf[2];
    LoadBytes(buf, sizeof buf);
    return getBe16(buf);
}

uint32_t wxSerialize::LoadUint32()
{
    uint8_t buf[4];
    LoadBytes(buf, sizeof buf);
    return getBe32(buf);
}

uint64_t wxSerialize::LoadUint64()
{
    uint8_t buf[8];
    LoadBytes(buf, sizeof buf);
    return (static_cast<uint64_t>(getBe32(buf)) << 32) | getBe32(buf + 4);
}

wxString wxSerialize::LoadString(size_t limit)
{
    const uint32_t count = LoadUint32();
    size_t remaining = limit > 0 ? std::min<size_t>(count, limit) : count;
    wxString result;
    uint8_t buf[kChunkBytes];
    wchar_t wide[kChunkBytes / 2];
    while (remaining > 0)
    {
        // Each unit is one guarded read in principle; reading a piece at once must end the
        // same way: when the stream runs out inside the piece and units are left after the
        // failed one, the next unit's guard would have recorded the end of the stream.
        const size_t units = std::min(remaining, sizeof buf / 2);
        if (!CanLoad())
            break;
        m_idata->Read(buf, units * 2);
        const size_t got = m_idata->LastRead() / 2;
        for (size_t i = 0; i < got; ++i)
            wide[i] = static_cast<wchar_t>(getBe16(buf + 2 * i));
        result.append(wide, got);
        if (got < units)
        {
            m_readPastEnd = true;
            if (remaining - got > 1)
                CanLoad();
            break;
        }
        remaining -= units;
    }
    return result;
}

int wxSerialize::LoadSizedInt(uint8_t size)
{
    switch (size)
    {
    case 1:
        return LoadChar();
    case 2:
        return LoadUint16();
    case 4:
        return static_cast<int>(LoadUint32());
    case 8:
        return static_cast<int>(static_cast<uint32_t>(LoadUint64()));
    default:
        LogError(-2, "Cannot read back 'int' value because it's of unknown size (need 1, 2, 4 or 8)");
        return 0;
    }
}

int wxSerialize::LoadInt()
{
    return LoadSizedInt(LoadChar());
}

wxSerialize::IntInt wxSerialize::LoadIntInt()
{
    const uint8_t size = LoadChar();
    IntInt value;
    value.first = LoadSizedInt(size);
    if (m_errorCode == 0)
        value.second = LoadSizedInt(size);
    return value;
}

double wxSerialize::LoadDouble()
{
    uint8_t buf[10];
    LoadBytes(buf, sizeof buf);
    return extendedToDouble(buf);
}

wxDateTime wxSerialize::LoadDateTime()
{
    const int day = LoadChar();
    const int month = LoadChar();
    const int year = LoadUint16();
    const int hour = LoadChar();
    const int minute = LoadChar();
    const int second = LoadChar();
    const int ms = LoadUint16();
    // The program only writes valid date-times; fields that do not form one (a damaged
    // file) give an invalid date-time rather than the toolkit's assertion.
    if (!validDateFields(day, month, year, hour, minute, second, ms))
        return wxDateTime();
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day), static_cast<wxDateTime::Month>(month), year,
                      static_cast<wxDateTime::wxDateTime_t>(hour), static_cast<wxDateTime::wxDateTime_t>(minute),
                      static_cast<wxDateTime::wxDateTime_t>(second), static_cast<wxDateTime::wxDateTime_t>(ms));
}

wxArrayString wxSerialize::LoadArrayString()
{
    const uint32_t count = LoadUint32();
    wxArrayString result;
    for (uint32_t i = 0; i < count && IsOk(); ++i)
        result.Add(LoadString());
    return result;
}

void wxSerialize::Load(wxMemoryBuffer* target)
{
    size_t remaining = LoadUint32();
    uint8_t buf[kChunkBytes];
    while (remaining > 0)
    {
        const size_t n = std::min(remaining, sizeof buf);
        if (!CanLoad())
            break;
        m_idata->Read(buf, n);
        const size_t got = m_idata->LastRead();
        if (target)
            target->AppendData(buf, got);
        if (got < n)
        {
            m_readPastEnd = true;
            if (remaining - got > 1)
                CanLoad();
            break;
        }
        remaining -= n;
    }
}

// ---------------------------------------------------------------------------------------
// Tags, skipping and objects

bool wxSerialize::LoadChunkHeader(uint8_t expected)
{
    if (!CanLoad() || m_haveBoundary)
        return false;
    const uint8_t tag = LoadChar();
    if (tag == kTagEnter || tag == kTagLeave)
    {
        // The end of an object written by an older version, or an object a newer version
        // added: every read returns at once until LeaveObject deals with it.
        m_haveBoundary = true;
        m_boundary = tag;
        return false;
    }
    if (tag == expected)
        return true;
    LogError(-2, "Expected chunk item of type '" + GetHeaderName(expected) + "' but got type '" + GetHeaderName(tag) +
                     "'");
    return false;
}

void wxSerialize::SkipData(uint8_t tag)
{
    switch (tag)
    {
    case kTagBool:
    case kTagUint8:
        LoadChar();
        break;
    case kTagUint16:
        LoadUint16();
        break;
    case kTagUint32:
        LoadUint32();
        break;
    case kTagUint64:
        LoadUint64();
        break;
    case kTagDouble:
        LoadDouble();
        break;
    case kTagInt:
        LoadInt();
        break;
    case kTagIntInt:
        LoadIntInt();
        break;
    case kTagString:
        LoadString();
        break;
    case kTagArrayString:
        LoadArrayString();
        break;
    case kTagDateTime:
        LoadDateTime();
        break;
    case kTagRecord:
        Load(nullptr);
        break;
    case kTagEnter:
    case kTagLeave:
        break;
    default:
        LogError(-2, "Unknown '" + GetHeaderName(tag) + "' header in stream");
        break;
    }
}

void wxSerialize::FindCurrentEnterLevel()
{
    if (m_haveBoundary)
    {
        if (m_boundary == kTagEnter)
        {
            m_haveBoundary = false;
            return;
        }
        // The enclosing object has already ended in the stream: this object is absent.
        // Reading on would consume the items that follow the enclosing object; instead
        // the end marker stays pending (every read in here returns at once) and the
        // matching LeaveObject reads nothing.
        ++m_absentLevels;
        return;
    }
    while (IsOk())
    {
        const uint8_t tag = LoadChar();
        if (tag == kTagEnter)
            return;
        if (tag == kTagLeave)
        {
            LogError(-2, "Sync Error: Illegal LeaveObject() header encountered, expected EnterObject()");
            return;
        }
        SkipData(tag);
    }
}

void wxSerialize::FindCurrentLeaveLevel()
{
    int depth = 1;
    if (m_haveBoundary)
    {
        m_haveBoundary = false;
        if (m_boundary == kTagLeave)
            return;
        depth = 2; // the unread nested object goes as well
    }
    uint8_t tag = LoadChar();
    SkipData(tag);
    while (IsOk())
    {
        if (tag == kTagLeave)
        {
            if (--depth == 0)
                return;
        }
        else if (tag == kTagEnter)
            ++depth;
        tag = LoadChar();
        SkipData(tag);
    }
}

bool wxSerialize::EnterObject()
{
    if (m_storing)
    {
        if (CanStore())
        {
            ++m_objectLevel;
            const uint8_t tag = kTagEnter;
            SaveBytes(&tag, 1);
        }
    }
    else if (CanLoad())
    {
        ++m_objectLevel;
        FindCurrentEnterLevel();
    }
    return IsOk();
}

bool wxSerialize::LeaveObject()
{
    if (m_storing)
    {
        if (CanStore())
        {
            if (m_objectLevel-- <= 0)
                LogError(-2, "Sync Error: Level dropped below 0, too much LeaveObject() calls ?");
            else
            {
                const uint8_t tag = kTagLeave;
                SaveBytes(&tag, 1);
            }
        }
    }
    else if (CanLoad())
    {
        if (m_objectLevel-- <= 0)
            LogError(-2, "Sync Error: Level dropped below 0, too much LeaveObject() calls ?");
        else if (m_absentLevels > 0)
            --m_absentLevels;
        else
            FindCurrentLeaveLevel();
    }
    return IsOk();
}

// ---------------------------------------------------------------------------------------
// Writing items

bool wxSerialize::WriteInt(int value)
{
    if (CanStore())
    {
        uint8_t buf[6] = {kTagInt, 4};
        putBe32(buf + 2, static_cast<uint32_t>(value));
        SaveBytes(buf, sizeof buf);
    }
    return IsOk();
}

bool wxSerialize::WriteIntInt(int first, int second)
{
    if (CanStore())
    {
        uint8_t buf[10] = {kTagIntInt, 4};
        putBe32(putBe32(buf + 2, static_cast<uint32_t>(first)), static_cast<uint32_t>(second));
        SaveBytes(buf, sizeof buf);
    }
    return IsOk();
}

bool wxSerialize::WriteDouble(double value)
{
    if (CanStore())
    {
        uint8_t buf[11] = {kTagDouble};
        doubleToExtended(value, buf + 1);
        SaveBytes(buf, sizeof buf);
    }
    return IsOk();
}

bool wxSerialize::WriteString(const wxString& value)
{
    if (CanStore())
    {
        const uint8_t tag = kTagString;
        SaveBytes(&tag, 1);
        SaveString(value);
    }
    return IsOk();
}

bool wxSerialize::WriteArrayString(const wxArrayString& value)
{
    if (CanStore())
    {
        uint8_t buf[5] = {kTagArrayString};
        putBe32(buf + 1, static_cast<uint32_t>(value.GetCount()));
        SaveBytes(buf, sizeof buf);
        for (size_t i = 0; i < value.GetCount(); ++i)
            SaveString(value[i]);
    }
    return IsOk();
}

bool wxSerialize::WriteDateTime(const wxDateTime& value)
{
    if (CanStore())
    {
        // Fields first: an invalid date-time raises the toolkit's assertion before
        // anything of the item is written. Should the program carry on, the item is still
        // written, so later items stay in step, with zero fields, which read back as an
        // invalid date-time (not as whatever the toolkit computed for it).
        const wxDateTime::Tm tm = value.GetTm(wxDateTime::Local);
        uint8_t buf[10] = {kTagDateTime};
        if (!value.IsValid())
        {
            SaveBytes(buf, sizeof buf);
            return IsOk();
        }
        uint8_t* p = buf + 1;
        *p++ = static_cast<uint8_t>(tm.mday);
        *p++ = static_cast<uint8_t>(tm.mon);
        p = putBe16(p, static_cast<uint16_t>(tm.year));
        *p++ = static_cast<uint8_t>(tm.hour);
        *p++ = static_cast<uint8_t>(tm.min);
        *p++ = static_cast<uint8_t>(tm.sec);
        putBe16(p, static_cast<uint16_t>(tm.msec));
        SaveBytes(buf, sizeof buf);
    }
    return IsOk();
}

wxSerialize& wxSerialize::operator<<(uint8_t value)
{
    if (CanStore())
    {
        const uint8_t buf[2] = {kTagUint8, value};
        SaveBytes(buf, sizeof buf);
    }
    return *this;
}

wxSerialize& wxSerialize::operator<<(uint16_t value)
{
    if (CanStore())
    {
        uint8_t buf[3] = {kTagUint16};
        putBe16(buf + 1, value);
        SaveBytes(buf, sizeof buf);
    }
    return *this;
}

wxSerialize& wxSerialize::operator<<(uint32_t value)
{
    if (CanStore())
    {
        uint8_t buf[5] = {kTagUint32};
        putBe32(buf + 1, value);
        SaveBytes(buf, sizeof buf);
    }
    return *this;
}

wxSerialize& wxSerialize::operator<<(uint64_t value)
{
    if (CanStore())
    {
        uint8_t buf[9] = {kTagUint64};
        putBe64(buf + 1, value);
        SaveBytes(buf, sizeof buf);
    }
    return *this;
}

wxSerialize& wxSerialize::operator<<(int value)
{
    WriteInt(value);
    return *this;
}

wxSerialize& wxSerialize::operator<<(const wxString& value)
{
    WriteString(value);
    return *this;
}

wxSerialize& wxSerialize::operator<<(const wxArrayString& value)
{
    WriteArrayString(value);
    return *this;
}

wxSerialize& wxSerialize::operator<<(const wchar_t* value)
{
    WriteString(wxString(value));
    return *this;
}

wxSerialize& wxSerialize::operator<<(bool value)
{
    if (CanStore())
    {
        const uint8_t buf[2] = {kTagBool, static_cast<uint8_t>(value ? 1 : 0)};
        SaveBytes(buf, sizeof buf);
    }
    return *this;
}

wxSerialize& wxSerialize::operator<<(double value)
{
    WriteDouble(value);
    return *this;
}

wxSerialize& wxSerialize::operator<<(const wxDateTime& value)
{
    WriteDateTime(value);
    return *this;
}

wxSerialize& wxSerialize::operator<<(const IntInt& value)
{
    WriteIntInt(value.first, value.second);
    return *this;
}

// ---------------------------------------------------------------------------------------
// Reading items

int64_t wxSerialize::GetBytesLeft() const
{
    if (m_storing || !m_idata)
        return -1;
    const wxFileOffset length = m_idata->GetLength();
    const wxFileOffset at = m_idata->TellI();
    if (length == wxInvalidOffset || at == wxInvalidOffset)
        return -1;
    return std::max<int64_t>(0, static_cast<int64_t>(length) - static_cast<int64_t>(at));
}

int readRecordCount(wxSerialize& stream, const char* what, size_t recordBytes)
{
    constexpr int64_t kUnknownLengthLimit = 1000000;
    int count = 0;
    if (!stream.ReadInt(count))
        return 0;
    const int64_t left = stream.GetBytesLeft();
    const int64_t limit = left < 0 ? kUnknownLengthLimit : left / static_cast<int64_t>(std::max<size_t>(recordBytes, 1));
    if (count < 0 || count > limit)
        throw std::runtime_error(std::string("Invalid record count in ") + what + ": " + std::to_string(count));
    return count;
}

bool wxSerialize::ReadInt(int& value)
{
    if (!LoadChunkHeader(kTagInt))
        return false;
    const int v = LoadInt();
    if (!IsOk())
        return false;
    value = v;
    return true;
}

bool wxSerialize::ReadDouble(double& value)
{
    if (!LoadChunkHeader(kTagDouble))
        return false;
    const double v = LoadDouble();
    if (!IsOk())
        return false;
    value = v;
    return true;
}

bool wxSerialize::ReadString(wxString& value)
{
    if (!LoadChunkHeader(kTagString))
        return false;
    wxString v = LoadString();
    if (!IsOk())
        return false;
    value = std::move(v);
    return true;
}

bool wxSerialize::ReadArrayString(wxArrayString& value)
{
    if (!LoadChunkHeader(kTagArrayString))
        return false;
    wxArrayString v = LoadArrayString();
    if (!IsOk())
        return false;
    value = v;
    return true;
}

bool wxSerialize::ReadDateTime(wxDateTime& value)
{
    if (!LoadChunkHeader(kTagDateTime))
        return false;
    const wxDateTime v = LoadDateTime();
    if (!IsOk())
        return false;
    value = v;
    return true;
}

bool wxSerialize::ReadBool(bool& value)
{
    if (!LoadChunkHeader(kTagBool))
        return false;
    const bool v = LoadChar() != 0;
    if (!IsOk())
        return false;
    value = v;
    return true;
}

wxSerialize& wxSerialize::operator>>(uint8_t& value)
{
    if (LoadChunkHeader(kTagUint8))
    {
        const uint8_t v = LoadChar();
        if (IsOk())
            value = v;
    }
    return *this;
}

wxSerialize& wxSerialize::operator>>(uint16_t& value)
{
    if (LoadChunkHeader(kTagUint16))
    {
        const uint16_t v = LoadUint16();
        if (IsOk())
            value = v;
    }
    return *this;
}

wxSerialize& wxSerialize::operator>>(uint32_t& value)
{
    if (LoadChunkHeader(kTagUint32))
    {
        const uint32_t v = LoadUint32();
        if (IsOk())
            value = v;
    }
    return *this;
}

wxSerialize& wxSerialize::operator>>(uint64_t& value)
{
    if (LoadChunkHeader(kTagUint64))
    {
        const uint64_t v = LoadUint64();
        if (IsOk())
            value = v;
    }
    return *this;
}

wxSerialize& wxSerialize::operator>>(int& value)
{
    ReadInt(value);
    return *this;
}

wxSerialize& wxSerialize::operator>>(wxString& value)
{
    ReadString(value);
    return *this;
}

wxSerialize& wxSerialize::operator>>(wxArrayString& value)
{
    ReadArrayString(value);
    return *this;
}

wxSerialize& wxSerialize::operator>>(bool& value)
{
    ReadBool(value);
    return *this;
}

wxSerialize& wxSerialize::operator>>(double& value)
{
    ReadDouble(value);
    return *this;
}

wxSerialize& wxSerialize::operator>>(wxDateTime& value)
{
    ReadDateTime(value);
    return *this;
}

wxSerialize& wxSerialize::operator>>(IntInt& value)
{
    if (LoadChunkHeader(kTagIntInt))
    {
        const IntInt v = LoadIntInt();
        if (IsOk())
            value = v;
    }
    return *this;
}
