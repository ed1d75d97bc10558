/*
 * Lists a component's or record's fields by running its own declaration code against a FieldList
 * that records each name, place and limits instead of reading or writing values.
 */
#include "engine/content/field_walk.h"

namespace eng {

namespace {
class Collector : public FieldList {
  public:
    explicit Collector(std::vector<NamedField>& out) : out_(out) {}

  protected:
    void OnDeclared(std::string_view name, FieldRef field, const FieldLimits& limits) override {
        out_.push_back({name, field, limits});
    }

  private:
    std::vector<NamedField>& out_;
};
}  // namespace

void CollectFields(Component& component, std::vector<NamedField>& out) {
    // Appends to out without clearing it.
    Collector collector(out);
    component.Fields(collector);
}

void CollectRecordFields(FieldRef record, std::vector<NamedField>& out) {
    Collector collector(out);
    record.type->visitRecord(record.ptr, collector);
}

}  // namespace eng
