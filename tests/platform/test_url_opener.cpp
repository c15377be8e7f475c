/*
 * Checks which addresses platform::openUrl passes to the installed opener, and that the real
 * opener starts xdg-open directly, without a shell. The plain tests use a recording opener or look
 * at the command as a list of strings. The XdgOpenerTest fixture puts a script named xdg-open on
 * PATH and reads back the arguments it was given. The installed opener and PATH belong to the
 * whole process, so what a test changes is set back before the next one runs.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/url_opener.h"
#include "support/temp_dir.h"

namespace {

TEST(UrlOpener, OnlyWebAddressesAreHandedOn) {
    struct Case {
        std::string address;
        bool accepted;
    };
    const Case cases[] = {
        {"https://nembrel.example/", true},
        {"http://example.org/a?b=1&c=%20", true},
        {"https://", false},
        {"ftp://example.org/", false},
        {"file:///etc/passwd", false},
        {"-a", false},
        {"--help https://example.org/", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n", false},
        {"https://example.org/\x7f", false},
        {"https://example.org/\xc3\xa9", false},
        {"", false},
        {"https://" + std::string(247, 'a'), true},
        {"https://" + std::string(248, 'a'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(platform::isWebAddress(c.address), c.accepted);
        platform::RecordingUrlOpener recorder;
        // The opener writes into this iteration's recorder, which is gone at the end of the loop
        // body, so another opener has to be installed before openUrl is called again.
        platform::installUrlOpener(recorder.opener());
        EXPECT_EQ(platform::openUrl(c.address.c_str()), c.accepted);
        EXPECT_EQ(recorder.opened.size(), c.accepted ? 1u : 0u);
    }
    platform::installUrlOpener(platform::noUrlOpener());
    EXPECT_FALSE(platform::openUrl(nullptr));
    EXPECT_FALSE(platform::openUrl("https://nembrel.example/"));
}

TEST(UrlOpener, TheAddressIsOneArgumentOfXdgOpen) {
    const char* address = "https://example.org/?q=1;rm&x=$(id)'\"|`";
    // The semicolon, quotes and $(id) must arrive unchanged in the second element; any quoting or
    // splitting would make the two vectors differ.
    EXPECT_EQ(platform::urlOpenerCommand(address), (std::vector<std::string>{"xdg-open", address}));
}

// Runs the real opener with a stand-in "xdg-open" first on the search path.
class XdgOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        savedPath = path != nullptr ? path : "";
        // The script writes its argument count and first argument to args.tmp and then renames it,
        // so args.txt appears only once it is complete. arguments() waits for that name.
        std::string script =
            "#!/bin/sh\n"
            "printf '%s\\n' \"$#\" \"$1\" > \"" + folder.file("args.tmp") + "\"\n"
            "mv \"" + folder.file("args.tmp") + "\" \"" + folder.file("args.txt") + "\"\n";
        ASSERT_TRUE(folder.write("bin/xdg-open", script));
        ASSERT_EQ(chmod(folder.file("bin/xdg-open").c_str(), 0755), 0);
        platform::installUrlOpener(platform::xdgUrlOpener());
    }
    // GoogleTest calls this even when an ASSERT in SetUp has failed; savedPath is set before the
    // first of them.
    void TearDown() override {
        setenv("PATH", savedPath.c_str(), 1);
        platform::installUrlOpener(platform::noUrlOpener());
    }
    // What the stand-in wrote, once it has run (it runs on its own).
    std::string arguments() {
        // Waits at most 500 x 10 ms, about 5 seconds.
        for (int i = 0; i < 500 && !folder.exists("args.txt"); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::vector<uint8_t> bytes = folder.read("args.txt");
        return std::string(bytes.begin(), bytes.end());
    }

    support::TempDir folder;
    std::string savedPath;
};

TEST_F(XdgOpenerTest, RunsXdgOpenWithTheAddressAsItsOnlyArgumentAndNoShell) {
    setenv("PATH", (folder.file("bin") + ":/usr/bin:/bin").c_str(), 1);
    // A shell would run the command after the semicolon.
    std::string address = "https://example.org/?a=1;touch${IFS}" + folder.file("shell-ran") + ";b=$(id)";
    ASSERT_TRUE(platform::openUrl(address.c_str()));
    EXPECT_EQ(arguments(), "1\n" + address + "\n");
    EXPECT_FALSE(folder.exists("shell-ran"));
}

TEST_F(XdgOpenerTest, FailsWhenThereIsNoXdgOpen) {
    // The whole PATH is replaced, so an xdg-open installed on the machine is not found either.
    setenv("PATH", folder.file("nothing-here").c_str(), 1);
    EXPECT_FALSE(platform::openUrl("https://nembrel.example/"));
}

TEST_F(XdgOpenerTest, FailsWhenXdgOpenCannotBeRun) {
    // Executable, but neither a program nor a script: the exec fails.
    ASSERT_TRUE(folder.write("broken/xdg-open", std::string("\x01\x02 not a program")));
    ASSERT_EQ(chmod(folder.file("broken/xdg-open").c_str(), 0755), 0);
    setenv("PATH", folder.file("broken").c_str(), 1);
    EXPECT_FALSE(platform::openUrl("https://nembrel.example/"));
}

}  // namespace
