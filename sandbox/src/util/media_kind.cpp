/*
 * Recognises media by signatures and reads running times from container headers. sniffMedia tries
 * the fixed picture signatures, then EBML, and leaves the rest to the ISO box check. The duration
 * readers do not call it: each walks its own container format, so the caller picks the one that
 * fits. Both walkers work on offsets into the caller's bytes and copy no media data.
 */
#include "util/media_kind.h"

#include <cstdint>
#include <cstring>

namespace {

// The length test comes first, so short input is a mismatch and substr is not asked for a position
// past the end.
bool startsAt(std::string_view b, std::size_t at, std::string_view magic) {
  return b.size() >= at + magic.size() && b.substr(at, magic.size()) == magic;
}

// The caller must make sure that at + width lies within b and that width is at most 8. The cast
// keeps bytes from 0x80 up from being sign-extended over the higher bits.
std::uint64_t bigEndian(std::string_view b, std::size_t at, std::size_t width) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < width; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

// An ISO base media file (MP4, QuickTime) opens with a box of a known type; QuickTime files
// written by older tools may start with their movie or data box instead of "ftyp".
std::optional<MediaKind> sniffIsoMedia(std::string_view b) {
  // The first four bytes hold the box size, so the type starts at offset 4 and the major brand at
  // 8. With fewer than 12 bytes the brand stays empty and the file is refused.
  if (startsAt(b, 4, "ftyp")) {
    auto brand = b.size() >= 12 ? b.substr(8, 4) : std::string_view();
    if (brand == "qt  ") return MediaKind{"video/quicktime", "mov", true};
    // Still pictures in the same container (HEIC, AVIF) are not films.
    for (std::string_view still : {"heic", "heix", "hevc", "heim", "heis", "mif1", "msf1", "heif", "avif", "avis"})
      if (brand == still) return std::nullopt;
    for (std::string_view film :
         {"isom", "iso2", "iso4", "iso5", "iso6", "mp41", "mp42", "avc1", "M4V ", "mmp4", "dash"})
      if (brand == film) return MediaKind{"video/mp4", "mp4", true};
    // An unlisted major brand is refused; the compatible brands that follow it are not consulted.
    return std::nullopt;
  }
  // A box counts its own 8-byte header, so a smaller value here means that the four letters
  // matched by chance or that the size is in a special form.
  for (std::string_view box : {"moov", "mdat", "wide", "free"})
    if (startsAt(b, 4, box) && bigEndian(b, 0, 4) >= 8) return MediaKind{"video/quicktime", "mov", true};
  return std::nullopt;
}

// EBML: a variable-length integer whose length is marked by its first byte's leading zeros.
struct Vint {
  std::uint64_t value;
  std::size_t length;
};
// Element IDs are compared with their marker bit, sizes are used without it. The bytes 42 82 have
// length 2 and read as 0x4282 with the marker, 0x0282 without. A zero first byte has no marker
// within eight bytes and gives nullopt.
std::optional<Vint> readVint(std::string_view b, std::size_t at, bool keepMarker) {
  if (at >= b.size()) return std::nullopt;
  auto first = static_cast<unsigned char>(b[at]);
  std::size_t length = 1;
  while (length <= 8 && !(first & (0x80 >> (length - 1)))) ++length;
  if (length > 8 || at + length > b.size()) return std::nullopt;
  std::uint64_t value = keepMarker ? first : first & (0xFF >> length);
  for (std::size_t i = 1; i < length; ++i) value = (value << 8) | static_cast<unsigned char>(b[at + i]);
  return Vint{value, length};
}

constexpr std::uint64_t kDocType = 0x4282, kSegment = 0x18538067, kInfo = 0x1549A966, kTimecodeScale = 0x2AD7B1,
                        kDuration = 0x4489;
// An eight-byte size with all 56 value bits set means that the length is not known, as in a live
// recording.
constexpr std::uint64_t kUnknownSize = (1ULL << 56) - 1;

// Walks the children of one EBML element, calling visit(id, dataStart, dataSize) for each;
// stops when visit answers false or the bytes run out.
template <class Visit>
void eachElement(std::string_view b, std::size_t from, std::size_t to, Visit visit) {
  std::size_t at = from;
  while (at < to) {
    auto id = readVint(b, at, true);
    if (!id) return;
    auto size = readVint(b, at + id->length, false);
    if (!size) return;
    std::size_t data = at + id->length + size->length;
    // An unknown size, or one reaching past the parent, is cut at the parent's end, so a truncated
    // file can still be searched: data 40, size 100 and end 90 give length 50.
    std::size_t length = size->value >= kUnknownSize || data + size->value > to ? to - data : size->value;
    if (!visit(id->value, data, length)) return;
    at = data + length;
  }
}

}  // namespace

std::optional<MediaKind> sniffMedia(std::string_view b) {
  if (startsAt(b, 0, "\x89PNG\r\n\x1a\n")) return MediaKind{"image/png", "png", false};
  if (startsAt(b, 0, "\xFF\xD8\xFF")) return MediaKind{"image/jpeg", "jpg", false};
  // The four bytes between the two marks hold the file size and are skipped.
  if (startsAt(b, 0, "RIFF") && startsAt(b, 8, "WEBP")) return MediaKind{"image/webp", "webp", false};
  if (startsAt(b, 0, "GIF87a") || startsAt(b, 0, "GIF89a")) return MediaKind{"image/gif", "gif", false};
  if (startsAt(b, 0, "\x1A\x45\xDF\xA3")) {
    // Matroska and WebM share the container; only WebM is a format browsers play.
    bool webm = false;
    auto size = readVint(b, 4, false);
    if (size) {
      // The header may claim more bytes than were passed in, so its end is capped at the end of
      // the input.
      std::size_t end = std::min(b.size(), 4 + size->length + static_cast<std::size_t>(size->value));
      eachElement(b, 4 + size->length, end, [&](std::uint64_t id, std::size_t data, std::size_t length) {
        if (id == kDocType) webm = b.substr(data, length) == "webm";
        // Stops the walk once the document type is found; without one, webm stays false and the
        // file is refused.
        return id != kDocType;
      });
    }
    if (webm) return MediaKind{"video/webm", "webm", true};
    return std::nullopt;
  }
  return sniffIsoMedia(b);
}

std::optional<double> isoMediaDurationSeconds(std::string_view b) {
  // Top-level boxes up to "moov", then its "mvhd": version 0 holds 32-bit timescale and
  // duration after created/modified times; version 1 holds 64-bit times and duration.
  auto findBox = [&](std::size_t from, std::size_t to,
                     std::string_view type) -> std::optional<std::pair<std::size_t, std::size_t>> {
    std::size_t at = from;
    while (at + 8 <= to) {
      std::uint64_t size = bigEndian(b, at, 4);
      std::size_t header = 8;
      // Size 1 means that a 64-bit size follows the type, making the header 16 bytes; size 0 means
      // that the box runs to the end of its parent.
      if (size == 1) {
        if (at + 16 > to) return std::nullopt;
        size = bigEndian(b, at + 8, 8);
        header = 16;
      } else if (size == 0) {
        size = to - at;
      }
      // Without the lower bound, a 64-bit size of 0 would leave the position unchanged and the
      // loop would never end.
      if (size < header || at + size > to) return std::nullopt;
      // Returns where the contents start and where the box ends, so the result can be searched for
      // nested boxes directly.
      if (b.substr(at + 4, 4) == type) return std::make_pair(at + header, static_cast<std::size_t>(at + size));
      at += static_cast<std::size_t>(size);
    }
    return std::nullopt;
  };
  auto moov = findBox(0, b.size(), "moov");
  if (!moov) return std::nullopt;
  auto mvhd = findBox(moov->first, moov->second, "mvhd");
  if (!mvhd) return std::nullopt;
  auto [at, end] = *mvhd;
  // The contents open with one version byte and three flag bytes, hence the 4 in the offsets
  // below.
  if (at + 4 > end) return std::nullopt;
  int version = static_cast<unsigned char>(b[at]);
  std::uint64_t timescale = 0, duration = 0;
  if (version == 1) {
    // Version 1 needs 8 + 8 bytes of times, 4 of timescale and 8 of duration, 28 in all; the other
    // layout needs four fields of 4 bytes, 16 in all.
    if (at + 4 + 28 > end) return std::nullopt;
    timescale = bigEndian(b, at + 4 + 16, 4);
    duration = bigEndian(b, at + 4 + 20, 8);
  } else {
    if (at + 4 + 16 > end) return std::nullopt;
    timescale = bigEndian(b, at + 4 + 8, 4);
    duration = bigEndian(b, at + 4 + 12, 4);
  }
  // Guards the division. A timescale of 600 with a duration of 9000 gives 15 seconds.
  if (timescale == 0) return std::nullopt;
  return static_cast<double>(duration) / static_cast<double>(timescale);
}

// Descends from the first Segment to its first Info element. The callbacks return true to skip a
// sibling and false to end their walk, so media data after Info is not visited.
std::optional<double> webmDurationSeconds(std::string_view b) {
  std::optional<double> seconds;
  eachElement(b, 0, b.size(), [&](std::uint64_t id, std::size_t data, std::size_t length) {
    if (id != kSegment) return true;
    eachElement(b, data, data + length, [&](std::uint64_t child, std::size_t infoData, std::size_t infoLength) {
      if (child != kInfo) return true;
      std::uint64_t scale = 1'000'000;  // nanoseconds per tick unless the file says otherwise
      std::optional<double> ticks;
      eachElement(b, infoData, infoData + infoLength, [&](std::uint64_t field, std::size_t at, std::size_t size) {
        // An empty field keeps the default, and more than 8 bytes would not fit the integer.
        if (field == kTimecodeScale && size >= 1 && size <= 8) scale = bigEndian(b, at, size);
        if (field == kDuration && (size == 4 || size == 8)) {
          auto raw = bigEndian(b, at, size);
          if (size == 4) {
            float f;
            // Narrowing first makes memcpy copy the right four bytes whatever the machine's byte
            // order.
            auto bits = static_cast<std::uint32_t>(raw);
            std::memcpy(&f, &bits, 4);
            ticks = f;
          } else {
            double d;
            std::memcpy(&d, &raw, 8);
            ticks = d;
          }
        }
        return true;
      });
      // Computed after the whole Info element has been read, since the scale may come after the
      // duration. 5000 ticks at the default scale give 5000 * 1000000 / 1e9 = 5 seconds.
      if (ticks) seconds = *ticks * static_cast<double>(scale) / 1e9;
      return false;
    });
    return false;
  });
  return seconds;
}
