/*
 * Tests utf8_to_utf16 and utf16_to_utf8. Valid text with every UTF-8 sequence length must convert
 * both ways exactly. Malformed UTF-8 and unpaired surrogates must turn into a predictable number
 * of replacement characters. On Windows the UTF-8 to UTF-16 result must equal
 * MultiByteToWideChar's.
 */
#include <gtest/gtest.h>

#include "core/support/utf16.hpp"

#ifdef _WIN32
#include <windows.h>
#endif

namespace tivra {
namespace {

TEST(Utf16, ConvertsEveryLengthOfSequenceBothWays) {
  struct Case {
    const char* utf8;
    std::u16string utf16;
  } cases[] = {
      {"", u""},
      {"C:\\Videos\\a b.mp4", u"C:\\Videos\\a b.mp4"},
      {"Maç günü ĞŞİ", u"Maç günü ĞŞİ"},
      {"€ 中文", u"€ 中文"},
      {"goal ⚽ 😀", u"goal \u26BD \xD83D\xDE00"},
      {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},  // U+10FFFF, the last one
      {"\xEF\xBF\xBD", u"\xFFFD"},
  };
  // Each pair is converted in both directions, which proves that the two functions undo each other
  // on valid text.
  for (const auto& c : cases) {
    EXPECT_EQ(utf8_to_utf16(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(utf16_to_utf8(c.utf16), c.utf8) << c.utf8;
  }
}

TEST(Utf16, ReplacesWhatIsNotUtf8) {
  struct Case {
    const char* utf8;
    std::u16string utf16;
  } cases[] = {
      {"a\xFF-", u"a\xFFFD-"},
      {"\x80", u"\xFFFD"},                                // a continuation byte alone
      {"\xC0\xAF", u"\xFFFD\xFFFD"},                      // overlong "/"
      {"\xE0\x80\xAF", u"\xFFFD\xFFFD\xFFFD"},            // overlong, three bytes
      {"\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD"},            // a surrogate written as UTF-8
      {"\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},  // past U+10FFFF
      {"\xE2\x82x", u"\xFFFDx"},                          // cut short: one replacement
      {"\xF0\x9F\x98", u"\xFFFD"},                        // cut short at the end
      {"\xC3", u"\xFFFD"},
  };
  // Only one direction is tested, because replacement loses the original bytes and converting back
  // could not give the input. PrintToString escapes the invalid bytes so a failure message stays
  // readable.
  for (const auto& c : cases) {
    EXPECT_EQ(utf8_to_utf16(c.utf8), c.utf16) << ::testing::PrintToString(c.utf8);
  }
}

TEST(Utf16, ReplacesSurrogatesWithoutPartners) {
  // A lone high surrogate, a low surrogate before a high one, and a high surrogate at the very end
  // each become the same three bytes that the first test pairs with U+FFFD.
  EXPECT_EQ(utf16_to_utf8(u"a\xD83D-"), "a\xEF\xBF\xBD-");
  EXPECT_EQ(utf16_to_utf8(u"\xDE00\xD83D"), "\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(utf16_to_utf8(u"end\xD83D"), "end\xEF\xBF\xBD");
}

#ifdef _WIN32
// Windows' own conversion agrees on valid text.
TEST(Utf16, AgreesWithWindows) {
  for (const char* text : {"Maç günü ĞŞİ", "goal ⚽ 😀", "C:\\Users\\Ana\\Videos\\中文.mp4"}) {
    // With a null buffer the call returns the number of wide characters needed. Because the length
    // is -1, that count includes the terminating null.
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, wide.data(), n);
    // Removes that terminating null so the two strings compare by content alone.
    wide.pop_back();
    const std::u16string ours = utf8_to_utf16(text);
    // Each char16_t is copied into a 16-bit wchar_t, so the comparison is one code unit against
    // one code unit.
    EXPECT_EQ(std::wstring(ours.begin(), ours.end()), wide) << text;
  }
}
#endif

}  // namespace
}  // namespace tivra
