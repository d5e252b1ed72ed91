#pragma once
// The cabinet library reads through GIO streams; this one reads through a cabinet file
// handler instead, so the reader's every access to the cabinet goes through the handler.

#include <glib.h>

#include <gio/gio.h>

class TCabinetFileHandler;

// A seekable input stream over an open handle of the handler. The stream never closes the
// handle; its owner does.
GInputStream *NewCabinetInputStream(TCabinetFileHandler *handler, int handle);
