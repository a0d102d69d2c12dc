// Any bytes as a settings or configuration file: reading never fails, the
// record after clamp is valid, and an update keeps every other value readable.
#include "core/bytes.hpp"
#include "core/config_record.hpp"
#include "core/settings_file.hpp"

#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<zr::ConfigRecord> load(const zr::ProfileDocument& document) {
    auto record = std::make_unique<zr::ConfigRecord>();
    zr::setDefaults(*record);
    zr::readRecord(*record, document);
    zr::clamp(*record);
    return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zr;
    const ProfileDocument document = ProfileDocument::parse(std::span<const std::uint8_t>(data, size));
    const auto record = load(document);

    auto again = std::make_unique<ConfigRecord>(*record);
    clamp(*again);
    if (!(*again == *record)) std::abort();

    // Rewriting two values in place must leave the rest of the file as it reads.
    ProfileDocument updated = document;
    updated.set("Setting", "group_Id", std::to_string(record->groupId));
    updated.set("GROUP1", "exKeyBtnFun", formatBlock(asBytes(record->groups[1].exKeyBtnFun)));
    const auto reread = load(ProfileDocument::parse(updated.serialize()));
    if (!(*reread == *record)) std::abort();
    return 0;
}
