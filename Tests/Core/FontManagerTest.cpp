// Shared fonts: one entry per set of values, the unknown family folded into the default,
// case-sensitive face names, and fonts asked for from a worker thread.
#include <thread>

#include <gtest/gtest.h>
#include <wx/font.h>

#include "Core/FontManager.h"
#include "Support/GuiFixture.h"

// Checks a process-wide font cache through two signals: how far getCount() rises, and whether two
// wxFont objects hold the same wxObjectRefData. Each test reads the count first and asserts a
// difference, because entries left by other tests are still in it. Point sizes 31 to 35 are
// divided between the tests, so a new test needs a size of its own or its count will be off.
class GuiFontManager : public GuiFixture
{
};

// Sizes are chosen per test so the process-wide cache holds nothing of another test.
TEST_F(GuiFontManager, SameValuesShareOneFont)
{
    FontManager& fm = FontManager::inst();
    const int before = fm.getCount();
    const wxFont a = fm.getFont(31, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Geneva");
    const wxFont b = fm.getFont(31, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Geneva");
    EXPECT_EQ(fm.getCount(), before + 1);
    // wxFont is a reference-counted handle, so equal pointers mean one shared font, which is
    // stronger than two fonts with equal attributes.
    EXPECT_EQ(a.GetRefData(), b.GetRefData());
    ASSERT_TRUE(a.IsOk());
    EXPECT_EQ(a.GetPointSize(), 31);
    EXPECT_EQ(a.GetWeight(), wxFONTWEIGHT_NORMAL);

    // Every value takes part in the match.
    const wxFont bold = fm.getFont(31, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Geneva");
    const wxFont under = fm.getFont(31, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, true, "Geneva");
    const wxFont italic = fm.getFont(31, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_NORMAL, false, "Geneva");
    const wxFont bigger = fm.getFont(32, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Geneva");
    const wxFont swiss = fm.getFont(31, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Geneva");
    // One entry for a and b together, plus five variants that each differ from a in a single
    // value: 1 + 5 = 6.
    EXPECT_EQ(fm.getCount(), before + 6);
    EXPECT_EQ(bold.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_TRUE(under.GetUnderlined());
    EXPECT_EQ(italic.GetStyle(), wxFONTSTYLE_ITALIC);
    for (const wxFont* f : {&bold, &under, &italic, &bigger, &swiss})
        EXPECT_NE(f->GetRefData(), a.GetRefData());
}

TEST_F(GuiFontManager, UnknownFamilyIsTheDefaultFamily)
{
    FontManager& fm = FontManager::inst();
    const int before = fm.getCount();
    // The unknown family is asked for first, so the entry is made by that request and the default
    // family has to find it.
    const wxFont unknown = fm.getFont(33, wxFONTFAMILY_UNKNOWN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "");
    const wxFont def = fm.getFont(33, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "");
    EXPECT_EQ(fm.getCount(), before + 1);
    EXPECT_EQ(unknown.GetRefData(), def.GetRefData());
    EXPECT_TRUE(def.IsOk());
}

TEST_F(GuiFontManager, FaceNamesDifferingInCaseAreTwoFonts)
{
    FontManager& fm = FontManager::inst();
    const int before = fm.getCount();
    const wxFont a = fm.getFont(34, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Geneva");
    const wxFont b = fm.getFont(34, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "geneva");
    EXPECT_EQ(fm.getCount(), before + 2);
    EXPECT_NE(a.GetRefData(), b.GetRefData());
}

TEST_F(GuiFontManager, FontMadeOnAWorkerIsSharedWithTheGuiThread)
{
    FontManager& fm = FontManager::inst();
    const int before = fm.getCount();
    // Holds an address for comparison only and is never dereferenced, since f is destroyed when
    // the lambda returns.
    const wxObjectRefData* made = nullptr;
    // The join finishes the worker before made is read, so the capture by reference needs no lock.
    std::thread([&] {
        const wxFont f = fm.getFont(35, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Geneva");
        made = f.GetRefData();
    }).join();
    const wxFont later = fm.getFont(35, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Geneva");
    EXPECT_EQ(fm.getCount(), before + 1);
    EXPECT_EQ(later.GetRefData(), made);
    EXPECT_TRUE(later.IsOk());
    EXPECT_EQ(later.GetPointSize(), 35);
}
