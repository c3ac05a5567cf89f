/*
 * Checks the AX.25 header and address parsers three ways: against the first frame of the sample
 * server log, against frames built by hand from hex text, and against single seven-byte addresses.
 * Bytes and Joined turn lists of hex pieces into frame bytes. ParseAx25Header splits those bytes
 * into addresses, control, an optional PID and the offset of the information field. Each table
 * case is then checked field by field. The address constants hold six shifted call characters
 * followed by the SSID byte, whose low bit marks the last address of the field.
 */
#include "decode/ax25_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ingest/server_log_reader.h"
#include "support/decoding_sink.h"

namespace vorsta {
namespace {

// Hexadecimal pairs, blanks between them ignored.
std::vector<uint8_t> Bytes(std::string_view hex) {
  // A pair that is not hexadecimal makes std::stoi throw; an odd digit left at the end never
  // completes a pair and adds no byte.
  std::vector<uint8_t> bytes;
  std::string pair;
  for (const char c : hex) {
    if (c == ' ') continue;
    pair.push_back(c);
    if (pair.size() == 2) {
      bytes.push_back(static_cast<uint8_t>(std::stoi(pair, nullptr, 16)));
      pair.clear();
    }
  }
  return bytes;
}

// Addresses as AX.25 writes them (characters shifted left by one bit, then the SSID byte).
constexpr std::string_view kQt4vrs = "A2A868ACA4A6 60";          // QT4VRS, SSID 0
constexpr std::string_view kCqLast = "86A240404040 E1";          // CQ, SSID 0, last address
// In the SSID byte, bit 0x01 ends the address field, bits 1 to 4 hold the SSID and 0x80 is the C
// or H bit, so E0 differs from E1 only in leaving the field open for repeaters.
constexpr std::string_view kCqNotLast = "86A240404040 E0";       // CQ, SSID 0, repeaters follow
constexpr std::string_view kRelay1Repeated = "A48A9882B240 E2";  // RELAY-1, has repeated (H bit)
// (0x65 >> 1) & 0x0F = 2 gives the -2, and 0x65 & 0x01 closes the address field.
constexpr std::string_view kWide22Last = "AE92888A6440 65";      // WIDE2-2, last address

// Every piece gets a blank after it, the last one included; Bytes skips blanks, so the trailing
// blank adds no byte.
std::string Joined(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (const std::string_view piece : pieces) text.append(piece).push_back(' ');
  return text;
}

// The first beacon of the sample server log: the header every VORSTA beacon carries.
TEST(Ax25Header, SampleBeacon) {
  // ReadServerLog hands each frame it reads to the sink; when none arrives, the assertion message
  // prints the reader's error.
  DecodingSink sink;
  const FileReadSummary read = ReadServerLog(std::string(VORSTA_SAMPLES_DIR) + "/pass_71146.log", sink);
  ASSERT_FALSE(sink.frames.empty()) << read.error;
  const std::vector<uint8_t>& frame = sink.frames.front();
  const std::optional<Ax25Header> header = ParseAx25Header(frame);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->destination.Text(), "QT4VRS");
  EXPECT_EQ(header->destination.Ssid(), 0);
  // The raw byte is kept beside the parsed SSID, so the framing bits (0x60 here, 0xE1 on the
  // source) can still be compared.
  EXPECT_EQ(header->destination.ssid_byte, 0x60);
  EXPECT_EQ(header->source.Text(), "CQ");
  EXPECT_EQ(header->source.Ssid(), 0);
  EXPECT_EQ(header->source.ssid_byte, 0xE1);
  EXPECT_TRUE(header->Repeaters().empty());
  EXPECT_EQ(header->control, 0x03);
  EXPECT_EQ(header->pid, 0xF0);
  // 7 destination bytes + 7 source bytes + control + PID = 16.
  EXPECT_EQ(header->info_offset, 16u);
  ASSERT_EQ(header->Info(frame).size(), frame.size() - 16);
  EXPECT_EQ(header->Info(frame)[6], 3) << "the beacon mark, seventh byte of the information field";
}

// Frames written by hand from the AX.25 address and control field layouts.
TEST(Ax25Header, FramesOfEachShape) {
  // Eight is the most repeaters the address field may carry: 2 + 8 addresses of 7 bytes, then
  // control and PID, put the information field at 72. One more repeater must make the parse fail.
  const std::string eight_repeaters =
      Joined({kQt4vrs, kCqNotLast, kRelay1Repeated, kRelay1Repeated, kRelay1Repeated, kRelay1Repeated,
              kRelay1Repeated, kRelay1Repeated, kRelay1Repeated, kWide22Last, "03 F0"});
  const std::string nine_repeaters =
      Joined({kQt4vrs, kCqNotLast, kRelay1Repeated, kRelay1Repeated, kRelay1Repeated, kRelay1Repeated,
              kRelay1Repeated, kRelay1Repeated, kRelay1Repeated, kRelay1Repeated, kWide22Last, "03 F0"});
  const struct {
    const char* name;
    std::string hex;
    bool parses;
    size_t repeaters = 0;
    uint8_t control = 0;
    std::optional<uint8_t> pid = std::nullopt;
    size_t info_offset = 0;
  } cases[] = {
      {"UiFrame", Joined({kQt4vrs, kCqLast, "03 F0 4142"}), true, 0, 0x03, 0xF0, 16},
      {"UiFramePollBit", Joined({kQt4vrs, kCqLast, "13 F0 41"}), true, 0, 0x13, 0xF0, 16},
      {"UiFrameEmptyInfo", Joined({kQt4vrs, kCqLast, "03 F0"}), true, 0, 0x03, 0xF0, 16},
      {"IFrame", Joined({kQt4vrs, kCqLast, "22 CF 41"}), true, 0, 0x22, 0xCF, 16},
      {"SupervisoryNoPid", Joined({kQt4vrs, kCqLast, "41"}), true, 0, 0x41, std::nullopt, 15},
      {"UnnumberedNoPid", Joined({kQt4vrs, kCqLast, "3F"}), true, 0, 0x3F, std::nullopt, 15},
      {"TwoRepeaters", Joined({kQt4vrs, kCqNotLast, kRelay1Repeated, kWide22Last, "03 F0 41"}), true, 2, 0x03,
       0xF0, 30},
      {"EightRepeaters", eight_repeaters, true, 8, 0x03, 0xF0, 72},
      {"NineRepeaters", nine_repeaters, false},
      {"Empty", "", false},
      {"DestinationOnly", std::string(kQt4vrs), false},
      {"AddressFieldEndsAfterDestination", Joined({"A2A868ACA4A6 61", kCqLast, "03 F0"}), false},
      {"AddressFieldEndsInCall", Joined({"A3A868ACA4A6 60", kCqLast, "03 F0"}), false},
      {"AddressFieldNeverEnds", Joined({kQt4vrs, kCqNotLast}), false},
      {"NoControl", Joined({kQt4vrs, kCqLast}), false},
      {"UiFrameWithoutPid", Joined({kQt4vrs, kCqLast, "03"}), false},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> frame = Bytes(c.hex);
    const std::optional<Ax25Header> header = ParseAx25Header(frame);
    // AddressFieldEndsInCall shows the header parser refusing a set low bit in a call character,
    // which ParseAx25Address on its own accepts in AddressCallAndText.
    ASSERT_EQ(header.has_value(), c.parses) << c.name;
    if (!header) continue;
    EXPECT_EQ(header->destination, Ax25Address::Of("QT4VRS", 0x60)) << c.name;
    EXPECT_EQ(header->source.Text(), "CQ") << c.name;
    EXPECT_EQ(header->repeater_count, c.repeaters) << c.name;
    EXPECT_EQ(header->control, c.control) << c.name;
    EXPECT_EQ(header->pid, c.pid) << c.name;
    EXPECT_EQ(header->info_offset, c.info_offset) << c.name;
    // Info is the rest of the frame from info_offset, so an empty information field gives size 0
    // rather than a failed parse.
    EXPECT_EQ(header->Info(frame).size(), frame.size() - c.info_offset) << c.name;
  }
  // cases[6] is TwoRepeaters; the table order must stay as it is for this index to keep pointing
  // at it.
  const std::vector<uint8_t> repeated = Bytes(cases[6].hex);
  const std::optional<Ax25Header> repeated_header = ParseAx25Header(repeated);
  const std::span<const Ax25Address> repeaters = repeated_header->Repeaters();
  ASSERT_EQ(repeaters.size(), 2u);
  // The H bit in RELAY-1's byte does not show in the text; only a nonzero SSID adds a suffix.
  EXPECT_EQ(repeaters[0].Text(), "RELAY-1");
  EXPECT_EQ(repeaters[1].Text(), "WIDE2-2");
}

// The destination alone is read from any seven bytes, framing bits or not.
TEST(Ax25Header, AddressCallAndText) {
  // Every case is seven bytes, so each parses; the end, C and character low bits play no part in
  // call or SSID. Text drops blanks at both ends of the call, and AllBlanks leaves only the
  // suffix: (0x7E >> 1) & 0x0F = 15.
  const struct {
    const char* name;
    std::string_view hex;
    const char* text;
    int ssid;
    bool is_qt4vrs;
  } cases[] = {
      {"Plain", kQt4vrs, "QT4VRS", 0, true},
      {"Ssid3", "A2A868ACA4A6 66", "QT4VRS-3", 3, true},
      {"EndBitAndCBit", "A2A868ACA4A6 E1", "QT4VRS", 0, true},
      {"CharacterLowBit", "A3A868ACA4A6 60", "QT4VRS", 0, true},
      {"OtherCall", "A2A868ACA4B0 60", "QT4VRX", 0, false},
      {"BlanksTrimmed", "4086A2404040 60", "CQ", 0, false},
      {"AllBlanks", "404040404040 7E", "-15", 15, false},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> bytes = Bytes(c.hex);
    const std::optional<Ax25Address> address = ParseAx25Address(bytes);
    ASSERT_TRUE(address) << c.name;
    EXPECT_EQ(address->Text(), c.text) << c.name;
    EXPECT_EQ(address->Ssid(), c.ssid) << c.name;
    EXPECT_EQ(address->HasCall("QT4VRS"), c.is_qt4vrs) << c.name;
  }
  // Six bytes lack the SSID byte and give no address.
  EXPECT_FALSE(ParseAx25Address(Bytes("A2A868ACA4A6")));
  const std::optional<Ax25Address> cq = ParseAx25Address(Bytes(kCqLast));
  EXPECT_TRUE(cq->HasCall("CQ"));
  EXPECT_FALSE(cq->HasCall("CQX"));
  // HasCall compares the call alone, without the SSID; a name of more than six characters never
  // matches.
  EXPECT_FALSE(cq->HasCall("CQ    X")) << "longer than an address holds";
  // Equality covers the raw SSID byte, so Of must be given E1 as read, not only SSID 0.
  EXPECT_EQ(*cq, Ax25Address::Of("CQ", 0xE1));
}

}  // namespace
}  // namespace vorsta
