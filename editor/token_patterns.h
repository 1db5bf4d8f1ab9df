#pragma once

#include <string_view>

namespace quillet {

// The patterns behind the token tests, as ECMAScript reads them (UTF-8 here;
// attach hands them to the regular expressions in GBK).
constexpr std::string_view kDelimiterPattern = R"([\s\=\+\-\*\/\,\)\(\<\>\[\]\≠\－\＝\!])";
constexpr std::string_view kBlankPattern = R"(\s*)";
constexpr std::string_view kCommentPattern = R"([\s]*[\*\/]+/.*)";
constexpr std::string_view kQuotePattern = R"([\"]+)";
constexpr std::string_view kStringPattern = R"re("(.*)")re";
constexpr std::string_view kNumberPattern = R"(^\d*(\.?)\d$)";
constexpr std::string_view kLettersPattern = R"(^[a-z\<\>]*$)";

}  // namespace quillet
