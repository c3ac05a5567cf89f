// The KISS deframer: unescapes a byte stream (a log file or a socket) frame by frame: the command
// byte and the AX.25 frame, at most 511 bytes (512 positions with the closing FEND). Fed with blocks
// of any size; bad framing is skipped and counted, never thrown.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>

namespace vorsta {

inline constexpr uint8_t kFend = 0xC0;
inline constexpr uint8_t kFesc = 0xDB;
inline constexpr uint8_t kTfend = 0xDC;
inline constexpr uint8_t kTfesc = 0xDD;

struct KissFrame {
  // The command byte first, then the unescaped AX.25 frame; valid during the handler's call only.
  // Empty for FESC FEND straight after the opening FEND.
  std::span<const uint8_t> bytes;
  bool cut = false;  // ended by the end of the stream instead of a closing FEND
};

struct KissDeframerCounts {
  int64_t bytes_skipped = 0;    // bytes outside any frame, the FENDs that end those stretches included
  int64_t frames_too_long = 0;  // frames of more than 512 positions (closing FEND counted), dropped
  int64_t empty_frames = 0;     // FEND directly after an opening FEND
};

enum class KissBoundary { kFrameOpened, kFrameEnded };

class KissDeframer {
 public:
  // The longest frame kept: 512 positions, the closing FEND counted, as TNCs of the satellite's
  // ground stations frame at most 512 bytes.
  static constexpr int kMaxPositions = 512;

  // Called once for each frame that fits.
  using FrameHandler = std::function<void(const KissFrame&)>;

  explicit KissDeframer(FrameHandler handler);

  // Optional, for a caller that keeps the raw bytes of each frame (a live session's log): told at the
  // FEND that opens a frame and at the FEND that closes or drops it (after the frame handler), with
  // that FEND's offset in the block being fed. A frame ended by Finish() is not reported.
  using BoundaryHandler = std::function<void(KissBoundary, size_t offset)>;
  void SetBoundaryHandler(BoundaryHandler handler) { boundary_handler_ = std::move(handler); }

  // Start of a new stream: outside any frame, no escape pending, counts at zero.
  void Reset();
  void Feed(std::span<const uint8_t> bytes);
  // End of the stream: an open frame is handed over as cut, one that is too long is counted.
  void Finish();

  struct CutResult {
    bool mid_stream = false;     // the stream was inside a frame or a stretch of skipped bytes
    bool frame_dropped = false;  // a frame with bytes was in progress and is lost
  };
  // The stream broke off (a dropped connection) and goes on with bytes that do not continue it: the
  // frame in progress is dropped, never joined to the next bytes, and reading goes on outside any
  // frame.
  CutResult Cut();

  // Inside a frame or a stretch of skipped bytes: the stream is not at a frame boundary.
  bool MidStream() const { return state_ != State::kBetweenFrames; }

  const KissDeframerCounts& Counts() const { return counts_; }

 private:
  enum class State { kBetweenFrames, kSkipping, kInFrame, kTooLong };

  // fend: the FEND that ends the frame in the block being fed; null at the end of the stream.
  void EndFrame(bool cut, const uint8_t* fend);
  void DropTooLongFrame(const uint8_t* fend);
  void ReportBoundary(KissBoundary boundary, const uint8_t* fend);

  FrameHandler handler_;
  BoundaryHandler boundary_handler_;
  const uint8_t* block_ = nullptr;  // the block being fed
  State state_ = State::kBetweenFrames;
  int length_ = 0;  // positions taken so far: the command byte is position 1
  std::array<uint8_t, kMaxPositions> frame_{};
  bool escape_ = false;
  KissDeframerCounts counts_;
};

}  // namespace vorsta
