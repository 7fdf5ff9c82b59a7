/*
 * Writes WebM files piece by piece and reads them back as packets. Writing must go header, blocks,
 * footer: the header leaves provisional sizes, positions, duration and track UID, the blocks are
 * grouped into clusters, and the footer adds the cue index and seeks back to fill in the rest.
 * Parts written twice must therefore keep their byte length. Reading parses the whole file in
 * open() and then hands out packets from memory. A failed write, seek or flush only sets
 * writeFailed, and the remaining calls go on.
 */
#include "Gui/Replayer/Video/WebMFile.h"

#include <cstring>
#include <map>

#include <unistd.h>

#include <wx/log.h>

#include <vpx/vpx_codec.h>
#include <webm/callback.h>
#include <webm/file_reader.h>
#include <webm/status.h>
#include <webm/webm_parser.h>

namespace {

// Element IDs of the layout written.
constexpr uint32_t kEbml = 0x1A45DFA3;
constexpr uint32_t kEbmlVersion = 0x4286;
constexpr uint32_t kEbmlReadVersion = 0x42F7;
constexpr uint32_t kEbmlMaxIdLength = 0x42F2;
constexpr uint32_t kEbmlMaxSizeLength = 0x42F3;
constexpr uint32_t kDocType = 0x4282;
constexpr uint32_t kDocTypeVersion = 0x4287;
constexpr uint32_t kDocTypeReadVersion = 0x4285;
constexpr uint32_t kSegment = 0x18538067;
constexpr uint32_t kSeekHead = 0x114D9B74;
constexpr uint32_t kSeek = 0x4DBB;
constexpr uint32_t kSeekId = 0x53AB;
constexpr uint32_t kSeekPosition = 0x53AC;
constexpr uint32_t kInfo = 0x1549A966;
constexpr uint32_t kTimecodeScale = 0x2AD7B1;
constexpr uint32_t kDuration = 0x4489;
constexpr uint32_t kMuxingApp = 0x4D80;
constexpr uint32_t kWritingApp = 0x5741;
constexpr uint32_t kTracks = 0x1654AE6B;
constexpr uint32_t kTrackEntry = 0xAE;
constexpr uint32_t kTrackNumber = 0xD7;
constexpr uint32_t kTrackUid = 0x73C5;
constexpr uint32_t kTrackType = 0x83;
constexpr uint32_t kCodecId = 0x86;
constexpr uint32_t kDefaultDuration = 0x23E383;
constexpr uint32_t kVideo = 0xE0;
constexpr uint32_t kPixelWidth = 0xB0;
constexpr uint32_t kPixelHeight = 0xBA;
constexpr uint32_t kFrameRate = 0x2383E3;
constexpr uint32_t kCluster = 0x1F43B675;
constexpr uint32_t kTimecode = 0xE7;
constexpr uint32_t kSimpleBlock = 0xA3;
constexpr uint32_t kCues = 0x1C53BB6B;
constexpr uint32_t kCuePoint = 0xBB;
constexpr uint32_t kCueTime = 0xB3;
constexpr uint32_t kCueTrackPositions = 0xB7;
constexpr uint32_t kCueTrack = 0xF7;
constexpr uint32_t kCueClusterPosition = 0xF1;

// An 8-byte size field with all value bits set, the EBML mark for an unknown size. It lets a
// reader enter an element whose real size was never filled in.
constexpr uint64_t kUnknownSize = 0x01FFFFFFFFFFFFFFULL;

int64_t streamTell(WebMFileState& state)
{
    if (!state.stream)
        return 0;
    return ftello(state.stream);
}

void streamSeek(WebMFileState& state, int64_t position, int origin = SEEK_SET)
{
    if (!state.stream)
        return;
    if (fseeko(state.stream, position, origin) != 0)
        state.writeFailed = true;
}

// Takes four value bytes whatever the value (0x84 is the length 4), so the footer can put the hash
// exactly over the header's 0.
void writeTrackUid(WebMFileState& state, uint32_t value)
{
    Ebml_WriteID(state, kTrackUid);
    Ebml_Serialize(state, 0x84, 1);
    Ebml_Serialize(state, value, 4);
}

}  // namespace

void Ebml_Write(WebMFileState& state, const void* bytes, size_t count)
{
    if (!state.stream || count == 0)
        return;
    if (fwrite(bytes, 1, count, state.stream) != count)
        state.writeFailed = true;
}

// Writes the lowest n bytes of the value, highest first: 0x4286 with n = 2 gives 42 86. n must be
// 1 to 8, the size of the buffer.
void Ebml_Serialize(WebMFileState& state, uint64_t value, int n)
{
    unsigned char bytes[8];
    for (int i = 0; i < n; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8 * (n - 1 - i)));
    Ebml_Write(state, bytes, static_cast<size_t>(n));
}

// An EBML ID carries its length marker in its own top bits, so it is written as it stands on its
// significant bytes: 0x4286 takes two, 0xAE one.
void Ebml_WriteID(WebMFileState& state, uint32_t id)
{
    if (id > 0xFFFFFF)
        Ebml_Serialize(state, id, 4);
    else if (id > 0xFFFF)
        Ebml_Serialize(state, id, 3);
    else if (id >= 0x100)
        Ebml_Serialize(state, id, 2);
    else
        Ebml_Serialize(state, id, 1);
}

void Ebml_SerializeUnsigned(WebMFileState& state, uint32_t id, uint64_t value)
{
    // The width steps by 7 bits although each value byte holds 8 (127 takes 2 bytes).
    int n = 4;
    if (value < 0x7F)
        n = 1;
    else if (value < 0x3F80)
        n = 2;
    else if (value < 0x1FC000)
        n = 3;
    // The value must fit 32 bits, as four bytes are the widest case; Ebml_SerializeUnsigned64
    // takes larger ones. The size byte is the marker 0x80 plus the length: a pixel width of 1920
    // (0x780) becomes B0 82 07 80.
    Ebml_WriteID(state, id);
    Ebml_Serialize(state, 0x80 + n, 1);
    Ebml_Serialize(state, value, n);
}

// Takes eight value bytes even for small numbers, so a position can be rewritten later without
// shifting what follows.
void Ebml_SerializeUnsigned64(WebMFileState& state, uint32_t id, uint64_t value)
{
    Ebml_WriteID(state, id);
    Ebml_Serialize(state, 0x88, 1);
    Ebml_Serialize(state, value, 8);
}

void Ebml_SerializeBinary(WebMFileState& state, uint32_t id, uint32_t value)
{
    Ebml_WriteID(state, id);
    // Must arrive at the same width as Ebml_WriteID below, or the size would not match the
    // content. For kTracks, 0x1654AE6B, both give 4.
    int n = 1;
    if (value > 0xFFFFFF)
        n = 4;
    else if (value & 0xFF0000)
        n = 3;
    else if (value & 0xFF00)
        n = 2;
    Ebml_Serialize(state, 0x80 + n, 1);
    // As many bytes as the value would take as an ID.
    Ebml_WriteID(state, value);
}

void Ebml_SerializeFloat(WebMFileState& state, uint32_t id, double value)
{
    uint64_t bits;
    static_assert(sizeof bits == sizeof value);
    // Takes the bit pattern of the double unchanged; Ebml_Serialize then puts it in big-endian
    // order.
    std::memcpy(&bits, &value, sizeof bits);
    Ebml_WriteID(state, id);
    Ebml_Serialize(state, 0x88, 1);
    Ebml_Serialize(state, bits, 8);
}

void Ebml_SerializeString(WebMFileState& state, uint32_t id, const char* text, size_t length)
{
    Ebml_WriteID(state, id);
    // The length as a variable-size integer on the fewest bytes; the all-ones value of
    // each width is reserved, so one byte holds up to 126.
    int n = 1;
    // A length of 126 stays on one byte, FE. 127 would be all ones there, so it moves to two
    // bytes, 40 7F.
    while (n < 8 && static_cast<uint64_t>(length) >= (uint64_t{1} << (7 * n)) - 1)
        ++n;
    Ebml_Serialize(state, static_cast<uint64_t>(length) | (uint64_t{1} << (7 * n)), n);
    Ebml_Write(state, text, length);
}

// Opens an element that contains others. sizePos receives the place of its size field and must go
// to the matching Ebml_EndMaster, so nested elements each need a variable of their own.
void Ebml_StartMaster(WebMFileState& state, uint32_t id, int64_t& sizePos)
{
    Ebml_WriteID(state, id);
    sizePos = streamTell(state);
    Ebml_Serialize(state, kUnknownSize, 8);
}

void Ebml_EndMaster(WebMFileState& state, int64_t sizePos)
{
    // The content starts behind the 8-byte size field and ends at the current position, so inner
    // elements must be closed before outer ones. For the EBML header sizePos is 4 and the end 43,
    // which gives 43 - 4 - 8 = 31. The second seek returns to the end so that writing can
    // continue.
    int64_t p = streamTell(state);
    streamSeek(state, sizePos);
    Ebml_Serialize(state, 0x0100000000000000ULL + static_cast<uint64_t>(p - sizePos - 8), 8);
    streamSeek(state, p);
}

// The 32-bit MurmurHash2. Four bytes at a time are read in the machine's own byte order, so the
// result depends on it.
uint32_t murmurHash2(const void* data, uint32_t length, uint32_t seed)
{
    const uint32_t m = 0x5BD1E995;
    const int r = 24;
    uint32_t h = seed ^ length;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    while (length >= 4) {
        uint32_t k;
        std::memcpy(&k, bytes, 4);
        k *= m;
        k ^= k >> r;
        k *= m;
        h *= m;
        h ^= k;
        bytes += 4;
        length -= 4;
    }
    // The one to three bytes left over fall through to case 1, which multiplies once for all of
    // them.
    switch (length) {
    case 3:
        h ^= static_cast<uint32_t>(bytes[2]) << 16;
        [[fallthrough]];
    case 2:
        h ^= static_cast<uint32_t>(bytes[1]) << 8;
        [[fallthrough]];
    case 1:
        h ^= bytes[0];
        h *= m;
    }
    h ^= h >> 13;
    h *= m;
    h ^= h >> 15;
    return h;
}

WebMFile::WebMFile() = default;

WebMFile::~WebMFile()
{
    close();
}

// Opening for writing sets only the stream and resets no positions, cues or hash, so each written
// file needs a fresh object.
bool WebMFile::open(const wxString& path, bool write)
{
    close();
    {
        wxLogNull quiet;  // the caller reports a file that does not open
        if (!file.Open(path, write ? "wb" : "rb"))
            return false;
    }
    if (write) {
        // A non-null stream marks a file open for writing. length(), tell() and close() choose
        // their path by it, and it stays null while reading.
        state.stream = file.fp();
        return true;
    }
    state.packet = nullptr;
    state.chunkCount = 0;
    state.chunkIndex = 0;
    if (!parseForReading()) {
        close();
        return false;
    }
    return true;
}

void WebMFile::close()
{
    if (file.IsOpened()) {
        // Buffered bytes may fail to reach the disk only now, so errors of the flush and the close
        // count as write errors too.
        if (state.stream && fflush(state.stream) != 0)
            state.writeFailed = true;
        if (!file.Close() && state.stream)
            state.writeFailed = true;
    }
    state.stream = nullptr;
}

int64_t WebMFile::length()
{
    if (!file.IsOpened())
        return 0;
    if (!state.stream)
        return fileLength;
    // Flushes first so that bytes still in the buffer are part of the length.
    if (fflush(state.stream) != 0)
        state.writeFailed = true;
    return file.Length();
}

int64_t WebMFile::tell()
{
    if (!file.IsOpened())
        return 0;
    // The parser has already gone through the file, so the position reported is the end of the
    // last packet handed out.
    if (!state.stream)
        return state.readPosition;
    return streamTell(state);
}

void WebMFile::writeWebMFileHeader(const vpx_codec_enc_cfg* cfg, const vpx_rational* fps)
{
    int64_t sizePos = 0;
    Ebml_StartMaster(state, kEbml, sizePos);
    Ebml_SerializeUnsigned(state, kEbmlVersion, 1);
    Ebml_SerializeUnsigned(state, kEbmlReadVersion, 1);
    Ebml_SerializeUnsigned(state, kEbmlMaxIdLength, 4);
    Ebml_SerializeUnsigned(state, kEbmlMaxSizeLength, 8);
    Ebml_SerializeString(state, kDocType, "webm", 4);
    Ebml_SerializeUnsigned(state, kDocTypeVersion, 2);
    Ebml_SerializeUnsigned(state, kDocTypeReadVersion, 2);
    Ebml_EndMaster(state, sizePos);

    // The segment stays open until the footer. Positions stored in the file count from
    // segmentDataStart, the first byte behind its size field.
    Ebml_StartMaster(state, kSegment, state.segmentSizePos);
    state.segmentDataStart = streamTell(state);
    state.frameDuration = *fps;

    // The tracks and cues have no known place yet, so this pass mainly reserves the room; the
    // footer writes the same part again with the final values.
    writeSeekHeadAndInfo();

    state.tracksPos = streamTell(state);
    int64_t tracksSize = 0, entrySize = 0, videoSize = 0;
    Ebml_StartMaster(state, kTracks, tracksSize);
    Ebml_StartMaster(state, kTrackEntry, entrySize);
    Ebml_SerializeUnsigned(state, kTrackNumber, 1);
    // The UID is a hash over the frames and is known only at the end, so its place is kept for the
    // footer.
    state.trackUidPos = streamTell(state);
    writeTrackUid(state, 0);
    Ebml_SerializeUnsigned(state, kTrackType, 1);
    Ebml_SerializeString(state, kCodecId, "V_VP8", 5);
    // Here fps holds seconds per frame, not frames per second: 1/24 gives 41666666 ns, and the
    // frame rate below is its inverse, 24. Four bytes hold durations up to about 4.29 s.
    const double nanos = static_cast<double>(fps->num) * 1e9 / static_cast<double>(fps->den);
    Ebml_WriteID(state, kDefaultDuration);
    Ebml_Serialize(state, 0x84, 1);
    Ebml_Serialize(state, static_cast<uint64_t>(nanos), 4);
    Ebml_StartMaster(state, kVideo, videoSize);
    Ebml_SerializeUnsigned(state, kPixelWidth, cfg->g_w);
    Ebml_SerializeUnsigned(state, kPixelHeight, cfg->g_h);
    Ebml_SerializeFloat(state, kFrameRate, static_cast<double>(fps->den) / static_cast<double>(fps->num));
    Ebml_EndMaster(state, videoSize);
    Ebml_EndMaster(state, entrySize);
    Ebml_EndMaster(state, tracksSize);
}

void WebMFile::writeSeekHeadAndInfo()
{
    // 0 means not yet written; the EBML header comes first, so a real position is never 0. On the
    // second call the part is overwritten in place.
    if (state.seekHeadPos)
        streamSeek(state, state.seekHeadPos);
    else
        state.seekHeadPos = streamTell(state);

    int64_t headSize = 0;
    Ebml_StartMaster(state, kSeekHead, headSize);
    // Both passes write the same three entries with 8-byte positions. A change of length between
    // them would run into the tracks that follow.
    const struct { uint32_t id; int64_t pos; } seeks[] = {
        {kTracks, state.tracksPos}, {kCues, state.cuesPos}, {kInfo, state.infoPos}};
    for (const auto& seek : seeks) {
        int64_t seekSize = 0;
        Ebml_StartMaster(state, kSeek, seekSize);
        Ebml_SerializeBinary(state, kSeekId, seek.id);
        Ebml_SerializeUnsigned64(state, kSeekPosition, static_cast<uint64_t>(seek.pos - state.segmentDataStart));
        Ebml_EndMaster(state, seekSize);
    }
    Ebml_EndMaster(state, headSize);

    const std::string muxing = std::string("libvpx-") + vpx_codec_version_str();
    const std::string writing = "Velvane 4.18.14";
    state.infoPos = streamTell(state);
    int64_t infoSize = 0;
    Ebml_StartMaster(state, kInfo, infoSize);
    // One tick is 1000000 ns, so the cluster times, cue times and duration are in milliseconds.
    Ebml_SerializeUnsigned(state, kTimecodeScale, 1000000);
    Ebml_SerializeFloat(state, kDuration, static_cast<double>(state.durationMs));
    Ebml_SerializeString(state, kMuxingApp, muxing.data(), muxing.size());
    Ebml_SerializeString(state, kWritingApp, writing.data(), writing.size());
    Ebml_EndMaster(state, infoSize);
}

void WebMFile::writeWebMBlock(const vpx_codec_enc_cfg* cfg, const vpx_codec_cx_pkt* pkt)
{
    const auto& frame = pkt->data.frame;
    // The hash so far seeds the next one, so the final value depends on all frames and their
    // order.
    trackHash = murmurHash2(frame.buf, static_cast<uint32_t>(frame.sz), trackHash);

    // Milliseconds per tick: a time base of 1/1000 gives 1. The division is in integers, so a tick
    // must be a whole number of milliseconds.
    const int64_t scale = static_cast<int64_t>(cfg->g_timebase.num) * 1000 / cfg->g_timebase.den;
    const uint64_t t = static_cast<uint64_t>(scale * (frame.pts - 1));
    const uint64_t delta = t - state.clusterTime;
    const bool key = (frame.flags & VPX_FRAME_IS_KEY) != 0;

    unsigned relative = 0;
    unsigned flags = 0;
    // A block stores its time as a signed 16-bit distance from its cluster, so at most 32767 ms
    // fit. In a cluster at 2000, a frame at 2500 is stored as 500, while one at 34768 is 32768
    // away and starts a new cluster. So do key frames and the very first frame.
    if (delta < 0x8000 && !key && state.clusterOpen) {
        relative = static_cast<unsigned>(delta);
    } else {
        // The old cluster must be closed before the new one is written, because its size is taken
        // from the current position.
        if (state.clusterOpen)
            Ebml_EndMaster(state, state.clusterSizePos);
        state.clusterOpen = true;
        state.clusterTime = t;
        state.clusterPos = streamTell(state);
        Ebml_StartMaster(state, kCluster, state.clusterSizePos);
        Ebml_SerializeUnsigned(state, kTimecode, state.clusterTime);
        // Decoding can start only at a key frame, so only these get a cue. As a key frame opens
        // its own cluster, the cue can point to the cluster's start.
        if (key) {
            state.cues.push_back(CueEntry{static_cast<uint32_t>(state.clusterTime), state.clusterPos});
            state.cueCount = static_cast<uint32_t>(state.cues.size());
            flags = 0x80;
        }
    }
    if (frame.flags & VPX_FRAME_IS_INVISIBLE)
        flags |= 0x08;

    Ebml_WriteID(state, kSimpleBlock);
    // 0x10000000 marks a 4-byte size field. The 4 added bytes are the track number, two time bytes
    // and the flags, so a frame of 1000 bytes gives 0x100003EC.
    Ebml_Serialize(state, (static_cast<uint64_t>(frame.sz) + 4) | 0x10000000, 4);
    // Track number 1 as a one-byte variable-size integer, matching kTrackNumber in the header.
    Ebml_Serialize(state, 0x81, 1);
    Ebml_Serialize(state, relative, 2);
    Ebml_Serialize(state, flags, 1);
    Ebml_Write(state, frame.buf, frame.sz);
}

void WebMFile::writeWebMFileFooter(const vpx_codec_enc_cfg* cfg, int64_t nextPts)
{
    const int64_t scale = static_cast<int64_t>(cfg->g_timebase.num) * 1000 / cfg->g_timebase.den;
    // nextPts is where the next frame would start, counted from 1. After two frames of 500 ms it
    // is 1001, which gives a duration of 1000.
    state.durationMs = static_cast<uint64_t>(scale * (nextPts - 1));

    if (state.clusterOpen)
        Ebml_EndMaster(state, state.clusterSizePos);

    // The cues lie behind the last cluster but inside the segment, and their position must be set
    // before the seek head is written again.
    state.cuesPos = streamTell(state);
    int64_t cuesSize = 0;
    Ebml_StartMaster(state, kCues, cuesSize);
    for (const CueEntry& cue : state.cues) {
        int64_t pointSize = 0, positionsSize = 0;
        Ebml_StartMaster(state, kCuePoint, pointSize);
        Ebml_SerializeUnsigned(state, kCueTime, cue.time);
        Ebml_StartMaster(state, kCueTrackPositions, positionsSize);
        Ebml_SerializeUnsigned(state, kCueTrack, 1);
        Ebml_SerializeUnsigned64(state, kCueClusterPosition, static_cast<uint64_t>(cue.position - state.segmentDataStart));
        Ebml_EndMaster(state, positionsSize);
        Ebml_EndMaster(state, pointSize);
    }
    Ebml_EndMaster(state, cuesSize);

    // Must run while the stream is at the end of the file, before the rewriting below moves it, as
    // the segment's size is measured from there.
    Ebml_EndMaster(state, state.segmentSizePos);

    writeSeekHeadAndInfo();

    streamSeek(state, state.trackUidPos);
    writeTrackUid(state, trackHash);

    // Moves back behind the last byte after the rewriting, then flushes so that a late write error
    // is already known when this returns.
    streamSeek(state, 0, SEEK_END);
    if (state.stream && fflush(state.stream) != 0)
        state.writeFailed = true;
}

namespace {

// Collects the packets of a stored file: the blocks' frames with the index of their
// track in the order the tracks are declared.
class PacketCollector : public webm::Callback
{
public:
    // The packets go into the caller's vector, which must outlive the collector.
    explicit PacketCollector(std::vector<WebMReadPacket>& packets) : m_packets(packets) {}

    bool sawEbml = false;
    bool docTypeOk = false;
    bool sawSegment = false;
    std::map<uint64_t, unsigned> trackIndexes;

    webm::Status OnEbml(const webm::ElementMetadata&, const webm::Ebml& ebml) override
    {
        sawEbml = true;
        docTypeOk = ebml.doc_type.value() == "webm" || ebml.doc_type.value() == "matroska";
        // Any status other than success ends the parsing, so a file with another document type
        // stops here.
        return webm::Status(docTypeOk ? webm::Status::kOkCompleted : webm::Status::kInvalidElementValue);
    }

    // kRead makes the parser go into the segment; if it were skipped, no tracks or blocks would be
    // reported.
    webm::Status OnSegmentBegin(const webm::ElementMetadata&, webm::Action* action) override
    {
        sawSegment = true;
        *action = webm::Action::kRead;
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnTrackEntry(const webm::ElementMetadata&, const webm::TrackEntry& entry) override
    {
        const uint64_t number = entry.track_number.value();
        // A track number declared twice keeps its first index, so the first track declared remains
        // index 0.
        if (!trackIndexes.count(number)) {
            const unsigned index = static_cast<unsigned>(trackIndexes.size());
            trackIndexes[number] = index;
        }
        return webm::Status(webm::Status::kOkCompleted);
    }

    webm::Status OnSimpleBlockBegin(const webm::ElementMetadata& metadata, const webm::SimpleBlock& block,
                                    webm::Action* action) override
    {
        return beginBlock(metadata, block, action);
    }

    webm::Status OnBlockBegin(const webm::ElementMetadata& metadata, const webm::Block& block,
                              webm::Action* action) override
    {
        return beginBlock(metadata, block, action);
    }

    webm::Status OnFrame(const webm::FrameMetadata&, webm::Reader* reader, std::uint64_t* remaining) override
    {
        // A frame belongs to the block begun last, so it needs a packet to go into.
        if (m_packets.empty())
            return webm::Status(webm::Status::kInvalidElementValue);
        std::vector<unsigned char>& chunk = m_packets.back().chunks.emplace_back();
        chunk.resize(*remaining);
        size_t done = 0;
        // A read may deliver less than was asked for and report kOkPartial, so the loop continues
        // at offset done. No bytes without that status count as the end of the file.
        while (*remaining > 0) {
            std::uint64_t got = 0;
            webm::Status status = reader->Read(static_cast<size_t>(*remaining), chunk.data() + done, &got);
            done += got;
            *remaining -= got;
            if (!status.completed_ok() && status.code != webm::Status::kOkPartial)
                return status;
            if (got == 0 && *remaining > 0 && status.code != webm::Status::kOkPartial)
                return webm::Status(webm::Status::kEndOfFile);
        }
        // Replaces the end computed from the block's header with the reader's real position after
        // this frame.
        m_packets.back().endPosition = static_cast<int64_t>(reader->Position());
        return webm::Status(webm::Status::kOkCompleted);
    }

private:
    webm::Status beginBlock(const webm::ElementMetadata& metadata, const webm::Block& block, webm::Action* action)
    {
        auto found = trackIndexes.find(block.track_number);
        WebMReadPacket& packet = m_packets.emplace_back();
        // A block of an undeclared track gets an index beyond the known ones, so it is not taken
        // for the first track: with 2 tracks declared, number 5 gives 7.
        packet.trackIndex = found == trackIndexes.end() ? static_cast<unsigned>(trackIndexes.size() + block.track_number)
                                                         : found->second;
        packet.endPosition = static_cast<int64_t>(metadata.position + metadata.header_size + metadata.size);
        *action = webm::Action::kRead;
        return webm::Status(webm::Status::kOkCompleted);
    }

    std::vector<WebMReadPacket>& m_packets;
};

}  // namespace

// Loads the frames of all blocks into memory. It fails for an empty file and for one without an
// EBML header, an accepted document type, a segment or a track; after another parse error the
// packets already collected decide.
bool WebMFile::parseForReading()
{
    state.packets.clear();
    state.nextPacket = 0;
    state.readPosition = 0;
    fileLength = file.Length();
    if (fileLength <= 0)
        return false;

    // The parser reads through its own handle of the same file, from its beginning.
    FILE* own = fdopen(dup(fileno(file.fp())), "rb");
    // A duplicated descriptor shares its file offset with the original, so the start has to be set
    // explicitly.
    if (own && fseeko(own, 0, SEEK_SET) != 0) {
        fclose(own);
        own = nullptr;
    }
    if (!own)
        return false;
    // The reader takes over the handle and closes it when it goes out of scope.
    webm::FileReader reader(own);
    PacketCollector collector(state.packets);
    webm::WebmParser parser;
    webm::Status status = parser.Feed(&collector, &reader);
    if (!collector.sawEbml || !collector.docTypeOk || !collector.sawSegment || collector.trackIndexes.empty())
        return false;
    // A file cut short (an export that was cancelled) still gives the packets read so far.
    if (!status.completed_ok() && status.code != webm::Status::kEndOfFile &&
        status.code != webm::Status::kOkPartial)
        return !state.packets.empty();
    return true;
}

// Steps to the next packet. False means the end, but also a packet of another track than the
// first; that one is used up, and with chunkCount at 0 readTrackChunk() gives nothing from it.
bool WebMFile::readTrackPacket()
{
    state.packet = nullptr;
    state.chunkCount = 0;
    state.chunkIndex = 0;
    if (!file.IsOpened() || state.nextPacket >= state.packets.size())
        return false;
    const WebMReadPacket& packet = state.packets[state.nextPacket++];
    // The pointer stays valid because the packet list does not change until the next file is
    // parsed.
    state.packet = &packet;
    state.readPosition = packet.endPosition;
    if (packet.trackIndex != 0)
        return false;
    state.chunkCount = static_cast<uint32_t>(packet.chunks.size());
    return true;
}

// Hands out the current packet's chunks one by one without copying: the data belongs to this
// object and is valid until it reads another file or is destroyed. False means that
// readTrackPacket() must be called next.
bool WebMFile::readTrackChunk(const unsigned char** data, size_t* size)
{
    if (state.packet && state.chunkIndex < state.chunkCount) {
        const std::vector<unsigned char>& chunk = state.packet->chunks[state.chunkIndex++];
        *data = chunk.data();
        *size = chunk.size();
        return true;
    }
    state.packet = nullptr;
    return false;
}
