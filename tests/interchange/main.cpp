// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "interchange/textconvert.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const brimlow::GuiForTextDocuments gui;
    return RUN_ALL_TESTS();
}
