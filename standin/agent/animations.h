/*
 * animations.h - the character's poses and its numbered animations.
 *
 * A pose is what one frame shows: where the arms point, the eyes and mouth,
 * how far the whole character is shifted and what is drawn around it.  An
 * animation is a short list of poses in time; the frames between are
 * interpolated.
 */
#ifndef ANIMATIONS_H
#define ANIMATIONS_H

/* Arm directions are screen degrees from the shoulder: 0 right, 90 down,
   180 left, 270 up. */
#define ARM_LEFT_REST 112
#define ARM_RIGHT_REST 68
#define ARM_RIGHT_TO_CHIN 219   /* thinking, a hand to the chin */
#define ARM_LEFT_TO_MOUTH 315   /* whispering, a hand to the mouth */
#define ARM_RIGHT_RAISED 315    /* up and out, at the pop-up menu */

enum Eyes { EYES_OPEN, EYES_LEFT, EYES_RIGHT, EYES_UP, EYES_DOWN, EYES_CLOSED, EYES_WIDE,
            EYES_HAPPY, EYES_SAD, EYES_ANGRY };
enum Mouth { MOUTH_SMILE, MOUTH_OPEN, MOUTH_FLAT, MOUTH_FROWN, MOUTH_O, MOUTH_GRIN };
enum Effect { EFFECT_NONE, EFFECT_QUESTION, EFFECT_EXCLAIM, EFFECT_BULB, EFFECT_ZZZ,
              EFFECT_HEARTS, EFFECT_NOTES, EFFECT_SPARKLES, EFFECT_TEAR, EFFECT_COLD,
              EFFECT_CHEEKS, EFFECT_ANGRY, EFFECT_BOOK, EFFECT_PENCIL, EFFECT_MAGNIFIER,
              EFFECT_CONFETTI, EFFECT_ALERT, EFFECT_GEAR, EFFECT_LAUGH, EFFECT_CLAP };

/* The antenna's light, as 0x00bbggrr. */
#define LIGHT_IDLE 0x60d050

struct Pose {
    int nLeftArm, nRightArm;    /* degrees, as above */
    int nEyes, nMouth;
    int dx, dy;                 /* the whole character shifted, pixels */
    int nEffect;
    int msEffect;               /* how long the effect has been on: its own motion */
    unsigned long crLight;
};

/* Animations are numbered 1 to ANIMATION_COUNT; any other number plays the
   neutral gesture. */
#define ANIMATION_COUNT 39
/* The two the pop-up menu offers. */
#define ANIMATION_WAVE 1
#define ANIMATION_JUMP 5

const char *AnimationName(int nAnimation);
int AnimationLength(int nAnimation);    /* milliseconds */
/* The pose msElapsed into the animation (past its end: its last pose). */
void AnimationPose(int nAnimation, int msElapsed, struct Pose *pPose);
void RestPose(struct Pose *pPose);

#endif
