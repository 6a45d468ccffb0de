// SPDX-License-Identifier: MIT
// Picture names of pools written on Windows: backslashes, another letter case, drive letters.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "pool/picturepath.h"

using namespace brimlow;
namespace fs = std::filesystem;

namespace {

// The pool's folder, with the pictures as they lie on a Linux disk.
class PoolFolder {
public:
    PoolFolder() : root_(fs::temp_directory_path() / ("brimlow-picturepath-" + std::to_string(::getpid())))
    {
        fs::remove_all(root_);
        for (const char* file :
             {"pool/x.png", "pool/Pics/Saturn.PNG", "pool/Sub/Deep/Y.png", "pool/Moon.png", "pool/moon.PNG",
              "pool/\xC3\xBC"
              "ber.png",
              "elsewhere/abs.png", "pool/back\\slash.png"}) {
            fs::create_directories((root_ / file).parent_path());
            std::ofstream(root_ / file) << "picture";
        }
        fs::create_directories(root_ / "pool/Folder.png");
    }
    ~PoolFolder()
    {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path pool() const { return root_ / "pool"; }
    fs::path root() const { return root_; }

private:
    fs::path root_;
};

struct NameCase {
    const char* name;
    std::string picture; // as the pool writes it; "@" stands for the absolute root folder
    std::string found;   // below the root folder; empty: not found
};

const std::vector<NameCase> NameCases = {
    {"AsWritten", "x.png", "pool/x.png"},
    {"BackslashInTheName", "back\\slash.png", "pool/back\\slash.png"},
    {"BackslashAsSeparator", "Pics\\Saturn.PNG", "pool/Pics/Saturn.PNG"},
    {"OtherCase", "PICS/saturn.png", "pool/Pics/Saturn.PNG"},
    {"BackslashAndOtherCase", "pics\\saturn.png", "pool/Pics/Saturn.PNG"},
    {"DeepFoldersOtherCase", "sub\\DEEP\\y.PNG", "pool/Sub/Deep/Y.png"},
    {"FirstMatchInNameOrder", "MOON.PNG", "pool/Moon.png"},
    {"ExactNameBeforeOtherCase", "moon.PNG", "pool/moon.PNG"},
    {"CaseOfLatinLetters",
     "\xC3\x9C"
     "BER.png",
     "pool/\xC3\xBC"
     "ber.png"},
    {"DriveLetterNameBesideThePool", "C:\\Users\\Tom\\Quiz\\x.png", "pool/x.png"},
    {"DriveLetterWithItsFolder", "D:\\Quiz\\pics\\saturn.png", "pool/Pics/Saturn.PNG"},
    {"DriveLetterForwardSlashes", "c:/Quiz/Sub/Deep/y.png", "pool/Sub/Deep/Y.png"},
    {"AbsolutePath", "@/elsewhere/abs.png", "elsewhere/abs.png"},
    {"Missing", "pics\\jupiter.png", ""},
    {"MissingDriveLetter", "C:\\pics\\jupiter.png", ""},
    {"FolderIsNoPicture", "folder.png", ""},
    {"Empty", "", ""},
    {"FileIsNoFolder", "x.png\\y.png", ""},
};

class PicturePathTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(PicturePathTest, FindsThePictureAFolderHolds)
{
    const PoolFolder folder;
    const NameCase& c = GetParam();
    std::string picture = c.picture;
    if (picture.starts_with('@'))
        picture = folder.root().string() + picture.substr(1);
    const fs::path found = ResolvePicturePath(folder.pool(), picture);
    if (c.found.empty())
        EXPECT_TRUE(found.empty()) << found;
    else
        EXPECT_EQ(found.lexically_normal(), (folder.root() / c.found).lexically_normal());
    // The same answer on every run.
    EXPECT_EQ(ResolvePicturePath(folder.pool(), picture), found);
}

INSTANTIATE_TEST_SUITE_P(Names, PicturePathTest, ::testing::ValuesIn(NameCases),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
