/*
 * Runs the built zr440ctl binary through a shell for its lookup and check-xml commands. It checks
 * the combined standard output and error text and the exit code each command returns. Each test
 * writes its input files into a per-process temporary folder, created in SetUp and removed in
 * TearDown, and passes their quoted paths on the command line.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

using namespace std::string_view_literals;

struct CtlRun {
    int exitCode;
    std::string output;
};

// Appending 2>&1 merges error messages into the captured output. An exit that is not a normal one,
// such as death by a signal, is reported as -1.
CtlRun runCtl(const std::string& arguments) {
    const std::string command = std::string(ZR_BIN_DIR) + "/zr440ctl " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    CtlRun run{-1, {}};
    std::array<char, 4096> buffer;
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) run.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class CtlXml : public testing::Test {
protected:
    void SetUp() override {
        // The process id in the folder name keeps test binaries run side by side from sharing one
        // folder.
        folder_ = std::filesystem::temp_directory_path() / ("zr-ctl-xml-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::string write(const std::string& name, std::string_view bytes) {
        const auto path = folder_ / name;
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // The path comes back wrapped in single quotes, so the shell keeps it as one argument even
        // with spaces.
        return "'" + path.string() + "'";
    }
    std::filesystem::path folder_;
};

TEST_F(CtlXml, LookupPrintsTheTextInUtf8) {
    // The sv literal keeps the embedded NUL bytes; a plain literal turned into a string_view would
    // end at the first one.
    const std::string file = write("Strings.xml", "\xFF\xFE<\0r\0>\0<\0M\0>\0<\0K\0>\0\xE9\0&\0a\0m\0p\0;\0<\0/\0K\0>\0<\0/\0M\0>\0<\0/\0r\0>\0"sv);
    EXPECT_EQ(runCtl("lookup " + file + " M K").output, "\xC3\xA9&\n");
    EXPECT_EQ(runCtl("lookup " + file + " M K").exitCode, 0);
    const CtlRun missing = runCtl("lookup " + file + " M NOPE");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("no text for M / NOPE"), std::string::npos) << missing.output;
    // Exit codes as checked here: 1 when the section has no such key, 3 when the file does not
    // exist, and 2 when the key argument is missing.
    EXPECT_EQ(runCtl("lookup '" + (folder_ / "none.xml").string() + "' M K").exitCode, 3);
    EXPECT_EQ(runCtl("lookup " + file + " M").exitCode, 2);
}

TEST_F(CtlXml, CheckXmlPrintsVerdictAndDecoding) {
    CtlRun run = runCtl("check-xml " + write("good.xml", "<r><a>x</a></r>"));
    EXPECT_EQ(run.exitCode, 0);
    // The 15 bytes are 3 for <r>, 3 for <a>, 1 for x, 4 for </a> and 4 for </r>. Being all ASCII,
    // they decode to 15 wide chars.
    EXPECT_EQ(run.output, "well-formed\nUTF-8 length 15 to 15 wide chars\n");
    run = runCtl("check-xml " + write("bad.xml", "<r><a></r>"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output,
              "End tag 'r' at offset 7 does not match start tag 'a' at offset 3\nUTF-8 length 10 to 10 wide chars\n");
    run = runCtl("check-xml '" + (folder_ / "none.xml").string() + "'");
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.output.find("No such file or directory"), std::string::npos) << run.output;
}

}  // namespace
