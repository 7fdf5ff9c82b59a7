/*
 * Measures wxSerialize as it writes, reads and skips about 5 MB of records, in memory and through
 * buffered file streams. One shared list of records feeds writeAll, and readAll takes the fields
 * back in the same order, which a sequential stream requires. A reader is opened with the same
 * arguments as the writer of its data.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include "Core/Serialize.h"

namespace
{
constexpr size_t kStreamBytes = 5 * 1024 * 1024;

// A mix of the items definition files hold: records in objects with ints, texts, doubles,
// flags and now and then a text list.
struct Record
{
    int id;
    wxString name;
    double value;
    uint32_t flags;
    bool visible;
};

std::vector<Record> makeRecords()
{
    std::vector<Record> records;
    size_t bytes = 0;
    // The loop stops on an estimate of the stream size that allows two bytes for each character of
    // the name. Record 0 has a name of 29 characters and counts as 89 bytes, so roughly 54,000
    // records are made. The reported rates use the real stream size instead.
    for (int i = 0; bytes < kStreamBytes; ++i)
    {
        // The values follow from the index alone, so every run has the same data: record 3 gets
        // 0.375, flags 21 and visible true.
        Record r{i, wxString::Format("Statistic definition %d (VPIP)", i), i * 0.125, static_cast<uint32_t>(i) * 7u,
                 (i & 1) != 0};
        // "<", "i", "s", "d", "l", "b", ">"
        bytes += 1 + 6 + (5 + 2 * r.name.length()) + 11 + 5 + 2 + 1;
        records.push_back(r);
    }
    return records;
}

const std::vector<Record>& records()
{
    // Built on the first call and then shared by all the benchmarks.
    static const std::vector<Record> all = makeRecords();
    return all;
}

// readAll mirrors this order of calls; a field added, dropped or moved here must change there too.
void writeAll(wxSerialize& ser)
{
    for (const Record& r : records())
    {
        ser.EnterObject();
        ser.WriteInt(r.id);
        ser.WriteString(r.name);
        ser.WriteDouble(r.value);
        ser << r.flags << r.visible;
        ser.LeaveObject();
    }
}

bool readAll(wxSerialize& ser)
{
    // The sum gives the values read a use, so the compiler cannot drop the work. Failure is
    // reported by the stream state, not by the sum.
    long long check = 0;
    for (size_t i = 0; i < records().size(); ++i)
    {
        Record r{};
        ser.EnterObject();
        ser.ReadInt(r.id);
        ser.ReadString(r.name);
        ser.ReadDouble(r.value);
        ser >> r.flags >> r.visible;
        ser.LeaveObject();
        check += r.id + static_cast<long long>(r.name.length());
    }
    benchmark::DoNotOptimize(check);
    return ser.IsOk();
}

std::string writtenStream()
{
    wxMemoryOutputStream out;
    {
        // The serializer's scope ends before the size is taken, so the copy holds everything it
        // wrote.
        wxSerialize ser(out, 1029, "VN4.Hud.Layout", false);
        writeAll(ser);
    }
    std::string data(out.GetSize(), '\0');
    out.CopyTo(data.data(), data.size());
    return data;
}
} // namespace

// Writing about 5 MB of records into memory.
static void BM_SerializeWrite5MB(benchmark::State& state)
{
    size_t size = 0;
    for (auto _ : state)
    {
        wxMemoryOutputStream out;
        wxSerialize ser(out, 1029, "VN4.Hud.Layout", false);
        writeAll(ser);
        if (!ser.IsOk())
            state.SkipWithError("write failed");
        size = out.GetSize();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(BM_SerializeWrite5MB)->Unit(benchmark::kMillisecond);

// Reading the same 5 MB back from memory, every item checked.
static void BM_SerializeRead5MB(benchmark::State& state)
{
    const std::string data = writtenStream();
    for (auto _ : state)
    {
        wxMemoryInputStream in(data.data(), data.size());
        wxSerialize ser(in, 1029, "VN4.Hud.Layout", false);
        if (!readAll(ser))
            state.SkipWithError("read failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_SerializeRead5MB)->Unit(benchmark::kMillisecond);

// Skipping a whole 5 MB object unread (an older reader leaving a newer object).
static void BM_SerializeSkip5MB(benchmark::State& state)
{
    wxMemoryOutputStream out;
    {
        wxSerialize ser(out, 1029, wxString(), false);
        // One outer object encloses all the records, so that a single LeaveObject has the whole
        // content to pass.
        ser.EnterObject();
        writeAll(ser);
        ser.LeaveObject();
    }
    std::string data(out.GetSize(), '\0');
    out.CopyTo(data.data(), data.size());
    for (auto _ : state)
    {
        wxMemoryInputStream in(data.data(), data.size());
        wxSerialize ser(in, 1029, wxString(), false);
        ser.EnterObject();
        // Nothing was read since EnterObject, so this call has to get past every nested record to
        // reach the end of the outer object.
        if (!ser.LeaveObject())
            state.SkipWithError("skip failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_SerializeSkip5MB)->Unit(benchmark::kMillisecond);

// Writing and then reading 5 MB through buffered file streams, as the data files do.
static void BM_SerializeFileRoundTrip5MB(benchmark::State& state)
{
    const wxString path = wxFileName::CreateTempFileName("vnbench-serialize");
    size_t size = 0;
    for (auto _ : state)
    {
        {
            // Destruction runs in reverse order: the serializer goes first, then the buffer
            // flushes into the file, then the file closes. The block must end before the file is
            // opened for reading, or its tail could still be in the buffer.
            wxFileOutputStream file(path);
            wxBufferedOutputStream buffered(file);
            wxSerialize ser(buffered, 1029, "VN4.Hud.Layout", false);
            writeAll(ser);
        }
        wxFileInputStream file(path);
        size = static_cast<size_t>(file.GetLength());
        wxBufferedInputStream buffered(file);
        wxSerialize ser(buffered, 1029, "VN4.Hud.Layout", false);
        if (!readAll(ser))
            state.SkipWithError("round trip failed");
    }
    wxRemoveFile(path);
    // Every byte is moved twice: once written, once read.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size * 2));
}
BENCHMARK(BM_SerializeFileRoundTrip5MB)->Unit(benchmark::kMillisecond);
