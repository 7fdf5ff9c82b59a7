#pragma once
// A small EBML walker for the tests of the video files: reads elements back from bytes
// by the published framing, independently of the writer.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace VideoTest
{
struct Element
{
    uint32_t id = 0;
    size_t start = 0;      // first byte of the ID
    size_t sizeStart = 0;  // first byte of the size field
    size_t sizeBytes = 0;
    size_t dataStart = 0;
    uint64_t size = 0;     // ~0 for the unknown-size marker
    bool unknownSize = false;
};

inline bool readElement(const std::string& bytes, size_t pos, Element& out)
{
    if (pos >= bytes.size())
        return false;
    const auto b = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    int idLen = 1;
    while (idLen <= 4 && !(b(pos) & (0x80 >> (idLen - 1))))
        ++idLen;
    if (idLen > 4 || pos + idLen > bytes.size())
        return false;
    out.start = pos;
    out.id = 0;
    for (int i = 0; i < idLen; ++i)
        out.id = (out.id << 8) | b(pos + i);
    pos += idLen;
    out.sizeStart = pos;
    int sizeLen = 1;
    while (sizeLen <= 8 && !(b(pos) & (0x80 >> (sizeLen - 1))))
        ++sizeLen;
    if (sizeLen > 8 || pos + sizeLen > bytes.size())
        return false;
    uint64_t value = b(pos) & (0xFF >> sizeLen);
    bool allOnes = value == (0xFFu >> sizeLen);
    for (int i = 1; i < sizeLen; ++i) {
        value = (value << 8) | b(pos + i);
        allOnes = allOnes && b(pos + i) == 0xFF;
    }
    out.sizeBytes = static_cast<size_t>(sizeLen);
    out.dataStart = pos + sizeLen;
    out.unknownSize = allOnes;
    out.size = allOnes ? ~uint64_t{0} : value;
    return true;
}

inline uint64_t uintAt(const std::string& bytes, size_t pos, size_t n)
{
    uint64_t v = 0;
    for (size_t i = 0; i < n; ++i)
        v = (v << 8) | static_cast<unsigned char>(bytes[pos + i]);
    return v;
}

inline double floatAt(const std::string& bytes, size_t pos)
{
    const uint64_t bits = uintAt(bytes, pos, 8);
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

// The children of a master element (or of the whole file with end = bytes.size()).
// A child with the unknown size ends the list where it starts to run to the end.
inline std::vector<Element> children(const std::string& bytes, size_t begin, size_t end)
{
    std::vector<Element> list;
    size_t pos = begin;
    Element e;
    while (pos < end && readElement(bytes, pos, e)) {
        list.push_back(e);
        if (e.unknownSize)
            break;
        pos = e.dataStart + e.size;
    }
    return list;
}

inline std::vector<Element> children(const std::string& bytes, const Element& parent)
{
    const size_t end = parent.unknownSize ? bytes.size() : parent.dataStart + parent.size;
    return children(bytes, parent.dataStart, end);
}

inline const Element* find(const std::vector<Element>& list, uint32_t id)
{
    for (const Element& e : list)
        if (e.id == id)
            return &e;
    return nullptr;
}

inline std::vector<Element> findAll(const std::vector<Element>& list, uint32_t id)
{
    std::vector<Element> out;
    for (const Element& e : list)
        if (e.id == id)
            out.push_back(e);
    return out;
}

inline uint64_t uintValue(const std::string& bytes, const Element& e)
{
    return uintAt(bytes, e.dataStart, static_cast<size_t>(e.size));
}

// One SimpleBlock of the file: its Cluster's time code, relative time and flags.
struct BlockInfo
{
    uint64_t clusterTime = 0;
    unsigned relative = 0;
    unsigned flags = 0;
    size_t frameBytes = 0;
    uint64_t time() const { return clusterTime + relative; }
};

inline std::vector<BlockInfo> blocks(const std::string& bytes)
{
    std::vector<BlockInfo> out;
    auto top = children(bytes, 0, bytes.size());
    const Element* segment = find(top, 0x18538067);
    if (!segment)
        return out;
    for (const Element& cluster : findAll(children(bytes, *segment), 0x1F43B675)) {
        auto inside = children(bytes, cluster);
        const Element* timecode = find(inside, 0xE7);
        const uint64_t ct = timecode ? uintValue(bytes, *timecode) : 0;
        for (const Element& block : findAll(inside, 0xA3)) {
            BlockInfo info;
            info.clusterTime = ct;
            info.relative = static_cast<unsigned>(uintAt(bytes, block.dataStart + 1, 2));
            info.flags = static_cast<unsigned>(uintAt(bytes, block.dataStart + 3, 1));
            info.frameBytes = static_cast<size_t>(block.size - 4);
            out.push_back(info);
        }
    }
    return out;
}
}
