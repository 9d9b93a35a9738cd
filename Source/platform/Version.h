#pragma once

namespace bv
{
inline constexpr auto productName = "Quilo";

/** Such as "0.1.0". It is set in one place, the project() line of the top CMakeLists.txt. */
const char* productVersion() noexcept;

/** The day on which this program was built, such as "2026-11-13". */
const char* buildDate() noexcept;
} // namespace bv
