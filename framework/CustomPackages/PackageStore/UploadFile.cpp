/*
 * Writes an upload's message and content as one labelled line.
 */
#include "framework/CustomPackages/PackageStore/UploadFile.h"

namespace CustomPackages {

std::string UploadFile::ToString() const { return "message : " + message + ", content : " + content; }

}  // namespace CustomPackages
