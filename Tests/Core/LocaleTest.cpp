/*
 * Checks the process-wide texts, the system locale identifier, the cached locale name and the
 * shared random engine. The identifier comes from environment variables, so its cases run under a
 * guard that clears them and puts them back. State that depends on the first use in a process,
 * such as the locale cache and the default seed, is tested in child processes that answer through
 * their exit code. The other engine tests reseed it and compare its draws with a std::mt19937_64
 * seeded alike.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Core/Locale.h"

namespace
{
// Sets or clears the locale variables for one test and restores them afterwards.
class ScopedLocaleEnvironment
{
public:
    // Clears the variables as it saves them, so a case sees only what it sets itself, whatever the
    // machine exports.
    ScopedLocaleEnvironment()
    {
        for (const char* name : kNames)
        {
            const char* v = std::getenv(name);
            // The value is copied before unsetenv, which may invalidate the pointer from getenv.
            // The flag keeps an unset variable apart from one set to an empty text.
            m_saved.push_back({name, v != nullptr, v ? v : ""});
            unsetenv(name);
        }
    }
    ~ScopedLocaleEnvironment()
    {
        for (const Saved& s : m_saved)
        {
            if (s.present)
                setenv(s.name, s.value.c_str(), 1);
            else
                unsetenv(s.name);
        }
    }
    // Null unsets the variable, while an empty text sets it to empty; the table needs both.
    void set(const char* name, const char* value)
    {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

private:
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    struct Saved
    {
        const char* name;
        bool present;
        std::string value;
    };
    std::vector<Saved> m_saved;
};
} // namespace

TEST(Locale, ProcessWideTexts)
{
    EXPECT_TRUE(vnxEmptyString.empty());
    EXPECT_EQ(vnxPathSeparator, "/");
    EXPECT_EQ(vnxNativeLineEnd.length(), 1u);
    EXPECT_EQ(vnxNativeLineEnd[0], wxUniChar(0x0A));
}

TEST(Locale, SystemIdentifierFromTheEnvironment)
{
    struct Case
    {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    // Everything from the first '.' or '@' is dropped, so sr_RS.UTF-8@latin gives sr_RS. C and
    // POSIX become en_US, and C.UTF-8 in LC_ALL still wins over a German LANG.
    const Case cases[] = {
        {"de_CH.UTF-8", nullptr, nullptr, "de_CH"},
        {"de_CH.UTF-8", "fr_FR.UTF-8", "en_GB.UTF-8", "de_CH"}, // LC_ALL wins
        {"", "fr_FR.UTF-8", "en_GB.UTF-8", "fr_FR"},            // an empty variable is skipped
        {nullptr, nullptr, "en_GB.ISO-8859-1", "en_GB"},
        {nullptr, nullptr, "de_DE@euro", "de_DE"},
        {nullptr, nullptr, "sr_RS.UTF-8@latin", "sr_RS"},
        {nullptr, nullptr, "pt", "pt"},
        {"C.UTF-8", nullptr, "de_DE.UTF-8", "en_US"},
        {"POSIX", nullptr, nullptr, "en_US"},
        {nullptr, nullptr, nullptr, "en_US"},
    };
    for (const Case& c : cases)
    {
        // Built inside the loop, so its destructor undoes one row before the next begins.
        ScopedLocaleEnvironment env;
        env.set("LC_ALL", c.lcAll);
        env.set("LC_MESSAGES", c.lcMessages);
        env.set("LANG", c.lang);
        EXPECT_EQ(vnxSystemLocaleIdentifier(), c.expected)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

// The cache of vnLocale is filled by the first call of the process, so these run in a
// fresh copy of the test program.
TEST(LocaleDeathTest, FirstCallIsHyphenatedAndCached)
{
    // This style runs the test binary anew; a plain fork would inherit a cache that an earlier
    // test had filled.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("LC_ALL", "de_CH.UTF-8", 1);
            const wxString first = vnLocale();
            setenv("LC_ALL", "fr_FR.UTF-8", 1);
            const wxString second = vnLocale();
            std::exit(first == "de-CH" && second == "de-CH" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(LocaleDeathTest, FirstCallsFromManyThreadsAgree)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The eight threads race for the first call. Each writes its own element of a vector that is
    // not resized meanwhile, so the results need no lock.
    EXPECT_EXIT(
        {
            setenv("LC_ALL", "pt_BR.UTF-8", 1);
            std::vector<wxString> results(8);
            std::vector<std::thread> threads;
            for (size_t i = 0; i < results.size(); ++i)
                threads.emplace_back([&results, i] { results[i] = vnLocale(); });
            for (std::thread& t : threads)
                t.join();
            bool ok = true;
            for (const wxString& r : results)
                ok = ok && r == "pt-BR";
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(LocaleDeathTest, RandomEngineStartsWithTheDefaultSeed)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A single earlier draw would shift the sequence, hence the new process.
    EXPECT_EXIT(
        {
            std::mt19937_64 reference; // seed 5489
            bool ok = true;
            for (int i = 0; i < 8; ++i)
                ok = ok && vnxRandomEngineDraw() == reference();
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(LocaleRandom, SeedingFollowsTheStandardSeedSequence)
{
    std::vector<uint32_t> values(624);
    // The product is cut to 32 bits: index 2 gives 5308871522 - 4294967296 = 1013904226.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<uint32_t>(i * 2654435761u);
    vnxRandomEngineSeed(values.data(), static_cast<int>(values.size()));
    // The sequence keeps its own copy of the values, so changing the vector below leaves it as it
    // is.
    std::seed_seq sequence(values.begin(), values.end());
    std::mt19937_64 reference(sequence);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(vnxRandomEngineDraw(), reference()) << i;

    // Every one of the 624 values reaches the state: changing the last one changes the
    // sequence.
    values.back() ^= 1;
    vnxRandomEngineSeed(values.data(), static_cast<int>(values.size()));
    // Built from the old values, this engine shows what the draws would be without the changed
    // bit.
    std::mt19937_64 unchanged(sequence);
    bool differs = false;
    for (int i = 0; i < 16; ++i)
        differs = differs || vnxRandomEngineDraw() != unchanged();
    EXPECT_TRUE(differs);
}

TEST(LocaleRandom, ConcurrentDrawsTakeEachValueOfTheSequenceOnce)
{
    // Four threads drawing at once together take exactly the first values of the
    // sequence, each once: no draw is lost or repeated, as a torn engine state would do.
    const uint32_t seed[] = {1, 2, 3, 4};
    vnxRandomEngineSeed(seed, 4);
    constexpr int kPerThread = 50000;
    std::vector<std::vector<uint64_t>> drawn(4);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < drawn.size(); ++t)
    {
        // The index is captured by value because the loop goes on changing it; each thread fills
        // only its own inner vector.
        threads.emplace_back([&drawn, t] {
            drawn[t].reserve(kPerThread);
            for (int i = 0; i < kPerThread; ++i)
                drawn[t].push_back(vnxRandomEngineDraw());
        });
    }
    for (std::thread& th : threads)
        th.join();

    std::vector<uint64_t> all;
    for (const std::vector<uint64_t>& d : drawn)
        all.insert(all.end(), d.begin(), d.end());
    // Which thread gets which value is not fixed, so both lists of 200000 values are sorted before
    // they are compared.
    std::sort(all.begin(), all.end());

    std::seed_seq sequence(std::begin(seed), std::end(seed));
    std::mt19937_64 reference(sequence);
    std::vector<uint64_t> expected(all.size());
    for (uint64_t& v : expected)
        v = reference();
    std::sort(expected.begin(), expected.end());
    EXPECT_TRUE(all == expected);
}
