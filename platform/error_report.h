#pragma once

#include <string>

// The error report's text: the message, with a full stop added when it is not empty and its
// last character sorts after the full stop. The message is UTF-8, so a message ending in an
// accented letter ends in a byte above 0x7F, which sorts after it too.
std::string ErrorReportText(const std::string& message);
