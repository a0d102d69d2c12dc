#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace zr::platform {

// Starts a program detached from the caller (its own session, never a child
// to wait for), with no arguments and the same environment. Returns whether
// the program could be started; callers that follow the system's rules ignore it.
bool startDetached(const std::filesystem::path& executable);
// The same with variables ("NAME=value") added to its environment, or put in
// place of ours of the same name.
bool startDetached(const std::filesystem::path& executable, std::span<const std::string> extraEnvironment);

// Starts a program of the program folder by its name ("lantern", "Config").
bool startProgram(std::string_view name);

}  // namespace zr::platform
