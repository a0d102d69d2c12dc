// Any bytes as a settings or configuration file: reading never fails, the
// record after clamp is valid, and writing it back reads back the same.
#include "core/config_record.hpp"
#include "core/settings_file.hpp"

#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zr;
    const ProfileDocument document = ProfileDocument::parse(std::span<const std::uint8_t>(data, size));
    auto record = std::make_unique<ConfigRecord>();
    setDefaults(*record);
    readRecord(*record, document);
    clamp(*record);

    auto again = std::make_unique<ConfigRecord>(*record);
    clamp(*again);
    if (!(*again == *record)) std::abort();

    ProfileDocument updated = document;
    writeRecord(*record, updated);
    const ProfileDocument reread = ProfileDocument::parse(updated.serialize());
    auto back = std::make_unique<ConfigRecord>();
    setDefaults(*back);
    readRecord(*back, reread);
    if (!(*back == *record)) std::abort();
    return 0;
}
