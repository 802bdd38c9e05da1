#include "estatecore/core/ProgressCounter.h"

#include <gtest/gtest.h>

namespace progress_counter_test {

// Drives the counter as the progress window does and answers the bar's position.
struct Bar {
    ProgressCounter counter;
    int position = 0;

    void Show(UINT stepsPerMove) { position = counter.OnShow(stepsPerMove); }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i) {
            if (counter.OnStep())
                position = ProgressCounter::NextPosition(position);
        }
    }
};

TEST(ProgressCounterTest, StepsMoveTheBarEveryNthStepAndWrap)
{
    struct Case {
        UINT stepsPerMove;
        int steps;
        int position;
    };
    const Case cases[] = {
        {34, 33, 20}, {34, 34, 30}, {34, 34 * 18, 200}, {34, 34 * 19, 10},  // wraps instead of stopping
        {0, 100, 30},                                                       // 0 keeps the count of 100
        {1, 3, 50},
    };
    for (const Case& c : cases) {
        Bar bar;
        bar.Show(c.stepsPerMove);
        bar.Steps(c.steps);
        EXPECT_EQ(bar.position, c.position) << c.stepsPerMove << " x " << c.steps;
    }
}

TEST(ProgressCounterTest, ASecondRunStartsAt20ButCarriesTheCount)
{
    Bar bar;
    bar.Show(34);
    bar.Steps(30);
    bar.position = ProgressCounter::kFull;  // the finish fills the bar
    bar.Show(0);
    EXPECT_EQ(bar.position, 20);
    bar.Steps(4);
    EXPECT_EQ(bar.position, 30);
}

}  // namespace progress_counter_test
