/*
 * Parses the text and checks its top-level kind before any field is visited, so a thrown error
 * leaves the target untouched. Problems in single fields are only logged, and reading goes on.
 */
#include "engine/JsonUtility.h"

#include "engine/Debug.h"
#include "engine/FieldJson.h"

namespace engine {
namespace {

class UtilityReader final : public FieldReader {
protected:
    void Problem(const FieldPath* path, const std::string& message) override {
        Debug::LogWarning("JsonUtility: field \"" + (path ? path->ToString() : std::string()) + "\": " + message);
    }
};

}  // namespace

void JsonUtility::Overwrite(std::string_view json, void* value, void (*visit)(void*, FieldVisitor&)) {
    Json doc;
    try {
        doc = Json::parse(json.begin(), json.end());
    } catch (const Json::exception& e) {
        throw JsonUtilityError(std::string("JSON parse error: ") + e.what());
    }
    // Tested apart from other non-objects only to give a clearer message.
    if (doc.is_array()) throw JsonUtilityError("JSON must be an object: a top-level array is not supported");
    if (!doc.is_object()) throw JsonUtilityError("JSON must be an object, got " + DescribeJson(doc));
    UtilityReader reader;
    reader.ReadObject(value, visit, doc, nullptr);
}

std::string JsonUtility::Write(const void* value, void (*visit)(void*, FieldVisitor&), bool prettyPrint) {
    FieldWriter writer;
    Json doc = writer.WriteObject(value, visit);
    // An indent of -1 means one compact line. Invalid UTF-8 in a string is written as the
    // replacement character instead of throwing.
    return doc.dump(prettyPrint ? 4 : -1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
