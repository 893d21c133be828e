/*
 * Checks that double quotes let one name in a script line hold spaces, and that a quote left open
 * makes the whole parse fail.
 */
#include "game/InputScript.h"

#include <gtest/gtest.h>

TEST(InputScriptQuoting, ANameInQuotesMayHoldSpaces) {
    std::string error;
    auto script = InputScript::Parse("10 axis \"Mouse X\" 2.5\n11 press \"Play Button\"\n", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->events.size(), 2u);
    EXPECT_EQ(script->events[0].name, "Mouse X");
    EXPECT_EQ(script->events[0].value, 2.5f);
    EXPECT_EQ(script->events[1].name, "Play Button");
    EXPECT_FALSE(InputScript::Parse("10 axis \"Mouse X 2.5\n", error));
}
