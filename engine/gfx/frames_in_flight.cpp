#include "engine/gfx/frames_in_flight.h"

#include "engine/core/log.h"

namespace eng {

namespace {
// A GPU that has not finished a frame in this long is hung or gone; the frame goes on rather
// than freeze the game, and the fence is dropped.
constexpr GLuint64 kWaitLimitNs = 2'000'000'000;
}  // namespace

FramesInFlight::~FramesInFlight() {
    for (GLsync fence : fences_) gl_.DeleteSync(fence);
}

void FramesInFlight::WaitForRoom() {
    while (static_cast<int>(fences_.size()) >= kMaxFrames) {
        GLsync oldest = fences_.front();
        fences_.pop_front();
        const GLenum result = gl_.ClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, kWaitLimitNs);
        gl_.DeleteSync(oldest);
        if ((result == GL_TIMEOUT_EXPIRED || result == GL_WAIT_FAILED) && !reportedTimeout_) {
            reportedTimeout_ = true;
            LogWarning(result == GL_WAIT_FAILED
                           ? "Renderer: waiting for the GPU failed; frames are not paced by it"
                           : "Renderer: the GPU took over 2 s for a frame; going on without it");
        }
    }
}

void FramesInFlight::Submitted() {
    if (GLsync fence = gl_.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) fences_.push_back(fence);
}

}  // namespace eng
