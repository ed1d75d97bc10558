/*
 * Checks JSON values against field types and writes those that fit straight into the fields'
 * memory. ReadMembers matches keys to declared fields and passes each value to Read, which comes
 * back to ReadMembers for records and to itself for array elements, so nesting follows the data.
 * The path in diag_.where grows and shrinks with that recursion and ends up in the messages.
 * References are queued in refs_ instead of set, and with fitLimits on, values outside their
 * limits are adjusted after reading.
 */
#include "engine/content/field_reader.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

#include "engine/core/log.h"
#include "engine/math/math.h"

namespace eng {

namespace {

using Kind = JsonNode::Kind;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb" or "#rrggbbaa", channels 0..1.
bool ParseColour(std::string_view s, Vec4& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Alpha starts at 1, so the six-digit form is opaque.
    float channels[4] = {0, 0, 0, 1};
    // Runs three times for 7 characters and four times for 9. "#ff8000" gives 1, 128/255 (about
    // 0.502) and 0, with alpha left at 1.
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        const int hi = HexDigit(s[1 + i * 2]);
        const int lo = HexDigit(s[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Written only once all digits are known to be good, so a bad colour leaves the field as it
    // was.
    out = Vec4(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

// Must hold before a double is narrowed: a finite value such as 1e300 is beyond float's range, and
// converting it would be undefined.
bool FitsFloat(double v) {
    return std::isfinite(v) && std::abs(v) <= FLT_MAX;
}

std::string EnumChoices(std::span<const std::string_view> names) {
    std::string s;
    for (std::string_view n : names) {
        // An empty name marks a value without a name, which is no use as a choice in the message.
        if (n.empty()) continue;
        if (!s.empty()) s += ", ";
        s += n;
    }
    return s;
}

std::string RefExpectation(const FieldType& type) {
    std::string what = type.kind == FieldKind::ComponentRef
                           ? "reference to a " + std::string(type.componentType()) + " component"
                           : std::string(type.name);
    return what + " (null, {\"ref\": id or path} or {\"template\": name})";
}

}  // namespace

void FieldReader::Mismatch(const JsonNode& value, std::string_view expected) {
    diag_.Error(value, "expected " + std::string(expected) + ", found " + Describe(value));
}

bool FieldReader::ReadNumbers(const JsonNode& value, float* out, std::size_t count) {
    // The length must match exactly; a Vec3 given two or four numbers is an error, not padded or
    // cut.
    if (value.kind != Kind::Array || value.items.size() != count) return false;
    for (const JsonNode& n : value.items)
        if (!n.IsNumber() || !FitsFloat(n.number)) return false;
    // A second pass, so that a bad last number doesn't leave the vector half written.
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<float>(value.items[i].number);
    return true;
}

void FieldReader::Read(const JsonNode& value, FieldRef field) {
    const FieldType& type = *field.type;
    switch (type.kind) {
        case FieldKind::Bool:
            if (value.kind != Kind::Bool) return Mismatch(value, type.name);
            *static_cast<bool*>(field.ptr) = value.boolean;
            return;
        case FieldKind::Int:
            // The range check comes before the cast, which would otherwise change a large number
            // silently.
            if (value.kind != Kind::Int || value.integer < INT_MIN || value.integer > INT_MAX)
                return Mismatch(value, type.name);
            *static_cast<int*>(field.ptr) = static_cast<int>(value.integer);
            return;
        case FieldKind::Float:
            if (!value.IsNumber() || !FitsFloat(value.number)) return Mismatch(value, type.name);
            *static_cast<float*>(field.ptr) = static_cast<float>(value.number);
            return;
        case FieldKind::String:
            if (value.kind != Kind::String) return Mismatch(value, type.name);
            *static_cast<std::string*>(field.ptr) = value.text;
            return;
        case FieldKind::Vec2:
            if (!ReadNumbers(value, &(*static_cast<Vec2*>(field.ptr))[0], 2)) Mismatch(value, type.name);
            return;
        case FieldKind::Vec3:
            if (!ReadNumbers(value, &(*static_cast<Vec3*>(field.ptr))[0], 3)) Mismatch(value, type.name);
            return;
        case FieldKind::Vec4: {
            auto& v = *static_cast<Vec4*>(field.ptr);
            // A string is taken as a colour and anything else must be four numbers, so the message
            // names both forms.
            const bool ok =
                value.kind == Kind::String ? ParseColour(value.text, v) : ReadNumbers(value, &v[0], 4);
            if (!ok) Mismatch(value, "colour (\"#rrggbb\", \"#rrggbbaa\") or vector of 4 numbers");
            return;
        }
        case FieldKind::Quat: {
            // Read into a temporary because the file holds three angles while the field holds a
            // quaternion.
            Vec3 degrees;
            if (!ReadNumbers(value, &degrees[0], 3)) return Mismatch(value, type.name);
            *static_cast<Quat*>(field.ptr) = Euler(degrees);
            return;
        }
        case FieldKind::Enum:
            return ReadEnum(value, field);
        case FieldKind::ObjectRef:
        case FieldKind::TransformRef:
        case FieldKind::ComponentRef:
            return ReadRef(value, field);
        case FieldKind::Record: {
            if (value.kind != Kind::Object) return Mismatch(value, "record (an object of its fields)");
            std::vector<NamedField> fields;
            // The collected fields point into this record's own memory, so ReadMembers writes
            // directly into it.
            CollectRecordFields(field, fields);
            ReadMembers(value, fields, "");
            return;
        }
        case FieldKind::Array: {
            if (value.kind != Kind::Array) return Mismatch(value, type.name);
            // Sized once before the elements are read: references queued from inside them keep
            // pointers into the array, which a later resize could leave dangling. An empty JSON
            // array empties the field.
            type.resize(field.ptr, value.items.size());
            for (std::size_t i = 0; i < value.items.size(); ++i) {
                // Adds the index to the path for this element only, so nested errors show which
                // one they belong to.
                PathScope scope(diag_.where, i);
                Read(value.items[i], FieldRef{type.at(field.ptr, i), type.element});
            }
            return;
        }
    }
}

void FieldReader::ReadEnum(const JsonNode& value, FieldRef field) {
    const FieldType& type = *field.type;
    const auto names = type.enumNames;
    // With no names to check against, any integer that fits an int is accepted.
    if (names.empty()) {
        if (value.kind != Kind::Int || value.integer < INT_MIN || value.integer > INT_MAX)
            return Mismatch(value, "enumeration value (an integer)");
        return type.setEnum(field.ptr, static_cast<int>(value.integer));
    }
    if (value.kind == Kind::String) {
        // The position in the list is the value: the third name stores 2.
        const auto it = std::find(names.begin(), names.end(), std::string_view(value.text));
        // Without the empty test, "" would match the first value that has no name.
        if (it != names.end() && !value.text.empty())
            return type.setEnum(field.ptr, static_cast<int>(it - names.begin()));
    } else if (value.kind == Kind::Int && value.integer >= 0 &&
               value.integer < static_cast<long>(names.size())) {
        return type.setEnum(field.ptr, static_cast<int>(value.integer));
    }
    Mismatch(value, "one of " + EnumChoices(names));
}

void FieldReader::ReadRef(const JsonNode& value, FieldRef field) {
    // Null needs no lookup, so it is set at once, unlike the other references.
    if (value.kind == Kind::Null) {
        field.type->setObject(field.ptr, nullptr);
        return;
    }
    // Exactly one key is allowed, so an object with both "ref" and "template" is a mismatch.
    if (value.kind == Kind::Object && value.items.size() == 1 && value.items[0].kind == Kind::String &&
        (value.items[0].key == "ref" || value.items[0].key == "template")) {
        const JsonNode& target = value.items[0];
        // Keeps a pointer into the JSON tree, which must outlive refs_. The path is copied because
        // diag_.where will have changed by the time the reference is set.
        refs_.push_back({field, &target, target.key == "template", diag_.where});
        return;
    }
    Mismatch(value, RefExpectation(*field.type));
}

void FieldReader::ReadMembers(const JsonNode& object, std::span<const NamedField> declared,
                              std::string_view owner, std::initializer_list<std::string_view> reserved) {
    // Goes through the keys in the file, not the declared fields, so a field the file doesn't
    // mention keeps its current value.
    for (const JsonNode& member : object.items) {
        if (std::find(reserved.begin(), reserved.end(), member.key) != reserved.end()) continue;
        const auto it = std::find_if(declared.begin(), declared.end(),
                                     [&](const NamedField& f) { return f.name == member.key; });
        if (it == declared.end()) {
            // Reported before the key joins the path, so the message shows the owner's path;
            // reading goes on with the next key.
            diag_.Error(member, "unknown field \"" + member.key + "\"" +
                                    (owner.empty() ? std::string() : " for " + std::string(owner)));
            continue;
        }
        PathScope scope(diag_.where, "." + member.key);
        if (diag_.fitLimits && it->limits.Any())
            ReadWithinLimits(member, *it);
        else
            Read(member, it->ref);
    }
}

namespace {
// A field's value before it is read, for the fallback when the new one breaks the limits.
struct Before {
    Vec4 numbers{0.0f};
    int integer = 0;
    std::string text;

    // Copies the value for the kinds that Plain accepts; other kinds store nothing and must not be
    // asked for with Ref.
    explicit Before(FieldRef f) {
        switch (f.type->kind) {
            case FieldKind::Int:
                integer = *static_cast<const int*>(f.ptr);
                break;
            case FieldKind::Float:
            case FieldKind::Vec2:
            case FieldKind::Vec3:
            case FieldKind::Vec4:
                std::copy_n(static_cast<const float*>(f.ptr), Axes(f.type->kind), &numbers[0]);
                break;
            case FieldKind::String:
                text = *static_cast<const std::string*>(f.ptr);
                break;
            default:
                break;
        }
    }
    // Presents the saved value as a field of the same type. The result points into this object and
    // is good only while it lives.
    FieldRef Ref(const FieldType& type) {
        if (type.kind == FieldKind::Int) return {&integer, &type};
        if (type.kind == FieldKind::String) return {&text, &type};
        return {&numbers[0], &type};
    }
    // Only meant for Float and the vectors: any other kind would count as 4.
    static int Axes(FieldKind kind) {
        return kind == FieldKind::Float ? 1 : kind == FieldKind::Vec2 ? 2 : kind == FieldKind::Vec3 ? 3 : 4;
    }
};

// Values checked one by one against the limits; arrays check each element, records their own.
bool Plain(FieldKind kind) {
    switch (kind) {
        case FieldKind::Int:
        case FieldKind::Float:
        case FieldKind::Vec2:
        case FieldKind::Vec3:
        case FieldKind::Vec4:
        case FieldKind::String:
            return true;
        default:
            return false;
    }
}
}  // namespace

// Reads first and checks afterwards, so the limits are tested on the value as stored, after any
// narrowing to float.
void FieldReader::ReadWithinLimits(const JsonNode& value, const NamedField& field) {
    const FieldType& type = *field.ref.type;
    const bool array = type.kind == FieldKind::Array && Plain(type.element->kind);
    // Records come back through ReadMembers, where each field is checked against its own limits.
    if (!Plain(type.kind) && !array) return Read(value, field.ref);
    const size_t errors = diag_.errors.size();
    std::vector<Before> before;
    // Saved now because Read overwrites the field. Arrays save nothing here, as their elements are
    // handled after reading.
    if (!array) before.emplace_back(field.ref);
    Read(value, field.ref);
    // The count tells whether this value added an error. After one, the field may hold its old
    // value or, for an array, a mix, so nothing is adjusted.
    if (diag_.errors.size() != errors) return;  // not even the right type: the load reports that
    auto fit = [&](FieldRef f, const JsonNode& at, std::string_view suffix, Before& old) {
        const std::string problem = LimitProblem(f, field.limits);
        if (problem.empty()) return;
        const std::string used = FitLimits(f, field.limits, old.Ref(*f.type));
        // Logged rather than added to diag_.errors, because an error there would make the load
        // fail, while this value has already been replaced by a usable one.
        LogWarning(
            ContentError{diag_.file, at.line, diag_.where + std::string(suffix), problem + "; using " + used}
                .ToString());
    };
    if (!array) return fit(field.ref, value, "", before[0]);
    // The array now has as many elements as the JSON, so the same index serves both. Index 2 adds
    // "[2]" to the path in the warning.
    for (size_t i = 0; i < value.items.size(); ++i) {
        const FieldRef element{type.at(field.ref.ptr, i), type.element};
        Before old(element);  // the value read: its own fallback only when it fits
        fit(element, value.items[i], "[" + std::to_string(i) + "]", old);
    }
}

}  // namespace eng
