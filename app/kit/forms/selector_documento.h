// A scanned document's box with its "..." button ("Seleccionar fichero"):
// the button opens the file chooser in `carpeta` with `filtro` and hands
// the file chosen to `elegido` (nothing when the chooser is cancelled).
#pragma once

#include <QString>
#include <functional>

class QHBoxLayout;
class QLineEdit;
class QWidget;

namespace kit {

QHBoxLayout* SelectorDocumento(QLineEdit* edit, const char* boton, const QString& carpeta,
                               const QString& filtro, QWidget* owner,
                               std::function<void(const QString&)> elegido, const QString& titulo = {});

}  // namespace kit
