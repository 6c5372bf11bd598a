/*
 * Translates classic edit masks into QLineEdit input masks and reads the typed value back.
 * ConvertEditMask records for each displayed position whether it is a literal, and MaskedValue
 * walks the display with those flags, so the two must agree on positions.
 */
#include "platform/binding/edit_mask.h"

#include <QLineEdit>

namespace platform::binding {

namespace {

// Characters QLineEdit reads as mask characters or separators.
bool IsQtMaskCharacter(QChar c) {
  static const QString kSpecial = QStringLiteral("AaNnXx90DdHhBb#><!\\[]{};");
  return kSpecial.contains(c);
}

}  // namespace

TEditMask ConvertEditMask(const QString& classic) {
  TEditMask result;
  if (classic.isEmpty()) return result;
  const QStringList parts = classic.split(u';');
  const QString mask = parts[0];
  // Only "0" turns saving off; missing parts keep the defaults.
  if (parts.size() > 1) result.saveLiterals = parts[1].trimmed() != QStringLiteral("0");
  if (parts.size() > 2 && !parts[2].isEmpty()) result.blank = parts[2][0];

  QString out;
  auto literal = [&](QChar c) {
    // The backslash is not displayed, so it gets no flag of its own.
    if (IsQtMaskCharacter(c)) out += u'\\';
    out += c;
    result.literal.push_back(true);
  };
  auto slot = [&](QChar qt) {
    out += qt;
    result.literal.push_back(false);
  };
  for (qsizetype i = 0; i < mask.size(); ++i) {
    const QChar c = mask[i];
    switch (c.unicode()) {
      // The digits swap: classic 0 is required and 9 optional, while in Qt 9 is required and 0
      // optional.
      case u'0': slot(u'9'); break;
      case u'9': slot(u'0'); break;
      case u'#': slot(u'#'); break;
      case u'L': slot(u'A'); break;
      case u'l': slot(u'a'); break;
      case u'A': slot(u'N'); break;
      case u'a': slot(u'n'); break;
      case u'C': slot(u'X'); break;
      case u'c': slot(u'x'); break;
      case u'!': break;
      case u'>': out += u'>'; break;
      // Classic "<>" ends case conversion, which Qt writes as "!".
      case u'<':
        if (i + 1 < mask.size() && mask[i + 1] == u'>') {
          out += u'!';
          ++i;
        } else {
          out += u'<';
        }
        break;
      case u'\\':
        if (i + 1 < mask.size()) literal(mask[++i]);
        break;
      default: literal(c); break;
    }
  }
  if (result.literal.empty()) return TEditMask{};
  // "!99/99/0000;1;_" becomes "00/00/9999;_", with literals at positions 2 and 5.
  result.inputMask = out + u';' + result.blank;
  return result;
}

QString MaskedValue(const QLineEdit& edit, const TEditMask& mask) {
  if (mask.inputMask.isEmpty()) return edit.text();
  const QString shown = edit.displayText();
  QString value;
  bool filled = false;
  for (qsizetype i = 0; i < shown.size(); ++i) {
    const bool isLiteral = static_cast<std::size_t>(i) < mask.literal.size() && mask.literal[static_cast<std::size_t>(i)];
    if (isLiteral) {
      if (mask.saveLiterals) value += shown[i];
      continue;
    }
    // A space keeps later characters in place: "12/3_/____" with saved literals gives "12/3 /"
    // once trailing spaces go.
    if (shown[i] == mask.blank) {
      value += u' ';
    } else {
      value += shown[i];
      filled = true;
    }
  }
  // Literals alone are no value, so "__/__/____" reads as empty.
  if (!filled) return QString();
  while (value.endsWith(u' ')) value.chop(1);
  return value;
}

}  // namespace platform::binding
