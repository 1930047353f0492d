#pragma once
#include <string>

// The maker's web addresses.
inline constexpr char HomePageUrl[] = "https://www.kelvaro.example";
inline constexpr char DonationUrl[] = "https://www.kelvaro.example/index.php?pageID=Donate";

// Opens a document path or URL with its associated program; the outcome is not looked at.
void OpenDocument(const std::string& target);
// Opens the maker's home page.
void OpenHomePage();
