/*
 * Compares the boxes a press showed with its scenario step and words the context that names a
 * failing step.
 */
#include "scenario.h"

#include <stdio.h>

#include <gtest/gtest.h>

void ExpectBoxes(const std::string &strContext, const char *szAnswer, const std::vector<BoxSeen> &boxes)
{
    if (szAnswer == NULL) {
        EXPECT_TRUE(boxes.empty()) << strContext << ": showed a box saying \""
                                   << (boxes.empty() ? "" : boxes[0].strText) << "\"";
        return;
    }
    // ASSERT_EQ leaves the function on failure, so boxes[0] below exists.
    ASSERT_EQ(1u, boxes.size()) << strContext << ": want one answer box";
    EXPECT_EQ(szAnswer, boxes[0].strText) << strContext;
    EXPECT_EQ(BUTTON_PRESSED_CAPTION, boxes[0].strCaption) << strContext;
}

std::string StepContext(const Scenario &scenario, size_t iStep)
{
    char sz[200];
    // Steps count from 1 in messages; snprintf cuts a long name to fit.
    snprintf(sz, sizeof sz, "%s, step %u (button %d)", scenario.szName, (unsigned)(iStep + 1),
             scenario.pSteps[iStep].nButton);
    return sz;
}
