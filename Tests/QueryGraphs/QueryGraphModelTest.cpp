/*
 * Checks that a temporary name joins prefix, class name and address in upper-case hexadecimal.
 */
#include <gtest/gtest.h>

#include "Gui/Reports/vnQueryGraphBase.h"

TEST(QueryGraphNames, TemporaryNameHasEightUpperCaseDigits)
{
    EXPECT_EQ(vnQueryGraphBase::temporaryName("vnQueryGraph", reinterpret_cast<const void*>(0x12ab34cdULL)),
              "_qd_vnQueryGraph_12AB34CD");
}
