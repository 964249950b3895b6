// Which clients get gzip, and that what goes out inflates to what went in.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "http/compression.h"

namespace {

TEST(Compression, AcceptEncodingDecidesGzip) {
  struct Row {
    const char* header;
    bool gzip;
  };
  // A weight above zero allows gzip, even 0.001, and zero refuses it however it is written. An
  // entry naming gzip outranks the star whichever comes first.
  for (const auto& row : std::vector<Row>{
           {"", false},
           {"gzip", true},
           {"gzip, deflate, br", true},
           {"GZip", true},
           {"br;q=1.0, gzip;q=0.8", true},
           {" gzip ; q=0.001", true},
           {"gzip;q=0", false},
           {"gzip;q=0.000", false},
           {"*", true},
           {"*;q=0", false},
           {"*, gzip;q=0", false},  // named outright, the refusal wins over the star
           {"gzip;q=0, *", false},
           {"br, deflate", false},
           {"x-gzip", false},
           {"identity", false},
       }) {
    EXPECT_EQ(acceptsGzip(row.header), row.gzip) << "'" << row.header << "'";
  }
}

TEST(Compression, GzipInflatesToTheText) {
  std::string text;
  for (int i = 0; i < 5000; ++i)
    text += R"({"id":)" + std::to_string(i) + R"(,"code":"ZT)" + std::to_string(i * 7919) + "\"},";
  // Covers the smallest inputs, empty and one byte, besides the long repetitive text.
  for (const auto& in : {std::string(), std::string("x"), text}) {
    auto packed = gzipText(in);
    ASSERT_GE(packed.size(), 18u);  // header and trailer
    EXPECT_EQ(static_cast<unsigned char>(packed[0]), 0x1f);
    EXPECT_EQ(static_cast<unsigned char>(packed[1]), 0x8b);
    // The spare byte gives inflate room even for empty input and lets an overlong result show.
    std::string out(in.size() + 1, '\0');
    z_stream z{};
    // 15 is the largest window; adding 16 makes zlib accept gzip framing alone.
    ASSERT_EQ(inflateInit2(&z, 15 + 16), Z_OK);
    z.next_in = reinterpret_cast<Bytef*>(packed.data());
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    // Stream end in one call means the whole input was decoded and its checksum matched.
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    inflateEnd(&z);
    EXPECT_EQ(out, in);
  }
  EXPECT_LT(gzipText(text).size() * 4, text.size());
}

}  // namespace
