#include "ingest/kiss_deframer.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

namespace vorsta {

namespace {

// The first `byte` in [p, end), or end.
const uint8_t* FindByte(const uint8_t* p, const uint8_t* end, uint8_t byte) {
  if (p == end) return end;
  const void* found = std::memchr(p, byte, static_cast<size_t>(end - p));
  return found != nullptr ? static_cast<const uint8_t*>(found) : end;
}

const uint8_t* FindFend(const uint8_t* p, const uint8_t* end) { return FindByte(p, end, kFend); }

}  // namespace

KissDeframer::KissDeframer(FrameHandler handler) : handler_(std::move(handler)) {}

void KissDeframer::Reset() {
  state_ = State::kBetweenFrames;
  length_ = 0;
  escape_ = false;
  counts_ = {};
}

void KissDeframer::Feed(std::span<const uint8_t> bytes) {
  const uint8_t* p = bytes.data();
  const uint8_t* const end = p + bytes.size();
  block_ = p;
  while (p < end) {
    switch (state_) {
      case State::kBetweenFrames:
        // A frame opens only on a FEND of its own; any other byte starts a stretch to skip.
        if (*p == kFend) {
          state_ = State::kInFrame;
          length_ = 0;
          ReportBoundary(KissBoundary::kFrameOpened, p);
        } else {
          state_ = State::kSkipping;
          ++counts_.bytes_skipped;
        }
        ++p;
        break;

      case State::kSkipping: {
        const uint8_t* fend = FindFend(p, end);
        if (fend == end) {
          counts_.bytes_skipped += end - p;
          p = end;
        } else {
          counts_.bytes_skipped += fend - p + 1;
          p = fend + 1;
          state_ = State::kBetweenFrames;
        }
        break;
      }

      case State::kTooLong: {
        // FESC FEND ends a frame too, so the first FEND is the end of the frame.
        const uint8_t* fend = FindFend(p, end);
        p = fend;
        if (fend != end) {
          ++p;
          DropTooLongFrame(fend);
        }
        break;
      }

      case State::kInFrame: {
        if (escape_) {
          // The FESC reserved position length_; TFEND and TFESC stand for FEND and FESC, any other
          // byte is a fault in the stream and is kept as it came, a FEND ending the frame.
          const uint8_t b = *p++;
          escape_ = false;
          const uint8_t value = b == kTfend ? kFend : (b == kTfesc ? kFesc : b);
          frame_[static_cast<size_t>(length_ - 1)] = value;
          if (b == kFend) EndFrame(false, p - 1);
          break;
        }
        // Plain bytes are stored as they come, up to the next FEND or FESC or the end of the room:
        // found with memchr and copied in one go, as most frames hold no escape at all.
        const uint8_t* const limit = p + std::min<ptrdiff_t>(end - p, kMaxPositions - length_);
        const uint8_t* run_end = FindByte(p, limit, kFend);
        run_end = FindByte(p, run_end, kFesc);
        std::memcpy(frame_.data() + length_, p, static_cast<size_t>(run_end - p));
        length_ += static_cast<int>(run_end - p);
        p = run_end;
        if (p == end) break;
        if (p == limit && *p != kFend && *p != kFesc) {
          state_ = State::kTooLong;
          break;
        }

        const uint8_t b = *p++;
        ++length_;
        if (length_ > kMaxPositions) {
          // Even a FEND here leaves no room: the closing FEND would need position 513.
          if (b == kFend) {
            DropTooLongFrame(p - 1);
          } else {
            state_ = State::kTooLong;
          }
          break;
        }
        if (b == kFesc) {
          escape_ = true;
        } else if (length_ == 1) {
          // FEND FEND: an empty frame. Passed over, so that a beacon is never decoded twice; the
          // second FEND opens the next frame, as TNCs that send FEND FEND before each frame expect.
          ++counts_.empty_frames;
          length_ = 0;
          ReportBoundary(KissBoundary::kFrameOpened, p - 1);
        } else {
          EndFrame(false, p - 1);
        }
        break;
      }
    }
  }
}

void KissDeframer::Finish() {
  if (state_ == State::kTooLong) {
    DropTooLongFrame(nullptr);
  } else if (state_ == State::kInFrame) {
    // A FESC just before the end stands for no byte.
    if (escape_) {
      --length_;
      escape_ = false;
    }
    if (length_ == 0) {
      ++counts_.empty_frames;
      state_ = State::kBetweenFrames;
    } else if (++length_ > kMaxPositions) {
      DropTooLongFrame(nullptr);
    } else {
      EndFrame(true, nullptr);
    }
  }
  state_ = State::kBetweenFrames;
}

KissDeframer::CutResult KissDeframer::Cut() {
  CutResult result;
  result.mid_stream = state_ != State::kBetweenFrames;
  result.frame_dropped = state_ == State::kTooLong || (state_ == State::kInFrame && length_ > 0);
  state_ = State::kBetweenFrames;
  length_ = 0;
  escape_ = false;
  return result;
}

void KissDeframer::EndFrame(bool cut, const uint8_t* fend) {
  state_ = State::kBetweenFrames;
  // The last position is the closing FEND, or the end of the stream for a cut frame.
  handler_(KissFrame{std::span<const uint8_t>(frame_.data(), static_cast<size_t>(length_ - 1)), cut});
  ReportBoundary(KissBoundary::kFrameEnded, fend);
}

void KissDeframer::DropTooLongFrame(const uint8_t* fend) {
  ++counts_.frames_too_long;
  escape_ = false;
  state_ = State::kBetweenFrames;
  ReportBoundary(KissBoundary::kFrameEnded, fend);
}

void KissDeframer::ReportBoundary(KissBoundary boundary, const uint8_t* fend) {
  if (boundary_handler_ && fend != nullptr) boundary_handler_(boundary, static_cast<size_t>(fend - block_));
}

}  // namespace vorsta
