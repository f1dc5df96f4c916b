#pragma once

#include "framework/CustomPackages/PackageStore/AccountSummary.h"

namespace CustomPackages {

// The account fields of a release's author.
class Author : public AccountSummary {};

}  // namespace CustomPackages
