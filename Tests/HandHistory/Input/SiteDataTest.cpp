/*
 * Checks how site settings come out of Sites.json: per-site sections as maps of text, center
 * points by seat count and skin, and the log line a load leaves. The fixture points the program at
 * a temporary user folder and drops any site document already read, so a test writes its file
 * first and then calls a getter, which does the load itself. The document is shared static state
 * and is read once. Counting log lines therefore tells how many loads took place.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include <wx/filefn.h>

#include "Core/Settings/ApplicationOptions.h"
#include "Core/Json.h"
#include "Core/Log.h"
#include "Core/Settings/Options.h"
#include "HandHistory/Input/SiteOptions.h"
#include "Support/TestSupport.h"

namespace
{
using Points = std::vector<std::pair<int, int>>;

// Pairs compare with == against the brace lists in the tables and print readably when a check
// fails.
Points points(const Array<wxPoint>& array)
{
    Points out;
    for (const wxPoint& p : array)
        out.emplace_back(p.x, p.y);
    return out;
}

// A user folder of its own with the program log on, and a site document not yet read.
class SiteData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The log is closed before the user directory changes and opened only after it, so that
        // the lines land in this test's own folder, where logged() looks for them.
        logShutdownForTests();
        Options::setUserDirectory(m_dir.path());
        ApplicationOptions::setLoggingOverride(true);
        logInit(true);
        // Drops a document kept from an earlier test; otherwise the getters would answer from it
        // and never read the new Sites.json.
        SiteOptions::unloadForTests();
    }
    // Runs while m_dir still exists, since members are destroyed after TearDown, and leaves
    // neither the document nor the logging override to the next test.
    void TearDown() override
    {
        SiteOptions::unloadForTests();
        logShutdownForTests();
        ApplicationOptions::setLoggingOverride(false);
        Options::setUserDirectory(wxString());
    }

    void writeSites(const std::string& text)
    {
        ASSERT_TRUE(TestSupport::writeFile(Options::getConfigDirectory() + "/Sites.json", text));
    }

    std::vector<wxString> logged() const
    {
        return TestSupport::logTexts(Options::getLogDirectory() + "/Velvane4.log", "SiteOptions");
    }

    TestSupport::TempDir m_dir;
};

const char* const kSites = R"({
    // Written by hand: the reader is tolerant.
    "version": { "number": 2.1, "date": "2024-03-07" },
    "site.100": {
        "install": { "key": "com.x/y", "port": 5, "on": TRUE, "ratio": 1.5 },
        "skins": { "a": "b" },
        "plain": "not an object",
        "centerpoints": {
            "default": {
                "seats.2": { "points": "10,20|30,40" },
                "seats.6": { "points": "1,1|2,2|3,3|4,4|5,5|6,6" }
            },
            "Blue": {
                "seats.2": { "points": "100,200|300,400" },
                "seats.9": { "points": "" }
            },
            "Broken": {
                "seats.5": { "points": "1,2|3|4,5,6|x,7|8,9" }
            }
        }
    },
    "site.200": {
        "centerpoints": { "Blue": { "seats.6": { "points": "7,7" } } }
    }
})";
}

TEST_F(SiteData, PerSiteDataAsTexts)
{
    writeSites(kSites);
    const std::map<wxString, wxString> install = SiteOptions::install(100);
    const std::map<wxString, wxString> expected = {
        {"key", "com.x/y"}, {"port", "5"}, {"on", "true"}, {"ratio", "1.5"}};
    EXPECT_EQ(install, expected);
    EXPECT_EQ(SiteOptions::data(100, "skins"), (std::map<wxString, wxString>{{"a", "b"}}));
    EXPECT_TRUE(SiteOptions::data(100, "missing").empty());
    EXPECT_TRUE(SiteOptions::data(100, "plain").empty()) << "a text is not a map";
    EXPECT_TRUE(SiteOptions::data(300, "install").empty());
    EXPECT_TRUE(SiteOptions::install(200).empty());

    // Six getter calls ran above, yet there is one line, because only the first of them loaded the
    // file.
    const std::vector<wxString> lines = logged();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Loaded Version: 2.1, Date: 2024-03-07");
}

TEST_F(SiteData, CenterPointsOfTheSkinElseTheDefaultLayout)
{
    writeSites(kSites);
    // The Broken row shows that a bad pair keeps its place, so that later seats do not shift: "3"
    // and "4,5,6" do not have exactly two numbers and become 0,0, while "x,7" loses only its x and
    // becomes 0,7. Site 200 returns its single point for size 6, so the number of points is not
    // matched against the number of seats.
    const struct
    {
        int site;
        int seats;
        const char* skin;
        Points expected;
    } cases[] = {
        {100, 2, "Blue", {{100, 200}, {300, 400}}},
        {100, 2, "", {{10, 20}, {30, 40}}},
        {100, 2, "Green", {{10, 20}, {30, 40}}},                              // no such skin
        {100, 6, "Blue", {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}}, // skin lacks size 6
        {100, 9, "Blue", {}},                                                // empty text, no default
        {100, 4, "Blue", {}},
        {100, 5, "Broken", {{1, 2}, {0, 0}, {0, 0}, {0, 7}, {8, 9}}},
        {200, 6, "Blue", {{7, 7}}},
        {200, 6, "Red", {}}, // no default layout at all
        {300, 6, "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(points(SiteOptions::centerPoints(c.site, c.seats, c.skin)), c.expected)
            << c.site << " " << c.seats << " " << c.skin;
}

TEST_F(SiteData, DefaultCenterPointsText)
{
    // Six pairs of 7 characters and 5 bars make the 47 characters checked below.
    const wxString six = SiteOptions::defaultCenterPoints(6);
    EXPECT_EQ(six, "396,273|396,273|396,273|396,273|396,273|396,273");
    EXPECT_EQ(six.length(), 47u);
    EXPECT_EQ(SiteOptions::defaultCenterPoints(2), "396,273|396,273");
    const wxString ten = "396,273|396,273|396,273|396,273|396,273|396,273|396,273|396,273|396,273|396,273";
    // Sizes 1, 11, 0 and -1 get the same text as 10, so these counts still yield ten pairs rather
    // than an empty text.
    for (int seats : {10, 1, 11, 0, -1})
        EXPECT_EQ(SiteOptions::defaultCenterPoints(seats), ten) << seats;
}

TEST_F(SiteData, ASyntaxErrorIsLoggedOnceAndTheFileIsNotReadAgain)
{
    writeSites("{\n  \"version\": { \"number\": \"1\" },\n  \"site.100\": { \"install\": { \"key\" \"x\" } }\n}");
    EXPECT_TRUE(SiteOptions::install(100).empty());
    std::vector<wxString> lines = logged();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].StartsWith("JSON Error[0] Error: line 3, col ")) << lines[0];

    // A good file now changes nothing until the next run.
    writeSites(kSites);
    // The failed load counts as the load: the getters stay empty and do not try again, so the log
    // keeps its one line.
    EXPECT_TRUE(SiteOptions::install(100).empty());
    EXPECT_TRUE(SiteOptions::data(100, "skins").empty());
    EXPECT_TRUE(SiteOptions::centerPoints(100, 2, "").isEmpty());
    EXPECT_EQ(logged().size(), 1u);
}

TEST_F(SiteData, AMissingFileIsAReaderError)
{
    EXPECT_TRUE(SiteOptions::centerPoints(100, 2, "").isEmpty());
    EXPECT_TRUE(SiteOptions::install(100).empty());
    const std::vector<wxString> lines = logged();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "JSON Error[0] Error: line 1, col 1 - Cannot find a start object/array character");
}

TEST_F(SiteData, ThreadsAskingFirstShareOneLoad)
{
    writeSites(kSites);
    // Holds the threads back until all of them exist, so that their first calls overlap.
    std::atomic<bool> go{false};
    std::vector<std::map<wxString, wxString>> maps(8);
    std::vector<Points> found(8);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < maps.size(); ++t)
    {
        // t is captured by value, as the loop changes it. Each thread writes to its own element of
        // vectors that already have their full size, so no lock is needed.
        threads.emplace_back([&, t] {
            while (!go.load())
                std::this_thread::yield();
            maps[t] = SiteOptions::install(100);
            found[t] = points(SiteOptions::centerPoints(100, 2, "Blue"));
        });
    }
    go = true;
    for (std::thread& thread : threads)
        thread.join();
    for (size_t t = 0; t < maps.size(); ++t)
    {
        EXPECT_EQ(maps[t].size(), 4u) << t;
        EXPECT_EQ(found[t], (Points{{100, 200}, {300, 400}})) << t;
    }
    EXPECT_EQ(logged().size(), 1u) << "one load";
}

TEST_F(SiteData, ShippedSitesFileLoadsAndItsLayoutsAreWellFormed)
{
    const std::string shipped = TestSupport::readFile(wxString(VN_SOURCE_DIR) + "/Data/Config/Sites.json");
    ASSERT_FALSE(shipped.empty());
    writeSites(shipped);
    SiteOptions::loadJson();
    const std::vector<wxString> lines = logged();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].StartsWith("Loaded Version: ")) << lines[0];
    EXPECT_EQ(lines[0].Find("Loaded Version: ,"), wxNOT_FOUND) << "the file names its version";
    EXPECT_FALSE(lines[0].EndsWith("Date: ")) << "the file names its date";

    // Every layout text has one well-formed pair per seat of its size, and the readers
    // hand out exactly those points.
    wxJSONValue doc;
    // Parses the same text apart from SiteOptions, and strictly, so comments, which the program's
    // own load accepts, would count as errors here.
    wxJSONReader reader(wxJSONREADER_STRICT, 30);
    ASSERT_EQ(reader.Parse(wxString::FromUTF8(shipped), &doc), 0) << "the shipped file is standard JSON";
    int layouts = 0;
    for (const wxString& siteKey : doc.GetMemberNames())
    {
        if (!siteKey.StartsWith("site."))
            continue;
        long site = 0;
        ASSERT_TRUE(siteKey.Mid(5).ToLong(&site)) << siteKey;
        const wxJSONValue& centerPoints = doc[siteKey]["centerpoints"];
        for (const wxString& layout : centerPoints.GetMemberNames())
        {
            for (const wxString& seatsKey : centerPoints[layout].GetMemberNames())
            {
                long seats = 0;
                ASSERT_TRUE(seatsKey.StartsWith("seats.") && seatsKey.Mid(6).ToLong(&seats)) << seatsKey;
                const wxString text = centerPoints[layout][seatsKey]["points"].AsString();
                const Array<wxPoint> read = SiteOptions::centerPoints(static_cast<int>(site), static_cast<int>(seats),
                                                                      layout == "default" ? wxString() : layout);
                EXPECT_EQ(read.getCount(), seats) << siteKey << " " << layout << " " << seatsKey;
                EXPECT_EQ(text.Freq('|'), static_cast<int>(seats) - 1) << text;
                // An unreadable number comes back as 0, so positive coordinates show that the pair
                // was understood.
                for (const wxPoint& p : read)
                    EXPECT_TRUE(p.x > 0 && p.y > 0) << text;
                ++layouts;
            }
        }
    }
    // Fails if the loops above never reached a layout and so checked nothing.
    EXPECT_GT(layouts, 0);
}
