/*
 * Decodes the first frame of a GIF held in memory into RGBA pixels the size of the logical screen,
 * using giflib. Decode walks the records in file order up to the trailer: extensions may set the
 * transparent index, the first image is drawn line by line, and later images are only stepped
 * over. A giflib error anywhere on the way becomes an InvalidPicture error, even after the first
 * frame has been drawn.
 */
#include "platform/picture/GifReader.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/picture/PictureErrors.h"

namespace rw {

namespace {

struct MemoryInput {
    std::span<const uint8_t> bytes;
    size_t position = 0;
};

// giflib's read callback. Near the end of the bytes it returns fewer than asked for, and 0 at the
// end, which giflib takes as a failed read; this is how a cut file is noticed.
int ReadInput(GifFileType* file, GifByteType* buffer, int length) {
    auto* input = static_cast<MemoryInput*>(file->UserData);
    const size_t count = std::min(static_cast<size_t>(std::max(length, 0)), input->bytes.size() - input->position);
    std::memcpy(buffer, input->bytes.data() + input->position, count);
    input->position += count;
    return static_cast<int>(count);
}

class GifDecoder {
public:
    explicit GifDecoder(const PictureDecodeContext& context) : context_(context) {
        input_.bytes = context.bytes;
        int error = 0;
        file_ = DGifOpen(&input_, ReadInput, &error);
        if (!file_) Fail(error);
    }
    ~GifDecoder() {
        int error = 0;
        if (file_) DGifCloseFile(file_, &error);
    }
    // giflib holds the address of input_, and the destructor closes file_, so a copy would share a
    // handle that gets closed twice.
    GifDecoder(const GifDecoder&) = delete;
    GifDecoder& operator=(const GifDecoder&) = delete;

    PicturePixels Decode() {
        pixels_ = context_.NewPixels(file_->SWidth, file_->SHeight);
        for (;;) {
            GifRecordType type = UNDEFINED_RECORD_TYPE;
            Check(DGifGetRecordType(file_, &type));
            if (type == TERMINATE_RECORD_TYPE) break;
            if (type == IMAGE_DESC_RECORD_TYPE) {
                ReadFrame();
            } else if (type == EXTENSION_RECORD_TYPE) {
                ReadExtension();
            } else {
                Fail(D_GIF_ERR_WRONG_RECORD);
            }
        }
        if (frames_ == 0) throw InvalidPictureError("the GIF holds no frame");
        return std::move(pixels_);
    }

private:
    void ReadFrame() {
        Check(DGifGetImageDesc(file_));
        const GifImageDesc& desc = file_->Image;
        // Comes before DrawFirstFrame allocates a line of the frame's width, which is independent
        // of the screen's width.
        context_.CheckSize(desc.Width, desc.Height);
        if (frames_++ == 0) {
            DrawFirstFrame(desc);
        } else {
            SkipFrameData();
        }
    }

    void DrawFirstFrame(const GifImageDesc& desc) {
        // A frame's own colour table takes precedence over the one shared by the whole file.
        const ColorMapObject* colours = desc.ColorMap ? desc.ColorMap : file_->SColorMap;
        if (!colours) throw InvalidPictureError("the GIF has no colour table");
        std::vector<GifPixelType> line(static_cast<size_t>(desc.Width));
        for (const auto& [start, step] : RowPasses(desc.Interlace)) {
            for (int y = start; y < desc.Height; y += step) {
                context_.CheckCancelled();
                // Read even when the row falls outside the screen, because the compressed lines
                // come in sequence and cannot be skipped singly.
                Check(DGifGetLine(file_, line.data(), desc.Width));
                DrawLine(desc, *colours, line, desc.Top + y);
            }
        }
    }

    // The first row and the step of each pass, in the order the file stores them. An interlaced
    // frame of 10 rows arrives as 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
    static std::vector<std::pair<int, int>> RowPasses(bool interlaced) {
        if (!interlaced) return {{0, 1}};
        return {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
    }

    void DrawLine(const GifImageDesc& desc, const ColorMapObject& colours,
                  const std::vector<GifPixelType>& line, int row) {
        // A frame may reach beyond the logical screen; only the overlapping part is drawn, so no
        // write leaves the pixel buffer.
        if (row < 0 || row >= pixels_.height) return;
        for (int x = 0; x < desc.Width; ++x) {
            const int column = desc.Left + x;
            if (column < 0 || column >= pixels_.width) continue;
            const int index = line[static_cast<size_t>(x)];
            // Four bytes a pixel: on a screen 10 wide, row 2 and column 3 start at byte (2 * 10 +
            // 3) * 4 = 92.
            uint8_t* out = pixels_.rgba.data() + (static_cast<size_t>(row) * pixels_.width + column) * 4;
            // A transparent pixel stays as NewPixels made it. With no transparency set,
            // transparent_ is negative and matches no index.
            if (index == transparent_) continue;
            // An index past the table's end must not be looked up; such a pixel keeps its initial
            // colour but becomes opaque.
            if (index < colours.ColorCount) {
                out[0] = colours.Colors[index].Red;
                out[1] = colours.Colors[index].Green;
                out[2] = colours.Colors[index].Blue;
            }
            out[3] = 255;
        }
    }

    // Walks the compressed blocks without decoding them: the frame must be whole, not drawn.
    void SkipFrameData() {
        int codeSize = 0;
        GifByteType* block = nullptr;
        Check(DGifGetCode(file_, &codeSize, &block));
        // giflib hands out a null block at the end of the frame's data.
        while (block) {
            context_.CheckCancelled();
            Check(DGifGetCodeNext(file_, &block));
        }
    }

    void ReadExtension() {
        int code = 0;
        GifByteType* block = nullptr;
        Check(DGifGetExtension(file_, &code, &block));
        // A graphics control block describes the image that follows it, so those after the first
        // frame do not matter here. The first byte of the block is its length and the data starts
        // at the next one.
        if (code == GRAPHICS_EXT_FUNC_CODE && block && frames_ == 0) {
            GraphicsControlBlock control{};
            if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
                transparent_ = control.TransparentColor;
            }
        }
        while (block) Check(DGifGetExtensionNext(file_, &block));
    }

    void Check(int result) const {
        if (result == GIF_OK) return;
        Fail(file_->Error);
    }
    [[noreturn]] static void Fail(int error) {
        const char* text = GifErrorString(error);
        throw InvalidPictureError(text ? text : "damaged GIF");
    }

    const PictureDecodeContext& context_;
    MemoryInput input_;
    GifFileType* file_ = nullptr;
    PicturePixels pixels_;
    int frames_ = 0;
    int transparent_ = NO_TRANSPARENT_COLOR;
};

}  // namespace

PicturePixels ReadGif(const PictureDecodeContext& context) {
    GifDecoder decoder(context);
    return decoder.Decode();
}

}  // namespace rw
