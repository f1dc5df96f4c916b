#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/FieldVisitor.h"

namespace engine {

class Asset;
class Object;

// Content documents and the JSON utility keep members in file order.
using Json = nlohmann::ordered_json;

// Where a value sits inside the fields of one component or asset, for messages:
// "m_Sounds[2].clip". Lives on the stack while a value is read.
struct FieldPath {
    const FieldPath* parent = nullptr;
    std::string_view name;  // empty for a list element
    int64_t index = -1;     // list element index
    std::string ToString() const;
};

// "a text (\"abc\")", "a number (3.5)", "a list", "an object", "true", "null".
std::string DescribeJson(const Json& value);
// A float as the shortest decimal that reads back as the same float (0.1f -> 0.1).
Json FloatToJson(float value);

// Reads JSON values into fields. A value of the wrong kind is reported (and the field
// keeps what it had); references go through the overridable hooks.
class FieldReader {
public:
    virtual ~FieldReader() = default;

    void ReadValue(const FieldType& type, void* value, const Json& json, const FieldPath& path);
    // The members of a JSON object into the fields a type lists. Members the type does
    // not have are reported when ReportUnknown() holds, ignored otherwise.
    void ReadObject(const FieldCollector& fields, const Json& object, const FieldPath* parent);
    void ReadObject(void* value, void (*visit)(void*, FieldVisitor&), const Json& object, const FieldPath* parent);

    bool ReportUnknown() const { return m_reportUnknown; }
    void SetReportUnknown(bool report) { m_reportUnknown = report; }

protected:
    virtual void Problem(const FieldPath* path, const std::string& message) = 0;
    // Default: {"instanceID": n} of a live object; anything else is a problem.
    virtual void ReadObjectRef(const FieldType& type, void* value, const Json& json, const FieldPath& path);
    // Default: the resource path, loaded through Resources.
    virtual void ReadAssetRef(const FieldType& type, void* value, const Json& json, const FieldPath& path);
    virtual void ReadTemplateRef(const FieldType& type, void* value, const Json& json, const FieldPath& path);
    void Expected(const FieldPath& path, std::string_view what, const Json& got);

private:
    bool m_reportUnknown = false;
};

// Writes fields as JSON.
class FieldWriter {
public:
    virtual ~FieldWriter() = default;

    Json WriteValue(const FieldType& type, const void* value);
    Json WriteObject(const FieldCollector& fields);
    Json WriteObject(const void* value, void (*visit)(void*, FieldVisitor&));

protected:
    // Default: {"instanceID": n}, or null.
    virtual Json WriteObjectRef(const Object* object);
    // Default: the asset's resource path, or null (also for assets made in code).
    virtual Json WriteAssetRef(const Asset* asset);
};

// The live engine object (game object or component) with that instance id, or null.
Object* FindLiveObjectByInstanceId(int64_t id);

}  // namespace engine
