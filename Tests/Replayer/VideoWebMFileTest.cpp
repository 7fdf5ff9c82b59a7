// The WebM container of the exported videos: the EBML primitives, the file layout byte
// by byte, the Cluster and cue rules, unfinished files, write errors and reading back.

#include <cstdio>
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "Gui/Replayer/Video/WebMFile.h"
#include "Replayer/VideoEbmlReader.h"
#include "Support/TestSupport.h"

using namespace VideoTest;

namespace {

// Checks the WebM writing and reading of WebMFile against exact bytes. The helpers turn plain data
// into libvpx configurations and packets, catch what a single primitive writes, or run header,
// blocks and footer in that order and hand back the whole file as a string. The primitives are
// pinned first, because the offsets in the file tests follow from their widths. Written files are
// then taken apart element by element, and the last tests feed finished, cut and hand-built files
// through open, readTrackPacket and readTrackChunk.
std::string hex(const std::string& bytes)
{
    std::string out;
    char buf[4];
    for (unsigned char c : bytes) {
        // Two digits, the space and the closing zero fill buf exactly. The loop variable is
        // unsigned so that 0xA3 prints as A3 and is not widened to a negative int.
        std::snprintf(buf, sizeof buf, "%02X ", c);
        out += buf;
    }
    if (!out.empty())
        out.pop_back();
    return out;
}

// What the primitives write into a fresh stream.
std::string written(const std::function<void(WebMFileState&)>& write)
{
    WebMFileState state;
    state.stream = std::tmpfile();
    write(state);
    std::fflush(state.stream);
    // The length is the stream position after the write, so a primitive that seeks back, as
    // Ebml_EndMaster does to patch a size, must return to the end or the bytes come out short.
    const long n = std::ftell(state.stream);
    std::string bytes(static_cast<size_t>(n), '\0');
    // This is also the repositioning that C requires between writing to a stream and reading from
    // it.
    std::rewind(state.stream);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), state.stream), bytes.size());
    std::fclose(state.stream);
    return bytes;
}

// The timebase of 1/1000 makes one pts tick a millisecond, so the pts values in the tests read as
// times.
vpx_codec_enc_cfg_t videoConfig()
{
    vpx_codec_enc_cfg_t cfg{};
    cfg.g_w = 1280;
    cfg.g_h = 720;
    cfg.g_timebase = {1, 1000};
    return cfg;
}

struct FakeFrame
{
    std::string data;
    int64_t pts;
    bool key;
};

// The packet borrows the frame's bytes: buf points into frame.data, so the frame must outlive the
// packet. The cast is needed because libvpx declares buf as a pointer to non-const data.
vpx_codec_cx_pkt_t packetOf(const FakeFrame& frame)
{
    vpx_codec_cx_pkt_t pkt{};
    pkt.kind = VPX_CODEC_CX_FRAME_PKT;
    pkt.data.frame.buf = const_cast<char*>(frame.data.data());
    pkt.data.frame.sz = frame.data.size();
    pkt.data.frame.pts = frame.pts;
    pkt.data.frame.duration = 1;
    pkt.data.frame.flags = frame.key ? VPX_FRAME_IS_KEY : 0;
    return pkt;
}

// Writes a file of the frames; the footer only when nextPts is given.
std::string writeFile(const wxString& path, const std::vector<FakeFrame>& frames, int64_t nextPts = 0)
{
    {
        // The inner block ends the writer's life before the path is read back below.
        WebMFile file;
        EXPECT_TRUE(file.open(path, true));
        const vpx_codec_enc_cfg_t cfg = videoConfig();
        // Seconds per frame, not frames per second: 1/24 gives the default duration of 41666666 ns
        // and, turned over, the frame rate 24.0.
        const vpx_rational fps = {1, 24};
        file.writeWebMFileHeader(&cfg, &fps);
        for (const FakeFrame& frame : frames) {
            const vpx_codec_cx_pkt_t pkt = packetOf(frame);
            file.writeWebMBlock(&cfg, &pkt);
        }
        // A nextPts of 0 leaves the file as an interrupted recording would, so a footer at time 0
        // cannot be asked for here.
        if (nextPts)
            file.writeWebMFileFooter(&cfg, nextPts);
        EXPECT_FALSE(file.hasWriteError());
    }
    return TestSupport::readFile(path);
}

const std::string kFrame = "\x10\x02\x00\x9d\x01\x2a frame bytes of a keyframe";

}  // namespace

TEST(VideoEbml, UnsignedWidthsFollowSevenBitSteps)
{
    // The limits are 127 times a power of 128: 127, 16256 and 2080768 are the first values to take
    // two, three and four bytes. So 127 is written as 00 7F although it would fit into one byte.
    // The byte after the ID is the length, 0x80 plus the byte count.
    const struct { uint64_t value; std::string expected; } cases[] = {
        {0, "E7 81 00"},
        {126, "E7 81 7E"},
        {127, "E7 82 00 7F"},
        {1280, "E7 82 05 00"},
        {720, "E7 82 02 D0"},
        {16255, "E7 82 3F 7F"},
        {16256, "E7 83 00 3F 80"},
        {2080767, "E7 83 1F BF FF"},
        {2080768, "E7 84 00 1F C0 00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hex(written([&](WebMFileState& s) { Ebml_SerializeUnsigned(s, 0xE7, c.value); })), c.expected)
            << c.value;
    EXPECT_EQ(hex(written([](WebMFileState& s) { Ebml_SerializeUnsigned(s, 0x2AD7B1, 1000000); })),
              "2A D7 B1 83 0F 42 40");
}

TEST(VideoEbml, IdsBinaryFloatAnd64BitValues)
{
    // IDs go out as they stand with leading zero bytes dropped, since an EBML ID carries its own
    // length in its top bits.
    EXPECT_EQ(hex(written([](WebMFileState& s) { Ebml_WriteID(s, 0xA3); })), "A3");
    EXPECT_EQ(hex(written([](WebMFileState& s) { Ebml_WriteID(s, 0x4DBB); })), "4D BB");
    EXPECT_EQ(hex(written([](WebMFileState& s) { Ebml_WriteID(s, 0x2AD7B1); })), "2A D7 B1");
    EXPECT_EQ(hex(written([](WebMFileState& s) { Ebml_WriteID(s, 0x1A45DFA3); })), "1A 45 DF A3");
    // The data takes as many bytes as the value needs, and the size follows it: 84 for four bytes,
    // 81 for one.
    EXPECT_EQ(hex(written([](WebMFileState& s) { Ebml_SerializeBinary(s, 0x53AB, 0x1654AE6B); })),
              "53 AB 84 16 54 AE 6B");
    EXPECT_EQ(hex(written([](WebMFileState& s) { Ebml_SerializeBinary(s, 0x53AB, 0xA3); })), "53 AB 81 A3");
    // All eight bytes are written whatever the value. This one is 0 - 55 in 64 bits and comes back
    // in the test of unfinished files.
    EXPECT_EQ(hex(written([](WebMFileState& s) { Ebml_SerializeUnsigned64(s, 0x53AC, 0xFFFFFFFFFFFFFFC9ULL); })),
              "53 AC 88 FF FF FF FF FF FF FF C9");
    // Floats are eight-byte doubles, highest byte first: 41.0 is 1.28125 times 2 to the 5th, which
    // gives 40 44 80 and zeros.
    EXPECT_EQ(hex(written([](WebMFileState& s) { Ebml_SerializeFloat(s, 0x4489, 41.0); })),
              "44 89 88 40 44 80 00 00 00 00 00");
}

TEST(VideoEbml, StringLengthsTakeTheFewestBytes)
{
    // A length of n bytes has 7n usable bits, and all ones is reserved for an unknown size. So 126
    // is FE, but 127 would be FF and moves to 40 7F; likewise 16383 would be 7F FF and moves to 20
    // 3F FF.
    const struct { size_t length; std::string prefix; } cases[] = {
        {0, "86 80"}, {5, "86 85"}, {126, "86 FE"}, {127, "86 40 7F"}, {16382, "86 7F FE"}, {16383, "86 20 3F FF"}};
    for (const auto& c : cases) {
        const std::string text(c.length, 'x');
        const std::string bytes =
            written([&](WebMFileState& s) { Ebml_SerializeString(s, 0x86, text.data(), text.size()); });
        // Each byte is two digits and a space, the last one without it: "86 40 7F" has 8
        // characters, and (8 + 1) / 3 = 3 bytes.
        const size_t prefixBytes = (c.prefix.size() + 1) / 3;
        ASSERT_EQ(bytes.size(), prefixBytes + c.length) << c.length;
        EXPECT_EQ(hex(bytes.substr(0, prefixBytes)), c.prefix) << c.length;
        EXPECT_EQ(bytes.substr(prefixBytes), text);
    }
}

TEST(VideoEbml, MasterStartsUnknownAndIsPatchedWithItsSize)
{
    // Without Ebml_EndMaster the size stays 01 and seven FF, the eight-byte form of "unknown".
    const std::string open = written([](WebMFileState& s) {
        int64_t pos = 0;
        Ebml_StartMaster(s, 0x1F43B675, pos);
        Ebml_SerializeUnsigned(s, 0xE7, 0);
    });
    EXPECT_EQ(hex(open), "1F 43 B6 75 01 FF FF FF FF FF FF FF E7 81 00");
    const std::string closed = written([](WebMFileState& s) {
        int64_t pos = 0;
        Ebml_StartMaster(s, 0x1F43B675, pos);
        // The position is that of the size field, right after the four ID bytes, where
        // Ebml_EndMaster writes later.
        EXPECT_EQ(pos, 4);
        Ebml_SerializeUnsigned(s, 0xE7, 0);
        // The patched size counts the content only: E7 81 00 makes 3, without the 12 bytes of ID
        // and size.
        Ebml_EndMaster(s, pos);
        Ebml_SerializeUnsigned(s, 0xD7, 1);  // goes on after the element
    });
    EXPECT_EQ(hex(closed), "1F 43 B6 75 01 00 00 00 00 00 00 03 E7 81 00 D7 81 01");
}

TEST(VideoEbml, MurmurHashPassesTheReferenceVerification)
{
    // The published verification of the 32-bit MurmurHash2: keys 0..i-1 hashed with
    // seed 256 - i, the 256 results hashed with seed 0.
    unsigned char key[256];
    unsigned char hashes[256 * 4];
    for (int i = 0; i < 256; ++i) {
        key[i] = static_cast<unsigned char>(i);
        // Round i reads only key[0] to key[i - 1], which earlier rounds have filled, so the unset
        // rest of the array is not touched.
        const uint32_t h = murmurHash2(key, static_cast<uint32_t>(i), static_cast<uint32_t>(256 - i));
        // Shifting stores each result lowest byte first on any host; another order would change
        // the final hash.
        for (int b = 0; b < 4; ++b)
            hashes[i * 4 + b] = static_cast<unsigned char>(h >> (8 * b));
    }
    EXPECT_EQ(murmurHash2(hashes, sizeof hashes, 0), 0x27864C1Eu);
    EXPECT_EQ(murmurHash2("", 0, 0), 0u);
}

TEST(VideoWebMFile, OneKeyframeFileByteByByte)
{
    TestSupport::TempDir dir;
    const std::string bytes = writeFile(dir.file("one.webm"), {{kFrame, 1, true}}, 42);

    // The fixed beginning: the EBML header, the Segment at 43, the SeekHead at 55.
    ASSERT_GT(bytes.size(), 200u);
    // The header is 4 bytes of ID, 8 of size and 0x1F = 31 of content, which puts the Segment at
    // 43.
    EXPECT_EQ(hex(bytes.substr(0, 43)),
              "1A 45 DF A3 01 00 00 00 00 00 00 1F 42 86 81 01 42 F7 81 01 42 F2 81 04 42 F3 81 08 "
              "42 82 84 77 65 62 6D 42 87 81 02 42 85 81 02");
    EXPECT_EQ(hex(bytes.substr(43, 4)), "18 53 80 67");
    // The leading 01 marks an eight-byte size. The rest counts from 55, where the segment data
    // begins, to the end of the file.
    EXPECT_EQ(uintAt(bytes, 47, 8), 0x0100000000000000ULL + (bytes.size() - 55));
    // 0x54 = 84 is three Seek entries of 28 bytes, so Info starts at 67 + 84 = 151.
    EXPECT_EQ(hex(bytes.substr(55, 12)), "11 4D 9B 74 01 00 00 00 00 00 00 54");
    EXPECT_EQ(hex(bytes.substr(151, 4)), "15 49 A9 66");

    auto segment = children(bytes, 0, bytes.size());
    ASSERT_EQ(segment.size(), 2u);
    auto top = children(bytes, segment[1]);
    ASSERT_EQ(top.size(), 5u);
    EXPECT_EQ(top[0].id, 0x114D9B74u);
    EXPECT_EQ(top[1].id, 0x1549A966u);
    EXPECT_EQ(top[2].id, 0x1654AE6Bu);
    EXPECT_EQ(top[3].id, 0x1F43B675u);
    EXPECT_EQ(top[4].id, 0x1C53BB6Bu);

    // The SeekHead points at Tracks, Cues and Info, relative to the segment data.
    auto seeks = children(bytes, top[0]);
    ASSERT_EQ(seeks.size(), 3u);
    const uint32_t seekIds[] = {0x1654AE6B, 0x1C53BB6B, 0x1549A966};
    const size_t seekTargets[] = {top[2].start, top[4].start, top[1].start};
    for (int i = 0; i < 3; ++i) {
        // An entry is 10 bytes of ID and size, 7 for the target's ID and 11 for its position, 28
        // together.
        EXPECT_EQ(seeks[i].start, 67u + 28u * i);
        auto inside = children(bytes, seeks[i]);
        ASSERT_EQ(inside.size(), 2u);
        EXPECT_EQ(uintValue(bytes, inside[0]), seekIds[i]);
        EXPECT_EQ(inside[1].size, 8u);
        // Positions count from the segment data at 55, not from the start of the file: Info at 151
        // is stored as 96.
        EXPECT_EQ(uintValue(bytes, inside[1]), seekTargets[i] - 55);
    }

    // Info: the millisecond scale on 3 bytes, Duration 41.0 and the two application texts.
    auto info = children(bytes, top[1]);
    ASSERT_EQ(info.size(), 4u);
    EXPECT_EQ(info[0].size, 3u);
    EXPECT_EQ(uintValue(bytes, info[0]), 1000000u);
    // The footer's 42 less the first pts of 1.
    EXPECT_EQ(floatAt(bytes, info[1].dataStart), 41.0);
    EXPECT_EQ(bytes.substr(info[2].dataStart, 7), "libvpx-");
    EXPECT_EQ(std::string(bytes.substr(info[2].dataStart + 7, info[2].size - 7)), vpx_codec_version_str());
    EXPECT_EQ(bytes.substr(info[3].dataStart, info[3].size), "Velvane 4.18.14");

    // The track: number 1, TrackUID the hash of the frame, VP8, 1/24 s, 1280 x 720 on 2 bytes.
    auto entry = children(bytes, children(bytes, top[2])[0]);
    ASSERT_EQ(entry.size(), 6u);
    EXPECT_EQ(uintValue(bytes, entry[0]), 1u);
    EXPECT_EQ(entry[1].id, 0x73C5u);
    // The width is checked apart from the value, since a number alone would not show leading zero
    // bytes.
    EXPECT_EQ(entry[1].size, 4u);
    EXPECT_EQ(uintValue(bytes, entry[1]), murmurHash2(kFrame.data(), static_cast<uint32_t>(kFrame.size()), 0));
    EXPECT_EQ(uintValue(bytes, entry[2]), 1u);
    EXPECT_EQ(bytes.substr(entry[3].dataStart, entry[3].size), "V_VP8");
    EXPECT_EQ(entry[4].id, 0x23E383u);
    EXPECT_EQ(uintValue(bytes, entry[4]), 41666666u);
    auto video = children(bytes, entry[5]);
    ASSERT_EQ(video.size(), 3u);
    // The fifth byte, BA, is already the ID of the height, which proves that the width ends after
    // 05 00 = 1280.
    EXPECT_EQ(hex(bytes.substr(video[0].start, 5)), "B0 82 05 00 BA");
    EXPECT_EQ(hex(bytes.substr(video[1].start, 4)), "BA 82 02 D0");
    EXPECT_EQ(floatAt(bytes, video[2].dataStart), 24.0);

    // One Cluster at 0 with one keyframe block, one cue point to it.
    auto cluster = children(bytes, top[3]);
    ASSERT_EQ(cluster.size(), 2u);
    EXPECT_EQ(hex(bytes.substr(cluster[0].start, 3)), "E7 81 00");
    // ID A3, then the size in a fixed four-byte form marked by 0x10. It counts the frame and the 4
    // bytes before it: one for the track, two for the time, one for the flags.
    EXPECT_EQ(uintAt(bytes, cluster[1].start, 5), 0xA310000000ULL + kFrame.size() + 4);
    // 81 is track 1 as a one-byte number, 00 00 the time relative to the Cluster and 80 the
    // keyframe flag.
    EXPECT_EQ(hex(bytes.substr(cluster[1].dataStart, 4)), "81 00 00 80");
    // Comparing up to the end of the file shows that the Cues follow the frame directly.
    EXPECT_EQ(bytes.substr(cluster[1].dataStart + 4), kFrame + bytes.substr(top[4].start));
    auto cues = children(bytes, top[4]);
    ASSERT_EQ(cues.size(), 1u);
    auto point = children(bytes, cues[0]);
    ASSERT_EQ(point.size(), 2u);
    EXPECT_EQ(uintValue(bytes, point[0]), 0u);
    auto positions = children(bytes, point[1]);
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(uintValue(bytes, positions[0]), 1u);
    EXPECT_EQ(uintValue(bytes, positions[1]), top[3].start - 55);
}

TEST(VideoWebMFile, ClustersOpenForKeyframesAndAfter32768Milliseconds)
{
    TestSupport::TempDir dir;
    // A block stores its time relative to the Cluster as a signed 16-bit number, so 32767 ms is
    // the furthest a frame can lie from the Cluster's start.
    const std::string bytes = writeFile(dir.file("long.webm"),
                                        {{kFrame, 1, true},
                                         {"delta one", 32768, false},       // 32767 ms: stays
                                         {"delta two", 32769, false},       // 32768 ms: new Cluster
                                         {kFrame, 40001, true},             // keyframe: new Cluster
                                         {"delta three", 40002, false}},
                                        40003);
    auto list = blocks(bytes);
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].clusterTime, 0u);
    EXPECT_EQ(list[1].clusterTime, 0u);
    EXPECT_EQ(list[1].relative, 32767u);
    EXPECT_EQ(list[1].flags, 0u);
    EXPECT_EQ(list[2].clusterTime, 32768u);
    EXPECT_EQ(list[2].relative, 0u);
    EXPECT_EQ(list[2].flags, 0u);
    // This frame is only 40000 - 32768 = 7232 ms into the second Cluster, so being a keyframe, not
    // the distance, opens the third.
    EXPECT_EQ(list[3].clusterTime, 40000u);
    EXPECT_EQ(list[3].flags, 0x80u);
    EXPECT_EQ(list[4].relative, 1u);

    // Cues only for the keyframe Clusters.
    auto segment = children(bytes, children(bytes, 0, bytes.size())[1]);
    auto cues = children(bytes, *find(segment, 0x1C53BB6B));
    // Three Clusters but two cues: the one at 32768 starts with a delta frame, from which decoding
    // cannot begin after a seek.
    ASSERT_EQ(cues.size(), 2u);
    EXPECT_EQ(uintValue(bytes, children(bytes, cues[0])[0]), 0u);
    EXPECT_EQ(uintValue(bytes, children(bytes, cues[1])[0]), 40000u);
    auto clusters = findAll(segment, 0x1F43B675);
    ASSERT_EQ(clusters.size(), 3u);
    auto lastCue = children(bytes, children(bytes, cues[1])[1]);
    EXPECT_EQ(uintValue(bytes, lastCue[1]), clusters[2].start - 55);
}

TEST(VideoWebMFile, UnfinishedFileDiffersOnlyInSegmentSizeAndSeekPositions)
{
    TestSupport::TempDir dir;
    const std::vector<FakeFrame> frames = {{kFrame, 1, true}, {"delta", 42, false}};
    const std::string finished = writeFile(dir.file("done.webm"), frames, 83);
    const std::string cut = writeFile(dir.file("cut.webm"), frames);
    ASSERT_GT(cut.size(), 151u);
    // These 151 bytes are the EBML header, the Segment's ID and size and the SeekHead, whose
    // layout must not depend on the footer.
    for (size_t i = 0; i < 151; ++i) {
        const bool segmentSize = i >= 47 && i < 55;
        // The position is the last 8 bytes of each 28-byte entry: 67 + 28 - 8 = 87, then 115 and
        // 143.
        const bool seekPosition = (i >= 87 && i < 95) || (i >= 115 && i < 123) || (i >= 143 && i < 151);
        if (!segmentSize && !seekPosition)
        {
            EXPECT_EQ(finished[i], cut[i]) << "byte " << i;
        }
    }
    EXPECT_EQ(uintAt(cut, 47, 8), 0x01FFFFFFFFFFFFFFULL);
    // A target still at 0, less the 55 of the segment data, wraps round to this value.
    for (size_t at : {87u, 115u, 143u})
        EXPECT_EQ(uintAt(cut, at, 8), 0xFFFFFFFFFFFFFFC9ULL) << at;

    // No Duration, no TrackUID, no Cues; the last Cluster keeps the unknown size.
    auto segment = children(cut, children(cut, 0, cut.size())[1]);
    auto info = children(cut, *find(segment, 0x1549A966));
    // The Duration element is present but holds 0.0, just as TrackUID holds 0 below.
    EXPECT_EQ(floatAt(cut, info[1].dataStart), 0.0);
    auto entry = children(cut, children(cut, *find(segment, 0x1654AE6B))[0]);
    EXPECT_EQ(uintValue(cut, entry[1]), 0u);
    EXPECT_EQ(find(segment, 0x1C53BB6B), nullptr);
    EXPECT_TRUE(segment.back().unknownSize);
    EXPECT_EQ(blocks(cut).size(), 2u);
}

TEST(VideoWebMFile, AFullDiskIsReported)
{
    WebMFile file;
    // On Linux this device opens normally and fails every write with "no space left".
    ASSERT_TRUE(file.open("/dev/full", true));
    const vpx_codec_enc_cfg_t cfg = videoConfig();
    const vpx_rational fps = {1, 24};
    file.writeWebMFileHeader(&cfg, &fps);
    const FakeFrame frame{kFrame, 1, true};
    const vpx_codec_cx_pkt_t pkt = packetOf(frame);
    file.writeWebMBlock(&cfg, &pkt);
    file.writeWebMFileFooter(&cfg, 42);
    // Buffered output may fail only when it is flushed, so the error is asked for after closing
    // and has to outlast it.
    file.close();
    EXPECT_TRUE(file.hasWriteError());

    // The counterpart: a header and footer without a frame on a working disk must not raise the
    // error.
    TestSupport::TempDir dir;
    WebMFile good;
    ASSERT_TRUE(good.open(dir.file("fine.webm"), true));
    good.writeWebMFileHeader(&cfg, &fps);
    good.writeWebMFileFooter(&cfg, 1);
    good.close();
    EXPECT_FALSE(good.hasWriteError());
}

namespace {

// A file with two tracks whose blocks belong to the tracks in the given order.
std::string twoTrackFile(const wxString& path, const std::vector<std::pair<int, std::string>>& blocksOf)
{
    WebMFileState s;
    s.stream = std::fopen(path.utf8_str(), "wb");
    // Each open element needs its own position, and inner ones are closed before outer ones so
    // that every size covers its finished content.
    int64_t ebml = 0, segment = 0, tracks = 0, cluster = 0;
    Ebml_StartMaster(s, 0x1A45DFA3, ebml);
    Ebml_SerializeString(s, 0x4282, "webm", 4);
    Ebml_SerializeUnsigned(s, 0x4287, 2);
    Ebml_SerializeUnsigned(s, 0x4285, 2);
    Ebml_EndMaster(s, ebml);
    Ebml_StartMaster(s, 0x18538067, segment);
    Ebml_StartMaster(s, 0x1654AE6B, tracks);
    for (int number : {1, 2}) {
        int64_t entry = 0;
        Ebml_StartMaster(s, 0xAE, entry);
        Ebml_SerializeUnsigned(s, 0xD7, static_cast<uint64_t>(number));
        Ebml_SerializeUnsigned(s, 0x73C5, static_cast<uint64_t>(number));
        // Matroska track types: 1 is video, 2 is audio.
        Ebml_SerializeUnsigned(s, 0x83, number == 1 ? 1 : 2);
        Ebml_SerializeString(s, 0x86, number == 1 ? "V_VP8" : "A_VORBIS", number == 1 ? 5 : 8);
        Ebml_EndMaster(s, entry);
    }
    Ebml_EndMaster(s, tracks);
    Ebml_StartMaster(s, 0x1F43B675, cluster);
    Ebml_SerializeUnsigned(s, 0xE7, 0);
    unsigned time = 0;
    for (const auto& [track, data] : blocksOf) {
        Ebml_WriteID(s, 0xA3);
        // "first" gives 5 + 4 = 9, written as 10 00 00 09.
        Ebml_Serialize(s, (data.size() + 4) | 0x10000000, 4);
        Ebml_Serialize(s, 0x80 | static_cast<unsigned>(track), 1);
        Ebml_Serialize(s, time++, 2);
        Ebml_Serialize(s, 0x80, 1);
        Ebml_Write(s, data.data(), data.size());
    }
    Ebml_EndMaster(s, cluster);
    Ebml_EndMaster(s, segment);
    std::fclose(s.stream);
    return TestSupport::readFile(path);
}

std::vector<std::string> chunksOf(WebMFile& file)
{
    std::vector<std::string> out;
    const unsigned char* data = nullptr;
    size_t size = 0;
    EXPECT_FALSE(file.readTrackChunk(&data, &size));  // nothing before the first packet
    // The chunks of one packet are drained before the next is read, and each is copied at once, so
    // the result does not depend on how long data stays valid.
    while (file.readTrackPacket())
        while (file.readTrackChunk(&data, &size))
            out.emplace_back(reinterpret_cast<const char*>(data), size);
    return out;
}

}  // namespace

TEST(VideoWebMFile, ReadingHandsOutChunksUntilAnotherTrack)
{
    TestSupport::TempDir dir;
    const wxString path = dir.file("tracks.webm");
    twoTrackFile(path, {{1, "first"}, {1, "second"}, {2, "sound"}, {1, "after the sound"}});
    WebMFile file;
    ASSERT_TRUE(file.open(path, false));
    EXPECT_EQ(file.length(), static_cast<int64_t>(TestSupport::readFile(path).size()));
    EXPECT_EQ(file.tell(), 0);
    // Reading ends at the first block of the other track: "after the sound" belongs to track 1
    // again but is not handed out, and tell() stays short of the length.
    EXPECT_EQ(chunksOf(file), (std::vector<std::string>{"first", "second"}));
    EXPECT_GT(file.tell(), 0);
    EXPECT_LT(file.tell(), file.length());

    const wxString only = dir.file("video.webm");
    twoTrackFile(only, {{1, "a"}, {1, "bb"}, {1, "ccc"}});
    WebMFile whole;
    ASSERT_TRUE(whole.open(only, false));
    EXPECT_EQ(chunksOf(whole), (std::vector<std::string>{"a", "bb", "ccc"}));
    EXPECT_EQ(whole.tell(), whole.length());
}

TEST(VideoWebMFile, WrittenFileReadsBackAndCutFileGivesWhatItHolds)
{
    TestSupport::TempDir dir;
    const std::vector<FakeFrame> frames = {{kFrame, 1, true}, {"second frame", 42, false}, {"third", 83, false}};
    writeFile(dir.file("done.webm"), frames, 124);
    writeFile(dir.file("cut.webm"), frames);
    // The cut file has no Cues and unknown sizes for the Segment and its last Cluster, yet must
    // yield the same three frames.
    for (const char* name : {"done.webm", "cut.webm"}) {
        WebMFile file;
        ASSERT_TRUE(file.open(dir.file(name), false)) << name;
        EXPECT_EQ(chunksOf(file), (std::vector<std::string>{kFrame, "second frame", "third"})) << name;
    }
}

TEST(VideoWebMFile, ReadingRefusesMissingAndForeignFiles)
{
    TestSupport::TempDir dir;
    // One object goes through all three refusals, so a failed open must leave it usable for the
    // next, and at the end without packets or length.
    WebMFile file;
    EXPECT_FALSE(file.open(dir.file("missing.webm"), false));
    ASSERT_TRUE(TestSupport::writeFile(dir.file("text.webm"), "this is not a video file at all\n"));
    EXPECT_FALSE(file.open(dir.file("text.webm"), false));
    ASSERT_TRUE(TestSupport::writeFile(dir.file("empty.webm"), ""));
    EXPECT_FALSE(file.open(dir.file("empty.webm"), false));
    EXPECT_FALSE(file.readTrackPacket());
    EXPECT_EQ(file.length(), 0);
}
