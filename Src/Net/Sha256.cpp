/*
 * Computes SHA-256 digests of memory, text and files, as raw bytes or as hexadecimal text. Memory
 * and text go through one single-call digest, while a file is fed block by block into a digest
 * context, so its size does not matter for memory use.
 */
#include "Net/Sha256.h"

#include <stdexcept>

#include <openssl/evp.h>

#include <wx/ffile.h>
#include <wx/log.h>

namespace
{
wxString hexOf(const unsigned char* digest, unsigned size)
{
    static const char* const digits = "0123456789abcdef";
    wxString hex;
    for (unsigned i = 0; i < size; ++i)
    {
        // The high four bits come first and zeros are kept, so the byte 0x0F becomes 0f and the
        // text is always twice the digest's length.
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 15];
    }
    return hex;
}
} // namespace

Buffer vnxSha256(const void* bytes, size_t size)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes, size, digest, &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 digest failed");
    return Buffer(static_cast<int>(length), digest);
}

Buffer vnxSha256(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return vnxSha256(utf8.data(), utf8.length());
}

wxString vnxSha256Hex(const wxString& text)
{
    const Buffer digest = vnxSha256(text);
    return hexOf(digest.getData(), static_cast<unsigned>(digest.getSize()));
}

wxString vnxSha256Hex(const void* bytes, size_t size)
{
    const Buffer digest = vnxSha256(bytes, size);
    return hexOf(digest.getData(), static_cast<unsigned>(digest.getSize()));
}

wxString vnxFileSha256Hex(const wxString& path)
{
    wxFFile file;
    {
        // Silences wxWidgets' own log message for a failed open; the empty result is the only
        // report.
        wxLogNull quiet;
        if (!file.Open(path, "rb"))
            return wxString();
    }
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestInit_ex(context, EVP_sha256(), nullptr);
    char block[65536];
    size_t got = 0;
    while ((got = file.Read(block, sizeof block)) > 0)
        EVP_DigestUpdate(context, block, got);
    // Read gives 0 at the end of the file and on an error alike, so the error flag decides whether
    // the digest covers the whole file.
    const bool failed = file.Error();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    EVP_DigestFinal_ex(context, digest, &size);
    EVP_MD_CTX_free(context);
    return failed ? wxString() : hexOf(digest, size);
}
