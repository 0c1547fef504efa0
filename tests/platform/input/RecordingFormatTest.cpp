// RecordingFormatTest.cpp -- the recorded-input file: every kind of line reads back as it was written, names
// and numbers mean what the README says, and a bad line is reported with its number.
#include "platform/input/RecordingFormat.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/input/KeyCode.h"

namespace qb::platform {
namespace {

// Checks the recorded-input text format by parsing small files built in memory and comparing the
// result with what the formatters write. ParseRecording yields a header, the lines read so far and
// an error that is empty on success; FormatHeader, FormatStep, FormatEvent and
// FormatControllerConnect go the other way. Most inputs begin with this version line, which has to
// be the first line that is neither blank nor a comment. The last test leaves the text aside and
// checks the conversion between finger fractions and pixels.
constexpr const char* kVersion = "quillbox-input 1\n";

TEST(RecordingFormat, EveryKindOfLineReadsBackAsWritten) {
  // The comparison is byte for byte, so each line must already be in the exact form the formatter
  // writes. In the text line, the bytes C3 A9 stand in the file as they are, while the quote,
  // backslash, tab and byte 1 stand there as escapes.
  const char* lines[] = {
      "frame 1 dt 0.016666668",
      "frame 1 key down 13",
      "frame 2 key repeat 8",
      "frame 2 key up 306",
      "frame 3 text \"say \\\"h\xC3\xA9\\\" \\\\ \\t\\x01\"",
      "frame 3 mouse move 100 -4",
      "frame 3 mouse down right 100 200",
      "frame 4 mouse up x2 0 0",
      "frame 4 finger down 7 100.25 33.333332",
      "frame 4 finger move -3 0 719",
      "frame 5 finger up 7 1279.5 0.5",
      "frame 5 controller 0 axis leftx -0.5999939",
      "frame 5 controller 0 axis righttrigger 1",
      "frame 6 controller 0 button dpup down",
      "frame 6 controller 3 button a up",
      "frame 6 controller 3 disconnect",
      "frame 7 window focus lost",
      "frame 7 window focus gained",
      "frame 7 window size 720 1280",
      "frame 7 window minimized",
      "frame 7 window restored",
      "frame 8 app background",
      "frame 8 app foreground",
      "frame 9 quit",
  };
  for (const char* line : lines) {
    // Each line gets a recording of its own, so a failure points at one line and the frame order
    // between entries plays no part.
    const ParsedRecording parsed = ParseRecording(std::string(kVersion) + line + "\n");
    ASSERT_EQ(parsed.error, "") << line;
    ASSERT_EQ(parsed.lines.size(), 1u) << line;
    const RecordedLine& read = parsed.lines[0];
    // A dt line is parsed as a Step and keeps its value in step, not event, so it needs the other
    // formatter.
    const std::string again = read.kind == RecordedLine::Kind::Step ? FormatStep(read.frame, read.step)
                                                                     : FormatEvent(read.frame, read.event);
    EXPECT_EQ(again, std::string(line) + "\n");
  }
  // A connect line keeps its controller and name in fields of the parsed line rather than in the
  // SDL event, so it is checked apart from the loop. The quotes inside the name must survive both
  // directions.
  const ParsedRecording pad = ParseRecording(std::string(kVersion) + "frame 2 controller 4 connect \"Pad \\\"X\\\"\"\n");
  ASSERT_EQ(pad.lines.size(), 1u);
  EXPECT_EQ(FormatControllerConnect(2, pad.lines[0].controller, pad.lines[0].name),
            "frame 2 controller 4 connect \"Pad \\\"X\\\"\"\n");
}

TEST(RecordingFormat, KeysAreNumbersOrNamesAndLongTextIsCutLikeSdlCutsIt) {
  const ParsedRecording parsed = ParseRecording(std::string(kVersion) +
                                                "# a hand-written file\n"
                                                "\n"
                                                "frame 1 key down 8  # Backspace\n"  // digits are a number
                                                "frame 1 key down Left Ctrl\n"  // not one word: an error
                                                "frame 2 key down leftctrl\n");
  ASSERT_EQ(parsed.lines.size(), 1u);
  EXPECT_EQ(parsed.lines[0].event.key.keysym.sym, SDLK_BACKSPACE);
  EXPECT_EQ(parsed.error.substr(0, 8), "line 5: ");

  const ParsedRecording names = ParseRecording(std::string(kVersion) + "frame 1 key down leftctrl\nframe 1 key up a\n");
  ASSERT_EQ(names.lines.size(), 2u);
  EXPECT_EQ(KeyCodeFromSdl(names.lines[0].event.key.keysym.sym), KeyCode::LeftControl);
  EXPECT_EQ(names.lines[1].event.key.keysym.sym, SDLK_a);

  // Cut before the 4-byte character that would straddle 31 bytes, each piece ending in a NUL.
  const std::string typed = std::string(29, 'x') + "\xF0\x9F\x8E\xAE" + std::string(40, 'y') + "\xc3\xa9";
  const ParsedRecording text = ParseRecording(std::string(kVersion) + "frame 1 text \"" + typed + "\"\n");
  // The 75 bytes split as 29, 31 and 15. The 4-byte character would bring the first piece to 33,
  // so it opens the second together with 27 of the y's; the other 13 and the final 2-byte
  // character make the third.
  ASSERT_EQ(text.lines.size(), 3u);
  std::string joined;
  for (const RecordedLine& line : text.lines) {
    const auto& piece = line.event.text.text;
    // Appending the array reads up to its NUL, so the terminator has to be proven first or the
    // append would run past the end.
    ASSERT_NE(std::find(std::begin(piece), std::end(piece), '\0'), std::end(piece));
    joined += piece;
  }
  EXPECT_EQ(joined, typed);
}

TEST(RecordingFormat, HeaderCarriesHowTheRunStarted) {
  RecordingHeader h;
  h.width = 1080;
  h.height = 1920;
  h.device = "touch";
  h.platform = "android";
  // The largest 64-bit unsigned value, which a signed integer or a double on the way through would
  // not bring back.
  h.seed = 18446744073709551615ull;
  h.scene = "mainmenu";
  h.play = "glim";
  const ParsedRecording parsed = ParseRecording(FormatHeader(h) + "frame 1 quit\n");
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.header.width, 1080);
  EXPECT_EQ(parsed.header.height, 1920);
  EXPECT_EQ(parsed.header.device, "touch");
  EXPECT_EQ(parsed.header.platform, "android");
  EXPECT_EQ(parsed.header.seed, h.seed);
  EXPECT_EQ(parsed.header.scene, "mainmenu");
  EXPECT_EQ(parsed.header.play, "glim");
  EXPECT_EQ(parsed.lines.size(), 1u);
}

TEST(RecordingFormat, ABadLineIsNamedByItsNumberAndEndsTheLinesThere) {
  // One broken file and what must still be known about it afterwards.
  struct Case {
    std::string text;
    std::string error;  // the start of the message
    // True in the rows where parsing got as far as a frame line; an error among the header lines
    // leaves it false.
    bool headerRead;
    // Lines accepted before the bad one. The last row has a valid line after the error and still
    // expects 1.
    size_t lines;
  };
  const std::string ok = "frame 1 key down 13\n";
  // The text rows cover bytes that are not valid UTF-8: 80 is a continuation byte without a lead,
  // C3 a lead without its continuation, and ED A0 80 encodes the surrogate D800. An escaped zero
  // byte is refused too, since a NUL ends the text in an SDL event. Sizes are bounded per side:
  // 4096 is the largest, so 4097x1 fails although its area is small.
  const Case cases[] = {
      {"", "the file is empty", false, 0},
      {"# only a comment\n", "the file is empty", false, 0},
      {"# only a comment\nframe 1 quit\n", "line 2: a recording starts with 'quillbox-input 1'", false, 0},
      {"quillbox-input 2\n", "line 1: version 2 is not one", false, 0},
      {"quillbox-input 1\nsize 12x\n", "line 2: size must be WxH", false, 0},
      {"quillbox-input 1\ndevice phone\n", "line 2: device must be", false, 0},
      {"quillbox-input 1\nplatform amiga\n", "line 2: unknown platform 'amiga'", false, 0},
      {"quillbox-input 1\nseed -3\n", "line 2: seed must be", false, 0},
      {"quillbox-input 1\ncolour blue\n", "line 2: unknown header line 'colour'", false, 0},
      {"quillbox-input 1\n" + ok + "size 1x1\n", "line 3: expected 'frame N ...'", true, 1},
      {"quillbox-input 1\n" + ok + "frame 0 quit\n", "line 3: expected 'frame N ...' with N from 1", true, 1},
      {"quillbox-input 1\nframe 3 quit\n" + ok, "line 3: frame 1 comes after frame 3", true, 1},
      {"quillbox-input 1\n" + ok + "frame 2 dt 0\n", "line 3: expected 'dt SECONDS'", true, 1},
      {"quillbox-input 1\n" + ok + "frame 2 key down mouse0\n", "line 3: expected 'key down|up|repeat KEY'", true, 1},
      {"quillbox-input 1\n" + ok + "frame 2 text \"open\n", "line 3: the quoted text has no closing quote", true, 1},
      {"quillbox-input 1\n" + ok + "frame 2 text \"\\q\"\n", "line 3: unknown escape \\q", true, 1},
      {"quillbox-input 1\n" + ok + "frame 2 mouse move 1.5 2\n", "line 3: expected 'mouse move X Y'", true, 1},
      {"quillbox-input 1\n" + ok + "frame 2 finger tap 1 2 3\n", "line 3: expected 'finger down|move|up", true, 1},
      {"quillbox-input 1\n" + ok + "frame 2 controller 0 button z down\n", "line 3: expected 'controller ID", true, 1},
      {"quillbox-input 1\nsize 30000x30000\n", "line 2: size must be WxH with each side 1 to 4096", false, 0},
      {"quillbox-input 1\nsize 4097x1\n", "line 2: size must be WxH", false, 0},
      {"quillbox-input 1\n" + ok + "frame 2 window size 0 10\n", "line 3: expected 'window size W H'", true, 1},
      {"quillbox-input 1\n" + ok + "frame 2 window size 30000 30000\n", "line 3: expected 'window size W H'", true, 1},
      {"quillbox-input 1\n" + ok + "frame 2 text \"" + std::string(32, '\x80') + "\"\n", "line 3: expected 'text", true, 1},
      {"quillbox-input 1\n" + ok + "frame 2 text \"a\\x00b\"\n", "line 3: expected 'text \"TYPED\"' with", true, 1},
      {"quillbox-input 1\n" + ok + "frame 2 text \"\xc3\"\n", "line 3: expected 'text", true, 1},
      {"quillbox-input 1\n" + ok + "frame 2 text \"\xed\xa0\x80\"\n", "line 3: expected 'text", true, 1},
      {"quillbox-input 1\n" + ok + "frame 2 jump\n" + ok, "line 3: unknown input 'jump'", true, 1},
  };
  for (const Case& c : cases) {
    const ParsedRecording parsed = ParseRecording(c.text);
    // Cutting the message to the expected length makes this a prefix check, so the wording after
    // that point may change freely.
    EXPECT_EQ(parsed.error.substr(0, c.error.size()), c.error) << c.text;
    EXPECT_EQ(parsed.headerRead, c.headerRead) << c.text;
    EXPECT_EQ(parsed.lines.size(), c.lines) << c.text;
  }
}

TEST(RecordingFormat, FingerPixelsTurnBackIntoTheSameFractionsInput) {
  for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1080, 1920}, std::pair{333, 77}}) {
    // The odd step gives about 730 fractions per size, most of them falling between whole pixels.
    for (float fraction = 0; fraction <= 1; fraction += 0.00137f) {
      SDL_Event e{};
      e.type = SDL_FINGERMOTION;
      e.tfinger.x = fraction;
      // Running y backwards keeps the two axes different, so swapping them or using the wrong side
      // length would show.
      e.tfinger.y = 1 - fraction;
      const SDL_Event pixels = FingerInPixels(e, w, h);
      const SDL_Event back = FingerNormalised(pixels, w, h);
      // The comparison is exact, but on the fraction times the size. The fraction itself may
      // differ in its last bit as long as it lands on the same position.
      ASSERT_EQ(back.tfinger.x * float(w), e.tfinger.x * float(w)) << fraction;
      ASSERT_EQ(back.tfinger.y * float(h), e.tfinger.y * float(h)) << fraction;
    }
  }
}

}  // namespace
}  // namespace qb::platform
