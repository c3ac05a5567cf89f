// The KISS deframer: unescapes a byte stream (a log file or a socket) frame by frame into the frame
// buffer, 1 = command byte, the closing FEND at the frame's last position. Fed with blocks of any
// size; bad framing is skipped and counted, never thrown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>

#include "ingest/frame_buffer.h"

namespace vorsta {

inline constexpr uint8_t kFend = 0xC0;
inline constexpr uint8_t kFesc = 0xDB;
inline constexpr uint8_t kTfend = 0xDC;
inline constexpr uint8_t kTfesc = 0xDD;

struct KissFrame {
  // Positions of the frame buffer the frame takes: 1 the command byte, 2..length-1 the unescaped
  // AX.25 frame, length the closing FEND (or, for a cut frame, the end of the stream; nothing stored).
  int length = 0;
  bool cut = false;  // ended by the end of the stream instead of a closing FEND
};

struct KissDeframerCounts {
  int64_t bytes_skipped = 0;  // bytes outside any frame, the FENDs that end those stretches included
  int frames_too_long = 0;    // frames of more than 512 positions (closing FEND counted), dropped
  int empty_frames = 0;       // FEND directly after an opening FEND
};

enum class KissBoundary { kFrameOpened, kFrameEnded };

class KissDeframer {
 public:
  // Called once for each frame that fits the frame buffer, while the buffer holds it.
  using FrameHandler = std::function<void(const KissFrame&)>;

  KissDeframer(FrameBuffer& buffer, FrameHandler handler);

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

  const KissDeframerCounts& Counts() const { return counts_; }

 private:
  enum class State { kBetweenFrames, kSkipping, kInFrame, kTooLong };

  // fend: the FEND that ends the frame in the block being fed; null at the end of the stream.
  void EndFrame(bool cut, const uint8_t* fend);
  void DropTooLongFrame(const uint8_t* fend);
  void ReportBoundary(KissBoundary boundary, const uint8_t* fend);

  FrameBuffer& buffer_;
  FrameHandler handler_;
  BoundaryHandler boundary_handler_;
  const uint8_t* block_ = nullptr;  // the block being fed
  State state_ = State::kBetweenFrames;
  int length_ = 0;
  bool escape_ = false;
  KissDeframerCounts counts_;
};

}  // namespace vorsta
