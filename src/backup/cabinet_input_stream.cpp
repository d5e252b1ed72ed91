#include "cabinet_input_stream.h"

#include "backup/cabinet_file_handler.h"

#include <cerrno>

// GObject type boilerplate in the library's own C style.
extern "C" {

struct PapyraCabinetStream
{
    GInputStream parent;
    TCabinetFileHandler *handler;
    int handle;
    goffset position;
};

struct PapyraCabinetStreamClass
{
    GInputStreamClass parent_class;
};

static void papyra_cabinet_stream_seekable_init(GSeekableIface *iface);

G_DEFINE_TYPE_WITH_CODE(PapyraCabinetStream, papyra_cabinet_stream, G_TYPE_INPUT_STREAM,
                        G_IMPLEMENT_INTERFACE(G_TYPE_SEEKABLE, papyra_cabinet_stream_seekable_init))

static gssize papyra_cabinet_stream_read(GInputStream *stream, void *buffer, gsize count, GCancellable *,
                                         GError **error)
{
    auto *self = reinterpret_cast<PapyraCabinetStream *>(stream);
    int code = 0;
    const qint64 got = self->handler->ReadFile(self->handle, buffer, qint64(count), code, nullptr);
    if (code != 0) {
        g_set_error(error, G_IO_ERROR, g_io_error_from_errno(code > 0 ? code : EBADF), "read failed (%d)", code);
        return -1;
    }
    self->position += got;
    return gssize(got);
}

static gboolean papyra_cabinet_stream_close(GInputStream *, GCancellable *, GError **)
{
    return TRUE;
}

static goffset papyra_cabinet_stream_tell(GSeekable *seekable)
{
    return reinterpret_cast<PapyraCabinetStream *>(seekable)->position;
}

static gboolean papyra_cabinet_stream_can_seek(GSeekable *)
{
    return TRUE;
}

static gboolean papyra_cabinet_stream_seek(GSeekable *seekable, goffset offset, GSeekType type, GCancellable *,
                                           GError **error)
{
    auto *self = reinterpret_cast<PapyraCabinetStream *>(seekable);
    const int origin = type == G_SEEK_CUR ? TCabinetFileHandler::soCurrent
                       : type == G_SEEK_END ? TCabinetFileHandler::soEnd
                                            : TCabinetFileHandler::soBeginning;
    int code = 0;
    const qint64 pos = self->handler->SeekFile(self->handle, offset, origin, code, nullptr);
    if (code != 0) {
        g_set_error(error, G_IO_ERROR, g_io_error_from_errno(code > 0 ? code : EBADF), "seek failed (%d)", code);
        return FALSE;
    }
    self->position = pos;
    return TRUE;
}

static gboolean papyra_cabinet_stream_can_truncate(GSeekable *)
{
    return FALSE;
}

static gboolean papyra_cabinet_stream_truncate(GSeekable *, goffset, GCancellable *, GError **error)
{
    g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED, "read-only stream");
    return FALSE;
}

static void papyra_cabinet_stream_seekable_init(GSeekableIface *iface)
{
    iface->tell = papyra_cabinet_stream_tell;
    iface->can_seek = papyra_cabinet_stream_can_seek;
    iface->seek = papyra_cabinet_stream_seek;
    iface->can_truncate = papyra_cabinet_stream_can_truncate;
    iface->truncate_fn = papyra_cabinet_stream_truncate;
}

static void papyra_cabinet_stream_class_init(PapyraCabinetStreamClass *klass)
{
    GInputStreamClass *stream = G_INPUT_STREAM_CLASS(klass);
    stream->read_fn = papyra_cabinet_stream_read;
    stream->close_fn = papyra_cabinet_stream_close;
}

static void papyra_cabinet_stream_init(PapyraCabinetStream *self)
{
    self->handler = nullptr;
    self->handle = -1;
    self->position = 0;
}

} // extern "C"

GInputStream *NewCabinetInputStream(TCabinetFileHandler *handler, int handle)
{
    auto *self = static_cast<PapyraCabinetStream *>(g_object_new(papyra_cabinet_stream_get_type(), nullptr));
    self->handler = handler;
    self->handle = handle;
    int code = 0;
    self->position = handler->SeekFile(handle, 0, TCabinetFileHandler::soCurrent, code, nullptr);
    return G_INPUT_STREAM(self);
}
