// A multi-line text bound to a memo or string field. Same editing rules as
// TDBEdit (first keystroke enters edit state, the text goes into the field
// when the focus leaves and when the dataset posts). Line breaks are stored
// as CR LF, the form the programs' data has always had; shown as plain line
// breaks.
#pragma once

#include <QPlainTextEdit>

#include "platform/binding/field_link.h"

namespace platform::binding {

class TDBMemo : public QPlainTextEdit, public TBoundField {
  Q_OBJECT

 public:
  explicit TDBMemo(QWidget* parent = nullptr);
  void SetDataReadOnly(bool value) { link_.SetReadOnly(value); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  void ShowField();
  void WriteField();
  bool StartEditing();

  bool showing_ = false;
};

}  // namespace platform::binding
