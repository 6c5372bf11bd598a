// A combo box that shows a text from a list dataset and stores its key.
//
// The choices are the rows of the list source's dataset, in its order:
// ListField is the text shown, KeyField the value written into the bound
// field (DataField). The list is read through the dataset's row reader, so
// the list dataset's current row never moves; it is read again whenever
// that dataset changes. Choosing writes the key at once (entering edit state
// first); Delete or Backspace clears the field. A key that no list row has
// shows as no choice.
#pragma once

#include <QComboBox>
#include <memory>
#include <string>
#include <vector>

#include "platform/binding/field_link.h"

namespace platform::binding {

class TDBLookupComboBox : public QComboBox, public TBoundField {
  Q_OBJECT

 public:
  explicit TDBLookupComboBox(QWidget* parent = nullptr);
  ~TDBLookupComboBox() override;

  engine::TDataSource* ListSource() const;
  void SetListSource(engine::TDataSource* source);
  void SetKeyField(const QString& name);
  void SetListField(const QString& name);
  void SetDataReadOnly(bool value) { link_.SetReadOnly(value); }

  // The key of the row shown (NULL when none).
  engine::TValue KeyValue() const;
  // The text shown ("" when none).
  QString Text() const { return currentIndex() >= 0 ? itemText(currentIndex()) : QString(); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  class TListLink;

  void LoadList();
  void ShowField();
  void OnActivated(int index);
  void WriteKey(const engine::TValue& key);

  std::unique_ptr<TListLink> list_link_;
  std::string key_field_;
  std::string list_field_;
  std::vector<engine::TValue> keys_;
  bool showing_ = false;
};

}  // namespace platform::binding
