/*
 * Checks the easing curves as plain functions of progress from 0 to 1, and the conversion between
 * curves and their names. One test walks the whole range of curves for exact end points and names,
 * and the others pin sample values inside selected curves.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using namespace engine;

TEST(Ease, EveryCurveStartsAndEndsExactlyOnItsValues) {
    // Counts up to InOutBounce, so a curve added after that one in the enum is not covered until
    // this bound moves.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const Ease e = static_cast<Ease>(i);
        EXPECT_EQ(EvaluateEase(e, 0.0f), 0.0f) << EaseName(e);
        EXPECT_EQ(EvaluateEase(e, 1.0f), 1.0f) << EaseName(e);
        EXPECT_EQ(EvaluateEase(e, -0.5f), 0.0f) << EaseName(e) << " clamps below";
        EXPECT_EQ(EvaluateEase(e, 1.5f), 1.0f) << EaseName(e) << " clamps above";
        EXPECT_EQ(ParseEase(EaseName(e)), e) << "the name reads back";
    }
    EXPECT_EQ(ParseEase("outquad"), std::nullopt) << "names are exact";
    EXPECT_EQ(DEFAULT_EASE, Ease::OutQuad);
}

TEST(Ease, HalfwayValues) {
    struct Case {
        Ease ease;
        float half;
    };
    // The values follow from the formulas at 0.5: InQuad is 0.5 squared = 0.25, OutQuad is 1 -
    // 0.25 = 0.75, and InExpo is 2 to the power -5 = 0.03125.
    const Case cases[] = {
        {Ease::Linear, 0.5f},
        {Ease::InQuad, 0.25f},
        {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},
        {Ease::InCubic, 0.125f},
        {Ease::OutCubic, 0.875f},
        {Ease::InOutCubic, 0.5f},
        {Ease::InQuart, 0.0625f},
        {Ease::OutQuart, 0.9375f},
        {Ease::InExpo, 0.03125f},
        {Ease::OutExpo, 0.96875f},
        {Ease::InOutSine, 0.5f},
        {Ease::OutBounce, 0.765625f},
        // Back overshoots: below 0 on the way in, past 1 on the way out.
        {Ease::InBack, -0.0876975f},
        {Ease::OutBack, 1.0876975f},
    };
    for (const Case& c : cases) EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.half, 1e-5f) << EaseName(c.ease);
}

TEST(Ease, PiecewiseCurvesTakeTheRightBranch) {
    // Quarter points tell a wrong branch of a piecewise curve from the right one.
    EXPECT_NEAR(EvaluateEase(Ease::InOutQuad, 0.25f), 0.125f, 1e-6f);
    // The second half mirrors the first: 1 - 2 * 0.25 squared = 0.875. The cubic below gives 1 - 4
    // * 0.25 cubed = 0.9375.
    EXPECT_NEAR(EvaluateEase(Ease::InOutQuad, 0.75f), 0.875f, 1e-6f);
    EXPECT_NEAR(EvaluateEase(Ease::InOutCubic, 0.75f), 0.9375f, 1e-6f);
    // 0.9 lies in the third of the four bounce arcs, just before it ends at 2.5 / 2.75, about
    // 0.909.
    EXPECT_NEAR(EvaluateEase(Ease::OutBounce, 0.9f), 0.988125f, 1e-5f);
    float last = 0;
    // A strictly rising curve shows that the two halves meet without a step back or a flat
    // stretch.
    for (float t = 0.05f; t <= 1.0f; t += 0.05f) {
        const float v = EvaluateEase(Ease::InOutSine, t);
        EXPECT_GT(v, last) << t;
        last = v;
    }
}
