#pragma once
// Tests run under the test seam, with the resource folder of the layer's tests.

#include "platform/afx/win/Resources.h"
#include "platform/afx/win/UiSeam.h"

#include <gtest/gtest.h>

class SeamTest : public ::testing::Test {
protected:
    void SetUp() override { AfxSetResourceFolder(ESTATE_SOURCE_DIR "/platform/afx/win/tests/resources"); }
    UiSeam seam;
};
