// Input masks in the classic "mask;save literals;blank" form the programs'
// fields carry ("!99/99/0000;1;_"), carried over to QLineEdit's own syntax.
//
// Classic mask characters: 0 digit, 9 optional digit, # optional digit or
// sign, L letter, l optional letter, A letter or digit, a optional one, C any
// character, c optional one, > upper case, < lower case, <> neither,
// \ the next character is a literal, ! (blanks trimming) is ignored, and any
// other character is a literal. The second part, "0", stores the text
// without the literals; the third is the blank character ("_" by default).
// QLineEdit gives the same characters other meanings (9 and 0 are swapped,
// letters such as D, H, N, X are mask characters there), so every literal is
// escaped.
#pragma once

#include <QString>
#include <vector>

class QLineEdit;

namespace platform::binding {

struct TEditMask {
  QString inputMask;            // for QLineEdit::setInputMask; empty: none
  bool saveLiterals = true;
  QChar blank = u'_';
  std::vector<bool> literal;    // per position of the edit's text
};

TEditMask ConvertEditMask(const QString& classic);

// The value a masked edit holds, as it is stored: blanks as spaces, literals
// left out when the mask says so, trailing spaces removed. Empty when no
// position was filled.
QString MaskedValue(const QLineEdit& edit, const TEditMask& mask);

}  // namespace platform::binding
