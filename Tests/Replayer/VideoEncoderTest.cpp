// The VP8 encoder of the exported videos: colour conversion, durations, the encoder's
// settings, files read back and decoded by libvpx, the intro splice and failures.

#include <csignal>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>

#include "Core/Digests.h"
#include "Gui/Replayer/Video/VideoIntroDigest.h"
#include "Gui/Replayer/Video/WebMEncoder.h"
#include "Replayer/VideoEbmlReader.h"
#include "Support/TestSupport.h"

using namespace VideoTest;

namespace {

// Writes short WebM files with WebMEncoder in a temporary folder and checks them from two sides.
// VideoEbmlReader walks the bytes for block times, flags and the duration, while decodeFile runs
// the same file through WebMFile and libvpx for frame counts and sizes. A typical test follows the
// order the encoder needs: initialize, optionally splice an intro and step it with spliceFrame
// until false, encode frames, flush, finalize, and only then read the file. The colour and
// duration tests call static functions and need no file.
wxImage solid(int w, int h, unsigned char r, unsigned char g, unsigned char b)
{
    // The false leaves the pixels uncleared, which is fine because the next line fills the whole
    // rectangle.
    wxImage image(w, h, false);
    image.SetRGB(wxRect(0, 0, w, h), r, g, b);
    return image;
}

// A frame that changes from one index to the next, so that the encoder has work.
wxImage movingFrame(int index)
{
    // The light rectangle stays inside the picture for any index from 0 up: x is at most 1099 +
    // 160 = 1259 of 1280, y at most 499 + 120 = 619 of 720. Index 1 puts it at (37, 213).
    wxImage image = solid(1280, 720, 20, 90, 40);
    image.SetRGB(wxRect((index * 37) % 1100, 200 + (index * 13) % 300, 160, 120), 240, 240, 230);
    return image;
}

// Chunks and frames are counted apart, because a chunk that libvpx accepts need not give exactly
// one picture.
struct Decoded
{
    int frames = 0;
    int chunks = 0;
    bool sizesRight = true;
};

// Reads the file back through the reader and decodes every chunk with libvpx.
Decoded decodeFile(const wxString& path, int width = 1280, int height = 720)
{
    Decoded out;
    WebMFile file;
    // EXPECT is used instead of ASSERT because a fatal assertion can only stand in a function that
    // returns void.
    EXPECT_TRUE(file.open(path, false));
    vpx_codec_ctx_t decoder;
    EXPECT_EQ(vpx_codec_dec_init(&decoder, vpx_codec_vp8_dx(), nullptr, 0), VPX_CODEC_OK);
    const unsigned char* data = nullptr;
    size_t size = 0;
    while (file.readTrackPacket())
        while (file.readTrackChunk(&data, &size)) {
            ++out.chunks;
            EXPECT_EQ(vpx_codec_decode(&decoder, data, static_cast<unsigned>(size), nullptr, 0), VPX_CODEC_OK);
            // The iterator has to be null again for each chunk; that is how libvpx knows to start
            // a new list of pictures.
            vpx_codec_iter_t iter = nullptr;
            while (vpx_image_t* image = vpx_codec_get_frame(&decoder, &iter)) {
                ++out.frames;
                // Once one picture has the wrong size the flag stays false, whatever follows.
                out.sizesRight = out.sizesRight && static_cast<int>(image->d_w) == width &&
                                 static_cast<int>(image->d_h) == height;
            }
        }
    vpx_codec_destroy(&decoder);
    return out;
}

// A null frame asks the encoder for packets it still holds, and false means there are none left.
// The limit of 100 calls ends the loop even if the encoder kept answering true. Flush calls move
// the presentation time too, so files come out slightly longer than their frames.
void flush(WebMEncoder& encoder)
{
    for (int i = 0; i < 100 && encoder.encodeFrame(nullptr, 0); ++i) {
    }
}

// Finds the value by position: the second top-level element is taken as the Segment, and the
// second child of its Info element as an eight-byte duration. A writer that changes that order, or
// stores a four-byte float, must change this helper too.
double durationOf(const std::string& bytes)
{
    auto segment = children(bytes, children(bytes, 0, bytes.size())[1]);
    auto info = children(bytes, *find(segment, 0x1549A966));
    return floatAt(bytes, info[1].dataStart);
}

}  // namespace

// The greys sit on both sides of rounding steps. For grey the chroma sum is 2 * v + 32896, shifted
// right by 8: 63 gives 33022 and so 128, while 64 gives exactly 33024 and so 129. The same step
// lies between 191 and 192. A rounding or floating-point version of the formula would fail here.
TEST(VideoEncoder, ColourConversionTable)
{
    const struct { unsigned char r, g, b; int y, u, v; } cases[] = {
        {200, 200, 200, 188, 130, 130}, {255, 0, 0, 82, 91, 240}, {0, 0, 0, 16, 128, 128},
        {63, 63, 63, 70, 128, 128},     {64, 64, 64, 71, 129, 129}, {191, 191, 191, 180, 129, 129},
        {192, 192, 192, 181, 130, 130}, {255, 255, 255, 235, 130, 130}, {0, 0, 255, 41, 240, 111},
    };
    for (const auto& c : cases) {
        // Two by two is the smallest picture with a whole chroma sample: four Y values share one U
        // and one V.
        vpx_image_t* image = vpx_img_alloc(nullptr, VPX_IMG_FMT_YV12, 2, 2, 1);
        WebMEncoder::convertImage(solid(2, 2, c.r, c.g, c.b), image);
        // Rows are addressed through the stride, since a plane's row in memory may be longer than
        // the picture is wide.
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                EXPECT_EQ(image->planes[VPX_PLANE_Y][i * image->stride[VPX_PLANE_Y] + j], c.y) << int(c.r);
        EXPECT_EQ(image->planes[VPX_PLANE_U][0], c.u) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        EXPECT_EQ(image->planes[VPX_PLANE_V][0], c.v) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        vpx_img_free(image);
    }
}

TEST(VideoEncoder, ChromaAveragesEachTwoByTwoBlock)
{
    // Four different pixels: the sums are quartered and truncated before the formula.
    wxImage image(4, 2, false);
    image.SetRGB(0, 0, 255, 0, 0);
    image.SetRGB(1, 0, 0, 255, 0);
    image.SetRGB(0, 1, 0, 0, 255);
    image.SetRGB(1, 1, 1, 2, 3);
    image.SetRGB(wxRect(2, 0, 2, 2), 200, 200, 200);
    vpx_image_t* yuv = vpx_img_alloc(nullptr, VPX_IMG_FMT_YV12, 4, 2, 1);
    WebMEncoder::convertImage(image, yuv);
    // The integer divisions give 64 for each of the three channels (256, 257 and 258 over 4), so
    // the block counts as grey 64 and both chroma values come to 129.
    const int r = (255 + 1) / 4, g = (255 + 2) / 4, b = (255 + 3) / 4;
    EXPECT_EQ(yuv->planes[VPX_PLANE_U][0], (-37 * r - 73 * g + 112 * b + 32896) >> 8);
    EXPECT_EQ(yuv->planes[VPX_PLANE_V][0], (112 * r - 93 * g - 17 * b + 32896) >> 8);
    EXPECT_EQ(yuv->planes[VPX_PLANE_U][1], 130);
    // Luma is not averaged: pixel (1, 0) is pure green and keeps its own value, 37119 >> 8 = 144.
    EXPECT_EQ(yuv->planes[VPX_PLANE_Y][1], (129 * 255 + 4224) >> 8);
    // Row 1, column 3 is the last pixel, which shows that the second row is written at the
    // stride's offset.
    EXPECT_EQ(yuv->planes[VPX_PLANE_Y][yuv->stride[VPX_PLANE_Y] + 3], 188);
    vpx_img_free(yuv);
}

// Seconds are cut down to whole milliseconds, not rounded, so 0.0409 gives 40. Anything below one
// millisecond, zero and negative values included, becomes 1, which keeps the presentation time
// moving forward with every frame.
TEST(VideoEncoder, FrameDurationsInMilliseconds)
{
    const struct { double seconds; uint64_t ms; } cases[] = {
        {0, 1}, {0.0015, 1}, {0.002, 2}, {0.0409, 40}, {0.04, 40}, {1.5, 1500}, {-1, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(WebMEncoder::frameDurationMs(c.seconds), c.ms) << c.seconds;
}

TEST(VideoEncoder, OneFrameAndAFlush)
{
    TestSupport::TempDir dir;
    const wxString path = dir.file("one.webm");
    WebMEncoder encoder;
    ASSERT_TRUE(encoder.initialize(path, 1280, 720));
    EXPECT_EQ(encoder.configuration().rc_target_bitrate, 3072u);
    EXPECT_EQ(encoder.configuration().g_threads, 4u);
    // With a time base of 1/1000 the presentation times are plain milliseconds.
    EXPECT_EQ(encoder.configuration().g_timebase.num, 1);
    EXPECT_EQ(encoder.configuration().g_timebase.den, 1000);
    // The encoder's clock starts at 1 while block times in the file start at 0, so a block's time
    // is its presentation time less one.
    EXPECT_EQ(encoder.nextPresentationTime(), 1);
    const wxImage frame = movingFrame(0);
    EXPECT_TRUE(encoder.encodeFrame(&frame, 0.04));
    EXPECT_EQ(encoder.nextPresentationTime(), 41);
    // The frame's packet came out with the frame itself, so nothing is left to flush. The call
    // still moves the clock by the minimum of 1 ms, from 41 to 42.
    EXPECT_FALSE(encoder.encodeFrame(nullptr, 0));
    EXPECT_EQ(encoder.nextPresentationTime(), 42);
    // The result is the number of frames written to the file; the flush call adds none.
    EXPECT_EQ(encoder.finalize(), 1);
    EXPECT_FALSE(encoder.hasWriteError());

    const std::string bytes = TestSupport::readFile(path);
    auto list = blocks(bytes);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].time(), 0u);
    // 0x80 is the keyframe bit of a SimpleBlock, and the exact comparison also rules out the other
    // flags.
    EXPECT_EQ(list[0].flags, 0x80u);
    // 40 ms for the frame and 1 ms for the flush call.
    EXPECT_EQ(durationOf(bytes), 41.0);
    const Decoded decoded = decodeFile(path);
    EXPECT_EQ(decoded.frames, 1);
    EXPECT_TRUE(decoded.sizesRight);
}

TEST(VideoEncoder, FramesRoundTripWithTheirBlockTimes)
{
    TestSupport::TempDir dir;
    const wxString path = dir.file("many.webm");
    WebMEncoder encoder;
    ASSERT_TRUE(encoder.initialize(path, 1280, 720));
    // The list mixes long, truncated and zero durations. The starts become 0, 500, 750, 790, 890,
    // 1890, 1891 and 2191, and the end is 2211; the zero at index 5 still takes 1 ms.
    const double seconds[] = {0.5, 0.25, 0.0409, 0.1, 1.0, 0.0, 0.3, 0.02};
    std::vector<uint64_t> expected;
    uint64_t t = 0;
    for (int i = 0; i < 8; ++i) {
        const wxImage frame = movingFrame(i);
        // A block carries the time at which its frame starts, so the sum is stored before this
        // frame's duration is added.
        expected.push_back(t);
        encoder.encodeFrame(&frame, seconds[i]);
        t += WebMEncoder::frameDurationMs(seconds[i]);
    }
    flush(encoder);
    EXPECT_EQ(encoder.finalize(), 8);
    const std::string bytes = TestSupport::readFile(path);
    auto list = blocks(bytes);
    ASSERT_EQ(list.size(), 8u);
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i].time(), expected[i]) << i;
    // A decoder can only start at a keyframe, so the first block has to be one.
    EXPECT_EQ(list[0].flags & 0x80, 0x80u);
    // Not an equality, because the flush calls add their own milliseconds after the last frame.
    EXPECT_GE(durationOf(bytes), static_cast<double>(t));
    const Decoded decoded = decodeFile(path);
    EXPECT_EQ(decoded.frames, 8);
    EXPECT_EQ(decoded.chunks, 8);
    EXPECT_TRUE(decoded.sizesRight);
}

TEST(VideoEncoder, IntroOfSixtyFramesComesFirst)
{
    TestSupport::TempDir dir;
    const wxString intro = dir.file("intro.webm");
    {
        // The maker lives in its own scope, so it is finished and destroyed before its file is
        // opened as the intro.
        WebMEncoder maker;
        ASSERT_TRUE(maker.initialize(intro, 1280, 720));
        for (int i = 0; i < 60; ++i) {
            const wxImage frame = movingFrame(i);
            maker.encodeFrame(&frame, 1.0 / 30);
        }
        flush(maker);
        ASSERT_EQ(maker.finalize(), 60);
    }

    const wxString path = dir.file("with-intro.webm");
    WebMEncoder encoder;
    ASSERT_TRUE(encoder.initialize(path, 1280, 720));
    EXPECT_EQ(encoder.spliceProgress(), 0.0);
    ASSERT_TRUE(encoder.splice(intro));
    double last = 0;
    int steps = 0;
    // Splicing goes in small steps, so that a caller can show progress between them. The progress
    // may stand still from one step to the next but may not fall.
    while (encoder.spliceFrame()) {
        const double progress = encoder.spliceProgress();
        EXPECT_GE(progress, last);
        EXPECT_LE(progress, 1.0);
        last = progress;
        ++steps;
    }
    EXPECT_EQ(steps, 120);  // one chunk and one packet move per intro frame
    EXPECT_GT(last, 0.9);
    // Once the splice has ended the progress is back at zero, the same value as before it began,
    // so zero alone does not tell the two apart.
    EXPECT_EQ(encoder.spliceProgress(), 0.0);
    EXPECT_FALSE(encoder.spliceFrame());
    // Intro frames are laid out 41 ms apart, whatever times the clip holds (its own frames were
    // made 33 ms long): 1 + 60 * 41 = 2461.
    EXPECT_EQ(encoder.nextPresentationTime(), 2461);
    const wxImage frame = movingFrame(99);
    encoder.encodeFrame(&frame, 1.5);
    flush(encoder);
    EXPECT_EQ(encoder.finalize(), 61);

    auto list = blocks(TestSupport::readFile(path));
    ASSERT_EQ(list.size(), 61u);
    for (size_t i = 0; i < 60; ++i)
        EXPECT_EQ(list[i].time(), 41 * i) << i;
    // The first frame of the film follows the intro without a gap, at 2461 less the starting 1.
    EXPECT_EQ(list[60].time(), 2460u);
    EXPECT_EQ(decodeFile(path).frames, 61);
}

// A missing clip and a file that is no WebM are both refused, and the clock stays at 1, so the
// export can carry on as if no intro had been asked for.
TEST(VideoEncoder, ASpliceOfNoClipGoesOnWithoutIntro)
{
    TestSupport::TempDir dir;
    WebMEncoder encoder;
    ASSERT_TRUE(encoder.initialize(dir.file("out.webm"), 1280, 720));
    EXPECT_FALSE(encoder.splice(dir.file("missing.webm")));
    EXPECT_FALSE(encoder.spliceFrame());
    EXPECT_EQ(encoder.spliceProgress(), 0.0);
    ASSERT_TRUE(TestSupport::writeFile(dir.file("bad.webm"), std::string(4000, 'z')));
    EXPECT_FALSE(encoder.splice(dir.file("bad.webm")));
    EXPECT_EQ(encoder.nextPresentationTime(), 1);
}

TEST(VideoEncoder, FailuresAreReportedNotIgnored)
{
    TestSupport::TempDir dir;
    {
        // No folder to write in: nothing starts and nothing is written.
        WebMEncoder encoder;
        EXPECT_FALSE(encoder.initialize(dir.file("no/such/folder/out.webm"), 1280, 720));
        const wxImage frame = movingFrame(0);
        // After a failed start the other calls stay harmless: they answer false, and finalize
        // counts no frames.
        EXPECT_FALSE(encoder.encodeFrame(&frame, 0.04));
        EXPECT_FALSE(encoder.spliceFrame());
        EXPECT_EQ(encoder.finalize(), 0);
    }
    {
        // An odd size the encoder refuses.
        WebMEncoder encoder;
        EXPECT_FALSE(encoder.initialize(dir.file("zero.webm"), 0, 0));
        EXPECT_EQ(encoder.finalize(), 0);
    }
    {
        // A disk full from the start: the header is refused.
        WebMEncoder encoder;
        // The device opens normally but refuses every write for lack of space, so this failure
        // comes from writing and not from opening.
        EXPECT_FALSE(encoder.initialize("/dev/full", 1280, 720));
        EXPECT_EQ(encoder.finalize(), 0);
    }
    {
        // A disk that fills up after the header (a file size limit stands in for it).
        WebMEncoder encoder;
        ASSERT_TRUE(encoder.initialize(dir.file("full.webm"), 1280, 720));
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        // Going over the limit raises SIGXFSZ, which would end the whole test program. Ignored,
        // the write simply fails with an error. The signal must be ignored before the limit is
        // set, and restored only after it is lifted.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        // Only the soft limit is lowered, so the old value can be set again without special
        // rights.
        small.rlim_cur = 1000;  // the header is about 300 bytes, a keyframe far more
        setrlimit(RLIMIT_FSIZE, &small);
        for (int i = 0; i < 6; ++i) {
            const wxImage frame = movingFrame(i * 7);
            encoder.encodeFrame(&frame, 0.04);
        }
        flush(encoder);
        encoder.finalize();
        // The limit holds for the whole process, so it is lifted before anything else writes a
        // file.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_TRUE(encoder.hasWriteError());
    }
    {
        // A frame of another size is not encoded.
        WebMEncoder encoder;
        ASSERT_TRUE(encoder.initialize(dir.file("size.webm"), 1280, 720));
        const wxImage small = solid(640, 360, 1, 2, 3);
        EXPECT_FALSE(encoder.encodeFrame(&small, 0.04));
        // A refused frame takes no time either, so the next good frame would still start at 1.
        EXPECT_EQ(encoder.nextPresentationTime(), 1);
    }
}

// The encoder is destroyed without flush or finalize, as when an export is broken off. The sizes
// and duration that finalize would fill in keep their placeholders, yet the frames already written
// can be read.
TEST(VideoEncoder, EncoderDeletedEarlyLeavesACutFile)
{
    TestSupport::TempDir dir;
    const wxString path = dir.file("cut.webm");
    {
        WebMEncoder encoder;
        ASSERT_TRUE(encoder.initialize(path, 1280, 720));
        for (int i = 0; i < 3; ++i) {
            const wxImage frame = movingFrame(i);
            encoder.encodeFrame(&frame, 0.1);
        }
    }
    const std::string bytes = TestSupport::readFile(path);
    // This is the Segment's size field: the leading 0x01 announces eight bytes and the other 56
    // bits are all ones, the EBML marker for an unknown size. Readers then take the Segment to run
    // to the end of the file.
    EXPECT_EQ(uintAt(bytes, 47, 8), 0x01FFFFFFFFFFFFFFULL);
    EXPECT_EQ(durationOf(bytes), 0.0);
    EXPECT_EQ(blocks(bytes).size(), 3u);
    EXPECT_EQ(decodeFile(path).frames, 3);
}

TEST(VideoEncoder, ShippedIntroClipMatchesItsDigestAndSplicesCompletely)
{
    const wxString clip = wxString::FromUTF8(VN_SOURCE_DIR) + "/Data/Videos/VNHandIntro.webm";
    EXPECT_EQ(Md5::generateFileHash(clip), wxString(introVideoDigest()));
    // An MD5 digest in hexadecimal has 32 digits.
    EXPECT_EQ(wxString(introVideoDigest()).length(), 32u);
    const Decoded decoded = decodeFile(clip);
    EXPECT_GE(decoded.frames, 40);
    EXPECT_TRUE(decoded.sizesRight);

    TestSupport::TempDir dir;
    const wxString path = dir.file("spliced.webm");
    WebMEncoder encoder;
    ASSERT_TRUE(encoder.initialize(path, 1280, 720));
    ASSERT_TRUE(encoder.splice(clip));
    // The steps do all the work in the condition.
    while (encoder.spliceFrame()) {
    }
    // The expected time comes from the number of decoded frames, so a replaced clip needs a new
    // digest but no new number here.
    EXPECT_EQ(encoder.nextPresentationTime(), 1 + 41 * decoded.frames);
    flush(encoder);
    // No frame was encoded after the intro, so the file holds the clip's frames alone.
    EXPECT_EQ(encoder.finalize(), decoded.frames);
    EXPECT_EQ(decodeFile(path).frames, decoded.frames);
}
