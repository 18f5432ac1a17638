#pragma once

// spdlog formats every message with fmt. fmt 9 keeps its whole formatting core (argument parsing,
// integer and floating-point output) in a template that each file logging with arguments would
// compile again for itself; the shared libfmt already holds it compiled for char. Declaring that
// instance here makes every file call the library's copy, which spares those files much of their
// code (sprite_manager.cpp sanitized: half its object, 11 s of compiling instead of 19 s). The
// build force-includes this header into every file of the engine and of whatever links it.
// Only GCC: clang mangles the instance's argument type (a std::conditional inside an alias) in
// another way than the GCC that built libfmt, so a clang build (the fuzz tree) would look for a
// symbol the library does not have.
#if defined(SPDLOG_FMT_EXTERNAL) && !defined(FMT_HEADER_ONLY) && !defined(__clang__)
#include <fmt/core.h>

#if FMT_VERSION >= 90000 && FMT_VERSION < 100000
FMT_BEGIN_NAMESPACE
namespace detail {
extern template FMT_API void vformat_to<char>(buffer<char>& buf, basic_string_view<char> fmt,
                                              basic_format_args<buffer_context<char>> args, locale_ref loc);
}  // namespace detail
FMT_END_NAMESPACE
#endif
#endif
