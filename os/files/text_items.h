// Reading a text file item by item, the way the program reads its file
// catalogues and directory listings (not byte-exactly line by line):
// blanks in front of an item are skipped; an item that starts with a double
// quote runs to the next double quote; any other item runs to the next
// comma or the end of the line (CR, with the LF behind it) and loses its
// trailing blanks. An empty line is an empty item. There is no length limit.
#ifndef DDZ_OS_FILES_TEXT_ITEMS_H_
#define DDZ_OS_FILES_TEXT_ITEMS_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ddz {

class TextItemReader {
 public:
  // Reads from bytes, which must outlive the reader.
  explicit TextItemReader(std::string_view bytes) : bytes_(bytes) {}

  // Whether every item has been read (the end of the file).
  bool AtEnd() const { return pos_ >= bytes_.size(); }
  // ReadTextItem: the next item; an empty text at the end of the file.
  std::string Next();
  // The same as a part of the bytes, without a copy.
  std::string_view NextView();

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

// Every item of a file's bytes, in order.
std::vector<std::string> ReadTextItems(std::string_view bytes);
// The same as parts of the bytes, which must outlive them.
std::vector<std::string_view> TextItemViews(std::string_view bytes);

}  // namespace ddz

#endif  // DDZ_OS_FILES_TEXT_ITEMS_H_
