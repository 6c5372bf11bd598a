// The pane shown where a module that is not installed yet will go: its title
// and "Módulo pendiente de instalar." centred, on a label named
// "LblPendiente".
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace common {

QString TextoModuloPendiente();  // "Módulo pendiente de instalar."

// Adds the label to `hoja` (to its layout when it has one) and returns it;
// an empty `titulo` shows only the text.
QLabel* PonerModuloPendiente(QWidget* hoja, const QString& titulo = QString());

}  // namespace common
