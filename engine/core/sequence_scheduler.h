#pragma once

#include <memory>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/ref.h"
#include "engine/core/sequence.h"

namespace eng {

class Component;

// Runs the timed sequences components start: each belongs to its runner and is resumed once a
// frame, after Update, when its wait is over. A run ends when its coroutine returns or throws
// (one log line), when it is stopped, or when its runner's object is destroyed or inactive.
class SequenceScheduler {
  public:
    explicit SequenceScheduler(const Clock& clock) : clock_(clock) {}
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    // Runs it at once up to its first wait; 0 when it could not start (invalid, or the runner's
    // object is inactive, which is one warning).
    SequenceId Start(Component& runner, Sequence sequence);
    void Stop(SequenceId id);
    void StopAllOf(const Component* runner);  // also those whose runner is gone
    void StopWhereRunnerInactive();
    void ResumeDue();
    // Ends every run without resuming it; their frames may hold handles into objects.
    void Clear() { runs_.clear(); }

    int count() const;  // runs not yet over

  private:
    struct Run {
        SequenceId id;
        Ref<Component> runner;
        Sequence sequence;
        bool stopped = false;
    };

    bool ResumeOne(Run& run);  // false once the run is over
    void Arm(Sequence::promise_type& root);
    bool WaitOver(const WaitCondition& wait) const;

    const Clock& clock_;
    std::vector<std::unique_ptr<Run>> runs_;
    SequenceId nextId_ = 1;
};

}  // namespace eng
