// Paths as text in the window and back: every name on disk must come back byte for byte,
// whatever bytes it holds, and addresses made from them must name the same file.
#include <gtest/gtest.h>

#include <QFile>

#include "UiTestSupport.h"
#include "ui/common/PathText.h"

namespace quorvane {
namespace {

struct NameCase {
  const char* what;
  std::string bytes;
  bool utf8;  // Qt's own decoding reads it the same way
};

const NameCase kNames[] = {
    {"plain", "/music/a.mp3", true},
    {"spaces and quotes", "/my music/it's \"loud\".mp3", true},
    {"leading dash", "/m/-rf.mp3", true},
    {"percent, hash, question mark", "/m/100% #1?.mp3", true},
    {"accents and emoji", "/m/caf\xc3\xa9 \xf0\x9f\x8e\xb5.mp3", true},
    {"Latin-1 byte", "/m/caf\xe9.mp3", false},
    {"lone 0xFF", "/m/\xff.mp3", false},
    {"cut-off sequence at the end", "/m/a\xc3", false},
    {"overlong slash", "/m/\xc0\xaf.mp3", false},
    {"encoded surrogate", "/m/\xed\xa0\x80.mp3", false},
    {"above U+10FFFF", "/m/\xf4\x90\x80\x80.mp3", false},
    {"valid and invalid mixed", "/m/\xc3\xa9\xe9\xf0\x9f\x8e\xb5\x80", false},
};

TEST(PathText, EveryNameComesBackByteForByte) {
  for (const NameCase& c : kNames) {
    const QString text = PathText(c.bytes);
    EXPECT_EQ(PathBytes(text), c.bytes) << c.what;
    const QString qtReading = QFile::decodeName(QByteArray::fromStdString(c.bytes));
    EXPECT_EQ(text == qtReading, c.utf8) << c.what;
    // What a person sees is Qt's reading: undecodable bytes as U+FFFD.
    EXPECT_EQ(DisplayText(text), qtReading) << c.what;
  }
}

TEST(PathText, AddressesKeepEveryByteAndReadBack) {
  for (const NameCase& c : kNames) {
    const QUrl url = LocalFileUrl(PathText(c.bytes));
    ASSERT_TRUE(url.isValid()) << c.what;
    EXPECT_TRUE(url.isLocalFile()) << c.what;
    const QByteArray encoded = url.toEncoded();
    ASSERT_TRUE(encoded.startsWith("file:///")) << c.what;
    EXPECT_EQ(QByteArray::fromPercentEncoding(encoded.mid(7)).toStdString(), c.bytes) << c.what;
    EXPECT_EQ(PathBytes(PathTextOfUrl(url)), c.bytes) << c.what;
  }
  EXPECT_TRUE(PathTextOfUrl(QUrl("https://example.org/a.mp3")).isEmpty());
}

}  // namespace
}  // namespace quorvane
