#pragma once

// Walks over Bullet's broadphase trees for the hit-scan queries; internal to the folder. Bullet's
// own walk visits every box the whole ray crosses; this one goes nearest box first and drops any
// subtree that starts beyond the nearest hit so far.

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <vector>

namespace eng {

// The segment from + t * delta, t in [0, reach], where the caller may lower reach while it walks.
struct Segment01 {
    btVector3 from;
    btVector3 delta;
    btVector3 inverse;  // 1 / delta per axis; infinite along an axis the segment does not move on
};

inline Segment01 MakeSegment01(const btVector3& from, const btVector3& to) {
    const btVector3 delta = to - from;
    const auto inv = [](btScalar d) { return d != 0 ? 1 / d : SIMD_INFINITY; };
    return {from, delta, btVector3(inv(delta.x()), inv(delta.y()), inv(delta.z()))};
}

// Where the segment enters the box, or a value above reach when it misses it within reach.
inline btScalar BoxEnter(const Segment01& s, const btDbvtAabbMm& box, btScalar reach) {
    btScalar enter = 0, leave = reach;
    for (int i = 0; i < 3; ++i) {
        if (s.delta[i] == 0) {
            if (s.from[i] < box.Mins()[i] || s.from[i] > box.Maxs()[i]) return SIMD_INFINITY;
            continue;
        }
        btScalar a = (box.Mins()[i] - s.from[i]) * s.inverse[i];
        btScalar b = (box.Maxs()[i] - s.from[i]) * s.inverse[i];
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
        if (enter > leave) return SIMD_INFINITY;
    }
    return enter;
}

// A depth-first stack on the C++ stack, spilling to the heap only for a badly unbalanced tree.
template <class T>
class WalkStack {
  public:
    bool empty() const { return top_ == 0 && spill_.empty(); }
    void push(const T& value) {
        if (top_ < kInline)
            inline_[top_++] = value;
        else
            spill_.push_back(value);
    }
    T pop() {
        if (!spill_.empty()) {
            T value = spill_.back();
            spill_.pop_back();
            return value;
        }
        return inline_[--top_];
    }

  private:
    static constexpr int kInline = 64;
    T inline_[kInline];
    int top_ = 0;
    std::vector<T> spill_;
};

// Calls visit(proxy) for each proxy whose box the segment crosses before reach, roughly nearest
// first. visit may lower reach (a hit), and farther boxes are then skipped.
template <class Visit>
void WalkAlongSegment(const btDbvtBroadphase& broadphase, const Segment01& s, const btScalar& reach,
                      Visit&& visit) {
    struct Entry {
        const btDbvtNode* node;
        btScalar enter;
    };
    WalkStack<Entry> stack;
    for (const btDbvt& tree : broadphase.m_sets) {
        if (tree.m_root == nullptr) continue;
        const btScalar rootEnter = BoxEnter(s, tree.m_root->volume, reach);
        if (rootEnter <= reach) stack.push({tree.m_root, rootEnter});
        while (!stack.empty()) {
            const Entry e = stack.pop();
            if (e.enter > reach) continue;  // a nearer hit was found after it was pushed
            if (e.node->isleaf()) {
                visit(static_cast<btBroadphaseProxy*>(e.node->data));
                continue;
            }
            const btDbvtNode* a = e.node->childs[0];
            const btDbvtNode* b = e.node->childs[1];
            btScalar ta = BoxEnter(s, a->volume, reach), tb = BoxEnter(s, b->volume, reach);
            if (ta < tb) {
                std::swap(a, b);
                std::swap(ta, tb);
            }
            // The nearer child goes on top.
            if (ta <= reach) stack.push({a, ta});
            if (tb <= reach) stack.push({b, tb});
        }
    }
}

// Calls visit(proxy) for each proxy whose box overlaps the given one.
template <class Visit>
void WalkOverlapping(const btDbvtBroadphase& broadphase, const btVector3& mins, const btVector3& maxs,
                     Visit&& visit) {
    const btDbvtVolume box = btDbvtVolume::FromMM(mins, maxs);
    WalkStack<const btDbvtNode*> stack;
    for (const btDbvt& tree : broadphase.m_sets) {
        if (tree.m_root == nullptr) continue;
        stack.push(tree.m_root);
        while (!stack.empty()) {
            const btDbvtNode* node = stack.pop();
            if (!Intersect(node->volume, box)) continue;
            if (node->isleaf()) {
                visit(static_cast<btBroadphaseProxy*>(node->data));
            } else {
                stack.push(node->childs[0]);
                stack.push(node->childs[1]);
            }
        }
    }
}

}  // namespace eng
