#pragma once
// The session tests' start: the definitions built once, the game reset
// around each test.
#include <gtest/gtest.h>

#include "app/definitions.h"
#include "support/game_reset.h"

class SessionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { buildDefinitions(); }
    void SetUp() override { support::resetGame(); }
    void TearDown() override { support::resetGame(); }
};
