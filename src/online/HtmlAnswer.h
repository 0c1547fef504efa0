// HtmlAnswer.h -- how the online clients tell a portal or error page from the plain-text file they asked for.
#pragma once

#include <string>

namespace qb {

// A fetched text holding "<html>" is a page a captive portal or a broken server gave instead of the file.
inline bool IsHtmlAnswer(const std::string& text) { return text.find("<html>") != std::string::npos; }

}  // namespace qb
