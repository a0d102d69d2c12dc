#include "core/config_files.hpp"
#include "core/settings_file.hpp"
#include "platform/folders.hpp"
#include "tools/zr440ctl/command.hpp"

#include <memory>

namespace zr::ctl {

int runExport(Args args) {
    if (args.size() != 1) return usage(findCommand("export"));
    int exitCode = kOk;
    const auto record = std::make_unique<ConfigRecord>();
    if (!readSettings(*record, exitCode)) return exitCode;
    if (const FileResult written = exportConfiguration(*record, args[0]); !written)
        return fail(kWriteFailed, cannot("write", args[0], written));
    return kOk;
}

int importIntoSettings(const std::string& file) {
    const auto record = std::make_unique<ConfigRecord>();
    const ImportResult imported = importConfiguration(file, *record);
    switch (imported.refusal) {
        case ImportRefusal::none: break;
        case ImportRefusal::unreadable:
            return fail(kNoFile, "cannot read \"" + file + "\": " + imported.reason);
        case ImportRefusal::notConfiguration:
            return fail(kNotConfiguration, "\"" + file +
                                               "\" is not a configuration file: it holds none of the configuration's "
                                               "values; nothing was imported");
    }
    const auto settings = platform::settingsFile();
    if (const FileResult written = writeRecord(*record, settings); !written)
        return fail(kWriteFailed, cannot("write", settings, written));
    return kOk;
}

int runImport(Args args) {
    if (args.size() != 1) return usage(findCommand("import"));
    return importIntoSettings(args[0]);
}

}  // namespace zr::ctl
