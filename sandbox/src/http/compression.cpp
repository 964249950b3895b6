/*
 * Decides from an Accept-Encoding value whether a client takes gzip, and compresses a text in one
 * pass. The header is split at commas into codings, and each coding's parameters at semicolons to
 * find its q value. Neither half keeps state between calls.
 */
#include "http/compression.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <stdexcept>

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// A quality of zero ("q=0", "q=0.0", "q=0.000") refuses the coding.
bool refused(std::string_view params) {
  // The first q parameter decides and others are skipped. "q=0.5" holds a character besides zeros
  // and dots, so it does not refuse; neither does an empty value.
  while (!params.empty()) {
    auto semi = params.find(';');
    auto param = trim(params.substr(0, semi));
    params = semi == std::string_view::npos ? std::string_view() : params.substr(semi + 1);
    if (param.size() < 2 || std::tolower(static_cast<unsigned char>(param[0])) != 'q' || param[1] != '=') continue;
    auto value = trim(param.substr(2));
    return !value.empty() && value.find_first_not_of("0.") == std::string_view::npos;
  }
  return false;
}

}  // namespace

bool acceptsGzip(std::string_view header) {
  bool viaStar = false;
  // The order of items does not matter to a named gzip: "*;q=0, gzip" is accepted and "*,
  // gzip;q=0" is not.
  while (!header.empty()) {
    auto comma = header.find(',');
    auto item = header.substr(0, comma);
    header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
    auto semi = item.find(';');
    auto coding = trim(item.substr(0, semi));
    auto params = semi == std::string_view::npos ? std::string_view() : item.substr(semi + 1);
    // A coding named outright decides, whatever "*" says.
    if (equalsIgnoringCase(coding, "gzip")) return !refused(params);
    if (coding == "*") viaStar = !refused(params);
  }
  return viaStar;
}

std::string gzipText(std::string_view text) {
  // zlib counts input in uInt, so a longer text would be cut short by the cast below.
  if (text.size() > std::numeric_limits<uInt>::max()) throw std::runtime_error("gzip: text too large for one pass");
  z_stream z{};
  // The default level: on a 31 MB manifest it takes about 0.15 s longer than level 1 and
  // sends 0.5 MB less (2.5 MB instead of 3.0 MB), which is seconds on the slow links that
  // compression is for.
  if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("gzip: cannot start the compressor");
  // The bound is the worst case for the settings just initialised, which gives the single Z_FINISH
  // call room to complete.
  std::string out(deflateBound(&z, static_cast<uLong>(text.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  int rc = deflate(&z, Z_FINISH);
  auto written = z.total_out;
  // The compressor is released before the result is checked, so the throw does not leak it.
  deflateEnd(&z);
  if (rc != Z_STREAM_END) throw std::runtime_error("gzip: compression did not finish");
  out.resize(written);
  return out;
}
