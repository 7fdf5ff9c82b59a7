#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/string.h>

class wxInputStream;
class wxOutputStream;
class wxMemoryBuffer;

// The program's tagged binary container, used by every binary data file it keeps.
//
// A stream starts with a header text and a 32-bit version; then come typed items (a tag
// byte and a big-endian payload) in the order the writer wrote them. Objects are
// bracketed by "<" and ">"; a reader leaving an object skips whatever it did not read,
// and a read that meets the end of an object returns at once. Together with the stored
// version this lets one program read files of older and newer versions of itself.
//
// One serializer wraps one caller's stream for its whole life and never closes or
// flushes it. The first error is kept (code and message, logged through the toolkit's
// log); from then on every operation does nothing, reads leave their targets untouched,
// and IsOk() is false. Nothing throws.
class wxSerialize
{
public:
    // Two 32-bit integers stored as one "I" item (a position or a size).
    using IntInt = std::pair<int, int>;

    // A writer: writes the header and the version at once.
    wxSerialize(wxOutputStream& stream, uint32_t version = 0, const wxString& header = wxString(),
                bool flag = false);
    // A reader: reads and checks the header and the version at once. A version of 0
    // accepts any stored version, otherwise the stored one must not be greater; an empty
    // header accepts any stored header.
    wxSerialize(wxInputStream& stream, uint32_t version = 0, const wxString& header = wxString(),
                bool flag = false);
    virtual ~wxSerialize();

    wxSerialize(const wxSerialize&) = delete;
    wxSerialize& operator=(const wxSerialize&) = delete;

    virtual wxSerialize& operator<<(uint8_t value);
    virtual wxSerialize& operator<<(uint16_t value);
    virtual wxSerialize& operator<<(uint32_t value);
    virtual wxSerialize& operator<<(uint64_t value);
    virtual wxSerialize& operator<<(int value);
    virtual wxSerialize& operator<<(const wxString& value);
    virtual wxSerialize& operator<<(const wxArrayString& value);
    virtual wxSerialize& operator<<(const wchar_t* value);
    virtual wxSerialize& operator<<(bool value);
    virtual wxSerialize& operator<<(double value);
    virtual wxSerialize& operator<<(const wxDateTime& value);
    virtual wxSerialize& operator<<(const IntInt& value);

    // A narrow literal would silently become a bool item: write it as a wxString.
    wxSerialize& operator<<(const char* value) = delete;

    virtual wxSerialize& operator>>(uint8_t& value);
    virtual wxSerialize& operator>>(uint16_t& value);
    virtual wxSerialize& operator>>(uint32_t& value);
    virtual wxSerialize& operator>>(uint64_t& value);
    virtual wxSerialize& operator>>(int& value);
    virtual wxSerialize& operator>>(wxString& value);
    virtual wxSerialize& operator>>(wxArrayString& value);
    virtual wxSerialize& operator>>(bool& value);
    virtual wxSerialize& operator>>(double& value);
    virtual wxSerialize& operator>>(wxDateTime& value);
    virtual wxSerialize& operator>>(IntInt& value);

    // The active stream is usable and no error was recorded.
    bool IsOk() const;
    bool IsStoring() const { return m_storing; }
    // The version given to a writer, or the one a reader accepted from the stream.
    uint32_t GetVersion() const { return m_version; }
    // The header given to a writer, or the one a reader found in the stream.
    const wxString& GetHeader() const { return m_header; }
    // 0 while all is well, -1 after the stream ran out inside a read, -2 after any other error.
    int GetErrorCode() const { return m_errorCode; }
    // The first error's text (empty while there is none).
    const wxString& GetErrMsg() const { return m_errorMessage; }

    // Each writes one item; the result is IsOk().
    bool WriteInt(int value);
    bool WriteIntInt(int first, int second);
    bool WriteDouble(double value);
    bool WriteString(const wxString& value);
    bool WriteArrayString(const wxArrayString& value);
    bool WriteDateTime(const wxDateTime& value);

    // Each reads one item of its kind: true and the value assigned when it was read
    // without error; otherwise false and the value untouched.
    bool ReadInt(int& value);
    bool ReadDouble(double& value);
    bool ReadString(wxString& value);
    bool ReadArrayString(wxArrayString& value);
    bool ReadDateTime(wxDateTime& value);
    bool ReadBool(bool& value);

    // Open and close a nested object; the result is IsOk().
    bool EnterObject();
    bool LeaveObject();

    // How many bytes of a reader's stream are still to be read; -1 for a writer and for a
    // stream that cannot tell its length.
    int64_t GetBytesLeft() const;

    // How a tag byte is named in messages.
    static wxString GetHeaderName(uint8_t tag);

private:
    bool CanStore();
    bool CanLoad();
    void LogError(int code, const wxString& message);

    bool LoadChunkHeader(uint8_t expected);
    void SkipData(uint8_t tag);
    void FindCurrentEnterLevel();
    void FindCurrentLeaveLevel();

    // Primitive writes: one guarded write of the bytes.
    void SaveBytes(const void* data, size_t size);
    void SaveString(const wxString& value);
    void SaveUint32(uint32_t value);

    // Primitive reads: one guarded read each; a failed read gives 0.
    bool LoadBytes(void* data, size_t size);
    uint8_t LoadChar();
    uint16_t LoadUint16();
    uint32_t LoadUint32();
    uint64_t LoadUint64();
    // A text payload; with limit > 0 at most that many characters are taken and the
    // rest of the text stays in the stream.
    wxString LoadString(size_t limit = 0);
    int LoadInt();
    IntInt LoadIntInt();
    double LoadDouble();
    wxDateTime LoadDateTime();
    wxArrayString LoadArrayString();
    // Reads (when target is given) or skips an "r" payload.
    void Load(wxMemoryBuffer* target);
    // Reads one S-byte integer of an "i" or "I" item.
    int LoadSizedInt(uint8_t size);

    int m_errorCode = -2;
    wxString m_errorMessage;
    bool m_errorRecorded = false;
    wxString m_header;
    uint32_t m_version = 0;
    bool m_opened = false;
    [[maybe_unused]] bool m_flag = false; // kept as given; it changes nothing
    bool m_storing = false;
    wxOutputStream* m_odata = nullptr;
    wxInputStream* m_idata = nullptr;
    // The stream of the other direction: an empty internal one, so both are valid.
    std::unique_ptr<wxOutputStream> m_ownOutput;
    std::unique_ptr<wxInputStream> m_ownInput;
    int m_objectLevel = 0;
    // Objects entered while the end of their parent was already pending: they do not
    // exist in the stream, so leaving them must not read from it.
    int m_absentLevels = 0;
    // A read came back short. Not every stream flags that (a memory stream only does when
    // a read finds no byte at all), so it is kept here and counts as the end of the stream.
    bool m_readPastEnd = false;
    bool m_haveBoundary = false;
    uint8_t m_boundary = 0;
};

// The record count of a list, read from the stream. Counts come from the file, and a
// damaged one may claim anything: a count that is negative, or more records than the rest
// of the stream can hold at `recordBytes` bytes a record at least, throws
// std::runtime_error ("Invalid record count in <what>: <count>"), so that no room is made
// for records that are not there. A stream that cannot tell its length is held to a
// million records. A count that could not be read is 0.
int readRecordCount(wxSerialize& stream, const char* what, size_t recordBytes = 1);
