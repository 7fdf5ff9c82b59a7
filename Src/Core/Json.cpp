/*
 * Turns JSON text into a tree of values and back. Reading has two passes: Preparer rewrites
 * tolerated forms into standard JSON and records where each byte came from, then the nlohmann
 * parser sends events from which ValueBuilder grows the tree, with error positions mapped back to
 * the caller's text. Writing walks the tree recursively. A value's type tag decides which field
 * counts, and the array and object containers exist exactly when the tag says so; constructors,
 * assignments and become keep that rule, and the accessors dereference the containers relying on
 * it.
 */
#include "Core/Json.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

#include "Core/Exception.h"
#include "Core/Log.h"

// ---- Values -------------------------------------------------------------------------------------

wxJSONValue::wxJSONValue() = default;

// An array or object starts empty, with its container already allocated by become.
wxJSONValue::wxJSONValue(wxJSONType type)
{
    become(type);
}

// The narrower integer types go through the 64-bit constructors, so the choice of representation
// is made in one place.
wxJSONValue::wxJSONValue(int value)
    : wxJSONValue(static_cast<long long>(value))
{
}

wxJSONValue::wxJSONValue(unsigned int value)
    : wxJSONValue(static_cast<unsigned long long>(value))
{
}

wxJSONValue::wxJSONValue(long value)
    : wxJSONValue(static_cast<long long>(value))
{
}

wxJSONValue::wxJSONValue(unsigned long value)
    : wxJSONValue(static_cast<unsigned long long>(value))
{
}

wxJSONValue::wxJSONValue(long long value)
    : m_type(wxJSONTYPE_INT)
    , m_int(value)
{
}

// 5 is stored as INT, 9223372036854775808 as UINT. IsSameAs compares the tags first, so the same
// number under two tags would count as different.
wxJSONValue::wxJSONValue(unsigned long long value)
{
    // One representation per integer: the unsigned type only above the signed range.
    if (value <= static_cast<unsigned long long>(std::numeric_limits<int64_t>::max()))
    {
        m_type = wxJSONTYPE_INT;
        m_int = static_cast<int64_t>(value);
    }
    else
    {
        m_type = wxJSONTYPE_UINT;
        m_uint = value;
    }
}

wxJSONValue::wxJSONValue(double value)
    : m_type(wxJSONTYPE_DOUBLE)
    , m_double(value)
{
}

wxJSONValue::wxJSONValue(bool value)
    : m_type(wxJSONTYPE_BOOL)
    , m_bool(value)
{
}

wxJSONValue::wxJSONValue(const wxString& value)
    : m_type(wxJSONTYPE_STRING)
    , m_string(value)
{
}

// The bytes are taken as UTF-8; a null pointer gives an empty string value.
wxJSONValue::wxJSONValue(const char* value)
    : m_type(wxJSONTYPE_STRING)
    , m_string(wxString::FromUTF8(value ? value : ""))
{
}

wxJSONValue::wxJSONValue(const wchar_t* value)
    : m_type(wxJSONTYPE_STRING)
    , m_string(value ? value : L"")
{
}

// A deep copy: containers are cloned with everything below them, so a change in one tree does not
// show in the other.
wxJSONValue::wxJSONValue(const wxJSONValue& other)
    : m_type(other.m_type)
    , m_int(other.m_int)
    , m_uint(other.m_uint)
    , m_double(other.m_double)
    , m_bool(other.m_bool)
    , m_string(other.m_string)
    , m_array(other.m_array ? std::make_unique<ArrayItems>(*other.m_array) : nullptr)
    , m_object(other.m_object ? std::make_unique<ObjectItems>(*other.m_object) : nullptr)
{
}

// The source is left null because its containers are gone; an ARRAY or OBJECT tag left behind
// would make Size dereference an empty pointer. The plain numbers stay in the source, where the
// null tag makes them meaningless.
wxJSONValue::wxJSONValue(wxJSONValue&& other) noexcept
    : m_type(std::exchange(other.m_type, wxJSONTYPE_NULL))
    , m_int(other.m_int)
    , m_uint(other.m_uint)
    , m_double(other.m_double)
    , m_bool(other.m_bool)
    , m_string(std::move(other.m_string))
    , m_array(std::move(other.m_array))
    , m_object(std::move(other.m_object))
{
}

wxJSONValue::~wxJSONValue() = default;

wxJSONValue& wxJSONValue::operator=(const wxJSONValue& other)
{
    if (this != &other)
    {
        // `other` may live inside this value (v = v["child"]): copy it before anything of
        // ours is released.
        wxJSONValue copy(other);
        *this = std::move(copy);
    }
    return *this;
}

wxJSONValue& wxJSONValue::operator=(wxJSONValue&& other) noexcept
{
    if (this != &other)
    {
        // Take the source's content first: it may be a member of this value.
        wxJSONType type = std::exchange(other.m_type, wxJSONTYPE_NULL);
        wxString text = std::move(other.m_string);
        std::unique_ptr<ArrayItems> items = std::move(other.m_array);
        std::unique_ptr<ObjectItems> members = std::move(other.m_object);
        // These reads must come before m_array and m_object are replaced below: that frees the old
        // containers, and with them `other` when it lives in one of them.
        m_int = other.m_int;
        m_uint = other.m_uint;
        m_double = other.m_double;
        m_bool = other.m_bool;
        m_type = type;
        m_string = std::move(text);
        m_array = std::move(items);
        m_object = std::move(members);
    }
    return *this;
}

// The shared answer of lookups that find nothing. Being static, it can be returned by reference
// and outlives the value that was searched.
const wxJSONValue& wxJSONValue::invalid()
{
    static const wxJSONValue none(wxJSONTYPE_INVALID);
    return none;
}

// Drops the previous content, whatever it was, then allocates the container the new type needs.
// References to former elements or members dangle afterwards.
void wxJSONValue::become(wxJSONType type)
{
    m_type = type;
    m_int = 0;
    m_uint = 0;
    m_double = 0.0;
    m_bool = false;
    m_string.clear();
    m_array.reset(type == wxJSONTYPE_ARRAY ? new ArrayItems() : nullptr);
    m_object.reset(type == wxJSONTYPE_OBJECT ? new ObjectItems() : nullptr);
}

namespace
{
// Each text completes the sentence "the value is ..." in wrongType's message.
const char* typeDescription(wxJSONType type)
{
    switch (type)
    {
    case wxJSONTYPE_INVALID:
        return "invalid";
    case wxJSONTYPE_NULL:
        return "null";
    case wxJSONTYPE_INT:
    case wxJSONTYPE_UINT:
        return "an integer";
    case wxJSONTYPE_DOUBLE:
        return "a double";
    case wxJSONTYPE_STRING:
        return "a string";
    case wxJSONTYPE_BOOL:
        return "a boolean";
    case wxJSONTYPE_ARRAY:
        return "an array";
    case wxJSONTYPE_OBJECT:
        return "an object";
    }
    return "unknown";
}

// The shortest decimal text that reads back as the same double.
std::string shortestDouble(double value)
{
    char buffer[64];
    // The longest result has 24 characters, as in -2.2250738585072014e-308, so the buffer cannot
    // run out and the error code needs no check. to_chars ignores the locale and writes no
    // terminator, hence the end pointer. 1.0 comes out as "1".
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}
}

// Logs and then throws, so it does not come back; the accessors rely on this and have no return
// statement after calling it.
void wxJSONValue::wrongType(const char* operation) const
{
    const wxString message =
        wxString::Format("wxJSONValue::%s: the value is %s", operation, typeDescription(m_type));
    logMessage("JSON", "(Error) Assertion failed: " + message);
    throw Exception(message);
}

// Judged by the number, not by the constructor used: 5 is Int and UInt, -1 only Int, 3000000000
// only UInt. A UINT tag needs no look in either test, since it marks numbers above the signed
// 64-bit range. A double does not count, even 1.0.
bool wxJSONValue::IsInt() const
{
    return m_type == wxJSONTYPE_INT && m_int >= std::numeric_limits<int32_t>::min() &&
           m_int <= std::numeric_limits<int32_t>::max();
}

bool wxJSONValue::IsUInt() const
{
    return m_type == wxJSONTYPE_INT && m_int >= 0 && m_int <= std::numeric_limits<uint32_t>::max();
}

bool wxJSONValue::IsInt64() const
{
    return m_type == wxJSONTYPE_INT;
}

// 9223372036854775808 passes here but not in IsInt64; for -1 it is the other way round.
bool wxJSONValue::IsUInt64() const
{
    return (m_type == wxJSONTYPE_INT && m_int >= 0) || m_type == wxJSONTYPE_UINT;
}

// Has a text for each type instead of throwing. Containers give only their size, so an array of
// three items reads "[3]". An invalid value gives an empty text, which tells a missing member from
// one that is null.
wxString wxJSONValue::AsString() const
{
    switch (m_type)
    {
    case wxJSONTYPE_INVALID:
        return wxString();
    case wxJSONTYPE_NULL:
        return "null";
    case wxJSONTYPE_INT:
        return wxString::Format("%lld", static_cast<long long>(m_int));
    case wxJSONTYPE_UINT:
        return wxString::Format("%llu", static_cast<unsigned long long>(m_uint));
    case wxJSONTYPE_DOUBLE:
        return wxString(shortestDouble(m_double));
    case wxJSONTYPE_STRING:
        return m_string;
    case wxJSONTYPE_BOOL:
        return m_bool ? "true" : "false";
    case wxJSONTYPE_ARRAY:
        return wxString::Format("[%d]", Size());
    case wxJSONTYPE_OBJECT:
        return wxString::Format("{%d}", Size());
    }
    return wxString();
}

// Keeps the low 32 bits without a range check: 4294967297 gives 1. IsInt tells beforehand whether
// the number fits. A double is refused, not rounded.
int wxJSONValue::AsInt() const
{
    if (m_type == wxJSONTYPE_INT)
        return static_cast<int>(static_cast<uint32_t>(m_int));
    if (m_type == wxJSONTYPE_UINT)
        return static_cast<int>(static_cast<uint32_t>(m_uint));
    wrongType("AsInt");
}

// Cut to the low 32 bits like AsInt, so -1 gives 4294967295.
unsigned int wxJSONValue::AsUInt() const
{
    if (m_type == wxJSONTYPE_INT)
        return static_cast<uint32_t>(m_int);
    if (m_type == wxJSONTYPE_UINT)
        return static_cast<uint32_t>(m_uint);
    wrongType("AsUInt");
}

int64_t wxJSONValue::AsInt64() const
{
    if (m_type == wxJSONTYPE_INT)
        return m_int;
    // A UINT is above the signed range, so it comes out negative: 9223372036854775808 gives
    // -9223372036854775808.
    if (m_type == wxJSONTYPE_UINT)
        return static_cast<int64_t>(m_uint);
    wrongType("AsInt64");
}

uint64_t wxJSONValue::AsUInt64() const
{
    if (m_type == wxJSONTYPE_INT)
        return static_cast<uint64_t>(m_int);
    if (m_type == wxJSONTYPE_UINT)
        return m_uint;
    wrongType("AsUInt64");
}

// Integers are accepted too, since JSON text may write 2.0 as 2. Above 2^53 the conversion may
// round.
double wxJSONValue::AsDouble() const
{
    if (m_type == wxJSONTYPE_DOUBLE)
        return m_double;
    if (m_type == wxJSONTYPE_INT)
        return static_cast<double>(m_int);
    if (m_type == wxJSONTYPE_UINT)
        return static_cast<double>(m_uint);
    wrongType("AsDouble");
}

// Strict: numbers and strings are not interpreted as booleans but end in wrongType's exception.
bool wxJSONValue::AsBool() const
{
    if (m_type == wxJSONTYPE_BOOL)
        return m_bool;
    wrongType("AsBool");
}

// -1 sets a value that is no container apart from an empty container, which gives 0.
int wxJSONValue::Size() const
{
    if (m_type == wxJSONTYPE_ARRAY)
        return static_cast<int>(m_array->size());
    if (m_type == wxJSONTYPE_OBJECT)
        return static_cast<int>(m_object->size());
    return -1;
}

// A member whose value is null counts as present.
bool wxJSONValue::HasMember(const wxString& key) const
{
    return m_type == wxJSONTYPE_OBJECT && m_object->count(key) != 0;
}

// Names come in the iteration order of the object's container; a value that is no object gives an
// empty list.
Array<wxString> wxJSONValue::GetMemberNames() const
{
    Array<wxString> names;
    if (m_type == wxJSONTYPE_OBJECT)
    {
        for (const auto& member : *m_object)
            names.add(member.first);
    }
    return names;
}

// Unlike operator[], changes nothing. A miss gives the invalid value, whose own lookups miss too,
// so v.ItemAt("a").ItemAt("b") needs no check in between.
const wxJSONValue& wxJSONValue::ItemAt(unsigned int index) const
{
    if (m_type == wxJSONTYPE_ARRAY && index < m_array->size())
        return (*m_array)[index];
    return invalid();
}

const wxJSONValue& wxJSONValue::ItemAt(const wxString& key) const
{
    if (m_type == wxJSONTYPE_OBJECT)
    {
        auto it = m_object->find(key);
        if (it != m_object->end())
            return it->second;
    }
    return invalid();
}

// The default stands in only for an absent key: a member that is present as null is returned as
// null. The result is a copy, so changing it does not touch the tree.
wxJSONValue wxJSONValue::Get(const wxString& key, const wxJSONValue& defaultValue) const
{
    if (HasMember(key))
        return ItemAt(key);
    return defaultValue;
}

// Write access that creates what is missing: index 4 on an array of two items makes it five long,
// the new ones default-constructed. A value of another type loses its content and becomes an
// array. The reference may dangle once the array grows again.
wxJSONValue& wxJSONValue::operator[](unsigned int index)
{
    if (m_type != wxJSONTYPE_ARRAY)
        become(wxJSONTYPE_ARRAY);
    // Widened before the addition: in unsigned int, 4294967295 plus one would wrap to 0.
    if (index >= m_array->size())
        m_array->resize(static_cast<size_t>(index) + 1);
    return (*m_array)[index];
}

// An unknown key is inserted with a default value, so even reading through this operator adds a
// member; ItemAt and Get look without changing anything.
wxJSONValue& wxJSONValue::operator[](const wxString& key)
{
    if (m_type != wxJSONTYPE_OBJECT)
        become(wxJSONTYPE_OBJECT);
    return (*m_object)[key];
}

// A value that is no array loses its content and ends as an array of one. The returned reference
// is the stored element, which ValueBuilder uses to fill a nested container in place.
wxJSONValue& wxJSONValue::Append(const wxJSONValue& value)
{
    // The value may be an element of this array: copy it before the array can grow.
    wxJSONValue copy(value);
    if (m_type != wxJSONTYPE_ARRAY)
        become(wxJSONTYPE_ARRAY);
    m_array->push_back(std::move(copy));
    return m_array->back();
}

// False both for an absent key and for a value that is no object.
bool wxJSONValue::Remove(const wxString& key)
{
    return m_type == wxJSONTYPE_OBJECT && m_object->erase(key) != 0;
}

// Compares whole trees. The tags must agree, so the integer 1 and the double 1.0 differ, and a NaN
// differs even from itself.
bool wxJSONValue::IsSameAs(const wxJSONValue& other) const
{
    if (m_type != other.m_type)
        return false;
    switch (m_type)
    {
    case wxJSONTYPE_INVALID:
    case wxJSONTYPE_NULL:
        return true;
    case wxJSONTYPE_INT:
        return m_int == other.m_int;
    case wxJSONTYPE_UINT:
        return m_uint == other.m_uint;
    case wxJSONTYPE_DOUBLE:
        return m_double == other.m_double;
    case wxJSONTYPE_STRING:
        return m_string == other.m_string;
    case wxJSONTYPE_BOOL:
        return m_bool == other.m_bool;
    case wxJSONTYPE_ARRAY:
        if (m_array->size() != other.m_array->size())
            return false;
        for (size_t i = 0; i < m_array->size(); ++i)
        {
            if (!(*m_array)[i].IsSameAs((*other.m_array)[i]))
                return false;
        }
        return true;
    case wxJSONTYPE_OBJECT:
        if (m_object->size() != other.m_object->size())
            return false;
        // Keys are unique, so with equal sizes it is enough to find each member of one side in the
        // other; the order of members plays no part.
        for (const auto& member : *m_object)
        {
            auto it = other.m_object->find(member.first);
            if (it == other.m_object->end() || !member.second.IsSameAs(it->second))
                return false;
        }
        return true;
    }
    return false;
}

// ---- Reader -------------------------------------------------------------------------------------

namespace
{
// The text as the JSON grammar reader gets it: the tolerant forms rewritten into standard
// JSON, with the position in the original text of every byte, so that messages point
// into the text the caller gave.
struct PreparedText
{
    std::string text;
    // Runs in step with `text`: origin[k] is the position in the caller's text that text[k] came
    // from. Appending anywhere but in emit would break the pairing.
    std::vector<size_t> origin;
    // Stays false when the input has no opening brace or bracket; `text` is then empty and Parse
    // reports the error itself.
    bool foundStart = false;

    void emit(char c, size_t from)
    {
        text.push_back(c);
        origin.push_back(from);
    }
    // The whole replacement gets one origin: a tab typed at position 17 becomes a backslash and a
    // "t", both from 17.
    void emit(const char* s, size_t from)
    {
        while (*s)
            emit(*s++, from);
    }
};

struct Location
{
    int line = 1;
    int column = 1;
};

// Line and column (in characters) of a byte position of a UTF-8 text.
Location locate(const std::string& text, size_t position)
{
    Location where;
    // A position past the end counts as the end, which serves messages about text that stops too
    // early.
    position = std::min(position, text.size());
    for (size_t i = 0; i < position; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n')
        {
            ++where.line;
            where.column = 1;
        }
        else if ((c & 0xC0) != 0x80)
            ++where.column;
    }
    return where;
}

wxString message(const char* kind, const std::string& text, size_t position, const wxString& what)
{
    const Location where = locate(text, position);
    // `what` is appended rather than formatted in, so only the prefix passes through the format
    // string.
    return wxString::Format("%s: line %d, col %d - ", kind, where.line, where.column) + what;
}

// One pass over the text with a stack of open brackets. Strings, comments and words go to helpers
// that return the index after what they consumed; other bytes are copied as they are. Malformed
// text is passed on for the grammar reader to report. An instance serves a single run, since run
// moves its result out.
class Preparer
{
public:
    Preparer(const std::string& in, int flags, Array<wxString>& warnings)
        : m_in(in)
        , m_flags(flags)
        , m_warnings(warnings)
    {
    }

    PreparedText run()
    {
        // Whatever stands before the first bracket is skipped, so a bare value such as 42 is no
        // document here.
        size_t i = m_in.find_first_of("{[");
        if (i == std::string::npos)
            return std::move(m_out);
        m_out.foundStart = true;
        const size_t n = m_in.size();
        bool openString = false;
        while (i < n)
        {
            const char c = m_in[i];
            // Tested first, so that a "//" or a bracket inside a string is plain text and does not
            // reach the tests below.
            if (c == '"')
            {
                i = copyString(i, openString);
                continue;
            }
            if (c == '/' && allowed(wxJSONREADER_ALLOW_COMMENTS) && isCommentStart(i))
            {
                i = blankComment(i);
                continue;
            }
            if (c == '{' || c == '[')
            {
                m_stack.push_back(c);
                m_out.emit(c, i);
                ++i;
                continue;
            }
            if (c == '}' || c == ']')
            {
                if (closeBracket(c, i))
                    return std::move(m_out); // the document ended here; the rest is ignored
                ++i;
                continue;
            }
            // Also meets the tail of numbers: in "1E5" the digit is copied below and "E5" arrives
            // here, where it passes unchanged because only true, false and null are ever folded.
            if (std::isalpha(static_cast<unsigned char>(c)))
            {
                i = copyWord(i);
                continue;
            }
            m_out.emit(c, i);
            ++i;
        }
        // With a string left open, added brackets would become part of that string, so the text
        // goes on unmended and the grammar reader reports it.
        if (!openString && allowed(wxJSONREADER_MISSING))
        {
            while (!m_stack.empty())
                closeMissing(n);
        }
        return std::move(m_out);
    }

private:
    bool allowed(int flag) const { return (m_flags & flag) != 0; }

    bool isCommentStart(size_t i) const
    {
        return i + 1 < m_in.size() && (m_in[i + 1] == '/' || m_in[i + 1] == '*');
    }

    // The index after the comment at i.
    size_t commentEnd(size_t i) const
    {
        if (m_in[i + 1] == '/')
        {
            const size_t end = m_in.find('\n', i);
            return end == std::string::npos ? m_in.size() : end;
        }
        const size_t end = m_in.find("*/", i + 2);
        return end == std::string::npos ? m_in.size() : end + 2;
    }

    // Comments become blanks, their line breaks stay: positions in messages keep their
    // lines.
    size_t blankComment(size_t i)
    {
        const size_t end = commentEnd(i);
        for (size_t k = i; k < end; ++k)
            m_out.emit(m_in[k] == '\n' ? '\n' : ' ', k);
        return end;
    }

    // From the quote at i to after the string's closing quote; adjacent strings are joined
    // when allowed. Sets openString when the text ends inside the string.
    size_t copyString(size_t i, bool& openString)
    {
        const size_t n = m_in.size();
        m_out.emit('"', i);
        ++i;
        while (i < n)
        {
            const char c = m_in[i];
            // The escaped character is copied along with its backslash, so that an escaped quote
            // does not end the string. A backslash as the last byte leaves i at n + 1, which still
            // ends the loops.
            if (c == '\\')
            {
                m_out.emit(c, i);
                if (i + 1 < n)
                    m_out.emit(m_in[i + 1], i + 1);
                i += 2;
                continue;
            }
            if (c == '"')
            {
                if (allowed(wxJSONREADER_MULTISTRING))
                {
                    // For "ab" "cd" the closing and the next opening quote are both dropped,
                    // giving "abcd". If no quote follows, the blanks and comments looked over are
                    // not consumed: the string ends at its own quote and run meets them again.
                    const size_t next = skipBlanksAndComments(i + 1);
                    if (next < n && m_in[next] == '"')
                    {
                        i = next + 1;
                        continue;
                    }
                }
                m_out.emit('"', i);
                return i + 1;
            }
            const unsigned char u = static_cast<unsigned char>(c);
            if (u < 0x20 && allowed(wxJSONREADER_MULTISTRING))
            {
                // A line break or tab typed inside a string is kept as that character.
                char escaped[8];
                if (c == '\n')
                    std::snprintf(escaped, sizeof(escaped), "\\n");
                else if (c == '\r')
                    std::snprintf(escaped, sizeof(escaped), "\\r");
                else if (c == '\t')
                    std::snprintf(escaped, sizeof(escaped), "\\t");
                else
                    std::snprintf(escaped, sizeof(escaped), "\\u%04x", u);
                m_out.emit(escaped, i);
                ++i;
                continue;
            }
            m_out.emit(c, i);
            ++i;
        }
        openString = true;
        return i;
    }

    // Only looks ahead: nothing is emitted, and comments count as blanks only when they are
    // allowed.
    size_t skipBlanksAndComments(size_t i) const
    {
        const size_t n = m_in.size();
        while (i < n)
        {
            const char c = m_in[i];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
                ++i;
            else if (c == '/' && allowed(wxJSONREADER_ALLOW_COMMENTS) && isCommentStart(i))
                i = commentEnd(i);
            else
                break;
        }
        return i;
    }

    size_t copyWord(size_t i)
    {
        const size_t start = i;
        while (i < m_in.size() && (std::isalnum(static_cast<unsigned char>(m_in[i])) || m_in[i] == '_'))
            ++i;
        std::string word = m_in.substr(start, i - start);
        // "TRUE" becomes "true", while any other word keeps its spelling for the grammar reader to
        // judge. Lowering keeps the length, so start + k below stays the right origin.
        if (allowed(wxJSONREADER_CASE))
        {
            std::string lower = word;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
            if (lower == "true" || lower == "false" || lower == "null")
                word = lower;
        }
        for (size_t k = 0; k < word.size(); ++k)
            m_out.emit(word[k], start + k);
        return i;
    }

    // Closes the innermost open container and records a warning. The added bracket has no byte of
    // its own in the input, so it takes the position where its absence was noticed. The stack must
    // not be empty.
    void closeMissing(size_t at)
    {
        const bool object = m_stack.back() == '{';
        m_out.emit(object ? '}' : ']', at);
        m_warnings.add(message("Warning", m_in, at,
                               object ? "missing close-object character '}'" : "missing close-array character ']'"));
        m_stack.pop_back();
    }

    // True when this bracket closed the document.
    bool closeBracket(char c, size_t i)
    {
        const char opener = c == '}' ? '{' : '[';
        // In [{"a":1] the "]" meets an open "{", so a "}" is put in before it. The search makes
        // sure that the opener is somewhere on the stack; without it the loop below could empty
        // the stack and read past it.
        if (!m_stack.empty() && m_stack.back() != opener && allowed(wxJSONREADER_MISSING) &&
            std::find(m_stack.begin(), m_stack.end(), opener) != m_stack.end())
        {
            while (m_stack.back() != opener)
                closeMissing(i);
        }
        m_out.emit(c, i);
        if (m_stack.empty() || m_stack.back() != opener)
            return true; // a stray bracket: the grammar reader reports it here
        m_stack.pop_back();
        // An empty stack means that the outermost container is closed and the document complete.
        return m_stack.empty();
    }

    const std::string& m_in;
    int m_flags;
    Array<wxString>& m_warnings;
    PreparedText m_out;
    // Openers of the containers not yet closed, innermost last.
    std::vector<char> m_stack;
};

// Builds the values from the grammar reader's events.
class ValueBuilder : public nlohmann::json_sax<nlohmann::json>
{
public:
    // Both texts are held by reference for error messages and must outlive the builder.
    ValueBuilder(const std::string& original, const PreparedText& prepared)
        : m_original(original)
        , m_prepared(prepared)
    {
    }

    wxJSONValue root;
    wxString error;
    bool failed = false;

    bool null() override { return add(wxJSONValue()); }
    bool boolean(bool value) override { return add(wxJSONValue(value)); }
    bool number_integer(number_integer_t value) override { return add(wxJSONValue(static_cast<long long>(value))); }
    // The library sends integers without a minus sign here; the constructor stores those within
    // the signed range as INT, so 5 and -5 get the same type. Integers beyond 64 bits arrive as
    // number_float.
    bool number_unsigned(number_unsigned_t value) override
    {
        return add(wxJSONValue(static_cast<unsigned long long>(value)));
    }
    bool number_float(number_float_t value, const string_t&) override { return add(wxJSONValue(value)); }
    bool string(string_t& value) override { return add(wxJSONValue(wxString::FromUTF8(value))); }
    // Binary values exist only in the library's binary formats, not in JSON text; false would stop
    // the parse.
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return open(wxJSONTYPE_OBJECT); }
    // The value's event follows at once and uses the key before a nested object can bring its own,
    // so one field is enough at any depth.
    bool key(string_t& value) override
    {
        m_key = wxString::FromUTF8(value);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(wxJSONTYPE_ARRAY); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override
    {
        failed = true;
        // The library's text reads "[json.exception.parse_error.101] parse error at line
        // 1, column 9: <what>"; its position counts in the prepared text.
        std::string what = ex.what();
        // Cuts the library's prefix off, since message writes its own with the mapped position.
        // Without the expected wording the library's text is kept whole.
        const size_t column = what.find("column ");
        const size_t colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
        if (colon != std::string::npos)
            what = what.substr(colon + 2);
        // The position counts the bytes read including the offending one, so byte k of the
        // prepared text is origin[k - 1]. Zero, or a position past the last byte as when the text
        // stops too early, points to the end of the original.
        size_t original = m_original.size();
        if (position > 0 && position <= m_prepared.origin.size())
            original = m_prepared.origin[position - 1];
        error = message("Error", m_original, original, wxString::FromUTF8(what));
        return false;
    }

private:
    // Puts the value where the events have arrived: as the root, at the end of the open array, or
    // under m_key in the open object. Returns the stored copy's address. A repeated key
    // overwrites: {"a":1,"a":2} ends with 2.
    wxJSONValue* place(const wxJSONValue& value)
    {
        if (m_open.empty())
        {
            root = value;
            return &root;
        }
        wxJSONValue* parent = m_open.back();
        if (parent->IsArray())
            return &parent->Append(value);
        wxJSONValue& member = (*parent)[m_key];
        member = value;
        return &member;
    }
    bool add(const wxJSONValue& value)
    {
        place(value);
        return true;
    }
    // Containers further up never change while a child is open, so the pointers stay good.
    bool open(wxJSONType type)
    {
        // The empty container is placed first and its address kept, so its content is built
        // directly in the tree and nothing has to be moved when it closes.
        m_open.push_back(place(wxJSONValue(type)));
        return true;
    }
    bool close()
    {
        m_open.pop_back();
        return true;
    }

    const std::string& m_original;
    const PreparedText& m_prepared;
    // The containers begun but not ended, innermost last; they point into root.
    std::vector<wxJSONValue*> m_open;
    wxString m_key;
};
}

wxJSONReader::wxJSONReader(int flags, int maxErrors)
    : m_flags(flags)
    , m_maxErrors(maxErrors)
{
}

// Returns 0 on success. The target is invalid until the whole text has parsed, so a failure leaves
// no partial tree. With a null pointer the text is only checked.
int wxJSONReader::Parse(const wxString& text, wxJSONValue* value)
{
    m_errors = Array<wxString>();
    m_warnings = Array<wxString>();
    if (value)
        *value = wxJSONValue::invalid();

    const wxScopedCharBuffer utf8 = text.utf8_str();
    const std::string original(utf8.data(), utf8.length());

    Array<wxString> warnings;
    const PreparedText prepared = Preparer(original, m_flags, warnings).run();
    // A limit below one is raised to one. It cuts only the warnings: parsing stops at the first
    // error.
    const int limit = std::max(m_maxErrors, 1);
    for (int i = 0; i < warnings.getCount() && m_warnings.getCount() < limit; ++i)
        m_warnings.add(warnings[i]);

    if (!prepared.foundStart)
    {
        m_errors.add(message("Error", original, 0, "Cannot find a start object/array character"));
        return GetErrorCount();
    }

    ValueBuilder builder(original, prepared);
    // The flag true makes text after the document an error. The flag false keeps comments an
    // error: permitted ones are already blanks by now. The outcome is taken from builder.failed.
    nlohmann::json::sax_parse(prepared.text, &builder, nlohmann::json::input_format_t::json, true, false);
    if (builder.failed)
    {
        m_errors.add(builder.error);
        return GetErrorCount();
    }
    if (value)
        *value = std::move(builder.root);
    return 0;
}

// ---- Writer -------------------------------------------------------------------------------------

wxJSONWriter::wxJSONWriter(int style, int indent, int step)
    : m_style(style)
    , m_indent(std::max(indent, 0))
    , m_step(std::max(step, 0))
{
}

// Null or an empty format selects the shortest exact form. Any other format goes to snprintf with
// a single double, so it must hold no conversion but one for a double, such as "%.2f".
void wxJSONWriter::SetDoubleFmtString(const char* format)
{
    m_doubleFormat = format ? format : "";
}

// Replaces what `out` held. Styled text starts with the base indentation and ends with a line
// break; unstyled text has neither.
void wxJSONWriter::Write(const wxJSONValue& value, wxString& out) const
{
    out.clear();
    const bool styled = (m_style & wxJSONWRITER_STYLED) != 0;
    if (styled)
        out.append(static_cast<size_t>(m_indent), ' ');
    writeValue(value, 0, out);
    if (styled)
        out += '\n';
}

namespace
{
void writeString(const wxString& text, wxString& out)
{
    out += '"';
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        const wxUniChar c = *it;
        switch (c.GetValue())
        {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c.GetValue() < 0x20)
                out += wxString::Format("\\u%04x", static_cast<unsigned>(c.GetValue()));
            else
                out += c;
            break;
        }
    }
    out += '"';
}
}

wxString wxJSONWriter::formatDouble(double value) const
{
    // JSON has no infinity or NaN, so such a double is written as null and does not come back as a
    // number.
    if (!std::isfinite(value))
        return "null";
    if (m_doubleFormat.empty())
    {
        // 3.0 gives "3" and is written as "3.0"; 1e20 gives "1e+20", whose "e" already marks it.
        std::string text = shortestDouble(value);
        // Keep the number a double when it is read back.
        if (text.find_first_of(".eE") == std::string::npos)
            text += ".0";
        return wxString(text);
    }
    // The largest double under "%f" takes 317 characters with its sign; a longer result is cut at
    // 511.
    char buffer[512];
    std::snprintf(buffer, sizeof(buffer), m_doubleFormat.c_str(), value);
    std::string text(buffer);
    // JSON numbers always use a point, whatever the locale's decimal mark.
    const char* point = std::localeconv()->decimal_point;
    // Where the locale's mark is a comma, snprintf gives "1,50" and this makes it "1.50".
    if (point && point[0] && std::string(point) != ".")
    {
        const size_t at = text.find(point);
        if (at != std::string::npos)
            text.replace(at, std::strlen(point), ".");
    }
    return wxString(text);
}

// Calls itself for nested values; `level` is the depth of the container being written and matters
// only for indentation.
void wxJSONWriter::writeValue(const wxJSONValue& value, int level, wxString& out) const
{
    const bool styled = (m_style & wxJSONWRITER_STYLED) != 0;
    auto newLine = [&](int depth) {
        if (styled)
        {
            out += '\n';
            // With a base indentation of 2 and a step of 4, a line at depth 1 starts with 6
            // blanks.
            out.append(static_cast<size_t>(m_indent + depth * m_step), ' ');
        }
    };

    switch (value.m_type)
    {
    case wxJSONTYPE_INVALID:
    case wxJSONTYPE_NULL:
        out += "null";
        break;
    case wxJSONTYPE_INT:
        out += wxString::Format("%lld", static_cast<long long>(value.m_int));
        break;
    case wxJSONTYPE_UINT:
        out += wxString::Format("%llu", static_cast<unsigned long long>(value.m_uint));
        break;
    case wxJSONTYPE_DOUBLE:
        out += formatDouble(value.m_double);
        break;
    case wxJSONTYPE_STRING:
        writeString(value.m_string, out);
        break;
    case wxJSONTYPE_BOOL:
        out += value.m_bool ? "true" : "false";
        break;
    case wxJSONTYPE_ARRAY:
    {
        // Empty containers stay on one line even in styled text.
        if (value.m_array->empty())
        {
            out += "[]";
            break;
        }
        out += '[';
        bool first = true;
        for (const wxJSONValue& item : *value.m_array)
        {
            if (!first)
                out += ',';
            first = false;
            newLine(level + 1);
            writeValue(item, level + 1, out);
        }
        // Back at the container's own depth, so the closing bracket lines up with the line that
        // opened it.
        newLine(level);
        out += ']';
        break;
    }
    case wxJSONTYPE_OBJECT:
    {
        if (value.m_object->empty())
        {
            out += "{}";
            break;
        }
        out += '{';
        bool first = true;
        for (const auto& member : *value.m_object)
        {
            if (!first)
                out += ',';
            first = false;
            newLine(level + 1);
            // Names need the same escaping as string values.
            writeString(member.first, out);
            out += styled ? ": " : ":";
            writeValue(member.second, level + 1, out);
        }
        newLine(level);
        out += '}';
        break;
    }
    }
}
