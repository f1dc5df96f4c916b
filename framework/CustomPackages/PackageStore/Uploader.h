#pragma once

#include "framework/CustomPackages/PackageStore/AccountSummary.h"

namespace CustomPackages {

// The account fields of a release's asset's uploader.
class Uploader : public AccountSummary {};

}  // namespace CustomPackages
