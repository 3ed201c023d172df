/*
 * agent_animation_test.cpp - the character's numbered animations: each one
 * shows something of its own and ends where it began, and any other number
 * plays the neutral gesture.
 */
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agent/animations.h"

/* The poses an animation shows, sampled as often as the character draws. */
static std::vector<std::string> Frames(int nAnimation)
{
    std::vector<std::string> frames;
    for (int ms = 0; ms <= AnimationLength(nAnimation); ms += 40) {
        Pose pose;
        AnimationPose(nAnimation, ms, &pose);
        pose.msEffect = 0;      /* an effect's own motion is the same in every one */
        frames.push_back(std::string((const char *)&pose, sizeof pose));
    }
    return frames;
}

static std::string Rest(void)
{
    Pose pose;
    RestPose(&pose);
    return std::string((const char *)&pose, sizeof pose);
}

TEST(Animations, EachNumberShowsSomethingOfItsOwnAndEndsAtRest)
{
    std::vector<std::vector<std::string>> all;
    for (int n = 1; n <= ANIMATION_COUNT; n++) {
        SCOPED_TRACE(testing::Message() << "animation " << n << " " << AnimationName(n));
        EXPECT_GE(AnimationLength(n), 500);
        EXPECT_LE(AnimationLength(n), 2500) << "39 of them play one after another";
        std::vector<std::string> frames = Frames(n);
        EXPECT_GT(std::count_if(frames.begin(), frames.end(), [](const std::string &f) { return f != Rest(); }), 5)
            << "hardly moves";
        Pose pose;
        AnimationPose(n, AnimationLength(n) + 1000, &pose);
        pose.msEffect = 0;
        EXPECT_EQ(Rest(), std::string((const char *)&pose, sizeof pose)) << "does not end at rest";
        for (size_t i = 0; i < all.size(); i++)
            EXPECT_NE(all[i], frames) << "looks the same as animation " << i + 1;
        all.push_back(frames);
    }
}

TEST(Animations, AnyOtherNumberPlaysTheNeutralGesture)
{
    static const int anOther[] = { 0, -1, ANIMATION_COUNT + 1, 1000, -2147483647 - 1 };
    std::vector<std::string> neutral = Frames(0);
    EXPECT_GT(std::count_if(neutral.begin(), neutral.end(), [](const std::string &f) { return f != Rest(); }), 0);
    for (size_t i = 0; i < sizeof anOther / sizeof anOther[0]; i++) {
        EXPECT_STREQ("Neutral gesture", AnimationName(anOther[i])) << anOther[i];
        EXPECT_EQ(neutral, Frames(anOther[i])) << anOther[i];
    }
}

TEST(Animations, ArmsTurnTheShortWayRound)
{
    /* "Wave" raises the right arm from rest (down right) to up right: on the
       way it points right, never left across the body. */
    for (int ms = 0; ms <= 250; ms += 10) {
        Pose pose;
        AnimationPose(1, ms, &pose);
        EXPECT_TRUE(pose.nRightArm <= ARM_RIGHT_REST || pose.nRightArm >= 300) << ms << " ms: " << pose.nRightArm;
    }
}
