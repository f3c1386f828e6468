/*
 * Pulses a menu title's opacity and sways it sideways, one fixed step of each per Update.
 * StepOpacity moves the opacity 0.01 toward its target and, in the frame it arrives, picks the
 * next target, alternating between full and a random dim level. StepDrift spends driftLeft_ 0.1
 * units at a time and, once that is used up, draws a new drift whose direction reverses the one
 * recorded in lastDrift_.
 */
#include "game/RVN_PhasingClass.h"

#include "core/Core_ClassRegistry.h"
#include "core/Math_Random.h"

#include <cmath>

QEL_REGISTER_CLASS(PhasingClass, "PhasingClass")

namespace {

constexpr float kOpacityStep = 0.01f;
constexpr float kDriftStep = 0.1f;

// 0 to 49.
float DrawDrift()
{
    return static_cast<float>(Math::RandomRaw() % 50);
}

// 0.201 to 0.250.
float DrawDimOpacity()
{
    return 0.2f + static_cast<float>(Math::RandomRaw() % 50 + 1) / 1000.0f;
}

} // namespace

Core::Object* PhasingClass::Clone() const
{
    return QEL_NEW PhasingClass(*this);
}

void PhasingClass::OnStart()
{
    targetOpacity_ = 1.0f;
    currentOpacity_ = 0.0f;
    SetOpacity(currentOpacity_);
    lastDrift_ = 0.0f;
    driftLeft_ = DrawDrift() - 25.0f;
}

void PhasingClass::Update(float)
{
    StepOpacity();
    StepDrift();
}

void PhasingClass::StepOpacity()
{
    if (currentOpacity_ != targetOpacity_) {
        currentOpacity_ += currentOpacity_ < targetOpacity_ ? kOpacityStep : -kOpacityStep;
        if (std::fabs(currentOpacity_ - targetOpacity_) < kOpacityStep) {
            // Snaps to the target once within one step: descending from 1.0 toward 0.215 reaches
            // 0.22, then 0.21, which is 0.005 away, so it becomes 0.215.
            currentOpacity_ = targetOpacity_;
        }
    } else {
        targetOpacity_ = targetOpacity_ < 1.0f ? 1.0f : DrawDimOpacity();
    }
    SetOpacity(currentOpacity_);
}

void PhasingClass::StepDrift()
{
    if (driftLeft_ > 0.0f) {
        SetPositionX(GetPositionX() - kDriftStep);
        driftLeft_ -= kDriftStep;
        lastDrift_ = -kDriftStep;
        if (driftLeft_ < 0.0f) {
            driftLeft_ = 0.0f;
        }
    } else if (driftLeft_ < 0.0f) {
        SetPositionX(GetPositionX() + kDriftStep);
        driftLeft_ += kDriftStep;
        lastDrift_ += kDriftStep;
        if (driftLeft_ > 0.0f) {
            driftLeft_ = 0.0f;
        }
    } else if (lastDrift_ > 0.0f) {
        driftLeft_ = DrawDrift();
    } else if (lastDrift_ < 0.0f) {
        driftLeft_ = -DrawDrift();
    } else {
        // Reached only while lastDrift_ is still 0, as when the first draw was exactly 0: the
        // direction is drawn at random again. A draw of 0 on the two branches above leaves
        // lastDrift_ unchanged, so the next frame draws in the same direction.
        driftLeft_ = DrawDrift() - 25.0f;
    }
}
