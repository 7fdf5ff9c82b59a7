#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/string.h>

#include "Core/Array.h"

// JSON values, a tolerant reader and a writer on the toolkit's strings.
//
// Every JSON text the program reads or writes goes through these three classes: the site
// data file, Open Hand History documents, notes files, HUD profile exports and the add-on
// API. The grammar itself is read by the nlohmann JSON library; this layer adds the
// tolerant forms that files written by hand or by other programs contain, keeps the values
// as wxString-based objects and writes them in the two forms callers rely on.

enum wxJSONType
{
    wxJSONTYPE_INVALID = 0, // no value at all: a missing member, a failed parse
    wxJSONTYPE_NULL,
    wxJSONTYPE_INT,    // any integer that fits 64 signed bits
    wxJSONTYPE_UINT,   // an integer above the signed 64-bit range
    wxJSONTYPE_DOUBLE, // a number written with a fraction or an exponent
    wxJSONTYPE_STRING,
    wxJSONTYPE_BOOL,
    wxJSONTYPE_ARRAY,
    wxJSONTYPE_OBJECT
};

// One JSON value. Values are plain values: a copy is a deep copy that shares nothing with
// its source, so a value may be handed to another thread as a copy.
//
// Reading never changes a value: the const accessors answer the shared invalid value for
// a missing member or element. The non-const operator[] builds documents: it turns the
// value into an object (or array) when it is not one, losing what it held, and creates a
// null member (or null elements) where none is.
//
// The As... reads of a number or a boolean require that type: reading a value of another
// type is a programming error of the caller, which is logged (component "JSON") and
// thrown as Exception. AsString never fails.
class wxJSONValue
{
public:
    // A null value.
    wxJSONValue();
    // An empty value of the type: 0, 0.0, false, "", [] or {}.
    wxJSONValue(wxJSONType type);
    wxJSONValue(int value);
    wxJSONValue(unsigned int value);
    wxJSONValue(long value);
    wxJSONValue(unsigned long value);
    wxJSONValue(long long value);
    wxJSONValue(unsigned long long value);
    wxJSONValue(double value);
    wxJSONValue(bool value);
    wxJSONValue(const wxString& value);
    wxJSONValue(const char* value); // UTF-8 text
    wxJSONValue(const wchar_t* value);
    wxJSONValue(const wxJSONValue& other);
    wxJSONValue(wxJSONValue&& other) noexcept;
    ~wxJSONValue();
    wxJSONValue& operator=(const wxJSONValue& other);
    wxJSONValue& operator=(wxJSONValue&& other) noexcept;

    // The invalid value that missing members and elements read as.
    static const wxJSONValue& invalid();

    wxJSONType GetType() const { return m_type; }
    bool IsValid() const { return m_type != wxJSONTYPE_INVALID; }
    bool IsNull() const { return m_type == wxJSONTYPE_NULL; }
    // An integer in the 32-bit signed (IsInt), 32-bit unsigned (IsUInt), 64-bit signed
    // (IsInt64) or 64-bit unsigned (IsUInt64) range. Numbers with a fraction or an
    // exponent are doubles, whatever their value.
    bool IsInt() const;
    bool IsUInt() const;
    bool IsInt64() const;
    bool IsUInt64() const;
    bool IsDouble() const { return m_type == wxJSONTYPE_DOUBLE; }
    bool IsString() const { return m_type == wxJSONTYPE_STRING; }
    bool IsBool() const { return m_type == wxJSONTYPE_BOOL; }
    bool IsArray() const { return m_type == wxJSONTYPE_ARRAY; }
    bool IsObject() const { return m_type == wxJSONTYPE_OBJECT; }

    // The value as text: a string as it is; an integer in decimal digits; a double in the
    // shortest form that reads back to the same number ("12.5", "50000", "1e+21"); "true"
    // or "false"; "null"; an empty text for the invalid value; "[n]" for an array and
    // "{n}" for an object of n items.
    wxString AsString() const;
    // Integers only; a value beyond the target's range gives its low bits.
    int AsInt() const;
    unsigned int AsUInt() const;
    int64_t AsInt64() const;
    uint64_t AsUInt64() const;
    // Integers and doubles.
    double AsDouble() const;
    // Booleans only.
    bool AsBool() const;

    // The number of elements of an array or members of an object; -1 for other values.
    int Size() const;
    bool HasMember(const wxString& key) const;
    // The member names of an object in the order kept (ordinal order of the names);
    // empty for other values.
    Array<wxString> GetMemberNames() const;

    // The element or member; the invalid value when there is none.
    const wxJSONValue& ItemAt(unsigned int index) const;
    const wxJSONValue& ItemAt(const wxString& key) const;
    const wxJSONValue& operator[](unsigned int index) const { return ItemAt(index); }
    const wxJSONValue& operator[](const wxString& key) const { return ItemAt(key); }
    // The member, or defaultValue when the object has none (or this is not an object).
    wxJSONValue Get(const wxString& key, const wxJSONValue& defaultValue) const;

    // Building: see the class comment.
    wxJSONValue& operator[](unsigned int index);
    wxJSONValue& operator[](const wxString& key);
    // Appends to an array (a value that is not one becomes an empty array first) and
    // returns the new element.
    wxJSONValue& Append(const wxJSONValue& value);
    // Removes the member; false when there was none.
    bool Remove(const wxString& key);

    // Same type and the same content, members compared by name.
    bool IsSameAs(const wxJSONValue& other) const;

private:
    friend class wxJSONWriter;
    using ArrayItems = std::vector<wxJSONValue>;
    using ObjectItems = std::map<wxString, wxJSONValue>;

    void become(wxJSONType type);
    [[noreturn]] void wrongType(const char* operation) const;

    wxJSONType m_type = wxJSONTYPE_NULL;
    int64_t m_int = 0;
    uint64_t m_uint = 0;
    double m_double = 0.0;
    bool m_bool = false;
    wxString m_string;
    std::unique_ptr<ArrayItems> m_array;
    std::unique_ptr<ObjectItems> m_object;
};

// Reader flags. The tolerant set accepts C and C++ comments, the literals true, false
// and null in any case, missing or mismatched closing brackets (reported as warnings) and
// strings continued over lines: adjacent string literals are joined and line breaks or
// tabs written inside a string are kept as characters.
enum
{
    wxJSONREADER_STRICT = 0,
    wxJSONREADER_ALLOW_COMMENTS = 1,
    wxJSONREADER_STORE_COMMENTS = 2, // accepted; comments are not kept
    wxJSONREADER_CASE = 4,
    wxJSONREADER_MISSING = 8,
    wxJSONREADER_MULTISTRING = 16,
    wxJSONREADER_COMMENTS_AFTER = 32, // accepted; comments are not kept
    wxJSONREADER_NOUTF8_STREAM = 64,  // accepted; the input is always text
    wxJSONREADER_MEMORYBUFF = 128,    // accepted; no memory-buffer values are read
    wxJSONREADER_TOLERANT = wxJSONREADER_ALLOW_COMMENTS | wxJSONREADER_CASE | wxJSONREADER_MISSING |
                            wxJSONREADER_MULTISTRING
};

// Reads one JSON document from a text.
//
// Whatever comes before the first "{" or "[" is skipped, that one object or array is
// read, and whatever follows its end is ignored; a text without either character is an
// error. Messages have the form "Error: line %d, col %d - <what>" (and "Warning: ..."),
// counted in the text given. The reader stops at the first error, so a text has at most
// one error; the limit caps the stored messages of both kinds.
class wxJSONReader
{
public:
    explicit wxJSONReader(int flags = wxJSONREADER_TOLERANT, int maxErrors = 30);

    // Parses the text into *value (which may be null to only check the text). On success
    // *value holds the document; with an error it is the invalid value. Returns the number
    // of errors.
    int Parse(const wxString& text, wxJSONValue* value);

    int GetErrorCount() const { return static_cast<int>(m_errors.getCount()); }
    int GetWarningCount() const { return static_cast<int>(m_warnings.getCount()); }
    const Array<wxString>& GetErrors() const { return m_errors; }
    const Array<wxString>& GetWarnings() const { return m_warnings; }

private:
    int m_flags;
    int m_maxErrors;
    Array<wxString> m_errors;
    Array<wxString> m_warnings;
};

// Writer styles.
enum
{
    wxJSONWRITER_NONE = 0,           // one line without blanks or line feeds
    wxJSONWRITER_STYLED = 1,         // one member or element per line, indented
    wxJSONWRITER_WRITE_COMMENTS = 2, // accepted; values carry no comments
    wxJSONWRITER_COMMENTS_BEFORE = 4 // accepted; values carry no comments
};

// Writes a value as JSON text.
//
// Styled: one member or element per line, each nesting level indented by `step` blanks
// more than its parent starting from `indent` blanks, ": " between a name and its value,
// empty arrays and objects as "[]" and "{}", and a line feed at the end. Otherwise the
// compact form: {"a":1,"b":[true,null]}. Members come out in the order the value keeps
// them. Strings escape the quote, the backslash and control characters; other characters
// are written as they are. Doubles are written with the format set (for example "%.2f",
// always with a decimal point whatever the locale), by default in the shortest form that
// reads back as the same double; a double that is not finite is written as null.
class wxJSONWriter
{
public:
    explicit wxJSONWriter(int style = wxJSONWRITER_STYLED, int indent = 0, int step = 3);

    // Replaces the text with the value's JSON text.
    void Write(const wxJSONValue& value, wxString& out) const;
    // A printf format for one double ("%.2f"); empty for the default.
    void SetDoubleFmtString(const char* format);

private:
    void writeValue(const wxJSONValue& value, int level, wxString& out) const;
    wxString formatDouble(double value) const;

    int m_style;
    int m_indent;
    int m_step;
    std::string m_doubleFormat;
};
