// SPDX-License-Identifier: GPL-3.0-or-later
#include "imaging/strictformats.h"

#include <gif_lib.h>
#include <turbojpeg.h>

// After the C++ headers: jpeglib.h needs size_t and FILE declared.
#include <csetjmp>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include <jpeglib.h>
// jerror.h uses what jpeglib.h declares.
#include <jerror.h>

namespace {

const uchar* Bytes(const QByteArray& data)
{
    return reinterpret_cast<const uchar*>(data.constData());
}

quint32 ReadLE(const QByteArray& data, qsizetype offset, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | Bytes(data)[offset + i];
    return value;
}

// One TurboJPEG decompressor per thread, made on first use.
tjhandle ThreadDecompressor()
{
    struct Destroy
    {
        void operator()(void* handle) const { tjDestroy(handle); }
    };
    thread_local std::unique_ptr<void, Destroy> handle(tjInitDecompress());
    return handle.get();
}

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr int kArgb32PixelFormat = TJPF_BGRA;
#else
constexpr int kArgb32PixelFormat = TJPF_ARGB;
#endif

// Adobe writes CMYK JPEGs inverted, as libjpeg hands them back.
void ConvertInvertedCmykToRgb(QImage& image)
{
    for (int y = 0; y < image.height(); ++y) {
        uchar* pixel = image.scanLine(y);
        auto* out = reinterpret_cast<QRgb*>(pixel);
        for (int x = 0; x < image.width(); ++x, pixel += 4) {
            const int k = pixel[3];
            out[x] = qRgb(pixel[0] * k / 255, pixel[1] * k / 255, pixel[2] * k / 255);
        }
    }
}

struct GifSource
{
    const QByteArray& data;
    qsizetype pos = 0;
};

int ReadGifBytes(GifFileType* gif, GifByteType* buffer, int length)
{
    auto* source = static_cast<GifSource*>(gif->UserData);
    const qsizetype count = std::min<qsizetype>(length, source->data.size() - source->pos);
    std::memcpy(buffer, source->data.constData() + source->pos, size_t(count));
    source->pos += count;
    return int(count);
}

QString GifError(int code)
{
    const char* text = GifErrorString(code);
    return text ? QString::fromLatin1(text) : QStringLiteral("GIF error %1").arg(code);
}

} // namespace

bool IsJpegData(const QByteArray& data)
{
    return data.size() >= 3 && Bytes(data)[0] == 0xFF && Bytes(data)[1] == 0xD8 && Bytes(data)[2] == 0xFF;
}

bool IsGifData(const QByteArray& data)
{
    return data.startsWith("GIF87a") || data.startsWith("GIF89a");
}

bool IsBmpData(const QByteArray& data)
{
    return data.startsWith("BM");
}

bool DecodeJpegStrict(const QByteArray& data, QImage* out, QString& error)
{
    if (!out)
        return CheckJpegStrict(data, error);
    tjhandle handle = ThreadDecompressor();
    if (!handle) {
        error = QStringLiteral("The JPEG decoder could not be started");
        return false;
    }
    const auto fail = [&]() {
        error = QString::fromLocal8Bit(tjGetErrorStr2(handle));
        return false;
    };
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(handle, Bytes(data), static_cast<unsigned long>(data.size()), &width, &height,
            &subsampling, &colorspace)
        != 0)
        return fail();
    const bool cmyk = colorspace == TJCS_CMYK || colorspace == TJCS_YCCK;

    // The buffer of width x 4 x height bytes must fit 32 bits.
    if (quint64(width) * 4 * quint64(height) > 0xFFFFFFFFull) {
        error = QStringLiteral("The image is too large to decode");
        return false;
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        error = QStringLiteral("Not enough memory to decode the image");
        return false;
    }
    if (tjDecompress2(handle, Bytes(data), static_cast<unsigned long>(data.size()), image.bits(), width,
            int(image.bytesPerLine()), height, cmyk ? TJPF_CMYK : kArgb32PixelFormat, TJFLAG_STOPONWARNING)
        != 0)
        return fail();
    if (cmyk)
        ConvertInvertedCmykToRgb(image);
    *out = std::move(image);
    return true;
}

namespace {

struct JpegErrors
{
    jpeg_error_mgr manager; // first: libjpeg hands this back as its error manager
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JpegFail(j_common_ptr info)
{
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings (a corrupt or truncated stream) end the check as errors do; the
// memory source warns when the data ends early.
void JpegMessage(j_common_ptr info, int level)
{
    if (level < 0)
        JpegFail(info);
}

// A photo is checked through a mapping of its file. Should another program
// cut the file short meanwhile, reading the pages it lost raises SIGBUS: in a
// JPEG check that ends the check, as damaged data would, not the program.
thread_local sigjmp_buf* t_fileShrank = nullptr;

void OnBusError(int signal, siginfo_t*, void*)
{
    if (t_fileShrank)
        siglongjmp(*t_fileShrank, 1);
    // Anywhere else the fault stays fatal: it recurs with the usual action.
    std::signal(signal, SIG_DFL);
}

void CatchFilesShrinking()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action = {};
        action.sa_sigaction = OnBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, nullptr);
    });
}

// The check itself, without C++ objects of its own: a failure leaves through
// longjmp. Returns 0 when the JPEG is whole, else the libjpeg message code.
int RunJpegCheck(jpeg_decompress_struct& info, JpegErrors& errors, const QByteArray& data)
{
    sigjmp_buf fileShrank;
    if (sigsetjmp(fileShrank, 1)) {
        t_fileShrank = nullptr;
        std::snprintf(errors.message, sizeof errors.message, "The file was cut short while it was checked");
        return JERR_INPUT_EOF;
    }
    if (setjmp(errors.jump)) {
        t_fileShrank = nullptr;
        return errors.manager.msg_code ? errors.manager.msg_code : -1;
    }
    t_fileShrank = &fileShrank;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, Bytes(data), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    // Gray (or CMYK, which has no gray conversion) keeps the row small; the
    // entropy decoder still reads every component.
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_GRAYSCALE;
    info.scale_num = 1;
    info.scale_denom = 8;
    jpeg_start_decompress(&info);
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
        info.output_width * JDIMENSION(info.output_components), 1);
    while (info.output_scanline < info.output_height)
        jpeg_read_scanlines(&info, row, 1);
    jpeg_finish_decompress(&info);
    t_fileShrank = nullptr;
    return 0;
}

} // namespace

bool CheckJpegStrict(const QByteArray& data, QString& error, bool* noMemory)
{
    jpeg_decompress_struct info {};
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegFail;
    errors.manager.emit_message = JpegMessage;
    errors.message[0] = 0;
    CatchFilesShrinking();
    const int code = RunJpegCheck(info, errors, data);
    jpeg_destroy_decompress(&info);
    if (noMemory)
        *noMemory = code == JERR_OUT_OF_MEMORY;
    if (code == 0)
        return true;
    error = QString::fromLocal8Bit(errors.message);
    return false;
}

bool CheckGifStrict(const QByteArray& data, QString& error)
{
    GifSource source { data };
    int code = 0;
    GifFileType* gif = DGifOpen(&source, ReadGifBytes, &code);
    if (!gif) {
        error = GifError(code);
        return false;
    }
    const bool read = DGifSlurp(gif) == GIF_OK;
    const int readError = gif->Error;
    const int frames = gif->ImageCount;
    DGifCloseFile(gif, &code);
    if (!read) {
        error = GifError(readError);
        return false;
    }
    if (frames < 1) {
        error = QStringLiteral("The GIF holds no image");
        return false;
    }
    return true;
}

bool CheckBmpExtent(const QByteArray& data, QString& error)
{
    constexpr qsizetype kFileHeaderSize = 14;
    constexpr quint32 kCoreHeaderSize = 12;
    constexpr quint32 kInfoHeaderSize = 40;
    if (data.size() < kFileHeaderSize + 4) {
        error = QStringLiteral("The BMP header is incomplete");
        return false;
    }
    const quint64 pixelOffset = ReadLE(data, 10, 4);
    const quint32 headerSize = ReadLE(data, 14, 4);
    qint64 width = 0, height = 0;
    quint32 bitsPerPixel = 0, compression = 0, imageSize = 0;
    if (headerSize == kCoreHeaderSize && data.size() >= kFileHeaderSize + kCoreHeaderSize) {
        width = ReadLE(data, 18, 2);
        height = ReadLE(data, 20, 2);
        bitsPerPixel = ReadLE(data, 24, 2);
    } else if (headerSize >= kInfoHeaderSize && data.size() >= kFileHeaderSize + kInfoHeaderSize) {
        width = qint32(ReadLE(data, 18, 4));
        height = qint32(ReadLE(data, 22, 4));
        bitsPerPixel = ReadLE(data, 28, 2);
        compression = ReadLE(data, 30, 4);
        imageSize = ReadLE(data, 34, 4);
    } else {
        error = QStringLiteral("The BMP header is incomplete or of an unknown kind");
        return false;
    }
    // Uncompressed rows (plain or with bit-field masks) are padded to 4 bytes;
    // compressed data declares its own size.
    constexpr quint32 kRgb = 0, kBitFields = 3, kAlphaBitFields = 6;
    quint64 pixelBytes = imageSize;
    if (compression == kRgb || compression == kBitFields || compression == kAlphaBitFields) {
        const quint64 rowBytes = (quint64(std::abs(width)) * bitsPerPixel + 31) / 32 * 4;
        pixelBytes = rowBytes * quint64(std::abs(height));
    }
    if (pixelOffset + pixelBytes > quint64(data.size())) {
        error = QStringLiteral("The file ends before the pixel data its header declares");
        return false;
    }
    return true;
}
