#pragma once
// The WebM container of the exported videos: one VP8 video track, a Cluster for every
// keyframe, SimpleBlocks and the Cues at the end. Writing patches at the end the sizes
// and positions that only the end knows; reading hands out the packets of a stored
// clip (the intro) chunk by chunk.

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/ffile.h>
#include <wx/string.h>

#include <vpx/vpx_encoder.h>

// One cue point: the Cluster's time code and where the Cluster starts in the file.
struct CueEntry
{
    uint32_t time = 0;
    int64_t position = 0;
};

// A packet read back from a stored file: the index of its track (0 is the first) and
// the frames it holds.
struct WebMReadPacket
{
    unsigned trackIndex = 0;
    std::vector<std::vector<unsigned char>> chunks;
    int64_t endPosition = 0;
};

// Writer and reader bookkeeping of one file.
struct WebMFileState
{
    FILE* stream = nullptr;
    uint64_t durationMs = 0;
    vpx_rational frameDuration = {0, 0};
    int64_t segmentDataStart = 0;
    int64_t seekHeadPos = 0;
    int64_t infoPos = 0;
    int64_t tracksPos = 0;
    int64_t cuesPos = 0;
    int64_t clusterPos = 0;
    int64_t trackUidPos = 0;
    int64_t segmentSizePos = 0;
    int64_t clusterSizePos = 0;
    uint64_t clusterTime = 0;
    bool clusterOpen = false;
    std::vector<CueEntry> cues;
    uint32_t cueCount = 0;
    // Set by the first write, seek or flush the stream refused (a full disk, a
    // removed medium): the file on disk is then not what was written.
    bool writeFailed = false;

    // Reading: the packets of the file in order, the one being handed out and the
    // read position (the end of the last packet read).
    std::vector<WebMReadPacket> packets;
    size_t nextPacket = 0;
    const WebMReadPacket* packet = nullptr;
    uint32_t chunkCount = 0;
    uint32_t chunkIndex = 0;
    int64_t readPosition = 0;
};

// The EBML primitives; each writes at the stream's current position.
void Ebml_Write(WebMFileState& state, const void* bytes, size_t count);
void Ebml_Serialize(WebMFileState& state, uint64_t value, int n);
void Ebml_WriteID(WebMFileState& state, uint32_t id);
void Ebml_SerializeUnsigned(WebMFileState& state, uint32_t id, uint64_t value);
void Ebml_SerializeUnsigned64(WebMFileState& state, uint32_t id, uint64_t value);
void Ebml_SerializeBinary(WebMFileState& state, uint32_t id, uint32_t value);
void Ebml_SerializeFloat(WebMFileState& state, uint32_t id, double value);
void Ebml_SerializeString(WebMFileState& state, uint32_t id, const char* text, size_t length);
void Ebml_StartMaster(WebMFileState& state, uint32_t id, int64_t& sizePos);
void Ebml_EndMaster(WebMFileState& state, int64_t sizePos);

// MurmurHash2 (32 bits) of the bytes, seeded.
uint32_t murmurHash2(const void* data, uint32_t length, uint32_t seed);

class WebMFile
{
public:
    WebMFile();
    ~WebMFile();
    WebMFile(const WebMFile&) = delete;
    WebMFile& operator=(const WebMFile&) = delete;

    bool open(const wxString& path, bool write);
    void close();
    int64_t length();
    int64_t tell();

    void writeWebMFileHeader(const vpx_codec_enc_cfg* cfg, const vpx_rational* fps);
    void writeWebMBlock(const vpx_codec_enc_cfg* cfg, const vpx_codec_cx_pkt* pkt);
    void writeWebMFileFooter(const vpx_codec_enc_cfg* cfg, int64_t nextPts);
    void writeSeekHeadAndInfo();

    bool readTrackPacket();
    bool readTrackChunk(const unsigned char** data, size_t* size);

    // True once a write, seek or flush of the output failed, or closing it did.
    bool hasWriteError() const { return state.writeFailed; }

    wxFFile file;
    uint32_t trackHash = 0;
    WebMFileState state;

private:
    bool parseForReading();
    int64_t fileLength = 0;
};
