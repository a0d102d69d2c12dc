/*
 * Loads the hook library from the program folder with dlopen and resolves its six entry points by
 * name. release() undoes this: it disables and removes the hooks while the library is still
 * mapped, then clears the pointers and unloads it.
 */
#include "config/pawl_library.hpp"

#include "core/names.hpp"
#include "platform/debug_output.hpp"

#include <dlfcn.h>

#include <string>

namespace zr::config {
namespace {

template <class Function>
void resolve(void* module, const char* name, Function& entry) {
    // A symbol dlsym cannot find leaves the entry null, and release() tests each entry for null
    // before calling it.
    entry = reinterpret_cast<Function>(::dlsym(module, name));
}

}  // namespace

PawlLibrary::PawlLibrary(const std::filesystem::path& programFolder) {
    const std::filesystem::path file = programFolder / std::string(names::kExePawl);
    // RTLD_NOW resolves all of the library's symbols at load, so a library with unresolved symbols
    // fails here and not on a later call; RTLD_LOCAL keeps its symbols out of the global
    // namespace.
    module_ = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module_ != nullptr) {
        resolve(module_, "installhook", installhook);
        resolve(module_, "removehook", removehook);
        resolve(module_, "installmousehook", installmousehook);
        resolve(module_, "removemousehook", removemousehook);
        resolve(module_, "enablehook", enablehook);
        resolve(module_, "capturestatus", capturestatus);
    }
    if (platform::debugOutputRequested()) platform::writeStandardError("LoadPawlDll\n");
}

PawlLibrary::~PawlLibrary() { release(); }

void PawlLibrary::release() {
    // The pointers are cleared before dlclose, so none is left pointing into unloaded code; a
    // second call finds them all null and does nothing.
    if (enablehook != nullptr) enablehook(0);
    if (removehook != nullptr) removehook();
    if (removemousehook != nullptr) removemousehook();
    installhook = nullptr;
    removehook = nullptr;
    installmousehook = nullptr;
    removemousehook = nullptr;
    enablehook = nullptr;
    capturestatus = nullptr;
    if (module_ != nullptr) ::dlclose(module_);
    module_ = nullptr;
}

}  // namespace zr::config
