/*
 * Moves configurations between configuration files and the settings file. runExport reads the
 * settings record through readSettings and writes it out with exportConfiguration.
 * importIntoSettings reads a file over a fresh record, writes that record to the settings file,
 * and warns about macro keys that had to be reset. runImport and runApply both reach the settings
 * file through it.
 */
#include "core/config_files.hpp"
#include "core/import_notice.hpp"
#include "core/text_codec.hpp"
#include "core/settings_file.hpp"
#include "platform/folders.hpp"
#include "tools/zr440ctl/command.hpp"

#include <iostream>
#include <memory>
#include <string>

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
    // A refusal of none means the record was filled, even when some macro keys in it were reset.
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
    // Reached only when the import was accepted; either refusal returns before the settings file
    // is touched.
    if (const FileResult written = writeRecord(*record, settings); !written)
        return fail(kWriteFailed, cannot("write", settings, written));
    if (!imported.resetMacroKeys.empty()) {
        // Profiles count from 0 here and are shown from 1: profile 2 is printed as "profile 3".
        const std::u16string keys = listMacroKeys(
            imported.resetMacroKeys, [](int profile) { return u"profile " + std::u16string(1, char16_t(u'1' + profile)); });
        // The warning goes to standard error and the exit code stays kOk, since everything else
        // was imported.
        std::cerr << "zr440ctl: \"" << file << "\": the macros of these keys are damaged and were reset to their "
                  << "defaults: " << utf16ToUtf8(keys) << "; everything else was imported\n";
    }
    return kOk;
}

int runImport(Args args) {
    if (args.size() != 1) return usage(findCommand("import"));
    return importIntoSettings(args[0]);
}

}  // namespace zr::ctl
