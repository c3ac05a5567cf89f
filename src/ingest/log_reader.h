// Reads one log of either kind into a frame sink, and the rules that name the kind and order of
// the logs a user chose.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ingest/read_summary.h"
#include "ingest/received_frame.h"

namespace vorsta {

// The file is read as its kind says, or as what it holds when file.by_content (see RecognizeInput; a file
// that is neither kind is refused with a message and not read). The observer (may be null) hears of its
// start, with the kind it is read as, its progress and its end.
FileReadSummary ReadLogFile(const LogFile& file, FrameSink& sink, ReadObserver* observer);

// A path whose file name ends in ".kss" (any case) is a KISS log, any other a server log.
LogKind LogKindOfPath(const std::string& path);

// KISS logs chosen together are read in alphabetical order, case ignored.
void SortKissPaths(std::vector<std::string>& paths);

enum class InputKind { kKissLog, kServerLog, kContinuum, kNone };

struct InputRecognition {
  InputKind kind = InputKind::kNone;
  std::string error;  // the file could not be read; kind is kNone
};

// What a file dropped or named holds, by its first 64 KiB: KISS framing (a FEND first, or anywhere
// in a ".kss" file), server-log lines ("YYYY-MM-DD hh:nn:ss" UTC, one separator character of any kind,
// HEX) or continuum lines ("YYYY-MM-DD hh:nn:ss,level"), each for most of the first lines. Only an
// empty file is taken by its name. Reads the file, never writes it; a pipe or FIFO is not read here (it
// could be read only once) and goes by its name: ReadLogFile recognises one from what it reads itself.
InputRecognition RecognizeInput(const std::string& path);

// The kind of text or bytes that begin a file (`whole_file`: they are all of it); `name` decides only
// for an empty file, and lets a ".kss" file begin with stray bytes before its first FEND.
InputKind RecognizeHead(std::string_view name, std::span<const uint8_t> head, bool whole_file);

}  // namespace vorsta
