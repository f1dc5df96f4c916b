/*
 * Declares the two asynchronous requests made to ZuzoDir, one for the configuration and one for
 * the segmentation file. Arguments are passed by value, so a task need not rely on the caller's
 * objects staying alive. The file's bytes come in the form that
 * ConfigResponseProcessor::VerifyDownloadedFile takes.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "sdk/config/ZuzoDir/Overrides.h"
#include "sdk/config/ZuzoDir/PostConfigRequestBody.h"
#include "sdk/config/ZuzoDir/ZuzoDirConfigResponse.h"

namespace Nuvio::Sdk::ZuzoDir {

class IZuzoDirClient {
public:
    virtual ~IZuzoDirClient() = default;
    // The configuration request. Fails with ZuzoDirRequestException.
    virtual platform::Task<ZuzoDirConfigResponse> GetConfig(PostConfigRequestBody payload,
                                                            platform::CancellationToken cancellationToken) = 0;
    // The segmentation file's bytes, unchecked. Fails with ZuzoDirRequestException.
    virtual platform::Task<std::shared_ptr<const ByteBuffer>> GetRawCdnFile(
        std::string cdnFileUrl, platform::CancellationToken cancellationToken) = 0;
};

}  // namespace Nuvio::Sdk::ZuzoDir
