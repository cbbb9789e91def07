// The web-service lists the logon dialog asks for, read from a local service description.
#pragma once

#include <string>

namespace dataserver {

// Answers "WEBSERVICES", "PORTS" or "METHODS" for the request's "WebServiceUrl" (with
// "Service=" and "Port=" where the list needs them): the names, each followed by U+0006.
// False with a reason when the description cannot be read or the request is unknown.
bool AnswerServiceRequest(const std::u16string& name, const std::u16string& request,
                          std::u16string& answer, std::u16string& error);

}  // namespace dataserver
