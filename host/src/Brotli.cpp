#include "Brotli.h"

#include <brotli/decode.h>
#include <brotli/encode.h>

namespace brotli {

std::string compress(std::string_view input, int quality)
{
    std::string out(BrotliEncoderMaxCompressedSize(input.size()), '\0');
    if (out.empty())
        out.resize(input.size() + 1024); // MaxCompressedSize gives 0 when the input is huge
    std::size_t outSize = out.size();
    const bool ok = BrotliEncoderCompress(quality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, input.size(),
                                          reinterpret_cast<const uint8_t*>(input.data()), &outSize,
                                          reinterpret_cast<uint8_t*>(out.data()));
    if (!ok)
        return {};
    out.resize(outSize);
    return out;
}

std::optional<std::string> decompress(std::string_view stream, std::size_t expectedSize)
{
    std::string out(expectedSize, '\0');
    std::size_t outSize = expectedSize;
    // One spare byte would be needed to notice trailing output; the one-shot decoder instead
    // fails with an error when the stream decodes to more than outSize bytes.
    const auto result = BrotliDecoderDecompress(stream.size(), reinterpret_cast<const uint8_t*>(stream.data()),
                                                &outSize, reinterpret_cast<uint8_t*>(out.data()));
    if (result != BROTLI_DECODER_RESULT_SUCCESS || outSize != expectedSize)
        return std::nullopt;
    return out;
}

} // namespace brotli
