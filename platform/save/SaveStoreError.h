#pragma once

#include <stdexcept>
#include <string>

namespace platform {

class SaveStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Text that is not a save file (the reason is the message).
class SaveFormatError : public SaveStoreError {
public:
    using SaveStoreError::SaveStoreError;
};

class SaveKeyNotFoundError : public SaveStoreError {
public:
    SaveKeyNotFoundError(const std::string& key, const std::string& path)
        : SaveStoreError("Key \"" + key + "\" was not found in file \"" + path + "\"") {}
};

// A save file that could not be read as one: it was moved aside to QuarantinedPath() and
// is not loaded; nothing was overwritten.
class CorruptSaveFileError : public SaveStoreError {
public:
    CorruptSaveFileError(std::string path, std::string reason, std::string quarantinedPath)
        : SaveStoreError("Save file \"" + path + "\" is corrupt (" + reason + "); it was kept as \"" + quarantinedPath + "\""),
          m_path(std::move(path)),
          m_reason(std::move(reason)),
          m_quarantinedPath(std::move(quarantinedPath)) {}

    const std::string& Path() const noexcept { return m_path; }
    const std::string& Reason() const noexcept { return m_reason; }
    const std::string& QuarantinedPath() const noexcept { return m_quarantinedPath; }

private:
    std::string m_path;
    std::string m_reason;
    std::string m_quarantinedPath;
};

}  // namespace platform
