// A label showing a field's display text; never writes.
#pragma once

#include <QLabel>

#include "platform/binding/field_link.h"

namespace platform::binding {

class TDBText : public QLabel, public TBoundField {
  Q_OBJECT

 public:
  explicit TDBText(QWidget* parent = nullptr);

 private:
  void ShowField();
};

}  // namespace platform::binding
