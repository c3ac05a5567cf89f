#include "ingest/printable_text.h"

namespace vorsta {

std::string PrintableText(std::string_view text) {
  std::string printable;
  printable.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7f) {
      printable.push_back('?');
    } else if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0 &&
               static_cast<unsigned char>(text[i + 1]) >= 0x80) {
      // U+0080 to U+009F: CSI (U+009B) and OSC (U+009D) among them begin sequences as ESC [ and ESC ] do.
      printable.push_back('?');
      ++i;
    } else {
      printable.push_back(text[i]);
    }
  }
  return printable;
}

}  // namespace vorsta
