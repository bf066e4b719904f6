// What the keyword and comment pages share in reaching the comment dialog
// library: the product's folders, the caller block's fields and the grammar
// files a folder offers.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The folder with one trailing separator; empty stays empty.
std::string QVXWithSeparator(const std::string& folder);
// The product folder with a trailing separator, empty when none is set.
std::string QVXProductFolder();
// The product's grammar and template folder: product, "Template", separator;
// empty without a product folder.
std::string QVXProductTemplateFolder(const std::string& product);
// A text field of the caller block, cut to its size less the ending zero.
void QVXPutBlockField(char* field, size_t size, const std::string& text);
template <size_t N>
void QVXPutBlockField(char (&field)[N], const std::string& text) {
    QVXPutBlockField(field, N, text);
}
// The text of a field of the caller block, up to its ending zero.
template <size_t N>
std::string QVXGetBlockField(const char (&field)[N]) {
    size_t length = 0;
    while (length < N && field[length] != '\0') ++length;
    return std::string(field, length);
}
// Names of the grammar files (extension ".CRF" in any case) of the folder,
// in the order of the folder's listing; none when it cannot be read.
std::vector<std::string> QVXListGrammarFiles(const std::string& folder);
