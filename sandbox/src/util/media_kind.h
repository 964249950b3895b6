#pragma once
// What kind of picture or film a file holds, decided by its leading bytes alone: the name and
// the type a client sends with a file are not consulted, so a text file named .jpg is text.
#include <optional>
#include <string>
#include <string_view>

struct MediaKind {
  std::string mediaType;  // as it is served back, e.g. "image/jpeg"
  std::string extension;  // of the stored file, e.g. "jpg"
  bool video = false;
};

// JPEG, PNG, WebP and GIF pictures; MP4, QuickTime and WebM films. Anything else is nullopt.
std::optional<MediaKind> sniffMedia(std::string_view bytes);

// The running time in seconds an MP4 or QuickTime file declares in its movie header; nullopt
// when the header is missing or malformed.
std::optional<double> isoMediaDurationSeconds(std::string_view bytes);

// The running time in seconds a WebM file declares in its segment information; nullopt when
// it declares none (live recordings often do not).
std::optional<double> webmDurationSeconds(std::string_view bytes);
