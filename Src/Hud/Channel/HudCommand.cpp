/*
 * Builds a typed parameter list for a HUD command and converts it to and from a flat binary
 * record. Pushing a value stores it with a tag and adds its encoded size to a running total, so
 * the record's length is known before write emits it. Text is pooled in one shared buffer, and
 * each string parameter holds an offset and length into it. Reading checks a record against its
 * bounds, rebuilds the same list and returns where the next record starts; the getters then fetch
 * parameters by index and expected tag.
 */
#include "Hud/Channel/HudCommand.h"

#include <cstring>

namespace
{
// Bytes of a parameter's value after its tag byte; strings add their text to the 2 here.
int valueWidth(uint8_t tag)
{
    switch (tag)
    {
    case HudCommand::TAG_BOOL:
    case HudCommand::TAG_INT8:
    case HudCommand::TAG_UINT8:
        return 1;
    case HudCommand::TAG_INT16:
    case HudCommand::TAG_INT16_ALT:
    case HudCommand::TAG_STRING:
        return 2;
    case HudCommand::TAG_INT32:
    case HudCommand::TAG_UINT32:
    case HudCommand::TAG_FLOAT:
        return 4;
    case HudCommand::TAG_DOUBLE:
        return 8;
    // An unlisted tag has no value bytes, which matches write: it emits the tag alone for such a
    // parameter.
    default:
        return 0;
    }
}

// Takes the cursor by reference, so successive calls lay fields end to end. The memcpy is needed
// because values follow one-byte tags and can land on unaligned addresses. Bytes go out in native
// order, so both ends must share it.
template <typename T>
void put(uint8_t*& at, T value)
{
    std::memcpy(at, &value, sizeof value);
    at += sizeof value;
}

// Unlike put, leaves the cursor alone; read advances it once per parameter.
template <typename T>
T get(const uint8_t* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}
}

HudCommand::HudCommand(hud_cmd_e type) : m_type(type) {}

void HudCommand::command(hud_cmd_e type)
{
    m_type = type;
    clear();
}

// An empty command still occupies its header, so the size restarts at headerSize and not at zero.
void HudCommand::clear()
{
    m_size = headerSize;
    m_params.clear();
    m_text.clear();
}

// encodedSize must equal what write emits for this tag, including the tag byte: a 32-bit integer
// is 1 + 4 = 5. The returned reference is for immediate use, as a later append may move the
// elements.
HudCommand::Param& HudCommand::append(uint8_t tag, int encodedSize)
{
    Param& param = m_params.emplace_back();
    param.tag = tag;
    m_size += encodedSize;
    return param;
}

void HudCommand::push(bool value)
{
    append(TAG_BOOL, 2).value.b = value;
}

void HudCommand::push(unsigned char value)
{
    append(TAG_UINT8, 2).value.u8 = value;
}

void HudCommand::push(int value)
{
    append(TAG_INT32, 5).value.i32 = value;
}

void HudCommand::push(unsigned int value)
{
    append(TAG_UINT32, 5).value.u32 = value;
}

void HudCommand::push(double value)
{
    append(TAG_DOUBLE, 9).value.d = value;
}

// The 3 covers the tag and a two-byte length. The offset has to be taken before the text is added:
// pushing "ab" and then "cde" gives offsets 0 and 2 in the pool "abcde". Offsets stay valid when
// the pool reallocates, where pointers would not.
void HudCommand::appendText(const char* bytes, size_t length)
{
    Param& param = append(TAG_STRING, 3 + static_cast<int>(length));
    param.value.text.offset = static_cast<uint32_t>(m_text.size());
    param.value.text.length = static_cast<uint32_t>(length);
    m_text.append(bytes, length);
}

void HudCommand::push(const wxString& value)
{
    // The named buffer keeps the converted bytes alive until appendText has copied them. Its
    // length counts bytes, not characters.
    const wxScopedCharBuffer utf8 = value.utf8_str();
    appendText(utf8.data(), utf8.length());
}

void HudCommand::push(const char* value)
{
    // A null pointer still adds an empty string parameter, so the indexes of later parameters
    // don't shift.
    appendText(value ? value : "", value ? std::strlen(value) : 0);
}

// The tag must match exactly, with no conversion between types: asking for an int32 where a uint8
// was pushed finds nothing. The getters then return false, zero or an empty string, which a caller
// can't tell from a real value of that kind; tag() can.
const HudCommand::Param* HudCommand::find(unsigned index, uint8_t tag) const
{
    if (index >= m_params.size() || m_params[index].tag != tag)
        return nullptr;
    return &m_params[index];
}

uint8_t HudCommand::tag(unsigned index) const
{
    return index < m_params.size() ? m_params[index].tag : 0;
}

bool HudCommand::param_bool(unsigned index) const
{
    const Param* p = find(index, TAG_BOOL);
    return p ? p->value.b : false;
}

unsigned char HudCommand::param_uint8(unsigned index) const
{
    const Param* p = find(index, TAG_UINT8);
    return p ? p->value.u8 : 0;
}

int HudCommand::param_int32(unsigned index) const
{
    const Param* p = find(index, TAG_INT32);
    return p ? p->value.i32 : 0;
}

unsigned int HudCommand::param_uint32(unsigned index) const
{
    const Param* p = find(index, TAG_UINT32);
    return p ? p->value.u32 : 0;
}

double HudCommand::param_double(unsigned index) const
{
    const Param* p = find(index, TAG_DOUBLE);
    return p ? p->value.d : 0.0;
}

wxString HudCommand::param_string(unsigned index) const
{
    const Param* p = find(index, TAG_STRING);
    if (!p)
        return wxString();
    // Pooled texts have no terminator between them, so the stored length marks where this one
    // ends.
    const char* bytes = m_text.data() + p->value.text.offset;
    const size_t length = p->value.text.length;
    // Most texts are ASCII (numbers, markup, names): widening them directly spares the
    // toolkit's UTF-8 decoder, which the HUD program would otherwise run on every item.
    constexpr size_t shortText = 256;
    if (length <= shortText)
    {
        wchar_t wide[shortText];
        size_t i = 0;
        for (; i < length && static_cast<unsigned char>(bytes[i]) < 0x80; ++i)
            wide[i] = static_cast<wchar_t>(bytes[i]);
        if (i == length)
            return wxString(wide, length);
    }
    return wxString::FromUTF8(bytes, length);
}

// The destination must have room for the whole record. The header is a four-byte length, a zero
// byte, the type at offset 5 and the parameter count at offset 6; read relies on these positions.
int HudCommand::write(void* destination) const
{
    uint8_t* at = static_cast<uint8_t*>(destination);
    put<uint32_t>(at, static_cast<uint32_t>(m_size) & 0xFFFFu);
    put<uint8_t>(at, 0);
    put<uint8_t>(at, static_cast<uint8_t>(m_type));
    put<uint16_t>(at, static_cast<uint16_t>(m_params.size()));
    for (const Param& p : m_params)
    {
        put<uint8_t>(at, p.tag);
        switch (p.tag)
        {
        case TAG_BOOL:
            put<uint8_t>(at, p.value.b ? 1 : 0);
            break;
        case TAG_INT8:
            put<int8_t>(at, p.value.i8);
            break;
        case TAG_UINT8:
            put<uint8_t>(at, p.value.u8);
            break;
        case TAG_INT16:
        case TAG_INT16_ALT:
            put<int16_t>(at, p.value.i16);
            break;
        case TAG_INT32:
            put<int32_t>(at, p.value.i32);
            break;
        case TAG_UINT32:
            put<uint32_t>(at, p.value.u32);
            break;
        case TAG_FLOAT:
            put<float>(at, p.value.f);
            break;
        case TAG_DOUBLE:
            put<double>(at, p.value.d);
            break;
        case TAG_STRING:
            put<uint16_t>(at, static_cast<uint16_t>(p.value.text.length));
            std::memcpy(at, m_text.data() + p.value.text.offset, p.value.text.length);
            at += p.value.text.length;
            break;
        default:
            break;
        }
    }
    return m_size;
}

const uint8_t* HudCommand::read(const void* source, const void* end)
{
    const uint8_t* start = static_cast<const uint8_t*>(source);
    const uint8_t* limit = static_cast<const uint8_t*>(end);
    // Resetting first means a rejected record leaves type 0 and no parameters, not leftovers from
    // an earlier read.
    m_type = static_cast<hud_cmd_e>(0);
    clear();
    if (limit - start < headerSize)
        return nullptr;
    // The length field is the peer's word: it must cover the header and stay inside
    // what was written, or the batch would repeat or run past the mapping.
    const uint32_t length = get<uint32_t>(start);
    if (length < static_cast<uint32_t>(headerSize) || length > static_cast<uint64_t>(limit - start))
        return nullptr;
    const uint8_t* recordEnd = start + length;
    // Bounding the count by the bytes after the header limits the resize below, and ensures that a
    // first parameter has a tag byte to read.
    const uint16_t count = get<uint16_t>(start + 6);
    // Every parameter takes at least its tag byte.
    if (count > length - headerSize)
        return nullptr;

    const hud_cmd_e type = static_cast<hud_cmd_e>(start[5]);
    m_params.resize(count);
    const uint8_t* at = start + headerSize;
    for (Param& p : m_params)
    {
        p.tag = *at++;
        const int width = valueWidth(p.tag);
        // Checked before the switch so that each fixed-width load below stays inside the record.
        // For a string this covers just the two length bytes; the text gets its own check.
        if (recordEnd - at < width)
        {
            clear();
            return nullptr;
        }
        switch (p.tag)
        {
        case TAG_BOOL:
            p.value.b = *at != 0;
            break;
        case TAG_INT8:
            p.value.i8 = get<int8_t>(at);
            break;
        case TAG_UINT8:
            p.value.u8 = *at;
            break;
        case TAG_INT16:
        case TAG_INT16_ALT:
            p.value.i16 = get<int16_t>(at);
            break;
        case TAG_INT32:
            p.value.i32 = get<int32_t>(at);
            break;
        case TAG_UINT32:
            p.value.u32 = get<uint32_t>(at);
            break;
        case TAG_FLOAT:
            p.value.f = get<float>(at);
            break;
        case TAG_DOUBLE:
            p.value.d = get<double>(at);
            break;
        case TAG_STRING:
        {
            const uint16_t bytes = get<uint16_t>(at);
            if (recordEnd - (at + 2) < bytes)
            {
                clear();
                return nullptr;
            }
            p.value.text.offset = static_cast<uint32_t>(m_text.size());
            p.value.text.length = bytes;
            m_text.append(reinterpret_cast<const char*>(at + 2), bytes);
            // Skips only the text; the shared step after the switch adds the two length bytes. A
            // three-byte text thus advances 3 + 2 = 5.
            at += bytes;
            break;
        }
        default:
            break;
        }
        at += width;
        // Ending exactly at recordEnd is valid for the last parameter only. With a count of 2 and
        // a single one-byte value filling the record, the first pass ends there and the record is
        // rejected.
        if (at > recordEnd || (at == recordEnd && &p != &m_params.back()))
        {
            // The next parameter's tag would lie past the record.
            clear();
            return nullptr;
        }
    }
    // The type is set only once every parameter has parsed. Returning recordEnd, not the cursor,
    // skips any bytes left after the last parameter, so the next record is found by the declared
    // length.
    m_type = type;
    m_size = static_cast<int>(length);
    return recordEnd;
}
