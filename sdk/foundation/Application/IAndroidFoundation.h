#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Nuvio::Sdk::Foundation {

// The platform support component that serves files packed into the application archive
// and a few device values. Each call may fail with an exception.
class IAndroidFoundation {
public:
    class IReader {
    public:
        virtual ~IReader() = default;
        // The next line without its end-of-line, none at the end of the file.
        virtual std::optional<std::string> ReadLine() = 0;
        virtual void Close() = 0;
    };

    virtual ~IAndroidFoundation() = default;

    // Paths are relative to the streaming-assets root.
    virtual bool FileInStreamingAssetsExist(const std::string& _path) = 0;
    virtual std::unique_ptr<IReader> OpenStreamingAssetsFileForRead(const std::string& _path) = 0;
    virtual std::vector<uint8_t> GetStreamingAssetsFileContentAsBytes(const std::string& _path) = 0;
    virtual std::string GetApplicationBundleVersion() = 0;
    virtual std::string GetReleaseVersionString() = 0;
};

}  // namespace Nuvio::Sdk::Foundation
