// A picture bound to a graphic (or blob) field.
//
// The field holds the picture file's bytes (JPEG in the programs' data;
// any format Qt reads is shown). Bytes that are no picture show nothing.
// LoadPicture and LoadFromFile write a new picture (entering edit state
// first): a JPEG file is stored as it is, any other picture as JPEG.
// ClearPicture empties the field.
#pragma once

#include <QImage>
#include <QLabel>

#include "platform/binding/field_link.h"

namespace platform::binding {

class TDBImage : public QLabel, public TBoundField {
  Q_OBJECT

 public:
  explicit TDBImage(QWidget* parent = nullptr);

  // Scale the picture to the control, keeping its proportions.
  void SetStretch(bool stretch);
  void SetDataReadOnly(bool value) { link_.SetReadOnly(value); }

  // The picture shown (null when none).
  const QImage& Picture() const { return picture_; }
  // Each returns false (and reports why) when nothing was written.
  bool LoadPicture(const QImage& picture);
  bool LoadFromFile(const QString& path);
  bool ClearPicture();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowField();
  void Paint();
  bool Store(const QByteArray& bytes);

  QImage picture_;
  bool stretch_ = true;
};

}  // namespace platform::binding
