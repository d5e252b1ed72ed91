#include "firebird_client.h"

#include "storage/firebird_environment.h"

#include <QStringList>

#include <dlfcn.h>

#include <array>

const TFirebirdClient &TFirebirdClient::get()
{
    static const TFirebirdClient library = [] {
        PrepareFirebird();
        TFirebirdClient l;
        void *handle = ::dlopen("libfbclient.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!handle)
            handle = ::dlopen("libfbclient.so", RTLD_NOW | RTLD_GLOBAL);
        if (!handle)
            return l;
        auto symbol = [handle](auto &target, const char *name) {
            target = reinterpret_cast<std::remove_reference_t<decltype(target)>>(::dlsym(handle, name));
        };
        symbol(l.attach, "isc_attach_database");
        symbol(l.detach, "isc_detach_database");
        symbol(l.info, "isc_database_info");
        symbol(l.interpret, "fb_interpret");
        symbol(l.serviceAttach, "isc_service_attach");
        symbol(l.serviceDetach, "isc_service_detach");
        symbol(l.serviceStart, "isc_service_start");
        symbol(l.serviceQuery, "isc_service_query");
        return l;
    }();
    return library;
}

QString TFirebirdClient::statusWords(const ISC_STATUS *status) const
{
    QStringList lines;
    const ISC_STATUS *vector = status;
    std::array<char, 1024> buffer{};
    while (interpret && interpret(buffer.data(), unsigned(buffer.size()), &vector) > 0)
        lines << QString::fromUtf8(buffer.data()).trimmed();
    return lines.join(u' ');
}

void AddFirebirdText(QByteArray &block, char tag, const QByteArray &value)
{
    block += tag;
    block += char(qMin<qsizetype>(value.size(), 255));
    block += value.left(255);
}
