#pragma once

#include <string>
#include <string_view>

namespace zr {

// The suite's release, one number for every program and the package.
std::string_view suiteVersion();

// The line a program prints for --version: "<program> (ZR440 keyboard suite) <version>".
std::string versionLine(std::string_view program);

}  // namespace zr
