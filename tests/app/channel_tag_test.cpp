/*
 * Tests the client's tag format. FindTagMarker is checked against a byte-by-byte reference scan at
 * every search width the machine runs. ReadChannelTag is run on files written to a scratch folder,
 * and each check confirms that the mapped read and the chunked read agree. Further tests cover
 * conversion from the locale's character set and the writer's record layout and text composition.
 */
#include "app/channel_tag.h"

#include <gtest/gtest.h>

#include <random>

#include "app/channel_tag_format.h"
#include "app/tag_fixture.h"
#include "platform/core/utf.h"
#include "platform/shell/codepage.h"

using namespace kavro::testing;
using kavro::platform::FromUtf8;

namespace {

// The first-occurrence scan as written out in the design, byte by byte.
std::int32_t ReferenceFind(const Bytes& bytes, const Bytes& marker) {
  // The marker is ten bytes and must be followed by at least one more byte. In 20 bytes, the loop
  // stops at i = 9, so a marker at offset 10 gives -1. In 11 bytes with the marker at 0, i = 0
  // passes and gives 0.
  if (bytes.size() <= 10) return -1;
  for (std::size_t i = 0; i + 11 <= bytes.size(); ++i) {
    if (std::equal(marker.begin(), marker.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i))) {
      return static_cast<std::int32_t>(i);
    }
  }
  return -1;
}

std::int32_t Find(const Bytes& bytes) {
  const Bytes marker = Marker();
  return FindTagMarker(bytes.data(), bytes.size(), marker.data());
}

// The tag as the reader finds it, the same whether it maps the file or reads
// it in chunks.
std::u16string ReadTagOf(const ScratchDir& dir, const Bytes& bytes) {
  const auto path = dir.Write("file.bin", bytes);
  CFile file;
  EXPECT_TRUE(file.Open(FromUtf8(path.string()).c_str(), CFile::modeRead | CFile::shareDenyNone));
  const std::u16string mapped = ReadChannelTag(file).str();
  EXPECT_EQ(ReadChannelTagBy(TagScan::kReadInChunks, file).str(), mapped) << "read in chunks";
  return mapped;
}

// Stored payload bytes for a text, scrambled as the format wants.
Bytes Scrambled(Bytes payload) {
  // Applies the format's scrambling in place to the copy and returns it, for records built by hand
  // with RawRecord.
  ScrambleTagPayload(payload);
  return payload;
}

}  // namespace

TEST(FindTagMarker, FirstOccurrenceThatEndsBeforeTheLastByte) {
  const Bytes m = Marker();
  // Matches the marker's first nine bytes, which tempts a scan to give up late and restart in the
  // middle.
  const Bytes near_miss(m.begin(), m.end() - 1);  // nine of the ten bytes
  struct Case {
    const char* what;
    Bytes bytes;
    std::int32_t expected;
  } cases[] = {
      {"empty", {}, -1},
      {"the marker alone (ten bytes)", m, -1},
      {"marker and one byte", Concat({m, {0}}), 0},
      {"marker in the last ten bytes", Concat({ToBytes("0123456789"), m}), -1},
      {"marker ending one byte before the end", Concat({ToBytes("012345678"), m, {0}}), 9},
      {"two markers: the first", Concat({ToBytes("ab"), m, ToBytes("cd"), m, {0}}), 2},
      {"a near miss, then the marker", Concat({near_miss, m, {0}}), 9},
      {"the first byte repeated before it", Concat({Bytes(7, m[0]), m, {0}}), 7},
      {"only near misses", Concat({near_miss, near_miss, {0, 0}}), -1},
  };
  // Each case is checked against both the real search and the reference, so the table pins down
  // the reference too.
  for (const auto& c : cases) {
    EXPECT_EQ(Find(c.bytes), c.expected) << c.what;
    EXPECT_EQ(ReferenceFind(c.bytes, m), c.expected) << c.what;
  }
}

TEST(FindTagMarker, EveryWidthAgreesWithTheByteByByteScanOnRandomData) {
  // Bytes drawn from the marker's own alphabet make partial matches common;
  // lengths up to a few groups of 256 reach the vector loops and their tails.
  const Bytes m = Marker();
  const MarkerSearchWidth widths[] = {MarkerSearchWidth::kWord, MarkerSearchWidth::kAvx2, MarkerSearchWidth::kAvx512};
  std::mt19937 random(7);
  for (int round = 0; round < 3000; ++round) {
    // Odd rounds use up to 63 bytes and even rounds up to 1099. Half the rounds also copy a whole
    // marker to a random offset where it fits.
    Bytes bytes(random() % (round % 2 ? 64 : 1100));
    for (auto& b : bytes) b = m[random() % m.size()];
    if (random() % 2 && bytes.size() >= m.size()) {
      const std::size_t at = random() % (bytes.size() - m.size() + 1);
      std::copy(m.begin(), m.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    }
    const std::int32_t expected = ReferenceFind(bytes, m);
    ASSERT_EQ(Find(bytes), expected) << "round " << round;
    for (const auto width : widths) {
      // Widths for which MarkerSearchRunsHere is false are skipped rather than failed.
      if (!MarkerSearchRunsHere(width)) continue;
      ASSERT_EQ(FindTagMarkerWith(width, bytes.data(), bytes.size(), m.data()), expected)
          << "round " << round << ", width " << static_cast<int>(width);
    }
  }
}

// Every malformed record reads as the empty text, the same result as a file with no marker at all.
TEST(ReadChannelTag, DecodesWellFormedTagsAndTreatsMalformedOnesAsAbsent) {
  const Bytes image = ToBytes(
      "\x7f"
      "ELF executable image bytes");
  // With keys present the reader still returns the whole text unsplit; splitting into fields is
  // SplitChannelTagText's work.
  const Bytes text = ToBytes("http://a/login?x=1spid||123shortCutName||Kavro");
  const DWORD len = static_cast<DWORD>(text.size());
  // RawRecord takes the length field L apart from the payload bytes. That lets cases give an L
  // that disagrees with the payload: below 4, 0, past the end, or with its top bit set.
  struct Case {
    const char* what;
    Bytes file;
    std::u16string expected;
  } cases[] = {
      {"a tag behind the image", Concat({image, BuildChannelTag(text)}),
       u"http://a/login?x=1spid||123shortCutName||Kavro"},
      {"bytes after the payload are ignored", Concat({image, BuildChannelTag(text), ToBytes("trailer")}),
       u"http://a/login?x=1spid||123shortCutName||Kavro"},
      {"the first of two tags", Concat({BuildChannelTag(ToBytes("first")), BuildChannelTag(ToBytes("second"))}),
       u"first"},
      {"L = 4: nothing is scrambled", Concat({image, RawRecord(4, ToBytes("abcd"))}), u"abcd"},
      {"L = 5: only byte 0 is scrambled",
       Concat({image, RawRecord(5, ToBytes("\x87"
                                           "bcde"))}),
       u"abcde"},
      {"the last four bytes are stored plain", Concat({RawRecord(len, Scrambled(text))}),
       u"http://a/login?x=1spid||123shortCutName||Kavro"},
      {"a NUL inside the payload ends the text", Concat({image, BuildChannelTag(ToBytes(std::string("abc\0def", 7)))}),
       u"abc"},
      {"a payload that is all NULs", Concat({image, RawRecord(6, Scrambled(Bytes(6, 0)))}), u""},
      {"no marker", image, u""},
      {"a marker in the last ten bytes", Concat({image, Marker()}), u""},
      {"a length field cut short by the end", Concat({image, Marker(), {5, 0}}), u""},
      {"L below 4", Concat({image, RawRecord(3, ToBytes("abcdefgh"))}), u""},
      {"L = 0", Concat({image, RawRecord(0, ToBytes("abcdefgh"))}), u""},
      {"L one beyond the end", Concat({image, RawRecord(9, ToBytes("abcdefgh"))}), u""},
      {"L = 0xFFFFFFFF", Concat({image, RawRecord(0xFFFFFFFF, ToBytes("abcdefgh"))}), u""},
      {"L = 0x80000000", Concat({image, RawRecord(0x80000000, ToBytes("abcdefgh"))}), u""},
      {"L exactly up to the end", Concat({image, RawRecord(8, Scrambled(ToBytes("wxyzefgh")))}), u"wxyzefgh"},
  };
  ScratchDir dir;
  for (const auto& c : cases) EXPECT_EQ(ReadTagOf(dir, c.file), c.expected) << c.what;
}

TEST(ReadChannelTag, MarkersAcrossTheBordersOfTheReadChunksAreFound) {
  // The reader scans the file a chunk at a time; where a marker lies
  // relative to the chunk borders must not matter.
  const Bytes tag = BuildChannelTag(ToBytes("http://border/"));
  const std::size_t chunk = kTagReadChunk;
  ScratchDir dir;
  // These offsets put the marker wholly before a chunk border, ending on it, straddling it by five
  // bytes and by one, starting on it, and three bytes into the third chunk.
  for (const std::size_t at : {chunk - 11, chunk - 10, chunk - 5, chunk - 1, chunk, 2 * chunk + 3}) {
    Bytes file(at, 's');  // the marker's first byte everywhere, to tempt the search
    file.insert(file.end(), tag.begin(), tag.end());
    file.resize(file.size() + 100, 0);
    EXPECT_EQ(ReadTagOf(dir, file), u"http://border/") << at;
  }
  // The first of two markers in different chunks.
  Bytes two(chunk + 50, 0);
  const Bytes first = BuildChannelTag(ToBytes("first"));
  std::copy(first.begin(), first.end(), two.begin() + 20);
  two.insert(two.end(), tag.begin(), tag.end());
  EXPECT_EQ(ReadTagOf(dir, two), u"first");
  // A marker in the last ten bytes of a file of several chunks is no tag.
  Bytes tail(2 * chunk, 0);
  const Bytes marker = Marker();
  std::copy(marker.begin(), marker.end(), tail.end() - 10);
  EXPECT_EQ(ReadTagOf(dir, tail), u"");
  Bytes big_random(3 * chunk + 17);
  std::mt19937 random(11);
  for (auto& b : big_random) b = static_cast<BYTE>(random());
  // The marker ends one byte before the last byte, the latest offset at which it still counts.
  const std::size_t at = big_random.size() - marker.size() - 1;
  std::copy(marker.begin(), marker.end(), big_random.begin() + static_cast<std::ptrdiff_t>(at));
  EXPECT_EQ(Find(big_random), static_cast<std::int32_t>(at));
  EXPECT_EQ(ReferenceFind(big_random, marker), static_cast<std::int32_t>(at));
}

TEST(ReadChannelTag, TextIsConvertedFromTheLocalesCodePage) {
  ScratchDir dir;
  // The plain C locale is taken as UTF-8.
  EXPECT_EQ(ReadTagOf(dir, BuildChannelTag(ToBytes("http://a/\xE5\xBF\xAB\xE7\x8E\xA9"))), u"http://a/快玩");
  // The override switches the reader's character set to GBK. Clearing it afterwards keeps it from
  // reaching later tests, and a failed EXPECT does not skip that reset.
  kavro::platform::SetAnsiCharsetOverride("GBK");
  EXPECT_EQ(ReadTagOf(dir, BuildChannelTag(ToBytes("shortCutName||\xBF\xEC\xCD\xE6"))), u"shortCutName||快玩");
  kavro::platform::SetAnsiCharsetOverride({});
}

TEST(ReadChannelTag, FileErrorsPropagate) {
  CFile closed;
  // A CFile that was never opened makes the reader throw rather than return an empty tag.
  EXPECT_THROW(ReadChannelTag(closed), CFileException);
}

TEST(ChannelTagFormat, WriterProducesTheDocumentedLayout) {
  const Bytes record = BuildChannelTag(ToBytes("ABCDEFGH"));
  // Ten marker bytes, then a four-byte length, then the eight payload bytes.
  ASSERT_EQ(record.size(), 10u + 4u + 8u);
  EXPECT_EQ(Bytes(record.begin(), record.begin() + 10), Marker());
  // The length field is little-endian: 8 is stored as 8, 0, 0, 0.
  EXPECT_EQ(Bytes(record.begin() + 10, record.begin() + 14), (Bytes{8, 0, 0, 0}));
  // Key 0x5D2C71E6 in little-endian order over bytes 0..3, the tail plain.
  const Bytes expected_payload = {'A' ^ 0xE6, 'B' ^ 0x71, 'C' ^ 0x2C, 'D' ^ 0x5D, 'E', 'F', 'G', 'H'};
  EXPECT_EQ(Bytes(record.begin() + 14, record.end()), expected_payload);
  // Short texts are padded to a length the reader accepts.
  EXPECT_EQ(BuildChannelTag(ToBytes("ab")).size(), 14u + 4u);

  const std::u16string spid = u"7", name = u"快玩";
  // Keys follow the address with no separator, spid first, and a null pointer leaves its key out
  // entirely.
  EXPECT_EQ(ComposeTagText(u"http://x/", &spid, &name), u"http://x/spid||7shortCutName||快玩");
  EXPECT_EQ(ComposeTagText(u"http://x/", nullptr, &name), u"http://x/shortCutName||快玩");
  EXPECT_EQ(ComposeTagText(u"http://x/", nullptr, nullptr), u"http://x/");
}
