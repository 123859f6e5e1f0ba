/*
 * Feeds the bounded reader real files from a temporary folder and checks status, text and problem
 * wording together. The fixture writes a file and hands back its path, which goes straight into
 * the read. Refusals are checked by their exact wording, so rewording a message in the reader
 * breaks these tests.
 */
#include "engine/bounded_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::BoundedFile;

class BoundedFileRead : public ::testing::Test {
 protected:
  fs::path Write(const std::string& name, const std::string& bytes) {
    const fs::path path = dir_ / name;
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  testsupport::TempDir dir_{"bounded"};
};

TEST_F(BoundedFileRead, AFileUpToTheBoundIsReadWholeAndOneByteMoreIsRefusedUnread) {
  const std::string at_bound(1000, 'x');
  const BoundedFile::Result read = BoundedFile::Read(Write("at.txt", at_bound), 1000);
  ASSERT_TRUE(read) << read.problem;
  EXPECT_EQ(read.text, at_bound);

  const BoundedFile::Result empty = BoundedFile::Read(Write("empty.txt", ""), 1000);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty.text, "");

  // The bound is inclusive: 1000 bytes pass above, 1001 are refused, and no partial text is handed
  // back.
  const BoundedFile::Result over = BoundedFile::Read(Write("over.txt", at_bound + "y"), 1000);
  EXPECT_EQ(over.status, BoundedFile::Status::TooLarge);
  EXPECT_TRUE(over.text.empty());
  EXPECT_EQ(over.problem, "is larger than 1000 bytes (1001 bytes)");
}

TEST_F(BoundedFileRead, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
  const fs::path fifo = dir_ / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    fs::path file;
    BoundedFile::Status status;
    const char* problem;
  };
  // A missing parent folder counts as Missing, like a missing file. /dev/zero never reaches an
  // end, so it has to be refused by its type.
  const Case cases[] = {
      {dir_ / "missing.json", BoundedFile::Status::Missing, "does not exist"},
      {dir_ / "missing" / "below.json", BoundedFile::Status::Missing, "does not exist"},
      {dir_.path(), BoundedFile::Status::NotRegular, "is not a regular file"},
      // Opened without waiting for a writer.
      {fifo, BoundedFile::Status::NotRegular, "is not a regular file"},
      {"/dev/zero", BoundedFile::Status::NotRegular, "is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    const auto start = std::chrono::steady_clock::now();
    const BoundedFile::Result read = BoundedFile::Read(c.file, 1024);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(read.status, c.status);
    EXPECT_EQ(read.problem, c.problem);
    EXPECT_FALSE(read);
  }
}

TEST(BoundedFileSize, SizesAreWrittenInTheUnitPeopleRead) {
  struct Case {
    std::uintmax_t bytes;
    const char* text;
  };
  // 1536 / 1024 gives 1.5, while whole results carry no decimals. The 3u keeps the last product
  // unsigned: 3221225472 would overflow a 32-bit int.
  const Case cases[] = {
      {1, "1 byte"},           {512, "512 bytes"},       {1024, "1 KiB"},
      {1536, "1.5 KiB"},       {1024 * 1024, "1 MiB"},   {8 * 1024 * 1024, "8 MiB"},
      {157286400, "150 MiB"},  {3u * 1024 * 1024 * 1024, "3 GiB"},
  };
  for (const Case& c : cases) EXPECT_EQ(BoundedFile::SizeText(c.bytes), c.text) << c.bytes;
}

}  // namespace
