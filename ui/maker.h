// Who made the program, as the information window shows it. Placeholders: the
// name is the customary Hungarian stand-in name, the domains are reserved
// example domains.
#pragma once

namespace zentavo::maker {

inline constexpr char author[] = "Gipsz Jakab";
inline constexpr char email[] = "jakab@example.com";
inline constexpr char webPage[] = "https://www.example.org/";
inline constexpr char notice[] = "Budapest, 2026";

}  // namespace zentavo::maker
