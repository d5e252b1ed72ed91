#pragma once
// The Firebird client library's own calls, for what the SQL driver does not offer: a full
// validation of a file and the services manager (backup and restore on a server). The
// library is the one the SQL driver loads, looked up only when first needed, after the
// program has chosen the engine's surroundings (PrepareFirebird), since it reads them when
// it loads.

#include <QByteArray>
#include <QString>

#include <ibase.h>

struct TFirebirdClient
{
    decltype(&isc_attach_database) attach = nullptr;
    decltype(&isc_detach_database) detach = nullptr;
    decltype(&isc_database_info) info = nullptr;
    decltype(&fb_interpret) interpret = nullptr;
    decltype(&isc_service_attach) serviceAttach = nullptr;
    decltype(&isc_service_detach) serviceDetach = nullptr;
    decltype(&isc_service_start) serviceStart = nullptr;
    decltype(&isc_service_query) serviceQuery = nullptr;

    bool usable() const { return attach && detach && info && interpret; }
    bool servicesUsable() const { return serviceAttach && serviceDetach && serviceStart && serviceQuery && interpret; }

    static const TFirebirdClient &get();
    // The engine's words of a status vector, one line per message.
    QString statusWords(const ISC_STATUS *status) const;
};

// True when the status vector holds an error.
inline bool FirebirdFailed(const ISC_STATUS *status)
{
    return status[0] == 1 && status[1] != 0;
}

// A text item of a parameter block: tag, one length byte, at most 255 bytes.
void AddFirebirdText(QByteArray &block, char tag, const QByteArray &value);
