#pragma once

#include <cstdint>

#include <wx/string.h>

// A block of raw bytes passed by value: copies share one block through an atomic count,
// so handing a whole file or an HTTP body from function to function costs nothing.
//
// There is no copy on write. Writing bytes or shortening the size in place (writeData,
// writeString, truncate, writes through getData) is seen by every sharer; operations that
// change the size by reallocation (set, setSize, resize, append) give this buffer a new
// block of its own and leave the other sharers with the old one. Blocks are allocated to
// exactly their size, so building a large body is done by sizing once and writing into it.
//
// A buffer whose size would be 0 or less has no block; a block truncated to 0 counts as
// empty for every operation.
class Buffer
{
public:
    // The shared empty buffer: what is handed out when there are no bytes, and what a
    // buffer is compared with to tell whether it is empty.
    static const Buffer null;

    constexpr Buffer() = default;
    // `size` uninitialised bytes.
    explicit Buffer(int size);
    // A copy of `size` bytes (uninitialised when `bytes` is null).
    Buffer(int size, const void* bytes);
    // The UTF-8 encoding of the text, without a terminating zero; empty for an empty
    // text or one that cannot be encoded.
    explicit Buffer(const wxString& text);
    Buffer(const Buffer& other);
    Buffer(Buffer&& other) noexcept
        : m_block(other.m_block)
    {
        other.m_block = nullptr;
    }
    ~Buffer() { release(); }

    Buffer& operator=(const Buffer& other);
    Buffer& operator=(Buffer&& other) noexcept;

    int getSize() const;
    // The address of byte `offset` (not checked against the size), or null when empty.
    // Stays valid while any sharer holds the block.
    unsigned char* getData(int offset = 0);
    const unsigned char* getData(int offset = 0) const;

    // A new block holding a copy of `size` bytes (uninitialised when `bytes` is null).
    void set(int size, const void* bytes);
    // A new block of `size` uninitialised bytes; the old contents are not kept.
    void setSize(int size);
    // A new block whose first min(old, new) bytes are the old contents; made even when
    // the size stays the same.
    void resize(int size);
    // Lowers the size in place (every sharer sees it); a larger size changes nothing.
    void truncate(int size);

    // Appends the other buffer's bytes by reallocating; appending a buffer to itself
    // doubles its contents.
    void append(const Buffer& other);
    Buffer& operator+=(const Buffer& other);

    // A buffer of its own with up to `count` bytes from `pos` (pos clamped into the
    // buffer); Buffer::null when there is nothing to copy.
    Buffer subBuffer(int pos, int count) const;

    // The position of the first whole occurrence of the pattern inside [from, to), to of
    // 0 or less meaning the size; -1 when there is none.
    int find(const void* pattern, int length, int from = 0, int to = 0) const;

    // Copies bytes into the shared block at `pos`, never past its end; returns the count
    // copied.
    int writeData(const void* bytes, uint64_t length, uint64_t pos);
    // Writes the text one byte per character ("_" for anything outside 7-bit ASCII) at
    // `pos`, never past the end; returns the position for the next write (0 when the
    // buffer is empty).
    int writeString(const wxString& text, int pos);

    // Whether both share one block, or both are empty. The bytes are not compared.
    bool operator==(const Buffer& other) const;

    // The bytes as UTF-8; failing that, in the current locale's multibyte encoding;
    // failing that, empty.
    wxString toString() const;

private:
    struct Block;

    bool isEmpty() const;
    void release();
    static Block* makeBlock(int size, const void* bytes);

    Block* m_block = nullptr;
};
