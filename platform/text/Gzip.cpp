/*
 * Packs and unpacks gzip data held in memory, using zlib. Compression is a single deflate call
 * into a buffer sized for the worst case, while decompression goes through a fixed chunk so that
 * it can stop at maxOutput. Once a stream is initialised, each zlib failure path ends it before
 * throwing, because zlib's internal state is freed only by that call.
 */
#include "platform/text/Gzip.h"

#include <zlib.h>

#include <cstring>
#include <string>

namespace platform {

std::vector<uint8_t> GzipCompress(const uint8_t* data, size_t size) {
    z_stream stream;
    // Zeroed allocator fields make zlib use its default allocator.
    std::memset(&stream, 0, sizeof(stream));
    // 15 is the largest window size, and adding 16 selects the gzip wrapper instead of the zlib
    // one.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw GzipError("gzip: cannot start compression");
    }
    std::vector<uint8_t> out(deflateBound(&stream, static_cast<uLong>(size)) + 32);
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&stream, Z_FINISH);
    size_t produced = out.size() - stream.avail_out;
    deflateEnd(&stream);
    // Z_FINISH reports Z_STREAM_END only when all the output, trailer included, was written.
    if (rc != Z_STREAM_END) throw GzipError("gzip: compression failed");
    out.resize(produced);
    return out;
}

std::vector<uint8_t> GzipDecompress(const uint8_t* data, size_t size, size_t maxOutput) {
    z_stream stream;
    std::memset(&stream, 0, sizeof(stream));
    if (inflateInit2(&stream, 15 + 16) != Z_OK) throw GzipError("gzip: cannot start decompression");
    std::vector<uint8_t> out;
    uint8_t chunk[16384];
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        stream.next_out = chunk;
        stream.avail_out = sizeof(chunk);
        rc = inflate(&stream, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&stream);
            // zlib sets no message when it merely runs out of input, hence the fallback word.
            throw GzipError(std::string("gzip: damaged data (") + (stream.msg ? stream.msg : "truncated") + ")");
        }
        size_t produced = sizeof(chunk) - stream.avail_out;
        // Checked before the chunk is appended, so the result never passes the limit; exactly
        // maxOutput bytes are accepted.
        if (out.size() + produced > maxOutput) {
            inflateEnd(&stream);
            throw GzipError("gzip: output larger than allowed");
        }
        out.insert(out.end(), chunk, chunk + produced);
        if (rc == Z_OK && stream.avail_in == 0 && produced == 0) {
            inflateEnd(&stream);
            throw GzipError("gzip: damaged data (truncated)");
        }
    }
    inflateEnd(&stream);
    return out;
}

}  // namespace platform
