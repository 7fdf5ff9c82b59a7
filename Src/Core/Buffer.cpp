#include "Core/Buffer.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

struct Buffer::Block
{
    std::atomic<int32_t> refs;
    int32_t size;
    unsigned char* bytes;
};

// Constant-initialised, so it is usable from any other static initialiser.
constinit const Buffer Buffer::null;

Buffer::Block* Buffer::makeBlock(int size, const void* bytes)
{
    if (size <= 0)
        return nullptr;
    // Uninitialised on purpose: callers fill the bytes themselves.
    unsigned char* data = new unsigned char[static_cast<size_t>(size)];
    if (bytes)
        std::memcpy(data, bytes, static_cast<size_t>(size));
    return new Block{{1}, size, data};
}

Buffer::Buffer(int size)
    : m_block(makeBlock(size, nullptr))
{
}

Buffer::Buffer(int size, const void* bytes)
    : m_block(makeBlock(size, bytes))
{
}

Buffer::Buffer(const wxString& text)
{
    if (text.empty())
        return;
    const wxScopedCharBuffer utf8 = text.utf8_str();
    if (utf8.length() > 0 && utf8.length() <= static_cast<size_t>(INT32_MAX))
        m_block = makeBlock(static_cast<int>(utf8.length()), utf8.data());
}

Buffer::Buffer(const Buffer& other)
    : m_block(other.m_block)
{
    if (m_block)
        m_block->refs.fetch_add(1, std::memory_order_relaxed);
}

Buffer& Buffer::operator=(const Buffer& other)
{
    if (other.m_block != m_block)
    {
        Block* block = other.m_block;
        if (block)
            block->refs.fetch_add(1, std::memory_order_relaxed);
        release();
        m_block = block;
    }
    return *this;
}

Buffer& Buffer::operator=(Buffer&& other) noexcept
{
    if (this != &other)
    {
        Block* block = std::exchange(other.m_block, nullptr);
        release();
        m_block = block;
    }
    return *this;
}

void Buffer::release()
{
    Block* block = std::exchange(m_block, nullptr);
    if (block && block->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
    {
        delete[] block->bytes;
        delete block;
    }
}

bool Buffer::isEmpty() const
{
    return !m_block || m_block->size <= 0;
}

int Buffer::getSize() const
{
    return isEmpty() ? 0 : m_block->size;
}

unsigned char* Buffer::getData(int offset)
{
    return isEmpty() ? nullptr : m_block->bytes + offset;
}

const unsigned char* Buffer::getData(int offset) const
{
    return isEmpty() ? nullptr : m_block->bytes + offset;
}

void Buffer::set(int size, const void* bytes)
{
    // The new block is filled before the old one is let go, so `bytes` may point into
    // this buffer's own block.
    Block* block = makeBlock(size, bytes);
    release();
    m_block = block;
}

void Buffer::setSize(int size)
{
    release();
    m_block = makeBlock(size, nullptr);
}

void Buffer::resize(int size)
{
    Block* block = makeBlock(size, nullptr);
    if (block && !isEmpty())
        std::memcpy(block->bytes, m_block->bytes, static_cast<size_t>(std::min(size, m_block->size)));
    release();
    m_block = block;
}

void Buffer::truncate(int size)
{
    if (m_block && size < m_block->size)
        m_block->size = std::max(size, 0);
}

void Buffer::append(const Buffer& other)
{
    if (other.isEmpty())
        return;
    // Holding a reference of our own keeps the other's bytes alive through the resize,
    // which also covers appending a buffer (or a sharer of it) to itself.
    const Buffer source(other);
    const int oldSize = getSize();
    const int extra = source.getSize();
    if (extra > INT32_MAX - oldSize)
        return;
    resize(oldSize + extra);
    std::memcpy(m_block->bytes + oldSize, source.m_block->bytes, static_cast<size_t>(extra));
}

Buffer& Buffer::operator+=(const Buffer& other)
{
    append(other);
    return *this;
}

Buffer Buffer::subBuffer(int pos, int count) const
{
    if (isEmpty() || count < 0)
        return null;
    const int size = m_block->size;
    pos = std::clamp(pos, 0, size);
    count = std::min(count, size - pos);
    if (count <= 0)
        return null;
    return Buffer(count, m_block->bytes + pos);
}

int Buffer::find(const void* pattern, int length, int from, int to) const
{
    if (isEmpty() || !pattern || length <= 0)
        return -1;
    const int size = m_block->size;
    if (to <= 0 || to > size)
        to = size;
    from = std::max(from, 0);
    if (to - from < length)
        return -1;
    const unsigned char* bytes = m_block->bytes;
    const unsigned char* wanted = static_cast<const unsigned char*>(pattern);
    if (length == 1)
    {
        const void* hit = std::memchr(bytes + from, wanted[0], static_cast<size_t>(to - from));
        return hit ? static_cast<int>(static_cast<const unsigned char*>(hit) - bytes) : -1;
    }
    const int last = to - length;
    for (int i = from; i <= last; ++i)
    {
        if (bytes[i] == wanted[0] && std::memcmp(bytes + i, wanted, static_cast<size_t>(length)) == 0)
            return i;
    }
    return -1;
}

int Buffer::writeData(const void* bytes, uint64_t length, uint64_t pos)
{
    if (isEmpty() || !bytes)
        return 0;
    const uint64_t size = static_cast<uint64_t>(m_block->size);
    if (pos >= size)
        return 0;
    const uint64_t count = std::min(length, size - pos);
    // The source may lie inside this very block.
    std::memmove(m_block->bytes + pos, bytes, static_cast<size_t>(count));
    return static_cast<int>(count);
}

int Buffer::writeString(const wxString& text, int pos)
{
    if (isEmpty())
        return 0;
    if (text.empty() || pos < 0 || pos >= m_block->size)
        return pos;
    unsigned char* out = m_block->bytes;
    const int size = m_block->size;
    for (wxString::const_iterator it = text.begin(); it != text.end() && pos < size; ++it)
    {
        const wxUniChar c = *it;
        out[pos++] = c.GetValue() < 0x80 ? static_cast<unsigned char>(c.GetValue()) : '_';
    }
    return pos;
}

bool Buffer::operator==(const Buffer& other) const
{
    if (isEmpty() || other.isEmpty())
        return isEmpty() && other.isEmpty();
    return m_block == other.m_block;
}

wxString Buffer::toString() const
{
    if (isEmpty())
        return wxString();
    const char* bytes = reinterpret_cast<const char*>(m_block->bytes);
    const size_t size = static_cast<size_t>(m_block->size);
    wxString text = wxString::FromUTF8(bytes, size);
    if (text.empty())
        text = wxString(bytes, wxConvLibc, size);
    return text;
}
