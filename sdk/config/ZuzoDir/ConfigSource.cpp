/*
 * Gives each configuration source its fixed name as a static string; a value outside the
 * enumeration reads as "None".
 */
#include "sdk/config/ZuzoDir/ConfigSource.h"

namespace Nuvio::Sdk::ZuzoDir {

const char* ToString(ConfigSource source) {
    switch (source) {
        case ConfigSource::None: return "None";
        case ConfigSource::Embedded: return "Embedded";
        case ConfigSource::LocalCache: return "LocalCache";
        case ConfigSource::Remote: return "Remote";
    }
    return "None";
}

}  // namespace Nuvio::Sdk::ZuzoDir
