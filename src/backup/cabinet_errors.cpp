#include "cabinet_errors.h"

#include <cstring>

namespace {

QString cabinetText(int operation, int type)
{
    return QStringLiteral("Cabinet error %1 (type %2)").arg(operation).arg(type);
}

QString apiText(int code)
{
    return QStringLiteral("Error %1: %2").arg(code).arg(QString::fromLocal8Bit(std::strerror(code)));
}

} // namespace

ECabinetError::ECabinetError(int operation, int type, const QString &detail)
    : std::runtime_error(cabinetText(operation, type).toStdString())
    , m_operation(operation)
    , m_type(type)
    , m_detail(detail)
    , m_text(cabinetText(operation, type))
{
}

EApiError::EApiError(int code)
    : std::runtime_error(apiText(code).toStdString())
    , m_code(code)
    , m_text(apiText(code))
{
}
