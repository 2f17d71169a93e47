// The host folder DOS starts in: the one named, the working directory when
// it holds DATA, otherwise (for the window) the program's own folder, or
// the installed data's folder beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/shared/host.h"
#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

// Checks the choice of folder against the real file system: each test starts with the scratch
// folder as its working directory, and some add DATA folders to move the choice. The working
// directory belongs to the whole process, so TearDown() has to put it back before the scratch
// folder's object goes. The last test takes the choice on into the machine's set-up, where a
// missing folder is refused.
class DosDirectory : public testing::Test {
  protected:
    void SetUp() override { fs::current_path(folder); }
    void TearDown() override { fs::current_path(before); }
    testing_support::ScratchDir scratch{"vellumark-dos-dir"};
    // Built from scratch, so it must stay declared after it.
    const fs::path folder = scratch.path();
    // Read when the fixture is built, before SetUp() moves away.
    const fs::path before = fs::current_path();
};

TEST_F(DosDirectory, TheWindowStartsInTheWorkingDirectoryOnlyWhenItHoldsData) {
    host::Options window;
    // This test's own binary is the program here.
    const fs::path program = fs::read_symlink("/proc/self/exe").parent_path();
    EXPECT_EQ(host::dos_directory(window), program.string());
    fs::create_directory(folder / "Data"); // DOS's names match in any case
    EXPECT_EQ(host::dos_directory(window), folder.string());
    // The matching folder has to go first, or it would still be found beside the file.
    fs::remove(folder / "Data");
    std::ofstream(folder / "DATA") << "a file, not a folder";
    EXPECT_EQ(host::dos_directory(window), program.string());
}

// Each DATA folder is added at a place that goes before those already there, which stay, so the
// checks prove the order of the places and not just that each is found.
TEST_F(DosDirectory, AnInstalledWindowFindsItsDataInShareVellumark) {
    // PREFIX/bin/vellumark with PREFIX/share/vellumark/DATA; the working
    // directory (this test's scratch folder) holds no DATA.
    const fs::path prefix = folder / "prefix";
    fs::create_directories(prefix / "bin");
    const std::string bin = (prefix / "bin").string();
    host::Options window;
    EXPECT_EQ(host::dos_directory(window, bin), bin) << "no data anywhere: the program's folder";
    fs::create_directories(prefix / "share" / "vellumark" / "DATA");
    // The answer is the folder that holds DATA, not DATA itself.
    EXPECT_EQ(host::dos_directory(window, bin), (prefix / "share" / "vellumark").string());
    fs::create_directory(prefix / "bin" / "DATA");
    EXPECT_EQ(host::dos_directory(window, bin), bin) << "DATA beside the program comes first";
    fs::create_directory(folder / "DATA");
    EXPECT_EQ(host::dos_directory(window, bin), folder.string()) << "the working directory first";
    window.headless = true;
    EXPECT_EQ(host::dos_directory(window, bin), ".");
}

TEST_F(DosDirectory, TheHarnessStaysInTheWorkingDirectoryAndANamedFolderWins) {
    char arg0[] = "vellumark", option[] = "--dos-dir", value[] = "/srv/pictures";
    char* argv[] = {arg0, option, value, nullptr};
    host::Options parsed;
    int status = -1;
    ASSERT_TRUE(host::parse_options(3, argv, &parsed, &status));
    EXPECT_EQ(parsed.dos_dir, "/srv/pictures");
    host::Options headless;
    headless.headless = true;
    EXPECT_EQ(host::dos_directory(headless), ".");
    host::Options named;
    named.dos_dir = "/srv/pictures";
    // The name comes back as given; whether it is a folder is for configure_machine() to find out.
    EXPECT_EQ(host::dos_directory(named), "/srv/pictures");
    named.headless = true;
    EXPECT_EQ(host::dos_directory(named), "/srv/pictures");
}

TEST_F(DosDirectory, AMachineIsNotSetUpInAFolderThatIsNotThere) {
    host::Options named;
    named.dos_dir = (folder / "missing").string();
    platform::Machine machine;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(host::configure_machine(machine, named));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "vellumark: --dos-dir " + named.dos_dir + " is not a folder\n");
    named.dos_dir = folder.string();
    // The same machine can still be set up after the refusal.
    EXPECT_TRUE(host::configure_machine(machine, named));
    EXPECT_EQ(machine.dos.current_directory, folder.string());
}

} // namespace
