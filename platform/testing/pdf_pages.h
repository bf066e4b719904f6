// What poppler reads from a PDF that a test printed: the pictures' sizes and
// the text of each page.
#pragma once

#include <string>
#include <vector>

namespace qvtest {

// The sizes of the pictures of a PDF (named as the file system names it),
// as poppler lists them ("235x55").
std::vector<std::string> PdfPictures(const std::string& pdf);

// The text of each page of a PDF (named as the file system names it), as
// poppler reads it, in UTF-8.
std::vector<std::string> PdfPageTexts(const std::string& pdf);

}  // namespace qvtest
