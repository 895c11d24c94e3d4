#pragma once

#include <functional>
#include <string_view>

namespace trasa {

// Receives one line of text (a listing line or a move line), without its line end.
using LineSink = std::function<void(std::string_view)>;

} // namespace trasa
