#include "errorarray.h"

ErrorArray PushError(std::u16string_view message, int32_t nativeCode) {
  CError e;
  e.message = std::u16string(message);
  e.code = nativeCode;
  e.nativeCode = nativeCode;
  e.hasText = 1;
  return ErrorArray{std::move(e)};
}

ErrorArray PushErrorCode(int32_t messageId) {
  CError e;
  e.code = messageId;
  return ErrorArray{std::move(e)};
}
