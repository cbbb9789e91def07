// The rows of a query as a lookup list holds them.
#pragma once

#include <QString>
#include <memory>

#include "forms/DataCombo.h"

namespace fenvaro::masterdata {

// Reads every row of the query on the program's connection. Throws ado::Error.
std::shared_ptr<const forms::TableRowSource> RecordsetRows(const QString& sql);

}  // namespace fenvaro::masterdata
