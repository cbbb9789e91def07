/*
 * Keeps one error record per thread, created on that thread's first call and changed in place
 * through the returned reference.
 */
#include "vb/err.h"

namespace vb {

void ErrObject::Clear()
{
    Number = 0;
    Description.clear();
    Source.clear();
}

void ErrObject::set(std::int32_t number, const QString& description, const QString& source)
{
    Number = number;
    Description = description;
    Source = source;
}

ErrObject& Err()
{
    thread_local ErrObject err;
    return err;
}

} // namespace vb
