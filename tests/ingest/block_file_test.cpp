/*
 * Tests BlockFile, which opens a path and hands out its bytes in blocks of at most kBlockSize,
 * until an empty block marks the end. A regular file reports its size, and a FIFO reports 0.
 * BytesRead counts the bytes handed out, and Error names the path when the file cannot be opened.
 * The continuum merge reads "-" as standard input through the same path.
 */
#include "ingest/block_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "ingest/continuum_store.h"
#include "support/temp_folder.h"

namespace vorsta {
namespace {

// More than one block, with a line end at a block edge.
std::string PassText() {
  std::string text;
  // Short lines are added until the text reaches three blocks, so reading it takes several blocks.
  for (int i = 0; text.size() < 3 * BlockFile::kBlockSize; ++i)
    text += "t" + std::to_string(i) + ";-85.5\r\n";
  return text;
}

std::string ReadBlocks(BlockFile& file) {
  std::string bytes;
  // An empty block ends the loop; every block before it must be no larger than kBlockSize.
  for (auto block = file.NextBlock(); !block.empty(); block = file.NextBlock()) {
    EXPECT_LE(block.size(), BlockFile::kBlockSize);
    bytes.append(reinterpret_cast<const char*>(block.data()), block.size());
  }
  return bytes;
}

void WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    // The loop stops on an error or a zero-byte write, so it cannot spin forever.
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
}

TEST(BlockFile, ARegularFileKnowsItsSize) {
  TempFolder folder;
  const std::string text = PassText();
  BlockFile file(folder.Write("pass.csv", text));
  ASSERT_TRUE(file.IsOpen()) << file.Error();
  EXPECT_EQ(file.Size(), static_cast<int64_t>(text.size()));
  EXPECT_EQ(ReadBlocks(file), text);
  EXPECT_EQ(file.BytesRead(), static_cast<int64_t>(text.size()));
  EXPECT_EQ(file.Error(), "");
}

// A FIFO is read once, in order, as it is written; its size is unknown.
TEST(BlockFile, AFifoIsReadOnceToItsEnd) {
  TempFolder folder;
  const std::string path = folder.File("pass.fifo");
  // The FIFO must exist before either side opens it.
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  const std::string text = PassText();
  std::thread writer([&] {
    // Opening for writing waits until the reader opens the FIFO, which is why the writer runs in
    // its own thread.
    const int fd = ::open(path.c_str(), O_WRONLY);
    WriteAll(fd, text);
    ::close(fd);
  });
  BlockFile file(path);
  ASSERT_TRUE(file.IsOpen()) << file.Error();
  // A FIFO has no size to ask for, so it reports 0.
  EXPECT_EQ(file.Size(), 0);
  EXPECT_EQ(ReadBlocks(file), text);
  writer.join();
}

// "-" is standard input, here a pipe, and the continuum merge reads it like a file.
TEST(BlockFile, StandardInputIsAPipeNamedDash) {
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  const int saved_stdin = ::dup(STDIN_FILENO);
  // Standard input is swapped for the pipe's read end and restored afterwards, so the rest of the
  // test program gets its own back.
  ASSERT_GE(::dup2(pipe_fds[0], STDIN_FILENO), 0);
  ::close(pipe_fds[0]);
  const std::string text = PassText();
  std::thread writer([&] {
    // Closing the write end after the last byte gives the reader its end of input.
    WriteAll(pipe_fds[1], text);
    ::close(pipe_fds[1]);
  });

  ContinuumStore store;
  const ContinuumMergeSummary summary = MergeContinuumFile("-", store);
  writer.join();
  ::dup2(saved_stdin, STDIN_FILENO);
  ::close(saved_stdin);

  EXPECT_EQ(summary.error, "");
  ContinuumStore from_text;
  MergeContinuumText(text, from_text);
  // Reading through the pipe must give the same rows as merging the same text in memory.
  EXPECT_EQ(summary.rows_added, static_cast<int64_t>(from_text.RowCount()));
  EXPECT_EQ(store.RowCount(), from_text.RowCount());
}

TEST(BlockFile, WhatCannotBeReadIsNamed) {
  TempFolder folder;
  // A missing file, a folder and an empty path must all fail to open.
  for (const std::string& path : {folder.File("missing.csv"), folder.Path().string(), std::string()}) {
    BlockFile file(path);
    EXPECT_FALSE(file.IsOpen()) << path;
    EXPECT_NE(file.Error(), "") << path;
    // The error message must contain the path that failed.
    EXPECT_NE(file.Error().find(path), std::string::npos) << file.Error();
    // A file that did not open hands out only the empty block.
    EXPECT_TRUE(file.NextBlock().empty());
  }
}

}  // namespace
}  // namespace vorsta
