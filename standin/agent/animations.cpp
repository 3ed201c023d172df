/*
 * animations.cpp - the numbered animations, as poses in time.
 *
 * Each row: a name, the antenna's light while it plays (0: the idle one) and
 * its key poses.  A key pose gives the time it is reached, both arms, the
 * eyes, the mouth, the shift and the effect; arms and shift glide from one
 * key pose to the next, the rest changes as each key pose is reached.
 */
#include <string.h>

#include "animations.h"
#include "agent_helpers.h"

// One key pose of a row. The types are small because the table below is constant and its values
// fit: ms must stay within a short, so a row can last at most 32767 milliseconds, and the shifts
// within -128 to 127 pixels. AnimationPose widens the fields to the ints of struct Pose.
struct KeyPose {
    // Counted from the start of the animation, not from the key pose before. Only the first key
    // pose of a row may have 0 here, because KeyCount takes a later 0 as the end of the row.
    short ms;
    // Screen degrees as animations.h defines them, written as 0 to 359. Which way an arm turns is
    // not stored: AngleBetween picks the shorter way from the two angles.
    short nLeftArm, nRightArm;
    unsigned char nEyes, nMouth;
    // Pixels added to the whole character. Negative dy goes up: Jump crouches at 3, then leaps to
    // -20.
    signed char dx, dy;
    unsigned char nEffect;
};

// The longest row, Shiver, uses 9. A row may fill all 10, since KeyCount stops at this bound and
// needs no empty entry behind the last key pose.
#define MAX_KEYS 10

struct Animation {
    const char *szName;
    // As 0x00bbggrr, like LIGHT_IDLE. As 0 stands for the idle light, a row cannot ask for pure
    // black.
    unsigned long crLight;
    // A row that lists fewer key poses has the rest zeroed by the language, and KeyCount finds the
    // end by that.
    struct KeyPose aKey[MAX_KEYS];      /* in time order; unused ones are all 0 */
};

// Short names to keep the table readable. They are macros up to the end of the file, so no code
// below can use L or R as a name of its own.
#define L ARM_LEFT_REST
#define R ARM_RIGHT_REST
// The same values RestPose sets, so an animation that starts and ends with REST joins the resting
// character without a jump. Change the two together.
#define REST(ms) { ms, L, R, EYES_OPEN, MOUTH_SMILE, 0, 0, EFFECT_NONE }

/* The neutral gesture: what any number outside 1 to ANIMATION_COUNT plays. */
static const struct Animation neutral = {
    "Neutral gesture", 0,
    { REST(0), { 250, 140, 40, EYES_OPEN, MOUTH_SMILE, 0, 0, 0 }, { 500, 140, 40, EYES_OPEN, MOUTH_SMILE, 0, 0, 0 },
      REST(750) }
};

// Row n - 1 is animation n, so the order is part of the interface: ANIMATION_WAVE (1) and
// ANIMATION_JUMP (5) count on Wave being first and Jump fifth, and a row put in the middle
// renumbers those after it. Too many rows will not compile, but a missing one would leave a zeroed
// entry with a NULL name. A pose is held by giving it twice: Greet keeps its arms at 215 and 325
// from 300 to 1000 ms. Each row ends in REST, which AnimationPose goes on showing afterwards.
static const struct Animation aAnimation[ANIMATION_COUNT] = {
    { "Wave", 0,
      { REST(0), { 250, L, 300, EYES_OPEN, MOUTH_GRIN, 0, 0, 0 }, { 450, L, 335, EYES_OPEN, MOUTH_GRIN, 0, 0, 0 },
        { 650, L, 295, EYES_OPEN, MOUTH_GRIN, 0, 0, 0 }, { 850, L, 335, EYES_OPEN, MOUTH_GRIN, 0, 0, 0 },
        { 1050, L, 295, EYES_OPEN, MOUTH_GRIN, 0, 0, 0 }, REST(1350) } },
    { "Greet", 0,
      { REST(0), { 300, 215, 325, EYES_HAPPY, MOUTH_GRIN, 0, 0, EFFECT_SPARKLES },
        { 1000, 215, 325, EYES_HAPPY, MOUTH_GRIN, 0, 0, EFFECT_SPARKLES }, REST(1300) } },
    { "Nod", 0,
      { REST(0), { 200, L, R, EYES_HAPPY, MOUTH_SMILE, 0, 4, 0 }, { 400, L, R, EYES_HAPPY, MOUTH_SMILE, 0, 0, 0 },
        { 600, L, R, EYES_HAPPY, MOUTH_SMILE, 0, 4, 0 }, REST(800) } },
    { "Shake head", 0,
      { REST(0), { 150, L, R, EYES_OPEN, MOUTH_FLAT, -4, 0, 0 }, { 300, L, R, EYES_OPEN, MOUTH_FLAT, 4, 0, 0 },
        { 450, L, R, EYES_OPEN, MOUTH_FLAT, -4, 0, 0 }, { 600, L, R, EYES_OPEN, MOUTH_FLAT, 4, 0, 0 }, REST(750) } },
    { "Jump", 0,
      { REST(0), { 150, L, R, EYES_WIDE, MOUTH_OPEN, 0, 3, 0 }, { 400, 240, 300, EYES_WIDE, MOUTH_OPEN, 0, -20, 0 },
        { 650, L, R, EYES_OPEN, MOUTH_SMILE, 0, 2, 0 }, REST(850) } },
    { "Look around", 0,
      { REST(0), { 100, L, R, EYES_LEFT, MOUTH_FLAT, 0, 0, 0 }, { 600, L, R, EYES_RIGHT, MOUTH_FLAT, 0, 0, 0 },
        { 1100, L, R, EYES_UP, MOUTH_FLAT, 0, 0, 0 }, REST(1400) } },
    { "Blink", 0,
      { REST(0), { 200, L, R, EYES_CLOSED, MOUTH_SMILE, 0, 0, 0 }, REST(350),
        { 550, L, R, EYES_CLOSED, MOUTH_SMILE, 0, 0, 0 }, REST(700), REST(900) } },
    { "Surprised", 0,
      { REST(0), { 150, 150, 30, EYES_WIDE, MOUTH_O, 0, -4, EFFECT_EXCLAIM },
        { 1000, 150, 30, EYES_WIDE, MOUTH_O, 0, -4, EFFECT_EXCLAIM }, REST(1200) } },
    { "Wonder", 0,
      { REST(0), { 300, L, 219, EYES_UP, MOUTH_FLAT, 0, 0, EFFECT_QUESTION },
        { 1300, L, 219, EYES_UP, MOUTH_FLAT, 0, 0, EFFECT_QUESTION }, REST(1600) } },
    { "Idea", 0x40e0ff,
      { REST(0), { 200, L, 219, EYES_UP, MOUTH_FLAT, 0, 0, 0 }, { 600, L, 280, EYES_WIDE, MOUTH_GRIN, 0, -4, EFFECT_BULB },
        { 1500, L, 280, EYES_WIDE, MOUTH_GRIN, 0, -4, EFFECT_BULB }, REST(1800) } },
    { "Laugh", 0,
      { { 0, L, R, EYES_HAPPY, MOUTH_GRIN, 0, 0, EFFECT_LAUGH },
        { 150, 100, 80, EYES_HAPPY, MOUTH_OPEN, 0, -3, EFFECT_LAUGH }, { 300, 100, 80, EYES_HAPPY, MOUTH_GRIN, 0, 0, EFFECT_LAUGH },
        { 450, 100, 80, EYES_HAPPY, MOUTH_OPEN, 0, -3, EFFECT_LAUGH }, { 600, 100, 80, EYES_HAPPY, MOUTH_GRIN, 0, 0, EFFECT_LAUGH },
        { 750, 100, 80, EYES_HAPPY, MOUTH_OPEN, 0, -3, EFFECT_LAUGH }, { 900, 100, 80, EYES_HAPPY, MOUTH_GRIN, 0, 0, EFFECT_LAUGH },
        REST(1100) } },
    { "Sad", 0xe0a060,
      { REST(0), { 400, 96, 84, EYES_SAD, MOUTH_FROWN, 0, 3, EFFECT_TEAR },
        { 1500, 96, 84, EYES_SAD, MOUTH_FROWN, 0, 3, EFFECT_TEAR }, REST(1800) } },
    { "Sleep", 0x707070,
      { REST(0), { 300, 100, 80, EYES_CLOSED, MOUTH_FLAT, 0, 2, EFFECT_ZZZ },
        { 1800, 100, 80, EYES_CLOSED, MOUTH_FLAT, 0, 2, EFFECT_ZZZ }, REST(2000) } },
    { "Stretch", 0,
      { REST(0), { 400, 255, 285, EYES_CLOSED, MOUTH_O, 0, -3, 0 }, { 1100, 255, 285, EYES_CLOSED, MOUTH_O, 0, -3, 0 },
        REST(1400) } },
    { "Clap", 0,
      { REST(0), { 200, 160, 20, EYES_HAPPY, MOUTH_GRIN, 0, 0, 0 }, { 350, 40, 140, EYES_HAPPY, MOUTH_GRIN, 0, 0, EFFECT_CLAP },
        { 500, 160, 20, EYES_HAPPY, MOUTH_GRIN, 0, 0, 0 }, { 650, 40, 140, EYES_HAPPY, MOUTH_GRIN, 0, 0, EFFECT_CLAP },
        { 800, 160, 20, EYES_HAPPY, MOUTH_GRIN, 0, 0, 0 }, { 950, 40, 140, EYES_HAPPY, MOUTH_GRIN, 0, 0, EFFECT_CLAP },
        REST(1200) } },
    { "Point left", 0,
      { REST(0), { 300, 180, R, EYES_LEFT, MOUTH_SMILE, 0, 0, 0 }, { 1100, 180, R, EYES_LEFT, MOUTH_SMILE, 0, 0, 0 },
        REST(1400) } },
    { "Point right", 0,
      { REST(0), { 300, L, 0, EYES_RIGHT, MOUTH_SMILE, 0, 0, 0 }, { 1100, L, 0, EYES_RIGHT, MOUTH_SMILE, 0, 0, 0 },
        REST(1400) } },
    { "Point up", 0,
      { REST(0), { 300, L, 275, EYES_UP, MOUTH_SMILE, 0, 0, 0 }, { 1100, L, 275, EYES_UP, MOUTH_SMILE, 0, 0, 0 },
        REST(1400) } },
    { "Point down", 0,
      { REST(0), { 300, L, 40, EYES_DOWN, MOUTH_SMILE, 0, 2, 0 }, { 1100, L, 40, EYES_DOWN, MOUTH_SMILE, 0, 2, 0 },
        REST(1400) } },
    { "Look up", 0,
      { REST(0), { 300, L, R, EYES_UP, MOUTH_O, 0, -3, 0 }, { 1000, L, R, EYES_UP, MOUTH_O, 0, -3, 0 }, REST(1200) } },
    { "Look down", 0,
      { REST(0), { 300, L, R, EYES_DOWN, MOUTH_FLAT, 0, 3, 0 }, { 1000, L, R, EYES_DOWN, MOUTH_FLAT, 0, 3, 0 },
        REST(1200) } },
    { "Shrug", 0,
      { REST(0), { 300, 170, 10, EYES_UP, MOUTH_FLAT, 0, -2, 0 }, { 900, 170, 10, EYES_UP, MOUTH_FLAT, 0, -2, 0 },
        REST(1200) } },
    { "Sparkle", 0xffffff,
      { REST(0), { 200, 140, 40, EYES_HAPPY, MOUTH_GRIN, 0, 0, EFFECT_SPARKLES },
        { 1400, 140, 40, EYES_HAPPY, MOUTH_GRIN, 0, 0, EFFECT_SPARKLES }, REST(1600) } },
    { "Love", 0xb469ff,
      { REST(0), { 300, 60, 120, EYES_HAPPY, MOUTH_SMILE, 0, 0, EFFECT_HEARTS },
        { 1500, 60, 120, EYES_HAPPY, MOUTH_SMILE, 0, 0, EFFECT_HEARTS }, REST(1800) } },
    { "Sing", 0,
      { REST(0), { 200, 150, 30, EYES_CLOSED, MOUTH_OPEN, -3, 0, EFFECT_NOTES },
        { 500, 150, 30, EYES_CLOSED, MOUTH_O, 3, 0, EFFECT_NOTES }, { 800, 150, 30, EYES_CLOSED, MOUTH_OPEN, -3, 0, EFFECT_NOTES },
        { 1100, 150, 30, EYES_CLOSED, MOUTH_O, 3, 0, EFFECT_NOTES }, { 1400, 150, 30, EYES_CLOSED, MOUTH_OPEN, 0, 0, EFFECT_NOTES },
        REST(1600) } },
    { "Dance", 0,
      { REST(0), { 250, 250, R, EYES_HAPPY, MOUTH_GRIN, -6, 0, 0 }, { 500, L, 290, EYES_HAPPY, MOUTH_GRIN, 6, 0, 0 },
        { 750, 250, R, EYES_HAPPY, MOUTH_GRIN, -6, 0, 0 }, { 1000, L, 290, EYES_HAPPY, MOUTH_GRIN, 6, 0, 0 },
        { 1250, 250, 290, EYES_HAPPY, MOUTH_GRIN, 0, -4, 0 }, REST(1500) } },
    { "Shiver", 0xffe080,
      { REST(0), { 100, 60, 120, EYES_CLOSED, MOUTH_FLAT, -2, 0, EFFECT_COLD },
        { 200, 60, 120, EYES_CLOSED, MOUTH_FLAT, 2, 0, EFFECT_COLD }, { 300, 60, 120, EYES_CLOSED, MOUTH_FLAT, -2, 0, EFFECT_COLD },
        { 400, 60, 120, EYES_CLOSED, MOUTH_FLAT, 2, 0, EFFECT_COLD }, { 500, 60, 120, EYES_CLOSED, MOUTH_FLAT, -2, 0, EFFECT_COLD },
        { 600, 60, 120, EYES_CLOSED, MOUTH_FLAT, 2, 0, EFFECT_COLD }, { 700, 60, 120, EYES_CLOSED, MOUTH_FLAT, 0, 0, EFFECT_COLD },
        REST(900) } },
    { "Blush", 0xb469ff,
      { REST(0), { 300, 120, 60, EYES_DOWN, MOUTH_SMILE, 0, 0, EFFECT_CHEEKS },
        { 1300, 120, 60, EYES_DOWN, MOUTH_SMILE, 0, 0, EFFECT_CHEEKS }, REST(1500) } },
    { "Angry", 0x3030ff,
      { REST(0), { 300, 60, 120, EYES_ANGRY, MOUTH_FROWN, 0, 0, EFFECT_ANGRY },
        { 400, 60, 120, EYES_ANGRY, MOUTH_FROWN, -2, 0, EFFECT_ANGRY }, { 500, 60, 120, EYES_ANGRY, MOUTH_FROWN, 2, 0, EFFECT_ANGRY },
        { 600, 60, 120, EYES_ANGRY, MOUTH_FROWN, -2, 0, EFFECT_ANGRY }, { 700, 60, 120, EYES_ANGRY, MOUTH_FROWN, 2, 0, EFFECT_ANGRY },
        { 1300, 60, 120, EYES_ANGRY, MOUTH_FROWN, 0, 0, EFFECT_ANGRY }, REST(1500) } },
    { "Shy", 0,
      { REST(0), { 400, 307, 233, EYES_CLOSED, MOUTH_FLAT, 0, 0, 0 }, { 1300, 307, 233, EYES_CLOSED, MOUTH_FLAT, 0, 0, 0 },
        REST(1600) } },
    { "Peek", 0,
      { REST(0), { 300, 307, 233, EYES_CLOSED, MOUTH_FLAT, 0, 0, 0 }, { 700, 307, R, EYES_RIGHT, MOUTH_GRIN, 0, 0, 0 },
        { 1000, 307, 233, EYES_CLOSED, MOUTH_FLAT, 0, 0, 0 }, { 1300, 307, R, EYES_RIGHT, MOUTH_GRIN, 0, 0, 0 },
        REST(1700) } },
    { "Read", 0,
      { REST(0), { 300, 35, 145, EYES_DOWN, MOUTH_FLAT, 0, 0, EFFECT_BOOK },
        { 1600, 35, 145, EYES_DOWN, MOUTH_FLAT, 0, 0, EFFECT_BOOK }, REST(1900) } },
    { "Write", 0,
      { REST(0), { 300, 40, 150, EYES_DOWN, MOUTH_FLAT, 0, 0, EFFECT_PENCIL },
        { 500, 40, 135, EYES_DOWN, MOUTH_FLAT, 0, 0, EFFECT_PENCIL }, { 700, 40, 155, EYES_DOWN, MOUTH_FLAT, 0, 0, EFFECT_PENCIL },
        { 900, 40, 135, EYES_DOWN, MOUTH_FLAT, 0, 0, EFFECT_PENCIL }, { 1100, 40, 155, EYES_DOWN, MOUTH_FLAT, 0, 0, EFFECT_PENCIL },
        { 1300, 40, 140, EYES_DOWN, MOUTH_FLAT, 0, 0, EFFECT_PENCIL }, REST(1600) } },
    { "Search", 0,
      { REST(0), { 300, L, 350, EYES_RIGHT, MOUTH_O, 0, 0, EFFECT_MAGNIFIER },
        { 700, L, 20, EYES_DOWN, MOUTH_O, 0, 0, EFFECT_MAGNIFIER }, { 1100, L, 330, EYES_UP, MOUTH_O, 0, 0, EFFECT_MAGNIFIER },
        { 1500, L, 0, EYES_RIGHT, MOUTH_O, 0, 0, EFFECT_MAGNIFIER }, REST(1800) } },
    { "Congratulate", 0xffffff,
      { REST(0), { 200, 235, 305, EYES_HAPPY, MOUTH_GRIN, 0, -8, EFFECT_CONFETTI },
        { 450, 235, 305, EYES_HAPPY, MOUTH_GRIN, 0, 0, EFFECT_CONFETTI }, { 700, 235, 305, EYES_HAPPY, MOUTH_GRIN, 0, -8, EFFECT_CONFETTI },
        { 950, 235, 305, EYES_HAPPY, MOUTH_GRIN, 0, 0, EFFECT_CONFETTI }, { 1700, 235, 305, EYES_HAPPY, MOUTH_GRIN, 0, 0, EFFECT_CONFETTI },
        REST(1900) } },
    { "Alert", 0x2020ff,
      { REST(0), { 200, 150, 30, EYES_WIDE, MOUTH_O, 0, 0, EFFECT_ALERT }, { 1200, 150, 30, EYES_WIDE, MOUTH_O, 0, 0, EFFECT_ALERT },
        REST(1400) } },
    { "Process", 0x40ff40,
      { REST(0), { 300, 130, 50, EYES_UP, MOUTH_FLAT, 0, 0, EFFECT_GEAR }, { 1800, 130, 50, EYES_UP, MOUTH_FLAT, 0, 0, EFFECT_GEAR },
        REST(2000) } },
    { "Get attention", 0,
      { REST(0), { 150, 250, 290, EYES_WIDE, MOUTH_OPEN, 0, -6, EFFECT_EXCLAIM },
        { 300, 220, 320, EYES_WIDE, MOUTH_OPEN, 0, 0, EFFECT_EXCLAIM }, { 450, 250, 290, EYES_WIDE, MOUTH_OPEN, 0, -6, EFFECT_EXCLAIM },
        { 600, 220, 320, EYES_WIDE, MOUTH_OPEN, 0, 0, EFFECT_EXCLAIM }, { 750, 250, 290, EYES_WIDE, MOUTH_OPEN, 0, -6, EFFECT_EXCLAIM },
        { 900, 220, 320, EYES_WIDE, MOUTH_OPEN, 0, 0, EFFECT_EXCLAIM }, REST(1200) } },
    { "Bow", 0,
      { REST(0), { 400, 40, 140, EYES_CLOSED, MOUTH_SMILE, 0, 8, 0 }, { 1100, 40, 140, EYES_CLOSED, MOUTH_SMILE, 0, 8, 0 },
        REST(1500) } },
};

// The one place where a number becomes a row. Name, length and pose all come through here, so they
// agree on what an out-of-range number plays, and the answer is never NULL.
static const struct Animation *FindAnimation(int nAnimation)
{
    // Both ends are tested because the number is signed: 0 and negative numbers must not reach the
    // table.
    if (nAnimation >= 1 && nAnimation <= ANIMATION_COUNT)
        return &aAnimation[nAnimation - 1];
    return &neutral;
}

// Counts the key poses in use, at least 1. Wave has times 0, 250, 450, 650, 850, 1050 and 1350,
// then zeroes, which gives 7.
static int KeyCount(const struct Animation *pAnimation)
{
    // Starts at 1 because the first key pose is at 0 ms and would otherwise look unused.
    int c = 1;
    while (c < MAX_KEYS && pAnimation->aKey[c].ms > 0)
        c++;
    return c;
}

// The name is a string constant in the table: it stays valid for the whole run and must not be
// freed.
const char *AnimationName(int nAnimation)
{
    return FindAnimation(nAnimation)->szName;
}

// The time of the last key pose is the length: 1350 for Wave, 750 for the neutral gesture.
int AnimationLength(int nAnimation)
{
    const struct Animation *pAnimation = FindAnimation(nAnimation);
    return pAnimation->aKey[KeyCount(pAnimation) - 1].ms;
}

void RestPose(struct Pose *pPose)
{
    // Also clears the shift, the effect (EFFECT_NONE is 0) and the effect's time, which are not
    // set below.
    memset(pPose, 0, sizeof *pPose);
    pPose->nLeftArm = ARM_LEFT_REST;
    pPose->nRightArm = ARM_RIGHT_REST;
    pPose->nEyes = EYES_OPEN;
    pPose->nMouth = MOUTH_SMILE;
    pPose->crLight = LIGHT_IDLE;
}

// The value msInto of the way through msSpan, in whole numbers. msSpan must not be 0;
// AnimationPose sees to that.
static int Between(int nFrom, int nTo, int msInto, int msSpan)
{
    // Multiplied before dividing, or the fraction would come out as 0 all the way. Jump's dy goes
    // from 3 at 150 ms to -20 at 400 ms: at 275 ms it is 3 + -23 * 125 / 250 = -8, the division
    // cutting towards zero.
    return nFrom + (nTo - nFrom) * msInto / msSpan;
}

/* Arms turn the short way round: a wave from rest goes out, not across. */
static int AngleBetween(int nFrom, int nTo, int msInto, int msSpan)
{
    // Wave's right arm goes from 68 to 300, a turn of -128 rather than 232. After 200 of the 250
    // ms it has turned -102, which makes -34, wrapped to 326. A turn of exactly half a circle
    // counts as -180, so it runs through falling angles.
    return WrapDegrees(nFrom + TurnDegrees(nFrom, nTo) * msInto / msSpan);
}

// Finds the two key poses around msElapsed, glides arms and shift between them and takes the rest
// from the earlier one. Nothing is remembered between calls, so frames may be skipped or asked for
// in any order. Wave at 300 ms lies 50 ms into the 200 ms from 250 to 450, so its right arm is at
// 300 + 35 * 50 / 200 = 308.
void AnimationPose(int nAnimation, int msElapsed, struct Pose *pPose)
{
    const struct Animation *pAnimation = FindAnimation(nAnimation);
    int cKeys = KeyCount(pAnimation);
    int i = 0;

    // Stops at the last key pose already reached; the <= makes one count from its very
    // millisecond. The bound keeps i off the unused entries, whose time of 0 would pass the test.
    while (i + 1 < cKeys && pAnimation->aKey[i + 1].ms <= msElapsed)
        i++;
    const struct KeyPose *pKey = &pAnimation->aKey[i];
    // At the end there is no next key pose, so the last one stands on both sides and the pose
    // holds still.
    const struct KeyPose *pNext = i + 1 < cKeys ? &pAnimation->aKey[i + 1] : pKey;
    int msSpan = pNext->ms - pKey->ms;
    int msInto = msSpan > 0 ? msElapsed - pKey->ms : 0;
    // Only to keep the divisions from dividing by zero; msInto is 0 then, so the key pose comes
    // out unchanged.
    if (msSpan <= 0)
        msSpan = 1;

    // Sets every field first, so the caller's struct may be uninitialised and the light is idle
    // unless changed below.
    RestPose(pPose);
    pPose->nLeftArm = AngleBetween(pKey->nLeftArm, pNext->nLeftArm, msInto, msSpan);
    pPose->nRightArm = AngleBetween(pKey->nRightArm, pNext->nRightArm, msInto, msSpan);
    pPose->dx = Between(pKey->dx, pNext->dx, msInto, msSpan);
    pPose->dy = Between(pKey->dy, pNext->dy, msInto, msSpan);
    pPose->nEyes = pKey->nEyes;
    pPose->nMouth = pKey->nMouth;
    pPose->nEffect = pKey->nEffect;
    // Runs from the start of the animation, not from the key pose that brings the effect: Idea's
    // bulb appears at 600 ms with 600 here. It keeps counting across key poses, so the effect's
    // motion does not restart at each one.
    pPose->msEffect = msElapsed;
    // The row's own light burns from the first millisecond and goes back to idle once the last key
    // pose is reached, for Idea at 1800 ms.
    if (pAnimation->crLight != 0 && i + 1 < cKeys)
        pPose->crLight = pAnimation->crLight;
}
