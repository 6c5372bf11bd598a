// Text crossing between the datasets and Qt.
//
// The datasets hold Windows-1252 bytes in std::string (like the table
// engine); the windows work in UTF-16 QString. Converting to Qt always
// succeeds. Converting back fails for a character that Windows-1252 cannot
// hold ("ñ" and "€" it can, "ł" it cannot): the caller refuses the input instead of
// storing a replacement character in its place.
#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace platform::binding {

QString AnsiToQString(std::string_view ansi);
// Nothing when some character has no Windows-1252 form.
std::optional<std::string> QStringToAnsi(const QString& text);
// The first character of `text` without a Windows-1252 form (a whole
// surrogate pair counts as one); empty when there is none.
QString FirstNonAnsiCharacter(const QString& text);

}  // namespace platform::binding
