#pragma once
// A command: a text or a stored procedure with parameters, run on a connection.

#include <ado/connection.h>
#include <ado/recordset.h>
#include <ado/types.h>
#include <vb/variant.h>

#include <QString>
#include <vector>

namespace ado {

struct Parameter {
    QString Name;
    DataTypeEnum Type = adVariant;
    int Direction = adParamInput;
    int Size = 0;
    vb::Variant Value;
};

class Command {
public:
    Connection ActiveConnection;
    QString CommandText;
    int CommandType = adCmdText;
    int CommandTimeout = 30;

    static Parameter CreateParameter(const QString& name, DataTypeEnum type = adVariant, int direction = adParamInput,
                                     int size = 0, const vb::Variant& value = {});
    std::vector<Parameter>& Parameters() { return parameters_; }

    // A text's "?" marks (outside quotes) take the parameters' values, in order, as literals
    // that typed text cannot break out of. A stored procedure gets the values as arguments.
    Recordset Execute(long long* recordsAffected = nullptr);

private:
    std::vector<Parameter> parameters_;
};

} // namespace ado
