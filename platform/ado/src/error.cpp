#include "ado/error.h"

#include <vb/err.h>

namespace ado {

Error::Error(ErrorInfo info)
    : std::runtime_error(info.Description.toStdString()), info_(std::move(info))
{
    if (info_.Source.isEmpty())
        info_.Source = QStringLiteral("ado");
    // A raised error is the current error for whoever handles it.
    vb::Err().set(info_.Number, info_.Description, info_.Source);
}

Error::Error(std::int32_t number, const QString& description, const QString& source)
    : Error(ErrorInfo{number, description, source, {}, 0})
{
}

} // namespace ado
