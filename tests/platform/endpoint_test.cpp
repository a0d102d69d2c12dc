#include "platform/endpoint.hpp"

#include "core/names.hpp"
#include "platform/folders.hpp"
#include "tests/support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace zr::platform {
namespace {

std::optional<Message> waitForMessage(Endpoint& endpoint) {
    pollfd pfd{endpoint.fd(), POLLIN, 0};
    for (int i = 0; i < 50; ++i) {
        if (auto message = endpoint.receive()) return message;
        ::poll(&pfd, 1, 100);
    }
    return std::nullopt;
}

TEST(Endpoint, MessagesArriveInOrderFromAnotherProcess) {
    test::TempEnvironment environment;
    auto endpoint = Endpoint::bind(names::kTitleConfig);
    ASSERT_TRUE(endpoint);
    EXPECT_TRUE(titlePresent(names::kTitleConfig));

    const int count = 8;
    const pid_t child = ::fork();
    if (child == 0) {
        bool ok = true;
        for (int i = 0; i < count; ++i) ok = post(names::kTitleConfig, msg::kProgress, i % 4 + 1, i - 1) && ok;
        ::_exit(ok ? 0 : 1);
    }
    for (int i = 0; i < count; ++i) {
        const auto message = waitForMessage(*endpoint);
        ASSERT_TRUE(message) << "message " << i;
        EXPECT_EQ(*message, (Message{msg::kProgress, i % 4 + 1, i - 1, 0, {}}));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(Endpoint, AFullQueueDropsThePostAndSaysSo) {
    // A receiver that stopped reading: posting to it never waits.
    test::TempEnvironment environment;
    auto stuck = Endpoint::bind(names::kTitleConfig);
    ASSERT_TRUE(stuck);
    int delivered = 0;
    PostResult result = PostResult::delivered;
    for (; delivered < 10'000; ++delivered) {
        result = tryPost(names::kTitleConfig, Message{msg::kProgress, 1, delivered, 0, {}});
        if (result != PostResult::delivered) break;
    }
    EXPECT_EQ(result, PostResult::queueFull);
    EXPECT_GT(delivered, 0);
    EXPECT_FALSE(post(names::kTitleConfig, msg::kClose));
    EXPECT_EQ(tryPost(names::kTitleLantern, Message{msg::kClose, 0, 0, 0, {}}), PostResult::noReceiver);

    for (int i = 0; i < delivered; ++i) {
        const auto message = stuck->receive();
        ASSERT_TRUE(message);
        EXPECT_EQ(message->lParam, i) << "what was queued arrives in order";
    }
    EXPECT_TRUE(post(names::kTitleConfig, msg::kClose)) << "room again once the receiver reads";
}

TEST(Endpoint, TitlesNeverRemoveALiveSocketOfAnyKind) {
    test::TempEnvironment environment;
    const auto titles = titlesFolder();
    ASSERT_TRUE(titles);
    EXPECT_NE(*titles, *runtimeFolder()) << "titles live apart from the bus and the locks";
    for (int type : {SOCK_STREAM, SOCK_SEQPACKET, SOCK_DGRAM}) {
        const std::string title = "busy-" + std::to_string(type);
        const auto path = *titles / title;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.native().size() + 1);
        const UniqueFd server(::socket(AF_UNIX, type, 0));
        ASSERT_EQ(::bind(server.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        if (type != SOCK_DGRAM) {
            ASSERT_EQ(::listen(server.get(), 4), 0);
        }
        BindError error = BindError::None;
        EXPECT_FALSE(Endpoint::bind(title, &error)) << type;
        EXPECT_EQ(error, BindError::AlreadyBound);
        EXPECT_TRUE(std::filesystem::is_socket(path)) << "the live socket stays";
    }
    test::writeBytes(*titles / "a file", "not a socket");
    EXPECT_FALSE(Endpoint::bind("a file"));
    EXPECT_EQ(test::readBytes(*titles / "a file"), "not a socket");
}

TEST(Endpoint, ATitleHasOneHolder) {
    test::TempEnvironment environment;
    BindError error = BindError::None;
    auto first = Endpoint::bind(names::kTitleHid, &error);
    ASSERT_TRUE(first);
    EXPECT_FALSE(Endpoint::bind(names::kTitleHid, &error));
    EXPECT_EQ(error, BindError::AlreadyBound);
    first.reset();
    EXPECT_FALSE(titlePresent(names::kTitleHid));
    EXPECT_TRUE(Endpoint::bind(names::kTitleHid));

    for (std::string_view bad : {"", "a/b", ".hidden", "ZR440_Hid.owner"}) {
        EXPECT_FALSE(Endpoint::bind(bad, &error));
        EXPECT_EQ(error, BindError::BadTitle);
    }
}

TEST(Endpoint, AHolderThatDiedLeavesNoTitle) {
    test::TempEnvironment environment;
    const pid_t child = ::fork();
    if (child == 0) {
        auto endpoint = Endpoint::bind(names::kTitleLantern);
        ::_exit(endpoint ? 0 : 1);  // ends without giving the title back
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(std::filesystem::exists(*titlesFolder() / std::string(names::kTitleLantern)));
    EXPECT_FALSE(titlePresent(names::kTitleLantern));
    EXPECT_FALSE(post(names::kTitleLantern, msg::kClose));
    EXPECT_TRUE(Endpoint::bind(names::kTitleLantern)) << "the stale socket is replaced";
}

TEST(Endpoint, CopyDataCarriesTheOsdPath) {
    test::TempEnvironment environment;
    auto endpoint = Endpoint::bind(names::kTitleOsd);
    ASSERT_TRUE(endpoint);
    const std::string path = "/usr/lib/zr440/OSD/Profile 2.png";
    ASSERT_TRUE(sendCopyData(names::kTitleOsd, 0, osdPathBlock(path)));
    const auto message = waitForMessage(*endpoint);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->message, msg::kCopyData);
    EXPECT_EQ(message->copyData.size(), msg::kOsdBlockBytes);
    EXPECT_EQ(osdPathFromBlock(message->copyData), path);
}

TEST(Endpoint, MalformedDatagramsAreDropped) {
    test::TempEnvironment environment;
    auto endpoint = Endpoint::bind(names::kTitleProgress);
    ASSERT_TRUE(endpoint);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (*titlesFolder() / std::string(names::kTitleProgress)).string();
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const UniqueFd raw(::socket(AF_UNIX, SOCK_DGRAM, 0));
    auto sendRaw = [&](const std::vector<std::uint8_t>& bytes) {
        ::sendto(raw.get(), bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    };
    std::vector<std::uint8_t> good = encodeMessage({msg::kProgress, 2, 50, 0, {}});
    sendRaw({1, 2, 3});
    sendRaw(std::vector<std::uint8_t>(good.begin(), good.end() - 1));
    std::vector<std::uint8_t> withTail = good;
    withTail.push_back(0);
    sendRaw(withTail);
    sendRaw(std::vector<std::uint8_t>(9000, 0xAB));
    sendRaw(good);
    const auto message = waitForMessage(*endpoint);
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, (Message{msg::kProgress, 2, 50, 0, {}}));
    EXPECT_FALSE(endpoint->receive());
}

TEST(Message, WireFormRoundTripsAndRefusesDamage) {
    const Message copy{msg::kCopyData, 0, 0, 7, {1, 2, 3}};
    EXPECT_EQ(decodeMessage(encodeMessage(copy)), copy);
    const Message plain{msg::kProgress, 4, -1, 0, {}};
    EXPECT_EQ(decodeMessage(encodeMessage(plain)), plain);

    auto payloadOnPlain = encodeMessage(plain);
    payloadOnPlain.push_back(1);
    payloadOnPlain[32] = 1;  // claims one byte of copied data on a message that carries none
    EXPECT_FALSE(decodeMessage(payloadOnPlain));
    auto badMagic = encodeMessage(plain);
    badMagic[0] ^= 1;
    EXPECT_FALSE(decodeMessage(badMagic));
}

}  // namespace
}  // namespace zr::platform
