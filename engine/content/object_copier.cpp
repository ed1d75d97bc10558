/*
 * Duplicates a scene object and everything below it in two passes. The first walks the hierarchy
 * and makes the objects and components, noting each original beside its copy. The second copies
 * field values component by component, looking references up in those pairs so that links within
 * the subtree lead to the copy. The lookup is a binary search, so the pairs must be sorted after
 * the last copy is made and before the first field is copied. Pair lists and the field stack live
 * in per-thread buffers leased for one call.
 */
#include "engine/content/object_copier.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/field_walk.h"
#include "engine/core/log.h"

namespace eng {

namespace {

// The buffers of one copy, kept between spawns so copying fields allocates nothing of its own.
struct CopyBuffers {
    std::vector<std::pair<SceneObject*, SceneObject*>> objects;  // original -> copy, sorted once made
    std::vector<std::pair<Component*, Component*>> components;
    std::vector<std::pair<SceneObject*, SceneObject*>> pending;  // (original, copy parent) still to make
    std::vector<NamedField> fields;  // a stack: each record being copied holds its slice
};

// Spawning from inside a component constructor would re-enter: each depth gets its own buffers.
class BufferLease {
  public:
    // Clearing keeps the vectors' capacity for the next copy. An outer copy takes pool_[0] and
    // leaves depth_ at 1, so a nested one on the same thread takes pool_[1]. Growing pool_ moves
    // only the unique_ptrs, so the outer lease's buffers_ stays valid.
    BufferLease() {
        if (depth_ == pool_.size()) pool_.push_back(std::make_unique<CopyBuffers>());
        buffers_ = pool_[depth_++].get();
        buffers_->objects.clear();
        buffers_->components.clear();
        buffers_->pending.clear();
        buffers_->fields.clear();
    }
    // Leases must end in the reverse order they began, which holds as long as each is a local
    // variable.
    ~BufferLease() { --depth_; }
    BufferLease(const BufferLease&) = delete;
    BufferLease& operator=(const BufferLease&) = delete;
    CopyBuffers& operator*() const { return *buffers_; }

  private:
    static thread_local std::vector<std::unique_ptr<CopyBuffers>> pool_;
    static thread_local size_t depth_;
    CopyBuffers* buffers_;
};
thread_local std::vector<std::unique_ptr<CopyBuffers>> BufferLease::pool_;
thread_local size_t BufferLease::depth_ = 0;

// std::less is used because it orders pointers to unrelated objects, which the built-in < does not
// guarantee.
template <class T>
void SortByOriginal(std::vector<std::pair<T*, T*>>& pairs) {
    std::sort(pairs.begin(), pairs.end(),
              [](const auto& a, const auto& b) { return std::less<T*>()(a.first, b.first); });
}

// Needs pairs already sorted by SortByOriginal. Null comes back both for a null original and for
// one that has no copy, so the caller decides what a miss means.
template <class T>
T* Lookup(const std::vector<std::pair<T*, T*>>& sorted, T* original) {
    if (original == nullptr) return nullptr;
    auto it =
        std::lower_bound(sorted.begin(), sorted.end(), original,
                         [](const std::pair<T*, T*>& p, T* key) { return std::less<T*>()(p.first, key); });
    return it != sorted.end() && it->first == original ? it->second : nullptr;
}

class FieldCopier {
  public:
    explicit FieldCopier(CopyBuffers& buffers) : b_(buffers) {}

    void CopyComponent(Component& from, Component& to) {
        const size_t base = b_.fields.size();
        CollectFields(from, b_.fields);
        Paster paster(*this, base);
        to.Fields(paster);
        b_.fields.resize(base);
    }

  private:
    // Visits the copy's fields in the order the original's were collected, pairing them up. The
    // same type declares the same list; a field that doesn't match in type is left alone.
    class Paster : public FieldList {
      public:
        Paster(FieldCopier& copier, size_t base)
            : copier_(copier), next_(base), end_(copier.b_.fields.size()) {}

      protected:
        void OnField(std::string_view, FieldRef to) override {
            // end_ was fixed before nested records pushed their own fields, so those are never
            // taken for this level's. Surplus fields of the copy are ignored.
            if (next_ >= end_) return;
            // Taken by value, since copying a record pushes onto the same vector and may move its
            // storage. The index advances even when the types differ, which keeps later fields
            // paired by position.
            const FieldRef from = copier_.b_.fields[next_++].ref;
            if (from.type == to.type) copier_.Copy(from, to);
        }

      private:
        FieldCopier& copier_;
        size_t next_;
        size_t end_;
    };

    // The pointers carry no type, so T must be the one that belongs to the field's kind.
    template <class T>
    static void Assign(FieldRef from, FieldRef to) {
        *static_cast<T*>(to.ptr) = *static_cast<const T*>(from.ptr);
    }

    // Only from.type is consulted, for both sides, so callers must pass two fields of the same
    // type.
    void Copy(FieldRef from, FieldRef to) {
        const FieldType& type = *from.type;
        switch (type.kind) {
            case FieldKind::Bool:
                return Assign<bool>(from, to);
            case FieldKind::Int:
                return Assign<int>(from, to);
            case FieldKind::Float:
                return Assign<float>(from, to);
            case FieldKind::String:
                return Assign<std::string>(from, to);
            case FieldKind::Vec2:
                return Assign<Vec2>(from, to);
            case FieldKind::Vec3:
                return Assign<Vec3>(from, to);
            case FieldKind::Vec4:
                return Assign<Vec4>(from, to);
            case FieldKind::Quat:
                return Assign<Quat>(from, to);
            case FieldKind::Enum:
                return type.setEnum(to.ptr, type.getEnum(from.ptr));
            case FieldKind::ObjectRef:
            case FieldKind::TransformRef: {
                // A null target, or one outside the subtree, finds no copy and is written back
                // unchanged. Transform references are resolved through their object, so they need
                // no pair list of their own.
                SceneObject* target = type.getObject(from.ptr);
                SceneObject* inCopy = Lookup(b_.objects, target);
                type.setObject(to.ptr, inCopy != nullptr ? inCopy : target);
                return;
            }
            case FieldKind::ComponentRef: {
                // Only components recorded by MakeCopy can be found here; a reference to any other
                // keeps its target.
                Component* target = type.getComponent(from.ptr);
                Component* inCopy = Lookup(b_.components, target);
                type.setComponent(to.ptr, inCopy != nullptr ? inCopy : target);
                return;
            }
            case FieldKind::Record: {
                // The record's fields go on top of the stack and are cut off again afterwards.
                // With 5 fields collected outside, the record's slice starts at index 5 and the
                // stack returns to 5, leaving the outer Paster's positions intact.
                const size_t base = b_.fields.size();
                CollectRecordFields(from, b_.fields);
                Paster paster(*this, base);
                type.visitRecord(to.ptr, paster);
                b_.fields.resize(base);
                return;
            }
            case FieldKind::Array: {
                const size_t n = type.size(from.ptr);
                // The copy is resized before any element address is taken. If its constructor made
                // 3 elements and the original holds 1, it ends with 1; an empty original empties
                // it.
                type.resize(to.ptr, n);
                for (size_t i = 0; i < n; ++i)
                    Copy(FieldRef{type.at(from.ptr, i), type.element},
                         FieldRef{type.at(to.ptr, i), type.element});
                return;
            }
        }
    }

    CopyBuffers& b_;
};

// Makes one object with its components but leaves component fields alone, since a reference may
// point to something not yet copied. The new pairs are appended unsorted.
SceneObject& MakeCopy(SceneObject& original, Scene& staging, Transform* parent,
                      const ComponentRegistry& registry, CopyBuffers& b) {
    World& world = original.world();
    SceneObject& copy = world.CreateObject(original.name, &staging);
    if (parent != nullptr) copy.transform().SetParent(parent, false);
    copy.tag = original.tag;
    copy.layer = original.layer;
    if (!original.activeSelf()) copy.SetActive(false);
    const Transform& from = original.transform();
    // Set after parenting, so whatever SetParent did to the local values is overwritten.
    copy.transform().localPosition = from.localPosition;
    copy.transform().localRotation = from.localRotation;
    copy.transform().localScale = from.localScale;
    b.objects.emplace_back(&original, &copy);
    for (const auto& c : original.components()) {
        // A component that is no longer alive gets no counterpart and no pair.
        if (!c->tomb()->alive()) continue;
        std::unique_ptr<Component> made = registry.CreateLike(*c);
        if (made == nullptr) {
            LogError("Spawn: '" + original.Path() + "' has a component of unregistered type " +
                     std::string(registry.NameOf(*c)) + "; the copy goes without it");
            continue;
        }
        Component& added = copy.AddComponent(std::move(made));
        if (!c->enabled()) added.SetEnabled(false);
        b.components.emplace_back(c.get(), &added);
    }
    return copy;
}

}  // namespace

SceneObject& CopySubtree(SceneObject& original, Scene& staging, const ComponentRegistry& registry) {
    BufferLease lease;
    CopyBuffers& b = *lease;

    // Every object first, so references can find any copy however the subtree is ordered.
    SceneObject& root = MakeCopy(original, staging, nullptr, registry, b);
    b.pending.emplace_back(&original, &root);
    while (!b.pending.empty()) {
        // Copied out of the vector, because pop_back destroys the element and the loop below
        // pushes new ones.
        const auto [from, to] = b.pending.back();
        b.pending.pop_back();
        for (Transform* child : from->transform().children()) {
            SceneObject& o = child->object();
            // A destroyed child is never pushed, so everything below it is left out as well.
            if (o.destroyed()) continue;
            b.pending.emplace_back(&o, &MakeCopy(o, staging, &to->transform(), registry, b));
        }
    }
    SortByOriginal(b.objects);
    SortByOriginal(b.components);

    FieldCopier copier(b);
    // Sorting left the components in address order, not hierarchy order. That does no harm,
    // because every copy already exists and CopyComponent leaves this list unchanged.
    for (const auto& [from, to] : b.components) copier.CopyComponent(*from, *to);
    return root;
}

}  // namespace eng
