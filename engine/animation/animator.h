#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/core/problems.h"

namespace eng {

enum class ParameterKind { Bool, Int, Float, Trigger };

inline std::span<const std::string_view> EnumNames(ParameterKind) {
    static constexpr std::string_view kNames[] = {"Bool", "Int", "Float", "Trigger"};
    return kNames;
}

// How a condition reads its parameter: If/IfNot for bools and triggers, the comparisons for
// numbers (an int compares with its threshold as a number).
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

inline std::span<const std::string_view> EnumNames(ConditionMode) {
    static constexpr std::string_view kNames[] = {"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"};
    return kNames;
}

struct AnimatorParameter {
    std::string name;
    ParameterKind kind = ParameterKind::Float;
    bool defaultBool = false;  // Bool and Trigger
    int defaultInt = 0;
    float defaultFloat = 0.0f;
    void Fields(FieldList& f);
};

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;  // Greater, Less, Equals, NotEqual
    void Fields(FieldList& f);
};

// A state holds when all its conditions do; a state without conditions always holds.
struct AnimatorState {
    std::string name;
    std::string clip;  // played on the object's ClipPlayer when the state is entered; "" = none
    std::vector<AnimatorCondition> conditions;
    // Stays current until its clip has played out, so a triggered fire or reload state isn't cut
    // short the frame after its trigger is consumed.
    bool finishClip = false;
    void Fields(FieldList& f);
};

// Named parameters the game sets (speed, grounded, fire) and, optionally, a table of states they
// select. Each animation phase the first state whose conditions all hold becomes the current
// one; when none holds the current state stays (as does a finishClip state whose clip still
// plays). A trigger stays set until a transition it took part in consumes it, or ResetTrigger.
//
// The parameter and state lists are read the first time the animator is used.
class Animator : public AnimatedComponent {
  public:
    Animator() : AnimatedComponent(AnimationStage::Parameters) {}

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;

    void Fields(FieldList& f) override;
    void Validate(std::vector<std::string>& problems) const override;
    void Advance(float deltaTime) override;

    // A name that isn't a parameter of that kind is ignored (reads give false / 0) with one log
    // line per name.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name);
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    // Moves the value towards target as a critically damped spring reaching it in about
    // dampTime seconds; call it every frame with that frame's deltaTime.
    void SetFloat(std::string_view name, float target, float dampTime, float deltaTime);
    float GetFloat(std::string_view name);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // "" until a state has been selected.
    const std::string& currentState() const { return current_; }

  private:
    struct Value {
        std::string name;
        ParameterKind kind;
        bool flag = false;  // Bool and Trigger
        int integer = 0;
        float number = 0.0f;
        float velocity = 0.0f;  // of the damped setter
    };

    void Prepare();
    const Value* Slot(std::string_view name) const;
    Value* Slot(std::string_view name);
    Value* Typed(std::string_view name, ParameterKind kind);  // logs a misuse once
    bool Holds(const AnimatorCondition& condition) const;
    bool FinishingClip() const;
    void Enter(const AnimatorState& state);

    std::vector<Value> values_;
    bool prepared_ = false;
    std::string current_;
    WarnOnce warn_;
};

}  // namespace eng
