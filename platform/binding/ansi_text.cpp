/*
 * Converts between the datasets' bytes and Qt strings; the way back tests whole code points, so a
 * surrogate pair is never split.
 */
#include "platform/binding/ansi_text.h"

#include <QList>

#include "engine/files/text/codepage.h"

namespace platform::binding {

QString AnsiToQString(std::string_view ansi) {
  const std::u16string utf16 = engine::AnsiToUtf16(ansi);
  return QString::fromStdU16String(utf16);
}

std::optional<std::string> QStringToAnsi(const QString& text) {
  std::string out;
  // Each code point gives one byte, so the UTF-16 length is always enough.
  out.reserve(static_cast<std::size_t>(text.size()));
  for (const uint cp : text.toUcs4()) {
    const std::optional<unsigned char> byte = engine::UnicodeToAnsi(cp);
    if (!byte) return std::nullopt;
    out += static_cast<char>(*byte);
  }
  return out;
}

QString FirstNonAnsiCharacter(const QString& text) {
  for (const uint cp : text.toUcs4())
    if (!engine::UnicodeToAnsi(cp)) {
      const char32_t one = cp;
      return QString::fromUcs4(&one, 1);
    }
  return QString();
}

}  // namespace platform::binding
