#pragma once

#include <wx/string.h>

#include "Core/Array.h"
#include "Core/Buffer.h"

// The MIME reading of a downloaded mail: EmailHeaders parses a header block into fields
// with their parameters, Section is one part with its headers and a body decoded by its
// transfer encoding, and Mail splits a mail at its multipart boundary. Text bodies come
// out as UTF-8 bytes, Base64 bodies as their raw bytes.
//
// Nothing here fails except the two documented throws; malformed encodings decode as far
// as they go. One thread at a time.

extern const wxString EMAIL_HEADER_FROM;
extern const wxString EMAIL_HEADER_SENDER;
extern const wxString EMAIL_HEADER_REPLY_TO;
extern const wxString EMAIL_HEADER_TO;
extern const wxString EMAIL_HEADER_CC;
extern const wxString EMAIL_HEADER_BCC;
extern const wxString EMAIL_HEADER_MESSAGE_ID;
extern const wxString EMAIL_HEADER_IN_REPLY_TO;
extern const wxString EMAIL_HEADER_REFERENCES;
extern const wxString EMAIL_HEADER_DATE;
extern const wxString EMAIL_HEADER_RECEIVED;
extern const wxString EMAIL_HEADER_RETURN_PATH;
extern const wxString EMAIL_HEADER_SUBJECT;
extern const wxString EMAIL_HEADER_COMMENTS;
extern const wxString EMAIL_HEADER_KEYWORDS;
extern const wxString EMAIL_HEADER_ENCRYPTED;
extern const wxString EMAIL_HEADER_MIME_VERSION;
extern const wxString EMAIL_HEADER_CONTENT_TYPE;
extern const wxString EMAIL_HEADER_CONTENT_TRANSFER_ENC;
extern const wxString EMAIL_HEADER_CONTENT_ID;
extern const wxString EMAIL_HEADER_CONTENT_DESCRIPTION;
extern const wxString EMAIL_HEADER_CONTENT_DISPOSITION;
extern const wxString EMAIL_HEADER_CONTENT_MD5;
extern const wxString EMAIL_HEADER_CONTENT_LANGUAGE;

class EmailHeaders
{
public:
    void readFrom(const wxString& block);
    void addField(const wxString& name, const wxString& value);
    wxString getField(const wxString& name, int n = 0) const;
    wxString getFieldParam(const wxString& name, int n, const wxString& param) const;
    wxString getFieldParam(const wxString& name, const wxString& param) const;
    int getFieldCount() const { return m_fields.getCount(); }

private:
    struct Param
    {
        wxString name;
        wxString value;
    };
    struct Field
    {
        wxString name;
        wxString value;
        Array<Param> params;
    };
    const Field* find(const wxString& name, int n) const;

    Array<Field> m_fields;
};

// A section keeps its text as UTF-8 bytes: sections of one mail share the single UTF-8
// copy that Mail::load makes, each viewing its own range, so a mail of tens of megabytes
// is held once and bodies decode straight from bytes. Text that UTF-8 cannot carry
// (characters beyond U+10FFFF) is kept as it came and decoded character by character.
class Section
{
public:
    explicit Section(const wxString& text);
    void read(const wxString& text, bool parseHeaders);
    EmailHeaders& accessEmailHeaders() { return m_headers; }
    // Made from the bytes on each call: meant for inspection, not for bodies.
    wxString getText() const;
    Buffer getDecodedData() const;

private:
    friend class Mail;
    Section(const Buffer& bytes, size_t begin, size_t size);
    void readBytes(const Buffer& bytes, size_t begin, size_t size, bool parseHeaders);
    const char* body() const;
    Buffer decodeQuotedPrintable() const;

    Buffer m_bytes;
    size_t m_begin = 0;
    size_t m_size = 0;
    bool m_wide = false;
    wxString m_wideText;
    EmailHeaders m_headers;
};

class Mail
{
public:
    Mail() = default;
    ~Mail();
    Mail(const Mail&) = delete;
    Mail& operator=(const Mail&) = delete;

    void load(const wxString& text);
    void unload();
    int getSectionCount() const { return m_sections.getCount(); }
    Section* getSection(int index) const;

private:
    void loadWide(const wxString& text);

    Array<Section*> m_sections;
};
