/*
 * Drives coroutine sequences from their first step to their end. Start runs one up to its first
 * wait; after that ResumeDue tests the waits, and ResumeOne continues those that are over and has
 * Arm set up the next one. Stopping sets a flag and the run is erased at the end of ResumeDue,
 * because the stop may come from inside the very coroutine whose frame would be destroyed.
 */
#include "engine/core/sequence_scheduler.h"

#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace eng {

SequenceId SequenceScheduler::Start(Component& runner, Sequence sequence) {
    if (!sequence.valid()) return 0;
    if (!runner.object().activeInHierarchy() || !runner.tomb()->alive()) {
        LogWarning("Sequence couldn't be started because '" + runner.object().Path() + "' is inactive");
        return 0;
    }
    auto owned = std::make_unique<Run>(Run{nextId_++, Ref<Component>(&runner), std::move(sequence)});
    // The Run lives on the heap, so this reference survives the sequence starting others and
    // growing runs_.
    Run& run = *owned;
    runs_.push_back(std::move(owned));
    const SequenceId id = run.id;
    if (!ResumeOne(run)) run.stopped = true;
    return id;
}

bool SequenceScheduler::ResumeOne(Run& run) {
    Sequence::promise_type& root = run.sequence.handle().promise();
    root.wait.armed = false;
    // Only the innermost coroutine is suspended on a wait; when it ends, its awaiter continues
    // within this same resume call.
    auto leaf = std::coroutine_handle<Sequence::promise_type>::from_promise(*root.leaf);
    leaf.resume();
    if (run.sequence.done()) {
        if (root.error) {
            try {
                std::rethrow_exception(root.error);
            } catch (const std::exception& e) {
                // The sequence may have destroyed its own runner before throwing, which leaves no
                // component to name.
                if (Component* c = run.runner.get())
                    LogHookError(*c, "sequence", e.what());
                else
                    LogError(std::string("Error in a sequence: ") + e.what());
            }
        }
        return false;
    }
    // A sequence that stopped its own run is over even though its coroutine is merely suspended.
    if (run.stopped) return false;
    Arm(root);
    return true;
}

void SequenceScheduler::Arm(Sequence::promise_type& root) {
    WaitCondition& w = root.wait;
    w.armed = true;
    w.frame = clock_.frameCount();
    // At time 10, Wait(2.5) ends at 12.5.
    if (w.kind == WaitCondition::Kind::ScaledTime) w.until = clock_.time() + w.seconds;
    if (w.kind == WaitCondition::Kind::RealTime) w.until = clock_.realtime() + w.seconds;
}

bool SequenceScheduler::WaitOver(const WaitCondition& w) const {
    // A wait begun in frame 7 ends in frame 8 at the earliest, even Wait(0).
    if (!w.armed || clock_.frameCount() <= w.frame) return false;
    switch (w.kind) {
        case WaitCondition::Kind::NextFrame:
            return true;
        case WaitCondition::Kind::ScaledTime:
            return clock_.Reached(w.until);
        case WaitCondition::Kind::RealTime:
            return clock_.RealtimeReached(w.until);
        case WaitCondition::Kind::Predicate:
            // An empty predicate counts as met, since calling it would throw.
            return !w.predicate || w.predicate();
    }
    return false;
}

void SequenceScheduler::ResumeDue() {
    // Runs started during this pass wait for the next frame.
    const size_t count = runs_.size();
    for (size_t i = 0; i < count; ++i) {
        Run& run = *runs_[i];
        if (run.stopped) continue;
        Component* runner = run.runner.get();
        if (runner == nullptr || !runner->object().activeInHierarchy()) {
            run.stopped = true;
            continue;
        }
        bool over = false;
        // The predicate is the caller's code and may throw; that ends this run and the others go
        // on.
        try {
            over = WaitOver(run.sequence.handle().promise().wait);
        } catch (const std::exception& e) {
            LogHookError(*runner, "sequence condition", e.what());
            run.stopped = true;
            continue;
        }
        if (over && !ResumeOne(run)) run.stopped = true;
    }
    std::erase_if(runs_, [](const std::unique_ptr<Run>& r) { return r->stopped; });
}

void SequenceScheduler::Stop(SequenceId id) {
    // Ids start at 1, so the 0 from a failed Start matches nothing.
    for (auto& r : runs_)
        if (r->id == id) r->stopped = true;
}

void SequenceScheduler::StopAllOf(const Component* runner) {
    for (auto& r : runs_)
        if (r->runner.get() == runner || !r->runner) r->stopped = true;
}

void SequenceScheduler::StopWhereRunnerInactive() {
    for (auto& r : runs_) {
        Component* c = r->runner.get();
        if (c == nullptr || !c->object().activeInHierarchy()) r->stopped = true;
    }
}

int SequenceScheduler::count() const {
    int n = 0;
    // Stopped runs stay in the list until the next ResumeDue, so its size would count too many.
    for (const auto& r : runs_)
        if (!r->stopped) ++n;
    return n;
}

}  // namespace eng
