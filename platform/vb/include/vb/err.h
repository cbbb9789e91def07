#pragma once
// The current error: what an error handler reads (Err.Number, Err.Description, Err.Source)
// and what ShowErrorMessage shows. One per thread, as in the language.

#include <QString>
#include <cstdint>

namespace vb {

class ErrObject {
public:
    std::int32_t Number = 0;
    QString Description;
    QString Source;

    void Clear();
    void set(std::int32_t number, const QString& description, const QString& source = {});
};

ErrObject& Err();

} // namespace vb
