/*
 * Decodes a JPEG held in memory into RGBA pixels with the libjpeg interface. JpegDecoder goes
 * through ReadHeader, StartDecompress and ReadRows in that order, each a plain function that sets
 * its own jump target and returns false when a callback jumps back. All of them share one
 * JpegSession, which the callbacks reach through client_data. Exceptions are thrown only after
 * such a function has returned, never through the C library's frames.
 */
#include "platform/picture/JpegReader.h"

// clang-format off
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include "platform/picture/PictureErrors.h"

namespace rw {

namespace {

// Progressive files may hold any number of scans; past this many the file is refused rather than
// decoded over and over.
constexpr int kMaxScans = 1000;

// The decoder's state. The library reports failures by a long jump; every function that sets the
// jump target below holds only plain values, so the jump skips no destructor.
struct JpegSession {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX] = {};
    const std::atomic<bool>* cancelled = nullptr;
    bool wasCancelled = false;
    // Set once the library has initialised info, so that the destructor does not destroy a struct
    // that was never created.
    bool created = false;
};

JpegSession& SessionOf(j_common_ptr info) { return *static_cast<JpegSession*>(info->client_data); }

// The library's default handler ends the process, and a replacement must not return. The text is
// formatted before the jump, while the error's details are still in place.
void ErrorExit(j_common_ptr info) {
    JpegSession& session = SessionOf(info);
    (*info->err->format_message)(info, session.message);
    std::longjmp(session.jump, 1);
}

// Warnings are kept, not printed: a file with any warning is refused after the decode.
void EmitMessage(j_common_ptr info, int level) {
    // Negative levels are warnings; the others are trace messages. Only the first warning's text
    // is kept, as later ones often follow from it.
    if (level >= 0) return;
    if (info->err->num_warnings++ == 0) (*info->err->format_message)(info, SessionOf(info).message);
}

void OutputMessage(j_common_ptr) {}

// Called by the library during its long loops, so a cancel or an excess of scans stops the work
// even inside one library call. The jump lands in whichever function below set the target last.
void Progress(j_common_ptr info) {
    JpegSession& session = SessionOf(info);
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (session.cancelled && session.cancelled->load(std::memory_order_relaxed)) {
        session.wasCancelled = true;
        std::longjmp(session.jump, 1);
    }
    if (decompress->input_scan_number > kMaxScans) {
        std::snprintf(session.message, sizeof session.message, "more than %d scans", kMaxScans);
        std::longjmp(session.jump, 1);
    }
}

bool ReadHeader(JpegSession& session, const uint8_t* data, size_t size) {
    // The target must be set anew in each function, since jumping into one that has already
    // returned is undefined.
    if (setjmp(session.jump)) return false;
    jpeg_create_decompress(&session.info);
    session.created = true;
    // Must follow the create call, which clears the struct except for err and client_data.
    session.info.progress = &session.progress;
    jpeg_mem_src(&session.info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&session.info, TRUE);
    return true;
}

bool StartDecompress(JpegSession& session) {
    if (setjmp(session.jump)) return false;
    const J_COLOR_SPACE space = session.info.jpeg_color_space;
    // The library does not convert CMYK or YCCK to RGB, so these come out as CMYK and are
    // converted afterwards. Both choices take four bytes a pixel, so one buffer size fits either.
    session.info.out_color_space = space == JCS_CMYK || space == JCS_YCCK ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&session.info);
    return true;
}

bool ReadRows(JpegSession& session, uint8_t* out, size_t stride) {
    if (setjmp(session.jump)) return false;
    while (session.info.output_scanline < session.info.output_height) {
        // The library advances output_scanline itself as rows are delivered, so the row address is
        // worked out afresh each time.
        JSAMPROW row = out + session.info.output_scanline * stride;
        jpeg_read_scanlines(&session.info, &row, 1);
    }
    // Reads on to the end of the image, so damage behind the last row can still raise a warning.
    jpeg_finish_decompress(&session.info);
    return true;
}

// CMYK as the common writers store it (inverted): each channel times the inverted black.
void CmykToRgba(PicturePixels& pixels, bool inverted) {
    for (size_t i = 0; i + 3 < pixels.rgba.size(); i += 4) {
        uint32_t c = pixels.rgba[i], m = pixels.rgba[i + 1], y = pixels.rgba[i + 2], k = pixels.rgba[i + 3];
        // Brings plain CMYK to the inverted form. A cyan of 55 and a black of 127 become 200 and
        // 128, and red is then 200 * 128 / 255 = 100.
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        pixels.rgba[i] = static_cast<uint8_t>(c * k / 255);
        pixels.rgba[i + 1] = static_cast<uint8_t>(m * k / 255);
        pixels.rgba[i + 2] = static_cast<uint8_t>(y * k / 255);
        pixels.rgba[i + 3] = 255;
    }
}

class JpegDecoder {
public:
    explicit JpegDecoder(const PictureDecodeContext& context) : context_(context) {
        // Fills the whole handler table with defaults, so the replacements below must come after
        // it.
        session_.info.err = jpeg_std_error(&session_.errors);
        session_.errors.error_exit = ErrorExit;
        session_.errors.emit_message = EmitMessage;
        session_.errors.output_message = OutputMessage;
        session_.progress.progress_monitor = Progress;
        session_.cancelled = context.cancelled;
        session_.info.client_data = &session_;
    }
    ~JpegDecoder() {
        if (session_.created) jpeg_destroy_decompress(&session_.info);
    }
    // The session holds pointers into itself, which in a copy would still lead to the original.
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;

    PicturePixels Decode() {
        Check(ReadHeader(session_, context_.bytes.data(), context_.bytes.size()));
        // The size is checked between header and start, before the library allocates its working
        // buffers for the picture.
        context_.CheckSize(session_.info.image_width, session_.info.image_height);
        Check(StartDecompress(session_));
        PicturePixels pixels = context_.NewPixels(session_.info.output_width, session_.info.output_height);
        Check(ReadRows(session_, pixels.rgba.data(), static_cast<size_t>(pixels.width) * 4));
        // Tested only after the last row, because a warning does not stop the library, which fills
        // in damaged parts and goes on.
        if (session_.errors.num_warnings > 0) Fail();
        if (session_.info.out_color_space == JCS_CMYK) CmykToRgba(pixels, session_.info.saw_Adobe_marker);
        return pixels;
    }

private:
    void Check(bool done) const {
        if (done) return;
        // A cancel and a damaged file both arrive here as false, so the cancel is asked about
        // first; its jump leaves no message of its own.
        context_.CheckCancelled();
        Fail();
    }
    [[noreturn]] void Fail() const { throw InvalidPictureError(session_.message); }

    const PictureDecodeContext& context_;
    JpegSession session_;
};

}  // namespace

PicturePixels ReadJpeg(const PictureDecodeContext& context) {
    JpegDecoder decoder(context);
    return decoder.Decode();
}

}  // namespace rw
