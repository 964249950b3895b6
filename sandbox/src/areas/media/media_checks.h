#pragma once
// Whether an uploaded file may be stored: its kind by its bytes, then the limits of that kind.
#include <cstddef>
#include <string>
#include <string_view>

#include "util/media_kind.h"

struct UploadRules {
  std::string field;  // the multipart part, and the key of the field errors
  bool videosAccepted = false;
  std::size_t maxImageBytes = 0;
  std::size_t maxVideoBytes = 0;
  double maxVideoSeconds = 0;
};

// The kind of an acceptable file. Throws ApiError otherwise: 413 for a file over its limit,
// 415 for a type not taken here, 422 for an empty, damaged or too long file; each with a
// field error under rules.field, since uploads are read without their envelope status.
MediaKind checkUpload(std::string_view bytes, const UploadRules& rules);
