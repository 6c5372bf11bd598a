/*
 * Shows the picture bytes held in a field and writes new ones at once. ShowField decodes the bytes
 * into picture_, and Paint makes the label's pixmap from that, again after each resize. Loading
 * and clearing go through Store, which then rereads the field, so the label follows what the field
 * holds.
 */
#include "platform/binding/db_image.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPixmap>

#include "engine/sql/datasets/db_values.h"
#include "platform/binding/binding_errors.h"

namespace platform::binding {

TDBImage::TDBImage(QWidget* parent) : QLabel(parent) {
  setAlignment(Qt::AlignCenter);
  // A label's minimum size otherwise follows its pixmap, and a layout could then enlarge a
  // stretched picture but not shrink it.
  setMinimumSize(16, 16);
  link_.OnDataChange = [this] { ShowField(); };
}

void TDBImage::SetStretch(bool stretch) {
  stretch_ = stretch;
  Paint();
}

void TDBImage::ShowField() {
  // Starting from a null image makes a missing field, a NULL and undecodable bytes all end as an
  // empty label.
  picture_ = QImage();
  const engine::TField* field = Field();
  if (field != nullptr && !field->IsNull()) {
    const std::string bytes = field->AsString();
    picture_.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
  }
  Paint();
}

void TDBImage::Paint() {
  if (picture_.isNull()) {
    setPixmap(QPixmap());
    return;
  }
  // Scaling starts from picture_ each time, so repeated resizing does not add up losses. A 400x200
  // picture in a 100x100 control becomes 100x50.
  QPixmap pixmap = QPixmap::fromImage(picture_);
  if (stretch_ && !size().isEmpty())
    pixmap = pixmap.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
  setPixmap(pixmap);
}

void TDBImage::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Paint();
}

bool TDBImage::Store(const QByteArray& bytes) {
  // Set to true last, so a refused edit or a failed write leaves it false.
  bool stored = false;
  GuardedRun([&] {
    if (!link_.Edit()) return;
    engine::TField* field = Field();
    if (bytes.isEmpty()) field->Clear();
    else field->SetValue(engine::TValue(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
    stored = true;
  });
  ShowField();
  return stored;
}

bool TDBImage::LoadPicture(const QImage& picture) {
  if (picture.isNull()) return ClearPicture();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Encoding comes before Store, so a failure here does not touch the dataset.
  if (!picture.save(&buffer, "JPG")) {
    ReportBindingMessage(QStringLiteral("The picture cannot be stored as JPEG"));
    return false;
  }
  return Store(bytes);
}

bool TDBImage::LoadFromFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ReportBindingMessage(QStringLiteral("Cannot open the picture file %1").arg(path));
    return false;
  }
  const QByteArray bytes = file.readAll();
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // Asked before reading, while the device still stands at the start of the data.
  const QByteArray format = reader.format();
  QImage picture;
  if (format.isEmpty() || !reader.read(&picture)) {
    ReportBindingMessage(QStringLiteral("The file %1 holds no picture").arg(path));
    return false;
  }
  // JPEG bytes go in unchanged, since encoding them again would lose quality; a PNG takes the
  // other way.
  if (format == "jpeg" || format == "jpg") return Store(bytes);
  return LoadPicture(picture);
}

bool TDBImage::ClearPicture() { return Store(QByteArray()); }

}  // namespace platform::binding
