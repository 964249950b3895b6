/*
 * Decides from an upload's bytes whether it may be stored, and stops at the first rule broken.
 * Emptiness comes first, then the type, the size and, for videos, the length, so the duration is
 * read only from files within the size limit. Each refusal leaves as an ApiError through one
 * helper.
 */
#include "areas/media/media_checks.h"

#include <nlohmann/json.hpp>

#include "http/api_error.h"

namespace {

// Puts the same message at the top and under the field's key. It never returns, so checkUpload may
// dereference kind after the type check.
[[noreturn]] void refuse(int status, const char* code, const UploadRules& rules, const std::string& message) {
  throw ApiError(status, code, message, nlohmann::json{{rules.field, {message}}});
}

// Whole megabytes, rounded down: a limit of 1.5 MB would read as "1 MB".
std::string megabytes(std::size_t bytes) { return std::to_string(bytes / (1024 * 1024)) + " MB"; }

}  // namespace

MediaKind checkUpload(std::string_view bytes, const UploadRules& rules) {
  if (bytes.empty()) refuse(422, "empty_file", rules, "The file is empty.");
  auto kind = sniffMedia(bytes);
  if (!kind || (kind->video && !rules.videosAccepted)) {
    refuse(415, "unsupported_type", rules,
           rules.videosAccepted ? "The file is not a JPEG, PNG, WebP or GIF image or an MP4, MOV or WebM video."
                                : "The file is not a JPEG, PNG, WebP or GIF image.");
  }
  if (!kind->video) {
    if (bytes.size() > rules.maxImageBytes)
      refuse(413, "file_too_large", rules, "Images must not be larger than " + megabytes(rules.maxImageBytes) + ".");
    return *kind;
  }
  if (bytes.size() > rules.maxVideoBytes)
    refuse(413, "file_too_large", rules, "Videos must not be larger than " + megabytes(rules.maxVideoBytes) + ".");
  auto seconds = kind->extension == "webm" ? webmDurationSeconds(bytes) : isoMediaDurationSeconds(bytes);
  // A WebM recording may leave its length out; an MP4 or QuickTime file without its movie
  // header cannot be played at all.
  if (!seconds && kind->extension != "webm")
    refuse(422, "damaged_video", rules, "The video could not be read. It may be incomplete or damaged.");
  // Half a second of tolerance: with a limit of 30, a video of 30.5 seconds passes and one of 30.6
  // is refused.
  if (seconds && *seconds > rules.maxVideoSeconds + 0.5)
    refuse(422, "video_too_long", rules,
           "Videos can be at most " + std::to_string(static_cast<int>(rules.maxVideoSeconds)) + " seconds long.");
  return *kind;
}
