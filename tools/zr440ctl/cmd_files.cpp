#include "core/config_files.hpp"
#include "core/file_update.hpp"
#include "core/settings_file.hpp"
#include "platform/folders.hpp"
#include "tools/zr440ctl/command.hpp"

#include <iostream>

namespace zr::ctl {
int runExport(Args args) {
    if (args.size() != 1) return usage(findCommand("export"));
    const ConfigRecord record = importConfiguration(platform::settingsFile());
    if (!exportConfiguration(record, args[0])) return fail(kWriteFailed, "cannot write \"" + args[0] + "\"");
    return kOk;
}

int runImport(Args args) {
    if (args.size() != 1) return usage(findCommand("import"));
    // A configuration file that cannot be read would import as the defaults;
    // refuse it instead of silently replacing the user's configuration.
    if (!readRegularFile(args[0])) return fail(kNoFile, "cannot read \"" + args[0] + "\"");
    const ConfigRecord record = importConfiguration(args[0]);
    const auto settings = platform::settingsFile();
    if (!writeRecord(record, settings)) return fail(kWriteFailed, "cannot write \"" + settings.string() + "\"");
    return kOk;
}

}  // namespace zr::ctl
