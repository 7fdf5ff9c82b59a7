// The layout file "Layouts.vn4": loading with the shipped profile files and the default
// profiles, saving with its backups, and the records of profiles, groups, items, fonts,
// colour ranges and layouts in the serialisation container, of every version read.
#include <algorithm>
#include <atomic>
#include <stdexcept>

#include <wx/filename.h>
#include <wx/mstream.h>

#include "Core/FileFunctions.h"
#include "Core/Log.h"
#include "Core/Serialize.h"
#include "Core/Settings/Options.h"
#include "Core/StringFunctions.h"
#include "Hud/LayoutManager.h"
#include "Hud/LayoutManagerInternal.h"

using namespace LayoutInternal;

namespace
{
const wxString kComponent = "LayoutManager";
const wxString kErrorComponent = "LayoutManager (Error)";
// Two headers keep the file kinds apart: load and save use the first for the layout file,
// scanProfile the second for exported profiles.
const wxString kFileHeader = "VN4.Hud.Layout";
const wxString kExportHeader = "VN4.Hud.Layout.Export";
// Written into new files. A field added to a record needs a higher number here and a matching
// version test in the reader, because older files do not hold the field.
constexpr uint32_t kFileVersion = 1029;
// The platform mark of groups written here; wide, so that no locale conversion runs for
// every item read.
const wxString kThisPlatform = L"mac";
// Also assumed for files before 1018, which carry no mark; their fonts are then converted.
const wxString kOtherPlatform = L"win";

// No list of a real file comes near this; a larger count is damage, and reading it would
// only allocate room for records that are not there.
constexpr int kMaxRecords = 100000;
} // namespace

namespace LayoutInternal
{
int readCount(wxSerialize& stream, size_t recordBytes)
{
    const int count = readRecordCount(stream, "layout file", recordBytes);
    // The check comes before the callers size their arrays. The exception ends the reading of the
    // whole file: load catches it, logs it and goes on with the default profiles.
    if (count > kMaxRecords)
        throw std::runtime_error("Invalid record count in layout file: " + std::to_string(count));
    return count;
}

} // namespace LayoutInternal

namespace
{

// Alpha goes into the top byte, then red, green and blue: alpha 255 with 16, 32, 48 gives
// 0xFF102030. An unset colour becomes 0, the same value as a fully transparent black, so where the
// difference matters a separate flag has to be stored, as serializeGroup does for the prefix and
// suffix colours.
uint32_t packColour(const wxColour& colour)
{
    if (!colour.IsOk())
        return 0;
    return (uint32_t(colour.Alpha()) << 24) | (uint32_t(colour.Red()) << 16) | (uint32_t(colour.Green()) << 8) |
           uint32_t(colour.Blue());
}

// Version 1012 moved to alpha-red-green-blue; older records hold red in the low byte and
// no alpha.
wxColour unpackColour(uint32_t value, bool packed1012)
{
    // 0xFF102030 becomes red 16, green 32, blue 48 with alpha 255. In the old order the same red
    // sits in the low byte, as in 0x00302010, and the alpha of 0 is left for the caller to
    // replace.
    if (packed1012)
        return wxColour((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF, (value >> 24) & 0xFF);
    return wxColour(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF, 0);
}

wxColour opaque(const wxColour& colour)
{
    return wxColour(colour.Red(), colour.Green(), colour.Blue(), 255);
}

// A Uint32 colour of a group, item or colour range of the stream's version.
wxColour readColour(wxSerialize& stream, uint32_t version)
{
    uint32_t value = 0;
    stream >> value;
    const wxColour colour = unpackColour(value, version >= 1012);
    // Versions 1012 and 1013 already have the new byte order, but their alpha is not used. Without
    // opaque, colours from before 1012 would come out fully transparent.
    return version <= 1013 ? opaque(colour) : colour;
}

// The colours of the 1009 and 1010 records: Int items, red in the low byte.
wxColour readIntColour(wxSerialize& stream)
{
    // These records store the colour as an Int item, not as the Uint32 that readColour expects, so
    // the two readers cannot stand in for each other.
    int value = 0;
    stream.ReadInt(value);
    return opaque(unpackColour(uint32_t(value), false));
}

void writeColour(wxSerialize& stream, const wxColour& colour)
{
    stream << packColour(colour);
}

// Weights are reduced to three codes: 100 to 300 become 91, full hundreds from 600 to 1000 become
// 92, and the rest 90. A saved 600 therefore comes back from weightFromCode as 700, and a 500 as
// 400.
int weightCode(int weight)
{
    if (weight == 100 || weight == 200 || weight == 300)
        return 91;
    if (weight >= 600 && weight <= 1000 && weight % 100 == 0)
        return 92;
    return 90;
}

int weightFromCode(int code)
{
    switch (code)
    {
    case 90:
        return 400;
    case 91:
        return 300;
    case 92:
        return 700;
    default:
        // A number that is not one of the three codes is taken as the weight itself.
        return code;
    }
}

// Both directions handle the same fields in the same order inside one object level; a change to
// one branch has to be made in the other too.
void serializeFont(wxSerialize& stream, LayoutManager::font_info& font)
{
    if (stream.IsStoring())
    {
        stream.EnterObject();
        stream.WriteInt(font.pointSize);
        stream.WriteInt(font.family);
        stream.WriteString(font.faceName);
        stream.WriteInt(font.style);
        stream.WriteInt(weightCode(font.weight));
        stream << font.underlined;
        stream.LeaveObject();
        return;
    }
    // The font is reset first, so nothing of its earlier contents survives a read.
    font = LayoutManager::font_info();
    int code = 90;
    stream.EnterObject();
    stream.ReadInt(font.pointSize);
    stream.ReadInt(font.family);
    stream.ReadString(font.faceName);
    stream.ReadInt(font.style);
    stream.ReadInt(code);
    stream.ReadBool(font.underlined);
    stream.LeaveObject();
    font.weight = weightFromCode(code);
}

// Before 1012 the positions were numbered big blind, early, middle, button.
int convertOldPositionType(int value)
{
    // The newer numbering has further positions in between, so old numbers move up: early goes
    // from 2 to 3, middle from 3 to 4, button from 4 to 6. Big blind stays 1, and 0 passes through
    // unchanged.
    switch (value)
    {
    case 1:
        return 1;
    case 2:
        return 3;
    case 3:
        return 4;
    case 4:
        return 6;
    default:
        return value;
    }
}

template <typename E>
void readEnum(wxSerialize& stream, E& target)
{
    // The stream reads plain ints, so the value goes through one. The number is taken as stored,
    // without a range test, which is why code using such a field as an index, like nameAt in the
    // export, checks the range itself.
    int value = int(target);
    stream.ReadInt(value);
    target = E(value);
}

// A list of points is one object level holding the count and then x and y of each point.
// serializeLayout uses it for the cards and for the seats of every group.
void serializePoints(wxSerialize& stream, Array<wxRealPoint>& points)
{
    stream.EnterObject();
    if (stream.IsStoring())
    {
        stream.WriteInt(points.getCount());
        for (const wxRealPoint& point : points)
        {
            stream.WriteDouble(point.x);
            stream.WriteDouble(point.y);
        }
    }
    else
    {
        // Two double items of eleven bytes each.
        const int count = readCount(stream, 22);
        // The array gets its final length first and is then filled in place through references.
        resizeForReading(points, count);
        for (wxRealPoint& point : points)
        {
            stream.ReadDouble(point.x);
            stream.ReadDouble(point.y);
        }
    }
    stream.LeaveObject();
}

// The previous major version kept positions as pixels of an 800 by 600 table.
wxRealPoint readVN3Point(wxSerialize& stream)
{
    int x = 0;
    int y = 0;
    // Two separate statements fix the order x, then y; as arguments of one call their order of
    // evaluation would not be guaranteed.
    stream.ReadInt(x);
    stream.ReadInt(y);
    // The factors are 1/800 and 1/600, so pixel 400, 300 becomes 0.5, 0.5: positions are fractions
    // of the table's size.
    return wxRealPoint(x * 0.00125, y * 0.0016666666666666668);
}

// One row of the font table: a face and weight to match exactly, the face that replaces it, and
// the factor for the point size.
struct FontConversion
{
    const char* face;
    int weight;
    const char* replacement;
    double factor;
};

// The rows cover weights 400 and 700, which weightFromCode yields for codes 90 and 92. A light
// font (code 91, weight 300) finds no row and keeps its face.
const FontConversion kFontConversions[] = {
    {"Tahoma", 400, "Geneva", 1.25},
    {"Tahoma", 700, "Geneva", 1.5},
    {"Segoe UI", 400, "Geneva", 1.4},
    {"Segoe UI", 700, "Geneva", 1.4},
    {"MS Sans Serif", 400, "Geneva", 1.25},
    {"MS Sans Serif", 700, "Geneva", 1.25},
    {"Times New Roman", 400, "Times", 1.25},
    {"Times New Roman", 700, "Times", 1.25},
    {"Trebuchet MS", 400, "Helvetica", 1.25},
    {"Trebuchet MS", 700, "Helvetica", 1.25},
    {"MS Serif", 400, "New York", 1.25},
    {"MS Serif", 700, "New York", 1.25},
    {"Lucida Console", 400, "Monaco", 1.25},
    {"Lucida Console", 700, "Monaco", 1.25},
    {"Lucida Sans", 400, "Lucida Grande", 1.25},
    {"Lucida Sans", 700, "Lucida Grande", 1.25},
    {"Lucida Sans Unicode", 400, "Lucida Grande", 1.25},
    {"Lucida Sans Unicode", 700, "Lucida Grande", 1.25},
    {"Palatino Linotype", 400, "Palatino", 1.25},
    {"Palatino Linotype", 700, "Palatino", 1.25},
    {"Book Antiqua", 400, "Palatino", 1.25},
    {"Book Antiqua", 700, "Palatino", 1.25},
};

// The item record of files 1006 to 1008.
void readItem1008(wxSerialize& stream, LayoutManager::group_item_info& item)
{
    const uint32_t version = stream.GetVersion();
    stream.EnterObject();
    stream.ReadString(item.name);
    readEnum(stream, item.type);
    // The constant 1012 is passed instead of the stream's version, so readColour takes red from
    // the third byte and makes the colour opaque for these files.
    item.colorFore = readColour(stream, 1012);
    item.colorBack = readColour(stream, 1012);
    item.colorFore = opaque(item.colorFore);
    item.colorBack = opaque(item.colorBack);
    stream.ReadInt(item.decimals);
    stream.ReadString(item.prefix);
    stream.ReadString(item.suffix);
    stream.ReadInt(item.align);
    stream.ReadString(item.popup);
    serializeFont(stream, item.font);
    // A size above 100 is taken as unusable and replaced by 10; 100 itself is kept.
    if (item.font.pointSize > 100)
        item.font.pointSize = 10;
    stream.EnterObject();
    const int ranges = readCount(stream);
    resizeForReading(item.condFormat, ranges);
    for (LayoutManager::cond_fmt& range : item.condFormat)
    {
        stream.EnterObject();
        // Only 1008 has limits and a colour to read here. For 1006 and 1007 the level is entered
        // and left again, so the stream stays in step and the range keeps its initial values.
        if (version == 1008)
        {
            stream.ReadDouble(range.min);
            stream.ReadDouble(range.max);
            range.color = opaque(readColour(stream, 1012));
        }
        stream.LeaveObject();
    }
    stream.LeaveObject();
    stream.LeaveObject();
}

// The group record of files 1006 to 1008; its trailing level of positions is skipped.
void readGroup1008(wxSerialize& stream, LayoutManager::group_info& group)
{
    // The leading fields match those of serializeGroup up to the translucency. The fields added by
    // later versions do not exist here and keep their initial values.
    stream.EnterObject();
    stream.ReadString(group.name);
    readEnum(stream, group.type);
    stream.ReadString(group.separator);
    stream.ReadInt(group.padding);
    readEnum(stream, group.showType);
    stream.ReadString(group.popupGroup);
    stream.ReadString(group.filters);
    stream.ReadBool(group.transBack);
    group.colorBack = opaque(readColour(stream, 1012));
    stream.ReadInt(group.translucency);
    stream.EnterObject();
    const int items = readCount(stream);
    resizeForReading(group.items, items);
    for (LayoutManager::group_item_info& item : group.items)
        readItem1008(stream, item);
    stream.LeaveObject();
    // The level must be entered and left even though its contents are not used, or the next record
    // would be read from the wrong place.
    stream.EnterObject();
    int unused = 0;
    stream.ReadInt(unused);
    stream.LeaveObject();
    stream.LeaveObject();
}
}

wxString LayoutManager::layoutFilePath()
{
    return Options::getUserDataDirectory() + wxFILE_SEP_PATH + "Layouts.vn4";
}

wxString LayoutManager::shippedProfileFolder()
{
    return Options::getDataDirectory() + wxFILE_SEP_PATH + "Hud";
}

bool LayoutManager::scanProfile(const wxString& path, wxString& name, wxString& error)
{
    // No exception leaves this method: a failure is logged, returned as text and reported as
    // false. That lets load skip one unreadable profile file and go on with the others.
    try
    {
        const Buffer bytes = wxReadFileToBuffer(path);
        wxMemoryInputStream input(bytes.getSize() > 0 ? bytes.getData() : nullptr, size_t(bytes.getSize()));
        wxSerialize stream(input, kFileVersion, kExportHeader, false);
        // The name is the first item of an export, so the groups after it need not be read.
        stream.ReadString(name);
        return true;
    }
    catch (const std::exception& e)
    {
        error = wxString::FromUTF8(e.what());
    }
    catch (...)
    {
        error = "Unknown exception occurred.";
    }
    logMessage(kComponent, "(Error) " + error);
    return false;
}

void LayoutManager::backupLayoutFile(int version)
{
    const wxString source = layoutFilePath();
    // Only the file's own name takes the version: a folder whose name holds ".vn4" must
    // not send the backup elsewhere.
    wxFileName target(source);
    // Version 1028 gives "Layouts.1028.vn4.backup" beside the layout file.
    target.SetFullName(wxReplace(target.GetFullName(), ".vn4", wxString::Format(".%d.vn4.backup", version)));
    // An existing backup of that version is kept, so later loads cannot replace the first copy
    // with a newer state.
    if (!wxFileExists(target.GetFullPath()))
        vnCopyFile(source, target.GetFullPath(), false);
}

bool LayoutManager::load(bool cache)
{
    std::atomic_thread_fence(std::memory_order_seq_cst);
    // The flag is tested before the mutex is taken, so a second caller returns false at once
    // instead of waiting. It also stops a nested call on the same thread, which the recursive
    // mutex would let through.
    if (loading.exchange(true))
        return false;
    logMessage(kComponent, "Loading layouts...");
    // A unique_lock, because the mutex has to be released by hand before the end of the method.
    std::unique_lock<std::recursive_mutex> guard(layoutMutex);
    try
    {
        // The lists are emptied first, so a reload replaces the old contents and does not add to
        // them.
        defaultProfileFiles = Array<default_profile_file>();
        profiles = Array<profile_info>();
        layouts = Array<layout_info>();

        for (const wxString& path : wxDirFiles(shippedProfileFolder(), "*.vn4hud"))
        {
            wxString stored;
            wxString error;
            // scanProfile has already logged the reason.
            if (!scanProfile(path, stored, error))
                continue;
            // The stored name splits at the first separator: "Cash - Deep - Six" gives kind "Cash"
            // and name "Deep - Six", with the 3 skipping the separator itself. Names without one
            // are not offered as defaults.
            const int split = stored.Find(" - ");
            if (split == wxNOT_FOUND)
                continue;
            default_profile_file entry;
            entry.kind = stored.Left(size_t(split));
            entry.name = stored.Mid(size_t(split) + 3);
            entry.file = wxFileName(path);
            defaultProfileFiles.add(entry);
        }

        const wxString path = layoutFilePath();
        // Without a layout file, as on a first start, the profiles come from the defaults below.
        if (wxFileExists(path))
        {
            const Buffer bytes = wxReadFileToBuffer(path);
            wxMemoryInputStream input(bytes.getSize() > 0 ? bytes.getData() : nullptr, size_t(bytes.getSize()));
            wxSerialize stream(input, kFileVersion, kFileHeader, false);
            if (stream.IsOk())
            {
                const int version = int(stream.GetVersion());
                // The copy is made before anything is parsed, since the next save rewrites the
                // file in the current version.
                if (version <= 1028)
                    backupLayoutFile(version);
                // Files older than 1006 are only backed up; none of their records is read.
                if (version >= 1006)
                {
                    try
                    {
                        serialize(stream, profiles, layouts);
                    }
                    catch (const std::exception& e)
                    {
                        logMessage(kErrorComponent, "Exception: " + wxString::FromUTF8(e.what()));
                        // Damage does not end the load. Profiles read up to that point stay, the
                        // layouts are dropped as a whole, and the missing defaults are added
                        // below.
                        layouts = Array<layout_info>();
                    }
                }
            }
            else if (bytes.getSize() > 0)
            {
                // Nothing of the file is read and the next save replaces it: keep it once
                // under the version it says it has.
                wxMemoryInputStream peekInput(bytes.getData(), size_t(bytes.getSize()));
                wxSerialize peek(peekInput, 0, wxString(), false);
                backupLayoutFile(int(peek.GetVersion()));
            }
        }

        // A shipped profile is created only when no loaded profile has exactly its offered name,
        // so a copy the user has changed and saved is not replaced.
        for (int i = 0; i < defaultProfileFiles.getCount(); ++i)
        {
            const default_profile_file entry = defaultProfileFiles[i];
            const wxString full = offeredName(entry);
            bool present = false;
            for (const profile_info& profile : profiles)
                present = present || profile.name == full;
            if (!present)
                createDefault(full, entry.kind, entry.name);
        }

        // These checks come after the shipped profiles, so the plain defaults are created only
        // when neither the layout file nor the shipped files supplied a profile of that kind.
        auto anyWithPrefix = [this](const wxString& prefix) {
            for (const profile_info& profile : profiles)
                if (profile.name.StartsWith(prefix))
                    return true;
            return false;
        };
        if (!anyWithPrefix("Cash - "))
        {
            logMessage(kComponent, "Adding default Cash Layout");
            createDefault("Cash - Default");
        }
        if (!anyWithPrefix("Tournament - "))
        {
            logMessage(kComponent, "Adding default Tournament Layout");
            createDefault("Tournament - Default");
        }

        logMessage(kComponent, "Adding Table Select Layout");
        createTableSelect();

        stats.loadStats();
        logMessage(kComponent, "Layouts loaded.");
        if (cache)
            cacheProfiles();
        // Runs last, when the list of profiles is complete.
        loadAvailableProfileList();
    }
    catch (const std::exception& e)
    {
        // Mutex and flag are both released before logging, so a later load can try again.
        // Listeners are not notified, because emit is reached only on success.
        guard.unlock();
        loading = false;
        logMessage(kErrorComponent, wxString::FromUTF8(e.what()));
        return false;
    }
    catch (...)
    {
        guard.unlock();
        loading = false;
        logMessage(kErrorComponent, "Unknown exception");
        return false;
    }
    // Both are released before emit, so a listener may itself start a load or wait for another
    // thread that needs the lock.
    guard.unlock();
    loading = false;
    emit();
    return true;
}

void LayoutManager::reload()
{
    // The result is dropped; a failed load shows only in the log.
    load(true);
}

bool LayoutManager::save(wxString& error)
{
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    try
    {
        logMessage(kComponent, "Saving layouts...");
        const wxString path = layoutFilePath();
        // This copy is replaced at every save and holds the state just before it, unlike the
        // copies named after a version, which are made once.
        if (wxFileExists(path))
            vnCopyFile(path, path + ".backup", true);
        // Everything is serialised into memory first, so an error on the way leaves the file on
        // disk untouched.
        wxMemoryOutputStream output;
        {
            // The inner scope ends the serialiser's life before the size and the bytes of the
            // buffer are taken.
            wxSerialize stream(output, kFileVersion, kFileHeader, false);
            serialize(stream, profiles, layouts);
            // Stream errors are turned into an exception, so they take the same path as the other
            // failures: error text, log entry, return value false.
            if (!stream.IsOk())
                throw std::runtime_error(std::string(stream.GetErrMsg().utf8_str()));
        }
        const wxStreamBuffer* buffer = output.GetOutputStreamBuffer();
        // The bytes go to a temporary file beside the layout file that is renamed over it,
        // so a failed write keeps the old layouts whole and is reported.
        if (!wxWriteFile(path, buffer->GetBufferStart(), uint32_t(output.GetSize())))
            throw std::runtime_error(std::string(("Unable to write the layout file: " + path).utf8_str()));
        logMessage(kComponent, "Layouts saved.");
        loadAvailableProfileList();
        return true;
    }
    catch (const std::exception& e)
    {
        error = wxString::FromUTF8(e.what());
    }
    catch (...)
    {
        error = "Unknown exception occurred.";
    }
    logMessage(kErrorComponent, error);
    return false;
}

// One method for both directions, chosen by IsStoring: first the level with the profiles, then the
// one with the layouts. Each record type has its own method below, and the order of reads must
// mirror the order of writes exactly.
void LayoutManager::serialize(wxSerialize& stream, Array<profile_info>& profileList, Array<layout_info>& layoutList)
{
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    if (stream.IsStoring())
    {
        stream.EnterObject();
        stream.WriteInt(profileList.getCount());
        for (profile_info& profile : profileList)
            serializeProfile(stream, profile);
        stream.LeaveObject();
        // The layout level stays open: readers of every version expect it so.
        stream.EnterObject();
        stream.WriteInt(layoutList.getCount());
        for (layout_info& layout : layoutList)
            serializeLayout(stream, layout);
        return;
    }
    const uint32_t version = stream.GetVersion();
    // In these versions profiles and layouts are interleaved under shared keys, so they need a
    // reader of their own, which fills both lists.
    if (version >= 1006 && version <= 1008)
    {
        serialize1008(stream, profileList, layoutList);
        return;
    }
    stream.EnterObject();
    const int profileCount = readCount(stream);
    resizeForReading(profileList, profileCount);
    for (profile_info& profile : profileList)
        serializeProfile(stream, profile);
    stream.LeaveObject();
    // Like the writer, the reader leaves this second level open.
    stream.EnterObject();
    const int layoutCount = readCount(stream);
    resizeForReading(layoutList, layoutCount);
    for (layout_info& layout : layoutList)
        serializeLayout(stream, layout);
}

void LayoutManager::serializeProfile(wxSerialize& stream, profile_info& profile)
{
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    // The test comes before EnterObject because the older reader opens the level itself; entering
    // twice would put the reads one level too deep.
    if (!stream.IsStoring() && stream.GetVersion() <= 1010)
    {
        serializeProfile1009to1010(stream, profile);
        return;
    }
    stream.EnterObject();
    if (stream.IsStoring())
    {
        stream.WriteString(profile.name);
        stream.WriteInt(profile.groups.getCount());
        for (group_info& group : profile.groups)
            serializeGroup(stream, group);
    }
    else
    {
        stream.ReadString(profile.name);
        const int groupCount = readCount(stream);
        resizeForReading(profile.groups, groupCount);
        for (group_info& group : profile.groups)
            serializeGroup(stream, group);
    }
    stream.LeaveObject();
}

// Writes or reads a group with its items, their fonts and colour ranges. The writing half shows
// the complete current record. The reading half takes the same order but asks the version before
// each field that was added later, and a field not in the file keeps its default.
void LayoutManager::serializeGroup(wxSerialize& stream, group_info& group)
{
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    if (stream.IsStoring())
    {
        stream.EnterObject();
        stream.WriteString(group.name);
        stream.WriteInt(group.type);
        stream.WriteString(group.separator);
        stream.WriteInt(group.padding);
        stream.WriteInt(group.showType);
        stream.WriteString(group.popupGroup);
        stream.WriteString(group.filters);
        stream << group.transBack;
        writeColour(stream, group.colorBack);
        stream.WriteInt(group.translucency);
        stream.WriteString(group.popupDesc);
        stream.WriteInt(group.displayFlags);
        // Tells a later load that the fonts are already those of this platform. Fonts converted on
        // reading are saved under this mark, so they are not replaced and scaled a second time.
        stream.WriteString(kThisPlatform);
        stream.WriteInt(group.status);
        writeColour(stream, group.separatorColor);
        stream.EnterObject();
        stream.WriteInt(group.items.getCount());
        for (group_item_info& item : group.items)
        {
            stream.EnterObject();
            stream.WriteString(item.name);
            stream.WriteInt(item.type);
            writeColour(stream, item.colorFore);
            writeColour(stream, item.colorBack);
            stream.WriteInt(item.decimals);
            stream.WriteString(item.prefix);
            stream.WriteString(item.suffix);
            stream.WriteInt(item.align);
            stream.WriteString(item.popup);
            stream.WriteInt(item.percent);
            stream.WriteInt(item.minOpps);
            stream.WriteInt(item.maxOpps);
            stream << item.transBack;
            stream.WriteInt(item.positionType);
            stream.WriteInt(item.gridSpan);
            stream.WriteInt(item.hasPosition);
            stream.WriteInt(item.numBetsInPot);
            // The flag is true for an unset colour, which packColour alone could not express. The
            // colour follows in either case, so the record has the same shape for every item.
            stream << !item.prefixColor.IsOk();
            writeColour(stream, item.prefixColor);
            stream << !item.suffixColor.IsOk();
            writeColour(stream, item.suffixColor);
            serializeFont(stream, item.font);
            stream.EnterObject();
            stream.WriteInt(item.condFormat.getCount());
            for (const cond_fmt& range : item.condFormat)
            {
                stream.EnterObject();
                stream.WriteDouble(range.min);
                stream.WriteDouble(range.max);
                writeColour(stream, range.color);
                stream.LeaveObject();
            }
            stream.LeaveObject();
            stream.LeaveObject();
        }
        stream.LeaveObject();
        stream.LeaveObject();
        return;
    }

    // The version decides which of the fields below are in the file. Reading one that is absent
    // would shift the following reads.
    const uint32_t v = stream.GetVersion();
    stream.EnterObject();
    stream.ReadString(group.name);
    readEnum(stream, group.type);
    stream.ReadString(group.separator);
    stream.ReadInt(group.padding);
    readEnum(stream, group.showType);
    stream.ReadString(group.popupGroup);
    stream.ReadString(group.filters);
    stream.ReadBool(group.transBack);
    group.colorBack = readColour(stream, v);
    stream.ReadInt(group.translucency);
    if (v >= 1013)
        stream.ReadString(group.popupDesc);
    if (v >= 1016)
        stream.ReadInt(group.displayFlags);
    // Files from 1013 to 1017, for example, have a popup description but no mark, so they keep
    // this default and their fonts are converted.
    wxString platform = kOtherPlatform;
    if (v >= 1018)
        stream.ReadString(platform);
    if (v >= 1019)
        stream.ReadInt(group.status);
    // White stands in for files before 1023, which have no separator colour.
    group.separatorColor = wxColour(255, 255, 255);
    if (v >= 1023)
    {
        uint32_t value = 0;
        stream >> value;
        group.separatorColor = unpackColour(value, true);
    }
    stream.EnterObject();
    const int itemCount = readCount(stream);
    resizeForReading(group.items, itemCount);
    for (group_item_info& item : group.items)
    {
        stream.EnterObject();
        stream.ReadString(item.name);
        readEnum(stream, item.type);
        item.colorFore = readColour(stream, v);
        item.colorBack = readColour(stream, v);
        stream.ReadInt(item.decimals);
        stream.ReadString(item.prefix);
        stream.ReadString(item.suffix);
        stream.ReadInt(item.align);
        stream.ReadString(item.popup);
        if (v >= 1010)
        {
            // Since 1027 the field is an enumeration stored as an int. Before that it was a
            // boolean, which needs a different read call; true then means that times and
            // opportunities are both shown.
            if (v >= 1027)
                readEnum(stream, item.percent);
            else
            {
                bool shown = false;
                stream.ReadBool(shown);
                item.percent = shown ? TIMES_OPPS_BOTH : TIMES_OPPS_NONE;
            }
            // The two limits arrived one version apart: a 1028 file has the minimum only, and the
            // maximum keeps its default.
            if (v >= 1028)
                stream.ReadInt(item.minOpps);
            if (v >= 1029)
                stream.ReadInt(item.maxOpps);
            stream.ReadBool(item.transBack);
            readEnum(stream, item.positionType);
            // Renumbered right after reading, so the rest of the program meets only the newer
            // numbers; an old 4, the button, becomes 6.
            if (v <= 1011)
                item.positionType = position_type_e(convertOldPositionType(item.positionType));
            if (v >= 1012)
                stream.ReadInt(item.gridSpan);
            if (v >= 1014)
                readEnum(stream, item.hasPosition);
            if (v >= 1026)
                readEnum(stream, item.numBetsInPot);
            if (v >= 1023)
            {
                // Prefix first, then suffix, as written. The value is read even when the flag says
                // unset, because it is in the stream anyway and would otherwise be taken for the
                // next field.
                for (wxColour* colour : {&item.prefixColor, &item.suffixColor})
                {
                    bool unset = true;
                    uint32_t value = 0;
                    stream.ReadBool(unset);
                    stream >> value;
                    *colour = unset ? wxNullColour : unpackColour(value, true);
                }
            }
        }
        // An item takes up at least one column, whatever the file holds.
        if (item.gridSpan < 1)
            item.gridSpan = 1;
        serializeFont(stream, item.font);
        // The mark belongs to the group, so one file may mix groups that need the conversion with
        // groups that do not. The font must be read completely first, since the table is searched
        // by face and weight.
        if (platform != kThisPlatform)
            convertFont(item.font);
        stream.EnterObject();
        const int ranges = readCount(stream);
        resizeForReading(item.condFormat, ranges);
        for (cond_fmt& range : item.condFormat)
        {
            stream.EnterObject();
            stream.ReadDouble(range.min);
            stream.ReadDouble(range.max);
            range.color = readColour(stream, v);
            stream.LeaveObject();
        }
        stream.LeaveObject();
        stream.LeaveObject();
    }
    stream.LeaveObject();
    stream.LeaveObject();
}

// A layout ties a table name to a profile and holds the positions: the menu icon, the cards, and
// one list of seats per group of the profile.
void LayoutManager::serializeLayout(wxSerialize& stream, layout_info& layout)
{
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    stream.EnterObject();
    if (stream.IsStoring())
    {
        stream.WriteString(layout.name);
        stream.WriteString(layout.profile);
        stream.WriteDouble(layout.menuIcon.x);
        stream.WriteDouble(layout.menuIcon.y);
        serializePoints(stream, layout.cards);
        stream.EnterObject();
        stream.WriteInt(layout.groupLocations.getCount());
        for (Array<wxRealPoint>& seats : layout.groupLocations)
            serializePoints(stream, seats);
        stream.LeaveObject();
        stream.LeaveObject();
        return;
    }
    stream.ReadString(layout.name);
    stream.ReadString(layout.profile);
    stream.ReadDouble(layout.menuIcon.x);
    stream.ReadDouble(layout.menuIcon.y);
    serializePoints(stream, layout.cards);
    stream.EnterObject();
    const int groupCount = readCount(stream);
    resizeForReading(layout.groupLocations, groupCount);
    for (Array<wxRealPoint>& seats : layout.groupLocations)
        serializePoints(stream, seats);
    stream.LeaveObject();
    stream.LeaveObject();
    // Before 1025 these layouts numbered their seats from another starting point. Cards and group
    // positions are turned by the same amount, so they still belong together. A save writes the
    // current version, so the turn is not applied twice.
    if (stream.GetVersion() < 1025 && layout.name.StartsWith("PokerStars - "))
    {
        layout.cards = convertPokerStarsSeats(layout.name, layout.cards);
        for (Array<wxRealPoint>& seats : layout.groupLocations)
            seats = convertPokerStarsSeats(layout.name, seats);
    }
}

// ---- older records -------------------------------------------------------------------

void LayoutManager::serialize1008(wxSerialize& stream, Array<profile_info>& profileList,
                                  Array<layout_info>& layoutList)
{
    // Only reading is supported; a storing stream is left untouched.
    if (stream.IsStoring())
        return;
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    const int keyCount = readCount(stream);
    // The stream state is checked at every round, so a damaged file ends the loop early and does
    // not fill the lists with empty entries up to the count.
    for (int k = 0; k < keyCount && stream.IsOk(); ++k)
    {
        stream.EnterObject();
        wxString key;
        stream.ReadString(key);
        // The kind is not stored but taken from the table key: a key containing " Tournament"
        // turns the short name "Default" into "Tournament - Default".
        const wxString kind = key.Contains(" Tournament") ? "Tournament - " : "Cash - ";
        stream.EnterObject();
        const int entryCount = readCount(stream);
        for (int e = 0; e < entryCount && stream.IsOk(); ++e)
        {
            stream.EnterObject();
            wxString shortName;
            stream.ReadString(shortName);
            profile_info profile;
            profile.name = kind + shortName;
            // The same profile may appear under several table keys. Its groups are still read each
            // time, because the stream has to move past them, but only the first set is kept.
            bool known = false;
            for (const profile_info& existing : profileList)
                known = known || existing.name == profile.name;

            layout_info layout;
            layout.name = key;
            layout.profile = profile.name;
            stream.ReadDouble(layout.menuIcon.x);
            stream.ReadDouble(layout.menuIcon.y);
            // The cards lie directly in the entry, without a level of their own, so
            // serializePoints cannot read them.
            const int cardCount = readCount(stream);
            resizeForReading(layout.cards, cardCount);
            for (wxRealPoint& card : layout.cards)
            {
                stream.ReadDouble(card.x);
                stream.ReadDouble(card.y);
            }
            int unused = 0;
            stream.ReadInt(unused);

            stream.EnterObject();
            const int groupCount = readCount(stream);
            resizeForReading(profile.groups, groupCount);
            for (group_info& group : profile.groups)
            {
                // Every group also gets an empty list of positions, so that the layout has one
                // entry per group and the indexes of both lists match.
                readGroup1008(stream, group);
                // The positions of these files are not read; the table's first build
                // places the groups.
                layout.groupLocations.add(Array<wxRealPoint>());
            }
            stream.LeaveObject();
            stream.LeaveObject();
            // One layout per profile entry, whatever the number of its groups.
            layoutList.add(layout);
            // The first entry of a name defines the profile's groups.
            if (!known)
                profileList.add(profile);
        }
        stream.LeaveObject();
        stream.LeaveObject();
    }
}

// Compared with serializeGroup, colours are Int items here and the fields added from 1012 on are
// missing. The method reads the whole profile, groups and items included, in one pass.
void LayoutManager::serializeProfile1009to1010(wxSerialize& stream, profile_info& profile)
{
    if (stream.IsStoring())
        return;
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    const uint32_t version = stream.GetVersion();
    stream.EnterObject();
    stream.ReadString(profile.name);
    const int groupCount = readCount(stream);
    resizeForReading(profile.groups, groupCount);
    for (group_info& group : profile.groups)
    {
        stream.EnterObject();
        stream.ReadString(group.name);
        readEnum(stream, group.type);
        stream.ReadString(group.separator);
        stream.ReadInt(group.padding);
        readEnum(stream, group.showType);
        stream.ReadString(group.popupGroup);
        stream.ReadString(group.filters);
        stream.ReadBool(group.transBack);
        group.colorBack = readIntColour(stream);
        stream.ReadInt(group.translucency);
        stream.EnterObject();
        const int itemCount = readCount(stream);
        resizeForReading(group.items, itemCount);
        for (group_item_info& item : group.items)
        {
            stream.EnterObject();
            stream.ReadString(item.name);
            readEnum(stream, item.type);
            item.colorFore = readIntColour(stream);
            item.colorBack = readIntColour(stream);
            stream.ReadInt(item.decimals);
            stream.ReadString(item.prefix);
            stream.ReadString(item.suffix);
            stream.ReadInt(item.align);
            stream.ReadString(item.popup);
            // A 1009 record goes straight from the popup to the font, so these fields keep their
            // defaults.
            if (version == 1010)
            {
                bool shown = false;
                stream.ReadBool(shown);
                item.percent = shown ? TIMES_OPPS_BOTH : TIMES_OPPS_NONE;
                stream.ReadBool(item.transBack);
                readEnum(stream, item.positionType);
                item.positionType = position_type_e(convertOldPositionType(item.positionType));
            }
            serializeFont(stream, item.font);
            stream.EnterObject();
            const int ranges = readCount(stream);
            resizeForReading(item.condFormat, ranges);
            for (cond_fmt& range : item.condFormat)
            {
                stream.EnterObject();
                stream.ReadDouble(range.min);
                stream.ReadDouble(range.max);
                range.color = readIntColour(stream);
                stream.LeaveObject();
            }
            stream.LeaveObject();
            stream.LeaveObject();
        }
        stream.LeaveObject();
        stream.LeaveObject();
    }
    stream.LeaveObject();
}

// Reads a layout of the previous major version, whose points are pairs of pixel numbers instead of
// doubles. The lists have the same nesting as in serializeLayout, and readVN3Point turns the
// pixels into fractions.
void LayoutManager::serializeLayoutVN3(wxSerialize& stream, layout_info& layout)
{
    if (stream.IsStoring())
        return;
    std::lock_guard<std::recursive_mutex> guard(layoutMutex);
    stream.EnterObject();
    stream.ReadString(layout.name);
    stream.ReadString(layout.profile);
    layout.menuIcon = readVN3Point(stream);
    stream.EnterObject();
    const int cardCount = readCount(stream);
    resizeForReading(layout.cards, cardCount);
    for (wxRealPoint& card : layout.cards)
        card = readVN3Point(stream);
    stream.LeaveObject();
    stream.EnterObject();
    const int groupCount = readCount(stream);
    resizeForReading(layout.groupLocations, groupCount);
    for (Array<wxRealPoint>& seats : layout.groupLocations)
    {
        stream.EnterObject();
        const int seatCount = readCount(stream);
        resizeForReading(seats, seatCount);
        for (wxRealPoint& seat : seats)
            seat = readVN3Point(stream);
        stream.LeaveObject();
    }
    stream.LeaveObject();
    stream.LeaveObject();
}

void LayoutManager::convertFont(font_info& font)
{
    // Face and weight must both match exactly, and the first match ends the search. Tahoma 700 at
    // 10 points becomes Geneva at 15; Tahoma 400 at 9 points gives 11.25, which is cut to 11.
    // Without a match the font stays as it is and a warning is logged.
    for (const FontConversion& row : kFontConversions)
    {
        if (font.faceName != row.face || font.weight != row.weight)
            continue;
        font.faceName = row.replacement;
        font.pointSize = int(font.pointSize * row.factor);
        return;
    }
    logMessage(kComponent, wxString::Format("Warning: Invalid Font: %s, weight: %i", font.faceName, font.weight));
}

Array<wxRealPoint> LayoutManager::convertPokerStarsSeats(const wxString& key, const Array<wxRealPoint>& positions)
{
    // The number of seats is taken from the layout's name, between the separator and " max". Text
    // that is not wholly a number counts as 0 and leads to the unchanged return below.
    const wxString between = wxGetBetween(key, " - ", " max", 0, 0);
    long seats = 0;
    if (between.empty() || !between.ToLong(&seats))
        seats = 0;
    // With fewer points than seats the rotation would read past the end of the list, so such a
    // list is returned as it came, as are tables outside 3 to 10 seats.
    if (seats < 3 || seats > 10 || positions.getCount() < seats)
        return positions;
    const int n = int(seats);
    // Roughly half a turn: 9 seats give a shift of 4, 6 seats a shift of 2.
    const int shift = (n + 1) / 2 - 1;
    // Entries past the table's seats (the board's) keep their places.
    Array<wxRealPoint> converted = copyPoints(positions);
    // With 9 seats, entry 0 takes the old entry 4 and entry 5 wraps round to the old entry 0. The
    // source is the untouched input, since rotating within one list would overwrite points that
    // are still needed.
    for (int i = 0; i < n; ++i)
        converted[i] = positions[(i + shift) % n];
    return converted;
}
