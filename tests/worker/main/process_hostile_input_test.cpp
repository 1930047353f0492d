// Hostile and damaged inputs as a user's folder may hold them, given to the built worker: each
// is refused (exit status 2, no file) or converted, in under a second and within the job's
// memory budget, and the folder holds nothing else afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/JpegFiles.h"
#include "support/WorkerProcess.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

namespace worker_test {
namespace {

namespace fs = std::filesystem;

using Bytes = std::string;

Bytes Le(uint32_t value, int bytes) {
    Bytes out;
    for (int i = 0; i < bytes; ++i) out += char(value >> (8 * i) & 0xFF);
    return out;
}
Bytes Be32(uint32_t value) {
    return {char(value >> 24), char(value >> 16 & 0xFF), char(value >> 8 & 0xFF), char(value & 0xFF)};
}

// A 24-bit BMP's headers claiming width by height pixels, followed by `data`.
Bytes ClaimingBmp(int32_t width, int32_t height, const Bytes& data) {
    const Bytes info =
        Le(40, 4) + Le(uint32_t(width), 4) + Le(uint32_t(height), 4) + Le(1, 2) + Le(24, 2) + Bytes(24, '\0');
    return "BM" + Le(uint32_t(14 + info.size() + data.size()), 4) + Le(0, 4) + Le(54, 4) + info + data;
}

// A lossy WebP's key-frame header claiming width by height pixels, and no picture data.
Bytes ClaimingWebp(int width, int height) {
    const Bytes frame = Bytes("\x50\x02\x00\x9d\x01\x2a", 6) + Le(uint32_t(width), 2) +
        Le(uint32_t(height), 2) + Bytes(20, '\0');
    const Bytes chunk = "VP8 " + Le(uint32_t(frame.size()), 4) + frame;
    return "RIFF" + Le(uint32_t(4 + chunk.size()), 4) + "WEBP" + chunk;
}

Bytes PngChunk(const Bytes& type, const Bytes& data) {
    const Bytes body = type + data;
    return Be32(uint32_t(data.size())) + body +
        Be32(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

// `size` copies of one byte, deflated a piece at a time so that the test never holds them all.
Bytes DeflatedRun(uint64_t size, char byte, int level) {
    const Bytes piece(1 << 16, byte);
    z_stream z{};
    deflateInit(&z, level);
    Bytes data;
    char out[1 << 16];
    for (uint64_t left = size;;) {
        const uInt take = uInt(std::min<uint64_t>(left, piece.size()));
        left -= take;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
        z.avail_in = take;
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = reinterpret_cast<Bytef*>(out);
            z.avail_out = sizeof out;
            deflate(&z, flush);
            data.append(out, sizeof out - z.avail_out);
        } while (z.avail_out == 0);
        if (left == 0) break;
    }
    deflateEnd(&z);
    return data;
}

// The bytes of a grey PNG's image data, side by side pixels and a filter byte a row, stored in
// order or in the seven passes of interlacing (each a picture of its own, empty ones left out).
uint64_t ImageDataBytes(uint32_t side, bool interlaced) {
    if (!interlaced) return uint64_t(side + 1) * side;
    constexpr uint32_t x0[] = {0, 4, 0, 2, 0, 1, 0}, y0[] = {0, 0, 4, 0, 2, 0, 1},
                       dx[] = {8, 8, 4, 4, 2, 2, 1}, dy[] = {8, 8, 8, 4, 4, 2, 2};
    uint64_t total = 0;
    for (int pass = 0; pass < 7; ++pass) {
        const uint64_t columns = side > x0[pass] ? (side - x0[pass] + dx[pass] - 1) / dx[pass] : 0;
        const uint64_t rows = side > y0[pass] ? (side - y0[pass] + dy[pass] - 1) / dy[pass] : 0;
        if (columns > 0) total += rows * (columns + 1);
    }
    return total;
}

// A valid grey PNG of side by side zeros (each row's filter byte is zero too), behind `chunks`;
// deflate packs them 200-fold at its fastest level.
Bytes ZeroPng(uint32_t side, const Bytes& chunks = "", bool interlaced = false) {
    return Bytes("\x89PNG\r\n\x1a\n", 8) +
        PngChunk("IHDR", Be32(side) + Be32(side) + Bytes("\x08\0\0\0", 4) + char(interlaced)) + chunks +
        PngChunk("IDAT", DeflatedRun(ImageDataBytes(side, interlaced), '\0', 1)) + PngChunk("IEND", "");
}

// A small PNG behind `count` text chunks, each of which inflates to just under libpng's limit
// for a chunk, 16 MiB: 0.6 MB for 40.
Bytes TextFloodPng(int count) {
    const Bytes text = DeflatedRun((16 << 20) - 64, 'a', 9);
    Bytes chunks;
    for (int i = 0; i < count; ++i)
        chunks += PngChunk("zTXt", "key" + std::to_string(i) + Bytes(2, '\0') + text);
    return ZeroPng(64, chunks);
}

// A GIF whose screen of side by side pixels holds a frame of one pixel: 35 bytes.
Bytes OnePixelOnAScreen(int side) {
    return "GIF89a" + Le(uint32_t(side), 2) + Le(uint32_t(side), 2) + Bytes("\x80\0\0\0\0\0\xff\xff\xff", 9) +
        "," + Bytes(4, '\0') + Le(1, 2) + Le(1, 2) + Bytes("\0\x02\x02\x44\x01\0;", 8);
}

// A JPEG photograph cut off half-way, as an interrupted copy leaves it.
void WriteCutJpeg(const std::string& path) {
    WriteJpeg(path, 640, 480);
    fs::resize_file(path, fs::file_size(path) / 2);
}

// The same JPEG's headers alone: nothing of its picture decodes.
void WriteJpegHeaders(const std::string& path) {
    WriteJpeg(path, 640, 480);
    const Bytes bytes = ReadBytes(path);
    const size_t scan = bytes.find("\xFF\xDA");
    WriteBytes(path, bytes.substr(0, scan + 2 + (uint8_t(bytes[scan + 2]) << 8 | uint8_t(bytes[scan + 3]))));
}

// A placeable WMF of 200 x 150 pixels: a rectangle outlined with a pen 65535 units wide, in a
// window 3000 wide.
Bytes WidePenWmf() {
    Bytes placeable = Le(0x9AC6CDD7, 4) + Le(0, 2) + Le(0, 2) + Le(0, 2) + Le(3000, 2) + Le(2250, 2) +
        Le(1440, 2) + Le(0, 4);
    uint32_t sum = 0;
    for (size_t i = 0; i < placeable.size(); i += 2)
        sum ^= uint8_t(placeable[i]) | uint8_t(placeable[i + 1]) << 8;
    placeable += Le(sum, 2);
    const Bytes records = Le(5, 4) + Le(0x020C, 2) + Le(2250, 2) + Le(3000, 2) +         // window extent
        Le(8, 4) + Le(0x02FA, 2) + Le(0, 2) + Le(0xFFFF, 4) + Le(0x0000FF, 4) +          // pen
        Le(4, 4) + Le(0x012D, 2) + Le(0, 2) +                                            // selected
        Le(7, 4) + Le(0x041B, 2) + Le(900, 2) + Le(1350, 2) + Le(150, 2) + Le(150, 2) +  // rectangle
        Le(3, 4) + Le(0, 2);
    const Bytes header = Le(1, 2) + Le(9, 2) + Le(0x0300, 2) + Le(uint32_t(9 + records.size() / 2), 4) +
        Le(1, 2) + Le(8, 4) + Le(0, 2);
    return placeable + header + records;
}

struct Hostile {
    const char* name;
    std::function<void(const std::string& path)> make;
    int exitStatus;      // 0 converted, 2 refused
    long peakMebibytes;  // the most the worker may use on it
};

const std::vector<Hostile>& Inputs() {
    static const std::vector<Hostile> inputs = {
        {"a FIFO, which no writer opens", [](const std::string& path) { mkfifo(path.c_str(), 0600); }, 2, 16},
        {"1 GB of zeros named .jpg",
         [](const std::string& path) {
             WriteBytes(path, "");
             fs::resize_file(path, 1 << 30);  // sparse: no disk is used
         },
         2, 16},
        {"a 118-byte BMP claiming 178956970 x 1",
         [](const std::string& path) { WriteBytes(path, ClaimingBmp(178956970, 1, Bytes(64, '\0'))); }, 2,
         16},
        {"a 57-byte BMP claiming 13000 x 13000",
         [](const std::string& path) { WriteBytes(path, ClaimingBmp(13000, 13000, Bytes(3, '\0'))); }, 2, 16},
        {"a BMP of one row claiming 5832717 more (found by fuzzing)",
         [](const std::string& path) { WriteBytes(path, ClaimingBmp(19, 5832717, Bytes(60, '\x40'))); }, 2,
         16},
        {"a 50-byte WebP claiming 13000 x 13000",
         [](const std::string& path) { WriteBytes(path, ClaimingWebp(13000, 13000)); }, 2, 16},
        {"a JPEG cut off half-way", WriteCutJpeg, 0, 24},
        {"a JPEG of headers alone", WriteJpegHeaders, 2, 16},
        {"a 35-byte GIF: 13000 x 13000 screen, one pixel",
         [](const std::string& path) { WriteBytes(path, OnePixelOnAScreen(13000)); }, 0, 64},
        {"a 0.6 MB PNG whose 40 text chunks inflate to 16 MiB each",
         [](const std::string& path) { WriteBytes(path, TextFloodPng(40)); }, 0, 16},
        {"a valid PNG of 13000 x 13000 zeros (0.7 MB)",
         [](const std::string& path) { WriteBytes(path, ZeroPng(13000)); }, 0, 64},
        {"the same PNG interlaced",
         [](const std::string& path) { WriteBytes(path, ZeroPng(13000, "", true)); }, 0, 64},
        {"a WMF whose pen is 20 times as wide as the picture (found by fuzzing)",
         [](const std::string& path) { WriteBytes(path, WidePenWmf()); }, 0, 64},
        {"a 1409-byte AVIF whose grid names far more than its item (found by fuzzing)",
         [](const std::string& path) {
             fs::copy_file(PICTAVO_HOSTILE_FILES "/avif-grid-far-larger-than-its-item.avif", path);
         },
         2, 640},
    };
    return inputs;
}

TEST(HostileInput, IsRefusedOrConvertedQuicklyWithinItsBudget) {
    for (const Hostile& input : Inputs()) {
        SCOPED_TRACE(input.name);
        TempFolder box;
        input.make(box / "in.jpg");
        const WorkerOutcome outcome =
            RunWorker({"-i", box / "in.jpg", "-o", box / "out.jpg", "-a", "100", "100", "74"});
        EXPECT_EQ(outcome.exitStatus, input.exitStatus) << outcome.standardError;
        if (input.exitStatus == 0) {
            const std::optional<jpeg_fixture::Readback> facts = ReadJpeg(box / "out.jpg");
            ASSERT_TRUE(facts);
            EXPECT_EQ(facts->width, 100);
            EXPECT_EQ(box.Listing(), (std::vector<std::string>{"in.jpg", "out.jpg"}));
        } else {
            EXPECT_EQ(box.Listing(), std::vector<std::string>{"in.jpg"});
        }
#ifndef PICTAVO_SANITIZED  // the sanitizers' shadow memory and checks change both figures
        // Processor time, not wall time: the suite runs in parallel on a shared machine.
        EXPECT_LT(outcome.cpuTime, std::chrono::seconds(1));
        EXPECT_LE(outcome.peakKilobytes, input.peakMebibytes * 1024);
#endif
    }
}

}  // namespace
}  // namespace worker_test
