#pragma once

#include <string>

#include "engine/FieldVisitor.h"

namespace CustomPackages {

// The request body of a file upload.
class UploadFile {
public:
    std::string message;
    std::string content;

    // "message : {0}, content : {1}"
    std::string ToString() const;

    void Fields(engine::FieldVisitor& v) {
        v.Field("message", message);
        v.Field("content", content);
    }
};

}  // namespace CustomPackages
